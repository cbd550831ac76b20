// Default names through the accessors: a set stores among the object's own
// defaults (never on the object itself), a get finds the nearest default of
// the chain and falls back to the factory value; pointer defaults are stored
// as copies and answered as stored.
#include "access_classes.h"

#include "objects/defaults.h"

namespace acc {
namespace {

using DefaultNameTest = AccessTest;

// Default names are spelled as the prefix, the class name and the property name, so
// DefaultAccsampleCount addresses Count of accsample.
TEST_F(DefaultNameTest, SetStoresAmongTheObjectsOwnDefaults)
{
    GObject* o = make(sampleClass());
    goSetInt(o, "Count", 3);
    EXPECT_EQ(goGetInt(o, "DefaultAccsampleCount"), 7) << "no default yet: the factory value";
    EXPECT_EQ(goSetInt(o, "DefaultAccsampleCount", 5), 0);
    EXPECT_EQ(dataOf(o)->count, 3) << "the object's own value stays";
    // The setter's log still holds only the first write, 3, so storing the default 5 did not run
    // the Count setter.
    EXPECT_EQ(*dataOf(o)->countSets, std::vector<int>{3});
    EXPECT_EQ(goGetInt(o, "DefaultAccsampleCount"), 5);
    EXPECT_EQ(goGetInt(o, "defaultaccsamplecou"), 5) << "abbreviated and in any case";
    EXPECT_EQ(goGetInt(o, "FactoryAccsampleCount"), 7);
    EXPECT_EQ(goCountOwnDefaults(o->defaults), 1);

    hSetDouble(hoGetHandle(o), "DefaultAccsampleLevel", 0.25);
    EXPECT_EQ(goGetDouble(o, "DefaultAccsampleLevel"), 0.25);
    EXPECT_EQ(dataOf(o)->level, 0.0);
    goSetDouble(o, "DefaultAccsampleLevel", 0.5);   // replaces, does not add
    EXPECT_EQ(hGetDouble(hoGetHandle(o), "DefaultAccsampleLevel"), 0.5);
    // Two entries for three default writes: one for Count and one for Level, whose 0.25 was
    // replaced by 0.5.
    EXPECT_EQ(goCountOwnDefaults(o->defaults), 2);
    oxdDeleteObject(o);
}

TEST_F(DefaultNameTest, GetFindsTheNearestDefaultOfTheChain)
{
    GObject* parent = make(sampleClass());
    GObject* child = make(sampleClass());
    // After this link a lookup on the child tries its own list, then the parent's, then the
    // factory value.
    goLinkDefaults(child->defaults, parent->defaults);
    goSetDouble(parent, "DefaultAccsampleLevel", 4.5);
    EXPECT_EQ(goGetDouble(child, "DefaultAccsampleLevel"), 4.5) << "from the parent's list";
    goSetDouble(child, "DefaultAccsampleLevel", 1.25);
    EXPECT_EQ(goGetDouble(child, "DefaultAccsampleLevel"), 1.25) << "the child's own comes first";
    EXPECT_EQ(goGetDouble(parent, "DefaultAccsampleLevel"), 4.5);
    // Neither list holds a default for Count, so the lookup runs through both and ends at the
    // factory 7.
    EXPECT_EQ(goGetInt(child, "DefaultAccsampleCount"), 7);
    // The link is taken down before the deletes, so neither list refers to the other while the
    // objects go away.
    goLinkDefaults(child->defaults, nullptr);
    oxdDeleteObject(child);
    oxdDeleteObject(parent);
}

TEST_F(DefaultNameTest, PointerDefaultsAreStoredAsCopiesAndAnsweredAsStored)
{
    GObject* o = make(sampleClass());
    char mine[] = "mine";
    goSetPointer(o, "DefaultAccsampleLabel", mine);
    // Changing the caller's buffer after the set tells a copy from a kept address: the stored text
    // must still read "mine", not "Xine".
    mine[0] = 'X';
    void* stored = goGetPointer(o, "DefaultAccsampleLabel");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, static_cast<void*>(mine));
    EXPECT_STREQ(static_cast<const char*>(stored), "mine");
    goReleasePointer(o, "DefaultAccsampleLabel", stored);   // nothing: answered as stored
    EXPECT_EQ(releaseCount(), 0);
    // The same address must come back, with its text intact, after the release call above. A
    // release that really freed the default would leave the list holding a dead pointer.
    EXPECT_EQ(goGetPointer(o, "DefaultAccsampleLabel"), stored);
    EXPECT_STREQ(static_cast<const char*>(goGetPointer(o, "DefaultAccsampleLabel")), "mine");
    EXPECT_EQ(dataOf(o)->label, nullptr);
    oxdDeleteObject(o);
}

TEST_F(DefaultNameTest, ListEntriesStoreDefaultsInTheirPropertysWidth)
{
    GObject* o = make(sampleClass());
    char text[] = "listed default";
    // Three of the five entries store defaults: 2.9 is cut to 2 for the int property, the int 3
    // widens to 3.0, and the text is copied. The Factory entry is ignored, and Count goes to the
    // object itself.
    goSet(o, {{"DefaultAccsampleCount", 2.9}, {"DefaultAccsampleLevel", 3}, {"DefaultAccsampleLabel", text},
              {"FactoryAccsampleCount", 1}, {"Count", 4}});
    EXPECT_EQ(goGetInt(o, "DefaultAccsampleCount"), 2);
    EXPECT_EQ(goGetDouble(o, "DefaultAccsampleLevel"), 3.0);
    EXPECT_STREQ(static_cast<const char*>(goGetPointer(o, "DefaultAccsampleLabel")), "listed default");
    EXPECT_EQ(goGetInt(o, "FactoryAccsampleCount"), 7);
    EXPECT_EQ(dataOf(o)->count, 4);
    EXPECT_EQ(goCountOwnDefaults(o->defaults), 3);
    oxdDeleteObject(o);
}

} // namespace
} // namespace acc
