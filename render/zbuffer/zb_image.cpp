// The image slots of both kinds: the placement's rectangle (corner 0 its left
// and top, corner 2 its right and bottom, both excluded) is clamped to the
// buffer, the visible window narrowed to the part that stays, and the drawing
// library's resampler writes the colour buffer there (1 byte per pixel in the
// indexed kind, the packed word in the true-colour kind). No depth is read or
// written: an image covers what was drawn before it and is covered by what
// comes after.
#include <algorithm>
#include <cstdint>

#include "platform/wm/image_draw.h"
#include "render/zbuffer/renderbuffer_workers.h"

namespace {

// One axis of the placement clamped to 0 .. size, with the visible window's
// ends narrowed to match: the kept pixels take the matrix positions they had.
// `reversed` puts the window's first end at the far side of the axis.
bool clampAxis(int64_t from, int64_t to, int size, double first, double last, bool reversed, int* outFrom,
               int* outTo, double* outFirst, double* outLast)
{
    const int64_t length = to - from;
    if (length < 1 || size < 1)
        return false;
    const int64_t a = std::max<int64_t>(from, 0), b = std::min<int64_t>(to, size);
    if (b <= a)
        return false;
    *outFrom = static_cast<int>(a);
    *outTo = static_cast<int>(b);
    if (a == from && b == to) {
        *outFirst = first;
        *outLast = last;
        return true;
    }
    const double span = last - first;
    const double lo = static_cast<double>(a - from) / static_cast<double>(length);
    const double hi = static_cast<double>(b - from) / static_cast<double>(length);
    if (!reversed) {
        *outFirst = first + lo * span;
        *outLast = first + hi * span;
    } else {
        *outFirst = last - hi * span;
        *outLast = last - lo * span;
    }
    return true;
}

void drawImage(RenderBuffer* b, const ImagePlacement* p, const ImageSource* s, bool sourceTrueColor)
{
    if (!b || !p || !s || !b->colorBuffer || b->width < 1 || b->height < 1)
        return;
    const bool trueColorBuffer = b->kind == kRenderBufferTrueColor;
    int left = 0, right = 0, top = 0, bottom = 0;
    double window[4];
    // x normal: the first column on the left; y normal: the first row at the bottom.
    if (!clampAxis(p->corner[0].x, p->corner[2].x, b->width, s->visible.firstColumn, s->visible.lastColumn,
                   s->xDirection == wmIMAGE_REVERSE, &left, &right, &window[0], &window[2]) ||
        !clampAxis(p->corner[0].y, p->corner[2].y, b->height, s->visible.firstRow, s->visible.lastRow,
                   s->yDirection != wmIMAGE_REVERSE, &top, &bottom, &window[1], &window[3]))
        return;
    const size_t at = static_cast<size_t>(top) * static_cast<size_t>(b->width) + static_cast<size_t>(left);
    void* destination = trueColorBuffer ? static_cast<void*>(zbRgbPixels(b) + at) : static_cast<void*>(zbIndexPixels(b) + at);
    ExtractSubMatrixAndInterpolateIntoPixmap(b->window, destination, trueColorBuffer ? 4 : 1, b->width, right - left,
                                             bottom - top, s->data, s->storageClass, sourceTrueColor ? 1 : 0,
                                             trueColorBuffer ? 1 : 0, s->rows, s->columns, s->xDirection,
                                             s->yDirection, s->mapping, b->colortable, window);
}

} // namespace

void zbIndexImageIndex(RenderBuffer* b, const ImagePlacement* p, const ImageSource* s) { drawImage(b, p, s, false); }
void zbRgbImageIndex(RenderBuffer* b, const ImagePlacement* p, const ImageSource* s) { drawImage(b, p, s, false); }
void zbRgbImageRGB(RenderBuffer* b, const ImagePlacement* p, const ImageSource* s) { drawImage(b, p, s, true); }
