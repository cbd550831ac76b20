// Render engines and the choice of renderer: the choice as a function of the
// scene counts against the polygon threshold, the automatic choice of an
// empty figure, a manual Renderer, the OpenGL plug-in (absent, present,
// accepting or refusing a scene) under the three OpenGL policies, the
// one-time advice warning, the OpenGL feature queries and their temporary
// figure, and the operations on a null instance.
#include <filesystem>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "builtin_children.h"
#include "test_errors.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "include/tqpx_access.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/ws.h"

namespace {

// Warnings issued while the object lives.
class WarningLog {
public:
    // The handler captures this, so a log must stay where it was built until it is destroyed. Logs
    // may nest as long as they end in reverse order, which block scope gives: each destructor puts
    // back the handler its constructor found.
    WarningLog()
    {
        // A null text is stored as an empty string, so it still shows up in the size of texts().
        fPrevious = nxSetWarningHandler([this](const char* text) { fTexts.emplace_back(text ? text : ""); });
    }
    ~WarningLog() { nxSetWarningHandler(fPrevious); }
    // Counts the warnings that contain the text, not its occurrences: a warning that holds it
    // twice adds one.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& t : fTexts)
            n += t.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    const std::vector<std::string>& texts() const { return fTexts; }

private:
    nxWarningHandler fPrevious;
    std::vector<std::string> fTexts;
};

const char kAdvice[] = "OpenGL rendering is advised. For more info type 'help opengl'";

// The array from pxFigure carries only the handle. The pointer is looked up before the array is
// destroyed, and the figure itself lives on.
GObject* newFigure()
{
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 0, nullptr);
    GObject* f = handle2pointer(nxGetScalar(out[0]));
    nxDestroyArray(out[0]);
    return f;
}

// Looks at the direct children of the root only. The tests compare the result before and after a
// step, so figures that were already open do no harm.
int figureCount()
{
    int n = 0;
    GObject* root = get_root_object();
    for (OXInterface* c = oxiGetChildren(root->oxi); c; c = oxiGetNextSibling(c))
        n += goIsA(oxiGetObject(c), FIGURE_object) ? 1 : 0;
    return n;
}

// Lets a new figure get its render engine: tests that read the installed instance of a fresh
// figure call this first. The number of passes is fixed, and nothing here checks that the queue is
// empty afterwards.
void pump()
{
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
}

// Gives every test its own array context and its own start and stop of the library. Some tests
// assert at their start that no plug-in is loaded, so a directory or policy set by one test must
// not reach the next.
class RenderEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened before start-up and closed after shutdown, so that arrays made during either of
        // them still have a context.
        nxEnterNewArrayListContext();
        pxInitialize();
    }
    void TearDown() override
    {
        RenderEngineSetPluginDirectory(nullptr);
        pxSetOpenGLMode(2);
        pxTerminate();
        nxExitArrayListContext();
    }
    // Points the plug-in directory at the test plug-in and loads it.
    static void loadTestPlugin()
    {
        // The directory has to be set before the load, which looks for the plug-in there. A failed
        // ASSERT returns from this helper only, and the calling test runs on.
        ASSERT_TRUE(RenderEngineSetPluginDirectory(TQPX_TEST_PLUGIN_DIR));
        ASSERT_TRUE(RenderEngineLoad(kRendererOpenGL, true));
        ASSERT_TRUE(RenderEngineOpenGLLoaded());
    }
    // F is the full function pointer type. The result is null when the plug-in is not loaded or
    // has no such symbol, so call loadTestPlugin() first.
    template <typename F>
    static F pluginFunction(const char* name)
    {
        const std::string path = std::string(TQPX_TEST_PLUGIN_DIR) + "/" + renderEnginePluginFileName();
        // RTLD_NOLOAD gives a handle only if the library is already in the process. The test
        // therefore reaches the same copy, with the same counters and switches, that the engine
        // uses. The dlclose below drops just the reference taken here, and the symbol stays valid
        // while the engine holds the library.
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        void* symbol = lib ? dlsym(lib, name) : nullptr;
        if (lib)
            dlclose(lib);
        return reinterpret_cast<F>(symbol);
    }
};

