// Property infos (the framework's own storage of values inside interfaces),
// instance property infos, methods, classes with their property order and super
// classes, the breadth-only property iterator, applications and the
// application manager.
#include <algorithm>
#include <cstring>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"

using ox_detail::sameName;

// ---- property infos -------------------------------------------------------------

OXPropInfo::OXPropInfo(const char* name, OXDataType* type, unsigned access, const void* factoryDefault)
    : fName(name ? name : ""), fType(type), fAccess(access), fFactoryDefault(nullptr)
{
    // With a type, the default is copied, so this object owns its own value and the caller keeps
    // the original. Without a type nothing can copy it, so the bare pointer is stored and must
    // stay valid for as long as the property uses it.
    if (factoryDefault)
        fFactoryDefault = type ? type->copyValue(factoryDefault) : const_cast<void*>(factoryDefault);
}

// Looks the name up among the framework's events, then lets through only the four that surround
// getting and setting a property. A known event of another kind gives null, just like an unknown
// name.
const OXEventInfo* OXPropInfo::getInternalEvent(const char* name)
{
    const OXEventInfo* e = oxGetEventInfo(name);
    if (!e)
        return nullptr;
    switch (e->kind) {
    case oxEVENT_PROPERTY_PRE_GET:
    case oxEVENT_PROPERTY_POST_GET:
    case oxEVENT_PROPERTY_PRE_SET:
    case oxEVENT_PROPERTY_POST_SET:
        return e;
    default:
        return nullptr;
    }
}

OXPropInfo::~OXPropInfo()
{
    // Mirrors the constructor: only a default that was copied through a type is destroyed here. An
    // untyped one still belongs to whoever passed it in.
    if (fFactoryDefault && fType)
        fType->destroyValue(fFactoryDefault);
}

const char* OXPropInfo::getDisplayName() { return fName.c_str(); }
const char* OXPropInfo::getDescription() { return fDescription.c_str(); }
void OXPropInfo::setDescription(const char* text) { fDescription = text ? text : ""; }
const void* OXPropInfo::getFactoryDefault() { return fFactoryDefault; }
OXClass* OXPropInfo::getClass() { return fClass; }
bool OXPropInfo::isRuntime() { return false; }
OXInterface* OXPropInfo::getInterface() { return nullptr; }

// Takes the ordinary set path, so the default is checked and copied like a value from a caller.
// Afterwards the interface holds its own stored entry for the property instead of falling back to
// the default on each read.
void OXPropInfo::applyFactoryDefault(OXInterface* iface, OXErrorStatus* status)
{
    setValueE(OXClient::internal(), iface, const_cast<void*>(getFactoryDefault()), status);
}

void OXPropInfo::applyFactoryDefault(OXInterface* iface)
{
    setValue(OXClient::internal(), iface, const_cast<void*>(getFactoryDefault()));
}

OXDataType* OXPropInfo::getDataType() { return fType; }
int OXPropInfo::getAccess() { return static_cast<int>(fAccess); }
void OXPropInfo::setAccess(int access) { fAccess = static_cast<unsigned>(access); }
bool OXPropInfo::isExternalGetAccess() { return (fAccess & oxACCESS_EXTERNAL_GET) != 0; }
bool OXPropInfo::isExternalSetAccess() { return (fAccess & oxACCESS_EXTERNAL_SET) != 0; }
bool OXPropInfo::isInternalGetAccess() { return (fAccess & oxACCESS_INTERNAL_GET) != 0; }
bool OXPropInfo::isInternalSetAccess() { return (fAccess & oxACCESS_INTERNAL_SET) != 0; }
bool OXPropInfo::isInitAccess() { return false; }
bool OXPropInfo::isDefaultAccess() { return (fAccess & oxACCESS_DEFAULT) != 0; }
bool OXPropInfo::isResetAccess() { return (fAccess & oxACCESS_RESET) != 0; }
bool OXPropInfo::isSerializeAccess() { return (fAccess & oxACCESS_SERIALIZE) != 0; }
bool OXPropInfo::isCopyAccess() { return (fAccess & oxACCESS_COPY) != 0; }
bool OXPropInfo::isListenerAccess() { return (fAccess & oxACCESS_LISTENER) != 0; }
bool OXPropInfo::isAbortSetAccess() { return false; }
bool OXPropInfo::isInspectAccess() { return (fAccess & oxACCESS_INSPECT) != 0; }
bool OXPropInfo::isGrandfathered() { return false; }
bool OXPropInfo::isVisible() { return (fAccess & oxACCESS_HIDDEN) == 0; }
// Looks at external set access alone, so a property that can still be set internally also counts
// as read-only.
bool OXPropInfo::isReadOnly() { return !isExternalSetAccess(); }
OXPropInfo* OXPropInfo::getGrandfatheredProp() { return this; }

