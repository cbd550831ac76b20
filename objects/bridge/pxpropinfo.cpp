// PXPropInfo: the framework property info of a published property record, and
// the bridge's link to the property engine's typed primitives with the
// framework step skipped.
#include "objects/bridge/pxpropinfo.h"

#include <string>

#include "objects/bridge/pxdatatype.h"
#include "objects/gobject.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"

// ---- the engine's primitives with the framework step skipped ------------------------------------

int pxGetIntNoFramework(const PropRecord* record, GObject* object, OXClient* client)
{
    // The false argument turns the framework step off. The framework calls getValueE and
    // setValueE, and those come back through these wrappers, so with the step on a get or set
    // would be sent to the framework again instead of reaching the class's own getter or setter.
    return goGetIntPropEx(record, object, false, client);
}

double pxGetDoubleNoFramework(const PropRecord* record, GObject* object, OXClient* client)
{
    return goGetDoublePropEx(record, object, false, client);
}

void* pxGetPointerNoFramework(const PropRecord* record, GObject* object, OXClient* client)
{
    return goGetPointerPropEx(record, object, false, client);
}

void pxSetIntNoFramework(const PropRecord* record, GObject* object, int value, OXClient* client)
{
    goSetIntPropEx(record, object, value, false, client);
}

void pxSetDoubleNoFramework(const PropRecord* record, GObject* object, double value, OXClient* client)
{
    goSetDoublePropEx(record, object, value, false, client);
}

void pxSetPointerNoFramework(const PropRecord* record, GObject* object, void* value, OXClient* client)
{
    goSetPointerPropEx(record, object, value, false, client);
}

// ---- PXPropInfo -------------------------------------------------------------------------------------------

PXPropInfo::PXPropInfo(PropRecord* record, PXDataType* type)
    : OXPropInfo(record && record->name ? record->name : "", type, oxACCESS_ALL, nullptr),
      fRecord(record),
      fType(type)
{
}

PXPropInfo::~PXPropInfo()
{
    if (fType) {
        OXTypeRepository* repository = OXTypeRepository::getRepository();
        // The lookup goes by name, so it may find a different type registered under the same name.
        // Only an entry that is this very object is removed; another info's type stays registered.
        if (repository->getType(fType->getName()) == fType)
            repository->removeType(fType);
        // The base part was given this type in the constructor and is destroyed after this body,
        // so its pointer is cleared before the type is deleted.
        setDataType(nullptr);
        delete fType;
        fType = nullptr;
    }
    // The record may already point at another info, so the back link is cleared only when it still
    // names this one.
    if (fRecord && fRecord->pxInfo == this)
        fRecord->pxInfo = nullptr;
}

const char* PXPropInfo::getDisplayName() { return getName(); }

// Returns the default in the form setValueE takes. For an int record whose factory address holds
// 3, the result is the address of that 3; for a pointer record the address holds a pointer, which
// is read once and returned itself. The result stays the record's: it must not go to releaseValue,
// which would delete it.
const void* PXPropInfo::getFactoryDefault()
{
    PropFactoryAddressFcn factory = prop_factory_value(fRecord);
    const void* address = factory ? factory(fRecord) : nullptr;
    if (propValueKind(fRecord) == pvkPointer)
        return address ? *static_cast<void* const*>(address) : nullptr;
    return address;
}

void PXPropInfo::applyFactoryDefault(OXInterface* iface, OXErrorStatus* status)
{
    // A numeric record without a factory default gives null here, which setValueE reports as "No
    // value to set"; for a pointer record null is passed on as the value.
    setValueE(OXClient::internal(), iface, const_cast<void*>(getFactoryDefault()), status);
}

void PXPropInfo::applyFactoryDefault(OXInterface* iface)
{
    setValue(OXClient::internal(), iface, const_cast<void*>(getFactoryDefault()));
}

OXDataType* PXPropInfo::getDataType() { return fType; }
int PXPropInfo::getAccess() { return 0; }
void PXPropInfo::setAccess(int) {}
bool PXPropInfo::isExternalGetAccess() { return true; }
bool PXPropInfo::isExternalSetAccess() { return (fRecord->flags & propSETTABLE) != 0; }
bool PXPropInfo::isInternalGetAccess() { return true; }
bool PXPropInfo::isInternalSetAccess() { return true; }
bool PXPropInfo::isInitAccess() { return false; }
bool PXPropInfo::isDefaultAccess() { return (fRecord->flags & propDEFAULTABLE) != 0; }
bool PXPropInfo::isResetAccess() { return (fRecord->flags & propSET_AT_RESET) != 0; }
bool PXPropInfo::isSerializeAccess() { return (fRecord->flags & propSAVED) != 0; }
bool PXPropInfo::isCopyAccess() { return (fRecord->flags & propCOPIED) != 0; }
bool PXPropInfo::isListenerAccess() { return (fRecord->flags & propLISTENER_ACCESS) != 0; }
// A record with a Mode companion never aborts an equal set, because the set also switches that
// mode to manual. Skipping it would leave the mode as it was even though the caller set a value
// explicitly.
bool PXPropInfo::isAbortSetAccess() { return (fRecord->flags & propABORTSET_ACCESS) != 0 && !fRecord->mode; }
bool PXPropInfo::isInspectAccess() { return (fRecord->flags & propINSPECTOR_ACCESS) != 0; }

