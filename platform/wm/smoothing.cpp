// Smoothed drawing (platform/wm/smoothing.h).
#include "platform/wm/smoothing.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QVarLengthArray>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/wm/drawing_private.h"
#include "platform/wm/markers.h"
#include "platform/wm/text.h"   // wm_PixelsPerPoint

namespace {

// -1: not read from the environment yet.
std::atomic<int> gSmoothing{-1};

// The match is exact and case-sensitive; an unset variable or another value means off.
bool fromEnvironment()
{
    const char* v = std::getenv("TQPX_WM_SMOOTHING");
    return v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "on") == 0 || std::strcmp(v, "true") == 0);
}

// The alpha byte is forced to 255, so partial coverage at the edges comes from antialiasing alone.
QColor colourOf(const WindowRecord* w) { return QColor::fromRgb(wmPixelWord(w, nullptr) | 0xFF000000u); }

// A line type's pixel pattern as QPainter dashes: the runs from the first
// phase that turns on, in units of the pen's width.
struct Dashes {
    bool solid = true;
    bool none = false;
    int period = 32;
    int start = 0;   // the phase the first dash begins at
    QList<qreal> runs;
};

// Rotates the pattern so that it begins with a dash, as QPainter expects, and records the rotation
// in start. For example, mask 0x3C with period 8 gives start 2 and runs 4, 4; at width 2 the runs
// become 2, 2. Solid and empty patterns return early without runs.
Dashes dashesOf(const WindowRecord* w, qreal width)
{
    uint32_t mask = 0;
    int period = 32;
    wmLinePatternForTest(w->lineType, &mask, &period);
    Dashes d;
    d.period = period;
    d.solid = mask == 0xFFFFFFFFu;
    d.none = mask == 0u;
    if (d.solid || d.none)
        return d;
    auto on = [&](int phase) { return ((mask >> (phase % period)) & 1u) != 0; };
    // Looks for a phase that is on while the one before it is off. Adding period - 1 steps back by
    // one without a negative operand to the modulo.
    for (int s = 0; s < period; ++s)
        if (on(s) && !on(s + period - 1)) {
            d.start = s;
            break;
        }
    int k = 0;
    while (k < period) {
        const bool value = on(d.start + k);
        int n = 0;
        while (k < period && on(d.start + k) == value)
            ++n, ++k;
        // QPainter measures dashes in pen widths, so dividing by the width keeps the pattern's
        // length in pixels the same for every pen.
        d.runs.append(n / width);
    }
    // A dash pattern needs dash and gap pairs. A period whose bits are all equal yields a single
    // run, which gets a gap of zero length here.
    if (d.runs.size() % 2 != 0)
        d.runs.append(0.0);
    return d;
}

