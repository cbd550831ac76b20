// The limit steps of the render-data recompute (axes/axes_limits.h).
//
// Automatic limits: the extents of X, Y, Z, C and A over the visible plot
// descendants (the axes' own data-limit fields hold the result), with the
// near-zero pairs of log axes; manual limits; the constrained rescan of the
// unconstrained axes over the data inside the constrained ones; the widening
// of equal or one-sided extents and of infinite manual ends.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_limits.h"
#include "axes/axes_stores.h"
#include "axes/axes_ticks.h"
#include "figure/displaymgr.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/window.h"

namespace {

// Computes the limits an axes is drawn with, in four steps that share the render data and run in
// this order. axes_automatic_limits gathers data extents, applies manual limits and sets
// equalLimits; axes_minimum_range opens ranges that are too narrow; axes_fit_aspect_ratios reads
// equalLimits, reconciles limits and aspect ratios and sets fitted; axes_nice_limits reads fitted
// and the first step's result to round outward. Mode 0 is manual and 1 automatic. Kinds run X, Y,
// Z, C, A, the last two handled only in the first step.
constexpr double kBig = DBL_MAX;

constexpr const char* kNegativeIgnored = "Negative data ignored";
constexpr const char* kRangeTooSmall =
    "Requested axes limit range too small; rendering with minimum range allowed by machine precision";

// The two limit warnings come only while the figure window has an expose
// pending, so that they appear once per redraw and not on every get.
void redrawWarning(GObject* axes, const char* text)
{
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    if (window && wm_IsExposePending(window))
        nxWarningMsgTxt("%s", text);
}

bool isLog(const AxesData* d, int k) { return k < 3 && d->scale[k] == 1; }

// Descends through children that are not graphical components without asking whether they are
// visible; a component is visited only if visible, and its own children are not walked.
template <class F>
void walkPlotObjects(GObject* parent, F visit)
{
    for (OXInterface* c = ggo_children(parent); c; c = oxiGetNextSibling(c)) {
        GObject* child = oxiGetObject(c);
        if (!child)
            continue;
        if (!IsClassGraphicalComponent(child->header.classNumber))
            walkPlotObjects(child, visit);
        else if (ggo_visible(child))
            visit(child);
    }
}

struct Extents {
    double lo[5];
    double hi[5];
};

void storeRender(AxisRenderData* rd, int k, double lo, double hi)
{
    rd->renderLimits[k][0] = lo;
    rd->renderLimits[k][1] = hi;
}

} // namespace

