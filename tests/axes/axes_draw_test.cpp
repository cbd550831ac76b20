// The axes' painters drawing of its background and decorations, by the
// pixels its render data decides: the box edges and tick marks and nothing
// else inside the plot box, Box off and Color "none", the dotted grid's
// pattern, log minor ticks, the tick labels inside their stored boxes, the
// raised exponent of a log label, the "x 10" scale label, the far faces of a
// 3-D box, and the calls of one tick label in the recording mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "axes/axes_faces.h"
#include "axes/axes_layout.h"
#include "axes_draw_support.h"
#include "platform/wm/text.h"
#include "render/zbuffer/zb_triangle.h"

namespace {

// Colours are packed as 0xRRGGBB, the form px() returns, so a lit pixel can be compared exactly.
// The tests set properties, render, and then take the coordinates to probe from ard(). They read
// ard() after the render because the render data has to describe the picture just drawn.
constexpr long kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class AxesDraw : public AxesDrawFixture {
public:
    // The base SetUp runs first because it creates the axes these properties are set on. Pure
    // black lines on a white face let the tests compare pixels for equality, and single tests
    // override the colours they need to tell apart.
    void SetUp() override
    {
        AxesDrawFixture::SetUp();
        setProp(axes, "Color", num({1, 1, 1}));
        setProp(axes, "XColor", num({0, 0, 0}));
        setProp(axes, "YColor", num({0, 0, 0}));
        setProp(axes, "ZColor", num({0, 0, 0}));
        // Room below and above the plot box for two-line log labels and the
        // scale label.
        setProp(axes, "Position", num({0.2, 0.25, 0.65, 0.6}));
    }
    // The pixels of the aliased segment between two points that run along a
    // row or a column (tick marks and box edges in 2-D).
    static void addStraight(std::set<std::pair<int, int>>& s, Point a, Point b)
    {
        // A failed ASSERT returns from this helper alone, so a slanted segment adds no points and
        // the calling test runs on, marked as failed. Since one coordinate is equal at both ends,
        // the two loops walk a single line with both ends included: (10,5) to (10,8) adds four
        // pixels, in whichever order the ends come.
        ASSERT_TRUE(a.h == b.h || a.v == b.v);
        for (int x = std::min(a.h, b.h); x <= std::max(a.h, b.h); ++x)
            for (int y = std::min(a.v, b.v); y <= std::max(a.v, b.v); ++y)
                s.insert({x, y});
    }
    // The corner index is a bit pattern: 4 is high x, 2 is high y, 1 is high z. In the 2-D view
    // corner 0 is therefore bottom left, 4 bottom right and 2 top left. The casts drop the
    // fraction of the stored coordinate.
    static Point corner(const AxisRenderData* r, int i)
    {
        Point p;
        p.h = static_cast<int16_t>(r->boxCorners[i].x);
        p.v = static_cast<int16_t>(r->boxCorners[i].y);
        return p;
    }
    // Text is drawn smoothed: its ink is the colour blended with the white
    // below it (channels where the colour is full stay full, the others are
    // equal).
    static bool tintOf(long pixel, long colour)
    {
        // Holds the value shared by the channels where the colour is 0, with -1 until one has been
        // seen. For red, 0xFF8080 passes, 0xFF8070 fails because green and blue differ, and
        // 0xC08080 fails because red is not full. Plain white passes too, so callers that care
        // must test for it first.
        int low = -1;
        for (int shift : {16, 8, 0}) {
            const int p = (pixel >> shift) & 255, c = (colour >> shift) & 255;
            if (c == 255 && p != 255)
                return false;
            if (c == 0) {
                if (low >= 0 && p != low)
                    return false;
                low = p;
            }
        }
        return true;
    }
    // Non-white pixels in the rectangle [x0, x1] x [y0, y1].
    std::vector<std::pair<int, int>> ink(int x0, int y0, int x1, int y1)
    {
        // Both bounds are inclusive, and a rectangle with x1 < x0 or y1 < y0 gives an empty list.
        // Negative readings from px() do not count as ink.
        std::vector<std::pair<int, int>> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (px(x, y) != kWhite && px(x, y) >= 0)
                    out.push_back({x, y});
        return out;
    }
};

} // namespace

