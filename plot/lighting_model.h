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

// out := a - b.
void vec3_sub(double out[3], const double a[3], const double b[3]);
double vec3_dot(const double a[3], const double b[3]);
// Divides v in place by its length and answers true; a vector of zero or
// non-finite length becomes [0 0 0] and the answer is false.
bool vec3_normalize(double v[3]);
// Multiplies v in place by s.
void vec3_scale(double v[3], double s);
