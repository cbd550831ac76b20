// Host arrays: creation, shape, class queries, data access, text, conversion
// and comparison.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "nx_test_util.h"

namespace {

struct ClassCase {
    nxClassID id;
    const char* name;
    // Bytes for one real element; the zero-fill test multiplies it by the element count to get the
    // size of the data.
    size_t elementSize;
    bool numeric;
};

const ClassCase kNumericClasses[] = {
    {nxDOUBLE_CLASS, "double", 8, true}, {nxSINGLE_CLASS, "single", 4, true},
    {nxINT8_CLASS, "int8", 1, true},     {nxUINT8_CLASS, "uint8", 1, true},
    {nxINT16_CLASS, "int16", 2, true},   {nxUINT16_CLASS, "uint16", 2, true},
    {nxINT32_CLASS, "int32", 4, true},   {nxUINT32_CLASS, "uint32", 4, true},
};

// Runs the two tests below once for each entry of the class table.
class NxNumericClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(NxNumericClass, CreatesZeroFilledArraysOfItsClass)
{
    const ClassCase& c = GetParam();
    nxCallContext context;
    nxArray* a = nxCreateNumericMatrix(3, 4, c.id);
    EXPECT_EQ(nxGetClassID(a), c.id);
    EXPECT_STREQ(nxGetClassName(a), c.name);
    EXPECT_EQ(nxGetElementSize(a), c.elementSize);
    EXPECT_EQ(nxGetM(a), 3u);
    EXPECT_EQ(nxGetN(a), 4u);
    EXPECT_EQ(nxGetNumberOfElements(a), 12u);
    EXPECT_EQ(nxGetNumberOfDimensions(a), 2u);
    EXPECT_TRUE(nxIsNumeric(a));
    EXPECT_FALSE(nxIsChar(a) || nxIsCell(a) || nxIsStruct(a) || nxIsLogical(a));
    EXPECT_FALSE(nxIsComplex(a));
    EXPECT_EQ(nxGetImagData(a), nullptr);
    EXPECT_TRUE(nxIsA(a, c.name));
    EXPECT_EQ(nxIsDouble(a), c.id == nxDOUBLE_CLASS);
    EXPECT_EQ(nxIsSingle(a), c.id == nxSINGLE_CLASS);
    // nxGetPr gives a pointer for double arrays and null for the other classes here, whose data
    // has to be read through nxGetData.
    EXPECT_EQ(nxGetPr(a) != nullptr, c.id == nxDOUBLE_CLASS);
    const unsigned char* bytes = static_cast<const unsigned char*>(nxGetData(a));
    ASSERT_NE(bytes, nullptr);
    // Checks raw bytes, so one loop serves all the classes: 12 elements times the element size,
    // such as 24 bytes for int16.
    for (size_t i = 0; i < 12 * c.elementSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_P(NxNumericClass, ComplexOnlyForFloatingClasses)
{
    const ClassCase& c = GetParam();
    nxCallContext context;
    nxArray* a = nxCreateNumericMatrix(2, 2, c.id, nxCOMPLEX);
    // Complex storage is requested for all classes, but the integer ones come back real, without
    // an error. Code that asks for it must check nxIsComplex before using the imaginary data.
    bool floating = c.id == nxDOUBLE_CLASS || c.id == nxSINGLE_CLASS;
    EXPECT_EQ(nxIsComplex(a), floating);
    EXPECT_EQ(nxGetImagData(a) != nullptr, floating);
    // A complex single array has imaginary data, yet nxGetPi still returns null for it because
    // that accessor is for doubles.
    EXPECT_EQ(nxGetPi(a) != nullptr, c.id == nxDOUBLE_CLASS);
}

INSTANTIATE_TEST_SUITE_P(Classes, NxNumericClass, ::testing::ValuesIn(kNumericClasses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(NxCreate, DoubleMatrixDataIsColumnMajor)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(2, 3);
    double* pr = nxGetPr(a);
    // Filling 1 to 6 in memory order gives the rows 1 3 5 and 2 4 6. The transpose stores those
    // rows as its columns, hence the expected order 1, 3, 5, 2, 4, 6.
    for (int i = 0; i < 6; ++i)
        pr[i] = i + 1;
    EXPECT_EQ(nxGetScalar(a), 1.0);
    EXPECT_EQ(nxGetPr(a), nxGetData(a));
    nxArray* t = nxTranspose(a);
    ASSERT_EQ(nxGetM(t), 3u);
    ASSERT_EQ(nxGetN(t), 2u);
    const double expected[] = {1, 3, 5, 2, 4, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(nxGetPr(t)[i], expected[i]);
}

TEST(NxCreate, ScalarsEmptiesAndLogicals)
{
    nxCallContext context;
    nxArray* s = nxCreateDoubleScalar(2.5);
    EXPECT_TRUE(nxIsScalar(s));
    EXPECT_EQ(nxGetScalar(s), 2.5);
    nxArray* e = nxCreateEmpty();
    // The empty array has class unknown and is 0-by-0, and reading it as a scalar gives 0.0
    // instead of failing.
    EXPECT_EQ(nxGetClassID(e), nxUNKNOWN_CLASS);
    EXPECT_TRUE(nxIsEmpty(e));
    EXPECT_EQ(nxGetM(e), 0u);
    EXPECT_EQ(nxGetN(e), 0u);
    EXPECT_EQ(nxGetScalar(e), 0.0);
    EXPECT_FALSE(nxIsNumeric(e));
    // One zero dimension is enough to be empty, but the other dimension is kept.
    nxArray* zeroRows = nxCreateDoubleMatrix(0, 5);
    EXPECT_TRUE(nxIsEmpty(zeroRows));
    EXPECT_EQ(nxGetN(zeroRows), 5u);
    nxArray* l = nxCreateLogicalMatrix(1, 3);
    EXPECT_TRUE(nxIsLogical(l));
    EXPECT_FALSE(nxIsNumeric(l));
    EXPECT_STREQ(nxGetClassName(l), "logical");
    // New logical arrays start out false, so the write to element 2 must leave element 0 false.
    nxGetLogicals(l)[2] = true;
    EXPECT_FALSE(nxGetLogicals(l)[0]);
    nxArray* t = nxCreateLogicalScalar(true);
    EXPECT_TRUE(nxGetLogicals(t)[0]);
    EXPECT_EQ(nxGetScalar(t), 1.0);
}

TEST(NxCreate, NDimensionalShapes)
{
    nxCallContext context;
    const size_t dims[] = {2, 3, 4};
    nxArray* a = nxCreateNumericArray(3, dims, nxUINT8_CLASS);
    ASSERT_EQ(nxGetNumberOfDimensions(a), 3u);
    EXPECT_EQ(nxGetDimensions(a)[2], 4u);
    EXPECT_EQ(nxGetM(a), 2u);
    // Code that treats an N-D array as a matrix sees 2 rows and 3 * 4 = 12 columns.
    EXPECT_EQ(nxGetN(a), 12u);   // product of the dimensions after the first
    EXPECT_EQ(nxGetNumberOfElements(a), 24u);
    // Trailing singleton dimensions are dropped, but two always remain.
    const size_t trailing[] = {3, 2, 1, 1};
    // 3-by-2-by-1-by-1 is stored as a plain 3-by-2 matrix.
    nxArray* b = nxCreateNumericArray(4, trailing, nxDOUBLE_CLASS);
    EXPECT_EQ(nxGetNumberOfDimensions(b), 2u);
    const size_t one[] = {5};
    // A single dimension is padded to two, giving a 5-by-1 column.
    nxArray* c = nxCreateNumericArray(1, one, nxDOUBLE_CLASS);
    EXPECT_EQ(nxGetNumberOfDimensions(c), 2u);
    EXPECT_EQ(nxGetM(c), 5u);
    EXPECT_EQ(nxGetN(c), 1u);
    // Reshaping keeps the data; a different element count is refused.
    const size_t flat[] = {6, 4};
    // Marks the last element before reshaping; 6 * 4 is also 24, so the mark must be found at the
    // same linear index.
    static_cast<uint8_t*>(nxGetData(a))[23] = 7;
    nxSetDimensions(a, flat, 2);
    EXPECT_EQ(nxGetNumberOfDimensions(a), 2u);
    EXPECT_EQ(nxGetN(a), 4u);
    EXPECT_EQ(static_cast<uint8_t*>(nxGetData(a))[23], 7);
    const size_t wrong[] = {5, 5};
    // 5 * 5 = 25 does not match the 24 elements. Any error text passes, since "<no error>" stands
    // for a call that raised nothing, and the shape must be unchanged afterwards.
    EXPECT_NE(raisedMessage([&] { nxSetDimensions(a, wrong, 2); }), "<no error>");
    EXPECT_EQ(nxGetNumberOfElements(a), 24u);
}

TEST(NxCreate, SetMAndSetNDoNotTouchTheData)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(4, 3);
    double* pr = nxGetPr(a);
    pr[5] = 42;
    // These calls change the recorded shape and neither move nor resize the block. The 12-element
    // block now counts as 3-by-2, and index 5 is its last element. Growing a dimension this way
    // requires a block that is already large enough.
    nxSetM(a, 3);
    nxSetN(a, 2);
    EXPECT_EQ(nxGetM(a), 3u);
    EXPECT_EQ(nxGetN(a), 2u);
    EXPECT_EQ(nxGetPr(a), pr);
    EXPECT_EQ(nxGetPr(a)[5], 42);
}

TEST(NxCreate, SetPrTakesHostMemoryAndFreesTheOldBlock)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 2);
    // Includes the data block that a already owns, which is the one nxSetPr is expected to
    // release.
    size_t allocations = nxGetLiveAllocationCount();
    double* block = static_cast<double*>(nxMalloc(4 * sizeof(double)));
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations + 1);
    for (int i = 0; i < 4; ++i)
        block[i] = i * 10;
    // The larger block goes in before the column count is raised; the other order would leave a
    // 1-by-4 array pointing at two elements for a moment.
    nxSetPr(a, block);
    nxSetN(a, 4);
    // The new block added one allocation and freeing the old one took one away, so the count is
    // back where it was. The block must not be freed by the caller any more.
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);   // now owned by the array
    EXPECT_EQ(nxGetPr(a)[3], 30);
    // A borrowed block must outlive the array and is not freed by it.
    static double sixDoubles[6] = {1, 2, 3, 4, 5, 6};
    nxArray* b = nxCreateDoubleMatrix(1, 1);
    // This memory did not come from nxMalloc, so destroying the array must leave it alone. It is
    // static and therefore outlives the array.
    nxSetPr(b, sixDoubles);
    nxSetN(b, 6);
    EXPECT_EQ(nxGetPr(b)[5], 6);
    nxDestroyArray(b);
    EXPECT_EQ(sixDoubles[5], 6);
}

