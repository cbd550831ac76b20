// Object services every subsystem calls: the tree queries (parent figure, axes
// and root), the tree visitors, the invalidation and dirty-marking protocol
// that every picture-changing setter follows (GO_InvalObject, store,
// GO_MarkDirty), and the bounds fields that invalidation reads.
//
// The protocol: a setter that changes the picture first invalidates the
// object's old screen area (added to its figure's update region, an expose
// requested), then stores, then marks the object dirty (which requests the
// expose that redraws it). Objects in an erase mode other than normal are
// erased and drawn in place instead while the erase-now and draw-now flags
// allow it. Without a figure window neither call touches any window; the
// dirty bit is always kept.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "platform/wm/color.h"

class OXInterface;

// ---- tree queries ------------------------------------------------------------

// The object itself when it is a figure, else its nearest figure ancestor, or null.
GObject* get_parent_figure(GObject* object);
// The nearest strict ancestor that is an axes, or null.
GObject* get_parent_axes(GObject* object);
// The root when the object is the root or one of its descendants, else null.
GObject* get_parent_root(GObject* object);
// The framework parent's object, or null.
GObject* ggo_parent(const GObject* object);
// The head of the object's sibling ring of children (its first child), or null.
OXInterface* ggo_children(const GObject* object);
// The framework interface; attaching takes one hold and gives back the old one's.
PXInterface* ggo_oxi(const GObject* object);
void sgo_oxi(GObject* object, PXInterface* iface);
// True for the classes registered after axes up to image (text, line, patch,
// surface, rectangle, light, image).
bool IsClassGraphicalComponent(int32_t classNumber);

// ---- tree visitors ----------------------------------------------------------------

// fcn on every descendant, each child before its own descendants, in sibling order.
typedef void (*goFamilyFcn)(GObject* object, void* a, void* b);
void to_all_in_family_tree(GObject* object, goFamilyFcn fcn, void* a, void* b);
// fcn on the handle's object, then on each child's subtree in sibling order,
// stopping at the first true answer (which is returned). A handle that does not
// resolve answers false.
typedef bool (*goNodeFcn)(GObject* object, void* data);
bool goToEachNodeInTree(double handle, goNodeFcn fcn, void* data);
// fcn on the UserData and then the ApplicationData of every node of the tree
// (null values are passed as null), stopping at the first true answer.
typedef bool (*goUserDataFcn)(const nxArray* value, void* data);
bool goToEachUserDataInTree(double handle, goUserDataFcn fcn, void* data);

// ---- invalidation and drawing ----------------------------------------------------------

// Adds the object's area (and, unless it is a figure, its descendants') to its
// figure's update region; erase-mode objects are erased in place while
// erase-now is on. Nothing for a uimenu or an object without a figure window.
void GO_InvalObject(GObject* object);
// Sets (on != 0) or clears the dirty bit; setting it requests the redraw of a
// visible object with a figure window. With on == 1 the children are marked too.
void GO_MarkDirty(GObject* object, int on);
// The figure window exists (made current), neither the parent axes nor the
// figure is being deleted, no expose is pending and the class's OkToRender agrees.
bool GO_CanDrawNow(GObject* object);

bool ggo_dirty(const GObject* object);
Rect ggo_bounds(const GObject* object);
// Stores the bounds and the plain bounds, and clears the invalidated mark.
void sgo_bounds(GObject* object, const Rect& bounds);
// Widens all four sides of the rectangle by the class's bounds margin (the one
// its Transform wrote) for a line, surface or patch whose Marker is not none
// or whose LineWidth exceeds 1; nothing for other objects.
void GO_WidenForMarkers(GObject* object, Rect* rect);
Rect ggo_plainbounds(const GObject* object);
void sgo_plainbounds(GObject* object, const Rect& bounds);
// Clears the invalidated mark of the object and all its descendants (after an expose).
void goValidateDescendents(GObject* object);

// ---- colours ------------------------------------------------------------------------------------

// The colour behind an object (borrowed), or null: none for the root and
// uimenus; a figure's background; an axes' Color, else its figure's
// background; a uicontrol's figure background; any other object's parent axes
// Color when that axes is visible and has one, else the figure's background.
ColorPtr GO_BackgroundColor(GObject* object);
// The figure's black when 0.3 R + 0.6 G + 0.1 B of the background exceeds
// 0.5, else its white (borrowed; null without a figure).
ColorPtr GO_ContrastColor(GObject* object);

// ---- the redraw flags of a set ---------------------------------------------------------------
// erase-now: an erase-mode object may erase itself in place (and consumes the
// flag); draw-now: an erase-mode object may draw itself in place.
bool goEraseNowIsOn();
void goSetEraseNow(bool on);
bool goDrawNowIsOn();
void goSetDrawNow(bool on);
