// The axes' painters drawing (its Render class operation): the background of
// the plot box in Color, the grid, the box edges and main axis lines, the tick
// marks and tick labels from the stored tick geometry, then the children.
//
// Tick geometry (axes/axes_layout.h): 8 points per major tick; 0 to 1 the
// tick mark, 2 to 3 the second mark (2-D with Box on), 0, 4, 5 the grid
// polyline, 6 the origin of the label (left end of its baseline).
#include <vector>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_renderdata.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "objects/forward_calls.h"
#include "objects/bridge/pxbridge.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"

namespace {

bool validPoint(const Point& p) { return !(p.h == -32768 && p.v == -32768); }

void segment(WindowRecord* w, const Point& a, const Point& b)
{
    if (!validPoint(a) || !validPoint(b))
        return;
    wm_MoveTo(w, a.h, a.v);
    wm_LineTo(w, b.h, b.v);
}

void cornerLine(WindowRecord* w, const AxisBoxCorner* c, int i, int j)
{
    wm_MoveTo(w, static_cast<int>(c[i].x), static_cast<int>(c[i].y));
    wm_LineTo(w, static_cast<int>(c[j].x), static_cast<int>(c[j].y));
}

// Corner index 4x + 2y + z.
int corner(int a, int va, int b, int vb, int k, int vk) { return (va << (2 - a)) | (vb << (2 - b)) | (vk << (2 - k)); }

void drawGrid(WindowRecord* w, const AxesData* d, const AxisRenderData* r, int a)
{
    const NPoints* p = r->tickPixels[a];
    if (!p || d->grid[a] != 1 || d->gridLineStyle == wmLINE_NONE)
        return;
    wm_SetLineType(w, d->gridLineStyle);
    for (int i = 0; 8 * (i + 1) <= p->count; ++i) {
        const Point* t = p->points + 8 * i;
        segment(w, t[0], t[4]);
        segment(w, t[4], t[5]);
    }
    wm_SetLineType(w, wmLINE_SOLID);
}

void drawBoxAndAxes(WindowRecord* w, const AxesData* d, const AxisRenderData* r, bool twoD)
{
    const AxisBoxCorner* c = r->boxCorners;
    for (int a = 0; a < (twoD ? 2 : 3); ++a) {
        if (!d->axisColor[a])
            continue;
        wm_SetFGColorPtr(w, d->axisColor[a]);
        const int b = (a + 1) % 3, k = (a + 2) % 3;
        if (d->box == 1) {
            for (int vb = 0; vb < 2; ++vb)
                for (int vk = 0; vk < 2; ++vk)
                    cornerLine(w, c, corner(a, 0, b, vb, k, vk), corner(a, 1, b, vb, k, vk));
        } else {
            const int* I = r->mainAxisIntercepts[a];
            cornerLine(w, c, corner(a, 0, b, I[b] != 0, k, I[k] != 0), corner(a, 1, b, I[b] != 0, k, I[k] != 0));
        }
    }
}

void drawTicksAndLabels(WindowRecord* w, const AxesData* d, const AxisRenderData* r, int a, bool twoD)
{
    const NPoints* p = r->tickPixels[a];
    if (!p || !d->axisColor[a])
        return;
    wm_SetFGColorPtr(w, d->axisColor[a]);
    const int count = p->count / 8;
    for (int i = 0; i < count; ++i) {
        const Point* t = p->points + 8 * i;
        segment(w, t[0], t[1]);
        if (twoD && d->box == 1)
            segment(w, t[2], t[3]);
    }
    if (const NPoints* m = r->minorTickPixels[a]; m && d->minorTick[a] == 1)
        for (int i = 0; 8 * (i + 1) <= m->count; ++i)
            segment(w, m->points[8 * i], m->points[8 * i + 1]);
    const NStrings& labels = r->tickLabels[a];
    if (labels.count <= 0 || !labels.strings)
        return;
    wm_SetWindowFont(w, d->font);
    wm_SetTextAlignment(w, 0, 3);   // the origin is the left end of the baseline
    wm_SetTextRotation(w, 0.0);
    const bool automatic = d->tickLabelMode[a] == 1;
    for (int i = 0; i < count; ++i) {
        const int at = automatic ? i : (r->firstTickOffsets[a] + i) % labels.count;
        if (at < 0 || at >= labels.count || !labels.strings[at])
            continue;
        const Point& o = p->points[8 * i + 6];
        if (!validPoint(o))
            continue;
        wm_MoveTo(w, o.h, o.v);
        wm_DrawString(w, labels.strings[at]);
    }
}

void drawDecorations(WindowRecord* w, const AxesData* d, AxisRenderData* r, bool twoD)
{
    for (int a = 0; a < (twoD ? 2 : 3); ++a) {
        if (d->axisColor[a]) {
            wm_SetFGColorPtr(w, d->axisColor[a]);
            drawGrid(w, d, r, a);
        }
    }
    drawBoxAndAxes(w, d, r, twoD);
    for (int a = 0; a < (twoD ? 2 : 3); ++a)
        drawTicksAndLabels(w, d, r, a, twoD);
}

// The children in sibling order with the first child drawn last, each held
// while the others draw; an interrupt stops the walk.
bool drawChildren(GObject* axes)
{
    std::vector<OXInterface*> held;
    for (OXInterface* c = axes->oxi ? oxiGetChildren(axes->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        oxiGetReference(c);
        held.push_back(c);
    }
    bool interrupted = false;
    try {
        for (auto it = held.rbegin(); it != held.rend() && !interrupted; ++it) {
            GObject* child = !oxiIsDestroyed(*it) ? oxiGetObject(*it) : nullptr;
            if (!child)
                continue;
            GO_Render(child, 0, nullptr, 0);
            interrupted = utIsInterruptPending();
        }
    } catch (...) {
        for (OXInterface* c : held)
            oxiReleaseReference(c);
        throw;
    }
    for (OXInterface* c : held)
        oxiReleaseReference(c);
    return interrupted;
}

} // namespace

void axes_Render(GObject* axes, int, GOTransformResult*, int)
{
    AxesData* d = axesData(axes);
    GObject* figure = d ? axesFigure(axes) : nullptr;
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w)
        return;
    axes_Transform(axes, 0, nullptr);
    AxisRenderData* r = get_axis_ard(axes);
    if (!r || !GetARDValid(r) || !GetARDRenderable(r))
        return;
    const int savedType = wm_GetLineType(w);
    const bool twoD = layout_view(r).twoD;
    const bool top = twoD && d->layer == 0;
    if (d->color) {
        wm_SetFGColorPtr(w, d->color);
        // The plot box's right and bottom are past its last pixels.
        const Rect& b = r->plotBox;
        wm_PaintRect(w, Rect{b.top, b.left, b.bottom - 1, b.right - 1});
    }
    if (!top)
        drawDecorations(w, d, r, twoD);
    const bool interrupted = drawChildren(axes);
    if (top && !interrupted)
        drawDecorations(w, d, r, twoD);
    wm_SetLineType(w, savedType);
}
