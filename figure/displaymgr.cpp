// The display handle table, the accessors of the figure's display record and
// window data, the root's child-added listener and the axes' listener records.
#include "figure/displaymgr.h"

#include "figure/figwin.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "platform/ws.h"

namespace {

// Keeps one process-wide table from handles to records: display records for figures and listener
// records for axes. The figure accessors reach their record through recordOf, and those for window
// data go on from the record's window through dataOf, which accepts only figure windows. When the
// record or data is missing, getters return a fallback such as null, false or -1 and setters store
// nothing. The listeners attached here pass new figures to figwinAttach and release an axes'
// record while the axes still exists.
HandleTable* gDisplayTable = nullptr;   // made on first use, kept for the process

// Only binding comes through here. Lookup and unbinding test gDisplayTable themselves, so they do
// not create a table just to find it empty.
HandleTable* displayTable()
{
    if (!gDisplayTable)
        gDisplayTable = newHandleTable();
    return gDisplayTable;
}

// The figure's record: bound under its handle, and the listener data of its
// interface. A figure whose handle was changed without the record being moved
// (displayMgrRebindHandle) is found through its interface and the record is
// moved to the new handle, with the title renewed.
FigureDisplayRecord* recordOf(GObject* figure)
{
    // The class is checked before the cast below, because the same table also holds axes records
    // under their handles.
    if (!figure || !goIsA(figure, FIGURE_object))
        return nullptr;
    const double handle = figure->header.handle;
    auto* r = static_cast<FigureDisplayRecord*>(displayMgrLookup(handle));
    if (r)
        return r;
    r = figure->oxi ? static_cast<FigureDisplayRecord*>(oxdGetListenerData(figure->oxi)) : nullptr;
    // The interface's data counts only while the table still holds that record under its bound
    // handle; a record already unbound is not brought back. If a figure's handle went from 1 to 5,
    // the lookup of 5 fails, the record is found still bound under 1, and it moves to 5.
    if (!r || displayMgrLookup(r->boundHandle) != r)
        return nullptr;
    displayMgrRebindHandle(r->boundHandle, handle);
    // displayMgrRebindHandle sets this field only when the new handle resolves to the figure, so
    // it is set here for the other case too.
    r->boundHandle = handle;
    if (r->window)
        wm_SetWindowTitle(r->window, figwinTitle(handle));
    return r;
}

FigureWindowData* dataOf(WindowRecord* window)
{
    // The class data is cast without a further check, so a window of another class must be turned
    // away first.
    if (!window || wr_ObjectClass(window) != wrFIGURE_WINDOW)
        return nullptr;
    return static_cast<FigureWindowData*>(wr_winClsData(window));
}

void replaceEvent(WindowEvent*& slot, const WindowEvent* event)
{
    // Copied before the old event is freed, so the slot's own event may be passed in again.
    WindowEvent* copy = wm_copy_event(event);
    wm_free_event(slot);
    slot = copy;
}

// ---- the root's child-added listener ------------------------------------------------
// The child is the event's related interface, which the bridge's child
// listeners do not pass on: this listener reads it from the event.
class DisplayChildAddedListener : public OXListener {
public:
    bool eventFired(OXEvent* event) override
    {
        OXInterface* child = event ? event->getRelatedInterface() : nullptr;
        // An interface already marked destroyed is not asked for its object.
        GObject* object = child && !oxiIsDestroyed(child) ? oxiGetObject(child) : nullptr;
        if (object && goIsA(object, FIGURE_object))
            figwinAttach(child);
        return true;
    }
};

// The axes' record: both listeners are the axes' child listeners.
struct AxesListenerRecord {
    OXListener* childAdded;
    OXListener* childRemoved;
    OXListener* destroyed;   // lets the record go while the axes still exists
};

class AxesChildListener : public OXListener {
public:
    explicit AxesChildListener(bool added) : fAdded(added) {}
    bool eventFired(OXEvent*) override
    {
        // Colour bookkeeping of axes children comes with the plot objects; the
        // records and their listeners are kept so that it has its place.
        (void)fAdded;
        return true;
    }

private:
    bool fAdded;
};

// The axes' being-destroyed listener: the record goes with its axes (its
// parent's child-removed event comes only after the axes' record is freed).
class AxesDestroyedListener : public OXListener {
public:
    bool eventFired(OXEvent* event) override
    {
        OXInterface* source = event ? event->getSourceInterface() : nullptr;
        // The axes must still be reachable here, since displayMgrDetachAxes finds the record by
        // the handle in the axes' header.
        if (GObject* axes = source && !oxiIsDestroyed(source) ? oxiGetObject(source) : nullptr)
            displayMgrDetachAxes(axes);   // deletes this listener: nothing of it is used afterwards
        return true;
    }
};

} // namespace

