// Ovals and rounded rectangles (platform/wm/drawing_ovals.h): pixels are
// written one by one through the window's pixel writer, so that the clip
// region, the draw mode and the once-only rule hold as for rectangles.
#include "platform/wm/drawing_ovals.h"

#include <QRect>

#include <algorithm>
#include <cstdint>

#include "platform/wm/drawing.h"
#include "platform/wm/drawing_private.h"

namespace {

// A rounded rectangle in pixel-edge coordinates: [x0, x1) by [y0, y1), corner
// radii rx, ry (0: a square corner). An oval has rx, ry of half its size.
struct Shape {
    double x0, y0, x1, y1, rx, ry;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    bool holds(double px, double py) const
    {
        if (px < x0 || px > x1 || py < y0 || py > y1)
            return false;
        if (rx <= 0.0 || ry <= 0.0)
            return true;
        const double cx = std::clamp(px, x0 + rx, x1 - rx);
        const double cy = std::clamp(py, y0 + ry, y1 - ry);
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    // The shape inset by d on every side (its corner radii shrink with it).
    Shape inset(double d) const
    {
        return Shape{x0 + d, y0 + d, x1 - d, y1 - d, std::max(0.0, rx - d), std::max(0.0, ry - d)};
    }
};

Shape shapeOf(const Rect& r, double cornerWidth, double cornerHeight, bool oval)
{
    const double x0 = r.left, y0 = r.top;
    const double x1 = static_cast<double>(r.right) + 1.0, y1 = static_cast<double>(r.bottom) + 1.0;
    double rx = oval ? (x1 - x0) / 2.0 : std::max(0.0, cornerWidth) / 2.0;
    double ry = oval ? (y1 - y0) / 2.0 : std::max(0.0, cornerHeight) / 2.0;
    rx = std::min(rx, (x1 - x0) / 2.0);
    ry = std::min(ry, (y1 - y0) / 2.0);
    return Shape{x0, y0, x1, y1, rx, ry};
}

// The pixels of outer (and, with inner, not of inner) on the visible part.
void draw(WindowRecord* window, const Rect& r, const Shape& outer, const Shape* inner)
{
    wmPixelWriter pen(window);
    if (!pen.ok() || outer.empty())
        return;
    const QRect& b = pen.bounds();
    const int64_t left = std::max<int64_t>(r.left, b.left()), right = std::min<int64_t>(r.right, b.right());
    const int64_t top = std::max<int64_t>(r.top, b.top()), bottom = std::min<int64_t>(r.bottom, b.bottom());
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x) {
            const double px = static_cast<double>(x) + 0.5, py = static_cast<double>(y) + 0.5;
            if (outer.holds(px, py) && !(inner && !inner->empty() && inner->holds(px, py)))
                pen.put(x, y);
        }
    wmShowDrawn(window, pen.touched());
}

void paint(WindowRecord* window, const Rect& r, const Shape& s) { draw(window, r, s, nullptr); }

void frame(WindowRecord* window, const Rect& r, const Shape& s)
{
    if (!window || wm_GetLineType(window) == wmLINE_NONE)
        return;
    const Shape inner = s.inset(std::max(1, wm_GetLineWidthPixels(window)));
    draw(window, r, s, &inner);
}

} // namespace

void wm_PaintOval(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_PaintOval %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    paint(window, rect, shapeOf(rect, 0, 0, true));
}

void wm_FrameOval(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_FrameOval %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    frame(window, rect, shapeOf(rect, 0, 0, true));
}

void wm_PaintRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight)
{
    wmRecordCall("wm_PaintRoundRect %d %d %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right, cornerWidth,
                 cornerHeight);
    paint(window, rect, shapeOf(rect, cornerWidth, cornerHeight, false));
}

void wm_FrameRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight)
{
    wmRecordCall("wm_FrameRoundRect %d %d %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right, cornerWidth,
                 cornerHeight);
    frame(window, rect, shapeOf(rect, cornerWidth, cornerHeight, false));
}
