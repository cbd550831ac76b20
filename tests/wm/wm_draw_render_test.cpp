// GO_Render and the figure redraw over the drawing stand-in, under the
// offscreen platform, with a test child class whose Render paints a square
// (or the whole window) in red: an EraseMode "xor" child is drawn in draw
// mode 2 against the colour under it, drawn twice it leaves the back buffer
// as it was, and the normal mode comes back also when its drawing fails; the
// figure's window becomes current; the redraw erases, routes to the
// off-screen image and blits, counts the axes, and clips to the update region
// itself (not its bounding rectangle).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "figure_calls.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"

namespace {

constexpr long kRed = 0xFF0000L;
constexpr long kBlue = 0x0000FFL;
constexpr long kGreen = 0x00FF00L;

// What the test child's Render saw, and what it does.
struct RenderProbe {
    int calls = 0;
    int drawMode = -1;
    WindowRecord* current = nullptr;
    bool whole = false;   // paint the whole window, not the square
    bool fail = false;    // raise an error after painting
};
RenderProbe gProbe;

void childRender(GObject* o, int, GOTransformResult*, int)
{
    ++gProbe.calls;
    WindowRecord* w = gf_window(get_parent_figure(o));
    gProbe.drawMode = wm_GetDrawMode(w);
    gProbe.current = get_current_Window();
    ColorPtr red = create_ColorPtr();
    set_ColorPtr_rgb(red, 1.0, 0.0, 0.0);
    wm_SetFGColorPtr(w, red);
    destroy_ColorPtr(red);
    wm_PaintRect(w, gProbe.whole ? Rect{0, 0, 10000, 10000} : Rect{5, 5, 14, 14});
    if (gProbe.fail)
        nxErrMsgTxt("child drawing failed");
}
GOTransformResult* childTransform(GObject*, int, void*) { return nullptr; }
void childDestroy(GObject*) {}

const GOClassFcns* childClassFcns()
{
    static GOClassFcns* t = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Transform(t, childTransform);
        sfn_Render(t, childRender);
        sfn_Destroy(t, childDestroy);
        return t;
    }();
    return t;
}

class WmDrawRender : public ::testing::Test, public FigureCalls {
protected:
    void SetUp() override
    {
        gProbe = RenderProbe{};
        nxEnterNewArrayListContext();
        pxInitialize();
        f = figure();
        set(f, "Color", rgb(0, 0, 1));
        pump();
        w = gf_window(f);
        ASSERT_NE(w, nullptr);
        child = goBareCreate(LINE_object);
        sgo_classfcns(child, childClassFcns());
        goSetParent(child, f);
    }
    void TearDown() override
    {
        wmSetRecordingForTest(false);
        pxCloseAllWindows();
        pxTerminate();
        nxExitArrayListContext();
    }
    // The whole figure redrawn at once (its update region the whole window).
    void redraw()
    {
        GO_InvalObject(f);
        figure_Render(f, 1, nullptr, 0);
    }
    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < wmRecordCountForTest(); ++i)
            lines.emplace_back(wmRecordForTest(i));
        return lines;
    }

    GObject* f = nullptr;
    WindowRecord* w = nullptr;
    GObject* child = nullptr;
};

TEST_F(WmDrawRender, XorChildDrawsAgainstTheColourUnderItAndTwiceRestores)
{
    sgo_EraseMode(child, 2);
    gProbe.whole = false;
    wmEnsureSurface(w);
    w->surface.fill(QColor(0, 0, 255));   // the figure colour
    w->surface.setPixel(7, 7, 0xFF00FF00u);
    const QImage before = w->surface.copy();
    set_current_Window(nullptr);
    GO_Render(child, 0, nullptr, 0);
    EXPECT_EQ(gProbe.calls, 1);
    EXPECT_EQ(gProbe.drawMode, wmDRAW_XOR);
    EXPECT_EQ(gProbe.current, w) << "the figure's window is current while it draws";
    EXPECT_EQ(wm_GetDrawMode(w), wmDRAW_NORMAL) << "the normal mode comes back";
    // Over the figure colour the child shows in its own colour; elsewhere the
    // colour is combined with what lies there.
    EXPECT_EQ(redrawSurfacePixel(w, 10, 10), kRed);
    EXPECT_EQ(redrawSurfacePixel(w, 7, 7), static_cast<long>(0x00FF00u ^ 0xFF0000u ^ 0x0000FFu));
    EXPECT_EQ(redrawSurfacePixel(w, 15, 15), kBlue) << "outside the square";
    GO_Render(child, 0, nullptr, 0);
    EXPECT_EQ(w->surface, before);
}

