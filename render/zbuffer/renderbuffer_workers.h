// The slot workers of both kinds, declared with their slots' types. The device
// operations and the colour-converting forwarders are this folder's
// renderbuffer*.cpp; the rasterisers are the triangle, line, point, mask,
// image and lit modules.
#pragma once

#include <type_traits>

#include "render/zbuffer/renderbuffer.h"

// Declares each worker through the type of the RenderBufferOps slot it fills, so a changed slot
// signature changes the declarations here with it. The macro strips the pointer from the slot's
// type, and the function type that is left can declare a worker but not define one, so each
// definition spells out its own parameters. A definition whose parameter list no longer matches
// becomes a separate overload, and a use of the declared worker then fails to link. Workers that
// share a slot have one type, so a buffer kind can install its own without a cast.
#define ZB_SLOT_TYPE(slot) std::remove_pointer_t<decltype(RenderBufferOps::slot)>

// ---- device operations (renderbuffer.cpp) ----------------------------------------------------
ZB_SLOT_TYPE(blit) zbIndexBlit, zbRgbBlit;
// The comma declares two separate functions of the one slot type, one for each buffer kind.
ZB_SLOT_TYPE(destroy) zbIndexDestroy, zbRgbDestroy;
ZB_SLOT_TYPE(clearColor) zbIndexClearColor, zbRgbClearColor;
// A single worker is declared for this slot, with no kind in its name.
ZB_SLOT_TYPE(clearDepth) zbClearDepth;
ZB_SLOT_TYPE(resetDashPhase) zbIndexResetDashPhase, zbRgbResetDashPhase;
ZB_SLOT_TYPE(resize) zbIndexResize, zbRgbResize;
ZB_SLOT_TYPE(makeWinSysBitData) zbIndexMakeWinSysBitData, zbRgbMakeWinSysBitData;
ZB_SLOT_TYPE(getDepthBuffer) zbIndexGetDepthBuffer, zbRgbGetDepthBuffer;
ZB_SLOT_TYPE(getOffsetFactor) zbGetOffsetFactor;
ZB_SLOT_TYPE(setOffsetFactor) zbSetOffsetFactor;
ZB_SLOT_TYPE(getOffsetUnits) zbGetOffsetUnits;
ZB_SLOT_TYPE(setOffsetUnits) zbSetOffsetUnits;

// ---- forwarders: colour to index, index to colour (renderbuffer_forward.cpp) ------------------
ZB_SLOT_TYPE(triangleRGB) zbIndexTriangleRGB;
ZB_SLOT_TYPE(triangleInterpRGB) zbIndexTriangleInterpRGB;
ZB_SLOT_TYPE(triangleTextureRGB) zbIndexTriangleTextureRGB;
ZB_SLOT_TYPE(trianglePatternRGB) zbIndexTrianglePatternRGB;
ZB_SLOT_TYPE(lineRGB) zbIndexLineRGB;
ZB_SLOT_TYPE(lineInterpRGB) zbIndexLineInterpRGB;
ZB_SLOT_TYPE(lineTextureRGB) zbIndexLineTextureRGB;
ZB_SLOT_TYPE(linePatternRGB) zbIndexLinePatternRGB;
ZB_SLOT_TYPE(pointRGB) zbIndexPointRGB;
ZB_SLOT_TYPE(bumpRGB) zbIndexBumpRGB;
ZB_SLOT_TYPE(maskRGB) zbIndexMaskRGB;
ZB_SLOT_TYPE(circleRGB) zbIndexCircleRGB;
ZB_SLOT_TYPE(ringRGB) zbIndexRingRGB;

// The slots turn the other way in this group: the buffer is true-colour and the call is the index
// form.
ZB_SLOT_TYPE(litTriangleIndex) zbRgbLitTriangleIndex;
ZB_SLOT_TYPE(triangleIndex) zbRgbTriangleIndex;
ZB_SLOT_TYPE(triangleTextureIndex) zbRgbTriangleTextureIndex;
ZB_SLOT_TYPE(trianglePatternIndex) zbRgbTrianglePatternIndex;
ZB_SLOT_TYPE(litLineIndex) zbRgbLitLineIndex;
ZB_SLOT_TYPE(litLinePatternIndex) zbRgbLitLinePatternIndex;
ZB_SLOT_TYPE(lineIndex) zbRgbLineIndex;
ZB_SLOT_TYPE(lineTextureIndex) zbRgbLineTextureIndex;
ZB_SLOT_TYPE(linePatternIndex) zbRgbLinePatternIndex;
ZB_SLOT_TYPE(pointIndex) zbRgbPointIndex;
ZB_SLOT_TYPE(pointAltRGB) zbRgbPointAltRGB;
ZB_SLOT_TYPE(pointAltIndex) zbRgbPointAltIndex;
ZB_SLOT_TYPE(bumpIndex) zbRgbBumpIndex;
ZB_SLOT_TYPE(maskIndex) zbRgbMaskIndex;
ZB_SLOT_TYPE(circleIndex) zbRgbCircleIndex;
ZB_SLOT_TYPE(ringIndex) zbRgbRingIndex;

