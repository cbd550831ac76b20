// Triangles in the render buffer: pixels of small triangles (rows, span ends,
// the clip rectangle's right and bottom edges, degenerate and NaN input), the
// edge walks written out by hand, the clip planes and their pieces with the
// interpolated attributes, the near plane with and without perspective, the
// depth offset and saturation, texture addressing, invariants over random
// input, and both kinds through the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_span.h"
#include "render/zbuffer/zb_triangle.h"
#include "zb_fixture.h"

namespace {

using namespace zbtest;

// Draws triangles into small cleared buffers and compares the pixels, depths and cut vertices with
// values worked out by hand, or checks rules that must hold for seeded random input. Some tests go
// through a buffer's ops slots and read the result back with the fixture's written() and runs();
// others call the edge walk, the clipper or the span routines directly. Buffers made here are
// recorded by the fixture, which frees them after the test, so a test that destroys one early must
// also remove it from that list. The perspective flag lives outside the buffers and has to be set
// before the clip or draw it should affect; the fixture puts it back to 0.
class Triangles : public PrimitiveFixture {};

// ---- pixels of small triangles -----------------------------------------------------------------------

struct PixelCase {
    const char* name;
    RenderVertex v[3];
    // The members run top, left, bottom, right, the order in which the fixture's randomClip fills
    // a Rect.
    Rect clip;        // {0, 0, 0, 0}: the whole 16 by 16 buffer
    // Text in the format of runs(): row, first column, then the column after the last written one.
    // An empty string means that no pixel may be written.
    const char* runs;
};

// The expected ends follow from the slanted edge. In the first case it loses one column per row,
// so row y ends at 10 - y. In the second it runs from (12, 2) to (2, 6), 2.5 columns per row, and
// the stored columns 11, 9, 6 and 4 are the exclusive ends of rows 2 to 5.
const PixelCase kPixelCases[] = {
    {"right triangle: rows 0 to 9, each span ending before the stored column",
     {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}},
     {0, 0, 0, 0},
     "0:0-10 1:0-9 2:0-8 3:0-7 4:0-6 5:0-5 6:0-4 7:0-3 8:0-2 9:0-1"},
    {"a vertex at x = right is not clipped and column right stays unwritten",
     {{2, 2, 10}, {12, 2, 10}, {2, 6, 10}},
     {0, 0, 12, 12},
     "2:2-11 3:2-9 4:2-6 5:2-4"},
    {"a vertex at x = right + 3 is cut at right - 0.5",
     {{2, 2, 10}, {15, 2, 10}, {2, 6, 10}},
     {0, 0, 12, 12},
     "2:2-11 3:2-10 4:2-7 5:2-4"},
    {"a vertex at y = bottom: the last row is bottom - 1",
     {{2, 8, 10}, {6, 8, 10}, {2, 12, 10}},
     {0, 0, 12, 12},
     "8:2-6 9:2-5 10:2-4 11:2-3"},
    {"all three vertices on one row", {{1, 5, 10}, {9, 5, 10}, {4, 5, 10}}, {0, 0, 0, 0}, ""},
    {"two equal vertices", {{1, 1, 10}, {1, 1, 10}, {5, 8, 10}}, {0, 0, 0, 0}, ""},
    {"NaN coordinates", {{kNaN, 1, 10}, {6, 1, 10}, {1, 8, 10}}, {0, 0, 0, 0}, ""},
    {"NaN depth", {{1, 1, kNaN}, {6, 1, 10}, {1, 8, 10}}, {0, 0, 0, 0}, ""},
    {"wholly left of the clip", {{-9, 1, 10}, {-2, 1, 10}, {-5, 8, 10}}, {0, 0, 0, 0}, ""},
};

