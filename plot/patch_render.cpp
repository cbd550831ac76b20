// Drawing of patches. Not built yet: a patch draws nothing in either
// renderer and computes no normals (see the README's list of what the system
// does not do yet).
#include "platform/ut.h"
#include "plot/patch.h"

void patch_ComputeNormals(GObject*) {}

void patch_Render(GObject*, int, GOTransformResult*, int) {}

void patch_ZbufferRender(GObject* patch, GOTransformResult*, RenderBuffer*)
{
    // No triangle list survives a pass that draws nothing: the hit test uses
    // the face polygons.
    if (PatchClassData* d = patchData(patch)) {
        utFree(d->triangles);
        d->triangles = nullptr;
        d->triangleCount = 0;
    }
}
