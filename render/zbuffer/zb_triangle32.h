// The attribute rasteriser of the true-colour buffer: the triangle steps of
// render/zbuffer/zb_triangle.h carrying per-vertex values into every span, with
// a span filler made of the span loop of render/zbuffer/zb_span32.h and a
// colour policy; and the clip partner that carries the same values into the
// pieces.
//
// Per-vertex values are doubles: the colour policy's fixed-point attributes
// first (texel units, converted to trunc(c x 4096) before the rows), then its
// double attributes. The clip partner interpolates every value in double, so
// texture coordinates are cut before any fixed-point step.
#pragma once

#include <array>

#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_span32.h"
#include "render/zbuffer/zb_triangle.h"

template <class Color>
struct ZbSpan32Policy {
    static constexpr int kInts = Color::kInts, kReals = Color::kReals, kPixelBytes = 4;
    using Vertex = std::array<double, kInts + kReals>;
    Color color;
    void convert(const Vertex& a, int64_t* ints, double* reals) const
    {
        for (int k = 0; k < kInts; ++k)
            ints[k] = zbTruncToInt(a[k] * 4096.0);
        for (int k = 0; k < kReals; ++k)
            reals[k] = a[kInts + k];
    }
    template <bool ConstantDepth>
    void span(RenderBuffer* b, int start, int end, int64_t zl, int64_t zr, const int64_t* li, const int64_t* ri,
              const double* lr, const double* rr) const
    {
        zbSpanLoop<ConstantDepth>(zbRgbPixels(b) + start, zbRgbPixels(b) + end, b->depthBuffer + start, zl, zr, li, ri,
                                  lr, rr, color);
    }
};

// Rasterises an inside triangle with the policy of the given colour.
template <class Color>
void zbRasterize32(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                   const typename ZbSpan32Policy<Color>::Vertex& a1, const typename ZbSpan32Policy<Color>::Vertex& a2,
                   const typename ZbSpan32Policy<Color>::Vertex& a3, const Color& color)
{
    zbRasterizeTriangle(b, v1, v2, v3, a1, a2, a3, ZbSpan32Policy<Color>{color});
}

// The clip partner and the rasteriser together: clips from plane on, drawing
// each piece through itself again (from the next plane on); on an inside
// triangle calls raster(b, v1, v2, v3, a1, a2, a3). Answers what the clip
// partner answered.
template <int NA, class Raster>
bool zbAttributeTriangle(RenderBuffer* b, const RenderVertex* v1, const RenderVertex* v2, const RenderVertex* v3,
                         const std::array<double, NA>& a1, const std::array<double, NA>& a2,
                         const std::array<double, NA>& a3, int plane, const Raster& raster, bool draw = true)
{
    using A = std::array<double, NA>;
    auto again = [&raster](RenderBuffer* b, const RenderVertex* x, const RenderVertex* y, const RenderVertex* z,
                           const A& p, const A& q, const A& r, int next) {
        zbAttributeTriangle<NA>(b, x, y, z, p, q, r, next, raster);
    };
    const bool inside = zbClipPartner<NA>(b, v1, v2, v3, a1, a2, a3, plane, again);
    if (inside && draw)
        raster(b, v1, v2, v3, a1, a2, a3);
    return inside;
}
