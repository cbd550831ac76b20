// The second pass over the one data group of `patch`: the group's spec or
// colour data C with its size checks, then the single patch of the call: its
// creation, the parent (from the pairs, or the current axes), the axes'
// defaults, the face colour (the LineSpec's, a ColorOrder entry, or "flat" or
// "interp" with C as the whole CData), the whole X, Y (and Z) arrays as its
// data, the user's pairs, the Parent and the activation.
#include <algorithm>
#include <cstdint>

#include "axes/axes_accessors.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/defaults.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/gsplotfcn.h"
#include "plot/gsplot_patch_group.h"
#include "plot/patch.h"

void gsPlotGroupSinglePatch(GsPlotCall* call, int* i, GsPlotMade* made)
{
    GsPatchGroup group;
    gsPlotReadPatchGroup(call, i, &group);
    const nxArray* const c = group.c;
    if (group.m == 0)
        return;
    // 5. The one patch of the call.
    if (utIsInterruptPending())
        utLongjmpIfInterruptPending();
    GObject* patch = static_cast<GObject*>(patch_Create());
    made->add(patch);
    gsPlotTakeParent(call, patch, PATCH_object, "patch");
    gsPlotApplyAxesDefaults(call, patch);
    // 6. Colour.
    if (c) {
        set_patch_FaceColor(patch, group.cR == 1 ? pcFLAT : pcINTERP, nullptr);
        set_patch_CData(patch, c);
    } else if (group.specColor) {
        set_patch_FaceColor(patch, pcEXPLICIT, group.specColor);
    } else if (call->colorOrder && call->colorOrder->count > 0) {
        const int count = call->colorOrder->count;
        const int at = std::clamp(call->ci, 0, count - 1);
        if (ColorPtr entry = call->colorOrder->colors[at])
            set_patch_FaceColor(patch, pcEXPLICIT, entry);
        call->ci = (call->ci + 1) % count;
    }
    // 7. Data: the whole arrays.
    set_patch_XData(patch, group.x);
    set_patch_YData(patch, group.y);
    if (group.z)
        set_patch_ZData(patch, group.z);
    // 8.
    gsPlotFinishObject(call, made, patch, PATCH_object);
}
