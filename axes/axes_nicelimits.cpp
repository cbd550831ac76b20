// The nice step search (pick_nice_limits), the tick-count bounds of an axis
// (tick_count_bounds) and the whole-decade limits of log axes
// (log_nice_limits); see axes/axes_ticks.h.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_pixels.h"
#include "axes/axes_ticks.h"
#include "figure/displaymgr.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"

namespace {

// The constants of the tick selection, in this order: the count search start,
// the steps, the two log-thinning fractions, the default limits.
constexpr int kCountStart[2] = {3, 11};
constexpr double kSteps[3] = {1.0, 2.0, 5.0};

bool isFiniteValue(double v) { return std::isfinite(v); }

// An integer part (truncation toward zero) of a finite value, saturated.
int wholePart(double v)
{
    const double t = std::trunc(v);
    // The test is negated so that NaN also takes this branch: it returns -2147483647 and never
    // reaches the cast, which is undefined outside the int range.
    if (!(t > -2147483647.0))
        return -2147483647;
    if (!(t < 2147483647.0))
        return 2147483647;
    return static_cast<int>(t);
}

} // namespace

// Tries each tick count n from nmin to nmax with a step of 1, 2 or 5 times a power of ten. With
// inside = 0 it keeps the shortest span of ticks covering the limits, otherwise the longest span
// within them. *lo and *hi become the first and last tick and the count is returned; 0 means no
// count was accepted. Limits or ticks that are not finite give 3.
int pick_nice_limits(double* lo, double* hi, int nmin, int nmax, int inside)
{
    if (*lo == -HUGE_VAL || *hi == HUGE_VAL)
        return 3;
    double low, high;
    if (*lo < *hi) {
        low = *lo;
        high = *hi;
    } else {
        // Equal or reversed limits are swapped and widened, so 3 and 3 become 2.95 and 3.05 and
        // the range below is positive.
        low = *hi - 0.05;
        high = *lo + 0.05;
    }
    double best = inside ? DBL_MIN : DBL_MAX;
    int result = 0;
    for (int n = nmin; n <= nmax; ++n) {
        const double raw = (high - low) / (n - 1);
        const double L = std::log10(raw);
        if (!isFiniteValue(L))
            return 3;
        // Negative logarithms go one lower, which keeps m at 1 or more: a raw step of 0.7 has L =
        // -0.15, so e = -1 and m = 7. Outside mode then turns m = 7 into 0.7 with e = 0, giving
        // the step 1.
        int e = wholePart(L) - (L < 0.0 ? 1 : 0);
        double m = raw / std::pow(10.0, e);
        if (!inside && m > 5.0) {
            m /= 10.0;
            e += 1;
        }
        int k = m <= kSteps[0] ? 1 : (m <= kSteps[1] ? 2 : 3);
        if (inside == 1 && k > 1)
            k -= 1;
        double first = 0.0, last = 0.0;
        for (;;) {
            const double step = std::pow(10.0, e) * kSteps[k - 1];
            first = (inside ? std::ceil(low / step) : std::floor(low / step)) * step;
            last = first + step * (n - 1);
            bool tooSmall = false;
            auto shifting = [&] {
                return inside ? high - last > step : (last < high && high - last > DBL_EPSILON * std::fabs(last));
            };
            while (shifting()) {
                first += step;
                last = first + step * (n - 1);
                if (!isFiniteValue(first) || !isFiniteValue(last))
                    break;
                // The ticks had to slide up past the low limit to reach the high one, so this step
                // cannot span the range. For 4 to 13 with n = 3, step 5 starts at 0, 5, 10 and
                // slides to 5, 10, 15; the next step, 10, gives 0, 10, 20.
                if (first - low > 0.005 * step) {
                    tooSmall = true;
                    break;
                }
            }
            if (!tooSmall)
                break;
            if (k < 3) {
                ++k;
            } else {
                k = 1;
                ++e;
            }
        }
        if (!isFiniteValue(first) || !isFiniteValue(last))
            return 3;
        bool accept;
        if (!inside) {
            const bool covers = last >= high || high - last <= DBL_EPSILON * std::fabs(last);
            // The first count is taken unconditionally, so that later ones have something to beat.
            // A tie goes to the larger count: 0 to 10 with n from 3 to 11 ends at 11 ticks, not 3
            // or 6.
            accept = (first <= low && covers && last - first <= best) || n == nmin;
        } else {
            accept = first >= low && last - high <= DBL_EPSILON * std::fabs(high) && last - first >= best;
        }
        if (accept) {
            *lo = first;
            *hi = last;
            best = last - first;
            result = n;
        }
    }
    return result;
}