TEST_F(Triangles, PixelsOfSmallTriangles)
{
    // One table serves both kinds, so the indexed and the true-colour rasterisers must cover
    // identical pixels.
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        for (const PixelCase& c : kPixelCases) {
            RenderBuffer* b = make(kind, 16, 16);
            // An all-zero rectangle leaves the clip as the buffer was created with it, so a case
            // cannot use this table to ask for an empty clip.
            if (c.clip.right > 0)
                b->clip = c.clip;
            // The value drawn must differ from the fixture's unset marker, or written() would take
            // a drawn pixel for an untouched one. Index 3 differs from 0xEE.
            if (kind == kRenderBufferIndexed)
                b->ops.triangleIndex(b, &c.v[0], &c.v[1], &c.v[2], 3);
            else
                b->ops.triangleRGB(b, &c.v[0], &c.v[1], &c.v[2], fFixed[1]);
            EXPECT_EQ(runs(b), c.runs) << c.name << (kind == kRenderBufferIndexed ? " (indexed)" : " (true colour)");
        }
    }
}

struct WalkCase {
    const char* name;
    // The upper point must not lie below the lower one: the number of rows walked is lower.y -
    // upper.y.
    RasterPoint upper, lower;
    // The row of the lower point has no entry, so a horizontal edge has an empty list. For (0, 0)
    // to (5, 2) the line covers columns 0 and 1 on row 0, then 2 and 3 on row 1; keeping the last
    // of each run gives 1 and 3.
    std::vector<int> columns;   // one per row
};

TEST_F(Triangles, EdgeWalksStoreThePixelsByHand)
{
    const WalkCase cases[] = {
        {"shallow: the last pixel of each row's run", {0, 0, 0}, {5, 2, 0}, {1, 3}},
        {"shallow to the left", {5, 0, 0}, {0, 2, 0}, {4, 2}},
        {"steep", {0, 0, 0}, {2, 5, 0}, {0, 0, 1, 1, 2}},
        {"diagonal", {0, 0, 0}, {3, 3, 0}, {0, 1, 2}},
        {"vertical", {4, 1, 0}, {4, 4, 0}, {4, 4, 4}},
        {"horizontal: none", {0, 3, 0}, {6, 3, 0}, {}},
    };
    RenderBuffer* b = make(kRenderBufferIndexed, 16, 16);
    for (const WalkCase& c : cases) {
        int rows[16];
        // No pixel offset is negative, so an entry still at -1 was not stored by the walk.
        std::fill_n(rows, 16, -1);
        zbEdgeWalk8(b, &c.upper, &c.lower, rows);
        std::vector<int> columns;
        // The walk stores offsets into the whole buffer, so the start of the row is subtracted to
        // get a column. The vertical case begins at y = 1 in a buffer 16 wide: offset 20 - 16
        // gives column 4.
        for (size_t j = 0; j < c.columns.size(); ++j)
            columns.push_back(rows[j] - (c.upper.y + static_cast<int>(j)) * b->width);
        EXPECT_EQ(columns, c.columns) << c.name;
        EXPECT_EQ(rows[c.columns.size()], -1) << c.name << ": exactly dy entries";
    }
    // Every edge stores exactly dy entries, each between its ends.
    std::mt19937 random(7);
    for (int k = 0; k < 2000; ++k) {
        // The upper y is at most 7 and the height at most 7, so the lowest point is on row 14 and
        // the edges stay inside the 16 by 16 buffer. A height of 0 occurs too, and then the first
        // entry must remain -1.
        RasterPoint u{static_cast<int>(random() % 16), static_cast<int>(random() % 8), 0};
        RasterPoint l{static_cast<int>(random() % 16), u.y + static_cast<int>(random() % 8), 0};
        int rows[17];
        std::fill_n(rows, 17, -1);
        zbEdgeWalk32(b, &u, &l, rows);
        const int dy = l.y - u.y;
        for (int j = 0; j < dy; ++j) {
            // The same subtraction works for the 32-bit walk because its offsets count pixels, not
            // bytes.
            const int x = rows[j] - (u.y + j) * b->width;
            ASSERT_GE(x, std::min(u.x, l.x)) << k;
            ASSERT_LE(x, std::max(u.x, l.x)) << k;
        }
        ASSERT_EQ(rows[dy], -1) << k;
    }
}

// ---- clipping ------------------------------------------------------------------------------------------

