// The surface's marker colours as the Z-buffer's marker drawing resolves them,
// and ClampToShortMargin.
#include <cmath>
#include <limits>

#include "axes/axes_accessors.h"
#include "include/tqpx_figure.h"
#include "marker_color_answers.h"
#include "surface_support.h"

namespace {

// The first test walks one surface through a table of marker and edge property settings, asking
// the two marker colour getters for an answer after each step and comparing it as text. The
// surface and its axes are shared by all rows, so a setting made by one row stays in force for the
// rows after it. The second test needs no figure and checks a pure number conversion.
class SurfaceZbufferMarkerColors : public SurfaceTest {};

using markertest::answer;
using markertest::rgbText;

TEST_F(SurfaceZbufferMarkerColors, FaceAndEdgeRows)
{
    GObject* s = callSurface({grid(2, 2, {})});
    GObject* axes = goParentObject(s);
    setProp(axes, "Color", num({1, 1, 0}));
    const double* axesRgb = get_ColorPtr_rgb(get_axis_color(axes));
    ASSERT_NE(axesRgb, nullptr);
    // Kept as text because later rows change the axes Color, while the expected value must stay
    // that of the yellow set above.
    const std::string axesColour = rgbText(axesRgb[0], axesRgb[1], axesRgb[2]);
    ColorPtr bg = gf_BackgroundColorPtr(surfaceFigure(s));
    const std::string background = answer(bg, 0);
    ASSERT_NE(axesColour, background) << "the rows below tell the two apart";

    // An empty face or edge means that getter is not called for the row. The value is a function,
    // so its array is built only when the row runs.
    struct Row {
        const char* property;
        nxArray* (*value)();
        const char* edgeColor;   // or null: unchanged
        std::function<void()> before;
        std::string face, edge;
    };
    auto keep = [] {};
    const std::vector<Row> rows = {
        {"MarkerFaceColor", [] { return num({1, 0, 0}); }, nullptr, keep, rgbText(1, 0, 0), ""},
        {"MarkerFaceColor", [] { return str("auto"); }, nullptr, keep, axesColour, ""},
        {"MarkerFaceColor", [] { return str("auto"); }, nullptr, [&] { setProp(axes, "Color", str("none")); },
         background, ""},
        {"MarkerFaceColor", [] { return str("auto"); }, nullptr,
         [&] {
             // The row before left Color at "none", which alone gives the background. Restoring
             // yellow first makes the hidden axes the only reason for that answer here.
             setProp(axes, "Color", num({1, 1, 0}));
             setProp(axes, "Visible", str("off"));
         },
         background, ""},
        {"MarkerFaceColor", [] { return str("flat"); }, nullptr, keep, "vertex", ""},
        {"MarkerFaceColor", [] { return str("none"); }, nullptr, keep, "none", ""},
        {"MarkerEdgeColor", [] { return num({0, 0, 1}); }, nullptr, keep, "", rgbText(0, 0, 1)},
        {"MarkerEdgeColor", [] { return str("auto"); }, "g", keep, "", rgbText(0, 1, 0)},
        {"MarkerEdgeColor", [] { return str("auto"); }, "flat", keep, "", "vertex"},
        {"MarkerEdgeColor", [] { return str("auto"); }, "interp", keep, "", "vertex"},
        {"MarkerEdgeColor", [] { return str("auto"); }, "none", keep, "", "none"},
        {"MarkerEdgeColor", [] { return str("flat"); }, "none", keep, "", "vertex"},
        {"MarkerEdgeColor", [] { return str("none"); }, "flat", keep, "", "none"},
    };
    for (const Row& row : rows) {
        row.before();
        setProp(s, row.property, row.value());
        if (row.edgeColor)
            setProp(s, "EdgeColor", str(row.edgeColor));
        // Reset for each row, so a flag left by the previous row cannot reach the comparison.
        int flag = -1;
        if (!row.face.empty()) {
            ColorPtr c = surface_GetMarkerFaceColor(s, &flag);
            EXPECT_EQ(answer(c, flag), row.face) << row.property;
        }
        if (!row.edge.empty()) {
            ColorPtr c = surface_GetMarkerEdgeColor(s, &flag);
            EXPECT_EQ(answer(c, flag), row.edge)
                << row.property << " with EdgeColor " << (row.edgeColor ? row.edgeColor : "");
        }
    }
}

TEST(SurfaceDrawClamp, ClampToShortMargin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limits lie 1000 inside the range of a 16-bit short: 32767 - 1000 = 31767 and -32768 +
    // 1000 = -31768. Values between them lose their fraction towards zero, so -12.7 gives -12, not
    // -13, and NaN gives the lower limit.
    const struct {
        double x;
        int want;
    } rows[] = {{40000, 31767}, {-40000, -31768}, {nan, -31768}, {12.7, 12}, {-12.7, -12}, {31767.9, 31767},
                {31768, 31767}, {-31768, -31768}, {-31768.5, -31768}, {HUGE_VAL, 31767}, {-HUGE_VAL, -31768}, {0, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(ClampToShortMargin(row.x), row.want) << row.x;
}

} // namespace
