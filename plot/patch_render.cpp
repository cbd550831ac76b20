// The normals of patches (not built yet: none are computed; see the README's
// list of what the system does not do yet) and the painters entry point,
// whose faces are drawn by plot/patch_render_face.cpp.
#include "plot/patch.h"
#include "plot/patch_render.h"

void patch_ComputeNormals(GObject*) {}

void patch_Render(GObject* patch, int face, GOTransformResult* result, int) { patch_RenderFaces(patch, face, result); }
