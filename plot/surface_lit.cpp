// The lit faces and mesh lines of a surface in the Z-buffer. See
// plot/surface_lit.h.
#include "plot/surface_lit.h"

#include <cmath>

#include "axes/axes_accessors.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/surface_internal.h"

namespace {

// Normals of the wrong shape are not read (the corners get none).
const double* normalsOf(const nxArray* a, size_t rows)
{
    // Only class and element count are checked. The readers below take the layout as all x
    // components, then all y, then all z.
    if (!a || !nxIsDouble(a) || nxGetNumberOfElements(a) != rows * 3)
        return nullptr;
    return nxGetPr(a);
}

// Lighting works in coordinates divided by the data aspect ratio. Normals are multiplied by it
// instead, which keeps them perpendicular to the scaled surface: with a z ratio of 2, a height of
// 10 becomes 5 and a normal component of 0.5 becomes 1.
void setPosition(const SurfaceLit& lit, double out[3], int i, int j)
{
    const size_t si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
    const double x = lit.x ? lit.x[si * lit.xi + sj * lit.xj] : surfaceGridX(lit.d, i, j);
    const double y = lit.y ? lit.y[si * lit.yi + sj * lit.yj] : surfaceGridY(lit.d, i, j);
    out[0] = x / lit.ratio.x;
    out[1] = y / lit.ratio.y;
    out[2] = lit.z[si + sj * static_cast<size_t>(lit.m)] / lit.ratio.z;
}

// The steps of XData or YData through the grid: a matrix of the grid's size
// is read at i + j m, anything else as a vector (along j for x, i for y).
void gridSteps(const nxArray* a, const SurfaceClassData* d, bool alongRows, const double** data, size_t* si,
               size_t* sj)
{
    // A missing array leaves the outputs untouched; setPosition uses surfaceGridX or surfaceGridY
    // when the pointer is null.
    if (!a)
        return;
    const size_t m = static_cast<size_t>(surfaceRows(d));
    // For a 3-by-4 grid, point (2, 1) is element 2 + 1 * 3 = 5 of a matrix. As vectors, x steps 0
    // and 1 read element 1, and y steps 1 and 0 read element 2.
    const bool matrix = nxGetM(a) == m && nxGetN(a) == static_cast<size_t>(surfaceColumns(d));
    *data = nxGetPr(a);
    *si = matrix ? 1 : (alongRows ? 1 : 0);
    *sj = matrix ? m : (alongRows ? 0 : 1);
}

// Without vertex normals the result is zero. The scaled normal is not brought back to unit length
// here.
void setVertexNormal(const SurfaceLit& lit, double out[3], int i, int j)
{
    const size_t points = static_cast<size_t>(lit.m) * lit.n, k = i + static_cast<size_t>(j) * lit.m;
    for (int c = 0; c < 3; ++c)
        out[c] = lit.vertexNormals ? lit.vertexNormals[k + c * points] : 0.0;
    out[0] *= lit.ratio.x;
    out[1] *= lit.ratio.y;
    out[2] *= lit.ratio.z;
}

// The lit geometry of one triangle of quad (i, j): corners given as (row, column).
void setTriangle(const SurfaceLit& lit, const int corners[3][2], size_t faceRow)
{
    // The triangle belongs to the axes and is overwritten on every call, so each triangle must be
    // drawn before the next one is set.
    LitTriangle* t = lit.triangle;
    for (int v = 0; v < 3; ++v) {
        setPosition(lit, t->positions[v], corners[v][0], corners[v][1]);
        setVertexNormal(lit, t->normals[v], corners[v][0], corners[v][1]);
    }
    // Face normals are stored per triangle, hence the bound of lit.faces. The fallback below must
    // not be scaled again, as setVertexNormal has already done it.
    if (lit.faceNormals && faceRow < lit.faces) {
        for (int c = 0; c < 3; ++c)
            t->faceNormal[c] = lit.faceNormals[faceRow + c * lit.faces];
        t->faceNormal[0] *= lit.ratio.x;
        t->faceNormal[1] *= lit.ratio.y;
        t->faceNormal[2] *= lit.ratio.z;
    } else {
        // No face normals: the first corner's vertex normal (already multiplied).
        for (int c = 0; c < 3; ++c)
            t->faceNormal[c] = t->normals[0][c];
    }
}

// The returned colour is the scratch object itself, so it holds only until the next call with the
// same scratch.
ColorPtr colorOf(ColorPtr scratch, const SurfaceCell& c)
{
    set_ColorPtr_rgb(scratch, c.rgb[0], c.rgb[1], c.rgb[2]);
    return scratch;
}

} // namespace

