// The tick labels of an axis: the common exponent, the texts of linear and
// log labels (automatic or the user's, used cyclically), their alignment and
// their placement into points 6 and 7 of each tick; see axes/axes_layout.h.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_stores.h"
#include "axes/axes_ticks.h"
#include "figure/displaymgr.h"
#include "platform/ut.h"
#include "platform/wm/text.h"

namespace {

// Halves round away from zero, so 2.5 gives 3. The clamp comes before lround so that the result
// fits an int, and a NaN or infinite measure counts as 0.
int roundInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

WindowRecord* windowOf(AxisRenderData* data)
{
    GObject* figure = axesFigure(data->axes);
    return figure ? gf_window(figure) : nullptr;
}

// The lower bound is -32767 because axis_tick_labels reads -32768 in both coordinates of an anchor
// as the mark of an invalid point; a clamped pixel cannot take that value.
int16_t clampPixel(int v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); }

std::string decimalText(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    return text;
}

// Takes the nearest decade, not the one below: 5 has the logarithm 0.699 and gives 1. A value of 0
// has an infinite logarithm and gives 0.
int roundedExponent(double v)
{
    const double e = std::round(std::log10(std::fabs(v)));
    if (!std::isfinite(e))
        return 0;
    return static_cast<int>(std::clamp(e, -1e9, 1e9));
}

} // namespace

// Derives the alignment codes from the screen direction in which the ticks leave the box. As
// place_tick_label reads them, horizontal 0, 1 and 2 start, centre and end the text at the anchor;
// vertical 0 puts the text below it, 2 roughly level with it, and 4 leaves the lower edge on it.
LabelAlignment tick_label_alignment(AxisRenderData* data, int axis)
{
    AxesData* d = axesDataChecked(data->axes);
    const LayoutView v = layout_view(data);
    const int h = tick_direction_axis(v, axis);
    static const int kUnitCorner[3] = {4, 2, 1};
    const AxisBoxCorner& c0 = data->boxCorners[0];
    const AxisBoxCorner& ch = data->boxCorners[kUnitCorner[h]];
    // The direction is reversed unless the axis sits at intercept 1 along h. If that edge runs on
    // screen from y 300 up to y 50, dy is -250 and becomes 250 after the reversal: the label is
    // centred below the anchor.
    const int sign = data->mainAxisIntercepts[axis][h] == 1 ? 1 : -1;
    double dx = std::floor(ch.x) - std::floor(c0.x), dy = std::floor(ch.y) - std::floor(c0.y);
    if (sign < 0) {
        dx = -dx;
        dy = -dy;
    }
    LabelAlignment a;
    if (dx < 0.0) {
        a.horizontal = 2;
        a.vertical = dy > 0.0 ? 0 : 2;
    } else if (dx == 0.0 && dy != 0.0) {
        a.horizontal = 1;
        a.vertical = 0;
    } else {
        a.horizontal = 0;
        a.vertical = dy == 0.0 ? 2 : 0;
    }
    const bool location = v.twoD && ((axis == 0 && d->xAxisLocation == 0) || (axis == 1 && d->yAxisLocation == 1));
    if (location) {
        // Swapping 0 for 4 moves the label from below the anchor to above it, since 4 adds nothing
        // to y and the text box extends upwards from y.
        if (a.vertical == 0)
            a.vertical = 4;
        else if (a.vertical == 4)
            a.vertical = 0;
    }
    return a;
}

