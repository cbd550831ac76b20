// The camera, view and projection chain of an axes: the automatic camera and
// its stores, the view derived from a manual camera, the plot box, the depth
// scale, the ratio form of overflowing spans, the camera warnings, the view
// read back from x_ViewTransform, and the pick line of CurrentPoint.
#include <cfloat>
#include <string>
#include <vector>

#include "axes_transform_support.h"
#include "include/tqpx_figure.h"
#include "objects/objservices.h"

namespace {

constexpr double kDepth = 16777215.0;

std::vector<std::array<double, 3>> cubeCorners(double lo = 0.0, double hi = 1.0)
{
    std::vector<std::array<double, 3>> corners;
    for (int c = 0; c < 8; ++c)
        corners.push_back({(c & 1) ? hi : lo, (c & 2) ? hi : lo, (c & 4) ? hi : lo});
    return corners;
}

double normalizedAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a <= -180.0)
        a += 360.0;
    if (a > 180.0)
        a -= 360.0;
    return a;
}

} // namespace

class AxesTransform : public AxesTransformFixture {};

// The factory view [0 90]: the camera straight above the box centre, up along
// +Y; X runs right and Y up on the screen.
TEST_F(AxesTransform, DefaultViewLooksDownFromAboveTheCentre)
{
    layout({0, 10, 0, 10, -1, 1});
    const AxesData* d = data();
    EXPECT_DOUBLE_EQ(d->cameraTarget.x, 5.0);
    EXPECT_DOUBLE_EQ(d->cameraTarget.y, 5.0);
    EXPECT_DOUBLE_EQ(d->cameraTarget.z, 0.0);
    EXPECT_DOUBLE_EQ(d->cameraPosition.x, 5.0);
    EXPECT_DOUBLE_EQ(d->cameraPosition.y, 5.0);
    EXPECT_GT(d->cameraPosition.z, 1.0);
    EXPECT_EQ(d->cameraUpVector.x, 0.0);
    EXPECT_EQ(d->cameraUpVector.y, 1.0);
    EXPECT_EQ(d->cameraUpVector.z, 0.0);
    const PixelPoint left = pixel(0, 5), right = pixel(10, 5), bottom = pixel(5, 0), top = pixel(5, 10);
    EXPECT_LT(left.x, right.x);
    EXPECT_NEAR(left.y, right.y, 1e-9);
    EXPECT_LT(top.y, bottom.y);   // pixel y grows downward
    EXPECT_NEAR(top.x, bottom.x, 1e-9);
    EXPECT_EQ(ard()->renderable, 1);
}

// All modes auto with WarpToFill on: the plot box is the position.
TEST_F(AxesTransform, WarpToFillFillsThePosition)
{
    ASSERT_EQ(data()->warpToFill, 1);
    for (const Rect position : {Rect{20, 30, 320, 430}, Rect{0, 0, 300, 400}, Rect{5, 7, 405, 107}}) {
        layout({-3, 7, 2, 4, 0, 1}, position);
        const Rect box = ard()->plotBox;
        EXPECT_NEAR(box.top, position.top, 1);
        EXPECT_NEAR(box.left, position.left, 1);
        EXPECT_NEAR(box.bottom, position.bottom, 1);
        EXPECT_NEAR(box.right, position.right, 1);
        // The limits land on the box edges.
        EXPECT_NEAR(pixel(-3, 2).x, position.left, 1e-6);
        EXPECT_NEAR(pixel(7, 4).x, position.right, 1e-6);
        EXPECT_NEAR(pixel(7, 4).y, position.top, 1e-6);
        EXPECT_NEAR(pixel(-3, 2).y, position.bottom, 1e-6);
    }
}

