// What the surface's services share beyond plot/surface.h.
#pragma once

#include "plot/surface.h"

// The data and positive limits of all five arrays (creation).
void surfaceTakeDataLimits(GObject* surface);
// The limits of one array into pair k (0 x, 1 y, 2 z, 3 colour, 4 alpha):
// NaN for an empty array or one without finite values.
void surfaceStoreLimits(GObject* surface, int k, const nxArray* data);
// The 2-D flag (z limits both 0) and the sub-object count of ZData.
void surfaceUpdateGridFlags(GObject* surface);
// m and n of ZData (0 without one).
int surfaceRows(const SurfaceClassData* d);
int surfaceColumns(const SurfaceClassData* d);
// x and y of grid point (i, j): from the column (x) or row (y) when XData or
// YData is a vector; the dimensions must agree.
double surfaceGridX(const SurfaceClassData* d, int i, int j);
double surfaceGridY(const SurfaceClassData* d, int i, int j);
// The message of the class rule on CData (null when it passes): classId the
// host class id, flatOrInterp whether FaceColor or EdgeColor is flat or interp.
const char* surfaceCDataClassMessage(int classId, bool empty, bool flatOrInterp);