TEST(NxCreate, SetPiNullMakesTheArrayReal)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleMatrix(1, 2, nxCOMPLEX);
    // A null pointer drops the imaginary part and turns the array real; the block set below makes
    // it complex again.
    nxSetPi(a, nullptr);
    EXPECT_FALSE(nxIsComplex(a));
    EXPECT_EQ(nxGetPi(a), nullptr);
    // Needs one double for each of the two elements. nxCalloc clears them, so element 0 is a
    // defined zero.
    double* im = static_cast<double*>(nxCalloc(2, sizeof(double)));
    im[1] = -1;
    nxSetPi(a, im);
    EXPECT_TRUE(nxIsComplex(a));
    EXPECT_EQ(nxGetPi(a)[1], -1);
}

TEST(NxText, StringsAreUtf16)
{
    nxCallContext context;
    nxArray* s = nxCreateString("Fig\xc3\xa9");   // "Figé"
    EXPECT_TRUE(nxIsChar(s));
    EXPECT_STREQ(nxGetClassName(s), "char");
    EXPECT_EQ(nxGetM(s), 1u);
    // The accented letter takes two bytes in UTF-8 but one UTF-16 unit, so five bytes give four
    // characters.
    ASSERT_EQ(nxGetN(s), 4u);
    EXPECT_EQ(nxGetChars(s)[3], u'\u00e9');
    EXPECT_EQ(nxToStdString(s), "Fig\xc3\xa9");
    // Empty text is 0-by-0, not 1-by-0, and still of class char.
    nxArray* empty = nxCreateString("");
    EXPECT_EQ(nxGetM(empty), 0u);
    EXPECT_EQ(nxGetN(empty), 0u);
    EXPECT_TRUE(nxIsChar(empty));
    EXPECT_EQ(nxToStdString(empty), "");
    const nxChar wide[] = {u'a', u'\u03c0', u'b'};
    nxArray* w = nxCreateStringFromUtf16(wide, 3);
    // The literal is split because a hex escape takes all the hex digits that follow it, and "b"
    // is one.
    EXPECT_EQ(nxToStdString(w), "a\xcf\x80" "b");
}

