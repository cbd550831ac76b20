// Drawing device polygons: the calls in order through the recording fake, the
// pixels of faces and edges (flat, interpolated, warped), clip and draw with
// every pointer given back, and sorted scenes whose overlaps show the nearer face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "devpoly_support.h"
#include "painters_support.h"
#include "platform/wm/drawing_interp.h"
#include "platform/wm/marker_point.h"
#include "platform/wm/window_record.h"
#include "include/tqpx_axes.h"

namespace {

// Colours are written 0xRRGGBB, the form that px() results are compared in.
constexpr long kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
               kBlack = 0;

// Splits 0xRRGGBB into components from 0 to 1. A byte of 255 gives exactly 1, so recorded colour
// calls can be matched as text such as 1 0 0. The caller owns the returned handle.
ColorPtr rgb(long c)
{
    ColorPtr p = create_ColorPtr();
    set_ColorPtr_rgb(p, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
    return p;
}

// Gives each test a clean object to draw for, a four-entry colormap and a white window. Tests
// either call record() to compare the window calls as text, or draw normally and read pixels back
// with px() and inked().
class DevPolyDraw : public AxesDrawFixture {
public:
    GObject* object = nullptr;
    ProbeData probe;
    ColortablePtr table = nullptr;
    // Owns the handles made by color() until TearDown, so a PolyStore can hold the bare pointers
    // for the whole test.
    std::vector<ColorPtr> colors;

    void SetUp() override
    {
        AxesDrawFixture::SetUp();
        object = makeProbe(axes, &probe);
        // Cleared so that markers are clipped to the figure's update region; for a dirty object
        // the clip comes from the object's bounds.
        object->flags &= ~goFLAG_DIRTY;
        // Colormap: red, green, blue, yellow.
        table = create_ColortablePtr();
        // Stored by component: four reds, four greens, four blues. Entry 3 is read from positions
        // 3, 7 and 11, giving 1, 1, 0, which is yellow.
        const double map[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0};
        set_ColortablePtr_colormap_data(table, map, 4);
        // inked() and the checks for kWhite depend on this background.
        paintWhite();
    }
    void TearDown() override
    {
        // Recording is switched by a free function, not held in the fixture, so it is turned off
        // here in case a test returned while it was on.
        wmSetRecordingForTest(false);
        for (ColorPtr c : colors)
            destroy_ColorPtr(c);
        destroy_ColortablePtr(table);
        AxesDrawFixture::TearDown();
    }
    // The vector may reallocate as it grows, but that moves only the pointers, so handles returned
    // earlier stay valid.
    ColorPtr color(long c)
    {
        colors.push_back(rgb(c));
        return colors.back();
    }
    // Draws once with recording on and returns the calls as text. The strings are copied out
    // before recording is switched off, and a test may call this repeatedly, each result holding
    // just its own draw.
    std::vector<std::string> record(DevicePoly* poly)
    {
        wmSetRecordingForTest(true);
        devPolyDraw(poly, object);
        std::vector<std::string> calls;
        for (int i = 0; i < wmRecordCountForTest(); ++i)
            calls.push_back(wmRecordForTest(i));
        wmSetRecordingForTest(false);
        return calls;
    }
    // Collects the pixels that are not white, with both corners included. A shape drawn in white
    // would go unseen, and ink from an earlier draw counts too unless paintWhite() is called in
    // between.
    std::set<std::pair<int, int>> inked(int x0, int y0, int x1, int y1)
    {
        std::set<std::pair<int, int>> s;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (px(x, y) != kWhite)
                    s.insert({x, y});
        return s;
    }
};

using Calls = std::vector<std::string>;

} // namespace

// The expected lists are complete and ordered, so an added, dropped or swapped call fails. The
// face must come first, or its fill would cover the inner part of the edges.
TEST_F(DevPolyDraw, FaceThenEdgesInOrder)
{
    const std::vector<wmPoint> tri{{10, 10}, {30, 10}, {10, 30}};
    {
        PolyStore s(tri);
        s.face.color = color(kRed);
        s.withFace(devFACE_FLAT);
        s.edges.width = 0.5;
        s.edges.lineType = 1;
        s.edges.color = color(kBlack);
        s.withEdges(devEDGES_FLAT);
        EXPECT_EQ(record(&s.poly),
                  (Calls{"wm_SetFGColorPtr 1 0 0", "wm_PaintPoly 3 10,10 30,10 10,30", "wm_SetLineWidth 0.5",
                         "wm_SetLineType 1", "wm_SetFGColorPtr 0 0 0", "wm_PolyLine 4 10,10 30,10 10,30 10,10"}))
            << "kind 0 without visibility: one closed polyline of count + 1 points";
        // The vector was empty when the store was linked, so link() has to run again before the
        // record sees it. The 0 hides the edge (30, 10)-(10, 30); entry 2 is the closing edge back
        // to vertex 0.
        s.edgeVisibility = {1, 0, 1};
        s.link();
        EXPECT_EQ(record(&s.poly),
                  (Calls{"wm_SetFGColorPtr 1 0 0", "wm_PaintPoly 3 10,10 30,10 10,30", "wm_SetLineWidth 0.5",
                         "wm_SetLineType 1", "wm_SetFGColorPtr 0 0 0", "wm_MoveTo 10,10", "wm_LineTo 30,10",
                         "wm_MoveTo 10,30", "wm_LineTo 10,10"}))
            << "kind 0 with visibility: each visible edge";
    }
    {
        PolyStore s(tri);
        s.faceValues = {0, 1, 2};
        s.face.valueTable = table;
        s.withFace(devFACE_INTERP);
        // Edge 1 has no colour and edge 2 is hidden by the visibility array, which leaves only
        // edge 0, (10, 10)-(30, 10).
        s.edgeColors = {color(kRed), nullptr, color(kBlue)};
        s.edgeVisibility = {1, 1, 0};
        s.edges.width = 1;
        s.withEdges(devEDGES_PER_EDGE);
        EXPECT_EQ(record(&s.poly), (Calls{"wm_FillInterpPoly 3 10,10 30,10 10,30 v 0 1 2", "wm_SetLineWidth 1",
                                          "wm_SetLineType 0", "wm_SetFGColorPtr 1 0 0", "wm_MoveTo 10,10",
                                          "wm_LineTo 30,10"}))
            << "kind 1: edges without a colour or hidden are skipped";
    }
    {
        PolyStore s(tri);
        s.edgeValues = {0, 1, 2};
        // Edge 0 is hidden. Edge 2 wraps round, so its line runs from vertex 2 to vertex 0 and
        // carries the values 2 and 0.
        s.edgeVisibility = {0, 1, 1};
        s.edges.table = table;
        s.edges.width = 1;
        s.withEdges(devEDGES_INTERP);
        EXPECT_EQ(record(&s.poly), (Calls{"wm_SetLineWidth 1", "wm_SetLineType 0",
                                          "wm_DrawInterpPoly 2 30,10 10,30 v 1 2",
                                          "wm_DrawInterpPoly 2 10,30 10,10 v 2 0"}))
            << "kind 2: one two-point interpolated line per visible edge";
    }
    {
        // The face has a colour, so it is the vertex count alone that must stop the drawing,
        // before even a colour call is made.
        PolyStore s({});
        s.face.color = color(kRed);
        s.withFace(devFACE_FLAT);
        EXPECT_TRUE(record(&s.poly).empty()) << "0 vertices draw nothing";
    }
}

// The outline is drawn over the fill and is one pixel wide here: column 40 is black while 41 is
// still white, and (21, 21), just inside the corner, is still red.
TEST_F(DevPolyDraw, FlatFaceWithBlackEdges)
{
    PolyStore s({{20, 20}, {40, 20}, {40, 40}, {20, 40}});
    s.face.color = color(kRed);
    s.withFace(devFACE_FLAT);
    s.edges.color = color(kBlack);
    s.edges.width = 0.5;
    s.withEdges(devEDGES_FLAT);
    devPolyDraw(&s.poly, object);
    dump("devpoly_flat");
    EXPECT_EQ(px(30, 30), kRed);
    EXPECT_EQ(px(21, 21), kRed);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{20, 30}, {40, 30}, {30, 20}, {30, 40}, {20, 20}, {40, 40}})
        EXPECT_EQ(px(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(px(41, 30), kWhite);
    EXPECT_EQ(px(30, 41), kWhite);
}

TEST_F(DevPolyDraw, InterpolatedFaceAndEdge)
{
    PolyStore s({{20, 20}, {60, 20}, {60, 40}, {20, 40}});
    s.faceValues = {0, 4, 4, 0};
    s.face.valueTable = table;
    s.withFace(devFACE_INTERP);
    devPolyDraw(&s.poly, object);
    // Pixel centre x + 0.5 at value (x + 0.5 - 20) / 10: entries 0..3, 4 clamped to 3.
    EXPECT_EQ(px(21, 30), kRed);
    EXPECT_EQ(px(35, 30), kGreen);
    EXPECT_EQ(px(45, 30), kBlue);
    EXPECT_EQ(px(59, 30), kYellow);
    EXPECT_EQ(px(60, 30), kWhite);

    PolyStore e({{20, 50}, {60, 50}});
    e.poly.closed = 0;
    e.edgeValues = {0, 4};
    e.edges.table = table;
    e.edges.width = 0.5;
    e.withEdges(devEDGES_INTERP);
    devPolyDraw(&e.poly, object);
    dump("devpoly_interp");
    EXPECT_EQ(px(20, 50), kRed);
    // The values run from 0 to 4 over 40 pixels, so x = 31 lies near 1.1 and takes entry 1, and x
    // = 40 lies near 2 and takes entry 2.
    EXPECT_EQ(px(31, 50), kGreen);
    EXPECT_EQ(px(40, 50), kBlue);
    EXPECT_EQ(px(60, 50), kYellow) << "the value 4 clamped to the last entry";
    EXPECT_EQ(px(40, 51), kWhite);
}

TEST_F(DevPolyDraw, FlatAndInterpolatedFacesShareAnEdge)
{
    // The diagonal runs through pixel centres: each pixel goes to exactly one face.
    const std::vector<wmPoint> a{{20, 20}, {60, 20}, {20, 60}};
    const std::vector<wmPoint> b{{60, 20}, {60, 60}, {20, 60}};
    // The two faces are filled by different routines, flat and interpolated, which must still
    // agree on who owns a pixel on the shared edge. Pixel (40, 39) is such a case: its centre
    // (40.5, 39.5) lies exactly on x + y = 80.
    PolyStore flat(a);
    flat.face.color = color(kRed);
    flat.withFace(devFACE_FLAT);
    PolyStore interp(b);
    // The values stay between 1 and 2.5, so they map to green and blue; no pixel turns white and
    // escapes inked().
    interp.faceValues = {1, 1, 2.5};
    interp.face.valueTable = table;
    interp.withFace(devFACE_INTERP);
    devPolyDraw(&flat.poly, object);
    const auto first = inked(10, 10, 70, 70);
    // Wiped between the draws, so that the second set holds the second face alone.
    paintWhite();
    devPolyDraw(&interp.poly, object);
    const auto second = inked(10, 10, 70, 70);
    std::set<std::pair<int, int>> both, all;
    // Pixels found in both sets go to both, the rest of the first set to all. Adding the whole
    // second set afterwards makes all the union.
    for (const auto& p : first)
        (second.count(p) ? both : all).insert(p);
    all.insert(second.begin(), second.end());
    EXPECT_TRUE(both.empty()) << both.size() << " pixels drawn by both";
    std::set<std::pair<int, int>> square;
    // 20 to 59 in each direction, 1600 pixels: the right and bottom borders at 60 belong to
    // neither face.
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 60; ++x)
            square.insert({x, y});
    EXPECT_EQ(all, square) << "no gap: the two cover the square's pixels";
}

