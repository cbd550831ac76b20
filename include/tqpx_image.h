// Image exports: the edges of an image's pixels along one axis.
#pragma once

#include "objects/valuetypes.h"   // NReals

// The lower and upper edge of n pixels whose centres the data (XData or
// YData, null or empty for none) place: with n = 0 both are NaN; else, with
// k data values (first and last equal counts as one value), first = data[0]
// (1 when k = 0) and last = data[k - 1] (k >= 2), first + n - 1 (k = 1) or n
// (k = 0); the edges lie half a pixel step beyond the smaller and the larger
// of the two (a step of 1 for n = 1 and k <= 1, |last - first| for n = 1 and
// k >= 2).
void ComputeImageEdges(const NReals* data, int n, double* lower, double* upper);
