// Images: one nearest-neighbour resampler behind the two window warps
// (painters) and the pixmap extraction (the render buffer's image slots), so
// that both renderers give the same pixels.
//
// The source is a rows-by-columns matrix in the host's column order (true
// colour: three such planes, red, green, blue) of class double, uint8 or
// uint16 (the host class ids). The visible window {first column, first row,
// last column, last row} holds fractional matrix positions: the part of the
// matrix that the destination rectangle shows. The destination pixel whose
// centre lies at fraction f across the rectangle takes matrix position
// first + f (last - first), truncated and clamped to the matrix; f runs from
// the left for x direction normal and from the right for reverse, from the
// bottom for y direction normal and from the top for reverse. Only the
// visible window of the matrix is read.
//
// Values: indexed double data are 1-based colormap indices, uint8 and uint16
// 0-based, each clamped to the colormap; a NaN (and -32768 with mapping flag
// 1, the scaled array's mark) leaves the pixel as it was. True colour: a
// double channel is v x 255 rounded (clamped to 0..1 first), uint8 as it is,
// uint16 x 255 / 65535 rounded; a NaN channel leaves the pixel as it was.
// Nothing is drawn with an empty colormap for indexed data.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Point, Rect
#include "platform/wm/bitmap.h"   // TrueColorPixelInfo
#include "platform/wm/window.h"

// Direction flags of the warps.
enum : int { wmIMAGE_NORMAL = 1, wmIMAGE_REVERSE = -1 };

// The window's drawing target gets the image in the rectangle the
// quadrilateral's corners 0 (left, top) and 2 (right, bottom) span (right and
// bottom excluded), inside the target and the window's clip region, in the
// window's draw mode (exclusive-or: each pixel becomes dest XOR (colour XOR
// background); background: each pixel drawn takes the background colour). quad holds 4 corners as (x, y) pairs; visible the window as
// above. The recording mode logs each warp: its name, the rectangle (top left
// bottom right), rows, columns, data type, the directions, (wm_WarpImage: the
// mapping flag and whether there is a colour table,) and the visible window.
// mapping 1: the data are a scaled index array, whose -32768 marks a pixel
// left alone.
void wm_WarpImage(WindowRecord* window, const int quad[8], int rows, int columns, const void* data, int dataType,
                  int xDirection, int yDirection, ColortablePtr table, const double visible[4], int mapping = 0);
void wm_WarpImageTrueColor(WindowRecord* window, const int quad[8], const double visible[4], ColortablePtr table,
                           const void* data, int dataType, int rows, int columns, int xDirection, int yDirection);

// The image resampled into width x height pixels at destination, each row
// stride pixels after the previous one: bytesPerPixel 1 writes colormap
// indices (0-based, low byte) and needs destinationTrueColor 0; 4 writes
// 32-bit words packed in the window's pixel format (as the render buffer
// packs colours: trunc(component x scale) cut to 8 bits, shifted), with
// destinationTrueColor 1. sourceTrueColor 1 reads three planes. Nothing is
// written for other combinations, a null destination or data, or sizes below 1.
void ExtractSubMatrixAndInterpolateIntoPixmap(WindowRecord* window, void* destination, int bytesPerPixel, int stride,
                                              int width, int height, const void* data, int storageClass,
                                              int sourceTrueColor, int destinationTrueColor, int rows, int columns,
                                              int xDirection, int yDirection, int mapping, ColortablePtr table,
                                              const double visible[4]);
