// Figure windows on a real X server (a virtual one started for this program by
// scripts/with-xserver, Qt's xcb platform). What the tests check is what the
// screen shows, read back through the tests' own X connection (xprobe.h), not
// the back buffer: a repaint that never reaches the screen fails them. The
// windows are driven through the host interpreter, as a user's script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "figure/movie_play.h"
#include "xscreen_fixture.h"

namespace {

std::string hex(uint32_t rgb)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06x", rgb);
    return buf;
}

class Display : public XScreenTest {
protected:
    xcb_window_t window(const std::string& title)
    {
        xcb_window_t w = x.findByName(title);
        EXPECT_NE(w, 0u) << "no viewable window titled \"" << title << "\"";
        return w;
    }
    // The client rectangle Position names (pixels from the bottom left, through
    // the root's ScreenSize), in top-down screen pixels.
    XRect fromPosition(const std::string& figure)
    {
        std::vector<double> p = values("get(" + figure + ", 'Position')");
        std::vector<double> s = values("get(0, 'ScreenSize')");
        XRect r;
        if (p.size() != 4 || s.size() != 4)
            return r;
        r.left = static_cast<int>(p[0]) - 1;
        r.top = static_cast<int>(s[3] - (p[1] - 1) - p[3]);
        r.width = static_cast<int>(p[2]);
        r.height = static_cast<int>(p[3]);
        return r;
    }
    static bool same(const XRect& a, const XRect& b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
    static std::string text(const XRect& r)
    {
        return "[" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) + " " +
               std::to_string(r.height) + "]";
    }

};

TEST_F(Display, TheScreenAndTheRootAgree)
{
    std::vector<double> s = values("get(0, 'ScreenSize')");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[2], x.screenWidth());
    EXPECT_EQ(s[3], x.screenHeight());
}

// After set and drawnow, with no event processing after it, the screen shows
// the new colour: drawnow delivered the paint and the server drew it.
TEST_F(Display, DrawnowPutsEachNewColourOnTheScreen)
{
    run("f = figure('Name', 'colours', 'Color', [1 1 1], 'Position', [100 100 300 200], 'ToolBar', 'none'); drawnow;");
    xcb_window_t w = window("Figure No. 1: colours");
    ASSERT_NE(w, 0u);
    const XRect r = x.rect(w);
    EXPECT_TRUE(x.shows(r, 0xffffff)) << "after the first drawnow: " << hex(x.pixel(r.left + 10, r.top + 10));
    struct Case {
        const char* colour;
        const char* form;
        uint32_t rgb;
    } cases[] = {
        {"[1 0 0]", "drawnow;", 0xff0000},
        {"[0 0 1]", "drawnow;", 0x0000ff},
        {"[0.2 0.4 0.6]", "drawnow;", 0x336699},
        {"[0 1 0]", "drawnow('expose');", 0x00ff00},
        {"[1 1 0]", "drawnow expose;", 0xffff00},
    };
    for (const Case& c : cases) {
        run(std::string("set(f, 'Color', ") + c.colour + "); " + c.form);
        EXPECT_TRUE(x.shows(r, c.rgb)) << c.colour << " then " << c.form << ": the screen shows "
                                       << hex(x.pixel(r.left + r.width / 2, r.top + r.height / 2));
    }
}

