// The lit faces and edges of a patch in the Z-buffer. See plot/patch_lit.h.
#include "plot/patch_lit.h"

#include "axes/axes_accessors.h"
#include "objects/commonprops.h"
#include "platform/nx.h"

namespace {

// Normals of the wrong shape are not read (the vertices get zero normals).
const double* normalsOf(const nxArray* a, size_t rows)
{
    // The size must match exactly, because multiplied reads three columns with rows as the stride
    // and checks no bounds.
    if (!a || !nxIsDouble(a) || nxGetNumberOfElements(a) != rows * 3)
        return nullptr;
    return nxGetPr(a);
}

// The division relies on patchLitBegin having replaced zero ratios by 1. With a z ratio of 2, a
// vertex at z = 4 is lit as if at z = 2.
void setPosition(const PatchLit& lit, double out[3], int v)
{
    const nxArray* vertices = lit.d->vertices;
    const size_t nv = nxGetM(vertices), r = static_cast<size_t>(v);
    const double* x = nxGetPr(vertices);
    out[0] = x[r] / lit.ratio.x;
    out[1] = x[r + nv] / lit.ratio.y;
    out[2] = (nxGetN(vertices) == 3 ? x[r + 2 * nv] : 0.0) / lit.ratio.z;
}

// Positions are divided by the ratio, so normals must be multiplied by it to stay perpendicular to
// the surface. With a z ratio of 2, the direction (1, 0, 2) becomes (1, 0, 1) and its normal (-2,
// 0, 1) becomes (-2, 0, 2), still at right angles. The length is not restored to 1 here.
void multiplied(const PatchLit& lit, double out[3], const double* normals, size_t rows, size_t r)
{
    for (size_t c = 0; c < 3; ++c)
        out[c] = normals ? normals[r + c * rows] : 0.0;
    out[0] *= lit.ratio.x;
    out[1] *= lit.ratio.y;
    out[2] *= lit.ratio.z;
}

void setVertexNormal(const PatchLit& lit, double out[3], int v)
{
    multiplied(lit, out, lit.vertexNormals, static_cast<size_t>(lit.nv), static_cast<size_t>(v));
}

// The colour is written into the one scratch object and that object is returned, so it holds only
// until the next call.
ColorPtr rgbOf(const PatchLitColors& colors, int row)
{
    const size_t n = static_cast<size_t>(colors.rows), r = static_cast<size_t>(row);
    set_ColorPtr_rgb(colors.scratch, colors.rgb[r], colors.rgb[r + n], colors.rgb[r + 2 * n]);
    return colors.scratch;
}

// Gathers one colour per vertex row, for three corners of a triangle or two ends of an edge;
// entries not filled stay zero.
VertexColors colorsOf(const PatchLitColors& colors, const int* v, int count)
{
    VertexColors out{};
    const size_t n = static_cast<size_t>(colors.rows);
    for (int t = 0; t < count; ++t) {
        const size_t r = static_cast<size_t>(v[t]);
        out.red[t] = colors.rgb[r];
        out.green[t] = colors.rgb[r + n];
        out.blue[t] = colors.rgb[r + 2 * n];
    }
    return out;
}

} // namespace

bool patchLitBegin(PatchLit* lit, GObject* patch, GObject* axes)
{
    PatchClassData* d = patchData(patch);
    if (!lit || !d || !axes || !d->vertices || !d->faces)
        return false;
    LightList* lights = get_axis_lightList(axes);
    if (!lights || lights->count <= 0)
        return false;
    // Filled as a local copy and assigned at the end, so a failed test halfway leaves the caller's
    // record as it was.
    PatchLit s;
    s.lights = lights;
    s.viewer = get_axis_lightingViewer(axes);
    s.material = get_axis_lightingMaterial(axes);
    s.triangle = get_axis_litTriangle(axes);
    if (!s.viewer || !s.material || !s.triangle)
        return false;
    const RealPoint3 r = get_axis_dataAspectRatio(axes);
    // A zero ratio would make setPosition divide by zero, so it counts as 1.
    s.ratio = RealPoint3{r.x != 0.0 ? r.x : 1.0, r.y != 0.0 ? r.y : 1.0, r.z != 0.0 ? r.z : 1.0};
    s.d = d;
    s.nv = static_cast<int>(nxGetM(d->vertices));
    s.nf = static_cast<int>(nxGetM(d->faces));
    // The normals are raw pointers into the patch's arrays, and nv and nf are taken at this
    // moment. The record must therefore be rebuilt after Vertices, Faces or the normals change.
    s.vertexNormals = normalsOf(ggo_VertexNormals(patch), static_cast<size_t>(s.nv));
    s.faceNormals = normalsOf(ggo_FaceNormals(patch), static_cast<size_t>(s.nf));
    s.faceLighting = ggo_FaceLighting(patch);
    s.edgeLighting = ggo_EdgeLighting(patch);
    *lit = s;
    return true;
}

