// Listener records: constructors and destructors of the eight kinds, the access
// listener's method tables, the dispatchers, and the event-data records with
// their class registrations.
//
// Divisions: allocation; constructors; access methods; dispatchers; lists;
// event data.

#include "objects/listener_records.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "include/tqpx_handles.h"
#include "platform/ut.h"

// Lists handle records through a pointer to their header, and the dispatchers cast that pointer
// back to the record. Both casts need the header at offset 0, so a member placed before it must
// fail to compile.
static_assert(offsetof(ChildListener, header) == 0);
static_assert(offsetof(DestructionListener, header) == 0);
static_assert(offsetof(UpdateListener, header) == 0);
static_assert(offsetof(AccessListener, header) == 0);
static_assert(offsetof(PointerListener, header) == 0);
static_assert(offsetof(WindowListener, header) == 0);
static_assert(offsetof(KeyListener, header) == 0);
static_assert(offsetof(ActionListener, header) == 0);
// A firer may pass a larger record of its own that starts with the same member;
// dispatchAccessListeners reads and writes the property through that shared start.
static_assert(offsetof(AccessListenerData, property) == 0);

// The property-map queries the access listeners use. They belong with the
// property maps; referenced weakly so that this file links (and access
// listeners are refused) in a build that has no property maps yet.
int32_t propertyMapToIndex(const PropertyMap* map, int32_t property) __attribute__((weak));
int32_t propertyMapCount(const PropertyMap* map) __attribute__((weak));
int32_t propertyMapClass(const PropertyMap* map) __attribute__((weak));

// ---- allocation -----------------------------------------------------------------------

namespace {

// Records are made from zero-filled memory with no constructor run, which is why the type must be
// trivially copyable. Function pointers that a caller does not set stay null, and the dispatchers
// skip them. The dispatcher stored here is what addListenerToList later compares with the list's
// own.
template <class Record>
Record* allocateListener(ListenerDispatcher dispatcher) {
    static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);
    auto* record = static_cast<Record*>(utCalloc(1, sizeof(Record)));
    if (record) record->header.dispatcher = dispatcher;
    return record;
}

}  // namespace

// ---- constructors -------------------------------------------------------------------------

ChildListener* newChildListener(ListenerEventFcn first, ListenerEventFcn second) {
    auto* l = allocateListener<ChildListener>(dispatchChildListeners);
    if (l) {
        l->first = first;
        l->second = second;
    }
    return l;
}

DestructionListener* newDestructionListener(ListenerEventFcn first, ListenerEventFcn second) {
    auto* l = allocateListener<DestructionListener>(dispatchDestructionListeners);
    if (l) {
        l->first = first;
        l->second = second;
    }
    return l;
}

UpdateListener* newUpdateListener(ListenerEventFcn function) {
    auto* l = allocateListener<UpdateListener>(dispatchUpdateListeners);
    if (l) l->function = function;
    return l;
}

PointerListener* newPointerListener(ListenerDataFcn first, ListenerDataFcn second,
                                    ListenerDataFcn third) {
    auto* l = allocateListener<PointerListener>(dispatchPointerListeners);
    if (l) {
        l->functions[0] = first;
        l->functions[1] = second;
        l->functions[2] = third;
    }
    return l;
}

WindowListener* newWindowListener(ListenerDataFcn first, ListenerDataFcn second,
                                  ListenerDataFcn third) {
    auto* l = allocateListener<WindowListener>(dispatchWindowListeners);
    if (l) {
        l->functions[0] = first;
        l->functions[1] = second;
        l->functions[2] = third;
        // The fourth function has no constructor argument; kind 3 calls nothing on this listener
        // until setWindowListenerFourth stores one.
        l->functions[3] = nullptr;
    }
    return l;
}

KeyListener* newKeyListener(ListenerDataFcn first, ListenerDataFcn second, ListenerDataFcn third) {
    auto* l = allocateListener<KeyListener>(dispatchKeyListeners);
    if (l) {
        l->functions[0] = first;
        l->functions[1] = second;
        l->functions[2] = third;
    }
    return l;
}

ActionListener* newActionListener(ListenerDataFcn function) {
    auto* l = allocateListener<ActionListener>(dispatchActionListeners);
    if (l) l->function = function;
    return l;
}

