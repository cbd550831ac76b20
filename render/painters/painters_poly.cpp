// The polygon tests of the painter's depth sort: extents, planes, sides,
// segment crossings, overlap and containment.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ut.h"
#include "render/painters/painters_sort.h"

namespace {

constexpr double kInvalidPixel = -32768.0;
constexpr double kPlaneTolerance = 0.001;
constexpr double kCrossTolerance = 0.001;

long gOverlapTests = 0;

// A record the polygon owns itself (made outside a sort).
struct OwnedPolyData {
    PaintersPolyData data;
    uint32_t magic;
};
constexpr uint32_t kOwnedMagic = 0x50505244u;

// The vertex count without a last vertex that repeats the first.
int effectiveCount(const SubobjPoly* p)
{
    int n = p->count;
    if (n > 1 && p->x[n - 1] == p->x[0] && p->y[n - 1] == p->y[0])
        --n;
    return n;
}

struct IntPoint {
    double x, y;   // truncated
    bool operator==(const IntPoint& o) const { return x == o.x && y == o.y; }
};
IntPoint intPoint(const SubobjPoly* p, int i) { return IntPoint{std::trunc(p->x[i]), std::trunc(p->y[i])}; }

// The depth along edge (i0, i1) at the crossing: by y when the edge's integer
// x are equal, else by x.
double depthAt(const SubobjPoly* p, int i0, int i1, const IntPoint& e0, const IntPoint& e1, PaintersPoint c)
{
    const double t = e0.x == e1.x ? (c.y - e0.y) / (e1.y - e0.y) : (c.x - e0.x) / (e1.x - e0.x);
    return p->z[i0] + t * (p->z[i1] - p->z[i0]);
}

bool pointInFan(double px, double py, const SubobjPoly* b, int nb);

} // namespace

namespace {

inline double arrayMin(const double* values, int count)
{
    double m = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        if (std::isnan(values[i]))
            return values[i];
        m = values[i] < m ? values[i] : m;
    }
    return m;
}

inline double arrayMax(const double* values, int count)
{
    double m = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        if (std::isnan(values[i]))
            return values[i];
        m = values[i] > m ? values[i] : m;
    }
    return m;
}

} // namespace

double doubleArrayMin(const double* values, int count) { return arrayMin(values, count); }
double doubleArrayMax(const double* values, int count) { return arrayMax(values, count); }

void paintersPolyExtents(SubobjPoly* poly)
{
    if (!poly)
        return;
    PaintersPolyData* d = paintersPolyData(poly);
    if (!d) {
        auto* owned = static_cast<OwnedPolyData*>(utMallocWithCheck(sizeof(OwnedPolyData)));
        std::memset(owned, 0, sizeof(*owned));
        owned->magic = kOwnedMagic;
        poly->sortData = owned;
        d = &owned->data;
    }
    d->xmin = arrayMin(poly->x, poly->count);
    d->xmax = arrayMax(poly->x, poly->count);
    d->ymin = arrayMin(poly->y, poly->count);
    d->ymax = arrayMax(poly->y, poly->count);
    d->zmin = arrayMin(poly->z, poly->count);
    d->zmax = arrayMax(poly->z, poly->count);
    d->unusable = poly->count < 1 || d->xmin == kInvalidPixel || d->ymin == kInvalidPixel ||
                  d->zmin == kInvalidPixel || std::isnan(d->zmin);
    d->tolerance = kPlaneTolerance;
}

void paintersReleasePolyData(SubobjPoly* poly)
{
    if (!poly || !poly->sortData)
        return;
    auto* owned = static_cast<OwnedPolyData*>(poly->sortData);
    if (owned->magic == kOwnedMagic)
        utFree(owned);
    poly->sortData = nullptr;
}

