// The axes' 111 property records (ORDER axes records: close to alphabetical,
// "CurrentPoint" after "Color", "XLabel" before "XAxisLocation") and the
// enumeration tables they use. Flags: 0x3ff the usual set (settable,
// default, creation, reset, saved, copied); 0x3f7 not reset; 0x380 read-only;
// 0x3c1 settable only; 0x3c9 settable and reset only; 0x3e1 settable and
// copied; 0x3e3 settable, default and copied. Status 4 is hidden, 2 obsolete.
#include "axes/axes.h"
#include "axes/axes_records.h"
#include "objects/commonprops.h"
#include "objects/propdatatype.h"
#include "platform/ut.h"

namespace {

// Shorthand for the status column of the entries below, so that a row with another status, such as
// "new" in kNextPlot, stands out.
constexpr int N = utENUM_NORMAL;

// The code of an entry need not follow its position: "auto" comes first but is 1. AX_MODE gives 1
// as the factory value, so a mode built with it starts as "auto". Reordering the rows leaves that
// default as it is, while renumbering them would turn it into "manual".
constexpr EnumStrsEntry kAutoManual[] = {{"auto", 1, N, nullptr}, {"manual", 0, N, nullptr}};
// The code for "log" is the 1 that axes_layout_axis and buildMinorTicks compare scale[a] with;
// another value is laid out as linear. XScale, YScale and ZScale have factory value 0 and so start
// linear.
constexpr EnumStrsEntry kScale[] = {{"linear", 0, N, nullptr}, {"log", 1, N, nullptr}};
// Shared by XDir, YDir and ZDir, whose factory value 0 is "normal".
constexpr EnumStrsEntry kDir[] = {{"normal", 0, N, nullptr}, {"reverse", 1, N, nullptr}};
// Here 0 is "top", and axes_layout_axis sets locationFlag for the X axis of a 2-D view on that
// code. The factory value of XAxisLocation is 1, so the axis starts at the bottom, without the
// flag.
constexpr EnumStrsEntry kXAxisLocation[] = {{"top", 0, N, nullptr}, {"bottom", 1, N, nullptr}};
// The sense is the other way round from the X table: the factory value 0 is "left", and the code
// that sets locationFlag in a 2-D view is 1, "right". Code that handles both axes cannot test one
// number for the two.
constexpr EnumStrsEntry kYAxisLocation[] = {{"left", 0, N, nullptr}, {"right", 1, N, nullptr}};
// The word that Color offers beside a colour value; its record names this table together with the
// data type pdtColorOrNone.
constexpr EnumStrsEntry kNone[] = {{"none", 0, N, nullptr}};
constexpr EnumStrsEntry kProjection[] = {{"orthographic", 0, N, nullptr}, {"perspective", 1, N, nullptr}};
constexpr EnumStrsEntry kDrawMode[] = {{"normal", 0, N, nullptr}, {"fast", 1, N, nullptr}};
// The factory value of Layer is 1, which is "bottom", the second row.
constexpr EnumStrsEntry kLayer[] = {{"top", 0, N, nullptr}, {"bottom", 1, N, nullptr}};
// "out" is 0, so a zeroed value means outward ticks. axes_layout_axis tests tickDir == 0 for them
// and negates the tick length otherwise, and axesStoreTickDir takes the same codes. The factory
// value 1 starts the ticks inward.
constexpr EnumStrsEntry kTickDir[] = {{"in", 1, N, nullptr}, {"out", 0, N, nullptr}};
// This text has no %s places, unlike the record messages further down: it belongs to one value of
// one property and names both itself.
constexpr const char* kNextPlotNewWarning =
    "NextPlot 'new' has been superseded by the new\nHandleVisibility property.  NextPlot 'new' "
    "still works in this Numora\nversion, but will stop being supported in a future version.\n"
    "Type \"help hidegui\" for more information";
// Only "new" is deprecated and carries a message. It keeps its code 0, so the other codes stay
// where they are; the factory value 2 of NextPlot is "replace".
constexpr EnumStrsEntry kNextPlot[] = {{"new", 0, utENUM_DEPRECATED, kNextPlotNewWarning},
                                       {"add", 1, N, nullptr},
                                       {"replace", 2, N, nullptr},
                                       {"replacechildren", 3, N, nullptr}};
// Used by FontWeight and ExpFontWeight, both with factory value 1, "normal". Code 0 is "light", so
// a zeroed weight is not the default one.
constexpr EnumStrsEntry kFontWeight[] = {
    {"light", 0, N, nullptr}, {"normal", 1, N, nullptr}, {"demi", 2, N, nullptr}, {"bold", 3, N, nullptr}};
// Used by FontAngle and ExpFontAngle. Both start at 0, which is "normal" here, while "normal" in
// kFontWeight is 1.
constexpr EnumStrsEntry kFontAngle[] = {
    {"normal", 0, N, nullptr}, {"italic", 1, N, nullptr}, {"oblique", 2, N, nullptr}};

// The counts in these headers are written by hand and must equal the number of rows in the array
// beside them. After a new row, an old count hides the last entry; a count that is too large makes
// a reader run past the array. The records keep the address of the header, so the headers must
// have static lifetime.
const EnumStrs kAutoManualStrs = {2, kAutoManual};
const EnumStrs kScaleStrs = {2, kScale};
const EnumStrs kDirStrs = {2, kDir};
const EnumStrs kXAxisLocationStrs = {2, kXAxisLocation};
const EnumStrs kYAxisLocationStrs = {2, kYAxisLocation};
// A single row, so the count is 1 where most of its neighbours have 2.
const EnumStrs kNoneStrs = {1, kNone};
const EnumStrs kProjectionStrs = {2, kProjection};
const EnumStrs kDrawModeStrs = {2, kDrawMode};
const EnumStrs kLayerStrs = {2, kLayer};
const EnumStrs kTickDirStrs = {2, kTickDir};
// Four rows, the deprecated "new" included: it must be counted to remain recognised at all.
const EnumStrs kNextPlotStrs = {4, kNextPlot};
const EnumStrs kFontWeightStrs = {4, kFontWeight};
// Three rows, against four for the font weights just above.
const EnumStrs kFontAngleStrs = {3, kFontAngle};

// One old property gave way to two, so this text names both successors. The two %s places are left
// for the code that reports the message; a replacement text must keep exactly two string
// conversions in it and write a literal percent sign as %%.
constexpr const char* kAspectRatioObsolete =
    "%s %s has been superseded by DataAspectRatio\nand PlotBoxAspectRatio and will not be supported in "
    "future releases";
// Shared by the records built with AX_NONFUNCTIONAL and by ExpFontName, ExpFontSize and
// RenderLimits. It names no property itself, so one text serves them; a change of wording shows up
// for each of these.
constexpr const char* kNonFunctional = "%s %s is non-functional, and will be removed in a future release";
// There is one text per axis because the new name, XMinorTick, is part of the text and not one of
// its two %s places. AX_MINORTICKS takes the text as an argument, and a record given the wrong one
// would send users to another axis.
constexpr const char* kMinorTicksX =
    "%s %s has been renamed XMinorTick for consistency\nwith other axes properties, whose names are "
    "singular, not plural";
constexpr const char* kMinorTicksY =
    "%s %s has been renamed YMinorTick for consistency\nwith other axes properties, whose names are "
    "singular, not plural";
constexpr const char* kMinorTicksZ =
    "%s %s has been renamed ZMinorTick for consistency\nwith other axes properties, whose names are "
    "singular, not plural";
// Follows the same scheme as the minor tick texts: the new name is fixed in the string, and the
// record of XTickLabels must be given this one.
constexpr const char* kTickLabelsX =
    "%s %s has been renamed XTickLabel for consistency with all other\nmode/value property pairs, whose "
    "root names are singular, not plural";
constexpr const char* kTickLabelsY =
    "%s %s has been renamed YTickLabel for consistency with all other\nmode/value property pairs, whose "
    "root names are singular, not plural";
constexpr const char* kTickLabelsZ =
    "%s %s has been renamed ZTickLabel for consistency with all other\nmode/value property pairs, whose "
    "root names are singular, not plural";

} // namespace

