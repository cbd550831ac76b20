// The handle table: allocation order, reuse counts, stale handles, retirement,
// page growth, exhaustion, whole-number handles and binding given values.
// Each case runs in its own process, so the main table starts fresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "test_errors.h"
#include "objects/handletable.h"
#include "platform/nx.h"

namespace {

constexpr double kStep = 1.0 / 8192.0;

// Distinct addresses standing for objects; the table never dereferences them.
std::vector<char> gObjects(100000);
void* obj(size_t i) { return &gObjects.at(i); }

TEST(HandleTable, FirstHandleIsSlotZeroCountOneAndReuseBumpsTheCount)
{
    double h1 = new_handle(obj(1));
    EXPECT_EQ(h1, kStep);
    EXPECT_EQ(handle2pointer(h1), static_cast<GObject*>(obj(1)));
    destroy_handle(h1);
    EXPECT_EQ(handle2pointer(h1), nullptr);
    double h2 = new_handle(obj(2));
    EXPECT_EQ(h2, 2 * kStep);
    EXPECT_EQ(handle2pointer(h1), nullptr) << "a stale handle must not resolve to the new occupant";
    EXPECT_EQ(handle2pointer(h2), static_cast<GObject*>(obj(2)));
}

TEST(HandleTable, SequentialHandlesGrowPagesOnDemand)
{
    std::vector<double> hs;
    for (size_t i = 0; i < 512; ++i)
        hs.push_back(new_handle(obj(i)));
    EXPECT_EQ(handleTablePageCount(getMainHandleTable()), 1) << "no page before an object needs it";
    hs.push_back(new_handle(obj(512)));
    EXPECT_EQ(handleTablePageCount(getMainHandleTable()), 2);
    for (size_t i = 0; i < hs.size(); ++i) {
        EXPECT_EQ(hs[i], static_cast<double>(i) + kStep);
        EXPECT_EQ(handle2pointer(hs[i]), static_cast<GObject*>(obj(i)));
        EXPECT_EQ(handle2pointerIgnoreReuseCount(static_cast<int32_t>(i)), obj(i));
    }
    // Emptying a page frees it; its slots come back one count higher.
    for (size_t i = 0; i < 512; ++i)
        destroy_handle(hs[i]);
    EXPECT_EQ(handleTablePageCount(getMainHandleTable()), 1);
    double again = new_handle(obj(600));
    EXPECT_EQ(again, 2 * kStep) << "the remade page starts at its floor";
    for (size_t i = 0; i < 512; ++i)
        EXPECT_EQ(handle2pointer(hs[i]), nullptr);
}

TEST(HandleTable, FreedSlotBelowTheCursorIsHandedOutNext)
{
    std::vector<double> hs;
    for (size_t i = 0; i < 10; ++i)
        hs.push_back(new_handle(obj(i)));
    destroy_handle(hs[7]);
    destroy_handle(hs[3]);
    EXPECT_EQ(new_handle(obj(20)), 3 + 2 * kStep);
    EXPECT_EQ(new_handle(obj(21)), 7 + 2 * kStep);
    EXPECT_EQ(new_handle(obj(22)), 10 + kStep);
}

TEST(HandleTable, DestroyingAStaleOrUnknownHandleChangesNothing)
{
    double a = new_handle(obj(1));
    destroy_handle(a);
    double b = new_handle(obj(2));   // same slot, count 2
    destroy_handle(a);               // stale: must not unbind b
    destroy_handle(0.5);
    destroy_handle(-1);
    destroy_handle(std::nan(""));
    EXPECT_EQ(handle2pointer(b), static_cast<GObject*>(obj(2)));
}

TEST(HandleTable, SlotDeleted8191TimesIsRetiredAndItsPageNeverRemade)
{
    for (int i = 1; i <= 8191; ++i) {
        double h = new_handle(obj(1));
        ASSERT_EQ(h, i * kStep);
        destroy_handle(h);
    }
    // Slot 0 is retired; the page was freed with it, and the entry is retired too.
    double next = new_handle(obj(2));
    EXPECT_GE(next, 512.0) << "the retired page must not be made again";
    EXPECT_EQ(next, 512 + kStep);
    double other = new_handle(obj(3));
    EXPECT_EQ(other, 513 + kStep);
    for (int i = 1; i <= 8191; ++i)
        ASSERT_EQ(handle2pointer(i * kStep), nullptr);
}

TEST(HandleTable, RetiredSlotInALivePageIsSkipped)
{
    double keep = new_handle(obj(1));   // slot 0 keeps page 0 alive
    for (int i = 1; i <= 8191; ++i)
        destroy_handle(new_handle(obj(2)));   // slot 1, 8191 times
    double next = new_handle(obj(3));
    EXPECT_EQ(next, 2 + kStep);
    EXPECT_EQ(handle2pointer(keep), static_cast<GObject*>(obj(1)));
}

struct LookupCase {
    const char* name;
    double handle;
};

class HandleLookupNull : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HandleLookupNull, ResolvesToNull)
{
    new_handle(obj(1));        // slot 0
    new_handle(obj(2));        // slot 1
    new_handle(obj(3));        // slot 2
    new_handle(obj(4));        // slot 3
    EXPECT_EQ(handle2pointer(GetParam().handle), nullptr);
    EXPECT_EQ(handle2figure(GetParam().handle), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HandleLookupNull,
    ::testing::Values(LookupCase{"CountMismatch", 3.5}, LookupCase{"Negative", -1.0},
                      LookupCase{"NegativeSlot", -(1 + kStep)},
                      LookupCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      LookupCase{"Infinite", std::numeric_limits<double>::infinity()},
                      LookupCase{"IntegerLimit", 2147483647.0},
                      LookupCase{"Huge", 1e300}, LookupCase{"MissingPage", 5000 + kStep},
                      LookupCase{"UnboundWholeNumber", 7.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandleTable, WholeNumbersLiveInTheIntegerTable)
{
    EXPECT_TRUE(bind_figure_handle(obj(0), 0));
    EXPECT_EQ(handle2figure(0), static_cast<GObject*>(obj(0)));
    EXPECT_EQ(handle2pointer(0), static_cast<GObject*>(obj(0)));
    EXPECT_EQ(handle2figure(2.5), nullptr);
    EXPECT_EQ(handle2pointer(kStep), nullptr) << "slot 0 of the main table is not the root";
    EXPECT_EQ(new_figure_handle(obj(1)), 1.0);
    EXPECT_EQ(new_figure_handle(obj(2)), 2.0);
    EXPECT_EQ(new_figure_handle(obj(3)), 3.0);
    destroy_handle(1.0);
    EXPECT_EQ(handle2figure(1.0), nullptr);
    EXPECT_EQ(new_figure_handle(obj(4)), 1.0) << "a freed number below the cursor is handed out next";
    EXPECT_EQ(new_figure_handle(obj(5)), 4.0);
    // Binding a number above the cursor leaves the cursor; binding the cursor skips bound ones.
    EXPECT_TRUE(bind_figure_handle(obj(6), 6));
    EXPECT_EQ(new_figure_handle(obj(7)), 5.0);
    EXPECT_EQ(new_figure_handle(obj(8)), 7.0);
}

TEST(HandleTable, WholeNumberRangeErrors)
{
    EXPECT_EQ(errorOf([] { bind_figure_handle(obj(1), 2147483647); }),
              "Handle value 2147483647 exceeds maximum allowable value of 2147483646");
    EXPECT_EQ(errorOf([] { bind_figure_handle(obj(1), -1); }), "Handle value may not be negative");
    EXPECT_EQ(max_figure_handle(), 2147483646);
}

// The bind that moves the cursor onto the highest number warns and ends the
// numbering: 2147483646 is bound only when asked for by number.
TEST(HandleTable, FullIntegerArrayWarnsAndStopsHandingOutNumbers)
{
    WarningLog log;
    handleTableSetFigureCursorForTest(2147483644);
    EXPECT_EQ(new_figure_handle(obj(1)), 2147483644.0);
    EXPECT_TRUE(log.texts.empty());
    EXPECT_EQ(new_figure_handle(obj(2)), 2147483645.0);
    ASSERT_EQ(log.texts.size(), 1u) << "the warning comes at the bind that reaches the highest number";
    EXPECT_EQ(log.texts[0], "Integer handle array is now full - no more handles available");
    EXPECT_EQ(new_figure_handle(obj(3)), -1.0);
    EXPECT_EQ(handle2figure(2147483646.0), nullptr) << "never handed out automatically";
    EXPECT_EQ(log.texts.size(), 1u);
    // Asked for by number it binds; a freed number below the cursor is handed out again.
    EXPECT_TRUE(bind_figure_handle(obj(4), 2147483646));
    EXPECT_EQ(handle2figure(2147483646.0), static_cast<GObject*>(obj(4)));
    destroy_handle(2147483645.0);
    EXPECT_EQ(new_figure_handle(obj(5)), 2147483645.0);
    EXPECT_EQ(new_figure_handle(obj(6)), -1.0);
}

// Limit 2: the first page grows the directory to its limit, so every later
// new entry is taken from a full directory and warns, whether or not a free
// entry is left.
TEST(HandleTable, ExhaustionWarnsThenFails)
{
    WarningLog log;
    handleTableSetDirectoryLimitForTest(2);
    std::vector<double> hs;
    for (size_t i = 0; i < 512; ++i)
        hs.push_back(new_handle(obj(i)));
    EXPECT_TRUE(log.texts.empty());
    for (size_t i = 512; i < 1024; ++i)
        hs.push_back(new_handle(obj(i)));
    ASSERT_EQ(log.texts.size(), 1u) << "the second page's entry comes from a full directory";
    EXPECT_EQ(log.texts[0], "Out of handles which have never been used before, handles will now be reused.");
    EXPECT_EQ(errorOf([] { new_handle(obj(5000)); }), "Handle allocation failed: too many handles in use");
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[1], "Out of handles which have never been used before, handles will now be reused.");
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_EQ(handle2pointer(hs[i]), static_cast<GObject*>(obj(i))) << "a failed allocation binds nothing";
    // A freed slot makes room again without a new page.
    destroy_handle(hs[600]);
    EXPECT_EQ(new_handle(obj(6000)), 600 + 2 * kStep);
    EXPECT_EQ(log.texts.size(), 2u);
}

TEST(HandleTable, FullDirectoryReusesRetiredPages)
{
    WarningLog log;
    handleTableSetDirectoryLimitForTest(1);
    // Every page after the first comes from the full directory and warns.
    for (int i = 1; i <= 8191; ++i)
        destroy_handle(new_handle(obj(1)));
    EXPECT_EQ(log.texts.size(), 8190u);
    log.texts.clear();
    // Page 0 is retired and the directory is full: the floors are reset and the
    // page is made again, so counts start over.
    double h = new_handle(obj(2));
    EXPECT_EQ(h, 1 * kStep);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Out of handles which have never been used before, handles will now be reused.");
}

// With the directory full, a new entry warns even when an emptied entry is
// free to take: page 0, emptied and freed, is made again from a full directory.
TEST(HandleTable, FullDirectoryWarnsEvenWithAFreeEntry)
{
    WarningLog log;
    handleTableSetDirectoryLimitForTest(2);
    for (int i = 0; i < 512; ++i)
        new_handle(obj(1));   // page 0 full; the directory grew to its limit
    new_handle(obj(2));       // page 1 from the full directory
    ASSERT_EQ(log.texts.size(), 1u);
    for (int i = 0; i < 512; ++i)
        destroy_handle(i + 1 * kStep);   // page 0 emptied and freed
    EXPECT_EQ(new_handle(obj(3)), 0 + 2 * kStep) << "page 0 made again at its floor";
    ASSERT_EQ(log.texts.size(), 2u) << "every new entry from a full directory warns";
    EXPECT_EQ(log.texts[1], "Out of handles which have never been used before, handles will now be reused.");
}

TEST(HandleTable, RebindNeedsABoundSlotWithItsCount)
{
    double h = new_handle(obj(1));
    EXPECT_TRUE(rebind_handle(h, obj(2)));
    EXPECT_EQ(handle2pointer(h), static_cast<GObject*>(obj(2)));
    EXPECT_FALSE(rebind_handle(h + kStep, obj(3)));
    EXPECT_FALSE(rebind_handle(-h, obj(3)));
    EXPECT_FALSE(rebind_handle(std::numeric_limits<double>::infinity(), obj(3)));
    destroy_handle(h);
    EXPECT_FALSE(rebind_handle(h, obj(3)));
    EXPECT_FALSE(rebind_handle(h + kStep, obj(3))) << "a free slot is not bound by a rebind";
}

TEST(PrivateHandleTable, BindGivenValues)
{
    HandleTable* t = newHandleTable();
    EXPECT_TRUE(bind_handle_in_table(t, 1000 + 5 * kStep, obj(1)));
    EXPECT_EQ(handle2pointer_in_table(t, 1000 + 5 * kStep), obj(1));
    EXPECT_EQ(handle2pointer_in_table(t, 1000 + 4 * kStep), nullptr);
    EXPECT_EQ(handle2pointer(1000 + 5 * kStep), nullptr) << "private tables are separate";
    // A whole number binds in the integer table and still answers false.
    EXPECT_FALSE(bind_handle_in_table(t, 3.0, obj(2)));
    EXPECT_EQ(handle2pointer_in_table(t, 3.0), obj(2));
    destroy_handle_in_table(t, 3.0);
    EXPECT_EQ(handle2pointer_in_table(t, 3.0), nullptr);
    destroyHandleTable(t);
}

struct RefusedBind {
    const char* name;
    double handle;
};

class PrivateHandleTableRefuses : public ::testing::TestWithParam<RefusedBind> {};

TEST_P(PrivateHandleTableRefuses, BindsNothing)
{
    HandleTable* t = newHandleTable();
    EXPECT_FALSE(bind_handle_in_table(t, GetParam().handle, obj(1)));
    EXPECT_EQ(handleTablePageCount(t), 0);
    EXPECT_EQ(handle2pointer_in_table(t, GetParam().handle), nullptr);
    destroyHandleTable(t);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrivateHandleTableRefuses,
    ::testing::Values(RefusedBind{"Negative", -2.5}, RefusedBind{"NaN", std::nan("")},
                      RefusedBind{"Infinite", std::numeric_limits<double>::infinity()},
                      RefusedBind{"HugeFromUserData", 1e15 + 0.5},
                      RefusedBind{"IntegerLimit", 2147483647.5},
                      RefusedBind{"LastPageIndex", 4194303.0 * 512 + 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateHandleTable, RebindingABoundSlotCountsItOnce)
{
    HandleTable* t = newHandleTable();
    double h = 70 + 3 * kStep;
    EXPECT_TRUE(bind_handle_in_table(t, h, obj(1)));
    EXPECT_TRUE(bind_handle_in_table(t, h, obj(2)));   // crafted structure with a repeated handle
    EXPECT_EQ(handle2pointer_in_table(t, h), obj(2));
    destroy_handle_in_table(t, h);
    EXPECT_EQ(handleTablePageCount(t), 0) << "one unbind empties a page bound once";
    destroyHandleTable(t);
}

} // namespace
