// The `rectangle` built-in (pxRectangle): property/value pairs only, at most
// one output. Host interrupts are off throughout and their state is restored
// on every exit; an error after the creation deletes the rectangle, so a bad
// pair leaves no half-made one.
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/creation_steps.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/rectangle.h"

namespace {
GObject* defaultParent(void*) { return get_default_parent_axes(); }
} // namespace

void pxRectangle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional, 0, 0);
    GObject* rectangle = nullptr;
    ObjectHold* hold = nullptr;
    try {
        rectangle = static_cast<GObject*>(rectangle_Create());
        hold = new ObjectHold(rectangle);
        goSetCreationPairs(&rectangle, 1, nrhs, prhs, defaultParent, nullptr, nullptr, nullptr);
        if (!hold->object())
            nxErrMsgTxt("rectangle destroyed during creation");
        goFinishCreated(rectangle, *hold, nlhs, plhs);
    } catch (...) {
        goDiscardCreated(rectangle, hold, nlhs, plhs);
        delete hold;
        throw;
    }
    delete hold;
}
