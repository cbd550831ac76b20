// Interim slot workers of the rasteriser modules that are not built yet: each
// draws nothing. A module that lands defines its workers in its own file and
// deletes their entries here. Entries, by module:
//
//   masks              zbIndexMaskIndex, zbRgbMaskRGB
#include "render/zbuffer/renderbuffer_workers.h"

namespace {
using V = const RenderVertex*;
} // namespace


// ---- masks ------------------------------------------------------------------
void zbIndexMaskIndex(RenderBuffer*, const Rect*, double, const uint8_t*, double) {}
void zbRgbMaskRGB(RenderBuffer*, const Rect*, double, const uint8_t*, ColorPtr) {}
