// The marker colours of a patch, as the Z-buffer's marker drawing resolves
// them: MarkerFaceColor and MarkerEdgeColor to one colour, to the colour of
// each vertex ("flat", or "auto" edges following a "flat" or "interp"
// EdgeColor), or to no colour; and the colour of one vertex.
#include <cmath>

#include "axes/axes_pixels.h"
#include "axes/axes_accessors.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "plot/patch.h"

namespace {

ColorPtr own(ColorPtr c) { return c ? retain_ColorPtr(c) : nullptr; }

} // namespace

ColorPtr patch_GetMarkerFaceColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    const PatchClassData* d = patchData(o);
    if (!d)
        return nullptr;
    switch (d->markerFaceColor.value) {
    case pcEXPLICIT: return own(d->markerFaceColor.color);
    case pcFLAT:
        if (perVertex)
            *perVertex = 1;
        return nullptr;
    case pcAUTO: {
        // The axes' colour when the axes shows one, else the figure's background.
        GObject* axes = patchParentAxes(o);
        if (axes && ggo_visible(axes))
            if (ColorPtr c = get_axis_color(axes))
                return own(c);
        GObject* figure = patchFigure(o);
        return figure ? gf_BackgroundColorPtr(figure) : nullptr;
    }
    default: return nullptr;
    }
}

ColorPtr patch_GetMarkerEdgeColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    const PatchClassData* d = patchData(o);
    if (!d)
        return nullptr;
    const int edge = d->edgeColor.value;
    const bool byVertex = d->markerEdgeColor.value == pcFLAT ||
                          (d->markerEdgeColor.value == pcAUTO && (edge == pcFLAT || edge == pcINTERP));
    if (byVertex) {
        if (perVertex)
            *perVertex = 1;
        return nullptr;
    }
    if (d->markerEdgeColor.value == pcEXPLICIT)
        return own(d->markerEdgeColor.color);
    if (d->markerEdgeColor.value == pcAUTO && edge == pcEXPLICIT)
        return own(d->edgeColor.color);
    return nullptr;
}

bool patchMarkerVertexColor(GObject* o, const GOTransformResult* result, int k, bool* indexed, double* index,
                            double rgb[3])
{
    const PatchClassData* d = patchData(o);
    if (!d || !d->faceVertexCData || k < 0)
        return false;
    const size_t rows = nxGetM(d->faceVertexCData);
    if (static_cast<size_t>(k) >= rows)
        return false;
    if (nxGetN(d->faceVertexCData) == 1) {
        if (!result || !result->values)
            return false;
        const double i = std::trunc(static_cast<const double*>(result->values)[k]);
        if (std::isnan(i) || i == kInvalidPixel)
            return false;
        *indexed = true;
        *index = i;
        return true;
    }
    if (nxGetN(d->faceVertexCData) != 3)
        return false;
    const double* c = nxGetPr(d->faceVertexCData);
    for (int t = 0; t < 3; ++t) {
        rgb[t] = c[static_cast<size_t>(k) + static_cast<size_t>(t) * rows];
        if (!(rgb[t] >= 0.0 && rgb[t] <= 1.0))
            return false;
    }
    *indexed = false;
    return true;
}
