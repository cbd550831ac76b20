// The decoration layout, against the render data: tick bases on the box
// edges, label boxes by their alignment, the label gap and tick length, the
// minus shift, invalid positions, log minor ticks, the outer bounds, the
// "x 10" label's rules, a zero-size axes, and the view tests as one table.
//
// Fonts are pinned by the tests' fontconfig file, the screen at 96 pixels per
// inch and the figure's pixel Position at 400 by 300.
#include <cmath>
#include <string>
#include <vector>

#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "axes/axes_ticks.h"
#include "axes_support.h"
#include "figure/displaymgr.h"
#include "objects/objservices.h"
#include "platform/wm/text.h"
#include "platform/ws.h"

namespace {

class AxesLayout : public AxesFigureTest {
public:
    AxisRenderData* ard()
    {
        getNumbers(axes, "XTick");   // recompute when stale
        return get_axis_ard(axes);
    }
    const Point* tick(int axis, int i) { return GetARDTickPixels(ard())[axis]->points + 8 * i; }
    int ticks(int axis) { return GetARDTickPixels(ard())[axis]->count / 8; }
    int cornerX(int c) { return static_cast<int>(std::floor(ard()->boxCorners[c].x)); }
    int cornerY(int c) { return static_cast<int>(std::floor(ard()->boxCorners[c].y)); }
    WindowRecord* window() { return gf_window(figure); }
    int ascent()
    {
        wm_SetWindowFont(window(), axesDataChecked(axes)->font);
        return static_cast<int>(std::lround(wm_StringHeight(window(), "0")));
    }
    int width(const char* text)
    {
        wm_SetWindowFont(window(), axesDataChecked(axes)->font);
        return static_cast<int>(std::lround(wm_StringWidth(window(), text)));
    }
};

bool invalid(const Point& p) { return p.h == -32768 && p.v == -32768; }

} // namespace

TEST_F(AxesLayout, DefaultViewTicksSitOnTheBoxEdgesWithAlignedLabels)
{
    ASSERT_GE(ticks(0), 3);
    const int bottom = cornerY(0), left = cornerX(0);
    for (int i = 0; i < ticks(0); ++i) {
        const Point* p = tick(0, i);
        EXPECT_EQ(p[0].v, bottom) << "X tick " << i << " on the bottom edge";
        EXPECT_LT(p[1].v, p[0].v) << "TickDir in: the mark goes up into the box";
        EXPECT_EQ(p[2].v, cornerY(2)) << "the matching mark on the top edge";
        // Centred, top at the anchor 0.04 inch (3.84 pixels) below the line.
        const int mid = (p[6].h + p[7].h) / 2;
        EXPECT_LE(std::abs(mid - p[0].h), 1) << i;
        EXPECT_GE(p[7].v - p[0].v, 3);
        EXPECT_LE(p[7].v - p[0].v, 4);
        EXPECT_EQ(p[6].v - p[7].v, ascent());
    }
    for (int i = 0; i < ticks(1); ++i) {
        const Point* p = tick(1, i);
        EXPECT_EQ(p[0].h, left) << "Y tick " << i << " on the left edge";
        // Right-aligned: the far corner at the anchor, 3.84 pixels left.
        EXPECT_GE(p[0].h - p[7].h, 3);
        EXPECT_LE(p[0].h - p[7].h, 4);
        // Middle: the baseline 2h/5 below the anchor.
        EXPECT_EQ(p[6].v - p[0].v, 2 * ascent() / 5) << i;
    }
}

