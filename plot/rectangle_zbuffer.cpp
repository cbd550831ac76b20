// rectangle_ZbufferRender: a rectangle drawn into the render buffer with no
// depth offset. Square corners: the face as two triangles and the edge as
// four sides. Rounded and elliptical corners: the outline of four quarter
// arcs (at most 500 points each), filled as one polygon mask at corner 0's
// depth and drawn segment by segment at depth 0; a box too small for an arc
// point is drawn square.
#include <algorithm>
#include <cmath>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "plot/rectangle.h"
#include "plot/zbuffer_object_steps.h"
#include "plot/zbuffer_polygon_mask.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"

namespace {

bool validCorner(const PixelPoint& p) { return p.x != kInvalidPixel && std::isfinite(p.x) && std::isfinite(p.y); }

void edge(RenderBuffer* b, const RectangleClassData* d, const RenderVertex& p, const RenderVertex& q, int w)
{
    if (d->lineStyle == lsSOLID)
        b->ops.lineRGB(b, &p, &q, d->edgeColor, w);
    else if (d->lineStyle > lsSOLID && d->lineStyle < lsNONE)
        b->ops.linePatternRGB(b, &p, &q, &lineStylePatterns[d->lineStyle], d->edgeColor, nullptr, w);
}

void drawSquare(RenderBuffer* b, const RectangleClassData* d, const PixelPoint* c, int w)
{
    const RenderVertex p0{c[0].x, c[0].y, c[0].depth};
    const RenderVertex q1{c[0].x, c[1].y, c[0].depth};
    const RenderVertex p1{c[1].x, c[1].y, c[1].depth};
    const RenderVertex q2{c[1].x, c[0].y, c[0].depth};
    if (d->faceColor) {
        b->ops.triangleRGB(b, &p0, &p1, &q1, d->faceColor);
        b->ops.triangleRGB(b, &p0, &p1, &q2, d->faceColor);
    }
    if (d->edgeColor) {
        edge(b, d, p0, q1, w);
        edge(b, d, q1, p1, w);
        edge(b, d, p1, q2, w);
        edge(b, d, q2, p0, w);
    }
}

// The 4n outline points of a box with quarter arcs of radii rx, ry, y growing
// downward: top-left from (left + rx, top) to (left, top + ry), bottom-left,
// bottom-right, then top-right ending at (right - rx, top).
std::vector<RenderVertex> outline(double left, double top, double right, double bottom, int rx, int ry, int n)
{
    std::vector<RenderVertex> out;
    out.reserve(static_cast<size_t>(4) * n);
    const double a = n > 1 ? (M_PI / 2.0) / (n - 1) : 0.0;
    auto add = [&](double x, double y) { out.push_back(RenderVertex{x, y, 0.0}); };
    for (int k = n - 1; k >= 0; --k)
        add(left + rx - rx * std::cos(k * a), top + ry - ry * std::sin(k * a));
    for (int k = 0; k < n; ++k)
        add(left + rx - rx * std::cos(k * a), bottom - ry + ry * std::sin(k * a));
    for (int k = n - 1; k >= 0; --k)
        add(right - rx + rx * std::cos(k * a), bottom - ry + ry * std::sin(k * a));
    for (int k = 0; k < n; ++k)
        add(right - rx + rx * std::cos(k * a), top + ry - ry * std::sin(k * a));
    return out;
}

} // namespace

void rectangle_ZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* b)
{
    const RectangleClassData* d = rectangleData(o);
    if (!d || !b || !result || !result->points)
        return;
    const auto* c = static_cast<const PixelPoint*>(result->points);
    // 1. The width, the offsets and the clip.
    WindowRecord* window = b->window ? b->window : rectangleWindow(o);
    const int w = zbufferEdgeWidth(window, d->lineWidth);
    const double factor = b->ops.getOffsetFactor(b);
    const double units = b->ops.getOffsetUnits(b);
    auto restore = [&] {
        b->ops.setOffsetFactor(b, factor);
        b->ops.setOffsetUnits(b, units);
    };
    try {
        b->ops.setOffsetFactor(b, 0.0);
        b->ops.setOffsetUnits(b, 0.0);
        zbufferClipToAxes(b, o, rectangleParentAxes(o));
        if ((d->faceColor || d->edgeColor) && validCorner(c[0]) && validCorner(c[1])) {
            // 3. The box and the arcs' radii.
            const double left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
            const double top = std::min(c[0].y, c[1].y), bottom = std::max(c[0].y, c[1].y);
            int rx = 0, ry = 0;
            if (d->ellipse) {
                rx = utDbl2Int(std::trunc((right - left) / 2.0));
                ry = utDbl2Int(std::trunc((bottom - top) / 2.0));
            } else if (!d->square) {
                rx = d->cornerWidth / 2;
                ry = d->cornerHeight / 2;
            }
            const int n = std::min(std::max(rx, ry), 500);
            if (d->square || n <= 0) {
                // 2. (and a box too small for an arc).
                drawSquare(b, d, c, w);
            } else {
                const std::vector<RenderVertex> points = outline(left, top, right, bottom, rx, ry, n);
                const size_t count = points.size();
                if (d->faceColor) {
                    std::vector<wmPoint> polygon;
                    polygon.reserve(count);
                    for (const RenderVertex& p : points)
                        polygon.push_back(wmPoint{utDbl2Int(p.x), utDbl2Int(p.y)});
                    zbufferFillPolygonMask(b, polygon, c[0].depth, d->faceColor, 0.0);
                }
                if (d->edgeColor)
                    for (size_t k = 0; k < count; ++k)
                        edge(b, d, points[k], points[(k + 1) % count], w);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    // 4.
    restore();
}
