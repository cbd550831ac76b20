// What push tools and toggle tools share: the tool display record with its
// destroy listener, the class listeners that carry property changes to the
// native button, bringing a tool's button up from its toolbar's child-added
// event, taking the button down, and the button image from CData.
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/callback_executor.h"
#include "objects/classproptable.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

// The tool of a listener's source while it has a native button.
GObject* toolWithButton(PXInterface* source, ToolDisplayRecord** record)
{
    // A destroyed interface is turned away before it is asked for its object.
    GObject* tool = source && !oxiIsDestroyed(source) ? oxiGetObject(source) : nullptr;
    // Accepts push and toggle tools alike and refuses null, so the listeners below serve both
    // classes.
    if (!uipushtoolRecord(tool))
        return nullptr;
    // A tool without a button is passed over. Its new value stays in the object and
    // toolAttachButton reads it when the button is made.
    ToolDisplayRecord* r = toolDisplayRecord(tool);
    if (!r || !r->button)
        return nullptr;
    *record = r;
    return tool;
}

// These listeners run after the property is set, so they read the new value from the tool's record
// and ignore their other arguments.
void onCData(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    if (GObject* t = toolWithButton(s, &r))
        toolButtonSetImage(r, uipushtoolRecord(t)->cdata);
}

void onEnable(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    if (GObject* t = toolWithButton(s, &r))
        r->button->setEnabled(uipushtoolRecord(t)->enable != 0);
}

void onSeparator(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    if (GObject* t = toolWithButton(s, &r))
        r->button->setSeparator(uipushtoolRecord(t)->separator != 0);
}

void onTooltip(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    if (GObject* t = toolWithButton(s, &r)) {
        // The stored text is null when empty, while the button is given "" to clear its tooltip.
        const char* text = uipushtoolRecord(t)->tooltipString;
        r->button->setTooltip(text ? text : "");
    }
}

void onVisible(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    if (GObject* t = toolWithButton(s, &r))
        r->button->setVisible(ggo_visible(t));
}

void onState(PXInterface* s, void*, void*, int)
{
    ToolDisplayRecord* r = nullptr;
    GObject* t = toolWithButton(s, &r);
    // Accepts the null that toolWithButton returns when there is no button. So a State change on a
    // tool without a button runs neither OnCallback nor OffCallback.
    UitoggletoolObject* toggle = uitoggletoolRecord(t);
    if (!toggle)
        return;
    // The button is brought in line before the callback runs. The callback comes last because it
    // may delete the tool, and r with it.
    r->button->setState(toggle->state != 0);
    uitoggletoolStateChanged(t);
}

// Ties a property name to the listener that carries its changes to the button. The toggle list
// differs from the push list only by State.
struct Row {
    const char* property;
    PXListenerFcn fcn;
};
constexpr Row kPushRows[] = {
    {"CData", onCData}, {"Enable", onEnable}, {"Separator", onSeparator}, {"TooltipString", onTooltip},
    {"Visible", onVisible},
};
constexpr Row kToggleRows[] = {
    {"CData", onCData},           {"Enable", onEnable},   {"Separator", onSeparator}, {"State", onState},
    {"TooltipString", onTooltip}, {"Visible", onVisible},
};

// Attached once per process for each class (kept for the process).
std::vector<OXListener*>& classListeners(bool toggle)
{
    // One list for each class, as the two attach different rows. A list that is not empty is the
    // mark that its class has been dealt with.
    static std::vector<OXListener*> push, toggles;
    return toggle ? toggles : push;
}

void attachClassListeners(GObject* tool)
{
    // Asked through the toggle check, since uipushtoolRecord would say yes for both classes.
    const bool toggle = uitoggletoolRecord(tool) != nullptr;
    std::vector<OXListener*>& listeners = classListeners(toggle);
    if (!listeners.empty())
        return;
    const Row* rows = toggle ? kToggleRows : kPushRows;
    const size_t n = toggle ? std::size(kToggleRows) : std::size(kPushRows);
    // The interface of the first tool of the class serves to attach them; later tools return above
    // and add none.
    for (size_t i = 0; i < n; ++i)
        listeners.push_back(oxdAddPostSetListener(tool->oxi, rows[i].property, rows[i].fcn));
}