// A manual view angle turns WarpToFill off: the box stays square (a unit
// cube seen from above) and its size is min(W, H) / (2 tan(angle / 2) D).
TEST_F(AxesTransform, ManualViewAngleKeepsTheAspectScaledByTheSmallerSide)
{
    setProp(axes, "CameraViewAngle", num({8.0}));
    ASSERT_EQ(data()->warpToFill, 0);
    for (const Rect position : {Rect{0, 0, 300, 400}, Rect{0, 0, 500, 200}}) {
        layout({0, 1, 0, 1, 0, 1}, position);
        const Rect box = ard()->plotBox;
        const double W = position.right - position.left, H = position.bottom - position.top;
        const double D = std::sqrt(3.0) * 5.0;   // camera distance in the unit box
        const double expected = std::min(W, H) / (2.0 * std::tan(4.0 / 57.29577951308232) * D);
        EXPECT_NEAR(box.right - box.left, expected, 1.5);
        EXPECT_NEAR(box.bottom - box.top, expected, 1.5);
        EXPECT_NEAR((box.left + box.right) / 2.0, W / 2.0, 1.0);
        EXPECT_NEAR((box.top + box.bottom) / 2.0, H / 2.0, 1.0);
    }
    EXPECT_DOUBLE_EQ(data()->cameraViewAngle, 8.0);
}

// A manual CameraPosition: View follows it (az = -atan2(dx, dy), el = asin(-dz)
// of the unit direction towards the target).
TEST_F(AxesTransform, ManualCameraPositionDerivesTheView)
{
    struct Case {
        double dx, dy, dz;   // position minus the target (the box centre)
        double az, el;
    };
    const double el45 = std::asin(1.0 / std::sqrt(3.0)) * 57.29577951308232;
    for (const Case c : {Case{0, -1, 0, 0, 0}, Case{1, 0, 0, 90, 0}, Case{-1, 0, 0, -90, 0},
                         Case{0, 1, 0, 180, 0}, Case{1, 1, 1, 135, el45}, Case{-2, -2, 0, -45, 0},
                         Case{0, 0, 3, 0, 90}}) {
        setProp(axes, "CameraPosition", num({0.5 + c.dx, 0.5 + c.dy, 0.5 + c.dz}));
        layout();
        const View v = *data()->view;
        EXPECT_NEAR(normalizedAngle(v.azimuth), normalizedAngle(c.az), 1e-9) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_NEAR(v.elevation, c.el, 1e-9) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_EQ(data()->cameraPositionMode, 0);
    }
    setProp(axes, "CameraPosition", num({1.5, 1.5, 1.5}));
    layout();
    EXPECT_EQ(data()->dimension, 3);
}

// Perspective: the face nearer the camera is larger; the farthest corner has
// depth 16777215 and every corner a positive depth.
TEST_F(AxesTransform, PerspectiveCubeDepths)
{
    setProp(axes, "Projection", str("perspective"));
    for (const std::vector<double>& view : {std::vector<double>{0, 90}, std::vector<double>{-37.5, 30}}) {
        setProp(axes, "View", num(view));
        layout();
        double deepest = 0.0;
        for (const auto& c : cubeCorners()) {
            const PixelPoint p = pixel(c[0], c[1], c[2]);
            EXPECT_GT(p.depth, 0.0);
            deepest = std::max(deepest, p.depth);
        }
        EXPECT_NEAR(deepest, kDepth, 1e-6 * kDepth);
    }
    setProp(axes, "View", num({0, 90}));
    layout();
    const double front = pixel(1, 0.5, 1).x - pixel(0, 0.5, 1).x;
    const double back = pixel(1, 0.5, 0).x - pixel(0, 0.5, 0).x;
    EXPECT_GT(front, back * 1.05);
    EXPECT_LT(pixel(0.5, 0.5, 1).depth, pixel(0.5, 0.5, 0).depth);   // the top is nearer
}

// Orthographic: the same depth scale; the near face is not larger.
TEST_F(AxesTransform, OrthographicDepthScale)
{
    layout();
    double deepest = 0.0;
    for (const auto& c : cubeCorners())
        deepest = std::max(deepest, pixel(c[0], c[1], c[2]).depth);
    EXPECT_NEAR(deepest, kDepth, 1e-6 * kDepth);
    EXPECT_NEAR(pixel(1, 0.5, 1).x - pixel(0, 0.5, 1).x, pixel(1, 0.5, 0).x - pixel(0, 0.5, 0).x, 1e-6);
}

