// The image resampler and its three users (see platform/wm/image_draw.h).
// Each destination column and row is mapped to its matrix column and row once,
// so a call costs one lookup per destination pixel and reads only the visible
// window of the matrix.
#include "platform/wm/image_draw.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/drawing_private.h"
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

// One source: what a matrix element gives. colour() answers false to leave the
// pixel as it was; else the three channels as 0..1 (entry) or 8-bit values.
struct Source {
    const void* data = nullptr;
    int storageClass = 0;
    bool trueColor = false;
    int mapping = 0;
    size_t plane = 0;             // rows x columns
    int mapLength = 0;
    const double* map = nullptr;  // colormap, 3 x mapLength column-major

    double value(size_t at) const
    {
        switch (storageClass) {
        case nxUINT8_CLASS: return static_cast<const uint8_t*>(data)[at];
        case nxUINT16_CLASS: return static_cast<const uint16_t*>(data)[at];
        default: return static_cast<const double*>(data)[at];
        }
    }
    // The colormap index (0-based) of an indexed element, or -1 to leave it.
    int index(size_t at) const
    {
        if (mapLength < 1)
            return -1;
        const double v = value(at);
        if (storageClass == nxDOUBLE_CLASS) {
            if (std::isnan(v) || (mapping == 1 && v == -32768.0))
                return -1;
            const double clamped = std::clamp(v, 1.0, static_cast<double>(mapLength));
            return static_cast<int>(clamped) - 1;
        }
        return std::min(static_cast<int>(v), mapLength - 1);
    }
    // The 8-bit channel of one true-colour component, or -1 for a NaN.
    int channel(size_t at) const
    {
        const double v = value(at);
        switch (storageClass) {
        case nxUINT8_CLASS: return static_cast<int>(v);
        case nxUINT16_CLASS: return static_cast<int>(std::lround(v * 255.0 / 65535.0));
        default:
            if (std::isnan(v))
                return -1;
            return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        }
    }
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

// Resamples into a width x height rectangle; `put(x, y, r, g, b)` receives
// 8-bit channels for true colour, `putIndex(x, y, k)` a colormap index.
// Only destination columns [x0, x1) and rows [y0, y1) are visited.
template <typename PutRgb, typename PutIndex>
void resample(const Source& s, int rows, int columns, int width, int height, int xDirection, int yDirection,
              const double visible[4], int x0, int x1, int y0, int y1, PutRgb put, PutIndex putIndex)
{
    if (!s.readable() || rows < 1 || columns < 1 || width < 1 || height < 1 || !visible || x0 >= x1 || y0 >= y1)
        return;
    const std::vector<int> column = positions(width, visible[0], visible[2], xDirection == wmIMAGE_REVERSE, columns);
    // y normal: the first row at the bottom, so f counts from the bottom.
    const std::vector<int> row = positions(height, visible[1], visible[3], yDirection != wmIMAGE_REVERSE, rows);
    for (int y = y0; y < y1; ++y) {
        const size_t r = static_cast<size_t>(row[static_cast<size_t>(y)]);
        for (int x = x0; x < x1; ++x) {
            const size_t at = r + static_cast<size_t>(column[static_cast<size_t>(x)]) * static_cast<size_t>(rows);
            if (s.trueColor) {
                const int red = s.channel(at), green = s.channel(at + s.plane), blue = s.channel(at + 2 * s.plane);
                if (red >= 0 && green >= 0 && blue >= 0)
                    put(x, y, red, green, blue);
            } else {
                const int k = s.index(at);
                if (k >= 0)
                    putIndex(x, y, k);
            }
        }
    }
}

uint32_t channel8(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return static_cast<uint32_t>(std::lround(v * 255.0));
}

// trunc(component x scale) cut to 8 bits, shifted: the render buffer's packing.
uint32_t packed(double component, double scale, int shift)
{
    const double v = component * scale;
    if (!std::isfinite(v))
        return 0;
    const auto m = static_cast<int64_t>(std::fmod(std::trunc(v), 256.0));
    return (static_cast<uint32_t>(m) & 0xFFu) << (shift & 31);
}

uint32_t packedRgb(double r, double g, double b, const TrueColorPixelInfo& f)
{
    return packed(r, f.redScale, f.redShift) | packed(g, f.greenScale, f.greenShift) |
           packed(b, f.blueScale, f.blueShift);
}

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
    const Source s = sourceOf(data, dataType, trueColor, mapping, rows, columns, table);
    const bool xorMode = w->drawMode == wmDRAW_XOR;
    const uint32_t background = channel8(w->xorBackground[0]) << 16 | channel8(w->xorBackground[1]) << 8 |
                                channel8(w->xorBackground[2]);
    auto write = [&](int x, int y, uint32_t rgb) {
        if (!pen.inside(left + x, top + y))
            return;
        auto* line = reinterpret_cast<uint32_t*>(image->scanLine(static_cast<int>(top + y)));
        uint32_t& p = line[left + x];
        p = xorMode ? (p ^ ((rgb ^ background) & 0xFFFFFFu)) : (0xFF000000u | rgb);
    };
    resample(
        s, rows, columns, static_cast<int>(width), static_cast<int>(height), xDirection, yDirection, visible, x0, x1,
        y0, y1,
        [&](int x, int y, int r, int g, int bl) {
            write(x, y, static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(bl));
        },
        [&](int x, int y, int k) {
            const size_t n = static_cast<size_t>(s.mapLength);
            write(x, y, channel8(s.map[k]) << 16 | channel8(s.map[n + k]) << 8 | channel8(s.map[2 * n + k]));
        });
    if (x0 < x1 && y0 < y1)
        wmShowDrawn(w, QRect(static_cast<int>(left + x0), static_cast<int>(top + y0), x1 - x0, y1 - y0));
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
    const size_t step = static_cast<size_t>(stride);
    if (toBytes) {
        auto* out = static_cast<uint8_t*>(destination);
        resample(
            s, rows, columns, width, height, xDirection, yDirection, visible, 0, width, 0, height,
            [](int, int, int, int, int) {},
            [&](int x, int y, int k) { out[static_cast<size_t>(y) * step + static_cast<size_t>(x)] = static_cast<uint8_t>(k & 0xFF); });
        return;
    }
    auto* out = static_cast<uint32_t*>(destination);
    resample(
        s, rows, columns, width, height, xDirection, yDirection, visible, 0, width, 0, height,
        [&](int x, int y, int r, int g, int b) {
            out[static_cast<size_t>(y) * step + static_cast<size_t>(x)] = packedRgb(r / 255.0, g / 255.0, b / 255.0, format);
        },
        [&](int x, int y, int k) {
            const size_t n = static_cast<size_t>(s.mapLength);
            out[static_cast<size_t>(y) * step + static_cast<size_t>(x)] = packedRgb(s.map[k], s.map[n + k], s.map[2 * n + k], format);
        });
}
