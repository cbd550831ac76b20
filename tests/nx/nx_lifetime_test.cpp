// Temporaries: array and allocation lists of contexts and gateway calls, freed
// on normal and error exits; folding; persistent arrays; built-in registration.
#include <cstdlib>
#include <cstring>

#include "nx_test_util.h"

namespace {

// Makes temporaries of every kind, then an output; raises when asked to.
void makingGateway(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 1);
    nxCreateDoubleMatrix(10, 10);
    nxArray* cell = nxCreateCellMatrix(1, 1);
    nxSetCell(cell, 0, nxCreateString("temporary"));
    nxMalloc(100);
    nxCalloc(3, 8);
    nxArrayToString(nxCreateString("text"));
    void* p = std::malloc(16);
    nxAddToAllocList(p);
    if (nxGetScalar(prhs[0]) != 0)
        nxErrMsgTxt("gateway failed after %d temporaries", 5);
    nxArray* out = nxCreateDoubleScalar(nxGetScalar(prhs[0]) + 1);
    plhs[0] = out;
}

void outputGateway(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    plhs[0] = nxCreateString("first");
    if (nlhs > 1)
        plhs[1] = nxCreateDoubleScalar(2);
}

void otherGateway(int, nxArray*[], int, nxArray*[]) {}

} // namespace

TEST(NxLifetime, ContextFreesEverythingOnNormalExit)
{
    NoLeaks noLeaks;
    size_t depth = nxGetArrayListDepth();
    {
        nxCallContext context;
        EXPECT_EQ(nxGetArrayListDepth(), depth + 1);
        nxCreateDoubleMatrix(5, 5);
        nxCreateString("x");
        nxMalloc(64);
        nxCalloc(2, 2);
        EXPECT_GT(nxGetLiveArrayCount(), 0u);
    }
    EXPECT_EQ(nxGetArrayListDepth(), depth);
}

TEST(NxLifetime, ContextFreesEverythingWhenAnErrorUnwinds)
{
    NoLeaks noLeaks;
    size_t depth = nxGetArrayListDepth();
    EXPECT_EQ(raisedMessage([] {
                  nxCallContext context;
                  nxCreateDoubleMatrix(5, 5);
                  nxMalloc(64);
                  {
                      nxCallContext inner;
                      nxCreateCellMatrix(2, 2);
                      nxCalloc(4, 4);
                      nxErrMsg(13);
                  }
              }),
              nxGetNumberedMessage(13));
    EXPECT_EQ(nxGetArrayListDepth(), depth);
}

TEST(NxLifetime, InnerContextFreesOnlyItsOwn)
{
    NoLeaks noLeaks;
    nxCallContext outer;
    nxArray* a = nxCreateDoubleScalar(1);
    void* p = nxMalloc(8);
    size_t arrays = nxGetLiveArrayCount(), allocations = nxGetLiveAllocationCount();
    {
        nxCallContext inner;
        nxCreateDoubleScalar(2);
        nxMalloc(8);
    }
    EXPECT_EQ(nxGetLiveArrayCount(), arrays);
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);
    EXPECT_EQ(nxGetScalar(a), 1);
    std::memset(p, 0, 8);   // still valid
}

TEST(NxLifetime, FoldHandsTheListToTheEnclosingOne)
{
    NoLeaks noLeaks;
    nxCallContext outer;
    size_t arrays = nxGetLiveArrayCount();
    nxEnterNewArrayListContext();
    nxArray* a = nxCreateString("folded");
    nxExitAndFoldArrayListContext();
    EXPECT_EQ(nxGetLiveArrayCount(), arrays + 1);
    EXPECT_EQ(nxToStdString(a), "folded");
    nxEnterNewArrayListContext();
    nxCreateString("dropped");
    nxExitArrayListContext();
    EXPECT_EQ(nxGetLiveArrayCount(), arrays + 1);
}

TEST(NxLifetime, AllocationListContexts)
{
    NoLeaks noLeaks;
    nxCallContext outer;
    size_t allocations = nxGetLiveAllocationCount();
    nxEnterNewAllocListContext();
    nxMalloc(10);
    void* kept = nxMalloc(10);
    nxRemoveFromAllocList(kept);
    nxRestorePreviousAllocListContext();
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);
    std::memset(kept, 1, 10);   // survived the list
    nxFree(kept);
}

TEST(NxLifetime, ReallocKeepsTheBlockOnTheListWithItsContents)
{
    NoLeaks noLeaks;
    nxCallContext context;
    size_t allocations = nxGetLiveAllocationCount();
    char* p = static_cast<char*>(nxMalloc(4));
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(nxRealloc(p, 4096));
    EXPECT_STREQ(p, "abc");
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations + 1);
    nxFree(p);
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);
    nxFree(nullptr);
}

TEST(NxLifetime, ImpossibleAllocationRaisesOutOfMemory)
{
    NoLeaks noLeaks;
    nxCallContext context;
    EXPECT_EQ(raisedMessage([] { nxCalloc(SIZE_MAX / 2, 4); }), "Out of memory.");
    EXPECT_EQ(raisedMessage([] { nxCreateDoubleMatrix(SIZE_MAX / 4, 8); }), "Out of memory.");
}