// ---- the table ----------------------------------------------------------------------------

void displayMgrBindHandle(double handle, void* record)
{
    // A null record is not bound, because a null from displayMgrLookup means that nothing is
    // bound.
    if (!record)
        return;
    bind_handle_in_table(displayTable(), handle, record);
}

void* displayMgrLookup(double handle)
{
    if (!gDisplayTable)
        return nullptr;
    return handle2pointer_in_table(gDisplayTable, handle);
}

void displayMgrUnbindHandle(double handle)
{
    if (gDisplayTable)
        destroy_handle_in_table(gDisplayTable, handle);
}

// Moves a record from one handle to another and returns false when nothing is bound under the old
// one. Unbinding comes before binding, so equal handles work as well: 3 is removed and then bound
// again as 3.
bool displayMgrRebindHandle(double oldHandle, double newHandle)
{
    void* record = displayMgrLookup(oldHandle);
    if (!record)
        return false;
    displayMgrUnbindHandle(oldHandle);
    displayMgrBindHandle(newHandle, record);
    GObject* figure = handle2pointer(newHandle);
    // boundHandle is written only when the record is the figure's own listener data. That keeps a
    // record of another kind, such as an axes' listener record, from being written through the
    // wrong type.
    if (figure && goIsA(figure, FIGURE_object) && figure->oxi && oxdGetListenerData(figure->oxi) == record)
        static_cast<FigureDisplayRecord*>(record)->boundHandle = newHandle;
    // Success is read back from the table, not assumed from the bind call.
    return displayMgrLookup(newHandle) == record;
}

void displayMgrAttachDisplay(double handle)
{
    GObject* object = handle2pointer(handle);
    if (!object || !object->oxi)
        return;
    // One per process and object: the listener lives as long as the process
    // (the root is made once and goes only at termination, when the framework
    // drops its listeners).
    static DisplayChildAddedListener* listener = nullptr;
    // Later calls reuse this one listener and only add it to the object they are given.
    if (!listener)
        listener = new DisplayChildAddedListener;
    object->oxi->addListener(listener, object->oxi, &objectChildAddedEvent);
}

void displayMgrAttachAxes(GObject* axes)
{
    // An axes that already has a record is left alone, so a second call does not add its listeners
    // twice.
    if (!axes || !axes->oxi || displayMgrLookup(axes->header.handle))
        return;
    // Plain zeroed memory holding three listeners the record owns. No destructor runs for it, so
    // displayMgrDetachAxes deletes each listener before utFree.
    auto* record = static_cast<AxesListenerRecord*>(utCalloc(1, sizeof(AxesListenerRecord)));
    record->childAdded = new AxesChildListener(true);
    record->childRemoved = new AxesChildListener(false);
    axes->oxi->addListener(record->childAdded, axes->oxi, &objectChildAddedEvent);
    axes->oxi->addListener(record->childRemoved, axes->oxi, &objectChildRemovedEvent);
    record->destroyed = new AxesDestroyedListener;
    axes->oxi->addListener(record->destroyed, axes->oxi, &objectBeingDestroyedEvent);
    // Bound last, so a lookup finds the record only when its three listeners are in place.
    displayMgrBindHandle(axes->header.handle, record);
}

