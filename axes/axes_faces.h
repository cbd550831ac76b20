// The axes box as the two renderers see it: the static tables of its six
// faces, the two corner pairs that give each face its screen orientation and
// the four edges along each axis, and the visible-face mask computed from the
// box corners in pixels.
//
// Corner numbering: corner c lies at the high X limit when bit 4 of c is set,
// at the high Y limit when bit 2 is set and at the high Z limit when bit 1 is
// set (corner index 4x + 2y + z).
#pragma once

#include <cstdint>

#include "axes/axes_renderdata.h"   // AxisBoxCorner

// The 6 faces, 4 corners each, in outline order:
// 0 high z, 1 high x, 2 low z, 3 low x, 4 high y, 5 low y.
inline constexpr int kAxesBoxFaces[6][4] = {
    {1, 3, 7, 5},   // 0 high z
    {4, 5, 7, 6},   // 1 high x
    {0, 2, 6, 4},   // 2 low z
    {0, 1, 3, 2},   // 3 low x
    {2, 3, 7, 6},   // 4 high y
    {0, 1, 5, 4},   // 5 low y
};

// Per face two corner pairs (p, q) and (r, s) from a common corner.
inline constexpr int kAxesFaceOrientationPairs[6][2][2] = {
    {{1, 5}, {1, 3}},
    {{5, 4}, {5, 7}},
    {{4, 0}, {4, 6}},
    {{0, 1}, {0, 2}},
    {{3, 7}, {3, 2}},
    {{1, 0}, {1, 5}},
};

// The four box edges along each axis (X, Y, Z), as corner pairs.
inline constexpr int kAxesBoxEdges[3][4][2] = {
    {{0, 4}, {1, 5}, {3, 7}, {2, 6}},
    {{0, 2}, {1, 3}, {4, 6}, {5, 7}},
    {{0, 1}, {4, 5}, {2, 3}, {6, 7}},
};

// Bit i is set when face i's orientation pairs turn positively on screen:
// (xq - xp)(ys - yr) - (yq - yp)(xs - xr) > 0, with the corners in pixels
// (y grows downward). A face seen edge-on has no bit.
int32_t axes_visible_face_mask(const AxisBoxCorner corners[8]);

// Whether face i belongs to the background both renderers paint: the far
// faces, those whose bit is set. This holds for both projections: the
// perspective projection divides by the view depth, which is positive for
// everything in front of the camera, so it keeps the screen orientation of
// the orthographic one and the set bits still name the far faces (the
// complement would be the near faces, which would hide the children).
inline bool axes_face_is_background(int32_t mask, int face) { return ((mask >> face) & 1) != 0; }