// ---- the choice as a function of the counts --------------------------------------------------

struct ChoiceCase {
    const char* name;
    // trueColorImages is the part of trueColor that comes from images and controls, not an
    // addition to it: one image alone is written 1, 1.
    int flat, interp, markers, transparent, lights, trueColor, trueColorImages;
    int threshold;
    int expected;   // without the plug-in
};

// Entries that a case does not name, such as texture maps, stay as SceneCounts initialises them.
SceneCounts countsOf(const ChoiceCase& c)
{
    SceneCounts s;
    s.n[kSceneFlatPolygons] = c.flat;
    s.n[kSceneInterpPolygons] = c.interp;
    s.n[kSceneMarkerVertices] = c.markers;
    s.n[kSceneTransparentObjects] = c.transparent;
    s.n[kSceneLights] = c.lights;
    s.n[kSceneTrueColorObjects] = c.trueColor;
    s.n[kSceneTrueColorImagesAndControls] = c.trueColorImages;
    return s;
}

// The load is flat + 5 * interpolated + 0.3 * marker vertices, cut to an integer, and must exceed
// the threshold to leave painters. 250 + 200 + 49.8 gives 499 and stays; 251 + 200 + 50.1 gives
// 501 and moves to the Z-buffer. Three markers give 0.9, cut to 0, which does not pass a threshold
// of 0. Transparency, lights and true colour outside images (2 - 1 = 1) force the Z-buffer at any
// load.
const ChoiceCase kChoiceCases[] = {
    {"empty scene", 0, 0, 0, 0, 0, 0, 0, 500, kRendererPainters},
    {"flat polygons at the threshold", 500, 0, 0, 0, 0, 0, 0, 500, kRendererPainters},
    {"flat polygons past the threshold", 501, 0, 0, 0, 0, 0, 0, 500, kRendererZbuffer},
    {"interpolated polygons weigh five", 0, 100, 0, 0, 0, 0, 0, 500, kRendererPainters},
    {"one interpolated polygon too many", 0, 101, 0, 0, 0, 0, 0, 500, kRendererZbuffer},
    {"marker vertices weigh 0.3, truncated", 0, 0, 1669, 0, 0, 0, 0, 500, kRendererPainters},
    {"marker vertices past the threshold", 0, 0, 1670, 0, 0, 0, 0, 500, kRendererZbuffer},
    {"the three weights add up", 250, 40, 166, 0, 0, 0, 0, 500, kRendererPainters},
    {"the three weights add past it", 251, 40, 167, 0, 0, 0, 0, 500, kRendererZbuffer},
    {"threshold zero with nothing", 0, 0, 3, 0, 0, 0, 0, 0, kRendererPainters},
    {"threshold zero with one polygon", 1, 0, 0, 0, 0, 0, 0, 0, kRendererZbuffer},
    {"one transparent object", 0, 0, 0, 1, 0, 0, 0, 500, kRendererZbuffer},
    {"one effective light", 0, 0, 0, 0, 1, 0, 0, 500, kRendererZbuffer},
    {"a true-colour image alone", 0, 0, 0, 0, 0, 1, 1, 500, kRendererPainters},
    {"a true-colour line", 0, 0, 0, 0, 0, 1, 0, 500, kRendererZbuffer},
    {"a true-colour line beside an image", 0, 0, 0, 0, 0, 2, 1, 500, kRendererZbuffer},
};

TEST_F(RenderEngines, ChoiceFromSceneCountsAgainstTheThreshold)
{
    ASSERT_FALSE(RenderEngineOpenGLLoaded());
    for (const ChoiceCase& c : kChoiceCases) {
        // A new log per row ties an unexpected warning to the row that caused it.
        WarningLog log;
        EXPECT_EQ(renderChooseFromCounts(nullptr, countsOf(c), c.threshold), c.expected) << c.name;
        EXPECT_TRUE(log.texts().empty()) << c.name;
    }
}

