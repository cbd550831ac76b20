// Conversions between an axes' data coordinates and window pixels through
// the transforms of axes/axes_transforms.h, shared by plot objects, selection
// handles, text, the tick layout and the pick line. Each conversion runs the
// axes' Transform first, so the matrices are current.
//
// Pixel conventions (shared with the drawing code):
// - integer pixel coordinates are clamped to -32767 .. 32767; -32768 in both
//   coordinates marks an invalid point (a gap);
// - pixel points as doubles carry -32768.0 in x and y and depth 0 when invalid;
// - depth is the view depth scaled by the viewport: 0 at the camera, larger
//   farther, 16777215 at the box corner farthest from the camera.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"

struct GObject;
struct nxArray;

// A pixel point as doubles; (-32768, -32768, 0) is the invalid point.
struct PixelPoint {
    double x;
    double y;
    double depth;
};

constexpr double kInvalidPixel = -32768.0;

// The data points (z may be null: 0) through the axes' render transform into
// count pixel points: x and y divided by w, depth not. A point with a
// non-finite coordinate, a value a log axis cannot show, or w = 0 is invalid.
void gs_data_to_pixel(const double* x, const double* y, const double* z, GObject* axes, PixelPoint* out, int count);

// A polyline through the render transform, clipped to `clip` (null: not
// clipped) and, with `thin`, thinned to at most four points per pixel column.
// *points and *indices are new blocks in host memory on the allocation list
// (nxMalloc): the pixel points and, per point, the index of the data point it
// came from (-1 for a gap marker, the invalid point). bounds := xmin, ymin,
// xmax, ymax of the points kept (32767, 32767, -32768, -32768 when none).
// Returns the number of points.
int gs_line_data_to_pixel(const double* x, const double* y, const double* z, GObject* axes, int count,
                          const Rect* clip, bool thin, PixelPoint** points, int** indices, double bounds[4]);

// Normalized coordinates in data order (0 at the low limit, also on a reversed
// axis) through x_NormRenderTransform: pixel x and y floored and clamped to
// -32767 .. 32767, depth the third component. A non-finite input (or w = 0)
// gives (-32768, -32768) and depth 0.
void gs_normalized3Dpoint_to_pixel(double x, double y, double z, GObject* axes, int32_t* px, int32_t* py,
                                   double* depth);
// The same for the rows of an M-by-3 double matrix: *pairs := M (x, y) pairs
// (utMalloc memory, 2M ints), *depths := M depths (nxMalloc). Returns M. Any
// other matrix warns "gs_normalized3Dmatrix_to_pixel:  Was not passed a
// three-column vector as required" and returns -1 with both outputs null.
int gs_normalized3Dmatrix_to_pixel(const nxArray* matrix, GObject* axes, int32_t** pairs, double** depths);

// The pixel (its centre) back to render-data space (data after the log step):
// one point at that depth, or, for a NaN depth, two points on the pick line,
// the first in front of the box and the second behind it. Returns the number
// of points written to x, y, z (room for two).
int gs_pixel_to_render_data(GObject* axes, int px, int py, double depth, double x[2], double y[2], double z[2]);
// The same in data coordinates (10^v on log axes, -10^(-v) on negative ones).
int gs_pixel_to_data(GObject* axes, int px, int py, double depth, double x[2], double y[2], double z[2]);

// Colour data (count rows by n columns, column by column) to colormap indices
// over the parent figure's colormap of length L: scaled, (c - CLim low) L /
// (CLim high - CLim low) over the colour render limits; direct, c - 1. Results
// are clamped to [0, (1 - eps) L]; NaN gives -32768 (also every entry when L
// is 0). A new block in host memory (nxMalloc) of count x n doubles, row by row.
double* gs_cdata_to_colormap_index(const double* cdata, int count, int n, GObject* axes, bool scaled);
