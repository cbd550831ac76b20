// Enumeration tables: exact names, abbreviations, ambiguity, aliases and the
// warnings of deprecated entries.
#include <ostream>
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>

#include "platform/ut.h"

namespace {

const EnumStrsEntry kEntries[] = {
    {"f1", 1, utENUM_NORMAL, nullptr},
    {"f10", 10, utENUM_NORMAL, nullptr},
    {"f11", 11, utENUM_NORMAL, nullptr},
    {"on", 20, utENUM_NORMAL, nullptr},
    {"off", 21, utENUM_NORMAL, nullptr},
    {"square", 30, utENUM_NORMAL, nullptr},
    {"squarish", 30, utENUM_HIDDEN, nullptr},     // alias: same value
    {"A4", 7, utENUM_NORMAL, nullptr},
    {"a4letter", 6, utENUM_HIDDEN, nullptr},
    {"zbuffer", 40, utENUM_NORMAL, nullptr},
    {"zbuf", 40, utENUM_DEPRECATED, "zbuf is obsolete; use zbuffer"},
    {"painters", 41, utENUM_NORMAL, nullptr},
    {"paint", 41, utENUM_DEPRECATED, "paint is obsolete; use painters"},
    {"flat", 50, utENUM_DEPRECATED, nullptr},     // deprecated, no text
};
const EnumStrs kTable{static_cast<int>(std::size(kEntries)), kEntries};

struct MatchCase {
    const char* text;
    int rc;
    int value;
    const char* warning;   // expected warning, or null
};

// Test listings show the text matched rather than the record's bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class UtEnumMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(UtEnumMatch, Matches)
{
    const MatchCase& c = GetParam();
    int value = -1;
    const char* warning = "not written";
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(&kTable, c.text, &value, false, &warning), c.rc);
    EXPECT_EQ(value, c.value);
    if (c.warning)
        EXPECT_STREQ(warning, c.warning);
    else
        EXPECT_EQ(warning, nullptr);
}

const MatchCase kMatchCases[] = {
    {"f1", 0, 1, nullptr},          // exact beats the longer f10, f11
    {"F1", 0, 1, nullptr},          // case ignored
    {"f10", 0, 10, nullptr},
    {"f", 2, -2, nullptr},          // abbreviates three values
    {"o", 2, -2, nullptr},
    {"of", 0, 21, nullptr},
    {"ON", 0, 20, nullptr},
    {"sq", 0, 30, nullptr},         // two names, one value: not ambiguous
    {"squari", 0, 30, nullptr},     // hidden alias matches by abbreviation
    {"A4LETTER", 0, 6, nullptr},    // hidden alias matches by name
    {"a4", 0, 7, nullptr},          // exact A4 beats a4letter
    {"zbuf", 0, 40, "zbuf is obsolete; use zbuffer"},
    {"zb", 0, 40, nullptr},         // shared with a current name: no warning
    {"zbuffer", 0, 40, nullptr},
    {"paint", 0, 41, "paint is obsolete; use painters"},
    {"flat", 0, 50, nullptr},
    {"xyz", 1, -1, nullptr},
    {"f1x", 1, -1, nullptr},
    {"", 1, -1, nullptr},
};

std::string caseName(const ::testing::TestParamInfo<MatchCase>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char* p = info.param.text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, UtEnumMatch, ::testing::ValuesIn(kMatchCases), caseName);

} // namespace

TEST(UtEnumStrs, WarnOnceHandsBackEachWarningOnlyTheFirstTime)
{
    int value = -1;
    const char* warning = nullptr;
    ASSERT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "zbuf", &value, true, &warning), 0);
    EXPECT_STREQ(warning, "zbuf is obsolete; use zbuffer");
    ASSERT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "ZBUF", &value, true, &warning), 0);
    EXPECT_EQ(warning, nullptr);
    EXPECT_EQ(value, 40);
    // Another deprecated entry still warns once.
    ASSERT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "paint", &value, true, &warning), 0);
    EXPECT_STREQ(warning, "paint is obsolete; use painters");
    // Without the flag the warning comes every time.
    ASSERT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "zbuf", &value, false, &warning), 0);
    EXPECT_STREQ(warning, "zbuf is obsolete; use zbuffer");
    utEnumStrs_ResetWarnedForTest();
    ASSERT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "zbuf", &value, true, &warning), 0);
    EXPECT_STREQ(warning, "zbuf is obsolete; use zbuffer");
}

TEST(UtEnumStrs, NullArgumentsDoNotMatch)
{
    int value = 5;
    const char* warning = "x";
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(nullptr, "on", &value, false, &warning), 1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(warning, nullptr);
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(&kTable, nullptr, &value, false, &warning), 1);
    const EnumStrs empty{0, nullptr};
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(&empty, "on", &value, false, &warning), 1);
    // The warning output is optional.
    EXPECT_EQ(utEnumStrs_string_to_EnumValue(&kTable, "zbuf", &value, false, nullptr), 0);
    EXPECT_EQ(value, 40);
}

TEST(UtEnumStrs, ValueToStringGivesTheFirstName)
{
    EXPECT_STREQ(utEnumStrs_EnumValue_to_string(&kTable, 30), "square");
    EXPECT_STREQ(utEnumStrs_EnumValue_to_string(&kTable, 40), "zbuffer");
    EXPECT_STREQ(utEnumStrs_EnumValue_to_string(&kTable, 6), "a4letter");
    EXPECT_EQ(utEnumStrs_EnumValue_to_string(&kTable, 999), nullptr);
    EXPECT_EQ(utEnumStrs_EnumValue_to_string(nullptr, 1), nullptr);
}
