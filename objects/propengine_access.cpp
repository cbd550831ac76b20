// Reading and writing property values: the typed get and set primitives with
// their framework branch, the property errors and the property-error mode,
// obsolete-name warnings, class-property reads and writes with the keywords
// "default", "factory" and "remove", default-value writes, the base operations
// GetProperty, SetProperty, GetSetInfo, GetForFramework, ConvertFromFramework
// and CompareValues, the by-name helpers and the exports for other libraries.
//
// Divisions: errors; typed primitives; class properties; default values; the
// base operations; the framework operations; by-name helpers.
#include "objects/propengine.h"

#include <cstring>
#include <string>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/propdatatype.h"
#include "objects/propengine_fwd.h"
#include "objects/root.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

// ---- errors ------------------------------------------------------------------------------------

namespace {

int gPropertyErrorMode = 1;
struct ErrorContext {
    std::string reason, className, propertyName;
} gErrorContext;

const char* classNameOf(int32_t cls)
{
    const char* n = utGetClassName(cls);
    return n ? n : "";
}

// Fills the first two "%s" of a record's message (class, property); every
// other character is copied as it is, so a record's text cannot act as a format.
std::string fillObsoleteMessage(const char* message, const char* cls, const char* prop)
{
    std::string out;
    const char* args[2] = {cls, prop};
    int used = 0;
    for (const char* p = message; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && used < 2) {
            out += args[used++];
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

int goGetPropertyErrorMode() { return gPropertyErrorMode; }

int goSetPropertyErrorMode(int mode)
{
    const int previous = gPropertyErrorMode;
    gPropertyErrorMode = mode;
    return previous;
}

void goPropertyError(const char* reason, const char* className, const char* propertyName)
{
    if (gPropertyErrorMode != 1)
        return;
    nxErrMsgTxt("%s %s property: '%s'", reason ? reason : "", className ? className : "",
                propertyName ? propertyName : "");
}

void goPropertyErrorClass(const char* reason, int32_t classNumber, const char* propertyName)
{
    goPropertyError(reason, classNameOf(classNumber), propertyName);
}

void goSetPropertyErrorContext(const char* reason, const char* className, const char* propertyName)
{
    gErrorContext.reason = reason ? reason : "";
    gErrorContext.className = className ? className : "";
    gErrorContext.propertyName = propertyName ? propertyName : "";
}

void goPropertyErrorDetail(const char* detail)
{
    if (gPropertyErrorMode != 1)
        return;
    nxErrMsgTxt("%s %s property: '%s'\n%s", gErrorContext.reason.c_str(), gErrorContext.className.c_str(),
                gErrorContext.propertyName.c_str(), detail ? detail : "");
}

void goWarnObsolete(int32_t classNumber, PropRecord* record)
{
    if (!record)
        return;
    if (record->status == propOBSOLETE || (record->status == propOBSOLETE_WARNED && nxGetWarningFrequency() == 1)) {
        record->status = propOBSOLETE_WARNED;
        if (record->message)
            nxWarningMsgTxt("%s", fillObsoleteMessage(record->message, classNameOf(classNumber), record->name).c_str());
    }
}

// ---- typed primitives ------------------------------------------------------------------------------

namespace {

inline OXInterface* ifaceOf(GObject* object) { return object ? object->oxi : nullptr; }

// Step 1 of a set without the framework: the Mode companion goes to manual.
inline void switchModeToManual(const PropRecord* record, GObject* object, OXClient* client)
{
    const PropRecord* mode = record->mode;
    if (mode && !goCopyingValues)
        goSetIntPropEx(mode, object, 0, true, client);
}

} // namespace

int goGetIntPropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr)
        return oxdGetInt(ifaceOf(object), info, client);
    return record->get.asInt ? record->get.asInt(object, record) : 0;
}

double goGetDoublePropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr)
        return oxdGetDouble(ifaceOf(object), info, client);
    return record->get.asDouble ? record->get.asDouble(object, record) : 0.0;
}

