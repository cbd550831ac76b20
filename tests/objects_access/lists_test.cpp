// The list forms goSet, hSet, pmoSet and pmSet: typed entries applied in order
// in the width of each resolved property, entries that do not resolve or
// whose value cannot meet the property's kind skipped, the early ends, the
// erase bracket around the whole list, errors and objects deleted mid-list.
#include "access_classes.h"

#include <climits>
#include <cmath>
#include <functional>

namespace acc {
namespace {

// These indices belong to this file's own map, which adds Doomed and Consume, the two properties
// whose setters interfere with a running list.
enum Client : int32_t { cCount = 0, cLevel = 1, cPeer = 2, cLabel = 3, cDoomed = 4, cConsume = 5 };

const PropertyMap* sampleMap()
{
    static PropertyMap* map = [] {
        PropertyMap* m = newPropertyMap("accsample");
        const char* names[] = {"Count", "Level", "Peer", "Label", "Doomed", "Consume"};
        const int32_t indices[] = {cCount, cLevel, cPeer, cLabel, cDoomed, cConsume};
        // The count 6 must agree with both arrays here and with the loop in clientOf, which
        // depends on the same order.
        addPropertiesToPropertyMap(m, 6, names, indices);
        return m;
    }();
    return map;
}

// A null name has to be caught before strcmp, which must not be given one. It becomes -1, so a
// named list that ends early also ends early once translated to indices.
int32_t clientOf(const char* name)
{
    static const char* names[] = {"Count", "Level", "Peer", "Label", "Doomed", "Consume"};
    for (int32_t i = 0; i < 6; ++i)
        if (name && std::strcmp(names[i], name) == 0)
            return i;
    return name ? 90 : -1;   // unmapped; a null name ends an indexed list as -1 does
}

// One list form, driven by named entries.
struct ListForm {
    const char* name;
    std::function<int(GObject*, const std::vector<AccessNamedValue>&)> set;
};

// The tests write each list once with names. For pmoSet and pmSet the entries are translated one
// by one, in order and with their values unchanged, so all four forms receive the same list.
std::vector<ListForm> listForms()
{
    auto indexed = [](const std::vector<AccessNamedValue>& named) {
        std::vector<AccessIndexedValue> out;
        for (const AccessNamedValue& e : named)
            out.push_back({clientOf(e.name), e.value});
        return out;
    };
    return {
        {"goSet", [](GObject* o, const std::vector<AccessNamedValue>& e) { return goSet(o, e.data(), e.size()); }},
        {"hSet",
         [](GObject* o, const std::vector<AccessNamedValue>& e) { return hSet(hoGetHandle(o), e.data(), e.size()); }},
        {"pmoSet",
         [indexed](GObject* o, const std::vector<AccessNamedValue>& e) {
             // The translated list is kept in a local variable because the call receives only a
             // pointer to its entries, which must stay valid until it returns.
             const auto list = indexed(e);
             return pmoSet(o, sampleMap(), list.data(), list.size());
         }},
        {"pmSet",
         [indexed](GObject* o, const std::vector<AccessNamedValue>& e) {
             const auto list = indexed(e);
             return pmSet(hoGetHandle(o), sampleMap(), list.data(), list.size());
         }},
    };
}

using ListTest = AccessTest;

TEST_F(ListTest, EntriesApplyInTheWidthOfEachProperty)
{
    char text[] = "listed";
    for (const ListForm& f : listForms()) {
        SCOPED_TRACE(f.name);
        // All three objects are set before any is checked, so a value that leaked from one to
        // another would show. For the third, n is 3: Count 3, Level 1.5 and Peer 3.25.
        std::vector<GObject*> objects = {make(sampleClass()), make(sampleClass()), make(sampleClass())};
        for (size_t k = 0; k < objects.size(); ++k) {
            GObject* o = objects[k];
            const int32_t n = static_cast<int32_t>(k) + 1;
            EXPECT_EQ(f.set(o, {{"Count", n}, {"Level", 0.5 * n}, {"Peer", n + 0.25}, {"Label", text}}), 0);
        }
        for (size_t k = 0; k < objects.size(); ++k) {
            SampleData* d = dataOf(objects[k]);
            const int32_t n = static_cast<int32_t>(k) + 1;
            EXPECT_EQ(d->count, n);
            EXPECT_EQ(d->level, 0.5 * n);
            EXPECT_EQ(d->peer, n + 0.25);
            ASSERT_NE(d->label, nullptr);
            EXPECT_STREQ(d->label, "listed");
            EXPECT_EQ(*d->countSets, std::vector<int>{n}) << "each entry is set once";
            oxdDeleteObject(objects[k]);
        }
    }
}

TEST_F(ListTest, NumbersMeetTheKindPointersDoNot)
{
    int notAString = 0;
    struct Row {
        const char* what;
        AccessNamedValue entry;
        int count;       // expected afterwards (starts 5)
        double level;    // (starts 1.5)
        bool labelSet;
    };
    // Doubles are cut toward zero for an int property, so 3.9 gives 3 and -2.7 gives -2, and
    // values out of range are clamped before the conversion. Each row changes one property at
    // most; the others keep their starting values.
    const Row rows[] = {
        {"int for a double", {"Level", 3}, 5, 3.0, false},
        {"double for an int truncates", {"Count", 3.9}, 3, 1.5, false},
        {"negative double for an int", {"Count", -2.7}, -2, 1.5, false},
        {"huge double saturates", {"Count", 1e20}, INT_MAX, 1.5, false},
        {"NaN for an int gives 0", {"Count", std::nan("")}, 0, 1.5, false},
        {"pointer for an int skipped", {"Count", &notAString}, 5, 1.5, false},
        {"pointer for a double skipped", {"Level", &notAString}, 5, 1.5, false},
        {"number for a pointer skipped", {"Label", 1}, 5, 1.5, false},
        {"null pointer is a pointer", {"Label", nullptr}, 5, 1.5, true},
    };
    for (const ListForm& f : listForms()) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(f.name) + ": " + r.what);
            GObject* o = make(sampleClass());
            SampleData* d = dataOf(o);
            d->count = 5;
            d->level = 1.5;
            f.set(o, {r.entry});
            EXPECT_EQ(d->count, r.count);
            EXPECT_EQ(d->level, r.level);
            // The label starts out null and the setter leaves a non-null one even for a null
            // pointer. That is how the last row, where the setter ran, differs from the row where
            // a number was skipped.
            EXPECT_EQ(d->label != nullptr, r.labelSet);
            oxdDeleteObject(o);
        }
    }
}

