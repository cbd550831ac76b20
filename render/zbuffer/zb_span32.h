// The span loop of the true-colour attribute fillers, written once over a
// colour policy, and the fillers of the interpolated, textured and lit
// triangles built on it.
//
// Per span of n = end - start pixels: one reciprocal 1 / n, then the
// increments: depth trunc((right - left) x (1 / n)) on the signed 32-bit
// difference, fixed-point attributes trunc((right - left) x (1 / n)), doubles
// (right - left) x (1 / n); every increment is 0 when n < 1. Per pixel: when
// the stored depth is greater than or equal to the current one (unsigned), the
// policy computes the colour from the current values and the pixel and depth
// are written; then every value steps, written or not.
//
// A colour policy:
//   struct Color {
//       static constexpr int kInts;    // fixed-point attributes (20.12)
//       static constexpr int kReals;   // double attributes
//       uint32_t operator()(const int64_t* ints, const double* reals) const;   // packed pixel
//   };
// zbSpanLoop<false> is the general routine; zbSpanLoop<true> the variant for a
// span of constant depth (left = right), picked once per triangle.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"

namespace zbspan32 {

// trunc(x) as a 64-bit int; NaN gives 0 and out-of-range values saturate.
inline int64_t truncTo64(double x)
{
    if (!(x == x))
        return 0;
    if (x >= 9.2e18)
        return INT64_MAX;
    if (x <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

// The colormap entry of trunc(index) with i < 0 giving 0 and i >= n giving
// n - 1 (NaN gives 0). n must be at least 1.
inline void colormapEntry(const double* map, int n, double index, double rgb[3])
{
    int i = 0;
    if (index >= static_cast<double>(n))
        i = n - 1;
    else if (index >= 0.0)
        i = static_cast<int>(index);
    rgb[0] = map[i];
    rgb[1] = map[n + i];
    rgb[2] = map[2 * static_cast<size_t>(n) + i];
}

// The texel of 20.12 coordinates, (v >> 12) x dim2 + (u >> 12) on the unsigned
// 32-bit values without wrapping, past the end the last texel.
inline void texel(const RgbTexture* t, int64_t u, int64_t v, double rgb[3])
{
    const uint64_t row = static_cast<uint32_t>(v) >> 12;
    const uint64_t column = static_cast<uint32_t>(u) >> 12;
    const uint64_t last = static_cast<uint64_t>(t->dim1) * static_cast<uint64_t>(t->dim2) - 1;
    uint64_t at = row * static_cast<uint64_t>(t->dim2) + column;
    at = at < last ? at : last;
    rgb[0] = t->red[at];
    rgb[1] = t->green[at];
    rgb[2] = t->blue[at];
}

// zbPackRGB inline: channels whose scaled value lies in the int range take
// the low byte of their truncation directly (the same byte as zbPackRGB's);
// anything else (NaN, infinities, huge values) goes through zbPackRGB.
inline uint32_t pack(double red, double green, double blue, const TrueColorPixelInfo* f)
{
    const double r = red * f->redScale, g = green * f->greenScale, b = blue * f->blueScale;
    constexpr double kLimit = 2147483647.0;
    if (!(r > -kLimit && r < kLimit && g > -kLimit && g < kLimit && b > -kLimit && b < kLimit))
        return zbPackRGB(red, green, blue, f);
    return (static_cast<uint32_t>(static_cast<int>(r)) & 0xFFu) << (f->redShift & 31) |
           (static_cast<uint32_t>(static_cast<int>(g)) & 0xFFu) << (f->greenShift & 31) |
           (static_cast<uint32_t>(static_cast<int>(b)) & 0xFFu) << (f->blueShift & 31);
}

// zbPackRGBClamped inline: each channel clamped to [0, 1], NaN to 0.
inline double clamp01(double v) { return v >= 0.0 ? (v > 1.0 ? 1.0 : v) : 0.0; }
inline uint32_t packClamped(double red, double green, double blue, const TrueColorPixelInfo* f)
{
    // Clamped channels scaled by scales in [0, 2^31) stay in the int range.
    const double rs = f->redScale, gs = f->greenScale, bs = f->blueScale;
    constexpr double kLimit = 2147483647.0;
    if (!(rs >= 0 && rs < kLimit && gs >= 0 && gs < kLimit && bs >= 0 && bs < kLimit))
        return pack(clamp01(red), clamp01(green), clamp01(blue), f);
    return (static_cast<uint32_t>(static_cast<int>(clamp01(red) * rs)) & 0xFFu) << (f->redShift & 31) |
           (static_cast<uint32_t>(static_cast<int>(clamp01(green) * gs)) & 0xFFu) << (f->greenShift & 31) |
           (static_cast<uint32_t>(static_cast<int>(clamp01(blue) * bs)) & 0xFFu) << (f->blueShift & 31);
}

inline bool usableTexture(const RgbTexture* t)
{
    return t && t->red && t->green && t->blue && t->dim1 > 0 && t->dim2 > 0;
}

// The specular colour of one channel for reflectance s.
inline double specularColor(double c, double s) { return s == 1.0 ? 1.0 : (s == 0.0 ? c : c + s * (1.0 - c)); }

// The factor rule: C x D + Sc x P per channel, packed clamped.
inline uint32_t factorPixel(const double c[3], const double* d, const double* p, double reflectance,
                            const TrueColorPixelInfo* format)
{
    double out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = c[k] * d[k] + specularColor(c[k], reflectance) * p[k];
    return packClamped(out[0], out[1], out[2], format);
}

// The records, and with the real model a scene for them, prepared at the
// first pixel lit (null: every pixel calls the model).
struct Lighting {
    LightingMaterial* material;
    LightingViewer* viewer;
    LightList* lights;
    LightingScene* scene = nullptr;
};

// ComputeLitColor through the replaceable model (or the real model's
// scene), packed unclamped.
inline uint32_t litPixel(const double c[3], const double* normal, const double* position, const Lighting& l,
                         const TrueColorPixelInfo* format)
{
    LitColor lit{c[0], c[1], c[2], 0.0};
    if (l.scene) {
        if (!l.scene->prepared)
            LightingPrepareScene(l.scene, l.material, l.viewer, l.lights);
        LightingSceneLitColor(*l.scene, &lit, c, normal, position);
    } else
        zbLitColorFcn()(&lit, c, normal, position, l.material, l.viewer, l.lights);
    return pack(lit.red, lit.green, lit.blue, format);
}

} // namespace zbspan32

template <bool ConstantDepth, class Color>
void zbSpanLoop(uint32_t* start, uint32_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                const int64_t* leftInts, const int64_t* rightInts, const double* leftReals, const double* rightReals,
                const Color& policy)
{
    const Color color = policy;   // a local copy: its fields stay put across the pixel stores
    constexpr int NI = Color::kInts;
    constexpr int NR = Color::kReals;
    const int64_t n = end - start;
    if (n < 1)
        return;
    const double reciprocal = 1.0 / static_cast<double>(n);
    int64_t ints[NI > 0 ? NI : 1], intSteps[NI > 0 ? NI : 1];
    double reals[NR > 0 ? NR : 1], realSteps[NR > 0 ? NR : 1];
    for (int k = 0; k < NI; ++k) {
        ints[k] = leftInts[k];
        intSteps[k] = zbspan32::truncTo64(static_cast<double>(rightInts[k] - leftInts[k]) * reciprocal);
    }
    for (int k = 0; k < NR; ++k) {
        reals[k] = leftReals[k];
        realSteps[k] = (rightReals[k] - leftReals[k]) * reciprocal;
    }
    int64_t z = leftDepth;
    int64_t zStep = 0;
    if constexpr (!ConstantDepth)
        zStep = zbspan32::truncTo64(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(rightDepth - leftDepth))) *
                                    reciprocal);
    for (int64_t k = 0; k < n; ++k) {
        const uint32_t zk = static_cast<uint32_t>(z);
        if (depth[k] >= zk) {
            start[k] = color(ints, reals);
            depth[k] = zk;
        }
        if constexpr (!ConstantDepth)
            z += zStep;
        for (int i = 0; i < NI; ++i)
            ints[i] += intSteps[i];
        for (int i = 0; i < NR; ++i)
            reals[i] += realSteps[i];
    }
}