TEST(NxText, ArrayToStringAllocatesOnTheListAndRefusesNonText)
{
    NoLeaks noLeaks;
    nxCallContext context;
    nxArray* s = nxCreateString("hello");
    size_t allocations = nxGetLiveAllocationCount();
    // Returns a newly allocated string that belongs to the caller until nxFree or the end of the
    // context.
    char* text = nxArrayToString(s);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations + 1);
    nxFree(text);
    EXPECT_EQ(nxGetLiveAllocationCount(), allocations);
    // For an array that is not text nxArrayToString returns null, while nxToStdString returns an
    // empty string, which looks the same as empty text.
    EXPECT_EQ(nxArrayToString(nxCreateDoubleScalar(1)), nullptr);
    EXPECT_EQ(nxToStdString(nxCreateDoubleScalar(1)), "");
    char* leftForTheContext = nxArrayToString(s);   // freed when the context ends
    EXPECT_NE(leftForTheContext, nullptr);
}

TEST(NxText, GetStringNeedsRoomForTheTerminator)
{
    nxCallContext context;
    char buffer[32];
    EXPECT_EQ(nxGetString(nxCreateString("CurrentAxes"), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "CurrentAxes");
    // The buffer has 32 bytes: 31 characters plus the terminator just fit and return 0, while 32
    // characters would need 33 bytes and return 1.
    std::string text31(31, 'x'), text32(32, 'y');
    EXPECT_EQ(nxGetString(nxCreateString(text31.c_str()), buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), text31);
    EXPECT_EQ(nxGetString(nxCreateString(text32.c_str()), buffer, sizeof buffer), 1);
    // A non-text argument gives the same 1 as a buffer that is too small, so the return value
    // alone does not tell which it was.
    EXPECT_EQ(nxGetString(nxCreateDoubleScalar(3), buffer, sizeof buffer), 1);
}

TEST(NxText, CharMatrixRowsArePaddedWithBlanks)
{
    nxCallContext context;
    const char* rows[] = {"ab", "cde", ""};
    // The width is that of the longest string, here 3, so "ab" gets one blank and the empty string
    // becomes a row of three.
    nxArray* m = nxCreateCharMatrixFromStrings(3, rows);
    ASSERT_EQ(nxGetM(m), 3u);
    ASSERT_EQ(nxGetN(m), 3u);
    const nxChar* c = nxGetChars(m);
    // Column-major: row r, column k is c[r + 3k].
    const char expected[3][4] = {"ab ", "cde", "   "};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c[r + 3 * k], static_cast<nxChar>(expected[r][k])) << r << "," << k;
}

