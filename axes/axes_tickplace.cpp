// Tick placement: the count search with its retry schedule, the tick values
// of linear and log axes, the step of the minor ticks, and the small label
// helpers (label_exponent, median3, trim_tick_label); see axes/axes_ticks.h.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_stores.h"
#include "axes/axes_ticks.h"

namespace {

// The log-thinning fractions of the tick constants and the minor factors.
constexpr double kNearDecade = 0.05;
constexpr double kDecadeRoom = 0.305;
// The factors multiply to 10 and split a decade step into 5, 2 and 1 times the next lower power.
// minor_tick_step divides by them in order and multiplies them back in reverse.
constexpr double kMinorFactors[3] = {2.0, 2.5, 2.0};

int pickNice(double* lo, double* hi, int nmin, int nmax, int inside, void*)
{
    return pick_nice_limits(lo, hi, nmin, nmax, inside);
}

// The negated comparisons send NaN into the first branch, where it becomes 0; values outside the
// range stop at plus or minus 2147483647 instead of overflowing the cast.
int saturatedInt(double v)
{
    if (!(v > -2147483647.0))
        return v != v ? 0 : -2147483647;
    if (!(v < 2147483647.0))
        return 2147483647;
    return static_cast<int>(v);
}

// The caller owns the list and releases it with free_NReals; an empty vector gives a list with
// count 0.
NReals* valuesFrom(const std::vector<double>& values)
{
    NReals* out = create_NReals(static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), out->values);
    return out;
}

} // namespace

// With nmin 3 and nmax 5 the tries are 3 to 5, then the single counts 6 to 11, then 2 to 5. After
// that the bound grows and the next round starts with 6 to 12. The bound B runs 11, 16, 24, 36,
// 54, 81, 121, and a failure at 121 ends the search.
int search_tick_count_with(NicePicker pick, void* arg, double* lo, double* hi, int nmin, int nmax, int inside)
{
    int B = 11, C = 3, c = 0;
    int a = nmin, b = nmax;
    const double savedLo = *lo, savedHi = *hi;
    for (;;) {
        const int n = pick(lo, hi, a, b, inside, arg);
        // A failed pick may have changed lo and hi, so they are restored before the next try, and
        // also before 0 is returned.
        if (n != 0)
            return n;
        *lo = savedLo;
        *hi = savedHi;
        if (B >= 100)
            return 0;
        // Single counts upward only until the first step down below nmin in
        // this round; then downward to the floor, then a wider bound (read
        // literally, the upward step would follow every downward one, and
        // the bound would never grow).
        if (b < B && c == 0) {
            a = b = b + 1;
        } else if (a > C) {
            ++c;
            a = nmin - c;
            b = nmax;
        } else {
            // With the floor at nmin + 1, later rounds make one downward try at nmin - 1, whereas
            // the first round goes down as far as 3.
            C = nmin + 1;
            a = nmax + 1;
            b = B + 1;
            B = static_cast<int>(1.5 * B);
            c = 0;
        }
    }
}

int search_tick_count(AxisRenderData* data, int axis, double* lo, double* hi, int nmin, int nmax)
{
    AxesData* d = axesDataChecked(data->axes);
    // Fixed or fitted limits cannot move to meet the ticks, so the ticks have to fall inside them.
    const int inside = (d->limMode[axis] == 0 || data->fitted[axis]) ? 1 : 0;
    return search_tick_count_with(pickNice, nullptr, lo, hi, nmin, nmax, inside);
}

