// The text's class operations beside drawing: Transform (the one sub-object,
// its sort item, bounds and selection handles), OkToRender, ObjectInRect and
// GetSubobjPoly.
#include <cmath>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/selection_handles.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "plot/text.h"
#include "render/painters/painters_item.h"

namespace {

// Whether the query meets the rectangle, whose right and bottom edges are
// exclusive (so a zero-size rectangle is never met).
bool queryMeets(const Rect& query, const Rect& r)
{
    // The query's own edges count as inside, so a single point works as a query: 10..10 meets a
    // rectangle spanning 10..20 but not one spanning 0..10.
    return query.left < r.right && r.left <= query.right && query.top < r.bottom && r.top <= query.bottom;
}

} // namespace

GOTransformResult* text_Transform(GObject* o, int ownerIndex, void* sortItems)
{
    TextClassData* d = textData(o);
    if (!d)
        return nullptr;
    WindowRecord* w = textWindowOf(o);
    // The colour is allocated in the window's colour table only if it has not been obtained yet;
    // text_Destroy gives it back.
    if (w && wm_GetColortable(w) && d->color && !get_ColorPtr_gotten(d->color))
        wm_AllocateFixedColors(w, &d->color, 1);
    // Must come before the extent is measured, since the font's size can depend on the axes' pixel
    // height.
    text_RefreshHeightReference(o);
    sgo_subobjcount(o, 1);
    auto* result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
    try {
        auto* point = static_cast<PixelPoint*>(nxCalloc(1, sizeof(PixelPoint)));
        result->points = point;
        double p[3];
        text_to_pixel(o, p);
        *point = PixelPoint{p[0], p[1], p[2]};
        if (sortItems)
            *static_cast<PaintersItem*>(sortItems) = PaintersItem{ownerIndex, p[0], 0};
        Rect extent{0, 0, 0, 0};
        text_ComputePixelExtent(o, &extent);
        // The Rect order is top, left, bottom, right, and only the sides are widened: an extent of
        // {10, 20, 30, 60} gives bounds of {10, 18, 30, 62}.
        sgo_bounds(o, Rect{extent.top, extent.left - 2, extent.bottom, extent.right + 2});
        // Drops the handles of an earlier transform first, so a text that is no longer selected
        // ends up with none.
        sgo_selectionhandles(o, nullptr);
        if (ggo_selected(o) && ggo_SelectionHighlight(o)) {
            SelectionHandles* set = createSelectionHandles(o);
            try {
                set->reserve(8);
                set->addRectPoints(extent, shCORNERS | shMIDPOINTS);
            } catch (...) {
                // Until the set is handed to the object, nothing else refers to it, so it is freed
                // here on failure.
                freeSelectionHandles(set);
                throw;
            }
            sgo_selectionhandles(o, set);
            // The handles' bounds replace the ones set above, and the bare extent is kept
            // separately as the plain bounds.
            sgo_bounds(o, set->bounds());
            sgo_plainbounds(o, extent);
        }
    } catch (...) {
        GO_FreeTransformResult(result);
        throw;
    }
    return result;
}

bool text_OkToRender(GObject* o, int)
{
    TextClassData* d = textData(o);
    if (!d)
        return false;
    GObject* axes = textAxes(o);
    Rect reference{0, 0, 0, 0};
    if (axes)
        reference = get_axis_PixelPosition(axes);
    // Resolving works on a copy, so the question of whether to draw cannot alter the stored
    // position.
    UnitsRect copy = d->position;
    const RealRect r = resolved_UnitsRect(&copy, axes ? &reference : nullptr);
    // The width is the z coordinate, so an infinite or NaN value in x, y or z keeps the text from
    // being drawn.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width))
        return false;
    if (textStringIsEmpty(o))
        return false;
    return ggo_visible(o);
}

bool text_ObjectInRect(GObject* o, const Rect* query)
{
    if (!textData(o) || !query)
        return false;
    GObject* axes = textAxes(o);
    // A clipped text can be hit only if the query meets the axes' rectangle as well; without
    // clipping its extent alone decides.
    if (ggo_clipping(o) && axes && !queryMeets(*query, get_axis_PixelPosition(axes)))
        return false;
    Rect extent{0, 0, 0, 0};
    text_ComputePixelExtent(o, &extent);
    if (!queryMeets(*query, extent))
        return false;
    double p[3];
    text_to_pixel(o, p);
    // The depth is recorded only on a hit, so a miss leaves the previous value in place.
    sgo_hitdepth(o, p[2]);
    return true;
}

// Returns a polygon of one point, copied from the pixel point that text_Transform stored in the
// result.
SubobjPoly* text_GetSubobjPoly(GObject* o, int, GOTransformResult* result)
{
    if (!textData(o) || !result || !result->points)
        return nullptr;
    const auto* p = static_cast<const PixelPoint*>(result->points);
    SubobjPoly* poly = newSubobjPoly(1);
    poly->x[0] = p->x;
    poly->y[0] = p->y;
    poly->z[0] = p->depth;
    return poly;
}