void* goGetPointerPropEx(const PropRecord* record, GObject* object, bool throughFramework, OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr)
        return oxdGetPointer(ifaceOf(object), info, client);
    return record->get.asPointer ? record->get.asPointer(object, record) : nullptr;
}

void goReleasePointerPropEx(const PropRecord* record, GObject* object, void* value, bool throughFramework,
                            OXClient*)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr) {
        oxiRelease(ifaceOf(object), info, value);
        return;
    }
    if (record->release && value)
        record->release(value);
}

void goSetIntPropEx(const PropRecord* record, GObject* object, int value, bool throughFramework, OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr) {
        oxdSetInt(ifaceOf(object), value, info, client);
        return;
    }
    switchModeToManual(record, object, client);
    markDatabaseUpdated();
    if (record->set.asInt)
        record->set.asInt(object, value, record);
}

void goSetDoublePropEx(const PropRecord* record, GObject* object, double value, bool throughFramework,
                       OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr) {
        oxdSetDouble(ifaceOf(object), value, info, client);
        return;
    }
    switchModeToManual(record, object, client);
    markDatabaseUpdated();
    if (record->set.asDouble)
        record->set.asDouble(object, value, record);
}

void goSetPointerPropEx(const PropRecord* record, GObject* object, void* value, bool throughFramework,
                        OXClient* client)
{
    if (OXPropInfo* info = throughFramework ? goFrameworkPropInfo(record) : nullptr) {
        oxdSetPointer(ifaceOf(object), value, info, client);
        return;
    }
    switchModeToManual(record, object, client);
    markDatabaseUpdated();
    if (record->set.asPointer)
        record->set.asPointer(object, value, record);
}

int goGetIntProp(const PropRecord* r, GObject* o) { return goGetIntPropEx(r, o, true, nullptr); }
double goGetDoubleProp(const PropRecord* r, GObject* o)
{
    return goGetDoublePropEx(r, o, true, nullptr);
}
void* goGetPointerProp(const PropRecord* r, GObject* o)
{
    return goGetPointerPropEx(r, o, true, nullptr);
}
void goReleasePointerProp(const PropRecord* r, GObject* o, void* v)
{
    goReleasePointerPropEx(r, o, v, true, nullptr);
}
void goSetIntProp(const PropRecord* r, GObject* o, int v) { goSetIntPropEx(r, o, v, true, nullptr); }
void goSetDoubleProp(const PropRecord* r, GObject* o, double v)
{
    goSetDoublePropEx(r, o, v, true, nullptr);
}
void goSetPointerProp(const PropRecord* r, GObject* o, void* v)
{
    goSetPointerPropEx(r, o, v, true, nullptr);
}

// ---- class properties ------------------------------------------------------------------------------

namespace {

void makeParentFigureWindowCurrent(GObject* object)
{
    if (GObject* figure = get_parent_figure(object))
        if (WindowRecord* w = gf_window(figure))
            set_current_Window(w);
}

// A text argument that selects a replacement value; null when the value is used as it is.
enum class Keyword { None, Default, Factory, Remove, Literal };

Keyword keywordOf(const nxArray* value, std::string* literal)
{
    if (!value || !nxIsChar(value) || nxGetM(value) != 1)
        return Keyword::None;
    const size_t n = nxGetNumberOfElements(value);
    if (n < 6 || n > 8)
        return Keyword::None;
    const std::string text = nxToStdString(value);
    if (text == "default")
        return Keyword::Default;
    if (text == "factory")
        return Keyword::Factory;
    if (text == "remove")
        return Keyword::Remove;
    if (text == "\\default" || text == "\\factory" || text == "\\remove") {
        *literal = text.substr(1);
        return Keyword::Literal;
    }
    return Keyword::None;
}

// A temporary array destroyed at the end of the scope.
class TempArray {
public:
    TempArray() = default;
    ~TempArray() { nxDestroyArray(a_); }
    TempArray(const TempArray&) = delete;
    TempArray& operator=(const TempArray&) = delete;
    void reset(nxArray* a)
    {
        nxDestroyArray(a_);
        a_ = a;
    }
    nxArray* get() const { return a_; }

private:
    nxArray* a_ = nullptr;
};

// The factory value of a record as a host array (no object), or null.
nxArray* factoryValueArray(const PropRecord* record)
{
    PropGetConvertFcn convert = prop_get_convert(record);
    PropFactoryAddressFcn address = prop_factory_value(record);
    if (!convert || !address)
        return nullptr;
    return convert(record, nullptr, nullptr, address(record), record->enumStrs);
}

void printNoFixedSet(int32_t cls, const PropRecord* record, bool quoteSingle)
{
    const bool an = cls == IMAGE_object || cls == AXES_object;
    if (quoteSingle)
        utPrintf("%s %s's '%s' property does not have a fixed set of property values.\n", an ? "An" : "A",
                 classNameOf(cls), record->name);
    else
        utPrintf("%s %s's \"%s\" property does not have a fixed set of property values.\n", an ? "An" : "A",
                 classNameOf(cls), record->name);
}

void printPossibleValues(GObject* object, int32_t cls, const PropRecord* record, bool quoteSingle)
{
    if (PropPrinterFcn printer = prop_print_values(record)) {
        printer(object, record);
        utPrintf("\n");
    } else {
        printNoFixedSet(cls, record, quoteSingle);
    }
}

} // namespace

