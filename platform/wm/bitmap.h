// The drawing library's window pixels: the visual type and true-colour pixel
// format of a window, direct blits of packed 32-bit pixels, window bitmaps
// (of colour-table indices or of packed pixels), dithering packed pixels to
// colour-table indices, the index of a fixed colour, and the window's clip
// rectangle that these blits honour.
//
// Visuals. The display is true colour (visual 2): a window shows its RGB32
// surface. While a test emulates an 8-bit display (wmSetScreenDepthForTest(8))
// the visual is 1, a palette: the window keeps an index surface of pixel
// values beside the RGB32 one and shows each pixel value through its colour
// table. A table's entries are, in order, S system colours, the L colormap
// colours and the F fixed colours; only pixel values 0..255 exist, so only the
// first 256 entries can be shown.
//
// Index bitmaps and dithering count colour-table indices from the colormap:
// index i < L is colormap entry i, index L + k is fixed colour k (the render
// buffer's index bytes). Such an index lands in the window as pixel value S + i;
// an index whose pixel value would pass 255, or that names no entry, shows as
// pixel value 0.
//
// Packed pixels are in the window's pixel format: 0x00RRGGBB on both visuals
// (the channel scales 255, shifts 16, 8 and 0).
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/window.h"

// The pixel format of a window: how a colour packs into 32 bits.
struct TrueColorPixelInfo {
    uint32_t flags;
    double redScale, greenScale, blueScale;   // channel value = trunc(component x scale)
    int redShift, greenShift, blueShift;      // left shifts, taken modulo 32
};

// A window bitmap made by wm_CreateWinSysBitData or wm_CreateWinSysBitData32;
// free it with wm_FreeWinSysBitData.
struct WinSysBitData;

// 2 TrueColor, 1 palette (only while a test emulates a palette display).
int wm_GetVisualType(WindowRecord* window);
void wm_GetTrueColorPixelInfo(WindowRecord* window, TrueColorPixelInfo* info);

// The window's clip rectangle for blits (null: none). Kept by the window's
// drawing code (the redraw sets it with its clip) and honoured by
// wm_BlitTrue32 and wm_WinSysBitBlit.
void wm_SetClipRect(WindowRecord* window, const Rect* clip);
const Rect* wm_GetClipRect(const WindowRecord* window);

// Copies packed pixels into the window's surface at rect, alpha forced opaque,
// inside the window's clip, then repaints that part of the canvas. pixels
// holds rect.bottom rows of rect.right pixels from the origin (a buffer laid out
// like the drawable); only the part inside rect is copied.
void wm_BlitTrue32(WindowRecord* window, const Rect* rect, const uint32_t* pixels);

// A bitmap of width x height colour-table indices (rows top-down, no padding),
// shown through table. Null when memory runs out or the size is negative.
WinSysBitData* wm_CreateWinSysBitData(WindowRecord* window, const uint8_t* bytes, int width, int height,
                                      ColortablePtr table);
// A bitmap of the packed pixels of rect (pixels laid out as for wm_BlitTrue32).
// Null when memory runs out.
WinSysBitData* wm_CreateWinSysBitData32(WindowRecord* window, const Rect* rect, const uint32_t* pixels, int flags);
// Copies the bitmap to the window with its top-left at rect's, at most rect's
// size, inside the window's clip; then repaints that part at once.
void wm_WinSysBitBlit(WindowRecord* window, const Rect* rect, const WinSysBitData* bitmap);
void wm_FreeWinSysBitData(WindowRecord* window, WinSysBitData* bitmap);   // null allowed
int wmBitDataWidth(const WinSysBitData* bitmap);
int wmBitDataHeight(const WinSysBitData* bitmap);
// The bitmap's colour at (x, y) as 0xRRGGBB (-1 outside).
long wmBitDataPixel(const WinSysBitData* bitmap, int x, int y);

// Dithers rows x columns packed pixels (rows top-down) to colour-table indices
// of the nearest shown colour (the colormap and fixed parts whose pixel values
// are below 256), and writes the rows bottom-up: input row r goes to output row
// rows - 1 - r. An empty table gives index 0.
void dither_wrapper(WindowRecord* window, int rows, int columns, const uint32_t* packed, uint8_t* out,
                    ColortablePtr table);
// The index among the table's fixed colours of the first one with the colour's
// components, else of the nearest one; 0 without fixed colours or colour.
int fixed_ColorPtr_to_index(ColorPtr color, ColortablePtr table);

// The colour-table layout: S system colours, then the colormap, then the fixed colours.
int get_ColortablePtr_system_length(ColortablePtr table);
// Entry k of the whole table as 0..1 components; false when there is none.
bool wmColortableEntry(ColortablePtr table, int k, double rgb[3]);

// The pixel value of the window's index surface at (x, y) (palette visual
// only; -1 outside or before anything was blitted there).
int wmIndexSurfacePixel(WindowRecord* window, int x, int y);
