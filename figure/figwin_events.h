// The figure window's input handlers: key down, button down, button motion
// and button up, their event records and pre- and post-functions, the
// object button-down callback, the hit test that finds the object under a
// point, and the full-crosshair pointer. (The close request and the resize
// are declared with the other window code in figure/figwin.h.)
//
// Every user callback runs through the callback executor
// (objects/callback_executor.h). A handler makes a record (a flat utCalloc
// block) and hands it over with the callback: the executor gives it to the
// post-function exactly once (with a null object when the figure is gone,
// which then frees only the record and its event copies), or frees it with
// utFree when there is no post-function (key and motion records). The
// pre-functions keep CurrentPoint, CurrentObject, CurrentAxes,
// SelectionType and the key properties current; they may run later than the
// handler (a queued call), so they look everything up again from the object
// they are given.
//
// Re-entry: a callback may delete its figure and window. Each handler
// remembers the figure's handle and looks again before going on.
//
// Points: records keep the event point in screen pixels {v, h} as the event
// gives it; ws_GlobalToLocal turns it into window pixels before it becomes
// CurrentPoint.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/window.h"

// ---- records -------------------------------------------------------------------------
struct FigwinKeyRecord {
    uint8_t character;     // the character byte, 0 for none
    int32_t modifiers;     // wmMOD_* bits
    int32_t keycode;       // key-name table code, -1 for none
};

// The button-down record {point, selection type, event copy, null} and the
// button-up record {point, copy of the last button-down event, copy of this
// event} share one layout.
struct FigwinButtonRecord {
    Point point;           // screen pixels
    int32_t selectionType; // 1 normal, 2 open, 3 extend, 4 alt (button down only)
    WindowEvent* downEvent;   // owned copy or null
    WindowEvent* upEvent;     // owned copy or null
};

struct FigwinMotionRecord {
    Point point;           // screen pixels
};

// The record of an object's ButtonDownFcn.
struct GOButtonDownRecord {
    WindowEvent* event;    // owned copy or null
    double figure;         // handle of the object's figure
};

// Each raises the host's error 18 when memory runs out (nothing is left allocated).
FigwinKeyRecord* figwinNewKeyRecord(const WindowEvent* event);
FigwinButtonRecord* figwinNewButtonRecord(const WindowEvent* event);
FigwinMotionRecord* figwinNewMotionRecord(const WindowEvent* event);

// ---- handlers ------------------------------------------------------------------------
void figwinKeyDown(WindowRecord* window, WindowEvent* event);
void figwinButtonDown(WindowRecord* window, WindowEvent* event);
void figwinButtonMotion(WindowRecord* window, WindowEvent* event);
void figwinButtonUp(WindowRecord* window, WindowEvent* event);

// ---- pre- and post-functions (the executor's signatures) -------------------------------
// CurrentModifier, CurrentKey and CurrentCharacter from a key record, with the
// pending-lead byte of a double-byte character.
void figwinStoreKey(GObject* figure, void* keyRecord);
void figwinButtonDownPre(GObject* figure, void* buttonRecord);
void figwinButtonDownPost(GObject* figure, void* buttonRecord);
void figwinButtonUpPre(GObject* object, void* buttonRecord);
void figwinButtonUpPost(GObject* object, void* buttonRecord);
void figwinButtonMotionPre(GObject* figure, void* motionRecord);
void goButtonDownFcnPre(GObject* object, void* record);
void goButtonDownFcnPost(GObject* object, void* record);

// The body of GO_ButtonDown: runs the object's ButtonDownFcn through the
// executor with the event copy readable as the figure's callback down event.
void goCallButtonDownFcn(GObject* object, const WindowEvent* event);

// ---- hit test ------------------------------------------------------------------------
// The object under a window pixel point in the tree of object, or null. With
// the feature "HitTestHonorZ" on, the children of a depth-sorted axes are all
// tested and the nearest answer with a depth wins.
GObject* figureHitTest(Point point, GObject* object);
// The sort mode of an axes' children (0: not depth-sorted). Tests may replace
// the query; null restores the axes' own. Answers the previous query.
typedef int (*FigureSortModeFcn)(GObject* axes);
FigureSortModeFcn figureSetSortModeQuery(FigureSortModeFcn query);

// ---- the full crosshair --------------------------------------------------------------
// Moves the full crosshair (Pointer fullcrosshair only): erases it at its kept
// point, then draws it at the new window point and keeps that. Null for the
// point toggles the crosshair at its kept point (erase before a redraw, draw
// after). Nothing for a figure without a window.
void figureMoveCrosshair(GObject* figure, const Point* point);
// Draws the full crosshair at its kept point.
void figure_draw_full_pointer(GObject* figure);
