// Real input on the virtual X server: a key typed and a left click sent
// through the X server as xdotool sends them (not posted Qt events) reach the
// figure's KeyPressFcn and WindowButtonDownFcn with the right
// CurrentCharacter, CurrentKey and CurrentPoint, and a motion with the button
// held reaches WindowButtonMotionFcn. Without xdotool the cases are skipped
// (exit status 77), never passed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "figure/displaymgr.h"
#include "include/tqpx_handles.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "xscreen_fixture.h"

#include <QWidget>

namespace {

class RealInput : public XScreenTest {
protected:
    // Input goes through xdotool and the server: up to about three seconds.
    RealInput() : XScreenTest(300) {}

    void SetUp() override
    {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            std::printf("SKIPPED: xdotool is not installed (scripts/setup-deps installs it)\n");
            std::fflush(stdout);
            std::_Exit(77);
        }
        XScreenTest::SetUp();
    }
    static void xdotool(const std::string& arguments)
    {
        const std::string command = "xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(RealInput, KeysClicksAndMotionThroughTheXServerReachTheCallbacks)
{
    run("f = figure('Name','input','MenuBar','none','Position',[100 100 300 200]); nk = 0; nd = 0; nm = 0;"
        "set(f,'KeyPressFcn','nk = nk + 1; kc = get(gcbf,''CurrentCharacter''); kk = get(gcbf,''CurrentKey'');',"
        "'WindowButtonDownFcn','nd = nd + 1; cp = get(gcbf,''CurrentPoint'');',"
        "'WindowButtonMotionFcn','nm = nm + 1; mp = get(gcbf,''CurrentPoint'');'); drawnow;");
    const xcb_window_t w = x.findByName("Figure No. 1: input");
    ASSERT_NE(w, 0u);
    const XRect r = x.rect(w);
    ASSERT_EQ(r.width, 300);
    ASSERT_EQ(r.height, 200);
    // The canvas takes the keys once the window has the focus.
    GObject* f = handle2pointer(value("f"));
    ASSERT_NE(f, nullptr);
    wmCanvasForTest(gf_window(f))->setFocus();

    // A left click at the client pixel (40, 30): CurrentPoint [41 170].
    xdotool("mousemove --sync " + std::to_string(r.left + 40) + " " + std::to_string(r.top + 30) + " click 1");
    ASSERT_TRUE(drawnowUntil([&] { return value("nd") >= 1; })) << "no WindowButtonDownFcn";
    EXPECT_EQ(value("nd"), 1);
    EXPECT_EQ(values("cp"), (std::vector<double>{41, 170}));

    xdotool("windowfocus --sync " + std::to_string(w) + " key a");
    ASSERT_TRUE(drawnowUntil([&] { return value("nk") >= 1; })) << "no KeyPressFcn";
    EXPECT_EQ(textOf("kc"), "a");
    EXPECT_EQ(textOf("kk"), "a");
    xdotool("key F5");
    ASSERT_TRUE(drawnowUntil([&] { return value("nk") >= 2; }));
    EXPECT_EQ(textOf("kk"), "f5");

    // A drag: pressed at (100, 50), moved with the button held to (150, 120).
    run("nm = 0;");
    xdotool("mousemove --sync " + std::to_string(r.left + 100) + " " + std::to_string(r.top + 50) +
            " mousedown 1 mousemove --sync " + std::to_string(r.left + 150) + " " + std::to_string(r.top + 120));
    ASSERT_TRUE(drawnowUntil([&] { return values("mp") == std::vector<double>{151, 80}; }))
        << "the motion with the button held did not reach WindowButtonMotionFcn";
    EXPECT_GE(value("nm"), 1);
    xdotool("mouseup 1");
    ASSERT_TRUE(drawnowUntil([&] { return value("nd") >= 2; }));
    EXPECT_EQ(values("cp"), (std::vector<double>{101, 150}));
}

TEST_F(RealInput, ControlClicksThroughTheXServerRunTheirCallbacks)
{
    run("f = figure('Name','controls','MenuBar','none','Position',[100 100 300 200]); n = 0; v = -1; st = '';"
        "b = uicontrol('String','Go','Position',[20 20 80 30],'Callback','n = n + 1; st = get(gcbf,''SelectionType'');');"
        "c = uicontrol('Style','checkbox','String','On','Position',[150 20 80 30],'Callback','v = get(c,''Value'');');"
        "drawnow;");
    const xcb_window_t w = x.findByName("Figure No. 1: controls");
    ASSERT_NE(w, 0u);
    const XRect r = x.rect(w);
    // The button covers client columns 19..98 and rows 151..180 (Position turned top-down).
    xdotool("mousemove --sync " + std::to_string(r.left + 59) + " " + std::to_string(r.top + 166) + " click 1");
    ASSERT_TRUE(drawnowUntil([&] { return value("n") >= 1; })) << "no Callback";
    EXPECT_EQ(value("n"), 1);
    EXPECT_EQ(textOf("st"), "normal");
    xdotool("mousemove --sync " + std::to_string(r.left + 170) + " " + std::to_string(r.top + 166) + " click 1");
    ASSERT_TRUE(drawnowUntil([&] { return value("v") >= 0; })) << "no checkbox Callback";
    EXPECT_EQ(value("v"), 1);
}

} // namespace
