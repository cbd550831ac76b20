// Listener lists: storage, adding and removing, firing, and the walk that makes
// a fire safe against the listeners' own changes to the list.
//
// Invariants (checkList): 0 <= count <= capacity; items has capacity slots;
// null slots appear only while firing > 0 (holes set); a list marked
// deletePending is freed as soon as firing returns to 0.

#include "objects/listener_list.h"

#include <cassert>
#include <cstdint>

#include "platform/ut.h"

namespace {

enum : int32_t { kInitialCapacity = 2, kGrowth = 2 };

// Used only inside assert, so a build with NDEBUG never calls it; maybe_unused keeps that build
// free of a warning.
[[maybe_unused]] bool checkList(const ListenerList* list) {
    return list && list->items && list->count >= 0 && list->count <= list->capacity &&
           list->firing >= 0 && (list->firing > 0 || !list->holes);
}

void freeList(ListenerList* list) {
    utFree(list->items);
    utFree(list);
}

// Closes the null slots, keeping the order.
void compact(ListenerList* list) {
    // With items [A, null, B] and count 3, A stays in slot 0, B moves to slot 1, and count becomes
    // 2. Must not run during a walk, whose indices rely on slots staying put.
    int32_t kept = 0;
    for (int32_t i = 0; i < list->count; ++i)
        if (list->items[i]) list->items[kept++] = list->items[i];
    for (int32_t i = kept; i < list->count; ++i) list->items[i] = nullptr;
    list->count = kept;
    list->holes = false;
}

bool usable(const ListenerList* list) { return list && !list->deletePending; }

}  // namespace

ListenerList* newListenerList(ListenerDispatcher dispatcher) {
    auto* list = static_cast<ListenerList*>(utCalloc(1, sizeof(ListenerList)));
    if (!list) return nullptr;
    list->items = static_cast<Listener**>(utCalloc(kInitialCapacity, sizeof(Listener*)));
    if (!list->items) {
        utFree(list);
        return nullptr;
    }
    list->capacity = kInitialCapacity;
    list->count = 0;
    list->dispatcher = dispatcher;
    list->firing = 0;
    list->holes = false;
    list->deletePending = false;
    return list;
}

void deleteListenerList(ListenerList* list) {
    if (!list || list->deletePending) return;
    // A walk still reads the list, so freeing is left to the destructor of the last ListenerWalk.
    // Until then the mark makes add, remove and fire treat the list as null.
    if (list->firing > 0) {
        list->deletePending = true;
        return;
    }
    freeList(list);
}

int addListenerToList(ListenerList* list, void* listener) {
    if (!usable(list)) return kListenerNullList;
    Listener* header = listenerHeader(listener);
    // The dispatcher casts each header to its own record type, so a listener of another kind would
    // be read with the wrong layout.
    if (!header || header->dispatcher != list->dispatcher) return kListenerBadListener;
    assert(checkList(list));
    if (list->count == list->capacity) {
        // Tested before the addition, so that the new capacity cannot overflow int32_t.
        if (list->capacity > INT32_MAX - kGrowth) return kListenerNoMemory;
        const int32_t grown = list->capacity + kGrowth;
        void* items = utRealloc(list->items, static_cast<size_t>(grown) * sizeof(Listener*));
        // The list's pointer and capacity change only after the allocation has succeeded.
        if (!items) return kListenerNoMemory;
        list->items = static_cast<Listener**>(items);
        for (int32_t i = list->capacity; i < grown; ++i) list->items[i] = nullptr;
        list->capacity = grown;
    }
    list->items[list->count++] = header;
    return kListenerOk;
}

int removeListenerFromList(ListenerList* list, void* listener) {
    if (!usable(list)) return kListenerNullList;
    Listener* header = listenerHeader(listener);
    if (!header) return kListenerBadListener;
    // Only the first match goes: removing A from [A, B, A] leaves [B, A].
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->items[i] != header) continue;
        list->items[i] = nullptr;
        if (list->firing > 0)
            list->holes = true;
        else
            compact(list);
        return kListenerOk;
    }
    return kListenerBadListener;
}

void getListenerListItems(const ListenerList* list, Listener*** items, int32_t* count) {
    if (items) *items = list ? list->items : nullptr;
    if (count) *count = list ? list->count : 0;
}

void sgo_listenerdispatcher(void* listener, ListenerDispatcher dispatcher) {
    if (Listener* header = listenerHeader(listener)) header->dispatcher = dispatcher;
}

int fireListenerList(ListenerList* list, double a, double b, int kind, void* data) {
    if (!usable(list) || list->count == 0 || !list->dispatcher) return 0;
    // The list may have been freed by the time the dispatcher returns, if a listener deleted it,
    // so it must not be read after this call.
    return list->dispatcher(list, a, b, kind, data);
}

// ---- the walk ----------------------------------------------------------------------

ListenerWalk::ListenerWalk(ListenerList* list) : list_(list), size_(0) {
    if (!list_) return;
    // Fires can nest: a listener firing the same list again raises this to 2, and only the drop
    // back to 0 frees or compacts.
    ++list_->firing;
    size_ = list_->count;
}

ListenerWalk::~ListenerWalk() {
    if (!list_) return;
    if (--list_->firing > 0) return;
    if (list_->deletePending) {
        freeList(list_);
        return;
    }
    if (list_->holes) compact(list_);
}

Listener* ListenerWalk::item(int32_t index) const {
    // While the walk lasts, slots are never moved: removals only null them and
    // additions go after size_.
    if (!list_ || list_->deletePending || index < 0 || index >= size_) return nullptr;
    // The item array is read afresh at each call because an addition during the walk may have
    // reallocated it.
    return list_->items[index];
}
