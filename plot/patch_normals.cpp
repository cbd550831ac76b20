// patch_ComputeNormals: the normals the lit drawing reads. Each face of three
// or more finite vertices is walked as a fan from its first vertex P0; a
// triangle (P0, A, B) of the fan has the normal (B - P0) x (A - P0), not
// normalised. The face normal is the last such triangle's. The first triangle
// of a face adds its normal to P0, A and B; each later one to B only, so a
// convex face's normal is not counted again at the vertices it shares with
// every triangle of its fan. A vertex normal is the mean of what was added to
// it; a vertex no triangle touched gets NaN.
#include <cmath>
#include <vector>

#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/normals_common.h"
#include "plot/patch.h"

namespace {

using V3 = NormalV3;

// Fills the nv-by-3 vertex normals and the nf-by-3 face normals (both zeroed).
void computeInto(const PatchClassData* d, double* vn, size_t nv, double* fn, size_t nf)
{
    const size_t vc = nxGetN(d->vertices), k = nxGetN(d->faces);
    const double* v = nxGetPr(d->vertices);
    const double* f = nxGetPr(d->faces);
    auto at = [&](int r) {
        const size_t row = static_cast<size_t>(r);
        return V3{v[row], v[row + nv], vc == 3 ? v[row + 2 * nv] : 0.0};
    };
    VertexNormalSums sums(vn, nv);
    auto add = [&](int r, V3 n) { sums.add(static_cast<size_t>(r), n); };
    std::vector<int> face;
    for (size_t i = 0; i < nf; ++i) {
        const int n = patch_CountFaceVertices(static_cast<int>(i), static_cast<int>(nf), static_cast<int>(k), f,
                                              static_cast<int>(nv));
        if (n <= 2)
            continue;
        face.clear();
        bool usable = true;
        for (int j = 0; j < n && usable; ++j) {
            const int r = static_cast<int>(f[i + static_cast<size_t>(j) * nf]) - 1;
            face.push_back(r);
            usable = normalFinite(at(r));
        }
        if (!usable)
            continue;
        const V3 p0 = at(face[0]);
        bool first = true;
        for (int m = 2; m < n; ++m) {
            const int a = face[m - 1], b = face[m];
            if (b == a || b == face[0])
                continue;
            const V3 normal = normalCross(normalSub(at(b), p0), normalSub(at(a), p0));
            fn[i] = normal.x;
            fn[i + nf] = normal.y;
            fn[i + 2 * nf] = normal.z;
            if (first) {
                add(face[0], normal);
                add(a, normal);
                first = false;
            }
            add(b, normal);
        }
    }
    sums.finish();
}

} // namespace

void patch_ComputeNormals(GObject* o)
{
    PatchClassData* d = patchData(o);
    if (!d)
        return;
    const size_t nv = d->vertices ? nxGetM(d->vertices) : 0;
    const size_t nf = d->faces ? nxGetM(d->faces) : 0;
    storeNormals(o, nv, nf, [&](nxArray* vertex, nxArray* face) {
        if (d->vertices && d->faces && nv > 0 && nxGetN(d->vertices) >= 2 && nxGetN(d->vertices) <= 3)
            computeInto(d, nxGetPr(vertex), nv, nxGetPr(face), nf);
        else
            for (size_t e = 0; e < nv * 3; ++e)
                nxGetPr(vertex)[e] = NAN;
    });
}
