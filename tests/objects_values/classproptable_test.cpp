// Class property tables built from test records: sorted ignoring case, merged
// with copies of the common records (own records of status 1 replacing them),
// numbered, factory initialisers run once, and the common records untouched.
#include <algorithm>

#include "fake_object.h"
#include "values_test_util.h"

#include "objects/classproptable.h"

namespace {
PropRecord common(const char* name)
{
    PropRecord r = fakeRecord(name, pdtInt);
    r.index = propINDEX_COMMON_COPY;
    return r;
}

int factoryRuns = 0;
void computeFactory(PropRecord* r)
{
    ++factoryRuns;
    r->factoryInt = 99;
}

std::vector<std::string> namesOf(const ClassPropTable& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.count; ++i)
        out.push_back(t.records[i]->name);
    return out;
}
}   // namespace

class ClassTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        commons = {common("Visible"), common("Parent"), common("Tag"), common("type"), common("UserData")};
        for (PropRecord& r : commons)
            r.status = propNORMAL;
        factoryRuns = 0;
    }
    std::vector<PropRecord> commons;
};

TEST_F(ClassTableTest, SortedIgnoringCaseWithOwnRecordsReplacingCommonOnes)
{
    PropRecord own[] = {fakeRecord("XData", pdtNReals), fakeRecord("visible", pdtEnum, &goOnOffEnumStrs),
                        fakeRecord("Color", pdtColor), fakeRecord("Parent", pdtHandle)};
    own[1].status = propREPLACES_COMMON;   // the own Visible replaces the common one
    own[2].factoryInit = computeFactory;
    ClassPropTable t{};
    goBuildClassPropertyTableEx(own, 4, commons.data(), static_cast<int>(commons.size()), &t);

    EXPECT_EQ(namesOf(t), (std::vector<std::string>{"Color", "Parent", "Tag", "type", "UserData", "visible", "XData"}));
    EXPECT_TRUE(goClassPropTableIsValid(&t));
    // One Visible, the own one.
    EXPECT_EQ(goClassPropTableFind(&t, "VISIBLE"), &own[1]);
    // Same names without status 1: the first (the class's own) is kept.
    EXPECT_EQ(goClassPropTableFind(&t, "parent"), &own[3]);
    // Common records arrive as copies; the originals are not numbered or changed.
    PropRecord* tag = goClassPropTableFind(&t, "tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_NE(tag, &commons[2]);
    EXPECT_STREQ(tag->name, "Tag");
    EXPECT_EQ(commons[2].index, propINDEX_COMMON_COPY);
    for (int i = 0; i < t.count; ++i) {
        EXPECT_EQ(t.records[i]->index, i);
        EXPECT_EQ(t.nameVector.names[i], t.records[i]->name);
    }
    EXPECT_EQ(t.nameVector.count, 7);
    // The factory initialiser ran once and was cleared.
    EXPECT_EQ(factoryRuns, 1);
    EXPECT_EQ(own[2].factoryInt, 99);
    EXPECT_EQ(own[2].factoryInit, nullptr);
    EXPECT_EQ(goClassPropTableFind(&t, "Colour"), nullptr);
    goFreeClassPropertyTable(&t);
    EXPECT_EQ(t.count, 0);
}

TEST_F(ClassTableTest, AStatusOneRecordLaterInTheOrderReplacesTheKeptOne)
{
    // Two own records of one name: the later one wins only with status 1.
    PropRecord own[] = {fakeRecord("Units", pdtEnum), fakeRecord("UNITS", pdtEnum), fakeRecord("Name", pdtString),
                        fakeRecord("name", pdtString)};
    own[1].status = propREPLACES_COMMON;
    ClassPropTable t{};
    goBuildClassPropertyTableEx(own, 4, nullptr, 0, &t);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(goClassPropTableFind(&t, "units"), &own[1]);
    EXPECT_EQ(goClassPropTableFind(&t, "name"), &own[2]);
    goFreeClassPropertyTable(&t);
}

TEST_F(ClassTableTest, TheRegisteredCommonSetIsUsedByTheShortForm)
{
    goRegisterCommonPropRecords(commons.data(), static_cast<int>(commons.size()));
    PropRecord own[] = {fakeRecord("Zeta", pdtInt), fakeRecord("alpha", pdtInt)};
    ClassPropTable t{};
    goBuildClassPropertyTable(own, 2, &t);
    EXPECT_EQ(namesOf(t),
              (std::vector<std::string>{"alpha", "Parent", "Tag", "type", "UserData", "Visible", "Zeta"}));
    // Building a second class gives it its own copies.
    ClassPropTable u{};
    goBuildClassPropertyTable(nullptr, 0, &u);
    EXPECT_EQ(u.count, 5);
    EXPECT_NE(goClassPropTableFind(&t, "Tag"), goClassPropTableFind(&u, "Tag"));
    goFreeClassPropertyTable(&t);
    goFreeClassPropertyTable(&u);
    goRegisterCommonPropRecords(nullptr, 0);
}

TEST_F(ClassTableTest, NamesCompareIgnoringCase)
{
    EXPECT_EQ(goComparePropertyNames("Color", "COLOR"), 0);
    EXPECT_LT(goComparePropertyNames("alpha", "Beta"), 0);
    EXPECT_GT(goComparePropertyNames("Zeta", "alpha"), 0);
}

TEST_F(ClassTableTest, CopiedRecordsAreIndependent)
{
    PropRecord r = fakeRecord("Tag", pdtString);
    PropRecord* copy = copyPropRecord(&r);
    EXPECT_STREQ(copy->name, "Tag");
    copy->index = 5;
    EXPECT_EQ(r.index, propINDEX_OWN);
    EXPECT_TRUE(propRecordIsValid(copy));
    freePropRecord(copy);
    PropRecord bad = fakeRecord("Bad", pdtInt);
    bad.get = fakeGetDouble;   // kind differs from the data type's
    EXPECT_FALSE(propRecordIsValid(&bad));
    EXPECT_EQ(copyPropRecord(nullptr), nullptr);
}
