// The 21 common properties of every graphics object: the class getters,
// setters and conversions their records name (objects/commonrecords.cpp), the
// rules of which class may be the parent of which and which may hold defaults
// for which, re-parenting and restacking, handle visibility, and the accessors
// of the GObject fields (ggo_ reads, sgo_ writes).
//
// Setters that change the picture follow the invalidation pattern of
// objects/objservices.h: no change, no action; else GO_InvalObject, store,
// GO_MarkDirty(object, 1). Plain accessors store with no side effect.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/propdatatype.h"

class OXInterface;

// ---- class rules ----------------------------------------------------------------

// root, figure, uimenu, uicontrol, axes, uicontextmenu, uitoolbar, uipushtool,
// uitoggletool, text, line, patch, surface, rectangle, light or image.
bool goIsKnownClass(int32_t classNumber);
// Whether a class derives from the framework wrapper class "oxd" (false while
// that class is not registered).
bool goIsWrapperClass(int32_t classNumber);
// root takes figures; figure takes uimenu, uicontrol, axes, uicontextmenu,
// uitoolbar and wrapper classes; uimenu and uicontextmenu take uimenu; axes
// takes the plot classes and wrapper classes; uitoolbar takes uipushtool and
// uitoggletool; a wrapper-class parent takes anything; others take nothing.
bool goCanBeParentClass(int32_t childClass, int32_t parentClass);
bool goCanBeParent(const GObject* child, const GObject* parent);
// Whether an object of holderClass may hold defaults for defaultsClass. The
// rules apply in this order, the first that matches deciding: the same class
// only for uimenu; a uimenu holds only uimenu defaults; the root holds all;
// nobody holds root defaults; uicontrol and the plot classes hold none; an
// axes holds all but figure, uicontrol and uimenu defaults; others hold all.
bool goCanHoldDefaultsFor(int32_t defaultsClass, int32_t holderClass);

// ---- handle visibility --------------------------------------------------------------

// HandleVisibility on; or callback while a callback runs; or the root's
// ShowHiddenHandles on. A figure made by the layout tool is never visible so.
bool goIsHandleVisible(GObject* object);
// The first sibling after entry whose object is handle-visible, or null.
OXInterface* goNextVisibleSibling(OXInterface* entry);
// The first handle-visible child of that class (the current figure is
// goFindVisibleChildOfClass(root, FIGURE_object)).
GObject* goFindVisibleChildOfClass(GObject* object, int32_t classNumber);

// ---- parent and children ----------------------------------------------------------------

// Re-parents (null unlinks): figure moves leave and enter the figure trees, the
// old area is invalidated, the framework interface and the defaults chain move
// under the new parent, axes limits are recomputed and the object redrawn.
void goSetParent(GObject* object, GObject* parent);
// Rebuilds the Children cache (handle-visible children, first child first) and
// returns it; *count receives its length.
const double* ggo_ChildrenHandles(GObject* object, int* count);
// Restacks the children into the order of handles (each one a distinct child of
// the object, as Matrix_to_ChildrenProp ensures), preparing every moved child.
void sgo_Children(GObject* object, const double* handles, int count);
// Prepares a child that moves in the stacking order: a figure with a visible
// window shows it again; a ui object is relinked under its parent; an axes or
// an object under an axes is invalidated.
void goRestackChild(GObject* child);
// True when the object is in no figure or in the same figure as the menu.
bool goCheckSameFigure(GObject* object, GObject* menu);
// Raises "An object and its uicontextmenu must be in the same figure" when the
// object's UIContextMenu is set and lies in another figure (after creation).
void goCheckUIContextMenuFigure(GObject* object);

// ---- field accessors: the invalidation pattern ---------------------------------------------
bool ggo_clipping(const GObject* object);
void sgo_clipping(GObject* object, bool on);
bool ggo_selected(const GObject* object);
void sgo_selected(GObject* object, bool on);
bool ggo_SelectionHighlight(const GObject* object);
void sgo_SelectionHighlight(GObject* object, bool on);   // marks dirty only when Selected
int ggo_EraseMode(const GObject* object);                 // 0 normal, 1 background, 2 xor, 3 none
void sgo_EraseMode(GObject* object, int mode);
bool ggo_visible(const GObject* object);
void sgo_Visible(GObject* object, bool on);
void sgo_visiblebit(GObject* object, bool on);            // the bit only, no invalidation

