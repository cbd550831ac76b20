// Painters drawing of a line: curve_Render (the window state, the whole line
// in runs of valid points or one sub-object, the marker state reset) and
// curve_DrawMarkersClipped (the markers of a run inside the object's bounds or
// the figure's update region, stopping at points outside the plot box).
#include <cmath>

#include "axes/axes_accessors.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/drawing.h"
#include "platform/wm/markers.h"
#include "platform/wm/real_lines.h"
#include "platform/ws.h"
#include "plot/line.h"

namespace {

// Only x carries the gap mark; y and depth of such a point are not to be used.
bool isGap(const PixelPoint& p) { return p.x == kInvalidPixel; }

// Held within 1048576 either way before the cast, since converting a double outside int's range is
// undefined. It truncates toward zero, so -3.7 gives -3; a NaN comes out as 1048576, because fmin
// and fmax return their other operand.
int pixelOf(double v) { return static_cast<int>(std::trunc(std::fmax(-1048576.0, std::fmin(1048576.0, v)))); }

// Requires PixelPoint to be exactly three doubles in a row; another field would shift every point
// after the first.
const double (*raw(const PixelPoint* p))[3] { return reinterpret_cast<const double(*)[3]>(p); }

// The marker fill colour: explicit, or for "auto" the axes' Color (the
// figure's background when that is "none"); *owned receives a colour the
// caller destroys.
ColorPtr fillColor(GObject* o, const CurveClassData* d, ColorPtr* owned)
{
    *owned = nullptr;
    switch (d->markerFaceColor.value) {
    case lcEXPLICIT: return d->markerFaceColor.color;
    case lcAUTO: {
        GObject* axes = curveParentAxes(o);
        // The axes' colour is returned without being put in *owned, so the caller must not destroy
        // it; only the figure's background colour below is handed over.
        if (ColorPtr c = axes ? get_axis_color(axes) : nullptr)
            return c;
        GObject* figure = get_parent_figure(o);
        *owned = figure ? gf_BackgroundColorPtr(figure) : nullptr;
        return *owned;
    }
    default: return nullptr;
    }
}

ColorPtr frameColor(const CurveClassData* d)
{
    switch (d->markerEdgeColor.value) {
    case lcEXPLICIT: return d->markerEdgeColor.color;
    // An automatic edge follows the line's own Color; "none" falls to the default and gives null.
    case lcAUTO: return d->color;
    default: return nullptr;
    }
}

void drawPolyline(GObject* o, const CurveClassData* d, WindowRecord* w, const PixelPoint* points,
                  const int* sources, int n)
{
    // A selected line with its highlight on passes through the marker routine even when its marker
    // is none.
    const bool markers = d->marker != mkNONE || (ggo_selected(o) && ggo_SelectionHighlight(o));
    int start = 0;
    while (start < n) {
        if (isGap(points[start])) {
            ++start;
            continue;
        }
        // Finds one past the run's last valid point. With points p p gap p, the first run is 0 to
        // 2 and drawn as a polyline, the gap is skipped, and the last run holds one point and
        // becomes wm_Point.
        int end = start;
        while (end < n && !isGap(points[end]))
            ++end;
        const int run = end - start;
        // With no line style nothing is stroked; only the window's current position moves to the
        // end of the run.
        if (d->lineStyle == lsNONE)
            wm_MoveTo(w, pixelOf(points[end - 1].x), pixelOf(points[end - 1].y));
        else if (run == 1)
            wm_Point(w, pixelOf(points[start].x), pixelOf(points[start].y));
        else
            wm_PolyLineRP3(w, raw(points + start), run);
        // Points and sources are advanced together, so that index k means the same point in both.
        if (markers)
            curve_DrawMarkersClipped(points + start, sources ? sources + start : nullptr, run, o);
        start = end;
    }
}

// Sub-object i is the segment from point i to point i + 1 plus the marker at i. The far end's
// marker belongs to the next sub-object, and the last point has no segment.
void drawSubobject(GObject* o, const CurveClassData* d, WindowRecord* w, const PixelPoint* points,
                   const int* sources, int n, int i)
{
    if (i < 0 || i >= n || isGap(points[i]))
        return;
    if (i + 1 < n && !isGap(points[i + 1])) {
        if (d->lineStyle == lsNONE) {
            wm_MoveTo(w, pixelOf(points[i + 1].x), pixelOf(points[i + 1].y));
        } else {
            wm_MoveTo(w, pixelOf(points[i].x), pixelOf(points[i].y));
            wm_LineTo(w, pixelOf(points[i + 1].x), pixelOf(points[i + 1].y));
        }
    }
    if (d->marker != mkNONE)
        curve_DrawMarkersClipped(points + i, sources ? sources + i : nullptr, 1, o);
}

} // namespace

