// gsPlotFcn: one call of a line-making command from its arguments to its
// answer.
//
//   intake     interrupts off; positional arguments and pairs split; counts
//              checked; the arguments copied (gsPlotTakeArgs)
//   first pass every group checked and oriented; the total object count
//   second pass the objects of every group made (gsPlotGroupLines)
//   pairs only no positional arguments: one object from the pairs
//   answer     a handle, a column of handles, or an empty column
//   CreateFcn  in creation order; then the survivors drawn (draw-now marking)
//
// Everything after the intake runs in a protected region: an error deletes the
// objects made so far, last first, and is raised again.
#include <algorithm>
#include <vector>

#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/gsplot_highlevel.h"
#include "plot/gsplotfcn.h"
#include "plot/line.h"
#include "plot/patch.h"

namespace {

struct CodeRule {
    int code;
    int minCount;   // positional arguments when any are given
    int maxCount;
    bool zeroAllowed;
};

// ORDER gsPlotCodes.
constexpr CodeRule kCodes[] = {
    {gsLINE, 2, 3, true},     {gsPATCH, 3, 4, true},     {gsPLOT, 1, 50, false},
    {gsLOGLOG, 1, 50, false}, {gsSEMILOGX, 1, 50, false}, {gsSEMILOGY, 1, 50, false},
    {gsPLOT3, 3, 50, false},  {gsFILL, 3, 50, false},    {gsFILL3, 4, 50, false},
};
static_assert(std::size(kCodes) == 9);

const CodeRule* ruleOf(int code)
{
    for (const CodeRule& r : kCodes)
        if (r.code == code)
            return &r;
    return nullptr;
}

GObject* defaultParent(void*) { return gsPlotParentAxes(true); }

// State that the clean-up releases on both paths.
struct CallResources {
    GsPlotCall* call;
    ~CallResources()
    {
        if (call->parsed) {
            goFreeParsedPairs(call->parsed);
            nxFree(call->parsed);
            call->parsed = nullptr;
        }
        free_NColorPtr(call->colorOrder);
        call->colorOrder = nullptr;
        free_LineStyles(call->lineStyleOrder);
        call->lineStyleOrder = nullptr;
        gsPlotReleaseArgs(call);
    }
};

nxArray* answerOf(const GsPlotMade& made)
{
    std::vector<double> handles;
    for (size_t k = 0; k < made.size(); ++k)
        if (GObject* o = made.at(k))
            handles.push_back(hoGetHandle(o));
    if (handles.size() == 1 && made.size() == 1)
        return GObject_to_Matrix(made.at(0));
    return Handles_to_Matrix(handles.empty() ? nullptr : handles.data(), handles.size());
}

} // namespace

void gsPlotFcn(int nlhs, nxArray* plhs[], int code, int nrhs, nxArray* prhs[])
{
    // Intake.
    utInterruptsOff interruptsOff;
    int count = goSplitPairArgs(nrhs, prhs);
    const CodeRule* rule = ruleOf(code);
    if (!rule)
        nxErrMsgTxt("Internal error in gsPlotFcn (should be an assertion):\nUnknown function number in gsPlotFcn");
    if (code != gsLINE && code != gsPATCH)
        count = gsPlotTakeLeadingSpec(count, nrhs, prhs);
    if (count == 0 && rule->zeroAllowed)
        nxCheckNumArgs(nlhs, 1, count, 0, 0);
    else
        nxCheckNumArgs(nlhs, 1, count, rule->minCount, rule->maxCount);

    GsPlotCall call;
    call.code = code;
    call.isLowLevel = code == gsLINE || code == gsPATCH;
    call.isPatch = code == gsPATCH || code == gsFILL || code == gsFILL3;
    call.is3D = code == gsPLOT3 || code == gsFILL3 || (code == gsLINE && count == 3) ||
                (code == gsPATCH && count == 4);
    call.pairs = prhs + count;
    call.pairCount = nrhs - count;
    CallResources resources{&call};
    gsPlotTakeArgs(&call, count, prhs);

    GsPlotMade made;
    try {
        gsPlotImplicitX(&call);
        // First pass.
        long total = 0;
        for (int i = 0; i < call.count;)
            total += gsPlotCheckDataArgs(&call, &i);
        // Second pass.
        if (total > 0)
            made.holds.reserve(static_cast<size_t>(std::min<long>(total, 1 << 20)));
        for (int i = 0; i < call.count;)
            if (code == gsPATCH)
                gsPlotGroupSinglePatch(&call, &i, &made);
            else if (call.isPatch)
                gsPlotGroupPatches(&call, &i, &made);
            else
                gsPlotGroupLines(&call, &i, &made);
        if (call.parsed) {
            goFreeParsedPairs(call.parsed);
            nxFree(call.parsed);
            call.parsed = nullptr;
        }
        // The pairs-only form.
        if (made.size() == 0 && count == 0) {
            GObject* line = static_cast<GObject*>(call.isPatch ? patch_Create() : curve_Create());
            made.add(line);
            goSetCreationPairs(&line, 1, call.pairCount, call.pairs, defaultParent, nullptr, nullptr, nullptr);
        }
        if (made.size() > 0)
            gsPlotSetUpAxes(&call);
        // The answer, then CreateFcn in creation order.
        if (nlhs > 0 && plhs) {
            nxDestroyArray(plhs[0]);
            plhs[0] = answerOf(made);
        }
        for (size_t k = 0; k < made.size(); ++k)
            if (GObject* o = made.at(k))
                goCallCreateFcn(o);
        goSetDrawNow(true);
        for (size_t k = 0; k < made.size(); ++k)
            if (GObject* o = made.at(k))
                GO_MarkDirty(o, 1);
        goSetDrawNow(false);
    } catch (...) {
        goSetDrawNow(false);
        made.deleteAllQuietly();
        if (nlhs > 0 && plhs) {
            nxDestroyArray(plhs[0]);
            plhs[0] = nullptr;
        }
        throw;
    }
}
