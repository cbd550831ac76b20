// The image's pixels in both renderers, decided by the geometry: an axes with
// Visible off whose 60-by-40-pixel plot box shows a 2-by-3 image as six
// 20-by-20 blocks (or a large image as 10-by-10 cells). Each case is drawn
// by painters into the figure window's surface and by the Z-buffer into a
// render buffer of the figure's size; every pixel of both pictures is the
// colour its cell decides (white outside the image and where a value leaves
// the pixel alone), so the two pictures are equal pixel for pixel. A change of
// CDataMapping after a drawn frame is seen in the figure's update region.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "builtin_children.h"
#include "figure/displaymgr.h"
#include "image_support.h"
#include "platform/wm/drawing.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

// Used as a CData value in the scaled test, where its cell has to leave the background visible.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// This is both the expected colour outside the image and the fill that painters() and zbuffer()
// lay down first, so a pixel the image skips compares equal to it.
constexpr long kWhite = 0xFFFFFF;
constexpr int kWidth = 200, kHeight = 150;

// Six colours whose channels are whole multiples of 1/255.
const std::vector<long> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Ten colours: entry i (0-based) is (25 i, 250 - 25 i, 128).
long tenth(int i) { return (25L * i) << 16 | (250L - 25L * i) << 8 | 128L; }

// Builds an n-by-3 double matrix stored column by column, so channel c of colour i sits at i + c *
// n. The shift 16 - 8 * c takes red, green, then blue: for kSix, colour 3 (0xFFFF00) puts 1 at
// index 3, 1 at index 9 and 0 at index 15.
nxArray* colormapOf(const std::vector<long>& colours)
{
    nxArray* a = nxCreateDoubleMatrix(colours.size(), 3);
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t c = 0; c < 3; ++c)
            nxGetPr(a)[i + c * colours.size()] = ((colours[i] >> (16 - 8 * c)) & 0xFF) / 255.0;
    return a;
}

// One picture: what each pixel of the figure shows, 0xRRGGBB.
using Picture = std::vector<long>;

// Fixture holding one figure, one axes and one indexed image. The limits span three columns over
// 60 pixels and two rows over 40, which is where the 20-pixel blocks come from. Tests change
// properties on these same objects and compare again, so a property set for one picture stays set
// for the next one in that test.
class ImagePixels : public ImageTest {
protected:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    GObject* image = nullptr;
    WindowRecord* window = nullptr;

