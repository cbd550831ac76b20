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
#include "plot/patch.h"

namespace {

struct V3 {
    double x, y, z;
};
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool finite(V3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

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
    std::vector<int> counts(nv, 0);
    auto add = [&](int r, V3 n) {
        const size_t row = static_cast<size_t>(r);
        vn[row] += n.x;
        vn[row + nv] += n.y;
        vn[row + 2 * nv] += n.z;
        ++counts[row];
    };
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
            usable = finite(at(r));
        }
        if (!usable)
            continue;
        const V3 p0 = at(face[0]);
        bool first = true;
        for (int m = 2; m < n; ++m) {
            const int a = face[m - 1], b = face[m];
            if (b == a || b == face[0])
                continue;
            const V3 normal = cross(sub(at(b), p0), sub(at(a), p0));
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
    for (size_t r = 0; r < nv; ++r)
        for (size_t c = 0; c < 3; ++c)
            vn[r + c * nv] = counts[r] ? vn[r + c * nv] / counts[r] : NAN;
}

} // namespace

void patch_ComputeNormals(GObject* o)
{
    PatchClassData* d = patchData(o);
    if (!d)
        return;
    const size_t nv = d->vertices ? nxGetM(d->vertices) : 0;
    const size_t nf = d->faces ? nxGetM(d->faces) : 0;
    const int mode = ggo_NormalMode(o);
    nxArray* vertex = nxCreateDoubleMatrix(nv, 3);
    nxArray* face = nullptr;
    try {
        face = nxCreateDoubleMatrix(nf, 3);
        if (d->vertices && d->faces && nv > 0 && nxGetN(d->vertices) >= 2 && nxGetN(d->vertices) <= 3)
            computeInto(d, nxGetPr(vertex), nv, nxGetPr(face), nf);
        else
            for (size_t e = 0; e < nv * 3; ++e)
                nxGetPr(vertex)[e] = NAN;
        // The vertex normals first: storing them drops the face normals.
        sgo_VertexNormals(o, vertex);
        sgo_FaceNormals(o, face);
        sgo_NormalModeRaw(o, mode);
    } catch (...) {
        nxDestroyArray(vertex);
        nxDestroyArray(face);
        throw;
    }
    nxDestroyArray(vertex);
    nxDestroyArray(face);
}