void paintersPolyPlane(SubobjPoly* poly)
{
    PaintersPolyData* d = paintersPolyData(poly);
    if (!d || d->planeComputed)
        return;
    d->planeComputed = true;
    d->tolerance = kPlaneTolerance;
    if (poly->count < 3) {
        d->A = d->B = d->C = d->D = 0.0;
        return;
    }
    const double x0 = poly->x[0], y0 = poly->y[0], z0 = poly->z[0];
    const double x1 = poly->x[1], y1 = poly->y[1], z1 = poly->z[1];
    const double x2 = poly->x[2], y2 = poly->y[2], z2 = poly->z[2];
    d->A = (y1 - y0) * (z2 - z1) - (z1 - z0) * (y2 - y1);
    d->B = (z1 - z0) * (x2 - x1) - (x1 - x0) * (z2 - z1);
    d->C = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1);
    d->D = -(d->A * x0 + d->B * y0 + d->C * z0);
}

int paintersPlaneSide(SubobjPoly* a, SubobjPoly* b)
{
    if (!a || !b || a->count < 3)
        return 2;
    if (!a->sortData)
        paintersPolyExtents(a);
    paintersPolyPlane(a);
    const PaintersPolyData* d = paintersPolyData(a);
    bool positive = false, negative = false;
    for (int i = 0; i < b->count; ++i) {
        const double s = d->A * b->x[i] + d->B * b->y[i] + d->C * b->z[i] + d->D;
        if (!(std::fabs(s) >= d->tolerance))
            continue;   // within the tolerance (or NaN)
        if (s > 0)
            positive = true;
        else
            negative = true;
        if (positive && negative)
            return 2;
    }
    if (!positive && !negative)
        return 3;
    const bool behind = d->C >= 0 ? positive : negative;
    return behind ? 1 : 0;
}

bool paintersSegmentCross(PaintersPoint p1, PaintersPoint p2, PaintersPoint q1, PaintersPoint q2, PaintersPoint* cross)
{
    const double det = (p2.x - p1.x) * (q1.y - q2.y) - (p2.y - p1.y) * (q1.x - q2.x);
    if (!(std::fabs(det) > kCrossTolerance))
        return false;
    const double s = ((q1.y - q2.y) * (q1.x - p1.x) - (q1.x - q2.x) * (q1.y - p1.y)) / det;
    const double t = ((p2.x - p1.x) * (q1.y - p1.y) - (p2.y - p1.y) * (q1.x - p1.x)) / det;
    if (!(s > 0 && s < 1 && t > 0 && t < 1))
        return false;
    if (cross)
        *cross = PaintersPoint{p1.x + s * (p2.x - p1.x), p1.y + s * (p2.y - p1.y)};
    return true;
}

