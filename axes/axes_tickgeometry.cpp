// The tick geometry of one axis: 8 pixel points per major tick, 72 per
// interval of minor ticks, the bounds of the tick points and the "x 10"
// scale label of a linear axis; see axes/axes_layout.h.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "axes/axes_ticks.h"
#include "figure/displaymgr.h"
#include "objects/forward_calls.h"
#include "platform/wm/text.h"

// The offset that moves a 3-D X or Y label off the box: an ellipse around the
// axes, its direction from the view's quadrants.
void axis_ellipse_offset(AxisRenderData* data, int a, double* dx, double* dy)
{
    AxesData* d = axesDataChecked(data->axes);
    // Indexed by azimuth quadrant, elevation quadrant and axis; the entries are multiples of 30
    // degrees. Azimuth -37.5 and elevation 30 give quadrants 3 and 0, the pair {1, 5}: 30 degrees
    // for X and 150 for Y.
    static const int kSector[4][4][2] = {
        {{4, 1}, {4, 1}, {2, 5}, {2, 5}},
        {{1, 4}, {1, 4}, {5, 2}, {5, 2}},
        {{4, 1}, {4, 1}, {2, 5}, {2, 5}},
        {{1, 5}, {1, 5}, {5, 1}, {5, 1}},
    };
    // fmod keeps the sign of its input, hence the added 360: -37.5 is floored to -38, becomes 322
    // and falls in quadrant 3. NaN and infinity are turned away first, as converting them to int
    // is undefined.
    auto quadrant = [](double angle) {
        if (!std::isfinite(angle))
            return 0;
        double q = std::fmod(std::floor(angle), 360.0);
        if (q < 0)
            q += 360.0;
        return std::clamp(static_cast<int>(q / 90.0), 0, 3);
    };
    // Without a view both angles count as 0.
    const int aq = quadrant(d->view ? d->view->azimuth : 0.0), eq = quadrant(d->view ? d->view->elevation : 0.0);
    const int k = kSector[aq][eq][a < 2 ? a : 0];
    const double diag = std::hypot(double(data->position.right - data->position.left),
                                   double(data->position.bottom - data->position.top));
    // The ellipse reaches B sideways and A up or down, because A goes with the cosine in the
    // denominator. For a diagonal of 500, A is 40 and B is 60; at 30 degrees the distance is 2400
    // / 45.8, about 52 pixels. A positive dy points down the screen.
    const double A = 0.08 * diag, B = 0.12 * diag;
    const double angle = k * 30.0 * M_PI / 180.0;
    const double denom = std::sqrt(A * A * std::cos(angle) * std::cos(angle) + B * B * std::sin(angle) * std::sin(angle));
    // An empty position rectangle makes the denominator 0; the offset is then 0 and not NaN.
    const double dist = denom > 0.0 && std::isfinite(denom) ? A * B / denom : 0.0;
    *dx = dist * std::cos(angle);
    *dy = dist * std::sin(angle);
}

void axes_layout_axis(AxisRenderData* data, int axis, const double r[3], double longest, Rect* bounds);

namespace {

struct TickFrame {
    // a, h and k are a permutation of 0, 1 and 2, so filling c[] at the three indexes sets each
    // coordinate once.
    int a, h, k;          // the axis, its tick direction axis and the third axis
    // The side of the unit box, 0 or 1, on which the axis line lies along h and along k; 1 - Ih is
    // the opposite side.
    int Ih, Ik;
    int j;                // the label offset axis
    double T, G;          // normalized tick length (negative when in) and label gap
    bool out;
    bool locationFlag;
    int labelThird;       // the third coordinate of the label anchor
};

// Clamps before narrowing to 16 bits; a plain cast would wrap a far-off point to the other side of
// the window.
Point toPoint(int32_t x, int32_t y)
{
    Point p;
    p.h = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
    p.v = static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767));
    return p;
}

Point normalizedPoint(GObject* axes, const double c[3])
{
    int32_t x, y;
    double depth;
    gs_normalized3Dpoint_to_pixel(c[0], c[1], c[2], axes, &x, &y, &depth);
    return toPoint(x, y);
}

