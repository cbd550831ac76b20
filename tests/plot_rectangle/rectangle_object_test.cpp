// The rectangle object: the corner rules, the setters' effects, Transform's
// bounds and sort item, OkToRender, hits, fixed colours and the built-in's
// interrupt state. (Factory values and refused values: the host scripts
// tests/scripts/rectangle_*.n.)
#include <cfloat>
#include <cmath>

#include "axes/axes_accessors.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "render/painters/painters_item.h"
#include "rectangle_support.h"

namespace {

// Tests the rectangle object without looking at pixels. The first two tests call the corner
// functions with plain numbers; the rest create a live rectangle through the fixture, change its
// properties and read the effect from its class data, its limits or the results of Transform,
// OkToRender, Render and ObjectInRect. Each Transform result belongs to the caller, who hands it
// to GO_FreeTransformResult. Tests that switch on recording or change the interrupt state put it
// back themselves, since both are set by calls that name no object or window.
TEST(RectangleCorners, FlagsFollowTheThresholds)
{
    // Square needs each given value below 0.001, a limit that is itself outside: 0.0005 is square,
    // 0.001 is not. Ellipse needs two values, both 1, so a single 1 stays a rounded shape. One
    // small value beside a larger one, as in {0.0005, 0.5}, sets neither flag.
    const struct {
        std::vector<double> c;
        bool square, ellipse;
    } rows[] = {
        {{0.0005}, true, false},       {{0.001}, false, false},     {{1, 1}, false, true},
        {{0.999, 1}, false, false},    {{0.0005, 0.0009}, true, false}, {{1}, false, false},
        {{0.0005, 0.5}, false, false}, {{0, 0}, true, false},
    };
    for (const auto& r : rows) {
        const RectangleCorners f = rectangleCornerFlags(r.c.data(), static_cast<int>(r.c.size()));
        EXPECT_EQ(f.square, r.square) << r.c[0] << " " << r.c.size();
        EXPECT_EQ(f.ellipse, r.ellipse) << r.c[0] << " " << r.c.size();
    }
}

TEST(RectangleCorners, SizeByTheOneAndTwoValueRules)
{
    // With two values each side has its own share plus one: 0.5 * 100 + 1 = 51 and 0.2 * 50 + 1 =
    // 11. With one value both directions get the same size; for {1} that is the shorter side plus
    // one, 51. An empty box still gives 1, and a huge one stops at the largest int, since
    // converting a double out of range to int is undefined in C++.
    const struct {
        double w, h;
        std::vector<double> c;
        int width, height;
    } rows[] = {
        {100, 50, {0.5}, 41, 41}, {100, 50, {0.5, 0.2}, 51, 11}, {100, 50, {1}, 51, 51},
        {10, 3, {0.2}, 3, 3},     {0, 0, {1}, 1, 1},             {1e300, 1e300, {1}, 2147483647, 2147483647},
    };
    for (const auto& r : rows) {
        const RectangleCornerSize s = rectangleCornerSize(r.w, r.h, r.c.data(), static_cast<int>(r.c.size()));
        EXPECT_EQ(s.width, r.width) << r.w << " " << r.h << " " << r.c[0];
        EXPECT_EQ(s.height, r.height) << r.w << " " << r.h << " " << r.c[0];
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RectangleObject : public RectangleFigure {};

TEST_F(RectangleObject, CurvatureSetsTheFlagsAndAnEqualValueChangesNothing)
{
    GObject* r = rect({20, 20, 60, 40});
    // The pointer is kept across the property changes below, so each check reads the flags as the
    // latest set left them.
    RectangleClassData* d = rectangleData(r);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->square, 1);
    EXPECT_EQ(d->ellipse, 0);
    setProp(r, "Curvature", num({1, 1}));
    EXPECT_EQ(d->square, 0);
    EXPECT_EQ(d->ellipse, 1);
    // The earlier sets may have left the object dirty. Validating the figure's descendants clears
    // that, so the flag read next tells just what setting an equal value did.
    GO_MarkDirty(r, 0);
    goValidateDescendents(figure);
    setProp(r, "Curvature", num({1, 1}));
    EXPECT_FALSE(ggo_dirty(r));
    setProp(r, "Curvature", num({0.5}));
    EXPECT_TRUE(ggo_dirty(r));
    // Going from {1, 1} to {0.5} has to clear the ellipse flag as well; a stale one would describe
    // the wrong shape.
    EXPECT_EQ(d->square, 0);
    EXPECT_EQ(d->ellipse, 0);
}

TEST_F(RectangleObject, PositionSetsTheDataLimitsOfTheAxes)
{
    GObject* r = rect({-3, 2, 5, 4});
    // The limits are stored as x low, x high, y low, y high, with the size added to the corner: -3
    // + 5 = 2 and 2 + 4 = 6. As -3 is not positive, the smallest positive x is the right side, 2.
    EXPECT_EQ(r->dataLimits[0], -3);
    EXPECT_EQ(r->dataLimits[1], 2);
    EXPECT_EQ(r->dataLimits[2], 2);
    EXPECT_EQ(r->dataLimits[3], 6);
    EXPECT_EQ(r->posLimits[1], 2);   // the smallest positive x
    EXPECT_EQ(ggo_subobjcount(r), 1);
    GObject* a2 = callAxes();
    GObject* h = callRectangle({str("Parent"), nxCreateDoubleScalar(hoGetHandle(a2)), str("Position"),
                                num({10, 20, 30, 40})});
    ASSERT_NE(h, nullptr);
    // Each RealPoint holds a low limit in x and a high one in y. The rectangle covers x 10 to 40
    // and y 20 to 60; the comparisons are not exact because the axes may choose wider limits.
    const RealPoint xl = get_axis_xlim(a2), yl = get_axis_ylim(a2);
    EXPECT_LE(xl.x, 10);
    EXPECT_GE(xl.y, 40);
    EXPECT_LE(yl.x, 20);
    EXPECT_GE(yl.y, 60);
}

// Bounds of the device corners (40, 110) and (100, 70).
TEST_F(RectangleObject, TransformBoundsAndSortItem)
{
    // Bounds are top, left, bottom, right, the last two one past the final pixel: rows 70 to 110
    // give 70 and 111. The margin goes on all four sides, and those of line width and selection
    // add up: 3 + 6 = 9, so the top becomes 70 - 9 = 61.
    const struct {
        const char* what;
        double lineWidth;
        bool selected;
        Rect bounds;
    } rows[] = {
        {"thin", 0.5, false, {70, 40, 111, 101}},
        {"width 4: margin 3", 4, false, {67, 37, 114, 104}},
        {"selected: margin 6", 0.5, true, {64, 34, 117, 107}},
        {"both: margin 9", 4, true, {61, 31, 120, 110}},
    };
    for (const auto& row : rows) {
        GObject* r = rect({20, 20, 60, 40}, {str("LineWidth"), num({row.lineWidth})});
        if (row.selected)
            setProp(r, "Selected", str("on"));
        PaintersItem item{-1, 0, -1};
        // The 7 is an arbitrary object number that must come back unchanged in the sort item.
        GOTransformResult* result = rectangle_Transform(r, 7, &item);
        ASSERT_NE(result, nullptr);
        // The result holds two opposite corners, not four: first that of (x, y), at the bottom
        // left on screen, then that of (x + width, y + height).
        const auto* c = static_cast<const PixelPoint*>(result->points);
        EXPECT_EQ(c[0].x, 40) << row.what;
        EXPECT_EQ(c[0].y, 110) << row.what;
        EXPECT_EQ(c[1].x, 100) << row.what;
        EXPECT_EQ(c[1].y, 70) << row.what;
        EXPECT_EQ(result->values, nullptr);
        const Rect b = ggo_bounds(r);
        EXPECT_EQ(b.top, row.bounds.top) << row.what;
        EXPECT_EQ(b.left, row.bounds.left) << row.what;
        EXPECT_EQ(b.bottom, row.bounds.bottom) << row.what;
        EXPECT_EQ(b.right, row.bounds.right) << row.what;
        EXPECT_EQ(item.object, 7);
        EXPECT_EQ(item.key, 100);
        EXPECT_EQ(item.subobject, 0);
        SubobjPoly* poly = rectangle_GetSubobjPoly(r, 0, result);
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->count, 4);
        // The polygon starts at the first corner and goes up the left side, along the top and down
        // the right side. It is a separate allocation from the Transform result, so both are
        // released.
        const double xs[4] = {40, 40, 100, 100}, ys[4] = {110, 70, 70, 110};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(poly->x[k], xs[k]);
            EXPECT_EQ(poly->y[k], ys[k]);
            EXPECT_EQ(poly->z[k], 0);
        }
        freeSubobjPoly(poly);
        GO_FreeTransformResult(result);
        oxdDeleteObject(r);
    }
}

