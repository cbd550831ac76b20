// RenderBufferDrawMarkers: the markers of a line's, a patch's or a surface's device
// points drawn through the render buffer's slots (plot/markers_zbuffer.h).
#include <cmath>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_objects.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/markers.h"
#include "platform/wm/text.h"
#include "plot/line.h"
#include "plot/markers_zbuffer.h"
#include "plot/patch.h"
#include "plot/surface.h"
#include "plot/surface_zbuffer.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr double kNoIndex = -32768.0;
constexpr double kSqrt8 = 2.8284271247461903;

// A size in pixels truncated toward zero and held in 0..32767 (sizes travel
// in 16 bits; NaN gives 0).
int pixels16(double v)
{
    v = std::trunc(v);
    if (!(v > 0.0))
        return 0;
    return v >= 32767.0 ? 32767 : static_cast<int>(v);
}

// What the object's class gives the drawing.
struct MarkerObject {
    int kind = mkNONE;
    double markerSize = 0.0;
    double lineWidth = 0.0;
    const int* sources = nullptr;   // a line's source index per device point (-1: a gap)
    bool isSurface = false;
    SurfaceColorData colors{};      // a surface's colour data
    nxArray* converted = nullptr;   // CData made double for the call (owned)
    GObject* patch = nullptr;       // a patch, whose vertex colours it answers itself
    const GOTransformResult* result = nullptr;
    int n = 0;                      // points per row
};

bool readObject(GObject* o, const GOTransformResult* result, MarkerObject* m)
{
    if (const CurveClassData* d = goIsA(o, LINE_object) ? curveData(o) : nullptr) {
        m->kind = d->marker;
        m->markerSize = d->markerSize;
        m->lineWidth = d->lineWidth;
        m->sources = static_cast<const int*>(result->values);
        return true;
    }
    if (const SurfaceClassData* d = goIsA(o, SURFACE_object) ? surfaceData(o) : nullptr) {
        m->kind = d->marker;
        m->markerSize = d->markerSize;
        m->lineWidth = d->lineWidth;
        m->isSurface = true;
        const nxArray* cdata = d->cData;
        if (m->kind >= 0 && m->kind < mkNONE && cdata && !nxIsEmpty(cdata) && !nxIsDouble(cdata)) {
            m->converted = nxMustBe(cdata, nxDOUBLE_CLASS);
            cdata = m->converted;
        }
        m->colors = surfaceColorData(d, cdata, result);
        return true;
    }
    if (const PatchClassData* d = goIsA(o, PATCH_object) ? patchData(o) : nullptr) {
        m->kind = d->marker;
        m->markerSize = d->markerSize;
        m->lineWidth = d->lineWidth;
        m->patch = o;
        m->result = result;
        return true;
    }
    return false;
}

// The colour of point (r, j) as its vertex gives it: a colormap index
// (truncated) or three components. False when it has none.
struct VertexColor {
    bool indexed;
    double index;
    double rgb[3];
};
bool vertexColor(const MarkerObject& m, int r, int j, VertexColor* out)
{
    if (m.patch)
        return patchMarkerVertexColor(m.patch, m.result, r * m.n + j, &out->indexed, &out->index, out->rgb);
    if (!m.isSurface)
        return false;
    // Point (r, j) is the surface's vertex (j, r): the CData cell (j, r).
    const SurfaceColorData& c = m.colors;
    if (j >= c.rows || r >= c.columns)
        return false;
    if (c.indexed) {
        if (!c.indices && !c.intIndices)
            return false;
        const SurfaceCell cell = surfaceCell(c, j, r);
        const double index = std::trunc(cell.index);
        if (std::isnan(index) || index == kNoIndex)
            return false;
        out->indexed = true;
        out->index = index;
        return true;
    }
    if (c.trueColor) {
        const SurfaceCell cell = surfaceCell(c, j, r);
        if (!cell.valid)
            return false;
        out->indexed = false;
        out->rgb[0] = cell.rgb[0];
        out->rgb[1] = cell.rgb[1];
        out->rgb[2] = cell.rgb[2];
        return true;
    }
    return false;
}

// The colour of one pass: one colour for every marker, or each vertex's.
struct Ink {
    ColorPtr color = nullptr;   // owned
    int perVertex = 0;
    bool on() const { return color || perVertex; }
};

// One marker's colour: an index for the index slots or a colour for the RGB ones.
struct Brush {
    bool indexed;
    double index;
    ColorPtr color;
};