TEST_F(RenderEngines, EmptyFigureInAutoModeChoosesAndRunsPainters)
{
    GObject* f = newFigure();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(get_figure_RendererMode(f), 1);
    // The choice can be asked for before any engine is installed; the instance is examined only
    // after pump().
    EXPECT_EQ(gf_DetermineRenderMode(f, renderPolygonThreshold(gf_window(f))), kRendererPainters);
    pump();
    ASSERT_EQ(gf_RenderEngineState(f), 1);
    ASSERT_NE(gf_RenderEngineInstance(f), nullptr);
    EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererPainters);
    EXPECT_EQ(get_figure_Renderer(f), kRendererPainters);
    // Storing the automatic choice in Renderer leaves the mode at 1, whereas setting the property
    // by hand turns it to 0, as the next test shows.
    EXPECT_EQ(get_figure_RendererMode(f), 1);
}

TEST_F(RenderEngines, ManualRendererIsHonouredAndCountsStillRun)
{
    GObject* f = newFigure();
    pump();
    sf_nEffectiveLights(f, 9);   // a stale count: the scene is counted again
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererZbuffer), 0);
    EXPECT_EQ(get_figure_RendererMode(f), 0);
    // Automatic mode would pick painters for this empty scene, so the Z-buffer here can only come
    // from the manual value.
    EXPECT_EQ(gf_DetermineRenderMode(f, 500), kRendererZbuffer);
    // The planted 9 has become 0: the walk over the scene runs even when its result does not
    // decide the renderer.
    EXPECT_EQ(gf_nEffectiveLights(f), 0);
    // The switch installs the Z-buffer engine at once.
    ASSERT_NE(gf_RenderEngineInstance(f), nullptr);
    EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererZbuffer);
    EXPECT_EQ(gf_RenderEngineState(f), 1);
    // Back to auto: the empty scene's choice is painters again.
    EXPECT_EQ(goSetInt(f, "RendererMode", 1), 0);
    // There is no pump() in between: setting the mode makes the choice at once.
    EXPECT_EQ(get_figure_Renderer(f), kRendererPainters);
    EXPECT_EQ(get_figure_RendererMode(f), 1);
}

// ---- the plug-in ---------------------------------------------------------------------------------

TEST_F(RenderEngines, MissingPluginFailsQuietlyOrWithTheLoadWarning)
{
    EXPECT_FALSE(RenderEngineSetPluginDirectory("relative/dir"));
    {
        // The inner block ends this log, and so restores the handler, before the second log starts
        // from zero.
        WarningLog log;
        EXPECT_FALSE(RenderEngineLoad(kRendererOpenGL, false));
        EXPECT_TRUE(log.texts().empty());
    }
    WarningLog log;
    EXPECT_FALSE(RenderEngineLoad(kRendererOpenGL, true));
    ASSERT_EQ(log.texts().size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(log.texts()[0].rfind("Unable to load the OpenGL renderer due to the following error\n", 0), 0u);
    EXPECT_NE(log.texts()[0].find(renderEnginePluginFileName()), std::string::npos);
    EXPECT_FALSE(RenderEngineOpenGLLoaded());
    EXPECT_FALSE(RenderEngineCanRender(nullptr, kRendererOpenGL, nullptr));
    // Numbers on both sides of the valid range must be turned down before they are used as a table
    // index.
    EXPECT_FALSE(RenderEngineLoad(7, true));
    EXPECT_FALSE(RenderEngineLoad(-1, true));
}

TEST_F(RenderEngines, PluginDirectoryDefaultsToTheLibrarysOwnDirectory)
{
    const std::string dir = RenderEngineGetPluginDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    Dl_info info{};
    // dladdr names the file that holds the given address, here the library that contains
    // RenderEngineRegister.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&RenderEngineRegister), &info), 0);
    // Resolves links so that both paths have the same form. With a null buffer realpath allocates
    // the result, hence the free() below.
    char* real = realpath(info.dli_fname, nullptr);
    ASSERT_NE(real, nullptr);
    // The added slash keeps a directory such as /a/lib from matching a file under /a/library.
    EXPECT_EQ(std::string(real).rfind(dir + "/", 0), 0u);
    free(real);
}

TEST_F(RenderEngines, PluginWithoutRegistrationSymbolIsRefused)
{
    // The test program's own directory holds no plug-in: point the setting at
    // a directory that holds a library without the symbol by linking a name.
    const std::string dir = ::testing::TempDir() + "render_engines_nosym";
    // With an error_code the call does not throw, and a directory left by an earlier run is no
    // error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ASSERT_FALSE(ec) << ec.message();
    Dl_info info{};
    // Any loadable library without the registration symbol would do; the one that holds
    // ws_ProcessPendingEvents is at hand.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&ws_ProcessPendingEvents), &info), 0);
    const std::string target = dir + "/" + renderEnginePluginFileName();
    // symlink fails if the name exists, so a link left by an interrupted run is removed first.
    // Usually there is none, and the result is ignored.
    unlink(target.c_str());
    ASSERT_EQ(symlink(info.dli_fname, target.c_str()), 0);
    ASSERT_TRUE(RenderEngineSetPluginDirectory(dir.c_str()));
    WarningLog log;
    EXPECT_FALSE(RenderEngineLoad(kRendererOpenGL, true));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0].rfind("Registration symbol for tqpx_glrender not found. \n", 0), 0u);
    EXPECT_FALSE(RenderEngineOpenGLLoaded());
    unlink(target.c_str());
}

