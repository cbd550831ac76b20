// The full-crosshair pointer (Pointer fullcrosshair): two lines through the
// pointer's window pixel drawn in exclusive-or over the window, so that
// drawing them again at the same place takes them away.
//
// Through the point (row v, column h): a horizontal line on row v from column
// 0 to h-3 and from h+3 to the right edge, and a vertical line on column h
// from row 0 to v-3 and from v+3 to the bottom edge; the five pixels around
// the point stay as they are. The crosshair colour is the record's white, or
// its black over a white background; the background is the Color of the
// first axes child whose bounds hold the point, else the figure's erase
// colour. The colours of the last draw are kept in the display record (the
// background as a fixed colour of the window), so that the erase undoes
// exactly that draw.
//
// State: the kept point (gf_CrosshairPoint, (-1, -1) for none) is where the
// crosshair was drawn last. A kept point means a crosshair on the window,
// except inside a redraw, which takes it away first and draws it back last.
//
// Clip: the stand-in's lines are not clipped, and the clip of a redraw
// (figure/redraw.cpp) applies only to the redraw's own drawing, so the
// crosshair reaches the whole window as it must.
#include <cmath>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin_events.h"
#include "include/tqpx_objects.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/proprecord.h"
#include "platform/ox.h"
#include "platform/wm.h"

namespace {

constexpr int kFullCrosshair = 18;
constexpr int kGap = 3;   // the lines stop this far from the point: a five-pixel gap

bool hasPoint(Point p) { return p.v != -1 || p.h != -1; }

bool contains(const Rect& r, Point p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

// The axes' Color (borrowed), or null when it is none or the class has no such property.
ColorPtr axesColor(GObject* axes)
{
    PropRecord* r = ggo_classtable(axes) ? goClassPropTableFind(ggo_classtable(axes), "Color") : nullptr;
    if (!r || r->get.kind != pvkPointer || (r->dataType != pdtColor && r->dataType != pdtColorOrNone))
        return nullptr;
    return static_cast<ColorPtr>(r->get.asPointer(axes, r));
}

// A new reference to the background under the point.
ColorPtr backgroundAt(GObject* figure, Point p)
{
    for (OXInterface* c = figure->oxi ? oxiGetChildren(figure->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* o = oxiGetObject(c);
        if (!o || !goIsA(o, AXES_object) || !contains(o->bounds, p))
            continue;
        if (ColorPtr color = axesColor(o))
            return copy_ColorPtr(color);
        break;   // the first axes holding the point decides
    }
    return gf_BackgroundColorPtr(figure);
}

// The two lines at the point, exclusive-or with the kept colours.
void drawLines(GObject* figure, WindowRecord* w, Point p)
{
    const Rect drawable = wm_GetDrawableRect(w);
    const int right = drawable.right - drawable.left - 1;
    const int bottom = drawable.bottom - drawable.top - 1;
    if (right < 0 || bottom < 0)
        return;
    const int savedMode = wm_GetDrawMode(w);
    wm_SetDrawMode(w, wmDRAW_XOR, gf_CrosshairBackgroundColorPtr(figure));
    wm_SetFGColorPtr(w, gf_CrosshairColorPtr(figure));
    auto segment = [w](int x0, int y0, int x1, int y1) {
        if (x1 < x0 || y1 < y0)
            return;
        wm_MoveTo(w, x0, y0);
        wm_LineTo(w, x1, y1);
    };
    const int h = p.h, v = p.v;
    if (v >= 0 && v <= bottom) {
        segment(0, v, std::min(h - kGap, right), v);
        segment(std::max(h + kGap, 0), v, right, v);
    }
    if (h >= 0 && h <= right) {
        segment(h, 0, h, std::min(v - kGap, bottom));
        segment(h, std::max(v + kGap, 0), h, bottom);
    }
    wm_SetDrawMode(w, savedMode, nullptr);
}

// Chooses the colours for the point, keeps them, draws and keeps the point.
void drawAt(GObject* figure, WindowRecord* w, Point p)
{
    ColorPtr background = backgroundAt(figure, p);
    ColorPtr white = gf_WhiteColorPtr(figure);
    ColorPtr black = gf_BlackColorPtr(figure);
    // The record holds one reference to its crosshair colour: a new one only on a change.
    ColorPtr colour = suIsSameColor(background, white) ? black : white;
    if (gf_CrosshairColorPtr(figure) != colour)
        sf_CrosshairColorPtr(figure, retain_ColorPtr(colour));
    // The old background leaves the window's fixed colours before it goes.
    if (ColorPtr old = gf_CrosshairBackgroundColorPtr(figure))
        wm_DeallocateFixedColors(w, &old, 1);
    sf_CrosshairBackgroundColorPtr(figure, background);
    wm_AllocateFixedColors(w, &background, 1);
    drawLines(figure, w, p);
    sf_CrosshairPoint(figure, p);
}

bool isFullCrosshair(GObject* figure)
{
    FigureData* d = figureData(figure);
    return d && d->pointer == kFullCrosshair;
}

} // namespace

void figureMoveCrosshair(GObject* figure, const Point* point)
{
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w || !isFullCrosshair(figure))
        return;
    const Point kept = gf_CrosshairPoint(figure);
    if (!point) {
        // Erase before a redraw and draw after: the same lines at the kept point.
        if (hasPoint(kept))
            drawLines(figure, w, kept);
        return;
    }
    if (hasPoint(kept))
        drawLines(figure, w, kept);
    drawAt(figure, w, *point);
}

void figure_draw_full_pointer(GObject* figure)
{
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w || !isFullCrosshair(figure))
        return;
    const Point kept = gf_CrosshairPoint(figure);
    if (hasPoint(kept))
        drawAt(figure, w, kept);
}
