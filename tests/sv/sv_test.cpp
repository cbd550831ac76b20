// Services: feature switches with their hooks, the host modes, whether figures
// are displayed, sleeping and the file services.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sv.h"
#include "platform/ut.h"
#include "test_errors.h"

namespace {

// The tests compare the whole list, and nothing here empties it or the list of switches between
// them, so they count on each test starting in a fresh process.
std::vector<int> hookValues;
// No switch ever has the value -99, so finding it would mean that the hook did not run.
int valueSeenByHook = -99;

// Reads the switch back while the new value is still on its way, which shows whether the store
// comes before or after the hook.
void acceptingHook(int value)
{
    hookValues.push_back(value);
    valueSeenByHook = svGetFeatureValue("OpenGLMode");
}

// Refuses by raising: nxErrMsgTxt does not return, so a refused value is neither recorded here nor
// stored by the caller.
void refusingHook(int value)
{
    if (value > 2)
        nxErrMsgTxt("OpenGLMode must be 0, 1 or 2");
    hookValues.push_back(value);
}

int queryArgument = -1;
void infoHook(int argument, nxArray** value)
{
    // Keeps the argument so that tests can tell a given one from the default; the array made next
    // passes to whoever asked, who destroys it.
    queryArgument = argument;
    *value = nxCreateString(argument ? "available" : "details");
}

void registerStartupSwitches()
{
    // The arguments are the name, the first value, the hook for setting and the hook for querying.
    // Tests read the names back by index, so the order of these calls matters.
    svRegisterFeature("FigureTools", 1, nullptr, nullptr);
    svRegisterFeature("GetOpenGLInfo", 1, nullptr, infoHook);
    svRegisterFeature("OpenGLMode", 2, acceptingHook, nullptr);
    svRegisterFeature("CorrectMath", 0, nullptr, nullptr);
}

} // namespace

TEST(SvFeatures, RegisteredInOrderAndFoundIgnoringCase)
{
    registerStartupSwitches();
    ASSERT_EQ(svGetFeatureCount(), 4u);
    const char* names[] = {"FigureTools", "GetOpenGLInfo", "OpenGLMode", "CorrectMath"};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_STREQ(svGetFeatureName(k), names[k]);
    // One past the last index gives null, not an error.
    EXPECT_EQ(svGetFeatureName(4), nullptr);
    EXPECT_TRUE(svIsFeatureEnabled("figuretools"));
    EXPECT_FALSE(svIsFeatureEnabled("CorrectMath"));
    EXPECT_EQ(svGetFeatureValue("OPENGLMODE"), 2);
    // An unknown name raises nothing: tests and setting give false, a query gives null.
    EXPECT_FALSE(svIsFeatureRegistered("NoSuchSwitch"));
    EXPECT_FALSE(svIsFeatureEnabled("NoSuchSwitch"));
    EXPECT_FALSE(svSetFeatureValue("NoSuchSwitch", 1));
    EXPECT_EQ(svQueryFeature("NoSuchSwitch"), nullptr);
}

TEST(SvFeatures, SetHookSeesTheValueBeforeItIsStored)
{
    registerStartupSwitches();
    EXPECT_TRUE(svSetFeatureValue("OpenGLMode", 1));
    EXPECT_EQ(hookValues, std::vector<int>{1});
    // The switch went from 2 to 1, and the hook was handed 1 while it could still read 2.
    EXPECT_EQ(valueSeenByHook, 2);
    EXPECT_EQ(svGetFeatureValue("OpenGLMode"), 1);
    EXPECT_TRUE(svSetFeatureValue("CorrectMath", 1));
    EXPECT_TRUE(svIsFeatureEnabled("CorrectMath"));
    EXPECT_EQ(hookValues.size(), 1u);   // only the switch's own hook runs
}

TEST(SvFeatures, RefusingSetHookLeavesTheOldValue)
{
    svRegisterFeature("OpenGLMode", 2, refusingHook, nullptr);
    // 7 is over the limit, so the error leaves svSetFeatureValue before the store and the old 2
    // stays. The 0 set afterwards shows that a refusal does not block later changes.
    EXPECT_EQ(raisedMessage([] { svSetFeatureValue("OpenGLMode", 7); }), "OpenGLMode must be 0, 1 or 2");
    EXPECT_EQ(svGetFeatureValue("OpenGLMode"), 2);
    EXPECT_TRUE(svSetFeatureValue("OpenGLMode", 0));
    EXPECT_EQ(svGetFeatureValue("OpenGLMode"), 0);
    EXPECT_EQ(hookValues, std::vector<int>{0});
}

