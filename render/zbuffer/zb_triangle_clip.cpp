// Triangle clipping: the fast inside test, the five planes (depth z = 5, left,
// right, top, bottom; no far plane), the perspective-aware depth plane, and
// the renderers' perspective flag.
//
// A cut makes two new vertices on the two edges that meet at the lone vertex
// (the one whose side differs from the other two):
//   lone third vertex   n1 on edge 2-3, n2 on edge 3-1
//   lone second vertex  n1 on edge 1-2, n2 on edge 2-3
//   lone first vertex   n1 on edge 1-2, n2 on edge 3-1
// with t = (plane - start) / (end - start) on the clipped coordinate; every
// other coordinate (and every attribute) is start + (end - start) x t.
#include <cmath>

#include "render/zbuffer/zb_triangle.h"

namespace {

int gPerspective = 0;

// Which coordinate a plane cuts.
enum Axis { kX, kY, kZ };

double coordinate(const RenderVertex& v, Axis axis) { return axis == kX ? v.x : (axis == kY ? v.y : v.z); }

RenderVertex along(const RenderVertex& start, const RenderVertex& end, double t, Axis axis, double cut)
{
    RenderVertex n{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                   start.z + (end.z - start.z) * t};
    (axis == kX ? n.x : (axis == kY ? n.y : n.z)) = cut;
    return n;
}

int clipPlane(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, Axis axis, double test,
              double cut, bool keep, RenderVertex* n1, RenderVertex* n2, double* t1, double* t2)
{
    const RenderVertex* v[3] = {v1, v2, v3};
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        const double c = coordinate(*v[i], axis);
        const bool inside = keep ? c >= test : c <= test;
        code |= inside ? (4 >> i) : 0;
    }
    if (code == kZbInside || code == kZbOutside)
        return code;
    const ZbCutEdges e = zbCutEdges(code);
    const RenderVertex& s1 = *v[e.n1Start];
    const RenderVertex& e1 = *v[e.n1End];
    const RenderVertex& s2 = *v[e.n2Start];
    const RenderVertex& e2 = *v[e.n2End];
    const double a1 = coordinate(s1, axis), b1 = coordinate(e1, axis);
    const double a2 = coordinate(s2, axis), b2 = coordinate(e2, axis);
    *t1 = (cut - a1) / (b1 - a1);
    *t2 = (cut - a2) / (b2 - a2);
    *n1 = along(s1, e1, *t1, axis, cut);
    *n2 = along(s2, e2, *t2, axis, cut);
    return code;
}

bool insideFast(const RenderBuffer* b, const RenderVertex* v)
{
    const Rect& c = b->clip;
    return v->x >= c.left && v->x < c.right && v->y >= c.top && v->y <= c.bottom && v->z >= 0.0 &&
           v->z <= 2147483647.0;
}

constexpr int kNearDepth = 5;

// The depth plane; with a perspective projection the cut is made on x and y
// multiplied by each vertex's depth, and the new vertices are divided back by
// the plane's depth (the kept vertices are the caller's, unchanged).
int clipNear(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, RenderVertex* n1,
             RenderVertex* n2, double* t1, double* t2)
{
    if (!gPerspective)
        return zbClipTriangleDepth(v1, v2, v3, kNearDepth, true, n1, n2, t1, t2);
    const RenderVertex* v[3] = {v1, v2, v3};
    RenderVertex m[3];
    for (int i = 0; i < 3; ++i)
        m[i] = RenderVertex{v[i]->x * v[i]->z, v[i]->y * v[i]->z, v[i]->z};
    const int code = zbClipTriangleDepth(&m[0], &m[1], &m[2], kNearDepth, true, n1, n2, t1, t2);
    if (code != kZbInside && code != kZbOutside) {
        for (RenderVertex* n : {n1, n2}) {
            n->x /= kNearDepth;
            n->y /= kNearDepth;
        }
    }
    return code;
}

} // namespace

void zbSetPerspectiveFlag(int perspective) { gPerspective = perspective ? 1 : 0; }
int zbPerspectiveFlag() { return gPerspective; }

ZbCutEdges zbCutEdges(int code)
{
    switch (code) {
    case 1:   // only the third kept: the third is lone
    case 6:
        return ZbCutEdges{1, 2, 2, 0};
    case 2:   // the second is lone
    case 5:
        return ZbCutEdges{0, 1, 1, 2};
    default:  // 3, 4: the first is lone
        return ZbCutEdges{0, 1, 2, 0};
    }
}

bool zbTriangleDegenerate(const RenderVertex* a, const RenderVertex* b)
{
    // No difference detected counts as equal, so NaN coordinates are equal.
    return !(a->x < b->x || a->x > b->x) && !(a->y < b->y || a->y > b->y);
}

int zbClipTriangleDepth(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position,
                        bool keep, RenderVertex* n1, RenderVertex* n2, double* t1, double* t2)
{
    return clipPlane(v1, v2, v3, kZ, position, position, keep, n1, n2, t1, t2);
}

int zbClipTriangleX(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position, bool keep,
                    RenderVertex* n1, RenderVertex* n2, double* t1, double* t2)
{
    return clipPlane(v1, v2, v3, kX, position, keep ? position : position - 0.5, keep, n1, n2, t1, t2);
}

int zbClipTriangleY(const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3, int position, bool keep,
                    RenderVertex* n1, RenderVertex* n2, double* t1, double* t2)
{
    return clipPlane(v1, v2, v3, kY, position, position, keep, n1, n2, t1, t2);
}

int zbClipTriangleFrom(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                       int firstPlane, RenderVertex* n1, RenderVertex* n2, double* t1, double* t2, int* plane)
{
    if (zbTriangleDegenerate(v1, v2) || zbTriangleDegenerate(v2, v3) || zbTriangleDegenerate(v3, v1))
        return kZbOutside;
    if (insideFast(b, v1) && insideFast(b, v2) && insideFast(b, v3))
        return kZbInside;
    const Rect& c = b->clip;
    for (int p = firstPlane < 0 ? 0 : firstPlane; p < kZbPlaneCount; ++p) {
        int code = kZbInside;
        switch (p) {
        case kZbPlaneDepth:
            code = clipNear(v1, v2, v3, n1, n2, t1, t2);
            break;
        case kZbPlaneLeft:
            code = zbClipTriangleX(v1, v2, v3, c.left, true, n1, n2, t1, t2);
            break;
        case kZbPlaneRight:
            code = zbClipTriangleX(v1, v2, v3, c.right, false, n1, n2, t1, t2);
            break;
        case kZbPlaneTop:
            code = zbClipTriangleY(v1, v2, v3, c.top, true, n1, n2, t1, t2);
            break;
        default:
            code = zbClipTriangleY(v1, v2, v3, c.bottom, false, n1, n2, t1, t2);
            break;
        }
        if (code != kZbInside) {
            if (plane)
                *plane = p;
            return code;
        }
    }
    return kZbInside;
}

int zbClipTriangle(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                   RenderVertex* n1, RenderVertex* n2, double* t1, double* t2)
{
    return zbClipTriangleFrom(b, v1, v2, v3, 0, n1, n2, t1, t2, nullptr);
}
