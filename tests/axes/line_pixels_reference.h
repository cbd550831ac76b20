// The plain reference of gs_line_data_to_pixel (line_pixels_reference.cpp):
// the same arguments and results, computed one point at a time.
#pragma once

#include "axes/axes_pixels.h"

int referenceLineDataToPixel(const double* x, const double* y, const double* z, GObject* axes, int count,
                             const Rect* clip, bool thin, PixelPoint** points, int** indices, double bounds[4]);