// Records by family. FN is the getter/setter family, NAME the property.
#define AX_ENUM(NAME, FN, flagsValue, statusValue, factory, table)                        \
    {.name = #NAME, .get = axes_get_##FN, .set = axes_set_##FN, .flags = flagsValue,      \
     .status = statusValue, .dataType = pdtEnum, .factoryInt = factory, .enumStrs = table}
// For example AX_MODE(XLimMode, LimMode) gives the name "XLimMode" and the functions
// axes_get_LimMode and axes_set_LimMode, which also serve the Y, Z, C and A modes. NAME passes
// through a second macro here and is expanded before AX_ENUM turns it into a string, so a property
// name must not also be a defined macro.
#define AX_MODE(NAME, FN) AX_ENUM(NAME, FN, 0x3ff, propNORMAL, 1, &kAutoManualStrs)
// Only for switches with the usual flags and normal status; WarpToFill and Visible have another
// status and use AX_ENUM directly. Just the address of goOnOffEnumStrs is taken, so it does not
// matter in which order the tables of different source files are initialised.
#define AX_ONOFF(NAME, FN, factory) AX_ENUM(NAME, FN, 0x3ff, propNORMAL, factory, &goOnOffEnumStrs)
// Covers X, Y, Z, C and A limits with one getter, one setter and one factory function, so a change
// in any of them touches five properties. The designated members must stay in the order PropRecord
// declares them, or the table no longer compiles; members left out take their default or zero
// value.
#define AX_LIM(NAME)                                                                           \
    {.name = #NAME, .get = axes_get_Lim, .getConvert = RealPointProp_to_Matrix, .set = axes_set_Lim, \
     .setConvert = Matrix_to_LimitsProp, .flags = 0x3ff, .dataType = pdtLimits,                \
     .factoryInit = axes_init_Lim}
