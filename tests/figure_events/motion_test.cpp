// Pointer motion over a figure's canvas: WindowButtonMotionFcn and the
// CurrentPoint it sees, and the full-crosshair pointer read from the
// window's surface.
#include <QTest>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "host_window_fixture.h"
#include "platform/wm/window.h"

namespace {

using hostwindow::HostWindowTest;

class Motion : public HostWindowTest {
protected:
    void makeFigure(const char* color)
    {
        ok(std::string("f = figure('Position',[100 100 200 150],'Color','") + color + "'); drawnow;");
        pump();
        w = window("f");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(wmCanvasForTest(w)->width(), 200);
    }
    void move(int h, int v)
    {
        wmPostMotionForTest(w, h, v, 0, 0);
        pump();
    }
    long pixel(int x, int y) { return redrawSurfacePixel(w, x, y); }
    // Columns of a row (or rows of a column) whose colour is not the one given.
    std::vector<int> rowOff(int y, long colour)
    {
        std::vector<int> v;
        for (int x = 0; x < 200; ++x)
            if (pixel(x, y) != colour)
                v.push_back(x);
        return v;
    }
    std::vector<int> columnOff(int x, long colour)
    {
        std::vector<int> v;
        for (int y = 0; y < 150; ++y)
            if (pixel(x, y) != colour)
                v.push_back(y);
        return v;
    }
    // Every pixel off the colour, as count.
    int countOff(long colour)
    {
        int n = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                n += pixel(x, y) != colour;
        return n;
    }
    // from..to, then from2..to2.
    static std::vector<int> span(int from, int to, int from2 = 1, int to2 = 0)
    {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        for (int i = from2; i <= to2; ++i)
            v.push_back(i);
        return v;
    }
    WindowRecord* w = nullptr;
};

constexpr long kWhite = 0xFFFFFF, kBlack = 0x000000, kGreen = 0x00FF00;

TEST_F(Motion, MotionFcnRunsOnlyWhileSetAndSeesTheCurrentPoint)
{
    makeFigure("w");
    ok("n = 0; set(f,'WindowButtonMotionFcn','n = n + 1; cp = get(gcbf,''CurrentPoint'');');");
    move(10, 20);
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(numbers("cp"), (std::vector<double>{11, 130}));
    move(150, 100);
    EXPECT_EQ(number("n"), 2);
    EXPECT_EQ(numbers("cp"), (std::vector<double>{151, 50}));
    QTest::mouseMove(wmCanvasForTest(w), QPoint(40, 30));
    pump();
    EXPECT_EQ(number("n"), 3) << "QTest's motion arrives too";
    EXPECT_EQ(numbers("cp"), (std::vector<double>{41, 120}));
    ok("set(f,'WindowButtonMotionFcn','');");
    move(5, 5);
    EXPECT_EQ(number("n"), 3) << "no callback once it is empty";
    ok("cp = get(f,'CurrentPoint');");
    EXPECT_EQ(numbers("cp"), (std::vector<double>{41, 120})) << "motion without a callback stores nothing";
}

TEST_F(Motion, FullCrosshairFollowsThePointerAndGoesWithThePointer)
{
    makeFigure("w");
    ok("set(f,'Pointer','fullcrosshair');");
    ASSERT_EQ(countOff(kWhite), 0);
    move(60, 40);
    // Row 40: black at 0..57 and 63..199, white at 58..62; column 60 likewise.
    EXPECT_EQ(rowOff(40, kWhite), span(0, 57, 63, 199));
    EXPECT_EQ(columnOff(60, kWhite), span(0, 37, 43, 149));
    EXPECT_EQ(pixel(0, 40), kBlack);
    EXPECT_EQ(pixel(60, 149), kBlack);
    EXPECT_EQ(countOff(kWhite), 58 + 137 + 38 + 107) << "nothing but the two lines";

    // The record holds the crosshair colour once, however often it is drawn.
    GObject* f = object("f");
    const long blackReferences = wm_ColorPtrReferenceCount(gf_BlackColorPtr(f));
    move(100, 80);
    EXPECT_EQ(wm_ColorPtrReferenceCount(gf_BlackColorPtr(f)), blackReferences);
    EXPECT_EQ(gf_CrosshairColorPtr(f), gf_BlackColorPtr(f)) << "black over white";
    EXPECT_EQ(rowOff(40, kWhite), std::vector<int>{100}) << "only where the new vertical line crosses";
    EXPECT_EQ(columnOff(60, kWhite), std::vector<int>{80});
    EXPECT_EQ(rowOff(80, kWhite), span(0, 97, 103, 199));
    EXPECT_EQ(columnOff(100, kWhite), span(0, 77, 83, 149));

    ok("set(f,'Pointer','arrow');");
    EXPECT_EQ(countOff(kWhite), 0) << "the picture from before the first motion";
    move(30, 30);
    EXPECT_EQ(countOff(kWhite), 0) << "no crosshair with another pointer";
}

TEST_F(Motion, ARedrawLeavesExactlyOneCrosshair)
{
    makeFigure("w");
    ok("set(f,'Pointer','fullcrosshair');");
    move(60, 40);
    ok("set(f,'Color','g'); drawnow;");
    pump();
    // Over green the crosshair is white: green XOR (white XOR green).
    EXPECT_EQ(rowOff(40, kGreen), span(0, 57, 63, 199));
    EXPECT_EQ(columnOff(60, kGreen), span(0, 37, 43, 149));
    EXPECT_EQ(pixel(0, 40), kWhite);
    EXPECT_EQ(countOff(kGreen), 58 + 137 + 38 + 107);
    ok("drawnow; set(f,'Color','w'); drawnow;");
    pump();
    EXPECT_EQ(pixel(0, 40), kBlack);
    EXPECT_EQ(countOff(kWhite), 58 + 137 + 38 + 107);
    // Pointer set to its own value keeps the crosshair where it is.
    ok("set(f,'Pointer','fullcrosshair');");
    EXPECT_EQ(countOff(kWhite), 58 + 137 + 38 + 107);
}

TEST_F(Motion, OverABlackFigureTheCrosshairIsWhite)
{
    makeFigure("k");
    ok("set(f,'Pointer','fullcrosshair');");
    move(5, 140);
    EXPECT_EQ(rowOff(140, kBlack), span(0, 2, 8, 199));
    EXPECT_EQ(pixel(0, 140), kWhite);
    EXPECT_EQ(columnOff(5, kBlack), span(0, 137, 143, 149));
}

} // namespace

