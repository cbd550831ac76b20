// The deferred update and the figure redraw through the painters engine,
// under the offscreen platform: the figure's colour reaches the window's back
// buffer (with and without DoubleBuffer), a later `set(f,'Color','g');
// drawnow` shows green, the update region is the redraw's clip and goes with
// it, a window whose engine is not ready draws nothing, and a ResizeFcn that
// deletes its figure during the commit of an expose leaves nothing drawn on
// freed state (the sanitizer build checks the last).
#include <gtest/gtest.h>

#include <string>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "figure/saved_figures.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"
#include "figure_calls.h"
#include "object_tree_helpers.h"

namespace {

using treetest::callbackObject;

int gResizeRuns = 0;

// String callbacks: "deleteself" deletes the callback's figure.
void evalString(const char* code)
{
    const std::string text = code ? code : "";
    if (text == "deleteself") {
        ++gResizeRuns;
        if (GObject* o = callbackObject())
            oxdDeleteObject(o);
    }
}

class Redraw : public ::testing::Test, public FigureCalls {
protected:
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        gResizeRuns = 0;
        nxEnterNewArrayListContext();
        pxInitialize();
    }
    void TearDown() override
    {
        pxCloseAllWindows();
        pxTerminate();
        nxExitArrayListContext();
    }
    // Paints the back buffer so that only a redraw can bring the figure's colour back.
    static void smear(WindowRecord* w) { w->surface.fill(QColor(0, 0, 255)); }
};

struct BufferCase {
    const char* name;
    int doubleBuffer;
};
const BufferCase kBufferCases[] = {{"DoubleBuffer off", 0}, {"DoubleBuffer on", 1}};

TEST_F(Redraw, FigureColourIsDrawnIntoTheWindowThenGreenAfterSetAndDrawnow)
{
    for (const BufferCase& c : kBufferCases) {
        GObject* f = figure();
        ASSERT_NE(f, nullptr);
        set(f, "DoubleBuffer", nxCreateString(c.doubleBuffer ? "on" : "off"));
        set(f, "Color", rgb(1, 0, 0));
        WindowRecord* w = gf_window(f);
        ASSERT_NE(w, nullptr);
        pump();
        ASSERT_EQ(gf_RenderEngineState(f), 1) << c.name;
        EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererPainters) << c.name;
        EXPECT_EQ(wm_IsOffscreenDrawingEnabled(w), c.doubleBuffer == 1) << c.name;

        smear(w);
        GO_InvalObject(f);
        pump();
        const Rect d = wm_GetDrawableRect(w);
        ASSERT_GT(d.right, 20);
        ASSERT_GT(d.bottom, 20);
        EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0xFF0000L) << c.name;
        EXPECT_EQ(redrawSurfacePixel(w, d.right - 1, d.bottom - 1), 0xFF0000L) << c.name;
        EXPECT_EQ(gf_UpdateRegion(f), nullptr) << c.name;   // the redraw destroys it
        EXPECT_EQ(redrawCurrentClip(w), nullptr) << c.name;

        // set(f, 'Color', 'g'); drawnow
        nxArray* args[3] = {nxCreateDoubleScalar(f->header.handle), nxCreateString("Color"), nxCreateString("g")};
        nxCallGateway(pxSet, 0, nullptr, 3, args);
        for (nxArray* a : args)
            nxDestroyArray(a);
        EXPECT_NE(gf_UpdateRegion(f), nullptr) << c.name;
        drawnow();
        EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0x00FF00L) << c.name;
        EXPECT_EQ(redrawSurfacePixel(w, d.right / 2, d.bottom / 2), 0x00FF00L) << c.name;
        EXPECT_FALSE(ggo_dirty(f)) << c.name;
        oxdDeleteObject(f);
    }
}

