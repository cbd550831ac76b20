// The display tests' common fixture: a fresh host interpreter driving figure
// windows on the virtual X server, the tests' own X connection (xprobe.h) to
// read what the screen shows, and the helpers both suites use to run host code
// and read its values back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/interp.h"
#include "include/tqpx_startup.h"
#include "platform/nx.h"
#include "xprobe.h"

class XScreenTest : public ::testing::Test {
protected:
    // drawnowUntil pumps at most this many times, 10 ms apart.
    explicit XScreenTest(int drawnowPasses = 200) : drawnowPasses_(drawnowPasses) {}

    void SetUp() override
    {
        ASSERT_TRUE(x.connected()) << "no X server at DISPLAY";
        in.out = [this](const std::string& s) { output += s; };
        in.err = [this](const std::string& s) { errors += s; };
        in.installHooks();
        pxInitialize();
    }
    void TearDown() override
    {
        nxCallContext ctx;
        in.clearAllVariables();
        pxCloseAllWindows();
        pxTerminate();
    }

    // Runs host code in the base workspace; an error fails the test.
    void run(const std::string& code)
    {
        errors.clear();
        ASSERT_TRUE(in.runTextReporting(code)) << code << "\n" << errors;
    }
    std::vector<double> values(const std::string& expression)
    {
        nxCallContext ctx;
        std::vector<nxArray*> r = in.evalText(expression, 1);
        std::vector<double> v;
        if (!r.empty() && r[0] && nxIsDouble(r[0]))
            v.assign(nxGetPr(r[0]), nxGetPr(r[0]) + nxGetNumberOfElements(r[0]));
        return v;
    }
    double value(const std::string& expression)
    {
        std::vector<double> v = values(expression);
        return v.size() == 1 ? v[0] : -1e300;
    }
    std::string textOf(const std::string& expression)
    {
        nxCallContext ctx;
        std::vector<nxArray*> r = in.evalText(expression, 1);
        return !r.empty() && r[0] && nxIsChar(r[0]) ? nxToStdString(r[0]) : std::string("<not text>");
    }
    // Pumps window events through drawnow until the condition holds (at most
    // drawnowPasses times, 10 ms apart); answers whether it did.
    template <typename Condition>
    bool drawnowUntil(Condition condition)
    {
        for (int i = 0; i < drawnowPasses_; ++i) {
            if (condition())
                return true;
            run("drawnow;");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    numora::Interpreter in;
    XProbe x;
    std::string output, errors;

private:
    int drawnowPasses_;
};
