// The Qt window stand-in: native windows, their geometry and state, the close
// and resize handlers, the event pump's order (Qt events, resizes, commit,
// exposes), destruction from inside a handler, colour tables and the message
// filter. Runs under the offscreen platform.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>
#include <vector>

#include "platform/wm.h"
#include "platform/ws.h"

namespace {

std::vector<std::string> gLog;
WindowRecord* gWindow = nullptr;
bool gCloseAnswer = false;
bool gDestroyInClose = false;
bool gExposePendingInside = false;

void logCommit() { gLog.push_back("commit"); }

void onExpose(WindowRecord* w, WindowEvent* e)
{
    EXPECT_EQ(get_event_type(e), wmEVENT_EXPOSE);
    gExposePendingInside = wm_IsExposePending(w);
    gLog.push_back("expose");
}

void onResize(WindowRecord*, WindowEvent* e)
{
    EXPECT_EQ(get_event_type(e), wmEVENT_RESIZE);
    gLog.push_back("resize");
}

bool onClose(WindowRecord* w, WindowEvent*)
{
    gLog.push_back("close");
    if (gDestroyInClose) {
        WindowMethods* m = wr_Methods(w);
        wm_DestroyWindow(w);
        wr_Destroy(w);
        wm_Destroy(m);
        gWindow = nullptr;
    }
    return gCloseAnswer;
}

class WindowsStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        gCloseAnswer = false;
        gDestroyInClose = false;
        methods = wm_Create();
        wm_SetExposeHandler(methods, onExpose);
        wm_SetResizeHandler(methods, onResize);
        wm_SetCloseHandler(methods, onClose);
        gWindow = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(gWindow, "first");
        ws_SetCommitHook(logCommit);
    }
    void TearDown() override
    {
        ws_SetCommitHook(nullptr);
        if (gWindow) {
            wr_Destroy(gWindow);
            wm_Destroy(methods);
        }
        ws_ProcessPendingEvents(-1);
        EXPECT_EQ(wmNativeWindowCount(), 0);
    }
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    }
    WindowMethods* methods = nullptr;
};

int width(Rect r) { return r.right - r.left; }
int height(Rect r) { return r.bottom - r.top; }

TEST_F(WindowsStandin, ClientRectangleIsTheCanvasBeforeAndAfterShowing)
{
    ASSERT_TRUE(wr_HasSystemWindow(gWindow));
    EXPECT_FALSE(wm_IsWindowVisible(gWindow));
    const Rect wanted{120, 60, 120 + 300, 60 + 400};
    wm_SetWindowRect(gWindow, wanted);
    Rect got = wm_GetWindowRect(gWindow);
    EXPECT_EQ(got.top, wanted.top);
    EXPECT_EQ(got.left, wanted.left);
    EXPECT_EQ(width(got), 400);
    EXPECT_EQ(height(got), 300);
    Rect drawable = wm_GetDrawableRect(gWindow);
    EXPECT_EQ(width(drawable), 400);
    EXPECT_EQ(height(drawable), 300);

    wm_ShowWindow(gWindow);
    pump();
    EXPECT_TRUE(wm_IsWindowVisible(gWindow));
    EXPECT_EQ(wmCanvasWidthForTest(gWindow), 400);
    EXPECT_EQ(wmCanvasHeightForTest(gWindow), 300);
    got = wm_GetWindowRect(gWindow);
    EXPECT_EQ(got.top, wanted.top);
    EXPECT_EQ(got.left, wanted.left);
    Rect outer = wm_GetWindowOuterRect(gWindow);
    EXPECT_LE(outer.left, got.left);
    EXPECT_LE(outer.top, got.top);
    EXPECT_GE(outer.right, got.right);
    EXPECT_GE(outer.bottom, got.bottom);

    // Moving a shown window keeps the client where it was asked to go.
    wm_SetWindowRect(gWindow, Rect{200, 100, 450, 350});
    pump();
    got = wm_GetWindowRect(gWindow);
    EXPECT_EQ(got.top, 200);
    EXPECT_EQ(got.left, 100);
    EXPECT_EQ(wmCanvasWidthForTest(gWindow), 250);
    EXPECT_EQ(wmCanvasHeightForTest(gWindow), 250);

    // Outer rectangle round trip.
    wm_SetWindowOuterRect(gWindow, outer);
    pump();
    Rect again = wm_GetWindowOuterRect(gWindow);
    EXPECT_EQ(again.top, outer.top);
    EXPECT_EQ(again.left, outer.left);
    EXPECT_EQ(width(again), width(outer));
    EXPECT_EQ(height(again), height(outer));
}

