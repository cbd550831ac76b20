// The drawing state of a window and the pen primitives: the draw mode, the
// foreground colour, the pen position and lines.
//
// Drawing goes to the window's surface image (window pixels, top-down, the
// top-left pixel at (0, 0)); lines are aliased, one pixel wide, and include
// both end points. After each primitive the canvas is repainted from the
// surface. In the exclusive-or mode (2) every pixel drawn becomes
// dest XOR (colour XOR background), the three channels as 8-bit values, so
// drawing the same figure twice restores the picture exactly. Modes 1 and 3
// are the system's own (erase modes) and draw as 0 here.
#pragma once

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/color.h"

struct WindowRecord;

enum : int { wmDRAW_NORMAL = 0, wmDRAW_XOR = 2 };

// The background is copied (its value is kept; the colour stays the caller's);
// null keeps black.
void wm_SetDrawMode(WindowRecord* window, int mode, ColorPtr background);
int wm_GetDrawMode(const WindowRecord* window);           // 0 without a window
// The colour of lines, fills and text (copied; null keeps black).
void wm_SetFGColorPtr(WindowRecord* window, ColorPtr color);
// Moves the pen to a window pixel (x the column, y the row).
void wm_MoveTo(WindowRecord* window, int x, int y);
// A line from the pen to (x, y), both ends included; the pen moves there.
void wm_LineTo(WindowRecord* window, int x, int y);

// ---- line types and rectangles ------------------------------------------------
// A drawing Rect {top, left, bottom, right} covers its right and bottom pixels:
// it paints right - left + 1 by bottom - top + 1 pixels (nothing when right <
// left or bottom < top), clipped to the surface. Each pixel of a rectangle or
// an outline is touched once, so exclusive-or drawing undoes itself.

// Line types (the LineStyle codes).
enum : int { wmLINE_SOLID = 0, wmLINE_DASHED = 1, wmLINE_DOTTED = 2, wmLINE_DASHDOT = 3, wmLINE_NONE = 4 };
// Line type of outlines (any other value is taken as solid).
void wm_SetLineType(WindowRecord* window, int code);
int wm_GetLineType(const WindowRecord* window);   // 0 without a window
// A filled rectangle in the foreground colour.
void wm_PaintRect(WindowRecord* window, Rect rect);
// The outline of the rectangle (its outermost ring of pixels) in the
// foreground colour and the line type: dashes of 4 pixels with gaps of 4,
// dots 1 with gaps of 2, dash-dot 4, 2, 1, 2, the pattern running clockwise
// from the top-left corner; nothing for line type none.
void wm_FrameRect(WindowRecord* window, Rect rect);
// Tests: the surface's colour at a pixel as 0xRRGGBB; -1 outside or without one.
long wmSurfacePixelForTest(const WindowRecord* window, int x, int y);
