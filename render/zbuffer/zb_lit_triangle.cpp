// Lit triangles of the true-colour buffer: the dispatchers by lighting mode
// (1 flat, 2 gouraud, 3 phong, any other value unlit) and the lit rasterisers.
//
// The dispatchers of given colours light them themselves, once, before any
// clipping (flat: the face normal at vertex 0's position; gouraud: each vertex
// with its own normal and position) and draw the lit colours unlit. The lit
// rasterisers of indices and textures light after their clip partner answered
// true: flat ones take D and P once (face normal, vertex 0's position) for
// every span, gouraud ones at each vertex of the piece (D and P become
// attributes), phong ones carry normal and position to every pixel. The
// gouraud and phong clip partners make a new lit geometry for each piece: the
// kept vertices' normals and positions, a new vertex's interpolated with t (not
// normalised), the face normal copied; they travel with the piece as its
// per-vertex values. The flat ones hand every piece the geometry given.
//
// The lighting model is reached through zbLitColorFcn / zbLightIntensitiesFcn.
#include "render/zbuffer/zb_lit_triangle.h"

#include "render/zbuffer/zb_triangle32.h"

namespace {

using V = const RenderVertex*;

// The lighting arguments of one call; with the real model, the scene for
// them, prepared when the first point is lit (a triangle of a fine mesh
// often covers no pixel).
struct Lit {
    Lit(LitTriangle* g_, LightingMaterial* m_, LightingViewer* v_, LightList* l_) : g(g_), m(m_), v(v_), l(l_)
    {
        own.prepared = false;
        if (zbLightingModelIsReal())
            scenePointer = &own;
    }
    Lit(const Lit&) = delete;
    Lit& operator=(const Lit&) = delete;

    // Null when a test has replaced the model.
    const LightingScene* scene() const
    {
        if (scenePointer && !own.prepared)
            LightingPrepareScene(&own, m, v, l);
        return scenePointer;
    }
    zbspan32::Lighting lighting() const { return {m, v, l, scenePointer}; }
    double reflectance() const { return m ? m->specularColorReflectance : 0.0; }

