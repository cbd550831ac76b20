// The lighting model: a surface colour, a normal, a point, the material, the
// viewer and the lights of an axes turned into a lit colour (ComputeLitColor),
// or into the ambient-plus-diffuse and specular intensities that a caller
// applies to its colours later (ComputeLightIntensities). Both are declared
// in render/zbuffer/zb_lighting.h, where the Z-buffer's lit operations reach
// them.
//
// The model is a pure function of its arguments: no static state, nothing
// allocated, local copies of every vector (the caller's normal is never
// changed). A direction that cannot be normalized (zero, or of non-finite
// length) counts as zero: a light along it contributes nothing, and a zero
// view vector gives no specular term, so no NaN leaves the model.
#pragma once

#include "render/zbuffer/zb_lighting.h"

#include <cmath>

// The vector helpers are inline: the model calls them a few times per vertex
// or pixel.

// out := a - b.
inline void vec3_sub(double out[3], const double a[3], const double b[3])
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double vec3_dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Multiplies v in place by s.
inline void vec3_scale(double v[3], double s)
{
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
}

namespace lighting_detail {
// vec3_normalize for lengths whose square leaves the safe range: scaled by
// the largest component first, so that large finite vectors do not overflow
// on the way to their length and tiny ones do not underflow.
bool normalizeScaled(double v[3]);
// s to the power e: pow, or for whole e from 1 to 128 repeated squaring.
double specularPower(double s, double e);
} // namespace lighting_detail

// Divides v in place by its length and answers true; a vector of zero or
// non-finite length becomes [0 0 0] and the answer is false.
inline bool vec3_normalize(double v[3])
{
    // Within these bounds no square overflowed, and a square that underflowed
    // is far below the rounding of the sum; NaN and Inf fail both tests.
    const double s = vec3_dot(v, v);
    if (s > 1e-280 && s < 1e280) {
        const double inverse = 1.0 / std::sqrt(s);
        v[0] *= inverse;
        v[1] *= inverse;
        v[2] *= inverse;
        return true;
    }
    return lighting_detail::normalizeScaled(v);
}