TEST_F(WmDrawRender, NormalChildDrawsInTheNormalModeAndAFailureStillRestoresIt)
{
    struct Case {
        const char* name;
        int eraseMode;
        bool fail;
        int modeInside;
    };
    const Case cases[] = {{"normal", 0, false, wmDRAW_NORMAL}, {"xor, failing", 2, true, wmDRAW_XOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sgo_EraseMode(child, c.eraseMode);
        gProbe.fail = c.fail;
        std::string error = "(none)";
        try {
            GO_Render(child, 0, nullptr, 0);
        } catch (const nxError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.fail ? "child drawing failed" : "(none)");
        EXPECT_EQ(gProbe.drawMode, c.modeInside);
        EXPECT_EQ(wm_GetDrawMode(w), wmDRAW_NORMAL);
    }
}

TEST_F(WmDrawRender, RedrawErasesRoutesOffscreenBlitsAndCountsTheChildren)
{
    for (int doubleBuffer : {0, 1}) {
        SCOPED_TRACE(doubleBuffer);
        set(f, "DoubleBuffer", nxCreateString(doubleBuffer ? "on" : "off"));
        pump();
        wmSetRecordingForTest(true);
        redraw();
        wmSetRecordingForTest(false);
        const std::vector<std::string> lines = log();
        std::vector<std::string> wanted = {"wm_SetLineJoin 1", "ws_SetCurrentAxis 0", "KIV_SetAxisTotal 0",
                                           "KIV_IncAxisTotal"};
        if (doubleBuffer)
            wanted.push_back("wm_SetOffscreenDrawing 1");
        wanted.push_back("wm_EraseRect");
        wanted.push_back("ws_SetCurrentAxis 1");
        wanted.push_back("wm_PaintRect 5 5 14 14");   // the child
        if (doubleBuffer) {
            wanted.push_back("wm_BlitOffscreenBuffer");
            wanted.push_back("wm_SetOffscreenDrawing 0");
        }
        wanted.push_back("ws_SetCurrentAxis 0");
        wanted.push_back("wm_SetClipRegion none");   // the clip is lifted at the end
        // Each wanted line in order (a line that is a prefix of a logged one matches it).
        size_t at = 0;
        for (const std::string& line : lines)
            if (at < wanted.size() && line.compare(0, wanted[at].size(), wanted[at]) == 0)
                ++at;
        EXPECT_EQ(at, wanted.size()) << "missing from the log: " << (at < wanted.size() ? wanted[at] : "");
        EXPECT_EQ(wsCurrentAxisForTest(), 0);
        EXPECT_EQ(wm_GetClipRegion(w), nullptr);
        EXPECT_EQ(redrawSurfacePixel(w, 10, 10), kRed);
        EXPECT_EQ(redrawSurfacePixel(w, 20, 20), kBlue);
    }
}

TEST_F(WmDrawRender, RedrawClipsToTheUpdateRegionNotItsBounds)
{
    gProbe.whole = true;
    for (int doubleBuffer : {0, 1}) {
        SCOPED_TRACE(doubleBuffer);
        set(f, "DoubleBuffer", nxCreateString(doubleBuffer ? "on" : "off"));
        pump();
        redraw();   // the off-screen image and the surface start alike
        w->surface.fill(QColor(0, 255, 0));   // markers
        gf_AddUpdateRect(f, Rect{0, 0, 10, 10});
        gf_AddUpdateRect(f, Rect{0, 30, 10, 40});
        figure_Render(f, 1, nullptr, 0);
        EXPECT_EQ(redrawSurfacePixel(w, 5, 5), kRed);
        EXPECT_EQ(redrawSurfacePixel(w, 35, 5), kRed);
        for (int x = 10; x < 30; ++x)
            EXPECT_EQ(redrawSurfacePixel(w, x, 5), kGreen) << "between the two areas, column " << x;
        EXPECT_EQ(redrawSurfacePixel(w, 5, 12), kGreen) << "below them";
    }
}

} // namespace