    LitTriangle* g;
    LightingMaterial* m;
    LightingViewer* v;
    LightList* l;

private:
    mutable LightingScene own;
    LightingScene* scenePointer = nullptr;
};

const LitTriangle& geometry(const LitTriangle* g)
{
    static const LitTriangle zero{};
    return g ? *g : zero;
}

int modeOf(const LightingMaterial* m) { return m ? m->lightingMode : 0; }

void intensities(const double* n, const double* p, const Lit& lit, double d[3], double s[3])
{
    for (int k = 0; k < 3; ++k)
        d[k] = 1.0, s[k] = 0.0;
    if (const LightingScene* scene = lit.scene())
        LightingSceneIntensities(*scene, d, s, n, p);
    else
        zbLightIntensitiesFcn()(d, s, n, p, lit.m, lit.v, lit.l);
}

void litColor(const double c[3], const double* n, const double* p, const Lit& lit, double out[3])
{
    LitColor r{c[0], c[1], c[2], 0.0};
    if (const LightingScene* scene = lit.scene())
        LightingSceneLitColor(*scene, &r, c, n, p);
    else
        zbLitColorFcn()(&r, c, n, p, lit.m, lit.v, lit.l);
    out[0] = r.red, out[1] = r.green, out[2] = r.blue;
}

// Three points lit in vertex order.
void litColors3(const double* const c[3], const double* const n[3], const double* const p[3], const Lit& lit,
                double out[3][3])
{
    for (int i = 0; i < 3; ++i)
        litColor(c[i], n[i], p[i], lit, out[i]);
}

ColorPtr scratchColor(const double rgb[3])
{
    static ColorPtr scratch = create_ColorPtr();
    set_ColorPtr_rgb(scratch, rgb[0], rgb[1], rgb[2]);
    return scratch;
}

// The rasteriser's rows of an inside triangle run from the first vertex row
// (its y truncated) to the last: three vertices in one row give none, and it
// draws nothing. With the real model, whose answers change nothing else, such
// a triangle is not lit at all (a fine mesh has many).
bool oneRow(V v1, V v2, V v3)
{
    const int row = zbTruncToInt(v1->y);
    return zbTruncToInt(v2->y) == row && zbTruncToInt(v3->y) == row;
}

// oneRow for a triangle before its clip partner: only when no plane cuts it
// (every vertex inside the clip rectangle and the depth range, the clip
// partner's own test for an inside triangle).
bool drawsNothingUnclipped(const RenderBuffer* b, V v1, V v2, V v3)
{
    const Rect& c = b->clip;
    auto inside = [&c](V v) {
        return v->x >= c.left && v->x < c.right && v->y >= c.top && v->y <= c.bottom && v->z >= 0.0 &&
               v->z <= 2147483647.0;
    };
    return inside(v1) && inside(v2) && inside(v3) && oneRow(v1, v2, v3);
}

bool usable(RenderBuffer* b, V v1, V v2, V v3)
{
    return b && v1 && v2 && v3 && b->kind == kRenderBufferTrueColor;
}

enum class Mode { Flat, Gouraud, Phong };

// One lit rasteriser: NO own values per vertex (index, u and v, or colour);
// make builds the colour policy (flat: from D and P).
template <Mode M, int NO, class Make>
bool litTriangle(RenderBuffer* b, V v1, V v2, V v3, const std::array<double, NO> (&own)[3], const Lit& lit,
                 bool draw, const Make& make)
{
    using Own = std::array<double, NO>;
    const LitTriangle& g = geometry(lit.g);
    if constexpr (M == Mode::Flat) {
        auto raster = [&](RenderBuffer* b, V x, V y, V z, const Own& p, const Own& q, const Own& r) {
            if (lit.scene() && oneRow(x, y, z))
                return;
            double d[3], s[3];
            intensities(g.faceNormal, g.positions[0], lit, d, s);
            zbRasterize32(b, x, y, z, p, q, r, make(d, s));
        };
        return zbAttributeTriangle<NO>(b, v1, v2, v3, own[0], own[1], own[2], 0, raster, draw);
    } else {
        // Own values, then normal (3), then position (3).
        using A = std::array<double, NO + 6>;
        A a[3];
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < NO; ++k)
                a[i][k] = own[i][k];
            for (int k = 0; k < 3; ++k) {
                a[i][NO + k] = g.normals[i][k];
                a[i][NO + 3 + k] = g.positions[i][k];
            }
        }
        auto raster = [&](RenderBuffer* b, V x, V y, V z, const A& p, const A& q, const A& r) {
            if constexpr (M == Mode::Phong) {
                zbRasterize32(b, x, y, z, p, q, r, make());
            } else {
                if (lit.scene() && oneRow(x, y, z))
                    return;
                // Own values, then D (3), then P (3).
                A out[3];
                const A* in[3] = {&p, &q, &r};
                const double* normals[3];
                const double* points[3];
                for (int i = 0; i < 3; ++i) {
                    normals[i] = in[i]->data() + NO;
                    points[i] = in[i]->data() + NO + 3;
                }
                double d[3][3], s[3][3];
                for (int i = 0; i < 3; ++i)
                    intensities(normals[i], points[i], lit, d[i], s[i]);
                for (int i = 0; i < 3; ++i) {
                    out[i] = *in[i];
                    for (int k = 0; k < 3; ++k) {
                        out[i][NO + k] = d[i][k];
                        out[i][NO + 3 + k] = s[i][k];
                    }
                }
                zbRasterize32(b, x, y, z, out[0], out[1], out[2], make());
            }
        };
        return zbAttributeTriangle<NO + 6>(b, v1, v2, v3, a[0], a[1], a[2], 0, raster, draw);
    }
}

