// Listener lists and listener records: adding, growth, kinds, dispatch rules of
// every record kind, access listeners with property maps, changes to a list
// made by its own listeners during a fire, event data and allocation failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "objects/listener_records.h"
#include "platform/ut.h"

// ---- a property map for the access listeners ----------------------------------------
// The documented layout and the queries the access listeners use, defined here
// so that these tests do not depend on the class property tables.
struct PropertyMap {
    // A negative number marks a map that newAccessListener refuses.
    int32_t classNumber;
    // An access listener takes this count when it is made and sizes its method tables by it.
    // Raising it later does not enlarge existing listeners.
    int32_t clientCount;
    int32_t clientCapacity;
    int32_t propertyCount;
    int32_t propertyCapacity;
    // One entry for each client index, holding the class property it stands for, or -1 for none.
    int32_t* clientToProperty;
    // The reverse table, one entry for each class property. It holds -1 where the map does not
    // carry that property.
    int32_t* propertyToClient;
};

// A property out of range and a property the map does not hold both give -1, so a caller has one
// value to test. With 10 properties, property 12 gives -1 without reading the table.
int32_t propertyMapToIndex(const PropertyMap* map, int32_t property) {
    if (property < 0 || property >= map->propertyCount) return -1;
    return map->propertyToClient[property];
}
int32_t propertyMapCount(const PropertyMap* map) { return map->clientCount; }
int32_t propertyMapClass(const PropertyMap* map) { return map->classNumber; }

namespace {

// A map of `clients` client indices over `properties` class properties, with
// the given (client, property) pairs.
struct TestMap {
    // These vectors own the arrays that map points into, so adding to one of them can leave the
    // pointer in map stale.
    std::vector<int32_t> toProperty, toClient;
    PropertyMap map{};
    // Both tables start at -1 and each pair fills one entry in each. For example, {1, 9} sets
    // toProperty[1] to 9 and toClient[9] to 1. Pairs are not range checked.
    TestMap(int32_t classNumber, int32_t clients, int32_t properties,
            std::vector<std::pair<int32_t, int32_t>> pairs)
        : toProperty(clients, -1), toClient(properties, -1) {
        for (auto [c, p] : pairs) {
            toProperty[c] = p;
            toClient[p] = c;
        }
        // Filled in the order of the PropertyMap fields. Count and capacity get the same value, so
        // the map starts full.
        map = {classNumber, clients, clients, properties, properties, toProperty.data(),
               toClient.data()};
    }
};

// What the listener functions heard, in order.
std::vector<std::string> heard;

// Shows whether data arrived, not its value: ("d1", 5, 6) with a non-null pointer gives
// "d1(5,6,data)", and with null "d1(5,6)".
std::string text(const char* who, double a, double b, void* data = nullptr) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s(%g,%g%s)", who, a, b, data ? ",data" : "");
    return buffer;
}

// The e functions have the signature without data and the d functions the one with it. Each logs
// its own name, so a test can tell which slot of a record was called.
void e1(double a, double b) { heard.push_back(text("e1", a, b)); }
void e2(double a, double b) { heard.push_back(text("e2", a, b)); }
void d1(double a, double b, void* d) { heard.push_back(text("d1", a, b, d)); }
void d2(double a, double b, void* d) { heard.push_back(text("d2", a, b, d)); }
void d3(double a, double b, void* d) { heard.push_back(text("d3", a, b, d)); }
void d4(double a, double b, void* d) { heard.push_back(text("d4", a, b, d)); }

// SetUp does not reset this counter, so a test that uses it has to set it to zero first.
int countingDispatcherCalls = 0;
int countingDispatcher(ListenerList*, double, double, int, void*) {
    ++countingDispatcherCalls;
    // Differs from the 0 that an empty list answers, so the caller can tell that the dispatcher
    // was really asked.
    return 7;
}

class CallbacksListeners : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    // Turns the simulated allocation failure off again even when an assertion ends a test early.
    // Otherwise the next test would run out of memory.
    void TearDown() override { utSetAllocationFailureForTest(-1); }
};

}  // namespace

// ---- lists --------------------------------------------------------------------------------

TEST_F(CallbacksListeners, ListOfAnotherKindRefusesTheListener) {
    // A list accepts only records whose dispatcher matches its own. A child record is refused by a
    // pointer list with 2, the same answer as for a null listener, and a null list gives 5.
    ListenerList* list = newPointerListenerList();
    ChildListener* child = newChildListener(e1, e2);
    EXPECT_EQ(addListenerToList(list, child), 2);
    EXPECT_EQ(addListenerToList(list, nullptr), 2);
    EXPECT_EQ(addListenerToList(nullptr, child), 5);
    // A refused listener changes neither the count nor the initial capacity of 2.
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->capacity, 2);
    // Lists do not own their listeners, so record and list are deleted separately, here as in the
    // other tests.
    deleteChildListener(child);
    deleteListenerList(list);
}

