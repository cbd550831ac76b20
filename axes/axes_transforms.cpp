// compute_axis_transforms and the matrix accessors (axes/axes_transforms.h).
//
// The chain, in order: normalization of the render limits (with the ratio form
// for spans that overflow), the automatic camera, the camera in normalized
// space, the view, the projection, the extents of the box, the automatic view
// angle, the view-angle scaling, the viewport with the plot box, the products
// and the inverse render transform.
//
// Matrices are 4x4 doubles stored column by column: element (r, c) at 4c + r.
#include "axes/axes_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_stores.h"
#include "platform/numerics.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

constexpr double kDegrees = 57.29577951308232;   // 180 / pi
constexpr double kDepthRange = 16777215.0;       // depth of the farthest box corner

constexpr const char* kLimitsTooLarge = "Axes limits too large.  Not rendering...";
constexpr const char* kTargetIsPosition = "Camera Target and Camera Position are equal... not rendering\n";
constexpr const char* kUpAligned = "Camera UpVector is aligned with the Camera Direction vector... not rendering\n";

double& at(double* m, int r, int c) { return m[4 * c + r]; }

void identity(double* m)
{
    std::memset(m, 0, 16 * sizeof(double));
    for (int i = 0; i < 4; ++i)
        at(m, i, i) = 1.0;
}

