// Drawing erase-mode objects in place: one object on its own (a property set
// that moves it, or the pass after a full redraw), the walk over a tree that
// draws the animated objects and refreshes every selected object's handles,
// and the handles' refresh itself.
#include "include/tqpx_animated.h"

#include <algorithm>
#include <vector>

#include "axes/axes.h"
#include "axes/axes_accessors.h"
#include "axes/axes_renderdata.h"
#include "axes/axes_child_order.h"
#include "figure/animated_internal.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "figure/selection_handles.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/gobject.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"

namespace {

// Draws erase-mode objects straight into the figure's window without a full redraw.
// renderAnimatedKids walks a tree from the last child to the first; it sends a child that
// qualifies to renderAnimatedOne and lets the others refresh only their selection handles.
// renderAnimatedOne works between KIV_BeginAnimate and KIV_EndAnimate, narrows the window's clip
// through AnimationClip and renders whole or piece by piece. Drawing can delete objects, so the
// object and figure are checked again through ObjectHold and the figure's handle.
wsRegion* copyRegion(const wsRegion* region)
{
    if (!region)
        return nullptr;
    // The copy is a union into a fresh region; the caller owns it and frees it with
    // ws_DestroyRegion.
    wsRegion* r = ws_CreateClipRegion();
    ws_UnionRegions(r, region);
    return r;
}

bool sameRegion(const wsRegion* a, const wsRegion* b)
{
    // Two nulls match and a null never matches a region, so the bounds below are read only from
    // real regions.
    if (!a || !b)
        return a == b;
    const Rect ra = ws_RegionBounds(a), rb = ws_RegionBounds(b);
    if (ra.left != rb.left || ra.top != rb.top || ra.right != rb.right || ra.bottom != rb.bottom)
        return false;
    return ws_RegionContainsRect(a, rb) == ws_RegionContainsRect(b, ra);
}

// The window's clip while one object draws: the previous one comes back and
// the regions made here go, on every exit.
class AnimationClip {
public:
    explicit AnimationClip(WindowRecord* w) : fWindow(w), fPrevious(copyRegion(wm_GetClipRegion(w))) {}
    ~AnimationClip()
    {
        // Put back only when use() replaced the clip, and before the two regions are destroyed.
        if (fReplaced)
            wm_SetClipRegion(fWindow, fPrevious);
        ws_DestroyRegion(fPrevious);
        ws_DestroyRegion(fMade);
    }
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;
    // Takes the region (owned from here on) and installs it when it differs.
    void use(wsRegion* region)
    {
        // The old fMade is not freed here, so one AnimationClip takes one use() call. The region
        // is kept even when it is not installed, because region() serves the bounds test later.
        fMade = region;
        if (!sameRegion(region, wm_GetClipRegion(fWindow))) {
            wm_SetClipRegion(fWindow, region);
            fReplaced = true;
        }
    }
    const wsRegion* region() const { return fMade; }

private:
    WindowRecord* fWindow;
    wsRegion* fPrevious;
    wsRegion* fMade = nullptr;
    bool fReplaced = false;
};

// These children are left out with everything beneath them, since the walk moves on before it
// recurses.
bool skipped(GObject* o)
{
    return goIsA(o, UIMENU_object) || goIsA(o, UICONTEXTMENU_object) || goIsA(o, UITOOLBAR_object);
}

} // namespace

bool animatedRectsMeet(const Rect& a, const Rect& b) { return goRectsMeet(a, b); }

// With add nonzero the handles' rectangle first joins the figure's update region, and the drawing
// is clipped to that region. With add zero the clip already on the window stays.
void renderAnimatedRefreshHandles(GObject* object, int add)
{
    SelectionHandles* handles = object ? ggo_selectionhandles(object) : nullptr;
    if (!handles || !ggo_visible(object))
        return;
    GObject* figure = get_parent_figure(object);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w)
        return;
    const Rect r = handles->bounds();
    AnimationClip clip(w);
    if (add) {
        gf_AddUpdateRect(figure, r);
        clip.use(copyRegion(gf_UpdateRegion(figure)));
    }
    handles->draw(w);
    // The union restarts from the plain bounds each time, so an earlier handle rectangle does not
    // linger. Plain edges 10 and 50 with handles from 7 to 53 give 7 and 53.
    const Rect plain = ggo_plainbounds(object);
    Rect all = plain;
    // An inverted rectangle has no extent and must not stretch the union; equal edges still count
    // as one pixel.
    if (r.left <= r.right && r.top <= r.bottom) {
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    sgo_bounds(object, all);
    sgo_plainbounds(object, plain);
}

