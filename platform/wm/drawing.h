// The drawing state of a window and the pen primitives: the draw mode, the
// foreground colour, the pen position and lines.
//
// Drawing goes to the window's drawing target (window pixels, top-down, the
// top-left pixel at (0, 0)); lines are aliased and include both end points
// (see "lines and polygons" below for widths and line types). After each primitive the canvas is repainted from the
// surface. In the exclusive-or mode (2) every pixel drawn becomes
// dest XOR (colour XOR background), the three channels as 8-bit values, so
// drawing the same figure twice restores the picture exactly. Modes 1 and 3
// are the system's own (erase modes) and draw as 0 here.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/color.h"

struct WindowRecord;

enum : int { wmDRAW_NORMAL = 0, wmDRAW_BACKGROUND = 1, wmDRAW_XOR = 2 };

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
// Line type of lines and outlines (any other value is taken as solid).
void wm_SetLineType(WindowRecord* window, int code);
int wm_GetLineType(const WindowRecord* window);   // 0 without a window
// A filled rectangle in the foreground colour.
void wm_PaintRect(WindowRecord* window, Rect rect);
// The outline of the rectangle (its outermost ring of pixels) in the
// foreground colour and the line type: dashes of 4 pixels with gaps of 4,
// dots 1 with gaps of 2, dash-dot 4, 2, 1, 2, the pattern running clockwise
// from the top-left corner; nothing for line type none.
void wm_FrameRect(WindowRecord* window, Rect rect);
// ---- lines and polygons -------------------------------------------------------------
// Every primitive below (and the rectangles above, the erase and the text of
// platform/wm/text.h) draws aliased into the window's drawing target (the
// surface, or the off-screen image while off-screen drawing is routed there)
// and only inside the window's clip region. Coordinates are window pixels
// (x the column, y the row); values beyond +-2^20 are clamped.
//
// A line of width 1 (the cosmetic pen) is a run of pixels from end to end,
// both ends included; its line type is a pixel pattern, the same table as the
// render buffer's lines: "-" every pixel; "--" phases 0-3 off, 4-13 on
// (period 14); ":" phases 0, 5, 10 and 15 on (period 20); "-." 0-9 on, 10-13
// off, 14 on, 15-18 off (period 19); "none" nothing. The phase is 0 at the
// first pixel after wm_MoveTo or at the start of a polyline and runs on from
// one segment into the next (the shared end pixel has one phase). A wider line
// is a stroke of that many pixels about the centre line (an odd width centred
// on the pixel row or column, an even one on its upper/left edge), dashed with
// the same pattern in pixels, its ends and joins by the line join.
struct wmPoint {
    int x;   // column
    int y;   // row
};
// The line width in points, at wm_PixelsPerPoint pixels per point and rounded
// to whole pixels; a width of at most 1 pixel (NaN and negatives included) is
// the cosmetic pen.
void wm_SetLineWidth(WindowRecord* window, double points);
int wm_GetLineWidthPixels(const WindowRecord* window);   // 1 without a window
// Joins and ends of wide lines: 0 mitre joins and flat ends (rectangle edges
// and markers), 1 round joins and ends (the default). Other codes are kept as
// given and draw as 1.
enum : int { wmJOIN_MITER = 0, wmJOIN_ROUND = 1 };
void wm_SetLineJoin(WindowRecord* window, int code);
int wm_GetLineJoin(const WindowRecord* window);   // 1 without a window
// The polyline through count points (a closed outline passes count + 1, the
// last equal to the first) in the foreground colour, line type and width. The
// end shared by two segments and the closing point are touched once, so
// exclusive-or drawing of an outline that does not cross itself undoes itself. Nothing for fewer than 1 point; 1 point is one dot. The pen
// is left at the last point.
void wm_PolyLine(WindowRecord* window, const wmPoint* points, int count);
// For each of the count segments (ends 2i and 2i + 1): wm_MoveTo to its first
// end, then wm_LineTo to its second (the same pixels, pen and recorded calls).
void wm_DrawSegments(WindowRecord* window, const wmPoint* ends, int count);
// Fills the polygon of count points (even-odd rule) in the foreground colour:
// the pixels whose centres lie inside it, each once. The outline (wm_PolyLine)
// covers its edge pixels.
void wm_PaintPoly(WindowRecord* window, const wmPoint* points, int count);
// Tests: the pixel pattern of a line type (bit p: phase p drawn).
void wmLinePatternForTest(int code, uint32_t* mask, int* period);
// Tests: the fills wm_PaintPoly wrote straight into the pixels so far.
long wmDirectFillsForTest();

// ---- clipping, erasing and off-screen drawing --------------------------------------------
struct wsRegion;
// The window's clip region (borrowed: valid until the next wm_SetClipRegion),
// or null when drawing is not clipped.
wsRegion* wm_GetClipRegion(const WindowRecord* window);
// Installs a copy of the region as the clip (null: no clip); the caller keeps
// its region. Blits (platform/wm/bitmap.h) clip to the region's bounding
// rectangle (none for null).
void wm_SetClipRegion(WindowRecord* window, const wsRegion* region);
// Fills the inclusive rectangle with the background colour (wm_SetBGColorPtr)
// inside the clip, whatever the draw mode.
void wm_EraseRect(WindowRecord* window, Rect rect);
// Routes drawing to the off-screen image (while wm_EnableOffscreenDrawing has
// made one) or back to the surface.
void wm_SetOffscreenDrawing(WindowRecord* window, bool on);
bool wm_GetOffscreenDrawing(const WindowRecord* window);
// Copies the off-screen image to the surface inside the clip; nothing without
// an off-screen image.
void wm_BlitOffscreenBuffer(WindowRecord* window);

// ---- the recording of calls (tests) ------------------------------------------------------
// While recording is on, the drawing calls (the state setters, primitives,
// clip, erase, off-screen, text alignment and strings) and the window-system
// library's region intersections, rectangle unions and drawing counters append
// one line each to a log: the call's name and its arguments, separated by
// spaces (colours as three components, rectangles as top left bottom right,
// points as x,y). Drawing goes on as usual. Turning recording on clears the log.
void wmSetRecordingForTest(bool on);
bool wmRecordingForTest();
int wmRecordCountForTest();
const char* wmRecordForTest(int index);   // "" outside
void wmClearRecordForTest();
// Appends one line (printf form) while recording is on.
void wmRecordCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests: the surface's colour at a pixel as 0xRRGGBB; -1 outside or without one.
long wmSurfacePixelForTest(const WindowRecord* window, int x, int y);

// ---- immediate drawing (erase modes) ---------------------------------------------------------
// Between KIV_BeginAnimate and KIV_EndAnimate (brackets nest) drawing goes to
// the window's surface, never the off-screen image; the end of the outer
// bracket gives back the routing and repaints the window. KIV_InstallPalette
// does nothing on a true-colour display and installs the window's colour
// table under the palette emulation.
void KIV_BeginAnimate(WindowRecord* window);
void KIV_EndAnimate(WindowRecord* window);
void KIV_InstallPalette(WindowRecord* window);