TEST(NxConvert, ConvertedCopiesAndMustBe)
{
    nxCallContext context;
    nxArray* u = nxCreateNumericMatrix(1, 3, nxUINT8_CLASS);
    uint8_t* ud = static_cast<uint8_t*>(nxGetData(u));
    // The values include both ends of the uint8 range, so the round trip through double would show
    // a sign or clipping error.
    ud[0] = 0;
    ud[1] = 7;
    ud[2] = 255;
    // Without a class argument nxMustBe converts to double. The result here is a new array, and u
    // stays as it was.
    nxArray* d = nxMustBe(u);
    ASSERT_TRUE(nxIsDouble(d));
    EXPECT_EQ(nxGetPr(d)[2], 255.0);
    EXPECT_NE(d, u);
    nxArray* back = nxCreateConvertedCopy(d, nxUINT8_CLASS);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(back, u, 0));
    nxArray* s = nxCreateString("AB");
    // Text converts to its character codes, so "B" becomes 66.
    nxArray* codes = nxMustBe(s, nxDOUBLE_CLASS);
    EXPECT_EQ(nxGetPr(codes)[1], 66.0);
    // Nonzero values turn into true: 0 gives false and 7 gives true.
    nxArray* l = nxCreateConvertedCopy(d, nxLOGICAL_CLASS);
    ASSERT_TRUE(nxIsLogical(l));
    EXPECT_FALSE(nxGetLogicals(l)[0]);
    EXPECT_TRUE(nxGetLogicals(l)[1]);
    nxArray* z = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    nxGetPi(z)[0] = 2;
    // Both parts are converted, so a complex double stays complex as single.
    nxArray* zs = nxCreateConvertedCopy(z, nxSINGLE_CLASS);
    ASSERT_TRUE(nxIsComplex(zs));
    EXPECT_EQ(static_cast<float*>(nxGetImagData(zs))[0], 2.0f);
}

