// The lit drawing of a patch in the Z-buffer, used by patch_ZbufferRender
// (plot/patch_zbuffer.cpp) while its axes has a light in its light list.
// Each lit triangle or edge first fills the axes' LitTriangle record with its
// vertices' data coordinates (z = 0 for two-column Vertices) divided by the
// data aspect ratio and their vertex normals multiplied by it, sets the
// material's mode (FaceLighting for faces, EdgeLighting for edges), then goes
// to the buffer's lit slot that matches the unlit one, with the axes'
// material, viewer and light list.
#pragma once

#include "axes/axes_lighting.h"
#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "plot/patch.h"
#include "render/zbuffer/renderbuffer.h"

struct PatchLit {
    LightList* lights = nullptr;
    LightingViewer* viewer = nullptr;
    LightingMaterial* material = nullptr;
    LitTriangle* triangle = nullptr;
    RealPoint3 ratio{1.0, 1.0, 1.0};
    const PatchClassData* d = nullptr;
    int nv = 0, nf = 0;
    const double* vertexNormals = nullptr;   // nv x 3, or null
    const double* faceNormals = nullptr;     // nf x 3, or null
    int faceLighting = 0, edgeLighting = 0;
};

// Lit when the patch's axes has a light in its list: the records, the data
// aspect ratio and the normals (vertex normals computed when missing). False,
// with lit untouched, when there is no light.
bool patchLitBegin(PatchLit* lit, GObject* patch, GObject* axes);

// The colours of the patch as the unlit drawing reads them: the colormap index
// of each colour row, or FaceVertexCData's three columns; scratch is a colour
// the RGB slots may be given.
struct PatchLitColors {
    const double* indices = nullptr;
    const double* rgb = nullptr;
    int rows = 0;
    ColorPtr scratch = nullptr;
};

// Triangle (a, b, c) of face f, whose flat colour is colour row `row`, at the
// device vertices p.
void patchLitTriangle(const PatchLit& lit, RenderBuffer* b, const RenderVertex p[3], const int v[3], int row, int f,
                      const PatchLitColors& colors);

// The edge from vertex a to vertex z at the device vertices p and q. The face
// normal is left as the last face wrote it.
void patchLitEdge(const PatchLit& lit, RenderBuffer* b, const RenderVertex& p, const RenderVertex& q, int a, int z,
                  const PatchLitColors& colors, bool solid, const DashPattern* pattern, int width);
