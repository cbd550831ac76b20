// Window pixels: visuals and the pixel format, the blit clip, direct blits of
// packed pixels, window bitmaps and their blits, dithering to colour-table
// indices (see platform/wm/bitmap.h for the model).
//
// Every bitmap's storage comes from the utilities allocators, so that tests
// can make a bitmap fail to be made.
#include "platform/wm/bitmap.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/wm/palette_match.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"

// Puts 32-bit pixels on a window's surface, either straight from a caller's array or through a
// bitmap built beforehand, after cutting the target down to the surface and the clip. On windows
// of visual type 1 (depth 8 or less) a parallel index surface records the palette pixel value
// behind each pixel, with -1 where none is known. The caller owns a created bitmap and gives it
// back through wm_FreeWinSysBitData. Dithering stands apart: it turns packed colours into table
// indices and draws nothing.
struct WinSysBitData {
    int width;
    int height;
    uint32_t* rgb;             // 0xFFRRGGBB, width x height, rows top-down
    int16_t* pixelValues;      // palette pixel values (index bitmaps), or null
};

namespace {

using wmpalette::channel;
using wmpalette::kShownEntries;

// width x height pixels, or -1 when negative or too many to address.
long long pixelCount(int width, int height)
{
    if (width < 0 || height < 0)
        return -1;
    // Widened before multiplying: 65536 x 65536 would overflow an int, but here gives 4294967296
    // and is turned down.
    const long long n = static_cast<long long>(width) * height;
    return n > std::numeric_limits<int>::max() ? -1 : n;
}

uint32_t opaque(const double rgb[3])
{
    return 0xFF000000u | static_cast<uint32_t>(channel(rgb[0])) << 16 | static_cast<uint32_t>(channel(rgb[1])) << 8 |
           static_cast<uint32_t>(channel(rgb[2]));
}

// The pixel value an index lands on, and its colour through the table.
int pixelValueOf(ColortablePtr table, int index, double rgb[3])
{
    // Indices count from behind the table's system entries: with a system length of 10, index 5 is
    // pixel value 15.
    const int value = get_ColortablePtr_system_length(table) + index;
    if (value < kShownEntries && wmColortableEntry(table, value, rgb))
        return value;
    // An index beyond the shown entries or the table lands on entry 0, or on black when the table
    // lacks even that; the value is 0 in both cases.
    if (!wmColortableEntry(table, 0, rgb))
        rgb[0] = rgb[1] = rgb[2] = 0.0;
    return 0;
}

WinSysBitData* newBitData(int width, int height, bool indexed)
{
    const long long n = pixelCount(width, height);
    if (n < 0)
        return nullptr;
    auto* b = static_cast<WinSysBitData*>(utMalloc(sizeof(WinSysBitData)));
    if (!b)
        return nullptr;
    b->width = width;
    b->height = height;
    // An empty bitmap (n is 0) can still be made, because utMalloc asks for at least one byte; a
    // null result therefore means failure, not emptiness.
    b->rgb = static_cast<uint32_t*>(utMalloc(static_cast<size_t>(n) * sizeof(uint32_t)));
    b->pixelValues = indexed ? static_cast<int16_t*>(utMalloc(static_cast<size_t>(n) * sizeof(int16_t))) : nullptr;
    // One exit serves each partial failure, since utFree ignores null.
    if (!b->rgb || (indexed && !b->pixelValues)) {
        utFree(b->rgb);
        utFree(b->pixelValues);
        utFree(b);
        return nullptr;
    }
    return b;
}

// The part of rect inside the surface and the window's clip.
QRect targetRect(const WindowRecord* w, const Rect& r)
{
    // The differences are taken in 64 bits, as right minus left can exceed an int when the corners
    // lie far apart.
    const long long width = static_cast<long long>(r.right) - r.left;
    const long long height = static_cast<long long>(r.bottom) - r.top;
    if (width <= 0 || height <= 0)
        return QRect();
    QRect q(r.left, r.top, static_cast<int>(std::min<long long>(width, 1 << 24)),
            static_cast<int>(std::min<long long>(height, 1 << 24)));
    q = q.intersected(w->surface.rect());
    if (w->hasClip) {
        const Rect& c = w->clip;
        // A clip with right at or before left gets width 0, so the intersection is empty and
        // nothing is drawn.
        q = q.intersected(QRect(c.left, c.top, std::max(0, c.right - c.left), std::max(0, c.bottom - c.top)));
    }
    return q;
}

// Only schedules a paint, which Qt may merge with others; a window without a frame just keeps the
// pixels in its surface.
void repaint(WindowRecord* w, const QRect& q)
{
    if (w->figureFrame && !q.isEmpty())
        w->figureFrame->canvas()->update(q);
}

// A window bitmap's blit reaches the screen before its caller goes on (a
// movie sleeps right after it): the canvas paints that part at once.
void repaintNow(WindowRecord* w, const QRect& q)
{
    if (w->figureFrame && !q.isEmpty())
        w->figureFrame->canvas()->repaint(q);
}

// The index surface, made (all unset) when missing or of another size.
int16_t* indexSurfaceOf(WindowRecord* w)
{
    const size_t n = static_cast<size_t>(w->surface.width()) * static_cast<size_t>(w->surface.height());
    if (w->indexSurface.size() != n)
        w->indexSurface.assign(n, -1);
    return w->indexSurface.data();
}

} // namespace