TEST_F(Triangles, EachInsideCodeGivesItsPiecesWithInterpolatedAttributes)
{
    // Against the left plane x = 0: vertex i is inside when bit 4 >> i of the
    // code is set. Each cut edge runs from -4 to 4 (or back), so t = 0.5 and
    // the new vertex lies midway in y, depth and attribute.
    RenderBuffer* b = make(kRenderBufferIndexed, 16, 16);
    const double ys[3] = {2, 8, 14}, zs[3] = {10, 20, 40};
    // Unequal steps keep the midpoints 2, 5 and 4 apart from the vertex values. This matters
    // because vertex 2 and the midpoint of edge 3-1 both have y = 8: only the attribute, 3 against
    // 4, tells them apart.
    const double attrs[3] = {1, 3, 7};
    struct Expected {
        int code;
        // One vertex inside leaves one triangle, two leave a quadrilateral that is split in two.
        // Code 3 has vertices 2 and 3 inside, and its pieces share the diagonal from the cut on
        // edge 1-2 to vertex 3. Codes 0 and 7 are absent since no edge is cut there.
        std::vector<std::vector<std::pair<double, double>>> pieces;   // (y, attribute) of each vertex
    };
    // Midpoints: edge 1-2 (y 5, a 2), edge 2-3 (y 11, a 5), edge 3-1 (y 8, a 4).
    const Expected expected[] = {
        {1, {{{11, 5}, {8, 4}, {14, 7}}}},
        {2, {{{5, 2}, {8, 3}, {11, 5}}}},
        {3, {{{5, 2}, {8, 3}, {14, 7}}, {{5, 2}, {14, 7}, {8, 4}}}},
        {4, {{{2, 1}, {5, 2}, {8, 4}}}},
        {5, {{{5, 2}, {2, 1}, {14, 7}}, {{5, 2}, {14, 7}, {11, 5}}}},
        {6, {{{11, 5}, {2, 1}, {8, 3}}, {{11, 5}, {2, 1}, {8, 4}}}},
    };
    for (const Expected& e : expected) {
        RenderVertex v[3];
        // Code 5 is binary 101, so vertices 1 and 3 get x = 4 and vertex 2 gets x = -4. All y lie
        // within the buffer and all depths are above 5, which leaves the left plane as the only
        // one that cuts.
        for (int i = 0; i < 3; ++i)
            v[i] = RenderVertex{(e.code & (4 >> i)) ? 4.0 : -4.0, ys[i], zs[i]};
        RenderVertex n1, n2;
        // Starting at -1 makes an output that was never stored fail the comparison with 0.5.
        double t1 = -1, t2 = -1;
        EXPECT_EQ(zbClipTriangle(b, &v[0], &v[1], &v[2], &n1, &n2, &t1, &t2), e.code);
        EXPECT_EQ(t1, 0.5) << e.code;
        EXPECT_EQ(t2, 0.5) << e.code;
        EXPECT_EQ(n1.x, 0.0) << e.code;
        EXPECT_EQ(n2.x, 0.0) << e.code;
        std::vector<std::vector<std::pair<double, double>>> pieces;
        // One attribute per vertex is carried along, and the 0 is the plane to begin with. The
        // callback receives each piece, and the result is false because the triangle was cut
        // rather than passed whole.
        const bool inside = zbClipPartner<1>(
            b, &v[0], &v[1], &v[2], std::array<double, 1>{attrs[0]}, std::array<double, 1>{attrs[1]},
            std::array<double, 1>{attrs[2]}, 0,
            [&](RenderBuffer*, const RenderVertex* a, const RenderVertex* c, const RenderVertex* d,
                const std::array<double, 1>& x, const std::array<double, 1>& y, const std::array<double, 1>& z,
                int next) {
                // A piece goes on with the plane after the left one, so it is not cut by the same
                // plane again.
                EXPECT_EQ(next, kZbPlaneLeft + 1) << e.code;
                pieces.push_back({{a->y, x[0]}, {c->y, y[0]}, {d->y, z[0]}});
            });
        EXPECT_FALSE(inside) << e.code;
        // Exact comparison of doubles works here because every midpoint is a small whole number.
        // The order of the pieces and of the vertices within each is part of what is compared.
        EXPECT_EQ(pieces, e.pieces) << "code " << e.code;
    }
}