TEST_F(AxesDraw, BoxOnDrawsTheEdgesAndTickMarksAndNothingElseInsideThePlotBox)
{
    setProp(axes, "Box", str("on"));
    draw();
    dump("axes_draw_box");
    AxisRenderData* r = ard();
    std::set<std::pair<int, int>> expected;
    // These four pairs are the edges of the z = 0 face: bottom, top, left and right.
    for (auto [i, j] : {std::pair{0, 4}, {2, 6}, {0, 2}, {4, 6}})
        addStraight(expected, corner(r, i), corner(r, j));
    for (int a = 0; a < 2; ++a) {
        const NPoints* t = r->tickPixels[a];
        ASSERT_TRUE(t && t->count >= 16) << a;
        // Each tick owns eight consecutive points. 0 and 1 are the mark at the axis line, 2 and 3
        // the mark on the opposite edge, 0 and 4 the ends of the grid path, 6 and 7 opposite
        // corners of the label box. The condition admits complete groups only: a count of 16 gives
        // i = 0 and 1.
        for (int i = 0; 8 * (i + 1) <= t->count; ++i) {
            const Point* p = t->points + 8 * i;
            addStraight(expected, p[0], p[1]);
            addStraight(expected, p[2], p[3]);
        }
    }
    const int left = corner(r, 0).h, right = corner(r, 4).h, top = corner(r, 2).v, bottom = corner(r, 0).v;
    int black = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // The comparison works both ways: an expected pixel that is missing and a stray one
            // inside the box both fail. ASSERT stops at the first mismatch instead of reporting
            // thousands of pixels.
            const bool edge = expected.count({x, y}) > 0;
            ASSERT_EQ(px(x, y), edge ? kBlack : kWhite) << x << "," << y;
            black += edge;
        }
    // The outline alone has exactly 2 * width + 2 * height pixels, for example 30 for differences
    // of 10 and 5. Strictly more proves that the tick marks reached into the box, so the loop
    // above did not merely confirm a bare frame.
    EXPECT_GT(black, 2 * (right - left) + 2 * (bottom - top));
}

TEST_F(AxesDraw, BoxOffDrawsOnlyTheTwoAxisLinesAndTheirTicks)
{
    setProp(axes, "Box", str("off"));
    // Different colours for the two axes let a single pixel tell which axis painted it.
    setProp(axes, "XColor", num({1, 0, 0}));
    setProp(axes, "YColor", num({0, 0, 1}));
    draw();
    AxisRenderData* r = ard();
    const int left = corner(r, 0).h, right = corner(r, 4).h, top = corner(r, 2).v, bottom = corner(r, 0).v;
    const int midX = (left + right) / 2 + 1, midY = (top + bottom) / 2 + 1;
    EXPECT_EQ(px(midX, bottom), kRed);     // X axis line along the bottom
    EXPECT_EQ(px(left, midY), kBlue);      // Y axis line along the left
    EXPECT_EQ(px(midX, top), kWhite);      // no top edge
    EXPECT_EQ(px(right, midY), kWhite);    // no right edge
    // The second tick marks (on the opposite edges) come only with Box on.
    const Point* x2 = r->tickPixels[0]->points + 8;
    // The second tick is used because the first stands on the Y axis line, whose blue could cover
    // it. Point 1 is the inner end of the bottom mark and point 3 that of the top mark, both clear
    // of the box edges.
    EXPECT_EQ(px(x2[1].h, x2[1].v), kRed);
    EXPECT_EQ(px(x2[3].h, x2[3].v), kWhite);
}

