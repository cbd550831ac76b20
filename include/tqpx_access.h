// Typed property access without host arrays: the exported accessor families
// and the property maps they use.
//
// Four families reach a property
//   go    by object and property name
//   h     by handle and property name
//   pmo   by object, property map and client index
//   pm    by handle, property map and client index
// and pass its value in its raw kind: int (32-bit), double, or pointer. A
// handle is a double; every Handle form behaves as its Double twin except that
// pmoGetHandle and pmGetHandle answer -1 (not 0) on failure. Values go through
// the property engine's typed primitives, so published properties raise their
// framework events, Mode companions switch to manual and the database is
// marked updated exactly as in a host `set`.
//
// Names: case-insensitive unique abbreviations of the object's own property
// names ("XLim" wins over "XLimMode"), or "Default<class><property>" and
// "Factory<class><property>" (any case). A set of a Default name stores the
// value among the object's own defaults; a set of a Factory name does nothing.
// A get of a Default name answers the first default of the object's defaults
// chain, else the factory value; a get of a Factory name the factory value.
// Default and factory pointers are answered as stored (never release them).
//
// Failure: no accessor raises an error or prints a message of its own. A
// name, client index or handle that does not resolve, or a form whose kind is
// not the property's storage kind, is skipped by the set forms and answered
// with the failure value by the get forms (0, 0.0, null; -1 for the pm Handle
// gets). Errors raised by a class setter or by the framework propagate as host
// errors. Every set form answers 0.
//
// Pointer ownership: a pointer handed to a plain set stays the caller's (the
// setter stores a copy). A pointer got through a plain name or a client index
// is the caller's and is given back with the matching Release form.
//
// Lists: goSet, hSet, pmoSet and pmSet take typed entries {name or index,
// value}; each value is applied in the storage kind of the property its entry
// resolves to (an int value given for a double property is widened, a double
// for an int property is truncated with saturation; a pointer is never taken
// for a number nor a number for a pointer: such entries are skipped). An entry
// that does not resolve is skipped. A null name, or client index -1, ends a
// list early. The list runs inside one erase bracket: an erase-mode object that
// erased itself in place during the list is drawn again once, at its end.
//
// Property maps translate a client's own numbering (any non-negative client
// index) of the properties it uses into the property numbers of one class.
// Maps are made once per class and kept for the process; there is no free.
// Adding a property sets the number of client indices to "index + 1" even
// when that shrinks the map: adding client index 5 and then client index 2
// leaves 3 client indices, and index 5 is then unmapped. Build a map with one
// addPropertiesToPropertyMap call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct GObject;
struct PropertyMap;

// ---- values of the list forms ------------------------------------------------------------

struct AccessValue {
    enum Kind : int { Int = 0, Double = 1, Pointer = 2 };
    Kind kind;
    union {
        int32_t i;
        double d;
        void* p;
    };
    constexpr AccessValue(int32_t v) : kind(Int), i(v) {}
    constexpr AccessValue(double v) : kind(Double), d(v) {}
    constexpr AccessValue(void* v) : kind(Pointer), p(v) {}
    constexpr AccessValue(std::nullptr_t) : kind(Pointer), p(nullptr) {}
};

struct AccessNamedValue {
    const char* name;     // null ends the list
    AccessValue value;
};

struct AccessIndexedValue {
    int32_t index;        // a client index of the map; -1 ends the list
    AccessValue value;
};

// ---- property maps ------------------------------------------------------------------------

// A new empty map of the class (by its registered name), or null when the class
// is unknown or memory runs out.
PropertyMap* newPropertyMap(const char* className);
// Maps the client index to the class property the name (an unambiguous
// abbreviation) names. Nothing happens for a null map, a name that does not
// name exactly one property, a negative index, or when memory runs out.
void addPropertyToPropertyMap(PropertyMap* map, const char* name, int32_t clientIndex);
// Maps n names to n client indices in one step. Names that do not resolve (and
// negative indices) are skipped; both counts become one more than the largest
// index and property number that did resolve (1 when none did).
void addPropertiesToPropertyMap(PropertyMap* map, int32_t n, const char* const* names,
                                const int32_t* clientIndices);