    void SetUp() override
    {
        ImageTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, kWidth, kHeight})});
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
        setProp(figure, "Colormap", colormapOf(kSix));
        // Limits of 0.5 to 3.5 and 0.5 to 2.5 put the cell centres on whole numbers, with cell
        // edges falling on multiples of 20 pixels. YDir reverse puts matrix row 1 at the top, so
        // the CData list below reads in the same order as the picture.
        axes = callAxes({str("Units"), str("pixels"), str("Position"), num({21, 31, 60, 40}), str("Visible"),
                         str("off"), str("XLim"), num({0.5, 3.5}), str("YLim"), num({0.5, 2.5}), str("YDir"),
                         str("reverse")});
        image = callImage({str("CData"), matrix(2, 3, {1, 2, 3, 4, 5, 6}), str("Parent"), GObject_to_Matrix(axes)});
        ASSERT_NE(image, nullptr);
    }
    // Calls the axes gateway with a single output slot and turns the handle it returns into an
    // object pointer. The handle's array is destroyed after its value has been read. The list is
    // taken by value because the gateway is given a pointer to its mutable elements.
    static GObject* callAxes(std::vector<nxArray*> args)
    {
        nxArray* out[1] = {nullptr};
        pxAxes(1, out, static_cast<int>(args.size()), args.data());
        GObject* a = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        return a;
    }
    // Asked for again at each use instead of being stored. Right and bottom are exclusive: the
    // last pixel of the box is (right - 1, bottom - 1).
    Rect box() { return get_axis_PixelPosition(axes); }

    // Draws the image object alone onto a freshly whitened window surface and reads the surface
    // back row by row from the top. The repaint matters because tests call this repeatedly on one
    // window, and pixels of the previous picture would otherwise show wherever the new one draws
    // nothing.
    Picture painters()
    {
        ColorPtr white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1, 1, 1);
        wm_SetFGColorPtr(window, white);
        destroy_ColorPtr(white);
        // Normal mode and no clip have to be in force before the white fill, or the fill could
        // combine with old pixels or miss part of the surface.
        wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
        wm_SetClipRegion(window, nullptr);
        // Rect is ordered top, left, bottom, right, and wm_PaintRect includes its last row and
        // column, hence the - 1 on both sizes.
        wm_PaintRect(window, Rect{0, 0, kHeight - 1, kWidth - 1});
        GO_Render(image, 0, nullptr, 0);
        Picture p(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                p[static_cast<size_t>(y) * kWidth + x] = wmSurfacePixelForTest(window, x, y);
        return p;
    }
    // Renders the image into a new buffer made with the window's colour table and pixel format,
    // then copies the pixels out before destroying the buffer, so the returned picture does not
    // depend on it. The buffer index k is used directly as the picture index y * kWidth + x.
    Picture zbuffer()
    {
        RenderBuffer* b = CreateRgbRenderBuffer(kWidth, kHeight, wm_GetColortable(window));
        b->window = window;
        wm_GetTrueColorPixelInfo(window, &b->pixelFormat);
        // Colour and depth are both reset before rendering: the white fill matches the background
        // of painters(), and the cleared depth leaves nothing for the image to be tested against.
        // The & 0xFFFFFF further down drops the top byte so that values compare as 0xRRGGBB.
        std::fill_n(zbRgbPixels(b), b->capacity, 0xFFFFFFu);
        b->ops.clearDepth(b);
        GO_ZbufferRender(image, nullptr, b);
        Picture p(static_cast<size_t>(kWidth) * kHeight);
        for (size_t k = 0; k < p.size(); ++k)
            p[k] = static_cast<long>(zbRgbPixels(b)[k] & 0xFFFFFFu);
        b->ops.destroy(b);
        return p;
    }
    // Both pictures against the expected one: `cell(x, y)` for a pixel of the
    // plot box (x, y counted from its top-left), white elsewhere.
    void expectBoth(const std::function<long(int, int)>& cell, const char* name)
    {
        // The size checks come first because the cell functions rely on them. With blocks(), a row
        // y of 40 would give index 6 in a grid of six. A failed ASSERT returns from this function,
        // so no picture is drawn for that case.
        const Rect b = box();
        ASSERT_EQ(b.right - b.left, 60) << name;
        ASSERT_EQ(b.bottom - b.top, 40) << name;
        // Index 0 is painters and index 1 the Z-buffer, which the failure message relies on when
        // it picks the renderer's name from k.
        const Picture pictures[2] = {painters(), zbuffer()};
        dump(pictures[0], name);
        for (int k = 0; k < 2; ++k) {
            int wrong = 0;
            // Both loops stop at the fifth wrong pixel, so a wholly wrong picture gives five
            // messages per renderer instead of up to 30000.
            for (int y = 0; y < kHeight && wrong < 5; ++y)
                for (int x = 0; x < kWidth && wrong < 5; ++x) {
                    const bool inside = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                    const long want = inside ? cell(x - b.left, y - b.top) : kWhite;
                    const long got = pictures[k][static_cast<size_t>(y) * kWidth + x];
                    if (got != want) {
                        ++wrong;
                        ADD_FAILURE() << name << (k ? " (Z-buffer)" : " (painters)") << " pixel (" << x << ", " << y
                                      << ") is " << std::hex << got << ", wanted " << want;
                    }
                }
        }
        // The loop above may have stopped early; this compares all the pixels of the two pictures
        // with each other.
        EXPECT_EQ(pictures[0], pictures[1]) << name;
    }
    // Writes the painters picture as a portable pixmap when asked.
    static void dump(const Picture& p, const char* name)
    {
        // Without the variable nothing is written, and a file that cannot be opened is skipped
        // silently, so dumping does not decide whether a test passes.
        const char* dir = std::getenv("TQPX_DUMP_DIR");
        if (!dir)
            return;
        FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
        if (!f)
            return;
        std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
        for (long v : p) {
            // Each cast keeps the low byte, so the shifts need no mask: 0xFFFF00 is written as
            // 255, 255, 0.
            const unsigned char c[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                        static_cast<unsigned char>(v)};
            std::fwrite(c, 1, 3, f);
        }
        std::fclose(f);
    }
};

