// Object records: the header accessors, class registration at the first
// construction, construction, the class function tables and their defaults,
// the dispatchers, destruction and the deletion of children.
//
// Divisions: class numbers and the header; class function tables; registration;
// construction; record parts; dispatchers; destruction and deletion.
#include "objects/gobject.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/callback_executor.h"
#include "objects/classproptable.h"
#include "objects/commonrecords.h"
#include "figure/figwin_events.h"
#include "objects/forward_calls.h"
#include "include/tqpx_axes.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "objects/root.h"
#include "figure/displaymgr.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/callback.h"

// ---- class numbers and the header ------------------------------------------------

int32_t HObject_class = -1;
// Class numbers are -1 until the first construction. registerAllClasses fills them through the
// pointers in kRegistrations, and goIsA answers false for a negative number, so asking about an
// unregistered class matches nothing.
int32_t GObject_class = -1;
int32_t ROOT_object = -1;
int32_t FIGURE_object = -1;
int32_t UIMENU_object = -1;
int32_t UICONTROL_object = -1;
int32_t AXES_object = -1;
int32_t TEXT_object = -1;
int32_t LINE_object = -1;
int32_t PATCH_object = -1;
int32_t SURFACE_object = -1;
int32_t RECTANGLE_object = -1;
int32_t LIGHT_object = -1;
int32_t IMAGE_object = -1;
int32_t UICONTEXTMENU_object = -1;
int32_t UITOOLBAR_object = -1;
int32_t UIPUSHTOOL_object = -1;
int32_t UITOGGLETOOL_object = -1;

// Every object made by newGObject points at this one table. It is empty at start-up and is filled
// inside goConstructGObject, so the operations must not be called before the first construction
// has got that far.
HOPropertyOps goHOPropertyOps = {};
bool goCopyingValues = false;
int goCallbackNestingCount = 0;
bool goNonInterruptibleCallbackRunning = false;
mnQHeader goCallbackQueue = {nullptr, nullptr};

namespace {

// The pointer is read as an HObject header without a check, so whatever is passed in must begin
// with one. Null answers -1, the number of no class.
int objectClassOf(const void* object)
{
    return object ? static_cast<const HObject*>(object)->classNumber : -1;
}

} // namespace

void hoConstruct(HObject* object)
{
    // The first object constructed registers the base of the class tree, with -1 for no parent,
    // and installs the function by which the class services read an object's class number.
    if (HObject_class < 0) {
        HObject_class = utRegisterObjectClass("HObject", -1, nullptr);
        utSetObjectClassFcn(objectClassOf);
    }
    object->classNumber = HObject_class;
    // The handle is -1.0 while new_handle runs, so a failure there leaves a record that reads as
    // having no handle.
    object->handle = -1.0;
    object->handle = new_handle(object);
}

int32_t hoGetClass(const void* object) { return objectClassOf(object); }
void hoSetClass(void* object, int32_t classNumber)
{
    if (object)
        static_cast<HObject*>(object)->classNumber = classNumber;
}
double hoGetHandle(const void* object) { return object ? static_cast<const HObject*>(object)->handle : -1.0; }
void hoSetHandle(void* object, double handle)
{
    if (object)
        static_cast<HObject*>(object)->handle = handle;
}

// The result is never null: a null object or an unknown class gives an empty string, so the
// warnings below can pass it straight to %s.
const char* goClassName(const GObject* object)
{
    const char* name = object ? utGetClassName(object->header.classNumber) : nullptr;
    return name ? name : "";
}

bool goIsA(const GObject* object, int32_t classNumber)
{
    // The sign test comes before utClassIsA so that the -1 of an unregistered class never takes
    // part in the comparison.
    return object && classNumber >= 0 && utClassIsA(object->header.classNumber, classNumber);
}

// ---- class function tables -------------------------------------------------------------

