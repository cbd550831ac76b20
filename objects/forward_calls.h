// Calls from start-up, the root and the object records into modules that are
// not built yet, each with its interim behaviour. objects/forward_calls.cpp
// defines them; when a module lands it defines the real function and deletes
// its entries there (and its line in the README's list of what does not work
// yet). Entries, by module:
//
//   built-in gateways (objects/builtins.h)   every command not built: raises
//       "The built-in '<name>' is not available in this build."
//   Java                 install_java_handle_converter: nothing
//   class creators       uimenu_Create, uicontextmenu_Create (uicontrol_Create and
//                        the tools' creators: figure/ui/; image_Create:
//                        plot/image_object.cpp): a bare object of
//                        the class with a class table of the common records
//                        only (goBareCreate);
//                        figure_Create is declared here for the class registry
//                        and defined by figure/figure_object.cpp
//                        (text_Create: plot/text_object.cpp; curve_Create and
//                        curve_RegisterClass: plot/line_object.cpp;
//                        patch_Create and patch_RegisterClass: plot/patch_object.cpp)
//   class registrations  uimenu_RegisterClass, uicontextmenu_RegisterClass: the
//                        framework class with no properties and no default parent
//                        (figure_RegisterClass: figure/figure_object.cpp;
//                        text_RegisterClass: plot/text_object.cpp;
//                        light_Create, light_RegisterClass: plot/light_object.cpp;
//                        rectangle_Create, rectangle_RegisterClass:
//                        plot/rectangle_object.cpp)
//   plot data            plot_constrained_data_limits: plot/line_limits.cpp
//                        (lines; patches answer false until they exist)
//   waitfor's window-system calls (objects/objbuiltins_waitfor.cpp, not here)
//                        setInputMode: the input mode is only kept there;
//                        restoreInputQueueRequests: nothing (no input-queue
//                        requests exist on this platform)
//   wrappers and beans   oxdIsWrapperObject, goIsBeanFromJava: false
//   window events        uicontextmenu_Callback: null (bare context menus have none)
//   built-in menus       uimenu_ClassBuilt: false (figures keep the read menu
//                        structure and make no menus from it);
//                        builtinToolClassesForceForTest turns it true
//                        (uitoolbar_ClassBuilt: figure/ui/uitools.h)
#pragma once

#include "include/tqpx_framework.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/window.h"

class OXInterface;
class OXClient;
class OXPropInfo;

// ---- render engines and the redraw: figure/renderengine.h, figure/redraw.h -------------
#include "figure/redraw.h"
#include "figure/renderengine.h"

// ---- display manager and figure windows: figure/displaymgr.h, figure/figwin.h -------------
#include "figure/figwin.h"

// ---- Java -----------------------------------------------------------------------------
void install_java_handle_converter();

// ---- class creators and registrations -------------------------------------------------------
void* figure_Create();
void* uimenu_Create();
void* uicontrol_Create();
void* axes_Create();
void* text_Create();
void* curve_Create();
void* patch_Create();
void* surface_Create();
void* rectangle_Create();
void* light_Create();
void* image_Create();
void* uicontextmenu_Create();
void* uitoolbar_Create();
void* uipushtool_Create();
void* uitoggletool_Create();

void figure_RegisterClass();
void uimenu_RegisterClass();
void uicontextmenu_RegisterClass();
void uicontrol_RegisterClass();
void uitoolbar_RegisterClass();
void uipushtool_RegisterClass();
void uitoggletool_RegisterClass();
void axes_RegisterClass();
void text_RegisterClass();
void curve_RegisterClass();
void patch_RegisterClass();
void surface_RegisterClass();
void rectangle_RegisterClass();
void light_RegisterClass();
void image_RegisterClass();

// A bare object of a class whose module is not built: constructed, given the
// class, and a class function table whose Destroy does nothing.
GObject* goBareCreate(int32_t classNumber);

// ---- axes and update regions ----------------------------------------------------------------
// recompute_parent_axis_limits: include/tqpx_axes.h.
struct AxisRenderData;
struct Rect;
// The placement of an axis label against the bounds of its tick labels (the
// plot box without ticks), and of the title, during the decoration layout
// (axes/axes_labels_place.cpp).
void axes_place_axis_label(AxisRenderData* data, int axis, const Rect* bounds);
void axes_place_title(AxisRenderData* data);
// The constrained rescan of the automatic limits over one line or patch: widens
// the unconstrained pairs of limits over its data inside the constrained ones
// and answers true; false for any other object (its data limits are used).
bool plot_constrained_data_limits(GObject* object, double limits[3][2], const int constrained[3]);
// The axes' Render and ZbufferRender class operations.
void axes_Render(GObject* axes, int mode, GOTransformResult* result, int flag);
void axes_ZbufferRender(GObject* axes, GOTransformResult* result, RenderBuffer* buffer);
// The record of one light for the axes' light list: its Position (x, y, z),
// a new colour of its Color (owned by the list) and its Style (0 infinite,
// 1 local). False, with nothing made, when the light cannot give them.
// Defined by plot/light_object.cpp.
struct LightSource;
bool light_fill_source(GObject* light, LightSource* out);
// The axes' label slots (0 XLabel, 1 YLabel, 2 ZLabel, 3 Title): axes/axes_labels.cpp.
GObject* axes_label_access(GObject* axes, int label);
void axes_set_label(GObject* axes, int label, GObject* text, const char* propertyName);
void axes_create_labels(GObject* axes);
void axes_labels_set_visible(GObject* axes, int on);
void axes_label_set_color(GObject* axes, int label, ColorPtr color);
// Which of the axes' label slots (as axes_label_access numbers them) holds the
// child, or -1; and making an object the label of a slot (copyobj, struct2handle).
int axes_label_index(GObject* axes, GObject* child);
void set_axis_label_of_parent(GObject* axes, int index, GObject* label);
// Drawing an erase-mode object in place: include/tqpx_animated.h. The
// update region and exposes: figure/redraw.h.
#include "include/tqpx_animated.h"

// ---- property listings (objects/proplistings.h, included for the callers of this header) ----------------
#include "objects/proplistings.h"

// ---- framework properties: goFrameworkPropInfo and oxdGetInt ... oxdSetPointer are the
// bridge's (include/tqpx_framework.h).

// ---- figure window events: the hit test and the context menu of an alt click ----------------------
// (The sort mode of an axes' children is get_axis_sortMode, axes/axes_accessors.h.)
// A uicontextmenu's Callback (borrowed), or null.
const MCallback* uicontextmenu_Callback(GObject* menu);

// ---- the figure's built-in menus (figure/figwin_tools.cpp) ---------------------------------
// Whether the uimenu class is built, so that a figure's built-in menus are
// made from their file. The menus module defines its answer and deletes its
// entry here (the toolbars module answers uitoolbar_ClassBuilt,
// figure/ui/uitools.h).
bool uimenu_ClassBuilt();
// Tests: makes the answer true (false returns to the interim answer). It goes
// with the entry.
void builtinToolClassesForceForTest(bool on);

// ---- wrappers and beans ------------------------------------------------------------------------------------------
// Objects supplied from outside (framework wrappers) or from Java skip the parent step of creation.
bool oxdIsWrapperObject(GObject* object);
bool goIsBeanFromJava(GObject* object);

// ---- the host function "newplot": plot/newplot_calls.h ----------------------------------------------------
#include "plot/newplot_calls.h"

// ---- patches made by fill and fill3: plot/patch.h ---------------------------------------------------------
#include "plot/patch.h"

// ---- selection handles: figure/selection_handles.h -------------------------------------------------------
#include "figure/selection_handles.h"
