// Shut-down against hostile callbacks: close requests and DeleteFcns that keep
// opening replacement figures, and close requests that keep their figures.
// The walk ends whatever the callbacks do, visits each figure once, and no
// callback runs once the library is terminating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "test_support.h"

namespace {

int gRuns = 0;               // callbacks run
int gRunsTerminating = 0;    // callbacks run while the library was terminating
std::vector<double> gMade;   // every figure made

// A cap that only a walk that never ends reaches: the callbacks then stop
// opening figures, so that a faulty walk fails the case instead of hanging it.
constexpr int kRunaway = 2000;

double newHiddenFigure(const char* closeRequest, const char* deleteFcn)
{
    nxCallContext ctx;
    nxArray* args[6] = {nxCreateString("Visible"), nxCreateString("off"), nxCreateString("CloseRequestFcn"),
                        nxCreateString(closeRequest), nxCreateString("DeleteFcn"), nxCreateString(deleteFcn)};
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 6, args);
    const double h = nxGetScalar(out[0]);
    gMade.push_back(h);
    return h;
}

// "replace": open a replacement figure that does the same; "replace+delete":
// also delete the callback's own figure (as a close request does); "keep":
// nothing, so the figure stays.
void onCallback(GObject* object, const char* code)
{
    ++gRuns;
    if (pxIsTerminating())
        ++gRunsTerminating;
    const std::string text = code ? code : "";
    if (text.rfind("replace", 0) == 0 && gRuns < kRunaway)
        newHiddenFigure("replace+delete", "replace");
    if (text == "replace+delete" && object)
        oxdDeleteObject(object);
}

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        gRuns = gRunsTerminating = 0;
        gMade.clear();
        installCppHost(onCallback);
        pxInitialize();
    }
    void TearDown() override
    {
        if (get_root_object())
            pxTerminate();
        nujSetHostHooks(nullptr);
    }
};

TEST_F(Shutdown, ReplacementFiguresDoNotKeepTheWalkGoing)
{
    for (int i = 0; i < 3; ++i)
        newHiddenFigure("replace+delete", "replace");
    pxCloseAllWindows();
    EXPECT_LT(gRuns, 20) << "each figure present at the start gets one close request and one DeleteFcn";
    pxTerminate();
    EXPECT_EQ(gRunsTerminating, 0) << "no callback runs once the library is terminating";
    for (double h : gMade)
        EXPECT_EQ(handle2pointer(h), nullptr) << "figures made during the walk are closed too";
}

TEST_F(Shutdown, KeptHiddenFiguresAreVisitedOnceInOrder)
{
    constexpr int n = 200;
    for (int i = 0; i < n; ++i)
        newHiddenFigure("keep", "");
    std::vector<OXInterface*> before;
    for (OXInterface* c = oxiGetChildren(get_root_object()->oxi); c; c = oxiGetNextSibling(c))
        before.push_back(c);
    EXPECT_FALSE(pxCloseAllWindows()) << "no visible figure survives";
    EXPECT_EQ(gRuns, n) << "one close request per figure";
    std::vector<OXInterface*> after;
    for (OXInterface* c = oxiGetChildren(get_root_object()->oxi); c; c = oxiGetNextSibling(c))
        after.push_back(c);
    EXPECT_EQ(after, before) << "the kept figures stay in their order";
    pxTerminate();
    EXPECT_EQ(gRunsTerminating, 0);
}

} // namespace