void curve_DrawMarkersClipped(const PixelPoint* points, const int* sources, int n, GObject* o)
{
    WindowRecord* w = curveWindow(o);
    if (!w || !points || n <= 0)
        return;
    // Keep a copy of the clip; clip to the bounds when dirty, else to the update region.
    wsRegion* saved = nullptr;
    // If the window has no clip region, saved stays null and that null is what gets put back at
    // the end.
    if (const wsRegion* clip = wm_GetClipRegion(w)) {
        saved = ws_CreateClipRegion();
        ws_UnionRegions(saved, clip);
    }
    wsRegion* region = ws_CreateClipRegion();
    GObject* figure = get_parent_figure(o);
    if (ggo_dirty(o)) {
        ws_UnionRectWithRegion(region, ggo_bounds(o));
    } else if (const wsRegion* update = figure ? gf_UpdateRegion(figure) : nullptr) {
        ws_UnionRegions(region, update);
    }
    wm_SetClipRegion(w, region);
    ws_DestroyRegion(region);
    GObject* axes = curveParentAxes(o);
    const bool clipping = ggo_clipping(o) && axes;
    const Rect box = clipping ? get_axis_smallbounds(axes) : Rect{0, 0, 0, 0};
    // Tells whether point k breaks a run of markers. A point whose source is -1 gets no marker,
    // though drawPolyline still takes the line through it. The box reaches one pixel further right
    // and down: with box.right 100, x = 101 is kept and 101.5 is not.
    auto ends = [&](int k) {
        if (sources && sources[k] == -1)
            return true;
        if (isGap(points[k]))
            return true;
        if (!clipping)
            return false;
        const double x = points[k].x, y = points[k].y;
        return x < box.left || x > box.right + 1 || y < box.top || y > box.bottom + 1;
    };
    int start = 0;
    // Runs one step past the last point to flush the final run; k == n is tested first, so ends
    // never reads beyond the arrays. With n = 4 and a break at 2, points 0 and 1 are drawn at k =
    // 2 and point 3 at k = 4.
    for (int k = 0; k <= n; ++k) {
        if (k == n || ends(k)) {
            if (k > start)
                wm_DrawMarkers(w, raw(points + start), k - start);
            start = k + 1;
        }
    }
    wm_SetClipRegion(w, saved);
    ws_DestroyRegion(saved);
}

void curve_Render(GObject* o, int subobject, GOTransformResult* result, int)
{
    CurveClassData* d = curveData(o);
    WindowRecord* w = curveWindow(o);
    if (!d || !w)
        return;
    // Called without a Transform result (the whole line): make one.
    GOTransformResult* own = nullptr;
    // A result passed in stays the caller's; own is set only for one made here, so the frees below
    // never touch the caller's.
    if (!result) {
        if (!curve_OkToRender(o, 1))
            return;
        own = curve_Transform(o, -1, nullptr);
        result = own;
        subobject = -1;
    }
    // Read after the Transform above, which stores the number of device points here; that number
    // may differ from the length of XData.
    const int n = ggo_subobjcount(o);
    if (!result || !result->points || n <= 0) {
        GO_FreeTransformResult(own);
        return;
    }
    ColorPtr owned = nullptr;
    try {
        // 1.
        wm_SetFGColorPtr(w, d->color);
        wm_SetLineType(w, d->lineStyle);
        wm_SetLineWidth(w, d->lineWidth);
        wm_SetLineMarker(w, d->marker);
        wm_SetMarkerSize(w, d->markerSize);
        wm_SetLineMarkerFillColor(w, fillColor(o, d, &owned));
        wm_SetLineMarkerFrameColor(w, frameColor(d));
        const auto* points = static_cast<const PixelPoint*>(result->points);
        const auto* sources = static_cast<const int*>(result->values);
        // 2, 3.
        if (subobject < 0)
            drawPolyline(o, d, w, points, sources, n);
        else
            drawSubobject(o, d, w, points, sources, n, subobject);
    } catch (...) {
        destroy_ColorPtr(owned);
        GO_FreeTransformResult(own);
        throw;
    }
    // 4.
    wm_SetLineMarker(w, mkNONE);
    // Both marker colours are taken off the window before owned is destroyed, so that it is not
    // left set to a colour that is gone.
    wm_SetLineMarkerFillColor(w, nullptr);
    wm_SetLineMarkerFrameColor(w, nullptr);
    destroy_ColorPtr(owned);
    GO_FreeTransformResult(own);
}
