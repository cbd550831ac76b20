// Capture on the emulated palette display: the new form's indices and
// colormap, and the old form's remapping of pixel values (leading system
// values scaled, the others numbered in the order they are first seen).
#include "frames_fixture.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/window_record.h"

namespace {

using frames::FramesTest;

// Each test runs on an 8-bit display. makeFigure has to come before setValues, because it fills in
// w, table and s, on which the pixel values in the tests are built.
class FramesPalette : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        // The depth is switched before a test body creates its figure, so that the window gets an
        // index surface to capture.
        wmSetScreenDepthForTest(8);
    }
    void makeFigure()
    {
        // Eight pixels wide and six high, which a capture reports as size [6 8]. The colormap's
        // red, green and grey take table entries s, s + 1 and s + 2.
        ok("f = figure('Color', [0 0 1], 'Position', [100 100 8 6], 'Colormap', [1 0 0; 0 1 0; 0.5 0.5 0.5]);");
        pump();
        w = window("f");
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->surface.isNull());
        table = wm_GetColortable(w);
        s = get_ColortablePtr_system_length(table);
    }
    // Pixel values straight into the window's index surface (row by row).
    void setValues(std::initializer_list<std::pair<int, int>> values, int rest)
    {
        const size_t width = static_cast<size_t>(w->surface.width());
        // Offsets count row * width + column, so with a width of 8, offset 5 is the sixth pixel of
        // the top row and offset 8 starts the second row.
        w->indexSurface.assign(width * w->surface.height(), static_cast<int16_t>(rest));
        for (auto [at, v] : values)
            w->indexSurface[static_cast<size_t>(at)] = static_cast<int16_t>(v);
    }
    WindowRecord* w = nullptr;
    ColortablePtr table = nullptr;
    int s = 0;
};

TEST_F(FramesPalette, NewFormIsIndexedWithTheShownColours)
{
    makeFigure();
    // cdata holds 0-based table values, hence the + 1 to reach a colormap row: value 16 is row 17.
    ok("F = getframe(f); sz = size(F.cdata); c = class(F.cdata); top = F.colormap(double(F.cdata(1, 1)) + 1, :);"
       "n = size(F.colormap, 1); red = F.colormap(17, :);");
    EXPECT_EQ(numbers("sz"), (std::vector<double>{6, 8}));
    EXPECT_EQ(text("c"), "uint8");
    EXPECT_EQ(numbers("top"), (std::vector<double>{0, 0, 1}));   // the painted background
    // The new form returns the whole table, used or not: system entries, then the three colormap
    // colours, then the fixed ones.
    EXPECT_EQ(number("n"), s + 3 + get_ColortablePtr_fixed_length(table));
    EXPECT_EQ(numbers("red"), (std::vector<double>{1, 0, 0}));   // the first colormap colour after 16 system ones
    // Values written into the surface come back unshifted in the new form. F.cdata(1:2, 1) reads
    // offsets 0 and 8.
    setValues({{0, s + 1}}, s);
    ok("F = getframe(f); v = double(F.cdata(1:2, 1));");
    EXPECT_EQ(numbers("v"), (std::vector<double>{s + 1, s}));
}

TEST_F(FramesPalette, ZbufferFiguresCaptureTheirIndexSurface)
{
    // X from the two-output call is 1-based and indexes map directly, while F.cdata needs the + 1.
    ok("f = figure('Color', [0.6 0.2 0.4], 'Renderer', 'zbuffer', 'Position', [100 100 8 6]); drawnow;"
       "F = getframe(f); top = F.colormap(double(F.cdata(1, 1)) + 1, :); same = all(F.cdata(:) == F.cdata(1));"
       "[X, map] = getframe(f); old = map(X(6, 8), :);");
    w = window("f");
    ASSERT_NE(w, nullptr);
    EXPECT_GE(wmIndexSurfacePixel(w, 0, 0), 0);   // drawn through the palette
    EXPECT_EQ(number("same"), 1);
    std::vector<double> top = numbers("top"), old = numbers("old");
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(old.size(), 3u);
    const double want[3] = {0.6, 0.2, 0.4};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(top[c], want[c], 0.5 / 255) << c;   // packed to bytes
        EXPECT_DOUBLE_EQ(old[c], want[c]) << c;
    }
}

