// Utilities: sets — ordered collections of pointers that may own their items
// through an item destructor run when the set is destroyed.
#include <new>
#include <vector>

#include "platform/ut.h"

struct utSet {
    std::vector<void*> items;
    void (*destroy)(void* item) = nullptr;
};

utSet* utCreateSet()
{
    return new (std::nothrow) utSet;
}

void utSetItemDestructor(utSet* set, void (*destroy)(void* item))
{
    if (set)
        set->destroy = destroy;
}

// 0 on success; 1 for a null set or when memory runs out (the item is then
// not owned by the set).
int utSetAdd(utSet* set, void* item)
{
    if (!set)
        return 1;
    try {
        set->items.push_back(item);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

size_t utSetCount(const utSet* set)
{
    return set ? set->items.size() : 0;
}

void* utSetItem(const utSet* set, size_t index)
{
    if (!set || index >= set->items.size())
        return nullptr;
    return set->items[index];
}

// Items are destroyed in insertion order.
void utDestroySet(utSet* set)
{
    if (!set)
        return;
    if (set->destroy) {
        for (void* item : set->items)
            set->destroy(item);
    }
    delete set;
}
