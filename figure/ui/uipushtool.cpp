// The uipushtool class: the enlarged record and its six property records
// (which the uitoggletool table repeats), the class's copy of the base
// property operations with its destructor, creation, registration, the
// default parent of both tools, the push button, clicks, the image rebuild
// after a palette change, and the `uipushtool` built-in.
#include <cstring>

#include "figure/displaymgr.h"
#include "figure/ui/uicontrol_records.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/callback_executor.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/objhold.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

// Gives push tools their properties, creation, destruction and click handling, and lends most of
// it to toggle tools, whose record begins with a push tool record. The setters change the record
// alone; the listeners in uitool_button.cpp then carry a new value to the native button. A
// built-in call runs through uitoolBuiltin, which creates the tool, applies the pairs under a
// given or default toolbar, runs the CreateFcn and answers last. The address of gOps, installed by
// toolCreate, also identifies the class in uipushtoolRecord.
GOClassFcns* gClassFcns = nullptr;
ClassPropTable gClassTable = {};
// Refilled from goHOPropertyOps at each toolCreate, with DestroyObject then replaced. Its address
// must stay the same, since uipushtoolRecord compares it.
HOPropertyOps gOps = {};

// Unchecked cast: it relies on the GObject being at the start of the record. Use uipushtoolRecord
// where the class is not already known.
UipushtoolObject* T(GObject* o) { return reinterpret_cast<UipushtoolObject*>(o); }

