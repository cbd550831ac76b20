// UnitsRect values: the lazy units change, resolution, the conversions to and
// from top-down window pixels, flip_Point, the packed screen position and the
// integer rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "objects/units.h"
#include "platform/ws.h"

namespace {

constexpr Rect kReference = {.top = 40, .left = 30, .bottom = 340, .right = 430};   // 400 x 300
constexpr Rect kFlat = {.top = 40, .left = 30, .bottom = 40, .right = 30};          // no size

bool sameBits(const RealRect& a, const RealRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

UnitsRect make(double x, double y, double w, double h, int units)
{
    UnitsRect v{};
    v.rect = {x, y, w, h};
    v.units = units;
    return v;
}

// Every conversion here runs at 100 pixels per inch.
class UnitsRectTest : public ::testing::Test {
protected:
    void SetUp() override { wsSetScreenPixelsPerInchForTest(100.0); }
    void TearDown() override { wsSetScreenPixelsPerInchForTest(0.0); }
};

// ---- lazy units change ---------------------------------------------------------------------------

// Several changes without a reference keep the numbers and the first units;
// the one resolve converts from those straight to the last units.
TEST_F(UnitsRectTest, ChangesWithoutReferenceResolveOnceFromTheFirstUnits)
{
    UnitsRect v = make(0.5, 1.0, 2.0, 0.25, unINCHES);
    const RealRect start = v.rect;
    set_UnitsRect_units(&v, unPOINTS, nullptr);
    set_UnitsRect_units(&v, unPIXELS, nullptr);
    EXPECT_EQ(get_UnitsRect_units(&v), unPIXELS);
    EXPECT_EQ(v.pending, 1);
    EXPECT_EQ(v.pendingFromUnits, unINCHES);
    EXPECT_TRUE(sameBits(v.rect, start));

    resolve_UnitsRect(&v, nullptr);   // no reference: still pending
    EXPECT_EQ(v.pending, 1);

    const RealRect got = resolved_UnitsRect(&v, &kReference);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(got.x, 51.0);
    EXPECT_EQ(got.y, 101.0);
    EXPECT_EQ(got.width, 200.0);
    EXPECT_EQ(got.height, 25.0);

    // Applied once: a later resolve against another reference changes nothing.
    const Rect other = {.top = 0, .left = 0, .bottom = 10, .right = 10};
    EXPECT_TRUE(sameBits(resolved_UnitsRect(&v, &other), got));
}

TEST_F(UnitsRectTest, ChangeWithReferenceAppliesAtOnce)
{
    UnitsRect v = make(101, 151, 200, 75, unPIXELS);
    set_UnitsRect_units(&v, unNORMALIZED, &kReference);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.units, unNORMALIZED);
    EXPECT_EQ(v.rect.x, 0.25);
    EXPECT_EQ(v.rect.y, 0.5);
    EXPECT_EQ(v.rect.width, 0.5);
    EXPECT_EQ(v.rect.height, 0.25);
}

TEST_F(UnitsRectTest, ChangingBackBeforeResolveKeepsTheNumbers)
{
    UnitsRect v = make(0.123, 0.456, 0.789, 0.321, unINCHES);
    const RealRect start = v.rect;
    set_UnitsRect_units(&v, unCENTIMETERS, nullptr);
    set_UnitsRect_units(&v, unINCHES, nullptr);
    resolve_UnitsRect(&v, &kReference);
    EXPECT_EQ(v.pending, 0);
    EXPECT_TRUE(sameBits(v.rect, start));
}

TEST_F(UnitsRectTest, SameUnitsDoNothing)
{
    UnitsRect v = make(1, 2, 3, 4, unPOINTS);
    set_UnitsRect_units(&v, unPOINTS, &kReference);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.rect.x, 1.0);
}

TEST_F(UnitsRectTest, StoringARectOrPairClearsPending)
{
    UnitsRect v = make(1, 2, 3, 4, unINCHES);
    set_UnitsRect_units(&v, unPIXELS, nullptr);
    const RealRect r = {5, 6, 7, 8};
    set_UnitsRect_rect(&v, &r);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.units, unPIXELS);
    EXPECT_TRUE(sameBits(v.rect, r));
    resolve_UnitsRect(&v, &kReference);   // nothing left to apply
    EXPECT_TRUE(sameBits(v.rect, r));

    set_UnitsRect_units(&v, unINCHES, nullptr);
    set_UnitsRect_pair(&v, 9, 10);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.rect.x, 9.0);
    EXPECT_EQ(v.rect.y, 10.0);
    EXPECT_EQ(v.rect.width, 7.0);
    EXPECT_EQ(v.rect.height, 8.0);
}