// Used for CameraPosition and CameraTarget. CameraUpVector is written out in the table because it
// has its own getter, setter and converters, though it shares axes_init_CameraPoint; a new factory
// value there has to suit the three of them.
#define AX_CAMERA_POINT(NAME)                                                                 \
    {.name = #NAME, .get = axes_get_CameraPoint, .getConvert = RealPoint3Prop_to_Matrix,       \
     .set = axes_set_CameraPoint, .setConvert = Matrix_to_RealPoint3Prop, .flags = 0x3ff,      \
     .dataType = pdtRealPoint3, .factoryInit = axes_init_CameraPoint}
// The ambient light colour and the three axis colours share axes_init_White, so giving the axis
// lines another default needs a separate factory function. Color, the background, is not built
// with this macro, as it can also be "none".
#define AX_COLOR(NAME, FN)                                                                    \
    {.name = #NAME, .get = axes_get_##FN, .getConvert = ColorProp_to_Matrix, .set = axes_set_##FN, \
     .setConvert = Matrix_to_ColorProp, .flags = 0x3ff, .dataType = pdtColor,                   \
     .factoryInit = axes_init_White}
// The two aspect ratios share their functions but differ from the camera points in the way back
// from a matrix: Matrix_to_axesAspectRatioValue takes the place of the general point conversion.
// The obsolete AspectRatio has a pair of its own.
#define AX_ASPECT(NAME)                                                                       \
    {.name = #NAME, .get = axes_get_AspectRatioValue, .getConvert = RealPoint3Prop_to_Matrix,  \
     .set = axes_set_AspectRatioValue, .setConvert = Matrix_to_axesAspectRatioValue,           \
     .flags = 0x3ff, .dataType = pdtRealPoint3, .factoryInit = axes_init_AspectRatioValue}
// The labels are handles of other objects, and so their flags are narrower than the usual set:
// 0x3c9 is the settable-only 0x3c1 plus the reset bit 0x008. Default, creation, saving and copying
// are left out.
#define AX_LABEL(NAME)                                                                        \
    {.name = #NAME, .get = axes_get_Label, .getConvert = axesLabel_to_Matrix,                  \
     .set = axes_set_Label, .setConvert = Matrix_to_axesLabel, .flags = 0x3c9,                 \
     .dataType = pdtHandle, .factoryDouble = -1.0}
// No factory member is given. The matching modes start as "auto", and the ticks are then written
// by the axes' own tick selection through axesStoreTicks.
#define AX_TICK(NAME)                                                                         \
    {.name = #NAME, .get = axes_get_Tick, .getConvert = NRealsProp_to_Matrix, .set = axes_set_Tick, \
     .setConvert = Matrix_to_TickProp, .flags = 0x3ff, .dataType = pdtNReals}