AutomaticLimits axes_automatic_limits(GObject* axes)
{
    AxesData* d = axesDataChecked(axes);
    AxisRenderData* rd = d->renderData;
    AutomaticLimits seen{};
    // The seeds are inverted on purpose: the first finite value replaces them, and a kind without
    // data keeps a recognisable empty pair.
    for (int k = 0; k < 5; ++k) {
        seen.dataMin[k] = kBig;
        seen.dataMax[k] = -kBig;
        seen.largestNegative[k] = -kBig;
        seen.smallestPositive[k] = kBig;
    }
    // 1-2. The first walk.
    walkPlotObjects(axes, [&](GObject* child) {
        const double* limits = ggo_datalimits(child);
        const double* positive = ggo_poslimits(child);
        for (int k = 0; k < 5; ++k) {
            const double lo = limits[2 * k], hi = limits[2 * k + 1];
            if (std::isfinite(lo) && lo < seen.dataMin[k])
                seen.dataMin[k] = lo;
            if (std::isfinite(hi) && hi > seen.dataMax[k])
                seen.dataMax[k] = hi;
            if (!isLog(d, k))
                continue;
            const double negative = positive[2 * k], smallest = positive[2 * k + 1];
            if (std::isfinite(smallest) && smallest > 0.0 && smallest < seen.smallestPositive[k])
                seen.smallestPositive[k] = smallest;
            if (std::isfinite(negative) && negative < 0.0 && negative > seen.largestNegative[k])
                seen.largestNegative[k] = negative;
        }
    });
    Extents e{};
    for (int k = 0; k < 5; ++k) {
        e.lo[k] = seen.dataMin[k];
        e.hi[k] = seen.dataMax[k];
    }

    // 3. X, Y, Z: manual limits and the sides of log axes that are fixed.
    int constrained[3] = {0, 0, 0};
    bool rescan = true;
    for (int k = 0; k < 3; ++k) {
        bool lowFixed = false, highFixed = false;
        if (d->limMode[k] == 0) {
            lowFixed = highFixed = true;
            // Compares with the data extents, so it has to come before they are overwritten.
            // Manual limits wholly outside the data leave nothing to rescan.
            if (d->lim[k].x > e.hi[k] || d->lim[k].y < e.lo[k])
                rescan = false;
            e.lo[k] = d->lim[k].x;
            e.hi[k] = d->lim[k].y;
        }
        // A log axis cannot reach 0, so its lower end moves to the smallest positive value: data
        // from -5 to 100 with 0.5 the smallest positive gives 0.5 to 100. If there is none up to
        // the upper end, the pair stays as it is and axes_nice_limits settles it.
        if (isLog(d, k) && e.lo[k] <= 0.0 && e.hi[k] > 0.0) {
            if (e.lo[k] < 0.0)
                redrawWarning(axes, kNegativeIgnored);
            lowFixed = true;
            if (seen.smallestPositive[k] == kBig || seen.smallestPositive[k] > e.hi[k])
                rescan = false;
            else
                e.lo[k] = seen.smallestPositive[k];
        }
        if (isLog(d, k) && e.lo[k] < 0.0 && e.hi[k] == 0.0) {
            highFixed = true;
            if (seen.largestNegative[k] != -kBig && !(seen.largestNegative[k] < e.lo[k]))
                e.hi[k] = seen.largestNegative[k];
            else
                rescan = false;
        }
        constrained[k] = (lowFixed || highFixed) ? 1 : 0;
    }
    // 4. C and A.
    for (int k = 3; k < 5; ++k)
        if (d->limMode[k] == 0) {
            e.lo[k] = d->lim[k].x;
            e.hi[k] = d->lim[k].y;
        }

    // 5. The constrained rescan.
    const int count = constrained[0] + constrained[1] + constrained[2];
    // With no axis constrained the first walk already has the answer, and with three there is no
    // free axis left to rescan.
    if (count > 0 && count < 3 && rescan) {
        double limits[3][2];
        for (int k = 0; k < 3; ++k) {
            if (constrained[k]) {
                limits[k][0] = e.lo[k];
                limits[k][1] = e.hi[k];
            } else {
                limits[k][0] = kBig;
                limits[k][1] = -kBig;
            }
        }
        walkPlotObjects(axes, [&](GObject* child) {
            // A nonzero return ends the work on this child; for the others the whole extents
            // count, whatever the constrained ranges.
            if (plot_constrained_data_limits(child, limits, constrained))
                return;
            const double* own = ggo_datalimits(child);
            for (int k = 0; k < 3; ++k) {
                if (constrained[k])
                    continue;
                const double lo = own[2 * k], hi = own[2 * k + 1];
                if (std::isfinite(lo) && lo < limits[k][0])
                    limits[k][0] = lo;
                if (std::isfinite(hi) && hi > limits[k][1])
                    limits[k][1] = hi;
            }
        });
        for (int k = 0; k < 3; ++k)
            if (!constrained[k]) {
                // If the rescan found nothing, the inverted seeds are copied here and the widening
                // below turns them into 0 to 1.
                e.lo[k] = limits[k][0];
                e.hi[k] = limits[k][1];
            }
    }

    // The axes' own data-limit fields keep the extents.
    double own[10];
    // Stored before the widening, so these fields keep the bare extents and not the padded range.
    for (int k = 0; k < 5; ++k) {
        own[2 * k] = e.lo[k];
        own[2 * k + 1] = e.hi[k];
    }
    sgo_datalimits(axes, own);

    // 6. Widening, infinite manual ends, the stores.
    for (int k = 0; k < 5; ++k) {
        rd->equalLimits[k] = 0;
        double lo = e.lo[k], hi = e.hi[k];
        const bool manual = d->limMode[k] == 0;
        if (lo != hi && (lo == kBig || hi == -kBig)) {
            lo = 0.0;
            hi = 1.0;
        }
        // A single value needs a range around it: 5 becomes 4 to 6, and on a log axis 100 becomes
        // 10 to 1000 and -100 becomes -1000 to -10. equalLimits records that the span does not
        // come from the data, so the aspect fitting can pass over it.
        if (lo == hi) {
            rd->equalLimits[k] = 1;
            if (!isLog(d, k)) {
                lo -= 1.0;
                hi += 1.0;
            } else if (lo > 0.0) {
                lo /= 10.0;
                hi *= 10.0;
            } else if (lo == 0.0) {
                hi = 1.0;
            } else {
                lo *= 10.0;
                hi /= 10.0;
            }
        }
        const bool dataSeen = seen.dataMin[k] != kBig;
        // An infinite end takes the data's end; if that does not leave a rising range, a manual
        // axis keeps its other limit while an automatic one keeps the data value. Manual limits of
        // -Inf and 3 with data from 5 give 2 to 3. The lower end is settled first because the
        // upper one is then checked against it.
        if (lo == -HUGE_VAL) {
            if (dataSeen) {
                lo = seen.dataMin[k];
                if (!(lo < hi)) {
                    if (manual)
                        lo = hi - 1.0;
                    else
                        hi = lo + 1.0;
                }
            } else {
                lo = hi > 0.0 ? 0.0 : hi - 1.0;
            }
        }
        if (hi == HUGE_VAL) {
            if (dataSeen) {
                hi = seen.dataMax[k];
                if (!(hi > lo)) {
                    if (manual)
                        hi = lo + 1.0;
                    else
                        lo = hi - 1.0;
                }
            } else {
                hi = lo >= 0.0 ? lo + 1.0 : 0.0;
            }
        }
        // The limit property of a manual axis stays as set, infinite ends included; only the
        // render limits hold the resolved pair.
        if (!manual)
            axesStoreLim(axes, k, RealPoint{lo, hi});
        storeRender(rd, k, lo, hi);
    }
    return seen;
}

