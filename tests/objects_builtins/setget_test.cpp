// set and get through their gateways: every argument form and message, the
// shapes of the answers, abbreviations and cells, and the interrupt state on
// normal and error exits.
#include "builtins_support.h"

using namespace bitest;

namespace {

// One failing call: the gateway, how many outputs are asked for, its inputs and the exact message
// expected. The inputs are made by a function so that they come into being just before the call.
struct ErrorRow {
    const char* what;
    nxGateway gateway;
    int nlhs;
    std::function<std::vector<nxArray*>()> args;
    std::string error;
};

// Runs each row with interrupts on, compares the whole message and checks that the error exit left
// interrupts on. The earlier state is put back after every row, so one row cannot affect the next,
// and the trace names the row that failed.
void runErrorRows(const std::vector<ErrorRow>& rows)
{
    for (const ErrorRow& r : rows) {
        SCOPED_TRACE(r.what);
        const bool before = utSetInterruptEnabled(true);
        EXPECT_EQ(callError(r.gateway, r.nlhs, r.args()), r.error);
        EXPECT_TRUE(utIsInterruptEnabled()) << "interrupts restored after the error";
        utSetInterruptEnabled(before);
    }
}

} // namespace

TEST(BuiltinsSetGet, ArgumentErrors)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    // The gizmo exists just long enough to give its handle, which is read before the delete. Every
    // row that needs a stale handle shares this number.
    const double gone = [] {
        GObject* g = makeGizmo();
        const double h = g->header.handle;
        oxdDeleteObject(g);
        return h;
    }();
    // The three argument count messages get names here because many rows use them. The numbers are
    // the same for set and get.
    const std::string tooFewIn = nxGetNumberedMessage(15), tooManyIn = nxGetNumberedMessage(2),
                      tooManyOut = nxGetNumberedMessage(1);
    // The functions capture a, b and gone by reference, so the rows must run while these are
    // alive, and a and b are deleted after the last row. For set(h, name) scalar means exactly
    // one: two handles and an empty list give the same message. With a value added, the empty list
    // is accepted, as the next test shows.
    runErrorRows({
        {"set without arguments", pxSet, 0, [] { return std::vector<nxArray*>{}; }, tooFewIn},
        {"set with two outputs", pxSet, 2, [&] { return std::vector<nxArray*>{hrow({a})}; }, tooManyOut},
        {"set(h) of two objects", pxSet, 0, [&] { return std::vector<nxArray*>{hrow({a, b})}; },
         "Vector of handles not permitted for set(h)"},
        {"set(h, name) of two objects", pxSet, 1, [&] { return std::vector<nxArray*>{hrow({a, b}), str("Width")}; },
         "Handle must be a scalar when using set to retrieve information"},
        {"set(h, name) of no object", pxSet, 0, [&] { return std::vector<nxArray*>{row({}), str("Width")}; },
         "Handle must be a scalar when using set to retrieve information"},
        {"set of a deleted handle", pxSet, 0, [&] { return std::vector<nxArray*>{num(gone), str("Width"), num(1)}; },
         "Invalid handle"},
        {"set of a text handle", pxSet, 0, [&] { return std::vector<nxArray*>{str("ab"), str("Width"), num(1)}; },
         "Invalid handle"},
        {"set of an unknown property", pxSet, 0, [&] { return std::vector<nxArray*>{hrow({a}), str("Nope"), num(1)}; },
         "Invalid gizmo property: 'Nope'"},
        {"set of a read-only property", pxSet, 0,
         [&] { return std::vector<nxArray*>{hrow({a}), str("ReadOnly"), num(1)}; },
         "Attempt to modify read-only gizmo property: 'ReadOnly'"},
        {"get without arguments", pxGet, 0, [] { return std::vector<nxArray*>{}; }, tooFewIn},
        {"get with three arguments", pxGet, 0,
         [&] { return std::vector<nxArray*>{hrow({a}), str("Width"), str("Count")}; }, tooManyIn},
        {"get with two outputs", pxGet, 2, [&] { return std::vector<nxArray*>{hrow({a})}; }, tooManyOut},
        {"get of a deleted handle", pxGet, 1, [&] { return std::vector<nxArray*>{row({a->header.handle, gone})}; },
         "Invalid handle"},
        {"get of a text handle", pxGet, 1, [&] { return std::vector<nxArray*>{str("a"), str("Width")}; },
         "Invalid handle"},
        {"get of a numeric name", pxGet, 1, [&] { return std::vector<nxArray*>{hrow({a}), num(3)}; },
         "Invalid property name"},
        {"get of an empty name", pxGet, 1, [&] { return std::vector<nxArray*>{hrow({a}), str("")}; },
         "Invalid property name"},
        {"get of a cell with an empty name", pxGet, 1,
         [&] { return std::vector<nxArray*>{hrow({a}), cellRow({str("Width"), str("")})}; },
         "Invalid property name"},
        {"get of a cell with a number", pxGet, 1,
         [&] { return std::vector<nxArray*>{hrow({a}), cellRow({str("Width"), num(1)})}; },
         "Invalid property name"},
        {"get(h) of two objects without an output", pxGet, 0, [&] { return std::vector<nxArray*>{hrow({a, b})}; },
         "Vector of handles not permitted for get(H) with no left hand side"},
        {"get of an unknown name", pxGet, 1, [&] { return std::vector<nxArray*>{hrow({a}), str("Nope")}; },
         "Invalid gizmo property: 'Nope'"},
    });
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