TEST_F(WindowsStandin, HidingAndShowingKeepsTheSize)
{
    wm_SetWindowRect(gWindow, Rect{50, 50, 250, 350});
    wm_ShowWindow(gWindow);
    pump();
    wm_HideWindow(gWindow);
    pump();
    EXPECT_FALSE(wm_IsWindowVisible(gWindow));
    wm_ShowWindow(gWindow);
    pump();
    Rect got = wm_GetWindowRect(gWindow);
    EXPECT_EQ(width(got), 300);
    EXPECT_EQ(height(got), 200);
    EXPECT_EQ(wmCanvasWidthForTest(gWindow), 300);
    EXPECT_EQ(wmCanvasHeightForTest(gWindow), 200);
}

TEST_F(WindowsStandin, TitleStyleAndFlagsAreKept)
{
    EXPECT_STREQ(wm_GetWindowTitle(gWindow), "first");
    wm_SetWindowTitle(gWindow, "Figure No. 1: data");
    EXPECT_STREQ(wm_GetWindowTitle(gWindow), "Figure No. 1: data");
    std::string longTitle(2000, 'x');
    wm_SetWindowTitle(gWindow, longTitle.c_str());
    EXPECT_EQ(std::string(wm_GetWindowTitle(gWindow)).size(), 1023u);

    wm_SetWindowStyle(gWindow, 1);
    EXPECT_EQ(wm_GetWindowStyle(gWindow), 1);
    wm_SetWindowStyle(gWindow, 0);
    EXPECT_EQ(wm_GetWindowStyle(gWindow), 0);
    wm_SetWindowResize(gWindow, false);
    EXPECT_FALSE(wm_GetWindowResize(gWindow));
    // A fixed-size window can still be placed by the system.
    wm_SetWindowRect(gWindow, Rect{10, 10, 110, 210});
    Rect got = wm_GetWindowRect(gWindow);
    EXPECT_EQ(width(got), 200);
    EXPECT_EQ(height(got), 100);
    EXPECT_FALSE(wm_SkipResize(gWindow, true));
    EXPECT_TRUE(wm_SkipResize(gWindow, false));
    wm_ChangeCursor(gWindow, 2);
    EXPECT_EQ(wm_GetCursorCode(gWindow), 2);
    EXPECT_FALSE(wm_GetPrintingFlag(gWindow));
}

TEST_F(WindowsStandin, PumpRunsResizesThenCommitThenExposes)
{
    wm_SetWindowRect(gWindow, Rect{0, 0, 100, 100});
    wm_ShowWindow(gWindow);
    EXPECT_TRUE(wm_IsExposePending(gWindow));
    ws_ProcessPendingEvents(-1);
    ASSERT_GE(gLog.size(), 3u);
    EXPECT_EQ(gLog[0], "resize");
    EXPECT_EQ(gLog[1], "commit");
    EXPECT_EQ(gLog[2], "expose");
    EXPECT_TRUE(gExposePendingInside);
    EXPECT_FALSE(wm_IsExposePending(gWindow));

    // A hidden window keeps its expose pending until it is shown.
    gLog.clear();
    wm_HideWindow(gWindow);
    wm_CauseExpose(gWindow);
    pump();
    for (const std::string& s : gLog)
        EXPECT_NE(s, "expose");
    EXPECT_TRUE(wm_IsExposePending(gWindow));
    wm_ShowWindow(gWindow);
    gLog.clear();
    ws_ProcessPendingEvents(-1);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "expose"), gLog.end());

    // Only the named window's expose.
    gLog.clear();
    wm_CauseExpose(gWindow);
    ws_ProcessExposeEvents(gWindow);
    EXPECT_EQ(gLog, (std::vector<std::string>{"commit", "expose"}));
}