nxArray* goGetClassProperty(GObject* object, PropRecord* record)
{
    if (!record->get) {
        goPropertyError("Read access denied for", goClassName(object), record->name);
        return nullptr;
    }
    PropGetConvertFcn convert = prop_get_convert(record);
    if (!convert) {
        nxWarningMsgTxt("Internal Error: No get_convert_fcn for this data type (should be an assertion)");
        return nullptr;
    }
    makeParentFigureWindowCurrent(object);
    goWarnObsolete(object->header.classNumber, record);
    return convert(record, object, nullptr, nullptr, record->enumStrs);
}

int goSetClassProperty(GObject* object, PropRef* ref, const nxArray* value)
{
    PropRecord* record = ref->record;
    const int32_t cls = object->header.classNumber;
    if (!record->set || !(record->flags & propSETTABLE)) {
        goPropertyError("Attempt to modify read-only", goClassName(object), record->name);
        return 1;
    }
    if (!value) {
        printPossibleValues(object, cls, record, false);
        return 0;
    }
    if (object->setMask && ref->index >= 0 && object->setMask[ref->index])
        return 0;
    TempArray replacement;
    std::string literal;
    switch (keywordOf(value, &literal)) {
    case Keyword::Default:
    case Keyword::Remove: {
        GObject* parent = goParentObject(object);
        replacement.reset(goGetDefaultValue(cls, record, parent ? parent->defaults : nullptr));
        if (!replacement.get())
            return 1;
        break;
    }
    case Keyword::Factory:
        replacement.reset(factoryValueArray(record));
        if (!replacement.get())
            return 1;
        break;
    case Keyword::Literal:
        replacement.reset(nxCreateString(literal.c_str()));
        break;
    case Keyword::None:
        break;
    }
    makeParentFigureWindowCurrent(object);
    goWarnObsolete(cls, record);
    goSetPropertyErrorContext("Bad value for", goClassName(object), record->name);
    // While a set mask exists the object is touched again after the setter,
    // which may have deleted it: its interface is held and asked first.
    OXInterface* held = object->setMask ? object->oxi : nullptr;
    oxiGetReference(held);
    PropSetConvertFcn convert = prop_set_convert(record);
    int result = propCONVERT_BAD;
    try {
        result = convert ? convert(replacement.get() ? replacement.get() : value, object, record, nullptr,
                                   record->name, record->enumStrs)
                         : propCONVERT_BAD;
    } catch (...) {
        oxiReleaseReference(held);
        throw;
    }
    if (result == propCONVERT_OK && held && !oxiIsDestroyed(held) && object->setMask && ref->index >= 0)
        object->setMask[ref->index] = 1;
    oxiReleaseReference(held);
    if (result == propCONVERT_OK)
        return 0;
    goPropertyError(gErrorContext.reason.c_str(), gErrorContext.className.c_str(),
                    gErrorContext.propertyName.c_str());
    return result;
}

