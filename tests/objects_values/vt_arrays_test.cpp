// Scalars, strings and list value types: good values, exact messages, round
// trips, copies and the NaN rule of NReals_equal.
#include "values_test_util.h"

using ArraysTest = ValuesTest;

namespace {
// One failing read: value builds the input, read hands it to a single reader, and message is the
// full text the raised error must carry. value is a function, not a finished array, because the
// table below is set up before a test runs, when no nxCallContext of the fixture exists yet; the
// array is made inside the running test instead.
struct BadCase {
    const char* name;
    std::function<void(const nxArray*)> read;
    std::function<nxArray*()> value;
    const char* message;
};
// GoogleTest finds this overload through the namespace of BadCase, so the two must stay together;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// Each input breaks one rule, so the message shows which check spoke: "abc" is a row of three and
// can only fail on its class, and {0, 0.5, 1.5} has a valid 1-by-3 shape and can only fail on its
// range. The int and Real readers word the scalar error differently ("a scalar" and "scalar"), and
// both wordings are fixed here. The free calls around the list readers run only if a read returns
// when it should have raised.
static const BadCase badCases[] = {
    {"IntTwoElements", [](const nxArray* v) { Matrix_to_int(v); }, [] { return row({1, 2}); },
     "Value must be a scalar"},
    {"IntEmpty", [](const nxArray* v) { Matrix_to_int(v); }, [] { return nxCreateDoubleMatrix(0, 0); },
     "Value must be a scalar"},
    {"IntChar", [](const nxArray* v) { Matrix_to_int(v); }, [] { return str("a"); }, "Value must be numeric"},
    {"RealTwoElements", [](const nxArray* v) { Matrix_to_Real(v); }, [] { return row({1, 2}); },
     "Value must be scalar"},
    {"RealChar", [](const nxArray* v) { Matrix_to_Real(v); }, [] { return str("a"); }, "Value must be numeric"},
    {"RealCell", [](const nxArray* v) { Matrix_to_Real(v); }, [] { return nxCreateCellMatrix(1, 1); },
     "Value must be numeric"},
    {"NRealsMatrix", [](const nxArray* v) { free_NReals(Matrix_to_NReals(v)); },
     [] { return nxCreateDoubleMatrix(2, 2); }, "Value must be a column or row vector"},
    {"NRealsChar", [](const nxArray* v) { free_NReals(Matrix_to_NReals(v)); }, [] { return str("abc"); },
     "Value must be numeric"},
    {"NIntsColumn", [](const nxArray* v) { free_NInts(Matrix_to_NInts(v)); },
     [] { return nxCreateDoubleMatrix(3, 1); }, "Value must be a row vector"},
    {"NPointsThreeColumns", [](const nxArray* v) { free_NPoints(Matrix_to_NPoints(v)); },
     [] { return nxCreateDoubleMatrix(2, 3); }, "Value must have 2 columns"},
    {"ColormapClass", [](const nxArray* v) { free_NColorPtr(Matrix_to_NColorPtr(v)); },
     [] { return nxCreateNumericMatrix(1, 3, nxUINT8_CLASS); },
     "Colormap must be an array of type double, float or sparse"},
    {"ColormapShape", [](const nxArray* v) { free_NColorPtr(Matrix_to_NColorPtr(v)); },
     [] { return nxCreateDoubleMatrix(2, 4); }, "Colormap must be an M-by-3 array of RGB color intensities"},
    {"ColormapRange", [](const nxArray* v) { free_NColorPtr(Matrix_to_NColorPtr(v)); },
     [] { return row({0, 0.5, 1.5}); }, "All colormap intensities must be between 0 and 1"},
    {"ColormapNaN", [](const nxArray* v) { free_NColorPtr(Matrix_to_NColorPtr(v)); },
     [] { return row({0, kNaN, 1}); }, "All colormap intensities must be between 0 and 1"},
};

// The ValuesTest base applies the colour count to failing reads too: a colormap reader that raises
// partway must not leave colour objects behind.
class ArraysBad : public ValuesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ArraysBad, RaisesItsExactMessage)
{
    const BadCase& c = GetParam();
    // Built outside the errorOf lambda, so an error from making the input cannot pass for the
    // reader's error.
    nxArray* v = c.value();
    EXPECT_EQ(errorOf([&] { c.read(v); }), c.message);
}

