// The character-size cache: one measurement per font, scaled to the window's
// pixels per point, measured again when the default font changes, and used as
// the scale of the characters unit.
#include <gtest/gtest.h>

#include "objects/units.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

double gSize = 8.0;
void sizedFont(UnitsFontDescription* f)
{
    f->name = "Helvetica";
    f->size = gSize;
    f->units = unPOINTS;
    f->weight = 1;
    f->angle = 0;
}

class UnitsCharacters : public ::testing::Test {
protected:
    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(72.0);   // one pixel per point until set otherwise
        window = wr_Create(wrROOT_WINDOW, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        units_SetDefaultUicontrolFontSource(nullptr);
        wr_Destroy(window);
    }
    WindowRecord* window = nullptr;
};

TEST_F(UnitsCharacters, FactoryFontGivesANarrowTallCell)
{
    double w = 0, h = 0;
    get_character_units_size(nullptr, &w, &h);
    EXPECT_GT(w, 0.0);
    EXPECT_GT(h, w);
    EXPECT_LT(h, 40.0);   // an 8 point font at one pixel per point
}

// Measured once: a window with twice the pixels per point scales the recorded
// sizes; without a window the recorded sizes are the answer.
TEST_F(UnitsCharacters, WindowScalesTheRecordedSizes)
{
    double w1 = 0, h1 = 0;
    get_character_units_size(window, &w1, &h1);
    ws_SetScreenPixelsPerPoint(2.0);
    double w2 = 0, h2 = 0;
    get_character_units_size(window, &w2, &h2);
    EXPECT_EQ(w2, 2.0 * w1);
    EXPECT_EQ(h2, 2.0 * h1);
    double w0 = 0, h0 = 0;
    get_character_units_size(nullptr, &w0, &h0);
    EXPECT_EQ(w0, w1);
    EXPECT_EQ(h0, h1);
}

TEST_F(UnitsCharacters, NewDefaultFontIsMeasuredAgain)
{
    units_SetDefaultUicontrolFontSource(sizedFont);
    gSize = 8.0;
    double w8 = 0, h8 = 0;
    get_character_units_size(nullptr, &w8, &h8);
    gSize = 32.0;
    double w32 = 0, h32 = 0;
    get_character_units_size(nullptr, &w32, &h32);
    EXPECT_GT(h32, 3.0 * h8);
    EXPECT_GT(w32, 2.0 * w8);
}

// Hostile font sizes are measured as the smallest font, never as nothing.
TEST_F(UnitsCharacters, NonPositiveOrHugeSizesStayMeasurable)
{
    units_SetDefaultUicontrolFontSource(sizedFont);
    for (double size : {0.0, -5.0, 1e300}) {
        gSize = size;
        double w = 0, h = 0;
        get_character_units_size(window, &w, &h);
        EXPECT_GT(w, 0.0) << size;
        EXPECT_GT(h, 0.0) << size;
    }
}

TEST_F(UnitsCharacters, CharactersUnitUsesTheCellSize)
{
    double w = 0, h = 0;
    get_character_units_size(get_current_Window(), &w, &h);
    RealRect r = {0, 0, 2, 3};
    const Rect reference = {.top = 0, .left = 0, .bottom = 300, .right = 400};
    convert_numoraRect(&r, unCHARACTERS, unPIXELS, &reference);
    EXPECT_DOUBLE_EQ(r.x, 1.0);
    EXPECT_DOUBLE_EQ(r.width, 2.0 * w);
    EXPECT_DOUBLE_EQ(r.height, 3.0 * h);
}

} // namespace