// ---- field accessors: plain -------------------------------------------------------------------
int ggo_HandleVisibility(const GObject* object);
void sgo_HandleVisibility(GObject* object, int value);
int ggo_BusyAction(const GObject* object);
void sgo_BusyAction(GObject* object, int value);
bool ggo_interruptible(const GObject* object);
void sgo_interruptible(GObject* object, bool on);
bool ggo_Serializable(const GObject* object);
void sgo_Serializable(GObject* object, bool on);
bool ggo_TrueColor(const GObject* object);
void sgo_TrueColor(GObject* object, bool on);
bool ggo_Transparent(const GObject* object);
void sgo_Transparent(GObject* object, bool on);
bool ggo_HitTest(const GObject* object);
void sgo_HitTest(GObject* object, bool on);
double ggo_hitdepth(const GObject* object);
void sgo_hitdepth(GObject* object, double depth);
bool ggo_is2D(const GObject* object);
void sgo_is2D(GObject* object, bool on);
int ggo_subobjcount(const GObject* object);
void sgo_subobjcount(GObject* object, int count);
// The 10 min/max values of x, y, z, colour and alpha; storing null sets all to NaN.
const double* ggo_datalimits(const GObject* object);
void sgo_datalimits(GObject* object, const double* limits);
const double* ggo_poslimits(const GObject* object);
void sgo_poslimits(GObject* object, const double* limits);
SelectionHandles* ggo_selectionhandles(const GObject* object);
void sgo_selectionhandles(GObject* object, SelectionHandles* handles);   // takes it
// Persistent shared copies (null clears); the old array is destroyed.
nxArray* ggo_UserData(const GObject* object);
void sgo_UserData(GObject* object, const nxArray* value);
nxArray* ggo_ApplicationData(const GObject* object);
void sgo_ApplicationData(GObject* object, const nxArray* value);
// Owned copies (null clears).
const char* ggo_Tag(const GObject* object);
void sgo_Tag(GObject* object, const char* text);
const char* ggo_HelpTopicKey(const GObject* object);
void sgo_HelpTopicKey(GObject* object, const char* text);
// Copies (references) of the callback; the old one is destroyed.
MCallback* ggo_ButtonDownFcn(const GObject* object);
void sgo_ButtonDownFcn(GObject* object, const MCallback* callback);
MCallback* ggo_CreateFcn(const GObject* object);
void sgo_CreateFcn(GObject* object, const MCallback* callback);
MCallback* ggo_DeleteFcn(const GObject* object);
void sgo_DeleteFcn(GObject* object, const MCallback* callback);
bool ggo_BeingDeleted(GObject* object);
void goMoveInFrontOfSiblings(GObject* object);
double ggo_UIContextMenu(const GObject* object);          // -1 when none

// ---- lighting (patch and surface) ---------------------------------------------------------------
int ggo_FaceLighting(const GObject* object);
void sgo_FaceLighting(GObject* object, int value);
int ggo_EdgeLighting(const GObject* object);
void sgo_EdgeLighting(GObject* object, int value);
int ggo_BackFaceLighting(const GObject* object);
void sgo_BackFaceLighting(GObject* object, int value);
double ggo_AmbientStrength(const GObject* object);
void sgo_AmbientStrength(GObject* object, double value);
double ggo_DiffuseStrength(const GObject* object);
void sgo_DiffuseStrength(GObject* object, double value);
double ggo_SpecularStrength(const GObject* object);
void sgo_SpecularStrength(GObject* object, double value);
double ggo_SpecularColorReflectance(const GObject* object);
void sgo_SpecularColorReflectance(GObject* object, double value);
double ggo_SpecularExponent(const GObject* object);
void sgo_SpecularExponent(GObject* object, double value);

