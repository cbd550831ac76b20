// Axes queries and stores that plot objects, renderers, windows and other
// libraries call. Every function takes the axes object; passing anything that
// is not an axes raises "Object must be an axes" unless the function says
// otherwise. Axis index: 0 X, 1 Y, 2 Z (limit indices go on with 3 C, 4 A).
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"

struct GObject;
struct AxisRenderData;

// ---- render data ---------------------------------------------------------------------
AxisRenderData* get_axis_ard(GObject* axes);
// Marks the render data stale (nothing when it already is).
void recompute_axis_render_data(GObject* axes);
// Called by the data setters of plot objects and by re-parenting, deletion
// and Visible of any object: the parent axes (when it has one, its render data
// is current and one of its five LimModes is auto) is invalidated, marked
// stale and marked dirty. Nothing for text objects or objects whose EraseMode
// is not normal. Any object (not only an axes) may be passed.
void recompute_parent_axis_limits(GObject* object);

// ---- the axis render data's accessors (no recompute: callers run the axes'
// Transform first). Axis 0..2; another axis gives null or 0.
struct NStrings;
struct NPoints;
double (*GetArdRenderLimits(AxisRenderData* data))[2];                 // the 5 pairs X, Y, Z, C, A
NStrings* GetARDTickLabels(AxisRenderData* data, int axis);
int GetARDTickLabelScaleFactorExponent(AxisRenderData* data, int axis); // 0 when none
int* GetARDTickLabelScaleFactorExpPos(AxisRenderData* data, int axis);  // pixel (x, y)
int16_t* GetARDNumTicksInRange(AxisRenderData* data);                  // 3 counts
int16_t* GetARDOffsetToGoodTick(AxisRenderData* data);                 // 3 first-tick offsets
NPoints** GetARDTickPixels(AxisRenderData* data);                      // 3 arrays
NPoints** GetARDMinorTickPixels(AxisRenderData* data);
int* getARDMainAxesIntercepts(AxisRenderData* data, int axis);         // 3 ints

// ---- units --------------------------------------------------------------------------------
// A Units change: the figure window is made current and Position re-expressed
// in the new units through the framework, keeping its pixel rectangle (the
// pre-set and post-set events of "Position"). Nothing when the code is the same.
void set_axis_units(GObject* axes, int units);

// ---- fonts ----------------------------------------------------------------------------------
struct FontObject;
// Installs the font as the axes font when the axes has none, and copies units,
// the reduced size, weight, name and angle of the axes font to the exponent
// font; marks the render data stale and the axes dirty. The font chooser calls
// it after editing the axes font in place.
void update_axis_exp_font(GObject* axes, FontObject* font);

// ---- transforms ------------------------------------------------------------------------------
// The view (azimuth, elevation in degrees) of a 4-by-4 view transform stored
// column by column, in the convention of x_ViewTransform (rows: right, up and
// viewing direction, each scaled by the plot-box aspect ratio).
View gs_xform_to_view(const double matrix[16]);

// ---- accessors ---------------------------------------------------------------------------------
struct wsRegion;
const NColorPtr* get_axis_colorOrder(GObject* axes);
FontObject* get_axis_font(GObject* axes);
FontObject* get_axis_exp_font(GObject* axes);
// After the render-data recompute: the plot box in pixels, and its clip region
// (null before the first recompute).
Rect get_axis_smallbounds(GObject* axes);
wsRegion* get_axis_smallboundsclip(GObject* axes);
int get_axis_units(GObject* axes);
// Position in the axes' units against its figure's pixel rectangle.
RealRect get_axis_position(GObject* axes);
// Position in top-down pixels inside the figure; the figure window is made
// current first. Zeros without a figure.
Rect get_axis_PixelPosition(GObject* axes);
int get_axis_dimension(GObject* axes);                // 2 or 3
RealPoint get_axis_xlim(GObject* axes);               // after the recompute
RealPoint get_axis_ylim(GObject* axes);
int get_axis_xscale(GObject* axes);                   // 0 linear, 1 log
int get_axis_yscale(GObject* axes);
int get_axis_xdir(GObject* axes);                     // 0 normal, 1 reverse
int get_axis_ydir(GObject* axes);

// The axes a new plot object goes into when no parent is named: the current
// axes of the root's current figure, a figure and an axes being made when
// there are none.
GObject* get_default_parent_axes();
