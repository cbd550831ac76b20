// The typed property primitives and property-error calls of the property
// engine, as the value types, the data-type table and the class tables call
// them. objects/propengine_fwd.cpp holds an interim implementation until the
// engine itself lands: the typed get and set call the record's class getter and
// setter directly (no framework, no Mode companion, no database-updated mark),
// the property-error mode is a process-wide int (1 at start), and the defaults
// stores raise because no defaults list exists yet. The engine replaces that
// file and keeps these declarations.
#pragma once

#include "objects/proprecord.h"

int goGetIntProp(const PropRecord* record, GObject* object);
double goGetDoubleProp(const PropRecord* record, GObject* object);
void* goGetPointerProp(const PropRecord* record, GObject* object);
// Frees a value from goGetPointerProp with the record's release (if any).
void goReleasePointerProp(const PropRecord* record, GObject* object, void* value);

void goSetIntProp(const PropRecord* record, GObject* object, int value);
void goSetDoubleProp(const PropRecord* record, GObject* object, double value);
// The value stays the caller's (the setter stores a copy).
void goSetPointerProp(const PropRecord* record, GObject* object, void* value);

// Property errors: raised only while the property-error mode is 1.
int goGetPropertyErrorMode();
int goSetPropertyErrorMode(int mode);   // returns the previous mode
// "%s %s property: '%s'\n%s" with the stored context (reason, class, property).
void goPropertyErrorDetail(const char* detail);
// Sets the context that goPropertyErrorDetail reports.
void goSetPropertyErrorContext(const char* reason, const char* className, const char* propertyName);

// Defaults lists: store a value under a default name ("<class><property>").
// A pointer value passed in becomes the list's.
void goStoreIntDefault(const char* name, int value, DefaultsNode* head);
void goStoreDoubleDefault(const char* name, double value, DefaultsNode* head);
void goStorePointerDefault(const char* name, void* value, DefaultsNode* head);

// Whether the root's HideUndocumented is on (listings leave hidden values out).
bool goHideUndocumented();

// The record of a property of a class, by case-insensitive unique name: the
// object's class, or without an object the class named at the start of a
// default name ("lineLineStyle" names the line class). On success the class's
// name is stored in *className (static text). Null when there is none.
const PropRecord* goFindClassPropertyRecord(GObject* object, const char* defaultName,
                                            const char* propertyName, const char** className);

// ---- interim only (tests) ----------------------------------------------------------
typedef const PropRecord* (*goClassPropertyLookupFcn)(GObject* object, const char* defaultName,
                                                      const char* propertyName,
                                                      const char** className);
void goSetClassPropertyLookupForTest(goClassPropertyLookupFcn fcn);
void goSetHideUndocumentedForTest(bool on);