NReals* make_tick_values(AxisRenderData*, int, int count, double first, double last, double low, double high,
                         int scale)
{
    std::vector<double> values;
    if (count <= 0)
        return valuesFrom(values);
    double spacing = count > 1 ? (last - first) / (count - 1) : 0.0;
    // The span of two finite ends can overflow. For -1e308 to 1e308 with 3 ticks, spacing is (-1 -
    // 1) / 2 = -1 as a ratio, and the factors 1, 0 and -1 on first give -1e308, 0 and 1e308.
    const bool ratio = count > 1 && !std::isfinite(last - first) && std::isfinite(first) && std::isfinite(last);
    if (ratio)
        spacing = (last / first - 1.0) / (count - 1);
    auto at = [&](int i) { return ratio ? first * (1.0 + i * spacing) : first + i * spacing; };
    if (scale != 1) {
        for (int i = 0; i < count; ++i)
            values.push_back(at(i));
        return valuesFrom(values);
    }
    const bool negative = high < 0.0;
    const double sign = negative ? -1.0 : 1.0;
    for (int i = 0; i < count; ++i) {
        // On a negative axis the exponents belong to the mirrored range, so they are walked from
        // the last to the first to keep the values ascending: exponents 0 to 3 give -1000, -100,
        // -10, -1.
        const double v = negative ? -std::pow(10.0, at(count - 1 - i)) : std::pow(10.0, at(i));
        if (v >= low && v <= high)
            values.push_back(v);
    }
    const double lo = first, hi = last;
    const double D = std::ceil(lo), U = std::floor(hi);
    if (U > D)
        return valuesFrom(values);
    // With a single whole decade inside, exponents 0.5 to 1.5 keep one tick at 10, because 0.5
    // above the decade is more than 0.305. For 0.5 to 1.2 only 0.2 is left above it, so fractional
    // powers are used instead.
    const bool exception = hi - U < kDecadeRoom && (D - lo < kNearDecade || hi - U > kDecadeRoom * 0.04);
    if (U == D && !exception) {
        values.assign(1, sign * std::pow(10.0, D));
        return valuesFrom(values);
    }
    // No whole decade inside (or too little room around the one there is):
    // ticks at powers F / G for the smallest factor G that separates them.
    double G = 1.0;
    // For exponents 0.5 to 1.2 the factor 10 gives F from 5 to 12; with count 4 the step is 2 and
    // the ticks are 10 to the 0.5, 0.7, 0.9 and 1.1. The bound on G ends the loop when the two
    // ends coincide.
    while (G < 1e300 && !(std::ceil(lo * G) < std::floor(hi * G)))
        G *= 10.0;
    const double Fa = std::ceil(lo * G), Fb = std::floor(hi * G);
    if (!(Fa < Fb) || !std::isfinite(Fa) || !std::isfinite(Fb) || Fb - Fa > 1e6)
        return valuesFrom(values);
    double h = Fb - Fa;
    if (count == 3 && std::fmod(h, 2.0) == 0.0 && h > 1.0)
        h /= 2.0;
    else if (count > 3)
        h = std::max(1.0, std::ceil((h + 1.0) / count));
    values.clear();
    for (double F = Fa; F <= Fb; F += h)
        values.push_back(sign * std::pow(10.0, F / G));
    if (negative)
        std::reverse(values.begin(), values.end());
    return valuesFrom(values);
}

