// Set-converts: good values stored on the object through the typed set, bad
// values refused with their exact messages (or answered 2) leaving the object
// unchanged, round trips through the get-converts, and LineStyle's marker path.
#include "fake_object.h"
#include "values_test_util.h"

#include "objects/propengine_fwd.h"

using SetConvertTest = ValuesTest;

// Calls a set-convert the way the property code would, with the record supplying both the name and
// the enum table. The defaults argument is always null here, so the value goes to the object.
static int run(PropSetConvertFcn convert, PropRecord& r, FakeObject& o, nxArray* value)
{
    return convert(value, o.object(), &r, nullptr, r.name, r.enumStrs);
}

// ---- refusals ------------------------------------------------------------------------------------

namespace {
// A case gives either an exact error message or null, and null means the converter must return
// propCONVERT_BAD without raising an error. The value is a function, so the array is made while
// the test runs.
struct RefusalCase {
    const char* name;
    PropSetConvertFcn convert;
    int code;
    std::function<nxArray*()> value;
    const char* message;   // null: answered 2 without an error
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// The names are chosen for prefix matching: "in" fits both interp and invert and is ambiguous,
// while "inte" fits only interp.
static const EnumStrsEntry alphaEntries[] = {{"flat", 0, 0, nullptr}, {"interp", 1, 0, nullptr},
                                             {"invert", 2, 0, nullptr}};
static const EnumStrs alphaTable = {3, alphaEntries};

// Several rows isolate one condition. RealPoint3Single has the right count of three and fails on
// its class alone, the unit cases take 1.01 just above the limit, and the tick case {0, 1, 1}
// shows that equal neighbours are not increasing. NaN rows matter because a plain test such as
// value < 0 is false for NaN and would let it through.
static const RefusalCase refusals[] = {
    {"RealPoint3Count", Matrix_to_RealPoint3Prop, pdtRealPoint3, [] { return row({1, 2}); },
     "Value must be a 3 element numeric vector"},
    {"RealPoint3Single", Matrix_to_RealPoint3Prop, pdtRealPoint3,
     [] { return nxCreateNumericMatrix(1, 3, nxSINGLE_CLASS); }, "Value must be a 3 element numeric vector"},
    {"RealPoint3Finite", Matrix_to_RealPoint3Prop, pdtRealPoint3, [] { return row({1, kInf, 3}); },
     "Values must be finite"},
    {"ColorSpecNeither", Matrix_to_ColorSpecProp, pdtColorSpec, [] { return str("purple"); }, nullptr},
    {"ColorSpecAmbiguous", Matrix_to_ColorSpecProp, pdtColorSpec, [] { return str("in"); }, nullptr},
    {"AlphaAmbiguous", Matrix_to_AlphaSpecProp, pdtAlphaSpec, [] { return str("in"); }, nullptr},
    {"AlphaRange", Matrix_to_AlphaSpecProp, pdtAlphaSpec, [] { return row({1.5}); },
     "Alpha value must be between 0.0 and 1.0"},
    {"AlphaNaN", Matrix_to_AlphaSpecProp, pdtAlphaSpec, [] { return row({kNaN}); },
     "Alpha value must be between 0.0 and 1.0"},
    {"Callback", Matrix_to_MCallbackProp, pdtCallback, [] { return nxCreateDoubleMatrix(2, 2); }, nullptr},
    {"RectCount", Matrix_to_RectProp, pdtRect, [] { return row({1, 2}); }, "Value must be a 4 element vector"},
    {"PointCount", Matrix_to_PointProp, pdtPoint, [] { return row({1, 2, 3}); }, "Value must be a 2 element vector"},
    {"StringNumber", Matrix_to_StringProp, pdtString, [] { return row({1}); }, "Value must be a string"},
    {"StringTwoRows", Matrix_to_StringProp, pdtString, [] { return chars({"ab", "cd"}); },
     "Value must be a single-line string"},
    {"StringThreeDims", Matrix_to_StringProp, pdtString,
     [] { size_t d[3] = {1, 2, 2}; return nxCreateCharArray(3, d); }, "Value must be a single-line string"},
    {"CharTwo", Matrix_to_CharProp, pdtString, [] { return str("ab"); },
     "String value must either be a single character or ''"},
    {"CharNumber", Matrix_to_CharProp, pdtString, [] { return row({65}); },
     "String value must either be a single character or ''"},
    {"PositionWidthZero", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({0, 0, 0, 10}); },
     "Width and height must be > 0"},
    {"PositionHeightNegative", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({0, 0, 10, -1}); },
     "Width and height must be > 0"},
    {"PositionInfiniteX", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({kInf, 0, 10, 10}); },
     "Values must be finite and non-NaN"},
    {"PositionNaN", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({0, kNaN, 10, 10}); },
     "Values must be finite and non-NaN"},
    {"PositionCount", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({1, 2, 3}); },
     "Value must be a 4 element vector"},
    {"Vector2Count", Matrix_to_Vector2Prop, pdtVector2, [] { return row({1}); }, "Value must be a 2 element vector"},
    {"IntScalar", Matrix_to_IntProp, pdtInt, [] { return row({1, 2}); }, "Value must be a scalar"},
    {"FiniteReal", Matrix_to_FiniteRealProp, pdtReal, [] { return row({-kInf}); }, "Value must be finite"},
    {"PositiveZero", Matrix_to_PositiveRealProp, pdtReal, [] { return row({0}); },
     "Value must be finite and greater than zero"},
    {"PositiveInf", Matrix_to_PositiveRealProp, pdtReal, [] { return row({kInf}); },
     "Value must be finite and greater than zero"},
    {"NonNegNegative", Matrix_to_NonNegRealProp, pdtReal, [] { return row({-0.5}); },
     "Value must be finite and greater than or equal to zero"},
    {"NonNegNaN", Matrix_to_NonNegRealProp, pdtReal, [] { return row({kNaN}); },
     "Value must be finite and greater than or equal to zero"},
    {"UnitAbove", Matrix_to_UnitRealProp, pdtReal, [] { return row({1.01}); },
     "Value must be between zero and one inclusive"},
    {"UnitNaN", Matrix_to_UnitRealProp, pdtReal, [] { return row({kNaN}); },
     "Value must be between zero and one inclusive"},
    {"RealScalar", Matrix_to_RealProp, pdtReal, [] { return row({}); }, "Value must be scalar"},
    {"ColorNotColour", Matrix_to_ColorProp, pdtColor, [] { return str("r-"); }, nullptr},
    {"ColorRange", Matrix_to_ColorProp, pdtColor, [] { return row({0, 0, 2}); },
     "Color value contains NaN, or element out of range 0.0 <= value <= 1.0"},
    {"ColorOrNoneNotColour", Matrix_to_ColorOrNoneProp, pdtColorOrNone, [] { return str("purple"); }, nullptr},
    {"NumericArrayChar", Matrix_to_NumericArrayProp, pdtArray, [] { return str("abc"); }, "Value must be numeric"},
    {"NumericArrayCell", Matrix_to_NumericArrayProp, pdtArray, [] { return nxCreateCellMatrix(1, 1); },
     "Value must be numeric"},
    {"TickEqual", Matrix_to_TickProp, pdtNReals, [] { return row({0, 1, 1}); },
     "Values must be monotonically increasing"},
    {"TickNaN", Matrix_to_TickProp, pdtNReals, [] { return row({0, kNaN, 2}); },
     "Values must be monotonically increasing"},
    {"TickMatrix", Matrix_to_TickProp, pdtNReals, [] { return nxCreateDoubleMatrix(2, 2); },
     "Value must be a column or row vector"},
    {"NRealsMatrix", Matrix_to_NRealsProp, pdtNReals, [] { return nxCreateDoubleMatrix(2, 2); },
     "Value must be a column or row vector"},
    {"NStringsMatrix", Matrix_to_NStringsProp, pdtNStrings, [] { return nxCreateDoubleMatrix(2, 2); }, nullptr},
    {"NStringsBadCell", Matrix_to_NStringsProp, pdtNStrings,
     [] {
         // The first cell is a valid string and only the second, a struct, is not. One bad cell
         // must refuse the whole value, even when the cells before it were already converted.
         const char* fields[] = {"f"};
         return cell({str("a"), nxCreateStructMatrix(1, 1, 1, fields)});
     },
     "Invalid cell array of strings"},
    {"ViewCount", Matrix_to_ViewProp, pdtView, [] { return row({1}); },
     "View [azimuth elevation] must be a two element vector"},
    {"XFormShape", Matrix_to_XFormProp, pdtXForm, [] { return row({1, 2, 3}); },
     "A 4x4 matrix is required for the XForm property"},
    {"ColorOrderEmpty", Matrix_to_ColorOrderProp, pdtColorOrder, [] { return nxCreateDoubleMatrix(0, 3); },
     "ColorOrder must contain at least one color"},
    {"ColorOrderShape", Matrix_to_ColorOrderProp, pdtColorOrder, [] { return row({1, 0}); },
     "Colormap must be an M-by-3 array of RGB color intensities"},
    {"LineStyleOrderColour", Matrix_to_LineStyleOrderProp, pdtLineStyleOrder, [] { return str("r-"); }, nullptr},
    {"LimitsOrder", Matrix_to_LimitsProp, pdtLimits, [] { return row({2, 1}); },
     "Bad value for test property: 'P'\nValues must be increasing and non-NaN"},
    {"EnumUnknown", set_EnumValue_property, pdtEnum, [] { return str("maybe"); }, nullptr},
    {"EnumAmbiguous", set_EnumValue_property, pdtEnum, [] { return str("o"); }, nullptr},
    {"EnumNumber", set_EnumValue_property, pdtEnum, [] { return row({1}); }, nullptr},
};

