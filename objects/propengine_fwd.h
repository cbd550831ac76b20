// What the value types, the data-type table and the class tables ask of the
// property engine (objects/propengine.h: the typed primitives and the
// property-error calls), and the stores into defaults lists that set-converts
// make without an object; the defaults module (objects/defaults.cpp) defines
// the stores.
#pragma once

#include "objects/propengine.h"
#include "objects/proprecord.h"

// Defaults lists: store a value under a default name ("<class><property>").
// A pointer value passed in becomes the list's.
void goStoreIntDefault(const char* name, int value, DefaultsNode* head);
void goStoreDoubleDefault(const char* name, double value, DefaultsNode* head);
void goStorePointerDefault(const char* name, void* value, DefaultsNode* head);

// Whether the root's HideUndocumented is on (listings leave hidden values out);
// on while there is no root.
bool goHideUndocumented();

// The record of a property of a class, by case-insensitive unique name: the
// object's class, or without an object the class named at the start of a
// default name ("lineLineStyle" names the line class). On success the class's
// name is stored in *className (static text). Null when there is none.
const PropRecord* goFindClassPropertyRecord(GObject* object, const char* defaultName,
                                            const char* propertyName, const char** className);

// ---- tests ----------------------------------------------------------------------------
// A lookup that replaces goFindClassPropertyRecord's (null: the class tables);
// a fixed HideUndocumented instead of the root's.
typedef const PropRecord* (*goClassPropertyLookupFcn)(GObject* object, const char* defaultName,
                                                      const char* propertyName,
                                                      const char** className);
void goSetClassPropertyLookupForTest(goClassPropertyLookupFcn fcn);
void goSetHideUndocumentedForTest(bool on);
