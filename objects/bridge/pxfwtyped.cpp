// Framework-typed property records (codes 6, 7, 8): their getters and setters
// on the wrapped outside object, conversions, comparison and factory values.
#include "objects/bridge/pxfwtyped.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "include/tqpx_framework.h"
#include "objects/gobject.h"
#include "objects/bridge/pxbridge.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"

namespace {

// Registry of the records made by pxNewFrameworkTypedRecord and not yet freed. Membership is what
// permits the cast from a PropRecord to a PXFrameworkTypedRecord, so a record must enter and leave
// it together with its memory.
std::set<const PropRecord*>& madeRecords()
{
    static std::set<const PropRecord*> records;
    return records;
}

// Pointer values handed out by the getters, with the outside info that releases them.
std::map<void*, OXPropInfo*>& handedOut()
{
    // The generic release slot receives only the pointer, without its record, so the getter notes
    // here which property info the value came from.
    static std::map<void*, OXPropInfo*> values;
    return values;
}

OXInterface* ownInterface(GObject* object) { return object ? object->oxi : nullptr; }
pxWrappedInterfaceFcn gWrapped = ownInterface;

// A null hook falls back to the object's own interface, and a null object yields a null interface
// from there.
OXInterface* wrapped(GObject* object) { return gWrapped ? gWrapped(object) : ownInterface(object); }
OXPropInfo* outsideOf(const PropRecord* record) { return pxOutsidePropInfo(record); }
// The data type is asked for on each call rather than cached, so the record itself holds nothing
// but the property info.
OXDataType* typeOf(const PropRecord* record) { return oxpiGetDataType(outsideOf(record)); }
int sizeOf(const PropRecord* record) { return oxdtGetStorageSize(typeOf(record)); }

// A value at an outside storage size.
union Stored {
    int8_t b;
    int16_t s;
    int32_t i;
    float f;
    double d;
};

// Narrows an int to the outside storage size, because the outside type reads its value through a
// pointer at that width. The value wraps instead of being clamped: 200 at size 1 keeps the byte
// 0xC8 and reads back through readInt as -56, while 300 becomes 44. Returns false for other sizes
// and leaves *out unset.
bool storeInt(int value, int size, Stored* out)
{
    switch (size) {
    case 1: out->b = static_cast<int8_t>(static_cast<uint8_t>(static_cast<unsigned>(value) & 0xffu)); return true;
    case 2: out->s = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(value) & 0xffffu)); return true;
    case 4: out->i = value; return true;
    default: return false;
    }
}

// Counterpart of storeInt: the signed pointer types extend the sign, so a stored byte 0xFF reads
// as -1. Sizes other than 1, 2 and 4 read as 0 without touching the memory.
int readInt(const void* value, int size)
{
    switch (size) {
    case 1: return *static_cast<const int8_t*>(value);
    case 2: return *static_cast<const int16_t*>(value);
    case 4: return *static_cast<const int32_t*>(value);
    default: return 0;
    }
}

// Same contract as storeInt for the two floating sizes. At size 4 the value is rounded to float,
// so 0.1 does not come back from readDouble as the same double.
bool storeDouble(double value, int size, Stored* out)
{
    switch (size) {
    case 4: out->f = static_cast<float>(value); return true;
    case 8: out->d = value; return true;
    default: return false;
    }
}

double readDouble(const void* value, int size)
{
    switch (size) {
    case 4: return *static_cast<const float*>(value);
    case 8: return *static_cast<const double*>(value);
    default: return 0.0;
    }
}

// ---- getters, setters and release ----------------------------------------------------------------