// Writes the 8 points of one tick at normalized t, with tick length scale s.
void tickPoints(GObject* axes, const TickFrame& f, double t, double lengthScale, Point* out)
{
    const double T = f.T * lengthScale;
    double c[3];
    auto set = [&](double hv, double kv) {
        c[f.a] = t;
        c[f.h] = hv;
        c[f.k] = kv;
    };
    // The end of the tick, measured outward from the side the axis lies on. With T = 0.02 it is
    // 1.02 for Ih 1 and -0.02 for Ih 0; with T = -0.02, ticks inward, it is 0.98 and 0.02.
    const double p1 = f.Ih == 1 ? 1.0 + T : -T;
    set(f.Ih, f.Ik);
    out[0] = normalizedPoint(axes, c);
    set(p1, f.Ik);
    out[1] = normalizedPoint(axes, c);
    set(1 - f.Ih, f.Ik);
    // The mirrored tick on the opposite side: an end at 1.02 becomes -0.02.
    out[2] = normalizedPoint(axes, c);
    set(1.0 - p1, f.Ik);
    out[3] = normalizedPoint(axes, c);
    set(1 - f.Ih, f.Ik);
    // Repeats point 2 as the start of the line that point 5 ends on the far side along k.
    out[4] = normalizedPoint(axes, c);
    set(1 - f.Ih, 1 - f.Ik);
    out[5] = normalizedPoint(axes, c);
    // Outward ticks push the label out by their own length; inward ones leave just the gap. With G
    // = 0.01, T = 0.02 and Ih 1 the anchor is 1.03 outward.
    const double extra = f.out ? T : 0.0;
    const double anchor = f.Ih == 1 ? 1.0 + f.G + extra : -f.G - extra;
    set(anchor, f.labelThird);
    out[6] = normalizedPoint(axes, c);
    // Points 6 and 7 start as an empty box at the anchor; axes_layout_axis later reads them as
    // opposite corners of the label.
    out[7] = out[6];
}

// The pair (-32768, -32768) marks a point to ignore. toPoint also yields it for a point beyond the
// range both left and up, which then stays out of the bounds.
bool validPoint(const Point& p) { return !(p.h == -32768 && p.v == -32768); }

// Only widens the rectangle, so the caller must have set it up before. A null list adds nothing.
void addPoints(Rect* bounds, const NPoints* points)
{
    for (int i = 0; points && i < points->count; ++i) {
        const Point& p = points->points[i];
        if (!validPoint(p))
            continue;
        bounds->left = std::min<int32_t>(bounds->left, p.h);
        bounds->right = std::max<int32_t>(bounds->right, p.h);
        bounds->top = std::min<int32_t>(bounds->top, p.v);
        bounds->bottom = std::max<int32_t>(bounds->bottom, p.v);
    }
}

// Takes over fresh and frees the former list, so neither may be used through another pointer
// afterwards.
void replacePoints(NPoints*& slot, NPoints* fresh)
{
    free_NPoints(slot);
    slot = fresh;
}