TEST_F(Triangles, DepthsBelowFiveAreCutAwayAtTheNearPlane)
{
    struct Case {
        const char* name;
        RenderVertex v[3];
        int code;
        // The cut at x = 7.25 truncates to column 7, so that column may still be drawn.
        int firstColumn;   // no pixel left of it
    } cases[] = {
        // Depths 3, 100, 100: z = 5 at 2/97 of the way from the first vertex.
        // (The second vertex lies past the right edge: a triangle wholly
        // inside passes the fast test, whose depth range starts at 0.)
        {"depths 3, 100 and 100", {{0, 0, 3}, {20, 0, 100}, {15, 15, 100}}, 3, 0},
        // Depths -100 and 100: z = 5 at x = 2 + 10 x 105/200 = 7.25.
        {"depths -100, 100, -100", {{2, 2, -100}, {12, 2, 100}, {2, 12, -100}}, 2, 7},
    };
    for (const Case& c : cases) {
        RenderBuffer* b = make(kRenderBufferIndexed, 16, 16);
        // With the offset on, roughly 1677 would be added to each stored depth and the check for
        // at least 5 below would pass even if nothing had been cut.
        b->ops.setOffsetUnits(b, 0);
        b->ops.setOffsetFactor(b, 0);
        RenderVertex n1, n2;
        double t1, t2;
        EXPECT_EQ(zbClipTriangle(b, &c.v[0], &c.v[1], &c.v[2], &n1, &n2, &t1, &t2), c.code) << c.name;
        EXPECT_EQ(n1.z, 5.0) << c.name;
        EXPECT_EQ(n2.z, 5.0) << c.name;
        b->ops.triangleIndex(b, &c.v[0], &c.v[1], &c.v[2], 4);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!written(b, x, y))
                    continue;
                ++drawn;
                EXPECT_GE(b->depthBuffer[y * 16 + x], 5u) << c.name << " " << x << "," << y;
                EXPECT_GE(x, c.firstColumn) << c.name << " " << x << "," << y;
            }
        // The checks in the loop hold trivially when no pixel is drawn, so a minimum count is
        // required as well.
        EXPECT_GT(drawn, 5) << c.name;
    }
}

TEST_F(Triangles, PerspectiveNearCutLeavesTheNewVerticesOnTheScreenEdges)
{
    // Regression: the perspective cut interpolates x z and y z; the new
    // vertices must be divided back (by 5) to lie on the triangle's edges.
    RenderBuffer* b = make(kRenderBufferIndexed, 16, 16);
    // Must come before the clip call, which takes no argument for it.
    zbSetPerspectiveFlag(1);
    // Depth 5 lies 2/97 of the way from depth 3 to depth 100. For the first edge x z goes from 6
    // to 2000 and reaches about 47.11 there, which divided by 5 gives x of about 9.42; y z goes
    // from 9 to 300 and reaches 15, which gives y = 3. Left undivided, y would be 15, far off the
    // edge.
    const RenderVertex v[3] = {{2, 3, 3}, {20, 3, 100}, {4, 13, 50}};   // past the right edge: the planes are tried
    RenderVertex n1, n2;
    double t1, t2;
    ASSERT_EQ(zbClipTriangle(b, &v[0], &v[1], &v[2], &n1, &n2, &t1, &t2), 3);
    // n1 on edge 1-2 (y = 3 there), n2 on edge 3-1.
    EXPECT_DOUBLE_EQ(n1.y, 3.0);
    EXPECT_GT(n1.x, 2.0);
    EXPECT_LT(n1.x, 20.0);
    EXPECT_EQ(n1.z, 5.0);
    // n2 lies on the segment from (4, 13) to (2, 3).
    const double s = (n2.y - 13.0) / (3.0 - 13.0);
    EXPECT_GT(s, 0.0);
    EXPECT_LT(s, 1.0);
    EXPECT_NEAR(n2.x, 4.0 + (2.0 - 4.0) * s, 1e-9);
    // Without perspective the same cut is linear in screen space.
    zbSetPerspectiveFlag(0);
    RenderVertex m1, m2;
    ASSERT_EQ(zbClipTriangle(b, &v[0], &v[1], &v[2], &m1, &m2, &t1, &t2), 3);
    EXPECT_NEAR(m1.x, 2.0 + 18.0 * 2.0 / 97.0, 1e-12);
    // About 2.37 here against about 9.42 with perspective, which shows that the flag really
    // changes the cut.
    EXPECT_NE(m1.x, n1.x);
}

