// patch_ZbufferRender, unlit: every face with more than two vertices filled
// (a triangle as it is, a larger face parallel to the screen in one colour as
// one mask, any other cut into ears), its closed outline drawn
// as edges, and markers at the vertices of the faces drawn. Faces are pushed
// back by the patch's FaceOffsetFactor and FaceOffsetBias so that edges at
// the faces' depth stay in front. The triangles drawn are kept for the hit
// test when the faces have more than three columns and no face took a mask.
// While the axes has lights the faces and edges go to the lit slots instead
// (plot/patch_lit.h).
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/color.h"
#include "platform/wm/text.h"
#include "plot/markers_zbuffer.h"
#include "plot/patch.h"
#include "plot/patch_lit.h"
#include "plot/patch_zbuffer_mask.h"
#include "plot/zbuffer_object_steps.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"

namespace {

constexpr double kTolerance = 1e-8;

struct Draw {
    GObject* o = nullptr;
    RenderBuffer* b = nullptr;
    PatchClassData* d = nullptr;
    const PixelPoint* points = nullptr;
    const double* indices = nullptr;   // colormap index per colour row
    const double* rgb = nullptr;       // FaceVertexCData with 3 columns, or null
    int nv = 0, nf = 0, k = 0, colorRows = 0;
    int width = 0;
    bool solid = true;
    DashPattern pattern{};
    ColorPtr scratch = nullptr;
    std::vector<int32_t>* list = nullptr;   // the triangle list being built, or null
    bool maskPath = false;                  // flat faces parallel to the screen drawn as one mask
    bool lit = false;                       // the axes has lights: lit faces and edges
    PatchLit light{};
    int face = 0;                           // the face being drawn
    PatchLitColors litColors() const { return PatchLitColors{indices, rgb, colorRows, scratch}; }

