// The point conversions between data and pixels (axes/axes_pixels.h): the
// forward mapping, the normalized forms, the inverse forms and the colormap
// indices of colour data. The polyline form is in axes_linepixels.cpp.
#include "axes/axes_pixels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_forward.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

// Turns data or normalized coordinates into window pixels, pixels back into data, and colour
// values into colormap positions. The public conversions get their AxisRenderData through
// currentRenderData, which refreshes the layout before matrices or limits are read. Data points
// pass through ForwardMap, which takes the logarithm, applies scale and offset, multiplies by the
// render matrix and divides by w. Normalized points skip the scaling and are mirrored on reversed
// axes instead. The way back applies the inverse matrix, then undoes offset and scale, and last
// the logarithm.
constexpr double kPixelLimit = 32767.0;

// The matrix is stored column by column, so m[12 + r] is the translation part of row r. out must
// not overlap v, because each row reads the whole of v again.
void apply(const double* m, const double v[4], double out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

// Floor, then clamp into the pixel range; never the invalid mark.
int32_t clampedPixel(double v) { return static_cast<int32_t>(std::clamp(std::floor(v), -kPixelLimit, kPixelLimit)); }

// The render data pointer is fetched after the Transform has run, so callers must not keep one
// from before this call.
AxisRenderData* currentRenderData(GObject* axes)
{
    axesTransformFirst(axes);
    return axesDataChecked(axes)->renderData;
}

} // namespace

// ---- forward mapping ------------------------------------------------------------------------------------

ForwardMap::ForwardMap(GObject* axes)
{
    AxisRenderData* rd = currentRenderData(axes);
    const AxesData* d = axesData(axes);
    transforms = rd->transforms;
    // Chooses how each axis treats its values: 0 linear, 1 log over positive limits, -1 log over
    // negative limits, 2 log with limits that touch or span zero. Limits of 0 to 10 give 2, since
    // 0 is not above 0, and coordinate() then rejects each value on that axis.
    for (int j = 0; j < 3; ++j) {
        if (d->scale[j] != 1)
            logMode[j] = 0;
        else if (rd->renderLimits[j][0] > 0.0)
            logMode[j] = 1;
        else if (rd->renderLimits[j][1] < 0.0)
            logMode[j] = -1;
        else
            logMode[j] = 2;
    }
}

// Takes one value to the space the render matrix expects. On a positive log axis with renderScale
// 2 and renderOffset 0.5, the value 1000 becomes 3, then 3 / 2 - 0.5 = 1. When it returns false,
// *out is left unwritten.
bool ForwardMap::coordinate(int j, double v, double* out) const
{
    if (!std::isfinite(v))
        return false;
    switch (logMode[j]) {
    case 0: break;
    case 1:
        if (!(v > 0.0))
            return false;
        v = std::log10(v);
        break;
    case -1:
        if (!(v < 0.0))
            return false;
        // Mirroring twice keeps the order of negative values: -100 gives -2 and -10 gives -1, so
        // larger data still maps to larger numbers.
        v = -std::log10(-v);
        break;
    default: return false;
    }
    *out = v / transforms->renderScale[j] - transforms->renderOffset[j];
    return true;
}

// A failure at any step falls through to the shared ending, so *out is filled in even when the
// result is false.
bool ForwardMap::point(double x, double y, double z, PixelPoint* out) const
{
    double v[4] = {0.0, 0.0, 0.0, 1.0};
    if (coordinate(0, x, &v[0]) && coordinate(1, y, &v[1]) && coordinate(2, z, &v[2])) {
        double h[4];
        apply(transforms->renderTransform, v, h);
        if (h[3] != 0.0) {
            const PixelPoint p{h[0] / h[3], h[1] / h[3], h[2]};
            // Finite input can still overflow in the product or in a division by a tiny w, so the
            // result is tested again.
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth)) {
                *out = p;
                return true;
            }
        }
    }
    *out = PixelPoint{kInvalidPixel, kInvalidPixel, 0.0};
    return false;
}

