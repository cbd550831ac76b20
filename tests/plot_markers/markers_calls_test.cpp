// What the marker drawing and the line's Z-buffer drawing hand to the buffer's
// slots, on the recording buffer: shapes, sizes, passes, skipped points, the
// clip and the offsets during the call.
#include <functional>

#include "markers_support.h"
#include "platform/wm/markers.h"
#include "render/zbuffer/zb_line.h"

namespace {

// The buffer state a spied slot saw.
struct SeenState {
    // Copies taken at the moment of the call; the drawing code puts the clip and offsets back
    // before it returns, so looking at the buffer afterwards would not show what a slot saw.
    Rect clip;
    double factor, units;
};
std::vector<SeenState> gSeen;
// The slots that the spies replaced. A slot is a plain function without room for context, so these
// and gSeen have to be globals.
decltype(RenderBufferOps::lineRGB) gLineRecorder = nullptr;
decltype(RenderBufferOps::linePatternRGB) gPatternRecorder = nullptr;
decltype(RenderBufferOps::pointRGB) gPointRecorder = nullptr;
void see(RenderBuffer* b) { gSeen.push_back({b->clip, b->offsetFactor, b->offsetUnits}); }
void spyLine(RenderBuffer* b, const RenderVertex* p, const RenderVertex* q, ColorPtr c, int w)
{
    // The state is noted first and the call then passed on to the recorder, so calls() lists a
    // spied call like any other.
    see(b);
    gLineRecorder(b, p, q, c, w);
}
void spyPattern(RenderBuffer* b, const RenderVertex* p, const RenderVertex* q, const DashPattern* d, ColorPtr c,
                ColorPtr g, int w)
{
    see(b);
    gPatternRecorder(b, p, q, d, c, g, w);
}
void spyPoint(RenderBuffer* b, const RenderVertex* p, ColorPtr c)
{
    see(b);
    gPointRecorder(b, p, c);
}

class ZbMarkersCalls : public ZbMarkersTest {
protected:
    // The recording buffer with the line, pattern and point slots spied on.
    RenderBuffer* spied()
    {
        RenderBuffer* b = recording();
        // The recorders must be saved before the spies are installed; saved afterwards they would
        // be the spies themselves, and a call would recurse without end.
        gLineRecorder = b->ops.lineRGB;
        gPatternRecorder = b->ops.linePatternRGB;
        gPointRecorder = b->ops.pointRGB;
        b->ops.lineRGB = spyLine;
        b->ops.linePatternRGB = spyPattern;
        b->ops.pointRGB = spyPoint;
        // gSeen outlives a buffer, so entries of an earlier row or test are dropped here.
        gSeen.clear();
        return b;
    }
};
class LineZbufferCalls : public ZbMarkersCalls {};

bool sameRect(const Rect& a, const Rect& b)
{
    // Fields are in the order top, left, bottom, right, which is also how the braces of the Rect
    // values in these tests are read.
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(ZbMarkersCalls, ShapesAndPasses)
{
    using Props = std::vector<std::pair<const char*, nxArray*>>;
    struct Row {
        const char* name;
        // A function rather than a value, so that a row's arrays are created when the loop reaches
        // it and go straight to its line.
        std::function<Props()> props;
        // Half size is half the MarkerSize, truncated: size 6 gives 3, strokes from 7 to 13 around
        // 10, and size 9 gives 4. Diagonals use 2 for a half size of 3. Widths are truncated as
        // well, 3.7 to 3. For "." the radius is a sixth of the size: 1 at size 6 is a single
        // point, while larger sizes are raised to at least 2 and lose half a pixel, so size 18
        // gives 2.5.
        std::vector<std::string> calls;
    };
    // One point at (10, 12), depth 100; red line, 1 pixel per point, LineWidth 0.5: w = 0.
    const std::vector<Row> rows = {
        {"none", [] { return Props{{"Marker", str("none")}}; }, {}},
        {"+", [] { return Props{{"Marker", str("+")}}; },
         {"lineRGB(7, 12, 100, 13, 12, 100, 1, 0, 0, 0)", "lineRGB(10, 9, 100, 10, 15, 100, 1, 0, 0, 0)"}},
        {"+ edge none", [] { return Props{{"Marker", str("+")}, {"MarkerEdgeColor", str("none")},
                                          {"MarkerFaceColor", num({0, 0, 1})}}; },
         {}},
        {"+ wide, size 9",
         [] { return Props{{"Marker", str("+")}, {"MarkerSize", num({9})}, {"LineWidth", num({3.7})}}; },
         {"lineRGB(6, 12, 100, 14, 12, 100, 1, 0, 0, 3)", "lineRGB(10, 8, 100, 10, 16, 100, 1, 0, 0, 3)"}},
        {"x", [] { return Props{{"Marker", str("x")}, {"MarkerEdgeColor", num({0, 1, 0})}}; },
         {"lineRGB(8, 10, 100, 12, 14, 100, 0, 1, 0, 0)", "lineRGB(8, 14, 100, 12, 10, 100, 0, 1, 0, 0)"}},
        {"*", [] { return Props{{"Marker", str("*")}}; },
         {"lineRGB(7, 12, 100, 13, 12, 100, 1, 0, 0, 0)", "lineRGB(10, 9, 100, 10, 15, 100, 1, 0, 0, 0)",
          "lineRGB(8, 10, 100, 12, 14, 100, 1, 0, 0, 0)", "lineRGB(8, 14, 100, 12, 10, 100, 1, 0, 0, 0)"}},
        {"o face and edge", [] { return Props{{"Marker", str("o")}, {"MarkerFaceColor", num({0, 0, 1})}}; },
         {"ringRGB(10, 12, 100, 3, 0, 0, 0, 1)", "circleRGB(10, 12, 100, 3, 1, 0, 0, 0)"}},
        {"o face only",
         [] { return Props{{"Marker", str("o")}, {"MarkerFaceColor", num({0, 0, 1})}, {"MarkerEdgeColor", str("none")}}; },
         {"ringRGB(10, 12, 100, 3, 0, 0, 0, 1)"}},
        {"o edge only", [] { return Props{{"Marker", str("o")}, {"LineWidth", num({2})}}; },
         {"circleRGB(10, 12, 100, 3, 1, 0, 0, 2)"}},
        {". size 6", [] { return Props{{"Marker", str(".")}}; }, {"pointRGB(10, 12, 100, 1, 0, 0)"}},
        {". size 12", [] { return Props{{"Marker", str(".")}, {"MarkerSize", num({12})}}; },
         {"ringRGB(10, 12, 100, 1.5, 0, 1, 0, 0)"}},
        {". size 7 (r 1 raised to 2)", [] { return Props{{"Marker", str(".")}, {"MarkerSize", num({7})}}; },
         {"ringRGB(10, 12, 100, 1.5, 0, 1, 0, 0)"}},
        {". size 18", [] { return Props{{"Marker", str(".")}, {"MarkerSize", num({18})}}; },
         {"ringRGB(10, 12, 100, 2.5, 0, 1, 0, 0)"}},
        {". face colour unused", [] { return Props{{"Marker", str(".")}, {"MarkerFaceColor", num({0, 0, 1})}}; },
         {"pointRGB(10, 12, 100, 1, 0, 0)"}},
        {"huge size held at 32767",
         [] { return Props{{"Marker", str("o")}, {"MarkerSize", num({1e300})}, {"LineWidth", num({1e300})}}; },
         {"circleRGB(10, 12, 100, 32767, 1, 0, 0, 32767)"}},
    };
    for (const Row& row : rows) {
        GObject* l = line(row.props());
        RenderBuffer* b = recording();
        markers(l, points(l, {{10, 12, 100}}), b);
        // The comparison covers order as well: the filled ring of a face comes before the circle
        // of its edge, which would otherwise be painted over.
        EXPECT_EQ(calls(), row.calls) << row.name;
    }
}

// Point k of the outline of kind at half size h around (cx, cy) that a vertex is, or -1.
int outlinePoint(int kind, int h, int cx, int cy, double x, double y)
{
    MarkerPoly poly{};
    // The expected corners come from the outline function itself, so this test checks how points
    // are joined, and LineMarkerGeometry checks where they lie.
    geoGetMarkerPoly(kind, h, cx, cy, &poly);
    for (int k = 0; k < poly.count; ++k)
        if (poly.x[k] == x && poly.y[k] == y)
            return k;
    // No row contains -1, so a vertex off the outline shows up as a difference in the triangle or
    // stroke lists.
    return -1;
}

TEST_F(ZbMarkersCalls, OutlineTrianglesAndStrokes)
{
    using Tri = std::vector<int>;
    struct Row {
        const char* marker;
        int count;                  // outline points
        // Corners are outline indices. A star is cut into one triangle per tip, an even point
        // between its two odd neighbours, and then a fan from point 1 over the inner polygon: 5 +
        // 3 triangles for the pentagram, 6 + 4 for the hexagram.
        std::vector<Tri> triangles;
    };
    const std::vector<Row> rows = {
        {"square", 4, {{2, 3, 0}, {0, 1, 2}}},
        {"diamond", 4, {{2, 3, 0}, {0, 1, 2}}},
        {"v", 3, {{0, 1, 2}}},
        {"^", 3, {{0, 1, 2}}},
        {">", 3, {{0, 1, 2}}},
        {"<", 3, {{0, 1, 2}}},
        {"pentagram", 10, {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 9}, {9, 0, 1}, {1, 3, 5}, {1, 5, 7}, {1, 7, 9}}},
        {"hexagram", 12, {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 9}, {9, 10, 11}, {11, 0, 1},
                          {1, 3, 5}, {1, 5, 7}, {1, 7, 9}, {1, 9, 11}}},
    };
    const int h = 10;   // MarkerSize 20 at 1 pixel per point
    for (const Row& row : rows) {
        GObject* l = line({{"Marker", str(row.marker)}, {"MarkerSize", num({20})}, {"MarkerFaceColor", num({0, 0, 1})},
                           {"LineWidth", num({2})}});
        RenderBuffer* b = recording();
        // The centre is the truncated point: (20, 21).
        markers(l, points(l, {{20.7, 21.9, 77}}), b);
        const int kind = get_curve_marker(l);
        std::vector<Tri> triangles;
        std::vector<std::pair<int, int>> strokes;
        bool depthsAt77 = true;
        for (const SlotCall& c : recordedCalls()) {
            const std::string name = kRenderBufferSlotNames[c.slot];
            if (name == "triangleRGB") {
                Tri t;
                for (int v = 0; v < 3; ++v) {
                    // A triangle is recorded as x, y and depth for three vertices, numbers 0 to 8,
                    // followed by the face colour.
                    t.push_back(outlinePoint(kind, h, 20, 21, c.numbers[3 * v], c.numbers[3 * v + 1]));
                    depthsAt77 = depthsAt77 && c.numbers[3 * v + 2] == 77;
                }
                EXPECT_EQ((std::vector<double>(c.numbers.begin() + 9, c.numbers.end())),
                          (std::vector<double>{0, 0, 1}))
                    << row.marker << ": the face colour";
                EXPECT_TRUE(strokes.empty()) << row.marker << ": every face before the edges";
                triangles.push_back(t);
            } else if (name == "lineRGB") {
                // A line is recorded as two vertices of three numbers, then red, green, blue and
                // the width.
                strokes.emplace_back(outlinePoint(kind, h, 20, 21, c.numbers[0], c.numbers[1]),
                                     outlinePoint(kind, h, 20, 21, c.numbers[3], c.numbers[4]));
                EXPECT_EQ((std::vector<double>(c.numbers.begin() + 6, c.numbers.end())),
                          (std::vector<double>{1, 0, 0, 2}))
                    << row.marker << ": edge colour and width";
                depthsAt77 = depthsAt77 && c.numbers[2] == 77 && c.numbers[5] == 77;
            } else {
                ADD_FAILURE() << row.marker << ": " << describe(c);
            }
        }
        EXPECT_EQ(triangles, row.triangles) << row.marker;
        std::vector<std::pair<int, int>> closed;
        // The closing stroke comes first, from the last point to point 0. A triangle's strokes are
        // therefore (2, 0), (0, 1), (1, 2).
        for (int i = 0; i < row.count; ++i)
            closed.emplace_back(i == 0 ? row.count - 1 : i - 1, i);
        EXPECT_EQ(strokes, closed) << row.marker << ": the closed outline";
        EXPECT_TRUE(depthsAt77) << row.marker;
    }
}

