// Cells and structs: stores take ownership, replacing destroys the old value,
// takes detach, fields are added and removed on every element.
#include "nx_test_util.h"

TEST(NxCells, StoreOwnsReplaceDestroysTakeDetaches)
{
    // Declared before the context, so it is destroyed after it: locals are destroyed in reverse
    // order, and the context's temporaries are gone by then. The other tests that use both keep
    // this order.
    NoLeaks noLeaks;
    nxCallContext context;
    size_t base = nxGetLiveArrayCount();
    nxArray* cell = nxCreateCellMatrix(2, 2);
    EXPECT_TRUE(nxIsCell(cell));
    EXPECT_STREQ(nxGetClassName(cell), "cell");
    EXPECT_EQ(nxGetNumberOfElements(cell), 4u);
    // A cell that was not filled reads as a null pointer, not as an empty array, so callers have
    // to test for it.
    EXPECT_EQ(nxGetCell(cell, 3), nullptr);
    nxArray* a = nxCreateDoubleScalar(1);
    nxSetCell(cell, 3, a);
    EXPECT_EQ(nxGetCell(cell, 3), a);
    // The two arrays are the cell and a; storing moved the pointer in and made no copy.
    EXPECT_EQ(nxGetLiveArrayCount(), base + 2);
    // One array is created and one destroyed, so the count stays at base + 2. The pointer a
    // dangles from here on.
    nxSetCell(cell, 3, nxCreateDoubleScalar(2));   // a is destroyed
    EXPECT_EQ(nxGetLiveArrayCount(), base + 2);
    EXPECT_EQ(nxGetScalar(nxGetCell(cell, 3)), 2);
    // Taking empties the slot and hands the value back to the caller, so destroying the cell later
    // does not touch it.
    nxArray* taken = nxTakeCell(cell, 3);
    EXPECT_EQ(nxGetCell(cell, 3), nullptr);
    EXPECT_EQ(nxGetScalar(taken), 2);
    EXPECT_EQ(nxGetArrayScope(taken), 1);   // a temporary again
    nxSetCell(cell, 0, nxCreateString("x"));
    nxDestroyArray(cell);                   // destroys "x" too
    // Only taken is left above the base; it goes when the context closes.
    EXPECT_EQ(nxGetLiveArrayCount(), base + 1);
}

TEST(NxCells, StoredValuesAreNotFreedTwiceByTheContext)
{
    // The value leaves the array list when stored: closing the context must
    // destroy the cell (and with it the value) exactly once.
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* cell = nxCreateCellMatrix(1, 1);
    nxSetCell(cell, 0, nxCreateDoubleMatrix(3, 3));
    nxArray* persistent = nxCreateCellMatrix(1, 1);
    // Scope 0 removes the cell from the context's list, so the test has to destroy it itself. That
    // also frees the string stored in it afterwards.
    nxSetArrayScope(persistent, 0);
    nxSetCell(persistent, 0, nxCreateString("kept"));
    nxDestroyArray(persistent);
}

TEST(NxCells, NDimensionalCells)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const size_t dims[] = {1, 2, 3};
    nxArray* cell = nxCreateCellArray(3, dims);
    EXPECT_EQ(nxGetNumberOfElements(cell), 6u);
    // Cells are addressed by a linear index; 5 is the last of 1 * 2 * 3 = 6.
    nxSetCell(cell, 5, nxCreateDoubleScalar(5));
    EXPECT_EQ(nxGetScalar(nxGetCell(cell, 5)), 5);
}

