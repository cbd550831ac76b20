// The render buffer on its own: the resize band and its failure path, the
// clip after a shrink, packing in several pixel formats, the clears of both
// kinds, the slot tables (order, empty slots, every forwarder and its
// conversion, clamped indices), and the two constructors' failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "recording_buffer.h"
#include "test_errors.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

// NaN is unequal even to itself, so the cases below use it as an input and expect an ordinary
// number back.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A colour table of four colormap entries (red ramp: entry i has red i/4,
// green 1 - i/4, blue 0.5) and the fixed colours black, white and red, held
// by a window record (fixed colours belong to a window's table).
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The array list context is entered before anything else is made and left as the last step
        // of TearDown, so all the fixture's objects live inside it.
        nxEnterNewArrayListContext();
        fTable = create_ColortablePtr();
        setColormap(4);
        fWindow = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
        wm_InstallColortable(fWindow, fTable);
        const double fixed[3][3] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            fFixed[i] = create_ColorPtr();
            set_ColorPtr_rgb(fFixed[i], fixed[i][0], fixed[i][1], fixed[i][2]);
        }
        // Fixed colour i is expected at index n + i, where n is the colormap length: with the four
        // entries set above, black is 4, white 5 and red 6.
        wm_AllocateFixedColors(fWindow, fFixed, 3);
        // The log outlives a test, so calls recorded by an earlier one would otherwise be counted
        // here.
        recordedCalls().clear();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the failure switched on. It goes off
        // first, so that the cleanup below runs with normal allocation.
        utSetAllocationFailureForTest(-1);
        // The kind's own destroy: a test may have replaced the slot by a recorder.
        for (RenderBuffer* b : fBuffers)
            (b->kind == kRenderBufferIndexed ? zbIndexOps() : zbRgbOps())->destroy(b);
        // Taken down in the reverse order of SetUp: the window gives up its fixed colours while
        // the window, the colours and the table still exist, and the table goes after the window
        // that uses it.
        wm_DeallocateFixedColors(fWindow, fFixed, 3);
        for (ColorPtr c : fFixed)
            destroy_ColorPtr(c);
        wr_Destroy(fWindow);
        destroy_ColortablePtr(fTable);
        nxExitArrayListContext();
    }
    // The map is stored by column: n reds, then n greens, then n blues, so entry i is at i, n + i
    // and 2n + i. The ramp divides by 4 whatever n is, so entry 253 of a long map has red 63.25;
    // tests with such maps look only at fixed indices. A length of 0 passes null. Changing n also
    // moves every fixed index.
    void setColormap(int n)
    {
        std::vector<double> map(3 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            map[i] = i / 4.0;
            map[n + i] = 1.0 - i / 4.0;
            map[2 * n + i] = 0.5;
        }
        set_ColortablePtr_colormap_data(fTable, n ? map.data() : nullptr, n);
    }
    // A buffer freed by the fixture; its window is the fixture's record.
    RenderBuffer* make(int kind, int width, int height)
    {
        // The true colour constructor can answer null, and then nothing is registered. A buffer
        // made here is destroyed by TearDown, so a test must not destroy it as well.
        RenderBuffer* b = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, fTable)
                                                       : CreateRgbRenderBuffer(width, height, fTable);
        if (b) {
            // The window is set after construction because the constructors take only the size and
            // the table. The true colour clear reads the pixel format from this window again, so a
            // buffer without it could not be cleared in that way.
            b->window = fWindow;
            wm_GetTrueColorPixelInfo(fWindow, &b->pixelFormat);
            fBuffers.push_back(b);
        }
        return b;
    }
    static ColorPtr color(double r, double g, double b)
    {
        // The list is never freed, so a colour stays valid for the whole run and a test need not
        // destroy it.
        static std::vector<ColorPtr>* kept = new std::vector<ColorPtr>();
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, r, g, b);
        kept->push_back(c);
        return c;
    }

    ColortablePtr fTable = nullptr;
    WindowRecord* fWindow = nullptr;
    ColorPtr fFixed[3] = {nullptr, nullptr, nullptr};
    // Buffers that TearDown destroys. The memory tests call the constructors directly and destroy
    // their buffers themselves, so those never enter this list.
    std::vector<RenderBuffer*> fBuffers;
};

const int kKinds[] = {kRenderBufferIndexed, kRenderBufferTrueColor};
const char* kindName(int kind) { return kind == kRenderBufferIndexed ? "indexed" : "true colour"; }

// ---- resize ------------------------------------------------------------------------------------------

using RenderBufferResize = TableFixture;

struct ResizeStep {
    int width, height;
    int capacity;   // after the step
};

// The steps run in order on one buffer, and each expected capacity depends on what the step before
// left behind.
TEST_F(RenderBufferResize, CapacityFollowsTheBandWithHeadroom)
{
    // New 10 by 10: 100. 12 by 10 needs more: trunc(1.8 x 120). Back to 10 by
    // 10: 216 x 0.1 is not above 100, kept. 4 by 5: 21.6 > 20, re-made at 36.
    // 0 by 0: re-made at capacity 0.
    const ResizeStep steps[] = {{12, 10, 216}, {10, 10, 216}, {4, 5, 36}, {0, 0, 0}, {3, 3, 16}};
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 10, 10);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->capacity, 100) << kindName(kind);
        // The last step starts from capacity 0, so 9 pixels need a new buffer of trunc(1.8 x 9) =
        // 16. At 0 by 0 the four arrays are still expected to be non-null, which tells an empty
        // size from a failed resize, where they are null.
        for (const ResizeStep& s : steps) {
            b->ops.resize(b, s.width, s.height);
            const std::string id = std::string(kindName(kind)) + " " + std::to_string(s.width) + "x" +
                                   std::to_string(s.height);
            EXPECT_EQ(b->width, s.width) << id;
            EXPECT_EQ(b->height, s.height) << id;
            EXPECT_EQ(b->capacity, s.capacity) << id;
            EXPECT_NE(b->colorBuffer, nullptr) << id;
            EXPECT_NE(b->depthBuffer, nullptr) << id;
            EXPECT_NE(b->leftRow, nullptr) << id;
            EXPECT_NE(b->rightRow, nullptr) << id;
        }
    }
}

