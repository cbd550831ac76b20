// Memory and strings: plain and raising allocators under injected failures,
// utFree of host memory, string comparison and duplication.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ut.h"
#include "test_errors.h"

// Runs the ut memory and string helpers on small fixed inputs and compares the answers directly.
// The memory tests cover empty requests, size overflow, injected failures and blocks that a call
// context also tracks. The string tests cover duplication, comparison with and without case, lead
// bytes and pattern search. The failure sweep turns injection on and has to turn it off again
// before anything else may allocate.
TEST(UtMemory, ZeroByteRequestsGiveBlocks)
{
    void* a = utMalloc(0);
    void* b = utCalloc(0, 8);
    void* c = utRealloc(nullptr, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(c, nullptr);
    utFree(a);
    utFree(b);
    utFree(c);
    utFree(nullptr);
}

TEST(UtMemory, CallocZeroFillsAndRefusesOverflow)
{
    unsigned char* p = static_cast<unsigned char*>(utCalloc(16, 4));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p[i], 0);
    utFree(p);
    // The product of SIZE_MAX / 2 and 4 does not fit in size_t, so the only correct answer is
    // null, not a smaller block.
    EXPECT_EQ(utCalloc(SIZE_MAX / 2, 4), nullptr);
}

TEST(UtMemory, InjectedFailureSweep)
{
    // Each allocator fails on the (n+1)-th request: plain forms answer null,
    // raising forms raise the host's out-of-memory error.
    const std::string oom = nxGetNumberedMessage(18);
    for (long n = 0; n < 3; ++n) {
        // Once the n allowed requests are used up, failure persists until it is switched off. With
        // n = 2, two blocks succeed and every later request in this round fails.
        utSetAllocationFailureForTest(n);
        void* blocks[3] = {nullptr, nullptr, nullptr};
        for (long k = 0; k < n; ++k) {
            blocks[k] = utMalloc(8);
            EXPECT_NE(blocks[k], nullptr);
        }
        EXPECT_EQ(utMalloc(8), nullptr);
        EXPECT_EQ(utCalloc(1, 8), nullptr);
        // With n = 0 there is no block to resize, so the utRealloc check is skipped. A failed
        // resize leaves the block in the array, and the loop below frees it.
        void* keep = blocks[0];
        if (keep) {
            EXPECT_EQ(utRealloc(keep, 64), nullptr);   // the old block stays valid
        }
        EXPECT_EQ(raisedMessage([] { utMallocWithCheck(8); }), oom);
        EXPECT_EQ(raisedMessage([] { utStrdup("text"); }), oom);
        EXPECT_STREQ(nxGetLastErrMsg(), oom.c_str());
        // Passing -1 ends the injection, so the checked allocation after the loop can succeed.
        utSetAllocationFailureForTest(-1);
        for (void* b : blocks)
            utFree(b);
    }
    void* p = utMallocWithCheck(8);
    EXPECT_NE(p, nullptr);
    utFree(p);
}

TEST(UtMemory, FreeTakesHostMemoryOffItsList)
{
    size_t before = nxGetLiveAllocationCount();
    {
        nxCallContext context;
        void* p = nxMalloc(32);
        EXPECT_EQ(nxGetLiveAllocationCount(), before + 1);
        utFree(p);   // must not be freed again when the context ends
        EXPECT_EQ(nxGetLiveAllocationCount(), before);
    }
    // The count is read again after the context ends: a block still on its list would be released
    // twice.
    EXPECT_EQ(nxGetLiveAllocationCount(), before);
}

TEST(UtStrings, DuplicateCopies)
{
    char* s = utStrdup("figure");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "figure");
    utFree(s);
    EXPECT_EQ(utStrdup(nullptr), nullptr);
}

TEST(UtStrings, Comparisons)
{
    struct Case {
        // A null string compares as an empty one. "Units" equals "units" without case, but sorts
        // before it with case because 'U' (0x55) is below 'u' (0x75).
        const char* a;
        const char* b;
        int sign;   // of utStrcmpi
        int sensitiveSign;
    } cases[] = {
        {"Units", "units", 0, -1},
        {"abc", "abd", -1, -1},
        {"abd", "ABC", 1, 1},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
        {nullptr, "", 0, 0},
        {"Zeta", "alpha", 1, -1},
    };
    // Only the sign of a comparison result is checked, so its size may vary.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(utStrcmpi(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " " << c.b;
        EXPECT_EQ(sign(utStrcmp(c.a, c.b)), c.sensitiveSign) << (c.a ? c.a : "null") << " " << c.b;
    }
    EXPECT_EQ(utStrncmpi("FactoryColor", "factory", 7), 0);
    // The strings differ at the seventh character, the last one that a count of 7 includes.
    EXPECT_NE(utStrncmpi("FactoryColor", "factorx", 7), 0);
    EXPECT_EQ(utStrncmpi("abc", "abd", 2), 0);
    // A count beyond the terminator stops at the end of the strings.
    EXPECT_EQ(utStrncmpi("ab", "ab", 10), 0);
    EXPECT_NE(utStrncmpi("ab", "abc", 10), 0);
}

TEST(UtStrings, MultiByteLeadOnlyInTheDoubleByteMode)
{
    EXPECT_FALSE(utIsMultiByteCharSet());
    EXPECT_FALSE(utIsMultiByteLead(0x82));
    utSetMultiByteCharSetForTest(true);
    EXPECT_TRUE(utIsMultiByteCharSet());
    EXPECT_TRUE(utIsMultiByteLead(0x82));
    EXPECT_FALSE(utIsMultiByteLead('a'));
    EXPECT_FALSE(utIsMultiByteLead(0xFF));
}

TEST(UtStrings, RegexpSearches)
{
    // The search is not anchored unless the pattern says so: "a+b" is found inside "xaab".
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"^fig", "figure", true}, {"ure$", "figure", true}, {"a+b", "xaab", true},
        {"^axes$", "axes2", false}, {"[0-9]+", "line", false},
        {"", "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utRegexp(c.pattern, c.text), c.expected) << c.pattern << " ~ " << c.text;
    EXPECT_FALSE(utRegexp(nullptr, "x"));
    EXPECT_FALSE(utRegexp("x", nullptr));
}
