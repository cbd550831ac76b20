// The object class registry: consecutive numbers, parents, creators, the
// names table and instance tests through the object-class hook.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ut.h"

namespace {

struct FakeObject {
    int classNumber;
};

int createdCount = 0;
FakeObject created{-1};

void* createFigure()
{
    ++createdCount;
    return &created;
}

int classOf(const void* object)
{
    return static_cast<const FakeObject*>(object)->classNumber;
}

// The start of the object model's registration: HObject, GObject, some
// classes under GObject and uitoggletool under uipushtool.
struct Registry {
    int hobject, gobject, figure, axes, pushtool, toggletool;
    Registry()
    {
        hobject = utRegisterObjectClass("HObject", -1, nullptr);
        gobject = utRegisterObjectClass("GObject", hobject, nullptr);
        figure = utRegisterObjectClass("figure", gobject, createFigure);
        axes = utRegisterObjectClass("axes", gobject, nullptr);
        pushtool = utRegisterObjectClass("uipushtool", gobject, nullptr);
        toggletool = utRegisterObjectClass("uitoggletool", pushtool, nullptr);
    }
};

} // namespace

TEST(UtClasses, NumbersAreConsecutiveInRegistrationOrder)
{
    Registry r;
    EXPECT_EQ(r.hobject, 0);
    EXPECT_EQ(r.gobject, 1);
    EXPECT_EQ(r.figure, 2);
    EXPECT_EQ(r.axes, 3);
    EXPECT_EQ(r.pushtool, 4);
    EXPECT_EQ(r.toggletool, 5);
    EXPECT_EQ(utGetClassCount(), 6u);
    EXPECT_EQ(utGetClassNum("axes"), 3);
    EXPECT_LT(utGetClassNum("Axes"), 0);        // names are case-sensitive
    EXPECT_LT(utGetClassNum("nothing"), 0);
    EXPECT_STREQ(utGetClassName(r.toggletool), "uitoggletool");
    EXPECT_EQ(utGetClassName(17), nullptr);
    EXPECT_EQ(utGetClassParent(r.toggletool), r.pushtool);
    EXPECT_EQ(utGetClassParent(r.hobject), -1);
}

TEST(UtClasses, RegisteringAgainGivesTheExistingNumber)
{
    Registry r;
    EXPECT_EQ(utRegisterObjectClass("figure", r.hobject, nullptr), r.figure);
    EXPECT_EQ(utGetClassParent(r.figure), r.gobject);
    EXPECT_EQ(utGetClassCount(), 6u);
}

TEST(UtClasses, BadRegistrationsAreRefused)
{
    Registry r;
    EXPECT_EQ(utRegisterObjectClass("orphan", 99, nullptr), -1);
    EXPECT_EQ(utRegisterObjectClass("", -1, nullptr), -1);
    EXPECT_EQ(utRegisterObjectClass(nullptr, -1, nullptr), -1);
    EXPECT_EQ(utGetClassCount(), 6u);
}

TEST(UtClasses, ClassIsAFollowsTheParentChain)
{
    Registry r;
    struct Case {
        int a, b;
        bool expected;
    } cases[] = {
        {r.toggletool, r.pushtool, true}, {r.toggletool, r.gobject, true},
        {r.toggletool, r.hobject, true},  {r.figure, r.figure, true},
        {r.pushtool, r.toggletool, false}, {r.figure, r.axes, false},
        {r.gobject, r.figure, false},     {99, r.hobject, false},
        {r.figure, 99, false},            {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utClassIsA(c.a, c.b), c.expected) << c.a << " isa " << c.b;
}

TEST(UtClasses, InstanceOfUsesTheObjectClassHook)
{
    Registry r;
    FakeObject toggle{r.toggletool};
    EXPECT_FALSE(utInstanceOf(&toggle, r.gobject));   // no hook yet
    utSetObjectClassFcn(classOf);
    EXPECT_TRUE(utInstanceOf(&toggle, r.gobject));
    EXPECT_TRUE(utInstanceOf(&toggle, r.pushtool));
    EXPECT_FALSE(utInstanceOf(&toggle, r.axes));
    EXPECT_FALSE(utInstanceOf(nullptr, r.gobject));
}

TEST(UtClasses, CreatorIsCalledOnlyForClassesThatHaveOne)
{
    Registry r;
    EXPECT_EQ(utCreateTQObject(r.figure), &created);
    EXPECT_EQ(createdCount, 1);
    EXPECT_EQ(utCreateTQObject(r.axes), nullptr);
    EXPECT_EQ(utCreateTQObject(42), nullptr);
    EXPECT_EQ(createdCount, 1);
}

TEST(UtClasses, NamesTableFollowsTheRegistry)
{
    Registry r;
    const EnumStrs* table = utGetTTQClassesEnumStrs();
    ASSERT_EQ(table->count, 6);
    const char* names[] = {"HObject", "GObject", "figure", "axes", "uipushtool", "uitoggletool"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_STREQ(table->entries[k].name, names[k]);
        EXPECT_EQ(table->entries[k].value, k);
    }
    int value = -1;
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(table, "Figure", &value, false, nullptr), 0);
    EXPECT_EQ(value, r.figure);
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(table, "uit", &value, false, nullptr), 0);
    EXPECT_EQ(value, r.toggletool);
}

