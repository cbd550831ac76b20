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

void* get_OnCallback(GObject* o, const PropRecord*) { return G(o)->onCallback; }
void set_OnCallback(GObject* o, void* v, const PropRecord*) { toolReplaceCallback(&G(o)->onCallback, v); }
void* get_OffCallback(GObject* o, const PropRecord*) { return G(o)->offCallback; }
void set_OffCallback(GObject* o, void* v, const PropRecord*) { toolReplaceCallback(&G(o)->offCallback, v); }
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
    toolDestroy(object, [](GObject* o) {
        UitoggletoolObject* t = G(o);
        toolFreeFields(&t->tool);
        DestroyMCallback(t->onCallback);
        DestroyMCallback(t->offCallback);
    });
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
    return toolCreate(sizeof(UitoggletoolObject), {UITOGGLETOOL_object, &gClassFcns, &gOps, destroyTool, classTable,
                                                   gRecords, kUitoggletoolRecordCount});
}

void uitoggletool_RegisterClass()
{
    pxRegisterOXClass(GObject_class, UITOGGLETOOL_object, classTable(),
                      [] { return uipushtool_DefaultParent(nullptr); }, nullptr);
}

void uitoggletoolAttachButton(OXInterface* iface, wsToolbar* toolbar, WindowRecord* window)
{
    toolAttachButton(iface, toolbar, window, true);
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
        toolRunCallback(tool, t->onCallback, "OnCallback");
    else
        toolRunCallback(tool, t->offCallback, "OffCallback");
}

void uitoggletoolUpdateImage(double handle, const nxArray* cdata) { uipushtoolUpdateImage(handle, cdata); }

void pxUitoggletool(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    uitoolBuiltin(nlhs, plhs, nrhs, prhs, uitoggletool_Create);
}
