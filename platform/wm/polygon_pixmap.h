// Polygon pixmaps: a byte mask of a device polygon, which the render buffer's
// mask slots draw (render/zbuffer/zb_mask.cpp).
//
// Layout of a mask of the Rect {top, left, bottom, right} (right and bottom
// included): (bottom - top + 1) rows of (right - left + 4) rounded down to a
// multiple of 4 bytes; stored bottom-up, so the first stored row is the
// bottom row and the last stored row the top row. A non-zero byte marks a
// pixel of the polygon; the padding bytes at the end of each row are zero.
//
// The mask is host memory (nxCalloc): the caller frees it with nxFree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/drawing.h"   // wmPoint

// A zeroed mask covering the polygon's bounding Rect, written to bounds; null
// (bounds all 0) for a polygon of no points. Raises host error 18 when the
// mask cannot be allocated.
uint8_t* AllocatePolygonPixmap(const wmPoint* points, int count, Rect* bounds);
// The stored length of one row of a mask of the Rect.
size_t PolygonPixmapRowBytes(const Rect& bounds);
// Marks the pixels of the polygon in a mask of the Rect: every pixel (x, y)
// inside the closed polygon by the even-odd rule, its outline included (so
// the right and bottom pixels of a rectangle are marked, as the painters'
// fills mark them). A polygon of no area marks nothing. Pixels outside the
// Rect are never touched.
void FillInterpPoly(uint8_t* mask, const Rect& bounds, const wmPoint* points, int count);