// ---- colour policies ------------------------------------------------------------------------------

namespace zbcolor {

using zbspan32::Lighting;

// Red, green, blue.
struct InterpRGB {
    static constexpr int kInts = 0, kReals = 3;
    TrueColorPixelInfo format;
    explicit InterpRGB(const TrueColorPixelInfo* f) : format(*f) {}
    uint32_t operator()(const int64_t*, const double* r) const
    {
        return zbspan32::packClamped(r[0], r[1], r[2], &format);
    }
};

// Red, green, blue in the 8-bit channel format (scales 255, shifts 16, 8
// and 0), the common one: the same pixels as InterpRGB on that format, with
// its own span loop below. zbcolor::standardFormat says when it applies.
struct InterpRGB8 {
    static constexpr int kInts = 0, kReals = 3;
};

// u, v in the 8-bit channel format: the same pixels as Texture on that
// format, with its own span loop below.
struct Texture8 {
    static constexpr int kInts = 2, kReals = 0;
    const RgbTexture* texture;
    const TrueColorPixelInfo* format;   // the 8-bit one; for values outside the int range
};

inline bool standardFormat(const TrueColorPixelInfo* f)
{
    return f->redScale == 255.0 && f->greenScale == 255.0 && f->blueScale == 255.0 && (f->redShift & 31) == 16 &&
           (f->greenShift & 31) == 8 && (f->blueShift & 31) == 0;
}

// Index (the colormap must hold at least one entry).
struct InterpIndex {
    static constexpr int kInts = 0, kReals = 1;
    const double* map;
    int n;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        double c[3];
        zbspan32::colormapEntry(map, n, r[0], c);
        return zbspan32::pack(c[0], c[1], c[2], format);
    }
};