TEST_F(RenderBufferResize, FailureLeavesAnEmptyBufferAndTheNextResizeRecovers)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 10, 10);
        // Every allocation fails: the row arrays already.
        utSetAllocationFailureForTest(0);
        // 400 pixels do not fit in the capacity of 100, and the row arrays are requested on every
        // resize, so this call is bound to meet the failure.
        b->ops.resize(b, 20, 20);
        utSetAllocationFailureForTest(-1);
        EXPECT_EQ(b->width, 0) << kindName(kind);
        EXPECT_EQ(b->height, 0) << kindName(kind);
        EXPECT_EQ(b->capacity, 0) << kindName(kind);
        EXPECT_EQ(b->colorBuffer, nullptr) << kindName(kind);
        EXPECT_EQ(b->depthBuffer, nullptr) << kindName(kind);
        EXPECT_EQ(b->leftRow, nullptr) << kindName(kind);
        EXPECT_EQ(b->rightRow, nullptr) << kindName(kind);
        const Rect empty{0, 0, 0, 0};
        // The clip must shrink with the buffer. A clip left at 10 by 10 would let a clip-bounded
        // primitive write through the null arrays.
        EXPECT_EQ(std::memcmp(&b->clip, &empty, sizeof(Rect)), 0) << kindName(kind);
        // The clears of an empty buffer touch nothing.
        b->ops.clearDepth(b);
        b->ops.clearColor(b, fFixed[1]);
        // Only the pixel buffers fail (the row arrays were made).
        b->ops.resize(b, 8, 8);
        // trunc(1.8 x 64) = 115. This resize starts from capacity 0 with null arrays, so it also
        // shows that a failed buffer can be used again.
        ASSERT_EQ(b->capacity, 115) << kindName(kind);
        // The number is how many allocations still succeed: the two row arrays are made, and the
        // third request, the first pixel buffer, fails. 900 pixels exceed 115, so that request
        // must come.
        utSetAllocationFailureForTest(2);
        b->ops.resize(b, 30, 30);
        utSetAllocationFailureForTest(-1);
        EXPECT_EQ(b->capacity, 0) << kindName(kind);
        // The row arrays were made in this attempt, yet they have to be given up too: a failed
        // resize leaves all or nothing.
        EXPECT_EQ(b->leftRow, nullptr) << kindName(kind);
        b->ops.resize(b, 8, 8);
        EXPECT_EQ(b->width, 8) << kindName(kind);
        EXPECT_EQ(b->capacity, 115) << kindName(kind);
        b->ops.clearDepth(b);
        // Element 63 is the last pixel of 8 by 8, so the clear has covered the whole frame of the
        // recovered buffer.
        EXPECT_EQ(b->depthBuffer[63], 2147483647u) << kindName(kind);
    }
}

TEST_F(RenderBufferResize, ResizesInsideTheBandKeepThePixelBuffers)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 10, 10);
        b->ops.resize(b, 12, 10);
        void* color = b->colorBuffer;
        uint32_t* depth = b->depthBuffer;
        // With a capacity of 216 the buffers are kept from 22 up to 216 pixels. 12 by 18 is
        // exactly 216 and still fits; the others need 100, 120 and 121.
        const int sizes[][2] = {{10, 10}, {12, 10}, {11, 11}, {12, 18}, {10, 10}};
        for (const auto& s : sizes) {
            // Only the two row arrays may be allocated.
            utSetAllocationFailureForTest(2);
            // Equal addresses alone would prove little, since an allocator may hand the same block
            // out again. With two allocations allowed, a third would fail and leave capacity 0,
            // which the checks below would show.
            b->ops.resize(b, s[0], s[1]);
            utSetAllocationFailureForTest(-1);
            EXPECT_EQ(b->width, s[0]) << kindName(kind);
            EXPECT_EQ(b->capacity, 216) << kindName(kind);
            EXPECT_EQ(b->colorBuffer, color) << kindName(kind);
            EXPECT_EQ(b->depthBuffer, depth) << kindName(kind);
        }
    }
}

TEST_F(RenderBufferResize, ShrinkPullsTheClipInsideTheBuffer)
{
    // Regression: the clip of a 10 by 10 buffer must not outlive a shrink,
    // or clip-bounded primitives would write past the arrays.
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 10, 10);
        EXPECT_EQ(b->clip.bottom, 10);
        EXPECT_EQ(b->clip.right, 10);
        b->clip = Rect{2, 3, 9, 8};
        // Bottom goes from 9 to the height 5 and right from 8 to the width 4. Top 2 and left 3
        // already lie inside and must stay as they are.
        b->ops.resize(b, 4, 5);   // width 4, height 5
        EXPECT_EQ(b->clip.top, 2) << kindName(kind);
        EXPECT_EQ(b->clip.left, 3) << kindName(kind);
        EXPECT_EQ(b->clip.bottom, 5) << kindName(kind);
        EXPECT_EQ(b->clip.right, 4) << kindName(kind);
        // Now top 2 and left 3 lie outside a buffer 2 wide and 1 high, so they have to move as
        // well. Only the order of the edges and the outer limits are checked, not where exactly an
        // emptied clip ends up.
        b->ops.resize(b, 2, 1);
        EXPECT_LE(b->clip.top, b->clip.bottom);
        EXPECT_LE(b->clip.bottom, 1);
        EXPECT_LE(b->clip.left, b->clip.right);
        EXPECT_LE(b->clip.right, 2);
    }
}