void axes_minimum_range(GObject* axes)
{
    AxesData* d = axesDataChecked(axes);
    AxisRenderData* rd = d->renderData;
    for (int k = 0; k < 3; ++k) {
        double lo = rd->renderLimits[k][0], hi = rd->renderLimits[k][1];
        // Weighs the span against the magnitude: for 1000 to 1000.00000001 the threshold is 2e-7
        // and the span 1e-8, so the range is widened to about 2e-7.
        if (!((std::fabs(lo) + std::fabs(hi)) * 1e-10 > hi - lo))
            continue;
        redrawWarning(axes, kRangeTooSmall);
        const double c = (lo + hi) / 2.0;
        // For negative limits the factors swap, since multiplying by more than 1 moves a negative
        // centre down. Ordered limits of mixed sign never get here, as their span equals the sum
        // of their magnitudes.
        if (lo > 0.0 && hi > 0.0) {
            lo = c * (1.0 - 1e-10);
            hi = c * (1.0 + 1e-10);
        } else if (lo < 0.0 && hi < 0.0) {
            lo = c * (1.0 + 1e-10);
            hi = c * (1.0 - 1e-10);
        }
        storeRender(rd, k, lo, hi);
        d->lim[k] = RealPoint{lo, hi};
    }
}

namespace {

RealPoint3 ratioOf(const RealPoint3* p) { return p ? *p : RealPoint3{1.0, 1.0, 1.0}; }

void setRatio(RealPoint3*& slot, const double v[3])
{
    const RealPoint3 value{v[0], v[1], v[2]};
    if (!slot)
        slot = copy_RealPoint3(&value);
    else
        *slot = value;
}

// Scales so that the smallest part is 1, as 2, 4, 8 to 1, 2, 4; the parts must be above 0.
void divideBySmallest(const RealPoint3& r, double out[3])
{
    const double smallest = std::min({r.x, r.y, r.z});
    out[0] = r.x / smallest;
    out[1] = r.y / smallest;
    out[2] = r.z / smallest;
}

} // namespace

