// A click on a real line: the line becomes the figure's CurrentObject and its
// axes the CurrentAxes, and its ButtonDownFcn runs after the figure's
// WindowButtonDownFcn, both seeing the down event. A click away from the line
// hits the axes instead.
#include <QTest>

#include "figure/figure.h"
#include "figure/figwin_events.h"
#include "host_window_fixture.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "platform/nx.h"

namespace {

using hostwindow::HostWindowTest;

std::vector<std::string> gSeen;
void probeDown(int, nxArray*[], int nrhs, nxArray* prhs[])
{
    GObject* f = nrhs > 0 ? handle2pointer(nxGetScalar(prhs[0])) : nullptr;
    const WindowEvent* e = f ? gf_CallbackDownEvent(f) : nullptr;
    gSeen.push_back(e ? std::to_string(e->h) + "," + std::to_string(e->v) : "none");
}

class LineClick : public HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        static InternalFcnEntry entry{"probelinedown", 0, {probeDown}};
        static bool registered = false;
        if (!registered) {
            nxGetRegisterInternalFcnsFcn()(1, &entry);
            registered = true;
        }
        gSeen.clear();
        // The axes fills the figure's pixels 20..179 across and 20..129 up,
        // so y = 0.5 lies on row 150 - 75 = 75 and x = 0.5 on column 100.
        ok("f = figure('Position',[100 100 200 150]);");
        ok("a = axes('Units','pixels','Position',[20 20 160 110],'XLim',[0 1],'YLim',[0 1]);");
        ok("h = line([0 1],[0.5 0.5]);");
        ok("set(f,'WindowButtonDownFcn','log = ''w''; probelinedown(gcbf);');");
        ok("set(h,'ButtonDownFcn','log = [log ''b'']; probelinedown(gcbf);');");
        ok("drawnow;");
        pump();
    }
    double handleOf(const char* name) { return object(name)->header.handle; }
};

TEST_F(LineClick, TheLineBecomesCurrentAndRunsItsButtonDownFcnAfterTheFigures)
{
    QWidget* canvas = wmCanvasForTest(window("f"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    const QPoint screen = canvas->mapToGlobal(QPoint(100, 75));
    const std::string point = std::to_string(screen.x()) + "," + std::to_string(screen.y());
    GObject* figure = object("f");
    EXPECT_EQ(figureData(figure)->currentObject, handleOf("h"));
    EXPECT_EQ(figureData(figure)->currentAxes, handleOf("a"));
    EXPECT_EQ(text("log"), "wb") << "the line's ButtonDownFcn after the figure's WindowButtonDownFcn";
    EXPECT_EQ(gSeen, (std::vector<std::string>{point, point})) << "the down event is readable in both";
    EXPECT_EQ(gf_CallbackDownEvent(figure), nullptr);
}

TEST_F(LineClick, AClickAwayFromTheLineHitsTheAxes)
{
    QWidget* canvas = wmCanvasForTest(window("f"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    GObject* figure = object("f");
    EXPECT_EQ(figureData(figure)->currentObject, handleOf("a"));
    EXPECT_EQ(text("log"), "w") << "only the figure's WindowButtonDownFcn ran";
}

} // namespace
