// Geometry value types: good values to records, bad values to exact messages,
// round trips back to host arrays, copies.
#include "values_test_util.h"

#include "objects/propengine_fwd.h"

using GeometryTest = ValuesTest;

// ---- bad values: one table for every reader ---------------------------------------------

namespace {
// One failing read, as in vt_arrays_test.cpp. The unnamed namespace keeps this struct apart from
// the one of the same name there, so both files can be linked into one program.
struct BadCase {
    const char* name;
    std::function<void(const nxArray*)> read;
    std::function<nxArray*()> value;
    const char* message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// One release function serves every reader in the table, because each record is a single block
// that utFree takes whole.
static void freeAll(void* p) { utFree(p); }

// Inputs are picked so that only the tested rule can fail. "ab" has the two elements a point
// needs, so its class is at fault; the 1-by-4 cell has the right count for a Rect; the 2-by-8
// matrix has 16 elements, so XForm must check the shape and not just the count. RealPoint3 gets
// four elements because two and three are both accepted.
static const BadCase badCases[] = {
    {"PointCount", [](const nxArray* v) { freeAll(Matrix_to_Point(v)); }, [] { return row({1, 2, 3}); },
     "Value must be a 2 element vector"},
    {"PointChar", [](const nxArray* v) { freeAll(Matrix_to_Point(v)); }, [] { return str("ab"); },
     "Value must be numeric"},
    {"RealPointCount", [](const nxArray* v) { freeAll(Matrix_to_RealPoint(v)); }, [] { return row({1}); },
     "Value must be a 2 element vector"},
    {"RealPoint3Count", [](const nxArray* v) { freeAll(Matrix_to_RealPoint3(v)); },
     [] { return row({1, 2, 3, 4}); }, "Value must be a 2 or 3 element vector"},
    {"RealRectCount", [](const nxArray* v) { freeAll(Matrix_to_RealRect(v)); }, [] { return row({1, 2, 3}); },
     "Value must be a 4 element vector"},
    {"RectCount", [](const nxArray* v) { freeAll(Matrix_to_Rect(v)); }, [] { return row({1, 2, 3, 4, 5}); },
     "Value must be a 4 element vector"},
    {"RectCell", [](const nxArray* v) { freeAll(Matrix_to_Rect(v)); }, [] { return nxCreateCellMatrix(1, 4); },
     "Value must be numeric"},
    {"ViewChar", [](const nxArray* v) { freeAll(Matrix_to_View(v)); }, [] { return str("ab"); },
     "View [azimuth elevation] must be numeric"},
    {"ViewCount", [](const nxArray* v) { freeAll(Matrix_to_View(v)); }, [] { return row({1, 2, 3}); },
     "View [azimuth elevation] must be a two element vector"},
    {"ViewNaN", [](const nxArray* v) { freeAll(Matrix_to_View(v)); }, [] { return row({kNaN, 2}); },
     nxGetNumberedMessage(28)},
    {"ViewInf", [](const nxArray* v) { freeAll(Matrix_to_View(v)); }, [] { return row({1, -kInf}); },
     nxGetNumberedMessage(28)},
    {"XFormShape", [](const nxArray* v) { freeAll(Matrix_to_XForm(v)); },
     [] { return nxCreateDoubleMatrix(2, 8); }, "A 4x4 matrix is required for the XForm property"},
    {"XFormChar", [](const nxArray* v) { freeAll(Matrix_to_XForm(v)); }, [] { return str("x"); },
     "Value must be numeric"},
};

// Runs each bad value inside the fixture's call context, so the input arrays are released even
// though the test body never destroys them.
class GeometryBad : public ValuesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(GeometryBad, RaisesItsExactMessage)
{
    const BadCase& c = GetParam();
    nxArray* v = c.value();
    EXPECT_EQ(errorOf([&] { c.read(v); }), c.message);
}

INSTANTIATE_TEST_SUITE_P(Readers, GeometryBad, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- good values and round trips ----------------------------------------------------------

TEST_F(GeometryTest, PointIsHorizontalThenVerticalAndRoundTrips)
{
    // Element one is horizontal and element two vertical, in both directions of the conversion.
    Point* p = Matrix_to_Point(row({10, -20}));
    EXPECT_EQ(p->h, 10);
    EXPECT_EQ(p->v, -20);
    EXPECT_EQ(values(Point_to_Matrix(p)), (std::vector<double>{10, -20}));
    utFree(p);
}

TEST_F(GeometryTest, PointFieldsSaturateAt16Bits)
{
    // Out-of-range and NaN values would be undefined conversions; they saturate.
    Point* p = Matrix_to_Point(row({1e12, kNaN}));
    // The fields are 16 bits wide, so 1e12 stops at 32767. The lower limit is -32767, not -32768,
    // which keeps the range symmetric.
    EXPECT_EQ(p->h, 32767);
    EXPECT_EQ(p->v, 0);
    utFree(p);
    p = Matrix_to_Point(row({-1e12, 2.9}));
    EXPECT_EQ(p->h, -32767);
    EXPECT_EQ(p->v, 2);
    utFree(p);
}

TEST_F(GeometryTest, RectTruncatesTowardZeroInHostOrder)
{
    // Host order is left, top, right, bottom. -3.9 becomes -3, where rounding down would give -4.
    // The edges are not sorted either: right stays at -3 although left is 1.
    Rect* r = Matrix_to_Rect(row({1.9, 2.9, -3.9, 4}));
    EXPECT_EQ(r->left, 1);
    EXPECT_EQ(r->top, 2);
    EXPECT_EQ(r->right, -3);
    EXPECT_EQ(r->bottom, 4);
    EXPECT_EQ(values(Rect_to_Matrix(r)), (std::vector<double>{1, 2, -3, 4}));
    utFree(r);
}

TEST_F(GeometryTest, RectSaturatesOutOfRangeAndNaN)
{
    Rect* r = Matrix_to_Rect(row({1e20, -1e20, kNaN, kInf}));
    EXPECT_EQ(r->left, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type. Rect reaches the full int minimum, unlike the symmetric limit of Point.
    EXPECT_EQ(r->top, -2147483647 - 1);
    EXPECT_EQ(r->right, 0);
    EXPECT_EQ(r->bottom, 2147483647);
    utFree(r);
}

TEST_F(GeometryTest, NonDoubleInputIsReadThroughACopy)
{
    // Four int16 values take 8 bytes, the size of one double, so reading this data in place as
    // doubles would give wrong numbers and run past the end. The reader has to convert by class
    // first.
    nxArray* ints = nxCreateNumericMatrix(1, 4, nxINT16_CLASS);
    auto* d = static_cast<int16_t*>(nxGetData(ints));
    d[0] = 5; d[1] = 6; d[2] = 7; d[3] = 8;
    RealRect* r = Matrix_to_RealRect(ints);
    EXPECT_EQ(values(numoraRect_to_Matrix(r)), (std::vector<double>{5, 6, 7, 8}));
    utFree(r);
}

TEST_F(GeometryTest, RealPoint3TakesTwoOrThreeElements)
{
    RealPoint3* p = Matrix_to_RealPoint3(row({1, 2}));
    // With two elements z is filled with 0, and the way back gives three elements in either case.
    EXPECT_EQ(values(RealPoint3_to_Matrix(p)), (std::vector<double>{1, 2, 0}));
    utFree(p);
    p = Matrix_to_RealPoint3(dbl(3, 1, {1, 2, 3}));
    EXPECT_EQ(values(RealPoint3_to_Matrix(p)), (std::vector<double>{1, 2, 3}));
    // Overwrites the existing record in place, so p is still freed only once.
    set_RealPoint3(p, 4, 5, 6);
    RealPoint3* q = copy_RealPoint3(p);
    EXPECT_EQ(q->z, 6);
    utFree(p);
    utFree(q);
}

TEST_F(GeometryTest, ViewAndVectorRoundTrip)
{
    View* v = Matrix_to_View(row({-37.5, 30}));
    EXPECT_EQ(v->azimuth, -37.5);
    EXPECT_EQ(v->elevation, 30);
    EXPECT_EQ(values(View_to_Matrix(v)), (std::vector<double>{-37.5, 30}));
    // copy_value16 works without knowing the record type and returns an untyped pointer, so the
    // caller must cast back to the type it passed in.
    auto* copy = static_cast<View*>(copy_value16(v));
    EXPECT_EQ(copy->elevation, 30);
    Vector2 w{3, 4};
    Vector2* wc = copy_Vector2(&w);
    EXPECT_EQ(values(Vector2_to_Matrix(wc)), (std::vector<double>{3, 4}));
    utFree(v);
    utFree(copy);
    utFree(wc);
}

TEST_F(GeometryTest, XFormKeepsTheHostColumnOrder)
{
    // Each element is filled with its own index, so a transposed read would show: m[1] must be 1
    // (row 2, column 1), while a row-order reader would put 4 there.
    nxArray* m = nxCreateDoubleMatrix(4, 4);
    for (int i = 0; i < 16; ++i)
        nxGetPr(m)[i] = i;
    XForm* x = Matrix_to_XForm(m);
    EXPECT_EQ(x->m[1], 1);   // row 2, column 1
    nxArray* back = XForm_to_Matrix(x);
    EXPECT_EQ(nxGetM(back), 4u);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(m, back, 0));
    utFree(x);
}

// The null rule has two halves: converting a null record gives an empty host array, while copying
// one gives null again.
TEST_F(GeometryTest, NullRecordsGiveEmptyArraysAndNullCopies)
{
    EXPECT_TRUE(nxIsEmpty(Point_to_Matrix(nullptr)));
    EXPECT_TRUE(nxIsEmpty(RealPoint3_to_Matrix(nullptr)));
    EXPECT_EQ(copy_Point(nullptr), nullptr);
    EXPECT_EQ(copy_value16(nullptr), nullptr);
    EXPECT_EQ(copy_RealRect(nullptr), nullptr);
}

// ---- limits: failures go to the property-error detail call -----------------------------------

namespace {
// There is no read member because every case goes to Matrix_to_Limits. detail is only the last
// line of the message; the test adds the first line from the error context.
struct LimitsCase {
    const char* name;
    std::function<nxArray*()> value;
    const char* detail;
};
void PrintTo(const LimitsCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// Equal values are refused, so the order is strict. NaN needs its own case because comparisons
// with it are false: a test for "second is less or equal" would let {NaN, 2} through.
static const LimitsCase limitsCases[] = {
    {"Char", [] { return str("ab"); }, "Value must be numeric"},
    {"Count", [] { return row({1, 2, 3}); }, "Value must be a 2 element vector"},
    {"Equal", [] { return row({2, 2}); }, "Values must be increasing and non-NaN"},
    {"Decreasing", [] { return row({3, 2}); }, "Values must be increasing and non-NaN"},
    {"NaN", [] { return row({kNaN, 2}); }, "Values must be increasing and non-NaN"},
};

class LimitsBad : public ValuesTest, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(LimitsBad, RaisesTheDetailWhileTheModeIsOnAndGivesNullOtherwise)
{
    const LimitsCase& c = GetParam();
    // These three words form the first line of the expected text: "Bad value for", then "axes"
    // before "property:", then 'XLim' in quotes.
    goSetPropertyErrorContext("Bad value for", "axes", "XLim");
    EXPECT_EQ(errorOf([&] { Matrix_to_Limits(c.value()); }),
              std::string("Bad value for axes property: 'XLim'\n") + c.detail);
    // The mode is shared state that outlives the test, so the old value is kept and put back. The
    // check in between is an EXPECT, which goes on after a failure, so the restore is still
    // reached.
    int old = goSetPropertyErrorMode(0);
    // With the mode off, the same bad value gives null without raising, so callers must test the
    // pointer. c.value() builds a fresh array for this second read.
    EXPECT_EQ(Matrix_to_Limits(c.value()), nullptr);
    goSetPropertyErrorMode(old);
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitsBad, ::testing::ValuesIn(limitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, IncreasingLimitsAreAccepted)
{
    // An infinite upper limit is valid: -1 < Inf holds, and only the order and NaN are checked.
    RealPoint* p = Matrix_to_Limits(row({-1, kInf}));
    // ASSERT stops here on null, since the next lines read through p.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, kInf);
    utFree(p);
}
