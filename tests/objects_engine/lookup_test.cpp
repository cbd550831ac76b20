// Name lookup: full names, abbreviations, ambiguity, the Mode tie-break,
// case-insensitivity, "Default" and "Factory" references with their errors,
// and the reference's release and persistence.
#include <gtest/gtest.h>

#include "engine_test_class.h"
#include "objects/builtins.h"

using namespace enginetest;

namespace {

// Feeds property names to goFindPropertyOp and compares the outcome with table rows: either a
// raised message with the reference left null, or a reference whose record, kind or class number
// is the expected one. SCOPED_TRACE puts the row's name into a failure message, since one loop
// serves a whole table. Two other entry points are tested on their own: goPreferNonModeName takes
// record indices, and goFindRecordByName returns its result by value. An object is made before
// anything is looked up, and a reference that was obtained is released before that object is
// deleted.
struct LookupRow {
    const char* name;
    const char* found;   // the record's name; null: no record
    const char* error;   // the raised message; null: none
};

// Each row sets exactly one of found and error, so the loop can branch on error alone. Matching
// runs from the typed text to the record name and not back: "Col" fits Color and ColorOrder, while
// "Colors" fits neither, although Color is a prefix of it.
const LookupRow kGadgetRows[] = {
    {"Color", "Color", nullptr},
    {"color", "Color", nullptr},          // an exact name wins over ColorOrder
    {"COLORORDER", "ColorOrder", nullptr},
    {"colorO", "ColorOrder", nullptr},
    {"Col", nullptr, "Ambiguous gadget property: 'Col'"},
    {"xlim", "XLim", nullptr},            // exact, though XLimMode shares the prefix
    {"XLimM", "XLimMode", nullptr},
    {"XL", "XLim", nullptr},              // XLim over XLimMode by the Mode tie-break
    {"TickD", "TickDir", nullptr},        // TickDir over TickDirMode
    {"Tic", nullptr, "Ambiguous gadget property: 'Tic'"},   // three candidates
    {"tickl", "TickLength", nullptr},
    {"Zet", "ZetaB", nullptr},            // the hidden Zeta is dropped from the tie
    {"Wid", "Width", nullptr},
    {"W", nullptr, "Ambiguous gadget property: 'W'"},
    {"Vis", "Visible", nullptr},          // a common record
    {"Parent", "Parent", nullptr},        // the own record that replaces the common one
    {"Nosuch", nullptr, "Invalid gadget property: 'Nosuch'"},
    {"", nullptr, "Ambiguous gadget property: ''"},
    {"Colors", nullptr, "Invalid gadget property: 'Colors'"},
};

TEST(Lookup, GadgetNames)
{
    setUp();
    GObject* o = make(gadget());
    for (const LookupRow& row : kGadgetRows) {
        SCOPED_TRACE(row.name);
        nxCallContext context;
        PropRef* ref = nullptr;
        // errorOf gives back the raised message, or "(no error)" when the call returns normally.
        // The reference arrives through the captured ref.
        std::string error = errorOf([&] { goFindPropertyOp(o, row.name, &ref); });
        if (row.error) {
            EXPECT_EQ(error, row.error);
            EXPECT_EQ(ref, nullptr);
            continue;
        }
        // These two checks are fatal because the lines after them dereference ref.
        ASSERT_EQ(error, "(no error)");
        ASSERT_NE(ref, nullptr);
        EXPECT_STREQ(ref->record->name, row.found);
        EXPECT_EQ(ref->kind, propRefCLASS);
        EXPECT_EQ(ref->index, ref->record->index);
        // Comparing the pointer with the object's own class table proves more than the name does:
        // for "Parent", the own record and the common one it replaces share a name.
        EXPECT_EQ(ref->record, o->classTable->records[ref->index]);
        propRefRelease(ref);
    }
    HO_Delete(o);
}

// The root and figure tables hold records that replace common ones (status
// 1): they are as visible as any other, so an abbreviation shared with them
// stays ambiguous instead of silently naming the one normal record left.
struct ClassLookupRow {
    // Picks the object searched: the new figure when true, the root object when false.
    bool onFigure;
    const char* name;
    const char* found;   // null: the error below
    const char* error;
};

// "Se" fits Selected, SelectionType and SelectionHighlight, so it is ambiguous; "SelectionT"
// leaves one of the three.
const ClassLookupRow kClassRows[] = {
    {false, "U", nullptr, "Ambiguous root property: 'U'"},
    {false, "Units", "Units", nullptr},
    {false, "un", "Units", nullptr},
    {false, "Us", "UserData", nullptr},
    {true, "Se", nullptr, "Ambiguous figure property: 'Se'"},
    {true, "SelectionType", "SelectionType", nullptr},
    {true, "SelectionT", "SelectionType", nullptr},
    {true, "Selected", "Selected", nullptr},
    {true, "SelectionH", "SelectionHighlight", nullptr},
    {true, "Vis", "Visible", nullptr},
};

TEST(Lookup, RootAndFigureAbbreviations)
{
    setUp();
    nxCallContext context;
    nxArray* out[1] = {nullptr};
    // Called with one output and no inputs; the output is a scalar handle, which handle2pointer
    // turns into the object.
    pxFigure(1, out, 0, nullptr);
    GObject* f = handle2pointer(nxGetScalar(out[0]));
    ASSERT_NE(f, nullptr);
    for (const ClassLookupRow& row : kClassRows) {
        SCOPED_TRACE(row.name);
        PropRef* ref = nullptr;
        GObject* o = row.onFigure ? f : get_root_object();
        std::string error = errorOf([&] { goFindPropertyOp(o, row.name, &ref); });
        if (row.error) {
            EXPECT_EQ(error, row.error);
            EXPECT_EQ(ref, nullptr);
            continue;
        }
        ASSERT_EQ(error, "(no error)");
        ASSERT_NE(ref, nullptr);
        EXPECT_STREQ(ref->record->name, row.found);
        propRefRelease(ref);
    }
    // The root object was only borrowed from get_root_object, so the figure alone is deleted.
    HO_Delete(f);
}

// Passes record indices straight to the tie-break, apart from any typed name. XLim against
// XLimMode returns the index of XLim; ColorOrder merely begins with Color, so that pair gives -1.
TEST(Lookup, ModeTieBreakNeedsTheExactModeSuffix)
{
    setUp();
    GObject* o = make(gadget());   // the first construction builds the table
    // "Color" and "ColorOrder" are two candidates but not a Mode pair.
    EXPECT_EQ(goPreferNonModeName(&gadget().table, gadget().records[iColor].index,
                                  gadget().records[iColorOrder].index),
              -1);
    EXPECT_EQ(goPreferNonModeName(&gadget().table, gadget().records[iXLim].index,
                                  gadget().records[iXLimMode].index),
              gadget().records[iXLim].index);
    HO_Delete(o);
}

// A row may name a class without a record, as "DefaultWidget" does, or neither, as "Default" does.
// In error rows kind is 0 and is not compared.
struct DefaultRow {
    bool onRoot;
    const char* name;
    int kind;
    const char* cls;      // the class named; null: -1
    const char* record;   // null: no record
    const char* error;
};

// "DefaultWidgetXL" is read as Default, the class widget and the rest "XL", which the Mode
// tie-break settles as XLim. The holder matters too: a gadget refuses a default for its own class,
// while the root accepts "DefaultGadgetTickD".
const DefaultRow kDefaultRows[] = {
    {false, "DefaultWidgetWidth", propRefDEFAULT, "widget", "Width", nullptr},
    {false, "defaultwidgetcolor", propRefDEFAULT, "widget", "Color", nullptr},
    {false, "DefaultWidgetXL", propRefDEFAULT, "widget", "XLim", nullptr},
    {false, "DefaultWidget", propRefDEFAULT, "widget", nullptr, nullptr},
    {false, "DefaultWid", propRefDEFAULT, "widget", nullptr, nullptr},
    {false, "Default", propRefDEFAULT, nullptr, nullptr, nullptr},
    {false, "DefaultWidgetCol", 0, nullptr, nullptr, "Ambiguous widget property: 'Col'"},
    {false, "DefaultWidgetNosuch", 0, nullptr, nullptr, "Invalid widget property: 'Nosuch'"},
    {false, "DefaultNosuchWidth", 0, nullptr, nullptr, "Can't resolve object type in default property 'DefaultNosuchWidth'"},
    {false, "DefaultGadgetWidth", 0, nullptr, nullptr,
     "Invalid default property for gadget property: 'DefaultGadgetWidth'"},
    {false, "FactoryWidgetWidth", 0, nullptr, nullptr, "Factory properties can only be queried on root object"},
    {true, "FactoryWidgetWidth", propRefFACTORY, "widget", "Width", nullptr},
    {true, "factory", propRefFACTORY, nullptr, nullptr, nullptr},
    {true, "DefaultGadgetTickD", propRefDEFAULT, "gadget", "TickDir", nullptr},
};

TEST(Lookup, DefaultAndFactoryReferences)
{
    setUp();
    GObject* o = make(gadget());
    for (const DefaultRow& row : kDefaultRows) {
        SCOPED_TRACE(row.name);
        nxCallContext context;
        GObject* holder = row.onRoot ? get_root_object() : o;
        PropRef* ref = nullptr;
        // Starts at -1 so that a result of 0 or 1 can only come from the call.
        int found = -1;
        std::string error = errorOf([&] { found = goFindPropertyOp(holder, row.name, &ref); });
        if (row.error) {
            EXPECT_EQ(error, row.error);
            EXPECT_EQ(ref, nullptr);
            continue;
        }
        ASSERT_EQ(error, "(no error)");
        ASSERT_NE(ref, nullptr) << "default and factory references are made even without a record";
        EXPECT_EQ(ref->kind, row.kind);
        EXPECT_EQ(ref->classNumber, row.cls ? utGetClassNum(row.cls) : -1);
        if (row.record) {
            ASSERT_NE(ref->record, nullptr);
            EXPECT_STREQ(ref->record->name, row.record);
            // The return value tells whether a record was found, not whether a reference was made:
            // "DefaultWidget" returns 0 and still hands out a reference to release.
            EXPECT_EQ(found, 1);
        } else {
            EXPECT_EQ(ref->record, nullptr);
            EXPECT_EQ(found, 0);
        }
        propRefRelease(ref);
    }
    HO_Delete(o);
}

// These four names all raise in the tables above when looked up on a gadget.
TEST(Lookup, ModeZeroLeavesNoReferenceAndRaisesNothing)
{
    setUp();
    GObject* o = make(gadget());
    goPropertyErrorModeScope quiet(0);
    nxCallContext context;
    for (const char* name : {"Col", "Nosuch", "DefaultWidgetCol", "DefaultGadgetWidth"}) {
        SCOPED_TRACE(name);
        // Seeded with a non-null value, so the null seen afterwards proves that the call cleared
        // it.
        PropRef* ref = reinterpret_cast<PropRef*>(1);
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(goFindPropertyOp(o, name, &ref), 0); }), "(no error)");
        EXPECT_EQ(ref, nullptr);
    }
    HO_Delete(o);
}

