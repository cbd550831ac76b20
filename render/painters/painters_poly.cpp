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

} // namespace

double doubleArrayMin(const double* values, int count)
{
    double m = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        if (std::isnan(values[i]))
            return values[i];
        m = values[i] < m ? values[i] : m;
    }
    return m;
}

double doubleArrayMax(const double* values, int count)
{
    double m = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        if (std::isnan(values[i]))
            return values[i];
        m = values[i] > m ? values[i] : m;
    }
    return m;
}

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
    d->xmin = doubleArrayMin(poly->x, poly->count);
    d->xmax = doubleArrayMax(poly->x, poly->count);
    d->ymin = doubleArrayMin(poly->y, poly->count);
    d->ymax = doubleArrayMax(poly->y, poly->count);
    d->zmin = doubleArrayMin(poly->z, poly->count);
    d->zmax = doubleArrayMax(poly->z, poly->count);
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

int paintersPolyOverlap(const SubobjPoly* a, const SubobjPoly* b)
{
    ++gOverlapTests;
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
    if (nb < 3)
        return false;
    const double px = a->x[first], py = a->y[first];
    for (int k = 2; k < nb; ++k) {
        const double x0 = b->x[0], y0 = b->y[0];
        const double ux = b->x[k - 1] - x0, uy = b->y[k - 1] - y0;
        const double vx = b->x[k] - x0, vy = b->y[k] - y0;
        const double det = ux * vy - uy * vx;
        if (det == 0.0)
            continue;   // a degenerate fan triangle holds nothing
        const double wx = px - x0, wy = py - y0;
        const double l1 = (wx * vy - wy * vx) / det;
        const double l2 = (ux * wy - uy * wx) / det;
        if (l1 >= 0 && l2 >= 0 && l1 + l2 <= 1)
            return true;
    }
    return false;
}

long paintersOverlapTestsForTest() { return gOverlapTests; }
void paintersResetOverlapTestsForTest() { gOverlapTests = 0; }
