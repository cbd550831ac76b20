// Conversions of a rectangle between units codes: every pair of the six
// convertible units at two resolutions against one reference, round trips,
// the 1-based pixel origin, data and unknown codes, zero scales and the
// current window's resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "objects/units.h"
#include "platform/ws.h"

namespace {

// The reference: 400 pixels wide and 300 high, not at the window's origin.
constexpr Rect kReference = {.top = 40, .left = 30, .bottom = 340, .right = 430};

// The metrics go to the code under test, while perX and perY are the expected scales worked out by
// hand. Changing one side means changing the other.
struct Resolution {
    const char* name;
    UnitsMetrics metrics;
    // Pixels per unit, horizontally and vertically, ORDER UnitsCode 0..5.
    double perX[6];
    // Kept apart from perX so that swapped axes show up: normalized is 400 against 300, characters
    // 6 against 14, and at ppi72x96 an inch is 72 pixels across but 96 up.
    double perY[6];
};

// Scales written from the units table: centimetres use 0.39400016548006955,
// points 1/72, normalized the reference's 400 by 300, characters the metrics.
const Resolution kResolutions[] = {
    {"ppi100",
     {100.0, 100.0, 6.0, 14.0},
     {100.0, 100.0 * 0.39400016548006955, 400.0, 100.0 / 72.0, 1.0, 6.0},
     {100.0, 100.0 * 0.39400016548006955, 300.0, 100.0 / 72.0, 1.0, 14.0}},
    {"ppi72x96",
     {72.0, 96.0, 5.0, 12.0},
     {72.0, 72.0 * 0.39400016548006955, 400.0, 1.0, 1.0, 5.0},
     {96.0, 96.0 * 0.39400016548006955, 300.0, 96.0 / 72.0, 1.0, 12.0}},
};

// Indexed by units code 0 to 5. The data code, 6, has no entry, so callers must handle it before
// indexing.
const char* const kUnitNames[] = {"inches", "centimeters", "normalized", "points", "pixels", "characters"};

// One physical rectangle, in pixels from the reference's bottom-left corner
// (0-based): 120 across, 90 up, 200 wide, 60 high.
RealRect inUnits(const Resolution& r, int units)
{
    // At ppi100 these are 1.2 by 0.9 inches from the corner and 2 by 0.6 inches in size;
    // normalized, 0.3 and 0.3 from the corner and 0.5 by 0.2 in size.
    const double x0 = 120.0, y0 = 90.0, w = 200.0, h = 60.0;
    // The 1-based origin moves only the position, giving 121 and 91; width and height are lengths
    // and take no offset.
    if (units == unPIXELS)
        return {x0 + 1.0, y0 + 1.0, w, h};
    return {x0 / r.perX[units], y0 / r.perY[units], w / r.perX[units], h / r.perY[units]};
}

// EXPECT_DOUBLE_EQ allows a few units in the last place, which chains of multiplying and dividing
// by these scales need. Cases with exact results use EXPECT_EQ instead.
void expectRectEq(const RealRect& got, const RealRect& want)
{
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.width, want.width);
    EXPECT_DOUBLE_EQ(got.height, want.height);
}

