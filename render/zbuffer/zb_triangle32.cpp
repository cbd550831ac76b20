// Triangles of the true-colour buffer whose colour varies over the face: a
// colour per vertex, a colormap index per vertex, a texture through per-vertex
// texture coordinates. Each is the attribute rasteriser with its colour policy;
// its clip partner interpolates the colours, indices or texture coordinates at
// the new vertices with the clipper's t.
#include "render/zbuffer/zb_triangle32.h"

#include "render/zbuffer/zb_lit_triangle.h"

namespace {

using V = const RenderVertex*;
using A1 = std::array<double, 1>;
using A2 = std::array<double, 2>;
using A3 = std::array<double, 3>;

bool usable(RenderBuffer* b, V v1, V v2, V v3)
{
    return b && v1 && v2 && v3 && b->kind == kRenderBufferTrueColor;
}

// ---- colour per vertex ----

void interpRGBRaster(RenderBuffer* b, V v1, V v2, V v3, const A3& a1, const A3& a2, const A3& a3)
{
    if (zbcolor::standardFormat(&b->pixelFormat))
        zbRasterize32(b, v1, v2, v3, a1, a2, a3, zbcolor::InterpRGB8{});
    else
        zbRasterize32(b, v1, v2, v3, a1, a2, a3, zbcolor::InterpRGB{&b->pixelFormat});
}

bool interpRGB(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* c, bool draw)
{
    if (!usable(b, v1, v2, v3) || !c)
        return false;
    return zbAttributeTriangle<3>(b, v1, v2, v3, A3{c->red[0], c->green[0], c->blue[0]},
                                  A3{c->red[1], c->green[1], c->blue[1]}, A3{c->red[2], c->green[2], c->blue[2]}, 0,
                                  interpRGBRaster, draw);
}

// ---- index per vertex ----

void interpIndexRaster(RenderBuffer* b, V v1, V v2, V v3, const A1& a1, const A1& a2, const A1& a3)
{
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    if (n <= 0 || !map)
        return;
    zbRasterize32(b, v1, v2, v3, a1, a2, a3, zbcolor::InterpIndex{map, n, &b->pixelFormat});
}

bool interpIndex(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, bool draw)
{
    if (!usable(b, v1, v2, v3))
        return false;
    return zbAttributeTriangle<1>(b, v1, v2, v3, A1{i1}, A1{i2}, A1{i3}, 0, interpIndexRaster, draw);
}

// ---- texture ----

bool textureRGB(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* t, bool draw)
{
    if (!usable(b, v1, v2, v3) || !uv || !zbspan32::usableTexture(t))
        return false;
    auto raster = [t](RenderBuffer* b, V x, V y, V z, const A2& p, const A2& q, const A2& r) {
        if (zbcolor::standardFormat(&b->pixelFormat))
            zbRasterize32(b, x, y, z, p, q, r, zbcolor::Texture8{t, &b->pixelFormat});
        else
            zbRasterize32(b, x, y, z, p, q, r, zbcolor::Texture{t, &b->pixelFormat});
    };
    return zbAttributeTriangle<2>(b, v1, v2, v3, A2{uv->u[0], uv->v[0]}, A2{uv->u[1], uv->v[1]},
                                  A2{uv->u[2], uv->v[2]}, 0, raster, draw);
}

} // namespace

// ---- clip partners: true when inside (the caller rasterises), else the pieces are drawn ----

bool zbRgbTriangleInterpRGBClip(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* colors)
{
    return interpRGB(b, v1, v2, v3, colors, false);
}

bool zbRgbTriangleInterpIndexClip(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3)
{
    return interpIndex(b, v1, v2, v3, i1, i2, i3, false);
}

bool zbRgbTriangleTextureRGBClip(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv,
                                 const RgbTexture* texture)
{
    return textureRGB(b, v1, v2, v3, uv, texture, false);
}

// ---- the slot workers ----

void zbRgbTriangleInterpRGB(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* colors)
{
    interpRGB(b, v1, v2, v3, colors, true);
}

void zbRgbTriangleInterpIndex(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3)
{
    interpIndex(b, v1, v2, v3, i1, i2, i3, true);
}

void zbRgbTriangleTextureRGB(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* texture)
{
    textureRGB(b, v1, v2, v3, uv, texture, true);
}