TEST_F(ZbMarkersCalls, CentresAgainstTheCallersClipAndShapesAgainstTheWholeBuffer)
{
    GObject* l = line({{"Marker", str("+")}, {"MarkerSize", num({4})}});
    RenderBuffer* b = spied();
    // The clip is tested with its edges included: centres at 10 and 20 are drawn, while 9.5 and
    // 20.5 are left out. The invalid pixel and the NaN must be dropped too.
    const Rect clip{10, 10, 20, 20};
    RenderBufferSetClipRect(b, &clip);
    // Offsets other than 0 are needed here, or neither the zeroing during the drawing nor the
    // restoring after it could be seen.
    b->ops.setOffsetFactor(b, 1.5);
    b->ops.setOffsetUnits(b, 0.0001);
    markers(l, points(l, {{9.5, 15, 1},     // left of the clip
                          {10, 15, 2},      // on its left edge
                          {20, 20, 3},      // on its right and bottom edges
                          {20.5, 15, 4},    // right of it
                          {15, 9.9, 5},     // above
                          {15, 20.1, 6},    // below
                          {kInvalidPixel, 15, 7},
                          {std::nan(""), 15, 8}}),
            b);
    // Half size 2 around column 10 gives a stroke from 8 to 12, across the clip's left edge. The
    // caller's clip decides which centres count but does not cut the shapes.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "lineRGB(8, 15, 2, 12, 15, 2, 1, 0, 0, 0)", "lineRGB(10, 13, 2, 10, 17, 2, 1, 0, 0, 0)",
                           "lineRGB(18, 20, 3, 22, 20, 3, 1, 0, 0, 0)", "lineRGB(20, 18, 3, 20, 22, 3, 1, 0, 0, 0)"}));
    ASSERT_EQ(gSeen.size(), 4u);
    for (const SeenState& s : gSeen) {
        EXPECT_TRUE(sameRect(s.clip, Rect{0, 0, 40, 40})) << "the whole buffer during the call";
        EXPECT_EQ(s.factor, 0.0);
        EXPECT_EQ(s.units, 0.0);
    }
    EXPECT_TRUE(sameRect(b->clip, clip)) << "the clip put back";
    EXPECT_EQ(b->ops.getOffsetFactor(b), 1.5);
    EXPECT_EQ(b->ops.getOffsetUnits(b), 0.0001);

    // Marker none: nothing drawn, and nothing changed.
    setProp(l, "Marker", str("none"));
    recordedCalls().clear();
    // New values, different from those restored above, so that a marker of "none" writing back
    // older ones would be noticed.
    b->ops.setOffsetFactor(b, 2.5);
    b->ops.setOffsetUnits(b, 0.25);
    markers(l, points(l, {{15, 15, 1}}), b);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_TRUE(sameRect(b->clip, clip));
    EXPECT_EQ(b->ops.getOffsetFactor(b), 2.5);
    EXPECT_EQ(b->ops.getOffsetUnits(b), 0.25);
}

