// Helpers of the markup layout tests: a started library with fixed font
// metrics at 1 pixel per point, a text object, and its runs as values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure/figure_support.h"
#include "plot/latex_layout.h"
#include "plot/text.h"
#include "platform/wm/text.h"
#include "platform/ws.h"

// One run copied out by value, so a result can still be compared after its chain is destroyed.
// Equality covers the fields exactly, the double size included.
struct Piece {
    std::string text;
    int x, y;
    double size;
    std::string name;
    int weight, angle;
    bool operator==(const Piece&) const = default;
};

inline void PrintTo(const Piece& r, std::ostream* os)
{
    *os << "{\"" << r.text << "\" (" << r.x << ", " << r.y << ") " << r.size << " " << r.name << " w"
        << r.weight << " a" << r.angle << "}";
}

// Follows the chain in its own order, which the tests rely on when they index runs; a null chain
// gives an empty vector.
inline std::vector<Piece> runsOf(const TextRun* chain)
{
    std::vector<Piece> out;
    for (const TextRun* r = chain; r; r = r->next)
        out.push_back(Piece{r->text, r->x, r->y, font_get_size(r->font), font_get_name(r->font),
                          font_get_weight(r->font), font_get_angle(r->font)});
    return out;
}

class TextMarkupFixture : public FigureTest {
protected:
    GObject* text = nullptr;
    double oldPixelsPerPoint = 0;
    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(72);
        FigureTest::SetUp();
        // Saved here because the next line overwrites it; TearDown puts it back for the tests that
        // follow.
        oldPixelsPerPoint = ws_GetScreenPixelsPerPoint();
        ws_SetScreenPixelsPerPoint(1.0);
        wmSetFixedFontMetricsForTest(6, 10, 3, 15, 7);
        text = static_cast<GObject*>(text_Create());
        // Alignment 3 adds no vertical offset, so the first baseline lies exactly at the y passed
        // to layout().
        text_store_VerticalAlignment(text, 3);
    }
    void TearDown() override
    {
        goDestroyOp(text);
        wmSetFixedFontMetricsForTest(0, 0, 0, 0, 0);
        ws_SetScreenPixelsPerPoint(oldPixelsPerPoint);
        wsSetScreenPixelsPerInchForTest(0);
        FigureTest::TearDown();
    }
    // Storing the String also lets a failed markup be tried again, even when the text is
    // unchanged; layoutAgain() alone keeps the failed state.
    std::vector<Piece> layout(const char* string, double x = 0, double y = 0)
    {
        set_text_String_cstr(text, string);
        return layoutAgain(x, y);
    }
    std::vector<Piece> layoutAgain(double x = 0, double y = 0)
    {
        TextRun* chain = nullptr;
        EXPECT_EQ(PrepareLatexStringForDrawing(text, x, y, &chain), 0);
        // The values are copied before the chain is freed, since the runs' text and fonts are read
        // through it.
        std::vector<Piece> runs = runsOf(chain);
        destroyStringPackage(chain);
        EXPECT_EQ(latexFrameDepthForTest(), 0) << "the frame stack is empty after a layout";
        return runs;
    }
};