TEST_F(CallbacksListeners, ThirdListenerGrowsCapacityToFour) {
    ListenerList* list = newListenerList(dispatchUpdateListeners);
    UpdateListener* u = newUpdateListener(e1);
    EXPECT_EQ(list->capacity, 2);
    // The first two additions fill the initial capacity of 2, and the third needs the larger
    // array.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(addListenerToList(list, u), 0);   // duplicates allowed
    EXPECT_EQ(list->capacity, 4);
    EXPECT_EQ(list->count, 3);
    Listener** items = nullptr;
    int32_t count = 0;
    getListenerListItems(list, &items, &count);
    EXPECT_EQ(count, 3);
    // The array holds pointers to the listener header, not to the typed record, hence the
    // conversion before comparing.
    EXPECT_EQ(items[2], listenerHeader(u));
    fireListenerList(list, 0, 0, 0, nullptr);
    // A listener is called once for each entry it has: three additions give three calls.
    EXPECT_EQ(heard.size(), 3u);
    deleteUpdateListener(u);
    deleteListenerList(list);
}

TEST_F(CallbacksListeners, EmptyListCallsNoDispatcher) {
    ListenerList* list = newListenerList(countingDispatcher);
    // Without a reset, calls counted elsewhere would spoil the checks for 0 and 1 below.
    countingDispatcherCalls = 0;
    EXPECT_EQ(fireListenerList(list, 1, 2, 0, nullptr), 0);
    EXPECT_EQ(countingDispatcherCalls, 0);
    // A bare header is enough to be added, because the dispatcher word is all that the list
    // matches on.
    Listener own{countingDispatcher};
    ASSERT_EQ(addListenerToList(list, &own), 0);
    EXPECT_EQ(fireListenerList(list, 1, 2, 0, nullptr), 7);   // the dispatcher's answer
    // The dispatcher is called once for the whole fire and is given the list.
    EXPECT_EQ(countingDispatcherCalls, 1);
    // A null list is answered like an empty one, with 0.
    EXPECT_EQ(fireListenerList(nullptr, 1, 2, 0, nullptr), 0);
    deleteListenerList(list);
}

// The two additions fill the array, so the third has to allocate. When that fails, the answer is 4
// and the old array, count and capacity remain in use.
TEST_F(CallbacksListeners, GrowthFailureLeavesTheListAsItWas) {
    ListenerList* list = newActionListenerList();
    ActionListener* a = newActionListener(d1);
    ASSERT_EQ(addListenerToList(list, a), 0);
    ASSERT_EQ(addListenerToList(list, a), 0);
    // The argument is the number of allocations that still succeed: 0 makes the next one fail and
    // -1 switches the failure off.
    utSetAllocationFailureForTest(0);
    EXPECT_EQ(addListenerToList(list, a), 4);
    utSetAllocationFailureForTest(-1);
    EXPECT_EQ(list->capacity, 2);
    EXPECT_EQ(list->count, 2);
    // The addition that failed before works once memory is available, which shows that the list
    // was not damaged.
    EXPECT_EQ(addListenerToList(list, a), 0);
    // The listener is deleted while the list still has entries for it, so deleting a list must not
    // look into its listeners.
    deleteActionListener(a);
    deleteListenerList(list);
}

TEST_F(CallbacksListeners, ConstructorsAnswerNullWhenMemoryRunsOut) {
    // All four constructors below must fail, so the setting stays in force after the first failed
    // allocation.
    utSetAllocationFailureForTest(0);
    EXPECT_EQ(newListenerList(dispatchKeyListeners), nullptr);
    EXPECT_EQ(newChildListener(e1, e2), nullptr);
    EXPECT_EQ(newWindowListener(d1, d2, d3), nullptr);
    EXPECT_EQ(newPointerListenerData(), nullptr);
    // A list whose item array cannot be made is not made (no leak either).
    utSetAllocationFailureForTest(1);
    // One allocation succeeds here, the list record itself, and the one for the item array then
    // fails.
    EXPECT_EQ(newListenerList(dispatchKeyListeners), nullptr);
}

