// Device polygons: a face, edges and markers in device pixels, drawn through
// the drawing library, optionally clipped first to a rectangle by a
// four-pass clipper that carries every per-vertex and per-edge attribute to
// the vertices it makes. Patches, surfaces and rectangles fill one record per
// face or triangle and hand it here.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/color.h"
#include "platform/wm/drawing.h"   // wmPoint
#include "platform/wm/window.h"    // ColortablePtr

struct GObject;

enum : int { devFACE_FLAT = 0, devFACE_INTERP = 1, devFACE_TEXTURE = 2 };
enum : int { devEDGES_FLAT = 0, devEDGES_PER_EDGE = 1, devEDGES_INTERP = 2 };

struct DevicePolyFace {
    int kind;
    // kind 0: the fill colour
    ColorPtr color;
    // kind 1: one value per vertex and the colour table they index
    double* values;
    ColortablePtr valueTable;
    // kind 2, a warped texture triangle: the texture's rows and columns, the
    // (u, v) pairs of the three vertices (u the column, v the row, in
    // texels), the row-major int index data and the colour table
    int rows;
    int columns;
    double* uv;   // 2 x count doubles
    const int32_t* indexData;
    ColortablePtr textureTable;
};

struct DevicePolyEdges {
    int kind;
    double width;          // points
    int lineType;
    uint8_t* visibility;   // one per edge (edge i: vertex i to i + 1, the last back to 0); null: all
    ColorPtr color;        // kind 0
    ColorPtr* colors;      // kind 1: one per edge (null entries draw nothing)
    double* values;        // kind 2: one per vertex
    ColortablePtr table;   // kind 2
};

// The first present field is used: one colour, one per vertex, or one
// colormap index per vertex (-32768: no colour).
struct DevicePolyColorSet {
    ColorPtr color;
    ColorPtr* colors;
    double* indices;
};

struct DevicePolyMarkers {
    double size;         // points
    double lineWidth;    // points
    int clipToPlotBox;
    int marker;          // the line marker code
    DevicePolyColorSet edge;
    DevicePolyColorSet face;
};

struct DevicePoly {
    int count;
    wmPoint* points;
    uint8_t* visibility;   // one per vertex: 0 hides its marker; null: all visible
    DevicePolyFace* face;
    DevicePolyEdges* edges;
    DevicePolyMarkers* markers;
    uint8_t closed;        // 1: the last vertex joins the first; 0: an open polyline
};

// Draws into the window of the object's figure: face, edges, markers.
void devPolyDraw(DevicePoly* poly, GObject* object);
// devPolyDraw into w, the window of the object's figure, found by the caller.
void devPolyDrawInWindow(DevicePoly* poly, GObject* object, WindowRecord* w);

// The crossing of the edge (x0, y0)-(x1, y1) with the line x = c (vertical)
// or y = c: the other coordinate truncated, t (from the first vertex)
// recomputed from the truncated value.
struct DevPolyCross {
    int x, y;
    double t;
};
DevPolyCross devPolyEdgeCross(int x0, int y0, int x1, int y1, int c, bool vertical);

// Clips the polygon in place to the rectangle (left <= x <= right, top <= y <=
// bottom). saved is a copy of the record, with copies of its face, edge and
// marker records, as the caller made it: arrays of it are never freed. uv is
// the working (u, v) array of a warped face (room for 7 pairs) or null.
// Arrays the clipper makes (an insertion makes every per-vertex and per-edge
// array one longer) are freed when replaced, unless they are saved's.
void devPolyClip(DevicePoly* poly, const DevicePoly* saved, Rect rect, double* uv);
// Frees every array of the polygon that differs from saved's and gives the
// record and its sub-records back their pointers and counts.
void devPolyFreeClipCopies(DevicePoly* poly, const DevicePoly* saved);
// Clips, draws and restores: the markers' plot-box test is off while drawing
// (the polygon is clipped already); a warped face of more than 3 vertices is
// drawn as a fan of triangles without their inner diagonals.
void devPolyClipAndDraw(DevicePoly* poly, Rect rect, GObject* object);
// One fan triangle (vertices 0, k - 1 and k) of a clipped warped face.
void devPolyDrawFanTriangle(DevicePoly* poly, int k, const double* uv, GObject* object);

// Scratch colours kept by the caller: created in the three holders on the
// first call; every call gives the three back in out.
void devPolyScratchColors(ColorPtr out[3], ColorPtr* first, ColorPtr* second, ColorPtr* third);

// Tests: the pieces of the clipper (an inserted vertex, a moved one, a removed one).
void devPolyInsertVertex(DevicePoly* poly, const DevicePoly* saved, int before, int from, int to, DevPolyCross cross,
                         double* uv);
void devPolyMoveToClip(DevicePoly* poly, int vertex, int toward, DevPolyCross cross, bool exit, double* uv);
void devPolyRemoveVertex(DevicePoly* poly, int vertex, double* uv);
