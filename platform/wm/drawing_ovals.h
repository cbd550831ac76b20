// Ovals and rounded rectangles of the drawing stand-in, beside the plain
// rectangles of platform/wm/drawing.h. The Rect {top, left, bottom, right}
// covers its right and bottom pixels, as wm_PaintRect's does: the shape lies
// in the area from (left, top) to (right + 1, bottom + 1) of pixel edges, and
// a pixel belongs to it when its centre lies inside. Drawing is aliased, in
// the foreground colour and the draw mode, inside the window's clip region;
// every pixel is touched once, so exclusive-or drawing undoes itself.
#pragma once

#include "objects/valuetypes.h"   // Rect

struct WindowRecord;

// The ellipse inscribed in the rectangle, filled.
void wm_PaintOval(WindowRecord* window, Rect rect);
// Its outline: the pixels of the ellipse that the ellipse inset by the line
// width (in pixels) does not hold. Line type none draws nothing; the broken
// line types keep the pixels whose position along the outline (in pixels,
// clockwise from the end of the top-left corner, that is from the top of an
// ellipse) falls on a dash, in wm_FrameRect's patterns: dashes of 4 with gaps
// of 4, dots 1 with gaps of 2, dash-dot 4, 2, 1, 2.
void wm_FrameOval(WindowRecord* window, Rect rect);
// The rectangle with corners cut by quarters of an ellipse cornerWidth by
// cornerHeight pixels (at most the rectangle's own size), filled.
void wm_PaintRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight);
// Its outline, as wm_FrameOval's.
void wm_FrameRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight);
