// Lines in the render buffer: pixels and drawing order of small lines,
// clipping (edges, near plane, the impossible classification), zero-length
// rules per worker, wide lines, points, dash patterns and the running phase,
// depth against faces, invariants over random segments, and both kinds
// through the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"
#include "render/zbuffer/zb_line.h"
#include "zb_fixture.h"

namespace {

using namespace zbtest;

// A plain function pointer carries no state, so the sink finds its vector through this global. It
// must point at a live vector for as long as collect is installed.
std::vector<std::string>* gPrinted = nullptr;
// A null text is stored as an empty string, so each call adds exactly one entry and the size of
// the vector is the number of messages. gPrinted itself is dereferenced without a check.
void collect(const char* text) { gPrinted->push_back(text ? text : ""); }

// The fixture's table and window with the fixed colours black and white;
// both dash phases start at 0.
class Lines : public PrimitiveFixture {
protected:
    // The dash phases are reached by buffer kind, not through a buffer, so their values outlast a
    // test. Without the reset, the runs of a dashed line would depend on which test ran before.
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        *zbDashPhase(kRenderBufferIndexed) = 0;
        *zbDashPhase(kRenderBufferTrueColor) = 0;
    }
    // Rows follow each other without gaps, width bytes apart. This is for indexed buffers only,
    // and the coordinates are not checked.
    static uint8_t at8(RenderBuffer* b, int x, int y) { return zbIndexPixels(b)[y * b->width + x]; }
};

// ---- pixels -------------------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    // The two ends in the order they are handed to the worker. Pixel (x, y) covers the coordinates
    // from x up to but not including x + 1, so 1.2 lies in column 1.
    RenderVertex a, c;
    int width;
    // The initialisers read top, left, bottom, right: in {2, 3, 10, 10} the left edge is 3, and in
    // {0, 0, 12, 8} the right edge is 8.
    Rect clip;          // {0, 0, 0, 0}: the whole 12 by 12 buffer
    // Written pixels as "row:first-end" with an exclusive end, separated by spaces: "1:1-5" is
    // columns 1 to 4 of row 1. An empty string means that nothing may be drawn.
    const char* runs;
};

// Two rows worked through: depth runs from -10 to 10 while x runs from 1.5 to 9.5, so it crosses 0
// at x = 5.5 and columns 5 to 9 remain. Of the width 0x10003 the low 16 bits are 3, which gives
// the rows 4 to 6 of the plain width 3 case.
const LineCase kLineCases[] = {
    {"(1.2, 1.7) to (4.9, 1.1): four pixels of row 1", {1.2, 1.7, 10}, {4.9, 1.1, 10}, 1, {0, 0, 0, 0}, "1:1-5"},
    {"a line at y = 0.3 is clipped away", {1, 0.3, 10}, {9, 0.3, 10}, 1, {0, 0, 0, 0}, ""},
    {"a line at y = -0.3 is clipped away", {1, -0.3, 10}, {9, -0.3, 10}, 1, {0, 0, 0, 0}, ""},
    {"a line half a pixel inside the clip's left edge is drawn", {3.6, 2, 10}, {3.6, 5, 10}, 1, {2, 3, 10, 10},
     "2:3-4 3:3-4 4:3-4 5:3-4"},
    {"a line on the clip's left edge is within half a pixel of it: clipped away", {3, 2, 10}, {3, 5, 10}, 1,
     {2, 3, 10, 10}, ""},
    {"an end at x = right: the last pixel is column right - 1", {1, 2.5, 10}, {8, 2.5, 10}, 1, {0, 0, 12, 8},
     "2:1-8"},
    {"depths -10 and 10 are cut at depth 0", {1.5, 1.5, -10}, {9.5, 1.5, 10}, 1, {0, 0, 0, 0}, "1:5-10"},
    {"both ends behind", {1.5, 1.5, -10}, {9.5, 1.5, -1}, 1, {0, 0, 0, 0}, ""},
    {"a NaN depth", {1.5, 1.5, kNaN}, {9.5, 1.5, 10}, 1, {0, 0, 0, 0}, ""},
    {"width 3, horizontal", {2, 5, 10}, {9, 5, 10}, 3, {0, 0, 0, 0}, "4:2-10 5:2-10 6:2-10"},
    {"width 4 adds the row above", {2, 5, 10}, {9, 5, 10}, 4, {0, 0, 0, 0}, "3:2-10 4:2-10 5:2-10 6:2-10"},
    {"a negative width is one pixel wide", {2, 5, 10}, {9, 5, 10}, -3, {0, 0, 0, 0}, "5:2-10"},
    {"only the low 16 bits of the width", {2, 5, 10}, {9, 5, 10}, 0x10003, {0, 0, 0, 0}, "4:2-10 5:2-10 6:2-10"},
    {"width 3, vertical", {5, 2, 10}, {5, 4, 10}, 3, {0, 0, 0, 0}, "2:4-7 3:4-7 4:4-7"},
    {"both ends in one pixel", {2.2, 2.2, 10}, {2.7, 2.9, 10}, 1, {0, 0, 0, 0}, "2:2-3"},
};

TEST_F(Lines, PixelsOfSmallLines)
{
    // One table serves both kinds, since which pixels a line covers must not depend on how its
    // colour is stored.
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        for (const LineCase& c : kLineCases) {
            RenderBuffer* b = make(kind, 12, 12);
            // A right edge of 0 marks a case without a clip of its own. Such a case keeps the clip
            // that the buffer came with.
            if (c.clip.right > 0)
                b->clip = c.clip;
            // The worker gets copies, so that a change it made to the ends while clipping could be
            // found by comparing them with the table afterwards.
            const RenderVertex a = c.a, d = c.c;
            if (kind == kRenderBufferIndexed)
                b->ops.lineIndex(b, &a, &d, 3, c.width);
            else
                b->ops.lineRGB(b, &a, &d, fFixed[1], c.width);
            EXPECT_EQ(runs(b), c.runs) << c.name << (kind == kRenderBufferIndexed ? " (indexed)" : " (true colour)");
            // The bytes are compared, not the numbers: in the NaN case the depth would be unequal
            // to itself even when it was left untouched.
            EXPECT_EQ(std::memcmp(&a, &c.a, sizeof a), 0) << c.name << ": the caller's ends are unchanged";
        }
    }
}

