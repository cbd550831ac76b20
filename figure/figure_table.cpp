// The figure's 55 property records (ORDER figure records) and the enumeration
// tables they use. Flags follow the access rules of each property: read-only
// 0x380; set but neither defaulted, applied nor copied 0x3c1; set and copied
// only 0x3e1; not reset 0x3f7; abort-set access off for Position (0x3b7),
// PaperType and Visible (0x3bf); not offered to inspectors 0x1ff.
#include "figure/figure.h"
#include "figure/figure_records.h"
#include "objects/propdatatype.h"
#include "platform/ut.h"

namespace {

// Describes the figure's properties as data: each record ties a name to its accessors, converters,
// access flags, data type and factory value, and enumerated properties also point to a table
// pairing strings with integer codes. The codes are what the figure's data holds and what the
// window code compares against, so changing one here alters behaviour elsewhere without a compile
// error. Macros cover the repeated record shapes, and irregular records are written out. The
// renderer table can change at run time through figureSetRendererValueFlags, and the records are
// not const because the factory initialisers take them by non-const pointer.
constexpr int N = utENUM_NORMAL;

// auto is 1 and manual 0, so a mode can be tested as a truth value. RendererMode has factory code
// 1, auto; PaperPositionMode and DithermapMode have 0, manual.
constexpr EnumStrsEntry kAutoManual[] = {{"auto", 1, N, nullptr}, {"manual", 0, N, nullptr}};
// Gives Color its one string value beside real colours; the Color record pairs it with
// pdtColorOrNone.
constexpr EnumStrsEntry kNone[] = {{"none", 0, N, nullptr}};
constexpr EnumStrsEntry kMenuBar[] = {{"none", 0, N, nullptr}, {"figure", 1, N, nullptr}};
// The codes do not follow the listing: auto is 2 and figure is 1. wantsToolBar relies on them,
// taking 1 as an unconditional yes and 2 as a yes under conditions.
constexpr EnumStrsEntry kToolBar[] = {
    {"none", 0, N, nullptr}, {"auto", 2, N, nullptr}, {"figure", 1, N, nullptr}};
constexpr const char* kNextPlotNewWarning =
    "NextPlot 'new' has been superseded by the new\nHandleVisibility property.  NextPlot 'new' "
    "still works in this Numora\nversion, but will stop being supported in a future version.\n"
    "Type \"help hidegui\" for more information";
// "new" is the one entry with a message, matching its deprecated flag. The factory code 1 selects
// "add", the second entry, not the first.
constexpr EnumStrsEntry kNextPlot[] = {{"new", 0, utENUM_DEPRECATED, kNextPlotNewWarning},
                                       {"add", 1, N, nullptr},
                                       {"replace", 2, N, nullptr},
                                       {"replacechildren", 3, N, nullptr}};
constexpr EnumStrsEntry kOrientation[] = {
    {"portrait", 0, N, nullptr}, {"landscape", 1, N, nullptr}, {"rotated", 2, N, nullptr}};
// The codes 0 to 26 each occur once but not in listing order: a4letter holds 6, and arch-A to
// arch-E (20 to 24) stand before A to E (15 to 19). A position can't be used as a code: A4 is at
// index 6 and has code 7.
constexpr EnumStrsEntry kPaperType[] = {
    {"usletter", 0, N, nullptr}, {"uslegal", 1, N, nullptr},  {"A0", 2, N, nullptr},
    {"A1", 3, N, nullptr},       {"A2", 4, N, nullptr},       {"A3", 5, N, nullptr},
    {"A4", 7, N, nullptr},       {"A5", 8, N, nullptr},       {"B0", 9, N, nullptr},
    {"B1", 10, N, nullptr},      {"B2", 11, N, nullptr},      {"B3", 12, N, nullptr},
    {"B4", 13, N, nullptr},      {"B5", 14, N, nullptr},      {"arch-A", 20, N, nullptr},
    {"arch-B", 21, N, nullptr},  {"arch-C", 22, N, nullptr},  {"arch-D", 23, N, nullptr},
    {"arch-E", 24, N, nullptr},  {"A", 15, N, nullptr},       {"B", 16, N, nullptr},
    {"C", 17, N, nullptr},       {"D", 18, N, nullptr},       {"E", 19, N, nullptr},
    {"tabloid", 25, N, nullptr}, {"a4letter", 6, utENUM_HIDDEN, nullptr},
    {"<custom>", 26, N, nullptr}};
// The codes run up to 18 with gaps at 3 and 12. The window code keeps its own constants for 13
// (custom) and 18 (fullcrosshair), which must change together with these.
constexpr EnumStrsEntry kPointer[] = {
    {"crosshair", 2, N, nullptr}, {"fullcrosshair", 18, N, nullptr}, {"arrow", 0, N, nullptr},
    {"ibeam", 1, N, nullptr},     {"watch", 4, N, nullptr},          {"topl", 5, N, nullptr},
    {"topr", 6, N, nullptr},      {"botl", 7, N, nullptr},           {"botr", 8, N, nullptr},
    {"left", 14, N, nullptr},     {"top", 15, N, nullptr},           {"right", 16, N, nullptr},
    {"bottom", 17, N, nullptr},   {"circle", 9, N, nullptr},         {"cross", 10, N, nullptr},
    {"fleur", 11, N, nullptr},    {"custom", 13, N, nullptr}};
// Selects the rectangle that governs the window: figwinApplyPosition uses the outer one for code
// 1, also the factory value, and the inner one otherwise.
constexpr EnumStrsEntry kActivePosition[] = {{"position", 0, N, nullptr}, {"outerposition", 1, N, nullptr}};
// Mutable: the renderer probe makes "OpenGL" visible when its plug-in loads.
EnumStrsEntry kRenderer[] = {
    {"painters", 0, N, nullptr}, {"zbuffer", 1, N, nullptr}, {"OpenGL", 2, utENUM_HIDDEN, nullptr}};
// Codes start at 1, so a zeroed field matches no entry; sf_SelectionType stores 1 for anything
// outside 1 to 4. alt is 4 and extend 3, against the listing order.
constexpr EnumStrsEntry kSelectionType[] = {
    {"normal", 1, N, nullptr}, {"open", 2, N, nullptr}, {"alt", 4, N, nullptr}, {"extend", 3, N, nullptr}};
// Code 1 makes windowStylePostSet detach menus and toolbars before the window changes style.
constexpr EnumStrsEntry kWindowStyle[] = {{"normal", 0, N, nullptr}, {"modal", 1, N, nullptr}};

// The leading number is the entry count, written by hand here and in the tables below. An entry
// added without raising it lies outside the counted range, and too large a number reaches past the
// array.
const EnumStrs kAutoManualStrs = {2, kAutoManual};
const EnumStrs kNoneStrs = {1, kNone};
const EnumStrs kMenuBarStrs = {2, kMenuBar};
const EnumStrs kToolBarStrs = {3, kToolBar};
const EnumStrs kNextPlotStrs = {4, kNextPlot};
const EnumStrs kOrientationStrs = {3, kOrientation};
const EnumStrs kActivePositionStrs = {2, kActivePosition};
const EnumStrs kSelectionTypeStrs = {4, kSelectionType};
const EnumStrs kWindowStyleStrs = {2, kWindowStyle};

// Holds two %s places, so formatting it takes two string arguments.
constexpr const char* kCurrentMenuObsolete =
    "%s %s has been superseded by the function gcbo,\nand will be removed in a future release";

} // namespace

