// An erase-mode object with extent in z, drawn in place piece by piece (the
// painter's depth sort of its own sub-objects), so that a surface seen in 3-D
// comes out with its nearer faces on top, as in a full redraw.
#include <algorithm>
#include <optional>

#include "axes/axes_child_order.h"
#include "figure/animated_internal.h"
#include "figure/displaymgr.h"
#include "include/tqpx_handles.h"
#include "objects/commonprops.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "render/painters/painters_item.h"

namespace {

// Exclusive-or drawing over a copy of the colour under the object (the
// drawing may delete the object it belongs to); normal drawing comes back on
// every exit while the window is still the figure's.
class XorMode {
public:
    XorMode(GObject* object, GObject* figure, WindowRecord* w)
        : fFigure(figure), fFigureHandle(figure->header.handle), fWindow(w), fBackground(create_ColorPtr())
    {
        if (ColorPtr under = GO_BackgroundColor(object))
            set_ColorPtr_rgb(fBackground, get_ColorPtr_red(under), get_ColorPtr_green(under),
                             get_ColorPtr_blue(under));
        wm_SetDrawMode(w, wmDRAW_XOR, fBackground);
    }
    ~XorMode()
    {
        if (handle2pointer(fFigureHandle) == fFigure && gf_window(fFigure) == fWindow)
            wm_SetDrawMode(fWindow, wmDRAW_NORMAL, fBackground);
        destroy_ColorPtr(fBackground);
    }
    XorMode(const XorMode&) = delete;
    XorMode& operator=(const XorMode&) = delete;

private:
    GObject* fFigure;
    double fFigureHandle;
    WindowRecord* fWindow;
    ColorPtr fBackground;
};

// The dirty bit set for the duration of an isolated drawing, cleared again
// when it was set here (and the object still exists).
class DirtyWhileDrawing {
public:
    DirtyWhileDrawing(const ObjectHold& hold, bool on) : fHold(hold), fSet(on && !ggo_dirty(hold.object()))
    {
        if (fSet)
            hold.object()->flags |= goFLAG_DIRTY;
    }
    ~DirtyWhileDrawing()
    {
        if (GObject* o = fSet ? fHold.object() : nullptr)
            o->flags &= ~goFLAG_DIRTY;
    }
    DirtyWhileDrawing(const DirtyWhileDrawing&) = delete;
    DirtyWhileDrawing& operator=(const DirtyWhileDrawing&) = delete;

private:
    const ObjectHold& fHold;
    bool fSet;
};

} // namespace

void renderAnimatedPieces(GObject* object, GObject* figure, WindowRecord* w, int isolated, const wsRegion* region)
{
    ObjectHold hold(object);
    const int count = axesPieceCount(object);
    auto* items = static_cast<PaintersItem*>(nxCalloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(PaintersItem)));
    struct Items {
        PaintersItem* p;
        ~Items() { nxFree(p); }
    } owned{items};
    // Slots the Transform leaves unwritten name no object and are skipped.
    for (int k = 0; k < count; ++k)
        items[k] = PaintersItem{-1, 0.0, -1};
    AnimatedTransformHold result(GO_Transform(object, 0, count > 0 ? items : nullptr));
    if (!hold.object())
        return;
    if (region && !animatedRectsMeet(ggo_bounds(object), ws_RegionBounds(region)))
        return;
    std::stable_sort(items, items + count, [](const PaintersItem& a, const PaintersItem& b) {
        if (a.key != b.key)
            return a.key > b.key;
        return a.object > b.object;
    });
    PaintersObject objects[1] = {{object, result.get()}};
    paintersDepthSort(items, count, objects);
    const double figureHandle = figure->header.handle;
    set_current_Window(w);
    std::optional<XorMode> xorMode;
    if (ggo_EraseMode(object) == 2)
        xorMode.emplace(object, figure, w);
    DirtyWhileDrawing dirty(hold, isolated != 0);
    const GOClassFcns* fcns = ggo_classfcns(object);
    for (int k = 0; k < count; ++k) {
        if (utIsInterruptPending())
            break;
        if (items[k].object != 0 || items[k].subobject < 0)
            continue;
        if (!hold.object() || oxdIsObjectBeingDeleted(object) || handle2pointer(figureHandle) != figure ||
            gf_window(figure) != w)
            break;
        fcns->Render(object, items[k].subobject, result.get(), 0);
    }
}