// The pen of the window's line state; dashes in pixels of the pattern.
QPen penOf(const WindowRecord* w, const Dashes& d)
{
    const int width = std::max(1, w->lineWidth);
    QPen pen(colourOf(w), width);
    // A cosmetic pen stays one pixel wide whatever transform the painter has.
    if (width == 1) {
        pen.setCosmetic(true);
    } else {
        const bool mitre = w->lineJoin == wmJOIN_MITER;
        pen.setJoinStyle(mitre ? Qt::MiterJoin : Qt::RoundJoin);
        pen.setCapStyle(mitre ? Qt::SquareCap : Qt::RoundCap);
    }
    if (!d.solid) {
        pen.setDashPattern(d.runs);
        // Must follow the cap choice above: square or round caps would lengthen each dash by half
        // the width at both ends and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

// Sums the straight distances between neighbouring points, giving 0 for fewer than two points. The
// dash phase advances by this value.
double lengthOf(const QPointF* p, size_t n)
{
    double s = 0.0;
    for (size_t i = 1; i < n; ++i)
        s += std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
    return s;
}

// Strokes the polyline in the painter with the pen of the window's line state,
// its pattern at `phase` (pixels along the line) at the first point; a wide pen
// in pieces.
void strokeWith(QPainter& painter, QPen& pen, const Dashes& dashes, int width, const QPointF* p, size_t n,
                double phase)
{
    // Converts a position along the line to an offset into the rotated runs. The second fmod,
    // after adding the period, keeps it non-negative: position 0 with start 2 and period 8 gives
    // -2, then 6, so two pixels of gap come before the first dash. The pen is set again each time
    // because the painter keeps its own copy.
    auto offset = [&](double at) {
        if (!dashes.solid)
            pen.setDashOffset(std::fmod(std::fmod(at - dashes.start, dashes.period) + dashes.period, dashes.period) /
                              width);
        painter.setPen(pen);
    };
    // A single point has no segment for drawPolyline to stroke, so it is drawn as a point.
    if (n == 1) {
        offset(phase);
        painter.drawPoint(p[0]);
    } else if (width == 1) {
        offset(phase);
        painter.drawPolyline(p, static_cast<int>(n));
    } else {
        // Both indexes are inclusive, hence the + 1. Adding each piece's length to the phase lets
        // the next piece continue the pattern instead of restarting it.
        wmSmoothPieces(n, [&](size_t first, size_t last) {
            offset(phase);
            painter.drawPolyline(p + first, static_cast<int>(last - first + 1));
            phase += lengthOf(p + first, last - first + 1);
        });
    }
}

// The pixels a stroke of the polyline may touch.
QRect strokeReach(const QPointF* p, size_t n, int width)
{
    // Reads the first point unconditionally, so n must be at least 1; strokeSmoothed rules out an
    // empty path before calling.
    double x0 = p[0].x(), x1 = x0, y0 = p[0].y(), y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x()), x1 = std::max(x1, p[i].x());
        y0 = std::min(y0, p[i].y()), y1 = std::max(y1, p[i].y());
    }
    const QRectF bounds(QPointF(x0, y0), QPointF(x1, y1));
    // The margin covers the half width of the stroke plus room for caps and antialiased edges; a
    // one-pixel pen grows the bounds by 3 on every side.
    const int grow = width + 2;
    return bounds.toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

// Strokes the polyline, its pattern at `phase` (pixels along the line) at the
// first point; a wide pen in pieces. Answers the phase after it.
double strokeSmoothed(WindowRecord* w, const QPointF* p, size_t n, double phase)
{
    const int width = std::max(1, w->lineWidth);
    const Dashes dashes = dashesOf(w, width);
    // Computed before the early return, so the phase advances by the full length even when there
    // is no image or the line type draws nothing.
    const double after = phase + lengthOf(p, n);
    wmSmoothPainter target(w);
    QImage* image = target.image();
    if (!image || n == 0 || dashes.none)
        return after;
    QPen pen = penOf(w, dashes);
    const QRect reach = strokeReach(p, n, width);
    strokeWith(target.begin(&reach), pen, dashes, width, p, n, phase);
    wmShowDrawn(w, reach.intersected(image->rect()));
    return after;
}

// Limits a coordinate but keeps its fraction, unlike pixelOf. NaN becomes 0 and infinities land on
// the limit.
double realOf(double v)
{
    if (!(v == v))
        return 0.0;
    return std::clamp(v, -static_cast<double>(kWmFar), static_cast<double>(kWmFar));
}

int pixelOf(double v) { return wmClampCoordinate(static_cast<int>(std::trunc(realOf(v)))); }

// Rounds down and wraps into 0 .. period - 1. With period 32, 70.6 gives 6; -3.2 gives -4 and then
// 28.
int64_t phaseOf(double phase, int period)
{
    const double p = std::fmod(std::floor(phase), period);
    return static_cast<int64_t>(p < 0 ? p + period : p);
}

} // namespace

// Storing 0 or 1 replaces the -1 marker, so the environment is not consulted after this call.
void wmSetSmoothing(bool on) { gSmoothing.store(on ? 1 : 0); }