TEST_F(AxesDraw, ColorNoneKeepsTheFigureColourAndOutlinesNoFace)
{
    setProp(figure, "Color", num({0, 0, 1}));
    setProp(axes, "Color", str("none"));
    setProp(axes, "Box", str("off"));
    // The buffer is filled by hand because draw() would paint it white first. Blue that survives
    // the render shows that the axes left the face unpainted. The rectangle is larger than the 240
    // by 180 figure, so it covers all of it.
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0, 0, 1);
    wm_SetFGColorPtr(window, blue);
    destroy_ColorPtr(blue);
    wm_PaintRect(window, Rect{0, 0, 1000, 1000});
    GO_Render(axes, 0, nullptr, 0);
    AxisRenderData* r = ard();
    const int left = corner(r, 0).h, right = corner(r, 4).h, top = corner(r, 2).v, bottom = corner(r, 0).v;
    EXPECT_EQ(px((left + right) / 2, (top + bottom) / 2), kBlue);
    EXPECT_EQ(px((left + right) / 2, top), kBlue) << "the top edge of the face is not outlined";
    EXPECT_EQ(px(right, (top + bottom) / 2), kBlue) << "nor its right edge";
}

// The ":" pattern of the stand-in: one pixel on, four off, from the grid
// path's base.
TEST_F(AxesDraw, DottedGridRunsItsPatternFromTheBase)
{
    setProp(axes, "Box", str("off"));
    // Marks pointing outward stay off the grid path. Inward marks would cover the first pixels
    // above the base and hide the pattern there.
    setProp(axes, "TickDir", str("out"));
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str(":"));
    draw();
    const NPoints* t = ard()->tickPixels[0];
    ASSERT_TRUE(t && t->count >= 24);
    // Every grid path but the first, which runs along the Y axis line.
    for (int i = 1; 8 * (i + 1) <= t->count; ++i) {
        const Point base = t->points[8 * i], end = t->points[8 * i + 4];
        ASSERT_EQ(base.h, end.h);
        // Rows grow downward, so the base has the larger v. A length above 20 makes the loop reach
        // at least k = 5, 10, 15 and 20, enough repeats to show the period. The base pixel itself
        // is skipped because it lies on the axis line.
        ASSERT_GT(base.v - end.v, 20);
        for (int k = 1; k < base.v - end.v; ++k)
            EXPECT_EQ(px(base.h, base.v - k), k % 5 == 0 ? kBlack : kWhite) << "tick " << i << " pixel " << k;
    }
}

TEST_F(AxesDraw, MinorGridFollowsItsOwnLineStyle)
{
    setProp(axes, "Box", str("off"));
    setProp(axes, "XMinorGrid", str("on"));
    setProp(axes, "MinorGridLineStyle", str("-"));
    draw();
    AxisRenderData* r = ard();
    const NPoints* m = r->minorTickPixels[0];
    // 144 points are 18 minor ticks of eight points each, in the same layout as the major ticks.
    ASSERT_TRUE(m && m->count >= 72 * 2);
    int paths = 0;
    for (int i = 0; 8 * (i + 1) <= m->count; ++i) {
        const Point* p = m->points + 8 * i;
        // Groups whose base is not on the axis line are passed over, as no grid line is expected
        // from them.
        if (!getARDonAxis(r, 0, p[0].h, p[0].v))
            continue;
        ++paths;
        // A step of 7 rows drifts against the five-pixel period of the dotted pattern, so a dotted
        // line would soon be caught in a gap. Checking the column to the right at mid height then
        // shows that the line is one pixel wide.
        for (int y = p[4].v + 1; y < p[0].v; y += 7)
            EXPECT_EQ(px(p[0].h, y), kBlack) << i << " at " << y;
        EXPECT_EQ(px(p[0].h + 1, (p[0].v + p[4].v) / 2), kWhite) << i;
    }
    // Without this the test would pass with nothing checked if the filter above skipped all
    // groups.
    EXPECT_GE(paths, 8);
}

