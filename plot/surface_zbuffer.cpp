// surface_ZbufferRender: a surface into the Z-buffer's render buffer. Each
// quadrilateral (i, j), columns outer and rows inner, draws its faces as the
// two triangles T1 = (P00, P10, P11) and T2 = (P00, P01, P11), then its mesh
// lines (P00-P10 along the column, P00-P01 along the row); the lines of the
// last row and the last column come from two extra passes. Faces are pushed
// back by the surface's FaceOffsetFactor and FaceOffsetBias, so that mesh
// lines at the faces' depth stay in front.
//
// While the axes has lights in its list the faces and lines go to the lit
// slots instead (plot/surface_lit.h).
#include <cmath>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/color.h"
#include "platform/wm/text.h"
#include "plot/markers_zbuffer.h"
#include "plot/surface_internal.h"
#include "plot/surface_lit.h"
#include "plot/surface_zbuffer.h"
#include "plot/zbuffer_object_steps.h"
#include "render/zbuffer/zb_line.h"

namespace {

constexpr double kInvalid = -32768.0;

GObject* parentAxes(GObject* o)
{
    GObject* p = goParentObject(o);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

bool isMapped(int kind) { return kind == sfFLAT || kind == sfINTERP; }

// The state of one draw.
struct Draw {
    RenderBuffer* b = nullptr;
    SurfaceClassData* d = nullptr;
    const PixelPoint* points = nullptr;
    int m = 0, n = 0;
    SurfaceColorData colors{};
    SurfaceTexture texture{};
    bool drawFaces = true;
    bool drawLines = false;
    bool allValid = false;
    bool needColors = false;
    bool solid = true;
    DashPattern pattern{};
    int width = 0;
    ColorPtr scratch = nullptr;   // the colour of a cell handed to an RGB slot
    bool lit = false;             // the axes has lights: lit faces and lines
    SurfaceLit light{};

    bool pointValid(int i, int j) const { return points[i + static_cast<size_t>(j) * m].x != kInvalid; }
    RenderVertex vertex(int i, int j) const
    {
        const PixelPoint& p = points[i + static_cast<size_t>(j) * m];
        return RenderVertex{utRound(settled(p.x)), utRound(settled(p.y)), p.depth};
    }
    // A device coordinate held to 2^-20 of a pixel before it is rounded. Grid
    // points that are one point in the data but were computed apart (the two
    // edges of a closed surface's seam, sin(2 pi) against 0) land 1e-13 on
    // either side of a half pixel; rounded as they are they fall one pixel
    // apart and leave a row of background between the faces that meet there.
    static double settled(double v)
    {
        constexpr double kGrid = 1048576.0;
        return std::fabs(v) < 1e9 ? std::nearbyint(v * kGrid) / kGrid : v;
    }
    ColorPtr colorOf(const SurfaceCell& c)
    {
        set_ColorPtr_rgb(scratch, c.rgb[0], c.rgb[1], c.rgb[2]);
        return scratch;
    }
};

// The four colours of quad (i, j): c00 its own cell; c10, c01 and c11 the
// neighbouring cells, each c00 where the CData has no such row or column.
struct QuadColors {
    SurfaceCell c00, c10, c01, c11;
};

QuadColors quadColors(const Draw& s, int i, int j)
{
    QuadColors q;
    q.c00 = surfaceCell(s.colors, i, j);
    const bool nextRow = i + 1 < s.colors.rows, nextColumn = j + 1 < s.colors.columns;
    q.c10 = nextRow ? surfaceCell(s.colors, i + 1, j) : q.c00;
    q.c01 = nextColumn ? surfaceCell(s.colors, i, j + 1) : q.c00;
    q.c11 = nextRow && nextColumn ? surfaceCell(s.colors, i + 1, j + 1) : q.c00;
    return q;
}

// ---- faces -------------------------------------------------------------------------------------

void flatTriangles(Draw& s, const RenderVertex* p, const SurfaceCell& c)
{
    // p: P00, P10, P11, P01
    RenderBuffer* b = s.b;
    if (s.colors.trueColor) {
        ColorPtr color = s.colorOf(c);
        b->ops.triangleRGB(b, &p[0], &p[1], &p[2], color);
        b->ops.triangleRGB(b, &p[0], &p[3], &p[2], color);
    } else {
        b->ops.triangleIndex(b, &p[0], &p[1], &p[2], c.index);
        b->ops.triangleIndex(b, &p[0], &p[3], &p[2], c.index);
    }
}

void quadFaces(Draw& s, int i, int j, const RenderVertex* p, const QuadColors& q)
{
    RenderBuffer* b = s.b;
    if (s.lit) {
        const SurfaceLitQuad quad{i, j, p, {&q.c00, &q.c10, &q.c11, &q.c01}};
        surfaceLitFaces(s.light, b, quad, s.colors, s.texture, s.scratch);
        return;
    }
    switch (s.d->faceColor.value) {
    case sfEXPLICIT:
        b->ops.triangleRGB(b, &p[0], &p[1], &p[2], s.d->faceColor.color);
        b->ops.triangleRGB(b, &p[0], &p[3], &p[2], s.d->faceColor.color);
        break;
    case sfFLAT:
        if (q.c00.valid)
            flatTriangles(s, p, q.c00);
        break;
    case sfINTERP:
        if (!(q.c00.valid && q.c10.valid && q.c01.valid && q.c11.valid))
            break;
        if (s.colors.trueColor) {
            const VertexColors t1 = surfaceVertexColors({&q.c00, &q.c10, &q.c11});
            const VertexColors t2 = surfaceVertexColors({&q.c00, &q.c01, &q.c11});
            b->ops.triangleInterpRGB(b, &p[0], &p[1], &p[2], &t1);
            b->ops.triangleInterpRGB(b, &p[0], &p[3], &p[2], &t2);
        } else {
            b->ops.triangleInterpIndex(b, &p[0], &p[1], &p[2], q.c00.index, q.c10.index, q.c11.index);
            b->ops.triangleInterpIndex(b, &p[0], &p[3], &p[2], q.c00.index, q.c01.index, q.c11.index);
        }
        break;
    case sfTEXTURE: {
        if (!s.texture.made)
            break;
        // Texel positions of the corners, kept inside the texture.
        const double shrink = 1.0 - utGetEps();
        const double u0 = j / double(s.n - 1) * s.colors.columns * shrink;
        const double u1 = (j + 1) / double(s.n - 1) * s.colors.columns * shrink;
        const double v0 = i / double(s.m - 1) * s.colors.rows * shrink;
        const double v1 = (i + 1) / double(s.m - 1) * s.colors.rows * shrink;
        const TextureCoords t1{{u0, u0, u1}, {v0, v1, v1}};   // P00, P10, P11
        const TextureCoords t2{{u0, u1, u1}, {v0, v1, v0}};   // P00, P11, P01
        if (s.texture.isIndex) {
            b->ops.triangleTextureIndex(b, &p[0], &p[1], &p[2], &t1, &s.texture.index);
            b->ops.triangleTextureIndex(b, &p[0], &p[2], &p[3], &t2, &s.texture.index);
        } else {
            b->ops.triangleTextureRGB(b, &p[0], &p[1], &p[2], &t1, &s.texture.rgb);
            b->ops.triangleTextureRGB(b, &p[0], &p[2], &p[3], &t2, &s.texture.rgb);
        }
        break;
    }
    default:
        break;
    }
}

// ---- mesh lines ----------------------------------------------------------------------------------

// One mesh segment from a to z (grid points a and z), coloured by the cell
// of a ("flat") or by both ends ("interp").
struct GridEnds {
    int ia, ja, iz, jz;
};
void segment(Draw& s, const RenderVertex& a, const RenderVertex& z, const SurfaceCell& ca, const SurfaceCell& cz,
             GridEnds ends)
{
    RenderBuffer* b = s.b;
    if (s.lit) {
        const SurfaceLitSegment seg{&a, &z, ends.ia, ends.ja, ends.iz, ends.jz, &ca, &cz};
        surfaceLitSegment(s.light, b, seg, s.colors.trueColor, s.solid, &s.pattern, s.width, s.scratch);
        return;
    }
    switch (s.d->edgeColor.value) {
    case sfEXPLICIT:
        if (s.solid)
            b->ops.lineRGB(b, &a, &z, s.d->edgeColor.color, s.width);
        else
            b->ops.linePatternRGB(b, &a, &z, &s.pattern, s.d->edgeColor.color, nullptr, s.width);
        break;
    case sfFLAT:
        if (!ca.valid)
            break;
        if (s.colors.trueColor) {
            ColorPtr color = s.colorOf(ca);
            if (s.solid)
                b->ops.lineRGB(b, &a, &z, color, s.width);
            else
                b->ops.linePatternRGB(b, &a, &z, &s.pattern, color, nullptr, s.width);
        } else if (s.solid) {
            b->ops.lineIndex(b, &a, &z, ca.index, s.width);
        } else {
            // No gap colour: gap pixels are left as they are, whatever index goes with them.
            b->ops.linePatternIndex(b, &a, &z, &s.pattern, ca.index, ca.index, s.width);
        }
        break;
    case sfINTERP:
        if (!(ca.valid && cz.valid))
            break;
        if (s.colors.trueColor) {
            const VertexColors ends = surfaceVertexColors({&ca, &cz});
            b->ops.lineInterpRGB(b, &a, &z, &ends, s.width);
        } else {
            b->ops.lineInterpIndex(b, &a, &z, ca.index, cz.index, s.width);
        }
        break;
    default:
        break;
    }
}

bool rowLines(const Draw& s) { return s.d->meshStyle == 0 || s.d->meshStyle == 1; }
bool columnLines(const Draw& s) { return s.d->meshStyle == 0 || s.d->meshStyle == 2; }

void quadLines(Draw& s, int i, int j, const RenderVertex* p, const QuadColors& q)
{
    // p: P00, P10, P11, P01
    if (columnLines(s))
        segment(s, p[0], p[1], q.c00, q.c10, {i, j, i + 1, j});
    if (rowLines(s))
        segment(s, p[0], p[3], q.c00, q.c01, {i, j, i, j + 1});
    if (!s.allValid) {
        // Next to missing data the neighbours do not draw these: draw them here.
        if (rowLines(s))
            segment(s, p[1], p[2], q.c10, q.c11, {i + 1, j, i + 1, j + 1});
        if (columnLines(s))
            segment(s, p[3], p[2], q.c01, q.c11, {i, j + 1, i + 1, j + 1});
    }
}

// ---- the draw -----------------------------------------------------------------------------------

void prepare(Draw& s, GObject* o, const nxArray* cdata, int classId, GOTransformResult* result)
{
    SurfaceClassData* d = s.d;
    s.colors = surfaceColorData(d, cdata, result);
    const int face = d->faceColor.value, edge = d->edgeColor.value;

    // Lights in effect: the records and the normals of the lit drawing.
    GObject* axes = parentAxes(o);
    s.lit = axes && surfaceLitBegin(&s.light, o, axes, s.m, s.n);
    const bool lit = s.lit;

    // allValid: every point, and every colour when the edges take them.
    s.allValid = true;
    for (int k = 0; k < s.m * s.n && s.allValid; ++k)
        s.allValid = s.points[k].x != kInvalid;
    if (s.allValid && isMapped(edge))
        s.allValid = surfaceAllColorsValid(s.colors);

    // Mesh lines, unless they would look like the faces.
    WindowRecord* window = s.b->window;
    if (!window) {
        GObject* figure = surfaceFigure(o);
        window = figure ? gf_window(figure) : nullptr;
    }
    // Widths travel in 16 bits: a huge LineWidth is held at the largest.
    s.width = zbufferEdgeWidth(window, d->lineWidth);
    const bool sameExplicit = edge != sfEXPLICIT || d->edgeColor.color == d->faceColor.color ||
                              suIsSameColor(d->edgeColor.color, d->faceColor.color);
    const bool likeFaces = edge == face && !lit && s.width < 2 && s.allValid && sameExplicit;
    s.drawLines = edge != sfNONE && d->lineStyle != lsNONE && !likeFaces;
    s.solid = d->lineStyle == lsSOLID;
    if (d->lineStyle >= lsSOLID && d->lineStyle <= lsNONE)
        s.pattern = lineStylePatterns[d->lineStyle];

    // The texture; mapped faces of indexed CData need colormap entries.
    const bool emptyMap = get_ColortablePtr_colormap_length(s.b->colortable) <= 0;
    if (face == sfTEXTURE)
        surfaceMakeTexture(&s.texture, d, s.colors, classId, s.b);
    if (s.colors.indexed && emptyMap && (isMapped(face) || face == sfTEXTURE))
        s.drawFaces = false;
    s.needColors = isMapped(face) || (s.drawLines && isMapped(edge));
}

void drawQuads(Draw& s)
{
    const int m = s.m, n = s.n;
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < m; ++i) {
            if (!s.pointValid(i, j) || !s.pointValid(i + 1, j) || !s.pointValid(i + 1, j + 1) ||
                !s.pointValid(i, j + 1))
                continue;
            const RenderVertex p[4] = {s.vertex(i, j), s.vertex(i + 1, j), s.vertex(i + 1, j + 1), s.vertex(i, j + 1)};
            const QuadColors q = s.needColors ? quadColors(s, i, j) : QuadColors{};
            if (s.drawFaces)
                quadFaces(s, i, j, p, q);
            if (s.drawLines)
                quadLines(s, i, j, p, q);
        }
        // The last row's segment of this column: the far row line of quad (m - 2, j).
        if (s.drawLines && s.allValid && rowLines(s) && m >= 2) {
            const QuadColors q = s.needColors ? quadColors(s, m - 2, j) : QuadColors{};
            segment(s, s.vertex(m - 1, j), s.vertex(m - 1, j + 1), q.c10, q.c11, {m - 1, j, m - 1, j + 1});
        }
    }
    // The last column's segments: the far column lines of quads (i, n - 2).
    if (s.drawLines && s.allValid && columnLines(s) && n >= 2) {
        for (int i = 0; i + 1 < m; ++i) {
            const QuadColors q = s.needColors ? quadColors(s, i, n - 2) : QuadColors{};
            segment(s, s.vertex(i, n - 1), s.vertex(i + 1, n - 1), q.c01, q.c11, {i, n - 1, i + 1, n - 1});
        }
    }
}

} // namespace

