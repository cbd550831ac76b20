// The painters entry point of patches, whose faces are drawn by
// plot/patch_render_face.cpp.
#include "plot/patch.h"
#include "plot/patch_render.h"

void patch_Render(GObject* patch, int face, GOTransformResult* result, int) { patch_RenderFaces(patch, face, result); }