TEST_F(Lines, DrawingOrderShowsInInterpolatedValuesAndClipping)
{
    RenderBuffer* b = make(kRenderBufferIndexed, 12, 12);
    // Drawn from (4, 1) to (1, 1): the second end's value first.
    const RenderVertex a{1.2, 1.7, 10}, c{4.9, 1.1, 10};
    // Columns 1 to 4 are three steps apart and the values differ by 30, so each column adds 10. A
    // worker that swaps the ends for drawing has to swap their values too, or the ramp would come
    // out reversed.
    b->ops.lineInterpIndex(b, &a, &c, 10, 40, 1);
    EXPECT_EQ(at8(b, 4, 1), 40);
    EXPECT_EQ(at8(b, 3, 1), 30);
    EXPECT_EQ(at8(b, 2, 1), 20);
    EXPECT_EQ(at8(b, 1, 1), 10);
    // Clipped at x = right - 0.5 = 7.5 of 0.5 .. 10.5: t1 = 7/10, the value there 7.
    clear(b);
    b->clip = Rect{0, 0, 12, 8};
    const RenderVertex p{0.5, 3.5, 10}, q{10.5, 3.5, 10};
    b->ops.lineInterpIndex(b, &p, &q, 0, 10, 1);
    EXPECT_EQ(at8(b, 0, 3), 0);
    EXPECT_EQ(at8(b, 7, 3), 7);
    // The right edge is exclusive: with right = 8 the last column that may be written is 7.
    EXPECT_FALSE(written(b, 8, 3));
    // The first end outside: t0 = 1 - t from the inside end.
    clear(b);
    // The same segment with ends and values both swapped must give the same picture, because a
    // value belongs to its end and not to the drawing direction.
    b->ops.lineInterpIndex(b, &q, &p, 10, 0, 1);
    EXPECT_EQ(at8(b, 7, 3), 7);
    EXPECT_EQ(at8(b, 0, 3), 0);
}

TEST_F(Lines, ZeroLengthDrawsThePixelOnlyWithTheSolidWorkers)
{
    // The ends differ, but both truncate to pixel (2, 2). That is what counts as zero length here,
    // not equal coordinates.
    const RenderVertex a{2.2, 2.2, 10}, c{2.7, 2.9, 10};
    const uint8_t texels[4] = {5, 6, 7, 1};
    const IndexTexture it{texels, 2, 2};
    const double r[4] = {1, 0, 0, 0}, g[4] = {0, 1, 0, 0}, bl[4] = {0, 0, 1, 0};
    const RgbTexture rt{r, g, bl, 2, 2};
    // The first three numbers are u and the next three v, one per vertex: the first end has (1, 0)
    // and the second (0, 1). A line leaves the third entry unused.
    const TextureCoords uv{{1, 0, 0}, {0, 1, 0}};
    const VertexColors colors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 2};
    struct Case {
        const char* name;
        int kind;
        std::function<void(RenderBuffer*)> draw;
        // Whether the worker sets the single pixel. The indexed solid, interpolated and textured
        // workers do, and so does lineRGB when it has a colour; the pattern workers and the other
        // true-colour ones leave the buffer blank.
        bool drawn;
    } cases[] = {
        {"lineIndex", kRenderBufferIndexed, [&](RenderBuffer* b) { b->ops.lineIndex(b, &a, &c, 3, 1); }, true},
        {"lineInterpIndex, indexed", kRenderBufferIndexed,
         [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &a, &c, 4, 6, 1); }, true},
        {"lineTextureIndex", kRenderBufferIndexed,
         [&](RenderBuffer* b) { b->ops.lineTextureIndex(b, &a, &c, &uv, &it, 1); }, true},
        {"linePatternIndex", kRenderBufferIndexed,
         [&](RenderBuffer* b) { b->ops.linePatternIndex(b, &a, &c, &lineStylePatterns[0], 3, 0, 1); }, false},
        {"lineRGB", kRenderBufferTrueColor, [&](RenderBuffer* b) { b->ops.lineRGB(b, &a, &c, nullptr, 1); }, false},
        {"lineRGB with a colour", kRenderBufferTrueColor,
         [&](RenderBuffer* b) {
             // The colour lives only around the call, so the pixel has to be complete when the
             // slot returns.
             ColorPtr white = create_ColorPtr();
             set_ColorPtr_rgb(white, 1, 1, 1);
             b->ops.lineRGB(b, &a, &c, white, 1);
             destroy_ColorPtr(white);
         },
         true},
        {"lineInterpRGB", kRenderBufferTrueColor, [&](RenderBuffer* b) { b->ops.lineInterpRGB(b, &a, &c, &colors, 1); },
         false},
        {"lineInterpIndex, true colour", kRenderBufferTrueColor,
         [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &a, &c, 4, 6, 1); }, false},
        {"lineTextureRGB", kRenderBufferTrueColor,
         [&](RenderBuffer* b) { b->ops.lineTextureRGB(b, &a, &c, &uv, &rt, 1); }, false},
        {"linePatternRGB", kRenderBufferTrueColor,
         [&](RenderBuffer* b) { b->ops.linePatternRGB(b, &a, &c, &lineStylePatterns[0], fFixed[1], nullptr, 1); },
         false},
    };
    for (const Case& k : cases) {
        RenderBuffer* b = make(k.kind, 6, 6);
        k.draw(b);
        // "2:2-3" is the one pixel in column 2 of row 2.
        EXPECT_EQ(runs(b), k.drawn ? "2:2-3" : "") << k.name;
    }
    // The pixel takes the first end's value and texel.
    RenderBuffer* b = make(kRenderBufferIndexed, 6, 6);
    b->ops.lineInterpIndex(b, &c, &a, 4, 6, 1);   // c is the first end now: 4
    EXPECT_EQ(at8(b, 2, 2), 4);
    clear(b);
    b->ops.lineTextureIndex(b, &a, &c, &uv, &it, 1);   // (u, v) = (1, 0): texel 6
    EXPECT_EQ(at8(b, 2, 2), 6);
}

