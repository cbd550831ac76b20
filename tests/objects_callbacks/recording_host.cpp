// The recording fake host of the callback tests (see recording_host.h).
#include "recording_host.h"

#include <cstdio>

namespace testhost {

namespace {

// A function-handle item: its tag, kept alive by the arrays that hold it.
struct HandleItem {
    std::string tag;
    // Starts at 0 and rises with each array slot that takes the item; makeHandle("f", 2) makes two
    // items with one count each.
    int refs;
};

void retainItem(void* item) { ++static_cast<HandleItem*>(item)->refs; }

void releaseItem(void* item) {
    auto* h = static_cast<HandleItem*>(item);
    if (--h->refs == 0) delete h;
}

const nxItemOps handleOps = {
    .className = "function_handle",
    .retain = retainItem,
    .release = releaseItem,
};

// Renders the arguments to text during the call, so the record stays readable after the arrays are
// freed.
std::vector<std::string> describeAll(int n, nxArray* args[]) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(describe(args[i]));
    return out;
}

// Stores the call before running the hook, so a call whose hook raises an error is still in the
// record.
void record(Call call) {
    calls().push_back(call);
    // A copy: the hook may record further calls and move the vector.
    if (onCall()) onCall()(call);
}

void evalString(const char* code) { record({"eval", code, {}}); }

void callFunctionHandle(const nxArray* fcn, int nrhs, nxArray* prhs[]) {
    record({"handle", describe(fcn), describeAll(nrhs, prhs)});
}

// The output parameters are unnamed and left untouched: callbacks are recorded as calls without
// results.
void callFunction(const char* name, int, nxArray*[], int nrhs, nxArray* prhs[]) {
    record({"named", name, describeAll(nrhs, prhs)});
}

}  // namespace

// A function-local static is built on first use, so it does not depend on initialization order
// between source files.
std::vector<Call>& calls() {
    static std::vector<Call> all;
    return all;
}

std::function<void(const Call&)>& onCall() {
    static std::function<void(const Call&)> fcn;
    return fcn;
}

void install() {
    // Value-initialized, so hooks not assigned below stay null.
    nujHostHooks hooks{};
    hooks.callFunction = callFunction;
    hooks.evalString = evalString;
    hooks.callFunctionHandle = callFunctionHandle;
    nujSetHostHooks(&hooks);
    calls().clear();
    onCall() = nullptr;
}

nxArray* makeHandle(const char* tag, size_t n) {
    nxArray* a = nxCreateItemArray(nxFUNCTION_CLASS, 1, n, &handleOps);
    for (size_t i = 0; i < n; ++i) nxSetItem(a, i, new HandleItem{tag, 0});   // retains
    return a;
}

std::string describe(const nxArray* value) {
    if (!value) return "<null>";
    if (nxIsChar(value)) return "'" + nxToStdString(value) + "'";
    // Only a single handle shows its tag; an array of two falls through to the class name in angle
    // brackets.
    if (nxIsFunctionHandle(value) && nxGetNumberOfElements(value) == 1)
        return "@" + static_cast<HandleItem*>(nxGetItems(value)[0])->tag;
    // At most one row: 0-by-0 gives "[]", while a column falls through to the class name.
    if (nxIsDouble(value) && !nxIsComplex(value) && nxGetM(value) <= 1) {
        const size_t n = nxGetNumberOfElements(value);
        if (n == 0) return "[]";
        std::string text = n > 1 ? "[" : "";
        for (size_t i = 0; i < n; ++i) {
            char buffer[32];
            // %g drops trailing zeros, so 7.0 is written as "7".
            std::snprintf(buffer, sizeof buffer, "%g", nxGetPr(value)[i]);
            text += (i ? " " : "") + std::string(buffer);
        }
        return n > 1 ? text + "]" : text;
    }
    return std::string("<") + nxGetClassName(value) + ">";
}

}  // namespace testhost
