// What the drawing of a line relies on, in the pixels of a small figure whose
// axes maps data (x, y) to pixel (20 + x, 130 - y): the Transform's bounds and
// margin, the painter's sort keys, sub-object polygons, hit tests, the
// widening of invalidated areas, the renderer a scene of lines calls for, and
// the automatic limits over a constrained line.
#include <functional>
#include <string>

#include "figure/renderengine.h"
#include "figure/selection_handles.h"
#include "include/tqpx_figure.h"
#include "line_support.h"
#include "render/painters/painters_item.h"

namespace {

class LineGeometry : public LineDrawTest {
public:
    GObject* line(std::vector<double> x, std::vector<double> y, std::vector<nxArray*> pairs = {})
    {
        std::vector<nxArray*> args{num(x), num(y)};
        args.insert(args.end(), pairs.begin(), pairs.end());
        return callLine(args);
    }
    Rect transformed(GObject* h)
    {
        GO_FreeTransformResult(curve_Transform(h, -1, nullptr));
        return ggo_bounds(h);
    }
    bool hit(GObject* h, int x, int y)
    {
        const Rect click{y, x, y, x};
        return curve_ObjectInRect(h, &click);
    }
};

TEST_F(LineGeometry, TransformBoundsGrowByTheMargin)
{
    // Points (30, 110) and (120, 110); 96/72 pixels per point.
    const double p = 96.0 / 72.0;
    const struct {
        const char* what;
        std::vector<nxArray*> pairs;
        bool selected;
        double margin;
    } rows[] = {
        {"plain", {}, false, 0.0},
        {"marker", {str("Marker"), str("o")}, false, p * 6 + 1},
        {"big marker", {str("Marker"), str("+"), str("MarkerSize"), num({12})}, false, p * 12 + 1},
        {"wide", {str("LineWidth"), num({3})}, false, p * 3 + 1},
        {"marker and wide", {str("Marker"), str("o"), str("LineWidth"), num({2})}, false, p * 6 + 1 + p * 2 + 1},
        {"width 1 adds nothing", {str("LineWidth"), num({1})}, false, 0.0},
        {"selected", {str("Selected"), str("on")}, true, -1.0},
    };
    for (const auto& r : rows) {
        GObject* h = line({10, 100}, {20, 20}, r.pairs);
        double m = r.margin;
        if (r.selected) {
            ASSERT_TRUE(curve_OkToRender(h, 0));
            ASSERT_NE(ggo_selectionhandles(h), nullptr);
            m = ggo_selectionhandles(h)->halfSize();
        }
        const Rect b = transformed(h);
        EXPECT_EQ(curveData(h)->boundsMargin, static_cast<int>(m)) << r.what;
        EXPECT_EQ(b.left, static_cast<int>(30 - m)) << r.what;
        EXPECT_EQ(b.top, static_cast<int>(110 - m)) << r.what;
        EXPECT_EQ(b.right, static_cast<int>(120 + m + 1)) << r.what;
        EXPECT_EQ(b.bottom, static_cast<int>(110 + m + 1)) << r.what;
        // The invalidated area grows by the margin for markers and wide lines only.
        Rect rect{10, 20, 30, 40};
        GO_WidenForMarkers(h, &rect);
        const int widen = (r.margin > 0) ? static_cast<int>(m) : 0;
        EXPECT_EQ(rect.left, 20 - widen) << r.what;
        EXPECT_EQ(rect.bottom, 30 + widen) << r.what;
        oxdDeleteObject(h);
    }
}

TEST_F(LineGeometry, SortKeysAreTheLargerXOfEachSegment)
{
    GObject* h = line({10, 100, 40, NAN, 50}, {20, 50, 80, 0, 30});
    PaintersItem items[8] = {};
    GOTransformResult* r = curve_Transform(h, 7, items);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(ggo_subobjcount(h), 5);   // four points and the gap
    const double keys[5] = {120, 120, 60, -32768, 70};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].object, 7) << i;
        EXPECT_EQ(items[i].subobject, i) << i;
        EXPECT_EQ(items[i].key, keys[i]) << i;
    }
    GO_FreeTransformResult(r);
}

TEST_F(LineGeometry, SubobjectPolygonsStopAtBreaksAndAtTheLastPoint)
{
    GObject* h = line({10, 20, NAN, 40, 50}, {20, 20, 20, 20, 20});
    GOTransformResult* r = curve_Transform(h, -1, nullptr);
    ASSERT_EQ(ggo_subobjcount(h), 5);
    const struct {
        int i;
        std::vector<double> xs;   // empty: no polygon
    } rows[] = {{0, {30, 40}}, {1, {40}}, {2, {60}}, {3, {60, 70}}, {4, {70}}, {5, {}}, {-1, {}}};
    for (const auto& row : rows) {
        SubobjPoly* poly = curve_GetSubobjPoly(h, row.i, r);
        if (row.xs.empty()) {
            EXPECT_EQ(poly, nullptr) << row.i;
            continue;
        }
        ASSERT_NE(poly, nullptr) << row.i;
        ASSERT_EQ(poly->count, static_cast<int>(row.xs.size())) << row.i;
        for (int k = 0; k < poly->count; ++k) {
            EXPECT_EQ(poly->x[k], row.xs[k]) << row.i;
            EXPECT_EQ(poly->y[k], 110) << row.i;
        }
        freeSubobjPoly(poly);
    }
    GO_FreeTransformResult(r);
}

