// The triangle rasterisers of both kinds that draw flat, interpolated-index
// and textured-index triangles, with their clip partners, the edge walks and
// the depth offset (the steps are in render/zbuffer/zb_triangle.h).
//
// Every rasteriser first calls its clip partner, which answers true for a
// triangle inside the clip rectangle and the near plane, and otherwise draws
// the kept pieces through the rasteriser again, each clipped from the next
// plane on (so a piece meets each plane at most once).
#include "render/zbuffer/zb_triangle.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_span.h"

// ---- shared steps ---------------------------------------------------------------------------------

namespace zbtri {

// Adds the offset in double and cuts the sum to a whole depth that fits the signed 32-bit range:
// 7.9 + 0.5 gives 8, -3.2 gives 0, and 3e9 gives 2147483647. Clamping before the cast matters,
// because casting an out-of-range double to an integer is undefined.
int64_t offsetDepth(double depth, double offset)
{
    const double z = std::trunc(depth + offset);
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0
    // instead of reaching the cast.
    if (!(z >= 0.0))
        return 0;
    return z > 2147483647.0 ? 2147483647 : static_cast<int64_t>(z);
}

// Builds one offset for the whole triangle: the units term plus the factor times the steeper of
// the two depth gradients. Adding the same amount to all three corners shifts the face without
// tilting it, apart from truncation and saturation in offsetDepth.
double depthOffset(RenderBuffer* b, const RasterPoint& t, const RasterPoint& m, const RasterPoint& bt)
{
    // Read as unsigned, so a depth with its top bit set counts as far away and not as negative;
    // zbRasterizeTriangle reads z the same way before adding the offset.
    const double tz = static_cast<uint32_t>(t.z), mz = static_cast<uint32_t>(m.z), bz = static_cast<uint32_t>(bt.z);
    // Cross product of the edges t-m and m-bt, twice the signed area. It is 0 for collinear
    // points, which do arrive here because the rasteriser drops zero-height triangles only after
    // this call; the slope then stays 0 and nothing is divided by zero.
    const double g = static_cast<double>(m.x - t.x) * (bt.y - m.y) - static_cast<double>(m.y - t.y) * (bt.x - m.x);
    double slope = 0.0;
    if (g != 0.0) {
        // Depth change per column, from the plane through the three points. With t (0,0) depth 0,
        // m (4,0) depth 40 and bt (0,4) depth 0, g is 16, dzdx is 4 x 40 / 16 = 10 and dzdy is 0,
        // so the slope is 10.
        const double dzdx = std::fabs((static_cast<double>(bt.y - m.y) * (mz - tz) - static_cast<double>(m.y - t.y) * (bz - mz)) / g);
        const double dzdy = std::fabs((static_cast<double>(bt.x - m.x) * (mz - tz) - static_cast<double>(m.x - t.x) * (bz - mz)) / g);
        slope = dzdx > dzdy ? dzdx : dzdy;
    }
    return b->ops.getOffsetUnits(b) * 16777215.0 + b->ops.getOffsetFactor(b) * slope;
}

bool drawable(const RenderBuffer* b, const RasterPoint p[3])
{
    const Rect& c = b->clip;
    if (c.left < 0 || c.top < 0 || c.right > b->width || c.bottom > b->height)
        return false;
    // The right and bottom limits are accepted as vertex positions, even when they equal the
    // buffer's width or height: spans stop before their right end and the row of the bottom vertex
    // is not drawn.
    for (int i = 0; i < 3; ++i)
        if (p[i].x < c.left || p[i].x > c.right || p[i].y < c.top || p[i].y > c.bottom)
            return false;
    return true;
}

} // namespace zbtri

