// Two test classes for the property engine, "gadget" and "widget", registered
// under GObject with creators that the class registry calls
// (utCreateTQObject): each object carries a record of every storage kind and
// several data types, names chosen to exercise abbreviations, ambiguity and
// the Mode tie-break (Color/ColorOrder, XLim/XLimMode, TickDir/TickDirMode/
// TickLength, Zeta/ZetaB with a hidden Zeta), an obsolete record, a read-only
// and a write-only record, an own Parent record, and a Trigger whose setter
// runs a test hook (to delete objects from inside a set).
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "test_errors.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"

namespace enginetest {

// One object's state, made by createOf and freed by destroyData; it owns label, points and data.
// These initial values are not the records' factory values: width begins at 0 here while its
// record says 0.5. readOnly starts at 7 so that a write that got through would show.
struct Data {
    double color = 0, colorOrder = 0, width = 0, tickLength = 0, oldName = 0, readOnly = 7, writeOnly = 0;
    double zeta = 0, zetaB = 0;
    int count = 0, shape = 0, xlimMode = 1, tickDir = 0, tickDirMode = 1, trigger = 0;
    RealPoint xlim{0, 1};
    char* label = nullptr;
    NReals* points = nullptr;
    nxArray* data = nullptr;
    int sets = 0;   // setter calls of every record
};

inline Data* dataOf(GObject* o) { return static_cast<Data*>(o->classData); }

// Runs inside the Trigger setter (object, value).
inline std::function<void(GObject*, int)>& triggerHook()
{
    // A static inside an inline function gives one hook for the whole program, whichever source
    // file includes this header. It stays set until a test empties it.
    static std::function<void(GObject*, int)> hook;
    return hook;
}

// The argument names both the Data member and the get_/set_ pair built from it, so it must match a
// member exactly. The setter also counts its calls in sets.
#define ENGINE_REAL(field)                                                                          \
    inline double get_##field(GObject* o, const PropRecord*) { return dataOf(o)->field; }           \
    inline void set_##field(GObject* o, double v, const PropRecord*)                                \
    {                                                                                               \
        dataOf(o)->field = v;                                                                       \
        ++dataOf(o)->sets;                                                                          \
    }
#define ENGINE_INT(field)                                                                           \
    inline int get_##field(GObject* o, const PropRecord*) { return dataOf(o)->field; }              \
    inline void set_##field(GObject* o, int v, const PropRecord*)                                   \
    {                                                                                               \
        dataOf(o)->field = v;                                                                       \
        ++dataOf(o)->sets;                                                                          \
    }
ENGINE_REAL(color)
ENGINE_REAL(colorOrder)
ENGINE_REAL(width)
ENGINE_REAL(tickLength)
ENGINE_REAL(oldName)
ENGINE_REAL(writeOnly)
ENGINE_REAL(zeta)
ENGINE_REAL(zetaB)
ENGINE_INT(count)
ENGINE_INT(shape)
ENGINE_INT(xlimMode)
ENGINE_INT(tickDir)
ENGINE_INT(tickDirMode)
#undef ENGINE_REAL
#undef ENGINE_INT

inline double get_readOnly(GObject* o, const PropRecord*) { return dataOf(o)->readOnly; }
inline void* get_xlim(GObject* o, const PropRecord*) { return &dataOf(o)->xlim; }
inline void set_xlim(GObject* o, void* v, const PropRecord*)
{
    // A null value leaves the limits as they are, yet the call is still counted.
    if (v)
        dataOf(o)->xlim = *static_cast<RealPoint*>(v);
    ++dataOf(o)->sets;
}
// A label not yet set reads as an empty string, not null. The const_cast only serves the void*
// return type; the literal must not be written through it.
inline void* get_label(GObject* o, const PropRecord*) { return dataOf(o)->label ? dataOf(o)->label : const_cast<char*>(""); }
inline void set_label(GObject* o, void* v, const PropRecord*)
{
    // Copies before freeing: v may be the very pointer get_label handed out, and freeing first
    // would leave nothing valid to copy. set_points and set_data keep the same order.
    char* copy = utStrdup(v ? static_cast<const char*>(v) : "");
    utFree(dataOf(o)->label);
    dataOf(o)->label = copy;
    ++dataOf(o)->sets;
}
inline void* get_points(GObject* o, const PropRecord*) { return dataOf(o)->points; }
inline void set_points(GObject* o, void* v, const PropRecord*)
{
    NReals* copy = copy_NReals(static_cast<NReals*>(v));
    free_NReals(dataOf(o)->points);
    dataOf(o)->points = copy;
    ++dataOf(o)->sets;
}
inline void* get_data(GObject* o, const PropRecord*) { return dataOf(o)->data; }
inline void set_data(GObject* o, void* v, const PropRecord*)
{
    // The object keeps this copy beyond the call and destroys it itself, on the next set or in
    // destroyData.
    nxArray* copy = v ? nxCreateSharedCopyNotOnArrayList(static_cast<nxArray*>(v)) : nullptr;
    nxDestroyArray(dataOf(o)->data);
    dataOf(o)->data = copy;
    ++dataOf(o)->sets;
}
inline int get_trigger(GObject* o, const PropRecord*) { return dataOf(o)->trigger; }
inline void set_trigger(GObject* o, int v, const PropRecord*)
{
    // Value and counter are written before the hook runs, because the hook may delete o; nothing
    // may use o after that call. The test for an empty hook is needed, as calling an empty
    // std::function throws.
    dataOf(o)->trigger = v;
    ++dataOf(o)->sets;
    if (triggerHook())
        triggerHook()(o, v);
}
inline double get_parent(GObject* o, const PropRecord*)
{
    GObject* p = goParentObject(o);
    // -1 stands for no parent, since 0 is the root's handle.
    return p ? p->header.handle : -1.0;
}
// Stores no parent in Data: the handle is resolved and goSetParent changes the tree, from which
// get_parent reads its answer.
inline void set_parent(GObject* o, double v, const PropRecord*)
{
    ++dataOf(o)->sets;
    goSetParent(o, handle2pointer(v));
}

// The tables are static because records keep the returned pointer. The 2 must equal the number of
// entries.
inline const EnumStrs* shapeEnum()
{
    static const EnumStrsEntry e[] = {{"circle", 0, utENUM_NORMAL, nullptr}, {"square", 1, utENUM_NORMAL, nullptr}};
    static const EnumStrs t = {2, e};
    return &t;
}
// The stored value is not the position in the list: auto comes first and is 1, manual is 0. Data
// starts its Mode members at 1, thus at auto.
inline const EnumStrs* modeEnum()
{
    static const EnumStrsEntry e[] = {{"auto", 1, utENUM_NORMAL, nullptr}, {"manual", 0, utENUM_NORMAL, nullptr}};
    static const EnumStrs t = {2, e};
    return &t;
}
inline const EnumStrs* dirEnum()
{
    static const EnumStrsEntry e[] = {{"in", 0, utENUM_NORMAL, nullptr}, {"out", 1, utENUM_NORMAL, nullptr}};
    static const EnumStrs t = {2, e};
    return &t;
}

// Sizes the record array and is passed on as the record count, so it must equal the number of
// enumerators below. A new record needs an enumerator, a higher count and its own entry in
// fillRecords.
constexpr int kRecordCount = 20;
enum Index { iColor, iColorOrder, iCount, iData, iLabel, iOldName, iParent, iPoints, iReadOnly, iShape, iTickDir,
             iTickDirMode, iTickLength, iTrigger, iWidth, iWriteOnly, iXLim, iXLimMode, iZeta, iZetaB };

// Fills the 20 slots of one class. The mode links set at the end are addresses inside r itself, so
// gadget and widget each fill their own array, and a filled array must not be copied elsewhere.
inline void fillRecords(PropRecord* r)
{
    auto real = [](const char* name, PropGetDoubleFcn g, PropSetDoubleFcn s, int flags = propALL) {
        return PropRecord{.name = name, .get = g, .getConvert = RealProp_to_Matrix, .set = s,
                          .setConvert = Matrix_to_RealProp, .flags = flags, .dataType = pdtReal};
    };
    // No converters are given here; the record carries the enum table instead, which pairs words
    // with integers.
    auto enumerated = [](const char* name, PropGetIntFcn g, PropSetIntFcn s, const EnumStrs* t, int factory) {
        return PropRecord{.name = name, .get = g, .set = s, .flags = propALL, .dataType = pdtEnum,
                          .factoryInt = factory, .enumStrs = t};
    };
    r[iColor] = real("Color", get_color, set_color);
    r[iColorOrder] = real("ColorOrder", get_colorOrder, set_colorOrder);
    r[iCount] = PropRecord{.name = "Count", .get = get_count, .getConvert = IntProp_to_Matrix, .set = set_count,
                           .setConvert = Matrix_to_NonNegIntProp, .flags = propALL, .dataType = pdtInt};
    r[iData] = PropRecord{.name = "Data", .get = get_data, .getConvert = ArrayProp_to_Matrix, .set = set_data,
                          .setConvert = Matrix_to_ArrayProp, .flags = propALL, .dataType = pdtArray};
    r[iLabel] = PropRecord{.name = "Label", .get = get_label, .getConvert = StringProp_to_Matrix, .set = set_label,
                           .setConvert = Matrix_to_StringProp, .flags = propALL, .dataType = pdtString,
                           .factoryText = "untitled"};
    r[iOldName] = real("OldName", get_oldName, set_oldName);
    r[iOldName].status = propOBSOLETE;
    // The first %s takes the class and the second the property, as in "The gadget property
    // 'OldName' is obsolete".
    r[iOldName].message = "The %s property '%s' is obsolete";
    r[iParent] = PropRecord{.name = "Parent", .get = get_parent, .getConvert = RealProp_to_Matrix, .set = set_parent,
                            .setConvert = Matrix_to_HandleProp, .flags = 0x3c1, .status = propREPLACES_COMMON,
                            .dataType = pdtHandle};
    r[iPoints] = PropRecord{.name = "Points", .get = get_points, .getConvert = NRealsProp_to_Matrix, .set = set_points,
                            .setConvert = Matrix_to_NRealsProp, .flags = propALL, .dataType = pdtNReals};
    r[iReadOnly] = real("ReadOnly", get_readOnly, nullptr, propREAD_ONLY);
    r[iShape] = enumerated("Shape", get_shape, set_shape, shapeEnum(), 0);
    r[iTickDir] = enumerated("TickDir", get_tickDir, set_tickDir, dirEnum(), 0);
    r[iTickDirMode] = enumerated("TickDirMode", get_tickDirMode, set_tickDirMode, modeEnum(), 1);
    r[iTickLength] = real("TickLength", get_tickLength, set_tickLength);
    r[iTrigger] = PropRecord{.name = "Trigger", .get = get_trigger, .getConvert = IntProp_to_Matrix,
                             .set = set_trigger, .setConvert = Matrix_to_IntProp, .flags = propALL,
                             .dataType = pdtInt};
    r[iWidth] = real("Width", get_width, set_width);
    r[iWidth].factoryDouble = 0.5;
    r[iWriteOnly] = real("WriteOnly", nullptr, set_writeOnly);
    r[iXLim] = PropRecord{.name = "XLim", .get = get_xlim, .getConvert = Vector2Prop_to_Matrix, .set = set_xlim,
                          .setConvert = Matrix_to_Vector2Prop, .flags = propALL, .dataType = pdtVector2};
    r[iXLimMode] = enumerated("XLimMode", get_xlimMode, set_xlimMode, modeEnum(), 1);
    r[iZeta] = real("Zeta", get_zeta, set_zeta);
    r[iZeta].status = propHIDDEN;
    r[iZetaB] = real("ZetaB", get_zetaB, set_zetaB);
    // Linked both ways: the property points to its Mode record and the Mode record back to its
    // property. XLim and TickDir are the two pairs.
    r[iXLim].mode = &r[iXLimMode];
    r[iXLimMode].modeOf = &r[iXLim];
    r[iTickDir].mode = &r[iTickDirMode];
    r[iTickDirMode].modeOf = &r[iTickDir];
}

// Holds what the objects of one class share. number stays below 0 until setUp registers the class;
// fcns and table are filled when the first object is made. Objects are given pointers to these
// members, so the state must outlive them.
struct ClassState {
    int32_t number = -1;
    PropRecord records[kRecordCount];
    ClassPropTable table{};
    GOClassFcns* fcns = nullptr;
};

inline void destroyData(GObject* o)
{
    Data* d = dataOf(o);
    // Returns early when there is no data. As classData is set to null at the end, a second call
    // does nothing.
    if (!d)
        return;
    utFree(d->label);
    free_NReals(d->points);
    nxDestroyArray(d->data);
    delete d;
    o->classData = nullptr;
}

// Runs when utCreateTQObject calls gadgetCreate or widgetCreate. The first object of a class also
// makes the function table and the property table, which later ones reuse, so the records must be
// filled by then.
inline GObject* createOf(ClassState& c)
{
    GObject* o = newGObject();
    goSetClassAndInterface(o, c.number);
    if (!c.fcns) {
        c.fcns = newClassFcnTable();
        sfn_Destroy(c.fcns, destroyData);
    }
    sgo_classfcns(o, c.fcns);
    o->classData = new Data;
    sgo_classprops(o, c.records);
    sgo_classpropcount(o, kRecordCount);
    if (!c.table.records)
        goBuildClassPropertyTable(c.records, kRecordCount, &c.table);
    goAttachClassTable(o, &c.table);
    return o;
}

inline ClassState& gadget()
{
    // Handed out by reference and not to be copied, because the records' mode links point into it.
    static ClassState c;
    return c;
}
inline ClassState& widget()
{
    static ClassState c;
    return c;
}

inline void* gadgetCreate() { return createOf(gadget()); }
inline void* widgetCreate() { return createOf(widget()); }

// Starts the library and registers both classes (once per process).
inline void setUp()
{
    if (!get_root_object())
        pxInitialize();
    // gadget's number stands for both classes, as they are registered together. Records are filled
    // before registration, so that a creator called from then on finds them ready.
    if (gadget().number < 0) {
        fillRecords(gadget().records);
        fillRecords(widget().records);
        gadget().number = utRegisterObjectClass("gadget", GObject_class, gadgetCreate);
        widget().number = utRegisterObjectClass("widget", GObject_class, widgetCreate);
        pxRegisterOXClass(GObject_class, gadget().number, nullptr, nullptr, nullptr);
        pxRegisterOXClass(GObject_class, widget().number, nullptr, nullptr, nullptr);
    }
}

// A live object of the class under the parent.
inline GObject* make(ClassState& c, GObject* parent = nullptr)
{
    // The registry calls the creator for this class number, so setUp must have run. The parent is
    // attached before oxiActivate, so that the object is already in its place when activated; with
    // no parent it is activated on its own.
    auto* o = static_cast<GObject*>(utCreateTQObject(c.number));
    if (parent)
        oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}

} // namespace enginetest
