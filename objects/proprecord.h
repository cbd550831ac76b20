// The property record: the static description of one property of one class
// (its name, its class getter and setter, its conversions to and from host
// arrays, its printer, access flags, status, data-type code, factory value,
// enumeration table, comparison, Mode companion and framework property info),
// the data-type codes, the flag and status words, and the function types that
// the record's slots hold.
//
// Every class keeps its records as mutable static data (the class-table build
// numbers them, runs their factory initialisers and links Mode companions).
// A slot left empty falls back to the operation of the record's data type
// (objects/propdatatype.h); the accessors there are the only way to call them.
//
// Raw values: a property's raw value is an int, a double or a pointer, chosen
// by the storage kind of its data type (PropValueKind). Operations that take a
// raw value "by address" receive an int*, a double* or a void** (for pdtString
// a char**) pointing at it; a pointer value handed to a setter stays the
// caller's (setters store copies).
#pragma once

#include <cstddef>

struct GObject;      // objects/gobject.h
struct nxArray;      // platform/nx.h
struct EnumStrs;     // platform/ut.h
struct DefaultsNode; // the head of an object's defaults list (objects/defaults.h)
struct PropRecord;
class PXPropInfo;    // the framework property info of a published property

// ---- data-type codes (ORDER PropDataType: the table rows follow this order) ---

enum PropDataTypeCode : int {
    pdtEnum = 0,
    pdtColorSpec = 1,
    pdtAlphaSpec = 2,
    pdtCallback = 3,
    pdtJavaObject = 4,
    pdtJavaArray = 5,
    pdtFrameworkInt = 6,
    pdtFrameworkDouble = 7,
    pdtFrameworkPointer = 8,
    pdtInt = 9,
    pdtReal = 10,
    pdtIntB = 11,
    pdtHandle = 12,
    pdtIntC = 13,
    pdtNStrings = 14,
    pdtNInts = 15,
    pdtString = 16,
    pdtArray = 17,
    pdtNReals = 18,
    pdtView = 19,
    pdtXForm = 20,
    pdtPositionRect = 21,
    pdtRealPoint = 22,
    pdtRealPoint3 = 23,
    pdtRealPoint3B = 24,
    pdtRect = 25,
    pdtPoint = 26,
    pdtColor = 27,
    pdtColorOrNone = 28,
    pdtColorOrder = 29,
    pdtLimits = 30,
    pdtVector2 = 31,
    pdtLineStyleOrder = 32,
    pdtKindOnly = 33,
    pdtCount = 34
};

// Storage kind of a raw value.
enum PropValueKind : int { pvkInt = 0, pvkDouble = 1, pvkPointer = 2, pvkNone = -1 };

// ---- flag word (PropRecord::flags) ------------------------------------------------

enum PropFlag : int {
    propSETTABLE = 1 << 0,          // may be set
    propDEFAULTABLE = 1 << 1,       // may have a default value
    propSET_AT_CREATE = 1 << 2,     // takes its default or factory value at creation
    propSET_AT_RESET = 1 << 3,      // takes it again at reset
    propSAVED = 1 << 4,             // written when an object is saved
    propCOPIED = 1 << 5,            // copied by copyobj
    propABORTSET_ACCESS = 1 << 6,   // framework: abort-set access
    propLISTENER_ACCESS = 1 << 7,   // framework: listener access
    propNATIVE_KIND = 1 << 8,       // framework exchanges the value in its native kind
    propINSPECTOR_ACCESS = 1 << 9,  // framework: inspector access
    propALL = 0x3ff,
    propREAD_ONLY = 0x380
};

// ---- status word (PropRecord::status) ------------------------------------------------

enum PropStatus : int {
    propNORMAL = 0,
    propREPLACES_COMMON = 1,    // replaces the common record of the same name
    propOBSOLETE = 2,           // obsolete, not warned yet
    propOBSOLETE_WARNED = 3,    // obsolete, warned
    propHIDDEN = 4,             // 4 and 5: listed only while HideUndocumented is off
    propHIDDEN_B = 5
};

// ---- index marks (PropRecord::index before the class table is built) -------------

enum : int { propINDEX_COMMON_COPY = -1, propINDEX_OWN = -2 };

// ---- slot function types ------------------------------------------------------------

typedef int (*PropGetIntFcn)(GObject* object, const PropRecord* record);
typedef double (*PropGetDoubleFcn)(GObject* object, const PropRecord* record);
typedef void* (*PropGetPointerFcn)(GObject* object, const PropRecord* record);

typedef void (*PropSetIntFcn)(GObject* object, int value, const PropRecord* record);
typedef void (*PropSetDoubleFcn)(GObject* object, double value, const PropRecord* record);
typedef void (*PropSetPointerFcn)(GObject* object, void* value, const PropRecord* record);

// Class getter of one of the three kinds; the kind must be the data type's.
// Implicitly built from a function of any of the three types, so records read
// `.get = figure_get_Color,`.
struct PropGetter {
    PropValueKind kind = pvkNone;
    PropGetIntFcn asInt = nullptr;
    PropGetDoubleFcn asDouble = nullptr;
    PropGetPointerFcn asPointer = nullptr;

