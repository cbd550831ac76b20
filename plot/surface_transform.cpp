// surface_Transform (the grid's device points, colormap indices, painter's
// sort items and bounds), surface_GetSubobjPoly with the removal of repeated
// corners, and surface_ObjectInRect.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/text.h"
#include "plot/geo_polygon.h"
#include "plot/surface_internal.h"
#include "render/painters/painters_item.h"

namespace {

// Gives null both for an object without a parent and for one whose parent is something other than
// axes.
GObject* parentAxes(GObject* o)
{
    GObject* p = goParentObject(o);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

// A vector of positions spread into an m-by-n matrix: every row the same
// (byColumn, x) or every column the same (y).
nxArray* spread(const nxArray* v, size_t m, size_t n, bool byColumn)
{
    // The new matrix belongs to the caller. With m = 2, n = 3 and x = 10, 20, 30 the elements
    // become 10, 10, 20, 20, 30, 30. The source needs n elements when spread by column and m
    // otherwise.
    nxArray* a = nxCreateDoubleMatrix(m, n);
    const double* src = nxGetPr(v);
    double* dst = nxGetPr(a);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < m; ++i)
            dst[i + j * m] = byColumn ? src[j] : src[i];
    return a;
}

bool isGrid(const nxArray* a, size_t m, size_t n) { return nxGetM(a) == m && nxGetN(a) == n; }

// The figure's render mode, for the texture indices of painters drawing.
bool paintersMode(GObject* o)
{
    // An object without a figure is treated as drawn by painters, which also avoids asking for the
    // window of a null figure.
    GObject* figure = surfaceFigure(o);
    if (!figure)
        return true;
    return gf_DetermineRenderMode(figure, renderPolygonThreshold(gf_window(figure))) == kRendererPainters;
}

} // namespace