// ---- default values -----------------------------------------------------------------------------------

int goSetDefaultProperty(int32_t cls, PropRecord* record, const nxArray* value, DefaultsNode* node, nxArray** out)
{
    if (!record) {
        goPropertyError("Invalid default property for", classNameOf(cls), "");
        return 1;
    }
    if (!record->set || !(record->flags & propSETTABLE)) {
        goPropertyError("Attempt to modify read-only", classNameOf(cls), record->name);
        return 1;
    }
    if (!(record->flags & propDEFAULTABLE)) {
        goPropertyError("Default can not be set for", classNameOf(cls), record->name);
        return 1;
    }
    if (!value) {
        if (out)
            *out = goEnumValuesCell(record);
        else
            printPossibleValues(nullptr, cls, record, true);
        return 0;
    }
    const std::string defaultName = std::string(classNameOf(cls)) + record->name;
    TempArray replacement;
    std::string literal;
    switch (keywordOf(value, &literal)) {
    case Keyword::Default:
        replacement.reset(goGetDefaultValue(cls, record, goDefaultsAfterOwn(node)));
        if (!replacement.get())
            return 1;
        break;
    case Keyword::Factory:
        replacement.reset(factoryValueArray(record));
        if (!replacement.get())
            return 1;
        break;
    case Keyword::Remove:
        goRemoveDefault(defaultName.c_str(), node);
        return 0;
    case Keyword::Literal:
        replacement.reset(nxCreateString(literal.c_str()));
        break;
    case Keyword::None:
        break;
    }
    goWarnObsolete(cls, record);
    goSetPropertyErrorContext("Bad value for", classNameOf(cls), record->name);
    PropSetConvertFcn convert = prop_set_convert(record);
    const int result = convert ? convert(replacement.get() ? replacement.get() : value, nullptr, record, node,
                                         defaultName.c_str(), record->enumStrs)
                               : propCONVERT_BAD;
    if (result != propCONVERT_OK)
        goPropertyError("Bad value for", classNameOf(cls), record->name);
    return result;
}

// ---- the base operations ----------------------------------------------------------------------------------

namespace {

// A defaults or factory listing collected into a struct.
nxArray* listing(DefaultsNode* head, int32_t cls, bool factory, int mode)
{
    nxArray* out = nullptr;
    if (factory)
        goFactoryListing(cls, &out, mode);
    else
        goDefaultsListing(head, cls, &out, mode);
    return out;
}

} // namespace

nxArray* goGetPropertyOp(GObject* object, PropRef* ref)
{
    if (!ref)
        return goGetAllProperties(object, false);
    switch (ref->kind) {
    case propRefCLASS:
        return goGetClassProperty(object, ref->record);
    case propRefDEFAULT:
        if (ref->record)
            return goGetDefaultValue(ref->classNumber, ref->record, object->defaults);
        return listing(object->defaults, ref->classNumber, false, 0);
    case propRefFACTORY:
        if (ref->record)
            return goGetDefaultValue(ref->classNumber, ref->record, nullptr);
        return listing(nullptr, ref->classNumber, true, 0);
    default:
        return nullptr;
    }
}

void goSetPropertyOp(GObject* object, PropRef* ref, const nxArray* value)
{
    switch (ref->kind) {
    case propRefCLASS:
        goSetClassProperty(object, ref, value);
        return;
    case propRefDEFAULT:
        goSetDefaultProperty(ref->classNumber, ref->record, value, object->defaults, nullptr);
        return;
    default:
        nxErrMsgTxt("Factory properties can only be queried, not set");
    }
}

