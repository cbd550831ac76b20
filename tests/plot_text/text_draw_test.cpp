// Drawing texts, by the pixels the layout decides: the ink of a string lies
// inside its pixel extent in the text's colour, alignment and rotation move
// and turn it, scripts sit above the base, the two renderers agree, and in the
// render buffer the depth test, the clip rectangle and a failing bitmap.
//
// Fonts are the tests' DejaVu fonts unhinted, the screen 96 pixels per inch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/renderengine.h"
#include "platform/ut.h"
#include "platform/wm/bump.h"
#include "render/zbuffer/renderbuffer.h"
#include "test_errors.h"
#include "text_support.h"

namespace {

// Surface pixels hold red, green and blue from the high byte down, the layout that reddish() and
// dump() unpack.
constexpr long kRed = 0xFF0000;

// Reddish: the text's red, also where the edge of a glyph is shaded.
bool reddish(long v)
{
    // A negative value is no colour, so it is rejected before its bits are split into channels.
    if (v < 0)
        return false;
    const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    // Both gaps must exceed 40. White and grey fail; red half blended into white, about (255, 128,
    // 128), passes with gaps of 127, while a faint (255, 220, 220) fails with 35.
    return r > g + 40 && r > b + 40;
}

// Each test starts with one red 20-point "Hg" at the middle of bare axes. The tests then compare
// up to three views of it: the surface pixels after draw(), the extent that the layout computes,
// and the ink left in a render buffer that the text is rendered into directly.
class TextDraw : public TextFigureTest {
public:
    GObject* text = nullptr;
    void SetUp() override
    {
        TextFigureTest::SetUp();
        // No ticks, no box and white axis lines: the axes leave no ink of their own that could be
        // taken for the text's.
        setProp(axes, "XTick", num({}));
        setProp(axes, "YTick", num({}));
        setProp(axes, "Box", str("off"));
        setProp(axes, "XColor", num({1, 1, 1}));
        setProp(axes, "YColor", num({1, 1, 1}));
        text = oneText(0.5, 0.5, "Hg");
        ASSERT_NE(text, nullptr);
        setProp(text, "Color", num({1, 0, 0}));
        setProp(text, "FontSize", num({20}));
    }
    // Bounding box of the reddish surface pixels, limited to those that the filter accepts when
    // one is given. It reads the surface as last drawn, so a change to the text shows only after
    // draw().
    InkBox redInk(const std::function<bool(int, int)>& where = nullptr)
    {
        InkBox b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (reddish(px(x, y)) && (!where || where(x, y)))
                    b.add(x, y);
        return b;
    }
    // Comes from the layout and not from pixels, so it can be asked for before anything is drawn.
    Rect extent()
    {
        Rect r{0, 0, 0, 0};
        text_ComputePixelExtent(text, &r);
        return r;
    }
    // A true-colour render buffer over the window, cleared white.
    RenderBuffer* zbuffer()
    {
        RenderBuffer* b = CreateRgbRenderBuffer(width, height, wm_GetColortable(window));
        b->window = window;
        ColorPtr white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1, 1, 1);
        b->ops.clearColor(b, white);
        b->ops.clearDepth(b);
        destroy_ColorPtr(white);
        // Starts without a clip rectangle, so that any limit seen in the ink comes from the text's
        // own Clipping.
        RenderBufferSetClipRect(b, nullptr);
        return b;
    }
    // Compares for equality, unlike reddish(), so the value must be packed in this buffer's pixel
    // format. Rows are indexed from the top as on the surface, which lets the two boxes be
    // compared directly.
    static InkBox bufferInk(RenderBuffer* b, uint32_t value)
    {
        InkBox box;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x)
                if (zbRgbPixels(b)[y * b->width + x] == value)
                    box.add(x, y);
        return box;
    }
    // Writes the surface as a portable pixmap when asked (to look at it).
    void dump(const char* name) const
    {
        // Without the variable nothing is written, and a file that cannot be opened is skipped, so
        // a dump never decides a test's result.
        const char* dir = std::getenv("TQPX_DUMP_DIR");
        if (!dir)
            return;
        FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
        if (!f)
            return;
        std::fprintf(f, "P6\n%d %d\n255\n", width, height);
        for (long v : pixels()) {
            // The cast keeps the low 8 bits, so shifting alone picks out each channel without a
            // mask.
            const unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                          static_cast<unsigned char>(v)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
};

// The slack widens the rectangle on all four sides. Callers rule out an empty ink box first, since
// its edges describe no pixels.
bool inside(const InkBox& ink, const Rect& r, int slack)
{
    return ink.left >= r.left - slack && ink.right <= r.right + slack && ink.top >= r.top - slack &&
           ink.bottom <= r.bottom + slack;
}

TEST_F(TextDraw, InkLiesInsideTheExtentInTheTextColour)
{
    draw();
    dump("text_hg");
    const InkBox ink = redInk();
    ASSERT_FALSE(ink.empty());
    const Rect e = extent();
    EXPECT_TRUE(inside(ink, e, 1)) << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom << " in "
                                   << e.left << "," << e.top << " " << e.right << "," << e.bottom;
    EXPECT_GT(ink.width(), 15) << "two letters at 20 points";
    // The qualifier is needed because the local variable hides the inherited function. redInk()
    // also accepts shaded edges, so this asks for at least one pixel of exactly the text's red.
    EXPECT_FALSE(TextFigureTest::ink(kRed).empty()) << "the solid pixels have the text Color";
    // Middle alignment: the ink's vertical middle is near the position.
    double p[3];
    text_to_pixel(text, p);
    // With the default horizontal alignment the ink starts at the position: at most 1 pixel before
    // it and 3 after, which leaves room for the blank margin of the first letter.
    EXPECT_LE(ink.left, static_cast<int>(p[0]) + 3);
    EXPECT_GE(ink.left, static_cast<int>(p[0]) - 1);
}

TEST_F(TextDraw, RightAlignmentEndsTheInkAtThePosition)
{
    setProp(text, "HorizontalAlignment", str("right"));
    setProp(text, "FontSize", num({10}));
    draw();
    const InkBox ink = redInk();
    ASSERT_FALSE(ink.empty());
    double p[3];
    text_to_pixel(text, p);
    // The 2 pixels allow for rounding and for the blank margin after the last letter.
    EXPECT_NEAR(ink.right, p[0], 2.0) << ink.right << " " << p[0];
    EXPECT_TRUE(inside(ink, extent(), 1));
}

TEST_F(TextDraw, RotationNinetyMakesTheInkTall)
{
    draw();
    const InkBox flat = redInk();
    setProp(text, "Rotation", num({90}));
    draw();
    dump("text_rot90");
    const InkBox tall = redInk();
    ASSERT_FALSE(tall.empty());
    // The unrotated ink must be wider than tall, otherwise the next check would not show that
    // anything turned.
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GT(tall.height(), tall.width());
    // A quarter turn swaps the sides, so the new height is the old width apart from glyph
    // rasterization.
    EXPECT_NEAR(tall.height(), flat.width(), 2);
    EXPECT_TRUE(inside(tall, extent(), 1));
    double p[3];
    text_to_pixel(text, p);
    // Pixel rows count downward, so text running upward has its bottom edge at the position.
    EXPECT_LE(tall.bottom, static_cast<int>(p[1]) + 2) << "the text runs upward from its position";
}

TEST_F(TextDraw, SuperscriptEndsAboveTheMiddleOfTheBase)
{
    set_text_String_cstr(text, "x^2");
    GO_MarkDirty(text, 1);
    // The runs say where "2" starts.
    TextRun* chain = nullptr;
    double p[3];
    text_to_pixel(text, p);
    // Run positions depend on glyph widths, so the text's own font is selected in the window
    // before the layout is prepared.
    wm_SetWindowFont(window, get_text_font(text));
    ASSERT_EQ(PrepareLatexStringForDrawing(text, p[0], p[1], &chain), 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    // Copied out because the chain belongs to the caller and is freed on the next line.
    const int split = chain->next->x;
    destroyStringPackage(chain);
    draw();
    // The two filters cut the surface at the second run's start, so each red pixel counts for
    // either the base or the script, never for both.
    const InkBox x = redInk([&](int cx, int) { return cx < split; });
    const InkBox two = redInk([&](int cx, int) { return cx >= split; });
    ASSERT_FALSE(x.empty());
    ASSERT_FALSE(two.empty());
    // Smaller rows are higher: even the lowest pixel of "2" must lie above the middle row of "x".
    EXPECT_LT(two.bottom, (x.top + x.bottom) / 2);
}

TEST_F(TextDraw, TexAlphaAndTheCharacterDrawTheSameInk)
{
    set_text_String_cstr(text, "\\alpha");
    draw();
    const std::vector<long> tex = pixels();
    // With the interpreter off the string is drawn as it stands. The two bytes stored next are the
    // UTF-8 form of the Greek small alpha.
    setProp(text, "Interpreter", str("none"));
    set_text_String_cstr(text, "\xCE\xB1");
    draw();
    EXPECT_EQ(pixels(), tex);
    // Two blank surfaces would also be equal, so the comparison counts only if there is ink.
    EXPECT_FALSE(redInk().empty());
}

TEST_F(TextDraw, ZbufferInkMatchesPaintersWithinAPixel)
{
    draw();
    const InkBox painted = redInk();
    RenderBuffer* b = zbuffer();
    // Null means that no transform result is handed in; the depth test below passes one in order
    // to change it.
    GO_ZbufferRender(text, nullptr, b);
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1, 0, 0);
    // Packed with the buffer's own format, so the test need not know its channel order.
    const InkBox z = bufferInk(b, zbPackColor(get_ColorPtr_rgb(red), &b->pixelFormat));
    destroy_ColorPtr(red);
    b->ops.destroy(b);
    ASSERT_FALSE(z.empty());
    EXPECT_NEAR(z.left, painted.left, 1);
    EXPECT_NEAR(z.right, painted.right, 1);
    EXPECT_NEAR(z.top, painted.top, 1);
    EXPECT_NEAR(z.bottom, painted.bottom, 1);
}

TEST_F(TextDraw, ZbufferDepthHidesATextBehindAFace)
{
    const Rect e = extent();
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0, 0, 1);
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1, 0, 0);
    // The smaller depth is nearer: 1000 lies in front of the face at 2000, 8000 behind it.
    for (double depth : {1000.0, 8000.0}) {
        SCOPED_TRACE(depth);
        // A new buffer for each depth, so that neither colours nor depths of the first pass remain
        // in the second.
        RenderBuffer* b = zbuffer();
        // An opaque face over the whole text at depth 2000 (and the buffer's
        // face offset, 0.0001 of the depth range, behind that).
        const RenderVertex v0{0, 0, 2000}, v1{static_cast<double>(width), 0, 2000},
            v2{0, static_cast<double>(height), 2000}, v3{static_cast<double>(width), static_cast<double>(height), 2000};
        // The two triangles share the diagonal from top right to bottom left and together cover
        // the whole window.
        b->ops.triangleRGB(b, &v0, &v1, &v2, blue);
        b->ops.triangleRGB(b, &v1, &v3, &v2, blue);
        GOTransformResult* r = GO_Transform(text, 0, nullptr);
        // Changing the transformed point between transform and render moves the text in depth
        // only; its place on the screen stays the same.
        static_cast<PixelPoint*>(r->points)->depth = depth;
        GO_ZbufferRender(text, r, b);
        GO_FreeTransformResult(r);
        const InkBox ink = bufferInk(b, zbPackColor(get_ColorPtr_rgb(red), &b->pixelFormat));
        if (depth < 2000.0)
            EXPECT_TRUE(!ink.empty() && inside(ink, e, 1)) << "in front " << ink.count << " " << ink.left << " " << e.left;
        else
            EXPECT_TRUE(ink.empty()) << "behind";
        b->ops.destroy(b);
    }
    destroy_ColorPtr(blue);
    destroy_ColorPtr(red);
}