// u, v.
struct Texture {
    static constexpr int kInts = 2, kReals = 0;
    const RgbTexture* texture;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t* i, const double*) const
    {
        double c[3];
        zbspan32::texel(texture, i[0], i[1], c);
        return zbspan32::pack(c[0], c[1], c[2], format);
    }
};

// Flat factors: index; D and P constant.
struct LitFlatIndex {
    static constexpr int kInts = 0, kReals = 1;
    const double* map;
    int n;
    double d[3], p[3];
    double reflectance;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        double c[3];
        zbspan32::colormapEntry(map, n, r[0], c);
        return zbspan32::factorPixel(c, d, p, reflectance, format);
    }
};

// Gouraud factors: index, D (3), P (3).
struct LitGouraudIndex {
    static constexpr int kInts = 0, kReals = 7;
    const double* map;
    int n;
    double reflectance;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        double c[3];
        zbspan32::colormapEntry(map, n, r[0], c);
        return zbspan32::factorPixel(c, r + 1, r + 4, reflectance, format);
    }
};

// Flat factors: u, v; D and P constant.
struct LitFlatTexture {
    static constexpr int kInts = 2, kReals = 0;
    const RgbTexture* texture;
    double d[3], p[3];
    double reflectance;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t* i, const double*) const
    {
        double c[3];
        zbspan32::texel(texture, i[0], i[1], c);
        return zbspan32::factorPixel(c, d, p, reflectance, format);
    }
};

// Gouraud factors: u, v; D (3), P (3).
struct LitGouraudTexture {
    static constexpr int kInts = 2, kReals = 6;
    const RgbTexture* texture;
    double reflectance;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t* i, const double* r) const
    {
        double c[3];
        zbspan32::texel(texture, i[0], i[1], c);
        return zbspan32::factorPixel(c, r, r + 3, reflectance, format);
    }
};

// Phong, fixed colour: normal (3), position (3).
struct LitPhongRGB {
    static constexpr int kInts = 0, kReals = 6;
    double color[3];
    Lighting lighting;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        return zbspan32::litPixel(color, r, r + 3, lighting, format);
    }
};

// Phong, interpolated colour: red, green, blue, normal (3), position (3).
struct LitPhongInterpRGB {
    static constexpr int kInts = 0, kReals = 9;
    Lighting lighting;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        return zbspan32::litPixel(r, r + 3, r + 6, lighting, format);
    }
};

// Phong, index: index, normal (3), position (3).
struct LitPhongIndex {
    static constexpr int kInts = 0, kReals = 7;
    const double* map;
    int n;
    Lighting lighting;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t*, const double* r) const
    {
        double c[3];
        zbspan32::colormapEntry(map, n, r[0], c);
        return zbspan32::litPixel(c, r + 1, r + 4, lighting, format);
    }
};

