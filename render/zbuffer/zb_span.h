// The span fillers of the triangle rasterisers: one call fills one scanline
// from start (included) to end (excluded), left to right, with the depth
// stepped from the left depth to the right depth and the unsigned depth test
// (a pixel is written when the stored depth is greater than or equal to its
// own, and its depth is stored with it).
//
// Each filler is one template over its depth policy: ConstantDepth = false is
// the general routine, always right; ConstantDepth = true is the variant for
// spans whose depth does not change (left depth = right depth, which holds for
// every span of a triangle whose three depths are equal). The rasteriser picks
// the variant once per triangle; tests check each variant against the general
// routine on the same input.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/zbuffer/renderbuffer.h"

// The low byte of trunc(value); NaN and infinities give 0.
inline uint8_t zbLowByte(double value)
{
    // The int range converts directly (truncating toward zero); beyond it the
    // low byte comes from the remainder, and NaN and infinities give 0.
    if (value > -2147483648.0 && value < 2147483648.0)
        return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu);
    if (!std::isfinite(value))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(std::fmod(std::trunc(value), 256.0)) & 0xFF);
}

namespace zbspan {

// The depth step of a span: (right - left) / length truncated toward zero, 0
// below one pixel.
inline int64_t depthStep(int64_t left, int64_t right, int64_t length)
{
    return length >= 1 ? (right - left) / length : 0;
}

// Runs f(k) for every pixel k of the span whose depth passes, storing the depth.
template <bool ConstantDepth, typename F>
inline void forDepthPassing(uint32_t* depth, int64_t length, int64_t leftDepth, int64_t rightDepth, F&& f)
{
    if constexpr (ConstantDepth) {
        const uint32_t z = static_cast<uint32_t>(leftDepth);
        for (int64_t k = 0; k < length; ++k) {
            if (depth[k] >= z) {
                depth[k] = z;
                f(k);
            }
        }
    } else {
        const int64_t step = depthStep(leftDepth, rightDepth, length);
        int64_t z = leftDepth;
        for (int64_t k = 0; k < length; ++k, z += step) {
            const uint32_t zk = static_cast<uint32_t>(z);
            if (depth[k] >= zk) {
                depth[k] = zk;
                f(k);
            }
        }
    }
}

} // namespace zbspan

template <bool ConstantDepth>
void zbSpanFlat8T(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth, uint8_t color)
{
    if (end <= start)
        return;
    zbspan::forDepthPassing<ConstantDepth>(depth, end - start, leftDepth, rightDepth,
                                           [&](int64_t k) { start[k] = color; });
}

template <bool ConstantDepth>
void zbSpanFlat32T(uint32_t* start, uint32_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                   const double rgb[3], const TrueColorPixelInfo* format)
{
    if (end <= start)
        return;
    const uint32_t pixel = zbPackColor(rgb, format);   // once per span
    zbspan::forDepthPassing<ConstantDepth>(depth, end - start, leftDepth, rightDepth,
                                           [&](int64_t k) { start[k] = pixel; });
}

template <bool ConstantDepth>
void zbSpanInterpIndex8T(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                         double leftValue, double rightValue)
{
    if (end <= start)
        return;
    const int64_t length = end - start;
    const double step = (rightValue - leftValue) / static_cast<double>(length);
    // The value steps for every pixel, written or not.
    double value = leftValue;
    const int64_t zStep = ConstantDepth ? 0 : zbspan::depthStep(leftDepth, rightDepth, length);
    int64_t z = leftDepth;
    for (int64_t k = 0; k < length; ++k) {
        const uint32_t zk = static_cast<uint32_t>(z);
        if (depth[k] >= zk) {
            depth[k] = zk;
            start[k] = zbLowByte(value);
        }
        if constexpr (!ConstantDepth)
            z += zStep;
        value += step;
    }
}

// The texel of 20.12 coordinates: (v >> 12) x dim2 + (u >> 12), the shifts on
// the unsigned 32-bit values, formed without wrapping and clamped to the last
// texel.
inline uint8_t zbTexel8(const IndexTexture* t, int64_t u, int64_t v)
{
    const uint64_t row = static_cast<uint32_t>(v) >> 12;
    const uint64_t column = static_cast<uint32_t>(u) >> 12;
    const uint64_t last = static_cast<uint64_t>(t->dim1) * static_cast<uint64_t>(t->dim2) - 1;
    const uint64_t at = row * static_cast<uint64_t>(t->dim2) + column;
    return t->index[at < last ? at : last];
}

template <bool ConstantDepth>
void zbSpanTexture8T(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                     int64_t leftU, int64_t rightU, int64_t leftV, int64_t rightV, const IndexTexture* texture)
{
    if (end <= start || !texture || !texture->index || texture->dim1 <= 0 || texture->dim2 <= 0)
        return;
    const int64_t length = end - start;
    const int64_t stepU = static_cast<int64_t>(std::trunc(static_cast<double>(rightU - leftU) / length));
    const int64_t stepV = static_cast<int64_t>(std::trunc(static_cast<double>(rightV - leftV) / length));
    zbspan::forDepthPassing<ConstantDepth>(depth, length, leftDepth, rightDepth, [&](int64_t k) {
        start[k] = zbTexel8(texture, leftU + k * stepU, leftV + k * stepV);
    });
}

// The general routines under the names the rasterisers are specified with.
inline void zbSpanFlat8(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                        uint8_t color)
{
    zbSpanFlat8T<false>(start, end, depth, leftDepth, rightDepth, color);
}
inline void zbSpanFlat32(uint32_t* start, uint32_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                         const double rgb[3], const TrueColorPixelInfo* format)
{
    zbSpanFlat32T<false>(start, end, depth, leftDepth, rightDepth, rgb, format);
}
inline void zbSpanInterpIndex8(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                               double leftValue, double rightValue)
{
    zbSpanInterpIndex8T<false>(start, end, depth, leftDepth, rightDepth, leftValue, rightValue);
}
inline void zbSpanTexture8(uint8_t* start, uint8_t* end, uint32_t* depth, int64_t leftDepth, int64_t rightDepth,
                           int64_t leftU, int64_t rightU, int64_t leftV, int64_t rightV, const IndexTexture* texture)
{
    zbSpanTexture8T<false>(start, end, depth, leftDepth, rightDepth, leftU, rightU, leftV, rightV, texture);
}
