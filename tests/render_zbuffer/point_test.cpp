// String bitmaps, circles and rings in the render buffer: every pixel of small
// buffers of both kinds, decided by the geometry of each case (hand-drawn
// shapes, clip and buffer edges, depths); the index partners; the bounded
// walks against the plain loops over random small cases; huge and
// non-finite input; and text drawn by the drawing library into a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/bump.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "zb_fixture.h"

namespace {

// Text in these tests sees only the DejaVu fonts.
const bool kFontsSet = setenv("FONTCONFIG_FILE", TQPX_SOURCE_DIR "/tests/fonts.conf", 1) == 0;

using namespace zbtest;
const double kInf = std::numeric_limits<double>::infinity();

using Pixels = std::set<std::pair<int, int>>;   // (x, y)

// The fixture's table and window with the fixed colours black, white and red.
class ZbPrimitive : public PrimitiveFixture {
protected:
    ZbPrimitive() : PrimitiveFixture(3) {}
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        fColor = create_ColorPtr();
        // Three different channel values, so a packed pixel with two channels swapped would not
        // compare equal.
        set_ColorPtr_rgb(fColor, 0.25, 0.5, 1.0);
    }
    void TearDown() override
    {
        // The colour and the bitmaps were added by this class, so they go before the base class
        // takes down what its own SetUp made.
        destroy_ColorPtr(fColor);
        for (Bump* bump : fBumps)
            DestroyBump(bump);
        PrimitiveFixture::TearDown();
        // 0 is also what make passes for the true colour kind; without this reset a test that
        // ended on an indexed buffer would leave its depth of 8 in force for the tests after it.
        wmSetScreenDepthForTest(0);
    }
    // A buffer of the kind; the indexed kind under the palette emulation.
    RenderBuffer* make(int kind, int width = 16, int height = 16)
    {
        // Set before the buffer is made, so that it is created under the right depth. A test that
        // makes both kinds is left with the value of its last call.
        wmSetScreenDepthForTest(kind == kRenderBufferIndexed ? 8 : 0);
        return PrimitiveFixture::make(kind, width, height);
    }
    static bool written(RenderBuffer* b, size_t at)
    {
        // A pixel counts as written once it no longer holds the unset marker of its kind. A draw
        // of that very value would go unseen, so the colours and indices used in these tests must
        // differ from the markers.
        return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[at] != kUnset8 : zbRgbPixels(b)[at] != kUnset32;
    }
    static uint32_t value(RenderBuffer* b, int x, int y)
    {
        // Rows are stored top down without gaps: (7, 7) in a buffer 16 wide is element 7 * 16 + 7
        // = 119. The coordinates are not checked, so callers pass pixels taken from drawn or known
        // to lie inside.
        const size_t at = static_cast<size_t>(y) * b->width + x;
        return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[at] : zbRgbPixels(b)[at];
    }
    // The written pixels; a write beyond width x height fails the test.
    static Pixels drawn(RenderBuffer* b)
    {
        Pixels out;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x)
                if (written(b, static_cast<size_t>(y) * b->width + x))
                    out.insert({x, y});
        // The capacity may exceed width x height, and the elements in between belong to no pixel.
        // A write below the last row shows up here, while one past the right end of a row lands in
        // the next row and shows up as a wrong pixel in the set.
        for (size_t at = static_cast<size_t>(b->width) * b->height; at < static_cast<size_t>(b->capacity); ++at)
            EXPECT_FALSE(written(b, at)) << "a pixel past the buffer's rows at " << at;
        return out;
    }
    uint32_t packed(double r, double g, double b, RenderBuffer* buffer)
    {
        return zbPackRGB(r, g, b, &buffer->pixelFormat);
    }
    uint32_t packed(ColorPtr c, RenderBuffer* buffer)
    {
        // The colour is read back from the object and packed in the buffer's own pixel format, so
        // the expected value follows the same format as the stored one.
        const double* rgb = get_ColorPtr_rgb(c);
        return packed(rgb[0], rgb[1], rgb[2], buffer);
    }
    Bump* bump(const std::vector<uint8_t>& bytes, int width, int height, int xOffset, int yOffset)
    {
        Bump* made = wmMakeBumpForTest(bytes.data(), width, height, xOffset, yOffset);
        fBumps.push_back(made);
        return made;
    }
    static std::string show(const Pixels& p)
    {
        std::string out;
        for (const auto& [x, y] : p)
            out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        return out;
    }

    ColorPtr fColor = nullptr;
    // Bitmaps owned by the fixture: those made by bump and the text bitmaps the last test adds by
    // hand. TearDown destroys them, so a test must not destroy one itself.
    std::vector<Bump*> fBumps;
};

const int kKinds[2] = {kRenderBufferIndexed, kRenderBufferTrueColor};
const char* kindName(int kind) { return kind == kRenderBufferIndexed ? "indexed" : "true colour"; }

// A hand-drawn shape: rows of '#' (drawn) and '.' with its top-left pixel at
// (left, top); the parts outside the 16 by 16 buffer are not expected.
Pixels shape(int left, int top, const std::vector<const char*>& rows, int width = 16, int height = 16)
{
    // Each string is read up to its terminating zero, so rows may differ in length. Cropping
    // happens per pixel: kCircle3 at left -4 loses its columns 0 to 3 and keeps columns 4 to 6 at
    // x = 0 to 2.
    Pixels out;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; rows[r][c]; ++c) {
            const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
            if (rows[r][c] == '#' && x >= 0 && x < width && y >= 0 && y < height)
                out.insert({x, y});
        }
    return out;
}

