// Painters drawing of a surface: surface_Render (every quad's two triangles,
// or one sub-object), surface_RenderFaces (the quad's corners, the clip test,
// the texture positions and corner colours) and surface_FillFaceRecord (the
// triangle's face, edges and markers in one static device polygon). Nothing
// is allocated per triangle.
#include "plot/surface_render.h"

#include <algorithm>
#include <cmath>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/colormap_color.h"
#include "plot/poly_records.h"
#include "plot/render_transform.h"
#include "plot/surface_internal.h"
#include "render/painters/devpoly.h"

namespace {

// Marks a corner without a colour. has() compares for exact equality, so the value must be passed
// along unchanged.
constexpr double kNoColor = -32768.0;

// The static records of the one triangle being drawn.
struct TriangleRecords {
    // The finished DevicePoly points into these arrays instead of holding copies, so it is valid
    // only until the next triangle is filled.
    wmPoint points[3];
    // One flag per corner, read for the markers; edgeVisibility holds one flag per side.
    uint8_t visibility[3];
    uint8_t edgeVisibility[3];
    double colors[3];
    // A (u, v) pair per corner: u of corner t at 2t, v at 2t + 1.
    double uv[6];
    ColorPtr faceColor = nullptr;
    ColorPtr scratch[3] = {nullptr, nullptr, nullptr};
    ColorPtr edgeColors[3] = {nullptr, nullptr, nullptr};
    DevicePolyFace face{};
    DevicePolyEdges edges{};
    DevicePolyMarkers markers{};
    DevicePoly poly{};
};

TriangleRecords& records()
{
    static TriangleRecords r;
    return r;
}

// A null array counts as no colour at any corner, so callers need not test for it.
bool has(const double* colors, int k) { return colors && colors[k] != kNoColor; }

bool vertexColored(int v) { return v == sfFLAT || v == sfINTERP; }

// The corner colour index of grid point (r, c) in the CData, none outside it.
inline double cellIndex(const GOTransformResult* result, bool ints, int r, int c, int cm, int cn)
{
    // Cells outside the CData are an ordinary case, as CData may be one row or column smaller than
    // the grid.
    if (!result || !result->values || r < 0 || c < 0 || r >= cm || c >= cn)
        return kNoColor;
    // The transformed colours lie row by row, unlike ZData with its i + j m. With 4 columns, cell
    // (1, 2) is element 6.
    const size_t k = static_cast<size_t>(r) * static_cast<size_t>(cn) + static_cast<size_t>(c);
    return ints ? static_cast<double>(static_cast<const int32_t*>(result->values)[k])
                : static_cast<const double*>(result->values)[k];
}

bool sameXY(const Point& a, const Point& b) { return a.h == b.h && a.v == b.v; }

bool rectsMeet(const Rect& a, const Rect& b)
{
    // The limits are inclusive, so a quad seen edge-on, whose box has no width or height, still
    // counts when it lies within or touches the other Rect.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

// Fills the static records for one triangle of quad q and returns the polygon, or null when no
// face, edge or marker is left to draw. It draws nothing itself. The result is overwritten by the
// next call, so it must be used before then.
DevicePoly* surfaceFillFaceRecordOnly(GObject* o, const Point* quad, const double* colors, int cm, int cn,
                                      const double* tex, const int32_t* indexData, ColortablePtr table, int second,
                                      int q, int m, int n)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !quad || m < 2 || n < 2)
        return nullptr;
    TriangleRecords& r = records();
    // q counts grid points, so the stride is m and not m - 1: with m = 4, q = 5 is quad (1, 1).
    const int i = q % m, j = q / m;
    // In XOR mode a line or marker drawn twice erases itself, so the visibility rules below give
    // each grid segment and grid point to one triangle only.
    const bool xorMode = ggo_EraseMode(o) == 2;
    // With an empty colormap no colour index can be turned into a colour, so only explicit colours
    // are drawn.
    const bool entries = get_ColortablePtr_colormap_length(table) > 0;
    // T1 takes quad corners (0, 3, 2), T2 (0, 1, 2).
    const int corner[3] = {0, second ? 1 : 3, 2};
    double c[3];
    const double* cc = nullptr;
    if (colors) {
        for (int t = 0; t < 3; ++t)
            c[t] = colors[corner[t]];
        cc = c;
    }
    for (int t = 0; t < 3; ++t) {
        r.points[t] = wmPoint{quad[corner[t]].h, quad[corner[t]].v};
        r.colors[t] = cc ? cc[t] : kNoColor;
    }
    DevicePoly& poly = r.poly;
    // Reset in full, so that no face, edge, marker or visibility pointer survives from the
    // previous triangle.
    poly = DevicePoly{};
    poly.count = 3;
    poly.points = r.points;
    poly.closed = 1;

