// Limits of finite data, constrained limits and bounding boxes.
#include "values_test_util.h"

using LimitsTest = ValuesTest;

TEST_F(LimitsTest, FiniteLimitsSkipNonFiniteAndZeroCountsForNeitherSide)
{
    double big = utGetRealMax();
    // Only 0 is finite here, so it becomes both min and max. Being neither negative nor positive,
    // it leaves largestNegative and smallestPositive at their starting values, -big and big.
    double v[] = {-kInf, 0, kNaN};
    FiniteLimits l = finite_limits(v, 3);
    EXPECT_EQ(l.min, 0);
    EXPECT_EQ(l.max, 0);
    EXPECT_EQ(l.largestNegative, -big);
    EXPECT_EQ(l.smallestPositive, big);

    // The two inner limits are the values nearest zero on each side, -0.5 and 0.25. The infinity
    // is skipped, so the maximum is 7.
    double w[] = {-5, -0.5, 2, 0.25, kInf, 7};
    l = finite_limits(w, 6);
    EXPECT_EQ(l.min, -5);
    EXPECT_EQ(l.max, 7);
    EXPECT_EQ(l.largestNegative, -0.5);
    EXPECT_EQ(l.smallestPositive, 0.25);

    // No data gives an inverted range, with min above max, which a caller can tell apart from any
    // real range.
    l = finite_limits(nullptr, 0);
    EXPECT_EQ(l.min, big);
    EXPECT_EQ(l.max, -big);
}

TEST_F(LimitsTest, MatrixAndNRealsForms)
{
    FiniteLimits l = Matrix_finite_limits(dbl(2, 2, {3, -1, kNaN, 2}));
    EXPECT_EQ(l.min, -1);
    EXPECT_EQ(l.max, 3);
    EXPECT_EQ(errorOf([] { Matrix_finite_limits(str("ab")); }), "Value must be numeric");
    NReals* r = Matrix_to_NReals(row({4, 9}));
    EXPECT_EQ(NReals_finite_limits(r).max, 9);
    free_NReals(r);
}

// Sets a pair to the same inverted range that finite_limits returns for no data. The tests reset
// the y pair before each further call so that results of the previous call cannot satisfy the
// checks.
static void emptyPair(double p[2])
{
    p[0] = utGetRealMax();
    p[1] = -utGetRealMax();
}

TEST_F(LimitsTest, ConstrainedLimitsAddTheEntryPoint)
{
    // x constrained to [0, 1]; the segment (-1, 0) -> (1, 2) enters at x = 0, y = 1.
    double limits[3][2] = {{0, 1}, {0, 0}, {0, 0}};
    emptyPair(limits[1]);
    emptyPair(limits[2]);
    int constrained[3] = {1, 0, 0};
    double x[] = {-1, 1};
    double y[] = {0, 2};
    constrained_data_limits(limits, constrained, x, 2, y, 2, nullptr, 0, false);
    // The crossing at x = 0 supplies the minimum of 1, though no data point has that y. The end
    // point at x = 1 lies exactly on the limit and still counts, which gives the maximum of 2.
    EXPECT_EQ(limits[1][0], 1);
    EXPECT_EQ(limits[1][1], 2);
    EXPECT_EQ(limits[0][0], 0);   // constrained pairs are not changed
    EXPECT_EQ(limits[0][1], 1);
    EXPECT_EQ(limits[2][0], 0);   // z taken as zeros, all inside
    EXPECT_EQ(limits[2][1], 0);
}

TEST_F(LimitsTest, ConstrainedLimitsAddTheExitPointAndCrossings)
{
    double limits[3][2];
    int constrained[3] = {1, 0, 0};
    // Inside (0.5, 10) then out at x = 2: the exit at x = 1 is 2/3 of the way... y = 10 + (1-0.5)/1.5*(40-10) = 20.
    limits[0][0] = 0;
    limits[0][1] = 1;
    emptyPair(limits[1]);
    emptyPair(limits[2]);
    double x[] = {0.5, 2};
    double y[] = {10, 40};
    constrained_data_limits(limits, constrained, x, 2, y, 2, nullptr, 0, false);
    // The first point is inside and contributes its own 10. The second is outside, so its 40 is
    // not used, only the 20 found where the segment leaves the box.
    EXPECT_DOUBLE_EQ(limits[1][0], 10);
    EXPECT_DOUBLE_EQ(limits[1][1], 20);

    // Both ends outside, crossing the box: entry at x = 0 (y = 5) and exit at x = 1 (y = 15).
    emptyPair(limits[1]);
    // The segment meets x = 0 after one third of its length, y = -5 + 30/3 = 5, and x = 1 after
    // two thirds, y = 15. The end values -5 and 25 must not appear, since both ends are outside.
    double x2[] = {-1, 2};
    double y2[] = {-5, 25};
    constrained_data_limits(limits, constrained, x2, 2, y2, 2, nullptr, 0, false);
    EXPECT_DOUBLE_EQ(limits[1][0], 5);
    EXPECT_DOUBLE_EQ(limits[1][1], 15);

    // Both ends outside on the same side: nothing.
    emptyPair(limits[1]);
    double x3[] = {2, 3};
    constrained_data_limits(limits, constrained, x3, 2, y2, 2, nullptr, 0, false);
    // The pair still holds the inverted start value, which shows that a segment missing the box
    // adds nothing.
    EXPECT_EQ(limits[1][0], utGetRealMax());
}

