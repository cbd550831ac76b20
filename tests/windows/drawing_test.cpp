// The drawing stand-in's pen primitives over a window's surface: lines cover
// both end points, the exclusive-or mode turns each pixel into
// dest XOR (colour XOR background) and restores it when drawn twice, and the
// draw mode reads back. Runs under the offscreen platform.
#include <gtest/gtest.h>

#include "platform/wm.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"

namespace {

// Draws lines into a real window's surface and reads the pixels back from memory. Before each test
// the fixture builds the methods, the window record and the window in that order, makes three
// colours and fills the surface with white, so any changed pixel comes from the test. Each test
// sets a colour, moves the pen and draws to an end point. Teardown releases the colours first,
// then the window, its record and the methods.
class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        methods = wm_Create();
        window = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(window, "drawing");
        // The second and fourth numbers are horizontal: 140 - 100 gives the width of 40, and 130 -
        // 100 the height of 30.
        wm_SetWindowRect(window, Rect{100, 100, 130, 140});   // 40 by 30
        ws_ProcessPendingEvents(-1);
        white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1.0, 1.0, 1.0);
        // Keeps the value it is created with; the tests rely on that being black.
        black = create_ColorPtr();
        red = create_ColorPtr();
        set_ColorPtr_rgb(red, 1.0, 0.0, 0.0);
        wmEnsureSurface(window);   // made when first drawn: these cases read it before drawing
        window->surface.fill(0xFFFFFFFF);
    }
    void TearDown() override
    {
        destroy_ColorPtr(white);
        destroy_ColorPtr(black);
        destroy_ColorPtr(red);
        // The window goes before its record, and the record before the methods it was created
        // with.
        wm_DestroyWindow(window);
        wr_Destroy(window);
        wm_Destroy(methods);
        ws_ProcessPendingEvents(-1);
    }
    // Masks off the top byte, so expected values are plain red, green and blue.
    unsigned pixel(int x, int y) const { return window->surface.pixel(x, y) & 0xFFFFFFu; }

    WindowMethods* methods = nullptr;
    WindowRecord* window = nullptr;
    ColorPtr white = nullptr, black = nullptr, red = nullptr;
};

TEST_F(WindowDrawing, LinesCoverBothEndsInTheForegroundColour)
{
    ASSERT_EQ(window->surface.width(), 40);
    wm_SetFGColorPtr(window, red);
    wm_MoveTo(window, 2, 5);
    wm_LineTo(window, 10, 5);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(pixel(x, 5), x >= 2 && x <= 10 ? 0xFF0000u : 0xFFFFFFu) << "column " << x;
    // The rows above and below stay white, so the line is one pixel thick.
    EXPECT_EQ(pixel(6, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel(6, 6), 0xFFFFFFu);
    // The pen moved to the end: the next line starts there.
    wm_LineTo(window, 10, 8);
    for (int y = 5; y <= 8; ++y)
        EXPECT_EQ(pixel(10, y), 0xFF0000u) << "row " << y;
    EXPECT_EQ(pixel(10, 9), 0xFFFFFFu);
}

TEST_F(WindowDrawing, ExclusiveOrCombinesColourAndBackgroundAndUndoesItself)
{
    struct Case {
        const char* what;
        ColorPtr* foreground;
        ColorPtr* background;
        unsigned dest;
        unsigned expected;
    };
    // For the grey case, red XOR white is 0x00FFFF, and 0x808080 XOR 0x00FFFF gives 0x807F7F.
    const Case cases[] = {
        {"black over white makes white black", &black, &white, 0xFFFFFF, 0x000000},
        {"white over black makes black white", &white, &black, 0x000000, 0xFFFFFF},
        {"red over white", &red, &white, 0xFFFFFF, 0xFF0000},
        {"red over white on grey", &red, &white, 0x808080, 0x807F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->surface.fill(0xFF000000u | c.dest);
        wm_SetDrawMode(window, wmDRAW_XOR, *c.background);
        EXPECT_EQ(wm_GetDrawMode(window), wmDRAW_XOR);
        wm_SetFGColorPtr(window, *c.foreground);
        wm_MoveTo(window, 0, 3);
        wm_LineTo(window, 39, 3);
        EXPECT_EQ(pixel(0, 3), c.expected);
        EXPECT_EQ(pixel(39, 3), c.expected);
        EXPECT_EQ(pixel(20, 2), c.dest) << "other rows untouched";
        // The first line left the pen at column 39, so it has to go back to draw the same pixels.
        // Applying the same XOR value twice cancels out.
        wm_MoveTo(window, 0, 3);
        wm_LineTo(window, 39, 3);
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(x, 3), c.dest) << "drawn twice restores column " << x;
    }
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    EXPECT_EQ(wm_GetDrawMode(window), wmDRAW_NORMAL);
}

TEST_F(WindowDrawing, FarCoordinatesAndNullWindowsAreHarmless)
{
    wm_SetFGColorPtr(window, black);
    // The line is 4000000000 pixels long, more than a 32-bit int can hold, yet both edge columns
    // of the window must still be painted.
    wm_MoveTo(window, -2000000000, 7);
    wm_LineTo(window, 2000000000, 7);
    EXPECT_EQ(pixel(0, 7), 0u);
    EXPECT_EQ(pixel(39, 7), 0u);
    // With a null window the setters and pen calls have to return without effect, and the draw
    // mode reads as 0.
    wm_SetDrawMode(nullptr, wmDRAW_XOR, white);
    wm_SetFGColorPtr(nullptr, white);
    wm_MoveTo(nullptr, 0, 0);
    wm_LineTo(nullptr, 1, 1);
    EXPECT_EQ(wm_GetDrawMode(nullptr), 0);
}

} // namespace