    // The face.
    const int fc = d->faceColor.value;
    bool face = false;
    switch (fc) {
    case sfEXPLICIT:
        face = polyColorFace(r.face, d->faceColor.color);
        break;
    case sfFLAT:
        if (entries && has(cc, 0)) {
            polyColormapFace(r.face, &r.faceColor, table, c[0]);
            face = true;
        }
        break;
    case sfINTERP:
        // One missing corner colour drops the whole face, since there is nothing to blend towards
        // at that corner.
        if (entries && has(cc, 0) && has(cc, 1) && has(cc, 2)) {
            polyInterpFace(r.face, r.colors, table);
            face = true;
        }
        break;
    case sfTEXTURE:
        // Texture faces need integer colour indices: when the transform gave doubles, indexData is
        // null and the face is left out.
        if (entries && indexData && tex && cm > 0 && cn > 0) {
            // Corner (u, v): P00 (c0, r0), P10 (c0, r1), P11 (c1, r1), P01 (c1, r0).
            const double u[4] = {tex[2], tex[2], tex[3], tex[3]};
            const double v[4] = {tex[0], tex[1], tex[1], tex[0]};
            for (int t = 0; t < 3; ++t) {
                r.uv[2 * t] = u[corner[t]];
                r.uv[2 * t + 1] = v[corner[t]];
            }
            r.face = DevicePolyFace{};
            r.face.kind = devFACE_TEXTURE;
            r.face.rows = cm;
            r.face.columns = cn;
            r.face.uv = r.uv;
            r.face.indexData = indexData;
            r.face.textureTable = table;
            face = true;
        }
        break;
    default:
        break;
    }
    poly.face = face ? &r.face : nullptr;

    // The edges: 0 (corner 0 to 1), 1 (1 to 2), 2 (the diagonal, 2 to 0).
    const int ec = d->edgeColor.value;
    const int mesh = d->meshStyle;   // 0 both, 1 row, 2 column
    bool edges = ec != sfNONE && d->lineStyle != lsNONE && (ec == sfEXPLICIT || entries) &&
                 (ec == sfEXPLICIT || ec == sfFLAT || ec == sfINTERP);
    // An explicit edge colour without a ColorPtr has nothing to draw with.
    if (ec == sfEXPLICIT && !d->edgeColor.color)
        edges = false;
    if (edges) {
        uint8_t* vis = r.edgeVisibility;
        const Point& p00 = quad[0];
        const Point& p10 = quad[1];
        const Point& p11 = quad[2];
        const Point& p01 = quad[3];
        if (second) {
            // Side 0 (P00 to P10) lies on a column line and side 1 (P10 to P11) on a row line, so
            // each is hidden when meshStyle asks for the other kind only.
            vis[0] = mesh != 1;
            vis[1] = mesh != 2;
            // The diagonal is normally hidden. When P01 falls on the same pixel as P00 or P11, the
            // first triangle has collapsed and the diagonal covers one of its sides, so it is
            // drawn under that side's mesh rule.
            vis[2] = (sameXY(p00, p01) && mesh != 1) || (sameXY(p11, p01) && mesh != 2);
        } else {
            vis[0] = mesh != 2 && (!xorMode || i == 0);
            vis[1] = mesh != 1 && (!xorMode || j == n - 2);
            vis[2] = !xorMode && ((sameXY(p00, p10) && mesh != 2) || (sameXY(p11, p10) && mesh != 1));
        }
        if (ec == sfFLAT) {
            // A flat side takes the colour of the corner it starts from, so only that corner must
            // have one.
            for (int e = 0; e < 3; ++e)
                if (!has(cc, e))
                    vis[e] = 0;
        } else if (ec == sfINTERP) {
            for (int e = 0; e < 3; ++e)
                if (!has(cc, e) || !has(cc, (e + 1) % 3))
                    vis[e] = 0;
        }
        if (ec == sfFLAT) {
            ColorPtr scratch[3];
            devPolyScratchColors(scratch, &r.scratch[0], &r.scratch[1], &r.scratch[2]);
            for (int e = 0; e < 3; ++e) {
                // Hidden sides get a null colour and skip the colormap lookup.
                r.edgeColors[e] = vis[e] ? scratch[e] : nullptr;
                if (vis[e])
                    wm_ColormapIndex2ColorPtr(table, c[e], scratch[e]);
            }
        }
        polyEdgesRecord(r.edges, ec, d->edgeColor.color, d->lineWidth, d->lineStyle, vis, r.edgeColors, r.colors,
                        table);
        // If the mesh style, the XOR rule or missing colours hid all three sides, the edges record
        // is left out of the polygon.
        edges = vis[0] || vis[1] || vis[2];
    }
    poly.edges = edges ? &r.edges : nullptr;

