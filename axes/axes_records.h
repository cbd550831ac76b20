// The getters, setters, conversions and factory initialisers that the axes'
// property records name, declared for the record table (axes_table.cpp). Each
// is defined in the module of its service (see axes/axes.h).
#pragma once

#include "objects/proprecord.h"

// Declares the accessors through which axes properties are read, written, converted and given
// factory values, using macros that stamp out most of the declarations. A getter or setter
// receives both the object and the PropRecord being served, so one function can answer for several
// properties. Values cross as int, double or void*, and the converters move them to and from
// nxArray.
struct nxArray;

// Pastes the name into two declarations: AX_INT_PROP(Grid) gives axes_get_Grid and axes_set_Grid.
// The expansion ends without a semicolon, so each use supplies it. A definition with different
// parameter types becomes a separate overload, and calls to the declared one then fail at link
// time.
#define AX_INT_PROP(name)                                                  \
    int axes_get_##name(GObject* object, const PropRecord* record);        \
    void axes_set_##name(GObject* object, int value, const PropRecord* record)
#define AX_DOUBLE_PROP(name)                                               \
    double axes_get_##name(GObject* object, const PropRecord* record);     \
    void axes_set_##name(GObject* object, double value, const PropRecord* record)
// The void* hides the pointee type from the compiler, so getter, setter and any converter must
// agree on it by themselves.
#define AX_POINTER_PROP(name)                                              \
    void* axes_get_##name(GObject* object, const PropRecord* record);      \
    void axes_set_##name(GObject* object, void* value, const PropRecord* record)
// Takes the whole function name; unlike the property macros it adds no prefix.
#define AX_GET_CONVERT(name)                                                                \
    nxArray* name(const PropRecord* record, GObject* object, DefaultsNode* defaults,        \
                  const void* valueAddress, const EnumStrs* table)
#define AX_SET_CONVERT(name)                                                                      \
    int name(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults, \
             const char* defaultName, const EnumStrs* table)

// axes_props.cpp: per-axis records find their axis from the record's name.
AX_POINTER_PROP(Lim);
// In AxesData a limMode of 1 counts as automatic: recompute_parent_axis_limits marks the axes
// stale only when at least one axis has it.
AX_INT_PROP(LimMode);
AX_INT_PROP(TickMode);
AX_INT_PROP(TickLabelMode);
AX_POINTER_PROP(Tick);
AX_POINTER_PROP(TickLabel);
AX_INT_PROP(MinorTick);
AX_INT_PROP(MinorGrid);
AX_INT_PROP(Grid);
AX_INT_PROP(Dir);
AX_INT_PROP(Scale);
AX_INT_PROP(AxisLocation);
AX_DOUBLE_PROP(Label);
AX_INT_PROP(CameraMode);            // CameraPositionMode, CameraTargetMode, CameraUpVectorMode
AX_INT_PROP(CameraViewAngleMode);
AX_POINTER_PROP(CameraPoint);       // CameraPosition, CameraTarget
AX_POINTER_PROP(CameraUpVector);
AX_DOUBLE_PROP(CameraViewAngle);
AX_INT_PROP(Projection);
AX_POINTER_PROP(TickLength);
AX_INT_PROP(TickDir);
AX_INT_PROP(TickDirMode);
AX_INT_PROP(Box);
// Drawing order hangs on this: with d->layer 0 a 2-D view draws its decorations after the
// children; any other value, or a 3-D view, draws them before.
AX_INT_PROP(Layer);
AX_INT_PROP(DrawMode);
AX_INT_PROP(GridLineStyle);
AX_INT_PROP(MinorGridLineStyle);
AX_DOUBLE_PROP(LineWidth);
AX_INT_PROP(NextPlot);
AX_INT_PROP(Visible);
void* axes_get_Children(GObject* object, const PropRecord* record);
void* axes_get_CurrentPoint(GObject* object, const PropRecord* record);
void* axes_get_Matrix(GObject* object, const PropRecord* record);   // x_ViewTransform .. x_RenderOffset
void axes_releaseCopy(void* value);                                 // utFree of a fresh copy
void axes_init_Lim(PropRecord* record);
void axes_init_CameraPoint(PropRecord* record);
void axes_init_TickLength(PropRecord* record);
AX_SET_CONVERT(Matrix_to_axesCameraUpVector);
AX_GET_CONVERT(axesCameraUpVector_to_Matrix);
AX_GET_CONVERT(axesCurrentPoint_to_Matrix);
AX_GET_CONVERT(axesVector3_to_Matrix);
AX_SET_CONVERT(Matrix_to_axesLabel);
AX_GET_CONVERT(axesLabel_to_Matrix);
AX_SET_CONVERT(Matrix_to_axesTickLabel);

// axes_view.cpp
AX_POINTER_PROP(View);
AX_POINTER_PROP(Xform);
AX_POINTER_PROP(Position);
AX_INT_PROP(Units);
AX_POINTER_PROP(AspectRatioValue);  // DataAspectRatio, PlotBoxAspectRatio
AX_INT_PROP(AspectRatioMode);       // DataAspectRatioMode, PlotBoxAspectRatioMode
AX_INT_PROP(WarpToFill);
AX_INT_PROP(WarpToFillMode);
void axes_init_View(PropRecord* record);
void axes_init_Position(PropRecord* record);
void axes_init_AspectRatioValue(PropRecord* record);
AX_SET_CONVERT(Matrix_to_axesAspectRatioValue);

// axes_colors.cpp
AX_POINTER_PROP(Color);
AX_POINTER_PROP(AxisColor);         // XColor, YColor, ZColor
AX_POINTER_PROP(AmbientLightColor);
// The recompute skips a null or empty order when it allocates fixed colours.
AX_POINTER_PROP(ColorOrder);
AX_POINTER_PROP(LineStyleOrder);
void axes_init_White(PropRecord* record);
void axes_init_ColorOrder(PropRecord* record);
void axes_init_LineStyleOrder(PropRecord* record);

// axes_fonts.cpp
AX_INT_PROP(FontAngle);
AX_POINTER_PROP(FontName);
// During a recompute d->font is a private copy that is destroyed at the end, so a change made to
// it then is lost. Font heights refer to the plot box height: top 20 and bottom 320 give 300.
AX_DOUBLE_PROP(FontSize);
AX_INT_PROP(FontUnits);
AX_INT_PROP(FontWeight);

// axes_obsolete.cpp
AX_INT_PROP(PluralMinorTick);       // XMinorTicks .. ZMinorTicks
AX_POINTER_PROP(PluralTickLabel);   // XTickLabels .. ZTickLabels
AX_GET_CONVERT(axesPlural_to_Matrix);
AX_SET_CONVERT(Matrix_to_axesPlural);
AX_INT_PROP(ExpFontAngle);
AX_POINTER_PROP(ExpFontName);
AX_DOUBLE_PROP(ExpFontSize);
AX_INT_PROP(ExpFontUnits);
AX_INT_PROP(ExpFontWeight);
AX_INT_PROP(FontOff);               // the strike-through and underline properties
void* axes_get_RenderLimits(GObject* object, const PropRecord* record);
AX_POINTER_PROP(AspectRatio);
AX_SET_CONVERT(Matrix_to_axesAspectRatio);