TEST(BuiltinsSetGet, SetWithAbbreviationsAndCells)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    { Call c(pxSet, 0, {hrow({a, b}), str("wid"), num(2), str("LAB"), str("x")}); }
    // "wid" and "LAB" are shortened names in another case for Width and Label. Each name and value
    // pair is applied to every object in the list, so both gizmos change.
    EXPECT_EQ(dataOf(a)->width, 2);
    EXPECT_EQ(dataOf(b)->width, 2);
    EXPECT_STREQ(dataOf(b)->label, "x");
    { Call c(pxSet, 0, {hrow({a}), cellRow({str("Count"), str("Shape")}), cellRow({num(4), str("sq")})}); }
    // Names and values in cells are paired by position: Count gets 4 and Shape gets "sq". Values
    // of a choice property may be shortened as well, and "sq" is stored as 1, the index of
    // "square".
    EXPECT_EQ(dataOf(a)->count, 4);
    EXPECT_EQ(dataOf(a)->shape, 1);
    // A value cell with one row per object.
    nxArray* values = nxCreateCellMatrix(2, 1);
    nxSetCell(values, 0, num(5));
    nxSetCell(values, 1, num(6));
    { Call c(pxSet, 0, {hrow({a, b}), cellRow({str("Width")}), values}); }
    // Rows of the value cell belong to objects and columns to names. With the 2-by-1 cell, a gets
    // 5 from row 1 and b gets 6 from row 2, instead of both getting the same value.
    EXPECT_EQ(dataOf(a)->width, 5);
    EXPECT_EQ(dataOf(b)->width, 6);
    // No objects: nothing set, a 0-by-0 double when an output is asked for.
    Call none(pxSet, 1, {row({}), str("Width"), num(1)});
    ASSERT_NE(none.out(), nullptr);
    EXPECT_TRUE(nxIsDouble(none.out()));
    // Sizes are unsigned, so a sum of 0 means that both are 0.
    EXPECT_EQ(nxGetM(none.out()) + nxGetN(none.out()), 0u);
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

TEST(BuiltinsSetGet, GetShapes)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    // The fields are written directly, not through set, so a failure here points at get alone.
    // Different widths make it visible which object an answer came from.
    dataOf(a)->width = 1;
    dataOf(b)->width = 2;
    {
        Call one(pxGet, 1, {hrow({a}), str("Width")});
        EXPECT_TRUE(nxIsDouble(one.out()));
        EXPECT_EQ(nxGetScalar(one.out()), 1);
    }
    {
        // Without an output the value is still the answer (the host's ans).
        Call ans(pxGet, 0, {hrow({a}), str("wi")});
        ASSERT_NE(ans.out(), nullptr);
        EXPECT_EQ(nxGetScalar(ans.out()), 1);
    }
    {
        Call cell(pxGet, 1, {hrow({a}), cellRow({str("Width")})});
        // A cell of names gives a cell even for one object and one name. The form of the name
        // argument decides this, not the number of values.
        ASSERT_TRUE(nxIsCell(cell.out()));
        EXPECT_EQ(nxGetM(cell.out()), 1u);
        EXPECT_EQ(nxGetN(cell.out()), 1u);
    }
    {
        // Objects in rows, names in columns.
        Call grid(pxGet, 1, {hrow({a, b}), cellRow({str("Width"), str("Label")})});
        // Cells are stored column by column: 0 and 1 hold Width of a and b, 2 and 3 hold Label of
        // a and b. Swapping rows and columns would put "untitled" at index 1.
        nxArray* g = grid.out();
        ASSERT_TRUE(nxIsCell(g));
        ASSERT_EQ(nxGetM(g), 2u);
        ASSERT_EQ(nxGetN(g), 2u);
        EXPECT_EQ(nxGetScalar(nxGetCell(g, 0)), 1);
        EXPECT_EQ(nxGetScalar(nxGetCell(g, 1)), 2);
        EXPECT_EQ(textOf(nxGetCell(g, 2)), "untitled");
        EXPECT_EQ(textOf(nxGetCell(g, 3)), "untitled");
    }
    {
        // Two objects and one text name: an n-by-1 cell.
        Call column(pxGet, 1, {hrow({a, b}), str("Width")});
        ASSERT_TRUE(nxIsCell(column.out()));
        EXPECT_EQ(nxGetM(column.out()), 2u);
        EXPECT_EQ(nxGetN(column.out()), 1u);
    }
    {
        // With no objects there is no value to take a type from, so the name argument decides
        // again: a cell of names gives an empty cell, a text name an empty double.
        Call emptyCell(pxGet, 1, {row({}), cellRow({str("Width")})});
        EXPECT_TRUE(nxIsCell(emptyCell.out()));
        EXPECT_EQ(nxGetNumberOfElements(emptyCell.out()), 0u);
        Call emptyDouble(pxGet, 1, {row({}), str("Width")});
        EXPECT_TRUE(nxIsDouble(emptyDouble.out()));
        EXPECT_EQ(nxGetNumberOfElements(emptyDouble.out()), 0u);
    }
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