// Answers false when lighting can't be done, for instance when the axes has no lights, and then
// leaves *lit untouched. m and n must be the rows and columns of ZData, because z is read at i + j
// m.
bool surfaceLitBegin(SurfaceLit* lit, GObject* surface, GObject* axes, int m, int n)
{
    SurfaceClassData* d = surfaceData(surface);
    if (!lit || !d || !axes || !d->zData)
        return false;
    LightList* lights = get_axis_lightList(axes);
    if (!lights || lights->count <= 0)
        return false;
    SurfaceLit s;
    s.lights = lights;
    s.viewer = get_axis_lightingViewer(axes);
    s.material = get_axis_lightingMaterial(axes);
    s.triangle = get_axis_litTriangle(axes);
    const RealPoint3 r = get_axis_dataAspectRatio(axes);
    // A zero ratio becomes 1, since setPosition divides by it.
    s.ratio = RealPoint3{r.x != 0.0 ? r.x : 1.0, r.y != 0.0 ? r.y : 1.0, r.z != 0.0 ? r.z : 1.0};
    s.d = d;
    s.m = m;
    s.n = n;
    s.vertexNormals = normalsOf(ggo_VertexNormals(surface), static_cast<size_t>(m) * n);
    s.faces = static_cast<size_t>(surfaceSubobjCount(m, n));
    s.faceNormals = normalsOf(ggo_FaceNormals(surface), s.faces);
    s.faceLighting = ggo_FaceLighting(surface);
    s.edgeLighting = ggo_EdgeLighting(surface);
    s.z = nxGetPr(d->zData);
    gridSteps(d->xData, d, false, &s.x, &s.xi, &s.xj);
    gridSteps(d->yData, d, true, &s.y, &s.yi, &s.yj);
    // Tested before the copy to *lit, so a caller never receives a lit state without viewer,
    // material or triangle.
    if (!s.viewer || !s.material || !s.triangle)
        return false;
    *lit = s;
    return true;
}

void surfaceLitFaces(const SurfaceLit& lit, RenderBuffer* b, const SurfaceLitQuad& quad, const SurfaceColorData& colors,
                     const SurfaceTexture& texture, ColorPtr scratch)
{
    const int i = quad.i, j = quad.j;
    const RenderVertex* p = quad.p;
    const SurfaceCell &c00 = *quad.c[0], &c10 = *quad.c[1], &c11 = *quad.c[2], &c01 = *quad.c[3];
    // Quads are numbered down the columns with m - 1 per column, and each owns two face normal
    // rows. With m = 4, quad (1, 2) is q = 1 + 2 * 3 = 7 and uses rows 14 and 15.
    const size_t q = static_cast<size_t>(i) + static_cast<size_t>(j) * (lit.m - 1);
    // Both triangles share the diagonal from P00 to P11. The corner order here must match the
    // order table below, or a vertex would be lit with another corner's position and normal.
    const int t1[3][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}};
    const int t2[3][2] = {{i, j}, {i + 1, j + 1}, {i, j + 1}};
    LitTriangle* g = lit.triangle;
    LightingMaterial* mat = lit.material;
    // The material is shared with surfaceLitSegment, which stores the edge mode in it, so the face
    // mode is set again for each quad.
    mat->lightingMode = lit.faceLighting;
    // Filling the geometry and drawing alternate because both triangles go through the same buffer
    // g.
    auto each = [&](auto&& draw) {
        setTriangle(lit, t1, 2 * q);
        draw(0);
        setTriangle(lit, t2, 2 * q + 1);
        draw(1);
    };
    // The corners of triangle k: (P00, P10, P11) then (P00, P11, P01).
    auto corner = [&](int k, int v) -> const RenderVertex* {
        static const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
        return &p[order[k][v]];
    };
    // Values without a case, such as sfNONE, draw nothing.
    switch (lit.d->faceColor.value) {
    case sfEXPLICIT:
        each([&](int k) {
            b->ops.litTriangleRGB(b, corner(k, 0), corner(k, 1), corner(k, 2), lit.d->faceColor.color, g, mat,
                                  lit.viewer, lit.lights);
        });
        break;
    case sfFLAT:
        // Corner P00 colours the whole quad, so an invalid colour there drops both triangles,
        // whatever the other three corners hold.
        if (!c00.valid)
            break;
        each([&](int k) {
            if (colors.trueColor)
                b->ops.litTriangleRGB(b, corner(k, 0), corner(k, 1), corner(k, 2), colorOf(scratch, c00), g, mat,
                                      lit.viewer, lit.lights);
            else
                b->ops.litTriangleIndex(b, corner(k, 0), corner(k, 1), corner(k, 2), c00.index, g, mat, lit.viewer,
                                        lit.lights);
        });
        break;
    case sfINTERP: {
        // One invalid corner drops the whole quad, even the triangle that does not touch it.
        if (!(c00.valid && c10.valid && c01.valid && c11.valid))
            break;
        const SurfaceCell* cells[2][3] = {{&c00, &c10, &c11}, {&c00, &c11, &c01}};
        each([&](int k) {
            if (colors.trueColor) {
                const VertexColors v = surfaceVertexColors({cells[k][0], cells[k][1], cells[k][2]});
                b->ops.litTriangleInterpRGB(b, corner(k, 0), corner(k, 1), corner(k, 2), &v, g, mat, lit.viewer,
                                            lit.lights);
            } else {
                b->ops.litTriangleInterpIndex(b, corner(k, 0), corner(k, 1), corner(k, 2), cells[k][0]->index,
                                              cells[k][1]->index, cells[k][2]->index, g, mat, lit.viewer, lit.lights);
            }
        });
        break;
    }
    case sfTEXTURE: {
        if (!texture.made)
            break;
        // Texel positions of the corners; lit ones are not pulled inside the texture.
        const double u0 = j / double(lit.n - 1) * colors.columns, u1 = (j + 1) / double(lit.n - 1) * colors.columns;
        // With m = 3 and 10 texture rows, quad row 1 runs from 1 / 2 * 10 = 5 to 2 / 2 * 10 = 10.
        // The last quad therefore ends on the texture's far border.
        const double v0 = i / double(lit.m - 1) * colors.rows, v1 = (i + 1) / double(lit.m - 1) * colors.rows;
        // The coordinates follow the corner order of the two triangles: P00, P10, P11 and then
        // P00, P11, P01.
        const TextureCoords tc[2] = {{{u0, u0, u1}, {v0, v1, v1}}, {{u0, u1, u1}, {v0, v1, v0}}};
        each([&](int k) {
            if (texture.isIndex)
                b->ops.litTriangleTextureIndex(b, corner(k, 0), corner(k, 1), corner(k, 2), &tc[k], &texture.index, g,
                                               mat, lit.viewer, lit.lights);
            else
                b->ops.litTriangleTextureRGB(b, corner(k, 0), corner(k, 1), corner(k, 2), &tc[k], &texture.rgb, g, mat,
                                             lit.viewer, lit.lights);
        });
        break;
    }
    default:
        break;
    }
}

