// curve_ZbufferRender: a line drawn into the render buffer. Runs of valid
// device points: one point is a pixel, a longer run one segment per pair, "-"
// solid and the other styles with their dash pattern, whose phase runs on from
// segment to segment (and from run to run: it is reset once per line). Lines
// are drawn with no depth offset, so that they are not pushed behind faces at
// their depth; the markers follow (plot/markers_zbuffer.h).
#include <cmath>

#include "axes/axes_pixels.h"
#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "platform/wm/text.h"
#include "plot/line.h"
#include "plot/markers_zbuffer.h"
#include "plot/zbuffer_object_steps.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"

namespace {

bool isGap(const PixelPoint& p) { return p.x == kInvalidPixel; }

RenderVertex vertexOf(const PixelPoint& p) { return RenderVertex{p.x, p.y, p.depth}; }

void drawRuns(RenderBuffer* b, const CurveClassData* d, const PixelPoint* points, int count, int width)
{
    const bool solid = d->lineStyle == lsSOLID;
    const DashPattern* pattern = &lineStylePatterns[d->lineStyle];
    int start = 0;
    while (start < count) {
        if (isGap(points[start])) {
            ++start;
            continue;
        }
        int end = start;
        while (end < count && !isGap(points[end]))
            ++end;
        if (end - start == 1) {
            const RenderVertex v = vertexOf(points[start]);
            b->ops.pointRGB(b, &v, d->color);
        } else {
            for (int i = start; i + 1 < end; ++i) {
                const RenderVertex p = vertexOf(points[i]), q = vertexOf(points[i + 1]);
                if (solid)
                    b->ops.lineRGB(b, &p, &q, d->color, width);
                else
                    b->ops.linePatternRGB(b, &p, &q, pattern, d->color, nullptr, width);
            }
        }
        start = end;
    }
}

} // namespace

void curve_ZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* b)
{
    const CurveClassData* d = curveData(o);
    if (!d || !b || !result || !result->points)
        return;
    const int count = ggo_subobjcount(o);
    if (count <= 0)
        return;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    // 1. The width in pixels (widths travel in 16 bits: held at the largest).
    WindowRecord* window = b->window ? b->window : curveWindow(o);
    const int w = zbufferEdgeWidth(window, d->lineWidth);
    // 2. No depth offset for lines; the offsets are put back at the end.
    const double factor = b->ops.getOffsetFactor(b);
    const double units = b->ops.getOffsetUnits(b);
    auto restore = [&] {
        b->ops.setOffsetFactor(b, factor);
        b->ops.setOffsetUnits(b, units);
    };
    try {
        b->ops.resetDashPhase(b);
        b->ops.setOffsetFactor(b, 0.0);
        b->ops.setOffsetUnits(b, 0.0);
        // 3. The clip.
        zbufferClipToAxes(b, o, curveParentAxes(o));
        // 4. The line.
        if (d->lineStyle >= lsSOLID && d->lineStyle < lsNONE && d->color)
            drawRuns(b, d, points, count, w);
        // 5. The markers.
        RenderBufferDrawMarkers(o, result, b, count, 1, nullptr);
    } catch (...) {
        restore();
        throw;
    }
    // 6.
    restore();
}
