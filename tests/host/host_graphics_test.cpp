// The host functions over the drawing built-ins (gcf, gca, gcbo, gcbf,
// closereq, newplot), run against a small stand-in object model registered as
// the built-ins figure, axes, line, get, set, delete and reset.
#include "host_test_util.h"

#include <algorithm>
#include <map>

namespace {

using hosttest::HostTest;

struct Obj {
    std::string type;
    double parent = -1;
    std::map<std::string, std::string> text;   // NextPlot
    double currentAxes = -1;                   // figures
};

// The gateways are plain functions, so they share the model through these globals, which SetUp
// resets for each test.
std::map<double, Obj> g_objs;
// Handles count up from 1 and are not reused after a delete, so a test can predict them: the first
// figure is 1 and its axes 2.
double g_next = 1;
double g_currentFigure = -1;
double g_callbackObject = -1;
// Creations, explicit deletes and resets in call order; get and set leave no entry.
std::vector<std::string> g_log;

// Turns the -1 marker into the 0x0 matrix that the host functions see when there is no such
// object.
nxArray* handleOrEmpty(double h) { return h < 0 ? nxCreateDoubleMatrix(0, 0) : nxCreateDoubleScalar(h); }

double parentArg(int nrhs, nxArray* prhs[]) {
    // Arguments are read as name and value pairs from the first one on; a last name without a
    // value is ignored.
    for (int i = 0; i + 1 < nrhs; i += 2)
        if (nxToStdString(prhs[i]) == "Parent") return nxGetScalar(prhs[i + 1]);
    return -1;
}

double make(const std::string& type, double parent) {
    double h = g_next++;
    Obj o;
    o.type = type;
    o.parent = parent;
    // Axes start in replace mode, so a newplot on existing axes clears them unless the test sets
    // another mode.
    if (type == "axes") o.text["NextPlot"] = "replace";
    g_objs[h] = o;
    g_log.push_back(type);
    return h;
}

void gwFigure(int, nxArray* plhs[], int, nxArray*[]) {
    double h = make("figure", 0);
    g_currentFigure = h;
    plhs[0] = nxCreateDoubleScalar(h);
}

void gwAxes(int, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    double p = parentArg(nrhs, prhs);
    // Without a Parent the axes go into the current figure, and in both cases they become their
    // figure's current axes.
    if (p < 0) p = g_currentFigure;
    double h = make("axes", p);
    g_objs[p].currentAxes = h;
    plhs[0] = nxCreateDoubleScalar(h);
}

void gwLine(int, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    plhs[0] = nxCreateDoubleScalar(make("line", parentArg(nrhs, prhs)));
}

void gwGet(int, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    if (nrhs != 2) nxErrMsgTxt("get: two arguments expected.");
    double h = nxGetScalar(prhs[0]);
    std::string p = nxToStdString(prhs[1]);
    // Handle 0 is the root. It has no entry in g_objs, so its properties are answered from the
    // globals before the lookup.
    if (h == 0) {
        if (p == "CurrentFigure") plhs[0] = handleOrEmpty(g_currentFigure);
        else if (p == "CallbackObject") plhs[0] = handleOrEmpty(g_callbackObject);
        else if (p == "Type") plhs[0] = nxCreateString("root");
        else if (p == "Parent") plhs[0] = nxCreateDoubleMatrix(0, 0);
        else nxErrMsgTxt("get: no root property %s.", p.c_str());
        return;
    }
    auto it = g_objs.find(h);
    // The error has to leave the function, because the next line uses the entry.
    if (it == g_objs.end()) nxErrMsgTxt("Invalid handle.");
    Obj& o = it->second;
    if (p == "Type") plhs[0] = nxCreateString(o.type.c_str());
    else if (p == "Parent") plhs[0] = nxCreateDoubleScalar(o.parent);
    else if (p == "CurrentAxes") plhs[0] = handleOrEmpty(o.currentAxes);
    else if (p == "Children") {
        std::vector<double> kids;
        // The map is sorted by handle, so children come out oldest first.
        for (auto& [k, v] : g_objs)
            if (v.parent == h) kids.push_back(k);
        plhs[0] = nxCreateDoubleMatrix(kids.size(), kids.empty() ? 0 : 1);
        std::copy(kids.begin(), kids.end(), nxGetPr(plhs[0]));
    } else if (o.text.count(p)) plhs[0] = nxCreateString(o.text[p].c_str());
    else nxErrMsgTxt("get: no property %s.", p.c_str());
}

void gwSet(int, nxArray*[], int nrhs, nxArray* prhs[]) {
    double h = nxGetScalar(prhs[0]);
    // Values are kept as text whatever the property, which is enough for NextPlot.
    for (int i = 1; i + 1 < nrhs; i += 2) g_objs[h].text[nxToStdString(prhs[i])] = nxToStdString(prhs[i + 1]);
}

void removeTree(double h) {
    std::vector<double> kids;
    // The children are collected first because the recursive calls erase entries, which must not
    // happen while this loop walks the map.
    for (auto& [k, v] : g_objs)
        if (v.parent == h) kids.push_back(k);
    for (double k : kids) removeTree(k);
    g_objs.erase(h);
    // Current figure and current axes must not keep naming a deleted object, or gcf and gca would
    // return a dead handle.
    if (g_currentFigure == h) g_currentFigure = -1;
    for (auto& [k, v] : g_objs)
        if (v.currentAxes == h) v.currentAxes = -1;
}

void gwDelete(int, nxArray*[], int nrhs, nxArray* prhs[]) {
    for (int i = 0; i < nrhs; ++i)
        for (size_t k = 0; k < nxGetNumberOfElements(prhs[i]); ++k) {
            double h = nxGetPr(prhs[i])[k];
            // One entry for each handle passed in. Descendants go without an entry, so the log
            // shows what the host function itself asked for.
            g_log.push_back("delete " + std::to_string(static_cast<int>(h)));
            removeTree(h);
        }
}

void gwReset(int, nxArray*[], int, nxArray* prhs[]) {
    double h = nxGetScalar(prhs[0]);
    g_log.push_back("reset " + std::to_string(static_cast<int>(h)));
    // Children are left alone here; newplot has to delete them itself, which is what the expected
    // logs check.
    g_objs[h].text["NextPlot"] = "replace";
}

class Graphics : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        g_objs.clear();
        g_next = 1;
        g_currentFigure = g_callbackObject = -1;
        g_log.clear();
        // The names and the gateways below pair up by position, so both lists must keep the same
        // order.
        const char* names[] = {"figure", "axes", "line", "get", "set", "delete", "reset"};
        nxGateway gws[] = {gwFigure, gwAxes, gwLine, gwGet, gwSet, gwDelete, gwReset};
        InternalFcnEntry table[7] = {};
        for (int i = 0; i < 7; ++i) {
            table[i].name = names[i];
            table[i].slots[0] = gws[i];
        }
        ASSERT_TRUE(nxGetRegisterInternalFcnsFcn()(7, table));
    }
    std::string log() {
        std::string s;
        for (const std::string& e : g_log) s += (s.empty() ? "" : ", ") + e;
        return s;
    }
};

