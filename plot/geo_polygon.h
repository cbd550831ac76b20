// Point-in-polygon test of the drawing library's geometry.
#pragma once

#include "objects/valuetypes.h"

// Whether the point lies inside the polygon of count points (even-odd rule),
// or within tolerance pixels of its outline.
bool geoPtInPolygon(Point point, double tolerance, const Point* polygon, int count);
