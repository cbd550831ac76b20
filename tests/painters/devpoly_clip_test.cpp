// The device-polygon clipper: edge crossings, the Part's edge cases as one
// table, the attributes at inserted and moved vertices, and the ownership of
// arrays (the caller's are never freed or replaced for good).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devpoly_support.h"

namespace {

// Copies the first p.count vertices into pairs, which EXPECT_EQ can compare with a braced list and
// print. It reads through the record, so after a clip it sees whichever array and count the record
// then holds; a count of 0 never touches points.
std::vector<std::pair<int, int>> pointsOf(const DevicePoly& p)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < p.count; ++i)
        v.emplace_back(p.points[i].x, p.points[i].y);
    return v;
}

// A null array becomes an empty vector, so a missing array fails the comparison instead of being
// dereferenced. For an array that is present, n must not exceed its length.
template <typename T>
std::vector<T> arrayOf(const T* a, int n)
{
    return a ? std::vector<T>(a, a + n) : std::vector<T>{};
}

// Rect {top, left, bottom, right}
constexpr Rect kBox{0, 5, 100, 100};

} // namespace

TEST(DevPolyClip, EdgeCross)
{
    struct Row {
        const char* name;
        int x0, y0, x1, y1, c;
        // True for a line x = c, false for a line y = c.
        bool vertical;
        int x, y;
        double t;
    };
    const Row rows[] = {
        {"x = 3 on (0, 0)-(10, 5): 1.5 truncated, t from the integer y", 0, 0, 10, 5, 3, true, 3, 1, 0.2},
        {"a level edge: t along x", 0, 4, 10, 4, 3, true, 3, 4, 0.3},
        {"walked backwards", 10, 5, 0, 0, 3, true, 3, 1, 0.8},
        {"y = 2 on (0, 0)-(5, 10)", 0, 0, 5, 10, 2, false, 1, 2, 0.2},
        {"a vertical edge against y = 6", 7, 0, 7, 10, 6, false, 7, 6, 0.6},
        {"negative coordinates truncate toward zero", 0, 0, -10, -5, -3, true, -3, -1, 0.2},
    };
    for (const Row& row : rows) {
        const DevPolyCross c = devPolyEdgeCross(row.x0, row.y0, row.x1, row.y1, row.c, row.vertical);
        EXPECT_EQ(c.x, row.x) << row.name;
        EXPECT_EQ(c.y, row.y) << row.name;
        EXPECT_DOUBLE_EQ(c.t, row.t) << row.name;
    }
}