namespace {

// Integer Bresenham walk that leaves out the lower vertex's row. That lets the rasteriser put the
// walk M to B directly behind the walk T to M in one array, with no row stored twice.
void edgeWalk(RenderBuffer* b, const RasterPoint* u, const RasterPoint* l, int* rows)
{
    const int dy = l->y - u->y;
    if (dy <= 0)
        return;
    const int dx = std::abs(l->x - u->x);
    const int sx = l->x > u->x ? 1 : (l->x < u->x ? -1 : 0);
    const int width = b->width;
    int x = u->x;
    int y = u->y;
    int stored = 0;
    // Steep edge: each pass is one row, stored before the column may move. From (0,0) to (1,3) the
    // error runs -1, 1, -3 and the stored columns are 0, 0, 1.
    if (dx < dy) {
        int error = 2 * dx - dy;
        for (int k = 0; k < dy; ++k) {
            rows[stored++] = y * width + x;
            ++y;
            if (error > 0) {
                x += sx;
                error += 2 * dx - 2 * dy;
            } else {
                error += 2 * dx;
            }
        }
    } else {
        int error = 2 * dy - dx;
        // Here dx >= dy > 0, so sx is never 0 and x reaches l->x. A row is stored only when the
        // walk is about to leave it: from (0,0) to (4,2) the stored columns are 1 and 3. startSide
        // later corrects depth and attributes for that shift from the vertex's column.
        while (x != l->x && stored < dy) {
            if (error > 0) {
                rows[stored++] = y * width + x;
                ++y;
                error += 2 * dy - 2 * dx;
            } else {
                error += 2 * dy;
            }
            x += sx;
        }
    }
    // Bresenham stores exactly dy entries; keep the contract whatever happens.
    for (; stored < dy; ++stored, ++y)
        rows[stored] = y * width + l->x;
}

// ---- policies of the four rasterisers -------------------------------------------------------------

struct NoAttributes {};

// Policy for one palette index over the whole face. With no attributes, the integer pointers
// handed to span point past the depth entry and the double pointers at an unset slot, so span must
// not read them.
struct Flat8 {
    static constexpr int kInts = 0, kReals = 0, kPixelBytes = 1;
    using Vertex = NoAttributes;
    uint8_t color;
    void convert(const Vertex&, int64_t*, double*) const {}
    template <bool ConstantDepth>
    void span(RenderBuffer* b, int start, int end, int64_t zl, int64_t zr, const int64_t*, const int64_t*,
              const double*, const double*) const
    {
        // start and end are pixel indices, so the same start addresses both the pixel and its
        // depth entry.
        zbSpanFlat8T<ConstantDepth>(zbIndexPixels(b) + start, zbIndexPixels(b) + end, b->depthBuffer + start, zl, zr,
                                    color);
    }
};

struct Flat32 {
    static constexpr int kInts = 0, kReals = 0, kPixelBytes = 4;
    using Vertex = NoAttributes;
    // Held by value, so the policy does not depend on the caller's colour array while the rows are
    // filled.
    double rgb[3];
    void convert(const Vertex&, int64_t*, double*) const {}
    template <bool ConstantDepth>
    void span(RenderBuffer* b, int start, int end, int64_t zl, int64_t zr, const int64_t*, const int64_t*,
              const double*, const double*) const
    {
        zbSpanFlat32T<ConstantDepth>(zbRgbPixels(b) + start, zbRgbPixels(b) + end, b->depthBuffer + start, zl, zr, rgb,
                                     &b->pixelFormat);
    }
};

struct InterpIndex8 {
    static constexpr int kInts = 0, kReals = 1, kPixelBytes = 1;
    using Vertex = double;
    // The fraction is kept: the index is stepped down the sides as a double and reaches the span
    // filler unrounded.
    void convert(const Vertex& index, int64_t*, double* reals) const { reals[0] = index; }
    template <bool ConstantDepth>
    void span(RenderBuffer* b, int start, int end, int64_t zl, int64_t zr, const int64_t*, const int64_t*,
              const double* l, const double* r) const
    {
        zbSpanInterpIndex8T<ConstantDepth>(zbIndexPixels(b) + start, zbIndexPixels(b) + end, b->depthBuffer + start,
                                           zl, zr, l[0], r[0]);
    }
};

struct UV {
    double u, v;
};

struct Texture8 {
    static constexpr int kInts = 2, kReals = 0, kPixelBytes = 1;
    using Vertex = UV;
    const IndexTexture* texture;
    void convert(const Vertex& uv, int64_t* ints, double*) const
    {
        // Fixed point with 12 fraction bits: 1.5 becomes 6144. The side steps are then integer
        // divisions, so going from 0 to 1 over three rows steps by 4096 / 3 = 1365 and the rows
        // hold 0, 1365 and 2730.
        ints[0] = zbTruncToInt(uv.u * 4096.0);
        ints[1] = zbTruncToInt(uv.v * 4096.0);
    }
    template <bool ConstantDepth>
    void span(RenderBuffer* b, int start, int end, int64_t zl, int64_t zr, const int64_t* l, const int64_t* r,
              const double*, const double*) const
    {
        zbSpanTexture8T<ConstantDepth>(zbIndexPixels(b) + start, zbIndexPixels(b) + end, b->depthBuffer + start, zl,
                                       zr, l[0], r[0], l[1], r[1], texture);
    }
};

using None = std::array<double, 0>;
using One = std::array<double, 1>;
using Two = std::array<double, 2>;
using V = const RenderVertex*;

// The four rasterisers, each taking the plane to clip from.
void indexTriangle(RenderBuffer* b, V v1, V v2, V v3, double index, int plane);
void interpIndexTriangle(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, int plane);
void textureIndexTriangle(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const IndexTexture* t,
                          int plane);
void rgbTriangle(RenderBuffer* b, V v1, V v2, V v3, const double rgb[3], int plane);

// Mutually recursive with indexTriangle, hence the declarations above. The recursion ends because
// each piece starts at a later plane. A false answer means any visible pieces are already drawn,
// so the caller must not draw the triangle again.
bool indexClip(RenderBuffer* b, V v1, V v2, V v3, double index, int plane)
{
    return zbClipPartner<0>(b, v1, v2, v3, None{}, None{}, None{}, plane,
                            [index](RenderBuffer* b, V a, V c, V d, const None&, const None&, const None&, int next) {
                                indexTriangle(b, a, c, d, index, next);
                            });
}

void indexTriangle(RenderBuffer* b, V v1, V v2, V v3, double index, int plane)
{
    if (!indexClip(b, v1, v2, v3, index, plane))
        return;
    const NoAttributes none;
    // The index is reduced to a byte only here, so every piece of a cut triangle gets the same
    // value.
    zbRasterizeTriangle(b, v1, v2, v3, none, none, none, Flat8{zbLowByte(index)});
}

bool interpIndexClip(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, int plane)
{
    // The index travels as the single interpolated attribute: a cut at t = 0.25 on an edge from 10
    // to 50 gives the new vertex 20.
    return zbClipPartner<1>(b, v1, v2, v3, One{i1}, One{i2}, One{i3}, plane,
                            [](RenderBuffer* b, V a, V c, V d, const One& x, const One& y, const One& z, int next) {
                                interpIndexTriangle(b, a, c, d, x[0], y[0], z[0], next);
                            });
}

void interpIndexTriangle(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, int plane)
{
    if (!interpIndexClip(b, v1, v2, v3, i1, i2, i3, plane))
        return;
    zbRasterizeTriangle(b, v1, v2, v3, i1, i2, i3, InterpIndex8{});
}

bool textureIndexClip(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const IndexTexture* t, int plane)
{
    // Coordinates are cut as doubles, before Texture8 turns them into fixed point, so repeated
    // cuts add no fixed-point truncation.
    return zbClipPartner<2>(b, v1, v2, v3, Two{uv->u[0], uv->v[0]}, Two{uv->u[1], uv->v[1]},
                            Two{uv->u[2], uv->v[2]}, plane,
                            [t](RenderBuffer* b, V a, V c, V d, const Two& x, const Two& y, const Two& z, int next) {
                                // Turns the per-vertex pairs back into the u and v triples of
                                // TextureCoords. The local may be passed by address because the
                                // recursive call finishes before the lambda returns.
                                const TextureCoords piece{{x[0], y[0], z[0]}, {x[1], y[1], z[1]}};
                                textureIndexTriangle(b, a, c, d, &piece, t, next);
                            });
}

void textureIndexTriangle(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const IndexTexture* t, int plane)
{
    // uv is tested first because the clip partner dereferences it at once.
    if (!uv || !textureIndexClip(b, v1, v2, v3, uv, t, plane))
        return;
    zbRasterizeTriangle(b, v1, v2, v3, UV{uv->u[0], uv->v[0]}, UV{uv->u[1], uv->v[1]}, UV{uv->u[2], uv->v[2]},
                        Texture8{t});
}

bool rgbClip(RenderBuffer* b, V v1, V v2, V v3, const double rgb[3], int plane)
{
    return zbClipPartner<0>(b, v1, v2, v3, None{}, None{}, None{}, plane,
                            [rgb](RenderBuffer* b, V a, V c, V d, const None&, const None&, const None&, int next) {
                                // Only the pointer is captured, so the colour array must stay
                                // valid until every piece is drawn.
                                rgbTriangle(b, a, c, d, rgb, next);
                            });
}

void rgbTriangle(RenderBuffer* b, V v1, V v2, V v3, const double rgb[3], int plane)
{
    if (!rgbClip(b, v1, v2, v3, rgb, plane))
        return;
    const NoAttributes none;
    Flat32 flat{{rgb[0], rgb[1], rgb[2]}};
    zbRasterizeTriangle(b, v1, v2, v3, none, none, none, flat);
}

// Checks pointers only. zbRasterizeTriangle tests the row arrays and pixel buffers itself, while
// choosing a buffer of the kind that matches the rasteriser is up to the caller.
bool usable(RenderBuffer* b, V v1, V v2, V v3) { return b && v1 && v2 && v3; }

} // namespace