using A0 = std::array<double, 0>;
using A1 = std::array<double, 1>;
using A2 = std::array<double, 2>;
using A3 = std::array<double, 3>;

// ---- the eight, each as its clip partner (draw false) or its rasteriser (draw true) ----

bool rgbPhong(RenderBuffer* b, V v1, V v2, V v3, ColorPtr color, const Lit& lit, bool draw)
{
    const double* rgb = usable(b, v1, v2, v3) ? get_ColorPtr_rgb(color) : nullptr;
    if (!rgb)
        return false;
    const A0 own[3] = {};
    zbcolor::LitPhongRGB c{{rgb[0], rgb[1], rgb[2]}, lit.lighting(), &b->pixelFormat};
    return litTriangle<Mode::Phong, 0>(b, v1, v2, v3, own, lit, draw, [&] { return c; });
}

bool interpRGBPhong(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* cs, const Lit& lit, bool draw)
{
    if (!usable(b, v1, v2, v3) || !cs)
        return false;
    const A3 own[3] = {A3{cs->red[0], cs->green[0], cs->blue[0]}, A3{cs->red[1], cs->green[1], cs->blue[1]},
                       A3{cs->red[2], cs->green[2], cs->blue[2]}};
    const zbcolor::LitPhongInterpRGB c{lit.lighting(), &b->pixelFormat};
    return litTriangle<Mode::Phong, 3>(b, v1, v2, v3, own, lit, draw, [&] { return c; });
}

template <Mode M>
bool interpIndexLit(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, const Lit& lit, bool draw)
{
    if (!usable(b, v1, v2, v3))
        return false;
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    if (n <= 0 || !map)
        return false;
    const A1 own[3] = {A1{i1}, A1{i2}, A1{i3}};
    const TrueColorPixelInfo* f = &b->pixelFormat;
    const double s = lit.reflectance();
    if constexpr (M == Mode::Flat) {
        return litTriangle<M, 1>(b, v1, v2, v3, own, lit, draw, [&](const double* d, const double* p) {
            return zbcolor::LitFlatIndex{map, n, {d[0], d[1], d[2]}, {p[0], p[1], p[2]}, s, f};
        });
    } else if constexpr (M == Mode::Gouraud) {
        return litTriangle<M, 1>(b, v1, v2, v3, own, lit, draw,
                                 [&] { return zbcolor::LitGouraudIndex{map, n, s, f}; });
    } else {
        return litTriangle<M, 1>(b, v1, v2, v3, own, lit, draw,
                                 [&] { return zbcolor::LitPhongIndex{map, n, lit.lighting(), f}; });
    }
}

template <Mode M>
bool textureLit(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* t, const Lit& lit,
                bool draw)
{
    if (!usable(b, v1, v2, v3) || !uv || !zbspan32::usableTexture(t))
        return false;
    const A2 own[3] = {A2{uv->u[0], uv->v[0]}, A2{uv->u[1], uv->v[1]}, A2{uv->u[2], uv->v[2]}};
    const TrueColorPixelInfo* f = &b->pixelFormat;
    const double s = lit.reflectance();
    if constexpr (M == Mode::Flat) {
        return litTriangle<M, 2>(b, v1, v2, v3, own, lit, draw, [&](const double* d, const double* p) {
            return zbcolor::LitFlatTexture{t, {d[0], d[1], d[2]}, {p[0], p[1], p[2]}, s, f};
        });
    } else if constexpr (M == Mode::Gouraud) {
        return litTriangle<M, 2>(b, v1, v2, v3, own, lit, draw, [&] { return zbcolor::LitGouraudTexture{t, s, f}; });
    } else {
        return litTriangle<M, 2>(b, v1, v2, v3, own, lit, draw,
                                 [&] { return zbcolor::LitPhongTexture{t, lit.lighting(), f}; });
    }
}

} // namespace

#define ZB_LIT_PARAMS LitTriangle *g, LightingMaterial *m, LightingViewer *v, LightList *l
#define ZB_LIT Lit(g, m, v, l)

