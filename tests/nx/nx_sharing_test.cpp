// Changes to one of several arrays that share a data block must not show in
// the others, except writes through the data pointers (which is what
// nxUnshareArray exists for).
#include <cstdint>

#include "nx_test_util.h"

namespace {

void returnInputGateway(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    plhs[0] = prhs[0];
}

void nestedGateway(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxArray* inner[1] = {nullptr};
    nxCallGateway(returnInputGateway, 1, inner, nrhs, prhs);
    nxSetArrayScope(inner[0], 1);   // a temporary of this call again
    nxCreateDoubleMatrix(3, 3);
    plhs[0] = nxCreateDoubleScalar(nxGetScalar(inner[0]) * 2);
}

} // namespace

TEST(NxSharing, TakeCellFromASharedCopyLeavesTheOriginal)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateCellMatrix(1, 1);
    nxSetCell(a, 0, nxCreateString("x"));
    nxArray* b = nxCreateSharedCopy(a);
    nxArray* taken = nxTakeCell(b, 0);
    EXPECT_EQ(nxToStdString(taken), "x");
    ASSERT_NE(nxGetCell(a, 0), nullptr);
    EXPECT_EQ(nxToStdString(nxGetCell(a, 0)), "x");
    EXPECT_EQ(nxGetCell(b, 0), nullptr);
}

TEST(NxSharing, FieldChangesOnASharedStructStayLocal)
{
    NoLeaks noLeaks;
    nxCallContext context;
    const char* names[] = {"a", "b"};
    nxArray* s = nxCreateStructMatrix(1, 1, 2, names);
    nxSetFieldByNumber(s, 0, 0, nxCreateDoubleScalar(1));
    nxArray* copy = nxCreateSharedCopy(s);
    nxSetFieldByNumber(copy, 0, 0, nxCreateDoubleScalar(2));
    EXPECT_EQ(nxGetScalar(nxGetFieldByNumber(s, 0, 0)), 1);
    nxArray* copy2 = nxCreateSharedCopy(s);
    nxRemoveField(copy2, 0);
    EXPECT_EQ(nxGetNumberOfFields(s), 2);
    EXPECT_EQ(nxGetScalar(nxGetFieldByNumber(s, 0, 0)), 1);
    nxArray* copy3 = nxCreateSharedCopy(s);
    EXPECT_EQ(nxAddField(copy3, "c"), 2);
    EXPECT_EQ(nxGetNumberOfFields(s), 2);
    nxArray* copy4 = nxCreateSharedCopy(s);
    nxArray* taken = nxTakeFieldByNumber(copy4, 0, 0);
    EXPECT_EQ(nxGetScalar(taken), 1);
    ASSERT_NE(nxGetFieldByNumber(s, 0, 0), nullptr);
    EXPECT_EQ(nxGetScalar(nxGetFieldByNumber(s, 0, 0)), 1);
}

TEST(NxSharing, SetPrOnASharedCopyReplacesOnlyItsOwnBlock)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 2);
    nxGetPr(a)[1] = 5;
    nxArray* b = nxCreateSharedCopy(a);
    double* block = static_cast<double*>(nxCalloc(2, sizeof(double)));
    block[1] = 6;
    nxSetPr(b, block);
    EXPECT_EQ(nxGetPr(a)[1], 5);
    EXPECT_EQ(nxGetPr(b)[1], 6);
    nxDestroyArray(a);
    EXPECT_EQ(nxGetPr(b)[1], 6);
}

TEST(NxSharing, ReshapingASharedCopyKeepsTheOriginalShape)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(2, 3);
    nxArray* b = nxCreateSharedCopy(a);
    nxSetN(b, 2);
    nxSetM(b, 3);
    EXPECT_EQ(nxGetM(a), 2u);
    EXPECT_EQ(nxGetN(a), 3u);
    EXPECT_EQ(nxGetNumberOfElements(b), 6u);
}

TEST(NxSharing, SizesBeyondTheDataBlockAreRefused)
{
    // Growing the counts past the block would read past its end.
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(2, 3);
    EXPECT_NE(raisedMessage([&] { nxSetM(a, 3); }), "<no error>");
    EXPECT_EQ(nxGetM(a), 2u);
    nxSetN(a, 1);   // shrinking is fine
    nxSetN(a, 3);   // and back within the block
    EXPECT_EQ(nxGetNumberOfElements(a), 6u);
}

TEST(NxSharing, PersistentCopyOfACellKeepsItsElements)
{
    size_t before = nxGetLiveArrayCount();
    nxArray* kept = nullptr;
    {
        nxCallContext context;
        nxArray* cell = nxCreateCellMatrix(1, 2);
        nxSetCell(cell, 1, nxCreateString("UserData"));
        kept = nxCreateSharedCopyNotOnArrayList(cell);
    }
    ASSERT_NE(nxGetCell(kept, 1), nullptr);
    EXPECT_EQ(nxToStdString(nxGetCell(kept, 1)), "UserData");
    nxDestroyArray(kept);
    EXPECT_EQ(nxGetLiveArrayCount(), before);
}

TEST(NxSharing, GatewayReturningItsInputGivesTheCallerTwoArraysToDestroy)
{
    NoLeaks noLeaks;
    nxArray* in = nxCreateDoubleScalar(4);
    nxSetArrayScope(in, 0);
    nxArray* out[1] = {nullptr};
    nxCallGateway(returnInputGateway, 1, out, 1, &in);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(nxGetScalar(out[0]), 4);
    if (out[0] != in)
        nxDestroyArray(out[0]);
    nxDestroyArray(in);
}

TEST(NxSharing, NestedGatewayCallsFreeTheirOwnTemporaries)
{
    NoLeaks noLeaks;
    nxArray* in = nxCreateDoubleScalar(4);
    nxSetArrayScope(in, 0);
    nxArray* out[1] = {nullptr};
    nxCallGateway(nestedGateway, 1, out, 1, &in);
    EXPECT_EQ(nxGetScalar(out[0]), 8);
    nxDestroyArray(out[0]);
    nxDestroyArray(in);
}

TEST(NxSharing, ScalarOfOtherClasses)
{
    nxCallContext context;
    nxArray* u = nxCreateNumericMatrix(1, 1, nxUINT8_CLASS);
    static_cast<uint8_t*>(nxGetData(u))[0] = 200;
    EXPECT_EQ(nxGetScalar(u), 200);
    EXPECT_EQ(nxGetScalar(nxCreateString("A")), 65);
    nxArray* i = nxCreateNumericMatrix(1, 1, nxINT32_CLASS);
    static_cast<int32_t*>(nxGetData(i))[0] = -5;
    EXPECT_EQ(nxGetScalar(i), -5);
}

TEST(NxSharing, TransposeRefusesNDimensionalArrays)
{
    nxCallContext context;
    const size_t dims[] = {2, 2, 2};
    nxArray* a = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    EXPECT_NE(raisedMessage([&] { nxTranspose(a); }), "<no error>");
    nxArray* s = nxCreateString("abc");
    nxArray* t = nxTranspose(s);
    EXPECT_EQ(nxGetM(t), 3u);
    EXPECT_EQ(nxGetChars(t)[2], u'c');
}
