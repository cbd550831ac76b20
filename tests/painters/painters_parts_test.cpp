// The painter's sort's polygon tests, each as a table: the unusable flag, the
// plane side, segment crossings, overlap and containment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "painters_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The vertices keep the order given. Callers rely on that: the order sets the sign of the plane's
// C, and the first vertex can decide a containment answer.
Poly triangle(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Poly{{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}};
}

} // namespace

TEST(PaintersParts, ExtentsAndUnusable)
{
    struct Row {
        const char* name;
        Poly poly;
        bool unusable;
    };
    // One bad coordinate on one axis is enough to flag the whole polygon. The last two rows fix
    // the limit from above: -32767.5 is still usable, and so is -32768 + 1e-9, which differs from
    // -32768 in double but would round to it in float.
    const Row rows[] = {
        {"plain", rectAt(1, 2, 5, 7, 3), false},
        {"x at the invalid pixel", Poly{{-32768, 2, 0}, {5, 2, 0}, {5, 7, 0}}, true},
        {"y at the invalid pixel", Poly{{1, 2, 0}, {5, -32768, 0}, {5, 7, 0}}, true},
        {"z at the invalid pixel", Poly{{1, 2, 0}, {5, 2, -32768}, {5, 7, 0}}, true},
        {"a NaN z", Poly{{1, 2, 0}, {5, 2, kNaN}, {5, 7, 0}}, true},
        {"just above the invalid pixel", Poly{{-32767.5, 2, -32767.5}, {5, -32767.5, 0}}, false},
        {"the invalid pixel as a largest value", Poly{{1, 2, 0}, {5, 2, 1}, {1, 7, -32768.0 + 1e-9}}, false},
    };
    for (const Row& row : rows) {
        OwnedPoly p(row.poly);
        EXPECT_EQ(paintersPolyData(p)->unusable, row.unusable) << row.name;
    }
    // The extremes are spread over the vertices, so no single vertex can supply them all: the
    // first holds the largest x and z and the smallest y, the second the smallest x and largest y,
    // the third the smallest z.
    OwnedPoly p(Poly{{4, -1, 9}, {-2, 6, 3}, {1, 2, -5}});
    const PaintersPolyData* d = paintersPolyData(p);
    EXPECT_EQ(d->xmin, -2);
    EXPECT_EQ(d->xmax, 4);
    EXPECT_EQ(d->ymin, -1);
    EXPECT_EQ(d->ymax, 6);
    EXPECT_EQ(d->zmin, -5);
    EXPECT_EQ(d->zmax, 9);
    EXPECT_EQ(d->tolerance, 0.001);
}

TEST(PaintersParts, PlaneOnceFromTheFirstThreeVertices)
{
    // The first three vertices lie on z = y + 1, where the fourth would need z = 4. Its 99 shows
    // that it takes no part in the plane.
    OwnedPoly p(Poly{{0, 0, 1}, {2, 0, 1}, {2, 3, 4}, {0, 3, 99}});
    paintersPolyPlane(p);
    PaintersPolyData* d = paintersPolyData(p);
    EXPECT_TRUE(d->planeComputed);
    // (p1 - p0) x (p2 - p1) = (2, 0, 0) x (0, 3, 3).
    EXPECT_EQ(d->A, 0);
    EXPECT_EQ(d->B, -6);
    EXPECT_EQ(d->C, 6);
    // D makes the plane equation zero at the first vertex: -(0 * 0 + -6 * 0 + 6 * 1) = -6. The
    // normal is not scaled to unit length.
    EXPECT_EQ(d->D, -6);
    p.p->z[0] = 50;   // computed once: a later change is not seen
    // A second computation from the changed vertex would give A = 147 and D = -300, so an
    // unchanged D shows that the stored plane was kept.
    paintersPolyPlane(p);
    EXPECT_EQ(d->D, -6);
}

