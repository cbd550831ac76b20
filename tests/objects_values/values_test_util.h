// Helpers of the value-type and property-record tests: host arrays from
// literals, exact error messages, captured warnings and console output, and a
// leak check of host memory and colour objects.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_errors.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/color.h"

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// m-by-n double from values in column order.
inline nxArray* dbl(size_t m, size_t n, std::initializer_list<double> values)
{
    nxArray* a = nxCreateDoubleMatrix(m, n);
    size_t i = 0;
    for (double v : values)
        nxGetPr(a)[i++] = v;
    return a;
}
inline nxArray* row(std::initializer_list<double> values) { return dbl(1, values.size(), values); }
inline nxArray* str(const char* text) { return nxCreateString(text); }
// A character matrix, one row per string (all rows of one length).
inline nxArray* chars(std::initializer_list<const char*> rows)
{
    std::vector<const char*> v(rows);
    return nxCreateCharMatrixFromStrings(v.size(), v.data());
}
inline nxArray* cell(std::initializer_list<nxArray*> elements)
{
    nxArray* c = nxCreateCellMatrix(1, elements.size());
    size_t i = 0;
    for (nxArray* e : elements)
        nxSetCell(c, i++, e);
    return c;
}

// Collects what is printed to the host's console.
struct PrintCapture {
    static std::string& text()
    {
        static std::string t;
        return t;
    }
    static void sink(const char* s) { text() += s; }
    utPrintSink old;
    PrintCapture()
    {
        text().clear();
        old = utSetPrintSink(sink);
    }
    ~PrintCapture() { utSetPrintSink(old); }
};

// Every test runs inside a host call context (temporaries are freed at its end)
// and checks that no colour object outlives it.
class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        colorsBefore_ = wm_ColorPtrLiveCountForTest();
        context_ = new nxCallContext();
    }
    void TearDown() override
    {
        delete context_;
        EXPECT_EQ(wm_ColorPtrLiveCountForTest(), colorsBefore_) << "colour objects leaked";
    }
    nxCallContext* context_ = nullptr;
    long colorsBefore_ = 0;
};

inline std::vector<double> values(const nxArray* a)
{
    const double* p = nxGetPr(a);
    return std::vector<double>(p, p + nxGetNumberOfElements(a));
}
inline std::vector<std::string> strings(const NStrings* list)
{
    std::vector<std::string> out;
    for (int i = 0; list && i < list->count; ++i)
        out.push_back(list->strings[i]);
    return out;
}
