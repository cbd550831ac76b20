// The Z-buffer's fast path for flat faces of a patch: a face whose vertices
// all lie at one depth (parallel to the screen) and that needs one colour is
// drawn as one byte mask instead of being cut into triangles. Also the
// storage of the triangle list the hit test reads.
#pragma once

#include <cstdint>
#include <vector>

#include "axes/axes_pixels.h"   // PixelPoint
#include "platform/wm/color.h"
#include "platform/wm/drawing.h"   // wmPoint

struct RenderBuffer;

// The device polygon of the face's n vertices (0-based rows of the device
// points), points truncated toward zero, and the depth of its first vertex.
// False when a vertex lies at another depth or has an x or y outside
// -32768 .. 32767.
bool patch_FlatFacePolygon(const PixelPoint* points, const int* vertices, int n, std::vector<wmPoint>* polygon,
                           double* depth);
// Draws the face through a mask: the polygon clipped to the buffer's clip
// rectangle, made into a byte mask and drawn at the first vertex's depth by
// maskRGB with the colour, or by maskIndex with the index when the colour is
// null. False, drawing nothing, when patch_FlatFacePolygon refuses the face.
bool patch_DrawFlatFaceMask(RenderBuffer* buffer, const PixelPoint* points, const int* vertices, int n,
                            ColorPtr color, double index);

// Room in the list for (columns - 2) x faces triangles of 3 vertex rows; false
// (the list left empty) when it cannot be had.
bool patch_ReserveTriangleList(std::vector<int32_t>& list, int columns, int faces);
// Tests: every later reservation fails while on.
void patch_SetTriangleStorageFailureForTest(bool fail);
