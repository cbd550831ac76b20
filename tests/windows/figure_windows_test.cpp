// Figure windows through the graphics library, under the offscreen platform:
// a window per figure sized by Position, property changes reaching the window,
// the close request and its failure rules, deletion from inside the
// CloseRequestFcn, integer-handle rebinding, the resize handler, drawnow, the
// built-in menu bar and toolbar files, and pxCloseAllWindows.
//
// String callbacks run through a small C++ host: "closereq" deletes the
// object's figure, "fail" raises an error, "count" counts its runs, "keep"
// does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>

#include "test_errors.h"
#include "figure/figure.h"
#include "figure/figwin.h"
#include "include/tqpx_access.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "objects/propertymap.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"
#include "object_tree_helpers.h"

namespace {

using treetest::callbackObject;

// Drives figure objects through the built-ins and property setters, then reads the result back
// from the window record, the handle lookups and the colour table. The fixture installs evalString
// as the host's callback runner and starts the library before each case, then closes the windows
// and terminates it afterwards. A case usually makes a figure with figure(), changes it with set()
// or posts a window event, and calls pump() so that queued events are handled before it checks.
// Callback strings report back only through the counters and the two probe variables below, which
// the cases read once the callback has run.
int gCount = 0;
int gResizeRuns = 0;
// Compared by address only. The record it points to may already be freed when the case looks at
// it, so it must not be dereferenced.
WindowRecord* gProbedWindow = nullptr;
// -2 means the callback never got that far, -1 that it found no figure or window, 0 that the inner
// request was refused and 1 that it was accepted.
int gInnerClose = -2;   // what the re-entered close request answered

// An unlisted word matches no branch and does nothing, so a callback such as "keep" leaves its
// figure alone without code of its own.
void evalString(const char* code)
{
    // Building a std::string from a null pointer is undefined, so null is turned into an empty
    // text first.
    const std::string text = code ? code : "";
    GObject* object = callbackObject();
    if (text == "closereq") {
        if (object)
            oxdDeleteObject(object);
    } else if (text == "fail") {
        nxErrMsgTxt("the close request failed");
    } else if (text == "count") {
        ++gCount;
    } else if (text == "resized") {
        ++gResizeRuns;
    } else if (text == "reenter") {
        // The close request asked again from inside itself: refused, once.
        ++gCount;
        // The object running the callback may be the figure itself or one of its descendants, so
        // the figure is looked up and not assumed.
        GObject* f = object ? get_parent_figure(object) : nullptr;
        gInnerClose = f && gf_window(f) ? (figwinCloseRequest(gf_window(f)) ? 1 : 0) : -1;
    } else if (text == "probewindow") {
        // A child's DeleteFcn during its figure's deletion: the figure's window
        // is still there (hidden), freed only with the figure's record.
        GObject* f = object ? get_parent_figure(object) : nullptr;
        gProbedWindow = f ? gf_window(f) : nullptr;
        ++gCount;
    }
}

class FigureWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        // Value-initialised, so every hook other than evalString stays zero.
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        pxInitialize();
        // Only the two counters are reset here. A case that reads gProbedWindow or gInnerClose has
        // to set its own starting value first.
        gCount = 0;
        gResizeRuns = 0;
    }
    void TearDown() override
    {
        // The answer is ignored: a case may leave a visible figure whose callback keeps it, which
        // makes this return true, and the library is terminated all the same.
        pxCloseAllWindows();
        pxTerminate();
    }

    // figure, figure(h) through the built-in; answers the figure.
    static GObject* figure(double wanted = -1.0)
    {
        nxArray* out[1] = {nullptr};
        // A negative number stands for no argument: the input count is then 0 and in[0] stays
        // null. Zero counts as a given handle and is passed on.
        nxArray* in[1] = {wanted >= 0.0 ? nxCreateDoubleScalar(wanted) : nullptr};
        pxFigure(1, out, wanted >= 0.0 ? 1 : 0, in);
        // The built-in returns a handle number, not a pointer, so it is resolved to the object
        // before the array that holds it is destroyed.
        GObject* f = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        nxDestroyArray(in[0]);
        return f;
    }
    // Takes ownership of value and destroys it after the store, so callers can pass a freshly made
    // array inline and must not use or free it afterwards.
    static void set(GObject* f, const char* name, nxArray* value)
    {
        GO_Set(f, name, value);
        nxDestroyArray(value);
    }
    // The order is x, y, width, height, as the Position property wants it. Rect, in contrast,
    // holds edges, so the two must not be mixed.
    static nxArray* rect(double x, double y, double w, double h)
    {
        nxArray* a = nxCreateDoubleMatrix(1, 4);
        double* p = nxGetPr(a);
        p[0] = x;
        p[1] = y;
        p[2] = w;
        p[3] = h;
        return a;
    }
    // Handling one event can queue another, so several passes are made; a check that follows a
    // property change or a posted event should come after this call.
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    }
};

