// Painters drawing of a patch: every face (or the one sub-object the depth
// sort hands back) as one device polygon with its fill, its closed outline
// and its markers. The polygon record and its arrays are static and grow to
// the widest face drawn; only the per-vertex colours of "flat" edges are made
// for one face and released after it is drawn.
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/colormap_color.h"
#include "plot/patch.h"
#include "plot/patch_render.h"
#include "plot/poly_records.h"
#include "plot/render_transform.h"
#include "plot/surface.h"   // ClampToShortMargin
#include "render/painters/devpoly.h"

namespace {

// Turns one face of a patch into a device polygon and draws it. patch_RenderFaces obtains a
// transform and calls patch_RenderFace for one face or for all in row order; that counts the
// face's vertices and passes them to patch_PaintFace. There the points and colour indices are
// gathered first, since the fill, the edges and the markers all read them, and a part that lacks
// its colours is left out while the others are still drawn. The buffers are shared by all patches,
// so painting one face must end before the next begins.
constexpr double kNoColor = -32768.0;

// The polygon points into these vectors, so they may grow only before their addresses are taken.
// They are resized together, which lets the length of points stand for all of them.
struct FaceRecords {
    std::vector<wmPoint> points;
    std::vector<uint8_t> visibility;
    std::vector<uint8_t> edgeVisibility;
    std::vector<double> indices;
    std::vector<ColorPtr> edgeColors;
    ColorPtr faceColor = nullptr;   // the colormap colour of "flat" faces, reused
    DevicePolyFace face{};
    DevicePolyEdges edges{};
    DevicePolyMarkers markers{};
    DevicePoly poly{};
};

FaceRecords& records()
{
    // Allocated once and kept to the end of the process, so no destructor touches colours at exit.
    static FaceRecords* r = new FaceRecords();
    return *r;
}

PatchPolyDrawFn gDrawForTest = nullptr;

bool vertexColored(int v) { return v == pcFLAT || v == pcINTERP; }

// The flat edge colours made for one face, released when it is drawn (also
// when the drawing raises).
struct EdgeColors {
    std::vector<ColorPtr>& colors;
    ~EdgeColors()
    {
        // Walks all slots, including those beyond the current face. Resetting each to null keeps
        // the next face from releasing a colour twice.
        for (ColorPtr& c : colors) {
            destroy_ColorPtr(c);
            c = nullptr;
        }
    }
};

} // namespace

void patchSetPolyDrawForTest(PatchPolyDrawFn fn) { gDrawForTest = fn; }

