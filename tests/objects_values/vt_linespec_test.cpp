// Colour and line specifications: every colour name and letter, RGB triples
// with their messages, and every combination of colour, line style and marker
// in every order, with the failures of the parser.
#include <algorithm>

#include "values_test_util.h"

using LineSpecTest = ValuesTest;

namespace {
struct Colour {
    const char* letter;
    const char* word;
    double rgb[3];
};
// The order matters: SpecCase rows refer to these entries by index (0 blue, 3 black, 5 red), and
// the combination test loops over exactly eight of them. Append new colours at the end and raise
// that loop bound.
const Colour colours[] = {
    {"b", "blue", {0, 0, 1}},   {"c", "cyan", {0, 1, 1}},   {"g", "green", {0, 1, 0}},
    {"k", "black", {0, 0, 0}},  {"m", "magenta", {1, 0, 1}}, {"r", "red", {1, 0, 0}},
    {"w", "white", {1, 1, 1}},  {"y", "yellow", {1, 1, 0}},
};
struct Style {
    const char* text;
    int code;
};
// The dash-dot entry must stay at index 3, because the combination test compares si with 3 to
// decide which texts to skip.
const Style styles[] = {{"-", lsSOLID}, {"--", lsDASHED}, {":", lsDOTTED}, {"-.", lsDASHDOT}};
// Markers without a longer name repeat the letter as the word, so the pass over words can use
// every row.
struct Marker {
    const char* letter;
    const char* word;
    int code;
};
// The combination test has the count of 13 written into its loop, so a row added here is not
// covered until that bound changes too.
const Marker markers[] = {
    {"+", "+", mkPLUS},      {"o", "o", mkCIRCLE},          {"*", "*", mkSTAR},
    {".", ".", mkPOINT},     {"x", "x", mkX},               {"s", "square", mkSQUARE},
    {"d", "diamond", mkDIAMOND}, {"v", "v", mkDOWN},        {"^", "^", mkUP},
    {">", ">", mkRIGHT},     {"<", "<", mkLEFT},            {"p", "pentagram", mkPENTAGRAM},
    {"h", "hexagram", mkHEXAGRAM},
};

// Copies the three components out, so the result can be compared by value and outlives
// destroy_ColorPtr.
std::vector<double> rgbOf(ColorPtr c)
{
    const double* p = get_ColorPtr_rgb(c);
    return std::vector<double>(p, p + 3);
}
}   // namespace

// Every combination (colour or none) x (style or none) x (marker or none), as
// letters and as words, in all six orders of the three items.
TEST_F(LineSpecTest, EveryCombinationInEveryOrderParses)
{
    int checked = 0;
    // An index of -1 means the item is absent and contributes an empty string. The empty spec is
    // therefore covered too, and must parse.
    for (int ci = -1; ci < 8; ++ci)
        for (int si = -1; si < 4; ++si)
            for (int mi = -1; mi < 13; ++mi)
                for (bool words : {false, true}) {
                    std::string items[3] = {
                        ci < 0 ? "" : (words ? colours[ci].word : colours[ci].letter),
                        si < 0 ? "" : styles[si].text,
                        mi < 0 ? "" : (words ? markers[mi].word : markers[mi].letter)};
                    int order[3] = {0, 1, 2};
                    // next_permutation visits all six orders only when it starts from the sorted
                    // one, hence {0, 1, 2}. A continue in this loop jumps to the while condition,
                    // so a skipped text still moves on to the next order.
                    do {
                        // The pieces are joined without separators, so neighbours can merge. For
                        // example, dashed followed by a point marker gives "--.", which contains
                        // "-." and is skipped as well.
                        std::string text = items[order[0]] + items[order[1]] + items[order[2]];
                        // Adjacent pieces that read as one longer item are a different spec.
                        if (text.find("-.") != std::string::npos && si != 3)
                            continue;   // solid then a point marker reads as dash-dot
                        // Only the letter pass needs this test, since with words the colour is
                        // written out as "white" before any marker follows.
                        if (!words && text.find("wh") != std::string::npos)
                            continue;   // "w" then "h" reads as the start of "white"
                        SCOPED_TRACE(text);
                        ColorPtr colour = nullptr;
                        // The preset -7 has to survive whenever the text names no style or no
                        // marker: the parser writes only the outputs it found an item for.
                        int style = -7;
                        int marker = -7;
                        ASSERT_TRUE(parse_LineSpec(text.c_str(), &colour, &style, &marker));
                        if (ci < 0) {
                            EXPECT_EQ(colour, nullptr);
                        } else {
                            ASSERT_NE(colour, nullptr);
                            EXPECT_EQ(rgbOf(colour), std::vector<double>(colours[ci].rgb, colours[ci].rgb + 3));
                        }
                        EXPECT_EQ(style, si < 0 ? -7 : styles[si].code);
                        EXPECT_EQ(marker, mi < 0 ? -7 : markers[mi].code);
                        // A parsed colour is owned by the caller. When no colour was named, this
                        // call receives null.
                        destroy_ColorPtr(colour);
                        ++checked;
                    } while (std::next_permutation(order, order + 3));
                }
    // There are 9 * 5 * 14 * 2 * 6 = 7560 texts before skipping. The lower bound catches a skip
    // condition that grows too wide and quietly empties the test.
    EXPECT_GT(checked, 5000);
}