// The minor ticks: 9 below the first major tick, 9 above each.
void buildMinorTicks(AxisRenderData* data, const TickFrame& f, const double* values, int count)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    const int a = f.a;
    const double low = data->renderLimits[a][0], high = data->renderLimits[a][1];
    const bool log = d->scale[a] == 1;
    if (log) {
        // A log axis may lie wholly below zero; magnitudes are used then, with the roles of low
        // and high swapped.
        const bool positive = low > 0.0;
        const double lo = std::fabs(low), hi = std::fabs(high);
        // True when the range holds no full decade between powers of ten: 2 to 50 gives 1 >= 1.
        // Minor ticks are then kept only for a single major tick.
        const bool noDecade = positive ? std::ceil(std::log10(lo)) >= std::floor(std::log10(hi))
                                       : std::ceil(std::log10(hi)) >= std::floor(std::log10(lo));
        // The small addend keeps 2.9999999999999 from being cut to 2. From 1 to 1e8 there are 8
        // decades; with 5 major ticks some decades have none, and no minor ticks are built. The
        // negated <= also catches NaN.
        const double decades = std::trunc(std::fabs(std::log10(hi / lo)) + 1e-10);
        if ((noDecade && count != 1) || !(decades <= count)) {
            replacePoints(data->minorTickPixels[a], create_NPoints(0));
            return;
        }
    }
    // Nine marks of 8 points for count + 1 intervals: 5 major ticks need 432. Marks outside the
    // limits are written as well, so the index is fixed at 72 * interval + 8 * (m - 1).
    NPoints* points = create_NPoints(72 * (count + 1));
    // On a negative log axis magnitudes grow toward the low end, so the offsets run backward.
    const double s = (!log || low > 0.0) ? 1.0 : -1.0;
    const double decadeSpan = log ? std::fabs(std::log10(std::fabs(high)) - std::log10(std::fabs(low))) : 1.0;
    int at = 0;
    for (int interval = 0; interval <= count; ++interval) {
        // Interval 0 lies below the first tick; interval i above tick i - 1.
        const int major = interval == 0 ? 0 : interval - 1;
        const double base = normalized_tick_position(data, a, values[major]);
        double step = 0.0;
        if (!log) {
            double S;
            // The last interval has no following tick and takes the spacing before it; a single
            // tick takes the whole range. Ticks 0, 2, 4 give 2 in each interval.
            if (count < 2)
                S = high - low;
            else if (interval == 0)
                S = values[1] - values[0];
            else if (major >= count - 1)
                S = values[count - 1] - values[count - 2];
            else
                S = values[major + 1] - values[major];
            step = minor_tick_step(data, a, S);
        }
        for (int m = 1; m <= 9; ++m) {
            double t;
            if (log) {
                const int kk = m + 1;
                // Above a tick the marks are 2 to 10 times its value, the last one on the next
                // decade. Below the first they run from 1 down to 0.2 times it: m = 9 gives -(1 -
                // log10 2) = -0.699. Over three decades a factor 2 moves t by 0.301 / 3 = 0.1.
                const double offset = interval == 0 ? -(1.0 - std::log10(12.0 - kk)) : std::log10(double(kk));
                t = base + offset * s / decadeSpan;
            } else {
                const double v = interval == 0 ? values[0] - m * step : values[major] + m * step;
                t = normalized_tick_position(data, a, v);
            }
            tickPoints(axes, f, t, 0.5, points->points + at);
            at += 8;
        }
    }
    replacePoints(data->minorTickPixels[a], points);
}

// Log-label metrics: the base in the axes font, the raised exponent in the
// exponent font.
struct ScaleLabel {
    double baseWidth, expWidth, expHeight;
};

ScaleLabel measureScale(WindowRecord* window, AxesData* d, const char* base, const char* exponent)
{
    ScaleLabel m;
    wm_SetWindowFont(window, d->font);
    m.baseWidth = wm_StringWidth(window, base);
    wm_SetWindowFont(window, d->expFont);
    m.expWidth = wm_StringWidth(window, exponent);
    m.expHeight = wm_StringHeight(window, exponent);
    // Puts the axes font back, since the exponent was measured in another one.
    wm_SetWindowFont(window, d->font);
    return m;
}

