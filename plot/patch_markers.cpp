// The marker colours of a patch, as the Z-buffer's marker drawing resolves
// them: MarkerFaceColor and MarkerEdgeColor to one colour or to no colour.
// Colours taken from each vertex ("flat", or "auto" edges following a "flat"
// or "interp" EdgeColor) draw nothing yet.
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
    if (d->markerEdgeColor.value == pcEXPLICIT)
        return own(d->markerEdgeColor.color);
    if (d->markerEdgeColor.value == pcAUTO && d->edgeColor.value == pcEXPLICIT)
        return own(d->edgeColor.color);
    return nullptr;
}
