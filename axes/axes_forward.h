// The forward mapping of data points to pixels that the data-to-pixel
// conversions share (axes/axes_pixels.cpp, axes/axes_linepixels.cpp).
#pragma once

#include "axes/axes_pixels.h"

struct GObject;
struct AxisTransforms;

// The axes' render transform and log rules, captured once per call.
struct ForwardMap {
    const AxisTransforms* transforms;
    int logMode[3];   // 0 linear, 1 log with positive limits, -1 log with negative limits, 2 log showing nothing

    explicit ForwardMap(GObject* axes);   // runs the axes' Transform first
    // One coordinate of axis j (render-data value, then scaled); false when the
    // axis cannot show it.
    bool coordinate(int j, double v, double* out) const;
    // The whole point: false (and the invalid point) when it has no pixel.
    bool point(double x, double y, double z, PixelPoint* out) const;
};