// ---- the lit rasterisers and their clip partners ----

void zbRgbLitTriangleRGBPhong(RenderBuffer* b, V v1, V v2, V v3, ColorPtr c, ZB_LIT_PARAMS)
{
    rgbPhong(b, v1, v2, v3, c, ZB_LIT, true);
}
bool zbRgbLitTriangleRGBPhongClip(RenderBuffer* b, V v1, V v2, V v3, ColorPtr c, ZB_LIT_PARAMS)
{
    return rgbPhong(b, v1, v2, v3, c, ZB_LIT, false);
}

void zbRgbLitTriangleInterpRGBPhong(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* c, ZB_LIT_PARAMS)
{
    interpRGBPhong(b, v1, v2, v3, c, ZB_LIT, true);
}
bool zbRgbLitTriangleInterpRGBPhongClip(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* c, ZB_LIT_PARAMS)
{
    return interpRGBPhong(b, v1, v2, v3, c, ZB_LIT, false);
}

#define ZB_INDEX_LIT(NAME, MODE)                                                                                   \
    void NAME(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, ZB_LIT_PARAMS)                     \
    {                                                                                                              \
        interpIndexLit<MODE>(b, v1, v2, v3, i1, i2, i3, ZB_LIT, true);                                             \
    }                                                                                                              \
    bool NAME##Clip(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, ZB_LIT_PARAMS)               \
    {                                                                                                              \
        return interpIndexLit<MODE>(b, v1, v2, v3, i1, i2, i3, ZB_LIT, false);                                     \
    }
ZB_INDEX_LIT(zbRgbLitTriangleInterpIndexFlat, Mode::Flat)
ZB_INDEX_LIT(zbRgbLitTriangleInterpIndexGouraud, Mode::Gouraud)
ZB_INDEX_LIT(zbRgbLitTriangleInterpIndexPhong, Mode::Phong)

#define ZB_TEXTURE_LIT(NAME, MODE)                                                                                 \
    void NAME(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* t, ZB_LIT_PARAMS)       \
    {                                                                                                              \
        textureLit<MODE>(b, v1, v2, v3, uv, t, ZB_LIT, true);                                                      \
    }                                                                                                              \
    bool NAME##Clip(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* t, ZB_LIT_PARAMS) \
    {                                                                                                              \
        return textureLit<MODE>(b, v1, v2, v3, uv, t, ZB_LIT, false);                                              \
    }
ZB_TEXTURE_LIT(zbRgbLitTriangleTextureRGBFlat, Mode::Flat)
ZB_TEXTURE_LIT(zbRgbLitTriangleTextureRGBGouraud, Mode::Gouraud)
ZB_TEXTURE_LIT(zbRgbLitTriangleTextureRGBPhong, Mode::Phong)

// ---- the dispatchers (slot workers) ----

void zbRgbLitTriangleRGB(RenderBuffer* b, V v1, V v2, V v3, ColorPtr color, ZB_LIT_PARAMS)
{
    const int mode = modeOf(m);
    const double* rgb = get_ColorPtr_rgb(color);
    if (!usable(b, v1, v2, v3) || !rgb)
        return;
    const LitTriangle& geo = geometry(g);
    if ((mode == 1 || mode == 2) && zbLightingModelIsReal() && drawsNothingUnclipped(b, v1, v2, v3))
        return;
    if (mode == 1) {
        const Lit lit = ZB_LIT;
        double out[3];
        litColor(rgb, geo.faceNormal, geo.positions[0], lit, out);
        zbRgbTriangleRGB(b, v1, v2, v3, scratchColor(out));
    } else if (mode == 2) {
        const Lit lit = ZB_LIT;
        const double* c[3] = {rgb, rgb, rgb};
        const double* n[3] = {geo.normals[0], geo.normals[1], geo.normals[2]};
        const double* p[3] = {geo.positions[0], geo.positions[1], geo.positions[2]};
        double out[3][3];
        litColors3(c, n, p, lit, out);
        VertexColors lc{};
        for (int i = 0; i < 3; ++i)
            lc.red[i] = out[i][0], lc.green[i] = out[i][1], lc.blue[i] = out[i][2];
        lc.lit = 1, lc.count = 3;
        zbRgbTriangleInterpRGB(b, v1, v2, v3, &lc);
    } else if (mode == 3) {
        zbRgbLitTriangleRGBPhong(b, v1, v2, v3, color, g, m, v, l);
    } else {
        zbRgbTriangleRGB(b, v1, v2, v3, color);
    }
}

