// The marker colours of a surface, as the Z-buffer's marker drawing resolves
// them: MarkerFaceColor and MarkerEdgeColor to one colour, to the colour of
// each vertex, or to no colour.
#include "axes/axes_accessors.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/wm/color.h"
#include "plot/surface_internal.h"

namespace {

ColorPtr own(ColorPtr c) { return c ? retain_ColorPtr(c) : nullptr; }

} // namespace

ColorPtr surface_GetMarkerFaceColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    const SurfaceClassData* d = surfaceData(o);
    if (!d)
        return nullptr;
    switch (d->markerFaceColor.value) {
    case sfEXPLICIT:
        return own(d->markerFaceColor.color);
    case sfFLAT:
        if (perVertex)
            *perVertex = 1;
        return nullptr;
    case sfAUTO: {
        // The axes' colour when the axes shows one, else the figure's background.
        GObject* axes = goParentObject(o);
        if (axes && goIsA(axes, AXES_object) && ggo_visible(axes))
            if (ColorPtr c = get_axis_color(axes))
                return own(c);
        GObject* figure = surfaceFigure(o);
        return figure ? gf_BackgroundColorPtr(figure) : nullptr;
    }
    default:
        return nullptr;
    }
}

ColorPtr surface_GetMarkerEdgeColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    const SurfaceClassData* d = surfaceData(o);
    if (!d)
        return nullptr;
    int kind = d->markerEdgeColor.value;
    ColorPtr color = d->markerEdgeColor.color;
    if (kind == sfAUTO) {
        // Follows EdgeColor: its colour, or each vertex's for "flat" and "interp".
        kind = d->edgeColor.value == sfINTERP ? sfFLAT : d->edgeColor.value;
        color = d->edgeColor.color;
    }
    switch (kind) {
    case sfEXPLICIT:
        return own(color);
    case sfFLAT:
        if (perVertex)
            *perVertex = 1;
        return nullptr;
    default:
        return nullptr;
    }
}
