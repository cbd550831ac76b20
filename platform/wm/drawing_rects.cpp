// Line types, filled rectangles and outlines (platform/wm/drawing.h). These
// write the surface's pixels themselves, so that every pixel of a shape is
// touched exactly once and exclusive-or drawing undoes itself.
#include "platform/wm/drawing.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/wm/drawing_private.h"

namespace {

// The part of an inclusive rectangle that drawing may touch, as an exclusive QRect.
QRect visiblePart(const wmPixelWriter& pen, const Rect& r)
{
    const QRect& b = pen.bounds();
    const int64_t left = std::max<int64_t>(r.left, b.left());
    const int64_t top = std::max<int64_t>(r.top, b.top());
    const int64_t right = std::min<int64_t>(r.right, b.right());
    const int64_t bottom = std::min<int64_t>(r.bottom, b.bottom());
    if (right < left || bottom < top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                 static_cast<int>(bottom - top + 1));
}

// The on/off pattern of a line type along an outline.
struct Pattern {
    int period;
    bool on[9];
};

const Pattern& patternOf(int lineType)
{
    static const Pattern solid{1, {true}};
    static const Pattern dashed{8, {true, true, true, true, false, false, false, false}};
    static const Pattern dotted{3, {true, false, false}};
    static const Pattern dashDot{9, {true, true, true, true, false, false, true, false, false}};
    switch (lineType) {
    case wmLINE_DASHED: return dashed;
    case wmLINE_DOTTED: return dotted;
    case wmLINE_DASHDOT: return dashDot;
    default: return solid;
    }
}

// The pixels (x0 + dx i, y0 + dy i) for i in [from, to] that lie on the
// surface, with the pattern taken at outline position p0 + i.
void run(wmPixelWriter& pen, const Pattern& pattern, int64_t x0, int64_t y0, int dx, int dy, int64_t from, int64_t to,
         int64_t p0)
{
    auto limit = [&](int64_t base, int d, int64_t size) {
        if (d == 0) {
            if (base < 0 || base >= size)
                to = from - 1;
        } else if (d > 0) {
            from = std::max(from, -base);
            to = std::min(to, size - 1 - base);
        } else {
            from = std::max(from, base - (size - 1));
            to = std::min(to, base);
        }
    };
    const QRect& b = pen.bounds();
    limit(x0 - b.left(), dx, b.width());
    limit(y0 - b.top(), dy, b.height());
    for (int64_t i = from; i <= to; ++i)
        if (pattern.on[(p0 + i) % pattern.period])
            pen.put(x0 + dx * i, y0 + dy * i);   // the clip's own shape is checked here
}

} // namespace

void wm_SetLineType(WindowRecord* window, int code)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_SetLineType %d", code);
    if (window)
        window->lineType = code >= wmLINE_SOLID && code <= wmLINE_NONE ? code : wmLINE_SOLID;
}

int wm_GetLineType(const WindowRecord* window) { return window ? window->lineType : 0; }

void wm_PaintRect(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_PaintRect %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    wmPixelWriter pen(window);
    if (!pen.ok())
        return;
    const QRect q = visiblePart(pen, rect);
    // Row runs over each rectangle of the clip (the rectangles of a region do
    // not overlap, so every pixel is written once).
    auto fill = [&](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            pen.putRun(part.left(), part.right(), y);
    };
    if (const QRegion* clip = pen.clip()) {
        for (const QRect& r : *clip)
            if (const QRect part = r.intersected(q); !part.isEmpty())
                fill(part);
    } else if (!q.isEmpty()) {
        fill(q);
    }
    wmShowDrawn(window, q);
}

void wm_FrameRect(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_FrameRect %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    if (!window || window->lineType == wmLINE_NONE)
        return;
    wmPixelWriter pen(window);
    if (!pen.ok())
        return;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left + 1;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top + 1;
    if (w <= 0 || h <= 0)
        return;
    const Pattern& pattern = patternOf(window->lineType);
    // The pen's width as rings inside the rectangle, outermost first, as the
    // rounded frames draw it; rings stop where the rectangle is used up, so
    // that no pixel is drawn twice (exclusive-or stays undoable).
    const int64_t rings = std::min<int64_t>(std::max(1, window->lineWidth), (std::min(w, h) + 1) / 2);
    for (int64_t k = 0; k < rings; ++k) {
        const int64_t left = rect.left + k, top = rect.top + k;
        const int64_t right = static_cast<int64_t>(rect.right) - k, bottom = static_cast<int64_t>(rect.bottom) - k;
        const int64_t rw = w - 2 * k, rh = h - 2 * k;
        // Clockwise from the top-left corner; each pixel of the ring once.
        run(pen, pattern, left, top, 1, 0, 0, rw - 1, 0);                              // top
        run(pen, pattern, right, top, 0, 1, 1, rh - 1, rw - 1);                        // right
        if (rh > 1)
            run(pen, pattern, right, bottom, -1, 0, 1, rw - 1, (rw - 1) + (rh - 1));   // bottom
        if (rw > 1)
            run(pen, pattern, left, bottom, 0, -1, 1, rh - 2, 2 * (rw - 1) + (rh - 1));   // left
    }
    wmShowDrawn(window, pen.touched());
}

long wmSurfacePixelForTest(const WindowRecord* window, int x, int y)
{
    if (!window || window->surface.isNull() || !window->surface.rect().contains(x, y))
        return -1;
    return static_cast<long>(window->surface.pixel(x, y) & 0xFFFFFFu);
}