void displayMgrDetachAxes(GObject* axes)
{
    if (!axes)
        return;
    auto* record = static_cast<AxesListenerRecord*>(displayMgrLookup(axes->header.handle));
    // A second detach finds nothing bound and ends here, so the listeners are deleted once.
    if (!record)
        return;
    // Unbound before anything is freed, so a lookup during the deletions cannot return a record
    // that is half gone.
    displayMgrUnbindHandle(axes->header.handle);
    delete record->childAdded;     // leaves every manager
    delete record->childRemoved;
    delete record->destroyed;
    utFree(record);
}

// ---- figure queries -------------------------------------------------------------------------

FigureDisplayRecord* figureDisplayRecord(GObject* figure) { return recordOf(figure); }

WindowRecord* gf_window(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    return r ? r->window : nullptr;
}

// Stores the pointer only; the window held before is neither closed nor freed here.
void sf_window(GObject* figure, WindowRecord* window)
{
    if (FigureDisplayRecord* r = recordOf(figure))
        r->window = window;
}

// Goes the other way from gf_window: it reads the figure from the window's own data and does not
// consult the handle table.
GObject* win_to_figure(WindowRecord* window)
{
    FigureWindowData* d = dataOf(window);
    return d ? d->figure : nullptr;
}

// Follows figure, display record, window and window data in turn, and is null as soon as one of
// them is missing.
FigureWindowData* figureWindowData(GObject* figure) { return dataOf(gf_window(figure)); }

ColortablePtr figure_get_ColortablePtr(GObject* figure)
{
    FigureWindowData* d = figureWindowData(figure);
    return d ? d->colortable : nullptr;
}

// Makes a getter and setter for one field of the window data, with none as the answer when the
// figure has no such data. The setter assigns the value as it is: for a pointer field such as the
// update region, the old target is not freed, so the caller must deal with it.
#define FIGWIN_DATA_FIELD(type, name, field, none)                        \
    type gf_##name(GObject* figure)                                       \
    {                                                                     \
        FigureWindowData* d = figureWindowData(figure);                   \
        return d ? d->field : none;                                       \
    }                                                                     \
    void sf_##name(GObject* figure, type value)                           \
    {                                                                     \
        if (FigureWindowData* d = figureWindowData(figure))               \
            d->field = value;                                             \
    }

FIGWIN_DATA_FIELD(int, nTrueColorDescendants, nTrueColorDescendants, 0)
FIGWIN_DATA_FIELD(RenderEngineInstance*, RenderEngineInstance, renderEngine, nullptr)
FIGWIN_DATA_FIELD(int, RenderEngineState, renderEngineState, -1)
FIGWIN_DATA_FIELD(wsRegion*, UpdateRegion, updateRegion, nullptr)
FIGWIN_DATA_FIELD(int, nEffectiveLights, nEffectiveLights, 0)
#undef FIGWIN_DATA_FIELD

bool gf_MovieTrueColor(GObject* figure)
{
    FigureWindowData* d = figureWindowData(figure);
    return d && d->movieTrueColor;
}

void sf_MovieTrueColor(GObject* figure, bool on)
{
    if (FigureWindowData* d = figureWindowData(figure))
        d->movieTrueColor = on ? 1 : 0;
}

// These flags are reached by window and need no figure lookup; a null window or one of another
// class reads as false and ignores a set.
#define FIGWIN_WINDOW_BYTE(name, field)                          \
    bool gwcd_##name(WindowRecord* window)                       \
    {                                                            \
        FigureWindowData* d = dataOf(window);                    \
        return d && d->field;                                    \
    }                                                            \
    void swcd_##name(WindowRecord* window, bool on)              \
    {                                                            \
        if (FigureWindowData* d = dataOf(window))                \
            d->field = on ? 1 : 0;                               \
    }

