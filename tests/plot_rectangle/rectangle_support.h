// Helpers of the rectangle tests: the `rectangle` built-in called as the host
// calls it, and the plot-box figure (plot_box_figure.h) at 72 pixels per
// inch: data (x, y) lies at pixel column 20 + x, row 130 - y (up to
// rounding), the plot box is [20, 20] .. [180, 130).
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
#include "plot_box_figure.h"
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

// The plot-box figure at 72 pixels per inch, 1 pixel per point (set before
// the library starts, which reads it).
class RectangleFigure : public PlotBoxFigure {
public:
    RectangleFigure() : PlotBoxFigure(72, true) {}
    // A rectangle of the axes from (x, y, width, height) and more pairs.
    GObject* rect(std::vector<double> position, std::vector<nxArray*> pairs = {})
    {
        std::vector<nxArray*> args{str("Parent"), nxCreateDoubleScalar(hoGetHandle(axes)), str("Position"),
                                   num(position)};
        args.insert(args.end(), pairs.begin(), pairs.end());
        return callRectangle(args);
    }
};
