// Helpers of the rectangle tests: the `rectangle` built-in called as the host
// calls it, and a small white figure at 72 pixels per inch whose axes maps
// data units onto pixels: data (x, y) lies at pixel column 20 + x, row 130 - y
// (up to rounding), the plot box is [20, 20] .. [180, 130).
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "axes/axes_support.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_axes.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"
#include "plot/rectangle.h"
#include "test_errors.h"

// `h = rectangle(args...)` through the host's gateway call; null for [].
inline GObject* callRectangle(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxRectangle, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    GObject* h = out[0] && !nxIsEmpty(out[0]) ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return h;
}

inline int rectangleCount(GObject* axes)
{
    int n = 0;
    for (OXInterface* c = axes ? oxiGetChildren(axes->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        n += oxiGetObject(c) && goIsA(oxiGetObject(c), RECTANGLE_object);
    return n;
}

constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0xFF0000;
constexpr long kBlack = 0x000000;

class RectangleFigure : public FigureTest {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;

    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(72);   // 1 pixel per point (read at start-up)
        FigureTest::SetUp();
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
    // A rectangle of the axes from (x, y, width, height) and more pairs.
    GObject* rect(std::vector<double> position, std::vector<nxArray*> pairs = {})
    {
        std::vector<nxArray*> args{str("Parent"), nxCreateDoubleScalar(hoGetHandle(axes)), str("Position"),
                                   num(position)};
        args.insert(args.end(), pairs.begin(), pairs.end());
        return callRectangle(args);
    }
    // The pixel of a data point (truncated as the drawing truncates).
    void pixelOf(double x, double y, int* px, int* py)
    {
        PixelPoint p{};
        gs_data_to_pixel(&x, &y, nullptr, axes, &p, 1);
        *px = static_cast<int>(std::trunc(p.x));
        *py = static_cast<int>(std::trunc(p.y));
    }
    void paintWhite()
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, 1, 1, 1);
        wm_SetFGColorPtr(window, c);
        destroy_ColorPtr(c);
        wm_SetClipRegion(window, nullptr);
        wm_PaintRect(window, Rect{0, 0, 1000, 1000});
    }
    void draw()
    {
        paintWhite();
        GO_Render(axes, 0, nullptr, 0);
    }
    long px(int x, int y) const { return redrawSurfacePixel(window, x, y); }
    void dump(const char* name) const
    {
        const char* dir = std::getenv("TQPX_DUMP_DIR");
        if (!dir)
            return;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, static_cast<unsigned>(px(x, y) < 0 ? 0 : px(x, y)));
        image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
};