// Outside a fire a removal takes effect at once. Removing the same listener again answers 2, as it
// is no longer found, and a null list answers 5.
TEST_F(CallbacksListeners, RemoveOutsideAFire) {
    ListenerList* list = newListenerList(dispatchChildListeners);
    ChildListener* a = newChildListener(e1, nullptr);
    ChildListener* b = newChildListener(e2, nullptr);
    addListenerToList(list, a);
    addListenerToList(list, b);
    EXPECT_EQ(removeListenerFromList(list, a), 0);
    EXPECT_EQ(removeListenerFromList(list, a), 2);
    EXPECT_EQ(removeListenerFromList(nullptr, a), 5);
    EXPECT_EQ(list->count, 1);
    fireListenerList(list, 1, 2, 0, nullptr);
    // Only the remaining listener is heard, with the two numbers passed on unchanged.
    EXPECT_EQ(heard, (std::vector<std::string>{"e2(1,2)"}));
    deleteChildListener(a);
    deleteChildListener(b);
    deleteListenerList(list);
}

// ---- dispatch rules of the simple kinds ------------------------------------------------------

struct KindCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Plain function pointers, which is why the lambdas in the table below must not capture
    // anything.
    ListenerList* (*makeList)();
    // Typed records travel as void* so that one test body serves all kinds. The matching destroy
    // casts back to the real type.
    void* (*makeListener)();
    void (*destroy)(void*);
    // The expectation for a single listener. The index is the position in the test's kinds array,
    // so entry 4 belongs to kind 7, not to kind 4.
    std::vector<std::string> byKind[5];   // what kinds 0..3 and 7 call
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Not derived from CallbacksListeners, so nothing clears heard between tests; the test body does
// so for each kind.
class CallbacksListenerKinds : public ::testing::TestWithParam<KindCase> {};

// Adds two equal listeners, so each expected call must appear twice: for Child and kind 0 that is
// "e1(5,6)", "e1(5,6)", and for kind 2 nothing.
TEST_P(CallbacksListenerKinds, KindSelectsTheFunctionOfEachListenerInOrder) {
    const KindCase& c = GetParam();
    ListenerList* list = c.makeList();
    void* first = c.makeListener();
    void* second = c.makeListener();
    ASSERT_EQ(addListenerToList(list, first), 0);
    ASSERT_EQ(addListenerToList(list, second), 0);
    const int kinds[5] = {0, 1, 2, 3, 7};
    // Only its address matters: a non-null pointer makes the d functions log ",data".
    int data = 0;
    for (int k = 0; k < 5; ++k) {
        heard.clear();
        EXPECT_EQ(fireListenerList(list, 5, 6, kinds[k], &data), 0);
        // Works on a copy and inserts from the original, because inserting a vector's own range
        // into itself is not allowed.
        std::vector<std::string> twice = c.byKind[k];
        twice.insert(twice.end(), c.byKind[k].begin(), c.byKind[k].end());
        EXPECT_EQ(heard, twice) << "kind " << kinds[k];
    }
    c.destroy(first);
    c.destroy(second);
    deleteListenerList(list);
}