TEST_F(RenderBufferResize, ConstructionState)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 7, 3);
        EXPECT_EQ(b->kind, kind);
        // A new buffer gets exactly width x height, 7 x 3 = 21; the headroom of 1.8 comes only
        // when a resize has to allocate.
        EXPECT_EQ(b->capacity, 21);
        EXPECT_EQ(b->colortable, fTable);
        EXPECT_EQ(b->ops.getOffsetFactor(b), 1.5);
        EXPECT_EQ(b->ops.getOffsetUnits(b), 0.0001);
        // One setter is checked through the field and the other through its getter, so the slots
        // and the record are shown to share one value.
        b->ops.setOffsetFactor(b, 2.5);
        b->ops.setOffsetUnits(b, 0.25);
        EXPECT_EQ(b->offsetFactor, 2.5);
        EXPECT_EQ(b->ops.getOffsetUnits(b), 0.25);
        EXPECT_EQ(b->ops.getDepthBuffer(b), b->depthBuffer);
        EXPECT_EQ(b->clip.top, 0);
        EXPECT_EQ(b->clip.left, 0);
        // The clip of a new buffer covers all of it: bottom is the height and right is the width.
        EXPECT_EQ(b->clip.bottom, 3);
        EXPECT_EQ(b->clip.right, 7);
    }
}

// ---- packing ---------------------------------------------------------------------------------------

struct PackCase {
    const char* name;
    TrueColorPixelInfo format;
    double r, g, b;
    // What zbPackRGB and zbPackColor give: each channel is scaled, truncated and cut to its low 8
    // bits. For example 0.5 x 255 = 127.5 becomes 0x7F, and 2 x 255 = 510 = 0x1FE becomes 0xFE.
    uint32_t packed;
    // What zbPackRGBClamped gives: the colour is first limited to 0 to 1, so 2 becomes 1 and packs
    // to 0xFF, and a negative channel becomes 0.
    uint32_t clamped;
};

// After the first member come the scales of red, green and blue, then their shifts in the same
// order: red goes to bit 16, green to bit 8, blue to bit 0.
const TrueColorPixelInfo kRGB{0, 255, 255, 255, 16, 8, 0};
// The clamp acts on the colour and not on the scaled channel, so a scale of 510 still gives 0x1FE
// and is cut to 0xFE in both columns. Shifts of 48, 40 and 32 act as 16, 8 and 0. An infinity
// packs to 0 without the clamp; with it, plus infinity becomes 1 and minus infinity 0.
const PackCase kPackCases[] = {
    {"0xRRGGBB", kRGB, 1, 0.5, 0.25, 0xFF7F3F, 0xFF7F3F},
    {"shifts taken modulo 32", {0, 255, 255, 255, 48, 40, 32}, 1, 0.5, 0.25, 0xFF7F3F, 0xFF7F3F},
    {"0xBBGGRR", {0, 255, 255, 255, 0, 8, 16}, 1, 0, 0, 0x0000FF, 0x0000FF},
    {"a scale past 8 bits is cut", {0, 510, 1020, 255, 16, 8, 0}, 1, 1, 0, 0xFEFC00, 0xFEFC00},
    {"a negative channel is cut too", kRGB, -1.0 / 255.0, 0, 0, 0xFF0000, 0x000000},
    {"above 1", kRGB, 2, 0, 0, 0xFE0000, 0xFF0000},
    {"NaN packs to 0 (regression: NaN light vectors reach the packer)", kRGB, kNaN, 0.5, kNaN, 0x007F00, 0x007F00},
    {"infinities", kRGB, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0,
     0x000000, 0xFF0000},
    {"5-6-5", {0, 31, 63, 31, 11, 5, 0}, 1, 1, 1, 0xFFFF, 0xFFFF},
};

TEST(RenderBufferPacking, FormatsAndColours)
{
    for (const PackCase& c : kPackCases) {
        EXPECT_EQ(zbPackRGB(c.r, c.g, c.b, &c.format), c.packed) << c.name;
        const double rgb[3] = {c.r, c.g, c.b};
        // The array form has to agree with the three-value form in every case, so both are held to
        // the same expected word.
        EXPECT_EQ(zbPackColor(rgb, &c.format), c.packed) << c.name;
        EXPECT_EQ(zbPackRGBClamped(c.r, c.g, c.b, &c.format), c.clamped) << c.name;
    }
}

