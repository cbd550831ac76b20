// A graphics class made for the bridge tests ("probe", under GObject), with
// records of the kinds the bridge must publish: an abort-set double (Level), a
// double with a Mode companion (Width, WidthMode), an enumeration with a hidden
// alias and a deprecated entry (Shade), a read-only int (Fixed), a string
// (Label) and an obsolete double (OldLevel). Setters log what they store, and
// may be told to raise or to run a hook.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/propdatatype.h"
#include "objects/propengine_fwd.h"
#include "objects/gobject.h"
#include "platform/ut.h"

// Keeps the values of one test object in a ProbeData hung on its classData and reaches them
// through the getters and setters named in a static record table. The logging setters call
// probeSetHook before they store, so a refused set leaves the old value. setUpProbe fills the
// class number and the table that probeCreate, probeRecord and probeInfo read, so it must run
// before them. BridgeTest calls it for each case and empties the shared log around the case.
// Number, table, records and log are function-local statics, one of each per process.
struct ProbeData {
    double level = 1.0;
    double width = 2.0;
    int widthMode = 1;
    int shade = 0;
    int fixed = 7;
    std::string label;
    double oldLevel = 0.0;
};

struct ProbeLog {
    std::vector<std::string> entries;
    bool raiseOnSet = false;
    std::function<void(GObject*)> onSet;
};

inline ProbeLog& probeLog()
{
    static ProbeLog log;
    return log;
}

inline ProbeData* probeData(GObject* o) { return static_cast<ProbeData*>(o->classData); }

// The refusal comes first, so a refused set leaves no log entry. The onSet hook runs after the
// entry but before the caller stores, and so still reads the old value.
inline void probeSetHook(GObject* o, const std::string& what)
{
    if (probeLog().raiseOnSet)
        nxErrMsgTxt("probe refuses %s", what.c_str());
    probeLog().entries.push_back("set " + what);
    if (probeLog().onSet)
        probeLog().onSet(o);
}

inline double probeGetLevel(GObject* o, const PropRecord*) { return probeData(o)->level; }
inline void probeSetLevel(GObject* o, double v, const PropRecord*)
{
    probeSetHook(o, "Level");
    probeData(o)->level = v;
}
inline double probeGetWidth(GObject* o, const PropRecord*) { return probeData(o)->width; }
inline void probeSetWidth(GObject* o, double v, const PropRecord*)
{
    probeSetHook(o, "Width");
    probeData(o)->width = v;
}
inline int probeGetWidthMode(GObject* o, const PropRecord*) { return probeData(o)->widthMode; }
// Writes no log entry, so a set of Width that also switches the mode shows up in the log as "set
// Width" alone.
inline void probeSetWidthMode(GObject* o, int v, const PropRecord*) { probeData(o)->widthMode = v; }
inline int probeGetShade(GObject* o, const PropRecord*) { return probeData(o)->shade; }
inline void probeSetShade(GObject* o, int v, const PropRecord*)
{
    probeSetHook(o, "Shade");
    probeData(o)->shade = v;
}
inline int probeGetFixed(GObject* o, const PropRecord*) { return probeData(o)->fixed; }
// The pointer leads into the object's own string and holds only until the label is next changed or
// the object destroyed.
inline void* probeGetLabel(GObject* o, const PropRecord*) { return const_cast<char*>(probeData(o)->label.c_str()); }
inline void probeSetLabel(GObject* o, void* v, const PropRecord*)
{
    probeSetHook(o, "Label");
    // A null text is stored as an empty one, since a std::string can't be assigned from a null
    // pointer.
    probeData(o)->label = v ? static_cast<const char*>(v) : "";
}
inline double probeGetOldLevel(GObject* o, const PropRecord*) { return probeData(o)->oldLevel; }
inline void probeSetOldLevel(GObject* o, double v, const PropRecord*) { probeData(o)->oldLevel = v; }

inline const EnumStrs* probeShadeTable()
{
    // The names are chosen for abbreviations: "gree" fits green alone, while "gr" fits green and
    // grey. Value 0 has two names, and value 3 is reached only by the deprecated one.
    static const EnumStrsEntry entries[] = {
        {"red", 0, utENUM_NORMAL, nullptr},
        {"green", 1, utENUM_NORMAL, nullptr},
        {"grey", 2, utENUM_NORMAL, nullptr},
        {"rouge", 0, utENUM_HIDDEN, nullptr},
        {"crimson", 3, utENUM_DEPRECATED, "crimson is deprecated"},
    };
    // The count is written by hand and must follow the entries above.
    static const EnumStrs table = {5, entries};
    return &table;
}

inline const EnumStrs* probeAutoManualTable()
{
    static const EnumStrsEntry entries[] = {{"auto", 1, 0, nullptr}, {"manual", 0, 0, nullptr}};
    static const EnumStrs table = {2, entries};
    return &table;
}

