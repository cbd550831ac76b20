// Colour-mapped drawing: polygons filled and lines drawn with colours
// interpolated through a colour table's colormap, and texture-mapped
// triangles of colormap indices.
//
// A value v picks colormap entry trunc(v), clamped to the colormap (entry 0
// for NaN); with an empty colormap (or no table) these calls draw nothing.
// Like the other primitives (platform/wm/drawing.h) they draw aliased into the
// window's drawing target, inside its clip region, in its draw mode.
#pragma once

#include <cstdint>

#include "platform/wm/drawing.h"
#include "platform/wm/window.h"

// Fills the polygon (even-odd) over exactly the pixels wm_PaintPoly fills,
// the value at each pixel interpolated from the vertices' values: along the
// edges to the row's crossings, then across the row.
void wm_FillInterpPoly(WindowRecord* window, const wmPoint* points, int count, const double* values,
                       ColortablePtr table);
// The line between the two points (both ends included, the cosmetic pen),
// the value stepping from the first value to the second.
void wm_DrawInterpPoly(WindowRecord* window, const wmPoint* points, int count, const double* values,
                       ColortablePtr table);
// Maps the texture (rows by columns colormap indices, row-major; -32768 draws
// nothing) onto the triangle's wm_PaintPoly pixels by the affine map that
// takes the three (u, v) pairs (u the column, v the row, in texels) to the
// three points. The texel at row trunc(v) and column trunc(u), each clamped to
// the texture, gives the colour.
void wm_WarpTriangle(WindowRecord* window, const wmPoint* points, int count, const int32_t* indexData, int rows,
                     int columns, const double uv[6], ColortablePtr table);
