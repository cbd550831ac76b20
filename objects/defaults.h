// Defaults and factory values: the DefaultsNode lists every object owns, their
// chaining up the parent tree, the set masks that decide which properties take
// values at creation and reset, default lookups and queries, the application
// of factory values and of a defaults chain to an object, the per-class cache
// of class tables, and the listings of defaults and factory values.
//
// List shape: each object owns a head node (class -1, no record) made at
// construction; its own entries follow the head, and the last own entry (or
// the head, when there are none) links to the head of the parent's list. From
// any head the chain therefore runs through the object's own defaults, then
// its parent's, up to the root's; a head marks where one object's entries end.
// An object owns its head and its own entries, never the chain behind them.
//
// Default names are the class name followed by the property name, as set
// ("lineColor", "AxesXLim"); they resolve through the property engine's
// goResolveDefaultName to a class and a record of that class's table.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/propdatatype.h"

struct DefaultsNode {
    char* name;                    // owned; null for a head
    int32_t classNumber;           // -1 marks a head
    const PropRecord* record;      // a record of the class's table; null for a head
    int intValue;                  // the value, by the record's storage kind
    double doubleValue;
    void* pointerValue;            // owned by the node
    PropCopyValueFcn copy;         // pointer kinds: the data type's copy and release
    PropReleaseFcn release;
    DefaultsNode* next;
};

// ---- nodes and lists ---------------------------------------------------------------

DefaultsNode* goNewDefaultsNode();                 // zero-filled, class -1 (raises 18)
void goFreeDefaultsNode(DefaultsNode* node);       // its value, name and the node; null allowed
// Frees the head and the object's own entries (stops at the next head).
void goFreeDefaultsList(DefaultsNode* head);
// Frees the own entries and links the head straight to the next head.
void goDropOwnDefaults(DefaultsNode* head);
// Links the last own entry (or the head) to the parent's head; null detaches.
void goLinkDefaults(DefaultsNode* head, DefaultsNode* parentHead);
// Copies the source's own entries, in order, behind the destination head
// (replacing its own entries; the destination keeps its link to its parent).
void goCopyDefaults(const DefaultsNode* source, DefaultsNode* destination);
// The object's list freed at destruction, and a child's chain detached from
// a parent being destroyed.
void goFreeDefaults(GObject* object);
void goDetachChildDefaults(GObject* child);

// The own entries after the head, in order (tests and listings).
int goCountOwnDefaults(const DefaultsNode* head);

// ---- storing and finding --------------------------------------------------------------

// Stores under a default name (goStoreIntDefault, goStoreDoubleDefault,
// goStorePointerDefault, declared in objects/propengine_fwd.h, are defined by
// this module): the own entry of the same class and record gets the new value
// and moves to the end of the own entries; else a new entry is appended there.
// A pointer value passed in becomes the list's once the store returns; when it
// raises (a name that names no property: "Invalid default property: '%s'"),
// the value stays the caller's.
// Removes and frees the own entry of that name's class and record, if any.
void goRemoveDefault(const char* name, DefaultsNode* head);
// The address of the value of the first entry from start onward (through the
// ancestors) of that name's class and record, or null.
const void* goFindDefault(const char* name, const DefaultsNode* start);
// The own entry of that class and record, or null.
DefaultsNode* goFindDefaultNode(const DefaultsNode* head, int32_t classNumber, const PropRecord* record);
// The same from start through the ancestors.
const DefaultsNode* goFindDefaultInChain(const DefaultsNode* start, int32_t classNumber,
                                         const PropRecord* record);
// The address of an entry's value by its record's storage kind.
const void* goDefaultValueAddress(const DefaultsNode* node);
// The chain after a head's own entries (the parent's head), or null.
DefaultsNode* goDefaultsAfterOwn(DefaultsNode* head);

// The default of a class's property as a new host array: from the chain at
// start (null: none), else the factory value. A record that may not have a
// default reports "Default can not be queried for" and gives null; a record
// without any factory value prints "default property '%s' not found in list.\n"
// and gives null.
nxArray* goGetDefaultValue(int32_t classNumber, const PropRecord* record, const DefaultsNode* start);

// ---- set masks and application ----------------------------------------------------------

enum : int { goMODE_CREATE = 0, goMODE_RESET = 1 };
// Opens (0) the properties whose flags have bit 2 (create) or bit 3 (reset) and
// marks the others done (1). Alloc replaces an existing mask.
void goInitSetMask(GObject* object, int mode);
void goAllocSetMask(GObject* object, int mode);
void goFreeSetMask(GObject* object);
uint8_t* ggo_setmask(const GObject* object);
// True while goApplyDefaults runs on the object (flags bit 9).
bool ggo_applyingdefaults(const GObject* object);

// Every record open in the mode and not done in the mask (when there is one)
// takes its factory value through the type's typed set and is marked done.
void goApplyDefaults(GObject* object, int mode);
// Every entry from start onward whose class is the object's and whose property
// is not done takes its value and is marked done: nearer entries win.
void goApplyDefaultsList(GObject* object, const DefaultsNode* start);
// Stores the class table and applies the creation factory values with the
// copying byte set (Mode companions untouched).
void goAttachClassTable(GObject* object, ClassPropTable* table);

// The value steps of creation under a parent (the parent chain's defaults over
// the factory values already set, the chain linked under the parent) or
// without one (the creation factory values again), and of reset (own defaults
// dropped, reset factory values, then the parent chain). Each allocates and
// frees its set mask; invalidation and redraw are the caller's.
void goApplyCreationDefaults(GObject* object, GObject* parent);
void goApplyResetDefaults(GObject* object);

// ---- class tables ---------------------------------------------------------------------------

// The class table of a class: cached; on first use the root's own table for
// the root class, otherwise the table of a temporary object of the class
// (deleted again). Null for a class without objects.
ClassPropTable* goClassPropTableOf(int32_t classNumber);

// ---- listings --------------------------------------------------------------------------------

// A 1-by-1 struct with the fields names[i] = values[i] in order (a 0-by-0
// struct when count is 0). The values are stored (they become the struct's).
nxArray* goStructFromSet(const char* const* names, nxArray* const* values, int count);
// The own defaults of head (only those of classNumber unless it is -1) as a
// struct of "default<Name>" fields, the entry name's first letter raised; mode
// 1 gives each property's enumeration names instead of the value.
// With out the struct is stored in *out; without, each field is printed as
// "\t<name> : <value>\n" (mode 1: the record's printer of possible values).
void goDefaultsListing(const DefaultsNode* head, int32_t classNumber, nxArray** out, int mode);
// The factory values of a class (every known class for -1, in class-number
// order) as a struct of "factory<Class><Property>" fields, for each record that
// may have a default and is not hidden while HideUndocumented is on.
// Output or printing as for goDefaultsListing.
void goFactoryListing(int32_t classNumber, nxArray** out, int mode);