AccessListener* newAccessListener(const PropertyMap* map) {
    // The three map queries are weak symbols, so their addresses are null when nothing defines
    // them. Testing them first avoids a call through a null address.
    if (!map || !propertyMapToIndex || !propertyMapCount || !propertyMapClass) return nullptr;
    const int32_t classNumber = propertyMapClass(map);
    if (classNumber < 0) return nullptr;
    int32_t n = propertyMapCount(map);
    if (n < 0) n = 0;
    auto* l = allocateListener<AccessListener>(dispatchAccessListeners);
    if (!l) return nullptr;
    l->classNumber = classNumber;
    // The count is taken once and sizes all four arrays. Index checks use this stored value, not
    // the map's current count, so an index the map gains later is never used to read past the
    // arrays.
    l->count = n;
    l->map = map;
    const size_t cells = static_cast<size_t>(n);
    l->preSet = static_cast<AccessListenerMethod*>(utCalloc(cells, sizeof(AccessListenerMethod)));
    l->postSet = static_cast<AccessListenerMethod*>(utCalloc(cells, sizeof(AccessListenerMethod)));
    l->preGet = static_cast<AccessListenerMethod*>(utCalloc(cells, sizeof(AccessListenerMethod)));
    l->postGet = static_cast<AccessListenerMethod*>(utCalloc(cells, sizeof(AccessListenerMethod)));
    // One test covers all four allocations. The record is already complete enough for
    // deleteAccessListener, which releases whichever arrays were obtained together with the record
    // itself.
    if (!l->preSet || !l->postSet || !l->preGet || !l->postGet) {
        deleteAccessListener(l);
        return nullptr;
    }
    return l;
}

// Replaces whatever was stored before; passing null empties kind 3 again. The listener may already
// be in a list, and the next dispatch of kind 3 reads the new value.
int setWindowListenerFourth(WindowListener* listener, ListenerDataFcn fourth) {
    if (!listener) return 2;
    listener->functions[3] = fourth;
    return 0;
}

// One function frees every record kind without owned parts.
static void freeListenerRecord(void* listener) { utFree(listener); }

void deleteChildListener(ChildListener* listener) { freeListenerRecord(listener); }
void deletePointerListener(PointerListener* listener) { freeListenerRecord(listener); }
void deleteWindowListener(WindowListener* listener) { freeListenerRecord(listener); }
void deleteActionListener(ActionListener* listener) { freeListenerRecord(listener); }
void deleteDestructionListener(DestructionListener* listener) { freeListenerRecord(listener); }
void deleteKeyListener(KeyListener* listener) { freeListenerRecord(listener); }
void deleteUpdateListener(UpdateListener* listener) { freeListenerRecord(listener); }

// Other record kinds own nothing beyond themselves, but this one owns its four arrays, which must
// go before the record that holds their addresses. The map is borrowed and is left alone.
void deleteAccessListener(AccessListener* listener) {
    if (!listener) return;
    utFree(listener->preSet);
    utFree(listener->postSet);
    utFree(listener->preGet);
    utFree(listener->postGet);
    utFree(listener);
}

// ---- access methods ---------------------------------------------------------------------

namespace {

// The method array of an event kind, or null for another kind.
AccessListenerMethod* methodsOf(AccessListener* listener, int kind) {
    // The setters pass one of the four constants and dispatchAccessListeners checks the range
    // first, so neither of them meets the null answer and both index the result directly.
    switch (kind) {
    case kAccessPreSet: return listener->preSet;
    case kAccessPostSet: return listener->postSet;
    case kAccessPreGet: return listener->preGet;
    case kAccessPostGet: return listener->postGet;
    default: return nullptr;
    }
}

// For a count of 3 the valid indices are 0, 1 and 2. Every read or write of a method array goes
// through this test first.
bool validIndex(const AccessListener* listener, int32_t index) {
    return index >= 0 && index < listener->count;
}

// Stores one method, replacing any earlier one at that index; a null method clears the slot, which
// the dispatcher then passes over. The listener is tested before the index because the index check
// reads its count.
int setOne(AccessListener* listener, int kind, AccessListenerMethod method, int32_t index) {
    if (!listener) return 2;
    if (!validIndex(listener, index)) return 3;
    methodsOf(listener, kind)[index] = method;
    return 0;
}

// Bad indices do not stop the loop or undo earlier writes. On a listener with count 3, the indices
// 0, 7, 2 set slots 0 and 2 and answer 3. A count of zero or less answers 0 even when indices is
// null, because that test comes first.
int setMany(AccessListener* listener, int kind, AccessListenerMethod method, int32_t count,
            const int32_t* indices) {
    if (!listener) return 2;
    if (count <= 0) return 0;
    if (!indices) return 3;
    int result = 0;
    AccessListenerMethod* methods = methodsOf(listener, kind);
    for (int32_t i = 0; i < count; ++i) {
        if (validIndex(listener, indices[i]))
            methods[indices[i]] = method;
        else
            result = 3;
    }
    return result;
}

}  // namespace