TEST_F(RectangleObject, TransformGivesTheCornerSizeOfARoundedRectangle)
{
    GObject* r = rect({20, 20, 100, 50}, {str("Curvature"), num({0.5})});
    // What is wanted here is the side effect: Transform writes the corner size into the class
    // data. The result itself is freed at once, and a null item is accepted. After the next
    // Curvature change Transform runs again before the size is read.
    GO_FreeTransformResult(rectangle_Transform(r, 0, nullptr));
    EXPECT_EQ(rectangleData(r)->cornerWidth, 41);
    EXPECT_EQ(rectangleData(r)->cornerHeight, 41);
    setProp(r, "Curvature", num({0.5, 0.2}));
    GO_FreeTransformResult(rectangle_Transform(r, 0, nullptr));
    EXPECT_EQ(rectangleData(r)->cornerWidth, 51);
    EXPECT_EQ(rectangleData(r)->cornerHeight, 11);
}

TEST_F(RectangleObject, OkToRenderOnlyVisibleInAPlainView)
{
    GObject* r = rect({20, 20, 60, 40});
    // The view must look straight down: an elevation of 89.9 is already refused. Each row sets
    // both View and Visible, so no row depends on the one before. Refusing is a normal answer and
    // must not raise a warning.
    const struct {
        double az, el;
        bool visible, ok;
    } rows[] = {{0, 90, true, true}, {0, 89.9, true, false}, {-37.5, 30, true, false}, {0, 90, false, false}};
    for (const auto& row : rows) {
        setProp(axes, "View", num({row.az, row.el}));
        setProp(r, "Visible", str(row.visible ? "on" : "off"));
        WarningLog log;
        EXPECT_EQ(rectangle_OkToRender(r, 1), row.ok) << row.az << " " << row.el << " " << row.visible;
        EXPECT_TRUE(log.texts.empty());
    }
}