TEST_F(LimitsTest, ClosedPathsStartFromTheLastPointAndNonFinitePointsBreakThePath)
{
    double limits[3][2] = {{0, 1}, {0, 0}, {0, 0}};
    int constrained[3] = {1, 0, 0};
    emptyPair(limits[1]);
    emptyPair(limits[2]);
    // Closed: the first segment runs from (3, 30) to (0.5, 0); it enters at x = 1: y = 30 - 30*(2/2.5) = 6.
    double x[] = {0.5, 3};
    double y[] = {0, 30};
    constrained_data_limits(limits, constrained, x, 2, y, 2, nullptr, 0, true);
    EXPECT_DOUBLE_EQ(limits[1][0], 0);
    EXPECT_DOUBLE_EQ(limits[1][1], 6);

    // A NaN point breaks the path: the point after it has no predecessor.
    emptyPair(limits[1]);
    // Joining the points on either side of the NaN would make a segment from (-1, 100) to (0.5, 7)
    // that enters at x = 0 with y = 100 - 93*(2/3) = 38. A maximum of 7 shows that no such segment
    // is formed.
    double xb[] = {-1, kNaN, 0.5};
    double yb[] = {100, 0, 7};
    constrained_data_limits(limits, constrained, xb, 3, yb, 3, nullptr, 0, false);
    EXPECT_EQ(limits[1][0], 7);
    EXPECT_EQ(limits[1][1], 7);
}

TEST_F(LimitsTest, ConstrainedLimitsWarnWithoutBothKindsAndIgnoreMismatchedCounts)
{
    WarningLog log;
    double limits[3][2] = {{0, 1}, {0, 1}, {0, 1}};
    int none[3] = {0, 0, 0};
    int all[3] = {1, 1, 1};
    double x[] = {5};
    // The call needs at least one constrained and one unconstrained axis. With none constrained,
    // and then with all three, there is nothing to work out and a warning gives both counts.
    constrained_data_limits(limits, none, x, 1, x, 1, nullptr, 0, false);
    constrained_data_limits(limits, all, x, 1, x, 1, nullptr, 0, false);
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[0], "Missing constraining (0) or unconstraining (3) data");
    EXPECT_EQ(log.texts[1], "Missing constraining (3) or unconstraining (0) data");
    // One x and two y values cannot be paired into points. The call adds no third warning and
    // leaves the limits as they were.
    int some[3] = {1, 0, 0};
    double y[] = {1, 2};
    constrained_data_limits(limits, some, x, 1, y, 2, nullptr, 0, false);
    EXPECT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(limits[1][1], 1);
}

TEST_F(LimitsTest, PixelBoundsSkipGapPoints)
{
    // A coordinate of -32768 in x or y drops the whole point, its other coordinate included. That
    // is why the 5 does not become ymin and the 30 does not become xmax.
    double pts[][3] = {{10, 20, 0}, {-32768, 5, 0}, {30, -32768, 0}, {-4, 50, 1}};
    RealBounds b = pixel_points_bounds(pts, 4);
    EXPECT_EQ(b.xmin, -4);
    EXPECT_EQ(b.ymin, 20);
    EXPECT_EQ(b.xmax, 10);
    EXPECT_EQ(b.ymax, 50);
    // With a count of 0 the bounds stay inverted, 32767 for the minimum and -32768 for the
    // maximum.
    b = pixel_points_bounds(pts, 0);
    EXPECT_EQ(b.xmin, 32767);
    EXPECT_EQ(b.xmax, -32768);

    int ipts[][2] = {{3, 4}, {-32768, 0}, {-1, 9}};
    // The integer form skips gaps in the same way: the 0 beside -32768 is ignored, so top is 4.
    Rect r = int_points_bounds(ipts, 3);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 9);
}

TEST_F(LimitsTest, RealBoundsToRectClampsBothEndsNaNIncluded)
{
    // The clamps sit ten inside the range of a 32-bit int: -2147483648 + 10 and 2147483647 - 10. A
    // NaN minimum goes to the lower clamp and a NaN maximum to the upper one.
    Rect r = RealBounds_to_Rect({-1e300, kNaN, kNaN, 1e300});
    EXPECT_EQ(r.left, -2147483638);
    EXPECT_EQ(r.top, -2147483638);
    EXPECT_EQ(r.right, 2147483637);   // a NaN maximum is clamped too
    EXPECT_EQ(r.bottom, 2147483637);
    // Fractions are cut toward zero, so -2.9 becomes -2 and not -3.
    r = RealBounds_to_Rect({1.9, -2.9, 10.5, 20.99});
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 20);
}

TEST_F(LimitsTest, RealRectToRectFlipsIntoTheReference)
{
    Rect ref{100, 10, 400, 310};   // top, left, bottom, right
    // The source is x, y, width and height, counted from 1 with y going up from the bottom of the
    // reference. So left = 10 + 1 - 1 = 10, right = 10 + 50 = 60, bottom = 400 and top = 400 - 20
    // = 380.
    Rect r = RealRect_to_Rect({1, 1, 50, 20}, ref);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_EQ(r.top, 380);
}
