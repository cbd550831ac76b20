// The layout of an axes' decorations: the view tests (orientation,
// intercepts, tick direction and label offset axes), the relative axis
// lengths, the box corners and the outer bounds; the tick geometry itself is
// in axes_tickgeometry.cpp. See axes/axes_layout.h.
#include <algorithm>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/wm/text.h"

// Works out where an axes' decorations go on the screen. The view is reduced to whole-degree
// angles, and small tests on them choose which box edge carries each axis line and along which
// axis its ticks run. axes_layout_decorations drives the whole: it projects the box corners, fills
// the intercepts and relative lengths, lays out each axis in turn while one bounds rectangle
// grows, stores that rectangle and then places the title. Render limits and plot box must be
// settled before it runs.
void axes_layout_axis(AxisRenderData* data, int axis, const double r[3], double longest, Rect* bounds);

namespace {

// Reduces modulo 360 before the cast, so a huge angle cannot overflow the int, then drops the
// fraction and folds: 270 gives -90, -180 gives 180 and -37.5 gives -37. An infinite or NaN angle
// counts as 0.
int wrapAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    const double t = std::trunc(std::fmod(degrees, 360.0));
    int a = static_cast<int>(t);
    if (a <= -180)
        a += 360;
    if (a > 180)
        a -= 360;
    return a;
}

void addToBounds(Rect* bounds, int left, int top, int right, int bottom)
{
    bounds->left = std::min(bounds->left, left);
    bounds->top = std::min(bounds->top, top);
    bounds->right = std::max(bounds->right, right);
    bounds->bottom = std::max(bounds->bottom, bottom);
}

int pixelInt(double v)
{
    // The negated comparisons send NaN to -32767 as well, so the cast below only sees values that
    // fit.
    if (!(v > -32767.0))
        return -32767;
    if (!(v < 32767.0))
        return 32767;
    return static_cast<int>(std::floor(v));
}

} // namespace

LayoutView layout_view(AxisRenderData* data)
{
    AxesData* d = axesDataChecked(data->axes);
    LayoutView v{0, 90, d->dimension == 2};
    if (d->view) {
        v.az = wrapAngle(d->view->azimuth);
        v.el = wrapAngle(d->view->elevation);
    }
    return v;
}

void axis_relative_lengths(GObject* axes, double r[3], double* longest)
{
    int32_t x0, y0;
    double depth;
    gs_normalized3Dpoint_to_pixel(0.0, 0.0, 0.0, axes, &x0, &y0, &depth);
    double L[3];
    for (int k = 0; k < 3; ++k) {
        int32_t x1, y1;
        gs_normalized3Dpoint_to_pixel(k == 0, k == 1, k == 2, axes, &x1, &y1, &depth);
        L[k] = std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
        // A length of 0 would leave a zero divisor if all three were 0. Lengths 300, 400 and 0
        // give ratios 0.75, 1 and 0.0025.
        if (L[k] == 0.0 || !std::isfinite(L[k]))
            L[k] = 1.0;
    }
    const double most = std::max({L[0], L[1], L[2]});
    for (int k = 0; k < 3; ++k)
        r[k] = L[k] / most;
    if (longest)
        *longest = most;
}

bool axis_horizontal_2d(const LayoutView& v, int axis)
{
    if (!v.twoD)
        return false;
    if (axis == 0)
        return std::abs(v.az) != 90;
    if (axis == 1)
        return std::abs(v.az) == 90;
    return false;
}

bool axis_vertical_2d(const LayoutView& v, int axis)
{
    if (!v.twoD)
        return false;
    if (axis == 0)
        return std::abs(v.az) == 90 && std::abs(v.el) == 90;
    if (axis == 1)
        return std::abs(v.az) != 90 && std::abs(v.el) == 90;
    return v.el == 0 || v.el == 180;
}

// Exact comparisons suffice because layout_view cuts the angles to whole degrees and folds -180 to
// 180. This test and axis_end_on_second can both hold, as for X at azimuth 90 and elevation 0.
bool axis_end_on_first(const LayoutView& v, int axis)
{
    if (v.twoD)
        return false;
    const bool flat = v.el == 0 || v.el == 180;
    if (axis == 0)
        return v.az == 0 || v.az == 180 || flat;
    if (axis == 1)
        return std::abs(v.az) == 90 || flat;
    return false;
}

bool axis_end_on_second(const LayoutView& v, int axis)
{
    if (v.twoD)
        return false;
    if (axis == 0)
        return std::abs(v.az) == 90;
    if (axis == 1)
        return v.az == 0 || v.az == 180;
    return false;
}

