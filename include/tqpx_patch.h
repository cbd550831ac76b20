// Patch exports: face and vertex counts and the data of one face vertex, for
// renderers outside the library, and the counted-column setters the plot
// commands use.
#pragma once

struct GObject;
struct NReals;

// Rows of Faces (0 for anything that is not a patch).
int getNumFaces(GObject* patch);
// The vertex count of face i (from 0): the elements of row i before its first
// non-finite one; 0, with a warning, when one names no vertex.
int getNumVertices(GObject* patch, int i);
// The coordinates, colour and alpha of vertex j of face i. Returns 1 (outputs
// other than those written so far untouched) when the vertex has a NaN
// coordinate or the element names no vertex, else 0. Colour is written only
// when FaceVertexCData gives one (indexed values through the figure's
// colormap, clamped to it; nothing with an empty colormap); alpha only when
// FaceVertexAlphaData gives one.
int getPatchVertexData(GObject* patch, int i, int j, double* x, double* y, double* z, double* red,
                       double* green, double* blue, double* alpha);

// XData, YData, ZData or CData from a list of values, as a 1-by-N array; the
// vertex normals are dropped when NormalMode is "auto".
void patch_SetXDataFromReals(GObject* patch, const NReals* values);
void patch_SetYDataFromReals(GObject* patch, const NReals* values);
void patch_SetZDataFromReals(GObject* patch, const NReals* values);
void patch_SetCDataFromReals(GObject* patch, const NReals* values);
