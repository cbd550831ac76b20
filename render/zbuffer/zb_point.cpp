// The string-bitmap, circle and ring workers of both kinds. Every pixel they
// draw takes the depth of the truncated reference point or centre and the
// common depth test (written where the stored depth is greater than or equal,
// unsigned); the indexed workers write the low byte of trunc(index), the
// true-colour ones the colour packed in the buffer's pixel format.
//
// Bitmaps are clipped to the clip rectangle; circles and rings only to the
// buffer. A circle or ring visits only the rows and columns that can reach the
// buffer (a radius of 1e9 costs no more than the buffer's size), and draws
// exactly the pixels of the eight-point walk and of the row and column runs:
// a pixel met twice takes the same colour and depth again, so only the set of
// pixels matters. A NaN or infinite centre or radius draws nothing, and no
// value beyond an int64's range reaches a conversion: centres farther than
// 2^40 pixels draw nothing, and radii beyond 2^41 (whose outline can no longer
// reach a buffer seen from such a centre) draw no circle and fill rings as if
// the outer radius were 2^41.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/wm/bump.h"
#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_span.h"   // zbLowByte

namespace {

using V = const RenderVertex*;

constexpr double kHalfRoot = 0.70710678118655;   // this constant, not the exact root of one half
constexpr double kCentreLimit = 1099511627776.0;  // 2^40
constexpr double kRadiusLimit = 2.0 * kCentreLimit;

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

// The truncated centre; false when it draws nothing (not finite, or too far).
bool centreOf(V v, int64_t* x, int64_t* y, uint32_t* z)
{
    if (!v || !std::isfinite(v->z) || !(std::fabs(v->x) <= kCentreLimit) || !(std::fabs(v->y) <= kCentreLimit))
        return false;
    *x = static_cast<int64_t>(v->x);
    *y = static_cast<int64_t>(v->y);
    *z = static_cast<uint32_t>(zbTruncToInt(v->z));
    return true;
}

// trunc(sqrt(q) + 0.5), or 0 when q is not positive.
int64_t roundedRoot(double q) { return q > 0.0 ? static_cast<int64_t>(std::sqrt(q) + 0.5) : 0; }

// Writes depth-tested pixels of one colour at one depth, bounded by the buffer.
template <typename P>
struct Plotter {
    RenderBuffer* b;
    P pixel;
    uint32_t z;

    void put(int64_t x, int64_t y) const
    {
        if (x < 0 || x >= b->width || y < 0 || y >= b->height)
            return;
        write(static_cast<size_t>(y) * static_cast<size_t>(b->width) + static_cast<size_t>(x));
    }
    // Columns from..to (both included) of row y.
    void run(int64_t y, int64_t from, int64_t to) const
    {
        if (y < 0 || y >= b->height)
            return;
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, b->width - 1);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(b->width);
        for (int64_t x = from; x <= to; ++x)
            write(row + static_cast<size_t>(x));
    }
    void write(size_t at) const
    {
        if (b->depthBuffer[at] >= z) {
            b->depthBuffer[at] = z;
            pixel.put(b, at);
        }
    }
};

// ---- string bitmaps -----------------------------------------------------------------------------

template <typename P>
void drawBump(RenderBuffer* b, V v, const Bump* bump, const P& pixel)
{
    if (!drawable(b) || !v || !bump)
        return;
    int xOffset = 0, yOffset = 0, width = 0, height = 0;
    GetBumpOffsets(bump, &xOffset, &yOffset);
    GetBumpSize(bump, &width, &height);
    const uint8_t* data = GetBumpData(bump);
    const double left = v->x - xOffset;
    const double top = v->y - yOffset;
    if (!data || width <= 0 || height <= 0 || !(std::fabs(left) <= kCentreLimit) ||
        !(std::fabs(top) <= kCentreLimit))
        return;
    const int64_t x0 = static_cast<int64_t>(left);
    const int64_t y0 = static_cast<int64_t>(top);
    const Plotter<P> plot{b, pixel, static_cast<uint32_t>(zbTruncToInt(v->z))};
    // The clip rectangle (left and top included, right and bottom excluded),
    // never reaching past the buffer.
    const int64_t clipLeft = std::max(b->clip.left, 0);
    const int64_t clipTop = std::max(b->clip.top, 0);
    const int64_t clipRight = std::min(b->clip.right, b->width);
    const int64_t clipBottom = std::min(b->clip.bottom, b->height);
    const int64_t firstRow = std::max<int64_t>(0, clipTop - y0);
    const int64_t endRow = std::min<int64_t>(height, clipBottom - y0);
    const int64_t firstColumn = std::max<int64_t>(0, clipLeft - x0);
    const int64_t endColumn = std::min<int64_t>(width, clipRight - x0);
    for (int64_t row = firstRow; row < endRow; ++row) {
        const uint8_t* bytes = data + static_cast<size_t>(row) * static_cast<size_t>(width);
        const size_t at = static_cast<size_t>(y0 + row) * static_cast<size_t>(b->width);
        for (int64_t column = firstColumn; column < endColumn; ++column)
            if (bytes[column] != 0)
                plot.write(at + static_cast<size_t>(x0 + column));
    }
}

