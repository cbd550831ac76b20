// Utilities: numbers — the checked double-to-int conversion, rounding, the
// machine constants and the degree-based sine and cosine.
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/ut.h"

// Plain numeric helpers that share no state: a double-to-int conversion that saturates, constants
// and classifications from the standard library, a relative comparison, and sine and cosine in
// degrees. Both trigonometric functions fold the angle into one turn, answer the quarter turns
// exactly and leave other angles to the radian functions.
int utDbl2Int(double x)
{
    if (std::isnan(x))
        return 0;
    double t = std::trunc(x);
    // The limits are tested before the cast because casting an out-of-range double to int is
    // undefined. Infinities end here too.
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(t);
}

double utRound(double x)
{
    return std::round(x);
}

double utGetEps() { return DBL_EPSILON; }
double utGetRealMax() { return DBL_MAX; }
double utGetRealMin() { return DBL_MIN; }
double utGetNaN() { return std::numeric_limits<double>::quiet_NaN(); }
double utGetInf() { return std::numeric_limits<double>::infinity(); }
double utGetPI() { return 3.14159265358979323846; }
bool utFinite(double x) { return std::isfinite(x); }
bool utIsNaN(double x) { return std::isnan(x); }
bool utIsInf(double x) { return std::isinf(x); }

bool utEqualWithinEps(double a, double b)
{
    if (a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    // The tolerance is relative: near 1000 it is about 2.2e-13.
    return std::fabs(a - b) <= DBL_EPSILON * std::fmax(std::fabs(a), std::fabs(b));
}

namespace {

// Reduces degrees to [0, 360); NaN and infinities stay NaN.
double reduceDegrees(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r < 0)
        r += 360.0;
    // A tiny negative remainder such as -1e-20 plus 360 rounds to exactly 360, which must fold to
    // 0.
    if (r >= 360.0)
        r = 0.0;
    return r;
}

} // namespace

double utSinDeg(double degrees)
{
    double r = reduceDegrees(degrees);
    if (r == 0.0 || r == 180.0)
        return 0.0;
    if (r == 90.0)
        return 1.0;
    if (r == 270.0)
        return -1.0;
    return std::sin(r * (utGetPI() / 180.0));
}

double utCosDeg(double degrees)
{
    double r = reduceDegrees(degrees);
    if (r == 90.0 || r == 270.0)
        return 0.0;
    if (r == 0.0)
        return 1.0;
    if (r == 180.0)
        return -1.0;
    return std::cos(r * (utGetPI() / 180.0));
}