TEST(RenderBufferPacking, VerticesTruncateTowardZeroAndSaturate)
{
    struct Case {
        RenderVertex v;
        // The expected point. Rounding down would turn -1.9 into -2 and -0.5 into -1, where
        // truncation gives -1 and 0. The smallest int, expected for -1e300 and for NaN, is written
        // as -2147483647 - 1 because 2147483648 does not fit in an int.
        RasterPoint p;
    } cases[] = {
        {{1.9, -1.9, 16777215.7}, {1, -1, 16777215}},
        {{-0.5, 0.5, 2147483647.0}, {0, 0, 2147483647}},
        {{1e300, -1e300, kNaN}, {2147483647, -2147483647 - 1, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        RasterPoint p{};
        zbVertexToPoint(&c.v, &p);
        EXPECT_EQ(p.x, c.p.x);
        EXPECT_EQ(p.y, c.p.y);
        EXPECT_EQ(p.z, c.p.z);
    }
}

// ---- clears --------------------------------------------------------------------------------------

using RenderBufferClears = TableFixture;

TEST_F(RenderBufferClears, IndexedClearWritesTheFixedIndexPlusNModulo256OverTheCapacity)
{
    // The expected byte is (n + fixed) modulo 256: 254 + 2 = 256 wraps to 0 and 255 + 2 = 257
    // wraps to 1. With n = 0 the fixed colours start at index 0, so white is 1.
    struct Case {
        int n;              // colormap length
        int fixed;          // which fixed colour
        uint8_t expected;
    } cases[] = {{4, 2, 6}, {4, 0, 4}, {254, 2, 0}, {255, 2, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        // The colormap length is set before the buffer is made and cleared, because the index
        // written depends on it.
        setColormap(c.n);
        RenderBuffer* b = make(kRenderBufferIndexed, 10, 10);
        b->ops.resize(b, 12, 10);   // capacity 216 past width x height
        // 0xAB is none of the expected bytes, so a pixel the clear misses is counted as wrong.
        std::memset(b->colorBuffer, 0xAB, static_cast<size_t>(b->capacity));
        b->ops.clearColor(b, fFixed[c.fixed]);
        // Counting gives one message per case instead of up to 216. The loop runs to the capacity
        // and not to the 120 pixels of the frame, because the indexed clear writes the headroom
        // too.
        int wrong = 0;
        for (int i = 0; i < b->capacity; ++i)
            wrong += zbIndexPixels(b)[i] != c.expected ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "n " << c.n << " fixed " << c.fixed;
    }
}

TEST_F(RenderBufferClears, TrueColourClearFillsTheFrameAndRefreshesTheFormat)
{
    RenderBuffer* b = make(kRenderBufferTrueColor, 10, 10);
    b->ops.resize(b, 12, 10);
    // The buffer is kept because 216 x 0.1 = 21.6 is not above 24. That leaves 192 words past the
    // frame in which an overlong clear would show.
    b->ops.resize(b, 6, 4);   // 24 pixels in a capacity of 216
    ASSERT_EQ(b->capacity, 216);
    std::fill_n(zbRgbPixels(b), b->capacity, 0x12345678u);
    b->pixelFormat = TrueColorPixelInfo{};   // stale: the clear reads it again
    b->ops.clearColor(b, color(0, 0.5, 1));
    // The colour (0, 0.5, 1) packs to 0x007FFF. Unlike the indexed clear, this one must stop after
    // the 6 x 4 = 24 pixels of the frame.
    for (int i = 0; i < b->capacity; ++i)
        EXPECT_EQ(zbRgbPixels(b)[i], i < 24 ? 0x007FFFu : 0x12345678u) << i;
}

TEST_F(RenderBufferClears, DepthClearWritesTheFarthestDepth)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 3, 2);
        // A starting depth of 7 differs from the cleared value, so an untouched element cannot
        // pass for a cleared one.
        std::fill_n(b->depthBuffer, b->capacity, 7u);
        b->ops.clearDepth(b);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b->depthBuffer[i], 2147483647u) << kindName(kind);
        EXPECT_EQ(b->ops.clearDepth, zbIndexOps()->clearDepth);   // one function for both kinds
    }
}

// The clears write whole blocks of words where they can: every size, below a
// block, at one, just past it and over many, fills exactly width x height.
TEST_F(RenderBufferClears, TrueColourAndDepthClearsStopAtTheFrameForEverySize)
{
    // These give frames of 1, 15, 16, 17, 124, 66 and 600 pixels, so the leftover after the whole
    // blocks varies from none to several words.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {5, 3}, {16, 1}, {17, 1}, {31, 4}, {33, 2}, {200, 3}};
    for (const auto& s : sizes) {
        RenderBuffer* b = make(kRenderBufferTrueColor, s.width, s.height);
        // One more column exceeds the exact capacity of a new buffer and forces the 1.8 headroom;
        // going back then keeps it. For 1 by 1, 2 pixels give trunc(3.6) = 3, and 3 x 0.1 is not
        // above 1, so capacity 3 stays.
        b->ops.resize(b, s.width + 1, s.height);   // headroom past width x height
        b->ops.resize(b, s.width, s.height);
        const int frame = s.width * s.height;
        // Without spare elements the loop below would have nothing past the frame to look at, and
        // an overrun could go unseen.
        ASSERT_GT(b->capacity, frame);
        std::fill_n(zbRgbPixels(b), b->capacity, 0x12345678u);
        std::fill_n(b->depthBuffer, b->capacity, 7u);
        b->ops.clearColor(b, color(0, 0.5, 1));
        b->ops.clearDepth(b);
        int wrongColour = 0, wrongDepth = 0;
        for (int i = 0; i < b->capacity; ++i) {
            // Inside the frame the new value is expected, past it the old filling. Both a clear
            // that stops early and one that runs too far therefore add to the count.
            wrongColour += zbRgbPixels(b)[i] != (i < frame ? 0x007FFFu : 0x12345678u) ? 1 : 0;
            wrongDepth += b->depthBuffer[i] != (i < frame ? 2147483647u : 7u) ? 1 : 0;
        }
        EXPECT_EQ(wrongColour, 0) << s.width << " x " << s.height;
        EXPECT_EQ(wrongDepth, 0) << s.width << " x " << s.height;
    }
}

// ---- the slot tables -------------------------------------------------------------------------------

using RenderBufferSlots = TableFixture;

// The helpers in recording_buffer.cpp pick slots from a list of their own. This ties that list to
// kRenderBufferSlotNames index by index; if they drifted apart, the tests below would report or
// call the wrong slot.
TEST(RenderBufferSlotOrder, NamesFollowTheTable)
{
    for (int i = 0; i < kRenderBufferSlotCount; ++i)
        EXPECT_EQ(slotIndex(kRenderBufferSlotNames[i]), i) << kRenderBufferSlotNames[i];
}

