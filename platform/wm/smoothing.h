// Smoothed drawing: a process-wide switch that draws lines, polylines,
// polygon fills and markers antialiased. Off by default (everything aliased,
// as platform/wm/drawing.h describes); the environment variable
// TQPX_WM_SMOOTHING ("1", "on" or "true") turns it on when first read, and
// wmSetSmoothing sets it from then on. Text keeps its own smoothing.
//
// While smoothing is on, in the normal and background draw modes (exclusive-
// or drawing stays aliased, so that drawing twice still restores the picture):
// - a 1-pixel line is QPainter's antialiased cosmetic pen, one path per call;
// - a wider pen follows the line width, join and type as the aliased one
//   does, and a polyline of more than wmSmoothChunk points is stroked in
//   pieces of wmSmoothChunk points that share their end points (QPainter
//   strokes one long wide path very slowly); the dash phase runs on along the
//   length of the line from piece to piece, so the dashes are those of one path;
// - the dash pattern of a line type is its pixel pattern, measured along the
//   line's length (the aliased pen counts steps along the major axis);
// - polygon, oval and rounded-rectangle fills cover pixels by their area
//   inside (solid outlines of ovals too), markers are drawn by QPainter in
//   the same shapes and colours.
// Integer points stand for their pixels: a pixel's centre for odd widths, its
// top-left corner for even ones (as the aliased wide pen). The real points of
// wm_PolyLineRP3 are drawn where they lie, not truncated.
#pragma once

#include <QPoint>
#include <QPointF>

#include <cstddef>
#include <cstdint>

#include "objects/valuetypes.h"   // Rect

struct WindowRecord;
struct wmPoint;

void wmSetSmoothing(bool on);
bool wmSmoothing();

// While one is open (on this thread; they nest), the smoothed calls on a
// window draw with one painter kept open across them instead of a painter
// per call: the same pixels, less set-up. Anything else that draws into,
// copies, resizes or frees the window's images ends it first; the outermost
// batch ends every kept painter when it closes. Open one only where nothing
// but drawing runs until it closes (the canvas shows the images later).
class wmSmoothBatch {
public:
    wmSmoothBatch();
    ~wmSmoothBatch();
    wmSmoothBatch(const wmSmoothBatch&) = delete;
    wmSmoothBatch& operator=(const wmSmoothBatch&) = delete;
};

// Points per piece of a wide smoothed polyline. Of 64..1024, 64 draws the
// 2-pixel redraw of a 1e5-point walk fastest (its line thinned to about 2500
// points zigzagging up and down each column; pieces of 256 take 1.4 times as
// long, of 1024 2.6 times).
constexpr int wmSmoothChunk = 64;

// ---- hooks of the drawing primitives (private to platform/wm) ----------------------------
// Whether the window's next primitive is drawn smoothed: smoothing on and the
// draw mode not exclusive-or.
bool wmSmoothApplies(const WindowRecord* window);
// The path through the integer points in the window's line state, its dash
// phase starting at `entry` (in pixels along the line); answers the phase
// after the path.
int64_t wmSmoothPath(WindowRecord* window, const QPoint* points, size_t n, int64_t entry);
// wm_DrawSegments smoothed: each segment drawn (and recorded) as wm_MoveTo to
// its first end and wm_LineTo to its second would draw it, all with one painter;
// the pen is left at the last segment's end. count segments of two points each.
void wmSmoothSegments(WindowRecord* window, const wmPoint* ends, int count);
// wm_PolyLineRP3 smoothed: the polyline through the real points (x, y of each
// triple), its pattern starting at the first point; the pen and its dash phase
// are left at the last point.
void wmSmoothPolyLineReal(WindowRecord* window, const double (*points)[3], int count);
// wm_DrawMarkers smoothed.
void wmSmoothMarkers(WindowRecord* window, const double (*points)[3], int count);
// The ovals and rounded rectangles of platform/wm/drawing_ovals.h smoothed
// (corner sizes ignored for an oval): true when drawn, false for the aliased
// drawing to do it (an outline in a broken line type, a rectangle whose right
// or bottom lies before its left or top).
bool wmSmoothShape(WindowRecord* window, const Rect& rect, int cornerWidth, int cornerHeight, bool oval, bool frame);
// The pieces a wide smoothed polyline of n points is stroked in, for tests:
// calls piece(first, last) for each (indices of its first and last point).
template <typename F>
void wmSmoothPieces(size_t n, F piece)
{
    if (n <= static_cast<size_t>(wmSmoothChunk)) {
        piece(size_t{0}, n == 0 ? size_t{0} : n - 1);
        return;
    }
    for (size_t first = 0; first + 1 < n; first += wmSmoothChunk - 1)
        piece(first, first + wmSmoothChunk - 1 < n - 1 ? first + wmSmoothChunk - 1 : n - 1);
}
