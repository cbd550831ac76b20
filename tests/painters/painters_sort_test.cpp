// The painter's depth sort on hand-built polygons: one table of fixtures with
// their exact output orders, the pair tests the x break and y skip save, and
// the failures (no memory for a constraint, an interrupt, a long chain).
#include <gtest/gtest.h>

#include <limits>

#include "painters_support.h"
#include "test_errors.h"

namespace {

class PaintersSort : public AxesDrawFixture {};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A folded, wavy n-by-n grid of triangles (overlaps where it folds over
// itself); phase moves the folds.
std::vector<Poly> foldedGrid(int n, double phase)
{
    std::vector<V3> grid;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = j / (n - 1.0), v = i / (n - 1.0);
            grid.push_back(V3{std::floor(20 + 300 * u + 40 * std::sin(7 * v + phase)),
                              std::floor(20 + 200 * v + 90 * std::sin(5 * u + phase) * std::cos(3 * v)),
                              std::sin(4 * u) + v});
        }
    std::vector<Poly> polys;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const auto at = [&](int r, int c) { return grid[static_cast<size_t>(r * n + c)]; };
            polys.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            polys.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    return polys;
}

} // namespace

TEST_F(PaintersSort, FixturesGiveExactOrders)
{
    // Three bars around a triangle: the right end of P is behind Q's bottom,
    // Q's top behind R, R's lower end behind P's left.
    const Poly barP{{0, 0, 0}, {40, 0, 10}, {40, 6, 10}, {0, 6, 0}};      // z = x / 4
    const Poly barQ{{34, 0, 0}, {40, 0, 0}, {40, 40, 10}, {34, 40, 10}};  // z = y / 4
    const Poly barR{{0, 4, 5}, {4, 0, 5}, {40, 36, 5}, {36, 40, 5}};
    struct Row {
        const char* name;
        std::vector<Poly> polys;
        std::vector<double> keys;   // empty: the largest x
        std::vector<int> order;     // sub-object indices as drawn
        long pairTests;             // overlap tests run
    };
    const Row rows[] = {
        {"apart in x: key order, no pair test", {rectAt(50, 0, 60, 10, 0), rectAt(30, 0, 40, 10, 9)}, {}, {0, 1}, 0},
        {"apart in y: key order, no pair test", {rectAt(0, 0, 10, 10, 0), rectAt(5, 20, 9, 30, 9)}, {}, {0, 1}, 0},
        {"overlapping: the farther first", {rectAt(0, 0, 10, 10, 0), rectAt(5, 5, 8, 15, 9)}, {}, {1, 0}, 1},
        {"a shared edge, folded over: the plane tests decide",
         {Poly{{10, 0, 0}, {10, 20, 0}, {3, 10, 2}}, Poly{{10, 0, 0}, {10, 20, 0}, {0, 10, 10}}}, {}, {1, 0}, 1},
        {"a shared edge, folded over, the other way",
         {Poly{{10, 0, 0}, {10, 20, 0}, {3, 10, 20}}, Poly{{10, 0, 0}, {10, 20, 0}, {0, 10, 10}}}, {}, {0, 1}, 1},
        {"three in a cycle: all emitted, one constraint dropped", {barP, barQ, barR}, {}, {1, 2, 0}, 3},
        {"an unusable polygon keeps its place",
         {rectAt(0, 0, 10, 10, 0), Poly{{-32768, 0, 50}, {10, 0, 50}, {10, 10, 50}}, rectAt(2, 2, 8, 8, 9)},
         {}, {2, 0, 1}, 1},
        {"a NaN depth is unusable",
         {Poly{{0, 0, kNaN}, {10, 0, 0}, {10, 10, 0}}, rectAt(0, 0, 10, 10, 0), rectAt(2, 2, 8, 8, 9)},
         {}, {0, 2, 1}, 1},
        {"two points at one place: the deeper first", {Poly{{5, 5, 1}}, Poly{{5, 5, 4}}}, {}, {1, 0}, 0},
        {"two points at one place: the deeper first, kept", {Poly{{5, 5, 4}}, Poly{{5, 5, 1}}}, {}, {0, 1}, 0},
        {"two points at one place and depth: the later first", {Poly{{5, 5, 2}}, Poly{{5, 5, 2}}}, {}, {1, 0}, 0},
        {"two points apart", {Poly{{5, 5, 1}}, Poly{{5, 6, 4}}}, {}, {0, 1}, 0},
        {"a coplanar pair gets no plane constraint",
         {Poly{{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}}, Poly{{2, 2, 2}, {8, 2, 8.000005}, {8, 8, 8}, {2, 8, 2}}},
         {}, {0, 1}, 1},
        {"a point over a face", {rectAt(0, 0, 10, 10, 5), Poly{{5, 5, 9}}}, {}, {1, 0}, 1},
        {"a segment keyed by its larger x meets both faces",
         {rectAt(25, 0, 28, 10, 5), rectAt(0, 0, 20, 10, 5), Poly{{10, 5, 9}, {30, 5, 9}}}, {28, 20, 30}, {2, 0, 1}, 2},
    };
    for (const Row& row : rows) {
        SortScene scene(axes, row.polys, row.keys);
        paintersResetOverlapTestsForTest();
        scene.sort();
        EXPECT_EQ(scene.order(), row.order) << row.name;
        EXPECT_EQ(paintersOverlapTestsForTest(), row.pairTests) << row.name;
        EXPECT_EQ(scene.data.served, static_cast<int>(row.polys.size())) << row.name << ": each polygon fetched once";
    }
}

