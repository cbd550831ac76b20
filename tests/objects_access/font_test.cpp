// The default uicontrol font source: installed for the character-units cache
// when the library loads, and the uicontrol factory font for every value the
// root's defaults do not give.
#include "access_classes.h"

#include "objects/accessors.h"
#include "objects/units.h"

namespace acc {
namespace {

TEST(DefaultUicontrolFont, IsTheCharacterCachesSource)
{
    const UnitsFontSourceFcn installed = units_SetDefaultUicontrolFontSource(nullptr);
    EXPECT_EQ(installed, &goDefaultUicontrolFont);
    units_SetDefaultUicontrolFontSource(installed);
}

TEST(DefaultUicontrolFont, FactoryFontWithoutRoot)
{
    ASSERT_EQ(get_root_object(), nullptr);
    UnitsFontDescription font{"stale", -1.0, -1, -1, -1};
    goDefaultUicontrolFont(&font);
    EXPECT_EQ(font.name, "MS Sans Serif");
    EXPECT_EQ(font.size, 8.0);
    EXPECT_EQ(font.units, unPOINTS);
    EXPECT_EQ(font.weight, 1);
    EXPECT_EQ(font.angle, 0);
}

} // namespace
} // namespace acc
