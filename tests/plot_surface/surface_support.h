// Helpers of the surface tests: the `surface` built-in called as the host
// calls it, grids as host arrays, and the surfaces under an axes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "figure/figure_support.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "plot/surface.h"
#include "plot/surface_internal.h"

class SurfaceTest : public FigureTest {};

// `s = surface(args...)` through the host's gateway call; the surface made.
inline GObject* callSurface(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxSurface, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    GObject* s = out[0] && !nxIsEmpty(out[0]) ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return s;
}

// An m-by-n double matrix from its values row by row (as written).
inline nxArray* grid(size_t m, size_t n, std::vector<double> rowMajor)
{
    nxArray* a = nxCreateDoubleMatrix(m, n);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j)
            nxGetPr(a)[i + j * m] = rowMajor.empty() ? 0.0 : rowMajor[i * n + j];
    return a;
}

inline nxArray* filled(std::vector<size_t> dims, double value, nxClassID id = nxDOUBLE_CLASS)
{
    nxArray* a = nxCreateNumericArray(dims.size(), dims.data(), id);
    nxArray* d = nxCreateNumericArray(dims.size(), dims.data(), nxDOUBLE_CLASS);
    for (size_t k = 0; k < nxGetNumberOfElements(d); ++k)
        nxGetPr(d)[k] = value;
    if (id == nxDOUBLE_CLASS) {
        nxDestroyArray(a);
        return d;
    }
    nxDestroyArray(a);
    nxArray* c = nxCreateConvertedCopy(d, id);
    nxDestroyArray(d);
    return c;
}

inline void setProp(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

// The surfaces among the children of the current axes.
inline int surfaceCount()
{
    GObject* axes = get_default_parent_axes();
    int n = 0;
    for (OXInterface* c = oxiGetChildren(axes->oxi); c; c = oxiGetNextSibling(c))
        n += oxiGetObject(c) && goIsA(oxiGetObject(c), SURFACE_object);
    return n;
}
