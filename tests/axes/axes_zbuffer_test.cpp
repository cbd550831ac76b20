// The axes drawn into the render buffer, by the pixels its geometry decides:
// box edges, axis lines and tick marks at the render data's points, the dash
// pattern of the grid, the same picture within a pixel of the painters one,
// and under the emulated palette display.
#include <cmath>
#include <cstdlib>

#include "axes_zbuffer_support.h"
#include "platform/wm/bitmap.h"
#include "render/zbuffer/zb_line.h"

namespace {

using AxesZbufferPixels = AxesZbufferFixture;

constexpr long kBlack = 0x000000L;
constexpr long kWhite = 0xFFFFFFL;

// Every pixel of one set lies within one pixel (both ways) of a pixel of the other.
int strays(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b)
{
    int n = 0;
    for (const auto& [x, y] : a) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx)
                near = b.count({x + dx, y + dy}) > 0;
        n += near ? 0 : 1;
    }
    return n;
}

} // namespace

TEST_F(AxesZbufferPixels, BoxAxisLinesAndTicksLieAtTheRenderDataPoints)
{
    make();
    setProp(axes, "Box", str("on"));
    drawnow();
    dump("axes_zbuffer_2d");
    AxisRenderData* r = ard();
    ASSERT_TRUE(GetARDValid(r));
    const AxisBoxCorner* c = r->boxCorners;
    const int bottomRow = static_cast<int>(c[0].y), topRow = static_cast<int>(c[2].y);
    const int leftCol = static_cast<int>(c[0].x), rightCol = static_cast<int>(c[4].x);
    ASSERT_LT(leftCol + 20, rightCol);
    ASSERT_LT(topRow + 20, bottomRow);
    const int cx = (leftCol + rightCol) / 2 + 1, cy = (topRow + bottomRow) / 2 + 1;
    EXPECT_EQ(px(cx, cy), kWhite);
    for (int row : {bottomRow, topRow})
        for (int x = leftCol; x <= rightCol; ++x)
            ASSERT_EQ(px(x, row), kBlack) << x << "," << row;
    for (int col : {leftCol, rightCol})
        for (int y = topRow; y <= bottomRow; ++y)
            ASSERT_EQ(px(col, y), kBlack) << col << "," << y;
    EXPECT_EQ(px(rightCol + 1, cy), kWhite);
    EXPECT_EQ(px(cx, bottomRow + 1), kWhite);
    // Each tick mark runs from its point 0 to its point 1, the second mark from 2 to 3.
    for (int a = 0; a < 2; ++a) {
        const NPoints* t = r->tickPixels[a];
        ASSERT_TRUE(t && t->count >= 16) << a;
        const Point* q = t->points + 8;   // the second tick lies inside the edge
        for (int k : {0, 1, 2, 3})
            EXPECT_EQ(px(q[k].h, q[k].v), kBlack) << "axis " << a << " point " << k;
        const Point mid{static_cast<int16_t>((q[0].v + q[1].v) / 2), static_cast<int16_t>((q[0].h + q[1].h) / 2)};
        EXPECT_EQ(px(mid.h, mid.v), kBlack) << a;
        // Just past the mark's end, inside the box: white.
        const int sx = q[1].h == q[0].h ? 0 : (q[1].h > q[0].h ? 1 : -1);
        const int sy = q[1].v == q[0].v ? 0 : (q[1].v > q[0].v ? 1 : -1);
        EXPECT_EQ(px(q[1].h + 2 * sx, q[1].v + 2 * sy), kWhite) << a;
    }

    // Box off: only the main axis lines, not the opposite edges.
    setProp(axes, "Box", str("off"));
    drawnow();
    const int* I = r->mainAxisIntercepts[0];
    const int mainRow = static_cast<int>(c[I[1] ? 2 : 0].y), otherRow = static_cast<int>(c[I[1] ? 0 : 2].y);
    EXPECT_EQ(px(cx, mainRow), kBlack);
    EXPECT_EQ(px(cx, otherRow), kWhite);
}

