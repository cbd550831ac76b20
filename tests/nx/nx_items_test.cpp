// Item arrays (objects, function handles, framework handles, Java objects):
// one reference per element, kept through copies and released on destroy.
#include <map>

#include "nx_test_util.h"

namespace {

std::map<void*, int> refs;   // live references per item

void retain(void* item) { ++refs[item]; }
void release(void* item) { --refs[item]; }

const nxItemOps kHandleOps{"handle", retain, release, nullptr};
const nxItemOps kJavaOps{"java", retain, release, nullptr};
const nxItemOps kNoCountingOps{"myclass", nullptr, nullptr, nullptr};

int itemA, itemB, itemC;

} // namespace

TEST(NxItems, SetItemRetainsNewAndReleasesOld)
{
    NoLeaks noLeaks;
    {
        nxCallContext context;
        nxArray* a = nxCreateItemArray(nxHANDLE_CLASS, 1, 2, &kHandleOps);
        EXPECT_EQ(nxGetClassID(a), nxHANDLE_CLASS);
        EXPECT_EQ(nxGetItemOps(a), &kHandleOps);
        EXPECT_EQ(nxGetItems(a)[0], nullptr);
        nxSetItem(a, 0, &itemA);
        nxSetItem(a, 1, &itemB);
        EXPECT_EQ(refs[&itemA], 1);
        EXPECT_EQ(refs[&itemB], 1);
        nxSetItem(a, 1, &itemC);
        EXPECT_EQ(refs[&itemB], 0);
        EXPECT_EQ(refs[&itemC], 1);
        nxSetItem(a, 0, &itemA);   // same item again: still one reference
        EXPECT_EQ(refs[&itemA], 1);
        EXPECT_EQ(nxGetItems(a)[1], &itemC);
    }
    // The context destroyed the array and its references.
    EXPECT_EQ(refs[&itemA], 0);
    EXPECT_EQ(refs[&itemC], 0);
}

TEST(NxItems, CopiesHoldTheirOwnReferences)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateItemArray(nxJAVA_CLASS, 1, 1, &kJavaOps);
    nxSetItem(a, 0, &itemA);
    nxArray* shared = nxCreateSharedCopy(a);
    nxArray* dup = nxDuplicateArray(a);
    nxDestroyArray(a);
    EXPECT_GE(refs[&itemA], 1);
    EXPECT_EQ(nxGetItems(shared)[0], &itemA);
    EXPECT_EQ(nxGetItems(dup)[0], &itemA);
    nxDestroyArray(shared);
    EXPECT_GE(refs[&itemA], 1);
    nxDestroyArray(dup);
    EXPECT_EQ(refs[&itemA], 0);
}

TEST(NxItems, ItemsInsideCellsAreReleasedWithTheCell)
{
    NoLeaks noLeaks;
    {
        nxCallContext context;
        nxArray* cell = nxCreateCellMatrix(1, 1);
        nxArray* h = nxCreateItemArray(nxHANDLE_CLASS, 1, 1, &kHandleOps);
        nxSetItem(h, 0, &itemB);
        nxSetCell(cell, 0, h);
        nxArray* copy = nxDuplicateArray(cell);
        EXPECT_EQ(refs[&itemB], 2);
        nxDestroyArray(copy);
        EXPECT_EQ(refs[&itemB], 1);
    }
    EXPECT_EQ(refs[&itemB], 0);
}

TEST(NxItems, ClassTestsByName)
{
    nxCallContext context;
    nxArray* h = nxCreateItemArray(nxHANDLE_CLASS, 1, 1, &kHandleOps);
    nxArray* j = nxCreateItemArray(nxJAVA_CLASS, 1, 1, &kJavaOps);
    nxArray* o = nxCreateItemArray(nxOBJECT_CLASS, 1, 1, &kNoCountingOps);
    nxArray* f = nxCreateItemArray(nxFUNCTION_CLASS, 1, 1, nullptr);
    EXPECT_TRUE(nxIsA(h, "handle"));
    EXPECT_FALSE(nxIsA(h, "java"));
    EXPECT_TRUE(nxIsA(j, "java"));
    EXPECT_TRUE(nxIsObject(o));
    EXPECT_TRUE(nxIsA(o, "myclass"));
    EXPECT_FALSE(nxIsA(o, "double"));
    EXPECT_TRUE(nxIsFunctionHandle(f));
    EXPECT_FALSE(nxIsNumeric(h));
    nxSetItem(o, 0, &itemC);   // null retain/release are allowed
    EXPECT_EQ(nxGetItems(o)[0], &itemC);
}

// findobj hands back double handles by converting a handle vector to double.
TEST(NxItems, ConversionToDoubleUsesTheItemsNumericValue)
{
    nxCallContext context;
    static const nxItemOps kNumbered{"handle", retain, release,
                                     [](const void* item) { return item == &itemA ? 7.0 : 8.5; }};
    nxArray* h = nxCreateItemArray(nxHANDLE_CLASS, 1, 3, &kNumbered);
    nxSetItem(h, 0, &itemA);
    nxSetItem(h, 1, &itemB);
    nxArray* d = nxCreateConvertedCopy(h, nxDOUBLE_CLASS);
    ASSERT_TRUE(nxIsDouble(d));
    ASSERT_EQ(nxGetN(d), 3u);
    EXPECT_EQ(nxGetPr(d)[0], 7.0);
    EXPECT_EQ(nxGetPr(d)[1], 8.5);
    EXPECT_EQ(nxGetPr(d)[2], -1.0);   // an empty element
    // Without a numeric value the conversion is refused.
    nxArray* plain = nxCreateItemArray(nxHANDLE_CLASS, 1, 1, &kHandleOps);
    EXPECT_THROW(nxCreateConvertedCopy(plain, nxDOUBLE_CLASS), nxError);
}
