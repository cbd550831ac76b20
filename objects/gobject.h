// The graphics-object record (GObject), the base property-operations table
// (HOPropertyOps), the class function tables (GOClassFcns) with their
// defaults, class registration at the first construction, construction, the GO
// dispatchers, destruction and the deletion of children, and SubobjPoly.
//
// Every graphics object is one record that begins with the HObject header and
// continues with the GObject fields; a class may allocate a larger record that
// begins with a GObject (zero-filled, pointing at its own operations table) and
// call goConstructGObject. Objects are deleted only through the framework
// (oxdDeleteObject): destroy listener (DeleteFcn), children, DestroyObject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "objects/hobject.h"
#include "objects/proprecord.h"
#include "objects/valuetypes.h"
#include "platform/nuj.h"

struct MCallback;
struct DefaultsNode;
struct ClassPropTable;
struct SelectionHandles;
struct RenderBuffer;
struct PropRef;
struct WindowRecord;
struct WindowEvent;
class PXInterface;
class PXEventListener;

// ---- flags word bits (GObject::flags) ------------------------------------------
enum : uint32_t {
    goFLAG_ERASEMODE = 0x3u,          // bits 0-1: 0 normal, 1 background, 2 xor, 3 none
    goFLAG_IS2D = 1u << 2,            // data lie in the z = 0 plane
    goFLAG_SELECTED = 1u << 3,
    goFLAG_SELECTIONHIGHLIGHT = 1u << 4,
    goFLAG_DIRTY = 1u << 5,           // changed since last rendered
    goFLAG_CLIPPING = 1u << 6,
    goFLAG_VISIBLE = 1u << 7,
    goFLAG_HITTEST = 1u << 8,
    goFLAG_APPLYING_DEFAULTS = 1u << 9
};

// ---- the Transform result and sub-object polygons ---------------------------------

// What a class's Transform returns and its Render, ZbufferRender and
// GetSubobjPoly take back: two host-memory arrays (nxCalloc) whose content the
// class defines (device points, x = -32768 marking a gap, and one value per
// point). GO_FreeTransformResult frees both and the record.
struct GOTransformResult {
    void* points;
    void* values;
};
void GO_FreeTransformResult(GOTransformResult* result);   // null allowed

// One sub-object polygon for the painter's sort: x, y and z point into one block
// of 3 * count doubles (x first). The sort's own fields follow in its module.
struct SubobjPoly {
    int32_t count;
    uint32_t flags;
    double* x;
    double* y;
    double* z;
    void* sortData;     // the painter's sort's per-polygon data, owned by it
};
SubobjPoly* newSubobjPoly(int32_t count);   // zero-filled; the block when count > 0
void freeSubobjPoly(SubobjPoly* poly);      // null allowed

// ---- the class function table (ORDER GOClassFcns: slots 0..10) ----------------------

typedef GOTransformResult* (*GOTransformFcn)(GObject* object, int mode, void* sortItems);
typedef void (*GOObjectFcn)(GObject* object);
typedef bool (*GOObjectInRectFcn)(GObject* object, const Rect* pixels);
typedef void (*GORenderFcn)(GObject* object, int mode, GOTransformResult* result, int flag);
typedef void (*GOZbufferRenderFcn)(GObject* object, GOTransformResult* result, RenderBuffer* buffer);
typedef bool (*GOOkToRenderFcn)(GObject* object, int warn);
typedef SubobjPoly* (*GOGetSubobjPolyFcn)(GObject* object, int index, GOTransformResult* result);

struct GOClassFcns {
    GOTransformFcn Transform;                 // 0
    GOObjectFcn Destroy;                      // 1
    GOObjectInRectFcn ObjectInRect;           // 2
    GOObjectFcn ComputeNormals;               // 3
    GOObjectFcn LeaveFigure;                  // 4
    GOObjectFcn EnterFigure;                  // 5
    GOObjectFcn UpdateScreenResolution;       // 6
    GORenderFcn Render;                       // 7
    GOZbufferRenderFcn ZbufferRender;         // 8
    GOOkToRenderFcn OkToRender;               // 9
    GOGetSubobjPolyFcn GetSubobjPoly;         // 10
};