bool hits(GObject* r, int x, int y)
{
    // Top equals bottom and left equals right, so the query is a single point.
    const Rect q{y, x, y, x};
    return rectangle_ObjectInRect(r, &q);
}

// Device box: columns 40..100, rows 70..110.
TEST_F(RectangleObject, HitsOnTheEdgeOfAnUnfilledOneAndAnywhereOnAFilledOne)
{
    GObject* r = rect({20, 20, 60, 40});
    EXPECT_FALSE(hits(r, 70, 90)) << "the empty middle";
    EXPECT_TRUE(hits(r, 40, 90)) << "the left edge";
    EXPECT_TRUE(hits(r, 70, 70)) << "the top edge";
    EXPECT_TRUE(hits(r, 37, 90)) << "3 pixels left";
    // The edge is at column 40, so 37 is still within the 3 pixels of slack and 36 is not.
    EXPECT_FALSE(hits(r, 36, 90)) << "4 pixels left";
    setProp(r, "FaceColor", num({1, 0, 0}));
    EXPECT_TRUE(hits(r, 70, 90)) << "the middle of a filled one";
    GOTransformResult* t = rectangle_Transform(r, 0, nullptr);
    const double depth0 = static_cast<const PixelPoint*>(t->points)[0].depth;
    GO_FreeTransformResult(t);
    // A wrong depth is stored first, so the check below passes just when the hit test itself has
    // written the depth of the first corner.
    sgo_hitdepth(r, depth0 + 12345);
    EXPECT_TRUE(hits(r, 70, 90));
    EXPECT_EQ(ggo_hitdepth(r), depth0);
}