// All sixteen lit slots are empty in the indexed table. trianglePatternIndex is empty too,
// although trianglePatternRGB forwards to it, so that forwarding can be seen only when the partner
// is replaced by a recorder.
const std::set<std::string> kIndexedEmpty = {
    "litTriangleRGB", "litTriangleIndex", "litTriangleInterpRGB", "litTriangleInterpIndex",
    "litTriangleTextureRGB", "litTriangleTextureIndex", "litTrianglePatternRGB", "litTrianglePatternIndex",
    "trianglePatternIndex", "litLineRGB", "litLineIndex", "litLineInterpRGB", "litLineInterpIndex",
    "litLineTextureRGB", "litLineTextureIndex", "litLinePatternRGB", "litLinePatternIndex", "imageRGB"};
// Here trianglePatternRGB is the empty one and trianglePatternIndex forwards to it, the reverse of
// the indexed table.
const std::set<std::string> kTrueColourEmpty = {"litTriangleTextureIndex", "litTrianglePatternRGB",
                                                "litTrianglePatternIndex", "trianglePatternRGB",
                                                "litLineTextureRGB", "litLineTextureIndex"};

TEST_F(RenderBufferSlots, EmptySlotsAreExactlyTheTablesAndTouchNothing)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind, 6, 6);
        // An indexed pixel takes one byte and a true colour pixel four, so the whole colour buffer
        // is filled and compared for either kind.
        const size_t bytes = static_cast<size_t>(b->capacity) * (kind == kRenderBufferIndexed ? 1 : 4);
        std::memset(b->colorBuffer, 0x5A, bytes);
        std::fill_n(b->depthBuffer, b->capacity, 99u);
        const std::vector<uint8_t> before(static_cast<uint8_t*>(b->colorBuffer),
                                          static_cast<uint8_t*>(b->colorBuffer) + bytes);
        // A copy of the record itself. Comparing it afterwards shows that the empty slots change
        // no field, such as the clip, the offsets or the array pointers.
        RenderBuffer record = *b;
        std::set<std::string> empty;
        for (int i = 0; i < kRenderBufferSlotCount; ++i) {
            if (!slotIsEmpty(&b->ops, i))
                continue;
            empty.insert(kRenderBufferSlotNames[i]);
            // Only empty slots are called. The others would draw into the buffer and spoil the
            // comparison below.
            callSlotWithStandardArguments(b, i);
        }
        // Comparing whole sets fails in both directions: when a slot expected to be empty has a
        // worker, and when an unexpected slot is empty.
        EXPECT_EQ(empty, kind == kRenderBufferIndexed ? kIndexedEmpty : kTrueColourEmpty) << kindName(kind);
        EXPECT_EQ(std::memcmp(&record, b, sizeof(RenderBuffer)), 0) << kindName(kind);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<uint8_t*>(b->colorBuffer)))
            << kindName(kind);
        for (int i = 0; i < b->capacity; ++i)
            ASSERT_EQ(b->depthBuffer[i], 99u) << kindName(kind);
    }
}

// One forwarding slot: calling it (with the kind's own worker) must give the
// same call of its partner as calling the partner directly with the converted
// colour or index.
struct ForwardCase {
    const char* name;
    // Gets the kind's own table as its second argument, because by then the buffer's table holds
    // recorders and no longer the worker under test.
    std::function<void(RenderBuffer*, const RenderBufferOps*)> forward;
    std::function<void(RenderBuffer*)> direct;   // null: the partner is not called
};

// Vertices, the rectangle, the dash pattern and texture coordinates are compared by content, so
// both sides of a case may pass them freely from here.
RenderVertex gV[3] = {{1.5, 1.5, 10}, {4.5, 1.5, 20}, {1.5, 4.5, 30}};
DashPattern gDash{0xFF00FF00u, 16};
Rect gRect{1, 1, 3, 3};
// A mask is logged by its address, so the forwarding call and the direct call have to pass this
// same array to compare equal.
uint8_t gMask[16] = {1};
TextureCoords gUV{{0, 1, 0}, {0, 0, 1}};

void runForwardCases(RenderBuffer* b, const RenderBufferOps* kindOps, const std::vector<ForwardCase>& cases)
{
    // From here on every call made through the buffer's table is logged and draws nothing. The
    // kind's table is not changed, so a worker taken from it still runs and its call to a partner
    // slot ends in the log.
    recordAllSlots(&b->ops);
    for (const ForwardCase& c : cases) {
        recordedCalls().clear();
        c.forward(b, kindOps);
        // Copied, because the same log is cleared and used again for the direct call.
        const std::vector<SlotCall> forwarded = recordedCalls();
        recordedCalls().clear();
        if (c.direct)
            c.direct(b);
        const std::vector<SlotCall> direct = recordedCalls();
        // The sizes must agree before the loop reads both lists by one index. It also catches a
        // forwarder that calls its partner twice or not at all.
        ASSERT_EQ(forwarded.size(), direct.size()) << c.name;
        for (size_t i = 0; i < direct.size(); ++i)
            EXPECT_TRUE(forwarded[i] == direct[i]) << c.name << ": " << describe(forwarded[i]) << " instead of "
                                                   << describe(direct[i]);
    }
}

