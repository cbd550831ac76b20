// Painters drawing of rectangles: the calls through the recording mode, and
// the pixels the geometry decides (device box columns 40..100, rows 70..110
// for Position [20 20 60 40]).
#include <string>
#include <vector>

#include "platform/wm/drawing_ovals.h"
#include "rectangle_support.h"

namespace {

// Checks painters drawing at two levels. In some tests calls() renders one rectangle with
// recording on and compares the list of window calls; in others draw() draws the whole figure and
// px() reads single pixels back. The rectangles come from rect() of the fixture, which puts them
// in the shared axes, so their device box follows from Position by column 20 + x and row 130 - y.
// Two tests make no rectangle object and call the oval and rounded-rectangle window functions
// directly, with Rect given as top, left, bottom, right.
class RectanglePainters : public RectangleFigure {
public:
    // The calls of one rectangle_Render.
    std::vector<std::string> calls(GObject* r)
    {
        // The recorder is a switch that takes no window, so it is turned on just around this
        // render. Its lines are copied into strings before it goes off, and the returned list
        // stays valid whatever is recorded later.
        wmSetRecordingForTest(true);
        rectangle_Render(r, 0, nullptr, 0);
        // An empty list means the rectangle's first call has not been met yet. Once one line is
        // kept, the test for emptiness lets through all that follow, including calls that do not
        // start with wm_SetLineType.
        std::vector<std::string> out;
        // From the first call of the rectangle's own (the pen state) on.
        for (int i = 0; i < wmRecordCountForTest(); ++i)
            if (!out.empty() || std::string(wmRecordForTest(i)).rfind("wm_SetLineType", 0) == 0)
                out.emplace_back(wmRecordForTest(i));
        wmSetRecordingForTest(false);
        return out;
    }
};

TEST_F(RectanglePainters, EachShapeGivesItsCallsAfterItsColour)
{
    // The numbers after a call name are top, left, bottom, right, and for the rounded shape then
    // the corner size. Position [20 20 60 40] gives rows 130 - 60 = 70 to 130 - 20 = 110 and
    // columns 40 to 100.
    const struct {
        const char* what;
        std::vector<double> curvature;
        const char* paint;
        const char* frame;
    } rows[] = {
        {"square", {0, 0}, "wm_PaintRect 70 40 110 100", "wm_FrameRect 70 40 110 100"},
        {"ellipse", {1, 1}, "wm_PaintOval 70 40 110 100", "wm_FrameOval 70 40 110 100"},
        {"rounded", {0.5}, "wm_PaintRoundRect 60 40 110 140 41 41", "wm_FrameRoundRect 60 40 110 140 41 41"},
    };
    for (const auto& row : rows) {
        // The rounded one is 100 by 50 pixels: its corner is 41 by 41.
        const bool rounded = row.curvature.size() == 1;
        // The larger box spans columns 40 to 140 and rows 130 - 70 = 60 to 110, which is where the
        // rounded row's 60 40 110 140 comes from.
        GObject* r = rect(rounded ? std::vector<double>{20, 20, 100, 50} : std::vector<double>{20, 20, 60, 40},
                          {str("Curvature"), num(row.curvature), str("FaceColor"), num({1, 0, 0}),
                           str("LineWidth"), num({2})});
        // Order matters here: the face is painted in its own colour first, then the colour changes
        // to the edge's black and the frame goes on top. The line join set to 0 at the start is
        // put back to 1 as the last call.
        const std::vector<std::string> want{"wm_SetLineType 0", "wm_SetLineWidth 2", "wm_SetLineJoin 0",
                                            "wm_SetLineMarker 13", "wm_SetFGColorPtr 1 0 0", row.paint,
                                            "wm_SetFGColorPtr 0 0 0", row.frame, "wm_SetLineJoin 1"};
        EXPECT_EQ(calls(r), want) << row.what;
        oxdDeleteObject(r);
    }
}

TEST_F(RectanglePainters, NoneGivesNoPaintOrFrameCall)
{
    // FaceColor is left at its default, which gives no paint call, so the expected list goes
    // straight from the line settings to the edge colour and the frame.
    GObject* r = rect({20, 20, 60, 40}, {str("LineStyle"), str("--")});
    std::vector<std::string> want{"wm_SetLineType 1", "wm_SetLineWidth 0.5", "wm_SetLineJoin 0",
                                  "wm_SetLineMarker 13", "wm_SetFGColorPtr 0 0 0", "wm_FrameRect 70 40 110 100",
                                  "wm_SetLineJoin 1"};
    EXPECT_EQ(calls(r), want);
    setProp(r, "FaceColor", num({1, 0, 0}));
    setProp(r, "EdgeColor", str("none"));
    // With no edge, both the frame call and the edge's colour call disappear, but the line
    // settings are still made and the join is still put back to 1.
    want = {"wm_SetLineType 1",       "wm_SetLineWidth 0.5",        "wm_SetLineJoin 0", "wm_SetLineMarker 13",
            "wm_SetFGColorPtr 1 0 0", "wm_PaintRect 70 40 110 100", "wm_SetLineJoin 1"};
    EXPECT_EQ(calls(r), want);
}

TEST_F(RectanglePainters, AFilledSquareOneHasItsFaceInsideAndItsEdgeOnTheCornerPixels)
{
    rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0})});
    draw();
    dump("rectangle_square");
    // The edge covers rows 70 and 110 themselves, and the rows just outside stay white, so a frame
    // shifted or thickened by one pixel fails here.
    for (int x = 40; x <= 100; ++x) {
        EXPECT_EQ(px(x, 70), kBlack) << x;
        EXPECT_EQ(px(x, 110), kBlack) << x;
        EXPECT_EQ(px(x, 69), kWhite) << x;
        EXPECT_EQ(px(x, 111), kWhite) << x;
    }
    for (int y = 70; y <= 110; ++y) {
        EXPECT_EQ(px(40, y), kBlack) << y;
        EXPECT_EQ(px(100, y), kBlack) << y;
        EXPECT_EQ(px(39, y), kWhite) << y;
        EXPECT_EQ(px(101, y), kWhite) << y;
    }
    // The face must reach right up to the edge: 59 columns by 39 rows with no white seam. ASSERT
    // stops at the first wrong pixel instead of reporting up to 2301 of them.
    for (int y = 71; y <= 109; ++y)
        for (int x = 41; x <= 99; ++x)
            ASSERT_EQ(px(x, y), kRed) << x << " " << y;
}