TEST_F(AxesDraw, LineWidthWidensTheBoxAndTheGridTakesTwoThirds)
{
    // 2.25 points at 96 pixels per inch: 3 pixels; the grid 1.5 points: 2.
    setProp(axes, "Box", str("on"));
    setProp(axes, "LineWidth", num({2.25}));
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    setProp(axes, "XTick", num({0.5}));
    draw();
    dump("axes_draw_linewidth");
    AxisRenderData* r = ard();
    const int left = corner(r, 0).h, right = corner(r, 4).h, top = corner(r, 2).v, bottom = corner(r, 0).v;
    // The probe column stands 7 pixels right of the middle, away from the grid line and the marks
    // of the tick at 0.5. Scanning eleven rows counts the full width whichever side of the nominal
    // edge the extra pixels fall on.
    int edgeRows = 0;
    for (int y = top + 5; y >= top - 5; --y)
        edgeRows += px((left + right) / 2 + 7, y) == kBlack;
    EXPECT_EQ(edgeRows, 3) << "the top edge";
    const Point* t = r->tickPixels[0]->points;
    int gridColumns = 0;
    for (int x = t[0].h - 5; x <= t[0].h + 5; ++x)
        gridColumns += px(x, (top + bottom) / 2 - 3) == kBlack;
    EXPECT_EQ(gridColumns, 2) << "the grid";
}

TEST_F(AxesDraw, TheDrawSetsThePerspectiveFlagAndAddsADirtyAxesToTheUpdateRegion)
{
    // Perspective comes first, so the second round also proves that a later draw clears the flag
    // again.
    for (const char* projection : {"perspective", "orthographic"}) {
        setProp(axes, "Projection", str(projection));
        draw();
        EXPECT_EQ(zbPerspectiveFlag(), std::string(projection) == "perspective" ? 1 : 0) << projection;
    }
    FigureWindowData* data = figureWindowData(figure);
    // With the old region destroyed and the pointer cleared, a region found after the draw must
    // have been made by that draw. The dirty flag is then set by hand to make the axes due for an
    // update.
    ws_DestroyRegion(data->updateRegion);
    data->updateRegion = nullptr;
    axes->flags |= goFLAG_DIRTY;
    draw();
    const Rect b = ggo_bounds(axes);
    ASSERT_NE(gf_UpdateRegion(figure), nullptr);
    EXPECT_TRUE(ws_RegionContainsRect(gf_UpdateRegion(figure), b));
    EXPECT_EQ(wm_GetClipRegion(window), nullptr) << "the window's clip is put back";
}

TEST_F(AxesDraw, GridIsLeftOutWhereTheTickBaseIsOffTheAxisLine)
{
    // Manual ticks beyond the limits get no base on the axis line: the two in
    // range are drawn, nothing at the limit columns' neighbours.
    setProp(axes, "Box", str("off"));
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    setProp(axes, "XTick", num({0.25, 0.75}));
    draw();
    const NPoints* t = ard()->tickPixels[0];
    // Exactly two groups of eight points: one for each tick that was set and none besides.
    ASSERT_EQ(t->count, 16);
    for (int i = 0; i < 2; ++i) {
        const Point base = t->points[8 * i], end = t->points[8 * i + 4];
        EXPECT_EQ(px(base.h, (base.v + end.v) / 2), kBlack) << i;
        EXPECT_EQ(px(base.h + 1, (base.v + end.v) / 2), kWhite) << i;
    }
}

