// Colour objects of the drawing library: components, independence of copies,
// reference counting and the null rules.
#include "values_test_util.h"

TEST(ColorPtr, CreateIsBlackAndSettersWriteOneComponentEach)
{
    ColorPtr c = create_ColorPtr();
    EXPECT_EQ(get_ColorPtr_red(c), 0.0);
    EXPECT_EQ(get_ColorPtr_green(c), 0.0);
    EXPECT_EQ(get_ColorPtr_blue(c), 0.0);
    set_ColorPtr_red(c, 0.25);
    set_ColorPtr_green(c, 0.5);
    set_ColorPtr_blue(c, 0.75);
    // All three components are read through one pointer, so a setter that wrote the wrong slot
    // would show here, for example as 0.5 in rgb[0].
    const double* rgb = get_ColorPtr_rgb(c);
    EXPECT_EQ(rgb[0], 0.25);
    EXPECT_EQ(rgb[1], 0.5);
    EXPECT_EQ(rgb[2], 0.75);
    destroy_ColorPtr(c);
}

TEST(ColorPtr, CopyIsIndependentAndDropsTheGottenMark)
{
    // Later counts are compared with this starting value instead of zero, so colours that are
    // alive before the test do not disturb it.
    long before = wm_ColorPtrLiveCountForTest();
    ColorPtr a = create_ColorPtr();
    set_ColorPtr_rgb(a, 1, 0, 0);
    set_ColorPtr_gotten(a, true);
    ColorPtr b = copy_ColorPtr(a);
    EXPECT_NE(a, b);
    EXPECT_TRUE(suIsSameColor(a, b));
    EXPECT_FALSE(get_ColorPtr_gotten(b));
    // a keeps green at 0.0 after this write only if the copy has its own components.
    set_ColorPtr_green(b, 1);
    EXPECT_EQ(get_ColorPtr_green(a), 0.0);
    EXPECT_FALSE(suIsSameColor(a, b));
    destroy_ColorPtr(a);
    destroy_ColorPtr(b);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before);
}

TEST(ColorPtr, RetainKeepsTheObjectUntilTheLastDestroy)
{
    long before = wm_ColorPtrLiveCountForTest();
    ColorPtr a = create_ColorPtr();
    EXPECT_EQ(retain_ColorPtr(a), a);
    EXPECT_EQ(wm_ColorPtrReferenceCount(a), 2);
    // The first destroy only takes the count from 2 to 1, so a may still be read below. After the
    // second destroy it must not be touched.
    destroy_ColorPtr(a);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before + 1);
    EXPECT_EQ(wm_ColorPtrReferenceCount(a), 1);
    destroy_ColorPtr(a);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before);
}

TEST(ColorPtr, NullIsAcceptedEverywhere)
{
    EXPECT_EQ(copy_ColorPtr(nullptr), nullptr);
    EXPECT_EQ(get_ColorPtr_red(nullptr), 0.0);
    EXPECT_EQ(get_ColorPtr_rgb(nullptr), nullptr);
    set_ColorPtr_blue(nullptr, 1);
    destroy_ColorPtr(nullptr);
    EXPECT_TRUE(suIsSameColor(nullptr, nullptr));
    ColorPtr a = create_ColorPtr();
    // Null equals null, but never a colour, not even the black one that create returns.
    EXPECT_FALSE(suIsSameColor(a, nullptr));
    destroy_ColorPtr(a);
}