bool wmSmoothing()
{
    int v = gSmoothing.load();
    if (v < 0) {
        // The exchange succeeds only while the value is still -1. If another thread has called
        // wmSetSmoothing in the meantime, its choice stays, and the second load picks it up.
        int expected = -1;
        gSmoothing.compare_exchange_strong(expected, fromEnvironment() ? 1 : 0);
        v = gSmoothing.load();
    }
    return v == 1;
}

// Exclusive-or drawing is left out because blended edge pixels would not cancel when the same line
// is drawn a second time.
bool wmSmoothApplies(const WindowRecord* window) { return window && window->drawMode != wmDRAW_XOR && wmSmoothing(); }

int64_t wmSmoothPath(WindowRecord* window, const QPoint* points, size_t n, int64_t entry)
{
    // An odd width is centred on the pixel's middle, an even one on its edge, so the sides fall on
    // whole pixels: at x = 10, width 3 covers 9 to 12 and width 2 covers 9 to 11. A width below 1
    // counts as 1.
    const qreal centre = window->lineWidth % 2 != 0 || window->lineWidth < 1 ? 0.5 : 0.0;
    std::vector<QPointF> path;
    path.reserve(n);
    for (size_t i = 0; i < n; ++i)
        path.emplace_back(points[i].x() + centre, points[i].y() + centre);
    uint32_t mask = 0;
    int period = 32;
    wmLinePatternForTest(window->lineType, &mask, &period);
    // The entry phase goes in and the wrapped exit phase comes back, so a caller can chain paths
    // without breaking the pattern.
    return phaseOf(strokeSmoothed(window, path.data(), path.size(), static_cast<double>(entry)), period);
}

// Draws count separate segments, where ends holds two points for each. One painter and one pen
// serve them all, rather than being set up again per segment.
void wmSmoothSegments(WindowRecord* window, const wmPoint* ends, int count)
{
    if (!window || !ends || count <= 0)
        return;
    // The pen's moves and the paths as wm_MoveTo and wm_LineTo make them.
    const bool recording = wmRecordingForTest();
    const qreal centre = window->lineWidth % 2 != 0 || window->lineWidth < 1 ? 0.5 : 0.0;
    QVarLengthArray<QPointF, 32> paths;   // the calls of the painters pass have at most 16
    paths.reserve(2 * static_cast<qsizetype>(count));
    for (int i = 0; i < count; ++i) {
        const wmPoint& a = ends[2 * i];
        const wmPoint& b = ends[2 * i + 1];
        // Recorded with the coordinates as given, before clamping.
        if (recording)
            wmRecordSegment(a, b);
        paths.emplace_back(wmClampCoordinate(a.x) + centre, wmClampCoordinate(a.y) + centre);
        paths.emplace_back(wmClampCoordinate(b.x) + centre, wmClampCoordinate(b.y) + centre);
    }
    const wmPoint& last = ends[2 * count - 1];
    window->penX = wmClampCoordinate(last.x);
    window->penY = wmClampCoordinate(last.y);
    uint32_t mask = 0;
    int period = 32;
    wmLinePatternForTest(window->lineType, &mask, &period);
    // Each segment is its own path from phase 0: the pen ends at the last one's phase.
    const QPointF* lastPath = paths.data() + 2 * (count - 1);
    // Set before the image is checked, so the pen state is right even if nothing is drawn.
    window->dashPhase = static_cast<int>(phaseOf(lengthOf(lastPath, 2), period));
    const int width = std::max(1, window->lineWidth);
    const Dashes dashes = dashesOf(window, width);
    wmSmoothPainter target(window);
    QImage* image = target.image();
    if (!image || dashes.none)
        return;
    QPen pen = penOf(window, dashes);
    QVarLengthArray<QRect, 16> reaches;
    reaches.reserve(count);
    QRect all;
    for (int i = 0; i < count; ++i) {
        // The painter gets the union of the reaches, but each reach is reported on its own below,
        // so the space between distant segments is not reported as drawn.
        reaches.push_back(strokeReach(paths.data() + 2 * i, 2, width));
        all = all.united(reaches.back());
    }
    {
        QPainter& painter = target.begin(&all);
        for (int i = 0; i < count; ++i)
            strokeWith(painter, pen, dashes, width, paths.data() + 2 * i, 2, 0.0);
    }
    for (const QRect& r : reaches)
        wmShowDrawn(window, r.intersected(image->rect()));
}

