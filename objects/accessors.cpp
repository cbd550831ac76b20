// The go and h accessor families (include/tqpx_access.h): typed reads and
// writes of a property reached by object or handle and name, the list forms
// goSet and hSet, and the helpers the pmo and pm sources share
// (objects/accessors.h).
//
// Divisions: shared helpers; name resolution; go set forms; go get forms;
// release and copy; go list form; h family.
//
// A name resolves through the engine's goFindRecordByName, which raises
// nothing: a plain name is looked up in the object's own class table; a
// "Default"/"Factory" name in the table of the class its rest begins with. A
// single form acts only when its kind is the record's storage kind, so no
// typed primitive is ever called with a value of another width.
#include "objects/accessors.h"

#include <string>

#include "include/tqpx_handles.h"
#include "objects/bridge/pxbridge.h"
#include "objects/defaults.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/ox.h"
#include "platform/ut.h"

// ---- shared helpers --------------------------------------------------------------------------------

OXClient* goAccessClient() { return OXClient::internal(); }

bool goAccessValueInKind(const AccessValue& value, PropValueKind kind, int32_t* i, double* d, void** p)
{
    switch (kind) {
    case pvkInt:
        if (value.kind == AccessValue::Int)
            *i = value.i;
        else if (value.kind == AccessValue::Double)
            *i = utDbl2Int(value.d);
        else
            return false;
        return true;
    case pvkDouble:
        if (value.kind == AccessValue::Int)
            *d = static_cast<double>(value.i);
        else if (value.kind == AccessValue::Double)
            *d = value.d;
        else
            return false;
        return true;
    case pvkPointer:
        if (value.kind != AccessValue::Pointer)
            return false;
        *p = value.p;
        return true;
    default:
        return false;
    }
}

void goAccessSetRecord(const PropRecord* record, GObject* object, PropValueKind kind, int32_t i, double d,
                       void* p)
{
    const bool framework = record->pxInfo != nullptr;
    switch (kind) {
    case pvkInt: goSetIntPropEx(record, object, i, framework, goAccessClient()); break;
    case pvkDouble: goSetDoublePropEx(record, object, d, framework, goAccessClient()); break;
    case pvkPointer: goSetPointerPropEx(record, object, p, framework, goAccessClient()); break;
    default: break;
    }
}

goAccessListBracket::goAccessListBracket(GObject* object) : object_(object), iface_(object ? object->oxi : nullptr)
{
    oxiGetReference(iface_);
    goBeginEraseUpdate(object_);
}

goAccessListBracket::~goAccessListBracket()
{
    if (!ended_)
        goSetEraseNow(false);
    oxiReleaseReference(iface_);
}

// An object without an interface is never deleted under the list.
bool goAccessListBracket::objectGone() const { return iface_ && oxiIsDestroyed(iface_); }

void goAccessListBracket::end()
{
    ended_ = true;
    if (objectGone()) {
        goSetEraseNow(false);
        return;
    }
    goEndEraseUpdate(object_);
}

// ---- name resolution --------------------------------------------------------------------------------

namespace {

// The name's record when its storage kind is `kind`.
bool resolve(GObject* object, const char* name, PropValueKind kind, goNamedRecord* out)
{
    if (!object || !name)
        return false;
    *out = goFindRecordByName(object, name);
    return out->record && propValueKind(out->record) == kind;
}

// The key of a default value: the class name followed by the property name,
// as the record spells them.
std::string defaultKey(const goNamedRecord& n)
{
    const char* cls = utGetClassName(n.classNumber);
    return std::string(cls ? cls : "") + n.record->name;
}

// The first default of the key in the object's defaults chain (the object's
// own list, then its ancestors'), by address of the raw value; null when none.
const void* findDefaultInChain(GObject* object, const std::string& key)
{
    return object->defaults ? goFindDefault(key.c_str(), object->defaults) : nullptr;
}

// The address of the value a Default or Factory name answers, or null. A
// default entry holds a pointer value as a void*; the factory value of a
// string is the record's const char* (*fromDefault tells which).
const void* storedValueAddress(GObject* object, const goNamedRecord& n, bool* fromDefault = nullptr)
{
    if (fromDefault)
        *fromDefault = false;
    if (n.kind == propRefDEFAULT) {
        if (const void* found = findDefaultInChain(object, defaultKey(n))) {
            if (fromDefault)
                *fromDefault = true;
            return found;
        }
    }
    PropFactoryAddressFcn factory = prop_factory_value(n.record);
    return factory ? factory(n.record) : nullptr;
}

void* storedPointer(GObject* object, const goNamedRecord& n)
{
    bool fromDefault = false;
    const void* at = storedValueAddress(object, n, &fromDefault);
    if (!at)
        return nullptr;
    if (!fromDefault && n.record->dataType == pdtString)
        return const_cast<char*>(*static_cast<const char* const*>(at));
    return *static_cast<void* const*>(at);
}

// A set of a resolved name with a value of the record's kind.
void setNamed(GObject* object, const goNamedRecord& n, PropValueKind kind, int32_t i, double d, void* p)
{
    if (n.kind == propRefCLASS) {
        goAccessSetRecord(n.record, object, kind, i, d, p);
        return;
    }
    if (n.kind != propRefDEFAULT)
        return;   // a Factory name: factory values are never set
    const std::string key = defaultKey(n);
    switch (kind) {
    case pvkInt: goStoreIntDefault(key.c_str(), i, object->defaults); break;
    case pvkDouble: goStoreDoubleDefault(key.c_str(), d, object->defaults); break;
    case pvkPointer: {
        // The list takes what it is given; the caller's value stays the
        // caller's, as in a plain set, so the list gets a copy.
        if (!goPropValuesCopyable(n.record))
            return;
        void* mine = goCopyPropValue(n.record, p);
        try {
            goStorePointerDefault(key.c_str(), mine, object->defaults);
        } catch (...) {
            goFreePropValue(n.record, mine);
            throw;
        }
        break;
    }
    default: break;
    }
}

} // namespace