    bool valid(int v) const { return points[v].x != kInvalidPixel; }
    RenderVertex vertex(int v) const { return RenderVertex{utRound(points[v].x), utRound(points[v].y), points[v].depth}; }
    bool colorValid(int row) const
    {
        if (row < 0 || row >= colorRows)
            return false;
        if (rgb) {
            for (int c = 0; c < 3; ++c) {
                const double x = rgb[row + static_cast<size_t>(c) * colorRows];
                if (!(x >= 0.0 && x <= 1.0))
                    return false;
            }
            return true;
        }
        return indices && indices[row] != kInvalidPixel;
    }
    ColorPtr colorOf(int row)
    {
        set_ColorPtr_rgb(scratch, rgb[row], rgb[row + colorRows], rgb[row + 2 * static_cast<size_t>(colorRows)]);
        return scratch;
    }
};

// The cross value of the corner (a, b, c) in device x, y.
double cross(const PixelPoint& a, const PixelPoint& b, const PixelPoint& c)
{
    return (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
}

void drawTriangle(Draw& s, int a, int b, int c, int row)
{
    if (s.list) {
        s.list->push_back(a);
        s.list->push_back(b);
        s.list->push_back(c);
    }
    RenderBuffer* buf = s.b;
    if (!buf)
        return;   // the triangle list alone is being rebuilt
    const RenderVertex p = s.vertex(a), q = s.vertex(b), r = s.vertex(c);
    if (s.lit) {
        const RenderVertex corners[3] = {p, q, r};
        const int v[3] = {a, b, c};
        patchLitTriangle(s.light, buf, corners, v, row, s.face, s.litColors());
        return;
    }
    switch (s.d->faceColor.value) {
    case pcEXPLICIT: buf->ops.triangleRGB(buf, &p, &q, &r, s.d->faceColor.color); break;
    case pcFLAT:
        if (s.rgb)
            buf->ops.triangleRGB(buf, &p, &q, &r, s.colorOf(row));
        else
            buf->ops.triangleIndex(buf, &p, &q, &r, s.indices[row]);
        break;
    case pcINTERP:
        if (s.rgb) {
            VertexColors vc{};
            const int v[3] = {a, b, c};
            for (int t = 0; t < 3; ++t) {
                vc.red[t] = s.rgb[v[t]];
                vc.green[t] = s.rgb[v[t] + s.colorRows];
                vc.blue[t] = s.rgb[v[t] + 2 * static_cast<size_t>(s.colorRows)];
            }
            buf->ops.triangleInterpRGB(buf, &p, &q, &r, &vc);
        } else {
            buf->ops.triangleInterpIndex(buf, &p, &q, &r, s.indices[a], s.indices[b], s.indices[c]);
        }
        break;
    default: break;
    }
}

// Twice the signed area of the face's fan in device space.
double faceOrientation(const Draw& s, const std::vector<int>& v)
{
    double sum = 0.0;
    for (size_t m = 2; m < v.size(); ++m) {
        if (v[m] == v[m - 1] || v[m] == v[0])
            continue;
        sum += cross(s.points[v[0]], s.points[v[m - 1]], s.points[v[m]]);
    }
    return sum;
}

bool blocks(const Draw& s, const std::vector<int>& v, size_t qi, int a, int b, int c, double D)
{
    const PixelPoint &pa = s.points[a], &pb = s.points[b], &pc = s.points[c], &pq = s.points[v[qi]];
    const double e[3] = {cross(pq, pb, pc) * D, cross(pa, pq, pc) * D, cross(pa, pb, pq) * D};
    if (e[0] > kTolerance && e[1] > kTolerance && e[2] > kTolerance)
        return true;
    const size_t n = v.size();
    const PixelPoint& prev = s.points[v[(qi + n - 1) % n]];
    const PixelPoint& next = s.points[v[(qi + 1) % n]];
    auto inner = [&](const PixelPoint& x, int edge) {
        switch (edge) {
        case 0: return cross(x, pb, pc) * D > kTolerance;
        case 1: return cross(pa, x, pc) * D > kTolerance;
        default: return cross(pa, pb, x) * D > kTolerance;
        }
    };
    int zeros = 0;
    for (double x : e)
        zeros += x == 0.0;
    if (zeros >= 2) {
        // q on a corner: the two edges meeting there are the ones q is not on.
        int on[2], m = 0;
        for (int t = 0; t < 3 && m < 2; ++t)
            if (e[t] != 0.0)
                on[m++] = t;
        for (const PixelPoint* nb : {&prev, &next}) {
            bool inside = true;
            for (int t = 0; t < m; ++t)
                inside = inside && inner(*nb, on[t]);
            if (inside && m > 0)
                return true;
        }
        return false;
    }
    if (e[0] >= -kTolerance && e[1] >= -kTolerance && e[2] >= -kTolerance) {
        for (int t = 0; t < 3; ++t)
            if (std::fabs(e[t]) < kTolerance && (inner(prev, t) || inner(next, t)))
                return true;
    }
    return false;
}

void triangulateFace(Draw& s, std::vector<int> v, double orientation, int row)
{
    size_t i = 0;
    while (v.size() >= 3 && i < v.size()) {
        const size_t n = v.size();
        const int a = v[i], b = v[(i + 1) % n], c = v[(i + 2) % n];
        if (n == 3) {
            drawTriangle(s, a, b, c, row);
            return;
        }
        const double D = cross(s.points[a], s.points[b], s.points[c]);
        if (std::fabs(D) < kTolerance) {
            v.erase(v.begin() + static_cast<long>((i + 1) % n));
            if (i >= v.size())
                i = 0;
            continue;
        }
        bool ear = orientation * D > 0.0;
        for (size_t q = 0; ear && q < n; ++q) {
            if (q == i || q == (i + 1) % n || q == (i + 2) % n)
                continue;
            if (blocks(s, v, q, a, b, c, D))
                ear = false;
        }
        if (ear) {
            drawTriangle(s, a, b, c, row);
            v.erase(v.begin() + static_cast<long>((i + 1) % n));
            i = 0;
        } else {
            ++i;
        }
    }
}

bool sameDevicePoint(const PixelPoint& p, const PixelPoint& q) { return p.x == q.x && p.y == q.y && p.depth == q.depth; }

void drawFace(Draw& s, const std::vector<int>& v, int row)
{
    const int n = static_cast<int>(v.size());
    if (n == 3) {
        drawTriangle(s, v[0], v[1], v[2], row);
        return;
    }
    const double orientation = faceOrientation(s, v) >= 0.0 ? 1.0 : -1.0;
    std::vector<int> kept;
    kept.reserve(v.size());
    for (int x : v)
        if (kept.empty() || !sameDevicePoint(s.points[x], s.points[kept.back()]))
            kept.push_back(x);
    while (kept.size() > 1 && s.points[kept.back()].x == s.points[kept[0]].x &&
           s.points[kept.back()].y == s.points[kept[0]].y)
        kept.pop_back();
    if (kept.size() > 2)
        triangulateFace(s, kept, orientation, row);
}

// The flat fast path: a face parallel to the screen drawn as one mask in one
// colour. Once a face takes it the triangle list is dropped (the hit test then
// reads the faces).
bool drawFlatMask(Draw& s, const std::vector<int>& v, int row)
{
    const bool indexed = s.d->faceColor.value == pcFLAT && !s.rgb;
    ColorPtr color = s.d->faceColor.value == pcEXPLICIT ? s.d->faceColor.color : indexed ? nullptr : s.colorOf(row);
    if (!patch_DrawFlatFaceMask(s.b, s.points, v.data(), static_cast<int>(v.size()), color,
                                indexed ? s.indices[row] : 0.0))
        return false;
    s.list = nullptr;
    return true;
}

void drawEdge(Draw& s, int a, int b)
{
    const int kind = s.d->edgeColor.value;
    if (!s.valid(a) || !s.valid(b))
        return;
    if (kind == pcFLAT && !s.colorValid(a))
        return;
    if (kind == pcINTERP && (!s.colorValid(a) || !s.colorValid(b)))
        return;
    const RenderVertex p = s.vertex(a), q = s.vertex(b);
    RenderBuffer* buf = s.b;
    if (s.lit) {
        patchLitEdge(s.light, buf, p, q, a, b, s.litColors(), s.solid, &s.pattern, s.width);
        return;
    }
    if (kind == pcEXPLICIT || (kind == pcFLAT && s.rgb)) {
        ColorPtr c = kind == pcEXPLICIT ? s.d->edgeColor.color : s.colorOf(a);
        if (s.solid)
            buf->ops.lineRGB(buf, &p, &q, c, s.width);
        else
            buf->ops.linePatternRGB(buf, &p, &q, &s.pattern, c, nullptr, s.width);
    } else if (kind == pcFLAT) {
        if (s.solid)
            buf->ops.lineIndex(buf, &p, &q, s.indices[a], s.width);
        else
            buf->ops.linePatternIndex(buf, &p, &q, &s.pattern, s.indices[a], s.indices[a], s.width);
    } else if (kind == pcINTERP) {
        if (s.rgb) {
            VertexColors vc{};
            for (int t = 0; t < 2; ++t) {
                const int v = t == 0 ? a : b;
                vc.red[t] = s.rgb[v];
                vc.green[t] = s.rgb[v + s.colorRows];
                vc.blue[t] = s.rgb[v + 2 * static_cast<size_t>(s.colorRows)];
            }
            buf->ops.lineInterpRGB(buf, &p, &q, &vc, s.width);
        } else {
            buf->ops.lineInterpIndex(buf, &p, &q, s.indices[a], s.indices[b], s.width);
        }
    }
}

void drawFaces(Draw& s, uint8_t* markerMask)
{
    PatchClassData* d = s.d;
    const double* f = nxGetPr(d->faces);
    int row = 0;
    std::vector<int> v;
    const bool edges = d->edgeColor.value != pcNONE && d->lineStyle != lsNONE;
    for (int i = 0; i < s.nf; ++i) {
        const int n = patch_CountFaceVertices(i, s.nf, s.k, f, s.nv);
        s.face = i;
        v.clear();
        for (int j = 0; j < n; ++j)
            v.push_back(static_cast<int>(f[i + static_cast<size_t>(j) * s.nf]) - 1);
        // The colour row of a flat face.
        if (s.colorRows == s.nf)
            row = i;
        else if (s.colorRows == 1)
            row = 0;
        else if (s.colorRows == s.nv && n > 0)
            row = v[0];
        if (n > 2) {
            const int face = d->faceColor.value;
            bool fill = face != pcNONE;
            if (fill && face == pcFLAT && !s.colorValid(row))
                fill = false;
            for (int j = 0; fill && j < n; ++j)
                if (!s.valid(v[j]) || (face == pcINTERP && !s.colorValid(v[j])))
                    fill = false;
            if (fill && !(n > 3 && s.maskPath && s.b && drawFlatMask(s, v, row)))
                drawFace(s, v, row);
        }
        if (n >= 1 && s.b) {
            for (int m = 1; m <= n; ++m) {
                const int a = v[m - 1], b = v[m % n];
                markerMask[a] = 1;
                markerMask[b] = 1;
                if (edges)
                    drawEdge(s, a, b);
            }
        }
    }
}

// The triangles recorded while drawing become the patch's list for the hit test.
void keepTriangleList(PatchClassData* d, const std::vector<int32_t>& list)
{
    if (list.empty())
        return;
    auto* kept = static_cast<int32_t*>(utMalloc(list.size() * sizeof(int32_t)));
    if (!kept)
        return;
    std::copy(list.begin(), list.end(), kept);
    d->triangles = kept;
    d->triangleCount = static_cast<int32_t>(list.size() / 3);
}

} // namespace

void patch_ZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* b)
{
    PatchClassData* d = patchData(o);
    if (!d)
        return;
    utFree(d->triangles);
    d->triangles = nullptr;
    d->triangleCount = 0;
    if (!result || !result->points || !d->faces || !d->vertices)
        return;
    Draw s;
    s.o = o;
    s.b = b;
    s.d = d;
    s.points = static_cast<const PixelPoint*>(result->points);
    s.nv = static_cast<int>(nxGetM(d->vertices));
    s.nf = static_cast<int>(nxGetM(d->faces));
    s.k = static_cast<int>(nxGetN(d->faces));
    if (d->faceVertexCData && nxGetM(d->faceVertexCData) > 0) {
        s.colorRows = static_cast<int>(nxGetM(d->faceVertexCData));
        if (nxGetN(d->faceVertexCData) == 3)
            s.rgb = nxGetPr(d->faceVertexCData);
        else
            s.indices = static_cast<const double*>(result->values);
    }
    std::vector<int32_t> list;
    if (!b) {
        // No buffer: only the triangle list of the hit test is rebuilt.
        if (s.k >= 4 && s.nf >= 1) {
            if (!patch_ReserveTriangleList(list, s.k, s.nf)) {
                nxWarningMsgTxt("Unable to allocate triangle storage; Hit test may be inaccurate");
                return;
            }
            s.list = &list;
            drawFaces(s, nullptr);
            keepTriangleList(d, list);
        }
        return;
    }
    // 1.
    WindowRecord* window = b->window;
    if (!window) {
        GObject* figure = patchFigure(o);
        window = figure ? gf_window(figure) : nullptr;
    }
    s.width = zbufferEdgeWidth(window, d->lineWidth);
    s.solid = d->lineStyle == lsSOLID || d->edgeColor.value == pcINTERP;
    if (d->lineStyle >= lsSOLID && d->lineStyle <= lsNONE)
        s.pattern = lineStylePatterns[d->lineStyle];
    const double factor = b->ops.getOffsetFactor(b);
    const double units = b->ops.getOffsetUnits(b);
    uint8_t* mask = nullptr;
    try {
        s.scratch = create_ColorPtr();
        b->ops.resetDashPhase(b);
        b->ops.setOffsetFactor(b, d->faceOffsetFactor);
        b->ops.setOffsetUnits(b, d->faceOffsetBias);
        GObject* axes = patchParentAxes(o);
        zbufferClipToAxes(b, o, axes);
        mask = static_cast<uint8_t*>(utCalloc(static_cast<size_t>(s.nv) + 1, 1));
        if (!mask)
            nxErrMsg(18);
        // 2. Lights in effect: the records and the normals of the lit drawing.
        s.lit = axes && patchLitBegin(&s.light, o, axes);
        // 4. The flat fast path: unlit, or lit with FaceLighting "none".
        s.maskPath = (d->faceColor.value == pcEXPLICIT || d->faceColor.value == pcFLAT) &&
                     (!s.lit || ggo_FaceLighting(o) == 0);
        // 3. The triangle list, for faces of four columns or more.
        if (s.k >= 4 && s.nf >= 1) {
            if (patch_ReserveTriangleList(list, s.k, s.nf))
                s.list = &list;
            else
                nxWarningMsgTxt("Unable to allocate triangle storage; Hit test may be inaccurate");
        }
        // 5.
        drawFaces(s, mask);
        // 6.
        RenderBufferDrawMarkers(o, result, b, s.nv, 1, mask);
    } catch (...) {
        b->ops.setOffsetFactor(b, factor);
        b->ops.setOffsetUnits(b, units);
        destroy_ColorPtr(s.scratch);
        utFree(mask);
        throw;
    }
    b->ops.setOffsetFactor(b, factor);
    b->ops.setOffsetUnits(b, units);
    destroy_ColorPtr(s.scratch);
    utFree(mask);
    if (s.list)
        keepTriangleList(d, list);
}
