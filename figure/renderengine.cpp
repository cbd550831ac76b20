// The render-engine table and its registration, loading the OpenGL plug-in,
// the engine operations on an instance, the process-wide OpenGL policy, the
// count of a scene and the automatic choice of the renderer, the per-figure
// engine switch and installation, the Renderer and RendererMode listeners,
// the choice of true colour, and the two OpenGL feature queries.
//
// Invariants: every record of the table always holds callable draw, destroy
// and option operations (the no-op until its engine registers); an instance is
// destroyed only through the engine whose code is its first word; a figure's
// engine state is 0 only inside figwinSwitchRenderEngine.
#include "figure/renderengine.h"

#include <dlfcn.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "include/tqpx_access.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ox.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "plot/line.h"
#include "plot/patch.h"
#include "plot/surface.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zbengine.h"

namespace {

void noOpDraw(RenderEngineInstance*, GObject*) {}
void noOpDestroy(RenderEngineInstance*) {}
void noOpOption(RenderEngineInstance*, WindowRecord*) {}

// The renderer codes 0 to 2 index the table directly, so another engine needs a larger count and a
// further row.
constexpr int kEngineCount = 3;

// A null create marks an engine that has not registered: RenderEngineCreate then loads it, and
// loadPlugin reads the same field to learn whether the plug-in's registration worked.
RenderEngine gEngines[kEngineCount] = {
    {nullptr, noOpDraw, noOpDestroy, nullptr, nullptr, noOpOption, nullptr},
    {nullptr, noOpDraw, noOpDestroy, nullptr, nullptr, noOpOption, nullptr},
    {nullptr, noOpDraw, noOpDestroy, nullptr, nullptr, noOpOption, nullptr},
};

// The OpenGL policy, the one-time advice warning and whether the plug-in loaded.
int gPolicy = 2;
// Set by the first advice and cleared by pxSetOpenGLMode(1), so that asking for advice again gives
// the warning once more.
bool gAdviceGiven = false;
bool gOpenGLLoaded = false;
void* gPluginLibrary = nullptr;   // kept loaded for the process once registered

// The plug-in directory setting ("" for the library's own directory).
std::string& pluginDirectorySetting()
{
    // Allocated once and never freed, so the string stays usable while other static objects are
    // destroyed at process exit.
    static std::string* setting = new std::string();
    return *setting;
}

// The polygon threshold. The drawing library has no polygon-threshold query
// yet (wm_GetZPolyMin); until it does the value is this file's.
constexpr int kDefaultPolygonThreshold = 500;
// -1 means no override; 0 is a real threshold, under which any weighted count of 1 or more rules
// out painters.
int gPolygonThresholdOverride = -1;

bool validCode(int code) { return code >= 0 && code < kEngineCount; }

// Every instance made and not yet destroyed, with the window it was installed
// in. The window layer's teardown may drop a figure's instance without
// destroying it; sweepOrphanedInstances destroys every instance that its
// window no longer holds (the window gone, or holding another instance). An
// instance still allocated cannot share its address with another, so the
// comparison is sound even when a new window reuses a freed record's address.
struct LiveInstance {
    RenderEngineInstance* instance;
    WindowRecord* window;
};
std::vector<LiveInstance>& liveInstances()
{
    static auto* live = new std::vector<LiveInstance>();
    return *live;
}

void forgetInstance(RenderEngineInstance* instance)
{
    auto& live = liveInstances();
    // The search ends at the first match because an instance has at most one entry. An instance
    // that was never installed is not listed, and nothing happens.
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i].instance == instance) {
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool heldByItsWindow(const LiveInstance& e)
{
    // The window record may already be freed, so its liveness is asked before its class data is
    // read.
    if (!e.window || !wmIsLiveWindow(e.window))
        return false;
    const auto* data = static_cast<const FigureWindowData*>(wr_winClsData(e.window));
    return data && data->renderEngine == e.instance;
}

void sweepOrphanedInstances()
{
    auto& live = liveInstances();
    // Orphans leave the list first and are destroyed after the loop: RenderEngineDestroy edits the
    // same vector through forgetInstance and would upset the index.
    std::vector<RenderEngineInstance*> orphans;
    for (size_t i = 0; i < live.size();) {
        if (heldByItsWindow(live[i])) {
            ++i;
        } else {
            orphans.push_back(live[i].instance);
            // The index stays put because the next entry moves into the gap: with A, B, C and B
            // orphaned, the erase at 1 brings C to 1, where it is checked next.
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (RenderEngineInstance* instance : orphans)
        RenderEngineDestroy(instance);
}

const RenderEngine* engineOf(const RenderEngineInstance* instance)
{
    // A null instance or a code outside the table gives null, on which the engine operations below
    // do nothing or answer their empty result.
    return instance && validCode(instance->renderer) ? &gEngines[instance->renderer] : nullptr;
}

// The directory holding this library, absolute ("" when it cannot be found).
std::string libraryDirectory()
{
    Dl_info info{};
    // The function's address serves only as a point inside this library, from which dladdr finds
    // the file it was loaded from.
    if (!dladdr(reinterpret_cast<void*>(&RenderEngineLoad), &info) || !info.dli_fname)
        return std::string();
    // With a null buffer realpath allocates the result, which must be freed. Symbolic links are
    // resolved, so the plug-in is looked for beside the real file.
    char* resolved = realpath(info.dli_fname, nullptr);
    if (!resolved)
        return std::string();
    std::string path(resolved);
    std::free(resolved);
    const size_t slash = path.rfind('/');
    // A file directly under the root keeps its slash: "/a.so" gives "/", while "/opt/x/a.so" gives
    // "/opt/x".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool loadPlugin(bool verbose)
{
    // Success is remembered but failure is not, so a later call tries again, for example after the
    // plug-in directory has been changed.
    if (gOpenGLLoaded)
        return true;
    const std::string directory = RenderEngineGetPluginDirectory();
    // Only an absolute directory is used. Without one the path stays empty, no load is tried, and
    // the warning gives its own reason instead of the library loader's last error.
    const std::string path =
        directory.empty() || directory[0] != '/' ? std::string() : directory + "/" + renderEnginePluginFileName();
    void* library = path.empty() ? nullptr : utLoadLibrary(path.c_str());
    if (!library) {
        if (verbose) {
            const char* why = path.empty() ? "the library's own directory could not be determined" : utLastLibraryError();
            nxWarningMsgTxt("Unable to load the OpenGL renderer due to the following error\n%s\n"
                            "The plug-in file tried: %s",
                            why, path.empty() ? renderEnginePluginFileName() : path.c_str());
        }
        gOpenGLLoaded = false;
        return false;
    }
    auto reg = reinterpret_cast<void (*)()>(utFindSymbolInLibrary(library, "GLRenderEngineRegister"));
    if (!reg) {
        // The warning comes before the unload, which might replace the error text it quotes.
        if (verbose)
            nxWarningMsgTxt("Registration symbol for %s not found. \n%s", renderEnginePluginShortName(),
                            utLastLibraryError());
        utUnloadLibrary(library);
        gOpenGLLoaded = false;
        return false;
    }
    // From here on the library has to stay loaded, because registration puts pointers to its
    // functions into gEngines.
    gPluginLibrary = library;
    reg();
    // The registration function returns nothing, so success is judged by whether it filled in the
    // create operation.
    gOpenGLLoaded = gEngines[kRendererOpenGL].create != nullptr;
    return gOpenGLLoaded;
}

// ---- class-specific values of the scene's objects ----------------------------------------
// Surfaces and patches answer their own FaceColor and EdgeColor (flat for an
// object of another class), patches the columns of their Faces.
enum ColorKind { kColorNone, kColorFlat, kColorInterp, kColorTexture };
// none; flat or an explicit colour; interp; texturemap.
ColorKind surfaceColorKind(int value)
{
    switch (value) {
    case sfNONE: return kColorNone;
    case sfINTERP: return kColorInterp;
    case sfTEXTURE: return kColorTexture;
    default: return kColorFlat;
    }
}
ColorKind patchColorKind(int value)
{
    switch (value) {
    case pcNONE: return kColorNone;
    case pcINTERP: return kColorInterp;
    default: return kColorFlat;
    }
}
ColorKind sceneFaceColorKind(GObject* o)
{
    if (const PatchClassData* p = patchData(o))
        return patchColorKind(p->faceColor.value);
    const SurfaceClassData* d = surfaceData(o);
    return d ? surfaceColorKind(d->faceColor.value) : kColorFlat;
}
ColorKind sceneEdgeColorKind(GObject* o)
{
    if (const PatchClassData* p = patchData(o))
        return patchColorKind(p->edgeColor.value);
    const SurfaceClassData* d = surfaceData(o);
    return d ? surfaceColorKind(d->edgeColor.value) : kColorFlat;
}
bool sceneLineHasMarker(GObject* line) { return get_curve_marker(line) != mkNONE; }
bool sceneAxisIsLog(GObject* axes, int axis) { return get_axis_scale(axes, axis) == 1; }
int scenePatchFaceColumns(GObject* o)
{
    const PatchClassData* p = patchData(o);
    // An object that is not a patch, or a patch without faces, has 0 columns and so never raises
    // the maximum.
    return p && p->faces ? static_cast<int>(nxGetN(p->faces)) : 0;
}
void sceneStoreAxisLights(GObject* axes, int lights) { set_axis_numLights(axes, lights); }

// 1 to 3 are the lit modes, 3 being Phong; any other value counts as unlit.
bool lightingOn(int code) { return code >= 1 && code <= 3; }
constexpr int kPhong = 3;

void addTo(int& counter, int64_t amount)
{
    // The sum is made in 64 bits and clamped: 2147483000 plus 1000 gives 2147483647. A plain int
    // would overflow, which is undefined and could make a huge scene look small enough for
    // painters.
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    counter = static_cast<int>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}

// Adds one axes to the running counts, looking at its direct children only, and stores the number
// of effective lights on the axes.
void countAxes(GObject* axes, SceneCounts* c)
{
    for (int axis = 0; axis < 3; ++axis)
        if (sceneAxisIsLog(axes, axis))
            addTo(c->n[kSceneLogAxes], 1);
    int lights = 0;   // a fresh count for each walk (never the stored one)
    bool anyLit = false;
    for (OXInterface* i = axes->oxi ? oxiGetChildren(axes->oxi) : nullptr; i; i = oxiGetNextSibling(i)) {
        GObject* o = oxiGetObject(i);
        // A hidden object adds nothing at all, so a hidden light does not count and a hidden
        // surface does not make the axes lit.
        if (!o || !ggo_visible(o))
            continue;
        if (o->trueColor == 1) {
            addTo(c->n[kSceneTrueColorObjects], 1);
            // A true-colour image raises both counters, as true-colour controls and tools do in
            // countChildren. renderChooseFromCounts subtracts one from the other, so these objects
            // alone do not rule out painters.
            if (goIsA(o, IMAGE_object))
                addTo(c->n[kSceneTrueColorImagesAndControls], 1);
        }
        if (o->transparent == 1)
            addTo(c->n[kSceneTransparentObjects], 1);
        if (goIsA(o, LIGHT_object)) {
            // Lights are kept aside until the loop ends, because the object that makes them matter
            // may come later in the child list.
            addTo(lights, 1);
        } else if (goIsA(o, IMAGE_object)) {
            addTo(c->n[kSceneImages], 1);
        } else if (goIsA(o, SURFACE_object) || goIsA(o, PATCH_object)) {
            if (goIsA(o, SURFACE_object)) {
                addTo(c->n[kSceneSurfaces], 1);
            } else {
                addTo(c->n[kScenePatches], 1);
                const int columns = scenePatchFaceColumns(o);
                if (columns > c->n[kSceneMaxFaceColumns])
                    c->n[kSceneMaxFaceColumns] = columns;
            }
            const ColorKind face = sceneFaceColorKind(o);
            const ColorKind edge = sceneEdgeColorKind(o);
            // A face or edge with colour none is not drawn, so its lighting mode does not make the
            // object lit.
            const bool lit = (face != kColorNone && lightingOn(o->faceLighting)) ||
                             (edge != kColorNone && lightingOn(o->edgeLighting));
            if (lit) {
                anyLit = true;
                if (o->faceLighting == kPhong || o->edgeLighting == kPhong)
                    addTo(c->n[kScenePhongObjects], 1);
            }
            if (face == kColorTexture)
                addTo(c->n[kSceneTextureMaps], 1);
            const int subobjects = o->subobjCount > 0 ? o->subobjCount : 0;
            // One interpolated or textured part puts all the object's polygons in the interpolated
            // count, where each weighs 5 against 1 for a flat one in renderChooseFromCounts.
            if (face == kColorInterp || face == kColorTexture || edge == kColorInterp)
                addTo(c->n[kSceneInterpPolygons], subobjects);
            else
                addTo(c->n[kSceneFlatPolygons], subobjects);
        } else if (goIsA(o, LINE_object) && sceneLineHasMarker(o)) {
            addTo(c->n[kSceneMarkerVertices], o->subobjCount > 0 ? o->subobjCount : 0);
        }
    }
    // Lights with nothing to light have no effect: three lights in an axes of unlit lines count as
    // 0 and do not force the figure off painters.
    if (!anyLit)
        lights = 0;
    addTo(c->n[kSceneLights], lights);
    sceneStoreAxisLights(axes, lights);
}

void countChildren(GObject* object, SceneCounts* c)
{
    for (OXInterface* i = object->oxi ? oxiGetChildren(object->oxi) : nullptr; i; i = oxiGetNextSibling(i)) {
        GObject* o = oxiGetObject(i);
        if (!o)
            continue;
        if (goIsA(o, UITOOLBAR_object)) {
            // The toolbar itself is not counted; the recursion reaches the push and toggle tools
            // inside it.
            countChildren(o, c);
        } else if (goIsA(o, UICONTROL_object) || goIsA(o, UITOGGLETOOL_object) || goIsA(o, UIPUSHTOOL_object)) {
            // uitoggletool derives from uipushtool: test the toggle tool first.
            const int which = goIsA(o, UICONTROL_object)      ? kSceneUicontrols
                              : goIsA(o, UITOGGLETOOL_object) ? kSceneToggleTools
                                                               : kScenePushTools;
            addTo(c->n[which], 1);
            if (o->trueColor == 1) {
                addTo(c->n[kSceneTrueColorObjects], 1);
                addTo(c->n[kSceneTrueColorImagesAndControls], 1);
            }
        } else if (goIsA(o, AXES_object)) {
            countAxes(o, c);
        }
    }
}

void warnAdviceOnce()
{
    if (gAdviceGiven)
        return;
    gAdviceGiven = true;
    nxWarningMsgTxt("OpenGL rendering is advised. For more info type 'help opengl'");
}

// ---- listeners -------------------------------------------------------------------------------
GObject* figureOfInterface(PXInterface* source)
{
    GObject* o = source ? oxiGetObject(source) : nullptr;
    // The listeners act only on a source that has figure data; any other object is ignored.
    return o && figureData(o) ? o : nullptr;
}
void onRendererPostSet(PXInterface* s, void*, void*, int)
{
    if (GObject* f = figureOfInterface(s))
        figwinRendererPostSet(f);
}
void onRendererModePostSet(PXInterface* s, void*, void*, int)
{
    if (GObject* f = figureOfInterface(s))
        figwinRendererModePostSet(f);
}
// One flag for the whole process: the listeners are added through the first figure that arrives,
// and each handler takes its figure from the event's source, not from the one used to attach.
bool gListenersAttached = false;

// Deletes the temporary figure of the OpenGL queries on every exit.
class TemporaryFigure {
public:
    TemporaryFigure()
    {
        // pxFigure answers the new figure's handle in an array, which is destroyed once the handle
        // is read. From then on the figure is reached only through a lookup of that handle.
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        fFigure = out[0] ? handle2pointer(nxGetScalar(out[0])) : nullptr;
        fHandle = fFigure ? fFigure->header.handle : 0.0;
        nxDestroyArray(out[0]);
    }
    ~TemporaryFigure()
    {
        if (fFigure && handle2pointer(fHandle) == fFigure) {
            // Destructors are noexcept by default, so an exception leaving this one would end the
            // process.
            try {
                oxdDeleteObject(fFigure);
            } catch (...) {
                // The deletion's own errors are not the query's.
            }
        }
        // The window's teardown may drop the engine instance without destroying it; the sweep
        // frees it now rather than at the next deferred update.
        sweepOrphanedInstances();
    }
    TemporaryFigure(const TemporaryFigure&) = delete;
    TemporaryFigure& operator=(const TemporaryFigure&) = delete;
    // The figure while it still exists under its handle.
    GObject* get() const { return fFigure && handle2pointer(fHandle) == fFigure ? fFigure : nullptr; }

private:
    GObject* fFigure = nullptr;
    double fHandle = 0.0;
};

// The temporary figure set up for OpenGL; its instance when it belongs to engine 2.
RenderEngineInstance* openGLInstanceOf(TemporaryFigure& temporary)
{
    GObject* f = temporary.get();
    if (!f)
        return nullptr;
    // The figure is hidden before it gets its engine. Each property set may run listeners that
    // delete it, so it is fetched again before every further use.
    goSetInt(f, "Visible", 0);
    if ((f = temporary.get()))
        goSetInt(f, "Renderer", kRendererOpenGL);
    f = temporary.get();
    RenderEngineInstance* instance = f ? gf_RenderEngineInstance(f) : nullptr;
    // The Renderer listener may have fallen back to the Z-buffer, or the switch may have been
    // refused, so the instance's own code decides and not the value that was set.
    return instance && instance->renderer == kRendererOpenGL ? instance : nullptr;
}

} // namespace

// ---- the table and the engine operations ----------------------------------------------------

const RenderEngine* renderEngineTable() { return gEngines; }

void RenderEngineRegister(int code, RenderEngineCreateFcn create, RenderEngineDrawFcn draw,
                          RenderEngineDestroyFcn destroy, RenderEngineInfoFcn information,
                          RenderEngineDataFcn data, RenderEngineCanRenderFcn canRender)
{
    if (!validCode(code))
        return;
    // The option operation is left alone, as RenderEngineSetOptionFcn sets it separately;
    // registering again keeps it.
    RenderEngine& e = gEngines[code];
    e.create = create;
    // Draw and destroy are called without a test and so must never be null. The other operations
    // may stay null, and their callers test them.
    e.draw = draw ? draw : noOpDraw;
    e.destroy = destroy ? destroy : noOpDestroy;
    e.information = information;
    e.data = data;
    e.canRender = canRender;
}

void RenderEngineSetOptionFcn(int code, RenderEngineOptionFcn fcn)
{
    if (validCode(code))
        gEngines[code].option = fcn ? fcn : noOpOption;
}

bool RenderEngineLoad(int code, bool verbose)
{
    // The two built-in engines only fill in their table rows and answer true; loading can fail
    // only for OpenGL or an unknown code.
    switch (code) {
    case kRendererPainters:
        PaintersEngineRegister();
        return true;
    case kRendererZbuffer:
        zbEngineRegister();
        return true;
    case kRendererOpenGL:
        return loadPlugin(verbose);
    default:
        return false;
    }
}

RenderEngineInstance* RenderEngineCreate(int code, GObject* figure)
{
    if (!validCode(code))
        return nullptr;
    // An engine is loaded when it is first needed, with warnings on, so a failed OpenGL load is
    // reported to the user.
    if (!gEngines[code].create)
        RenderEngineLoad(code, true);
    // Read after the load, which may just have filled in the row. If it is still null, the null
    // result tells figwinSwitchRenderEngine to keep the old engine.
    RenderEngineCreateFcn create = gEngines[code].create;
    return create ? create(figure) : nullptr;
}

void RenderEngineDraw(RenderEngineInstance* instance, GObject* figure)
{
    if (const RenderEngine* e = engineOf(instance))
        e->draw(instance, figure);
}

void RenderEngineDestroy(RenderEngineInstance* instance)
{
    if (!instance)
        return;
    // The entry goes before the memory does; left in the list, it would let a later sweep destroy
    // the same instance again.
    forgetInstance(instance);
    if (const RenderEngine* e = engineOf(instance))
        e->destroy(instance);
}

int RenderEngineInfo(RenderEngineInstance* instance)
{
    const RenderEngine* e = engineOf(instance);
    // An engine registered without this operation, such as painters, answers 0.
    return e && e->information ? e->information(instance) : 0;
}

nxArray* RenderEngineData(RenderEngineInstance* instance)
{
    const RenderEngine* e = engineOf(instance);
    return e && e->data ? e->data(instance) : nullptr;
}

bool RenderEngineCanRender(GObject* figure, int code, const SceneCounts* counts)
{
    // False also covers an engine that registered no such test, so for painters it does not mean
    // that the figure cannot be drawn.
    if (!validCode(code) || !gEngines[code].canRender)
        return false;
    return gEngines[code].canRender(figure, counts);
}

bool RenderEngineOpenGLLoaded() { return gOpenGLLoaded; }

// ---- the plug-in -----------------------------------------------------------------------------------

bool RenderEngineSetPluginDirectory(const char* directory)
{
    // A relative directory is refused and the old setting stays, because loadPlugin builds a path
    // only from an absolute one. Null or "" goes back to the library's own directory.
    if (directory && directory[0] != '\0' && directory[0] != '/')
        return false;
    pluginDirectorySetting() = directory ? directory : "";
    return true;
}

std::string RenderEngineGetPluginDirectory()
{
    const std::string& set = pluginDirectorySetting();
    return set.empty() ? libraryDirectory() : set;
}

const char* renderEnginePluginFileName()
{
    return svIsStandaloneMode() ? "libtqpx_glrender_sa.so" : "libtqpx_glrender.so";
}

const char* renderEnginePluginShortName() { return "tqpx_glrender"; }

void probeOpenGLRenderer()
{
    // The load is tried without warnings: where there is no usable plug-in, OpenGL is merely
    // hidden among the Renderer values.
    const bool loaded = RenderEngineLoad(kRendererOpenGL, false);
    figureSetRendererValueFlags(kRendererOpenGL, loaded ? utENUM_NORMAL : utENUM_HIDDEN);
}

void pxSetOpenGLMode(int policy)
{
    // The automatic choice reads 0 as never OpenGL, 1 as advice only, and 2 as use it when it can
    // render the scene.
    gPolicy = policy;
    if (policy == 1)
        gAdviceGiven = false;
}

int renderEngineOpenGLPolicy() { return gPolicy; }

void pxRenderEngineGetInfo(int argument, nxArray** value)
{
    if (!value)
        return;
    utInterruptsOff interruptsOff;
    // Argument 1 asks only whether the plug-in is loaded, which needs no figure. Other arguments
    // draw a temporary figure and ask its engine.
    if (argument == 1) {
        *value = nxCreateDoubleScalar(gOpenGLLoaded ? 1.0 : 0.0);
        return;
    }
    if (!gOpenGLLoaded) {
        *value = nxCreateDoubleScalar(0.0);
        return;
    }
    TemporaryFigure temporary;
    RenderEngineInstance* instance = openGLInstanceOf(temporary);
    if (!instance)
        nxErrMsgTxt("pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    RenderEngineDraw(instance, temporary.get());
    // Drawing may delete the figure or change its engine, so the instance is fetched and its code
    // checked again before the query.
    GObject* f = temporary.get();
    instance = f ? gf_RenderEngineInstance(f) : nullptr;
    if (!instance || instance->renderer != kRendererOpenGL)
        nxErrMsgTxt("pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    *value = nxCreateDoubleScalar(static_cast<double>(RenderEngineInfo(instance)));
}

void pxRenderEngineGetData(int, nxArray** value)
{
    if (!value)
        return;
    utInterruptsOff interruptsOff;
    if (!gOpenGLLoaded) {
        *value = nxCreateDoubleMatrix(0, 0);
        return;
    }
    TemporaryFigure temporary;
    RenderEngineInstance* instance = openGLInstanceOf(temporary);
    if (!instance)
        nxErrMsgTxt("pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    RenderEngineDraw(instance, temporary.get());
    GObject* f = temporary.get();
    instance = f ? gf_RenderEngineInstance(f) : nullptr;
    if (!instance || instance->renderer != kRendererOpenGL)
        nxErrMsgTxt("pxREnderEngineGetInfo: Could not set renderer to OpenGL");
    // Without data the result is an empty matrix, the same as when the plug-in is not loaded.
    nxArray* data = RenderEngineData(instance);
    *value = data ? data : nxCreateDoubleMatrix(0, 0);
}

// ---- the scene and the choice ------------------------------------------------------------------

void gf_CountSceneObjects(GObject* object, SceneCounts* counts)
{
    if (!object || !counts)
        return;
    // The walk adds to the counts it is given, so they must start at zero.
    countChildren(object, counts);
    if (figureData(object)) {
        int trueColor = counts->n[kSceneTrueColorObjects];
        // The movie's true colour goes only into the number stored on the figure, not into the
        // counts: figureSelectDithermap sees it, the choice of renderer does not. The limit keeps
        // the increment from overflowing.
        if (gf_MovieTrueColor(object) && trueColor < INT_MAX)
            ++trueColor;
        sf_nEffectiveLights(object, counts->n[kSceneLights]);
        sf_nTrueColorDescendants(object, trueColor);
    }
}

int renderChooseFromCounts(GObject* figure, const SceneCounts& counts, int threshold)
{
    const auto& n = counts.n;
    // Example: 100 marker vertices, 50 interpolated and 200 flat polygons weigh 30 + 250 + 200 =
    // 480, which fits the default threshold of 500.
    const double weighted = (0.3 * n[kSceneMarkerVertices] + 5.0 * n[kSceneInterpPolygons]) + n[kSceneFlatPolygons];
    // The fraction is dropped before the comparison, so 500.9 still fits a threshold of 500.
    const double truncated = std::trunc(weighted);
    const bool polygonsFit = truncated <= static_cast<double>(threshold);
    // Three true-colour objects of which two are images or controls leave 1, and that one is
    // enough to rule out painters.
    const int64_t otherTrueColor =
        static_cast<int64_t>(n[kSceneTrueColorObjects]) - n[kSceneTrueColorImagesAndControls];
    if (polygonsFit && n[kSceneTransparentObjects] <= 0 && n[kSceneLights] <= 0 && otherTrueColor <= 0)
        return kRendererPainters;
    // The plug-in is asked about the scene only when the policy allows OpenGL and it is loaded.
    // Under policy 1 the answer leads only to the advice, and the Z-buffer is still chosen.
    if (gPolicy != 0 && gOpenGLLoaded && RenderEngineCanRender(figure, kRendererOpenGL, &counts)) {
        if (gPolicy == 2)
            return kRendererOpenGL;
        if (gPolicy == 1)
            warnAdviceOnce();
    }
    return kRendererZbuffer;
}

int gf_DetermineBestRenderMode(GObject* figure, int threshold)
{
    SceneCounts counts;
    gf_CountSceneObjects(figure, &counts);
    return renderChooseFromCounts(figure, counts, threshold);
}

int gf_DetermineRenderMode(GObject* figure, int threshold)
{
    if (get_figure_RendererMode(figure) == 1)
        return gf_DetermineBestRenderMode(figure, threshold);
    SceneCounts counts;
    // In manual mode the choice is fixed, but the walk still runs for what it stores: the lights
    // of each axes, and the figure's light and true-colour numbers that figureSelectDithermap
    // reads.
    gf_CountSceneObjects(figure, &counts);
    return get_figure_Renderer(figure);
}

int renderPolygonThreshold(WindowRecord*)
{
    return gPolygonThresholdOverride >= 0 ? gPolygonThresholdOverride : kDefaultPolygonThreshold;
}

void renderSetPolygonThresholdForTest(int threshold) { gPolygonThresholdOverride = threshold < 0 ? -1 : threshold; }

// ---- a figure's engine ------------------------------------------------------------------------------

void InitializeFigureRenderEngine(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    if (!w)
        return;
    const int code = gf_DetermineRenderMode(figure, renderPolygonThreshold(w));
    RenderEngineInstance* current = gf_RenderEngineInstance(figure);
    if (current && current->renderer == code)
        return;
    const double handle = figure->header.handle;
    // Read before the switch, which stores a new Renderer value. If that turns the mode to manual,
    // automatic is put back below, so that later updates go on choosing.
    const bool wasAuto = get_figure_RendererMode(figure) == 1;
    figwinSwitchRenderEngine(figure, code);
    if (handle2pointer(handle) != figure)
        return;   // the switch's events deleted the figure
    if (wasAuto && get_figure_RendererMode(figure) != 1)
        set_figure_RendererMode(figure, 1);
}

bool figwinSwitchRenderEngine(GObject* figure, int code)
{
    sweepOrphanedInstances();
    FigureWindowData* data = figureWindowData(figure);
    // State 0 means that a switch of this figure is already under way, so a request made by code
    // that the creation runs is refused here.
    if (!data || oxdIsObjectBeingDeleted(figure) || data->renderEngineState == 0)
        return false;
    const double handle = figure->header.handle;
    WindowRecord* window = gf_window(figure);
    RenderEngineInstance* old = data->renderEngine;
    const int oldState = data->renderEngineState;
    // The old engine stays installed while the new one is created, so a failed creation only has
    // to put the state back.
    data->renderEngineState = 0;
    RenderEngineInstance* instance = nullptr;
    try {
        instance = RenderEngineCreate(code, figure);
    } catch (...) {
        // Left at 0, the state would make every later switch of this figure return false.
        if (handle2pointer(handle) == figure && gf_window(figure) == window)
            sf_RenderEngineState(figure, oldState);
        throw;
    }
    // Creation may run code that deletes the figure (and its window data).
    const bool same = handle2pointer(handle) == figure && gf_window(figure) == window && figureWindowData(figure);
    if (!instance) {
        if (same)
            sf_RenderEngineState(figure, oldState);
        return false;
    }
    if (!same) {
        // The new instance is neither installed nor in the live list yet, so nothing else could
        // free it.
        RenderEngineDestroy(instance);
        return false;
    }
    // Creation has shown that the engine works, so its value becomes selectable even if
    // probeOpenGLRenderer hid it earlier.
    figureSetRendererValueFlags(code, utENUM_NORMAL);
    // The install comes before the Renderer value is stored: a Renderer listener that then runs
    // figwinRendererPostSet finds an engine with the same code and returns.
    figwinInstallRenderEngine(figure, instance);
    try {
        set_figure_RendererData(figure, code);
    } catch (...) {
        RenderEngineDestroy(old);
        if (handle2pointer(handle) == figure && gf_window(figure) == window)
            sf_RenderEngineState(figure, 1);
        throw;
    }
    RenderEngineDestroy(old);
    // The switch itself succeeded, so the answer is true even when a listener removed the figure
    // or its window; there is just no state left to set.
    if (handle2pointer(handle) != figure || gf_window(figure) != window)
        return true;
    sf_RenderEngineState(figure, 1);
    // The window still shows what the old engine drew, so the figure is invalidated for the new
    // one.
    GO_InvalObject(figure);
    return true;
}

void figwinInstallRenderEngine(GObject* figure, RenderEngineInstance* instance)
{
    sf_RenderEngineInstance(figure, instance);
    if (instance) {
        // Any earlier entry is removed first, so the instance is listed once, with the window it
        // is in now.
        forgetInstance(instance);
        liveInstances().push_back(LiveInstance{instance, gf_window(figure)});
    }
    // Off-screen drawing is on only while DoubleBuffer is on and the engine is
    // painters. The engine being installed decides, not the Renderer value:
    // that still holds the previous engine's code here (it is stored after the
    // install), and a switch back to painters would leave DoubleBuffer off.
    if (WindowRecord* w = gf_window(figure)) {
        const FigureData* d = figureData(figure);
        const int renderer = instance ? instance->renderer : get_figure_Renderer(figure);
        wm_EnableOffscreenDrawing(w, d && d->doubleBuffer && renderer == kRendererPainters);
    }
}

void renderEngineSweepInstances() { sweepOrphanedInstances(); }

void RenderEngineFigureDestroyed(GObject* figure)
{
    FigureWindowData* data = figureWindowData(figure);
    // Without the window data the instance cannot be reached through the figure, but the live list
    // still knows it, and the sweep finds that no window holds it.
    if (!data) {
        sweepOrphanedInstances();
        return;
    }
    RenderEngineInstance* instance = data->renderEngine;
    // The figure lets go of the instance before it is destroyed, so code run by the destruction
    // cannot reach it through the figure. State -1 is neither ready nor in the middle of a switch.
    data->renderEngine = nullptr;
    data->renderEngineState = -1;
    RenderEngineDestroy(instance);
}

// ---- listeners -------------------------------------------------------------------------------------

void figwinRendererPostSet(GObject* figure)
{
    int code = get_figure_Renderer(figure);
    if (code == kRendererOpenGL && !gOpenGLLoaded) {
        nxWarningMsgTxt("OpenGL not available. Using ZBuffer");
        // The local code changes along with the property, so the rest of the function installs the
        // engine that the property now names.
        code = kRendererZbuffer;
        set_figure_Renderer(figure, code);
    }
    if (!figureWindowData(figure))
        return;
    RenderEngineInstance* current = gf_RenderEngineInstance(figure);
    if (current && current->renderer == code)
        return;
    const double handle = figure->header.handle;
    // Without an earlier engine there is no value to go back to, so a failed switch ends here as
    // well.
    if (figwinSwitchRenderEngine(figure, code) || !current)
        return;
    // The engine refused (its creation failed): the old engine stays, and so
    // does the Renderer that names it; the listeners hear the value restored.
    if (handle2pointer(handle) == figure && gf_RenderEngineInstance(figure) == current &&
        gf_RenderEngineState(figure) == 1 && get_figure_Renderer(figure) != current->renderer)
        set_figure_RendererData(figure, current->renderer);
}

void figwinRendererModePostSet(GObject* figure)
{
    if (get_figure_RendererMode(figure) != 1)
        return;
    WindowRecord* w = gf_window(figure);
    if (!w)
        return;
    const int code = gf_DetermineRenderMode(figure, renderPolygonThreshold(w));
    if (code == get_figure_Renderer(figure))
        return;
    const double handle = figure->header.handle;
    // The mode is set to automatic again in case storing the value made it manual. If that set
    // calls this listener once more, it stops at the comparison above, as the Renderer now equals
    // the choice.
    set_figure_RendererData(figure, code);
    if (handle2pointer(handle) == figure)
        set_figure_RendererMode(figure, 1);
}

void renderAttachRendererListeners(GObject* figure)
{
    if (gListenersAttached || !figure || !figure->oxi || !figureData(figure))
        return;
    gListenersAttached = true;
    oxdAddPostSetListener(figure->oxi, "Renderer", onRendererPostSet);
    oxdAddPostSetListener(figure->oxi, "RendererMode", onRendererModePostSet);
}

// ---- true colour and render buffers ------------------------------------------------------------------

bool figureSelectDithermap(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    if (!w)
        return false;
    const bool trueColorVisual = wm_GetVisualType(w) == 2;
    // Both numbers come from the last gf_CountSceneObjects, so a scene count has to come before
    // the draw that asks here.
    const bool wantsTrueColor = gf_nTrueColorDescendants(figure) > 0 || gf_nEffectiveLights(figure) > 0;
    ColortablePtr table = figure_get_ColortablePtr(figure);
    // The result says whether drawing is in true colour, directly or through the dithermap. With a
    // visual type other than 2, one effective light gives the dithermap and true; without lights
    // or true-colour objects the answer is false.
    if (wantsTrueColor && !trueColorVisual) {
        wm_InstallWindowDithermap(w, table, true);
        return true;
    }
    wm_InstallWindowDithermap(w, table, false);
    return trueColorVisual;
}

bool figurePaletteWindowWithTrueColorBuffer(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    if (!w || wm_GetVisualType(w) != 1)
        return false;
    // A figure on another engine has no render buffer, so the answer is then false.
    const RenderBuffer* buffer = gf_RenderBuffer(figure);
    return buffer && buffer->kind == kRenderBufferTrueColor;
}