int setPreSetListenerMethod(AccessListener* l, AccessListenerMethod m, int32_t index) {
    return setOne(l, kAccessPreSet, m, index);
}
int setPostSetListenerMethod(AccessListener* l, AccessListenerMethod m, int32_t index) {
    return setOne(l, kAccessPostSet, m, index);
}
int setPreGetListenerMethod(AccessListener* l, AccessListenerMethod m, int32_t index) {
    return setOne(l, kAccessPreGet, m, index);
}
int setPostGetListenerMethod(AccessListener* l, AccessListenerMethod m, int32_t index) {
    return setOne(l, kAccessPostGet, m, index);
}
int setPreSetListenerMethods(AccessListener* l, AccessListenerMethod m, int32_t count,
                             const int32_t* indices) {
    return setMany(l, kAccessPreSet, m, count, indices);
}
int setPostSetListenerMethods(AccessListener* l, AccessListenerMethod m, int32_t count,
                              const int32_t* indices) {
    return setMany(l, kAccessPostSet, m, count, indices);
}
int setPreGetListenerMethods(AccessListener* l, AccessListenerMethod m, int32_t count,
                             const int32_t* indices) {
    return setMany(l, kAccessPreGet, m, count, indices);
}
int setPostGetListenerMethods(AccessListener* l, AccessListenerMethod m, int32_t count,
                              const int32_t* indices) {
    return setMany(l, kAccessPostGet, m, count, indices);
}

// ---- dispatchers -------------------------------------------------------------------------

namespace {

// The cast is sound only for a header that really starts a Record. Adding to a list compares
// dispatchers, and each dispatcher uses a single record type, so the two must stay paired with the
// constructors.
template <class Record>
Record* recordOf(Listener* header) {
    // The header is the record's first member: the two addresses are one.
    return reinterpret_cast<Record*>(header);
}

// Two-function kinds: kind 0 the first, kind 1 the second.
template <class Record>
int dispatchPair(ListenerList* list, double a, double b, int kind) {
    // The kind is checked before the walk starts, since the selection below would treat any value
    // other than 0 as the second function.
    if (kind != 0 && kind != 1) return 0;
    ListenerWalk walk(list);
    for (int32_t i = 0; i < walk.size(); ++i) {
        Listener* item = walk.item(i);
        // A null item is a listener removed since the walk began, or any item once the list has
        // been deleted, so the loop goes on rather than stopping.
        if (!item) continue;
        Record* l = recordOf<Record>(item);
        // The function pointer is copied out before the call, and the record is not read
        // afterwards, because the function may remove and free its own listener.
        ListenerEventFcn f = kind == 0 ? l->first : l->second;
        if (f) f(a, b);
    }
    return 0;
}

// Kinds with an array of functions selected by kind.
template <class Record>
int dispatchIndexed(ListenerList* list, double a, double b, int kind, void* data) {
    // The number of accepted kinds comes from the record's array length: 3 for pointer and key
    // listeners, 4 for window listeners. Kind 3 therefore reaches a window listener but is ignored
    // for the other two, and lengthening an array widens the range without a change here.
    constexpr int n = static_cast<int>(std::extent_v<decltype(Record::functions)>);
    if (kind < 0 || kind >= n) return 0;
    ListenerWalk walk(list);
    for (int32_t i = 0; i < walk.size(); ++i) {
        Listener* item = walk.item(i);
        if (!item) continue;
        ListenerDataFcn f = recordOf<Record>(item)->functions[kind];
        if (f) f(a, b, data);
    }
    return 0;
}

}  // namespace