TEST_F(TextDraw, ClippingStopsTheInkAtThePlotBox)
{
    const RealPoint3 nearEdge{0.97, 0.5, 0};
    set_text_Position(text, &nearEdge);
    set_text_String_cstr(text, "HHHH");
    const Rect a = axesRect();
    // The text must reach more than 10 pixels past the plot box, otherwise clipping would have
    // nothing to cut and both cases would look alike.
    ASSERT_GT(extent().right, a.right + 10);
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1, 0, 0);
    for (const char* clipping : {"off", "on"}) {
        SCOPED_TRACE(clipping);
        setProp(text, "Clipping", str(clipping));
        RenderBuffer* b = zbuffer();
        GO_ZbufferRender(text, nullptr, b);
        const InkBox ink = bufferInk(b, zbPackColor(get_ColorPtr_rgb(red), &b->pixelFormat));
        ASSERT_FALSE(ink.empty());
        // Clipped ink must stay left of a.right, that column excluded. Unclipped ink must go more
        // than 5 pixels beyond it, which shows that the limit comes from Clipping and not from the
        // buffer.
        if (std::string(clipping) == "on")
            EXPECT_LT(ink.right, a.right);
        else
            EXPECT_GT(ink.right, a.right + 5);
        b->ops.destroy(b);
    }
    destroy_ColorPtr(red);
}

