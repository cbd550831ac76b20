// Painters drawing of a patch, face by face through one static device
// polygon (plot/patch_render_face.cpp). patch_Render itself is declared in
// plot/patch.h.
#pragma once

#include "objects/valuetypes.h"   // Rect

struct GObject;
struct GOTransformResult;
struct DevicePoly;

// Drops the triangle list and draws face f (0-based row of Faces) when it
// names any vertex.
void patch_RenderFace(GObject* patch, int face, GOTransformResult* result);
// Fills the static device polygon of face f with its n vertices and draws it:
// devPolyClipAndDraw for FaceColor "interp", devPolyDraw otherwise.
void patch_PaintFace(GObject* patch, int face, int n, GOTransformResult* result);

// Tests: the drawing of a filled record replaced by fn (clipped tells which of
// the two calls the record would have gone to, rect the clip rectangle);
// null puts the drawing back. The record and its arrays live for the call only.
using PatchPolyDrawFn = void (*)(DevicePoly* poly, bool clipped, Rect rect, GObject* patch);
void patchSetPolyDrawForTest(PatchPolyDrawFn fn);

// patch_Render's work: face f, or every face in row order for -1. Without a
// Transform result the patch is checked (OkToRender, warning) and transformed
// for the call, and every face drawn.
void patch_RenderFaces(GObject* patch, int face, GOTransformResult* result);