// Radius 3 by the walk of plainCircle: the offsets 0, 1, 2, 3 pair with round(sqrt(9 - i * i)) =
// 3, 3, 2, 0. Mirrored eight ways they give three pixels in the top and bottom rows and two in
// each row between.
const std::vector<const char*> kCircle3 = {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.",
                                           "..###.."};
// The same half widths as the outline, filled: 3 in the middle row and the rows next to it, 2 two
// rows away, and 1 in the outermost rows.
const std::vector<const char*> kDisc3 = {"..###..", ".#####.", "#######", "#######", "#######", ".#####.",
                                         "..###.."};
// Radius 1.5: the half widths are int(1.5 + 0.5) = 2 in the middle row, int(1.118 + 0.5) = 1 one
// row away and 0 two rows away.
const std::vector<const char*> kDisc15 = {"..#..", ".###.", "#####", ".###.", "..#.."};
// Outer radius 4, inner radius 1. The inner half width is 1 in the middle row and 0 in the rows
// next to it, so the hole is the centre pixel alone.
const std::vector<const char*> kRing41 = {"...###...", ".#######.", ".#######.", "#########", "####.####",
                                          "#########", ".#######.", ".#######.", "...###..."};

// ---- circles and rings --------------------------------------------------------------------------------------

enum Slot { kCircle, kRing };

// One call of either slot. drawRound reads width only for a circle and inner only for a ring, so
// the rows leave the other at 0. The rows are initialised by position, so the order of the fields
// matters.
struct RoundCase {
    const char* name;
    Slot slot;
    RenderVertex centre;
    double radius;   // the circle's radius, the ring's outer one
    double inner;    // ring
    int width;       // circle
    Rect clip;       // {0, 0, 0, 0}: the whole buffer
    Pixels expected;
};

// Rounding would give (7, 8) and depth 11 instead, so the cases at this centre tell truncation
// from rounding in y and in depth.
const RenderVertex kMid{7.3, 7.6, 10.7};   // truncates to (7, 7), depth 10

std::vector<RoundCase> roundCases()
{
    // Each shape is placed at the truncated centre minus its radius: (7, 7) with radius 3 gives
    // (4, 4), with radius 4 (3, 3). The two odd widths are judged by their low 16 bits as a signed
    // number: 0x7FFFD ends in FFFD, which is 65533 - 65536 = -3, and 0x10001 ends in 0001. Both
    // are at most 1, which gives the plain outline.
    return {
        {"circle of radius 3: 16 pixels, rows of 3 2 2 2 2 2 3", kCircle, kMid, 3, 0, 1, {}, shape(4, 4, kCircle3)},
        {"circle of radius 0.5: the centre", kCircle, kMid, 0.5, 0, 1, {}, shape(7, 7, {"#"})},
        {"circle of radius 3, width 4: the ring of radii 4 and 1, the centre unset", kCircle, kMid, 3, 0, 4, {},
         shape(3, 3, kRing41)},
        {"circle of width -3 (low 16 bits): the outline", kCircle, kMid, 3, 0, 0x7FFFD, {}, shape(4, 4, kCircle3)},
        {"circle of width 0x10001 (low bits 1): the outline", kCircle, kMid, 3, 0, 0x10001, {},
         shape(4, 4, kCircle3)},
        {"disc of radius 3: rows of 3 5 7 7 7 5 3", kRing, kMid, 3, 0, 0, {}, shape(4, 4, kDisc3)},
        {"disc of radius 1.5: rows of 1 3 5 3 1", kRing, kMid, 1.5, 0, 0, {}, shape(5, 5, kDisc15)},
        {"ring of radii 4 and 1", kRing, kMid, 4, 1, 0, {}, shape(3, 3, kRing41)},
        {"outer radius 3, inner 5: the outline of radius 3", kRing, kMid, 3, 5, 0, {}, shape(4, 4, kCircle3)},
        {"a NaN inner radius: the disc", kRing, kMid, 3, kNaN, 0, {}, shape(4, 4, kDisc3)},
        {"a negative inner radius: the disc", kRing, kMid, 3, -2, 0, {}, shape(4, 4, kDisc3)},
        {"outer radius 0.5: the centre", kRing, kMid, 0.5, 0, 0, {}, shape(7, 7, {"#"})},
        {"circle centred left of the buffer: its inside points", kCircle, {-1.5, 7.2, 10}, 3, 0, 1, {},
         shape(-4, 4, kCircle3)},
        {"disc centred on the bottom-right corner", kRing, {15.9, 15.2, 10}, 3, 0, 0, {}, shape(12, 12, kDisc3)},
        {"disc centred above the buffer", kRing, {7.5, -2.5, 10}, 3, 0, 0, {}, shape(4, -5, kDisc3)},
        {"circle wholly outside", kCircle, {-5, 30, 10}, 3, 0, 1, {}, {}},
        {"a one-pixel clip rectangle does not bound a circle", kCircle, kMid, 3, 0, 1, {0, 0, 1, 1},
         shape(4, 4, kCircle3)},
        {"nor a ring", kRing, kMid, 3, 0, 0, {15, 15, 16, 16}, shape(4, 4, kDisc3)},
        {"nor a wide circle", kCircle, kMid, 3, 0, 4, {2, 2, 3, 3}, shape(3, 3, kRing41)},
    };
}

