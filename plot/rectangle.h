// The rectangle object (class "rectangle"): an axis-aligned rectangle of an
// axes in data units, drawn with square, rounded or elliptical corners, an
// optional fill and an edge, and only in a plain 2-D view.
//
// Sources (one service each):
//   rectangle_object.cpp     class data, creation, registration, destruction
//   rectangle_table.cpp      the 7 property records, their setters, the corner rules
//   rectangle_transform.cpp  Transform, OkToRender, ObjectInRect, GetSubobjPoly
//   rectangle_builtin.cpp    the `rectangle` built-in
//   rectangle_render.cpp     painters drawing
//   rectangle_zbuffer.cpp    Z-buffer drawing
//
// Transform result of a rectangle (GOTransformResult): `points` holds the two
// device corners (PixelPoint) of (x, y) and (x + width, y + height), host
// memory that GO_FreeTransformResult frees; `values` is null. A corner with
// x = -32768 could not be mapped (non-positive data on a log axis): nothing is
// drawn then.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct RenderBuffer;
struct SubobjPoly;
struct WindowRecord;

constexpr int kRectangleRecordCount = 7;

struct RectangleClassData {
    RealRect position;     // x, y, width, height in data units
    NReals* curvature;     // owned; 1 or 2 values in [0, 1]
    ColorPtr edgeColor;    // owned; null for "none"
    ColorPtr faceColor;    // owned; null for "none"
    int32_t lineStyle;     // LineStyleCode 0..4
    double lineWidth;      // points, > 0
    uint8_t square;        // 1: square corners
    uint8_t ellipse;       // 1: drawn as an ellipse
    int32_t cornerWidth;   // pixels of the corner ellipse of a rounded rectangle (Transform)
    int32_t cornerHeight;
};

extern PropRecord rectangleRecords[kRectangleRecordCount];

// Class data of a rectangle; null for anything else.
RectangleClassData* rectangleData(GObject* object);

// ---- creation and registration -------------------------------------------------------
void* rectangle_Create();
void rectangle_RegisterClass();
void pxRectangle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);

// ---- the corner rules -----------------------------------------------------------------
struct RectangleCorners {
    bool square;
    bool ellipse;
};
// The corner flags of a Curvature list of 1 or 2 values.
RectangleCorners rectangleCornerFlags(const double* values, int count);
// The corner ellipse (width, height in pixels) of a rounded rectangle whose
// device box is w by h pixels (non-negative), for a Curvature list.
struct RectangleCornerSize {
    int width;
    int height;
};
RectangleCornerSize rectangleCornerSize(double w, double h, const double* values, int count);

// ---- class operations -------------------------------------------------------------------
void rectangle_Destroy(GObject* rectangle);
GOTransformResult* rectangle_Transform(GObject* rectangle, int ownerIndex, void* sortItems);
bool rectangle_ObjectInRect(GObject* rectangle, const Rect* pixels);
void rectangle_Render(GObject* rectangle, int subobject, GOTransformResult* result, int flag);
void rectangle_ZbufferRender(GObject* rectangle, GOTransformResult* result, RenderBuffer* buffer);
bool rectangle_OkToRender(GObject* rectangle, int warn);
SubobjPoly* rectangle_GetSubobjPoly(GObject* rectangle, int subobject, GOTransformResult* result);

// ---- shared between the services ----------------------------------------------------------
GObject* rectangleParentAxes(GObject* rectangle);
WindowRecord* rectangleWindow(GObject* rectangle);
// The window when it has a colour table (fixed colours), else null.
WindowRecord* rectangleColorWindow(GObject* rectangle);
