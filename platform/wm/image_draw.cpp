// The image resampler and its three users (see platform/wm/image_draw.h).
// Each destination column and row is mapped to its matrix column and row once
// and the destination's words are tabled per channel (or per colormap entry),
// so a call costs a few lookups per destination pixel and reads only the
// visible window of the matrix, one matrix column per destination column.
#include "platform/wm/image_draw.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/drawing_private.h"
#include "platform/wm/region_record.h"
#include "platform/wm/window_record.h"

namespace {

// The matrix position of each of `count` destination pixels across the
// rectangle, from `first` to `last` of the visible window (reversed: counted
// from the far end), truncated and clamped to 0 .. size - 1.
std::vector<int> positions(int count, double first, double last, bool reversed, int size)
{
    std::vector<int> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double f = (i + 0.5) / count;
        if (reversed)
            f = 1.0 - f;
        const double p = first + f * (last - first);
        int at = 0;
        if (p >= size)
            at = size - 1;
        else if (p >= 0.0)
            at = static_cast<int>(p);   // NaN and negatives stay 0
        out[static_cast<size_t>(i)] = std::clamp(at, 0, size - 1);
    }
    return out;
}

// The words a destination takes: per channel for true colour (three tables of
// 256 words or'ed together), per colormap entry for indexed data.
struct Words {
    uint32_t red[256], green[256], blue[256];
    std::vector<uint32_t> entry;   // colormap length
    bool plain = false;            // the channel tables are k << 16, k << 8 and k
};

// The destination's word of 0..1 components: painters 0x00RRGGBB with each
// channel rounded, a pixmap packed in its pixel format (trunc(c x scale) cut
// to 8 bits, shifted) as the render buffer packs colours.
using PackFcn = uint32_t (*)(double r, double g, double b, const TrueColorPixelInfo* format);

uint32_t channel8(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return static_cast<uint32_t>(std::lround(v * 255.0));
}

uint32_t packSurface(double r, double g, double b, const TrueColorPixelInfo*)
{
    return channel8(r) << 16 | channel8(g) << 8 | channel8(b);
}

uint32_t packed(double component, double scale, int shift)
{
    const double v = component * scale;
    if (!std::isfinite(v))
        return 0;
    const auto m = static_cast<int64_t>(std::fmod(std::trunc(v), 256.0));
    return (static_cast<uint32_t>(m) & 0xFFu) << (shift & 31);
}

uint32_t packFormat(double r, double g, double b, const TrueColorPixelInfo* f)
{
    return packed(r, f->redScale, f->redShift) | packed(g, f->greenScale, f->greenShift) |
           packed(b, f->blueScale, f->blueShift);
}

// The colormap index the byte destination takes is the index itself.
uint32_t packNothing(double, double, double, const TrueColorPixelInfo*) { return 0; }

struct Source {
    const void* data = nullptr;
    int storageClass = 0;
    bool trueColor = false;
    int mapping = 0;
    size_t plane = 0;             // rows x columns
    int mapLength = 0;
    const double* map = nullptr;  // colormap, 3 x mapLength column-major

    bool readable() const
    {
        return data && (storageClass == nxDOUBLE_CLASS || storageClass == nxUINT8_CLASS ||
                         storageClass == nxUINT16_CLASS) &&
               (trueColor || mapLength >= 1);
    }
};

Source sourceOf(const void* data, int storageClass, bool trueColor, int mapping, int rows, int columns,
                ColortablePtr table)
{
    Source s;
    s.data = data;
    s.storageClass = storageClass;
    s.trueColor = trueColor;
    s.mapping = mapping;
    s.plane = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (table) {
        s.map = get_ColortablePtr_colormap_data(table);
        s.mapLength = s.map ? get_ColortablePtr_colormap_length(table) : 0;
    }
    return s;
}

void fillWords(Words& w, const Source& s, PackFcn pack, const TrueColorPixelInfo* format, bool indexBytes)
{
    if (s.trueColor) {
        for (int k = 0; k < 256; ++k) {
            w.red[k] = pack(k / 255.0, 0, 0, format);
            w.green[k] = pack(0, k / 255.0, 0, format);
            w.blue[k] = pack(0, 0, k / 255.0, format);
        }
        w.plain = true;
        for (uint32_t k = 0; k < 256 && w.plain; ++k)
            w.plain = w.red[k] == k << 16 && w.green[k] == k << 8 && w.blue[k] == k;
        return;
    }
    const size_t n = static_cast<size_t>(s.mapLength);
    w.entry.resize(n);
    for (size_t k = 0; k < n; ++k)
        w.entry[k] = indexBytes ? static_cast<uint32_t>(k & 0xFF) : pack(s.map[k], s.map[n + k], s.map[2 * n + k], format);
}