TEST_F(AxesDraw, LogAxisDrawsItsMinorTicks)
{
    setProp(axes, "Box", str("off"));
    setProp(axes, "XScale", str("log"));
    setProp(axes, "XLim", num({1, 100}));
    draw();
    AxisRenderData* r = ard();
    const NPoints* m = r->minorTickPixels[0];
    // The limits 1 to 100 span two decades, and the multiples 2 to 9 give eight minor ticks in
    // each.
    ASSERT_TRUE(m && m->count >= 72 * 2);
    int drawn = 0, onAxis = 0;
    for (int i = 0; 8 * (i + 1) <= m->count; ++i) {
        const Point* p = m->points + 8 * i;
        // Besides groups off the axis line, marks of zero length are skipped, since their inner
        // end would lie on the axis line and be black anyway.
        if (!getARDonAxis(r, 0, p[0].h, p[0].v) || p[0].v == p[1].v)
            continue;
        ++onAxis;
        // The mark's inner end, off the axis line itself.
        drawn += px(p[1].h, p[1].v) == kBlack;
        // The neighbouring column is free even where ticks crowd: over a box about 156 pixels wide
        // a decade takes 78, so the ticks at 9 and 10 are still about 3.6 pixels apart.
        EXPECT_EQ(px(p[1].h + 1, p[1].v), kWhite) << i;
    }
    // The minimum keeps the equality below from passing as 0 == 0.
    EXPECT_GE(onAxis, 8);
    EXPECT_EQ(drawn, onAxis);
}