TEST(Lookup, PersistedReferenceOutlivesTheCall)
{
    setUp();
    GObject* o = make(gadget());
    PropRef* kept = nullptr;
    // Taken before the context opens, to be compared once the context has closed and while the
    // reference is still held.
    const size_t before = nxGetLiveAllocationCount();
    {
        nxCallContext context;
        goFindPropertyOp(o, "Width", &kept);
        EXPECT_TRUE(kept->onHostList);
        // Must run before the block ends, because the context frees what is still on its list.
        // From here on the release is up to the caller.
        propRefPersist(kept);
        EXPECT_FALSE(kept->onHostList);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->record->name, "Width");   // still readable after the context freed its list
    EXPECT_EQ(nxGetLiveAllocationCount(), before);
    propRefRelease(kept);
    HO_Delete(o);
}

TEST(Lookup, RecordByNameIsSilent)
{
    setUp();
    GObject* o = make(gadget());
    goNamedRecord r = goFindRecordByName(o, "tickd");
    ASSERT_NE(r.record, nullptr);
    EXPECT_STREQ(r.record->name, "TickDir");
    r = goFindRecordByName(o, "Col");
    EXPECT_EQ(r.record, nullptr);
    // On a gadget this name makes goFindPropertyOp raise, yet here it yields a record. The rest
    // keeps the class name and drops only the "Factory" prefix.
    r = goFindRecordByName(o, "FactoryWidgetWidth");
    ASSERT_NE(r.record, nullptr);
    EXPECT_EQ(r.kind, propRefFACTORY);
    EXPECT_STREQ(r.rest, "WidgetWidth");
    EXPECT_EQ(r.classNumber, widget().number);
    r = goFindRecordByName(o, "DefaultNosuch");
    EXPECT_EQ(r.record, nullptr);
    HO_Delete(o);
}

} // namespace
