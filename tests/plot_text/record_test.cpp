// The text record (creation, String stores, destruction) and the markup's
// command table and its first-match lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "figure/figure_support.h"
#include "plot/latex_commands.h"
#include "plot/text.h"
#include "platform/ut.h"

namespace {

// Adds nothing to FigureTest. The name groups the tests that create real text objects, while the
// command-table tests further down are plain TESTs because they need no figure.
class TextMarkupRecord : public FigureTest {};

// Copies the stored lines into std::strings so that a whole String compares in one step. A null
// list, as on a fresh record, gives an empty vector.
std::vector<std::string> lines(GObject* text)
{
    std::vector<std::string> out;
    const NStrings* s = textData(text)->string;
    for (int i = 0; s && i < s->count; ++i)
        out.push_back(s->strings[i]);
    return out;
}

TEST_F(TextMarkupRecord, CreateGivesAZeroedRecordWithFontsAndDataUnits)
{
    // Font checks are relative to this baseline, so fonts held elsewhere in the process do not
    // matter.
    const long fontsBefore = wm_FontLiveCountForTest();
    auto* text = static_cast<GObject*>(text_Create());
    TextClassData* d = textData(text);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->font, nullptr);
    EXPECT_NE(d->secondFont, nullptr);
    EXPECT_NE(d->font, d->secondFont);
    EXPECT_EQ(wm_FontLiveCountForTest(), fontsBefore + 2);
    EXPECT_EQ(d->position.units, 6);
    EXPECT_EQ(d->texFailed, 0);
    EXPECT_EQ(d->string, nullptr);
    ASSERT_NE(d->color, nullptr) << "the factory Color is applied at creation";
    // With components from 0 to 1, a sum of 3 can only be white.
    EXPECT_EQ(get_ColorPtr_red(d->color) + get_ColorPtr_green(d->color) + get_ColorPtr_blue(d->color), 3.0);
    EXPECT_EQ(d->rotation, 0.0);
    EXPECT_EQ(d->horizontalAlignment, 0);
    EXPECT_EQ(d->interpreter, 0);
    EXPECT_TRUE(text->flags & goFLAG_IS2D);
    EXPECT_EQ(get_text_font(text), d->font);
    // Gives the record a line list to own as well, so that the destroy runs on a text with
    // content.
    set_text_String_cstr(text, "a\nb");
    goDestroyOp(text);
    EXPECT_EQ(wm_FontLiveCountForTest(), fontsBefore) << "Destroy frees both fonts";
}