TEST_F(RectanglePainters, AnEllipseLeavesTheCornersOfItsBoxBackground)
{
    rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0}), str("Curvature"), num({1, 1})});
    draw();
    dump("rectangle_ellipse");
    // The box's corners and the pixels next to them stay white.
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(px(40 + d, 70), kWhite) << d;
        EXPECT_EQ(px(100 - d, 70), kWhite) << d;
        EXPECT_EQ(px(40 + d, 110), kWhite) << d;
        EXPECT_EQ(px(100 - d, 110), kWhite) << d;
    }
    // The ends of the two axes are edge pixels; the centre is the face.
    EXPECT_EQ(px(70, 70), kBlack);
    EXPECT_EQ(px(70, 110), kBlack);
    EXPECT_EQ(px(40, 90), kBlack);
    EXPECT_EQ(px(100, 90), kBlack);
    EXPECT_EQ(px(70, 90), kRed);
    // Column 40 is the edge and column 41 is already face, so the edge is one pixel thick at the
    // end of the long axis.
    EXPECT_EQ(px(41, 90), kRed);
    // Nothing outside the box.
    for (int x = 30; x <= 110; ++x) {
        EXPECT_EQ(px(x, 69), kWhite);
        EXPECT_EQ(px(x, 111), kWhite);
    }
}

TEST_F(RectanglePainters, ARoundedOneIsSquareAlongItsSidesAndRoundAtItsCorners)
{
    // 100 by 90 pixels, Curvature 0.5: corners of 41 by 41 (radius 20.5).
    rect({20, 20, 100, 90}, {str("FaceColor"), num({1, 0, 0}), str("Curvature"), num({0.5})});
    draw();
    dump("rectangle_rounded");
    EXPECT_EQ(px(40, 20), kWhite);
    // The corner arc is centred at (60.5, 40.5). The centre of this pixel, (45.5, 25.5), lies 15
    // away both ways, about 21.2 in all, which is beyond the radius of 20.5. For pixel (48, 28)
    // below, the distance is about 17, so it is face.
    EXPECT_EQ(px(45, 25), kWhite);
    EXPECT_EQ(px(40 + 21, 20), kBlack);   // the top side starts straight past the corner
    EXPECT_EQ(px(40, 20 + 21), kBlack);
    EXPECT_EQ(px(90, 65), kRed);
    EXPECT_EQ(px(48, 28), kRed);   // inside the corner arc
}

TEST_F(RectanglePainters, WithClippingOnlyThePlotBoxIsFilled)
{
    // Columns 150..210, past the plot box's right edge.
    rect({130, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0}), str("EdgeColor"), str("none"), str("Curvature"),
                             num({0.5})});
    draw();
    dump("rectangle_clipped");
    const Rect small = get_axis_smallbounds(axes);
    EXPECT_EQ(px(small.right - 1, 90), kRed);
    // The loop starts one past small.right, so column 180 itself is not checked. Without clipping
    // the face would run on through these columns.
    for (int x = small.right + 1; x < kWidth; ++x)
        EXPECT_EQ(px(x, 90), kWhite) << x;
}

// The view is changed after the rectangle exists, so it is the drawing that has to leave it out.
// Red can serve as the sign because it is the colour of the face.
TEST_F(RectanglePainters, InAThreeDViewNothingIsDrawn)
{
    rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0})});
    setProp(axes, "View", num({-37.5, 30}));
    draw();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_NE(px(x, y), kRed) << x << " " << y;
}