// Draws a case through the kind's own slot (index 3, or the fixture's colour).
void drawRound(RenderBuffer* b, const RoundCase& c, ColorPtr color, double index)
{
    // The case's clip rectangle is not applied here; a caller that wants it sets b->clip first, as
    // the table test does.
    const bool indexed = b->kind == kRenderBufferIndexed;
    if (c.slot == kCircle) {
        if (indexed)
            b->ops.circleIndex(b, &c.centre, c.radius, index, c.width);
        else
            b->ops.circleRGB(b, &c.centre, c.radius, color, c.width);
    } else {
        if (indexed)
            b->ops.ringIndex(b, &c.centre, c.radius, c.inner, index);
        else
            b->ops.ringRGB(b, &c.centre, c.radius, c.inner, color);
    }
}

TEST_F(ZbPrimitive, CirclesAndRingsTable)
{
    for (int kind : kKinds)
        for (const RoundCase& c : roundCases()) {
            RenderBuffer* b = make(kind);
            // A right side of 0 marks a row without a clip, which leaves the buffer with the clip
            // rectangle it was made with.
            if (c.clip.right > 0)
                b->clip = c.clip;
            drawRound(b, c, fColor, 3);
            const Pixels got = drawn(b);
            EXPECT_EQ(got, c.expected) << kindName(kind) << ": " << c.name << "\n got " << show(got);
            const uint32_t want = kind == kRenderBufferIndexed ? 3u : packed(fColor, b);
            for (const auto& [x, y] : got) {
                // An assertion, not an expectation: a wrong colour would otherwise be reported
                // once for every pixel of the shape.
                ASSERT_EQ(value(b, x, y), want) << kindName(kind) << ": " << c.name;
                // The whole shape lies at one depth, that of its centre cut to an integer: 10.7 is
                // stored as 10.
                ASSERT_EQ(b->depthBuffer[y * b->width + x], static_cast<uint32_t>(c.centre.z))
                    << kindName(kind) << ": " << c.name;
            }
        }
}

TEST_F(ZbPrimitive, CountsOfTheNamedShapes)
{
    // The counts the shapes above stand for, so that a slip in drawing them shows.
    EXPECT_EQ(shape(0, 0, kCircle3).size(), 16u);
    // The sum is 37, written out row by row so that it can be read against the drawing.
    EXPECT_EQ(shape(0, 0, kDisc3).size(), 3u + 5 + 7 + 7 + 7 + 5 + 3);
    EXPECT_EQ(shape(0, 0, kDisc15).size(), 13u);
    // Rows of 3, 7, 7, 9, 8, 9, 7, 7 and 3; the middle row has 8 because of its unset centre.
    EXPECT_EQ(shape(0, 0, kRing41).size(), 60u);
}

TEST_F(ZbPrimitive, IndexedWorkersWriteTheLowByteOfTheTruncatedIndex)
{
    // The fraction is dropped first and the low byte kept after: 258.5 becomes 258 and then 258 -
    // 256 = 2, and -1.2 becomes -1, whose low byte is 255.
    const double indices[][2] = {{3.9, 3}, {258.5, 2}, {-1.2, 255}};
    for (const auto& [index, byte] : indices) {
        RenderBuffer* b = make(kRenderBufferIndexed);
        b->ops.circleIndex(b, &kMid, 3, index, 1);
        b->ops.ringIndex(b, &kMid, 1.5, 0, index);
        for (const auto& [x, y] : drawn(b))
            ASSERT_EQ(value(b, x, y), static_cast<uint32_t>(byte)) << index;
        // The count also guards the loop above: if a drawn byte equalled the unset marker, drawn
        // would be empty and the loop would pass without looking at a pixel.
        EXPECT_EQ(drawn(b).size(), 16u + 13u) << index;   // the two shapes share no pixel
    }
}

TEST_F(ZbPrimitive, DepthTestOfCirclesAndRings)
{
    for (int kind : kKinds) {
        // A disc at depth 10 over stored depth 5 writes nothing.
        RenderBuffer* b = make(kind);
        // A stored 5 is nearer than the drawn 10, so every pixel fails the depth test. The three
        // shapes that follow take different routes: filled rows, the outline, and the single pixel
        // of a radius below 1. One check at the end covers them all.
        std::fill_n(b->depthBuffer, b->capacity, 5u);
        const RenderVertex at10{7.5, 7.5, 10.9};
        drawRound(b, {"", kRing, at10, 3, 0, 0, {}, {}}, fColor, 3);
        drawRound(b, {"", kCircle, at10, 5, 0, 1, {}, {}}, fColor, 3);
        drawRound(b, {"", kCircle, at10, 0.5, 0, 1, {}, {}}, fColor, 3);
        EXPECT_TRUE(drawn(b).empty()) << kindName(kind);
        // At equal depth it writes (and a nearer one over it too).
        std::fill_n(b->depthBuffer, b->capacity, 10u);
        // Depth 10.9 passes against a stored 10 only because it is truncated before the comparison
        // and equality counts as visible; rounded to 11 it would fail.
        drawRound(b, {"", kRing, at10, 3, 0, 0, {}, {}}, fColor, 3);
        EXPECT_EQ(drawn(b), shape(4, 4, kDisc3)) << kindName(kind);
        // Half the buffer nearer than the centre's depth: only the far half is drawn.
        clear(b);
        // Rows 0 to 7 get depth 9, in front of the disc's 10. The disc spans rows 4 to 10, so its
        // rows 8, 9 and 10 remain, with 7 + 5 + 3 = 15 pixels.
        for (int y = 0; y < 8; ++y)
            std::fill_n(b->depthBuffer + y * b->width, b->width, 9u);
        drawRound(b, {"", kRing, at10, 3, 0, 0, {}, {}}, fColor, 3);
        Pixels lower;
        for (const auto& p : shape(4, 4, kDisc3))
            if (p.second >= 8)
                lower.insert(p);
        EXPECT_EQ(drawn(b), lower) << kindName(kind);
        // A negative depth is a huge unsigned one: nothing over a cleared buffer.
        clear(b);
        // As an unsigned 32-bit number -3 is 4294967293, which lies behind the cleared depth.
        drawRound(b, {"", kRing, {7.5, 7.5, -3}, 3, 0, 0, {}, {}}, fColor, 3);
        EXPECT_TRUE(drawn(b).empty()) << kindName(kind);
    }
}

