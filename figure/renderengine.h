// Render engines: the table of the three engines a figure can draw through
// (painters 0, software Z-buffer 1, OpenGL 2 from a plug-in loaded at run
// time), their registration, the per-figure engine instance and the switch
// between engines, the count of the scene and the automatic choice of the
// renderer from it, the process-wide OpenGL policy, the choice of true colour
// and dithering, and the two feature queries that report on the OpenGL engine.
//
// Ownership: an instance is made by its engine's create operation and owned by
// the figure's FigureWindowData (figure/displaymgr.h) until it is destroyed
// through its engine's destroy operation, when the engine is replaced or the
// window goes (RenderEngineFigureDestroyed). The instance's first word is its
// engine's renderer code. Every operation of this file takes a null instance
// and does nothing (draw, destroy) or answers 0 / null (information, data).
//
// The OpenGL plug-in is a shared library found only in the plug-in directory
// (a setting: by default the directory of this library itself, never the
// current directory) under the name renderEnginePluginFileName() gives; its
// symbol "GLRenderEngineRegister" must call RenderEngineRegister(2, ...).
#pragma once

#include <array>
#include <string>

#include "objects/gobject.h"
#include "platform/nx.h"

struct RenderBuffer;
struct WindowRecord;

// Renderer codes (the values of the figure's Renderer property).
enum : int { kRendererPainters = 0, kRendererZbuffer = 1, kRendererOpenGL = 2 };

// An engine's per-figure state; the engine allocates more behind this word.
struct RenderEngineInstance {
    int renderer;
};

// The 17 counters of a scene (index meanings in renderengine.cpp, gf_CountSceneObjects).
enum : int {
    kSceneFlatPolygons = 0,
    kSceneLights = 1,
    kSceneInterpPolygons = 2,
    kSceneTrueColorObjects = 3,
    kSceneTransparentObjects = 4,
    kSceneTrueColorImagesAndControls = 5,
    kSceneMarkerVertices = 6,
    kScenePatches = 7,
    kSceneSurfaces = 8,
    kSceneImages = 9,
    kSceneMaxFaceColumns = 10,
    kSceneTextureMaps = 11,
    kSceneUicontrols = 12,
    kScenePushTools = 13,
    kSceneToggleTools = 14,
    kSceneLogAxes = 15,
    kScenePhongObjects = 16,
    kSceneCountersTotal = 17
};
struct SceneCounts {
    std::array<int, kSceneCountersTotal> n{};
};

// ---- engine operations (ORDER RenderEngine: create, draw, destroy, information, data, option, can-render)
typedef RenderEngineInstance* (*RenderEngineCreateFcn)(GObject* figure);
typedef void (*RenderEngineDrawFcn)(RenderEngineInstance* instance, GObject* figure);
typedef void (*RenderEngineDestroyFcn)(RenderEngineInstance* instance);
typedef int (*RenderEngineInfoFcn)(RenderEngineInstance* instance);
typedef nxArray* (*RenderEngineDataFcn)(RenderEngineInstance* instance);
typedef void (*RenderEngineOptionFcn)(RenderEngineInstance* instance, WindowRecord* window);
typedef bool (*RenderEngineCanRenderFcn)(GObject* figure, const SceneCounts* counts);

struct RenderEngine {
    RenderEngineCreateFcn create;
    RenderEngineDrawFcn draw;
    RenderEngineDestroyFcn destroy;
    RenderEngineInfoFcn information;
    RenderEngineDataFcn data;
    RenderEngineOptionFcn option;
    RenderEngineCanRenderFcn canRender;
};

// The table, indexed by renderer code (read-only view for tests and engines).
const RenderEngine* renderEngineTable();

// ---- registration and the engine operations --------------------------------------------
// Exported: stores six operations (all but the option) in the record of code
// (0 to 2; other codes are ignored). A null draw or destroy stores the no-op.
void RenderEngineRegister(int code, RenderEngineCreateFcn create, RenderEngineDrawFcn draw,
                          RenderEngineDestroyFcn destroy, RenderEngineInfoFcn information,
                          RenderEngineDataFcn data, RenderEngineCanRenderFcn canRender);
void RenderEngineSetOptionFcn(int code, RenderEngineOptionFcn fcn);
// 0 registers the painters engine, 1 the Z-buffer engine (both true), 2 loads
// the plug-in; any other code answers false.
bool RenderEngineLoad(int code, bool verbose);
RenderEngineInstance* RenderEngineCreate(int code, GObject* figure);
void RenderEngineDraw(RenderEngineInstance* instance, GObject* figure);
void RenderEngineDestroy(RenderEngineInstance* instance);
int RenderEngineInfo(RenderEngineInstance* instance);
nxArray* RenderEngineData(RenderEngineInstance* instance);
bool RenderEngineCanRender(GObject* figure, int code, const SceneCounts* counts);
bool RenderEngineOpenGLLoaded();