TEST_F(DevPolyDraw, WarpedTriangleClampsTexels)
{
    // Two rows of four texels; u reaches the column count at the right vertex.
    const int32_t texels[8] = {0, 1, 2, 3, 1, 1, 1, 1};
    PolyStore s({{20, 20}, {60, 20}, {20, 40}});
    s.uv = {0, 0, 4, 0, 0, 1};
    s.face.rows = 2;
    s.face.columns = 4;
    s.face.indexData = texels;
    s.face.textureTable = table;
    s.withFace(devFACE_TEXTURE);
    devPolyDraw(&s.poly, object);
    // u grows by 1 every 10 pixels: the centre of x = 21 has u = 0.15 and reads texel 0, that of x
    // = 31 has 1.15 and reads texel 1.
    EXPECT_EQ(px(21, 21), kRed);
    EXPECT_EQ(px(31, 21), kGreen);
    EXPECT_EQ(px(58, 20), kYellow) << "the last column reads the last texel";
    // Beyond the texture: u up to 6, v up to 3: clamped, never row 1's first texel.
    s.uv = {0, 0, 6, 0, 0, 3};
    paintWhite();
    devPolyDraw(&s.poly, object);
    dump("devpoly_warp");
    EXPECT_EQ(px(58, 20), kYellow);
    EXPECT_EQ(px(21, 38), kGreen) << "v clamped to the last row";
}

