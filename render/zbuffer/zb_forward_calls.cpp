// Interim slot workers of the rasteriser modules that are not built yet: each
// draws nothing. A module that lands defines its workers in its own file and
// deletes their entries here. Entries, by module:
//
//   interpolated and textured true-colour triangles
//                      zbRgbTriangleInterpRGB, zbRgbTriangleInterpIndex,
//                      zbRgbTriangleTextureRGB
//   lit triangles      zbRgbLitTriangleRGB, zbRgbLitTriangleInterpRGB,
//                      zbRgbLitTriangleInterpIndex, zbRgbLitTriangleTextureRGB
//   lines and dashes   zbRgbLitLineRGB, zbRgbLitLineInterpRGB,
//                      zbRgbLitLineInterpIndex, zbRgbLitLinePatternRGB,
//                      zbIndexLineIndex, zbRgbLineRGB, zbIndexLineInterpIndex,
//                      zbRgbLineInterpIndex, zbRgbLineInterpRGB,
//                      zbIndexLineTextureIndex, zbRgbLineTextureRGB,
//                      zbIndexLinePatternIndex, zbRgbLinePatternRGB
//   points, bitmaps, masks, circles, images
//                      zbIndexPointIndex, zbRgbPointRGB, zbIndexBumpIndex,
//                      zbRgbBumpRGB, zbIndexMaskIndex, zbRgbMaskRGB,
//                      zbIndexCircleIndex, zbRgbCircleRGB, zbIndexRingIndex,
//                      zbRgbRingRGB, zbIndexImageIndex, zbRgbImageIndex,
//                      zbRgbImageRGB
#include "render/zbuffer/renderbuffer_workers.h"

namespace {
using V = const RenderVertex*;
} // namespace

#define ZB_LIT LitTriangle*, LightingMaterial*, LightingViewer*, LightList*

// ---- triangles ----------------------------------------------------------------------------------
void zbRgbTriangleInterpRGB(RenderBuffer*, V, V, V, const VertexColors*) {}
void zbRgbTriangleInterpIndex(RenderBuffer*, V, V, V, double, double, double) {}
void zbRgbTriangleTextureRGB(RenderBuffer*, V, V, V, const TextureCoords*, const RgbTexture*) {}
void zbRgbLitTriangleRGB(RenderBuffer*, V, V, V, ColorPtr, ZB_LIT) {}
void zbRgbLitTriangleInterpRGB(RenderBuffer*, V, V, V, const VertexColors*, ZB_LIT) {}
void zbRgbLitTriangleInterpIndex(RenderBuffer*, V, V, V, double, double, double, ZB_LIT) {}
void zbRgbLitTriangleTextureRGB(RenderBuffer*, V, V, V, const TextureCoords*, const RgbTexture*, ZB_LIT) {}

// ---- lines -----------------------------------------------------------------------------------------
void zbRgbLitLineRGB(RenderBuffer*, V, V, ColorPtr, int, ZB_LIT) {}
void zbRgbLitLineInterpRGB(RenderBuffer*, V, V, const VertexColors*, int, ZB_LIT) {}
void zbRgbLitLineInterpIndex(RenderBuffer*, V, V, double, double, int, ZB_LIT) {}
void zbRgbLitLinePatternRGB(RenderBuffer*, V, V, const DashPattern*, ColorPtr, ColorPtr, int, ZB_LIT) {}
void zbIndexLineIndex(RenderBuffer*, V, V, double, int) {}
void zbRgbLineRGB(RenderBuffer*, V, V, ColorPtr, int) {}
void zbIndexLineInterpIndex(RenderBuffer*, V, V, double, double, int) {}
void zbRgbLineInterpIndex(RenderBuffer*, V, V, double, double, int) {}
void zbRgbLineInterpRGB(RenderBuffer*, V, V, const VertexColors*, int) {}
void zbIndexLineTextureIndex(RenderBuffer*, V, V, const TextureCoords*, const IndexTexture*, int) {}
void zbRgbLineTextureRGB(RenderBuffer*, V, V, const TextureCoords*, const RgbTexture*, int) {}
void zbIndexLinePatternIndex(RenderBuffer*, V, V, const DashPattern*, double, double, int) {}
void zbRgbLinePatternRGB(RenderBuffer*, V, V, const DashPattern*, ColorPtr, ColorPtr, int) {}

// ---- points, bitmaps, masks, circles and images ------------------------------------------------------
void zbIndexPointIndex(RenderBuffer*, V, double) {}
void zbRgbPointRGB(RenderBuffer*, V, ColorPtr) {}
void zbIndexBumpIndex(RenderBuffer*, V, const Bump*, double) {}
void zbRgbBumpRGB(RenderBuffer*, V, const Bump*, ColorPtr) {}
void zbIndexMaskIndex(RenderBuffer*, const Rect*, double, const uint8_t*, double) {}
void zbRgbMaskRGB(RenderBuffer*, const Rect*, double, const uint8_t*, ColorPtr) {}
void zbIndexCircleIndex(RenderBuffer*, V, double, double, int) {}
void zbRgbCircleRGB(RenderBuffer*, V, double, ColorPtr, int) {}
void zbIndexRingIndex(RenderBuffer*, V, double, double, double) {}
void zbRgbRingRGB(RenderBuffer*, V, double, double, ColorPtr) {}
void zbIndexImageIndex(RenderBuffer*, const ImagePlacement*, const ImageSource*) {}
void zbRgbImageIndex(RenderBuffer*, const ImagePlacement*, const ImageSource*) {}
void zbRgbImageRGB(RenderBuffer*, const ImagePlacement*, const ImageSource*) {}
