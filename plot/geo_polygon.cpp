// The point-in-polygon test: the even-odd crossing rule, then the distance to
// each edge of the outline against the tolerance.
#include <cmath>

#include "plot/geo_polygon.h"

namespace {

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // A zero-length edge, from repeated vertices or a one-point polygon, would divide by zero; t =
    // 0 measures to its single point instead.
    double t = length2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

} // namespace

bool geoPtInPolygon(Point point, double tolerance, const Point* polygon, int count)
{
    if (!polygon || count <= 0)
        return false;
    const double px = point.h, py = point.v;
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is tested without repeating
    // the first point.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = polygon[i].h, yi = polygon[i].v, xj = polygon[j].h, yj = polygon[j].v;
        // The strict comparisons must differ, so horizontal edges never reach the division and a
        // vertex level with the point isn't counted twice on a passing outline.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    if (inside)
        return true;
    for (int i = 0, j = count - 1; i < count; j = i++)
        if (distanceToSegment(px, py, polygon[j].h, polygon[j].v, polygon[i].h, polygon[i].v) <= tolerance)
            return true;
    return false;
}
