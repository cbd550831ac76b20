// The background and the decorations of the axes' painters drawing, all from
// the stored render data: the far faces of the box, the grid (2/3 of the
// line width, on ticks whose base lies on the axis line), the box edges by
// depth, the main axis lines, tick marks, minor ticks and the minor grid,
// tick labels (log labels with the exponent raised in the exponent font) and
// the "x 10" scale label.
//
// Tick geometry (axes/axes_layout.h): 8 points per major tick; 0 to 1 the
// tick mark, 2 to 3 the second mark (2-D with Box on), 0, 4, 5 the grid
// polyline, 6 the origin of the label (left end of its baseline); 72 points
// per interval of 9 minor ticks laid out alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "axes/axes_faces.h"
#include "axes/axes_layout.h"
#include "axes/axes_render_internal.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"

namespace {

constexpr int kUnitCorner[3] = {4, 2, 1};

bool validPoint(const Point& p) { return !(p.h == -32768 && p.v == -32768); }
wmPoint toWm(const Point& p) { return wmPoint{p.h, p.v}; }

// A box corner in whole pixels (truncated toward zero, range-checked).
wmPoint cornerPoint(const AxisBoxCorner& c)
{
    auto whole = [](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::trunc(std::clamp(v, -1048576.0, 1048576.0)));
    };
    return wmPoint{whole(c.x), whole(c.y)};
}

void cornerLine(WindowRecord* w, const AxisBoxCorner* c, int i, int j)
{
    const wmPoint line[2] = {cornerPoint(c[i]), cornerPoint(c[j])};
    wm_PolyLine(w, line, 2);
}

void segment(WindowRecord* w, const Point& a, const Point& b)
{
    if (!validPoint(a) || !validPoint(b))
        return;
    const wmPoint line[2] = {toWm(a), toWm(b)};
    wm_PolyLine(w, line, 2);
}

// The polyline point 0 -> point 4 -> point 5 of one tick.
void gridPath(WindowRecord* w, const Point* t)
{
    if (!validPoint(t[0]) || !validPoint(t[4]) || !validPoint(t[5]))
        return;
    const wmPoint path[3] = {toWm(t[0]), toWm(t[4]), toWm(t[5])};
    wm_PolyLine(w, path, 3);
}

bool onAxis(const AxesDrawContext& c, int a, const Point& base)
{
    return validPoint(base) && getARDonAxis(c.r, a, base.h, base.v);
}

int majorTickCount(const AxisRenderData* r, int a)
{
    const NPoints* p = r->tickPixels[a];
    if (!p || r->tickCounts[a] <= 0)
        return 0;
    return std::min<int>(r->tickCounts[a], p->count / 8);
}

// An axis too short on screen for ticks and labels: its first and last label
// anchors, or its line from the box origin, within 1/16 inch.
bool tooShort(const AxesDrawContext& c, int a, int count)
{
    const double inch16 = wm_PixelWidthPerIn(c.w) / 16.0;
    const Point* p = c.r->tickPixels[a]->points;
    if (count >= 2) {
        const Point& first = p[6];
        const Point& last = p[8 * (count - 1) + 6];
        if (std::abs(first.h - last.h) < inch16 && std::abs(first.v - last.v) < inch16)
            return true;
    }
    const AxisBoxCorner& c0 = c.r->boxCorners[0];
    const AxisBoxCorner& c1 = c.r->boxCorners[kUnitCorner[a]];
    return !(std::hypot(c1.x - c0.x, c1.y - c0.y) >= inch16);
}

// The four box edges of axis a, farther first (by the depth of their first
// corner; equal depths keep the table's order).
void edgesByDepth(const AxisRenderData* r, int a, int order[4])
{
    for (int i = 0; i < 4; ++i)
        order[i] = i;
    std::stable_sort(order, order + 4, [&](int i, int j) {
        return r->boxCorners[kAxesBoxEdges[a][i][0]].depth > r->boxCorners[kAxesBoxEdges[a][j][0]].depth;
    });
}

