// Reading a window's pixels back: as the user sees them (true colour), as the
// pixel values of the palette display (indexed), and as raw pixel values.
//
// Rects are window pixels {top, left, bottom, right}, the bottom and right
// edges excluded: a Rect gives bottom - top rows of right - left pixels. Every
// reader writes exactly that many pixels, and a pixel of the Rect outside the
// window's drawable reads 0 (no read outside the drawable ever happens).
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/window.h"

// True on the true-colour display, false while a test emulates a palette.
bool wm_IsWindowTrueColor(WindowRecord* window);

// The window as the user sees it, child widgets (controls) included, into
// H-by-W-by-3 uint8 data in the host's column order: element (r, c, k) at
// r + H * c + H * W * k.
void wm_GetImageTrueColor(WindowRecord* window, const Rect* rect, uint8_t* destination);

// The palette display's pixel values into H-by-W uint8 indices (column order,
// as above), and the colours of the pixel values 0 .. count - 1 as packed
// 0x00RRGGBB (at most 256). On the true-colour display the pixel values are
// those of wm_TilbTib.
void wm_GetImageIndexed(WindowRecord* window, const Rect* rect, uint8_t* destination, int* count,
                        uint32_t colors[256]);

// The raw pixel values, row by row from the top row. On the palette display:
// the value of the index surface, or for a pixel drawn in true colour (no
// index yet) the nearest colour shown (values 0..255 of the table). On the
// true-colour display each pixel gets the index of the nearest colour among
// the table's colormap and fixed parts (the system part is not counted: index
// 0 is the first colormap colour), the first 256 entries only. A table without
// such colours gives 0.
void wm_TilbTib(WindowRecord* window, const Rect* rect, uint8_t* destination, ColortablePtr table);
