// Helpers of the patch tests: the `patch` built-in called as the host calls
// it, and a figure at 96 pixels per inch whose axes maps data units onto
// pixels (data (x, y) at pixel column 20 + x, row 130 - y).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "axes/axes_support.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_patch.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "plot/gsplotfcn.h"
#include "plot/patch.h"
#include "test_errors.h"

// `h = patch(args...)`: the handles answered.
inline std::vector<GObject*> callPatches(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxPatch, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    std::vector<GObject*> made;
    for (size_t k = 0; out[0] && k < nxGetNumberOfElements(out[0]); ++k)
        made.push_back(handle2pointer(nxGetPr(out[0])[k]));
    nxDestroyArray(out[0]);
    return made;
}
inline GObject* callPatch(std::vector<nxArray*> args = {})
{
    std::vector<GObject*> made = callPatches(std::move(args));
    return made.size() == 1 ? made[0] : nullptr;
}

// An m-by-n matrix from its rows.
inline nxArray* mat(std::vector<std::vector<double>> rows)
{
    const size_t m = rows.size(), n = m ? rows[0].size() : 0;
    nxArray* a = nxCreateDoubleMatrix(m, n);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j)
            nxGetPr(a)[i + j * m] = rows[i][j];
    return a;
}

inline void setArray(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

constexpr double kNaN = NAN;

class PatchTest : public FigureTest {
public:
    GObject* figure = nullptr;
    GObject* axes = nullptr;

    void SetUp() override
    {
        FigureTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 200, 150})});
        axes = callAxes({str("Units"), str("pixels"), str("Position"), num({21, 21, 160, 110}), str("XLim"),
                         num({0, 160}), str("YLim"), num({0, 110}), str("XTick"), nxCreateDoubleMatrix(0, 0),
                         str("YTick"), nxCreateDoubleMatrix(0, 0)});
    }
    void TearDown() override
    {
        wsSetScreenPixelsPerInchForTest(0);
        FigureTest::TearDown();
    }
    // A patch of the current axes from its Faces and Vertices.
    GObject* make(nxArray* faces, nxArray* vertices)
    {
        return callPatch({str("Faces"), faces, str("Vertices"), vertices});
    }
};
