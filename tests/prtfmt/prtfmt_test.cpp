// Display format: the code range, the writable newline text, the names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/prtfmt.h"

// Checks the process-wide display format state: a numeric code that setters change only within its
// range, a shared newline buffer that callers write into, and the code names.
TEST(Prtfmt, CodeStartsShortAndIgnoresOutOfRange)
{
    // Holds only while nothing has set a code earlier in the process.
    EXPECT_EQ(GetPrtfmt(), 1);
    for (int code : {10, 3, 1}) {
        SetPrtfmt(code);
        EXPECT_EQ(GetPrtfmt(), code);
    }
    SetPrtfmt(5);
    SetPrtfmt(0);
    SetPrtfmt(11);
    SetPrtfmt(-1);
    EXPECT_EQ(GetPrtfmt(), 5);
}

TEST(Prtfmt, NewlineIsWritableAndStaysTerminated)
{
    EXPECT_STREQ(GetNewline(), "\n");
    std::strcpy(GetNewline(), "");            // compact
    EXPECT_STREQ(GetNewline(), "");
    std::strcpy(GetNewline(), "\n");          // loose
    EXPECT_STREQ(GetNewline(), "\n");
    // Overwrites the terminator as well; the next GetNewline call must restore it in the last
    // byte.
    std::memset(GetNewline(), 'x', prtfmtNEWLINE_CAPACITY);
    EXPECT_EQ(std::strlen(GetNewline()), prtfmtNEWLINE_CAPACITY - 1);
}

TEST(Prtfmt, FormatNames)
{
    EXPECT_STREQ(prtfmtFormatName(1), "short");
    EXPECT_STREQ(prtfmtFormatName(9), "+");
    EXPECT_STREQ(prtfmtFormatName(10), "rational");
    EXPECT_EQ(prtfmtFormatName(0), nullptr);
    EXPECT_EQ(prtfmtFormatName(11), nullptr);
}
