// The axes object: its class data record (AxesData), its 111 property records,
// its class function table, construction, destruction and framework
// registration, and what the services of the axes share. The exported
// functions are in include/tqpx_axes.h.
//
// Sources (one service each):
//   axes_object.cpp    creation, destruction, class operations, registration
//   axes_table.cpp     the 111 property records and their enumeration tables
//   axes_props.cpp     limits, ticks, tick labels, modes, switches and the camera
//   axes_view.cpp      View, Xform, Position, Units, the aspect ratios and WarpToFill
//   axes_colors.cpp    Color, XColor .. ZColor, AmbientLightColor, ColorOrder and
//                      their fixed colours, LineStyleOrder
//   axes_fonts.cpp     the axes font and the exponent font
//   axes_obsolete.cpp  the plural names, the ExpFont properties, RenderLimits, AspectRatio
//   axes_stores.cpp    the framework-notified stores of computed values
//   axes_renderdata.cpp  AxisRenderData and AxisTransforms records
//   axes_xform.cpp     gs_xform_to_view
//   axes_recompute.cpp axes_Transform, the recompute of the render data
//   axes_transforms.cpp  the camera, view and projection chain (AxisTransforms)
//   axes_currentpoint.cpp  the pick line of CurrentPoint
//   axes_pixels.cpp    data-to-pixel and pixel-to-data conversions, colormap indices
//   axes_linepixels.cpp  the polyline conversion with clipping and thinning
//   axes_builtin.cpp   the `axes` built-in (pxAxes)
//
// Every setter follows the pattern of the objects' services: compare, then
// GO_InvalObject, store, mark the render data stale (axesMarkStale) and
// GO_MarkDirty, in the order each property's setter gives. Nothing derived is
// computed here: the next axes_Transform rebuilds it.
#pragma once

#include <cstdint>

#include "axes/axes_lighting.h"
#include "axes/axes_renderdata.h"
#include "include/tqpx_axes.h"
#include "objects/gobject.h"
#include "objects/proprecord.h"
#include "objects/units.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"
#include "platform/wm/font.h"

// Number of the axes' own property records (ORDER axes records).
constexpr int kAxesRecordCount = 111;

// Limit indices (X, Y, Z, C, A).
enum : int { axX = 0, axY = 1, axZ = 2, axC = 3, axA = 4 };

// The axes' class data (zero-filled at creation, freed by axes_Destroy).
struct AxesData {
    GObject* labels[4];              // XLabel, YLabel, ZLabel, Title; null until first used
    UnitsRect position;              // the axes' Units is position.units
    XForm* xform;                    // owned; the last matrix given to Xform, or null
    View* view;                      // owned; zero until the factory value is applied
    int32_t viewSource;              // 0 set through View, 1 through Xform
    double aspectRatio[2];           // the obsolete AspectRatio getter's cache
    RealPoint3* dataAspectRatio;     // owned
    int32_t dataAspectRatioMode;     // 1 auto, 0 manual
    RealPoint3* plotBoxAspectRatio;  // owned
    int32_t plotBoxAspectRatioMode;
    ColorPtr color;                  // owned; null is "none"
    ColorPtr ambientLightColor;      // owned
    LightList lightList;
    LightingViewer lightingViewer;
    LightingMaterial lightingMaterial;
    LitTriangle litTriangle;
    uint32_t nextPlot;               // low two bits: 0 new, 1 add, 2 replace, 3 replacechildren
    double tickLength[2];            // [2-D, 3-D], fractions of the axes size
    NColorPtr* colorOrder;           // owned; at least one colour once set
    LineStyles* lineStyleOrder;      // owned; at least one entry once set
    int32_t gridLineStyle;           // line-style codes 0 "-" .. 4 "none"
    int32_t minorGridLineStyle;
    double lineWidth;                // points
    FontPtr font;                    // owned: FontName, FontSize, FontUnits, FontWeight, FontAngle
    FontPtr expFont;                 // owned: follows the axes font, smaller
    int32_t drawMode;                // 0 normal, 1 fast
    int32_t layer;                   // 0 top, 1 bottom
    int32_t box;                     // 1 on
    int32_t dimension;               // 2 or 3
    int32_t tickDir;                 // 1 in, 0 out
    int32_t tickDirMode;
    int32_t scale[3];                // 0 linear, 1 log
    int32_t tickMode[3];             // 1 auto, 0 manual
    int32_t tickLabelMode[3];
    int32_t minorTick[3];            // 1 on, 0 off
    int32_t limMode[5];              // X, Y, Z, C, A
    RealPoint lim[5];                // increasing pairs, same order
    int32_t grid[3];
    int32_t minorGrid[3];
    int32_t dir[3];                  // 0 normal, 1 reverse
    ColorPtr axisColor[3];           // owned: XColor, YColor, ZColor
    double currentPoint[6];          // 2-by-3 column-major: rows front and back point
    int32_t warpToFill;
    int32_t warpToFillMode;
    int32_t yAxisLocation;           // 0 left, 1 right
    int32_t xAxisLocation;           // 0 top, 1 bottom
    RealPoint3 cameraTarget;
    RealPoint3 cameraPosition;
    RealPoint3 cameraUpVector;       // in the coordinates of normal (not reversed) axes
    double cameraViewAngle;          // degrees
    int32_t cameraPositionMode;
    int32_t cameraTargetMode;
    int32_t cameraUpVectorMode;
    int32_t cameraViewAngleMode;
    int32_t projection;              // 0 orthographic, 1 perspective
    int32_t numLights;               // lights in effect, stored by the figure's renderer choice
    AxisRenderData* renderData;      // owned
};