int wm_GetVisualType(WindowRecord* window) { return wm_GetScreenDepth(window) <= 8 ? 1 : 2; }

void wm_GetTrueColorPixelInfo(WindowRecord*, TrueColorPixelInfo* info)
{
    if (!info)
        return;
    *info = TrueColorPixelInfo{0, 255.0, 255.0, 255.0, 16, 8, 0};
}

void wm_SetClipRect(WindowRecord* window, const Rect* clip)
{
    if (!window)
        return;
    // The rectangle is copied, so the caller's need not outlive the call. Null lifts the clip.
    window->hasClip = clip != nullptr;
    if (clip)
        window->clip = *clip;
}

const Rect* wm_GetClipRect(const WindowRecord* window)
{
    // The pointer leads into the window record, so what it shows changes with the next
    // wm_SetClipRect.
    return window && window->hasClip ? &window->clip : nullptr;
}

void wm_BlitTrue32(WindowRecord* window, const Rect* rect, const uint32_t* pixels)
{
    wmEndKeptPainter(window);
    if (!window || !rect || !pixels || window->surface.isNull())
        return;
    const QRect q = targetRect(window, *rect);
    if (q.isEmpty())
        return;
    // The array is addressed from the surface's origin with rect->right pixels to a row, not from
    // the rectangle's corner: for left 10 and right 50, surface pixel (10, 2) is read at 2 * 50 +
    // 10 = 110.
    const size_t stride = static_cast<size_t>(std::max(0, rect->right));
    const bool palette = wm_GetVisualType(window) == 1;
    int16_t* values = palette ? indexSurfaceOf(window) : nullptr;
    for (int y = q.top(); y <= q.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(window->surface.scanLine(y));
        const uint32_t* from = pixels + static_cast<size_t>(y) * stride;
        for (int x = q.left(); x <= q.right(); ++x) {
            line[x] = from[x] | 0xFF000000u;
            // Direct pixels have no palette value. Without this reset wmIndexSurfacePixel would go
            // on reporting what was drawn there before.
            if (values)
                values[static_cast<size_t>(y) * window->surface.width() + x] = -1;
        }
    }
    repaint(window, q);
}

WinSysBitData* wm_CreateWinSysBitData(WindowRecord*, const uint8_t* bytes, int width, int height, ColortablePtr table)
{
    // Null bytes pass only for an empty size, or for an impossible one that newBitData then
    // refuses.
    if (!bytes && pixelCount(width, height) > 0)
        return nullptr;
    WinSysBitData* b = newBitData(width, height, true);
    if (!b)
        return nullptr;
    // One lookup per index value.
    uint32_t colors[256];
    int16_t values[256];
    for (int i = 0; i < 256; ++i) {
        double rgb[3];
        values[i] = static_cast<int16_t>(pixelValueOf(table, i, rgb));
        colors[i] = opaque(rgb);
    }
    // newBitData has already refused negative sizes, so these casts keep the value. The bytes are
    // read top row first, with no padding between rows.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) {
        b->rgb[i] = colors[bytes[i]];
        b->pixelValues[i] = values[bytes[i]];
    }
    return b;
}

WinSysBitData* wm_CreateWinSysBitData32(WindowRecord*, const Rect* rect, const uint32_t* pixels, int)
{
    if (!rect)
        return nullptr;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (!pixels && pixelCount(width, height) > 0)
        return nullptr;
    // A negative corner would read before the start of the array.
    if (rect->left < 0 || rect->top < 0)
        return nullptr;
    WinSysBitData* b = newBitData(width, height, false);
    if (!b)
        return nullptr;
    // Same layout as in wm_BlitTrue32: for left 10, top 2 and right 14, bitmap pixel (1, 0) comes
    // from 2 * 14 + 10 + 1 = 39.
    const size_t stride = static_cast<size_t>(rect->right);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b->rgb[static_cast<size_t>(y) * width + x] =
                pixels[static_cast<size_t>(y + rect->top) * stride + x + rect->left] | 0xFF000000u;
    return b;
}