// The 20-by-20 blocks of a 2-by-3 grid of colours given row by row (top first).
std::function<long(int, int)> blocks(std::vector<long> grid)
{
    // The grid is captured by copy so the returned function can outlive the argument. Integer
    // division finds the block: pixel (45, 25) gives row 1 and column 2, so index 5. It holds for
    // x from 0 to 59 and y from 0 to 39.
    return [grid](int x, int y) { return grid[static_cast<size_t>(y / 20) * 3 + static_cast<size_t>(x / 20)]; };
}

// Turns 1-based colormap entries into colours, with 0 standing for a cell that leaves the white
// background.
std::vector<long> entries(std::vector<int> oneBased)
{
    std::vector<long> out;
    for (int k : oneBased)
        out.push_back(k == 0 ? kWhite : kSix[static_cast<size_t>(k - 1)]);
    return out;
}

} // namespace

TEST_F(ImagePixels, DirectIndicesTakeTheCellWhoseBlockTheDirectionsDecide)
{
    struct Case {
        const char* name;
        const char* yDir;
        const char* xDir;
        std::vector<double> xData;   // empty: unset
        std::vector<int> topRowThenBottom;
    };
    // A decreasing XData of {3, 1} centres column 1 at x = 3 and so mirrors the columns, as XDir
    // reverse does. In the last case the two mirrorings cancel and the order is 1, 2, 3 again.
    // YDir normal puts matrix row 1 at the bottom, which swaps the two rows.
    const Case cases[] = {
        {"image_direct_default", "reverse", "normal", {}, {1, 2, 3, 4, 5, 6}},
        {"image_direct_ynormal", "normal", "normal", {}, {4, 5, 6, 1, 2, 3}},
        {"image_direct_xreverse", "reverse", "reverse", {}, {3, 2, 1, 6, 5, 4}},
        {"image_direct_xdata_decreasing", "reverse", "normal", {3, 1}, {3, 2, 1, 6, 5, 4}},
        {"image_direct_xdata_decreasing_xreverse", "reverse", "reverse", {3, 1}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        setProp(axes, "YDir", str(c.yDir));
        setProp(axes, "XDir", str(c.xDir));
        // All the cases share one image, so an unset XData has to be written as an empty matrix to
        // undo what an earlier case left.
        setProp(image, "XData", c.xData.empty() ? nxCreateDoubleMatrix(0, 0) : num(c.xData));
        expectBoth(blocks(entries(c.topRowThenBottom)), c.name);
    }
}

TEST_F(ImagePixels, ScaledValuesMapThroughTheColourLimitsAndNaNKeepsTheFigureColour)
{
    std::vector<long> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(tenth(i));
    setProp(figure, "Colormap", colormapOf(ten));
    // Ten entries over limits 0 to 10 give one entry per unit of data. The values 10 and 11 would
    // fall past the table and are expected to stay at its last entry.
    setProp(axes, "CLim", num({0, 10}));
    setProp(image, "CDataMapping", str("scaled"));
    // 0, 5, 10, 11 give entries 1, 6, 10, 10 (1-based); 2.5 gives 3.5, entry 3.
    setProp(image, "CData", matrix(2, 3, {0, 5, 10, 11, kNaN, 2.5}));
    // The NaN cell is expected to be white because both pictures start from a white fill.
    expectBoth(blocks({tenth(0), tenth(5), tenth(9), tenth(9), kWhite, tenth(2)}), "image_scaled_double");
    // The same through uint8 (0-based after scaling, no NaN).
    setProp(image, "CData", as(matrix(2, 3, {0, 5, 10, 11, 3, 2}), nxUINT8_CLASS));
    expectBoth(blocks({tenth(0), tenth(5), tenth(9), tenth(9), tenth(3), tenth(2)}), "image_scaled_uint8");
}

TEST_F(ImagePixels, TrueColourGivesTheSameColoursInEachStorageClass)
{
    // Channels k / 255 given as k: double k / 255, uint8 k, uint16 257 k.
    const std::vector<double> r = {255, 0, 0, 10, 200, 255}, g = {0, 255, 0, 20, 100, 255}, b = {0, 0, 255, 30, 50, 255};
    std::vector<long> want;
    for (size_t i = 0; i < 6; ++i)
        want.push_back(static_cast<long>(r[i]) << 16 | static_cast<long>(g[i]) << 8 | static_cast<long>(b[i]));
    // Multiplies a whole channel list by one factor, so the three storage classes are fed from the
    // same 0 to 255 numbers as `want`.
    auto scaled = [](const std::vector<double>& v, double f) {
        std::vector<double> out;
        for (double x : v)
            out.push_back(x * f);
        return out;
    };
    setProp(image, "CData", rgb(2, 3, scaled(r, 1 / 255.0), scaled(g, 1 / 255.0), scaled(b, 1 / 255.0)));
    expectBoth(blocks(want), "image_truecolor_double");
    setProp(image, "CData", rgb(2, 3, r, g, b, nxUINT8_CLASS));
    expectBoth(blocks(want), "image_truecolor_uint8");
    // The factor 257 maps 255 to 65535, the full uint16 range, and 10 to 2570, so each channel has
    // to come back as its original byte.
    setProp(image, "CData", rgb(2, 3, scaled(r, 257), scaled(g, 257), scaled(b, 257), nxUINT16_CLASS));
    expectBoth(blocks(want), "image_truecolor_uint16");
}

TEST_F(ImagePixels, LimitsInsideTheImageShowOnlyTheVisibleWindow)
{
    // One data unit now fills the 60 pixels, so column 2 alone is visible and covers all three
    // blocks of each row: entry 2 above, entry 5 below.
    setProp(axes, "XLim", num({1.5, 2.5}));
    expectBoth(blocks(entries({2, 2, 2, 5, 5, 5})), "image_xlim_middle_column");
}

TEST_F(ImagePixels, ALargeImageZoomedToTenPixelCellsPlacesEachCellExactly)
{
    // The pattern steps by 1 along a row and by 5 down a column, modulo 6, so cells next to each
    // other in a row or a column differ and a shift by one row or one column changes the picture.
    // The values run from 1 to 6, each a valid entry of the six-colour map.
    const size_t n = 1000;
    nxArray* c = nxCreateDoubleMatrix(n, n);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < n; ++i)
            nxGetPr(c)[i + j * n] = 1.0 + static_cast<double>((i * 5 + j) % 6);
    setProp(image, "CData", c);
    // Six columns over 60 pixels and four rows over 40 give the 10-pixel cells, all taken from the
    // top-left corner of the matrix.
    setProp(axes, "XLim", num({0.5, 6.5}));
    setProp(axes, "YLim", num({0.5, 4.5}));
    expectBoth(
        [](int x, int y) {
            // Repeats the fill formula without its + 1, because kSix is 0-based. Pixel (25, 13) is
            // row 1, column 2: (5 + 2) % 6 = 1, which is kSix[1].
            const int i = y / 10, j = x / 10;
            return kSix[static_cast<size_t>((i * 5 + j) % 6)];
        },
        "image_zoomed_cells");
}

