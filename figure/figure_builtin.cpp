// The `figure` built-in (pxFigure): with no argument a new figure, with a
// figure handle that figure made current, with a whole number that names no
// object a new figure under that integer handle, and with property/value pairs
// a new figure with them applied. A figure being made is deleted again when any
// step fails, so no half-made figure remains.
#include <cmath>
#include <cstring>

#include "figure/figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

// The framework bridge's conversion of an object to a host value, when linked.
nxArray* GObject_to_Matrix(GObject* object) __attribute__((weak));

namespace {

GObject* rootAsDefaultParent(void*) { return figure_DefaultParent(); }

// ---- the built-in ------------------------------------------------------------------------------------

void setResizeFcnActive(GObject* figure, bool on)
{
#if FIGURE_HAS_DISPLAY_MANAGER
    if (WindowRecord* w = gf_window(figure))
        swcd_ResizeFcnActive(w, on);
#else
    (void)figure;
    (void)on;
#endif
}

nxArray* figureToValue(GObject* figure)
{
    if (GObject_to_Matrix)
        return GObject_to_Matrix(figure);
    return nxCreateDoubleScalar(figure->header.handle);
}

// The figure a positional argument names, or the integer handle wanted.
GObject* readPositional(const nxArray* a, bool* wantInteger, int32_t* wanted)
{
    *wantInteger = false;
    if (nxIsChar(a) || nxGetNumberOfElements(a) != 1 || !(nxIsNumeric(a) || nxIsObject(a) || nxIsLogical(a)))
        nxErrMsgTxt("Argument must be a valid figure handle");
    const double h = nxGetScalar(a);
    if (std::isfinite(h)) {
        if (GObject* o = handle2pointer(h)) {
            if (!goIsA(o, FIGURE_object))
                nxErrMsgTxt("Argument must be a valid figure handle");
            return o;
        }
        if (h == std::floor(h) && h >= 1.0) {
            if (h > static_cast<double>(max_figure_handle()))
                nxErrMsgTxt("Figure integer handles can not exceed %d", max_figure_handle());
            *wantInteger = true;
            *wanted = static_cast<int32_t>(h);
            return nullptr;
        }
    }
    nxErrMsgTxt("Argument must be a valid figure handle");
}

// Makes the new figure; deletes it again when a step fails. Callbacks that run
// while it is made (its CreateFcn, the CreateFcns of the built-in menus and
// toolbar its window makes, listeners) may delete it: then the answer is null.
GObject* makeFigure(int pairCount, nxArray* pairs[], bool wantInteger, int32_t wanted)
{
    GObject* created = static_cast<GObject*>(figure_Create());
    ObjectHold hold(created);
    try {
        goSetCreationPairs(&created, 1, pairCount, pairs, rootAsDefaultParent, nullptr, nullptr, nullptr);
        GObject* made = hold.object();
        if (!made)
            return nullptr;
        if (wantInteger && made->header.handle != static_cast<double>(wanted)) {
            const double old = made->header.handle;
            if (handle2pointer(static_cast<double>(wanted)) || !bind_figure_handle(made, wanted))
                nxErrMsgTxt("Figure handle assignment failed\n");
            made->header.handle = static_cast<double>(wanted);
            destroy_handle(old);
            figureData(made)->integerHandle = 1;
#if FIGURE_HAS_DISPLAY_MANAGER
            displayMgrRebindHandle(old, made->header.handle);
            figwinUpdateTitle(made);
#endif
        }
        GO_InvalObject(made);
        if (GObject* still = hold.object())
            setResizeFcnActive(still, true);   // no ResizeFcn while the figure is being made
        else
            return nullptr;
        goCallCreateFcn(created);
    } catch (...) {
        hold.deleteQuietly();   // the first error is the one reported
        throw;
    }
    return hold.object();
}

} // namespace

void pxFigure(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional > 0 ? nrhs : 0, 0, 1);

    GObject* figure = nullptr;
    bool wantInteger = false;
    int32_t wanted = 0;
    if (positional == 1)
        figure = readPositional(prhs[0], &wantInteger, &wanted);

    const bool made = figure == nullptr;
    GObject* root = get_root_object();
    if (!root)
        nxErrMsgTxt("The graphics system is not initialized");
    if (figure) {
        ObjectHold hold(figure);
        set_root_CurrentFigure(root, figure);   // may run callbacks
        figure = hold.object();
    } else {
        figure = makeFigure(nrhs - positional, prhs + positional, wantInteger, wanted);
    }
    if (!figure) {
        // A callback deleted the figure: there is no handle to answer.
        if (nlhs >= 1 && plhs)
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        return;
    }

    ObjectHold hold(figure);
    if (nlhs >= 1 && plhs)
        plhs[0] = figureToValue(figure);
    if (WindowRecord* w = gf_window(figure)) {
        if (!(figure->flags & goFLAG_VISIBLE) || gf_IsKvetaFigure(figure)) {
            wm_HideWindow(w);
        } else {
            wm_ShowWindow(w);
            if (made)
                ws_ProcessPendingEvents(0);   // may run callbacks
        }
    }
    if (made && hold.object())
        setResizeFcnActive(figure, false);
}
