// Invariants of the markup layout over random strings from fixed seeds
// (markup, letters, UTF-8 sequences and truncated ones): the frame stack is
// empty after each layout, and the runs' texts joined are the input with its
// markup removed and each symbol as its code (or the plain lines when the
// markup failed). Positions far outside 16 bits or NaN saturate.
#include <cmath>
#include <limits>
#include <random>

#include "layout_support.h"

namespace {

using TextMarkupInvariants = TextMarkupFixture;

struct Piece2 {
    const char* markup;   // as written
    const char* shown;    // what it draws
};

const Piece2 kPieces[] = {
    {"a", "a"}, {"b", "b"}, {"x", "x"}, {" ", " "}, {"^", ""}, {"_", ""}, {"{", ""}, {"}", ""},
    {"\\alpha", "\x61"}, {"\\int", "\xF2"}, {"\\bf", ""}, {"\\rm", ""}, {"\\fontsize{7}", ""},
    {"\\fontname{Courier}", ""}, {"\\\\", "\\"}, {"\\{", "{"}, {"\\^", "^"},
    {"\xC3\xA9", "\xC3\xA9"}, {"\xE2\x82\xAC", "\xE2\x82\xAC"}, {"\xE2\x82", "\xE2\x82"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"\xF0\x9F", "\xF0\x9F"}, {"\\newline", ""},
};

TEST_F(TextMarkupInvariants, RandomStringsKeepTheirCharacters)
{
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kPieces)) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    int texOk = 0, texFailed = 0;
    for (int round = 0; round < 400; ++round) {
        std::string markup, shown;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            const Piece2& p = kPieces[pick(random)];
            markup += p.markup;
            shown += p.shown;
        }
        SCOPED_TRACE(markup);
        text_store_HorizontalAlignment(text, round % 3);
        text_store_VerticalAlignment(text, round % 5);
        text_store_Rotation(text, (round * 37) % 360);
        const std::vector<Piece> runs = layout(markup.c_str(), round, -round);
        std::string joined;
        for (const Piece& r : runs)
            joined += r.text;
        if (get_text_TexFailed(text)) {
            ++texFailed;
            EXPECT_EQ(joined, markup);
        } else {
            ++texOk;
            EXPECT_EQ(joined, shown);
        }
        Rect box{};
        ComputeLatexStringBounds(text, &box);
        EXPECT_LE(box.left, box.right);
        EXPECT_LE(box.top, box.bottom);
    }
    EXPECT_GT(texOk, 50);
    EXPECT_GT(texFailed, 50);
}

TEST_F(TextMarkupInvariants, PositionsSaturateAtSixteenBits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double x, y;
        int rx, ry;
    } rows[] = {{1e300, -1e300, 32767, -32767}, {40000, -40000, 32767, -32767}, {nan, 5, 0, 5},
                {std::numeric_limits<double>::infinity(), nan, 32767, 0}, {100.7, -3.7, 100, -3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        const std::vector<Piece> runs = layout("ab", r.x, r.y);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].x, r.rx);
        EXPECT_EQ(runs[0].y, r.ry);
    }
    const std::vector<Piece> huge = layout("\\fontsize{2000000000}{x^y}");
    ASSERT_EQ(huge.size(), 2u);
    EXPECT_EQ(huge[1].y, -32767);
}

} // namespace
