// The axes' painters drawing (its Render class operation, called through
// GO_Render while a figure is redrawn): the background (the far faces of the
// box), the decorations and the plot-object descendants, in one of the three
// child orders (axes/axes_child_order.h), with the window's drawing calls.
// Everything drawn comes from the axis render data; only the child order and
// the visible-face mask are computed here.
//
// Steps: nothing unless renderable; host interrupts off for the whole call
// (restored at the end, a pending one raised then when they were on); a dirty
// axes adds its bounds to the update region, and everything is clipped to
// that region; the decorations come before the children in a 3-D view and
// with Layer "bottom", after them in a 2-D view with Layer "top" (in 3-D only
// the second pair of box edges comes after); an interrupt that stops the
// children skips what would follow. The window's clip and line type are
// left as they were found, its line width at LineWidth.
#include <vector>

#include "axes/axes.h"
#include "axes/axes_child_order.h"
#include "axes/axes_faces.h"
#include "axes/axes_layout.h"
#include "axes/axes_render_internal.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_axes.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/ws.h"
#include "render/zbuffer/zb_triangle.h"   // the perspective flag

namespace {

// The window's clip as found, put back on every exit.
class SavedClip {
public:
    explicit SavedClip(WindowRecord* w) : fWindow(w)
    {
        if (const wsRegion* current = wm_GetClipRegion(w)) {
            fRegion = ws_CreateClipRegion();
            ws_UnionRegions(fRegion, current);
        }
    }
    ~SavedClip()
    {
        wm_SetClipRegion(fWindow, fRegion);
        ws_DestroyRegion(fRegion);
    }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    WindowRecord* fWindow;
    wsRegion* fRegion = nullptr;
};

class HeldChildren {
public:
    explicit HeldChildren(std::vector<AxesChild> children) : fChildren(std::move(children)) {}
    ~HeldChildren() { axesReleaseChildren(fChildren); }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    std::vector<AxesChild>& list() { return fChildren; }

private:
    std::vector<AxesChild> fChildren;
};

class OwnedRegion {
public:
    explicit OwnedRegion(wsRegion* r) : fRegion(r) {}
    ~OwnedRegion() { ws_DestroyRegion(fRegion); }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;
    wsRegion* get() const { return fRegion; }

private:
    wsRegion* fRegion;
};

// The plot box's clip region within the update region (a new region).
wsRegion* childClipRegion(AxisRenderData* r, GObject* figure)
{
    wsRegion* plot = ws_CreateClipRegion();
    if (const wsRegion* box = GetARDClipRegion(r))
        ws_UnionRegions(plot, box);
    else
        ws_UnionRectWithRegion(plot, r->plotBox);
    const wsRegion* update = gf_UpdateRegion(figure);
    if (!update)
        return plot;
    wsRegion* both = ws_IntersectRegions(plot, update);
    ws_DestroyRegion(plot);
    return both;
}

void clipToUpdateRegion(const AxesDrawContext& c) { wm_SetClipRegion(c.w, gf_UpdateRegion(c.figure)); }

} // namespace

void axes_Render(GObject* axes, int, GOTransformResult*, int flag)
{
    AxesData* d = axesData(axes);
    GObject* figure = d ? axesFigure(axes) : nullptr;
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w)
        return;
    axes_Transform(axes, 0, nullptr);
    AxisRenderData* r = get_axis_ard(axes);
    if (!r || !GetARDValid(r) || GetARDRenderable(r) != 1)
        return;
    // 1. Interrupts off (declared first: restored, and a pending one raised,
    // after everything below has been put back).
    utInterruptsOff interruptsOff;
    const int plotObjects = axesCountPlotObjects(axes);
    const AxesDrawContext c{axes, d, r, figure, w, layout_view(r).twoD, flag};
    wm_SetWindowFont(w, d->font);
    const int savedType = wm_GetLineType(w);
    SavedClip savedClip(w);
    struct LineState {
        WindowRecord* w;
        int type;
        double width;
        ~LineState()
        {
            wm_SetLineType(w, type);
            wm_SetLineWidth(w, width);
        }
    } restoreLines{w, savedType, d->lineWidth};
    // 2-4.
    if (ggo_dirty(axes))
        gf_AddUpdateRect(figure, ggo_bounds(axes));
    clipToUpdateRegion(c);
    wm_SetLineType(w, wmLINE_SOLID);
    wm_SetLineWidth(w, d->lineWidth);
    zbSetPerspectiveFlag(d->projection == 1 ? 1 : 0);
    // 5.
    const bool visible = ggo_visible(axes);
    const bool decorationsLast = c.twoD && d->layer == 0;
    r->visibleFaceMask = axes_visible_face_mask(r->boxCorners);
    if (visible) {
        axesDrawBackground(c, r->visibleFaceMask);
        if (!decorationsLast)
            axesDrawDecorations(c);
    }
    // 6-8.
    HeldChildren children(axesCollectChildren(axes, plotObjects));
    std::vector<GObject*> objects;
    objects.reserve(children.list().size());
    for (const AxesChild& ch : children.list())
        objects.push_back(ch.object);
    const int order = axes_child_draw_order(axes, objects.data(), static_cast<int>(objects.size()));
    SetARDChildOrder(r, order);
    bool interrupted = false;
    {
        OwnedRegion childClip(childClipRegion(r, figure));
        interrupted = axesDrawChildren(c, children.list(), order, childClip.get());
    }
    for (const AxesChild& ch : children.list())
        if (!oxiIsDestroyed(ch.iface) && oxiGetObject(ch.iface) == ch.object)
            GO_MarkDirty(ch.object, 0);
    // 9.
    if (!interrupted && visible) {
        clipToUpdateRegion(c);
        if (decorationsLast)
            axesDrawDecorations(c);
        else if (!c.twoD)
            axesDrawSecondBoxPair(c);
    }
}
