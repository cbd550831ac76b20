// The worker's argument table (shape-only copies of the caller's positional
// arguments) and the first pass over the data groups: the checks, the
// imaginary-part warning, the orientation of vectors, the common length and
// the consistency of the group's sizes.
#include <algorithm>

#include "include/tqpx_axes.h"
#include "platform/nx.h"
#include "plot/gsplotfcn.h"
#include "plot/newplot_calls.h"

namespace {

size_t rows(const nxArray* a) { return nxGetM(a); }
size_t cols(const nxArray* a) { return nxGetN(a); }

// Element count of the copy: also the caller's, whatever shape the copy has.
bool oneDimensionEmpty(const nxArray* a)
{
    // An array of 0-by-3 answers true and one of 0-by-0 false, so gsPlotTakeArgs reshapes just the
    // empty arrays that still have a nonzero dimension.
    if (nxGetNumberOfElements(a) != 0)
        return false;
    const size_t nd = nxGetNumberOfDimensions(a);
    const size_t* dims = nxGetDimensions(a);
    for (size_t k = 0; k < nd; ++k)
        if (dims[k] != 0)
            return true;
    return false;
}

// The worker's transposed copy of a 2-D array (the old copy destroyed).
void replaceByTransposed(nxArray** slot)
{
    // The transpose is made before the old copy goes, so a raise here leaves the slot still
    // holding an array gsPlotReleaseArgs can destroy.
    nxArray* t = nxTranspose(*slot);
    nxDestroyArray(*slot);
    *slot = t;
}

} // namespace

bool gsPlotIsSpecArg(const nxArray* a, bool allowRGB)
{
    if (!a)
        return false;
    if (nxIsChar(a))
        return true;
    return allowRGB && nxGetNumberOfDimensions(a) == 2 && rows(a) == 1 && cols(a) == 3;
}

void gsPlotTranspose(nxArray* a)
{
    // Elements keep their places in memory and just the counts change, so 1-by-5 turns into 5-by-1
    // correctly while a 2-by-3 matrix would come out scrambled; matrices go through
    // replaceByTransposed.
    const size_t m = rows(a), n = cols(a);
    const size_t dims[2] = {n, m};
    nxSetDimensions(a, dims, 2);
}

GObject* gsPlotParentAxes(bool isLowLevel)
{
    // The high-level forms ask "newplot"; the low-level ones take the current
    // axes.
    return isLowLevel ? get_default_parent_axes() : callNewplot();
}

void gsPlotTakeArgs(GsPlotCall* call, int count, nxArray* const* prhs)
{
    // Zeroed memory keeps the two spare slots null, and also those not yet filled if a conversion
    // raises, so gsPlotReleaseArgs can walk every slot.
    call->args = static_cast<nxArray**>(nxCalloc(static_cast<size_t>(count) + 2, sizeof(nxArray*)));
    call->count = count;
    call->slots = count + 2;
    for (int k = 0; k < count; ++k) {
        const nxArray* a = prhs[k];
        nxArray* copy = (nxIsChar(a) || nxIsDouble(a)) ? nxCreateSharedCopy(a) : nxMustBe(a, nxDOUBLE_CLASS);
        call->args[k] = copy;
        if (oneDimensionEmpty(copy)) {
            const size_t zero[2] = {0, 0};
            nxSetDimensions(copy, zero, 2);
        }
    }
}

void gsPlotReleaseArgs(GsPlotCall* call)
{
    if (!call->args)
        return;
    for (int k = 0; k < call->slots; ++k) {
        nxDestroyArray(call->args[k]);
        call->args[k] = nullptr;
    }
    nxFree(call->args);
    call->args = nullptr;
}