namespace {

// The overlap test on the polygons' own coordinates, truncated edge by edge.
int plainOverlap(const SubobjPoly* a, const SubobjPoly* b)
{
    const int na = effectiveCount(a), nb = effectiveCount(b);
    for (int ea = 0; ea < na; ++ea) {
        const int a0 = ea == 0 ? na - 1 : ea - 1, a1 = ea == 0 ? 0 : ea;
        const IntPoint pa0 = intPoint(a, a0), pa1 = intPoint(a, a1);
        if (pa0 == pa1)
            continue;
        for (int eb = 0; eb < nb; ++eb) {
            const int b0 = eb == 0 ? nb - 1 : eb - 1, b1 = eb == 0 ? 0 : eb;
            const IntPoint pb0 = intPoint(b, b0), pb1 = intPoint(b, b1);
            if (pb0 == pb1)
                continue;
            if ((pa0 == pb0 && pa1 == pb1) || (pa0 == pb1 && pa1 == pb0))
                continue;
            PaintersPoint c{};
            if (!paintersSegmentCross({pa0.x, pa0.y}, {pa1.x, pa1.y}, {pb0.x, pb0.y}, {pb1.x, pb1.y}, &c))
                continue;
            const IntPoint ci{std::trunc(c.x), std::trunc(c.y)};
            if ((ci == pa0 || ci == pa1) && (ci == pb0 || ci == pb1))
                continue;   // a shared vertex never decides
            const double za = depthAt(a, a0, a1, pa0, pa1, c);
            const double zb = depthAt(b, b0, b1, pb0, pb1, c);
            return za > zb ? 1 : -1;
        }
    }
    return paintersPolyInside(a, b) || paintersPolyInside(b, a) ? 2 : 0;
}


// The overlap test on prepared outlines: the same edge order, the crossing
// decided on exact integers, the crossing point and depths computed as the
// plain test computes them.
bool preparedInside(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b, const PaintersPrepared& pb);

// The crossing of a's edge a0-a1 with b's edge b0-b1, known to cross strictly
// inside both: 0 when it lies on a shared vertex (it never decides), else 1
// when a is behind there and -1 when in front.
int crossingOrder(const SubobjPoly* a, const PaintersPrepared& pa, int a0, int a1, const SubobjPoly* b,
                  const PaintersPrepared& pb, int b0, int b1)
{
    // The crossing point as paintersSegmentCross computes it (p = a0-a1, q = b0-b1).
    const int64_t ax0 = pa.x[a0], ay0 = pa.y[a0], ax1 = pa.x[a1], ay1 = pa.y[a1];
    const int64_t bx0 = pb.x[b0], by0 = pb.y[b0], bx1 = pb.x[b1], by1 = pb.y[b1];
    const int64_t dxp = ax1 - ax0, dyp = ay1 - ay0, dxq = bx0 - bx1, dyq = by0 - by1;
    const int64_t det = dxp * dyq - dyp * dxq;
    const int64_t ns = dyq * (bx0 - ax0) - dxq * (by0 - ay0);
    const double s = static_cast<double>(ns) / static_cast<double>(det);
    const PaintersPoint c{static_cast<double>(ax0) + s * static_cast<double>(dxp),
                          static_cast<double>(ay0) + s * static_cast<double>(dyp)};
    const double cx = std::trunc(c.x), cy = std::trunc(c.y);
    const auto at = [&](int64_t x, int64_t y) { return cx == static_cast<double>(x) && cy == static_cast<double>(y); };
    if ((at(ax0, ay0) || at(ax1, ay1)) && (at(bx0, by0) || at(bx1, by1)))
        return 0;   // a shared vertex never decides
    const IntPoint ea0{static_cast<double>(ax0), static_cast<double>(ay0)};
    const IntPoint ea1{static_cast<double>(ax1), static_cast<double>(ay1)};
    const IntPoint eb0{static_cast<double>(bx0), static_cast<double>(by0)};
    const IntPoint eb1{static_cast<double>(bx1), static_cast<double>(by1)};
    const double za = depthAt(a, a0, a1, ea0, ea1, c);
    const double zb = depthAt(b, b0, b1, eb0, eb1, c);
    return za > zb ? 1 : -1;
}

// The signs of q's three vertices against the lines of p's edges, in the
// edge order of the plain test (edge e runs from vertex e - 1, or 2 for e =
// 0, to vertex e), edge by edge; true (the rest of side not filled) as soon
// as one edge's line has all of q on its far side or on it, p lying on its
// near side (the side of p's turn): then no edges of the two cross strictly
// inside both.
bool triangleSidesSeparate(const PaintersPrepared& p, const PaintersPrepared& q, int side[3][3])
{
    const int64_t qx[3] = {q.x[0], q.x[1], q.x[2]}, qy[3] = {q.y[0], q.y[1], q.y[2]};
    const int turn = p.turn;
#pragma GCC unroll 3
    for (int e = 0; e < 3; ++e) {
        const int64_t dx = p.dx[e], dy = p.dy[e], c = p.c[e];
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const int64_t v = dx * qy[k] - dy * qx[k] + c;
            side[e][k] = (v > 0) - (v < 0);
        }
        if (turn != 0 && side[e][0] * turn <= 0 && side[e][1] * turn <= 0 && side[e][2] * turn <= 0)
            return true;
    }
    return false;
}