// Works on the base-10 exponents of the limits, which must be positive. Mode 0 hands back the
// limits as values, any other mode as exponents; the result is the tick count.
int log_nice_limits(double* lo, double* hi, int nmax, int mode)
{
    double Llo = std::log10(*lo), Lhi = std::log10(*hi);
    int count;
    if (std::trunc(Llo) == std::trunc(Lhi)) {
        count = nmax - 1;
    } else {
        double Flo = std::trunc(Llo), Fhi = std::trunc(Lhi);
        // Each end moves out to a whole decade unless it is within about 0.5% of one: 0.02 goes to
        // exponent -2, while 0.0996 stays at -1.
        if (1.005 * *lo < std::pow(10.0, Flo))
            Flo -= 1.0;
        if (0.995 * *hi > std::pow(10.0, Fhi))
            Fhi += 1.0;
        Llo = Flo;
        Lhi = Fhi;
        // Both end decades count, and the extra half absorbs rounding before truncation: exponents
        // -2 to 3 give 6.5, hence 6.
        count = wholePart(Fhi - Flo + 1.5);
    }
    if (count > nmax)
        count = pick_nice_limits(&Llo, &Lhi, 2, nmax, 0);
    if (mode == 0) {
        *lo = std::pow(10.0, Llo);
        *hi = std::pow(10.0, Lhi);
        // The power underflowed, so the smallest positive double stands in for zero, and the high
        // limit is kept above it.
        if (*lo == 0.0) {
            *lo = DBL_EPSILON * DBL_MIN;
            if (!(*hi > *lo))
                *hi = 10.0 * *lo;
        }
        if (*hi == HUGE_VAL) {
            *hi = DBL_MAX;
            if (!(*lo < *hi))
                *lo = DBL_MAX / 10.0;
        }
    } else {
        // A tick beyond the double range is dropped: the end moves in by one
        // tick spacing (that of the ticks as they were).
        if (std::pow(10.0, Llo) == 0.0 && count > 1) {
            const double spacing = (Lhi - Llo) / (count - 1);
            --count;
            Llo += spacing;
        }
        if (std::pow(10.0, Lhi) == HUGE_VAL && count > 1) {
            // The spacing is taken again from the already adjusted low end and count, so it is
            // unchanged if the low tick was dropped.
            const double spacing = (Lhi - Llo) / (count - 1);
            --count;
            Lhi -= spacing;
        }
        *lo = Llo;
        *hi = Lhi;
    }
    return count;
}

// Projects the axis's unit vector to pixels and divides its extent by the size of a label to bound
// the number of ticks.
void tick_count_bounds(AxisRenderData* data, int axis, int* nmin, int* nmax, double* horizontalExtent, int* direction)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    wm_SetWindowFont(window, d->font);

    const double unit[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    int32_t x0, y0, x1, y1;
    double depth;
    gs_normalized3Dpoint_to_pixel(0.0, 0.0, 0.0, axes, &x0, &y0, &depth);
    gs_normalized3Dpoint_to_pixel(unit[0], unit[1], unit[2], axes, &x1, &y1, &depth);
    const double dx = std::fabs(static_cast<double>(x1) - x0), dy = std::fabs(static_cast<double>(y1) - y0);
    const double slope = dx == 0.0 ? 1.0 : dy / dx;
    if (horizontalExtent)
        *horizontalExtent = dx;
    if (direction)
        *direction = x1 >= x0 ? 1 : -1;

    double height = wm_StringHeight(window, "0") + 2.0 * wm_StringDescent(window, "0");
    double width = 6.0 * wm_StringWidth(window, "0");
    if (d->scale[axis] == 1) {
        height *= 1.5;
        width *= 1.5;
    }
    if (slope > 0.9)
        height *= 1.5;
    const double byWidth = width == 0.0 ? HUGE_VAL : dx / width;
    const double byHeight = height == 0.0 ? HUGE_VAL : dy / height;
    const double fit = std::max(byWidth, byHeight);
    // Ticks are one more than the gaps that fit: 300 pixels at 42 per label give 7.14, hence 8.
    // The cap is tested first because fit may be HUGE_VAL.
    int most = fit >= kCountStart[1] ? kCountStart[1] : std::min(kCountStart[1], wholePart(fit) + 1);

    const double low = data->renderLimits[axis][0], high = data->renderLimits[axis][1];
    const bool straddles = low < 0.0 && 0.0 < high;
    // An axis with zero strictly inside its limits gets at least three ticks, so *nmin is then 3
    // as well.
    most = std::max(most, straddles ? 3 : 2);
    int least;
    if (most < kCountStart[0]) {
        least = most;
        most += 1;
    } else {
        least = (most == 3 && !straddles) ? 2 : kCountStart[0];
    }
    *nmin = least;
    *nmax = most;
}
