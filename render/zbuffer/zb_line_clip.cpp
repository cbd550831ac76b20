// Segment clipping for the render buffer's lines: the near plane z = 0, then
// the clip rectangle shrunk to pixel centres (xmin = left + 0.5, xmax = right -
// 0.5, ymin = top + 0.5, ymax = bottom - 0.5) with trivial accept and reject
// before any intersection.
#include <cmath>

#include "platform/ut.h"
#include "render/zbuffer/zb_line.h"

namespace {

// Bounds in pixel centres: a clip from left 10 to right 20 gives xmin 10.5 and xmax 19.5. All the
// rectangle tests and the cutting edges are built from these same four values, so a cut end lies
// on a bound the accept test also uses.
struct Shrunk {
    double xmin, xmax, ymin, ymax;
};

Shrunk shrunk(const RenderBuffer* b)
{
    return Shrunk{b->clip.left + 0.5, b->clip.right - 0.5, b->clip.top + 0.5, b->clip.bottom - 0.5};
}

// The comparisons are strict, so a point exactly on a bound is not outside. A NaN coordinate fails
// them all and does not count as outside either, while zbLineTrivialAccept does not take it as
// inside.
bool outside(const Shrunk& s, const RenderVertex* p)
{
    return p->x < s.xmin || p->y < s.ymin || p->x > s.xmax || p->y > s.ymax;
}

// The four edges in the order the clipper tries them: bottom, left, top, right.
struct Edge {
    double x0, y0, x1, y1;
};
void edgesOf(const Shrunk& s, Edge edges[4])
{
    edges[0] = Edge{s.xmin, s.ymax, s.xmax, s.ymax};   // bottom
    edges[1] = Edge{s.xmin, s.ymin, s.xmin, s.ymax};   // left
    edges[2] = Edge{s.xmin, s.ymin, s.xmax, s.ymin};   // top
    edges[3] = Edge{s.xmax, s.ymin, s.xmax, s.ymax};   // right
}

} // namespace

// Returns 1 when nothing is left in front of z = 0, otherwise 0. At most one end is replaced, in
// place, and t is written only when a cut was made.
int zbClipLineDepth(RenderVertex* p0, RenderVertex* p1, double* t)
{
    // Written as a negated >= so that a NaN depth counts as behind; z = 0 itself is in front.
    const bool behind0 = !(p0->z >= 0), behind1 = !(p1->z >= 0);
    if (std::isnan(p0->z) || std::isnan(p1->z) || (behind0 && behind1))
        return 1;
    if (!behind0 && !behind1)
        return 0;
    // Just one end is behind here, so the depths differ and the divisor is not zero. The parameter
    // runs from p0 whichever end is cut: z from -1 to 3 gives 1 / 4 = 0.25.
    const double tc = -p0->z / (p1->z - p0->z);
    if (t)
        *t = tc;
    // With perspective the crossing is taken between x z and y z (an end at
    // depth 0 unchanged) and kept in that space, at depth 0.
    const bool perspective = zbPerspectiveFlag() != 0;
    auto scaled = [perspective](const RenderVertex* p, double* x, double* y) {
        const double f = perspective && p->z != 0 ? p->z : 1.0;
        *x = p->x * f;
        *y = p->y * f;
    };
    double x0, y0, x1, y1;
    scaled(p0, &x0, &y0);
    scaled(p1, &x1, &y1);
    RenderVertex crossing{x0 + (x1 - x0) * tc, y0 + (y1 - y0) * tc, 0.0};
    *(behind0 ? p0 : p1) = crossing;
    return 0;
}

bool zbLineTrivialAccept(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1)
{
    const Shrunk s = shrunk(b);
    auto in = [&](const RenderVertex* p) { return p->x >= s.xmin && p->x <= s.xmax && p->y >= s.ymin && p->y <= s.ymax; };
    return in(p0) && in(p1);
}

// Rejects only when both ends lie beyond the same bound. A segment that passes a corner outside
// the rectangle gets through and is dropped later, when no edge is hit.
bool zbLineTrivialReject(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1)
{
    const Shrunk s = shrunk(b);
    return (p0->x < s.xmin && p1->x < s.xmin) || (p0->x > s.xmax && p1->x > s.xmax) ||
           (p0->y < s.ymin && p1->y < s.ymin) || (p0->y > s.ymax && p1->y > s.ymax);
}

// Bit 1 stands for p0 and bit 2 for p1; zbClipLine switches on the sum.
int zbLineClassifyEnds(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1)
{
    const Shrunk s = shrunk(b);
    return (outside(s, p0) ? 1 : 0) | (outside(s, p1) ? 2 : 0);
}