// Destruction and Key get their functions in reversed order, so a mix-up of slots shows. Update
// and Action expect the same call for every kind, while the other records stay silent for kinds
// they have no function for.
INSTANTIATE_TEST_SUITE_P(
    Records, CallbacksListenerKinds,
    ::testing::Values(
        KindCase{"Child", [] { return newListenerList(dispatchChildListeners); },
                 [] { return static_cast<void*>(newChildListener(e1, e2)); },
                 [](void* l) { deleteChildListener(static_cast<ChildListener*>(l)); },
                 {{"e1(5,6)"}, {"e2(5,6)"}, {}, {}, {}}},
        KindCase{"ChildWithNullFirst", [] { return newListenerList(dispatchChildListeners); },
                 [] { return static_cast<void*>(newChildListener(nullptr, e2)); },
                 [](void* l) { deleteChildListener(static_cast<ChildListener*>(l)); },
                 {{}, {"e2(5,6)"}, {}, {}, {}}},
        KindCase{"Destruction", [] { return newListenerList(dispatchDestructionListeners); },
                 [] { return static_cast<void*>(newDestructionListener(e2, e1)); },
                 [](void* l) { deleteDestructionListener(static_cast<DestructionListener*>(l)); },
                 {{"e2(5,6)"}, {"e1(5,6)"}, {}, {}, {}}},
        KindCase{"Update", newUpdateListenerList,
                 [] { return static_cast<void*>(newUpdateListener(e1)); },
                 [](void* l) { deleteUpdateListener(static_cast<UpdateListener*>(l)); },
                 {{"e1(5,6)"}, {"e1(5,6)"}, {"e1(5,6)"}, {"e1(5,6)"}, {"e1(5,6)"}}},
        KindCase{"Pointer", newPointerListenerList,
                 [] { return static_cast<void*>(newPointerListener(d1, d2, d3)); },
                 [](void* l) { deletePointerListener(static_cast<PointerListener*>(l)); },
                 {{"d1(5,6,data)"}, {"d2(5,6,data)"}, {"d3(5,6,data)"}, {}, {}}},
        KindCase{"Window", newWindowListenerList,
                 [] { return static_cast<void*>(newWindowListener(d1, d2, d3)); },
                 [](void* l) { deleteWindowListener(static_cast<WindowListener*>(l)); },
                 {{"d1(5,6,data)"}, {"d2(5,6,data)"}, {"d3(5,6,data)"}, {}, {}}},
        KindCase{"WindowWithFourth", newWindowListenerList,
                 [] {
                     // The null second function must be skipped for kind 1, and the fourth, which
                     // the constructor does not take, answers kind 3. The plain Window case has no
                     // fourth and stays silent there.
                     WindowListener* w = newWindowListener(d1, nullptr, d3);
                     setWindowListenerFourth(w, d4);
                     return static_cast<void*>(w);
                 },
                 [](void* l) { deleteWindowListener(static_cast<WindowListener*>(l)); },
                 {{"d1(5,6,data)"}, {}, {"d3(5,6,data)"}, {"d4(5,6,data)"}, {}}},
        KindCase{"Key", newKeyListenerList,
                 [] { return static_cast<void*>(newKeyListener(d3, d2, d1)); },
                 [](void* l) { deleteKeyListener(static_cast<KeyListener*>(l)); },
                 {{"d3(5,6,data)"}, {"d2(5,6,data)"}, {"d1(5,6,data)"}, {}, {}}},
        KindCase{"Action", newActionListenerList,
                 [] { return static_cast<void*>(newActionListener(d2)); },
                 [](void* l) { deleteActionListener(static_cast<ActionListener*>(l)); },
                 {{"d2(5,6,data)"}, {"d2(5,6,data)"}, {"d2(5,6,data)"}, {"d2(5,6,data)"},
                  {"d2(5,6,data)"}}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- changes to the list during a fire ----------------------------------------------------------

namespace {

// Listeners that change the list they are fired from.
ListenerList* firedList = nullptr;
// Global because the listener functions get two numbers and no context pointer. The test that uses
// one sets it before firing.
ChildListener* victim = nullptr;
ChildListener* self = nullptr;
ChildListener* latecomer = nullptr;

// Takes the victim off the list before freeing it, so the running fire does not meet a freed
// record. The null check lets the function run again, as the nested test does, without a second
// free.
void removesAndFreesVictim(double, double) {
    heard.push_back("remover");
    if (victim) {
        removeListenerFromList(firedList, victim);
        deleteChildListener(victim);
        victim = nullptr;
    }
}
// Needs no null check, since once removed it is not called again. Freeing the record while its
// function runs is possible because the function uses nothing from the record afterwards.
void removesAndFreesItself(double, double) {
    heard.push_back("self");
    removeListenerFromList(firedList, self);
    deleteChildListener(self);
    self = nullptr;
}
void addsLatecomer(double, double) {
    heard.push_back("adder");
    // Adds just once. In the next fire latecomer is set and the list stays at its size.
    if (!latecomer) {
        latecomer = newChildListener(e2, nullptr);
        // Enough additions to move the item array while it is walked.
        for (int i = 0; i < 8; ++i) addListenerToList(firedList, latecomer);
    }
}
// Clears the global after deleting, so the test can see that the deletion happened.
void deletesTheList(double, double) {
    heard.push_back("deleter");
    deleteListenerList(firedList);
    firedList = nullptr;
}
// Calls itself through the list until a reaches 2, so a start at 0 gives three fires, one inside
// the other.
void refires(double a, double) {
    heard.push_back("refire");
    if (a < 2) fireListenerList(firedList, a + 1, 0, 0, nullptr);
}

}  // namespace

// The remover stands before the victim, so the victim's turn is still to come when it is removed
// and freed. The fire must skip its entry and still reach the listener behind it.
TEST_F(CallbacksListeners, ListenerRemovedDuringFireIsNotCalledAndMayBeFreed) {
    firedList = newListenerList(dispatchChildListeners);
    ChildListener* remover = newChildListener(removesAndFreesVictim, nullptr);
    victim = newChildListener(e1, nullptr);
    ChildListener* after = newChildListener(e2, nullptr);
    addListenerToList(firedList, remover);
    addListenerToList(firedList, victim);
    addListenerToList(firedList, after);
    fireListenerList(firedList, 1, 2, 0, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"remover", "e2(1,2)"}));
    EXPECT_EQ(firedList->count, 2);   // compacted when the fire ended
    deleteChildListener(remover);
    deleteChildListener(after);
    deleteListenerList(firedList);
}

// Removing the entry that is being called must not make the walk miss the following one, so
// "e2(1,2)" is expected in the same fire. The second fire no longer finds the removed listener.
TEST_F(CallbacksListeners, ListenerMayRemoveAndFreeItself) {
    firedList = newListenerList(dispatchChildListeners);
    self = newChildListener(removesAndFreesItself, nullptr);
    ChildListener* after = newChildListener(e2, nullptr);
    addListenerToList(firedList, self);
    addListenerToList(firedList, after);
    fireListenerList(firedList, 1, 2, 0, nullptr);
    fireListenerList(firedList, 3, 4, 0, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "e2(1,2)", "e2(3,4)"}));
    deleteChildListener(after);
    deleteListenerList(firedList);
}