// ---- circle outlines ------------------------------------------------------------------------------

// The eight-point walk for i = 0 .. trunc(r x kHalfRoot) + 1. A circle wholly
// inside the buffer (the common marker) visits every i once; otherwise only the
// i whose rows (cy +- i) or columns (cx +- i) lie in the buffer are visited:
// for any other i all eight points fall outside.
template <typename P>
void walkCircle(RenderBuffer* b, int64_t cx, int64_t cy, uint32_t z, double r, const P& pixel)
{
    if (!(r <= kRadiusLimit))
        return;
    const Plotter<P> plot{b, pixel, z};
    const int64_t last = static_cast<int64_t>(r * kHalfRoot) + 1;
    const double rr = r * r;
    const int64_t w = b->width, h = b->height;
    const auto walk = [&](int64_t from, int64_t to) {
        for (int64_t i = std::max<int64_t>(from, 0); i <= std::min(to, last); ++i) {
            const int64_t l = roundedRoot(rr - static_cast<double>(i) * static_cast<double>(i));
            plot.put(cx + l, cy + i);
            plot.put(cx + l, cy - i);
            plot.put(cx - l, cy + i);
            plot.put(cx - l, cy - i);
            plot.put(cx + i, cy + l);
            plot.put(cx + i, cy - l);
            plot.put(cx - i, cy + l);
            plot.put(cx - i, cy - l);
        }
    };
    const int64_t reach = std::max(roundedRoot(rr), last);
    if (cx - reach >= 0 && cx + reach < w && cy - reach >= 0 && cy + reach < h) {
        walk(0, last);
        return;
    }
    walk(-cy, h - 1 - cy);
    walk(cy - (h - 1), cy);
    walk(-cx, w - 1 - cx);
    walk(cx - (w - 1), cx);
}

// ---- filled rings ---------------------------------------------------------------------------------

// For i = 0 .. last the walk draws, on rows cy +- i, the columns cx + k with
// a(i) <= |k| <= u(i), and on rows cy +- u(i) the columns with e(u(i)) <= |k| <= i
// (a and e being the same rounded root of r0 x r0 - d x d at row offset d).
// A ring wholly inside the buffer (the common marker) is drawn by that walk
// itself. Otherwise it is drawn row by row of the buffer: at row offset d the
// first family is the one of i = d; of the second, the i with u(i) = d form
// one run of i (u never grows with i), and their columns together are
// a(d) <= |k| <= the last such i.
template <typename P>
void fillRing(RenderBuffer* b, int64_t cx, int64_t cy, uint32_t z, double outer, double inner, const P& pixel)
{
    outer = std::min(outer, kRadiusLimit);
    inner = std::isnan(inner) ? 0.0 : std::clamp(inner, 0.0, outer);
    const Plotter<P> plot{b, pixel, z};
    const int64_t last = static_cast<int64_t>(outer * kHalfRoot) + 1;
    const double outer2 = outer * outer, inner2 = inner * inner;
    const auto square = [](int64_t i) { return static_cast<double>(i) * static_cast<double>(i); };
    const auto u = [&](int64_t i) { return roundedRoot(outer2 - square(i)); };
    const auto hole = [&](int64_t d) { return roundedRoot(inner2 - square(d)); };
    // Columns a <= |k| <= to of row y (nothing when a > to).
    const auto runs = [&](int64_t y, int64_t a, int64_t to) {
        if (a <= to) {
            plot.run(y, cx - to, cx - a);
            plot.run(y, cx + a, cx + to);
        }
    };
    const int64_t reach = std::max(u(0), last);
    if (cx - reach >= 0 && cx + reach < b->width && cy - reach >= 0 && cy + reach < b->height) {
        for (int64_t i = 0; i <= last; ++i) {
            const int64_t run = u(i), a = hole(i), e = hole(run);
            runs(cy - i, a, run);
            runs(cy + i, a, run);
            runs(cy - run, e, i);
            runs(cy + run, e, i);
        }
        return;
    }
    // The last i in 0..last with u(i) >= d, or -1; the first with u(i) <= d, or last + 1.
    const auto lastAtLeast = [&](int64_t d) {
        int64_t lo = -1, hi = last;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (u(mid) >= d)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    const auto firstAtMost = [&](int64_t d) {
        int64_t lo = 0, hi = last + 1;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (u(mid) <= d)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int64_t firstY = std::max<int64_t>(0, cy - reach);
    const int64_t lastY = std::min<int64_t>(b->height - 1, cy + reach);
    for (int64_t y = firstY; y <= lastY; ++y) {
        const int64_t d = y > cy ? y - cy : cy - y;
        const int64_t a = hole(d);
        if (d <= last)
            runs(y, a, u(d));
        const int64_t to = lastAtLeast(d);
        if (to >= 0 && firstAtMost(d) <= to)
            runs(y, a, to);
    }
}

// The signed low 16 bits of a line width.
int widthOf(int width) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(width) & 0xFFFFu)); }

