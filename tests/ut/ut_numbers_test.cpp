// Numbers: the checked double-to-int conversion, rounding, equality within
// eps and the degree functions.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/ut.h"

// Compares the numeric helpers with tables of inputs and expected results, concentrating on
// limits, infinities and NaN. Exact equality is used where a result must be exact, and a small
// tolerance only for ordinary angles.
TEST(UtNumbers, Dbl2IntTruncatesSaturatesAndMapsNaNToZero)
{
    const double inf = utGetInf();
    // Values in range are cut toward zero, so -2147483647.5 gives -2147483647, while anything
    // beyond the int range gives the nearest limit.
    struct Case {
        double x;
        int expected;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {-0.5, 0},
        {0.0, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e300, INT_MAX},
        {inf, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483647.5, -2147483647},
        {-1e300, INT_MIN},
        {-inf, INT_MIN},
        {utGetNaN(), 0},
        {-utGetNaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utDbl2Int(c.x), c.expected) << c.x;
}

TEST(UtNumbers, RoundGoesHalfAwayFromZero)
{
    EXPECT_EQ(utRound(2.5), 3.0);
    // Rounding half to even would give -2 here.
    EXPECT_EQ(utRound(-2.5), -3.0);
    EXPECT_EQ(utRound(2.4999), 2.0);
    EXPECT_TRUE(std::isnan(utRound(utGetNaN())));
}

TEST(UtNumbers, Constants)
{
    EXPECT_EQ(utGetEps(), DBL_EPSILON);
    EXPECT_EQ(utGetRealMax(), DBL_MAX);
    EXPECT_EQ(utGetRealMin(), DBL_MIN);
    EXPECT_TRUE(utIsNaN(utGetNaN()));
    EXPECT_TRUE(utIsInf(utGetInf()) && utGetInf() > 0);
    EXPECT_FALSE(utFinite(utGetInf()));
    EXPECT_FALSE(utFinite(utGetNaN()));
    EXPECT_TRUE(utFinite(DBL_MAX));
    EXPECT_DOUBLE_EQ(utGetPI(), std::acos(-1.0));
}

TEST(UtNumbers, EqualWithinEpsAllowsOneRoundingStep)
{
    // In doubles, 0.1 + 0.2 lies one step above 0.3, while 1 + 4 * DBL_EPSILON lies four steps
    // above 1.
    EXPECT_TRUE(utEqualWithinEps(0.1 + 0.2, 0.3));
    EXPECT_TRUE(utEqualWithinEps(1.0, std::nextafter(1.0, 2.0)));
    EXPECT_FALSE(utEqualWithinEps(1.0, 1.0 + 4 * DBL_EPSILON));
    EXPECT_TRUE(utEqualWithinEps(utGetInf(), utGetInf()));
    EXPECT_FALSE(utEqualWithinEps(utGetInf(), DBL_MAX));
    EXPECT_FALSE(utEqualWithinEps(utGetNaN(), utGetNaN()));
    // DBL_MIN is far smaller than eps, so a fixed absolute tolerance would wrongly call these
    // equal.
    EXPECT_FALSE(utEqualWithinEps(0.0, DBL_MIN));
}

TEST(UtNumbers, DegreeFunctionsAreExactAtRightAngles)
{
    struct Case {
        double deg, s, c;
    } cases[] = {
        {0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {450, 1, 0},
        {-720, 0, 1},
    };
    for (const Case& k : cases) {
        // Exact comparison is intended: std::sin of M_PI gives about 1.2e-16, not 0. Angles
        // outside one turn count too, as 450 is 360 + 90.
        EXPECT_EQ(utSinDeg(k.deg), k.s) << k.deg;
        EXPECT_EQ(utCosDeg(k.deg), k.c) << k.deg;
    }
    EXPECT_NEAR(utSinDeg(30), 0.5, 1e-15);
    EXPECT_NEAR(utCosDeg(-37.5), std::cos(-37.5 * M_PI / 180), 1e-15);
    EXPECT_TRUE(std::isnan(utSinDeg(utGetInf())));
}