TEST(NxGateway, TemporariesFreedOutputsKept)
{
    NoLeaks noLeaks;
    nxArray* in = nxCreateDoubleScalar(0);
    nxSetArrayScope(in, 0);
    nxArray* out[1] = {nullptr};
    size_t arrays = nxGetLiveArrayCount(), allocations = nxGetLiveAllocationCount();
    nxCallGateway(makingGateway, 1, out, 1, &in);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(nxGetScalar(out[0]), 1);
    EXPECT_EQ(nxGetArrayScope(out[0]), 0);
    EXPECT_EQ(nxGetLiveArrayCount(), arrays + 1);      // only the output
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);
    EXPECT_EQ(nxGetScalar(in), 0);                     // inputs are borrowed
    nxDestroyArray(out[0]);
    nxDestroyArray(in);
}

TEST(NxGateway, EverythingFreedWhenTheGatewayRaises)
{
    NoLeaks noLeaks;
    nxArray* in = nxCreateDoubleScalar(1);
    nxSetArrayScope(in, 0);
    nxArray* out[1] = {nullptr};
    size_t depth = nxGetArrayListDepth();
    EXPECT_EQ(raisedMessage([&] { nxCallGateway(makingGateway, 1, out, 1, &in); }),
              "gateway failed after 5 temporaries");
    EXPECT_EQ(nxGetArrayListDepth(), depth);
    EXPECT_EQ(nxGetScalar(in), 1);
    nxDestroyArray(in);
}

TEST(NxGateway, ArgumentCountErrorsComeFromTheGateway)
{
    NoLeaks noLeaks;
    nxArray* out[1] = {nullptr};
    EXPECT_EQ(raisedMessage([&] { nxCallGateway(makingGateway, 1, out, 0, nullptr); }),
              nxGetNumberedMessage(15));
}

TEST(NxGateway, EveryFilledOutputIsHandedOver)
{
    NoLeaks noLeaks;
    nxArray* out[2] = {nullptr, nullptr};
    nxCallGateway(outputGateway, 2, out, 0, nullptr);
    ASSERT_NE(out[0], nullptr);
    ASSERT_NE(out[1], nullptr);
    EXPECT_EQ(nxToStdString(out[0]), "first");
    EXPECT_EQ(nxGetScalar(out[1]), 2);
    nxDestroyArray(out[0]);
    nxDestroyArray(out[1]);
    // With no output wanted the host still takes the first one.
    nxArray* ans[1] = {nullptr};
    nxCallGateway(outputGateway, 0, ans, 0, nullptr);
    nxDestroyArray(ans[0]);
}

TEST(NxBuiltins, RegistrationAndDispatchOnTheFirstFilledSlot)
{
    InternalFcnEntry table[2] = {};
    table[0].name = "plot";
    table[0].slots[3] = makingGateway;
    table[0].slots[5] = otherGateway;
    table[1].name = "drawnow";
    table[1].slots[0] = otherGateway;
    nxRegisterInternalFcnsFcn reg = nxGetRegisterInternalFcnsFcn();
    ASSERT_NE(reg, nullptr);
    ASSERT_TRUE(reg(2, table));
    EXPECT_EQ(nxFindBuiltin("plot"), makingGateway);
    EXPECT_EQ(nxFindBuiltin("drawnow"), otherGateway);
    EXPECT_EQ(nxFindBuiltin("surf"), nullptr);
    ASSERT_EQ(nxGetBuiltinCount(), 2u);
    EXPECT_STREQ(nxGetBuiltinName(0), "plot");
    EXPECT_STREQ(nxGetBuiltinName(1), "drawnow");
}

TEST(NxBuiltins, RegistrationCanBeMadeToFail)
{
    InternalFcnEntry table[1] = {};
    table[0].name = "figure";
    table[0].slots[0] = otherGateway;
    nxSetRegistrationFailureForTest(true);
    EXPECT_FALSE(nxGetRegisterInternalFcnsFcn()(1, table));
    EXPECT_EQ(nxFindBuiltin("figure"), nullptr);
    nxSetRegistrationFailureForTest(false);
    EXPECT_TRUE(nxGetRegisterInternalFcnsFcn()(1, table));
    EXPECT_EQ(nxFindBuiltin("figure"), otherGateway);
}

// A call that wants no output may pass no output list; the one output the gateway
// may still fill is freed with the call.
TEST(NxGatewayLists, NoOutputListIsAllowed)
{
    size_t before = nxGetLiveArrayCount();
    nxCallGateway([](int, nxArray* plhs[], int, nxArray*[]) { plhs[0] = nxCreateDoubleScalar(1); },
                  0, nullptr, 0, nullptr);
    EXPECT_EQ(nxGetLiveArrayCount(), before);
    EXPECT_THROW(nxCallGateway([](int, nxArray*[], int, nxArray*[]) {}, 0, nullptr, 2, nullptr), nxError);
}
