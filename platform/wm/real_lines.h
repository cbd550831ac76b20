// Lines through real device points (three doubles x, y, depth each; the depth
// is not used): one pixel, and the polyline of a run of a plot line. Points
// are truncated to whole pixels. Drawing follows the contract of
// platform/wm/drawing.h (colour, line type, width, join, clip, draw mode).
#pragma once

struct WindowRecord;

// One pixel in the foreground colour (whatever the line type and width); the
// pen moves there.
void wm_Point(WindowRecord* window, int x, int y);
// The polyline through count points. One call is one pattern: the dash phase
// starts at the first point and runs on across every vertex. A pen wider than
// one pixel strokes long runs in pieces of at most wmRealLineChunk points that
// share their end points, each starting at the phase where the previous one
// ended. The pen is left at the last point.
void wm_PolyLineRP3(WindowRecord* window, const double (*points)[3], int count);
constexpr int wmRealLineChunk = 256;