    // The markers.
    const int me = d->markerEdgeColor.value;
    // Marker edges are absent when set to none, when automatic while the surface's own edge colour
    // is neither explicit nor taken from the vertices, or when explicit without a ColorPtr.
    const bool edgeNone = me == sfNONE || (me == sfAUTO && ec != sfEXPLICIT && !vertexColored(ec)) ||
                          (me == sfEXPLICIT && !d->markerEdgeColor.color);
    const PolyMarkerColors markerColors{me, d->markerEdgeColor.color, d->markerFaceColor.value, d->markerFaceColor.color,
                                  ec, d->edgeColor.color, edgeNone};
    bool markers = polyMarkersRecord(r.markers, o, d->marker, d->markerSize, d->lineWidth, markerColors, entries, r.colors);
    if (markers) {
        uint8_t* vis = r.visibility;
        if (!xorMode) {
            // Outside XOR mode shared grid points may be drawn again by neighbouring triangles, as
            // a repeat does not erase them.
            vis[0] = vis[1] = vis[2] = 1;
        } else if (second) {
            // T2 (P00, P10, P11): P10 only for the quad of the first column's last row.
            vis[0] = 0;
            vis[1] = j == 0 && i == m - 2;
            vis[2] = 0;
        } else {
            // T1 (P00, P01, P11): P11 always, P01 in the first row, P00 in the first column.
            vis[0] = j == 0;
            vis[1] = i == 0;
            // Together with the second triangle's single P10, these rules reach each grid point
            // once. On a 3 x 4 grid: 6 from P11, 3 from P01, 2 from P00 and 1 from P10, which
            // makes 12.
            vis[2] = 1;
        }
        poly.visibility = vis;
        markers = vis[0] || vis[1] || vis[2];
    }
    poly.markers = markers ? &r.markers : nullptr;
    if (!poly.face && !poly.edges && !poly.markers)
        return nullptr;
    return &poly;
}