TEST_F(Lines, DiagonalWideLineIsAsWideAsAskedWithoutHoles)
{
    for (int width : {2, 3, 5, 8}) {
        RenderBuffer* b = make(kRenderBufferIndexed, 40, 40);
        // The direction is (22, 16), steeper than neither axis exactly, so the strokes of the wide
        // band are offset against each other and a bad offset would show as a gap between them.
        const RenderVertex a{8.5, 8.5, 10}, c{30.5, 24.5, 10};
        b->ops.lineIndex(b, &a, &c, 2, width);
        // Every row and every column of the band is one run.
        for (int y = 0; y < 40; ++y) {
            int runsInRow = 0;
            // A run starts at a written pixel whose left neighbour is not written. Column 0 is
            // tested first, so that the neighbour at -1 is not read. A hole inside the band would
            // split the row into two runs.
            for (int x = 0; x < 40; ++x)
                runsInRow += written(b, x, y) && (x == 0 || !written(b, x - 1, y)) ? 1 : 0;
            EXPECT_LE(runsInRow, 1) << "width " << width << " row " << y;
        }
        // Across the band at its middle (the line's normal), about w pixels.
        const double nx = -(24.5 - 8.5), ny = 30.5 - 8.5, len = std::sqrt(nx * nx + ny * ny);
        int across = 0;
        // Samples are a quarter of a pixel apart along the normal (-16, 22), from the middle
        // (19.5, 16.5). At 20 pixels either way x stays between 7 and 32 and y between 0 and 33,
        // inside the 40 by 40 buffer.
        for (double s = -20; s <= 20; s += 0.25) {
            const int x = static_cast<int>(19.5 + s * nx / len), y = static_cast<int>(16.5 + s * ny / len);
            across += written(b, x, y) ? 1 : 0;
        }
        // Four samples make one pixel of distance, hence the division. The slack allows for the
        // staircase edges: for width 5 the measured thickness may lie between 3.5 and 7.5.
        EXPECT_GE(across / 4.0, width - 1.5) << width;
        EXPECT_LE(across / 4.0, width + 2.5) << width;
    }
}

// ---- points --------------------------------------------------------------------------------------------

TEST_F(Lines, PointsAreBoundedByTheBufferOnTheirUnroundedCoordinates)
{
    struct Case {
        const char* name;
        RenderVertex v;
        const char* runs;
    } cases[] = {
        {"x = width - 0.5", {5.5, 2, 10}, "2:5-6"},
        {"x = width", {6, 2, 10}, ""},
        {"x = -0.5 (would truncate to 0)", {-0.5, 2, 10}, ""},
        {"NaN", {kNaN, 2, 10}, ""},
        {"y = height - 0.01", {1, 5.99, 10}, "5:1-2"},
    };
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor})
        for (const Case& c : cases) {
            RenderBuffer* b = make(kind, 6, 6);
            b->clip = Rect{1, 1, 2, 2};   // the clip does not bound points
            if (kind == kRenderBufferIndexed)
                b->ops.pointIndex(b, &c.v, 2);
            else
                b->ops.pointRGB(b, &c.v, fFixed[1]);
            EXPECT_EQ(runs(b), c.runs) << c.name;
        }
    RenderBuffer* b = make(kRenderBufferIndexed, 6, 6);
    // Both points fall on one pixel, and the smaller depth is the nearer one. The far point is
    // drawn second, so only the depth test can keep it from replacing the value 1.
    const RenderVertex near{3, 3, 10}, far{3, 3, 20};
    b->ops.pointIndex(b, &near, 1);
    b->ops.pointAltIndex(b, &far, 2);
    EXPECT_EQ(at8(b, 3, 3), 1) << "the depth test applies";
    b->ops.pointIndex(b, &near, 5);
    EXPECT_EQ(at8(b, 3, 3), 5) << "equal depth passes";
}

// ---- dashes -------------------------------------------------------------------------------------------------

struct DashSegment {
    RenderVertex a, c;
};

struct DashCase {
    const char* name;
    DashPattern pattern;
    // Drawn one after another into the same buffer with no phase reset between them, so that a
    // dash can run on across a joint.
    std::vector<DashSegment> segments;
    int width;
    // The phase set before the first segment; it picks the mask bit that decides about the first
    // pixel.
    int startPhase;
    const char* runs;
    // The phase moves on by the steps between pixels, not by the pixels: a segment of 7 pixels
    // adds 6. The joint pixel of two segments thus counts once, and 7 then 5 pixels end at 6 + 4 =
    // 10.
    int phaseAfter;
};

// The mask 0x3FF0 has bits 4 to 13 set and the period is 14, so four gap pixels come before ten
// drawn ones.
const DashPattern kDashed = lineStylePatterns[1];   // "--": phases 4-13

// Worked example for starting phase 10: columns 0 to 5 have the phases 10, 11, 12, 13, 0 and 1.
// The first four are drawn and the last two fall in the gap, which gives "1:0-4", and the phase
// left behind is 15 modulo 14 = 1.
const DashCase kDashCases[] = {
    {"7 then 5 pixels in \"--\"", kDashed, {{{0.5, 1.5, 1}, {6.5, 1.5, 1}}, {{6.5, 1.5, 1}, {10.5, 1.5, 1}}}, 1, 0,
     "1:4-11", 10},
    {"given bottom-up: dashed from the given first end", kDashed, {{{2.5, 8.5, 1}, {2.5, 1.5, 1}}}, 1, 0,
     "1:2-3 2:2-3 3:2-3 4:2-3", 7},
    {"given top-down", kDashed, {{{2.5, 1.5, 1}, {2.5, 8.5, 1}}}, 1, 0, "5:2-3 6:2-3 7:2-3 8:2-3", 7},
    {"starting phase 10", kDashed, {{{0.5, 1.5, 1}, {5.5, 1.5, 1}}}, 1, 10, "1:0-4", 1},
    {"every stroke of a wide line starts at the entry phase", kDashed, {{{0.5, 5, 1}, {9.5, 5, 1}}}, 3, 0,
     "4:4-10 5:4-10 6:4-10", 9},
    {"mask 0 draws nothing and keeps the phase", {0, 14}, {{{0.5, 1.5, 1}, {9.5, 1.5, 1}}}, 3, 5, "", 5},
    {"zero length draws nothing and keeps the phase", kDashed, {{{2.2, 2.2, 1}, {2.7, 2.4, 1}}}, 1, 5, "", 5},
    {"\":\" over 12 pixels", lineStylePatterns[2], {{{0.5, 3.5, 1}, {11.5, 3.5, 1}}}, 1, 0, "3:0-1 3:5-6 3:10-11", 11},
};

