// Drawing on a window: the drawing state that the primitives read (foreground
// colour, draw mode, line type) and the rectangle primitives.
//
// Drawing goes to the window's surface image (RGB32), clipped to it; a record
// without a native window has no surface and draws nothing. A drawing Rect
// {top, left, bottom, right} covers its right and bottom pixels: it paints
// right - left + 1 by bottom - top + 1 pixels (nothing when right < left or
// bottom < top). Colour components in [0, 1] become 8-bit channels rounded to
// the nearest step.
//
// Draw modes (the EraseMode codes): 2 is exclusive-or: each pixel becomes
// dest XOR (foreground XOR background), with the background colour given to
// wm_SetDrawMode, so that drawing the same thing twice restores the picture
// exactly. Every other mode paints the foreground colour; modes 1 and 3 are
// the graphics library's to interpret (it chooses the colours itself).
#pragma once

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/color.h"

struct WindowRecord;

enum : int { wmDRAW_NORMAL = 0, wmDRAW_BACKGROUND = 1, wmDRAW_XOR = 2, wmDRAW_NONE = 3 };
// Line types (the LineStyle codes).
enum : int { wmLINE_SOLID = 0, wmLINE_DASHED = 1, wmLINE_DOTTED = 2, wmLINE_DASHDOT = 3, wmLINE_NONE = 4 };

// The foreground colour of lines and fills (its value is copied). None (null):
// the primitives draw nothing until a colour is set. A new window draws black.
void wm_SetFGColorPtr(WindowRecord* window, ColorPtr color);
// The draw mode (0 to 3; any other value is taken as 0) and the background
// colour of exclusive-or drawing (its value is copied; null is black).
void wm_SetDrawMode(WindowRecord* window, int mode, ColorPtr background);
int wm_GetDrawMode(const WindowRecord* window);   // 0 for null
// Line type of outlines (0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 none; any
// other value is taken as 0).
void wm_SetLineType(WindowRecord* window, int code);
int wm_GetLineType(const WindowRecord* window);   // 0 for null

// A filled rectangle in the foreground colour.
void wm_PaintRect(WindowRecord* window, Rect rect);
// The outline of the rectangle (its outermost ring of pixels, each drawn once)
// in the foreground colour and the current line type: dashes of 4 pixels with
// gaps of 4, dots 1 with gaps of 2, dash-dot 4, 2, 1, 2, the pattern running
// clockwise from the top-left corner.
void wm_FrameRect(WindowRecord* window, Rect rect);

// Tests: the surface's colour at a pixel as 0xRRGGBB; -1 outside or without one.
long wmSurfacePixelForTest(const WindowRecord* window, int x, int y);