// The first argument supplies the plane and the second the vertices to classify. The answers are 0
// for in front, 1 for behind, 2 for both sides or no plane, and 3 for coplanar. Larger z is
// farther away.
TEST(PaintersParts, PlaneSide)
{
    const Poly ccw = triangle(0, 0, 0, 10, 0, 0, 0, 10, 0);   // C > 0
    // The same triangle with two vertices swapped, so C is -100 instead of 100. A point at z = 5
    // then gives -500 instead of 500, yet must still count as behind: the answer has to follow the
    // sign of C.
    const Poly cw = triangle(0, 0, 0, 0, 10, 0, 10, 0, 0);    // C < 0
    const Poly tilted = triangle(0, 0, 0, 10, 0, 10, 0, 10, 0);   // z = x
    struct Row {
        const char* name;
        Poly a, b;
        int side;
    };
    // For ccw the plane equation comes to 100 * z. A z of 0.000005 gives 0.0005 and counts as on
    // the plane, while z = 2 gives 200 and decides the side. For tilted it comes to 100 * (z - x),
    // so the point (5, 5, 6) gives 100, behind.
    const Row rows[] = {
        {"a segment has no plane", Poly{{0, 0, 0}, {5, 5, 0}}, rectAt(0, 0, 5, 5, 3), 2},
        {"behind", ccw, rectAt(1, 1, 3, 3, 5), 1},
        {"in front", ccw, rectAt(1, 1, 3, 3, -5), 0},
        {"behind, reversed winding", cw, rectAt(1, 1, 3, 3, 5), 1},
        {"in front, reversed winding", cw, rectAt(1, 1, 3, 3, -5), 0},
        {"both sides", ccw, Poly{{1, 1, -5}, {3, 1, 5}, {3, 3, 5}}, 2},
        {"within the tolerance: coplanar", ccw, Poly{{1, 1, 0}, {3, 1, 0.000005}, {3, 3, -0.000005}}, 3},
        {"tolerance values ignored, the rest behind", ccw, Poly{{1, 1, 0}, {3, 1, 0.000005}, {3, 3, 2}}, 1},
        {"tilted plane, point behind it", tilted, Poly{{5, 5, 6}}, 1},
        {"tilted plane, point in front", tilted, Poly{{5, 5, 4}}, 0},
        {"tilted plane, a point on it", tilted, Poly{{5, 5, 5}}, 3},
    };
    for (const Row& row : rows) {
        // Fresh polygons for each row, with no call to paintersPolyPlane first: the side test has
        // to see to the plane of a itself.
        OwnedPoly a(row.a), b(row.b);
        EXPECT_EQ(paintersPlaneSide(a, b), row.side) << row.name;
    }
}

TEST(PaintersParts, SegmentCross)
{
    struct Row {
        const char* name;
        PaintersPoint p1, p2, q1, q2;
        bool cross;
        PaintersPoint at;
    };
    // A crossing counts only strictly inside both segments, so touching ends and T shapes answer
    // false. In the tiny row the determinant is 0.0002 in size, below the limit although the
    // segments do form an X. In the last row the lines meet at (5, 5), halfway along p but at 1.25
    // of q's length.
    const Row rows[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"off centre", {0, 0}, {8, 0}, {2, -2}, {2, 6}, true, {2, 0}},
        {"end points touch", {0, 0}, {10, 10}, {10, 10}, {20, 0}, false, {}},
        {"a T on p's inside", {0, 0}, {10, 0}, {5, 0}, {5, 10}, false, {}},
        {"a T on q's inside", {5, 0}, {5, 10}, {0, 0}, {10, 0}, false, {}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
        {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},
        {"tiny segments: |det| <= 0.001", {0, 0}, {0.01, 0.01}, {0, 0.01}, {0.01, 0}, false, {}},
        {"lines cross beyond q's end", {0, 0}, {10, 10}, {0, 10}, {4, 6}, false, {}},
    };
    for (const Row& row : rows) {
        // No row expects a crossing at (-1, -1), so a true answer that left the point unwritten
        // would fail. For false answers the point is not checked.
        PaintersPoint c{-1, -1};
        EXPECT_EQ(paintersSegmentCross(row.p1, row.p2, row.q1, row.q2, &c), row.cross) << row.name;
        if (row.cross) {
            EXPECT_DOUBLE_EQ(c.x, row.at.x) << row.name;
            EXPECT_DOUBLE_EQ(c.y, row.at.y) << row.name;
        }
    }
}