TEST_F(AxesDraw, TickLabelInkLiesInsideItsStoredBoxInTheAxisColour)
{
    setProp(axes, "Box", str("off"));
    setProp(axes, "XColor", num({1, 0, 0}));
    setProp(axes, "YColor", num({0, 0, 1}));
    draw();
    dump("axes_draw_labels");
    AxisRenderData* r = ard();
    for (int a = 0; a < 2; ++a) {
        const NPoints* t = r->tickPixels[a];
        ASSERT_TRUE(t && t->count >= 16);
        for (int i = 0; 8 * (i + 1) <= t->count; ++i) {
            // Points 6 and 7 are opposite corners of the label's box. Taking the minimum and
            // maximum makes the test independent of which corner is which.
            const Point o = t->points[8 * i + 6], f = t->points[8 * i + 7];
            const int x0 = std::min(o.h, f.h), x1 = std::max(o.h, f.h);
            const int y0 = std::min(o.v, f.v), y1 = std::max(o.v, f.v);
            const long colour = a == 0 ? kRed : kBlue;
            // One pixel of margin is allowed on each side for the smoothed rim of the glyphs.
            const auto inside = ink(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
            int full = 0;
            for (auto [x, y] : inside) {
                EXPECT_TRUE(tintOf(px(x, y), colour)) << a << " " << i << " at " << x << "," << y;
                full += px(x, y) == colour;
            }
            // Some pixels must have the full colour, so a label that was left out, or drawn as a
            // faint blend only, fails.
            EXPECT_GT(full, 3) << a << " " << i;
            // The ring two pixels out holds none of this label's ink (another
            // axis' label may come close in the corner).
            auto clear = [&](int x, int y) { return px(x, y) == kWhite || !tintOf(px(x, y), colour); };
            for (int x = x0 - 2; x <= x1 + 2; ++x) {
                EXPECT_TRUE(clear(x, y0 - 2)) << a << " " << i << " at " << x;
                EXPECT_TRUE(clear(x, y1 + 2)) << a << " " << i << " at " << x;
            }
            for (int y = y0 - 2; y <= y1 + 2; ++y) {
                EXPECT_TRUE(clear(x0 - 2, y)) << a << " " << i << " at " << y;
                EXPECT_TRUE(clear(x1 + 2, y)) << a << " " << i << " at " << y;
            }
        }
    }
}

TEST_F(AxesDraw, LogLabelRaisesItsExponentAboveAndRightOfTheTen)
{
    setProp(axes, "Box", str("off"));
    setProp(axes, "XScale", str("log"));
    setProp(axes, "XLim", num({1, 100}));
    setProp(axes, "XMinorTick", str("off"));
    draw();
    dump("axes_draw_log");
    AxisRenderData* r = ard();
    AxesData* d = axesData(axes);
    // Strings are measured in the window's current font, so the axes' font is selected before the
    // width of the ten is taken. Adding 0.5 before the cast rounds to the nearest pixel: 12.6
    // gives 13.
    wm_SetWindowFont(window, d->font);
    const int prefix = static_cast<int>(wm_StringWidth(window, "10") + 0.5);
    const NPoints* t = r->tickPixels[0];
    ASSERT_TRUE(t && t->count >= 16);
    for (int i = 0; 8 * (i + 1) <= t->count; ++i) {
        const Point o = t->points[8 * i + 6], f = t->points[8 * i + 7];
        // Point 6 is the left end of the baseline and point 7 the upper right corner, hence o.v as
        // the lower bound and f.v as the upper one.
        const auto all = ink(o.h - 1, f.v - 1, f.h + 1, o.v + 1);
        // The start values mean "no ink found": -1 lies above the first row, and 1 << 20 is beyond
        // any column of the figure.
        int baseBottom = -1, expBottom = -1, expLeft = 1 << 20;
        for (auto [x, y] : all) {
            if (x < o.h + prefix - 1) {
                baseBottom = std::max(baseBottom, y);
            } else {
                expBottom = std::max(expBottom, y);
                expLeft = std::min(expLeft, x);
            }
        }
        // Both parts must have ink before they are compared. An exponent that was left out would
        // keep expBottom at -1 and pass the "higher than the ten" check below.
        ASSERT_GE(baseBottom, 0) << "the ten of label " << i;
        ASSERT_GE(expBottom, 0) << "the exponent of label " << i;
        EXPECT_NEAR(baseBottom, o.v, 1) << i;   // the ten sits on the baseline
        // The strict comparison asks for at least three rows of difference: with the ten ending at
        // row 150, the exponent must end at row 147 or higher up.
        EXPECT_LT(expBottom, baseBottom - 2) << i;
        EXPECT_GE(expLeft, o.h + prefix - 1) << i;
    }
}

TEST_F(AxesDraw, ScaleLabelOnlyWithAnExponentTicksInRangeAndAutomaticLabels)
{
    setProp(axes, "Box", str("off"));
    setProp(axes, "YLim", num({0, 20000}));
    draw();
    AxisRenderData* r = ard();
    // 20000 is 2 times 10 to the 4th, so the ticks are labelled in units of 10000 and the exponent
    // is 4.
    ASSERT_EQ(r->exponents[1], 4);
    // The position is kept from this draw so that the cases below search the very place where the
    // label stood.
    const int ox = r->exponentPositions[1][0], oy = r->exponentPositions[1][1];
    AxesData* d = axesData(axes);
    wm_SetWindowFont(window, d->font);
    const int width = static_cast<int>(wm_StringWidth(window, "x 10")) + 8;
    // Twice the string height, measured upward from the position, leaves room for the raised
    // exponent, as the 8 extra columns do on the right.
    const int height = 2 * static_cast<int>(wm_StringHeight(window, "x 10"));
    EXPECT_GT(ink(ox, oy - height, ox + width, oy).size(), 10u) << "x 10 and its exponent";

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, nxArray*>> sets;
    };
    const char* names[] = {"exponent 0", "manual labels", "no tick in range"};
    for (const char* what : names) {
        SCOPED_TRACE(what);
        // Setting ticks or labels by hand turns their mode to manual, so each round starts by
        // restoring the automatic modes and the wide limits. Otherwise the manual labels of one
        // case would still suppress the scale label in the next.
        setProp(axes, "YTickMode", str("auto"));
        setProp(axes, "YTickLabelMode", str("auto"));
        setProp(axes, "YLim", num({0, 20000}));
        if (std::string(what) == "exponent 0")
            setProp(axes, "YLim", num({0, 2}));
        else if (std::string(what) == "manual labels")
            setProp(axes, "YTickLabel", str("a|b|c"));
        else
            setProp(axes, "YTick", num({50000}));
        draw();
        dump(what);
        // draw() whitens the buffer first, so ink found here belongs to this case and is not left
        // over from an earlier one.
        EXPECT_TRUE(ink(ox, oy - height, ox + width, oy).empty());
    }
}