// Returns null when data is absent, the grid is empty, the parent is not axes or the sizes
// disagree. Otherwise the caller owns the result and releases it with GO_FreeTransformResult. The
// call also changes the object: it rewrites intIndices, boundsMargin, colortable and the bounds.
GOTransformResult* surface_Transform(GObject* o, int ownerIndex, void* sortItems)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !d->zData || !d->xData || !d->yData)
        return nullptr;
    const size_t m = nxGetM(d->zData), n = nxGetN(d->zData);
    // 1.
    if (m * n == 0)
        return nullptr;
    GObject* axes = parentAxes(o);
    if (!axes || !surfaceDimensionsAgree(d->xData, d->yData, d->zData))
        return nullptr;
    // 2.
    const nxArray* cdata = d->cData;
    // True colour arrays have no colormap indices, so for them the result's values stay null.
    const bool indexed = cdata && nxGetNumberOfDimensions(cdata) <= 2;
    nxArray* converted = nullptr;
    nxArray* xs = nullptr;
    nxArray* ys = nullptr;
    GOTransformResult* result = nullptr;
    // This flag tells readers whether the result's values are int32_t or double. It is cleared
    // first so that a previous texture transform cannot make new doubles be read as integers.
    d->intIndices = 0;
    // 3.
    try {
        if (indexed && !nxIsDouble(cdata)) {
            converted = nxMustBe(cdata, nxDOUBLE_CLASS);
            cdata = converted;
        }
        // Only sizes that differ from ZData are spread; a full matrix is used in place without a
        // copy.
        if (!isGrid(d->xData, m, n))
            xs = spread(d->xData, m, n, true);
        if (!isGrid(d->yData, m, n))
            ys = spread(d->yData, m, n, false);
        const double* x = nxGetPr(xs ? xs : d->xData);
        const double* y = nxGetPr(ys ? ys : d->yData);
        const double* z = nxGetPr(d->zData);
        const size_t count = m * n;
        // The record is zeroed and each array is attached to it as soon as it exists, so the catch
        // block can release everything through the one pointer.
        result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
        auto* points = static_cast<PixelPoint*>(nxCalloc(count, sizeof(PixelPoint)));
        result->points = points;
        gs_data_to_pixel(x, y, z, axes, points, static_cast<int>(count));
        if (indexed && !nxIsEmpty(cdata)) {
            const size_t rows = nxGetM(cdata), cols = nxGetN(cdata);
            double* indices = gs_cdata_to_colormap_index(nxGetPr(cdata), static_cast<int>(rows),
                                                         static_cast<int>(cols), axes, d->cDataMapping == 1);
            // Attached before the integer copy is allocated: if that allocation throws, the
            // doubles are still freed with the result. Below, the pointer is replaced before the
            // doubles are freed.
            result->values = indices;
            if (d->faceColor.value == sfTEXTURE && (paintersMode(o) || ggo_EraseMode(o) != 0)) {
                auto* ints = static_cast<int32_t*>(nxCalloc(rows * cols, sizeof(int32_t)));
                for (size_t k = 0; k < rows * cols; ++k)
                    ints[k] = static_cast<int32_t>(std::trunc(indices[k]));
                result->values = ints;
                nxFree(indices);
                d->intIndices = 1;
            }
        }
        // 4.
        if (sortItems && m >= 2 && n >= 2) {
            // The caller's buffer must hold two items per quad, 2(m - 1)(n - 1) in all: 8 for a
            // 3-by-3 grid.
            auto* items = static_cast<PaintersItem*>(sortItems);
            // Offset of the second triangle's numbers. With m = n = 3 it is 5: the first triangles
            // are 0, 1, 3 and 4 and the second ones 5, 6, 8 and 9, so the two ranges never
            // overlap.
            const int c = static_cast<int>(m * (n - 1)) - 1;
            size_t k = 0;
            for (size_t j = 0; j + 1 < n; ++j)
                for (size_t i = 0; i + 1 < m; ++i) {
                    const size_t p00 = i + j * m, p10 = p00 + 1, p01 = p00 + m, p11 = p00 + m + 1;
                    const int number = static_cast<int>(p00);
                    items[k++] = PaintersItem{ownerIndex, std::max({points[p01].x, points[p11].x, points[p00].x}),
                                              number};
                    items[k++] = PaintersItem{ownerIndex, std::max({points[p11].x, points[p00].x, points[p10].x}),
                                              c + number};
                }
        }
        // 5.
        RealBounds b = pixel_points_bounds(reinterpret_cast<const double(*)[3]>(points), count);
        GObject* figure = surfaceFigure(o);
        WindowRecord* window = figure ? gf_window(figure) : nullptr;
        const double ppp = wm_PixelsPerPoint(window);
        // Room for what is drawn beyond the grid points. With one pixel per point, a marker of
        // size 6 and a line of width 2 give 7 + 3 = 10 pixels; lines of width 1 or less add
        // nothing.
        double margin = d->marker == mkNONE ? 0.0 : ppp * d->markerSize + 1.0;
        if (d->lineWidth > 1.0)
            margin += ppp * d->lineWidth + 1.0;
        if (margin > 0.0) {
            b.xmin -= margin;
            b.ymin -= margin;
            b.xmax += margin;
            b.ymax += margin;
        }
        // Kept in the 16-bit range of line widths, so that a huge LineWidth does not overflow.
        d->boundsMargin = static_cast<int32_t>(std::min(margin, 32767.0));
        // Added even when the margin is zero, and not counted in boundsMargin.
        b.xmax += 1.0;
        b.ymax += 1.0;
        sgo_bounds(o, RealBounds_to_Rect(b));
        // 6.
        d->colortable = window ? wm_GetColortable(window) : nullptr;
    } catch (...) {
        nxDestroyArray(converted);
        nxDestroyArray(xs);
        nxDestroyArray(ys);
        GO_FreeTransformResult(result);
        throw;
    }
    // 7.
    nxDestroyArray(converted);
    nxDestroyArray(xs);
    nxDestroyArray(ys);
    return result;
}

// Reduces a triangle with coinciding corners to a segment or a point, comparing x, y and depth
// exactly. Records whose count is not 3 are left alone, so a second call changes nothing.
void surface_DropDuplicateVertices(SubobjPoly* poly)
{
    if (!poly || poly->count != 3)
        return;
    auto same = [&](int p, int q) { return poly->x[p] == poly->x[q] && poly->y[p] == poly->y[q] && poly->z[p] == poly->z[q]; };
    const bool a = same(0, 1), b = same(0, 2), c = same(1, 2);
    if (a && c) {
        poly->count = 1;
    } else if (a) {
        // Corners 0 and 1 coincide, so corner 2 moves down into place 1. When corner 2 is the
        // repeated one, lowering the count is enough.
        poly->x[1] = poly->x[2];
        poly->y[1] = poly->y[2];
        poly->z[1] = poly->z[2];
        poly->count = 2;
    } else if (b || c) {
        poly->count = 2;
    }
}