TEST_F(ImagePixels, AnEmptyColormapHidesAnIndexedImageButNotATrueColourOne)
{
    setProp(figure, "Colormap", nxCreateDoubleMatrix(0, 3));
    expectBoth([](int, int) { return kWhite; }, "image_empty_colormap_indexed");
    // The three channel lists spell out kSix in order (red, green, blue, yellow, cyan, magenta),
    // so the colours can be checked while the colormap is still empty.
    setProp(image, "CData", rgb(2, 3, {1, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 1, 1}));
    expectBoth(blocks(kSix), "image_empty_colormap_truecolor");
}

TEST_F(ImagePixels, AThreeDimensionalViewDrawsNothing)
{
    setProp(axes, "View", num({30, 30}));
    expectBoth([](int, int) { return kWhite; }, "image_3d_view");
}

// With these limits column 2 fills the box, and columns 1 and 3 lie 60 pixels wide to its left and
// right. Sampling just outside the box therefore tells whether clipping was applied. Only the
// painters picture is looked at here.
TEST_F(ImagePixels, ClippingKeepsTheImageInsideThePlotBoxUnlessItIsOff)
{
    // The image reaches past the box on the left and the right.
    setProp(axes, "XLim", num({1.5, 2.5}));
    setProp(image, "Clipping", str("off"));
    const Picture p = painters();
    const Rect b = box();
    // The middle is the boundary between the two matrix rows, so top + 5 samples row 1 and mid + 5
    // samples row 2. To the left of the box these are entries 1 and 4.
    const int mid = (b.top + b.bottom) / 2;
    // Unclipped: the columns beside the middle one (60 pixels each) show too,
    // the first one cut by the figure's left edge.
    EXPECT_EQ(p[static_cast<size_t>(b.top + 5) * kWidth + (b.left - 10)], kSix[0]);
    EXPECT_EQ(p[static_cast<size_t>(b.top + 5) * kWidth + 0], kSix[0]);
    EXPECT_EQ(p[static_cast<size_t>(b.top + 5) * kWidth + (b.right + 30)], kSix[2]);
    EXPECT_EQ(p[static_cast<size_t>(mid + 5) * kWidth + (b.left - 1)], kSix[3]);
    setProp(image, "Clipping", str("on"));
    const Picture q = painters();
    EXPECT_EQ(q[static_cast<size_t>(b.top + 5) * kWidth + (b.left - 1)], kWhite);
    // b.right is the first column outside the box, so with clipping on it is already background,
    // while b.left still belongs to the image.
    EXPECT_EQ(q[static_cast<size_t>(b.top + 5) * kWidth + b.right], kWhite);
    EXPECT_EQ(q[static_cast<size_t>(b.top + 5) * kWidth + b.left], kSix[1]);
}