void wm_WinSysBitBlit(WindowRecord* window, const Rect* rect, const WinSysBitData* bitmap)
{
    wmEndKeptPainter(window);
    if (!window || !rect || !bitmap || window->surface.isNull())
        return;
    Rect r = *rect;
    // The target never exceeds the bitmap, and nothing is scaled: a bitmap 40 wide at left 20 ends
    // at 60 even if the rectangle reaches 120. A smaller rectangle shows the bitmap's top left
    // part.
    r.right = static_cast<int>(std::min<long long>(r.right, static_cast<long long>(r.left) + bitmap->width));
    r.bottom = static_cast<int>(std::min<long long>(r.bottom, static_cast<long long>(r.top) + bitmap->height));
    const QRect q = targetRect(window, r);
    if (q.isEmpty())
        return;
    int16_t* values = wm_GetVisualType(window) == 1 ? indexSurfaceOf(window) : nullptr;
    const int surfaceWidth = window->surface.width();
    for (int y = q.top(); y <= q.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(window->surface.scanLine(y));
        // Offsets count from the rectangle's corner, not from the clipped area's, so cut-off rows
        // and columns are skipped: with left -5, surface column 0 shows bitmap column 5.
        const size_t row = static_cast<size_t>(y - rect->top) * bitmap->width;
        for (int x = q.left(); x <= q.right(); ++x) {
            const size_t at = row + static_cast<size_t>(x - rect->left);
            line[x] = bitmap->rgb[at];
            if (values)
                values[static_cast<size_t>(y) * surfaceWidth + x] = bitmap->pixelValues ? bitmap->pixelValues[at] : -1;
        }
    }
    repaintNow(window, q);
}

void wm_FreeWinSysBitData(WindowRecord*, WinSysBitData* bitmap)
{
    if (!bitmap)
        return;
    utFree(bitmap->rgb);
    utFree(bitmap->pixelValues);
    utFree(bitmap);
}

int wmBitDataWidth(const WinSysBitData* bitmap) { return bitmap ? bitmap->width : 0; }
int wmBitDataHeight(const WinSysBitData* bitmap) { return bitmap ? bitmap->height : 0; }

long wmBitDataPixel(const WinSysBitData* bitmap, int x, int y)
{
    // Outside the bitmap the answer is -1, which no colour can equal because the alpha byte is
    // masked off below.
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return -1;
    return static_cast<long>(bitmap->rgb[static_cast<size_t>(y) * bitmap->width + x] & 0xFFFFFFu);
}

void dither_wrapper(WindowRecord*, int rows, int columns, const uint32_t* packed, uint8_t* out, ColortablePtr table)
{
    if (rows <= 0 || columns <= 0 || !packed || !out || pixelCount(rows, columns) < 0)
        return;
    // The shown entries counted from the colormap: pixel values S .. 255.
    const int s = get_ColortablePtr_system_length(table);
    wmpalette::Candidates candidates;
    wmpalette::tableCandidates(table, s, kShownEntries - s, candidates);
    uint32_t lastPixel = 0;
    int lastIndex = -1;
    for (int r = 0; r < rows; ++r) {
        const uint32_t* from = packed + static_cast<size_t>(r) * columns;
        // Output rows run bottom-up: of 3 rows, input row 0 fills output row 2.
        uint8_t* to = out + static_cast<size_t>(rows - 1 - r) * columns;
        for (int c = 0; c < columns; ++c) {
            const uint32_t p = from[c] & 0xFFFFFFu;
            // A run of one colour is searched once. The test of lastIndex forces a search for the
            // first pixel; otherwise a black one would match the initial lastPixel of 0 and take
            // an index never looked up.
            if (lastIndex < 0 || p != lastPixel) {
                const int best = wmpalette::nearest(candidates, p);
                lastPixel = p;
                lastIndex = best;
            }
            to[c] = static_cast<uint8_t>(lastIndex);
        }
    }
}

int wmIndexSurfacePixel(WindowRecord* window, int x, int y)
{
    if (!window || x < 0 || y < 0 || x >= window->surface.width() || y >= window->surface.height())
        return -1;
    const size_t at = static_cast<size_t>(y) * window->surface.width() + x;
    // The index surface is made only by blits on palette windows, so it may be empty or lag behind
    // the surface's size; positions past its end give -1.
    return at < window->indexSurface.size() ? window->indexSurface[at] : -1;
}