// ---- depth ------------------------------------------------------------------------------------------------

TEST_F(Triangles, SecondDrawAtEqualDepthCovers)
{
    RenderBuffer* b = make(kRenderBufferIndexed, 12, 12);
    const RenderVertex v[3] = {{1, 1, 300}, {11, 2, 900}, {3, 11, 50}};
    b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 1);
    // Equal vertices give equal depths, so the second draw replaces the first only if the depth
    // test accepts equality. A strict comparison would leave ones behind.
    b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 2);
    int ones = 0, twos = 0;
    for (int i = 0; i < 144; ++i) {
        ones += zbIndexPixels(b)[i] == 1;
        twos += zbIndexPixels(b)[i] == 2;
    }
    EXPECT_EQ(ones, 0);
    EXPECT_GT(twos, 20);
}

TEST_F(Triangles, StoredDepthsCarryTheOffset)
{
    struct Case {
        const char* name;
        RenderVertex v[3];
        int x, y;
        // The offset is 1.5 times the larger slope plus 1677.7215, and the sum is truncated. Along
        // the sloped row, column 7 has 70 + 15 + 1677.7215 = 1762.7215, stored as 1762; with a
        // slope of 30 the first pixel has 45 + 1677.7215, stored as 1722.
        uint32_t depth;
    } cases[] = {
        // Flat: 1000 + trunc-free 0.0001 x 16777215 = 1677.7215.
        {"flat face", {{0, 0, 1000}, {10, 0, 1000}, {0, 10, 1000}}, 3, 4, 2677},
        // Sloped along x: dz/dx = 10, dz/dy = 0; offset 1677.7215 + 15.
        {"sloped face, left end", {{0, 0, 0}, {10, 0, 100}, {0, 10, 0}}, 0, 0, 1692},
        {"sloped face, along the row", {{0, 0, 0}, {10, 0, 100}, {0, 10, 0}}, 7, 0, 1762},
        // The larger of the two slopes: dz/dy = 30.
        {"steeper in y", {{0, 0, 0}, {10, 0, 100}, {0, 10, 300}}, 0, 0, 1722},
    };
    for (const Case& c : cases) {
        RenderBuffer* b = make(kRenderBufferTrueColor, 12, 12);
        b->ops.triangleRGB(b, &c.v[0], &c.v[1], &c.v[2], fFixed[1]);
        EXPECT_EQ(b->depthBuffer[c.y * 12 + c.x], c.depth) << c.name;
    }
}

TEST_F(Triangles, DepthsSaturateAndNeverWrap)
{
    struct Case {
        const char* name;
        double z;
        // Scaled by 16777215 before it is added, so -1 moves a depth of 100 far below zero. The
        // stored depth is unsigned, and without saturation it would wrap to a very large value.
        double units;
        uint32_t depth;
    } cases[] = {
        {"farthest plus the offset", 2147483647.0, 0.0001, 2147483647u},
        {"past the farthest (no far plane)", 1e12, 0.0001, 2147483647u},
        {"a negative offset", 100.0, -1.0, 0u},
    };
    for (const Case& c : cases) {
        RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
        b->ops.setOffsetUnits(b, c.units);
        const RenderVertex v[3] = {{0, 0, c.z}, {7, 0, c.z}, {0, 7, c.z}};
        b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 5);
        // A depth held at the farthest value must still pass against a cleared buffer.
        EXPECT_TRUE(written(b, 1, 1)) << c.name;
        // Element 9 is pixel (1, 1) in a buffer 8 wide, the one tested just above.
        EXPECT_EQ(b->depthBuffer[9], c.depth) << c.name;
    }
}