TEST(NxCompare, EqualityByClassSizeAndValues)
{
    nxCallContext context;
    // Builds a 1-by-n double array that is left to the context to free.
    auto row = [](std::vector<double> v) {
        nxArray* a = nxCreateDoubleMatrix(1, v.size());
        std::copy(v.begin(), v.end(), nxGetPr(a));
        return a;
    };
    const double nan = std::nan("");
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(row({1, 2}), row({1, 2}), 0));
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(row({1, 2}), row({1, 3}), 0));
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(row({1, 2}), row({1, 2, 3}), 0));
    // NaN differs from itself by default; a last argument of 1 makes two NaNs compare as equal.
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(row({nan}), row({nan}), 0));
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(row({nan}), row({nan}), 1));
    nxArray* column = nxCreateDoubleMatrix(2, 1);
    // Both hold two zeros, so the shape alone makes them differ.
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(nxCreateDoubleMatrix(1, 2), column, 0));
    nxArray* u = nxCreateNumericMatrix(1, 2, nxUINT8_CLASS);
    // Shape and values agree here as well; the class decides.
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(nxCreateDoubleMatrix(1, 2), u, 0));
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(nxCreateString("ab"), nxCreateString("ab"), 0));
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(nxCreateString("ab"), nxCreateString("aB"), 0));
    // Complex parts count.
    nxArray* z1 = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    nxArray* z2 = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    // The real parts stay equal at zero, so a comparison that skipped the imaginary parts would
    // wrongly succeed.
    nxGetPi(z2)[0] = 1;
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(z1, z2, 0));
    // Cells and structs compare recursively.
    nxArray* c1 = nxCreateCellMatrix(1, 2);
    nxArray* c2 = nxCreateCellMatrix(1, 2);
    nxSetCell(c1, 0, nxCreateString("x"));
    nxSetCell(c2, 0, nxCreateString("x"));
    // Element 1 is unset in both cells, and two unset elements count as equal. Once one of them
    // holds a value they differ.
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(c1, c2, 0));
    nxSetCell(c2, 1, nxCreateDoubleScalar(1));
    EXPECT_FALSE(nxAreMatricesEqualNanOptional(c1, c2, 0));
}

TEST(NxNames, ArraysCarryAVariableName)
{
    nxCallContext context;
    nxArray* a = nxCreateDoubleScalar(1);
    // An array without a name returns an empty string, not a null pointer.
    EXPECT_STREQ(nxGetName(a), "");
    nxSetName(a, "nmf0");
    EXPECT_STREQ(nxGetName(a), "nmf0");
}