TEST_F(AxesLayout, LocationAndDirectionChooseTheEdge)
{
    setProp(axes, "XAxisLocation", str("top"));
    for (int i = 0; i < ticks(0); ++i) {
        const Point* p = tick(0, i);
        EXPECT_EQ(p[0].v, cornerY(2)) << "on the top edge";
        EXPECT_LT(p[6].v, p[0].v) << "labels above: bottom alignment at the anchor";
        EXPECT_GE(p[0].v - p[6].v, 3);
        EXPECT_LE(p[0].v - p[6].v, 4);
    }
    setProp(axes, "XAxisLocation", str("bottom"));
    setProp(axes, "XDir", str("reverse"));
    const int bottom = std::max(cornerY(0), cornerY(4));
    for (int i = 0; i < ticks(0); ++i)
        EXPECT_EQ(tick(0, i)[0].v, bottom) << "reverse keeps X at the bottom";
    EXPECT_GT(tick(0, 0)[0].h, tick(0, ticks(0) - 1)[0].h) << "and runs right to left";
    for (int i = 0; i < ticks(1); ++i)
        EXPECT_EQ(tick(1, i)[0].h, std::min(cornerX(0), cornerX(4))) << "Y stays on the left";
}

TEST_F(AxesLayout, TickLengthAndLabelGap)
{
    // Lmax is the longest axis on screen: X here.
    const double lmax = std::abs(ard()->boxCorners[4].x - ard()->boxCorners[0].x);
    const double length = getNumbers(axes, "TickLength")[0] * lmax;
    for (int axis = 0; axis < 2; ++axis) {
        const Point* p = tick(axis, 1);
        const double mark = std::hypot(double(p[1].h - p[0].h), double(p[1].v - p[0].v));
        EXPECT_NEAR(mark, length, 1.5) << axis;
    }
    setProp(axes, "TickDir", str("out"));
    const Point* x = tick(0, 1);
    EXPECT_GT(x[1].v, x[0].v) << "out: below the line";
    EXPECT_GE(x[7].v - x[1].v, 3) << "the label 0.04 inch beyond the tick end";
    EXPECT_LE(x[7].v - x[1].v, 5);
    const Point* y = tick(1, 1);
    EXPECT_GE(y[1].h - y[7].h, 3);
    EXPECT_LE(y[1].h - y[7].h, 5);
}

TEST_F(AxesLayout, NegativeLabelsCentreOnTheirDigits)
{
    setProp(axes, "XLim", num({-1, 1}));
    setProp(axes, "YLim", num({-1, 1}));
    ard();
    const auto labels = tickLabels(axes, 0);
    ASSERT_FALSE(labels.empty());
    ASSERT_EQ(labels.front(), "-1");
    const Point* p = tick(0, 0);
    const int w = p[7].h - p[6].h;
    EXPECT_EQ(w, width("-1"));
    const int shift = (p[0].h - p[6].h) - w / 2;
    EXPECT_EQ(shift, width("-") / 2) << "a further half minus to the left";
    // On the Y axis the marks run horizontally: right alignment, no shift.
    const Point* q = tick(1, 0);
    ASSERT_FALSE(tickLabels(axes, 1).empty());
    EXPECT_EQ(tickLabels(axes, 1).front(), "-1");
    EXPECT_EQ(q[7].h - q[6].h, width("-1"));
    EXPECT_GE(q[0].h - q[7].h, 3);
    EXPECT_LE(q[0].h - q[7].h, 4);
}

TEST_F(AxesLayout, NormalizedPositionsAndInvalidTicks)
{
    setProp(axes, "XScale", str("log"));
    setProp(axes, "XLim", num({1, 100}));
    AxisRenderData* rd = ard();
    EXPECT_NEAR(normalized_tick_position(rd, 0, 10), 0.5, 1e-12);
    EXPECT_TRUE(std::isnan(normalized_tick_position(rd, 0, 0)));
    EXPECT_TRUE(std::isnan(normalized_tick_position(rd, 0, -5)));
    EXPECT_NEAR(normalized_tick_position(rd, 1, 0.25), 0.25, 1e-12);
    // A tick the axis cannot show gets invalid pixels, its label none.
    NReals* values = create_NReals(2);
    values->values[0] = -1;
    values->values[1] = 10;
    axisRenderDataSetTicks(rd, 0, values);
    free_NReals(values);
    rd->tickCounts[0] = 2;
    rd->firstTickOffsets[0] = 0;
    axes_layout_decorations(rd);
    const NPoints* px = GetARDTickPixels(rd)[0];
    ASSERT_EQ(px->count, 16);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(invalid(px->points[k])) << "point " << k;
    EXPECT_FALSE(invalid(px->points[8]));
    EXPECT_TRUE(getARDonAxis(rd, 0, px->points[8].h, px->points[8].v));
    EXPECT_FALSE(getARDonAxis(rd, 0, px->points[8].h, px->points[8].v - 20));
}

