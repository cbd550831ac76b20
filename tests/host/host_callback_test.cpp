// Callbacks and the interpreter-services entry points: text evaluated in the
// base workspace, function handles called with (object, event), cells
// {fcn, a, ...} called with (object, event, a, ...), errors reported through the
// host and answered as a failure flag; the same through the drawing library's
// ExecuteMCallback, which reaches the host only through its installed hooks.
#include "host_test_util.h"

#include "platform/nuj.h"
#if __has_include("platform/wm/callback.h")
#include "platform/wm/callback.h"
#define HAVE_WM_CALLBACK 1
#endif

namespace {

using hosttest::HostTest;

// A built-in that runs its first argument as a callback with object 42, from
// wherever it is called (also from inside a function's workspace).
void gwFire(int, nxArray*[], int nrhs, nxArray* prhs[]) {
    if (nrhs < 1) nxErrMsgTxt("fire needs a callback.");
    nxArray* obj = nxCreateDoubleScalar(42);
    bool failed = numora::Interpreter::active()->executeCallback(prhs[0], obj, nullptr);
    if (failed) nxErrMsgTxt("fire: the callback failed.");
}

class Callbacks : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternalFcnEntry e{};
        e.name = "fire";
        e.slots[0] = gwFire;
        ASSERT_TRUE(nxGetRegisterInternalFcnsFcn()(1, &e));
    }
    bool fire(const std::string& valueCode) {
        nxCallContext ctx;
        std::vector<nxArray*> v = in.evalText(valueCode, 1);
        return in.executeCallback(v[0], nxCreateDoubleScalar(7), nxCreateString("evt"));
    }
};

TEST_F(Callbacks, TextRunsInTheBaseWorkspace) {
    EXPECT_FALSE(fire("'cbx = 1; cby = cbx + 1;'"));
    EXPECT_EQ(describeVar("cby"), "double 1x1 [2]");
    // Fired from inside a function: the text still sees and sets the base workspace.
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("inner.n", "function inner()\nlocalv = 5;\nfire('fromcb = exist(''localv'');')\n");
    ASSERT_EQ(run("inner()"), "");
    EXPECT_EQ(describeVar("fromcb"), "double 1x1 [0]");
}

TEST_F(Callbacks, HandlesGetObjectAndEvent) {
    ASSERT_EQ(run("got = {};"), "");
    EXPECT_FALSE(fire("@(o, e) evalin('base', sprintf('got = {%d, ''%s''};', o, e))"));
    EXPECT_EQ(describeVar("got"), "cell 1x2 {double 1x1 [7], char 1x3 ['evt']}");
}

TEST_F(Callbacks, CellsPassTheirExtraArguments) {
    EXPECT_FALSE(fire("{@(o, e, a, b) evalin('base', sprintf('sum3 = %d;', o + a + b)), 10, 20}"));
    EXPECT_EQ(describeVar("sum3"), "double 1x1 [37]");
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("named.n", "function named(o, e, tag)\nevalin('base', ['tagged = ''' tag ''';']);\n");
    EXPECT_FALSE(fire("{'named', 'hello'}"));
    EXPECT_EQ(describeVar("tagged"), "char 1x5 ['hello']");
}

TEST_F(Callbacks, ErrorsAreReportedAndAnsweredNotRaised) {
    EXPECT_TRUE(fire("'error(''boom %d'', 3)'"));
    EXPECT_EQ(err, "Error: boom 3\n");
    err.clear();
    EXPECT_TRUE(fire("@(o, e) undefined_cb_fn(o)"));
    EXPECT_EQ(err, "Error: Undefined function or variable 'undefined_cb_fn'.\n");
    err.clear();
    EXPECT_TRUE(fire("'x = ('"));
    EXPECT_EQ(err, "Error: Parse error at line 1: Unexpected end of input.\n");
    // The interpreter goes on.
    EXPECT_FALSE(fire("'after = 1;'"));
    EXPECT_EQ(describeVar("after"), "double 1x1 [1]");
}

TEST_F(Callbacks, CallbackTextIsParsedOnce) {
    EXPECT_FALSE(fire("'k = 1;'"));
    size_t n = in.parseCount();
    nxCallContext ctx;
    nxArray* cb = nxCreateString("k = k + 1;");
    EXPECT_FALSE(in.executeCallback(cb, nullptr, nullptr));
    EXPECT_FALSE(in.executeCallback(cb, nullptr, nullptr));
    EXPECT_FALSE(in.executeCallback(cb, nullptr, nullptr));
    EXPECT_EQ(in.parseCount(), n + 1);
    EXPECT_EQ(describeVar("k"), "double 1x1 [4]");
}

