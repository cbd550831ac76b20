// Generated code files: a fixture written in the exact layout of the
// save-as-code writer (function line, fixed header, the fileparts/fullfile
// lines, the load line or its blanked form, "h0 = figure(...)" statements with
// "..." continuations and tabs, the closing nargout line) and its companion data
// file, run against recording stand-ins of the creation built-ins: every
// property/value pair must arrive intact and in order.
#include "host_test_util.h"

#include <unistd.h>

#include <cmath>
#include <vector>

#include "host/datafile.h"
#include "host/values.h"

namespace {

using hosttest::describe;
using hosttest::HostTest;

// One creation call as the recorder saw it. args and values grow together, one entry per
// right-hand argument, so args[5] is the description of values[5].
struct Call {
    std::string name;
    std::vector<std::string> args;   // described
    // Owned by the record: the vector frees just the pointers, so TearDown destroys each array
    // before it clears g_calls.
    std::vector<nxArray*> values;    // persistent copies
};

std::vector<Call> g_calls;
double g_nextHandle = 1;

// Stands in for a creation built-in. It describes each argument at the time of the call and also
// keeps a copy, so a test can still use the value after the call has returned.
void record(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    Call c;
    c.name = name;
    for (int i = 0; i < nrhs; ++i) {
        c.args.push_back(describe(prhs[i]));
        c.values.push_back(nxCreateSharedCopyNotOnArrayList(prhs[i]));
    }
    g_calls.push_back(std::move(c));
    // The handle is stored whatever nlhs says, and the counter moves on with it. The generated
    // code passes it on as the Parent of later objects.
    if (plhs) plhs[0] = nxCreateDoubleScalar(g_nextHandle++);
    (void)nlhs;
}

// A gateway receives no name of its own, so each built-in needs a separate wrapper that supplies
// it.
void gwFigure(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { record("figure", nlhs, plhs, nrhs, prhs); }
void gwAxes(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { record("axes", nlhs, plhs, nrhs, prhs); }
void gwLine(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { record("line", nlhs, plhs, nrhs, prhs); }
void gwText(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { record("text", nlhs, plhs, nrhs, prhs); }
void gwUicontrol(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { record("uicontrol", nlhs, plhs, nrhs, prhs); }

// Replaces the five creation built-ins by the recorders; names and gws must stay in the same
// order, since they are matched by index.
void registerRecorders() {
    InternalFcnEntry table[5] = {};
    const char* names[5] = {"figure", "axes", "line", "text", "uicontrol"};
    nxGateway gws[5] = {gwFigure, gwAxes, gwLine, gwText, gwUicontrol};
    for (int i = 0; i < 5; ++i) {
        table[i].name = names[i];
        // All 13 slots, 0 to 12, get the same gateway, so a call is recorded whichever of them it
        // goes through.
        for (int s = 0; s <= 12; ++s) table[i].slots[s] = gws[i];
    }
    ASSERT_TRUE(nxGetRegisterInternalFcnsFcn()(5, table));
}

std::string fixtureDir() { return HOST_FIXTURE_DIR; }

class SavedCode : public HostTest {
protected:
    // The call list and the handle counter are globals shared by the cases. Both start afresh
    // here, so that the expected handles can be written as plain numbers.
    void SetUp() override {
        HostTest::SetUp();
        g_calls.clear();
        g_nextHandle = 1;
        registerRecorders();
    }
    void TearDown() override {
        // The copies go first, while the list still holds their pointers and before the base class
        // ends the case.
        for (Call& c : g_calls)
            for (nxArray* v : c.values) nxDestroyArray(v);
        g_calls.clear();
        HostTest::TearDown();
    }

    // Copies a fixture into the temporary directory.
    std::string copyFixture(const std::string& name) {
        // Binary mode on reading and writing keeps tabs and line ends exactly as the fixture has
        // them.
        std::ifstream in(fixtureDir() + "/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        std::ostringstream ss;
        ss << in.rdbuf();
        return writeFile(name, ss.str());
    }

    // The companion data file: a colormap, a 1-by-7 row and a text with a line break.
    void writeCompanion() {
        nxCallContext ctx;
        nxArray* cmap = nxCreateDoubleMatrix(3, 3);
        // Eighths from 0 to 1 are exact in binary, so they print as short decimals such as 0.125
        // even with 17 digits.
        for (size_t i = 0; i < 9; ++i) nxGetPr(cmap)[i] = static_cast<double>(i) / 8.0;
        // M_PI needs all 17 digits, so a loss of precision on the way through the data file would
        // show.
        std::vector<double> row{M_PI, 1, 2, 3, 4, 5, 6};
        nxArray* x = numora::mkRowVector(row);
        nxArray* t = nxCreateString("a\nb");
        // The file name must be the fixture's own name with .nmf, because the generated code
        // derives it that way. The keys become the variables that the load line brings in.
        numora::writeDataFile(tempDir() + "/savedfig.nmf", {{"nmf0", cmap}, {"nmf1", x}, {"nmf2", t}});
    }
};

TEST_F(SavedCode, FixtureHasTheWritersLayout) {
    std::ifstream in(fixtureDir() + "/savedfig.n", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // rfind with position 0 can match at the very start alone, so this is a starts-with check.
    EXPECT_EQ(text.rfind("function fig = savedfig()\n% This is the machine-generated representation of a Plotix object\n", 0), 0u);
    EXPECT_NE(text.find("\n% \n% NOTE: certain newer features"), std::string::npos);
    EXPECT_NE(text.find("\n\n[path, name] = fileparts(which(nfilename));\nnmfname = fullfile(path, [name '.nmf']);\n\n"
                        "if (exist(nmfname,'file')), load(nmfname), else load([name '.nmf']), end\n\n"
                        "h0 = figure('Units','points', ...\n\t'Color',[0.8 0.8 0.8], ...\n"),
              std::string::npos);
    EXPECT_NE(text.find("h1 = axes('Parent',h0, ...\n\t'Units','pixels'"), std::string::npos);
    // The closing line is exactly 30 characters long with its newline, so the comparison also
    // shows that nothing follows it.
    EXPECT_EQ(text.substr(text.size() - 30), "if nargout > 0, fig = h0; end\n");
}

TEST_F(SavedCode, RunsWithEveryPairIntact) {
    copyFixture("savedfig.n");
    writeCompanion();
    // Run from elsewhere: the file finds its data file beside itself.
    in.path.push_back(tempDir());
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    // With the root as working directory, a bare file name would not lead to the data file in the
    // temporary directory.
    ASSERT_EQ(::chdir("/"), 0);
    std::string m = run("savedfig");
    // The old directory comes back before m is checked, so a failed run does not leave later cases
    // in the root.
    ASSERT_EQ(::chdir(here), 0);
    ASSERT_EQ(m, "");
    EXPECT_EQ(err, "");
    // Stops here on a wrong count, since the loop below indexes g_calls by the expected entries.
    ASSERT_EQ(g_calls.size(), 5u);

    const char* pi = "3.1415926535897931";
    // Calls in creation order, spelled as describe prints them: matrices column by column and
    // numbers with up to 17 digits, so 0.8 appears as 0.80000000000000004.
    std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"figure",
         {"char 1x5 ['Units']", "char 1x6 ['points']", "char 1x5 ['Color']", "double 1x3 [0.80000000000000004 0.80000000000000004 0.80000000000000004]",
          "char 1x8 ['Colormap']", "double 3x3 [0 0.125 0.25 0.375 0.5 0.625 0.75 0.875 1]",
          "char 1x4 ['Name']", "char 1x14 ['It's 100% done']", "char 1x8 ['Position']", "double 1x4 [100 200 300.5 400]"}},
        {"axes",
         {"char 1x6 ['Parent']", "double 1x1 [1]", "char 1x5 ['Units']", "char 1x6 ['pixels']",
          "char 1x14 ['CameraUpVector']", "double 1x3 [0 1 0]", "char 1x5 ['Color']", "double 1x3 [1 1 1]",
          "char 1x10 ['XTickLabel']", "char 2x2 ['ab';'cd']", "char 1x4 ['XLim']", "double 1x2 [-1 0.33333333333333331]"}},
        {"line",
         {"char 1x6 ['Parent']", "double 1x1 [2]", "char 1x5 ['Color']", "double 1x3 [0 0 1]", "char 1x5 ['XData']",
          std::string("double 1x7 [") + pi + " 1 2 3 4 5 6]", "char 1x5 ['YData']", "double 1x6 [1 2 3 4 5 6]",
          "char 1x3 ['Tag']", "char 1x11 ['a, b ... %c']"}},
        {"text",
         {"char 1x6 ['Parent']", "double 1x1 [2]", "char 1x6 ['String']", "char 1x10 ['tab\tinside']",
          "char 1x8 ['Position']", "double 1x3 [0.5 0.5 0]", "char 1x8 ['UserData']", "char 1x3 ['a\nb']"}},
        {"uicontrol",
         {"char 1x6 ['Parent']", "double 1x1 [1]", "char 1x5 ['Units']", "char 1x6 ['points']",
          "char 1x8 ['Callback']", "char 1x23 ['disp('clicked'); x = 1;']", "char 1x6 ['String']",
          "char 2x5 ['line1';'line2']", "char 1x5 ['Value']", "double 1x1 [nan]", "char 1x3 ['Max']",
          "double 1x1 [inf]", "char 1x3 ['Min']", "double 1x1 [-inf]", "char 1x3 ['Tag']", "char 0x0 []"}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_calls[i].name, expected[i].first) << i;
        EXPECT_EQ(g_calls[i].args, expected[i].second) << g_calls[i].name;
    }
    // The function file ran in its own workspace: nothing leaked into the base one.
    EXPECT_EQ(in.variable("h0"), nullptr);
    EXPECT_EQ(in.variable("nmf0"), nullptr);
}

TEST_F(SavedCode, ReturnsTheFigureWhenAsked) {
    copyFixture("savedfig.n");
    writeCompanion();
    in.path.push_back(tempDir());
    // Asking for one output makes nargout 1, so the closing line assigns fig, which is handle 1.
    // The function declares a single output, hence the error for two.
    ASSERT_EQ(run("f = savedfig();"), "");
    EXPECT_EQ(describeVar("f"), "double 1x1 [1]");
    EXPECT_EQ(run("[f, g] = savedfig();"), "Too many output arguments.");
}

TEST_F(SavedCode, TheSavedCallbackRuns) {
    copyFixture("savedfig.n");
    writeCompanion();
    in.path.push_back(tempDir());
    ASSERT_EQ(run("savedfig"), "");
    ASSERT_EQ(g_calls.size(), 5u);
    // Call 4 is the uicontrol. Its arguments 0 to 3 are the Parent and Units pairs, 4 is the name
    // Callback and 5 its text.
    const nxArray* callback = g_calls[4].values[5];
    nxCallContext ctx;
    // The answer is false although the callback runs to its end, as the printed text and x in the
    // base workspace show.
    EXPECT_FALSE(in.executeCallback(callback, nxCreateDoubleScalar(5), nullptr));
    EXPECT_EQ(out, "clicked\n");
    EXPECT_EQ(describeVar("x"), "double 1x1 [1]");
}

TEST_F(SavedCode, BlankedLoadLineNeedsNoDataFile) {
    std::string file = copyFixture("inlinefig.n");
    // Run by its full path, so the directory need not be on the search path.
    EXPECT_TRUE(in.runFileReporting(file)) << err;
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].args, (std::vector<std::string>{"char 1x5 ['Color']", "double 1x3 [1 0 0]",
                                                          "char 1x4 ['Name']", "char 1x6 ['inline']"}));
    EXPECT_EQ(g_calls[1].args, (std::vector<std::string>{"char 1x6 ['Parent']", "double 1x1 [1]"}));
}

TEST_F(SavedCode, AMissingDataFileIsAClearError) {
    std::string file = copyFixture("savedfig.n");
    EXPECT_FALSE(in.runFileReporting(file));
    // Without the data file the else branch runs, so the message carries the bare file name.
    // runFileReporting writes the error with its place to err instead of passing it on.
    EXPECT_EQ(err, "Error in savedfig.n at line 20: Unable to read file 'savedfig.nmf': no such file.\n");
    // The load line comes before the first creation statement, so no object was made.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SavedCode, ParsedOnceForRepeatedRuns) {
    copyFixture("savedfig.n");
    writeCompanion();
    in.path.push_back(tempDir());
    ASSERT_EQ(run("savedfig"), "");
    size_t n = in.parseCount();
    ASSERT_EQ(run("savedfig"), "");
    // An unchanged count means that the second run used the code already parsed.
    EXPECT_EQ(in.parseCount(), n);
    // Five calls from each run: the second one really executed.
    EXPECT_EQ(g_calls.size(), 10u);
}

}  // namespace