void renderAnimatedOne(GObject* object, int isolated)
{
    GObject* axes = object ? get_parent_axes(object) : nullptr;
    GObject* figure = axes ? get_parent_figure(axes) : nullptr;
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w)
        return;
    // Kept as a number so that the figure can be looked up after drawing without touching a
    // pointer that may have gone stale.
    const double figureHandle = figure->header.handle;
    ObjectHold hold(object);
    KIV_BeginAnimate(w);
    try {
        {
            GObject* one[1] = {object};
            const int order = axes_child_draw_order(axes, one, 1);
            SetARDChildOrder(get_axis_ard(axes), order);
            // The inner block ends the clip's life before the driver queue is flushed and the
            // animation is closed.
            AnimationClip clip(w);
            wsRegion* box = ggo_clipping(object) ? copyRegion(get_axis_smallboundsclip(axes)) : nullptr;
            // An object that is not isolated must stay inside the clip in force: a clip from 0 to
            // 100 and an axes box from 40 to 200 leave 40 to 100. Without a box the current clip
            // is copied, which changes nothing on the window but gives the bounds test below its
            // region.
            if (!isolated) {
                const wsRegion* current = wm_GetClipRegion(w);
                if (box) {
                    wsRegion* both = ws_IntersectRegions(current, box);
                    ws_DestroyRegion(box);
                    box = both;
                } else {
                    box = copyRegion(current);
                }
            }
            if (box)
                clip.use(box);
            KIV_InstallPalette(w);
            const bool wasDirty = ggo_dirty(object);
            if (order == 2) {
                renderAnimatedPieces(object, figure, w, isolated, clip.region());
            } else {
                // The whole object is transformed without an item list and rendered as sub-object
                // -1. The hold is asked again after the Transform, because the object may be gone
                // by then.
                AnimatedTransformHold result(GO_Transform(object, 0, nullptr));
                if (isolated && hold.object())
                    object->flags |= goFLAG_DIRTY;
                if (hold.object() &&
                    (!clip.region() || animatedRectsMeet(ggo_bounds(object), ws_RegionBounds(clip.region()))))
                    GO_Render(object, -1, result.get(), 0);
            }
            if (handle2pointer(figureHandle) == figure && hold.object()) {
                if (isolated && !wasDirty)
                    object->flags &= ~goFLAG_DIRTY;
                renderAnimatedRefreshHandles(object, 0);
                object->flags &= ~goFLAG_DIRTY;
            }
        }
        ws_FlushDriverQueue();
    } catch (...) {
        // The animation is closed only while the figure still exists and has the same window; the
        // normal path below makes the same test.
        if (handle2pointer(figureHandle) == figure && gf_window(figure) == w)
            KIV_EndAnimate(w);
        throw;
    }
    if (handle2pointer(figureHandle) == figure && gf_window(figure) == w)
        KIV_EndAnimate(w);
}

void renderAnimatedObject(GObject* object) { renderAnimatedOne(object, 1); }

int renderAnimatedKids(GObject* object, int mode, wsRegion* clip)
{
    if (!object || !object->oxi || oxiIsDestroyed(object->oxi))
        return 0;
    GObject* axes = goIsA(object, AXES_object) ? object : get_parent_axes(object);
    GObject* figure = get_parent_figure(object);
    // The children, held while they draw (a callback may delete some).
    std::vector<OXInterface*> kids;
    for (OXInterface* c = oxiGetLastChild(object->oxi); c; c = oxiGetPreviousSibling(c))
        kids.push_back(c);
    // References are taken once the list is complete, so a push_back that throws leaves none to
    // release.
    for (OXInterface* c : kids)
        oxiGetReference(c);
    struct Release {
        std::vector<OXInterface*>& list;
        ~Release()
        {
            for (OXInterface* c : list)
                oxiReleaseReference(c);
        }
    } release{kids};
    for (OXInterface* c : kids) {
        // The reference keeps the interface, not its object: drawing an earlier sibling may have
        // destroyed this child.
        GObject* child = oxiIsDestroyed(c) ? nullptr : oxiGetObject(c);
        if (!child || skipped(child))
            continue;
        WindowRecord* w = figure ? gf_window(figure) : nullptr;
        const bool isAxes = goIsA(child, AXES_object);
        FigureWindowData* fwd = isAxes && figure ? figureWindowData(figure) : nullptr;
        wsRegion* savedUpdate = fwd ? copyRegion(fwd->updateRegion) : nullptr;
        wsRegion* axesClip = isAxes && w ? copyRegion(wm_GetClipRegion(w)) : nullptr;
        auto finishAxes = [&] {
            ws_DestroyRegion(axesClip);
            axesClip = nullptr;
            // The saved region goes back to the same window data and its ownership with it,
            // dropping what the axes' subtree added. If the data is gone or replaced, the copy is
            // freed instead.
            if (fwd && figure && figureWindowData(figure) == fwd) {
                ws_DestroyRegion(fwd->updateRegion);
                fwd->updateRegion = savedUpdate;
            } else {
                ws_DestroyRegion(savedUpdate);
            }
            savedUpdate = nullptr;
        };
        try {
            if (GO_OkToRender(child, 0)) {
                const int erase = ggo_EraseMode(child);
                const bool dirty = ggo_dirty(child);
                // Mode 1 draws each nonzero erase mode, mode 0 only erase mode 2. A child with
                // erase mode 1 is thus drawn in mode 1, but in mode 0 only its handles are
                // refreshed.
                if (axes && ((mode == 1 && erase != 0) || (mode == 0 && erase == 2))) {
                    renderAnimatedOne(child, mode == 1 || dirty);
                    if (dirty && !oxiIsDestroyed(c)) {
                        child->flags &= ~goFLAG_DIRTY;
                        if (w && figure && gf_window(figure) == w)
                            wm_SetClipRegion(w, clip);
                    }
                } else {
                    renderAnimatedRefreshHandles(child, mode == 1 || dirty);
                    child->flags &= ~goFLAG_DIRTY;
                }
            }
            // The descent also happens when GO_OkToRender refused the child. Below an axes it
            // carries the clip copied before that axes was handled.
            if (!oxiIsDestroyed(c))
                renderAnimatedKids(child, mode, isAxes ? axesClip : clip);
        } catch (...) {
            finishAxes();
            throw;
        }
        if (isAxes)
            finishAxes();
    }
    return 0;
}
