// The uicontrol's 24 property records and the enumeration tables they use.
// Flags: 0x3ff the usual set; 0x3bf abort-set access off (FontSize,
// ListboxTop, Position); 0x380 read-only (Extent); 0x3c1 Parent as the
// common record has it.
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "figure/ui/uicontrol_records.h"
#include "objects/commonprops.h"
#include "platform/ut.h"

namespace {

constexpr int N = utENUM_NORMAL;

constexpr EnumStrsEntry kEnable[] = {{"on", 1, N, nullptr}, {"off", 0, N, nullptr}, {"inactive", 2, N, nullptr}};
constexpr EnumStrsEntry kFontAngle[] = {
    {"normal", 0, N, nullptr}, {"italic", 1, N, nullptr}, {"oblique", 2, N, nullptr}};
constexpr EnumStrsEntry kFontWeight[] = {
    {"light", 0, N, nullptr}, {"normal", 1, N, nullptr}, {"demi", 2, N, nullptr}, {"bold", 3, N, nullptr}};
constexpr EnumStrsEntry kAlignment[] = {{"left", 0, N, nullptr}, {"center", 1, N, nullptr}, {"right", 2, N, nullptr}};
constexpr EnumStrsEntry kStyle[] = {
    {"pushbutton", ucPUSHBUTTON, N, nullptr}, {"togglebutton", ucTOGGLEBUTTON, N, nullptr},
    {"radiobutton", ucRADIOBUTTON, N, nullptr}, {"checkbox", ucCHECKBOX, N, nullptr},
    {"edit", ucEDIT, N, nullptr},             {"text", ucTEXT, N, nullptr},
    {"slider", ucSLIDER, N, nullptr},         {"frame", ucFRAME, N, nullptr},
    {"listbox", ucLISTBOX, N, nullptr},       {"popupmenu", ucPOPUPMENU, N, nullptr}};

const EnumStrs kEnableStrs = {3, kEnable};
const EnumStrs kFontAngleStrs = {3, kFontAngle};
const EnumStrs kFontWeightStrs = {4, kFontWeight};
const EnumStrs kAlignmentStrs = {3, kAlignment};

} // namespace

const EnumStrs uicontrolStyleEnumStrs = {10, kStyle};

const char* uicontrolStyleName(int style)
{
    for (const EnumStrsEntry& e : kStyle)
        if (e.value == style)
            return e.name;
    return "";
}

#define UC_ENUM(Name, flagsValue, statusValue, factory, table)                                 \
    {.name = #Name, .get = uicontrol_get_##Name, .set = uicontrol_set_##Name, .flags = flagsValue, \
     .status = statusValue, .dataType = pdtEnum, .factoryInt = factory, .enumStrs = table}