TEST_F(RenderBufferSlots, IndexedForwardersConvertColoursToIndices)
{
    RenderBuffer* b = make(kRenderBufferIndexed, 6, 6);
    ColorPtr red = fFixed[2];        // fixed 2: index 2 + 4
    ColorPtr white = fFixed[1];      // index 5
    ColorPtr nearBlack = color(0.01, 0, 0.01);   // nearest fixed colour: black, index 4
    // Vertex colours that are colormap entries 1, 3 and 2 exactly.
    const VertexColors entries{{0.25, 0.75, 0.5}, {0.75, 0.25, 0.5}, {0.5, 0.5, 0.5}, 0, 3};
    // Texel k is colormap entry k exactly, (k/4, 1 - k/4, 0.5), so the converted texture is
    // expected to hold the indices 0, 1, 2, 3 in that order.
    const double t1r[4] = {0, 0.25, 0.5, 0.75}, t1g[4] = {1, 0.75, 0.5, 0.25}, t1b[4] = {0.5, 0.5, 0.5, 0.5};
    // A 2 by 2 texture whose rows must keep their order through the dithering.
    const RgbTexture texture{t1r, t1g, t1b, 2, 2};
    const uint8_t texels[4] = {0, 1, 2, 3};
    const IndexTexture indexed{texels, 2, 2};
    // A single colour becomes the nearest fixed colour, offset by the four colormap entries, while
    // vertex colours and texels become colormap entries. Widths, radii, masks and null pointers
    // have to arrive unchanged. Both pointRGB and pointAltRGB are expected at pointIndex.
    const std::vector<ForwardCase> cases = {
        {"triangleRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleRGB(b, &gV[0], &gV[1], &gV[2], red); },
         [&](RenderBuffer* b) { b->ops.triangleIndex(b, &gV[0], &gV[1], &gV[2], 6); }},
        {"triangleRGB, nearest fixed colour",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleRGB(b, &gV[0], &gV[1], &gV[2], nearBlack); },
         [&](RenderBuffer* b) { b->ops.triangleIndex(b, &gV[0], &gV[1], &gV[2], 4); }},
        {"triangleInterpRGB keeps each vertex's own index",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleInterpRGB(b, &gV[0], &gV[1], &gV[2], &entries); },
         [&](RenderBuffer* b) { b->ops.triangleInterpIndex(b, &gV[0], &gV[1], &gV[2], 1, 3, 2); }},
        {"triangleTextureRGB keeps the texture's rows",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // The forwarder has to build an index texture of its own. It is logged by its sizes
             // and texels, 2 + 4 = 6 numbers, so it can equal the one prepared here although the
             // addresses differ.
             k->triangleTextureRGB(b, &gV[0], &gV[1], &gV[2], &gUV, &texture);
         },
         [&](RenderBuffer* b) { b->ops.triangleTextureIndex(b, &gV[0], &gV[1], &gV[2], &gUV, &indexed); }},
        {"trianglePatternRGB, a missing colour gives 0",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // The two colours are converted separately: white gives 1 + 4 = 5, and the missing
             // one gives index 0 and not a fixed colour. The pattern word passes through as it is.
             k->trianglePatternRGB(b, &gV[0], &gV[1], &gV[2], 0xAAAA, white, nullptr);
         },
         [&](RenderBuffer* b) { b->ops.trianglePatternIndex(b, &gV[0], &gV[1], &gV[2], 0xAAAA, 5, 0); }},
        {"lineRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->lineRGB(b, &gV[0], &gV[1], red, 3); },
         [&](RenderBuffer* b) { b->ops.lineIndex(b, &gV[0], &gV[1], 6, 3); }},
        {"lineInterpRGB",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->lineInterpRGB(b, &gV[0], &gV[1], &entries, 2); },
         [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &gV[0], &gV[1], 1, 3, 2); }},
        {"lineTextureRGB",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->lineTextureRGB(b, &gV[0], &gV[1], &gUV, &texture, 1); },
         [&](RenderBuffer* b) { b->ops.lineTextureIndex(b, &gV[0], &gV[1], &gUV, &indexed, 1); }},
        {"linePatternRGB",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // The dash pattern has to reach the partner along with red as 2 + 4 = 6 and the
             // missing second colour as 0, in that order.
             k->linePatternRGB(b, &gV[0], &gV[1], &gDash, red, nullptr, 1);
         },
         [&](RenderBuffer* b) { b->ops.linePatternIndex(b, &gV[0], &gV[1], &gDash, 6, 0, 1); }},
        {"pointRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->pointRGB(b, &gV[0], white); },
         [&](RenderBuffer* b) { b->ops.pointIndex(b, &gV[0], 5); }},
        {"pointAltRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->pointAltRGB(b, &gV[0], white); },
         [&](RenderBuffer* b) { b->ops.pointIndex(b, &gV[0], 5); }},
        {"bumpRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->bumpRGB(b, &gV[0], nullptr, red); },
         [&](RenderBuffer* b) { b->ops.bumpIndex(b, &gV[0], nullptr, 6); }},
        {"maskRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->maskRGB(b, &gRect, 12.5, gMask, red); },
         [&](RenderBuffer* b) { b->ops.maskIndex(b, &gRect, 12.5, gMask, 6); }},
        {"circleRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->circleRGB(b, &gV[0], 2.5, red, 3); },
         [&](RenderBuffer* b) { b->ops.circleIndex(b, &gV[0], 2.5, 6, 3); }},
        {"ringRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->ringRGB(b, &gV[0], 3.5, 1.5, red); },
         [&](RenderBuffer* b) { b->ops.ringIndex(b, &gV[0], 3.5, 1.5, 6); }},
    };
    runForwardCases(b, zbIndexOps(), cases);
    // pointAltIndex is the same worker as pointIndex.
    EXPECT_EQ(zbIndexOps()->pointAltIndex, zbIndexOps()->pointIndex);
}

