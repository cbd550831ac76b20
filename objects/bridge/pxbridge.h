// The bridge of graphics objects to the object framework: the framework
// interface of every object (PXInterface), the framework class of every
// graphics class (PXClass) and its registration, the event listener that runs
// an object's deletion steps (PXEventListener), and the oxd functions through
// which the rest of the library deletes objects and reads interface states.
//
// Process-wide, made on first use and kept: the application "px" (Java package
// "com.trelvane.px") and the tables from PXClass to class number and back.
#pragma once

#include <cstdint>

#include "platform/ox.h"

struct GObject;
class PXClass;

// ---- interfaces ---------------------------------------------------------------

class PXInterface : public OXInterface {
public:
    PXInterface(GObject* object, PXClass* cls);
    // Deletes the graphics object's children (goDeleteChildren).
    void destroyChildren() override;
    // True when the object exists and its handle is visible.
    bool isUserVisible() override;

protected:
    ~PXInterface() override;
};

// ---- classes ---------------------------------------------------------------------

// Gives the parent of a new object when none is named (null for a class that
// cannot be instantiated).
typedef GObject* (*PXDefaultParentFcn)();

class PXClass : public OXClass {
public:
    PXClass(int32_t classNumber, PXDefaultParentFcn defaultParent, GObject* fixedParent);
    OXInterface* createInstance(OXInterface* parent, nxArray* args[], int count) override;
    OXInterface* createInstance(OXInterface* parent) override;
    ~PXClass() override;
    bool isGraphicsClass() override;
    bool canAcceptChildClass(OXClass* child) override;
    bool canDestroyInstance(OXInterface* instance) override;
    void destroyInstance(OXInterface* instance) override;
    const char* getName() override;

    int32_t classNumber() const { return fClassNumber; }
    PXDefaultParentFcn defaultParent() const { return fDefaultParent; }
    GObject* fixedParent() const { return fFixedParent; }

private:
    int32_t fClassNumber;
    PXDefaultParentFcn fDefaultParent;
    GObject* fFixedParent;
    const char* fClassName;     // the class registry's name (static for the process)
};

struct ClassPropTable;

// Publishes a graphics class: with superClass -1 in the base form, else as a
// subclass of the framework class of that class number. The class's property
// records are published by the property-info layer when it is built.
PXClass* pxRegisterOXClass(int32_t superClass, int32_t classNumber, ClassPropTable* table,
                           PXDefaultParentFcn defaultParent, GObject* fixedParent);
// The framework class of a class number (its nearest registered ancestor's when
// the class itself is not published), or null.
PXClass* pxGetPXClass(int32_t classNumber);
OXApplication* pxGetApplication();

// Gives the object its framework interface, or its interface its class's class.
void setupPXOXInterface(GObject* object);

// ---- listeners -------------------------------------------------------------------

// The callback of the bridge's listeners: (source interface, user data or the
// interface's listener data, new value or null, event value).
typedef void (*PXListenerFcn)(PXInterface* source, void* userData, void* newValue, int eventValue);

class PXListener : public OXListener {
public:
    PXListener(PXListenerFcn fcn, void* userData);
    ~PXListener() override;
    bool eventFired(OXEvent* event) override = 0;

protected:
    PXListenerFcn fFcn;
    void* fUserData;
};

// objectBeingDestroyedEvent of one interface.
class PXEventListener : public PXListener {
public:
    PXEventListener(PXListenerFcn fcn, void* userData);
    bool eventFired(OXEvent* event) override;
};

// ---- oxd: the thin layer the rest of the library calls ------------------------------

PXEventListener* oxdAddDestroyListener(OXInterface* iface, PXListenerFcn fcn, void* userData);
void oxdDeleteListener(OXListener* listener);            // null allowed

// Deletes through the interface (destroy with the external client, held across
// the call); an object without an interface is deleted directly. The root may
// be deleted only while the process is terminating ("Root object may not be
// deleted").
void oxdDeleteObject(GObject* object);
bool oxdIsObjectBeingDeleted(GObject* object);
void oxdSetObjectBeingDeleted(GObject* object, bool flag);

bool oxdIsGObjectClass(OXClass* cls);
OXClass* oxdGetPXClass(const char* className);
// The graphics handle behind an interface, -1 for null, destroyed, non-graphics
// or object-less interfaces.
double oxdInterfaceToHandle(OXInterface* iface);
void oxdInstallHandleConverter();