int dispatchChildListeners(ListenerList* list, double a, double b, int kind, void*) {
    return dispatchPair<ChildListener>(list, a, b, kind);
}

int dispatchDestructionListeners(ListenerList* list, double a, double b, int kind, void*) {
    return dispatchPair<DestructionListener>(list, a, b, kind);
}

// The event kind is unnamed because it does not select anything: each listener has one function,
// called for whatever kind is fired. The data pointer is dropped too, as the function takes only a
// and b.
int dispatchUpdateListeners(ListenerList* list, double a, double b, int, void*) {
    ListenerWalk walk(list);
    for (int32_t i = 0; i < walk.size(); ++i) {
        Listener* item = walk.item(i);
        if (!item) continue;
        if (ListenerEventFcn f = recordOf<UpdateListener>(item)->function) f(a, b);
    }
    return 0;
}

int dispatchPointerListeners(ListenerList* list, double a, double b, int kind, void* data) {
    return dispatchIndexed<PointerListener>(list, a, b, kind, data);
}

int dispatchWindowListeners(ListenerList* list, double a, double b, int kind, void* data) {
    return dispatchIndexed<WindowListener>(list, a, b, kind, data);
}

int dispatchKeyListeners(ListenerList* list, double a, double b, int kind, void* data) {
    return dispatchIndexed<KeyListener>(list, a, b, kind, data);
}

// Ignores the kind as the update dispatcher does, but hands the data pointer on to the function.
// The same pointer goes to each listener in turn, so a change one makes to the record is seen by
// the next.
int dispatchActionListeners(ListenerList* list, double a, double b, int, void* data) {
    ListenerWalk walk(list);
    for (int32_t i = 0; i < walk.size(); ++i) {
        Listener* item = walk.item(i);
        if (!item) continue;
        if (ListenerDataFcn f = recordOf<ActionListener>(item)->function) f(a, b, data);
    }
    return 0;
}

int dispatchAccessListeners(ListenerList* list, double a, double, int kind, void* data) {
    // The range test relies on the four access kinds being consecutive, 0 to 3. Without the map
    // query no property can be translated, so nothing is called.
    if (kind < kAccessPreSet || kind > kAccessPostGet || !data || !propertyMapToIndex) return 0;
    auto* event = static_cast<AccessListenerData*>(data);
    // Kept aside because the field is overwritten for each listener; the lookup below must start
    // from the class property number, not from the previous listener's index.
    const int32_t property = event->property;
    int result = 0;
    {
        // The inner block ends the walk before the property is put back. Its end may free the
        // list, so the code after the block touches only the event.
        ListenerWalk walk(list);
        for (int32_t i = 0; i < walk.size(); ++i) {
            // A method may have deleted the object: nobody else hears the event
            // then. (A handle of a deleted object never resolves again, so a
            // handle that resolves still names the object it named at the start.)
            if (!handle2pointer(a)) break;
            Listener* item = walk.item(i);
            if (!item) continue;
            auto* l = recordOf<AccessListener>(item);
            // Listeners can have different maps, so the index is looked up for each one. If
            // property 40 is index 2 for one listener and 5 for the next, their methods see 2 and
            // then 5, and the firer gets 40 back.
            const int32_t index = propertyMapToIndex(l->map, property);
            event->property = index;
            // An index outside this listener's arrays means it has no method slot for the
            // property; it is skipped and the others are still heard.
            if (!validIndex(l, index)) continue;
            AccessListenerMethod method = methodsOf(l, kind)[index];
            if (!method) continue;
            const int answer = method(a, event);
            // A veto makes sense only before the value is set, so an answer of 1 from the other
            // three kinds is ignored. Breaking here keeps later listeners from hearing a set that
            // will not happen.
            if (kind == kAccessPreSet && answer == 1) {
                result = 1;
                break;
            }
        }
    }
    // Reached after a full walk, a veto, or a deleted object alike, so the firer can reuse its
    // record, for example for the post-set event that follows a pre-set.
    event->property = property;
    return result;
}

// ---- lists ------------------------------------------------------------------------------

