// The constrained rescan of an axes' automatic limits over a patch: each face
// is a closed outline through its vertices (up to its first NaN), widening
// the unconstrained pairs by the parts of it that lie within the constrained
// limits. Vertices no face names add nothing.
#include <vector>

#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "plot/patch.h"

bool patch_constrained_data_limits(GObject* o, double limits[3][2], const int constrained[3])
{
    PatchClassData* d = patchData(o);
    if (!d)
        return false;
    if (!d->faces || !d->vertices || nxGetN(d->vertices) < 2)
        return true;
    const size_t nf = nxGetM(d->faces), k = nxGetN(d->faces);
    const size_t nv = nxGetM(d->vertices);
    const bool hasZ = nxGetN(d->vertices) >= 3;
    const double* v = nxGetPr(d->vertices);
    std::vector<double> x, y, z;
    x.reserve(k);
    y.reserve(k);
    z.reserve(k);
    for (size_t i = 0; i < nf; ++i) {
        x.clear();
        y.clear();
        z.clear();
        for (size_t j = 0; j < k; ++j) {
            const int row = patchFaceVertex(d, static_cast<int>(i), static_cast<int>(j));
            if (row < 0)
                break;
            x.push_back(v[row]);
            y.push_back(v[nv + row]);
            z.push_back(hasZ ? v[2 * nv + row] : 0.0);
        }
        if (x.empty())
            continue;
        constrained_data_limits(limits, constrained, x.data(), x.size(), y.data(), y.size(), z.data(), z.size(),
                                true);
    }
    return true;
}
