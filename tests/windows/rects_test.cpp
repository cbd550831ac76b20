// The drawing stand-in's rectangle primitives on a small window: which pixels
// a Rect covers, exclusive-or drawing undoing itself, outlines touching each
// pixel once, line types, and clipping of far-off rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/wm.h"
#include "platform/ws.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

class WindowsRects : public ::testing::Test {
protected:
    void SetUp() override
    {
        methods = wm_Create();
        window = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(window, "drawing");
        wm_SetWindowRect(window, Rect{100, 100, 100 + kHeight, 100 + kWidth});
        wmEnsureSurface(window);   // made when first drawn: these cases read it before drawing
        ASSERT_EQ(wmSurfacePixelForTest(window, kWidth - 1, kHeight - 1), 0xFFFFFF) << "a white 40 by 30 surface";
        ASSERT_EQ(wmSurfacePixelForTest(window, kWidth, 0), -1);
    }
    void TearDown() override
    {
        for (ColorPtr c : colors)
            destroy_ColorPtr(c);
        wr_Destroy(window);
        wm_Destroy(methods);
        ws_ProcessPendingEvents(-1);
    }
    ColorPtr rgb(double r, double g, double b)
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, r, g, b);
        colors.push_back(c);
        return c;
    }
    long at(int x, int y) const { return wmSurfacePixelForTest(window, x, y); }
    std::vector<long> snapshot() const
    {
        std::vector<long> v;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                v.push_back(at(x, y));
        return v;
    }
    // A picture of several colours to draw over.
    void paintBackdrop()
    {
        wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
        wm_SetFGColorPtr(window, rgb(0.2, 0.4, 0.6));
        wm_PaintRect(window, Rect{0, 0, kHeight - 1, kWidth / 2});
        wm_SetFGColorPtr(window, rgb(1, 0, 0));
        wm_PaintRect(window, Rect{10, 15, 20, 30});
    }
    // Pixels that differ between two snapshots.
    static int changed(const std::vector<long>& a, const std::vector<long>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    WindowMethods* methods = nullptr;
    WindowRecord* window = nullptr;
    std::vector<ColorPtr> colors;
};

TEST_F(WindowsRects, PaintRectCoversItsRightAndBottomPixels)
{
    struct Case {
        Rect rect;
        int pixels;            // pixels painted
        int x0, y0, x1, y1;    // the painted block, inclusive (when pixels > 0)
    };
    const Case cases[] = {
        {{5, 10, 8, 14}, 5 * 4, 10, 5, 14, 8},
        {{7, 3, 7, 3}, 1, 3, 7, 3, 7},                                     // one pixel
        {{-5, -5, 2, 1}, 2 * 3, 0, 0, 1, 2},                               // clipped at the top left
        {{28, 38, 100, 100}, 2 * 2, 38, 28, 39, 29},                       // clipped at the bottom right
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kWidth * kHeight, 0, 0, kWidth - 1, kHeight - 1},
        {{8, 14, 5, 10}, 0, 0, 0, 0, 0},                                   // inverted: nothing
        {{0, 50, 10, 60}, 0, 0, 0, 0, 0},                                  // off the surface
    };
    wm_SetFGColorPtr(window, rgb(0, 0, 1));
    for (const Case& c : cases) {
        wm_SetFGColorPtr(window, rgb(1, 1, 1));
        wm_PaintRect(window, Rect{0, 0, kHeight, kWidth});   // white again
        wm_SetFGColorPtr(window, rgb(0, 0, 1));
        wm_PaintRect(window, c.rect);
        int painted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = c.pixels > 0 && x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                EXPECT_EQ(at(x, y), inside ? 0x0000FF : 0xFFFFFF)
                    << "rect {" << c.rect.top << "," << c.rect.left << "," << c.rect.bottom << "," << c.rect.right
                    << "} at " << x << "," << y;
                painted += at(x, y) == 0x0000FF;
            }
        EXPECT_EQ(painted, c.pixels);
    }
}

