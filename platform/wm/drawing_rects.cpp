// Line types, filled rectangles and outlines (platform/wm/drawing.h). These
// write the surface's pixels themselves, so that every pixel of a shape is
// touched exactly once and exclusive-or drawing undoes itself.
#include "platform/wm/drawing.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"

namespace {

uint32_t channel(double v)
{
    if (!(v > 0.0))
        return 0;   // NaN and negatives
    if (v >= 1.0)
        return 255;
    return static_cast<uint32_t>(std::lround(v * 255.0));
}

uint32_t packed(const double c[3]) { return channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]); }

// Where and how one primitive writes: the surface and the word each pixel
// takes (a replacement, or the mask it is exclusive-ored with).
struct Pen {
    QImage* image = nullptr;
    bool xorMode = false;
    uint32_t word = 0;
    int64_t width = 0;
    int64_t height = 0;

    void put(int64_t x, int64_t y) const
    {
        auto* row = reinterpret_cast<uint32_t*>(image->scanLine(static_cast<int>(y)));
        uint32_t& p = row[x];
        p = xorMode ? (p ^ word) : word;
    }
};

// A pen for the window's current state, or false when nothing is to be drawn.
bool penOf(WindowRecord* w, Pen* pen)
{
    if (!w || !wmEnsureSurface(w))   // made when first drawn
        return false;
    if (w->surface.format() != QImage::Format_RGB32 && w->surface.format() != QImage::Format_ARGB32)
        return false;
    pen->image = &w->surface;
    pen->width = w->surface.width();
    pen->height = w->surface.height();
    pen->xorMode = w->drawMode == wmDRAW_XOR;
    pen->word = pen->xorMode ? ((packed(w->foreground) ^ packed(w->xorBackground)) & 0xFFFFFFu)
                             : (0xFF000000u | packed(w->foreground));
    return true;
}

// The part of an inclusive rectangle on the surface, as an exclusive QRect.
QRect visiblePart(const Pen& pen, const Rect& r)
{
    const int64_t left = std::max<int64_t>(r.left, 0);
    const int64_t top = std::max<int64_t>(r.top, 0);
    const int64_t right = std::min<int64_t>(r.right, pen.width - 1);
    const int64_t bottom = std::min<int64_t>(r.bottom, pen.height - 1);
    if (right < left || bottom < top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                 static_cast<int>(bottom - top + 1));
}

// The window shows what was drawn at the next paint.
void showDrawn(WindowRecord* w, const QRect& area)
{
    if (!area.isEmpty() && w->figureFrame && w->figureFrame->canvas())
        w->figureFrame->canvas()->update(area);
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
void run(const Pen& pen, const Pattern& pattern, int64_t x0, int64_t y0, int dx, int dy, int64_t from, int64_t to,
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
    limit(x0, dx, pen.width);
    limit(y0, dy, pen.height);
    for (int64_t i = from; i <= to; ++i)
        if (pattern.on[(p0 + i) % pattern.period])
            pen.put(x0 + dx * i, y0 + dy * i);
}

} // namespace

void wm_SetLineType(WindowRecord* window, int code)
{
    if (window)
        window->lineType = code >= wmLINE_SOLID && code <= wmLINE_NONE ? code : wmLINE_SOLID;
}

int wm_GetLineType(const WindowRecord* window) { return window ? window->lineType : 0; }

void wm_PaintRect(WindowRecord* window, Rect rect)
{
    Pen pen;
    if (!penOf(window, &pen))
        return;
    const QRect q = visiblePart(pen, rect);
    for (int y = q.top(); y <= q.bottom(); ++y)
        for (int x = q.left(); x <= q.right(); ++x)
            pen.put(x, y);
    showDrawn(window, q);
}

void wm_FrameRect(WindowRecord* window, Rect rect)
{
    Pen pen;
    if (!penOf(window, &pen) || window->lineType == wmLINE_NONE)
        return;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left + 1;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top + 1;
    if (w <= 0 || h <= 0)
        return;
    const Pattern& pattern = patternOf(window->lineType);
    // Clockwise from the top-left corner; each pixel of the ring once.
    run(pen, pattern, rect.left, rect.top, 1, 0, 0, w - 1, 0);                        // top
    run(pen, pattern, rect.right, rect.top, 0, 1, 1, h - 1, w - 1);                   // right
    if (h > 1)
        run(pen, pattern, rect.right, rect.bottom, -1, 0, 1, w - 1, (w - 1) + (h - 1));   // bottom
    if (w > 1)
        run(pen, pattern, rect.left, rect.bottom, 0, -1, 1, h - 2, 2 * (w - 1) + (h - 1));   // left
    showDrawn(window, visiblePart(pen, rect));
}

long wmSurfacePixelForTest(const WindowRecord* window, int x, int y)
{
    if (!window || window->surface.isNull() || !window->surface.rect().contains(x, y))
        return -1;
    return static_cast<long>(window->surface.pixel(x, y) & 0xFFFFFFu);
}