TEST(UtClasses, UnregisteringKeepsNumbersAndDropsTheName)
{
    Registry r;
    const EnumStrs* table = utGetTTQClassesEnumStrs();
    utUnregisterObjectClass(r.axes);
    EXPECT_LT(utGetClassNum("axes"), 0);
    EXPECT_EQ(utGetClassName(r.axes), nullptr);
    EXPECT_EQ(utGetTTQClassesEnumStrs(), table);   // same table, new entries
    ASSERT_EQ(table->count, 5);
    EXPECT_STREQ(table->entries[3].name, "uipushtool");
    EXPECT_EQ(table->entries[3].value, r.pushtool);
    // A new class gets a new number; the old one is not reused.
    EXPECT_EQ(utRegisterObjectClass("bean", r.gobject, nullptr), 6);
    EXPECT_EQ(utRegisterObjectClass("axes", r.gobject, nullptr), 7);
    utUnregisterObjectClass(-3);   // unknown numbers are ignored
    EXPECT_EQ(utGetClassCount(), 8u);
}

TEST(UtClasses, ClassIsAFollowsEveryChangeOfTheRegistry)
{
    Registry r;
    // Asked before and after each change: the answers follow the registry.
    EXPECT_FALSE(utClassIsA(6, r.figure));
    const int child = utRegisterObjectClass("figurechild", r.figure, nullptr);
    ASSERT_EQ(child, 6);
    const int grandchild = utRegisterObjectClass("figuregrandchild", child, nullptr);
    struct Case {
        int a, b;
        bool before, afterUnregister;
    } cases[] = {
        {child, r.figure, true, false},      {child, r.gobject, true, false},
        {grandchild, child, true, false},    {grandchild, r.figure, true, false},
        {grandchild, r.hobject, true, false}, {grandchild, grandchild, true, true},
        {child, grandchild, false, false},   {r.figure, r.gobject, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utClassIsA(c.a, c.b), c.before) << c.a << " isa " << c.b;
    // Unregistering a class cuts every chain through it.
    utUnregisterObjectClass(child);
    for (const Case& c : cases)
        EXPECT_EQ(utClassIsA(c.a, c.b), c.afterUnregister) << c.a << " isa " << c.b << " after unregistering";
}

TEST(UtClasses, ClassIsAIsRightWhileOtherThreadsRegister)
{
    Registry r;
    // Readers ask about every class known so far while the registry grows a
    // chain under uipushtool; each answer must be exact.
    std::atomic<int> known{r.toggletool + 1};
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!done.load()) {
                const int n = known.load();
                for (int k = 0; k < n; ++k) {
                    const bool underPushtool = k == r.pushtool || k >= r.toggletool;
                    if (utClassIsA(k, r.gobject) != (k != r.hobject) || utClassIsA(k, r.pushtool) != underPushtool ||
                        utClassIsA(k, r.axes) != (k == r.axes))
                        wrong.fetch_add(1);
                }
            }
        });
    int parent = r.toggletool;
    for (int k = 0; k < 300; ++k) {
        const int next = utRegisterObjectClass(("chain" + std::to_string(k)).c_str(), parent, nullptr);
        if (next != r.toggletool + 1 + k) {
            ADD_FAILURE() << "chain" << k << " got number " << next;
            break;
        }
        parent = next;
        known.store(parent + 1);
    }
    done.store(true);
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(utClassIsA(parent, r.toggletool));
}