TEST_F(ZbMarkersCalls, LinePointsWithoutASourceGetNoMarker)
{
    GObject* l = line({{"Marker", str(".")}});
    RenderBuffer* b = recording();
    // The last list names the source point of each line point. The middle one has -1, no source,
    // and gets no marker although its position is valid.
    markers(l, points(l, {{5, 5, 1}, {6, 6, 2}, {7, 7, 3}}, {0, -1, 2}), b);
    EXPECT_EQ(calls(), (std::vector<std::string>{"pointRGB(5, 5, 1, 1, 0, 0)", "pointRGB(7, 7, 3, 1, 0, 0)"}));
}

TEST_F(ZbMarkersCalls, ObjectsWithoutMarkersDrawNothing)
{
    RenderBuffer* b = recording();
    const Rect clip{1, 2, 30, 31};
    RenderBufferSetClipRect(b, &clip);
    GOTransformResult* r = points(nullptr, {{5, 5, 1}});
    // An object that has no markers, here the axes, and a null object both return before the clip
    // is touched.
    RenderBufferDrawMarkers(axes, r, b, 1, 1, nullptr);
    RenderBufferDrawMarkers(nullptr, r, b, 1, 1, nullptr);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_TRUE(sameRect(b->clip, clip));
}

// ---- the line ---------------------------------------------------------------------------------------