TEST_F(WindowsStandin, UserResizeReachesTheHandlerUnlessSuspended)
{
    wm_SetWindowRect(gWindow, Rect{0, 0, 100, 100});
    wm_ShowWindow(gWindow);
    pump();
    gLog.clear();
    wm_SkipResize(gWindow, true);
    wmUserResizeForTest(gWindow, 240, 160);
    pump();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "resize"), 0);
    wm_SkipResize(gWindow, false);
    wm_ResizeFcn(gWindow);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "resize"), 1);
    // Nothing changed since: no second call.
    wm_ResizeFcn(gWindow);
    pump();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "resize"), 1);
    EXPECT_EQ(wmCanvasWidthForTest(gWindow), 240);
    EXPECT_EQ(wmCanvasHeightForTest(gWindow), 160);

    wmUserResizeForTest(gWindow, 300, 200);
    pump();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "resize"), 2);
}

TEST_F(WindowsStandin, CloseRequestGoesToTheHandlerAndNeverClosesTheFrame)
{
    wm_ShowWindow(gWindow);
    pump();
    gLog.clear();
    wmPostCloseRequestForTest(gWindow);
    pump();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "close"), 1);
    EXPECT_TRUE(wm_IsWindowVisible(gWindow));
}

TEST_F(WindowsStandin, CloseHandlerMayDestroyItsOwnWindow)
{
    wm_ShowWindow(gWindow);
    pump();
    gDestroyInClose = true;
    WindowRecord* before = gWindow;
    wmPostCloseRequestForTest(gWindow);
    pump();
    EXPECT_EQ(gWindow, nullptr);
    EXPECT_FALSE(wmIsLiveWindow(before));
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

TEST(WindowsStandinEvents, CopiesAreIndependent)
{
    WindowEvent e{};
    e.type = wmEVENT_BUTTON_DOWN;
    e.v = 10;
    e.h = 20;
    e.selectType = 4;
    WindowEvent* c = wm_copy_event(&e);
    e.v = 99;
    EXPECT_EQ(get_event_point(c).v, 10);
    EXPECT_EQ(get_event_point(c).h, 20);
    EXPECT_EQ(wm_get_event_select_type(c), 4);
    EXPECT_EQ(wm_copy_event(nullptr), nullptr);
    wm_free_event(c);
    e.v = 100000;   // points are clamped to the Point range
    EXPECT_EQ(get_event_point(&e).v, 32767);
}

TEST(WindowsStandinColortable, FixedColoursAreAllocatedOnceAndReleased)
{
    long live = wm_ColorPtrLiveCountForTest();
    WindowRecord* w = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
    ColortablePtr t = create_ColortablePtr();
    wm_InstallColortable(w, t);
    ColorPtr black = create_ColorPtr();
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    ColorPtr colors[] = {black, white, nullptr, black};
    wm_AllocateFixedColors(w, colors, 4);
    EXPECT_EQ(get_ColortablePtr_fixed_length(t), 2);
    EXPECT_TRUE(get_ColorPtr_gotten(black));
    double rows[6];
    get_ColortablePtr_fixed_data(t, rows);
    EXPECT_EQ(rows[0], 0.0);
    EXPECT_EQ(rows[1], 1.0);
    EXPECT_EQ(rows[5], 1.0);
    wm_DeallocateFixedColors(w, colors, 1);
    EXPECT_EQ(get_ColortablePtr_fixed_length(t), 1);
    EXPECT_FALSE(get_ColorPtr_gotten(black));

    const double map[6] = {0, 1, 0, 1, 0, 1};
    set_ColortablePtr_colormap_data(t, map, 2);
    EXPECT_EQ(get_ColortablePtr_colormap_length(t), 2);
    EXPECT_FALSE(get_ColortablePtr_colormap_installed(t));
    wm_InstallWindowColormap(w);
    EXPECT_TRUE(get_ColortablePtr_colormap_installed(t));

    destroy_ColorPtr(black);
    destroy_ColorPtr(white);
    destroy_ColortablePtr(t);   // releases white
    wr_Destroy(w);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), live);
}