namespace {

// The default stubs stand in for operations a class has not supplied. Each warns with the
// operation's name and gives the result that makes a caller do least: null or false.
GOTransformResult* defaultTransform(GObject* o, int, void*)
{
    nxWarningMsgTxt("Transform fcn not set for %s object", goClassName(o));
    return nullptr;
}
void defaultDestroy(GObject* o) { nxWarningMsgTxt("Destroy fcn not set for %s object", goClassName(o)); }
bool defaultObjectInRect(GObject* o, const Rect*)
{
    nxWarningMsgTxt("ObjectInRect fcn not set for %s object", goClassName(o));
    return false;
}
void defaultComputeNormals(GObject* o)
{
    nxWarningMsgTxt("ComputeNormals fcn not set for %s object", goClassName(o));
}
// Leaving or entering a figure and a change of resolution are optional for a class. The tree walks
// call them on every object they visit, so a missing one stays silent.
void doNothing(GObject*) {}
void defaultRender(GObject* o, int, GOTransformResult*, int)
{
    nxWarningMsgTxt("Render fcn not set for %s object", goClassName(o));
}
void defaultZbufferRender(GObject* o, GOTransformResult*, RenderBuffer*)
{
    nxWarningMsgTxt("Zbuffer Renderer fcn not set for %s object", goClassName(o));
}
bool defaultOkToRender(GObject* o, int)
{
    nxWarningMsgTxt("OkToRender fcn not set for %s object", goClassName(o));
    return false;
}
SubobjPoly* defaultGetSubobjPoly(GObject* o, int, GOTransformResult*)
{
    nxWarningMsgTxt("GetSubobjPoly fcn not set for %s object", goClassName(o));
    return nullptr;
}

constexpr GOClassFcns kDefaultClassFcns = {
    .Transform = defaultTransform,
    .Destroy = defaultDestroy,
    .ObjectInRect = defaultObjectInRect,
    .ComputeNormals = defaultComputeNormals,
    .LeaveFigure = doNothing,
    .EnterFigure = doNothing,
    .UpdateScreenResolution = doNothing,
    .Render = defaultRender,
    .ZbufferRender = defaultZbufferRender,
    .OkToRender = defaultOkToRender,
    .GetSubobjPoly = defaultGetSubobjPoly,
};

// The fallback stubs serve objects that have no function table at all, which is why their message
// names no single operation.
void fallbackWarn(GObject* o) { nxWarningMsgTxt("functions not set for %s objects", goClassName(o)); }
GOTransformResult* fallbackTransform(GObject* o, int, void*)
{
    fallbackWarn(o);
    return nullptr;
}
bool fallbackObjectInRect(GObject* o, const Rect*)
{
    fallbackWarn(o);
    return false;
}
void fallbackRender(GObject* o, int, GOTransformResult*, int) { fallbackWarn(o); }
bool fallbackOkToRender(GObject* o, int)
{
    fallbackWarn(o);
    return false;
}
SubobjPoly* fallbackGetSubobjPoly(GObject* o, int, GOTransformResult*)
{
    fallbackWarn(o);
    return nullptr;
}

constexpr GOClassFcns kFallbackClassFcns = {
    .Transform = fallbackTransform,
    .Destroy = fallbackWarn,
    .ObjectInRect = fallbackObjectInRect,
    .ComputeNormals = defaultComputeNormals,
    .LeaveFigure = doNothing,
    .EnterFigure = doNothing,
    .UpdateScreenResolution = doNothing,
    .Render = fallbackRender,
    .ZbufferRender = defaultZbufferRender,
    .OkToRender = fallbackOkToRender,
    .GetSubobjPoly = fallbackGetSubobjPoly,
};

// The answer is never null, and neither is a slot in it: the two constant tables are full and the
// setters replace null. The dispatchers can therefore call through it without testing, even for a
// null object.
const GOClassFcns* classFcnsOf(const GObject* object)
{
    return (object && object->classFcns) ? object->classFcns : &kFallbackClassFcns;
}

} // namespace

// The table starts as a full copy of the defaults, so a class sets just the operations it has. The
// block comes from utMallocWithCheck and belongs to the caller.
GOClassFcns* newClassFcnTable()
{
    auto* t = static_cast<GOClassFcns*>(utMallocWithCheck(sizeof(GOClassFcns)));
    *t = kDefaultClassFcns;
    return t;
}

const GOClassFcns* goFallbackClassFcns() { return &kFallbackClassFcns; }

// In all these setters null means back to the default, not no function. Storing null itself would
// break the dispatchers, which call the slots untested.
void sfn_Transform(GOClassFcns* t, GOTransformFcn f) { t->Transform = f ? f : defaultTransform; }
void sfn_Destroy(GOClassFcns* t, GOObjectFcn f) { t->Destroy = f ? f : defaultDestroy; }
void sfn_ObjectInRect(GOClassFcns* t, GOObjectInRectFcn f) { t->ObjectInRect = f ? f : defaultObjectInRect; }
void sfn_ComputeNormals(GOClassFcns* t, GOObjectFcn f) { t->ComputeNormals = f ? f : defaultComputeNormals; }
void sfn_LeaveFigure(GOClassFcns* t, GOObjectFcn f) { t->LeaveFigure = f ? f : doNothing; }
void sfn_EnterFigure(GOClassFcns* t, GOObjectFcn f) { t->EnterFigure = f ? f : doNothing; }
void sfn_UpdateScreenResolution(GOClassFcns* t, GOObjectFcn f) { t->UpdateScreenResolution = f ? f : doNothing; }
void sfn_Render(GOClassFcns* t, GORenderFcn f) { t->Render = f ? f : defaultRender; }
void sfn_ZbufferRender(GOClassFcns* t, GOZbufferRenderFcn f) { t->ZbufferRender = f ? f : defaultZbufferRender; }
void sfn_OkToRender(GOClassFcns* t, GOOkToRenderFcn f) { t->OkToRender = f ? f : defaultOkToRender; }
void sfn_GetSubobjPoly(GOClassFcns* t, GOGetSubobjPolyFcn f) { t->GetSubobjPoly = f ? f : defaultGetSubobjPoly; }

// ---- the Transform result and sub-object polygons -------------------------------------------

void GO_FreeTransformResult(GOTransformResult* result)
{
    // The result owns both arrays, and all three blocks go back through nxFree; a class's
    // Transform must allocate them with the matching allocator.
    if (!result)
        return;
    nxFree(result->points);
    nxFree(result->values);
    nxFree(result);
}

