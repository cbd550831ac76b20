// Font objects of the drawing stand-in: copies, units conversion and the
// height reference of normalized sizes.
#include <gtest/gtest.h>

#include "platform/wm/font.h"
#include "platform/ws.h"

// Checks font sizes, units and copies without a window or axes. The fixture sets the screen scale
// before each test, because conversions to and from pixels depend on it: at 96/72 pixels per
// point, 10 points are 13.33 pixels.
class AxesFont : public ::testing::Test {
protected:
    void SetUp() override { ws_SetScreenPixelsPerPoint(96.0 / 72.0); }
};

TEST_F(AxesFont, UnitsConvertTheStoredSize)
{
    struct Row {
        int units;
        double reference;
        double size;
    };
    const Row rows[] = {
        {0, 0, 10.0 / 72.0},                   // inches
        {4, 0, 10.0 * 96.0 / 72.0},            // pixels
        {2, 200, (10.0 * 96.0 / 72.0) / 200},  // normalized against 200 pixels
        {3, 0, 10.0},                          // points
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.units);
        FontPtr f = create_font();
        font_set_size(f, 10);
        // The reference is set before the units, since switching to normalized divides by it:
        // 13.33 pixels over 200 gives 0.0667.
        set_font_height_reference(f, r.reference);
        font_set_units(f, r.units);
        EXPECT_EQ(font_get_units(f), r.units);
        EXPECT_NEAR(font_get_size(f), r.size, 1e-12);
        EXPECT_NEAR(font_get_pointsize(f), 10.0, 1e-12);
        // Converting back to points shows that the change of units loses nothing.
        font_set_units(f, 3);
        EXPECT_NEAR(font_get_size(f), 10.0, 1e-12) << "and back";
        destroy_font(f);
    }
}

TEST_F(AxesFont, NormalizedWithoutAReferenceKeepsTheNumber)
{
    FontPtr f = create_font();
    font_set_size(f, 12);
    font_set_units(f, 2);
    // With no reference height there is nothing to divide by, so the 12 stays as it is and the
    // size in points reads 0.
    EXPECT_EQ(font_get_size(f), 12.0);
    EXPECT_EQ(font_get_pointsize(f), 0.0);
    destroy_font(f);
}

TEST_F(AxesFont, CopiesAreIndependent)
{
    // The count is compared again at the end, so each font created or copied here must also be
    // destroyed.
    const long before = wm_FontLiveCountForTest();
    FontPtr f = create_font();
    EXPECT_STREQ(font_get_name(f), "Helvetica");
    font_set_name(f, "Courier");
    font_set_weight(f, 3);
    font_set_angle(f, 1);
    set_font_height_reference(f, 50);
    FontPtr g = copy_font(f);
    // font_compare returns true when the fonts differ, so false means equal.
    EXPECT_FALSE(font_compare(f, g));
    font_set_name(g, "Times");
    EXPECT_STREQ(font_get_name(f), "Courier");
    EXPECT_TRUE(font_compare(f, g));
    EXPECT_EQ(font_get_weight(g), 3);
    EXPECT_EQ(font_get_angle(g), 1);
    EXPECT_EQ(get_font_height_reference(g), 50.0);
    destroy_font(f);
    destroy_font(g);
    EXPECT_EQ(wm_FontLiveCountForTest(), before);
    EXPECT_EQ(copy_font(nullptr), nullptr);
    EXPECT_STREQ(font_get_name(nullptr), "");
}