// ---- go set forms --------------------------------------------------------------------------------------

int goSetInt(GObject* object, const char* name, int32_t value)
{
    goNamedRecord n;
    if (resolve(object, name, pvkInt, &n))
        setNamed(object, n, pvkInt, value, 0.0, nullptr);
    return 0;
}

int goSetDouble(GObject* object, const char* name, double value)
{
    goNamedRecord n;
    if (resolve(object, name, pvkDouble, &n))
        setNamed(object, n, pvkDouble, 0, value, nullptr);
    return 0;
}

int goSetHandle(GObject* object, const char* name, double value) { return goSetDouble(object, name, value); }

int goSetPointer(GObject* object, const char* name, void* value)
{
    goNamedRecord n;
    if (resolve(object, name, pvkPointer, &n))
        setNamed(object, n, pvkPointer, 0, 0.0, value);
    return 0;
}

// ---- go get forms ---------------------------------------------------------------------------------------

int32_t goGetInt(GObject* object, const char* name)
{
    goNamedRecord n;
    if (!resolve(object, name, pvkInt, &n))
        return 0;
    if (n.kind == propRefCLASS)
        return goGetIntPropEx(n.record, object, n.record->pxInfo != nullptr, goAccessClient());
    const void* at = storedValueAddress(object, n);
    return at ? *static_cast<const int*>(at) : 0;
}

double goGetDouble(GObject* object, const char* name)
{
    goNamedRecord n;
    if (!resolve(object, name, pvkDouble, &n))
        return 0.0;
    if (n.kind == propRefCLASS)
        return goGetDoublePropEx(n.record, object, n.record->pxInfo != nullptr, goAccessClient());
    const void* at = storedValueAddress(object, n);
    return at ? *static_cast<const double*>(at) : 0.0;
}

double goGetHandle(GObject* object, const char* name) { return goGetDouble(object, name); }

void* goGetPointer(GObject* object, const char* name)
{
    goNamedRecord n;
    if (!resolve(object, name, pvkPointer, &n))
        return nullptr;
    if (n.kind == propRefCLASS)
        return goGetPointerPropEx(n.record, object, n.record->pxInfo != nullptr, goAccessClient());
    return storedPointer(object, n);
}

// ---- release and copy --------------------------------------------------------------------------------------

void goReleasePointer(GObject* object, const char* name, void* value)
{
    goNamedRecord n;
    if (!resolve(object, name, pvkPointer, &n) || n.kind != propRefCLASS)
        return;   // default and factory pointers are answered as stored
    goReleasePointerProp(n.record, object, value);
}

void* goCopyPointer(GObject* object, const char* name, const void* value)
{
    goNamedRecord n;
    if (!resolve(object, name, pvkPointer, &n))
        return nullptr;
    return goCopyPropValue(n.record, value);
}

// ---- go list form -------------------------------------------------------------------------------------------

int goSet(GObject* object, const AccessNamedValue* entries, size_t count)
{
    if (!object || !entries)
        return 0;
    goAccessListBracket bracket(object);
    for (size_t e = 0; e < count && entries[e].name; ++e) {
        if (bracket.objectGone())
            break;
        const goNamedRecord n = goFindRecordByName(object, entries[e].name);
        if (!n.record)
            continue;
        const PropValueKind kind = propValueKind(n.record);
        int32_t i = 0;
        double d = 0.0;
        void* p = nullptr;
        if (!goAccessValueInKind(entries[e].value, kind, &i, &d, &p))
            continue;
        setNamed(object, n, kind, i, d, p);
    }
    bracket.end();
    return 0;
}

int goSet(GObject* object, std::initializer_list<AccessNamedValue> entries)
{
    return goSet(object, entries.begin(), entries.size());
}

// ---- h family ----------------------------------------------------------------------------------------------------

int hSetInt(double handle, const char* name, int32_t value) { return goSetInt(handle2pointer(handle), name, value); }
int hSetDouble(double handle, const char* name, double value)
{
    return goSetDouble(handle2pointer(handle), name, value);
}
int hSetHandle(double handle, const char* name, double value)
{
    return goSetHandle(handle2pointer(handle), name, value);
}
int hSetPointer(double handle, const char* name, void* value)
{
    return goSetPointer(handle2pointer(handle), name, value);
}
int hSet(double handle, const AccessNamedValue* entries, size_t count)
{
    return goSet(handle2pointer(handle), entries, count);
}
int hSet(double handle, std::initializer_list<AccessNamedValue> entries)
{
    return goSet(handle2pointer(handle), entries.begin(), entries.size());
}

int32_t hGetInt(double handle, const char* name) { return goGetInt(handle2pointer(handle), name); }
double hGetDouble(double handle, const char* name) { return goGetDouble(handle2pointer(handle), name); }
double hGetHandle(double handle, const char* name) { return goGetHandle(handle2pointer(handle), name); }
void* hGetPointer(double handle, const char* name) { return goGetPointer(handle2pointer(handle), name); }
void hReleasePointer(double handle, const char* name, void* value)
{
    goReleasePointer(handle2pointer(handle), name, value);
}
