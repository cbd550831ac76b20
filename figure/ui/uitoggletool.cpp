// The uitoggletool class: a uipushtool record followed by State, OnCallback
// and OffCallback; its nine property records (its own three, then copies of
// the uipushtool's six), the class's copy of the base property operations
// with its destructor, creation, registration, the toggle button, clicks and
// State changes, and the `uitoggletool` built-in.
#include <cstring>

#include "figure/ui/uitools.h"
#include "include/tqpx_access.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/callback_executor.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/objhold.h"
#include "objects/propdatatype.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

GOClassFcns* gClassFcns = nullptr;
ClassPropTable gClassTable = {};
HOPropertyOps gOps = {};

UitoggletoolObject* G(GObject* o) { return reinterpret_cast<UitoggletoolObject*>(o); }

void replaceCallback(MCallback** slot, void* value)
{
    MCallback* copy = value ? CopyMCallback(static_cast<MCallback*>(value)) : nullptr;
    if (value && !copy)
        nxErrMsg(18);
    DestroyMCallback(*slot);
    *slot = copy;
}

void* get_OnCallback(GObject* o, const PropRecord*) { return G(o)->onCallback; }
void set_OnCallback(GObject* o, void* v, const PropRecord*) { replaceCallback(&G(o)->onCallback, v); }
void* get_OffCallback(GObject* o, const PropRecord*) { return G(o)->offCallback; }
void set_OffCallback(GObject* o, void* v, const PropRecord*) { replaceCallback(&G(o)->offCallback, v); }
int get_State(GObject* o, const PropRecord*) { return G(o)->state; }
void set_State(GObject* o, int v, const PropRecord*) { G(o)->state = v != 0 ? 1 : 0; }

// Its own three, then the uipushtool's six (copied when the table is built).
PropRecord gRecords[kUitoggletoolRecordCount] = {
    {.name = "OnCallback", .get = get_OnCallback, .set = set_OnCallback, .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "OffCallback", .get = get_OffCallback, .set = set_OffCallback, .flags = 0x3ff,
     .dataType = pdtCallback},
    {.name = "State", .get = get_State, .set = set_State, .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 0,
     .enumStrs = &goOnOffEnumStrs},
};

void classDestroy(GObject*) {}
bool neverInRect(GObject*, const Rect*) { return false; }

void setUpClass()
{
    if (gClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Destroy(t, classDestroy);
    sfn_ObjectInRect(t, neverInRect);
    gClassFcns = t;
}

ClassPropTable* classTable()
{
    if (!gClassTable.records) {
        if (!gRecords[3].name)
            uipushtoolCopyRecords(gRecords + 3);
        goBuildClassPropertyTable(gRecords, kUitoggletoolRecordCount, &gClassTable);
    }
    return &gClassTable;
}

void destroyTool(GObject* object)
{
    UitoggletoolObject* t = G(object);
    std::exception_ptr raised;
    try {
        goDestroyObject(object);
    } catch (...) {
        raised = std::current_exception();
    }
    toolFreeFields(&t->tool);
    DestroyMCallback(t->onCallback);
    DestroyMCallback(t->offCallback);
    utFree(t);
    if (raised)
        std::rethrow_exception(raised);
}

// Runs a callback of the tool through a reference (the callback may replace
// itself while it runs).
void runCallback(GObject* tool, const MCallback* callback, const char* name)
{
    if (!callback)
        return;
    MCallbackReference* reference = GetMCallbackReference(callback);
    struct Release {
        MCallbackReference* r;
        ~Release() { DestroyMCallbackReference(r); }
    } release{reference};
    if (reference)
        goCallCallback(tool, MCallbackOfReference(reference), name, nullptr, nullptr, nullptr);
}

} // namespace

UitoggletoolObject* uitoggletoolRecord(GObject* object)
{
    if (!object || UITOGGLETOOL_object < 0 || object->header.classNumber != UITOGGLETOOL_object ||
        object->propOps != &gOps)
        return nullptr;
    return G(object);
}

