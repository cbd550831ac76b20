// patch_Transform (device points of the vertices, colormap indices, bounds
// with their margin, one painter's sort item per face), patch_GetSubobjPoly,
// and the hit test patch_ObjectInRect through the last Z-buffer pass's
// triangles or through the face polygons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "plot/geo_polygon.h"
#include "plot/patch.h"
#include "render/painters/painters_item.h"

// Turns a patch's vertices into device points and answers questions from them: bounds, sort items,
// one face's polygon and whether a rectangle touches the patch. patch_Transform builds the result
// the other steps read, and along the way stores the margin and bounds on the object.
// patch_ObjectInRect first filters on those stored bounds, so they must come from an earlier
// transform, then makes a fresh result for a point test and frees it. patch_PointInFaces pairs
// those points with the triangle list kept by the last patch_ZbufferRender, or walks the faces
// when there is none.
GOTransformResult* patch_Transform(GObject* o, int ownerIndex, void* sortItems)
{
    PatchClassData* d = patchData(o);
    GObject* axes = patchParentAxes(o);
    if (!d || !axes || !d->vertices)
        return nullptr;
    const size_t nv = nxGetM(d->vertices), vc = nxGetN(d->vertices);
    // The counts go on as int, and x and y columns are both required; a third column is optional.
    if (nv > static_cast<size_t>(INT32_MAX) || vc < 2)
        return nullptr;
    GOTransformResult* result = nullptr;
    try {
        // 1.
        result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
        auto* points = static_cast<PixelPoint*>(nxCalloc(std::max<size_t>(nv, 1), sizeof(PixelPoint)));
        // Attached as soon as it is allocated, so the catch block can release it through result if
        // a later step throws.
        result->points = points;
        const double* v = nxGetPr(d->vertices);
        // Columns are stored one after another, so y starts at v + nv and z at v + 2 * nv;
        // two-column vertices pass a null z.
        gs_data_to_pixel(v, v + nv, vc >= 3 ? v + 2 * nv : nullptr, axes, points, static_cast<int>(nv));
        if (d->faceVertexCData && nxGetM(d->faceVertexCData) > 0 && nxGetN(d->faceVertexCData) >= 1) {
            result->values = gs_cdata_to_colormap_index(nxGetPr(d->faceVertexCData),
                                                        static_cast<int>(nxGetM(d->faceVertexCData)), 1, axes,
                                                        d->cDataMapping == 1);
        } else {
            result->values = nxCalloc(std::max<size_t>(nv, 1), sizeof(double));
        }
        // 2.
        RealBounds b = pixel_points_bounds(reinterpret_cast<const double(*)[3]>(points), nv);
        GObject* figure = patchFigure(o);
        WindowRecord* window = figure ? gf_window(figure) : nullptr;
        const double ppp = wm_PixelsPerPoint(window);
        // With ppp 2, marker size 6 and line width 2 the margin is 13 + 5 = 18; without a marker,
        // a line width of 1 or less leaves it at 0.
        double margin = d->marker == mkNONE ? 0.0 : ppp * d->markerSize + 1.0;
        if (d->lineWidth > 1.0)
            margin += ppp * d->lineWidth + 1.0;
        if (margin > 0.0) {
            b.xmin -= margin;
            b.ymin -= margin;
            b.xmax += margin;
            b.ymax += margin;
        }
        // Only the stored copy is capped and cut to a whole number; b grew by the full margin. The
        // extra pixel added next is not part of it.
        d->boundsMargin = static_cast<int32_t>(std::min(margin, 32767.0));
        b.xmax += 1.0;
        b.ymax += 1.0;
        sgo_bounds(o, RealBounds_to_Rect(b));
        // 3.
        if (sortItems && d->faces) {
            auto* items = static_cast<PaintersItem*>(sortItems);
            const size_t nf = nxGetM(d->faces), fc = nxGetN(d->faces);
            const double* f = nxGetPr(d->faces);
            for (size_t i = 0; i < nf; ++i) {
                double key = kInvalidPixel;
                for (size_t j = 0; j < fc; ++j) {
                    const double e = f[i + j * nf];
                    // Indices are 1-based and the first unusable entry, such as NaN padding, ends
                    // the face. With 4 vertices, 1 to 4 pass and 5 stops. A face ending at once
                    // keeps kInvalidPixel as its key.
                    if (!std::isfinite(e) || e < 1.0 || e >= static_cast<double>(nv) + 1.0)
                        break;
                    const double x = points[static_cast<size_t>(e) - 1].x;
                    key = j == 0 ? x : std::max(key, x);
                }
                // Written for every face, even an empty one, so the caller's array needs room for
                // nf items.
                items[i] = PaintersItem{ownerIndex, key, static_cast<int32_t>(i)};
            }
        }
    } catch (...) {
        GO_FreeTransformResult(result);
        throw;
    }
    return result;
}