// The lambda makes name the last part of the test name, as in
// Readers/ArraysBad.RaisesItsExactMessage/IntEmpty, so names in the table must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Readers, ArraysBad, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArraysTest, IntGoesThroughTheSaturatingConversion)
{
    // This line only ties the reader to utDbl2Int; the next ones fix real numbers. -2.7 is cut
    // toward zero to -2, NaN becomes 0, and 1e300 stops at the largest int.
    EXPECT_EQ(Matrix_to_int(row({2.7})), utDbl2Int(2.7));
    EXPECT_EQ(Matrix_to_int(row({-2.7})), -2);
    EXPECT_EQ(Matrix_to_int(row({kNaN})), 0);
    EXPECT_EQ(Matrix_to_int(row({1e300})), 2147483647);
    // Logical input counts as numeric here, unlike char, and true reads as 1.0.
    EXPECT_EQ(Matrix_to_Real(nxCreateLogicalScalar(true)), 1.0);
}

TEST_F(ArraysTest, ScalarsAndStringsToHostArrays)
{
    EXPECT_EQ(values(int_to_Matrix(-3)), (std::vector<double>{-3}));
    EXPECT_EQ(values(Real_to_Matrix(0.5)), (std::vector<double>{0.5}));
    EXPECT_EQ(nxToStdString(string_to_Matrix("héllo")), "héllo");
    // A null string gives an empty char array, not a null pointer, so the result can be used
    // without a test.
    EXPECT_TRUE(nxIsChar(string_to_Matrix(nullptr)));
    EXPECT_TRUE(nxIsEmpty(string_to_Matrix(nullptr)));
}

// The returned text belongs to the caller and outlives the call context, so it needs its own
// utFree. A number or a null array gives null without an error.
TEST_F(ArraysTest, StringIsOwnedByTheCallerAndNullForOtherClasses)
{
    size_t before = nxGetLiveAllocationCount();
    char* s = Matrix_to_string(str("abc"));
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(nxGetLiveAllocationCount(), before);   // not on the call's list
    utFree(s);
    EXPECT_EQ(Matrix_to_string(row({1})), nullptr);
    EXPECT_EQ(Matrix_to_string(nullptr), nullptr);
}

TEST_F(ArraysTest, MatrixCopiesShareOrDuplicate)
{
    nxArray* a = row({1, 2});
    nxArray* shared = Matrix_to_Matrix(a);
    nxArray* full = duplicate_Matrix(a);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(a, shared, 0));
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(a, full, 0));
    // Null input still yields an array: one with no rows here, and a double one from
    // duplicate_Matrix.
    EXPECT_EQ(nxGetM(Matrix_to_Matrix(nullptr)), 0u);
    EXPECT_TRUE(nxIsDouble(duplicate_Matrix(nullptr)));
}

TEST_F(ArraysTest, NRealsTakesRowsColumnsAndEmptyAndRoundTrips)
{
    NReals* r = Matrix_to_NReals(dbl(3, 1, {1, 2, 3}));
    EXPECT_EQ(r->count, 3);
    nxArray* back = NReals_to_Matrix(r);
    // The list does not remember orientation: the 3-by-1 column comes back as a 1-by-3 row.
    EXPECT_EQ(nxGetM(back), 1u);
    EXPECT_EQ(values(back), (std::vector<double>{1, 2, 3}));
    free_NReals(r);
    r = Matrix_to_NReals(nxCreateDoubleMatrix(0, 0));
    // Empty input gives a real record with count 0 and null values, so it still has to be freed.
    EXPECT_EQ(r->count, 0);
    EXPECT_EQ(r->values, nullptr);
    free_NReals(r);
    nxArray* none = NReals_to_Matrix(nullptr);
    // A null list turns into a 1-by-0 array, not 0-by-0.
    EXPECT_EQ(nxGetM(none), 1u);
    EXPECT_EQ(nxGetN(none), 0u);
}

TEST_F(ArraysTest, NRealsCopiesAndCopyInto)
{
    NReals* a = Matrix_to_NReals(row({1, 2}));
    NReals* b = copy_NReals(a);
    // Separate buffers are what allow a and b to be freed independently below.
    EXPECT_NE(a->values, b->values);
    EXPECT_TRUE(NReals_equal(a, b));
    NReals* c = Matrix_to_NReals(row({7, 8, 9}));
    // The target changes length with its source, here from two values to three, so pointers taken
    // from b->values earlier must not be kept.
    copy_NReals_into(b, c);
    EXPECT_EQ(b->count, 3);
    EXPECT_EQ(b->values[2], 9);
    // A null source empties b but leaves the record itself alive; it is freed with the others.
    copy_NReals_into(b, nullptr);
    EXPECT_EQ(b->count, 0);
    EXPECT_EQ(b->values, nullptr);
    EXPECT_EQ(copy_NReals(nullptr), nullptr);
    free_NReals(a);
    free_NReals(b);
    free_NReals(c);
}

