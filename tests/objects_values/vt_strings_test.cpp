// String lists and string utilities: Matrix_to_NStrings by class, conversions
// back to host arrays by kind, copies, splitting and joining.
#include "values_test_util.h"

using StringsTest = ValuesTest;

namespace {
struct NStringsCase {
    const char* name;
    std::function<nxArray*()> value;
    std::vector<std::string> expected;
    int kind;
};
void PrintTo(const NStringsCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// An empty row and no rows differ: a 1x0 array gives one empty string, a text without rows gives
// none. Inside a cell, however, any empty element gives one empty string. Cells are flattened in
// order, with one string for each row of a character matrix.
static const NStringsCase goodCases[] = {
    {"OneRow", [] { return str("hello world"); }, {"hello world"}, nsCHAR_MATRIX},
    {"EmptyRow", [] { size_t d[2] = {1, 0}; return nxCreateCharArray(2, d); }, {""}, nsCHAR_MATRIX},
    {"ZeroRows", [] { return str(""); }, {}, nsCHAR_MATRIX},
    {"TwoRowsKeepTrailingBlanks", [] { return chars({"ab", "cde"}); }, {"ab ", "cde"}, nsCHAR_MATRIX},
    {"Numbers", [] { return row({1.5, -kInf, kInf, kNaN, 1e10}); },
     {"1.5", "-Inf", "Inf", "NaN", "1e+10"}, nsCHAR_MATRIX},
    {"EmptyNumbers", [] { return nxCreateDoubleMatrix(0, 0); }, {}, nsCHAR_MATRIX},
    {"CellMixed", [] { return cell({str("a"), chars({"b", "c"}), row({3})}); }, {"a", "b", "c", "3"},
     nsCELL_ARRAY},
    {"CellEmptyElements", [] { return cell({str("a"), nxCreateDoubleMatrix(0, 0), str("")}); },
     {"a", "", ""}, nsCELL_ARRAY},
    {"CellNested", [] { return cell({cell({str("x"), str("y")}), str("z")}); }, {"x", "y", "z"},
     nsCELL_ARRAY},
    {"Unicode", [] { return str("größe"); }, {"größe"}, nsCHAR_MATRIX},
};

class NStringsGood : public ValuesTest, public ::testing::WithParamInterface<NStringsCase> {};

TEST_P(NStringsGood, GivesTheStringsAndKind)
{
    const NStringsCase& c = GetParam();
    NStrings* list = Matrix_to_NStrings(c.value());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(strings(list), c.expected);
    EXPECT_EQ(list->kind, c.kind);
    free_NStrings(list);
}

INSTANTIATE_TEST_SUITE_P(Classes, NStringsGood, ::testing::ValuesIn(goodCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringsTest, BadCellsReportOnlyInvalidCellArrayOfStrings)
{
    const char* fields[] = {"a"};
    // The first element is valid, so the failure comes after a string has been accepted. The
    // message concerns the cell as a whole, whatever the class of the bad element.
    nxArray* withStruct = cell({str("a"), nxCreateStructMatrix(1, 1, 1, fields)});
    EXPECT_EQ(errorOf([&] { Matrix_to_NStrings(withStruct); }), "Invalid cell array of strings");
    nxArray* withMatrix = cell({nxCreateDoubleMatrix(2, 2)});
    EXPECT_EQ(errorOf([&] { Matrix_to_NStrings(withMatrix); }), "Invalid cell array of strings");
}

TEST_F(StringsTest, NonVectorNumbersAndOtherClassesGiveNull)
{
    // On its own a 2x2 numeric matrix gives null without an error, while the same matrix inside a
    // cell raises one.
    EXPECT_EQ(Matrix_to_NStrings(nxCreateDoubleMatrix(2, 2)), nullptr);
    const char* fields[] = {"a"};
    EXPECT_EQ(Matrix_to_NStrings(nxCreateStructMatrix(1, 1, 1, fields)), nullptr);
}

TEST_F(StringsTest, CharMatrixRowsArePaddedWithNulOrTheFill)
{
    NStrings* list = Matrix_to_NStrings(cell({str("ab"), str("c")}));
    nxArray* m = NStrings_to_CharMatrix(list);
    ASSERT_EQ(nxGetM(m), 2u);
    ASSERT_EQ(nxGetN(m), 2u);
    // Characters are stored by column, so the 2x2 matrix holds a, c, b and then the filler. Index
    // 3 is the place after the short row "c".
    EXPECT_EQ(nxGetChars(m)[3], u'\0');
    m = NStrings_to_CharMatrix(list, '*');
    EXPECT_EQ(nxGetChars(m)[3], u'*');
    nxArray* byKind = NStrings_to_Matrix(list);   // kind 1: a cell
    ASSERT_TRUE(nxIsCell(byKind));
    EXPECT_EQ(nxGetM(byKind), 2u);
    EXPECT_EQ(nxGetN(byKind), 1u);
    // The kind alone decides which form NStrings_to_Matrix builds, so changing it on the same list
    // switches the result from a cell to characters.
    list->kind = nsCHAR_MATRIX;
    byKind = NStrings_to_Matrix(list);            // kind 0: blank-filled characters
    ASSERT_TRUE(nxIsChar(byKind));
    EXPECT_EQ(nxGetChars(byKind)[3], u' ');
    free_NStrings(list);
    // A null list counts as empty in both conversions.
    EXPECT_EQ(nxGetM(NStrings_to_CharMatrix(nullptr)), 0u);
    EXPECT_TRUE(nxIsCell(NStrings_to_CellArray(nullptr)));
    EXPECT_EQ(nxGetNumberOfElements(NStrings_to_CellArray(nullptr)), 0u);
}

TEST_F(StringsTest, RoundTripThroughTheHostKeepsStringsAndKind)
{
    for (int kind : {nsCHAR_MATRIX, nsCELL_ARRAY}) {
        NStrings* list = delimited_string_to_NStrings("abc|de|f", "|");
        // Splitting always produces nsCHAR_MATRIX, so the kind under test has to be set by hand.
        list->kind = kind;
        NStrings* back = Matrix_to_NStrings(NStrings_to_Matrix(list));
        // Rows of a character matrix come back blank-padded; cells come back exactly.
        if (kind == nsCELL_ARRAY)
            EXPECT_TRUE(NStrings_equal(list, back));
        else
            EXPECT_EQ(strings(back), (std::vector<std::string>{"abc", "de ", "f  "}));
        free_NStrings(list);
        free_NStrings(back);
    }
}

TEST_F(StringsTest, CopiesKeepTheKindAndNullCopiesAsEmpty)
{
    NStrings* a = Matrix_to_NStrings(cell({str("x")}));
    NStrings* b = copy_NStrings(a);
    EXPECT_TRUE(NStrings_equal(a, b));
    // The strings themselves are duplicated, not shared, which is why each list can be freed on
    // its own.
    EXPECT_NE(a->strings[0], b->strings[0]);
    // Copying null yields a real list with no strings, which must be freed like any other.
    NStrings* empty = copy_NStrings(nullptr);
    EXPECT_EQ(empty->count, 0);
    set_NStrings(empty, a);
    EXPECT_TRUE(NStrings_equal(empty, a));
    // Clearing releases the contents but keeps the list itself, so free_NStrings is still due
    // afterwards.
    clear_NStrings(b);
    EXPECT_EQ(b->count, 0);
    EXPECT_EQ(b->strings, nullptr);
    free_NStrings(a);
    free_NStrings(b);
    free_NStrings(empty);
}

TEST_F(StringsTest, CopyFailureFreesThePartialCopyAndRaisesOutOfMemory)
{
    NStrings* a = delimited_string_to_NStrings("a,b,c,d", ",");
    // Each pass lets one more allocation succeed, which moves the failure from the first
    // allocation to later ones inside the copy. A pass with enough allowed allocations may finish,
    // so no error is accepted too.
    for (long successes = 0; successes < 6; ++successes) {
        utSetAllocationFailureForTest(successes);
        std::string e = errorOf([&] { free_NStrings(copy_NStrings(a)); });
        // The failure must be switched off before the check below, which allocates while it
        // fetches the message and compares strings.
        utSetAllocationFailureForTest(-1);
        EXPECT_TRUE(e == nxGetNumberedMessage(18) || e == "(no error)") << e;
    }
    free_NStrings(a);
}

namespace {
struct SplitCase {
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
}   // namespace

// A delimiter at the end leaves an empty last piece, but an empty text has no pieces at all. With
// no delimiters the text stays whole, and every character of the delimiter string cuts by itself.
static const SplitCase splitCases[] = {
    {"a||b", "|", {"a", "", "b"}},
    {"a|", "|", {"a", ""}},
    {"", "|", {}},
    {"abc", "", {"abc"}},
    {"a,b;c", ",;", {"a", "b", "c"}},
};

class DelimitedSplit : public ValuesTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(DelimitedSplit, CutsAtEveryDelimiter)
{
    const SplitCase& c = GetParam();
    NStrings* list = delimited_string_to_NStrings(c.text, c.delimiters);
    EXPECT_EQ(strings(list), c.expected);
    EXPECT_EQ(list->kind, nsCHAR_MATRIX);
    free_NStrings(list);
}

INSTANTIATE_TEST_SUITE_P(Texts, DelimitedSplit, ::testing::ValuesIn(splitCases));

TEST_F(StringsTest, SplitInPlaceKeepsKindAndLeavesListsWithoutDelimiter)
{
    NStrings* list = Matrix_to_NStrings(cell({str("-|--"), str(":")}));
    // Keeping the old array pointer lets the next check tell an untouched list from one rebuilt
    // with equal contents.
    char** before = list->strings;
    split_NStrings(list, ',');
    EXPECT_EQ(list->strings, before);   // no delimiter: unchanged
    split_NStrings(list, '|');
    // The pieces take the place of the string they came from, so ":" stays last.
    EXPECT_EQ(strings(list), (std::vector<std::string>{"-", "--", ":"}));
    EXPECT_EQ(list->kind, nsCELL_ARRAY);
    free_NStrings(list);
}

// Each string is cut as delimited_string_to_NStrings cuts it: an empty string
// has no pieces and leaves the list, while pieces between adjacent delimiters
// stay as empty strings.
TEST_F(StringsTest, SplitInPlaceDropsEmptyStrings)
{
    NStrings* list = Matrix_to_NStrings(cell({str("a|b"), str(""), str("c||"), str("")}));
    split_NStrings(list, '|');
    // The counts are 2 + 0 + 3 + 0 = 5, where "c||" supplies "c" and two empty strings.
    EXPECT_EQ(strings(list), (std::vector<std::string>{"a", "b", "c", "", ""}));
    free_NStrings(list);
}

TEST_F(StringsTest, NewlinesSplitAndJoin)
{
    NStrings* list = string_to_NStrings("one\ntwo\n");
    // The newline at the end yields an empty third string. Joining puts newlines only between
    // strings, so three strings give back exactly two newlines and the text is restored.
    EXPECT_EQ(strings(list), (std::vector<std::string>{"one", "two", ""}));
    char* joined = NStrings_to_string(list);
    EXPECT_STREQ(joined, "one\ntwo\n");
    utFree(joined);
    free_NStrings(list);
}

TEST_F(StringsTest, MultiByteTrailBytesAreNeverDelimiters)
{
    // This setting is global and is switched back at the end, since later tests would otherwise
    // split bytes differently.
    utSetMultiByteCharSetForTest(true);
    // 0x81 is a lead byte in the test character set; '|' after it is its trail byte.
    ASSERT_TRUE(utIsMultiByteLead(0x81));
    std::string text = std::string("a\x81|b|c");
    NStrings* list = delimited_string_to_NStrings(text.c_str(), "|");
    // The first bar belongs to the two-byte character begun by 0x81 and stays in the string. Only
    // the second one cuts.
    EXPECT_EQ(strings(list), (std::vector<std::string>{"a\x81|b", "c"}));
    free_NStrings(list);
    utSetMultiByteCharSetForTest(false);
}

TEST_F(StringsTest, StripWhiteSpaceRemovesEveryBlank)
{
    // The text is edited in place, so it has to be a writable array and not a literal.
    char text[] = " a \tb\nc  ";
    StripWhiteSpace(text);
    EXPECT_STREQ(text, "abc");
    // The literal is divided before "e" because a hex escape takes every hex digit that follows,
    // and "\x9Fe" would be read as one number.
    char utf8[] = "gr\xC3\xB6 \xC3\x9F" "e";
    StripWhiteSpace(utf8);
    EXPECT_STREQ(utf8, "gr\xC3\xB6\xC3\x9F" "e");
}

TEST_F(StringsTest, MatrixIsStringIsExactAndCaseSensitive)
{
    EXPECT_TRUE(Matrix_is_string(str("remove"), "remove"));
    EXPECT_FALSE(Matrix_is_string(str("Remove"), "remove"));
    EXPECT_FALSE(Matrix_is_string(str("removed"), "remove"));
    EXPECT_FALSE(Matrix_is_string(str("remov"), "remove"));
    EXPECT_FALSE(Matrix_is_string(row({1}), "remove"));
    // A matrix of rows is no string, whatever its characters read in column order.
    const char* rows[] = {"rmv", "eoe"};
    EXPECT_FALSE(Matrix_is_string(nxCreateCharMatrixFromStrings(2, rows), "remove"));
    const char* column[] = {"a", "b"};
    EXPECT_FALSE(Matrix_is_string(nxCreateCharMatrixFromStrings(2, column), "ab"));
}

TEST_F(StringsTest, MatchPrefixIgnoresCase)
{
    // The result is what follows the prefix. An exact match therefore gives an empty string, and
    // null is kept for text that does not begin with the whole prefix.
    EXPECT_STREQ(match_prefix_nocase("DefaultLineColor", "default"), "LineColor");
    EXPECT_STREQ(match_prefix_nocase("factory", "Factory"), "");
    EXPECT_EQ(match_prefix_nocase("Fact", "Factory"), nullptr);
}
