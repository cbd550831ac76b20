// The bridge of graphics objects to the object framework: the framework
// interface of every object (PXInterface), the framework class of every
// graphics class (PXClass) and its registration, which publishes the class's
// property records as PXPropInfos (objects/bridge/pxpropinfo.h) with their
// PXDataTypes (objects/bridge/pxdatatype.h). The listeners are in
// objects/bridge/pxlisteners.h, the oxd functions in include/tqpx_framework.h
// (included here for the callers of this header).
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
// subclass of the framework class of that class number (looked up by name in
// the application). Each record of the table (status other than 1) becomes a
// PXPropInfo stored in the record; in the subclass form the records whose
// names the super class has are marked status 1 and published after the super
// class is set, so that they override the inherited ones. A record the class
// refuses is left out. A null table publishes no properties.
PXClass* pxRegisterOXClass(int32_t superClass, int32_t classNumber, ClassPropTable* table,
                           PXDefaultParentFcn defaultParent, GObject* fixedParent);
// The framework class of a class number (its nearest registered ancestor's when
// the class itself is not published), or null.
PXClass* pxGetPXClass(int32_t classNumber);
OXApplication* pxGetApplication();

// Gives the object its framework interface, or its interface its class's class.
void setupPXOXInterface(GObject* object);

// ---- the oxd functions and the listeners -----------------------------------------------------

#include "include/tqpx_framework.h"