TEST_F(ArraysTest, NRealsEqualTreatsNaNAsMatchingAnyValue)
{
    // Kept as specified: a NaN matches any value, so 3 -> NaN is "no change".
    NReals* a = Matrix_to_NReals(row({1, 3}));
    NReals* b = Matrix_to_NReals(row({1, kNaN}));
    NReals* c = Matrix_to_NReals(row({1, 4}));
    NReals* d = Matrix_to_NReals(row({1}));
    EXPECT_TRUE(NReals_equal(a, b));
    EXPECT_FALSE(NReals_equal(a, c));
    // The lengths differ (2 against 1), so the lists are unequal although their first values
    // agree.
    EXPECT_FALSE(NReals_equal(a, d));
    EXPECT_FALSE(NReals_equal(a, nullptr));
    // Two null lists are not equal here, while ColorOrEnum_equal says true for two nulls.
    EXPECT_FALSE(NReals_equal(nullptr, nullptr));
    free_NReals(a);
    free_NReals(b);
    free_NReals(c);
    free_NReals(d);
}

TEST_F(ArraysTest, NIntsRoundTripThroughTheSaturatingConversion)
{
    NInts* n = Matrix_to_NInts(row({1.9, -2.9, 1e20}));
    EXPECT_EQ(n->count, 3);
    EXPECT_EQ(n->values[0], 1);
    EXPECT_EQ(n->values[1], -2);
    EXPECT_EQ(n->values[2], 2147483647);
    NInts* copy = copy_NInts(n);
    // The largest int fits a double exactly, so nothing is lost on the way back.
    EXPECT_EQ(values(NInts_to_Matrix(copy)), (std::vector<double>{1, -2, 2147483647}));
    free_NInts(n);
    free_NInts(copy);
}

TEST_F(ArraysTest, NPointsReadColumnsAsXAndY)
{
    // dbl fills by column, so the rows are (1, 30) and (2, 40); each row is one point, with h from
    // the first column and v from the second.
    NPoints* p = Matrix_to_NPoints(dbl(2, 2, {1, 2, 30, 40}));
    ASSERT_EQ(p->count, 2);
    EXPECT_EQ(p->points[0].h, 1);
    EXPECT_EQ(p->points[0].v, 30);
    EXPECT_EQ(p->points[1].h, 2);
    EXPECT_EQ(p->points[1].v, 40);
    NPoints* c = copy_NPoints(p);
    EXPECT_EQ(values(NPoints_to_Matrix(c)), (std::vector<double>{1, 2, 30, 40}));
    free_NPoints(p);
    free_NPoints(c);
    NPoints* z = create_NPoints(3);
    EXPECT_EQ(z->points[2].h, 0);
    free_NPoints(z);
}

TEST_F(ArraysTest, ColorListFromAColormapRoundTrips)
{
    // In column order this is the rows (1, 0, 0) and (0, 0.5, 1), one colour per row.
    nxArray* m = dbl(2, 3, {1, 0, 0, 0.5, 0, 1});
    NColorPtr* list = Matrix_to_NColorPtr(m);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(get_ColorPtr_red(list->colors[0]), 1);
    EXPECT_EQ(get_ColorPtr_green(list->colors[1]), 0.5);
    EXPECT_EQ(get_ColorPtr_blue(list->colors[1]), 1);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(NColorPtr_to_Matrix(list), m, 0));
    NColorPtr* copy = copy_NColorPtr(list);
    EXPECT_TRUE(NColorPtr_equal(list, copy));
    // Changes red of the copy's second colour from 0 to 0.25. If the lists shared colour objects,
    // both would change and still compare equal.
    set_ColorPtr_red(copy->colors[1], 0.25);
    EXPECT_FALSE(NColorPtr_equal(list, copy));
    free_NColorPtr(list);
    free_NColorPtr(copy);
    NColorPtr* empty = Matrix_to_NColorPtr(nxCreateDoubleMatrix(0, 0));
    EXPECT_EQ(empty->count, 0);
    free_NColorPtr(empty);
}

TEST_F(ArraysTest, ModifierFlagsListShiftBeforeControl)
{
    nxArray* c = ModifierFlags_to_Matrix(0x3);
    ASSERT_EQ(nxGetM(c), 1u);
    ASSERT_EQ(nxGetN(c), 2u);
    EXPECT_EQ(nxToStdString(nxGetCell(c, 0)), "shift");
    EXPECT_EQ(nxToStdString(nxGetCell(c, 1)), "control");
    // 0x3C sets bits 2 to 5, which gives four names, from alt to scrolllock.
    c = ModifierFlags_to_Matrix(0x3C);
    ASSERT_EQ(nxGetN(c), 4u);
    EXPECT_EQ(nxToStdString(nxGetCell(c, 0)), "alt");
    EXPECT_EQ(nxToStdString(nxGetCell(c, 3)), "scrolllock");
    // No flags give a cell array with zero columns.
    EXPECT_EQ(nxGetN(ModifierFlags_to_Matrix(0)), 0u);
}
