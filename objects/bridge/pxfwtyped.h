// Property records that stand for a property of an outside framework class
// (data-type codes 6, 7 and 8: framework int, double and pointer), used by the
// classes that wrap outside framework objects as graphics objects. A record
// reads and writes the outside property through oxdGetInt ... oxdSetPointer on
// the wrapped interface (no client), converts values with the outside data
// type (oxdtConvertToNumora, oxdtConvertFromNumora) and compares them with it
// (oxdtIsEqual) at the outside type's storage size.
//
// Kinds: an outside type of storage 1, 2 or 4 bytes (boolean, byte, short,
// int) gives an int record (code 6); float and double give a double record
// (code 7); pointer types a pointer record (code 8). Values of 1 and 2 bytes
// are read sign-extended (host values come out right through the outside
// type's own conversion). An unsupported storage size compares as different
// and converts to 0.
//
// Memory: records are made with new and live until pxFreeFrameworkTypedRecord
// (the wrapper classes keep theirs for the process). Pointer values a record's
// getter hands out are the outside framework's and are released through the
// record's release (oxdtDestroy of the outside type).
#pragma once

#include "objects/proprecord.h"
#include "platform/ox.h"

// The record and the outside property info in the field after it.
struct PXFrameworkTypedRecord {
    PropRecord record;
    OXPropInfo* outside;
};

// A record named after the outside property: flags 0x33b, status 0, code 6, 7
// or 8 by the outside type's storage, the factory value read from the outside
// property's factory default when the record's class table is built.
PropRecord* pxNewFrameworkTypedRecord(OXPropInfo* outside);
void pxFreeFrameworkTypedRecord(PropRecord* record);   // null allowed
// The outside property info of a record made here; null for any other record.
OXPropInfo* pxOutsidePropInfo(const PropRecord* record);

// Equality of two raw values of such a record by address (as PropCompareFcn
// takes them), through the outside type at its storage size. The record's own
// compare slot stays empty (it cannot name the record); the bridge's data
// types compare through this.
bool pxFrameworkTypedEqual(const PropRecord* record, const void* a, const void* b);

// The plain conversion from a host array of such a record (the data-type
// table's for codes 6, 7 and 8): the outside type converts, the result is read
// at its storage size into *out (an int, a double, or the converted pointer,
// which the caller owns). False when the outside type refuses the value.
bool pxFrameworkTypedFromMatrix(const nxArray* value, const PropRecord* record, void* out);
// Copy and release of a pointer value of such a record, through the outside type.
void* pxFrameworkTypedCopy(const PropRecord* record, const void* value);
void pxFrameworkTypedDestroy(const PropRecord* record, void* value);

// The interface on which a wrapper object's outside properties are read: the
// wrapper module installs its own; by default the object's own interface.
typedef OXInterface* (*pxWrappedInterfaceFcn)(GObject* object);
pxWrappedInterfaceFcn pxSetWrappedInterfaceFcn(pxWrappedInterfaceFcn fcn);   // the previous one
