// Interfaces: states and references, the tree (parent and sibling ring), the
// destroy sequence, property gets and sets with their events, attachments,
// instance properties and clients.
//
// Life of an interface:
//
//   new (0) --oxiActivate--> live (1) <--oxiSetState--> being deleted (2)
//      \__________________________|_____________________________/
//                                 | destroy
//                                 v
//                           destroyed (4)  --last oxiReleaseReference--> freed
//
// destroy: state 2; objectBeingDestroyedEvent; destroyChildren; the class's
// destroyInstance; the class's unlink (objectChildRemovedEvent to the parent);
// leftover children unlinked; state 4. A live interface whose last reference is
// released is destroyed first, then freed.
//
// The ring: children of one parent form a circular doubly linked list through
// fNext/fPrev; the parent's fFirstChild is its head (the front). An interface
// outside any ring points at itself.
#include <algorithm>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"

using ox_detail::fire;

// ---- clients ------------------------------------------------------------------

OXClient* OXClient::internal()
{
    static OXClient client(1);
    return &client;
}

OXClient* OXClient::external()
{
    static OXClient client(2);
    return &client;
}

// ---- ring primitives -----------------------------------------------------------

struct OXTree {
    // Takes iface out of its parent's ring; the parent pointer is cleared.
    static void unhook(OXInterface* iface)
    {
        OXInterface* parent = iface->fParent;
        if (!parent)
            return;
        if (iface->fNext == iface) {
            parent->fFirstChild = nullptr;
        } else {
            if (parent->fFirstChild == iface)
                parent->fFirstChild = iface->fNext;
            iface->fPrev->fNext = iface->fNext;
            iface->fNext->fPrev = iface->fPrev;
        }
        iface->fNext = iface->fPrev = iface;
        iface->fParent = nullptr;
    }

    // Links a free iface into parent's ring just before `before` (null: at the end).
    static void hookBefore(OXInterface* iface, OXInterface* parent, OXInterface* before)
    {
        iface->fParent = parent;
        OXInterface* head = parent->fFirstChild;
        if (!head) {
            parent->fFirstChild = iface;
            iface->fNext = iface->fPrev = iface;
            return;
        }
        OXInterface* next = before ? before : head;
        OXInterface* prev = next->fPrev;
        iface->fNext = next;
        iface->fPrev = prev;
        prev->fNext = iface;
        next->fPrev = iface;
        if (before == head)
            parent->fFirstChild = iface;
    }

    static OXInterface* P(OXInterface* i) { return i->fParent; }
    static OXInterface* F(OXInterface* i) { return i->fFirstChild; }
    static OXInterface* N(OXInterface* i) { return i->fNext; }
    static OXInterface* V(OXInterface* i) { return i->fPrev; }
    static OXInterface* first(OXInterface* p) { return p->fFirstChild; }
};

namespace ox_detail {
bool isSelfOrDescendant(OXInterface* a, OXInterface* b)
{
    for (OXInterface* i = a; i; i = i->getParent())
        if (i == b)
            return true;
    return false;
}
}  // namespace ox_detail

// ---- OXInterface -------------------------------------------------------------------

OXInterface::OXInterface(GObject* object, OXClass* cls, void* database)
    : fObject(object), fClass(cls), fDatabase(database)
{
}

OXInterface::~OXInterface()
{
    // Only reached through the last release, after destroy: no tree links left.
    for (auto& [info, stored] : fValues)
        if (stored.type)
            stored.type->destroyValue(stored.value);
    for (OXInstancePropInfo* p : fInstanceProps)
        delete p;
}

void OXInterface::notifyEvent(OXEvent* event) { OXListenerManagerHost::notifyEvent(event); }
OXListenerManager* OXInterface::getListenerManager() { return OXListenerManagerHost::getListenerManager(); }
void OXInterface::setListenerManager(OXListenerManager* manager) { OXListenerManagerHost::setListenerManager(manager); }

void OXInterface::destroyChildren()
{
    // Each pass destroys the current first child; a child that stays in the ring
    // after its destroy is unlinked, so every pass makes progress.
    while (OXInterface* child = fFirstChild) {
        oxiGetReference(child);
        try {
            child->destroy(OXClient::internal());
        } catch (...) {
            if (child->fParent == this)
                OXTree::unhook(child);
            oxiReleaseReference(child);
            throw;
        }
        if (child->fParent == this)
            OXTree::unhook(child);
        oxiReleaseReference(child);
    }
}

