// The records derived from an axes' properties for drawing: its axis render
// data (AxisRenderData) and the transforms it owns (AxisTransforms), with
// their creation and destruction and the stale mark that every setter of the
// axes uses. The records are filled by the recompute of the render data
// (axes_Transform); until that recompute exists they hold their creation
// values.
//
// Axis index: per-axis arrays count X = 0, Y = 1, Z = 2; limit arrays go on
// with C = 3 and A = 4. Pixels are top-down window pixels.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct GObject;
struct wsRegion;
struct AxisRenderData;

// 4x4 matrices are 16 doubles stored column by column: element (row r,
// column c) at index 4c + r.
struct AxisTransforms {
    GObject* axes;                   // the owning axes
    AxisRenderData* renderData;      // the owning render data
    double xExtent;
    double yExtent;
    double renderOffset[3];          // x_RenderOffset: subtracted after dividing by the scale
    double renderScale[3];           // x_RenderScale: the divisor applied first
    double normalization[16];
    double renderTransform[16];      // x_RenderTransform: scaled data to pixels
    double inverseRenderTransform[16];
    double viewTransform[16];        // x_ViewTransform (what Xform reads back)
    double projectionTransform[16];  // x_ProjectionTransform
    double normRenderTransform[16];  // x_NormRenderTransform: normalized coordinates to pixels
    double viewPortTransform[16];    // x_ViewPortTransform
    double cameraPosition[3];        // normalized, aspect-scaled space
    double cameraTarget[3];
    double cameraUpVector[3];
    int32_t ratioFlags[3];           // set when an axis' span overflows (the ratio form is used)
    uint8_t autoViewAngleConstraint; // 1 fitted to the horizontal extent, 0 to the vertical
};

// The state of one label (XLabel, YLabel, ZLabel, Title) as the axes last set
// it: each value with its applied flag.
struct LabelAutoState {
    int32_t visible;
    uint8_t visibleApplied;
    double fontSize;
    uint8_t fontSizeApplied;
    double position[3];              // in the text's own units after the last application
    uint8_t positionApplied;
    ColorPtr color;                  // made at creation, owned
    uint8_t colorApplied;
    int32_t horizontalAlignment;
    uint8_t horizontalAlignmentApplied;
    int32_t verticalAlignment;
    uint8_t verticalAlignmentApplied;
    int32_t rotation;                // degrees
    uint8_t rotationApplied;
};

struct AxisBoxCorner {
    double x, y, depth;              // pixels
};

struct AxisRenderData {
    GObject* axes;                   // the owning axes
    AxisTransforms* transforms;      // owned
    int32_t childOrder;              // 0 sibling order, 1 objects by depth, 2 pieces by depth
    Rect plotBox;
    Rect position;                   // the axes Position in pixels
    wsRegion* clipRegion;            // owned; null at creation
    AxisBoxCorner boxCorners[8];
    int16_t tickCounts[3];
    int16_t firstTickOffsets[3];
    double renderLimits[5][2];       // X, Y, Z, C, A
    NStrings tickLabels[3];          // held inline
    int32_t exponents[3];            // of the "x 10" scale label; 0 for none
    int32_t exponentPositions[3][2];
    NReals* tickValues[3];           // owned
    NPoints* tickPixels[3];          // owned
    NPoints* minorTickPixels[3];     // owned
    int32_t valid;                   // 1 when current
    uint8_t renderable;
    int32_t visibleFaceMask;
    int32_t endOn[3];
    LabelAutoState labelStates[4];
    int32_t equalLimits[5];
    int32_t mainAxisIntercepts[3][3];
    uint8_t fitted[3];
    uint8_t exactDecade[3];
    int32_t tickDirectionSigns[3][3];  // per axis a and direction axis h: +1, -1 or 0
};

// A zero-filled record for the axes (child order 2, a colour in each label
// state, its transforms). Raises the host's error 18 when memory runs out.
AxisRenderData* create_axis_render_data(GObject* axes);
void destroy_axis_render_data(AxisRenderData* data);   // null allowed
AxisTransforms* create_axis_transforms(GObject* axes, AxisRenderData* data);

// The tick list of an axis in the render data: takes a copy of the values
// (null gives an empty list); and the tick labels (a copy; null clears them).
void axisRenderDataSetTicks(AxisRenderData* data, int axis, const NReals* ticks);
void axisRenderDataSetTickLabels(AxisRenderData* data, int axis, const NStrings* labels);
// Makes sure the axis has a tick list (an empty one when there was none).
void axisRenderDataEnsureTicks(AxisRenderData* data, int axis);

// Internal accessors of the record (no recompute).
int GetARDValid(const AxisRenderData* data);
int GetARDRenderable(const AxisRenderData* data);
void ClearARDRenderable(AxisRenderData* data);
NReals* GetARDTickValues(AxisRenderData* data, int axis);   // null for another axis
Rect* GetARDPlotBox(AxisRenderData* data);
Rect* GetARDPosition(AxisRenderData* data);
wsRegion* GetARDClipRegion(AxisRenderData* data);           // borrowed; null before the first recompute
AxisBoxCorner* GetARDBoxCorners(AxisRenderData* data);      // 8 corners
int GetARDChildOrder(const AxisRenderData* data);
void SetARDChildOrder(AxisRenderData* data, int order);
