// The update region, the deferred update of every figure, the expose handler
// and the painters redraw of a figure (see figure/redraw.h for the contract).
//
// Drawing: the window's clip is the update region while a redraw runs; the
// erase, the off-screen routing, the line join and the axis counters are the
// drawing and window-system libraries'.
#include "figure/redraw.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_animated.h"

#include <QImage>
#include <QRect>

#include <cstdint>

#include <algorithm>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin.h"
#include "figure/figwin_events.h"
#include "figure/renderengine.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "include/tqpx_uicontrol.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/listener_records.h"
#include "objects/objservices.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/drawing.h"
#include "platform/wm/window.h"
#include "platform/wm/window_record.h"
#include "render/zbuffer/renderbuffer.h"
#include "platform/ws.h"
#include "plot/text.h"

namespace {

// ---- the drawing state of a window during a redraw ----------------------------------------

// A copy of the window's clip (null when there is none).
wsRegion* copyClip(WindowRecord* w)
{
    const wsRegion* clip = wm_GetClipRegion(w);
    if (!clip)
        return nullptr;
    // Union into a new region gives a copy that the caller owns. figurePrepareRedraw makes two of
    // them: one it destroys itself, the other it returns as the clip to restore.
    wsRegion* r = ws_CreateClipRegion();
    ws_UnionRegions(r, clip);
    return r;
}

// ---- helpers -------------------------------------------------------------------------------------

bool alive(double handle, GObject* figure) { return figure && handle2pointer(handle) == figure; }
// Both tests are needed after code that may run callbacks. The handle is looked up first, so
// gf_window is not asked about a deleted figure; a live figure may still have lost its window or
// been given another.
bool sameWindow(double handle, GObject* figure, WindowRecord* w)
{
    return alive(handle, figure) && gf_window(figure) == w;
}

// Interrupts off for a scope; the previous state comes back on every exit and
// no pending interrupt is raised (the deferred update's rule).
class InterruptsOffQuietly {
public:
    // One call switches interrupts off and yields the old setting. Nested scopes unwind in
    // reverse: when the outer one saved true and the inner one false, leaving the inner scope
    // keeps interrupts off.
    InterruptsOffQuietly() : fPrevious(utSetInterruptEnabled(false)) {}
    ~InterruptsOffQuietly() { utSetInterruptEnabled(fPrevious); }
    // A copy would restore the setting a second time, perhaps over a later scope's change.
    InterruptsOffQuietly(const InterruptsOffQuietly&) = delete;
    InterruptsOffQuietly& operator=(const InterruptsOffQuietly&) = delete;

private:
    bool fPrevious;
};

// True while figwinDeferredUpdate runs. A nested call, for instance from a resize callback, then
// returns at once instead of walking the figures again.
bool gInDeferredUpdate = false;

// Both numbers are ignored: whatever changed, the update visits the root's figure children.
void deferredUpdateListener(double, double) { figwinDeferredUpdate(); }
// The root that last received the listener; redrawInstall adds it again only when the current root
// is a different object.
GObject* gListenedRoot = nullptr;

// The figure children of the root, held while the deferred update walks them.
std::vector<OXInterface*> heldFigureChildren()
{
    std::vector<OXInterface*> held;
    GObject* root = get_root_object();
    for (OXInterface* c = root && root->oxi ? oxiGetChildren(root->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* o = oxiGetObject(c);
        if (o && goIsA(o, FIGURE_object))
            held.push_back(c);
    }
    // These references belong to the caller, which wraps the list in HeldInterfaces to give them
    // back.
    for (OXInterface* c : held)
        oxiGetReference(c);
    return held;
}

// The children of an object, oldest first (the order they are drawn in), held
// while a redraw walks them.
std::vector<OXInterface*> heldChildren(GObject* object)
{
    std::vector<OXInterface*> held;
    // Going from the last child through the previous siblings reverses the list: children listed
    // as C, B, A are returned as A, B, C, so C is drawn last and lies on top.
    for (OXInterface* c = oxiGetLastChild(object->oxi); c; c = oxiGetPreviousSibling(c))
        held.push_back(c);
    for (OXInterface* c : held)
        oxiGetReference(c);
    return held;
}

// Takes over references already counted by the two functions above and releases them on every
// exit, exceptions included. A reference keeps the interface, not the object behind it, so the
// loops still ask liveObject about each entry before using it.
class HeldInterfaces {
public:
    explicit HeldInterfaces(std::vector<OXInterface*> held) : fHeld(std::move(held)) {}
    ~HeldInterfaces()
    {
        for (OXInterface* c : fHeld)
            oxiReleaseReference(c);
    }
    // A copy would release each reference twice.
    HeldInterfaces(const HeldInterfaces&) = delete;
    HeldInterfaces& operator=(const HeldInterfaces&) = delete;
    const std::vector<OXInterface*>& list() const { return fHeld; }

private:
    std::vector<OXInterface*> fHeld;
};

// Null for an entry whose object was destroyed while the list was held, so that a figure or child
// deleted during an earlier turn is skipped.
GObject* liveObject(OXInterface* c) { return c && !oxiIsDestroyed(c) ? oxiGetObject(c) : nullptr; }

// Window resizing suspended for one figure's turn; restored while the figure
// keeps that window.
class SkipResizeTurn {
public:
    // The call that suspends resizing also yields the old setting for the destructor. The handle
    // is recorded now because it could not be read from the figure once that is deleted.
    SkipResizeTurn(GObject* figure, WindowRecord* w)
        : fFigure(figure), fHandle(figure->header.handle), fWindow(w), fOld(wm_SkipResize(w, true))
    {
    }
    ~SkipResizeTurn()
    {
        // If the turn lost the figure or its window, fWindow may point to a freed record, so the
        // old setting is dropped.
        if (sameWindow(fHandle, fFigure, fWindow))
            wm_SkipResize(fWindow, fOld);
    }
    SkipResizeTurn(const SkipResizeTurn&) = delete;
    SkipResizeTurn& operator=(const SkipResizeTurn&) = delete;

private:
    GObject* fFigure;
    double fHandle;
    WindowRecord* fWindow;
    bool fOld;
};

// One figure's turn: the waiting text edit, the palette, menus or toolbars, then the engine. After
// each of the first three the figure and its window are checked again, and the rest of the turn is
// given up when either has changed.
void updateOneFigure(GObject* figure, WindowRecord* w)
{
    const double handle = figure->header.handle;
    SkipResizeTurn skip(figure, w);
    if (FigureDisplayRecord* r = figureDisplayRecord(figure)) {
        // -1.0 means that no text edit is waiting.
        if (r->deferredTextEdit != -1.0) {
            // Start or finish the text's in-place edit now that the window draws.
            const double text = r->deferredTextEdit;
            // The request is cleared before it is carried out: a text that no longer exists is not
            // tried again at each update, and the record, which may go with the figure, is not
            // written after the call.
            r->deferredTextEdit = -1.0;
            if (GObject* t = handle2pointer(text); t && textData(t))
                set_text_Editing(t, get_text_Editing(t));
            if (!sameWindow(handle, figure, w))
                return;
        }
    }
    if (gf_PaletteChanged(figure)) {
        if (wm_IsWindowVisible(w)) {
            wm_InstallWindowColormap(w);
            // For a figure this also raises the menu rebuild flag, so the menu step below rebuilds
            // instead of just refreshing the toolbars.
            figwinRefreshImages(figure);
            if (!sameWindow(handle, figure, w))
                return;
            sf_PaletteChanged(figure, false);
        } else {
            // A hidden window keeps its palette flag raised and marks the database again, so that
            // a later update returns to it; the work is done once the window is visible.
            markDatabaseUpdated();
        }
    }
    FigureData* d = figureData(figure);
    if (d && d->windowStyle != 1) {
        if (gf_MenuRebuildPending(handle))
            figwinRebuildMenus(figure, true);
        else
            figwinRefreshToolbars(figure);
        if (!sameWindow(handle, figure, w))
            return;
    }
    // Counting the scene and choosing an engine is left out when nothing waits to be drawn. For a
    // figure without a ready engine, this is the step that gf_CauseExpose prepares by marking the
    // database updated.
    if (wm_IsExposePending(w))
        InitializeFigureRenderEngine(figure);
}

} // namespace

// ---- update regions and exposes ----------------------------------------------------------

void gf_AddUpdateRect(GObject* figure, const Rect& region)
{
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    FigureWindowData* data = w ? figureWindowData(figure) : nullptr;
    if (!w || !data)
        return;
    set_current_Window(w);
    // The region gathers the rectangles of several calls until figureFinishRedraw destroys it and
    // clears the pointer.
    if (!data->updateRegion)
        data->updateRegion = ws_CreateClipRegion();
    ws_UnionRectWithRegion(data->updateRegion, region);
}

void gf_CauseExpose(WindowRecord* window)
{
    if (!window)
        return;
    // The handler goes in before the request, so that the expose finds figwinExpose on the
    // window's methods.
    redrawInstall(window);
    wm_CauseExpose(window);
    if (GObject* figure = win_to_figure(window))
        if (gf_RenderEngineState(figure) != 1)
            markDatabaseUpdated();
}

bool gf_ExposePending(WindowRecord* window) { return window && wm_IsExposePending(window); }

void redrawInstall(WindowRecord* window)
{
    if (!window || wr_ObjectClass(window) != wrFIGURE_WINDOW)
        return;
    if (WindowMethods* m = wr_Methods(window))
        wm_SetExposeHandler(m, figwinExpose);
    GObject* root = get_root_object();
    // Without this comparison every expose request would add the listener once more, and one
    // commit would run the update many times.
    if (root && root != gListenedRoot) {
        // One listener record for the process (the root's list does not own
        // its listeners), added to each root once.
        static UpdateListener* listener = newUpdateListener(deferredUpdateListener);
        if (!listener)
            nxErrMsg(18);
        addDatabaseUpdateListener(listener);
        gListenedRoot = root;
    }
    if (GObject* figure = win_to_figure(window))
        renderAttachRendererListeners(figure);
}

// ---- the deferred update ---------------------------------------------------------------------

void figwinDeferredUpdate()
{
    InterruptsOffQuietly interruptsOff;
    if (gInDeferredUpdate)
        return;
    // An exception from a figure's turn must clear the flag too; left set, it would turn every
    // later update into an immediate return.
    struct Guard {
        Guard() { gInDeferredUpdate = true; }
        ~Guard() { gInDeferredUpdate = false; }
    } guard;
    // Instances whose window has dropped them are destroyed before any figure's turn may create a
    // new engine.
    renderEngineSweepInstances();
    {
        HeldInterfaces figures(heldFigureChildren());
        for (OXInterface* c : figures.list()) {
            GObject* figure = liveObject(c);
            WindowRecord* w = figure ? gf_window(figure) : nullptr;
            if (!w || oxdIsObjectBeingDeleted(figure))
                continue;
            updateOneFigure(figure, w);
        }
    }
    // The first pass may have created or deleted figures, so the resize pass takes a fresh list.
    // It runs after all the turns, during which SkipResizeTurn held resizing back, and looks up
    // each window only when its figure comes up, since an earlier resize callback may have removed
    // it.
    HeldInterfaces figures(heldFigureChildren());
    for (OXInterface* c : figures.list()) {
        GObject* figure = liveObject(c);
        if (WindowRecord* w = figure ? gf_window(figure) : nullptr)
            wm_ResizeFcn(w);
    }
}

void figwinRefreshImages(GObject* object)
{
    if (!object)
        return;
    // The recursion below also passes tools and controls to this function; this test limits the
    // flag to figures.
    if (figureData(object))
        sf_MenuRebuildPending(object->header.handle, true);
    // Push tools and toggle tools rebuild their images, uicontrols with a
    // widget re-apply their CData, depth first.
    if (!object->oxi)
        return;
    // Handles are collected rather than pointers: an image update may delete a sibling, and
    // looking up its handle reveals that where a pointer would dangle.
    std::vector<double> children;
    for (OXInterface* c = oxiGetChildren(object->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            children.push_back(o->header.handle);
    for (double h : children) {
        GObject* child = handle2pointer(h);
        if (!child)
            continue;
        // The toggle tool is tested first because it derives from the push tool and keeps its
        // image in the embedded tool part.
        if (UitoggletoolObject* t = uitoggletoolRecord(child))
            uitoggletoolUpdateImage(h, t->tool.cdata);
        else if (UipushtoolObject* p = uipushtoolRecord(child))
            uipushtoolUpdateImage(h, p->cdata);
        else if (goIsA(child, UICONTROL_object) && get_control_wsd(child))
            ws_SetControlCData(child);
        // The image update may have deleted the child itself, so it is looked up again before the
        // descent.
        if (handle2pointer(h) != child)
            continue;
        figwinRefreshImages(child);
    }
}

void figwinRefreshToolbars(GObject* figure)
{
    if (!figure || !figure->oxi)
        return;
    std::vector<double> toolbars;
    // The toolbars are collected oldest first and refreshed afterwards, so the child list is not
    // being walked while uitoolbarRefresh works.
    for (OXInterface* c = oxiGetLastChild(figure->oxi); c; c = oxiGetPreviousSibling(c))
        if (GObject* o = oxiGetObject(c))
            if (goIsA(o, UITOOLBAR_object))
                toolbars.push_back(o->header.handle);
    for (double t : toolbars)
        uitoolbarRefresh(t);
}

// ---- the expose handler ----------------------------------------------------------------------------

void figwinExpose(WindowRecord* window, WindowEvent*)
{
    GObject* figure = win_to_figure(window);
    if (!figure || oxdIsObjectBeingDeleted(figure))
        return;
    const double handle = figure->header.handle;
    // A pending expose is a full draw by the engine. Without one, only the colormap and the
    // animated children are renewed, and only for the two built-in renderers.
    if (wm_IsExposePending(window)) {
        if (gf_RenderEngineState(figure) == 1) {
            commitAllDatabaseUpdates();
            // The commit may have switched the engine, resized the window or
            // deleted the figure with its window: look again.
            if (!sameWindow(handle, figure, window) || oxdIsObjectBeingDeleted(figure))
                return;
            if (gf_RenderEngineState(figure) == 1) {
                set_current_Window(window);
                RenderEngineDraw(gf_RenderEngineInstance(figure), figure);
            }
        }
    } else {
        const int renderer = get_figure_Renderer(figure);
        if (renderer == kRendererPainters || renderer == kRendererZbuffer) {
            wm_InstallWindowColormap(window);
            renderAnimatedKids(figure, 0, nullptr);
        }
    }
    // Only the figure's existence is asked here, not its window: validation concerns the object
    // tree, so a figure that lost its window in the commit still gets it.
    if (alive(handle, figure))
        goValidateDescendents(figure);
}

// ---- the painters redraw ------------------------------------------------------------------------

wsRegion* figurePrepareRedraw(GObject* figure, Rect* rect)
{
    WindowRecord* w = gf_window(figure);
    FigureWindowData* data = figureWindowData(figure);
    if (!w || !data) {
        if (rect)
            *rect = Rect{0, 0, 0, 0};
        return nullptr;
    }
    wm_SetLineJoin(w, 1);
    const Rect drawable = wm_GetDrawableRect(w);
    // Rect is ordered top, left, bottom, right, so the height comes third and the width last. A
    // drawable with top 20, left 10, bottom 320 and right 410 gives {0, 0, 300, 400}.
    if (rect)
        *rect = Rect{0, 0, drawable.bottom - drawable.top, drawable.right - drawable.left};
    FigureData* d = figureData(figure);
    // Printing with colour off leaves the background as it is; figure_Render skips its erase under
    // the same condition, and the two must stay in step.
    if (!(wm_GetPrintingFlag(w) && d && !d->color)) {
        ColorPtr background = gf_BackgroundColorPtr(figure);
        wm_SetBGColorPtr(w, background);
        destroy_ColorPtr(background);
    }
    if (!data->updateRegion)
        data->updateRegion = ws_CreateClipRegion();
    figureMoveCrosshair(figure, nullptr);   // the crosshair goes before the redraw
    wsRegion* saved = copyClip(w);
    ws_UnionRegions(data->updateRegion, saved);
    wm_SetClipRegion(w, data->updateRegion);
    wm_InstallWindowColormap(w);
    // Whatever the colormap install adds to the clip is merged into the update region too. This
    // second copy is temporary, while the first one is kept for figureFinishRedraw.
    wsRegion* current = copyClip(w);
    ws_UnionRegions(data->updateRegion, current);
    ws_DestroyRegion(current);
    wm_SetClipRegion(w, data->updateRegion);
    // The total counts the direct children of whatever class, and figureRenderChildren advances
    // the current axis by one for each live child: three children give a total of 3 and are drawn
    // as 1, 2 and 3.
    ws_SetCurrentAxis(0);
    KIV_SetAxisTotal(0);
    for (OXInterface* c = figure->oxi ? oxiGetChildren(figure->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        KIV_IncAxisTotal();
    return saved;
}

void figureFinishRedraw(GObject* figure, wsRegion* saved)
{
    ws_SetCurrentAxis(0);
    KIV_SetAxisTotal(0);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    FigureWindowData* data = w ? figureWindowData(figure) : nullptr;
    if (w) {
        // The pointer is drawn while the update region is still the clip; the earlier clip goes
        // back afterwards.
        figure_draw_full_pointer(figure);   // and comes back after it
        wm_SetClipRegion(w, saved);
    }
    ws_DestroyRegion(saved);
    if (data) {
        ws_DestroyRegion(data->updateRegion);
        // With the pointer cleared, the next invalidation or redraw starts an empty region;
        // otherwise it would add to a destroyed one.
        data->updateRegion = nullptr;
    }
}

namespace {

// Drops what a redraw holds once a child's drawing deleted the figure or took
// its window: the saved region (the window is not touched: it may be gone).
void dropRedraw(WindowRecord*, wsRegion* saved) { ws_DestroyRegion(saved); }

// Ends a redraw that an error cut short: as a finished one while the figure
// keeps its window, else dropped.
void endRedraw(double handle, GObject* figure, WindowRecord* w, wsRegion* saved)
{
    if (sameWindow(handle, figure, w))
        figureFinishRedraw(figure, saved);
    else
        dropRedraw(w, saved);
}

} // namespace

bool figureRenderChildren(GObject* object)
{
    if (!object || !object->oxi)
        return false;
    HeldInterfaces children(heldChildren(object));
    for (OXInterface* c : children.list()) {
        GObject* child = liveObject(c);
        if (!child)
            continue;
        ws_SetCurrentAxis(wsCurrentAxisForTest() + 1);
        GO_Render(child, 0, nullptr, 0);
        // Drawing may have deleted the child, so it is looked up again before it is marked. A
        // child with selectionHandles set does not get the call.
        if (liveObject(c) == child && !child->selectionHandles)
            GO_MarkDirty(child, 0);
        // Asked after each child: an interrupt leaves the younger children undrawn, and
        // figure_Render then leaves out the animated ones as well.
        if (utIsInterruptPending())
            return true;
    }
    return false;
}

void figure_Render(GObject* figure, int, GOTransformResult*, int)
{
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    FigureData* d = figureData(figure);
    if (!w || !d)
        return;
    utInterruptsOff interruptsOff;
    const double handle = figure->header.handle;
    Rect rect{0, 0, 0, 0};
    wsRegion* saved = figurePrepareRedraw(figure, &rect);
    bool interrupted = false;
    try {
        // Read once, so that a callback changing DoubleBuffer during the redraw cannot separate
        // switching off-screen drawing on from the blit and switching it off.
        const bool doubleBuffer = d->doubleBuffer != 0;
        if (doubleBuffer)
            wm_SetOffscreenDrawing(w, true);
        if (!(wm_GetPrintingFlag(w) && !d->color))
            wm_EraseRect(w, rect);
        interrupted = figureRenderChildren(figure);
        if (!sameWindow(handle, figure, w)) {
            dropRedraw(w, saved);
            return;   // a child's drawing deleted the figure
        }
        FigureWindowData* data = figureWindowData(figure);
        // A child may leave a clip of its own on the window; the update region is set again so
        // that the blit covers the whole area being redrawn.
        wm_SetClipRegion(w, data ? data->updateRegion : nullptr);
        if (doubleBuffer) {
            wm_BlitOffscreenBuffer(w);
            wm_SetOffscreenDrawing(w, false);
        }
        // The animated children come after the blit, when off-screen drawing is off again, so they
        // lie on top of the finished picture.
        if (!interrupted)
            renderAnimatedKids(figure, 0, nullptr);
    } catch (...) {
        // The error may have struck before the normal switch-off; without this the window would go
        // on drawing off-screen after the redraw.
        if (sameWindow(handle, figure, w))
            wm_SetOffscreenDrawing(w, false);
        endRedraw(handle, figure, w, saved);
        throw;
    }
    figureFinishRedraw(figure, saved);
    GO_MarkDirty(figure, 0);
}

// ---- the Z-buffer redraw ------------------------------------------------------------------------------

bool figureZbufferRenderChildren(GObject* object, RenderBuffer* buffer)
{
    if (!object || !object->oxi || !buffer)
        return false;
    HeldInterfaces children(heldChildren(object));
    for (OXInterface* c : children.list()) {
        GObject* child = liveObject(c);
        if (!child)
            continue;
        // These containers are not drawn themselves. Their children take part as if they stood
        // here, and the container does not advance the axis counter.
        if (goIsBeanFromJava(child) || oxdIsWrapperObject(child)) {
            if (figureZbufferRenderChildren(child, buffer))
                return true;
            continue;
        }
        ws_SetCurrentAxis(wsCurrentAxisForTest() + 1);
        // Depth values left by an earlier axes would hide parts of this one; cleared, each axes
        // covers those drawn before it.
        if (goIsA(child, AXES_object))
            buffer->ops.clearDepth(buffer);
        GO_ZbufferRender(child, nullptr, buffer);
        if (liveObject(c) == child)
            GO_MarkDirty(child, 0);
        if (utIsInterruptPending())
            return true;
    }
    return false;
}

void figure_ZbufferRender(GObject* figure, GOTransformResult*, RenderBuffer* buffer)
{
    if (!buffer)
        nxErrMsgTxt("Internal error: render buffer does not exist");
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!w || !figureData(figure))
        return;
    utInterruptsOff interruptsOff;
    const double handle = figure->header.handle;
    Rect rect{0, 0, 0, 0};
    wsRegion* saved = figurePrepareRedraw(figure, &rect);
    const int width = rect.right;
    const int height = rect.bottom;
    try {
        // The buffer's own size is never written here: it must keep matching
        // its pixels for the blit and for frame capture.
        bool sizeOk = false;
        if (width >= 1 && height >= 1) {
            buffer->ops.resize(buffer, width, height);
            // The outcome of the resize is read from the buffer's own size: if 800 by 600 was
            // asked for and the buffer stays 400 by 300, nothing is drawn and the warning below is
            // given.
            sizeOk = buffer->width == width && buffer->height == height;
        }
        if (sizeOk) {
            ColorPtr background = gf_BackgroundColorPtr(figure);
            buffer->ops.clearColor(buffer, background);
            destroy_ColorPtr(background);
            // An interrupt only ends the drawing early; the buffer is still blitted, showing the
            // children drawn so far.
            figureZbufferRenderChildren(figure, buffer);
            if (!sameWindow(handle, figure, w)) {
                dropRedraw(w, saved);
                return;   // a child's drawing deleted the figure
            }
            const Rect whole{0, 0, height, width};
            buffer->ops.blit(buffer, &whole);
            renderAnimatedKids(figure, 1, nullptr);
        } else if (width >= 1 && height >= 1) {
            nxWarningMsgTxt("Insufficient memory to render %d-by-%d Z-buffer", width, height);
        }
    } catch (...) {
        endRedraw(handle, figure, w, saved);
        throw;
    }
    figureFinishRedraw(figure, saved);
    GO_MarkDirty(figure, 0);
}

// ---- reading the result -------------------------------------------------------------------------------

long redrawSurfacePixel(WindowRecord* window, int x, int y)
{
    // Valid coordinates run from 0 to width - 1 and height - 1, so x equal to the width answers
    // -1.
    if (!window || window->surface.isNull() || !window->surface.rect().contains(x, y))
        return -1;
    // The mask drops the alpha byte: 0xFF336699 becomes 0x336699. A colour is therefore never
    // negative and cannot be mistaken for -1.
    return static_cast<long>(window->surface.pixel(x, y) & 0xFFFFFFu);
}

const Rect* redrawCurrentClip(WindowRecord* window)
{
    return wm_GetClipRegion(window) ? wm_GetClipRect(window) : nullptr;
}
