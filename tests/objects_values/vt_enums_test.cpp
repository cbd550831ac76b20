// Enumerated values: unique abbreviations, ambiguity, white space, aliases and
// deprecated names with their warning; the shared tables; ColorOrEnum and
// RealOrEnum conversions, copies and equality.
#include "values_test_util.h"

using EnumsTest = ValuesTest;

// The names are chosen to collide: "f" begins both flat and faceted, while "fl" and "fa" each
// begin one. interp and smooth share the value 2, so either text reads as 2, but 2 is written back
// as "interp" because smooth is hidden.
static const EnumStrsEntry shadingEntries[] = {
    {"flat", 0, utENUM_NORMAL, nullptr},
    {"faceted", 1, utENUM_NORMAL, nullptr},
    {"interp", 2, utENUM_NORMAL, nullptr},
    {"smooth", 2, utENUM_HIDDEN, nullptr},
    {"none", 3, utENUM_NORMAL, nullptr},
};
// The leading 5 is the number of rows above, written by hand; it has to change together with the
// table.
static const EnumStrs shading = {5, shadingEntries};

namespace {
// expected is the value of the matched entry, or a negative outcome: -1 when nothing matches and
// -2 when the text abbreviates several entries.
struct MatchCase {
    const char* text;
    const EnumStrs* table;
    int expected;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
}   // namespace

// A text must be the start of a name, not the reverse, so "flatter" does not match flat. An exact
// name wins over longer ones: "-" gives lsSOLID although "-." starts with it too. The same text
// can differ by table: "data" is a unit in goUnitsEnumStrs but gives -1 in goUnitsNoDataEnumStrs.
static const MatchCase matchCases[] = {
    {"flat", &shading, 0},
    {"FLAT", &shading, 0},
    {"fl", &shading, 0},
    {"fa", &shading, 1},
    {"f", &shading, -2},           // flat or faceted
    {"  in terp ", &shading, 2},   // white space removed
    {"smooth", &shading, 2},       // a hidden alias matches
    {"sm", &shading, 2},
    {"flatter", &shading, -1},
    {"xyz", &shading, -1},
    {"on", &goOnOffEnumStrs, 1},
    {"of", &goOnOffEnumStrs, 0},
    {"o", &goOnOffEnumStrs, -2},
    {"pix", &goUnitsEnumStrs, unPIXELS},
    {"data", &goUnitsEnumStrs, unDATA},
    {"data", &goUnitsNoDataEnumStrs, -1},
    {"characters", &goFontUnitsEnumStrs, -1},
    {"points", &goFontUnitsEnumStrs, unPOINTS},
    {"points", &goPaperUnitsEnumStrs, unPOINTS},
    {"pixels", &goPaperUnitsEnumStrs, -1},
    {"-.", &goLineStyleEnumStrs, lsDASHDOT},
    {"-", &goLineStyleEnumStrs, lsSOLID},
    {"hexagram", &goMarkerEnumStrs, mkHEXAGRAM},
    {"n", &goMarkerEnumStrs, mkNONE},
};

class EnumMatch : public ValuesTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(EnumMatch, GivesTheValueMinusOneOrMinusTwo)
{
    const MatchCase& c = GetParam();
    // The text is streamed into the failure message because the test names of this suite carry
    // only an index.
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(str(c.text), c.table), c.expected) << c.text;
}

// No name generator is given, since texts such as "-." are not valid in test names. Cases are
// numbered from 0 in table order, so moving a row renumbers its tests.
INSTANTIATE_TEST_SUITE_P(Texts, EnumMatch, ::testing::ValuesIn(matchCases));

// A number and a null array give the same -1 as an unknown name, so the result alone does not tell
// these cases apart.
TEST_F(EnumsTest, ANonStringIsMinusOne)
{
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(row({1}), &goOnOffEnumStrs), -1);
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(nullptr, &goOnOffEnumStrs), -1);
}

