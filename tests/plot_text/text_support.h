// Helpers of the text object tests: a figure of fixed pixel size at 96 pixels
// per inch with one axes, the `text` built-in called as the host calls it,
// and the ink of drawn text read back from the window's surface.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "axes/axes.h"
#include "figure/displaymgr.h"
#include "figure/figure_support.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_text.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/ws.h"
#include "plot/text.h"

inline void setProp(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

// `t = text(args...)`: the texts made.
inline std::vector<GObject*> callText(std::vector<nxArray*> args)
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxText, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    std::vector<GObject*> made;
    for (size_t k = 0; out[0] && k < nxGetNumberOfElements(out[0]); ++k)
        made.push_back(handle2pointer(nxGetPr(out[0])[k]));
    nxDestroyArray(out[0]);
    return made;
}
inline GObject* oneText(double x, double y, const char* s)
{
    std::vector<GObject*> t = callText({num({x}), num({y}), str(s)});
    return t.size() == 1 ? t[0] : nullptr;
}

// A pixel box; empty when right < left.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
    bool empty() const { return count == 0; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// A figure `width` by `height` pixels with an axes filling most of it.
class TextFigureTest : public FigureTest {
public:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;
    int width = 240, height = 180;
    void SetUp() override
    {
        FigureTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"),
                             num({100, 100, static_cast<double>(width), static_cast<double>(height)})});
        axes = get_default_parent_axes();
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
    }
    Rect axesRect() { return get_axis_PixelPosition(axes); }
    // White surface, then the axes and its children drawn.
    void draw()
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, 1, 1, 1);
        wm_SetFGColorPtr(window, c);
        destroy_ColorPtr(c);
        wm_PaintRect(window, Rect{0, 0, 2000, 2000});
        GO_Render(axes, 0, nullptr, 0);
    }
    long px(int x, int y) const { return wmSurfacePixelForTest(window, x, y); }
    // The box of the pixels of one colour (0xRRGGBB) on the surface.
    InkBox ink(long rgb, const std::function<bool(int, int)>& where = nullptr) const
    {
        InkBox b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (px(x, y) == rgb && (!where || where(x, y)))
                    b.add(x, y);
        return b;
    }
    std::vector<long> pixels() const
    {
        std::vector<long> v;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                v.push_back(px(x, y));
        return v;
    }
};
