// Host errors (exact texts, the last error and its re-raise), argument-count
// checks, warnings through the handler, the error mode.
#include <set>
#include <vector>

#include "nx_test_util.h"

// The re-raise is written nxErrorReturn("") throughout the system.
#pragma GCC diagnostic ignored "-Wformat-zero-length"

TEST(NxErrors, ErrMsgTxtFormatsAndBecomesTheLastError)
{
    EXPECT_EQ(raisedMessage([] { nxErrMsgTxt("Bad value for %s property: '%d'", "figure", 3); }),
              "Bad value for figure property: '3'");
    EXPECT_STREQ(nxGetLastErrMsg(), "Bad value for figure property: '3'");
    std::string longText(3000, 'e');
    EXPECT_EQ(raisedMessage([&] { nxErrMsgTxt("%s!", longText.c_str()); }), longText + "!");
}

TEST(NxErrors, ErrorReturnWithNoTextRaisesTheLastErrorAgain)
{
    EXPECT_EQ(raisedMessage([] { nxErrMsgTxt("Invalid handle"); }), "Invalid handle");
    EXPECT_EQ(raisedMessage([] { nxErrorReturn(""); }), "Invalid handle");
    EXPECT_EQ(raisedMessage([] { nxErrorReturn(nullptr); }), "Invalid handle");
    EXPECT_EQ(raisedMessage([] { nxErrorReturn(); }), "Invalid handle");
    nxSetLastErrMsg("set by the root");
    EXPECT_EQ(raisedMessage([] { nxErrorReturn(""); }), "set by the root");
    EXPECT_EQ(raisedMessage([] { nxErrorReturn("Not enough memory to render a %d by %d buffer.\n", 640, 480); }),
              "Not enough memory to render a 640 by 480 buffer.\n");
    EXPECT_STREQ(nxGetLastErrMsg(), "Not enough memory to render a 640 by 480 buffer.\n");
}

TEST(NxErrors, ProtectedRegionReRaisesAfterCleanup)
{
    NoLeaks noLeaks;
    bool cleaned = false;
    std::string message = raisedMessage([&] {
        nxCallContext context;
        try {
            nxCreateDoubleMatrix(2, 2);
            nxErrMsgTxt("inner failure");
        } catch (const nxError&) {
            cleaned = true;
            nxErrorReturn("");
        }
    });
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(message, "inner failure");
}

TEST(NxErrors, IdentifierIsCarried)
{
    try {
        nxErrMsgIdAndTxt("tqpx:test", "with id %d", 1);
        FAIL();
    } catch (const nxError& e) {
        EXPECT_EQ(e.identifier(), "tqpx:test");
        EXPECT_EQ(e.message(), "with id 1");
        EXPECT_STREQ(e.what(), "with id 1");
    }
}

TEST(NxErrors, NumberedMessagesArePlainDistinctSentences)
{
    const int numbers[] = {1, 2, 9, 10, 13, 15, 18, 28, 29};
    std::set<std::string> texts;
    for (int n : numbers) {
        std::string text = nxGetNumberedMessage(n);
        EXPECT_EQ(raisedMessage([n] { nxErrMsg(n); }), text) << n;
        EXPECT_STREQ(nxGetLastErrMsg(), text.c_str());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.') << n;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(numbers));
    EXPECT_EQ(std::string(nxGetNumberedMessage(18)), "Out of memory.");
}

TEST(NxErrors, CheckNumArgs)
{
    struct Case {
        int nlhs, maxOut, nrhs, minIn, maxIn, message;   // 0: no error
    } cases[] = {
        {1, 1, 2, 1, 3, 0},  {0, 1, 0, 0, 0, 0}, {2, 1, 1, 1, 1, 1},
        {0, 0, 4, 0, 3, 2},  {1, 1, 0, 1, 3, 15}, {1, 1, 3, 1, 3, 0},
    };
    for (const Case& c : cases) {
        std::string expected = c.message ? nxGetNumberedMessage(c.message) : "<no error>";
        EXPECT_EQ(raisedMessage([&] { nxCheckNumArgs(c.nlhs, c.maxOut, c.nrhs, c.minIn, c.maxIn); }),
                  expected)
            << c.nlhs << " " << c.nrhs;
    }
}

TEST(NxWarnings, HandlerReceivesTheFormattedText)
{
    std::vector<std::string> seen;
    nxSetWarningHandler([&](const char* text) { seen.push_back(text); });
    nxWarningMsgTxt("Missing constraining (%d) or unconstraining (%d) data", 0, 3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Missing constraining (0) or unconstraining (3) data");
    EXPECT_STREQ(nxGetLastWarning(), seen[0].c_str());
    nxClearLastWarning();
    EXPECT_STREQ(nxGetLastWarning(), "");
    nxWarningHandler old = nxSetWarningHandler(nullptr);
    ASSERT_TRUE(static_cast<bool>(old));
    old("direct");
    EXPECT_EQ(seen.back(), "direct");
}

TEST(NxWarnings, WithoutHandlerPrintsOnStderr)
{
    ::testing::internal::CaptureStderr();
    nxWarningMsgTxt("Imaginary parts of complex X and/or Y arguments ignored");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: Imaginary parts of complex X and/or Y arguments ignored"), std::string::npos)
        << err;
}

TEST(NxWarnings, DisabledWarningsAreRecordedButNotIssued)
{
    int calls = 0;
    nxSetWarningHandler([&](const char*) { ++calls; });
    EXPECT_TRUE(nxSetWarningsEnabled(false));
    nxWarningMsgTxt("quiet %d", 1);
    EXPECT_EQ(calls, 0);
    EXPECT_STREQ(nxGetLastWarning(), "quiet 1");
    EXPECT_FALSE(nxSetWarningsEnabled(true));
    nxWarningMsgTxt("loud");
    EXPECT_EQ(calls, 1);
    nxSetWarningHandler(nullptr);
}

TEST(NxWarnings, FrequencyAndErrorMode)
{
    EXPECT_EQ(nxGetWarningFrequency(), 1);
    nxSetWarningFrequency(0);
    EXPECT_EQ(nxGetWarningFrequency(), 0);
    EXPECT_EQ(nxGetErrorMode(), 1);
    EXPECT_EQ(nxSetErrorMode(0), 1);
    EXPECT_EQ(nxSetErrorMode(-1), 0);
    EXPECT_EQ(nxGetErrorMode(), -1);
}
