// Property listings: what the property engine answers when asked for
// properties in bulk. The printed listings of `get` and `set` given only an
// object and no output (values, or the settable records with their possible
// values), the possible values printed by `set` given an object and a name,
// the structures of all properties (or of the settable ones with their
// enumerated values), the gathering of several objects' structures into one
// structure array, the short printed form of a value, and the choice of the
// values that need writing when a tree of objects is saved.
//
// Shown records: a listing shows a record whose status is 0, or, while the
// root's HideUndocumented is off, one whose status is not 1 (own records that
// replace a common one are shown once, in the common part). A structure of all
// properties leaves a record out only when HideUndocumented is on and its
// status is neither 0 nor 1. Listings print the class's own records first,
// then the 21 common ones; structures follow the class table's sorted order.
//
// Output goes through utPrintf. Host arrays returned are temporaries on the
// current array list.
#pragma once

#include <cstdio>

#include "objects/gobject.h"
#include "objects/proprecord.h"
#include "platform/nx.h"

// Listing modes of goPrintProperties.
enum : int { goLIST_VALUES = 0, goLIST_SETTABLE = 1 };

// Prints one list of records (see the file comment): mode goLIST_VALUES prints
// "\t<name> = <value>\n", mode goLIST_SETTABLE prints the settable records as
// "\t<name>: <possible values>\n" (just the name when the type has no
// printer). Stops early while the host asks output to stop; always ends with
// one more newline. "Unable to continue printing properties of object which
// has been deleted" when a getter or callback deleted the object.
void goPrintProperties(const PropRecord* records, int count, int mode, GObject* object);
// The base operation PrintProperties: the own records, then the common ones,
// both with their values.
void goPrintPropertiesOp(GObject* object);
// set(h) and set(h, name) without an output: with a name, the possible values
// of a class property, the object's own defaults of the class a "Default" name
// names, or "Factory properties can only be queried, not set"; without a name
// (or when the name resolves to nothing while property errors are silent) the
// settable records with their possible values.
void goPrintSetInfo(GObject* object, const char* name);

// A 1-by-1 struct of every property (settableOnly false: the values; true: the
// settable ones, each with the cell of its enumerated values).
nxArray* goGetAllProperties(GObject* object, bool settableOnly);
// The names of the record's enumerated values as an N-by-1 cell (normal
// entries only while HideUndocumented is on), 0-by-0 when there are none.
nxArray* goEnumValuesCell(const PropRecord* record);
// Moves the field values of `one` (a 1-by-1 struct) into element `index` of the
// struct array; both must have the same field names in the same order (case
// matters), else "Objects must all be of same type". `one` is destroyed (its
// values now belong to the array) in either case.
void goAppendPropertyStruct(nxArray* one, size_t index, nxArray* array);

// The short printed form of a value (the save-as-code module's gs_ioprint_mat
// prints the same way and may forward here): a real double row of at most 6 elements
// as "[1 2 3]" (%g, non-finite as NaN, Inf, -Inf); a char array of at most 10
// rows of at most 79 columns row by row ("''" for an empty row, each row after
// "\n\t\t" when there are several); anything else as "[ (2 by 3) cell array]".
void goPrintShortValue(const nxArray* value);

// The property's value when saving needs to write it, else null: a value is
// left out only when the record may have defaults and the value equals both
// the value the object would inherit (the first ancestor default, else the
// factory value) and the factory value (NaN matching NaN).
nxArray* goNonDefaultValue(GObject* object, PropRecord* record);

// The property/value pairs of an object in generated code: with property
// errors silent, Units, then FontUnits (each when it is written when saved,
// flag bit 4), then View (no flag test), then every other record of the class
// table that is written when saved and settable (for an axes only those the
// axes reports as set by hand), each when goNonDefaultValue answers a value:
// the separator (", ...\n\t" after the first pair, else the prefix), then the
// pair through the installed writer. Answers n plus the pairs written.
// Without an installed writer it raises "Saving properties as code is not
// available in this build.".
int goWriteProperties(FILE* file, GObject* object, int n, const char* prefix);

// The own default values of a defaults list in generated code (the defaults
// module's writer, beside goWriteProperties for the shared pair writer): each
// own entry whose record is written when saved (flag bit 4), with the
// separator (", ...\n\t" once count is above 0, else the prefix) and the pair
// "Default<entry name>" and its value. Answers count plus the pairs written.
// Without an installed writer it raises as goWriteProperties does.
int goWriteDefaults(FILE* file, int count, const char* prefix, const DefaultsNode* head);

// The writer of one pair (the save-as-code module's gs_write_prop) and the
// axes's query of properties set by hand (axis_prop_is_manual; without one
// every property counts as set by hand). Each setter returns the previous one.
typedef void (*goPropertyPairWriterFcn)(FILE* file, const char* name, const nxArray* value);
typedef bool (*goAxisPropIsManualFcn)(GObject* axes, const char* name);
goPropertyPairWriterFcn goSetPropertyPairWriter(goPropertyPairWriterFcn fcn);
goAxisPropIsManualFcn goSetAxisPropIsManualQuery(goAxisPropIsManualFcn fcn);
