// Helpers of the line tests: the `line` built-in called as the host calls it,
// and a small white figure at 96 pixels per inch whose axes maps data units
// onto pixels, drawn alone into the window's back buffer.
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
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"
#include "plot/gsplotfcn.h"
#include "plot/line.h"
#include "test_errors.h"

class LineTest : public FigureTest {};

// `h = line(args...)` through the host's gateway call: the handles answered.
inline std::vector<GObject*> callLines(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxLine, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    std::vector<GObject*> lines;
    for (size_t k = 0; out[0] && k < nxGetNumberOfElements(out[0]); ++k)
        lines.push_back(handle2pointer(nxGetPr(out[0])[k]));
    nxDestroyArray(out[0]);
    return lines;
}
inline GObject* callLine(std::vector<nxArray*> args = {})
{
    std::vector<GObject*> lines = callLines(std::move(args));
    return lines.size() == 1 ? lines[0] : nullptr;
}

// The lines among the children of the current axes.
inline int lineCount(GObject* axes)
{
    int n = 0;
    for (OXInterface* c = oxiGetChildren(axes->oxi); c; c = oxiGetNextSibling(c))
        n += oxiGetObject(c) && goIsA(oxiGetObject(c), LINE_object);
    return n;
}

inline nxArray* col(std::vector<double> v) { return num(v, v.size()); }

// A 200-by-150 white figure with one white axes whose plot box is the pixel
// rectangle [20, 20] .. [180, 130) and whose limits are X [0 160], Y [0 110]:
// data (x, y) lies at pixel column 20 + x, row 130 - y (up to rounding).
class LineDrawTest : public LineTest {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;

    void SetUp() override
    {
        LineTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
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
        LineTest::TearDown();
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

constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0xFF0000;
constexpr long kBlue = 0x0000FF;