// A const at namespace scope has internal linkage, so this table and the next two can be reached
// from other source files only through an earlier extern declaration.
const EnumStrs figurePaperTypeEnumStrs = {27, kPaperType};
const EnumStrs figurePointerEnumStrs = {17, kPointer};
// Points at the mutable kRenderer array, so a flag changed by figureSetRendererValueFlags shows
// through this table and the Renderer record without rebuilding either.
const EnumStrs figureRendererEnumStrs = {3, kRenderer};

// Replaces the flags of the entry with this code rather than merging them: code 2 with
// utENUM_NORMAL drops the hidden flag from "OpenGL". A code without an entry changes nothing. The
// table is shared, so the change holds for the whole process, not for one figure.
void figureSetRendererValueFlags(int code, int flags)
{
    // By reference, since a copy of the entry would take the new flags and then be thrown away.
    for (EnumStrsEntry& e : kRenderer)
        if (e.value == code)
            e.flags = flags;
}

// Both accessors are found by pasting the property name, so they must exist under exactly that
// name. Members not named here, such as the converters, get their default values, and the
// designators must keep the member order of PropRecord.
#define FIG_CB(Name, flagsValue, statusValue)                                                 \
    {.name = #Name, .get = figure_get_##Name, .set = figure_set_##Name, .flags = flagsValue,  \
     .status = statusValue, .dataType = pdtCallback}