TEST_F(Lines, DashPatternsAndTheRunningPhase)
{
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        for (const DashCase& c : kDashCases) {
            RenderBuffer* b = make(kind, 12, 12);
            *zbDashPhase(kind) = c.startPhase;
            // The start phase is set once per case, above this loop. Setting it for each segment
            // would hide whether a worker passes its phase on to the next one.
            for (const DashSegment& s : c.segments) {
                // The dash colour is 3 and the gap colour 7. The gap colour is passed only to show
                // that it is not used: gap pixels have to keep what the buffer held.
                if (kind == kRenderBufferIndexed)
                    b->ops.linePatternIndex(b, &s.a, &s.c, &c.pattern, 3, 7, c.width);
                else
                    b->ops.linePatternRGB(b, &s.a, &s.c, &c.pattern, fFixed[1], fFixed[0], c.width);
            }
            std::string got = runs(b);
            EXPECT_EQ(got, c.runs) << c.name;
            EXPECT_EQ(*zbDashPhase(kind), c.phaseAfter) << c.name;
            // The runs alone might miss a gap pixel painted in the gap colour, so the 12 by 12
            // indexed pixels are searched for the value 7 itself.
            if (kind == kRenderBufferIndexed)
                for (int i = 0; i < 144; ++i)
                    ASSERT_NE(zbIndexPixels(b)[i], 7) << c.name << ": a gap pixel was written";
        }
    }
    // resetDashPhase sets the kind's phase to 0 and leaves the other kind's.
    *zbDashPhase(kRenderBufferIndexed) = 4;
    *zbDashPhase(kRenderBufferTrueColor) = 9;
    RenderBuffer* b = make(kRenderBufferIndexed, 4, 4);
    b->ops.resetDashPhase(b);
    EXPECT_EQ(*zbDashPhase(kRenderBufferIndexed), 0);
    EXPECT_EQ(*zbDashPhase(kRenderBufferTrueColor), 9);
}

TEST(LinesTable, StylePatterns)
{
    // Bit k of a mask decides about the pixel at phase k. 0x8421 with period 20 draws one pixel in
    // five; 0x43FF with period 19 draws ten, skips four, draws one and skips four. The last mask,
    // 0, draws nothing.
    const uint32_t masks[5] = {0xFFFFFFFFu, 0x3FF0u, 0x8421u, 0x43FFu, 0u};
    const int periods[5] = {32, 14, 20, 19, 32};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lineStylePatterns[i].mask, masks[i]) << i;
        EXPECT_EQ(lineStylePatterns[i].period, periods[i]) << i;
    }
}

// ---- depth --------------------------------------------------------------------------------------------------

TEST_F(Lines, LineAtTheDepthOfAFaceStaysVisible)
{
    RenderBuffer* b = make(kRenderBufferIndexed, 12, 12);
    // The legs are 12 long and the depth is the same at the three corners, so the pixels tested
    // below, such as (6, 3) and (3, 5), lie well inside the face.
    const RenderVertex t[3] = {{0, 0, 5000}, {12, 0, 5000}, {0, 12, 5000}};
    b->ops.triangleIndex(b, &t[0], &t[1], &t[2], 1);
    // The line has exactly the depth of the face and is drawn after it. It must win in the whole
    // of columns 1 to 6, without the broken look of two surfaces fighting over equal depths.
    const RenderVertex a{1.5, 3.5, 5000}, c{6.5, 3.5, 5000};
    b->ops.lineIndex(b, &a, &c, 2, 1);
    for (int x = 1; x <= 6; ++x)
        EXPECT_EQ(at8(b, x, 3), 2) << x;
    // A line behind the face stays hidden.
    const RenderVertex d{1.5, 5.5, 9000}, e{6.5, 5.5, 9000};
    b->ops.lineIndex(b, &d, &e, 3, 1);
    EXPECT_EQ(at8(b, 3, 5), 1);
}

// ---- invariants ------------------------------------------------------------------------------------------------

TEST_F(Lines, NothingIsWrittenOutsideTheClipRectangle)
{
    // The fixed seed repeats the same sequence on each run, so the case number in a failure
    // message leads back to the same segment.
    std::mt19937 random(11);
    const double specials[] = {kNaN, 1e300, -1e300, std::numeric_limits<double>::infinity(), -1e9, 1e9};
    // The range reaches well beyond the 24 by 20 buffer on each side, so that segments cross its
    // edges, miss it or lie inside.
    std::uniform_real_distribution<double> near(-20.0, 40.0);
    std::vector<std::string> printed;
    gPrinted = &printed;
    // A NaN coordinate can make the line code print a message. The sink collects such text during
    // the random cases, and the former sink is kept for putting back.
    utPrintSink old = utSetPrintSink(collect);
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        RenderBuffer* b = make(kind, 24, 20);
        for (int k = 0; k < 3000; ++k) {
            clear(b);
            b->clip = randomClip(random);
            RenderVertex v[2];
            for (RenderVertex& p : v) {
                // Depths run from -100 to 99899, so a few ends lie behind depth 0 and the near cut
                // is exercised too. The subtraction is done on doubles, since the random number is
                // unsigned and could not go below 0.
                p = RenderVertex{near(random), near(random), static_cast<double>(random() % 100000) - 100};
                if (random() % 6 == 0)
                    (random() % 2 ? p.x : p.y) = specials[random() % std::size(specials)];
            }
            // Widths from -1 to 4: negative and zero widths must respect the clip as well. The
            // cast comes before the subtraction to keep -1 a signed value.
            const int width = static_cast<int>(random() % 6) - 1;
            // Only the first four patterns are drawn from, because the fifth has mask 0 and would
            // test nothing.
            if (kind == kRenderBufferIndexed)
                b->ops.linePatternIndex(b, &v[0], &v[1], &lineStylePatterns[random() % 4], 9, 0, width);
            else
                b->ops.lineRGB(b, &v[0], &v[1], fFixed[0], width);
            // The clip is half open: left and top belong to it, right and bottom do not. Each
            // pixel outside it is checked, so the buffer must be cleared before each case.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 24; ++x)
                    if (x < b->clip.left || x >= b->clip.right || y < b->clip.top || y >= b->clip.bottom)
                        ASSERT_FALSE(written(b, x, y)) << "case " << k << " pixel " << x << "," << y;
        }
    }
    // A NaN x at one end and the other inside: the message, once, and nothing drawn.
    printed.clear();
    RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
    const RenderVertex a{kNaN, 2.5, 10}, c{3.5, 3.5, 10};
    b->ops.lineIndex(b, &a, &c, 1, 1);
    // The sink is put back before gPrinted becomes null, since collect would dereference the null
    // pointer. Both happen ahead of the size check, which leaves the test at once when it fails.
    utSetPrintSink(old);
    gPrinted = nullptr;
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "Something is wrong here -- Line intersection detection\n");
    EXPECT_EQ(runs(b), "");
}

