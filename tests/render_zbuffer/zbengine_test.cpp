// The Z-buffer engine and the figure's Z-buffer redraw on small figures under
// the offscreen platform: the figure colour through the built-ins, the walk of
// the children (depth cleared before each axes), a zero-size drawable, a
// failed resize, engine switches, the change of colour kind under the palette
// emulation, the engine's failure paths; the blits of both kinds on a window,
// and the render-buffer exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_buffer.h"
#include "test_errors.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "figure_calls.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zbengine.h"

namespace {

// ---- a child class of the test's own ------------------------------------------------------------

struct ChildLog {
    int draws = 0;
    // The first depth cell as the latest draw found it. Watching this one cell is enough to tell a
    // cleared buffer from one that still holds what an earlier draw left.
    uint32_t depthSeen = 0;
};
// Keyed by address, so entries must not outlive a test: an object of the next test could get the
// same address and inherit the old counts. SetUp empties the list.
std::vector<std::pair<GObject*, ChildLog>> gChildren;

// Finds the entry by a linear search or adds a zeroed one, so a child that never drew reads as 0
// draws without being registered first. The reference points into the vector and goes stale when a
// later call for a new object makes it grow; use it at once.
ChildLog& logOf(GObject* o)
{
    for (auto& e : gChildren)
        if (e.first == o)
            return e.second;
    gChildren.emplace_back(o, ChildLog{});
    return gChildren.back().second;
}

// Draws through the slots: notes the depth it finds, leaves depth 5 behind
// and paints the whole buffer blue.
void childZbufferRender(GObject* o, GOTransformResult*, RenderBuffer* b)
{
    ChildLog& log = logOf(o);
    ++log.draws;
    uint32_t* depth = b->ops.getDepthBuffer(b);
    log.depthSeen = depth[0];
    // The engine keeps its buffer between frames, so this 5 is still in the cell when the next
    // child, or the first child of the next frame, is drawn, unless something clears the depth in
    // between.
    depth[0] = 5;
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0, 0, 1);
    b->ops.clearColor(b, blue);
    destroy_ColorPtr(blue);
}
// A null transform will do here because childZbufferRender ignores the one it is handed.
GOTransformResult* childTransform(GObject*, int, void*) { return nullptr; }
void childDestroy(GObject*) {}

// One table serves all the test's children. It is built on the first call and kept until the
// process ends, so the pointer given to each object stays valid for the object's whole life.
const GOClassFcns* childClassFcns()
{
    static GOClassFcns* t = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Transform(t, childTransform);
        sfn_ZbufferRender(t, childZbufferRender);
        sfn_Destroy(t, childDestroy);
        return t;
    }();
    return t;
}

// The class number alone decides whether the redraw takes the child for an axes or for something
// else; both kinds draw through the same functions. The functions are set before the child is
// linked, so no walk of the parent's children meets it without them.
GObject* testChild(int32_t classNumber, GObject* parent)
{
    GObject* o = goBareCreate(classNumber);
    sgo_classfcns(o, childClassFcns());
    goSetParent(o, parent);
    return o;
}

// ---- fixture --------------------------------------------------------------------------------------

