// The axes accessors that other modules of the library use (the exported ones
// are in include/tqpx_axes.h). Setters act as `set` of their property does:
// the value goes through the property engine (framework events, the Mode
// companion switched to manual, the property's setter with its effects).
#pragma once

#include "include/tqpx_axes.h"
#include "objects/valuetypes.h"

struct GObject;
struct LineStyles;

View get_axis_view(GObject* axes);
void set_axis_view(GObject* axes, View view);
int get_axis_scale(GObject* axes, int axis);          // axis 0..2
int get_axis_dir(GObject* axes, int axis);
ColorPtr get_axis_color(GObject* axes);               // borrowed; null for "none"
int get_axis_nextPlot(GObject* axes);                 // 0 new, 1 add, 2 replace, 3 replacechildren
const LineStyles* get_axis_lineStyleOrder(GObject* axes);
RealPoint3 get_axis_dataAspectRatio(GObject* axes);   // after the recompute
int get_axis_sortMode(GObject* axes);                 // the child order of the render data
const double (*get_axis_renderLimits(GObject* axes))[2];   // the 5 render-limit pairs
int get_axis_numLights(GObject* axes);
void set_axis_numLights(GObject* axes, int count);
// The axes' lighting records (axes/axes_lighting.h), borrowed: the light list
// gathered for the Z-buffer draw, the viewer, the material of the child being
// drawn and the lit-triangle scratch record.
struct LightList* get_axis_lightList(GObject* axes);
struct LightingViewer* get_axis_lightingViewer(GObject* axes);
struct LightingMaterial* get_axis_lightingMaterial(GObject* axes);
struct LitTriangle* get_axis_litTriangle(GObject* axes);

void set_axis_box(GObject* axes, int on);
void set_axis_layer(GObject* axes, int layer);        // 0 top, 1 bottom
void set_axis_xlim(GObject* axes, RealPoint limits);
void set_axis_ylim(GObject* axes, RealPoint limits);
void set_axis_xlimmode(GObject* axes, int mode);      // 1 auto, 0 manual
void set_axis_ylimmode(GObject* axes, int mode);
void set_axis_xscale(GObject* axes, int scale);
void set_axis_yscale(GObject* axes, int scale);
void set_axis_zscale(GObject* axes, int scale);
void set_axis_xdir(GObject* axes, int dir);
void set_axis_ydir(GObject* axes, int dir);
void set_axis_xminortick(GObject* axes, int on);
void set_axis_yminortick(GObject* axes, int on);

// The constant view {azimuth 322.5, elevation 30} of 3-D plots.
const View* get_default3DView();

// Whether the property was set by hand rather than computed by the axes
// (case-insensitive names): the tick, tick-label and limit values by their
// modes, View and Xform by the view source, DataAspectRatio,
// PlotBoxAspectRatio, TickDir, CameraPosition, CameraTarget and
// CameraViewAngle by their modes; every other name is.
bool axis_prop_is_manual(GObject* axes, const char* name);