void axes_fit_aspect_ratios(GObject* axes)
{
    AxesData* d = axesDataChecked(axes);
    AxisRenderData* rd = d->renderData;
    double pb[3], da[3], s[3], sn[3];
    const RealPoint3 pbar = ratioOf(d->plotBoxAspectRatio), dar = ratioOf(d->dataAspectRatio);
    divideBySmallest(pbar, pb);
    divideBySmallest(dar, da);
    for (int i = 0; i < 3; ++i)
        s[i] = std::fabs(rd->renderLimits[i][1] - rd->renderLimits[i][0]);
    const double smallestSpan = std::min({s[0], s[1], s[2]});
    for (int i = 0; i < 3; ++i)
        sn[i] = s[i] / smallestSpan;
    // Cleared on each run, since axes_nice_limits leaves linear axes marked here unrounded.
    for (uint8_t& f : rd->fitted)
        f = 0;
    const double rawPb[3] = {pbar.x, pbar.y, pbar.z}, rawDa[3] = {dar.x, dar.y, dar.z};
    const bool dataAuto = d->dataAspectRatioMode == 1, boxAuto = d->plotBoxAspectRatioMode == 1;
    double v[3];
    // With both ratios automatic the box is a cube and the data ratio follows the spans: 10, 5 and
    // 20 give 2, 1, 4.
    if (dataAuto && boxAuto) {
        const double ones[3] = {1.0, 1.0, 1.0};
        setRatio(d->plotBoxAspectRatio, ones);
        setRatio(d->dataAspectRatio, sn);
    } else if (dataAuto) {
        for (int i = 0; i < 3; ++i)
            v[i] = sn[i] / rawPb[i];
        setRatio(d->dataAspectRatio, v);
    } else if (boxAuto) {
        for (int i = 0; i < 3; ++i)
            v[i] = sn[i] / rawDa[i];
        setRatio(d->plotBoxAspectRatio, v);
    } else {
        // Both ratios are manual, so something must give: with two or more manual limits it is the
        // box ratio, otherwise the automatic limits are refitted.
        const int manualLimits = (d->limMode[0] == 0) + (d->limMode[1] == 0) + (d->limMode[2] == 0);
        if (manualLimits >= 2) {
            for (int i = 0; i < 3; ++i)
                v[i] = sn[i] / rawDa[i];
            setRatio(d->plotBoxAspectRatio, v);
        } else {
            // k is the common factor in span = k * da * pb. A single manual axis dictates it; with
            // none the largest is taken, so that the data still fit. With ratios all 1 and spans
            // 10, 4 and 2, k is 10 and a linear Y range of 0 to 4 becomes -3 to 7.
            double k = -1.0;
            if (manualLimits == 0) {
                for (int i = 0; i < 3; ++i)
                    if (!rd->equalLimits[i])
                        k = std::max(k, s[i] / (da[i] * pb[i]));
            } else {
                for (int i = 0; i < 3; ++i)
                    if (d->limMode[i] == 0)
                        k = s[i] / (da[i] * pb[i]);
            }
            // With no axis to go by (every extent was a single value) the
            // limits stay as they are.
            if (k >= 0.0 && std::isfinite(k)) {
                for (int i = 0; i < 3; ++i) {
                    if (d->limMode[i] == 0)
                        continue;
                    const double lo = rd->renderLimits[i][0], hi = rd->renderLimits[i][1];
                    const double m = 0.5 * lo + 0.5 * hi, h = k * da[i] * pb[i] / 2.0;
                    double a = m - h, b = m + h;
                    // Centring could push a positive log range to 0 or below, so the span is laid
                    // upward from its lower end: 1 to 3 stretched to a span of 10 gives 1 to 11.
                    if (isLog(d, i) && !(a > 0.0)) {
                        a = lo;
                        b = lo + 2.0 * h;
                    }
                    storeRender(rd, i, a, b);
                    d->lim[i] = RealPoint{a, b};
                    rd->fitted[i] = 1;
                }
            }
        }
    }
    double pbOut[3], daOut[3];
    divideBySmallest(ratioOf(d->plotBoxAspectRatio), pbOut);
    divideBySmallest(ratioOf(d->dataAspectRatio), daOut);
    d->aspectRatio[0] = pbOut[0] / pbOut[1];
    d->aspectRatio[1] = daOut[1] / daOut[0];
}

