// Line exports: the marker of a line, read by the scene count that chooses a
// figure's renderer and by the markers of the Z-buffer.
#pragma once

struct GObject;

// The Marker code of a line (0 "+" .. 12 "hexagram", 13 "none"); 13 for
// anything that is not a line.
int get_curve_marker(GObject* line);
