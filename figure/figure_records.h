// The getters, setters, conversions and factory initialisers that the figure's
// property records name, declared for the record table (figure_table.cpp).
// Each is defined in the module of its service (see figure/figure.h).
#pragma once

#include "objects/proprecord.h"

// Declares the accessors, value converters and factory initialisers whose addresses the figure's
// property table stores in its records. Macros expand one property name into a matching getter and
// setter, and the table's own macros paste the same figure_get_ and figure_set_ prefixes, so both
// sides must spell a property alike. Accessors get the record passed along as their last argument.
// The macro chosen for a property settles the C++ type of its value and so has to agree with the
// record's dataType.
struct nxArray;

// Serves the enumerations as well as plain integers: an enumerated value travels as its code, not
// as its string. FIG_INT_PROP(Units) declares figure_get_Units and figure_set_Units; the use
// supplies the closing semicolon.
#define FIG_INT_PROP(name)                                                  \
    int figure_get_##name(GObject* object, const PropRecord* record);       \
    void figure_set_##name(GObject* object, int value, const PropRecord* record)
// Handles travel as double, so the handle properties use this form. For CurrentAxes a negative
// number means that there is no axes, which is why its factory value is -1.0.
#define FIG_DOUBLE_PROP(name)                                               \
    double figure_get_##name(GObject* object, const PropRecord* record);    \
    void figure_set_##name(GObject* object, double value, const PropRecord* record)
// The void* drops the value's type, so the compiler can't catch a mismatch: the record's dataType
// and converters have to match what the getter really returns.
#define FIG_POINTER_PROP(name)                                              \
    void* figure_get_##name(GObject* object, const PropRecord* record);     \
    void figure_set_##name(GObject* object, void* value, const PropRecord* record)
// Takes the converter's full name and pastes nothing, so one converter can serve several records,
// as figureColorList_to_Matrix does.
#define FIG_GET_CONVERT(name)                                                               \
    nxArray* name(const PropRecord* record, GObject* object, DefaultsNode* defaults,        \
                  const void* valueAddress, const EnumStrs* table)
#define FIG_SET_CONVERT(name)                                                                     \
    int name(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults, \
             const char* defaultName, const EnumStrs* table)

// figure_keys.cpp
int figure_get_CurrentKey(GObject* object, const PropRecord* record);
// Declared without the macro because there is no setter: the record leaves .set out and carries
// the read-only flags.
int figure_get_CurrentModifier(GObject* object, const PropRecord* record);
FIG_INT_PROP(CurrentCharacter);
FIG_GET_CONVERT(figureModifier_to_Matrix);
FIG_GET_CONVERT(figureCharacter_to_Matrix);
FIG_SET_CONVERT(Matrix_to_figureCharacter);

// figure_colormap.cpp
FIG_POINTER_PROP(Colormap);
FIG_POINTER_PROP(Dithermap);
FIG_POINTER_PROP(Alphamap);
FIG_INT_PROP(DithermapMode);
void* figure_get_FixedColors(GObject* object, const PropRecord* record);
FIG_GET_CONVERT(figureColorList_to_Matrix);
FIG_SET_CONVERT(Matrix_to_figureColorList);
// Initialisers receive the record itself, for factory values that can't be written as an int or
// double constant in the table.
void figure_init_Colormap(PropRecord* record);
void figure_init_Dithermap(PropRecord* record);
void figure_init_Alphamap(PropRecord* record);

// figure_pointer.cpp
FIG_INT_PROP(Pointer);
FIG_POINTER_PROP(PointerShapeCData);
FIG_POINTER_PROP(PointerShapeHotSpot);
FIG_SET_CONVERT(Matrix_to_figurePointerShapeCData);
FIG_SET_CONVERT(Matrix_to_figurePointerShapeHotSpot);
void figure_init_PointerShapeCData(PropRecord* record);
void figure_init_PointerShapeHotSpot(PropRecord* record);

// figure_position.cpp
FIG_POINTER_PROP(Position);
FIG_POINTER_PROP(OuterPosition);
FIG_INT_PROP(ActivePositionProperty);
FIG_POINTER_PROP(CurrentPoint);
FIG_INT_PROP(Units);
void figure_init_Position(PropRecord* record);

// figure_paper.cpp
FIG_INT_PROP(PaperUnits);
FIG_INT_PROP(PaperOrientation);
FIG_POINTER_PROP(PaperPosition);
FIG_INT_PROP(PaperPositionMode);
FIG_POINTER_PROP(PaperSize);
FIG_INT_PROP(PaperType);
void figure_init_PaperPosition(PropRecord* record);
void figure_init_PaperSize(PropRecord* record);

// figure_props.cpp
FIG_POINTER_PROP(HelpFcn);
FIG_POINTER_PROP(CloseRequestFcn);
FIG_POINTER_PROP(KeyPressFcn);
FIG_POINTER_PROP(ResizeFcn);
FIG_POINTER_PROP(WindowButtonDownFcn);
FIG_POINTER_PROP(WindowButtonMotionFcn);
FIG_POINTER_PROP(WindowButtonUpFcn);
void figure_init_CloseRequestFcn(PropRecord* record);
FIG_POINTER_PROP(HelpTopicMap);
FIG_POINTER_PROP(Name);
FIG_POINTER_PROP(FileName);
FIG_INT_PROP(BackingStore);
FIG_POINTER_PROP(Color);
void figure_init_Color(PropRecord* record);
FIG_DOUBLE_PROP(CurrentAxes);
FIG_GET_CONVERT(figureCurrentAxes_to_Matrix);
FIG_SET_CONVERT(Matrix_to_figureCurrentAxes);
FIG_DOUBLE_PROP(CurrentMenu);
FIG_SET_CONVERT(Matrix_to_figureCurrentMenu);
FIG_DOUBLE_PROP(CurrentObject);
FIG_GET_CONVERT(figureHandleOrEmpty_to_Matrix);
FIG_SET_CONVERT(Matrix_to_figureHandleOrEmpty);
FIG_INT_PROP(DoubleBuffer);
FIG_INT_PROP(IntegerHandle);
FIG_INT_PROP(InvertHardcopy);
FIG_INT_PROP(MenuBar);
FIG_INT_PROP(ToolBar);
FIG_INT_PROP(MinColormap);
FIG_INT_PROP(NextPlot);
FIG_INT_PROP(NumberTitle);
FIG_DOUBLE_PROP(Parent);
FIG_SET_CONVERT(Matrix_to_figureParent);
FIG_POINTER_PROP(PrintTemplate);
FIG_SET_CONVERT(Matrix_to_figurePrintTemplate);
FIG_INT_PROP(Renderer);
FIG_INT_PROP(RendererMode);
FIG_INT_PROP(Resize);
FIG_INT_PROP(SelectionType);
FIG_INT_PROP(ShareColors);
FIG_INT_PROP(Visible);
FIG_POINTER_PROP(WaitStatus);
FIG_INT_PROP(WindowStyle);
void figure_releaseText(void* value);
void figure_releaseCopy(void* value);   // utFree of a getter's fresh copy
