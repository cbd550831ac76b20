// Small Z-buffers of the plot objects' tests, on a figure window's colour
// table: made cleared to a colour no drawing uses, read pixel by pixel, and
// written as a PNG (to look at) when TQPX_DUMP_DIR is set.
#pragma once

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/wm/bitmap.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"

constexpr uint8_t kUnset8 = 0xEE;           // an indexed pixel no drawing wrote
constexpr uint32_t kUnset32 = 0x00ABCDEFu;  // a true-colour pixel no drawing wrote

namespace zbtest {

// A width-by-height buffer of the kind on window's colour table and pixel
// format: colour unset, depth farthest. The caller destroys it.
inline RenderBuffer* clearedBuffer(int kind, int width, int height, WindowRecord* window)
{
    ColortablePtr table = wm_GetColortable(window);
    RenderBuffer* b = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, table)
                                                   : CreateRgbRenderBuffer(width, height, table);
    b->window = window;
    wm_GetTrueColorPixelInfo(b->window, &b->pixelFormat);
    const size_t count = static_cast<size_t>(width) * height;
    if (kind == kRenderBufferIndexed)
        std::memset(b->colorBuffer, kUnset8, count);
    else
        for (size_t k = 0; k < count; ++k)
            zbRgbPixels(b)[k] = kUnset32;
    b->ops.clearDepth(b);
    return b;
}

inline uint32_t pixelAt(RenderBuffer* b, int x, int y)
{
    return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[y * b->width + x] : zbRgbPixels(b)[y * b->width + x];
}
inline uint32_t unset(RenderBuffer* b) { return b->kind == kRenderBufferIndexed ? kUnset8 : kUnset32; }

// One channel (0 red, 1 green, 2 blue) of a packed true-colour pixel, 0..255.
inline int channel(RenderBuffer* b, uint32_t pixel, int c)
{
    const TrueColorPixelInfo& f = b->pixelFormat;
    const int shift = c == 0 ? f.redShift : c == 1 ? f.greenShift : f.blueShift;
    return static_cast<int>((pixel >> (shift % 32)) & 0xFF);
}

// The pixel a colour gives in the buffer's kind.
inline uint32_t colorPixel(RenderBuffer* b, ColorPtr c)
{
    if (b->kind == kRenderBufferIndexed) {
        const int n = get_ColortablePtr_colormap_length(b->colortable);
        return static_cast<uint32_t>((fixed_ColorPtr_to_index(c, b->colortable) + n) % 256);
    }
    const double* rgb = get_ColorPtr_rgb(c);
    return zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
}

// With TQPX_DUMP_DIR set, the buffer at eight times its size goes to
// DIR/NAME.png (unset pixels magenta, indexed ones through the colour map).
inline void dump(RenderBuffer* b, const std::string& name)
{
    const char* dir = std::getenv("TQPX_DUMP_DIR");
    if (!dir)
        return;
    const int scale = 8;
    QImage image(b->width * scale, b->height * scale, QImage::Format_RGB32);
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    for (int y = 0; y < b->height * scale; ++y)
        for (int x = 0; x < b->width * scale; ++x) {
            const uint32_t p = pixelAt(b, x / scale, y / scale);
            int rgb[3] = {255, 0, 255};   // unset
            if (p != unset(b)) {
                for (int c = 0; c < 3; ++c)
                    rgb[c] = b->kind == kRenderBufferIndexed
                                 ? (static_cast<int>(p) < n ? static_cast<int>(map[c * n + p] * 255) : 0)
                                 : channel(b, p, c);
            }
            image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
        }
    image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

} // namespace zbtest
