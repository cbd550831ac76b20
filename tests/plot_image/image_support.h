// Helpers of the image tests: the `image` built-in called as the host calls
// it, a host whose "newplot" answers the current axes (or runs a test's own
// hook), arrays of the three storage classes, and images under an axes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "axes/axes.h"
#include "figure/figure_support.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "objects/commonprops.h"
#include "platform/nuj.h"
#include "plot/image.h"

// What the test host's "newplot" does; by default it answers the current axes
// (made when there is none) and deletes nothing.
inline std::function<void(int, nxArray**, int, nxArray**)>& newplotHook()
{
    static std::function<void(int, nxArray**, int, nxArray**)> hook;
    return hook;
}

inline void testHostCall(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    if (std::strcmp(name, "newplot") != 0)
        nxErrMsgTxt("Undefined function '%s'.", name);
    if (newplotHook()) {
        newplotHook()(nlhs, plhs, nrhs, prhs);
        return;
    }
    if (nlhs >= 1)
        plhs[0] = GObject_to_Matrix(get_default_parent_axes());
}

class ImageTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        saved = *nujGetHostHooks();
        nujHostHooks h = saved;
        h.callFunction = testHostCall;
        nujSetHostHooks(&h);
        newplotHook() = nullptr;
    }
    void TearDown() override
    {
        newplotHook() = nullptr;
        nujSetHostHooks(&saved);
        FigureTest::TearDown();
    }
    nujHostHooks saved{};
};

// `h = image(args...)` through the host's gateway call; the image made (null
// for an answer of []).
inline GObject* callImage(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxImage, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    GObject* h = out[0] && !nxIsEmpty(out[0]) ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return h;
}

// An m-by-n double matrix from its values row by row (as written).
inline nxArray* matrix(size_t m, size_t n, std::vector<double> rowMajor)
{
    nxArray* a = nxCreateDoubleMatrix(m, n);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j)
            nxGetPr(a)[i + j * m] = rowMajor[i * n + j];
    return a;
}

// The array converted to a class (a new temporary).
inline nxArray* as(nxArray* a, nxClassID id)
{
    if (id == nxDOUBLE_CLASS)
        return a;
    nxArray* c = nxCreateConvertedCopy(a, id);
    nxDestroyArray(a);
    return c;
}

// An m-by-n-by-3 array from three planes given row by row.
inline nxArray* rgb(size_t m, size_t n, const std::vector<double>& r, const std::vector<double>& g,
                    const std::vector<double>& b, nxClassID id = nxDOUBLE_CLASS)
{
    const size_t dims[3] = {m, n, 3};
    nxArray* a = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    const std::vector<double>* planes[3] = {&r, &g, &b};
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < n; ++j)
                nxGetPr(a)[i + j * m + k * m * n] = (*planes[k])[i * n + j];
    return as(a, id);
}

inline void setProp(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

// The images among the children of an axes.
inline int imageCount(GObject* axes)
{
    int n = 0;
    for (OXInterface* c = axes ? oxiGetChildren(axes->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        n += oxiGetObject(c) && goIsA(oxiGetObject(c), IMAGE_object);
    return n;
}
