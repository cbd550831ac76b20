// Event infos, events, listeners, listener managers and their hosts, and the
// firing of an event over an interface and its class chain.
//
// Dispatch works on a snapshot: the matching entries are copied (shared) before
// the first listener runs. Removing an entry clears its listener pointer, so a
// listener removed or deleted during a dispatch is not called afterwards; the
// manager itself is not touched after the snapshot is taken, so a listener may
// delete the manager (by destroying the interface that owns it) while it runs.
#include <algorithm>
#include <cstring>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"

// ---- event infos ---------------------------------------------------------------

const OXEventInfo objectBeingDestroyedEvent = {oxEVENT_OBJECT_BEING_DESTROYED, "objectBeingDestroyedEvent"};
const OXEventInfo propertyPreGetEvent = {oxEVENT_PROPERTY_PRE_GET, "propertyPreGetEvent"};
const OXEventInfo propertyPostGetEvent = {oxEVENT_PROPERTY_POST_GET, "propertyPostGetEvent"};
const OXEventInfo propertyPreSetEvent = {oxEVENT_PROPERTY_PRE_SET, "propertyPreSetEvent"};
const OXEventInfo propertyPostSetEvent = {oxEVENT_PROPERTY_POST_SET, "propertyPostSetEvent"};
const OXEventInfo objectChildAddedEvent = {oxEVENT_OBJECT_CHILD_ADDED, "objectChildAddedEvent"};
const OXEventInfo objectChildRemovedEvent = {oxEVENT_OBJECT_CHILD_REMOVED, "objectChildRemovedEvent"};
const OXEventInfo objectParentChangedEvent = {oxEVENT_OBJECT_PARENT_CHANGED, "objectParentChangedEvent"};

// Both lookups below search this table, so a new event info must be added here or it cannot be
// found by name or kind.
static const OXEventInfo* const kAllEvents[] = {
    &objectBeingDestroyedEvent, &propertyPreGetEvent,   &propertyPostGetEvent,
    &propertyPreSetEvent,       &propertyPostSetEvent,  &objectChildAddedEvent,
    &objectChildRemovedEvent,   &objectParentChangedEvent,
};

// The name must match exactly, including case. Null and unknown names give null.
const OXEventInfo* oxGetEventInfo(const char* name)
{
    if (!name)
        return nullptr;
    for (const OXEventInfo* e : kAllEvents)
        if (std::strcmp(e->name, name) == 0)
            return e;
    return nullptr;
}

const OXEventInfo* oxGetEventInfoByKind(int kind)
{
    for (const OXEventInfo* e : kAllEvents)
        if (e->kind == kind)
            return e;
    return nullptr;
}

// ---- events ----------------------------------------------------------------------

OXEvent::OXEvent(const OXEventInfo* info, OXInterface* source, OXPropInfo* property, OXInterface* related,
                 int eventValue)
    : fInfo(info), fSource(source), fProperty(property), fRelated(related), fEventValue(eventValue)
{
}
OXEvent::~OXEvent() = default;

// The preSet flag alone selects the pre-set or post-set info. The related interface is always null
// for these events.
OXPropertySetEvent::OXPropertySetEvent(OXInterface* source, OXPropInfo* property, void* newValue, bool preSet,
                                       int eventValue)
    : OXEvent(preSet ? &propertyPreSetEvent : &propertyPostSetEvent, source, property, nullptr, eventValue),
      fNewValue(newValue)
{
}
OXPropertySetEvent::~OXPropertySetEvent() = default;

// ---- listeners and managers --------------------------------------------------------

struct OXListenerManager::Entry {
    OXListener* listener;     // null once removed
    OXEventSource* source;    // null: every source
    // Copied from the event info, so entries match by kind and not by the address of the info.
    int kind;
    // Copied from the listener when the entry is made; changing the listener's priority later does
    // not reorder existing entries.
    int priority;
};

OXListener::OXListener() = default;

OXListener::~OXListener()
{
    // Each manager forgets every entry of this listener (and erases its own
    // records from fManagers as it goes).
    while (!fManagers.empty())
        fManagers.back()->forget(this);
}

