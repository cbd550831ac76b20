// Utilities: the object class registry — class names, their single parents and
// their creators, numbered consecutively in registration order, and the
// EnumStrs table of the names that the objects' Type property reads.
//
// Invariant: classes[k] describes class number k; an unregistered class keeps
// its slot (with removed set) so that numbers are never reused.
//
// utClassIsA, asked on every drawn piece, reads without the lock: each change
// of the registry publishes a new immutable table of the parents, and a reader
// walks the table it loaded. Tables are never freed (a reader may still hold
// an old one); there is one per registration, a few hundred bytes each.
#include <atomic>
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

// The parent of every class number (kRemoved for an unregistered class).
struct ParentTable {
    static constexpr int kRemoved = -2;
    std::vector<int> parent;
};
std::atomic<const ParentTable*> parentTable{nullptr};

// Under the lock, after every change of `classes`.
void publishParents()
{
    // Reachable from here for the life of the process, so that a reader holding
    // an older table never reads freed memory (also during exit).
    static auto* tables = new std::vector<std::unique_ptr<ParentTable>>();
    auto t = std::make_unique<ParentTable>();
    t->parent.reserve(classes.size());
    for (const auto& c : classes)
        t->parent.push_back(c->removed ? ParentTable::kRemoved : c->parent);
    parentTable.store(t.get(), std::memory_order_release);
    tables->push_back(std::move(t));
}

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
    publishParents();
    return static_cast<int>(classes.size() - 1);
}

void utUnregisterObjectClass(int classNumber)
{
    std::lock_guard<std::recursive_mutex> lock(registryMutex);
    if (!lookup(classNumber))
        return;
    classes[static_cast<size_t>(classNumber)]->removed = true;
    rebuildNameTable();
    publishParents();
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

// Walks a's parent chain in the published table. A chain is at most as long
// as the registry (parents are registered before their children, so it cannot
// loop).
bool utClassIsA(int a, int b)
{
    const ParentTable* t = parentTable.load(std::memory_order_acquire);
    if (!t)
        return false;
    const std::vector<int>& parent = t->parent;
    const auto live = [&](int k) {
        return k >= 0 && static_cast<size_t>(k) < parent.size() && parent[static_cast<size_t>(k)] != ParentTable::kRemoved;
    };
    if (!live(b))
        return false;
    for (size_t steps = 0; steps <= parent.size(); ++steps) {
        if (!live(a))
            return false;
        if (a == b)
            return true;
        a = parent[static_cast<size_t>(a)];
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
