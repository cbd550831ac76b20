// The `drawnow` built-in: process the pending window events, only the first
// figure's exposes ("expose"), or make every figure's tree current without
// drawing it ("discard").
#include <string>
#include <vector>

#include "include/tqpx_handles.h"

#include "figure/displaymgr.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/objservices.h"
#include "objects/bridge/pxbridge.h"
#include "platform/ox.h"
#include "platform/nx.h"
#include "platform/ws.h"

// Serves a built-in with three forms, chosen by its optional argument. The discard form walks the
// tree of each figure that has a window, clears the stale marks, then drops that figure's pending
// expose and update region before the remaining events run. Both named forms start from a list of
// figures gathered beforehand.
void drawnowDiscard(GObject* object);

namespace {

std::vector<GObject*> figuresWithWindows()
{
    std::vector<GObject*> figures;
    GObject* root = get_root_object();
    for (OXInterface* c = root && root->oxi ? oxiGetChildren(root->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            if (goIsA(o, FIGURE_object) && gf_window(o))
                figures.push_back(o);
    return figures;
}

bool isText(const nxArray* a, const char* word)
{
    // The match is exact and case-sensitive, so "Expose" ends in the argument error.
    return a && nxIsChar(a) && nxToStdString(a) == word;
}

} // namespace

void drawnowDiscard(GObject* object)
{
    if (!object)
        return;
    object->invalidated = 0;
    if (object->flags & goFLAG_DIRTY) {
        GObject* parent = goParentObject(object);
        const bool axes = parent && goIsA(object, AXES_object);
        const bool control = goIsA(object, UICONTROL_object);
        // GO_OkToRender is asked only about children of an axes.
        const bool axesChild = parent && goIsA(parent, AXES_object) && GO_OkToRender(object, 0);
        if (axes || control || axesChild)
            GO_FreeTransformResult(GO_Transform(object, 0, nullptr));
        // Cleared even when no transform ran, as for the figure itself.
        object->flags &= ~goFLAG_DIRTY;
    }
    if (!object->oxi)
        return;
    // Children are gathered first, so no sibling link is followed while transforms run. A clean
    // object's children are visited too, since they may be dirty themselves.
    std::vector<GObject*> children;
    for (OXInterface* c = oxiGetChildren(object->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            children.push_back(o);
    for (GObject* o : children)
        drawnowDiscard(o);
}

void pxDrawnow(int nlhs, nxArray*[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 0, 1);
    if (nrhs == 0) {
        ws_ProcessPendingEvents(-1);
        return;
    }
    if (isText(prhs[0], "expose")) {
        std::vector<GObject*> figures = figuresWithWindows();
        if (!figures.empty())
            ws_ProcessExposeEvents(gf_window(figures.front()));
        return;
    }
    if (isText(prhs[0], "discard")) {
        for (GObject* f : figuresWithWindows()) {
            // Read before the walk, because the figure may no longer exist after it; the lookup
            // below then skips it without dereferencing the old pointer.
            const double handle = f->header.handle;
            drawnowDiscard(f);
            if (handle2pointer(handle) != f)
                continue;
            WindowRecord* w = gf_window(f);
            wm_SetExposePending(w, false);
            // The stored pointer must be nulled after this, or the window data would keep a
            // destroyed region.
            ws_DestroyRegion(gf_UpdateRegion(f));
            sf_UpdateRegion(f, nullptr);
        }
        ws_ProcessPendingEvents(-1);
        return;
    }
    // The host's argument error, worded for what is wrong here: the option.
    nxErrMsgTxt("The argument of drawnow must be 'expose' or 'discard'.");
}