// Differs from AX_TICK in its type, a list of strings, and in its own converter from a matrix. As
// there, no factory member is given.
#define AX_TICKLABEL(NAME)                                                                    \
    {.name = #NAME, .get = axes_get_TickLabel, .getConvert = NStringsProp_to_Matrix,           \
     .set = axes_set_TickLabel, .setConvert = Matrix_to_axesTickLabel, .flags = 0x3ff,         \
     .dataType = pdtNStrings}
// The old plural names keep a getter and a setter, so existing programs go on working, and MSG
// carries the notice. Flags 0x3e3 leave out creation, reset and saving.
#define AX_MINORTICKS(NAME, MSG)                                                          \
    {.name = #NAME, .get = axes_get_PluralMinorTick, .getConvert = axesPlural_to_Matrix,       \
     .set = axes_set_PluralMinorTick, .setConvert = Matrix_to_axesPlural, .flags = 0x3e3,      \
     .status = propOBSOLETE, .message = MSG, .dataType = pdtEnum, .factoryInt = 0,         \
     .enumStrs = &goOnOffEnumStrs}
// Uses the same two converters as AX_MINORTICKS although the data type is a list of strings and
// not an enumeration, so axesPlural_to_Matrix and Matrix_to_axesPlural must cope with both. A
// change made for one family has to be tried on the other.
#define AX_TICKLABELS(NAME, MSG)                                                          \
    {.name = #NAME, .get = axes_get_PluralTickLabel, .getConvert = axesPlural_to_Matrix,       \
     .set = axes_set_PluralTickLabel, .setConvert = Matrix_to_axesPlural, .flags = 0x3e3,      \
     .status = propOBSOLETE, .message = MSG, .dataType = pdtNStrings}
// A read-only record: it has no set and no setConvert, in step with the flags 0x380. Adding the
// settable bits alone would leave a record that claims to be settable with no function to do it.
// The release member belongs with the getter; change the two together.
#define AX_MATRIX(NAME)                                                                       \
    {.name = #NAME, .get = axes_get_Matrix, .getConvert = XFormProp_to_Matrix, .flags = 0x380, \
     .status = propHIDDEN, .dataType = pdtXForm, .release = axes_releaseCopy}
// The same getter and data type as AX_MATRIX; only the conversion to a matrix differs.
// x_RenderScale and x_RenderOffset thus go through axes_get_Matrix like the transforms, and a
// change to what it returns reaches them too.
#define AX_VECTOR3(NAME)                                                                      \
    {.name = #NAME, .get = axes_get_Matrix, .getConvert = axesVector3_to_Matrix, .flags = 0x380, \
     .status = propHIDDEN, .dataType = pdtXForm, .release = axes_releaseCopy}
// These properties can still be read and set, with flags 0x3c1, but are neither saved nor copied
// and have no default. Each FN family needs its own getter and setter; the factory value is a code
// of the table passed with it.
#define AX_NONFUNCTIONAL(NAME, FN, factory, table)                                          \
    {.name = #NAME, .get = axes_get_##FN, .set = axes_set_##FN, .flags = 0x3c1,               \
     .status = propOBSOLETE, .message = kNonFunctional, .dataType = pdtEnum,                  \
     .factoryInt = factory, .enumStrs = table}
// FontStrikeThrough, FontUnderline and their two Exp counterparts share the one FontOff pair, so
// no value of one of them can be told from the others by the function alone. The factory value is
// 0.
#define AX_OFF(NAME) AX_NONFUNCTIONAL(NAME, FontOff, 0, &goOnOffEnumStrs)