// Gives each refusal the shared fixture, so one case that raises an error does not stop the others
// from running.
class Refusals : public ValuesTest, public ::testing::WithParamInterface<RefusalCase> {};

// The object starts with known values, the converter is run on a bad array, and then the answer
// and each slot of the object are checked. This catches a converter that stores first and checks
// afterwards.
TEST_P(Refusals, ExactMessageOrTwoAndTheObjectUnchanged)
{
    const RefusalCase& c = GetParam();
    // Enum cases need the on/off table, where "o" is a prefix of both names and so ambiguous. All
    // other cases get alphaTable, which the types without names can ignore.
    const EnumStrs* table = c.code == pdtEnum ? &goOnOffEnumStrs : &alphaTable;
    PropRecord r = fakeRecord("P", c.code, table);
    // Sets the text that a converter may put in front of its message. LimitsOrder expects it, as
    // "Bad value for test property: 'P'" on a line of its own, while the other messages must come
    // without it.
    goSetPropertyErrorContext("Bad value for", "test", "P");
    FakeObject o;
    // Values that no case would store, so an unwanted write to either slot shows.
    o.i = 42;
    o.d = 4.2;
    // Stays -1 if the converter raises an error before returning, so a missing answer cannot be
    // taken for a real one.
    int result = -1;
    // The array is created inside the lambda too, so an error raised while building the value
    // would also be caught and compared with the expected message.
    std::string e = errorOf([&] { result = run(c.convert, r, o, c.value()); });
    if (c.message) {
        EXPECT_EQ(e, c.message);
    } else {
        EXPECT_EQ(e, "(no error)");
        EXPECT_EQ(result, propCONVERT_BAD);
    }
    // The setter count also catches a store that happened to write the value already there, which
    // the comparisons below would miss.
    EXPECT_EQ(o.sets, 0);
    EXPECT_EQ(o.i, 42);
    EXPECT_EQ(o.d, 4.2);
    EXPECT_EQ(o.p, nullptr);
}