TEST_F(UnitsRectTest, DataUnitsKeepTheNumbers)
{
    for (int from : {unINCHES, unPIXELS, unNORMALIZED}) {
        UnitsRect v = make(1.5, 2.5, 3.5, 4.5, from);
        const RealRect start = v.rect;
        set_UnitsRect_units(&v, unDATA, &kReference);
        EXPECT_EQ(v.pending, 0);
        EXPECT_TRUE(sameBits(v.rect, start));
        set_UnitsRect_units(&v, from, &kReference);
        EXPECT_TRUE(sameBits(v.rect, start));
    }
}

// A change to normalized against a zero-size reference cannot be applied; it
// waits for a reference with a size instead of filling in infinities.
TEST_F(UnitsRectTest, ZeroSizeReferenceKeepsTheChangePending)
{
    UnitsRect v = make(101, 151, 200, 75, unPIXELS);
    set_UnitsRect_units(&v, unNORMALIZED, &kFlat);
    EXPECT_EQ(v.pending, 1);
    EXPECT_EQ(v.pendingFromUnits, unPIXELS);
    EXPECT_EQ(v.rect.x, 101.0);
    resolve_UnitsRect(&v, &kReference);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.rect.x, 0.25);
    EXPECT_EQ(v.rect.height, 0.25);
}

