// The constrained rescan of an axes' automatic limits over one plot object:
// a line widens the unconstrained pairs over the part of its open path that
// lies within the constrained limits, a patch over the parts of its faces'
// closed outlines (plot/patch_limits.cpp).
#include "objects/forward_calls.h"
#include "plot/line.h"
#include "plot/patch.h"

bool plot_constrained_data_limits(GObject* object, double limits[3][2], const int constrained[3])
{
    if (patchData(object))
        return patch_constrained_data_limits(object, limits, constrained);
    const CurveClassData* d = curveData(object);
    if (!d)
        return false;
    constrained_data_limits(limits, constrained, d->xData.values, static_cast<size_t>(d->xData.count),
                            d->yData.values, static_cast<size_t>(d->yData.count), d->zData.values,
                            static_cast<size_t>(d->zData.count), false);
    return true;
}
