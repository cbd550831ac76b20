// Property/value pairs: counting and splitting, every parsing message, cells
// and structs, the set path with held interfaces when a setter's callback
// deletes objects, the property-error mode during a set, and creation with
// Parent pairs moved last.
#include <gtest/gtest.h>

#include <vector>

#include "engine_test_class.h"

using namespace enginetest;

namespace {

// Builds argument lists from nxArray values and runs them through counting, parsing, setting and
// creation, reading the results back from the gadgets with dataOf. cellOf fills its matrix by
// linear index, which runs down the columns, so with two rows the first two items form column 0;
// the item count has to be a multiple of rows. Setter side effects are injected through
// triggerHook, which outlives a single set call and is therefore put back to nullptr before the
// locals its lambda captured go out of scope.
nxArray* cellOf(std::initializer_list<nxArray*> items, size_t rows = 1)
{
    const size_t n = items.size();
    nxArray* c = nxCreateCellMatrix(rows, n / rows);
    size_t i = 0;
    for (nxArray* a : items)
        nxSetCell(c, i++, a);
    return c;
}

nxArray* str(const char* s) { return nxCreateString(s); }
nxArray* num(double v) { return nxCreateDoubleScalar(v); }

struct CountRow {
    const char* what;
    // A function rather than a ready list, so a row's arguments are built only when the loop
    // reaches it.
    std::function<std::vector<const nxArray*>()> args;
    // pairs counts cell entries and struct fields one by one, consumed counts trailing arguments,
    // and first is the index where they begin. In every row first plus consumed equals the number
    // of arguments.
    int pairs, consumed, first;
};

TEST(Pairs, CountingFromTheEnd)
{
    setUp();
    nxCallContext context;
    nxArray* s2 = nxCreateStructMatrix(1, 1, 0, nullptr);
    nxSetField(s2, 0, "Width", num(1));
    nxSetField(s2, 0, "Count", num(2));
    // In the first row the leading number stays positional, so the pairs start at index 1 and take
    // 4 of the 5 arguments. A one-name cell with a two-row value cell is still 1 pair, because
    // rows stand for objects. The text pair followed by the two-field struct gives 1 + 2 = 3.
    const CountRow rows[] = {
        {"names and values", [] { return std::vector<const nxArray*>{num(1), str("Width"), num(2), str("Count"), num(3)}; },
         2, 4, 1},
        {"cells", [] { return std::vector<const nxArray*>{cellOf({str("Width"), str("Count")}), cellOf({num(1), num(2)})}; },
         2, 2, 0},
        {"value cell with a row per object",
         [] { return std::vector<const nxArray*>{cellOf({str("Width")}), cellOf({num(1), num(2)}, 2)}; }, 1, 2, 0},
        {"struct after a text pair", [&] { return std::vector<const nxArray*>{str("Label"), str("x"), s2}; }, 3, 3, 0},
        {"struct as the value of a name", [&] { return std::vector<const nxArray*>{str("Data"), s2}; }, 3, 2, 0},
        {"positional arguments only", [] { return std::vector<const nxArray*>{num(1), num(2)}; }, 0, 0, 2},
        {"nothing", [] { return std::vector<const nxArray*>{}; }, 0, 0, 0},
    };
    for (const CountRow& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<const nxArray*> a = r.args();
        // -1 is no expected result, so an output left unwritten shows up.
        int consumed = -1, first = -1;
        EXPECT_EQ(goCountPairArgs(static_cast<int>(a.size()), a.data(), &consumed, &first), r.pairs);
        EXPECT_EQ(consumed, r.consumed);
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(goSplitPairArgs(static_cast<int>(a.size()), a.data()), r.first);
    }
}

struct ParseErrorRow {
    const char* what;
    std::function<std::vector<const nxArray*>()> args;
    // How many of the two gadgets are passed; the row count of a value cell is checked against it.
    int objects;
    const char* error;
};

TEST(Pairs, EveryParsingMessage)
{
    setUp();
    GObject* a = make(gadget());
    GObject* b = make(gadget());
    GObject* objects[] = {a, b};
    nxCallContext context;
    // The two cell-shape rows each break one rule only. Six values in 3 rows make 2 columns, which
    // suits the two names but not the two objects. Four values in 2 rows suit the two objects, but
    // leave 2 columns for four names.
    const ParseErrorRow rows[] = {
        {"cell sizes", [] { return std::vector<const nxArray*>{cellOf({str("Width"), str("Count")}), cellOf({num(1), num(2), num(3)})}; },
         1, "Size mismatch in Param Cell / Value Cell pair"},
        {"unused argument", [] { return std::vector<const nxArray*>{num(1), str("Width"), num(2)}; }, 1,
         "Invalid parameter/value pair arguments"},
        {"empty name cell", [] { return std::vector<const nxArray*>{cellOf({str("Width"), str("")}), cellOf({num(1), num(2)})}; },
         1, "Empty cells not allowed in cell array of parameter names"},
        {"non-text name cell", [] { return std::vector<const nxArray*>{cellOf({str("Width"), num(3)}), cellOf({num(1), num(2)})}; },
         1, "Empty cells not allowed in cell array of parameter names"},
        {"value rows", [] { return std::vector<const nxArray*>{cellOf({str("Width"), str("Count")}), cellOf({num(1), num(2), num(3), num(4), num(5), num(6)}, 3)}; },
         2, "Value cell array handle dimension must match handle vector length"},
        {"value columns", [] { return std::vector<const nxArray*>{cellOf({str("Width"), str("Count"), str("Label"), str("Shape")}), cellOf({num(1), num(2), num(3), num(4)}, 2)}; },
         2, "Value cell array must have one value for each property specified"},
        {"lone name", [] { return std::vector<const nxArray*>{str("Width"), num(1), str("Count")}; }, 1,
         "Invalid parameter/value pair arguments"},
        {"bad name in mode 1", [] { return std::vector<const nxArray*>{str("Nosuch"), num(1)}; }, 1,
         "Invalid gadget property: 'Nosuch'"},
        {"ambiguous name", [] { return std::vector<const nxArray*>{str("Col"), num(1)}; }, 1,
         "Ambiguous gadget property: 'Col'"},
    };
    for (const ParseErrorRow& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<const nxArray*> args = r.args();
        EXPECT_EQ(errorOf([&] { goParsePairArgs(objects, r.objects, args.data(), static_cast<int>(args.size())); }),
                  r.error);
    }
    HO_Delete(a);
    HO_Delete(b);
}

TEST(Pairs, MissingValueOfACellOfNames)
{
    setUp();
    GObject* a = make(gadget());
    nxCallContext context;
    // A struct whose field list is counted but a trailing names cell without values.
    const nxArray* args[] = {str("Width"), num(1), cellOf({str("Count")})};
    int consumed = 0;
    // The null last argument shows that the caller may leave out the first index. Not even the
    // complete Width pair in front of the cell is counted.
    goCountPairArgs(3, args, &consumed, nullptr);
    EXPECT_EQ(consumed, 0) << "a trailing cell without a value cell ends the walk at once";
    EXPECT_EQ(errorOf([&] { goParsePairArgs(&a, 1, args, 3); }), "Invalid parameter/value pair arguments");
    HO_Delete(a);
}

TEST(Pairs, CellsAndStructsReachEveryObject)
{
    setUp();
    GObject* a = make(gadget());
    GObject* b = make(gadget());
    GObject* objects[] = {a, b};
    nxCallContext context;
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    nxSetField(s, 0, "Count", num(5));
    const nxArray* args[] = {cellOf({str("Width"), str("Label")}), cellOf({num(1), str("one"), num(2), str("two")}, 2)};
    // Rows: object a takes row 0 (Width 1, Label one); b takes row 1.
    nxArray* values = const_cast<nxArray*>(args[1]);
    // Slots 0 and 1 are the Width column for a and b, and slots 2 and 3 are the Label column. This
    // replaces the order given to cellOf, which would have put "one" into the Width column.
    nxSetCell(values, 0, num(1));
    nxSetCell(values, 1, num(2));
    nxSetCell(values, 2, str("one"));
    nxSetCell(values, 3, str("two"));
    goSetObjectsFromArgs(objects, 2, args, 2);
    EXPECT_EQ(dataOf(a)->width, 1);
    EXPECT_EQ(dataOf(b)->width, 2);
    EXPECT_STREQ(dataOf(a)->label, "one");
    EXPECT_STREQ(dataOf(b)->label, "two");
    // A text pair and a struct in one call. The struct has a single element, so both objects
    // receive its Count of 5.
    const nxArray* structArgs[] = {str("Shape"), str("square"), s};
    goSetObjectsFromArgs(objects, 2, structArgs, 3);
    EXPECT_EQ(dataOf(a)->count, 5);
    EXPECT_EQ(dataOf(b)->count, 5);
    EXPECT_EQ(dataOf(b)->shape, 1);
    HO_Delete(a);
    HO_Delete(b);
}

TEST(Pairs, ModeZeroSkipsAnInvalidNameAndAppliesTheRest)
{
    setUp();
    GObject* a = make(gadget());
    nxCallContext context;
    goPropertyErrorModeScope quiet(0);
    const nxArray* args[] = {str("Width"), num(8), str("Nosuch"), num(1), str("Count"), num(3)};
    goSetObjectsFromArgs(&a, 1, args, 6);
    EXPECT_EQ(dataOf(a)->width, 8);
    // The skipped name has to take its value with it; otherwise the 1 after "Nosuch" would shift
    // the pairs and Count would not get 3.
    EXPECT_EQ(dataOf(a)->count, 3);
    HO_Delete(a);
}

TEST(Pairs, MissingReferenceRaisesInvalidPropertyName)
{
    setUp();
    GObject* a = make(gadget());
    nxCallContext context;
    // Calls the setting step directly with a null reference in the list, bypassing the parser.
    PropRef* refs[] = {nullptr};
    const nxArray* values[] = {num(1)};
    EXPECT_EQ(errorOf([&] { goSetPairsProtected(a, refs, values, 1); }), "Invalid property name");
    HO_Delete(a);
}

// A setter's callback deletes the object being set, then another object of
// the same set: the interfaces stay held, the rest of the pairs and the
// deleted object are skipped with "Invalid handle" (run under the sanitizer
// build to show that nothing freed is touched).
TEST(Pairs, ObjectDeletedBySetterIsSkipped)
{
    setUp();
    GObject* a = make(gadget());
    GObject* b = make(gadget());
    GObject* c = make(gadget());
    // Saved now because a and b cannot be read once they are deleted. The extra references taken
    // below keep both interfaces valid for the checks after the set.
    OXInterface* ia = a->oxi;
    OXInterface* ib = b->oxi;
    oxiGetReference(ia);
    oxiGetReference(ib);
    // Acts only for a with the value 1. The setter therefore returns into an object that no longer
    // exists, with the Width pair still to come and b next in line.
    triggerHook() = [&](GObject* o, int v) {
        if (o == a && v == 1) {
            HO_Delete(b);
            HO_Delete(a);
        }
    };
    GObject* objects[] = {a, b, c};
    const double widthOfC = dataOf(c)->width;
    nxCallContext context;
    const nxArray* args[] = {str("Trigger"), num(1), str("Width"), num(6)};
    std::string error = errorOf([&] { goSetObjectsFromArgs(objects, 3, args, 4); });
    EXPECT_EQ(error, "Invalid handle");
    EXPECT_TRUE(oxiIsDestroyed(ia));
    EXPECT_TRUE(oxiIsDestroyed(ib));
    EXPECT_EQ(oxiGetReferenceCount(ia), 1) << "the loop released its holds";
    EXPECT_EQ(dataOf(c)->width, widthOfC) << "the error stopped the loop before c";
    // The set ended by raising, and the counter must be back at 0 all the same.
    EXPECT_EQ(goInsideSet, 0);
    // Mode 0: both deleted objects are skipped silently and c is set.
    GObject* d = make(gadget());
    GObject* e = make(gadget());
    // The first hook compares against a, which is gone, so the second round installs its own for
    // the new objects d and e.
    triggerHook() = [&](GObject* o, int v) {
        if (o == d && v == 1) {
            HO_Delete(e);
            HO_Delete(d);
        }
    };
    // c comes last, so it gets its Width of 6 only if the loop passes over both deleted objects.
    // Its own Trigger also runs the hook, but does not match d.
    GObject* more[] = {d, e, c};
    {
        goPropertyErrorModeScope quiet(0);
        EXPECT_EQ(errorOf([&] { goSetObjectsFromArgs(more, 3, args, 4); }), "(no error)");
    }
    EXPECT_EQ(dataOf(c)->width, 6);
    triggerHook() = nullptr;
    // Gives back the test's own references, the last ones held on ia by the count checked above.
    oxiReleaseReference(ia);
    oxiReleaseReference(ib);
    HO_Delete(c);
}

TEST(Pairs, CreationMovesParentPairsLastAndUsesTheDefaultParent)
{
    setUp();
    GObject* p1 = make(widget());
    GObject* p2 = make(widget());
    GObject* o = static_cast<GObject*>(utCreateTQObject(gadget().number));
    nxCallContext context;
    // The Trigger setter sees the parent at the time it runs.
    GObject* parentWhenTriggered = reinterpret_cast<GObject*>(1);
    triggerHook() = [&](GObject* obj, int) { parentWhenTriggered = goParentObject(obj); };
    // The lower-case "parent" counts as a Parent pair as well. Applied order: Trigger, then p1,
    // then p2.
    const nxArray* args[] = {str("Parent"), num(p1->header.handle), str("Trigger"), num(1), str("parent"),
                             num(p2->header.handle)};
    bool given = goSetCreationPairs(&o, 1, 6, args, nullptr, nullptr, nullptr, nullptr);
    triggerHook() = nullptr;
    EXPECT_TRUE(given);
    EXPECT_EQ(parentWhenTriggered, nullptr) << "Parent pairs are applied after the others";
    EXPECT_EQ(goParentObject(o), p2) << "the last Parent pair wins";
    EXPECT_EQ(oxiGetState(o->oxi), oxSTATE_LIVE);
    HO_Delete(o);

    GObject* q = static_cast<GObject*>(utCreateTQObject(gadget().number));
    // One struct serves both callbacks: the first reads parent from it, the second counts its
    // calls in posts.
    struct Ctx {
        GObject* parent;
        int posts = 0;
    } ctx{p1};
    const nxArray* noParent[] = {str("Width"), num(2)};
    // With no Parent pair in the arguments, the parent comes from the first callback. The result
    // is false even so, since it reports whether the caller gave a Parent pair, not whether a
    // parent was set.
    given = goSetCreationPairs(
        &q, 1, 2, noParent, [](void* arg) { return static_cast<Ctx*>(arg)->parent; }, &ctx,
        [](GObject*, void* data) { ++static_cast<Ctx*>(data)->posts; }, &ctx);
    EXPECT_FALSE(given);
    EXPECT_EQ(goParentObject(q), p1);
    EXPECT_EQ(dataOf(q)->width, 2);
    // One object was created, so the second callback ran once.
    EXPECT_EQ(ctx.posts, 1);
    HO_Delete(q);

    GObject* r = static_cast<GObject*>(utCreateTQObject(gadget().number));
    const nxArray* badParent[] = {str("Parent"), num(987654.5)};
    EXPECT_EQ(errorOf([&] { goSetCreationPairs(&r, 1, 2, badParent, nullptr, nullptr, nullptr, nullptr); }),
              "Invalid parent");
    // The failed creation leaves r in existence, and the test still has to delete it.
    HO_Delete(r);
    HO_Delete(p1);
    HO_Delete(p2);
}

} // namespace
