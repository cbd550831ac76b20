// The property engine: every property access by name. It owns name lookup
// (case-insensitive unique abbreviations, the "Default" and "Factory"
// prefixes, the Mode tie-break) and its result, the PropRef; the typed get and
// set primitives through which every stored value passes (with the framework
// branch for published properties, the Mode companion switch to manual and the
// database-updated mark); the property errors and the property-error mode;
// reading and writing class properties and default values with the keywords
// "default", "factory" and "remove"; parsing property/value pairs given as
// strings, cells and structures; the set path with its redraw flags; the
// application of pairs when objects are created; reset; and the base property
// operations 0-3 and 5-9 of HOPropertyOps (PrintProperties is the listings
// module's).
//
// Process-wide state (one thread): the property-error mode (1 at start: raise
// property errors; 0 while copying objects, re-creating them from structures
// and writing files: stay silent); the erase-now, draw-now and inside-set
// flags (0 at start); the error context of the last set; cached references
// (per-class "parent", the uicontrol's Position and Units, the figure's
// PaperPosition and PaperUnits); the one-time uicontrol units warning flag.
//
// Memory: a PropRef from FindProperty is host memory on the current
// allocation list; release it with propRefRelease, or keep it past the call
// with propRefPersist (then it is released with propRefRelease too). Host
// arrays returned are temporaries on the current array list unless stated.
//
// Re-entrancy: class setters may run callbacks that re-enter the engine and
// delete objects. The set loops hold the framework interfaces of the objects
// they work on and test each interface's state before touching its object
// again; an object deleted meanwhile is skipped ("Invalid handle" while the
// property-error mode is 1).
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/proprecord.h"
#include "platform/nx.h"

class OXClient;
struct DefaultsNode;
struct ClassPropTable;

// ---- property references ------------------------------------------------------------

enum PropRefKind : int { propRefCLASS = 0, propRefDEFAULT = 1, propRefFACTORY = 2 };

struct PropRef;
struct PropRefOps {
    void (*free)(PropRef* ref);
    void (*persist)(PropRef* ref);
};

struct PropRef {
    int index;              // the record's index in its class table; -1 without a record
    bool onHostList;        // still on the host's allocation list
    PropRefOps ops;
    PropRecord* record;     // null for a class-only (or all-classes) default or factory reference
    int kind;               // PropRefKind
    int32_t classNumber;    // kinds 1 and 2: the class named, -1 when none; kind 0: the object's
};

void propRefRelease(PropRef* ref);   // null allowed
void propRefPersist(PropRef* ref);   // takes it off the host's allocation list

// ---- name lookup ----------------------------------------------------------------------

enum : int { goLOOKUP_NONE = 0, goLOOKUP_FOUND = 1, goLOOKUP_AMBIGUOUS = 2 };

// The sorted name vector of a class table and the records beside it. Finds the
// entry that the name (any case) names exactly or abbreviates uniquely; of
// several abbreviated entries, goPreferNonModeName may still pick one.
// Answers goLOOKUP_*; *index receives the entry on goLOOKUP_FOUND.
int goFindPropertyName(const ClassPropTable* table, const char* name, int* index);
// Of the ambiguous run [first, last] of a table: entries of non-zero status are
// dropped from both ends; one left wins; two left where the second is the
// first's name followed by "Mode" (case-sensitive): the first wins. -1 when the
// name stays ambiguous.
int goPreferNonModeName(const ClassPropTable* table, int first, int last);
int goLookupProperty(const ClassPropTable* table, const char* name, PropRecord** record, int* index);
int goLookupClassProperty(int32_t classNumber, const char* name, int* index);

// The first registered class whose name begins the text or is begun by it
// (ignoring case); -1 when none. *consumed receives the characters of text
// that the class name covers.
int32_t goClassFromNamePrefix(const char* text, size_t* consumed);

// A default name without its prefix ("LineColor", "axes", ""): the class it
// begins with (-1 for an empty name: all classes) and the record named after
// the class (null when the name ends with the class). Raises "Can't resolve
// object type in default property '%s'" (wholeName) for an unknown class, and
// reports "Ambiguous"/"Invalid" (property-error mode 1 raises); answers false
// when it does not resolve.
bool goResolveDefaultName(const char* name, const char* wholeName, int32_t* classNumber, PropRecord** record);

// What a by-name accessor needs: the record (of the object's class, or of the
// class a "Default"/"Factory" name names), the text after the prefix, and the
// kind. Raises nothing; record null when the name does not resolve.
struct goNamedRecord {
    PropRecord* record;
    const char* rest;       // the name after "default"/"factory", or the whole name
    int kind;               // PropRefKind
    int32_t classNumber;
};
goNamedRecord goFindRecordByName(GObject* object, const char* name);

// ---- property errors --------------------------------------------------------------------