void patchLitTriangle(const PatchLit& lit, RenderBuffer* b, const RenderVertex p[3], const int v[3], int row, int f,
                      const PatchLitColors& colors)
{
    LitTriangle* g = lit.triangle;
    LightingMaterial* mat = lit.material;
    // Run only by the cases that draw, so a face colour that draws nothing leaves the shared
    // triangle and material records alone.
    auto geometry = [&] {
        for (int t = 0; t < 3; ++t) {
            setPosition(lit, g->positions[t], v[t]);
            setVertexNormal(lit, g->normals[t], v[t]);
        }
        // Without usable face normals, or with f outside them, the first corner's normal stands in
        // for the whole triangle.
        if (lit.faceNormals && f >= 0 && f < lit.nf)
            multiplied(lit, g->faceNormal, lit.faceNormals, static_cast<size_t>(lit.nf), static_cast<size_t>(f));
        else
            for (int c = 0; c < 3; ++c)   // the first vertex's normal, already multiplied
                g->faceNormal[c] = g->normals[0][c];
        // Set for each triangle because patchLitEdge writes its own mode into the same material.
        mat->lightingMode = lit.faceLighting;
    };
    switch (lit.d->faceColor.value) {
    case pcEXPLICIT:
        geometry();
        b->ops.litTriangleRGB(b, &p[0], &p[1], &p[2], lit.d->faceColor.color, g, mat, lit.viewer, lit.lights);
        break;
    case pcFLAT:
        geometry();
        // A flat face takes colour row `row`, which the caller chose, while interpolated faces
        // below look up colours by the vertex rows in v. If colors.rgb is null, colors.indices
        // must be set.
        if (colors.rgb)
            b->ops.litTriangleRGB(b, &p[0], &p[1], &p[2], rgbOf(colors, row), g, mat, lit.viewer, lit.lights);
        else
            b->ops.litTriangleIndex(b, &p[0], &p[1], &p[2], colors.indices[row], g, mat, lit.viewer, lit.lights);
        break;
    case pcINTERP:
        geometry();
        if (colors.rgb) {
            const VertexColors vc = colorsOf(colors, v, 3);
            b->ops.litTriangleInterpRGB(b, &p[0], &p[1], &p[2], &vc, g, mat, lit.viewer, lit.lights);
        } else {
            b->ops.litTriangleInterpIndex(b, &p[0], &p[1], &p[2], colors.indices[v[0]], colors.indices[v[1]],
                                          colors.indices[v[2]], g, mat, lit.viewer, lit.lights);
        }
        break;
    default:
        break;
    }
}

// Fills only the first two positions and normals of the shared record; its third corner also stays
// as the last triangle left it.
void patchLitEdge(const PatchLit& lit, RenderBuffer* b, const RenderVertex& p, const RenderVertex& q, int a, int z,
                  const PatchLitColors& colors, bool solid, const DashPattern* pattern, int width)
{
    LitTriangle* g = lit.triangle;
    LightingMaterial* mat = lit.material;
    setPosition(lit, g->positions[0], a);
    setPosition(lit, g->positions[1], z);
    setVertexNormal(lit, g->normals[0], a);
    setVertexNormal(lit, g->normals[1], z);
    mat->lightingMode = lit.edgeLighting;
    const int kind = lit.d->edgeColor.value;
    // An explicit colour and a flat RGB colour both come down to a single colour object, so they
    // share the RGB slots. A flat edge takes the colour of its first vertex, a.
    if (kind == pcEXPLICIT || (kind == pcFLAT && colors.rgb)) {
        ColorPtr c = kind == pcEXPLICIT ? lit.d->edgeColor.color : rgbOf(colors, a);
        if (solid)
            b->ops.litLineRGB(b, &p, &q, c, width, g, mat, lit.viewer, lit.lights);
        else
            b->ops.litLinePatternRGB(b, &p, &q, pattern, c, nullptr, width, g, mat, lit.viewer, lit.lights);
    } else if (kind == pcFLAT) {
        const double i = colors.indices[a];
        // The patterned slot takes an index for each end; passing the same one twice keeps the
        // edge in one colour.
        if (solid)
            b->ops.litLineIndex(b, &p, &q, i, width, g, mat, lit.viewer, lit.lights);
        else
            b->ops.litLinePatternIndex(b, &p, &q, pattern, i, i, width, g, mat, lit.viewer, lit.lights);
    } else if (kind == pcINTERP) {
        // Interpolated edges go to slots that take no dash pattern, so solid and pattern have no
        // effect on them.
        if (colors.rgb) {
            const int ends[2] = {a, z};
            const VertexColors vc = colorsOf(colors, ends, 2);
            b->ops.litLineInterpRGB(b, &p, &q, &vc, width, g, mat, lit.viewer, lit.lights);
        } else {
            b->ops.litLineInterpIndex(b, &p, &q, colors.indices[a], colors.indices[z], width, g, mat, lit.viewer,
                                      lit.lights);
        }
    }
}