// Reports failure by raising the error instead of filling a status. The caller owns the returned
// value and should hand it back to releaseValue.
void* OXPropInfo::getValue(OXClient* client, OXInterface* iface)
{
    OXErrorStatus status;
    void* value = getValueE(client, iface, &status);
    if (status.isError()) {
        // Once the error is raised the caller gets no pointer, so a value that came back along
        // with an error has to be released first.
        if (value)
            releaseValue(client, iface, value);
        status.raiseLast();
    }
    return value;
}

void* OXPropInfo::getValueE(OXClient* client, OXInterface* iface, OXErrorStatus* status)
{
    if (!iface) {
        if (status)
            status->addError("No object to get the property from");
        return nullptr;
    }
    OXDataType* type = getDataType();
    try {
        // The value is searched for in three steps: the entry stored in this interface, the
        // factory default, then the type's zero value. A stored entry wins even if its value is
        // null; the result is then null and not the default.
        auto it = iface->fValues.find(this);
        const void* source = nullptr;
        if (it != iface->fValues.end())
            source = it->second.value;
        else if (getFactoryDefault())
            source = getFactoryDefault();
        else if (type)
            source = type->getZeroValue();
        if (!source)
            return nullptr;
        // A typed value leaves as a fresh copy, so the caller can change or release it without
        // touching the stored one. An untyped value is the stored pointer itself, which
        // releaseValue leaves alone.
        return type ? type->copyValue(source) : const_cast<void*>(source);
    } catch (const GenericException& e) {
        // Failures are turned into status entries and a null result. Null without an error is also
        // possible, when there is no value from any of the three sources, so callers need the
        // status to tell the two apart.
        if (status)
            status->addException(e);
    } catch (const std::exception& e) {
        if (status)
            status->addError(e.what());
    }
    return nullptr;
}

void OXPropInfo::setValue(OXClient* client, OXInterface* iface, void* value)
{
    OXErrorStatus status;
    setValueE(client, iface, value, &status);
    if (status.isError())
        status.raiseLast();
}

void OXPropInfo::setValueE(OXClient* client, OXInterface* iface, void* value, OXErrorStatus* status)
{
    if (!iface) {
        if (status)
            status->addError("No object to set the property of");
        return;
    }
    OXDataType* type = getDataType();
    try {
        // The check runs before anything is copied or stored, so a rejected value leaves the
        // interface as it was. Properties without a type accept any pointer.
        if (type && !type->checkValue(value)) {
            if (status)
                status->addException(GenericException("Invalid value for property \"" + fName + "\""));
            return;
        }
        // Prepare, then commit: copy first so that a failed copy leaves the old value.
        void* copy = type ? type->copyValue(value) : value;
        // Entries are keyed by the address of the property object, not by its name, so two
        // properties with the same name keep separate values in one interface.
        auto it = iface->fValues.find(this);
        if (it != iface->fValues.end()) {
            // The slot gets the new value before the old one is destroyed, so it never points at a
            // dead value. The old value is destroyed with the type saved beside it, the one that
            // made the copy.
            OXInterface::StoredValue old = it->second;
            it->second = {type, copy};
            if (old.type)
                old.type->destroyValue(old.value);
        } else {
            iface->fValues.emplace(this, OXInterface::StoredValue{type, copy});
        }
    } catch (const GenericException& e) {
        if (status)
            status->addException(e);
    } catch (const std::exception& e) {
        if (status)
            status->addError(e.what());
    }
}