bool finiteCentre(V v) { return v && std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z); }

} // namespace

// ---- the workers ----------------------------------------------------------------------------------

void zbIndexBumpIndex(RenderBuffer* b, V v, const Bump* bump, double index)
{
    drawBump(b, v, bump, Index8{zbLowByte(index)});
}

void zbRgbBumpRGB(RenderBuffer* b, V v, const Bump* bump, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (b && rgb)
        drawBump(b, v, bump, Rgb32{zbPackColor(rgb, &b->pixelFormat)});
}

void zbIndexCircleIndex(RenderBuffer* b, V v, double radius, double index, int width)
{
    if (!drawable(b) || !finiteCentre(v) || !std::isfinite(radius))
        return;
    const int w = widthOf(width);
    if (w > 1) {
        b->ops.ringIndex(b, v, radius + w * 0.5 - 1.0, radius - w * 0.5, index);
        return;
    }
    if (radius < 1.0) {
        b->ops.pointIndex(b, v, index);
        return;
    }
    int64_t cx, cy;
    uint32_t z;
    if (centreOf(v, &cx, &cy, &z))
        walkCircle(b, cx, cy, z, radius, Index8{zbLowByte(index)});
}

void zbRgbCircleRGB(RenderBuffer* b, V v, double radius, ColorPtr color, int width)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (!drawable(b) || !rgb || !finiteCentre(v) || !std::isfinite(radius))
        return;
    const int w = widthOf(width);
    if (w > 1) {
        b->ops.ringRGB(b, v, radius + w * 0.5 - 1.0, radius - w * 0.5, color);
        return;
    }
    if (radius < 1.0) {
        b->ops.pointRGB(b, v, color);
        return;
    }
    int64_t cx, cy;
    uint32_t z;
    if (centreOf(v, &cx, &cy, &z))
        walkCircle(b, cx, cy, z, radius, Rgb32{zbPackColor(rgb, &b->pixelFormat)});
}

void zbIndexRingIndex(RenderBuffer* b, V v, double outer, double inner, double index)
{
    if (!drawable(b) || !finiteCentre(v) || !std::isfinite(outer))
        return;
    if (outer < 1.0) {
        b->ops.pointIndex(b, v, index);
        return;
    }
    int64_t cx, cy;
    uint32_t z;
    if (centreOf(v, &cx, &cy, &z))
        fillRing(b, cx, cy, z, outer, inner, Index8{zbLowByte(index)});
}

void zbRgbRingRGB(RenderBuffer* b, V v, double outer, double inner, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (!drawable(b) || !rgb || !finiteCentre(v) || !std::isfinite(outer))
        return;
    if (outer < 1.0) {
        b->ops.pointRGB(b, v, color);
        return;
    }
    int64_t cx, cy;
    uint32_t z;
    if (centreOf(v, &cx, &cy, &z))
        fillRing(b, cx, cy, z, outer, inner, Rgb32{zbPackColor(rgb, &b->pixelFormat)});
}
