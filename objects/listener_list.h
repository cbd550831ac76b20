// Listener lists: an ordered list of listener records of one kind, fired by the
// kind's dispatcher. Every listener record begins with a `Listener` header
// whose only field is its dispatcher; a list accepts only listeners that carry
// the list's own dispatcher, and fires them in the order they were added
// (duplicates allowed).
//
// Firing is safe against changes made by the listeners themselves. A fire walks
// the listeners that were in the list when it began, in order:
//   - a listener removed during the fire (removeListenerFromList) is not called
//     from then on, so it may be freed at once;
//   - a listener added during the fire is first heard at the next fire;
//   - a list deleted during the fire (deleteListenerList) is freed when the
//     outermost fire on it ends; nothing on it is called after the deletion.
// A removal during a fire leaves a null slot in the item array; the array is
// compacted when the outermost fire ends.
#pragma once

#include <cstdint>

struct ListenerList;

// A dispatcher calls, in each listener of the list, the function its kind
// selects for the event (a, b, kind, data). It is the first word of every
// listener record.
typedef int (*ListenerDispatcher)(ListenerList* list, double a, double b, int kind, void* data);

// The header placed first in every listener record
// (static_assert(offsetof(Record, header) == 0)).
struct Listener {
    ListenerDispatcher dispatcher;
};

struct ListenerList {
    Listener** items;               // `capacity` slots; [0, count) in use, null = removed
    int32_t capacity;               // initially 2, grows by 2
    int32_t count;
    ListenerDispatcher dispatcher;  // the one every listener of the list carries
    int32_t firing;                 // walks in progress (ListenerWalk)
    bool holes;                     // null slots left by removals during a walk
    bool deletePending;             // deleted during a walk: freed when the last walk ends
};

// Results of the list operations.
enum : int {
    kListenerOk = 0,
    kListenerBadListener = 2,     // null, or another kind's listener; not in the list
    kListenerNoMemory = 4,
    kListenerNullList = 5,        // null (or deleted) list
};

// A new empty list with capacity 2; null when memory runs out.
ListenerList* newListenerList(ListenerDispatcher dispatcher);
// Frees the item array and the list, not the listeners (null allowed). During a
// fire the list is only marked, and freed when the outermost fire ends.
void deleteListenerList(ListenerList* list);

// 0 added; 5 null list; 2 null listener or one whose dispatcher is not the
// list's; 4 no memory to grow (the list unchanged). `listener` is a listener
// record (its first member a Listener).
int addListenerToList(ListenerList* list, void* listener);
// Removes the first occurrence of the listener. 0 removed; 5 null list; 2 not
// in the list.
int removeListenerFromList(ListenerList* list, void* listener);

// The item array and the count. During a fire removed slots are null.
void getListenerListItems(const ListenerList* list, Listener*** items, int32_t* count);
// Stores the listener record's dispatcher (its first word).
void sgo_listenerdispatcher(void* listener, ListenerDispatcher dispatcher);
// The header of a listener record; null for null.
inline Listener* listenerHeader(void* listener) { return static_cast<Listener*>(listener); }

// When the list is not empty, calls its dispatcher with these arguments and
// answers its result; an empty, null or deleted list answers 0.
int fireListenerList(ListenerList* list, double a, double b, int kind, void* data);

// The walk of one dispatch: fixes the listeners it visits when it begins and
// keeps the list's storage alive until it ends (also when a listener raises a
// host error). Every dispatcher walks its list through one of these:
//     ListenerWalk walk(list);
//     for (int32_t i = 0; i < walk.size(); ++i)
//         if (Listener* item = walk.item(i)) ...
class ListenerWalk {
public:
    explicit ListenerWalk(ListenerList* list);
    ~ListenerWalk();
    ListenerWalk(const ListenerWalk&) = delete;
    ListenerWalk& operator=(const ListenerWalk&) = delete;

    int32_t size() const { return size_; }
    // The i-th listener present when the walk began, or null when it has been
    // removed since, or the list was deleted.
    Listener* item(int32_t index) const;

private:
    ListenerList* list_;
    int32_t size_;
};