// Draws one mesh line from grid point (ia, ja) to (iz, jz) in the edge colour mode. It reuses the
// axes' triangle and material, so nothing set up for a face survives the call unchanged.
void surfaceLitSegment(const SurfaceLit& lit, RenderBuffer* b, const SurfaceLitSegment& seg, bool trueColor,
                       bool solid, const DashPattern* pattern, int width, ColorPtr scratch)
{
    LitTriangle* g = lit.triangle;
    LightingMaterial* mat = lit.material;
    const RenderVertex *a = seg.a, *z = seg.z;
    const SurfaceCell &ca = *seg.ca, &cz = *seg.cz;
    // Only the first two entries of the triangle are filled, one for each end of the line. Each
    // case runs this after its colour checks, so a skipped segment leaves the shared state alone.
    auto geometry = [&] {
        setPosition(lit, g->positions[0], seg.ia, seg.ja);
        setPosition(lit, g->positions[1], seg.iz, seg.jz);
        setVertexNormal(lit, g->normals[0], seg.ia, seg.ja);
        setVertexNormal(lit, g->normals[1], seg.iz, seg.jz);
        mat->lightingMode = lit.edgeLighting;
    };
    switch (lit.d->edgeColor.value) {
    case sfEXPLICIT:
        geometry();
        if (solid)
            b->ops.litLineRGB(b, a, z, lit.d->edgeColor.color, width, g, mat, lit.viewer, lit.lights);
        else
            b->ops.litLinePatternRGB(b, a, z, pattern, lit.d->edgeColor.color, nullptr, width, g, mat, lit.viewer,
                                     lit.lights);
        break;
    case sfFLAT:
        // The start point alone gives a flat line its colour, so swapping the ends can change the
        // colour or whether the line is drawn.
        if (!ca.valid)
            break;
        geometry();
        if (trueColor) {
            ColorPtr color = colorOf(scratch, ca);
            if (solid)
                b->ops.litLineRGB(b, a, z, color, width, g, mat, lit.viewer, lit.lights);
            else
                b->ops.litLinePatternRGB(b, a, z, pattern, color, nullptr, width, g, mat, lit.viewer, lit.lights);
        } else if (solid) {
            b->ops.litLineIndex(b, a, z, ca.index, width, g, mat, lit.viewer, lit.lights);
        } else {
            b->ops.litLinePatternIndex(b, a, z, pattern, ca.index, ca.index, width, g, mat, lit.viewer, lit.lights);
        }
        break;
    case sfINTERP:
        // Blending needs a colour at both ends. This case does not read solid or pattern, so the
        // line style has no effect here.
        if (!(ca.valid && cz.valid))
            break;
        geometry();
        if (trueColor) {
            const VertexColors ends = surfaceVertexColors({&ca, &cz});
            b->ops.litLineInterpRGB(b, a, z, &ends, width, g, mat, lit.viewer, lit.lights);
        } else {
            b->ops.litLineInterpIndex(b, a, z, ca.index, cz.index, width, g, mat, lit.viewer, lit.lights);
        }
        break;
    default:
        break;
    }
}
