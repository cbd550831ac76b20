// curve_Transform (the device points of the line with their source indices,
// the bounds and their margin, the painter's sort items) and
// curve_GetSubobjPoly (the segment or point of one sub-object).
#include <algorithm>
#include <cmath>

#include "axes/axes_pixels.h"
#include "figure/selection_handles.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/text.h"
#include "plot/line.h"
#include "render/painters/painters_item.h"

namespace {

bool isGap(const PixelPoint& p) { return p.x == kInvalidPixel; }

// The number of points a line can be drawn through: XData and YData must
// agree (OkToRender refuses the line otherwise); the shorter is taken here so
// that no list is read past its end.
int pointCount(const CurveClassData* d) { return std::min(d->xData.count, d->yData.count); }

} // namespace

GOTransformResult* curve_Transform(GObject* o, int ownerIndex, void* sortItems)
{
    CurveClassData* d = curveData(o);
    GObject* axes = curveParentAxes(o);
    if (!d || !axes)
        return nullptr;
    const int count = pointCount(d);
    // 1. The clip rectangle.
    Rect clip;
    if (ggo_clipping(o)) {
        clip = get_axis_smallbounds(axes);
    } else {
        GObject* figure = get_parent_figure(o);
        clip = figure ? ggo_bounds(figure) : get_axis_smallbounds(axes);
    }
    // 2. The device points.
    auto* result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
    PixelPoint* points = nullptr;
    int* sources = nullptr;
    double box[4] = {32767.0, 32767.0, -32768.0, -32768.0};
    const double* z = d->zData.count >= count && d->zData.count > 0 ? d->zData.values : nullptr;
    int n = 0;
    try {
        n = gs_line_data_to_pixel(d->xData.values, d->yData.values, z, axes, count, &clip, d->marker == mkNONE,
                                  &points, &sources, box);
    } catch (...) {
        GO_FreeTransformResult(result);
        throw;
    }
    result->points = points;
    result->values = sources;
    // 3. The margin.
    WindowRecord* window = curveWindow(o);
    const double ppp = wm_PixelsPerPoint(window);
    double m = d->marker == mkNONE ? 0.0 : ppp * d->markerSize + 1.0;
    if (SelectionHandles* handles = ggo_selectionhandles(o))
        m = std::max(m, static_cast<double>(handles->halfSize()));
    if (d->lineWidth > 1.0)
        m += ppp * d->lineWidth + 1.0;
    // 4. The bounds.
    RealBounds b{box[0], box[1], box[2], box[3]};
    if (m > 0.0) {
        b.xmin -= m;
        b.ymin -= m;
        b.xmax += m;
        b.ymax += m;
    }
    d->boundsMargin = m < 2147483647.0 ? static_cast<int32_t>(m) : 2147483647;
    b.xmax += 1.0;
    b.ymax += 1.0;
    sgo_bounds(o, RealBounds_to_Rect(b));
    // 5. Sort items: a segment's key is the larger device x of its two ends, so
    // that the sort's early stop (every later item lies farther left) holds.
    if (sortItems) {
        auto* items = static_cast<PaintersItem*>(sortItems);
        for (int i = 0; i < n; ++i) {
            double key = points[i].x;
            if (i + 1 < n && !isGap(points[i]) && !isGap(points[i + 1]))
                key = std::max(key, points[i + 1].x);
            items[i] = PaintersItem{ownerIndex, key, i};
        }
    }
    sgo_subobjcount(o, n);
    return result;
}

SubobjPoly* curve_GetSubobjPoly(GObject* o, int i, GOTransformResult* result)
{
    const CurveClassData* d = curveData(o);
    if (!d || !result || !result->points || i < 0)
        return nullptr;
    const int count = ggo_subobjcount(o);
    if (i >= count)
        return nullptr;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    int n = (i + 1 < count && !isGap(points[i + 1])) ? 2 : 1;
    int start = i;
    if (isGap(points[i])) {
        start = i + 1;
        --n;
    }
    if (n <= 0)
        return nullptr;
    SubobjPoly* poly = newSubobjPoly(n);
    for (int k = 0; k < n; ++k) {
        poly->x[k] = points[start + k].x;
        poly->y[k] = points[start + k].y;
        poly->z[k] = points[start + k].depth;
    }
    return poly;
}