// The painters engine's registration (figure/painters_engine.cpp).
void PaintersEngineRegister();

// ---- the OpenGL plug-in ------------------------------------------------------------------
// The plug-in directory setting: an absolute directory, or null / "" for the
// default (the directory of this library). Relative directories are refused
// (false, nothing changes).
bool RenderEngineSetPluginDirectory(const char* directory);
std::string RenderEngineGetPluginDirectory();
// The plug-in's file name for the mode svIsStandaloneMode reports, and its short name.
const char* renderEnginePluginFileName();
const char* renderEnginePluginShortName();   // "tqpx_glrender"
// Start-up: loads the plug-in quietly and makes the Renderer value "OpenGL"
// visible when it loaded (it is only left out of listings otherwise).
void probeOpenGLRenderer();
// Exported: the OpenGL policy (0 never choose OpenGL, 1 advise only, 2 use
// it); 1 also re-arms the one-time advice warning.
void pxSetOpenGLMode(int policy);
int renderEngineOpenGLPolicy();
// The feature queries "GetOpenGLInfo" and "GetOpenGLData": argument 1 asks
// only whether the plug-in is available; otherwise the OpenGL engine's
// information (an int, as a double scalar) or data of a temporary invisible
// figure. Without the plug-in: 0 and an empty array.
void pxRenderEngineGetInfo(int argument, nxArray** value);
void pxRenderEngineGetData(int argument, nxArray** value);

// ---- the scene and the choice of renderer -----------------------------------------------
// Zero the counts first. Walks the object's children (object: a figure or a container).
void gf_CountSceneObjects(GObject* object, SceneCounts* counts);
// The renderer the counts call for against the polygon threshold, under the
// process policy (may issue the one-time advice warning). figure is passed to
// the OpenGL engine's can-render operation.
int renderChooseFromCounts(GObject* figure, const SceneCounts& counts, int threshold);
int gf_DetermineBestRenderMode(GObject* figure, int threshold);
int gf_DetermineRenderMode(GObject* figure, int threshold);
// The polygon threshold of the window (the drawing library's; see renderengine.cpp).
int renderPolygonThreshold(WindowRecord* window);
void renderSetPolygonThresholdForTest(int threshold);   // < 0 returns to the default

void InitializeFigureRenderEngine(GObject* figure);
bool figwinSwitchRenderEngine(GObject* figure, int code);
void figwinInstallRenderEngine(GObject* figure, RenderEngineInstance* instance);
// The window's teardown step: destroys the figure's instance through its
// engine (nothing when there is none) and leaves the state at -1.
void RenderEngineFigureDestroyed(GObject* figure);
// Destroys every instance whose window was destroyed or no longer holds it
// (run by the switch, the deferred update and the OpenGL queries, so that a
// window teardown that drops its instance leaves nothing behind).
void renderEngineSweepInstances();

// The Renderer and RendererMode post-set listeners, attached once for the
// figure class through one figure's interface.
void figwinRendererPostSet(GObject* figure);
void figwinRendererModePostSet(GObject* figure);
void renderAttachRendererListeners(GObject* figure);

// ---- true colour, render buffers ---------------------------------------------------------
bool figureSelectDithermap(GObject* figure);
// The render-buffer exports (figure/renderbuffer_exports.cpp).
// The buffer of the figure's Z-buffer instance; null for any other engine.
RenderBuffer* gf_RenderBuffer(GObject* figure);
// True when the figure's window has a palette visual and its Z-buffer render
// buffer is of the true-colour kind (the condition under which a change of
// dithering shows).
bool figurePaletteWindowWithTrueColorBuffer(GObject* figure);
struct WinSysBitData;
// A bitmap of the figure's render buffer over the drawable: 0 made, 2 not
// made; without a buffer *out is null and the answer is 1 for a zbuffer
// figure, 3 otherwise. The caller frees *out with wm_FreeWinSysBitData.
int gf_WinSysBitDataFromRenderBuffer(GObject* figure, WinSysBitData** out);
// The buffer's blit over the whole buffer.
void RenderBufferBlit(RenderBuffer* buffer);
// The clip becomes rect's intersection with {0, 0, height, width}, or the
// whole buffer for null.
void RenderBufferSetClipRect(RenderBuffer* buffer, const Rect* rect);
Rect RenderBufferClipRect(const RenderBuffer* buffer);