TEST_F(WindowsRects, ExclusiveOrDrawnTwiceRestoresEveryPixel)
{
    paintBackdrop();
    const std::vector<long> before = snapshot();
    ColorPtr fg = rgb(0, 0, 0);
    ColorPtr bg = rgb(1, 1, 1);
    wm_SetDrawMode(window, wmDRAW_XOR, bg);
    EXPECT_EQ(wm_GetDrawMode(window), wmDRAW_XOR);
    wm_SetFGColorPtr(window, fg);
    const Rect r{5, 10, 25, 35};   // over both colours and the white
    wm_PaintRect(window, r);
    // dest XOR (black XOR white): every channel inverted inside, nothing outside.
    EXPECT_EQ(at(10, 5), before[5 * kWidth + 10] ^ 0xFFFFFF);
    EXPECT_EQ(at(20, 15), 0x00FFFF) << "red inverted";
    EXPECT_EQ(at(35, 25), 0x000000) << "white inverted, bottom-right pixel included";
    EXPECT_EQ(at(36, 25), 0xFFFFFF);
    EXPECT_EQ(changed(before, snapshot()), 21 * 26);
    wm_PaintRect(window, r);
    EXPECT_EQ(changed(before, snapshot()), 0);

    // The mask is the foreground XOR the background given with the mode.
    wm_SetDrawMode(window, wmDRAW_XOR, rgb(0, 1, 0));
    wm_SetFGColorPtr(window, rgb(1, 1, 0));
    wm_PaintRect(window, Rect{0, 39, 0, 39});
    EXPECT_EQ(at(39, 0), 0xFFFFFF ^ 0xFF0000);
    wm_FrameRect(window, Rect{2, 2, 27, 37});
    wm_FrameRect(window, Rect{2, 2, 27, 37});
    wm_PaintRect(window, Rect{0, 39, 0, 39});
    EXPECT_EQ(changed(before, snapshot()), 0);
}

TEST_F(WindowsRects, OutlineTouchesEachRingPixelOnce)
{
    paintBackdrop();
    const std::vector<long> before = snapshot();
    wm_SetDrawMode(window, wmDRAW_XOR, rgb(1, 1, 1));
    wm_SetFGColorPtr(window, rgb(0, 0, 0));
    struct Case {
        Rect rect;
        int ring;   // pixels of the outline
    };
    const Case cases[] = {
        {{5, 10, 8, 14}, 2 * 5 + 2 * 2},
        {{3, 3, 3, 3}, 1},
        {{3, 4, 3, 20}, 17},   // one row
        {{2, 30, 22, 30}, 21},   // one column
        {{-3, -3, 10, 10}, 2 * 11 - 1},   // two sides cut off
    };
    for (const Case& c : cases) {
        wm_FrameRect(window, c.rect);
        const std::vector<long> now = snapshot();
        int inverted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                const bool onRing = x >= c.rect.left && x <= c.rect.right && y >= c.rect.top &&
                                    y <= c.rect.bottom &&
                                    (x == c.rect.left || x == c.rect.right || y == c.rect.top || y == c.rect.bottom);
                EXPECT_EQ(now[i], onRing ? (before[i] ^ 0xFFFFFF) : before[i])
                    << "rect {" << c.rect.top << "," << c.rect.left << "," << c.rect.bottom << "," << c.rect.right
                    << "} at " << x << "," << y;
                inverted += now[i] != before[i];
            }
        EXPECT_EQ(inverted, c.ring);
        wm_FrameRect(window, c.rect);
        EXPECT_EQ(changed(before, snapshot()), 0);
    }
}

TEST_F(WindowsRects, AWidePenFramesInsideTheRectangleOnce)
{
    // The pen's width in pixels becomes that many rings inside the Rect; a
    // Rect thinner than two widths is covered whole, each pixel once.
    paintBackdrop();
    const std::vector<long> before = snapshot();
    wm_SetDrawMode(window, wmDRAW_XOR, rgb(1, 1, 1));
    wm_SetFGColorPtr(window, rgb(0, 0, 0));
    struct Case {
        Rect rect;
        double pixels;   // the pen width asked for
        int width;       // pixels of the frame
    };
    const Case cases[] = {
        {{4, 4, 20, 30}, 3, 3},
        {{4, 4, 20, 30}, 0.5, 1},
        {{4, 4, 8, 30}, 4, 3},   // five rows: rings 0..2, the third is the middle row
        {{4, 4, 7, 30}, 6, 2},   // four rows: two rings cover them
    };
    for (const Case& c : cases) {
        wm_SetLineWidth(window, c.pixels / wm_PixelsPerPoint(window));
        ASSERT_EQ(wm_GetLineWidthPixels(window), std::max(1, static_cast<int>(c.pixels)));
        wm_FrameRect(window, c.rect);
        const std::vector<long> now = snapshot();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                const bool inside = x >= c.rect.left && x <= c.rect.right && y >= c.rect.top && y <= c.rect.bottom;
                const int edge = std::min({x - c.rect.left, c.rect.right - x, y - c.rect.top, c.rect.bottom - y});
                EXPECT_EQ(now[i], inside && edge < c.width ? (before[i] ^ 0xFFFFFF) : before[i])
                    << c.pixels << " pt at " << x << "," << y;
            }
        wm_FrameRect(window, c.rect);
        EXPECT_EQ(changed(before, snapshot()), 0) << c.pixels;
    }
    wm_SetLineWidth(window, 0.0);
}

