// The window's marker state and wm_DrawMarkers (platform/wm/markers.h). Each
// marker is rasterised into two small coverage masks around its centre, the
// face and the frame, and each covered pixel is written once per mask, so a
// marker drawn twice in exclusive-or mode leaves the picture as it was.
#include "platform/wm/markers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/wm/drawing_private.h"
#include "platform/wm/smoothing.h"
#include "platform/wm/text.h"

namespace {

void copyRgb(double out[3], ColorPtr color)
{
    out[0] = get_ColorPtr_red(color);
    out[1] = get_ColorPtr_green(color);
    out[2] = get_ColorPtr_blue(color);
}

// Markers are drawn at most this many pixels across, with edges at most
// kMaxEdge pixels wide, so that the work per marker stays bounded.
constexpr double kMaxSize = 2048.0;
constexpr int kMaxEdge = 64;

// Coverage of the pixels within `reach` of a centre that lie in `area` (the
// drawing target): only those are kept and visited.
class Mask {
public:
    Mask(int cx, int cy, int reach, const QRect& area) : fCx(cx), fCy(cy), fReach(reach)
    {
        fX0 = std::max(cx - reach, area.left());
        fX1 = std::min(cx + reach, area.right());
        fY0 = std::max(cy - reach, area.top());
        fY1 = std::min(cy + reach, area.bottom());
        if (fX1 >= fX0 && fY1 >= fY0)
            fBits.assign(static_cast<size_t>(fX1 - fX0 + 1) * static_cast<size_t>(fY1 - fY0 + 1), 0);
    }
    void set(int x, int y)
    {
        if (x < fX0 || x > fX1 || y < fY0 || y > fY1)
            return;
        fBits[static_cast<size_t>(y - fY0) * static_cast<size_t>(fX1 - fX0 + 1) + static_cast<size_t>(x - fX0)] = 1;
    }
    // A square of w pixels about the pixel (odd widths centred, even ones
    // reaching one more up and left).
    void dot(int x, int y, int w)
    {
        const int lo = -(w / 2), hi = lo + w - 1;
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx)
                set(x + dx, y + dy);
    }
    // The pixels of the line from (x0, y0) to (x1, y1), both ends included, at width w.
    void stroke(int x0, int y0, int x1, int y1, int w)
    {
        const int dx = x1 - x0, dy = y1 - y0;
        const int major = std::max(std::abs(dx), std::abs(dy));
        for (int k = 0; k <= major; ++k) {
            const double t = major == 0 ? 0.0 : static_cast<double>(k) / major;
            dot(x0 + static_cast<int>(std::lround(t * dx)), y0 + static_cast<int>(std::lround(t * dy)), w);
        }
    }
    // Pixels whose centres lie within radius r (a disc), or within half the
    // width w of the circle of radius r (w > 0).
    void disc(double r)
    {
        for (int y = fY0; y <= fY1; ++y)
            for (int x = fX0; x <= fX1; ++x) {
                const double dx = x - fCx, dy = y - fCy;
                if (dx * dx + dy * dy <= r * r)
                    set(x, y);
            }
    }
    void circle(double r, int w)
    {
        const double half = std::max(0.5, w / 2.0);
        for (int y = fY0; y <= fY1; ++y)
            for (int x = fX0; x <= fX1; ++x) {
                const double dx = x - fCx, dy = y - fCy;
                if (std::fabs(std::sqrt(dx * dx + dy * dy) - r) <= half)
                    set(x, y);
            }
    }
    // The pixels whose centres lie inside the polygon (even-odd rule).
    void fill(const MarkerPoly& p)
    {
        for (int y = fY0; y <= fY1; ++y)
            for (int x = fX0; x <= fX1; ++x) {
                bool inside = false;
                for (int i = 0, j = p.count - 1; i < p.count; j = i++) {
                    const double xi = p.x[i], yi = p.y[i], xj = p.x[j], yj = p.y[j];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
                if (inside)
                    set(x, y);
            }
    }
    void outline(const MarkerPoly& p, int w)
    {
        for (int i = 0; i < p.count; ++i) {
            const int j = i == 0 ? p.count - 1 : i - 1;
            stroke(p.x[j], p.y[j], p.x[i], p.y[i], w);
        }
    }
    // Writes every covered pixel once in the window's current colour and mode.
    void write(WindowRecord* window) const
    {
        if (fBits.empty())
            return;
        wmPixelWriter px(window);
        if (!px.ok())
            return;
        const size_t width = static_cast<size_t>(fX1 - fX0 + 1);
        for (int y = fY0; y <= fY1; ++y)
            for (int x = fX0; x <= fX1; ++x)
                if (fBits[static_cast<size_t>(y - fY0) * width + static_cast<size_t>(x - fX0)])
                    px.put(x, y);
        wmShowDrawn(window, px.touched());
    }

private:
    int fCx, fCy, fReach;
    int fX0 = 0, fX1 = -1, fY0 = 0, fY1 = -1;
    std::vector<uint8_t> fBits;
};

bool hasFace(int kind) { return kind == 1 || (kind >= 5 && kind <= 12); }

// Writes the mask in the colour, restoring the window's foreground after.
void writeIn(WindowRecord* window, const Mask& mask, const double rgb[3])
{
    double saved[3] = {window->foreground[0], window->foreground[1], window->foreground[2]};
    std::copy(rgb, rgb + 3, window->foreground);
    mask.write(window);
    std::copy(saved, saved + 3, window->foreground);
}

int pixelOf(double v)
{
    if (!(v == v))
        return 0;
    return wmClampCoordinate(static_cast<int>(std::trunc(std::clamp(v, -2.0 * kWmFar, 2.0 * kWmFar))));
}

} // namespace