    constexpr PropGetter() = default;
    constexpr PropGetter(std::nullptr_t) {}
    constexpr PropGetter(PropGetIntFcn f) : kind(f ? pvkInt : pvkNone), asInt(f) {}
    constexpr PropGetter(PropGetDoubleFcn f) : kind(f ? pvkDouble : pvkNone), asDouble(f) {}
    constexpr PropGetter(PropGetPointerFcn f) : kind(f ? pvkPointer : pvkNone), asPointer(f) {}
    constexpr explicit operator bool() const { return kind != pvkNone; }
};

// Class setter of one of the three kinds; empty means read-only.
struct PropSetter {
    PropValueKind kind = pvkNone;
    PropSetIntFcn asInt = nullptr;
    PropSetDoubleFcn asDouble = nullptr;
    PropSetPointerFcn asPointer = nullptr;

    constexpr PropSetter() = default;
    constexpr PropSetter(std::nullptr_t) {}
    constexpr PropSetter(PropSetIntFcn f) : kind(f ? pvkInt : pvkNone), asInt(f) {}
    constexpr PropSetter(PropSetDoubleFcn f) : kind(f ? pvkDouble : pvkNone), asDouble(f) {}
    constexpr PropSetter(PropSetPointerFcn f) : kind(f ? pvkPointer : pvkNone), asPointer(f) {}
    constexpr explicit operator bool() const { return kind != pvkNone; }
};

// Get-convert: the value as a new host array. With an object the value is read
// through the typed get primitive (and released afterwards); without one the
// raw value at valueAddress (a default or factory value) is converted.
typedef nxArray* (*PropGetConvertFcn)(const PropRecord* record, GObject* object,
                                      DefaultsNode* defaults, const void* valueAddress,
                                      const EnumStrs* table);

// Set-convert: validates a host value and stores it, on the object through the
// typed set primitive or, without an object, into the defaults list under
// defaultName. Returns propCONVERT_OK, or propCONVERT_BAD for a value refused
// without raising (the caller then raises "Bad value for"). Refusals with their
// own message raise the host error and leave the object unchanged.
typedef int (*PropSetConvertFcn)(const nxArray* value, GObject* object, const PropRecord* record,
                                 DefaultsNode* defaults, const char* defaultName,
                                 const EnumStrs* table);
enum : int { propCONVERT_OK = 0, propCONVERT_BAD = 2 };

// Printer: prints the possible values of the property (object may be null).
typedef void (*PropPrinterFcn)(GObject* object, const PropRecord* record);

// Run once on the record when its class table is built; computes the factory value.
typedef void (*PropFactoryInitFcn)(PropRecord* record);

// Equality of two raw values given by address (see the file comment).
typedef bool (*PropCompareFcn)(const void* a, const void* b);

// Frees a pointer value handed out by a getter.
typedef void (*PropReleaseFcn)(void* value);

// ---- the record (fields in this order; data is written with designated initialisers) --

struct PropRecord {
    const char* name = nullptr;
    PropGetter get = {};                            // empty: write-only (no read access)
    PropGetConvertFcn getConvert = nullptr;      // empty: the data type's
    PropSetter set = {};                            // empty: read-only
    PropSetConvertFcn setConvert = nullptr;      // empty: the data type's
    PropPrinterFcn printer = nullptr;            // empty: the data type's
    int flags = 0;                               // PropFlag bits
    int status = propNORMAL;                     // PropStatus
    const char* message = nullptr;               // obsolete warning: "%s" class, "%s" property
    int dataType = pdtKindOnly;                  // PropDataTypeCode, 0..33
    PropFactoryInitFcn factoryInit = nullptr;    // cleared after it runs
    int factoryInt = 0;
    const char* factoryText = nullptr;           // pdtString's factory value
    double factoryDouble = 0.0;
    void* factoryPointer = nullptr;              // owned by the record for the process
    const EnumStrs* enumStrs = nullptr;          // enumerated values
    PropCompareFcn compare = nullptr;            // empty: the data type's
    PropReleaseFcn release = nullptr;            // empty: nothing to free after a get
    PropRecord* mode = nullptr;                  // the "Mode" companion, set at first construction
    PropRecord* modeOf = nullptr;                // on a Mode record: the property it belongs to
    int index = propINDEX_OWN;                   // position in the class table, or an index mark
    PXPropInfo* pxInfo = nullptr;                // set when the class is published
};

// The storage kind of a data-type code; pvkNone outside 0..33.
constexpr PropValueKind pdtStorageKindOf(int code)
{
    switch (code) {
    case pdtEnum:
    case pdtFrameworkInt:
    case pdtInt:
    case pdtIntB:
    case pdtIntC:
        return pvkInt;
    case pdtFrameworkDouble:
    case pdtReal:
    case pdtHandle:
        return pvkDouble;
    default:
        return (code >= 0 && code < pdtCount) ? pvkPointer : pvkNone;
    }
}
PropValueKind pdtStorageKind(int code);

// A new copy of a record (utilities allocator, raising). Pointer fields are
// shared with the original (the strings, tables and factory pointer are static
// data or owned by the original for the process). Free with freePropRecord.
PropRecord* copyPropRecord(const PropRecord* record);
void freePropRecord(PropRecord* record);

// Record invariants (used in asserts): a name; a data-type code in 0..33; a
// getter and setter, when present, of the data type's storage kind.
bool propRecordIsValid(const PropRecord* record);