// ---- normals (patch and surface) -----------------------------------------------------------------
// Persistent copies; null drops the array. Face normals invalidate and mark
// dirty only when the parent axes has a light.
nxArray* ggo_FaceNormals(const GObject* object);
void sgo_FaceNormals(GObject* object, const nxArray* normals);
// Computes them first (the class's ComputeNormals) when there are none and the
// object is under an axes.
nxArray* ggo_VertexNormals(GObject* object);
nxArray* ggo_VertexNormalsRaw(const GObject* object);
// As face normals; unless values are being copied, also NormalMode manual (0)
// and the face normals dropped.
void sgo_VertexNormals(GObject* object, const nxArray* normals);
int ggo_NormalMode(const GObject* object);
// Auto (1) drops both normal arrays, invalidates and marks dirty.
void sgo_NormalMode(GObject* object, int mode);
void sgo_NormalModeRaw(GObject* object, int mode);
void goFreeFaceNormals(GObject* object);
void goFreeVertexNormals(GObject* object);

// ---- the record functions (named by objects/commonrecords.cpp) -------------------------------------
// Getters take (object, record); setters (object, value, record).
namespace goCommon {
int get_BeingDeleted(GObject* o, const PropRecord* r);
void* get_ButtonDownFcn(GObject* o, const PropRecord* r);
void set_ButtonDownFcn(GObject* o, void* v, const PropRecord* r);
void* get_Children(GObject* o, const PropRecord* r);        // a new NReals (released by the record)
void set_Children(GObject* o, void* v, const PropRecord* r);
int get_Clipping(GObject* o, const PropRecord* r);
void set_Clipping(GObject* o, int v, const PropRecord* r);
void* get_CreateFcn(GObject* o, const PropRecord* r);
void set_CreateFcn(GObject* o, void* v, const PropRecord* r);
void* get_DeleteFcn(GObject* o, const PropRecord* r);
void set_DeleteFcn(GObject* o, void* v, const PropRecord* r);
int get_BusyAction(GObject* o, const PropRecord* r);
void set_BusyAction(GObject* o, int v, const PropRecord* r);
int get_HandleVisibility(GObject* o, const PropRecord* r);
void set_HandleVisibility(GObject* o, int v, const PropRecord* r);
void* get_HelpTopicKey(GObject* o, const PropRecord* r);
void set_HelpTopicKey(GObject* o, void* v, const PropRecord* r);
int get_HitTest(GObject* o, const PropRecord* r);
void set_HitTest(GObject* o, int v, const PropRecord* r);
int get_Interruptible(GObject* o, const PropRecord* r);
void set_Interruptible(GObject* o, int v, const PropRecord* r);
double get_Parent(GObject* o, const PropRecord* r);         // -1 when none
void set_Parent(GObject* o, double v, const PropRecord* r);
int get_Selected(GObject* o, const PropRecord* r);
void set_Selected(GObject* o, int v, const PropRecord* r);
int get_SelectionHighlight(GObject* o, const PropRecord* r);
void set_SelectionHighlight(GObject* o, int v, const PropRecord* r);
int get_Serializable(GObject* o, const PropRecord* r);
void set_Serializable(GObject* o, int v, const PropRecord* r);
void* get_Tag(GObject* o, const PropRecord* r);
void set_Tag(GObject* o, void* v, const PropRecord* r);
int get_Type(GObject* o, const PropRecord* r);
double get_UIContextMenu(GObject* o, const PropRecord* r);
void set_UIContextMenu(GObject* o, double v, const PropRecord* r);
void* get_UserData(GObject* o, const PropRecord* r);
void set_UserData(GObject* o, void* v, const PropRecord* r);
void* get_ApplicationData(GObject* o, const PropRecord* r);
void set_ApplicationData(GObject* o, void* v, const PropRecord* r);
int get_Visible(GObject* o, const PropRecord* r);
void set_Visible(GObject* o, int v, const PropRecord* r);
void releaseNReals(void* value);
} // namespace goCommon

// Conversions of the records whose data types have none of their own.
nxArray* HandleOrEmptyProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ChildrenProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
PROP_SET_CONVERT(Matrix_to_ParentProp);
PROP_SET_CONVERT(Matrix_to_ChildrenProp);
PROP_SET_CONVERT(Matrix_to_UIContextMenuProp);