bool PXPropInfo::isGrandfathered()
{
    return fRecord->status == propOBSOLETE || fRecord->status == propOBSOLETE_WARNED || fRecord->status == propHIDDEN;
}

// Not the exact opposite of isGrandfathered: a status in neither list answers false to both.
bool PXPropInfo::isVisible() { return fRecord->status == propNORMAL || fRecord->status == propREPLACES_COMMON; }
bool PXPropInfo::isReadOnly() { return true; }
OXPropInfo* PXPropInfo::getGrandfatheredProp() { return this; }

void* PXPropInfo::getValue(OXClient* client, OXInterface* iface)
{
    OXErrorStatus status;
    void* value = getValueE(client, iface, &status);
    if (status.isError()) {
        // getValueE returns null on its error paths and releaseValue ignores null, so this call is
        // harmless then; it must come before raiseLast, which leaves the function.
        releaseValue(client, iface, value);
        status.raiseLast();
    }
    return value;
}

void* PXPropInfo::getValueE(OXClient* client, OXInterface* iface, OXErrorStatus* status)
{
    GObject* object = oxiGetObject(iface);
    if (!object) {
        if (status)
            status->addError("The interface has no graphics object");
        return nullptr;
    }
    void* result = nullptr;
    std::string message;
    // Host errors raised by the getter end in the trap, which supplies the message; result is
    // still null in that case.
    const bool ok = pxHostErrorTrap(
        [&] {
            switch (propValueKind(fRecord)) {
            case pvkInt: {
                const int v = pxGetIntNoFramework(fRecord, object, client);
                // The number is read into a local first, so an error in the getter leaves no
                // allocation behind.
                result = new int(v);
                break;
            }
            case pvkDouble: {
                const double v = pxGetDoubleNoFramework(fRecord, object, client);
                result = new double(v);
                break;
            }
            case pvkPointer: result = pxGetPointerNoFramework(fRecord, object, client); break;
            default: break;
            }
        },
        &message);
    if (!ok) {
        if (status)
            status->addException(GenericException(message));
        return nullptr;
    }
    return result;
}

void PXPropInfo::setValue(OXClient* client, OXInterface* iface, void* value)
{
    OXErrorStatus status;
    setValueE(client, iface, value, &status);
    if (status.isError())
        status.raiseLast();
}

bool PXPropInfo::setWouldBeAborted(GObject* object, const void* value)
{
    // Without a getter there is no current value to compare with, so the set goes ahead.
    if (!object || !isAbortSetAccess() || !fRecord->get)
        return false;
    // The current value without the framework: no pre-get events for this check.
    bool equal = false;
    switch (propValueKind(fRecord)) {
    case pvkInt: {
        const int current = pxGetIntNoFramework(fRecord, object, nullptr);
        // A null value never equals a number; in the pointer case below null is left to the type's
        // isEqual.
        equal = value && fType->isEqual(&current, value);
        break;
    }
    case pvkDouble: {
        const double current = pxGetDoubleNoFramework(fRecord, object, nullptr);
        equal = value && fType->isEqual(&current, value);
        break;
    }
    case pvkPointer: {
        void* current = pxGetPointerNoFramework(fRecord, object, nullptr);
        // The value from the getter must be released on both ways out, so a throwing comparison
        // releases it before passing the error on.
        try {
            equal = fType->isEqual(current, value);
        } catch (...) {
            if (fRecord->release && current)
                fRecord->release(current);
            throw;
        }
        if (fRecord->release && current)
            fRecord->release(current);
        break;
    }
    default: break;
    }
    return equal;
}

void PXPropInfo::setValueE(OXClient* client, OXInterface* iface, void* value, OXErrorStatus* status)
{
    GObject* object = oxiGetObject(iface);
    if (!object) {
        if (status)
            status->addError("The interface has no graphics object");
        return;
    }
    const PropValueKind k = propValueKind(fRecord);
    // Numeric values are read through the pointer, so null is refused before the trap; for a
    // pointer record null is a legitimate value.
    if ((k == pvkInt || k == pvkDouble) && !value) {
        if (status)
            status->addError("No value to set");
        return;
    }
    std::string message;
    const bool ok = pxHostErrorTrap(
        [&] {
            // The check runs inside the trap because reading the current value can raise a host
            // error too. The return leaves only the lambda, so an aborted set ends without an
            // error in the status.
            if (setWouldBeAborted(object, value))
                return;
            switch (k) {
            case pvkInt: pxSetIntNoFramework(fRecord, object, *static_cast<const int*>(value), client); break;
            case pvkDouble:
                pxSetDoubleNoFramework(fRecord, object, *static_cast<const double*>(value), client);
                break;
            case pvkPointer: pxSetPointerNoFramework(fRecord, object, value, client); break;
            default: break;
            }
        },
        &message);
    // With a null status the error is dropped and the caller is not told that the set failed.
    if (!ok && status)
        status->addException(GenericException(message));
}

void PXPropInfo::releaseValue(OXClient*, OXInterface*, void* value)
{
    if (!value)
        return;
    // Must mirror getValueE: numbers were allocated there with new as int or double, while
    // pointers came from the record's getter and go back through its release function, or are left
    // alone when it has none.
    switch (propValueKind(fRecord)) {
    case pvkInt: delete static_cast<int*>(value); break;
    case pvkDouble: delete static_cast<double*>(value); break;
    default:
        if (fRecord->release)
            fRecord->release(value);
        break;
    }
}