void destroyed(PXInterface* source, void* userData, void*, int)
{
    auto* r = static_cast<ToolDisplayRecord*>(userData);
    // The button goes before the record it calls back with.
    if (wsToolButton* b = r->button) {
        // Cleared before the destroy call, so code reached from it that looks at the record finds
        // no button.
        r->button = nullptr;
        b->destroy();
    }
    // Kept in a local because the record that holds it is freed before the listener is deleted.
    PXEventListener* self = r->destroyListener;
    r->destroyListener = nullptr;
    // Unbound before the record is freed, or toolDisplayRecord could still hand out the freed
    // memory.
    displayMgrUnbindHandle(r->handle);
    // The interface's data is cleared only if it still points to this record.
    if (source && oxdGetListenerData(source) == r)
        oxdSetListenerData(source, nullptr);
    wm_DestroyWSCData(r->image);
    utFree(r);
    oxdDeleteListener(self);   // this listener is running: nothing of it is used afterwards
}

// The class's Destroy slot: the record is taken apart by the destructor.
void classDestroy(GObject*) {}
bool neverInRect(GObject*, const Rect*) { return false; }

void setUpClass(GOClassFcns** slot)
{
    // The slot is written once the table is complete, so a non-null slot means a finished table
    // and a failure midway leaves it null.
    if (*slot)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Destroy(t, classDestroy);
    sfn_ObjectInRect(t, neverInRect);
    *slot = t;
}

} // namespace

void toolReplaceCallback(MCallback** slot, void* value)
{
    // The copy is made before the old callback is destroyed, so value may be the one already in
    // the slot. A failed copy is reported while the old callback is still in place.
    MCallback* copy = value ? CopyMCallback(static_cast<MCallback*>(value)) : nullptr;
    if (value && !copy)
        nxErrMsg(18);
    DestroyMCallback(*slot);
    *slot = copy;
}

void toolRunCallback(GObject* tool, const MCallback* callback, const char* name)
{
    if (!callback)
        return;
    // The call goes through a reference, not the tool's pointer: the callback may replace this
    // property or delete the tool, and either destroys the MCallback.
    MCallbackReference* reference = GetMCallbackReference(callback);
    // Lets go of the reference even when the callback throws.
    struct Release {
        MCallbackReference* r;
        ~Release() { DestroyMCallbackReference(r); }
    } release{reference};
    if (reference)
        goCallCallback(tool, MCallbackOfReference(reference), name, nullptr, nullptr, nullptr);
}

void toolDestroy(GObject* object, void (*freeFields)(GObject*))
{
    // An error from the base destruction is held back until the fields and the memory are
    // released, then raised again. Without this a throw would leak the record.
    std::exception_ptr raised;
    try {
        goDestroyObject(object);
    } catch (...) {
        raised = std::current_exception();
    }
    // Runs after the base destruction, so the tool's fields are still there while goDestroyObject
    // works.
    freeFields(object);
    utFree(object);
    if (raised)
        std::rethrow_exception(raised);
}

GObject* toolCreate(size_t size, const ToolClass& cls)
{
    // size is that of the whole record of the class, so a toggle tool's extra fields are allocated
    // and zeroed here too. Only the shared part is touched below.
    auto* t = static_cast<UipushtoolObject*>(utMallocWithCheck(size));
    std::memset(t, 0, size);
    GObject* tool = &t->object;
    // Construction runs with the framework's own operations; the class's copy can only be taken
    // afterwards.
    tool->propOps = &goHOPropertyOps;
    try {
        goConstructGObject(tool);
    } catch (...) {
        // The object was never constructed, so only its memory is given back. The later catch has
        // to destroy it properly.
        utFree(t);
        throw;
    }
    // The framework's table is filled by the first construction: copy it now.
    *cls.ops = goHOPropertyOps;
    // Must follow the copy above, which overwrites the whole table, this slot included.
    cls.ops->DestroyObject = cls.destroy;
    tool->propOps = cls.ops;
    try {
        setUpClass(cls.classFcns);
        goSetClassAndInterface(tool, cls.classNumber);
        // Matches the factory value 1 of Enable. The zeros from memset already match the factory
        // values of Separator and State.
        t->enable = 1;
        tool->ownProps = cls.records;
        tool->ownPropCount = cls.recordCount;
        tool->classFcns = *cls.classFcns;
        goAttachClassTable(tool, cls.table());
        sgo_is2D(tool, true);
        sgo_subobjcount(tool, 1);
    } catch (...) {
        // The failure came before the class functions were installed. Destruction still needs a
        // function table, so the tool gets a copy of the fallback one whose Destroy does nothing.
        if (!*cls.classFcns || tool->classFcns != *cls.classFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns q = *goFallbackClassFcns();
                q.Destroy = [](GObject*) {};
                return q;
            }();
            tool->classFcns = &quiet;
        }
        // This also frees the tool's memory through toolDestroy, so no utFree follows.
        cls.destroy(tool);
        throw;
    }
    return tool;
}