TEST_F(Callbacks, ExitInsideACallbackWaitsForTheNextStatement) {
    EXPECT_FALSE(fire("'exit(3)'"));
    EXPECT_TRUE(in.exitPending());
    try {
        in.runText("y = 1;");
        FAIL() << "the exit should stop the next statement";
    } catch (const numora::ExitRequest& x) {
        EXPECT_EQ(x.status, 3);
    }
}

// ---- the interpreter-services hooks ----------------------------------------------------------------

TEST_F(Callbacks, HooksReachTheInterpreter) {
    const nujHostHooks* h = nujGetHostHooks();
    nxCallContext ctx;
    h->evalString("hv = 3;");
    EXPECT_EQ(describeVar("hv"), "double 1x1 [3]");

    nxArray* in1[1] = {nxCreateDoubleScalar(-4)};
    nxArray* out1[1] = {nullptr};
    ASSERT_EQ(inCallFcn("abs", 1, out1, 1, in1), 0);
    EXPECT_EQ(hosttest::describe(out1[0]), "double 1x1 [4]");

    EXPECT_TRUE(h->functionExists("sprintf"));
    EXPECT_FALSE(h->functionExists("no_such_function_here"));

    std::string dir = tempDir();
    writeFile("FigureMenuBar.fig", "x");
    in.path.push_back(dir);
    EXPECT_EQ(std::string(h->findFileOnPath("FigureMenuBar.fig")), dir + "/FigureMenuBar.fig");
    EXPECT_EQ(std::string(h->findFileOnPath("NoSuchFile.fig")), "");

    // Errors raise through the hook; the caller (the callback executor) shows
    // them, the host does not.
    try {
        h->evalString("error('from hook')");
        FAIL();
    } catch (const nxError& e) {
        EXPECT_EQ(e.message(), "from hook");
    }
    EXPECT_EQ(err, "");
}

#ifdef HAVE_WM_CALLBACK
// ---- through the drawing library's callbacks -----------------------------------------------------------

struct LibraryRun {
    bool failed;
    std::string lastError;
};

LibraryRun runThroughLibrary(numora::Interpreter& in, const std::string& valueCode) {
    nxCallContext ctx;
    std::vector<nxArray*> v = in.evalText(valueCode, 1);
    MCallback* cb = MatrixToMCallback(v[0]);
    EXPECT_NE(cb, nullptr) << valueCode;
    MCallbackReference* ref = GetMCallbackReference(cb);
    nxArray* obj = nxCreateDoubleScalar(9);
    nxSetLastErrMsg("");
    bool failed = ExecuteMCallback(ref, obj, nullptr);
    DestroyMCallbackReference(ref);
    DestroyMCallback(cb);
    return {failed, nxGetLastErrMsg()};
}

TEST_F(Callbacks, TheDrawingLibraryRunsAllThreeForms) {
    EXPECT_FALSE(runThroughLibrary(in, "'w1 = 1;'").failed);
    EXPECT_EQ(describeVar("w1"), "double 1x1 [1]");
    EXPECT_FALSE(runThroughLibrary(in, "@(o, e) evalin('base', sprintf('w2 = %d;', o))").failed);
    EXPECT_EQ(describeVar("w2"), "double 1x1 [9]");
    EXPECT_FALSE(runThroughLibrary(in, "{@(o, e, a) evalin('base', sprintf('w3 = %d;', o * a)), 3}").failed);
    EXPECT_EQ(describeVar("w3"), "double 1x1 [27]");
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("cbnamed.n", "function cbnamed(o, e, a)\nevalin('base', sprintf('w4 = %d;', o + a));\n");
    EXPECT_FALSE(runThroughLibrary(in, "{'cbnamed', 1}").failed);
    EXPECT_EQ(describeVar("w4"), "double 1x1 [10]");
}

// The drawing library sees the failure with its message; showing it is the
// callback executor's, so the host prints nothing of its own.
TEST_F(Callbacks, TheDrawingLibrarySeesFailuresAndTheHostLeavesThemToItsCaller) {
    LibraryRun r = runThroughLibrary(in, "'error(''lib boom'')'");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.lastError, "lib boom");
    EXPECT_EQ(err, "");
    r = runThroughLibrary(in, "@(o, e) error('handle boom')");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.lastError, "handle boom");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(runThroughLibrary(in, "'fine = 1;'").failed);
}
#endif

}  // namespace
