// The fixture of the axes drawing tests: a started library, a 240-by-180
// pixel figure at 96 pixels per inch with one axes, the axes drawn alone on a
// white back buffer, the back buffer read through redrawSurfacePixel and
// written as a PNG when TQPX_DUMP_DIR is set.
#pragma once

#include <QImage>

#include <cstdlib>
#include <string>

#include "axes/axes_renderdata.h"
#include "axes_support.h"
#include "back_buffer_helpers.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "objects/forward_calls.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"

class AxesDrawFixture : public AxesTest {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 180;
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;

    void SetUp() override
    {
        AxesTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, kWidth, kHeight}),
                             str("Color"), num({1, 1, 1})});
        axes = callAxes();
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
    }
    void paintWhite() { backbuffer::paint(window, 1, 1, 1, false); }
    // White back buffer, then the axes drawn alone.
    void draw()
    {
        paintWhite();
        GO_Render(axes, 0, nullptr, 0);
    }
    long px(int x, int y) const { return redrawSurfacePixel(window, x, y); }
    AxisRenderData* ard() { return get_axis_ard(axes); }
    // Three times the size, to look at pixels.
    void dump(const char* name) const { backbuffer::dump(window, kWidth, kHeight, std::string(name) + ".png", 3); }
};
