// Objects from host values: numeric handles, class checks and the messages.
#include "values_test_util.h"

#include "include/tqpx_handles.h"
#include "objects/hobject.h"

using HandlesTest = ValuesTest;

TEST_F(HandlesTest, NumericHandlesResolveToHObjects)
{
    // The object lives on the stack, so the test frees only the array it gets back and never the
    // object.
    HObject h;
    hoConstruct(&h);
    EXPECT_EQ(Matrix_to_HObject(row({h.handle})), &h);
    // An HObject that is not a GObject.
    EXPECT_EQ(errorOf([&] { Matrix_to_GObject(row({h.handle})); }), "Invalid object handle");
    size_t n = 0;
    // The same handle given twice yields two entries, so the list keeps its duplicates. The array
    // belongs to the caller.
    HObject** all = Matrix_to_HObjects(row({h.handle, h.handle}), &n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(all[1], &h);
    nxFree(all);
    // The number is saved first because the test needs it after the object has given up its
    // handle.
    double stale = h.handle;
    hoReleaseHandle(&h);
    EXPECT_EQ(errorOf([&] { Matrix_to_HObject(row({stale})); }), "Invalid object handle");
    EXPECT_EQ(errorOf([&] { Matrix_to_HObjects(row({stale}), &n); }), "Invalid handle");
}

TEST_F(HandlesTest, Messages)
{
    EXPECT_EQ(errorOf([] { Matrix_to_HObject(str("gcf")); }), "Value must be a handle");
    EXPECT_EQ(errorOf([] { Matrix_to_HObject(row({1, 2})); }), "Invalid object handle");
    EXPECT_EQ(errorOf([] { Matrix_to_HObject(row({12345.5})); }), "Invalid object handle");
    EXPECT_EQ(errorOf([] { Matrix_to_GObject(row({kNaN})); }), "Invalid object handle");
    EXPECT_EQ(errorOf([] { Matrix_to_HObjects(str("x"), nullptr); }), "Value must be a handle");
    // Presetting 7 shows that an empty matrix writes a count of 0 as well as returning null.
    size_t n = 7;
    EXPECT_EQ(Matrix_to_HObjects(nxCreateDoubleMatrix(0, 0), &n), nullptr);
    EXPECT_EQ(n, 0u);
}
