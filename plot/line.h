// The line object (class "line", class word `curve`): a polyline through the
// points (XData(k), YData(k), ZData(k)) of an axes, drawn with a line style,
// a width, a colour and an optional marker at every point.
//
// Sources (one service each):
//   line_object.cpp      class data, creation, registration, destruction, get_curve_marker
//   line_table.cpp       the 11 property records, their getters and setters, the data limits
//   line_transform.cpp   Transform (device points, bounds, sort items) and GetSubobjPoly
//   line_hittest.cpp     ObjectInRect
//   line_oktorender.cpp  OkToRender and the selection handles
//   line_render.cpp      painters drawing (Render) and the clipped markers
//   line_limits.cpp      the constrained rescan of an axes' limits over a line
//
// Transform result of a line (GOTransformResult): `points` holds the device
// points (PixelPoint: x, y, depth; x = -32768 is a gap that breaks the line)
// and `values` one int per device point, the index of the data point it came
// from (-1 for a gap). Both are host memory (nxMalloc) that
// GO_FreeTransformResult frees. Sub-object i is the segment from device point
// i to i + 1, or point i alone when it is the last or the next is a gap.
#pragma once

#include <cstdint>

#include "include/tqpx_line.h"
#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct PixelPoint;
struct RenderBuffer;
struct SubobjPoly;
struct WindowRecord;

constexpr int kLineRecordCount = 11;

// Enumeration values of MarkerEdgeColor and MarkerFaceColor (-1: explicit).
enum : int { lcEXPLICIT = -1, lcNONE = 0, lcAUTO = 4 };

struct CurveClassData {
    NReals xData;             // values owned; count 0 and null values when empty
    NReals yData;
    NReals zData;             // count 0 when absent
    int32_t lineStyle;        // LineStyleCode 0..4
    ColorPtr color;           // owned; never null once created
    double markerSize;        // points, > 0
    double lineWidth;         // points, > 0
    int32_t marker;           // MarkerCode 0..13 (13 none)
    ColorOrEnum markerEdgeColor;   // colour owned when value is lcEXPLICIT
    ColorOrEnum markerFaceColor;
    int32_t boundsMargin;     // pixels the drawing reaches beyond the data; written by Transform
};

extern PropRecord lineRecords[kLineRecordCount];

// Class data of a line; null for anything else.
CurveClassData* curveData(GObject* object);

// ---- creation and registration -------------------------------------------------------
void* curve_Create();
void curve_RegisterClass();
// get_curve_marker: include/tqpx_line.h.

// ---- getters (stored values, borrowed) ------------------------------------------------
const NReals* get_curve_XData(GObject* line);
const NReals* get_curve_YData(GObject* line);
const NReals* get_curve_ZData(GObject* line);
ColorPtr get_curve_Color(GObject* line);
int get_curve_LineStyle(GObject* line);
double get_curve_LineWidth(GObject* line);
double get_curve_MarkerSize(GObject* line);
const ColorOrEnum* get_curve_MarkerEdgeColor(GObject* line);
const ColorOrEnum* get_curve_MarkerFaceColor(GObject* line);

// ---- setters the plot worker calls (the property setters' behaviour) ------------------
// Data from counted values (copied).
void set_curve_XData(GObject* line, const double* values, int count);
void set_curve_YData(GObject* line, const double* values, int count);
void set_curve_ZData(GObject* line, const double* values, int count);
void set_curve_Color(GObject* line, ColorPtr color);   // copied
void set_curve_LineStyle(GObject* line, int code);
void set_curve_Marker(GObject* line, int code);

// ---- class operations -------------------------------------------------------------------
void curve_Destroy(GObject* line);
GOTransformResult* curve_Transform(GObject* line, int ownerIndex, void* sortItems);
bool curve_ObjectInRect(GObject* line, const Rect* pixels);
void curve_Render(GObject* line, int subobject, GOTransformResult* result, int flag);
// Z-buffer drawing (a later module): a forward call that draws nothing yet.
void curve_ZbufferRender(GObject* line, GOTransformResult* result, RenderBuffer* buffer);
bool curve_OkToRender(GObject* line, int warn);
SubobjPoly* curve_GetSubobjPoly(GObject* line, int subobject, GOTransformResult* result);
void curve_UpdateSelectionHandles(GObject* line);

// ---- shared between the services ----------------------------------------------------------
// The parent axes, or null.
GObject* curveParentAxes(GObject* line);
// The figure's window, or null; curveColorWindow only when it has a colour
// table (fixed colours).
WindowRecord* curveWindow(GObject* line);
WindowRecord* curveColorWindow(GObject* line);
// Draws the markers of n device points (with their source indices) clipped as
// curve_Render does.
void curve_DrawMarkersClipped(const PixelPoint* points, const int* sources, int n, GObject* line);
