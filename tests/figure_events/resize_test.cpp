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
    a->valid = b->valid = 1;
    wmUserMoveForTest(window("f"), 300, 200);
    pump();
    EXPECT_EQ(a->valid, 1) << "a move keeps the render data";
    wmUserResizeForTest(window("f"), 240, 150);
    pump();
    ok("p = get(f,'Position');");
    ASSERT_EQ(numbers("p").size(), 4u);
    EXPECT_EQ(numbers("p")[2], 240);
    EXPECT_EQ(a->valid, 0);
    EXPECT_EQ(b->valid, 0);
}

} // namespace