// pointInFan on a prepared triangle: the same operations on the same terms.
inline bool preparedFanHolds(double px, double py, const PaintersPrepared& b)
{
    const double det = b.det;
    if (det == 0.0)
        return false;
    const double wx = px - b.px[0], wy = py - b.py[0];
    const double n1 = wx * b.vy - wy * b.vx, n2 = b.ux * wy - b.uy * wx;
    if ((n1 < 0) != (det < 0) && n1 != 0 && std::fabs(n1) >= b.least)
        return false;
    if ((n2 < 0) != (det < 0) && n2 != 0 && std::fabs(n2) >= b.least)
        return false;
    const double l1 = n1 / det;
    const double l2 = n2 / det;
    return l1 >= 0 && l2 >= 0 && l1 + l2 <= 1;
}

// preparedInside for two prepared triangles.
inline bool triangleInside(const PaintersPrepared& a, const PaintersPrepared& b)
{
    for (int i = 0; i < 3; ++i) {
        const int32_t x = a.x[i], y = a.y[i];
        if ((b.x[0] == x && b.y[0] == y) || (b.x[1] == x && b.y[1] == y) || (b.x[2] == x && b.y[2] == y))
            continue;
        return preparedFanHolds(a.px[i], a.py[i], b);
    }
    return true;
}

int triangleOverlap(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b, const PaintersPrepared& pb)
{
    int sideA[3][3], sideB[3][3];   // [edge of one][vertex of the other]
    // b's sides are only needed when no edge line of a separates the two.
    if (!triangleSidesSeparate(pa, pb, sideA) && !triangleSidesSeparate(pb, pa, sideB)) {
        for (int ea = 0; ea < 3; ++ea) {
            const int a0 = ea == 0 ? 2 : ea - 1;
            for (int eb = 0; eb < 3; ++eb) {
                const int b0 = eb == 0 ? 2 : eb - 1;
                if (sideA[ea][b0] * sideA[ea][eb] >= 0 || sideB[eb][a0] * sideB[eb][ea] >= 0)
                    continue;
                if (const int r = crossingOrder(a, pa, a0, ea, b, pb, b0, eb))
                    return r;
            }
        }
    }
    return triangleInside(pa, pb) || triangleInside(pb, pa) ? 2 : 0;
}

