// The image object: a matrix shown as a picture in a 2-D axes, indexed (M-by-N
// colormap indices, direct or scaled through the axes' colour limits) or true
// colour (M-by-N-by-3). Its data live in the object record itself, after the
// GObject part.
//
// Sources (one service each):
//   image_object.cpp     the record, creation with its own property operations,
//                        registration, destruction, the factory picture, the
//                        parent axes of the `image` built-in
//   image_table.cpp      the 7 property records and their setters
//   image_data.cpp       the CData check, edges, the colour scaling, Transparent
//   image_transform.cpp  Transform, OkToRender, ObjectInRect, GetSubobjPoly
//   image_render.cpp     Render and ZbufferRender (one routine)
//   image_builtin.cpp    the `image` built-in (pxImage)
#pragma once

#include <cstddef>
#include <cstdint>

#include "include/tqpx_image.h"
#include "objects/gobject.h"
#include "objects/valuetypes.h"

struct nxArray;
struct RenderBuffer;
struct SubobjPoly;

constexpr int kImageRecordCount = 7;

// CDataMapping and AlphaDataMapping codes.
enum : int { imDIRECT = 0, imSCALED = 1, imNONE = 2 };

struct ImageObjectRecord {
    GObject object;
    int32_t cDataMapping;         // imDIRECT or imSCALED
    nxArray* cData;               // shared copy off the allocation list
    int32_t alphaDataMapping;     // imNONE, imDIRECT or imSCALED
    nxArray* alphaData;           // shared copy off the allocation list
    double cDataMin;
    double cDataMax;
    NReals* xData;                // null or empty: the default
    NReals* yData;
    // The visible window: fractional matrix positions of the part inside the
    // pixel rectangle (Transform).
    double firstColumn, firstRow, lastColumn, lastRow;
    // The pixel rectangle (Transform), right and bottom excluded.
    int32_t top, left, bottom, right;
};
static_assert(offsetof(ImageObjectRecord, object) == 0, "the record begins with its GObject");

// The record of an image; null for anything else.
ImageObjectRecord* imageRecord(GObject* object);
extern PropRecord imageRecords[kImageRecordCount];

// What Transform hands to Render: the four transformed corners (PixelPoint)
// in `points`; in `values`, for scaled indexed CData, the scaled colour array
// (double, uint8 or uint16 as the CData, rows x columns).
constexpr int kImageCornerCount = 4;

// ---- class operations -----------------------------------------------------------------
void* image_Create();
void image_RegisterClass();
void image_Destroy(GObject* image);
GOTransformResult* image_Transform(GObject* image, int ownerIndex, void* sortItems);
bool image_OkToRender(GObject* image, int warn);
bool image_ObjectInRect(GObject* image, const Rect* pixels);
SubobjPoly* image_GetSubobjPoly(GObject* image, int subobject, GOTransformResult* result);
void image_Render(GObject* image, int mode, GOTransformResult* result, int flag);
void image_ZbufferRender(GObject* image, GOTransformResult* result, RenderBuffer* buffer);
// The default parent of the `image` built-in: with positional arguments the
// axes "newplot" answers, else the current axes of the current figure.
GObject* image_GetParentAxes(void* positionalCount);

// ---- data --------------------------------------------------------------------------------
// The CData (and AlphaData) check and conversion: a new shared copy off the
// allocation list (double, uint8 or uint16), with the recorded minimum and
// maximum (NaN when there is no finite value). Raises the check's messages.
nxArray* image_ValidateCData(const nxArray* value, double* minimum, double* maximum);
// The minimum and maximum image_ValidateCData records for an accepted array.
void imageDataRange(const nxArray* data, double* minimum, double* maximum);
// Transparent from AlphaData and AlphaDataMapping.
void image_UpdateTransparent(GObject* image);
// Scaled colours for indexed CData over the C limits c0, c1 and a colormap of
// n entries: rows x columns values in host memory (nxMalloc) of the CData's
// class; double 1-based (NaN -32768), uint8 and uint16 0-based.
void* image_ScaleCDataToColormap(const nxArray* cdata, double c0, double c1, int n);
// Rows and columns of the CData (0 without one).
int imageRows(const ImageObjectRecord* r);
int imageColumns(const ImageObjectRecord* r);
// X (axis 0) or Y (axis 1) edges into the data limits.
void imageStoreEdges(GObject* image, int axis);
// The factory picture: the 64-by-64 double matrix, made on the first call and
// kept for the process. Raises the out-of-memory error when it cannot be made.
nxArray* imageFactoryCData();

// The figure holding the image, or null; its parent axes, or null.
GObject* imageFigure(GObject* image);
GObject* imageAxes(GObject* image);
