// Text drawn at the pen: placed by the alignment as the extent measures it,
// turned about the pen by the rotation, and Symbol codes drawn as their
// mapped characters.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/wm.h"
#include "platform/wm/text.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"

namespace {

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws_SetScreenPixelsPerPoint(96.0 / 72.0);
        methods = wm_Create();
        window = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(window, "text");
        wm_SetWindowRect(window, Rect{100, 100, 220, 220});   // 120 by 120
        ws_ProcessPendingEvents(-1);
        wmEnsureSurface(window);
        font = create_font();
        font_set_size(font, 20);
        wm_SetWindowFont(window, font);
        clear();
    }
    void TearDown() override
    {
        wm_SetWindowFont(window, nullptr);
        destroy_font(font);
        wm_DestroyWindow(window);
        wr_Destroy(window);
        wm_Destroy(methods);
        ws_ProcessPendingEvents(-1);
    }
    void clear() { window->surface.fill(0xFFFFFFFF); }
    // The box of the non-white pixels: {top, left, bottom, right}, or all -1.
    Rect ink() const
    {
        Rect r{-1, -1, -1, -1};
        const QImage& s = window->surface;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((s.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
                    if (r.top < 0 || y < r.top) r.top = y;
                    if (r.bottom < 0 || y > r.bottom) r.bottom = y;
                    if (r.left < 0 || x < r.left) r.left = x;
                    if (r.right < 0 || x > r.right) r.right = x;
                }
        return r;
    }
    WindowMethods* methods = nullptr;
    WindowRecord* window = nullptr;
    FontPtr font = nullptr;
};

TEST_F(TextDrawing, AlignmentAndRotationPlaceTheInk)
{
    wm_MoveTo(window, 60, 60);
    wm_SetTextAlignment(window, 0, 3);
    wm_DrawString(window, "HH");
    const Rect flat = ink();
    ASSERT_GE(flat.left, 0);
    EXPECT_GE(flat.left, 60);
    EXPECT_LE(flat.left, 62);
    EXPECT_LE(flat.bottom, 60) << "capital letters stand on the baseline";
    EXPECT_GE(flat.bottom, 58);
    Rect extent{};
    wm_GetTextExtent(window, "HH", &extent);
    EXPECT_LE(flat.right, 60 + extent.right);

    clear();
    wm_SetTextAlignment(window, 2, 0);   // right, top: the ink lies left of and below the pen
    wm_DrawString(window, "HH");
    const Rect rt = ink();
    EXPECT_LE(rt.right, 60);
    EXPECT_GE(rt.top, 60);

    clear();
    wm_SetTextAlignment(window, 0, 3);
    wm_SetTextRotation(window, 90);   // the text runs upwards, its letters to the left of the pen
    wm_DrawString(window, "HH");
    const Rect up = ink();
    EXPECT_LE(up.right, 60);
    EXPECT_GE(up.right, 58);
    EXPECT_LE(up.bottom, 60);
    EXPECT_NEAR(60 - up.top, flat.right - 60, 2) << "its length lies along the column";
    wm_SetTextRotation(window, 0);
}

TEST_F(TextDrawing, SymbolCodesDrawTheirMappedCharacters)
{
    wm_MoveTo(window, 20, 60);
    FontPtr sans = create_font();
    font_set_name(sans, "DejaVu Sans");
    font_set_size(sans, 20);
    wm_SetWindowFont(window, sans);
    wm_DrawString(window, "\xCE\xB1\xE2\x88\xAB");   // alpha, integral
    const QImage expected = window->surface.copy();
    clear();
    FontPtr symbol = create_font();
    font_set_name(symbol, "Symbol");
    font_set_size(symbol, 20);
    wm_SetWindowFont(window, symbol);
    wm_DrawString(window, "a\xF2");
    EXPECT_TRUE(window->surface == expected);
    clear();
    wm_DrawString(window, "\x80");
    EXPECT_EQ(ink().left, -1) << "an undefined position draws nothing";
    wm_SetWindowFont(window, font);
    destroy_font(sans);
    destroy_font(symbol);
}

TEST_F(TextDrawing, ExclusiveOrTextUndoesItself)
{
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    wm_SetDrawMode(window, wmDRAW_XOR, white);
    wm_MoveTo(window, 10, 60);
    wm_DrawString(window, "Hello");
    EXPECT_GE(ink().left, 0);
    wm_DrawString(window, "Hello");
    EXPECT_EQ(ink().left, -1);
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    destroy_ColorPtr(white);
}

} // namespace
