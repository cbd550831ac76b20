// Calls that the redraw and window drawing fixtures make on a started
// library: a new figure through the `figure` built-in, a property set by name
// (the value freed), an RGB row, the pending window events handled, and the
// `drawnow` built-in. A fixture derives from FigureCalls; one that sets
// through another path declares its own set.
#pragma once

#include "include/tqpx_handles.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ws.h"

struct FigureCalls {
    static GObject* figure()
    {
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        GObject* f = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        return f;
    }
    static void set(GObject* o, const char* name, nxArray* value)
    {
        GO_Set(o, name, value);
        nxDestroyArray(value);
    }
    static nxArray* rgb(double r, double g, double b)
    {
        nxArray* a = nxCreateDoubleMatrix(1, 3);
        nxGetPr(a)[0] = r;
        nxGetPr(a)[1] = g;
        nxGetPr(a)[2] = b;
        return a;
    }
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    }
    static void drawnow() { nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr); }
};
