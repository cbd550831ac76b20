// The markup layout with fixed metrics (advance 6, ascent 10, descent 3, line
// spacing 15, cap height 7) at 1 pixel per point, a 10-point font: the runs of
// each markup, alignment, rotation, bounds, plain layout and the warnings.
#include <cstring>

#include "layout_support.h"
#include "platform/ut.h"

namespace {

const std::string H = "Helvetica";

using TextMarkupRuns = TextMarkupFixture;

// Pieces read as text, x, y, size, font name, weight (3 after \bf) and angle (1 after \it, 2 after
// \sl). The advance stays 6 at every size, so x counts characters: " bold" keeps its space and
// puts the next run at 5 * 6 = 30.
TEST_F(TextMarkupRuns, EachMarkupGivesItsRuns)
{
    // Nested subscripts shrink 10, 8, 6, 4 and then stay at 4, while the baseline drops by 5, 5, 4
    // and 3. Symbol names match by their longest known prefix: \int wins over \in, and \alphabet
    // is \alpha followed by "bet". Sizes below 1 become 1, and too large ones stop at 2147483647.
    // \newline moves the baseline by 14, a newline character by 15.
    struct Row {
        const char* string;
        std::vector<Piece> runs;
    } rows[] = {
        {"x^2", {{"x", 0, 0, 10, H, 1, 0}, {"2", 6, -5, 8, H, 1, 0}}},
        {"x^{10}", {{"x", 0, 0, 10, H, 1, 0}, {"10", 6, -5, 8, H, 1, 0}}},
        {"x^10", {{"x", 0, 0, 10, H, 1, 0}, {"1", 6, -5, 8, H, 1, 0}, {"0", 12, 0, 10, H, 1, 0}}},
        {"x_2", {{"x", 0, 0, 10, H, 1, 0}, {"2", 6, 5, 8, H, 1, 0}}},
        {"a_{b_{c_{d_e}}}",
         {{"a", 0, 0, 10, H, 1, 0}, {"b", 6, 5, 8, H, 1, 0}, {"c", 12, 10, 6, H, 1, 0},
          {"d", 18, 14, 4, H, 1, 0}, {"e", 24, 17, 4, H, 1, 0}}},
        {"\\alpha", {{"\x61", 0, 0, 10, "Symbol", 1, 0}}},
        {"\\alphabet", {{"\x61", 0, 0, 10, "Symbol", 1, 0}, {"bet", 6, 0, 10, H, 1, 0}}},
        {"\\int", {{"\xF2", 0, 0, 10, "Symbol", 1, 0}}},
        {"\\in", {{"\xCE", 0, 0, 10, "Symbol", 1, 0}}},
        {"\\on", {{"\x6F", 0, 0, 10, "Symbol", 1, 0}, {"n", 6, 0, 10, H, 1, 0}}},
        {"x^\\alpha", {{"x", 0, 0, 10, H, 1, 0}, {"\x61", 6, -5, 8, "Symbol", 1, 0}}},
        {"{\\bf bold} normal", {{" bold", 0, 0, 10, H, 3, 0}, {" normal", 30, 0, 10, H, 1, 0}}},
        {"\\it a\\sl b\\rm c", {{" a", 0, 0, 10, H, 1, 1}, {" b", 12, 0, 10, H, 1, 2}, {" c", 24, 0, 10, H, 1, 0}}},
        {"\\bf\\it a\\rm b", {{" a", 0, 0, 10, H, 3, 1}, {" b", 12, 0, 10, H, 1, 0}}},
        {"\\fontname{Courier}x", {{"x", 0, 0, 10, "Courier", 1, 0}}},
        {"\\fontname{  Courier }x", {{"x", 0, 0, 10, "Courier ", 1, 0}}},
        {"\\fontsize{20}x", {{"x", 0, 0, 20, H, 1, 0}}},
        {"\\fontsize { 20 }x", {{"x", 0, 0, 20, H, 1, 0}}},
        {"\\fontsize{-5}x", {{"x", 0, 0, 1, H, 1, 0}}},
        {"\\fontsize{0}x", {{"x", 0, 0, 1, H, 1, 0}}},
        {"\\fontsize{99999999999999}x", {{"x", 0, 0, 2147483647.0, H, 1, 0}}},
        {"a\\^b", {{"a^b", 0, 0, 10, H, 1, 0}}},
        {"a\\_b", {{"a_b", 0, 0, 10, H, 1, 0}}},
        {"\\{a\\}", {{"{a}", 0, 0, 10, H, 1, 0}}},
        {"a\\\\b", {{"a\\b", 0, 0, 10, H, 1, 0}}},
        {"a\\newline b", {{"a", 0, 0, 10, H, 1, 0}, {" b", 0, 14, 10, H, 1, 0}}},
        {"a\nb", {{"a", 0, 0, 10, H, 1, 0}, {"b", 0, 15, 10, H, 1, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.string);
        EXPECT_EQ(layout(r.string), r.runs);
    }
}

TEST_F(TextMarkupRuns, RunsAreCutAtBufferSizeBetweenCharactersOnly)
{
    std::string s;
    for (int i = 0; i < 65; ++i)
        s += "\xC3\xA9";   // 130 bytes of two-byte characters
    // 130 bytes exceed the 128-byte limit of a run, so at least two runs must come back.
    const std::vector<Piece> runs = layout(("{" + s + "}").c_str());
    ASSERT_GE(runs.size(), 2u);
    std::string joined;
    int x = 0;
    for (const Piece& r : runs) {
        EXPECT_EQ(r.text.size() % 2, 0u) << "no run splits a character";
        EXPECT_LE(r.text.size(), 128u);
        EXPECT_EQ(r.x, x);
        // Two bytes make one character of advance 6, so a run of 64 characters would put the next
        // one at x = 384.
        x += 6 * static_cast<int>(r.text.size() / 2);
        joined += r.text;
    }
    EXPECT_EQ(joined, s);
    // The exponent starts at 6, not 12: the pen moves by characters, not by bytes.
    EXPECT_EQ(layout("\xC3\xA9^2"),
              (std::vector<Piece>{{"\xC3\xA9", 0, 0, 10, H, 1, 0}, {"2", 6, -5, 8, H, 1, 0}}));
}

TEST_F(TextMarkupRuns, TruncatedCharactersAreCharactersOfTheBytesPresent)
{
    // E2 82 begins a three-byte UTF-8 sequence that the end of the string cuts short; its bytes
    // are kept as they are.
    EXPECT_EQ(layout("a\xE2\x82"), (std::vector<Piece>{{"a\xE2\x82", 0, 0, 10, H, 1, 0}}));
    // The superscript takes one character, and here that is both remaining bytes together.
    EXPECT_EQ(layout("x^\xE2\x82"),
              (std::vector<Piece>{{"x", 0, 0, 10, H, 1, 0}, {"\xE2\x82", 6, -5, 8, H, 1, 0}}));
    // The character set is global and the fixture does not restore it, so it must be switched back
    // below. The checks in between are EXPECT, not ASSERT, so that a failure still reaches that
    // line.
    utSetMultiByteCharSetForTest(true);
    EXPECT_EQ(layout("x^\xB1\x41"),
              (std::vector<Piece>{{"x", 0, 0, 10, H, 1, 0}, {"\xB1\x41", 6, -5, 8, H, 1, 0}}))
        << "a lead byte and the next form one character";
    // A lead byte with nothing after it counts as a character by itself.
    EXPECT_EQ(layout("x^\xB1"), (std::vector<Piece>{{"x", 0, 0, 10, H, 1, 0}, {"\xB1", 6, -5, 8, H, 1, 0}}));
    utSetMultiByteCharSetForTest(false);
}

using TextMarkupAlignment = TextMarkupFixture;

TEST_F(TextMarkupAlignment, LinesStartByHorizontalAlignment)
{
    // With an advance of 5 the lines are 10 and 20 wide. Centring starts the first line (20 - 10)
    // / 2 = 5 into the block and the block 20 / 2 = 10 left of the position; alignment 2 gives 10
    // and 20.
    wmSetFixedFontMetricsForTest(5, 10, 3, 15, 7);
    struct Row {
        int alignment;
        int first, second;   // from the block's left edge
        int left;            // the block's left edge from the position
    } rows[] = {{0, 0, 0, 0}, {1, 5, 0, -10}, {2, 10, 0, -20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alignment);
        text_store_HorizontalAlignment(text, r.alignment);
        const std::vector<Piece> runs = layout("ab\nabcd");
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].x, r.left + r.first);
        EXPECT_EQ(runs[1].x, r.left + r.second);
        Rect box{};
        ComputeLatexStringBounds(text, &box);
        // The box spans the widest line, so its width stays 20 in every row while its left edge
        // moves.
        EXPECT_EQ(box.left, r.left);
        EXPECT_EQ(box.right, r.left + 20);
    }
}

TEST_F(TextMarkupAlignment, VerticalAlignmentOffsetsATwoLineBlock)
{
    // First line top -10, total height 13 + 15 = 28, cap top -7.
    struct Row {
        // The offset moves the first baseline from the position. Alignment 0 puts the block's top
        // there, 1 the cap top, 2 the middle, 3 the first baseline and 4 the bottom. At y = 50 the
        // first baselines are 60, 57, 46, 50 and 32.
        int alignment;
        int offset;
    } rows[] = {{0, 10}, {1, 7}, {2, 10 - 14}, {3, 0}, {4, 10 - 28}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alignment);
        text_store_VerticalAlignment(text, r.alignment);
        const std::vector<Piece> runs = layout("ab\ncd", 100, 50);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].y, 50 + r.offset);
        EXPECT_EQ(runs[1].y, 50 + r.offset + 15);
        EXPECT_EQ(runs[0].x, 100);
        Rect box{};
        ComputeLatexStringBounds(text, &box);
        // The bounds are relative to the text's position: the 100 and 50 given to layout() do not
        // appear in them.
        EXPECT_EQ(box.top, r.offset - 10);
        EXPECT_EQ(box.bottom, r.offset - 10 + 28);
    }
}