void surface_ZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* b)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !b || !result || !result->points || !d->zData)
        return;
    Draw s;
    s.b = b;
    s.d = d;
    s.points = static_cast<const PixelPoint*>(result->points);
    s.m = static_cast<int>(nxGetM(d->zData));
    s.n = static_cast<int>(nxGetN(d->zData));

    // 1. Set-up: CData as doubles, the offsets, the dash phase and the clip.
    const nxArray* cdata = d->cData;
    const int classId = cdata ? static_cast<int>(nxGetClassID(cdata)) : nxUNKNOWN_CLASS;
    nxArray* converted = nullptr;
    const double factor = b->ops.getOffsetFactor(b);
    const double units = b->ops.getOffsetUnits(b);
    try {
        if (cdata && !nxIsEmpty(cdata) && !nxIsDouble(cdata)) {
            converted = nxMustBe(cdata, nxDOUBLE_CLASS);
            cdata = converted;
        }
        s.scratch = create_ColorPtr();
        b->ops.resetDashPhase(b);
        b->ops.setOffsetFactor(b, d->faceOffsetFactor);
        b->ops.setOffsetUnits(b, d->faceOffsetBias);
        zbufferClipToAxes(b, o, parentAxes(o));
        // 2. - 4.
        prepare(s, o, cdata, classId, result);
        // 5., 6.
        drawQuads(s);
        // 7. Point (i, j) is device point i + j m: m points per row, n rows.
        RenderBufferDrawMarkers(o, result, b, s.m, s.n, nullptr);
    } catch (...) {
        b->ops.setOffsetFactor(b, factor);
        b->ops.setOffsetUnits(b, units);
        surfaceFreeTexture(&s.texture);
        destroy_ColorPtr(s.scratch);
        nxDestroyArray(converted);
        throw;
    }
    // 8.
    b->ops.setOffsetFactor(b, factor);
    b->ops.setOffsetUnits(b, units);
    surfaceFreeTexture(&s.texture);
    destroy_ColorPtr(s.scratch);
    nxDestroyArray(converted);
}