ListenerList* newPointerListenerList() { return newListenerList(dispatchPointerListeners); }
// The list's dispatcher must be the one newWindowListener stores in its records; otherwise each
// addition would be refused as a bad listener. The same pairing holds for the other list
// constructors here.
ListenerList* newWindowListenerList() { return newListenerList(dispatchWindowListeners); }
ListenerList* newKeyListenerList() { return newListenerList(dispatchKeyListeners); }
ListenerList* newActionListenerList() { return newListenerList(dispatchActionListeners); }
ListenerList* newUpdateListenerList() { return newListenerList(dispatchUpdateListeners); }

// ---- event data -----------------------------------------------------------------------------

namespace {

// A base class of the event-data records, registered once without a parent.
int baseClass(const char* name) {
    // The lookup by name comes first because several data classes share a parent: whichever is
    // created first registers "ActionData", and the others find it. A negative number means the
    // class is not known yet.
    int number = utGetClassNum(name);
    if (number < 0) number = utRegisterObjectClass(name, -1, nullptr);
    return number;
}

// The registry entry of one event-data record type.
struct DataClass {
    // The name and parent are string literals and the number is the only part that changes;
    // newData fills it in when the first record of the type is made.
    const char* name;
    const char* parent;
    utObjectCreator creator;
    int number;           // -1 until registered
};

template <class Record>
Record* newData(DataClass& cls) {
    static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);
    // Registration is tried only while the number is negative, so a success is never repeated and
    // a failure is tried again at the next creation.
    if (cls.number < 0) {
        const int parent = baseClass(cls.parent);
        if (parent >= 0) cls.number = utRegisterObjectClass(cls.name, parent, cls.creator);
    }
    // The record is allocated whether or not registration succeeded, so null here means only that
    // memory ran out.
    return static_cast<Record*>(utCalloc(1, sizeof(Record)));
}

// These wrappers give the typed constructors the untyped return that utObjectCreator needs, so a
// record made through the registry comes from the same path as one made directly.
void* createPointerData() { return newPointerListenerData(); }
void* createGeometryData() { return newGeometryListenerData(); }
void* createExposeData() { return newExposeListenerData(); }
void* createToggleButtonData() { return newToggleButtonListenerData(); }
void* createTextData() { return newTextListenerData(); }
void* createListBoxData() { return newListBoxListenerData(); }
void* createSliderData() { return newSliderListenerData(); }

// These entries are shared, writable state, one for each record type. Passing the wrong entry to
// newData would register the class under another type's name, so the constructors below pair each
// record with its own.
DataClass pointerData{"PointerListenerData", "InputListenerData", createPointerData, -1};
DataClass geometryData{"GeometryListenerData", "InputListenerData", createGeometryData, -1};
DataClass exposeData{"ExposeListenerData", "InputListenerData", createExposeData, -1};
DataClass toggleButtonData{"ToggleButtonListenerData", "ActionData", createToggleButtonData, -1};
DataClass textData{"TextListenerData", "ActionData", createTextData, -1};
DataClass listBoxData{"ListBoxListenerData", "ActionData", createListBoxData, -1};
DataClass sliderData{"SliderListenerData", "ActionData", createSliderData, -1};

}  // namespace

PointerListenerData* newPointerListenerData() { return newData<PointerListenerData>(pointerData); }
GeometryListenerData* newGeometryListenerData() {
    return newData<GeometryListenerData>(geometryData);
}
ExposeListenerData* newExposeListenerData() { return newData<ExposeListenerData>(exposeData); }
ToggleButtonListenerData* newToggleButtonListenerData() {
    return newData<ToggleButtonListenerData>(toggleButtonData);
}
TextListenerData* newTextListenerData() { return newData<TextListenerData>(textData); }
ListBoxListenerData* newListBoxListenerData() { return newData<ListBoxListenerData>(listBoxData); }
SliderListenerData* newSliderListenerData() { return newData<SliderListenerData>(sliderData); }

PointerListenerData* CopyPointerListenerData(const PointerListenerData* source) {
    if (!source) return nullptr;
    PointerListenerData* copy = newPointerListenerData();
    // The array's own size is used, six 32-bit fields or 24 bytes, so the copy follows the
    // declaration if the number of fields changes. The new record is independent of the source and
    // belongs to the caller.
    if (copy) std::memcpy(copy->fields, source->fields, sizeof copy->fields);
    return copy;
}
