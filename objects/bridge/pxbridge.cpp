// PXInterface, PXClass and the registration of graphics classes with the
// publishing of their property records; setupPXOXInterface; the oxd functions
// on classes, object deletion and interface states; the handle converter.
#include "objects/bridge/pxbridge.h"

#include <cctype>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/oxd.h"
#include "objects/bridge/pxdatatype.h"
#include "objects/bridge/pxpropinfo.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/ut.h"

namespace {

OXApplication* gApplication = nullptr;
Hashtable* gClassToNumber = nullptr;   // PXClass* -> class number + 1
Hashtable* gNumberToClass = nullptr;   // class number -> PXClass*
OXClass* gGObjectClass = nullptr;
oxInterfaceToHandleFcn gPreviousConverter = nullptr;
PropGetConvertFcn gColormapGetConvert = nullptr;

// createInstance's parent: the fixed or named parent, else the class's default.
struct CreationParent {
    GObject* parent;
    PXDefaultParentFcn defaultParent;
};
GObject* chooseCreationParent(void* arg)
{
    auto* chosen = static_cast<CreationParent*>(arg);
    return chosen->parent ? chosen->parent : chosen->defaultParent();
}

// Marks a new object dirty with draw-now set, then clears draw-now again.
void markNewObjectDirty(GObject* object)
{
    const bool saved = goDrawNowIsOn();
    goSetDrawNow(true);
    try {
        GO_MarkDirty(object, 1);
    } catch (...) {
        goSetDrawNow(saved);
        throw;
    }
    goSetDrawNow(saved);
}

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

OXInterface* PXClass::createInstance(OXInterface* parent, nxArray* args[], int count)
{
    if (!fDefaultParent)
        nxErrMsgTxt("%s class can not be instantiated", fClassName ? fClassName : "");
    auto* object = static_cast<GObject*>(utCreateTQObject(fClassNumber));
    if (!object)
        nxErrMsgTxt("%s class can not be instantiated", fClassName ? fClassName : "");
    GObject* parentObject = fFixedParent;
    if (!parentObject && parent && parent->getClass() && parent->getClass()->isGraphicsClass())
        parentObject = oxiGetObject(parent);
    // The caller's reference, taken before any callback: the CreateFcn may
    // delete the object, and the interface is what tells.
    OXInterface* iface = object->oxi;
    oxiGetReference(iface);
    try {
        if (fClassNumber != ROOT_object) {
            CreationParent chosen{parentObject, fDefaultParent};
            GObject* objects[1] = {object};
            goSetCreationPairs(objects, 1, count, args, chooseCreationParent, &chosen, nullptr, nullptr);
            if (!oxiIsDestroyed(iface)) {   // a callback may have deleted it while it was made
                markNewObjectDirty(object);
                goCallCreateFcn(object);
            }
            if (fClassNumber == FIGURE_object && !oxiIsDestroyed(iface))
                FigureConnectedListener::attach(iface);
        } else {
            oxiActivate(iface);
        }
    } catch (...) {
        if (!oxiIsDestroyed(iface))
            oxdDeleteObject(object);
        oxiReleaseReference(iface);
        throw;
    }
    if (oxiIsDestroyed(iface)) {
        oxiReleaseReference(iface);   // its CreateFcn deleted it: nothing was made
        return nullptr;
    }
    return iface;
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
    // Through the object's own property operations (a class may keep its own
    // copy with its own DestroyObject).
    if (GObject* object = oxiGetObject(instance))
        (object->propOps && object->propOps->DestroyObject ? object->propOps->DestroyObject : goDestroyOp)(object);
}

const char* PXClass::getName() { return fClassName ? fClassName : ""; }

namespace {

// Makes the info of one record, stores it in the record and adds it to the
// class; a record the class refuses is left out.
void publishRecord(PXClass* cls, PropRecord* record, const char* className)
{
    PXDataType* type = gColormapGetConvert && record->getConvert == gColormapGetConvert
                           ? new PXColormapType(record, className)
                           : new PXDataType(record, className);
    PXPropInfo* info = nullptr;
    try {
        info = new PXPropInfo(record, type);
    } catch (...) {
        OXTypeRepository* repository = OXTypeRepository::getRepository();
        if (repository->getType(type->getName()) == type)
            repository->removeType(type);
        delete type;
        throw;
    }
    record->pxInfo = info;
    info->setName(record->name);
    try {
        cls->addProperty(info);
    } catch (const GenericException&) {
        delete info;   // clears the record's link and frees its type
    }
}

bool superHasProperty(const std::vector<std::string>& names, const char* name)
{
    for (const std::string& n : names)
        if (utStrcmpi(n.c_str(), name) == 0)
            return true;
    return false;
}

} // namespace

PXClass* pxRegisterOXClass(int32_t superClass, int32_t classNumber, ClassPropTable* table,
                           PXDefaultParentFcn defaultParent, GObject* fixedParent)
{
    OXApplication* app = pxGetApplication();
    auto* cls = new PXClass(classNumber, defaultParent, fixedParent);
    const char* className = utGetClassName(classNumber);
    const int count = table && table->records ? table->count : 0;
    OXClass* super = nullptr;
    if (superClass >= 0) {
        const char* superName = utGetClassName(superClass);
        super = superName ? app->getClass(superName) : nullptr;
    }
    if (!super) {
        for (int i = 0; i < count; ++i)
            if (table->records[i]->status != propREPLACES_COMMON || superClass >= 0)
                publishRecord(cls, table->records[i], className);
    } else {
        std::vector<std::string> inherited;
        OXBreadthOnlyIterator walk(super);
        while (OXPropInfo* p = walk.nextProperty())
            inherited.emplace_back(p->getName());
        std::vector<PropRecord*> overriding;
        for (int i = 0; i < count; ++i) {
            PropRecord* record = table->records[i];
            if (superHasProperty(inherited, record->name)) {
                record->status = propREPLACES_COMMON;
                overriding.push_back(record);
            } else if (record->status != propREPLACES_COMMON) {
                publishRecord(cls, record, className);
            }
        }
        cls->setSuperClass(super);
        for (PropRecord* record : overriding)
            publishRecord(cls, record, className);
    }
    app->addLocalClass(cls);
    return cls;
}

PropGetConvertFcn pxSetColormapGetConvert(PropGetConvertFcn fcn)
{
    PropGetConvertFcn previous = gColormapGetConvert;
    gColormapGetConvert = fcn;
    return previous;
}

PropGetConvertFcn pxGetColormapGetConvert() { return gColormapGetConvert; }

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

// ---- deletion and states -----------------------------------------------------------------------------

void oxdDeleteObject(GObject* object)
{
    if (!object)
        return;
    if (object == get_root_object() && !pxIsTerminating())
        nxErrMsgTxt("Root object may not be deleted");
    PXInterface* iface = object->oxi;
    if (!iface) {
        (object->propOps && object->propOps->DestroyObject ? object->propOps->DestroyObject : goDestroyOp)(object);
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
    goSetFrameworkHandleResolver([](const nxArray* value, size_t index) -> HObject* {
        GObject* object = pxObjectOfInterface(oxHandleObjectGetInterface(value, index));
        return object ? &object->header : nullptr;
    });
}

namespace {

// The library's single static initialiser: the framework gets the converter
// from interfaces to handles when the library is loaded.
struct InstallHandleConverter {
    InstallHandleConverter() { oxdInstallHandleConverter(); }
} gInstallHandleConverter;

} // namespace