struct PolicyCase {
    int policy;
    bool textured;   // the test plug-in refuses textured scenes
    int expected;
    int advice;      // advice warnings over two choices
};

// Policy 2 takes OpenGL itself, policy 1 keeps the Z-buffer but advises OpenGL, and policy 0 keeps
// it silently. A textured scene is refused by the plug-in, so even policy 1 gives no advice for
// it.
const PolicyCase kPolicyCases[] = {
    {2, false, kRendererOpenGL, 0}, {1, false, kRendererZbuffer, 1}, {0, false, kRendererZbuffer, 0},
    {2, true, kRendererZbuffer, 0}, {1, true, kRendererZbuffer, 0},  {0, true, kRendererZbuffer, 0},
};

TEST_F(RenderEngines, PluginAcceptsOrRefusesTheSceneUnderEachPolicy)
{
    loadTestPlugin();
    for (const PolicyCase& c : kPolicyCases) {
        pxSetOpenGLMode(c.policy);
        SceneCounts counts;
        counts.n[kSceneTransparentObjects] = 1;   // past painters
        counts.n[kSceneTextureMaps] = c.textured ? 1 : 0;
        WarningLog log;
        EXPECT_EQ(renderChooseFromCounts(nullptr, counts, 500), c.expected) << c.policy << c.textured;
        // The repeat shows that the choice is stable and that the advice under policy 1 is not
        // given twice.
        EXPECT_EQ(renderChooseFromCounts(nullptr, counts, 500), c.expected) << c.policy << c.textured;
        EXPECT_EQ(log.count(kAdvice), c.advice) << c.policy << c.textured;
        // A scene painters can draw never asks the plug-in.
        EXPECT_EQ(renderChooseFromCounts(nullptr, SceneCounts{}, 500), kRendererPainters);
    }
}

TEST_F(RenderEngines, AdviceIsGivenOncePerArmingOfPolicyOne)
{
    loadTestPlugin();
    SceneCounts counts;
    // Lights alone, without a single polygon, take the scene past painters.
    counts.n[kSceneLights] = 2;
    WarningLog log;
    // Setting 1 arms the advice: the first choice warns and the second is silent. Going to 2 and
    // back to 1 arms it again for one more warning, and policy 0 adds none, which makes two.
    pxSetOpenGLMode(1);
    renderChooseFromCounts(nullptr, counts, 500);
    renderChooseFromCounts(nullptr, counts, 500);
    pxSetOpenGLMode(2);
    pxSetOpenGLMode(1);
    renderChooseFromCounts(nullptr, counts, 500);
    pxSetOpenGLMode(0);
    renderChooseFromCounts(nullptr, counts, 500);
    EXPECT_EQ(log.count(kAdvice), 2);
}