TEST_F(ImagePixels, NormalModeWarpsOnceThroughTheDrawingLibrary)
{
    // Recording covers just this one render, and the records are read before it is switched off.
    // The rfind(..., 0) == 0 test keeps the calls whose text starts with wm_Warp.
    wmSetRecordingForTest(true);
    GO_Render(image, 0, nullptr, 0);
    std::vector<std::string> warps;
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        if (std::string(wmRecordForTest(i)).rfind("wm_Warp", 0) == 0)
            warps.push_back(wmRecordForTest(i));
    wmSetRecordingForTest(false);
    const Rect b = box();
    // Has to stop the test on failure, because the next check reads warps[0].
    ASSERT_EQ(warps.size(), 1u);
    // The pixel rectangle, 2 rows, 3 columns, double (6), x normal, y
    // reversed, direct, a colour table, the whole matrix visible.
    EXPECT_EQ(warps[0], "wm_WarpImage " + std::to_string(b.top) + " " + std::to_string(b.left) + " " +
                            std::to_string(b.bottom) + " " + std::to_string(b.right) + " 2 3 6 1 -1 0 1 0 0 3 2");
}

TEST_F(ImagePixels, XorEraseModePaintsThePixelRectangleOnceAndWarpsNothing)
{
    setProp(image, "EraseMode", str("xor"));
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    wm_SetFGColorPtr(window, white);
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    // The white background is painted in normal mode, before XOR is set, so the result of the XOR
    // paint can be predicted exactly.
    wm_PaintRect(window, Rect{0, 0, kHeight - 1, kWidth - 1});
    ColorPtr black = create_ColorPtr();
    set_ColorPtr_rgb(black, 0, 0, 0);
    wm_SetDrawMode(window, wmDRAW_XOR, black);
    wm_SetFGColorPtr(window, white);
    // Recording starts after the background fill; otherwise that wm_PaintRect would be counted too
    // and the total would be 2.
    wmSetRecordingForTest(true);
    GO_Render(image, 0, nullptr, 0);
    std::vector<std::string> calls;
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        calls.push_back(wmRecordForTest(i));
    wmSetRecordingForTest(false);
    // The window leaves XOR mode before `black`, the colour passed in for that mode, is destroyed.
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    destroy_ColorPtr(white);
    destroy_ColorPtr(black);
    const Rect b = box();
    int paints = 0;
    for (const std::string& c : calls) {
        EXPECT_EQ(c.find("wm_Warp"), std::string::npos) << c;
        if (c.rfind("wm_PaintRect", 0) == 0) {
            ++paints;
            // The box's exclusive bottom and right become the inclusive last row and column that
            // wm_PaintRect takes.
            EXPECT_EQ(c, "wm_PaintRect " + std::to_string(b.top) + " " + std::to_string(b.left) + " " +
                             std::to_string(b.bottom - 1) + " " + std::to_string(b.right - 1));
        }
    }
    EXPECT_EQ(paints, 1);
    // White xor (white xor black) is black over exactly the pixel rectangle.
    EXPECT_EQ(wmSurfacePixelForTest(window, b.left, b.top), 0);
    // The first and last pixels inside the rectangle are black and their outer neighbours white,
    // which would show an edge that is off by one.
    EXPECT_EQ(wmSurfacePixelForTest(window, b.right - 1, b.bottom - 1), 0);
    EXPECT_EQ(wmSurfacePixelForTest(window, b.left - 1, b.top), kWhite);
    EXPECT_EQ(wmSurfacePixelForTest(window, b.right, b.bottom - 1), kWhite);
    EXPECT_EQ(wmSurfacePixelForTest(window, b.left, b.bottom), kWhite);
}