TEST_F(EnumsTest, DeprecatedAliasesMatchAndWarn)
{
    WarningLog log;
    // The reset and the frequency come before the first match because the count of two below needs
    // both deprecated names to warn.
    utEnumStrs_ResetWarnedForTest();
    nxSetWarningFrequency(1);
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(str("yes"), &goOnOffAliasEnumStrs), 1);
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(str("No"), &goOnOffAliasEnumStrs), 0);
    ASSERT_EQ(log.texts.size(), 2u);
    // The text is compared with the shared constant and then with a literal copy, so an edit to
    // the constant alone makes the test fail.
    EXPECT_EQ(log.texts[0], goYesNoWarning);
    EXPECT_EQ(log.texts[0],
              "the use of 'yes' and 'no' as property values is being phased\n"
              "out and replaced with 'on' and 'off'.  This property accepts both\n"
              "forms in this Numora version, but will issue an error if set to 'yes'\n"
              "or 'no' in a future version.  Please change any occurrences of 'yes'\n"
              "and 'no' in your code to 'on' and 'off' at your earliest convenience");
    EXPECT_EQ(Matrix_to_EnumStrs_EnumValue(str("on"), &goOnOffAliasEnumStrs), 1);
    EXPECT_EQ(log.texts.size(), 2u);   // normal names do not warn
}

TEST_F(EnumsTest, ValuesBackToNames)
{
    EXPECT_EQ(nxToStdString(EnumStrs_EnumValue_to_Matrix(2, &shading)), "interp");
    // "yes" also reads as 1 in this table, but the value is written back under its normal name, so
    // deprecated words do not return to the user.
    EXPECT_EQ(nxToStdString(EnumStrs_EnumValue_to_Matrix(1, &goOnOffAliasEnumStrs)), "on");
    // No entry has the value 9; the result is an empty string, not an error.
    EXPECT_EQ(nxToStdString(EnumStrs_EnumValue_to_Matrix(9, &shading)), "");
}

// ---- ColorOrEnum ------------------------------------------------------------------------------

static const EnumStrsEntry faceColorEntries[] = {
    {"none", 0, utENUM_NORMAL, nullptr},
    {"flat", 1, utENUM_NORMAL, nullptr},
    {"interp", 2, utENUM_NORMAL, nullptr},
};
// The three names start with different letters, so a single letter is enough to pick one, and none
// starts with "r", which leaves that text free to be read as a colour.
static const EnumStrs faceColors = {3, faceColorEntries};

TEST_F(EnumsTest, ColorOrEnumMatchesNamesFirst)
{
    ColorOrEnum* v = Matrix_to_ColorOrEnum(str("fl"), &faceColors);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value, 1);
    // The record holds one of two forms: a matched name sets value and leaves color null.
    EXPECT_EQ(v->color, nullptr);
    EXPECT_EQ(nxToStdString(ColorOrEnum_to_Matrix(v, &faceColors)), "flat");
    free_ColorOrEnum(v);
}

TEST_F(EnumsTest, ColorOrEnumTakesColoursWhenNoNameMatches)
{
    // "r" names no entry, so it is the colour red; "i" abbreviates only "interp".
    ColorOrEnum* v = Matrix_to_ColorOrEnum(str("r"), &faceColors);
    ASSERT_NE(v, nullptr);
    // -1 marks the colour form. Converting back then gives the RGB triple, not the text "r" that
    // was read.
    EXPECT_EQ(v->value, -1);
    EXPECT_EQ(values(ColorOrEnum_to_Matrix(v, &faceColors)), (std::vector<double>{1, 0, 0}));
    ColorOrEnum* w = Matrix_to_ColorOrEnum(row({0.5, 0.5, 0.5}), &faceColors);
    EXPECT_EQ(values(ColorOrEnum_to_Matrix(w, &faceColors)), (std::vector<double>{0.5, 0.5, 0.5}));
    free_ColorOrEnum(v);
    free_ColorOrEnum(w);
}

TEST_F(EnumsTest, ColorOrEnumRefusesAmbiguityAndNonColours)
{
    static const EnumStrsEntry twoEntries[] = {{"interp", 0, 0, nullptr}, {"invert", 1, 0, nullptr}};
    static const EnumStrs two = {2, twoEntries};
    // "in" begins both interp and invert, so the answer is null rather than the first entry.
    EXPECT_EQ(Matrix_to_ColorOrEnum(str("in"), &two), nullptr);
    EXPECT_EQ(Matrix_to_ColorOrEnum(str("purple"), &faceColors), nullptr);
    // Refusal comes in two ways: unknown or ambiguous text returns null, but a numeric triple with
    // an element out of range, here 2, raises an error.
    EXPECT_EQ(errorOf([] { Matrix_to_ColorOrEnum(row({2, 0, 0}), &faceColors); }),
              "Color value contains NaN, or element out of range 0.0 <= value <= 1.0");
}