void place_tick_label(AxisRenderData* data, int axis, const TickLabelText& label, LabelAlignment align, int ax, int ay,
                      bool marksHorizontal, double exponentWidth, int* ox, int* oy, int* fx, int* fy)
{
    (void)axis;
    AxesData* d = axesDataChecked(data->axes);
    WindowRecord* window = windowOf(data);
    // The string measurements depend on the font set in the window, so it is set before each group
    // of them. Both branches leave d->font selected on return.
    wm_SetWindowFont(window, d->font);
    int x = ax, y = ay;
    if (label.base.empty()) {
        const int w = roundInt(wm_StringWidth(window, label.text.c_str()));
        const int h = roundInt(wm_StringHeight(window, label.text.c_str()));
        if (align.horizontal == 1)
            x -= w / 2;
        else if (align.horizontal == 2)
            x -= w;
        // A leading minus is kept out of the alignment so that the digits line up with the tick.
        // With a centred text 30 wide, a minus 6 wide and the anchor at 100, x becomes 85 and then
        // 82; the digits cover 88 to 112, centred on 100. Text that ends at the anchor needs no
        // shift.
        if (!label.text.empty() && label.text[0] == '-' && !marksHorizontal) {
            const int minus = roundInt(wm_StringWidth(window, "-"));
            if (align.horizontal == 1)
                x -= minus / 2;
            else if (align.horizontal == 0)
                x -= minus;
        }
        if (align.vertical == 0)
            y += h;
        else if (align.vertical == 2)
            y += 2 * h / 5;
        *ox = x;
        *oy = y;
        *fx = x + w;
        *fy = y - h;
        return;
    }
    const int wb = roundInt(wm_StringWidth(window, label.base.c_str()));
    wm_SetWindowFont(window, d->expFont);
    const int we = roundInt(wm_StringWidth(window, label.text.c_str()));
    const int he = roundInt(wm_StringHeight(window, label.text.c_str()));
    wm_SetWindowFont(window, d->font);
    const int height = 2 * he;
    // For right alignment a non-negative exponentWidth replaces the label's own exponent width, so
    // the bases of the labels share one left edge. With a base of 20, a common width of 14 and an
    // exponent of 7, the text starts 34 pixels left of the anchor and ends 7 short of it.
    if (align.horizontal == 1)
        x -= (wb + we) / 2;
    else if (align.horizontal == 2)
        x -= wb + (exponentWidth >= 0.0 ? roundInt(exponentWidth) : we);
    if (align.vertical == 0)
        y += height;
    else if (align.vertical == 2)
        y += 2 * height / 5;
    *ox = x;
    *oy = y;
    *fx = x + we + wb;
    *fy = y - height;
}

