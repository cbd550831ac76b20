// The uicontrol object: a native control (push button, slider, list and the
// others) in a figure window. The object keeps the control's properties; the
// window-system library makes and updates the widget. A control whose values
// are inconsistent (a slider's Value outside [Min, Max], a popup menu without
// strings, ...) is withheld with one warning until it is consistent again.
//
// Sources (one service each):
//   uicontrol_object.cpp   class data, class operations, registration, factory font and colours
//   uicontrol_table.cpp    the 24 property records and their enumeration tables
//   uicontrol_props.cpp    getters and setters
//   uicontrol_check.cpp    the consistency rule (uicontrolCheckRenderable) and the String split
//   uicontrol_wsd.cpp      the display record, bringing the widget up and down, the listeners,
//                          Extent and the exports for the window-system library
//   uicontrol_builtin.cpp  the `uicontrol` built-in, frame restacking and goControlActivated
//
// Ownership: UicontrolData belongs to the control (freed by uicontrol_Destroy);
// the ControlDisplayRecord is bound in the display handle table under the
// control's handle from its figure window's first sight of it until its
// destroy listener frees it; the widget belongs to the window-system library.
#pragma once

#include <cstdint>

#include "include/tqpx_uicontrol.h"
#include "objects/gobject.h"
#include "objects/proprecord.h"
#include "objects/units.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"
#include "platform/wm/font.h"

struct MCallback;
class PXEventListener;
class OXInterface;

// Style codes (enumeration of Style, in table order).
enum : int {
    ucPUSHBUTTON = 0, ucTOGGLEBUTTON = 9, ucRADIOBUTTON = 2, ucCHECKBOX = 3, ucEDIT = 4,
    ucTEXT = 5, ucSLIDER = 1, ucFRAME = 6, ucLISTBOX = 8, ucPOPUPMENU = 7
};

constexpr int kUicontrolRecordCount = 24;

// The class data (zero-filled at creation).
struct UicontrolData {
    int32_t style;
    uint8_t withheld;          // not shown: the values are inconsistent
    uint8_t warned;            // the inconsistency has been reported once
    double min;
    double max;
    NReals* value;             // owned
    int32_t enable;            // 1 on, 0 off, 2 inactive
    ColorPtr foregroundColor;  // owned
    ColorPtr backgroundColor;  // owned
    MCallback* callback;       // one reference
    NStrings* string;          // owned
    int32_t horizontalAlignment;
    UnitsRect position;
    RealRect extent;
    FontPtr font;              // owned: FontAngle, FontName, FontSize, FontUnits, FontWeight
    double* sliderStep;        // owned: two doubles
    int32_t listboxTop;
    char* tooltipString;       // owned
    nxArray* cdata;            // persistent shared copy or null
};

// The window-side state of a control (in the display handle table).
struct ControlDisplayRecord {
    uint8_t listenersAttached;
    uint8_t pendingValue;
    uint8_t pendingString;
    uint8_t pendingListboxTop;
    uint8_t pendingTooltip;
    uint8_t pendingCData;
    void* widget;                      // the native widget, set through set_control_wsd
    PXEventListener* destroyListener;
    double boundHandle;
};

extern PropRecord uicontrolRecords[kUicontrolRecordCount];

// The class data of a uicontrol; null for anything else.
UicontrolData* uicontrolData(GObject* object);
UicontrolData* uicontrolDataChecked(GObject* object);
PropRecord* uicontrolRecord(const char* name);
const char* uicontrolStyleName(int style);

// ---- class operations (uicontrol_object.cpp) ----------------------------------------------
void* uicontrol_Create();
void uicontrol_RegisterClass();
GObject* uicontrol_DefaultParent();
void uicontrol_Destroy(GObject* control);
GOTransformResult* uicontrol_Transform(GObject* control, int mode, void* sortItems);
bool uicontrol_ObjectInRect(GObject* control, const Rect* pixels);
void uicontrol_UpdateScreenResolution(GObject* control);
// The control's figure (null when it has none) and its pixel reference.
GObject* uicontrolFigure(GObject* control);
Rect uicontrolFigureReference(GObject* control);
// Position as a top-down pixel Rect relative to the figure.
Rect uicontrolPixelRect(GObject* control);
// The pixel position widened by 5 on every side.
Rect uicontrolWideRect(GObject* control);

// ---- the consistency rule and the String split (uicontrol_check.cpp) ----------------------
bool uicontrolCheckRenderable(GObject* control, int warn);
// Splits String for the style: at newlines, or at "|" for popupmenu and listbox.
void uicontrolSplitString(GObject* control);
// Re-check: in a figure and not consistent: invalidate.
void uicontrolRecheck(GObject* control);

// ---- display records and widgets (uicontrol_wsd.cpp) -------------------------------------
ControlDisplayRecord* uicontrolDisplayRecord(GObject* control);
void uicontrolAttachWsd(OXInterface* control);
void uicontrolDetachWsd(OXInterface* control);
void uicontrolAttachListeners(GObject* control, ControlDisplayRecord* record);
void uicontrolRefreshNativeFont(GObject* control);
void uicontrolComputeExtent(GObject* control);
// Installs the exports table of the window-system library (start-up).
void uicontrolInstallWsExports();

// ---- frames and activation (uicontrol_builtin.cpp) ----------------------------------------
bool uicontrolForceFramesOnBottom();