// ---- texture addressing ---------------------------------------------------------------------------------

TEST_F(Triangles, TexelAddressingClampsWithoutWrapping)
{
    const uint8_t texels[6] = {10, 11, 12, 13, 14, 15};   // 2 rows of 3
    // The index is row times 3 plus column, limited as a whole and not per axis. Hence u = 3 on
    // row 0 gives index 3, texel 13, while u = 3 on row 1 gives 6, which is limited to 5, texel
    // 15. An index of -1 also ends at the last texel, not the first.
    const IndexTexture t{texels, 2, 3};
    struct Case {
        const char* name;
        double u, v;
        uint8_t texel;
    } cases[] = {
        {"first", 0.5, 0.5, 10},
        {"u = dim2 on the last row reads the last texel", 3.0, 1.0, 15},
        {"u = dim2 on the first row reads the next row's first", 3.0, 0.0, 13},
        {"negative u falls under the clamp", -1.0, 0.0, 15},
        {"v past the rows", 0.0, 9.0, 15},
    };
    for (const Case& c : cases) {
        uint8_t pixels[4] = {0, 0, 0, 0};
        uint32_t depth[4] = {100, 100, 100, 100};
        // Texture coordinates are fixed point with 4096 steps per texel, so 0.5 becomes 2048.
        const int64_t u = zbTruncToInt(c.u * 4096.0), v = zbTruncToInt(c.v * 4096.0);
        // Start and end coordinates are equal, so all four pixels read the same texel; depth 50
        // passes against the stored 100.
        zbSpanTexture8(pixels, pixels + 4, depth, 50, 50, u, u, v, v, &t);
        for (uint8_t p : pixels)
            EXPECT_EQ(p, c.texel) << c.name;
    }
}

// ---- invariants over random input ------------------------------------------------------------------------

TEST_F(Triangles, TrianglesSharingAnEdgeCoverItExactlyOnce)
{
    std::mt19937 random(20261229);
    // Truncation gives at most 31, so every vertex falls inside the 32 by 32 buffer and clipping
    // does not disturb the shared edge.
    std::uniform_real_distribution<double> coordinate(0.0, 31.99);
    for (int k = 0; k < 300; ++k) {
        // A quadrilateral a, b, c, d split along a-c, convex once its vertices
        // are truncated (the rasteriser's first step: a quadrilateral that
        // truncation folds over makes overlapping triangles by itself).
        RenderVertex q[4];
        for (;;) {
            for (RenderVertex& p : q)
                p = RenderVertex{coordinate(random), coordinate(random), 1000};
            if (convexOnceTruncated(q))
                break;
        }
        // Each triangle gets its own buffer, because in a common one the second would overwrite
        // the first and a pixel drawn twice would go unnoticed.
        RenderBuffer* first = make(kRenderBufferIndexed, 32, 32);
        RenderBuffer* second = make(kRenderBufferIndexed, 32, 32);
        first->ops.triangleIndex(first, &q[0], &q[1], &q[2], 1);
        second->ops.triangleIndex(second, &q[0], &q[2], &q[3], 2);
        for (int y = 0; y < 32; ++y) {
            // A row of a convex shape is a single run. A second run in the union of both triangles
            // therefore means that pixels between them were left out.
            int runsInRow = 0;
            bool previous = false;
            for (int x = 0; x < 32; ++x) {
                const bool a = written(first, x, y), c = written(second, x, y);
                ASSERT_FALSE(a && c) << "pixel " << x << "," << y << " drawn twice, case " << k << ": " << q[0].x << ","
                                     << q[0].y << " " << q[1].x << "," << q[1].y << " " << q[2].x << "," << q[2].y
                                     << " " << q[3].x << "," << q[3].y;
                const bool any = a || c;
                runsInRow += any && !previous ? 1 : 0;
                previous = any;
            }
            ASSERT_LE(runsInRow, 1) << "a gap along the shared edge on row " << y << ", case " << k;
        }
        // These two are the last entries of fBuffers, so popping twice removes exactly them and
        // the fixture does not destroy them again. If an assertion above returns early, they are
        // still listed and get freed at the end.
        for (RenderBuffer* b : {first, second}) {
            b->ops.destroy(b);
            fBuffers.pop_back();
        }
    }
}