// A new table (utilities allocator, raising) with the documented defaults:
// Transform, Destroy, ObjectInRect, ComputeNormals, Render, ZbufferRender,
// OkToRender and GetSubobjPoly warn "<Op> fcn not set for %s object" and answer
// none or false; LeaveFigure, EnterFigure and UpdateScreenResolution do nothing.
GOClassFcns* newClassFcnTable();
// The GObject fallback table, attached to every object until its class attaches
// its own: warns "functions not set for %s objects".
const GOClassFcns* goFallbackClassFcns();

// ---- the base property operations (ORDER HOPropertyOps: slots 0..10) ------------------
// Slots 0-9 are the property engine's (objects/propengine.h).

struct goFrameworkValue;   // objects/propengine.h
// Frees a value that GetForFramework or ConvertFromFramework handed out.
typedef void (*goFrameworkReleaseFcn)(const PropRecord* record, GObject* object, void* value);

typedef int (*HOFindPropertyFcn)(GObject* object, const char* name, PropRef** ref);
typedef nxArray* (*HOGetPropertyFcn)(GObject* object, PropRef* ref);
typedef void (*HOSetPropertyFcn)(GObject* object, PropRef* ref, const nxArray* value);
typedef void (*HOSetPropertiesFcn)(GObject* object, PropRef* const* refs, const nxArray* const* values,
                                   int count);
typedef void (*HOPrintPropertiesFcn)(GObject* object);
typedef nxArray* (*HOGetSetInfoFcn)(GObject* object, PropRef* ref);
typedef void (*HOResetFcn)(GObject* object);
typedef goFrameworkValue (*HOGetForFrameworkFcn)(GObject* object, PropRef* ref, goFrameworkReleaseFcn* release,
                                                 bool* error);
typedef goFrameworkValue (*HOConvertFromFrameworkFcn)(GObject* object, PropRef* ref, const nxArray* value,
                                                      goFrameworkReleaseFcn* release, bool* error);
typedef bool (*HOCompareValuesFcn)(GObject* object, PropRef* ref, const void* a, const void* b);
typedef void (*HODestroyObjectFcn)(GObject* object);

struct HOPropertyOps {
    HOFindPropertyFcn FindProperty;                  // 0 goFindPropertyOp
    HOGetPropertyFcn GetProperty;                    // 1 goGetPropertyOp
    HOSetPropertyFcn SetProperty;                    // 2 goSetPropertyOp
    HOSetPropertiesFcn SetProperties;                // 3 goSetPropertiesOp
    HOPrintPropertiesFcn PrintProperties;            // 4 goPrintPropertiesOp
    HOGetSetInfoFcn GetSetInfo;                      // 5 goGetSetInfoOp
    HOResetFcn Reset;                                // 6 goResetOp
    HOGetForFrameworkFcn GetForFramework;            // 7 goGetForFramework
    HOConvertFromFrameworkFcn ConvertFromFramework;  // 8 goConvertFromFramework
    HOCompareValuesFcn CompareValues;                // 9 goCompareValuesOp
    HODestroyObjectFcn DestroyObject;                // 10 goDestroyOp
};

// The one table every construction points objects at.
extern HOPropertyOps goHOPropertyOps;
// Process-wide values beside it: set while values are copied or applied (Mode
// companions left alone); the callback nesting count; set while a
// non-interruptible callback runs; the queue of postponed callbacks.
extern bool goCopyingValues;
extern int goCallbackNestingCount;
extern bool goNonInterruptibleCallbackRunning;
extern mnQHeader goCallbackQueue;

// Native callbacks installed by other libraries.
typedef void (*GODestroyCallback)(GObject* object);
// The write callback appends statements of the class's own after the object's
// statement in generated code; variable names the object there ("h1").
typedef void (*GOWriteCallback)(GObject* object, const char* variable, FILE* file);

// ---- the record (fields in this order) -----------------------------------------------------

