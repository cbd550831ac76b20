// curve_ObjectInRect: whether a query rectangle of window pixels (one pixel
// for a click) meets the line: its vertices first, then its segments and its
// markers. A click is grown to a tolerance of at least 3 pixels. The hit's
// depth is stored as the object's hit depth.
#include <algorithm>
#include <cmath>

#include "axes/axes_pixels.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/markers.h"
#include "platform/wm/text.h"
#include "plot/hit_search_box.h"
#include "plot/line.h"

namespace {

// Both ends beyond the same side of the query.
bool beyondOneSide(int x0, int y0, int x1, int y1, const Rect& q)
{
    return (x0 < q.left && x1 < q.left) || (x0 > q.right && x1 > q.right) || (y0 < q.top && y1 < q.top) ||
           (y0 > q.bottom && y1 > q.bottom);
}

bool segmentHits(int x0, int y0, int x1, int y1, const Rect& q)
{
    if (beyondOneSide(x0, y0, x1, y1, q))
        return false;
    if (x0 == x1 || y0 == y1)
        return true;
    const double slope = static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
    const double atLeft = y0 + slope * (q.left - x0);
    const double atRight = y0 + slope * (q.right - x0);
    return std::max(atLeft, atRight) >= q.top && std::min(atLeft, atRight) <= q.bottom;
}

} // namespace

bool curve_ObjectInRect(GObject* o, const Rect* pixels)
{
    const CurveClassData* d = curveData(o);
    GObject* axes = curveParentAxes(o);
    if (!d || !pixels || !axes)
        return false;
    // 1. The search box.
    const Rect bounds = ggo_bounds(o);
    const Rect search = hitSearchBox(o, axes);
    if (d->xData.count == 0 || d->yData.count == 0 || !goRectsMeet(*pixels, search))
        return false;
    // 2. The query and its centre.
    WindowRecord* window = curveWindow(o);
    Rect q = *pixels;
    int cx = 0, cy = 0;
    if (q.left == q.right && q.top == q.bottom) {
        cx = q.left;
        cy = q.top;
        const int t = std::max(3, utDbl2Int(std::trunc(wm_PixelsPerPoint(window) * d->lineWidth * 0.5 + 1.0)));
        q = Rect{q.top - t, q.left - t, q.bottom + t, q.right + t};
    } else {
        cx = static_cast<int>((static_cast<long long>(q.left) + q.right) / 2);
        cy = static_cast<int>((static_cast<long long>(q.top) + q.bottom) / 2);
    }
    if (!goRectsMeet(q, bounds))
        return false;
    // 3. Every data point in device coordinates (plain allocator: none, no hit).
    const int n = std::min(d->xData.count, d->yData.count);
    auto* points = static_cast<PixelPoint*>(utMalloc(static_cast<size_t>(n) * sizeof(PixelPoint)));
    if (!points)
        return false;
    const double* z = d->zData.count >= n ? d->zData.values : nullptr;
    try {
        gs_data_to_pixel(d->xData.values, d->yData.values, z, axes, points, n);
    } catch (...) {
        utFree(points);
        throw;
    }
    bool hit = false;
    // 4. Vertices.
    for (int i = 0; i < n && !hit; ++i) {
        const PixelPoint& p = points[i];
        if (p.x == kInvalidPixel)
            continue;
        if (q.left <= p.x && p.x <= q.right && q.top <= p.y && p.y <= q.bottom) {
            sgo_hitdepth(o, p.depth);
            hit = true;
        }
    }
    // 5. Segments and markers; a gap is stepped over with the point after it.
    const int markerSize = utDbl2Int(d->markerSize);
    const int lineWidth = utDbl2Int(d->lineWidth);
    for (int i = 0; i < n && !hit; ++i) {
        if (points[i].x == kInvalidPixel) {
            ++i;
            continue;
        }
        const int x1 = utDbl2Int(points[i].x), y1 = utDbl2Int(points[i].y);
        if (i >= 1 && d->lineStyle != lsNONE) {
            const int x0 = utDbl2Int(points[i - 1].x), y0 = utDbl2Int(points[i - 1].y);
            if (segmentHits(x0, y0, x1, y1, q)) {
                sgo_hitdepth(o, (points[i - 1].depth + points[i].depth) / 2.0);
                hit = true;
            }
        }
        if (!hit && d->marker != mkNONE &&
            geoIsPtInMarkerTerritory(window, cx, cy, d->marker, markerSize, lineWidth, x1, y1)) {
            sgo_hitdepth(o, points[i].depth);
            hit = true;
        }
    }
    // 6.
    utFree(points);
    return hit;
}