namespace {

// The crosshair's background is the Color of the first axes child whose bounds
// hold the point (an axes without a Color gives way to the figure's erase
// colour), and its colour is the record's black over a white background, else
// its white.
TEST_F(Motion, TheBackgroundUnderThePointChoosesTheCrosshairColour)
{
    makeFigure("k");
    ok("a = axes('Parent',f,'Color','w'); b = axes('Parent',f,'Color','r'); c = axes('Parent',f,'Color','none');"
       "set(f,'Pointer','fullcrosshair');");
    GObject* f = object("f");
    // Made last, c is in front: c, then b, then a. The layout of each axes
    // runs first, so that the bounds set here stay until the test ends.
    ok("get(a,'XTick'); get(b,'XTick'); get(c,'XTick');");
    sgo_bounds(object("a"), Rect{0, 0, 100, 100});
    sgo_bounds(object("b"), Rect{50, 50, 150, 150});
    sgo_bounds(object("c"), Rect{0, 150, 150, 200});
    struct Case {
        const char* what;
        int h, v;
        double background[3];
        bool blackCrosshair;
    };
    const Case cases[] = {
        {"over a alone", 10, 10, {1, 1, 1}, true},
        {"over a and b: b is in front", 60, 60, {1, 0, 0}, false},
        {"outside every axes", 120, 20, {0, 0, 0}, false},
        {"over an axes without a Color", 170, 20, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move(c.h, c.v);
        const double* rgb = get_ColorPtr_rgb(gf_CrosshairBackgroundColorPtr(f));
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(rgb[0], c.background[0]);
        EXPECT_EQ(rgb[1], c.background[1]);
        EXPECT_EQ(rgb[2], c.background[2]);
        EXPECT_EQ(gf_CrosshairColorPtr(f), c.blackCrosshair ? gf_BlackColorPtr(f) : gf_WhiteColorPtr(f));
        EXPECT_TRUE(get_ColorPtr_gotten(gf_CrosshairBackgroundColorPtr(f))) << "a fixed colour of the window";
    }
}

} // namespace
