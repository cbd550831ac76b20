// The pmo and pm accessor families (include/tqpx_access.h): typed reads and
// writes of a property reached by object or handle, property map and client
// index, and the list forms pmoSet and pmSet.
//
// A client index is accepted when it is below the number of records of the
// object's class table and the map translates it to a property number; the
// record at that position of the table is the target. The map is taken to be
// of the object's class; a property number beyond the object's table (a map of
// another class) is refused rather than read past the table.
#include <cstdint>

#include "include/tqpx_handles.h"
#include "objects/accessors.h"
#include "objects/classproptable.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propertymap.h"

namespace {

// Resolves in two steps, client index to property number through the map and property number to
// table slot, and folds each failure into null, which the accessors turn into a no-op or a
// fallback result. With 40 records and a map that sends 5 to 12, index 5 yields records[12], while
// index 40 is refused before the map is consulted.
const PropRecord* mappedRecord(GObject* object, const PropertyMap* map, int32_t index)
{
    if (!object || !map)
        return nullptr;
    const ClassPropTable* table = ggo_classtable(object);
    if (!table || !table->records || index < 0 || index >= table->count)
        return nullptr;
    // The index has been range-checked by now, so the map is only asked about values from 0 to
    // count - 1. A negative answer counts as no translation.
    const int32_t property = propertyMapToProperty(map, index);
    if (property < 0 || property >= table->count)
        return nullptr;
    return table->records[property];
}

// The mapped record when its storage kind is `kind`.
const PropRecord* mappedRecordOfKind(GObject* object, const PropertyMap* map, int32_t index, PropValueKind kind)
{
    // The kind must match exactly: asking for an int on a double property finds no record. The
    // single-value accessors therefore never convert, unlike the list form, which adapts the value
    // to the record's kind.
    const PropRecord* record = mappedRecord(object, map, index);
    return record && propValueKind(record) == kind ? record : nullptr;
}

// Supplies the flag that tells the typed primitives whether the record has a framework property
// behind it.
bool published(const PropRecord* record) { return record->pxInfo != nullptr; }

} // namespace

// ---- pmo set forms -----------------------------------------------------------------------------------

int pmoSetInt(GObject* object, const PropertyMap* map, int32_t index, int32_t value)
{
    // The result is 0 whether or not a record was found, so a caller cannot learn from it that the
    // write was skipped.
    if (const PropRecord* r = mappedRecordOfKind(object, map, index, pvkInt))
        goSetIntPropEx(r, object, value, published(r), goAccessClient());
    return 0;
}

int pmoSetDouble(GObject* object, const PropertyMap* map, int32_t index, double value)
{
    if (const PropRecord* r = mappedRecordOfKind(object, map, index, pvkDouble))
        goSetDoublePropEx(r, object, value, published(r), goAccessClient());
    return 0;
}

int pmoSetHandle(GObject* object, const PropertyMap* map, int32_t index, double value)
{
    // Handles are stored as doubles, so the double path and its kind check serve here unchanged.
    return pmoSetDouble(object, map, index, value);
}

int pmoSetPointer(GObject* object, const PropertyMap* map, int32_t index, void* value)
{
    if (const PropRecord* r = mappedRecordOfKind(object, map, index, pvkPointer))
        goSetPointerPropEx(r, object, value, published(r), goAccessClient());
    return 0;
}

// ---- pmo get forms -----------------------------------------------------------------------------------

int32_t pmoGetInt(GObject* object, const PropertyMap* map, int32_t index)
{
    const PropRecord* r = mappedRecordOfKind(object, map, index, pvkInt);
    // A failed lookup reads as 0, which a caller cannot tell from a property that really holds 0.
    return r ? goGetIntPropEx(r, object, published(r), goAccessClient()) : 0;
}

double pmoGetDouble(GObject* object, const PropertyMap* map, int32_t index)
{
    const PropRecord* r = mappedRecordOfKind(object, map, index, pvkDouble);
    return r ? goGetDoublePropEx(r, object, published(r), goAccessClient()) : 0.0;
}

double pmoGetHandle(GObject* object, const PropertyMap* map, int32_t index)
{
    const PropRecord* r = mappedRecordOfKind(object, map, index, pvkDouble);
    // Differs from pmoGetDouble only in the fallback: -1.0 keeps a failed lookup apart from a
    // handle value of 0.0.
    return r ? goGetDoublePropEx(r, object, published(r), goAccessClient()) : -1.0;
}

void* pmoGetPointer(GObject* object, const PropertyMap* map, int32_t index)
{
    const PropRecord* r = mappedRecordOfKind(object, map, index, pvkPointer);
    return r ? goGetPointerPropEx(r, object, published(r), goAccessClient()) : nullptr;
}

