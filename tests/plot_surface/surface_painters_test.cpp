// Painters drawing of a surface: the device-polygon records one triangle gets
// (corner orders, edge and marker visibility, colours), and the pixels of
// painters figures (flat faces with black edges, the nearer of two faces,
// interpolated faces, no edges).
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "plot/surface_render.h"
#include "render/painters/devpoly.h"
#include "surface_zbuffer_support.h"

namespace {

class SurfacePaintersRecords : public SurfaceZbufferTest {
protected:
    // A quad of distinct corners P00, P10, P11, P01 (x right with j, y down with i).
    Point quad[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    double colors[4] = {0, 1, 2, 3};
    DevicePoly* fill(GObject* s, int second, int q, int m, int n, const Point* corners = nullptr)
    {
        return surfaceFillFaceRecordOnly(s, corners ? corners : quad, colors, m, n, nullptr, nullptr, table(s), second,
                                         q, m, n);
    }
};

TEST_F(SurfacePaintersRecords, TrianglesTakeTheirCornerOrders)
{
    GObject* s = surface(3, 3);
    setProp(s, "FaceColor", str("flat"));
    DevicePoly* t1 = fill(s, 0, 0, 3, 3);
    ASSERT_NE(t1, nullptr);
    // T1: P00, P01, P11.
    EXPECT_EQ(t1->points[0].x, 10);
    EXPECT_EQ(t1->points[0].y, 10);
    EXPECT_EQ(t1->points[1].x, 20);
    EXPECT_EQ(t1->points[1].y, 10);
    EXPECT_EQ(t1->points[2].x, 20);
    EXPECT_EQ(t1->points[2].y, 20);
    DevicePoly* t2 = fill(s, 1, 0, 3, 3);
    ASSERT_NE(t2, nullptr);
    // T2: P00, P10, P11.
    EXPECT_EQ(t2->points[1].x, 10);
    EXPECT_EQ(t2->points[1].y, 20);
    EXPECT_EQ(t2->points[2].x, 20);
    EXPECT_EQ(t2->points[2].y, 20);
}

TEST_F(SurfacePaintersRecords, EdgeVisibilityByMeshStyleTriangleAndEraseMode)
{
    struct Row {
        const char* mesh;
        int second;
        bool xorMode;
        int q;   // on a 3-by-3 grid: 0 is (0, 0), 3 is (0, 1), 1 is (1, 0)
        int e0, e1;
    };
    const Row rows[] = {
        {"both", 0, false, 1, 1, 1},   {"row", 0, false, 1, 1, 0},   {"column", 0, false, 1, 0, 1},
        {"both", 1, false, 1, 1, 1},   {"row", 1, false, 1, 0, 1},   {"column", 1, false, 1, 1, 0},
        {"both", 0, true, 0, 1, 0},    {"both", 0, true, 1, 0, 0},   {"both", 0, true, 3, 1, 1},
        {"both", 1, true, 1, 1, 1},    {"row", 1, true, 1, 0, 1},
    };
    GObject* s = surface(3, 3);
    setProp(s, "FaceColor", str("none"));
    for (const Row& r : rows) {
        setProp(s, "MeshStyle", str(r.mesh));
        setProp(s, "EraseMode", str(r.xorMode ? "xor" : "normal"));
        DevicePoly* p = fill(s, r.second, r.q, 3, 3);
        const std::string what = std::string(r.mesh) + " T" + std::to_string(r.second + 1) + (r.xorMode ? " xor" : "") +
                                 " q" + std::to_string(r.q);
        if (!r.e0 && !r.e1) {
            EXPECT_TRUE(!p || !p->edges) << what;
            continue;
        }
        ASSERT_TRUE(p && p->edges) << what;
        EXPECT_EQ(p->edges->visibility[0], r.e0) << what;
        EXPECT_EQ(p->edges->visibility[1], r.e1) << what;
        EXPECT_EQ(p->edges->visibility[2], 0) << what << ": the diagonal of a proper quad";
    }
}

TEST_F(SurfacePaintersRecords, DiagonalShowsOnlyOnDegenerateQuads)
{
    GObject* s = surface(3, 3);
    setProp(s, "FaceColor", str("none"));
    const Point p00{10, 10}, p10{20, 10}, p11{20, 20}, p01{10, 20};
    struct Row {
        Point corners[4];
        int second;
        const char* mesh;
        int diagonal;
    };
    const Row rows[] = {
        {{p00, p10, p11, p00}, 1, "both", 1},     // T2, P01 on P00
        {{p00, p10, p11, p00}, 1, "row", 0},
        {{p00, p10, p11, p11}, 1, "both", 1},     // T2, P01 on P11
        {{p00, p10, p11, p11}, 1, "column", 0},
        {{p00, p00, p11, p01}, 0, "both", 1},     // T1, P10 on P00
        {{p00, p00, p11, p01}, 0, "column", 0},
        {{p00, p11, p11, p01}, 0, "both", 1},     // T1, P10 on P11
        {{p00, p11, p11, p01}, 0, "row", 0},
        {{p00, p10, p11, p01}, 0, "both", 0},
        {{p00, p10, p11, p01}, 1, "both", 0},
    };
    for (const Row& r : rows) {
        setProp(s, "MeshStyle", str(r.mesh));
        DevicePoly* p = fill(s, r.second, 0, 3, 3, r.corners);
        ASSERT_TRUE(p && p->edges);
        EXPECT_EQ(p->edges->visibility[2], r.diagonal) << "T" << r.second + 1 << " " << r.mesh;
    }
}

// Over a 3-by-4 grid in EraseMode "xor", every grid point is marked once and
// every mesh line drawn once.
TEST_F(SurfacePaintersRecords, XorMarksEachPointAndDrawsEachLineOnce)
{
    const int m = 3, n = 4;
    GObject* s = surface(m, n);
    setProp(s, "FaceColor", str("none"));
    setProp(s, "Marker", str("o"));
    setProp(s, "EraseMode", str("xor"));
    std::map<std::pair<int, int>, int> marks;
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> lines;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < m; ++i)
            for (int second = 0; second < 2; ++second) {
                // Corners as grid points, so that the records name them.
                const std::pair<int, int> g[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                Point corners[4];
                for (int t = 0; t < 4; ++t)
                    corners[t] = Point{static_cast<int16_t>(10 * g[t].first), static_cast<int16_t>(10 * g[t].second)};
                DevicePoly* p = fill(s, second, i + j * m, m, n, corners);
                if (!p)
                    continue;
                auto gridOf = [&](int t) { return std::pair{p->points[t].y / 10, p->points[t].x / 10}; };
                if (p->markers)
                    for (int t = 0; t < 3; ++t)
                        marks[gridOf(t)] += p->visibility[t];
                if (p->edges)
                    for (int e = 0; e < 3; ++e)
                        if (p->edges->visibility[e]) {
                            auto a = gridOf(e), b = gridOf((e + 1) % 3);
                            lines[{std::min(a, b), std::max(a, b)}] += 1;
                        }
            }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(marks[std::pair(i, j)], 1) << "point " << i << "," << j;
    // m (n - 1) row lines and n (m - 1) column lines, each once.
    EXPECT_EQ(lines.size(), static_cast<size_t>(m * (n - 1) + n * (m - 1)));
    for (auto& [line, count] : lines) {
        EXPECT_EQ(count, 1);
        const bool unit = std::abs(line.first.first - line.second.first) + std::abs(line.first.second - line.second.second) == 1;
        EXPECT_TRUE(unit) << "a mesh line, not a diagonal";
    }
}

TEST_F(SurfacePaintersRecords, FlatEdgeColoursAndAutoMarkerColours)
{
    GObject* s = surface(3, 3);
    setProp(surfaceFigure(s), "Colormap", num({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0}, 4));
    setProp(s, "FaceColor", str("none"));
    setProp(s, "EdgeColor", str("flat"));
    setProp(s, "Marker", str("o"));
    setProp(s, "MarkerEdgeColor", str("auto"));
    setProp(s, "MarkerFaceColor", str("auto"));
    colors[0] = 1;   // P00 green
    colors[3] = 3;   // P01 yellow
    colors[2] = 2;   // P11 blue
    DevicePoly* p = fill(s, 0, 0, 3, 3);
    ASSERT_TRUE(p && p->edges && p->markers);
    EXPECT_EQ(p->edges->kind, devEDGES_PER_EDGE);
    // Edge 0 in corner 0's colour, edge 1 in corner 1's.
    ASSERT_NE(p->edges->colors[0], nullptr);
    ASSERT_NE(p->edges->colors[1], nullptr);
    EXPECT_EQ(get_ColorPtr_green(p->edges->colors[0]), 1.0);
    EXPECT_EQ(get_ColorPtr_red(p->edges->colors[0]), 0.0);
    EXPECT_EQ(get_ColorPtr_red(p->edges->colors[1]), 1.0);
    EXPECT_EQ(get_ColorPtr_green(p->edges->colors[1]), 1.0);
    // "auto" edge follows the flat EdgeColor (per vertex); "auto" face is the background.
    EXPECT_EQ(p->markers->edge.indices, p->edges->values ? p->edges->values : p->markers->edge.indices);
    ASSERT_NE(p->markers->edge.indices, nullptr);
    EXPECT_EQ(p->markers->edge.indices[0], 1);
    EXPECT_EQ(p->markers->edge.indices[1], 3);
    EXPECT_EQ(p->markers->face.color, GO_BackgroundColor(s));
    // A missing corner colour hides its flat edge.
    colors[0] = -32768;
    p = fill(s, 0, 0, 3, 3);
    ASSERT_TRUE(p && p->edges);
    EXPECT_EQ(p->edges->visibility[0], 0);
    EXPECT_EQ(p->edges->visibility[1], 1);
}

// ---- pixels of painters figures ----------------------------------------------------------

class SurfacePaintersFigure : public SurfaceFigureTest {
protected:
    GObject* figure() { return colormapFigure("painters"); }
    const PixelPoint* points(GObject* s)
    {
        GOTransformResult* r = surface_Transform(s, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        return r ? static_cast<const PixelPoint*>(r->points) : nullptr;
    }
    void dump(WindowRecord* w, const char* file) { backbuffer::dump(w, 240, 200, file); }
};

const long kEntries[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

bool blackNear(WindowRecord* w, PixelPoint a, PixelPoint b)
{
    const double x = std::round((std::round(a.x) + std::round(b.x)) / 2);
    const double y = std::round((std::round(a.y) + std::round(b.y)) / 2);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (redrawSurfacePixel(w, static_cast<int>(x) + dx, static_cast<int>(y) + dy) == 0)
                return true;
    return false;
}

PixelPoint middle(const PixelPoint* p, int m, int i, int j)
{
    double x = 0, y = 0;
    for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        x += p[i + di + (j + dj) * m].x / 4;
        y += p[i + di + (j + dj) * m].y / 4;
    }
    return PixelPoint{x, y, 0};
}

TEST_F(SurfacePaintersFigure, FlatFacesWithBlackEdgesOverA3DAxes)
{
    GObject* f = figure();
    GObject* s = callSurface({grid(3, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2})});
    GObject* axes = goParentObject(s);
    setProp(axes, "View", num({-37.5, 30}));
    setProp(axes, "Color", num({1, 1, 1}));
    setProp(s, "CDataMapping", str("direct"));
    setProp(s, "CData", grid(3, 3, {1, 2, 3, 4, 1, 2, 3, 4, 1}));   // entries 0 1 / 3 0
    drawnow(f);
    WindowRecord* w = gf_window(f);
    const PixelPoint* p = points(s);
    ASSERT_NE(p, nullptr);
    dump(w, "surface_painters.png");
    const int cell[2][2] = {{0, 1}, {3, 0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const PixelPoint c = middle(p, 3, i, j);
            EXPECT_EQ(redrawSurfacePixel(w, static_cast<int>(c.x), static_cast<int>(c.y)), kEntries[cell[i][j]])
                << "quad " << i << "," << j;
        }
    auto at = [&](int i, int j) { return p[i + 3 * j]; };
    EXPECT_TRUE(blackNear(w, at(1, 0), at(1, 1))) << "row line of row 1";
    EXPECT_TRUE(blackNear(w, at(0, 1), at(1, 1))) << "column line of column 1";
    EXPECT_TRUE(blackNear(w, at(2, 0), at(2, 1))) << "the last row";
    EXPECT_TRUE(blackNear(w, at(0, 2), at(1, 2))) << "the last column";
    EXPECT_FALSE(blackNear(w, middle(p, 3, 0, 0), middle(p, 3, 0, 0))) << "quad (0, 0) middle";

    // EdgeColor "none": the mesh lines' pixels take the faces' colours.
    setProp(s, "EdgeColor", str("none"));
    drawnow(f);
    EXPECT_FALSE(blackNear(w, at(1, 0), at(1, 1)));
    EXPECT_FALSE(blackNear(w, at(0, 1), at(1, 1)));
}

TEST_F(SurfacePaintersFigure, NearerOfTwoOverlappingFacesWins)
{
    // Two flat sheets over the same square, z = 0 (entry 1, green) and z = 1
    // (entry 2, blue), seen from above: the higher sheet is nearer, whichever
    // was made first.
    for (bool lowFirst : {true, false}) {
        GObject* f = figure();
        GObject* first = callSurface({grid(2, 2, {})});
        GObject* axes = goParentObject(first);
        setProp(axes, "NextPlot", str("add"));
        GObject* second = callSurface({grid(2, 2, {})});
        GObject* low = lowFirst ? first : second;
        GObject* high = lowFirst ? second : first;
        setProp(high, "ZData", grid(2, 2, {1, 1, 1, 1}));
        setProp(axes, "View", num({-37.5, 60}));
        setProp(axes, "ZLim", num({0, 1}));
        for (auto [o, entry] : {std::pair{low, 2.0}, {high, 3.0}}) {
            setProp(o, "CDataMapping", str("direct"));
            setProp(o, "CData", grid(2, 2, {entry, entry, entry, entry}));
            setProp(o, "EdgeColor", str("none"));
        }
        drawnow(f);
        WindowRecord* w = gf_window(f);
        dump(w, lowFirst ? "surface_painters_depth.png" : "surface_painters_depth2.png");
        const PixelPoint* ph = points(high);
        const PixelPoint* pl = points(low);
        ASSERT_TRUE(ph && pl);
        // Where the two overlap: the middle of the segment between their centres.
        const PixelPoint a = middle(ph, 2, 0, 0), b = middle(pl, 2, 0, 0);
        const int x = static_cast<int>((a.x + b.x) / 2), y = static_cast<int>((a.y + b.y) / 2);
        EXPECT_EQ(redrawSurfacePixel(w, x, y), kEntries[2]) << (lowFirst ? "low made first" : "high made first");
        oxdDeleteObject(f);
    }
}

TEST_F(SurfacePaintersFigure, InterpFacesShowColormapEntriesNearTheirCorners)
{
    GObject* f = figure();
    GObject* s = callSurface({grid(2, 2, {0, 0, 0, 0})});
    GObject* axes = goParentObject(s);
    setProp(axes, "View", num({0, 90}));
    setProp(s, "CDataMapping", str("direct"));
    // Eight entries in pairs (red, green, blue, yellow); each corner's index
    // in the middle of a pair, so that values near a corner keep its colour.
    setProp(f, "Colormap", num({1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0}, 8));
    setProp(s, "CData", grid(2, 2, {1.5, 3.5, 5.5, 7.5}));   // indices 0.5 2.5 / 4.5 6.5
    setProp(s, "FaceColor", str("interp"));
    setProp(s, "EdgeColor", str("none"));
    drawnow(f);
    WindowRecord* w = gf_window(f);
    dump(w, "surface_painters_interp.png");
    const PixelPoint* p = points(s);
    ASSERT_NE(p, nullptr);
    const PixelPoint c = middle(p, 2, 0, 0);
    std::set<long> seen;
    // A few pixels in from each corner toward the middle: that corner's entry.
    const int entry[4] = {0, 2, 1, 3};   // P(0,0) red, P(1,0) blue, P(0,1) green, P(1,1) yellow
    for (int k = 0; k < 4; ++k) {
        const PixelPoint q = p[k];
        const int x = static_cast<int>(std::round(q.x + (c.x - q.x) * 0.08));
        const int y = static_cast<int>(std::round(q.y + (c.y - q.y) * 0.08));
        EXPECT_EQ(redrawSurfacePixel(w, x, y), kEntries[entry[k]]) << "corner " << k;
        seen.insert(redrawSurfacePixel(w, x, y));
    }
    EXPECT_EQ(seen.size(), 4u);
}

// What the drawing keeps for a frame (the surface's figure, window and clip)
// is found again in the next frame: each change between two frames moves the
// faces' pixels with it.
TEST_F(SurfacePaintersFigure, KeptValuesFollowChangesBetweenFrames)
{
    // A flat 3-by-3 surface seen from above, every face entry 1 (green).
    auto flatSurface = [&](GObject*& f, GObject*& axes) {
        f = figure();
        GObject* s = callSurface({grid(3, 3, {})});
        axes = goParentObject(s);
        setProp(axes, "View", num({0, 90}));
        setProp(axes, "Color", num({1, 1, 1}));
        setProp(s, "CDataMapping", str("direct"));
        setProp(s, "CData", grid(3, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2}));
        setProp(s, "EdgeColor", str("none"));
        return s;
    };
    auto pixelAt = [&](GObject* f, PixelPoint c) {
        return redrawSurfacePixel(gf_window(f), static_cast<int>(c.x), static_cast<int>(c.y));
    };
    // Each case: a set-up before the first frame, the change before the second,
    // and the pixels of quads (0, 0) and (1, 0) in both frames; quad (0, 1)
    // lies outside the plot box.
    using Change = std::function<void(GObject* s, GObject* axes)>;
    struct Case {
        const char* what;
        Change setUp, change;
        long first00, second00, second10;
        int outside;   // in the second frame: 1 drawn, 0 not, -1 off the window
    };
    const long green = kEntries[1];
    const Case cases[] = {
        {"FaceColor goes from a colour to flat (the corner colours)",
         [&](GObject* s, GObject*) { setProp(s, "FaceColor", num({1, 0, 1})); },
         [&](GObject* s, GObject*) { setProp(s, "FaceColor", str("flat")); }, 0xFF00FF, green, green, 0},
        {"the axes moves (its plot box, the quads' clip)", nullptr,
         [&](GObject*, GObject* axes) { setProp(axes, "Position", num({0.55, 0.55, 0.4, 0.4})); }, green, green, green,
         -1},
        {"Clipping goes off", nullptr, [&](GObject* s, GObject*) { setProp(s, "Clipping", str("off")); }, green, green,
         green, 1},
        {"CData gets one row and one column fewer (its rows and columns)", nullptr,
         [&](GObject* s, GObject*) { setProp(s, "CData", grid(2, 2, {1, 3, 4, 1})); }, green, kEntries[0], kEntries[3],
         0},
    };
    for (const Case& c : cases) {
        GObject* f = nullptr;
        GObject* axes = nullptr;
        GObject* s = flatSurface(f, axes);
        setProp(axes, "Position", num({0.05, 0.05, 0.4, 0.4}));
        setProp(axes, "XLim", num({1, 1.8}));
        setProp(axes, "YLim", num({1, 3}));
        if (c.setUp)
            c.setUp(s, axes);
        drawnow(f);
        const PixelPoint* before = points(s);
        ASSERT_NE(before, nullptr) << c.what;
        EXPECT_EQ(pixelAt(f, middle(before, 3, 0, 0)), c.first00) << c.what << ": first frame";
        EXPECT_EQ(pixelAt(f, middle(before, 3, 0, 1)), 0xFFFFFF) << c.what << ": clipped away in the first frame";
        c.change(s, axes);
        drawnow(f);
        const PixelPoint* after = points(s);
        ASSERT_NE(after, nullptr) << c.what;
        EXPECT_EQ(pixelAt(f, middle(after, 3, 0, 0)), c.second00) << c.what << ": second frame";
        EXPECT_EQ(pixelAt(f, middle(after, 3, 1, 0)), c.second10) << c.what << ": second frame";
        EXPECT_EQ(pixelAt(f, middle(after, 3, 0, 1)), c.outside == 1 ? green : c.outside == 0 ? 0xFFFFFF : -1)
            << c.what << ": outside the plot box";
        if (c.outside == 1)
            dump(gf_window(f), "surface_painters_unclipped.png");
        oxdDeleteObject(f);
    }

