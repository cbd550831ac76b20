// The marker colours by class (goGetMarkerFaceColor, goGetMarkerEdgeColor)
// and the line's rows of them. The surface's rows are in
// surface_zbuffer_markers.cpp, a patch's in patch_markers.cpp.
#include "axes/axes_accessors.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "plot/line.h"
#include "plot/markers_zbuffer.h"
#include "plot/patch.h"
#include "plot/surface.h"

namespace {

// Adds a reference to a colour the object goes on holding, so the caller's later destroy_ColorPtr
// gives back only that reference; null stays null.
ColorPtr own(ColorPtr c) { return c ? retain_ColorPtr(c) : nullptr; }

} // namespace

ColorPtr curve_GetMarkerFaceColor(GObject* o, int* perVertex)
{
    // Cleared before the class data is looked up, so the early return for an object without line
    // data also leaves a defined 0.
    if (perVertex)
        *perVertex = 0;
    const CurveClassData* d = curveData(o);
    if (!d)
        return nullptr;
    switch (d->markerFaceColor.value) {
    case lcEXPLICIT:
        return own(d->markerFaceColor.color);
    case lcAUTO: {
        GObject* axes = curveParentAxes(o);
        // A hidden axes, or a visible one whose colour is null, falls through to the figure's
        // background; without a figure the face has no colour.
        if (axes && ggo_visible(axes))
            if (ColorPtr c = get_axis_color(axes))
                return own(c);
        GObject* figure = get_parent_figure(o);
        return figure ? gf_BackgroundColorPtr(figure) : nullptr;
    }
    default:
        return nullptr;
    }
}

ColorPtr curve_GetMarkerEdgeColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    const CurveClassData* d = curveData(o);
    if (!d)
        return nullptr;
    switch (d->markerEdgeColor.value) {
    case lcEXPLICIT:
        return own(d->markerEdgeColor.color);
    case lcAUTO:
        // The line keeps its own reference to this colour, so the extra one taken here is what the
        // caller releases.
        return own(d->color);
    default:
        return nullptr;
    }
}

ColorPtr goGetMarkerFaceColor(GObject* o, int* perVertex)
{
    // Written before the null test, so a null object or another class answers null with 0 rather
    // than the caller's old flag.
    if (perVertex)
        *perVertex = 0;
    if (!o)
        return nullptr;
    // The class resolver gets the same pointer and may raise the flag to 1 again.
    if (goIsA(o, SURFACE_object))
        return surface_GetMarkerFaceColor(o, perVertex);
    if (goIsA(o, PATCH_object))
        return patch_GetMarkerFaceColor(o, perVertex);
    if (goIsA(o, LINE_object))
        return curve_GetMarkerFaceColor(o, perVertex);
    return nullptr;
}

ColorPtr goGetMarkerEdgeColor(GObject* o, int* perVertex)
{
    if (perVertex)
        *perVertex = 0;
    if (!o)
        return nullptr;
    if (goIsA(o, SURFACE_object))
        return surface_GetMarkerEdgeColor(o, perVertex);
    if (goIsA(o, PATCH_object))
        return patch_GetMarkerEdgeColor(o, perVertex);
    if (goIsA(o, LINE_object))
        return curve_GetMarkerEdgeColor(o, perVertex);
    return nullptr;
}
