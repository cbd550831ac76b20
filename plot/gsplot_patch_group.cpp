#include "plot/gsplot_patch_group.h"

#include <algorithm>
#include <cstdint>

#include "objects/valuetypes.h"
#include "platform/ut.h"

namespace {

// The size checks of C against m patches of r vertices; a row of r values for
// one patch is taken as a column.
void checkC(GsPatchGroup* g)
{
    // One value, or one true colour (1-by-1-by-3), colours every patch.
    if (g->cR == 1 && g->cC == 1)
        return;
    if (g->cR == 1) {
        if (g->m == 1) {
            if (g->cC != g->r)
                nxErrMsgTxt("Vectors must be the same length");
            g->cR = g->r;
            g->cC = 1;
        } else if (g->cC != g->m) {
            nxErrMsgTxt("Length of C vector must match number of columns of X Y [Z] data");
        }
    } else if (g->cC == 1) {
        if (g->cR != g->r)
            nxErrMsgTxt("Length of C must match number of vertices per patch");
    } else if (g->cR != g->r || g->cC != g->m) {
        nxErrMsgTxt("Size of C must match sizes of X Y [Z]");
    }
}

} // namespace

void gsPlotReadPatchGroup(GsPlotCall* call, int* i, GsPatchGroup* g)
{
    const int n = call->is3D ? 3 : 2;
    nxArray** data = call->args + *i;
    // 1.
    for (int k = 0; k < n; ++k)
        if (nxGetNumberOfDimensions(data[k]) > 2)
            nxErrMsgTxt("Data may not have more than 2 dimensions");
    g->x = data[0];
    g->y = data[1];
    g->z = call->is3D ? data[2] : nullptr;
    *i += n;
    // 2. The spec or C (the first pass made sure there is an argument).
    const nxArray* next = *i < call->count ? call->args[*i] : nullptr;
    if (!next)
        nxErrMsg(2);
    ++*i;
    if (gsPlotIsSpecArg(next, true)) {
        int style = gsSTYLE_NOT_GIVEN, marker = gsMARKER_NOT_GIVEN;
        if (!Matrix_to_LineSpec(next, &g->specColor, &style, &marker))
            nxErrMsgTxt("Error in color/linetype argument");
    } else {
        const size_t nd = nxGetNumberOfDimensions(next);
        const size_t* dims = nxGetDimensions(next);
        if (nd > 3 || (nd == 3 && dims[2] != 3))
            nxErrMsgTxt("C must be [MxN] or [MxNx3]");
        g->c = next;
        g->cR = dims[0];
        g->cC = dims[1];
    }
    // 3. Patches m of r vertices each.
    const size_t xm = nxGetM(g->x), xn = nxGetN(g->x), ym = nxGetM(g->y), yn = nxGetN(g->y);
    const bool allColumns = xn == 1 && yn == 1 && (!g->z || nxGetN(g->z) == 1);
    if (allColumns && (xm == 1 || ym == 1)) {
        g->m = std::max(xm, ym);
        g->r = 1;
    } else if (allColumns) {
        g->m = 1;
        g->r = xm;
    } else {
        g->m = std::max({xn, yn, g->z ? nxGetN(g->z) : 0});
        g->r = xm;
    }
    if (xm == 0 || g->r > static_cast<size_t>(INT32_MAX))
        g->m = 0;
    // 4.
    if (g->c)
        checkC(g);
}