TEST_F(TextMarkupAlignment, RotationTurnsRunPositions)
{
    // "ab^c": "c" at pen 12 on baseline -5.
    struct Row {
        // With y growing downwards, (x, y) turns to (x cos + y sin, y cos - x sin). At 90 degrees
        // (12, -5) becomes (-5, -12); at 270 degrees, where the sine is -1, it becomes (5, 12).
        double rotation;
        int ax, ay, cx, cy;
    } rows[] = {{0, 0, 0, 12, -5}, {90, 0, 0, -5, -12}, {180, 0, 0, -12, 5}, {270, 0, 0, 5, 12}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rotation);
        text_store_Rotation(text, r.rotation);
        const std::vector<Piece> runs = layout("ab^c");
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].x, r.ax);
        EXPECT_EQ(runs[0].y, r.ay);
        EXPECT_EQ(runs[1].x, r.cx);
        EXPECT_EQ(runs[1].y, r.cy);
    }
    text_store_Rotation(text, 90);
    // Empty groups and a size command draw nothing, so they must add no runs: only "ab" and " c"
    // remain.
    const std::vector<Piece> runs = layout("{}\\fontsize{10}{}ab\\bf c");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].x, 0);
    EXPECT_EQ(runs[1].y, -12) << "a run at pen 12 on baseline 0 lies 12 pixels above the origin";
}

