// The accessors of the axis render data: the exported GetARD family
// (include/tqpx_axes.h) and the internal ones (axes/axes_renderdata.h). None
// recomputes; an axis outside 0..2 gives null or 0.
#include "axes/axes.h"

namespace {
// Guards the accessors that take an axis; the test runs before the array is indexed, so a bad axis
// never forms an address outside the record.
bool validAxis(int axis) { return axis >= 0 && axis < 3; }
} // namespace

// Returns the record's own array of pairs, so writing through the pointer changes the render data.
double (*GetArdRenderLimits(AxisRenderData* data))[2] { return data->renderLimits; }
NStrings* GetARDTickLabels(AxisRenderData* data, int axis) { return validAxis(axis) ? &data->tickLabels[axis] : nullptr; }
// The 0 for a bad axis cannot be told from an exponent that is really 0.
int GetARDTickLabelScaleFactorExponent(AxisRenderData* data, int axis) { return validAxis(axis) ? data->exponents[axis] : 0; }
int* GetARDTickLabelScaleFactorExpPos(AxisRenderData* data, int axis)
{
    return validAxis(axis) ? data->exponentPositions[axis] : nullptr;
}
// The whole per-axis array is returned, so the caller has to keep its own index in range.
int16_t* GetARDNumTicksInRange(AxisRenderData* data) { return data->tickCounts; }
int16_t* GetARDOffsetToGoodTick(AxisRenderData* data) { return data->firstTickOffsets; }
NPoints** GetARDTickPixels(AxisRenderData* data) { return data->tickPixels; }
NPoints** GetARDMinorTickPixels(AxisRenderData* data) { return data->minorTickPixels; }
int* getARDMainAxesIntercepts(AxisRenderData* data, int axis)
{
    return validAxis(axis) ? data->mainAxisIntercepts[axis] : nullptr;
}

// The record is read without a null test here and in the accessors around it, so the caller must
// pass an existing one.
int GetARDValid(const AxisRenderData* data) { return data->valid; }
int GetARDRenderable(const AxisRenderData* data) { return data->renderable; }
void ClearARDRenderable(AxisRenderData* data) { data->renderable = 0; }
// The entries are pointers themselves, so a valid axis can also give null when no values are held.
NReals* GetARDTickValues(AxisRenderData* data, int axis) { return validAxis(axis) ? data->tickValues[axis] : nullptr; }
Rect* GetARDPlotBox(AxisRenderData* data) { return &data->plotBox; }
Rect* GetARDPosition(AxisRenderData* data) { return &data->position; }
wsRegion* GetARDClipRegion(AxisRenderData* data) { return data->clipRegion; }
AxisBoxCorner* GetARDBoxCorners(AxisRenderData* data) { return data->boxCorners; }
int GetARDChildOrder(const AxisRenderData* data) { return data->childOrder; }
// Stores the order that get_axis_sortMode later reads from the same field.
void SetARDChildOrder(AxisRenderData* data, int order) { data->childOrder = order; }
