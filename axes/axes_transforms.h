// The camera, view and projection transforms of an axes (AxisTransforms):
// the chain that maps data coordinates to window pixels, rebuilt in each pass
// of the render-data recompute, and the pick line behind the axes'
// CurrentPoint.
//
// Coordinate spaces, in the order the chain visits them:
//   data          the user's values;
//   render data   data after the log step of log axes (log10 v, or -log10(-v)
//                 on an axis whose limits are negative);
//   scaled data   render data v as v / x_RenderScale - x_RenderOffset;
//   normalized    scaled data times the normalization matrix: 0 at the low
//                 render limit and 1 at the high one (the reverse on a reversed
//                 axis); the box is the unit cube;
//   view          x_ViewTransform of normalized coordinates: x right, y up and
//                 z the distance in front of the camera, in the aspect-scaled
//                 box (PlotBoxAspectRatio);
//   pixels        x_ViewPortTransform of the projection: top-down window
//                 pixels, depth 0 at the camera and 16777215 at the box corner
//                 farthest from it.
// x_NormRenderTransform takes normalized coordinates to pixels and
// x_RenderTransform scaled data to pixels; pixel x and y are the first two
// components divided by the fourth, the depth is the third (not divided).
#pragma once

#include <cstdint>

struct GObject;
struct AxisRenderData;
struct AxisTransforms;

// Rebuilds the whole chain from the render data's limits and position and the
// axes' camera properties. Automatic camera values are stored through the
// framework's events; the three camera warnings clear the render data's
// renderable flag.
void compute_axis_transforms(AxisTransforms* transforms);

// out := a x b (4x4, column by column); out may be a or b.
void matrix4_multiply(const double a[16], const double b[16], double out[16]);

// The matrices of the record (addresses into it; no recompute).
double* GetARDRenderOffset(AxisRenderData* data);          // 3 doubles
double* GetARDRenderScale(AxisRenderData* data);           // 3 doubles
double* GetARDRenderTransform(AxisRenderData* data);
double* GetARDInverseRenderTransform(AxisRenderData* data);
double* GetARDViewTransform(AxisRenderData* data);
double* GetARDProjectionTransform(AxisRenderData* data);
double* GetARDNormRenderTransform(AxisRenderData* data);
double* GetARDViewPortTransform(AxisRenderData* data);
// 1 when the automatic view angle was fitted to the horizontal extent.
int GetARDAutoVAXConstraint(AxisRenderData* data);

// Fills the axes' CurrentPoint (2-by-3, rows front and back point of the pick
// line) from its figure's CurrentPoint. Nothing without a figure.
void axesComputeCurrentPoint(GObject* axes);
