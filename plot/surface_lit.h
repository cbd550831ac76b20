// The lit drawing of a surface in the Z-buffer, used by surface_ZbufferRender
// (plot/surface_zbuffer.cpp) while its axes has a light in its light list.
// Each lit triangle or mesh segment first fills the axes' LitTriangle record
// with its corners' data coordinates divided by the data aspect ratio and
// their normals multiplied by it (the face normal too), sets the material's
// mode (FaceLighting for faces, EdgeLighting for lines), then goes to the
// buffer's lit slot that matches the unlit one, with the axes' material,
// viewer and light list.
#pragma once

#include <cstddef>

#include "axes/axes_lighting.h"
#include "objects/valuetypes.h"
#include "plot/surface_zbuffer.h"

struct SurfaceLit {
    LightList* lights = nullptr;
    LightingViewer* viewer = nullptr;
    LightingMaterial* material = nullptr;
    LitTriangle* triangle = nullptr;
    RealPoint3 ratio{1.0, 1.0, 1.0};
    const SurfaceClassData* d = nullptr;
    int m = 0, n = 0;
    const double* vertexNormals = nullptr;   // m x n x 3, or null
    const double* faceNormals = nullptr;     // 2 (m - 1)(n - 1) x 3, or null
    size_t faces = 0;
    int faceLighting = 0, edgeLighting = 0;
    // The grid's data, read once: x of point (i, j) is x[i * xi + j * xj]
    // (a vector XData: xi 0, xj 1), y likewise, z at i + j m; null x or y:
    // through surfaceGridX and surfaceGridY.
    const double* x = nullptr;
    const double* y = nullptr;
    const double* z = nullptr;
    size_t xi = 0, xj = 0, yi = 0, yj = 0;
};

// Lit when the surface's axes has a light in its list: the records, the data
// aspect ratio and the normals (vertex normals computed when missing). False,
// with lit untouched, when there is no light.
bool surfaceLitBegin(SurfaceLit* lit, GObject* surface, GObject* axes, int m, int n);

// The four corners of quad (i, j) in the order P00, P10, P11, P01 and their
// colour cells in the same order.
struct SurfaceLitQuad {
    int i, j;
    const RenderVertex* p;   // 4
    const SurfaceCell* c[4];
};

// The faces of a quad: (P00, P10, P11) with face-normal row 2q, then
// (P00, P11, P01) with row 2q + 1 (q = i + j (m - 1)), as the unlit drawing
// would draw them. scratch is a colour the RGB slots may be given.
void surfaceLitFaces(const SurfaceLit& lit, RenderBuffer* b, const SurfaceLitQuad& quad, const SurfaceColorData& colors,
                     const SurfaceTexture& texture, ColorPtr scratch);

// One mesh segment between grid points (ia, ja) and (iz, jz), coloured as the
// unlit segment would be (ca: the start's cell, cz: the end's).
struct SurfaceLitSegment {
    const RenderVertex* a;
    const RenderVertex* z;
    int ia, ja, iz, jz;
    const SurfaceCell* ca;
    const SurfaceCell* cz;
};
void surfaceLitSegment(const SurfaceLit& lit, RenderBuffer* b, const SurfaceLitSegment& seg, bool trueColor,
                       bool solid, const DashPattern* pattern, int width, ColorPtr scratch);
