// The clip region, the erase and the off-screen routing of a window
// (platform/wm/drawing.h).
#include <QPainter>

#include <new>

#include <cstdio>
#include <string>

#include "platform/nx.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/drawing_private.h"
#include "platform/wm/window_frame.h"

namespace {

// Manages what limits and redirects drawing on a window: its clip region, the erase to the
// background colour, and the choice between surface and off-screen image. The window owns a
// private copy of the clip region, which the erase and the off-screen copy both apply to their
// painters. Pixels are changed first and the screen is told afterwards, with each painter closed
// in its own scope before that. Calls are logged before their arguments are checked.
int channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// On a 100 by 50 image, top -5, left 10, bottom 60, right 10 becomes rows 0 to 49 of column 10, a
// QRect of 1 by 50. The 64-bit values keep the +1 on the sizes from being computed on extreme int
// coordinates before clipping.
QRect visible(const QImage& image, const Rect& r)
{
    // Inclusive drawing rectangle to the part of the image it covers.
    const int64_t left = std::max<int64_t>(r.left, 0);
    const int64_t top = std::max<int64_t>(r.top, 0);
    const int64_t right = std::min<int64_t>(r.right, image.width() - 1);
    const int64_t bottom = std::min<int64_t>(r.bottom, image.height() - 1);
    if (right < left || bottom < top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                 static_cast<int>(bottom - top + 1));
}

void recordRegion(const char* name, const wsRegion* region)
{
    if (!wmRecordingForTest())
        return;
    if (!region) {
        wmRecordCall("%s none", name);
        return;
    }
    // The rectangles of the region, each as top left bottom right (exclusive).
    std::string text = name;
    for (const QRect& q : region->region) {
        // Four 32-bit ints take at most 11 characters each, and with 6 of punctuation and the
        // terminator that is 51 bytes.
        char part[96];
        std::snprintf(part, sizeof part, " [%d %d %d %d]", q.top(), q.left(), q.top() + q.height(),
                      q.left() + q.width());
        text += part;
    }
    // Passed through "%s" so that the built text is never read as a format string.
    wmRecordCall("%s", text.c_str());
}

} // namespace

wsRegion* wm_GetClipRegion(const WindowRecord* window) { return window ? window->clipRegion.get() : nullptr; }

void wm_SetClipRegion(WindowRecord* window, const wsRegion* region)
{
    recordRegion("wm_SetClipRegion", region);
    if (!window)
        return;
    if (!region) {
        window->clipRegion.reset();
        // The region and the blit rectangle are two separate clips; both are lifted together, or
        // blits would stay limited to the old bounds.
        wm_SetClipRect(window, nullptr);
        return;
    }
    // wm_GetClipRegion lends out this very pointer, so a caller may hand it back; there is nothing
    // to copy then.
    if (window->clipRegion.get() == region)
        return;   // already the clip
    auto* copy = new (std::nothrow) wsRegion{region->region};
    if (!copy)
        nxErrMsg(18);
    // The copy is complete before the old region is freed here, which ends the life of pointers
    // lent by wm_GetClipRegion.
    window->clipRegion.reset(copy);
    const QRect b = copy->region.boundingRect();
    // Bottom and right are exclusive here: a bounding box at x 2, y 3, 5 wide and 4 high gives {3,
    // 2, 7, 7}. An empty region passes an empty rectangle, not null, because null would mean no
    // clip at all.
    const Rect bounds = copy->region.isEmpty() ? Rect{0, 0, 0, 0}
                                               : Rect{b.top(), b.left(), b.top() + b.height(), b.left() + b.width()};
    wm_SetClipRect(window, &bounds);   // blits clip to the bounds
}

void wm_EraseRect(WindowRecord* window, Rect rect)
{
    wmRecordCall("wm_EraseRect %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
    QImage* image = wmDrawTarget(window);
    if (!image)
        return;
    const QRect q = visible(*image, rect);
    if (q.isEmpty())
        return;
    {
        QPainter painter(image);
        if (window->clipRegion)
            painter.setClipRegion(window->clipRegion->region);
        painter.fillRect(q, QColor(channel(window->background[0]), channel(window->background[1]),
                                   channel(window->background[2])));
    }
    wmShowDrawn(window, q);
}

void wm_SetOffscreenDrawing(WindowRecord* window, bool on)
{
    wmRecordCall("wm_SetOffscreenDrawing %d", on ? 1 : 0);
    // Done before the flag changes, so that a painter kept from earlier drawing does not carry on
    // across the switch of target.
    wmEndKeptPainter(window);
    if (window)
        window->drawOffscreen = on;
}

bool wm_GetOffscreenDrawing(const WindowRecord* window) { return window && window->drawOffscreen; }

void wm_BlitOffscreenBuffer(WindowRecord* window)
{
    wmRecordCall("wm_BlitOffscreenBuffer");
    // The sizes have to match because the image is copied at (0, 0) without scaling.
    if (!window || !window->offscreenEnabled || window->offscreen.isNull() || window->surface.isNull() ||
        window->offscreen.size() != window->surface.size())
        return;
    wmEndKeptPainter(window);
    {
        QPainter painter(&window->surface);
        if (window->clipRegion)
            painter.setClipRegion(window->clipRegion->region);
        painter.drawImage(QPoint(0, 0), window->offscreen);
    }
    if (window->figureFrame && window->figureFrame->canvas()) {
        const QRect all = window->surface.rect();
        window->figureFrame->canvas()->update(window->clipRegion ? window->clipRegion->region.boundingRect().intersected(all)
                                                                 : all);
    }
}