namespace {

// The surface's figure and its window: as GO_Render found them while it draws
// this surface, else looked up.
struct Target {
    GObject* figure;
    WindowRecord* window;   // valid only with `known`
    bool known;
};

// The renderer's target is used only if it was set for this very surface. Known with a null window
// differs from unknown: fillAndDraw passes the null on and does not look the window up again.
Target targetOf(GObject* o)
{
    const GORenderTarget* t = GO_RenderTarget();
    if (t && t->object == o)
        return Target{t->figure, t->window, true};
    return Target{surfaceFigure(o), nullptr, false};
}

// What every quad of a surface reads of the surface, its axes and its figure,
// kept for the render pass it was found in: how the quads are clipped (to the
// small bounds of the axes with Clipping on under an axes; else the figure's
// bounds are their clip Rect), the CData's rows and columns, and whether the
// quads need their corner colours.
struct PassValues {
    // 0 stands for no render pass, and values found then are not kept.
    uint64_t pass = 0;
    GObject* object = nullptr;
    GObject* figure = nullptr;
    bool toAxes = false;
    Rect clip{0, 0, 0, 0};
    int cm = 0, cn = 0;
    bool needColors = false;
};

// Remembers the values of the last surface only, which is enough because its quads come one after
// another. Pass, object and figure must all match; a change to the surface within one pass is not
// noticed.
PassValues passValuesOf(GObject* o, const SurfaceClassData* d, GObject* figure)
{
    static PassValues last;
    const uint64_t pass = GO_RenderPass();
    if (pass != 0 && last.pass == pass && last.object == o && last.figure == figure)
        return last;
    PassValues v;
    v.pass = pass;
    v.object = o;
    v.figure = figure;
    GObject* axes = goParentObject(o);
    const bool inAxes = axes && ((AXES_object >= 0 && axes->header.classNumber == AXES_object) || goIsA(axes, AXES_object));
    // Needs both Clipping on and an axes as the direct parent; otherwise the quads are not tested
    // against the axes' bounds.
    v.toAxes = ggo_clipping(o) && inAxes;
    if (v.toAxes)
        v.clip = get_axis_smallbounds(axes);
    else if (figure)
        v.clip = ggo_bounds(figure);
    // CData with a third dimension leaves cm and cn at 0, so cellIndex finds no colour and texture
    // faces are skipped.
    if (d->cData && nxGetNumberOfDimensions(d->cData) <= 2) {
        v.cm = static_cast<int>(nxGetM(d->cData));
        v.cn = static_cast<int>(nxGetN(d->cData));
    }
    const int fc = d->faceColor.value, ec = d->edgeColor.value;
    // Automatic marker edges follow the surface's edge colour, so they need corner colours exactly
    // when that one is flat or interpolated.
    v.needColors = fc == sfFLAT || fc == sfINTERP || fc == sfTEXTURE || vertexColored(ec) ||
                   d->markerFaceColor.value == sfFLAT || d->markerEdgeColor.value == sfFLAT ||
                   (d->markerEdgeColor.value == sfAUTO && vertexColored(ec));
    // Without a pass number nothing would tell when the values had become stale.
    if (pass != 0)
        last = v;
    return v;
}

// surface_FillFaceRecord, drawing into the window of the surface's figure.
void fillAndDraw(GObject* o, const Point* quad, const double* colors, int cm, int cn, const double* tex,
                 const int32_t* indexData, ColortablePtr table, int second, int q, int m, int n, Rect clip,
                 const Target& target)
{
    DevicePoly* poly = surfaceFillFaceRecordOnly(o, quad, colors, cm, cn, tex, indexData, table, second, q, m, n);
    if (!poly)
        return;
    const int fc = surfaceData(o)->faceColor.value;
    // The clip Rect is passed on only for interpolated and texture faces; all other polygons go
    // whole to the window. A triangle with edges or markers but no face takes the ordinary way
    // even under these face colours.
    if (poly->face && (fc == sfINTERP || fc == sfTEXTURE))
        devPolyClipAndDraw(poly, clip, o);
    else if (target.known)
        devPolyDrawInWindow(poly, o, target.window);
    else if (target.figure)
        devPolyDrawInWindow(poly, o, gf_window(target.figure));
    else
        devPolyDraw(poly, o);
}

} // namespace

void surface_FillFaceRecord(GObject* o, const Point* quad, const double* colors, int cm, int cn, const double* tex,
                            const int32_t* indexData, ColortablePtr table, int second, int q, int m, int n,
                            Rect clip)
{
    // No figure is given, so polygons that do not need clipping end in devPolyDraw.
    fillAndDraw(o, quad, colors, cm, cn, tex, indexData, table, second, q, m, n, clip, Target{nullptr, nullptr, false});
}