// Text properties made this way all get the full flags 0x3ff; one with other access rules needs a
// written-out record.
#define FIG_TEXT(Name, statusValue)                                                           \
    {.name = #Name, .get = figure_get_##Name, .getConvert = StringProp_to_Matrix,             \
     .set = figure_set_##Name, .setConvert = Matrix_to_StringProp, .flags = 0x3ff,            \
     .status = statusValue, .dataType = pdtString}
// factory is an enumeration code, not an index: ToolBar passes 2, which is "auto" although that
// entry is at index 1.
#define FIG_ENUM(Name, flagsValue, statusValue, factory, table)                               \
    {.name = #Name, .get = figure_get_##Name, .set = figure_set_##Name, .flags = flagsValue,  \
     .status = statusValue, .dataType = pdtEnum, .factoryInt = factory, .enumStrs = table}
// Shared by Colormap and Dithermap. FixedColors uses the same getConvert but is written out in the
// table, having neither setter nor initialiser.
#define FIG_COLORS(Name, initFcn)                                                             \
    {.name = #Name, .get = figure_get_##Name, .getConvert = figureColorList_to_Matrix,        \
     .set = figure_set_##Name, .setConvert = Matrix_to_figureColorList, .flags = 0x1ff,       \
     .dataType = pdtNReals, .factoryInit = initFcn}