TEST_F(AxesLayout, LogMinorTicks)
{
    setProp(axes, "XScale", str("log"));
    setProp(axes, "XLim", num({2, 8}));
    EXPECT_EQ(GetARDMinorTickPixels(ard())[0]->count, 0) << "no whole decade: none";
    setProp(axes, "XLim", num({1, 1000}));
    ASSERT_EQ(ticks(0), 4);
    const NPoints* minor = GetARDMinorTickPixels(ard())[0];
    ASSERT_EQ(minor->count, 72 * 5) << "nine per interval, below the first and above each";
    const Point* major = tick(0, 0);
    const int majorLength = std::abs(major[1].v - major[0].v);
    // Above the first major tick: 2 .. 10 x 10^0 at log10(k) / 3 of the width.
    const double w = ard()->boxCorners[4].x - ard()->boxCorners[0].x;
    for (int m = 0; m < 9; ++m) {
        const Point* p = minor->points + 72 + 8 * m;
        EXPECT_NEAR(p[0].h, major[0].h + std::log10(m + 2.0) / 3.0 * w, 1.5) << m;
        EXPECT_NEAR(std::abs(p[1].v - p[0].v), majorLength / 2.0, 1.0) << "half length";
    }
    // Linear minor ticks only when asked for.
    setProp(axes, "XScale", str("linear"));
    EXPECT_EQ(GetARDMinorTickPixels(ard())[0]->count, 0);
    setProp(axes, "XMinorTick", str("on"));
    EXPECT_EQ(GetARDMinorTickPixels(ard())[0]->count, 72 * (ticks(0) + 1));
}

TEST_F(AxesLayout, OuterBoundsAreTheAxesBounds)
{
    setProp(axes, "XLim", num({0, 100000}));
    AxisRenderData* rd = ard();
    Rect want = rd->plotBox;
    const int widen = static_cast<int>((getNumbers(axes, "LineWidth")[0] + 1) / 2);
    want.left -= widen;
    want.top -= widen;
    want.right += widen;
    want.bottom += widen;
    auto add = [&](int x, int y) {
        want.left = std::min(want.left, x);
        want.right = std::max(want.right, x);
        want.top = std::min(want.top, y);
        want.bottom = std::max(want.bottom, y);
    };
    for (int a = 0; a < 3; ++a) {
        const NPoints* px = GetARDTickPixels(rd)[a];
        for (int i = 0; i < px->count; ++i)
            if (!invalid(px->points[i]))
                add(px->points[i].h, px->points[i].v);
    }
    // The "x 10" label of X, right-aligned at the right end.
    const int* e = GetARDTickLabelScaleFactorExpPos(rd, 0);
    add(e[0], e[1]);
    for (const AxisBoxCorner& c : rd->boxCorners)
        add(static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)));
    wm_SetWindowFont(window(), axesDataChecked(axes)->font);
    want.right += 1;
    want.bottom += 1 + static_cast<int>(wm_StringDescent(window(), "0"));
    const Rect got = ggo_bounds(axes);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_GT(got.bottom, rd->plotBox.bottom + 10) << "the labels below the box count";
}

