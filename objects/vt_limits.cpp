// Value types, group "limits and bounds": limits of the finite values of a
// data set, limits of data constrained to a box in other coordinates, and the
// bounding boxes of device points with their conversions to pixel rectangles.
#include <cmath>
#include <vector>

#include "objects/valuetypes.h"
#include "objects/vt_internal.h"

// ---- finite limits ------------------------------------------------------------------------

FiniteLimits finite_limits(const double* values, size_t count)
{
    // The limits start inverted, so data without a finite value returns min above max, which
    // callers can test for. For -3, 0, NaN, 5, 2 the result is min -3, max 5, largest negative -3
    // and smallest positive 2.
    double big = utGetRealMax();
    FiniteLimits r{big, -big, -big, big};
    for (size_t i = 0; i < count; ++i) {
        double v = values[i];
        if (!std::isfinite(v))
            continue;
        if (v < r.min)
            r.min = v;
        if (v > r.max)
            r.max = v;
        // Zero updates neither of the two signed limits.
        if (v < 0 && v > r.largestNegative)
            r.largestNegative = v;
        if (v > 0 && v < r.smallestPositive)
            r.smallestPositive = v;
    }
    return r;
}

FiniteLimits Matrix_finite_limits(const nxArray* value)
{
    vtDoubles d(value);
    return finite_limits(d.data(), d.count());
}

FiniteLimits NReals_finite_limits(const NReals* value)
{
    // A null list is handled like an empty one and returns the inverted starting limits.
    if (!value)
        return finite_limits(nullptr, 0);
    return finite_limits(value->values, static_cast<size_t>(value->count));
}

// ---- constrained limits ---------------------------------------------------------------------

namespace {
// Works directly on the caller's limits array. Rows of constrained coordinates form the fixed box
// and are only read; the other rows grow as points are added.
struct Walker {
    double (*limits)[2];
    const int* constrained;

    bool inside(const double p[3]) const
    {
        // Points on a limit count as inside, and unconstrained coordinates are not tested.
        for (int c = 0; c < 3; ++c)
            if (constrained[c] && !(p[c] >= limits[c][0] && p[c] <= limits[c][1]))
                return false;
        return true;
    }

    void widen(const double p[3]) const
    {
        for (int c = 0; c < 3; ++c) {
            if (constrained[c])
                continue;
            if (p[c] < limits[c][0])
                limits[c][0] = p[c];
            if (p[c] > limits[c][1])
                limits[c][1] = p[c];
        }
    }

    // The point where the segment from `from` towards `to` reaches the box: the
    // largest fraction at which a constrained coordinate of `from` that lies
    // outside its limits reaches the violated limit; added when it is > 0.
    void addCrossing(const double from[3], const double to[3]) const
    {
        // With x limited to 0..10, going from (-5, 0) to (5, 20) gives f = (0 + 5) / 10 = 0.5, so
        // the point (0, 10) is added and y grows to include 10.
        double f = 0.0;
        for (int c = 0; c < 3; ++c) {
            if (!constrained[c])
                continue;
            double limit;
            if (from[c] < limits[c][0])
                limit = limits[c][0];
            else if (from[c] > limits[c][1])
                limit = limits[c][1];
            else
                continue;
            double span = to[c] - from[c];
            // A coordinate that does not change along the segment cannot reach its limit, and
            // dividing by the span would fail.
            if (span == 0.0)
                continue;
            double fc = (limit - from[c]) / span;
            if (fc > f)
                f = fc;
        }
        if (!(f > 0.0))
            return;
        double p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = from[c] + f * (to[c] - from[c]);
        // Only unconstrained coordinates are widened, so rounding in the constrained ones cannot
        // move the box.
        widen(p);
    }

    bool straddles(const double a[3], const double b[3]) const
    {
        for (int c = 0; c < 3; ++c) {
            if (!constrained[c])
                continue;
            // The comparisons are strict, so a segment that merely touches a limit from outside
            // does not count.
            double lo = std::fmin(a[c], b[c]);
            double hi = std::fmax(a[c], b[c]);
            if (!(lo < limits[c][1] && hi > limits[c][0]))
                return false;
        }
        return true;
    }
};
}   // namespace

