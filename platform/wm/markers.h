// Markers of the drawing stand-in: the window's marker state (kind, size, fill
// and frame colours), drawing a marker at every point of a list, and the
// marker geometry that the painters and Z-buffer markers share.
//
// Kinds (the Marker codes): 0 "+", 1 "o", 2 "*", 3 ".", 4 "x", 5 square,
// 6 diamond, 7 "v", 8 "^", 9 ">", 10 "<", 11 pentagram, 12 hexagram, 13 none.
//
// Sizes, for a marker of S points in a window of p pixels per point
// (wm_PixelsPerPoint): s = p S pixels; half size h = trunc(s / 2); diagonal
// half extent d = trunc(s / (2 sqrt 2)); edge width w = max(1, trunc(p LineWidth))
// pixels, the window's line width.
//
// Drawing (wm_DrawMarkers): at each point (x, y truncated to pixels) the face
// first, in the fill colour, for "o" (a disc of radius h) and the outline kinds
// 5..12 (the polygon of geoGetMarkerPoly); then the frame in the frame colour,
// at width w: "+" a horizontal and a vertical stroke from -h to +h, "x" the two
// diagonals from -d to +d, "*" both, "o" the circle of radius h, "." a disc of
// radius trunc(s / 6) - 0.5 (at least 1.5) when s > 6, else one pixel, and the
// outline kinds their closed outline. A null colour draws no face (no frame).
// Markers are solid whatever the line type, drawn aliased, inside the window's
// clip region, in the draw mode (exclusive-or included). A marker is at most
// 2048 pixels across and its edge at most 64 pixels wide.
#pragma once

#include "platform/wm/color.h"

struct WindowRecord;

// A marker outline: count integer points (x, y), at most 12.
struct MarkerPoly {
    int count;
    int x[12];
    int y[12];
};

// ---- the window's marker state ---------------------------------------------------
// Kept in the window record; colours by value (rgb in [0, 1]).
struct wmMarkerState {
    int kind = 13;
    double size = 6.0;       // points
    bool fill = false;
    double fillRgb[3] = {0.0, 0.0, 0.0};
    bool frame = false;
    double frameRgb[3] = {0.0, 0.0, 0.0};
};

// Kinds outside 0..12 are none. Colours are copied (null: none).
void wm_SetLineMarker(WindowRecord* window, int kind);
void wm_SetMarkerSize(WindowRecord* window, double points);
void wm_SetLineMarkerFillColor(WindowRecord* window, ColorPtr color);
void wm_SetLineMarkerFrameColor(WindowRecord* window, ColorPtr color);
int wm_GetLineMarker(const WindowRecord* window);   // 13 without a window

// The current marker at each of count points (three doubles x, y, depth each;
// the depth is not used). Nothing for kind none.
void wm_DrawMarkers(WindowRecord* window, const double (*points)[3], int count);

// ---- geometry --------------------------------------------------------------------------
// The integer outline of kinds 5..12 around the centre, half size h: square
// (4 corners from top-left clockwise), diamond (top, right, bottom, left),
// triangles "v" "^" ">" "<" (3 points), pentagram (10 points) and hexagram (12
// points), tips at even positions and inner corners at odd ones, the first tip
// straight up. Any other kind gives count 0.
void geoGetMarkerPoly(int kind, int h, int cx, int cy, MarkerPoly* poly);

// Whether the query centre lies on the marker drawn at the point: within the
// marker's square of half size h = trunc(p markerSize / 2), grown by half the
// edge width trunc(p lineWidth / 2) and by 1 pixel of tolerance, around the
// point. Kind none never; "." covers at least the point's 3-by-3 pixels.
bool geoIsPtInMarkerTerritory(WindowRecord* window, int cx, int cy, int kind, int markerSize, int lineWidth,
                              int px, int py);
