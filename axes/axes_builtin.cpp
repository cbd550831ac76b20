// The `axes` built-in (pxAxes). With no argument or with property/value pairs
// it makes a new axes (in the current figure unless a Parent pair names
// another) and makes it its figure's CurrentAxes; with one axes handle it
// brings that axes to the front of its figure and makes the figure and the
// axes current. A new axes is deleted again when a step before its CreateFcn
// fails, so no half-made axes remains.
#include "axes/axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"

namespace {

GObject* defaultParent(void*) { return axes_default_parent(); }

GObject* positionalAxes(const nxArray* a)
{
    if (nxIsChar(a) || !nxIsNumeric(a) || nxGetNumberOfElements(a) != 1)
        nxErrMsgTxt("Invalid axes handle");
    GObject* o = handle2pointer(nxGetScalar(a));
    if (!o || !goIsA(o, AXES_object))
        nxErrMsgTxt("Invalid axes handle");
    return o;
}

// Brings the axes to the front of its figure and makes both current.
void makeCurrent(GObject* axes)
{
    GObject* figure = axesFigure(axes);
    if (!figure)
        nxErrMsgTxt("Axis must have a figure parent to be made current");
    GObject* parent = goParentObject(axes);
    OXInterface* first = parent && parent->oxi ? oxiGetChildren(parent->oxi) : nullptr;
    if (!first || oxiGetObject(first) != axes) {
        goMoveInFrontOfSiblings(axes);
        GO_InvalObject(axes);
    }
    ObjectHold figureHold(figure);
    ObjectHold axesHold(axes);
    set_root_CurrentFigure(get_root_object(), figure);   // may run callbacks
    if (figureHold.object() && axesHold.object())
        set_figure_CurrentAxes(figure, axes->header.handle);
}

GObject* makeAxes(int pairCount, nxArray* pairs[])
{
    GObject* axes = static_cast<GObject*>(axes_Create());
    ObjectHold hold(axes);
    try {
        goSetCreationPairs(&axes, 1, pairCount, pairs, defaultParent, nullptr, nullptr, nullptr);
        if (!hold.object())
            return nullptr;   // a callback deleted it while it was made
        GObject* figure = axesFigure(axes);
        if (!figure)
            nxErrMsgTxt("Axis must have a figure parent to be made current");
        set_figure_CurrentAxes(figure, axes->header.handle);
        GO_MarkDirty(axes, 1);
    } catch (...) {
        hold.deleteQuietly();   // the first error is the one reported
        throw;
    }
    return axes;
}

} // namespace

void pxAxes(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    const int positional = goSplitPairArgs(nrhs, prhs);
    if (nrhs == 0 || positional < nrhs) {
        nxCheckNumArgs(nlhs, 1, positional, 0, 0);
        GObject* axes = makeAxes(nrhs - positional, prhs + positional);
        ObjectHold hold(axes);
        if (axes)
            goCallCreateFcn(axes);
        if (nlhs >= 1 && plhs) {
            GObject* alive = hold.object();
            plhs[0] = alive ? GObject_to_Matrix(alive) : nxCreateDoubleMatrix(0, 0);   // [] when its CreateFcn deleted it
        }
        return;
    }
    nxCheckNumArgs(nlhs, 0, nrhs, 1, 1);
    makeCurrent(positionalAxes(prhs[0]));
}