// Clamped before rounding so that the result fits an int. Halves round away from zero: 2.5 gives
// 3.
int roundInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// The "x 10" label of a linear axis with a non-zero exponent.
void placeScaleLabel(AxisRenderData* data, const TickFrame& f, const Rect& labelBounds, Rect* bounds)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    const int a = f.a;
    const int p = data->exponents[a];
    // Leaves exponentPositions untouched, so a reader has to look at the exponent before using the
    // position.
    if (p == 0)
        return;
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    const double ppiX = wm_PixelWidthPerIn(window), ppiY = wm_PixelHeightPerIn(window);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%d", p);
    const ScaleLabel m = measureScale(window, d, "x 10", exponent);
    const int width = roundInt(m.baseWidth + m.expWidth), height = roundInt(2.0 * m.expHeight);

    const LayoutView v = layout_view(data);
    const int* I = data->mainAxisIntercepts[a];
    // The two ends of the axis line.
    double e0[3] = {double(I[0]), double(I[1]), double(I[2])}, e1[3] = {e0[0], e0[1], e0[2]};
    e0[a] = 0.0;
    e1[a] = 1.0;
    const Point p0 = normalizedPoint(axes, e0), p1 = normalizedPoint(axes, e1);
    const bool horizontalEnd = p1.h >= p0.h;   // the right end is the far one
    const Point right = horizontalEnd ? p1 : p0;
    // The smaller v is the higher point on the screen.
    const Point top = p1.v <= p0.v ? p1 : p0;

    int ox = 0, oy = 0;
    // ox and oy are the lower left corner of the label in each branch. Here the label ends at the
    // right end of the axis, below the tick labels; at 96 pixels per inch the gap is 6.
    if (axis_horizontal_2d(v, a) || axis_end_on_first(v, a)) {
        const int ay = labelBounds.bottom + roundInt(ppiY / 16.0);
        ox = right.h - width;
        oy = ay + height;
    } else if (axis_vertical_2d(v, a)) {
        ox = top.h;
        oy = top.v - roundInt(ppiY / 16.0);
    } else if (axis_end_on_second(v, a) || (a == 2 && !v.twoD)) {
        ox = top.h;
        // Five sixteenths of an inch, 30 pixels at 96 per inch, above the upper end.
        oy = top.v - roundInt(5.0 * ppiY / 16.0);
    } else if (v.twoD) {
        // An axis seen end-on in a 2-D view: no place for the label.
        return;
    } else {
        // 3-D X or Y: 0.75 along the axis toward its right end, moved off the box.
        double c[3] = {double(I[0]), double(I[1]), double(I[2])};
        // Whichever way the axis runs on the screen, the anchor is three quarters of the way to
        // its right end.
        c[a] = horizontalEnd ? 0.75 : 0.25;
        const Point anchor = normalizedPoint(axes, c);
        double dx = 0.0, dy = 0.0;
        axis_ellipse_offset(data, a, &dx, &dy);
        if (f.locationFlag && v.twoD) {
            dx = -dx;
            dy = -dy;
        }
        const int ax = anchor.h + roundInt(dx), ay = anchor.v + roundInt(dy);
        const LabelAlignment align = tick_label_alignment(data, a);
        // Moves from the anchor to the lower left corner: 1 centres the label and 2 ends it at the
        // anchor. Vertically, 0 hangs it below the anchor.
        ox = align.horizontal == 1 ? ax - width / 2 : (align.horizontal == 2 ? ax - width : ax);
        oy = align.vertical == 0 ? ay + height : (align.vertical == 2 ? ay + 2 * height / 5 : ay);
    }
    data->exponentPositions[a][0] = ox;
    data->exponentPositions[a][1] = oy;
    bounds->left = std::min(bounds->left, ox);
    bounds->right = std::max(bounds->right, ox + width);
    bounds->top = std::min(bounds->top, oy - height);
    bounds->bottom = std::max(bounds->bottom, oy);
}

} // namespace

