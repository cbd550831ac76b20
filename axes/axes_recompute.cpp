// axes_Transform: the recompute of an axes' render data when it is stale.
//
// For now the recompute takes the limits as they are stored (no automatic
// limits yet), lays out the position in pixels and rebuilds the transforms.
#include "axes/axes.h"
#include "axes/axes_transforms.h"

namespace {
int gRecomputes = 0;   // recomputes in progress (the recompute never recurses)
}

GOTransformResult* axes_Transform(GObject* axes, int, void*)
{
    AxesData* d = axesData(axes);
    if (!d || !axesFigure(axes) || gRecomputes != 0)
        return nullptr;
    AxisRenderData* rd = d->renderData;
    if (rd->valid)
        return nullptr;
    struct Count {
        Count() { ++gRecomputes; }
        ~Count() { --gRecomputes; }
    } counting;
    rd->renderable = 1;
    rd->position = axesPixelRect(axes);
    rd->plotBox = rd->position;
    for (int k = 0; k < 5; ++k) {
        rd->renderLimits[k][0] = d->lim[k].x;
        rd->renderLimits[k][1] = d->lim[k].y;
    }
    compute_axis_transforms(rd->transforms);
    rd->valid = 1;
    return nullptr;
}
