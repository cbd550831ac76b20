// The byte-mask workers of both kinds: a polygon pixmap (platform/wm/
// polygon_pixmap.h) of the Rect {top, left, bottom, right}, right and bottom
// included, rows padded to a multiple of 4 bytes and stored bottom-up, drawn
// at one depth with the common depth test; the indexed worker writes the low
// byte of trunc(index), the true-colour one the colour packed in the buffer's
// pixel format.
//
// The depth of every pixel is trunc(offset units x 16777215 + depth), the
// depth first truncated as a vertex's is, saturated to 0..2147483647: a mask
// takes the offset units but not the factor, so a line drawn later at the
// mask's depth stays in front of it.
//
// Columns run from the clip rectangle's left (or the Rect's, when that lies
// farther right) to the clip rectangle's right (excluded) or to the end of
// the padded row, whichever is nearer: the padding bytes are read, and being
// zero draw nothing. Rows run over the part of the Rect inside the clip
// rectangle (its bottom excluded), and screen row y always reads stored row
// (Rect bottom - y), also where the Rect crosses the clip rectangle's top or
// bottom (a caller that clips its polygon to the clip rectangle makes a mask
// reaching the clip's excluded bottom row). Nothing is written outside the
// buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_span.h"   // zbLowByte

namespace {

struct Index8 {
    uint8_t value;
    void put(RenderBuffer* b, size_t at) const { zbIndexPixels(b)[at] = value; }
};

struct Rgb32 {
    uint32_t value;
    void put(RenderBuffer* b, size_t at) const { zbRgbPixels(b)[at] = value; }
};

bool drawable(const RenderBuffer* b)
{
    return b && b->colorBuffer && b->depthBuffer && b->width > 0 && b->height > 0;
}

uint32_t maskDepth(RenderBuffer* b, double depth)
{
    const double vertexDepth = static_cast<uint32_t>(zbTruncToInt(depth));
    const double z = std::trunc(b->ops.getOffsetUnits(b) * 16777215.0 + vertexDepth);
    if (!(z >= 0.0))
        return 0;
    return z > 2147483647.0 ? 2147483647u : static_cast<uint32_t>(z);
}

template <typename P>
void drawMask(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, const P& pixel)
{
    if (!drawable(b) || !r || !mask || r->right < r->left || r->bottom < r->top)
        return;
    const uint32_t z = maskDepth(b, depth);
    const int64_t left = r->left, top = r->top, bottom = r->bottom;
    const int64_t rowBytes = (static_cast<int64_t>(r->right) - left + 4) / 4 * 4;
    const int64_t clipLeft = std::max(b->clip.left, 0);
    const int64_t clipTop = std::max(b->clip.top, 0);
    const int64_t clipRight = std::min(b->clip.right, b->width);
    const int64_t clipBottom = std::min(b->clip.bottom, b->height);
    const int64_t firstColumn = std::max<int64_t>(0, clipLeft - left);
    const int64_t endColumn = std::min(clipRight - left, rowBytes);
    const int64_t firstY = std::max(top, clipTop);
    const int64_t lastY = std::min(bottom, clipBottom - 1);
    for (int64_t y = firstY; y <= lastY; ++y) {
        const uint8_t* bytes = mask + static_cast<size_t>(bottom - y) * static_cast<size_t>(rowBytes);
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(b->width);
        for (int64_t column = firstColumn; column < endColumn; ++column) {
            if (bytes[column] == 0)
                continue;
            const size_t p = at + static_cast<size_t>(left + column);
            if (b->depthBuffer[p] >= z) {
                b->depthBuffer[p] = z;
                pixel.put(b, p);
            }
        }
    }
}

} // namespace

void zbIndexMaskIndex(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, double index)
{
    drawMask(b, r, depth, mask, Index8{zbLowByte(index)});
}

void zbRgbMaskRGB(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (b && rgb)
        drawMask(b, r, depth, mask, Rgb32{zbPackColor(rgb, &b->pixelFormat)});
}