void OXInterface::setDatabaseClass(OXClass* cls) { fClass = cls; }
OXClass* OXInterface::getDatabaseClass() { return fClass; }
void* OXInterface::getDatabase() { return fDatabase; }
void OXInterface::setDatabase(void* database) { fDatabase = database; }
GObject* OXInterface::getObject() { return fObject; }
void OXInterface::setObject(GObject* object) { fObject = object; }
bool OXInterface::isUserVisible() { return fUserVisible; }
void OXInterface::setUserVisible(bool visible) { fUserVisible = visible; }
int OXInterface::getNodeType() { return 0; }

const OXEventInfo* OXInterface::getInternalEvent(const char* name)
{
    const OXEventInfo* e = oxGetEventInfo(name);
    if (!e)
        return nullptr;
    switch (e->kind) {
    case oxEVENT_OBJECT_BEING_DESTROYED:
    case oxEVENT_OBJECT_CHILD_ADDED:
    case oxEVENT_OBJECT_CHILD_REMOVED:
    case oxEVENT_OBJECT_PARENT_CHANGED:
        return e;
    default:
        return nullptr;
    }
}

OXPropInfo* OXInterface::getProperty(const char* name)
{
    if (!name)
        return nullptr;
    for (OXInstancePropInfo* p : fInstanceProps)
        if (ox_detail::sameName(p->getName(), name))
            return p;
    OXClass* cls = getClass();
    return cls ? cls->getProperty(name) : nullptr;
}

void* OXInterface::getE(OXPropInfo* info, OXClient* client)
{
    OXErrorStatus status;
    void* value = nullptr;
    oxiGet(this, info, &value, client, &status);
    if (status.isError()) {
        oxiRelease(this, info, value);
        status.raiseLast();
    }
    return value;
}

void OXInterface::setE(OXPropInfo* info, void* value, OXClient* client)
{
    OXErrorStatus status;
    oxiSet(this, info, value, client, &status);
    if (status.isError())
        status.raiseLast();
}

void OXInterface::destroy(OXClient* client)
{
    if (fState >= oxSTATE_DESTROYED || fDestroying)
        return;
    fDestroying = true;
    oxiGetReference(this);
    if (fState < oxSTATE_BEING_DELETED)
        fState = oxSTATE_BEING_DELETED;
    // Whatever a step throws, the interface ends destroyed and unlinked, and the
    // error goes on to the caller.
    auto finish = [this]() {
        while (fFirstChild)
            OXTree::unhook(fFirstChild);
        if (fParent)
            OXTree::unhook(this);
        fState = oxSTATE_DESTROYED;
        fDestroying = false;
    };
    try {
        OXEvent event(&objectBeingDestroyedEvent, this);
        fire(this, event);
        destroyChildren();
        if (OXClass* cls = getClass())
            cls->destroyInstance(this);
        if (fParent) {
            if (OXClass* cls = getClass())
                cls->unlink(this);
            else
                oxiSetParent(this, nullptr);
        }
    } catch (...) {
        finish();
        oxiReleaseReference(this);
        throw;
    }
    finish();
    oxiReleaseReference(this);
}

void OXInterface::notifyChildAddedAndParentChanged()
{
    if (fState >= oxSTATE_DESTROYED)
        return;
    oxiGetReference(this);
    try {
        if (OXInterface* parent = fParent) {
            OXEvent added(&objectChildAddedEvent, parent, nullptr, this);
            fire(parent, added);
        }
        OXEvent changed(&objectParentChangedEvent, this, nullptr, nullptr);
        fire(this, changed);
    } catch (...) {
        oxiReleaseReference(this);
        throw;
    }
    oxiReleaseReference(this);
}

void OXInterface::notifyPropEvent(OXPropertySetEvent* event)
{
    if (event)
        fire(this, *event);
}

void OXInterface::setAttachment(int key, void* data)
{
    if (data)
        fAttachments[key] = data;
    else
        fAttachments.erase(key);
}

void* OXInterface::getAttachment(int key) const
{
    auto it = fAttachments.find(key);
    return it == fAttachments.end() ? nullptr : it->second;
}

int OXInterface::sNextUniqueAttachmentKey()
{
    static int next = 0;
    return ++next;
}