TEST_F(ZbPrimitive, HugeAndNonFiniteCirclesAndRings)
{
    struct Case {
        const char* name;
        Slot slot;
        RenderVertex centre;
        double radius, inner;
        int width;
        bool fillsTheBuffer;   // else draws nothing
    };
    // A finite disc however large fills the buffer when its centre can be represented as a pixel
    // position, while an infinite or NaN radius draws nothing. The disc centred 1e9 - 100 away has
    // its left end at x = -100, so it still covers columns 0 to 15. Outlines and rings with huge
    // radii pass far outside the buffer or leave it inside their hole. The radii of 0.5 repeat the
    // NaN cases for the single-pixel route.
    const Case cases[] = {
        {"circle of radius 1e9 centred in the buffer", kCircle, kMid, 1e9, 0, 1, false},
        {"circle of radius 1e15", kCircle, kMid, 1e15, 0, 1, false},
        {"circle of radius 1e300", kCircle, kMid, 1e300, 0, 1, false},
        {"wide circle of radius 1e9", kCircle, kMid, 1e9, 0, 30, false},
        {"disc of radius 1e9", kRing, kMid, 1e9, 0, 0, true},
        {"disc of radius 1e15", kRing, kMid, 1e15, 0, 0, true},
        {"disc of radius 1e300", kRing, kMid, 1e300, 0, 0, true},
        {"ring of radii 1e300 and 1e20", kRing, kMid, 1e300, 1e20, 0, false},
        {"ring of radii 1e9 and 1e9 - 100", kRing, kMid, 1e9, 1e9 - 100, 0, false},
        {"disc of radius 1e9 centred 1e9 - 100 away", kRing, {1e9 - 100, 7, 10}, 1e9, 0, 0, true},
        {"disc centred 1e18 away", kRing, {1e18, 1e18, 10}, 1e9, 0, 0, false},
        {"circle centred at -1e30", kCircle, {-1e30, 5, 10}, 1e30, 0, 1, false},
        {"NaN centre x", kRing, {kNaN, 7, 10}, 3, 0, 0, false},
        {"NaN centre y, circle", kCircle, {7, kNaN, 10}, 3, 0, 1, false},
        {"NaN centre y, small circle", kCircle, {7, kNaN, 10}, 0.5, 0, 1, false},
        {"NaN depth", kRing, {7, 7, kNaN}, 3, 0, 0, false},
        {"NaN depth, small ring", kRing, {7, 7, kNaN}, 0.5, 0, 0, false},
        {"infinite centre", kCircle, {kInf, 7, 10}, 3, 0, 1, false},
        {"infinite depth", kCircle, {7, 7, -kInf}, 3, 0, 1, false},
        {"NaN radius", kCircle, kMid, kNaN, 0, 1, false},
        {"NaN radius, wide", kCircle, kMid, kNaN, 0, 5, false},
        {"infinite radius", kCircle, kMid, kInf, 0, 1, false},
        {"NaN outer radius", kRing, kMid, kNaN, 0, 0, false},
        {"infinite outer radius", kRing, kMid, kInf, 0, 0, false},
        {"infinite inner radius", kRing, kMid, 1e9, kInf, 0, false},
    };
    for (int kind : kKinds)
        for (const Case& c : cases) {
            RenderBuffer* b = make(kind);
            drawRound(b, {c.name, c.slot, c.centre, c.radius, c.inner, c.width, {}, {}}, fColor, 3);
            const Pixels got = drawn(b);
            // 256 is all of the 16 by 16 buffer that make creates by default.
            if (c.fillsTheBuffer)
                EXPECT_EQ(got.size(), 256u) << kindName(kind) << ": " << c.name;
            else
                EXPECT_TRUE(got.empty()) << kindName(kind) << ": " << c.name << " drew " << show(got);
        }
}

// The plain loops of the walks, every point tested against the buffer.
Pixels plainCircle(int w, int h, const RenderVertex& c, double r)
{
    // The reference visits each point and tests it against the buffer, with none of the bounding
    // the real walk does. It is meant for small radii: its running time grows with the radius, and
    // the results must fit an int.
    Pixels out;
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    const auto put = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            out.insert({x, y});
    };
    // The factor is 1 / sqrt(2), where an eighth of the circle meets the diagonal. The extra step
    // makes neighbouring eighths meet: for radius 3 it is int(2.12) + 1 = 3.
    const int last = static_cast<int>(r * 0.70710678118655) + 1;
    for (int i = 0; i <= last; ++i) {
        const double q = r * r - static_cast<double>(i) * i;
        // The root is rounded to the nearest pixel. The last step can pass the radius and make q
        // negative, and the test keeps such a value away from sqrt.
        const int l = q > 0 ? static_cast<int>(std::sqrt(q) + 0.5) : 0;
        // Eight mirror images of one point. They coincide on the axes and the diagonals, which the
        // set absorbs.
        put(cx + l, cy + i), put(cx + l, cy - i), put(cx - l, cy + i), put(cx - l, cy - i);
        put(cx + i, cy + l), put(cx + i, cy - l), put(cx - i, cy + l), put(cx - i, cy - l);
    }
    return out;
}

