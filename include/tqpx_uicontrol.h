// Exported functions of the uicontrol objects: the widget of a control, its
// pixel position, device font and value for the window-system library, the
// activation entry point, the factory control colours and font, and the
// switch that restacks frame controls to the bottom.
#pragma once

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"
#include "platform/wm/font.h"

struct wmDeviceFont;

// Called by the window-system library when the user operates the control.
void goControlActivated(GObject* control);
void pxSetForceFramesOnBottom(bool on);

void* get_control_wsd(GObject* control);                   // null when none
void set_control_wsd(GObject* control, void* widget);
// Position as a pixel Rect relative to the figure (top-down); answers the
// units code of Position.
int get_control_PixelPosition(GObject* control, Rect* out);
const wmDeviceFont* get_control_device_font(GObject* control);

ColorPtr DefaultUIControlBGColor();                        // new colours, the caller's
ColorPtr DefaultUIControlFGColor();
void UpdateFactoryControlColor(double red, double green, double blue);
// Records the factory font name and size of uicontrols (read once, when the
// class table is built); the last two arguments are only stored.
void UpdateFactoryControlFont(const char* name, double size, int third, int fourth);

double get_control_value(GObject* control);                // the first Value, 0 when empty
void set_control_value(GObject* control, double value);    // through the property engine
// Replaces the control's font and refreshes the widget's font.
void set_control_font(GObject* control, FontPtr font);
