// What tests ask of the object tree and of the callback being run: the object
// whose callback runs, the objects under an object, and an object's children.
#pragma once

#include <vector>

#include "include/tqpx_handles.h"
#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/wm/callback.h"

namespace treetest {

// The object whose callback is running, or null when none is.
inline GObject* callbackObject()
{
    MCallbackGetCallbackObjectFcn get = MCallbackGetCallbackObjectFcnRegistered();
    nxArray* who = get ? get() : nullptr;
    GObject* object = who && !nxIsEmpty(who) ? handle2pointer(nxGetScalar(who)) : nullptr;
    nxDestroyArray(who);
    return object;
}

// Every object of the tree under o (o included), hidden or not.
inline int objectCount(GObject* o)
{
    int n = 1;
    for (OXInterface* c = oxiGetChildren(o->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* child = oxiGetObject(c))
            n += objectCount(child);
    return n;
}

// The children of an object, oldest first.
inline std::vector<GObject*> childrenOf(GObject* o)
{
    std::vector<GObject*> v;
    for (OXInterface* c = oxiGetLastChild(o->oxi); c; c = oxiGetPreviousSibling(c))
        v.push_back(oxiGetObject(c));
    return v;
}

} // namespace treetest