Pixels plainRing(int w, int h, const RenderVertex& c, double outer, double inner)
{
    Pixels out;
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // The single pixel is tested by its untruncated centre: -0.4 would truncate to column 0 but
    // lies outside, so nothing is drawn.
    if (outer < 1) {
        if (c.x >= 0 && c.x < w && c.y >= 0 && c.y < h)
            out.insert({cx, cy});
        return out;
    }
    if (std::isnan(inner) || inner < 0)
        inner = 0;
    // An inner radius beyond the outer one is pulled back to it. Hole and disc then have equal
    // half widths and only the end pixels of the rows are left, which is the outline.
    if (inner > outer)
        inner = outer;
    const auto root = [](double q) { return q > 0 ? static_cast<int>(std::sqrt(q) + 0.5) : 0; };
    // One row of pixels around the centre column from offset from to offset to, without those
    // nearer than hole. A hole of 0 leaves out nothing, a hole of 1 only the centre column.
    const auto row = [&](int y, int from, int to, int hole) {
        for (int k = from; k <= to; ++k)
            if (std::abs(k) >= hole && cx + k >= 0 && cx + k < w && y >= 0 && y < h)
                out.insert({cx + k, y});
    };
    const int last = static_cast<int>(outer * 0.70710678118655) + 1;
    for (int i = 0; i <= last; ++i) {
        // u is the half width of the disc i rows from the centre and a that of the hole. For radii
        // 4 and 1 the middle row has u = 4 and a = 1, the next one u = 4 and a = 0.
        const int u = root(outer * outer - static_cast<double>(i) * i);
        const int a = root(inner * inner - static_cast<double>(i) * i);
        row(cy - i, -u, u, a);
        row(cy + i, -u, u, a);
        // The same point mirrored at the diagonal: the rows u away from the centre reach i to each
        // side, and e is the hole's half width there. This fills the top and bottom caps, which
        // the rows up to last do not reach.
        const int e = root(inner * inner - static_cast<double>(u) * u);
        row(cy - u, -i, i, e);
        row(cy + u, -i, i, e);
    }
    return out;
}

TEST_F(ZbPrimitive, BoundedWalksDrawThePixelsOfThePlainLoops)
{
    // The seed is fixed, so a failing case comes back when the test is run again.
    std::mt19937 random(46);
    // The ranges take in the edges of the rules: centres outside a buffer of at most 17 by 17,
    // radii below 1, and inner radii that are negative or exceed the outer one.
    std::uniform_real_distribution<double> position(-14, 30), radius(0.9, 13), inner(-2, 14);
    std::uniform_int_distribution<int> width(-3, 6), size(1, 17);
    for (int n = 0; n < 1500; ++n) {
        const int kind = kKinds[n % 2];
        const int w = size(random), h = size(random);
        RenderBuffer* b = make(kind, w, h);
        const RenderVertex c{position(random), position(random), 10};
        const double r = radius(random), r0 = inner(random);
        const int cw = width(random);
        drawRound(b, {"", kCircle, c, r, 0, cw, {}, {}}, fColor, 3);
        // A circle wider than 1 is a ring of outer radius r + width / 2 - 1 and inner radius r -
        // width / 2: radius 3 and width 4 give 4 and 1. The inner radius may come out negative,
        // which plainRing takes as 0.
        const Pixels circle = cw > 1 ? plainRing(w, h, c, r + cw * 0.5 - 1, r - cw * 0.5)
                                     : r < 1 ? plainCircle(w, h, c, 0) : plainCircle(w, h, c, r);
        Pixels want = circle;
        // A thin circle of radius below 1 is a single pixel, so the set computed above is
        // replaced. As in plainRing the untruncated centre decides, where plainCircle would accept
        // a centre of -0.4 as column 0.
        if (cw <= 1 && r < 1) {
            want.clear();
            if (c.x >= 0 && c.x < w && c.y >= 0 && c.y < h)
                want.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
        }
        ASSERT_EQ(drawn(b), want) << "circle at (" << c.x << ", " << c.y << ") radius " << r << " width " << cw
                                  << " in " << w << " by " << h;
        // The ring needs unset pixels and a fresh depth; otherwise the circle's pixels would be
        // counted as its own.
        clear(b);
        drawRound(b, {"", kRing, c, r, r0, 0, {}, {}}, fColor, 3);
        ASSERT_EQ(drawn(b), plainRing(w, h, c, r, r0)) << "ring at (" << c.x << ", " << c.y << ") radii " << r
                                                       << ", " << r0 << " in " << w << " by " << h;
        (b->kind == kRenderBufferIndexed ? zbIndexOps() : zbRgbOps())->destroy(b);
        // The buffer just destroyed is the one made last, so the last entry is the one to drop.
        // Left in the list it would be a dangling pointer there. Destroying buffers as the loop
        // goes also keeps 1500 of them from piling up.
        fBuffers.pop_back();
    }
}