// f[j] says whether the line of axis i lies at the high end of axis j before dir is applied. In
// 3-D at azimuth -37 and elevation 30 the X and Y lines get 0 throughout, while the Z line gets X
// 0 and Y 1.
void compute_main_axis_intercepts(AxisRenderData* data, int I[3][3])
{
    AxesData* d = axesDataChecked(data->axes);
    const LayoutView v = layout_view(data);
    const int az = v.az, el = v.el;
    for (int i = 0; i < 3; ++i) {
        bool f[3] = {false, false, false};
        if (v.twoD) {
            f[0] = az == 180 || (az == -90 && el == -90) || (az == 90 && el == 90);
            f[1] = az == -90 || (az == 180 && el == 90) || (az == 0 && el == -90);
            if (az == 90 && el != 90)
                f[0] = f[1] = false;
            f[2] = el == 180;
            if (i == 0 && d->xAxisLocation == 0) {
                f[2] = !f[2];
                f[1] = !f[1];
            }
            if (i == 1 && d->yAxisLocation == 1) {
                f[2] = !f[2];
                f[0] = !f[0];
            }
        } else if (i == 0) {
            f[1] = (-89 <= az && az <= 90 && el < 0) || ((az < -90 || az >= 90) && el >= 0);
            f[2] = std::abs(el) >= 90;
        } else if (i == 1) {
            f[0] = (0 <= az && az < 180 && el >= 0) || (az <= 0 && el < 0);
            f[2] = std::abs(el) >= 90;
        } else {
            f[0] = std::abs(az) > 90 || (az == -90 && el < 0) || (az == 90 && el > 0);
            f[1] = az < 0 || (az == 0 && el < 0) || (az == 180 && el > 0);
            if (az == -90 && el >= 0) {
                f[0] = false;
                f[1] = true;
            } else if (az == 90 && el <= 0) {
                f[0] = f[1] = false;
            }
        }
        // dir[j] == 1 swaps the ends of axis j and so inverts the choice: f true with dir 1 gives
        // 0. The axis' own entry is only a placeholder, which getARDonAxis replaces by 0 and 1.
        for (int j = 0; j < 3; ++j)
            I[i][j] = (j == i) ? 0 : ((f[j] != (d->dir[j] == 1)) ? 1 : 0);
    }
}

int tick_direction_axis(const LayoutView& v, int axis)
{
    const int az = v.az, el = v.el;
    // Within 6 degrees of an edge-on view the X-Y plane is too flat to show marks along X or Y, so
    // they run along Z.
    if (axis == 0 || axis == 1)
        return (std::abs(el) < 6 || std::abs(el) > 174) ? 2 : (axis == 0 ? 1 : 0);
    // All three must hold for the Z marks to run along Y: azimuth -37 with elevation 30 passes and
    // gives 1, azimuth 45 fails c1 and gives 0.
    const bool c1 = ((az < 0 || az >= 90) && az != 180) || el < 0;
    const bool c2 = (az < -89 || az > 0) ? (az != -180 || el > 0) : el > 0;
    const bool c3 = (az >= -90 || el <= 0) && (az <= 90 || el >= 0);
    return (c1 && c2 && c3) ? 1 : 0;
}

int label_offset_axis(const LayoutView& v, int axis)
{
    const int az = v.az, el = v.el;
    int j;
    if (axis == 0)
        j = std::abs(el) == 180 ? 2 : 1;
    else if (axis == 1)
        j = std::abs(el) == 180 ? 2 : 0;
    else if ((0 <= az && az < 90) || (az == 180 && el >= 0))
        j = 0;
    else if (((-89 <= az && az <= 0) || az == -180) && el <= 0)
        j = 0;
    else if ((az < -90 && el > 0) || (az > 90 && el < 0))
        j = 0;
    else
        j = 1;
    // Brings the elevation into 0 to 359, so -30 becomes 330. Strictly inside the second and
    // fourth quarter turns the other candidate is taken: for X at elevation -30, 1 becomes 2.
    const int e = el < 0 ? 360 - (-el % 360) : el % 360;
    if ((90 < e && e < 180) || (270 < e && e < 360)) {
        if (axis == 0)
            j = j == 1 ? 2 : 1;
        else if (axis == 1)
            j = j == 0 ? 2 : 0;
        else
            j = j == 0 ? 1 : 0;
    }
    return j;
}

