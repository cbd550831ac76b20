// Shared fixture of the host tests: an interpreter whose output and error text
// are captured, a runner that answers the error message, and a canonical
// description of host arrays written independently of the interpreter's own
// display code, so that expected values can be spelled out exactly.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/interp.h"
#include "platform/nx.h"

namespace hosttest {

// "double 1x3 [1 2 3]", "char 2x2 ['ab';'cd']", "logical 1x2 [1 0]",
// "cell 1x2 {double 1x1 [1], char 1x1 ['x']}", "struct 1x1 {a: double 1x1 [5]}",
// "double 1x1 [0+2i]", "function_handle 1x1".
inline std::string describe(const nxArray* a) {
    if (!a) return "null";
    std::string s = nxGetClassName(a);
    if (nxGetClassID(a) == nxUNKNOWN_CLASS) s = "empty";
    s += " ";
    size_t nd = nxGetNumberOfDimensions(a);
    const size_t* d = nxGetDimensions(a);
    for (size_t k = 0; k < nd; ++k) s += (k ? "x" : "") + std::to_string(d[k]);
    size_t n = nxGetNumberOfElements(a);
    auto num = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    switch (nxGetClassID(a)) {
    case nxCHAR_CLASS: {
        size_t m = nxGetM(a), cols = nxGetN(a);
        s += " [";
        for (size_t i = 0; i < m; ++i) {
            std::u16string row;
            for (size_t j = 0; j < cols; ++j) row.push_back(nxGetChars(a)[j * m + i]);
            nxArray* r = nxCreateStringFromUtf16(row.data(), row.size());
            s += (i ? ";'" : "'") + nxToStdString(r) + "'";
            nxDestroyArray(r);
        }
        return s + "]";
    }
    case nxCELL_CLASS: {
        s += " {";
        for (size_t i = 0; i < n; ++i) s += (i ? ", " : "") + describe(nxGetCell(a, i));
        return s + "}";
    }
    case nxSTRUCT_CLASS: {
        s += " {";
        int nf = nxGetNumberOfFields(a);
        for (size_t i = 0; i < n; ++i) {
            if (i) s += "; ";
            for (int f = 0; f < nf; ++f)
                s += std::string(f ? ", " : "") + nxGetFieldNameByNumber(a, f) + ": " +
                     describe(nxGetFieldByNumber(a, i, f));
        }
        return s + "}";
    }
    case nxFUNCTION_CLASS: case nxHANDLE_CLASS: case nxJAVA_CLASS: case nxOBJECT_CLASS: case nxUNKNOWN_CLASS:
        return s;
    default:
        break;
    }
    nxArray* dbl = nxCreateConvertedCopy(a, nxDOUBLE_CLASS);
    s += " [";
    for (size_t i = 0; i < n; ++i) {
        s += (i ? " " : "") + num(nxGetPr(dbl)[i]);
        if (nxGetPi(dbl)) {
            double im = nxGetPi(dbl)[i];
            s += (im < 0 ? "-" : "+") + num(std::fabs(im)) + "i";
        }
    }
    nxDestroyArray(dbl);
    return s + "]";
}

class HostTest : public ::testing::Test {
protected:
    numora::Interpreter in;
    std::string out, err;

    void SetUp() override {
        in.out = [this](const std::string& s) { out += s; };
        in.err = [this](const std::string& s) { err += s; };
        in.installHooks();
    }

    // Runs code in the base workspace; answers the error message, "" when none.
    std::string run(const std::string& code) {
        try {
            nxCallContext ctx;
            in.runText(code);
            return "";
        } catch (const nxError& e) {
            return e.message();
        }
    }

    std::string describeVar(const std::string& name) {
        nxArray* v = in.variable(name);
        return v ? describe(v) : "undefined";
    }

    // A fresh temporary directory, removed at the end of the test.
    std::string tempDir() {
        if (dir_.empty()) {
            char tmpl[] = "/tmp/numora-test-XXXXXX";
            const char* d = ::mkdtemp(tmpl);
            if (!d) ADD_FAILURE() << "mkdtemp failed";
            dir_ = d ? d : "/tmp";
        }
        return dir_;
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        std::string p = tempDir() + "/" + name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    void TearDown() override {
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            if (ec) ADD_FAILURE() << "cleanup failed: " << ec.message();
        }
    }

private:
    std::string dir_;
};

}  // namespace hosttest