// ---- triangles --------------------------------------------------------------------------------
ZB_SLOT_TYPE(triangleIndex) zbIndexTriangleIndex;
ZB_SLOT_TYPE(triangleInterpIndex) zbIndexTriangleInterpIndex;
ZB_SLOT_TYPE(triangleTextureIndex) zbIndexTriangleTextureIndex;
ZB_SLOT_TYPE(triangleRGB) zbRgbTriangleRGB;
// interpolated and textured true-colour triangles
ZB_SLOT_TYPE(triangleInterpRGB) zbRgbTriangleInterpRGB;
ZB_SLOT_TYPE(triangleInterpIndex) zbRgbTriangleInterpIndex;
ZB_SLOT_TYPE(triangleTextureRGB) zbRgbTriangleTextureRGB;
// lit triangles
ZB_SLOT_TYPE(litTriangleRGB) zbRgbLitTriangleRGB;
ZB_SLOT_TYPE(litTriangleInterpRGB) zbRgbLitTriangleInterpRGB;
ZB_SLOT_TYPE(litTriangleInterpIndex) zbRgbLitTriangleInterpIndex;
ZB_SLOT_TYPE(litTriangleTextureRGB) zbRgbLitTriangleTextureRGB;

// ---- lines ------------------------------------------------------------------------------------
ZB_SLOT_TYPE(litLineRGB) zbRgbLitLineRGB;
ZB_SLOT_TYPE(litLineInterpRGB) zbRgbLitLineInterpRGB;
ZB_SLOT_TYPE(litLineInterpIndex) zbRgbLitLineInterpIndex;
ZB_SLOT_TYPE(litLinePatternRGB) zbRgbLitLinePatternRGB;
// the lit workers the four dispatchers above choose by lighting mode
ZB_SLOT_TYPE(litLineRGB) zbRgbLitLineRGBPhong;
// A lit worker has the same type as its dispatcher, so the dispatcher can hand on its arguments
// unchanged.
ZB_SLOT_TYPE(litLineInterpRGB) zbRgbLitLineInterpRGBPhong;
ZB_SLOT_TYPE(litLineInterpIndex) zbRgbLitLineInterpIndexFlat, zbRgbLitLineInterpIndexGouraud,
    zbRgbLitLineInterpIndexPhong;
ZB_SLOT_TYPE(litLinePatternRGB) zbRgbLitLinePatternRGBGouraud, zbRgbLitLinePatternRGBPhong;
ZB_SLOT_TYPE(lineIndex) zbIndexLineIndex;
ZB_SLOT_TYPE(lineRGB) zbRgbLineRGB;
// Both kinds interpolate the index along the line but end differently: the indexed worker stores
// its low byte, the true-colour one looks up the colormap and packs the entry.
ZB_SLOT_TYPE(lineInterpIndex) zbIndexLineInterpIndex, zbRgbLineInterpIndex;
ZB_SLOT_TYPE(lineInterpRGB) zbRgbLineInterpRGB;
ZB_SLOT_TYPE(lineTextureIndex) zbIndexLineTextureIndex;
ZB_SLOT_TYPE(lineTextureRGB) zbRgbLineTextureRGB;
// The slot carries two index values; this worker draws with the first and leaves the gap pixels
// untouched.
ZB_SLOT_TYPE(linePatternIndex) zbIndexLinePatternIndex;
// Of the two colours in this slot only the first is used, as with the indexed pattern worker.
ZB_SLOT_TYPE(linePatternRGB) zbRgbLinePatternRGB;

// ---- points, bitmaps, masks, circles and images -------------------------------------------------
ZB_SLOT_TYPE(pointIndex) zbIndexPointIndex;
ZB_SLOT_TYPE(pointRGB) zbRgbPointRGB;
ZB_SLOT_TYPE(bumpIndex) zbIndexBumpIndex;
ZB_SLOT_TYPE(bumpRGB) zbRgbBumpRGB;
ZB_SLOT_TYPE(maskIndex) zbIndexMaskIndex;
ZB_SLOT_TYPE(maskRGB) zbRgbMaskRGB;
ZB_SLOT_TYPE(circleIndex) zbIndexCircleIndex;
ZB_SLOT_TYPE(circleRGB) zbRgbCircleRGB;
ZB_SLOT_TYPE(ringIndex) zbIndexRingIndex;
ZB_SLOT_TYPE(ringRGB) zbRgbRingRGB;
// Both have the same body: the shared routine reads the buffer's kind to choose 1-byte or 4-byte
// pixels, so the source stays an index image in either.
ZB_SLOT_TYPE(imageIndex) zbIndexImageIndex, zbRgbImageIndex;
// Differs from the index form only in telling the shared routine that the source holds true
// colour.
ZB_SLOT_TYPE(imageRGB) zbRgbImageRGB;
