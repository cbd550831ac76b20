// Small classes of the framework tests' own: a class that counts and records
// destroyInstance calls, interfaces that record destroyChildren, and a listener
// that records what it hears and can run an action inside eventFired.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ox.h"

namespace oxtest {

// A journal shared by the pieces of one test, in order of occurrence.
using Journal = std::vector<std::string>;

inline std::string nameOf(OXInterface* iface);

// An interface whose name is kept as an attachment-free field for journals.
class NamedInterface : public OXInterface {
public:
    NamedInterface(const char* name, OXClass* cls, Journal* journal = nullptr)
        : OXInterface(nullptr, cls, nullptr), fName(name), fJournal(journal)
    {
    }
    void destroyChildren() override
    {
        if (fJournal)
            fJournal->push_back("destroyChildren " + fName);
        OXInterface::destroyChildren();
    }
    const std::string& name() const { return fName; }

    // Alive-count: constructed minus freed, across a test.
    static int& alive()
    {
        static int n = 0;
        return n;
    }

protected:
    ~NamedInterface() override
    {
        --alive();
        if (fJournal)
            fJournal->push_back("freed " + fName);
    }

private:
    std::string fName;
    Journal* fJournal;

public:
    struct Counter {
        Counter() { ++alive(); }
    } fCounter;
};

inline std::string nameOf(OXInterface* iface)
{
    if (!iface)
        return "null";
    auto* n = dynamic_cast<NamedInterface*>(iface);
    return n ? n->name() : "?";
}

// A class that records destroyInstance.
class JournalClass : public OXClass {
public:
    JournalClass(const char* name, Journal* journal) : OXClass(name), fJournal(journal) {}
    void destroyInstance(OXInterface* instance) override
    {
        if (fJournal)
            fJournal->push_back("destroyInstance " + nameOf(instance));
    }

private:
    Journal* fJournal;
};

// A listener that journals "<tag> <event name> <source>" and then runs an action.
class RecordingListener : public OXListener {
public:
    RecordingListener(std::string tag, Journal* journal, std::function<void(OXEvent*)> action = {})
        : fTag(std::move(tag)), fJournal(journal), fAction(std::move(action))
    {
    }
    bool eventFired(OXEvent* event) override
    {
        ++fCalls;
        if (fJournal) {
            std::string line = fTag + " " + event->getEventInfo()->name + " " + nameOf(event->getSourceInterface());
            if (event->getRelatedInterface())
                line += " " + nameOf(event->getRelatedInterface());
            fJournal->push_back(line);
        }
        if (fAction)
            fAction(event);   // may delete this listener: nothing after it
        return true;
    }
    int calls() const { return fCalls; }
    void setAction(std::function<void(OXEvent*)> action) { fAction = std::move(action); }

private:
    std::string fTag;
    Journal* fJournal;
    std::function<void(OXEvent*)> fAction;
    int fCalls = 0;
};

}  // namespace oxtest