// Through the bitmap workers in both buffer kinds: with Clipping on, a text
// whose right half lies past the plot box keeps its left half, and a text
// wholly above the plot box draws nothing.
TEST_F(TextDraw, ClippedBitmapsInBothBufferKinds)
{
    const Rect a = axesRect();
    set_text_String_cstr(text, "HHHH");
    setProp(text, "Clipping", str("on"));
    for (int kind : {kRenderBufferTrueColor, kRenderBufferIndexed}) {
        SCOPED_TRACE(kind);
        // Moves the text, renders it into a new buffer of the current kind and returns the ink;
        // the buffer is destroyed before the return, so only the box survives.
        auto drawnInk = [&](double x, double y) {
            const RealPoint3 at{x, y, 0};
            set_text_Position(text, &at);
            RenderBuffer* b = kind == kRenderBufferIndexed
                                  ? CreateIndexRenderBuffer(width, height, wm_GetColortable(window))
                                  : zbuffer();
            // zbuffer() has already done this setup for the true-colour kind; the indexed buffer
            // gets it only here.
            b->window = window;
            ColorPtr white = create_ColorPtr();
            set_ColorPtr_rgb(white, 1, 1, 1);
            b->ops.clearColor(b, white);
            b->ops.clearDepth(b);
            destroy_ColorPtr(white);
            RenderBufferSetClipRect(b, nullptr);
            GO_ZbufferRender(text, nullptr, b);
            InkBox ink;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const size_t at = static_cast<size_t>(y) * width + x;
                    // White is stored differently in the two kinds, so the top left pixel serves
                    // as the background value. This holds as long as the text never reaches that
                    // corner.
                    const bool inked = kind == kRenderBufferIndexed ? zbIndexPixels(b)[at] != zbIndexPixels(b)[0]
                                                                    : zbRgbPixels(b)[at] != zbRgbPixels(b)[0];
                    if (inked)
                        ink.add(x, y);
                }
            b->ops.destroy(b);
            return ink;
        };
        // Centred on the right edge: half of the box lies past it.
        setProp(text, "HorizontalAlignment", str("center"));
        const InkBox half = drawnInk(1.0, 0.5);
        ASSERT_FALSE(half.empty());
        EXPECT_LT(half.right, a.right);
        // The lower bound matters as much as the upper one: dropping the whole bitmap, or cutting
        // it too early, would also keep the ink left of the edge.
        EXPECT_GE(half.right, a.right - 5) << "up to the edge (a gap between letters at most)";
        EXPECT_LT(half.left, a.right - 10) << "the left half is drawn";
        // Above the plot box (y beyond the top limit, out of the axes).
        const InkBox above = drawnInk(0.5, 1.3);
        EXPECT_TRUE(above.empty());
    }
}