TEST_F(CallbacksListeners, ListenerAddedDuringFireIsHeardFromTheNextFire) {
    firedList = newListenerList(dispatchChildListeners);
    ChildListener* adder = newChildListener(addsLatecomer, nullptr);
    ChildListener* after = newChildListener(e1, nullptr);
    // Must be null before the fire, since the adder adds nothing when it is already set.
    latecomer = nullptr;
    addListenerToList(firedList, adder);
    addListenerToList(firedList, after);
    fireListenerList(firedList, 1, 2, 0, nullptr);
    // The fire keeps to the two entries present when it began, although the list holds ten by the
    // time it ends.
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "e1(1,2)"}));
    heard.clear();
    fireListenerList(firedList, 3, 4, 0, nullptr);
    // The adder, e1 and the latecomer's eight entries make ten calls. The additions went to the
    // end, so indices 2 to 9 belong to e2.
    ASSERT_EQ(heard.size(), 10u);
    EXPECT_EQ(heard[0], "adder");
    EXPECT_EQ(heard[1], "e1(3,4)");
    EXPECT_EQ(heard[9], "e2(3,4)");
    deleteChildListener(adder);
    deleteChildListener(after);
    deleteChildListener(latecomer);
    deleteListenerList(firedList);
}

// After the first listener returns, the list no longer exists. The fire has to notice that without
// reading the list's memory, and does not call the second listener.
TEST_F(CallbacksListeners, ListDeletedDuringFireEndsTheFireSafely) {
    firedList = newListenerList(dispatchChildListeners);
    ChildListener* deleter = newChildListener(deletesTheList, nullptr);
    ChildListener* after = newChildListener(e1, nullptr);
    addListenerToList(firedList, deleter);
    addListenerToList(firedList, after);
    fireListenerList(firedList, 1, 2, 0, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"deleter"}));
    EXPECT_EQ(firedList, nullptr);
    // Both records outlive the deleted list, so the test still has to free them.
    deleteChildListener(deleter);
    deleteChildListener(after);
}

TEST_F(CallbacksListeners, NestedFiresWithRemovalInTheInnerOne) {
    firedList = newListenerList(dispatchChildListeners);
    ChildListener* again = newChildListener(refires, nullptr);
    ChildListener* remover = newChildListener(removesAndFreesVictim, nullptr);
    victim = newChildListener(e1, nullptr);
    addListenerToList(firedList, again);
    addListenerToList(firedList, remover);
    addListenerToList(firedList, victim);
    fireListenerList(firedList, 0, 0, 0, nullptr);
    // Outer fire a=0 -> fire a=1 -> fire a=2; the innermost removes the victim,
    // so no fire hears it afterwards.
    EXPECT_EQ(heard, (std::vector<std::string>{"refire", "refire", "refire", "remover", "remover",
                                               "remover"}));
    // The removed entry is gone from the count after the outermost fire has ended.
    EXPECT_EQ(firedList->count, 2);
    deleteChildListener(again);
    deleteChildListener(remover);
    deleteListenerList(firedList);
}

// ---- access listeners ------------------------------------------------------------------------------

