// A stand-in object for record tests: one slot per storage kind, reached
// through generic getters and setters that keep copies of pointer values with
// the record's data-type copy and release (as class setters do). It is handed
// to the record operations as a GObject* and never read as one.
#pragma once

#include "objects/propdatatype.h"
#include "objects/proprecord.h"

struct FakeObject {
    int i = 0;
    double d = 0.0;
    void* p = nullptr;
    PropReleaseFcn freeP = nullptr;
    int sets = 0;   // setter calls

    FakeObject() = default;
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;
    ~FakeObject()
    {
        if (p && freeP)
            freeP(p);
    }
    GObject* object() { return reinterpret_cast<GObject*>(this); }
};

inline FakeObject* fake(GObject* o) { return reinterpret_cast<FakeObject*>(o); }

inline int fakeGetInt(GObject* o, const PropRecord*) { return fake(o)->i; }
inline double fakeGetDouble(GObject* o, const PropRecord*) { return fake(o)->d; }
inline void* fakeGetPointer(GObject* o, const PropRecord*) { return fake(o)->p; }

inline void fakeSetInt(GObject* o, int v, const PropRecord*)
{
    fake(o)->i = v;
    ++fake(o)->sets;
}
inline void fakeSetDouble(GObject* o, double v, const PropRecord*)
{
    fake(o)->d = v;
    ++fake(o)->sets;
}
inline void fakeSetPointer(GObject* o, void* v, const PropRecord* r)
{
    FakeObject* f = fake(o);
    PropCopyValueFcn copy = prop_copy_value(r);
    void* kept = copy ? copy(v) : v;
    if (f->p && f->freeP)
        f->freeP(f->p);
    f->p = kept;
    f->freeP = prop_free_value(r);
    ++f->sets;
}

// A settable record of a data type with the fake accessors of its kind.
inline PropRecord fakeRecord(const char* name, int dataType, const EnumStrs* table = nullptr)
{
    PropRecord r;
    r.name = name;
    r.dataType = dataType;
    r.flags = propALL;
    r.enumStrs = table;
    switch (pdtStorageKindOf(dataType)) {
    case pvkInt:
        r.get = fakeGetInt;
        r.set = fakeSetInt;
        break;
    case pvkDouble:
        r.get = fakeGetDouble;
        r.set = fakeSetDouble;
        break;
    default:
        r.get = fakeGetPointer;
        r.set = fakeSetPointer;
        break;
    }
    return r;
}