// Works in a fixed order: the frame, the major tick points, the tick labels, the bounds of those
// labels, then the axis label and scale label that are placed against them, and the minor ticks
// last. r is the divisor that turns a length into a fraction of each axis, so r[h] must not be 0.
void axes_layout_axis(AxisRenderData* data, int a, const double r[3], double longest, Rect* bounds)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    const LayoutView v = layout_view(data);
    const int count = data->tickCounts[a];
    const int offset = data->firstTickOffsets[a];
    const NReals* ticks = data->tickValues[a];
    // Cleared before the early return, so an axis without ticks keeps no old sign.
    for (int h = 0; h < 3; ++h)
        data->tickDirectionSigns[a][h] = 0;
    // Covers a missing list and a range that runs past its end. Both point lists become empty, not
    // null, and the axis label is placed against the plot box.
    if (count <= 0 || !ticks || offset + count > ticks->count) {
        replacePoints(data->tickPixels[a], create_NPoints(0));
        replacePoints(data->minorTickPixels[a], create_NPoints(0));
        data->exponents[a] = 0;
        axes_place_axis_label(data, a, &data->plotBox);
        return;
    }
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;

    TickFrame f;
    f.a = a;
    f.h = tick_direction_axis(v, a);
    // The indexes add up to 3: a = 0 and h = 1 leave 2.
    f.k = 3 - a - f.h;
    const int* I = data->mainAxisIntercepts[a];
    f.Ih = I[f.h];
    f.Ik = I[f.k];
    f.j = label_offset_axis(v, a);
    f.locationFlag = v.twoD && ((a == 0 && d->xAxisLocation == 0) || (a == 1 && d->yAxisLocation == 1));
    // The third coordinate of the label anchor: where the label offset axis
    // meets the third axis (the axis' own intercept when that is the third
    // axis itself, and always with a location flag in 2-D).
    const int(*all)[3] = data->mainAxisIntercepts;
    f.labelThird = (f.j != a && f.j != f.k && !f.locationFlag) ? all[f.j][f.k] : f.Ik;
    // The first length serves 2-D views, the second 3-D ones.
    const double length = d->tickLength[v.twoD ? 0 : 1];
    f.out = d->tickDir == 0;
    // With a length of 0.01 and r[h] = 0.5, T is 0.02 of that axis.
    f.T = (std::isfinite(length) ? length : 0.0) / r[f.h];
    if (!f.out)
        f.T = -f.T;
    // A gap of 0.04 inch: at 96 pixels per inch, longest = 400 and r[h] = 1 it is 3.84 / 400 =
    // 0.0096.
    f.G = wm_PixelWidthPerIn(window) * 0.04 / longest / r[f.h];
    data->tickDirectionSigns[a][f.h] = f.Ih == 1 ? 1 : -1;

    const double* values = ticks->values + offset;
    NPoints* points = create_NPoints(8 * count);
    std::vector<int32_t> anchors(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Point* p = points->points + 8 * i;
        tickPoints(axes, f, normalized_tick_position(data, a, values[i]), 1.0, p);
        anchors[2 * i] = p[6].h;
        anchors[2 * i + 1] = p[6].v;
    }
    // Must come before axis_tick_labels, so that the new points are in place when the labels are
    // laid out.
    replacePoints(data->tickPixels[a], points);

    axis_tick_labels(data, a, ticks, count, anchors.data());
    // Runs after the labels so that points 6 and 7 count as that call left them.
    addPoints(bounds, data->tickPixels[a]);

    // The bounds of the tick labels (points 6 and 7), for the axis label and
    // the scale label.
    Rect labelBounds{32767, 32767, -32768, -32768};
    for (int i = 0; i < count; ++i) {
        const Point& o = data->tickPixels[a]->points[8 * i + 6];
        const Point& c = data->tickPixels[a]->points[8 * i + 7];
        if (!validPoint(o))
            continue;
        labelBounds.left = std::min<int32_t>(labelBounds.left, std::min(o.h, c.h));
        labelBounds.right = std::max<int32_t>(labelBounds.right, std::max(o.h, c.h));
        labelBounds.top = std::min<int32_t>(labelBounds.top, std::min(o.v, c.v));
        labelBounds.bottom = std::max<int32_t>(labelBounds.bottom, std::max(o.v, c.v));
    }
    // The rectangle starts inside out; if no label point was valid it still is, and the plot box
    // stands in.
    if (labelBounds.left > labelBounds.right)
        labelBounds = data->plotBox;
    axes_place_axis_label(data, a, &labelBounds);
    if (d->scale[a] != 1)
        placeScaleLabel(data, f, labelBounds, bounds);
    // A log axis gets minor ticks built even with both settings off. Otherwise the list is
    // emptied, so no marks from an earlier layout remain.
    if (d->minorTick[a] == 1 || d->minorGrid[a] == 1 || d->scale[a] == 1)
        buildMinorTicks(data, f, values, count);
    else
        replacePoints(data->minorTickPixels[a], create_NPoints(0));
}
