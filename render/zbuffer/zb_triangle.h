// Triangles in the render buffer: clipping against the clip rectangle and the
// near depth plane, and scan conversion (the numbered steps 1 to 8 below),
// written once over a small policy so that every triangle rasteriser (flat,
// interpolated, textured, lit, in both kinds) shares them.
//
// Steps of an inside triangle (zbRasterizeTriangle):
//   1 truncate the vertices (zbVertexToPoint) and convert the attributes;
//   2 sort by y into top T, middle M, bottom B;
//   3 add the polygon depth offset, depths saturated to 0..2147483647;
//   4 rows T.y .. B.y - 1 (G rows; none when G is 0);
//   5 the side of M (equality puts the long edge on the left);
//   6 walk the edges into the buffer's left and right row arrays;
//   7 carry depth and attributes down both sides (first-row and middle-row
//     corrections for the column the walk stored);
//   8 fill each row's span [left, right) with the depth test.
//
// A policy describes the attributes and the span:
//   struct Policy {
//       static constexpr int kInts;    // integer attributes besides depth (stepped with integer division)
//       static constexpr int kReals;   // double attributes (stepped in doubles)
//       static constexpr int kPixelBytes;   // 1 (indexed buffer) or 4 (true colour)
//       using Vertex = ...;            // the slot's per-vertex attributes
//       void convert(const Vertex&, int64_t* ints, double* reals) const;   // step 1
//       template <bool ConstantDepth>
//       void span(RenderBuffer*, int start, int end, int64_t leftDepth, int64_t rightDepth,
//                 const int64_t* leftInts, const int64_t* rightInts,
//                 const double* leftReals, const double* rightReals) const;  // step 8, one row
//   };
// Positions in the row arrays are pixel indices (y x width + x) for both kinds.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "render/zbuffer/renderbuffer.h"

// ---- the perspective flag ------------------------------------------------------------------
// The Projection of the axes being drawn (1 perspective), set by the axes'
// drawing before its children; read by the depth clip. One for the process.
void zbSetPerspectiveFlag(int perspective);
int zbPerspectiveFlag();

// ---- clipping ------------------------------------------------------------------------------------
// Inside codes: 7 inside, 0 nothing to draw, 1 to 6 the vertices on the kept side
// of the first plane that cuts (4 the first vertex, 2 the second, 1 the third).
enum : int { kZbInside = 7, kZbOutside = 0 };
// The planes, in the order they are tried.
enum : int { kZbPlaneDepth = 0, kZbPlaneLeft, kZbPlaneRight, kZbPlaneTop, kZbPlaneBottom, kZbPlaneCount };

bool zbTriangleDegenerate(const RenderVertex* a, const RenderVertex* b);
// One plane on one coordinate. keep: inside is >= position (else <= position).
// On codes 1 to 6, n1 and n2 are the new vertices and t1, t2 their parameters
// along their edges (see zb_triangle_clip.cpp for which edges).
int zbClipTriangleDepth(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position,
                        bool keep, RenderVertex* n1, RenderVertex* n2, double* t1, double* t2);
// The right plane (keep false) cuts at position - 0.5; its inside test uses position.
int zbClipTriangleX(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position, bool keep,
                    RenderVertex* n1, RenderVertex* n2, double* t1, double* t2);
int zbClipTriangleY(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position, bool keep,
                    RenderVertex* n1, RenderVertex* n2, double* t1, double* t2);
// Against the buffer's clip rectangle and the depth plane z = 5.
int zbClipTriangle(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                   RenderVertex* n1, RenderVertex* n2, double* t1, double* t2);
// The same from plane firstPlane on; *plane is the plane that cut (codes 1 to 6).
int zbClipTriangleFrom(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                       int firstPlane, RenderVertex* n1, RenderVertex* n2, double* t1, double* t2, int* plane);

// The edges a cut's new vertices lie on, by inside code: n1 on edge
// (start, end) = edges[code][0], n2 on edges[code][1] (vertex numbers 0..2).
struct ZbCutEdges {
    int n1Start, n1End, n2Start, n2End;
};
ZbCutEdges zbCutEdges(int code);

// The clip partners of the four rasterisers of this module: true when the
// triangle is inside and may be rasterised unchanged; false when it was dealt
// with (drawn in pieces, or nothing to draw).
bool zbIndexTriangleIndexClip(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                              double index);
bool zbIndexTriangleInterpIndexClip(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2,
                                    const RenderVertex* v3, double i1, double i2, double i3);
bool zbIndexTriangleTextureIndexClip(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2,
                                     const RenderVertex* v3, const TextureCoords* uv, const IndexTexture* texture);
bool zbRgbTriangleRGBClip(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                          ColorPtr color);

