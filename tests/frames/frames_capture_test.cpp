// Capture on the true-colour display: rectangles against known pixels, the
// old form's column, figures deleted or without a window during capture.
#include <QImage>

#include "figure/movie_frame.h"
#include "frames_fixture.h"
#include "platform/wm/window_record.h"

namespace {

using frames::FramesTest;

class FramesCapture : public FramesTest {
protected:
    // A 40-by-30 figure, drawn.
    void makeFigure(const char* color = "[0 0 1]")
    {
        ok(std::string("f = figure('Color', ") + color + ", 'Position', [100 100 40 30]);");
        pump();
        w = window("f");
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->surface.isNull());
    }
    // cdata(row, column, :) (1-based) of a new-form frame variable as 0xRRGGBB.
    long pixel(const std::string& frame, size_t row, size_t column)
    {
        nxArray* f = in.variable(frame);
        nxArray* c = f ? nxGetField(f, 0, "cdata") : nullptr;
        if (!c || nxGetNumberOfDimensions(c) != 3)
            return -1;
        const size_t h = nxGetDimensions(c)[0], wd = nxGetDimensions(c)[1];
        const auto* b = static_cast<const uint8_t*>(nxGetData(c));
        const size_t at = (row - 1) + h * (column - 1);
        return static_cast<long>(b[at]) << 16 | static_cast<long>(b[at + h * wd]) << 8 | b[at + 2 * h * wd];
    }
    WindowRecord* w = nullptr;
};

TEST_F(FramesCapture, RectanglesComeBackWithTheirPixelsInPlace)
{
    makeFigure();
    // Known pixels straight into the window's picture (x the column, y the row from the top).
    w->surface.setPixel(2, 6, 0xFFFF0000);     // the rectangle's top-left
    w->surface.setPixel(13, 25, 0xFF00FF00);   // its bottom-right
    w->surface.setPixel(12, 20, 0xFFFFFF00);
    w->surface.setPixel(1, 6, 0xFFFF00FF);     // just outside, left
    w->surface.setPixel(2, 26, 0xFFFF00FF);    // just outside, below
    // [left bottom width height]: columns 2..13, rows 30 - (20 + 5 - 1) = 6 .. 25.
    ok("F = getframe(f, [3 5 12 20]); sz = size(F.cdata);");
    EXPECT_EQ(numbers("sz"), (std::vector<double>{20, 12, 3}));
    EXPECT_EQ(pixel("F", 1, 1), 0xFF0000);
    EXPECT_EQ(pixel("F", 20, 12), 0x00FF00);
    EXPECT_EQ(pixel("F", 15, 11), 0xFFFF00);
    EXPECT_EQ(pixel("F", 2, 1), 0x0000FF);
    EXPECT_EQ(pixel("F", 20, 1), 0x0000FF);

    // The whole client area, bottom-left pixel at row 30.
    w->surface.setPixel(0, 29, 0xFF123456);
    ok("G = getframe(f);");
    EXPECT_EQ(pixel("G", 30, 1), 0x123456);
}

TEST_F(FramesCapture, AScreenClipsTheNewFormButNotTheOld)
{
    makeFigure();
    const Rect client = wm_GetWindowRect(w);
    // A screen that ends 10 columns and 5 rows into the window.
    wsSetScreenSizeForTest(client.left + 10, client.top + 5);
    ok("F = getframe(f); sz = size(F.cdata);");
    EXPECT_EQ(numbers("sz"), (std::vector<double>{5, 10, 3}));
    oldFormat();
    ok("c = getframe(f); rows = size(c, 1);");
    EXPECT_EQ(number("rows"), static_cast<double>(movieFrameRows(40, 30)));
    svSetFeatureValue("NewMovieFormat", 1);
    wsSetScreenSizeForTest(client.left - 1, client.top + 5);
    EXPECT_EQ(run("getframe(f)"), "The rectangle passed to getframe must be at least partially on screen");
    wsSetScreenSizeForTest(0, 0);
}