TEST_F(RectangleObject, WithClippingAPointOutsideThePlotBoxMisses)
{
    // Reaches from column 150 to 210, past the plot box's right edge (180).
    GObject* r = rect({130, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0})});
    const Rect small = get_axis_smallbounds(axes);
    // Column 178 is inside the plot box and 185 is past it, though both lie on the filled face.
    // With Clipping off the second one hits too.
    EXPECT_TRUE(hits(r, small.right - 2, 90));
    EXPECT_FALSE(hits(r, small.right + 5, 90));
    setProp(r, "Clipping", str("off"));
    EXPECT_TRUE(hits(r, small.right + 5, 90));
}

TEST_F(RectangleObject, ACornerALogAxisCannotShowDrawsAndHitsNothing)
{
    setProp(axes, "XScale", str("log"));
    // The left side at x = -1 has no logarithm, while the right side at 59 does. One corner that
    // cannot be shown is enough to drop the whole shape, yet Transform still returns a result,
    // with the invalid mark in that corner's x.
    setProp(axes, "XLim", num({1, 1000}));
    GObject* r = rect({-1, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0}), str("Curvature"), num({0.5})});
    PaintersItem item{};
    GOTransformResult* t = rectangle_Transform(r, 0, &item);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<const PixelPoint*>(t->points)[0].x, kInvalidPixel);
    wmSetRecordingForTest(true);
    rectangle_Render(r, 0, t, 0);
    bool painted = false;
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        painted = painted || std::string(wmRecordForTest(i)).find("Paint") != std::string::npos ||
                  std::string(wmRecordForTest(i)).find("Frame") != std::string::npos;
    wmSetRecordingForTest(false);
    EXPECT_FALSE(painted);
    GO_FreeTransformResult(t);
    EXPECT_FALSE(hits(r, 70, 90));
}

TEST_F(RectangleObject, ColoursAreFixedColoursReleasedOnDeletion)
{
    ASSERT_NE(wm_GetColortable(window), nullptr);
    // Counted before the rectangle exists, so its default colours fall within the difference. A
    // colour replaced by a later set must have been released, or the count would exceed before +
    // 2.
    const long before = wm_ColorPtrLiveCountForTest();
    GObject* r = rect({20, 20, 60, 40});
    setProp(r, "FaceColor", num({0.25, 0.5, 0.75}));
    setProp(r, "EdgeColor", num({1, 0, 0}));
    EXPECT_TRUE(get_ColorPtr_gotten(rectangleData(r)->faceColor));
    EXPECT_TRUE(get_ColorPtr_gotten(rectangleData(r)->edgeColor));
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before + 2);   // the edge and the face
    setProp(r, "FaceColor", str("none"));
    EXPECT_EQ(rectangleData(r)->faceColor, nullptr);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before + 1);
    oxdDeleteObject(r);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), before);
}

TEST_F(RectangleObject, EveryBuiltInErrorLeavesTheInterruptStateAndNoRectangle)
{
    // Both states are tried, as an error path that simply turned interrupts on, or off, would pass
    // with one of them. The saved state is put back at the end of each round.
    for (bool enabled : {true, false}) {
        const bool saved = utSetInterruptEnabled(enabled);
        EXPECT_EQ(errorOf([&] { callRectangle({num({5})}); }), "Too many input arguments.");
        EXPECT_EQ(utIsInterruptEnabled(), enabled);
        EXPECT_EQ(errorOf([&] {
                      nxArray* out[2] = {nullptr, nullptr};
                      // Called directly because callRectangle asks for one output, and this error
                      // needs two.
                      nxCallGateway(pxRectangle, 2, out, 0, nullptr);
                  }),
                  "Too many output arguments.");
        EXPECT_EQ(utIsInterruptEnabled(), enabled);
        EXPECT_EQ(errorOf([&] {
                      callRectangle({str("Parent"), nxCreateDoubleScalar(hoGetHandle(axes)), str("Curvature"),
                                     num({2})});
                  }),
                  "Curvature values must be between 0 and 1 inclusive");
        EXPECT_EQ(utIsInterruptEnabled(), enabled);
        // The Curvature error comes after a valid Parent, so this shows that no partly set up
        // rectangle stays among the children of the axes.
        EXPECT_EQ(rectangleCount(axes), 0);
        utSetInterruptEnabled(saved);
    }
}

} // namespace
