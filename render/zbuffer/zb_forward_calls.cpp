// Interim slot workers of the rasteriser modules that are not built yet: each
// draws nothing. A module that lands defines its workers in its own file and
// deletes their entries here. Entries, by module:
//
//   lighting model     ComputeLitColor, ComputeLightIntensities (reached
//                      through render/zbuffer/zb_lighting.h)
//   masks              zbIndexMaskIndex, zbRgbMaskRGB
#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_lighting.h"

namespace {
using V = const RenderVertex*;
} // namespace


// ---- masks ------------------------------------------------------------------
void zbIndexMaskIndex(RenderBuffer*, const Rect*, double, const uint8_t*, double) {}
void zbRgbMaskRGB(RenderBuffer*, const Rect*, double, const uint8_t*, ColorPtr) {}

// ---- the lighting model (light module) ------------------------------------------------------------
// Interim: the lit colour is the colour itself; D is 1 and P is 0.
void ComputeLitColor(LitColor* out, const double color[3], const double*, const double*, LightingMaterial*,
                     LightingViewer*, LightList*)
{
    if (out && color)
        *out = LitColor{color[0], color[1], color[2], 0.0};
}

void ComputeLightIntensities(double diffuse[3], double specular[3], const double*, const double*, LightingMaterial*,
                             LightingViewer*, LightList*)
{
    for (int c = 0; c < 3; ++c) {
        if (diffuse)
            diffuse[c] = 1.0;
        if (specular)
            specular[c] = 0.0;
    }
}