// Sizes the array and is passed to the table build, so it must grow with each record added.
constexpr int kProbeRecordCount = 7;
inline PropRecord* probeRecords()
{
    // Level and Width repeat the starting values of ProbeData as factory values, but Label's
    // "fresh" differs from the empty string of a new object.
    static PropRecord records[kProbeRecordCount] = {
        {.name = "Level", .get = probeGetLevel, .getConvert = RealProp_to_Matrix, .set = probeSetLevel,
         .setConvert = Matrix_to_RealProp, .flags = propALL, .dataType = pdtReal, .factoryDouble = 1.0},
        {.name = "Width", .get = probeGetWidth, .getConvert = RealProp_to_Matrix, .set = probeSetWidth,
         .setConvert = Matrix_to_RealProp, .flags = propALL, .dataType = pdtReal, .factoryDouble = 2.0},
        {.name = "WidthMode", .get = probeGetWidthMode, .set = probeSetWidthMode, .flags = 0x3bf,
         .dataType = pdtEnum, .factoryInt = 1, .enumStrs = probeAutoManualTable()},
        {.name = "Shade", .get = probeGetShade, .set = probeSetShade, .flags = 0x2b,
         .dataType = pdtEnum, .enumStrs = probeShadeTable()},
        {.name = "Fixed", .get = probeGetFixed, .getConvert = IntProp_to_Matrix, .flags = propREAD_ONLY,
         .dataType = pdtInt, .factoryInt = 7},
        {.name = "Label", .get = probeGetLabel, .getConvert = StringProp_to_Matrix, .set = probeSetLabel,
         .setConvert = Matrix_to_StringProp, .flags = 0x51, .dataType = pdtString, .factoryText = "fresh"},
        {.name = "OldLevel", .get = probeGetOldLevel, .getConvert = RealProp_to_Matrix, .set = probeSetOldLevel,
         .flags = propALL, .status = propOBSOLETE, .message = "%s %s is obsolete", .dataType = pdtReal},
    };
    return records;
}

inline int32_t& probeClassNumber()
{
    // Below zero means not registered yet, which setUpProbe tests.
    static int32_t n = -1;
    return n;
}

inline ClassPropTable& probeTable()
{
    static ClassPropTable table = {};
    return table;
}

inline PropRecord* probeRecord(const char* name) { return goClassPropTableFind(&probeTable(), name); }

inline GObject* probeDefaultParent() { return nullptr; }

inline void* probeCreate()
{
    GObject* o = newGObject();
    goSetClassAndInterface(o, probeClassNumber());
    o->classData = new ProbeData();
    // Built at the first creation and shared by all later probes.
    static GOClassFcns* fcns = [] {
        GOClassFcns* t = newClassFcnTable();
        // The object owns its ProbeData, so the destroy function is where it is freed.
        sfn_Destroy(t, [](GObject* object) {
            delete probeData(object);
            object->classData = nullptr;
        });
        return t;
    }();
    sgo_classfcns(o, fcns);
    sgo_classtable(o, &probeTable());
    return o;
}

// Starts the library and registers the probe class (once per process).
inline void setUpProbe()
{
    if (probeClassNumber() >= 0)
        return;
    pxInitialize();
    probeClassNumber() = utRegisterObjectClass("probe", GObject_class, probeCreate);
    goBuildClassPropertyTable(probeRecords(), kProbeRecordCount, &probeTable());
    // The pair can be linked only now, because probeRecord searches the table just built.
    PropRecord* width = probeRecord("Width");
    PropRecord* mode = probeRecord("WidthMode");
    width->mode = mode;
    mode->modeOf = width;
    pxRegisterOXClass(GObject_class, probeClassNumber(), &probeTable(), probeDefaultParent, nullptr);
}

// A live probe object under the parent (null: none).
inline GObject* makeProbe(GObject* parent = nullptr)
{
    auto* o = static_cast<GObject*>(probeCreate());
    if (parent)
        oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}

// The name must be one in the table, as the record found is read without a test.
inline PXPropInfo* probeInfo(const char* name) { return probeRecord(name)->pxInfo; }

// The fixture of the bridge tests: the library started with the probe class,
// every host array made in the case a temporary of the case's call context,
// and the library shut down afterwards.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpProbe();
        probeLog() = ProbeLog{};
        context_ = new nxCallContext;
    }
    void TearDown() override
    {
        // Dropped first, since an onSet hook may refer to locals of the finished case; the context
        // then goes while the library is still up.
        probeLog() = ProbeLog{};
        delete context_;
        pxTerminate();
    }

private:
    nxCallContext* context_ = nullptr;
};
