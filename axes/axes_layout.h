// The decoration layout of an axes, in pixels: the box corners, the edges
// that carry the axis lines (main-axis intercepts), the tick marks, grid paths
// and label anchors of every major and minor tick, the tick-label boxes, the
// "x 10" scale labels and the outer bounds of the axes (axes_layout.cpp,
// axes_tickgeometry.cpp, axes_ticklabels.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "objects/valuetypes.h"

struct AxisRenderData;
struct GObject;

// The view as the layout tests read it: the angles truncated to integers
// and brought into (-180, 180].
struct LayoutView {
    int az;
    int el;
    bool twoD;
};
LayoutView layout_view(AxisRenderData* data);

// Pixel distance from the normalized origin to the unit point of each axis
// (0 counts as 1), relative to the longest; *longest := that longest.
void axis_relative_lengths(GObject* axes, double r[3], double* longest);

// The main-axis intercepts (0 or 1) of every axis on the two others.
void compute_main_axis_intercepts(AxisRenderData* data, int intercepts[3][3]);
// The axis along which the tick marks of axis a extend.
int tick_direction_axis(const LayoutView& v, int axis);
// The axis whose intercept gives the third coordinate of a's label anchor.
int label_offset_axis(const LayoutView& v, int axis);
// Screen orientation tests.
bool axis_horizontal_2d(const LayoutView& v, int axis);
bool axis_vertical_2d(const LayoutView& v, int axis);
bool axis_end_on_first(const LayoutView& v, int axis);
bool axis_end_on_second(const LayoutView& v, int axis);

// The normalized position of value v on the axis (NaN when a log axis cannot
// show it).
double normalized_tick_position(AxisRenderData* data, int axis, double v);

// Tick-label alignment codes: horizontal 0 left, 1 centre, 2 right;
// vertical 0 top, 2 middle, 4 bottom.
struct LabelAlignment {
    int horizontal;
    int vertical;
};
LabelAlignment tick_label_alignment(AxisRenderData* data, int axis);

// One tick label to place at an anchor: plain text, or a log label (the base
// "10" / "-10" and a raised exponent).
struct TickLabelText {
    std::string text;      // plain text, or the exponent of a log label
    std::string base;      // empty for plain text
};
// Places a label; origin (baseline left) and far corner (right, top) in pixels.
// `exponentWidth` < 0: the exponent's own width is used for right alignment.
void place_tick_label(AxisRenderData* data, int axis, const TickLabelText& label, LabelAlignment align,
                      int anchorX, int anchorY, bool marksHorizontal, double exponentWidth, int* originX,
                      int* originY, int* farX, int* farY);

// The labels of one axis (after its tick geometry): texts, placement into
// points 6 and 7 of each tick. `anchors` holds 2 ints (x, y) per tick in range.
void axis_tick_labels(AxisRenderData* data, int axis, const NReals* values, int count, const int32_t* anchors);

// Is pixel (x, y) on the line of main axis i (within the bounding box of its ends)?
bool getARDonAxis(AxisRenderData* data, int axis, int x, int y);

// The ellipse offset (pixels, y downward) of a 3-D X or Y axis' labels from
// their anchor; 0 for a zero-size axes.
void axis_ellipse_offset(AxisRenderData* data, int axis, double* dx, double* dy);

// The whole layout (the last step of the recompute).
void axes_layout_decorations(AxisRenderData* data);