// Window rectangles are half open, with right and bottom one past the last pixel: a window 300
// wide whose left edge is 49 has its right edge at 349.
int width(Rect r) { return r.right - r.left; }
int height(Rect r) { return r.bottom - r.top; }

// The record and its system window are there as soon as figure() returns; size, place and
// visibility are compared only after the events have been handled.
TEST_F(FigureWindows, NewFigureGetsAWindowOfItsPositionSize)
{
    GObject* f = figure();
    ASSERT_NE(f, nullptr);
    WindowRecord* w = gf_window(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(wr_HasSystemWindow(w));
    EXPECT_EQ(win_to_figure(w), f);
    pump();
    // Taken from the figure in pixels and as edges, so it can be compared edge by edge with what
    // the window reports, with no conversion in the test.
    const Rect wanted = gf_PixelPositionFast(f);
    const Rect got = wm_GetWindowRect(w);
    EXPECT_EQ(width(got), width(wanted));
    EXPECT_EQ(height(got), height(wanted));
    EXPECT_EQ(got.top, wanted.top);
    EXPECT_EQ(got.left, wanted.left);
    EXPECT_EQ(wmCanvasWidthForTest(w), width(wanted));
    EXPECT_EQ(wmCanvasHeightForTest(w), height(wanted));
    EXPECT_TRUE(wm_IsWindowVisible(w));
    // The number is the figure's handle. It is 1 because the fixture restarts the library, which
    // makes this the first figure.
    EXPECT_STREQ(wm_GetWindowTitle(w), "Figure No. 1");
    // Black and white are fixed colours of the window's colour table.
    EXPECT_GE(get_ColortablePtr_fixed_length(figure_get_ColortablePtr(f)), 2);
}

TEST_F(FigureWindows, PositionNameNumberTitleAndVisibleReachTheWindow)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    pump();

    set(f, "Position", rect(50, 60, 300, 200));
    pump();
    Rect got = wm_GetWindowRect(w);
    EXPECT_EQ(width(got), 300);
    EXPECT_EQ(height(got), 200);
    EXPECT_EQ(got.left, 49);   // 1-based x
    EXPECT_EQ(wmCanvasWidthForTest(w), 300);
    EXPECT_EQ(wmCanvasHeightForTest(w), 200);

    struct Case {
        const char* property;
        const char* value;
        const char* title;
    };
    // The rows build on each other, so their order matters. After Name is "data", switching
    // NumberTitle off leaves "data"; clearing Name then leaves an empty title; switching the
    // number back on gives "Figure No. 1" with no colon, since there is no name to follow it.
    const Case cases[] = {
        {"Name", "data", "Figure No. 1: data"},
        {"NumberTitle", "off", "data"},
        {"Name", "", ""},
        {"NumberTitle", "on", "Figure No. 1"},
    };
    for (const Case& c : cases) {
        set(f, c.property, nxCreateString(c.value));
        // Read without a pump: the title has to reach the window within the property store itself.
        EXPECT_STREQ(wm_GetWindowTitle(w), c.title) << c.property << " = " << c.value;
    }

    set(f, "Visible", nxCreateString("off"));
    pump();
    EXPECT_FALSE(wm_IsWindowVisible(w));
    set(f, "Visible", nxCreateString("on"));
    pump();
    EXPECT_TRUE(wm_IsWindowVisible(w));
    // Hiding and showing again must not bring back the default size or lose the canvas, so the
    // sizes set before the hiding are checked once more.
    got = wm_GetWindowRect(w);
    EXPECT_EQ(width(got), 300);
    EXPECT_EQ(height(got), 200);
    EXPECT_EQ(wmCanvasWidthForTest(w), 300);
    EXPECT_EQ(wmCanvasHeightForTest(w), 200);
}

TEST_F(FigureWindows, DeletingTheFigureDestroysItsWindow)
{
    GObject* f = figure();
    GObject* g = figure();
    pump();
    EXPECT_EQ(wmNativeWindowCount(), 2);
    // Saved before the deletion, because f must not be read afterwards; the lookup below needs
    // only the number.
    const double h = f->header.handle;
    oxdDeleteObject(f);
    pump();
    EXPECT_EQ(wmNativeWindowCount(), 1);
    EXPECT_EQ(displayMgrLookup(h), nullptr);
    // The second figure shows that the deletion took one window and its record, not those of its
    // neighbour.
    EXPECT_NE(gf_window(g), nullptr);
}

