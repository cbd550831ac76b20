// Helpers shared by the start-up and object-record tests: exact host error
// messages, captured warnings, and building trees of bare objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "test_errors.h"
#include "objects/bridge/pxbridge.h"
#include "objects/gobject.h"
#include "include/tqpx_handles.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/wm/callback.h"
#include "platform/ut.h"

// A live object of the class under the parent (as a creation built-in leaves it).
inline GObject* makeObject(int32_t classNumber, GObject* parent)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(classNumber));
    if (parent)
        oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}

// A C++ stand-in for the host: string callbacks are handed to `fcn` with the
// object whose callback runs (the root's CallbackObject) and the callback text.
typedef void (*CppCallbackFcn)(GObject* object, const char* code);
inline CppCallbackFcn& cppCallbackFcn()
{
    static CppCallbackFcn fcn = nullptr;
    return fcn;
}
inline void installCppHost(CppCallbackFcn fcn)
{
    cppCallbackFcn() = fcn;
    nujHostHooks hooks{};
    hooks.evalString = [](const char* code) {
        MCallbackGetCallbackObjectFcn get = MCallbackGetCallbackObjectFcnRegistered();
        nxArray* who = get ? get() : nullptr;
        GObject* object = who ? handle2pointer(nxGetScalar(who)) : nullptr;
        nxDestroyArray(who);
        if (cppCallbackFcn())
            cppCallbackFcn()(object, code);
    };
    nujSetHostHooks(&hooks);
}
