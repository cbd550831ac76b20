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
//   class creators       figure_Create ... uitoggletool_Create: a bare object of
//                        the class with the common records only (goBareCreate)
//   class registrations  figure_RegisterClass ... image_RegisterClass: the
//                        framework class with no properties and no default parent
//   axes                 recompute_parent_axis_limits: nothing
//   update regions       GO_InvalObject: nothing
//   common properties    goIsHandleVisible, goCanBeParentClass,
//                        goFindVisibleChildOfClass, goSetParent: the plain rules
//                        (no "oxd" wrapper classes, no redraw, no figure moves)
//   defaults             goNewDefaultsNode: none; goFreeDefaults,
//                        goDetachChildDefaults: nothing; goAttachClassTable:
//                        stores the table and applies the creation factory
//                        values of the own records through their setters
//   property engine      the ten HOPropertyOps slots 0-9: raise "Property access
//                        is not available in this build."
//   selection handles    goFreeSelectionHandles: nothing (none are made yet)
//   units                goConvertPixelsToUnits / goConvertUnitsToPixels: pixels
//                        only, other units raise "Units other than pixels are not
//                        available in this build."
#pragma once

#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/wm/window.h"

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

// ---- property engine ---------------------------------------------------------------------------------
PropRef* goFindPropertyOp(GObject* object, const char* name);
nxArray* goGetPropertyOp(GObject* object, PropRef* ref);
void goSetPropertyOp(GObject* object, PropRef* ref, const nxArray* value);
void goSetPropertiesOp(GObject* object, int count, nxArray* pairs[]);
void goPrintPropertiesOp(GObject* object);
nxArray* goGetSetInfoOp(GObject* object, PropRef* ref);
void goResetOp(GObject* object);
void* goGetForFramework(GObject* object, const PropRecord* record);
void goConvertFromFramework(GObject* object, const PropRecord* record, void* value);
bool goCompareValuesOp(GObject* object, const PropRecord* record, const void* a, const void* b);

// ---- selection handles ----------------------------------------------------------------------------------
void goFreeSelectionHandles(SelectionHandles* handles);

// ---- units -----------------------------------------------------------------------------------------------
// Pixel values to and from a units code (4 pixels) for the root's screen values.
double goConvertPixelsToUnits(double pixels, int units);
double goConvertUnitsToPixels(double value, int units);