void gs_data_to_pixel(const double* x, const double* y, const double* z, GObject* axes, PixelPoint* out, int count)
{
    // One map serves the whole batch, so the Transform runs once per call and not once per point.
    const ForwardMap map(axes);
    for (int i = 0; i < count; ++i)
        map.point(x[i], y[i], z ? z[i] : 0.0, &out[i]);
}

// ---- normalized coordinates ----------------------------------------------------------------------------------

namespace {

void normalizedToPixel(const double* m, const int dir[3], double x, double y, double z, int32_t* px, int32_t* py,
                       double* depth)
{
    *px = *py = -32768;
    *depth = 0.0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    // Input counts from the low limit, while the matrix expects the drawn direction. On a reversed
    // axis 0.25 therefore enters as 0.75.
    const double v[4] = {dir[0] == 1 ? 1.0 - x : x, dir[1] == 1 ? 1.0 - y : y, dir[2] == 1 ? 1.0 - z : z, 1.0};
    double h[4];
    apply(m, v, h);
    if (h[3] == 0.0)
        return;
    const double fx = h[0] / h[3], fy = h[1] / h[3];
    // Only NaN is refused here. An infinite quotient goes on to clampedPixel and ends at -32767 or
    // 32767.
    if (std::isnan(fx) || std::isnan(fy) || std::isnan(h[2]))
        return;
    *px = clampedPixel(fx);
    *py = clampedPixel(fy);
    *depth = h[2];
}

} // namespace

void gs_normalized3Dpoint_to_pixel(double x, double y, double z, GObject* axes, int32_t* px, int32_t* py,
                                   double* depth)
{
    AxisRenderData* rd = currentRenderData(axes);
    normalizedToPixel(rd->transforms->normRenderTransform, axesData(axes)->dir, x, y, z, px, py, depth);
}

int gs_normalized3Dmatrix_to_pixel(const nxArray* matrix, GObject* axes, int32_t** pairs, double** depths)
{
    *pairs = nullptr;
    *depths = nullptr;
    if (!matrix || !nxIsDouble(matrix) || nxGetN(matrix) != 3) {
        nxWarningMsgTxt("gs_normalized3Dmatrix_to_pixel:  Was not passed a three-column vector as required");
        return -1;
    }
    AxisRenderData* rd = currentRenderData(axes);
    const int* dir = axesData(axes)->dir;
    const size_t m = nxGetM(matrix);
    const double* pr = nxGetPr(matrix);
    // At least one element is allocated, so a matrix with no rows still asks for a block of
    // nonzero size.
    auto* xy = static_cast<int32_t*>(utMallocWithCheck(sizeof(int32_t) * 2 * (m ? m : 1)));
    double* depth = nullptr;
    // xy comes from the ut allocator and has no owner yet, so it must be freed here if the second
    // allocation throws.
    try {
        depth = static_cast<double*>(nxMalloc(sizeof(double) * (m ? m : 1)));
    } catch (...) {
        utFree(xy);
        throw;
    }
    // The matrix is stored by columns. With m = 4, row 1 reads elements 1, 5 and 9 and writes
    // xy[2] and xy[3].
    for (size_t i = 0; i < m; ++i)
        normalizedToPixel(rd->transforms->normRenderTransform, dir, pr[i], pr[m + i], pr[2 * m + i], &xy[2 * i],
                          &xy[2 * i + 1], &depth[i]);
    *pairs = xy;
    *depths = depth;
    return static_cast<int>(m);
}

// ---- pixels back to data -----------------------------------------------------------------------------------------