TEST_F(Triangles, NothingIsWrittenOutsideTheClipRectangle)
{
    std::mt19937 random(42);
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        RenderBuffer* b = make(kind, 24, 20);
        for (int k = 0; k < 3000; ++k) {
            // The buffer is reused for all rounds, so pixels from the previous triangle would
            // otherwise be counted against the new clip rectangle.
            clear(b);
            // Right is at most 11 + 12 = 23 and bottom at most 9 + 10 = 19, so the rectangle fits
            // the 24 by 20 buffer. It may be empty, and then no pixel at all may be written.
            b->clip = randomClip(random);
            RenderVertex v[3];
            for (RenderVertex& p : v)
                p = randomTriangleVertex(random);
            if (kind == kRenderBufferIndexed)
                b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 9);
            else
                b->ops.triangleRGB(b, &v[0], &v[1], &v[2], fFixed[0]);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 24; ++x)
                    if (x < b->clip.left || x >= b->clip.right || y < b->clip.top || y >= b->clip.bottom)
                        ASSERT_FALSE(written(b, x, y)) << "case " << k << " pixel " << x << "," << y;
        }
    }
}

TEST_F(Triangles, ConstantDepthSpanVariantsMatchTheGeneralRoutine)
{
    std::mt19937 random(5);
    const uint8_t texels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const IndexTexture t{texels, 3, 4};
    const double rgb[3] = {0.25, 0.5, 1.0};
    TrueColorPixelInfo format;
    wm_GetTrueColorPixelInfo(nullptr, &format);
    for (int k = 0; k < 500; ++k) {
        // Lengths run from 0 to 39 in arrays of 40, so the empty span is covered and an element
        // always remains after the end to reveal a write by one variant that runs too far.
        const int length = static_cast<int>(random() % 40);
        // Span depths below 3000 against stored depths below 4000 give a mix of pixels that pass
        // the depth test and pixels that fail it.
        const int64_t z = static_cast<int64_t>(random() % 3000);
        uint32_t depth[2][40];
        uint8_t bytes[2][40];
        uint32_t words[2][40];
        for (int i = 0; i < 40; ++i) {
            depth[0][i] = depth[1][i] = static_cast<uint32_t>(random() % 4000);
            bytes[0][i] = bytes[1][i] = 0;
            words[0][i] = words[1][i] = 0;
        }
        // An ASSERT in a lambda returns from the lambda only, so the remaining spans of the round
        // still run after a mismatch.
        auto same = [&](const char* what) {
            ASSERT_EQ(std::memcmp(depth[0], depth[1], sizeof depth[0]), 0) << what << " " << k;
            ASSERT_EQ(std::memcmp(bytes[0], bytes[1], sizeof bytes[0]), 0) << what << " " << k;
            ASSERT_EQ(std::memcmp(words[0], words[1], sizeof words[0]), 0) << what << " " << k;
        };
        // Passing z as both the start and the end depth is what makes the two variants comparable.
        // The arrays are not reset between routines: drawn pixels already hold depth z, and later
        // spans draw over them because equal depth passes.
        zbSpanFlat8T<true>(bytes[0], bytes[0] + length, depth[0], z, z, 7);
        zbSpanFlat8T<false>(bytes[1], bytes[1] + length, depth[1], z, z, 7);
        same("flat8");
        zbSpanFlat32T<true>(words[0], words[0] + length, depth[0], z, z, rgb, &format);
        zbSpanFlat32T<false>(words[1], words[1] + length, depth[1], z, z, rgb, &format);
        same("flat32");
        // Values reach about 285.6, beyond what an 8-bit pixel holds, so the narrowing is compared
        // too.
        const double l = (random() % 2000) / 7.0, r = (random() % 2000) / 7.0;
        zbSpanInterpIndex8T<true>(bytes[0], bytes[0] + length, depth[0], z, z, l, r);
        zbSpanInterpIndex8T<false>(bytes[1], bytes[1] + length, depth[1], z, z, l, r);
        same("interp");
        // In texels, u0 runs from about -0.5 to 4.4 and u1 from 0 to 4.9, so the spans leave the 3
        // by 4 texture on both sides and the limiting of the index is compared as well. Swapping
        // the two for v makes v run against u.
        const int64_t u0 = static_cast<int64_t>(random() % 20000) - 2000, u1 = static_cast<int64_t>(random() % 20000);
        zbSpanTexture8T<true>(bytes[0], bytes[0] + length, depth[0], z, z, u0, u1, u1, u0, &t);
        zbSpanTexture8T<false>(bytes[1], bytes[1] + length, depth[1], z, z, u0, u1, u1, u0, &t);
        same("texture");
    }
}

