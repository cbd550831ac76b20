// Utilities: the object class registry — class names, their single parents and
// their creators, numbered consecutively in registration order, and the
// EnumStrs table of the names that the objects' Type property reads.
//
// Invariant: classes[k] describes class number k; an unregistered class keeps
// its slot (with removed set) so that numbers are never reused.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ut.h"

namespace {

struct ClassRecord {
    std::string name;
    int parent;
    utObjectCreator creator;
    bool removed;
};

std::recursive_mutex registryMutex;
std::vector<std::unique_ptr<ClassRecord>> classes;
std::vector<EnumStrsEntry> nameEntries;     // live classes, in number order
EnumStrs nameTable{0, nullptr};
utObjectClassFcn objectClassFcn = nullptr;

const ClassRecord* lookup(int number)
{
    if (number < 0 || static_cast<size_t>(number) >= classes.size())
        return nullptr;
    const ClassRecord* r = classes[static_cast<size_t>(number)].get();
    return r->removed ? nullptr : r;
}

void rebuildNameTable()
{
    nameEntries.clear();
    for (size_t k = 0; k < classes.size(); ++k) {
        if (!classes[k]->removed)
            nameEntries.push_back({classes[k]->name.c_str(), static_cast<int>(k), utENUM_NORMAL, nullptr});
    }
    nameTable.count = static_cast<int>(nameEntries.size());
    nameTable.entries = nameEntries.empty() ? nullptr : nameEntries.data();
}

} // namespace

int utRegisterObjectClass(const char* name, int parentClass, utObjectCreator creator)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    if (!name || !*name)
        return -1;
    int existing = utGetClassNum(name);
    if (existing >= 0)
        return existing;
    if (parentClass != -1 && !lookup(parentClass))
        return -1;
    classes.push_back(std::make_unique<ClassRecord>(ClassRecord{name, parentClass, creator, false}));
    rebuildNameTable();
    return static_cast<int>(classes.size() - 1);
}

void utUnregisterObjectClass(int classNumber)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    if (!lookup(classNumber))
        return;
    classes[static_cast<size_t>(classNumber)]->removed = true;
    rebuildNameTable();
}

int utGetClassNum(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    if (!name)
        return -1;
    for (size_t k = 0; k < classes.size(); ++k) {
        if (!classes[k]->removed && classes[k]->name == name)
            return static_cast<int>(k);
    }
    return -1;
}

const char* utGetClassName(int classNumber)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    const ClassRecord* r = lookup(classNumber);
    return r ? r->name.c_str() : nullptr;
}

int utGetClassParent(int classNumber)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    const ClassRecord* r = lookup(classNumber);
    return r ? r->parent : -1;
}

// Walks a's parent chain. A chain is at most as long as the registry (parents
// are registered before their children, so it cannot loop).
bool utClassIsA(int a, int b)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    if (!lookup(b))
        return false;
    for (size_t steps = 0; steps <= classes.size(); ++steps) {
        const ClassRecord* r = lookup(a);
        if (!r)
            return false;
        if (a == b)
            return true;
        a = r->parent;
    }
    return false;
}

void utSetObjectClassFcn(utObjectClassFcn fcn)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    objectClassFcn = fcn;
}

bool utInstanceOf(const void* object, int classNumber)
{
    utObjectClassFcn fcn;
    {
        std::lock_guard<std::recursive_mutex> lock(registryMutex);
        fcn = objectClassFcn;
    }
    if (!object || !fcn)
        return false;
    return utClassIsA(fcn(object), classNumber);
}

const EnumStrs* utGetTTQClassesEnumStrs()
{
    return &nameTable;
}

size_t utGetClassCount()
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    return classes.size();
}

void* utCreateTQObject(int classNumber)
{
    utObjectCreator creator;
    {
        std::lock_guard<std::recursive_mutex> lock(registryMutex);
        const ClassRecord* r = lookup(classNumber);
        creator = r ? r->creator : nullptr;
    }
    return creator ? creator() : nullptr;
}