FIGWIN_WINDOW_BYTE(CloseRequestActive, closeRequestActive)
FIGWIN_WINDOW_BYTE(ResizeFcnActive, resizeFcnActive)
FIGWIN_WINDOW_BYTE(PositionUpdateActive, positionUpdateActive)
#undef FIGWIN_WINDOW_BYTE

#define FIGWIN_WINDOW_EVENT(name, field)                                 \
    WindowEvent* gwcd_##name(WindowRecord* window)                       \
    {                                                                    \
        FigureWindowData* d = dataOf(window);                            \
        return d ? d->field : nullptr;                                   \
    }                                                                    \
    void swcd_##name(WindowRecord* window, const WindowEvent* event)     \
    {                                                                    \
        if (FigureWindowData* d = dataOf(window))                        \
            replaceEvent(d->field, event);                               \
    }

FIGWIN_WINDOW_EVENT(ButtonDownEvent, buttonDownEvent)
FIGWIN_WINDOW_EVENT(CallbackUpEvent, callbackUpEvent)
FIGWIN_WINDOW_EVENT(CallbackDownEvent, callbackDownEvent)
#undef FIGWIN_WINDOW_EVENT

WindowEvent* gf_CallbackDownEvent(GObject* figure) { return gwcd_CallbackDownEvent(gf_window(figure)); }
// The event still belongs to the window data: the next swcd_CallbackUpEvent on that window frees
// it, so a caller must not hold on to it or free it.
WindowEvent* gf_CallbackUpEvent(GObject* figure) { return gwcd_CallbackUpEvent(gf_window(figure)); }

// This and the colour getters below return the record's own pointer without adding a reference. A
// caller that stores the colour elsewhere retains it first, as drawAt in crosshair.cpp does for
// the crosshair colour.
ColorPtr gf_BlackColorPtr(GObject* f) { FigureDisplayRecord* r = recordOf(f); return r ? r->black : nullptr; }
ColorPtr gf_WhiteColorPtr(GObject* f) { FigureDisplayRecord* r = recordOf(f); return r ? r->white : nullptr; }
ColorPtr gf_FigureColorPtr(GObject* f) { FigureDisplayRecord* r = recordOf(f); return r ? r->figureColor : nullptr; }
ColorPtr gf_CrosshairColorPtr(GObject* f) { FigureDisplayRecord* r = recordOf(f); return r ? r->crosshairColor : nullptr; }
ColorPtr gf_CrosshairBackgroundColorPtr(GObject* f)
{
    FigureDisplayRecord* r = recordOf(f);
    return r ? r->crosshairBackground : nullptr;
}

// Takes over the caller's reference. With no record to hold it, the reference is released at once,
// so the caller has nothing to clean up in either case.
void sf_CrosshairColorPtr(GObject* figure, ColorPtr color)
{
    FigureDisplayRecord* r = recordOf(figure);
    if (!r) {
        destroy_ColorPtr(color);
        return;
    }
    // Setting the colour already held releases nothing, so the caller must not bring an extra
    // reference with it. That is why drawAt in crosshair.cpp retains the colour only when it
    // differs from the kept one.
    if (r->crosshairColor != color)
        destroy_ColorPtr(r->crosshairColor);
    r->crosshairColor = color;
}

// Ownership passes as in sf_CrosshairColorPtr. The window's fixed colours are not touched here:
// the caller must deallocate the old background from the window first, because its reference is
// dropped below.
void sf_CrosshairBackgroundColorPtr(GObject* figure, ColorPtr color)
{
    FigureDisplayRecord* r = recordOf(figure);
    if (!r) {
        destroy_ColorPtr(color);
        return;
    }
    if (r->crosshairBackground != color)
        destroy_ColorPtr(r->crosshairBackground);
    r->crosshairBackground = color;
}