// The record and its coordinate arrays share one block (one allocation per
// polygon); freeSubobjPoly still frees arrays a caller put in their place.
static_assert(sizeof(SubobjPoly) % alignof(double) == 0, "the arrays follow the record");
SubobjPoly* newSubobjPoly(int32_t count)
{
    // For a count of 4 this asks for 12 doubles, 96 bytes, after the record: x starts right behind
    // it, y 4 doubles later and z 8 doubles later. A count of zero or less gives a zeroed record
    // with null arrays.
    const size_t values = count > 0 ? 3 * static_cast<size_t>(count) : 0;
    const size_t bytes = sizeof(SubobjPoly) + sizeof(double) * values;
    auto* p = static_cast<SubobjPoly*>(utMallocWithCheck(bytes));
    std::memset(p, 0, bytes);
    if (count > 0) {
        p->count = count;
        p->x = reinterpret_cast<double*>(p + 1);
        p->y = p->x + count;
        p->z = p->y + count;
    }
    return p;
}

void freeSubobjPoly(SubobjPoly* poly)
{
    if (!poly)
        return;
    // An x that still points just behind the record is part of the record's own block and must not
    // be freed separately. Only x is examined, so a caller who replaces the arrays must keep y and
    // z inside the block that x starts.
    if (poly->x != reinterpret_cast<double*>(poly + 1))
        utFree(poly->x);
    utFree(poly);
}

// ---- registration at the first construction ----------------------------------------------------