void toolAttachButton(OXInterface* iface, wsToolbar* toolbar, WindowRecord* window, bool toggle)
{
    GObject* tool = iface && !oxiIsDestroyed(iface) ? oxiGetObject(iface) : nullptr;
    UitoggletoolObject* g = toggle ? uitoggletoolRecord(tool) : nullptr;
    // A toggle is wanted strictly: with toggle set, a push tool gives null here and the function
    // returns.
    UipushtoolObject* t = toggle ? (g ? &g->tool : nullptr) : uipushtoolRecord(tool);
    if (!t || !toolbar)
        return;
    ToolDisplayRecord* r = toolAttachListeners(tool);
    if (!r)
        return;
    // Set before the button check, so the window is brought up to date even when the button
    // already exists.
    r->window = window;
    if (r->button)
        return;
    wsToolButton* b = toggle ? toolbar->addToggleButton() : toolbar->addPushButton();
    if (!b)
        return;
    r->button = b;
    // The button keeps a pointer to r for its clicks, which is why the button has to be destroyed
    // before r is freed.
    b->setClickHandler(toggle ? uitoggletoolClickHandler : uipushtoolClickHandler, r);
    b->setUserData(r);
    b->setEnabled(t->enable != 0);
    if (g)
        b->setState(g->state != 0);
    b->setTooltip(t->tooltipString ? t->tooltipString : "");
    b->setSeparator(t->separator != 0);
    b->setVisible(ggo_visible(tool));
    // Comes last because toolButtonSetImage needs both r->button and r->window. Empty image data
    // is skipped.
    if (t->cdata && !nxIsEmpty(t->cdata))
        toolButtonSetImage(r, t->cdata);
}