void setAttachment(OXInterface* iface, int key, void* data)
{
    if (iface)
        iface->setAttachment(key, data);
}
void* getAttachment(OXInterface* iface, int key) { return iface ? iface->getAttachment(key) : nullptr; }
int sNextUniqueAttachmentKey() { return OXInterface::sNextUniqueAttachmentKey(); }

// ---- life ---------------------------------------------------------------------------

void oxiGetReference(OXInterface* iface)
{
    if (iface)
        ++iface->fRefCount;
}

void oxiReleaseReference(OXInterface* iface)
{
    if (!iface || iface->fRefCount <= 0)
        return;
    if (iface->fRefCount == 1 && iface->fState < oxSTATE_DESTROYED) {
        // The last hold on an interface that was never destroyed: destroy it
        // first (the destroy holds and releases it, leaving the count at 1).
        try {
            iface->destroy(OXClient::internal());
        } catch (...) {
            // A release cannot report; the interface is destroyed regardless.
        }
        if (iface->fRefCount > 1) {   // someone took a hold during the destroy
            --iface->fRefCount;
            return;
        }
    }
    if (--iface->fRefCount == 0)
        delete iface;
}

int oxiGetReferenceCount(OXInterface* iface) { return iface ? iface->getReferenceCount() : 0; }
int oxiGetState(OXInterface* iface) { return iface ? iface->getState() : oxSTATE_DESTROYED; }
bool oxiIsDestroyed(OXInterface* iface) { return oxiGetState(iface) >= oxSTATE_DESTROYED; }

void oxiSetState(OXInterface* iface, int state)
{
    if (!iface || iface->fState >= oxSTATE_DESTROYED)
        return;
    if (state == oxSTATE_NEW || state == oxSTATE_LIVE || state == oxSTATE_BEING_DELETED)
        iface->fState = state;
}

void oxiActivate(OXInterface* iface)
{
    if (!iface || iface->fState != oxSTATE_NEW)
        return;
    iface->fState = oxSTATE_LIVE;
    iface->notifyChildAddedAndParentChanged();
}