int getInt(GObject* object, const PropRecord* record) { return oxdGetInt(wrapped(object), outsideOf(record), nullptr); }
void setInt(GObject* object, int value, const PropRecord* record)
{
    oxdSetInt(wrapped(object), value, outsideOf(record), nullptr);
}
double getDouble(GObject* object, const PropRecord* record)
{
    return oxdGetDouble(wrapped(object), outsideOf(record), nullptr);
}
void setDouble(GObject* object, double value, const PropRecord* record)
{
    oxdSetDouble(wrapped(object), value, outsideOf(record), nullptr);
}
// Only non-null values are recorded, so a null result needs no release. The entry stays until
// releasePointer is given the same pointer.
void* getPointer(GObject* object, const PropRecord* record)
{
    void* value = oxdGetPointer(wrapped(object), outsideOf(record), nullptr);
    if (value)
        handedOut()[value] = outsideOf(record);
    return value;
}
void setPointer(GObject* object, void* value, const PropRecord* record)
{
    oxdSetPointer(wrapped(object), value, outsideOf(record), nullptr);
}
// Hands a getter's value back through the property info that supplied it. A pointer that is not in
// the table, null included, is ignored, so values from other sources can pass through here
// unharmed.
void releasePointer(void* value)
{
    auto it = handedOut().find(value);
    if (it == handedOut().end())
        return;
    // The info is copied out and the entry erased before the release call, since erasing
    // invalidates the iterator and the address may be reused once the value is gone.
    OXPropInfo* info = it->second;
    handedOut().erase(it);
    oxiRelease(nullptr, info, value);
}

// ---- conversions to host arrays ------------------------------------------------------------------------

nxArray* orZero(nxArray* value) { return value ? value : nxCreateDoubleScalar(0); }

// Converts the live property when there is an object, otherwise the int at address, otherwise 0.
// The value is first narrowed into Stored, because the outside type is given an address and
// expects its own width there. An unsupported size or a null conversion result gives the scalar 0.
nxArray* intToMatrix(const PropRecord* record, GObject* object, DefaultsNode*, const void* address, const EnumStrs*)
{
    const int v = object ? goGetIntProp(record, object) : address ? *static_cast<const int*>(address) : 0;
    Stored stored;
    if (!storeInt(v, sizeOf(record), &stored))
        return nxCreateDoubleScalar(0);
    return orZero(oxdtConvertToNumora(typeOf(record), &stored));
}

nxArray* doubleToMatrix(const PropRecord* record, GObject* object, DefaultsNode*, const void* address,
                        const EnumStrs*)
{
    const double v = object ? goGetDoubleProp(record, object) : address ? *static_cast<const double*>(address) : 0.0;
    Stored stored;
    if (!storeDouble(v, sizeOf(record), &stored))
        return nxCreateDoubleScalar(0);
    return orZero(oxdtConvertToNumora(typeOf(record), &stored));
}

// Unlike the number versions, the outside type receives the pointer itself, not the address of a
// variable holding it. A value read from an object is borrowed through the getter and must be
// released on both the normal and the throwing path; a value found at address belongs to its
// holder and is not released here.
nxArray* pointerToMatrix(const PropRecord* record, GObject* object, DefaultsNode*, const void* address,
                         const EnumStrs*)
{
    void* v = object ? goGetPointerProp(record, object) : address ? *static_cast<void* const*>(address) : nullptr;
    nxArray* result = nullptr;
    try {
        result = oxdtConvertToNumora(typeOf(record), v);
    } catch (...) {
        if (object)
            goReleasePointerProp(record, object, v);
        throw;
    }
    if (object)
        goReleasePointerProp(record, object, v);
    // A missing result becomes an empty 0-by-0 matrix here, where the number kinds give a scalar
    // 0.
    return result ? result : nxCreateDoubleMatrix(0, 0);
}

// ---- conversions from host arrays -------------------------------------------------------------------------

// The plain conversions: false when the outside type refuses the value.
bool plainInt(const nxArray* value, const PropRecord* record, int* out)
{
    OXDataType* type = typeOf(record);
    void* converted = oxdtConvertFromNumora(type, value);
    if (!converted)
        return false;
    *out = readInt(converted, sizeOf(record));
    // The number has already been copied into *out, so the converted storage can go; reading it
    // after this call would touch freed memory.
    oxdtDestroy(type, converted);
    return true;
}

bool plainDouble(const nxArray* value, const PropRecord* record, double* out)
{
    OXDataType* type = typeOf(record);
    void* converted = oxdtConvertFromNumora(type, value);
    if (!converted)
        return false;
    *out = readDouble(converted, sizeOf(record));
    oxdtDestroy(type, converted);
    return true;
}

// With an object the value goes to the property; without one it is stored as a default under
// defaultName. A refused value returns propCONVERT_BAD before either is changed.
int intSetConvert(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                  const char* defaultName, const EnumStrs*)
{
    int v = 0;
    if (!plainInt(value, record, &v))
        return propCONVERT_BAD;
    if (object)
        goSetIntProp(record, object, v);
    else
        goStoreIntDefault(defaultName, v, defaults);
    return propCONVERT_OK;
}

