// Texts drawn by a figure's own redraw, in painters and in the Z-buffer (the
// axes' Z-buffer walk calls the text's ZbufferRender): the ink of the same
// text lies inside its pixel extent in both, within a pixel of each other,
// and with Clipping on the Z-buffer ink stops at the plot box.
#include "figure/redraw.h"
#include "host_window_fixture.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_text.h"
#include "plot/text.h"

namespace {

using hostwindow::HostWindowTest;

struct Ink {
    int left = 100000, top = 100000, right = -1, bottom = -1, count = 0;
};

class TextDrawFigure : public HostWindowTest {
protected:
    Ink redInk()
    {
        WindowRecord* w = window("f");
        Ink ink;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x) {
                const long v = redrawSurfacePixel(w, x, y);
                const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                if (v >= 0 && r > g + 40 && r > b + 40) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
            }
        return ink;
    }
    Ink drawIn(const char* renderer)
    {
        ok(std::string("set(f, 'Renderer', '") + renderer + "'); drawnow;");
        pump();
        return redInk();
    }
};

TEST_F(TextDrawFigure, BothRenderersPutTheInkInsideTheExtent)
{
    ok("f = figure('Position',[100 100 240 180],'Color','w','RendererMode','manual');"
       "a = axes('XTick',[],'YTick',[]); t = text(0.3, 0.5, 'Hg', 'Color', [1 0 0], 'FontSize', 10);");
    const Ink p = drawIn("painters");
    const Ink z = drawIn("zbuffer");
    ASSERT_GT(p.count, 10);
    ASSERT_GT(z.count, 10);
    Rect e{0, 0, 0, 0};
    text_ComputePixelExtent(object("t"), &e);
    for (const Ink& ink : {p, z}) {
        EXPECT_GE(ink.left, e.left - 1);
        EXPECT_LE(ink.right, e.right + 1);
        EXPECT_GE(ink.top, e.top - 1);
        EXPECT_LE(ink.bottom, e.bottom + 1);
    }
    EXPECT_NEAR(z.left, p.left, 1);
    EXPECT_NEAR(z.right, p.right, 1) << z.right << " " << p.right << " " << z.left << " " << p.left;
    EXPECT_NEAR(z.top, p.top, 1);
    EXPECT_NEAR(z.bottom, p.bottom, 1);
}

TEST_F(TextDrawFigure, ZbufferClippingStopsAtThePlotBox)
{
    ok("f = figure('Position',[100 100 240 180],'Color','w','RendererMode','manual','Renderer','zbuffer');"
       "a = axes('XTick',[],'YTick',[]); t = text(0.95, 0.5, 'HHHHHH', 'Color', [1 0 0], 'Clipping', 'on');");
    const Rect box = get_axis_PixelPosition(object("a"));
    const Ink on = drawIn("zbuffer");
    ASSERT_GT(on.count, 0);
    EXPECT_LT(on.right, box.right);
    ok("set(t, 'Clipping', 'off');");
    const Ink off = drawIn("zbuffer");
    EXPECT_GT(off.right, box.right + 5);
}

} // namespace