int pmoReleasePointer(GObject* object, const PropertyMap* map, int32_t index, void* value)
{
    // Uses the same lookup as pmoGetPointer, so passing the object, map and index of the get
    // brings the value back to the record it was read from.
    if (const PropRecord* r = mappedRecordOfKind(object, map, index, pvkPointer))
        goReleasePointerPropEx(r, object, value, published(r), goAccessClient());
    return 0;
}

// ---- pmo list form -----------------------------------------------------------------------------------

int pmoSet(GObject* object, const PropertyMap* map, const AccessIndexedValue* entries, size_t count)
{
    // Must come before the bracket, which starts an erase update on the object. A null map is not
    // caught here: mappedRecord then refuses every entry, and the bracket opens and closes around
    // no writes.
    if (!object || !entries)
        return 0;
    goAccessListBracket bracket(object);
    // The list ends at count or at the first index of -1, whichever comes first. Indices 3, -1, 7
    // with a count of 3 apply only the first entry. Another negative index such as -2 does not end
    // the list; its entry is merely skipped.
    for (size_t e = 0; e < count && entries[e].index != -1; ++e) {
        // Applying an entry can delete the object, and mappedRecord reads the object's class
        // table, so this is tested before each lookup.
        if (bracket.objectGone())
            break;
        const PropRecord* r = mappedRecord(object, map, entries[e].index);
        if (!r)
            continue;
        const PropValueKind kind = propValueKind(r);
        // Fresh for each entry, so nothing carries over from the one before. Only the variable
        // matching the record's kind matters: an Int value 7 for a double property arrives as 7.0
        // in d.
        int32_t i = 0;
        double d = 0.0;
        void* p = nullptr;
        if (goAccessValueInKind(entries[e].value, kind, &i, &d, &p))
            goAccessSetRecord(r, object, kind, i, d, p);
    }
    // Also reached after the early break, since end() itself handles an object that was deleted.
    // An exception from a set bypasses it and leaves the clean-up to the destructor.
    bracket.end();
    return 0;
}

int pmoSet(GObject* object, const PropertyMap* map, std::initializer_list<AccessIndexedValue> entries)
{
    // The list's backing array outlives this call, so passing its start is enough. The size bounds
    // the loop, and no closing -1 entry is required.
    return pmoSet(object, map, entries.begin(), entries.size());
}

// ---- pm family ----------------------------------------------------------------------------------------

int pmSetInt(double handle, const PropertyMap* map, int32_t index, int32_t value)
{
    // The handle is resolved anew on each call and no pointer is kept between calls. A null result
    // is refused by the pmo form.
    return pmoSetInt(handle2pointer(handle), map, index, value);
}
int pmSetDouble(double handle, const PropertyMap* map, int32_t index, double value)
{
    return pmoSetDouble(handle2pointer(handle), map, index, value);
}
int pmSetHandle(double handle, const PropertyMap* map, int32_t index, double value)
{
    return pmSetDouble(handle, map, index, value);
}
int pmSetPointer(double handle, const PropertyMap* map, int32_t index, void* value)
{
    return pmoSetPointer(handle2pointer(handle), map, index, value);
}
int pmSet(double handle, const PropertyMap* map, const AccessIndexedValue* entries, size_t count)
{
    // The handle is resolved once for the whole list. From then on the bracket, not a new lookup,
    // notices that the object has gone.
    return pmoSet(handle2pointer(handle), map, entries, count);
}
int pmSet(double handle, const PropertyMap* map, std::initializer_list<AccessIndexedValue> entries)
{
    return pmoSet(handle2pointer(handle), map, entries.begin(), entries.size());
}

int32_t pmGetInt(double handle, const PropertyMap* map, int32_t index)
{
    return pmoGetInt(handle2pointer(handle), map, index);
}
double pmGetDouble(double handle, const PropertyMap* map, int32_t index)
{
    return pmoGetDouble(handle2pointer(handle), map, index);
}
double pmGetHandle(double handle, const PropertyMap* map, int32_t index)
{
    // A handle that resolves to null gives -1.0 here, where pmGetDouble would give 0.0.
    return pmoGetHandle(handle2pointer(handle), map, index);
}
void* pmGetPointer(double handle, const PropertyMap* map, int32_t index)
{
    return pmoGetPointer(handle2pointer(handle), map, index);
}
int pmReleasePointer(double handle, const PropertyMap* map, int32_t index, void* value)
{
    return pmoReleasePointer(handle2pointer(handle), map, index, value);
}