TEST_F(TextMarkupAlignment, BoundsRotateTheCornersAndWiden)
{
    set_text_String_cstr(text, "abcd");   // box: left 0, right 24, top -10, bottom 3
    Rect box{};
    ComputeLatexStringBounds(text, &box);
    // Without rotation the box is exact, with no margin; the margin and the widening below apply
    // to turned text.
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, -10, 24, 3}));

    text_store_Rotation(text, 90);
    ComputeLatexStringBounds(text, &box);
    // Corners (-1, 4), (25, 4), (25, -11), (-1, -11) turn to (4, 1), (4, -25),
    // (-11, -25), (-11, 1); each further corner widens by 1.
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{-13, -28, 7, 4}));

    text_store_Rotation(text, 30);
    ComputeLatexStringBounds(text, &box);
    // Sine and cosine are narrowed to float before the products are taken in double. Keep the
    // casts: a corner close to half a pixel could round to another integer without them.
    const float s = static_cast<float>(std::sin(30 * utGetPI() / 180));
    const float c = static_cast<float>(std::cos(30 * utGetPI() / 180));
    // The corners are those of the unrotated box with a margin of 1 on each side: -1 to 25 across
    // and -11 to 4 down.
    const double corners[4][2] = {{-1, 4}, {25, 4}, {25, -11}, {-1, -11}};
    int l = 0, t = 0, r = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const int x = static_cast<int>(utRound(s * corners[k][1] + c * corners[k][0]));
        const int y = static_cast<int>(utRound(c * corners[k][1] - s * corners[k][0]));
        if (k == 0) {
            l = r = x;
            t = b = y;
        } else {
            // The widening happens at each further corner, even one that is not an extreme, so the
            // order of the corners matters. At 90 degrees the right edge goes 4, 5, 6, 7 and the
            // left edge 4, 3, -12, -13.
            r = std::max(r, x) + 1;
            l = std::min(l, x) - 1;
            t = std::min(t, y) - 1;
            b = std::max(b, y) + 1;
        }
    }
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{l, t, r, b}));
}