// A table without entries leaves no last entry to clamp to, so the lookup must be skipped
// altogether. Interpolated faces, interpolated edges and textured faces are covered in turn, since
// each reaches the table through its own field.
TEST_F(DevPolyDraw, EmptyColormapDrawsNothing)
{
    ColortablePtr empty = create_ColortablePtr();
    PolyStore s({{20, 20}, {60, 20}, {20, 40}});
    s.faceValues = {0, 1, 2};
    s.face.valueTable = empty;
    s.withFace(devFACE_INTERP);
    s.edgeValues = {0, 1, 2};
    s.edges.table = empty;
    s.edges.width = 1;
    s.withEdges(devEDGES_INTERP);
    devPolyDraw(&s.poly, object);
    // The index 0 is valid for the texture but still has no colour in an empty table.
    const int32_t texels[1] = {0};
    PolyStore w({{20, 20}, {60, 20}, {20, 40}});
    w.uv = {0, 0, 1, 0, 0, 1};
    w.face.rows = w.face.columns = 1;
    w.face.indexData = texels;
    w.face.textureTable = empty;
    w.withFace(devFACE_TEXTURE);
    devPolyDraw(&w.poly, object);
    EXPECT_TRUE(inked(0, 0, 100, 100).empty());
    // Created outside color() and the fixture's table, so the test destroys it itself.
    destroy_ColortablePtr(empty);
}

