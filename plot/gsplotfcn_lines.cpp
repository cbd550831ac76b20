// The second pass over one data group of the line forms: the group's spec,
// the number of lines and their points, and per line its creation, the
// parent (taken from the pairs of the first line of the call, or the current
// axes), the axes' defaults, the line style and marker from the LineSpec or the
// axes' LineStyleOrder, the colour from the LineSpec or the ColorOrder, the data
// columns, the user's pairs, the Parent and the activation.
#include <algorithm>

#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "axes/axes_accessors.h"
#include "objects/defaults.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/gsplot_highlevel.h"
#include "plot/gsplotfcn.h"
#include "plot/line.h"

namespace {


int styleCount(const GsPlotCall* call) { return call->lineStyleOrder ? call->lineStyleOrder->specs.count : 0; }
int colorCount(const GsPlotCall* call) { return call->colorOrder ? call->colorOrder->count : 0; }

// Line style and marker (step 5), from the LineSpec or LineStyleOrder entry lsi.
void styleAndMarker(GsPlotCall* call, GObject* line, int style, int marker, bool specColor)
{
    if (marker == gsMARKER_NOT_GIVEN)
        marker = mkNONE;
    if (style == gsSTYLE_NOT_GIVEN) {
        if (marker == mkNONE) {
            const int n = styleCount(call);
            if (n > 0) {
                const int at = std::clamp(call->lsi, 0, n - 1);
                style = call->lineStyleOrder->lineStyles[at];
                marker = call->lineStyleOrder->markers[at];
            } else {
                style = lsSOLID;
            }
            const bool lastColor = call->ci == colorCount(call) - 1;
            if (n > 0 && (specColor || lastColor))
                call->lsi = (call->lsi + 1) % n;
        } else {
            style = lsNONE;
        }
    }
    if (style < lsSOLID || style > lsNONE)
        style = lsSOLID;
    if (marker < mkPLUS || marker > mkNONE)
        marker = mkNONE;
    set_curve_LineStyle(line, style);
    set_curve_Marker(line, marker);
}

// Colour (step 6): the LineSpec's, or ColorOrder entry ci (then ci advances).
void colour(GsPlotCall* call, GObject* line, ColorPtr specColor)
{
    if (specColor) {
        set_curve_Color(line, specColor);
        return;
    }
    const int n = colorCount(call);
    if (n <= 0)
        return;
    const int at = std::clamp(call->ci, 0, n - 1);
    if (ColorPtr c = call->colorOrder->colors[at])
        set_curve_Color(line, c);
    call->ci = (call->ci + 1) % n;
}

// The r values of line k from a data argument: its column k, column 0 when it
// has one column; a single row gives element k (one point per line).
const double* columnOf(const nxArray* a, int k, int r)
{
    const size_t m = nxGetM(a), n = nxGetN(a);
    const double* p = nxGetPr(a);
    if (!p)
        return nullptr;
    if (r == 1 && m > 1 && n == 1)
        return p + std::min<size_t>(static_cast<size_t>(k), m - 1);
    const size_t column = n > 1 ? std::min<size_t>(static_cast<size_t>(k), n - 1) : 0;
    return p + column * m;
}

struct ColorHold {
    ColorPtr color = nullptr;
    ~ColorHold() { destroy_ColorPtr(color); }
};

} // namespace

void gsPlotGroupLines(GsPlotCall* call, int* i, GsPlotMade* made)
{
    const int n = call->is3D ? 3 : 2;
    nxArray** g = call->args + *i;
    // 1.
    for (int k = 0; k < n; ++k)
        if (nxGetNumberOfDimensions(g[k]) > 2)
            nxErrMsgTxt("Data may not have more than 2 dimensions");
    const nxArray* x = g[0];
    const nxArray* y = g[1];
    const nxArray* z = call->is3D ? g[2] : nullptr;
    *i += n;
    // 2. The spec.
    ColorHold spec;
    int style = gsSTYLE_NOT_GIVEN;
    int marker = gsMARKER_NOT_GIVEN;
    if (*i < call->count && gsPlotIsSpecArg(call->args[*i], false)) {
        if (!Matrix_to_LineSpec(call->args[*i], &spec.color, &style, &marker))
            nxErrMsgTxt("Error in color/linetype argument");
        ++*i;
    }
    // 3. Lines m of r points each.
    const size_t xm = nxGetM(x), xn = nxGetN(x), ym = nxGetM(y), yn = nxGetN(y);
    const bool allColumns = xn == 1 && yn == 1 && (!z || nxGetN(z) == 1);
    size_t m = 0, r = 0;
    if (allColumns && (xm == 1 || ym == 1)) {
        m = std::max(xm, ym);
        r = 1;
    } else if (allColumns) {
        m = 1;
        r = xm;
    } else {
        m = std::max({xn, yn, z ? nxGetN(z) : 0});
        r = xm;
    }
    if (xm == 0 || r > static_cast<size_t>(INT32_MAX))
        m = 0;
    const int points = static_cast<int>(r);
    // 5.
    for (size_t k = 0; k < m; ++k) {
        if (utIsInterruptPending())
            utLongjmpIfInterruptPending();
        GObject* line = static_cast<GObject*>(curve_Create());
        made->add(line);
        gsPlotTakeOrCheckParent(call, line, LINE_object, "line");
        gsPlotApplyAxesDefaults(call, line);
        styleAndMarker(call, line, style, marker, spec.color != nullptr);
        colour(call, line, spec.color);
        const int column = static_cast<int>(k);
        set_curve_XData(line, columnOf(x, column, points), points);
        set_curve_YData(line, columnOf(y, column, points), points);
        if (z)
            set_curve_ZData(line, columnOf(z, column, points), points);
        gsPlotFinishObject(call, made, line, LINE_object);
    }
}
