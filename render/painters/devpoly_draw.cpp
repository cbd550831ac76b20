// Drawing a device polygon: its face, its edges, then its markers
// (render/painters/devpoly_markers.cpp), into the window of the object's figure.
#include <algorithm>
#include <vector>

#include "figure/displaymgr.h"
#include "objects/objservices.h"
#include "platform/wm/drawing.h"
#include "platform/wm/drawing_interp.h"
#include "render/painters/devpoly.h"
#include "render/painters/devpoly_private.h"

namespace {

// The caller has checked that face is set. An unknown kind draws nothing.
void drawFace(WindowRecord* w, const DevicePoly* poly)
{
    const DevicePolyFace* face = poly->face;
    switch (face->kind) {
    case devFACE_FLAT:
        wm_SetFGColorPtr(w, face->color);
        wm_PaintPoly(w, poly->points, poly->count);
        break;
    case devFACE_INTERP:
        wm_FillInterpPoly(w, poly->points, poly->count, face->values, face->valueTable);
        break;
    // The warp call takes a triangle, which is why a face cut to more corners arrives here as a
    // fan.
    case devFACE_TEXTURE:
        wm_WarpTriangle(w, poly->points, poly->count, face->indexData, face->rows, face->columns, face->uv,
                        face->textureTable);
        break;
    default:
        break;
    }
}

// A missing array means that all edges are visible.
bool edgeVisible(const DevicePolyEdges* edges, int i) { return !edges->visibility || edges->visibility[i]; }

void drawEdges(WindowRecord* w, const DevicePoly* poly)
{
    const DevicePolyEdges* edges = poly->edges;
    const int n = poly->count;
    // An open polyline has no closing edge.
    const int last = poly->closed ? n : n - 1;
    // Width and line type hold for all kinds, while the colour is set per kind below.
    wm_SetLineWidth(w, edges->width);
    wm_SetLineType(w, edges->lineType);
    switch (edges->kind) {
    case devEDGES_FLAT:
        wm_SetFGColorPtr(w, edges->color);
        // With nothing hidden, the outline goes out as one polyline. It needs n + 1 points,
        // because the first is repeated to close it.
        if (!edges->visibility && poly->closed) {
            // Faces are small: their closed outline lives on the stack.
            wmPoint small[16];
            std::vector<wmPoint> large;
            wmPoint* outline = small;
            // Up to 15 vertices fit on the stack with the repeated point; from 16 on the vector is
            // used.
            if (n + 1 > 16) {
                large.resize(static_cast<size_t>(n) + 1);
                outline = large.data();
            }
            std::copy(poly->points, poly->points + n, outline);
            outline[n] = poly->points[0];
            wm_PolyLine(w, outline, n + 1);
            break;
        }
        if (!edges->visibility) {
            wm_PolyLine(w, poly->points, n);
            break;
        }
        // Sixteen edges with two ends each just fill the 32 points.
        if (n <= 16) {
            // The visible edges as segments, drawn in one call.
            wmPoint ends[32];
            int segments = 0;
            for (int i = 0; i < last; ++i)
                if (edges->visibility[i]) {
                    ends[2 * segments] = poly->points[i];
                    // The remainder leads the last edge of a closed polygon back to vertex 0. An
                    // open one stops one edge earlier, so it does not wrap.
                    ends[2 * segments + 1] = poly->points[(i + 1) % n];
                    ++segments;
                }
            wm_DrawSegments(w, ends, segments);
            break;
        }
        // Larger polygons draw their visible edges one at a time, which needs no buffer.
        for (int i = 0; i < last; ++i)
            if (edges->visibility[i]) {
                const wmPoint& b = poly->points[(i + 1) % n];
                wm_MoveTo(w, poly->points[i].x, poly->points[i].y);
                wm_LineTo(w, b.x, b.y);
            }
        break;
    case devEDGES_PER_EDGE:
        // An edge with a null colour is skipped, as is the whole set when there is no colour
        // array.
        for (int i = 0; i < last; ++i)
            if (edgeVisible(edges, i) && edges->colors && edges->colors[i]) {
                const wmPoint& b = poly->points[(i + 1) % n];
                wm_SetFGColorPtr(w, edges->colors[i]);
                wm_MoveTo(w, poly->points[i].x, poly->points[i].y);
                wm_LineTo(w, b.x, b.y);
            }
        break;
    case devEDGES_INTERP:
        for (int i = 0; i < last; ++i)
            if (edgeVisible(edges, i) && edges->values) {
                // Edge i blends from the value at its own vertex to the value at the next, so each
                // segment is passed with its two end values.
                const int j = (i + 1) % n;
                const wmPoint segment[2] = {poly->points[i], poly->points[j]};
                const double values[2] = {edges->values[i], edges->values[j]};
                wm_DrawInterpPoly(w, segment, 2, values, edges->table);
            }
        break;
    default:
        break;
    }
}

} // namespace

void devPolyDraw(DevicePoly* poly, GObject* object)
{
    if (!poly || poly->count <= 0 || !poly->points || !object)
        return;
    // The window is looked up through the object's figure; without a figure a null window is
    // handed on.
    GObject* figure = get_parent_figure(object);
    devPolyDrawInWindow(poly, object, figure ? gf_window(figure) : nullptr);
}

void devPolyDrawInWindow(DevicePoly* poly, GObject* object, WindowRecord* w)
{
    if (!poly || poly->count <= 0 || !poly->points || !object)
        return;
    // The order is the paint order: edges cover the rim of the face, and markers cover both.
    if (poly->face)
        drawFace(w, poly);
    if (poly->edges)
        drawEdges(w, poly);
    if (poly->markers)
        devPolyDrawMarkers(w, poly, object);
}