namespace {

int object1 = 0;   // stands for a graphics object: only its handle is used
double objectHandle = -1;
std::vector<std::string> accessed;
// The answer preSetA gives. With 1 the dispatch stops, and with 0 it goes on to the next listener.
int vetoAnswer = 0;

// Logs data->property as the listener sees it during the dispatch. That is its own client index,
// not the class property that was fired.
int record(const char* who, double h, AccessListenerData* data) {
    accessed.push_back(std::string(who) + ":" + std::to_string(data->property));
    return 0;
}
// Logs like the others, but gives the adjustable answer instead of record's 0.
int preSetA(double h, AccessListenerData* d) {
    record("preSetA", h, d);
    return vetoAnswer;
}
int preSetB(double h, AccessListenerData* d) { return record("preSetB", h, d); }
int postSetA(double h, AccessListenerData* d) { return record("postSetA", h, d); }
// Destroys the handle it was called for, as a listener that deletes the object would. The
// dispatcher has to check the handle again before calling the next listener.
int postSetDeletes(double h, AccessListenerData* d) {
    record("postSetDeletes", h, d);
    destroy_handle(h);
    return 0;
}
int postSetB(double h, AccessListenerData* d) { return record("postSetB", h, d); }
int preGetA(double h, AccessListenerData* d) { return record("preGetA", h, d); }
int postGetA(double h, AccessListenerData* d) { return record("postGetA", h, d); }

class CallbacksAccessListeners : public CallbacksListeners {
protected:
    void SetUp() override {
        CallbacksListeners::SetUp();
        accessed.clear();
        vetoAnswer = 0;
        // A new handle for each test, because a listener may have destroyed the one from the test
        // before.
        objectHandle = new_handle(&object1);
        list = newListenerList(dispatchAccessListeners);
    }
    void TearDown() override {
        deleteListenerList(list);
        destroy_handle(objectHandle);
        CallbacksListeners::TearDown();
    }
    // Fires with a class property. The dispatcher replaces the field with each listener's client
    // index for the call, so the check below makes sure that the caller's value is back.
    int fire(int kind, int32_t property) {
        AccessListenerData data{property, nullptr};
        int result = fireListenerList(list, objectHandle, 0, kind, &data);
        EXPECT_EQ(data.property, property);   // given back after the dispatch
        return result;
    }
    ListenerList* list = nullptr;
};

}  // namespace

// Both listeners watch property 9 under different client indices, so one fire must log "preSetA:1"
// and then "preSetB:2". Property 4 reaches only the first, as index 0.
TEST_F(CallbacksAccessListeners, MethodsAreCalledWithTheListenersOwnClientIndex) {
    // Map A: client 0 <-> property 4, client 1 <-> property 9.
    TestMap mapA(3, 2, 10, {{0, 4}, {1, 9}});
    // Map B: client 2 <-> property 9 only.
    TestMap mapB(3, 3, 10, {{2, 9}});
    AccessListener* a = newAccessListener(&mapA.map);
    AccessListener* b = newAccessListener(&mapB.map);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->classNumber, 3);
    // The listener takes its class number and its number of client indices from the map.
    EXPECT_EQ(a->count, 2);
    // Client indices, not class properties. The plural setter installs one method at each of them.
    const int32_t both[] = {0, 1};
    EXPECT_EQ(setPreSetListenerMethods(a, preSetA, 2, both), 0);
    EXPECT_EQ(setPostSetListenerMethod(a, postSetA, 1), 0);
    EXPECT_EQ(setPreGetListenerMethod(a, preGetA, 0), 0);
    EXPECT_EQ(setPostGetListenerMethod(a, postGetA, 1), 0);
    EXPECT_EQ(setPreSetListenerMethod(b, preSetB, 2), 0);
    addListenerToList(list, a);
    addListenerToList(list, b);

    EXPECT_EQ(fire(kAccessPreSet, 9), 0);
    EXPECT_EQ(fire(kAccessPreSet, 4), 0);     // map B does not hold property 4
    EXPECT_EQ(fire(kAccessPostSet, 9), 0);
    EXPECT_EQ(fire(kAccessPreGet, 4), 0);
    EXPECT_EQ(fire(kAccessPostGet, 9), 0);
    // The listener's map holds the property, but its post-get slot 0 was never set, and an empty
    // slot is passed over.
    EXPECT_EQ(fire(kAccessPostGet, 4), 0);    // no post-get method at client 0
    EXPECT_EQ(fire(7, 9), 0);                 // not an access kind
    // Both maps have 10 properties, so 12 translates to -1 in each and nothing is called.
    EXPECT_EQ(fire(kAccessPreSet, 12), 0);    // beyond both maps
    EXPECT_EQ(accessed, (std::vector<std::string>{"preSetA:1", "preSetB:2", "preSetA:0",
                                                  "postSetA:1", "preGetA:0", "postGetA:1"}));
    deleteAccessListener(a);
    deleteAccessListener(b);
}

// The 1 is handed back to whoever fired, and the second listener does not hear the pre-set.
// Post-set listeners are not affected by an earlier veto: both are heard.
TEST_F(CallbacksAccessListeners, PreSetAnsweringOneStopsLaterListeners) {
    TestMap map(1, 1, 3, {{0, 2}});
    AccessListener* a = newAccessListener(&map.map);
    AccessListener* b = newAccessListener(&map.map);
    setPreSetListenerMethod(a, preSetA, 0);
    setPreSetListenerMethod(b, preSetB, 0);
    setPostSetListenerMethod(a, postSetA, 0);
    setPostSetListenerMethod(b, postSetB, 0);
    addListenerToList(list, a);
    addListenerToList(list, b);
    vetoAnswer = 1;
    EXPECT_EQ(fire(kAccessPreSet, 2), 1);
    EXPECT_EQ(fire(kAccessPostSet, 2), 0);
    EXPECT_EQ(accessed, (std::vector<std::string>{"preSetA:0", "postSetA:0", "postSetB:0"}));
    deleteAccessListener(a);
    deleteAccessListener(b);
}