TEST(BuiltinsSetGet, GetStructOfOneAndOfSeveral)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    // Only b is changed. The first struct element must show the default width 0.5 and the second
    // 3, which would reveal a swapped order.
    dataOf(b)->width = 3;
    {
        Call one(pxGet, 1, {hrow({a})});
        nxArray* s = one.out();
        ASSERT_TRUE(nxIsStruct(s));
        EXPECT_EQ(nxGetNumberOfElements(s), 1u);
        // Class-table order: sorted by name, ignoring case.
        const int fields = nxGetNumberOfFields(s);
        // More than one field is needed, or the loop below would compare nothing and pass. Each
        // neighbouring pair must be strictly increasing, which also rules out two names that
        // differ in case alone.
        ASSERT_GT(fields, 1);
        for (int f = 1; f < fields; ++f)
            EXPECT_LT(utStrcmpi(nxGetFieldNameByNumber(s, f - 1), nxGetFieldNameByNumber(s, f)), 0);
        EXPECT_EQ(nxGetFieldNumber(s, "Zeta"), -1) << "hidden while HideUndocumented is on";
        // get lists read-only properties, whereas the struct that set returns leaves them out.
        EXPECT_GE(nxGetFieldNumber(s, "ReadOnly"), 0);
        EXPECT_EQ(textOf(nxGetField(s, 0, "Label")), "untitled");
    }
    {
        Call two(pxGet, 1, {hrow({a, b})});
        nxArray* s = two.out();
        ASSERT_TRUE(nxIsStruct(s));
        EXPECT_EQ(nxGetM(s), 2u);
        EXPECT_EQ(nxGetN(s), 1u);
        EXPECT_EQ(nxGetScalar(nxGetField(s, 0, "Width")), 0.5);
        EXPECT_EQ(nxGetScalar(nxGetField(s, 1, "Width")), 3);
    }
    {
        GObject* bare = make(LINE_object);
        // All elements of a struct array share one set of fields, so objects of different classes
        // cannot be combined. An output is asked for because two objects without one fail with
        // another message.
        EXPECT_EQ(callError(pxGet, 1, {hrow({a, bare})}), "Objects must all be of same type");
        oxdDeleteObject(bare);
    }
    {
        // The switch lies outside this test and affects later ones, so it is turned back on once
        // the hidden property has been seen.
        goSetHideUndocumentedForTest(false);
        Call one(pxGet, 1, {hrow({a})});
        EXPECT_GE(nxGetFieldNumber(one.out(), "Zeta"), 0);
        goSetHideUndocumentedForTest(true);
    }
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

