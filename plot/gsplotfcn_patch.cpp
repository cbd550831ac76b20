// The second pass over the one data group of `patch`: the group's spec or
// colour data C with its size checks, then the single patch of the call: its
// creation, the parent (from the pairs, or the current axes), the axes'
// defaults, the face colour (the LineSpec's, a ColorOrder entry, or "flat" or
// "interp" with C as the whole CData), the whole X, Y (and Z) arrays as its
// data, the user's pairs, the Parent and the activation.
#include <algorithm>
#include <cstdint>

#include "axes/axes_accessors.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/defaults.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/gsplotfcn.h"
#include "plot/patch.h"

namespace {


struct ColorHold {
    ColorPtr color = nullptr;
    ~ColorHold() { destroy_ColorPtr(color); }
};

// The size checks of C against m faces of r vertices.
void checkC(const nxArray* c, size_t m, size_t r, size_t cR, size_t cC)
{
    if (nxGetNumberOfElements(c) == 1)
        return;
    if (cR == 1) {
        if (m == 1 ? cC != r : cC != m)
            nxErrMsgTxt(m == 1 ? "Vectors must be the same length"
                               : "Length of C vector must match number of columns of X Y [Z] data");
    } else if (cC == 1) {
        if (cR != r)
            nxErrMsgTxt("Length of C must match number of vertices per patch");
    } else if (cR != r || cC != m) {
        nxErrMsgTxt("Size of C must match sizes of X Y [Z]");
    }
}

} // namespace

void gsPlotGroupSinglePatch(GsPlotCall* call, int* i, GsPlotMade* made)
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
    if (*i >= call->count)
        nxErrMsg(2);
    const nxArray* next = call->args[*i];
    ++*i;
    ColorHold spec;
    const nxArray* c = nullptr;
    size_t cR = 0, cC = 0;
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
    // 3. Faces m of r vertices.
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
    if (xm == 0)
        m = 0;
    // 4.
    if (c)
        checkC(c, m, r, cR, cC);
    if (m == 0)
        return;
    // 5. The one patch of the call.
    if (utIsInterruptPending())
        utLongjmpIfInterruptPending();
    GObject* patch = static_cast<GObject*>(patch_Create());
    made->add(patch);
    gsPlotTakeParent(call, patch, PATCH_object, "patch");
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
        set_patch_FaceColor(patch, cR == 1 ? pcFLAT : pcINTERP, nullptr);
        set_patch_CData(patch, c);
    } else if (spec.color) {
        set_patch_FaceColor(patch, pcEXPLICIT, spec.color);
    } else if (call->colorOrder && call->colorOrder->count > 0) {
        const int count = call->colorOrder->count;
        const int at = std::clamp(call->ci, 0, count - 1);
        if (ColorPtr entry = call->colorOrder->colors[at])
            set_patch_FaceColor(patch, pcEXPLICIT, entry);
        call->ci = (call->ci + 1) % count;
    }
    // 7. Data: the whole arrays.
    set_patch_XData(patch, x);
    set_patch_YData(patch, y);
    if (z)
        set_patch_ZData(patch, z);
    // 8.
    GObject* const one[1] = {patch};
    goSetObjectsPairs(one, call->parsed);
    if (!made->at(made->size() - 1))
        return;
    HO_SetProperty(patch, gsPlotParentRef(patch, PATCH_object), call->parentValue);
    if (made->at(made->size() - 1))
        oxiActivate(patch->oxi);
}