// Entries are pixel indices and not byte offsets, so pixel size plays no part and both kinds share
// one walk. rows needs room for lower->y - upper->y entries.
void zbEdgeWalk8(RenderBuffer* b, const RasterPoint* upper, const RasterPoint* lower, int* rows)
{
    edgeWalk(b, upper, lower, rows);
}

void zbEdgeWalk32(RenderBuffer* b, const RasterPoint* upper, const RasterPoint* lower, int* rows)
{
    edgeWalk(b, upper, lower, rows);
}

// ---- the clip partners -------------------------------------------------------------------------------

bool zbIndexTriangleIndexClip(RenderBuffer* b, V v1, V v2, V v3, double index)
{
    // Starts at plane 0, the depth plane. False also covers null arguments, so it does not prove
    // that anything was drawn.
    return usable(b, v1, v2, v3) && indexClip(b, v1, v2, v3, index, 0);
}

bool zbIndexTriangleInterpIndexClip(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3)
{
    return usable(b, v1, v2, v3) && interpIndexClip(b, v1, v2, v3, i1, i2, i3, 0);
}

bool zbIndexTriangleTextureIndexClip(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv,
                                     const IndexTexture* t)
{
    return usable(b, v1, v2, v3) && uv && textureIndexClip(b, v1, v2, v3, uv, t, 0);
}