TEST_F(RenderEngines, RendererOpenGLRunsThePluginAndFallsBackWithoutIt)
{
    GObject* f = newFigure();
    pump();
    {
        WarningLog log;
        EXPECT_EQ(goSetInt(f, "Renderer", kRendererOpenGL), 0);
        // Without the plug-in the request is not an error: the figure gets the Z-buffer, one
        // warning is issued, and Renderer stores the engine really used.
        EXPECT_EQ(log.count("OpenGL not available. Using ZBuffer"), 1);
        EXPECT_EQ(get_figure_Renderer(f), kRendererZbuffer);
    }
    // The earlier failure is not remembered: once the plug-in is there, the same setting succeeds.
    loadTestPlugin();
    auto live = pluginFunction<int (*)()>("glTestLiveInstances");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererOpenGL), 0);
    ASSERT_NE(gf_RenderEngineInstance(f), nullptr);
    EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererOpenGL);
    EXPECT_EQ(get_figure_Renderer(f), kRendererOpenGL);
    EXPECT_EQ(live(), 1);
    // A failing creation leaves Renderer and the instance as they were.
    auto fail = pluginFunction<void (*)(bool)>("glTestSetCreateFails");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererPainters), 0);
    // Switching away destroyed the plug-in's instance, taking its count from 1 to 0.
    EXPECT_EQ(live(), 0);
    fail(true);
    // Kept to compare identity: the new engine must be created before the old one is given up, or
    // a failed creation would leave the figure without one.
    RenderEngineInstance* painters = gf_RenderEngineInstance(f);
    // The set still returns 0 although no OpenGL instance could be made, so callers must read
    // Renderer back to learn the outcome.
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererOpenGL), 0);
    EXPECT_EQ(gf_RenderEngineInstance(f), painters) << "the old instance stays installed";
    EXPECT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererPainters);
    EXPECT_EQ(gf_RenderEngineState(f), 1);
    EXPECT_EQ(get_figure_Renderer(f), kRendererPainters) << "Renderer names the engine that draws";
    EXPECT_EQ(goGetInt(f, "Renderer"), kRendererPainters);
    // The switch lives in the plug-in, not in the figure, so it is put back by hand.
    fail(false);
}

TEST_F(RenderEngines, OffscreenDrawingFollowsTheInstalledEngine)
{
    loadTestPlugin();
    GObject* f = newFigure();
    EXPECT_EQ(goSetInt(f, "DoubleBuffer", 1), 0);
    pump();
    // Off-screen drawing is a state of the window record, which follows each engine switch below
    // without another pump().
    WindowRecord* w = gf_window(f);
    ASSERT_EQ(gf_RenderEngineInstance(f)->renderer, kRendererPainters);
    EXPECT_TRUE(wm_IsOffscreenDrawingEnabled(w));
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererOpenGL), 0);
    EXPECT_FALSE(wm_IsOffscreenDrawingEnabled(w));
    // Back to painters: off-screen drawing comes back with the painters
    // engine (not with the Renderer value stored before the switch).
    EXPECT_EQ(goSetInt(f, "Renderer", kRendererPainters), 0);
    EXPECT_TRUE(wm_IsOffscreenDrawingEnabled(w));
}

