// Start-up and shut-down: pxInitialize (built-in registration, the OpenGL probe,
// the ten feature switches, the root and its activation, the Java converter),
// pxCloseAllWindows and pxTerminate.
//
// Life of the process:
//   loaded --pxInitialize--> running --pxCloseAllWindows*--> running
//          --pxTerminate--> terminating (never left; the root is gone)
#include "include/tqpx_startup.h"

#include <iterator>
#include <vector>

#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/forward_calls.h"
#include "objects/root.h"
#include "platform/sv.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

bool gTerminating = false;

struct FeatureSwitch {
    const char* name;
    int defaultValue;
    svFeatureSetHook setHook;
    svFeatureQueryHook queryHook;
};

// ORDER feature switches.
const FeatureSwitch kFeatures[] = {
    {"FigureTools", 1, nullptr, nullptr},
    {"GetOpenGLInfo", 1, nullptr, pxRenderEngineGetInfo},
    {"GetOpenGLData", 1, nullptr, pxRenderEngineGetData},
    {"OpenGLMode", 2, pxSetOpenGLMode, nullptr},
    {"UseGenericOpenGL", 0, nullptr, nullptr},
    {"ClipLines", 0, nullptr, nullptr},
    {"NewMovieFormat", 1, nullptr, nullptr},
    {"CorrectMath", 0, nullptr, nullptr},
    {"DoubleHandles", 1, nullptr, nullptr},
    {"HitTestHonorZ", 1, nullptr, nullptr},
};
static_assert(std::size(kFeatures) == 10);

void pxRegisterFeatures()
{
    for (const FeatureSwitch& f : kFeatures)
        svRegisterFeature(f.name, f.defaultValue, f.setHook, f.queryHook);
}

} // namespace

bool pxIsTerminating() { return gTerminating; }

void pxInitialize()
{
    nxRegisterInternalFcnsFcn registerFcns = nxGetRegisterInternalFcnsFcn();
    if (!registerFcns || !registerFcns(kPxBuiltinCount, pxBuiltinTable))
        nxWarningMsgTxt("PX Built-in Function Registration Failed");
    probeOpenGLRenderer();
    pxRegisterFeatures();
    GObject* root = newRootObject();
    oxiActivate(root->oxi);
    ws_SetCommitHook(commitAllDatabaseUpdates);
    install_java_handle_converter();
}

// Each child of the root is visited at most once per call: a figure whose close
// request leaves it alive and hidden is moved behind the ones already kept, and
// the walk goes on with the first child not yet visited.
bool pxCloseAllWindows()
{
    GObject* root = get_root_object();
    if (!root || !root->oxi)
        return false;
    std::vector<OXInterface*> visited;   // held
    OXInterface* kept = nullptr;         // the last hidden figure kept (in visited)
    bool answer = false;
    auto nextUnvisited = [&]() -> OXInterface* {
        for (OXInterface* c = oxiGetChildren(root->oxi); c; c = oxiGetNextSibling(c)) {
            bool seen = false;
            for (OXInterface* v : visited)
                seen = seen || v == c;
            if (!seen)
                return c;
        }
        return nullptr;
    };
    try {
        while (OXInterface* child = nextUnvisited()) {
            oxiGetReference(child);
            visited.push_back(child);
            GObject* object = oxiGetObject(child);
            if (!object)
                continue;
            if (!goIsA(object, FIGURE_object)) {
                oxdDeleteObject(object);
                continue;
            }
            if (child != oxiGetChildren(root->oxi))
                set_root_CurrentFigureNoRaise(root, object);
            if (gf_IsKvetaFigure(object)) {
                if (!oxiIsDestroyed(child))
                    oxdDeleteObject(object);
            } else {
                bool closed = figwinCloseRequest(gf_window(object));
                if (!closed && !oxiIsDestroyed(child) && oxiGetObject(child))
                    oxdDeleteObject(oxiGetObject(child));
            }
            if (oxiIsDestroyed(child) || !oxiGetObject(child))
                continue;
            if (oxiGetObject(child)->flags & goFLAG_VISIBLE) {
                answer = true;
                break;
            }
            if (kept)
                oxiInsertAfterSibling(child, kept);
            else
                oxiMoveInFrontOfSiblings(child);
            kept = child;
        }
    } catch (...) {
        for (OXInterface* v : visited)
            oxiReleaseReference(v);
        throw;
    }
    for (OXInterface* v : visited)
        oxiReleaseReference(v);
    return answer;
}

void pxTerminate()
{
    gTerminating = true;
    if (GObject* root = get_root_object())
        oxdDeleteObject(root);
    ws_SetCommitHook(nullptr);
    utSet* cache = get_device_font_cache();
    uiDestroyDeviceFontCache(cache);
    utSet* installed = uiSetDeviceFontCache(nullptr);
    if (installed != cache)
        uiDestroyDeviceFontCache(installed);
    rootForgetDeviceFontCache();
    wmShutdownApplication();
}
