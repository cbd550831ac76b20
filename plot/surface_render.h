// Painters drawing of a surface, one triangle at a time through a device
// polygon (surface_render.cpp). surface_Render itself is declared in
// plot/surface.h.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"
#include "platform/wm/window.h"

struct GObject;
struct GOTransformResult;
struct DevicePoly;

// The triangle of a sub-object number: the quad q = i + j m (less c for a
// T2 number, c = m (n - 1) - 1); the first triangle, T1 (number below c),
// takes quad corners (0, 3, 2) = (P00, P01, P11), T2 takes (0, 1, 2) =
// (P00, P10, P11).
void surface_RenderFaces(GObject* surface, int subobject, GOTransformResult* result);

// Fills the static 3-point device polygon of one triangle and draws it.
// quad: the 4 clamped corners P00, P10, P11, P01; colors: their colormap
// indices (-32768: none; null when no style needs them); cm, cn: the CData
// size; tex: the row positions of rows i and i + 1, then the column positions
// of columns j and j + 1 (texels); indexData: the int texture indices;
// second: T2; q: the quad number; clip: the clip rectangle.
void surface_FillFaceRecord(GObject* surface, const Point* quad, const double* colors, int cm, int cn,
                            const double* tex, const int32_t* indexData, ColortablePtr table, int second, int q,
                            int m, int n, Rect clip);

// The filling alone (what surface_FillFaceRecord hands to the device polygon
// drawing): the static record, or null when the triangle draws nothing.
// Tests read it.
DevicePoly* surfaceFillFaceRecordOnly(GObject* surface, const Point* quad, const double* colors, int cm, int cn,
                                      const double* tex, const int32_t* indexData, ColortablePtr table, int second,
                                      int q, int m, int n);