TEST_F(Lines, DashedAndComplementaryMasksMakeTheSolidLine)
{
    // Segments inside the buffer, so that no clipping shortens one to a pixel.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(0.6, 25.4);
    for (int k = 0; k < 500; ++k) {
        RenderVertex a{coordinate(random), coordinate(random), 10}, c{coordinate(random), coordinate(random), 10};
        // A segment within one pixel is skipped: the solid worker draws that pixel and the pattern
        // worker does not, so the two dashed halves could not add up to the solid line.
        if (std::trunc(a.x) == std::trunc(c.x) && std::trunc(a.y) == std::trunc(c.y))
            continue;
        const DashPattern pattern{static_cast<uint32_t>(random()), static_cast<int>(1 + random() % 32)};
        // Inverting flips the full 32 bits, but only those below the period are ever reached. At
        // each phase exactly one of the two masks has its bit set.
        const DashPattern complement{~pattern.mask, pattern.period};
        RenderBuffer* dashed = make(kRenderBufferIndexed, 26, 26);
        RenderBuffer* other = make(kRenderBufferIndexed, 26, 26);
        RenderBuffer* solid = make(kRenderBufferIndexed, 26, 26);
        // A phase has to be smaller than the period, so it is taken modulo the period. It is set
        // again before the second dashed line, because the first has moved it on.
        const int start = static_cast<int>(random() % pattern.period);
        *zbDashPhase(kRenderBufferIndexed) = start;
        dashed->ops.linePatternIndex(dashed, &a, &c, &pattern, 1, 0, 1);
        *zbDashPhase(kRenderBufferIndexed) = start;
        other->ops.linePatternIndex(other, &a, &c, &complement, 1, 0, 1);
        solid->ops.lineIndex(solid, &a, &c, 1, 1);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x) {
                const bool p = written(dashed, x, y), q = written(other, x, y);
                // No pixel may come from both masks, and together they must give the solid line.
                // This also ties the pattern worker's path to that of the solid worker, pixel by
                // pixel.
                ASSERT_FALSE(p && q) << k;
                ASSERT_EQ(p || q, written(solid, x, y)) << k << " at " << x << "," << y;
            }
        for (int i = 0; i < 3; ++i) {
            // The buffers of this round are the last three in the list. Destroying them here keeps
            // 500 rounds from piling up 1500 buffers, and taking them off the list leaves no
            // pointer to a destroyed one.
            RenderBuffer* b = fBuffers.back();
            b->ops.destroy(b);
            fBuffers.pop_back();
        }
    }
}

TEST_F(Lines, WorkersAgreeOnTheSameInput)
{
    // The same segment through workers whose colour rules coincide on it must
    // write the same pixels, depths and colours.
    // Inside the buffer and in front of the eye: no clipping makes a segment
    // zero-length, where the workers' rules differ.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(0.6, 17.4);
    std::uniform_real_distribution<double> depth(0.0, 5000.0);
    // Each source of colour is set up to mean colormap entry 3: the only texel holds 3, and the
    // RGB texel, entry3 and both line ends of colors hold (3/8, 5/8, 0.5). Any difference between
    // two buffers then comes from the worker, not from the colour.
    const uint8_t texel[1] = {3};
    const IndexTexture one{texel, 1, 1};
    const double r[1] = {3 / 8.0}, g[1] = {5 / 8.0}, bl[1] = {0.5};
    const RgbTexture rgbOne{r, g, bl, 1, 1};
    ColorPtr entry3 = create_ColorPtr();
    set_ColorPtr_rgb(entry3, 3 / 8.0, 5 / 8.0, 0.5);
    const VertexColors colors{{3 / 8.0, 3 / 8.0, 0}, {5 / 8.0, 5 / 8.0, 0}, {0.5, 0.5, 0}, 0, 2};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 400; ++k) {
        const RenderVertex a{coordinate(random), coordinate(random), depth(random)};
        const RenderVertex c{coordinate(random), coordinate(random), depth(random)};
        const int width = static_cast<int>(random() % 5);
        // Judged by the truncated ends alone, whatever the width, in the same way as in the
        // zero-length test.
        const bool onePixel = std::trunc(a.x) == std::trunc(c.x) && std::trunc(a.y) == std::trunc(c.y);
        // Draws x and y into two new buffers of one kind and compares colours and depths byte for
        // byte. The phase is set to 0 before each of them, as a pattern worker starts from it and
        // moves it on.
        auto compare = [&](int kind, const char* what, const std::function<void(RenderBuffer*)>& x,
                           const std::function<void(RenderBuffer*)>& y) {
            RenderBuffer* p = make(kind, 18, 18);
            RenderBuffer* q = make(kind, 18, 18);
            *zbDashPhase(kind) = 0;
            x(p);
            *zbDashPhase(kind) = 0;
            y(q);
            // The capacity counts pixels: one byte each in an indexed buffer and four in a
            // true-colour one. Depth takes four bytes per pixel in both kinds.
            const size_t bytes = static_cast<size_t>(p->capacity) * (kind == kRenderBufferIndexed ? 1 : 4);
            EXPECT_EQ(std::memcmp(p->colorBuffer, q->colorBuffer, bytes), 0) << what << " " << k;
            EXPECT_EQ(std::memcmp(p->depthBuffer, q->depthBuffer, p->capacity * 4u), 0) << what << " " << k;
        };
        const int I = kRenderBufferIndexed, T = kRenderBufferTrueColor;
        // These two comparisons also run for one-pixel segments, because the three indexed workers
        // involved draw the pixel in that case.
        compare(I, "index / interpolated index", [&](RenderBuffer* b) { b->ops.lineIndex(b, &a, &c, 3, width); },
                [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &a, &c, 3, 3, width); });
        compare(I, "index / one-texel texture", [&](RenderBuffer* b) { b->ops.lineIndex(b, &a, &c, 3, width); },
                [&](RenderBuffer* b) { b->ops.lineTextureIndex(b, &a, &c, &uv, &one, width); });
        // In each pair below, one worker draws a one-pixel segment and the other leaves it out, so
        // they agree only on longer ones.
        if (!onePixel) {
            compare(I, "index / solid pattern", [&](RenderBuffer* b) { b->ops.lineIndex(b, &a, &c, 3, width); },
                    [&](RenderBuffer* b) {
                        b->ops.linePatternIndex(b, &a, &c, &lineStylePatterns[0], 3, 0, width);
                    });
            compare(T, "RGB / interpolated RGB", [&](RenderBuffer* b) { b->ops.lineRGB(b, &a, &c, entry3, width); },
                    [&](RenderBuffer* b) { b->ops.lineInterpRGB(b, &a, &c, &colors, width); });
            compare(T, "RGB / interpolated index", [&](RenderBuffer* b) { b->ops.lineRGB(b, &a, &c, entry3, width); },
                    [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &a, &c, 3, 3, width); });
            compare(T, "RGB / one-texel texture", [&](RenderBuffer* b) { b->ops.lineRGB(b, &a, &c, entry3, width); },
                    [&](RenderBuffer* b) { b->ops.lineTextureRGB(b, &a, &c, &uv, &rgbOne, width); });
            compare(T, "RGB / solid pattern", [&](RenderBuffer* b) { b->ops.lineRGB(b, &a, &c, entry3, width); },
                    [&](RenderBuffer* b) {
                        b->ops.linePatternRGB(b, &a, &c, &lineStylePatterns[0], entry3, nullptr, width);
                    });
        }
        // A round makes up to 14 buffers, two for each of seven comparisons. The list may be
        // emptied completely, since nothing in this test keeps a buffer from one round to the
        // next.
        while (!fBuffers.empty()) {
            RenderBuffer* b = fBuffers.back();
            b->ops.destroy(b);
            fBuffers.pop_back();
        }
    }
    destroy_ColorPtr(entry3);
}

