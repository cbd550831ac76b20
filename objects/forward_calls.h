// Calls from start-up, the root and the object records into modules that are
// not built yet, each with its interim behaviour. objects/forward_calls.cpp
// defines them; when a module lands it defines the real function and deletes
// its entries there (and its line in the README's list of what does not work
// yet). Entries, by module:
//
//   built-in gateways (objects/builtins.h)   every command not built: raises
//       "The built-in '<name>' is not available in this build."
//   render engines       probeOpenGLRenderer: nothing ("OpenGL" stays hidden);
//                        pxRenderEngineGetInfo, pxRenderEngineGetData: raise
//                        "OpenGL information is not available in this build.";
//                        pxSetOpenGLMode: accepts the value
//   display manager      displayMgrAttachDisplay: nothing; gf_window: null;
//                        gf_IsKvetaFigure: false; figwinCloseRequest: false
//   Java                 install_java_handle_converter: nothing
//   class creators       uimenu_Create ... uitoggletool_Create: a bare object of
//                        the class with the common records only (goBareCreate);
//                        figure_Create is declared here for the class registry
//                        and defined by figure/figure_object.cpp
//   class registrations  uimenu_RegisterClass ... image_RegisterClass: the
//                        framework class with no properties and no default parent
//                        (figure_RegisterClass: figure/figure_object.cpp)
//   axes                 recompute_parent_axis_limits: nothing
//   update regions       GO_InvalObject: nothing
//   common properties    goIsHandleVisible, goCanBeParentClass,
//                        goFindVisibleChildOfClass, goSetParent: the plain rules
//                        (no "oxd" wrapper classes, no redraw, no figure moves)
//   defaults             goNewDefaultsNode: none; goFreeDefaults,
//                        goDetachChildDefaults: nothing; goAttachClassTable:
//                        stores the table and applies the creation factory
//                        values of the own records through their setters
//   object services      get_parent_figure: the nearest figure; GO_MarkDirty:
//                        the dirty bit only; goCanHoldDefaultsFor: the class
//                        rules; the erase-now and draw-now flags: plain values
//   defaults (values)    goGetDefaultValue: the factory value (no lists yet);
//                        goDefaultsAfterOwn: none; goRemoveDefault: nothing;
//                        goApplyCreationDefaults, goApplyResetDefaults: the
//                        creation or reset factory values; goDefaultsListing,
//                        goFactoryListing: an empty struct; goClassPropTableOf:
//                        the table of a temporary object of the class (cached)
//   wrappers and beans   oxdIsWrapperObject, goIsBeanFromJava: false
//   selection handles    goFreeSelectionHandles: nothing (none are made yet)
//   units                goConvertPixelsToUnits / goConvertUnitsToPixels: pixels
//                        only, other units raise "Units other than pixels are not
//                        available in this build."
#pragma once

#include "include/tqpx_framework.h"
#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/wm/window.h"

class OXInterface;
class OXClient;
class OXPropInfo;

// ---- render engines ---------------------------------------------------------------
void probeOpenGLRenderer();
void pxRenderEngineGetInfo(int argument, nxArray** value);
void pxRenderEngineGetData(int argument, nxArray** value);
void pxSetOpenGLMode(int value);

// ---- display manager and figures ------------------------------------------------------
void displayMgrAttachDisplay(double handle);
WindowRecord* gf_window(GObject* figure);
bool gf_IsKvetaFigure(GObject* figure);
bool figwinCloseRequest(WindowRecord* window);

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
void recompute_parent_axis_limits(GObject* object);
void GO_InvalObject(GObject* object);

// ---- common properties ---------------------------------------------------------------------------
bool goIsHandleVisible(GObject* object);
bool goCanBeParentClass(int32_t childClass, int32_t parentClass);
GObject* goFindVisibleChildOfClass(GObject* object, int32_t classNumber);
void goSetParent(GObject* object, GObject* parent);

// ---- defaults --------------------------------------------------------------------------------------
DefaultsNode* goNewDefaultsNode();
void goFreeDefaults(GObject* object);
void goDetachChildDefaults(GObject* child);
void goAttachClassTable(GObject* object, ClassPropTable* table);

// ---- object services and common properties (beside the entries above) ------------------------------------
GObject* get_parent_figure(GObject* object);      // the object itself when a figure, else the nearest figure ancestor
void GO_MarkDirty(GObject* object, int on);       // the dirty bit (children too when on == 1)
bool goCanHoldDefaultsFor(int32_t defaultsClass, int32_t holderClass);
// The redraw flags of a set: erase-now and draw-now.
bool goEraseNowIsOn();
void goSetEraseNow(bool on);
bool goDrawNowIsOn();
void goSetDrawNow(bool on);

// ---- defaults: values and application ----------------------------------------------------------------------
// The default value of a record as a host array: the first entry of the class
// and record from start onward, else the factory value; "Default can not be
// queried for" for a record that may not have a default.
nxArray* goGetDefaultValue(int32_t classNumber, const PropRecord* record, const DefaultsNode* start);
// The chain after a head's own entries (the next object's head), or null.
DefaultsNode* goDefaultsAfterOwn(DefaultsNode* head);
void goRemoveDefault(const char* name, DefaultsNode* head);
// The value steps of creation (under a parent: its chain's defaults; without:
// the creation factory values) and of reset; each with its own set mask.
void goApplyCreationDefaults(GObject* object, GObject* parent);
void goApplyResetDefaults(GObject* object);
// Structs of "default..." and "factory..." fields (mode 1: enumeration names).
nxArray* goDefaultsListing(const DefaultsNode* head, int32_t classNumber, int mode);
nxArray* goFactoryListing(int32_t classNumber, int mode);
// The class table of a class (cached for the process), or null.
ClassPropTable* goClassPropTableOf(int32_t classNumber);

// ---- property listings (objects/proplistings.h, included for the callers of this header) ----------------
#include "objects/proplistings.h"

// ---- framework properties: goFrameworkPropInfo and oxdGetInt ... oxdSetPointer are the
// bridge's (include/tqpx_framework.h).

// ---- wrappers and beans ------------------------------------------------------------------------------------------
// Objects supplied from outside (framework wrappers) or from Java skip the parent step of creation.
bool oxdIsWrapperObject(GObject* object);
bool goIsBeanFromJava(GObject* object);

// ---- selection handles ----------------------------------------------------------------------------------
void goFreeSelectionHandles(SelectionHandles* handles);

// ---- units -----------------------------------------------------------------------------------------------
// Pixel values to and from a units code (4 pixels) for the root's screen values.
double goConvertPixelsToUnits(double pixels, int units);
double goConvertUnitsToPixels(double value, int units);
