// Clicks on a figure's canvas with QTest: the order of the window callbacks,
// CurrentPoint of the clicked pixel in pixels and normalized units, the
// object and axes a click on empty figure space makes current, and the
// selection type of each kind of click.
#include <QTest>

#include "figure/figure.h"
#include "objects/objservices.h"
#include "host_window_fixture.h"
#include "platform/wm/window.h"

namespace {

using hostwindow::HostWindowTest;

class Clicks : public HostWindowTest {
protected:
    // A shown 200-by-150 figure in f.
    void makeFigure()
    {
        ok("f = figure('Position',[100 100 200 150],'Color','w');");
        pump();
        canvas = wmCanvasForTest(window("f"));
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(canvas->width(), 200);
        ASSERT_EQ(canvas->height(), 150);
    }
    QWidget* canvas = nullptr;
};

TEST_F(Clicks, DownThenUpCallbackOncePerClick)
{
    makeFigure();
    ok("log = ''; set(f,'WindowButtonDownFcn','log = [log ''d''];','WindowButtonUpFcn','log = [log ''u''];');");
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(text("log"), "du");
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(text("log"), "dudu");
}

// A 1-by-1 pixel rectangle at the pixel (column h, row v) of a figure H rows
// high is x = h + 1, y = H - v (1-based from the bottom-left pixel); in
// normalized units (x - 1) / W and (y - 1) / H.
TEST_F(Clicks, CurrentPointIsTheClickedPixel)
{
    makeFigure();
    struct Case {
        int h, v;
        double x, y;
    };
    // (QTest takes the point (0, 0) for the widget's centre: the corner case uses row 1.)
    const Case cases[] = {{60, 40, 61, 110}, {0, 1, 1, 149}, {199, 149, 200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.h << "," << c.v);
        ok("set(f,'Units','pixels');");
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(c.h, c.v));
        ok("cp = get(f,'CurrentPoint');");
        EXPECT_EQ(numbers("cp"), (std::vector<double>{c.x, c.y}));
        ok("set(f,'Units','normalized'); cpn = get(f,'CurrentPoint');");
        std::vector<double> n = numbers("cpn");
        ASSERT_EQ(n.size(), 2u);
        EXPECT_NEAR(n[0], (c.x - 1) / 200.0, 1e-12);
        EXPECT_NEAR(n[1], (c.y - 1) / 150.0, 1e-12);
    }
    // A click while the units are normalized stores normalized numbers.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    ok("cpn = get(f,'CurrentPoint');");
    std::vector<double> n = numbers("cpn");
    ASSERT_EQ(n.size(), 2u);
    EXPECT_NEAR(n[0], 100 / 200.0, 1e-12);
    EXPECT_NEAR(n[1], 74 / 150.0, 1e-12);
}

TEST_F(Clicks, TheCallbackSeesTheNewCurrentPoint)
{
    makeFigure();
    ok("set(f,'WindowButtonDownFcn','cp = get(gcbf,''CurrentPoint'');');");
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(numbers("cp"), (std::vector<double>{31, 130}));
}

TEST_F(Clicks, EmptySpaceMakesTheFigureCurrentAndLeavesCurrentAxes)
{
    makeFigure();
    ok("g = figure('Position',[400 400 100 100]);");
    pump();
    ok("before = get(0,'CurrentFigure');");
    ASSERT_EQ(number("before"), number("g"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ok("o = get(f,'CurrentObject'); a = get(f,'CurrentAxes'); cf = get(0,'CurrentFigure');");
    EXPECT_EQ(number("o"), number("f"));
    EXPECT_TRUE(numbers("a").empty()) << "no axes became current";
    EXPECT_EQ(figureData(object("f"))->currentAxes, -1.0);
    EXPECT_EQ(number("cf"), number("f")) << "the clicked figure becomes current";
    EXPECT_EQ(gf_ButtonDownObject(object("f")), number("f"));
}

TEST_F(Clicks, SelectionTypeOfEachKindOfClick)
{
    makeFigure();
    struct Case {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool doubleClick;
        const char* expected;
    };
    const Case cases[] = {
        {"left", Qt::LeftButton, Qt::NoModifier, false, "normal"},
        {"double click", Qt::LeftButton, Qt::NoModifier, true, "open"},
        {"shift+left", Qt::LeftButton, Qt::ShiftModifier, false, "extend"},
        {"middle", Qt::MiddleButton, Qt::NoModifier, false, "extend"},
        {"ctrl+left", Qt::LeftButton, Qt::ControlModifier, false, "alt"},
        {"right", Qt::RightButton, Qt::NoModifier, false, "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.doubleClick)
            QTest::mouseDClick(canvas, c.button, c.modifiers, QPoint(20, 20));
        else
            QTest::mouseClick(canvas, c.button, c.modifiers, QPoint(20, 20));
        ok("st = get(f,'SelectionType');");
        EXPECT_EQ(text("st"), c.expected);
    }
}

} // namespace

namespace {

// With axes in the figure: a click inside an axes' bounds makes it the
// current object and the current axes; a click beside every axes makes the
// figure current and keeps the current axes.
TEST_F(Clicks, AnAxesUnderTheClickBecomesCurrentEmptySpaceKeepsCurrentAxes)
{
    makeFigure();
    ok("a = axes('Parent',f); b = axes('Parent',f); set(f,'CurrentAxes',a);");
    sgo_bounds(object("a"), Rect{0, 0, 0, 0});
    sgo_bounds(object("b"), Rect{10, 10, 60, 90});
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    ok("o = get(f,'CurrentObject'); ca = get(f,'CurrentAxes');");
    EXPECT_EQ(number("o"), number("f"));
    EXPECT_EQ(number("ca"), number("a")) << "empty space leaves CurrentAxes as it was";
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(89, 59));
    ok("o = get(f,'CurrentObject'); ca = get(f,'CurrentAxes');");
    EXPECT_EQ(number("o"), number("b"));
    EXPECT_EQ(number("ca"), number("b"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(120, 59));
    ok("o = get(f,'CurrentObject'); ca = get(f,'CurrentAxes');");
    EXPECT_EQ(number("o"), number("f"));
    EXPECT_EQ(number("ca"), number("b"));
}

} // namespace
