// The getters, setters, set-converts and factory initialisers of the
// uicontrol records (uicontrol_props.cpp), for the table (uicontrol_table.cpp).
#pragma once

#include "objects/propdatatype.h"
#include "objects/proprecord.h"

struct GObject;

#define UC_ACCESS_INT(Name)                                            \
    int uicontrol_get_##Name(GObject* o, const PropRecord* r);         \
    void uicontrol_set_##Name(GObject* o, int v, const PropRecord* r)
#define UC_ACCESS_DOUBLE(Name)                                         \
    double uicontrol_get_##Name(GObject* o, const PropRecord* r);      \
    void uicontrol_set_##Name(GObject* o, double v, const PropRecord* r)
#define UC_ACCESS_POINTER(Name)                                        \
    void* uicontrol_get_##Name(GObject* o, const PropRecord* r);       \
    void uicontrol_set_##Name(GObject* o, void* v, const PropRecord* r)

UC_ACCESS_POINTER(BackgroundColor);
UC_ACCESS_POINTER(Callback);
UC_ACCESS_POINTER(CData);
UC_ACCESS_INT(Enable);
void* uicontrol_get_Extent(GObject* o, const PropRecord* r);
UC_ACCESS_INT(FontAngle);
UC_ACCESS_POINTER(FontName);
UC_ACCESS_DOUBLE(FontSize);
UC_ACCESS_INT(FontUnits);
UC_ACCESS_INT(FontWeight);
UC_ACCESS_POINTER(ForegroundColor);
UC_ACCESS_INT(HorizontalAlignment);
UC_ACCESS_DOUBLE(ListboxTop);
UC_ACCESS_DOUBLE(Max);
UC_ACCESS_DOUBLE(Min);
UC_ACCESS_DOUBLE(Parent);
UC_ACCESS_POINTER(Position);
UC_ACCESS_POINTER(String);
UC_ACCESS_INT(Style);
UC_ACCESS_POINTER(SliderStep);
UC_ACCESS_POINTER(TooltipString);
UC_ACCESS_INT(Units);
UC_ACCESS_POINTER(Value);
UC_ACCESS_INT(Visible);

#undef UC_ACCESS_INT
#undef UC_ACCESS_DOUBLE
#undef UC_ACCESS_POINTER

PROP_SET_CONVERT(Matrix_to_uicontrolCData);
PROP_SET_CONVERT(Matrix_to_uicontrolSliderStep);

void uicontrol_init_BackgroundColor(PropRecord* r);
void uicontrol_init_ForegroundColor(PropRecord* r);
void uicontrol_init_FontName(PropRecord* r);
void uicontrol_init_FontSize(PropRecord* r);
void uicontrol_init_Position(PropRecord* r);
void uicontrol_init_SliderStep(PropRecord* r);
void uicontrol_init_Value(PropRecord* r);
void uicontrol_releaseCopy(void* value);