namespace {

// The grid points of sub-object s's three corners; false when it has none.
bool subobjCorners(GObject* o, int s, GOTransformResult* result, const PixelPoint** points, int corner[3])
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !result || !result->points || s < 0)
        return false;
    const int m = surfaceRows(d), n = surfaceColumns(d);
    // A coarse limit, computed in long before the numbers are mapped. For a 3-by-3 grid it lets 10
    // to 17 through although the last triangle is 9, so each corner index is checked against the
    // grid as well.
    if (s >= 2 * static_cast<long>(m) * n)
        return false;
    for (int t = 0; t < 3; ++t) {
        corner[t] = surface_MeshIndex(s, t, m, n);
        if (corner[t] < 0 || corner[t] >= m * n)
            return false;
    }
    *points = static_cast<const PixelPoint*>(result->points);
    return true;
}

void fillCorners(const PixelPoint* points, const int corner[3], SubobjPoly* poly)
{
    poly->count = 3;
    for (int t = 0; t < 3; ++t) {
        poly->x[t] = points[corner[t]].x;
        poly->y[t] = points[corner[t]].y;
        poly->z[t] = points[corner[t]].depth;
    }
    surface_DropDuplicateVertices(poly);
}

} // namespace

SubobjPoly* surface_GetSubobjPoly(GObject* o, int s, GOTransformResult* result)
{
    const PixelPoint* points = nullptr;
    int corner[3];
    if (!subobjCorners(o, s, result, &points, corner))
        return nullptr;
    // Allocated only after the corners are known to be valid, so the null return leaves nothing to
    // free.
    SubobjPoly* poly = newSubobjPoly(3);
    fillCorners(points, corner, poly);
    return poly;
}

// Same result as surface_GetSubobjPoly, but written into a record the caller supplies, which needs
// room for three corners. On false that record is unchanged.
bool surface_FillSubobjPoly(GObject* o, int s, GOTransformResult* result, SubobjPoly* poly)
{
    const PixelPoint* points = nullptr;
    int corner[3];
    if (!poly || !subobjCorners(o, s, result, &points, corner))
        return false;
    fillCorners(points, corner, poly);
    return true;
}

namespace {
// Edges count as inside, so rectangles that merely touch do meet. This is needed for a click,
// whose rectangle has no width or height.
bool rectsMeet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
} // namespace

bool surface_ObjectInRect(GObject* o, const Rect* pixels)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !pixels || !rectsMeet(o->bounds, *pixels))
        return false;
    // A rectangle with any extent is answered from the bounds alone; only a single point goes on
    // to the test of each triangle.
    if (pixels->left != pixels->right || pixels->top != pixels->bottom)
        return true;
    // No sort items are wanted, so the owner index is not used.
    GOTransformResult* result = surface_Transform(o, 0, nullptr);
    if (!result)
        return false;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    const int m = surfaceRows(d), n = surfaceColumns(d);
    // The vertical coordinate comes first, matching the order in which the polygon corners are
    // built below.
    const Point click{static_cast<int16_t>(pixels->top), static_cast<int16_t>(pixels->left)};
    bool hit = false;
    auto test = [&](int p, int q, int r) {
        const int k[3] = {p, q, r};
        Point poly[3];
        double depth = 0.0;
        for (int t = 0; t < 3; ++t) {
            // One corner without a valid pixel position rules out this triangle only; the return
            // leaves the lambda and the loops go on.
            if (points[k[t]].x == kInvalidPixel)
                return;
            poly[t] = Point{static_cast<int16_t>(std::trunc(points[k[t]].y)),
                            static_cast<int16_t>(std::trunc(points[k[t]].x))};
            depth += points[k[t]].depth;
        }
        if (geoPtInPolygon(click, d->lineWidth, poly, 3)) {
            // The hit depth is the mean of the three corners: depths 3, 6 and 9 give 6.
            sgo_hitdepth(o, depth / 3.0);
            hit = true;
        }
    };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < m; ++i) {
            const int p00 = i + j * m;
            test(p00, p00 + m, p00 + m + 1);   // A
            test(p00, p00 + 1, p00 + m + 1);   // B
        }
    GO_FreeTransformResult(result);
    return hit;
}