TEST_F(CallbacksAccessListeners, PostSetThatDeletesTheObjectStopsTheDispatch) {
    TestMap map(1, 1, 3, {{0, 2}});
    AccessListener* a = newAccessListener(&map.map);
    AccessListener* b = newAccessListener(&map.map);
    setPostSetListenerMethod(a, postSetDeletes, 0);
    setPostSetListenerMethod(b, postSetB, 0);
    addListenerToList(list, a);
    addListenerToList(list, b);
    // Stopping early is not an error: the answer is still 0, and the listener behind the deleting
    // one is not called.
    EXPECT_EQ(fire(kAccessPostSet, 2), 0);
    EXPECT_EQ(accessed, (std::vector<std::string>{"postSetDeletes:0"}));
    // A handle that no longer resolves hears nothing at all.
    accessed.clear();
    EXPECT_EQ(fire(kAccessPostSet, 2), 0);
    EXPECT_TRUE(accessed.empty());
    deleteAccessListener(a);
    deleteAccessListener(b);
}

TEST_F(CallbacksAccessListeners, IndexOnePastTheEndIsRefusedAndCallsNothing) {
    // The map's property 1 translates to client index 2 = n of a listener made
    // when the map had 2 client indices.
    TestMap map(1, 2, 3, {{0, 0}});
    // Made before the map is enlarged, so its method tables have 2 entries, valid for indices 0
    // and 1.
    AccessListener* a = newAccessListener(&map.map);
    map.toProperty.push_back(1);
    map.toClient[1] = 2;
    map.map.clientCount = 3;
    // The push_back above may have moved the vector's storage, so the map's pointer is taken anew.
    // toClient keeps its size, and its pointer stays good.
    map.map.clientToProperty = map.toProperty.data();
    // Index 2 equals the listener's count and is the first one past its tables. The answer 3 means
    // a bad index or index array, and 2 means a null listener.
    EXPECT_EQ(setPreSetListenerMethod(a, preSetA, 2), 3);
    EXPECT_EQ(setPreSetListenerMethod(a, preSetA, -1), 3);
    EXPECT_EQ(setPreSetListenerMethod(nullptr, preSetA, 0), 2);
    // One good index between two bad ones. The setter skips the bad ones, carries on and still
    // answers 3, so that answer does not mean that nothing was set.
    const int32_t mixed[] = {2, 0, -5};
    EXPECT_EQ(setPostSetListenerMethods(a, postSetA, 3, mixed), 3);   // index 0 still set
    EXPECT_EQ(setPostSetListenerMethods(a, postSetA, 1, nullptr), 3);
    EXPECT_EQ(setPostSetListenerMethods(nullptr, postSetA, 1, mixed), 2);
    // The refused calls must not have written to the slots next to the bad index.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(a->preSet[i], nullptr);
    addListenerToList(list, a);
    // Property 1 now translates to client index 2. That is a valid index for the map but beyond
    // this listener's tables, so the dispatcher has to compare it with the listener's own count.
    EXPECT_EQ(fire(kAccessPreSet, 1), 0);
    EXPECT_EQ(fire(kAccessPostSet, 1), 0);
    EXPECT_TRUE(accessed.empty());
    // Property 0 maps to client 0, the one index of the mixed array that was accepted.
    EXPECT_EQ(fire(kAccessPostSet, 0), 0);
    EXPECT_EQ(accessed, (std::vector<std::string>{"postSetA:0"}));
    deleteAccessListener(a);
}

// A map with a negative class number and a null map are both refused with null, before memory
// failures come into play.
TEST_F(CallbacksAccessListeners, MapWithNegativeClassOrNoMemoryGivesNoListener) {
    TestMap bad(-1, 1, 1, {{0, 0}});
    EXPECT_EQ(newAccessListener(&bad.map), nullptr);
    EXPECT_EQ(newAccessListener(nullptr), nullptr);
    TestMap good(2, 4, 4, {});
    // Every partial allocation is freed (the leak checker of the sanitizer
    // build watches this sweep).
    for (long successes = 0; successes < 5; ++successes) {
        // Making this listener takes five allocations. Allowing 0 to 4 of them makes each one in
        // turn the first to fail.
        utSetAllocationFailureForTest(successes);
        AccessListener* l = newAccessListener(&good.map);
        utSetAllocationFailureForTest(-1);
        EXPECT_EQ(l == nullptr, successes < 5) << successes;
        // The pointer is null in this sweep, and deleting null is allowed, as the last line of the
        // test checks once more.
        deleteAccessListener(l);
    }
    // Exactly five allocations are enough, which confirms that the sweep above covered every point
    // of failure.
    utSetAllocationFailureForTest(5);
    AccessListener* l = newAccessListener(&good.map);
    utSetAllocationFailureForTest(-1);
    EXPECT_NE(l, nullptr);
    deleteAccessListener(l);
    deleteAccessListener(nullptr);
}

