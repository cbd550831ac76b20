// A window resized by the user marks the render data of every axes in the
// figure stale; a window only moved leaves it current.
#include "axes/axes_renderdata.h"
#include "host_window_fixture.h"
#include "include/tqpx_axes.h"
#include "platform/wm/window.h"

namespace {

using hostwindow::HostWindowTest;

class Resize : public HostWindowTest {};

TEST_F(Resize, ASizeChangeMarksEveryAxesStaleAMoveDoesNot)
{
    ok("f = figure('Position',[100 100 200 150]); a = axes('Parent',f); b = axes('Parent',f);");
    pump();
    AxisRenderData* a = get_axis_ard(object("a"));
    AxisRenderData* b = get_axis_ard(object("b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A sentinel layout: a recompute would replace it.
    const Rect sentinel{1, 2, 3, 4};
    a->position = b->position = sentinel;
    a->valid = b->valid = 1;
    wmUserMoveForTest(window("f"), 300, 200);
    pump();
    EXPECT_EQ(a->valid, 1) << "a move keeps the render data";
    EXPECT_EQ(a->position.right, sentinel.right) << "a move keeps the render data";
    wmUserResizeForTest(window("f"), 240, 150);
    pump();
    ok("p = get(f,'Position');");
    ASSERT_EQ(numbers("p").size(), 4u);
    EXPECT_EQ(numbers("p")[2], 240);
    // Stale, or already recomputed by the redraw for the new size.
    for (AxisRenderData* r : {a, b})
        EXPECT_TRUE(r->valid == 0 || r->position.right != sentinel.right);
    const Rect box = get_axis_smallbounds(object("a"));
    EXPECT_NEAR(box.right - box.left, 0.775 * 240, 2);
}

} // namespace
