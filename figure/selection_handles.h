// The selection handles of one selected object: small filled squares at
// points given in pixels or in the data coordinates of the object's parent
// axes, optionally with a dashed frame, drawn in exclusive-or mode so that
// drawing them a second time removes them.
//
// An object owns its set (ggo_selectionhandles / sgo_selectionhandles; storing
// a new one frees the old one with goFreeSelectionHandles) and rebuilds it in
// its Transform or OkToRender while it is Selected with SelectionHighlight on.
// A set is built like this, so that a failed allocation (the host's error 18,
// raised by every operation that allocates) leaves nothing behind:
//
//     SelectionHandles* set = createSelectionHandles(object);
//     try {
//         set->setMode(shMODE_DATA);
//         set->reserve(n);
//         ... set->addDataPoint(x, y, z) ...
//     } catch (...) {
//         freeSelectionHandles(set);
//         throw;
//     }
//     sgo_selectionhandles(object, set);
//
// Pixel coordinates are 16-bit: values beyond -32767 .. 32767 are clamped into
// that range, and (-32768, -32768) marks a point that has no pixel (a data
// point that does not project).
#pragma once

#include "objects/gobject.h"
#include "objects/valuetypes.h"   // Point, Rect

struct WindowRecord;

enum : int { shMODE_NONE = 0, shMODE_DATA = 1, shMODE_PIXEL = 2 };
// Flags of addRectPoints.
enum : int { shCORNERS = 1, shMIDPOINTS = 2 };

// A plain record with its operations (no virtual ones, no constructor: the
// storage comes from the utilities allocator and init sets every field).
struct SelectionHandles {
    Point* points;        // pixel points (h the x, v the y)
    int count;
    int capacity;         // of points and, in data mode, of x, y and z
    int half;             // half size: a handle covers [x - half, x + half] by [y - half, y + half]
    GObject* owner;
    int mode;             // shMODE_*
    Rect lastBounds;      // as bounds computed it last
    bool frameOn;
    Rect frame;
    double* x;            // data mode only
    double* y;
    double* z;

    // Owner set, no points, half size 4, mode none, frame off, capacity 10.
    void init(GObject* owner);
    // Frees the point and data arrays (count and capacity 0).
    void release();
    int halfSize() const { return half; }
    // Capacity n (negative is 0) for the points and, in data mode, x, y and z;
    // the count is cut to n. The set is unchanged when memory runs out.
    void reserve(int n);
    // Data mode allocates x, y and z (zeros) when missing; any other mode frees them.
    void setMode(int m);
    // Switch to pixel mode (freeing the data arrays) and append; full sets grow by 10.
    void addPixelPoint(int px, int py);
    // Switch to data mode and append; full sets grow by 10.
    void addDataPoint(double dx, double dy, double dz);
    // shCORNERS appends (left, top), (left, bottom), (right, top), (right, bottom);
    // shMIDPOINTS then (cx, top), (cx, bottom), (left, cy), (right, cy) with the
    // centres cx = (left + right) / 2 and cy = (top + bottom) / 2 in integer division.
    void addRectPoints(const Rect& rect, int flags);
    // Stores the frame and turns it on.
    void setFrame(const Rect& rect);
    void setFrameFlag(bool on) { frameOn = on; }
    // The data points through the owner's parent axes into the pixel points
    // (invalid points without a parent axes). Nothing outside data mode.
    void projectToPixels();
    // The pixels the handles and the frame cover: every square, and the frame
    // to its right + 1 and bottom + 1. Projects first in data mode. An empty set
    // without a frame gives top and left INT_MAX, bottom and right -2147483647.
    Rect bounds();
    // Paints a square per distinct point, and the frame dashed, in exclusive-or
    // mode: the owner's contrast colour over its background colour. The
    // window's draw mode is the same afterwards. Nothing for a null window or
    // an owner without a figure. Projects first in data mode.
    void draw(WindowRecord* window);
};

// A new set for the owner (init done). Raises the host's error 18 when memory
// runs out, leaving nothing allocated.
SelectionHandles* createSelectionHandles(GObject* owner);
// Frees a set whose construction failed, with everything it holds (null allowed).
void freeSelectionHandles(SelectionHandles* handles);
// Releases and frees an object's set (null allowed).
void goFreeSelectionHandles(SelectionHandles* handles);