TEST_F(RenderBufferSlots, TrueColourForwardersLookIndicesUpClamped)
{
    RenderBuffer* b = make(kRenderBufferTrueColor, 6, 6);
    ColorPtr e2 = color(0.5, 0.5, 0.5);    // colormap entry 2
    ColorPtr e0 = color(0, 1, 0.5);        // entry 0
    ColorPtr e3 = color(0.75, 0.25, 0.5);  // entry 3, the last
    const uint8_t texels[4] = {3, 0, 200, 1};   // 200 is past the colormap: the last entry
    const IndexTexture indexed{texels, 2, 2};
    // The colours of texels 3, 0, 3 and 1, the 200 having been limited to the last entry 3. Each
    // array is one channel, so the third texel is (0.75, 0.25, 0.5).
    const double tr[4] = {0.75, 0, 0.75, 0.25}, tg[4] = {0.25, 1, 0.25, 0.75}, tb[4] = {0.5, 0.5, 0.5, 0.5};
    const RgbTexture looked{tr, tg, tb, 2, 2};
    ColorPtr red = fFixed[2];
    // The index arrives as a double and is truncated and then limited to 0 to 3: 2.9 gives entry
    // 2, 0.5 gives 0, 99 gives 3, and both -7 and NaN give 0. The looked-up colour is compared by
    // its components, so the forwarder may pass any ColorPtr with the right values.
    const std::vector<ForwardCase> cases = {
        {"triangleIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleIndex(b, &gV[0], &gV[1], &gV[2], 2.9); },
         [&](RenderBuffer* b) { b->ops.triangleRGB(b, &gV[0], &gV[1], &gV[2], e2); }},
        {"triangleIndex above n - 1",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleIndex(b, &gV[0], &gV[1], &gV[2], 99); },
         [&](RenderBuffer* b) { b->ops.triangleRGB(b, &gV[0], &gV[1], &gV[2], e3); }},
        {"triangleIndex below 0",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleIndex(b, &gV[0], &gV[1], &gV[2], -7); },
         [&](RenderBuffer* b) { b->ops.triangleRGB(b, &gV[0], &gV[1], &gV[2], e0); }},
        {"triangleIndex NaN",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->triangleIndex(b, &gV[0], &gV[1], &gV[2], kNaN); },
         [&](RenderBuffer* b) { b->ops.triangleRGB(b, &gV[0], &gV[1], &gV[2], e0); }},
        {"litTriangleIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // The four lighting pointers are logged even when null, so a forwarder has to hand on
             // all of them.
             k->litTriangleIndex(b, &gV[0], &gV[1], &gV[2], 2, nullptr, nullptr, nullptr, nullptr);
         },
         [&](RenderBuffer* b) { b->ops.litTriangleRGB(b, &gV[0], &gV[1], &gV[2], e2, nullptr, nullptr, nullptr, nullptr); }},
        {"triangleTextureIndex, texels clamped",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             k->triangleTextureIndex(b, &gV[0], &gV[1], &gV[2], &gUV, &indexed);
         },
         [&](RenderBuffer* b) { b->ops.triangleTextureRGB(b, &gV[0], &gV[1], &gV[2], &gUV, &looked); }},
        {"trianglePatternIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // Two different entries, the first and the last, so swapped colours would be noticed.
             k->trianglePatternIndex(b, &gV[0], &gV[1], &gV[2], 0x5555, 0, 3);
         },
         [&](RenderBuffer* b) { b->ops.trianglePatternRGB(b, &gV[0], &gV[1], &gV[2], 0x5555, e0, e3); }},
        {"litLineIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             k->litLineIndex(b, &gV[0], &gV[1], 3, 2, nullptr, nullptr, nullptr, nullptr);
         },
         [&](RenderBuffer* b) { b->ops.litLineRGB(b, &gV[0], &gV[1], e3, 2, nullptr, nullptr, nullptr, nullptr); }},
        {"litLinePatternIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) {
             // Index 2 comes before index 0 here, so the expected colours are e2 and then e0,
             // followed by the width 1 and the lighting pointers.
             k->litLinePatternIndex(b, &gV[0], &gV[1], &gDash, 2, 0, 1, nullptr, nullptr, nullptr, nullptr);
         },
         [&](RenderBuffer* b) {
             b->ops.litLinePatternRGB(b, &gV[0], &gV[1], &gDash, e2, e0, 1, nullptr, nullptr, nullptr, nullptr);
         }},
        {"lineIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->lineIndex(b, &gV[0], &gV[1], 0.5, 4); },
         [&](RenderBuffer* b) { b->ops.lineRGB(b, &gV[0], &gV[1], e0, 4); }},
        {"lineTextureIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->lineTextureIndex(b, &gV[0], &gV[1], &gUV, &indexed, 1); },
         [&](RenderBuffer* b) { b->ops.lineTextureRGB(b, &gV[0], &gV[1], &gUV, &looked, 1); }},
        {"linePatternIndex",
         [&](RenderBuffer* b, const RenderBufferOps* k) { k->linePatternIndex(b, &gV[0], &gV[1], &gDash, 3, 2, 1); },
         [&](RenderBuffer* b) { b->ops.linePatternRGB(b, &gV[0], &gV[1], &gDash, e3, e2, 1); }},
        {"pointIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->pointIndex(b, &gV[0], 2); },
         [&](RenderBuffer* b) { b->ops.pointRGB(b, &gV[0], e2); }},
        {"pointAltRGB calls pointRGB", [&](RenderBuffer* b, const RenderBufferOps* k) { k->pointAltRGB(b, &gV[0], red); },
         [&](RenderBuffer* b) { b->ops.pointRGB(b, &gV[0], red); }},
        {"pointAltIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->pointAltIndex(b, &gV[0], 3); },
         [&](RenderBuffer* b) { b->ops.pointRGB(b, &gV[0], e3); }},
        {"bumpIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->bumpIndex(b, &gV[1], nullptr, 2); },
         [&](RenderBuffer* b) { b->ops.bumpRGB(b, &gV[1], nullptr, e2); }},
        {"maskIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->maskIndex(b, &gRect, 3.5, gMask, 0); },
         [&](RenderBuffer* b) { b->ops.maskRGB(b, &gRect, 3.5, gMask, e0); }},
        {"circleIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->circleIndex(b, &gV[0], 2, 3, 1); },
         [&](RenderBuffer* b) { b->ops.circleRGB(b, &gV[0], 2, e3, 1); }},
        {"ringIndex", [&](RenderBuffer* b, const RenderBufferOps* k) { k->ringIndex(b, &gV[0], 2, 1, 2); },
         [&](RenderBuffer* b) { b->ops.ringRGB(b, &gV[0], 2, 1, e2); }},
    };
    // The worker comes from the true colour table, while its partners in the buffer are recorders.
    runForwardCases(b, zbRgbOps(), cases);

    // With an empty colormap no index forwarder draws.
    setColormap(0);
    recordedCalls().clear();
    for (const char* name : {"litTriangleIndex", "triangleIndex", "triangleTextureIndex", "trianglePatternIndex",
                             "litLineIndex", "litLinePatternIndex", "lineIndex", "lineTextureIndex",
                             "linePatternIndex", "pointIndex", "pointAltIndex", "bumpIndex", "maskIndex",
                             "circleIndex", "ringIndex"}) {
        // Every partner records; the slot under test holds the kind's forwarder.
        recordAllSlots(&b->ops);
        // The name is turned into the number that both the copy below and the standard call use.
        const int slot = slotIndex(name);
        const RenderBufferOps kind = *zbRgbOps();
        // Puts one original function back among the recorders. The slots are function pointers of
        // one size in table order, so slot 21, triangleIndex, lies 21 pointer sizes from the
        // start. If the copy missed its slot, the recorder still there would log the call and the
        // check below would fail.
        std::memcpy(reinterpret_cast<char*>(&b->ops) + slot * sizeof(void (*)()),
                    reinterpret_cast<const char*>(&kind) + slot * sizeof(void (*)()), sizeof(void (*)()));
        // The standard index 1 has no entry in an empty colormap, so the forwarder must return
        // without calling its partner, and the log stays empty.
        callSlotWithStandardArguments(b, slot);
        EXPECT_TRUE(recordedCalls().empty()) << name << " drew with n = 0";
        recordedCalls().clear();
    }
}