TEST_F(ImagePixels, TheFigureRedrawShowsTheSameBlocksInBothRenderers)
{
    setProp(figure, "Color", num({1, 1, 1}));
    // Goes through the figure's own redraw instead of rendering the image directly. The renderer
    // is chosen first, then the whole figure is invalidated so that the second frame is redrawn as
    // well, and the surface is read after drawnow and the pending events have run.
    auto redraw = [&](const char* renderer) {
        setProp(figure, "Renderer", str(renderer));
        GO_InvalObject(figure);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        Picture p(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                p[static_cast<size_t>(y) * kWidth + x] = redrawSurfacePixel(window, x, y);
        return p;
    };
    const Picture painted = redraw("painters");
    const Picture buffered = redraw("zbuffer");
    dump(painted, "image_figure_painters");
    dump(buffered, "image_figure_zbuffer");
    const Rect b = box();
    const auto want = blocks(entries({1, 2, 3, 4, 5, 6}));
    // Counts wrong pixels of both pictures together. The ++wrong < 5 condition lets the first four
    // be reported while the rest are only counted.
    int wrong = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            for (const Picture* p : {&painted, &buffered})
                if ((*p)[static_cast<size_t>(y) * kWidth + x] != want(x - b.left, y - b.top) && ++wrong < 5)
                    ADD_FAILURE() << (p == &painted ? "painters" : "Z-buffer") << " pixel (" << x << ", " << y
                                  << ") is " << std::hex << (*p)[static_cast<size_t>(y) * kWidth + x];
    // Covers the area outside the plot box too, which the loop above does not check.
    EXPECT_EQ(painted, buffered);
}

TEST_F(ImagePixels, UnderThePaletteATrueColourImageMakesTheFiguresBufferTrueColour)
{
    // The figure was made on the true-colour display: the built-in toolbar's
    // images kept their true colours and would count as true-colour objects.
    testhelpers::noBuiltinToolbar(figure);
    // Set after the figure exists and before the first redraw, so the buffer examined below is
    // made under the 8-bit depth.
    wmSetScreenDepthForTest(8);
    auto redraw = [&] {
        GO_InvalObject(figure);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    };
    setProp(figure, "Renderer", str("zbuffer"));
    redraw();
    RenderBuffer* b = gf_RenderBuffer(figure);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kRenderBufferIndexed);
    // The indexed image's bytes are its colormap indices (0-based), as pointIndex writes them.
    const Rect box = get_axis_PixelPosition(axes);
    const uint8_t* bytes = zbIndexPixels(b);
    // Five pixels in from a corner lies well inside a 20-pixel block. Top-left holds CData 1,
    // stored as 0, and bottom-right holds 6, stored as 5. Rows are b->width bytes apart, one byte
    // per pixel.
    EXPECT_EQ(bytes[static_cast<size_t>(box.top + 5) * b->width + box.left + 5], 0);
    EXPECT_EQ(bytes[static_cast<size_t>(box.bottom - 5) * b->width + box.right - 5], 5);
    setProp(image, "CData", rgb(2, 3, {1, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 1, 1}));
    redraw();
    // The buffer is fetched again after the redraw instead of using the earlier pointer, since its
    // kind is expected to have changed.
    b = gf_RenderBuffer(figure);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kRenderBufferTrueColor);
    wmSetScreenDepthForTest(0);
}