void wm_SetLineMarker(WindowRecord* window, int kind)
{
    wmRecordCall("wm_SetLineMarker %d", kind);
    if (window)
        window->marker.kind = kind >= 0 && kind <= 12 ? kind : 13;
}

void wm_SetMarkerSize(WindowRecord* window, double points)
{
    wmRecordCall("wm_SetMarkerSize %g", points);
    if (window)
        window->marker.size = std::isfinite(points) && points > 0.0 ? points : 0.0;
}

void wm_SetLineMarkerFillColor(WindowRecord* window, ColorPtr color)
{
    if (color)
        wmRecordCall("wm_SetLineMarkerFillColor %g %g %g", get_ColorPtr_red(color), get_ColorPtr_green(color),
                     get_ColorPtr_blue(color));
    else
        wmRecordCall("wm_SetLineMarkerFillColor none");
    if (!window)
        return;
    window->marker.fill = color != nullptr;
    copyRgb(window->marker.fillRgb, color);
}

void wm_SetLineMarkerFrameColor(WindowRecord* window, ColorPtr color)
{
    if (color)
        wmRecordCall("wm_SetLineMarkerFrameColor %g %g %g", get_ColorPtr_red(color), get_ColorPtr_green(color),
                     get_ColorPtr_blue(color));
    else
        wmRecordCall("wm_SetLineMarkerFrameColor none");
    if (!window)
        return;
    window->marker.frame = color != nullptr;
    copyRgb(window->marker.frameRgb, color);
}

int wm_GetLineMarker(const WindowRecord* window) { return window ? window->marker.kind : 13; }

void wm_DrawMarkers(WindowRecord* window, const double (*points)[3], int count)
{
    wmRecordCall("wm_DrawMarkers %d", count);
    if (!window || !points || count < 1)
        return;
    if (wmSmoothApplies(window))
        return wmSmoothMarkers(window, points, count);
    const wmMarkerState& m = window->marker;
    if (m.kind < 0 || m.kind > 12 || (!m.fill && !m.frame))
        return;
    QImage* target = wmDrawTarget(window);
    if (!target)
        return;
    const QRect area = target->rect();
    const double p = wm_PixelsPerPoint(window);
    const double s = std::min(p * m.size, kMaxSize);
    const int h = static_cast<int>(std::trunc(0.5 * s));
    const int d = static_cast<int>(std::trunc(s / 2.8284271247461903));
    const int w = std::clamp(window->lineWidth, 1, kMaxEdge);
    const int reach = h + w + 2;
    for (int k = 0; k < count; ++k) {
        const int x = pixelOf(points[k][0]), y = pixelOf(points[k][1]);
        if (m.fill && hasFace(m.kind)) {
            Mask face(x, y, reach, area);
            if (m.kind == 1) {
                face.disc(h);
            } else {
                MarkerPoly poly;
                geoGetMarkerPoly(m.kind, h, x, y, &poly);
                face.fill(poly);
            }
            writeIn(window, face, m.fillRgb);
        }
        if (!m.frame)
            continue;
        Mask frame(x, y, reach, area);
        switch (m.kind) {
        case 0:   // +
            frame.stroke(x - h, y, x + h, y, w);
            frame.stroke(x, y - h, x, y + h, w);
            break;
        case 2:   // *
            frame.stroke(x - h, y, x + h, y, w);
            frame.stroke(x, y - h, x, y + h, w);
            [[fallthrough]];
        case 4:   // x
            frame.stroke(x - d, y - d, x + d, y + d, w);
            frame.stroke(x - d, y + d, x + d, y - d, w);
            break;
        case 1:   // o
            frame.circle(h, w);
            break;
        case 3: {   // .
            if (s > 6.0) {
                const int r = std::max(2, static_cast<int>(std::trunc(s / 6.0)));
                frame.disc(r - 0.5);
            } else {
                frame.set(x, y);
            }
            break;
        }
        default: {
            MarkerPoly poly;
            geoGetMarkerPoly(m.kind, h, x, y, &poly);
            frame.outline(poly, w);
            break;
        }
        }
        writeIn(window, frame, m.frameRgb);
    }
}
