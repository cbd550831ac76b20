// Reading window pixels back (platform/wm/window_pixels.h).
#include "platform/wm/window_pixels.h"

#include <QImage>
#include <QPixmap>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/wm/bitmap.h"
#include "platform/wm/palette_match.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"

namespace {

using wmpalette::Candidates;
using wmpalette::channel;
using wmpalette::kShownEntries;
using wmpalette::nearest;
using wmpalette::tableCandidates;

// Rows and columns of a Rect (0 when inverted).
size_t rowsOf(const Rect& r) { return r.bottom > r.top ? static_cast<size_t>(static_cast<long long>(r.bottom) - r.top) : 0; }
size_t columnsOf(const Rect& r)
{
    return r.right > r.left ? static_cast<size_t>(static_cast<long long>(r.right) - r.left) : 0;
}

// The part of the Rect inside an area of width x height from the origin, as a QRect.
QRect insideArea(const Rect& r, int width, int height)
{
    const long long left = std::max<long long>(r.left, 0), top = std::max<long long>(r.top, 0);
    const long long right = std::min<long long>(r.right, width), bottom = std::min<long long>(r.bottom, height);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

// Pixel values of the Rect, row by row; 0 outside the surface.
void pixelValues(WindowRecord* w, const Rect& r, ColortablePtr table, uint8_t* out)
{
    const size_t rows = rowsOf(r), columns = columnsOf(r);
    std::memset(out, 0, rows * columns);
    if (!w || w->surface.isNull())
        return;
    wmEndKeptPainter(w);
    const bool palette = wm_GetVisualType(w) == 1;
    // Palette: nearest among the shown values 0..255 (system part included);
    // true colour: among the colormap and fixed parts.
    Candidates candidates;
    tableCandidates(table, palette ? 0 : get_ColortablePtr_system_length(table), kShownEntries, candidates);
    const QRect q = insideArea(r, w->surface.width(), w->surface.height());
    if (q.isEmpty())
        return;
    const size_t surfaceWidth = static_cast<size_t>(w->surface.width());
    const bool haveIndices = palette && w->indexSurface.size() == surfaceWidth * w->surface.height();
    uint32_t lastPixel = 0;
    int lastValue = -1;
    for (int y = q.top(); y <= q.bottom(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(w->surface.constScanLine(y));
        uint8_t* to = out + static_cast<size_t>(y - static_cast<long long>(r.top)) * columns;
        for (int x = q.left(); x <= q.right(); ++x) {
            const size_t at = static_cast<size_t>(x - static_cast<long long>(r.left));
            int value = haveIndices ? w->indexSurface[static_cast<size_t>(y) * surfaceWidth + x] : -1;
            if (value < 0 || value >= kShownEntries) {
                const uint32_t p = line[x] & 0xFFFFFFu;
                if (lastValue < 0 || p != lastPixel) {
                    lastPixel = p;
                    lastValue = candidates.count ? nearest(candidates, p) : 0;
                }
                value = lastValue;
            }
            to[at] = static_cast<uint8_t>(value);
        }
    }
}

} // namespace

bool wm_IsWindowTrueColor(WindowRecord* window) { return wm_GetVisualType(window) != 1; }

void wm_GetImageTrueColor(WindowRecord* window, const Rect* rect, uint8_t* destination)
{
    if (!rect || !destination)
        return;
    const size_t rows = rowsOf(*rect), columns = columnsOf(*rect);
    std::memset(destination, 0, rows * columns * 3);
    if (!window || !window->figureFrame || !window->frame)
        return;
    QWidget* canvas = window->figureFrame->canvas();
    const QRect q = insideArea(*rect, canvas->width(), canvas->height());
    if (q.isEmpty())
        return;
    // The canvas with its child widgets, as the window system shows it.
    QImage image = canvas->grab(q).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.width() != q.width() || image.height() != q.height())
        image = image.scaled(q.width(), q.height()).convertToFormat(QImage::Format_RGB32);
    const size_t plane = rows * columns;
    for (int y = 0; y < q.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        const size_t row = static_cast<size_t>(q.top() + y - static_cast<long long>(rect->top));
        for (int x = 0; x < q.width(); ++x) {
            const size_t column = static_cast<size_t>(q.left() + x - static_cast<long long>(rect->left));
            const size_t at = row + rows * column;
            const uint32_t p = line[x];
            destination[at] = static_cast<uint8_t>(p >> 16);
            destination[at + plane] = static_cast<uint8_t>(p >> 8);
            destination[at + 2 * plane] = static_cast<uint8_t>(p);
        }
    }
}

void wm_GetImageIndexed(WindowRecord* window, const Rect* rect, uint8_t* destination, int* count,
                        uint32_t colors[256])
{
    if (count)
        *count = 0;
    if (!rect || !destination)
        return;
    const size_t rows = rowsOf(*rect), columns = columnsOf(*rect);
    ColortablePtr table = window ? window->colortable : nullptr;
    std::vector<uint8_t> values(rows * columns);
    pixelValues(window, *rect, table, values.data());
    // The colours of the pixel values, counted from the first value shown.
    const int first = wm_IsWindowTrueColor(window) ? get_ColortablePtr_system_length(table) : 0;
    int n = 0;
    for (; n < kShownEntries; ++n) {
        double rgb[3];
        if (!wmColortableEntry(table, first + n, rgb))
            break;
        if (colors)
            colors[n] = static_cast<uint32_t>(channel(rgb[0])) << 16 | static_cast<uint32_t>(channel(rgb[1])) << 8 |
                        static_cast<uint32_t>(channel(rgb[2]));
    }
    if (n == 0 && colors) {
        colors[0] = 0;
        n = 1;
    }
    if (count)
        *count = n;
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const uint8_t v = values[r * columns + c];
            destination[r + rows * c] = v < n ? v : 0;
        }
}

void wm_TilbTib(WindowRecord* window, const Rect* rect, uint8_t* destination, ColortablePtr table)
{
    if (!rect || !destination)
        return;
    pixelValues(window, *rect, table ? table : (window ? window->colortable : nullptr), destination);
}