int doubleSetConvert(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                     const char* defaultName, const EnumStrs*)
{
    double v = 0.0;
    if (!plainDouble(value, record, &v))
        return propCONVERT_BAD;
    if (object)
        goSetDoubleProp(record, object, v);
    else
        goStoreDoubleDefault(defaultName, v, defaults);
    return propCONVERT_OK;
}

// Follows the same two targets as the number versions, but here ownership of the converted value
// matters: it passes to the defaults list only when storing succeeds, and otherwise stays with
// this function, which must destroy it.
int pointerSetConvert(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                      const char* defaultName, const EnumStrs*)
{
    OXDataType* type = typeOf(record);
    void* converted = oxdtConvertFromNumora(type, value);
    if (!converted)
        return propCONVERT_BAD;
    if (!object) {
        // The defaults list owns the value from here; it copies and releases
        // it through the outside type (goCopyPropValue, goFreePropValue).
        try {
            goStorePointerDefault(defaultName, converted, defaults);
        } catch (...) {
            // The store did not complete, so the value is still owned here and would leak without
            // this call.
            oxdtDestroy(type, converted);
            throw;
        }
        return propCONVERT_OK;
    }
    try {
        goSetPointerProp(record, object, converted);
    } catch (...) {
        oxdtDestroy(type, converted);
        throw;
    }
    // Setting the property does not transfer the converted value, so it is destroyed after success
    // just as after an exception.
    oxdtDestroy(type, converted);
    return propCONVERT_OK;
}

// ---- comparisons -----------------------------------------------------------------------------------------

bool compareInts(const void* a, const void* b, const PropRecord* record)
{
    // Two null addresses are equal and a null differs from any value. Otherwise both ints are
    // narrowed before the outside type compares them, so at size 1 the values 256 and 0 compare as
    // the same byte.
    const int size = sizeOf(record);
    Stored sa, sb;
    if (!a || !b)
        return a == b;
    if (!storeInt(*static_cast<const int*>(a), size, &sa) || !storeInt(*static_cast<const int*>(b), size, &sb))
        return false;
    return oxdtIsEqual(typeOf(record), &sa, &sb);
}

bool compareDoubles(const void* a, const void* b, const PropRecord* record)
{
    const int size = sizeOf(record);
    Stored sa, sb;
    if (!a || !b)
        return a == b;
    if (!storeDouble(*static_cast<const double*>(a), size, &sa) ||
        !storeDouble(*static_cast<const double*>(b), size, &sb))
        return false;
    return oxdtIsEqual(typeOf(record), &sa, &sb);
}

// A null address counts as a null pointer, so it reaches the outside type exactly like an address
// that holds null. The outside type decides what equality means, which may be more than comparing
// addresses.
bool comparePointers(const void* a, const void* b, const PropRecord* record)
{
    const void* va = a ? *static_cast<void* const*>(a) : nullptr;
    const void* vb = b ? *static_cast<void* const*>(b) : nullptr;
    return oxdtIsEqual(typeOf(record), va, vb);
}

// Fills the factory slot that matches the record's code. Numbers are copied out at the outside
// size and default to 0 when the property has no factory value. The pointer kind keeps the outside
// property's own pointer without copying it, so it must not be freed through the record.
void factoryInit(PropRecord* record)
{
    OXPropInfo* outside = outsideOf(record);
    const void* factory = outside ? outside->getFactoryDefault() : nullptr;
    const int size = sizeOf(record);
    switch (record->dataType) {
    case pdtFrameworkInt: record->factoryInt = factory ? readInt(factory, size) : 0; break;
    case pdtFrameworkDouble: record->factoryDouble = factory ? readDouble(factory, size) : 0.0; break;
    default: record->factoryPointer = const_cast<void*>(factory); break;
    }
}

} // namespace

bool pxFrameworkTypedEqual(const PropRecord* record, const void* a, const void* b)
{
    switch (record->dataType) {
    case pdtFrameworkInt: return compareInts(a, b, record);
    case pdtFrameworkDouble: return compareDoubles(a, b, record);
    default: return comparePointers(a, b, record);
    }
}