using TextMarkupPlain = TextMarkupFixture;

TEST_F(TextMarkupPlain, InterpreterNoneGivesOneRunPerLine)
{
    // Interpreter 1 turns markup off, so commands and braces are drawn and measured as plain
    // characters.
    text_store_Interpreter(text, 1);
    text_store_HorizontalAlignment(text, 2);
    // Both lines end at the position: 3 characters start at -18 and the 10 characters of the
    // second line at -60.
    EXPECT_EQ(layout("x^2\n\\alpha_{b}"),
              (std::vector<Piece>{{"x^2", -36 + 18, 0, 10, H, 1, 0}, {"\\alpha_{b}", -60, 15, 10, H, 1, 0}}));
    text_store_HorizontalAlignment(text, 0);
    text_store_VerticalAlignment(text, 0);
    // Alignment 0 puts the first baseline one ascent, 10, below the position; each further line
    // adds the spacing of 15.
    EXPECT_EQ(layout("a\nb\nc"),
              (std::vector<Piece>{{"a", 0, 10, 10, H, 1, 0}, {"b", 0, 25, 10, H, 1, 0}, {"c", 0, 40, 10, H, 1, 0}}));
    TextRun* chain = nullptr;
    ASSERT_EQ(PrepareLatexStringForDrawing(text, 0, 0, &chain), 0);
    // With owns at 0 the run points into the text object's own String, so the chain must not
    // outlive that String or free it.
    EXPECT_EQ(chain->owns, 0) << "the translation returned the line itself";
    EXPECT_EQ(chain->text, textData(text)->string->strings[0]);
    destroyStringPackage(chain);
    // Destroying a null chain is allowed; the failure test below depends on it.
    destroyStringPackage(nullptr);
}

using TextMarkupWarnings = TextMarkupFixture;

