// The figure window's close request and resize handlers (the input handlers:
// figure/figwin_events.h).
#include "figure/figure.h"
#include "figure/figwin.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/callback_executor.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

bool rectZero(const int32_t r[4]) { return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0; }

bool rectDiffers(const int32_t r[4], const Rect& q)
{
    return r[0] != q.top || r[1] != q.left || r[2] != q.bottom || r[3] != q.right;
}

void storeRect(int32_t r[4], const Rect& q)
{
    r[0] = q.top;
    r[1] = q.left;
    r[2] = q.bottom;
    r[3] = q.right;
}

// A callback reference released on every exit.
struct CallbackReference {
    explicit CallbackReference(const MCallback* callback) : ref(GetMCallbackReference(callback))
    {
        if (callback && !ref)
            nxErrMsg(18);
    }
    ~CallbackReference() { DestroyMCallbackReference(ref); }
    CallbackReference(const CallbackReference&) = delete;
    CallbackReference& operator=(const CallbackReference&) = delete;
    MCallbackReference* ref;
};

// Sends "Position" or "OuterPosition" as changed by the window: pre-set with
// the new value, the store, post-set (unless the interface went meanwhile).
void announce(GObject* figure, OXInterface* iface, const char* property, UnitsRect* stored, const Rect& pixels)
{
    const Rect screen = figureScreenReference();
    UnitsRect next = *stored;
    Rect_to_UnitsRect(&next, &screen, &pixels);
    RealRect value = resolved_UnitsRect(&next, &screen);
    OXPropInfo* info = iface->getProperty(property);
    if (info)
        oxiSendPropertyPreSetEvent(iface, info, &value, 0);
    if (oxiIsDestroyed(iface) || figureData(figure) == nullptr)
        return;
    Rect_to_UnitsRect(stored, &screen, &pixels);
    if (info)
        oxiSendPropertyPostSetEvent(iface, info, &value, 0);
}

} // namespace

bool figwinCloseRequest(WindowRecord* window)
{
    GObject* figure = win_to_figure(window);
    FigureData* d = figureData(figure);
    if (!d)
        return false;
    set_root_CurrentFigureNoRaise(get_root_object(), figure);
    if (gwcd_CloseRequestActive(window))
        return false;
    const double handle = figure->header.handle;
    bool result;
    {
        CallbackReference ref(d->closeRequestFcn);
        swcd_CloseRequestActive(window, true);
        try {
            result = goCallInternalCallback(figure, MCallbackOfReference(ref.ref), "CloseRequestFcn", nullptr,
                                            nullptr, nullptr);
        } catch (...) {
            if (handle2pointer(handle) == figure && gf_window(figure) == window)
                swcd_CloseRequestActive(window, false);
            throw;
        }
    }
    if (handle2pointer(handle) == figure && gf_window(figure) == window)
        swcd_CloseRequestActive(window, false);
    return result;
}

bool figwinCloseRequestHandler(WindowRecord* window, WindowEvent*) { return figwinCloseRequest(window); }

void figwinResize(WindowRecord* window, WindowEvent*)
{
    GObject* figure = win_to_figure(window);
    FigureData* d = figureData(figure);
    if (!d || oxdIsObjectBeingDeleted(figure))
        return;
    utInterruptsOff interruptsOff;
    const double handle = figure->header.handle;
    int32_t lastInner[4], lastOuter[4];
    std::copy(d->lastWindowRect, d->lastWindowRect + 4, lastInner);
    std::copy(d->lastOuterRect, d->lastOuterRect + 4, lastOuter);
    set_current_Window(window);
    const Rect inner = wm_GetWindowRect(window);
    const Rect outer = wm_GetWindowOuterRect(window);
    const int width = inner.right - inner.left, height = inner.bottom - inner.top;
    if (width == 0 || height == 0)
        return;
    const bool innerChanged = rectDiffers(lastInner, inner);
    const bool outerChanged = rectDiffers(lastOuter, outer);
    storeRect(d->lastWindowRect, inner);
    storeRect(d->lastOuterRect, outer);

    if ((innerChanged || outerChanged) && figure->oxi) {
        OXInterface* iface = figure->oxi;
        const bool saved = gwcd_PositionUpdateActive(window);
        swcd_PositionUpdateActive(window, true);
        oxiGetReference(iface);
        try {
            if (innerChanged)
                announce(figure, iface, "Position", &d->position, inner);
            if (outerChanged && !oxiIsDestroyed(iface) && figureData(figure))
                announce(figure, iface, "OuterPosition", &d->outerPosition, outer);
        } catch (...) {
            oxiReleaseReference(iface);
            if (handle2pointer(handle) == figure && gf_window(figure) == window)
                swcd_PositionUpdateActive(window, saved);
            throw;
        }
        oxiReleaseReference(iface);
        if (handle2pointer(handle) != figure || gf_window(figure) != window)
            return;
        swcd_PositionUpdateActive(window, saved);
    }

    const int lastWidth = lastInner[3] - lastInner[1], lastHeight = lastInner[2] - lastInner[0];
    if (width != lastWidth || height != lastHeight) {
        sgo_bounds(figure, Rect{0, 0, height, width});
        figureRecomputeAxesRenderData(figure);
        if (void* edit = wm_GetCurrentEdit(window))
            ws_UpdateTextEditProperties(edit, 0);
        if (rectZero(lastInner))
            return;   // the window's first sizing
        GO_InvalObject(figure);
    } else {
        const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
        if (outerWidth == lastOuter[3] - lastOuter[1] && outerHeight == lastOuter[2] - lastOuter[0])
            return;
    }

    if (gwcd_ResizeFcnActive(window))
        return;
    CallbackReference ref(d->resizeFcn);
    swcd_ResizeFcnActive(window, true);
    try {
        goCallInternalCallback(figure, MCallbackOfReference(ref.ref), "ResizeFcn", nullptr, nullptr, nullptr);
    } catch (...) {
        if (handle2pointer(handle) == figure && gf_window(figure) == window)
            swcd_ResizeFcnActive(window, false);
        throw;
    }
    if (handle2pointer(handle) == figure && gf_window(figure) == window)
        swcd_ResizeFcnActive(window, false);
}