// The 8-bit channel of a true-colour element, or -1 for a NaN.
template <typename T>
inline int channelOf(T v);
template <>
inline int channelOf<uint8_t>(uint8_t v)
{
    return v;
}
template <>
inline int channelOf<uint16_t>(uint16_t v)
{
    return static_cast<int>((static_cast<uint32_t>(v) * 255u + 32767u) / 65535u);   // rounded
}
template <>
inline int channelOf<double>(double v)
{
    if (std::isnan(v))
        return -1;
    return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);   // rounded (non-negative)
}

// The colormap index (0-based) of an indexed element, or -1 to leave the pixel.
template <typename T>
inline int indexOf(T v, int n, int)
{
    return std::min(static_cast<int>(v), n - 1);
}
template <>
inline int indexOf<double>(double v, int n, int mapping)
{
    if (std::isnan(v) || (mapping == 1 && v == -32768.0))
        return -1;
    return static_cast<int>(std::clamp(v, 1.0, static_cast<double>(n))) - 1;
}

// Resamples destination columns [x0, x1) and rows [y0, y1) of a width x height
// rectangle into a destination: dest.row(y) answers the row's storage and
// dest.put(row, x, y, word) stores the word of each pixel that takes one. The
// destination goes in strips of kStrip columns, each strip row by row: a strip
// reads kStrip matrix columns (each contiguous in the host's order) down their
// length and writes whole destination cache lines.
constexpr int kStrip = 16;

// One strip: destination columns xs .. xs + count - 1 (Count > 0: exactly
// Count), matrix columns at offset[j] in each plane; per destination row the
// three planes' elements of its matrix row, so that each pixel reads
// plane[offset] of each.
template <typename T, bool TrueColor, bool Plain8, int Count, typename Dest>
void resampleStrip(const Source& s, const Words& w, const int* rowOf, const size_t* offset, int xs, int count, int y0,
                   int y1, const Dest& dest)
{
    const T* const data = static_cast<const T*>(s.data);
    const size_t plane = s.plane;
    const int n = s.mapLength;
    const int mapping = s.mapping;
    const uint32_t* const red = w.red;
    const uint32_t* const green = w.green;
    const uint32_t* const blue = w.blue;
    const uint32_t* const entry = w.entry.data();
    const int columns = Count > 0 ? Count : count;
    size_t o[kStrip];
    for (int j = 0; j < columns; ++j)
        o[j] = offset[j];
    for (int y = y0; y < y1; ++y) {
        const T* const r0 = data + static_cast<size_t>(rowOf[y]);
        const T* const g0 = TrueColor ? r0 + plane : r0;
        const T* const b0 = TrueColor ? g0 + plane : r0;
        auto* const out = dest.row(y) + xs;
#pragma GCC unroll 16
        for (int j = 0; j < columns; ++j) {
            if constexpr (Plain8) {
                dest.put(out, j, xs + j, y, uint32_t(r0[o[j]]) << 16 | uint32_t(g0[o[j]]) << 8 | uint32_t(b0[o[j]]));
            } else if constexpr (TrueColor) {
                const int cr = channelOf<T>(r0[o[j]]), cg = channelOf<T>(g0[o[j]]), cb = channelOf<T>(b0[o[j]]);
                if constexpr (std::is_same_v<T, double>) {
                    if ((cr | cg | cb) < 0)
                        continue;   // a NaN channel leaves the pixel
                }
                dest.put(out, j, xs + j, y, red[cr] | green[cg] | blue[cb]);
            } else {
                const int k = indexOf<T>(r0[o[j]], n, mapping);
                if (k >= 0)
                    dest.put(out, j, xs + j, y, entry[k]);
            }
        }
    }
}

template <typename T, bool TrueColor, bool Plain8, typename Dest>
void resampleTyped(const Source& s, const Words& w, int rows, const std::vector<int>& column,
                   const std::vector<int>& row, int x0, int x1, int y0, int y1, Dest dest)
{
    size_t offset[kStrip];
    for (int xs = x0; xs < x1; xs += kStrip) {
        const int count = std::min(kStrip, x1 - xs);
        for (int j = 0; j < count; ++j)
            offset[j] = static_cast<size_t>(column[static_cast<size_t>(xs + j)]) * static_cast<size_t>(rows);
        if (count == kStrip)
            resampleStrip<T, TrueColor, Plain8, kStrip>(s, w, row.data(), offset, xs, count, y0, y1, dest);
        else
            resampleStrip<T, TrueColor, Plain8, 0>(s, w, row.data(), offset, xs, count, y0, y1, dest);
    }
}

