// saveascode: the numora program's way to the library's save-as-code writer.
#include "host/numora_savecode.h"

#include <cmath>
#include <string>

#include "include/tqpx_handles.h"
#include "include/tqpx_savecode.h"
#include "platform/nx.h"

namespace numora {
namespace {

// Makes saveascode callable from host code: registerSaveAsCode registers saveAsCode as an internal
// function, and each call checks its arguments, turns the numeric handle into an object and passes
// it to the library's writer. A failed check raises an error before the writer is reached.
void saveAsCode(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    (void)plhs;
    if (nrhs < 1 || nrhs > 2) nxErrMsgTxt("saveascode: expected a handle and an optional file name.");
    if (nlhs > 0) nxErrMsgTxt("saveascode: too many output arguments.");
    const nxArray* h = prhs[0];
    GObject* object = nullptr;
    // The tests run left to right, so the value is read after the array is known to be one real
    // double.
    if (nxIsDouble(h) && !nxIsComplex(h) && nxGetNumberOfElements(h) == 1 && std::isfinite(nxGetScalar(h)))
        object = handle2pointer(nxGetScalar(h));
    if (!object) nxErrMsgTxt("saveascode: the first argument must be the handle of a graphics object.");
    if (nrhs < 2) {
        numo_gs_write(object, nullptr);
        return;
    }
    const nxArray* name = prhs[1];
    if (!nxIsChar(name) || nxGetM(name) > 1 || nxGetNumberOfElements(name) == 0)
        nxErrMsgTxt("saveascode: the file name must be a non-empty text.");
    // Copied into a std::string so that the array can be freed before the writer runs.
    char* text = nxArrayToString(name);
    std::string s = text ? text : "";
    nxFree(text);
    numo_gs_write(object, s.c_str());
}

}  // namespace

void registerSaveAsCode() {
    InternalFcnEntry entry = {};
    entry.name = "saveascode";
    entry.slots[0] = saveAsCode;
    if (!nxGetRegisterInternalFcnsFcn()(1, &entry)) nxErrMsgTxt("saveascode could not be registered.");
}

}  // namespace numora