TEST_F(EnumsTest, ColorOrEnumCopyAndEquality)
{
    ColorOrEnum* red = Matrix_to_ColorOrEnum(str("red"), &faceColors);
    ColorOrEnum* copy = copy_ColorOrEnum(red);
    EXPECT_NE(copy->color, red->color);
    EXPECT_TRUE(ColorOrEnum_equal(red, copy));
    // Blue goes from 0 to 1 in the copy only, so red is compared with a different colour; with a
    // shared colour object the two would still be equal.
    set_ColorPtr_blue(copy->color, 1);
    EXPECT_FALSE(ColorOrEnum_equal(red, copy));
    ColorOrEnum* flat = Matrix_to_ColorOrEnum(str("flat"), &faceColors);
    EXPECT_FALSE(ColorOrEnum_equal(red, flat));
    EXPECT_TRUE(ColorOrEnum_equal(nullptr, nullptr));
    EXPECT_FALSE(ColorOrEnum_equal(flat, nullptr));
    EXPECT_EQ(copy_ColorOrEnum(nullptr), nullptr);
    // Each record owns its colour, and the free call must release it too, or the count in TearDown
    // would be off.
    free_ColorOrEnum(red);
    free_ColorOrEnum(copy);
    free_ColorOrEnum(flat);
}

// ---- RealOrEnum -----------------------------------------------------------------------------------

static const EnumStrsEntry alphaEntries[] = {
    {"flat", 0, utENUM_NORMAL, nullptr},
    {"interp", 1, utENUM_NORMAL, nullptr},
    {"texturemap", 2, utENUM_NORMAL, nullptr},
};
static const EnumStrs alphas = {3, alphaEntries};

TEST_F(EnumsTest, RealOrEnumNamesStandForOneAndNumbersForThemselves)
{
    RealOrEnum* n = Matrix_to_RealOrEnum(str("interp"), &alphas);
    EXPECT_EQ(n->value, 1);
    // Both fields are 1 but for different reasons: value is the entry of interp in alphas, while
    // number is the 1.0 that a name stands for.
    EXPECT_EQ(n->number, 1.0);
    EXPECT_EQ(nxToStdString(RealOrEnum_to_Matrix(n, &alphas)), "interp");
    RealOrEnum* x = Matrix_to_RealOrEnum(row({0.25}), &alphas);
    // -1 marks a plain number, and number is then what goes back to the host.
    EXPECT_EQ(x->value, -1);
    EXPECT_EQ(values(RealOrEnum_to_Matrix(x, &alphas)), (std::vector<double>{0.25}));
    RealOrEnum* c = copy_RealOrEnum(x);
    EXPECT_TRUE(RealOrEnum_equal(x, c));
    EXPECT_FALSE(RealOrEnum_equal(x, n));
    free_RealOrEnum(n);
    free_RealOrEnum(x);
    free_RealOrEnum(c);
}

TEST_F(EnumsTest, RealOrEnumRefusals)
{
    static const EnumStrsEntry twoEntries[] = {{"interp", 0, 0, nullptr}, {"invert", 1, 0, nullptr}};
    static const EnumStrs two = {2, twoEntries};
    EXPECT_EQ(Matrix_to_RealOrEnum(str("in"), &two), nullptr);
    // A text that matches no name goes on to be read as a number and raises, where ColorOrEnum
    // returns null for an unknown word. Only ambiguous text, as in the line above, returns null
    // here.
    EXPECT_EQ(errorOf([] { Matrix_to_RealOrEnum(str("opaque"), &alphas); }), "Value must be numeric");
    EXPECT_EQ(errorOf([] { Matrix_to_RealOrEnum(row({1, 2}), &alphas); }), "Value must be scalar");
}

TEST_F(EnumsTest, RealOrEnumNumbersCompareEqualToNaN)
{
    // Kept as specified: "neither less nor greater" makes a NaN equal to any number.
    RealOrEnum a{-1, 3.0};
    // All three records have value -1, so the comparison falls to the numbers. 3 < NaN and 3 > NaN
    // are both false, which counts as equal; 3 < 4 is true, so a and c differ. The records own no
    // memory and can live on the stack.
    RealOrEnum b{-1, kNaN};
    RealOrEnum c{-1, 4.0};
    EXPECT_TRUE(RealOrEnum_equal(&a, &b));
    EXPECT_FALSE(RealOrEnum_equal(&a, &c));
}