// ---- go: object and name --------------------------------------------------------------------

int goSetInt(GObject* object, const char* name, int32_t value);
int goSetDouble(GObject* object, const char* name, double value);
int goSetHandle(GObject* object, const char* name, double value);
int goSetPointer(GObject* object, const char* name, void* value);
int goSet(GObject* object, const AccessNamedValue* entries, size_t count);
int goSet(GObject* object, std::initializer_list<AccessNamedValue> entries);

int32_t goGetInt(GObject* object, const char* name);
double goGetDouble(GObject* object, const char* name);
double goGetHandle(GObject* object, const char* name);
void* goGetPointer(GObject* object, const char* name);

// Gives back a pointer got with goGetPointer through a plain name; a Default or
// Factory name, or one that does not resolve, releases nothing.
void goReleasePointer(GObject* object, const char* name, void* value);
// A new copy of the value by the property's data type (a Default or Factory
// name allowed), or null when no property answers or the type has no copy. The
// copy is released like a value got with goGetPointer.
void* goCopyPointer(GObject* object, const char* name, const void* value);

// ---- h: handle and name ---------------------------------------------------------------------

int hSetInt(double handle, const char* name, int32_t value);
int hSetDouble(double handle, const char* name, double value);
int hSetHandle(double handle, const char* name, double value);
int hSetPointer(double handle, const char* name, void* value);
int hSet(double handle, const AccessNamedValue* entries, size_t count);
int hSet(double handle, std::initializer_list<AccessNamedValue> entries);

int32_t hGetInt(double handle, const char* name);
double hGetDouble(double handle, const char* name);
double hGetHandle(double handle, const char* name);
void* hGetPointer(double handle, const char* name);
void hReleasePointer(double handle, const char* name, void* value);

// ---- pmo: object, map and client index ---------------------------------------------------------
// The map is expected to be of the object's class. A client index is refused
// when it is not below the number of properties of the object's class.

int pmoSetInt(GObject* object, const PropertyMap* map, int32_t index, int32_t value);
int pmoSetDouble(GObject* object, const PropertyMap* map, int32_t index, double value);
int pmoSetHandle(GObject* object, const PropertyMap* map, int32_t index, double value);   // = pmoSetDouble
int pmoSetPointer(GObject* object, const PropertyMap* map, int32_t index, void* value);
int pmoSet(GObject* object, const PropertyMap* map, const AccessIndexedValue* entries, size_t count);
int pmoSet(GObject* object, const PropertyMap* map, std::initializer_list<AccessIndexedValue> entries);

int32_t pmoGetInt(GObject* object, const PropertyMap* map, int32_t index);
double pmoGetDouble(GObject* object, const PropertyMap* map, int32_t index);
double pmoGetHandle(GObject* object, const PropertyMap* map, int32_t index);   // -1 on failure
void* pmoGetPointer(GObject* object, const PropertyMap* map, int32_t index);
// The answer carries no meaning (0).
int pmoReleasePointer(GObject* object, const PropertyMap* map, int32_t index, void* value);

// ---- pm: handle, map and client index --------------------------------------------------------------

int pmSetInt(double handle, const PropertyMap* map, int32_t index, int32_t value);
int pmSetDouble(double handle, const PropertyMap* map, int32_t index, double value);
int pmSetHandle(double handle, const PropertyMap* map, int32_t index, double value);   // = pmSetDouble
int pmSetPointer(double handle, const PropertyMap* map, int32_t index, void* value);
int pmSet(double handle, const PropertyMap* map, const AccessIndexedValue* entries, size_t count);
int pmSet(double handle, const PropertyMap* map, std::initializer_list<AccessIndexedValue> entries);

int32_t pmGetInt(double handle, const PropertyMap* map, int32_t index);
double pmGetDouble(double handle, const PropertyMap* map, int32_t index);
double pmGetHandle(double handle, const PropertyMap* map, int32_t index);   // -1 on failure
void* pmGetPointer(double handle, const PropertyMap* map, int32_t index);
int pmReleasePointer(double handle, const PropertyMap* map, int32_t index, void* value);
