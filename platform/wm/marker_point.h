// One marker at a point, and the marker colours by colormap index: the
// window's marker state and shapes of platform/wm/markers.h.
#pragma once

struct WindowRecord;

// The window's current marker at (x, y), as wm_DrawMarkers draws it at one point.
void wm_DrawMarker(WindowRecord* window, int x, int y);
// The marker face (fill) or edge (frame) colour: entry `index` of the
// colormap of the window's colour table, clamped to it; with an empty
// colormap (or no table) none.
void wm_SetLineMarkerFillColorIndex(WindowRecord* window, int index);
void wm_SetLineMarkerFrameColorIndex(WindowRecord* window, int index);
