// Callbacks of the drawing library (MCallback): host-language code attached to
// an object, in one of three host forms: a string (evaluated in the base
// workspace; the rows of a character matrix are lines), a function handle
// (called with the object and the event data) or a cell {fcn, a, b, ...} (fcn
// called with the object, the event data, then a, b, ...; fcn a 1-by-1 function
// handle or a function name). The empty string, [] and {} give an empty
// callback, which is valid but not executable.
//
// A callback owns a persistent copy of its host value, which never changes, and
// is reference counted: CopyMCallback hands out the same record with one more
// reference, DestroyMCallback gives one back and the last one frees it. A
// reference (GetMCallbackReference) holds one reference too, so a callback that
// is running keeps its value even when the object replaces or destroys its
// callback meanwhile.
//
// While a callback runs, the root's CallbackObject is the object it runs for,
// through the two functions the graphics library registers; the previous value
// is restored afterwards. Every error inside a run is caught: the run answers
// true (failed) and the host's last error message holds the reason.
#pragma once

#include "platform/nx.h"

struct MCallback;
struct MCallbackReference;

// ---- making and converting ---------------------------------------------------------

// Null for a value of none of the forms above (also a character array of more
// than 2 dimensions, a function-handle array of more than one element, a cell
// that is not a vector, or one whose first element is neither a 1-by-1 function
// handle nor a non-empty character row). Raises the host's error 18 when memory
// runs out.
MCallback* MatrixToMCallback(const nxArray* value);
// A string callback (the text as host code); null for null.
MCallback* StringToMCallback(const char* text);
nxArray* MCallbackToMatrix(const MCallback* callback);     // a temporary; '' for null

// ---- lifetime -------------------------------------------------------------------------

// One more reference to the same record; null for null (and, for a non-null
// source, only when the reference count is exhausted: treat as out of memory).
MCallback* CopyMCallback(const MCallback* callback);
void DestroyMCallback(MCallback* callback);                 // null allowed
long MCallbackReferenceCount(const MCallback* callback);    // 0 for null (tests)

// ---- queries ----------------------------------------------------------------------------

bool CompareMCallback(const MCallback* a, const MCallback* b);   // null equals an empty callback
bool IsMCallbackEmpty(const MCallback* callback);                // null or empty
bool IsMCallbackExecutable(const MCallback* callback);           // set and not empty

// ---- running ------------------------------------------------------------------------------

// A reference keeps the callback's value alive while it runs, even when the
// object replaces or destroys its callback meanwhile. Null for null, or when
// memory runs out.
MCallbackReference* GetMCallbackReference(const MCallback* callback);
void DestroyMCallbackReference(MCallbackReference* reference);   // null allowed
const MCallback* MCallbackOfReference(const MCallbackReference* reference);  // null for null
// Runs the callback with the object's host value and the event data (null: []).
// True when it failed; the host's last error message then holds the reason.
// False when it ran or there was nothing to run. Never raises. An interrupt
// raised inside the run ("Operation terminated by user") also sets the host's
// interrupt-handled mark.
bool ExecuteMCallback(MCallbackReference* reference, const nxArray* object, const nxArray* eventData);

// The root's CallbackObject, as the graphics library keeps it.
typedef nxArray* (*MCallbackGetCallbackObjectFcn)();      // a temporary copy or null
typedef void (*MCallbackSetCallbackObjectFcn)(const nxArray* object);
void MCallbackRegisterGetCallbackObjectFcn(MCallbackGetCallbackObjectFcn fcn);
void MCallbackRegisterSetCallbackObjectFcn(MCallbackSetCallbackObjectFcn fcn);
MCallbackGetCallbackObjectFcn MCallbackGetCallbackObjectFcnRegistered();
MCallbackSetCallbackObjectFcn MCallbackSetCallbackObjectFcnRegistered();