// Phong, texture: u, v; normal (3), position (3).
struct LitPhongTexture {
    static constexpr int kInts = 2, kReals = 6;
    const RgbTexture* texture;
    Lighting lighting;
    const TrueColorPixelInfo* format;
    uint32_t operator()(const int64_t* i, const double* r) const
    {
        double c[3];
        zbspan32::texel(texture, i[0], i[1], c);
        return zbspan32::litPixel(c, r, r + 3, lighting, format);
    }
};

} // namespace zbcolor

// The span loop of InterpRGB8: the general loop's steps and pixels, with the
// channels and the depth held in registers, a branch-free clamp (NaN and -0
// give 0, as in zbPackRGBClamped) and constant shifts. On SSE2 the channels
// step as the pairs (blue, green) and (red, 0): the same IEEE additions per
// lane as the scalar steps, and the clamped channels, 0..255, are packed into
// the pixel with saturating packs that leave them unchanged.
template <bool ConstantDepth>
void zbSpanLoop(uint32_t* start, uint32_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                const int64_t*, const int64_t*, const double* leftReals, const double* rightReals,
                const zbcolor::InterpRGB8&)
{
    const int64_t n = end - start;
    if (n < 1)
        return;
    const double reciprocal = 1.0 / static_cast<double>(n);
    const double rs = (rightReals[0] - leftReals[0]) * reciprocal;
    const double gs = (rightReals[1] - leftReals[1]) * reciprocal;
    const double bs = (rightReals[2] - leftReals[2]) * reciprocal;
    int64_t z = leftDepth;
    int64_t zStep = 0;
    if constexpr (!ConstantDepth)
        zStep = zbspan32::truncTo64(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(rightDepth - leftDepth))) *
                                    reciprocal);
#if defined(__SSE2__)
    __m128d bg = _mm_set_pd(leftReals[1], leftReals[2]), r0 = _mm_set_pd(0.0, leftReals[0]);
    const __m128d bgStep = _mm_set_pd(gs, bs), r0Step = _mm_set_pd(0.0, rs);
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), scale = _mm_set1_pd(255.0);
    for (int64_t k = 0; k < n; ++k) {
        const uint32_t zk = static_cast<uint32_t>(z);
        if (depth[k] >= zk) {
            // max(v, 0) answers 0 for NaN (the second operand); min(v, 1).
            const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_min_pd(_mm_max_pd(bg, zero), one), scale));
            const __m128i high = _mm_cvttpd_epi32(_mm_mul_pd(_mm_min_pd(_mm_max_pd(r0, zero), one), scale));
            __m128i words = _mm_unpacklo_epi64(low, high);   // blue, green, red, 0
            words = _mm_packs_epi32(words, words);
            start[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
            depth[k] = zk;
        }
        if constexpr (!ConstantDepth)
            z += zStep;
        bg = _mm_add_pd(bg, bgStep);
        r0 = _mm_add_pd(r0, r0Step);
    }
#else
    double r = leftReals[0], g = leftReals[1], b = leftReals[2];
    auto channel = [](double v) {
        v = v > 0.0 ? v : 0.0;
        v = v < 1.0 ? v : 1.0;
        return static_cast<uint32_t>(static_cast<int>(v * 255.0));
    };
    for (int64_t k = 0; k < n; ++k) {
        const uint32_t zk = static_cast<uint32_t>(z);
        if (depth[k] >= zk) {
            start[k] = channel(r) << 16 | channel(g) << 8 | channel(b);
            depth[k] = zk;
        }
        if constexpr (!ConstantDepth)
            z += zStep;
        r += rs;
        g += gs;
        b += bs;
    }
#endif
}

