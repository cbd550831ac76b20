// The markers of a device polygon: at each visible vertex its fill and frame
// colours, the clip of the object (its bounds while dirty, else the figure's
// update region) in place of the window's for the one marker, and the
// plot-box test when asked.
#include <cmath>
#include <cstdint>

#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "objects/objservices.h"
#include "platform/wm/drawing.h"
#include "platform/wm/marker_point.h"
#include "platform/wm/markers.h"
#include "platform/ws.h"
#include "render/painters/devpoly_private.h"

namespace {

constexpr double kNoColor = -32768.0;

// Index colours: the truncated index, or none for the no-colour marker.
int truncatedIndex(double v)
{
    const double t = std::trunc(v);
    if (!(t > -2147483648.0))
        return INT32_MIN;
    if (t > 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(t);
}

void setColor(WindowRecord* w, const DevicePolyColorSet& set, int i, bool fill)
{
    auto direct = [&](ColorPtr c) {
        if (fill)
            wm_SetLineMarkerFillColor(w, c);
        else
            wm_SetLineMarkerFrameColor(w, c);
    };
    if (set.color)
        direct(set.color);
    else if (set.colors)
        direct(set.colors[i]);
    else if (set.indices && set.indices[i] != kNoColor && !std::isnan(set.indices[i])) {
        if (fill)
            wm_SetLineMarkerFillColorIndex(w, truncatedIndex(set.indices[i]));
        else
            wm_SetLineMarkerFrameColorIndex(w, truncatedIndex(set.indices[i]));
    } else
        direct(nullptr);
}

} // namespace

void devPolyDrawMarkers(WindowRecord* w, const DevicePoly* poly, GObject* object)
{
    const DevicePolyMarkers* m = poly->markers;
    wm_SetLineJoin(w, 0);
    wm_SetLineMarker(w, m->marker);
    wm_SetMarkerSize(w, m->size);
    wm_SetLineWidth(w, m->lineWidth);
    wm_SetFGColorPtr(w, nullptr);
    wm_SetLineMarkerFillColor(w, nullptr);
    wm_SetLineMarkerFrameColor(w, nullptr);
    Rect box{0, 0, -1, -1};
    if (m->clipToPlotBox) {
        GObject* axes = get_parent_axes(object);
        if (axes)
            box = get_axis_smallbounds(axes);
    }
    GObject* figure = get_parent_figure(object);
    for (int i = 0; i < poly->count; ++i) {
        if (poly->visibility && !poly->visibility[i])
            continue;
        setColor(w, m->face, i, true);
        setColor(w, m->edge, i, false);
        // Keep a copy of the window's clip (none stays none).
        const wsRegion* current = wm_GetClipRegion(w);
        wsRegion* kept = nullptr;
        if (current) {
            kept = ws_CreateClipRegion();
            ws_UnionRegions(kept, current);
        }
        if (ggo_dirty(object)) {
            wsRegion* bounds = ws_CreateClipRegion();
            ws_UnionRectWithRegion(bounds, ggo_bounds(object));
            wm_SetClipRegion(w, bounds);
            ws_DestroyRegion(bounds);
        } else {
            wm_SetClipRegion(w, figure ? gf_UpdateRegion(figure) : nullptr);
        }
        const wmPoint& p = poly->points[i];
        // The plot box admits its right and bottom neighbours.
        if (!m->clipToPlotBox ||
            (p.x >= box.left && p.x <= box.right + 1 && p.y >= box.top && p.y <= box.bottom + 1))
            wm_DrawMarker(w, p.x, p.y);
        wm_SetClipRegion(w, kept);
        ws_DestroyRegion(kept);
    }
}
