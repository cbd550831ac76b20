// Helpers of the figure tests: a started library per test, the `figure`
// built-in called as the host calls it, and property access by name through
// the property engine.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "test_errors.h"
#include "figure/figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"

// The library started for one test and shut down after it; host temporaries
// made by the test live on an array list of their own, as in a host call.
class FigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nxEnterNewArrayListContext();
        pxInitialize();
    }
    void TearDown() override
    {
        pxTerminate();
        nxExitArrayListContext();
    }
};

// `figure(args...)` with one output; the figure made or chosen.
inline GObject* callFigure(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    GObject* f = out[0] ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return f;
}

inline nxArray* num(std::vector<double> values, size_t rows = 1)
{
    const size_t cols = values.size() / rows;
    nxArray* a = nxCreateDoubleMatrix(rows, cols);
    for (size_t i = 0; i < values.size(); ++i)
        nxGetPr(a)[i] = values[i];
    return a;
}
inline nxArray* str(const char* text) { return nxCreateString(text); }

inline std::vector<double> values(const nxArray* a)
{
    std::vector<double> v;
    nxArray* d = nxIsDouble(a) ? nullptr : nxMustBe(a, nxDOUBLE_CLASS);
    const nxArray* s = d ? d : a;
    for (size_t i = 0; i < nxGetNumberOfElements(s); ++i)
        v.push_back(nxGetPr(s)[i]);
    nxDestroyArray(d);
    return v;
}

inline std::vector<double> getNumbers(GObject* f, const char* name) { return values(GO_Get(f, name)); }
inline std::string getText(GObject* f, const char* name) { return nxToStdString(GO_Get(f, name)); }

// Figures under the root now.
inline int figureCount()
{
    int n = 0;
    for (OXInterface* c = oxiGetChildren(get_root_object()->oxi); c; c = oxiGetNextSibling(c))
        n += oxiGetObject(c) && goIsA(oxiGetObject(c), FIGURE_object);
    return n;
}

// Element-wise closeness, as an assertion result so that callers can add a message.
inline ::testing::AssertionResult near(const std::vector<double>& got, const std::vector<double>& want,
                                       double tol = 1e-9)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << ", wanted " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (!(std::fabs(got[i] - want[i]) <= tol))
            return ::testing::AssertionFailure() << "element " << i << " is " << got[i] << ", wanted " << want[i];
    return ::testing::AssertionSuccess();
}
#define expectNear(...) EXPECT_TRUE(near(__VA_ARGS__))
