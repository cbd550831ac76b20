// Markers in the render buffer: the marker colours of lines, patches and
// surfaces, and the one routine that draws the markers of all three.
//
// Colours (goGetMarkerFaceColor, goGetMarkerEdgeColor): one colour (a new
// reference the caller gives back with destroy_ColorPtr), or null with
// *perVertex = 1 (each marker takes its vertex's colour), or null with
// *perVertex = 0 (no face, no edge). *perVertex is always written; a class
// without marker colours answers null and 0.
//
// Drawing (RenderBufferDrawMarkers): the caller gives its device points as
// `rows` rows of n points, point (r, j) being device point r n + j of the
// Transform result (x, y, depth doubles; x = -32768 is no point). A line
// passes its point count, 1 row and no mask; a surface m points per row and n
// rows. The mask, when given, holds one byte per point (0: no marker).
//
// For the call the clip rectangle is the whole buffer and both depth offsets
// are 0 (all three are put back afterwards, also when a slot raises): a
// marker is drawn when its centre lies inside the clip rectangle the caller
// set (left <= x <= right, top <= y <= bottom), and then whole, even where it
// reaches past that rectangle. Faces are drawn first (all of them), edges
// after, so an edge lies over its face at equal depth.
//
// Sizes for MarkerSize S in a window of p pixels per point: s = p S, half
// size h = trunc(s / 2), diagonal half extent d = trunc(s / (2 sqrt 2)), edge
// width w = trunc(p LineWidth); h, d, w and the "." radius are held at 32767.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "platform/wm/color.h"

struct RenderBuffer;

ColorPtr goGetMarkerFaceColor(GObject* object, int* perVertex);
ColorPtr goGetMarkerEdgeColor(GObject* object, int* perVertex);

// The line's rows of the two resolvers (face: explicit; "auto" the axes'
// Color when the axes is visible and has one, else the figure's background;
// "none" null. Edge: explicit; "auto" the line's Color; "none" null). Never
// per-vertex.
ColorPtr curve_GetMarkerFaceColor(GObject* line, int* perVertex);
ColorPtr curve_GetMarkerEdgeColor(GObject* line, int* perVertex);

void RenderBufferDrawMarkers(GObject* object, GOTransformResult* result, RenderBuffer* buffer, int n, int rows,
                             const uint8_t* mask);
