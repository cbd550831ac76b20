// Test support for the object built-ins: a class "gizmo" registered under
// GObject with records of several data types (a string with a factory text,
// an enumeration, a defaultable real, an int, a read-only and a hidden record,
// a Trigger whose setter runs a test hook, a Doom whose getter runs another),
// published in the framework so that waitfor and findobj see its properties;
// calling gateways with owned arguments; captured console output; exact error
// texts.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_errors.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objbuiltins.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "objects/proplistings.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"

namespace bitest {

// Per-object values reached through classData. The initial width of 0.5 equals the factory value
// given to the Width record, so a new object counts as unchanged there. The struct owns label:
// set_label allocates it and destroyData releases it.
struct Data {
    char* label = nullptr;
    int shape = 0, count = 0, trigger = 0;
    double width = 0.5, readOnly = 7, zeta = 0, doom = 0;
};
inline Data* dataOf(GObject* o) { return static_cast<Data*>(o->classData); }

// The static inside an inline function gives the whole process a single hook, returned by
// reference so that a test can assign or clear it. An empty function means no hook. A hook left in
// place would also run in later tests.
inline std::function<void(GObject*, int)>& triggerHook()
{
    static std::function<void(GObject*, int)> hook;
    return hook;
}
inline std::function<void(GObject*)>& doomHook()
{
    static std::function<void(GObject*)> hook;
    return hook;
}

inline void* get_label(GObject* o, const PropRecord*)
{
    // Hands out the object's own buffer without copying, so the pointer lasts only until the next
    // set_label or the destruction of the object. The cast merely fits the return type; the empty
    // literal must not be written to.
    return dataOf(o)->label ? dataOf(o)->label : const_cast<char*>("");
}
inline void set_label(GObject* o, void* v, const PropRecord*)
{
    // The copy is made before the old text is freed, so v may point at the current label, as
    // get_label returns it. A null v is stored as an empty text.
    char* copy = utStrdup(v ? static_cast<const char*>(v) : "");
    utFree(dataOf(o)->label);
    dataOf(o)->label = copy;
}
inline int get_shape(GObject* o, const PropRecord*) { return dataOf(o)->shape; }
inline void set_shape(GObject* o, int v, const PropRecord*) { dataOf(o)->shape = v; }
inline int get_count(GObject* o, const PropRecord*) { return dataOf(o)->count; }
inline void set_count(GObject* o, int v, const PropRecord*) { dataOf(o)->count = v; }
inline double get_width(GObject* o, const PropRecord*) { return dataOf(o)->width; }
inline void set_width(GObject* o, double v, const PropRecord*) { dataOf(o)->width = v; }
inline double get_readOnly(GObject* o, const PropRecord*) { return dataOf(o)->readOnly; }
inline double get_zeta(GObject* o, const PropRecord*) { return dataOf(o)->zeta; }
inline void set_zeta(GObject* o, double v, const PropRecord*) { dataOf(o)->zeta = v; }
inline int get_trigger(GObject* o, const PropRecord*) { return dataOf(o)->trigger; }
inline void set_trigger(GObject* o, int v, const PropRecord*)
{
    // The value is stored before the hook runs, so the hook sees the new one. The object is not
    // touched after the hook, which may therefore delete it.
    dataOf(o)->trigger = v;
    if (triggerHook())
        triggerHook()(o, v);
}
inline double get_doom(GObject* o, const PropRecord*)
{
    // Read before the hook runs, because the hook may delete the object and its Data with it.
    // After the hook only this local is used.
    const double v = dataOf(o)->doom;
    if (doomHook())
        doomHook()(o);
    return v;
}
inline void set_doom(GObject* o, double v, const PropRecord*) { dataOf(o)->doom = v; }

inline const EnumStrs* shapeEnum()
{
    // "square" and "box" share the value 1, but box is hidden: a stored 1 prints as "square", and
    // the choices are shown as "[ {circle} | square ]".
    static const EnumStrsEntry e[] = {{"circle", 0, utENUM_NORMAL, nullptr},
                                      {"square", 1, utENUM_NORMAL, nullptr},
                                      {"box", 1, utENUM_HIDDEN, nullptr}};
    // The leading 3 is the number of entries in e and has to change with it.
    static const EnumStrs t = {3, e};
    return &t;
}

// Own records in declared order (the listing order).
constexpr int kRecordCount = 8;
// The indexes 0 to 7 must fill exactly kRecordCount slots, and their order is what the listing
// tests compare line by line.
inline void fillRecords(PropRecord* r)
{
    // Shared form for the double records; it leaves the factory value alone, which is why Width
    // gets its own in a separate statement.
    auto real = [](const char* name, PropGetDoubleFcn g, PropSetDoubleFcn s, int flags) {
        return PropRecord{.name = name, .get = g, .getConvert = RealProp_to_Matrix, .set = s,
                          .setConvert = Matrix_to_RealProp, .flags = flags, .dataType = pdtReal};
    };
    r[0] = PropRecord{.name = "Label", .get = get_label, .getConvert = StringProp_to_Matrix, .set = set_label,
                      .setConvert = Matrix_to_StringProp, .flags = propALL, .dataType = pdtString,
                      .factoryText = "untitled"};
    r[1] = PropRecord{.name = "Shape", .get = get_shape, .set = set_shape, .flags = propALL, .dataType = pdtEnum,
                      .factoryInt = 0, .enumStrs = shapeEnum()};
    r[2] = real("Width", get_width, set_width, propALL);
    r[2].factoryDouble = 0.5;
    r[3] = PropRecord{.name = "Count", .get = get_count, .getConvert = IntProp_to_Matrix, .set = set_count,
                      .setConvert = Matrix_to_NonNegIntProp, .flags = propALL, .dataType = pdtInt};
    r[4] = real("ReadOnly", get_readOnly, nullptr, propREAD_ONLY);
    r[5] = real("Zeta", get_zeta, set_zeta, propALL);
    // Hidden is kept in status, apart from flags, so Zeta keeps propALL: it is left out of the
    // normal listing yet can still be set and is written when saving.
    r[5].status = propHIDDEN;
    r[6] = PropRecord{.name = "Trigger", .get = get_trigger, .getConvert = IntProp_to_Matrix, .set = set_trigger,
                      .setConvert = Matrix_to_IntProp, .flags = propALL & ~propCOPIED, .dataType = pdtInt};
    r[7] = real("Doom", get_doom, set_doom, propALL & ~propCOPIED);
}

// One instance lives for the whole process, since the class registration and the created objects
// are given the addresses of its table and records. A number of -1 means not yet registered.
struct ClassState {
    int32_t number = -1;
    PropRecord records[kRecordCount];
    ClassPropTable table{};
    GOClassFcns* fcns = nullptr;
};
inline ClassState& gizmo()
{
    static ClassState c;
    return c;
}

inline void destroyData(GObject* o)
{
    // Clearing classData after the delete turns a second call into a no-op.
    if (Data* d = dataOf(o)) {
        utFree(d->label);
        delete d;
        o->classData = nullptr;
    }
}

// The creation function given to utRegisterObjectClass. Objects share the records, table and
// function table of gizmo() and have only their Data to themselves. The class number is read here
// on each creation, so it must already have been stored by setUp.
inline void* gizmoCreate()
{
    ClassState& c = gizmo();
    GObject* o = newGObject();
    goSetClassAndInterface(o, c.number);
    sgo_classfcns(o, c.fcns);
    o->classData = new Data;
    sgo_classprops(o, c.records);
    sgo_classpropcount(o, kRecordCount);
    goAttachClassTable(o, &c.table);
    return o;
}

// Starts the library and registers the class (once per process).
inline void setUp()
{
    // Two separate guards: the library may already be running while the class is still
    // unregistered, and repeated calls from each test must do neither step twice.
    if (!get_root_object())
        pxInitialize();
    ClassState& c = gizmo();
    if (c.number < 0) {
        fillRecords(c.records);
        c.fcns = newClassFcnTable();
        sfn_Destroy(c.fcns, destroyData);
        c.number = utRegisterObjectClass("gizmo", GObject_class, gizmoCreate);
        // The table is built from records that fillRecords has already filled, and must be
        // complete before it is passed to pxRegisterOXClass with the new class number.
        goBuildClassPropertyTable(c.records, kRecordCount, &c.table);
        pxRegisterOXClass(GObject_class, c.number, &c.table, nullptr, nullptr);
    }
}

// A live object of the class under the parent.
inline GObject* make(int32_t classNumber, GObject* parent = nullptr)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(classNumber));
    // The parent is linked before activation. Without one the object is activated unparented. The
    // tests delete the result themselves with oxdDeleteObject.
    if (parent)
        oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}