void drawBoxPair(const AxesDrawContext& c, int pair)
{
    if (c.d->box != 1)
        return;
    WindowRecord* w = c.w;
    wm_SetLineType(w, wmLINE_SOLID);
    wm_SetLineWidth(w, c.d->lineWidth);
    for (int a = 0; a < 3; ++a) {
        if (c.r->endOn[a] || !c.d->axisColor[a])
            continue;
        wm_SetFGColorPtr(w, c.d->axisColor[a]);
        int order[4];
        edgesByDepth(c.r, a, order);
        for (int k = 2 * pair; k < 2 * pair + 2; ++k)
            cornerLine(w, c.r->boxCorners, kAxesBoxEdges[a][order[k]][0], kAxesBoxEdges[a][order[k]][1]);
    }
}

// Corner index 4x + 2y + z of a point on axis a at its own coordinate v and
// the axis' intercepts on the other two.
int interceptCorner(const int intercepts[3], int a, int v)
{
    int index = 0;
    for (int k = 0; k < 3; ++k) {
        const int bit = k == a ? v : (intercepts[k] != 0);
        index |= bit << (2 - k);
    }
    return index;
}

void drawGrid(const AxesDrawContext& c)
{
    WindowRecord* w = c.w;
    wm_SetLineWidth(w, c.d->lineWidth * 2.0 / 3.0);
    for (int a = 0; a < 3; ++a) {
        if (c.r->endOn[a] || c.d->grid[a] != 1 || !c.d->axisColor[a])
            continue;
        const int count = majorTickCount(c.r, a);
        if (count == 0)
            continue;
        wm_SetFGColorPtr(w, c.d->axisColor[a]);
        wm_SetLineType(w, c.d->gridLineStyle);
        const Point* p = c.r->tickPixels[a]->points;
        for (int i = 0; i < count; ++i)
            if (onAxis(c, a, p[8 * i]))
                gridPath(w, p + 8 * i);
    }
    wm_SetLineType(w, wmLINE_SOLID);
}

void drawMainAxisLines(const AxesDrawContext& c)
{
    WindowRecord* w = c.w;
    wm_SetLineType(w, wmLINE_SOLID);
    wm_SetLineWidth(w, c.d->lineWidth);
    for (int a = 0; a < 3; ++a) {
        if (c.r->endOn[a] || !c.d->axisColor[a])
            continue;
        wm_SetFGColorPtr(w, c.d->axisColor[a]);
        const int* I = c.r->mainAxisIntercepts[a];
        cornerLine(w, c.r->boxCorners, interceptCorner(I, a, 0), interceptCorner(I, a, 1));
    }
}

// The 9 minor ticks of one interval (72 points), each only when its base lies
// on the axis line.
void drawMinorInterval(const AxesDrawContext& c, int a, int interval)
{
    const NPoints* m = c.r->minorTickPixels[a];
    const bool marks = c.d->minorTick[a] == 1, grid = c.d->minorGrid[a] == 1;
    if (!m || (!marks && !grid) || 72 * (interval + 1) > m->count)
        return;
    WindowRecord* w = c.w;
    for (int k = 0; k < 9; ++k) {
        const Point* t = m->points + 72 * interval + 8 * k;
        if (!onAxis(c, a, t[0]))
            continue;
        if (marks) {
            segment(w, t[0], t[1]);
            if (c.twoD && c.d->box == 1)
                segment(w, t[2], t[3]);
        }
        if (grid) {
            wm_SetLineType(w, c.d->minorGridLineStyle);
            gridPath(w, t);
            wm_SetLineType(w, wmLINE_SOLID);
        }
    }
}

// A label drawn as a prefix with a raised exponent: the prefix in the axes
// font with its origin at (x, y), the exponent in the exponent font at
// (x + prefix width, y - exponent height).
void drawRaised(const AxesDrawContext& c, int x, int y, const char* prefix, const char* exponent)
{
    WindowRecord* w = c.w;
    wm_SetWindowFont(w, c.d->font);
    wm_MoveTo(w, x, y);
    wm_DrawString(w, prefix);
    const double width = wm_StringWidth(w, prefix);
    wm_SetWindowFont(w, c.d->expFont);
    const double height = wm_StringHeight(w, exponent);
    auto whole = [](double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))) : 0; };
    wm_MoveTo(w, x + whole(width), y - whole(height));
    wm_DrawString(w, exponent);
    wm_SetWindowFont(w, c.d->font);
}