TEST_F(FigureWindows, ClosingTheWindowRunsTheDefaultCloseRequestWhichDeletesTheFigure)
{
    GObject* f = figure();
    const double h = f->header.handle;
    pump();
    // This only queues the request. The callback runs inside the next pump, so the figure still
    // exists between the two calls.
    wmPostCloseRequestForTest(gf_window(f));
    pump();
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

TEST_F(FigureWindows, ACloseRequestThatKeepsTheFigureAllowsTheNextOne)
{
    GObject* f = figure();
    set(f, "CloseRequestFcn", nxCreateString("count"));
    pump();
    WindowRecord* w = gf_window(f);
    wmPostCloseRequestForTest(w);
    pump();
    // The second request is the real check: if the first run left the window marked as closing,
    // this one would be refused and gCount would stay at 1.
    wmPostCloseRequestForTest(w);
    pump();
    EXPECT_EQ(gCount, 2);
    EXPECT_EQ(gf_window(f), w);
    EXPECT_TRUE(wm_IsWindowVisible(w));
    EXPECT_FALSE(gwcd_CloseRequestActive(w));
}

TEST_F(FigureWindows, AFailingCloseRequestLeavesTheFigureDeletedAtExit)
{
    GObject* f = figure();
    const double h = f->header.handle;
    set(f, "CloseRequestFcn", nxCreateString("fail"));
    // The answer says whether the callback ran to its end, not whether the figure is gone: a
    // callback that finishes but keeps its figure answers true, as the re-entry case below shows.
    EXPECT_FALSE(figwinCloseRequest(gf_window(f)));   // the run failed: not closed
    EXPECT_EQ(handle2pointer(h), f);
    // The walk over all figures is stricter than a single request: it deletes a figure whose
    // callback raises an error. False means that no visible figure held the walk up.
    EXPECT_FALSE(pxCloseAllWindows());
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

TEST_F(FigureWindows, CloseAllWindowsClosesEveryFigure)
{
    figure();
    figure();
    GObject* third = figure();
    set(third, "Visible", nxCreateString("off"));
    pump();
    // Still 3 with one figure hidden: hiding a window does not destroy it, so the walk has to
    // close hidden figures as well.
    EXPECT_EQ(wmNativeWindowCount(), 3);
    EXPECT_FALSE(pxCloseAllWindows());
    EXPECT_EQ(get_root_CurrentFigureDontCreate(get_root_object()), nullptr);
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

TEST_F(FigureWindows, IntegerHandleRebindingKeepsTheWindow)
{
    GObject* f = figure(7.0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->header.handle, 7.0);
    WindowRecord* w = gf_window(f);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(wm_GetWindowTitle(w), "Figure No. 7");
    EXPECT_EQ(displayMgrLookup(7.0), figureDisplayRecord(f));

    // figure(7) again finds the same figure and window.
    EXPECT_EQ(figure(7.0), f);
    EXPECT_EQ(gf_window(f), w);

    // IntegerHandle off moves the record to the new handle; the title follows.
    set(f, "IntegerHandle", nxCreateString("off"));
    const double h = f->header.handle;
    // Integer handles belong to numbered figures. Switching IntegerHandle off must give a handle
    // with a fractional part, which differs from its own floor.
    EXPECT_NE(h, std::floor(h));
    EXPECT_EQ(gf_window(f), w);
    // The old number must stop resolving while the new one finds the same display record, so the
    // record is moved and not duplicated.
    EXPECT_EQ(displayMgrLookup(7.0), nullptr);
    EXPECT_EQ(displayMgrLookup(h), figureDisplayRecord(f));
    char expected[64];
    // The title shows nine significant digits, so the expected text has to be formatted with the
    // same precision to match a fractional handle.
    std::snprintf(expected, sizeof expected, "Figure No. %.9g", h);
    EXPECT_STREQ(wm_GetWindowTitle(w), expected);
}

TEST_F(FigureWindows, UserResizeUpdatesPositionAndRunsResizeFcnAfterTheFirstSizing)
{
    GObject* f = figure();
    set(f, "ResizeFcn", nxCreateString("resized"));
    pump();
    // The first sizing of a window (no rectangle seen yet) stores the size and
    // runs no ResizeFcn, whenever it comes.
    FigureData* d = figureData(f);
    // The pump above has already sized the window. Zeroing both remembered rectangles puts the
    // figure back to the state in which no size has been seen, so the next resize counts as the
    // first.
    std::fill(d->lastWindowRect, d->lastWindowRect + 4, 0);
    std::fill(d->lastOuterRect, d->lastOuterRect + 4, 0);
    wmUserResizeForTest(gf_window(f), 240, 170);
    pump();
    EXPECT_EQ(gResizeRuns, 0) << "the window's first sizing runs no ResizeFcn";
    nxArray* first = GO_Get(f, "Position");
    EXPECT_EQ(nxGetPr(first)[2], 240.0);
    EXPECT_EQ(nxGetPr(first)[3], 170.0);
    nxDestroyArray(first);
    set(f, "Position", rect(20, 20, 200, 150));
    pump();
    EXPECT_EQ(gResizeRuns, 1) << "a new size from Position is a resize like any other";
    // From here only the difference counts: the user's resize to 260 by 180 must add exactly one
    // run to those already made.
    const int runsAfterShow = gResizeRuns;
    WindowRecord* w = gf_window(f);
    wmUserResizeForTest(w, 260, 180);
    pump();
    nxArray* pos = GO_Get(f, "Position");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(nxGetPr(pos)[2], 260.0);
    EXPECT_EQ(nxGetPr(pos)[3], 180.0);
    nxDestroyArray(pos);
    EXPECT_EQ(gResizeRuns, runsAfterShow + 1);
    // The window is not pushed back by its own Position update.
    EXPECT_EQ(wmCanvasWidthForTest(w), 260);
    EXPECT_FALSE(gwcd_ResizeFcnActive(w));
}

TEST_F(FigureWindows, DrawnowFormsProcessEventsAndRefuseOtherWords)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    pump();
    // Leaves a repaint pending by hand, so that the cleared flag after drawnow is the work of
    // drawnow and not of the earlier pump.
    wm_CauseExpose(w);
    pxDrawnow(0, nullptr, 0, nullptr);
    EXPECT_FALSE(wm_IsExposePending(w));

    wm_CauseExpose(w);
    nxArray* expose = nxCreateString("expose");
    pxDrawnow(0, nullptr, 1, &expose);
    EXPECT_FALSE(wm_IsExposePending(w));

    set(f, "Visible", nxCreateString("off"));
    wm_CauseExpose(w);   // a hidden window keeps it pending ...
    pump();
    EXPECT_TRUE(wm_IsExposePending(w));
    nxArray* discard = nxCreateString("discard");
    pxDrawnow(0, nullptr, 1, &discard);   // ... until it is discarded
    EXPECT_FALSE(wm_IsExposePending(w));

    nxArray* other = nxCreateString("later");
    // errorOf answers "(no error)" when nothing was raised, so this asks only that some error
    // occurs and does not tie the test to its wording.
    EXPECT_NE(errorOf([&] { pxDrawnow(0, nullptr, 1, &other); }), "(no error)");
    // Both words are valid on their own, so the refusal can only come from their number. The
    // arrays are used again here, which is why they are freed at the very end.
    nxArray* two[2] = {expose, discard};
    EXPECT_NE(errorOf([&] { pxDrawnow(0, nullptr, 2, two); }), "(no error)");
    nxDestroyArray(expose);
    nxDestroyArray(discard);
    nxDestroyArray(other);
}

TEST_F(FigureWindows, BuiltinToolFilesAreFoundBesideTheLibraryAndKept)
{
    EXPECT_FALSE(figwinLocateFigFile("FigureMenuBar.fig").empty());
    EXPECT_FALSE(figwinLocateFigFile("FigureToolBar.fig").empty());
    EXPECT_TRUE(figwinLocateFigFile("NoSuchFile.fig").empty());
    // A missing file answers null and raises no error, so callers have to test the result before
    // they use it.
    EXPECT_EQ(figwinReadFigFile("NoSuchFile.fig"), nullptr);
    nxArray* menus = figwinReadFigFile("FigureMenuBar.fig");
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(nxIsStruct(menus));
    EXPECT_GE(nxGetNumberOfElements(menus), 2u);
    // A negative field number means that the structure has no such field, so each of the five must
    // answer zero or more.
    for (const char* field : {"type", "handle", "properties", "children", "special"})
        EXPECT_GE(nxGetFieldNumber(menus, field), 0) << field;
    nxDestroyArray(menus);

    // A figure with MenuBar figure and FigureTools on keeps both structures.
    figure();
    EXPECT_NE(figwinBuiltinMenuStructure(), nullptr);
    EXPECT_NE(figwinBuiltinToolBarStructure(), nullptr);
}

TEST_F(FigureWindows, RecordAccessorsAnswerNothingWithoutARecord)
{
    EXPECT_EQ(gf_window(nullptr), nullptr);
    EXPECT_EQ(gf_RenderEngineState(nullptr), -1);
    EXPECT_FALSE(gwcd_CloseRequestActive(nullptr));
    // Neither handle is known, so there is nothing to move: the call answers false and makes no
    // record.
    EXPECT_FALSE(displayMgrRebindHandle(12345.0, 12346.0));
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    sf_RenderEngineState(f, 5);
    EXPECT_EQ(gf_RenderEngineState(f), 5);
    WindowEvent e{};
    e.type = wmEVENT_BUTTON_DOWN;
    e.v = 3;
    swcd_ButtonDownEvent(w, &e);
    // Changing the local event after the store tells a stored copy from a stored pointer: with a
    // pointer the next check would see 4 and not 3.
    e.v = 4;
    EXPECT_EQ(gwcd_ButtonDownEvent(w)->v, 3);   // a copy
    swcd_ButtonDownEvent(w, nullptr);
    EXPECT_EQ(gwcd_ButtonDownEvent(w), nullptr);
    // The order of these two checks matters: asking whether a rebuild is active leaves the mark
    // that the next line reads.
    EXPECT_FALSE(gf_MenuRebuildActive(f->header.handle));
    EXPECT_TRUE(gf_MenuRebuildPending(f->header.handle));   // asked while none was active
    EXPECT_FALSE(gf_IsKvetaFigure(f));
}

TEST_F(FigureWindows, WindowStyleAndResizeReachTheWindow)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    set(f, "WindowStyle", nxCreateString("modal"));
    // Read with no pump in between, here and for Resize, so the setters must pass these two on to
    // the window directly. Each is switched there and back to cover both directions.
    EXPECT_EQ(wm_GetWindowStyle(w), 1);
    set(f, "WindowStyle", nxCreateString("normal"));
    EXPECT_EQ(wm_GetWindowStyle(w), 0);
    set(f, "Resize", nxCreateString("off"));
    EXPECT_FALSE(wm_GetWindowResize(w));
    set(f, "Resize", nxCreateString("on"));
    EXPECT_TRUE(wm_GetWindowResize(w));
}

TEST_F(FigureWindows, ALayoutToolFigureIgnoresVisibleAndWindowStyleAtTheWindow)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    pump();
    // The presence of this instance property is what makes the figure count as such a figure; a
    // plain one answers false, as the accessor case shows.
    oxiAddInstanceProperty(f->oxi, new OXInstancePropInfo("__KVETAFigure"));
    ASSERT_TRUE(gf_IsKvetaFigure(f));
    set(f, "Visible", nxCreateString("off"));
    pump();
    EXPECT_TRUE(wm_IsWindowVisible(w));
    set(f, "WindowStyle", nxCreateString("modal"));
    EXPECT_EQ(wm_GetWindowStyle(w), 0);
}

