// Function-handle values: the item operations of class-15 arrays.
#include "host/fhandle.h"

namespace numora {

// Captured arrays are owned by the handle, so they are destroyed together with it.
FcnHandle::~FcnHandle() {
    for (auto& [name, value] : captured) nxDestroyArray(value);
}

namespace {

void retainHandle(void* item) { ++static_cast<FcnHandle*>(item)->refs; }

void releaseHandle(void* item) {
    auto* h = static_cast<FcnHandle*>(item);
    // Of two references, the first release leaves 1 and the second reaches 0 and deletes.
    if (--h->refs <= 0) delete h;
}

const nxItemOps kOps = {
    .className = "function_handle",
    .retain = retainHandle,
    .release = releaseHandle,
    .toDouble = nullptr,
};

}  // namespace

const nxItemOps* fcnHandleOps() { return &kOps; }

nxArray* mkFcnHandle(FcnHandle* h) {
    nxArray* a;
    try {
        a = nxCreateItemArray(nxFUNCTION_CLASS, 1, 1, &kOps);
    } catch (...) {
        // No array holds h yet, so a fresh handle (count 0) would leak here; one with other
        // holders is left to them.
        if (h->refs == 0) delete h;
        throw;
    }
    nxSetItem(a, 0, h);
    return a;
}

FcnHandle* fcnHandleOf(const nxArray* a) {
    if (!a || nxGetClassID(a) != nxFUNCTION_CLASS || nxGetNumberOfElements(a) != 1) return nullptr;
    // The operations' address proves the item is a FcnHandle, which the cast below relies on.
    if (nxGetItemOps(a) != &kOps) return nullptr;
    return static_cast<FcnHandle*>(nxGetItems(a)[0]);
}

std::string fcnHandleText(const nxArray* a) {
    FcnHandle* h = fcnHandleOf(a);
    // Null, non-scalar and foreign arrays get the fixed text.
    return h ? h->text : "@<function>";
}

}  // namespace numora
