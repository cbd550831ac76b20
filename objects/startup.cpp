// Start-up and shut-down: pxInitialize (built-in registration, the OpenGL probe,
// the ten feature switches, the root and its activation, the Java converter),
// pxCloseAllWindows and pxTerminate.
//
// Life of the process:
//   loaded --pxInitialize--> running --pxCloseAllWindows*--> running
//          --pxTerminate--> terminating (never left; the root is gone)
#include "figure/ui/uicontrol.h"
#include "include/tqpx_startup.h"

#include <iterator>

#include "figure/savecode.h"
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
    uicontrolInstallWsExports();
    install_java_handle_converter();
    goSetPropertyPairWriter(gs_write_prop);
}

namespace {

// Deletes the object; a callback error of its DeleteFcn does not stop the walk.
void deleteQuietly(GObject* object)
{
    try {
        oxdDeleteObject(object);
    } catch (const nxError&) {
        // Reported by the callback executor; the object is gone all the same.
    }
}

// The close request of the figure; a request that raises answers false.
bool closeRequest(GObject* figure)
{
    try {
        return figwinCloseRequest(gf_window(figure));
    } catch (const nxError&) {
        return false;
    }
}

} // namespace

// The walk visits the children the root has when it starts, each once, in
// sibling order (a held snapshot: each step costs the same however many
// children there are). Figures that callbacks make meanwhile are not visited:
// they are deleted with the root at termination, when no callback runs any
// more, so no callback can keep the walk going. A figure whose close request
// leaves it alive and hidden is moved behind the ones already kept.
bool pxCloseAllWindows()
{
    GObject* root = get_root_object();
    if (!root || !root->oxi)
        return false;
    OXInterface* rootInterface = root->oxi;
    OXInterfaceVector walk;   // holds each child
    for (OXInterface* c = oxiGetChildren(rootInterface); c; c = oxiGetNextSibling(c))
        walk.add(c);
    OXInterface* kept = nullptr;   // the last hidden figure kept (held by walk)
    auto gone = [&](OXInterface* c) {
        return oxiIsDestroyed(c) || !oxiGetObject(c) || c->getParent() != rootInterface;
    };
    for (size_t k = 0; k < walk.size(); ++k) {
        OXInterface* child = walk.at(k);
        if (gone(child))
            continue;
        GObject* object = oxiGetObject(child);
        if (!goIsA(object, FIGURE_object)) {
            deleteQuietly(object);
            continue;
        }
        if (child != oxiGetChildren(rootInterface))
            set_root_CurrentFigureNoRaise(root, object);
        if (gone(child))
            continue;
        if (gf_IsKvetaFigure(object)) {
            deleteQuietly(object);
        } else if (!closeRequest(object) && !gone(child)) {
            deleteQuietly(oxiGetObject(child));
        }
        if (gone(child))
            continue;
        if (oxiGetObject(child)->flags & goFLAG_VISIBLE)
            return true;
        if (kept && !gone(kept))
            oxiInsertAfterSibling(child, kept);
        else
            oxiMoveInFrontOfSiblings(child);
        kept = child;
    }
    return false;
}

void pxTerminate()
{
    gTerminating = true;
    if (GObject* root = get_root_object())
        oxdDeleteObject(root);
    ws_SetCommitHook(nullptr);
    ws_SetControlExports(nullptr);
    utSet* cache = get_device_font_cache();
    uiDestroyDeviceFontCache(cache);
    utSet* installed = uiSetDeviceFontCache(nullptr);
    if (installed != cache)
        uiDestroyDeviceFontCache(installed);
    rootForgetDeviceFontCache();
    wmShutdownApplication();
}