TEST_F(FramesCapture, OldFormColumnOfATenByTwentyCapture)
{
    oldFormat();
    ok("f = figure('Color', [1 0 0], 'Position', [100 100 20 10]); c = getframe(f);");
    std::vector<size_t> d = dims("c");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], 413u);
    EXPECT_EQ(d[1], 1u);
    nxArray* c = in.variable("c");
    const double* col = nxGetPr(c);
    EXPECT_EQ(col[0], 20);
    EXPECT_EQ(col[1], 10);
    uint32_t a, b;
    movieFrameGetPair(col, 2, &a, &b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
    movieFrameGetPair(col, 3, &a, &b);
    EXPECT_EQ(a, 0u);   // no system colours on the true-colour display
    EXPECT_EQ(b, 1u);   // one colour seen
    float rgb[3];
    movieFrameGetColor(col, 0, rgb);
    EXPECT_EQ(rgb[0], 1.0f);
    EXPECT_EQ(rgb[1], 0.0f);
    for (size_t i = 0; i < 200; ++i)
        ASSERT_EQ(movieFrameGetPixel(col, i), 0) << i;
    // The frame converts back with the current figure's colormap in front.
    ok("[X, map] = frame2im(c); n = size(map, 1); top = map(X(1, 1), :); same = all(X(:) == X(1));");
    EXPECT_EQ(number("n"), 65);
    EXPECT_EQ(numbers("top"), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(number("same"), 1);
    // Black and white were fixed colours for the capture only.
    GObject* fig = object("f");
    ok("c2 = getframe(f);");
    const int fixedAfter = get_ColortablePtr_fixed_length(wm_GetColortable(gf_window(fig)));
    ok("c3 = getframe(f);");
    EXPECT_EQ(get_ColortablePtr_fixed_length(wm_GetColortable(gf_window(fig))), fixedAfter);
}

TEST_F(FramesCapture, TooManyColoursAreRefused)
{
    oldFormat();
    makeFigure();
    const int fixedBefore = get_ColortablePtr_fixed_length(wm_GetColortable(w));
    ok("set(f, 'Colormap', repmat(linspace(0, 1, 255)', 1, 3));");
    EXPECT_EQ(run("[X, map] = getframe(f);"), "Can't record movie data with more than 256 colors yet");
    EXPECT_EQ(get_ColortablePtr_fixed_length(wm_GetColortable(w)), fixedBefore);
    ok("set(f, 'Colormap', [0 0 0; 1 1 1]); [X, map] = getframe(f); top = map(X(1, 1), :);");
    EXPECT_EQ(numbers("top"), (std::vector<double>{0, 0, 1}));
}

TEST_F(FramesCapture, AFigureDeletedDuringCaptureEndsBothForms)
{
    for (const char* form : {"F = getframe(f);", "[X, map] = getframe(f);"}) {
        SCOPED_TRACE(form);
        makeFigure();
        wmPostCloseRequestForTest(w);
        EXPECT_EQ(run(form), "Figure destroyed during getframe");
        ok("alive = ishandle(f);");
        EXPECT_EQ(number("alive"), 0);
    }
    // An older error is never the old form's answer; one raised while the
    // events are handled is.
    makeFigure();
    EXPECT_EQ(run("error('an older error');"), "an older error");
    wmPostCloseRequestForTest(w);
    EXPECT_EQ(run("[X, map] = getframe(f);"), "Figure destroyed during getframe");
    makeFigure();
    ok("set(f, 'CloseRequestFcn', 'delete(gcbf); error(''closing failed'');');");
    wmPostCloseRequestForTest(w);
    EXPECT_EQ(run("[X, map] = getframe(f);"), "closing failed");
    makeFigure();
    ok("set(f, 'CloseRequestFcn', 'delete(gcbf); error(''closing failed'');');");
    wmPostCloseRequestForTest(w);
    EXPECT_EQ(run("F = getframe(f);"), "Figure destroyed during getframe");
}

TEST_F(FramesCapture, AFigureWithoutItsNativeWindowGivesEmptyFrames)
{
    makeFigure();
    wm_DestroyWindow(w);
    ok("F = getframe(f); c = class(F); e = isempty(F.cdata) && isempty(F.colormap); n = numel(F);"
       "[X, map] = getframe(f); sx = size(X); sm = size(map); col = getframe(f, [1 1 2 2]);");
    EXPECT_EQ(text("c"), "struct");
    EXPECT_EQ(number("e"), 1);
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(numbers("sx"), (std::vector<double>{0, 1}));
    EXPECT_EQ(numbers("sm"), (std::vector<double>{0, 1}));
    oldFormat();
    ok("col = getframe(f); sc = size(col);");
    EXPECT_EQ(numbers("sc"), (std::vector<double>{0, 1}));
}

} // namespace
