// wm_Point and wm_PolyLineRP3 (platform/wm/real_lines.h).
#include "platform/wm/real_lines.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/wm/drawing_private.h"
#include "platform/wm/smoothing.h"

namespace {

// Turns a real coordinate into a whole pixel, dropping the fraction toward zero: 2.7 gives 2 and
// -2.7 gives -2. The clamp comes before the cast because converting a double outside the int range
// is undefined; wmClampCoordinate then applies the real limit.
int pixelOf(double v)
{
    // Only NaN differs from itself. It must be caught here, since the clamp would let it through
    // to the cast.
    if (!(v == v))
        return 0;
    return wmClampCoordinate(static_cast<int>(std::trunc(std::clamp(v, -2.0 * kWmFar, 2.0 * kWmFar))));
}

} // namespace

void wm_Point(WindowRecord* window, int x, int y)
{
    wmRecordCall("wm_Point %d,%d", x, y);
    if (!window)
        return;
    // Pen and phase are set before the pixel writer is checked, so they change even when there is
    // nothing to draw on.
    window->penX = wmClampCoordinate(x);
    window->penY = wmClampCoordinate(y);
    window->dashPhase = 0;
    wmPixelWriter px(window);
    if (!px.ok())
        return;
    px.put(window->penX, window->penY);
    wmShowDrawn(window, px.touched());
}

void wm_PolyLineRP3(WindowRecord* window, const double (*points)[3], int count)
{
    if (wmRecordingForTest()) {
        std::string text;
        for (int i = 0; points && i < count; ++i)
            text += " " + std::to_string(pixelOf(points[i][0])) + "," + std::to_string(pixelOf(points[i][1]));
        wmRecordCall("wm_PolyLineRP3 %d%s", count, text.c_str());
    }
    if (!window || !points || count < 1)
        return;
    // The smoothed path sets the pen position and the dash phase itself, so nothing below may run
    // after it.
    if (wmSmoothApplies(window))
        return wmSmoothPolyLineReal(window, points, count);
    std::vector<QPoint> path;
    path.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.emplace_back(pixelOf(points[i][0]), pixelOf(points[i][1]));
    window->penX = path.back().x();
    window->penY = path.back().y();
    int64_t phase = 0;
    if (window->lineWidth <= 1 || path.size() <= static_cast<size_t>(wmRealLineChunk)) {
        phase = wmStrokePath(window, path, 0);
    } else {
        // QPainter strokes one long wide path very slowly: pieces that share
        // their ends, the pattern carried from piece to piece.
        for (size_t first = 0; first + 1 < path.size(); first += wmRealLineChunk - 1) {
            // The last index is inclusive and the step is one less than the chunk, so neighbours
            // share a point: 600 points give 0..255, 255..510 and 510..599.
            const size_t last = std::min(path.size() - 1, first + wmRealLineChunk - 1);
            const std::vector<QPoint> piece(path.begin() + static_cast<long>(first),
                                            path.begin() + static_cast<long>(last) + 1);
            phase = wmStrokePath(window, piece, phase);
        }
    }
    window->dashPhase = static_cast<int>(phase);
}