namespace {
// One text with the outputs expected after parsing. Rows that must fail hold the presets in all
// three outputs, so a failed parse may not leave a partial result behind.
struct SpecCase {
    const char* text;
    bool ok;
    int colour;   // index into colours, -1 none
    int style;    // -7: left as preset
    int marker;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without it
// the struct would be printed as raw bytes. It must stay in the namespace of SpecCase.
void PrintTo(const SpecCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
}   // namespace

// Names may be shortened and any case is accepted. The letters "b" and "bl" read as blue, and
// "bla" is the first prefix that selects black. A second item of the same sort, or characters left
// over after valid items, fail the whole text, as in "rg", "oo" and "r--oz".
static const SpecCase specCases[] = {
    {"r--o", true, 5, lsDASHED, mkCIRCLE},
    {"Red:", true, 5, lsDOTTED, -7},
    {"bl", true, 0, -7, -7},
    {"black", true, 3, -7, -7},
    {"bla", true, 3, -7, -7},
    {"b", true, 0, -7, -7},          // look-ahead bounded by the text
    {"b-", true, 0, lsSOLID, -7},
    {"re", true, 5, -7, -7},
    {" r - - o ", true, 5, lsDASHED, mkCIRCLE},   // blanks skipped
    {"SQUARE", true, -1, -7, mkSQUARE},
    {"squ", true, -1, -7, mkSQUARE},
    {".-", true, -1, lsSOLID, mkPOINT},
    {"-.", true, -1, lsDASHDOT, -7},
    {"", true, -1, -7, -7},
    {"rg", false, -1, -7, -7},
    {"redgreen", false, -1, -7, -7},
    {"--:", false, -1, -7, -7},
    {"-:", false, -1, -7, -7},
    {"oo", false, -1, -7, -7},
    {"o+", false, -1, -7, -7},
    {"q", false, -1, -7, -7},
    {"r--oz", false, -1, -7, -7},
    {"bluee", false, -1, -7, -7},
};

class LineSpecCases : public ValuesTest, public ::testing::WithParamInterface<SpecCase> {};

TEST_P(LineSpecCases, ParsesOrFailsLeavingOutputsAsPreset)
{
    const SpecCase& c = GetParam();
    ColorPtr colour = nullptr;
    int style = -7;
    int marker = -7;
    // This check does not stop the test, so the outputs are still compared when the result is
    // wrong.
    EXPECT_EQ(parse_LineSpec(c.text, &colour, &style, &marker), c.ok);
    // For a failing text such as "redgreen" the colour must be null even though "red" was
    // readable, otherwise the caller would have a colour to destroy after a failure.
    if (c.colour < 0) {
        EXPECT_EQ(colour, nullptr);
    } else {
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(rgbOf(colour), std::vector<double>(colours[c.colour].rgb, colours[c.colour].rgb + 3));
    }
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(marker, c.marker);
    destroy_ColorPtr(colour);
}

INSTANTIATE_TEST_SUITE_P(Specs, LineSpecCases, ::testing::ValuesIn(specCases));

TEST_F(LineSpecTest, OutputsThatAreNotGivenRefuseTheirItems)
{
    int style = -7, marker = -7;
    EXPECT_FALSE(parse_LineSpec("r", nullptr, &style, &marker));   // a colour without a colour output
    ColorPtr colour = nullptr;
    // The colour in "r-" is acceptable but the style has no output, so the parse fails as a whole.
    // The null check after the third call confirms that no colour was handed out on the way.
    EXPECT_FALSE(parse_LineSpec("r-", &colour, nullptr, nullptr));
    EXPECT_FALSE(parse_LineSpec("o", &colour, &style, nullptr));
    EXPECT_EQ(colour, nullptr);
    // A missing output does no harm as long as the text names no item of that sort.
    EXPECT_TRUE(parse_LineSpec("--o", nullptr, &style, &marker));
    EXPECT_EQ(style, lsDASHED);
    EXPECT_EQ(marker, mkCIRCLE);
}

// ---- colour specifications -------------------------------------------------------------------

TEST_F(LineSpecTest, EveryColourWordAndLetter)
{
    for (const Colour& c : colours)
        for (const char* text : {c.letter, c.word}) {
            SCOPED_TRACE(text);
            ColorPtr p = Matrix_to_ColorPtr(str(text));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(rgbOf(p), std::vector<double>(c.rgb, c.rgb + 3));
            // The conversion back gives the same three values and leaves the colour with the
            // caller, who destroys it next.
            EXPECT_EQ(values(ColorPtr_to_Matrix(p)), rgbOf(p));
            destroy_ColorPtr(p);
        }
}

TEST_F(LineSpecTest, StringsThatAreNotOneColourGiveNull)
{
    // The text must name one colour and nothing else. Both "" and "r-" are valid line
    // specifications, yet give null here because one has no colour and the other has a style
    // besides. Bad text raises no error, unlike a bad numeric value.
    for (const char* text : {"", "purple", "r-", "rg", "o"})
        EXPECT_EQ(Matrix_to_ColorPtr(str(text)), nullptr) << text;
}

TEST_F(LineSpecTest, RgbTriples)
{
    // A column of three is accepted just like a row.
    ColorPtr p = Matrix_to_ColorPtr(dbl(3, 1, {0, 0.5, 1}));
    EXPECT_EQ(rgbOf(p), (std::vector<double>{0, 0.5, 1}));
    destroy_ColorPtr(p);
    nxArray* single = nxCreateNumericMatrix(1, 3, nxSINGLE_CLASS);
    // Only the middle element is written, the others stay zero. 0.25 is exact in single precision,
    // so the comparison with doubles can be exact.
    static_cast<float*>(nxGetData(single))[1] = 0.25f;
    p = Matrix_to_ColorPtr(single);
    EXPECT_EQ(rgbOf(p), (std::vector<double>{0, 0.25, 0}));
    destroy_ColorPtr(p);
}

namespace {
// The value is a function so that the host array is created while the test runs and not during
// static initialisation.
struct RgbBad {
    const char* name;
    std::function<nxArray*()> value;
    const char* message;
};
void PrintTo(const RgbBad& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// Class and element count have one message, the range of the elements another. The cell has three
// elements and so fails by its class alone.
static const RgbBad rgbBad[] = {
    {"TwoElements", [] { return row({0, 1}); }, "Color value must be a 3 element numeric vector"},
    {"FourElements", [] { return row({0, 1, 1, 1}); }, "Color value must be a 3 element numeric vector"},
    {"Cell", [] { return nxCreateCellMatrix(1, 3); }, "Color value must be a 3 element numeric vector"},
    {"AboveOne", [] { return row({0, 1.01, 0}); },
     "Color value contains NaN, or element out of range 0.0 <= value <= 1.0"},
    {"Negative", [] { return row({-0.1, 0, 0}); },
     "Color value contains NaN, or element out of range 0.0 <= value <= 1.0"},
    {"NaN", [] { return row({0, 0, kNaN}); },
     "Color value contains NaN, or element out of range 0.0 <= value <= 1.0"},
};

class RgbRefused : public ValuesTest, public ::testing::WithParamInterface<RgbBad> {};

TEST_P(RgbRefused, RaisesItsExactMessage)
{
    const RgbBad& c = GetParam();
    EXPECT_EQ(errorOf([&] { Matrix_to_ColorPtr(c.value()); }), c.message);
    // Calling the function again builds a fresh array, so the second check does not depend on what
    // the first call did with its argument.
    EXPECT_EQ(errorOf([&] { RGB_Matrix_to_ColorPtr(c.value()); }), c.message);
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique,
// which limits what the name field may hold.
INSTANTIATE_TEST_SUITE_P(Rgb, RgbRefused, ::testing::ValuesIn(rgbBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSpecTest, MatrixToLineSpecTakesStringsOrRgb)
{
    ColorPtr colour = nullptr;
    int style = -7, marker = -7;
    EXPECT_TRUE(Matrix_to_LineSpec(str("g:x"), &colour, &style, &marker));
    EXPECT_EQ(rgbOf(colour), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(style, lsDOTTED);
    EXPECT_EQ(marker, mkX);
    destroy_ColorPtr(colour);
    // The variable still holds the destroyed pointer and is cleared before it serves as an output
    // again.
    colour = nullptr;
    style = marker = -7;
    EXPECT_TRUE(Matrix_to_LineSpec(row({0.1, 0.2, 0.3}), &colour, &style, &marker));
    EXPECT_EQ(rgbOf(colour), (std::vector<double>{0.1, 0.2, 0.3}));
    // An RGB value sets the colour only, so the style keeps its preset.
    EXPECT_EQ(style, -7);
    destroy_ColorPtr(colour);
    EXPECT_FALSE(Matrix_to_LineSpec(str("zz"), &colour, &style, &marker));
}

// ---- LineStyles (LineStyleOrder) ---------------------------------------------------------------

TEST_F(LineSpecTest, LineStylesSplitAtBarsAndParseEachPiece)
{
    LineStyles* v = Matrix_to_LineStyles(str("-|--o|:"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(strings(&v->specs), (std::vector<std::string>{"-", "--o", ":"}));
    EXPECT_EQ(std::vector<int>(v->lineStyles, v->lineStyles + 3),
              (std::vector<int>{lsSOLID, lsDASHED, lsDOTTED}));
    // Inside a list, an item that is not named is stored as mkNONE or lsNONE, so each array has
    // one entry for every piece.
    EXPECT_EQ(std::vector<int>(v->markers, v->markers + 3), (std::vector<int>{mkNONE, mkCIRCLE, mkNONE}));
    // The copy owns its own storage: both lists are freed separately below.
    LineStyles* c = copy_LineStyles(v);
    EXPECT_TRUE(LineStyles_equal(v, c));
    EXPECT_EQ(c->markers[1], mkCIRCLE);
    // The list remembers the form it came from. Text goes back as a character matrix with a row
    // for each piece, a cell goes back as a cell.
    nxArray* back = LineStyles_to_Matrix(c);
    ASSERT_TRUE(nxIsChar(back));
    EXPECT_EQ(nxGetM(back), 3u);
    free_LineStyles(v);
    free_LineStyles(c);
    LineStyles* fromCell = Matrix_to_LineStyles(cell({str("x"), str("-.")}));
    ASSERT_NE(fromCell, nullptr);
    EXPECT_EQ(fromCell->markers[0], mkX);
    EXPECT_EQ(fromCell->lineStyles[0], lsNONE);
    EXPECT_TRUE(nxIsCell(LineStyles_to_Matrix(fromCell)));
    free_LineStyles(fromCell);
}

TEST_F(LineSpecTest, LineStylesRefusals)
{
    // Every refusal is a null result and not an error. An empty piece is refused here although
    // parse_LineSpec accepts an empty text.
    EXPECT_EQ(Matrix_to_LineStyles(str("")), nullptr);        // empty list
    EXPECT_EQ(Matrix_to_LineStyles(str("-|r")), nullptr);     // a colour is not allowed
    EXPECT_EQ(Matrix_to_LineStyles(str("-||:")), nullptr);    // an empty piece names nothing
    EXPECT_EQ(Matrix_to_LineStyles(str("-|q")), nullptr);     // does not parse
    EXPECT_EQ(Matrix_to_LineStyles(nxCreateDoubleMatrix(2, 2)), nullptr);
}