TEST_F(WindowsRects, LineTypesPatternTheOutline)
{
    wm_SetFGColorPtr(window, rgb(0, 0, 0));
    const Rect r{2, 2, 27, 37};
    auto topRow = [&] {
        std::vector<bool> row;
        for (int x = r.left; x <= r.right; ++x)
            row.push_back(at(x, r.top) == 0);
        return row;
    };
    auto clear = [&] {
        wm_SetFGColorPtr(window, rgb(1, 1, 1));
        wm_PaintRect(window, Rect{0, 0, kHeight, kWidth});
        wm_SetFGColorPtr(window, rgb(0, 0, 0));
    };
    struct Case {
        int lineType;
        std::vector<bool> start;   // the first pixels of the top edge
    };
    const Case cases[] = {
        {wmLINE_SOLID, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {wmLINE_DASHED, {1, 1, 1, 1, 0, 0, 0, 0, 1}},
        {wmLINE_DOTTED, {1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {wmLINE_DASHDOT, {1, 1, 1, 1, 0, 0, 1, 0, 0}},
        {wmLINE_NONE, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        clear();
        wm_SetLineType(window, c.lineType);
        EXPECT_EQ(wm_GetLineType(window), c.lineType);
        wm_FrameRect(window, r);
        const std::vector<bool> row = topRow();
        EXPECT_EQ(std::vector<bool>(row.begin(), row.begin() + 9), c.start) << "line type " << c.lineType;
        EXPECT_EQ(at(20, 15), 0xFFFFFF) << "the inside stays";
    }
    wm_SetLineType(window, 99);
    EXPECT_EQ(wm_GetLineType(window), wmLINE_SOLID);
}

TEST_F(WindowsRects, FarOffOutlinesAreClippedWithoutWalkingThem)
{
    wm_SetFGColorPtr(window, rgb(0, 0, 0));
    wm_SetLineType(window, wmLINE_DASHED);
    // The whole int range: the ring lies off the surface (and is never walked pixel by pixel).
    wm_FrameRect(window, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    EXPECT_EQ(changed(std::vector<long>(kWidth * kHeight, 0xFFFFFF), snapshot()), 0);
    // A left edge on the surface, the others far away: the visible run of the left edge.
    wm_SetLineType(window, wmLINE_SOLID);
    wm_FrameRect(window, Rect{INT_MIN, 5, INT_MAX, INT_MAX});
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(at(5, y), 0) << y;
    EXPECT_EQ(at(6, 10), 0xFFFFFF);
}

TEST_F(WindowsRects, ColoursRoundAndABareRecordDrawsNothing)
{
    EXPECT_EQ(wm_GetLineType(window), wmLINE_SOLID);
    EXPECT_EQ(wm_GetLineType(nullptr), 0);
    wm_PaintRect(window, Rect{0, 0, 0, 0});
    EXPECT_EQ(at(0, 0), 0x000000) << "a new window draws black";
    // Components round to the nearest 8-bit step.
    wm_SetFGColorPtr(window, rgb(0.5, 1.0 / 255 * 0.4, 1.0));
    wm_PaintRect(window, Rect{0, 1, 0, 1});
    EXPECT_EQ(at(1, 0), 0x8000FF);
    // Modes other than exclusive-or and background (1) paint the colour.
    for (int mode : {3}) {
        wm_SetDrawMode(window, mode, nullptr);
        wm_SetFGColorPtr(window, rgb(0, 1, 0));
        wm_PaintRect(window, Rect{0, 2, 0, 2});
        EXPECT_EQ(at(2, 0), 0x00FF00) << "mode " << mode;
        wm_SetFGColorPtr(window, rgb(1, 1, 1));
        wm_PaintRect(window, Rect{0, 2, 0, 2});
    }
    // A record without a native window has nothing to draw on.
    WindowRecord* bare = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
    wm_PaintRect(bare, Rect{0, 0, 10, 10});
    wm_FrameRect(bare, Rect{0, 0, 10, 10});
    EXPECT_EQ(wmSurfacePixelForTest(bare, 0, 0), -1);
    wr_Destroy(bare);
}

} // namespace