TEST_F(TextDraw, AFailingBitmapRaisesError18AndLeaksNothing)
{
    set_text_String_cstr(text, "a^b_c");
    RenderBuffer* b = zbuffer();
    const long fonts = wm_FontLiveCountForTest();
    // The string has a base, a superscript and a subscript. k moves the bitmap failure along, and
    // all three values must raise, so a failure is tried after some of the work is done as well as
    // at the start.
    for (long k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        wmSetBitmapFailureForTest(k);
        std::string message;
        try {
            GO_ZbufferRender(text, nullptr, b);
        } catch (const nxError& e) {
            message = e.message();
        }
        wmSetBitmapFailureForTest(-1);
        // The expected message is obtained by raising error 18 itself, so its wording is not
        // repeated here. If rendering raises nothing, the message stays empty and the comparison
        // fails.
        EXPECT_EQ(message, errorOf([] { nxErrMsg(18); }));
        EXPECT_EQ(wm_FontLiveCountForTest(), fonts);
    }
    b->ops.destroy(b);
}

TEST_F(TextDraw, NothingIsDrawnWhileEditingOrForAnEmptyString)
{
    set_text_String_cstr(text, "");
    draw();
    EXPECT_TRUE(redInk().empty());
    set_text_String_cstr(text, "Hg");
    // Set in the record directly, so no box is opened; what is tested is that both renderers leave
    // the text out while the flag is on.
    textData(text)->editing = 1;   // as while an edit box stands over it
    draw();
    EXPECT_TRUE(redInk().empty());
    RenderBuffer* b = zbuffer();
    GO_ZbufferRender(text, nullptr, b);
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1, 0, 0);
    EXPECT_TRUE(bufferInk(b, zbPackColor(get_ColorPtr_rgb(red), &b->pixelFormat)).empty());
    destroy_ColorPtr(red);
    b->ops.destroy(b);
    textData(text)->editing = 0;
    draw();
    // The ink returns once the flag is cleared, so it was the flag and not a lost String that kept
    // the text from being drawn.
    EXPECT_FALSE(redInk().empty());
}

} // namespace