class Drawer {
public:
    Drawer(RenderBuffer* b, int kind, int h, int d, int w, double dotRadius)
        : b_(b), kind_(kind), h_(h), d_(d), w_(w), dotRadius_(dotRadius)
    {
    }

    void face(const RenderVertex& p, const Brush& brush)
    {
        if (kind_ == mkCIRCLE) {
            ring(p, h_, 0.0, brush);
            return;
        }
        outline(p);
        const int n = poly_.count;
        switch (kind_) {
        case mkSQUARE:
        case mkDIAMOND:
            if (n >= 4) {
                triangle(p, 2, 3, 0, brush);
                triangle(p, 0, 1, 2, brush);
            }
            break;
        case mkPENTAGRAM:
        case mkHEXAGRAM:
            // The tips, then the core as a fan from inner corner 1.
            for (int k = 1; k < n; k += 2)
                triangle(p, k, (k + 1) % n, (k + 2) % n, brush);
            for (int middle = 3; middle < n - 2; middle += 2)
                triangle(p, 1, middle, middle + 2, brush);
            break;
        default:
            if (n >= 3)
                triangle(p, 0, 1, 2, brush);
            break;
        }
    }

    void edge(const RenderVertex& p, const Brush& brush)
    {
        switch (kind_) {
        case mkPLUS:
            plus(p, brush);
            break;
        case mkSTAR:
            plus(p, brush);
            cross(p, brush);
            break;
        case mkX:
            cross(p, brush);
            break;
        case mkCIRCLE:
            if (brush.indexed)
                b_->ops.circleIndex(b_, &p, h_, brush.index, w_);
            else
                b_->ops.circleRGB(b_, &p, h_, brush.color, w_);
            break;
        case mkPOINT:
            if (dotRadius_ > 0.0)
                ring(p, dotRadius_, 0.0, brush);
            else if (brush.indexed)
                b_->ops.pointIndex(b_, &p, brush.index);
            else
                b_->ops.pointRGB(b_, &p, brush.color);
            break;
        default: {
            outline(p);
            const int n = poly_.count;
            for (int i = 0; i < n; ++i) {
                const int from = i == 0 ? n - 1 : i - 1;
                line(RenderVertex{double(poly_.x[from]), double(poly_.y[from]), p.z},
                     RenderVertex{double(poly_.x[i]), double(poly_.y[i]), p.z}, brush);
            }
            break;
        }
        }
    }

private:
    void outline(const RenderVertex& p)
    {
        geoGetMarkerPoly(kind_, h_, static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y)), &poly_);
    }
    RenderVertex corner(int k, double z) const { return RenderVertex{double(poly_.x[k]), double(poly_.y[k]), z}; }
    void triangle(const RenderVertex& p, int i, int j, int k, const Brush& brush)
    {
        const RenderVertex a = corner(i, p.z), c = corner(j, p.z), e = corner(k, p.z);
        if (brush.indexed)
            b_->ops.triangleIndex(b_, &a, &c, &e, brush.index);
        else
            b_->ops.triangleRGB(b_, &a, &c, &e, brush.color);
    }
    void ring(const RenderVertex& p, double outer, double inner, const Brush& brush)
    {
        if (brush.indexed)
            b_->ops.ringIndex(b_, &p, outer, inner, brush.index);
        else
            b_->ops.ringRGB(b_, &p, outer, inner, brush.color);
    }
    void line(const RenderVertex& a, const RenderVertex& c, const Brush& brush)
    {
        if (brush.indexed)
            b_->ops.lineIndex(b_, &a, &c, brush.index, w_);
        else
            b_->ops.lineRGB(b_, &a, &c, brush.color, w_);
    }
    void plus(const RenderVertex& p, const Brush& brush)
    {
        line(RenderVertex{p.x - h_, p.y, p.z}, RenderVertex{p.x + h_, p.y, p.z}, brush);
        line(RenderVertex{p.x, p.y - h_, p.z}, RenderVertex{p.x, p.y + h_, p.z}, brush);
    }
    void cross(const RenderVertex& p, const Brush& brush)
    {
        line(RenderVertex{p.x - d_, p.y - d_, p.z}, RenderVertex{p.x + d_, p.y + d_, p.z}, brush);
        line(RenderVertex{p.x - d_, p.y + d_, p.z}, RenderVertex{p.x + d_, p.y - d_, p.z}, brush);
    }

    // The outline of the marker being drawn, kept from call to call.
    static MarkerPoly poly_;

    RenderBuffer* b_;
    int kind_;
    double h_;
    double d_;
    int w_;
    double dotRadius_;   // the "." disc's radius, 0 for one pixel
};

MarkerPoly Drawer::poly_{};

