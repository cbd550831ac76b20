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

struct ColorHold {
    ColorPtr color = nullptr;
    ~ColorHold() { destroy_ColorPtr(color); }
};

// The size checks of C against m patches of r vertices; cR and cC may change
// (a row of r values for one patch is taken as a column).
void checkC(const nxArray* c, size_t m, size_t r, size_t* cR, size_t* cC)
{
    if (nxGetNumberOfElements(c) == 1)
        return;
    if (*cR == 1) {
        if (m == 1) {
            if (*cC != r)
                nxErrMsgTxt("Vectors must be the same length");
            *cR = r;
            *cC = 1;
        } else if (*cC != m) {
            nxErrMsgTxt("Length of C vector must match number of columns of X Y [Z] data");
        }
    } else if (*cC == 1) {
        if (*cR != r)
            nxErrMsgTxt("Length of C must match number of vertices per patch");
    } else if (*cR != r || *cC != m) {
        nxErrMsgTxt("Size of C must match sizes of X Y [Z]");
    }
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
    const int n = call->is3D ? 3 : 2;
    nxArray** g = call->args + *i;
    // 1.
    for (int k = 0; k < n; ++k)
        if (nxGetNumberOfDimensions(g[k]) > 2)
            nxErrMsgTxt("Data may not have more than 2 dimensions");
    const nxArray* x = g[0];
    const nxArray* y = g[1];
    const nxArray* z = call->is3D ? g[2] : nullptr;
    *i += n;
    // 2. The spec or C (the first pass made sure there is an argument).
    ColorHold spec;
    const nxArray* c = nullptr;
    size_t cR = 0, cC = 0;
    const nxArray* next = *i < call->count ? call->args[*i] : nullptr;
    if (!next)
        nxErrMsg(2);
    ++*i;
    if (gsPlotIsSpecArg(next, true)) {
        int style = gsSTYLE_NOT_GIVEN, marker = gsMARKER_NOT_GIVEN;
        if (!Matrix_to_LineSpec(next, &spec.color, &style, &marker))
            nxErrMsgTxt("Error in color/linetype argument");
    } else {
        const size_t nd = nxGetNumberOfDimensions(next);
        const size_t* dims = nxGetDimensions(next);
        if (nd > 3 || (nd == 3 && dims[2] != 3))
            nxErrMsgTxt("C must be [MxN] or [MxNx3]");
        c = next;
        cR = dims[0];
        cC = dims[1];
    }
    // 3. Patches m of r vertices each.
    const size_t xm = nxGetM(x), xn = nxGetN(x), ym = nxGetM(y), yn = nxGetN(y);
    const bool allColumns = xn == 1 && yn == 1 && (!z || nxGetN(z) == 1);
    size_t m = 0, r = 0;
    if (allColumns && (xm == 1 || ym == 1)) {
        m = std::max(xm, ym);
        r = 1;
    } else if (allColumns) {
        m = 1;
        r = xm;
    } else {
        m = std::max({xn, yn, z ? nxGetN(z) : 0});
        r = xm;
    }
    if (xm == 0 || r > static_cast<size_t>(INT32_MAX))
        m = 0;
    // 4.
    if (c)
        checkC(c, m, r, &cR, &cC);
    // 5.
    for (size_t k = 0; k < m; ++k) {
        if (utIsInterruptPending())
            utLongjmpIfInterruptPending();
        GObject* patch = static_cast<GObject*>(patch_Create());
        made->add(patch);
        if (!call->parentTaken)
            gsPlotTakeParent(call, patch, PATCH_object, "patch");
        else if (!call->axesHold->object())
            nxErrMsgTxt("Parent axes destroyed during %s creation", "patch");
        goAllocSetMask(patch, goMODE_CREATE);
        try {
            goApplyDefaultsList(patch, call->axes->defaults);
        } catch (...) {
            goFreeSetMask(patch);
            throw;
        }
        goFreeSetMask(patch);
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
        } else if (spec.color) {
            set_patch_FaceColor(patch, kFaceExplicit, spec.color);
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
        GObject* const one[1] = {patch};
        goSetObjectsPairs(one, call->parsed);
        if (!made->at(made->size() - 1))
            continue;
        HO_SetProperty(patch, gsPlotParentRef(patch, PATCH_object), call->parentValue);
        if (made->at(made->size() - 1))
            oxiActivate(patch->oxi);
    }
}