TEST_F(PaintersSort, MissingPolygonsAndEmptyLists)
{
    SortScene scene(axes, {rectAt(0, 0, 10, 10, 0), Poly{}, rectAt(5, 5, 8, 15, 9)});
    scene.sort();
    EXPECT_EQ(scene.order(), (std::vector<int>{2, 0, 1}));
    SortScene none(axes, {});
    none.sort();
    EXPECT_TRUE(none.order().empty());
}

TEST_F(PaintersSort, OutOfMemoryForAConstraint)
{
    SortScene scene(axes, {rectAt(0, 0, 10, 10, 0), rectAt(5, 5, 8, 15, 9), rectAt(6, 6, 7, 7, 4)});
    scene.data.failAllocationsAfter = 2;   // the two polygons of the first pair, then nothing
    const std::string message = errorOf([&] { scene.sort(); });
    utSetAllocationFailureForTest(-1);
    EXPECT_EQ(message, "Out of Memory in Painter's rendering - try ZBuffer");
    EXPECT_EQ(scene.data.served, 2);
}

TEST_F(PaintersSort, InterruptEndsALongSort)
{
    std::vector<Poly> polys;
    for (int k = 0; k < 200; ++k)
        polys.push_back(rectAt(0, 0, 100 - k * 0.25, 100, k));
    SortScene scene(axes, polys);
    const std::vector<int> before = scene.order();
    utRaiseInterrupt();
    const std::string message = errorOf([&] { scene.sort(); });
    EXPECT_EQ(message, "Operation terminated by user");
    EXPECT_FALSE(utIsInterruptPending());
    EXPECT_EQ(scene.order(), before) << "the items are left as they were";
    // The next sort runs to its end.
    scene.sort();
    EXPECT_EQ(scene.order().front(), 199);
}

TEST_F(PaintersSort, LongChainComesOutInOrder)
{
    // Each face overlaps only the next one in key order, which lies behind
    // it: the whole staircase is one constraint chain, output farthest first.
    constexpr int n = 100000;
    std::vector<Poly> polys;
    polys.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double right = 2000000.0 - 10.0 * k;
        polys.push_back(rectAt(right - 15, 0, right, 10, k));
    }
    SortScene scene(axes, polys);
    paintersResetOverlapTestsForTest();
    scene.sort();
    const std::vector<int> order = scene.order();
    ASSERT_EQ(order.size(), static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(order[k], n - 1 - k) << k;
    EXPECT_EQ(paintersOverlapTestsForTest(), n - 1) << "the x break ends each item's loop at the second neighbour";
}

TEST_F(PaintersSort, RowBandsGiveThePlainWalksOrder)
{
    // A folded, wavy 24-by-24 grid of triangles (overlaps where it folds
    // over itself). The second scene adds one far-away point with a NaN x
    // first in key order: the sort then walks every item of each x strip
    // instead of taking the candidates from its row bands. That point meets
    // nothing, so the two must give the same order and pair tests.
    const std::vector<Poly> polys = foldedGrid(24, 0.0);
    SortScene banded(axes, polys);
    const std::vector<int> keyed = banded.order();
    paintersResetOverlapTestsForTest();
    banded.sort();
    const long bandedTests = paintersOverlapTestsForTest();
    std::vector<Poly> withPoint = polys;
    withPoint.push_back(Poly{{kNaN, 5000, 0}});
    std::vector<double> keys;
    for (const Poly& p : polys)
        keys.push_back(polyMaxX(p));
    keys.push_back(1e9);
    SortScene plain(axes, withPoint, keys);
    ASSERT_EQ(plain.order().front(), static_cast<int>(polys.size()));
    paintersResetOverlapTestsForTest();
    plain.sort();
    std::vector<int> order = plain.order();
    order.erase(std::remove(order.begin(), order.end(), static_cast<int>(polys.size())), order.end());
    EXPECT_EQ(order, banded.order());
    EXPECT_EQ(paintersOverlapTestsForTest(), bandedTests);
    EXPECT_GT(bandedTests, 2 * static_cast<long>(polys.size())) << "the scene has overlaps to order";
    EXPECT_NE(banded.order(), keyed) << "the sort changed the key order";
}

TEST_F(PaintersSort, KeptArraysGiveTheFreshOrder)
{
    // The sort keeps its arrays for the next one: whatever ran before (a
    // larger scene, a smaller one, one ended by an interrupt) must not show
    // in the next order.
    const std::vector<Poly> small = foldedGrid(12, 0.0), large = foldedGrid(30, 1.3), other = foldedGrid(20, 2.1);
    const auto sorted = [&](const std::vector<Poly>& polys) {
        SortScene scene(axes, polys);
        scene.sort();
        return scene.order();
    };
    paintersFreeSortStorageForTest();
    const std::vector<int> smallFresh = sorted(small);
    paintersFreeSortStorageForTest();
    const std::vector<int> otherFresh = sorted(other);
    paintersFreeSortStorageForTest();
    const std::vector<int> largeFresh = sorted(large);
    EXPECT_EQ(sorted(large), largeFresh) << "the same scene twice";
    EXPECT_EQ(sorted(small), smallFresh) << "after a larger scene";
    EXPECT_EQ(sorted(other), otherFresh) << "after a smaller scene";
    EXPECT_EQ(sorted(large), largeFresh) << "grown again";
    {
        SortScene scene(axes, large);
        utRaiseInterrupt();
        EXPECT_EQ(errorOf([&] { scene.sort(); }), "Operation terminated by user");
    }
    EXPECT_EQ(sorted(other), otherFresh) << "after an interrupted sort";
    EXPECT_NE(smallFresh, SortScene(axes, small).order()) << "the scene has overlaps to order";
}
