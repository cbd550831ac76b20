// Movie frames in their two host forms, shared by frame capture, the frame
// conversions and movie playback.
//
// The new form is a structure with the fields "cdata" (uint8, M-by-N indices
// or M-by-N-by-3 true colour, row 1 on top) and "colormap" (K-by-3 double).
//
// The old form is one column of a double matrix read as 8-byte units: unit 0
// the width W and unit 1 the height H as doubles, unit 2 a pair of 32-bit
// integers that must be (0, 0), unit 3 the pair (A, B) (A leading pixel values
// that name the playing window's first colours, B colours stored here), units
// 4..387 up to 256 stored colours as 32-bit floats r, g, b (colour k at floats
// 3k .. 3k + 2, two floats a unit), then from byte 3104 the W x H pixel bytes
// row by row from the top row. Inside a unit the first of two integers or
// floats is the most significant half of the unit as a 64-bit quantity, and
// pixel bytes fill it from the most significant byte down, whatever the
// host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/nx.h"
#include "platform/wm/color.h"

constexpr size_t kMovieHeaderUnits = 388;    // units before the pixel bytes
constexpr size_t kMovieHeaderBytes = 3104;
constexpr int kMovieMaxColors = 256;

// Elements of the column of a W x H frame: ceil((W x H + 3104) / 8). Raises
// the out-of-memory error when the count cannot be represented.
size_t movieFrameRows(size_t width, size_t height);

// Unit access on a column (the caller keeps unit within the column).
void movieFramePutPair(double* column, size_t unit, uint32_t first, uint32_t second);
void movieFrameGetPair(const double* column, size_t unit, uint32_t* first, uint32_t* second);
// Stored colour k (0..255) as three floats.
void movieFramePutColor(double* column, int k, const float rgb[3]);
void movieFrameGetColor(const double* column, int k, float rgb[3]);
// Pixel byte i (row-major from the top row).
void movieFramePutPixel(double* column, size_t i, uint8_t value);
uint8_t movieFrameGetPixel(const double* column, size_t i);

// A new (rows-by-1) old-form column: the header with W, H, (0, 0) and
// (leading, stored), the stored colours (3 x stored floats) and the W x H
// pixel bytes row by row.
nxArray* movieFrameCreateColumn(int width, int height, int leading, int stored, const float* colors,
                                const uint8_t* pixels);

// The checks of a new-form movie (a structure array of frames); raises the
// first failing check's message.
void checkMovieStruct(const nxArray* movie);

// A K-by-3 colormap for the old-form readers: "Colormap must have 3 columns"
// unless empty, every value in [0, 1]. Answers K.
size_t movieColormapFromMatrix(const nxArray* map);

// The process-wide black and white, made on first use (borrowed).
ColorPtr movieBlack();
ColorPtr movieWhite();