void OXPropInfo::releaseValue(OXClient* client, OXInterface* iface, void* value)
{
    // Has to match getValueE: only typed values were copied for the caller, so only they are
    // destroyed. Null is accepted and ignored.
    if (value && getDataType())
        getDataType()->destroyValue(value);
}

OXClass* OXPropInfo::getSubPropertyClass() { return nullptr; }
OXPropInfo* OXPropInfo::getSuperProperty() { return nullptr; }
bool OXPropInfo::canContainOXInterfaces() { return fType && fType->canContainOXInterfaces(); }
void OXPropInfo::setName(const char* name) { fName = name ? name : ""; }

OXDataType* oxpiGetDataType(OXPropInfo* info) { return info ? info->getDataType() : nullptr; }

OXInstancePropInfo::OXInstancePropInfo(const char* name, const char* typeName)
    : OXPropInfo(name, OXTypeRepository::getRepository()->getType(typeName ? typeName : "NUMORA array"))
{
}
OXInstancePropInfo::~OXInstancePropInfo() = default;
bool OXInstancePropInfo::isRuntime() { return true; }
OXInterface* OXInstancePropInfo::getInterface() { return fInterface; }

// ---- methods ----------------------------------------------------------------------

OXMethodInfo::OXMethodInfo(const char* name, OXMethodFcn fcn) : fName(name ? name : ""), fFcn(fcn) {}
OXMethodInfo::~OXMethodInfo() = default;
void OXMethodInfo::invoke(const OXInterfaceVector& objects, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    // Without a function the call does nothing and plhs stays as the caller left it.
    if (fFcn)
        fFcn(objects, nlhs, plhs, nrhs, prhs);
}

// ---- classes -----------------------------------------------------------------------

OXClass::OXClass(const char* name) : fName(name ? name : "") {}

void OXClass::notifyEvent(OXEvent* event) { OXListenerManagerHost::notifyEvent(event); }
OXListenerManager* OXClass::getListenerManager() { return OXListenerManagerHost::getListenerManager(); }
void OXClass::setListenerManager(OXListenerManager* manager) { OXListenerManagerHost::setListenerManager(manager); }

OXInterface* OXClass::createInstance(OXInterface* parent, nxArray* args[], int count)
{
    // Checked before the allocation, so a refused construction leaves nothing to clean up.
    if (!canBeConstructed())
        throw GenericException(std::string(getName()) + " class can not be constructed");
    OXInterface* iface = new OXInterface(nullptr, this, nullptr);
    if (parent)
        oxiSetParent(iface, parent);
    return iface;
}

OXInterface* OXClass::createInstance(OXInterface* parent) { return createInstance(parent, nullptr, 0); }
bool OXClass::isPropertyNameReservedByThisClass(const char* name) { return false; }

bool OXClass::validatePropertyName(const char* name)
{
    // Dots are refused because getCompoundProperty splits names at them: a property called
    // "Font.Size" would be looked up as "Size" inside "Font" and never be found that way.
    return name && *name && !std::strchr(name, '.') && !isPropertyNameReservedByThisClass(name);
}

OXClass::~OXClass()
{
    // The application keeps a plain pointer to this class, so the class must leave its list before
    // it goes away.
    if (fApplication)
        fApplication->removeClass(this);
    // The class owns the properties and methods added to it, so each must come from new and be
    // given to one class only. The super class is not owned and is left alone.
    for (OXPropInfo* p : fOwn)
        delete p;
    for (OXMethodInfo* m : fMethods)
        delete m;
}