class ZbFixture : public ::testing::Test, public FigureCalls {
protected:
    // The array context is entered before the startup and left after the shutdown in TearDown, so
    // both run inside it.
    void SetUp() override
    {
        gChildren.clear();
        nxEnterNewArrayListContext();
        pxInitialize();
    }
    void TearDown() override
    {
        // Done first because TearDown also runs after a failed ASSERT; allocations that still
        // failed would otherwise disturb the closing of the windows and the shutdown.
        utSetAllocationFailureForTest(-1);
        pxCloseAllWindows();
        pxTerminate();
        // The palette tests ask for 8 bits and do not put the depth back themselves, so it would
        // otherwise carry over into the next test of the process.
        wmSetScreenDepthForTest(0);
        nxExitArrayListContext();
    }
    // set(f, name, value) through the built-in.
    static void set(GObject* f, const char* name, nxArray* value)
    {
        // Takes over value: the loop below destroys it together with the handle and the name. Pass
        // a freshly made array and do not touch it afterwards.
        nxArray* args[3] = {nxCreateDoubleScalar(f->header.handle), nxCreateString(name), value};
        nxCallGateway(pxSet, 0, nullptr, 3, args);
        for (nxArray* a : args)
            nxDestroyArray(a);
    }
    // The pump after the switch lets the first Z-buffer redraw happen, so callers get a figure
    // whose render buffer already exists. Tests that need the state before that redraw set the
    // Renderer themselves.
    static GObject* zbufferFigure()
    {
        GObject* f = figure();
        set(f, "Renderer", nxCreateString("zbuffer"));
        pump();
        return f;
    }
    // Reads back as 0x010203, a colour that no test draws, so a pixel that still has it was not
    // reached by the redraw or blit under test.
    static void smear(WindowRecord* w) { w->surface.fill(QColor(1, 2, 3)); }
    // Every pixel of the window's surface is the colour given.
    static int pixelsNot(WindowRecord* w, long color)
    {
        // Counts the pixels that differ instead of stopping at the first, so a failure shows how
        // much of the window is wrong. A surface without pixels also gives 0.
        int wrong = 0;
        for (int y = 0; y < w->surface.height(); ++y)
            for (int x = 0; x < w->surface.width(); ++x)
                wrong += redrawSurfacePixel(w, x, y) != color ? 1 : 0;
        return wrong;
    }
};

// ---- the redraw ----------------------------------------------------------------------------------

using ZbufferRedraw = ZbFixture;

TEST_F(ZbufferRedraw, FigureColourShowsRedThenGreenAfterSetAndDrawnow)
{
    GObject* f = zbufferFigure();
    ASSERT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererZbuffer);
    set(f, "Color", rgb(1, 0, 0));
    WindowRecord* w = gf_window(f);
    // Painted over after the colour is set and before the pump, so the red found below can only
    // come from the redraw itself.
    smear(w);
    pump();
    RenderBuffer* b = gf_RenderBuffer(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kRenderBufferTrueColor);
    // The buffer must match the drawable in both directions; Rect holds edges, so the sizes are
    // differences.
    const Rect d = wm_GetDrawableRect(w);
    EXPECT_EQ(b->width, d.right - d.left);
    EXPECT_EQ(b->height, d.bottom - d.top);
    EXPECT_EQ(pixelsNot(w, 0xFF0000L), 0);
    // A finished redraw uses up the update region and takes back the dirty flag.
    EXPECT_EQ(gf_UpdateRegion(f), nullptr);
    EXPECT_FALSE(ggo_dirty(f));

    set(f, "Color", nxCreateString("g"));
    smear(w);
    // The second change goes out through drawnow instead of the pump, so both ways to a redraw are
    // covered.
    drawnow();
    EXPECT_EQ(pixelsNot(w, 0x00FF00L), 0);
    EXPECT_EQ(gf_RenderBuffer(f), b) << "the buffer is kept from frame to frame";
}

TEST_F(ZbufferRedraw, ChildrenWalkDrawsEachChildAndClearsDepthBeforeEachAxes)
{
    GObject* f = zbufferFigure();
    GObject* axes = testChild(AXES_object, f);
    GObject* control = testChild(UICONTROL_object, f);   // the last child: drawn first
    GO_InvalObject(f);
    pump();
    WindowRecord* w = gf_window(f);
    EXPECT_EQ(logOf(control).draws, 1);
    EXPECT_EQ(logOf(axes).draws, 1);
    // 2147483647 is the largest signed 32-bit integer, the value a depth clear leaves. The control
    // was drawn just before and left 5 in this cell, so only a clear between the two children
    // explains it.
    EXPECT_EQ(logOf(axes).depthSeen, 2147483647u);
    EXPECT_EQ(pixelsNot(w, 0x0000FFL), 0) << "the children's drawing reaches the window";
    EXPECT_FALSE(ggo_dirty(axes));
    EXPECT_FALSE(ggo_dirty(control));

    // The second frame starts with what the axes left in the first: the control finds 5, then the
    // depth is cleared and the axes again finds 2147483647. The 5 also shows that the buffer
    // survived from one frame to the next.
    GO_InvalObject(f);
    pump();
    EXPECT_EQ(logOf(control).draws, 2);
    EXPECT_EQ(logOf(control).depthSeen, 5u) << "no depth clear before a child that is not an axes";
    EXPECT_EQ(logOf(axes).depthSeen, 2147483647u) << "the depth is cleared before each axes";
}