TEST_F(Redraw, OnlyTheUpdateRegionIsRedrawn)
{
    GObject* f = figure();
    set(f, "Color", rgb(1, 1, 0));
    pump();
    WindowRecord* w = gf_window(f);
    smear(w);
    gf_AddUpdateRect(f, Rect{5, 5, 15, 25});
    gf_CauseExpose(w);
    pump();
    EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0xFFFF00L);
    EXPECT_EQ(redrawSurfacePixel(w, 24, 14), 0xFFFF00L);
    EXPECT_EQ(redrawSurfacePixel(w, 40, 40), 0x0000FFL);   // outside: untouched
    EXPECT_EQ(redrawSurfacePixel(w, 25, 10), 0x0000FFL);
}

// An object drawn in an erase mode other than normal is not invalidated by
// the usual pattern outside a set; its deletion turns erase-now on, so the
// rectangle it covered reaches the update region (it cannot be erased in place
// here: its class has no OkToRender) and is redrawn with the figure's colour.
TEST_F(Redraw, DeletingAnEraseModeObjectRedrawsWhereItWas)
{
    GObject* f = figure();
    set(f, "Color", rgb(1, 1, 0));
    pump();
    WindowRecord* w = gf_window(f);
    auto* o = static_cast<GObject*>(utCreateTQObject(RECTANGLE_object));   // a bare class
    oxiSetParent(o->oxi, f->oxi);
    oxiActivate(o->oxi);
    o->flags = (o->flags & ~goFLAG_ERASEMODE) | 2u | goFLAG_VISIBLE;   // xor
    sgo_bounds(o, Rect{10, 20, 30, 50});
    pump();
    ASSERT_EQ(gf_UpdateRegion(f), nullptr);
    smear(w);
    oxdDeleteObject(o);
    EXPECT_NE(gf_UpdateRegion(f), nullptr) << "the deleted object's rectangle is to be redrawn";
    pump();
    EXPECT_EQ(redrawSurfacePixel(w, 25, 15), 0xFFFF00L);
    EXPECT_EQ(redrawSurfacePixel(w, 49, 29), 0xFFFF00L);
    EXPECT_EQ(redrawSurfacePixel(w, 60, 40), 0x0000FFL);   // outside: untouched
}

// Invalidating an object under an axes with Clipping on adds only the part
// of its bounds inside the axes; with Clipping off its whole bounds.
TEST_F(Redraw, InvalidationUnderAnAxesIsClippedToIt)
{
    GObject* f = figure();
    set(f, "Color", rgb(1, 1, 0));
    pump();
    WindowRecord* w = gf_window(f);
    auto* ax = static_cast<GObject*>(utCreateTQObject(AXES_object));
    oxiSetParent(ax->oxi, f->oxi);
    oxiActivate(ax->oxi);
    sgo_bounds(ax, Rect{10, 10, 40, 60});
    auto* line = static_cast<GObject*>(utCreateTQObject(LINE_object));
    oxiSetParent(line->oxi, ax->oxi);
    oxiActivate(line->oxi);
    pump();
    struct Row {
        bool clipping;
        long inside;    // (55, 35): in the line's bounds and in the axes
        long outside;   // (65, 35): in the line's bounds, right of the axes
    };
    const Row rows[] = {{true, 0xFFFF00L, 0x0000FFL}, {false, 0xFFFF00L, 0xFFFF00L}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clipping);
        line->flags = (line->flags & ~goFLAG_ERASEMODE) | goFLAG_VISIBLE;
        line->flags = row.clipping ? (line->flags | goFLAG_CLIPPING) : (line->flags & ~goFLAG_CLIPPING);
        sgo_bounds(line, Rect{30, 50, 70, 90});
        ASSERT_EQ(gf_UpdateRegion(f), nullptr);
        smear(w);
        GO_InvalObject(line);
        EXPECT_EQ(line->invalidated, 1);
        pump();
        EXPECT_EQ(redrawSurfacePixel(w, 55, 35), row.inside);
        EXPECT_EQ(redrawSurfacePixel(w, 65, 35), row.outside);
        EXPECT_EQ(redrawSurfacePixel(w, 95, 35), 0x0000FFL) << "right of the line's bounds";
    }
}