TEST_F(Graphics, GcfAndGcaMakeWhatIsMissingOnce) {
    ASSERT_EQ(run("f = gcf(); a = gca(); f2 = gcf(); a2 = gca();"), "");
    EXPECT_EQ(describeVar("f"), "double 1x1 [1]");
    EXPECT_EQ(describeVar("a"), "double 1x1 [2]");
    EXPECT_EQ(describeVar("f2"), "double 1x1 [1]");
    EXPECT_EQ(describeVar("a2"), "double 1x1 [2]");
    // One creation of each kind: the second gcf and gca found the existing objects.
    EXPECT_EQ(log(), "figure, axes");
}

TEST_F(Graphics, NewplotMakesAxesAndAppliesNextPlot) {
    ASSERT_EQ(run("a = newplot();"), "");
    EXPECT_EQ(describeVar("a"), "double 1x1 [2]");
    EXPECT_EQ(log(), "figure, axes") << "fresh axes are not reset";

    // The log holds what newplot does to axes 2 in each mode. The lines get handles 3, 4 and 5 in
    // the three rounds, hence delete 4 and delete 5.
    struct Case {
        const char* mode;
        const char* expectedLog;
        size_t linesLeft;
    } cases[] = {
        {"add", "", 1},
        {"replacechildren", "delete 4", 0},
        {"replace", "delete 5, reset 2", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("set(a, 'NextPlot', '") + c.mode + "'); l = line('Parent', a); b = newplot();"), "");
        // This relies on the log starting with those two entries, which the end of each round puts
        // back.
        g_log.erase(g_log.begin(), g_log.begin() + 2);   // figure, axes of the first call
        g_log.erase(std::remove(g_log.begin(), g_log.end(), "line"), g_log.end());
        EXPECT_EQ(log(), c.expectedLog) << c.mode;
        EXPECT_EQ(describeVar("b"), "double 1x1 [2]") << c.mode;
        size_t lines = 0;
        for (auto& [h, o] : g_objs) lines += o.type == "line";
        EXPECT_EQ(lines, c.linesLeft) << c.mode;
        std::erase_if(g_objs, [](const auto& kv) { return kv.second.type == "line"; });
        g_log = {"figure", "axes"};
    }
}

TEST_F(Graphics, NewplotOnAnObjectPreparesItsAxes) {
    // The object newplot prepares for stays; the other children go.
    ASSERT_EQ(run("a = newplot(); set(a, 'NextPlot', 'replacechildren'); l = line('Parent', a); "
                  "m = line('Parent', a); r = newplot(l);"),
              "");
    EXPECT_EQ(describeVar("r"), "double 1x1 [2]");
    EXPECT_EQ(log(), "figure, axes, line, line, delete 4");
    // Handle 1 is the figure, and no axes lie on the way from it to the root.
    EXPECT_EQ(run("newplot(1)"), "newplot: the object is not in an axes.");
}

TEST_F(Graphics, ClosereqDeletesTheCallbackFigureElseTheCurrentOne) {
    ASSERT_EQ(run("f1 = figure(); f2 = figure(); figure();"), "");
    // Figure 3 is current, so deleting 2 shows that the callback's figure takes precedence.
    g_callbackObject = 2;
    ASSERT_EQ(run("closereq"), "");
    EXPECT_EQ(g_objs.count(2), 0u);
    EXPECT_EQ(g_objs.count(3), 1u);
    g_callbackObject = -1;
    ASSERT_EQ(run("closereq"), "");
    EXPECT_EQ(g_objs.count(3), 0u) << "the current figure goes";
    EXPECT_EQ(g_objs.count(1), 1u);
    // An axes running a callback: its figure goes.
    ASSERT_EQ(run("a = axes('Parent', f1);"), "");
    // The three figures took handles 1 to 3, so the new axes are 4. gcbo and gcbf must climb from
    // there to figure 1.
    g_callbackObject = 4;
    ASSERT_EQ(run("[o, f] = gcbo(); g = gcbf(); closereq"), "");
    EXPECT_EQ(describeVar("o"), "double 1x1 [4]");
    EXPECT_EQ(describeVar("f"), "double 1x1 [1]");
    EXPECT_EQ(describeVar("g"), "double 1x1 [1]");
    // Figures 2 and 3 went earlier, and deleting figure 1 takes axes 4 with it.
    EXPECT_TRUE(g_objs.empty());
}

}  // namespace