TEST_F(ZbufferRedraw, ZeroSizeDrawableDrawsNothingAndWarnsNothing)
{
    GObject* f = figure();
    // There only to be counted: if the empty figure walked its children, this one would log a
    // draw.
    GObject* axes = testChild(AXES_object, f);
    pump();
    WindowRecord* w = gf_window(f);
    wmUserResizeForTest(w, 0, 0);
    pump();
    if (wm_GetDrawableRect(w).right != 0 || wm_GetDrawableRect(w).bottom != 0)
        GTEST_SKIP() << "the window system keeps a non-empty client";
    // The engine sizes a new buffer by the figure's bounds: those of the empty client.
    sgo_bounds(f, Rect{0, 0, 0, 0});
    WarningLog log;
    set(f, "Renderer", nxCreateString("zbuffer"));
    // Gives the redraw a region that is not empty, so that the missing draws below follow from the
    // buffer's size and not from there being nothing to update.
    gf_AddUpdateRect(f, Rect{0, 0, 10, 10});
    RenderEngineDraw(gf_RenderEngineInstance(f), f);
    RenderBuffer* b = gf_RenderBuffer(f);
    ASSERT_NE(b, nullptr) << "a 0 by 0 figure still gets its buffer";
    EXPECT_EQ(b->width, 0);
    EXPECT_EQ(b->height, 0);
    EXPECT_EQ(logOf(axes).draws, 0);
    EXPECT_TRUE(log.texts.empty());
    // Regression: the buffer's width is never written to make the size check fail.
    RenderEngineDraw(gf_RenderEngineInstance(f), f);
    EXPECT_EQ(b->width, 0);
    // The result pointer may be null when only the status is wanted, and an empty buffer still
    // counts as success.
    EXPECT_EQ(gf_WinSysBitDataFromRenderBuffer(f, nullptr), 0);
}

// A resize slot that fails as an allocation failure would.
void failingResize(RenderBuffer* b, int, int) { b->width = b->height = b->capacity = 0; }

TEST_F(ZbufferRedraw, FailedResizeWarnsAndDrawsNothing)
{
    GObject* f = zbufferFigure();
    GObject* axes = testChild(AXES_object, f);
    WindowRecord* w = gf_window(f);
    const Rect d = wm_GetDrawableRect(w);
    // A 4 by 4 buffer does not fit the figure's drawable, so the render has to call the resize
    // slot, which is replaced below by one that leaves a 0 by 0 buffer.
    RenderBuffer* b = CreateRgbRenderBuffer(4, 4, figure_get_ColortablePtr(f));
    b->window = w;
    b->ops.resize = failingResize;
    WarningLog log;
    GO_ZbufferRender(f, nullptr, b);
    // The message names the size that was asked for, width first, and not the 0 by 0 that the
    // failed resize left behind.
    EXPECT_EQ(log.count("Insufficient memory to render " + std::to_string(d.right) + "-by-" +
                        std::to_string(d.bottom) + " Z-buffer"),
              1u);
    // Nothing has been pumped since the axes was made, so a draw could only have come from the
    // direct call above.
    EXPECT_EQ(logOf(axes).draws, 0);
    // This buffer was made by the test and never given to the engine, so the test has to destroy
    // it.
    b->ops.destroy(b);
}

TEST_F(ZbufferRedraw, MissingBufferIsAnInternalError)
{
    GObject* f = figure();
    // A null buffer handed to the figure's drawing raises an error; it is not skipped like an
    // empty one.
    EXPECT_EQ(errorOf([&] { figure_ZbufferRender(f, nullptr, nullptr); }),
              "Internal error: render buffer does not exist");
}

// ---- the engine ------------------------------------------------------------------------------------