TEST_F(ImagePixels, DrawingLeavesTheCallersClipInstalled)
{
    wsRegion* clip = ws_CreateClipRegion();
    // This small clip in the figure's top-left corner does not reach the plot box, so a pixel
    // drawn in the box shows that rendering used a different clip, and the bounds afterwards show
    // that this one was put back.
    ws_UnionRectWithRegion(clip, Rect{0, 0, 10, 10});
    wm_SetClipRegion(window, clip);
    GO_Render(image, 0, nullptr, 0);
    const wsRegion* after = wm_GetClipRegion(window);
    ASSERT_NE(after, nullptr);
    const Rect b = ws_RegionBounds(after);
    EXPECT_EQ((std::vector<int>{b.top, b.left, b.bottom, b.right}), (std::vector<int>{0, 0, 10, 10}));
    // The image drew inside the update region, beyond the caller's clip.
    const Rect box = get_axis_PixelPosition(axes);
    EXPECT_EQ(wmSurfacePixelForTest(window, box.left + 1, box.top + 1), kSix[0]);
    // The region is taken off the window before it is destroyed, so the window is not left
    // clipping to a freed region.
    wm_SetClipRegion(window, nullptr);
    ws_DestroyRegion(clip);
}

TEST_F(ImagePixels, CDataMappingAddsToTheUpdateRegionOnlyForIndexedImages)
{
    // Completes a frame so that the update region is empty again. The ASSERTs after each call
    // confirm this, because otherwise a region found later could not be put down to the
    // CDataMapping change.
    auto drawnFrame = [&] {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    };
    setProp(image, "CData", rgb(1, 1, {1}, {0}, {0}));
    drawnFrame();
    ASSERT_EQ(gf_UpdateRegion(figure), nullptr);
    setProp(image, "CDataMapping", str("scaled"));
    EXPECT_EQ(gf_UpdateRegion(figure), nullptr) << "a true-colour image does not read the mapping";

    // The mapping is still "scaled" from the true-colour step, so setting "direct" below is a real
    // change of value for the indexed image.
    setProp(image, "CData", matrix(2, 3, {1, 2, 3, 4, 5, 6}));
    drawnFrame();
    ASSERT_EQ(gf_UpdateRegion(figure), nullptr);
    setProp(image, "CDataMapping", str("direct"));
    const wsRegion* r = gf_UpdateRegion(figure);
    ASSERT_NE(r, nullptr) << "an indexed image is redrawn";
    // The image's bounds, cut to its axes' as it clips.
    const Rect ib = ggo_bounds(image), ab = ggo_bounds(axes);
    const Rect b{std::max(ib.top, ab.top), std::max(ib.left, ab.left), std::min(ib.bottom, ab.bottom),
                 std::min(ib.right, ab.right)};
    // Guards against an empty intersection, with which the comparison below would say nothing
    // about the image's rectangle.
    ASSERT_GT(b.right, b.left);
    ASSERT_GT(b.bottom, b.top);
    const Rect e = ws_RegionBounds(r);
    EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}),
              (std::vector<int>{b.left, b.top, b.right, b.bottom}))
        << "the image's own rectangle";
}
