// Helpers shared by the start-up and object-record tests: exact host error
// messages, captured warnings, and building trees of bare objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/bridge/pxbridge.h"
#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/ut.h"

inline std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const nxError& e) {
        return e.message();
    }
    return "(no error)";
}

struct WarningLog {
    std::vector<std::string> texts;
    nxWarningHandler old;
    WarningLog() { old = nxSetWarningHandler([this](const char* t) { texts.push_back(t); }); }
    ~WarningLog() { nxSetWarningHandler(old); }
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (const auto& t : texts)
            n += t == text;
        return n;
    }
};

// A live object of the class under the parent (as a creation built-in leaves it).
inline GObject* makeObject(int32_t classNumber, GObject* parent)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(classNumber));
    if (parent)
        oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}