TEST_F(FigureWindows, AZeroHeightWindowLeavesPositionAndRunsNoResizeFcn)
{
    GObject* f = figure();
    set(f, "ResizeFcn", nxCreateString("resized"));
    set(f, "Position", rect(20, 20, 200, 150));
    pump();
    // Setting Position may itself run the ResizeFcn, so the count is taken after it and only later
    // runs would show.
    const int runs = gResizeRuns;
    wmUserResizeForTest(gf_window(f), 200, 0);
    pump();
    nxArray* pos = GO_Get(f, "Position");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(nxGetPr(pos)[2], 200.0);
    // The height is the telling value: the width was 200 before and after the resize, while a
    // height taken from the window would read 0 here and not 150.
    EXPECT_EQ(nxGetPr(pos)[3], 150.0);
    nxDestroyArray(pos);
    EXPECT_EQ(gResizeRuns, runs);
}

TEST_F(FigureWindows, ColormapReachesTheColourTableOnlyWhenItChanges)
{
    GObject* f = figure();
    ColortablePtr t = figure_get_ColortablePtr(f);
    const int before = get_ColortablePtr_colormap_length(t);
    EXPECT_GT(before, 0);
    // Cleared first, because making the figure may have set the mark. Storing the same map again
    // must then leave it clear.
    sf_PaletteChanged(f, false);
    nxArray* current = GO_Get(f, "Colormap");
    GO_Set(f, "Colormap", current);
    nxDestroyArray(current);
    EXPECT_FALSE(gf_PaletteChanged(f));

    nxArray* two = nxCreateDoubleMatrix(2, 3);
    // Stored by column: the two reds, then the two greens, then the two blues. The rows are
    // therefore (0,0,0) and (1,1,1), black and white.
    const double values[6] = {0, 1, 0, 1, 0, 1};
    std::copy(values, values + 6, nxGetPr(two));
    set(f, "Colormap", two);
    EXPECT_TRUE(gf_PaletteChanged(f));
    ASSERT_EQ(get_ColortablePtr_colormap_length(t), 2);
    // Element 1 is the red of the second row when the data is kept by column. Kept by row it would
    // be the green of the first row, which is 0, so this checks the layout as well as the value.
    EXPECT_EQ(get_ColortablePtr_colormap_data(t)[1], 1.0);
}

