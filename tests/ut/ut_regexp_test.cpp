// Regular expressions under hostile input: invalid patterns raise a clear error,
// texts of any length are matched without recursion on the native stack, and a
// pattern that needs too much work stops at its limit with an error.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "platform/ut.h"
#include "tests/test_errors.h"

namespace {

const char kLimitMessage[] = "needs more work than its limit allows";

// Runs f on a thread whose stack is only `stackBytes`: a matcher that recursed
// once per character would overflow it on the texts below.
template <class F>
void onSmallStack(size_t stackBytes, F f)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<F*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, &f), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace

TEST(UtRegexp, InvalidPatternsRaiseAClearError)
{
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"[", "Invalid regular expression '[': missing terminating ] for character class at character 2."},
        {"(", "Invalid regular expression '(': missing closing parenthesis at character 2."},
        {"a{2,1}", "Invalid regular expression 'a{2,1}': numbers out of order in {} quantifier at character 6."},
        {"*x", "Invalid regular expression '*x': quantifier does not follow a repeatable item at character 1."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { utRegexp(c.pattern, "anything"); }), c.expected) << c.pattern;
        EXPECT_EQ(errorOf([&] { utRegexpCheck(c.pattern); }), c.expected) << c.pattern;
    }
    EXPECT_EQ(errorOf([] { utRegexpCheck("^a+$"); }), "(no error)");
}

TEST(UtRegexp, PerlSyntaxAndCompiledPatternReuse)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"\\d+", "line12", true},     {"^\\w+$", "axes_1", true},  {"^\\w+$", "axes 1", false},
        {"fig(?=ure)", "figure", true}, {"(?i)^FIG", "figure", true}, {"a.*?b", "xaxxb", true},
        {"^\\d+", "line12", false},   {"\\d+", "line12", true},      // the same pattern again, after another
    };
    for (const Case& c : cases)
        EXPECT_EQ(utRegexp(c.pattern, c.text), c.expected) << c.pattern << " ~ " << c.text;
    // Bytes that are not UTF-8 in the text are no error: they match nothing but themselves.
    EXPECT_FALSE(utRegexp("^a$", "\xff"));
    EXPECT_TRUE(utRegexp("b", "\xff" "b"));
}

// Regression: the matcher recursed once per character, so '^a+$' over 50 000
// characters overflowed the stack and killed the process.
TEST(UtRegexp, LongTextsMatchOnASmallStack)
{
    const std::string as(1000000, 'a');
    std::string outcome[3];
    onSmallStack(256 * 1024, [&] {
        outcome[0] = errorOf([&] { EXPECT_TRUE(utRegexp("^a+$", as.c_str())); });
        outcome[1] = errorOf([&] { EXPECT_FALSE(utRegexp("^(a|b)+c", as.c_str())); });
        outcome[2] = errorOf([&] { utRegexp("(a|b)*c", as.c_str()); });
    });
    EXPECT_EQ(outcome[0], "(no error)");
    // The alternation keeps one backtracking point per character: it answers
    // no match or stops at a limit, but never crashes.
    EXPECT_TRUE(outcome[1] == "(no error)" || outcome[1].find(kLimitMessage) != std::string::npos) << outcome[1];
    EXPECT_TRUE(outcome[2] == "(no error)" || outcome[2].find(kLimitMessage) != std::string::npos) << outcome[2];
}

TEST(UtRegexp, CatastrophicBacktrackingStopsAtTheLimit)
{
    const std::string text = std::string(40, 'a') + "b";
    EXPECT_EQ(errorOf([&] { utRegexp("^(a+)+$", text.c_str()); }),
              "The regular expression '^(a+)+$' needs more work than its limit allows on a text of 41 characters.");
    // The limit is per match: the next one works.
    EXPECT_TRUE(utRegexp("^(a+)+b$", text.c_str()));
}