int preparedOverlap(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b, const PaintersPrepared& pb)
{
    const int na = pa.count, nb = pb.count;
    if (na == 3 && nb == 3)
        return triangleOverlap(a, pa, b, pb);
    for (int ea = 0; ea < na; ++ea) {
        const int a0 = ea == 0 ? na - 1 : ea - 1, a1 = ea == 0 ? 0 : ea;
        const int64_t ax0 = pa.x[a0], ay0 = pa.y[a0], ax1 = pa.x[a1], ay1 = pa.y[a1];
        if (ax0 == ax1 && ay0 == ay1)
            continue;
        const int64_t dxp = ax1 - ax0, dyp = ay1 - ay0;
        for (int eb = 0; eb < nb; ++eb) {
            const int b0 = eb == 0 ? nb - 1 : eb - 1, b1 = eb == 0 ? 0 : eb;
            const int64_t bx0 = pb.x[b0], by0 = pb.y[b0], bx1 = pb.x[b1], by1 = pb.y[b1];
            if (bx0 == bx1 && by0 == by1)
                continue;
            if ((ax0 == bx0 && ay0 == by0 && ax1 == bx1 && ay1 == by1) ||
                (ax0 == bx1 && ay0 == by1 && ax1 == bx0 && ay1 == by0))
                continue;
            // paintersSegmentCross with p = a0-a1, q = b0-b1.
            const int64_t dxq = bx0 - bx1, dyq = by0 - by1;
            const int64_t det = dxp * dyq - dyp * dxq;
            if (det == 0)
                continue;
            const int64_t wx = bx0 - ax0, wy = by0 - ay0;
            const int64_t ns = dyq * wx - dxq * wy;
            const int64_t nt = dxp * wy - dyp * wx;
            const bool inside = det > 0 ? (ns > 0 && ns < det && nt > 0 && nt < det)
                                        : (ns < 0 && ns > det && nt < 0 && nt > det);
            if (!inside)
                continue;
            const double s = static_cast<double>(ns) / static_cast<double>(det);
            const PaintersPoint c{static_cast<double>(ax0) + s * static_cast<double>(dxp),
                                  static_cast<double>(ay0) + s * static_cast<double>(dyp)};
            const double cx = std::trunc(c.x), cy = std::trunc(c.y);
            const auto at = [&](int64_t x, int64_t y) { return cx == static_cast<double>(x) && cy == static_cast<double>(y); };
            if ((at(ax0, ay0) || at(ax1, ay1)) && (at(bx0, by0) || at(bx1, by1)))
                continue;   // a shared vertex never decides
            const IntPoint ea0{static_cast<double>(ax0), static_cast<double>(ay0)};
            const IntPoint ea1{static_cast<double>(ax1), static_cast<double>(ay1)};
            const IntPoint eb0{static_cast<double>(bx0), static_cast<double>(by0)};
            const IntPoint eb1{static_cast<double>(bx1), static_cast<double>(by1)};
            const double za = depthAt(a, a0, a1, ea0, ea1, c);
            const double zb = depthAt(b, b0, b1, eb0, eb1, c);
            return za > zb ? 1 : -1;
        }
    }
    return preparedInside(a, pa, b, pb) || preparedInside(b, pb, a, pa) ? 2 : 0;
}

// paintersPolyInside with the shared vertices found on the prepared outlines.
bool preparedInside(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b, const PaintersPrepared& pb)
{
    const int na = pa.count, nb = pb.count;
    int first = -1;
    for (int i = 0; i < na && first < 0; ++i) {
        bool shared = false;
        for (int k = 0; k < nb && !shared; ++k)
            shared = pb.x[k] == pa.x[i] && pb.y[k] == pa.y[i];
        if (!shared)
            first = i;
    }
    if (first < 0)
        return true;
    return pointInFan(a->x[first], a->y[first], b, nb);
}

} // namespace

// The edge lines of a prepared triangle (edge e from vertex e - 1, or 2 for
// e = 0, to vertex e) and the sign of its area.
static void prepareTriangleLines(PaintersPrepared& p)
{
    for (int e = 0; e < 3; ++e) {
        const int e0 = e == 0 ? 2 : e - 1;
        const int64_t dx = static_cast<int64_t>(p.x[e]) - p.x[e0], dy = static_cast<int64_t>(p.y[e]) - p.y[e0];
        p.dx[e] = static_cast<int32_t>(dx);
        p.dy[e] = static_cast<int32_t>(dy);
        p.c[e] = dy * p.x[e0] - dx * p.y[e0];
    }
    const int64_t v = (static_cast<int64_t>(p.x[1]) - p.x[0]) * (static_cast<int64_t>(p.y[2]) - p.y[0]) -
                      (static_cast<int64_t>(p.y[1]) - p.y[0]) * (static_cast<int64_t>(p.x[2]) - p.x[0]);
    p.turn = (v > 0) - (v < 0);
}

// The own vertices of a prepared triangle and the terms of pointInFan's one
// fan triangle (0, 1, 2).
static void prepareTriangleFan(const SubobjPoly* poly, PaintersPrepared& p)
{
    for (int i = 0; i < 3; ++i) {
        p.px[i] = poly->x[i];
        p.py[i] = poly->y[i];
    }
    const double x0 = p.px[0], y0 = p.py[0];
    p.ux = p.px[1] - x0;
    p.uy = p.py[1] - y0;
    p.vx = p.px[2] - x0;
    p.vy = p.py[2] - y0;
    p.det = p.ux * p.vy - p.uy * p.vx;
    p.least = std::fabs(p.det) * 0x1p-900;
}

