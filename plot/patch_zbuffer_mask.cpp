// The flat-face mask path of the patch's Z-buffer drawing and the triangle
// list's storage (plot/patch_zbuffer_mask.h).
#include "plot/patch_zbuffer_mask.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "plot/zbuffer_polygon_mask.h"

namespace {
bool gTriangleStorageFails = false;
} // namespace

bool patch_FlatFacePolygon(const PixelPoint* points, const int* vertices, int n, std::vector<wmPoint>* polygon,
                           double* depth)
{
    if (!points || !vertices || n < 1 || !polygon)
        return false;
    // The first vertex sets the depth that every vertex is compared with, by exact equality and no
    // tolerance.
    const double z = points[vertices[0]].depth;
    // The list is emptied before the vertices are checked, so after a refusal further down it may
    // hold the points accepted so far; use it only when the result is true.
    polygon->clear();
    for (int m = 0; m < n; ++m) {
        const PixelPoint& p = points[vertices[m]];
        // Each test is written as a negated "is in range", so a NaN coordinate or depth is refused
        // as well. The range is checked before truncation: x = 32767.5 is refused although it
        // would truncate to 32767.
        if (!(p.depth == z) || !(p.x >= -32768.0 && p.x <= 32767.0) || !(p.y >= -32768.0 && p.y <= 32767.0))
            return false;
        polygon->push_back(wmPoint{static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    if (depth)
        *depth = z;
    return true;
}

bool patch_DrawFlatFaceMask(RenderBuffer* b, const PixelPoint* points, const int* vertices, int n, ColorPtr color,
                            double index)
{
    std::vector<wmPoint> polygon;
    double depth = 0.0;
    if (!b || !patch_FlatFacePolygon(points, vertices, n, &polygon, &depth))
        return false;
    zbufferFillPolygonMask(b, polygon, depth, color, index);
    return true;
}

bool patch_ReserveTriangleList(std::vector<int32_t>& list, int columns, int faces)
{
    list.clear();
    if (gTriangleStorageFails || columns < 3 || faces < 1)
        return false;
    try {
        // A face of k vertices makes k - 2 triangles: 5 columns and 10 faces reserve 3 x 10 x 3 =
        // 90 entries. The factors are widened to size_t first, so the product is not formed in
        // int. Only capacity is made; the list's size stays 0.
        list.reserve(static_cast<size_t>(columns - 2) * static_cast<size_t>(faces) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

void patch_SetTriangleStorageFailureForTest(bool fail) { gTriangleStorageFails = fail; }