namespace {

// The registration table needs a creator that returns void*, so this wraps the call.
void* rootCreator() { return newRootObject(); }

// One row per class. The number and the parent are addresses rather than values because the
// numbers exist only once registration runs.
struct ClassRegistration {
    const char* name;
    int32_t* number;
    // Read when the row's turn comes, so a parent's row must stand before its children's.
    // uitoggletool names UIPUSHTOOL_object and has to follow uipushtool; placed earlier it would
    // be registered under -1.
    int32_t* parent;
    utObjectCreator creator;
};

// ORDER class registration: the class numbers follow this order.
const ClassRegistration kRegistrations[] = {
    {"figure", &FIGURE_object, &GObject_class, figure_Create},
    {"uimenu", &UIMENU_object, &GObject_class, uimenu_Create},
    {"uicontrol", &UICONTROL_object, &GObject_class, uicontrol_Create},
    {"axes", &AXES_object, &GObject_class, axes_Create},
    {"text", &TEXT_object, &GObject_class, text_Create},
    {"line", &LINE_object, &GObject_class, curve_Create},
    {"patch", &PATCH_object, &GObject_class, patch_Create},
    {"surface", &SURFACE_object, &GObject_class, surface_Create},
    {"rectangle", &RECTANGLE_object, &GObject_class, rectangle_Create},
    {"light", &LIGHT_object, &GObject_class, light_Create},
    {"image", &IMAGE_object, &GObject_class, image_Create},
    {"uicontextmenu", &UICONTEXTMENU_object, &GObject_class, uicontextmenu_Create},
    {"uitoolbar", &UITOOLBAR_object, &GObject_class, uitoolbar_Create},
    {"uipushtool", &UIPUSHTOOL_object, &GObject_class, uipushtool_Create},
    {"uitoggletool", &UITOGGLETOOL_object, &UIPUSHTOOL_object, uitoggletool_Create},
    {"root", &ROOT_object, &GObject_class, rootCreator},
};

// ORDER framework set-ups.
void (*const kFrameworkSetups[])() = {
    root_RegisterClass,        figure_RegisterClass,   uimenu_RegisterClass,
    uicontextmenu_RegisterClass, uicontrol_RegisterClass, uitoolbar_RegisterClass,
    uipushtool_RegisterClass,  uitoggletool_RegisterClass, axes_RegisterClass,
    text_RegisterClass,        curve_RegisterClass,    patch_RegisterClass,
    surface_RegisterClass,     rectangle_RegisterClass, light_RegisterClass,
    image_RegisterClass,
};

bool gFirstConstructionDone = false;

void registerAllClasses()
{
    // HObject_class is already valid here, since hoConstruct runs before this call. GObject_class
    // gets its number first, so an object constructed during the rest of the set-up does not start
    // registration again.
    GObject_class = utRegisterObjectClass("GObject", HObject_class, nullptr);
    for (const ClassRegistration& r : kRegistrations)
        *r.number = utRegisterObjectClass(r.name, *r.parent, r.creator);
    goRegisterCommonRecords();
    goInstallTypeEnumStrs();
    // The table is static because the framework is given its address and registration ends long
    // before the process does. It has no records of a class's own, and the common records are
    // registered before it is built.
    static ClassPropTable gobjectTable = {};
    goBuildClassPropertyTable(nullptr, 0, &gobjectTable);
    // GObject goes to the framework ahead of the set-ups, because they name it as the parent of
    // their classes.
    pxRegisterOXClass(-1, GObject_class, &gobjectTable, nullptr, nullptr);
    for (auto setup : kFrameworkSetups)
        setup();
    // The bridge receives handles as plain numbers; this gives it the way from a handle to the
    // interface.
    oxiSetHandleToOXInterfaceConverter(
        [](double handle) -> OXInterface* { return goHandleToInterface(handle); });
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

GObject* newGObject()
{
    auto* object = static_cast<GObject*>(utMallocWithCheck(sizeof(GObject)));
    // The zeroing is needed by the error path of goConstructGObject, which examines and releases
    // fields that may not have been reached. A caller that constructs in its own storage must zero
    // it too.
    std::memset(object, 0, sizeof(GObject));
    object->propOps = &goHOPropertyOps;
    try {
        goConstructGObject(object);
    } catch (...) {
        // goConstructGObject undoes its own work when it fails but leaves the memory to whoever
        // allocated it.
        utFree(object);
        throw;
    }
    return object;
}

void goConstructGObject(GObject* object)
{
    // This stays outside the try block: when it fails there is no handle to release and nothing
    // else has been made.
    hoConstruct(&object->header);
    try {
        if (GObject_class < 0)
            registerAllClasses();
        // hoConstruct stamped the header with HObject_class, so the number is corrected once
        // GObject_class is known. Creators replace it again with their own class through
        // goSetClassAndInterface.
        object->header.classNumber = GObject_class;
        goInstallTypeEnumStrs();
        if (!gFirstConstructionDone) {
            // The flag is set before the call, so the queue is initialised at most once, even if
            // an object were constructed in the course of it.
            gFirstConstructionDone = true;
            goInitCallbackQueue();
        }
        // The table is shared and the same values are written at every construction, so objects
        // that already point at it see no change.
        goHOPropertyOps = HOPropertyOps{
            .FindProperty = goFindPropertyOp,
            .GetProperty = goGetPropertyOp,
            .SetProperty = goSetPropertyOp,
            .SetProperties = goSetPropertiesOp,
            .PrintProperties = goPrintPropertiesOp,
            .GetSetInfo = goGetSetInfoOp,
            .Reset = goResetOp,
            .GetForFramework = goGetForFramework,
            .ConvertFromFramework = goConvertFromFramework,
            .CompareValues = goCompareValuesOp,
            .DestroyObject = goDestroyOp,
        };
        // Until a creator calls sgo_classfcns, every operation on the object lands in a fallback
        // stub that warns or does nothing.
        object->classFcns = &kFallbackClassFcns;
        object->defaults = goNewDefaultsNode();
        object->flags = goFLAG_VISIBLE | goFLAG_HITTEST | goFLAG_SELECTIONHIGHLIGHT | goFLAG_CLIPPING;
        object->invalidated = 0;
        object->trueColor = 0;
        object->serializable = 1;
        object->interruptible = 1;
        object->applicationData = nxCreateStructMatrix(1, 1, 0, nullptr);
        nxSetArrayScope(object->applicationData, 0);
        object->busyAction = 0;
        object->handleVisibility = 0;
        // Holds a handle, not a pointer; -1.0 is the value used in this file for no handle.
        object->uiContextMenu = -1.0;
        object->normalMode = 1;
        // NaN marks limits that have not been computed. Zero would pass for a real limit, while
        // NaN fails every ordered comparison.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < 10; ++i) {
            object->dataLimits[i] = nan;
            object->posLimits[i] = nan;
        }
        object->hitDepth = nan;
        // The interface must exist before the next line, which hangs the destroy listener on it.
        setupPXOXInterface(object);
        object->destroyListener = oxdAddDestroyListener(object->oxi, goDeleteFcnListener, nullptr);
    } catch (...) {
        // Undo what was made; the record itself is the caller's.
        oxdDeleteListener(object->destroyListener);
        object->destroyListener = nullptr;
        if (object->oxi) {
            // The interface is cut off from the record before the reference is given up, since
            // another holder may keep it alive after the record's memory is gone.
            object->oxi->setObject(nullptr);
            oxiReleaseReference(object->oxi);
            object->oxi = nullptr;
        }
        nxDestroyArray(object->applicationData);
        object->applicationData = nullptr;
        hoReleaseHandle(&object->header);
        throw;
    }
}

// Construction set the interface up under GObject_class. The final number is stored first and the
// set-up then repeated, so that it finds the object's real class in the header.
void goSetClassAndInterface(GObject* object, int32_t classNumber)
{
    object->header.classNumber = classNumber;
    setupPXOXInterface(object);
}

// ---- record parts ---------------------------------------------------------------------------------------

void sgo_classfcns(GObject* object, const GOClassFcns* fcns) { object->classFcns = fcns; }
// Unlike the other getters, this one does not answer null: an object without a table yields the
// fallback table.
const GOClassFcns* ggo_classfcns(const GObject* object) { return classFcnsOf(object); }
void sgo_classdata(GObject* object, void* data) { object->classData = data; }
void* ggo_classdata(const GObject* object) { return object ? object->classData : nullptr; }
void sgo_classprops(GObject* object, PropRecord* records) { object->ownProps = records; }
void sgo_classpropcount(GObject* object, int32_t count) { object->ownPropCount = count; }
void sgo_classtable(GObject* object, ClassPropTable* table) { object->classTable = table; }
ClassPropTable* ggo_classtable(const GObject* object) { return object ? object->classTable : nullptr; }

// There is a single slot and the latest function wins. Replacing a function by another warns;
// clearing the slot with null is silent.
void sgo_DestroyCallback(GObject* object, GODestroyCallback fcn)
{
    if (fcn && object->destroyCallback)
        nxWarningMsgTxt("Someone else's GObject DestroyCallback just got stomped");
    object->destroyCallback = fcn;
}

void sgo_WriteCallback(GObject* object, GOWriteCallback fcn)
{
    if (fcn && object->writeCallback)
        nxWarningMsgTxt("Someone else's GObject WriteCallback just got stomped");
    object->writeCallback = fcn;
}

// The tree is kept by the interfaces, so an object whose interface is gone has no parent. lookUp
// takes null as the top of the tree.
GObject* goParentObject(const GObject* object)
{
    if (!object || !object->oxi)
        return nullptr;
    return oxiGetObject(oxiGetParent(object->oxi));
}

// ---- dispatchers --------------------------------------------------------------------------------------------

GOTransformResult* GO_Transform(GObject* o, int mode, void* items) { return classFcnsOf(o)->Transform(o, mode, items); }
// Runs the transform for its effect on the object and drops the result, which otherwise belongs to
// the caller.
void GO_TransformObject(GObject* o) { GO_FreeTransformResult(GO_Transform(o, 0, nullptr)); }
bool GO_ObjectInRect(GObject* o, const Rect* r) { return classFcnsOf(o)->ObjectInRect(o, r); }
void GO_ComputeNormals(GObject* o) { classFcnsOf(o)->ComputeNormals(o); }
void GO_ZbufferRender(GObject* o, GOTransformResult* r, RenderBuffer* b)
{
    classFcnsOf(o)->ZbufferRender(o, r, b);
    // The flag is cleared only when the drawing returns; an object whose drawing raised stays
    // dirty.
    o->flags &= ~goFLAG_DIRTY;
}
bool GO_OkToRender(GObject* o, int warn) { return classFcnsOf(o)->OkToRender(o, warn); }
SubobjPoly* GO_GetSubobjPoly(GObject* o, int i, GOTransformResult* r) { return classFcnsOf(o)->GetSubobjPoly(o, i, r); }

namespace {

// The drawing thread's innermost GO_Render (see GO_RenderTarget).
const GORenderTarget* gRenderTarget = nullptr;

// Installs a target for one Render call and puts the outer one back however
// the call ends.
class RenderTargetScope {
public:
    // The previous target is remembered, so nested draws form a stack. The address of a member is
    // published, which is why copying is forbidden: a copy's destructor would restore the outer
    // target a second time.
    RenderTargetScope(GObject* o, GObject* figure, WindowRecord* w) : fTarget{o, figure, w}, fOuter(gRenderTarget)
    {
        gRenderTarget = &fTarget;
    }
    ~RenderTargetScope() { gRenderTarget = fOuter; }
    RenderTargetScope(const RenderTargetScope&) = delete;
    RenderTargetScope& operator=(const RenderTargetScope&) = delete;

private:
    GORenderTarget fTarget;
    const GORenderTarget* fOuter;
};

// The open render pass (0: none) and the last number given out.
uint64_t gRenderPass = 0;
// This counter only grows, so no two passes share a number. If pass 1 opens pass 2 inside it, the
// open pass returns to 1 when the inner one ends, and the next pass opened is 3.
uint64_t gRenderPasses = 0;

// What GO_Render found for the object it last drew in the open pass.
struct RenderLookup {
    // Zero matches no open pass, so it marks the remembered lookup as empty.
    uint64_t pass = 0;
    GObject* object = nullptr;
    bool underRoot = false;
    GObject* figure = nullptr;
    WindowRecord* window = nullptr;
} gLastLookup;

} // namespace

GORenderPass::GORenderPass() : fOuter(gRenderPass) { gRenderPass = ++gRenderPasses; }
GORenderPass::~GORenderPass()
{
    gRenderPass = fOuter;
    gLastLookup.pass = 0;   // an outer pass looks again
}
uint64_t GO_RenderPass() { return gRenderPass; }

const GORenderTarget* GO_RenderTarget() { return gRenderTarget; }

namespace {

// Whether the object lies under the root (or is it), its figure (the object
// itself or its nearest ancestor that is one) and the figure's window.
RenderLookup lookUp(GObject* o)
{
    // Drawing the same object several times in a row within a pass costs one walk. The remembered
    // answer is not checked against the tree, so it holds only while parents and windows stay as
    // they were; outside a pass the walk is always made.
    if (gRenderPass != 0 && gLastLookup.pass == gRenderPass && gLastLookup.object == o)
        return gLastLookup;
    // One walk up the tree finds the top and the figure.
    GObject* top = o;
    GObject* figure = nullptr;
    for (;;) {
        // The direct comparison settles the common case cheaply and goIsA covers classes derived
        // from figure. Testing for a figure already found keeps the nearest one while the walk
        // goes on to the top.
        if (!figure && ((FIGURE_object >= 0 && top->header.classNumber == FIGURE_object) || goIsA(top, FIGURE_object)))
            figure = top;
        GObject* up = goParentObject(top);
        if (!up)
            break;
        top = up;
    }
    RenderLookup r;
    r.pass = gRenderPass;
    r.object = o;
    r.underRoot = top == get_root_object() || o == get_root_object();
    // An object in a tree not attached to the root gets neither figure nor window, and GO_Render
    // then draws nothing.
    r.figure = r.underRoot ? figure : nullptr;
    r.window = figure && r.underRoot ? gf_window(figure) : nullptr;
    if (gRenderPass != 0)
        gLastLookup = r;
    return r;
}

} // namespace

void GO_Render(GObject* o, int mode, GOTransformResult* r, int flag)
{
    if (!o || oxdIsObjectBeingDeleted(o))
        return;
    const RenderLookup found = lookUp(o);
    if (!found.underRoot)
        return;
    GObject* figure = found.figure;
    WindowRecord* w = found.window;
    if (w)
        set_current_Window(w);
    // The plain path takes every erase mode but 2, and also objects whose figure has no window,
    // since there is no draw mode to switch for them.
    if (!w || ggo_EraseMode(o) != 2) {
        RenderTargetScope target(o, figure, w);
        classFcnsOf(o)->Render(o, mode, r, flag);
        return;
    }
    // Exclusive-or drawing against the colour under the object; the normal
    // mode comes back however the drawing ends (the window is looked up again:
    // the drawing may have deleted the figure).
    // The colour is copied: the drawing may delete the object it belongs to.
    ColorPtr background = create_ColorPtr();
    if (ColorPtr under = GO_BackgroundColor(o))
        set_ColorPtr_rgb(background, get_ColorPtr_red(under), get_ColorPtr_green(under), get_ColorPtr_blue(under));
    wm_SetDrawMode(w, wmDRAW_XOR, background);
    // Taken before the drawing, because afterwards the figure's record may no longer exist. The
    // number can still be looked up, and the window is reset only if it leads back to the same
    // figure with the same window.
    const double figureHandle = figure->header.handle;
    auto restore = [&] {
        if (handle2pointer(figureHandle) == figure && gf_window(figure) == w)
            wm_SetDrawMode(w, wmDRAW_NORMAL, background);
        // The copied colour is released here on both ways out, after the draw mode has finished
        // with it.
        destroy_ColorPtr(background);
    };
    try {
        // The scope lies inside the try block, so on an exception the outer target is already back
        // when the handler calls restore.
        RenderTargetScope target(o, figure, w);
        classFcnsOf(o)->Render(o, mode, r, flag);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void GO_RenderObject(GObject* o) { GO_Render(o, 1, nullptr, 0); }

namespace {

// The children of an object, held, in sibling order (first child first).
std::vector<OXInterface*> heldChildren(GObject* object)
{
    // A snapshot with a reference on each child lets the caller run code that deletes or moves
    // children without the walk stepping onto a dead sibling. Whoever takes the list must hand it
    // to releaseAll.
    std::vector<OXInterface*> kids;
    if (!object || !object->oxi)
        return kids;
    for (OXInterface* c = oxiGetChildren(object->oxi); c; c = oxiGetNextSibling(c)) {
        oxiGetReference(c);
        kids.push_back(c);
    }
    return kids;
}

void releaseAll(std::vector<OXInterface*>& kids)
{
    for (OXInterface* c : kids)
        oxiReleaseReference(c);
    kids.clear();
}

// Calls f for each child that was present at the start and still has an object. Children added
// meanwhile are not visited, and the references are given back even when f raises.
template <class F>
void eachChild(GObject* object, F&& f)
{
    std::vector<OXInterface*> kids = heldChildren(object);
    try {
        for (OXInterface* c : kids)
            if (GObject* child = oxiIsDestroyed(c) ? nullptr : oxiGetObject(c))
                f(child);
    } catch (...) {
        releaseAll(kids);
        throw;
    }
    releaseAll(kids);
}

} // namespace

void GO_LeaveFigureTree(GObject* o)
{
    // Children leave before their parent, so the parent's operation runs with its subtree already
    // out. Entering goes the other way, parent first.
    eachChild(o, [](GObject* c) { GO_LeaveFigureTree(c); });
    classFcnsOf(o)->LeaveFigure(o);
}

void GO_EnterFigureTree(GObject* o)
{
    classFcnsOf(o)->EnterFigure(o);
    eachChild(o, [](GObject* c) { GO_EnterFigureTree(c); });
}

void GO_UpdateScreenResolutionTree(GObject* o)
{
    classFcnsOf(o)->UpdateScreenResolution(o);
    eachChild(o, [](GObject* c) { GO_UpdateScreenResolutionTree(c); });
}

void GO_ButtonDown(GObject* o, WindowRecord*, const WindowEvent* event) { goCallButtonDownFcn(o, event); }

int HO_FindProperty(GObject* o, const char* name, PropRef** ref) { return o->propOps->FindProperty(o, name, ref); }
nxArray* HO_GetProperty(GObject* o, PropRef* ref) { return o->propOps->GetProperty(o, ref); }
void HO_SetProperty(GObject* o, PropRef* ref, const nxArray* v) { o->propOps->SetProperty(o, ref, v); }
void HO_SetProperties(GObject* o, PropRef* const* refs, const nxArray* const* values, int n)
{
    o->propOps->SetProperties(o, refs, values, n);
}
void HO_PrintProperties(GObject* o) { o->propOps->PrintProperties(o); }
nxArray* HO_GetSetInfo(GObject* o, PropRef* ref) { return o->propOps->GetSetInfo(o, ref); }
void HO_Reset(GObject* o) { o->propOps->Reset(o); }
void HO_Destroy(GObject* o)
{
    // The operation installed here frees the record, so the object must not be touched after it.
    o->propOps->DestroyObject(o);
    markDatabaseUpdated();
}
// Deletion goes through the framework, whose destroy listener runs the DeleteFcn. HO_Destroy takes
// the record apart directly, and no DeleteFcn is called on that path.
void HO_Delete(GObject* o) { oxdDeleteObject(o); }

// ---- destruction and deletion -----------------------------------------------------------------------------------

void goDestroyObject(GObject* object)
{
    // nxErrMsgTxt raises, so the refusal comes before anything of the object has been touched.
    // Only process termination may destroy the root.
    if (object == get_root_object() && !pxIsTerminating())
        nxErrMsgTxt("Root object may not be deleted");
    if (object->destroyCallback) {
        GODestroyCallback cb = object->destroyCallback;
        // Cleared before the call, so a callback that leads back here is not run a second time.
        object->destroyCallback = nullptr;
        cb(object);
    }
    // A class's Destroy may raise once its own record is freed (a pending
    // interrupt): the object is finished all the same, then the error goes on.
    std::exception_ptr raised;
    try {
        classFcnsOf(object)->Destroy(object);
    } catch (...) {
        raised = std::current_exception();
    }
    // The parent is found through the interface, so this must come before the interface is dropped
    // below. Hidden objects do not trigger the recomputation.
    if ((object->flags & goFLAG_VISIBLE) && goParentObject(object))
        recompute_parent_axis_limits(object);
    goFreeSelectionHandles(object->selectionHandles);
    object->selectionHandles = nullptr;
    DestroyMCallback(object->buttonDownFcn);
    DestroyMCallback(object->createFcn);
    DestroyMCallback(object->deleteFcn);
    // The record outlives this function until its owner frees it, and the steps below still call
    // code that may look at it, so freed pointers are cleared as the work goes on.
    object->buttonDownFcn = object->createFcn = object->deleteFcn = nullptr;
    utFree(object->helpTopicKey);
    utFree(object->tag);
    utFree(object->children);
    object->helpTopicKey = object->tag = nullptr;
    object->children = nullptr;
    object->childrenCount = 0;
    nxDestroyArray(object->userData);
    nxDestroyArray(object->applicationData);
    nxDestroyArray(object->faceNormals);
    nxDestroyArray(object->vertexNormals);
    object->userData = object->applicationData = object->faceNormals = object->vertexNormals = nullptr;
    utFree(object->setMask);
    object->setMask = nullptr;
    // The children's defaults are detached before this object's own are freed. The walk needs the
    // interface, so it also has to precede the release below.
    eachChild(object, [](GObject* c) { goDetachChildDefaults(c); });
    goFreeDefaults(object);
    // A destroy listener that never fired (an object deleted without its
    // framework deletion) is not left behind.
    oxdDeleteListener(object->destroyListener);
    object->destroyListener = nullptr;
    if (PXInterface* iface = object->oxi) {
        // The link is cut on both sides before the reference is released: the record no longer
        // finds the interface, and an interface held elsewhere answers that it has no object.
        object->oxi = nullptr;
        iface->setObject(nullptr);
        oxiReleaseReference(iface);
    }
    // From here the number no longer resolves to this record, which must be so before the caller
    // frees the memory.
    hoReleaseHandle(&object->header);
    object->header.handle = -1.0;
    if (raised)
        std::rethrow_exception(raised);
}

// goDestroyObject empties the record but leaves its memory, which came from newGObject; it is
// freed here. The pointer is dead to the caller afterwards.
void goDestroyOp(GObject* object)
{
    try {
        goDestroyObject(object);
    } catch (...) {
        utFree(object);
        throw;
    }
    utFree(object);
}

void goDeleteFcnListener(PXInterface* iface, void*, void*, int)
{
    GObject* object = oxiGetObject(iface);
    if (!object)
        return;
    // GO_Render ignores an object marked as being deleted, so the mark is lifted while the object
    // is erased from the screen and put back before the callbacks run.
    oxdSetObjectBeingDeleted(object, false);
    // A figure is simply hidden as a whole; any other object has to be erased or invalidated
    // inside its figure.
    WindowRecord* window = goIsA(object, FIGURE_object) ? gf_window(object) : nullptr;
    if (window) {
        set_current_Window(window);
        wm_HideWindow(window);
    } else {
        // Erase-now on, so that an object drawn in an erase mode is erased in
        // place or, when it cannot be drawn now, invalidated like any other.
        const bool eraseNow = goEraseNowIsOn();
        goSetEraseNow(true);
        GO_InvalObject(object);
        goSetEraseNow(eraseNow);
    }
    oxdSetObjectBeingDeleted(object, true);
    // The field is cleared first, so that goDestroyObject, which deletes a listener that is still
    // recorded, does not delete this one again.
    PXEventListener* listener = object->destroyListener;
    object->destroyListener = nullptr;
    oxdDeleteListener(listener);   // this listener is running: nothing of it is used afterwards
    // The LeaveFigure operations and the user's DeleteFcn run last but while the record is still
    // complete, so both can read the object's properties.
    GO_LeaveFigureTree(object);
    goCallInternalCallback(object, object->deleteFcn, "DeleteFcn", nullptr, nullptr, nullptr);
}

int goCountLiveChildren(GObject* object)
{
    int n = 0;
    if (object && object->oxi)
        for (OXInterface* c = oxiGetChildren(object->oxi); c; c = oxiGetNextSibling(c))
            if (oxiGetState(c) < oxSTATE_BEING_DELETED)
                ++n;
    return n;
}

// Removes the DeleteFcn of the object given as well as those of all its descendants, without
// calling any of them.
void goClearDeleteFcnTree(GObject* object)
{
    DestroyMCallback(object->deleteFcn);
    object->deleteFcn = nullptr;
    eachChild(object, [](GObject* c) { goClearDeleteFcnTree(c); });
}

// Each deletion can run a DeleteFcn that creates, moves or deletes objects, this one included. The
// list is therefore read again from its head in every round, which also catches children created
// meanwhile.
void goDeleteChildren(GObject* object)
{
    if (!object || !object->oxi)
        return;
    PXInterface* self = object->oxi;
    const double handle = object->header.handle;
    oxiGetReference(self);
    OXInterface* skipped = nullptr;   // held
    // The held reference keeps the interface usable and the handle shows whether the record still
    // exists. Both are asked, because the object pointer alone could refer to freed memory.
    auto resolves = [&] { return handle2pointer(handle) == object && !oxiIsDestroyed(self); };
    try {
        int limit = oxiGetNumberOfSiblings(oxiGetChildren(self));
        int count = 0;
        while (true) {
            // The first child not being deleted, from the head; a second child
            // being deleted unlinks the one skipped before it.
            OXInterface* child = oxiGetChildren(self);
            // A child in this state is left to the deletion already running on it. It stays linked
            // for now, so the scan has to step over it.
            while (child && oxiGetState(child) >= oxSTATE_BEING_DELETED) {
                if (child != skipped) {
                    if (skipped) {
                        // A callback may have given the child another parent meanwhile; it is
                        // unlinked only if it is still ours.
                        if (oxiGetParent(skipped) == self)
                            oxiSetParent(skipped, nullptr);
                        oxiReleaseReference(skipped);
                    }
                    skipped = child;
                    // Kept across rounds, so it needs its own reference; its deletion may finish
                    // in between.
                    oxiGetReference(skipped);
                }
                child = oxiGetNextSibling(child);
            }
            if (!child)
                break;
            GObject* kid = oxiGetObject(child);
            if (kid) {
                oxdDeleteObject(kid);
            } else {
                // Without this the same interface would be found at the head again in every round
                // and the loop would not end.
                oxiSetParent(child, nullptr);   // an interface without an object is only unlinked
            }
            if (!resolves())
                break;
            // With a limit of 3, the children are recounted after 3 rounds. If 1 is left, the
            // limit drops to 1 and work goes on. If 3 are left, the callbacks create as fast as
            // they are deleted, so the DeleteFcns are removed and the remaining children can be
            // deleted for good.
            if (++count >= limit) {
                int live = goCountLiveChildren(object);
                if (live >= limit) {
                    nxWarningMsgTxt("Too many objects created while deleting %s children;\n"
                                    "removing DeleteFcn of all descendants to prevent infinite loop",
                                    goClassName(object));
                    goClearDeleteFcnTree(object);
                } else {
                    limit = live;
                }
                count = 0;
            }
        }
        // The loop unlinks a skipped child only when it meets another one, so the last is still
        // attached here. Its defaults are detached from this object's before the link goes.
        if (skipped && resolves() && oxiGetParent(skipped) == self) {
            if (GObject* s = oxiGetObject(skipped))
                goDetachChildDefaults(s);
            oxiSetParent(skipped, nullptr);
        }
    } catch (...) {
        oxiReleaseReference(skipped);
        oxiReleaseReference(self);
        throw;
    }
    oxiReleaseReference(skipped);
    oxiReleaseReference(self);
}

void goCallCreateFcn(GObject* object)
{
    goCallInternalCallback(object, object->createFcn, "CreateFcn", nullptr, nullptr, nullptr);
}

PXInterface* goHandleToInterface(double handle)
{
    GObject* object = handle2pointer(handle);
    // The handle may belong to something that is not a GObject and has no interface field, so the
    // class is checked before the field is read. No reference is added for the caller.
    if (!object || !utInstanceOf(object, GObject_class))
        return nullptr;
    return object->oxi;
}