// Draws the single triangle numbered s. Numbers below c are first triangles of quad s, the rest
// are second triangles of quad s - c. With m = 4 and n = 3, c is 7, so s = 5 and s = 12 are the
// two halves of quad (1, 1). Numbers that match no triangle are ignored.
void surface_RenderFaces(GObject* o, int s, GOTransformResult* result)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !result || !result->points || s < 0)
        return;
    const int m = surfaceRows(d), n = surfaceColumns(d);
    if (m < 2 || n < 2)
        return;
    const int c = m * (n - 1) - 1;
    // 1.
    const bool second = s >= c;
    const int q = second ? s - c : s;
    const int i = q % m, j = q / m;
    // Numbers on the last row belong to no quad, such as s = 3 when m = 4; numbers past the end
    // fail on j.
    if (i > m - 2 || j > n - 2)
        return;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    const int k[4] = {q, q + 1, q + m + 1, q + m};   // P00, P10, P11, P01
    // All four corners are tested although a triangle uses three, so one invalid point removes
    // both halves of the quad.
    for (int t = 0; t < 4; ++t)
        if (points[k[t]].x == kInvalidPixel)
            return;
    // 2.
    Point* quad = surfacePaintersQuadPoints();
    Point local[4];
    // The shared buffer exists only after the first surface_Create; the local array covers the
    // case without it.
    if (!quad)
        quad = local;
    for (int t = 0; t < 4; ++t)
        quad[t] = Point{static_cast<int16_t>(ClampToShortMargin(points[k[t]].y)),
                        static_cast<int16_t>(ClampToShortMargin(points[k[t]].x))};
    // 3.
    const Target target = targetOf(o);
    const PassValues kept = passValuesOf(o, d, target.figure);
    const Rect clip = kept.clip;
    if (kept.toAxes) {
        // The box starts as the first corner in the order top, left, bottom, right and grows over
        // the other three. The whole quad is tested, so both of its triangles get the same answer.
        Rect box{quad[0].v, quad[0].h, quad[0].v, quad[0].h};
        for (int t = 1; t < 4; ++t) {
            box.top = std::min<int32_t>(box.top, quad[t].v);
            box.bottom = std::max<int32_t>(box.bottom, quad[t].v);
            box.left = std::min<int32_t>(box.left, quad[t].h);
            box.right = std::max<int32_t>(box.right, quad[t].h);
        }
        if (!rectsMeet(box, clip))
            return;
    }
    // 4. (the texture positions: read only by texture-mapped faces)
    const int cm = kept.cm, cn = kept.cn;
    double tex[4] = {0, 0, 0, 0};
    if (d->faceColor.value == sfTEXTURE) {
        // Maps the grid onto the CData: with m = 3 and 100 rows, quad row 1 covers texture rows 50
        // to 100. The cast comes first so that the division is not done in integers. m and n are
        // at least 2 here, so the divisors are not zero.
        tex[0] = static_cast<double>(i) * cm / (m - 1);
        tex[1] = static_cast<double>(i + 1) * cm / (m - 1);
        tex[2] = static_cast<double>(j) * cn / (n - 1);
        tex[3] = static_cast<double>(j + 1) * cn / (n - 1);
    }
    // 5.
    double* colors = nullptr;
    double localColors[4];
    if (kept.needColors) {
        colors = surfacePaintersCornerColors();
        if (!colors)
            colors = localColors;
        const bool ints = d->intIndices != 0;
        const double c00 = cellIndex(result, ints, i, j, cm, cn);
        // Corners get their own cells only when the opposite cell (i + 1, j + 1) exists. Otherwise
        // the whole quad takes the cell at (i, j): with a 5 x 4 grid and 4 x 3 CData, quad (3, 2)
        // has no cell (4, 3), so all four corners use cell (3, 2).
        if (i + 1 < cm && j + 1 < cn) {
            colors[0] = c00;
            colors[1] = cellIndex(result, ints, i + 1, j, cm, cn);
            colors[2] = cellIndex(result, ints, i + 1, j + 1, cm, cn);
            colors[3] = cellIndex(result, ints, i, j + 1, cm, cn);
        } else {
            colors[0] = colors[1] = colors[2] = colors[3] = c00;
        }
    }
    // 6.
    const int32_t* indexData = d->intIndices ? static_cast<const int32_t*>(result->values) : nullptr;
    fillAndDraw(o, quad, colors, cm, cn, tex, indexData, d->colortable, second ? 1 : 0, q, m, n, clip, target);
}

// renderWithTransform receives the check, the transform and the drawing step as separate
// functions. A sub-object number of 0 or more draws that one triangle; a negative one draws the
// whole surface.
void surface_Render(GObject* o, int subobject, GOTransformResult* result, int)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d)
        return;
    renderWithTransform(o, subobject, result, surface_OkToRender, surface_Transform,
                        [&](int sub, GOTransformResult* r) {
                            if (sub >= 0) {
                                surface_RenderFaces(o, sub, r);
                                return;
                            }
                            const int m = surfaceRows(d), n = surfaceColumns(d);
                            const int c = m * (n - 1) - 1;
                            // Quads go in grid order, down each column, with no sorting by depth.
                            for (int j = 0; j + 1 < n; ++j)
                                for (int i = 0; i + 1 < m; ++i) {
                                    // Asked before every quad, so a pending interrupt stops a
                                    // large surface early and leaves the remaining quads undrawn.
                                    if (utIsInterruptPending())
                                        return;
                                    const int q = i + j * m;
                                    surface_RenderFaces(o, q, r);
                                    // Adding c to the quad's number selects its second triangle,
                                    // matching the split in surface_RenderFaces.
                                    surface_RenderFaces(o, c + q, r);
                                }
                        });
}
