// Two classes the accessor tests register: "accsample" and "accother", each
// with its own records of every storage kind stored in its class data, so
// that a test can see what reached the class setter and what a getter read.
//
// accsample: Count (int, factory 7), Level (double, factory 2.5), Peer
// (handle), Label (string, factory "factory label", counted release), XLim
// (double) with its Mode companion XLimMode (int, linked), Doomed (int: the
// setter deletes the object), Consume (int: the setter consumes erase-now).
// accother: Width (double), Count (int), Aardvark and Antelope (int) and Zebra
// (a pointer type without copy),
// so its property numbers differ from accsample's.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "include/tqpx_access.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "objects/propertymap.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace acc {

struct SampleData {
    int count;
    double level;
    double peer;
    char* label;
    double xlim;
    int xlimMode;
    double width;
    int aardvark;
    void* zebra;
    std::vector<int>* countSets;       // every value the Count setter received
    std::vector<int>* eraseNowSeen;    // erase-now during each Count set
    std::vector<int>* drawNowSeen;     // draw-now during each Count set
};

inline int& releaseCount()
{
    static int n = 0;
    return n;
}
inline int32_t& sampleClass()
{
    static int32_t n = -1;
    return n;
}
inline int32_t& otherClass()
{
    static int32_t n = -1;
    return n;
}

inline SampleData* dataOf(GObject* o) { return static_cast<SampleData*>(ggo_classdata(o)); }

// ---- accessors of the records ----------------------------------------------------------------

inline int getCount(GObject* o, const PropRecord*) { return dataOf(o)->count; }
inline void setCount(GObject* o, int v, const PropRecord*)
{
    if (v == -99)
        nxErrMsgTxt("Count may not be -99");
    SampleData* d = dataOf(o);
    d->count = v;
    d->countSets->push_back(v);
    d->eraseNowSeen->push_back(goEraseNowIsOn());
    d->drawNowSeen->push_back(goDrawNowIsOn());
}
inline double getLevel(GObject* o, const PropRecord*) { return dataOf(o)->level; }
inline void setLevel(GObject* o, double v, const PropRecord*) { dataOf(o)->level = v; }
inline double getPeer(GObject* o, const PropRecord*) { return dataOf(o)->peer; }
inline void setPeer(GObject* o, double v, const PropRecord*) { dataOf(o)->peer = v; }
inline void* getLabel(GObject* o, const PropRecord*)
{
    const char* t = dataOf(o)->label;
    return utStrdup(t ? t : "");
}
inline void setLabel(GObject* o, void* v, const PropRecord*)
{
    SampleData* d = dataOf(o);
    char* copy = utStrdup(v ? static_cast<const char*>(v) : "");
    utFree(d->label);
    d->label = copy;
}
inline void releaseLabel(void* v)
{
    ++releaseCount();
    utFree(v);
}
inline double getXLim(GObject* o, const PropRecord*) { return dataOf(o)->xlim; }
inline void setXLim(GObject* o, double v, const PropRecord*) { dataOf(o)->xlim = v; }
inline int getXLimMode(GObject* o, const PropRecord*) { return dataOf(o)->xlimMode; }
inline void setXLimMode(GObject* o, int v, const PropRecord*) { dataOf(o)->xlimMode = v; }
inline int getZero(GObject*, const PropRecord*) { return 0; }
inline void setDoomed(GObject* o, int, const PropRecord*) { oxdDeleteObject(o); }
inline void setConsume(GObject*, int v, const PropRecord*)
{
    if (v)
        goSetEraseNow(false);   // as an erase-mode object erasing itself in place
}
inline double getWidth(GObject* o, const PropRecord*) { return dataOf(o)->width; }
inline void setWidth(GObject* o, double v, const PropRecord*) { dataOf(o)->width = v; }
inline int getAardvark(GObject* o, const PropRecord*) { return dataOf(o)->aardvark; }
inline void setAardvark(GObject* o, int v, const PropRecord*) { dataOf(o)->aardvark = v; }
inline void* getZebra(GObject* o, const PropRecord*) { return dataOf(o)->zebra; }
inline void setZebra(GObject* o, void* v, const PropRecord*) { dataOf(o)->zebra = v; }

constexpr int kRW = propSETTABLE | propDEFAULTABLE;

