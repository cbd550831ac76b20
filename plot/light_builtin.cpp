// The `light` built-in (pxLight): property/value pairs only. When any step
// after the creation fails the light is deleted, so none remains.
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/creation_steps.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/light.h"

namespace {
GObject* defaultParent(void*) { return get_default_parent_axes(); }
} // namespace

void pxLight(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional, 0, 0);
    GObject* light = nullptr;
    ObjectHold* hold = nullptr;
    try {
        light = static_cast<GObject*>(light_Create());
        hold = new ObjectHold(light);
        goSetCreationPairs(&light, 1, nrhs, prhs, defaultParent, nullptr, nullptr, nullptr);
        // The axes' picture changes with its lights.
        if (hold->object())
            lightRedrawAxes(light);
        if (nlhs >= 1 && plhs && hold->object())
            plhs[0] = GObject_to_Matrix(light);
        if (hold->object())
            goCallCreateFcn(light);
    } catch (...) {
        goDiscardCreated(light, hold, nlhs, plhs);
        delete hold;
        throw;
    }
    if (nlhs >= 1 && plhs && !plhs[0])
        plhs[0] = nxCreateDoubleMatrix(0, 0);   // deleted while it was made
    delete hold;
}