// Raise "%s %s property: '%s'" (reason, class name, property name) while the
// property-error mode is 1; otherwise return.
void goPropertyError(const char* reason, const char* className, const char* propertyName);
void goPropertyErrorClass(const char* reason, int32_t classNumber, const char* propertyName);
int goSetPropertyErrorMode(int mode);   // the previous mode
int goGetPropertyErrorMode();
// The context of the last set that goPropertyErrorDetail reports.
void goSetPropertyErrorContext(const char* reason, const char* className, const char* propertyName);
// "%s %s property: '%s'\n%s" with the stored context, while the mode is 1.
void goPropertyErrorDetail(const char* detail);

// Scoped property-error mode (restored on every exit).
class goPropertyErrorModeScope {
public:
    explicit goPropertyErrorModeScope(int mode) : previous_(goSetPropertyErrorMode(mode)) {}
    ~goPropertyErrorModeScope() { goSetPropertyErrorMode(previous_); }
    goPropertyErrorModeScope(const goPropertyErrorModeScope&) = delete;
    goPropertyErrorModeScope& operator=(const goPropertyErrorModeScope&) = delete;

private:
    int previous_;
};

// A record of status 2 (or 3 while the host's warning frequency is 1) warns
// with its message (class name and property name filled in) and gets status 3.
void goWarnObsolete(int32_t classNumber, PropRecord* record);

// ---- typed primitives -------------------------------------------------------------------------
// The value kind is the record's data type's. `throughFramework` routes through
// the record's framework property info (oxdGet*/oxdSet*), whose store calls the
// same primitive again without the framework. Without the framework a set (1)
// switches the record's Mode companion to 0 (manual) unless goCopyingValues is
// set, (2) marks the database updated, (3) calls the class setter. A pointer
// value handed to a set stays the caller's.

int goGetIntPropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client);
double goGetDoublePropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client);
void* goGetPointerPropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client);
void goReleasePointerPropEx(const PropRecord* record, GObject* object, void* value, bool throughFramework,
                            OXClient* client);
void goSetIntPropEx(const PropRecord* record, GObject* object, int value, bool throughFramework,
                    OXClient* client);
void goSetDoublePropEx(const PropRecord* record, GObject* object, double value, bool throughFramework,
                       OXClient* client);
void goSetPointerPropEx(const PropRecord* record, GObject* object, void* value, bool throughFramework,
                        OXClient* client);

// The Ex forms through the framework exactly when the record is published, no client.
int goGetIntProp(const PropRecord* record, GObject* object);
double goGetDoubleProp(const PropRecord* record, GObject* object);
void* goGetPointerProp(const PropRecord* record, GObject* object);
void goReleasePointerProp(const PropRecord* record, GObject* object, void* value);
void goSetIntProp(const PropRecord* record, GObject* object, int value);
void goSetDoubleProp(const PropRecord* record, GObject* object, double value);
void goSetPointerProp(const PropRecord* record, GObject* object, void* value);

// ---- class properties and default values ------------------------------------------------------

// The value as a new host array; null (after the error or warning) for a record
// without getter ("Read access denied for") or without a to-host conversion.
nxArray* goGetClassProperty(GObject* object, PropRecord* record);
// 0 when stored (or nothing to do); non-zero when refused (after the error,
// which raises while the property-error mode is 1). A null value prints the
// possible values.
int goSetClassProperty(GObject* object, PropRef* ref, const nxArray* value);
// Stores a default value in the list of `node` (or answers the possible values
// in *out when value is null and out is given). 0 or failure as above.
int goSetDefaultProperty(int32_t classNumber, PropRecord* record, const nxArray* value, DefaultsNode* node,
                         nxArray** out);

// ---- the base property operations (HOPropertyOps slots 0-3, 5-9) -------------------------------

// Resolves the name; *ref receives a new reference when a record was found or
// the kind is default or factory (else null). Answers 1 when a record was found.
int goFindPropertyOp(GObject* object, const char* name, PropRef** ref);
nxArray* goGetPropertyOp(GObject* object, PropRef* ref);
void goSetPropertyOp(GObject* object, PropRef* ref, const nxArray* value);
// The pairs of one object (references may be null: "Invalid property name").
void goSetPropertiesOp(GObject* object, PropRef* const* refs, const nxArray* const* values, int count);
nxArray* goGetSetInfoOp(GObject* object, PropRef* ref);
void goResetOp(GObject* object);

// A value exchanged with the framework: native (int, double or pointer, for
// records with flag bit 8 whose type has a plain conversion from host arrays)
// or a host array (kind pvkPointer, value.p an nxArray*).
struct goFrameworkValue {
    PropValueKind kind;
    bool native;
    int i;
    double d;
    void* p;
};
// goFrameworkReleaseFcn (objects/gobject.h) frees what they hand out.