TEST_F(RenderEngines, OpenGLQueriesDeleteTheirTemporaryFigureOnEveryExit)
{
    // An ordinary figure that the queries must neither delete nor count as their own temporary
    // one.
    GObject* kept = newFigure();
    ASSERT_NE(kept, nullptr);
    const int before = figureCount();
    nxArray* value = nullptr;
    // Argument 1 asks whether OpenGL can be used and answers 0 or 1; argument 0 asks for the
    // information itself.
    pxRenderEngineGetInfo(1, &value);
    EXPECT_EQ(nxGetScalar(value), 0.0);
    nxDestroyArray(value);
    pxRenderEngineGetInfo(0, &value);   // no plug-in: 0
    EXPECT_EQ(nxGetScalar(value), 0.0);
    nxDestroyArray(value);
    pxRenderEngineGetData(0, &value);   // no plug-in: empty
    EXPECT_TRUE(nxIsEmpty(value));
    nxDestroyArray(value);
    EXPECT_EQ(figureCount(), before);

    loadTestPlugin();
    auto live = pluginFunction<int (*)()>("glTestLiveInstances");
    pxRenderEngineGetInfo(1, &value);
    EXPECT_EQ(nxGetScalar(value), 1.0);
    nxDestroyArray(value);
    pxRenderEngineGetInfo(0, &value);   // one draw, then the information
    EXPECT_EQ(nxGetScalar(value), 41.0);
    nxDestroyArray(value);
    pxRenderEngineGetData(0, &value);
    EXPECT_EQ(nxGetScalar(value), 3.5);
    nxDestroyArray(value);
    EXPECT_EQ(figureCount(), before);
    // The temporary figure took its engine instance with it, so nothing is left alive in the
    // plug-in.
    EXPECT_EQ(live(), 0);

    auto fail = pluginFunction<void (*)(bool)>("glTestSetCreateFails");
    // Covers the error exit: creation fails after the temporary figure exists, and the count below
    // shows that it is removed all the same. Both queries raise the same text.
    fail(true);
    EXPECT_EQ(errorOf([&] { pxRenderEngineGetInfo(0, &value); }),
              "pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    EXPECT_EQ(errorOf([&] { pxRenderEngineGetData(0, &value); }),
              "pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    fail(false);
    EXPECT_EQ(figureCount(), before);
    // The handle still leads to the same object, so the cleanup removed the temporary figure and
    // not this one.
    EXPECT_EQ(handle2pointer(kept->header.handle), kept);
}

TEST_F(RenderEngines, ProbeShowsOpenGLOnlyWhenThePluginLoads)
{
    // Searches by value, so the order of the entries does not matter; -1 reports a missing entry.
    // The table is read anew on each call because the probe changes its flags.
    auto flagsOfOpenGL = [] {
        for (int i = 0; i < figureRendererEnumStrs.count; ++i)
            if (figureRendererEnumStrs.entries[i].value == kRendererOpenGL)
                return figureRendererEnumStrs.entries[i].flags;
        return -1;
    };
    probeOpenGLRenderer();
    EXPECT_EQ(flagsOfOpenGL(), utENUM_HIDDEN);
    ASSERT_TRUE(RenderEngineSetPluginDirectory(TQPX_TEST_PLUGIN_DIR));
    // A second probe revises the result of the first, and it loads the plug-in itself: no
    // RenderEngineLoad call is made here.
    probeOpenGLRenderer();
    EXPECT_EQ(flagsOfOpenGL(), utENUM_NORMAL);
    EXPECT_TRUE(RenderEngineOpenGLLoaded());
}

TEST_F(RenderEngines, NullInstancesAndUnregisteredEnginesDoNothing)
{
    GObject* f = newFigure();
    RenderEngineDraw(nullptr, f);
    RenderEngineDestroy(nullptr);
    EXPECT_EQ(RenderEngineInfo(nullptr), 0);
    EXPECT_EQ(RenderEngineData(nullptr), nullptr);
    // The Z-buffer engine registers on its first creation.
    RenderEngineInstance* z = RenderEngineCreate(kRendererZbuffer, f);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->renderer, kRendererZbuffer);
    EXPECT_NE(renderEngineTable()[kRendererZbuffer].create, nullptr);
    // This instance was created directly and never installed in the figure, so the test has to
    // destroy it.
    RenderEngineDestroy(z);
    EXPECT_EQ(RenderEngineCreate(5, f), nullptr);
    // Without the plug-in the OpenGL record never registered: its draw and
    // destroy are the no-op.
    const RenderEngine& gl = renderEngineTable()[kRendererOpenGL];
    // A null create marks an engine as unregistered, while draw and destroy still point to a
    // function and can be called without a check.
    ASSERT_EQ(gl.create, nullptr);
    ASSERT_NE(gl.draw, nullptr);
    ASSERT_NE(gl.destroy, nullptr);
    // These instances live on the stack, so the destroy calls on them must not free anything.
    RenderEngineInstance fake{kRendererOpenGL};
    RenderEngineDraw(&fake, f);
    RenderEngineDestroy(&fake);
    // 99 lies outside the engine table, so the number has to be checked before it is used as an
    // index.
    RenderEngineInstance bad{99};
    RenderEngineDestroy(&bad);
    EXPECT_EQ(RenderEngineInfo(&bad), 0);
}

} // namespace

