// Helpers of the plot-command tests: a host whose "newplot" runs a test's hook
// (by default it answers the current axes and changes nothing), the gateways
// called as the host calls them, and object counts over the whole tree.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "platform/nuj.h"
#include "plot_line/line_support.h"

using PlotGateway = void (*)(int, nxArray*[], int, nxArray*[]);

inline std::function<void(int, nxArray**, int, nxArray**)>& newplotHook()
{
    static std::function<void(int, nxArray**, int, nxArray**)> hook;
    return hook;
}

inline int& newplotCalls()
{
    static int calls = 0;
    return calls;
}

inline void plotTestHostCall(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    if (std::strcmp(name, "newplot") != 0)
        nxErrMsgTxt("Undefined function '%s'.", name);
    ++newplotCalls();
    if (newplotHook()) {
        newplotHook()(nlhs, plhs, nrhs, prhs);
        return;
    }
    if (nlhs >= 1)
        plhs[0] = GObject_to_Matrix(get_default_parent_axes());
}

// Installs the host for one test and takes it away again.
struct PlotHost {
    nujHostHooks saved{};
    void install()
    {
        saved = *nujGetHostHooks();
        nujHostHooks h = saved;
        h.callFunction = plotTestHostCall;
        nujSetHostHooks(&h);
        newplotHook() = nullptr;
        newplotCalls() = 0;
    }
    void remove()
    {
        newplotHook() = nullptr;
        nujSetHostHooks(&saved);
    }
};

// `h = command(args...)`: the handles answered, in their order.
inline std::vector<GObject*> callPlot(PlotGateway gateway, std::vector<nxArray*> args)
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(gateway, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    std::vector<GObject*> made;
    for (size_t k = 0; out[0] && k < nxGetNumberOfElements(out[0]); ++k)
        made.push_back(handle2pointer(nxGetPr(out[0])[k]));
    nxDestroyArray(out[0]);
    return made;
}

// Objects of a class anywhere under the object.
inline int countUnder(GObject* o, int32_t classNumber)
{
    int n = o && goIsA(o, classNumber) ? 1 : 0;
    for (OXInterface* c = o ? oxiGetChildren(o->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        n += countUnder(oxiGetObject(c), classNumber);
    return n;
}
