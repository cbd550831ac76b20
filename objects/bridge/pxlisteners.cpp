// The bridge's listeners (PXListener and its four kinds, FigureConnectedListener)
// and the oxd functions that make, attach, detach and delete them, with the
// listener data that interfaces carry for the property listeners.
#include "objects/bridge/pxlisteners.h"

#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

// The attachment key of the listener data (taken at first use).
int listenerDataKey()
{
    // The static local fixes one key for the whole process, so the data written by
    // oxdSetListenerData is found again by the property listeners.
    static const int key = OXInterface::sNextUniqueAttachmentKey();
    return key;
}

// Gives null both for a null interface and for one that is not a PXInterface.
PXInterface* asPX(OXInterface* iface) { return dynamic_cast<PXInterface*>(iface); }

} // namespace

// ---- PXListener -------------------------------------------------------------------------

PXListener::PXListener(PXListenerFcn fcn, void* userData) : fFcn(fcn), fUserData(userData)
{
    fPriority = 200;
}

PXListener::~PXListener() = default;

// Screens the event, then hands it to the subclass's deliver. Events from a source already
// destroyed, or not a PXInterface, are dropped, and the result is true in every case. The depth
// counter lets a callback delete its own listener: if a nested dispatch at depth 2 requests
// deletion, the inner return lowers the depth to 1 and keeps the object, and the outer one reaches
// 0 and deletes it.
bool PXListener::eventFired(OXEvent* event)
{
    if (fDetached || !event)
        return true;
    OXInterface* source = event->getSourceInterface();
    if (!source || oxiGetState(source) >= oxSTATE_DESTROYED || !fFcn)
        return true;
    PXInterface* px = asPX(source);
    if (!px)
        return true;
    ++fDispatchDepth;
    try {
        deliver(px, event);
    } catch (...) {
        // The count must also come down when the callback throws, or a pending deletion would
        // never happen. After the delete, the rethrow uses no member.
        if (--fDispatchDepth == 0 && fDeletePending)
            delete this;
        throw;
    }
    if (--fDispatchDepth == 0 && fDeletePending)
        delete this;   // the dispatcher never touches a listener after eventFired returns
    return true;
}

// During a dispatch the object is still in use further up the stack, so it is only marked:
// fDetached stops further deliveries at once, and eventFired deletes it when the outermost
// dispatch ends. Outside a dispatch it is deleted immediately, so callers must not use the pointer
// afterwards.
void PXListener::requestDelete()
{
    if (fDispatchDepth > 0) {
        fDetached = true;
        fDeletePending = true;
        return;
    }
    delete this;   // the framework removes it from every manager first
}

PXEventListener::PXEventListener(PXListenerFcn fcn, void* userData) : PXListener(fcn, userData) {}

void PXEventListener::deliver(PXInterface* source, OXEvent* event)
{
    // The third argument is the slot for a property's new value, which this kind of event does not
    // supply.
    fFcn(source, fUserData, nullptr, event->getEventValue());
}

PXPropertyListener::PXPropertyListener(PXListenerFcn fcn) : PXListener(fcn, nullptr) {}

void PXPropertyListener::deliver(PXInterface* source, OXEvent* event)
{
    // The listener carries no user data of its own; it is looked up on the interface that fired.
    // An interface without listener data gets no callback.
    if (void* data = source->getAttachment(listenerDataKey()))
        fFcn(source, data, nullptr, event->getEventValue());
}

PXPropertySetListener::PXPropertySetListener(PXListenerFcn fcn) : PXListener(fcn, nullptr) {}

void PXPropertySetListener::deliver(PXInterface* source, OXEvent* event)
{
    void* data = source->getAttachment(listenerDataKey());
    if (!data)
        return;
    // The callback still runs when the event is of another class; it then gets null as the new
    // value.
    auto* set = dynamic_cast<OXPropertySetEvent*>(event);
    fFcn(source, data, set ? set->getNewValue() : nullptr, event->getEventValue());
}

PXChildListener::PXChildListener(PXListenerFcn fcn, void* userData) : PXListener(fcn, userData) {}

void PXChildListener::deliver(PXInterface* source, OXEvent* event)
{
    fFcn(source, fUserData, nullptr, event->getEventValue());
}

// ---- FigureConnectedListener ---------------------------------------------------------------

namespace {
// Raised in the constructor and lowered in the destructor, so liveCount tells how many of these
// self-deleting listeners remain.
int gFigureConnectedLive = 0;
}

FigureConnectedListener::FigureConnectedListener(OXInterface* figure) : fFigure(figure) { ++gFigureConnectedLive; }

int FigureConnectedListener::liveCount() { return gFigureConnectedLive; }

// The returned listener deletes itself on the first event it accepts, so the caller must not
// delete it or keep the pointer beyond that. Returns null for a null or destroyed figure.
FigureConnectedListener* FigureConnectedListener::attach(OXInterface* figure)
{
    if (!figure || oxiIsDestroyed(figure))
        return nullptr;
    auto* listener = new FigureConnectedListener(figure);
    figure->addListener(listener, figure, &objectParentChangedEvent);
    // Listening for destruction as well ensures the listener is freed when the figure goes away
    // without its parent ever changing.
    figure->addListener(listener, figure, &objectBeingDestroyedEvent);
    return listener;
}

FigureConnectedListener::~FigureConnectedListener() { --gFigureConnectedLive; }

