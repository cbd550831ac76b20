// The `surface` built-in (pxSurface): surface(Z), surface(Z, C),
// surface(X, Y, Z), surface(X, Y, Z, C), each followed by property/value
// pairs. The data arguments are checked before the surface is made; when any
// later step fails the half-made surface is deleted, so no surface remains.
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
#include "plot/surface_internal.h"

namespace {

// Borrowed pointers, either to the caller's arguments or to the index vectors pxSurface makes, so
// they must not be used after those vectors are destroyed.
struct SurfaceArgs {
    const nxArray* x;
    const nxArray* y;
    const nxArray* z;
    const nxArray* c;
};

GObject* defaultParent(void*) { return get_default_parent_axes(); }

// surface_SetDataFromArgs: the data arguments, set after the parent's defaults.
void surface_SetDataFromArgs(GObject* surface, void* data)
{
    const auto* a = static_cast<const SurfaceArgs*>(data);
    // Reached only with data arguments, since pxSurface passes no callback when there are none;
    // all four pointers are therefore set.
    GO_Set(surface, "XData", a->x);
    GO_Set(surface, "YData", a->y);
    GO_Set(surface, "ZData", a->z);
    GO_Set(surface, "CData", a->c);
}

} // namespace

// Setting properties and running the CreateFcn can call user code that deletes the surface. After
// those steps the hold, not the raw pointer, tells whether it still exists.
void pxSurface(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    {
        utInterruptsOff interruptsOff;
        // The count of leading data arguments; the property/value pairs start at prhs + data.
        const int data = goSplitPairArgs(nrhs, prhs);
        nxCheckNumArgs(nlhs, 1, data, 0, 4);
        GObject* surface = nullptr;
        ObjectHold* hold = nullptr;
        nxArray* made[2] = {nullptr, nullptr};
        try {
            for (int i = 0; i < data; ++i)
                if (!nxIsNumeric(prhs[i]))
                    nxErrMsgTxt("Arguments that are not parameter/value pairs must be numeric");
            SurfaceArgs args{nullptr, nullptr, nullptr, nullptr};
            if (data > 0) {
                // An even count ends in Z, C and an odd one in Z, which then also serves as the
                // colours. Four arguments give z = prhs[2] and c = prhs[3]; three give prhs[2] for
                // both.
                if (data % 2 == 0) {
                    args.c = prhs[data - 1];
                    args.z = prhs[data - 2];
                } else {
                    args.z = args.c = prhs[data - 1];
                }
                if (data <= 2) {
                    const int m = static_cast<int>(nxGetM(args.z)), n = static_cast<int>(nxGetN(args.z));
                    // Without X and Y the grid is numbered from 1: a 3-by-4 Z gets x = 1 2 3 4 as
                    // a row and y = 1 2 3 as a column.
                    made[0] = surface_MakeIndexVector(1, n, 1.0, n);
                    made[1] = surface_MakeIndexVector(m, 1, 1.0, m);
                    args.x = made[0];
                    args.y = made[1];
                } else {
                    args.x = prhs[0];
                    args.y = prhs[1];
                }
                for (const nxArray* a : {args.x, args.y, args.z, args.c})
                    if (nxIsComplex(a))
                        nxErrMsgTxt("X, Y, Z, and C cannot be complex");
                if (!surfaceDimensionsAgree(args.x, args.y, args.z))
                    nxErrMsg(10);
                if (nxGetM(args.z) == 1 || nxGetN(args.z) == 1)
                    nxErrMsgTxt("Z must be a matrix, not a scalar or vector");
            }
            surface = static_cast<GObject*>(surface_Create());
            hold = new ObjectHold(surface);
            // The handle is stored before any property is set, so both the failure path and the
            // deleted case below have to deal with plhs[0].
            if (nlhs >= 1 && plhs)
                plhs[0] = GObject_to_Matrix(surface);
            // args points into this block and is read during the call, so the index vectors must
            // outlive it.
            goSetCreationPairs(&surface, 1, nrhs - data, prhs + data, defaultParent, nullptr,
                               data > 0 ? surface_SetDataFromArgs : nullptr, &args);
            if (hold->object())
                goCallCreateFcn(surface);
        } catch (...) {
            // The hold is deleted last because the discard step still takes it. The entries of
            // made are null unless X and Y were generated.
            goDiscardCreated(surface, hold, nlhs, plhs);
            for (nxArray* a : made)
                nxDestroyArray(a);
            delete hold;
            throw;
        }
        for (nxArray* a : made)
            nxDestroyArray(a);
        // The CreateFcn may have deleted it.
        if (GObject* alive = hold->object()) {
            // Drawing at once is switched on just around the dirty mark and off again afterwards.
            goSetDrawNow(true);
            GO_MarkDirty(alive, 1);
            goSetDrawNow(false);
        } else if (nlhs >= 1 && plhs) {
            // A callback deleted it while it was made: the answer is [].
            nxDestroyArray(plhs[0]);
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        }
        delete hold;
    }
}