// Solves edge start + a u = s0 + b v with cross products. An edge from (0.5, 0.5) to (0.5, 9.5)
// and a segment from (-3.5, 4) to (4.5, 4) give det -72, u = 28 / 72, v = 0.5 and the point (0.5,
// 4). The outputs are optional and stay unwritten on false.
bool zbSegmentIntersect(double ex0, double ey0, double ex1, double ey1, const RenderVertex* s0,
                        const RenderVertex* s1, double* x, double* y, double* t)
{
    // Bounding boxes first.
    if (std::fmax(ex0, ex1) < std::fmin(s0->x, s1->x) || std::fmin(ex0, ex1) > std::fmax(s0->x, s1->x) ||
        std::fmax(ey0, ey1) < std::fmin(s0->y, s1->y) || std::fmin(ey0, ey1) > std::fmax(s0->y, s1->y))
        return false;
    const double ax = ex1 - ex0, ay = ey1 - ey0;          // edge direction
    const double bx = s1->x - s0->x, by = s1->y - s0->y;  // segment direction
    const double det = ax * by - ay * bx;
    // Zero means parallel directions or a segment of no length, so a segment lying along an edge
    // reports no crossing with it. The finite test also stops NaN, which fmin and fmax above can
    // pass over.
    if (det == 0 || !std::isfinite(det))
        return false;
    const double cx = s0->x - ex0, cy = s0->y - ey0;
    const double u = (cx * by - cy * bx) / det;      // along the edge
    const double v = (cx * ay - cy * ax) / det;      // along the segment
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    const double px = ex0 + ax * u, py = ey0 + ay * u;
    if (x)
        *x = px;
    if (y)
        *y = py;
    // The parameter is taken along the segment's longer axis. A nonzero det means bx and by are
    // not both zero, so this divisor cannot be zero.
    if (t)
        *t = std::fabs(by) >= std::fabs(bx) ? (py - s0->y) / by : (px - s0->x) / bx;
    return true;
}

// Moves out onto the rectangle and leaves in alone; t is measured from in towards out. On 1, out
// is unchanged.
int zbClipLineOneEnd(const RenderBuffer* b, const RenderVertex* in, RenderVertex* out, double* t)
{
    const Shrunk s = shrunk(b);
    Edge edges[4];
    edgesOf(s, edges);
    // Must keep the order of edgesOf, since both arrays share the index e. An end beyond two
    // bounds has two candidates, and the first edge really hit within its length wins.
    const bool tests[4] = {out->y > s.ymax, out->x < s.xmin, out->y < s.ymin, out->x > s.xmax};
    for (int e = 0; e < 4; ++e) {
        double x, y, tc;
        if (!tests[e] || !zbSegmentIntersect(edges[e].x0, edges[e].y0, edges[e].x1, edges[e].y1, in, out, &x, &y, &tc))
            continue;
        // Depth is interpolated linearly between the old ends, so out->z must still hold its old
        // value here.
        out->z = in->z + (out->z - in->z) * tc;
        out->x = x;
        out->y = y;
        if (t)
            *t = tc;
        return 0;
    }
    return 1;
}

// Both ends are outside, so two crossings are needed. They are stored in edge order, not in order
// along the segment, so t[0] can be larger than t[1].
int zbClipLineBothEnds(const RenderBuffer* b, RenderVertex* p0, RenderVertex* p1, double t[2])
{
    const Shrunk s = shrunk(b);
    Edge edges[4];
    edgesOf(s, edges);
    RenderVertex found[2];
    double params[2];
    int count = 0;
    for (int e = 0; e < 4 && count < 2; ++e) {
        double x, y, tc;
        if (!zbSegmentIntersect(edges[e].x0, edges[e].y0, edges[e].x1, edges[e].y1, p0, p1, &x, &y, &tc))
            continue;
        found[count] = RenderVertex{x, y, p0->z + (p1->z - p0->z) * tc};
        params[count] = tc;
        ++count;
    }
    // With fewer than two hits the segment misses the rectangle; the ends and t are left as they
    // were.
    if (count < 2)
        return 1;
    *p0 = found[0];
    *p1 = found[1];
    t[0] = params[0];
    t[1] = params[1];
    return 0;
}

// Returns 0 when there is something to draw and 1 when there is not. The depth cut runs first, may
// already have moved an end, and does not report its parameter, so t refers to the segment after
// that cut. An accepted line leaves t untouched.
int zbClipLine(RenderBuffer* b, RenderVertex* p0, RenderVertex* p1, double t[2])
{
    if (zbClipLineDepth(p0, p1, nullptr) != 0)
        return 1;
    if (zbLineTrivialAccept(b, p0, p1))
        return 0;
    if (zbLineTrivialReject(b, p0, p1))
        return 1;
    switch (zbLineClassifyEnds(b, p0, p1)) {
    case 1: {
        double tc = 0;
        if (zbClipLineOneEnd(b, p1, p0, &tc) != 0)
            return 1;
        // The end cut is p0, so the helper measured from p1; the subtraction turns the parameter
        // round to run from p0. A tc of 0.25 becomes 0.75.
        t[0] = 1.0 - tc;
        return 0;
    }
    case 2: {
        double tc = 0;
        if (zbClipLineOneEnd(b, p0, p1, &tc) != 0)
            return 1;
        t[1] = tc;
        // -1 lies outside the range 0 to 1 of real parameters and marks p0 as not cut.
        t[0] = -1.0;
        return 0;
    }
    case 3:
        return zbClipLineBothEnds(b, p0, p1, t);
    // Reached when neither end counts as outside and yet the line was not accepted, which a NaN
    // coordinate can cause.
    default:
        utPrintf("Something is wrong here -- Line intersection detection\n");
        return 1;
    }
}
