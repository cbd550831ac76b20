// The axes' lines in the render buffer: box edges or main axis lines, tick
// marks and the grid (decoration passes), minor marks (decoration passes) and
// the minor grid (background passes).
//
// Tick geometry (axes/axes_layout.h): 8 points per tick; 0 to 1 the mark, 2 to
// 3 the second mark (2-D with Box on), 0, 4, 5 the grid path.
#include <cmath>
#include <cstdlib>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_renderdata.h"
#include "axes/axes_zbuffer.h"
#include "platform/wm/text.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"

namespace {

bool validPoint(const Point& p) { return !(p.h == -32768 && p.v == -32768); }

RenderVertex vertexOf(const Point& p, double depth) { return RenderVertex{double(p.h), double(p.v), depth}; }

// The pass's depth of ticks and grid lines: the farthest in the passes with a
// background, the nearest in the pass after the children.
double tickDepth(const AxesZbufferPass& p) { return p.background ? kAxesZbufferFarthest : 0.0; }

void solid(const AxesZbufferPass& p, const Point& a, const Point& b, double depth, ColorPtr color)
{
    if (!validPoint(a) || !validPoint(b))
        return;
    const RenderVertex v0 = vertexOf(a, depth), v1 = vertexOf(b, depth);
    p.buffer->ops.lineRGB(p.buffer, &v0, &v1, color, p.lineWidth);
}

void dashed(const AxesZbufferPass& p, const Point& a, const Point& b, double depth, ColorPtr color, int style)
{
    if (!validPoint(a) || !validPoint(b))
        return;
    const DashPattern* pattern = &lineStylePatterns[style >= 0 && style < 5 ? style : 0];
    const RenderVertex v0 = vertexOf(a, depth), v1 = vertexOf(b, depth);
    p.buffer->ops.linePatternRGB(p.buffer, &v0, &v1, pattern, color, nullptr, p.gridWidth);
}

// Corner index 4x + 2y + z.
int corner(int a, int va, int b, int vb, int k, int vk) { return (va << (2 - a)) | (vb << (2 - b)) | (vk << (2 - k)); }

void edge(const AxesZbufferPass& p, int i, int j, ColorPtr color)
{
    const AxisBoxCorner* c = p.render->boxCorners;
    const bool nearest = !p.background;
    const RenderVertex v0{c[i].x, c[i].y, nearest ? 0.0 : c[i].depth};
    const RenderVertex v1{c[j].x, c[j].y, nearest ? 0.0 : c[j].depth};
    p.buffer->ops.lineRGB(p.buffer, &v0, &v1, color, p.lineWidth);
}

// Box on: the four edges along each axis in its colour; off: the axis line
// between the corners at the axis' intercepts.
void boxOrAxisLines(const AxesZbufferPass& p)
{
    for (int a = 0; a < 3; ++a) {
        ColorPtr color = p.data->axisColor[a];
        if (!color)
            continue;
        const int b = (a + 1) % 3, k = (a + 2) % 3;
        if (p.data->box == 1) {
            for (int vb = 0; vb < 2; ++vb)
                for (int vk = 0; vk < 2; ++vk)
                    edge(p, corner(a, 0, b, vb, k, vk), corner(a, 1, b, vb, k, vk), color);
        } else {
            const int* I = p.render->mainAxisIntercepts[a];
            const int vb = I[b] != 0, vk = I[k] != 0;
            edge(p, corner(a, 0, b, vb, k, vk), corner(a, 1, b, vb, k, vk), color);
        }
    }
}

void majorTicks(const AxesZbufferPass& p, int a)
{
    const NPoints* t = p.render->tickPixels[a];
    ColorPtr color = p.data->axisColor[a];
    const double depth = tickDepth(p);
    for (int i = 0; 8 * (i + 1) <= t->count; ++i) {
        const Point* q = t->points + 8 * i;
        if (!validPoint(q[0]) || !getARDonAxis(p.render, a, q[0].h, q[0].v))
            continue;
        if (p.twoD && p.data->box == 1)
            solid(p, q[2], q[3], depth, color);
        solid(p, q[0], q[1], depth, color);
        if (p.data->grid[a] == 1) {
            dashed(p, q[0], q[4], depth, color, p.data->gridLineStyle);
            dashed(p, q[4], q[5], depth, color, p.data->gridLineStyle);
        }
    }
}

void minorTicks(const AxesZbufferPass& p, int a)
{
    const NPoints* m = p.render->minorTickPixels[a];
    if (!m)
        return;
    ColorPtr color = p.data->axisColor[a];
    const bool marks = p.decorations && p.data->minorTick[a] == 1;
    const bool grid = p.background && p.data->minorGrid[a] == 1;
    if (!marks && !grid)
        return;
    for (int i = 0; 8 * (i + 1) <= m->count; ++i) {
        const Point* q = m->points + 8 * i;
        if (!validPoint(q[0]) || !getARDonAxis(p.render, a, q[0].h, q[0].v))
            continue;
        if (marks) {
            solid(p, q[0], q[1], kAxesZbufferFarthest, color);
            if (p.twoD && p.data->box == 1)
                solid(p, q[2], q[3], kAxesZbufferFarthest, color);
        }
        if (grid) {
            dashed(p, q[0], q[4], kAxesZbufferFarthest, color, p.data->minorGridLineStyle);
            dashed(p, q[5], q[4], kAxesZbufferFarthest, color, p.data->minorGridLineStyle);
        }
    }
}

} // namespace

bool axesZbufferAxisHasTicks(const AxesZbufferPass& p, int a)
{
    const NPoints* t = p.render->tickPixels[a];
    if (!t || t->count < 8 || p.render->tickCounts[a] <= 0)
        return false;
    // Too short on screen: first and last tick bases within 1/16 inch both
    // ways, or the axis line itself shorter than that.
    const double inch16 = wm_PixelWidthPerIn(p.window) / 16.0;
    const int count = t->count / 8;
    if (count >= 2) {
        const Point& first = t->points[0];
        const Point& last = t->points[8 * (count - 1)];
        if (std::abs(last.h - first.h) < inch16 && std::abs(last.v - first.v) < inch16)
            return false;
    }
    static const int kUnitCorner[3] = {4, 2, 1};
    const AxisBoxCorner& c0 = p.render->boxCorners[0];
    const AxisBoxCorner& c1 = p.render->boxCorners[kUnitCorner[a]];
    return std::hypot(c1.x - c0.x, c1.y - c0.y) >= inch16;
}

void axesZbufferLines(const AxesZbufferPass& p)
{
    if (p.decorations)
        boxOrAxisLines(p);
    for (int a = 0; a < 3; ++a) {
        if (!p.data->axisColor[a] || !axesZbufferAxisHasTicks(p, a))
            continue;
        if (p.decorations)
            majorTicks(p, a);
        minorTicks(p, a);
    }
}
