// The button handlers of a figure window: button down (WindowButtonDownFcn,
// then the ButtonDownFcn of the object under the point), button motion (the
// full crosshair, then WindowButtonMotionFcn) and button up
// (WindowButtonUpFcn, then the context menu of an alt click), with their
// records and pre- and post-functions, and the object button-down callback.
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin_events.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/callback_executor.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

constexpr int kSelectionAlt = 4;

// A flat record of the utilities allocator; the host's error 18 when memory
// runs out, after freeing the event copies given.
template <typename T>
T* newRecord(WindowEvent* first = nullptr, WindowEvent* second = nullptr)
{
    auto* r = static_cast<T*>(utCalloc(1, sizeof(T)));
    if (!r) {
        wm_free_event(first);
        wm_free_event(second);
        nxErrMsg(18);
    }
    return r;
}

void freeButtonRecord(FigwinButtonRecord* r)
{
    if (!r)
        return;
    wm_free_event(r->downEvent);
    wm_free_event(r->upEvent);
    utFree(r);
}

// The window pixel of a record's screen point in the figure's window.
Point localPoint(GObject* figure, Point screen)
{
    WindowRecord* w = gf_window(figure);
    return w ? ws_GlobalToLocal(w, screen) : screen;
}

// The figure a button-up pre- or post-function works on: a uicontextmenu's
// figure, else the object itself.
GObject* upFigure(GObject* object)
{
    if (object && goIsA(object, UICONTEXTMENU_object))
        return get_parent_figure(object);
    return object;
}

void clearCallbackEvents(GObject* figure)
{
    if (WindowRecord* w = figureData(figure) ? gf_window(figure) : nullptr) {
        swcd_CallbackDownEvent(w, nullptr);
        swcd_CallbackUpEvent(w, nullptr);
    }
}

// The context menu of the object under an alt click: its Callback at once,
// then the menu shown at the event's screen point. A menu that is gone or in
// another figure is forgotten.
void showContextMenu(GObject* figure, WindowRecord* window, GObject* object, Point screen)
{
    const double menuHandle = ggo_UIContextMenu(object);
    GObject* menu = menuHandle >= 0 ? handle2pointer(menuHandle) : nullptr;
    if (!menu || !goIsA(menu, UICONTEXTMENU_object) || get_parent_figure(menu) != figure) {
        goCommon::set_UIContextMenu(object, -1.0, nullptr);
        return;
    }
    const double figureHandle = figure->header.handle;
    auto* record = newRecord<FigwinButtonRecord>();
    record->point = screen;
    goCallInternalCallback(menu, uicontextmenu_Callback(menu), "Callback", figwinButtonUpPre, record,
                           figwinButtonUpPost);
    // The Callback may have deleted the menu or the figure, or moved the menu.
    if (handle2pointer(figureHandle) != figure || gf_window(figure) != window)
        return;
    if (handle2pointer(menuHandle) != menu || get_parent_figure(menu) != figure)
        return;
    ws_ShowContextMenu(menu, screen.h, screen.v);
}

} // namespace

// ---- records -------------------------------------------------------------------------

FigwinButtonRecord* figwinNewButtonRecord(const WindowEvent* event)
{
    WindowEvent* copy = wm_copy_event(event);
    auto* r = newRecord<FigwinButtonRecord>(copy);
    r->point = get_event_point(event);
    r->selectionType = wm_get_event_select_type(event);
    r->downEvent = copy;
    return r;
}

FigwinMotionRecord* figwinNewMotionRecord(const WindowEvent* event)
{
    auto* r = newRecord<FigwinMotionRecord>();
    r->point = get_event_point(event);
    return r;
}

// ---- button down ----------------------------------------------------------------------

void figwinButtonDownPre(GObject* figure, void* data)
{
    auto* r = static_cast<FigwinButtonRecord*>(data);
    WindowRecord* w = figureData(figure) ? gf_window(figure) : nullptr;
    if (!w || !r)
        return;
    set_root_CurrentFigure(get_root_object(), figure);
    const Point point = ws_GlobalToLocal(w, r->point);
    sf_CurrentPointPixels(figure, point);
    sf_SelectionType(figure, r->selectionType);
    GObject* hit = figureHitTest(point, figure);
    sf_CurrentObject(figure, hit ? hit->header.handle : -1.0);
    if (hit) {
        GObject* axes = goIsA(hit, AXES_object) ? hit : get_parent_axes(hit);
        if (axes)
            set_figure_CurrentAxes(figure, axes->header.handle);
    }
    swcd_CallbackDownEvent(w, r->downEvent);
    swcd_CallbackUpEvent(w, nullptr);
}

void figwinButtonDownPost(GObject* figure, void* data)
{
    freeButtonRecord(static_cast<FigwinButtonRecord*>(data));
    if (figure)
        clearCallbackEvents(figure);
}