OXListenerManager::OXListenerManager() = default;

// Unlinks both sides. Each entry has one matching record in its listener's fManagers, and a record
// left behind would make the listener's destructor call a deleted manager.
OXListenerManager::~OXListenerManager()
{
    for (const std::shared_ptr<Entry>& e : fEntries) {
        if (OXListener* l = e->listener) {
            auto it = std::find(l->fManagers.begin(), l->fManagers.end(), this);
            if (it != l->fManagers.end())
                l->fManagers.erase(it);
            // A dispatch still running shares this entry through its snapshot and skips it once
            // the pointer is null.
            e->listener = nullptr;
        }
    }
}

// Adding the same listener, source and kind twice has no effect. The same listener may still have
// several entries that differ in source or kind.
void OXListenerManager::addListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event)
{
    if (!listener || !event || hasListener(listener, source, event))
        return;
    auto entry = std::make_shared<Entry>(Entry{listener, source, event->kind, listener->fPriority});
    // Higher priority first; among equals, order of addition.
    auto pos = std::find_if(fEntries.begin(), fEntries.end(),
                            [&](const std::shared_ptr<Entry>& e) { return e->priority < entry->priority; });
    // The new entry goes before the first one of lower priority. With priorities 5, 3, 3, a new 3
    // goes last and a new 4 goes between the 5 and the first 3.
    fEntries.insert(pos, entry);
    // One record per entry, not per manager: a listener with two entries here lists this manager
    // twice.
    listener->fManagers.push_back(this);
}

// All three values must match exactly. A null source removes only the entry made for every source,
// not entries for particular sources.
void OXListenerManager::removeListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event)
{
    if (!listener || !event)
        return;
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
        Entry& e = **it;
        if (e.listener == listener && e.source == source && e.kind == event->kind) {
            // Clear the pointer before erasing, since the erase may free the entry if no snapshot
            // shares it.
            e.listener = nullptr;
            fEntries.erase(it);
            // Remove just one record, matching the one entry erased; other entries of this
            // listener still need theirs.
            auto m = std::find(listener->fManagers.begin(), listener->fManagers.end(), this);
            if (m != listener->fManagers.end())
                listener->fManagers.erase(m);
            // Stopping here is enough because addListener keeps the combination unique, and the
            // erase has made the iterator invalid.
            return;
        }
    }
}

void OXListenerManager::removeAllListeners(OXListener* listener)
{
    if (listener)
        forget(listener);
}

// Erases every entry of the listener and then all its records of this manager. The loop in the
// listener's destructor ends only because each call removes at least the record it started from.
void OXListenerManager::forget(OXListener* listener)
{
    for (auto it = fEntries.begin(); it != fEntries.end();) {
        if ((*it)->listener == listener) {
            (*it)->listener = nullptr;
            it = fEntries.erase(it);
        } else {
            ++it;
        }
    }
    auto& ms = listener->fManagers;
    ms.erase(std::remove(ms.begin(), ms.end(), this), ms.end());
}

size_t OXListenerManager::getNumberOfListeners() const { return fEntries.size(); }

// A null source is compared like any other value, so an entry for every source does not answer for
// a particular one.
bool OXListenerManager::hasListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event) const
{
    if (!event)
        return false;
    for (const std::shared_ptr<Entry>& e : fEntries)
        if (e->listener == listener && e->source == source && e->kind == event->kind)
            return true;
    return false;
}

// Listeners run in entry order, highest priority first. One with both a null-source entry and an
// entry for a candidate is called twice. Entries added while listeners run are not in the snapshot
// and miss this event.
void OXListenerManager::dispatch(OXEvent* event, OXEventSource* candidate1, OXEventSource* candidate2,
                                 OXEventSource* candidate3)
{
    if (!event || fEntries.empty())
        return;
    const int kind = event->getEventKind();
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const std::shared_ptr<Entry>& e : fEntries) {
        if (e->kind != kind)
            continue;
        if (e->source == nullptr || (candidate1 && e->source == candidate1) ||
            (candidate2 && e->source == candidate2) || (candidate3 && e->source == candidate3))
            snapshot.push_back(e);
    }
    // From here on `this` may be deleted by a listener: use the snapshot only.
    for (const std::shared_ptr<Entry>& e : snapshot) {
        // Read the pointer afresh for each entry, because an earlier listener may have removed
        // this one and cleared it.
        if (OXListener* l = e->listener)
            l->eventFired(event);
    }
}