// ---- memory ------------------------------------------------------------------------------------------

using RenderBufferMemory = TableFixture;

TEST_F(RenderBufferMemory, IndexedConstructorRaisesTheMessageAndLeaksNothing)
{
    // Allocation 0 is the record (the raising allocator's own error); 1 to 4
    // are the four arrays. The sanitizer build checks that nothing is left.
    const std::string outOfMemory = nxGetNumberedMessage(18);
    // The failure is switched on inside the lambda, right before the constructor, so the record is
    // the first allocation to meet it.
    EXPECT_EQ(errorOf([&] {
                  utSetAllocationFailureForTest(0);
                  CreateIndexRenderBuffer(10, 12, fTable);
              }),
              outOfMemory);
    // With k allocations let through, the record and k - 1 arrays exist when the next request
    // fails. Each round therefore leaves a different set to be released before the error is
    // raised.
    for (int k = 1; k <= 4; ++k) {
        utSetAllocationFailureForTest(k);
        EXPECT_EQ(errorOf([&] { CreateIndexRenderBuffer(10, 12, fTable); }),
                  "Not enough memory to render a 10 by 12 buffer.\n")
            << k;
        utSetAllocationFailureForTest(-1);
    }
    // Five successes are just enough for the record and the four arrays, so this also shows that a
    // successful construction asks for no sixth block.
    utSetAllocationFailureForTest(5);
    RenderBuffer* b = CreateIndexRenderBuffer(10, 12, fTable);
    utSetAllocationFailureForTest(-1);
    ASSERT_NE(b, nullptr);
    // Made without the fixture's make, so nothing else would free it.
    b->ops.destroy(b);
    // No failure is switched on here: a negative width is refused by the constructor itself, with
    // the same message and the width printed as given.
    EXPECT_EQ(errorOf([&] { CreateIndexRenderBuffer(-1, 12, fTable); }),
              "Not enough memory to render a -1 by 12 buffer.\n");
}

TEST_F(RenderBufferMemory, TrueColourConstructorWarnsAndAnswersNull)
{
    // The true colour constructor reports the same shortage by a warning and a null result instead
    // of an error, so its callers have to test the pointer. The count starts at 1, which leaves
    // the first allocation to succeed.
    for (int k = 1; k <= 4; ++k) {
        // A new log in each round, so the count of exactly one warning belongs to this failure
        // alone.
        WarningLog log;
        utSetAllocationFailureForTest(k);
        RenderBuffer* b = CreateRgbRenderBuffer(9, 7, fTable);
        utSetAllocationFailureForTest(-1);
        EXPECT_EQ(b, nullptr) << k;
        EXPECT_EQ(log.count("Not enough memory to render a 9 by 7 buffer.\n"), 1u) << k;
    }
    WarningLog log;
    RenderBuffer* b = CreateRgbRenderBuffer(9, 7, fTable);
    ASSERT_NE(b, nullptr);
    // A construction that succeeds must be silent; this log was opened after the loop and has seen
    // only the last call.
    EXPECT_TRUE(log.texts.empty());
    b->ops.destroy(b);
}

} // namespace