// Stricter than ==, for rects that must not be touched at all: it tells 0.0 from -0.0, and a NaN
// matches its own bits.
bool sameBits(const RealRect& a, const RealRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- every pair ------------------------------------------------------------------------------

using Pair = std::tuple<int, int, int>;   // resolution, from, to

class UnitsEveryPair : public ::testing::TestWithParam<Pair> {};

// Expected values come from inUnits for both ends, not from a second conversion. Inches to points
// at ppi100 takes x from 1.2 to 120 / (100 / 72) = 86.4.
TEST_P(UnitsEveryPair, ConvertsThePhysicalRectangle)
{
    const auto [res, from, to] = GetParam();
    const Resolution& r = kResolutions[res];
    RealRect rect = inUnits(r, from);
    EXPECT_EQ(convert_numoraRect_with(&rect, from, to, &kReference, r.metrics), ucCONVERTED);
    expectRectEq(rect, inUnits(r, to));
}

// Would also pass if the conversion did nothing, so it only means something beside the test above.
// It adds that the -1 and +1 of the pixel origin cancel out.
TEST_P(UnitsEveryPair, RoundTripReturnsTheStart)
{
    const auto [res, from, to] = GetParam();
    const Resolution& r = kResolutions[res];
    const RealRect start = inUnits(r, from);
    RealRect rect = start;
    convert_numoraRect_with(&rect, from, to, &kReference, r.metrics);
    convert_numoraRect_with(&rect, to, from, &kReference, r.metrics);
    expectRectEq(rect, start);
}

// Range(0, 6) stops at 5, leaving out the data code. That makes 2 x 6 x 6 = 72 combinations for
// each of the two tests, including those where from equals to.
INSTANTIATE_TEST_SUITE_P(AllUnits, UnitsEveryPair,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(0, 6),
                                            ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, such as ppi100_inches_to_points.
                             return std::string(kResolutions[std::get<0>(info.param)].name) + "_" +
                                    kUnitNames[std::get<1>(info.param)] + "_to_" +
                                    kUnitNames[std::get<2>(info.param)];
                         });

// ---- exact cases ---------------------------------------------------------------------------------

const UnitsMetrics kPpi100 = {100.0, 100.0, 6.0, 14.0};

// The numbers are picked to come out exact in binary: (1 - 1) / 100 = 0, 100 / 100 = 1 and 50 /
// 100 = 0.5, so no tolerance is needed.
TEST(UnitsConvert, PixelsToInchesAndBackAreExact)
{
    RealRect r = {1, 1, 100, 50};
    convert_numoraRect_with(&r, unPIXELS, unINCHES, &kReference, kPpi100);
    EXPECT_EQ(r.x, 0.0);
    EXPECT_EQ(r.y, 0.0);
    EXPECT_EQ(r.width, 1.0);
    EXPECT_EQ(r.height, 0.5);
    convert_numoraRect_with(&r, unINCHES, unPIXELS, &kReference, kPpi100);
    EXPECT_EQ(r.x, 1.0);
    EXPECT_EQ(r.y, 1.0);
    EXPECT_EQ(r.width, 100.0);
    EXPECT_EQ(r.height, 50.0);
}

// The corner lands on pixel 1, 1 although the reference starts at left 30 and top 40; only its
// size, 400 by 300, enters the result.
TEST(UnitsConvert, NormalizedUnitSquareFillsTheReference)
{
    RealRect r = {0, 0, 1, 1};
    convert_numoraRect_with(&r, unNORMALIZED, unPIXELS, &kReference, kPpi100);
    EXPECT_EQ(r.x, 1.0);
    EXPECT_EQ(r.y, 1.0);
    EXPECT_EQ(r.width, 400.0);
    EXPECT_EQ(r.height, 300.0);
}

// The centimetre factor is the system's own, not 1/2.54.
TEST(UnitsConvert, OneInchIsAbout2538Centimeters)
{
    // Run at both resolutions because pixels per inch cancels between two physical units, so the
    // answer has to be the same.
    for (const Resolution& res : kResolutions) {
        RealRect r = {1, 1, 1, 1};
        convert_numoraRect_with(&r, unINCHES, unCENTIMETERS, &kReference, res.metrics);
        EXPECT_DOUBLE_EQ(r.width, 1.0 / 0.39400016548006955) << res.name;
        EXPECT_NEAR(r.width, 2.538, 0.0005) << res.name;
        // The width is about 2.53807, some 0.0019 short of 2.54, so this bound fails if the usual
        // factor is put in its place.
        EXPECT_GT(std::fabs(r.width - 2.54), 0.001) << res.name;
    }
}

// The same units change nothing, not even by the pixel origin's -1 / +1.
TEST(UnitsConvert, SameUnitsKeepEveryBit)
{
    for (int u = unINCHES; u <= unCHARACTERS; ++u) {
        // Values that would show a needless round trip: 1e-20 - 1 + 1 gives 0 in doubles, so even
        // an offset that is taken off and put back would lose x.
        const RealRect start = {1e-20, -3.3e17, 0.1, 7.7};
        RealRect r = start;
        EXPECT_EQ(convert_numoraRect_with(&r, u, u, &kReference, kPpi100), ucCONVERTED);
        EXPECT_TRUE(sameBits(r, start)) << kUnitNames[u];
    }
}