// ---- the clip partner, generic over the per-vertex attributes -----------------------------------
// Attributes are NA doubles per vertex, interpolated at the new vertices with
// the cut's t. rasterise(buffer, v1, v2, v3, a1, a2, a3, firstPlane) draws one
// triangle (clipping it from firstPlane on). Answers true when the triangle is
// inside and the caller rasterises it unchanged.
template <int NA, typename Rasterise>
bool zbClipPartner(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                   const std::array<double, NA>& a1, const std::array<double, NA>& a2,
                   const std::array<double, NA>& a3, int firstPlane, Rasterise&& rasterise)
{
    RenderVertex n1{}, n2{};
    double t1 = 0.0, t2 = 0.0;
    int plane = firstPlane;
    const int code = zbClipTriangleFrom(b, v1, v2, v3, firstPlane, &n1, &n2, &t1, &t2, &plane);
    if (code == kZbInside)
        return true;
    if (code == kZbOutside)
        return false;
    const RenderVertex* v[3] = {v1, v2, v3};
    const std::array<double, NA>* a[3] = {&a1, &a2, &a3};
    const ZbCutEdges e = zbCutEdges(code);
    std::array<double, NA> m1{}, m2{};
    for (int k = 0; k < NA; ++k) {
        m1[k] = (*a[e.n1Start])[k] + ((*a[e.n1End])[k] - (*a[e.n1Start])[k]) * t1;
        m2[k] = (*a[e.n2Start])[k] + ((*a[e.n2End])[k] - (*a[e.n2Start])[k]) * t2;
    }
    const int next = plane + 1;
    switch (code) {
    case 1:
        rasterise(b, &n1, &n2, v[2], m1, m2, a3, next);
        break;
    case 2:
        rasterise(b, &n1, v[1], &n2, m1, a2, m2, next);
        break;
    case 3:
        rasterise(b, &n1, v[1], v[2], m1, a2, a3, next);
        rasterise(b, &n1, v[2], &n2, m1, a3, m2, next);
        break;
    case 4:
        rasterise(b, v[0], &n1, &n2, a1, m1, m2, next);
        break;
    case 5:
        rasterise(b, &n1, v[0], v[2], m1, a1, a3, next);
        rasterise(b, &n1, v[2], &n2, m1, a3, m2, next);
        break;
    case 6:
        rasterise(b, &n1, v[0], v[1], m1, a1, a2, next);
        rasterise(b, &n1, v[0], &n2, m1, a1, m2, next);
        break;
    default:
        break;
    }
    return false;
}

// ---- edge walks --------------------------------------------------------------------------------
// One edge from (x0, y0) down to (x1, y1) into rows: exactly y1 - y0 entries,
// one per row y0 .. y1 - 1, each the pixel index of the edge's pixel on that row
// (on a shallow edge the last pixel of the row's run). Nothing when y1 <= y0.
void zbEdgeWalk8(RenderBuffer* b, const RasterPoint* upper, const RasterPoint* lower, int* rows);
void zbEdgeWalk32(RenderBuffer* b, const RasterPoint* upper, const RasterPoint* lower, int* rows);

// ---- scan conversion ------------------------------------------------------------------------------

namespace zbtri {

// The depth offset of step 3 and its saturation.
int64_t offsetDepth(double depth, double offset);
double depthOffset(RenderBuffer* b, const RasterPoint& t, const RasterPoint& m, const RasterPoint& bt);
// True when the truncated triangle lies where the row arrays and buffers can
// take it (inside the clip rectangle, which lies inside the buffer).
bool drawable(const RenderBuffer* b, const RasterPoint p[3]);

// One side's values on the current row and their per-row steps.
template <int NI, int NR>
struct Side {
    int64_t ints[NI + 1];    // depth first
    int64_t intSteps[NI + 1];
    double reals[NR > 0 ? NR : 1];
    double realSteps[NR > 0 ? NR : 1];
};

template <int NI, int NR>
struct Corner {
    RasterPoint p;
    int64_t ints[NI + 1];
    double reals[NR > 0 ? NR : 1];
};

// Starts a side on the edge from u down to l, whose first row stored column x.
template <int NI, int NR>
void startSide(Side<NI, NR>& s, const Corner<NI, NR>& u, const Corner<NI, NR>& l, int x)
{
    const int64_t rows = static_cast<int64_t>(l.p.y) - u.p.y;
    const int64_t dx = static_cast<int64_t>(l.p.x) - u.p.x;
    const int64_t moved = static_cast<int64_t>(x) - u.p.x;
    for (int k = 0; k <= NI; ++k) {
        const int64_t diff = l.ints[k] - u.ints[k];
        s.intSteps[k] = rows > 0 ? diff / rows : 0;
        s.ints[k] = u.ints[k];
        if (dx != 0)
            s.ints[k] += static_cast<int64_t>(std::trunc(static_cast<double>(moved) / static_cast<double>(dx) *
                                                         static_cast<double>(diff)));
    }
    for (int k = 0; k < NR; ++k) {
        const double diff = l.reals[k] - u.reals[k];
        s.realSteps[k] = rows > 0 ? diff / static_cast<double>(rows) : 0.0;
        s.reals[k] = u.reals[k];
        if (dx != 0)
            s.reals[k] += static_cast<double>(moved) / static_cast<double>(dx) * diff;
    }
}

template <int NI, int NR>
void stepSide(Side<NI, NR>& s)
{
    for (int k = 0; k <= NI; ++k)
        s.ints[k] += s.intSteps[k];
    for (int k = 0; k < NR; ++k)
        s.reals[k] += s.realSteps[k];
}

} // namespace zbtri