TEST_F(RectanglePainters, OvalsTouchEachPixelOnceSoExclusiveOrUndoesThem)
{
    paintWhite();
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, 1, 0, 0);
    wm_SetFGColorPtr(window, c);
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    // Combining a pixel twice with the same value by exclusive or gives back what was there, so
    // after the second round of the loop below the window must be white again.
    wm_SetDrawMode(window, wmDRAW_XOR, white);
    wm_SetLineWidth(window, 3);
    for (int k = 0; k < 2; ++k) {
        wm_PaintOval(window, Rect{10, 10, 50, 70});
        wm_FrameOval(window, Rect{10, 10, 50, 70});
        wm_PaintRoundRect(window, Rect{60, 20, 120, 150}, 31, 21);
        wm_FrameRoundRect(window, Rect{60, 20, 120, 150}, 31, 21);
    }
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    destroy_ColorPtr(c);
    destroy_ColorPtr(white);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(px(x, y), kWhite) << x << " " << y;
}

TEST_F(RectanglePainters, BrokenOvalAndRoundedFramesKeepTheirDashesAlongTheOutline)
{
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1, 0, 0);
    // The pixels a frame sets on a white window.
    auto frame = [&](bool oval, int lineType, int width) {
        paintWhite();
        wm_SetFGColorPtr(window, red);
        wm_SetLineType(window, lineType);
        wm_SetLineWidth(window, width);
        if (oval)
            wm_FrameOval(window, Rect{10, 10, 60, 90});
        else
            wm_FrameRoundRect(window, Rect{60, 20, 120, 150}, 31, 21);
        std::vector<bool> on;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                on.push_back(px(x, y) == kRed);
        return on;
    };
    // A dash pattern of 4 pixels on in a period of 8 should colour half of the outline. The -1
    // marks a pattern not checked step by step along the side; it is checked by its fraction
    // alone.
    const struct {
        int lineType;
        double onFraction;
        int period, onSteps;   // along a straight side
    } rows[] = {{wmLINE_DASHED, 4 / 8.0, 8, 4}, {wmLINE_DOTTED, 1 / 3.0, 3, 1}, {wmLINE_DASHDOT, 5 / 9.0, 9, -1}};
    for (bool oval : {true, false})
        for (int width : {1, 3})
            for (const auto& row : rows) {
                const std::string what = std::string(oval ? "oval" : "rounded") + " width " + std::to_string(width) +
                                         " type " + std::to_string(row.lineType);
                const std::vector<bool> solid = frame(oval, wmLINE_SOLID, width);
                const std::vector<bool> broken = frame(oval, row.lineType, width);
                int solidCount = 0, brokenCount = 0, outside = 0;
                for (size_t k = 0; k < solid.size(); ++k) {
                    solidCount += solid[k];
                    brokenCount += broken[k];
                    outside += broken[k] && !solid[k];
                }
                EXPECT_EQ(outside, 0) << what;
                // Guards the division below and makes sure the solid outline was really drawn, as
                // an empty one would also have nothing outside it.
                ASSERT_GT(solidCount, 100) << what;
                // The tolerance leaves room for an outline whose length is not a whole number of
                // periods: dashed frames pass from 0.42 to 0.58.
                EXPECT_NEAR(double(brokenCount) / solidCount, row.onFraction, 0.08) << what;
                // The top side of the rounded frame, straight from column 35 to 135,
                // runs the pattern from its start at column 35.
                if (!oval && row.onSteps > 0) {
                    // For dashes, x = 43 gives (43 - 35) % 8 = 0, so columns 43 to 46 are on and
                    // 47 to 50 off. The same period is expected at widths 1 and 3, so the pattern
                    // must not stretch with the line width.
                    for (int x = 40; x <= 130; ++x)
                        EXPECT_EQ(broken[60 * kWidth + x], (x - 35) % row.period < row.onSteps) << what << " x " << x;
                }
            }
    // Exclusive or: each pixel of a broken frame is touched once.
    paintWhite();
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    wm_SetFGColorPtr(window, red);
    wm_SetDrawMode(window, wmDRAW_XOR, white);
    wm_SetLineType(window, wmLINE_DASHDOT);
    wm_SetLineWidth(window, 3);
    for (int k = 0; k < 2; ++k) {
        wm_FrameOval(window, Rect{10, 10, 50, 70});
        wm_FrameRoundRect(window, Rect{60, 20, 120, 150}, 31, 21);
    }
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    destroy_ColorPtr(white);
    destroy_ColorPtr(red);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(px(x, y), kWhite) << x << " " << y;
}

TEST_F(RectanglePainters, ADashedRoundedRectangleDrawsItsDashes)
{
    rect({20, 20, 60, 40}, {str("Curvature"), num({0.5}), str("LineStyle"), str("--"), str("FaceColor"),
                            num({1, 0, 0})});
    draw();
    dump("rectangle_painters_rounded_dashed");
    // Along the top side (row 70, straight from column 55) dashes and gaps alternate.
    int dashes = 0, gaps = 0;
    // Columns 56 to 84 are 29 pixels within the straight part. Dashes of 4 in 8 make about half of
    // them black, well over the 8 asked of each kind; whatever is not black counts as gap.
    for (int x = 56; x <= 84; ++x)
        (px(x, 70) == kBlack ? dashes : gaps) += 1;
    EXPECT_GT(dashes, 8);
    EXPECT_GT(gaps, 8);
}

} // namespace