TEST_F(LineZbufferCalls, RunsSegmentsAndDashes)
{
    struct Row {
        const char* style;
        std::vector<std::string> calls;
    };
    // Entry 1 is the pattern of "--". Building the expected text from the table keeps the rows
    // valid if the mask or period changes.
    const DashPattern& dash = lineStylePatterns[1];
    const std::string pattern = std::to_string(dash.mask) + ", " + std::to_string(dash.period);
    // Runs: (1, 1) alone; (3, 3) - (9, 3) - (9, 8); a gap between them and one at the end.
    const std::vector<Row> rows = {
        {"-",
         {"resetDashPhase()", "pointRGB(1, 1, 5, 1, 0, 0)", "lineRGB(3, 3, 6, 9, 3, 7, 1, 0, 0, 2)",
          "lineRGB(9, 3, 7, 9, 8, 8, 1, 0, 0, 2)"}},
        {"--",
         {"resetDashPhase()", "pointRGB(1, 1, 5, 1, 0, 0)",
          "linePatternRGB(3, 3, 6, 9, 3, 7, " + pattern + ", 1, 0, 0, -1, -1, -1, 2)",
          "linePatternRGB(9, 3, 7, 9, 8, 8, " + pattern + ", 1, 0, 0, -1, -1, -1, 2)"}},
        {"none", {"resetDashPhase()"}},
    };
    for (const Row& row : rows) {
        // The width 2.9 reaches the slots as 2, truncated like the widths of markers.
        GObject* l = line({{"LineStyle", str(row.style)}, {"LineWidth", num({2.9})}});
        RenderBuffer* b = spied();
        b->ops.setOffsetFactor(b, 1.5);
        b->ops.setOffsetUnits(b, 0.0001);
        // Invalid pixels split the line into runs. A run of one point is drawn as a point, even
        // when dashed, and a run of three as two segments sharing (9, 3). The dash phase is reset
        // once for the whole line, so it carries on across the gaps, and the reset happens even
        // for style "none".
        curve_ZbufferRender(l,
                            points(l, {{1, 1, 5}, {kInvalidPixel, 0, 0}, {3, 3, 6}, {9, 3, 7}, {9, 8, 8},
                                       {kInvalidPixel, 0, 0}}),
                            b);
        EXPECT_EQ(calls(), row.calls) << row.style;
        // For style "none" no spied slot is called and this loop has nothing to look at; the
        // offsets below are checked for that row as well.
        for (const SeenState& s : gSeen) {
            EXPECT_TRUE(sameRect(s.clip, Rect{0, 0, 40, 40})) << row.style << ": Clipping off, the whole buffer";
            EXPECT_EQ(s.factor, 0.0) << row.style;
            EXPECT_EQ(s.units, 0.0) << row.style;
        }
        EXPECT_EQ(b->ops.getOffsetFactor(b), 1.5) << row.style;
        EXPECT_EQ(b->ops.getOffsetUnits(b), 0.0001) << row.style;
    }
}