TEST_F(ZbPrimitive, RoundShapesAreSymmetricAndWithinTheirRadii)
{
    for (double r : {1.0, 1.3, 1.5, 2.0, 2.5, 3.7, 4.2, 5.0, 6.5, 7.0}) {
        // Truncates to (16, 16), the middle of a buffer of 33 by 33 with 16 pixels on each side,
        // so no shape of these radii is cut by an edge.
        const RenderVertex c{16.5, 16.5, 10};
        RenderBuffer* b = make(kRenderBufferTrueColor, 33, 33);
        b->ops.circleRGB(b, &c, r, fColor, 1);
        const Pixels circle = drawn(b);
        clear(b);
        b->ops.ringRGB(b, &c, r, 0, fColor);
        const Pixels disc = drawn(b);
        for (const Pixels* p : {&circle, &disc}) {
            for (const auto& [x, y] : *p) {
                const int dx = x - 16, dy = y - 16;
                // Mirroring in x, in y and at the diagonal generates all eight symmetries, so
                // these three are enough when they hold for every pixel.
                EXPECT_TRUE(p->count({16 - dx, y}) && p->count({x, 16 - dy}) && p->count({16 + dy, 16 + dx}))
                    << "radius " << r << ": (" << dx << ", " << dy << ") lacks a mirror image";
                // Rounding to whole pixels moves a point off the true circle, so both distance
                // checks allow one pixel.
                EXPECT_LE(std::hypot(dx, dy), r + 1.0) << "radius " << r;
            }
        }
        for (const auto& [x, y] : circle) {
            EXPECT_TRUE(disc.count({x, y})) << "radius " << r << ": the outline lies inside the disc";
            EXPECT_GE(std::hypot(x - 16, y - 16), r - 1.0) << "radius " << r;
        }
        // The disc has no holes: each row is one run.
        for (int y = 0; y < 33; ++y) {
            // The start values lie outside the columns 0 to 32, so the first pixel found replaces
            // both. A run from first to last without a gap has exactly last - first + 1 pixels.
            int first = 99, last = -1, count = 0;
            for (int x = 0; x < 33; ++x)
                if (disc.count({x, y}))
                    first = std::min(first, x), last = std::max(last, x), ++count;
            if (count > 0) {
                EXPECT_EQ(count, last - first + 1) << "radius " << r << " row " << y;
            }
        }
    }
}

// ---- string bitmaps -----------------------------------------------------------------------------------------

// A 4 by 3 bitmap, offsets (1, 2): non-zero at (0,0) (2,0) (3,0) (1,1) (3,1) (0,2) (3,2).
const std::vector<uint8_t> kBytes = {1, 0, 2, 3, 0, 4, 0, 5, 6, 0, 0, 255};

// storedDepth fills the whole depth buffer before the draw, and missing passes a null bitmap
// instead of the shared one.
struct BumpCase {
    const char* name;
    RenderVertex at;
    Rect clip;   // {0, 0, 0, 0}: the whole buffer
    uint32_t storedDepth;
    bool missing;
    Pixels expected;
};

// The bitmap's ink at top-left (x, y), within columns [left, right) and rows [top, bottom).
Pixels ink(int x, int y, int left = 0, int top = 0, int right = 16, int bottom = 16)
{
    // right and bottom are excluded, as in a clip rectangle. ink(4, 4, 0, 0, 6) keeps columns 4
    // and 5 and so yields (4, 4), (5, 5) and (4, 6).
    Pixels out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (kBytes[r * 4 + c] && x + c >= left && x + c < right && y + r >= top && y + r < bottom)
                out.insert({x + c, y + r});
    return out;
}

TEST_F(ZbPrimitive, StringBitmapsTable)
{
    const RenderVertex at{5.7, 6.2, 9.9};   // top-left (4, 4), depth 9
    // The offsets are subtracted before the position is truncated. At (0.5, 1.5) with offsets (1,
    // 2) both differences are -0.5 and become 0, so the bitmap starts at (0, 0); truncating first
    // would start it at (-1, -1). Unlike circles and rings, bitmaps obey the clip rectangle, given
    // here as top, left, bottom, right.
    const BumpCase cases[] = {
        {"top-left at (4, 4), only the non-zero bytes", at, {}, 2147483647u, false, ink(4, 4)},
        {"right half past the clip's right", at, {0, 0, 16, 6}, 2147483647u, false, ink(4, 4, 0, 0, 6)},
        {"wholly above the clip", at, {7, 0, 16, 16}, 2147483647u, false, {}},
        {"wholly below the clip", at, {0, 0, 4, 16}, 2147483647u, false, {}},
        {"the clip's top cuts the first row", at, {5, 0, 16, 16}, 2147483647u, false, ink(4, 4, 0, 5)},
        {"the clip's bottom cuts the last row", at, {0, 0, 6, 16}, 2147483647u, false, ink(4, 4, 0, 0, 16, 6)},
        {"starting left of the clip loses its left columns", at, {0, 6, 16, 16}, 2147483647u, false,
         ink(4, 4, 6)},
        {"a one-pixel clip on an ink pixel", at, {5, 5, 6, 6}, 2147483647u, false, ink(4, 4, 5, 5, 6, 6)},
        {"past the buffer's left edge", {1.5, 6.2, 9.9}, {}, 2147483647u, false, ink(0, 4, 0, 0)},
        {"past the buffer's bottom-right corner", {15.2, 16.9, 9.9}, {}, 2147483647u, false, ink(14, 14)},
        {"negative coordinates truncate toward zero", {0.5, 1.5, 9.9}, {}, 2147483647u, false, ink(0, 0)},
        {"a missing bitmap draws nothing", at, {}, 2147483647u, true, {}},
        {"stored depth 8: nothing", at, {}, 8u, false, {}},
        {"stored depth 9: drawn", at, {}, 9u, false, ink(4, 4)},
        {"NaN position", {kNaN, 6.2, 9.9}, {}, 2147483647u, false, {}},
        {"infinite position", {5.7, -kInf, 9.9}, {}, 2147483647u, false, {}},
        {"far position", {-1e300, 6.2, 9.9}, {}, 2147483647u, false, {}},
    };
    Bump* bitmap = bump(kBytes, 4, 3, 1, 2);
    for (int kind : kKinds)
        for (const BumpCase& c : cases) {
            RenderBuffer* b = make(kind);
            if (c.clip.right > 0)
                b->clip = c.clip;
            // Replaces the cleared depth in every element, so the rows with 8 and 9 stand just in
            // front of and exactly at the bitmap's depth of 9.
            std::fill_n(b->depthBuffer, b->capacity, c.storedDepth);
            const Bump* used = c.missing ? nullptr : bitmap;
            if (kind == kRenderBufferIndexed)
                b->ops.bumpIndex(b, &c.at, used, 5);
            else
                b->ops.bumpRGB(b, &c.at, used, fColor);
            const Pixels got = drawn(b);
            EXPECT_EQ(got, c.expected) << kindName(kind) << ": " << c.name << "\n got " << show(got);
            const uint32_t want = kind == kRenderBufferIndexed ? 5u : packed(fColor, b);
            for (const auto& [x, y] : got) {
                ASSERT_EQ(value(b, x, y), want) << kindName(kind) << ": " << c.name;
                ASSERT_EQ(b->depthBuffer[y * b->width + x], 9u) << kindName(kind) << ": " << c.name;
            }
        }
}

