// The marker colours of a line as the Z-buffer's marker drawing resolves them,
// and the dispatch by class.
#include <functional>

#include "axes/axes_accessors.h"
#include "include/tqpx_figure.h"
#include "marker_color_answers.h"
#include "markers_support.h"

namespace {

// Checks how goGetMarkerFaceColor and goGetMarkerEdgeColor turn a line's marker properties into a
// colour. One test walks a table of settings on a single line, another uses reference counts to
// show that the caller must destroy the result, and the last expects null for an axes, a figure
// and a null object. The flag is preset to -1 before the calls, so a 0 afterwards proves that the
// call wrote it.
class ZbMarkersColors : public ZbMarkersTest {};

using markertest::answer;
using markertest::rgbText;

TEST_F(ZbMarkersColors, LineRows)
{
    GObject* l = line();
    ColorPtr bg = gf_BackgroundColorPtr(figure);
    const std::string background = answer(bg, 0);
    const std::string yellow = rgbText(1, 1, 0);
    ASSERT_NE(yellow, background) << "the rows below tell the axes colour from the background";

    struct Row {
        const char* property;
        std::function<nxArray*()> value;
        std::function<void()> before;
        std::string expected;
    };
    auto keep = [] {};
    // Rows run in order on one line and one axes, so a change made by "before" lasts into later
    // rows: axes colour "none" in the third, yellow but invisible in the fourth, visible again in
    // the fifth. "auto" gives the axes colour only while the axes is visible and has one,
    // otherwise the figure background.
    const std::vector<Row> rows = {
        {"MarkerFaceColor", [] { return num({0, 0, 1}); }, keep, rgbText(0, 0, 1)},
        {"MarkerFaceColor", [] { return str("auto"); }, keep, yellow},
        {"MarkerFaceColor", [] { return str("auto"); }, [&] { setProp(axes, "Color", str("none")); }, background},
        {"MarkerFaceColor", [] { return str("auto"); },
         [&] {
             setProp(axes, "Color", num({1, 1, 0}));
             setProp(axes, "Visible", str("off"));
         },
         background},
        {"MarkerFaceColor", [] { return str("none"); }, [&] { setProp(axes, "Visible", str("on")); }, "none"},
        {"MarkerEdgeColor", [] { return num({0, 1, 0}); }, keep, rgbText(0, 1, 0)},
        {"MarkerEdgeColor", [] { return str("auto"); }, [&] { setProp(l, "Color", num({0, 0.5, 1})); },
         rgbText(0, 0.5, 1)},
        {"MarkerEdgeColor", [] { return str("none"); }, keep, "none"},
    };
    for (const Row& row : rows) {
        row.before();
        setProp(l, row.property, row.value());
        const bool face = std::string(row.property) == "MarkerFaceColor";
        int flag = -1;
        ColorPtr c = face ? goGetMarkerFaceColor(l, &flag) : goGetMarkerEdgeColor(l, &flag);
        EXPECT_EQ(flag, 0) << row.property << " " << row.expected;
        EXPECT_EQ(answer(c, flag), row.expected) << row.property;
    }
}

TEST_F(ZbMarkersColors, TheCallerOwnsTheColour)
{
    GObject* l = line({{"MarkerFaceColor", num({0, 0, 1})}});
    // Counted before the call, so the test sees both the reference the getter adds and its release
    // by destroy_ColorPtr.
    const long before = wm_ColorPtrReferenceCount(curveData(l)->markerFaceColor.color);
    int flag = -1;
    ColorPtr c = goGetMarkerFaceColor(l, &flag);
    EXPECT_EQ(wm_ColorPtrReferenceCount(c), before + 1) << "a new reference to the line's colour";
    destroy_ColorPtr(c);
    EXPECT_EQ(wm_ColorPtrReferenceCount(curveData(l)->markerFaceColor.color), before);
}

TEST_F(ZbMarkersColors, OtherClassesHaveNoMarkerColours)
{
    for (GObject* o : {axes, figure, static_cast<GObject*>(nullptr)}) {
        int flag = -1;
        EXPECT_EQ(goGetMarkerFaceColor(o, &flag), nullptr);
        EXPECT_EQ(flag, 0);
        // Preset again, or the 0 left by the face call would hide an edge call that leaves the
        // flag alone.
        flag = -1;
        EXPECT_EQ(goGetMarkerEdgeColor(o, &flag), nullptr);
        EXPECT_EQ(flag, 0);
    }
}

} // namespace