// The answers are 1 when a is behind at a crossing of the outlines, -1 when a is in front, 2 when
// one polygon contains the other, whichever it is, and 0 when they do not overlap.
TEST(PaintersParts, Overlap)
{
    Poly repeated = rectAt(0, 0, 10, 10, 10);
    // Closes the outline explicitly, which leaves two equal points at its end. The zero-length
    // edge between them must not change a crossing or containment answer.
    repeated.push_back(repeated.front());
    struct Row {
        const char* name;
        Poly a, b;
        int overlap;
    };
    // Depth is compared where edges cross. In the row on depth at the crossing, a's z is 10 * x,
    // so at its left edge it is 0 against b's 1 and a is in front, though a's mean is 50.
    // Coordinates are truncated to whole pixels first: an edge at x = 10.4 falls on one at 10, and
    // touching along it is no overlap.
    const Row rows[] = {
        {"a behind where the outlines cross", rectAt(0, 0, 10, 10, 10), rectAt(5, 5, 15, 15, 0), 1},
        {"a in front", rectAt(0, 0, 10, 10, 0), rectAt(5, 5, 15, 15, 10), -1},
        {"depth at the crossing, not the mean",
         Poly{{0, 0, 0}, {10, 0, 100}, {10, 10, 100}, {0, 10, 0}}, rectAt(-5, 4, 2, 6, 1), -1},
        {"b inside a", rectAt(0, 0, 10, 10, 10), rectAt(2, 2, 4, 4, 0), 2},
        {"a inside b", rectAt(2, 2, 4, 4, 0), rectAt(0, 0, 10, 10, 10), 2},
        {"apart", rectAt(0, 0, 10, 10, 0), rectAt(20, 0, 30, 10, 0), 0},
        {"a repeated last vertex", repeated, rectAt(5, 5, 15, 15, 0), 1},
        {"a repeated last vertex, b inside", repeated, rectAt(2, 2, 4, 4, 0), 2},
        {"side by side on a coincident integer edge", rectAt(0, 0, 10, 10, 0), rectAt(10.4, 0.2, 20, 10.7, 5), 0},
        {"a shared vertex", Poly{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, Poly{{10, 10, 5}, {20, 10, 5}, {20, 20, 5}}, 0},
        {"a shared vertex after truncation, crossing beside it",
         Poly{{5.2, 5.7, 0}, {20, 5.9, 0}, {20, 20, 0}}, Poly{{5.6, 5.1, 9}, {5.9, 20, 9}, {-10, 20, 9}}, 0},
        {"a point inside a face", rectAt(0, 0, 10, 10, 5), Poly{{5, 5, 0}}, 2},
        {"a point outside a face", rectAt(0, 0, 10, 10, 5), Poly{{15, 5, 0}}, 0},
        {"a segment leaving a face", rectAt(0, 0, 10, 10, 5), Poly{{5, 5, 5}, {15, 5, 0}}, 1},
        {"triangles apart over a shared edge", Poly{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
         Poly{{10, 0, 5}, {0, 10, 5}, {10, 10, 5}}, 0},
        {"triangles folded over a shared edge, b inside a", Poly{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
         Poly{{10, 0, 5}, {0, 10, 5}, {2, 2, 5}}, 2},
        {"triangles folded over a shared edge, crossing", Poly{{0, 0, 0}, {10, 0, 0}, {0, 10, 9}},
         Poly{{10, 0, 5}, {0, 10, 5}, {-4, 4, 5}}, -1},
        {"five vertices, a behind", Poly{{0, 0, 10}, {5, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
         rectAt(5, 5, 15, 15, 0), 1},
        {"five vertices, b inside", Poly{{0, 0, 10}, {5, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
         rectAt(2, 2, 4, 4, 0), 2},
    };
    // Small outlines take the integer test, the same outlines far out (beyond
    // 2^20 pixels) the floating-point one: both must give the row's answer.
    const auto moved = [](Poly p) {
        // Only x moves, so the depths stay the same. The shift is a whole number, so positive
        // fractional x values truncate to the same relative pixel. A new row with a negative
        // fractional x would not: -0.5 truncates to 0, but 2097151.5 to 2097151, one pixel to the
        // left.
        for (V3& v : p)
            v.x += 2097152;
        return p;
    };
    for (const Row& row : rows) {
        OwnedPoly a(row.a), b(row.b);
        EXPECT_EQ(paintersPolyOverlap(a, b), row.overlap) << row.name;
        OwnedPoly farA(moved(row.a)), farB(moved(row.b));
        EXPECT_EQ(paintersPolyOverlap(farA, farB), row.overlap) << row.name << ", far out";
    }
}

// Asks whether a lies inside b. Vertices of a that coincide with one of b's after truncation are
// passed over, and the first remaining one decides alone; when none remains the answer is true.
TEST(PaintersParts, Inside)
{
    struct Row {
        const char* name;
        Poly a, b;
        bool inside;
    };
    // The border counts as inside, so {0, 5} settles its row although the next vertex is far
    // outside. In the opposite case {0, 0} is shared and {20, 5} gives false before {5, 5} is
    // reached. A larger b is tested as a fan of triangles from its first vertex: (8, 9) misses (0,
    // 0), (10, 0), (10, 10) and is found in the second one.
    const Row rows[] = {
        {"every vertex shared", rectAt(0, 0, 10, 10, 0), rectAt(0, 0, 10, 10, 5), true},
        {"every vertex shared after truncation", rectAt(0.5, 0.5, 10.9, 10.2, 0), rectAt(0, 0, 10, 10, 5), true},
        {"strictly inside", rectAt(2, 2, 4, 4, 0), rectAt(0, 0, 10, 10, 0), true},
        {"the first free vertex on the border", Poly{{0, 5, 0}, {20, 5, 0}}, rectAt(0, 0, 10, 10, 0), true},
        {"on the fan's inner diagonal", Poly{{5, 5, 0}}, rectAt(0, 0, 10, 10, 0), true},
        {"the first free vertex outside", Poly{{0, 0, 0}, {20, 5, 0}, {5, 5, 0}}, rectAt(0, 0, 10, 10, 0), false},
        {"outside", rectAt(20, 20, 30, 30, 0), rectAt(0, 0, 10, 10, 0), false},
        {"b a segment", Poly{{5, 0, 0}}, Poly{{0, 0, 0}, {10, 0, 0}}, false},
        {"b a point, a the same point", Poly{{3, 4, 0}}, Poly{{3.5, 4.5, 1}}, true},
        {"a triangle in the second fan triangle", Poly{{8, 9, 0}}, Poly{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true},
    };
    for (const Row& row : rows) {
        OwnedPoly a(row.a), b(row.b);
        EXPECT_EQ(paintersPolyInside(a, b), row.inside) << row.name;
    }
}

TEST(PaintersParts, ArrayMinMax)
{
    const double v[] = {3, -2, 7, 0};
    EXPECT_EQ(doubleArrayMin(v, 4), -2);
    EXPECT_EQ(doubleArrayMax(v, 4), 7);
    EXPECT_EQ(doubleArrayMin(v, 1), 3);
    // With a count of zero the array is not consulted, and the answer is the value that any real
    // maximum would replace.
    EXPECT_EQ(doubleArrayMax(v, 0), -std::numeric_limits<double>::infinity());
    // The NaN stands between ordinary numbers because a minimum built on a bare less-than
    // comparison would step over it and answer 1. It has to come through instead.
    const double n[] = {1, kNaN, 5};
    EXPECT_TRUE(std::isnan(doubleArrayMin(n, 3)));
}

// Triangle pairs take the sort's own integer path (side tables, shared
// vertices, the inside test on prepared terms); every answer must be the
// plain test's on the same coordinates.
TEST(PaintersParts, TrianglePairsAgreeWithThePlainTest)
{
    struct Row {
        const char* name;
        Poly a, b;
        int overlap;
    };
    // Truncation and vertex order decide several rows. A vertex at (5, 5) lies on the long edge
    // and gives 2, but (4.9, 4.9) becomes (4, 4), strictly inside, so its edges really cross. The
    // triangle with corners (5, 0), (15, 0) and (15, -10) gives 2 or 0 depending on which vertex
    // comes first. The zero-area triangle becomes (0, 0), (5, 5), (10, 10): its short edges only
    // touch the other's diagonal at (5, 5), but its long edge crosses it there.
    const Row rows[] = {
        {"a shared edge, apart", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(10, 0, 5, 0, 10, 5, 10, 10, 5), 0},
        {"a shared edge, folded inside", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(10, 0, 5, 0, 10, 5, 3, 3, 5), 2},
        {"a shared edge, folded across", triangle(0, 0, 0, 10, 0, 0, 0, 10, 9), triangle(10, 0, 5, 0, 10, 5, -4, 4, 5), -1},
        {"a shared vertex", triangle(0, 0, 0, 10, 0, 0, 10, 10, 0), triangle(10, 10, 5, 20, 10, 5, 20, 20, 5), 0},
        {"a shared vertex, b's edge through a", triangle(0, 0, 0, 10, 0, 0, 10, 10, 0), triangle(0, 0, 5, 12, 4, 5, 12, 8, 5), -1},
        {"apart, boxes overlapping", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(10, 10, 5, 6, 10, 5, 10, 6, 5), 0},
        {"a vertex on the other's edge: inside", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(5, 5, 5, 12, 5, 5, 12, 12, 5), 2},
        {"a vertex just inside, truncated: crossing", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0),
         triangle(4.9, 4.9, 5, 12, 5, 5, 12, 12, 5), -1},
        {"collinear edges overlapping, the first vertex on the edge", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0),
         triangle(5, 0, 5, 15, 0, 5, 15, -10, 5), 2},
        {"collinear edges overlapping, the first vertex off it", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0),
         triangle(15, -10, 5, 5, 0, 5, 15, 0, 5), 0},
        {"collinear edges, one inside the other", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(2, 0, 5, 6, 0, 5, 4, 2, 5), 2},
        {"the same triangle", triangle(0, 0, 0, 10, 0, 0, 0, 10, 0), triangle(0, 0, 5, 10, 0, 5, 0, 10, 5), 2},
        {"the same vertices after truncation", triangle(0.2, 0.7, 0, 10.5, 0.1, 0, 0.9, 10.3, 0),
         triangle(0.6, 0.1, 5, 10.1, 0.8, 5, 0.2, 10.9, 5), 2},
        {"a star of David", triangle(0, 2, 0, 10, 2, 0, 5, 11, 0), triangle(0, 8, 5, 10, 8, 5, 5, -1, 5), -1},
        {"zero area after truncation", triangle(0.1, 0, 0, 5.5, 5.2, 0, 10.9, 10.4, 0), triangle(0, 10, 5, 10, 0, 5, 10, 10, 5), -1},
        {"zero area apart", triangle(20, 0, 0, 25, 5, 0, 30, 10, 0), triangle(0, 10, 5, 10, 0, 5, 10, 10, 5), 0},
        {"a sliver over a face", triangle(0, 0, 9, 10, 0, 9, 0, 10, 9), triangle(-2, 3, 1, 12, 3.4, 1, 12, 3.9, 1), 1},
    };
    for (const Row& row : rows) {
        OwnedPoly a(row.a), b(row.b);
        EXPECT_EQ(paintersPolyOverlap(a, b), row.overlap) << row.name;
        // Both tests are held to the written answer, so an error they share would still show.
        EXPECT_EQ(paintersPlainOverlapForTest(a, b), row.overlap) << row.name << ", plain";
        // The swapped order is compared only with the plain test, since its answer need not mirror
        // the row's: containment can depend on whose first vertex is examined.
        EXPECT_EQ(paintersPolyOverlap(b, a), paintersPlainOverlapForTest(b, a)) << row.name << ", b first";
    }

    // Every pair of a folded wavy grid of fractional points (shared edges
    // and vertices everywhere, overlaps where it folds), and random
    // triangles on a quarter-pixel lattice in a small box (coincident,
    // collinear and touching vertices).
    uint32_t seed = 12345;
    // A fixed seed and wrapping 32-bit arithmetic give the same sequence on every run, so a
    // failing pair number can be found again. The top 24 bits divided by 2^24 give values from 0
    // up to but not including 1.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    std::vector<Poly> tris;
    constexpr int n = 14;
    std::vector<V3> grid;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = j / (n - 1.0), v = i / (n - 1.0);
            // The waves are steep enough to turn the grid over: ignoring the jitter, the signed
            // area scale is 6300 - 13125 = -6825 at u = v = 0, but 6300 at u = pi / 10, v = 0. The
            // jitter makes truncation matter. Braces also fix the order of the next() calls, which
            // parentheses would not.
            grid.push_back(V3{20 + 90 * u + 15 * std::sin(7 * v) + 0.3 * next(),
                              20 + 70 * v + 25 * std::sin(5 * u) * std::cos(3 * v) + 0.3 * next(), std::sin(4 * u) + v});
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const auto at = [&](int r, int c) { return grid[static_cast<size_t>(r * n + c)]; };
            // The two halves of a cell share the diagonal with identical coordinates and are
            // listed with opposite windings, so the pairs below mix both.
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    for (int k = 0; k < 300; ++k) {
        Poly t;
        // floor(next() * 48) / 4 runs from 0 to 11.75 in steps of 0.25, so three hundred triangles
        // crowd onto 12 by 12 whole pixels once truncated.
        for (int v = 0; v < 3; ++v)
            t.push_back(V3{std::floor(next() * 48) / 4, std::floor(next() * 48) / 4, next() * 10});
        tris.push_back(t);
    }
    // Each polygon is built once and reused in all its pairs, so data kept with it from one pair
    // is present in the next. There are 338 grid and 300 random triangles, which makes 203203
    // pairs before the box check.
    std::vector<std::unique_ptr<OwnedPoly>> owned;
    for (const Poly& t : tris)
        owned.push_back(std::make_unique<OwnedPoly>(t));
    int seen[4] = {0, 0, 0, 0};   // answers -1, 0, 1, 2
    for (size_t i = 0; i < owned.size(); ++i)
        for (size_t j = i + 1; j < owned.size(); ++j) {
            const PaintersPolyData* di = paintersPolyData(*owned[i]);
            const PaintersPolyData* dj = paintersPolyData(*owned[j]);
            // The margin of 2 keeps pairs that only truncation brings together: an xmax of 5.0 and
            // an xmin of 5.9 both become pixel 5. Pairs farther apart are skipped to save time.
            if (di->xmax < dj->xmin - 2 || dj->xmax < di->xmin - 2 || di->ymax < dj->ymin - 2 || dj->ymax < di->ymin - 2)
                continue;
            // Both argument orders are run, because swapping them reverses the sign of a depth
            // answer and changes which first vertex the containment test looks at.
            for (int turn = 0; turn < 2; ++turn) {
                const SubobjPoly* a = turn ? *owned[j] : *owned[i];
                const SubobjPoly* b = turn ? *owned[i] : *owned[j];
                const int plain = paintersPlainOverlapForTest(a, b);
                // Stops at the first disagreement instead of reporting thousands, and the message
                // names the pair and its order.
                ASSERT_EQ(paintersPolyOverlap(a, b), plain) << "pair " << i << ", " << j << (turn ? ", reversed" : "");
                ++seen[plain + 1];
            }
        }
    // Agreement would mean little if nearly every pair were simply apart, so each of the four
    // answers has to turn up at least 21 times, counting both orders.
    for (int answer = 0; answer < 4; ++answer)
        EXPECT_GT(seen[answer], 20) << "answer " << answer - 1 << " is among the pairs";
}
