// The framework bridge as construction and deletion need it: PXInterface,
// PXClass and its registration, PXEventListener and the oxd deletion and state
// functions. Property infos are published by the property-info layer.
#include "objects/bridge/pxbridge.h"

#include <cctype>
#include <string>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "platform/ut.h"

namespace {

OXApplication* gApplication = nullptr;
Hashtable* gClassToNumber = nullptr;   // PXClass* -> class number + 1
Hashtable* gNumberToClass = nullptr;   // class number -> PXClass*
OXClass* gGObjectClass = nullptr;
oxInterfaceToHandleFcn gPreviousConverter = nullptr;

void ensureTables()
{
    if (!gClassToNumber)
        gClassToNumber = new Hashtable(50);
    if (!gNumberToClass)
        gNumberToClass = new Hashtable(50);
}

} // namespace

OXApplication* pxGetApplication()
{
    if (!gApplication) {
        gApplication = new OXApplication("px", true, "com.trelvane.px");
        OXApplicationManager::getApplicationManager()->addApplication(gApplication);
    }
    return gApplication;
}

// ---- interfaces ---------------------------------------------------------------------

PXInterface::PXInterface(GObject* object, PXClass* cls) : OXInterface(object, cls, nullptr) {}
PXInterface::~PXInterface() = default;

void PXInterface::destroyChildren()
{
    if (GObject* object = getObject())
        goDeleteChildren(object);
}

bool PXInterface::isUserVisible()
{
    GObject* object = getObject();
    return object && goIsHandleVisible(object);
}

// ---- classes -------------------------------------------------------------------------------

PXClass::PXClass(int32_t classNumber, PXDefaultParentFcn defaultParent, GObject* fixedParent)
    : OXClass(utGetClassName(classNumber)),
      fClassNumber(classNumber),
      fDefaultParent(defaultParent),
      fFixedParent(fixedParent),
      fClassName(utGetClassName(classNumber))
{
    ensureTables();
    gClassToNumber->put(this, reinterpret_cast<void*>(static_cast<intptr_t>(classNumber) + 1));
    gNumberToClass->put(Hashtable::keyOf(classNumber), this);
    addConstructorSignature(StringVector{"nxArray"});
    std::string name = fClassName ? fClassName : "";
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    setJavaInterfaces(StringVector{(std::string(pxGetApplication()->getJavaPackageName()) + "." + name).c_str()});
}

PXClass::~PXClass()
{
    if (gClassToNumber)
        gClassToNumber->remove(this);
    if (gNumberToClass && gNumberToClass->get(Hashtable::keyOf(fClassNumber)) == this)
        gNumberToClass->remove(Hashtable::keyOf(fClassNumber));
}

OXInterface* PXClass::createInstance(OXInterface* parent, nxArray*[], int count)
{
    if (!fDefaultParent)
        nxErrMsgTxt("%s class can not be instantiated", fClassName ? fClassName : "");
    if (count > 0)
        nxErrMsgTxt("Creation properties are not available in this build.");
    GObject* parentObject = fFixedParent;
    if (!parentObject && parent && parent->getClass() && parent->getClass()->isGraphicsClass())
        parentObject = oxiGetObject(parent);
    if (!parentObject)
        parentObject = fDefaultParent();
    auto* object = static_cast<GObject*>(utCreateTQObject(fClassNumber));
    if (!object)
        nxErrMsgTxt("%s class can not be instantiated", fClassName ? fClassName : "");
    goSetParent(object, parentObject);
    if (fClassNumber != ROOT_object)
        goCallCreateFcn(object);
    oxiGetReference(object->oxi);
    return object->oxi;
}

OXInterface* PXClass::createInstance(OXInterface* parent) { return createInstance(parent, nullptr, 0); }

bool PXClass::isGraphicsClass() { return true; }

bool PXClass::canAcceptChildClass(OXClass* child)
{
    if (!gClassToNumber || !child)
        return false;
    void* n = gClassToNumber->get(child);
    if (!n || !child->isGraphicsClass())
        return false;
    return goCanBeParentClass(static_cast<int32_t>(reinterpret_cast<intptr_t>(n) - 1), fClassNumber);
}

bool PXClass::canDestroyInstance(OXInterface* instance)
{
    GObject* object = oxiGetObject(instance);
    return !(object && object == get_root_object());
}

void PXClass::destroyInstance(OXInterface* instance)
{
    if (GObject* object = oxiGetObject(instance))
        goDestroyOp(object);
}

const char* PXClass::getName() { return fClassName ? fClassName : ""; }