// ---- event sources and hosts ---------------------------------------------------------

OXEventSource::OXEventSource() = default;
OXEventSource::~OXEventSource() = default;
const OXEventInfo* OXEventSource::getInternalEvent(const char* name) { return oxGetEventInfo(name); }

OXListenerManagerHost::OXListenerManagerHost() = default;
// The host owns its manager, whether created on demand or passed to setListenerManager.
OXListenerManagerHost::~OXListenerManagerHost() { delete fManager; }

// Firing does not create a manager, so a host without listeners costs only this test.
void OXListenerManagerHost::notifyEvent(OXEvent* event)
{
    if (!fManager || !event)
        return;
    OXInterface* src = event->getSourceInterface();
    OXPropInfo* prop = event->getPropInfo();
    // Gives null when the host is not itself an event source. For a class that is one, it lets
    // listeners registered on the class hear events of its interfaces.
    OXEventSource* classSource = dynamic_cast<OXEventSource*>(this);
    // The candidates must be OXEventSource pointers, the type stored in the entries, for the
    // address comparison to work. Nothing may touch this host after the call, as a listener may
    // have deleted it.
    fManager->dispatch(event, src ? static_cast<OXEventSource*>(src) : nullptr,
                       prop ? static_cast<OXEventSource*>(prop) : nullptr, classSource);
}

// Creates the manager on first use. The host keeps ownership of the result.
OXListenerManager* OXListenerManagerHost::getListenerManager()
{
    if (!fManager)
        fManager = new OXListenerManager();
    return fManager;
}

void OXListenerManagerHost::setListenerManager(OXListenerManager* manager)
{
    // Without this test, setting the current manager again would delete the one just installed.
    if (manager == fManager)
        return;
    OXListenerManager* old = fManager;
    // Install the new manager before deleting the old one, so fManager never points to a deleted
    // object. Null is accepted and leaves the host without a manager.
    fManager = manager;
    delete old;   // safe during a dispatch: dispatch runs on a snapshot
}

void OXListenerManagerHost::addListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event)
{
    getListenerManager()->addListener(listener, source, event);
}

void OXListenerManagerHost::removeListener(OXListener* listener, OXEventSource* source,
                                           const OXEventInfo* event)
{
    // Nothing to remove without a manager, so none is created, unlike in addListener.
    if (fManager)
        fManager->removeListener(listener, source, event);
}

// ---- firing -----------------------------------------------------------------------------

namespace ox_detail {

// Notifies the interface's own listeners first, then those of its class and each superclass.
// Interfaces already destroyed get no events, and the walk up the chain stops once a listener
// destroys this one.
void fire(OXInterface* iface, OXEvent& event)
{
    if (!iface || iface->getState() >= oxSTATE_DESTROYED)
        return;
    // Held for the whole walk: a listener may drop the last other reference, and getState is still
    // read after each step.
    oxiGetReference(iface);
    try {
        iface->notifyEvent(&event);
        // The class chain is read afresh at each step: a listener may change it.
        for (OXClass* c = iface->getClass(); c && iface->getState() < oxSTATE_DESTROYED; c = c->getSuperClass())
            c->notifyEvent(&event);
    } catch (...) {
        // A listener's exception goes on to the caller, but the reference taken above must be
        // given back on this path too.
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
}

// Folds only ASCII letters, independent of the locale: 'Q' is 81, and 81 - 65 + 97 gives 113, 'q'.
// Null equals nothing, not even another null.
bool sameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    // The loop stops at the end of the shorter string, so only two strings ending together are
    // equal: "-or" against "-ord" compares the terminator with 'd' and fails.
    return *a == *b;
}

}  // namespace ox_detail
