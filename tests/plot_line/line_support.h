// Helpers of the line tests: the `line` built-in called as the host calls it,
// and the plot-box figure (plot_box_figure.h) at 96 pixels per inch.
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
#include "plot_box_figure.h"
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

// The plot-box figure at 96 pixels per inch (set once the library has started).
class LineDrawTest : public PlotBoxFigure {
public:
    LineDrawTest() : PlotBoxFigure(96, false) {}
};

constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0xFF0000;
constexpr long kBlue = 0x0000FF;