bool OXClass::isGraphicsClass() { return false; }
bool OXClass::canAcceptChildClass(OXClass* child) { return true; }
bool OXClass::canBeConstructed() { return true; }
bool OXClass::canDestroyInstance(OXInterface* instance) { return true; }
void OXClass::destroyInstance(OXInterface* instance) {}
void OXClass::unlink(OXInterface* instance) { oxiSetParent(instance, nullptr); }

OXPropInfo* OXClass::getProperty(const char* name)
{
    if (!name)
        return nullptr;
    // Own properties are searched before those of the super class, so a subclass can replace an
    // inherited property by adding one with the same name.
    for (OXPropInfo* p : fOwn)
        if (sameName(p->getName(), name))
            return p;
    return fSuper ? fSuper->getProperty(name) : nullptr;
}

OXPropInfo* OXClass::getCompoundProperty(const char* name)
{
    if (!name)
        return nullptr;
    const char* dot = std::strchr(name, '.');
    if (!dot)
        return getProperty(name);
    // Resolves one level per call. For "Font.Size" the head is "Font"; its sub-property class is
    // then asked for "Size", and that may contain further dots. The result is null if the head is
    // unknown or has no sub-property class.
    std::string head(name, static_cast<size_t>(dot - name));
    OXPropInfo* first = getProperty(head.c_str());
    OXClass* sub = first ? first->getSubPropertyClass() : nullptr;
    return sub ? sub->getCompoundProperty(dot + 1) : nullptr;
}

OXMethodInfo* OXClass::getMethod(const char* name)
{
    if (!name)
        return nullptr;
    // Same order as for properties. addMethod accepts repeated names, so within one class the
    // method added first wins.
    for (OXMethodInfo* m : fMethods)
        if (sameName(m->getName(), name))
            return m;
    return fSuper ? fSuper->getMethod(name) : nullptr;
}

const OXEventInfo* OXClass::getEvent(const char* name) { return oxGetEventInfo(name); }

// Builds the full property order: own properties added before setSuperClass, then the inherited
// ones, then own properties added later. If A is added, then a super class with X and A is set,
// then B is added, the result is A, X, B. The inherited A is dropped because the class has its
// own.
void OXClass::collect(std::vector<OXPropInfo*>& out)
{
    for (size_t i = 0; i < fSuperPosition && i < fOwn.size(); ++i)
        out.push_back(fOwn[i]);
    if (fSuper) {
        std::vector<OXPropInfo*> inherited;
        fSuper->collect(inherited);
        for (OXPropInfo* p : inherited) {
            // Compares with all own properties, including those that are only appended by the last
            // loop, so a later addition hides an inherited property too.
            bool hidden = std::any_of(fOwn.begin(), fOwn.end(),
                                      [&](OXPropInfo* o) { return sameName(o->getName(), p->getName()); });
            if (!hidden)
                out.push_back(p);
        }
    }
    for (size_t i = fSuperPosition; i < fOwn.size(); ++i)
        out.push_back(fOwn[i]);
}

Enumeration* OXClass::getProperties()
{
    std::vector<OXPropInfo*> all;
    collect(all);
    // The elements are OXPropInfo pointers turned into void*, so callers must cast them back to
    // exactly that type.
    return oxMakeSnapshotEnumeration(std::vector<void*>(all.begin(), all.end()));
}

Enumeration* OXClass::getMethods()
{
    std::vector<void*> all;
    std::vector<std::string> seen;
    for (OXClass* c = this; c; c = c->fSuper)
        for (OXMethodInfo* m : c->fMethods) {
            // The walk goes from this class upwards, so the first method seen under a name is the
            // one getMethod would return; later ones with that name are skipped.
            if (std::none_of(seen.begin(), seen.end(), [&](const std::string& s) { return sameName(s.c_str(), m->getName()); })) {
                seen.emplace_back(m->getName());
                all.push_back(m);
            }
        }
    return oxMakeSnapshotEnumeration(std::move(all));
}

