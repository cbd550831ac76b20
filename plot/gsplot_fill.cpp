// The second pass over one data group of `fill` and `fill3`: the group's spec
// or colour data C with its size checks, the number of patches and their
// vertices, and per patch its creation, the parent (from the pairs of the
// first object of the call, or "newplot"), the axes' defaults, the face colour
// (the LineSpec's, a ColorOrder entry, or "flat"/"interp" with C), the data
// columns, the user's pairs, the Parent and the activation.
#include <algorithm>
#include <cstdint>

#include "axes/axes_accessors.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/defaults.h"
#include "include/tqpx_patch.h"
#include "plot/patch.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/gsplot_highlevel.h"
#include "plot/gsplot_patch_group.h"

namespace {

constexpr int kFaceExplicit = -1;
constexpr int kFaceFlat = 1;
constexpr int kFaceInterp = 2;

// Column k of a data argument as r counted values (column 0 when it has one
// column; element k of a one-column argument of one-vertex patches).
NReals columnOf(const nxArray* a, size_t k, size_t r)
{
    const size_t m = nxGetM(a), n = nxGetN(a);
    double* p = nxGetPr(a);
    if (!p || m == 0)
        return NReals{0, nullptr};
    if (r == 1 && m > 1 && n == 1)
        return NReals{1, p + std::min(k, m - 1)};
    const size_t column = n > 1 ? std::min(k, n - 1) : 0;
    return NReals{static_cast<int>(std::min(r, m)), p + column * m};
}

// CData of one fill patch from column `column` of an cR-by-cC-by-3 C: an
// cR-by-1-by-3 array (plane stride cR * cC).
void setTrueColorColumn(GObject* patch, const double* p, size_t cR, size_t cC, size_t column)
{
    const size_t dims[3] = {cR, 1, 3};
    nxArray* rgb = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS, nxREAL);
    double* out = nxGetPr(rgb);
    for (size_t plane = 0; plane < 3; ++plane)
        for (size_t row = 0; row < cR; ++row)
            out[plane * cR + row] = p[plane * cR * cC + column * cR + row];
    try {
        set_patch_CData(patch, rgb);
    } catch (...) {
        nxDestroyArray(rgb);
        throw;
    }
    nxDestroyArray(rgb);
}

} // namespace

void gsPlotGroupPatches(GsPlotCall* call, int* i, GsPlotMade* made)
{
    GsPatchGroup group;
    gsPlotReadPatchGroup(call, i, &group);
    const nxArray* const x = group.x;
    const nxArray* const y = group.y;
    const nxArray* const z = group.z;
    const nxArray* const c = group.c;
    const size_t cR = group.cR, cC = group.cC, m = group.m, r = group.r;
    // 5.
    for (size_t k = 0; k < m; ++k) {
        if (utIsInterruptPending())
            utLongjmpIfInterruptPending();
        GObject* patch = static_cast<GObject*>(patch_Create());
        made->add(patch);
        gsPlotTakeOrCheckParent(call, patch, PATCH_object, "patch");
        gsPlotApplyAxesDefaults(call, patch);
        // 6. Colour.
        if (c) {
            set_patch_FaceColor(patch, cR == 1 ? kFaceFlat : kFaceInterp, nullptr);
            double* p = nxGetPr(c);
            const size_t column = cC > 1 ? std::min(k, cC - 1) : 0;
            if (p && nxGetNumberOfDimensions(c) == 3) {
                // True colour: column k of each of the three planes, so that
                // the patch keeps its RGB values rather than the red plane alone.
                setTrueColorColumn(patch, p, cR, cC, column);
            } else {
                const NReals values{p ? static_cast<int>(std::min<size_t>(cR, INT32_MAX)) : 0,
                                    p ? p + column * cR : nullptr};
                patch_SetCDataFromReals(patch, &values);
            }
        } else if (group.specColor) {
            set_patch_FaceColor(patch, kFaceExplicit, group.specColor);
        } else if (call->colorOrder && call->colorOrder->count > 0) {
            const int count = call->colorOrder->count;
            const int at = std::clamp(call->ci, 0, count - 1);
            if (ColorPtr entry = call->colorOrder->colors[at])
                set_patch_FaceColor(patch, kFaceExplicit, entry);
            call->ci = (call->ci + 1) % count;
        }
        // 7. Data.
        const NReals xs = columnOf(x, k, r), ys = columnOf(y, k, r);
        patch_SetXDataFromReals(patch, &xs);
        patch_SetYDataFromReals(patch, &ys);
        if (z) {
            const NReals zs = columnOf(z, k, r);
            patch_SetZDataFromReals(patch, &zs);
        }
        // 8.
        gsPlotFinishObject(call, made, patch, PATCH_object);
    }
}