// The size comes from kAxesRecordCount. With too few records the rest of the array would be filled
// with empty ones whose name is null, and with too many it does not compile, so a new property
// needs the count raised as well. Neighbours are not strictly sorted: "Projection" stands before
// "Position", and "TickLength" before "TickDir"; a binary search by name would miss entries.
// Children and Visible have the status propREPLACES_COMMON, and Children pairs its own getter with
// the setter from goCommon.
PropRecord axesRecords[kAxesRecordCount] = {
    AX_LIM(ALim),
    AX_MODE(ALimMode, LimMode),
    AX_COLOR(AmbientLightColor, AmbientLightColor),
    {.name = "AspectRatio", .get = axes_get_AspectRatio, .getConvert = Vector2Prop_to_Matrix,
     .set = axes_set_AspectRatio, .setConvert = Matrix_to_axesAspectRatio, .flags = 0x3e1,
     .status = propOBSOLETE, .message = kAspectRatioObsolete, .dataType = pdtVector2,
     .release = axes_releaseCopy},
    AX_ONOFF(Box, Box, 0),
    AX_CAMERA_POINT(CameraPosition),
    AX_MODE(CameraPositionMode, CameraMode),
    AX_CAMERA_POINT(CameraTarget),
    AX_MODE(CameraTargetMode, CameraMode),
    {.name = "CameraUpVector", .get = axes_get_CameraUpVector, .getConvert = axesCameraUpVector_to_Matrix,
     .set = axes_set_CameraUpVector, .setConvert = Matrix_to_axesCameraUpVector, .flags = 0x3ff,
     .dataType = pdtRealPoint3, .factoryInit = axes_init_CameraPoint},
    AX_MODE(CameraUpVectorMode, CameraMode),
    {.name = "CameraViewAngle", .get = axes_get_CameraViewAngle, .getConvert = RealProp_to_Matrix,
     .set = axes_set_CameraViewAngle, .setConvert = Matrix_to_RealProp, .flags = 0x3ff,
     .dataType = pdtReal, .factoryDouble = 30.0},
    AX_MODE(CameraViewAngleMode, CameraViewAngleMode),
    {.name = "Children", .get = axes_get_Children, .getConvert = ChildrenProp_to_Matrix,
     .set = goCommon::set_Children, .setConvert = Matrix_to_ChildrenProp, .flags = 0x001,
     .status = propREPLACES_COMMON, .dataType = pdtNReals, .release = goCommon::releaseNReals},
    AX_LIM(CLim),
    AX_MODE(CLimMode, LimMode),
    {.name = "Color", .get = axes_get_Color, .getConvert = ColorOrNoneProp_to_Matrix, .set = axes_set_Color,
     .setConvert = Matrix_to_ColorOrNoneProp, .flags = 0x3ff, .dataType = pdtColorOrNone,
     .enumStrs = &kNoneStrs},
    {.name = "CurrentPoint", .get = axes_get_CurrentPoint, .getConvert = axesCurrentPoint_to_Matrix,
     .flags = 0x380, .dataType = pdtRealPoint},
    {.name = "ColorOrder", .get = axes_get_ColorOrder, .getConvert = NColorPtrProp_to_Matrix,
     .set = axes_set_ColorOrder, .setConvert = Matrix_to_ColorOrderProp, .flags = 0x3ff,
     .dataType = pdtColorOrder, .factoryInit = axes_init_ColorOrder},
    AX_ASPECT(DataAspectRatio),
    AX_ENUM(DataAspectRatioMode, AspectRatioMode, 0x3ff, propNORMAL, 1, &kAutoManualStrs),
    AX_ENUM(DrawMode, DrawMode, 0x3ff, propNORMAL, 0, &kDrawModeStrs),
    AX_NONFUNCTIONAL(ExpFontAngle, ExpFontAngle, 0, &kFontAngleStrs),
    {.name = "ExpFontName", .get = axes_get_ExpFontName, .getConvert = StringProp_to_Matrix,
     .set = axes_set_ExpFontName, .setConvert = Matrix_to_StringProp, .flags = 0x3c1, .status = propOBSOLETE,
     .message = kNonFunctional, .dataType = pdtString, .factoryText = "Helvetica"},
    {.name = "ExpFontSize", .get = axes_get_ExpFontSize, .getConvert = RealProp_to_Matrix,
     .set = axes_set_ExpFontSize, .setConvert = Matrix_to_RealProp, .flags = 0x3c1, .status = propOBSOLETE,
     .message = kNonFunctional, .dataType = pdtReal, .factoryDouble = 10.0},
    AX_OFF(ExpFontStrikeThrough),
    AX_OFF(ExpFontUnderline),
    AX_NONFUNCTIONAL(ExpFontUnits, ExpFontUnits, 3, &goFontUnitsEnumStrs),
    AX_NONFUNCTIONAL(ExpFontWeight, ExpFontWeight, 1, &kFontWeightStrs),
    AX_ENUM(FontAngle, FontAngle, 0x3ff, propNORMAL, 0, &kFontAngleStrs),
    {.name = "FontName", .get = axes_get_FontName, .getConvert = StringProp_to_Matrix, .set = axes_set_FontName,
     .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .dataType = pdtString, .factoryText = "Helvetica"},
    {.name = "FontSize", .get = axes_get_FontSize, .getConvert = RealProp_to_Matrix, .set = axes_set_FontSize,
     .setConvert = Matrix_to_PositiveRealProp, .flags = 0x3f7, .dataType = pdtReal, .factoryDouble = 10.0},
    AX_OFF(FontStrikeThrough),
    AX_OFF(FontUnderline),
    AX_ENUM(FontUnits, FontUnits, 0x3ff, propNORMAL, 3, &goFontUnitsEnumStrs),
    AX_ENUM(FontWeight, FontWeight, 0x3ff, propNORMAL, 1, &kFontWeightStrs),
    AX_ENUM(GridLineStyle, GridLineStyle, 0x3ff, propNORMAL, 2, &goLineStyleEnumStrs),
    AX_ENUM(Layer, Layer, 0x3ff, propNORMAL, 1, &kLayerStrs),
    {.name = "LineStyleOrder", .get = axes_get_LineStyleOrder, .getConvert = LineStylesProp_to_Matrix,
     .set = axes_set_LineStyleOrder, .setConvert = Matrix_to_LineStyleOrderProp, .flags = 0x3ff,
     .dataType = pdtLineStyleOrder, .factoryInit = axes_init_LineStyleOrder},
    {.name = "LineWidth", .get = axes_get_LineWidth, .getConvert = RealProp_to_Matrix, .set = axes_set_LineWidth,
     .setConvert = Matrix_to_RealProp, .flags = 0x3ff, .dataType = pdtReal, .factoryDouble = 0.5},
    AX_ENUM(MinorGridLineStyle, MinorGridLineStyle, 0x3ff, propNORMAL, 2, &goLineStyleEnumStrs),
    AX_ENUM(NextPlot, NextPlot, 0x3ff, propNORMAL, 2, &kNextPlotStrs),
    AX_ASPECT(PlotBoxAspectRatio),
    AX_ENUM(PlotBoxAspectRatioMode, AspectRatioMode, 0x3ff, propNORMAL, 1, &kAutoManualStrs),
    AX_ENUM(Projection, Projection, 0x3ff, propNORMAL, 0, &kProjectionStrs),
    {.name = "Position", .get = axes_get_Position, .getConvert = PositionRectProp_to_Matrix,
     .set = axes_set_Position, .setConvert = Matrix_to_PositionRectProp, .flags = 0x3f7,
     .dataType = pdtPositionRect, .factoryInit = axes_init_Position, .release = axes_releaseCopy},
    {.name = "RenderLimits", .get = axes_get_RenderLimits, .getConvert = PositionRectProp_to_Matrix,
     .flags = 0x380, .status = propOBSOLETE, .message = kNonFunctional, .dataType = pdtPositionRect,
     .release = axes_releaseCopy},
    {.name = "TickLength", .get = axes_get_TickLength, .getConvert = Vector2Prop_to_Matrix,
     .set = axes_set_TickLength, .setConvert = Matrix_to_Vector2Prop, .flags = 0x3ff, .dataType = pdtVector2,
     .factoryInit = axes_init_TickLength, .release = axes_releaseCopy},
    AX_ENUM(TickDir, TickDir, 0x3ff, propNORMAL, 1, &kTickDirStrs),
    AX_MODE(TickDirMode, TickDirMode),
    AX_LABEL(Title),
    AX_ENUM(Units, Units, 0x3f7, propNORMAL, 2, &goUnitsNoDataEnumStrs),
    {.name = "View", .get = axes_get_View, .getConvert = ViewProp_to_Matrix, .set = axes_set_View,
     .setConvert = Matrix_to_ViewProp, .flags = 0x3ff, .dataType = pdtView, .factoryInit = axes_init_View},
    AX_ENUM(WarpToFill, WarpToFill, 0x3ff, propHIDDEN, 1, &goOnOffEnumStrs),
    AX_MODE(WarpToFillMode, WarpToFillMode),
    AX_ENUM(Visible, Visible, 0x3ff, propREPLACES_COMMON, 1, &goOnOffEnumStrs),
    AX_COLOR(XColor, AxisColor),
    AX_ENUM(XDir, Dir, 0x3ff, propNORMAL, 0, &kDirStrs),
    {.name = "Xform", .get = axes_get_Xform, .getConvert = XFormProp_to_Matrix, .set = axes_set_Xform,
     .setConvert = Matrix_to_XFormProp, .flags = 0x3c1, .status = propHIDDEN, .dataType = pdtXForm,
     .release = axes_releaseCopy},
    AX_MATRIX(x_ViewTransform),
    AX_MATRIX(x_ProjectionTransform),
    AX_MATRIX(x_NormRenderTransform),
    AX_MATRIX(x_ViewPortTransform),
    AX_MATRIX(x_RenderTransform),
    AX_VECTOR3(x_RenderScale),
    AX_VECTOR3(x_RenderOffset),
    AX_ONOFF(XGrid, Grid, 0),
    AX_LABEL(XLabel),
    AX_ENUM(XAxisLocation, AxisLocation, 0x3ff, propNORMAL, 1, &kXAxisLocationStrs),
    AX_LIM(XLim),
    AX_MODE(XLimMode, LimMode),
    AX_ONOFF(XMinorGrid, MinorGrid, 0),
    AX_ONOFF(XMinorTick, MinorTick, 0),
    AX_MINORTICKS(XMinorTicks, kMinorTicksX),
    AX_ENUM(XScale, Scale, 0x3ff, propNORMAL, 0, &kScaleStrs),
    AX_TICK(XTick),
    AX_TICKLABEL(XTickLabel),
    AX_TICKLABELS(XTickLabels, kTickLabelsX),
    AX_MODE(XTickLabelMode, TickLabelMode),
    AX_MODE(XTickMode, TickMode),
    AX_COLOR(YColor, AxisColor),
    AX_ENUM(YDir, Dir, 0x3ff, propNORMAL, 0, &kDirStrs),
    AX_ONOFF(YGrid, Grid, 0),
    AX_LABEL(YLabel),
    AX_ENUM(YAxisLocation, AxisLocation, 0x3ff, propNORMAL, 0, &kYAxisLocationStrs),
    AX_LIM(YLim),
    AX_MODE(YLimMode, LimMode),
    AX_ONOFF(YMinorGrid, MinorGrid, 0),
    AX_ONOFF(YMinorTick, MinorTick, 0),
    AX_MINORTICKS(YMinorTicks, kMinorTicksY),
    AX_ENUM(YScale, Scale, 0x3ff, propNORMAL, 0, &kScaleStrs),
    AX_TICK(YTick),
    AX_TICKLABEL(YTickLabel),
    AX_TICKLABELS(YTickLabels, kTickLabelsY),
    AX_MODE(YTickLabelMode, TickLabelMode),
    AX_MODE(YTickMode, TickMode),
    AX_COLOR(ZColor, AxisColor),
    AX_ENUM(ZDir, Dir, 0x3ff, propNORMAL, 0, &kDirStrs),
    AX_ONOFF(ZGrid, Grid, 0),
    AX_LABEL(ZLabel),
    AX_LIM(ZLim),
    AX_MODE(ZLimMode, LimMode),
    AX_ONOFF(ZMinorGrid, MinorGrid, 0),
    AX_ONOFF(ZMinorTick, MinorTick, 0),
    AX_MINORTICKS(ZMinorTicks, kMinorTicksZ),
    AX_ENUM(ZScale, Scale, 0x3ff, propNORMAL, 0, &kScaleStrs),
    AX_TICK(ZTick),
    AX_TICKLABEL(ZTickLabel),
    AX_TICKLABELS(ZTickLabels, kTickLabelsZ),
    AX_MODE(ZTickLabelMode, TickLabelMode),
    AX_MODE(ZTickMode, TickMode),
};

#undef AX_ENUM
#undef AX_MODE
#undef AX_ONOFF
#undef AX_LIM
#undef AX_CAMERA_POINT
#undef AX_COLOR
#undef AX_ASPECT
#undef AX_LABEL
#undef AX_TICK
#undef AX_TICKLABEL
#undef AX_MINORTICKS
#undef AX_TICKLABELS
#undef AX_MATRIX
#undef AX_VECTOR3
#undef AX_OFF
#undef AX_NONFUNCTIONAL