void patch_PaintFace(GObject* o, int f, int n, GOTransformResult* result)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->faces || !d->vertices || !result || !result->points || n <= 0)
        return;
    const int nf = static_cast<int>(nxGetM(d->faces));
    const int nv = static_cast<int>(nxGetM(d->vertices));
    // n may not exceed the columns of Faces, because the loops below read that many entries of row
    // f.
    if (f < 0 || f >= nf || n > static_cast<int>(nxGetN(d->faces)))
        return;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    const auto* values = static_cast<const double*>(result->values);
    const int colorRows = d->faceVertexCData ? static_cast<int>(nxGetM(d->faceVertexCData)) : 0;
    GObject* figure = patchFigure(o);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    ColortablePtr table = window ? wm_GetColortable(window) : nullptr;
    const bool entries = get_ColortablePtr_colormap_length(table) > 0;

    FaceRecords& r = records();
    const size_t size = static_cast<size_t>(n);
    if (r.points.size() < size) {
        r.points.resize(size);
        r.visibility.resize(size);
        r.edgeVisibility.resize(size);
        r.indices.resize(size);
        r.edgeColors.resize(size, nullptr);
    }
    DevicePoly& poly = r.poly;
    // Starts from an empty record so that no pointer of the previous face survives.
    poly = DevicePoly{};
    poly.count = n;
    poly.points = r.points.data();
    poly.closed = 1;

    // 1. Points; the validity is that of the device point before clamping.
    const int fc = d->faceColor.value;
    bool fill = fc != pcNONE;
    bool anyHidden = false;
    for (int m = 0; m < n; ++m) {
        const int v = patchFaceVertex(d, f, m);
        // An entry that names no vertex is treated like a point the transform could not place.
        const PixelPoint p = v >= 0 ? points[v] : PixelPoint{kInvalidPixel, kInvalidPixel, 0.0};
        r.visibility[m] = 1;
        if (p.x == kInvalidPixel) {
            r.visibility[m] = 0;
            anyHidden = true;
            // One invisible vertex drops the fill of the whole face; edges and markers are still
            // considered vertex by vertex.
            fill = false;
        }
        r.points[m] = wmPoint{ClampToShortMargin(p.x), ClampToShortMargin(p.y)};
        // 2. The colour index of the vertex: the face's row, row 0 or its own.
        int row = -1;
        if (colorRows == nf)
            row = f;
        else if (colorRows == 1)
            row = 0;
        else if (colorRows == nv)
            row = v;
        // The index comes from the transform's values, not from the raw colour data. Without
        // values, or with a row outside the data, the vertex is marked as having no colour. With 2
        // faces and 4 vertices, 2 colour rows are read by face and 4 by vertex.
        r.indices[m] = values && row >= 0 && row < colorRows ? values[row] : kNoColor;
    }
    const double* indices = r.indices.data();
    auto missing = [&](int m) { return indices[m] == kNoColor; };

    // 3. The face.
    bool face = false;
    if (fill) {
        r.face = DevicePolyFace{};
        switch (fc) {
        case pcEXPLICIT:
            face = polyColorFace(r.face, d->faceColor.color);
            break;
        case pcFLAT:
            // A flat face takes the colour of its first vertex, so only that one has to exist.
            if (!missing(0)) {
                polyColormapFace(r.face, &r.faceColor, table, indices[0]);
                face = true;
            }
            break;
        case pcINTERP: {
            bool all = true;
            // Interpolation needs a colour at every vertex; a single missing one drops the fill.
            for (int m = 0; m < n && all; ++m)
                all = !missing(m);
            if (all) {
                polyInterpFace(r.face, r.indices.data(), table);
                face = true;
            }
            break;
        }
        default:
            break;
        }
    }
    poly.face = face ? &r.face : nullptr;

    // 4. The edges; one touching an invisible vertex is hidden.
    const int ec = d->edgeColor.value;
    // Declared before any colour is made, so its destructor releases them on every way out, after
    // the drawing.
    EdgeColors made{r.edgeColors};
    bool edges = ec != pcNONE && d->lineStyle != lsNONE && (ec != pcEXPLICIT || d->edgeColor.color);
    if (edges) {
        uint8_t* vis = r.edgeVisibility.data();
        bool anyEdgeHidden = false;
        for (int m = 0; m < n; ++m) {
            // Edge m joins vertex m to the next one and the last edge closes the outline. With 4
            // vertices and vertex 2 invisible, edges 1 and 2 are hidden.
            const int next = (m + 1) % n;
            vis[m] = r.visibility[m] && r.visibility[next];
            // An interpolated edge needs a colour at both ends.
            if (ec == pcINTERP && (missing(m) || missing(next)))
                vis[m] = 0;
            anyEdgeHidden = anyEdgeHidden || !vis[m];
        }
        // The colour slots are handed over by address and filled only below, so the vector must
        // not be resized in between.
        polyEdgesRecord(r.edges, ec, d->edgeColor.color, d->lineWidth, d->lineStyle, anyEdgeHidden ? vis : nullptr,
                        r.edgeColors.data(), r.indices.data(), table);
        if (ec == pcFLAT) {
            for (int m = 0; m < n; ++m) {
                // Vertices skipped here keep a null slot, as do all of them when the colormap has
                // no entries.
                if (!r.visibility[m] || missing(m) || !entries)
                    continue;
                r.edgeColors[m] = create_ColorPtr();
                wm_ColormapIndex2ColorPtr(table, indices[m], r.edgeColors[m]);
            }
        }
    }
    poly.edges = edges ? &r.edges : nullptr;

    // 5. The markers.
    const int me = d->markerEdgeColor.value;
    // Marker edges have no colour when set to none, when auto follows an EdgeColor that supplies
    // none, or when an explicit colour is null.
    const bool edgeNone = me == pcNONE || (me == pcAUTO && !vertexColored(ec) && !(ec == pcEXPLICIT && d->edgeColor.color)) ||
                          (me == pcEXPLICIT && !d->markerEdgeColor.color);
    const PolyMarkerColors markerColors{me, d->markerEdgeColor.color, d->markerFaceColor.value, d->markerFaceColor.color,
                                  ec, d->edgeColor.color, edgeNone};
    const bool markers =
        polyMarkersRecord(r.markers, o, d->marker, d->markerSize, d->lineWidth, markerColors, entries, r.indices.data());
    poly.markers = markers ? &r.markers : nullptr;
    poly.visibility = anyHidden ? r.visibility.data() : nullptr;
    // Returning here still releases the edge colours through the guard above.
    if (!poly.face && !poly.edges && !poly.markers)
        return;

    // 6. Interpolated faces are clipped first.
    const bool clipped = fc == pcINTERP;
    // The axes' rectangle applies only when the patch clips and sits directly in an axes;
    // otherwise the figure's bounds are used. Of the two drawing calls, only the one for
    // interpolated faces receives it.
    Rect clip{0, 0, 0, 0};
    GObject* axes = patchParentAxes(o);
    if (ggo_clipping(o) && axes)
        clip = get_axis_smallbounds(axes);
    else if (figure)
        clip = ggo_bounds(figure);
    if (gDrawForTest)
        gDrawForTest(&poly, clipped, clip, o);
    else if (clipped)
        devPolyClipAndDraw(&poly, clip, o);
    else
        devPolyDraw(&poly, o);
}

void patch_RenderFace(GObject* o, int f, GOTransformResult* result)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->faces || !d->vertices)
        return;
    // The triangles are dropped even when f turns out to be out of range. Pointer and count are
    // reset with them, so freeing the class data later does not free the list again.
    utFree(d->triangles);
    d->triangles = nullptr;
    d->triangleCount = 0;
    const int nf = static_cast<int>(nxGetM(d->faces));
    if (f < 0 || f >= nf)
        return;
    const int n = patch_CountFaceVertices(f, nf, static_cast<int>(nxGetN(d->faces)), nxGetPr(d->faces),
                                          static_cast<int>(nxGetM(d->vertices)));
    // A row that names no vertex gives 0 and draws nothing.
    if (n > 0)
        patch_PaintFace(o, f, n, result);
}

void patch_RenderFaces(GObject* o, int face, GOTransformResult* result)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->faces)
        return;
    // RGB colour data have no painters drawing (OkToRender refuses them there).
    if (d->faceVertexCData && nxGetN(d->faceVertexCData) == 3)
        return;
    renderWithTransform(o, face, result, patch_OkToRender, patch_Transform, [&](int sub, GOTransformResult* r) {
        // A negative number stands for the whole patch.
        if (sub >= 0) {
            patch_RenderFace(o, sub, r);
            return;
        }
        const int nf = static_cast<int>(nxGetM(d->faces));
        for (int f = 0; f < nf; ++f) {
            // Checked between faces, so an interrupt leaves the faces already drawn and skips the
            // rest.
            if (utIsInterruptPending())
                break;
            patch_RenderFace(o, f, r);
        }
    });
}