TEST_F(LineGeometry, HitTestsFindVerticesSegmentsAndMarkers)
{
    GObject* h = line({10, 100}, {20, 20}, {str("Color"), num({1, 0, 0})});
    transformed(h);
    EXPECT_TRUE(hit(h, 60, 112));    // an empty pixel 2 away from a thin line
    EXPECT_TRUE(hit(h, 60, 107));
    EXPECT_FALSE(hit(h, 60, 115));
    EXPECT_FALSE(hit(h, 140, 110));  // beyond the end
    // Without a line and a marker only the vertices are found.
    setProp(h, "LineStyle", str("none"));
    transformed(h);
    EXPECT_FALSE(hit(h, 60, 110));
    EXPECT_TRUE(hit(h, 31, 111));
    // A marker reaches its half size (4 pixels) and one more around the point.
    setProp(h, "Marker", str("o"));
    transformed(h);
    EXPECT_TRUE(hit(h, 35, 110));
    EXPECT_FALSE(hit(h, 37, 110));
    // A rectangle query meets the segment.
    setProp(h, "LineStyle", str("-"));
    setProp(h, "Marker", str("none"));
    transformed(h);
    const Rect box{100, 50, 120, 70};
    EXPECT_TRUE(curve_ObjectInRect(h, &box));
    const Rect off{112, 50, 120, 70};
    EXPECT_FALSE(curve_ObjectInRect(h, &off));
}

TEST_F(LineGeometry, NoSegmentRunsIntoThePointAfterABreak)
{
    // Pixels (30, 110)-(70, 110), a break, then (80, 70)-(120, 70). A segment
    // from the gap marker (-32768, -32768) to (80, 70) would pass (60, 50).
    GObject* h = line({10, 50, NAN, 60, 100}, {20, 20, NAN, 60, 60});
    transformed(h);
    EXPECT_FALSE(hit(h, 60, 50));
    EXPECT_TRUE(hit(h, 100, 70));
    EXPECT_TRUE(hit(h, 50, 110));
}

TEST_F(LineGeometry, ASegmentHitTakesTheMeanDepthOfItsEnds)
{
    GObject* h = line({10, 100}, {20, 20}, {str("ZData"), num({-1, 1})});
    transformed(h);
    PixelPoint ends[2];
    const double x[2] = {10, 100}, y[2] = {20, 20}, z[2] = {-1, 1};
    gs_data_to_pixel(x, y, z, axes, ends, 2);
    ASSERT_NE(ends[0].depth, ends[1].depth);
    ASSERT_TRUE(hit(h, 75, 110));
    EXPECT_DOUBLE_EQ(ggo_hitdepth(h), (ends[0].depth + ends[1].depth) / 2);
    ASSERT_TRUE(hit(h, 30, 110));   // the vertex itself
    EXPECT_DOUBLE_EQ(ggo_hitdepth(h), ends[0].depth);
}

TEST_F(LineGeometry, MarkerVerticesMoveTheFigureToTheZbuffer)
{
    renderSetPolygonThresholdForTest(10);
    const struct {
        const char* marker;
        int points;
        int renderer;
    } rows[] = {{"none", 100, kRendererPainters}, {"o", 20, kRendererPainters}, {"o", 40, kRendererZbuffer},
                {"square", 100, kRendererZbuffer}};
    for (const auto& r : rows) {
        std::vector<double> x(r.points), y(r.points);
        for (int i = 0; i < r.points; ++i)
            x[i] = y[i] = i;
        GObject* h = line(x, y, {str("Marker"), str(r.marker)});
        ASSERT_EQ(get_figure_RendererMode(figure), 1);
        EXPECT_EQ(gf_DetermineRenderMode(figure, renderPolygonThreshold(window)), r.renderer)
            << r.marker << " " << r.points;
        oxdDeleteObject(h);
    }
    renderSetPolygonThresholdForTest(-1);
}

TEST_F(LineTest, ManualXLimitsConstrainTheAutomaticYLimits)
{
    GObject* axes = get_default_parent_axes();
    setProp(axes, "XLim", num({0, 1}));
    callLine({num({0, 2}), num({0, 10})});
    EXPECT_EQ(values(GO_Get(axes, "YLim")), (std::vector<double>{0, 5}));
    setProp(axes, "XLimMode", str("auto"));
    EXPECT_EQ(values(GO_Get(axes, "YLim")), (std::vector<double>{0, 10}));
}

} // namespace
