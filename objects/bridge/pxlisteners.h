// The bridge's framework listeners: the PXListener family (destroy, pre-get,
// pre/post-set and child added/removed listeners that call a C callback), the
// FigureConnectedListener that shows or hides a figure's window the first time
// the figure is connected, and the oxd functions that make, attach, detach and
// delete them, with the per-interface listener data that the property
// listeners deliver.
//
// Ownership: every listener made by an oxdAdd... function belongs to its
// caller, who deletes it with oxdDeleteListener. A FigureConnectedListener
// belongs to itself: it frees itself once it has acted (or when its figure is
// destroyed first).
//
// Re-entrancy: a listener's callback may delete the listener itself, other
// listeners, or destroy the source. Deleting a listener while its own event is
// being dispatched detaches it at once (it hears nothing more) and frees it
// when that dispatch returns. Listeners that free themselves do so after their
// dispatch has returned, never while the dispatcher still holds them.
#pragma once

#include "platform/ox.h"

class PXInterface;

// The callback of the bridge's listeners: (source interface, user data or the
// interface's listener data, new value or null, event value).
typedef void (*PXListenerFcn)(PXInterface* source, void* userData, void* newValue, int eventValue);

class PXListener : public OXListener {
public:
    PXListener(PXListenerFcn fcn, void* userData);
    ~PXListener() override;
    // Calls deliver() unless the listener was detached or the source is
    // destroyed (state 4 or more); frees a listener whose deletion was asked
    // for meanwhile once the outermost of its own dispatches returns.
    bool eventFired(OXEvent* event) final;

    // Detached: deliver() is never called again. Used by oxdDeleteListener.
    bool isDetached() const { return fDetached; }
    bool isDispatching() const { return fDispatchDepth > 0; }
    // oxdDeleteListener's step: delete now, or detach and delete when the
    // listener's own dispatch returns.
    void requestDelete();

protected:
    // The kind's call of the callback. Nothing of the listener may be used
    // after the callback returns except through locals (it may be detached).
    virtual void deliver(PXInterface* source, OXEvent* event) = 0;

    PXListenerFcn fFcn;
    void* fUserData;

private:
    int fDispatchDepth = 0;
    bool fDetached = false;
    bool fDeletePending = false;
};

// objectBeingDestroyedEvent of one interface: (source, user data, null, event value).
class PXEventListener : public PXListener {
public:
    PXEventListener(PXListenerFcn fcn, void* userData);

protected:
    void deliver(PXInterface* source, OXEvent* event) override;
};

// propertyPreGetEvent of one property on a class: (source, the source's
// listener data, null, event value); sources without listener data are skipped.
class PXPropertyListener : public PXListener {
public:
    explicit PXPropertyListener(PXListenerFcn fcn);

protected:
    void deliver(PXInterface* source, OXEvent* event) override;
};

// propertyPreSetEvent or propertyPostSetEvent of one property on a class:
// (source, the source's listener data, the new value, event value); sources
// without listener data are skipped.
class PXPropertySetListener : public PXListener {
public:
    explicit PXPropertySetListener(PXListenerFcn fcn);

protected:
    void deliver(PXInterface* source, OXEvent* event) override;
};

// objectChildAddedEvent or objectChildRemovedEvent of one interface:
// (source, user data, null, event value).
class PXChildListener : public PXListener {
public:
    PXChildListener(PXListenerFcn fcn, void* userData);

protected:
    void deliver(PXInterface* source, OXEvent* event) override;
};

// Added to every figure made through the framework, for its
// objectParentChangedEvent (and its objectBeingDestroyedEvent, so that a
// figure destroyed before it was ever connected does not leave it behind).
// On the first parent change of a live figure: shows the window and processes
// pending window events when the figure is visible, hides it otherwise. Then
// it detaches itself and is freed after the dispatch returns.
class FigureConnectedListener : public OXListener {
public:
    // Adds itself to the interface.
    static FigureConnectedListener* attach(OXInterface* figure);
    ~FigureConnectedListener() override;
    bool eventFired(OXEvent* event) override;
    // The listeners that have not acted yet (diagnostics and tests).
    static int liveCount();

private:
    explicit FigureConnectedListener(OXInterface* figure);
    OXInterface* fFigure;   // not held: the listener is detached before it goes away
    bool fDone = false;
};

// LabelTitleListener belongs to the axes (axes/axes_labels.cpp defines its
// event handler); the bridge gives only its destructor.
class LabelTitleListener : public OXListener {
public:
    ~LabelTitleListener() override;
    bool eventFired(OXEvent* event) override;
};