TEST(WindowsStandinMessages, UnsupportedFeatureWarningsAreFiltered)
{
    wmEnsureApplication();
    int before = wmFilteredMessageCountForTest();
    qWarning("This plugin does not support raise()");
    EXPECT_EQ(wmFilteredMessageCountForTest(), before + 1);
}

} // namespace

namespace {

TEST_F(WindowsStandin, WaitForKeyOrButtonpressTakesThePressFromTheHandlers)
{
    int downs = 0;
    static int* downsSeen = nullptr;
    downsSeen = &downs;
    wm_SetButtonDownHandler(methods, [](WindowRecord*, WindowEvent*) { ++*downsSeen; });
    wm_SetWindowRect(gWindow, Rect{100, 100, 300, 400});
    wm_ShowWindow(gWindow);
    pump();

    wmPostButtonPressForTest(gWindow, 10, 20, 3);
    WindowEvent* e = ws_WaitForKeyOrButtonpress();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(wm_get_event_type(e), wmEVENT_BUTTON_DOWN);
    EXPECT_EQ(wm_get_event_select_type(e), 4);   // right button: alt
    Point local = ws_GlobalToLocal(gWindow, get_event_point(e));
    EXPECT_EQ(local.h, 10);
    EXPECT_EQ(local.v, 20);
    EXPECT_EQ(ws_FindWindow(), gWindow);          // the pointer is at the press
    wm_free_event(e);
    EXPECT_EQ(downs, 0);

    wmPostKeyPressForTest(gWindow, 'q');
    e = ws_WaitForKeyOrButtonpress();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(wm_get_event_type(e), wmEVENT_KEY);
    EXPECT_EQ(get_event_char(e), 'q');
    wm_free_event(e);

    // Outside a wait the press goes to the handler again.
    wmPostButtonPressForTest(gWindow, 5, 5, 1);
    pump();
    EXPECT_EQ(downs, 1);
}

TEST_F(WindowsStandin, WaitForKeyOrButtonpressReturnsOnAnInterrupt)
{
    utRaiseInterrupt();
    EXPECT_EQ(ws_WaitForKeyOrButtonpress(), nullptr);
    utSetInterruptEnabled(true);
    try {
        utLongjmpIfInterruptPending();   // clears the pending interrupt
    } catch (...) {
    }
}

} // namespace

namespace {

// The list of native windows keeps the oldest-first order through removals
// anywhere in it, and a methods table that goes leaves no record pointing at it.
TEST(WindowsStandinList, RemovalsKeepTheOrderAndMethodsLeaveTheirRecords)
{
    WindowMethods* shared = wm_Create();
    std::vector<WindowRecord*> records;
    for (int i = 0; i < 50; ++i) {
        records.push_back(wr_Create(wrFIGURE_WINDOW, shared, nullptr, nullptr));
        create_common_window(records.back(), "listed");
    }
    ASSERT_EQ(wmNativeWindowCount(), 50);
    for (size_t i = 0; i < records.size(); i += 3)
        wm_DestroyWindow(records[i]);
    std::vector<WindowRecord*> expected;
    for (size_t i = 0; i < records.size(); ++i)
        if (i % 3 != 0)
            expected.push_back(records[i]);
    ASSERT_EQ(wmNativeWindowCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(wmNativeWindowAt(static_cast<int>(i)), expected[i]) << "place " << i;
    EXPECT_EQ(wmNativeWindowAt(static_cast<int>(expected.size())), nullptr);

    wm_Destroy(shared);
    for (WindowRecord* r : records) {
        EXPECT_EQ(wr_Methods(r), nullptr);
        wr_Destroy(r);
    }
    ws_ProcessPendingEvents(-1);
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

} // namespace