TEST_F(ListTest, UnresolvedEntriesAreSkippedAndTheRestApplied)
{
    for (const ListForm& f : listForms()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        // Unknown, ambiguous and foreign names stand between the good ones, so stopping at the
        // first failure would leave Level at 0.0. In the indexed forms all three become the
        // unmapped 90.
        f.set(o, {{"Nope", 1}, {"Count", 4}, {"L", 2.0}, {"Width", 3.0}, {"Level", 6.0}});
        EXPECT_EQ(dataOf(o)->count, 4);
        EXPECT_EQ(dataOf(o)->level, 6.0);
        oxdDeleteObject(o);
    }
}

TEST_F(ListTest, ANullNameOrIndexMinusOneEndsTheList)
{
    for (const ListForm& f : listForms()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        // Level comes after the end mark and would be valid by itself, so its 0.0 shows that the
        // list stopped there and did not merely skip one entry.
        f.set(o, {{"Count", 4}, {nullptr, 0}, {"Level", 6.0}});
        EXPECT_EQ(dataOf(o)->count, 4);
        EXPECT_EQ(dataOf(o)->level, 0.0);
        oxdDeleteObject(o);
    }
    GObject* o = make(sampleClass());
    const AccessIndexedValue list[] = {{cLevel, 1.0}, {-2, 0}, {cCount, 2}, {-1, 0}, {cPeer, 8.0}};
    pmoSet(o, sampleMap(), list, std::size(list));
    EXPECT_EQ(dataOf(o)->level, 1.0);
    EXPECT_EQ(dataOf(o)->count, 2) << "only -1 ends the list; other negative indices are skipped";
    EXPECT_EQ(dataOf(o)->peer, 0.0);
    oxdDeleteObject(o);
}