using ZbEngine = ZbFixture;

TEST_F(ZbEngine, SwitchingPaintersZbufferPaintersLeaksNothing)
{
    // The sanitizer build checks that the instance and its buffer go.
    GObject* f = figure();
    set(f, "Color", rgb(0, 0, 1));
    WindowRecord* w = gf_window(f);
    // The Z-buffer engine is entered twice, so its second instance is made after the first one was
    // freed, and it is left twice as well.
    for (const char* renderer : {"painters", "zbuffer", "painters", "zbuffer", "painters"}) {
        set(f, "Renderer", nxCreateString(renderer));
        smear(w);
        pump();
        const bool z = std::string(renderer) == "zbuffer";
        EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, z ? kRendererZbuffer : kRendererPainters) << renderer;
        // Only the Z-buffer engine has a render buffer, so a null here shows that the switch took
        // the old one out of reach.
        EXPECT_EQ(gf_RenderBuffer(f) != nullptr, z) << renderer;
        EXPECT_EQ(pixelsNot(w, 0x0000FFL), 0) << renderer;
    }
}

TEST_F(ZbEngine, PaletteFigureGainingTrueColourDescendantsGetsATrueColourBuffer)
{
    wmSetScreenDepthForTest(8);
    WarningLog quiet;   // the bare axes has no Z-buffer drawing of its own
    GObject* f = zbufferFigure();
    set(f, "Color", nxCreateString("w"));
    pump();
    RenderBuffer* b = gf_RenderBuffer(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kRenderBufferIndexed);
    WindowRecord* w = gf_window(f);
    EXPECT_EQ(pixelsNot(w, 0xFFFFFFL), 0) << "the indexed buffer shows through the table";

    GObject* axes = static_cast<GObject*>(axes_Create());
    goSetParent(axes, f);
    GObject* line = static_cast<GObject*>(curve_Create());
    goSetParent(line, axes);
    // The flag sits on the line, two levels below the figure, so the choice of the buffer's kind
    // has to look at all descendants and not just at the direct children.
    sgo_TrueColor(line, true);
    GO_InvalObject(f);
    pump();
    // Fetched again because the change of kind may have freed the buffer that b pointed to.
    b = gf_RenderBuffer(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kRenderBufferTrueColor);
    // White suits an exact comparison of every pixel: the dithered picture must show it unmixed.
    EXPECT_EQ(pixelsNot(w, 0xFFFFFFL), 0) << "the dithered true-colour buffer shows the same colour";
}

TEST_F(ZbEngine, InstanceThatNeverRenderedFreesOnlyItself)
{
    // Making an instance makes no buffer; that is left to the first render. Getting, setting the
    // window and destroying must therefore all cope with an instance that has none.
    RenderEngineInstance* instance = zbEngineCreate(nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->renderer, kRendererZbuffer);
    EXPECT_EQ(zbEngineGetRenderBuffer(instance), nullptr);
    zbEngineSetWindow(instance, nullptr);   // no buffer: nothing to set
    zbEngineDestroy(instance);
    // A bare instance of the other engine: the getter has to answer null for it and not look for a
    // buffer in it.
    RenderEngineInstance painters{kRendererPainters};
    EXPECT_EQ(zbEngineGetRenderBuffer(&painters), nullptr);
}

TEST_F(ZbEngine, SetWindowReachesTheBuffer)
{
    GObject* f = zbufferFigure();
    RenderEngineInstance* instance = gf_RenderEngineInstance(f);
    RenderBuffer* b = zbEngineGetRenderBuffer(instance);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->window, gf_window(f));
    // Through the engine table this does the same as zbEngineSetWindow called directly, and null
    // detaches the buffer from its window.
    renderEngineTable()[kRendererZbuffer].option(instance, nullptr);
    EXPECT_EQ(b->window, nullptr);
    zbEngineSetWindow(instance, gf_window(f));
    EXPECT_EQ(b->window, gf_window(f));
}