// The recorded calls show what was drawn between clipping and restoring; the checks after them
// show that the caller's record came back. In the second row the cut gives (20, 30), (20, 20),
// (40, 20), (30, 30), split into triangles from the first vertex. The shared line (40, 20)-(20,
// 30) and the cut edge (30, 30)-(20, 30) must get no line calls.
TEST_F(DevPolyDraw, ClipAndDrawRestoresEverything)
{
    struct Row {
        const char* name;
        std::vector<wmPoint> points;
        Rect rect;
        Calls calls;
    };
    const Row rows[] = {
        {"inside: drawn unchanged", {{20, 20}, {40, 20}, {20, 40}}, Rect{0, 0, 100, 100},
         {"wm_WarpTriangle 3 20,20 40,20 20,40 1x2 uv 0 0 2 0 0 1", "wm_SetLineWidth 1", "wm_SetLineType 0",
          "wm_SetFGColorPtr 0 0 0", "wm_MoveTo 20,20", "wm_LineTo 40,20", "wm_MoveTo 40,20", "wm_LineTo 20,40",
          "wm_MoveTo 20,40", "wm_LineTo 20,20"}},
        {"cut to a quadrilateral: two triangles, no diagonal", {{20, 20}, {40, 20}, {20, 40}}, Rect{0, 0, 30, 100},
         {"wm_WarpTriangle 3 20,30 20,20 40,20 1x2 uv 0 0.5 0 0 2 0", "wm_SetLineWidth 1", "wm_SetLineType 0",
          "wm_SetFGColorPtr 0 0 0", "wm_MoveTo 20,30", "wm_LineTo 20,20", "wm_MoveTo 20,20", "wm_LineTo 40,20",
          "wm_WarpTriangle 3 20,30 40,20 30,30 1x2 uv 0 0.5 2 0 1 0.5", "wm_SetLineWidth 1", "wm_SetLineType 0",
          "wm_SetFGColorPtr 0 0 0", "wm_MoveTo 40,20", "wm_LineTo 30,30"}},
        {"outside: nothing", {{120, 20}, {140, 20}, {120, 40}}, Rect{0, 0, 100, 100}, {}},
    };
    const int32_t texels[2] = {0, 1};
    for (const Row& row : rows) {
        PolyStore s(row.points);
        s.uv = {0, 0, 2, 0, 0, 1};
        s.face.rows = 1;
        s.face.columns = 2;
        s.face.indexData = texels;
        s.face.textureTable = table;
        s.withFace(devFACE_TEXTURE);
        s.edges.width = 1;
        s.edges.color = color(kBlack);
        // With a visibility array present, flat edges are drawn one by one. Without it, the uncut
        // row would record a single wm_PolyLine.
        s.edgeVisibility = {1, 1, 1};
        s.withEdges(devEDGES_FLAT);
        s.markers.clipToPlotBox = 1;
        // Taken before the call. These copies hold the original pointers, so the comparisons below
        // detect a clipped array left in the record.
        const DevicePoly before = s.poly;
        const DevicePolyFace faceBefore = s.face;
        const DevicePolyEdges edgesBefore = s.edges;
        // record() calls devPolyDraw, so recording is done by hand here to cover
        // devPolyClipAndDraw.
        wmSetRecordingForTest(true);
        devPolyClipAndDraw(&s.poly, row.rect, object);
        Calls calls;
        for (int i = 0; i < wmRecordCountForTest(); ++i)
            calls.push_back(wmRecordForTest(i));
        wmSetRecordingForTest(false);
        EXPECT_EQ(calls, row.calls) << row.name;
        EXPECT_EQ(s.poly.count, before.count) << row.name;
        EXPECT_EQ(s.poly.points, before.points) << row.name;
        EXPECT_EQ(s.poly.visibility, before.visibility) << row.name;
        EXPECT_EQ(s.face.uv, faceBefore.uv) << row.name;
        EXPECT_EQ(s.edges.visibility, edgesBefore.visibility) << row.name;
        EXPECT_EQ(s.markers.clipToPlotBox, 1) << row.name;
        // This compares contents, where the checks above compare pointers: clipping the texture
        // pairs in place would pass those and fail here.
        EXPECT_EQ(s.uv, (std::vector<double>{0, 0, 2, 0, 0, 1})) << row.name << ": the caller's pairs are unchanged";
    }
}