    // The surface moves to an axes of another figure: it draws there, and no
    // more in the first figure.
    GObject* f1 = nullptr;
    GObject* a1 = nullptr;
    GObject* s = flatSurface(f1, a1);
    drawnow(f1);
    const PixelPoint* p1 = points(s);
    ASSERT_NE(p1, nullptr);
    const PixelPoint c1 = middle(p1, 3, 0, 0);
    EXPECT_EQ(pixelAt(f1, c1), kEntries[1]);
    GObject* f2 = nullptr;
    GObject* a2 = nullptr;
    GObject* other = flatSurface(f2, a2);
    setProp(other, "Visible", str("off"));
    setProp(a2, "Position", num({0.5, 0.5, 0.45, 0.45}));
    drawnow(f2);
    // Two passes drawing only the surface, one before the move and one after:
    // the second draws into the second figure's window.
    GOTransformResult* r1 = surface_Transform(s, -1, nullptr);
    ASSERT_NE(r1, nullptr);
    fResults.push_back(r1);
    {
        GORenderPass pass;
        GO_Render(s, -1, r1, 0);
    }
    setProp(s, "Parent", num({a2->header.handle}));
    const PixelPoint* p2 = points(s);
    ASSERT_NE(p2, nullptr);
    GOTransformResult* r2 = fResults.back();   // points(s)'s result
    const PixelPoint c2 = middle(p2, 3, 0, 0);
    EXPECT_NE(pixelAt(f2, c2), kEntries[1]) << "not yet in the second figure";
    {
        GORenderPass pass;
        GO_Render(s, -1, r2, 0);
    }
    EXPECT_EQ(pixelAt(f2, c2), kEntries[1]) << "drawn in the second figure";
    drawnow(f1);
    drawnow(f2);
    EXPECT_EQ(pixelAt(f2, c2), kEntries[1]) << "drawn in the second figure's redraw";
    EXPECT_NE(pixelAt(f1, c1), kEntries[1]) << "gone from the first figure";
    dump(gf_window(f2), "surface_painters_moved.png");
}

} // namespace