Enumeration* OXClass::getEvents()
{
    std::vector<void*> all;
    // Relies on the event kinds between these two being consecutive integers. A kind placed
    // outside the range would not be listed.
    for (int k = oxEVENT_OBJECT_BEING_DESTROYED; k <= oxEVENT_OBJECT_PARENT_CHANGED; ++k)
        all.push_back(const_cast<OXEventInfo*>(oxGetEventInfoByKind(k)));
    return oxMakeSnapshotEnumeration(std::move(all));
}

int OXClass::getNumberOfRuntimeProperties()
{
    std::vector<OXPropInfo*> all;
    collect(all);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](OXPropInfo* p) { return p->isRuntime(); }));
}

const char* OXClass::getName() { return fName.c_str(); }
void OXClass::setName(const char* name) { fName = name ? name : ""; }
void OXClass::addConstructorSignature(const StringVector& argumentTypes) { fSignatures.push_back(argumentTypes); }
const StringVector* OXClass::getConstructorSignature(size_t index) const
{
    // The pointer refers into the vector, so a later addConstructorSignature may invalidate it. An
    // index past the end gives null, which lets callers loop until null.
    return index < fSignatures.size() ? &fSignatures[index] : nullptr;
}
void OXClass::setJavaInterfaces(const StringVector& names) { fJavaInterfaces = names; }

// On success the class takes ownership and deletes the property in its destructor. All checks come
// before the insertion, so after an exception the class is unchanged and the caller still owns the
// property.
void OXClass::addProperty(OXPropInfo* info)
{
    if (!info)
        throw GenericException("Invalid property");
    if (!validatePropertyName(info->getName()))
        throw GenericException(std::string("Invalid property name \"") + info->getName() + "\" for class " + getName());
    // Only own properties are compared, since repeating an inherited name is the way to override
    // it. The pointer test also stops one object from being listed, and later deleted, twice.
    for (OXPropInfo* p : fOwn)
        if (p == info || sameName(p->getName(), info->getName()))
            throw GenericException(std::string("Property \"") + info->getName() + "\" already exists in class " +
                                   getName());
    fOwn.push_back(info);
    info->setClass(this);
}

// Takes ownership of the method; null is ignored.
void OXClass::addMethod(OXMethodInfo* method)
{
    if (method)
        fMethods.push_back(method);
}

void OXClass::setSuperClass(OXClass* super)
{
    // A class counts as a subclass of itself, so this refuses both a class as its own super class
    // and longer loops: if B derives from A, A cannot be given B. A loop would make the lookups
    // that follow fSuper run forever. Null is allowed and removes the super class.
    if (super && super->isSubclassOf(this))
        throw GenericException(std::string("Class ") + getName() + " can not derive from itself");
    fSuper = super;
    // Remembers how many own properties exist now, which is where collect inserts the inherited
    // ones. The moment of this call relative to addProperty therefore decides the property order.
    fSuperPosition = fOwn.size();
}

bool OXClass::isSubclassOf(const OXClass* other) const
{
    for (const OXClass* c = this; c; c = c->fSuper)
        if (c == other)
            return true;
    return false;
}

// Counts after hiding, so an overridden property counts once and the result is the valid index
// range for getPropertyAt.
size_t OXClass::getNumberOfProperties()
{
    std::vector<OXPropInfo*> all;
    collect(all);
    return all.size();
}

OXPropInfo* OXClass::getPropertyAt(size_t index)
{
    // The list is rebuilt on every call, so looping over all indexes repeats the whole walk each
    // time. Indexes can shift when a property is added or the super class changes.
    std::vector<OXPropInfo*> all;
    collect(all);
    return index < all.size() ? all[index] : nullptr;
}

OXPropInfo* OXClass::getOwnPropertyAt(size_t index) const { return index < fOwn.size() ? fOwn[index] : nullptr; }

// ---- breadth-only iterator ------------------------------------------------------------