bool zbRgbTriangleRGBClip(RenderBuffer* b, V v1, V v2, V v3, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    return usable(b, v1, v2, v3) && rgb && rgbClip(b, v1, v2, v3, rgb, 0);
}

// ---- the rasterisers ------------------------------------------------------------------------------------

void zbIndexTriangleIndex(RenderBuffer* b, V v1, V v2, V v3, double index)
{
    // Clips by itself. Calling the public clip partner first and then this for a cut triangle
    // would draw the pieces twice.
    if (usable(b, v1, v2, v3))
        indexTriangle(b, v1, v2, v3, index, 0);
}

void zbIndexTriangleInterpIndex(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3)
{
    if (usable(b, v1, v2, v3))
        interpIndexTriangle(b, v1, v2, v3, i1, i2, i3, 0);
}

void zbIndexTriangleTextureIndex(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const IndexTexture* t)
{
    // A null uv draws nothing; textureIndexTriangle makes that test.
    if (usable(b, v1, v2, v3))
        textureIndexTriangle(b, v1, v2, v3, uv, t, 0);
}

void zbRgbTriangleRGB(RenderBuffer* b, V v1, V v2, V v3, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    // A colour without rgb values draws nothing, since clipping and filling would both pass the
    // null pointer on to the copy into Flat32.
    if (usable(b, v1, v2, v3) && rgb)
        rgbTriangle(b, v1, v2, v3, rgb, 0);
}