// The span loop of Texture8: the general loop's steps and pixels, with the
// texture's arrays and sizes held in locals (the pixel stores cannot change
// them) and constant shifts; a channel outside the int range goes through
// zbPackRGB, as in zbspan32::pack.
template <bool ConstantDepth>
void zbSpanLoop(uint32_t* start, uint32_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                const int64_t* leftInts, const int64_t* rightInts, const double*, const double*,
                const zbcolor::Texture8& policy)
{
    const int64_t n = end - start;
    if (n < 1)
        return;
    const double reciprocal = 1.0 / static_cast<double>(n);
    int64_t u = leftInts[0], v = leftInts[1];
    const int64_t uStep = zbspan32::truncTo64(static_cast<double>(rightInts[0] - leftInts[0]) * reciprocal);
    const int64_t vStep = zbspan32::truncTo64(static_cast<double>(rightInts[1] - leftInts[1]) * reciprocal);
    int64_t z = leftDepth;
    int64_t zStep = 0;
    if constexpr (!ConstantDepth)
        zStep = zbspan32::truncTo64(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(rightDepth - leftDepth))) *
                                    reciprocal);
    const double* const red = policy.texture->red;
    const double* const green = policy.texture->green;
    const double* const blue = policy.texture->blue;
    const uint64_t dim2 = static_cast<uint64_t>(policy.texture->dim2);
    const uint64_t last = static_cast<uint64_t>(policy.texture->dim1) * dim2 - 1;
    const TrueColorPixelInfo* const format = policy.format;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(255.0);
    const __m128i invalid = _mm_set1_epi32(INT32_MIN), lowByte = _mm_set1_epi32(0xFF);
#else
    constexpr double kLimit = 2147483647.0;
#endif
    for (int64_t k = 0; k < n; ++k) {
        const uint32_t zk = static_cast<uint32_t>(z);
        if (depth[k] >= zk) {
            uint64_t at = (static_cast<uint32_t>(v) >> 12) * dim2 + (static_cast<uint32_t>(u) >> 12);
            at = at < last ? at : last;
#if defined(__SSE2__)
            // Truncated channels (blue, green, red, 0); a channel outside the
            // int range or NaN converts to INT_MIN and takes the slow path.
            const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_set_pd(green[at], blue[at]), scale));
            const __m128i high = _mm_cvttpd_epi32(_mm_mul_sd(_mm_set_sd(red[at]), scale));
            const __m128i words = _mm_unpacklo_epi64(low, high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(words, invalid)) == 0) {
                __m128i bytes = _mm_and_si128(words, lowByte);
                bytes = _mm_packs_epi32(bytes, bytes);
                start[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(bytes, bytes)));
            } else {
                start[k] = zbPackRGB(red[at], green[at], blue[at], format);
            }
#else
            const double r = red[at] * 255.0, g = green[at] * 255.0, b = blue[at] * 255.0;
            if (r > -kLimit && r < kLimit && g > -kLimit && g < kLimit && b > -kLimit && b < kLimit)
                start[k] = (static_cast<uint32_t>(static_cast<int>(r)) & 0xFFu) << 16 |
                           (static_cast<uint32_t>(static_cast<int>(g)) & 0xFFu) << 8 |
                           (static_cast<uint32_t>(static_cast<int>(b)) & 0xFFu);
            else
                start[k] = zbPackRGB(red[at], green[at], blue[at], format);
#endif
            depth[k] = zk;
        }
        if constexpr (!ConstantDepth)
            z += zStep;
        u += uStep;
        v += vStep;
    }
}

// ---- the fillers under their names (the general routine) ----------------------------------------------
// Common leading arguments: first pixel, one past the last, depth of the first
// pixel, left and right depth.

inline void zbSpanInterpRGB32(uint32_t* s, uint32_t* e, uint32_t* z, int64_t zl, int64_t zr, const double left[3],
                              const double right[3], const TrueColorPixelInfo* format)
{
    zbSpanLoop<false>(s, e, z, zl, zr, nullptr, nullptr, left, right, zbcolor::InterpRGB(format));
}

inline void zbSpanInterpIndex32(uint32_t* s, uint32_t* e, uint32_t* z, int64_t zl, int64_t zr, double left,
                                double right, const TrueColorPixelInfo* format, const RenderBuffer* b)
{
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    if (n <= 0 || !map)
        return;
    zbSpanLoop<false>(s, e, z, zl, zr, nullptr, nullptr, &left, &right, zbcolor::InterpIndex{map, n, format});
}

inline void zbSpanTexture32(uint32_t* s, uint32_t* e, uint32_t* z, int64_t zl, int64_t zr, int64_t leftU,
                            int64_t rightU, int64_t leftV, int64_t rightV, const RgbTexture* texture,
                            const TrueColorPixelInfo* format)
{
    if (!zbspan32::usableTexture(texture))
        return;
    const int64_t l[2] = {leftU, leftV}, r[2] = {rightU, rightV};
    zbSpanLoop<false>(s, e, z, zl, zr, l, r, nullptr, nullptr, zbcolor::Texture{texture, format});
}