TEST_F(AxesZbufferPixels, PaintersPutsEveryBoxAndTickPixelWithinOnePixel)
{
    make();
    setProp(axes, "Box", str("on"));
    drawnow();
    const AxisBoxCorner* c = ard()->boxCorners;
    const int left = static_cast<int>(c[0].x) - 2, right = static_cast<int>(c[4].x) + 2;
    const int top = static_cast<int>(c[2].y) - 2, bottom = static_cast<int>(c[0].y) + 2;
    const auto zbuffer = pixelsOf(kBlack, left, top, right, bottom);
    setProp(figure, "Renderer", str("painters"));
    drawnow();
    dump("axes_zbuffer_2d_painters");
    const auto painters = pixelsOf(kBlack, left, top, right, bottom);
    ASSERT_GT(zbuffer.size(), 100u);
    EXPECT_EQ(strays(zbuffer, painters), 0);
    EXPECT_EQ(strays(painters, zbuffer), 0);
}

TEST_F(AxesZbufferPixels, GridHasTheOnOffPatternOfItsLineStyle)
{
    make();
    struct Case {
        const char* style;
        int step;   // rows between inked pixels along the grid line
    };
    for (const Case& k : {Case{"-", 1}, Case{":", 5}}) {
        setProp(axes, "XGrid", str("on"));
        setProp(axes, "GridLineStyle", str(k.style));
        drawnow();
        const NPoints* t = ard()->tickPixels[0];
        ASSERT_TRUE(t && t->count >= 16);
        const Point base = t->points[8], far = t->points[8 + 4];
        ASSERT_EQ(base.h, far.h);
        std::vector<int> inked;
        for (int y = std::min(base.v, far.v) + 8; y <= std::max(base.v, far.v) - 8; ++y)
            if (px(base.h, y) == kBlack)
                inked.push_back(y);
        ASSERT_GE(inked.size(), 4u) << k.style;
        for (size_t i = 1; i < inked.size(); ++i)
            EXPECT_EQ(inked[i] - inked[i - 1], k.step) << k.style << " at row " << inked[i];
        EXPECT_EQ(px(base.h + 1, (base.v + far.v) / 2), kWhite) << "one pixel wide";
    }
    // The ":" pattern draws phases 0, 5, 10 and 15 of 20.
    EXPECT_EQ(lineStylePatterns[2].mask, 0x8421u);
    EXPECT_EQ(lineStylePatterns[2].period, 20);
}

TEST_F(AxesZbufferPixels, PaletteDisplayDrawsTheSamePictureThroughTheIndexSlots)
{
    wmSetScreenDepthForTest(8);
    make();
    setProp(axes, "Box", str("on"));
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "Color", num({1, 0, 0}));
    drawnow();
    RenderBuffer* b = gf_RenderBuffer(figure);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->kind, kRenderBufferIndexed);
    const AxisBoxCorner* c = ard()->boxCorners;
    const int bottomRow = static_cast<int>(c[0].y), topRow = static_cast<int>(c[2].y);
    const int leftCol = static_cast<int>(c[0].x), rightCol = static_cast<int>(c[4].x);
    const int cy = (topRow + bottomRow) / 2;
    EXPECT_EQ(px(leftCol + 3, cy), 0xFF0000L) << "the background in Color";
    EXPECT_EQ(px((leftCol + rightCol) / 2, topRow), kBlack);
    EXPECT_EQ(px(leftCol, cy), kBlack);
    EXPECT_EQ(px(leftCol - 3, cy), kWhite);
    ColortablePtr table = figure_get_ColortablePtr(figure);
    const int shown = get_ColortablePtr_colormap_length(table) + get_ColortablePtr_fixed_length(table);
    int outside = 0;
    for (int i = 0; i < b->width * b->height; ++i)
        outside += zbIndexPixels(b)[i] >= shown ? 1 : 0;
    EXPECT_EQ(outside, 0) << "every index lies within the colour table";
}