// The three pointers serve as the caller's storage: null on the first call, so colours are created
// in them, and set on the second, so the same handles are returned. The caller destroys them.
TEST_F(DevPolyDraw, ScratchColors)
{
    ColorPtr a = nullptr, b = nullptr, c = nullptr;
    ColorPtr out[3] = {};
    devPolyScratchColors(out, &a, &b, &c);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[2], c);
    ColorPtr again[3] = {};
    devPolyScratchColors(again, &a, &b, &c);
    EXPECT_EQ(again[1], b) << "made once, kept by the caller";
    destroy_ColorPtr(a);
    destroy_ColorPtr(b);
    destroy_ColorPtr(c);
}

namespace {

// The calls of a polygon's marker step, from its wm_SetLineJoin on.
Calls markerCalls(const Calls& all)
{
    Calls out;
    bool in = false;
    for (const std::string& c : all) {
        in = in || c.rfind("wm_SetLineJoin", 0) == 0;
        if (in)
            out.push_back(c);
    }
    return out;
}

} // namespace

TEST_F(DevPolyDraw, MarkersThroughTheRecording)
{
    // The figure's update region is the marker clip of a clean object.
    wsRegion* update = ws_CreateClipRegion();
    ws_UnionRectWithRegion(update, Rect{0, 0, 50, 60});
    sf_UpdateRegion(figure, update);
    wsRegion* window = ws_CreateClipRegion();
    ws_UnionRectWithRegion(window, Rect{5, 5, 100, 100});
    wm_SetClipRegion(gf_window(figure), window);
    // Destroyed at once, yet later calls still report [5 5 100 100], so the window does not depend
    // on this region after the install.
    ws_DestroyRegion(window);

    PolyStore s({{10, 10}, {30, 10}, {10, 30}});
    s.visibility = {1, 0, 1};
    s.markers.marker = 5;
    s.markers.size = 6;
    s.markers.lineWidth = 0.5;
    s.markers.edge.color = color(kBlue);
    // Vertex 1 is hidden, so its index 1 must not appear in the calls. The -32768 of vertex 2 must
    // turn into a fill of none, not an index call.
    s.markerFaceIndices = {2, 1, -32768};
    s.withMarkers();
    const Calls calls = markerCalls(record(&s.poly));
    const std::string restore = "wm_SetClipRegion [5 5 100 100]";
    const std::string toUpdate = "wm_SetClipRegion [0 0 50 60]";
    // Seven setup calls come first, then five or so for each visible vertex. Fill and frame are
    // set again for each vertex, and the window's own clip is put back after each marker, so no
    // marker inherits state from the one before.
    EXPECT_EQ(calls, (Calls{"wm_SetLineJoin 0", "wm_SetLineMarker 5", "wm_SetMarkerSize 6", "wm_SetLineWidth 0.5",
                            "wm_SetFGColorPtr 0 0 0", "wm_SetLineMarkerFillColor none",
                            "wm_SetLineMarkerFrameColor none",
                            // vertex 0: fill by index 2, the edge colour, the update region as clip
                            "wm_SetLineMarkerFillColorIndex 2", "wm_SetLineMarkerFrameColor 0 0 1", toUpdate,
                            "wm_DrawMarker 10,10", "wm_DrawMarkers 1", restore,
                            // vertex 1 is hidden; vertex 2 has no fill colour
                            "wm_SetLineMarkerFillColor none", "wm_SetLineMarkerFrameColor 0 0 1", toUpdate,
                            "wm_DrawMarker 10,30", "wm_DrawMarkers 1", restore}));

    // A dirty object: a region of its bounds, destroyed right after it is installed.
    sgo_bounds(object, Rect{8, 9, 20, 21});
    object->flags |= goFLAG_DIRTY;
    // One visible vertex leaves one marker sequence, so fixed positions in the list can be
    // checked. The assignment is followed by link() to refresh the pointer.
    s.visibility = {1, 0, 0};
    s.link();
    const Calls dirty = markerCalls(record(&s.poly));
    // Guards the fixed positions below. Positions 0 to 6 are setup, 7 and 8 the fill and frame of
    // vertex 0, so 9 and 10 build and install the clip.
    ASSERT_GE(dirty.size(), 12u);
    EXPECT_EQ(dirty[9], "ws_UnionRectWithRegion 8 9 20 21");
    EXPECT_EQ(dirty[10].rfind("wm_SetClipRegion [8 9", 0), 0u) << dirty[10];
    EXPECT_EQ(dirty.back(), restore);
    object->flags &= ~goFLAG_DIRTY;
    EXPECT_NE(wm_GetClipRegion(gf_window(figure)), nullptr);
    EXPECT_TRUE(ws_RegionContainsRect(wm_GetClipRegion(gf_window(figure)), Rect{5, 5, 100, 100}))
        << "the window's clip is back";
}