TEST(SvFeatures, QueryHookSuppliesTheValue)
{
    registerStartupSwitches();
    nxArray* a = svQueryFeature("GetOpenGLInfo", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(queryArgument, 1);
    EXPECT_EQ(nxToStdString(a), "available");
    nxDestroyArray(a);
    // Without an argument the hook is given 0.
    a = svQueryFeature("getopenglinfo");
    EXPECT_EQ(queryArgument, 0);
    EXPECT_EQ(nxToStdString(a), "details");
    nxDestroyArray(a);
    // A switch without a query hook answers its value.
    a = svQueryFeature("OpenGLMode");
    ASSERT_TRUE(nxIsDouble(a));
    EXPECT_EQ(nxGetScalar(a), 2.0);
    nxDestroyArray(a);
}

TEST(SvFeatures, ReRegisteringReplacesAndUnregisteringRemoves)
{
    registerStartupSwitches();
    svSetFeatureValue("CorrectMath", 1);
    // Registering the name again, in another case, replaces the entry: the count stays 4 and the 1
    // set above gives way to the new first value 0.
    svRegisterFeature("correctmath", 0, nullptr, nullptr);
    EXPECT_EQ(svGetFeatureCount(), 4u);
    EXPECT_FALSE(svIsFeatureEnabled("CorrectMath"));
    svUnregisterFeature("FigureTools");
    EXPECT_EQ(svGetFeatureCount(), 3u);
    // Removal closes the gap, so the later switches move down by one index.
    EXPECT_STREQ(svGetFeatureName(0), "GetOpenGLInfo");
    svUnregisterAllFeatures();
    EXPECT_EQ(svGetFeatureCount(), 0u);
}

TEST(SvModes, SettersAndDefaults)
{
    EXPECT_FALSE(svIsRuntimeMode());
    EXPECT_FALSE(svIsStandaloneMode());
    EXPECT_FALSE(svIsEngineEvalMode());
    svSetRuntimeMode(true);
    svSetStandaloneMode(true);
    svSetEngineEvalMode(true);
    EXPECT_TRUE(svIsRuntimeMode());
    EXPECT_TRUE(svIsStandaloneMode());
    EXPECT_TRUE(svIsEngineEvalMode());
}

TEST(SvModes, DisplayFigureFollowsTheEnvironmentUnlessSet)
{
    // The variable is looked up at each call, as the answers below change with it: 1 hides
    // figures, while 0 counts like no variable at all.
    unsetenv("TQPX_NO_FIGURES");
    EXPECT_TRUE(DisplayFigure());   // also under the offscreen platform
    setenv("TQPX_NO_FIGURES", "1", 1);
    EXPECT_FALSE(DisplayFigure());
    // An explicit setting wins while the variable still says 1; the reset hands the decision back
    // to the variable.
    svSetDisplayFigure(true);
    EXPECT_TRUE(DisplayFigure());
    svResetDisplayFigure();
    EXPECT_FALSE(DisplayFigure());
    setenv("TQPX_NO_FIGURES", "0", 1);
    EXPECT_TRUE(DisplayFigure());
    svSetDisplayFigure(false);
    EXPECT_FALSE(DisplayFigure());
}

TEST(SvTime, SleepWaitsAndIgnoresBadDurations)
{
    auto t0 = std::chrono::steady_clock::now();
    svSleep(0.05);
    auto slept = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(slept, std::chrono::milliseconds(50));
    t0 = std::chrono::steady_clock::now();
    // Taken as 5 seconds, this would already break the limit below, and an infinite sleep would
    // never return.
    svSleep(-5);
    svSleep(utGetNaN());
    svSleep(utGetInf());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

TEST(SvFiles, AddFilenameExtAppends)
{
    // The result is a new string that the caller frees with utFree; a null name counts as an empty
    // one.
    char* name = ioAddFilenameExt("results/fig_1", ".n");
    EXPECT_STREQ(name, "results/fig_1.n");
    utFree(name);
    name = ioAddFilenameExt(nullptr, ".nmf");
    EXPECT_STREQ(name, ".nmf");
    utFree(name);
}

TEST(SvFiles, FopenReportsAFailureAsAWarning)
{
    std::vector<std::string> warnings;
    // The handler writes to the local list, so it has to be removed before the test returns.
    nxSetWarningHandler([&](const char* text) { warnings.push_back(text); });
    EXPECT_EQ(ioFopenErrorChk("/nonexistent-dir/x.n", "w"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Could not open file \"/nonexistent-dir/x.n\" (No such file or directory).");
    std::string path = std::string(::testing::TempDir()) + "sv_fopen_test.n";
    FILE* f = ioFopenErrorChk(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove(path.c_str());
    // Still the one warning from before: a file that opens adds none.
    EXPECT_EQ(warnings.size(), 1u);
    nxSetWarningHandler(nullptr);
}

TEST(SvFiles, ErrorMsgRaisesTheFileError)
{
    EXPECT_EQ(raisedMessage([] { ioErrorMsg(2); }), "An error occurred while writing the file.");
    EXPECT_EQ(raisedMessage([] { ioErrorMsg(1); }), "Could not open the file.");
    // A code without a text of its own gets the general message.
    EXPECT_EQ(raisedMessage([] { ioErrorMsg(77); }), "File input or output failed.");
}
