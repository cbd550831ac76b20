// Callbacks that delete their own figure, and clicks that arrive while a
// non-interruptible WindowButtonDownFcn waits in drawnow (cancelled, queued,
// or queued for a figure deleted meanwhile). Run under the sanitizers, these
// show that no record is used after it is freed and none is leaked.
#include <QTest>

#include "host_window_fixture.h"
#include "platform/wm/window.h"

namespace {

using hostwindow::HostWindowTest;

class Reentry : public HostWindowTest {
protected:
    void makeFigure()
    {
        ok("f = figure('Position',[100 100 200 150]); n = 0; log = '';");
        pump();
        w = window("f");
        ASSERT_NE(w, nullptr);
    }
    WindowRecord* w = nullptr;
};

TEST_F(Reentry, ACallbackThatDeletesItsFigureEndsTheHandler)
{
    struct Case {
        const char* property;
        void (*input)(WindowRecord* w);
        double runs;   // the figure's ButtonDownFcn counts 100
    };
    const Case cases[] = {
        {"WindowButtonDownFcn", [](WindowRecord* w) { QTest::mouseClick(wmCanvasForTest(w), Qt::LeftButton); }, 1},
        {"WindowButtonUpFcn", [](WindowRecord* w) { QTest::mouseClick(wmCanvasForTest(w), Qt::RightButton); }, 101},
        {"KeyPressFcn", [](WindowRecord* w) { QTest::keyClick(wmCanvasForTest(w), Qt::Key_F1); }, 1},
        {"WindowButtonMotionFcn", [](WindowRecord* w) { wmPostMotionForTest(w, 20, 20, 1, 0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        makeFigure();
        // The figure's own context menu, ButtonDownFcn and HelpFcn would run
        // after the callback: none of them may run on a deleted figure.
        ok(std::string("set(f,'") + c.property + "','n = n + 1; delete(gcbf);','ButtonDownFcn','n = n + 100;',"
           "'HelpFcn','n = n + 100;');");
        c.input(w);
        pump();
        ok("alive = ishandle(f);");
        EXPECT_EQ(number("alive"), 0);
        EXPECT_EQ(number("n"), c.runs);
    }
}

TEST_F(Reentry, ObjectButtonDownFcnThatDeletesTheFigure)
{
    makeFigure();
    ok("set(f,'WindowButtonDownFcn','n = n + 1;','ButtonDownFcn','n = n + 10; delete(gcbf);',"
       "'WindowButtonUpFcn','n = n + 100;');");
    QTest::mouseClick(wmCanvasForTest(w), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ok("alive = ishandle(f);");
    EXPECT_EQ(number("alive"), 0);
    EXPECT_EQ(number("n"), 11) << "WindowButtonDownFcn, then the figure's ButtonDownFcn; no button up after";
}

// Two presses posted before the events are processed; the first one's
// callback waits in drawnow, where the second arrives.
class BusyClicks : public Reentry {
protected:
    void twoClicks(const char* busyAction, const char* extra = "")
    {
        makeFigure();
        ok(std::string("set(f,'Interruptible','off','BusyAction','") + busyAction +
           "','WindowButtonDownFcn','n = n + 1; log = [log sprintf(''%d %d;'', get(gcbf,''CurrentPoint''))]; drawnow;" +
           extra + "');");
        wmPostButtonPressForTest(w, 10, 20, 1, 0);
        wmPostButtonPressForTest(w, 30, 40, 1, 0);
        pump();
    }
};

TEST_F(BusyClicks, CancelDropsTheSecondClickWithItsPreFunction)
{
    twoClicks("cancel");
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(text("log"), "11 130;");
    ok("cp = get(f,'CurrentPoint');");
    EXPECT_EQ(numbers("cp"), (std::vector<double>{11, 130})) << "the second click's pre-function never ran";
}

TEST_F(BusyClicks, QueueRunsTheSecondClickAfterTheFirstInArrivalOrder)
{
    twoClicks("queue");
    EXPECT_EQ(number("n"), 2);
    EXPECT_EQ(text("log"), "11 130;31 110;");
    ok("cp = get(f,'CurrentPoint');");
    EXPECT_EQ(numbers("cp"), (std::vector<double>{31, 110}));
}

TEST_F(BusyClicks, AQueuedClickOfADeletedFigureOnlyFreesItsRecord)
{
    twoClicks("queue", " delete(gcbf);");
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(text("log"), "11 130;");
    ok("alive = ishandle(f);");
    EXPECT_EQ(number("alive"), 0);
}

} // namespace