// ---- both kinds through the slots ---------------------------------------------------------------------------------

TEST_F(Lines, BothKindsThroughTheSlots)
{
    const RenderVertex a{0.5, 1.5, 10}, c{4.5, 1.5, 10};
    RenderBuffer* indexed = make(kRenderBufferIndexed, 6, 6);
    indexed->ops.lineRGB(indexed, &a, &c, fFixed[1], 1);   // white: fixed 1 + n 8
    EXPECT_EQ(at8(indexed, 2, 1), 9);
    RenderBuffer* rgb = make(kRenderBufferTrueColor, 6, 6);
    rgb->ops.lineIndex(rgb, &a, &c, 99, 1);   // clamped to the last entry (7/8, 1/8, 0.5)
    // Row 1 times the width 6, plus column 2.
    EXPECT_EQ(zbRgbPixels(rgb)[6 + 2], zbPackRGB(7 / 8.0, 1 / 8.0, 0.5, &rgb->pixelFormat));
    clear(indexed);
    // The ends are exactly the colours of entries 2 and 6, where n stands for (n/8, 1 - n/8, 0.5).
    // Only the end pixels are checked, as the colours between them may be dithered to either
    // neighbour.
    const VertexColors ends{{2 / 8.0, 6 / 8.0, 0}, {6 / 8.0, 2 / 8.0, 0}, {0.5, 0.5, 0}, 0, 2};
    indexed->ops.lineInterpRGB(indexed, &a, &c, &ends, 1);   // dithered to entries 2 and 6
    EXPECT_EQ(at8(indexed, 0, 1), 2);
    EXPECT_EQ(at8(indexed, 4, 1), 6);
}

// ---- lit lines ------------------------------------------------------------------------------------------------

// A fake lighting model: the answer depends on the normal (not linearly, so
// that per-pixel and per-end lighting differ) and on the position.
double gFakeScale = 1.0;
bool gFakeNaN = false;
// Red grows with the square of the normal's x, so lighting an averaged normal differs from
// averaging two lit colours. Blue depends on the position alone, which shows where the light was
// evaluated. Material, viewer and lights are ignored.
void fakeLitColor(LitColor* out, const double*, const double* n, const double* p, LightingMaterial*, LightingViewer*,
                  LightList*)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    *out = gFakeNaN ? LitColor{nan, nan, nan, 0}
                    : LitColor{0.01 * n[0] * n[0], 0.1 * n[1], 0.1 * p[0], 0};
}
// The first result comes from the normal and the second from the position, so a mix-up of the two
// shows in the colours. The scale acts on the first only and serves to push it past 1.
void fakeIntensities(double* d, double* s, const double* n, const double* p, LightingMaterial*, LightingViewer*,
                     LightList*)
{
    for (int k = 0; k < 3; ++k) {
        d[k] = 0.1 * n[k] * gFakeScale;
        s[k] = 0.1 * p[k];
    }
}

class LitLines : public Lines {
protected:
    void SetUp() override
    {
        Lines::SetUp();
        // These globals outlast a test, so a value left by an earlier one is undone here.
        gFakeScale = 1.0;
        gFakeNaN = false;
        // Positions of the three vertices, then their normals, then the face normal. A line uses
        // the first two vertices. The face normal (9, 9, 9) is unlike any sum or mean of the
        // others, so its use can be told from theirs.
        fGeometry = LitTriangle{{{1, 2, 3}, {5, 4, 3}, {0, 0, 0}}, {{1, 2, 0}, {3, 4, 0}, {0, 0, 0}}, {9, 9, 9}};
        fMaterial = LightingMaterial{0, 0, 0.3, 0.6, 0.9, 1.0, 10};
    }
    void TearDown() override
    {
        // The replacement model is not tied to a fixture object and would stay in force for later
        // tests. This must run even for tests that set no fake, and null for both functions takes
        // the fakes out.
        zbSetLightingModelForTest(nullptr, nullptr);
        Lines::TearDown();
    }
    uint32_t packed(RenderBuffer* b, double r, double g, double bl) { return zbPackRGB(r, g, bl, &b->pixelFormat); }
    // Reads row 1 only, the row that holds the segment from fA to fC, so x is the number of the
    // pixel along the line.
    uint32_t px(RenderBuffer* b, int x) { return zbRgbPixels(b)[1 * b->width + x]; }

