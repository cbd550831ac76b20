// The default uicontrol font as the character-units cache measures it: read
// from the root's defaults with the go accessors (a default the root's list
// holds, else the uicontrol record's factory value) and installed as the
// cache's font source when the library is loaded.
//
// Each of the five values keeps the uicontrol factory font ("MS Sans Serif",
// 8 points, normal weight, normal angle) when there is no root or the
// uicontrol class has no such property, and the name also when it is empty.
#include <string>

#include "include/tqpx_startup.h"
#include "objects/accessors.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/units.h"

namespace {

// Font weight and angle codes (the order of their enumerations).
enum : int { kWeightNormal = 1, kAngleNormal = 0 };

bool names(GObject* root, const char* name, PropValueKind kind)
{
    const goNamedRecord n = goFindRecordByName(root, name);
    return n.record && propValueKind(n.record) == kind;
}

} // namespace

void goDefaultUicontrolFont(UnitsFontDescription* font)
{
    font->name = "MS Sans Serif";
    font->size = 8.0;
    font->units = unPOINTS;
    font->weight = kWeightNormal;
    font->angle = kAngleNormal;
    GObject* root = get_root_object();
    if (!root)
        return;
    if (names(root, "DefaultUicontrolFontName", pvkPointer))
        if (const auto* text = static_cast<const char*>(goGetPointer(root, "DefaultUicontrolFontName")); text && *text)
            font->name = text;
    if (names(root, "DefaultUicontrolFontSize", pvkDouble))
        font->size = goGetDouble(root, "DefaultUicontrolFontSize");
    if (names(root, "DefaultUicontrolFontUnits", pvkInt))
        font->units = goGetInt(root, "DefaultUicontrolFontUnits");
    if (names(root, "DefaultUicontrolFontWeight", pvkInt))
        font->weight = goGetInt(root, "DefaultUicontrolFontWeight");
    if (names(root, "DefaultUicontrolFontAngle", pvkInt))
        font->angle = goGetInt(root, "DefaultUicontrolFontAngle");
}

namespace {
// The cache's source pointer is constant-initialised, so this runs safely in
// any order with the other load-time initialisers.
[[maybe_unused]] const bool gFontSourceInstalled =
    (units_SetDefaultUicontrolFontSource(goDefaultUicontrolFont), true);
} // namespace