// The property's value for the framework, inside fresh host lists and a
// protected region. A host array is persistent (release: nxDestroyArray); a
// native pointer comes with the typed release. An error sets *error instead of
// propagating (its text stays the host's last error).
goFrameworkValue goGetForFramework(GObject* object, PropRef* ref, goFrameworkReleaseFcn* release, bool* error);
// A host value as the framework stores it: the plain conversion for native
// records (pointer values with the type's release), else the value itself.
goFrameworkValue goConvertFromFramework(GObject* object, PropRef* ref, const nxArray* value,
                                        goFrameworkReleaseFcn* release, bool* error);
// Equality of two values as the framework passes them: int* / double* for the
// native int and double kinds, the pointer itself for native pointer kinds,
// nxArray* otherwise (nxAreMatricesEqualNanOptional (a, b, 0)).
bool goCompareValuesOp(GObject* object, PropRef* ref, const void* a, const void* b);

// ---- by-name helpers and exports ------------------------------------------------------------------

void GO_Set(GObject* object, const char* name, const nxArray* value);
nxArray* GO_Get(GObject* object, const char* name);        // null name: all properties
nxArray* GO_SetInfo(GObject* object, const char* name);    // null name: all settable ones
// 1 when the handle is not a graphics object; else sets with both redraw flags
// on and the parent figure's window current, and answers 0.
int gsDoNexSet(double handle, const char* name, const nxArray* value);
nxArray* gsDoNexGet(double handle, const char* name);       // null when not a graphics object

// ---- redraw flags -------------------------------------------------------------------------------

// The erase-now and draw-now flags are the object services' (objects/objservices.h:
// goEraseNowIsOn, goSetEraseNow, goDrawNowIsOn, goSetDrawNow). inside-set: a
// set call is applying pairs.
extern uint8_t goInsideSet;

unsigned goSaveRedrawFlags();            // bit 0 erase-now, bit 1 draw-now; then both on
void goRestoreRedrawFlags(unsigned saved);
void goBeginEraseUpdate(GObject* object);
void goEndEraseUpdate(GObject* object);

// ---- pair arguments ------------------------------------------------------------------------------

// Counting from the last argument backwards (see the file comment of
// propengine_pairs.cpp); *consumed: arguments the pairs use; *first: where they
// start. "Size mismatch in Param Cell / Value Cell pair".
int goCountPairArgs(int argc, const nxArray* const* args, int* consumed, int* first);
// The number of leading positional arguments.
int goSplitPairArgs(int argc, const nxArray* const* args);

// Parsed pairs of several objects: refs and values hold objectCount x pairCount
// entries, object-major (object i's pairs start at i * pairCount). Host memory;
// free with goFreeParsedPairs. A reference is null where the lookup failed
// while the property-error mode was 0. Values are borrowed from the arguments
// (or temporaries on the current array list).
struct goParsedPairs {
    int objectCount;
    int pairCount;
    PropRef** refs;
    const nxArray** values;
};
goParsedPairs goParsePairArgs(GObject* const* objects, int objectCount, const nxArray* const* args, int argc);
void goFreeParsedPairs(goParsedPairs* pairs);   // releases the references; null allowed

// Applies the pairs to every object (inside a protected region, interfaces
// held; see the file comment), then clears both redraw flags.
void goSetObjectsPairs(GObject* const* objects, const goParsedPairs* pairs);
// The pairs of one object inside a protected region with its interface held.
void goSetPairsProtected(GObject* object, PropRef* const* refs, const nxArray* const* values, int count);
// The whole set of a set call: parse, inside-set on, goSetObjectsPairs,
// inside-set off (also on error), release.
void goSetObjectsFromArgs(GObject* const* objects, int objectCount, const nxArray* const* args, int argc);

// ---- creation -------------------------------------------------------------------------------------

typedef GObject* (*goDefaultParentFcn)(void* arg);
typedef void (*goCreationPostFcn)(GObject* object, void* data);

// Applies the creation pairs to new objects: Parent pairs moved to the end,
// parent chain defaults (or creation factory values), activation (when asked),
// the uicontrol Units/Position and figure PaperUnits/PaperPosition swaps, the
// pairs, the default parent, the UIContextMenu figure check. True when a
// Parent pair was given.
bool goSetCreationPairsEx(GObject* const* objects, int count, int argc, const nxArray* const* args,
                          goDefaultParentFcn defaultParent, void* defaultParentArg, goCreationPostFcn post,
                          void* postData, bool activate);
bool goSetCreationPairs(GObject* const* objects, int count, int argc, const nxArray* const* args,
                        goDefaultParentFcn defaultParent, void* defaultParentArg, goCreationPostFcn post,
                        void* postData);
// Drops the cached "parent" reference of a class (a bean class is removed).
void goClearCachedParentRef(int32_t classNumber);

// ---- tests --------------------------------------------------------------------------------------

// Forget that the uicontrol units warning was issued.
void goResetUnitsWarningForTest();