TEST_F(LineZbufferCalls, ClippingOnClipsToThePlotBoxAndMarkersFollowTheLine)
{
    GObject* l = line({{"Marker", str(".")}});
    setProp(l, "Clipping", str("on"));
    RenderBuffer* b = spied();
    // With the point spy gone, gSeen holds just the state of the segment, and the markers drawn
    // after it still show in calls().
    recordSlot(&b->ops, 44);   // pointRGB records without the spy from here on
    b->ops.lineRGB = spyLine;
    const Rect small = get_axis_smallbounds(axes);
    curve_ZbufferRender(l, points(l, {{30, 30, 5}, {35, 30, 5}}), b);
    ASSERT_EQ(gSeen.size(), 1u);
    Rect expected{std::clamp(small.top, 0, 40), std::clamp(small.left, 0, 40), 0, 0};
    // Bottom and right are held at or above the clamped top and left, so a plot box outside the 40
    // by 40 buffer gives an empty rectangle, not an inverted one. Top and left must therefore be
    // computed first.
    expected.bottom = std::clamp(small.bottom, expected.top, 40);
    expected.right = std::clamp(small.right, expected.left, 40);
    EXPECT_TRUE(sameRect(gSeen[0].clip, expected));
    EXPECT_EQ(calls(), (std::vector<std::string>{"resetDashPhase()", "lineRGB(30, 30, 5, 35, 30, 5, 1, 0, 0, 0)",
                                                 "pointRGB(30, 30, 5, 1, 0, 0)", "pointRGB(35, 30, 5, 1, 0, 0)"}))
        << "both markers: their centres lie inside the plot box";
}

TEST_F(LineZbufferCalls, NoSubObjectsDrawNothing)
{
    GObject* l = line({{"Marker", str("o")}});
    RenderBuffer* b = recording();
    GOTransformResult* r = points(l, {{5, 5, 1}});
    // The count is cleared after the points are made, so valid points and a marker are at hand and
    // still nothing is called, not even the dash reset that style "none" makes.
    sgo_subobjcount(l, 0);
    curve_ZbufferRender(l, r, b);
    EXPECT_TRUE(recordedCalls().empty());
}

} // namespace