void place_axis_ticks(AxisRenderData* data)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    if (d->tickDirMode == 1)
        axesStoreTickDir(axes, d->dimension == 2 ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
        const double low = data->renderLimits[k][0], high = data->renderLimits[k][1];
        if (d->tickMode[k] == 1) {
            double lo = low, hi = high;
            int nmin = 0, nmax = 0;
            tick_count_bounds(data, k, &nmin, &nmax);
            NReals* values = nullptr;
            if (d->scale[k] != 1) {
                const int count = search_tick_count(data, k, &lo, &hi, nmin, nmax);
                values = make_tick_values(data, k, count, lo, hi, low, high, 0);
            } else if (low > 0.0) {
                const int count = log_nice_limits(&lo, &hi, nmax, 1);
                values = make_tick_values(data, k, count, lo, hi, low, high, 1);
            } else if (high < 0.0) {
                // log_nice_limits needs a positive range, so -1000 to -1 is searched as 1 to 1000;
                // make_tick_values sees high below zero and restores the sign and the order.
                lo = -high;
                hi = -low;
                const int count = log_nice_limits(&lo, &hi, nmax, 1);
                values = make_tick_values(data, k, count, lo, hi, low, high, 1);
            } else {
                // Limits that reach zero cannot carry decades: the two ends.
                values = create_NReals(2);
                values->values[0] = low;
                values->values[1] = high;
            }
            data->tickCounts[k] = static_cast<int16_t>(std::min(values->count, 32767));
            data->firstTickOffsets[k] = 0;
            try {
                axesStoreTicks(axes, k, values);
            } catch (...) {
                free_NReals(values);
                throw;
            }
            free_NReals(values);
        } else {
            axisRenderDataEnsureTicks(data, k);
            const NReals* ticks = data->tickValues[k];
            // Just the first index and the count are kept, so the visible ticks must be neighbours
            // in the list, as they are in a sorted one. Ticks 0, 2, 4, 6, 8 within limits 3 to 7
            // give first 2 and count 2; with none visible the offset is 0.
            int count = 0, first = -1;
            for (int i = 0; i < ticks->count; ++i) {
                const double v = ticks->values[i];
                if (low <= v && v <= high) {
                    if (first < 0)
                        first = i;
                    ++count;
                }
            }
            data->tickCounts[k] = static_cast<int16_t>(std::min(count, 32767));
            data->firstTickOffsets[k] = static_cast<int16_t>(std::min(std::max(first, 0), 32767));
        }
    }
}

double minor_tick_step(AxisRenderData* data, int axis, double S)
{
    const double eps100 = 100.0 * DBL_EPSILON;
    if (!(S > 0.0) || !std::isfinite(S))
        return S;
    // The epsilon makes an exact power of ten start one decade lower. For S = 20 the step starts
    // at 10 and is divided to 5 and then 2, a tenth of S; for S = 50 it stops at 5.
    double step = std::pow(10.0, std::ceil(std::log10(S) - eps100) - 1.0);
    int n = 2;
    for (; n <= 4; ++n) {
        const double f = kMinorFactors[(n + 1) % 3];
        if (10.0 * step / f + eps100 < S)
            break;
        step /= f;
    }
    AxesData* d = axesDataChecked(data->axes);
    double r[3] = {1, 1, 1}, longest = 1;
    axis_relative_lengths(data->axes, r, &longest);
    const double limit = d->dimension == 2 ? 60.0 : 30.0;
    const double span = data->renderLimits[axis][1] - data->renderLimits[axis][0];
    // Undoes up to three divisions while the axis, weighted by its relative length, would hold
    // more than 60 minor steps in 2-D or 30 in 3-D. For S = 50 the step 5 may grow to 10; 20 would
    // divide 50 into 2.5 parts, so it is taken back.
    for (int times = 0; times < 3 && span / step / r[axis] > limit; ++times) {
        const double f = kMinorFactors[((n % 3) + 3) % 3];
        step *= f;
        --n;
        const double q = S / step;
        if (std::fabs(q - std::floor(q + 0.1)) > eps100) {
            step /= f;
            ++n;
            break;
        }
    }
    return step;
}

int label_exponent(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return 0;
    const int e = saturatedInt(std::floor(std::log10(std::fabs(x))));
    // Magnitudes from 0.01 up to just under 10000 need no common exponent: 0.05 has the floor -2
    // and gives 0, while 0.005 gives -3.
    return (e > 3 || e < -2) ? e : 0;
}

int median3(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// The text needs a decimal point, since "100" would be cut to "1". The order of the steps matters:
// "-0.0000" becomes "-0.", then "-0", then "0".
void trim_tick_label(std::string& text)
{
    while (!text.empty() && (text.back() == '0' || text.back() == ' '))
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
}

std::string format_tick_value(double v)
{
    // The first call just measures, because a large value prints hundreds of digits. The extra
    // character is for the terminator and is dropped by the resize.
    const int needed = std::snprintf(nullptr, 0, "%-6.4f", v);
    if (needed < 0)
        return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%-6.4f", v);
    text.resize(static_cast<size_t>(needed));
    trim_tick_label(text);
    return text;
}