Point gf_CrosshairPoint(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    // The fallback (-1, -1) is the same value that marks a figure without a kept crosshair, so
    // callers need no separate test.
    return r ? r->crosshairPoint : Point{-1, -1};
}

void sf_CrosshairPoint(GObject* figure, Point point)
{
    if (FigureDisplayRecord* r = recordOf(figure))
        r->crosshairPoint = point;
}

// Points into the record itself: it shows later changes made by sf_last_rendered_pos and is valid
// only as long as the record.
const Rect* gf_last_rendered_pos(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    return r ? &r->lastRendered : nullptr;
}

void sf_last_rendered_pos(GObject* figure, Rect rect)
{
    if (FigureDisplayRecord* r = recordOf(figure))
        r->lastRendered = rect;
}

void FigureHandlePaletteChange(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    // Only the first change marks the database as updated. Further ones are absorbed until
    // sf_PaletteChanged clears the flag.
    if (!r || r->paletteChanged)
        return;
    r->paletteChanged = 1;
    markDatabaseUpdated();
}

bool gf_PaletteChanged(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    return r && r->paletteChanged;
}

// Sets or clears the flag without marking the database, unlike FigureHandlePaletteChange.
void sf_PaletteChanged(GObject* figure, bool on)
{
    if (FigureDisplayRecord* r = recordOf(figure))
        r->paletteChanged = on ? 1 : 0;
}

WindowRecord* recreate_figure_window(GObject* figure) { return gf_window(figure); }

// More than a query: when no rebuild is active it also notes one as pending. On an idle figure it
// sets menuRebuildPending to 1 and returns false; during a rebuild it leaves the pending flag
// alone and returns true.
bool gf_MenuRebuildActive(double handle)
{
    // Looked up by handle alone, without recordOf's search through the interface. The record is
    // read only after the handle has proved to be a figure's, since an axes record could be bound
    // there.
    auto* r = static_cast<FigureDisplayRecord*>(displayMgrLookup(handle));
    GObject* figure = handle2pointer(handle);
    if (!r || !figure || !goIsA(figure, FIGURE_object) || !r->window)
        return false;
    if (!r->menuRebuildActive)
        r->menuRebuildPending = 1;
    return r->menuRebuildActive != 0;
}

void sf_MenuRebuildActive(double handle, bool on)
{
    // A handle that names no object gives a null figure, for which recordOf returns null, so the
    // call then does nothing.
    GObject* figure = handle2pointer(handle);
    if (FigureDisplayRecord* r = recordOf(figure))
        r->menuRebuildActive = on ? 1 : 0;
}

bool gf_MenuRebuildPending(double handle)
{
    FigureDisplayRecord* r = recordOf(handle2pointer(handle));
    return r && r->menuRebuildPending;
}

void sf_MenuRebuildPending(double handle, bool on)
{
    if (FigureDisplayRecord* r = recordOf(handle2pointer(handle)))
        r->menuRebuildPending = on ? 1 : 0;
}

void figureDeferTextEdit(double figureHandle, double textHandle)
{
    FigureDisplayRecord* r = recordOf(handle2pointer(figureHandle));
    if (!r)
        return;
    // There is one slot per figure, so a later request replaces an earlier one.
    r->deferredTextEdit = textHandle;
    markDatabaseUpdated();
}

double gf_DeferredTextEdit(GObject* figure)
{
    FigureDisplayRecord* r = recordOf(figure);
    // A figure without a record answers -1.0; otherwise the result is the handle last stored,
    // which is not checked for still being alive.
    return r ? r->deferredTextEdit : -1.0;
}

bool gf_IsKvetaFigure(GObject* figure)
{
    // Only the presence of the instance property counts, not its value. A null figure or one
    // without an interface gives false.
    return figure && figure->oxi && oxiHasInstanceProperty(figure->oxi, "__KVETAFigure");
}