// Steps 1 to 8 for a triangle that is inside (its clip partner answered true).
template <class Policy>
void zbRasterizeTriangle(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                         const typename Policy::Vertex& a1, const typename Policy::Vertex& a2,
                         const typename Policy::Vertex& a3, const Policy& policy)
{
    constexpr int NI = Policy::kInts;
    constexpr int NR = Policy::kReals;
    using Corner = zbtri::Corner<NI, NR>;
    using Side = zbtri::Side<NI, NR>;
    if (!b || !b->leftRow || !b->rightRow || !b->colorBuffer || !b->depthBuffer)
        return;
    // 1. Vertices and attributes.
    Corner c[3];
    const RenderVertex* v[3] = {v1, v2, v3};
    const typename Policy::Vertex* a[3] = {&a1, &a2, &a3};
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y) || !std::isfinite(v[i]->z))
            return;
        zbVertexToPoint(v[i], &c[i].p);
        policy.convert(*a[i], c[i].ints + 1, c[i].reals);
    }
    const RasterPoint points[3] = {c[0].p, c[1].p, c[2].p};
    if (!zbtri::drawable(b, points))
        return;
    // 2. Sort by y.
    int first = 0, second = 1;
    if (c[1].p.y < c[0].p.y)
        std::swap(first, second);
    int top, middle, bottom;
    if (c[2].p.y < c[first].p.y) {
        top = 2, middle = first, bottom = second;
    } else if (c[2].p.y > c[second].p.y) {
        top = first, middle = second, bottom = 2;
    } else {
        top = first, middle = 2, bottom = second;
    }
    Corner& T = c[top];
    Corner& M = c[middle];
    Corner& B = c[bottom];
    // 3. Depth offset.
    const double offset = zbtri::depthOffset(b, T.p, M.p, B.p);
    for (Corner* k : {&T, &M, &B})
        k->ints[0] = zbtri::offsetDepth(static_cast<double>(static_cast<uint32_t>(k->p.z)), offset);
    // 4. Heights.
    const int G = B.p.y - T.p.y;
    const int upperRows = M.p.y - T.p.y;
    if (G <= 0)
        return;
    // 5. Side of M.
    const double longX = T.p.x + static_cast<double>(B.p.x - T.p.x) / G * upperRows;
    const bool middleOnLeft = longX > M.p.x;
    // 6. Edge walks.
    int* shortRows = middleOnLeft ? b->leftRow : b->rightRow;
    int* longRows = middleOnLeft ? b->rightRow : b->leftRow;
    auto walk = [b](const RasterPoint* u, const RasterPoint* l, int* rows) {
        if constexpr (Policy::kPixelBytes == 1)
            zbEdgeWalk8(b, u, l, rows);
        else
            zbEdgeWalk32(b, u, l, rows);
    };
    walk(&T.p, &B.p, longRows);
    walk(&T.p, &M.p, shortRows);
    walk(&M.p, &B.p, shortRows + upperRows);
    // 7. Side values.
    const int width = b->width;
    auto columnOf = [width](int position, int row) { return position - row * width; };
    Side longSide, shortSide;
    zbtri::startSide(longSide, T, B, columnOf(longRows[0], T.p.y));
    if (upperRows > 0)
        zbtri::startSide(shortSide, T, M, columnOf(shortRows[0], T.p.y));
    else
        zbtri::startSide(shortSide, M, B, columnOf(shortRows[0], M.p.y));
    Side& left = middleOnLeft ? shortSide : longSide;
    Side& right = middleOnLeft ? longSide : shortSide;
    // 8. Spans, with the depth variant picked once for the triangle.
    const bool constantDepth = T.ints[0] == M.ints[0] && M.ints[0] == B.ints[0];
    auto rowsLoop = [&](auto constant) {
        for (int j = 0; j < G; ++j) {
            if (j == upperRows && j > 0)
                zbtri::startSide(shortSide, M, B, columnOf(shortRows[j], M.p.y));
            policy.template span<decltype(constant)::value>(b, b->leftRow[j], b->rightRow[j], left.ints[0],
                                                             right.ints[0], left.ints + 1, right.ints + 1,
                                                             left.reals, right.reals);
            zbtri::stepSide(left);
            zbtri::stepSide(right);
        }
    };
    if (constantDepth)
        rowsLoop(std::true_type{});
    else
        rowsLoop(std::false_type{});
}
