// The surface object: a grid of m rows by n columns of points (XData, YData,
// ZData), drawn as (m-1)(n-1) quadrilaterals of two triangles each, with
// colour data (CData) and alpha data (AlphaData) per point or per
// quadrilateral.
//
// Sources (one service each):
//   surface_object.cpp     class data, creation, registration, destruction, grid numbering
//   surface_table.cpp      the 31 property records, their enumeration tables and setters
//   surface_builtin.cpp    the `surface` built-in (pxSurface)
//   surface_oktorender.cpp OkToRender and the selection handles
//   surface_transform.cpp  Transform, GetSubobjPoly, ObjectInRect
//   surface_normals.cpp    ComputeNormals
//   surface_render.cpp     Render (painters), RenderFaces, FillFaceRecord
//   surface_zbuffer.cpp    ZbufferRender (colours and texture: surface_zbuffer_colors.cpp;
//                          marker colours: surface_zbuffer_markers.cpp)
//
// Grid indexing: point (i, j), row i of m and column j of n, is element
// i + j m of the column-major arrays. Quadrilateral (i, j) has the corners
// P00 = (i, j), P10 = (i+1, j), P11 = (i+1, j+1), P01 = (i, j+1). With
// c = m (n - 1) - 1, its triangle A (P00, P01, P11) is sub-object i + j m and
// its triangle B (P00, P10, P11) is sub-object c + i + j m.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/window.h"

struct nxArray;
struct SubobjPoly;
struct WindowRecord;
struct RenderBuffer;

constexpr int kSurfaceRecordCount = 31;

// Enumeration values of the colour and alpha specifications.
enum : int { sfEXPLICIT = -1, sfNONE = 0, sfFLAT = 1, sfINTERP = 2, sfTEXTURE = 3, sfAUTO = 4 };
enum : int { saNUMBER = -1, saFLAT = 0, saINTERP = 1, saTEXTURE = 2 };

struct SurfaceClassData {
    nxArray* xData;                 // persistent shared copies
    nxArray* yData;
    nxArray* zData;
    nxArray* cData;
    nxArray* alphaData;
    RealOrEnum edgeAlpha;
    RealOrEnum faceAlpha;
    ColorOrEnum edgeColor;          // colour owned when value is -1
    ColorOrEnum faceColor;
    int32_t lineStyle;
    double lineWidth;
    int32_t marker;
    double markerSize;
    ColorOrEnum markerEdgeColor;
    ColorOrEnum markerFaceColor;
    int32_t meshStyle;              // 0 both, 1 row, 2 column
    int32_t cDataMapping;           // 0 direct, 1 scaled
    int32_t alphaDataMapping;       // 0 direct, 1 scaled, 2 none
    double faceOffsetFactor;
    double faceOffsetBias;
    int32_t boundsMargin;           // pixels, written by Transform
    // Transform: whether result->values holds int texture indices (painters
    // textures) rather than double colormap indices; the colour table of the
    // figure's window for painters drawing.
    int32_t intIndices;
    ColortablePtr colortable;
};

extern PropRecord surfaceRecords[kSurfaceRecordCount];

// Class data of a surface; null for anything else.
SurfaceClassData* surfaceData(GObject* object);
PropRecord* surfaceRecord(const char* name);

// ---- class operations ----------------------------------------------------------------
void* surface_Create();
void surface_RegisterClass();
void surface_Destroy(GObject* surface);
bool surface_OkToRender(GObject* surface, int warn);
GOTransformResult* surface_Transform(GObject* surface, int ownerIndex, void* sortItems);
bool surface_ObjectInRect(GObject* surface, const Rect* pixels);
SubobjPoly* surface_GetSubobjPoly(GObject* surface, int subobject, GOTransformResult* result);
// The same polygon written into poly (room for 3 vertices) for the painter's
// sort; false where surface_GetSubobjPoly answers null.
bool surface_FillSubobjPoly(GObject* surface, int subobject, GOTransformResult* result, SubobjPoly* poly);
void surface_ComputeNormals(GObject* surface);
void surface_UpdateSelectionHandles(GObject* surface);
// Drawing: painters (surface_render.cpp, plot/surface_render.h)
// and the Z-buffer (surface_zbuffer.cpp).
void surface_Render(GObject* surface, int mode, GOTransformResult* result, int flag);
void surface_ZbufferRender(GObject* surface, GOTransformResult* result, RenderBuffer* buffer);
// The surface's marker colours (surface_zbuffer_markers.cpp): a new reference
// to one colour (give it back with destroy_ColorPtr), or null with *perVertex
// 1 when each marker takes its vertex's colour (CData: indexed when
// two-dimensional, true colour with three pages), or null with *perVertex 0
// for none. Face: explicit; "auto" the axes' Color when the axes is visible
// and has one, else the figure's background; "flat" per vertex; "none". Edge:
// explicit; "auto" follows EdgeColor (its colour, per vertex for "flat" and
// "interp", else none); "flat" per vertex; "none".
ColorPtr surface_GetMarkerFaceColor(GObject* surface, int* perVertex);
ColorPtr surface_GetMarkerEdgeColor(GObject* surface, int* perVertex);
// A device coordinate for the painters' 16-bit points (surface_render_clamp.cpp):
// within [-31768, 31767] truncated toward zero; any other value, NaN included,
// 31767 when positive and -31768 otherwise.
int ClampToShortMargin(double x);

// The painters drawing's static buffers, made by the first surface_Create
// and kept for the process: the quadrilateral's 4 points and its 4 corner
// colours (null before the first surface).
Point* surfacePaintersQuadPoints();
double* surfacePaintersCornerColors();

// ---- the grid --------------------------------------------------------------------------
// The grid point (column-major element) of corner t (0..2) of sub-object s.
int surface_MeshIndex(int s, int t, int m, int n);
// 2(m-1)(n-1), or 0 when m or n is below 2.
int surfaceSubobjCount(int m, int n);
// Removes repeated corners of a 3-point polygon (see surface_GetSubobjPoly).
void surface_DropDuplicateVertices(SubobjPoly* poly);
// An r-by-c double matrix of r c evenly spaced values from first to last
// (a temporary on the current array list).
nxArray* surface_MakeIndexVector(int r, int c, double first, double last);
// Whether XData and YData fit the m-by-n ZData: a vector of n (x) or m (y)
// elements, or an m-by-n matrix.
bool surfaceDimensionsAgree(const nxArray* x, const nxArray* y, const nxArray* z);

// ---- shared between the services --------------------------------------------------------
// The figure's window, when it has a colour table (fixed colours), else null.
WindowRecord* surfaceColorWindow(GObject* surface);
// The figure holding the surface, or null.
GObject* surfaceFigure(GObject* surface);
