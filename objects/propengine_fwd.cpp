// Interim typed property primitives and property-error calls (see
// objects/propengine_fwd.h): until the property engine lands, a typed get or
// set calls the record's class getter or setter directly, the property-error
// mode and context are process-wide values here, and the defaults stores raise.
// The engine replaces this file.
#include "objects/propengine_fwd.h"

#include <string>

#include "platform/nx.h"

int goGetIntProp(const PropRecord* record, GObject* object)
{
    return record && record->get.asInt ? record->get.asInt(object, record) : 0;
}

double goGetDoubleProp(const PropRecord* record, GObject* object)
{
    return record && record->get.asDouble ? record->get.asDouble(object, record) : 0.0;
}

void* goGetPointerProp(const PropRecord* record, GObject* object)
{
    return record && record->get.asPointer ? record->get.asPointer(object, record) : nullptr;
}

void goReleasePointerProp(const PropRecord* record, GObject*, void* value)
{
    if (record && record->release)
        record->release(value);
}

void goSetIntProp(const PropRecord* record, GObject* object, int value)
{
    if (record && record->set.asInt)
        record->set.asInt(object, value, record);
}

void goSetDoubleProp(const PropRecord* record, GObject* object, double value)
{
    if (record && record->set.asDouble)
        record->set.asDouble(object, value, record);
}

void goSetPointerProp(const PropRecord* record, GObject* object, void* value)
{
    if (record && record->set.asPointer)
        record->set.asPointer(object, value, record);
}

static int propertyErrorMode = 1;
static std::string errorReason, errorClass, errorProperty;

int goGetPropertyErrorMode() { return propertyErrorMode; }

int goSetPropertyErrorMode(int mode)
{
    int previous = propertyErrorMode;
    propertyErrorMode = mode;
    return previous;
}

void goSetPropertyErrorContext(const char* reason, const char* className, const char* propertyName)
{
    errorReason = reason ? reason : "";
    errorClass = className ? className : "";
    errorProperty = propertyName ? propertyName : "";
}

void goPropertyErrorDetail(const char* detail)
{
    if (propertyErrorMode != 1)
        return;
    nxErrMsgTxt("%s %s property: '%s'\n%s", errorReason.c_str(), errorClass.c_str(),
                errorProperty.c_str(), detail ? detail : "");
}

[[noreturn]] static void noDefaults()
{
    nxErrMsgTxt("Default values are not available in this build.");
}

void goStoreIntDefault(const char*, int, DefaultsNode*) { noDefaults(); }
void goStoreDoubleDefault(const char*, double, DefaultsNode*) { noDefaults(); }
void goStorePointerDefault(const char*, void*, DefaultsNode*) { noDefaults(); }

static bool hideUndocumented = true;
bool goHideUndocumented() { return hideUndocumented; }
void goSetHideUndocumentedForTest(bool on) { hideUndocumented = on; }

static goClassPropertyLookupFcn classPropertyLookup = nullptr;

void goSetClassPropertyLookupForTest(goClassPropertyLookupFcn fcn) { classPropertyLookup = fcn; }

const PropRecord* goFindClassPropertyRecord(GObject* object, const char* defaultName,
                                            const char* propertyName, const char** className)
{
    if (!classPropertyLookup)
        return nullptr;
    return classPropertyLookup(object, defaultName, propertyName, className);
}