// A span that overflows the double range takes the ratio form.
TEST_F(AxesTransform, OverflowingSpanTakesTheRatioForm)
{
    WarningLog log;
    layout({-1e308, 1e308, 0, 1, 0, 1});
    const AxisTransforms* t = xf();
    EXPECT_EQ(t->ratioFlags[0], 1);
    EXPECT_EQ(t->renderScale[0], -1e308);
    EXPECT_EQ(t->renderOffset[0], 1.0);
    EXPECT_DOUBLE_EQ(t->normalization[0], 1.0 / (1e308 / -1e308 - 1.0));
    EXPECT_EQ(t->ratioFlags[1], 0);
    EXPECT_EQ(t->renderScale[1], 1.0);
    EXPECT_EQ(t->renderOffset[1], 0.0);
    EXPECT_TRUE(log.texts.empty());
    EXPECT_EQ(ard()->renderable, 1);
    const Rect box = ard()->plotBox;
    EXPECT_NEAR(pixel(-1e308, 0.5).x, box.left, 1e-6);
    EXPECT_NEAR(pixel(1e308, 0.5).x, box.right, 1e-6);
    EXPECT_NEAR(pixel(0, 0.5).x, (box.left + box.right) / 2.0, 1e-6);
}

// The automatic up vector: the table of 2-D views, then the 3-D rule.
TEST_F(AxesTransform, UpVectorTable)
{
    struct Case {
        double az, el;
        std::array<double, 3> up;
    };
    const double s30 = std::sin(-30.0 / 57.29577951308232), c30 = std::cos(-30.0 / 57.29577951308232);
    const std::vector<Case> cases = {
        {0, 0, {0, 0, 1}},     {90, 0, {0, 0, 1}},    {180, 0, {0, 0, 1}},   {270, 0, {0, 0, 1}},
        {0, 90, {0, 1, 0}},    {90, 90, {-1, 0, 0}},  {180, 90, {0, -1, 0}}, {270, 90, {1, 0, 0}},
        {0, 180, {0, 0, -1}},  {90, 180, {0, 0, -1}}, {180, 180, {0, 0, -1}}, {270, 180, {0, 0, -1}},
        {0, 270, {0, -1, 0}},  {90, 270, {1, 0, 0}},  {180, 270, {0, 1, 0}}, {270, 270, {-1, 0, 0}},
        {0, -90, {0, -1, 0}},  {-90, 90, {1, 0, 0}},  {450, 90, {-1, 0, 0}},
        {30, 90, {s30, c30, 0}}, {-37.5, 30, {0, 0, 1}}, {30, -40, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        setProp(axes, "View", num({c.az, c.el}));
        layout();
        const RealPoint3 u = data()->cameraUpVector;
        EXPECT_NEAR(u.x, c.up[0], 1e-12) << "view " << c.az << " " << c.el;
        EXPECT_NEAR(u.y, c.up[1], 1e-12) << "view " << c.az << " " << c.el;
        EXPECT_NEAR(u.z, c.up[2], 1e-12) << "view " << c.az << " " << c.el;
    }
}

// Each camera warning comes exactly once and clears renderable.
TEST_F(AxesTransform, CameraWarningsComeOnceAndClearRenderable)
{
    struct Case {
        const char* name;
        std::function<void(GObject*)> prepare;
        std::array<double, 6> limits;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"limits too large", [](GObject* a) { setProp(a, "View", num({30, 40})); },
         {-1e308, 1e308, 0, 1, 0, 1}, "Axes limits too large.  Not rendering..."},
        {"target is position",
         [](GObject* a) {
             setProp(a, "CameraPosition", num({0.5, 0.5, 0.5}));
             setProp(a, "CameraTarget", num({0.5, 0.5, 0.5}));
         },
         {0, 1, 0, 1, 0, 1}, "Camera Target and Camera Position are equal... not rendering\n"},
        {"up along the view", [](GObject* a) { setProp(a, "CameraUpVector", num({0, 0, 1})); },
         {0, 1, 0, 1, 0, 1}, "Camera UpVector is aligned with the Camera Direction vector... not rendering\n"},
    };
    for (const Case& c : cases) {
        GObject* fresh = callAxes();
        axes = fresh;
        c.prepare(axes);
        WarningLog log;
        layout(c.limits);
        EXPECT_EQ(log.texts.size(), 1u) << c.name;
        EXPECT_EQ(log.count(c.warning), 1u) << c.name;
        EXPECT_EQ(ard()->renderable, 0) << c.name;
    }
}

