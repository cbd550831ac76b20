// A fixture for window tests driven as a user drives the system: host code run
// by the stand-in interpreter (numora), figures in real Qt windows under the
// offscreen platform, input from QTest or posted events, and the results read
// back with get or from the workspace.
//
// The library starts once per process (the root object can be made only once)
// and shuts down when the program ends; every case gets a fresh interpreter
// and closes all windows afterwards, so the cases run alone under CTest and
// together from build/bin/. Suites link numora_host, tqpx and Qt6::Test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "host/interp.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "platform/nx.h"
#include "platform/ws.h"

namespace hostwindow {

// Starts the library at the first case and shuts it down at the end of the program.
class LibraryEnvironment : public ::testing::Environment {
public:
    static void start()
    {
        static bool registered = false;
        if (!registered) {
            registered = true;
            ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);
        }
        if (!started()) {
            pxInitialize();
            started() = true;
        }
    }
    void TearDown() override
    {
        if (started()) {
            pxCloseAllWindows();
            pxTerminate();
            started() = false;
        }
    }

private:
    static bool& started()
    {
        static bool on = false;
        return on;
    }
};

class HostWindowTest : public ::testing::Test {
protected:
    numora::Interpreter in;
    std::string out, err;

    void SetUp() override
    {
        in.out = [this](const std::string& s) { out += s; };
        in.err = [this](const std::string& s) { err += s; };
        in.installHooks();
        LibraryEnvironment::start();
    }

    void TearDown() override
    {
        pxCloseAllWindows();
        pump();
    }

    // Runs host code in the base workspace; answers the error message, "" when none.
    std::string run(const std::string& code)
    {
        try {
            nxCallContext ctx;
            in.runText(code);
            return "";
        } catch (const nxError& e) {
            return e.message();
        }
    }

    // Runs code that must not fail.
    void ok(const std::string& code)
    {
        const std::string message = run(code);
        ASSERT_EQ(message, "") << "running: " << code;
    }

    // Processes pending window events (a few passes, so that what one pass
    // posts is delivered too).
    static void pump(int passes = 3)
    {
        for (int i = 0; i < passes; ++i)
            ws_ProcessPendingEvents(-1);
    }

    // The numbers of a workspace variable (empty when undefined or not numeric).
    std::vector<double> numbers(const std::string& name)
    {
        std::vector<double> v;
        nxArray* a = in.variable(name);
        if (!a || !(nxIsDouble(a) || nxIsLogical(a)))
            return v;
        nxArray* d = nxIsDouble(a) ? a : nxCreateConvertedCopy(a, nxDOUBLE_CLASS);
        for (size_t i = 0, n = nxGetNumberOfElements(d); i < n; ++i)
            v.push_back(nxGetPr(d)[i]);
        if (d != a)
            nxDestroyArray(d);
        return v;
    }
    double number(const std::string& name)
    {
        std::vector<double> v = numbers(name);
        return v.size() == 1 ? v[0] : -12345.0;
    }
    // The text of a char variable ("<undefined>" when there is none).
    std::string text(const std::string& name)
    {
        nxArray* a = in.variable(name);
        return a && nxIsChar(a) ? nxToStdString(a) : std::string("<undefined>");
    }

    // The object a workspace variable holds the handle of.
    GObject* object(const std::string& name)
    {
        const double h = number(name);
        return h == -12345.0 ? nullptr : handle2pointer(h);
    }
    WindowRecord* window(const std::string& figureVariable)
    {
        GObject* f = object(figureVariable);
        return f ? gf_window(f) : nullptr;
    }
};

} // namespace hostwindow