namespace {

// ---- counting a scene of objects -------------------------------------------------------------
// The classes are bare until their modules land: the objects carry only the
// common record (flags, sub-object counts, lighting codes), which is what the
// count reads for them.

GObject* child(void* made, GObject* parent)
{
    auto* o = static_cast<GObject*>(made);
    goSetParent(o, parent);
    return o;
}

TEST_F(RenderEngines, CountWalksControlsToolbarsAndAxesChildren)
{
    GObject* f = newFigure();
    // The built-in toolbar would bring its own tools into the count, and the test expects exactly
    // one push tool and one toggle tool.
    testhelpers::noBuiltinToolbar(f);
    GObject* control = child(uicontrol_Create(), f);
    sgo_TrueColor(control, true);
    GObject* toolbar = child(uitoolbar_Create(), f);
    child(uipushtool_Create(), toolbar);
    GObject* toggle = child(uitoggletool_Create(), toolbar);
    sgo_TrueColor(toggle, true);
    GObject* axes = child(axes_Create(), f);
    GObject* patch = child(patch_Create(), axes);
    patch->subobjCount = 12;
    // Lighting code 0 leaves the patch's 12 polygons flat and also leaves the light below with
    // nothing to light.
    sgo_FaceLighting(patch, 0);   // unlit
    GObject* lineObject = child(curve_Create(), axes);
    lineObject->subobjCount = 40;   // no marker: not counted
    // A line counts as a true-colour object but not among the images and controls. With the
    // control and the toggle tool that makes 3 against 2, and the difference of 1 decides the
    // renderer below.
    sgo_TrueColor(lineObject, true);
    GObject* hidden = child(surface_Create(), axes);
    hidden->subobjCount = 1000;
    sgo_Transparent(hidden, true);
    // Without this the surface would add its polygons and one transparent object, and either would
    // show in the counts below.
    sgo_visiblebit(hidden, false);   // hidden children are skipped entirely
    child(light_Create(), axes);

    SceneCounts c;
    gf_CountSceneObjects(f, &c);
    EXPECT_EQ(c.n[kSceneUicontrols], 1);
    EXPECT_EQ(c.n[kScenePushTools], 1);
    EXPECT_EQ(c.n[kSceneToggleTools], 1);
    EXPECT_EQ(c.n[kSceneTrueColorObjects], 3);             // control, toggle tool, line
    EXPECT_EQ(c.n[kSceneTrueColorImagesAndControls], 2);   // control, toggle tool
    EXPECT_EQ(c.n[kScenePatches], 1);
    EXPECT_EQ(c.n[kSceneSurfaces], 0);
    EXPECT_EQ(c.n[kSceneFlatPolygons], 12);
    EXPECT_EQ(c.n[kSceneTransparentObjects], 0);
    EXPECT_EQ(c.n[kSceneLights], 0) << "a light without lit objects counts as none";
    // The walk also stores these two totals in the figure, besides filling the counts it is given.
    EXPECT_EQ(gf_nTrueColorDescendants(f), 3);
    EXPECT_EQ(gf_nEffectiveLights(f), 0);
    // The true-colour line forces the Z-buffer.
    EXPECT_EQ(renderChooseFromCounts(f, c, 500), kRendererZbuffer);

    // A lit patch makes the light effective; counting again gives the same
    // count (each walk starts from zero).
    patch->faceLighting = 3;
    // If the walk added to the total stored in the figure, the second pass would find 2 effective
    // lights instead of 1.
    for (int walk = 0; walk < 2; ++walk) {
        SceneCounts again;
        gf_CountSceneObjects(f, &again);
        EXPECT_EQ(again.n[kSceneLights], 1) << walk;
        EXPECT_EQ(again.n[kScenePhongObjects], 1) << walk;
        EXPECT_EQ(gf_nEffectiveLights(f), 1) << walk;
    }
}

} // namespace