// On refusal the number kinds leave *out untouched, whereas the pointer kind writes null there.
// Callers should therefore rely on the return value.
bool pxFrameworkTypedFromMatrix(const nxArray* value, const PropRecord* record, void* out)
{
    if (!record || !outsideOf(record) || !out)
        return false;
    switch (record->dataType) {
    case pdtFrameworkInt: return plainInt(value, record, static_cast<int*>(out));
    case pdtFrameworkDouble: return plainDouble(value, record, static_cast<double*>(out));
    default: {
        void* converted = oxdtConvertFromNumora(typeOf(record), value);
        // out is the untyped address of a pointer variable, so the pointer's bytes are copied into
        // it, not the object it points to.
        std::memcpy(out, &converted, sizeof converted);
        return converted != nullptr;
    }
    }
}

void* pxFrameworkTypedCopy(const PropRecord* record, const void* value)
{
    return value ? oxdtCopy(typeOf(record), value) : nullptr;
}

void pxFrameworkTypedDestroy(const PropRecord* record, void* value)
{
    if (value)
        oxdtDestroy(typeOf(record), value);
}

// Chooses the record's code and its matching set of functions from the outside type. The get, set
// and convert slots must all belong to the same code, since each set assumes its own C++ value
// type. A null type is treated as a pointer kind.
PropRecord* pxNewFrameworkTypedRecord(OXPropInfo* outside)
{
    if (!outside)
        return nullptr;
    OXDataType* type = oxpiGetDataType(outside);
    const int size = oxdtGetStorageSize(type);
    const int kind = type ? type->getTypeKind() : oxKIND_POINTER;
    auto* made = new PXFrameworkTypedRecord{};
    made->outside = outside;
    PropRecord& r = made->record;
    const char* name = outside->getName();
    // The record keeps its own copy of the name, which pxFreeFrameworkTypedRecord deletes with the
    // array form.
    auto* copy = new char[std::strlen(name) + 1];
    std::memcpy(copy, name, std::strlen(name) + 1);
    r.name = copy;
    r.flags = 0x33b;
    r.status = propNORMAL;
    // Kind is tested along with size because size alone is ambiguous: a 4-byte float, or a pointer
    // type reporting 4 bytes, would otherwise be taken for an int.
    if (kind != oxKIND_POINTER && kind != oxKIND_FLOAT && kind != oxKIND_DOUBLE && (size == 1 || size == 2 || size == 4)) {
        r.dataType = pdtFrameworkInt;
        r.get = getInt;
        r.set = setInt;
        r.getConvert = intToMatrix;
        r.setConvert = intSetConvert;
    } else if (kind == oxKIND_FLOAT || kind == oxKIND_DOUBLE) {
        r.dataType = pdtFrameworkDouble;
        r.get = getDouble;
        r.set = setDouble;
        r.getConvert = doubleToMatrix;
        r.setConvert = doubleSetConvert;
    } else {
        r.dataType = pdtFrameworkPointer;
        r.get = getPointer;
        r.set = setPointer;
        r.getConvert = pointerToMatrix;
        r.setConvert = pointerSetConvert;
        // Only pointer values need releasing, so this slot is filled in this branch alone.
        r.release = releasePointer;
    }
    r.factoryInit = factoryInit;
    // Registration makes pxOutsidePropInfo recognise the record. Before this, the getters and
    // setters would find no property info for it.
    madeRecords().insert(&r);
    return &r;
}

void pxFreeFrameworkTypedRecord(PropRecord* record)
{
    // Erasing doubles as the ownership test: a record not made here erases nothing and is left
    // alone.
    if (!record || !madeRecords().erase(record))
        return;
    // The cast is valid because record is the first member of PXFrameworkTypedRecord, so both
    // share one address. The whole structure must be deleted, not just the record.
    auto* made = reinterpret_cast<PXFrameworkTypedRecord*>(record);
    delete[] record->name;
    delete made;
}

OXPropInfo* pxOutsidePropInfo(const PropRecord* record)
{
    // The set is checked before the cast, because a PropRecord made elsewhere has no property info
    // behind it and reading that field would run past its end.
    if (!record || !madeRecords().count(record))
        return nullptr;
    return reinterpret_cast<const PXFrameworkTypedRecord*>(record)->outside;
}

// Passing null restores the default lookup. The returned function lets a caller put the former
// hook back afterwards.
pxWrappedInterfaceFcn pxSetWrappedInterfaceFcn(pxWrappedInterfaceFcn fcn)
{
    pxWrappedInterfaceFcn previous = gWrapped;
    gWrapped = fcn ? fcn : ownInterface;
    return previous;
}