INSTANTIATE_TEST_SUITE_P(SetConverts, Refusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- good values round trip --------------------------------------------------------------------------

namespace {
// Two members may be null to keep the table short. A null back uses the converter of the data
// type, and a null expected means the input must come back unchanged.
struct RoundTrip {
    const char* name;
    PropSetConvertFcn convert;
    int code;
    std::function<nxArray*()> value;
    PropGetConvertFcn back;        // null: the type's get-convert
    std::function<nxArray*()> expected;   // null: the value itself
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// Rows with their own expected value show what a converter changes. " OF f" becomes "off", so
// blanks and case are ignored, Rect cuts 1.9 to 1, Int cuts -3.7 to -3, towards zero and not down
// to -4, and DataVector turns a 2-by-1 column into a row.
static const RoundTrip roundTrips[] = {
    {"Enum", set_EnumValue_property, pdtEnum, [] { return str(" OF f"); }, nullptr, [] { return str("off"); }},
    {"RealPoint3", Matrix_to_RealPoint3Prop, pdtRealPoint3, [] { return row({1, 2, 3}); }, RealPoint3Prop_to_Matrix,
     nullptr},
    {"ColorSpecName", Matrix_to_ColorSpecProp, pdtColorSpec, [] { return str("inte"); }, nullptr,
     [] { return str("interp"); }},
    {"ColorSpecColour", Matrix_to_ColorSpecProp, pdtColorSpec, [] { return str("y"); }, nullptr,
     [] { return row({1, 1, 0}); }},
    {"AlphaName", Matrix_to_AlphaSpecProp, pdtAlphaSpec, [] { return str("flat"); }, nullptr, nullptr},
    {"AlphaNumber", Matrix_to_AlphaSpecProp, pdtAlphaSpec, [] { return row({0.3}); }, nullptr, nullptr},
    {"Callback", Matrix_to_MCallbackProp, pdtCallback, [] { return str("disp(1)"); }, nullptr, nullptr},
    {"Rect", Matrix_to_RectProp, pdtRect, [] { return row({1.9, 2, 3, 4}); }, RectProp_to_Matrix,
     [] { return row({1, 2, 3, 4}); }},
    {"Point", Matrix_to_PointProp, pdtPoint, [] { return row({7, 8}); }, PointProp_to_Matrix, nullptr},
    {"DataVector", Matrix_to_DataVectorProp, pdtNReals, [] { return dbl(2, 1, {1, 2}); }, NRealsProp_to_Matrix,
     [] { return row({1, 2}); }},
    {"String", Matrix_to_StringProp, pdtString, [] { return str("a title"); }, StringProp_to_Matrix, nullptr},
    {"EmptyString", Matrix_to_StringProp, pdtString, [] { return str(""); }, StringProp_to_Matrix, nullptr},
    {"Char", Matrix_to_CharProp, pdtString, [] { return str("q"); }, StringProp_to_Matrix, nullptr},
    {"Position", Matrix_to_PositionRectProp, pdtPositionRect, [] { return row({10, 20, 300, 200}); },
     PositionRectProp_to_Matrix, nullptr},
    {"Vector2", Matrix_to_Vector2Prop, pdtVector2, [] { return row({-1, 1}); }, Vector2Prop_to_Matrix, nullptr},
    {"Limits", Matrix_to_LimitsProp, pdtLimits, [] { return row({-1, 1}); }, RealPointProp_to_Matrix, nullptr},
    {"Int", Matrix_to_IntProp, pdtInt, [] { return row({-3.7}); }, IntProp_to_Matrix, [] { return row({-3}); }},
    {"NonNegIntTruncates", Matrix_to_NonNegIntProp, pdtInt, [] { return row({2.5}); }, IntProp_to_Matrix,
     [] { return row({2}); }},
    {"Real", Matrix_to_RealProp, pdtReal, [] { return row({kInf}); }, RealProp_to_Matrix, nullptr},
    {"FiniteReal", Matrix_to_FiniteRealProp, pdtReal, [] { return row({-2}); }, RealProp_to_Matrix, nullptr},
    {"PositiveReal", Matrix_to_PositiveRealProp, pdtReal, [] { return row({0.5}); }, RealProp_to_Matrix, nullptr},
    {"NonNegReal", Matrix_to_NonNegRealProp, pdtReal, [] { return row({0}); }, RealProp_to_Matrix, nullptr},
    {"UnitReal", Matrix_to_UnitRealProp, pdtReal, [] { return row({1}); }, RealProp_to_Matrix, nullptr},
    {"Color", Matrix_to_ColorProp, pdtColor, [] { return row({0.1, 0.2, 0.3}); }, ColorProp_to_Matrix, nullptr},
    {"ColorOrNoneName", Matrix_to_ColorOrNoneProp, pdtColorOrNone, [] { return str("flat"); },
     ColorOrNoneProp_to_Matrix, [] { return str("flat"); }},   // the table's first name stands for none
    {"ColorOrNoneColour", Matrix_to_ColorOrNoneProp, pdtColorOrNone, [] { return str("w"); },
     ColorOrNoneProp_to_Matrix, [] { return row({1, 1, 1}); }},
    {"Array", Matrix_to_ArrayProp, pdtArray, [] { return cell({str("x")}); }, ArrayProp_to_Matrix, nullptr},
    {"ArrayCopy", Matrix_to_ArrayProp, pdtArray, [] { return dbl(2, 2, {1, 2, 3, 4}); }, ArrayCopyProp_to_Matrix,
     nullptr},
    {"NumericArrayConverted", Matrix_to_NumericArrayProp, pdtArray,
     [] {
         // Only the second element is written, so the first is expected to be 0. The value 200
         // does not fit a signed byte, so a conversion that read the data as signed would give -56
         // instead.
         nxArray* a = nxCreateNumericMatrix(1, 2, nxUINT8_CLASS);
         static_cast<uint8_t*>(nxGetData(a))[1] = 200;
         return a;
     },
     ArrayProp_to_Matrix, [] { return row({0, 200}); }},
    {"Tick", Matrix_to_TickProp, pdtNReals, [] { return row({0, 0.5, 1}); }, NRealsProp_to_Matrix, nullptr},
    {"NStrings", Matrix_to_NStringsProp, pdtNStrings, [] { return cell({str("a"), str("bc")}); },
     NStringsProp_to_Matrix, [] { return nxCreateCellMatrix(2, 1); }},
    {"View", Matrix_to_ViewProp, pdtView, [] { return row({-37.5, 30}); }, ViewProp_to_Matrix, nullptr},
    {"ColorOrder", Matrix_to_ColorOrderProp, pdtColorOrder, [] { return dbl(2, 3, {0, 1, 0, 0, 1, 0}); }, nullptr,
     nullptr},
    {"LineStyleOrder", Matrix_to_LineStyleOrderProp, pdtLineStyleOrder, [] { return str("--"); }, nullptr,
     nullptr},
};

// Each row gets a new fixture and a new FakeObject, so the setter count checked below starts from
// zero.
class RoundTrips : public ValuesTest, public ::testing::WithParamInterface<RoundTrip> {};

// Stores a value with the set-convert, reads it back from the same object with a get-convert, and
// compares the arrays. A fault in either direction shows as a difference, except one that the two
// converters share.
TEST_P(RoundTrips, StoreThenConvertBack)
{
    const RoundTrip& c = GetParam();
    PropRecord r = fakeRecord("P", c.code, c.code == pdtEnum ? &goOnOffEnumStrs : &alphaTable);
    FakeObject o;
    nxArray* value = c.value();
    // The test stops if the store fails, because the object would then hold a null pointer for the
    // get-convert to read.
    ASSERT_EQ(run(c.convert, r, o, value), propCONVERT_OK);
    // One store must mean one setter call, because a real setter may do further work each time it
    // runs.
    EXPECT_EQ(o.sets, 1);
    // The fallback works only for types whose table row has a get-convert. Any other type must
    // name one in its case, and the check on the next line reports it if the case does not.
    PropGetConvertFcn back = c.back ? c.back : prop_get_convert(&r);
    ASSERT_NE(back, nullptr);
    nxArray* got = back(&r, o.object(), nullptr, nullptr, r.enumStrs);
    // When the input doubles as the expected value it is read after the store, so the converter
    // must leave its argument intact.
    nxArray* expected = c.expected ? c.expected() : value;
    // This branch checks fixed contents, two rows with "bc" in the second cell at index 1. It fits
    // the one NStrings case, and another case with different strings would need checks of its own.
    if (c.code == pdtNStrings) {   // a cell of strings: compare element-wise
        ASSERT_TRUE(nxIsCell(got));
        EXPECT_EQ(nxGetM(got), 2u);
        EXPECT_EQ(nxToStdString(nxGetCell(got, 1)), "bc");
    } else if (c.code == pdtCallback) {
        EXPECT_EQ(nxToStdString(got), "disp(1)");
    } else {
        // On a mismatch the class and size of the result are printed, which tells a wrong type or
        // a swapped shape from a wrong number.
        EXPECT_TRUE(nxAreMatricesEqualNanOptional(got, expected, 1))
            << nxGetClassName(got) << " " << nxGetM(got) << "x" << nxGetN(got);
    }
}

INSTANTIATE_TEST_SUITE_P(SetConverts, RoundTrips, ::testing::ValuesIn(roundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the edge cases of the record Part -----------------------------------------------------------------

TEST_F(SetConvertTest, NegativeIntegerWarnsAndAnswersTwo)
{
    // The log has to exist before the converter runs, or the warning would be missed.
    WarningLog log;
    PropRecord r = fakeRecord("MinColormap", pdtInt);
    FakeObject o;
    // A negative number is answered with a warning and propCONVERT_BAD, not with an error, so the
    // call returns normally. A fraction such as 2.5 is accepted and cut to 2, as the round-trip
    // table shows.
    EXPECT_EQ(run(Matrix_to_NonNegIntProp, r, o, row({-1})), propCONVERT_BAD);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Property value must be an integer >= 0");
    EXPECT_EQ(o.sets, 0);
}

// A number that is no valid handle and a value that is no number at all must give the same warning
// and the same answer.
TEST_F(SetConvertTest, HandlePropertiesWarnInvalidHandle)
{
    WarningLog log;
    PropRecord r = fakeRecord("CurrentAxes", pdtHandle);
    FakeObject o;
    EXPECT_EQ(run(Matrix_to_HandleProp, r, o, row({123.25})), propCONVERT_BAD);
    EXPECT_EQ(run(Matrix_to_HandleProp, r, o, str("x")), propCONVERT_BAD);
    // Two refused calls leave two entries, so this warning is repeated on each call, unlike the
    // marker warning further down.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"Invalid handle", "Invalid handle"}));
}

// Both checks answer 0 for an accepted array and raise an error for the rest. The first takes
// double and single but not uint8, the second takes int32 but not logical, and an empty array
// passes both.
TEST_F(SetConvertTest, ChecksOfTheArrayHelpers)
{
    EXPECT_EQ(goCheckDoubleOrFloat(row({1})), 0);
    EXPECT_EQ(goCheckDoubleOrFloat(nxCreateNumericMatrix(1, 1, nxSINGLE_CLASS)), 0);
    EXPECT_EQ(goCheckDoubleOrFloat(nxCreateEmpty()), 0);
    EXPECT_EQ(errorOf([] { goCheckDoubleOrFloat(nxCreateNumericMatrix(1, 1, nxUINT8_CLASS)); }),
              "Value must be double or float");
    EXPECT_EQ(goCheckNumeric(nxCreateNumericMatrix(1, 1, nxINT32_CLASS)), 0);
    EXPECT_EQ(goCheckNumeric(nxCreateEmpty()), 0);
    EXPECT_EQ(errorOf([] { goCheckNumeric(nxCreateLogicalScalar(true)); }), "Value must be numeric");
}

// The answer 7 differs from both 0 and propCONVERT_BAD, so seeing it in the result proves that the
// helper passed on the check's own answer.
static int refuseWithSeven(const nxArray*) { return 7; }

TEST_F(SetConvertTest, AStoreHelperAnswersWhatItsCheckAnswers)
{
    PropRecord r = fakeRecord("CData", pdtArray);
    FakeObject o;
    // A check that answers anything but 0 stops the store, so the setter count must still be 0
    // after both calls.
    EXPECT_EQ(goStoreCheckedArray(row({1}), o.object(), &r, nullptr, "CData", refuseWithSeven), 7);
    EXPECT_EQ(goStoreCheckedDoubleArray(row({1}), o.object(), &r, nullptr, "CData", nullptr, refuseWithSeven), 7);
    EXPECT_EQ(o.sets, 0);
    // The count is taken after the earlier arrays were made and before ints, so it covers just
    // what this last store creates and leaves behind.
    size_t arrays = nxGetLiveArrayCount();
    // An int8 array forces the helper to make a double version for the store. A double input would
    // not exercise that temporary array.
    nxArray* ints = nxCreateNumericMatrix(1, 1, nxINT8_CLASS);
    EXPECT_EQ(goStoreCheckedDoubleArray(ints, o.object(), &r, nullptr, "CData", nullptr, nullptr), 0);
    EXPECT_TRUE(nxIsDouble(static_cast<nxArray*>(o.p)));
    // The caller still owns its input after the store. With ints gone, the object's copy accounts
    // for the one extra array, and a temporary left behind would make it two.
    nxDestroyArray(ints);
    // The double copy made for the store is gone; only the object's own copy is left.
    EXPECT_EQ(nxGetLiveArrayCount(), arrays + 1);
}

// ---- LineStyle with a marker value ---------------------------------------------------------------------

static PropRecord markerRecord = [] {
    // The record is static because lookupMarker hands out its address, which must stay valid after
    // the lookup returns.
    PropRecord r = fakeRecord("Marker", pdtEnum, &goMarkerEnumStrs);
    return r;
}();

// setMarker ignores the object it is given and writes through this pointer, so the test must set
// it before any marker is stored.
static FakeObject* markerTarget = nullptr;
static int markerSets = 0;
static void setMarker(GObject*, int v, const PropRecord*)
{
    // The style uses the int slot, so putting the marker in the double slot lets the test see both
    // results on one object.
    markerTarget->d = v;   // the marker lands in the double slot of the same object
    ++markerSets;
}

// Stands in for the class lookup and knows just one property, matched without regard to case. On a
// match it also fills in the class name, and for any other name it returns null and leaves
// className alone.
static const PropRecord* lookupMarker(GObject*, const char*, const char* property, const char** className)
{
    if (utStrcmpi(property, "marker") != 0)
        return nullptr;
    *className = "line";
    return &markerRecord;
}

// Runs through the steps in an order that matters: a real style first, then two markers to see the
// warning come once, then values that are neither, and finally a marker with no lookup in place.
TEST_F(SetConvertTest, LineStyleTakesAMarkerOnceWarnedAndSetsTheStyleToNone)
{
    WarningLog log;
    // The warning is given once per process, so it is reset here. Otherwise a marker set by an
    // earlier test would leave the log empty.
    goResetLineStyleMarkerWarningForTest();
    // fakeRecord gave this record the int setter, which would write the marker into the slot that
    // holds the style. It is replaced before the first marker is stored.
    markerRecord.set = setMarker;
    goSetClassPropertyLookupForTest(lookupMarker);
    PropRecord r = fakeRecord("LineStyle", pdtEnum, &goLineStyleEnumStrs);
    FakeObject o;
    markerTarget = &o;
    // "--" is a line style, so it is stored directly as lsDASHED, and the empty log shows that the
    // marker path was not taken.
    EXPECT_EQ(Matrix_to_LineStyleProp(str("--"), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 0);
    EXPECT_EQ(o.i, lsDASHED);
    EXPECT_TRUE(log.texts.empty());

    // "o" is no line style but matches a circle marker. The marker is stored through the record
    // that the lookup returned, and the style is then set to none so that no line is drawn from
    // the earlier "--".
    EXPECT_EQ(Matrix_to_LineStyleProp(str("o"), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 0);
    EXPECT_EQ(o.d, mkCIRCLE);
    EXPECT_EQ(o.i, lsNONE);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Setting marker type based on 'LineStyle' property\n"
                            "         'Marker' and 'LineStyle' have been made separate properties\n"
                            "         Use 'Marker' property to remove this warning");
    // A second marker is still stored, here by its full name, but the log stays at one entry.
    EXPECT_EQ(Matrix_to_LineStyleProp(str("square"), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 0);
    EXPECT_EQ(o.d, mkSQUARE);
    EXPECT_EQ(log.texts.size(), 1u);   // once per process

    // Neither a style nor a marker: the marker conversion's answer, nothing stored.
    int setsBefore = o.sets;
    EXPECT_EQ(Matrix_to_LineStyleProp(str("zz"), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 2);
    EXPECT_EQ(o.sets, setsBefore);
    // A number is neither a style name nor a marker name, so it gets the same answer as the
    // unknown text.
    EXPECT_EQ(Matrix_to_LineStyleProp(row({1}), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 2);
    // With no lookup set, the same "o" that was accepted above is answered with 2, because the
    // marker record can no longer be found. This also removes the test's lookup before other tests
    // run.
    goSetClassPropertyLookupForTest(nullptr);
    EXPECT_EQ(Matrix_to_LineStyleProp(str("o"), o.object(), &r, nullptr, "lineLineStyle", r.enumStrs), 2);
    // o is about to go out of scope, so the pointer is cleared and cannot be left pointing at a
    // dead object.
    markerTarget = nullptr;
}