GObject* toolFigure(GObject* object)
{
    // The search starts at the parent, so a figure passed in is not returned for itself.
    for (GObject* o = goParentObject(object); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

ToolDisplayRecord* toolDisplayRecord(GObject* tool)
{
    if (!uipushtoolRecord(tool))
        return nullptr;
    return static_cast<ToolDisplayRecord*>(displayMgrLookup(tool->header.handle));
}

ToolDisplayRecord* toolAttachListeners(GObject* tool)
{
    if (!uipushtoolRecord(tool) || !tool->oxi)
        return nullptr;
    // A second call returns the record made by the first, so the listeners are not attached twice.
    if (ToolDisplayRecord* r = toolDisplayRecord(tool); r && r->listenersAttached)
        return r;
    auto* r = static_cast<ToolDisplayRecord*>(utMallocWithCheck(sizeof(ToolDisplayRecord)));
    std::memset(r, 0, sizeof(ToolDisplayRecord));
    r->handle = tool->header.handle;
    try {
        attachClassListeners(tool);
        r->destroyListener = oxdAddDestroyListener(tool->oxi, destroyed, r);
    } catch (...) {
        // Nothing has been bound yet, so freeing the record is enough. Class listeners that were
        // attached stay, as they belong to the class and not to this tool.
        utFree(r);
        throw;
    }
    // The record can be found by handle only from here on, when its destroy listener is in place
    // to unbind it.
    displayMgrBindHandle(r->handle, r);
    oxdSetListenerData(tool->oxi, r);
    r->listenersAttached = 1;
    return r;
}

void toolAttach(GObject* toolbar, GObject* tool)
{
    GObject* figure = toolFigure(toolbar);
    if (!figure || !uipushtoolRecord(tool))
        return;
    const double handle = figure->header.handle;
    // Buttons are attached only during the figure's menu and toolbar rebuild. A tool added at
    // another time gets none here.
    if (!gf_MenuRebuildActive(handle))
        return;
    ToolbarDisplayRecord* tr = uitoolbarDisplayRecord(toolbar);
    if (!tr || !tr->toolbar)
        return;
    // The flag is off while the button is attached, so nothing reached from there that tests it
    // starts another attach. The destructor below turns it on again, after an exception as well.
    sf_MenuRebuildActive(handle, false);
    struct Again {
        double handle;
        ~Again() { sf_MenuRebuildActive(handle, true); }
    } again{handle};
    if (uitoggletoolRecord(tool))
        uitoggletoolAttachButton(tool->oxi, tr->toolbar, tr->window);
    else
        uipushtoolAttachButton(tool->oxi, tr->toolbar, tr->window);
}

void toolDetachButton(GObject* tool)
{
    ToolDisplayRecord* r = toolDisplayRecord(tool);
    if (!r)
        return;
    // Only the native side goes. The record and its listeners stay, so toolAttachButton can later
    // give the same tool a new button.
    if (wsToolButton* b = r->button) {
        r->button = nullptr;
        b->destroy();
    }
    wm_DestroyWSCData(r->image);
    r->image = nullptr;
    r->window = nullptr;
}

nxArray* toolCDataWithoutNaN(const nxArray* cdata)
{
    // Only M-by-N-by-3 double data is looked at. Null means that no replacement was needed and the
    // caller uses cdata itself; otherwise the caller owns the copy returned.
    if (!cdata || nxGetClassID(cdata) != nxDOUBLE_CLASS || nxGetNumberOfDimensions(cdata) != 3 ||
        nxGetDimensions(cdata)[2] != 3)
        return nullptr;
    const size_t plane = nxGetDimensions(cdata)[0] * nxGetDimensions(cdata)[1];
    const double* p = nxGetPr(cdata);
    bool any = false;
    // Only the first plane is searched, since a NaN there is what marks a pixel for replacement.
    for (size_t i = 0; i < plane && !any; ++i)
        any = std::isnan(p[i]);
    if (!any)
        return nullptr;
    // Stays black if the factory colour is missing or is not three doubles.
    double background[3] = {0.0, 0.0, 0.0};
    if (nxArray* factory = GO_Get(get_root_object(), "FactoryUicontrolBackgroundColor")) {
        if (nxGetNumberOfElements(factory) == 3 && nxGetClassID(factory) == nxDOUBLE_CLASS)
            std::memcpy(background, nxGetPr(factory), sizeof background);
        nxDestroyArray(factory);
    }
    nxArray* copy = nxCreateNumericArray(3, nxGetDimensions(cdata), nxDOUBLE_CLASS, nxREAL);
    double* q = nxGetPr(copy);
    std::memcpy(q, p, 3 * plane * sizeof(double));
    // The planes lie one after the other. For a 2-by-3 image plane is 6, so pixel 4 has its three
    // values at 4, 10 and 16, and all three take the background.
    for (size_t i = 0; i < plane; ++i)
        if (std::isnan(p[i]))
            for (int k = 0; k < 3; ++k)
                q[i + plane * k] = background[k];
    return copy;
}

void toolButtonSetImage(ToolDisplayRecord* r, const nxArray* cdata)
{
    if (!r || !r->button)
        return;
    GObject* tool = handle2pointer(r->handle);
    nxArray* withoutNaN = toolCDataWithoutNaN(cdata);
    struct Drop {
        nxArray* a;
        ~Drop() { nxDestroyArray(a); }
    } drop{withoutNaN};
    wm_DestroyWSCData(r->image);
    // Cleared at once, so that a failure while building the new image does not leave the record
    // pointing to the destroyed one.
    r->image = nullptr;
    uint8_t palette = 0;
    r->image = wm_CreateWSCData(r->window, r->window ? wm_GetColortable(r->window) : nullptr,
                                withoutNaN ? withoutNaN : cdata, &palette);
    // Kept for uipushtoolUpdateImage, which rebuilds only the images that used a palette.
    r->palette = palette;
    r->button->setImage(r->image);
    // The tool comes from its handle and may be gone, while the button still gets its image.
    if (tool)
        sgo_TrueColor(tool, palette == 0);   // the image kept its true colours
}