bool FigureConnectedListener::eventFired(OXEvent* event)
{
    if (fDone || !event || event->getSourceInterface() != fFigure)
        return true;
    // Set before any window work, because showing the window and processing pending events can
    // fire further events. A nested call then returns at once instead of acting, and deleting, a
    // second time.
    fDone = true;
    OXInterface* source = fFigure;
    // Only a parent change on a living figure touches the window; a destruction event goes
    // straight to the cleanup below.
    if (event->getEventKind() == oxEVENT_OBJECT_PARENT_CHANGED && oxiGetState(source) < oxSTATE_DESTROYED) {
        GObject* figure = oxiGetObject(source);
        if (figure && goIsA(figure, FIGURE_object)) {
            if (WindowRecord* window = gf_window(figure)) {
                // Brings the window in line with the figure's visible flag. Pending events are
                // processed only after showing.
                if (figure->flags & goFLAG_VISIBLE) {
                    wm_ShowWindow(window);
                    ws_ProcessPendingEvents(0);
                } else {
                    wm_HideWindow(window);
                }
            }
        }
    }
    // Acts once: detached from the figure, then freed once this dispatch is done
    // with it (the dispatcher does not touch a listener after eventFired).
    if (oxiGetState(source) < oxSTATE_DESTROYED) {
        // Both registrations are removed whichever event arrived, so neither is left pointing at
        // the deleted listener. For a destroyed source this step is skipped.
        source->removeListener(this, source, &objectParentChangedEvent);
        source->removeListener(this, source, &objectBeingDestroyedEvent);
    }
    delete this;
    return true;
}

LabelTitleListener::~LabelTitleListener() = default;

// ---- oxd: listeners ---------------------------------------------------------------------------

PXEventListener* oxdAddDestroyListener(OXInterface* iface, PXListenerFcn fcn, void* userData)
{
    auto* listener = new PXEventListener(fcn, userData);
    // With a null interface the listener is still created and returned unattached, so the caller
    // has to delete it in either case.
    if (iface)
        iface->addListener(listener, iface, &objectBeingDestroyedEvent);
    return listener;
}

namespace {

template <class L>
L* addPropertyListener(OXInterface* iface, const char* name, PXListenerFcn fcn, const OXEventInfo* event)
{
    // The listener is made before the property is looked up, so an unknown name gives an
    // unattached listener rather than null.
    auto* listener = new L(fcn);
    OXPropInfo* info = iface && name ? iface->getProperty(name) : nullptr;
    OXClass* cls = iface ? iface->getClass() : nullptr;
    if (info && cls)
        cls->addListener(listener, info, event);
    return listener;
}

} // namespace

PXPropertyListener* oxdAddPreGetListener(OXInterface* iface, const char* name, PXListenerFcn fcn)
{
    return addPropertyListener<PXPropertyListener>(iface, name, fcn, &propertyPreGetEvent);
}

PXPropertySetListener* oxdAddPreSetListener(OXInterface* iface, const char* name, PXListenerFcn fcn)
{
    return addPropertyListener<PXPropertySetListener>(iface, name, fcn, &propertyPreSetEvent);
}

PXPropertySetListener* oxdAddPostSetListener(OXInterface* iface, const char* name, PXListenerFcn fcn)
{
    return addPropertyListener<PXPropertySetListener>(iface, name, fcn, &propertyPostSetEvent);
}

// This data also acts as the switch for property callbacks: while it is null, the property
// listeners skip the interface.
void oxdSetListenerData(OXInterface* iface, void* data)
{
    if (iface)
        iface->setAttachment(listenerDataKey(), data);
}

void* oxdGetListenerData(OXInterface* iface)
{
    return iface ? iface->getAttachment(listenerDataKey()) : nullptr;
}

PXChildListener* oxdAddChildAddedListener(OXInterface* iface, PXListenerFcn fcn, void* userData)
{
    auto* listener = new PXChildListener(fcn, userData);
    // Attaching is a separate function so that one child listener can serve several interfaces;
    // this call covers just the first.
    oxdAttachChildAddedListener(iface, listener);
    return listener;
}

PXChildListener* oxdAddChildRemovedListener(OXInterface* iface, PXListenerFcn fcn, void* userData)
{
    auto* listener = new PXChildListener(fcn, userData);
    oxdAttachChildRemovedListener(iface, listener);
    return listener;
}

void oxdAttachChildAddedListener(OXInterface* iface, PXChildListener* listener)
{
    if (iface && listener)
        iface->addListener(listener, iface, &objectChildAddedEvent);
}

// Detaching ends only this registration. The listener stays allocated and can be attached again
// until oxdDeleteListener is called.
void oxdDetachChildAddedListener(OXInterface* iface, PXChildListener* listener)
{
    if (iface && listener)
        iface->removeListener(listener, iface, &objectChildAddedEvent);
}

void oxdAttachChildRemovedListener(OXInterface* iface, PXChildListener* listener)
{
    if (iface && listener)
        iface->addListener(listener, iface, &objectChildRemovedEvent);
}

void oxdDetachChildRemovedListener(OXInterface* iface, PXChildListener* listener)
{
    if (iface && listener)
        iface->removeListener(listener, iface, &objectChildRemovedEvent);
}

void oxdDeleteListener(OXListener* listener)
{
    if (!listener)
        return;
    // A PXListener may be deleted from inside its own callback, so it goes through requestDelete,
    // which can postpone the deletion. Other listener kinds are deleted on the spot.
    if (auto* px = dynamic_cast<PXListener*>(listener)) {
        px->requestDelete();
        return;
    }
    delete listener;   // detached from every manager by the framework first
}