template <typename T, typename Dest>
void resampleClass(const Source& s, const Words& w, int rows, const std::vector<int>& column,
                   const std::vector<int>& row, int x0, int x1, int y0, int y1, Dest dest)
{
    if constexpr (std::is_same_v<T, uint8_t>) {
        if (s.trueColor && w.plain) {
            resampleTyped<T, true, true>(s, w, rows, column, row, x0, x1, y0, y1, dest);
            return;
        }
    }
    if (s.trueColor)
        resampleTyped<T, true, false>(s, w, rows, column, row, x0, x1, y0, y1, dest);
    else
        resampleTyped<T, false, false>(s, w, rows, column, row, x0, x1, y0, y1, dest);
}

template <typename Dest>
void resample(const Source& s, const Words& w, int rows, int columns, int width, int height, int xDirection,
              int yDirection, const double visible[4], int x0, int x1, int y0, int y1, Dest dest)
{
    if (!s.readable() || rows < 1 || columns < 1 || width < 1 || height < 1 || !visible || x0 >= x1 || y0 >= y1)
        return;
    const std::vector<int> column = positions(width, visible[0], visible[2], xDirection == wmIMAGE_REVERSE, columns);
    // y normal: the first row at the bottom, so f counts from the bottom.
    const std::vector<int> row = positions(height, visible[1], visible[3], yDirection != wmIMAGE_REVERSE, rows);
    switch (s.storageClass) {
    case nxUINT8_CLASS: resampleClass<uint8_t>(s, w, rows, column, row, x0, x1, y0, y1, dest); break;
    case nxUINT16_CLASS: resampleClass<uint16_t>(s, w, rows, column, row, x0, x1, y0, y1, dest); break;
    default: resampleClass<double>(s, w, rows, column, row, x0, x1, y0, y1, dest); break;
    }
}

// Destinations: rows of a pixel array, `origin` the row y0 at column 0.
template <typename P>
struct Plain {
    P* origin;
    size_t stride;
    int y0;
    P* row(int y) const { return origin + static_cast<size_t>(y - y0) * stride; }
    void put(P* out, int j, int, int, uint32_t word) const { out[j] = static_cast<P>(word); }
};
struct Opaque {   // a window surface, normal mode, one clip rectangle
    uint32_t* origin;
    size_t stride;
    int y0;
    uint32_t* row(int y) const { return origin + static_cast<size_t>(y - y0) * stride; }
    void put(uint32_t* out, int j, int, int, uint32_t rgb) const { out[j] = 0xFF000000u | rgb; }
};
struct Careful {   // exclusive-or, the background colour, or a clip of several rectangles
    uint32_t* origin;
    size_t stride;
    int y0;
    bool xorMode;
    bool testEach;
    uint32_t background;
    bool paintBackground;
    const wmPixelWriter* pen;
    int64_t left, top;
    uint32_t* row(int y) const { return origin + static_cast<size_t>(y - y0) * stride; }
    void put(uint32_t* out, int j, int x, int y, uint32_t rgb) const
    {
        if (testEach && !pen->inside(left + x, top + y))
            return;
        uint32_t& p = out[j];
        p = xorMode ? (p ^ ((rgb ^ background) & 0xFFFFFFu)) : (0xFF000000u | (paintBackground ? background : rgb));
    }
};