TEST_F(ZbPrimitive, StringBitmapEdgeSizes)
{
    for (int kind : kKinds) {
        RenderBuffer* b = make(kind);
        const RenderVertex at{3, 3, 1};
        // Empty, all-zero and one-row bitmaps; a bitmap larger than the buffer.
        const Bump* empty = bump({}, 0, 0, 0, 0);
        const Bump* zeros = bump(std::vector<uint8_t>(12, 0), 4, 3, 0, 0);
        // Each kind gets one of the two bitmaps through its own slot and the other through the
        // partner slot, so both routes meet a bitmap without ink.
        b->ops.bumpRGB(b, &at, empty, fColor);
        b->ops.bumpIndex(b, &at, zeros, 2);
        EXPECT_TRUE(drawn(b).empty()) << kindName(kind);
        // With offsets of 10 at (3, 3) the bitmap starts at (-7, -7) and covers columns up to 32
        // and rows up to 22, past the buffer on all four sides.
        const Bump* large = bump(std::vector<uint8_t>(40 * 30, 1), 40, 30, 10, 10);
        if (kind == kRenderBufferIndexed)
            b->ops.bumpIndex(b, &at, large, 2);
        else
            b->ops.bumpRGB(b, &at, large, fColor);
        EXPECT_EQ(drawn(b).size(), 256u) << kindName(kind);
        EXPECT_EQ(wmMakeBumpForTest(nullptr, -1, 3, 0, 0), nullptr);
    }
}

// ---- the index partners ---------------------------------------------------------------------------------------

TEST_F(ZbPrimitive, IndexPartnersOnTrueColourDrawTheColormapColour)
{
    Bump* bitmap = bump(kBytes, 4, 3, 1, 2);
    const RenderVertex at{5.7, 6.2, 9.9};
    struct Index {
        double index;
        int entry;   // -1: nothing drawn
    };
    // The index is truncated and then held within the colormap's entries 0 to 7: 2.9 gives 2, 8
    // and 1e9 give 7, and -4 gives 0. NaN counts as entry 0.
    for (const Index& i : {Index{2, 2}, Index{2.9, 2}, Index{7, 7}, Index{8, 7}, Index{1e9, 7}, Index{-4, 0},
                           Index{kNaN, 0}}) {
        RenderBuffer* b = make(kRenderBufferTrueColor);
        b->ops.circleIndex(b, &kMid, 3, i.index, 1);
        // The colormap's entry e has the colour (e / 8, 1 - e / 8, 0.5), so entry 2 is (0.25,
        // 0.75, 0.5).
        const uint32_t want = packed(i.entry / 8.0, 1.0 - i.entry / 8.0, 0.5, b);
        EXPECT_EQ(drawn(b), shape(4, 4, kCircle3)) << i.index;
        clear(b);
        b->ops.ringIndex(b, &kMid, 3, 0, i.index);
        EXPECT_EQ(drawn(b), shape(4, 4, kDisc3)) << i.index;
        for (const auto& [x, y] : drawn(b))
            ASSERT_EQ(value(b, x, y), want) << i.index;
        clear(b);
        b->ops.bumpIndex(b, &at, bitmap, i.index);
        EXPECT_EQ(drawn(b), ink(4, 4)) << i.index;
        for (const auto& [x, y] : drawn(b))
            ASSERT_EQ(value(b, x, y), want) << i.index;
        clear(b);
        b->ops.circleIndex(b, &kMid, 3, i.index, 4);   // wide: through ringRGB
        EXPECT_EQ(drawn(b), shape(3, 3, kRing41)) << i.index;
        for (const auto& [x, y] : drawn(b))
            ASSERT_EQ(value(b, x, y), want) << i.index;
    }
    // An empty colormap draws nothing.
    set_ColortablePtr_colormap_data(fTable, nullptr, 0);
    // The emptied colormap belongs to the table the fixture's buffers share, so this part has to
    // come after the index cases. The four calls cover the outline, the single pixel, the disc and
    // the bitmap.
    RenderBuffer* b = make(kRenderBufferTrueColor);
    b->ops.circleIndex(b, &kMid, 3, 0, 1);
    b->ops.circleIndex(b, &kMid, 0.5, 0, 1);
    b->ops.ringIndex(b, &kMid, 3, 0, 0);
    b->ops.bumpIndex(b, &at, bitmap, 0);
    EXPECT_TRUE(drawn(b).empty());
}