// The anchors are x, y pairs, one per visible tick, while values is the whole tick list. Tick i is
// read at firstTickOffsets + i, so offset plus count must not exceed values->count. The early
// returns leave the exponent and the stored labels as they were.
void axis_tick_labels(AxisRenderData* data, int axis, const NReals* values, int count, const int32_t* anchors)
{
    AxesData* d = axesDataChecked(data->axes);
    if (count <= 0 || !values)
        return;
    WindowRecord* window = windowOf(data);
    const double inch16 = wm_PixelWidthPerIn(window) / 16.0;
    // Labels are dropped when the first and last anchors lie within a sixteenth of an inch in both
    // directions: 6 pixels at 96 per inch.
    if (count >= 2) {
        const double dx = std::fabs(double(anchors[2 * (count - 1)]) - anchors[0]);
        const double dy = std::fabs(double(anchors[2 * (count - 1) + 1]) - anchors[1]);
        if (dx < inch16 && dy < inch16)
            return;
    }
    static const int kUnitCorner[3] = {4, 2, 1};
    const AxisBoxCorner& c0 = data->boxCorners[0];
    const AxisBoxCorner& c1 = data->boxCorners[kUnitCorner[axis]];
    // The negated comparison also returns when a corner is NaN.
    if (!(std::hypot(c1.x - c0.x, c1.y - c0.y) >= inch16))
        return;

    const int offset = data->firstTickOffsets[axis];
    const double low = data->renderLimits[axis][0], high = data->renderLimits[axis][1];
    const bool log = d->scale[axis] == 1;
    std::string prefix;
    int p = 0;
    if (!log) {
        // The median keeps one odd limit from deciding the common exponent. Limits 0 and 50000
        // give the exponents 0, 4 and 4, hence 4, and the tick 20000 is labelled 2. Halving before
        // adding avoids overflow.
        p = median3(label_exponent(low), label_exponent(low / 2.0 + high / 2.0), label_exponent(high));
    } else {
        prefix = high < 0.0 ? "-10" : "10";
    }
    data->exponents[axis] = p;
    data->exactDecade[axis] = 0;
    if (log && d->tickMode[axis] == 0) {
        bool exact = values->count > 0;
        for (int i = 0; i < values->count && exact; ++i) {
            const double L = std::log10(std::fabs(values->values[i]));
            exact = std::fabs(L - std::round(L)) <= 10.0 * DBL_EPSILON * std::fabs(L);
        }
        data->exactDecade[axis] = exact ? 1 : 0;
    }
    const bool automatic = d->tickLabelMode[axis] == 1;
    NStrings* fresh = automatic ? create_NStrings(count, nsCHAR_MATRIX) : nullptr;
    try {
        bool sameDecade = false;
        // When the first and last visible ticks share a truncated exponent, whole exponents would
        // mislead: ticks at 2 and 5 would read 0 and 1. They are printed as 0.30103 and 0.69897
        // instead.
        if (log && count > 1)
            sameDecade = std::trunc(std::log10(std::fabs(values->values[offset]))) ==
                         std::trunc(std::log10(std::fabs(values->values[offset + count - 1])));
        const LayoutView v = layout_view(data);
        const LabelAlignment align = tick_label_alignment(data, axis);
        double exponentWidth = -1.0;
        if (log && (axis == 2 || axis_vertical_2d(v, axis))) {
            auto floorExp = [](double x) {
                const double e = std::floor(std::log10(std::fabs(x)));
                return std::isfinite(e) ? static_cast<int>(std::clamp(e, -1e9, 1e9)) : 0;
            };
            wm_SetWindowFont(window, d->expFont);
            exponentWidth = std::max(wm_StringWidth(window, decimalText(floorExp(low)).c_str()),
                                     wm_StringWidth(window, decimalText(floorExp(high)).c_str()));
            wm_SetWindowFont(window, d->font);
        }
        const NStrings& manual = data->tickLabels[axis];
        const double scale = std::pow(10.0, p);
        NPoints* pixels = data->tickPixels[axis];
        for (int i = 0; i < count; ++i) {
            const double value = values->values[offset + i];
            TickLabelText label;
            if (automatic) {
                if (!log) {
                    label.text = format_tick_value(value / scale);
                } else if (d->tickMode[axis] == 1 || data->exactDecade[axis]) {
                    if (sameDecade) {
                        char text[64];
                        std::snprintf(text, sizeof text, "%g", std::log10(std::fabs(value)));
                        label.text = text;
                    } else {
                        label.text = decimalText(roundedExponent(value));
                    }
                    label.base = prefix;
                } else {
                    label.text = format_tick_value(value);
                }
                // The copy is made before the old string is released, so the slot does not hold a
                // freed pointer if utStrdup throws.
                char* copy = utStrdup(label.text.c_str());
                utFree(fresh->strings[i]);
                fresh->strings[i] = copy;
            } else if (manual.count > 0) {
                // The index counts from the start of the full tick list, so a tick keeps its label
                // when the limits hide ticks before it. With 3 labels, offset 2 and i 2, the index
                // 4 wraps to 1.
                const char* s = manual.strings[(offset + i) % manual.count];
                label.text = s ? s : "";
            }
            const bool invalidAnchor = anchors[2 * i] == -32768 && anchors[2 * i + 1] == -32768;
            if (pixels && pixels->count >= 8 * (i + 1) && !invalidAnchor) {
                Point* pt = pixels->points + 8 * i;
                const bool marksHorizontal = pt[0].v == pt[1].v;
                int ox, oy, fx, fy;
                place_tick_label(data, axis, label, align, anchors[2 * i], anchors[2 * i + 1], marksHorizontal,
                                 exponentWidth, &ox, &oy, &fx, &fy);
                pt[6].h = clampPixel(ox);
                pt[6].v = clampPixel(oy);
                pt[7].h = clampPixel(fx);
                pt[7].v = clampPixel(fy);
            }
        }
        if (automatic)
            axesStoreTickLabels(data->axes, axis, fresh);
    } catch (...) {
        // The list stays owned here even after axesStoreTickLabels, so it is freed on both the
        // normal and the failing path.
        free_NStrings(fresh);
        throw;
    }
    free_NStrings(fresh);
}