void constrained_data_limits(double limits[3][2], const int constrained[3], const double* x,
                             size_t xCount, const double* y, size_t yCount, const double* z,
                             size_t zCount, bool closed)
{
    // When the x and y counts differ, the limits are left unchanged without a warning.
    if (xCount != yCount)
        return;
    size_t n = xCount;
    int nConstrained = 0;
    for (int c = 0; c < 3; ++c)
        if (constrained[c])
            ++nConstrained;
    // The search needs at least one coordinate to define the box and at least one to measure.
    if (nConstrained == 0 || nConstrained == 3) {
        nxWarningMsgTxt("Missing constraining (%d) or unconstraining (%d) data", nConstrained,
                        3 - nConstrained);
        return;
    }
    if (n == 0)
        return;
    // A z array that is missing or of another length is ignored, and the data is taken to lie in
    // the plane z = 0.
    bool zeroZ = !z || zCount != n;
    auto point = [&](size_t i, double p[3]) {
        p[0] = x[i];
        p[1] = y[i];
        p[2] = zeroZ ? 0.0 : z[i];
    };
    auto finite = [](const double p[3]) {
        return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    };
    Walker w{limits, constrained};
    double prev[3];
    bool havePrev = false;
    // Starting from the last point makes the closing segment, last to first, the first one
    // examined. If that point is not finite, there is no closing segment.
    if (closed) {
        point(n - 1, prev);
        havePrev = finite(prev);
    }
    for (size_t i = 0; i < n; ++i) {
        double cur[3];
        point(i, cur);
        if (!finite(cur)) {
            havePrev = false;   // the path breaks here
            continue;
        }
        // Without a predecessor the point is paired with itself. Both ends are then inside or
        // outside together and no crossing is added, so only the point itself can widen the
        // limits.
        if (!havePrev)
            std::memcpy(prev, cur, sizeof cur);
        bool prevIn = w.inside(prev);
        bool curIn = w.inside(cur);
        if (curIn)
            w.widen(cur);
        // addCrossing has to start from the outside end, which is why the arguments are swapped
        // when the path leaves the box.
        if (!prevIn && curIn) {
            w.addCrossing(prev, cur);          // entry
        } else if (prevIn && !curIn) {
            w.addCrossing(cur, prev);          // exit, measured from the current point
        } else if (!prevIn && !curIn && w.straddles(prev, cur)) {
            // Both ends are outside but the segment spans the box, so it is measured from each
            // end. With x limited to 0..10, (-10, 0) to (20, 30) adds y = 10 one way and y = 20
            // the other.
            w.addCrossing(prev, cur);
            w.addCrossing(cur, prev);
        }
        std::memcpy(prev, cur, sizeof cur);
        havePrev = true;
    }
}

// ---- bounding boxes ---------------------------------------------------------------------------

RealBounds pixel_points_bounds(const double (*points)[3], size_t count)
{
    // The box starts inverted and stays so when no point counts. A coordinate of -32768 marks a
    // point to skip, and a NaN coordinate has no effect because fmin and fmax return the other
    // argument.
    RealBounds b{32767.0, 32767.0, -32768.0, -32768.0};
    for (size_t i = 0; i < count; ++i) {
        double px = points[i][0];
        double py = points[i][1];
        if (px == -32768.0 || py == -32768.0)
            continue;
        b.xmin = std::fmin(b.xmin, px);
        b.ymin = std::fmin(b.ymin, py);
        b.xmax = std::fmax(b.xmax, px);
        b.ymax = std::fmax(b.ymax, py);
    }
    return b;
}

Rect int_points_bounds(const int (*points)[2], size_t count)
{
    Rect r{32767, 32767, -32768, -32768};   // top, left, bottom, right
    for (size_t i = 0; i < count; ++i) {
        int px = points[i][0];
        int py = points[i][1];
        // The same marker value as in pixel_points_bounds excludes the whole point, even if just
        // one coordinate has it.
        if (px == -32768 || py == -32768)
            continue;
        if (px < r.left)
            r.left = px;
        if (py < r.top)
            r.top = py;
        if (px > r.right)
            r.right = px;
        if (py > r.bottom)
            r.bottom = py;
    }
    return r;
}

Rect RealBounds_to_Rect(const RealBounds& bounds)
{
    // Both constants lie 10 inside the 32-bit integer range. The lower edges are clamped from
    // below and the upper ones from above, so an infinite box becomes a very large finite one.
    constexpr double lowest = -2147483638.0;
    constexpr double highest = 2147483637.0;
    auto low = [](double v) { return v > lowest ? v : lowest; };     // NaN becomes lowest
    auto high = [](double v) { return v < highest ? v : highest; };  // NaN becomes highest
    Rect r;
    r.left = utDbl2Int(low(bounds.xmin));
    r.top = utDbl2Int(low(bounds.ymin));
    r.right = utDbl2Int(high(bounds.xmax));
    r.bottom = utDbl2Int(high(bounds.ymax));
    return r;
}

Rect RealRect_to_Rect(const RealRect& rect, const Rect& reference)
{
    // Converts a rectangle counted from 1 at the lower left into edges measured downwards. With
    // reference left 0 and bottom 100, x 1, y 1, width 20 and height 10 give left 0, top 90, right
    // 20 and bottom 100.
    Rect r;
    r.left = utDbl2Int(static_cast<double>(reference.left) + rect.x - 1.0);
    r.top = utDbl2Int(static_cast<double>(reference.bottom) - (rect.height + rect.y - 1.0));
    // This uses the left edge already converted to an integer, so left must be set first.
    r.right = utDbl2Int(static_cast<double>(r.left) + rect.width);
    r.bottom = utDbl2Int(static_cast<double>(reference.bottom) - (rect.y - 1.0));
    return r;
}