// A pause pumps window events: the deferred update commits and the window
// repaints while the script waits.
TEST_F(Display, PauseShowsTheNewColourBeforeItEnds)
{
    run("f = figure('Name', 'pausing', 'Color', [1 1 1], 'Position', [50 50 200 150], 'ToolBar', 'none'); drawnow;");
    xcb_window_t w = window("Figure No. 1: pausing");
    ASSERT_NE(w, 0u);
    const XRect r = x.rect(w);
    ASSERT_TRUE(x.shows(r, 0xffffff));

    std::atomic<bool> paused{false}, seen{false};
    std::thread watcher([&] {
        XProbe own;   // one connection per thread
        while (!paused.load()) {
            if (own.shows(r, 0x00ff00)) {
                seen = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    run("set(f, 'Color', [0 1 0]); pause(0.5);");
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    paused = true;
    watcher.join();
    EXPECT_TRUE(seen.load()) << "the new colour did not reach the screen during the pause";
    EXPECT_GE(waited, 0.49) << "the pause still lasts what it was asked";
}

TEST_F(Display, ClientAreaFollowsPosition)
{
    run("f = figure('Name', 'where', 'Color', [1 0 0], 'Position', [100 120 300 200], 'ToolBar', 'none'); drawnow;");
    xcb_window_t w = window("Figure No. 1: where");
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(same(x.rect(w), fromPosition("f"))) << "created: screen " << text(x.rect(w)) << ", Position "
                                                    << text(fromPosition("f"));
    struct Case {
        const char* what;
        const char* position;
    } cases[] = {
        {"moved", "[250 180 300 200]"},
        {"resized", "[250 180 420 260]"},
        {"moved and shrunk", "[10 20 150 100]"},
    };
    for (const Case& c : cases) {
        run(std::string("set(f, 'Position', ") + c.position + "); drawnow;");
        // The window manager answers a move with configure notices that can
        // arrive after drawnow under load (an older one first): let the event
        // loop run until the last of them has come in, for at most 2 s.
        XRect r = x.rect(w);
        for (int i = 0; i < 100 && !same(r, fromPosition("f")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            run("drawnow;");
            r = x.rect(w);
        }
        EXPECT_TRUE(same(r, fromPosition("f")))
            << c.what << ": screen " << text(r) << ", Position " << text(fromPosition("f"));
        EXPECT_TRUE(x.shows(r, 0xff0000)) << c.what << ": the whole client area shows the colour";
    }
}

// The built-in toolbar sits above the client area: the window is taller than
// Position by the toolbar, Position is where the figure's colour shows, and
// taking the toolbar away shrinks the window, not the client area.
TEST_F(Display, BuiltinToolbarSitsAboveTheClientArea)
{
    run("f = figure('Name', 'bar', 'Color', [1 0 0], 'Position', [100 120 300 200]); drawnow;");
    xcb_window_t w = window("Figure No. 1: bar");
    ASSERT_NE(w, 0u);
    EXPECT_EQ(values("get(f, 'Position')"), (std::vector<double>{100, 120, 300, 200}));
    const XRect client = fromPosition("f");
    const XRect whole = x.rect(w);
    EXPECT_EQ(whole.left, client.left);
    EXPECT_EQ(whole.width, client.width);
    EXPECT_EQ(whole.top + whole.height, client.top + client.height) << text(whole) << " " << text(client);
    const int bar = whole.height - client.height;
    EXPECT_GE(bar, 20) << "a toolbar's height above the client area";
    EXPECT_TRUE(x.shows(client, 0xff0000)) << "the client area shows the colour";
    XRect strip = whole;
    strip.height = bar;
    EXPECT_FALSE(x.shows(strip, 0xff0000)) << "the toolbar is not the client area";

    run("set(f, 'ToolBar', 'none'); drawnow;");
    XRect r = x.rect(w);
    for (int i = 0; i < 100 && !same(r, fromPosition("f")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        run("drawnow;");
        r = x.rect(w);
    }
    EXPECT_EQ(values("get(f, 'Position')"), (std::vector<double>{100, 120, 300, 200}));
    EXPECT_TRUE(same(r, fromPosition("f"))) << "without the toolbar: " << text(r);
    EXPECT_TRUE(x.shows(r, 0xff0000));
}

TEST_F(Display, ResizeFromOutsideUpdatesPositionAndRunsResizeFcnOnce)
{
    run("n = 0; f = figure('Name', 'outside', 'Color', [0 0 1], 'Position', [100 100 300 200], "
        "'ToolBar', 'none', 'ResizeFcn', 'n = n + 1;'); drawnow; n = 0;");
    xcb_window_t w = window("Figure No. 1: outside");
    ASSERT_NE(w, 0u);
    const XRect before = x.rect(w);
    x.resize(w, 360, 240);
    ASSERT_TRUE(drawnowUntil([&] { return values("get(f, 'Position')") == std::vector<double>{100, 60, 360, 240}; }))
        << "Position is " << text(fromPosition("f"));
    for (int i = 0; i < 5; ++i)
        run("drawnow;");
    EXPECT_EQ(value("n"), 1.0);
    const XRect after = x.rect(w);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(same(after, fromPosition("f"))) << text(after) << " " << text(fromPosition("f"));
    EXPECT_TRUE(x.shows(after, 0x0000ff)) << "the grown client area is painted";
}

TEST_F(Display, CloseRequestFromOutsideRunsCloseRequestFcn)
{
    run("closed = 0; f = figure('Name', 'asked', 'CloseRequestFcn', 'closed = closed + 1;'); drawnow;");
    xcb_window_t w = window("Figure No. 1: asked");
    ASSERT_NE(w, 0u);
    x.requestClose(w);
    ASSERT_TRUE(drawnowUntil([&] { return value("closed") == 1.0; }));
    for (int i = 0; i < 5; ++i)
        run("drawnow;");
    EXPECT_EQ(value("closed"), 1.0);
    EXPECT_EQ(value("double(ishandle(f))"), 1.0);
    EXPECT_EQ(x.findByName("Figure No. 1: asked"), w) << "the window stays";
    run("set(f, 'CloseRequestFcn', 'closereq');");
}

// The default closereq deletes the figure, here while the script pauses: the
// pause delivers the close request.
TEST_F(Display, DefaultCloseRequestDuringAPauseDeletesFigureAndWindow)
{
    run("f = figure('Name', 'closing'); drawnow;");
    xcb_window_t w = window("Figure No. 1: closing");
    ASSERT_NE(w, 0u);
    x.requestClose(w);
    run("pause(0.3);");
    EXPECT_EQ(value("double(ishandle(f))"), 0.0);
    x.sync();
    std::vector<xcb_window_t> all = x.children();
    EXPECT_EQ(std::count(all.begin(), all.end(), w), 0) << "the window is gone from the server";
}

// waitfor(f) at the end of a script keeps the figure until its window is closed.
TEST_F(Display, WaitforReturnsWhenTheWindowIsClosed)
{
    run("f = figure('Name', 'until closed'); drawnow;");
    xcb_window_t w = window("Figure No. 1: until closed");
    ASSERT_NE(w, 0u);
    std::thread user([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        XProbe own;
        own.requestClose(w);
    });
    run("waitfor(f); done = 1;");
    user.join();
    EXPECT_EQ(value("done"), 1.0);
    EXPECT_EQ(value("double(ishandle(f))"), 0.0);
}

} // namespace

// Each frame of a movie is on the screen when the player goes to sleep for
// the rest of its frame time (the clock is the movie's fake one, so the test
// looks at the screen at each blit instead of racing the sleep).
TEST_F(Display, EachMovieFrameIsOnTheScreenBeforeThePlayerSleeps)
{
    run("f = figure('Name', 'movie', 'Color', [1 1 1], 'Position', [60 60 120 90], 'ToolBar', 'none'); drawnow;"
        "M(1) = im2frame(ones(90, 120), [1 0 0]); M(2) = im2frame(ones(90, 120), [0 0 1]);");
    xcb_window_t w = window("Figure No. 1: movie");
    ASSERT_NE(w, 0u);
    const XRect r = x.rect(w);
    const uint32_t colours[] = {0xff0000, 0x0000ff};
    std::vector<std::string> wrong;
    MovieFakeClock clock;
    clock.atBlit = [&](int n) {
        const uint32_t expected = colours[(n - 1) % 2];
        if (!x.shows(r, expected))
            wrong.push_back("blit " + std::to_string(n) + ": " + hex(x.pixel(r.left + 60, r.top + 45)));
    };
    movieSetClockForTest(&clock);
    run("movie(f, M, 2);");
    movieSetClockForTest(nullptr);
    EXPECT_EQ(clock.blits, 6);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
}
