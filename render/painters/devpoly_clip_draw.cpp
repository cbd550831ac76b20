// Clip and draw: the clipper on copies of the record, the drawing (a warped
// face cut to more than three vertices as a fan of triangles), then every
// array the clipper made freed and every pointer and count given back.
#include <cstring>

#include "render/painters/devpoly.h"

namespace {

constexpr int kWorkingPairs = 7;   // a triangle cut by four lines

} // namespace

// Draws corners 0, k - 1 and k as a polygon of its own. For n = 5, k runs from 2 to 4 and gives
// (0,1,2), (0,2,3) and (0,3,4).
void devPolyDrawFanTriangle(DevicePoly* poly, int k, const double* uv, GObject* object)
{
    const int n = poly->count;
    if (k < 2 || k >= n)
        return;
    const int at[3] = {0, k - 1, k};
    // The triangle's arrays are locals that need to last only until the draw call at the end. The
    // source polygon is not changed.
    wmPoint points[3];
    uint8_t visibility[3];
    for (int i = 0; i < 3; ++i) {
        points[i] = poly->points[at[i]];
        visibility[i] = poly->visibility ? poly->visibility[at[i]] : 1;
    }
    DevicePoly triangle{};
    triangle.count = 3;
    triangle.points = points;
    triangle.visibility = visibility;
    triangle.closed = 1;

    DevicePolyFace face{};
    double pairs[6];
    double faceValues[3];
    if (poly->face) {
        // A copy of the record, so that its pointers can be turned to the three picked entries
        // without altering the polygon's.
        face = *poly->face;
        if (face.kind == devFACE_TEXTURE && uv) {
            for (int i = 0; i < 3; ++i) {
                pairs[2 * i] = uv[2 * at[i]];
                pairs[2 * i + 1] = uv[2 * at[i] + 1];
            }
            face.uv = pairs;
        }
        if (face.kind == devFACE_INTERP && face.values) {
            for (int i = 0; i < 3; ++i)
                faceValues[i] = poly->face->values[at[i]];
            face.values = faceValues;
        }
        triangle.face = &face;
    }
    {
        DevicePolyEdges edges{};
        uint8_t edgeVisibility[3];
        ColorPtr edgeColors[3];
        double edgeValues[3];
        // Reads through poly->edges, so it may be called only inside the test below.
        auto visible = [&](int e) { return !poly->edges->visibility || poly->edges->visibility[e]; };
        if (poly->edges) {
            edges = *poly->edges;
            // The fan's inner diagonals are never drawn.
            edgeVisibility[0] = k == 2 && visible(0) ? 1 : 0;
            // Side 1 is the polygon's edge k - 1. Side 0 is a real edge only in the first triangle
            // and side 2 only in the last: for n = 5 the triangles show edges 0 and 1, then 2,
            // then 3 and 4.
            edgeVisibility[1] = visible(k - 1) ? 1 : 0;
            edgeVisibility[2] = k == n - 1 && visible(k) ? 1 : 0;
            edges.visibility = edgeVisibility;
            if (edges.kind == devEDGES_PER_EDGE && edges.colors) {
                // Entry at[i] fits because the sides that can be visible start at the same vertex
                // as the polygon's own edge.
                for (int i = 0; i < 3; ++i)
                    edgeColors[i] = poly->edges->colors[at[i]];
                edges.colors = edgeColors;
            }
            if (edges.kind == devEDGES_INTERP && edges.values) {
                for (int i = 0; i < 3; ++i)
                    edgeValues[i] = poly->edges->values[at[i]];
                edges.values = edgeValues;
            }
            triangle.edges = &edges;
        }
        DevicePolyMarkers markers{};
        ColorPtr faceColors[3], frameColors[3];
        double faceIndices[3], frameIndices[3];
        if (poly->markers) {
            markers = *poly->markers;
            auto pick = [&](DevicePolyColorSet& set, ColorPtr* colors, double* indices) {
                // A single colour serves all three corners unchanged. Otherwise colors is
                // preferred to indices, as in the clipper.
                if (set.color)
                    return;
                if (set.colors) {
                    for (int i = 0; i < 3; ++i)
                        colors[i] = set.colors[at[i]];
                    set.colors = colors;
                } else if (set.indices) {
                    for (int i = 0; i < 3; ++i)
                        indices[i] = set.indices[at[i]];
                    set.indices = indices;
                }
            };
            pick(markers.face, faceColors, faceIndices);
            pick(markers.edge, frameColors, frameIndices);
            triangle.markers = &markers;
        }
        devPolyDraw(&triangle, object);
    }
}

void devPolyClipAndDraw(DevicePoly* poly, Rect rect, GObject* object)
{
    if (!poly || !poly->points || poly->count <= 0)
        return;
    DevicePolyFace face{};
    DevicePolyEdges edges{};
    DevicePolyMarkers markers{};
    // A shallow copy: it shares the arrays with poly. The sub-records get copies of their own
    // below, because the clipper replaces pointers inside them and the original pointers must
    // survive somewhere.
    DevicePoly saved = *poly;
    if (poly->face) {
        face = *poly->face;
        saved.face = &face;
    }
    if (poly->edges) {
        edges = *poly->edges;
        saved.edges = &edges;
    }
    if (poly->markers) {
        markers = *poly->markers;
        saved.markers = &markers;
    }
    const bool warped = poly->face && poly->face->kind == devFACE_TEXTURE;
    double working[2 * kWorkingPairs] = {};
    // Only a triangle's three pairs are taken over. The rest of the buffer is room for vertices
    // added by the clipper, which shifts pairs in place and so must not work on the caller's
    // array.
    if (warped && poly->face->uv && poly->count == 3)
        std::memcpy(working, poly->face->uv, sizeof(double) * 6);

    // The destructor gives everything back on each way out, after the drawing. It is declared
    // after the saved copies and the working pairs, so it runs while they still exist.
    struct Restore {
        DevicePoly* poly;
        const DevicePoly* saved;
        ~Restore() { devPolyFreeClipCopies(poly, saved); }
    } restore{poly, &saved};

    devPolyClip(poly, &saved, rect, warped && poly->count == 3 ? working : nullptr);
    // The change lasts for this drawing only, since the markers record is restored afterwards.
    if (poly->markers)
        poly->markers->clipToPlotBox = 0;   // clipped already
    if (warped) {
        if (poly->count == 3) {
            // Points at a local buffer until the restore puts the old pointer back.
            poly->face->uv = working;
            devPolyDraw(poly, object);
        } else if (poly->count > 3) {
            // Five vertices give three triangles. A warped face left with fewer than three
            // vertices draws nothing, edges and markers included.
            for (int k = 2; k < poly->count; ++k)
                devPolyDrawFanTriangle(poly, k, working, object);
        }
    } else if (poly->count >= 1) {
        devPolyDraw(poly, object);
    }
}

void devPolyScratchColors(ColorPtr out[3], ColorPtr* first, ColorPtr* second, ColorPtr* third)
{
    ColorPtr* holders[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        // A colour is created only when its holder is still empty, so later calls reuse it. A null
        // holder is skipped and gives a null entry in out.
        if (holders[i] && !*holders[i])
            *holders[i] = create_ColorPtr();
        if (out)
            out[i] = holders[i] ? *holders[i] : nullptr;
    }
}