    LitTriangle fGeometry{};
    LightingMaterial fMaterial{};
    const RenderVertex fA{0.5, 1.5, 10}, fC{4.5, 1.5, 10};   // five pixels of row 1
};

TEST_F(LitLines, ModesOutsideOneToThreeDrawAsTheUnlitSlot)
{
    zbSetLightingModelForTest(fakeLitColor, fakeIntensities);
    const VertexColors colors{{0.2, 0.8, 0}, {0.4, 0.6, 0}, {1, 0, 0}, 0, 2};
    // This pattern begins with ten drawn pixels, so from phase 0 the five pixels of the line are
    // covered and the dashed pair does not compare two blank buffers.
    const DashPattern dash = lineStylePatterns[3];
    // The values next to the valid range on both sides, and a negative one.
    for (int mode : {0, 4, -1}) {
        fMaterial.lightingMode = mode;
        struct Pair {
            const char* name;
            std::function<void(RenderBuffer*)> lit, unlit;
        } pairs[] = {
            {"litLineRGB", [&](RenderBuffer* b) { b->ops.litLineRGB(b, &fA, &fC, fFixed[1], 3, &fGeometry, &fMaterial, nullptr, nullptr); },
             [&](RenderBuffer* b) { b->ops.lineRGB(b, &fA, &fC, fFixed[1], 3); }},
            {"litLineInterpRGB",
             [&](RenderBuffer* b) { b->ops.litLineInterpRGB(b, &fA, &fC, &colors, 2, &fGeometry, &fMaterial, nullptr, nullptr); },
             [&](RenderBuffer* b) { b->ops.lineInterpRGB(b, &fA, &fC, &colors, 2); }},
            {"litLineInterpIndex",
             [&](RenderBuffer* b) { b->ops.litLineInterpIndex(b, &fA, &fC, 1, 6, 1, &fGeometry, &fMaterial, nullptr, nullptr); },
             [&](RenderBuffer* b) { b->ops.lineInterpIndex(b, &fA, &fC, 1, 6, 1); }},
            {"litLinePatternRGB",
             [&](RenderBuffer* b) {
                 b->ops.litLinePatternRGB(b, &fA, &fC, &dash, fFixed[1], nullptr, 1, &fGeometry, &fMaterial, nullptr, nullptr);
             },
             [&](RenderBuffer* b) { b->ops.linePatternRGB(b, &fA, &fC, &dash, fFixed[1], nullptr, 1); }},
        };
        for (const Pair& p : pairs) {
            RenderBuffer* lit = make(kRenderBufferTrueColor, 8, 8);
            RenderBuffer* unlit = make(kRenderBufferTrueColor, 8, 8);
            *zbDashPhase(kRenderBufferTrueColor) = 0;
            p.lit(lit);
            *zbDashPhase(kRenderBufferTrueColor) = 0;
            p.unlit(unlit);
            // The fakes are installed, so a slot that applied lighting would give other colours
            // than its unlit partner. The 8 by 8 buffer has 64 pixels of four bytes.
            EXPECT_EQ(std::memcmp(lit->colorBuffer, unlit->colorBuffer, 64 * 4), 0) << p.name << " mode " << mode;
            // Two buffers that were both left blank would compare equal, so the line must also
            // have been drawn.
            EXPECT_FALSE(runs(lit).empty()) << p.name;
        }
    }
}

TEST_F(LitLines, FlatGouraudAndPhongLightWhereTheyShould)
{
    zbSetLightingModelForTest(fakeLitColor, fakeIntensities);
    // Ends: normal (1, 2) at x 1 gives (0.01, 0.2, 0.1); normal (3, 4) at x 5 gives (0.09, 0.4, 0.5).
    struct Case {
        const char* name;
        // 1 is flat, 2 gouraud and 3 phong. Flat adds the normals to (4, 6, 0) and gives red 0.01
        // x 16 = 0.16. In the middle, gouraud averages 0.01 and 0.09 to 0.05, while phong lights
        // the normal (2, 3, 0) and gets 0.04.
        int mode;
        int pixel;
        double r, g, b;
    } cases[] = {
        {"flat: the sum of the normals at the first end", 1, 0, 0.16, 0.6, 0.1},
        {"flat: the same on every pixel", 1, 4, 0.16, 0.6, 0.1},
        {"gouraud: the first end", 2, 0, 0.01, 0.2, 0.1},
        {"gouraud: the last end", 2, 4, 0.09, 0.4, 0.5},
        {"gouraud: interpolated between the ends", 2, 2, 0.05, 0.3, 0.3},
        {"phong: lit at the stepped normal and position", 3, 2, 0.04, 0.3, 0.3},
        {"phong: the last end", 3, 4, 0.09, 0.4, 0.5},
    };
    for (const Case& c : cases) {
        RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
        fMaterial.lightingMode = c.mode;
        b->ops.litLineRGB(b, &fA, &fC, fFixed[1], 1, &fGeometry, &fMaterial, nullptr, nullptr);
        const uint32_t want = packed(b, c.r, c.g, c.b);
        const uint32_t got = px(b, c.pixel);
        // Stepped doubles may land a unit away from the exact value.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 1)
                << c.name;
    }
    // Phong and gouraud differ in the middle (the fake is not linear in the normal).
    RenderBuffer* g = make(kRenderBufferTrueColor, 8, 8);
    RenderBuffer* p = make(kRenderBufferTrueColor, 8, 8);
    fMaterial.lightingMode = 2;
    g->ops.litLineRGB(g, &fA, &fC, fFixed[1], 1, &fGeometry, &fMaterial, nullptr, nullptr);
    fMaterial.lightingMode = 3;
    p->ops.litLineRGB(p, &fA, &fC, fFixed[1], 1, &fGeometry, &fMaterial, nullptr, nullptr);
    // Only red can tell the two apart, 0.05 against 0.04, because green and blue are linear in the
    // normal and the position.
    EXPECT_NE(px(g, 2), px(p, 2));
    // litLineInterpRGB, flat: each end lit with the face normal (9, 9, 9) at the first end.
    RenderBuffer* f = make(kRenderBufferTrueColor, 8, 8);
    fMaterial.lightingMode = 1;
    const VertexColors colors{{0.2, 0.8, 0}, {0.4, 0.6, 0}, {1, 0, 0}, 0, 2};
    f->ops.litLineInterpRGB(f, &fA, &fC, &colors, 1, &fGeometry, &fMaterial, nullptr, nullptr);
    // 0.01 x 81 = 0.81, 0.1 x 9 = 0.9 and 0.1 x 1 = 0.1. The last pixel has the same blue as the
    // first, although its end lies at x = 5, so the position used is that of the first end.
    EXPECT_EQ(px(f, 0), packed(f, 0.81, 0.9, 0.1));
    EXPECT_EQ(px(f, 4), packed(f, 0.81, 0.9, 0.1));
}

