// rectangle_Transform (the two device corners, the bounds, the painter's sort
// item and the corner size), rectangle_OkToRender (a plain 2-D view only),
// rectangle_ObjectInRect (a click on the edge, or anywhere on a filled one)
// and rectangle_GetSubobjPoly (the four corners in outline order).
#include <algorithm>
#include <cmath>

#include "axes/axes_accessors.h"
#include "axes/axes_pixels.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "plot/hit_search_box.h"
#include "plot/rectangle.h"
#include "render/painters/painters_item.h"

namespace {

// Depth is not tested here, so a corner can count as valid whatever its depth is.
bool validCorner(const PixelPoint& p) { return p.x != kInvalidPixel && std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

// Besides the returned corners this writes to the object itself: the bounds that
// rectangle_ObjectInRect reads back, and the corner size that rectangle_ZbufferRender halves into
// arc radii. A result also comes back when a corner is invalid, so callers test the corners
// themselves. The caller frees it with GO_FreeTransformResult.
GOTransformResult* rectangle_Transform(GObject* o, int ownerIndex, void* sortItems)
{
    RectangleClassData* d = rectangleData(o);
    GObject* axes = rectangleParentAxes(o);
    if (!d || !axes)
        return nullptr;
    // 1. The two device corners.
    const RealRect& p = d->position;
    // Corner 0 is the position's origin and corner 1 the opposite one. On screen corner 0 may lie
    // on any side of corner 1, which is why the bounds below take the minimum and maximum.
    const double x[2] = {p.x, p.x + p.width};
    const double y[2] = {p.y, p.y + p.height};
    auto* result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
    auto* corners = static_cast<PixelPoint*>(nxCalloc(2, sizeof(PixelPoint)));
    // The corners are attached before the conversion, which may throw, so that the catch block has
    // one result to hand back.
    result->points = corners;
    try {
        gs_data_to_pixel(x, y, nullptr, axes, corners, 2);
    } catch (...) {
        GO_FreeTransformResult(result);
        throw;
    }
    const bool valid = validCorner(corners[0]) && validCorner(corners[1]);
    // 2. The bounds.
    double m = (ggo_selected(o) && ggo_SelectionHighlight(o)) ? 6.0 : 0.0;
    // Half the line width lies outside the outline. A 4 point line at 1 pixel per point on a
    // highlighted selected rectangle gives m = 2 + 1 + 6 = 9, while a line of 1 point or less adds
    // nothing.
    if (d->lineWidth > 1.0)
        m = wm_PixelsPerPoint(rectangleWindow(o)) * d->lineWidth * 0.5 + 1.0 + m;
    RealBounds b{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                 std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    // The far sides get one pixel more than the near ones. Corners at x 10 and 20 give 1 to 30
    // with m = 9, and 10 to 21 with m = 0, so even a rectangle of zero width has bounds one pixel
    // wide.
    if (m > 0.0) {
        b.xmin -= m;
        b.ymin -= m;
        b.xmax += m + 1.0;
        b.ymax += m + 1.0;
    } else {
        b.xmax += 1.0;
        b.ymax += 1.0;
    }
    sgo_bounds(o, RealBounds_to_Rect(b));
    // 3. One sort item.
    if (sortItems)
        *static_cast<PaintersItem*>(sortItems) = PaintersItem{ownerIndex, std::max(corners[0].x, corners[1].x), 0};
    // 4. The corner ellipse of a rounded rectangle.
    if (!d->square && !d->ellipse && valid && d->curvature) {
        const double w = std::trunc(std::fabs(corners[1].x - corners[0].x));
        const double h = std::fabs(corners[1].y - corners[0].y);
        const RectangleCornerSize size = rectangleCornerSize(w, h, d->curvature->values, d->curvature->count);
        d->cornerWidth = size.width;
        d->cornerHeight = size.height;
    }
    return result;
}

bool rectangle_OkToRender(GObject* o, int)
{
    GObject* axes = rectangleParentAxes(o);
    if (!rectangleData(o) || !axes || !ggo_visible(o))
        return false;
    const View v = get_axis_view(axes);
    // The comparison is exact: an elevation of 89.9 already stops the drawing.
    return v.azimuth == 0.0 && v.elevation == 90.0;
}

bool rectangle_ObjectInRect(GObject* o, const Rect* pixels)
{
    const RectangleClassData* d = rectangleData(o);
    GObject* axes = rectangleParentAxes(o);
    if (!d || !pixels || !axes)
        return false;
    // The object is transformed for its bounds and the hit depth.
    GOTransformResult* result = rectangle_Transform(o, 0, nullptr);
    if (!result)
        return false;
    // Corner 0 is copied because the result is freed before the hit depth is stored.
    const PixelPoint corner0 = static_cast<const PixelPoint*>(result->points)[0];
    const bool valid = validCorner(corner0) && validCorner(static_cast<const PixelPoint*>(result->points)[1]);
    GO_FreeTransformResult(result);
    if (!valid)
        return false;
    const Rect bounds = ggo_bounds(o);
    const Rect search = hitSearchBox(o, axes);
    const Rect& q = *pixels;
    if (!goRectsMeet(q, search))
        return false;
    // An unfilled rectangle is missed when the pick box lies wholly in its hollow middle. With a 1
    // point line at 1 pixel per point s is 8, so bounds 100 to 200 leave 108 to 192 open: a pick
    // at 150 misses, one at 105 hits.
    if (!d->faceColor) {
        const int s = utDbl2Int(std::trunc(wm_PixelsPerPoint(rectangleWindow(o)) * d->lineWidth + 7.0));
        const long long left = static_cast<long long>(bounds.left) + s, right = static_cast<long long>(bounds.right) - s;
        const long long top = static_cast<long long>(bounds.top) + s, bottom = static_cast<long long>(bounds.bottom) - s;
        // The tests are strict, so in bounds narrower than 2s no point is inside and a click
        // anywhere on them counts as the edge.
        auto inside = [&](long long px, long long py) { return px > left && px < right && py > top && py < bottom; };
        if (inside(q.left, q.top) && inside(q.right, q.bottom))
            return false;
    }
    sgo_hitdepth(o, corner0.depth);
    return true;
}

SubobjPoly* rectangle_GetSubobjPoly(GObject* o, int subobject, GOTransformResult* result)
{
    if (!rectangleData(o) || !result || !result->points || subobject != 0)
        return nullptr;
    const auto* c = static_cast<const PixelPoint*>(result->points);
    SubobjPoly* poly = newSubobjPoly(4);
    // Corners (10, 50) and (30, 20) give (10, 50), (10, 20), (30, 20), (30, 50). Swapping two
    // neighbours would make the outline cross itself.
    const double xs[4] = {c[0].x, c[0].x, c[1].x, c[1].x};
    const double ys[4] = {c[0].y, c[1].y, c[1].y, c[0].y};
    for (int k = 0; k < 4; ++k) {
        poly->x[k] = xs[k];
        poly->y[k] = ys[k];
        poly->z[k] = 0.0;
    }
    return poly;
}
