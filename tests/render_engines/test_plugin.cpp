// A small OpenGL renderer plug-in for the tests: it registers engine 2 with
// instances that count their draws, reports a fixed information value and a
// fixed data array, and accepts every scene without texture maps. Its create
// operation can be made to fail (glTestSetCreateFails) and its live instances
// counted (glTestLiveInstances).
#include <new>

#include "figure/renderengine.h"
#include "platform/nx.h"

namespace {

struct TestInstance {
    RenderEngineInstance base;   // first word: the renderer code 2
    int draws;
};

bool gCreateFails = false;
int gLive = 0;

RenderEngineInstance* glCreate(GObject*)
{
    if (gCreateFails)
        return nullptr;
    auto* i = new (std::nothrow) TestInstance{{kRendererOpenGL}, 0};
    if (!i)
        return nullptr;
    ++gLive;
    return &i->base;
}

void glDraw(RenderEngineInstance* instance, GObject*)
{
    ++reinterpret_cast<TestInstance*>(instance)->draws;
}

void glDestroy(RenderEngineInstance* instance)
{
    --gLive;
    delete reinterpret_cast<TestInstance*>(instance);
}

int glInfo(RenderEngineInstance* instance) { return 40 + reinterpret_cast<TestInstance*>(instance)->draws; }

nxArray* glData(RenderEngineInstance*) { return nxCreateDoubleScalar(3.5); }

bool glCanRender(GObject*, const SceneCounts* counts) { return counts && counts->n[kSceneTextureMaps] == 0; }

} // namespace

extern "C" __attribute__((visibility("default"))) void GLRenderEngineRegister()
{
    RenderEngineRegister(kRendererOpenGL, glCreate, glDraw, glDestroy, glInfo, glData, glCanRender);
}

extern "C" __attribute__((visibility("default"))) void glTestSetCreateFails(bool on) { gCreateFails = on; }
extern "C" __attribute__((visibility("default"))) int glTestLiveInstances() { return gLive; }