TEST_F(FigureWindows, FixedColorsAreTheColourTablesFixedColours)
{
    GObject* f = figure();
    ColortablePtr t = figure_get_ColortablePtr(f);
    nxArray* fixed = GO_Get(f, "FixedColors");
    ASSERT_NE(fixed, nullptr);
    const size_t rows = nxGetM(fixed);
    EXPECT_EQ(rows, static_cast<size_t>(get_ColortablePtr_fixed_length(t)));
    bool black = false, white = false;
    const double* p = nxGetPr(fixed);
    for (size_t i = 0; i < rows; ++i) {
        // A row's components lie rows elements apart. With two rows, the second colour is made of
        // elements 1, 3 and 5.
        black = black || (p[i] == 0 && p[rows + i] == 0 && p[2 * rows + i] == 0);
        white = white || (p[i] == 1 && p[rows + i] == 1 && p[2 * rows + i] == 1);
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
    nxDestroyArray(fixed);
}

TEST_F(FigureWindows, MovingTheWindowUpdatesPositionWithoutResizeFcn)
{
    GObject* f = figure();
    set(f, "ResizeFcn", nxCreateString("resized"));
    set(f, "Position", rect(20, 20, 200, 150));
    pump();
    const int runs = gResizeRuns;
    WindowRecord* w = gf_window(f);
    // Changes the place only. Position has to follow, with its size still 200 by 150, and the run
    // count must stay where it was after the sizing above.
    wmUserMoveForTest(w, 100, 120);
    pump();
    const Rect moved = wm_GetWindowRect(w);
    EXPECT_EQ(moved.left, 100);
    EXPECT_EQ(moved.top, 120);
    const Rect position = gf_PixelPositionFast(f);
    EXPECT_EQ(position.left, 100);
    EXPECT_EQ(position.top, 120);
    EXPECT_EQ(width(position), 200);
    EXPECT_EQ(height(position), 150);
    EXPECT_EQ(gResizeRuns, runs);
}

TEST_F(FigureWindows, OuterPositionPlacesTheWholeWindow)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    pump();
    set(f, "OuterPosition", rect(30, 40, 320, 240));
    pump();
    const Rect wanted = gf_PixelOuterPositionFast(f);
    const Rect outer = wm_GetWindowOuterRect(w);
    EXPECT_EQ(outer.left, wanted.left);
    EXPECT_EQ(outer.top, wanted.top);
    EXPECT_EQ(width(outer), 320);
    EXPECT_EQ(height(outer), 240);
    EXPECT_EQ(wm_GetPositionMode(w), 1);
    // Position follows the window's inner rectangle (inside the frame).
    const Rect inner = wm_GetWindowRect(w);
    // Compared with the window's own inner rectangle and not with fixed numbers, because how much
    // the frame takes off the 320 by 240 is the platform's affair.
    const Rect position = gf_PixelPositionFast(f);
    EXPECT_EQ(width(position), width(inner));
    EXPECT_EQ(height(position), height(inner));
}