TEST_F(UnitsRectTest, CopyTakesEveryField)
{
    UnitsRect a = make(1, 2, 3, 4, unINCHES);
    set_UnitsRect_units(&a, unPOINTS, nullptr);
    UnitsRect b = make(0, 0, 0, 0, unPIXELS);
    copy_UnitsRect(&b, &a);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(UnitsRectTest, NullArgumentsAreIgnored)
{
    UnitsRect v = make(1, 2, 3, 4, unINCHES);
    Rect out = {.top = 7, .left = 7, .bottom = 7, .right = 7};
    UnitsRect_to_Rect(nullptr, &kReference, &out);
    UnitsRect_to_Rect(&v, nullptr, &out);
    UnitsRect_to_Rect(&v, &kReference, nullptr);
    EXPECT_EQ(out.top, 7);
    Rect_to_UnitsRect(&v, nullptr, &out);
    Rect_to_UnitsRect(&v, &kReference, nullptr);
    EXPECT_EQ(v.rect.x, 1.0);
    EXPECT_EQ(get_UnitsRect_units(nullptr), -1);
    set_UnitsRect_units(nullptr, unPIXELS, &kReference);
    copy_UnitsRect(nullptr, &v);
}

// ---- window pixels ------------------------------------------------------------------------------------

struct ToRectCase {
    const char* name;
    UnitsRect value;
    Rect want;
};

class UnitsToRect : public UnitsRectTest, public ::testing::WithParamInterface<ToRectCase> {};

TEST_P(UnitsToRect, GivesTopDownPixelsInTheReference)
{
    UnitsRect v = GetParam().value;
    Rect out;
    UnitsRect_to_Rect(&v, &kReference, &out);
    const Rect& w = GetParam().want;
    EXPECT_EQ(out.top, w.top);
    EXPECT_EQ(out.left, w.left);
    EXPECT_EQ(out.bottom, w.bottom);
    EXPECT_EQ(out.right, w.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsToRect,
    ::testing::Values(
        // Pixel (1, 1) is the bottom-left pixel: top-down row 300 - 50 = 250.
        ToRectCase{"pixels", make(1, 1, 100, 50, unPIXELS), {.top = 250, .left = 0, .bottom = 300, .right = 100}},
        ToRectCase{"normalized", make(0.25, 0.5, 0.5, 0.25, unNORMALIZED),
                   {.top = 75, .left = 100, .bottom = 150, .right = 300}},
        ToRectCase{"inches", make(1, 1, 2, 0.5, unINCHES), {.top = 150, .left = 100, .bottom = 200, .right = 300}},
        // Halves round away from zero.
        ToRectCase{"halves", make(1.5, 1.5, 10, 10, unPIXELS), {.top = 290, .left = 1, .bottom = 300, .right = 11}},
        // A pending change converts from the units the numbers are in.
        ToRectCase{"pending", UnitsRect{{1, 1, 2, 0.5}, unPOINTS, 1, unINCHES},
                   {.top = 150, .left = 100, .bottom = 200, .right = 300}},
        // Huge numbers saturate rather than overflow.
        ToRectCase{"huge", make(1e300, 1, 1e300, 1, unPIXELS),
                   {.top = 299, .left = INT32_MAX, .bottom = 300, .right = INT32_MAX}}),
    [](const ::testing::TestParamInfo<ToRectCase>& info) { return std::string(info.param.name); });

// Repeated round trips never drift: the Rect just produced is taken as no change.
TEST_F(UnitsRectTest, RoundTripThroughPixelsKeepsEveryBit)
{
    for (int units : {unINCHES, unCENTIMETERS, unNORMALIZED, unPOINTS, unPIXELS}) {
        UnitsRect v = make(0.123, 0.456, 0.789, 0.321, units);
        const RealRect start = v.rect;
        Rect pixels;
        UnitsRect_to_Rect(&v, &kReference, &pixels);
        Rect_to_UnitsRect(&v, &kReference, &pixels);
        EXPECT_TRUE(sameBits(v.rect, start)) << units;
        EXPECT_EQ(v.units, units);
    }
}

TEST_F(UnitsRectTest, NewPixelRectIsStoredInTheValuesUnits)
{
    UnitsRect v = make(0, 0, 1, 1, unNORMALIZED);
    set_UnitsRect_units(&v, unINCHES, nullptr);   // pending; cleared by the store
    set_UnitsRect_units(&v, unNORMALIZED, nullptr);
    const Rect pixels = {.top = 75, .left = 100, .bottom = 150, .right = 300};
    Rect_to_UnitsRect(&v, &kReference, &pixels);
    EXPECT_EQ(v.units, unNORMALIZED);
    EXPECT_EQ(v.pending, 0);
    EXPECT_EQ(v.rect.x, 0.25);
    EXPECT_EQ(v.rect.y, 0.5);
    EXPECT_EQ(v.rect.width, 0.5);
    EXPECT_EQ(v.rect.height, 0.25);

    v = make(0, 0, 0, 0, unPIXELS);
    Rect_to_UnitsRect(&v, &kReference, &pixels);
    EXPECT_EQ(v.rect.x, 101.0);
    EXPECT_EQ(v.rect.y, 151.0);
}

// Normalized units are out of reach in a zero-size reference: the pixel numbers
// are kept as a change pending from pixels, never as Inf or NaN.
TEST_F(UnitsRectTest, PixelRectIntoNormalizedInZeroSizeReferenceWaits)
{
    UnitsRect v = make(0.25, 0.5, 0.5, 0.25, unNORMALIZED);
    const Rect pixels = {.top = -10, .left = 100, .bottom = 0, .right = 300};
    Rect_to_UnitsRect(&v, &kFlat, &pixels);
    EXPECT_EQ(v.units, unNORMALIZED);
    EXPECT_EQ(v.pending, 1);
    EXPECT_EQ(v.pendingFromUnits, unPIXELS);
    EXPECT_EQ(v.rect.x, 101.0);
    EXPECT_EQ(v.rect.y, 1.0);
    EXPECT_EQ(v.rect.width, 200.0);
    EXPECT_EQ(v.rect.height, 10.0);
    Rect out;
    UnitsRect_to_Rect(&v, &kFlat, &out);
    EXPECT_EQ(out.left, 100);
    EXPECT_EQ(out.right, 300);
    EXPECT_EQ(out.top, -10);
    EXPECT_EQ(out.bottom, 0);
}

// ---- flip_Point and the packed position -----------------------------------------------------------------

TEST(UnitsFlipPoint, BetweenBottomUpAndTopDown)
{
    struct Case {
        Point source, want;
    } cases[] = {
        {{.v = 1, .h = 1}, {.v = 300, .h = 0}},       // bottom-left pixel
        {{.v = 300, .h = 400}, {.v = 1, .h = 399}},
        {{.v = 0, .h = 0}, {.v = 301, .h = -1}},
        {{.v = -32768, .h = -32768}, {.v = 32767, .h = -32768}},   // saturated, not wrapped
    };
    for (const Case& c : cases) {
        Point out;
        flip_Point(&c.source, &out, &kReference);
        EXPECT_EQ(out.h, c.want.h);
        EXPECT_EQ(out.v, c.want.v);
    }
    Point p = {.v = 1, .h = 1};
    flip_Point(&p, &p, &kReference);   // in place
    EXPECT_EQ(p.v, 300);
    EXPECT_EQ(p.h, 0);
}

TEST(UnitsPositionPacked, PacksTheBottomUpPosition)
{
    const Rect screen = {.top = 0, .left = 0, .bottom = 800, .right = 1280};
    struct Case {
        Rect pixels, want;   // want: top = height, left = x, bottom = y, right = width
    } cases[] = {
        {{.top = 10, .left = 20, .bottom = 110, .right = 220}, {.top = 100, .left = 21, .bottom = 691, .right = 200}},
        {{.top = 0, .left = 0, .bottom = 0, .right = 0}, {.top = 0, .left = 1, .bottom = 1, .right = 0}},
        {{.top = 0, .left = 0, .bottom = 800, .right = 1280}, {.top = 800, .left = 1, .bottom = 1, .right = 1280}},
        {{.top = INT32_MIN, .left = INT32_MAX, .bottom = INT32_MAX, .right = INT32_MIN},
         {.top = INT32_MAX, .left = INT32_MAX, .bottom = 800 - INT32_MAX + 1, .right = INT32_MIN}},
    };
    for (const Case& c : cases) {
        Rect out;
        Rect_to_PositionPacked(&c.pixels, &out, &screen);
        EXPECT_EQ(out.left, c.want.left);
        EXPECT_EQ(out.bottom, c.want.bottom);
        EXPECT_EQ(out.right, c.want.right);
        EXPECT_EQ(out.top, c.want.top);
    }
}

// ---- rotations ----------------------------------------------------------------------------------------

struct RotateCase {
    const char* name;
    Point point;
    double degrees;
    Point want;
};

class UnitsRotatePoint : public ::testing::TestWithParam<RotateCase> {};

TEST_P(UnitsRotatePoint, RotatesAboutTheOrigin)
{
    Point p = GetParam().point;
    gsuRotatePoint(&p, GetParam().degrees);
    EXPECT_EQ(p.h, GetParam().want.h);
    EXPECT_EQ(p.v, GetParam().want.v);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsRotatePoint,
    ::testing::Values(
        RotateCase{"right_by_90_goes_up", {.v = 0, .h = 10}, 90, {.v = -10, .h = 0}},
        RotateCase{"below_by_90_goes_right", {.v = 10, .h = 0}, 90, {.v = 0, .h = 10}},
        RotateCase{"right_by_180", {.v = 0, .h = 10}, 180, {.v = 0, .h = -10}},
        RotateCase{"right_by_minus_90", {.v = 0, .h = 10}, -90, {.v = 10, .h = 0}},
        RotateCase{"right_by_45", {.v = 0, .h = 10}, 45, {.v = -7, .h = 7}},
        RotateCase{"origin_stays", {.v = 0, .h = 0}, 33, {.v = 0, .h = 0}},
        RotateCase{"zero_degrees", {.v = -5, .h = 3}, 0, {.v = -5, .h = 3}},
        // The radius 46340 does not fit: saturated.
        RotateCase{"saturates", {.v = 32767, .h = 32767}, 45, {.v = 0, .h = 32767}},
        RotateCase{"nan_degrees", {.v = 3, .h = 4}, NAN, {.v = 0, .h = 0}}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

TEST(UnitsRotateRect, KeepsTheNamedCorners)
{
    Rect r = {.top = -10, .left = -20, .bottom = 10, .right = 20};
    gsuRotateRect(&r, 90);
    EXPECT_EQ(r.top, -20);     // top-right corner (20, -10) goes to (-10, -20)
    EXPECT_EQ(r.left, -10);    // top-left (-20, -10) goes to (-10, 20)
    EXPECT_EQ(r.bottom, 20);   // bottom-left (-20, 10) goes to (10, 20)
    EXPECT_EQ(r.right, 10);    // bottom-right (20, 10) goes to (10, -20)
}

// The degree factor is 3.14159/180, so far from the origin a quarter turn
// misses by about 1.3e-6 radians: a point a million pixels out lands one pixel
// off the axis (with the exact factor it would land on it).
TEST(UnitsRotateRect, UsesTheSystemsDegreeFactor)
{
    Rect r = {.top = 0, .left = 1000000, .bottom = 0, .right = 1000000};
    gsuRotateRect(&r, 90);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, -1000000);
}

} // namespace