void figwinButtonDown(WindowRecord* window, WindowEvent* event)
{
    GObject* figure = win_to_figure(window);
    if (!figureData(figure))
        return;
    const double handle = figure->header.handle;
    if (void* edit = wm_GetCurrentEdit(window)) {
        ws_FinishTextEdit(edit);
        if (handle2pointer(handle) != figure || gf_window(figure) != window)
            return;   // finishing the edit ran callbacks that deleted the figure
    }
    swcd_ButtonDownEvent(window, event);
    FigwinButtonRecord* record = figwinNewButtonRecord(event);
    goCallCallback(figure, figureData(figure)->windowButtonDownFcn, "WindowButtonDownFcn", figwinButtonDownPre,
                   record, figwinButtonDownPost);
    if (handle2pointer(handle) != figure)
        return;   // the callback deleted the figure
    const double current = figureData(figure)->currentObject;
    GObject* object = current >= 0 ? handle2pointer(current) : nullptr;
    sf_ButtonDownObject(figure, object ? current : -1.0);
    if (object && gf_window(figure) == window)
        GO_ButtonDown(object, window, event);
}

// ---- the object's ButtonDownFcn ----------------------------------------------------------

void goButtonDownFcnPre(GObject*, void* data)
{
    auto* r = static_cast<GOButtonDownRecord*>(data);
    GObject* figure = r ? handle2pointer(r->figure) : nullptr;
    WindowRecord* w = figureData(figure) ? gf_window(figure) : nullptr;
    if (!w)
        return;
    swcd_CallbackDownEvent(w, r->event);
    swcd_CallbackUpEvent(w, nullptr);
}

void goButtonDownFcnPost(GObject* object, void* data)
{
    auto* r = static_cast<GOButtonDownRecord*>(data);
    if (!r)
        return;
    GObject* figure = object ? handle2pointer(r->figure) : nullptr;
    if (WindowRecord* w = figureData(figure) ? gf_window(figure) : nullptr)
        swcd_CallbackDownEvent(w, nullptr);
    wm_free_event(r->event);
    utFree(r);
}

void goCallButtonDownFcn(GObject* object, const WindowEvent* event)
{
    GObject* figure = get_parent_figure(object);
    if (!object || !figure)
        return;
    WindowEvent* copy = wm_copy_event(event);
    auto* record = newRecord<GOButtonDownRecord>(copy);
    record->event = copy;
    record->figure = figure->header.handle;
    goCallCallback(object, ggo_ButtonDownFcn(object), "ButtonDownFcn", goButtonDownFcnPre, record,
                   goButtonDownFcnPost);
}

// ---- motion -------------------------------------------------------------------------------

void figwinButtonMotionPre(GObject* figure, void* data)
{
    const auto* r = static_cast<const FigwinMotionRecord*>(data);
    if (r && figureData(figure))
        sf_CurrentPointPixels(figure, localPoint(figure, r->point));
}

void figwinButtonMotion(WindowRecord* window, WindowEvent* event)
{
    GObject* figure = win_to_figure(window);
    FigureData* d = figureData(figure);
    if (!d)
        return;
    const Point point = ws_GlobalToLocal(window, get_event_point(event));
    figureMoveCrosshair(figure, &point);
    if (!IsMCallbackExecutable(d->windowButtonMotionFcn))
        return;
    FigwinMotionRecord* record = figwinNewMotionRecord(event);
    goCallCallback(figure, d->windowButtonMotionFcn, "WindowButtonMotionFcn", figwinButtonMotionPre, record,
                   nullptr);
}

// ---- button up ------------------------------------------------------------------------------

void figwinButtonUpPre(GObject* object, void* data)
{
    auto* r = static_cast<FigwinButtonRecord*>(data);
    GObject* figure = upFigure(object);
    WindowRecord* w = figureData(figure) ? gf_window(figure) : nullptr;
    if (!w || !r)
        return;
    if (figure != object)
        sf_CurrentObject(figure, gf_ButtonDownObject(figure));
    sf_CurrentPointPixels(figure, ws_GlobalToLocal(w, r->point));
    swcd_CallbackDownEvent(w, r->downEvent);
    swcd_CallbackUpEvent(w, r->upEvent);
}

void figwinButtonUpPost(GObject* object, void* data)
{
    freeButtonRecord(static_cast<FigwinButtonRecord*>(data));
    if (GObject* figure = upFigure(object))
        clearCallbackEvents(figure);
}

void figwinButtonUp(WindowRecord* window, WindowEvent* event)
{
    GObject* figure = win_to_figure(window);
    if (!figureData(figure))
        return;
    const double handle = figure->header.handle;
    WindowEvent* down = wm_copy_event(gwcd_ButtonDownEvent(window));
    WindowEvent* up = nullptr;
    try {
        up = wm_copy_event(event);
    } catch (...) {
        wm_free_event(down);
        throw;
    }
    auto* record = newRecord<FigwinButtonRecord>(down, up);
    record->point = get_event_point(event);
    record->downEvent = down;
    record->upEvent = up;
    goCallCallback(figure, figureData(figure)->windowButtonUpFcn, "WindowButtonUpFcn", figwinButtonUpPre, record,
                   figwinButtonUpPost);
    if (handle2pointer(handle) != figure || gf_window(figure) != window)
        return;   // the callback deleted the figure
    if (figureData(figure)->selectionType != kSelectionAlt)
        return;
    const double pressed = gf_ButtonDownObject(figure);
    GObject* object = pressed >= 0 ? handle2pointer(pressed) : nullptr;
    if (object)
        showContextMenu(figure, window, object, get_event_point(event));
}