const char* logPrefix(const AxisRenderData* r, int a)
{
    const double low = r->renderLimits[a][0], high = r->renderLimits[a][1];
    if (low > 0.0 && high > 0.0)
        return "10";
    if (low < 0.0 && high < 0.0)
        return "-10";
    return "--";
}

void drawTicksAndLabels(const AxesDrawContext& c, int a)
{
    const int count = majorTickCount(c.r, a);
    if (count == 0 || c.r->endOn[a] || !c.d->axisColor[a] || tooShort(c, a, count))
        return;
    WindowRecord* w = c.w;
    AxesData* d = c.d;
    const bool log = d->scale[a] == 1;
    const char* prefix = log ? logPrefix(c.r, a) : "";
    wm_SetWindowFont(w, d->font);
    wm_SetTextAlignment(w, wmTEXT_ORIGIN);
    wm_SetFGColorPtr(w, d->axisColor[a]);
    wm_SetLineWidth(w, d->lineWidth);
    wm_SetLineType(w, wmLINE_SOLID);
    drawMinorInterval(c, a, 0);
    const NStrings& labels = c.r->tickLabels[a];
    const bool automatic = d->tickLabelMode[a] == 1;
    const bool raised = log && automatic && (d->tickMode[a] == 1 || c.r->exactDecade[a]);
    const Point* p = c.r->tickPixels[a]->points;
    for (int j = 0; j < count; ++j) {
        const Point* t = p + 8 * j;
        if (onAxis(c, a, t[0])) {
            segment(w, t[0], t[1]);
            if (c.twoD && d->box == 1)
                segment(w, t[2], t[3]);
            const char* text = "";
            if (labels.count > 0 && labels.strings) {
                const int at = automatic ? j % labels.count : (c.r->firstTickOffsets[a] + j) % labels.count;
                if (at >= 0 && labels.strings[at])
                    text = labels.strings[at];
            }
            if (*text && validPoint(t[6])) {
                if (raised) {
                    drawRaised(c, t[6].h, t[6].v, prefix, text);
                } else {
                    wm_MoveTo(w, t[6].h, t[6].v);
                    wm_DrawString(w, text);
                }
            }
        }
        drawMinorInterval(c, a, j + 1);
    }
    if (!log && c.r->exponents[a] != 0 && automatic) {
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "%d", static_cast<int>(c.r->exponents[a]));
        drawRaised(c, c.r->exponentPositions[a][0], c.r->exponentPositions[a][1], "x 10", exponent);
    }
}

} // namespace

void axesDrawBackground(const AxesDrawContext& c, int32_t faceMask)
{
    if (!c.d->color)
        return;
    WindowRecord* w = c.w;
    wm_SetFGColorPtr(w, c.d->color);
    wm_SetLineType(w, wmLINE_SOLID);
    for (int f = 0; f < 6; ++f) {
        if (!axes_face_is_background(faceMask, f))
            continue;
        wmPoint outline[5];
        for (int k = 0; k < 4; ++k)
            outline[k] = cornerPoint(c.r->boxCorners[kAxesBoxFaces[f][k]]);
        outline[4] = outline[0];
        wm_PaintPoly(w, outline, 4);
        wm_PolyLine(w, outline, 5);
    }
}

void axesDrawDecorations(const AxesDrawContext& c)
{
    drawGrid(c);
    drawBoxPair(c, 0);
    drawMainAxisLines(c);
    for (int a = 0; a < 3; ++a)
        drawTicksAndLabels(c, a);
    if (c.twoD)
        drawBoxPair(c, 1);
}

void axesDrawSecondBoxPair(const AxesDrawContext& c) { drawBoxPair(c, 1); }
