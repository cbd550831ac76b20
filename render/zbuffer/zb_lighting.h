// The lighting model as the Z-buffer's lit operations reach it: the two calls
// of the light module (ComputeLitColor, ComputeLightIntensities) behind a pair
// of function pointers that tests may replace with a fake model.
// The model itself: plot/lighting_model.cpp.
#pragma once

#include "axes/axes_lighting.h"

// The lit colour: red, green, blue (each at most 1) and a fourth value no user reads.
struct LitColor {
    double red, green, blue, unused;
};

void ComputeLitColor(LitColor* out, const double color[3], const double normal[3], const double point[3],
                     LightingMaterial* material, LightingViewer* viewer, LightList* lights);
// D and P are not clamped.
void ComputeLightIntensities(double diffuse[3], double specular[3], const double normal[3], const double point[3],
                             LightingMaterial* material, LightingViewer* viewer, LightList* lights);

typedef void (*zbComputeLitColorFcn)(LitColor*, const double*, const double*, const double*, LightingMaterial*,
                                     LightingViewer*, LightList*);
typedef void (*zbComputeLightIntensitiesFcn)(double*, double*, const double*, const double*, LightingMaterial*,
                                             LightingViewer*, LightList*);
// The calls the lit operations make (the two above unless a test replaced them).
zbComputeLitColorFcn zbLitColorFcn();
zbComputeLightIntensitiesFcn zbLightIntensitiesFcn();
// Tests: a fake lighting model; null restores the real calls.
void zbSetLightingModelForTest(zbComputeLitColorFcn litColor, zbComputeLightIntensitiesFcn intensities);