// ---- both kinds through the slots --------------------------------------------------------------------------

TEST_F(Triangles, BothKindsDrawThroughTheSlots)
{
    const RenderVertex v[3] = {{0, 0, 10}, {6, 0, 10}, {0, 6, 10}};
    {
        // triangleRGB on an indexed buffer: the fixed colour's index + n.
        RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
        b->ops.triangleRGB(b, &v[0], &v[1], &v[2], fFixed[1]);
        // The two sums are unrelated: the subscript is row 1, column 1 in a buffer 8 wide, while
        // the value is the 8 colormap entries plus fixed colour number 1.
        EXPECT_EQ(zbIndexPixels(b)[8 + 1], 8 + 1);
    }
    {
        // triangleInterpRGB dithers each vertex colour to its colormap entry.
        RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
        // Each inner triple is one channel over the three vertices. All vertices have (3/8, 5/8,
        // 1/2), exactly entry 3 of the fixture's colormap, so dithering has no second entry to mix
        // in.
        const VertexColors entry3{{3 / 8.0, 3 / 8.0, 3 / 8.0}, {5 / 8.0, 5 / 8.0, 5 / 8.0}, {0.5, 0.5, 0.5}, 0, 3};
        b->ops.triangleInterpRGB(b, &v[0], &v[1], &v[2], &entry3);
        EXPECT_EQ(zbIndexPixels(b)[8 + 1], 3);
        EXPECT_EQ(runs(b), "0:0-6 1:0-5 2:0-4 3:0-3 4:0-2 5:0-1");
    }
    {
        // triangleTextureRGB: a one-texel texture of colormap entry 6.
        RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
        const double r[1] = {6 / 8.0}, g[1] = {2 / 8.0}, bl[1] = {0.5};
        const RgbTexture texture{r, g, bl, 1, 1};
        // Coordinates stay below 1, inside the single texel.
        const TextureCoords uv{{0, 0.9, 0}, {0, 0, 0.9}};
        b->ops.triangleTextureRGB(b, &v[0], &v[1], &v[2], &uv, &texture);
        EXPECT_EQ(zbIndexPixels(b)[8 * 2 + 2], 6);
    }
    {
        // triangleIndex on a true-colour buffer: the colormap colour, packed.
        RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
        b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 4);
        // Entry 4 is (4/8, 1 - 4/8, 0.5), grey in all three channels.
        EXPECT_EQ(zbRgbPixels(b)[8 + 1], zbPackRGB(0.5, 0.5, 0.5, &b->pixelFormat));
    }
    {
        // An interpolated index triangle: the values step across the rows.
        RenderBuffer* b = make(kRenderBufferIndexed, 8, 8);
        const RenderVertex w[3] = {{0, 0, 10}, {6, 0, 10}, {0, 6, 10}};
        // The index goes from 0 at the left vertices to 6 at x = 6. Row 0 covers columns 0 to 5,
        // so its last pixel holds 5, and the left column stays 0 down to row 5.
        b->ops.triangleInterpIndex(b, &w[0], &w[1], &w[2], 0, 6, 0);
        EXPECT_EQ(zbIndexPixels(b)[0], 0);
        EXPECT_EQ(zbIndexPixels(b)[5], 5);
        EXPECT_EQ(zbIndexPixels(b)[8 * 5], 0);
    }
}

} // namespace