OXBreadthOnlyIterator::OXBreadthOnlyIterator(OXClass* cls)
{
    // Lists all own properties first, then those of each super class in turn, and ignores the
    // position that collect uses. Where collect gives A, X, B, this gives A, B, X. A name already
    // listed is skipped, so the most derived property wins.
    for (OXClass* c = cls; c; c = c->getSuperClass())
        for (size_t i = 0; i < c->getNumberOfOwnProperties(); ++i) {
            OXPropInfo* p = c->getOwnPropertyAt(i);
            bool given = std::any_of(fItems.begin(), fItems.end(),
                                     [&](OXPropInfo* q) { return sameName(q->getName(), p->getName()); });
            if (!given)
                fItems.push_back(p);
        }
}
bool OXBreadthOnlyIterator::hasMoreElements() { return fNext < fItems.size(); }
// Returns null once the items run out, and keeps doing so on further calls.
void* OXBreadthOnlyIterator::nextElement() { return fNext < fItems.size() ? fItems[fNext++] : nullptr; }
OXBreadthOnlyIterator::~OXBreadthOnlyIterator() = default;

// ---- applications ------------------------------------------------------------------------

OXApplication::OXApplication(const char* name, bool dynamic, const char* javaPackageName)
    : fName(name ? name : ""), fDynamic(dynamic), fJavaPackage(javaPackageName ? javaPackageName : "")
{
}

OXApplication::~OXApplication()
{
    OXApplicationManager::getApplicationManager()->removeApplication(this);
    // Classes are not owned and outlive the application. Clearing their back pointer keeps their
    // destructors from calling removeClass on an application that is gone.
    for (OXClass* c : fClasses)
        c->setApplication(nullptr);
}

void OXApplication::addLocalClass(OXClass* cls)
{
    if (!cls)
        return;
    // A class belongs to one application at a time, so it is taken out of the previous one first.
    // Adding it again to the same application changes nothing.
    if (cls->getApplication() && cls->getApplication() != this)
        cls->getApplication()->removeClass(cls);
    if (std::find(fClasses.begin(), fClasses.end(), cls) == fClasses.end())
        fClasses.push_back(cls);
    cls->setApplication(this);
}

void OXApplication::removeClass(OXClass* cls)
{
    auto it = std::find(fClasses.begin(), fClasses.end(), cls);
    if (it != fClasses.end()) {
        fClasses.erase(it);
        // The back pointer is cleared only if it still names this application, so a link to
        // another one survives.
        if (cls->getApplication() == this)
            cls->setApplication(nullptr);
    }
}

OXClass* OXApplication::getClass(const char* name) const
{
    if (!name)
        return nullptr;
    // The match is exact and case-sensitive. addLocalClass does not compare names, so if two
    // classes share one, the class added first is returned.
    for (OXClass* c : fClasses)
        if (std::strcmp(c->getName(), name) == 0)
            return c;
    return nullptr;
}

OXClass* OXApplication::getClassAt(size_t index) const { return index < fClasses.size() ? fClasses[index] : nullptr; }

OXApplicationManager::OXApplicationManager() = default;

OXApplicationManager* OXApplicationManager::getApplicationManager()
{
    // Kept for the life of the process (never destroyed, so no order-of-exit issues).
    static OXApplicationManager* manager = new OXApplicationManager();
    return manager;
}

void OXApplicationManager::addApplication(OXApplication* application)
{
    // Null and repeated registrations are ignored. The manager stores only the pointer and never
    // deletes an application; the application's destructor removes itself from this list.
    if (application && std::find(fApplications.begin(), fApplications.end(), application) == fApplications.end())
        fApplications.push_back(application);
}

void OXApplicationManager::removeApplication(OXApplication* application)
{
    fApplications.erase(std::remove(fApplications.begin(), fApplications.end(), application), fApplications.end());
}

OXApplication* OXApplicationManager::getApplication(const char* name) const
{
    if (!name)
        return nullptr;
    // Names are not checked on registration, so among applications with equal names the earliest
    // registered is found.
    for (OXApplication* a : fApplications)
        if (std::strcmp(a->getName(), name) == 0)
            return a;
    return nullptr;
}
