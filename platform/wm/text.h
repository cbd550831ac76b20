// Device fonts and text metrics of the drawing library. A device font is the
// font a window measures and draws with, made from a font object (name, size
// in its units with the height reference, weight, angle). Device fonts live
// for the process in a cache keyed by their description, so a pointer to one
// stays valid; "MS Sans Serif" and other names the system lacks fall back
// through Qt's font substitution while the font object keeps its name.
//
// A window's text state is its current device font (wm_SetUnadjWindowFont)
// and its text alignment (wm_SetTextAlignment, codes of text objects:
// horizontal 0 left, 1 center, 2 right; vertical 0 top, 1 cap, 2 middle,
// 3 baseline, 4 bottom). wm_GetTextExtent measures one line in that state.
#pragma once

#include "platform/wm/font.h"
#include "platform/wm/window.h"

struct wmDeviceFont;

// The device font of a font object in a window (window may be null: the
// screen's resolution). Never null for a non-null font; null for a null font.
const wmDeviceFont* uiGetDeviceFont(FontPtr font, WindowRecord* window);
// The same, measured again (after the font's height reference changed).
const wmDeviceFont* uiRefreshDeviceFont(FontPtr font, WindowRecord* window);
// Its pixel size (for tests and the window-system library).
int wmDeviceFontPixelSize(const wmDeviceFont* font);

// The window's current font, used without adjustment; null clears it (the
// default application font is then measured). A null window stands for
// measuring without a window (its state is kept like a window's).
void wm_SetUnadjWindowFont(WindowRecord* window, const wmDeviceFont* font);
// The window's text alignment (vertical defaults to baseline). Horizontal
// wmTEXT_ORIGIN (3) makes the point the text origin, the left end of the
// baseline, whatever the vertical code (text laid out by its caller).
enum : int { wmTEXT_ORIGIN = 3 };
void wm_SetTextAlignment(WindowRecord* window, int horizontal, int vertical = 3);
// The rotation of drawn text, degrees counter-clockwise on the screen about
// the drawing point (0 by default).
void wm_SetTextRotation(WindowRecord* window, double degrees);
// The box of one line of text (UTF-8; Symbol codes in the Symbol font)
// relative to the current point for the current alignment and font, with
// rotation 0: x from the horizontal alignment (left 0, center -w/2, right -w);
// y with ascent a, descent d and cap height c: top [0, a + d], cap
// [c - a, c + d], middle [-(a + d)/2, (a + d)/2], baseline [-a, d], bottom
// [-(a + d), 0].
void wm_GetTextExtent(WindowRecord* window, const char* text, Rect* out);
// Draws one line of text at the window's pen (platform/wm/drawing.h) in the
// current font, foreground colour and draw mode, placed by the alignment as
// wm_GetTextExtent measures it and turned by the rotation about the pen. The
// pen does not move. Measured with the font's real metrics always.
void wm_DrawString(WindowRecord* window, const char* text);

// ---- the window font and its metrics (platform/wm/text_metrics.cpp) ----------------------
// The window's current font from a font object: its device font (a whole
// pixel size from the font's point size, through its units and height
// reference, and the screen's pixels per point, not Qt's integer dots per
// inch). Null clears it. Measures are in pixels, in the current font.
void wm_SetWindowFont(WindowRecord* window, FontPtr font);
double wm_StringWidth(WindowRecord* window, const char* text);     // advance width
double wm_StringHeight(WindowRecord* window, const char* text);    // height above the baseline
double wm_StringDescent(WindowRecord* window, const char* text);   // descent below the baseline
double wm_LineSpacing(WindowRecord* window);
double wm_PixelsPerPoint(WindowRecord* window);
// Tests: from now on every character (one UTF-8 sequence, or one byte in the
// Symbol font) advances by `advance` pixels in any font and the font metrics
// are the values given; all zeros give the real metrics back. Drawing is not
// affected.
void wmSetFixedFontMetricsForTest(double advance, double ascent, double descent, double lineSpacing,
                                  double capHeight);
double wm_PixelWidthPerIn(WindowRecord* window);
double wm_PixelHeightPerIn(WindowRecord* window);
