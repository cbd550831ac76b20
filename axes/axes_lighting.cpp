// The accessors of an axes' lighting records (axes/axes_lighting.h).
#include "axes/axes_lighting.h"

#include "axes/axes.h"

// Each accessor returns a pointer into the axes' own data, so callers read and write the stored
// record in place and must not free it.
LightList* get_axis_lightList(GObject* axes) { return &axesDataChecked(axes)->lightList; }
LightingViewer* get_axis_lightingViewer(GObject* axes) { return &axesDataChecked(axes)->lightingViewer; }
LightingMaterial* get_axis_lightingMaterial(GObject* axes) { return &axesDataChecked(axes)->lightingMaterial; }
LitTriangle* get_axis_litTriangle(GObject* axes) { return &axesDataChecked(axes)->litTriangle; }
