// Ovals and rounded rectangles (platform/wm/drawing_ovals.h): pixels are
// written one by one through the window's pixel writer, so that the clip
// region, the draw mode and the once-only rule hold as for rectangles.
#include "platform/wm/drawing_ovals.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/wm/drawing.h"
#include "platform/wm/drawing_private.h"
#include "platform/wm/smoothing.h"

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

// The on/off patterns of the outlines, in pixels along the outline: those
// of wm_FrameRect (dashes 4 with gaps 4, dots 1 with gaps 2, dash-dot 4, 2,
// 1, 2).
struct Pattern {
    int period;
    bool on[9];
};

const Pattern* patternOf(int lineType)
{
    static const Pattern dashed{8, {true, true, true, true, false, false, false, false}};
    static const Pattern dotted{3, {true, false, false}};
    static const Pattern dashDot{9, {true, true, true, true, false, false, true, false, false}};
    switch (lineType) {
    case wmLINE_DASHED: return &dashed;
    case wmLINE_DOTTED: return &dotted;
    case wmLINE_DASHDOT: return &dashDot;
    default: return nullptr;   // solid
    }
}

// Positions along a shape's outline, clockwise (y down) from the end of its
// top-left corner, (x0 + rx, y0): the top side, the top-right arc, the right
// side, and so on round. A point takes the position of the outline's point
// nearest it on its side or, in a corner, at its angle about the corner's
// centre (in the frame where the corner is a circle).
class OutlinePositions {
public:
    explicit OutlinePositions(const Shape& s)
        : s_(s), top_(std::max(0.0, s.x1 - s.x0 - 2 * s.rx)), side_(std::max(0.0, s.y1 - s.y0 - 2 * s.ry)),
          arc_(arc(0.0, M_PI / 2))
    {
    }
    double at(double px, double py) const
    {
        const Shape& s = s_;
        const double cx = std::clamp(px, s.x0 + s.rx, s.x1 - s.rx);
        const double cy = std::clamp(py, s.y0 + s.ry, s.y1 - s.ry);
        if (px != cx && py != cy) {
            double phi = std::atan2((py - cy) / s.ry, (px - cx) / s.rx);   // 0 right, pi / 2 down
            if (px > cx && py < cy)
                return top_ + arc(-M_PI / 2, phi);
            if (px > cx)
                return top_ + arc_ + side_ + arc(0.0, phi);
            if (py > cy)
                return 2 * top_ + side_ + 2 * arc_ + arc(M_PI / 2, phi);
            if (phi < 0)
                phi += 2 * M_PI;
            return 2 * top_ + 2 * side_ + 3 * arc_ + arc(M_PI, phi);
        }
        // On a side: the nearest of the sides whose straight part faces it.
        const double dTop = px == cx ? py - s.y0 : 1e300, dBottom = px == cx ? s.y1 - py : 1e300;
        const double dLeft = py == cy ? px - s.x0 : 1e300, dRight = py == cy ? s.x1 - px : 1e300;
        const double d = std::min({dTop, dBottom, dLeft, dRight});
        if (d == dTop)
            return px - (s.x0 + s.rx);
        if (d == dRight)
            return top_ + arc_ + (py - (s.y0 + s.ry));
        if (d == dBottom)
            return top_ + 2 * arc_ + side_ + ((s.x1 - s.rx) - px);
        return 2 * top_ + side_ + 3 * arc_ + ((s.y1 - s.ry) - py);
    }

private:
    // The length of the corner arc between the angles a <= b.
    double arc(double a, double b) const
    {
        if (!(b > a) || s_.rx <= 0.0 || s_.ry <= 0.0)
            return 0.0;
        constexpr int kSteps = 64;
        const double h = (b - a) / kSteps;
        auto speed = [&](double t) { return std::hypot(s_.rx * std::sin(t), s_.ry * std::cos(t)); };
        double sum = speed(a) + speed(b);
        for (int k = 1; k < kSteps; ++k)
            sum += speed(a + k * h) * (k % 2 ? 4.0 : 2.0);
        return sum * h / 3.0;
    }

    Shape s_;
    double top_, side_, arc_;
};

// The pixels of outer (and, with inner, not of inner) on the visible part;
// with a pattern only those whose outline position falls on its "on" steps.
void draw(WindowRecord* window, const Rect& r, const Shape& outer, const Shape* inner,
          const Pattern* pattern = nullptr)
{
    wmPixelWriter pen(window);
    if (!pen.ok() || outer.empty())
        return;
    const QRect& b = pen.bounds();
    const int64_t left = std::max<int64_t>(r.left, b.left()), right = std::min<int64_t>(r.right, b.right());
    const int64_t top = std::max<int64_t>(r.top, b.top()), bottom = std::min<int64_t>(r.bottom, b.bottom());
    const OutlinePositions positions(outer);
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x) {
            const double px = static_cast<double>(x) + 0.5, py = static_cast<double>(y) + 0.5;
            if (!outer.holds(px, py) || (inner && !inner->empty() && inner->holds(px, py)))
                continue;
            if (pattern) {
                const double at = std::floor(positions.at(px, py));
                const int64_t step = at > 0.0 && at < 1e15 ? static_cast<int64_t>(at) : 0;
                if (!pattern->on[step % pattern->period])
                    continue;
            }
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
    draw(window, r, s, &inner, patternOf(wm_GetLineType(window)));
}

} // namespace

void wm_PaintOval(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_PaintOval %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    if (wmSmoothApplies(window) && wmSmoothShape(window, rect, 0, 0, true, false))
        return;
    paint(window, rect, shapeOf(rect, 0, 0, true));
}

void wm_FrameOval(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_FrameOval %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    if (wmSmoothApplies(window) && wmSmoothShape(window, rect, 0, 0, true, true))
        return;
    frame(window, rect, shapeOf(rect, 0, 0, true));
}

void wm_PaintRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight)
{
    wmRecordCall("wm_PaintRoundRect %d %d %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right, cornerWidth,
                 cornerHeight);
    if (wmSmoothApplies(window) && wmSmoothShape(window, rect, cornerWidth, cornerHeight, false, false))
        return;
    paint(window, rect, shapeOf(rect, cornerWidth, cornerHeight, false));
}

void wm_FrameRoundRect(WindowRecord* window, Rect rect, int cornerWidth, int cornerHeight)
{
    wmRecordCall("wm_FrameRoundRect %d %d %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right, cornerWidth,
                 cornerHeight);
    if (wmSmoothApplies(window) && wmSmoothShape(window, rect, cornerWidth, cornerHeight, false, true))
        return;
    frame(window, rect, shapeOf(rect, cornerWidth, cornerHeight, false));
}
