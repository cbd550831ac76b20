// The findobj and ishandle built-ins and the test of a handle argument.
//
// findobj ([h,] ['flat',] options...): the framework's "find" method of the
// start value (the objects' interfaces, or the root's) with "-depth" 0 for
// 'flat' or Inf, then the options; the result as double handles while the
// feature "DoubleHandles" is on, else as the framework's handle objects.
// ishandle (h): a logical array of h's shape.
#include <cmath>
#include <limits>
#include <vector>

#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/oxd.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/objbuiltins.h"
#include "platform/ox.h"
#include "platform/ut.h"

bool goIsHandleArgument(const nxArray* value)
{
    return value && (nxIsDouble(value) || nxIsA(value, "java") || nxIsA(value, "handle"));
}

namespace {

// The start of a search as a handle object: the interfaces of the handles
// (the interface-vector type's conversion both ways), or the root's interface.
nxArray* startValue(const nxArray* handles)
{
    OXInterfaceVectorType* type = OXInterfaceVectorType::getInstance();
    void* vector = nullptr;
    try {
        vector = type->convertFromNumora(handles);
    } catch (const GenericException& e) {
        nxErrMsgTxt("%s", e.getMessage());
    }
    nxArray* start = nullptr;
    try {
        start = type->convertToNumora(vector);
    } catch (...) {
        type->destroyValue(vector);
        throw;
    }
    type->destroyValue(vector);
    return start;
}

nxArray* rootStartValue()
{
    GObject* root = get_root_object();
    if (!root)
        nxErrMsgTxt("Invalid handle");
    return oxInterfaceToHandleObject(root->oxi);
}

} // namespace

void pxFindobj(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 0, INT32_MAX);
    int next = 0;
    nxArray* start = nullptr;
    if (nrhs > 0 && goIsHandleArgument(prhs[0])) {
        start = startValue(prhs[0]);
        next = 1;
    } else {
        start = rootStartValue();
    }
    double depth = std::numeric_limits<double>::infinity();
    if (next < nrhs && nxIsChar(prhs[next]) && utStrcmpi(nxToStdString(prhs[next]).c_str(), "flat") == 0) {
        depth = 0;
        ++next;
    }
    std::vector<nxArray*> args;
    args.reserve(static_cast<size_t>(nrhs - next + 2));
    args.push_back(nxCreateString("-depth"));
    args.push_back(nxCreateDoubleScalar(depth));
    for (int i = next; i < nrhs; ++i)
        args.push_back(prhs[i]);
    nxArray* result[1] = {nullptr};
    if (!oxCallMethod(start, "find", 1, result, static_cast<int>(args.size()), args.data()))
        nxErrMsgTxt("Invalid handle");
    if (!result[0])
        return;
    plhs[0] = pxDoubleHandles() ? nxCreateConvertedCopy(result[0], nxDOUBLE_CLASS) : result[0];
}

void pxIshandle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 1);
    const nxArray* h = prhs[0];
    nxArray* out = nxCreateNumericArray(nxGetNumberOfDimensions(h), nxGetDimensions(h), nxLOGICAL_CLASS);
    nxLogical* flags = nxGetLogicals(out);
    const size_t n = nxGetNumberOfElements(h);
    if (nxIsDouble(h)) {
        const double* pr = nxGetPr(h);
        for (size_t i = 0; i < n; ++i)
            flags[i] = handle2pointer(pr[i]) != nullptr;
    } else if (nxIsA(h, "java")) {
        for (size_t i = 0; i < n; ++i)
            flags[i] = true;
    } else if (nxIsA(h, "handle")) {
        for (size_t i = 0; i < n; ++i)
            flags[i] = !oxiIsDestroyed(oxHandleObjectGetInterface(h, i));
    }
    plhs[0] = out;
}