nxArray* goGetSetInfoOp(GObject* object, PropRef* ref)
{
    if (!ref)
        return goGetAllProperties(object, true);
    PropRecord* record = ref->record;
    // A read-only record is reported as such first, whatever the prefix.
    if (record && (!record->set || !(record->flags & propSETTABLE)))
        goPropertyErrorClass("Attempt to modify read-only", ref->kind == propRefCLASS ? object->header.classNumber
                                                                                      : ref->classNumber,
                             record->name);
    if (ref->kind == propRefFACTORY)
        nxErrMsgTxt("Factory properties can only be queried, not set");
    if (ref->kind == propRefCLASS)
        return goEnumValuesCell(record);
    if (record) {
        nxArray* out = nullptr;
        goSetDefaultProperty(ref->classNumber, record, nullptr, object->defaults, &out);
        return out;
    }
    return listing(object->defaults, ref->classNumber, false, 1);
}

// ---- the framework operations --------------------------------------------------------------------------------

namespace {

// Native exchange is for class properties (kind 0) only: a default or factory
// reference names a record of another class than the object's.
bool exchangesNatively(const PropRef* ref)
{
    const PropRecord* record = ref ? ref->record : nullptr;
    return record && ref->kind == propRefCLASS && (record->flags & propNATIVE_KIND) &&
           prop_from_matrix(record) != nullptr;
}

void releaseTypedPointer(const PropRecord* record, GObject* object, void* value)
{
    goReleasePointerPropEx(record, object, value, false, nullptr);
}

void releaseArray(const PropRecord*, GObject*, void* value) { nxDestroyArray(static_cast<nxArray*>(value)); }

void releaseWithTypeRelease(const PropRecord* record, GObject*, void* value) { goFreePropValue(record, value); }

} // namespace

goFrameworkValue goGetForFramework(GObject* object, PropRef* ref, goFrameworkReleaseFcn* release, bool* error)
{
    goFrameworkValue v{pvkPointer, false, 0, 0.0, nullptr};
    if (release)
        *release = nullptr;
    if (error)
        *error = false;
    nxCallContext context;
    try {
        const PropRecord* record = ref ? ref->record : nullptr;
        if (exchangesNatively(ref)) {
            v.native = true;
            v.kind = propValueKind(record);
            switch (v.kind) {
            case pvkInt:
                v.i = goGetIntPropEx(record, object, false, nullptr);
                break;
            case pvkDouble:
                v.d = goGetDoublePropEx(record, object, false, nullptr);
                break;
            default:
                v.p = goGetPointerPropEx(record, object, false, nullptr);
                if (release)
                    *release = releaseTypedPointer;
                break;
            }
        } else {
            nxArray* a = goGetPropertyOp(object, ref);
            if (a)
                nxSetArrayScope(a, 0);
            v.p = a;
            if (release)
                *release = releaseArray;
        }
    } catch (const nxError& e) {
        nxSetLastErrMsg(e.message().c_str());
        if (error)
            *error = true;
        if (release)
            *release = nullptr;
        v = goFrameworkValue{pvkPointer, false, 0, 0.0, nullptr};
    }
    return v;
}

goFrameworkValue goConvertFromFramework(GObject*, PropRef* ref, const nxArray* value, goFrameworkReleaseFcn* release,
                                        bool* error)
{
    goFrameworkValue v{pvkPointer, false, 0, 0.0, const_cast<nxArray*>(value)};
    if (release)
        *release = nullptr;
    if (error)
        *error = false;
    const PropRecord* record = ref ? ref->record : nullptr;
    if (!exchangesNatively(ref))
        return v;
    const int previousErrorMode = nxSetErrorMode(0);
    try {
        v.native = true;
        v.kind = propValueKind(record);
        PropFromMatrixFcn convert = prop_from_matrix(record);
        bool ok = false;
        switch (v.kind) {
        case pvkInt:
            ok = convert(value, record, &v.i);
            break;
        case pvkDouble:
            ok = convert(value, record, &v.d);
            break;
        default:
            ok = convert(value, record, &v.p);
            if (ok && release)
                *release = releaseWithTypeRelease;
            break;
        }
        if (!ok && error)
            *error = true;
    } catch (const nxError& e) {
        nxSetLastErrMsg(e.message().c_str());
        if (error)
            *error = true;
        v = goFrameworkValue{pvkPointer, true, 0, 0.0, nullptr};
    }
    nxSetErrorMode(previousErrorMode);
    return v;
}