// Pixel positions are 1-based from the reference's own bottom-left corner,
// wherever the reference sits in the window.
TEST(UnitsConvert, PixelOriginIsOneBasedAndRelative)
{
    // The same 400 by 300 size as kReference in another place, so a result that depended on the
    // position would differ between the two passes.
    const Rect elsewhere = {.top = 0, .left = 0, .bottom = 300, .right = 400};
    for (const Rect* ref : {&kReference, &elsewhere}) {
        RealRect r = {1, 1, 0, 0};
        convert_numoraRect_with(&r, unPIXELS, unNORMALIZED, ref, kPpi100);
        EXPECT_EQ(r.x, 0.0);
        EXPECT_EQ(r.y, 0.0);
        r = {1, 1, 0, 0};
        convert_numoraRect_with(&r, unNORMALIZED, unPIXELS, ref, kPpi100);
        EXPECT_EQ(r.x, 401.0);   // the far corner: 400 and 300 pixels on, 1-based
        EXPECT_EQ(r.y, 301.0);
    }
}

// ---- codes that do not convert --------------------------------------------------------------------

struct CodePair {
    int from, to;
};

class UnitsNotConvertible : public ::testing::TestWithParam<CodePair> {};

// Equal codes are no exception: data to data and 7 to 7 are refused too, so the check for a
// convertible code has to come before any shortcut for equal units.
TEST_P(UnitsNotConvertible, LeavesTheRectUnchanged)
{
    const RealRect start = {0.25, 0.5, 3, 4};
    RealRect r = start;
    EXPECT_EQ(convert_numoraRect_with(&r, GetParam().from, GetParam().to, &kReference, kPpi100),
              ucNOT_CONVERTIBLE);
    EXPECT_TRUE(sameBits(r, start));
}

// Covers a code below the range, the data code on either side, the first code past it and the
// largest int, where using the code as a table index unchecked would read out of bounds.
INSTANTIATE_TEST_SUITE_P(DataAndUnknown, UnitsNotConvertible,
                         ::testing::Values(CodePair{unDATA, unINCHES}, CodePair{unPIXELS, unDATA},
                                           CodePair{unDATA, unDATA}, CodePair{-1, unPIXELS},
                                           CodePair{unNORMALIZED, 7}, CodePair{7, 7},
                                           CodePair{2147483647, unPOINTS}),
                         [](const ::testing::TestParamInfo<CodePair>& info) {
                             auto name = [](int c) {
                                 // A minus sign is not allowed in a test name, so negative codes
                                 // are shown as 0: the pair -1 and pixels becomes code0_to_pixels.
                                 return c >= 0 && c <= 6 ? std::string(c == 6 ? "data" : kUnitNames[c])
                                                         : "code" + std::to_string(c < 0 ? 0 : c);
                             };
                             return name(info.param.from) + "_to_" + name(info.param.to);
                         });

// ---- zero and broken scales ----------------------------------------------------------------------------

// A target scale of 0 would divide by zero: the rect stays as it is.
TEST(UnitsZeroScale, ZeroSizeReferenceAsTargetLeavesRect)
{
    // One flat axis is enough to refuse the conversion. The second reference still has a height of
    // 300, yet y and height must stay unconverted as well, so both scales are checked before the
    // rect is written.
    const Rect flat[] = {{.top = 5, .left = 5, .bottom = 5, .right = 5},      // no size
                         {.top = 0, .left = 10, .bottom = 300, .right = 10},  // no width
                         {.top = 7, .left = 0, .bottom = 7, .right = 400}};   // no height
    for (const Rect& ref : flat) {
        const RealRect start = {11, 22, 33, 44};
        RealRect r = start;
        EXPECT_EQ(convert_numoraRect_with(&r, unPIXELS, unNORMALIZED, &ref, kPpi100), ucZERO_SCALE);
        EXPECT_TRUE(sameBits(r, start));
    }
    RealRect r = {11, 22, 33, 44};
    // With no reference there is no normalized scale, and the result is the same as for a
    // reference of zero size.
    EXPECT_EQ(convert_numoraRect_with(&r, unINCHES, unNORMALIZED, nullptr, kPpi100), ucZERO_SCALE);
    EXPECT_EQ(r.x, 11.0);
}