// The axes' records (mutable static data; the class-table build numbers them).
extern PropRecord axesRecords[kAxesRecordCount];

// Class data of an axes; null for anything that is not an axes (or has none).
AxesData* axesData(GObject* object);
// axesData, raising "Object must be an axes" when there is none.
AxesData* axesDataChecked(GObject* object);
// The record of the axes' own property of that exact name (null when none).
PropRecord* axesRecord(const char* name);

// ---- class operations (axes_object.cpp) ------------------------------------------------
void* axes_Create();                 // a GObject*, untyped for the class registry
void axes_RegisterClass();
GObject* axes_default_parent();      // the root's CurrentFigure (made when there is none)
void axes_Destroy(GObject* axes);
bool axes_ObjectInRect(GObject* axes, const Rect* pixels);
void axes_UpdateScreenResolution(GObject* axes);
bool axes_OkToRender(GObject* axes, int warn);
// The Transform operation: the recompute of the render data when it is stale
// (axes_recompute.cpp); the result is always null.
GOTransformResult* axes_Transform(GObject* axes, int mode, void* sortItems);

// ---- shared between the services ----------------------------------------------------------
// Runs the Transform operation (the render-data recompute) so that computed
// values are current; every getter of such a value calls it first.
void axesTransformFirst(GObject* axes);
// Marks the render data stale (recompute_axis_render_data).
void axesMarkStale(GObject* axes);
// Invalidate, stale, dirty: the usual tail of a layout change.
void axesInvalStaleDirty(GObject* axes);
// The figure that holds the axes, or null.
GObject* axesFigure(GObject* axes);
// The reference of Position: the figure window's drawable rectangle, else the
// figure's pixel rectangle {0, 0, h, w}; an empty rectangle without a figure.
Rect axesPositionReference(GObject* axes);
// Position in top-down pixels against that reference.
Rect axesPixelRect(GObject* axes);
// The figure window's colour table for fixed colours: allocation and release
// (nothing when the figure has no window or no table). Null entries are skipped.
void axesAllocateFixedColors(GObject* axes, ColorPtr* colors, int count);
void axesReleaseFixedColors(GObject* axes, ColorPtr* colors, int count);
// dimension := 2 when the integer parts of both angles are multiples of 90, else 3.
int axesDimensionOfView(const View& view);
// The WarpToFill rule (while WarpToFillMode is auto), stored through the framework.
void axesApplyWarpToFillRule(GObject* axes);
// Stores a value through the framework's pre-set and post-set events of the
// named property, running `store` between them (nothing more when a listener
// destroyed the object). `value` is what the events carry.
void axesNotifiedStore(GObject* axes, const char* property, void* value, void (*store)(GObject*, void*),
                       void* storeArg);
// The exponent font's size for an axes font size s: max(6, 2s/3), never above s.
double axesExpFontSize(double size);

// Per-record lookups of the axis index of a name such as "XLim" or "YTickMode"
// (the letter before the rest): 0..4, or -1.
int axesAxisOfRecord(const PropRecord* record);
