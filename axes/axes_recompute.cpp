// axes_Transform: the recompute of an axes' render data when it is stale,
// and recompute_parent_axis_limits, the stale mark that plot objects' data
// changes send to their axes.
//
// The recompute, in order: renderable := 1; the fixed colours; private copies
// of both fonts; the pixel layout; the automatic limits (axes_limits.cpp);
// the minimum range; two passes of aspect-ratio fitting, transforms and nice
// limits; the final fitting and transforms, the plot-box adjustment and clip
// region, the ticks and labels; valid := 1 and the fonts put back. It runs
// with host interrupts off and never recurses (a process-wide count of
// recomputes in progress): getters called from inside it see the values as
// they stand.
#include <algorithm>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_limits.h"
#include "axes/axes_ticks.h"
#include "axes/axes_transforms.h"
#include "figure/selection_handles.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/ws.h"

namespace {

int gRecomputes = 0;   // recomputes in progress

struct RecomputeCount {
    RecomputeCount() { ++gRecomputes; }
    ~RecomputeCount() { --gRecomputes; }
    RecomputeCount(const RecomputeCount&) = delete;
    RecomputeCount& operator=(const RecomputeCount&) = delete;
};

// The axes' fonts replaced by private copies for the recompute; the originals
// are put back (and the copies destroyed) on every exit.
class PrivateFonts {
public:
    explicit PrivateFonts(AxesData* d) : d_(d), font_(d->font), expFont_(d->expFont)
    {
        FontPtr a = copy_font(font_);
        FontPtr b = nullptr;
        try {
            b = copy_font(expFont_);
        } catch (...) {
            destroy_font(a);
            throw;
        }
        d_->font = a;
        d_->expFont = b;
    }
    ~PrivateFonts()
    {
        destroy_font(d_->font);
        destroy_font(d_->expFont);
        d_->font = font_;
        d_->expFont = expFont_;
    }
    PrivateFonts(const PrivateFonts&) = delete;
    PrivateFonts& operator=(const PrivateFonts&) = delete;

private:
    AxesData* d_;
    FontPtr font_;
    FontPtr expFont_;
};

void setFontHeightReferences(AxesData* d, const Rect& plotBox)
{
    const double height = static_cast<double>(plotBox.bottom) - plotBox.top;
    set_font_height_reference(d->font, height);
    set_font_height_reference(d->expFont, height);
}

void allocateFixedColors(GObject* axes, AxesData* d)
{
    ColorPtr colors[4] = {d->axisColor[0], d->axisColor[1], d->axisColor[2], d->color};
    axesAllocateFixedColors(axes, colors, d->color ? 4 : 3);
    if (d->colorOrder && d->colorOrder->count > 0)
        axesAllocateFixedColors(axes, d->colorOrder->colors, d->colorOrder->count);
}

void recompute(GObject* axes, AxesData* d)
{
    AxisRenderData* rd = d->renderData;
    rd->renderable = 1;
    allocateFixedColors(axes, d);
    {
        PrivateFonts fonts(d);
        rd->position = axesPixelRect(axes);
        rd->plotBox = rd->position;
        setFontHeightReferences(d, rd->plotBox);

        AutomaticLimits automatic = axes_automatic_limits(axes);
        axes_minimum_range(axes);
        bool complete = true;
        for (int pass = 0; pass < 2; ++pass) {
            axes_fit_aspect_ratios(axes);
            compute_axis_transforms(rd->transforms);
            if (!rd->renderable) {
                complete = false;
                break;
            }
            axes_nice_limits(axes, automatic);
            if (!rd->renderable) {
                complete = false;
                break;
            }
        }
        if (complete) {
            axes_fit_aspect_ratios(axes);
            compute_axis_transforms(rd->transforms);
            if (!svIsFeatureEnabled("CorrectMath")) {
                rd->plotBox.bottom += 1;
                rd->plotBox.right += 1;
            }
            wsRegion* region = ws_CreateClipRegion();
            ws_UnionRectWithRegion(region, rd->plotBox);
            ws_DestroyRegion(rd->clipRegion);
            rd->clipRegion = region;
            place_axis_ticks(rd);
            axes_layout_decorations(rd);
        }
        rd->valid = 1;
    }
    setFontHeightReferences(d, rd->plotBox);
}

// The selection handles of a selected axes: the corners and edge midpoints
// of its pixel position, framed by it.
void rebuildSelectionHandles(GObject* axes)
{
    sgo_selectionhandles(axes, nullptr);
    if (!ggo_selected(axes) || !ggo_SelectionHighlight(axes))
        return;
    const Rect pixels = get_axis_PixelPosition(axes);
    SelectionHandles* set = createSelectionHandles(axes);
    try {
        set->setMode(shMODE_PIXEL);
        set->reserve(8);
        set->addRectPoints(pixels, shCORNERS | shMIDPOINTS);
        set->setFrame(pixels);
    } catch (...) {
        goFreeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(axes, set);
}

} // namespace

GOTransformResult* axes_Transform(GObject* axes, int, void*)
{
    AxesData* d = axesData(axes);
    if (!d)
        return nullptr;
    if (axesFigure(axes) && gRecomputes == 0) {
        utInterruptsOff interrupts;
        RecomputeCount counting;
        if (!d->renderData->valid && !ggo_applyingdefaults(axes))
            recompute(axes, d);
    }
    rebuildSelectionHandles(axes);
    return nullptr;
}

bool axes_recomputing() { return gRecomputes != 0; }

bool axis_any_lim_auto(GObject* axes)
{
    const AxesData* d = axesData(axes);
    if (!d)
        return false;
    return std::any_of(std::begin(d->limMode), std::end(d->limMode), [](int mode) { return mode == 1; });
}

void recompute_parent_axis_limits(GObject* object)
{
    GObject* axes = object ? get_parent_axes(object) : nullptr;
    AxesData* d = axesData(axes);
    if (!d || goIsA(object, TEXT_object) || ggo_EraseMode(object) != 0 || !d->renderData->valid)
        return;
    if (!axis_any_lim_auto(axes))
        return;
    GO_InvalObject(axes);
    axesMarkStale(axes);
    GO_MarkDirty(axes, 1);
}