// A zero-size reference as the source collapses the rect onto its corner: finite.
TEST(UnitsZeroScale, ZeroSizeReferenceAsSourceCollapses)
{
    const Rect flat = {.top = 5, .left = 5, .bottom = 5, .right = 5};
    // Each value is multiplied by a scale of 0 and the position then gets the 1-based offset: 0.5
    // x 0 + 1 = 1. Zero is refused only as a divisor.
    RealRect r = {0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(convert_numoraRect_with(&r, unNORMALIZED, unPIXELS, &flat, kPpi100), ucCONVERTED);
    EXPECT_EQ(r.x, 1.0);
    EXPECT_EQ(r.y, 1.0);
    EXPECT_EQ(r.width, 0.0);
    EXPECT_EQ(r.height, 0.0);
}

TEST(UnitsZeroScale, ZeroCharacterSizeOrBrokenResolutionLeavesRect)
{
    const UnitsMetrics noCharacters = {100.0, 100.0, 0.0, 14.0};
    // NaN compares unequal to 0, so a plain zero test would let it through. It is refused on the
    // source side as well, as the inches to pixels case shows, unlike a zero-size source
    // reference.
    const UnitsMetrics nanResolution = {NAN, 100.0, 6.0, 14.0};
    const UnitsMetrics zeroResolution = {0.0, 0.0, 6.0, 14.0};
    struct Case {
        const UnitsMetrics* m;
        int from, to;
    } cases[] = {{&noCharacters, unPIXELS, unCHARACTERS}, {&nanResolution, unINCHES, unPIXELS},
                 {&nanResolution, unPIXELS, unPOINTS}, {&zeroResolution, unPIXELS, unINCHES}};
    for (const Case& c : cases) {
        const RealRect start = {11, 22, 33, 44};
        RealRect r = start;
        EXPECT_EQ(convert_numoraRect_with(&r, c.from, c.to, &kReference, *c.m), ucZERO_SCALE);
        EXPECT_TRUE(sameBits(r, start));
    }
}

// ---- the current window's resolution ------------------------------------------------------------------

TEST(UnitsCurrentWindow, FollowsTheScreenResolution)
{
    // convert_numoraRect takes no metrics argument, so the resolution has to be set beforehand.
    // Changing it between calls shows that the scale is read anew each time: 100 pixels make 1
    // inch here, and 144 make 2 after the change to 72.
    wsSetScreenPixelsPerInchForTest(100.0);
    RealRect r = {1, 1, 100, 50};
    convert_numoraRect(&r, unPIXELS, unINCHES, &kReference);
    EXPECT_EQ(r.width, 1.0);
    EXPECT_EQ(r.height, 0.5);

    wsSetScreenPixelsPerInchForTest(72.0);
    r = {1, 1, 144, 72};
    convert_numoraRect(&r, unPIXELS, unINCHES, &kReference);
    EXPECT_EQ(r.x, 0.0);
    EXPECT_EQ(r.width, 2.0);
    EXPECT_EQ(r.height, 1.0);
    r = {0, 0, 1, 1};
    convert_numoraRect(&r, unINCHES, unPOINTS, &kReference);
    EXPECT_DOUBLE_EQ(r.width, 72.0);
    wsSetScreenPixelsPerInchForTest(0.0);
}

TEST(UnitsCurrentWindow, SetRealRectFillsInOrder)
{
    // Left uninitialized on purpose of the check: the call must write all four fields. The values
    // are distinct, so two swapped fields would show, and the negative y must pass through
    // unchanged.
    RealRect r;
    set_Real_rect(&r, 1.5, -2.5, 3.5, 4.5);
    EXPECT_EQ(r.x, 1.5);
    EXPECT_EQ(r.y, -2.5);
    EXPECT_EQ(r.width, 3.5);
    EXPECT_EQ(r.height, 4.5);
}

} // namespace
