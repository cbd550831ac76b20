// surface_ComputeNormals: the face normal of each triangle of every
// quadrilateral whose corners are finite, and the vertex normals as the mean
// of the normals of the triangles each vertex belongs to (NaN for a vertex no
// such triangle touches).
#include <cmath>
#include <vector>

#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/normals_common.h"
#include "plot/surface_internal.h"

namespace {

using V3 = NormalV3;

} // namespace

void surface_ComputeNormals(GObject* o)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d || !d->zData)
        return;
    const size_t m = nxGetM(d->zData), n = nxGetN(d->zData);
    const size_t points = m * n;
    const size_t faces = static_cast<size_t>(surfaceSubobjCount(static_cast<int>(m), static_cast<int>(n)));
    // 1.
    storeNormals(o, points, faces, [&](nxArray* vertex, nxArray* face) {
        double* fn = nxGetPr(face);
        VertexNormalSums sums(nxGetPr(vertex), points);
        // 2.
        if (d->xData && d->yData && m > 1 && n > 1 && surfaceDimensionsAgree(d->xData, d->yData, d->zData)) {
            const double* z = nxGetPr(d->zData);
            auto at = [&](size_t i, size_t j) {
                return V3{surfaceGridX(d, int(i), int(j)), surfaceGridY(d, int(i), int(j)), z[i + j * m]};
            };
            auto add = [&](size_t k, V3 v) { sums.add(k, v); };
            size_t q = 0;
            for (size_t j = 0; j + 1 < n; ++j)
                for (size_t i = 0; i + 1 < m; ++i) {
                    const V3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
                    if (!normalFinite(p00) || !normalFinite(p10) || !normalFinite(p11) || !normalFinite(p01)) {
                        ++q;
                        continue;
                    }
                    const V3 d1 = normalSub(p10, p00), d2 = normalSub(p11, p00), d3 = normalSub(p01, p00);
                    const V3 n1 = normalCross(d2, d1), n2 = normalCross(d3, d2);
                    const size_t r1 = 2 * q, r2 = 2 * q + 1;
                    fn[r1] = n1.x, fn[r1 + faces] = n1.y, fn[r1 + 2 * faces] = n1.z;
                    fn[r2] = n2.x, fn[r2 + faces] = n2.y, fn[r2 + 2 * faces] = n2.z;
                    const size_t k00 = i + j * m, k10 = k00 + 1, k01 = k00 + m, k11 = k00 + m + 1;
                    // Each triangle's normal goes to its own corners.
                    add(k00, n1), add(k10, n1), add(k11, n1);
                    add(k00, n2), add(k01, n2), add(k11, n2);
                    ++q;
                }
        }
        // 3.
        sums.finish();
        const size_t dims[3] = {m, n, 3};
        nxSetDimensions(vertex, dims, 3);
    });
}