TEST_F(AxesLayout, ScaleLabelPlacement)
{
    wm_SetWindowFont(window(), axesDataChecked(axes)->expFont);
    const int expHeight = static_cast<int>(std::lround(wm_StringHeight(window(), "4")));
    // Horizontal in 2-D: right-aligned at the right end, top 1/16 inch below
    // the tick labels.
    setProp(axes, "XLim", num({0, 100000}));
    setProp(axes, "YLim", num({0, 100000}));
    AxisRenderData* rd = ard();
    EXPECT_EQ(GetARDTickLabelScaleFactorExponent(rd, 0), 4);
    int labelBottom = -32768;
    for (int i = 0; i < ticks(0); ++i)
        labelBottom = std::max<int>(labelBottom, tick(0, i)[6].v);
    const int* ex = GetARDTickLabelScaleFactorExpPos(rd, 0);
    EXPECT_EQ(ex[1] - 2 * expHeight, labelBottom + 6);
    wm_SetWindowFont(window(), axesDataChecked(axes)->font);
    const int baseWidth = static_cast<int>(std::lround(wm_StringWidth(window(), "x 10")));
    wm_SetWindowFont(window(), axesDataChecked(axes)->expFont);
    const int expWidth = static_cast<int>(std::lround(wm_StringWidth(window(), "4")));
    EXPECT_EQ(ex[0] + baseWidth + expWidth, cornerX(4));
    // Vertical in 2-D: left-aligned, bottom 1/16 inch above the top end.
    const int* ey = GetARDTickLabelScaleFactorExpPos(rd, 1);
    int32_t topX, topY;
    double topDepth;
    gs_normalized3Dpoint_to_pixel(0.0, 1.0, 0.0, axes, &topX, &topY, &topDepth);
    EXPECT_EQ(ey[0], topX);
    EXPECT_EQ(ey[1], topY - 6);
    // Z in 3-D: 5/16 inch above the top end of the Z line.
    setProp(axes, "ZLim", num({0, 100000}));
    setProp(axes, "View", num({-37.5, 30}));
    rd = ard();
    EXPECT_EQ(GetARDTickLabelScaleFactorExponent(rd, 2), 4);
    const int* ez = GetARDTickLabelScaleFactorExpPos(rd, 2);
    const int* Iz = rd->mainAxisIntercepts[2];
    int32_t tx, ty;
    double depth;
    gs_normalized3Dpoint_to_pixel(Iz[0], Iz[1], 1.0, axes, &tx, &ty, &depth);
    EXPECT_EQ(ez[0], tx);
    EXPECT_EQ(ez[1], ty - 30);
    // X in 3-D: the ellipse rule moves it off the axis by at most 0.12 d.
    const Rect pos = rd->position;
    const double d = std::hypot(double(pos.right - pos.left), double(pos.bottom - pos.top));
    const int* e3 = GetARDTickLabelScaleFactorExpPos(rd, 0);
    const int* Ix = rd->mainAxisIntercepts[0];
    int32_t ax, ay;
    gs_normalized3Dpoint_to_pixel(0.75, Ix[1], Ix[2], axes, &ax, &ay, &depth);
    EXPECT_LT(std::hypot(double(e3[0] - ax), double(e3[1] - ay)), 0.12 * d + 60);
    EXPECT_GT(std::hypot(double(e3[0] - ax), double(e3[1] - ay)), 0.08 * d - 60);
    // End-on by the second test (X at azimuth 90 in 3-D): 5/16 inch above.
    setProp(axes, "View", num({90, 10}));
    rd = ard();
    const int* e2 = GetARDTickLabelScaleFactorExpPos(rd, 0);
    const int* I = rd->mainAxisIntercepts[0];
    int32_t x0, y0, x1, y1;
    gs_normalized3Dpoint_to_pixel(0.0, I[1], I[2], axes, &x0, &y0, &depth);
    gs_normalized3Dpoint_to_pixel(1.0, I[1], I[2], axes, &x1, &y1, &depth);
    EXPECT_EQ(e2[1], std::min(y0, y1) - 30);
}