// ---- event data -------------------------------------------------------------------------------------

TEST_F(CallbacksListeners, EventDataIsZeroFilledAndRegisteredUnderItsParent) {
    struct Case {
        const char* name;
        const char* parent;
        void* (*make)();
        // The number of int32_t fields the record has, and so how many of them the zero check
        // reads.
        size_t fields;
    };
    const Case cases[] = {
        {"PointerListenerData", "InputListenerData", [] { return (void*)newPointerListenerData(); }, 6},
        {"GeometryListenerData", "InputListenerData", [] { return (void*)newGeometryListenerData(); }, 3},
        {"ExposeListenerData", "InputListenerData", [] { return (void*)newExposeListenerData(); }, 2},
        {"ToggleButtonListenerData", "ActionData", [] { return (void*)newToggleButtonListenerData(); }, 10},
        {"TextListenerData", "ActionData", [] { return (void*)newTextListenerData(); }, 10},
        {"ListBoxListenerData", "ActionData", [] { return (void*)newListBoxListenerData(); }, 12},
        {"SliderListenerData", "ActionData", [] { return (void*)newSliderListenerData(); }, 12},
    };
    for (const Case& c : cases) {
        // Read as a plain int32_t array, so that one loop can check every record type without
        // knowing its fields.
        auto* record = static_cast<int32_t*>(c.make());
        ASSERT_NE(record, nullptr) << c.name;
        for (size_t i = 0; i < c.fields; ++i) EXPECT_EQ(record[i], 0) << c.name;
        // Looked up after a record has been made. The second make further down must find the same
        // number and not register the class again.
        const int number = utGetClassNum(c.name);
        ASSERT_GE(number, 0) << c.name;
        EXPECT_EQ(utGetClassParent(number), utGetClassNum(c.parent)) << c.name;
        // The parent classes are roots: a class without a parent answers -1.
        EXPECT_EQ(utGetClassParent(utGetClassNum(c.parent)), -1);
        // The registered creator makes the same record.
        void* created = utCreateTQObject(number);
        EXPECT_NE(created, nullptr) << c.name;
        utFree(created);
        auto* second = c.make();
        EXPECT_EQ(utGetClassNum(c.name), number);
        utFree(second);
        utFree(record);
    }
    // The record is exactly its fields, without padding or a header, so reading it by index covers
    // it completely.
    EXPECT_EQ(sizeof(PointerListenerData), 6 * sizeof(int32_t));
    EXPECT_EQ(sizeof(ListBoxListenerData), 12 * sizeof(int32_t));
}

TEST_F(CallbacksListeners, CopyOfPointerDataHoldsTheSixFields) {
    PointerListenerData* p = newPointerListenerData();
    // Gives -7, 3, 13, 23, 33 and 43: all different and none of them zero, so a skipped or swapped
    // field shows up.
    for (int i = 0; i < 6; ++i) p->fields[i] = 10 * i - 7;
    PointerListenerData* copy = CopyPointerListenerData(p);
    ASSERT_NE(copy, nullptr);
    // The copy must be a record of its own, which is why both are freed below. A null source gives
    // null.
    EXPECT_NE(copy, p);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(copy->fields[i], 10 * i - 7);
    EXPECT_EQ(CopyPointerListenerData(nullptr), nullptr);
    utFree(copy);
    utFree(p);
}

// The dispatcher word decides which lists accept a record. With the key dispatcher written into
// it, the child list refuses the record with 2, and with its own word back it is accepted.
TEST_F(CallbacksListeners, DispatcherWordCanBeRestored) {
    ChildListener* c = newChildListener(e1, e2);
    sgo_listenerdispatcher(c, dispatchKeyListeners);
    ListenerList* children = newListenerList(dispatchChildListeners);
    EXPECT_EQ(addListenerToList(children, c), 2);
    sgo_listenerdispatcher(c, dispatchChildListeners);
    EXPECT_EQ(addListenerToList(children, c), 0);
    deleteListenerList(children);
    deleteChildListener(c);
}