#define UC_COLOR(Name)                                                                          \
    {.name = #Name, .get = uicontrol_get_##Name, .getConvert = ColorProp_to_Matrix,             \
     .set = uicontrol_set_##Name, .setConvert = Matrix_to_ColorProp, .flags = 0x3ff,            \
     .dataType = pdtColor, .factoryInit = uicontrol_init_##Name}
#define UC_REAL(Name, flagsValue, factory)                                                      \
    {.name = #Name, .get = uicontrol_get_##Name, .getConvert = RealProp_to_Matrix,              \
     .set = uicontrol_set_##Name, .setConvert = Matrix_to_RealProp, .flags = flagsValue,        \
     .dataType = pdtReal, .factoryDouble = factory}
#define UC_TEXT(Name)                                                                           \
    {.name = #Name, .get = uicontrol_get_##Name, .getConvert = StringProp_to_Matrix,            \
     .set = uicontrol_set_##Name, .setConvert = Matrix_to_StringProp, .flags = 0x3ff,           \
     .dataType = pdtString}

PropRecord uicontrolRecords[kUicontrolRecordCount] = {
    UC_COLOR(BackgroundColor),
    {.name = "Callback", .get = uicontrol_get_Callback, .set = uicontrol_set_Callback, .flags = 0x3ff,
     .dataType = pdtCallback},
    {.name = "CData", .get = uicontrol_get_CData, .getConvert = ArrayProp_to_Matrix, .set = uicontrol_set_CData,
     .setConvert = Matrix_to_uicontrolCData, .flags = 0x3ff, .dataType = pdtArray},
    UC_ENUM(Enable, 0x3ff, propNORMAL, 1, &kEnableStrs),
    {.name = "Extent", .get = uicontrol_get_Extent, .getConvert = PositionRectProp_to_Matrix, .flags = 0x380,
     .dataType = pdtPositionRect, .release = uicontrol_releaseCopy},
    UC_ENUM(FontAngle, 0x3ff, propNORMAL, 0, &kFontAngleStrs),
    {.name = "FontName", .get = uicontrol_get_FontName, .getConvert = StringProp_to_Matrix,
     .set = uicontrol_set_FontName, .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .dataType = pdtString,
     .factoryInit = uicontrol_init_FontName},
    {.name = "FontSize", .get = uicontrol_get_FontSize, .getConvert = RealProp_to_Matrix,
     .set = uicontrol_set_FontSize, .setConvert = Matrix_to_RealProp, .flags = 0x3bf, .dataType = pdtReal,
     .factoryInit = uicontrol_init_FontSize},
    UC_ENUM(FontUnits, 0x3ff, propNORMAL, 3, &goFontUnitsEnumStrs),
    UC_ENUM(FontWeight, 0x3ff, propNORMAL, 1, &kFontWeightStrs),
    UC_COLOR(ForegroundColor),
    UC_ENUM(HorizontalAlignment, 0x3ff, propNORMAL, 1, &kAlignmentStrs),
    UC_REAL(ListboxTop, 0x3bf, 1.0),
    UC_REAL(Max, 0x3ff, 1.0),
    UC_REAL(Min, 0x3ff, 0.0),
    {.name = "Parent", .get = uicontrol_get_Parent, .getConvert = HandleOrEmptyProp_to_Matrix,
     .set = uicontrol_set_Parent, .setConvert = Matrix_to_ParentProp, .flags = 0x3c1,
     .status = propREPLACES_COMMON, .dataType = pdtHandle},
    {.name = "Position", .get = uicontrol_get_Position, .getConvert = PositionRectProp_to_Matrix,
     .set = uicontrol_set_Position, .setConvert = Matrix_to_PositionRectProp, .flags = 0x3bf,
     .dataType = pdtPositionRect, .factoryInit = uicontrol_init_Position, .release = uicontrol_releaseCopy},
    {.name = "String", .get = uicontrol_get_String, .getConvert = NStringsProp_to_Matrix,
     .set = uicontrol_set_String, .setConvert = Matrix_to_NStringsProp, .flags = 0x3ff, .dataType = pdtNStrings},
    UC_ENUM(Style, 0x3ff, propNORMAL, ucPUSHBUTTON, &uicontrolStyleEnumStrs),
    {.name = "SliderStep", .get = uicontrol_get_SliderStep, .getConvert = Vector2Prop_to_Matrix,
     .set = uicontrol_set_SliderStep, .setConvert = Matrix_to_uicontrolSliderStep, .flags = 0x3ff,
     .dataType = pdtVector2, .factoryInit = uicontrol_init_SliderStep},
    UC_TEXT(TooltipString),
    UC_ENUM(Units, 0x3ff, propNORMAL, 4, &goUnitsNoDataEnumStrs),
    {.name = "Value", .get = uicontrol_get_Value, .getConvert = NRealsProp_to_Matrix, .set = uicontrol_set_Value,
     .setConvert = Matrix_to_NRealsProp, .flags = 0x3ff, .dataType = pdtNReals, .factoryInit = uicontrol_init_Value},
    UC_ENUM(Visible, 0x3ff, propREPLACES_COMMON, 1, &goOnOffEnumStrs),
};

#undef UC_ENUM
#undef UC_COLOR
#undef UC_REAL
#undef UC_TEXT
