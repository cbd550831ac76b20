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
