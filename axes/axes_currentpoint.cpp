// The axes' CurrentPoint: the pick line through the figure's current point
// (axesComputeCurrentPoint, axes/axes_transforms.h).
//
// The line runs from in front of the box to behind it; its two points are
// where it crosses the box faces (nearer the viewer first), else where it
// crosses the planes through the camera position and the camera target
// perpendicular to the viewing direction. Values come back in data units.
#include <cfloat>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_pixels.h"
#include "axes/axes_transforms.h"
#include "include/tqpx_figure.h"

namespace {

struct V3 {
    double v[3];
};

double dot(const V3& a, const V3& b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

// A value of axis k in render-data space (the log step of log axes).
double renderValue(const AxesData* d, int k, double v)
{
    if (d->scale[k] != 1)
        return v;
    return v > 0.0 ? std::log10(v) : (v < 0.0 ? -std::log10(-v) : v);
}

} // namespace

void axesComputeCurrentPoint(GObject* axes)
{
    AxesData* d = axesDataChecked(axes);
    GObject* figure = axesFigure(axes);
    if (!figure)
        return;
    const Point pixel = gf_CurrentPointPixels(figure);
    const double nan = std::nan("");
    double rows[2][3] = {{nan, nan, nan}, {nan, nan, nan}};
    const AxisRenderData* rd = d->renderData;
    double box[3][2];
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 2; ++s)
            box[k][s] = renderValue(d, k, rd->renderLimits[k][s]);

    double xs[2], ys[2], zs[2];
    gs_pixel_to_render_data(axes, pixel.h, pixel.v, nan, xs, ys, zs);
    const V3 p0{{xs[0], ys[0], zs[0]}};
    const V3 dir{{xs[1] - xs[0], ys[1] - ys[0], zs[1] - zs[0]}};

    double found[2][3];
    double foundT[2];
    int count = 0;
    for (int k = 0; k < 3 && count < 2; ++k) {
        if (!(std::fabs(dir.v[k]) > 2.0 * DBL_EPSILON))
            continue;
        for (int s = 0; s < 2 && count < 2; ++s) {
            const double limit = box[k][s];
            const double t = (limit - p0.v[k]) / dir.v[k];
            if (!(t > -10.0 * DBL_EPSILON && t < 1.0 + 10.0 * DBL_EPSILON))
                continue;
            double q[3];
            bool in = true;
            for (int j = 0; j < 3; ++j) {
                q[j] = j == k ? limit : p0.v[j] + t * dir.v[j];
                const double slack = 20.0 * DBL_EPSILON * std::fmax(std::fabs(limit), std::fmax(std::fabs(box[j][0]), std::fabs(box[j][1])));
                in = in && q[j] >= box[j][0] - slack && q[j] <= box[j][1] + slack;
            }
            if (!in)
                continue;
            for (int j = 0; j < 3; ++j)
                found[count][j] = q[j];
            foundT[count++] = t;
        }
    }
    if (count == 2) {
        const int first = foundT[0] <= foundT[1] ? 0 : 1;
        for (int j = 0; j < 3; ++j) {
            rows[0][j] = found[first][j];
            rows[1][j] = found[1 - first][j];
        }
    } else {
        const V3 E{{d->cameraPosition.x, d->cameraPosition.y, d->cameraPosition.z}};
        const V3 T{{d->cameraTarget.x, d->cameraTarget.y, d->cameraTarget.z}};
        const V3 v{{T.v[0] - E.v[0], T.v[1] - E.v[1], T.v[2] - E.v[2]}};
        const double vd = dot(v, dir);
        const V3* planes[2] = {&E, &T};
        for (int r = 0; r < 2; ++r) {
            const V3 offset{{planes[r]->v[0] - p0.v[0], planes[r]->v[1] - p0.v[1], planes[r]->v[2] - p0.v[2]}};
            const double t = dot(v, offset) / vd;
            for (int j = 0; j < 3; ++j)
                rows[r][j] = p0.v[j] + t * dir.v[j];
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (d->scale[k] != 1)
            continue;
        const bool positive = rd->renderLimits[k][0] > 0.0;
        for (auto& row : rows)
            row[k] = positive ? std::pow(10.0, row[k]) : -std::pow(10.0, -row[k]);
    }
    // 2-by-3 column-major: element (row, column) at 2 column + row.
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 3; ++j)
            d->currentPoint[2 * j + r] = rows[r][j];
}