// A degenerate camera (target at the position) has no depth in front of it:
// the depth scale stays finite and no pixel or depth is infinite.
TEST_F(AxesTransform, DegenerateCameraKeepsFiniteDepths)
{
    setProp(axes, "CameraPosition", num({0.5, 0.5, 0.5}));
    setProp(axes, "CameraTarget", num({0.5, 0.5, 0.5}));
    WarningLog log;
    layout();
    EXPECT_EQ(xf()->viewPortTransform[10], kDepth);
    for (double v : xf()->renderTransform)
        EXPECT_TRUE(std::isfinite(v));
    for (const auto& c : cubeCorners()) {
        const PixelPoint p = pixel(c[0], c[1], c[2]);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth));
    }
    int32_t px = 0, py = 0;
    double depth = 1.0;
    gs_normalized3Dpoint_to_pixel(0.5, 0.5, 0.5, axes, &px, &py, &depth);
    EXPECT_TRUE(std::isfinite(depth));
}

// The automatic camera values reach framework listeners through their stores,
// and only when they change.
TEST_F(AxesTransform, AutomaticCameraValuesAreHeardByListeners)
{
    setProp(axes, "View", num({-37.5, 30}));
    SetEventCounter heard(axes, {"CameraTarget", "CameraPosition", "CameraUpVector", "CameraViewAngle"});
    layout({0, 4, 0, 4, 0, 4});
    EXPECT_EQ(heard.pre, 4);
    EXPECT_EQ(heard.post, 4);
    EXPECT_DOUBLE_EQ(data()->cameraTarget.x, 2.0);
    layout({0, 4, 0, 4, 0, 4});
    EXPECT_EQ(heard.post, 4);   // nothing changed, nothing heard
    // Moving the Z limits moves the target and the position only.
    layout({0, 4, 0, 4, 2, 6});
    EXPECT_EQ(heard.post, 6);
    // A manual value is not stored by the chain.
    setProp(axes, "CameraTarget", num({1, 1, 1}));
    layout({0, 8, 0, 8, 0, 8});
    EXPECT_EQ(data()->cameraTarget.x, 1.0);
    EXPECT_EQ(data()->cameraTargetMode, 0);
}

// gs_xform_to_view of x_ViewTransform gives the view back, also with a
// plot-box aspect ratio and unequal spans.
TEST_F(AxesTransform, ViewTransformGivesTheViewBack)
{
    const std::vector<std::array<double, 2>> views = {{-37.5, 30}, {45, -20}, {135, 60}, {-120, 10},
                                                      {170, 45},   {0, 90},   {0, 0},    {-60, -75}};
    for (bool aspect : {false, true}) {
        if (aspect)
            setProp(axes, "PlotBoxAspectRatio", num({1, 2, 3}));
        for (const auto& v : views) {
            setProp(axes, "View", num({v[0], v[1]}));
            layout({0, 1, -5, 5, 0, 100});
            const View back = gs_xform_to_view(xf()->viewTransform);
            EXPECT_NEAR(normalizedAngle(back.azimuth), normalizedAngle(v[0]), 1e-9) << v[0] << " " << v[1];
            EXPECT_NEAR(back.elevation, v[1], 1e-9) << v[0] << " " << v[1];
            // Xform reads the same matrix back.
            const std::vector<double> xform = getNumbers(axes, "Xform");
            ASSERT_EQ(xform.size(), 16u);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(xform[i], xf()->viewTransform[i]);
        }
    }
}