bool goCompareValuesOp(GObject*, PropRef* ref, const void* a, const void* b)
{
    const PropRecord* record = ref ? ref->record : nullptr;
    if (!exchangesNatively(ref))
        return nxAreMatricesEqualNanOptional(static_cast<const nxArray*>(a), static_cast<const nxArray*>(b), 0);
    if (propValueKind(record) == pvkPointer)
        return goPropValuesEqual(record, &a, &b);
    return goPropValuesEqual(record, a, b);
}

// ---- by-name helpers and exports --------------------------------------------------------------------------------

namespace {

// A reference released at the end of the scope.
class HeldRef {
public:
    HeldRef() = default;
    ~HeldRef() { propRefRelease(ref_); }
    HeldRef(const HeldRef&) = delete;
    HeldRef& operator=(const HeldRef&) = delete;
    PropRef** out() { return &ref_; }
    PropRef* get() const { return ref_; }

private:
    PropRef* ref_ = nullptr;
};

} // namespace

void GO_Set(GObject* object, const char* name, const nxArray* value)
{
    HeldRef ref;
    object->propOps->FindProperty(object, name, ref.out());
    if (ref.get())
        object->propOps->SetProperty(object, ref.get(), value);
}

nxArray* GO_Get(GObject* object, const char* name)
{
    HeldRef ref;
    if (name) {
        object->propOps->FindProperty(object, name, ref.out());
        if (!ref.get())
            return nullptr;
    }
    return object->propOps->GetProperty(object, ref.get());
}

nxArray* GO_SetInfo(GObject* object, const char* name)
{
    HeldRef ref;
    if (name) {
        object->propOps->FindProperty(object, name, ref.out());
        if (!ref.get())
            return nullptr;
    }
    return object->propOps->GetSetInfo(object, ref.get());
}

int gsDoNexSet(double handle, const char* name, const nxArray* value)
{
    GObject* object = handle2pointer(handle);
    if (!object || !utInstanceOf(object, GObject_class))
        return 1;
    const unsigned saved = goSaveRedrawFlags();
    try {
        makeParentFigureWindowCurrent(object);
        GO_Set(object, name, value);
    } catch (...) {
        goRestoreRedrawFlags(saved);
        throw;
    }
    goRestoreRedrawFlags(saved);
    return 0;
}

nxArray* gsDoNexGet(double handle, const char* name)
{
    GObject* object = handle2pointer(handle);
    if (!object || !utInstanceOf(object, GObject_class))
        return nullptr;
    return GO_Get(object, name);
}

// ---- what the value types ask of the engine ------------------------------------------------------------------------

namespace {
goClassPropertyLookupFcn gLookupForTest = nullptr;
int gHideUndocumentedForTest = -1;   // -1: the root's value
} // namespace

void goSetClassPropertyLookupForTest(goClassPropertyLookupFcn fcn) { gLookupForTest = fcn; }
void goSetHideUndocumentedForTest(bool on) { gHideUndocumentedForTest = on ? 1 : 0; }

bool goHideUndocumented()
{
    if (gHideUndocumentedForTest >= 0)
        return gHideUndocumentedForTest == 1;
    RootData* d = rootData(get_root_object());
    return d ? d->hideUndocumented != 0 : true;
}

const PropRecord* goFindClassPropertyRecord(GObject* object, const char* defaultName, const char* propertyName,
                                            const char** className)
{
    if (gLookupForTest)
        return gLookupForTest(object, defaultName, propertyName, className);
    int32_t cls = -1;
    if (object) {
        cls = object->header.classNumber;
    } else if (defaultName) {
        cls = goClassFromNamePrefix(defaultName, nullptr);
    }
    if (cls < 0)
        return nullptr;
    ClassPropTable* table = object ? object->classTable : goClassPropTableOf(cls);
    PropRecord* record = nullptr;
    if (goLookupProperty(table, propertyName, &record, nullptr) != goLOOKUP_FOUND)
        return nullptr;
    if (className)
        *className = classNameOf(cls);
    return record;
}