void warp(WindowRecord* w, const int quad[8], int rows, int columns, const void* data, int dataType, bool trueColor,
          int xDirection, int yDirection, ColortablePtr table, const double visible[4], int mapping)
{
    if (!w || !quad)
        return;
    wmPixelWriter pen(w);   // the drawing target and the clip
    QImage* image = wmDrawTarget(w);
    if (!pen.ok() || !image)
        return;
    const int64_t left = quad[0], top = quad[1], right = quad[4], bottom = quad[5];
    const int64_t width = right - left, height = bottom - top;
    if (width < 1 || height < 1 || width > (1 << 24) || height > (1 << 24))
        return;
    // The part inside the target and the clip's bounds, in rectangle coordinates.
    const QRect& b = pen.bounds();
    const int x0 = static_cast<int>(std::clamp<int64_t>(b.left() - left, 0, width));
    const int x1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(b.right()) + 1 - left, 0, width));
    const int y0 = static_cast<int>(std::clamp<int64_t>(b.top() - top, 0, height));
    const int y1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(b.bottom()) + 1 - top, 0, height));
    if (x0 >= x1 || y0 >= y1)
        return;
    const Source s = sourceOf(data, dataType, trueColor, mapping, rows, columns, table);
    if (!s.readable())
        return;
    Words words;
    fillWords(words, s, packSurface, nullptr, false);
    const bool xorMode = w->drawMode == wmDRAW_XOR;
    const bool paintBackground = w->drawMode == wmDRAW_BACKGROUND;
    const uint32_t background = packSurface(w->xorBackground[0], w->xorBackground[1], w->xorBackground[2], nullptr);
    // A clip of more than one rectangle that does not hold the whole part is
    // tested pixel by pixel.
    const QRect part(static_cast<int>(left + x0), static_cast<int>(top + y0), x1 - x0, y1 - y0);
    const bool testEach = w->clipRegion && w->clipRegion->region.rectCount() > 1 &&
                          !w->clipRegion->region.contains(part);
    uint32_t* bits = reinterpret_cast<uint32_t*>(image->bits());
    const size_t stride = static_cast<size_t>(image->bytesPerLine()) / 4;
    uint32_t* origin = bits + static_cast<size_t>(top + y0) * stride + static_cast<size_t>(left);
    const int w0 = static_cast<int>(width), h0 = static_cast<int>(height);
    if (!xorMode && !paintBackground && !testEach)
        resample(s, words, rows, columns, w0, h0, xDirection, yDirection, visible, x0, x1, y0, y1,
                 Opaque{origin, stride, y0});
    else
        resample(s, words, rows, columns, w0, h0, xDirection, yDirection, visible, x0, x1, y0, y1,
                 Careful{origin, stride, y0, xorMode, testEach, background, paintBackground, &pen, left, top});
    wmShowDrawn(w, part);
}

} // namespace

void wm_WarpImage(WindowRecord* window, const int quad[8], int rows, int columns, const void* data, int dataType,
                  int xDirection, int yDirection, ColortablePtr table, const double visible[4], int mapping)
{
    if (quad)
        wmRecordCall("wm_WarpImage %d %d %d %d %d %d %d %d %d %d %d %g %g %g %g", quad[1], quad[0], quad[5], quad[4],
                     rows, columns, dataType, xDirection, yDirection, mapping, table ? 1 : 0,
                     visible ? visible[0] : 0.0, visible ? visible[1] : 0.0, visible ? visible[2] : 0.0,
                     visible ? visible[3] : 0.0);
    warp(window, quad, rows, columns, data, dataType, false, xDirection, yDirection, table, visible, mapping);
}

void wm_WarpImageTrueColor(WindowRecord* window, const int quad[8], const double visible[4], ColortablePtr table,
                           const void* data, int dataType, int rows, int columns, int xDirection, int yDirection)
{
    if (quad)
        wmRecordCall("wm_WarpImageTrueColor %d %d %d %d %d %d %d %d %d %g %g %g %g", quad[1], quad[0], quad[5],
                     quad[4], rows, columns, dataType, xDirection, yDirection, visible ? visible[0] : 0.0,
                     visible ? visible[1] : 0.0, visible ? visible[2] : 0.0, visible ? visible[3] : 0.0);
    warp(window, quad, rows, columns, data, dataType, true, xDirection, yDirection, table, visible, 0);
}

void ExtractSubMatrixAndInterpolateIntoPixmap(WindowRecord* window, void* destination, int bytesPerPixel, int stride,
                                              int width, int height, const void* data, int storageClass,
                                              int sourceTrueColor, int destinationTrueColor, int rows, int columns,
                                              int xDirection, int yDirection, int mapping, ColortablePtr table,
                                              const double visible[4])
{
    if (!destination || width < 1 || height < 1 || stride < width)
        return;
    const bool toWords = bytesPerPixel == 4 && destinationTrueColor == 1;
    const bool toBytes = bytesPerPixel == 1 && destinationTrueColor == 0 && sourceTrueColor == 0;
    if (!toWords && !toBytes)
        return;
    TrueColorPixelInfo format{0, 255.0, 255.0, 255.0, 16, 8, 0};
    if (window)
        wm_GetTrueColorPixelInfo(window, &format);
    const Source s = sourceOf(data, storageClass, sourceTrueColor == 1, mapping, rows, columns, table);
    if (!s.readable())
        return;
    Words words;
    fillWords(words, s, toWords ? packFormat : packNothing, &format, toBytes);
    const size_t step = static_cast<size_t>(stride);
    if (toBytes) {
        resample(s, words, rows, columns, width, height, xDirection, yDirection, visible, 0, width, 0, height,
                 Plain<uint8_t>{static_cast<uint8_t*>(destination), step, 0});
        return;
    }
    resample(s, words, rows, columns, width, height, xDirection, yDirection, visible, 0, width, 0, height,
             Plain<uint32_t>{static_cast<uint32_t*>(destination), step, 0});
}
