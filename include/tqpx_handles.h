// Handles and handle tables: the exported functions that turn the doubles the
// host sees into graphics objects and back.
//
// Handle forms: a slot handle is slot + reuse/8192 with reuse in 1..8191, so it
// is never a whole number; a whole-number handle n (0 <= n <= 2147483646, the
// root's 0 and integer figure handles) lives in the table's integer table as
// slot n with reuse count 1. A handle of a deleted object never resolves again
// while its page lives, and a page made again starts above every count its
// slots reached.
#pragma once

#include <cstdint>

struct HandleTable;   // opaque; newHandleTable/destroyHandleTable for private tables
struct HObject;
struct GObject;

// ---- the main table ---------------------------------------------------------
double new_handle(void* object);                      // binds the next free slot
GObject* handle2pointer(double handle);               // null when it does not resolve
void* handle2pointerIgnoreReuseCount(int32_t slot);   // the object in that slot, or null
GObject* handle2figure(double handle);                // whole numbers only
void destroy_handle(double handle);                   // unbinds a bound handle; else nothing
bool rebind_handle(double handle, void* object);      // a bound slot handle gets another object
bool bind_figure_handle(void* object, int32_t n);     // raises for n < 0 or n > 2147483646
double new_figure_handle(void* object);               // lowest free whole number, -1 when full
int32_t max_figure_handle();                          // 2147483646
void hoReleaseHandle(HObject* object);                // destroys the object's handle when >= 0

// ---- any table ----------------------------------------------------------------
HandleTable* newHandleTable();
void destroyHandleTable(HandleTable* table);          // null allowed
void* handle2pointer_in_table(HandleTable* table, double handle);
void destroy_handle_in_table(HandleTable* table, double handle);
// Binds a given value (objects re-created under saved handles). A whole number is
// bound as a whole-number handle and the answer is false even so; values that are
// not finite, negative, or beyond the table's range bind nothing and answer false.
bool bind_handle_in_table(HandleTable* table, double handle, void* object);
HandleTable* getMainHandleTable();