TEST(NxStructs, FieldsInOrderAndPerElementValues)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const char* names[] = {"cdata", "colormap"};
    nxArray* s = nxCreateStructMatrix(2, 1, 2, names);
    EXPECT_TRUE(nxIsStruct(s));
    EXPECT_STREQ(nxGetClassName(s), "struct");
    ASSERT_EQ(nxGetNumberOfFields(s), 2);
    EXPECT_STREQ(nxGetFieldNameByNumber(s, 0), "cdata");
    EXPECT_STREQ(nxGetFieldNameByNumber(s, 1), "colormap");
    EXPECT_EQ(nxGetFieldNumber(s, "colormap"), 1);
    EXPECT_EQ(nxGetFieldNumber(s, "Colormap"), -1);   // case-sensitive
    EXPECT_EQ(nxGetFieldByNumber(s, 1, 0), nullptr);
    // The arguments are element, then field. Element 1 gets a value here while element 0 keeps its
    // null.
    nxSetFieldByNumber(s, 1, 0, nxCreateDoubleScalar(7));
    EXPECT_EQ(nxGetScalar(nxGetField(s, 1, "cdata")), 7);
    EXPECT_EQ(nxGetField(s, 0, "cdata"), nullptr);
    // An unset field and an unknown field both read as null. nxGetFieldNumber tells them apart,
    // giving -1 for an unknown name.
    EXPECT_EQ(nxGetField(s, 0, "missing"), nullptr);
}

TEST(NxStructs, SetFieldAddsTheFieldToEveryElement)
{
    NoLeaks noLeaks;
    nxCallContext context;
    // A struct array may start with no fields, in which case the name list may be null.
    nxArray* s = nxCreateStructMatrix(1, 3, 0, nullptr);
    EXPECT_EQ(nxGetNumberOfFields(s), 0);
    // Storing into element 2 creates the field for all three elements; the others read as null
    // until they are set.
    nxSetField(s, 2, "Type", nxCreateString("figure"));
    ASSERT_EQ(nxGetNumberOfFields(s), 1);
    EXPECT_EQ(nxGetField(s, 0, "Type"), nullptr);
    EXPECT_EQ(nxToStdString(nxGetField(s, 2, "Type")), "figure");
    // The return value is the field's number: "Type" already holds 0, so the new field becomes 1.
    EXPECT_EQ(nxAddField(s, "Handle"), 1);
    EXPECT_EQ(nxAddField(s, "Type"), 0);   // an existing field keeps its number
    EXPECT_EQ(nxGetNumberOfFields(s), 2);
}

TEST(NxStructs, RemoveFieldDestroysItsValues)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const char* names[] = {"a", "b", "c"};
    nxArray* s = nxCreateStructMatrix(1, 2, 3, names);
    // Counted after the struct is made, so just the field values show up in the differences.
    size_t base = nxGetLiveArrayCount();
    nxSetFieldByNumber(s, 0, 1, nxCreateDoubleScalar(1));
    nxSetFieldByNumber(s, 1, 1, nxCreateDoubleScalar(2));
    nxSetFieldByNumber(s, 1, 2, nxCreateString("c1"));
    EXPECT_EQ(nxGetLiveArrayCount(), base + 3);
    // Removes field "b" and the values it held in both elements, so the count falls from base + 3
    // to base + 1.
    nxRemoveField(s, 1);
    EXPECT_EQ(nxGetLiveArrayCount(), base + 1);
    ASSERT_EQ(nxGetNumberOfFields(s), 2);
    // Fields after the removed one move down: "c" was number 2 and is now 1. Field numbers kept
    // from before a removal are stale.
    EXPECT_STREQ(nxGetFieldNameByNumber(s, 1), "c");
    EXPECT_EQ(nxToStdString(nxGetFieldByNumber(s, 1, 1)), "c1");
}

TEST(NxStructs, TakeFieldDetachesAndMovesBetweenStructs)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const char* names[] = {"Children"};
    nxArray* from = nxCreateStructMatrix(1, 1, 1, names);
    nxArray* to = nxCreateStructMatrix(1, 1, 1, names);
    nxSetFieldByNumber(from, 0, 0, nxCreateDoubleMatrix(0, 1));
    // Once taken, the value no longer belongs to the source struct, so destroying that struct
    // leaves v valid in its new owner.
    nxArray* v = nxTakeFieldByNumber(from, 0, 0);
    EXPECT_EQ(nxGetFieldByNumber(from, 0, 0), nullptr);
    nxSetFieldByNumber(to, 0, 0, v);
    nxDestroyArray(from);
    EXPECT_EQ(nxGetFieldByNumber(to, 0, 0), v);
    EXPECT_EQ(nxGetN(v), 1u);
}