// The limit is uneven: a vertex one pixel past the right or bottom is still drawn and two pixels
// past is not, while one pixel past the left is already outside.
TEST_F(DevPolyDraw, MarkerPlotBoxAdmitsRightAndBottomPlusOne)
{
    // Run before the bounds are read, so that the box matches the axes' current layout.
    axes_Transform(axes, 0, nullptr);
    const Rect box = get_axis_smallbounds(axes);
    struct Row {
        const char* name;
        int dx, dy;   // from the box's right / bottom
        bool drawn;
    };
    const Row rows[] = {
        {"inside", -5, -5, true},
        {"right + 1", 1, -5, true},
        {"bottom + 1", -5, 1, true},
        {"right + 2", 2, -5, false},
        {"bottom + 2", -5, 2, false},
    };
    for (const Row& row : rows) {
        PolyStore s({{box.right + row.dx, box.bottom + row.dy}});
        s.markers.marker = 5;
        s.markers.size = 4;
        s.markers.lineWidth = 0.5;
        s.markers.clipToPlotBox = 1;
        s.markers.edge.color = color(kBlack);
        s.withMarkers();
        Calls calls = record(&s.poly);
        // The full text with both coordinates is searched for, so a marker drawn at another place
        // does not count.
        const bool drawn = std::find(calls.begin(), calls.end(), "wm_DrawMarker " + std::to_string(box.right + row.dx) +
                                                                      "," + std::to_string(box.bottom + row.dy)) !=
                           calls.end();
        EXPECT_EQ(drawn, row.drawn) << row.name;
    }
    // Left of the box: outside; the flag off: drawn anyway.
    PolyStore s({{box.left - 1, box.top + 5}});
    s.markers.marker = 5;
    s.markers.clipToPlotBox = 1;
    s.withMarkers();
    Calls calls = record(&s.poly);
    // The space after wm_DrawMarker matters: without it the prefix would also match
    // wm_DrawMarkers.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("wm_DrawMarker ", 0) == 0; }), 0);
    // No link() is needed, since poly.markers points at s.markers and sees the change directly.
    s.markers.clipToPlotBox = 0;
    calls = record(&s.poly);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("wm_DrawMarker ", 0) == 0; }), 1);
}