inline GObject* makeGizmo(GObject* parent = nullptr) { return make(gizmo().number, parent); }

// ---- arguments and calls -------------------------------------------------------------------

inline nxArray* str(const char* s) { return nxCreateString(s); }
inline nxArray* num(double v) { return nxCreateDoubleScalar(v); }
inline nxArray* row(std::initializer_list<double> values)
{
    nxArray* a = nxCreateDoubleMatrix(1, values.size());
    size_t i = 0;
    for (double v : values)
        nxGetPr(a)[i++] = v;
    return a;
}
// Builds a 1 by n row of handles stored as doubles, the form in which the gateways take objects.
// Each pointer must be to a live object, because its header is read here.
inline nxArray* hrow(std::initializer_list<GObject*> objects)
{
    nxArray* a = nxCreateDoubleMatrix(1, objects.size());
    size_t i = 0;
    for (GObject* o : objects)
        nxGetPr(a)[i++] = o->header.handle;
    return a;
}
inline nxArray* cellRow(std::initializer_list<nxArray*> items)
{
    nxArray* c = nxCreateCellMatrix(1, items.size());
    size_t i = 0;
    for (nxArray* a : items)
        nxSetCell(c, i++, a);
    return c;
}

// A gateway call the way the host makes it; the outputs are persistent and
// destroyed with the Call.
struct Call {
    std::vector<nxArray*> outputs;
    Call(nxGateway gateway, int nlhs, std::vector<nxArray*> args)
    {
        // At least one slot exists even for nlhs 0, so out() can be used after a call without
        // outputs; it gives null if the gateway left the slot alone. The gateway itself still
        // receives the unchanged nlhs.
        outputs.assign(static_cast<size_t>(nlhs > 0 ? nlhs : 1), nullptr);
        nxCallGateway(gateway, nlhs, outputs.data(), static_cast<int>(args.size()), args.data());
    }
    ~Call()
    {
        for (nxArray* a : outputs)
            nxDestroyArray(a);
    }
    // Copying is ruled out because two Calls would destroy the same outputs.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    nxArray* out(size_t i = 0) const { return outputs[i]; }
};

// The error of a gateway call ("(no error)" when it succeeds).
inline std::string callError(nxGateway gateway, int nlhs, std::vector<nxArray*> args)
{
    // The Call begins and ends inside the lambda, so its outputs are already destroyed on return
    // and only the error text is left.
    return errorOf([&] { Call c(gateway, nlhs, std::move(args)); });
}

// Console output captured for the scope.
struct Console {
    // Static because sink has no object to write to. The text outlives its Console until the next
    // one clears it, so scopes must not be nested: an inner one would erase what the outer had
    // captured.
    static std::string& text()
    {
        static std::string t;
        return t;
    }
    static void sink(const char* s) { text() += s; }
    utPrintSink old;
    Console() : old(utSetPrintSink(sink)) { text().clear(); }
    ~Console() { utSetPrintSink(old); }
};

inline std::string textOf(const nxArray* a) { return nxToStdString(a); }

} // namespace bitest