// Collects the face's usable vertex rows first, because the polygon is allocated by count, then
// copies their points. The count can be 0.
SubobjPoly* patch_GetSubobjPoly(GObject* o, int face, GOTransformResult* result)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->faces || !result || !result->points || face < 0 ||
        static_cast<size_t>(face) >= nxGetM(d->faces))
        return nullptr;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    const int fc = static_cast<int>(nxGetN(d->faces));
    int count = 0;
    int rows[64];
    std::vector<int> more;
    auto vertexAt = [&](int j) { return patchFaceVertex(d, face, j); };
    for (int j = 0; j < fc; ++j) {
        const int v = vertexAt(j);
        if (v < 0)
            break;
        // An invalid point is dropped without ending the face, so its neighbours become adjacent
        // in the polygon.
        if (points[v].x == kInvalidPixel)
            continue;
        // The first 64 rows stay on the stack; of 70 vertices, the last 6 go to more, where k = 64
        // reads entry 0.
        if (count < 64)
            rows[count] = v;
        else
            more.push_back(v);
        ++count;
    }
    SubobjPoly* poly = newSubobjPoly(count);
    for (int k = 0; k < count; ++k) {
        const int v = k < 64 ? rows[k] : more[static_cast<size_t>(k - 64)];
        poly->x[k] = points[v].x;
        poly->y[k] = points[v].y;
        poly->z[k] = points[v].depth;
    }
    return poly;
}

namespace {

// Edges count as touching, so a zero-size click rectangle lying on a border still meets it.
bool rectsMeet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Clamping comes before the narrowing, so 40000 becomes 32767 instead of wrapping to a negative
// value.
int16_t toShort(double v) { return static_cast<int16_t>(std::clamp(utDbl2Int(v), -32768, 32767)); }

} // namespace

// Returns at the first polygon hit in stored order, not the nearest one, and records that
// polygon's mean vertex depth on the object.
bool patch_PointInFaces(GObject* o, GOTransformResult* result, int px, int py)
{
    PatchClassData* d = patchData(o);
    if (!d || !result || !result->points || !d->vertices)
        return false;
    const auto* points = static_cast<const PixelPoint*>(result->points);
    const int nv = static_cast<int>(nxGetM(d->vertices));
    // Point takes the vertical coordinate first, here and in the polygons below.
    const Point click{static_cast<int16_t>(std::clamp(py, -32768, 32767)),
                      static_cast<int16_t>(std::clamp(px, -32768, 32767))};
    if (d->triangles && d->triangleCount > 0) {
        for (int t = 0; t < d->triangleCount; ++t) {
            Point poly[3];
            double depth = 0.0;
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                const int v = d->triangles[3 * t + k];
                // The list dates from the last render while the points are current, so an index
                // may no longer fit the vertices.
                if (v < 0 || v >= nv) {
                    valid = false;
                    break;
                }
                poly[k] = Point{toShort(std::trunc(points[v].y)), toShort(std::trunc(points[v].x))};
                depth += points[v].depth;
            }
            if (valid && geoPtInPolygon(click, d->lineWidth, poly, 3)) {
                sgo_hitdepth(o, depth / 3.0);
                return true;
            }
        }
        // A non-empty triangle list decides alone; the faces are not tried after a miss.
        return false;
    }
    if (!d->faces)
        return false;
    const int nf = static_cast<int>(nxGetM(d->faces)), fc = static_cast<int>(nxGetN(d->faces));
    std::vector<Point> poly;
    for (int i = 0; i < nf; ++i) {
        poly.clear();
        double depth = 0.0;
        for (int j = 0; j < fc; ++j) {
            const int v = patchFaceVertex(d, i, j);
            if (v < 0)
                break;
            poly.push_back(Point{toShort(points[v].y), toShort(points[v].x)});
            depth += points[v].depth;
        }
        // Skipping empty faces also keeps the mean depth below from dividing by zero.
        if (poly.empty())
            continue;
        if (geoPtInPolygon(click, d->lineWidth, poly.data(), static_cast<int>(poly.size()))) {
            sgo_hitdepth(o, depth / static_cast<double>(poly.size()));
            return true;
        }
    }
    return false;
}

bool patch_ObjectInRect(GObject* o, const Rect* pixels)
{
    PatchClassData* d = patchData(o);
    GObject* axes = patchParentAxes(o);
    if (!d || !pixels || !axes)
        return false;
    // For a clipped patch, a rectangle outside the axes area cannot hit, whatever the patch's own
    // bounds say.
    if (ggo_clipping(o) && !rectsMeet(*pixels, get_axis_smallbounds(axes)))
        return false;
    if (!rectsMeet(*pixels, ggo_bounds(o)))
        return false;
    // A rectangle with any extent counts as a hit once the bounds meet; only a single point goes
    // on to the face test.
    if (pixels->left != pixels->right || pixels->top != pixels->bottom)
        return true;
    // Null sort items skip the painter's step, which leaves the owner index unused.
    GOTransformResult* result = patch_Transform(o, 0, nullptr);
    if (!result)
        return false;
    bool hit = false;
    try {
        hit = patch_PointInFaces(o, result, pixels->left, pixels->top);
    } catch (...) {
        GO_FreeTransformResult(result);
        throw;
    }
    GO_FreeTransformResult(result);
    return hit;
}