// Counts the framework's pre-set and post-set events of one property of one
// interface, with the property's value as the listeners see it.
class SetEventCounter : public OXListener {
public:
    // rectValued: the property's values are rectangles (kept in preValue).
    SetEventCounter(OXInterface* iface, const char* property, bool rectValued = true)
        : fProperty(property), fRectValued(rectValued)
    {
        // The counter listens for both kinds of event on the whole interface; eventFired picks out
        // the one property by name.
        iface->addListener(this, nullptr, &propertyPreSetEvent);
        iface->addListener(this, nullptr, &propertyPostSetEvent);
    }
    bool eventFired(OXEvent* event) override
    {
        // Events with no property information or about another property are passed over, but still
        // answered with true like the counted ones.
        if (!event->getPropInfo() || fProperty != event->getPropInfo()->getName())
            return true;
        auto* set = dynamic_cast<OXPropertySetEvent*>(event);
        if (event->getEventKind() == oxEVENT_PROPERTY_PRE_SET) {
            ++pre;
            if (fRectValued && set && set->getNewValue())
                preValue = *static_cast<const RealRect*>(set->getNewValue());
            // Reads the root's Units, whichever property is being counted, at the moment of the
            // pre-set event, which shows whether the store has already happened.
            unitsAtPre = goGetInt(get_root_object(), "Units");
        } else if (event->getEventKind() == oxEVENT_PROPERTY_POST_SET) {
            ++post;
        }
        return true;
    }
    int pre = 0;
    int post = 0;
    // -1 means that no pre-set event was heard.
    int unitsAtPre = -1;
    RealRect preValue{0, 0, 0, 0};

private:
    std::string fProperty;
    bool fRectValued;
};

