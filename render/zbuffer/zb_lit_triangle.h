// The lit triangles of the true-colour buffer: the clip partners of the
// interpolated and textured triangles, and the lit rasterisers that the lit
// dispatchers (the slot workers of renderbuffer_workers.h) choose by lighting
// mode, with their clip partners. A clip partner answers true when the
// triangle is inside and may be rasterised unchanged, and false when it has
// drawn the clipped pieces or found nothing to draw.
#pragma once

#include "render/zbuffer/renderbuffer_workers.h"

using ZbV = const RenderVertex*;
#define ZB_LIT_ARGS LitTriangle*, LightingMaterial*, LightingViewer*, LightList*

bool zbRgbTriangleInterpRGBClip(RenderBuffer*, ZbV, ZbV, ZbV, const VertexColors*);
bool zbRgbTriangleInterpIndexClip(RenderBuffer*, ZbV, ZbV, ZbV, double, double, double);
bool zbRgbTriangleTextureRGBClip(RenderBuffer*, ZbV, ZbV, ZbV, const TextureCoords*, const RgbTexture*);

// The lit rasterisers (called directly by the dispatchers).
ZB_SLOT_TYPE(litTriangleRGB) zbRgbLitTriangleRGBPhong;
ZB_SLOT_TYPE(litTriangleInterpRGB) zbRgbLitTriangleInterpRGBPhong;
ZB_SLOT_TYPE(litTriangleInterpIndex) zbRgbLitTriangleInterpIndexFlat, zbRgbLitTriangleInterpIndexGouraud,
    zbRgbLitTriangleInterpIndexPhong;
ZB_SLOT_TYPE(litTriangleTextureRGB) zbRgbLitTriangleTextureRGBFlat, zbRgbLitTriangleTextureRGBGouraud,
    zbRgbLitTriangleTextureRGBPhong;

// Their clip partners.
bool zbRgbLitTriangleRGBPhongClip(RenderBuffer*, ZbV, ZbV, ZbV, ColorPtr, ZB_LIT_ARGS);
bool zbRgbLitTriangleInterpRGBPhongClip(RenderBuffer*, ZbV, ZbV, ZbV, const VertexColors*, ZB_LIT_ARGS);
bool zbRgbLitTriangleInterpIndexFlatClip(RenderBuffer*, ZbV, ZbV, ZbV, double, double, double, ZB_LIT_ARGS);
bool zbRgbLitTriangleInterpIndexGouraudClip(RenderBuffer*, ZbV, ZbV, ZbV, double, double, double, ZB_LIT_ARGS);
bool zbRgbLitTriangleInterpIndexPhongClip(RenderBuffer*, ZbV, ZbV, ZbV, double, double, double, ZB_LIT_ARGS);
bool zbRgbLitTriangleTextureRGBFlatClip(RenderBuffer*, ZbV, ZbV, ZbV, const TextureCoords*, const RgbTexture*,
                                        ZB_LIT_ARGS);
bool zbRgbLitTriangleTextureRGBGouraudClip(RenderBuffer*, ZbV, ZbV, ZbV, const TextureCoords*, const RgbTexture*,
                                           ZB_LIT_ARGS);
bool zbRgbLitTriangleTextureRGBPhongClip(RenderBuffer*, ZbV, ZbV, ZbV, const TextureCoords*, const RgbTexture*,
                                         ZB_LIT_ARGS);
