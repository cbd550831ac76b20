// The high-level steps of the line/patch worker: the LineSpec that leads the
// pairs, implicit X, "newplot" on a named parent and the axes set up after
// the groups (view, box, scales and minor ticks per command).
#include "plot/gsplot_highlevel.h"

#include "axes/axes_accessors.h"
#include "objects/objhold.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/numerics.h"
#include "platform/nx.h"
#include "plot/newplot_calls.h"

namespace {

bool parsesAsLineSpec(const nxArray* a)
{
    ColorPtr color = nullptr;
    int style = gsSTYLE_NOT_GIVEN;
    int marker = gsMARKER_NOT_GIVEN;
    const bool ok = Matrix_to_LineSpec(a, &color, &style, &marker);
    destroy_ColorPtr(color);
    return ok;
}

bool isImplicitXCode(int code) { return code >= gsPLOT && code <= gsSEMILOGY; }

// The scales (0 linear, 1 log) and minor ticks of each command; -1 leaves the
// property as it is.
struct AxesRule {
    int code;
    int xScale, yScale, zScale;
    int xMinor, yMinor;
};
constexpr AxesRule kAxesRules[] = {
    {gsPLOT, 0, 0, -1, -1, -1},     {gsFILL, 0, 0, -1, -1, -1},      {gsLOGLOG, 1, 1, -1, 1, 1},
    {gsSEMILOGX, 1, 0, -1, 1, -1},  {gsSEMILOGY, 0, 1, -1, -1, 1},   {gsPLOT3, 0, 0, 0, -1, -1},
    {gsFILL3, 0, 0, 0, -1, -1},
};

} // namespace

int gsPlotTakeLeadingSpec(int count, int nrhs, nxArray* const* prhs)
{
    if (count >= nrhs || !nxIsChar(prhs[count]))
        return count;
    // The rest must be whole pairs: no positional argument left over.
    const int rest = nrhs - count - 1;
    int first = 0;
    if (rest > 0)
        goCountPairArgs(rest, prhs + count + 1, nullptr, &first);
    if (first != 0 || !parsesAsLineSpec(prhs[count]))
        return count;
    return count + 1;
}

void gsPlotImplicitX(GsPlotCall* call)
{
    if (!isImplicitXCode(call->code))
        return;
    if (!(call->count == 1 || (call->count >= 2 && gsPlotIsSpecArg(call->args[1], false))))
        return;
    // 1.
    if (call->count > 2)
        nxErrMsg(2);
    // 2.
    nxArray* y = call->args[0];
    if (nxGetNumberOfDimensions(y) > 2)
        nxErrMsgTxt("Data may not have more than 2 dimensions");
    // The table has two spare slots: the count grows by one.
    if (nxIsComplex(y)) {
        // 3. The complex Y stays first: its real part is X.
        if (call->count == 2) {
            call->args[2] = call->args[1];
            call->args[1] = nullptr;
        }
        nxArray* out[1] = {nullptr};
        nxArray* in[1] = {y};
        nuImag(1, out, 1, in);
        call->args[1] = out[0];
        call->implicitComplex = true;
    } else {
        // 4.
        const size_t n = nxGetM(y) == 1 ? nxGetN(y) : nxGetM(y);
        nxArray* x = nxCreateDoubleMatrix(n, n ? 1 : 0);
        for (size_t k = 0; k < n; ++k)
            nxGetPr(x)[k] = static_cast<double>(k + 1);
        for (int k = call->count; k > 0; --k)
            call->args[k] = call->args[k - 1];
        call->args[0] = x;
    }
    ++call->count;
}

void gsPlotPrepareNamedParent(GsPlotCall* call, const char* className)
{
    if (call->isLowLevel || !call->axes)
        return;
    ObjectHold hold(call->axes);
    callNewplotOn(call->axes);
    if (!hold.object())
        nxErrMsgTxt("Parent axes destroyed during %s creation", className);
}

void gsPlotSetUpAxes(GsPlotCall* call)
{
    if (call->isLowLevel || !call->axesHold)
        return;
    GObject* axes = call->axesHold->object();
    if (!axes || get_axis_nextPlot(axes) != 2)
        return;
    if (!call->is3D) {
        set_axis_view(axes, View{0, 90});
        set_axis_box(axes, 1);
    } else {
        const View v = get_axis_view(axes);
        if (v.azimuth == 0 && v.elevation == 90)
            set_axis_view(axes, *get_default3DView());
    }
    for (const AxesRule& r : kAxesRules) {
        if (r.code != call->code)
            continue;
        // Z first, as the 3-D commands set it.
        if (r.zScale >= 0)
            set_axis_zscale(axes, r.zScale);
        set_axis_xscale(axes, r.xScale);
        set_axis_yscale(axes, r.yScale);
        if (r.xMinor >= 0)
            set_axis_xminortick(axes, r.xMinor);
        if (r.yMinor >= 0)
            set_axis_yminortick(axes, r.yMinor);
    }
}