struct Pass {
    const MarkerObject& object;
    const PixelPoint* points;
    int n;
    int rows;
    const uint8_t* mask;
    Rect clip;
    ColorPtr scratch;   // the colour of a vertex, for the RGB slots
};

// Every point (r, j) that gets a marker in this pass, rows in order and
// points in order within a row, with its brush.
template <typename Draw>
void forEachMarker(const Pass& pass, const Ink& ink, Draw draw)
{
    for (int r = 0; r < pass.rows; ++r) {
        for (int j = 0; j < pass.n; ++j) {
            const size_t k = static_cast<size_t>(r) * pass.n + j;
            const PixelPoint& p = pass.points[k];
            if (p.x == kInvalidPixel)
                continue;
            Brush brush{false, 0.0, ink.color};
            if (ink.perVertex) {
                VertexColor vc{};
                if (!vertexColor(pass.object, r, j, &vc))
                    continue;
                if (vc.indexed) {
                    brush.indexed = true;
                    brush.index = vc.index;
                } else {
                    set_ColorPtr_rgb(pass.scratch, vc.rgb[0], vc.rgb[1], vc.rgb[2]);
                    brush.color = pass.scratch;
                }
            }
            if (!(p.x >= pass.clip.left && p.x <= pass.clip.right && p.y >= pass.clip.top && p.y <= pass.clip.bottom))
                continue;
            if (pass.mask && pass.mask[k] == 0)
                continue;
            if (pass.object.sources && pass.object.sources[k] == -1)
                continue;
            draw(RenderVertex{p.x, p.y, p.depth}, brush);
        }
    }
}

} // namespace

void RenderBufferDrawMarkers(GObject* o, GOTransformResult* result, RenderBuffer* b, int n, int rows,
                             const uint8_t* mask)
{
    if (!o || !result || !result->points || !b || n <= 0 || rows <= 0)
        return;
    // 1. The offsets and the clip rectangle, put back at the end.
    const double factor = b->ops.getOffsetFactor(b);
    const double units = b->ops.getOffsetUnits(b);
    const Rect clip = RenderBufferClipRect(b);
    MarkerObject object;
    Ink face, edge;
    ColorPtr scratch = nullptr;
    auto restore = [&] {
        RenderBufferSetClipRect(b, &clip);
        b->ops.setOffsetFactor(b, factor);
        b->ops.setOffsetUnits(b, units);
        destroy_ColorPtr(face.color);
        destroy_ColorPtr(edge.color);
        destroy_ColorPtr(scratch);
        nxDestroyArray(object.converted);
    };
    RenderBufferSetClipRect(b, nullptr);
    b->ops.setOffsetFactor(b, 0.0);
    b->ops.setOffsetUnits(b, 0.0);
    try {
        // 2., 3. The class's marker; none (or no marker class) draws nothing.
        if (!readObject(o, result, &object) || object.kind < 0 || object.kind >= mkNONE) {
            restore();
            return;
        }
        object.n = n;
        // 4. Sizes.
        WindowRecord* window = b->window;
        if (!window) {
            GObject* figure = get_parent_figure(o);
            window = figure ? gf_window(figure) : nullptr;
        }
        const double p = wm_PixelsPerPoint(window);
        const double s = p * object.markerSize;
        const int h = pixels16(0.5 * s);
        const int d = pixels16(s / kSqrt8);
        const int w = pixels16(p * object.lineWidth);
        double dotRadius = 0.0;
        if (s > 6.0) {
            const int r = pixels16(s / 6.0);
            dotRadius = (r == 1 ? 2 : r) - 0.5;
        }
        const int kind = object.kind;
        face.color = goGetMarkerFaceColor(o, &face.perVertex);
        edge.color = goGetMarkerEdgeColor(o, &edge.perVertex);
        if (face.perVertex || edge.perVertex)
            scratch = create_ColorPtr();
        Drawer drawer(b, kind, h, d, w, dotRadius);
        const Pass pass{object, static_cast<const PixelPoint*>(result->points), n, rows, mask, clip, scratch};
        // 5. Faces: "o" and the outline kinds.
        if (face.on() && (kind == mkCIRCLE || kind >= mkSQUARE))
            forEachMarker(pass, face, [&](const RenderVertex& v, const Brush& brush) { drawer.face(v, brush); });
        // 6. Edges.
        if (edge.on())
            forEachMarker(pass, edge, [&](const RenderVertex& v, const Brush& brush) { drawer.edge(v, brush); });
    } catch (...) {
        restore();
        throw;
    }
    // 7.
    restore();
}
