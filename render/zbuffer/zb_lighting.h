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

// The records of one drawing prepared once for the many points of a triangle
// or span: the material's numbers, the viewer's ambient colour and view
// vector, and each light's vector and colour as read, with the unit
// directions of a non-local viewer and of the infinite lights worked out.
// Each point then costs only its own share of the model, and its answers are
// those of the two calls above with the same records (which is how those
// calls work). The records must not change while a scene made from them is in
// use. Lights past kLightingSceneLights are read at every point.
constexpr int kLightingSceneLights = 8;
struct LightingSceneLight {
    double vector[3];   // position or direction, as given
    bool local;
    bool usable;        // infinite: the direction could be normalized
    double l[3];        // infinite: the unit direction
    double rgb[3];      // the light's colour (black for none)
};
struct LightingScene {
    bool lit;           // a material and at least one light
    double ambient[3];  // the viewer's ambient colour (black for none)
    double ka, kd, ks, scr, exponent;
    int32_t backFace;
    bool viewerLocal;
    double view[3];     // the view vector (the viewpoint when local), as given
    bool hasView;       // not local: the view vector could be normalized
    double v[3];        // not local: the unit view direction
    int count;          // lights
    const LightSource* lights;
    LightingSceneLight light[kLightingSceneLights];
    bool prepared;      // set by LightingPrepareScene
};
void LightingPrepareScene(LightingScene* scene, const LightingMaterial* material, const LightingViewer* viewer,
                          const LightList* lights);
void LightingSceneLitColor(const LightingScene& scene, LitColor* out, const double color[3], const double normal[3],
                           const double point[3]);
void LightingSceneIntensities(const LightingScene& scene, double diffuse[3], double specular[3],
                              const double normal[3], const double point[3]);
typedef void (*zbComputeLitColorFcn)(LitColor*, const double*, const double*, const double*, LightingMaterial*,
                                     LightingViewer*, LightList*);
typedef void (*zbComputeLightIntensitiesFcn)(double*, double*, const double*, const double*, LightingMaterial*,
                                             LightingViewer*, LightList*);
// The calls the lit operations make (the two above unless a test replaced them).
zbComputeLitColorFcn zbLitColorFcn();
zbComputeLightIntensitiesFcn zbLightIntensitiesFcn();
// True while the calls reach the real model (no test has replaced them): the
// lit operations may then light their points through a LightingScene.
bool zbLightingModelIsReal();
// Tests: a fake lighting model; null restores the real calls.
void zbSetLightingModelForTest(zbComputeLitColorFcn litColor, zbComputeLightIntensitiesFcn intensities);