TEST_F(ZbEngine, TrueColourCreationFailureWarnsDrawsNothingAndTheNextRenderRetries)
{
    GObject* f = figure();
    set(f, "Color", rgb(1, 0, 0));
    pump();
    WindowRecord* w = gf_window(f);
    // The figure's Z-buffer instance before its first render, rendered with
    // allocations failing from the k-th on: each render either raises the
    // out-of-memory error of a raising allocator, or warns that the buffer
    // could not be made and draws nothing.
    set(f, "Renderer", nxCreateString("zbuffer"));
    RenderEngineInstance* instance = gf_RenderEngineInstance(f);
    ASSERT_EQ(instance->renderer, kRendererZbuffer);
    int warned = 0;
    // With k = 0 the very first allocation fails, with k = 3 the fourth. The loop ends once a
    // render gets far enough to make the buffer; 40 is only a bound in case that never happens.
    for (int k = 0; k < 40 && !zbEngineGetRenderBuffer(instance); ++k) {
        smear(w);
        gf_AddUpdateRect(f, wm_GetDrawableRect(w));   // what the next redraw covers
        WarningLog log;
        // Failures are switched on for the render alone, so neither the log nor the checks around
        // it run short of memory.
        utSetAllocationFailureForTest(k);
        const std::string error = errorOf([&] { zbEngineRender(instance, f); });
        utSetAllocationFailureForTest(-1);
        // Either wording will do, but there must be exactly one warning. A render that raised an
        // error instead has logged neither, and its k is passed over.
        if (log.count("Not enough memory to render a 0 by 0 buffer.\n") +
                log.count("Not enough memory to render a " + std::to_string(ggo_bounds(f).right - ggo_bounds(f).left) +
                          " by " + std::to_string(ggo_bounds(f).bottom - ggo_bounds(f).top) + " buffer.\n") ==
            1) {
            ++warned;
            EXPECT_EQ(zbEngineGetRenderBuffer(instance), nullptr) << k;
            EXPECT_EQ(redrawSurfacePixel(w, 0, 0), 0x010203L) << k;
        }
    }
    // Without this the test would pass even if no k had ever led to the warning, since the checks
    // in the loop would never have run.
    EXPECT_GE(warned, 1);
    gf_AddUpdateRect(f, wm_GetDrawableRect(w));
    // The same instance is rendered again with memory available: a failed creation must leave it
    // able to try once more.
    zbEngineRender(instance, f);
    ASSERT_NE(zbEngineGetRenderBuffer(instance), nullptr);
    EXPECT_EQ(redrawSurfacePixel(w, 0, 0), 0xFF0000L);
}

// ---- blits on a window ------------------------------------------------------------------------------

using RenderBufferBlits = ZbFixture;

