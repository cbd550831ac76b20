// The four accessor families on every storage kind: a value written through a
// family reaches the class setter and reads back through the same family and
// through the others; Handle forms are their Double twins; the failure values
// of unresolved names, indices and handles; forms of the wrong kind; the
// Default and Factory names; release and copy; the Mode companion.
#include "access_classes.h"

#include <cmath>
#include <functional>

#include "objects/propdatatype.h"

namespace acc {
namespace {

// The client indices of the test map (one map of accsample for the process).
enum Client : int32_t { cCount = 0, cLevel = 1, cPeer = 2, cLabel = 3, cXLim = 4, cXLimMode = 5, cLast };

// The map is built on the first call and never freed, so the lambdas in families() can keep the
// plain pointer.
const PropertyMap* sampleMap()
{
    static PropertyMap* map = [] {
        PropertyMap* m = newPropertyMap("accsample");   // kept for the process
        const char* names[] = {"Count", "Level", "Peer", "Label", "XLim", "XLimMode"};
        const int32_t indices[] = {cCount, cLevel, cPeer, cLabel, cXLim, cXLimMode};
        // cLast doubles as the number of mapped properties, so it has to stay last in an enum
        // without gaps, and both arrays must list the properties in the same order.
        addPropertiesToPropertyMap(m, cLast, names, indices);
        return m;
    }();
    return map;
}

// The position in the array is the client index, so this order must follow the enum: "Level" gives
// 1. The match is exact, with case, so abbreviations cannot be tried through the indexed families.
// A name such as "lev" would come out as the unmapped 77.
int32_t clientOf(const char* name)
{
    static const char* names[] = {"Count", "Level", "Peer", "Label", "XLim", "XLimMode"};
    for (int32_t i = 0; i < cLast; ++i)
        if (std::strcmp(names[i], name) == 0)
            return i;
    return 77;   // an index the map does not have
}

// One family, driven by property name (the pmo/pm families translate it to
// the map's client index).
struct Family {
    // The family name goes into the trace, so a failure inside the loops shows which of the four
    // accessor families caused it.
    const char* name;
    std::function<int(GObject*, const char*, int32_t)> setInt;
    std::function<int(GObject*, const char*, double)> setDouble;
    std::function<int(GObject*, const char*, double)> setHandle;
    std::function<int(GObject*, const char*, void*)> setPointer;
    std::function<int32_t(GObject*, const char*)> getInt;
    std::function<double(GObject*, const char*)> getDouble;
    std::function<double(GObject*, const char*)> getHandle;
    std::function<void*(GObject*, const char*)> getPointer;
    // Release takes the property name as well as the pointer, because the way to release a value
    // is looked up through its property.
    std::function<void(GObject*, const char*, void*)> release;
    // The name-based families (go, h) answer 0.0 here and the map-based ones (pmo, pm) answer
    // -1.0. The tests compare against this field so that one loop can serve both conventions.
    double handleFailure;   // what getHandle answers on failure
};

double h(GObject* o) { return hoGetHandle(o); }

// The go functions already have the signatures of the struct and are stored directly. The other
// three are wrapped: h turns the object into its handle, pmo turns the name into a client index,
// and pm does both. The handle is taken anew at each call, so the object must still be alive when
// a wrapper runs.
std::vector<Family> families()
{
    const PropertyMap* m = sampleMap();
    return {
        {"go", goSetInt, goSetDouble, goSetHandle, goSetPointer, goGetInt, goGetDouble, goGetHandle, goGetPointer,
         goReleasePointer, 0.0},
        {"h", [](GObject* o, const char* n, int32_t v) { return hSetInt(h(o), n, v); },
         [](GObject* o, const char* n, double v) { return hSetDouble(h(o), n, v); },
         [](GObject* o, const char* n, double v) { return hSetHandle(h(o), n, v); },
         [](GObject* o, const char* n, void* v) { return hSetPointer(h(o), n, v); },
         [](GObject* o, const char* n) { return hGetInt(h(o), n); },
         [](GObject* o, const char* n) { return hGetDouble(h(o), n); },
         [](GObject* o, const char* n) { return hGetHandle(h(o), n); },
         [](GObject* o, const char* n) { return hGetPointer(h(o), n); },
         [](GObject* o, const char* n, void* v) { hReleasePointer(h(o), n, v); }, 0.0},
        {"pmo", [m](GObject* o, const char* n, int32_t v) { return pmoSetInt(o, m, clientOf(n), v); },
         [m](GObject* o, const char* n, double v) { return pmoSetDouble(o, m, clientOf(n), v); },
         [m](GObject* o, const char* n, double v) { return pmoSetHandle(o, m, clientOf(n), v); },
         [m](GObject* o, const char* n, void* v) { return pmoSetPointer(o, m, clientOf(n), v); },
         [m](GObject* o, const char* n) { return pmoGetInt(o, m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmoGetDouble(o, m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmoGetHandle(o, m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmoGetPointer(o, m, clientOf(n)); },
         [m](GObject* o, const char* n, void* v) { pmoReleasePointer(o, m, clientOf(n), v); }, -1.0},
        {"pm", [m](GObject* o, const char* n, int32_t v) { return pmSetInt(h(o), m, clientOf(n), v); },
         [m](GObject* o, const char* n, double v) { return pmSetDouble(h(o), m, clientOf(n), v); },
         [m](GObject* o, const char* n, double v) { return pmSetHandle(h(o), m, clientOf(n), v); },
         [m](GObject* o, const char* n, void* v) { return pmSetPointer(h(o), m, clientOf(n), v); },
         [m](GObject* o, const char* n) { return pmGetInt(h(o), m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmGetDouble(h(o), m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmGetHandle(h(o), m, clientOf(n)); },
         [m](GObject* o, const char* n) { return pmGetPointer(h(o), m, clientOf(n)); },
         [m](GObject* o, const char* n, void* v) { pmReleasePointer(h(o), m, clientOf(n), v); }, -1.0},
    };
}

using FamilyTest = AccessTest;

// The text is copied into a string before the pointer is released, since the pointer may not be
// read afterwards. A null answer becomes "(null)", which makes a failed comparison readable, and
// is still passed to release.
std::string textOf(const Family& f, GObject* o, const char* name)
{
    void* p = f.getPointer(o, name);
    std::string s = p ? static_cast<const char*>(p) : "(null)";
    f.release(o, name, p);
    return s;
}

TEST_F(FamilyTest, EachKindWritesAndReadsBack)
{
    // Each family gets a fresh object, so a value left behind by one family cannot make the next
    // one pass.
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        SampleData* d = dataOf(o);

        EXPECT_EQ(f.setInt(o, "Count", 42), 0);
        EXPECT_EQ(d->count, 42);
        EXPECT_EQ(f.getInt(o, "Count"), 42);
        EXPECT_EQ(goGetInt(o, "Count"), 42);
        // The lowest int checks that the value travels as a full 32-bit integer, with no sign or
        // range lost on the way.
        EXPECT_EQ(f.setInt(o, "Count", INT32_MIN), 0);
        EXPECT_EQ(f.getInt(o, "Count"), INT32_MIN);

        // The fractions used here, such as -0.125 and 3.5, are exact in binary, so the doubles can
        // be compared for equality without a tolerance.
        EXPECT_EQ(f.setDouble(o, "Level", -0.125), 0);
        EXPECT_EQ(d->level, -0.125);
        EXPECT_EQ(f.getDouble(o, "Level"), -0.125);
        EXPECT_EQ(f.getHandle(o, "Level"), -0.125) << "Handle forms read doubles";

        // Peer is read and written by both Handle and Double forms: 3.5 goes in as a handle and
        // comes out through both, then 9.0 goes in as a double and comes out as a handle.
        EXPECT_EQ(f.setHandle(o, "Peer", 3.5), 0);
        EXPECT_EQ(d->peer, 3.5);
        EXPECT_EQ(f.getHandle(o, "Peer"), 3.5);
        EXPECT_EQ(f.getDouble(o, "Peer"), 3.5);
        EXPECT_EQ(f.setDouble(o, "Peer", 9.0), 0);
        EXPECT_EQ(f.getHandle(o, "Peer"), 9.0);

        char text[] = "pointer value";
        EXPECT_EQ(f.setPointer(o, "Label", text), 0);
        ASSERT_NE(d->label, nullptr);
        EXPECT_STREQ(d->label, "pointer value");
        EXPECT_NE(d->label, text) << "the setter keeps its own copy";
        // The release count is compared as a difference, because releases made for the earlier
        // families in this loop are already in it. Reading Label once through textOf must add
        // exactly one.
        const int releasedBefore = releaseCount();
        EXPECT_EQ(textOf(f, o, "Label"), "pointer value");
        EXPECT_EQ(releaseCount(), releasedBefore + 1) << "the got pointer goes back through the record's release";
        oxdDeleteObject(o);
    }
}

// Only go and h calls appear here, since the indexed families resolve no names of their own.
// Abbreviations such as "cou" and "lev" work when they fit a single property, and a full name wins
// over a longer one that begins with it.
TEST_F(FamilyTest, NamesAreAbbreviationsInAnyCase)
{
    GObject* o = make(sampleClass());
    goSetInt(o, "cou", 5);
    EXPECT_EQ(dataOf(o)->count, 5);
    goSetDouble(o, "LEVEL", 1.5);
    EXPECT_EQ(hGetDouble(hoGetHandle(o), "lev"), 1.5);
    goSetDouble(o, "xlim", 4.0);   // XLim, not XLimMode
    EXPECT_EQ(dataOf(o)->xlim, 4.0);
    goSetInt(o, "xlimmode", 1);
    EXPECT_EQ(dataOf(o)->xlimMode, 1);
    goSetInt(o, "L", 3);   // ambiguous: Label, Level
    // Level accepts doubles, so this write would show as 3.0 if the ambiguous name were resolved
    // to it. The 1.5 set earlier has to remain.
    goSetDouble(o, "L", 3.0);
    EXPECT_EQ(dataOf(o)->level, 1.5);
    oxdDeleteObject(o);
}

// Writes go through the typed primitive: the Mode companion turns manual.
TEST_F(FamilyTest, SettingAPropertySwitchesItsModeToManual)
{
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        // The mode is put to 1 directly in the data, without running a setter, so the 0 found
        // below can only come from the write to XLim.
        dataOf(o)->xlimMode = 1;
        f.setDouble(o, "XLim", 2.0);
        EXPECT_EQ(dataOf(o)->xlim, 2.0);
        EXPECT_EQ(dataOf(o)->xlimMode, 0);
        EXPECT_EQ(f.getInt(o, "XLimMode"), 0);
        // This is the opposite direction: a write to the mode itself must not disturb the 2.0
        // already in XLim.
        f.setInt(o, "XLimMode", 1);
        EXPECT_EQ(dataOf(o)->xlim, 2.0) << "setting the Mode leaves its property alone";
        oxdDeleteObject(o);
    }
}

// The listeners are plain function pointers made from lambdas without captures, so their counts
// have to live at namespace scope.
int gPreSets = 0;
int gPostSets = 0;

// A published property set through any family raises the framework's pre-set
// and post-set events once per set, as a host set does.
TEST_F(FamilyTest, PublishedPropertiesSendTheFrameworksSetEvents)
{
    GObject* o = make(sampleClass());
    const PropRecord* count = goClassPropTableFind(sampleTable(), "Count");
    if (!count->pxInfo)
        GTEST_SKIP() << "the class's records are not published in this build";
    int listenerData = 0;
    oxdSetListenerData(o->oxi, &listenerData);
    PXPropertySetListener* pre = oxdAddPreSetListener(o->oxi, "Count", [](PXInterface*, void*, void*, int) { ++gPreSets; });
    PXPropertySetListener* post =
        oxdAddPostSetListener(o->oxi, "Count", [](PXInterface*, void*, void*, int) { ++gPostSets; });
    // One object serves all the families, and this number is at once the value written and the
    // total of sets so far. After the first family it is 1 and after the fourth it is 4, so a
    // missed or doubled event shows up at the family that caused it.
    int expected = 0;
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        f.setInt(o, "Count", ++expected);
        EXPECT_EQ(gPreSets, expected);
        EXPECT_EQ(gPostSets, expected);
        EXPECT_EQ(dataOf(o)->count, expected);
        EXPECT_EQ(f.getInt(o, "Count"), expected);
    }
    goSet(o, {{"Count", 10}, {"Level", 1.0}});
    // The list sets two properties, but the pre-set count only goes from 4 to 5, because the
    // listener is attached to Count alone.
    EXPECT_EQ(gPreSets, expected + 1) << "only the listened property";
    oxdDeleteListener(pre);
    oxdDeleteListener(post);
    // The listener data is the address of a local variable, so it is detached before the object is
    // deleted and the variable goes out of scope.
    oxdSetListenerData(o->oxi, nullptr);
    oxdDeleteObject(o);
}

// A form of another kind than the property's storage kind does nothing.
TEST_F(FamilyTest, FormsOfTheWrongKindDoNothing)
{
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        GObject* o = make(sampleClass());
        SampleData* d = dataOf(o);
        // The starting values are written straight into the data and are all different from zero.
        // A wrong-kind write that got through, or a read that answered the real value instead of a
        // failure value, would therefore be noticed.
        d->count = 11;
        d->level = 0.75;
        d->peer = 6.0;
        f.setDouble(o, "Count", 3.0);
        // Any non-null address will do here; the data pointer is simply at hand, and it must not
        // be turned into a number.
        f.setPointer(o, "Count", d);
        f.setInt(o, "Level", 3);
        f.setInt(o, "Peer", 2);
        f.setInt(o, "Label", 1);
        f.setDouble(o, "Label", 1.0);
        EXPECT_EQ(d->count, 11);
        EXPECT_EQ(d->level, 0.75);
        EXPECT_EQ(d->peer, 6.0);
        EXPECT_EQ(d->label, nullptr);
        // Count holds 11, yet reading it as a double answers 0.0: the read forms do not convert
        // between kinds, they give the failure value of the form that was called.
        EXPECT_EQ(f.getDouble(o, "Count"), 0.0);
        EXPECT_EQ(f.getInt(o, "Level"), 0);
        EXPECT_EQ(f.getPointer(o, "Level"), nullptr);
        // A handle read of an int property fails like an unresolved name does, so it gives 0.0 for
        // go and h but -1.0 for pmo and pm.
        EXPECT_EQ(f.getHandle(o, "Count"), f.handleFailure);
        EXPECT_EQ(f.getInt(o, "Label"), 0);
        oxdDeleteObject(o);
    }
}

// For go and h the three names fail in the name lookup. For pmo and pm, clientOf turns all three
// into 77, so what fails there is the index lookup.
TEST_F(FamilyTest, UnresolvedKeysGiveTheFailureValues)
{
    for (const Family& f : families()) {
        for (const char* bad : {"Nope", "L", "Width"}) {   // unknown, ambiguous, another class's
            SCOPED_TRACE(std::string(f.name) + " " + bad);
            GObject* o = make(sampleClass());
            SampleData* d = dataOf(o);
            d->count = 1;
            d->level = 2.0;
            EXPECT_EQ(f.setInt(o, bad, 9), 0);
            EXPECT_EQ(f.setDouble(o, bad, 9.0), 0);
            EXPECT_EQ(f.setHandle(o, bad, 9.0), 0);
            // Setters answer 0 for an unresolved key just as they do on success, so the return
            // value cannot tell the two apart. That is why the data is checked next.
            EXPECT_EQ(f.setPointer(o, bad, d), 0);
            EXPECT_EQ(d->count, 1);
            EXPECT_EQ(d->level, 2.0);
            EXPECT_EQ(f.getInt(o, bad), 0);
            EXPECT_EQ(f.getDouble(o, bad), 0.0);
            EXPECT_EQ(f.getHandle(o, bad), f.handleFailure);
            EXPECT_EQ(f.getPointer(o, bad), nullptr);
            // There is no result to compare here; the call has to return quietly when neither the
            // name nor the pointer leads anywhere.
            f.release(o, bad, nullptr);
            oxdDeleteObject(o);
        }
    }
}

TEST_F(FamilyTest, HandleThatNoLongerNamesAnObjectGivesFailureValues)
{
    GObject* o = make(sampleClass());
    // The handle must be fetched while the object is alive, because after the delete the pointer
    // can no longer be used to ask for it.
    const double gone = hoGetHandle(o);
    // Count holds 8 when the object goes, so the 0 read through the old handle is the failure
    // value and not what was stored.
    goSetInt(o, "Count", 8);
    oxdDeleteObject(o);
    EXPECT_EQ(hGetInt(gone, "Count"), 0);
    EXPECT_EQ(hGetDouble(gone, "Level"), 0.0);
    EXPECT_EQ(hGetHandle(gone, "Peer"), 0.0);
    EXPECT_EQ(hGetPointer(gone, "Label"), nullptr);
    EXPECT_EQ(hSetInt(gone, "Count", 1), 0);
    hReleasePointer(gone, "Label", nullptr);
    EXPECT_EQ(pmGetInt(gone, sampleMap(), cCount), 0);
    EXPECT_EQ(pmGetDouble(gone, sampleMap(), cLevel), 0.0);
    // With the same dead handle, hGetHandle answers 0.0 above while pmGetHandle answers -1.0.
    // Callers that test for failure have to know which family they called.
    EXPECT_EQ(pmGetHandle(gone, sampleMap(), cPeer), -1.0);
    EXPECT_EQ(pmGetPointer(gone, sampleMap(), cLabel), nullptr);
    EXPECT_EQ(pmSetDouble(gone, sampleMap(), cLevel, 1.0), 0);
    EXPECT_EQ(goGetInt(nullptr, "Count"), 0);
    EXPECT_EQ(pmoGetHandle(nullptr, sampleMap(), cPeer), -1.0);
}

TEST_F(FamilyTest, UnmappedIndexAnswersMinusOneForHandlesAndZeroForDoubles)
{
    GObject* o = make(sampleClass());
    // Peer gets a value unlike both failure values, so an index that wrongly reached it would
    // answer 4.0. The same value shows at the end that the refused writes changed nothing.
    dataOf(o)->peer = 4.0;
    const PropertyMap* m = sampleMap();
    // 6 is below the class's record count but not mapped; 200 is beyond both.
    for (int32_t index : {6, 200, -1, -5}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pmoGetHandle(o, m, index), -1.0);
        EXPECT_EQ(pmoGetDouble(o, m, index), 0.0);
        EXPECT_EQ(pmoGetInt(o, m, index), 0);
        EXPECT_EQ(pmoGetPointer(o, m, index), nullptr);
        EXPECT_EQ(pmoSetHandle(o, m, index, 1.0), 0);
    }
    EXPECT_EQ(dataOf(o)->peer, 4.0);
    // A null map is treated like an unmapped index, even though the client index itself is a valid
    // one.
    EXPECT_EQ(pmoGetHandle(o, nullptr, cPeer), -1.0);
    oxdDeleteObject(o);
}

// The index is checked against the number of records of the object's class
// table, not against the map (kept as it is: the program's maps use small
// indices), so a mapped index at or past that number is refused.
TEST_F(FamilyTest, MappedIndexAtOrPastTheClassRecordCountIsRefused)
{
    const int32_t records = sampleTable()->count;
    MapPtr map = newMap("accsample");
    const char* names[] = {"Count", "Level"};
    // The two indices sit on either side of the limit. If the class table had 40 records, Count
    // would be mapped at 40 and refused, and Level at 39 and accepted.
    const int32_t indices[] = {records, records - 1};
    addPropertiesToPropertyMap(map.get(), 2, names, indices);
    // The map itself does resolve this index to Count. Without this check, the refusals below
    // might only mean that the mapping had failed.
    ASSERT_EQ(propertyMapToProperty(map.get(), records), numberOf(sampleTable(), "Count"));
    GObject* o = make(sampleClass());
    dataOf(o)->count = 6;
    dataOf(o)->level = 2.0;
    EXPECT_EQ(pmoGetInt(o, map.get(), records), 0);
    pmoSetInt(o, map.get(), records, 1);
    // The list form has to apply the same limit as the single setter, so Count stays at 6 after
    // both.
    pmoSet(o, map.get(), {{records, 1}});
    EXPECT_EQ(dataOf(o)->count, 6);
    EXPECT_EQ(pmoGetDouble(o, map.get(), records - 1), 2.0) << "one below is accepted";
    oxdDeleteObject(o);
}

// A map is of one class; on an object of another class an index reaches the
// record at the same position of that class's table (nothing checks it), and
// never a position past the table.
TEST_F(FamilyTest, MapsAreReadAgainstTheObjectsOwnTable)
{
    MapPtr other_ = newMap("accother");
    PropertyMap* other = other_.get();
    addPropertyToPropertyMap(other, "Count", 0);
    addPropertyToPropertyMap(other, "Width", 1);
    GObject* a = make(otherClass());
    GObject* s = make(sampleClass());
    pmoSetInt(a, other, 0, 12);
    pmoSetDouble(a, other, 1, 0.5);
    EXPECT_EQ(dataOf(a)->count, 12);
    EXPECT_EQ(dataOf(a)->width, 0.5);
    EXPECT_EQ(pmoGetInt(a, other, 0), 12);
    // This is the position of Count in the accother table. On an accsample object the same
    // position is some other record, whose kind depends on how that table is laid out.
    const int32_t p = propertyMapToProperty(other, 0);
    const PropRecord* there = sampleTable()->records[p];
    // Only a record of another kind gives a known answer, the failure value 0. If an int property
    // happens to sit at that position, its value is read and nothing is expected of it.
    if (pdtStorageKindOf(there->dataType) != pvkInt)
        EXPECT_EQ(pmoGetInt(s, other, 0), 0);

    MapPtr far_ = newMap("accsample");
    PropertyMap* far = far_.get();
    // The last accsample record is used because its position lies past the end of the shorter
    // accother table. The read must then fail instead of running beyond the table, so this case
    // relies on accsample having more records than accother.
    const int32_t last = sampleTable()->count - 1;
    addPropertyToPropertyMap(far, sampleTable()->records[last]->name, 0);
    EXPECT_EQ(pmoGetInt(a, far, 0), 0) << "a property number beyond the object's table";
    EXPECT_EQ(pmoGetPointer(a, far, 0), nullptr);
    oxdDeleteObject(a);
    oxdDeleteObject(s);
}

TEST_F(FamilyTest, DefaultAndFactoryNamesAnswerTheFactoryValue)
{
    GObject* o = make(sampleClass());
    // The object's own values, 3 and 9.0, differ from the factory's 7 and 2.5, so an answer taken
    // from the object would be noticed. No default is stored in this test, which is why the
    // Default names end at the factory value too.
    goSetInt(o, "Count", 3);
    goSetDouble(o, "Level", 9.0);
    for (const char* prefix : {"Default", "Factory", "default", "FACTORY"}) {
        SCOPED_TRACE(prefix);
        const std::string p = prefix;
        EXPECT_EQ(goGetInt(o, (p + "AccsampleCount").c_str()), 7);
        EXPECT_EQ(goGetDouble(o, (p + "accsampleLevel").c_str()), 2.5);
        EXPECT_EQ(goGetHandle(o, (p + "AccsamplePeer").c_str()), -1.0);
        EXPECT_EQ(hGetInt(hoGetHandle(o), (p + "accsamplecou").c_str()), 7);
        void* label = goGetPointer(o, (p + "AccsampleLabel").c_str());
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(static_cast<const char*>(label), "factory label");
        goReleasePointer(o, (p + "AccsampleLabel").c_str(), label);   // releases nothing
        hReleasePointer(hoGetHandle(o), (p + "AccsampleLabel").c_str(), label);
        // Three ways for such a name to fail: the class is known but not the property, the class
        // is unknown, and the prefix stands alone.
        EXPECT_EQ(goGetInt(o, (p + "AccsampleNope").c_str()), 0);
        EXPECT_EQ(goGetInt(o, (p + "NoclassCount").c_str()), 0);
        EXPECT_EQ(goGetInt(o, p.c_str()), 0);
    }
    // The loop has handed the factory label to a release function eight times, twice for each of
    // four prefixes, and none of those calls may reach the data type's release. The factory value
    // is shared, so freeing it would break later reads.
    EXPECT_EQ(releaseCount(), 0) << "default and factory pointers are answered as stored";
    EXPECT_EQ(goGetInt(o, "Count"), 3);
    oxdDeleteObject(o);
}

// Setters answer 0 for Factory names whether called singly or through a list, so the checks look
// at both places a value could have landed: the object's data and the factory value.
TEST_F(FamilyTest, SettingAFactoryNameChangesNothing)
{
    GObject* o = make(sampleClass());
    goSetInt(o, "Count", 3);
    char text[] = "x";
    EXPECT_EQ(goSetInt(o, "FactoryAccsampleCount", 99), 0);
    EXPECT_EQ(goSetDouble(o, "FactoryAccsampleLevel", 99.0), 0);
    EXPECT_EQ(hSetPointer(hoGetHandle(o), "FactoryAccsampleLabel", text), 0);
    EXPECT_EQ(goSet(o, {{"FactoryAccsampleCount", 98}, {"FactoryAccsampleLevel", 98.0}}), 0);
    EXPECT_EQ(dataOf(o)->count, 3);
    EXPECT_EQ(dataOf(o)->level, 0.0);
    EXPECT_EQ(dataOf(o)->label, nullptr);
    EXPECT_EQ(goGetInt(o, "FactoryAccsampleCount"), 7);
    EXPECT_EQ(goGetDouble(o, "FactoryAccsampleLevel"), 2.5);
    oxdDeleteObject(o);
}

TEST_F(FamilyTest, CopyPointerUsesTheDataTypesCopy)
{
    GObject* o = make(sampleClass());
    const char text[] = "to copy";
    for (const char* name : {"Label", "lab", "DefaultAccsampleLabel", "FactoryAccsampleLabel"}) {
        SCOPED_TRACE(name);
        void* copy = goCopyPointer(o, name, text);
        // The copy belongs to the caller and is freed with utFree. It is made for Default and
        // Factory names as well, because they lead to the same property and so to the same data
        // type.
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, static_cast<const void*>(text));
        EXPECT_STREQ(static_cast<const char*>(copy), "to copy");
        utFree(copy);
    }
    EXPECT_EQ(goCopyPointer(o, "Nope", text), nullptr);
    EXPECT_EQ(goCopyPointer(o, "Count", text), nullptr) << "not a pointer property";
    GObject* a = make(otherClass());
    int dummy = 0;
    // Zebra resolves on accother, but its data type offers no copy function, so the answer is
    // null, not the original pointer.
    EXPECT_EQ(goCopyPointer(a, "Zebra", &dummy), nullptr) << "the type has no copy";
    oxdDeleteObject(a);
    oxdDeleteObject(o);
}

// Visible and Tag are common properties, not ones the sample class adds, yet they follow the same
// rules: abbreviations resolve, and a pointer that was got is handed back through release.
TEST_F(FamilyTest, CommonPropertiesAreReachedToo)
{
    GObject* o = make(sampleClass());
    goSetInt(o, "Visible", 0);
    EXPECT_EQ(goGetInt(o, "Visible"), 0);
    goSetInt(o, "vis", 1);
    EXPECT_EQ(goGetInt(o, "Visible"), 1);
    char tag[] = "tagged";
    goSetPointer(o, "Tag", tag);
    void* t = goGetPointer(o, "Tag");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(static_cast<const char*>(t), "tagged");
    goReleasePointer(o, "Tag", t);
    oxdDeleteObject(o);
}

} // namespace
} // namespace acc