void paintersPreparePoly(const SubobjPoly* poly, PaintersPrepared* out)
{
    out->count = -1;
    if (!poly)
        return;
    const int n = effectiveCount(poly);
    if (n > kPaintersPreparedMax)
        return;
    // A truncated coordinate within +-2^20 is one below 2^20 + 1 in
    // magnitude; the conversion truncates it.
    constexpr double kBeyond = 1048577.0;   // 2^20 + 1
    for (int i = 0; i < n; ++i) {
        const double x = poly->x[i], y = poly->y[i];
        if (!(std::fabs(x) < kBeyond && std::fabs(y) < kBeyond))
            return;
        out->x[i] = static_cast<int32_t>(x);
        out->y[i] = static_cast<int32_t>(y);
    }
    if (n == 3) {
        prepareTriangleLines(*out);
        prepareTriangleFan(poly, *out);
    }
    out->count = n;
}

int paintersPreparedOverlap(const SubobjPoly* a, const PaintersPrepared& pa, const SubobjPoly* b, const PaintersPrepared& pb)
{
    ++gOverlapTests;
    if (pa.count < 0 || pb.count < 0)
        return plainOverlap(a, b);
    return preparedOverlap(a, pa, b, pb);
}

int paintersPolyOverlap(const SubobjPoly* a, const SubobjPoly* b)
{
    PaintersPrepared pa{}, pb{};
    paintersPreparePoly(a, &pa);
    paintersPreparePoly(b, &pb);
    return paintersPreparedOverlap(a, pa, b, pb);
}

bool paintersPolyInside(const SubobjPoly* a, const SubobjPoly* b)
{
    const int na = effectiveCount(a), nb = effectiveCount(b);
    int first = -1;
    for (int i = 0; i < na && first < 0; ++i) {
        const IntPoint v = intPoint(a, i);
        bool shared = false;
        for (int k = 0; k < nb && !shared; ++k)
            shared = intPoint(b, k) == v;
        if (!shared)
            first = i;
    }
    if (first < 0)
        return true;
    return pointInFan(a->x[first], a->y[first], b, nb);
}

namespace {

// True when (px, py) lies in one of the fan triangles of b's first nb vertices.
bool pointInFan(double px, double py, const SubobjPoly* b, int nb)
{
    if (nb < 3)
        return false;
    for (int k = 2; k < nb; ++k) {
        const double x0 = b->x[0], y0 = b->y[0];
        const double ux = b->x[k - 1] - x0, uy = b->y[k - 1] - y0;
        const double vx = b->x[k] - x0, vy = b->y[k] - y0;
        const double det = ux * vy - uy * vx;
        if (det == 0.0)
            continue;   // a degenerate fan triangle holds nothing
        const double wx = px - x0, wy = py - y0;
        const double n1 = wx * vy - wy * vx, n2 = ux * wy - uy * wx;
        // A numerator of the other sign than det, too large for its quotient
        // to round to zero, makes that quotient negative: no division needed.
        const double least = std::fabs(det) * 0x1p-900;
        if ((n1 < 0) != (det < 0) && n1 != 0 && std::fabs(n1) >= least)
            continue;
        if ((n2 < 0) != (det < 0) && n2 != 0 && std::fabs(n2) >= least)
            continue;
        const double l1 = n1 / det;
        const double l2 = n2 / det;
        if (l1 >= 0 && l2 >= 0 && l1 + l2 <= 1)
            return true;
    }
    return false;
}

} // namespace

int paintersPlainOverlapForTest(const SubobjPoly* a, const SubobjPoly* b) { return plainOverlap(a, b); }

long paintersOverlapTestsForTest() { return gOverlapTests; }
void paintersResetOverlapTestsForTest() { gOverlapTests = 0; }