// The result must not share storage with v, which is still read while out is being written.
void apply(const double* m, const double v[4], double out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

// Must remain three plain doubles in this order: compute_axis_transforms copies it bytewise into
// the camera arrays of AxisTransforms. An index other than 0 or 1 reads z.
struct Vec {
    double x, y, z;
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

Vec sub(Vec a, Vec b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(Vec a, double s) { return Vec{a.x * s, a.y * s, a.z * s}; }
Vec cross(Vec a, Vec b) { return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool isZero(Vec a) { return a.x == 0.0 && a.y == 0.0 && a.z == 0.0; }

// a / |a|; zeros when a has no finite, non-zero length (a degenerate camera
// then gives finite, zero rows instead of NaN).
Vec unit(Vec a)
{
    const double n = std::sqrt(dot(a, a));
    if (!(n > 0.0) || !std::isfinite(n))
        return Vec{0.0, 0.0, 0.0};
    return scaled(a, 1.0 / n);
}

Vec fromPoint(const RealPoint3& p) { return Vec{p.x, p.y, p.z}; }
RealPoint3 toPoint(Vec v) { return RealPoint3{v.x, v.y, v.z}; }

// v, or the fallback when a degenerate camera made it infinite or NaN.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The plain midpoint of a limit pair, safe for pairs near the double range.
double midpoint(double lo, double hi) { return 0.5 * lo + 0.5 * hi; }

// Clears the flag but does not end the computation; the remaining steps still run and fill in the
// matrices. The later checks look at renderable first, so a second cause gives no second warning.
void warnAndStop(AxisRenderData* rd, const char* text)
{
    nxWarningMsgTxt("%s", text);
    rd->renderable = 0;
}

// The camera's automatic up vector for a view: the table of 2-D views, else
// the 3-D rule.
Vec automaticUpVector(const View& view, int dimension, Vec target, Vec position)
{
    if (dimension == 2) {
        // Truncates to whole degrees and wraps into 0 to 359, so an elevation of -90 becomes 270
        // and selects the table for views from below.
        auto whole = [](double angle) {
            const double t = std::fmod(std::trunc(angle), 360.0);
            return static_cast<int>(t < 0.0 ? t + 360.0 : t);
        };
        const int az = whole(view.azimuth);
        const int el = whole(view.elevation);
        const int quadrant = az / 90;   // az is a multiple of 90 in a 2-D view
        static const Vec top[4] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
        static const Vec bottom[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
        switch (el) {
        case 0: return Vec{0, 0, 1};
        case 180: return Vec{0, 0, -1};
        case 90: return top[quadrant & 3];
        case 270: return bottom[quadrant & 3];
        default: break;
        }
    }
    // When the camera looks straight along z, z cannot serve as up, so a horizontal vector is
    // built from the azimuth: 0 gives +y and 90 gives -x, in agreement with the first two entries
    // of the top table.
    if (target.x == position.x && target.y == position.y)
        return Vec{utSinDeg(-view.azimuth), utCosDeg(-view.azimuth), 0.0};
    return Vec{0, 0, 1};
}

// Corner extents of the unit cube under m: x and y divided by w, z not.
struct Extents {
    double xmin, xmax, ymin, ymax, zmax;
};

// Bits 0, 1 and 2 of the corner number are its x, y and z. The running extreme is the first
// argument of min and max, so a NaN corner is passed over; if every corner is NaN, the infinite
// start values remain. Depth stays undivided because it later sets the depth scale.
Extents cornerExtents(const double* m)
{
    Extents e{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int corner = 0; corner < 8; ++corner) {
        const double v[4] = {static_cast<double>(corner & 1), static_cast<double>((corner >> 1) & 1),
                             static_cast<double>((corner >> 2) & 1), 1.0};
        double h[4];
        apply(m, v, h);
        const double x = h[0] / h[3], y = h[1] / h[3];
        e.xmin = std::min(e.xmin, x);
        e.xmax = std::max(e.xmax, x);
        e.ymin = std::min(e.ymin, y);
        e.ymax = std::max(e.ymax, y);
        e.zmax = std::max(e.zmax, h[2]);
    }
    return e;
}

} // namespace

void matrix4_multiply(const double a[16], const double b[16], double out[16])
{
    // The product is built in a local array, so out may be the same matrix as a or b.
    double product[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + r] * b[4 * c + k];
            product[4 * c + r] = s;
        }
    std::memcpy(out, product, sizeof product);
}

// Order matters throughout. The automatic target, position, up vector and view angle are stored in
// the axes and then read back from d by later steps, so each store has to take effect at once.
// Degenerate input clears renderable or falls back to finite values, and the function still runs
// to its end.
void compute_axis_transforms(AxisTransforms* t)
{
    GObject* axes = t->axes;
    AxisRenderData* rd = t->renderData;
    AxesData* d = axesDataChecked(axes);
    const double(*lim)[2] = rd->renderLimits;
    const bool perspective = d->projection == 1;
    const RealPoint3 pbar = d->plotBoxAspectRatio ? *d->plotBoxAspectRatio : RealPoint3{1.0, 1.0, 1.0};
    const Vec p{pbar.x, pbar.y, pbar.z};

    // 1. Normalization.
    double span[3];
    for (int k = 0; k < 3; ++k) {
        double lo = lim[k][0], hi = lim[k][1];
        if (d->scale[k] == 1) {
            if (lo > 0.0 && hi > 0.0) {
                lo = std::log10(lo);
                hi = std::log10(hi);
            } else if (lo < 0.0 && hi < 0.0) {
                // Mirroring the logarithm keeps negative limits ascending: -1000 to -1 becomes -3
                // to 0. Limits of mixed sign, or touching zero, are used as they are.
                lo = -std::log10(-lo);
                hi = -std::log10(-hi);
            }
        }
        // A reversed axis gets a negative span. Limits 0 to 10 give offset 10 and span -10, so the
        // value 0 maps to 1 and 10 maps to 0.
        if (d->dir[k] == 1)
            std::swap(lo, hi);
        span[k] = hi - lo;
        // When the span overflows, positions are measured as ratios to lo. For -1e308 to 1e308 the
        // span becomes -2, and the upper limit maps to (-1 - 1) / -2 = 1.
        if (std::isinf(span[k])) {
            t->renderScale[k] = lo;
            t->renderOffset[k] = 1.0;
            span[k] = hi / lo - 1.0;
            t->ratioFlags[k] = 1;
        } else {
            t->renderScale[k] = 1.0;
            t->renderOffset[k] = lo;
            t->ratioFlags[k] = 0;
        }
    }
    identity(t->normalization);
    // The matrix carries just 1 / span. Scale and offset are kept in their own arrays, so a
    // coordinate v has to be turned into v / renderScale - renderOffset before renderTransform
    // applies to it.
    for (int k = 0; k < 3; ++k)
        at(t->normalization, k, k) = 1.0 / span[k];

    // The raw (not logarithmic, not reversed) limit forms of the camera.
    double rawScale[3], rawOffset[3], rawSpan[3], centre[3];
    // The camera is given in data units, so it needs the limits without the logarithm and the swap
    // made above; both sets share the ratio flags.
    for (int k = 0; k < 3; ++k) {
        const double lo = lim[k][0], hi = lim[k][1];
        centre[k] = midpoint(lo, hi);
        if (t->ratioFlags[k]) {
            rawScale[k] = lo;
            rawOffset[k] = 1.0;
            rawSpan[k] = hi / lo - 1.0;
        } else {
            rawScale[k] = 1.0;
            rawOffset[k] = lo;
            rawSpan[k] = hi - lo;
        }
    }

    // 2. The automatic camera.
    const View view = d->view ? *d->view : View{0.0, 90.0};
    if (d->cameraTargetMode == 1)
        axesStoreCameraTarget(axes, RealPoint3{centre[0], centre[1], centre[2]});
    if (d->cameraPositionMode == 1) {
        // The camera stands five box diagonals from the centre, measured in aspect-scaled space;
        // dividing by p turns that back into axis units. For a cubic box with limits 0 to 1 seen
        // from above, z is 0.5 + 5 * 1.732 = 9.16.
        const double length = std::sqrt(dot(p, p));
        const double cosEl = utCosDeg(view.elevation);
        const double direction[3] = {utSinDeg(view.azimuth) * cosEl * 5.0 * length / p.x,
                                     -utCosDeg(view.azimuth) * cosEl * 5.0 * length / p.y,
                                     utSinDeg(view.elevation) * 5.0 * length / p.z};
        double position[3];
        bool infinite = false;
        for (int k = 0; k < 3; ++k) {
            const double extent = t->ratioFlags[k] ? lim[k][0] * (lim[k][1] / lim[k][0] - 1.0) : lim[k][1] - lim[k][0];
            const double offset = direction[k] == 0.0 ? 0.0 : direction[k] * extent;   // no 0 x Inf
            position[k] = centre[k] + offset;
            infinite = infinite || std::isinf(position[k]);
            // On a reversed axis the camera goes to the other side of the centre in data units;
            // step 3 mirrors it back when it normalizes.
            if (d->dir[k] == 1)
                position[k] = centre[k] - offset;
        }
        // One warning covers the three axes, and the position is stored even when it is infinite.
        if (infinite)
            warnAndStop(rd, kLimitsTooLarge);
        axesStoreCameraPosition(axes, RealPoint3{position[0], position[1], position[2]});
    }
    if (d->cameraUpVectorMode == 1) {
        const Vec up = automaticUpVector(view, axesDimensionOfView(view), fromPoint(d->cameraTarget),
                                         fromPoint(d->cameraPosition));
        axesStoreCameraUpVector(axes, toPoint(up));
    }
    // With a manual camera position the dependence runs the other way: view and dimension follow
    // from the camera. A direction without usable length leaves both unchanged.
    if (d->cameraPositionMode != 1 && d->view) {
        const Vec towards = unit(sub(fromPoint(d->cameraTarget), fromPoint(d->cameraPosition)));
        if (!isZero(towards)) {
            // Rounding can push the component slightly past 1, which would make asin return NaN.
            // Looking straight down, towards.z is -1 and the elevation 90; the azimuth then stays
            // 0, since the direction has no horizontal part.
            View derived{0.0, std::asin(std::clamp(-towards.z, -1.0, 1.0)) * kDegrees};
            if (towards.x != 0.0 || towards.y != 0.0)
                derived.azimuth = -std::atan2(towards.x, towards.y) * kDegrees;
            *d->view = derived;
            d->dimension = axesDimensionOfView(derived);
        }
    }

    // 3. The camera in normalized, aspect-scaled space.
    Vec e, target, up;
    {
        double ev[3], tv[3], uv[3];
        const Vec position = fromPoint(d->cameraPosition), aim = fromPoint(d->cameraTarget),
                  upv = fromPoint(d->cameraUpVector);
        // After this loop the box runs from 0 to p along each axis. On a reversed axis with limits
        // 0 to 10, a camera at 2 is mirrored to 8 and lands at 0.8 for p = 1, where the
        // normalization also puts the value 2. The up vector is a direction, so no offset is
        // subtracted.
        for (int k = 0; k < 3; ++k) {
            double pk = position[k], tk = aim[k];
            if (d->dir[k] == 1) {
                pk = 2.0 * centre[k] - pk;
                tk = 2.0 * centre[k] - tk;
            }
            ev[k] = (pk / rawScale[k] - rawOffset[k]) * p[k] / rawSpan[k];
            tv[k] = (tk / rawScale[k] - rawOffset[k]) * p[k] / rawSpan[k];
            uv[k] = upv[k] / rawScale[k] * p[k] / rawSpan[k];
        }
        e = Vec{ev[0], ev[1], ev[2]};
        target = Vec{tv[0], tv[1], tv[2]};
        up = Vec{uv[0], uv[1], uv[2]};
    }
    // The copies are taken before step 4 rescales up, so the stored vector is the plain normalized
    // one.
    std::memcpy(t->cameraPosition, &e, sizeof t->cameraPosition);
    std::memcpy(t->cameraTarget, &target, sizeof t->cameraTarget);
    std::memcpy(t->cameraUpVector, &up, sizeof t->cameraUpVector);

    // 4. The view.
    const double upLength2 = dot(up, up);
    // The squared length can overflow or underflow although the vector itself is usable. For (0,
    // 1e200, 0) it is infinite, and dividing by the largest component gives (0, 1, 0). A zero
    // vector stays zero and ends in the aligned-up warning below.
    if (!std::isfinite(upLength2) || upLength2 == 0.0) {
        const double largest = std::max({std::fabs(up.x), std::fabs(up.y), std::fabs(up.z)});
        if (std::isinf(largest))   // the limit of the division: the infinite components alone
            up = Vec{std::isinf(up.x) ? std::copysign(1.0, up.x) : 0.0, std::isinf(up.y) ? std::copysign(1.0, up.y) : 0.0,
                     std::isinf(up.z) ? std::copysign(1.0, up.z) : 0.0};
        else if (largest > 0.0)
            up = scaled(up, 1.0 / largest);
    }
    const Vec dir = sub(target, e);
    if (isZero(dir) && rd->renderable)
        warnAndStop(rd, kTargetIsPosition);
    // Removes from up its part along dir. Multiplying by the squared length of dir, instead of
    // dividing by it, leaves the direction unchanged and avoids a division by zero when target and
    // position coincide.
    const Vec upOrtho = sub(scaled(up, dot(dir, dir)), scaled(dir, dot(dir, up)));
    if (isZero(upOrtho) && rd->renderable)
        warnAndStop(rd, kUpAligned);
    // The rows are screen right, screen up and the viewing direction, so depth grows away from the
    // camera. Looking along -z with y up, the first row is +x.
    const Vec rows[3] = {unit(cross(dir, upOrtho)), unit(upOrtho), unit(dir)};
    double* V = t->viewTransform;
    std::memset(V, 0, 16 * sizeof(double));
    for (int r = 0; r < 3; ++r) {
        // The aspect ratio enters here, so the view accepts coordinates of the unit cube. The eye
        // position already contains p, so the translation uses the rows unscaled.
        for (int c = 0; c < 3; ++c)
            at(V, r, c) = rows[r][c] * p[c];
        at(V, r, 3) = -dot(e, rows[r]);
    }
    at(V, 3, 3) = 1.0;

    // 5. The projection.
    double* P = t->projectionTransform;
    identity(P);
    if (perspective) {
        // Makes w equal to the view depth, so that dividing by w shrinks distant points.
        at(P, 3, 2) = 1.0;
        at(P, 3, 3) = 0.0;
    }

    // 6. The extents.
    double PV[16];
    matrix4_multiply(P, V, PV);
    const Extents before = cornerExtents(PV);
    // Twice the larger side gives a width that is symmetric about the line of sight, as the view
    // angle is, even when the box lies off centre.
    t->xExtent = 2.0 * std::max(std::fabs(before.xmin), std::fabs(before.xmax));
    t->yExtent = 2.0 * std::max(std::fabs(before.ymin), std::fabs(before.ymax));

    // 7. The automatic view angle.
    const Rect& pos = rd->position;
    // An empty or inverted rectangle counts as one pixel, which keeps the scale factors non-zero.
    const double W = std::max(1.0, static_cast<double>(pos.right) - pos.left);
    const double H = std::max(1.0, static_cast<double>(pos.bottom) - pos.top);
    const double distance = std::sqrt(dot(dir, dir));
    if (d->cameraViewAngleMode == 1) {
        double a;
        // Chooses the direction with less room. In a 400 by 300 area with both extents 1, 300 is
        // not more than 400, so height decides and the constraint is 0; step 9 then scales by the
        // matching side.
        if (std::fabs(H / t->yExtent) > std::fabs(W / t->xExtent)) {
            t->autoViewAngleConstraint = 1;
            a = t->xExtent;
        } else {
            t->autoViewAngleConstraint = 0;
            a = t->yExtent;
        }
        // In perspective the extents were already divided by depth, so they are tangents as they
        // stand; in the orthographic case they are lengths and need the camera distance.
        const double angle = perspective ? 2.0 * std::atan(a / 2.0) : 2.0 * std::atan(a / (2.0 * distance));
        if (std::isfinite(angle))   // a degenerate camera keeps the angle it had
            axesStoreCameraViewAngle(axes, angle * kDegrees);
    }

    // 8. The view-angle scaling.
    const double b = std::tan(d->cameraViewAngle / kDegrees / 2.0);
    // With the automatic angle, c comes out as 1 / a, so the deciding extent becomes 1 and fills
    // its side of the position rectangle in step 9. A zero angle would make c infinite, and 1 is
    // used instead.
    const double c = finiteOr(perspective ? 1.0 / (2.0 * b) : 1.0 / (2.0 * b * distance), 1.0);
    at(P, 0, 0) *= c;
    at(P, 1, 1) *= c;

    // 9. The viewport and the plot box.
    matrix4_multiply(P, V, PV);
    const Extents after = cornerExtents(PV);
    double sx, sy;
    // Filling stretches x and y independently, and the proportions of the box may change.
    // Otherwise one factor serves both directions.
    if (d->warpToFill) {
        sx = finiteOr(W / (after.xmax - after.xmin), W);
        sy = finiteOr(H / (after.ymax - after.ymin), H);
    } else {
        double s;
        if (d->cameraViewAngleMode == 1)
            s = t->autoViewAngleConstraint == 1 ? W : H;
        else
            s = std::min(W, H);
        sx = sy = s;
    }
    double* VP = t->viewPortTransform;
    std::memset(VP, 0, 16 * sizeof(double));
    at(VP, 0, 0) = sx;
    // Pixel rows grow downwards, hence the minus sign. The translation puts the line of sight at
    // the centre of the position rectangle.
    at(VP, 1, 1) = -sy;
    at(VP, 0, 3) = W / 2.0 + pos.left;
    at(VP, 1, 3) = pos.bottom - H / 2.0;
    // A degenerate camera (no depth in front of it) keeps a finite depth scale.
    const double depthScale = std::fabs(kDepthRange / after.zmax);
    at(VP, 2, 2) = (after.zmax == 0.0 || !std::isfinite(depthScale)) ? kDepthRange : depthScale;
    at(VP, 3, 3) = 1.0;
    // Because y is flipped, ymax gives the top edge. With a height of 300, bottom at 300 and
    // extents of -0.5 to 0.5, the top is -150 + 150 = 0 and the bottom 300.
    rd->plotBox.top = utDbl2Int(after.ymax * -sy + at(VP, 1, 3));
    rd->plotBox.bottom = utDbl2Int(after.ymin * -sy + at(VP, 1, 3));
    rd->plotBox.left = utDbl2Int(after.xmin * sx + at(VP, 0, 3));
    rd->plotBox.right = utDbl2Int(after.xmax * sx + at(VP, 0, 3));

    // 10. The products.
    matrix4_multiply(VP, PV, t->normRenderTransform);
    matrix4_multiply(t->normRenderTransform, t->normalization, t->renderTransform);

    // 11. The inverse (a perspective transform is singular without the nudge:
    // its depth and w rows are proportional).
    double inverse[16];
    std::memcpy(inverse, t->renderTransform, sizeof inverse);
    // The nudge goes into the copy that is inverted, so renderTransform itself stays exact and the
    // inverse is very slightly off from it.
    if (at(P, 3, 2) == 1.0)
        at(inverse, 2, 3) -= 1e-9 * at(VP, 2, 2);
    // If the inversion fails, the matrix is filled with NaN, so results computed from it are NaN
    // and not leftovers of a partial inversion.
    if (nuMatrixInv(inverse, 4) != 0)
        std::fill(inverse, inverse + 16, std::nan(""));
    std::memcpy(t->inverseRenderTransform, inverse, sizeof inverse);
}

// ---- accessors -----------------------------------------------------------------------------------------

double* GetARDRenderOffset(AxisRenderData* data) { return data->transforms->renderOffset; }
// This accessor and the other pointer accessors lead into data->transforms and copy nothing: the
// numbers change with the next compute_axis_transforms on that record, and data->transforms must
// be set before the call.
double* GetARDRenderScale(AxisRenderData* data) { return data->transforms->renderScale; }
double* GetARDRenderTransform(AxisRenderData* data) { return data->transforms->renderTransform; }
double* GetARDInverseRenderTransform(AxisRenderData* data) { return data->transforms->inverseRenderTransform; }
double* GetARDViewTransform(AxisRenderData* data) { return data->transforms->viewTransform; }
double* GetARDProjectionTransform(AxisRenderData* data) { return data->transforms->projectionTransform; }
double* GetARDNormRenderTransform(AxisRenderData* data) { return data->transforms->normRenderTransform; }
double* GetARDViewPortTransform(AxisRenderData* data) { return data->transforms->viewPortTransform; }
// Returns 1 when the width decided the automatic view angle and 0 when the height did. Step 7
// writes it in automatic mode alone; with a manual angle it keeps its earlier value.
int GetARDAutoVAXConstraint(AxisRenderData* data) { return data->transforms->autoViewAngleConstraint; }