void oxiDestroy(OXInterface* iface)
{
    if (!iface)
        return;
    try {
        iface->destroy(OXClient::internal());
    } catch (...) {
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
}

OXInterface* oxcCreateObject(OXClass* cls)
{
    if (!cls || !cls->canBeConstructed())
        return nullptr;
    OXInterface* iface = cls->createInstance(nullptr);
    oxiActivate(iface);
    return iface;
}

// ---- the tree ---------------------------------------------------------------------------

void oxiSetParent(OXInterface* iface, OXInterface* parent)
{
    if (!iface || OXTree::P(iface) == parent)
        return;
    if (parent && (parent->getState() >= oxSTATE_DESTROYED || ox_detail::isSelfOrDescendant(parent, iface)))
        return;
    if (iface->getState() >= oxSTATE_DESTROYED && parent)
        return;
    OXInterface* old = OXTree::P(iface);
    const bool announce = iface->getState() == oxSTATE_LIVE || iface->getState() == oxSTATE_BEING_DELETED;
    OXTree::unhook(iface);
    if (parent)
        OXTree::hookBefore(iface, parent, OXTree::F(parent));   // at the front
    if (!announce)
        return;
    oxiGetReference(iface);
    oxiGetReference(old);
    oxiGetReference(parent);
    try {
        if (old) {
            OXEvent removed(&objectChildRemovedEvent, old, nullptr, iface);
            fire(old, removed);
        }
        if (parent && OXTree::P(iface) == parent) {
            OXEvent added(&objectChildAddedEvent, parent, nullptr, iface);
            fire(parent, added);
        }
        OXEvent changed(&objectParentChangedEvent, iface, nullptr, old);
        fire(iface, changed);
    } catch (...) {
        oxiReleaseReference(parent);
        oxiReleaseReference(old);
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(parent);
    oxiReleaseReference(old);
    oxiReleaseReference(iface);
}

OXInterface* oxiGetParent(OXInterface* iface) { return iface ? iface->getParent() : nullptr; }
OXInterface* oxiGetChildren(OXInterface* parent) { return parent ? OXTree::first(parent) : nullptr; }

OXInterface* oxiGetLastChild(OXInterface* parent)
{
    OXInterface* head = oxiGetChildren(parent);
    return head ? OXTree::V(head) : nullptr;
}

OXInterface* oxiGetNextSibling(OXInterface* iface)
{
    if (!iface || !OXTree::P(iface))
        return nullptr;
    OXInterface* next = OXTree::N(iface);
    return next == OXTree::F(OXTree::P(iface)) ? nullptr : next;
}

OXInterface* oxiGetPreviousSibling(OXInterface* iface)
{
    if (!iface || !OXTree::P(iface) || iface == OXTree::F(OXTree::P(iface)))
        return nullptr;
    return OXTree::V(iface);
}

int oxiGetNumberOfSiblings(OXInterface* iface)
{
    if (!iface)
        return 0;
    int n = 1;
    for (OXInterface* i = OXTree::N(iface); i != iface; i = OXTree::N(i))
        ++n;
    return n;
}

static bool canMoveNextTo(OXInterface* iface, OXInterface* sibling)
{
    return iface && sibling && iface != sibling && OXTree::P(sibling) && iface->getState() < oxSTATE_DESTROYED &&
           !ox_detail::isSelfOrDescendant(OXTree::P(sibling), iface);
}

void oxiInsertBeforeSibling(OXInterface* iface, OXInterface* sibling)
{
    if (!canMoveNextTo(iface, sibling))
        return;
    OXTree::unhook(iface);
    OXTree::hookBefore(iface, OXTree::P(sibling), sibling);
}

void oxiInsertAfterSibling(OXInterface* iface, OXInterface* sibling)
{
    if (!canMoveNextTo(iface, sibling))
        return;
    OXTree::unhook(iface);
    OXInterface* parent = OXTree::P(sibling);
    OXInterface* next = OXTree::N(sibling);
    // After the last child means at the end, not before the head.
    OXTree::hookBefore(iface, parent, next == OXTree::F(parent) ? nullptr : next);
}

void oxiRemoveSibling(OXInterface* iface)
{
    if (iface)
        OXTree::unhook(iface);
}

void oxiMoveInFrontOfSiblings(OXInterface* iface)
{
    if (!iface || !OXTree::P(iface) || OXTree::F(OXTree::P(iface)) == iface)
        return;
    OXInterface* parent = OXTree::P(iface);
    OXTree::unhook(iface);
    OXTree::hookBefore(iface, parent, OXTree::F(parent));
}

// Visits a held snapshot of parent's children, skipping those that left or died.
template <typename Visit>
static void visitChildren(OXInterface* parent, bool backward, Visit visit)
{
    if (!parent)
        return;
    OXInterfaceVector snapshot;
    for (OXInterface* c = oxiGetChildren(parent); c; c = oxiGetNextSibling(c))
        snapshot.add(c);
    const size_t n = snapshot.size();
    for (size_t k = 0; k < n; ++k) {
        OXInterface* c = snapshot.at(backward ? n - 1 - k : k);
        if (c->getParent() == parent && c->getState() < oxSTATE_DESTROYED)
            visit(c);
    }
}

void oxiToEachSibling(OXInterface* parent, oxiSiblingVisitor visitor, void* data)
{
    if (visitor)
        visitChildren(parent, false, [&](OXInterface* c) { visitor(c, data); });
}

void oxiToEachSiblingObject(OXInterface* parent, oxiSiblingObjectVisitor visitor, void* data)
{
    if (visitor)
        visitChildren(parent, false, [&](OXInterface* c) {
            if (GObject* o = c->getObject())
                visitor(o, data);
        });
}

void oxiToEachSiblingObjectBackward(OXInterface* parent, oxiSiblingObjectVisitor visitor, void* data)
{
    if (visitor)
        visitChildren(parent, true, [&](OXInterface* c) {
            if (GObject* o = c->getObject())
                visitor(o, data);
        });
}

GObject* oxiGetObject(OXInterface* iface) { return iface ? iface->getObject() : nullptr; }

// ---- properties -----------------------------------------------------------------------------

static bool checkTarget(OXInterface* iface, OXPropInfo* info, OXErrorStatus* status)
{
    if (!iface || iface->getState() >= oxSTATE_DESTROYED) {
        if (status)
            status->addError("Invalid or deleted object");
        return false;
    }
    if (!info) {
        if (status)
            status->addError("Invalid property");
        return false;
    }
    return true;
}

void oxiGet(OXInterface* iface, OXPropInfo* info, void** value, OXClient* client, OXErrorStatus* status)
{
    if (value)
        *value = nullptr;
    if (!checkTarget(iface, info, status))
        return;
    if (client == OXClient::external() && !info->isExternalGetAccess()) {
        if (status)
            status->addException(GenericException(std::string("Property \"") + info->getName() + "\" can not be read"));
        return;
    }
    oxiGetReference(iface);
    void* got = nullptr;
    try {
        OXEvent pre(&propertyPreGetEvent, iface, info);
        fire(iface, pre);
        if (iface->getState() < oxSTATE_DESTROYED) {
            got = info->getValueE(client, iface, status);
            OXEvent post(&propertyPostGetEvent, iface, info);
            fire(iface, post);
        } else if (status) {
            status->addError("Invalid or deleted object");
        }
    } catch (...) {
        if (got)
            info->releaseValue(client, iface, got);
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
    if (value)
        *value = got;
    else if (got)
        info->releaseValue(client, iface, got);
}

void oxiSet(OXInterface* iface, OXPropInfo* info, void* value, OXClient* client, OXErrorStatus* status)
{
    if (!checkTarget(iface, info, status))
        return;
    if (client == OXClient::external() && !info->isExternalSetAccess()) {
        if (status)
            status->addException(GenericException(std::string("Property \"") + info->getName() + "\" is read-only"));
        return;
    }
    OXErrorStatus local;
    OXErrorStatus* st = status ? status : &local;
    oxiGetReference(iface);
    try {
        OXPropertySetEvent pre(iface, info, value, true);
        fire(iface, pre);
        // A pre-set listener that destroyed the interface ends the chain.
        if (iface->getState() < oxSTATE_DESTROYED) {
            const int before = st->getNumberOfErrors();
            info->setValueE(client, iface, value, st);
            if (st->getNumberOfErrors() == before && iface->getState() < oxSTATE_DESTROYED) {
                OXPropertySetEvent post(iface, info, value, false);
                fire(iface, post);
            }
        }
    } catch (...) {
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
}

void oxiRelease(OXInterface* iface, OXPropInfo* info, void* value)
{
    if (value && info)
        info->releaseValue(nullptr, iface, value);
}

void oxiSendPropertyPreSetEvent(OXInterface* iface, OXPropInfo* info, void* newValue, int eventValue)
{
    if (!iface)
        return;
    OXPropertySetEvent event(iface, info, newValue, true, eventValue);
    fire(iface, event);
}

void oxiSendPropertyPostSetEvent(OXInterface* iface, OXPropInfo* info, void* newValue, int eventValue)
{
    if (!iface)
        return;
    OXPropertySetEvent event(iface, info, newValue, false, eventValue);
    fire(iface, event);
}

// ---- instance properties -----------------------------------------------------------------------

void oxiAddInstanceProperty(OXInterface* iface, OXInstancePropInfo* info)
{
    if (!info)
        return;
    if (!iface || oxiHasInstanceProperty(iface, info->getName())) {
        delete info;
        return;
    }
    info->setInterface(iface);
    iface->fInstanceProps.push_back(info);
}

bool oxiHasInstanceProperty(OXInterface* iface, const char* name)
{
    if (!iface || !name)
        return false;
    return std::any_of(iface->fInstanceProps.begin(), iface->fInstanceProps.end(),
                       [&](OXInstancePropInfo* p) { return ox_detail::sameName(p->getName(), name); });
}

Enumeration* oxiGetInstanceProperties(OXInterface* iface)
{
    std::vector<void*> items;
    if (iface)
        for (OXInstancePropInfo* p : iface->fInstanceProps)
            items.push_back(static_cast<OXPropInfo*>(p));
    return oxMakeSnapshotEnumeration(std::move(items));
}

// ---- odds and ends ----------------------------------------------------------------------------------

static oxPackageFinderFcn gPackageFinder = nullptr;

oxPackageFinderFcn oxSetPackageFinder(oxPackageFinderFcn fcn)
{
    oxPackageFinderFcn old = gPackageFinder;
    gPackageFinder = fcn;
    return old;
}

OXPackage* oxFindPackageOnPath(const char* name) { return gPackageFinder && name ? gPackageFinder(name) : nullptr; }

void oxCheckOutOfMemory() {}