TEST_F(TextMarkupRecord, StoreStringSplitsCopiesAndClearsTexFailed)
{
    auto* text = static_cast<GObject*>(text_Create());
    // Set to 1 first, so that the 0 read after the store must come from the store and not from
    // creation.
    set_text_TexFailed(text, 1);
    EXPECT_EQ(get_text_TexFailed(text), 1);
    NStrings* list = create_NStrings(2, nsCELL_ARRAY);
    utFree(list->strings[0]);
    list->strings[0] = utStrdup("one\ntwo");
    utFree(list->strings[1]);
    list->strings[1] = utStrdup("three");
    text_StoreString(text, list);
    EXPECT_EQ(get_text_TexFailed(text), 0);
    // Two entries become three lines: the newline splits the first entry into "one" and "two", and
    // "three" follows unchanged.
    EXPECT_EQ(lines(text), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(textData(text)->string->kind, nsCELL_ARRAY);
    EXPECT_NE(textData(text)->string, list) << "a copy";
    // The source list is freed before the text is read again; the three lines must survive because
    // the text holds its own copy.
    free_NStrings(list);
    EXPECT_EQ(lines(text).size(), 3u);

    set_text_TexFailed(text, 1);
    set_text_String_cstr(text, "x^2");
    EXPECT_EQ(get_text_TexFailed(text), 0);
    EXPECT_EQ(lines(text), (std::vector<std::string>{"x^2"}));
    text_store_HorizontalAlignment(text, 2);
    text_store_VerticalAlignment(text, 4);
    text_store_Rotation(text, 90);
    text_store_Interpreter(text, 1);
    EXPECT_EQ(textData(text)->horizontalAlignment, 2);
    EXPECT_EQ(textData(text)->verticalAlignment, 4);
    EXPECT_EQ(textData(text)->rotation, 90);
    EXPECT_EQ(textData(text)->interpreter, 1);
    goDestroyOp(text);
}

TEST_F(TextMarkupRecord, CreateFailingMidwayLeaksNothing)
{
    const long fontsBefore = wm_FontLiveCountForTest();
    for (long k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        utSetAllocationFailureForTest(k);
        // Stays null when text_Create throws, since the assignment is then never reached. If
        // creation succeeds in spite of the armed failure, the object is destroyed below.
        GObject* made = nullptr;
        try {
            made = static_cast<GObject*>(text_Create());
        } catch (const nxError&) {
        }
        // Disarmed before the destroy and the font check, so that the injected failure cannot hit
        // them.
        utSetAllocationFailureForTest(-1);
        if (made)
            goDestroyOp(made);
        EXPECT_EQ(wm_FontLiveCountForTest(), fontsBefore);
    }
}

TEST(TextMarkupCommands, TableHasTheRowsInOrder)
{
    EXPECT_EQ(kLatexCommandCount, 116);
    // The row after the last counted one ends the table. It shares kind 11 with the symbol rows,
    // so the empty name and the code 255 set it apart, not the kind.
    const LatexCommand& end = LatexCommandTable[kLatexCommandCount];
    EXPECT_EQ(end.kind, 11);
    EXPECT_STREQ(end.name, "");
    EXPECT_EQ(end.code, 255);
    const char* escapes[] = {"^", "_", "{", "}", "\\"};
    const int escapeCodes[] = {94, 95, 123, 125, 92};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(LatexCommandTable[i].kind, i);
        EXPECT_STREQ(LatexCommandTable[i].name, escapes[i]);
        EXPECT_EQ(LatexCommandTable[i].code, escapeCodes[i]);
    }
    const char* fonts[] = {"rm", "bf", "it", "sl", "fontname", "fontsize", "newline"};
    // Kind 11 is skipped because the symbol rows use it: "newline" stands in row 11 but has kind
    // 12.
    const int fontKinds[] = {5, 6, 7, 8, 9, 10, 12};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(LatexCommandTable[5 + i].name, fonts[i]);
        EXPECT_EQ(LatexCommandTable[5 + i].kind, fontKinds[i]);
    }
    int symbols = 0;
    for (int i = 12; i < kLatexCommandCount; ++i)
        symbols += LatexCommandTable[i].kind == 11;
    // 5 escapes and 7 font or layout commands fill rows 0 to 11, and 116 - 12 = 104, so every
    // remaining row must be a symbol.
    EXPECT_EQ(symbols, 104);
    EXPECT_STREQ(LatexCommandTable[12].name, "alpha");
    EXPECT_STREQ(LatexCommandTable[kLatexCommandCount - 1].name, "rangle");
    EXPECT_EQ(LatexCommandTable[kLatexCommandCount - 1].code, 241);
}

// A name matches as a prefix and the first row wins, so order matters: "int" and "infty" must
// stand before "in", and "omega" before "o", or the shorter name would take them. "on" has no row
// of its own and falls to "o". Case counts, so "Alpha" finds nothing, and the end row's empty name
// must not match although it starts any text.
TEST(TextMarkupCommands, FirstRowWhoseWholeNameStartsTheTextMatches)
{
    struct Row {
        const char* text;
        const char* name;   // null: no match
        int code;
    } rows[] = {
        {"alpha", "alpha", 97}, {"alphabet", "alpha", 97}, {"int", "int", 242},
        {"in", "in", 206},      {"infty", "infty", 165},  {"on", "o", 111},
        {"omega", "omega", 119}, {"0", "0", 198},          {"oslash", "oslash", 198},
        {"rmx", "rm", 0},       {"it", "it", 0},          {"iota", "iota", 105},
        {"^", "^", 94},         {"\\", "\\", 92},         {"foo", nullptr, 0},
        {"", nullptr, 0},       {"Alpha", nullptr, 0},    {"vartheta", "vartheta", 74},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const LatexCommand* c = latexLookupCommand(r.text);
        if (!r.name) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->name, r.name);
        EXPECT_EQ(c->code, r.code);
    }
}

} // namespace