TEST_F(ZbPrimitive, ColourPartnersOnIndexedDrawThePaletteIndex)
{
    Bump* bitmap = bump(kBytes, 4, 3, 1, 2);
    const RenderVertex at{5.7, 6.2, 9.9};
    // The palette table holds the colormap, then the fixed colours black,
    // white, red: red is fixed colour 2, index 2 + 8.
    ColorPtr red = fFixed[2];
    const uint32_t want = static_cast<uint32_t>(fixed_ColorPtr_to_index(red, fTable) + kColormap);
    // The number is checked on its own, so the pixels below are not compared with a value computed
    // wrongly in the same way.
    EXPECT_EQ(want, 10u);
    RenderBuffer* b = make(kRenderBufferIndexed);
    b->ops.circleRGB(b, &kMid, 3, red, 1);
    EXPECT_EQ(drawn(b), shape(4, 4, kCircle3));
    for (const auto& [x, y] : drawn(b))
        ASSERT_EQ(value(b, x, y), want);
    clear(b);
    b->ops.ringRGB(b, &kMid, 1.5, 0, red);
    EXPECT_EQ(drawn(b), shape(5, 5, kDisc15));
    for (const auto& [x, y] : drawn(b))
        ASSERT_EQ(value(b, x, y), want);
    clear(b);
    b->ops.bumpRGB(b, &at, bitmap, red);
    EXPECT_EQ(drawn(b), ink(4, 4));
    for (const auto& [x, y] : drawn(b))
        ASSERT_EQ(value(b, x, y), want);
    clear(b);
    b->ops.circleRGB(b, &kMid, 0.5, red, 1);   // through pointIndex
    EXPECT_EQ(drawn(b), shape(7, 7, {"#"}));
    EXPECT_EQ(value(b, 7, 7), want);
    // A missing colour is index 0 on the indexed kind and nothing on true colour.
    clear(b);
    b->ops.ringRGB(b, &kMid, 1.5, 0, nullptr);
    for (const auto& [x, y] : drawn(b))
        ASSERT_EQ(value(b, x, y), 0u);
    // Makes sure the loop above had pixels to look at: the disc of radius 1.5 has 13.
    EXPECT_EQ(drawn(b).size(), 13u);
    RenderBuffer* t = make(kRenderBufferTrueColor);
    t->ops.ringRGB(t, &kMid, 1.5, 0, nullptr);
    t->ops.circleRGB(t, &kMid, 3, nullptr, 1);
    t->ops.bumpRGB(t, &at, bitmap, nullptr);
    EXPECT_TRUE(drawn(t).empty());
}

// ---- text drawn into a bitmap ----------------------------------------------------------------------------------

TEST_F(ZbPrimitive, TextBitmapsHoldTheirInkAroundTheBaseline)
{
    // The variable is set while the program's static objects are initialised, before any test
    // runs. With other fonts the sizes and the ink checked below could differ.
    ASSERT_TRUE(kFontsSet);
    EXPECT_EQ(wm_DrawStringIntoBitmap(fWindow, "", 0), nullptr);
    EXPECT_EQ(wm_DrawStringIntoBitmap(fWindow, nullptr, 0), nullptr);
    Bump* text = wm_DrawStringIntoBitmap(fWindow, "Ag", 0);
    // Handed to the fixture before the assertions, since a failing one leaves the test at once.
    fBumps.push_back(text);
    ASSERT_NE(text, nullptr);
    int w = 0, h = 0, xo = 0, yo = 0;
    GetBumpSize(text, &w, &h);
    GetBumpOffsets(text, &xo, &yo);
    const uint8_t* data = GetBumpData(text);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // Ink above the baseline (the "A") and below it (the "g"'s tail), none left of the origin.
    bool above = false, below = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * w + x]) {
                EXPECT_EQ(data[y * w + x], 255) << "text is drawn aliased: ink or nothing";
                // The offsets are the origin's position within the bitmap, with rows counted from
                // the top. Smaller y is above the baseline, and ink in row yo itself counts for
                // neither side.
                above = above || y < yo;
                below = below || y > yo;
                EXPECT_GE(x, xo - 1);
            }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
    // Turned by 90 degrees the text runs upwards from the origin: its ink lies above it.
    Bump* turned = wm_DrawStringIntoBitmap(fWindow, "----", 90);
    fBumps.push_back(turned);
    ASSERT_NE(turned, nullptr);
    // Size, offsets and data are all fetched again; those of the first text do not fit the turned
    // one.
    GetBumpSize(turned, &w, &h);
    GetBumpOffsets(turned, &xo, &yo);
    data = GetBumpData(turned);
    EXPECT_GT(h, w);
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * w + x]) {
                ++inked;
                EXPECT_LE(y, yo) << "ink below the origin of upward text";
            }
    // Without any ink the check in the loop would never have run.
    EXPECT_GT(inked, 0);
    // Drawn into a buffer at its origin, the text keeps its ink.
    RenderBuffer* b = make(kRenderBufferTrueColor, 40, 40);
    // The origin lands on column 10, so ink allowed one column left of it reaches x = 9 at the
    // least. Depth 0 is the nearest there is and passes against any stored depth.
    const RenderVertex origin{10, 30, 0};
    b->ops.bumpRGB(b, &origin, text, fColor);
    const Pixels got = drawn(b);
    EXPECT_FALSE(got.empty());
    for (const auto& [x, y] : got)
        EXPECT_TRUE(x >= 9 && y < 40) << x << "," << y;
}

} // namespace