void gsPlotNoteOrientation(GsPlotCall* call, nxArray** g, int n)
{
    for (int k = 0; k < n; ++k)
        if (rows(g[k]) == 1 && cols(g[k]) > 1)
            gsPlotTranspose(g[k]);
    bool allColumns = true;
    for (int k = 0; k < n; ++k)
        allColumns = allColumns && cols(g[k]) == 1;
    // A scalar against a vector is the exception below: x of 1-by-1 with y of 1-by-5 had y made a
    // column above, and it becomes a row again so that each element gives its own line of one
    // point.
    if (allColumns) {
        const bool zOneRow = !call->is3D || rows(g[2]) == 1;
        if (rows(g[0]) == 1 && rows(g[1]) > 1 && zOneRow)
            gsPlotTranspose(g[1]);
        else if (rows(g[1]) == 1 && rows(g[0]) > 1 && zOneRow)
            gsPlotTranspose(g[0]);
        else if (call->is3D && rows(g[0]) == 1 && rows(g[1]) == 1 && rows(g[2]) > 1)
            gsPlotTranspose(g[2]);
        return;
    }
    for (int k = 0; k < n; ++k)
        if (rows(g[k]) > 0 && cols(g[k]) == 0)
            nxErrMsg(10);
}

int gsPlotCheckDataArgs(GsPlotCall* call, int* i)
{
    const int n = call->is3D ? 3 : 2;
    // 1.
    if (*i + n > call->count)
        nxErrMsg(2);
    nxArray** g = call->args + *i;
    bool complex = false;
    for (int k = 0; k < n; ++k) {
        if (nxIsChar(g[k]))
            nxErrMsg(9);
        if (nxGetNumberOfDimensions(g[k]) > 2)
            nxErrMsgTxt("Data may not have more than 2 dimensions");
        complex = complex || nxIsComplex(g[k]);
    }
    // 2. Only the real parts are used (the copies' real data).
    if (complex && !call->implicitComplex)
        nxWarningMsgTxt(call->is3D ? "Imaginary parts of complex X, Y, and/or Z arguments ignored"
                                   : "Imaginary parts of complex X and/or Y arguments ignored");
    // 3.
    gsPlotNoteOrientation(call, g, n);
    // 4.
    bool allColumns = true;
    for (int k = 0; k < n; ++k)
        allColumns = allColumns && cols(g[k]) == 1;
    size_t columns = 0;
    if (!allColumns) {
        int first = -1;
        for (int k = 0; k < n && first < 0; ++k)
            if (cols(g[k]) == 1)
                first = k;
        // The first single-column argument sets the length. With x of 3-by-1 and y of 2-by-3, y
        // becomes 3-by-2 and gives two lines; a 3-by-3 y already fits and keeps its columns.
        if (first >= 0) {
            const size_t f = rows(g[first]);
            for (int k = 0; k < n; ++k)
                if (cols(g[k]) == f && rows(g[k]) != f)
                    replaceByTransposed(&g[k]);
        }
        // 5.
        for (int k = 0; k < n; ++k)
            columns = std::max(columns, cols(g[k]));
    } else {
        // Equal columns longer than one row make one object. In 3-D, x of one row with y and z of
        // five reaches here unturned, gets columns 5 and then fails the row check of step 6.
        bool someOneRow = false;
        size_t largest = 0;
        for (int k = 0; k < n; ++k) {
            someOneRow = someOneRow || rows(g[k]) == 1;
            largest = std::max(largest, rows(g[k]));
        }
        columns = someOneRow ? largest : 1;
    }
    // 6.
    for (int k = 0; k < n; ++k)
        if (rows(g[k]) != rows(g[0]) || (cols(g[k]) != columns && cols(g[k]) != 1))
            nxErrMsg(13);
    // 7.
    *i += n;
    // For the line forms a following string is the optional spec. A patch must have one more
    // argument, its colour or spec, which is stepped over here and examined in the second pass.
    if (!call->isPatch) {
        if (*i < call->count && nxIsChar(call->args[*i]))
            ++*i;
    } else {
        if (*i >= call->count)
            nxErrMsg(2);
        ++*i;
    }
    // The cap keeps the size_t count within int; a group of 0-by-0 arrays returns 0.
    return static_cast<int>(std::min<size_t>(columns, 1000000000));
}
