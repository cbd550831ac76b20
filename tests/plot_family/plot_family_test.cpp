// The plot commands through the shared worker, where the host's side matters:
// "newplot" called once per call (with the named parent when there is one),
// a "newplot" that deletes the parent, answers no axes or fails, an interrupt
// that arrives after the first line, the answers and their order, the count
// table of every command, and the pixels of a plotted curve on its row, in a
// linear and a log axes.
#include <string>

#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "plot/gsplot_highlevel.h"
#include "plot_family_support.h"
#include "platform/ut.h"

namespace {

class PlotFamilyHost : public LineTest {
protected:
    PlotHost host;
    void SetUp() override
    {
        LineTest::SetUp();
        host.install();
    }
    void TearDown() override
    {
        host.remove();
        LineTest::TearDown();
    }
    int linesAnywhere() const { return countUnder(get_root_object(), LINE_object); }
    int patchesAnywhere() const { return countUnder(get_root_object(), PATCH_object); }
};

// A rows-by-cols matrix of distinct values.
nxArray* grid(size_t rows, size_t cols)
{
    nxArray* a = nxCreateDoubleMatrix(rows, cols);
    for (size_t k = 0; k < rows * cols; ++k)
        nxGetPr(a)[k] = static_cast<double>(k + 1);
    return a;
}

TEST_F(PlotFamilyHost, NewplotIsAskedOncePerCallAndOnTheNamedParent)
{
    std::vector<GObject*> lines = callPlot(pxPlot, {grid(3, 4)});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(newplotCalls(), 1) << "one call for all lines of the call";
    GObject* axes = goParentObject(lines[0]);
    for (GObject* l : lines)
        EXPECT_EQ(goParentObject(l), axes);

    double seen = -1;
    int arguments = -1;
    newplotHook() = [&](int, nxArray**, int nrhs, nxArray** prhs) {
        arguments = nrhs;
        if (nrhs == 1)
            seen = nxGetScalar(prhs[0]);
    };
    newplotCalls() = 0;
    std::vector<GObject*> named = callPlot(pxPlot, {grid(3, 2), str("Parent"), GObject_to_Matrix(axes)});
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(newplotCalls(), 1);
    EXPECT_EQ(arguments, 1);
    EXPECT_EQ(seen, hoGetHandle(axes));
    // The low-level form never asks.
    newplotCalls() = 0;
    callLines({num({1, 2}), num({3, 4})});
    EXPECT_EQ(newplotCalls(), 0);
}

TEST_F(PlotFamilyHost, ANewplotThatDeletesTheNamedParentLeavesNothing)
{
    const struct {
        PlotGateway gateway;
        const char* message;
    } rows[] = {
        {pxPlot, "Parent axes destroyed during line creation"},
        {pxLoglog, "Parent axes destroyed during line creation"},
        {pxFill, "Parent axes destroyed during patch creation"},
    };
    for (const auto& r : rows) {
        GObject* axes = get_default_parent_axes();
        newplotHook() = [&](int, nxArray**, int nrhs, nxArray** prhs) {
            if (nrhs == 1)
                if (GObject* o = handle2pointer(nxGetScalar(prhs[0])))
                    oxdDeleteObject(o);
        };
        std::vector<nxArray*> args{grid(4, 2), grid(4, 2)};
        if (r.gateway == pxFill)
            args.push_back(str("r"));
        args.push_back(str("Parent"));
        args.push_back(GObject_to_Matrix(axes));
        EXPECT_EQ(errorOf([&] { callPlot(r.gateway, args); }), r.message);
        EXPECT_EQ(linesAnywhere(), 0) << r.message;
        EXPECT_EQ(patchesAnywhere(), 0) << r.message;
        newplotHook() = nullptr;
    }
}

TEST_F(PlotFamilyHost, ANewplotWithoutAxesOrWithAnErrorLeavesNothing)
{
    const struct {
        const char* what;
        std::function<void(int, nxArray**, int, nxArray**)> hook;
        const char* message;
    } rows[] = {
        {"a number", [](int nlhs, nxArray** plhs, int, nxArray**) { if (nlhs) plhs[0] = nxCreateDoubleScalar(0); },
         "newplot did not return axis handle"},
        {"a figure",
         [](int nlhs, nxArray** plhs, int, nxArray**) {
             if (nlhs)
                 plhs[0] = GObject_to_Matrix(goParentObject(get_default_parent_axes()));
         },
         "newplot did not return axis handle"},
        {"nothing", [](int, nxArray**, int, nxArray**) {}, "newplot did not return axis handle"},
        {"an error", [](int, nxArray**, int, nxArray**) { nxErrMsgTxt("newplot failed here"); },
         "newplot failed here"},
    };
    get_default_parent_axes();
    for (const auto& r : rows) {
        newplotHook() = r.hook;
        EXPECT_EQ(errorOf([&] { callPlot(pxPlot, {grid(3, 3)}); }), r.message) << r.what;
        EXPECT_EQ(errorOf([&] { callPlot(pxFill, {grid(3, 3), grid(3, 3), str("g")}); }), r.message) << r.what;
        EXPECT_EQ(linesAnywhere(), 0) << r.what;
        EXPECT_EQ(patchesAnywhere(), 0) << r.what;
    }
}

TEST_F(PlotFamilyHost, AnInterruptAfterTheFirstLineEndsTheCallWithNoLineLeft)
{
    const bool was = utSetInterruptEnabled(true);
    // "newplot" runs once the first line exists, before the second is made.
    newplotHook() = [](int nlhs, nxArray** plhs, int, nxArray**) {
        utRaiseInterrupt();
        if (nlhs)
            plhs[0] = GObject_to_Matrix(get_default_parent_axes());
    };
    EXPECT_EQ(errorOf([&] { callPlot(pxPlot, {grid(3, 4)}); }), utInterruptMessage());
    EXPECT_EQ(linesAnywhere(), 0);
    EXPECT_TRUE(utIsInterruptEnabled()) << "interrupts are enabled again";
    EXPECT_FALSE(utIsInterruptPending()) << "the interrupt was raised, not left pending";
    // The next call runs.
    newplotHook() = nullptr;
    EXPECT_EQ(callPlot(pxPlot, {grid(3, 4)}).size(), 4u);
    utSetInterruptEnabled(was);
}

TEST_F(PlotFamilyHost, AnswersAreHandlesInCreationOrderAndNoOutputIsAllowed)
{
    std::vector<GObject*> one = callPlot(pxPlot, {num({1, 2, 3})});
    ASSERT_EQ(one.size(), 1u);
    // Several: an N-by-1 column.
    nxArray* out[1] = {nullptr};
    nxArray* in[3] = {grid(2, 3), grid(2, 3), grid(2, 3)};
    nxCallGateway(pxPlot3, 1, out, 3, in);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(nxGetM(out[0]), 3u);
    EXPECT_EQ(nxGetN(out[0]), 1u);
    nxDestroyArray(out[0]);
    // No output: the lines are made all the same (this host's "newplot"
    // keeps the earlier lines).
    GObject* axes = get_default_parent_axes();
    const int before = lineCount(axes);
    nxArray* args[1] = {grid(2, 5)};
    nxCallGateway(pxPlot, 0, nullptr, 1, args);
    EXPECT_EQ(lineCount(axes), before + 5);
    // Creation order: each line is added on top of the axes' children.
    std::vector<GObject*> lines = callPlot(pxSemilogx, {grid(2, 3), str("Color"), num({1, 0, 0})});
    ASSERT_EQ(lines.size(), 3u);
    std::vector<GObject*> children;
    for (OXInterface* c = oxiGetChildren(axes->oxi); c; c = oxiGetNextSibling(c))
        children.push_back(oxiGetObject(c));
    ASSERT_GE(children.size(), 3u);
    EXPECT_EQ(children[0], lines[2]);
    EXPECT_EQ(children[1], lines[1]);
    EXPECT_EQ(children[2], lines[0]);
}

TEST_F(PlotFamilyHost, EveryCommandChecksItsPositionalCount)
{
    const struct {
        PlotGateway gateway;
        const char* name;
        int tooFew;   // -1: none
        int tooMany;
    } rows[] = {
        {pxPlot, "plot", -1, 51},       {pxLoglog, "loglog", -1, 51}, {pxSemilogx, "semilogx", -1, 51},
        {pxSemilogy, "semilogy", -1, 51}, {pxPlot3, "plot3", 2, 51},  {pxFill, "fill", 2, 51},
        {pxFill3, "fill3", 3, 51},
    };
    auto scalars = [](int n) {
        std::vector<nxArray*> v;
        for (int k = 0; k < n; ++k)
            v.push_back(nxCreateDoubleScalar(k + 1));
        return v;
    };
    for (const auto& r : rows) {
        if (r.tooFew >= 0)
            EXPECT_EQ(errorOf([&] { callPlot(r.gateway, scalars(r.tooFew)); }), "Not enough input arguments.")
                << r.name;
        EXPECT_EQ(errorOf([&] { callPlot(r.gateway, scalars(r.tooMany)); }), "Too many input arguments.") << r.name;
        EXPECT_EQ(errorOf([&] { callPlot(r.gateway, {}); }), "Not enough input arguments.") << r.name;
        // Only pairs: no positional argument is no form of these commands.
        EXPECT_EQ(errorOf([&] { callPlot(r.gateway, {str("Color"), str("r")}); }), "Not enough input arguments.")
            << r.name;
    }
    // 50 positional arguments are allowed: 25 pairs of one point each.
    EXPECT_EQ(callPlot(pxPlot, scalars(50)).size(), 25u);
    EXPECT_EQ(linesAnywhere(), 25);
    // An unknown function code is an internal fault of the caller.
    EXPECT_EQ(errorOf([&] {
                  nxArray* a[1] = {nxCreateDoubleScalar(1)};
                  gsPlotFcn(0, nullptr, 999, 1, a);
              }),
              "Internal error in gsPlotFcn (should be an assertion):\nUnknown function number in gsPlotFcn");
}

TEST_F(PlotFamilyHost, ALineSpecLeadingThePairsIsTakenInOnlyBeforeWholePairs)
{
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    nxAddField(s, "LineWidth");
    nxSetFieldByNumber(s, 0, 0, nxCreateDoubleScalar(3));
    const struct {
        const char* what;
        std::vector<nxArray*> args;
        int split;     // positional arguments before the step
        int expected;  // after it
    } rows[] = {
        {"spec before a struct", {num({1, 2}), num({3, 4}), str("r--"), s}, 2, 3},
        {"a property name before its value", {num({1, 2}), num({3, 4}), str("Color"), str("r")}, 2, 2},
        {"a spec before an odd argument", {num({1, 2}), str("r"), num({3, 4})}, 1, 1},
        {"a text that is no spec", {num({1, 2}), num({3, 4}), str("qq"), s}, 2, 2},
        {"no pairs", {num({1, 2}), num({3, 4})}, 2, 2},
    };
    for (const auto& r : rows) {
        const int n = static_cast<int>(r.args.size());
        EXPECT_EQ(goSplitPairArgs(n, r.args.data()), r.split) << r.what;
        EXPECT_EQ(gsPlotTakeLeadingSpec(r.split, n, r.args.data()), r.expected) << r.what;
    }
    // Through the command: the LineSpec styles the line, the struct sets its width.
    std::vector<GObject*> lines = callPlot(pxPlot, {num({1, 2}), num({3, 4}), str("r--"), s});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(getText(lines[0], "LineStyle"), "--");
    EXPECT_EQ(getNumbers(lines[0], "Color"), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(getNumbers(lines[0], "LineWidth"), (std::vector<double>{3}));
}

// The pixels of a curve made by plot and loglog into the fixture's axes (data
// (x, y) at pixel (20 + x, 130 - y) while linear).
class PlotFamilyPixels : public LineDrawTest {
protected:
    PlotHost host;
    void SetUp() override
    {
        LineDrawTest::SetUp();
        host.install();
    }
    void TearDown() override
    {
        host.remove();
        LineDrawTest::TearDown();
    }
    std::string row(int y, int a, int b) const
    {
        std::string s;
        for (int x = a; x <= b; ++x)
            s += px(x, y) == kRed ? '#' : (px(x, y) == kWhite ? '.' : '?');
        return s;
    }
};

TEST_F(PlotFamilyPixels, APlottedCurveLiesOnItsRow)
{
    std::vector<GObject*> lines = callPlot(pxPlot, {num({10, 150}), num({55, 55}), str("r")});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(goParentObject(lines[0]), axes);
    draw();
    dump("plot_family_row");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixelOf(10, 55, &x0, &y0);
    pixelOf(150, 55, &x1, &y1);
    ASSERT_EQ(y0, y1);
    EXPECT_EQ(y0, 75);
    EXPECT_EQ(row(y0, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '#'));
    EXPECT_EQ(row(y0, x0 - 3, x0 - 1), "...");
    EXPECT_EQ(row(y0, x1 + 1, x1 + 3), "...");
    EXPECT_EQ(row(y0 - 1, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '.'));
    EXPECT_EQ(row(y0 + 1, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '.'));
}

TEST_F(PlotFamilyPixels, LoglogPutsTheGeometricMiddleOnTheMiddleRow)
{
    GO_Set(axes, "XLim", num({1, 1000}));
    GO_Set(axes, "YLim", num({1, 100}));
    // y = 10 is half way up a log axis from 1 to 100: row 130 - 55.
    std::vector<GObject*> lines = callPlot(pxLoglog, {num({10, 100}), num({10, 10}), str("r")});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(getText(axes, "XScale"), "log");
    EXPECT_EQ(getText(axes, "YScale"), "log");
    draw();
    dump("plot_family_loglog");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixelOf(10, 10, &x0, &y0);
    pixelOf(100, 10, &x1, &y1);
    EXPECT_EQ(y0, 75);
    // x = 10 and 100 lie one and two thirds across [1 1000]: columns 20 + 160/3 and 20 + 320/3.
    EXPECT_NEAR(x0, 20 + 160 / 3, 1);
    EXPECT_NEAR(x1, 20 + 320 / 3, 1);
    EXPECT_EQ(row(y0, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '#'));
    EXPECT_EQ(row(y0 - 1, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '.'));
    EXPECT_EQ(row(y0 + 1, x0, x1), std::string(static_cast<size_t>(x1 - x0 + 1), '.'));
}

} // namespace