// The rows start without visibility arrays, so any such array found after the clip was made by
// devPolyClip.
TEST(DevPolyClip, EdgeCasesTable)
{
    struct Row {
        const char* name;
        std::vector<wmPoint> points;
        Rect rect;
        std::vector<std::pair<int, int>> result;
        // Entry i belongs to result vertex i: 1 for an original vertex, 0 for one inserted or
        // moved by the cut.
        std::vector<uint8_t> vertexVisibility;   // empty: no array
        // Entry i is the edge from result vertex i to the next, the last one wrapping to vertex 0.
        // In the triangle row only (20, 10)-(10, 20) stays 1, because the other two edges run
        // along y = 10 and x = 10.
        std::vector<uint8_t> edgeVisibility;     // empty: no array
    };
    const Row rows[] = {
        {"a square inside is unchanged", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, kBox,
         {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {}, {}},
        {"a square on the border is inside", {{5, 0}, {100, 0}, {100, 100}, {5, 100}}, kBox,
         {{5, 0}, {100, 0}, {100, 100}, {5, 100}}, {}, {}},
        {"a corner left of the rectangle: a pentagon", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, kBox,
         {{5, 5}, {10, 0}, {20, 10}, {10, 20}, {5, 15}}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 0}},
        {"the first vertex outside: moved to its exit, a vertex inserted after it",
         {{0, 10}, {10, 0}, {20, 10}, {10, 20}}, kBox,
         {{5, 15}, {5, 5}, {10, 0}, {20, 10}, {10, 20}}, {0, 0, 1, 1, 1}, {0, 1, 1, 1, 1}},
        {"two corners outside, one moved onto each crossing", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, kBox,
         {{5, 0}, {20, 0}, {20, 20}, {5, 20}}, {0, 1, 1, 0}, {1, 1, 1, 0}},
        {"a square outside: nothing", {{110, 10}, {120, 10}, {120, 20}, {110, 20}}, kBox, {}, {}, {}},
        {"cut by two sides", {{0, 50}, {50, 50}, {50, 150}, {0, 150}}, kBox,
         {{5, 100}, {5, 50}, {50, 50}, {50, 100}}, {0, 0, 1, 0}, {0, 1, 1, 0}},
        {"a triangle round a corner", {{0, 0}, {30, 0}, {0, 30}}, Rect{10, 10, 100, 100},
         {{10, 10}, {20, 10}, {10, 20}}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Row& row : rows) {
        PolyStore s(row.points);
        s.withEdges(devEDGES_FLAT);
        // Must be taken after withEdges and before the clip. It copies the edge record as well as
        // the polygon record, since the clip changes s.edges through the pointer in s.poly, and
        // the restore below needs the earlier pointers.
        SavedCopy saved(s.poly);
        devPolyClip(&s.poly, &saved.poly, row.rect, nullptr);
        EXPECT_EQ(pointsOf(s.poly), row.result) << row.name;
        // A row with an empty result skips both array checks; for it only the empty point list and
        // the restored state are compared.
        if (!row.vertexVisibility.empty()) {
            EXPECT_EQ(arrayOf(s.poly.visibility, s.poly.count), row.vertexVisibility) << row.name;
        } else if (!row.result.empty()) {
            EXPECT_EQ(s.poly.visibility, nullptr) << row.name << ": no array made";
        }
        if (!row.edgeVisibility.empty())
            EXPECT_EQ(arrayOf(s.edges.visibility, s.poly.count), row.edgeVisibility) << row.name;
        else if (!row.result.empty()) {
            // Addresses are compared, not contents: an uncut polygon must still use the test's own
            // vector.
            EXPECT_EQ(s.poly.points, s.points.data()) << row.name << ": no array copied";
            EXPECT_EQ(s.edges.visibility, nullptr) << row.name;
        }
        // Restores the record from the saved copy: in the pentagon row the count goes from 5 back
        // to 4 and both visibility pointers go back to null.
        devPolyFreeClipCopies(&s.poly, &saved.poly);
        EXPECT_EQ(s.poly.points, s.points.data()) << row.name;
        EXPECT_EQ(s.poly.count, static_cast<int>(row.points.size())) << row.name;
        EXPECT_EQ(s.poly.visibility, nullptr) << row.name;
        EXPECT_EQ(s.edges.visibility, nullptr) << row.name;
    }
}

TEST(DevPolyClip, AttributesAtNewAndMovedVertices)
{
    // The handles are compared by address, so they need no colour. The test owns them: a clipped
    // colour array repeats pointers (c[3] appears twice), yet each handle is destroyed once, at
    // the end.
    ColorPtr c[4] = {create_ColorPtr(), create_ColorPtr(), create_ColorPtr(), create_ColorPtr()};
    ColorPtr e[4] = {create_ColorPtr(), create_ColorPtr(), create_ColorPtr(), create_ColorPtr()};
    // The diamond with vertex 3 left of x = 5: a vertex X inserted at (5, 5)
    // between 3 and 0 (t = 0.5 from 3), vertex 3 moved to its exit (5, 15)
    // on the edge from 2 (t = 0.5 from 2).
    for (int edgeKind : {devEDGES_PER_EDGE, devEDGES_INTERP}) {
        PolyStore s({{10, 0}, {20, 10}, {10, 20}, {0, 10}});
        // The vectors are filled before the with calls, because link() takes their data pointers
        // and a later assignment may move the storage. Colours and values are both filled, but
        // link() attaches only the array that matches the edge kind.
        s.faceValues = {0, 10, 20, 30};
        s.edgeValues = {100, 110, 120, 130};
        s.edgeColors = {e[0], e[1], e[2], e[3]};
        s.edgeVisibility = {1, 0, 1, 1};
        s.markerFaceIndices = {1, 2, 3, 4};
        s.markerEdgeColors = {c[0], c[1], c[2], c[3]};
        s.withFace(devFACE_INTERP);
        s.withEdges(edgeKind);
        s.withMarkers();
        SavedCopy saved(s.poly);
        devPolyClip(&s.poly, &saved.poly, kBox, nullptr);
        // ASSERT, because the checks below read 5 entries from each array.
        ASSERT_EQ(s.poly.count, 5);
        EXPECT_EQ(pointsOf(s.poly), (std::vector<std::pair<int, int>>{{5, 5}, {10, 0}, {20, 10}, {10, 20}, {5, 15}}));
        EXPECT_EQ(arrayOf(s.poly.visibility, 5), (std::vector<uint8_t>{0, 1, 1, 1, 0})) << "no markers at clip points";
        // X gets 30 + 0.5 * (0 - 30) = 15 from vertex 3's original value. Had vertex 3 been moved
        // to its 25 first, X would come out as 12.5.
        EXPECT_EQ(arrayOf(s.face.values, 5), (std::vector<double>{15, 0, 10, 20, 25})) << "P + t (C - P); exit P + t (V - P)";
        EXPECT_EQ(arrayOf(s.markers.face.indices, 5), (std::vector<double>{2.5, 1, 2, 3, 3.5}));
        EXPECT_EQ(arrayOf(s.markers.edge.colors, 5), (std::vector<ColorPtr>{c[3], c[0], c[1], c[2], c[3]}))
            << "copied from P; unchanged at a moved vertex";
        EXPECT_EQ(arrayOf(s.edges.visibility, 5), (std::vector<uint8_t>{1, 1, 0, 1, 0}))
            << "the split edge's visibility; the moved vertex's edge runs on the clip line";
        // The kinds differ at clip points: a colour handle is repeated whole, while a value is
        // interpolated, 130 to 100 giving 115 and 120 to 130 giving 125.
        if (edgeKind == devEDGES_PER_EDGE)
            EXPECT_EQ(arrayOf(s.edges.colors, 5), (std::vector<ColorPtr>{e[3], e[0], e[1], e[2], e[3]}));
        else
            EXPECT_EQ(arrayOf(s.edges.values, 5), (std::vector<double>{115, 100, 110, 120, 125}));
        devPolyFreeClipCopies(&s.poly, &saved.poly);
        EXPECT_EQ(s.face.values, s.faceValues.data());
        EXPECT_EQ(s.markers.face.indices, s.markerFaceIndices.data());
        EXPECT_EQ(s.markers.edge.colors, s.markerEdgeColors.data());
        EXPECT_EQ(s.edges.visibility, s.edgeVisibility.data());
        EXPECT_EQ(s.poly.count, 4);
    }
    // Moved onto an entry crossing: vertex 1 leaves at (0, 20), t = 0.5 from
    // vertex 0; vertex 2 is removed; vertex 3, marked for removal, is moved
    // onto the entry (0, 0) of its edge to vertex 4 instead (t = 1/3 from
    // vertex 3: V + t (N - V)) and keeps that edge's visibility.
    {
        PolyStore s({{20, 20}, {-20, 20}, {-20, 10}, {-10, 0}, {20, 0}});
        // Vertex 1 ends with 0 + 0.5 * (10 - 0) = 5 and vertex 3 with 30 + (60 - 30) / 3 = 40; the
        // 20 of the removed vertex 2 must not appear.
        s.faceValues = {0, 10, 20, 30, 60};
        s.edgeVisibility = {1, 1, 1, 1, 0};
        s.withFace(devFACE_INTERP);
        s.withEdges(devEDGES_FLAT);
        SavedCopy saved(s.poly);
        devPolyClip(&s.poly, &saved.poly, Rect{0, 0, 100, 100}, nullptr);
        EXPECT_EQ(pointsOf(s.poly), (std::vector<std::pair<int, int>>{{20, 20}, {0, 20}, {0, 0}, {20, 0}}));
        EXPECT_EQ(arrayOf(s.face.values, 4), (std::vector<double>{0, 5, 40, 60}));
        EXPECT_EQ(arrayOf(s.edges.visibility, 4), (std::vector<uint8_t>{1, 0, 1, 0}));
        EXPECT_EQ(arrayOf(s.poly.visibility, 4), (std::vector<uint8_t>{1, 0, 0, 1}));
        // The clipped coordinates are therefore written into s.points itself. SavedCopy holds the
        // pointer and the count, not the coordinates, so a caller that needs the old vertices must
        // keep its own copy.
        EXPECT_EQ(s.poly.points, s.points.data()) << "moves and removals work in place";
        EXPECT_EQ(s.face.values, s.faceValues.data());
        devPolyFreeClipCopies(&s.poly, &saved.poly);
        EXPECT_EQ(s.poly.count, 5);
        EXPECT_EQ(s.poly.visibility, nullptr) << "the visibility array made while clipping is gone";
    }
    for (ColorPtr p : c)
        destroy_ColorPtr(p);
    for (ColorPtr p : e)
        destroy_ColorPtr(p);
}

TEST(DevPolyClip, TexturePairs)
{
    // The triangle (0, 0), (10, 0), (0, 20) against y <= 10: vertex 2 leaves
    // at (5, 10) on the edge from 1, and X enters at (0, 10) on the vertical
    // edge 2-0, whose x are equal: X's u is vertex 2's own.
    PolyStore s({{0, 0}, {10, 0}, {0, 20}});
    s.uv = {0, 0, 4, 0, 1, 8};
    s.withFace(devFACE_TEXTURE);
    SavedCopy saved(s.poly);
    // Three pairs in use and room for four more: cutting a convex polygon by one side adds at most
    // one vertex, so a triangle cut by four sides has at most 7 vertices, or 14 doubles.
    double working[14] = {0, 0, 4, 0, 1, 8};
    devPolyClip(&s.poly, &saved.poly, Rect{0, 0, 10, 100}, working);
    ASSERT_EQ(pointsOf(s.poly), (std::vector<std::pair<int, int>>{{0, 10}, {0, 0}, {10, 0}, {5, 10}}));
    // X takes v = 8 + 0.5 * (0 - 8) = 4 but keeps u = 1, where blending would give 0.5. The moved
    // vertex 2 blends both: u = 4 + 0.5 * (1 - 4) = 2.5 and v = 4.
    EXPECT_EQ(std::vector<double>(working, working + 8), (std::vector<double>{1, 4, 0, 0, 4, 0, 2.5, 4}));
    EXPECT_EQ(s.face.uv, s.uv.data()) << "the face's pairs are left alone; the working array is clipped";
    devPolyFreeClipCopies(&s.poly, &saved.poly);
}

TEST(DevPolyClip, OpenPolylineSkipsTheClosingEdge)
{
    // Closed, the edge from (50, 50) back to (50, 0) would not matter; open,
    // the walk is (first, second), (second, third) only.
    PolyStore s({{50, 0}, {150, 0}, {150, 50}, {50, 50}});
    s.withEdges(devEDGES_FLAT);
    // Set after withEdges, because link() sets closed back to 1.
    s.poly.closed = 0;
    SavedCopy saved(s.poly);
    devPolyClip(&s.poly, &saved.poly, Rect{0, 0, 100, 100}, nullptr);
    EXPECT_EQ(pointsOf(s.poly), (std::vector<std::pair<int, int>>{{50, 0}, {100, 0}, {100, 50}, {50, 50}}));
    // The 0 is the stretch (100, 0)-(100, 50) along the clip line. The last entry would belong to
    // the closing edge, and it keeps its 1.
    EXPECT_EQ(arrayOf(s.edges.visibility, 4), (std::vector<uint8_t>{1, 0, 1, 1}));
    devPolyFreeClipCopies(&s.poly, &saved.poly);
}
