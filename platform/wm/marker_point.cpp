// One marker at a point and the marker colours by colormap index
// (platform/wm/marker_point.h).
#include "platform/wm/marker_point.h"

#include <algorithm>

#include "platform/wm/drawing.h"
#include "platform/wm/markers.h"
#include "platform/wm/window.h"
#include "platform/wm/window_record.h"

namespace {

// Entry index of the window's colormap; false without entries.
bool colormapEntry(const WindowRecord* window, int index, double rgb[3])
{
    ColortablePtr table = window ? window->colortable : nullptr;
    const int n = get_ColortablePtr_colormap_length(table);
    const double* data = get_ColortablePtr_colormap_data(table);
    // Returning before rgb is written keeps the caller's previous colour, and it guarantees n >=
    // 1, which the clamp below needs for a valid range.
    if (n <= 0 || !data)
        return false;
    // The index is 0-based: with 64 entries, -3 gives entry 0 and 64 gives entry 63.
    const int k = std::clamp(index, 0, n - 1);
    // The colormap is stored by columns, all reds first, so with n = 64 entry 2 is read from
    // data[2], data[66] and data[130].
    rgb[0] = data[k];
    rgb[1] = data[n + k];
    rgb[2] = data[2 * n + k];
    return true;
}

} // namespace

void wm_DrawMarker(WindowRecord* window, int x, int y)
{
    wmRecordCall("wm_DrawMarker %d,%d", x, y);
    const double point[1][3] = {{static_cast<double>(x), static_cast<double>(y), 0.0}};
    // wm_DrawMarkers logs its own call too, so one marker leaves two records, and it handles a
    // null window.
    wm_DrawMarkers(window, point, 1);
}

void wm_SetLineMarkerFillColorIndex(WindowRecord* window, int index)
{
    wmRecordCall("wm_SetLineMarkerFillColorIndex %d", index);
    // One call sets both the flag and the colour; on false the face is switched off while fillRgb
    // keeps its old values.
    if (window)
        window->marker.fill = colormapEntry(window, index, window->marker.fillRgb);
}

void wm_SetLineMarkerFrameColorIndex(WindowRecord* window, int index)
{
    wmRecordCall("wm_SetLineMarkerFrameColorIndex %d", index);
    if (window)
        window->marker.frame = colormapEntry(window, index, window->marker.frameRgb);
}
