// The painter's depth sort and its polygon tests.
//
// paintersDepthSort (declared in painters_item.h) compares every pair of
// sub-object polygons that can overlap on the screen, records "draw d before
// e" constraints from their overlap and depths, and rewrites the items in an
// order that keeps the constraints as far as they are consistent. The
// polygons come from the objects' GetSubobjPoly; the sort's own per-polygon
// fields live in a PaintersPolyData record reached through SubobjPoly's
// sortData, which the sort clears before freeSubobjPoly.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "render/painters/painters_item.h"

// A class whose sub-object polygons have at most kPaintersFillMax vertices
// may let the sort write them into the sort's own storage instead of
// allocating each one: fill writes the polygon GetSubobjPoly would answer
// (the same count and coordinates) into poly, whose x, y and z have room for
// kPaintersFillMax vertices, and answers false where GetSubobjPoly answers
// null. The sort uses it for every object whose class's GetSubobjPoly is get.
constexpr int kPaintersFillMax = 3;
typedef bool (*PaintersFillPolyFcn)(GObject* object, int subobject, GOTransformResult* result, SubobjPoly* poly);
void paintersSetFillPoly(GOGetSubobjPolyFcn get, PaintersFillPolyFcn fill);

struct PaintersPolyData {
    double xmin, xmax, ymin, ymax, zmin, zmax;
    bool unusable;        // a vertex at -32768 in x or y, or a z minimum of -32768 or NaN
    bool planeComputed;
    double A, B, C, D;    // A x + B y + C z + D = 0 through the first three vertices
    double tolerance;     // 0.001
};

// The polygon's record (null when it has none).
inline PaintersPolyData* paintersPolyData(const SubobjPoly* poly)
{
    return poly ? static_cast<PaintersPolyData*>(poly->sortData) : nullptr;
}

// Fills the six extents and the unusable flag. A polygon without a record gets
// one of its own, which paintersReleasePolyData frees.
void paintersPolyExtents(SubobjPoly* poly);
// Frees a record made by paintersPolyExtents (the sort's own records are not)
// and clears sortData.
void paintersReleasePolyData(SubobjPoly* poly);
// The plane of the first three vertices, computed once.
void paintersPolyPlane(SubobjPoly* poly);
// Where b lies relative to a's plane: 0 in front, 1 behind, 2 undecided (a
// has fewer than 3 vertices or b lies on both sides), 3 all of b within the
// tolerance of the plane.
int paintersPlaneSide(SubobjPoly* a, SubobjPoly* b);

struct PaintersPoint {
    double x, y;
};
// True when segment p1-p2 crosses q1-q2 strictly inside both (the crossing
// point out); never when |det| <= 0.001.
bool paintersSegmentCross(PaintersPoint p1, PaintersPoint p2, PaintersPoint q1, PaintersPoint q2, PaintersPoint* cross);
// 1 when a is behind b where their outlines cross, -1 in front, 2 when one
// lies inside the other without a deciding crossing, 0 when apart.
int paintersPolyOverlap(const SubobjPoly* a, const SubobjPoly* b);
// True when a lies inside b (every vertex of a shared with b counts as inside).
bool paintersPolyInside(const SubobjPoly* a, const SubobjPoly* b);

// A polygon's outline truncated to integers once, for the sort's many pair
// tests: count is the vertex count without a repeated last vertex, or -1 when
// the polygon does not fit (more than kPaintersPreparedMax vertices, or a
// truncated coordinate beyond +-2^20 or NaN), in which case the plain tests
// run. Within that range every product of the crossing test is exact, so the
// integer tests decide as the floating-point ones do.
constexpr int kPaintersPreparedMax = 4;
struct PaintersPrepared {
    int32_t count;
    int32_t x[kPaintersPreparedMax], y[kPaintersPreparedMax];
    // Triangles (count 3): edge e's line from vertex e - 1 (2 for e = 0) to
    // vertex e, side = dx y - dy x + c, and the sign of the area.
    int32_t dx[3], dy[3];
    int64_t c[3];
    int32_t turn;
    // Triangles: the polygon's own first three vertices, and the terms of the
    // point-in-triangle test against them (u = 1 - 0, v = 2 - 0, det = u x v,
    // least = |det| 2^-900), computed once as that test computes them.
    double px[3], py[3];
    double ux, uy, vx, vy, det, least;
};
void paintersPreparePoly(const SubobjPoly* poly, PaintersPrepared* out);
// paintersPolyOverlap on two prepared polygons (the plain test when either
// has count -1); the same answer.
int paintersPreparedOverlap(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b,
                            const PaintersPrepared& pb);

double doubleArrayMin(const double* values, int count);   // +inf for 0 values, NaN when one is
double doubleArrayMax(const double* values, int count);   // -inf for 0 values, NaN when one is

// Tests: the overlap tests run by the sorts since the last reset.
long paintersOverlapTestsForTest();
void paintersResetOverlapTestsForTest();
// Tests: paintersPolyOverlap on the polygons' own coordinates, never on
// prepared outlines (the answer every prepared path must give).
int paintersPlainOverlapForTest(const SubobjPoly* a, const SubobjPoly* b);
// Tests: drops the arrays the sorts keep from one sort to the next.
void paintersFreeSortStorageForTest();
