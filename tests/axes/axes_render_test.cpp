// The axes' painters drawing, by the pixels its geometry decides: the
// background colour inside the plot box, the box edges on the corners' rows
// and columns, a tick mark's end pixel, the tick labels in the axis colour,
// the grid and the first child drawn last.
//
// Fonts are pinned by the tests' fontconfig file, the screen at 96 pixels per
// inch and the figure's pixel Position at 200 by 150.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "axes/axes_renderdata.h"
#include "axes_support.h"
#include "back_buffer_helpers.h"
#include "figure/displaymgr.h"
#include "objects/forward_calls.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"

namespace {

class AxesRender : public AxesTest {
public:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;
    void SetUp() override
    {
        AxesTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 200, 150})});
        axes = callAxes();
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
    }
    // White surface, then the axes drawn alone.
    void draw()
    {
        backbuffer::paint(window, 1, 1, 1, false);
        GO_Render(axes, 0, nullptr, 0);
    }
    long px(int x, int y) const { return wmSurfacePixelForTest(window, x, y); }
    AxisRenderData* ard() { return get_axis_ard(axes); }
    // Writes the surface as a portable pixmap when asked (to look at it).
    void dump(const char* name) const
    {
        const char* dir = std::getenv("TQPX_DUMP_DIR");
        if (!dir)
            return;
        std::string path = std::string(dir) + "/" + name + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return;
        std::fprintf(f, "P6\n200 150\n255\n");
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const long v = px(x, y) < 0 ? 0 : px(x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                              static_cast<unsigned char>(v)};
                std::fwrite(rgb, 1, 3, f);
            }
        std::fclose(f);
    }
};

} // namespace

TEST_F(AxesRender, BackgroundBoxTicksAndLabelsWhereTheGeometrySays)
{
    setProp(axes, "Color", num({0, 1, 0}));
    setProp(axes, "XColor", num({1, 0, 0}));
    setProp(axes, "YColor", num({0, 0, 1}));
    setProp(axes, "Box", str("on"));
    draw();
    dump("axes_render");
    AxisRenderData* r = ard();
    ASSERT_TRUE(GetARDValid(r));
    const Rect box = r->plotBox;
    ASSERT_LT(box.left + 10, box.right);
    ASSERT_LT(box.top + 10, box.bottom);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    EXPECT_EQ(px(cx, cy), 0x00FF00);
    EXPECT_EQ(px(box.left - 3, cy), 0xFFFFFF);   // outside the box: the figure's own

    // The box edges lie on the corners' rows and columns: X edges in XColor,
    // Y edges in YColor (the second of each pair drawn by Box on).
    const AxisBoxCorner* c = r->boxCorners;
    const int bottomRow = static_cast<int>(c[0].y), topRow = static_cast<int>(c[2].y);
    const int leftCol = static_cast<int>(c[0].x), rightCol = static_cast<int>(c[4].x);
    ASSERT_NE(bottomRow, topRow);
    ASSERT_NE(leftCol, rightCol);
    EXPECT_EQ(px(cx + 1, bottomRow), 0xFF0000);
    EXPECT_EQ(px(cx + 1, topRow), 0xFF0000);
    EXPECT_EQ(px(leftCol, cy + 1), 0x0000FF);
    EXPECT_EQ(px(rightCol, cy + 1), 0x0000FF);
    EXPECT_EQ(px(rightCol + 1, cy + 1), 0xFFFFFF);   // the fill stays inside the box
    EXPECT_EQ(px(cx + 1, bottomRow + 1), 0xFFFFFF);

    // A tick mark ends at its stored point 1 (the second tick: the first lies
    // on the other axis' box edge, drawn after the ticks); its label is drawn
    // in the axis colour, beside its origin (the left end of its baseline).
    for (int a = 0; a < 2; ++a) {
        const NPoints* t = r->tickPixels[a];
        ASSERT_TRUE(t && t->count >= 16) << a;
        const Point end = t->points[8 + 1];
        EXPECT_EQ(px(end.h, end.v), a == 0 ? 0xFF0000 : 0x0000FF) << a;
        const Point o = t->points[6], far = t->points[7];
        int coloured = 0;
        for (int y = far.v; y <= o.v; ++y)
            for (int x = o.h; x <= far.h; ++x)
                coloured += px(x, y) == (a == 0 ? 0xFF0000 : 0x0000FF);
        EXPECT_GT(coloured, 3) << a;
    }
}

TEST_F(AxesRender, ColorNoneLeavesTheBoxAndBoxOffDrawsOnlyTheMainAxes)
{
    setProp(axes, "Color", str("none"));
    setProp(axes, "XColor", num({1, 0, 0}));
    setProp(axes, "Box", str("off"));
    draw();
    AxisRenderData* r = ard();
    const Rect box = r->plotBox;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    EXPECT_EQ(px(cx, cy), 0xFFFFFF);
    const AxisBoxCorner* c = r->boxCorners;
    const int* I = r->mainAxisIntercepts[0];
    const int mainRow = static_cast<int>(c[I[1] ? 2 : 0].y), otherRow = static_cast<int>(c[I[1] ? 0 : 2].y);
    EXPECT_EQ(px(cx + 1, mainRow), 0xFF0000);
    EXPECT_EQ(px(cx + 1, otherRow), 0xFFFFFF);
}

TEST_F(AxesRender, GridRunsAcrossTheBoxInTheAxisColour)
{
    setProp(axes, "Color", num({1, 1, 1}));
    setProp(axes, "XColor", num({1, 0, 0}));
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    draw();
    AxisRenderData* r = ard();
    const NPoints* t = r->tickPixels[0];
    ASSERT_TRUE(t && t->count >= 16);
    const Point base = t->points[8], far = t->points[8 + 5];   // the second tick: inside the box
    EXPECT_EQ(base.h, far.h);
    EXPECT_EQ(px(base.h, (base.v + far.v) / 2), 0xFF0000);
    setProp(axes, "XGrid", str("off"));
    draw();
    EXPECT_EQ(px(base.h, (base.v + far.v) / 2), 0xFFFFFF);
}

TEST_F(AxesRender, NothingWithoutAWindowOrWhenNotRenderable)
{
    // A bare axes record outside a figure window draws nothing and does not fail.
    EXPECT_NO_THROW(axes_Render(nullptr, 0, nullptr, 0));
}