TEST_F(LitLines, FactorColoursFollowTheReflectanceRuleAndAreCut)
{
    zbSetLightingModelForTest(fakeLitColor, fakeIntensities);
    // Flat: D = 0.1 x (4, 6, 0), P = 0.1 x (1, 2, 3); C = entry 3 = (3/8, 5/8, 1/2).
    struct Case {
        const char* name;
        // The colour is C x D + S x P, and S goes in a straight line from C at reflectance 0 to
        // white at 1. At 0.5 the red of S is (0.375 + 1) / 2 = 0.6875. With scale 10, red would be
        // 0.375 x 4 + 0.1 = 1.6 and is cut to 1.
        double reflectance, scale;
        double r, g, b;
    } cases[] = {
        {"r = 0: S = C", 0.0, 1.0, 0.375 * 0.5, 0.625 * 0.8, 0.5 * 0.3},
        {"r = 1: S = white", 1.0, 1.0, 0.375 * 0.4 + 0.1, 0.625 * 0.6 + 0.2, 0.3},
        {"r = 0.5", 0.5, 1.0, 0.375 * 0.4 + 0.1 * 0.6875, 0.625 * 0.6 + 0.2 * 0.8125, 0.3 * 0.75},
        {"cut to 1", 1.0, 10.0, 1.0, 1.0, 0.3},
    };
    for (const Case& c : cases) {
        gFakeScale = c.scale;
        fMaterial.lightingMode = 1;
        fMaterial.specularColorReflectance = c.reflectance;
        RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
        // Both ends carry index 3, so the surface colour is the same along the line and only the
        // lighting terms decide the result.
        b->ops.litLineInterpIndex(b, &fA, &fC, 3, 3, 1, &fGeometry, &fMaterial, nullptr, nullptr);
        EXPECT_EQ(px(b, 2), packed(b, c.r, c.g, c.b)) << c.name;
    }
    // Gouraud dashes step D and P between the ends.
    gFakeScale = 1.0;
    fMaterial.lightingMode = 2;
    fMaterial.specularColorReflectance = 1.0;
    RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
    *zbDashPhase(kRenderBufferTrueColor) = 0;
    b->ops.litLinePatternRGB(b, &fA, &fC, &lineStylePatterns[0], fFixed[1], nullptr, 1, &fGeometry, &fMaterial,
                             nullptr, nullptr);
    // White dash colour: D x 1 + P x 1 at the first end: (0.1 + 0.1, 0.2 + 0.2, 0 + 0.3).
    EXPECT_EQ(px(b, 0), packed(b, 0.2, 0.4, 0.3));
}

TEST_F(LitLines, NaNFromTheModelGivesBlackPixels)
{
    zbSetLightingModelForTest(fakeLitColor, fakeIntensities);
    gFakeNaN = true;
    // The three modes reach the pixels by different ways, one lit colour, stepped colours or a lit
    // value per pixel, and in each the NaN has to end as 0 in the packed pixel.
    for (int mode : {1, 2, 3}) {
        fMaterial.lightingMode = mode;
        RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
        b->ops.litLineRGB(b, &fA, &fC, fFixed[1], 2, &fGeometry, &fMaterial, nullptr, nullptr);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(px(b, x), 0u) << "mode " << mode << " x " << x;
    }
}

TEST_F(LitLines, IndexedBuffersLeaveTheLitSlotsEmpty)
{
    // A valid mode, so that the slots cannot pass the call on to their unlit partners, which would
    // draw.
    fMaterial.lightingMode = 2;
    RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
    b->ops.litLineIndex(b, &fA, &fC, 3, 1, &fGeometry, &fMaterial, nullptr, nullptr);
    b->ops.litLinePatternIndex(b, &fA, &fC, &lineStylePatterns[0], 3, 0, 1, &fGeometry, &fMaterial, nullptr, nullptr);
    b->ops.litLineRGB(b, &fA, &fC, fFixed[1], 1, &fGeometry, &fMaterial, nullptr, nullptr);
    EXPECT_EQ(runs(b), "");
    // On a true-colour buffer the index forms look the colormap up: with no
    // lights, white ambient light and AmbientStrength 1 the model gives the
    // entry itself.
    RenderBuffer* t = make(kRenderBufferTrueColor, 8, 8);
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    // The viewer holds only a pointer to the colour, so white must stay alive until the lit call
    // has returned.
    LightingViewer viewer{white, 0, 0, 1, 0};
    fMaterial.ambientStrength = 1.0;
    t->ops.litLineIndex(t, &fA, &fC, 5, 1, &fGeometry, &fMaterial, &viewer, nullptr);
    destroy_ColorPtr(white);
    // Index 5 stands for (5/8, 3/8, 0.5). White ambient light at strength 1 multiplies it by 1,
    // and the null light list adds nothing.
    EXPECT_EQ(px(t, 2), zbPackRGB(5 / 8.0, 3 / 8.0, 0.5, &t->pixelFormat));
}

} // namespace