TEST_F(RenderBufferBlits, TrueColourBufferLandsPixelForPixelWithoutATemporary)
{
    GObject* f = figure();
    pump();
    WindowRecord* w = gf_window(f);
    smear(w);
    RenderBuffer* b = CreateRgbRenderBuffer(4, 3, figure_get_ColortablePtr(f));
    b->window = w;
    // Gives 0x101013 for the first pixel up to 0xC0C0C3 for the twelfth. All differ, so a shifted
    // or flipped row shows, and the extra 3 in blue shows an exchange of red and blue.
    for (int i = 0; i < 12; ++i)
        zbRgbPixels(b)[i] = 0x101010u * static_cast<uint32_t>(i + 1) + 0x000003u;
    // Nothing may be allocated: a temporary would fail and nothing would land.
    utSetAllocationFailureForTest(0);
    RenderBufferBlit(b);
    utSetAllocationFailureForTest(-1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(redrawSurfacePixel(w, x, y), static_cast<long>(zbRgbPixels(b)[y * 4 + x])) << x << "," << y;
    // The pixels just right of and just below the 4 by 3 buffer must keep the smear.
    EXPECT_EQ(redrawSurfacePixel(w, 4, 0), 0x010203L);
    EXPECT_EQ(redrawSurfacePixel(w, 0, 3), 0x010203L);
    // The window's clip bounds the blit.
    smear(w);
    // Rect is top, left, bottom, right, with the last two exclusive: this clip is row 1, columns 1
    // and 2. These are buffer pixels 1 * 4 + 1 = 5 and 1 * 4 + 2 = 6; the neighbours checked below
    // stay smeared.
    const Rect clip{1, 1, 2, 3};
    wm_SetClipRect(w, &clip);
    RenderBufferBlit(b);
    wm_SetClipRect(w, nullptr);
    EXPECT_EQ(redrawSurfacePixel(w, 1, 1), static_cast<long>(zbRgbPixels(b)[5]));
    EXPECT_EQ(redrawSurfacePixel(w, 2, 1), static_cast<long>(zbRgbPixels(b)[6]));
    EXPECT_EQ(redrawSurfacePixel(w, 0, 0), 0x010203L);
    EXPECT_EQ(redrawSurfacePixel(w, 3, 1), 0x010203L);
    EXPECT_EQ(redrawSurfacePixel(w, 1, 2), 0x010203L);
    b->ops.destroy(b);
}

TEST_F(RenderBufferBlits, PaletteBlitsShowTheTopRowAtTheTop)
{
    wmSetScreenDepthForTest(8);
    GObject* f = figure();
    set(f, "Color", rgb(1, 0, 0));   // a fixed colour beside black and white
    pump();
    WindowRecord* w = gf_window(f);
    ColortablePtr table = figure_get_ColortablePtr(f);
    const int n = get_ColortablePtr_colormap_length(table);
    const int s = get_ColortablePtr_system_length(table);
    // Three rows: the fixed colours white, black and red.
    ColorPtr fixed[3] = {create_ColorPtr(), create_ColorPtr(), create_ColorPtr()};
    set_ColorPtr_rgb(fixed[0], 1, 1, 1);
    set_ColorPtr_rgb(fixed[2], 1, 0, 0);
    // What the three rows must show. The second ColorPtr is left as created, which is black. An
    // upside-down blit would exchange white and red, while the black middle row would look right
    // either way.
    const long shown[3] = {0xFFFFFFL, 0x000000L, 0xFF0000L};

    RenderBuffer* indexed = CreateIndexRenderBuffer(2, 3, table);
    indexed->window = w;
    // The buffer's indices count the colormap's n entries first and the fixed colours after them,
    // hence n plus the fixed index.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            zbIndexPixels(indexed)[y * 2 + x] = static_cast<uint8_t>(n + fixed_ColorPtr_to_index(fixed[y], table));
    smear(w);
    RenderBufferBlit(indexed);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(redrawSurfacePixel(w, 1, y), shown[y]) << "indexed row " << y;
        // The window's own palette has s system entries in front of the figure's table, so the
        // blit must add s to each index. The check of the colour alone would not show which entry
        // was used.
        EXPECT_EQ(wmIndexSurfacePixel(w, 1, y), s + zbIndexPixels(indexed)[y * 2]) << "indexed row " << y;
    }

    RenderBuffer* rgbBuffer = CreateRgbRenderBuffer(2, 3, table);
    rgbBuffer->window = w;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            zbRgbPixels(rgbBuffer)[y * 2 + x] = static_cast<uint32_t>(shown[y]);
    smear(w);
    RenderBufferBlit(rgbBuffer);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(redrawSurfacePixel(w, 0, y), shown[y]) << "dithered row " << y;
    // The same through a window bitmap, as frame capture makes it.
    const Rect whole{0, 0, 3, 2};
    // The rectangle is 3 rows by 2 columns, the whole buffer. The bitmap belongs to the caller,
    // who frees it below through the window.
    WinSysBitData* bitmap = rgbBuffer->ops.makeWinSysBitData(rgbBuffer, &whole);
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(wmBitDataPixel(bitmap, 1, y), shown[y]) << "bitmap row " << y;
    wm_FreeWinSysBitData(w, bitmap);
    indexed->ops.destroy(indexed);
    rgbBuffer->ops.destroy(rgbBuffer);
    for (ColorPtr c : fixed)
        destroy_ColorPtr(c);
}

// ---- the exports ---------------------------------------------------------------------------------------

using RenderBufferExports = ZbFixture;