TEST(NxStructs, EmptyAndNDimensionalStructs)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const char* names[] = {"x"};
    // A 0-by-0 struct has no elements but still carries its field list.
    nxArray* none = nxCreateStructMatrix(0, 0, 1, names);
    EXPECT_TRUE(nxIsEmpty(none));
    EXPECT_EQ(nxGetNumberOfFields(none), 1);
    const size_t dims[] = {2, 1, 2};
    nxArray* s = nxCreateStructArray(3, dims, 1, names);
    EXPECT_EQ(nxGetNumberOfElements(s), 4u);
    nxSetFieldByNumber(s, 3, 0, nxCreateDoubleScalar(3));
    EXPECT_EQ(nxGetScalar(nxGetFieldByNumber(s, 3, 0)), 3);
}

// Regression: a cell nested 200 000 deep (c = {c} in a loop) crashed freeing,
// copying and comparing it, each of which walks the levels recursively. Storing
// is refused past nxMaxNesting levels, through cells and structs alike.
TEST(NxNesting, StoresPastTheLimitAreRefusedAndDeepValuesStayUsable)
{
    NoLeaks noLeaks;
    nxCallContext context;
    // Built from nxMaxNesting, so a changed limit does not break the expected text.
    const std::string refused = "Cells and structs cannot be nested more than " +
                                std::to_string(nxMaxNesting) + " levels deep.";
    struct Way {
        const char* name;
        bool cell;
    } ways[] = {{"cells", true}, {"structs", false}};
    const char* field[] = {"f"};
    for (const Way& way : ways) {
        // Adds one level around inner. If the store is refused, the error leaves the lambda before
        // it returns; outer stays with the context, and inner is still the caller's and can be
        // used again.
        auto wrap = [&](nxArray* inner) {
            nxArray* outer = way.cell ? nxCreateCellMatrix(1, 1) : nxCreateStructMatrix(1, 1, 1, field);
            if (way.cell)
                nxSetCell(outer, 0, inner);
            else
                nxSetFieldByNumber(outer, 0, 0, inner);
            return outer;
        };
        nxArray* deep = nxCreateDoubleScalar(1);   // no level: not a cell or struct
        // After the loop deep has exactly nxMaxNesting levels, the largest value allowed, so one
        // more wrap must fail.
        for (size_t level = 1; level <= nxMaxNesting; ++level)
            deep = wrap(deep);
        EXPECT_EQ(raisedMessage([&] { wrap(deep); }), refused) << way.name;
        // Mixed: a struct inside the cells counts as a level too.
        nxArray* mixed = way.cell ? nxCreateStructMatrix(1, 1, 1, field) : nxCreateCellMatrix(1, 1);
        EXPECT_EQ(raisedMessage([&] {
                      if (way.cell) nxSetFieldByNumber(mixed, 0, 0, deep);
                      else nxSetCell(mixed, 0, deep);
                  }),
                  refused)
            << way.name;
        EXPECT_EQ(way.cell ? nxGetCell(mixed, 0) : nxGetFieldByNumber(mixed, 0, 0), nullptr)
            << "a refused store leaves the container as it was";
        // The deepest allowed value can be copied, compared and freed.
        nxArray* copy = nxDuplicateArray(deep);
        // Duplicating and comparing both walk the full depth, so they run here at the limit.
        EXPECT_TRUE(nxAreMatricesEqualNanOptional(copy, deep, 0)) << way.name;
        // A shared copy keeps the bound: wrapping it is refused as well.
        nxArray* shared = nxCreateSharedCopy(deep);
        // The depth has to carry over to a shared copy; otherwise copying and wrapping by turns
        // could get past the limit.
        EXPECT_EQ(raisedMessage([&] { wrap(shared); }), refused) << way.name;
        nxDestroyArray(copy);
        nxDestroyArray(shared);
        nxDestroyArray(mixed);
        // Destroyed explicitly so that freeing at full depth runs inside the loop for each kind of
        // container.
        nxDestroyArray(deep);
    }
}