TEST(BuiltinsSetGet, SetInfoAnswers)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    {
        // set with a name and no value changes nothing. It answers with the permitted choices as a
        // column cell, in the order of their stored indices: "circle" is 0 and "square" is 1.
        Call shape(pxSet, 1, {hrow({a}), str("Shape")});
        nxArray* c = shape.out();
        ASSERT_TRUE(nxIsCell(c));
        ASSERT_EQ(nxGetM(c), 2u);
        EXPECT_EQ(nxGetN(c), 1u);
        EXPECT_EQ(textOf(nxGetCell(c, 0)), "circle");
        EXPECT_EQ(textOf(nxGetCell(c, 1)), "square");
    }
    {
        goSetHideUndocumentedForTest(false);
        Call shape(pxSet, 1, {hrow({a}), str("Shape")});
        // The two choices seen before plus the alias make 3, so hiding applies to single choices
        // as well as to whole properties.
        EXPECT_EQ(nxGetM(shape.out()), 3u) << "the hidden alias is listed too";
        goSetHideUndocumentedForTest(true);
    }
    {
        // Width has no fixed list of choices. The answer is then a 0-by-0 cell, not an error and
        // not a missing output.
        Call width(pxSet, 1, {hrow({a}), str("Width")});
        ASSERT_TRUE(nxIsCell(width.out()));
        EXPECT_EQ(nxGetM(width.out()), 0u);
        EXPECT_EQ(nxGetN(width.out()), 0u);
    }
    {
        // Without a name the answer is a struct with a field for each settable property, holding
        // what the query by name would give: 2 choices for Shape and an empty cell for Width.
        Call all(pxSet, 1, {hrow({a})});
        nxArray* s = all.out();
        ASSERT_TRUE(nxIsStruct(s));
        EXPECT_EQ(nxGetFieldNumber(s, "ReadOnly"), -1) << "only settable properties";
        ASSERT_GE(nxGetFieldNumber(s, "Shape"), 0);
        EXPECT_EQ(nxGetM(nxGetField(s, 0, "Shape")), 2u);
        EXPECT_TRUE(nxIsCell(nxGetField(s, 0, "Width")));
        EXPECT_EQ(nxGetNumberOfElements(nxGetField(s, 0, "Width")), 0u);
    }
    // Asking for the choices of a read-only property fails with the same message as trying to
    // change it.
    EXPECT_EQ(callError(pxSet, 1, {hrow({a}), str("ReadOnly")}),
              "Attempt to modify read-only gizmo property: 'ReadOnly'");
    // Handle 0 is the root, where factory values are addressed. They are refused with or without
    // an output, even though no value is given.
    EXPECT_EQ(callError(pxSet, 1, {num(0), str("FactoryGizmoWidth")}),
              "Factory properties can only be queried, not set");
    EXPECT_EQ(callError(pxSet, 0, {num(0), str("FactoryGizmoWidth")}),
              "Factory properties can only be queried, not set");
    oxdDeleteObject(a);
}

TEST(BuiltinsSetGet, InterruptsAreRaisedOnlyAfterTheStateIsRestored)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    // It starts as true, so the check after the call can pass only if the hook really ran and saw
    // interrupts off.
    bool enabledInside = true;
    triggerHook() = [&](GObject*, int) {
        enabledInside = utIsInterruptEnabled();
        utRaiseInterrupt();
    };
    const bool before = utSetInterruptEnabled(true);
    // The interrupt raised inside the hook has to wait, since interrupts are off while set runs.
    // It becomes this error once the earlier state is back, and raising it also clears the pending
    // mark.
    EXPECT_EQ(callError(pxSet, 0, {hrow({a}), str("Trigger"), num(1)}), utInterruptMessage());
    EXPECT_FALSE(enabledInside) << "set runs with interrupts off";
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_FALSE(utIsInterruptPending());
    // An error inside the set loop: the state is restored and the pending
    // interrupt is left for later (the error wins).
    triggerHook() = [&](GObject*, int) {
        utRaiseInterrupt();
        nxErrMsgTxt("trigger refused");
    };
    EXPECT_EQ(callError(pxSet, 0, {hrow({a}), str("Trigger"), num(2)}), "trigger refused");
    EXPECT_TRUE(utIsInterruptEnabled());
    // The interrupt was not used up by the error, so it has to be cleared by hand. Otherwise it
    // could surface in the next call made with interrupts on.
    EXPECT_TRUE(utIsInterruptPending());
    utClearInterrupt();
    // With interrupts off before the call nothing is raised.
    triggerHook() = [&](GObject*, int) { utRaiseInterrupt(); };
    // set restores what it found, and here it found interrupts off. The hook's interrupt therefore
    // has no point at which to surface, and the call ends normally.
    utSetInterruptEnabled(false);
    EXPECT_EQ(callError(pxSet, 0, {hrow({a}), str("Trigger"), num(3)}), "(no error)");
    EXPECT_FALSE(utIsInterruptEnabled());
    utClearInterrupt();
    // The hook is stored outside this test and is built to capture locals by reference, so it is
    // emptied before they go out of scope.
    triggerHook() = nullptr;
    utSetInterruptEnabled(before);
    oxdDeleteObject(a);
}

TEST(BuiltinsSetGet, AnObjectDeletedDuringGetIsReported)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    // The number is kept because b cannot be asked for its handle once the hook has deleted it.
    const double hb = b->header.handle;
    // Reading a's Trigger... a's Doom getter deletes b, which comes next.
    doomHook() = [&](GObject* o) {
        if (o == a)
            if (GObject* victim = handle2pointer(hb))
                oxdDeleteObject(victim);
    };
    // Both handles are valid when the call starts. b is gone by the time its turn comes, so get
    // has to look the handle up again just before reading instead of using a pointer taken
    // earlier.
    EXPECT_EQ(callError(pxGet, 1, {hrow({a, b}), str("Doom")}), "Invalid handle");
    doomHook() = nullptr;
    EXPECT_EQ(handle2pointer(hb), nullptr);
    oxdDeleteObject(a);
}