TEST_F(TextMarkupWarnings, MarkupErrorsWarnOnceAndFallBackToPlain)
{
    // An empty warning marks markup that succeeds. The "Unable to interpret" message quotes from
    // the failing command to the end, the other two the whole text. One bad command makes the
    // whole text plain: "ok" and "x \foo" both come back as written.
    struct Row {
        const char* string;
        std::string warning;
        std::vector<std::string> runs;
    } rows[] = {
        {"a}", "unmatched '}' in TeX text string: \n'a}'", {"a}"}},
        {"x^", "uncompleted command in TeX text string: \n'x^'", {"x^"}},
        {"{a", "uncompleted command in TeX text string: \n'{a'", {"{a"}},
        {"\\foo bar", "Unable to interpret TeX string \"\\foo bar\"", {"\\foo bar"}},
        {"ok\nx \\foo", "Unable to interpret TeX string \"\\foo\"", {"ok", "x \\foo"}},
        {"\\fontname{Courier", "Unable to interpret TeX string \"\\fontname{Courier\"", {"\\fontname{Courier"}},
        {"\\fontsize{x}a", "Unable to interpret TeX string \"\\fontsize{x}a\"", {"\\fontsize{x}a"}},
        {"x^^2", "uncompleted command in TeX text string: \n'x^^2'", {"x^^2"}},
        {"x^{a}_{b}c", "", {"x", "a", "b", "c"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.string);
        // A new log for each row, so the counts below start from zero.
        WarningLog log;
        const std::vector<Piece> runs = layout(r.string);
        if (r.warning.empty())
            EXPECT_TRUE(log.texts.empty());
        else
            EXPECT_EQ(log.texts, std::vector<std::string>{r.warning});
        std::vector<std::string> texts;
        for (const Piece& run : runs)
            texts.push_back(run.text);
        EXPECT_EQ(texts, r.runs);
        EXPECT_EQ(get_text_TexFailed(text), r.warning.empty() ? 0 : 1);
        // The failed flag is still set, so this layout goes straight to plain text and the count
        // stays at 1.
        layoutAgain();
        EXPECT_EQ(log.texts.size(), r.warning.empty() ? 0u : 1u) << "no second warning while TeX failed";
        // Storing the same characters again clears the failed state, so the markup is parsed anew
        // and the count reaches 2.
        set_text_String_cstr(text, r.string);
        layoutAgain();
        EXPECT_EQ(log.texts.size(), r.warning.empty() ? 0u : 2u) << "a new String warns again";
    }
}

TEST_F(TextMarkupWarnings, LongTextsAreQuotedWithAtMost200Characters)
{
    std::string s(150, 'a');
    // The open brace at the very end makes the markup fail. The quoted 200 characters are the 150
    // a's, the newline and 49 b's, so the brace itself is not shown.
    s += "\n" + std::string(150, 'b') + "{";
    WarningLog log;
    layout(s.c_str());
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "uncompleted command in TeX text string: \n'" + s.substr(0, 200) + "'");
    // A null string gives the message without a quotation.
    WarnLatexString(nullptr);
    EXPECT_EQ(log.texts.back(), "Unable to interpret TeX string");
}

TEST_F(TextMarkupWarnings, ManyLinesAndDeepFramesAreAllocated)
{
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "x\n";
    s += "{{{{{{{{{{a}}}}}}}}}}";
    const std::vector<Piece> runs = layout(s.c_str());
    ASSERT_EQ(runs.size(), 41u);
    EXPECT_EQ(runs.back().y, 40 * 15);
    EXPECT_EQ(runs.back().text, "a");
}

TEST_F(TextMarkupWarnings, AFailingRunAllocationRaisesError18AndFreesTheRuns)
{
    // The String is stored before any failure is armed, so only the layout's allocations can fail.
    // The markup mixes scripts, a bold group and a symbol to give several runs and fonts.
    set_text_String_cstr(text, "a^b_c{\\bf d}e\\alpha");
    const long fonts = wm_FontLiveCountForTest();
    bool raised = false;
    for (long k = 0; k < 40; ++k) {
        // Allocation k fails, counted from 0, so the loop breaks the layout at a later point each
        // time.
        utSetAllocationFailureForTest(k);
        TextRun* chain = nullptr;
        try {
            PrepareLatexStringForDrawing(text, 0, 0, &chain);
        } catch (const nxError&) {
            raised = true;
        }
        // Failures are switched off before the cleanup and the checks, so that these run with
        // normal allocation.
        utSetAllocationFailureForTest(-1);
        // The chain may be null, partial or complete here, depending on where the layout stopped.
        destroyStringPackage(chain);
        // A font count above the starting one would mean that a run, or a layout cut short, kept
        // its font.
        EXPECT_EQ(wm_FontLiveCountForTest(), fonts) << k;
        EXPECT_EQ(latexFrameDepthForTest(), 0);
    }
    // One error is enough, because a k beyond the layout's last allocation raises nothing.
    EXPECT_TRUE(raised);
    EXPECT_EQ(errorOf([&] {
                  utSetAllocationFailureForTest(0);
                  TextRun* chain = nullptr;
                  try {
                      PrepareLatexStringForDrawing(text, 0, 0, &chain);
                  } catch (...) {
                      // Failures go off before the rethrow, so that whoever handles the error can
                      // allocate again.
                      utSetAllocationFailureForTest(-1);
                      throw;
                  }
                  utSetAllocationFailureForTest(-1);
                  destroyStringPackage(chain);
              }),
              errorOf([] { nxErrMsg(18); }));
}

} // namespace