char* copyText(const char* text)
{
    // Null and empty text are both stored as null, so the getter has to turn null back into "".
    if (!text || !*text)
        return nullptr;
    const size_t n = std::strlen(text);
    // One byte more for the terminator: "Run" has length 3 and takes 4 bytes.
    auto* copy = static_cast<char*>(utMallocWithCheck(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// ---- getters and setters (valid for both tool classes) ------------------------------------

void* get_ClickedCallback(GObject* o, const PropRecord*) { return T(o)->clickedCallback; }
void set_ClickedCallback(GObject* o, void* v, const PropRecord*) { toolReplaceCallback(&T(o)->clickedCallback, v); }

void* get_CData(GObject* o, const PropRecord*) { return T(o)->cdata; }
void set_CData(GObject* o, void* v, const PropRecord*)
{
    const auto* value = static_cast<const nxArray*>(v);
    // The new copy is made before the old array is destroyed, so passing in the array the tool
    // already holds, which get_CData hands out directly, still works.
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    nxDestroyArray(T(o)->cdata);
    T(o)->cdata = copy;
    // With no image data the flag is cleared here, button or not. For real data it is left to
    // toolButtonSetImage, which learns whether a palette was used.
    if (!copy || nxIsEmpty(copy))
        sgo_TrueColor(o, false);
}

int get_Enable(GObject* o, const PropRecord*) { return T(o)->enable; }
void set_Enable(GObject* o, int v, const PropRecord*) { T(o)->enable = v; }

void* get_TooltipString(GObject* o, const PropRecord*)
{
    // The result is never null. It is either the tool's own string or a literal, so a caller must
    // neither free it nor write to it.
    return T(o)->tooltipString ? T(o)->tooltipString : const_cast<char*>("");
}
void set_TooltipString(GObject* o, void* v, const PropRecord*)
{
    // Copied first because v may be the very string that is freed on the next line.
    char* copy = copyText(static_cast<const char*>(v));
    utFree(T(o)->tooltipString);
    T(o)->tooltipString = copy;
}

int get_Separator(GObject* o, const PropRecord*) { return T(o)->separator; }
// Any nonzero value is stored as 1, so 5 reads back as 1; Enable above keeps the value as it
// comes.
void set_Separator(GObject* o, int v, const PropRecord*) { T(o)->separator = v != 0 ? 1 : 0; }

int get_Visible(GObject* o, const PropRecord*) { return ggo_visible(o) ? 1 : 0; }
// Visible has no field in the tool record: it lives in the GObject's own visible bit.
void set_Visible(GObject* o, int v, const PropRecord*) { sgo_visiblebit(o, v != 0); }

ClassPropTable* classTable()
{
    // A null records pointer means the table is not built yet. Registration and creation both come
    // through here, so whichever runs first builds it.
    if (!gClassTable.records)
        goBuildClassPropertyTable(uipushtoolRecords, kUipushtoolRecordCount, &gClassTable);
    return &gClassTable;
}

void destroyTool(GObject* object)
{
    // toolDestroy calls the lambda after the base destruction, even if that threw. The toggle
    // class passes its own version, which also releases its two extra callbacks.
    toolDestroy(object, [](GObject* o) { toolFreeFields(T(o)); });
}

GObject* defaultParent(void* toolbar) { return uipushtool_DefaultParent(toolbar); }

} // namespace

namespace {
// The constant originals. Toggle tools copy from these and not from uipushtoolRecords, so their
// copies do not depend on what has happened to the push class's working set.
const PropRecord kRecords[kUipushtoolRecordCount] = {
    {.name = "ClickedCallback", .get = get_ClickedCallback, .set = set_ClickedCallback, .flags = 0x3ff,
     .dataType = pdtCallback},
    {.name = "CData", .get = get_CData, .getConvert = ArrayProp_to_Matrix, .set = set_CData,
     .setConvert = Matrix_to_uicontrolCData, .flags = 0x3ff, .dataType = pdtArray},
    {.name = "Enable", .get = get_Enable, .set = set_Enable, .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "TooltipString", .get = get_TooltipString, .getConvert = StringProp_to_Matrix, .set = set_TooltipString,
     .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .dataType = pdtString},
    {.name = "Separator", .get = get_Separator, .set = set_Separator, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 0, .enumStrs = &goOnOffEnumStrs},
    {.name = "Visible", .get = get_Visible, .set = set_Visible, .flags = 0x3ff, .status = propREPLACES_COMMON,
     .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
};
} // namespace

PropRecord uipushtoolRecords[kUipushtoolRecordCount] = {kRecords[0], kRecords[1], kRecords[2],
                                                       kRecords[3], kRecords[4], kRecords[5]};

// The caller must have room for all six records. The toggle class passes gRecords + 3, so they
// land at indexes 3 to 8, after its own three.
void uipushtoolCopyRecords(PropRecord* out)
{
    for (int i = 0; i < kUipushtoolRecordCount; ++i)
        out[i] = kRecords[i];
}

void toolFreeFields(UipushtoolObject* t)
{
    nxDestroyArray(t->cdata);
    utFree(t->tooltipString);
    DestroyMCallback(t->clickedCallback);
    // Cleared so that the record, which toolDestroy frees only afterwards, holds no pointer to
    // released memory.
    t->cdata = nullptr;
    t->tooltipString = nullptr;
    t->clickedCallback = nullptr;
}

UipushtoolObject* uipushtoolRecord(GObject* object)
{
    // While the push tool's class number is negative nothing is accepted, toggle tools included.
    if (!object || UIPUSHTOOL_object < 0)
        return nullptr;
    const int32_t c = object->header.classNumber;
    // Both the number and the operations table must match, so a tool still under construction is
    // not recognised until toolCreate has installed gOps.
    if (c == UIPUSHTOOL_object && object->propOps == &gOps)
        return T(object);
    // A toggle tool has a different operations table, so its own check decides. The cast holds
    // because its record starts with the push tool's fields.
    if (c == UITOGGLETOOL_object && uitoggletoolRecord(object))
        return T(object);
    return nullptr;
}

void* uipushtool_Create()
{
    // The function table slot is passed by address because toolCreate fills it the first time a
    // tool of the class is made.
    return toolCreate(sizeof(UipushtoolObject), {UIPUSHTOOL_object, &gClassFcns, &gOps, destroyTool, classTable,
                                                 uipushtoolRecords, kUipushtoolRecordCount});
}

void uipushtool_RegisterClass()
{
    pxRegisterOXClass(GObject_class, UIPUSHTOOL_object, classTable(), [] { return uipushtool_DefaultParent(nullptr); },
                      nullptr);
}

GObject* uipushtool_DefaultParent(void* toolbar)
{
    // The choice goes in order: the toolbar given, then a visible toolbar of the current figure,
    // then a new toolbar. With no current figure the answer is null and nothing is created.
    if (toolbar)
        return static_cast<GObject*>(toolbar);
    GObject* figure = get_root_CurrentFigure(get_root_object());
    if (!figure)
        return nullptr;
    if (GObject* bar = goFindVisibleChildOfClass(figure, UITOOLBAR_object))
        return bar;
    auto* bar = static_cast<GObject*>(uitoolbar_Create());
    ObjectHold hold(bar);
    try {
        // No property pairs are applied (count 0). The figure is passed as the parent argument,
        // and the lambda hands it straight back as the new toolbar's parent.
        goSetCreationPairs(&bar, 1, 0, nullptr, [](void* f) { return static_cast<GObject*>(f); }, figure, nullptr,
                           nullptr);
    } catch (...) {
        hold.deleteQuietly();
        throw;
    }
    // The hold is asked rather than bar, which would still be non-null after the toolbar had been
    // deleted. The same test follows the CreateFcn for the same reason.
    if (hold.object())
        goCallCreateFcn(bar);
    if (!hold.object())
        nxErrMsgTxt("Invalid object handle");   // its CreateFcn deleted it: no parent for the tool
    return bar;
}

void uipushtoolAttachButton(OXInterface* iface, wsToolbar* toolbar, WindowRecord* window)
{
    toolAttachButton(iface, toolbar, window, false);
}

void uipushtoolClickHandler(void* record)
{
    auto* r = static_cast<ToolDisplayRecord*>(record);
    // The tool is found again from its handle, so a click that comes after the tool is gone gives
    // no record and does nothing.
    GObject* tool = r ? handle2pointer(r->handle) : nullptr;
    if (uipushtoolRecord(tool))
        uipushtoolClicked(tool);
}

void uipushtoolClicked(GObject* tool)
{
    // Toggle tools use this too, as uipushtoolRecord accepts them and ClickedCallback lies in the
    // shared part.
    if (UipushtoolObject* t = uipushtoolRecord(tool))
        toolRunCallback(tool, t->clickedCallback, "ClickedCallback");
}

void uipushtoolUpdateImage(double handle, const nxArray* cdata)
{
    GObject* tool = handle2pointer(handle);
    ToolDisplayRecord* r = toolDisplayRecord(tool);
    // Only an image that was mapped to a palette needs rebuilding when the palette changes; one
    // that kept its true colours is left alone.
    if (r && r->palette)
        toolButtonSetImage(r, cdata);
}

void uitoolBuiltin(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[], void* (*create)())
{
    utInterruptsOff interruptsOff;
    // Counts the arguments ahead of the property pairs. With three arguments and one positional,
    // the toolbar is prhs[0] and the two pair arguments start at prhs + 1.
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional, 0, 1);
    GObject* toolbar = nullptr;
    if (positional == 1) {
        const nxArray* a = prhs[0];
        // Anything but a numeric scalar becomes null, which uitoolbarIs refuses, so a bad type and
        // a stale handle end in the same error. This happens before the tool is created, leaving
        // nothing to undo.
        toolbar = nxIsNumeric(a) && !nxIsChar(a) && nxGetNumberOfElements(a) == 1 ? handle2pointer(nxGetScalar(a))
                                                                                 : nullptr;
        if (!uitoolbarIs(toolbar))
            nxErrMsgTxt("Invalid object handle");
    }
    auto* tool = static_cast<GObject*>(create());
    ObjectHold hold(tool);
    try {
        // A null toolbar here makes defaultParent look for one in the current figure, or create
        // it.
        goSetCreationPairs(&tool, 1, nrhs - positional, prhs + positional, defaultParent, toolbar, nullptr, nullptr);
    } catch (...) {
        hold.deleteQuietly();   // the first error is the one reported
        throw;
    }
    if (hold.object())
        goCallCreateFcn(tool);
    // The answer is made last: a CreateFcn may have deleted the tool ([] then).
    if (nlhs >= 1 && plhs)
        plhs[0] = hold.object() ? GObject_to_Matrix(tool) : nxCreateDoubleMatrix(0, 0);
}

void pxUipushtool(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    uitoolBuiltin(nlhs, plhs, nrhs, prhs, uipushtool_Create);
}