PXClass* pxRegisterOXClass(int32_t superClass, int32_t classNumber, ClassPropTable*,
                           PXDefaultParentFcn defaultParent, GObject* fixedParent)
{
    OXApplication* app = pxGetApplication();
    auto* cls = new PXClass(classNumber, defaultParent, fixedParent);
    if (superClass >= 0) {
        const char* superName = utGetClassName(superClass);
        if (OXClass* super = superName ? app->getClass(superName) : nullptr)
            cls->setSuperClass(super);
    }
    app->addLocalClass(cls);
    return cls;
}

PXClass* pxGetPXClass(int32_t classNumber)
{
    for (int32_t n = classNumber; n >= 0 && gNumberToClass; n = utGetClassParent(n))
        if (void* c = gNumberToClass->get(Hashtable::keyOf(n)))
            return static_cast<PXClass*>(c);
    return nullptr;
}

void setupPXOXInterface(GObject* object)
{
    PXClass* cls = pxGetPXClass(object->header.classNumber);
    if (object->oxi) {
        object->oxi->setDatabaseClass(cls);
        return;
    }
    // The creation reference becomes the object's.
    object->oxi = new PXInterface(object, cls);
}

// ---- listeners -------------------------------------------------------------------------------------

PXListener::PXListener(PXListenerFcn fcn, void* userData) : fFcn(fcn), fUserData(userData)
{
    fPriority = 200;
}
PXListener::~PXListener() = default;

PXEventListener::PXEventListener(PXListenerFcn fcn, void* userData) : PXListener(fcn, userData) {}

bool PXEventListener::eventFired(OXEvent* event)
{
    OXInterface* source = event ? event->getSourceInterface() : nullptr;
    if (!source || oxiGetState(source) >= oxSTATE_DESTROYED || !fFcn)
        return true;
    // The callback may delete this listener: nothing of it is used afterwards.
    PXListenerFcn fcn = fFcn;
    void* data = fUserData;
    fcn(static_cast<PXInterface*>(source), data, nullptr, event->getEventValue());
    return true;
}

PXEventListener* oxdAddDestroyListener(OXInterface* iface, PXListenerFcn fcn, void* userData)
{
    auto* listener = new PXEventListener(fcn, userData);
    if (iface)
        iface->addListener(listener, iface, &objectBeingDestroyedEvent);
    return listener;
}

void oxdDeleteListener(OXListener* listener) { delete listener; }

// ---- deletion and states -----------------------------------------------------------------------------

void oxdDeleteObject(GObject* object)
{
    if (!object)
        return;
    if (object == get_root_object() && !pxIsTerminating())
        nxErrMsgTxt("Root object may not be deleted");
    PXInterface* iface = object->oxi;
    if (!iface) {
        goDestroyOp(object);
        return;
    }
    oxiGetReference(iface);
    try {
        iface->destroy(OXClient::external());
    } catch (...) {
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
}

bool oxdIsObjectBeingDeleted(GObject* object)
{
    return object && object->oxi && oxiGetState(object->oxi) >= oxSTATE_BEING_DELETED;
}

void oxdSetObjectBeingDeleted(GObject* object, bool flag)
{
    if (object && object->oxi)
        oxiSetState(object->oxi, flag ? oxSTATE_BEING_DELETED : oxSTATE_LIVE);
}

bool oxdIsGObjectClass(OXClass* cls)
{
    if (!gGObjectClass)
        gGObjectClass = oxdGetPXClass("GObject");
    return cls && gGObjectClass && cls->isSubclassOf(gGObjectClass);
}

OXClass* oxdGetPXClass(const char* className)
{
    return className ? pxGetApplication()->getClass(className) : nullptr;
}

double oxdInterfaceToHandle(OXInterface* iface)
{
    if (!iface || oxiGetState(iface) >= oxSTATE_DESTROYED)
        return -1.0;
    OXClass* cls = iface->getClass();
    if (!cls || !cls->isGraphicsClass())
        return -1.0;
    GObject* object = oxiGetObject(iface);
    return object ? object->header.handle : -1.0;
}

void oxdInstallHandleConverter()
{
    gPreviousConverter = oxiSetOXInterfaceToHandleConverter(oxdInterfaceToHandle);
}

namespace {

// The library's single static initialiser: the framework gets the converter
// from interfaces to handles when the library is loaded.
struct InstallHandleConverter {
    InstallHandleConverter() { oxdInstallHandleConverter(); }
} gInstallHandleConverter;

} // namespace