inline PropRecord* sampleRecords()
{
    static PropRecord r[] = {
        {.name = "Count", .get = getCount, .set = setCount, .flags = kRW, .dataType = pdtInt, .factoryInt = 7},
        {.name = "Level", .get = getLevel, .set = setLevel, .flags = kRW, .dataType = pdtReal,
         .factoryDouble = 2.5},
        {.name = "Peer", .get = getPeer, .set = setPeer, .flags = kRW, .dataType = pdtHandle,
         .factoryDouble = -1.0},
        {.name = "Label", .get = getLabel, .set = setLabel, .flags = kRW, .dataType = pdtString,
         .factoryText = "factory label", .release = releaseLabel},
        {.name = "XLim", .get = getXLim, .set = setXLim, .flags = kRW, .dataType = pdtReal},
        {.name = "XLimMode", .get = getXLimMode, .set = setXLimMode, .flags = kRW, .dataType = pdtInt,
         .factoryInt = 1},
        {.name = "Doomed", .get = getZero, .set = setDoomed, .flags = kRW, .dataType = pdtInt},
        {.name = "Consume", .get = getZero, .set = setConsume, .flags = kRW, .dataType = pdtInt},
    };
    return r;
}
constexpr int kSampleRecordCount = 8;

inline PropRecord* otherRecords()
{
    static PropRecord r[] = {
        {.name = "Width", .get = getWidth, .set = setWidth, .flags = kRW, .dataType = pdtReal},
        {.name = "Count", .get = getCount, .set = setCount, .flags = kRW, .dataType = pdtInt},
        {.name = "Aardvark", .get = getAardvark, .set = setAardvark, .flags = kRW, .dataType = pdtInt},
        {.name = "Zebra", .get = getZebra, .set = setZebra, .flags = kRW, .dataType = pdtFrameworkPointer},
        {.name = "Antelope", .get = getZero, .set = setAardvark, .flags = kRW, .dataType = pdtInt},
    };
    return r;
}
constexpr int kOtherRecordCount = 5;

inline void destroyData(GObject* o)
{
    SampleData* d = dataOf(o);
    if (!d)
        return;
    utFree(d->label);
    delete d->countSets;
    delete d->eraseNowSeen;
    delete d->drawNowSeen;
    utFree(d);
    sgo_classdata(o, nullptr);
}

inline const GOClassFcns* classFcns()
{
    static GOClassFcns* t = [] {
        GOClassFcns* f = newClassFcnTable();
        sfn_Destroy(f, destroyData);
        sfn_OkToRender(f, [](GObject*, int) { return false; });
        return f;
    }();
    return t;
}

inline GObject* construct(int32_t cls, ClassPropTable* table)
{
    GObject* o = newGObject();
    goSetClassAndInterface(o, cls);
    sgo_classfcns(o, classFcns());
    auto* d = static_cast<SampleData*>(utCalloc(1, sizeof(SampleData)));
    d->countSets = new std::vector<int>;
    d->eraseNowSeen = new std::vector<int>;
    d->drawNowSeen = new std::vector<int>;
    sgo_classdata(o, d);
    goAttachClassTable(o, table);
    o->flags &= ~goFLAG_DIRTY;
    return o;
}

inline ClassPropTable* sampleTable()
{
    static ClassPropTable t = {};
    if (!t.records) {
        goBuildClassPropertyTable(sampleRecords(), kSampleRecordCount, &t);
        PropRecord* xlim = goClassPropTableFind(&t, "XLim");
        PropRecord* mode = goClassPropTableFind(&t, "XLimMode");
        xlim->mode = mode;
        mode->modeOf = xlim;
    }
    return &t;
}
inline ClassPropTable* otherTable()
{
    static ClassPropTable t = {};
    if (!t.records)
        goBuildClassPropertyTable(otherRecords(), kOtherRecordCount, &t);
    return &t;
}

inline void* createSample() { return construct(sampleClass(), sampleTable()); }
inline void* createOther() { return construct(otherClass(), otherTable()); }

// Start-up and the two classes (once per process).
inline void setUpClasses()
{
    if (sampleClass() >= 0)
        return;
    pxInitialize();
    sampleClass() = utRegisterObjectClass("accsample", GObject_class, createSample);
    otherClass() = utRegisterObjectClass("accother", GObject_class, createOther);
    pxRegisterOXClass(GObject_class, sampleClass(), sampleTable(), nullptr, nullptr);
    pxRegisterOXClass(GObject_class, otherClass(), otherTable(), nullptr, nullptr);
}

// A live object of a test class.
inline GObject* make(int32_t cls)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(cls));
    oxiActivate(o->oxi);
    return o;
}

// The position of a record in a class table.
inline int32_t numberOf(const ClassPropTable* t, const char* name)
{
    const PropRecord* r = goClassPropTableFind(t, name);
    return r ? r->index : -1;
}

// The library never frees a map (its callers keep theirs for the process);
// tests free the maps they make.
struct MapDeleter {
    void operator()(PropertyMap* map) const
    {
        if (!map)
            return;
        utFree(map->clientToProperty);
        utFree(map->propertyToClient);
        utFree(map);
    }
};
using MapPtr = std::unique_ptr<PropertyMap, MapDeleter>;
inline MapPtr newMap(const char* className) { return MapPtr(newPropertyMap(className)); }

class AccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpClasses();
        releaseCount() = 0;
    }
};

} // namespace acc
