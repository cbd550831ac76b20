// The figure of the plot objects' drawing tests: a 200-by-150 white figure
// with one white axes whose plot box is the pixel rectangle [20, 20] ..
// [180, 130) and whose limits are X [0 160], Y [0 110]: data (x, y) lies at
// pixel column 20 + x, row 130 - y (up to rounding). The axes and its
// children are drawn alone into the window's back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "axes/axes_pixels.h"
#include "axes/axes_support.h"
#include "back_buffer_helpers.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "objects/objservices.h"
#include "platform/ws.h"

class PlotBoxFigure : public FigureTest {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;

    // The screen's pixels per inch for the test: set once the library has
    // started, or before it starts when atStartUp (start-up reads it).
    PlotBoxFigure(double pixelsPerInch, bool atStartUp) : pixelsPerInch_(pixelsPerInch), atStartUp_(atStartUp) {}

    void SetUp() override
    {
        if (atStartUp_)
            wsSetScreenPixelsPerInchForTest(pixelsPerInch_);
        FigureTest::SetUp();
        if (!atStartUp_)
            wsSetScreenPixelsPerInchForTest(pixelsPerInch_);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, kWidth, kHeight}),
                             str("Color"), num({1, 1, 1})});
        axes = callAxes({str("Units"), str("pixels"), str("Position"), num({21, 21, 160, 110}), str("Color"),
                         num({1, 1, 1}), str("XColor"), num({1, 1, 1}), str("YColor"), num({1, 1, 1}),
                         str("XLim"), num({0, 160}), str("YLim"), num({0, 110}), str("XTick"),
                         nxCreateDoubleMatrix(0, 0), str("YTick"), nxCreateDoubleMatrix(0, 0)});
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        wsSetScreenPixelsPerInchForTest(0);
        FigureTest::TearDown();
    }
    void paintWhite() { backbuffer::paint(window, 1, 1, 1, true); }
    // White back buffer, then the axes and its children drawn alone.
    void draw()
    {
        paintWhite();
        GO_Render(axes, 0, nullptr, 0);
    }
    long px(int x, int y) const { return redrawSurfacePixel(window, x, y); }
    // The pixel of a data point (truncated as the drawing truncates).
    void pixelOf(double x, double y, int* px, int* py)
    {
        PixelPoint p{};
        gs_data_to_pixel(&x, &y, nullptr, axes, &p, 1);
        *px = static_cast<int>(std::trunc(p.x));
        *py = static_cast<int>(std::trunc(p.y));
    }
    void dump(const char* name) const { backbuffer::dump(window, kWidth, kHeight, std::string(name) + ".png"); }

private:
    double pixelsPerInch_;
    bool atStartUp_;
};
