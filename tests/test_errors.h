// What tests ask of host errors and warnings: the message an action raises, and
// the warnings issued while a log is in scope.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/nx.h"

// The message of the host error the action raises, or "(no error)".
inline std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const nxError& e) {
        return e.message();
    }
    return "(no error)";
}

// The same for any callable, "" when it raises none.
template <class F>
std::string raisedMessage(F&& f)
{
    try {
        f();
    } catch (const nxError& e) {
        return e.message();
    }
    return "";
}

// Collects the host warnings issued while it lives.
struct WarningLog {
    std::vector<std::string> texts;
    nxWarningHandler old;
    WarningLog() { old = nxSetWarningHandler([this](const char* t) { texts.push_back(t); }); }
    ~WarningLog() { nxSetWarningHandler(old); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    size_t count(const std::string& text) const
    {
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }
};
