// Property maps: construction, adding one or many properties, the counts that
// follow the last addition (shrinking included), growth past the first eight
// cells, lookups both ways, names by abbreviation, and the per-class numbering.
#include "access_classes.h"

#include "objects/listener_records.h"

namespace acc {
namespace {

using MapTest = AccessTest;

// A new map has room for eight cells on each side but a count of zero. The count, not the
// capacity, decides which indices are in use, so even index 0 answers -1 here.
TEST_F(MapTest, NewMapOfAKnownClassStartsEmpty)
{
    // map_ owns the map for the length of the test, while the property map functions take the raw
    // pointer.
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(propertyMapIsValid(map));
    EXPECT_EQ(propertyMapClass(map), sampleClass());
    EXPECT_EQ(propertyMapCount(map), 0);
    EXPECT_EQ(map->clientCapacity, 8);
    EXPECT_EQ(map->propertyCapacity, 8);
    // Unused cells must hold -1 and not 0, because 0 is both a valid client index and a valid
    // property number.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(map->clientToProperty[i], -1);
        EXPECT_EQ(map->propertyToClient[i], -1);
    }
    EXPECT_EQ(propertyMapToProperty(map, 0), -1);
    EXPECT_EQ(propertyMapToIndex(map, 0), -1);
}

TEST_F(MapTest, UnknownClassGivesNoMap)
{
    // Class names must match exactly, so "Accsample" fails on its first letter alone. Property
    // names are looser, as the rows of the next test show.
    for (const char* name : {"nosuchclass", "", "Accsample"}) {   // names are case-sensitive
        SCOPED_TRACE(name);
        EXPECT_EQ(newPropertyMap(name), nullptr);
    }
    EXPECT_EQ(newPropertyMap(nullptr), nullptr);
}

TEST_F(MapTest, NamesResolveAsTheClassLookupDoes)
{
    const ClassPropTable* t = sampleTable();
    struct Row {
        const char* name;
        const char* maps;   // the property it maps, null: nothing
    };
    // The rows cover case ("count"), abbreviation ("lev") and names that begin alike. "XLim" is an
    // exact name and wins although XLimMode starts with it too, "xlimm" is long enough to leave
    // only XLimMode, and "L" fits both Level and Label and so resolves to nothing.
    const Row rows[] = {
        {"Count", "Count"},   {"count", "Count"},         {"lev", "Level"},        {"LABEL", "Label"},
        {"XLim", "XLim"},     {"XLimMode", "XLimMode"},   {"xlimm", "XLimMode"},   {"L", nullptr},
        {"Nope", nullptr},    {"", nullptr},              {"Visible", "Visible"},  {"Vis", "Visible"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh map, so a failed name has to leave the counts at zero and not at
        // an earlier row's values.
        MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
        // Index 3 gives a count of 3 + 1 = 4, which takes in the unmapped cells 0 to 2 as well.
        addPropertyToPropertyMap(map, r.name, 3);
        if (r.maps) {
            EXPECT_EQ(propertyMapCount(map), 4);
            EXPECT_EQ(propertyMapToProperty(map, 3), numberOf(t, r.maps));
            EXPECT_EQ(propertyMapToIndex(map, numberOf(t, r.maps)), 3);
        } else {
            EXPECT_EQ(propertyMapCount(map), 0) << "an unresolved name changes nothing";
            EXPECT_EQ(map->propertyCount, 0);
        }
    }
}

// The counts follow the last addition even when it shrinks them (kept on
// purpose; the program builds its maps with one addPropertiesToPropertyMap).
TEST_F(MapTest, ClientIndexFiveThenTwoLeavesThreeIndices)
{
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    addPropertyToPropertyMap(map, "Level", 5);
    ASSERT_EQ(propertyMapCount(map), 6);
    EXPECT_EQ(propertyMapToProperty(map, 5), numberOf(sampleTable(), "Level"));
    addPropertyToPropertyMap(map, "Count", 2);
    // Index 2 sets the count to 2 + 1 = 3. Level's index 5 now lies past the count, so its lookup
    // answers -1.
    EXPECT_EQ(propertyMapCount(map), 3);
    EXPECT_EQ(propertyMapToProperty(map, 5), -1);
    EXPECT_EQ(propertyMapToProperty(map, 2), numberOf(sampleTable(), "Count"));
    // Index 0 is below the count but was never mapped, so a count alone does not tell which cells
    // hold a property.
    EXPECT_EQ(propertyMapToProperty(map, 0), -1);
    // The property side follows the same rule: one past the number of the property added last,
    // whatever number Level has.
    EXPECT_EQ(map->propertyCount, numberOf(sampleTable(), "Count") + 1);
    EXPECT_TRUE(propertyMapIsValid(map));
}

// Cells past a count are reset when the count grows over them again.
TEST_F(MapTest, RegrowingOverAHiddenMappingUnmapsIt)
{
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    addPropertyToPropertyMap(map, "Level", 5);
    addPropertyToPropertyMap(map, "Count", 2);
    // The client count goes 6, 3, 8. Growing from 3 to 8 resets the cells from 3 on before Label
    // is stored at 7, so Level does not come back at 5, while Count at 2 was never hidden and
    // stays.
    addPropertyToPropertyMap(map, "Label", 7);
    EXPECT_EQ(propertyMapCount(map), 8);
    EXPECT_EQ(propertyMapToProperty(map, 5), -1);
    EXPECT_EQ(propertyMapToProperty(map, 2), numberOf(sampleTable(), "Count"));
    EXPECT_EQ(propertyMapToProperty(map, 7), numberOf(sampleTable(), "Label"));
}

TEST_F(MapTest, NoNameResolvingSetsBothCountsToOne)
{
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    const char* names[] = {"Nope", "L", "Zebra"};
    const int32_t indices[] = {4, 9, 2};
    // With nothing resolved both counts become 1, as if the largest index and number were 0. This
    // differs from addPropertyToPropertyMap, where an unresolved name leaves both counts as they
    // were.
    addPropertiesToPropertyMap(map, 3, names, indices);
    EXPECT_EQ(propertyMapCount(map), 1);
    EXPECT_EQ(map->propertyCount, 1);
    EXPECT_EQ(propertyMapToProperty(map, 0), -1);
    EXPECT_EQ(propertyMapToIndex(map, 0), -1);
}

TEST_F(MapTest, ManyAtOnceMapsBothWaysAndSkipsTheUnresolved)
{
    const ClassPropTable* t = sampleTable();
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    // "Nope" is unknown and "L" is ambiguous. "L" carries index 30, so a count of 31 would show
    // that an unresolved entry had been taken into the largest index.
    const char* names[] = {"Count", "Nope", "Level", "Peer", "Label", "XLim", "XLimMode", "L"};
    const int32_t indices[] = {0, 1, 2, 3, 4, 5, 6, 30};
    addPropertiesToPropertyMap(map, 8, names, indices);
    EXPECT_EQ(propertyMapCount(map), 7) << "the largest resolved index is 6";
    int32_t largest = 0;
    for (int i = 0; i < 7; ++i) {
        // Position 1 is "Nope", which has no property number to compare with.
        if (i == 1)
            continue;
        SCOPED_TRACE(names[i]);
        const int32_t p = numberOf(t, names[i]);
        largest = std::max(largest, p);
        EXPECT_EQ(propertyMapToProperty(map, indices[i]), p);
        EXPECT_EQ(propertyMapToIndex(map, p), indices[i]);
    }
    // The property count depends on the largest number in the class table, not on the order of the
    // names or on how many there are.
    EXPECT_EQ(map->propertyCount, largest + 1);
    EXPECT_EQ(propertyMapToProperty(map, 1), -1);
    EXPECT_EQ(propertyMapToProperty(map, 30), -1);
    EXPECT_TRUE(propertyMapIsValid(map));
}

TEST_F(MapTest, GrowsToExactlyTheCellsAsked)
{
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    // Index 100 needs 101 cells, and the capacity becomes exactly that, with no rounding up or
    // doubling from 8.
    addPropertyToPropertyMap(map, "Count", 100);
    EXPECT_EQ(map->clientCapacity, 101);
    EXPECT_EQ(propertyMapCount(map), 101);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(propertyMapToProperty(map, i), -1) << i;
    EXPECT_EQ(propertyMapToProperty(map, 100), numberOf(sampleTable(), "Count"));
    // A negative size is refused with false. Sizes below what the map already has succeed and
    // change nothing.
    EXPECT_FALSE(growPropertyMap(map, -1, 3));
    EXPECT_TRUE(growPropertyMap(map, 50, 3));
    EXPECT_EQ(map->clientCapacity, 101) << "never shrinks";
}

TEST_F(MapTest, BadArgumentsChangeNothing)
{
    MapPtr map_ = newMap("accsample");
    PropertyMap* map = map_.get();
    addPropertyToPropertyMap(map, "Count", -1);
    // The count for this index would be INT32_MAX + 1, which an int32_t cannot hold, so the index
    // has to be refused before the sum is used.
    addPropertyToPropertyMap(map, "Count", INT32_MAX);
    addPropertyToPropertyMap(map, nullptr, 1);
    addPropertyToPropertyMap(nullptr, "Count", 1);
    // Both a negative number of entries and missing arrays must be caught before the first name or
    // index is read.
    addPropertiesToPropertyMap(map, -3, nullptr, nullptr);
    addPropertiesToPropertyMap(map, 2, nullptr, nullptr);
    EXPECT_EQ(propertyMapCount(map), 0);
    EXPECT_EQ(propertyMapToProperty(map, -1), -1);
    EXPECT_EQ(propertyMapToIndex(map, -1), -1);
    // A null map answers like an empty one: -1 from the lookups and a count of 0.
    EXPECT_EQ(propertyMapToProperty(nullptr, 0), -1);
    EXPECT_EQ(propertyMapCount(nullptr), 0);
    EXPECT_EQ(propertyMapClass(nullptr), -1);
}

// Property numbers are positions in each class's own table.
TEST_F(MapTest, SameNameMapsToEachClassesOwnNumber)
{
    MapPtr sample_ = newMap("accsample");
    PropertyMap* sample = sample_.get();
    MapPtr other_ = newMap("accother");
    PropertyMap* other = other_.get();
    addPropertyToPropertyMap(sample, "Count", 0);
    addPropertyToPropertyMap(other, "Count", 0);
    // Had Width resolved here, index 1 would have raised the count to 2. It stays at 1, from Count
    // at index 0.
    addPropertyToPropertyMap(sample, "Width", 1);   // not an accsample property
    addPropertyToPropertyMap(other, "Width", 1);
    EXPECT_EQ(propertyMapToProperty(sample, 0), numberOf(sampleTable(), "Count"));
    EXPECT_EQ(propertyMapToProperty(other, 0), numberOf(otherTable(), "Count"));
    // This guards the test itself: if both classes gave Count the same number, the two checks
    // above could not tell their tables apart.
    EXPECT_NE(numberOf(sampleTable(), "Count"), numberOf(otherTable(), "Count"));
    EXPECT_EQ(propertyMapCount(sample), 1);
    EXPECT_EQ(propertyMapToProperty(other, 1), numberOf(otherTable(), "Width"));
}

// The access listeners reach the map through its lookups.
TEST_F(MapTest, AccessListenerTakesTheMapsCountAndClass)
{
    MapPtr map_ = newMap("accother");
    PropertyMap* map = map_.get();
    const char* names[] = {"Width", "Aardvark"};
    const int32_t indices[] = {0, 4};
    addPropertiesToPropertyMap(map, 2, names, indices);
    AccessListener* l = newAccessListener(map);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->classNumber, otherClass());
    // The largest index is 4, so the listener's count is 5 although only two cells are mapped.
    EXPECT_EQ(l->count, 5);
    // The listener is deleted before map_ goes out of scope and releases the map it was made from.
    deleteAccessListener(l);
}

} // namespace
} // namespace acc
