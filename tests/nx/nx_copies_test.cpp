// Shared copies, unsharing, persistent copies and duplicates.
#include "nx_test_util.h"

TEST(NxCopies, SharedCopySharesTheDataUntilUnshared)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 3);
    nxGetPr(a)[0] = 5;
    nxArray* b = nxCreateSharedCopy(a);
    EXPECT_NE(a, b);
    // The two arrays are separate objects that point to one data block.
    EXPECT_EQ(nxGetPr(a), nxGetPr(b));
    // Gives b its own block with the same values. Writing through nxGetPr without this step would
    // change a as well.
    nxUnshareArray(b);
    EXPECT_NE(nxGetPr(a), nxGetPr(b));
    EXPECT_EQ(nxGetPr(b)[0], 5);
    nxGetPr(b)[0] = 6;
    EXPECT_EQ(nxGetPr(a)[0], 5);
}

TEST(NxCopies, DataOutlivesTheArrayItWasMadeFrom)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateNumericMatrix(2, 2, nxINT16_CLASS);
    static_cast<int16_t*>(nxGetData(a))[3] = -7;
    nxArray* b = nxCreateSharedCopy(a);
    // The shared block must stay alive as long as one array still uses it, whichever was created
    // first.
    nxDestroyArray(a);
    EXPECT_EQ(static_cast<int16_t*>(nxGetData(b))[3], -7);
    EXPECT_EQ(nxGetClassID(b), nxINT16_CLASS);
}

TEST(NxCopies, UnsharingALoneArrayKeepsItsData)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    nxGetPi(a)[0] = 3;
    double* pr = nxGetPr(a);
    // With no other array sharing the block there is nothing to copy, so pointers obtained earlier
    // stay valid.
    nxUnshareArray(a);
    EXPECT_EQ(nxGetPr(a), pr);
    EXPECT_EQ(nxGetPi(a)[0], 3);
}

TEST(NxCopies, UnsharedComplexCopyHasPrivateImaginaryData)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    nxGetPi(a)[0] = 3;
    nxArray* b = nxCreateSharedCopy(a);
    // Here the source is unshared, not the copy, and the imaginary block must be separated along
    // with the real one.
    nxUnshareArray(a);
    nxGetPi(a)[0] = 4;
    EXPECT_EQ(nxGetPi(b)[0], 3);
}

TEST(NxCopies, PersistentCopiesSurviveTheContext)
{
    size_t before = nxGetLiveArrayCount();
    nxArray* kept = nullptr;
    nxArray* scoped = nullptr;
    {
        nxCallContext context;
        nxArray* a = nxCreateString("kept");
        // This copy is created off the context's list and so has scope 0 from the start, while
        // scoped begins on the list and is moved off below.
        kept = nxCreateSharedCopyNotOnArrayList(a);
        EXPECT_EQ(nxGetArrayScope(kept), 0);
        scoped = nxCreateDoubleScalar(2);
        EXPECT_EQ(nxGetArrayScope(scoped), 1);
        nxSetArrayScope(scoped, 0);
        EXPECT_EQ(nxGetArrayScope(scoped), 0);
    }
    // The source string went with the context; kept and scoped remain, and must be destroyed by
    // hand.
    EXPECT_EQ(nxGetLiveArrayCount(), before + 2);
    EXPECT_EQ(nxToStdString(kept), "kept");
    EXPECT_EQ(nxGetScalar(scoped), 2);
    nxDestroyArray(kept);
    nxDestroyArray(scoped);
    EXPECT_EQ(nxGetLiveArrayCount(), before);
}

TEST(NxCopies, ScopeOneMakesAPersistentArrayTemporaryAgain)
{
    size_t before = nxGetLiveArrayCount();
    nxArray* a = nullptr;
    {
        nxCallContext outer;
        a = nxCreateDoubleScalar(1);
        nxSetArrayScope(a, 0);
        {
            nxCallContext inner;
            nxSetArrayScope(a, 1);   // onto the inner list
        }
        // Closing the inner context destroyed a although the outer one created it: the array
        // belongs to the context that was current when the scope was set back to 1. The pointer a
        // is invalid now.
        EXPECT_EQ(nxGetLiveArrayCount(), before);
    }
    EXPECT_EQ(nxGetLiveArrayCount(), before);
}

TEST(NxCopies, DuplicateIsDeep)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* cell = nxCreateCellMatrix(1, 1);
    nxArray* inner = nxCreateDoubleMatrix(1, 2);
    nxGetPr(inner)[1] = 9;
    nxSetCell(cell, 0, inner);
    nxArray* dup = nxDuplicateArray(cell);
    ASSERT_NE(nxGetCell(dup, 0), nullptr);
    // The duplicate has its own inner array with its own data, unlike a shared copy, so the write
    // below cannot reach the original.
    EXPECT_NE(nxGetCell(dup, 0), inner);
    EXPECT_NE(nxGetPr(nxGetCell(dup, 0)), nxGetPr(inner));
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(dup, cell, 0));
    nxGetPr(nxGetCell(dup, 0))[1] = 10;
    EXPECT_EQ(nxGetPr(inner)[1], 9);
    nxDestroyArray(cell);   // the duplicate does not depend on it
    EXPECT_EQ(nxGetPr(nxGetCell(dup, 0))[1], 10);
}

TEST(NxCopies, SharedCopyOfACellIsIndependentAfterAStore)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* cell = nxCreateCellMatrix(1, 2);
    nxSetCell(cell, 0, nxCreateString("a"));
    nxArray* copy = nxCreateSharedCopy(cell);
    EXPECT_EQ(nxToStdString(nxGetCell(copy, 0)), "a");
    // The store has to separate the copy's element list first, or the original cell would show "b"
    // too.
    nxSetCell(copy, 0, nxCreateString("b"));   // copy on store
    EXPECT_EQ(nxToStdString(nxGetCell(cell, 0)), "a");
    EXPECT_EQ(nxToStdString(nxGetCell(copy, 0)), "b");
    nxDestroyArray(cell);
    EXPECT_EQ(nxToStdString(nxGetCell(copy, 0)), "b");
}