// ScreenSize depends on Units: its listeners hear the change, the pre-set
// event carrying the size in the new units while Units is still the old.
TEST_F(FigureWindows, RootUnitsAnnounceTheScreenSize)
{
    GObject* root = get_root_object();
    SetEventCounter heard(root->oxi, "ScreenSize");
    set(root, "Units", nxCreateString("normalized"));
    EXPECT_EQ(heard.pre, 1);
    EXPECT_EQ(heard.post, 1);
    EXPECT_EQ(heard.unitsAtPre, 4) << "pixels until the store";
    // In normalized units the whole screen measures 1 by 1, so the announced value is already
    // converted although Units was still 4 when it arrived.
    EXPECT_DOUBLE_EQ(heard.preValue.width, 1.0);
    EXPECT_DOUBLE_EQ(heard.preValue.height, 1.0);
    EXPECT_EQ(goGetInt(root, "Units"), 2);
    set(root, "Units", nxCreateString("pixels"));
}

// Making a hidden figure current shows it through its Visible setter: the
// framework hears Visible, and the window is shown.
TEST_F(FigureWindows, MakingAHiddenFigureCurrentShowsIt)
{
    GObject* f = figure();
    // Made second so that g is the current figure; otherwise asking for f below would not change
    // which figure is current.
    GObject* g = figure();
    set(f, "Visible", nxCreateString("off"));
    pump();
    WindowRecord* w = gf_window(f);
    ASSERT_FALSE(wm_IsWindowVisible(w));
    // Attached after the figure was hidden, so the one post-set event counted below can only come
    // from the showing.
    SetEventCounter heard(f->oxi, "Visible", false);
    EXPECT_EQ(figure(f->header.handle), f);
    pump();
    EXPECT_EQ(heard.post, 1);
    EXPECT_EQ(goGetInt(f, "Visible"), 1);
    EXPECT_TRUE(wm_IsWindowVisible(w));
    EXPECT_NE(g, f);
}

// The window code's property map "Figure": fixed client indices for 25
// figure properties, in their order.
TEST_F(FigureWindows, FigurePropertyMapGivesTheWindowCodeFixedIndices)
{
    GObject* f = figure();
    const PropertyMap* map = figwinPropertyMap();
    ASSERT_NE(map, nullptr);
    const char* const names[] = {
        "WindowStyle", "Position", "OuterPosition", "ActivePositionProperty", "Colormap", "Dithermap",
        "FixedColors", "Resize", "Renderer", "RendererMode", "BackingStore", "DoubleBuffer", "Pointer",
        "PointerShapeCData", "PointerShapeHotSpot", "MenuBar", "ToolBar", "Visible", "MinColormap", "Color",
        "Children", "Name", "NumberTitle", "ShareColors", "IntegerHandle"};
    // Asserted before the loop, which relies on the map and the name list having the same length.
    ASSERT_EQ(propertyMapCount(map), 25);
    EXPECT_EQ(propertyMapClass(map), FIGURE_object);
    for (int32_t i = 0; i < 25; ++i) {
        // Goes from client index to the class's own property number and compares the names there.
        // The position in the list is the index itself: "Name" must be at 21, so moving an entry
        // breaks the window code's constants.
        const int32_t p = propertyMapToProperty(map, i);
        ASSERT_GE(p, 0) << names[i];
        EXPECT_STREQ(f->classTable->records[p]->name, names[i]);
    }
    set(f, "Name", nxCreateString("mapped"));
    // The pointer is on loan: it is read first and then handed back through the same map and index
    // it was fetched with.
    char* name = static_cast<char*>(pmoGetPointer(f, map, fmName));
    EXPECT_STREQ(name, "mapped");
    pmoReleasePointer(f, map, fmName, name);
}

