// The patch object (class "patch"): a set of polygons ("faces") sharing one
// list of vertices. Vertices is nv-by-2 or nv-by-3, Faces nf-by-k of 1-based
// vertex numbers with NaN ending a shorter face; FaceVertexCData and
// FaceVertexAlphaData colour and make transparent by face or by vertex.
// XData, YData, ZData and CData are a second view with one column per face,
// rebuilt from Faces and Vertices on every read.
//
// Sources (one service each):
//   patch_object.cpp      class data, creation, registration, destruction
//   patch_table.cpp       the 33 property records and the simple setters
//   patch_data.cpp        XData/YData/ZData/CData and the primary arrays, the limits
//   patch_limits.cpp      the constrained rescan of the axes limits
//   patch_faces.cpp       face vertex counts and the exported vertex data
//   patch_oktorender.cpp  OkToRender and the selection handles
//   patch_transform.cpp   Transform, GetSubobjPoly, ObjectInRect
//   patch_render.cpp      the painters entry point
//   patch_render_face.cpp painters drawing, face by face
//   patch_normals.cpp     vertex and face normals
//   patch_zbuffer.cpp     Z-buffer drawing (unlit)
//   patch_markers.cpp     the marker colours of the Z-buffer
//   gsplotfcn_patch.cpp   the `patch` branch of the plot worker
//
// Transform result of a patch: `points` holds nv PixelPoints (x = -32768 for
// an invalid vertex), `values` the colormap index of every FaceVertexCData row
// (-32768 for NaN), or nv unread doubles without colour data. Both are host
// memory freed by GO_FreeTransformResult.
#pragma once

#include <cstdint>

#include "include/tqpx_patch.h"
#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct nxArray;
struct SubobjPoly;
struct RenderBuffer;
struct WindowRecord;

constexpr int kPatchRecordCount = 33;

// ColorOrEnum values of the colour properties, RealOrEnum values of the alphas.
enum : int { pcEXPLICIT = -1, pcNONE = 0, pcFLAT = 1, pcINTERP = 2, pcAUTO = 4 };
enum : int { paNUMBER = -1, paFLAT = 0, paINTERP = 1 };

struct PatchDataDims {
    int valid;
    int facesRows, facesColumns, facesPages;
    int verticesRows, verticesColumns;
    int cdataRows, cdataColumns, cdataPages;
    int alphaRows, alphaColumns;
};

struct PatchClassData {
    nxArray* vertices;             // double, persistent; never null once created
    nxArray* faces;                // double, persistent; never null once created
    nxArray* faceVertexCData;      // or null
    nxArray* faceVertexAlphaData;  // or null
    PatchDataDims dims;            // refreshed by patchDims
    ColorOrEnum edgeColor;
    ColorOrEnum faceColor;
    RealOrEnum edgeAlpha;
    RealOrEnum faceAlpha;
    double lineWidth;
    double markerSize;
    int32_t lineStyle;
    int32_t marker;
    ColorOrEnum markerEdgeColor;
    ColorOrEnum markerFaceColor;
    int32_t alphaDataMapping;
    int32_t cDataMapping;
    double faceOffsetFactor;
    double faceOffsetBias;
    int32_t dataLength[3];         // element counts last given for x, y, z
    int32_t trueColor;
    int32_t boundsMargin;
    int32_t triangleCount;
    int32_t* triangles;            // 3 per triangle, 0-based vertex rows; utMalloc
};

extern PropRecord patchRecords[kPatchRecordCount];

// Class data of a patch; null for anything else.
PatchClassData* patchData(GObject* object);
// The dimensions of the four arrays, read now.
const PatchDataDims& patchDims(GObject* patch);

void* patch_Create();
void patch_RegisterClass();

// ---- data (patch_data.cpp) ---------------------------------------------------------------
// Column c (0 x, 1 y, 2 z) of the per-face view from a double array.
void patch_SetDataColumn(GObject* patch, int c, const nxArray* a);
// The XData, YData, ZData setters (host arrays; null for empty) and getters.
void set_patch_XData(GObject* patch, const nxArray* a);
void set_patch_YData(GObject* patch, const nxArray* a);
void set_patch_ZData(GObject* patch, const nxArray* a);
void set_patch_CData(GObject* patch, const nxArray* a);
// FaceColor: mode -1 the explicit colour (copied), 0 "none", 1 "flat", 2 "interp".
void set_patch_FaceColor(GObject* patch, int mode, ColorPtr color);
nxArray* patch_GetDataColumn(GObject* patch, int c);   // new array
nxArray* patch_GetCData(GObject* patch);               // new array or shared copy
void patch_ComputeDataLimits(GObject* patch);
// The constrained rescan of the axes' limits over the closed outline of each
// face (plot/patch_limits.cpp); true.
bool patch_constrained_data_limits(GObject* patch, double limits[3][2], const int constrained[3]);
void set_patch_Faces(GObject* patch, const nxArray* a);
void set_patch_Vertices(GObject* patch, const nxArray* a);
void set_patch_FaceVertexCData(GObject* patch, const nxArray* a);
void set_patch_FaceVertexAlphaData(GObject* patch, const nxArray* a);

// ---- faces (patch_faces.cpp) --------------------------------------------------------------
// The vertex count of face row i (see the file); 0 with a warning for a vertex
// number outside 1..nv.
int patch_CountFaceVertices(int i, int rows, int columns, const double* faces, int nv);
// The 0-based vertex row Faces(i, j) names, or -1 when it is not finite or
// lies outside 1..nv.
int patchFaceVertex(const PatchClassData* d, int i, int j);

// ---- class operations -----------------------------------------------------------------------
void patch_Destroy(GObject* patch);
bool patch_OkToRender(GObject* patch, int warn);
void patch_SampleSelectionHandles(GObject* patch);
void patch_VertexSelectionHandles(GObject* patch);
GOTransformResult* patch_Transform(GObject* patch, int ownerIndex, void* sortItems);
bool patch_ObjectInRect(GObject* patch, const Rect* pixels);
bool patch_PointInFaces(GObject* patch, GOTransformResult* result, int px, int py);
SubobjPoly* patch_GetSubobjPoly(GObject* patch, int face, GOTransformResult* result);
void patch_ComputeNormals(GObject* patch);
void patch_Render(GObject* patch, int face, GOTransformResult* result, int flag);
void patch_ZbufferRender(GObject* patch, GOTransformResult* result, RenderBuffer* buffer);
// The marker colours the Z-buffer's markers resolve (plot/markers_zbuffer.h).
ColorPtr patch_GetMarkerFaceColor(GObject* patch, int* perVertex);
ColorPtr patch_GetMarkerEdgeColor(GObject* patch, int* perVertex);
// The colour of vertex k for per-vertex marker colours: a colormap index
// (truncated; none for -32768) with one-column FaceVertexCData, else the three
// components of row k (none unless all lie in [0, 1]). False without one.
bool patchMarkerVertexColor(GObject* patch, const GOTransformResult* result, int k, bool* indexed, double* index,
                            double rgb[3]);

// ---- shared between the services ----------------------------------------------------------
GObject* patchParentAxes(GObject* patch);
GObject* patchFigure(GObject* patch);
// The figure's window when it has a colour table (fixed colours), else null.
WindowRecord* patchColorWindow(GObject* patch);