TEST_F(AxesDraw, ThreeDViewFillsTheFarFaces)
{
    setProp(axes, "Color", num({0, 1, 0}));
    setProp(axes, "View", num({-37.5, 30}));
    for (const char* projection : {"orthographic", "perspective"}) {
        SCOPED_TRACE(projection);
        setProp(axes, "Projection", str(projection));
        // Recording is on just for the draw, so the wm calls made by the dump and the checks stay
        // out of the list.
        wmSetRecordingForTest(true);
        draw();
        wmSetRecordingForTest(false);
        dump(projection);
        AxisRenderData* r = ard();
        const AxisBoxCorner* c = r->boxCorners;
        double centre = 0;
        for (int i = 0; i < 8; ++i)
            centre += c[i].depth / 8;
        // Sets make the comparison independent of the order in which the faces are painted.
        std::set<std::string> farFaces, painted;
        for (int f = 0; f < 6; ++f) {
            double depth = 0, x = 0, y = 0;
            std::string points;
            for (int k = 0; k < 4; ++k) {
                const AxisBoxCorner& p = c[kAxesBoxFaces[f][k]];
                depth += p.depth / 4;
                x += p.x / 4;
                y += p.y / 4;
                points += " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
            }
            // A larger depth is farther from the viewer, so a face whose mean depth exceeds that
            // of the whole box lies behind its centre. The expected record lists the corners in
            // table order with their fractions cut off, and must match the recorded text exactly.
            if (depth > centre) {
                farFaces.insert("wm_PaintPoly 4" + points);
                EXPECT_EQ(px(static_cast<int>(x), static_cast<int>(y)), kGreen) << "face " << f;
            }
        }
        for (int i = 0; i < wmRecordCountForTest(); ++i) {
            const std::string line = wmRecordForTest(i);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (line.rfind("wm_PaintPoly", 0) == 0)
                painted.insert(line);
        }
        // Equality catches both errors: a near face that was painted shows up as an extra line, a
        // far face left unpainted as a missing one.
        EXPECT_EQ(painted, farFaces);
    }
}

TEST_F(AxesDraw, RecordingShowsTheCallsOfOneTickLabel)
{
    setProp(axes, "XTick", num({0.5}));
    // An empty tick list removes the Y labels, leaving the one at x = 0.5.
    setProp(axes, "YTick", num({}));
    wmSetRecordingForTest(true);
    draw();
    wmSetRecordingForTest(false);
    const Point o = ard()->tickPixels[0]->points[6];
    std::vector<std::string> lines;
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        lines.push_back(wmRecordForTest(i));
    const std::string drawn = "wm_DrawString " + std::to_string(o.h) + "," + std::to_string(o.v) + " 0.5";
    auto at = std::find(lines.begin(), lines.end(), drawn);
    ASSERT_NE(at, lines.end()) << "the label at point 6";
    // Before it, in this order: the font, alignment mode 3, the colour.
    auto before = [&](const std::string& prefix, std::vector<std::string>::iterator end) {
        // Searches backward from the record just before end and returns the nearest match, or
        // lines.end() if there is none. Other calls may stand between the match and end.
        for (auto it = end; it != lines.begin();) {
            --it;
            if (it->rfind(prefix, 0) == 0)
                return it;
        }
        return lines.end();
    };
    // Each search starts from the previous result, which is what fixes the order. If one fails,
    // the next runs over the whole list, but the check of the failed one still reports it.
    auto colour = before("wm_SetFGColorPtr", at);
    auto align = before("wm_SetTextAlignment 3", colour);
    auto font = before("wm_SetWindowFont", align);
    EXPECT_NE(colour, lines.end());
    EXPECT_NE(align, lines.end());
    EXPECT_NE(font, lines.end());
}
