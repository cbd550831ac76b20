// The marker geometry of platform/wm/markers.h: the integer outlines of the
// outline kinds and the hit territory of a marker.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/wm/markers.h"
#include "platform/wm/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }

// A star of `tips` tips: tips at radius h on even positions, the first straight
// up (window y grows downwards), inner corners at radius inner on odd ones.
void star(int tips, double inner, int h, int cx, int cy, MarkerPoly* poly)
{
    const int n = 2 * tips;
    for (int k = 0; k < n; ++k) {
        const double radius = (k % 2 == 0) ? h : inner;
        const double angle = -kPi / 2.0 + k * kPi / tips;
        poly->x[k] = cx + roundToInt(radius * std::cos(angle));
        poly->y[k] = cy + roundToInt(radius * std::sin(angle));
    }
    poly->count = n;
}

void set(MarkerPoly* poly, std::initializer_list<int> xy, int cx, int cy)
{
    int k = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2, ++k) {
        poly->x[k] = cx + *it;
        poly->y[k] = cy + *(it + 1);
    }
    poly->count = k;
}

} // namespace

void geoGetMarkerPoly(int kind, int h, int cx, int cy, MarkerPoly* poly)
{
    if (!poly)
        return;
    poly->count = 0;
    h = std::clamp(h, 0, 32767);
    switch (kind) {
    case 5: set(poly, {-h, -h, h, -h, h, h, -h, h}, cx, cy); break;         // square
    case 6: set(poly, {0, -h, h, 0, 0, h, -h, 0}, cx, cy); break;           // diamond
    case 7: set(poly, {-h, -h, h, -h, 0, h}, cx, cy); break;                // v
    case 8: set(poly, {0, -h, h, h, -h, h}, cx, cy); break;                 // ^
    case 9: set(poly, {-h, -h, h, 0, -h, h}, cx, cy); break;                // >
    case 10: set(poly, {h, -h, h, h, -h, 0}, cx, cy); break;                // <
    case 11: star(5, h * 0.381966, h, cx, cy, poly); break;                 // pentagram
    case 12: star(6, h * 0.57735, h, cx, cy, poly); break;                  // hexagram
    default: break;
    }
}

bool geoIsPtInMarkerTerritory(WindowRecord* window, int cx, int cy, int kind, int markerSize, int lineWidth,
                              int px, int py)
{
    if (kind < 0 || kind > 12)
        return false;
    const double p = wm_PixelsPerPoint(window);
    const double s = std::clamp(p * markerSize, 0.0, 65534.0);
    const double w = std::clamp(p * lineWidth, 0.0, 65534.0);
    const long reach = static_cast<long>(std::trunc(0.5 * s)) + static_cast<long>(std::trunc(0.5 * w)) + 1;
    const long dx = std::labs(static_cast<long>(cx) - px), dy = std::labs(static_cast<long>(cy) - py);
    return dx <= reach && dy <= reach;
}