// Flags are the full 0x3ff with bits cleared: 0x3f7 clears 0x08 (reset), 0x3bf clears 0x40
// (abort-set), and Position's 0x3b7 clears both. 0x3e1 is 0x3c1 plus 0x20, the copy bit.
// figure_releaseCopy marks the records whose getter returns a fresh copy, which would leak without
// it. Too few initialisers leave default records at the end without a compile error, so
// kFigureRecordCount has to move with the list.
PropRecord figureRecords[kFigureRecordCount] = {
    {.name = "CurrentKey", .get = figure_get_CurrentKey, .flags = 0x380, .status = 5,
     .dataType = pdtEnum, .factoryInt = -1, .enumStrs = &figureKeyEnumStrs},
    {.name = "CurrentModifier", .get = figure_get_CurrentModifier, .getConvert = figureModifier_to_Matrix,
     .flags = 0x380, .status = 5, .dataType = pdtInt},
    FIG_CB(HelpFcn, 0x3ff, 5),
    FIG_TEXT(HelpTopicMap, 5),
    {.name = "Alphamap", .get = figure_get_Alphamap, .getConvert = NRealsProp_to_Matrix,
     .set = figure_set_Alphamap, .setConvert = Matrix_to_NRealsProp, .flags = 0x1ff,
     .dataType = pdtNReals, .factoryInit = figure_init_Alphamap},
    FIG_ENUM(BackingStore, 0x3ff, 0, 1, &goOnOffEnumStrs),
    {.name = "CloseRequestFcn", .get = figure_get_CloseRequestFcn, .set = figure_set_CloseRequestFcn,
     .flags = 0x3ff, .dataType = pdtCallback, .factoryInit = figure_init_CloseRequestFcn},
    {.name = "Color", .get = figure_get_Color, .getConvert = ColorOrNoneProp_to_Matrix,
     .set = figure_set_Color, .setConvert = Matrix_to_ColorOrNoneProp, .flags = 0x3ff,
     .dataType = pdtColorOrNone, .factoryInit = figure_init_Color, .enumStrs = &kNoneStrs},
    FIG_COLORS(Colormap, figure_init_Colormap),
    {.name = "CurrentAxes", .get = figure_get_CurrentAxes, .getConvert = figureCurrentAxes_to_Matrix,
     .set = figure_set_CurrentAxes, .setConvert = Matrix_to_figureCurrentAxes, .flags = 0x3c1,
     .dataType = pdtHandle, .factoryDouble = -1.0},
    {.name = "CurrentCharacter", .get = figure_get_CurrentCharacter, .getConvert = figureCharacter_to_Matrix,
     .set = figure_set_CurrentCharacter, .setConvert = Matrix_to_figureCharacter, .flags = 0x3e1,
     .dataType = pdtInt},
    {.name = "CurrentMenu", .get = figure_get_CurrentMenu, .getConvert = RealProp_to_Matrix,
     .set = figure_set_CurrentMenu, .setConvert = Matrix_to_figureCurrentMenu, .flags = 0x3c1,
     .status = propOBSOLETE, .message = kCurrentMenuObsolete, .dataType = pdtHandle,
     .factoryDouble = -1.0},
    {.name = "CurrentObject", .get = figure_get_CurrentObject, .getConvert = figureHandleOrEmpty_to_Matrix,
     .set = figure_set_CurrentObject, .setConvert = Matrix_to_figureHandleOrEmpty, .flags = 0x3c1,
     .dataType = pdtHandle, .factoryDouble = -1.0},
    {.name = "CurrentPoint", .get = figure_get_CurrentPoint, .getConvert = RealPointProp_to_Matrix,
     .set = figure_set_CurrentPoint, .setConvert = Matrix_to_Vector2Prop, .flags = 0x3c1,
     .dataType = pdtRealPoint, .release = figure_releaseCopy},
    FIG_COLORS(Dithermap, figure_init_Dithermap),
    FIG_ENUM(DithermapMode, 0x1ff, 0, 0, &kAutoManualStrs),
    FIG_ENUM(DoubleBuffer, 0x3ff, 0, 0, &goOnOffEnumStrs),
    {.name = "FixedColors", .get = figure_get_FixedColors, .getConvert = figureColorList_to_Matrix,
     .flags = 0x380, .dataType = pdtNReals},
    FIG_ENUM(IntegerHandle, 0x3ff, 0, 1, &goOnOffAliasEnumStrs),
    FIG_ENUM(InvertHardcopy, 0x3ff, 0, 1, &goOnOffEnumStrs),
    FIG_CB(KeyPressFcn, 0x3ff, 0),
    FIG_ENUM(MenuBar, 0x3ff, 0, 1, &kMenuBarStrs),
    FIG_ENUM(ToolBar, 0x3ff, 5, 2, &kToolBarStrs),
    {.name = "MinColormap", .get = figure_get_MinColormap, .getConvert = IntProp_to_Matrix,
     .set = figure_set_MinColormap, .setConvert = Matrix_to_IntProp, .flags = 0x3ff,
     .dataType = pdtInt, .factoryInt = 40},
    FIG_TEXT(Name, 0),
    FIG_TEXT(FileName, 0),
    FIG_ENUM(NextPlot, 0x3ff, 0, 1, &kNextPlotStrs),
    FIG_ENUM(NumberTitle, 0x3ff, 0, 1, &goOnOffEnumStrs),
    FIG_ENUM(PaperUnits, 0x3f7, 0, 0, &goPaperUnitsEnumStrs),
    FIG_ENUM(PaperOrientation, 0x3ff, 0, 0, &kOrientationStrs),
    {.name = "PaperPosition", .get = figure_get_PaperPosition, .getConvert = PositionRectProp_to_Matrix,
     .set = figure_set_PaperPosition, .setConvert = Matrix_to_PositionRectProp, .flags = 0x3f7,
     .dataType = pdtPositionRect, .factoryInit = figure_init_PaperPosition,
     .release = figure_releaseCopy},
    FIG_ENUM(PaperPositionMode, 0x3ff, 0, 0, &kAutoManualStrs),
    {.name = "PaperSize", .get = figure_get_PaperSize, .getConvert = Vector2Prop_to_Matrix,
     .set = figure_set_PaperSize, .setConvert = Matrix_to_Vector2Prop, .flags = 0x3ff,
     .dataType = pdtVector2, .factoryInit = figure_init_PaperSize, .release = figure_releaseCopy},
    FIG_ENUM(PaperType, 0x3bf, 0, 0, &figurePaperTypeEnumStrs),
    {.name = "Parent", .get = figure_get_Parent, .getConvert = RealProp_to_Matrix,
     .set = figure_set_Parent, .setConvert = Matrix_to_figureParent, .flags = 0x3c1,
     .status = propREPLACES_COMMON, .dataType = pdtHandle},
    FIG_ENUM(Pointer, 0x3ff, 0, 0, &figurePointerEnumStrs),
    {.name = "PointerShapeCData", .get = figure_get_PointerShapeCData, .getConvert = ArrayProp_to_Matrix,
     .set = figure_set_PointerShapeCData, .setConvert = Matrix_to_figurePointerShapeCData,
     .flags = 0x3ff, .dataType = pdtArray, .factoryInit = figure_init_PointerShapeCData},
    {.name = "PointerShapeHotSpot", .get = figure_get_PointerShapeHotSpot,
     .getConvert = ArrayProp_to_Matrix, .set = figure_set_PointerShapeHotSpot,
     .setConvert = Matrix_to_figurePointerShapeHotSpot, .flags = 0x3ff, .dataType = pdtArray,
     .factoryInit = figure_init_PointerShapeHotSpot},
    {.name = "Position", .get = figure_get_Position, .getConvert = PositionRectProp_to_Matrix,
     .set = figure_set_Position, .setConvert = Matrix_to_PositionRectProp, .flags = 0x3b7,
     .dataType = pdtPositionRect, .factoryInit = figure_init_Position, .release = figure_releaseCopy},
    {.name = "OuterPosition", .get = figure_get_OuterPosition, .getConvert = PositionRectProp_to_Matrix,
     .set = figure_set_OuterPosition, .setConvert = Matrix_to_PositionRectProp, .flags = 0x3c1,
     .status = 5, .dataType = pdtPositionRect, .release = figure_releaseCopy},
    FIG_ENUM(ActivePositionProperty, 0x3c1, 5, 1, &kActivePositionStrs),
    {.name = "PrintTemplate", .get = figure_get_PrintTemplate, .getConvert = ArrayProp_to_Matrix,
     .set = figure_set_PrintTemplate, .setConvert = Matrix_to_figurePrintTemplate, .flags = 0x3ff,
     .status = 5, .dataType = pdtArray},
    FIG_ENUM(Renderer, 0x3ff, 0, 0, &figureRendererEnumStrs),
    FIG_ENUM(RendererMode, 0x3ff, 0, 1, &kAutoManualStrs),
    FIG_ENUM(Resize, 0x3ff, 0, 1, &goOnOffEnumStrs),
    FIG_CB(ResizeFcn, 0x3ff, 0),
    FIG_ENUM(SelectionType, 0x3e1, 0, 1, &kSelectionTypeStrs),
    FIG_ENUM(ShareColors, 0x3ff, 0, 1, &goOnOffAliasEnumStrs),
    FIG_ENUM(Units, 0x3f7, 0, 4, &goUnitsNoDataEnumStrs),
    FIG_ENUM(Visible, 0x3bf, propREPLACES_COMMON, 1, &goOnOffEnumStrs),
    {.name = "WaitStatus", .get = figure_get_WaitStatus, .getConvert = ArrayProp_to_Matrix,
     .set = figure_set_WaitStatus, .setConvert = Matrix_to_ArrayProp, .flags = 0x3e1, .status = 5,
     .dataType = pdtArray},
    FIG_CB(WindowButtonDownFcn, 0x3ff, 0),
    FIG_CB(WindowButtonMotionFcn, 0x3ff, 0),
    FIG_CB(WindowButtonUpFcn, 0x3ff, 0),
    FIG_ENUM(WindowStyle, 0x3ff, 0, 0, &kWindowStyleStrs),
};

#undef FIG_CB
#undef FIG_TEXT
#undef FIG_ENUM
#undef FIG_COLORS