// Deleting a figure: its Color is set to none through the framework (the
// listeners hear it), and the window stays, hidden, while the children are
// deleted; the figure's own destruction frees it.
TEST_F(FigureWindows, DeletedFigureDropsItsColourAndKeepsItsWindowForItsChildren)
{
    GObject* f = figure();
    set(f, "Color", nxCreateString("red"));
    pump();
    auto* child = static_cast<GObject*>(utCreateTQObject(AXES_object));
    // The parent link has to be in place before the deletion, since the child's callback climbs it
    // to find the figure and its window.
    oxiSetParent(child->oxi, f->oxi);
    oxiActivate(child->oxi);
    set(child, "DeleteFcn", nxCreateString("probewindow"));
    WindowRecord* w = gf_window(f);
    const double h = f->header.handle;
    SetEventCounter heard(f->oxi, "Color");
    gProbedWindow = nullptr;
    oxdDeleteObject(f);
    EXPECT_EQ(heard.pre, 1) << "Color set to none through the map";
    EXPECT_EQ(heard.post, 1);
    // Shows that the probe ran exactly once. Without it, a null gProbedWindow could not be told
    // from a callback that never ran.
    EXPECT_EQ(gCount, 1);
    EXPECT_EQ(gProbedWindow, w) << "the window outlives the children's deletion";
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(displayMgrLookup(h), nullptr);
    pump();
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

// The shut-down walk answers true as soon as a visible figure survives its
// close request; a hidden survivor is passed over (moved after the cursor)
// and a figure whose close request deletes it is gone.
TEST_F(FigureWindows, CloseAllWindowsAnswersTrueWhenAVisibleFigureSurvives)
{
    GObject* visibleKept = figure();
    set(visibleKept, "CloseRequestFcn", nxCreateString("count"));
    GObject* closes = figure();   // the default close request deletes it
    GObject* hiddenKept = figure();
    set(hiddenKept, "CloseRequestFcn", nxCreateString("count"));
    set(hiddenKept, "Visible", nxCreateString("off"));
    pump();
    // The handles are saved before the walk because one of the figures is deleted by it and its
    // object must not be read afterwards.
    const double v = visibleKept->header.handle, c = closes->header.handle, h = hiddenKept->header.handle;
    EXPECT_TRUE(pxCloseAllWindows());
    EXPECT_EQ(gCount, 2) << "both kept figures had their close request";
    EXPECT_EQ(handle2pointer(v), visibleKept);
    EXPECT_EQ(handle2pointer(h), hiddenKept) << "a hidden figure that keeps itself survives the walk";
    EXPECT_EQ(handle2pointer(c), nullptr);
    EXPECT_TRUE(wm_IsWindowVisible(gf_window(visibleKept)));
    // Nothing visible left to keep: the walk goes through and answers false.
    set(visibleKept, "Visible", nxCreateString("off"));
    // Both figures keep themselves again, yet the answer is now false, since it depends on
    // visibility and not on survival. Their callbacks are then switched to "closereq" so that the
    // fixture's closing walk can delete them.
    EXPECT_FALSE(pxCloseAllWindows());
    set(visibleKept, "CloseRequestFcn", nxCreateString("closereq"));
    set(hiddenKept, "CloseRequestFcn", nxCreateString("closereq"));
}

// A CloseRequestFcn that asks for its own window's close request again gets
// false at once: it runs once, the figure stays, and the next request runs.
TEST_F(FigureWindows, ACloseRequestReenteredFromItsOwnCallbackIsRefused)
{
    GObject* f = figure();
    set(f, "CloseRequestFcn", nxCreateString("reenter"));
    pump();
    WindowRecord* w = gf_window(f);
    gInnerClose = -2;
    // True although the figure stays: the outer callback ran to its end. Only the inner request is
    // refused, and without that refusal the callback would call itself without end.
    EXPECT_TRUE(figwinCloseRequest(w));
    EXPECT_EQ(gCount, 1) << "the callback ran once";
    EXPECT_EQ(gInnerClose, 0) << "the inner request answered false";
    // The mark belongs to the outer request: it is dropped when that one finishes, which is what
    // lets the next request below run and bring gCount to 2.
    EXPECT_FALSE(gwcd_CloseRequestActive(w));
    EXPECT_EQ(gf_window(f), w);
    EXPECT_TRUE(figwinCloseRequest(w));
    EXPECT_EQ(gCount, 2);
    set(f, "CloseRequestFcn", nxCreateString("closereq"));
}

} // namespace