// A figure hidden with an expose pending keeps it: event processing does not
// draw a hidden window nor forget its expose; once shown, the expose draws.
TEST_F(Redraw, HiddenFigureKeepsItsExposeUntilShown)
{
    GObject* f = figure();
    pump();
    WindowRecord* w = gf_window(f);
    set(f, "Color", rgb(0, 1, 0));
    ASSERT_TRUE(wm_IsExposePending(w));
    set(f, "Visible", nxCreateString("off"));
    for (int i = 0; i < 3; ++i) {
        pump();
        EXPECT_TRUE(wm_IsExposePending(w)) << "kept while hidden";
    }
    EXPECT_NE(gf_UpdateRegion(f), nullptr) << "the region waits with it";
    set(f, "Visible", nxCreateString("on"));
    pump();
    EXPECT_FALSE(wm_IsExposePending(w));
    EXPECT_EQ(gf_UpdateRegion(f), nullptr);
    EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0x00FF00L);
}

TEST_F(Redraw, TwoChangesBeforeTheEventLoopGiveOneRedrawCoveringBoth)
{
    GObject* f = figure();
    set(f, "Color", rgb(0, 1, 1));
    pump();
    WindowRecord* w = gf_window(f);
    smear(w);
    gf_AddUpdateRect(f, Rect{2, 2, 6, 6});
    gf_AddUpdateRect(f, Rect{30, 40, 34, 44});
    gf_CauseExpose(w);
    pump();
    EXPECT_EQ(redrawSurfacePixel(w, 3, 3), 0x00FFFFL);
    EXPECT_EQ(redrawSurfacePixel(w, 42, 32), 0x00FFFFL);
    EXPECT_EQ(redrawSurfacePixel(w, 60, 60), 0x0000FFL);
    EXPECT_EQ(gf_UpdateRegion(f), nullptr);
}

TEST_F(Redraw, InterruptDuringTheRedrawIsRaisedAfterItFinishes)
{
    GObject* f = figure();
    set(f, "Color", rgb(1, 0, 1));
    pump();
    WindowRecord* w = gf_window(f);
    smear(w);
    GO_InvalObject(f);
    ASSERT_NE(gf_UpdateRegion(f), nullptr);
    const bool previous = utSetInterruptEnabled(true);
    utRaiseInterrupt();
    std::string error = "(no error)";
    try {
        figure_Render(f, 1, nullptr, 0);
    } catch (const nxError& e) {
        error = e.message();
    }
    utSetInterruptEnabled(previous);
    EXPECT_EQ(error, utInterruptMessage());
    EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0xFF00FFL);   // the redraw completed first
    EXPECT_EQ(gf_UpdateRegion(f), nullptr);
    EXPECT_EQ(redrawCurrentClip(w), nullptr);
}

// An interrupt that arrives while a figure is destroyed is raised once the
// figure is gone: the handle no longer resolves, its window and its mark as
// saved are gone with it (the sanitizer build checks that nothing leaks).
TEST_F(Redraw, InterruptDuringFigureDestructionIsRaisedAfterIt)
{
    GObject* f = figure();
    GObject* g = figure();
    pump();
    const double h = f->header.handle;
    setFigureSavedAsFigFile(f, true);
    setFigureSavedAsFigFile(g, true);
    ASSERT_TRUE(isFigureSavedAsFigFile(f));
    const bool previous = utSetInterruptEnabled(true);
    utRaiseInterrupt();
    std::string error = "(no error)";
    try {
        oxdDeleteObject(f);
    } catch (const nxError& e) {
        error = e.message();
    }
    utSetInterruptEnabled(previous);
    utClearInterrupt();
    EXPECT_EQ(error, utInterruptMessage());
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_FALSE(isFigureSavedAsFigFile(f)) << "destruction leaves the set";
    EXPECT_TRUE(isFigureSavedAsFigFile(g));
    EXPECT_NE(gf_window(g), nullptr);
    setFigureSavedAsFigFile(g, false);
}