struct GObject {
    HObject header;
    const HOPropertyOps* propOps;
    uint32_t flags;                       // goFLAG_* bits
    int32_t handleVisibility;             // 0 on, 1 callback, 2 off
    uint8_t invalidated;                  // screen area added to the update region, not drawn yet
    uint8_t interruptible;
    uint8_t trueColor;
    uint8_t transparent;
    uint8_t serializable;
    Rect bounds;                          // pixels, selection handles included
    double dataLimits[10];                // min, max of x, y, z, colour, alpha; NaN when unset
    double posLimits[10];                 // the same over positive values only
    PXInterface* oxi;                     // holds one reference
    const GOClassFcns* classFcns;
    MCallback* buttonDownFcn;
    MCallback* createFcn;
    MCallback* deleteFcn;
    void* classData;                      // owned by the class
    int32_t childrenCount;                // the Children cache: handle-visible children
    double* children;
    nxArray* userData;                    // persistent or null
    nxArray* applicationData;             // persistent 1-by-1 struct
    DefaultsNode* defaults;
    PropRecord* ownProps;                 // the class's static records
    int32_t ownPropCount;
    ClassPropTable* classTable;
    int32_t subobjCount;                  // for the painter's sort
    double hitDepth;                      // NaN when none
    int32_t faceLighting;
    int32_t edgeLighting;
    int32_t backFaceLighting;
    double ambientStrength;
    double diffuseStrength;
    double specularStrength;
    double specularColorReflectance;
    double specularExponent;
    nxArray* faceNormals;                 // persistent or null
    nxArray* vertexNormals;               // persistent or null
    int32_t normalMode;                   // 1 auto, 0 manual
    int32_t busyAction;                   // 0 queue, 1 cancel
    GODestroyCallback destroyCallback;
    GOWriteCallback writeCallback;
    char* tag;                            // owned
    char* helpTopicKey;                   // owned
    uint8_t* setMask;                     // one byte per property while values are applied
    double uiContextMenu;                 // handle, -1 when none
    PXEventListener* destroyListener;     // runs the deletion steps (goDeleteFcnListener)
    Rect plainBounds;                     // without selection handles
    SelectionHandles* selectionHandles;   // owned
};

static_assert(offsetof(GObject, header) == 0, "every object record begins with its header");
static_assert(std::is_trivially_copyable_v<GObject>, "records are zero-filled and freed as memory");

// ---- construction -----------------------------------------------------------------------------

// A zero-filled record pointing at goHOPropertyOps, constructed.
GObject* newGObject();
// Construction of a record a class allocated itself (zero-filled, ops set).
void goConstructGObject(GObject* object);
// Sets the class and gives the interface the class's framework class.
void goSetClassAndInterface(GObject* object, int32_t classNumber);

// ---- record parts --------------------------------------------------------------------------------
void sgo_classfcns(GObject* object, const GOClassFcns* fcns);
const GOClassFcns* ggo_classfcns(const GObject* object);
void sgo_classdata(GObject* object, void* data);
void* ggo_classdata(const GObject* object);
void sgo_classprops(GObject* object, PropRecord* records);
void sgo_classpropcount(GObject* object, int32_t count);
void sgo_classtable(GObject* object, ClassPropTable* table);
ClassPropTable* ggo_classtable(const GObject* object);

// The slot setters of a class function table.
void sfn_Transform(GOClassFcns* t, GOTransformFcn f);
void sfn_Destroy(GOClassFcns* t, GOObjectFcn f);
void sfn_ObjectInRect(GOClassFcns* t, GOObjectInRectFcn f);
void sfn_ComputeNormals(GOClassFcns* t, GOObjectFcn f);
void sfn_LeaveFigure(GOClassFcns* t, GOObjectFcn f);
void sfn_EnterFigure(GOClassFcns* t, GOObjectFcn f);
void sfn_UpdateScreenResolution(GOClassFcns* t, GOObjectFcn f);
void sfn_Render(GOClassFcns* t, GORenderFcn f);
void sfn_ZbufferRender(GOClassFcns* t, GOZbufferRenderFcn f);
void sfn_OkToRender(GOClassFcns* t, GOOkToRenderFcn f);
void sfn_GetSubobjPoly(GOClassFcns* t, GOGetSubobjPolyFcn f);