void wmSmoothPolyLineReal(WindowRecord* window, const double (*points)[3], int count)
{
    if (!window || !points || count < 1)
        return;
    std::vector<QPointF> path;
    path.reserve(static_cast<size_t>(count));
    // The fractions are kept and no half-pixel shift is added, as these are positions and not
    // pixel indexes. A last point at 10.7 is stroked there, while the pen is left at pixel 10.
    for (int i = 0; i < count; ++i)
        path.emplace_back(realOf(points[i][0]), realOf(points[i][1]));
    window->penX = pixelOf(points[count - 1][0]);
    window->penY = pixelOf(points[count - 1][1]);
    uint32_t mask = 0;
    int period = 32;
    wmLinePatternForTest(window->lineType, &mask, &period);
    window->dashPhase = static_cast<int>(phaseOf(strokeSmoothed(window, path.data(), path.size(), 0.0), period));
}

void wmSmoothMarkers(WindowRecord* window, const double (*points)[3], int count)
{
    if (!window || !points || count < 1)
        return;
    const wmMarkerState& m = window->marker;
    // Only "o" and the outline kinds have an interior. A "+" with a fill colour but no frame
    // therefore draws nothing and returns below.
    const bool face = m.fill && (m.kind == 1 || (m.kind >= 5 && m.kind <= 12));
    if (m.kind < 0 || m.kind > 12 || (!face && !m.frame))
        return;
    wmSmoothPainter target(window);
    QImage* image = target.image();
    if (!image)
        return;
    // The sizes of the aliased markers (platform/wm/markers.h).
    const double s = std::min(wm_PixelsPerPoint(window) * m.size, 2048.0);
    // For s = 13, h is 6 and d is trunc(4.596) = 4.
    const int h = static_cast<int>(std::trunc(0.5 * s));
    const int d = static_cast<int>(std::trunc(s / 2.8284271247461903));
    const int w = std::clamp(window->lineWidth, 1, 64);
    // Puts the marker colour in the window's foreground just long enough for colourOf to read it,
    // so markers and lines share one colour conversion. The old foreground must be restored, as
    // later drawing uses it.
    auto colour = [&](const double rgb[3]) {
        double saved[3] = {window->foreground[0], window->foreground[1], window->foreground[2]};
        std::copy(rgb, rgb + 3, window->foreground);
        const QColor c = colourOf(window);
        std::copy(saved, saved + 3, window->foreground);
        return c;
    };
    const QColor fill = colour(m.fillRgb), frameColour = colour(m.frameRgb);
    QPen pen(frameColour, w);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    QRect touched;
    {
        QPainter& painter = target.begin(nullptr);
        for (int k = 0; k < count; ++k) {
            const int x = pixelOf(points[k][0]), y = pixelOf(points[k][1]);
            const QPointF c(x + 0.5, y + 0.5);   // the pixel's centre
            QPolygonF poly;
            // The polygon is built once per point and serves both face and frame. Its integer
            // corners are moved to pixel centres, like the marker's own centre.
            if (m.kind >= 5) {
                MarkerPoly p;
                geoGetMarkerPoly(m.kind, h, x, y, &p);
                for (int i = 0; i < p.count; ++i)
                    poly << QPointF(p.x[i] + 0.5, p.y[i] + 0.5);
            }
            if (face) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                // The extra half pixel makes the disc span whole pixels from x - h to x + h: 13
                // across for h = 6.
                if (m.kind == 1)
                    painter.drawEllipse(c, h + 0.5, h + 0.5);
                else
                    painter.drawPolygon(poly, Qt::OddEvenFill);
            }
            if (m.frame) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(pen);
                switch (m.kind) {
                case 0: case 2: case 4:   // +, *, x
                    // "*" passes both this test and the one below, so it gets the upright and the
                    // diagonal strokes.
                    if (m.kind != 4) {
                        painter.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
                        painter.drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
                    }
                    if (m.kind != 0) {
                        painter.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
                        painter.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
                    }
                    break;
                case 1: painter.drawEllipse(c, h, h); break;   // o
                case 3: {                                        // .
                    // The dot is a filled disc in the frame colour without an outline, so the line
                    // width does not enlarge it.
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(frameColour);
                    // At s = 24 the radius is 4; from just above 6 up to 18 it stays at 2. At 6 or
                    // less, a radius of 0.5 covers about one pixel.
                    const double r = s > 6.0 ? std::max(2, static_cast<int>(std::trunc(s / 6.0))) : 0.5;
                    painter.drawEllipse(c, r, r);
                    break;
                }
                default: painter.drawPolygon(poly); break;
                }
            }
            // Half size, edge width and two pixels of slack bound every kind, since the diagonals
            // and the dot stay within h plus that slack.
            const int reach = h + w + 2;
            touched = touched.united(QRect(x - reach, y - reach, 2 * reach + 1, 2 * reach + 1));
        }
    }
    wmShowDrawn(window, touched.intersected(image->rect()));
}