int gs_pixel_to_render_data(GObject* axes, int px, int py, double depth, double x[2], double y[2], double z[2])
{
    AxisRenderData* rd = currentRenderData(axes);
    const AxisTransforms* t = rd->transforms;
    double depths[2] = {depth, depth};
    int count = 1;
    if (std::isnan(depth)) {
        // In front of the nearest box corner and behind the farthest.
        double nearest = HUGE_VAL, farthest = -HUGE_VAL;
        // The three bits of corner are its x, y and z, so corner 5 is the point (1, 0, 1) of the
        // unit box.
        for (int corner = 0; corner < 8; ++corner) {
            const double v[4] = {static_cast<double>(corner & 1), static_cast<double>((corner >> 1) & 1),
                                 static_cast<double>((corner >> 2) & 1), 1.0};
            double h[4];
            apply(t->normRenderTransform, v, h);
            nearest = std::min(nearest, h[2]);
            farthest = std::max(farthest, h[2]);
        }
        depths[0] = nearest - 100.0;
        depths[1] = farthest + 100.0;
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        const double v[4] = {px + 0.5, py + 0.5, depths[i], 1.0};
        double h[4];
        apply(t->inverseRenderTransform, v, h);
        double* outs[3] = {x, y, z};
        // Undoes ForwardMap::coordinate in reverse order: with offset 0.5 and scale 2, a
        // normalized 1 returns to (1 + 0.5) * 2 = 3.
        for (int k = 0; k < 3; ++k)
            outs[k][i] = (h[k] / h[3] + t->renderOffset[k]) * t->renderScale[k];
    }
    return count;
}

int gs_pixel_to_data(GObject* axes, int px, int py, double depth, double x[2], double y[2], double z[2])
{
    const int count = gs_pixel_to_render_data(axes, px, py, depth, x, y, z);
    const AxesData* d = axesData(axes);
    const AxisRenderData* rd = d->renderData;
    double* outs[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        if (d->scale[k] != 1)
            continue;
        // The sign of the low render limit picks the branch. On a negative axis a render value of
        // -2 becomes -10^2 = -100.
        const bool positive = rd->renderLimits[k][0] > 0.0;
        for (int i = 0; i < count; ++i)
            outs[k][i] = positive ? std::pow(10.0, outs[k][i]) : -std::pow(10.0, -outs[k][i]);
    }
    return count;
}

// ---- colour data -------------------------------------------------------------------------------------------------------

namespace {

// The length of the figure's colormap: its window's colour table, else the
// Colormap property; 0 without a figure.
int colormapLength(GObject* axes)
{
    GObject* figure = axesFigure(axes);
    if (!figure)
        return 0;
    if (ColortablePtr table = figure_get_ColortablePtr(figure))
        return get_ColortablePtr_colormap_length(table);
    const FigureData* fd = figureData(figure);
    // The count covers single colour components, three to a colour, so 192 values make a map of
    // 64.
    return fd && fd->colormap ? fd->colormap->count / 3 : 0;
}

} // namespace

double* gs_cdata_to_colormap_index(const double* cdata, int count, int n, GObject* axes, bool scaled)
{
    const AxisRenderData* rd = currentRenderData(axes);
    const int L = colormapLength(axes);
    const size_t rows = count > 0 ? static_cast<size_t>(count) : 0;
    const size_t cols = n > 0 ? static_cast<size_t>(n) : 0;
    // Dividing the limit tests for overflow without forming the product, and testing cols first
    // avoids a division by zero.
    if (cols && rows > SIZE_MAX / sizeof(double) / cols)
        nxErrMsg(18);
    auto* out = static_cast<double*>(nxMalloc(sizeof(double) * (rows * cols > 0 ? rows * cols : 1)));
    const double lo = rd->renderLimits[axC][0], hi = rd->renderLimits[axC][1];
    // Stays just below L, so that cutting an index to an integer gives at most L - 1, which is 63
    // for a map of 64.
    const double top = (1.0 - DBL_EPSILON) * L;
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            // Input runs by columns and output by rows. With 2 rows and 3 columns, row 0 column 1
            // is read from cdata[2] and written to out[1].
            const double v = cdata[c * rows + r];
            double index = kInvalidPixel;
            if (L > 0 && !std::isnan(v)) {
                index = scaled ? (v - lo) * L / (hi - lo) : v - 1.0;
                // A value equal to both limits gives 0 / 0, which becomes index 0. With L = 64 and
                // limits 0 to 10, the value 5 gives 32, while 10 gives 64 and is pulled down to
                // top.
                index = std::isnan(index) ? 0.0 : std::clamp(index, 0.0, top);
            }
            out[r * cols + c] = index;
        }
    return out;
}
