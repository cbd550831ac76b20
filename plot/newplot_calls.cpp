// The "newplot" calls of the plot commands and of image creation.
#include "plot/newplot_calls.h"

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/gobject.h"
#include "include/tqpx_framework.h"
#include "platform/nuj.h"
#include "platform/nx.h"

namespace {

// Destroys the arrays of one call on every path.
struct CallArrays {
    nxArray* in = nullptr;
    nxArray* out = nullptr;
    ~CallArrays()
    {
        nxDestroyArray(in);
        nxDestroyArray(out);
    }
};

GObject* axesOfAnswer(const nxArray* a)
{
    // These tests come before nxGetScalar, which reads just one element: a 1-by-2 answer gives
    // null here, and callNewplot then raises its error.
    if (!a || nxIsEmpty(a) || !nxIsNumeric(a) || nxGetNumberOfElements(a) != 1)
        return nullptr;
    GObject* o = handle2pointer(nxGetScalar(a));
    return o && goIsA(o, AXES_object) ? o : nullptr;
}

} // namespace

GObject* callNewplot()
{
    CallArrays arrays;
    nxArray* out[1] = {nullptr};
    try {
        inCallFcn("newplot", 1, out, 0, nullptr);
    } catch (...) {
        // The destructor sees only the struct's fields, so a result stored before the error must
        // be handed over here or it would leak.
        arrays.out = out[0];
        throw;
    }
    arrays.out = out[0];
    GObject* axes = axesOfAnswer(out[0]);
    if (!axes)
        nxErrMsgTxt("newplot did not return axis handle");
    return axes;
}

void callNewplotOn(GObject* object)
{
    CallArrays arrays;
    // Held by the guard before the call, so the handle array is freed even when "newplot" raises.
    arrays.in = GObject_to_Matrix(object);
    nxArray* in[1] = {arrays.in};
    nxArray* out[1] = {nullptr};
    try {
        // No result is requested, yet a slot is passed, and whatever lands there is destroyed.
        inCallFcn("newplot", 0, out, 1, in);
    } catch (...) {
        arrays.out = out[0];
        throw;
    }
    arrays.out = out[0];
}