TEST_F(AxesLayout, ZeroSizeAxesLaysOutWithoutNaN)
{
    // Smaller than a pixel: the pixel position is empty.
    setProp(axes, "Position", num({0.5, 0.5, 1e-9, 1e-9}));
    setProp(axes, "XLim", num({0, 100000}));
    for (const auto& view : {std::vector<double>{0, 90}, {-37.5, 30}}) {
        setProp(axes, "View", num(view));
        AxisRenderData* rd = ard();
        for (int a = 0; a < 3; ++a) {
            const int* e = GetARDTickLabelScaleFactorExpPos(rd, a);
            EXPECT_GT(e[0], -40000);
            EXPECT_LT(e[0], 40000);
        }
        const Rect b = ggo_bounds(axes);
        EXPECT_LE(b.left, b.right);
    }
}

// The view tests at five views: the tick direction axis, the intercepts and
// the end-on flags; and each X tick mark runs along the screen direction of
// its tick direction axis.
TEST_F(AxesLayout, ViewTestsTable)
{
    struct Case {
        double az, el;
        int h[3];
        int intercepts[3][3];
        int endOn[3];
    };
    const Case cases[] = {
        {0, 90, {1, 0, 0}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 1}},
        {-37.5, 30, {1, 0, 1}, {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {0, 0, 0}},
        {90, 0, {2, 2, 1}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 0, 0}},
        {0, 0, {2, 2, 0}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 0}},
        {180, -30, {1, 0, 0}, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 0, 0}},
    };
    static const int kUnitCorner[3] = {4, 2, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.az << " " << c.el);
        setProp(axes, "View", num({c.az, c.el}));
        AxisRenderData* rd = ard();
        const LayoutView v = layout_view(rd);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(tick_direction_axis(v, a), c.h[a]) << "axis " << a;
            EXPECT_EQ(rd->endOn[a], c.endOn[a]) << "axis " << a;
            for (int j = 0; j < 3; ++j)
                if (j != a)
                    EXPECT_EQ(rd->mainAxisIntercepts[a][j], c.intercepts[a][j]) << "axis " << a << " on " << j;
        }
        if (rd->endOn[0] || ticks(0) == 0)
            continue;
        const Point* p = tick(0, 1);
        const int h = c.h[0];
        const double dx = rd->boxCorners[kUnitCorner[h]].x - rd->boxCorners[0].x;
        const double dy = rd->boxCorners[kUnitCorner[h]].y - rd->boxCorners[0].y;
        const double mx = p[1].h - p[0].h, my = p[1].v - p[0].v;
        const double cross = (dx * my - dy * mx) / (std::hypot(dx, dy) * std::hypot(mx, my) + 1e-9);
        EXPECT_LT(std::fabs(cross), 0.35) << "the X marks extend along axis " << h;
    }
    // At (0, 90) the X ticks extend along Y: straight up on screen.
    setProp(axes, "View", num({0, 90}));
    EXPECT_EQ(tick(0, 1)[0].h, tick(0, 1)[1].h);
    EXPECT_NE(tick(0, 1)[0].v, tick(0, 1)[1].v);
}

// In the default 3-D view the Z labels sit beside the Z axis line, right-
// aligned to the left of its tick ends; the X labels below the X line.
TEST_F(AxesLayout, ThreeDLabelsSitBesideTheirAxisLines)
{
    setProp(axes, "View", num({-37.5, 30}));
    ASSERT_GE(ticks(2), 2);
    for (int i = 0; i < ticks(2); ++i) {
        const Point* p = tick(2, i);
        EXPECT_LT(p[7].h, p[1].h) << "left of the tick end";
        EXPECT_GT(p[7].h, p[1].h - 10) << "and close to it";
        EXPECT_NEAR((p[6].v + p[7].v) / 2.0, p[0].v, 8.0);
    }
    for (int i = 0; i < ticks(0); ++i) {
        const Point* p = tick(0, i);
        EXPECT_GT(p[7].v, p[0].v) << "below the X line";
        EXPECT_LT(p[7].v, p[0].v + 20);
    }
}