TEST_F(RenderBufferExports, BitmapStatusAcrossEnginesAndFailures)
{
    GObject* painters = figure();
    pump();
    // The variable's own address serves as a value that is certainly not null, so the null found
    // after the call proves that the call wrote it.
    WinSysBitData* bitmap = reinterpret_cast<WinSysBitData*>(&bitmap);
    EXPECT_EQ(gf_RenderBuffer(painters), nullptr);
    // The four statuses met in this test: 3 when the figure's engine has no render buffer, 1 when
    // the Z-buffer engine has not rendered yet, 0 on success and 2 when memory runs out. Each
    // failure also sets the result to null.
    EXPECT_EQ(gf_WinSysBitDataFromRenderBuffer(painters, &bitmap), 3);
    EXPECT_EQ(bitmap, nullptr);

    GObject* f = figure();
    set(f, "Color", rgb(0, 1, 0));
    set(f, "Renderer", nxCreateString("zbuffer"));   // the switch happens at once, the render later
    ASSERT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererZbuffer);
    EXPECT_EQ(gf_RenderBuffer(f), nullptr);
    EXPECT_EQ(gf_WinSysBitDataFromRenderBuffer(f, &bitmap), 1);
    EXPECT_EQ(bitmap, nullptr);

    pump();
    ASSERT_NE(gf_RenderBuffer(f), nullptr);
    EXPECT_EQ(gf_WinSysBitDataFromRenderBuffer(f, &bitmap), 0);
    ASSERT_NE(bitmap, nullptr);
    const Rect d = wm_GetDrawableRect(gf_window(f));
    EXPECT_EQ(wmBitDataWidth(bitmap), d.right - d.left);
    EXPECT_EQ(wmBitDataHeight(bitmap), d.bottom - d.top);
    EXPECT_EQ(wmBitDataPixel(bitmap, 3, 3), 0x00FF00L);
    wm_FreeWinSysBitData(gf_window(f), bitmap);

    utSetAllocationFailureForTest(0);
    const int status = gf_WinSysBitDataFromRenderBuffer(f, &bitmap);
    utSetAllocationFailureForTest(-1);
    EXPECT_EQ(status, 2);
    // The variable still held the address of the bitmap freed above; the failed call must not
    // leave it there.
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(RenderBufferExports, ClipRectangleIsCutToTheBuffer)
{
    ColortablePtr table = create_ColortablePtr();
    // The buffer is 8 wide and 6 high, so its full rectangle is {0, 0, 6, 8}. It has no window:
    // clipping needs only the buffer's size.
    RenderBuffer* b = CreateRgbRenderBuffer(8, 6, table);
    // Each edge is cut on its own to the range of the buffer. For the rectangle wholly outside,
    // top and bottom both become 6 and left and right both 8, which leaves an empty rectangle at
    // the corner and not an inverted one.
    struct Case {
        const char* name;
        bool none;
        Rect asked;
        Rect clip;
    } cases[] = {
        {"inside", false, {1, 2, 4, 5}, {1, 2, 4, 5}},
        {"past every edge", false, {-3, -4, 60, 80}, {0, 0, 6, 8}},
        {"past the bottom right only", false, {2, 3, 9, 9}, {2, 3, 6, 8}},
        {"wholly outside", false, {10, 10, 20, 20}, {6, 8, 6, 8}},
        {"none", true, {0, 0, 0, 0}, {0, 0, 6, 8}},
    };
    // All cases use the same buffer in turn, so each new clip must replace the last one and not be
    // cut by it; the null case restores the full size after the empty clip.
    for (const Case& c : cases) {
        RenderBufferSetClipRect(b, c.none ? nullptr : &c.asked);
        const Rect r = RenderBufferClipRect(b);
        EXPECT_EQ(r.top, c.clip.top) << c.name;
        EXPECT_EQ(r.left, c.clip.left) << c.name;
        EXPECT_EQ(r.bottom, c.clip.bottom) << c.name;
        EXPECT_EQ(r.right, c.clip.right) << c.name;
    }
    // The buffer goes before the color table it was made with.
    b->ops.destroy(b);
    destroy_ColortablePtr(table);
}

} // namespace