// The native destroy and write callbacks: replacing one warns "Someone else's
// GObject DestroyCallback just got stomped" (WriteCallback); null removes silently.
void sgo_DestroyCallback(GObject* object, GODestroyCallback fcn);
void sgo_WriteCallback(GObject* object, GOWriteCallback fcn);

// ---- dispatchers ----------------------------------------------------------------------------------
GOTransformResult* GO_Transform(GObject* object, int mode, void* sortItems);
void GO_TransformObject(GObject* object);
bool GO_ObjectInRect(GObject* object, const Rect* pixels);
void GO_ComputeNormals(GObject* object);
void GO_ZbufferRender(GObject* object, GOTransformResult* result, RenderBuffer* buffer);
bool GO_OkToRender(GObject* object, int warn);
SubobjPoly* GO_GetSubobjPoly(GObject* object, int index, GOTransformResult* result);
void GO_Render(GObject* object, int mode, GOTransformResult* result, int flag);
void GO_RenderObject(GObject* object);
// While GO_Render has an object's Render running: the object, its figure and
// the figure's window as GO_Render found them (the innermost call's; null
// outside every call), so that the class's drawing need not look them up
// again for each piece.
struct GORenderTarget {
    GObject* object;
    GObject* figure;
    WindowRecord* window;
};
const GORenderTarget* GO_RenderTarget();
// A render pass: the drawing of one run of pieces (the painters pieces of an
// axes' children), during which no host code runs, so the object tree, the
// objects' properties and the figures' windows stay as they are. While one is
// open GO_Render keeps what it looked up for the object it last drew (its place
// under the root, its figure and window), and a class may keep values of an
// object that hold for the whole pass under GO_RenderPass(). Passes nest.
class GORenderPass {
public:
    GORenderPass();
    ~GORenderPass();
    GORenderPass(const GORenderPass&) = delete;
    GORenderPass& operator=(const GORenderPass&) = delete;

private:
    uint64_t fOuter;
};
// The open pass's number, different for every pass (0: none is open).
uint64_t GO_RenderPass();
void GO_LeaveFigureTree(GObject* object);               // children before parents
void GO_EnterFigureTree(GObject* object);               // the object, then each child's subtree
void GO_UpdateScreenResolutionTree(GObject* object);
// The object's ButtonDownFcn for a press in the window (goCallButtonDownFcn).
void GO_ButtonDown(GObject* object, WindowRecord* window, const WindowEvent* event);

int HO_FindProperty(GObject* object, const char* name, PropRef** ref);
nxArray* HO_GetProperty(GObject* object, PropRef* ref);
void HO_SetProperty(GObject* object, PropRef* ref, const nxArray* value);
void HO_SetProperties(GObject* object, PropRef* const* refs, const nxArray* const* values, int count);
void HO_PrintProperties(GObject* object);
nxArray* HO_GetSetInfo(GObject* object, PropRef* ref);
void HO_Reset(GObject* object);
void HO_Destroy(GObject* object);     // DestroyObject, then markDatabaseUpdated
void HO_Delete(GObject* object);      // through the framework

// ---- destruction and deletion ---------------------------------------------------------------------
void goDestroyObject(GObject* object);
void goDestroyOp(GObject* object);                       // goDestroyObject, then free the record
void goDeleteChildren(GObject* object);
void goDeleteFcnListener(PXInterface* iface, void* userData, void* unused, int eventValue);
void goCallCreateFcn(GObject* object);
int goCountLiveChildren(GObject* object);                // children not being deleted
void goClearDeleteFcnTree(GObject* object);              // DeleteFcn off on the subtree
PXInterface* goHandleToInterface(double handle);

// ---- small record queries used by the start-up and deletion code ------------------------------------
GObject* goParentObject(const GObject* object);          // the framework parent's object, or null
bool goIsA(const GObject* object, int32_t classNumber);  // the class or one derived from it
const char* goClassName(const GObject* object);          // "" when unknown

// The checked downcast from a header or untyped record pointer.
inline GObject* asGObject(void* record) { return static_cast<GObject*>(record); }