TEST_F(DevPolyDraw, MarkerPixels)
{
    // A square marker of 8 points (about 10 pixels) at each visible vertex:
    // filled from the window's colormap by index, framed in black; the index
    // -32768 gives no fill.
    WindowRecord* w = gf_window(figure);
    const int n = get_ColortablePtr_colormap_length(w->colortable);
    ASSERT_GT(n, 0);
    // The probe is clean, so its markers are clipped to the figure's update region. That region is
    // made to cover the whole window, or markers outside it would leave no pixels.
    wm_SetClipRegion(w, nullptr);
    sf_UpdateRegion(figure, nullptr);
    wsRegion* all = ws_CreateClipRegion();
    ws_UnionRectWithRegion(all, Rect{0, 0, kHeight, kWidth});
    sf_UpdateRegion(figure, all);
    PolyStore s({{40, 40}, {100, 40}, {160, 40}});
    s.visibility = {1, 0, 1};
    s.markers.marker = 5;
    s.markers.size = 8;
    s.markers.lineWidth = 0.5;
    s.markers.edge.color = color(kBlack);
    s.markerFaceIndices = {static_cast<double>(n - 1) + 0.7, 0, -32768};
    s.withMarkers();
    devPolyDraw(&s.poly, object);
    dump("devpoly_markers");
    const double* data = get_ColortablePtr_colormap_data(w->colortable);
    // The colormap holds all reds, then all greens, then all blues, so the last entry is at n - 1,
    // 2n - 1 and 3n - 1. The components are rounded to bytes and packed as 0xRRGGBB to match px().
    const long last = (std::lround(data[n - 1] * 255) << 16) | (std::lround(data[2 * n - 1] * 255) << 8) |
                      std::lround(data[3 * n - 1] * 255);
    EXPECT_EQ(px(40, 40), last) << "index trunc(n - 0.3) = n - 1";
    EXPECT_EQ(px(100, 40), kWhite) << "a hidden vertex has no marker";
    EXPECT_EQ(px(160, 40), kWhite) << "-32768: no fill";
    bool framed = false;
    // The scan spans 10 pixels either side of the vertex, wide enough to cross the left and right
    // sides of the frame without fixing their exact columns.
    for (int x = 150; x <= 170; ++x)
        framed = framed || px(x, 40) == kBlack;
    EXPECT_TRUE(framed) << "the frame is drawn";
}

