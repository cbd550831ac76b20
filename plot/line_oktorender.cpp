// curve_OkToRender (a visible line whose data lengths agree; the warning with
// the lengths only when asked for) and curve_UpdateSelectionHandles (at most
// 16 handles spread along the data, the last point always among them).
#include <algorithm>

#include "figure/selection_handles.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/line.h"

bool curve_OkToRender(GObject* o, int warn)
{
    const CurveClassData* d = curveData(o);
    if (!d || !ggo_visible(o))
        return false;
    const int nx = d->xData.count, ny = d->yData.count, nz = d->zData.count;
    if (nx == ny && (nz == 0 || nz == nx)) {
        curve_UpdateSelectionHandles(o);
        return true;
    }
    if (warn) {
        if (nz == 0)
            nxWarningMsgTxt("line XData length (%d) and YData length (%d) must be equal", nx, ny);
        else
            nxWarningMsgTxt("line XData length (%d), YData length (%d),\nand ZData length (%d) must be equal", nx,
                            ny, nz);
    }
    return false;
}

void curve_UpdateSelectionHandles(GObject* o)
{
    const CurveClassData* d = curveData(o);
    sgo_selectionhandles(o, nullptr);
    if (!d || !ggo_selected(o) || !ggo_SelectionHighlight(o))
        return;
    const int n = std::min(d->xData.count, d->yData.count);
    const double* z = d->zData.count >= n ? d->zData.values : nullptr;
    SelectionHandles* set = createSelectionHandles(o);
    try {
        set->setMode(shMODE_DATA);
        set->reserve(std::min(n, 16));
        const double step = std::max(1.0, n / 15.0);
        int last = -1;
        // Positions k s (not summed steps, whose rounding would drift).
        for (int k = 0; k * step < n; ++k) {
            last = static_cast<int>(k * step);
            set->addDataPoint(d->xData.values[last], d->yData.values[last], z ? z[last] : 0.0);
        }
        if (n > 0 && last < n - 1)
            set->addDataPoint(d->xData.values[n - 1], d->yData.values[n - 1], z ? z[n - 1] : 0.0);
    } catch (...) {
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(o, set);
}