void zbRgbLitTriangleInterpRGB(RenderBuffer* b, V v1, V v2, V v3, const VertexColors* colors, ZB_LIT_PARAMS)
{
    const int mode = modeOf(m);
    if (!usable(b, v1, v2, v3) || !colors)
        return;
    if (mode == 1 || mode == 2) {
        if (zbLightingModelIsReal() && drawsNothingUnclipped(b, v1, v2, v3))
            return;
        const Lit lit = ZB_LIT;
        const LitTriangle& geo = geometry(g);
        double rgb[3][3];
        const double* c[3];
        const double* n[3];
        const double* p[3];
        for (int i = 0; i < 3; ++i) {
            rgb[i][0] = colors->red[i], rgb[i][1] = colors->green[i], rgb[i][2] = colors->blue[i];
            c[i] = rgb[i];
            n[i] = mode == 1 ? geo.faceNormal : geo.normals[i];
            p[i] = mode == 1 ? geo.positions[0] : geo.positions[i];
        }
        double out[3][3];
        litColors3(c, n, p, lit, out);
        VertexColors lc{};
        for (int i = 0; i < 3; ++i)
            lc.red[i] = out[i][0], lc.green[i] = out[i][1], lc.blue[i] = out[i][2];
        lc.lit = 1, lc.count = 3;
        zbRgbTriangleInterpRGB(b, v1, v2, v3, &lc);
    } else if (mode == 3) {
        zbRgbLitTriangleInterpRGBPhong(b, v1, v2, v3, colors, g, m, v, l);
    } else {
        zbRgbTriangleInterpRGB(b, v1, v2, v3, colors);
    }
}

void zbRgbLitTriangleInterpIndex(RenderBuffer* b, V v1, V v2, V v3, double i1, double i2, double i3, ZB_LIT_PARAMS)
{
    switch (modeOf(m)) {
    case 1:
        zbRgbLitTriangleInterpIndexFlat(b, v1, v2, v3, i1, i2, i3, g, m, v, l);
        break;
    case 2:
        zbRgbLitTriangleInterpIndexGouraud(b, v1, v2, v3, i1, i2, i3, g, m, v, l);
        break;
    case 3:
        zbRgbLitTriangleInterpIndexPhong(b, v1, v2, v3, i1, i2, i3, g, m, v, l);
        break;
    default:
        zbRgbTriangleInterpIndex(b, v1, v2, v3, i1, i2, i3);
        break;
    }
}

void zbRgbLitTriangleTextureRGB(RenderBuffer* b, V v1, V v2, V v3, const TextureCoords* uv, const RgbTexture* t,
                                ZB_LIT_PARAMS)
{
    switch (modeOf(m)) {
    case 1:
        zbRgbLitTriangleTextureRGBFlat(b, v1, v2, v3, uv, t, g, m, v, l);
        break;
    case 2:
        zbRgbLitTriangleTextureRGBGouraud(b, v1, v2, v3, uv, t, g, m, v, l);
        break;
    case 3:
        zbRgbLitTriangleTextureRGBPhong(b, v1, v2, v3, uv, t, g, m, v, l);
        break;
    default:
        zbRgbTriangleTextureRGB(b, v1, v2, v3, uv, t);
        break;
    }
}
