// The axis render data and transforms records: creation, destruction, the
// tick lists they hold, the stale mark, and the light list's release.
#include <cstring>

#include "axes/axes.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/ws.h"

// The record borrows both pointers: it owns nothing but its own memory, which is why
// destroy_axis_render_data releases it with a plain utFree.
AxisTransforms* create_axis_transforms(GObject* axes, AxisRenderData* data)
{
    auto* t = static_cast<AxisTransforms*>(utMallocWithCheck(sizeof(AxisTransforms)));
    std::memset(t, 0, sizeof *t);
    t->axes = axes;
    t->renderData = data;
    return t;
}

AxisRenderData* create_axis_render_data(GObject* axes)
{
    auto* d = static_cast<AxisRenderData*>(utMallocWithCheck(sizeof(AxisRenderData)));
    // Zeroing comes before the try so that a failure part way leaves null, not garbage, in each
    // pointer the cleanup below reads.
    std::memset(d, 0, sizeof *d);
    d->axes = axes;
    d->childOrder = 2;
    try {
        for (LabelAutoState& s : d->labelStates)
            s.color = create_ColorPtr();
        d->transforms = create_axis_transforms(axes, d);
    } catch (...) {
        // The caller has not received the record yet, so it must be released here before the error
        // goes on.
        destroy_axis_render_data(d);
        throw;
    }
    return d;
}

void destroy_axis_render_data(AxisRenderData* d)
{
    if (!d)
        return;
    for (int i = 0; i < 3; ++i) {
        clear_NStrings(&d->tickLabels[i]);
        free_NReals(d->tickValues[i]);
        free_NPoints(d->tickPixels[i]);
        free_NPoints(d->minorTickPixels[i]);
    }
    for (LabelAutoState& s : d->labelStates)
        destroy_ColorPtr(s.color);
    ws_DestroyRegion(d->clipRegion);
    utFree(d->transforms);
    utFree(d);
}

// An axis outside 0 to 2 is ignored, so the C and A indices (3 and 4) have no effect.
void axisRenderDataSetTicks(AxisRenderData* d, int axis, const NReals* ticks)
{
    if (!d || axis < 0 || axis > 2)
        return;
    // Copied before the old list is freed, so ticks may be the record's own list, and an error
    // while copying leaves the old one in place.
    NReals* copy = ticks ? copy_NReals(ticks) : create_NReals(0);
    free_NReals(d->tickValues[axis]);
    d->tickValues[axis] = copy;
}

void axisRenderDataEnsureTicks(AxisRenderData* d, int axis)
{
    if (d && axis >= 0 && axis <= 2 && !d->tickValues[axis])
        d->tickValues[axis] = create_NReals(0);
}

void axisRenderDataSetTickLabels(AxisRenderData* d, int axis, const NStrings* labels)
{
    if (!d || axis < 0 || axis > 2)
        return;
    if (labels)
        set_NStrings(&d->tickLabels[axis], labels);
    else
        clear_NStrings(&d->tickLabels[axis]);
}

AxisRenderData* get_axis_ard(GObject* axes) { return axesDataChecked(axes)->renderData; }

// Only marks the record stale and computes nothing; without a record it does nothing.
void recompute_axis_render_data(GObject* axes)
{
    if (AxisRenderData* d = axesDataChecked(axes)->renderData)
        d->valid = 0;
}

void free_LightList(LightList* list)
{
    if (!list)
        return;
    for (int i = 0; list->lights && i < list->count; ++i)
        destroy_ColorPtr(list->lights[i].color);
    utFree(list->lights);
    // The list itself stays with the caller, emptied so that a second call finds no lights to
    // release.
    list->lights = nullptr;
    list->count = 0;
}