TEST_F(FramesPalette, OldFormRemapsLeadingAndFirstSeenValues)
{
    oldFormat();
    makeFigure();
    const int l = get_ColortablePtr_colormap_length(table);
    // The literal row numbers expected below hold just for 16 system entries and a three-colour
    // map, so a different table stops the test here.
    ASSERT_EQ(s, 16);
    ASSERT_EQ(l, 3);
    // Row 0: system 3, colormap 1 (green), fixed 0, colormap 1 again, system 12; the rest colormap 2.
    setValues({{0, 3}, {1, s + 1}, {2, s + l}, {3, s + 1}, {4, 12}}, s + 2);
    ok("[X, map] = getframe(f); row = X(1, 1:6); rest = all(all(X(2:end, :) == 19));"
       "n = size(map, 1); sys = map(13, :); green = map(17, :); fixed0 = map(18, :); grey = map(19, :);");
    // System values 3 and 12 become 4 and 13. Green is the first other value seen and gets 17,
    // fixed 0 gets 18, the second green reuses 17 and grey gets 19. The scan must go along the
    // rows: going down column 1 first would meet grey before green.
    EXPECT_EQ(numbers("row"), (std::vector<double>{4, 17, 18, 17, 13, 19}));
    EXPECT_EQ(number("rest"), 1);
    // 16 system rows plus the three values seen; red is not used by a pixel and gets no row.
    EXPECT_EQ(number("n"), 19);
    EXPECT_EQ(numbers("sys"), (std::vector<double>{0, 0, 1}));   // system colour 12
    EXPECT_EQ(numbers("green"), (std::vector<double>{0, 1, 0}));
    double rgb[3];
    ASSERT_TRUE(wmColortableEntry(table, s + l, rgb));
    EXPECT_EQ(numbers("fixed0"), (std::vector<double>{rgb[0], rgb[1], rgb[2]}));
    EXPECT_EQ(numbers("grey"), (std::vector<double>{0.5, 0.5, 0.5}));
}

TEST_F(FramesPalette, OldFormValueBeyondTheTableWarnsAndGivesEmptyOutputs)
{
    oldFormat();
    makeFigure();
    setValues({{5, 250}}, s);
    std::vector<std::string> warnings;
    nxWarningHandler old = nxSetWarningHandler([&](const char* t) { warnings.push_back(t); });
    ok("[X, map] = getframe(f); sx = size(X); sm = size(map); c = getframe(f); sc = size(c);");
    // The handler refers to the local vector, so the old one is put back before that vector goes
    // away.
    nxSetWarningHandler(old);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Movie pixel value out of range", "Movie pixel value out of range"}));
    EXPECT_EQ(numbers("sx"), (std::vector<double>{0, 1}));
    EXPECT_EQ(numbers("sm"), (std::vector<double>{0, 1}));
    EXPECT_EQ(numbers("sc"), (std::vector<double>{0, 1}));
}

TEST_F(FramesPalette, OldFormRectanglePartlyOutsideReadsZeroThere)
{
    oldFormat();
    makeFigure();
    // With the whole window set to green, a pixel read from inside it must give 17.
    setValues({}, s + 1);
    // Columns -3..4 and rows 6 - (6 + 4 - 1) = -3 .. 2: the window's pixels only below and right of (0, 0).
    ok("[X, map] = getframe(f, [-2 4 8 6]); sz = size(X); corner = X(1, 1); inside = X(4, 4); black = map(1, :);"
       "outside = all(all(X(1:3, :) == 1));");
    EXPECT_EQ(number("outside"), 1);
    EXPECT_EQ(numbers("sz"), (std::vector<double>{6, 8}));
    EXPECT_EQ(number("corner"), 1);   // pixel value 0, a system colour
    // Column 1 is x = -3 and row 1 is y = -3, so X(4, 4) is the window's top left pixel.
    EXPECT_EQ(number("inside"), 17);
    EXPECT_EQ(numbers("black"), (std::vector<double>{0, 0, 0}));
}

TEST_F(FramesPalette, TooManyColoursAreRefused)
{
    oldFormat();
    makeFigure();
    // 254 colours alone would fit in 256; with 16 system entries the table needs at least 270.
    ok("set(f, 'Colormap', repmat(linspace(0, 1, 254)', 1, 3));");
    EXPECT_EQ(run("c = getframe(f);"), "Can't record movie data with more than 256 colors yet");
}

} // namespace