double normalized_tick_position(AxisRenderData* data, int axis, double v)
{
    AxesData* d = axesDataChecked(data->axes);
    const double low = data->renderLimits[axis][0], high = data->renderLimits[axis][1];
    if (d->scale[axis] != 1) {
        const double span = high - low;
        // Finite limits can be too far apart for a double, such as -1e308 and 1e308; dividing by
        // low first avoids the overflow, and 0 still comes out as 0.5.
        if (std::isfinite(span))
            return (v - low) / span;
        return (v / low - 1.0) / (high / low - 1.0);
    }
    // The sign of low picks the branch, and a value of 0 or of the other sign has no logarithm
    // there, hence NaN. Limits 1 and 1000 put 10 at 1/3.
    if (low > 0.0) {
        if (!(v > 0.0))
            return NAN;
        return (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
    }
    if (!(v < 0.0))
        return NAN;
    // Mirrored logarithms keep the position rising from low to high: limits -1000 and -1 put -10
    // at 2/3.
    return (std::log10(-low) - std::log10(-v)) / (std::log10(-low) - std::log10(-high));
}

bool getARDonAxis(AxisRenderData* data, int axis, int x, int y)
{
    if (axis < 0 || axis > 2)
        return false;
    // These intercepts are filled by axes_layout_decorations, so a layout must have run before the
    // hit test means anything.
    const int* I = data->mainAxisIntercepts[axis];
    double p0[3] = {double(I[0]), double(I[1]), double(I[2])};
    double p1[3] = {p0[0], p0[1], p0[2]};
    p0[axis] = 0.0;
    p1[axis] = 1.0;
    int32_t x0, y0, x1, y1;
    double depth;
    gs_normalized3Dpoint_to_pixel(p0[0], p0[1], p0[2], data->axes, &x0, &y0, &depth);
    gs_normalized3Dpoint_to_pixel(p1[0], p1[1], p1[2], data->axes, &x1, &y1, &depth);
    return std::min(x0, x1) <= x && x <= std::max(x0, x1) && std::min(y0, y1) <= y && y <= std::max(y0, y1);
}

void axes_layout_decorations(AxisRenderData* data)
{
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);

    // 1. The corners of the render-limit box.
    for (int c = 0; c < 8; ++c) {
        // Bit 2 of the corner number picks the X end, bit 1 the Y end and bit 0 the Z end: corner
        // 5 is high X, low Y, high Z. kUnitCorner below relies on this numbering.
        const double x = data->renderLimits[0][(c >> 2) & 1];
        const double y = data->renderLimits[1][(c >> 1) & 1];
        const double z = data->renderLimits[2][c & 1];
        PixelPoint p;
        gs_data_to_pixel(&x, &y, &z, axes, &p, 1);
        data->boxCorners[c] = AxisBoxCorner{p.x, p.y, p.depth};
    }

    // 2. Outer bounds from the plot box, widened by half the line width.
    const double half = (std::isfinite(d->lineWidth) ? std::clamp(d->lineWidth, -1e6, 1e6) + 1.0 : 1.0) / 2.0;
    const int widen = static_cast<int>(half);
    Rect bounds = data->plotBox;
    bounds.left -= widen;
    bounds.top -= widen;
    bounds.right += widen;
    bounds.bottom += widen;

    // 3. The edges that carry the axis lines.
    compute_main_axis_intercepts(data, data->mainAxisIntercepts);

    // 4. Each axis.
    double r[3], longest = 1.0;
    axis_relative_lengths(axes, r, &longest);
    static const int kUnitCorner[3] = {4, 2, 1};
    for (int k = 0; k < 3; ++k) {
        const AxisBoxCorner& c0 = data->boxCorners[0];
        const AxisBoxCorner& c1 = data->boxCorners[kUnitCorner[k]];
        data->endOn[k] = (pixelInt(c0.x) == pixelInt(c1.x) && pixelInt(c0.y) == pixelInt(c1.y)) ? 1 : 0;
        axes_layout_axis(data, k, r, longest, &bounds);
    }

    // 5. The box corners, one more pixel right and below, and the descent.
    for (const AxisBoxCorner& c : data->boxCorners) {
        if (c.x == kInvalidPixel && c.y == kInvalidPixel)
            continue;
        addToBounds(&bounds, pixelInt(c.x), pixelInt(c.y), pixelInt(c.x), pixelInt(c.y));
    }
    bounds.right += 1;
    bounds.bottom += 1;
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    // The descent is measured in the window's font, so the font has to be set first.
    wm_SetWindowFont(window, d->font);
    const double descent = wm_StringDescent(window, "0");
    bounds.bottom += std::isfinite(descent) ? static_cast<int>(std::clamp(descent, 0.0, 1e4)) : 0;
    sgo_bounds(axes, bounds);

    // 6. The title.
    axes_place_title(data);
}
