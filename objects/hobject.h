// The header that begins every graphics object: its class number (from the
// utilities library's class registry) and its handle. Every object record
// starts with an HObject, so a pointer to the record is a pointer to its header.
#pragma once

#include <cstdint>

struct HObject {
    int32_t classNumber;   // class registry number; -1 before construction
    double handle;         // see include/tqpx_handles.h; -1 when it has none
};

// Registers "HObject" the first time, sets the class to HObject_class and binds a
// new handle in the main table.
void hoConstruct(HObject* object);
int32_t hoGetClass(const void* object);
void hoSetClass(void* object, int32_t classNumber);   // stores the class only
double hoGetHandle(const void* object);
void hoSetHandle(void* object, double handle);
