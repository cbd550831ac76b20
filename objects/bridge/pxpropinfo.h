// The framework property info of one published property record (PXPropInfo):
// its access answers (from the record's flags and status), its factory default,
// and the framework's get, set and release of the value, which re-enter the
// typed property primitives with the framework step skipped. The record points
// back at its info (PropRecord::pxInfo); the info owns its data type.
//
// Values by kind: an int or double value travels as a pointer to a new 4-byte
// int or 8-byte double (freed by releaseValue); a pointer value is the raw
// pointer (released with the record's release, when it has one). Sets take the
// value pointed at (the pointer itself for pointer kinds) and leave it the
// caller's.
//
// Errors: getValueE and setValueE run under the host-error trap and add a
// GenericException with the host's error message to the status; getValue and
// setValue throw it.
#pragma once

#include "objects/proprecord.h"
#include "platform/ox.h"

class PXDataType;
struct GObject;

class PXPropInfo : public OXPropInfo {
public:
    // Named after the record; owns `type` (made for the record).
    PXPropInfo(PropRecord* record, PXDataType* type);
    // Removes its data type from the type repository when the repository's
    // entry is that very object, deletes it, then the framework part.
    ~PXPropInfo() override;

    const char* getDisplayName() override;
    const void* getFactoryDefault() override;
    void applyFactoryDefault(OXInterface* iface, OXErrorStatus* status) override;
    void applyFactoryDefault(OXInterface* iface) override;
    OXDataType* getDataType() override;
    int getAccess() override;          // 0
    void setAccess(int access) override;   // nothing
    bool isExternalGetAccess() override;
    bool isExternalSetAccess() override;
    bool isInternalGetAccess() override;
    bool isInternalSetAccess() override;
    bool isInitAccess() override;
    bool isDefaultAccess() override;
    bool isResetAccess() override;
    bool isSerializeAccess() override;
    bool isCopyAccess() override;
    bool isListenerAccess() override;
    bool isAbortSetAccess() override;
    bool isInspectAccess() override;
    bool isGrandfathered() override;
    bool isVisible() override;
    bool isReadOnly() override;
    OXPropInfo* getGrandfatheredProp() override;
    void* getValue(OXClient* client, OXInterface* iface) override;
    void* getValueE(OXClient* client, OXInterface* iface, OXErrorStatus* status) override;
    void setValue(OXClient* client, OXInterface* iface, void* value) override;
    // Stores through the typed set primitive with the framework step skipped.
    // With abort-set access a value equal to the current one is not stored.
    void setValueE(OXClient* client, OXInterface* iface, void* value, OXErrorStatus* status) override;
    void releaseValue(OXClient* client, OXInterface* iface, void* value) override;

    PropRecord* record() const { return fRecord; }
    PXDataType* pxDataType() const { return fType; }

    // True when the info has abort-set access and `value` (as setValueE takes
    // it) equals the object's current value under the data type's equality.
    bool setWouldBeAborted(GObject* object, const void* value);

private:
    PropRecord* fRecord;
    PXDataType* fType;
};

// ---- the typed primitives with the framework step skipped -------------------------------------
// The property engine's Ex primitives with the framework branch off: the step
// in which the class's getter or setter runs (a set first switches the Mode
// companion to manual and marks the database updated).
int pxGetIntNoFramework(const PropRecord* record, GObject* object, OXClient* client);
double pxGetDoubleNoFramework(const PropRecord* record, GObject* object, OXClient* client);
void* pxGetPointerNoFramework(const PropRecord* record, GObject* object, OXClient* client);
void pxSetIntNoFramework(const PropRecord* record, GObject* object, int value, OXClient* client);
void pxSetDoubleNoFramework(const PropRecord* record, GObject* object, double value, OXClient* client);
void pxSetPointerNoFramework(const PropRecord* record, GObject* object, void* value, OXClient* client);