// During the list erase-now is on and draw-now off; afterwards both are off,
// and the object is marked dirty (drawn again) once, only when it erased
// itself in place during the list.
TEST_F(ListTest, TheListRunsInsideOneEraseBracket)
{
    for (const ListForm& f : listForms()) {
        for (int consume : {0, 1}) {
            SCOPED_TRACE(std::string(f.name) + (consume ? " consumed" : " not consumed"));
            GObject* o = make(sampleClass());
            // The flag is cleared first so that a dirty object afterwards can only be the work of
            // the list.
            o->flags &= ~goFLAG_DIRTY;
            // Draw-now is switched on beforehand; otherwise the zeros the setter sees would not
            // prove that the list had turned it off.
            goSetDrawNow(true);
            f.set(o, {{"Count", 1}, {"Consume", consume}, {"Count", 2}});
            SampleData* d = dataOf(o);
            // The Count setter notes the state at each call, once before and once after Consume.
            // With consume 1 the erase is used up in between, so the second call sees 0; with
            // consume 0 both see 1.
            EXPECT_EQ(*d->eraseNowSeen, (std::vector<int>{1, consume ? 0 : 1}));
            EXPECT_EQ(*d->drawNowSeen, (std::vector<int>{0, 0}));
            EXPECT_FALSE(goEraseNowIsOn());
            EXPECT_FALSE(goDrawNowIsOn());
            EXPECT_EQ(ggo_dirty(o), consume == 1);
            oxdDeleteObject(o);
        }
    }
}

TEST_F(ListTest, AnErrorInASetterLeavesTheBracketClosed)
{
    for (const ListForm& f : listForms()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        bool raised = false;
        try {
            // The second entry raises the error. The first stays applied and is not rolled back,
            // and the third is not reached, so the log of sets holds just 1.
            f.set(o, {{"Count", 1}, {"Count", -99}, {"Count", 3}});
        } catch (const nxError& e) {
            raised = true;
            EXPECT_EQ(e.message(), "Count may not be -99");
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(*dataOf(o)->countSets, std::vector<int>{1});
        // Both switches are global, so leaving them on after an error would affect whatever is set
        // or drawn next.
        EXPECT_FALSE(goEraseNowIsOn());
        EXPECT_FALSE(goDrawNowIsOn());
        oxdDeleteObject(o);
    }
}

// A setter that deletes the object ends the list without touching the freed
// record (checked under the address sanitizer).
TEST_F(ListTest, AnObjectDeletedMidListEndsIt)
{
    for (const ListForm& f : listForms()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        // The handle is taken before the list because the pointer is dead once Doomed has been
        // set. It is then used to confirm that the object is gone, and this test must not delete
        // the object again.
        const double handle = hoGetHandle(o);
        f.set(o, {{"Count", 1}, {"Doomed", 1}, {"Count", 2}, {"Level", 4.0}});
        EXPECT_EQ(handle2pointer(handle), nullptr);
        EXPECT_FALSE(goEraseNowIsOn());
    }
}

TEST_F(ListTest, NoObjectOrNoEntriesDoNothing)
{
    const AccessNamedValue named[] = {{"Count", 1}};
    const AccessIndexedValue indexed[] = {{cCount, 1}};
    EXPECT_EQ(goSet(nullptr, named, 1), 0);
    EXPECT_EQ(hSet(-5.0, named, 1), 0);
    EXPECT_EQ(pmoSet(nullptr, sampleMap(), indexed, 1), 0);
    EXPECT_EQ(pmSet(-5.0, sampleMap(), indexed, 1), 0);
    GObject* o = make(sampleClass());
    // The count claims three entries but the array is null, so the pointer has to be checked
    // before any entry is read.
    EXPECT_EQ(goSet(o, nullptr, 3), 0);
    EXPECT_EQ(pmoSet(o, nullptr, indexed, 1), 0);
    EXPECT_EQ(goSet(o, {}), 0);
    EXPECT_EQ(dataOf(o)->count, 0);
    EXPECT_FALSE(goEraseNowIsOn());
    oxdDeleteObject(o);
}

} // namespace
} // namespace acc