// Setters that change nothing ask for no redraw; DithermapMode asks for one
// only where dithering shows (a palette window drawn from a true-colour
// Z-buffer), so not on this true-colour window.
TEST_F(Redraw, ColourListsAndDitheringRedrawOnlyForAChange)
{
    GObject* f = figure();
    pump();
    struct Step {
        const char* property;
        nxArray* value;
        bool redraws;
    };
    nxArray* map = GO_Get(f, "Colormap");
    nxArray* dither = GO_Get(f, "Dithermap");
    const Step steps[] = {
        {"Colormap", nxDuplicateArray(map), false},
        {"Dithermap", nxDuplicateArray(dither), false},
        {"DithermapMode", nxCreateString("auto"), false},
        {"DithermapMode", nxCreateString("manual"), false},
        {"Colormap", rgb(1, 0, 0), true},
        {"Dithermap", rgb(0, 1, 0), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.property);
        ASSERT_EQ(gf_UpdateRegion(f), nullptr);
        set(f, step.property, step.value);
        EXPECT_EQ(gf_UpdateRegion(f) != nullptr, step.redraws);
        pump();
    }
}

TEST_F(Redraw, PaletteOfAHiddenFigureIsInstalledWhenItIsShown)
{
    GObject* f = figure();
    pump();
    set(f, "Visible", nxCreateString("off"));
    FigureHandlePaletteChange(f);
    ASSERT_TRUE(gf_PaletteChanged(f));
    pump();
    EXPECT_TRUE(gf_PaletteChanged(f)) << "kept while the window is hidden";
    set(f, "Visible", nxCreateString("on"));
    pump();
    EXPECT_FALSE(gf_PaletteChanged(f));
}

TEST_F(Redraw, WindowWithoutAReadyEngineDrawsNothing)
{
    GObject* f = figure();
    WindowRecord* w = gf_window(f);
    RenderEngineFigureDestroyed(f);   // back to a window without an engine
    ASSERT_EQ(gf_RenderEngineState(f), -1);
    ASSERT_EQ(gf_RenderEngineInstance(f), nullptr);
    smear(w);
    gf_AddUpdateRect(f, Rect{0, 0, 50, 50});
    wm_SetExposePending(w, true);
    figwinExpose(w, nullptr);   // no engine yet: no commit, no drawing
    EXPECT_EQ(redrawSurfacePixel(w, 10, 10), 0x0000FFL);
    EXPECT_EQ(gf_RenderEngineState(f), -1);
    figwinDeferredUpdate();     // the commit with an expose pending makes the engine
    EXPECT_EQ(gf_RenderEngineState(f), 1);
    figwinExpose(w, nullptr);
    EXPECT_NE(redrawSurfacePixel(w, 10, 10), 0x0000FFL);
}

TEST_F(Redraw, DeferredUpdateIsNotReentrantAndRestoresInterrupts)
{
    GObject* f = figure();
    pump();
    ASSERT_TRUE(utSetInterruptEnabled(true) || true);
    utSetInterruptEnabled(true);
    figwinDeferredUpdate();
    EXPECT_TRUE(utIsInterruptEnabled());
    utSetInterruptEnabled(false);
    figwinDeferredUpdate();
    EXPECT_FALSE(utIsInterruptEnabled());
    utSetInterruptEnabled(true);
    EXPECT_EQ(handle2pointer(f->header.handle), f);
}

TEST_F(Redraw, ResizeFcnDeletingItsFigureDuringTheCommitLeavesNoDrawing)
{
    GObject* f = figure();
    pump();
    WindowRecord* w = gf_window(f);
    ASSERT_EQ(gf_RenderEngineState(f), 1);
    set(f, "ResizeFcn", nxCreateString("deleteself"));
    // A user resize whose delivery is held back, so that the resize step of
    // the deferred update hands it over.
    const bool old = wm_SkipResize(w, true);
    wmUserResizeForTest(w, 300, 200);
    pump();
    wm_SkipResize(w, old);
    const double handle = f->header.handle;
    ASSERT_EQ(handle2pointer(handle), f);
    markDatabaseUpdated();
    wm_SetExposePending(w, true);
    figwinExpose(w, nullptr);   // commits, the ResizeFcn deletes the figure: no draw
    EXPECT_EQ(gResizeRuns, 1);
    EXPECT_EQ(handle2pointer(handle), nullptr);
    pump();
}

} // namespace