void* uitoggletool_Create()
{
    auto* t = static_cast<UitoggletoolObject*>(utMallocWithCheck(sizeof(UitoggletoolObject)));
    std::memset(t, 0, sizeof(UitoggletoolObject));
    GObject* tool = &t->tool.object;
    tool->propOps = &goHOPropertyOps;
    try {
        goConstructGObject(tool);
    } catch (...) {
        utFree(t);
        throw;
    }
    gOps = goHOPropertyOps;
    gOps.DestroyObject = destroyTool;
    tool->propOps = &gOps;
    try {
        setUpClass();
        goSetClassAndInterface(tool, UITOGGLETOOL_object);
        t->tool.enable = 1;
        tool->ownProps = gRecords;
        tool->ownPropCount = kUitoggletoolRecordCount;
        tool->classFcns = gClassFcns;
        goAttachClassTable(tool, classTable());
        sgo_is2D(tool, true);
        sgo_subobjcount(tool, 1);
    } catch (...) {
        if (!gClassFcns || tool->classFcns != gClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns q = *goFallbackClassFcns();
                q.Destroy = [](GObject*) {};
                return q;
            }();
            tool->classFcns = &quiet;
        }
        destroyTool(tool);
        throw;
    }
    return tool;
}

void uitoggletool_RegisterClass()
{
    pxRegisterOXClass(GObject_class, UITOGGLETOOL_object, classTable(),
                      [] { return uipushtool_DefaultParent(nullptr); }, nullptr);
}

void uitoggletoolAttachButton(OXInterface* iface, wsToolbar* toolbar, WindowRecord* window)
{
    GObject* tool = iface && !oxiIsDestroyed(iface) ? oxiGetObject(iface) : nullptr;
    UitoggletoolObject* t = uitoggletoolRecord(tool);
    if (!t || !toolbar)
        return;
    ToolDisplayRecord* r = toolAttachListeners(tool);
    if (!r)
        return;
    r->window = window;
    if (r->button)
        return;
    wsToolButton* b = toolbar->addToggleButton();
    if (!b)
        return;
    r->button = b;
    b->setClickHandler(uitoggletoolClickHandler, r);
    b->setUserData(r);
    b->setEnabled(t->tool.enable != 0);
    b->setState(t->state != 0);
    b->setTooltip(t->tool.tooltipString ? t->tool.tooltipString : "");
    b->setSeparator(t->tool.separator != 0);
    b->setVisible(ggo_visible(tool));
    if (t->tool.cdata && !nxIsEmpty(t->tool.cdata))
        toolButtonSetImage(r, t->tool.cdata);
}

// State follows the button through the property engine (its listener runs
// OnCallback or OffCallback), then ClickedCallback runs.
void uitoggletoolClickHandler(void* record)
{
    auto* r = static_cast<ToolDisplayRecord*>(record);
    if (!r)
        return;
    const double handle = r->handle;
    GObject* tool = handle2pointer(handle);
    UitoggletoolObject* t = uitoggletoolRecord(tool);
    if (!t)
        return;
    const bool state = r->button ? r->button->getState() : t->state == 0;
    goSetInt(tool, "State", state ? 1 : 0);   // r may be gone from here on
    tool = handle2pointer(handle);
    if (uitoggletoolRecord(tool))
        uitoggletoolClicked(tool);
}

void uitoggletoolClicked(GObject* tool) { uipushtoolClicked(tool); }

void uitoggletoolStateChanged(GObject* tool)
{
    UitoggletoolObject* t = uitoggletoolRecord(tool);
    if (!t)
        return;
    if (t->state)
        runCallback(tool, t->onCallback, "OnCallback");
    else
        runCallback(tool, t->offCallback, "OffCallback");
}

void uitoggletoolUpdateImage(double handle, const nxArray* cdata) { uipushtoolUpdateImage(handle, cdata); }

void pxUitoggletool(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    uitoolBuiltin(nlhs, plhs, nrhs, prhs, uitoggletool_Create);
}