void axes_nice_limits(GObject* axes, const AutomaticLimits& seen)
{
    AxesData* d = axesDataChecked(axes);
    AxisRenderData* rd = d->renderData;
    for (int k = 0; k < 3; ++k) {
        const bool automatic = d->limMode[k] == 1;
        const bool log = isLog(d, k);
        // Manual linear limits and fitted ones stay exact; log axes go on even when manual,
        // because an end at 0 still has to be replaced.
        if (!log && !(automatic && !rd->fitted[k]))
            continue;
        double lo = rd->renderLimits[k][0], hi = rd->renderLimits[k][1];
        int nmin = 0, nmax = 0;
        tick_count_bounds(rd, k, &nmin, &nmax);
        if (!log) {
            const int n = pick_nice_limits(&lo, &hi, nmin, nmax, 0);
            rd->tickCounts[k] = static_cast<int16_t>(n);
            rd->firstTickOffsets[k] = 0;
            // The rounded pair may only widen the range, never cut into it.
            lo = std::min(lo, rd->renderLimits[k][0]);
            hi = std::max(hi, rd->renderLimits[k][1]);
        } else {
            if (!(lo > 0.0) && !(hi < 0.0)) {
                if (hi > 0.0) {
                    if (seen.smallestPositive[k] != kBig) {
                        lo = seen.smallestPositive[k];
                        // Manual limits 0 to 0.1 with 0.5 as the smallest positive value arrive
                        // here with lo at 0.5, not below 0.1, so lo becomes 0.01. An automatic
                        // axis moves hi instead and keeps the data value.
                        if (!(lo < hi)) {
                            if (automatic)
                                hi = 10.0 * lo;
                            else
                                lo = hi / 10.0;
                        }
                    } else {
                        lo = hi > 1.0 ? 1.0 : hi / 10.0;
                    }
                } else if (hi == 0.0 && lo < 0.0) {
                    if (seen.largestNegative[k] != -kBig) {
                        hi = seen.largestNegative[k];
                        if (!(hi > lo)) {
                            if (automatic)
                                lo = 10.0 * hi;
                            else
                                hi = lo / 10.0;
                        }
                    } else {
                        hi = lo >= -1.0 ? lo / 10.0 : -1.0;
                    }
                }
            }
            if (automatic) {
                if (lo > 0.0 && hi > 0.0) {
                    log_nice_limits(&lo, &hi, nmax, 0);
                } else if (lo < 0.0 && hi < 0.0) {
                    // The range is mirrored to positive values for the rounding: -500 to -2 is
                    // passed as 2 to 500, and the result is negated and its ends swapped back.
                    double a = -hi, b = -lo;
                    log_nice_limits(&a, &b, nmax, 0);
                    lo = -b;
                    hi = -a;
                }
            }
        }
        storeRender(rd, k, lo, hi);
        if (automatic)
            axesStoreLim(axes, k, RealPoint{lo, hi});
    }
}