// The product chain: x_RenderTransform = x_NormRenderTransform x normalization,
// and the inverse undoes it (orthographic and perspective).
TEST_F(AxesTransform, InverseUndoesTheRenderTransform)
{
    for (const char* projection : {"orthographic", "perspective"}) {
        setProp(axes, "Projection", str(projection));
        setProp(axes, "View", num({-37.5, 30}));
        layout({0, 2, 0, 3, 0, 4});
        double product[16];
        matrix4_multiply(xf()->normRenderTransform, xf()->normalization, product);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], xf()->renderTransform[i], 1e-9 * (1.0 + std::fabs(product[i])));
        if (std::string(projection) == "orthographic") {
            double identity[16];
            matrix4_multiply(xf()->inverseRenderTransform, xf()->renderTransform, identity);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(identity[4 * c + r], r == c ? 1.0 : 0.0, 1e-9);
        }
        EXPECT_EQ(GetARDRenderTransform(ard()), xf()->renderTransform);
        EXPECT_EQ(GetARDAutoVAXConstraint(ard()), xf()->autoViewAngleConstraint);
    }
}

class AxesTransformCurrentPoint : public AxesTransformFixture {
protected:
    void pointAt(double x, double y)
    {
        sf_CurrentPointPixels(figure, Point{static_cast<int16_t>(y), static_cast<int16_t>(x)});
    }
    std::vector<double> currentPoint() { return getNumbers(axes, "CurrentPoint"); }
};

// The default view: both points share x and y; the first is on the high z
// limit (nearer the viewer), the second on the low one.
TEST_F(AxesTransformCurrentPoint, DefaultViewGivesAVerticalPickLine)
{
    layout({0, 10, 0, 20, -1, 3});
    const Rect box = ard()->plotBox;
    pointAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const std::vector<double> p = currentPoint();   // column-major 2-by-3
    ASSERT_EQ(p.size(), 6u);
    EXPECT_NEAR(p[0], 5.0, 10.0 / 400);
    EXPECT_NEAR(p[2], 10.0, 20.0 / 300);
    EXPECT_NEAR(p[0], p[1], 1e-9);
    EXPECT_NEAR(p[2], p[3], 1e-9);
    EXPECT_NEAR(p[4], 3.0, 1e-9);
    EXPECT_NEAR(p[5], -1.0, 1e-9);
}

// On log axes the points come back in data units.
TEST_F(AxesTransformCurrentPoint, LogAxesGiveDataUnits)
{
    setProp(axes, "XScale", str("log"));
    setProp(axes, "ZScale", str("log"));
    layout({1, 100, 0, 1, 10, 1000});
    const Rect box = ard()->plotBox;
    pointAt(box.left + (box.right - box.left) * 0.75, box.top);
    const std::vector<double> p = currentPoint();
    EXPECT_NEAR(std::log10(p[0]), 1.5, 2.0 / 400 * 1.5);
    EXPECT_NEAR(p[4], 1000.0, 1e-6);
    EXPECT_NEAR(p[5], 10.0, 1e-9);
}

// Every get gives a fresh array; an earlier one outlives the axes.
TEST_F(AxesTransformCurrentPoint, EachGetIsAnIndependentCopy)
{
    layout();
    pointAt(100, 100);
    nxArray* first = GO_Get(axes, "CurrentPoint");
    const std::vector<double> before = values(first);
    pointAt(300, 200);
    nxArray* second = GO_Get(axes, "CurrentPoint");
    EXPECT_NE(nxGetPr(first), nxGetPr(second));
    EXPECT_EQ(values(first), before);
    EXPECT_NE(values(second), before);
    oxdDeleteObject(axes);
    axes = nullptr;
    EXPECT_EQ(values(first), before);   // the sanitizer build catches a dangling array
}