// At this level an index below 0 is held to entry 0 and one past the end to the last entry, so
// 1000 gives yellow and -5 gives red. The meaning of -32768 as no fill has to be settled before
// these functions are called.
TEST_F(DevPolyDraw, MarkerIndexColorsClampToTheColormap)
{
    WindowRecord* w = gf_window(figure);
    ColortablePtr saved = w->colortable;
    // The window borrows the fixture's table. It must get its own back before TearDown destroys
    // this one; the checks in between are EXPECTs, so a failure still reaches that line.
    w->colortable = table;   // red, green, blue, yellow
    struct Row {
        int index;
        bool set;
        double rgb[3];
    };
    const Row rows[] = {{0, true, {1, 0, 0}}, {2, true, {0, 0, 1}}, {3, true, {1, 1, 0}},
                        {1000, true, {1, 1, 0}}, {-5, true, {1, 0, 0}}, {INT32_MIN, true, {1, 0, 0}}};
    for (const Row& row : rows) {
        wm_SetLineMarkerFillColorIndex(w, row.index);
        wm_SetLineMarkerFrameColorIndex(w, row.index);
        EXPECT_EQ(w->marker.fill, row.set) << row.index;
        EXPECT_EQ(w->marker.frame, row.set) << row.index;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(w->marker.fillRgb[c], row.rgb[c]) << row.index;
            EXPECT_EQ(w->marker.frameRgb[c], row.rgb[c]) << row.index;
        }
    }
    ColortablePtr empty = create_ColortablePtr();
    w->colortable = empty;
    wm_SetLineMarkerFillColorIndex(w, 0);
    wm_SetLineMarkerFrameColorIndex(w, 0);
    EXPECT_FALSE(w->marker.fill) << "an empty colormap gives no fill";
    EXPECT_FALSE(w->marker.frame);
    // Put back before empty is destroyed, so the window never points at a destroyed table.
    w->colortable = saved;
    destroy_ColortablePtr(empty);
}

// The outline must stay a single call whatever its length; splitting a longer ring would add calls
// and break the count of 4: width, type, colour, polyline.
TEST_F(DevPolyDraw, LongClosedOutlineIsOnePolyline)
{
    for (int n : {3, 15, 16, 40}) {
        std::vector<wmPoint> ring;
        for (int k = 0; k < n; ++k)
            ring.push_back(wmPoint{100 + static_cast<int>(std::lround(50 * std::cos(2 * M_PI * k / n))),
                                   90 + static_cast<int>(std::lround(50 * std::sin(2 * M_PI * k / n)))});
        PolyStore s(ring);
        s.edges.color = color(kBlack);
        s.edges.width = 0.5;
        s.withEdges(devEDGES_FLAT);
        const Calls calls = record(&s.poly);
        ASSERT_EQ(calls.size(), 4u) << n;
        std::string expected = "wm_PolyLine " + std::to_string(n + 1);
        // k runs to n inclusive and k % n wraps to 0, which repeats the first point to close the
        // ring. For n = 3 the text is wm_PolyLine 4 150,90 75,133 75,47 150,90.
        for (int k = 0; k <= n; ++k)
            expected += " " + std::to_string(ring[k % n].x) + "," + std::to_string(ring[k % n].y);
        EXPECT_EQ(calls[3], expected) << n;
    }
}