// Returns false when the shape was not handled here and true when it was, including the cases
// where there is nothing to draw.
bool wmSmoothShape(WindowRecord* window, const Rect& rect, int cornerWidth, int cornerHeight, bool oval, bool frame)
{
    if (!window || rect.right < rect.left || rect.bottom < rect.top)
        return false;
    if (frame && window->lineType == wmLINE_NONE)
        return true;
    // A frame is drawn below as a filled ring, which cannot carry a dash pattern, so patterned
    // frames are declined.
    if (frame && window->lineType != wmLINE_SOLID)
        return false;
    wmSmoothPainter target(window);
    QImage* image = target.image();
    if (!image)
        return true;
    // The shape lies from (left, top) to (right + 1, bottom + 1) of pixel edges.
    const QRectF area(QPointF(rect.left, rect.top), QPointF(rect.right + 1.0, rect.bottom + 1.0));
    // Builds the outline moved inward by inset on every side. If nothing remains, the path is
    // empty: with an area 10 wide and an inset of 5, the frame becomes the full shape.
    auto shape = [&](const QRectF& r, double inset) {
        QPainterPath path;
        const QRectF in = r.adjusted(inset, inset, -inset, -inset);
        if (in.width() <= 0 || in.height() <= 0)
            return path;
        if (oval) {
            path.addEllipse(in);
        } else {
            // The radius is limited to half the side, then reduced by the inset so that inner and
            // outer corners share a centre: corner width 8 with inset 2 gives 4 and then 2. A
            // negative result becomes a square corner.
            const double rx = std::clamp(cornerWidth / 2.0, 0.0, r.width() / 2.0) - inset;
            const double ry = std::clamp(cornerHeight / 2.0, 0.0, r.height() / 2.0) - inset;
            path.addRoundedRect(in, std::max(0.0, rx), std::max(0.0, ry));
        }
        return path;
    };
    QPainterPath path = shape(area, 0.0);
    // Under the odd-even rule the inner path cuts a hole, leaving a ring as wide as the line that
    // lies wholly inside the rectangle.
    if (frame)
        path.addPath(shape(area, std::max(1, window->lineWidth)));
    path.setFillRule(Qt::OddEvenFill);
    target.begin(nullptr).fillPath(path, colourOf(window));
    wmShowDrawn(window, area.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(image->rect()));
    return true;
}
