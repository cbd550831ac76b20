// Paper sizes: the table against the known sizes, and matching a size back
// to its type.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/hc.h"

namespace {

struct PaperCase {
    // The code handed to the hcPaper functions; the rows below run from 0 to 25 in order.
    int type;
    const char* name;
    double width, height;   // inches, to 0.005
};

const PaperCase kPapers[] = {
    {0, "usletter", 8.5, 11},    {1, "uslegal", 8.5, 14},     {2, "A0", 33.11, 46.81},
    {3, "A1", 23.39, 33.11},     {4, "A2", 16.54, 23.39},     {5, "A3", 11.69, 16.54},
    {6, "a4letter", 8.27, 11.69}, {7, "A4", 8.27, 11.69},     {8, "A5", 5.83, 8.27},
    {9, "B0", 39.37, 55.67},     {10, "B1", 27.83, 39.37},    {11, "B2", 19.69, 27.83},
    {12, "B3", 13.90, 19.69},    {13, "B4", 9.84, 13.90},     {14, "B5", 6.93, 9.84},
    {15, "A", 8.5, 11},          {16, "B", 11, 17},           {17, "C", 17, 22},
    {18, "D", 22, 34},           {19, "E", 34, 44},           {20, "arch-A", 9, 12},
    {21, "arch-B", 12, 18},      {22, "arch-C", 18, 24},      {23, "arch-D", 24, 36},
    {24, "arch-E", 36, 48},      {25, "tabloid", 11, 17},
};

} // namespace

TEST(HcPaper, SizesAndNames)
{
    // Width is asked for with a null second argument and height with a non-null one, and both must
    // give the plain table size.
    int dummyWindow = 0;
    for (const PaperCase& p : kPapers) {
        EXPECT_NEAR(hcPaperWidth(p.type, nullptr), p.width, 0.005) << p.name;
        EXPECT_NEAR(hcPaperHeight(p.type, &dummyWindow), p.height, 0.005) << p.name;
        EXPECT_STREQ(hcPaperName(p.type), p.name);
    }
    EXPECT_STREQ(hcPaperName(hcPAPER_CUSTOM), "<custom>");
    // Custom paper has a name but no size of its own, so it answers 0 just as unknown codes do.
    for (int bad : {int(hcPAPER_CUSTOM), -1, 27, 1000}) {
        EXPECT_EQ(hcPaperWidth(bad, nullptr), 0.0);
        EXPECT_EQ(hcPaperHeight(bad, nullptr), 0.0);
    }
    EXPECT_EQ(hcPaperName(27), nullptr);
}

TEST(HcPaper, MatchGivesTheLowestStandardCodeInEitherOrientation)
{
    struct Case {
        // Sizes in inches, with -1 expected where nothing matches. The near misses are off by 0.5
        // and 0.1 inch, which bounds the tolerance from above.
        double w, h;
        int expected;
    } cases[] = {
        {8.5, 11, 0},          // usletter before A
        {11, 8.5, 0},          // landscape
        {8.27, 11.69, 7},      // A4, never the a4letter alias
        {11.69, 8.27, 7},
        {11, 17, 16},          // B before tabloid
        {36, 48, 24},
        {5.83, 8.27, 8},
        {8.5, 11.5, -1},
        {8.4, 11, -1},
        {0, 0, -1},
        {-8.5, -11, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hcMatchSize(c.w, c.h), c.expected) << c.w << " x " << c.h;
    // Comparisons with NaN are false, so a match must not be what remains when every mismatch test
    // fails.
    EXPECT_EQ(hcMatchSize(std::nan(""), 11), -1);
    // Every standard size matches itself.
    for (const PaperCase& p : kPapers) {
        // The code may differ from p.type because some sizes are shared: A gives 0, tabloid gives
        // 16 and a4letter gives 7. Widths are compared instead, and a code of -1 would fail too,
        // as its width is 0.
        int t = hcMatchSize(hcPaperWidth(p.type, nullptr), hcPaperHeight(p.type, nullptr));
        EXPECT_EQ(hcPaperWidth(t, nullptr), hcPaperWidth(p.type, nullptr)) << p.name;
        EXPECT_NE(t, hcPAPER_A4LETTER);
    }
}
