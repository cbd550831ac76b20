// Lines of a window: the pen's lines, polylines, the line width and join, and
// the line-type patterns (see platform/wm/drawing.h for the contract).
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QVarLengthArray>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/wm/drawing_private.h"
#include "platform/wm/smoothing.h"
#include "platform/wm/text.h"   // wm_PixelsPerPoint

namespace {

// A phase counts pixels along the line and wraps at the period, which may not exceed 32 because
// the mask has only 32 bits. For the dashed entry, phases 0 to 3 are a gap and phases 4 to 13 a
// dash, then it repeats.
struct LinePattern {
    uint32_t mask;   // bit p set: phase p is drawn
    int period;
};

// By line type code: "-", "--", ":", "-.", "none". The render buffer's lines
// dash with this same table (a test keeps the two equal).
const LinePattern kLinePatterns[5] = {
    {0xFFFFFFFFu, 32},
    {0x3FF0u, 14},
    {0x8421u, 20},
    {0x43FFu, 19},
    {0x0u, 32},
};

// Codes outside 0 to 4 fall back to entry 0, the solid line. The window must not be null.
const LinePattern& patternOf(const WindowRecord* w)
{
    const int t = w->lineType;
    return kLinePatterns[t >= 0 && t <= 4 ? t : 0];
}

bool isSolid(const LinePattern& p) { return p.mask == 0xFFFFFFFFu; }
bool isNone(const LinePattern& p) { return p.mask == 0u; }
// The phase must not be negative: its remainder would be negative too, and so no valid shift
// count.
bool on(const LinePattern& p, int64_t phase) { return ((p.mask >> (phase % p.period)) & 1u) != 0; }

// Counts the steps between the ends, not the pixels: (0,0) to (5,3) gives 5 steps and so 6 pixels
// with both ends. Phases advance by this number, whatever the slope.
int64_t majorOf(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    return std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
}

// The pixels k in [first, last] of the cosmetic line from (x0, y0) (k = 0) to
// (x1, y1) (k = major), at phases entry + k. Pixel k lies k steps along the
// major axis and at the rounded position on the minor axis (halves away from
// the start); only the steps that reach the drawable part are visited.
void cosmeticSegment(wmPixelWriter& px, const LinePattern& pattern, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     int64_t entry, int64_t first, int64_t last)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const int64_t major = std::max(adx, ady);
    const bool xMajor = adx >= ady;
    const int64_t minorD = xMajor ? ady : adx;
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t minor0 = xMajor ? y0 : x0;
    const QRect& b = px.bounds();
    const int64_t lo = xMajor ? b.left() : b.top();
    const int64_t hi = xMajor ? b.right() : b.bottom();
    // Solves lo <= major0 + sMajor * k <= hi for k, so a line starting at -100 with lo = 0 begins
    // at k = 100. Only the major axis is cut down here; the minor coordinate goes to the writer as
    // it comes.
    int64_t kFrom = sMajor > 0 ? lo - major0 : major0 - hi;
    int64_t kTo = sMajor > 0 ? hi - major0 : major0 - lo;
    kFrom = std::max({kFrom, first, int64_t{0}});
    kTo = std::min({kTo, last, major});
    if (kFrom > kTo)
        return;
    // A zero-length segment would divide by zero below. It draws its one pixel only if first is 0;
    // with first = 1 the range above is already empty, so a repeated point in a polyline adds
    // nothing.
    if (major == 0) {
        if (on(pattern, entry))
            px.put(x0, y0);
        return;
    }
    // step(k) = (2 k minorD + major) / (2 major), carried from pixel to pixel
    // with its remainder (2 minorD <= 2 major: at most one carry a step).
    const int64_t twoMajor = 2 * major, twoMinor = 2 * minorD;
    // Starting from the closed form at kFrom keeps a clipped line on the same pixels as the whole
    // one. With major 5 and minorD 3 the sums 5, 11, 17, 23, 29, 35 divided by 10 give steps 0, 1,
    // 1, 2, 2, 3.
    const int64_t start = twoMinor * kFrom + major;
    int64_t step = start / twoMajor, rest = start % twoMajor;
    const bool solid = isSolid(pattern);
    int64_t a = major0 + sMajor * kFrom;
    for (int64_t k = kFrom; k <= kTo; ++k) {
        // The phase comes from k itself, so pixels skipped by clipping still use up their part of
        // the pattern.
        if (solid || on(pattern, entry + k)) {
            const int64_t m = minor0 + sMinor * step;
            px.put(xMajor ? a : m, xMajor ? m : a);
        }
        a += sMajor;
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++step;
        }
    }
}

// The dash pattern of a wide pen in pen widths, starting with a dash, and the
// offset of phase `entry` into it.
void widePattern(const LinePattern& p, int width, int64_t entry, QList<qreal>* runs, qreal* offset)
{
    // Finds a drawn phase whose predecessor, cyclically, is a gap, because Qt reads a dash pattern
    // as beginning with a dash. The dashed entry gives start 4 and runs of 10 and 4.
    int start = 0;
    for (int s = 0; s < p.period; ++s)
        if (on(p, s) && !on(p, s + p.period - 1)) {
            start = s;
            break;
        }
    int k = 0;
    while (k < p.period) {
        const bool value = on(p, start + k);
        int n = 0;
        while (k < p.period && on(p, start + k) == value) {
            ++n;
            ++k;
        }
        // Qt measures dashes in pen widths, so dividing by the width keeps them the same length in
        // pixels: at width 2 the runs 10 and 4 become 5 and 2.
        runs->append(static_cast<qreal>(n) / width);
    }
    // Qt expects dash and gap entries in pairs.
    if (runs->size() % 2 != 0)
        runs->append(0.0);
    // The second remainder lifts negative differences into range. For the dashed entry, phase 0
    // gives (0 - 4) mod 14 = 10, just past the dash of 10, so the stroke opens in the gap as the
    // cosmetic line does.
    const int64_t shift = ((entry - start) % p.period + p.period) % p.period;
    *offset = static_cast<qreal>(shift) / width;
}

// A wide stroke through the points as one path (each pixel once).
void wideStroke(WindowRecord* w, const std::vector<QPoint>& points, int64_t entry)
{
    QImage* image = wmDrawTarget(w);
    if (!image || points.empty())
        return;
    const int width = w->lineWidth;
    const LinePattern& pattern = patternOf(w);
    bool xorMode = false;
    const uint32_t word = wmPixelWord(w, &xorMode);
    QPen pen(QColor::fromRgb(word | 0xFF000000u), width);
    const bool mitre = w->lineJoin == wmJOIN_MITER;
    pen.setJoinStyle(mitre ? Qt::MiterJoin : Qt::RoundJoin);
    pen.setCapStyle(mitre ? Qt::SquareCap : Qt::RoundCap);
    if (!isSolid(pattern)) {
        QList<qreal> runs;
        qreal offset = 0.0;
        widePattern(pattern, width, entry, &runs, &offset);
        pen.setDashPattern(runs);
        pen.setDashOffset(offset);
        // Square or round caps would lengthen each dash at both ends and eat into the gaps, so
        // broken lines give up the cap chosen above.
        pen.setCapStyle(Qt::FlatCap);
    }
    // An odd width is centred on the pixel and an even one on the pixel edge, so that the stroke's
    // sides fall on pixel boundaries. At y = 10, width 3 covers rows 9 to 11 and width 2 covers
    // rows 9 and 10.
    const qreal centre = width % 2 != 0 ? 0.5 : 0.0;
    QPolygonF line;
    for (const QPoint& p : points)
        line << QPointF(p.x() + centre, p.y() + centre);
    {
        // The inner block ends the painter before the drawn area is reported.
        QPainter painter(image);
        wmPreparePainter(painter, w);
        painter.setPen(pen);
        if (points.size() == 1)
            painter.drawPoint(line[0]);
        else
            painter.drawPolyline(line);
    }
    const int grow = width + 1;
    wmShowDrawn(w, line.boundingRect().toAlignedRect().adjusted(-grow, -grow, grow, grow).intersected(image->rect()));
}

// Draws the path in the window's line state, its phase running on from
// `entry`; lineTo: the one segment includes both ends (wm_LineTo), else the
// shared and closing ends are drawn once. Answers the phase after the path.
int64_t drawPath(WindowRecord* w, const QPoint* points, size_t n, int64_t entry, bool lineTo)
{
    if (wmSmoothApplies(w))
        return wmSmoothPath(w, points, n, entry);
    const LinePattern& pattern = patternOf(w);
    int64_t total = 0;
    for (size_t i = 1; i < n; ++i)
        total += majorOf(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
    // Worked out before anything is drawn, so the phase advances equally when the pattern is none,
    // the pen is wide or there is no target to draw on.
    const int64_t after = (entry + total) % pattern.period;
    if (isNone(pattern) || n == 0)
        return after;
    if (w->lineWidth > 1) {
        wideStroke(w, std::vector<QPoint>(points, points + n), entry);
        return after;
    }
    wmPixelWriter px(w);
    if (!px.ok())
        return after;
    // With two points, equal ends are a single dot rather than a closed path, and dropping the
    // closing pixel would leave nothing.
    const bool closed = !lineTo && n > 2 && points[0] == points[n - 1];
    if (n == 1)
        cosmeticSegment(px, pattern, points[0].x(), points[0].y(), points[0].x(), points[0].y(), entry, 0, 0);
    int64_t phase = entry;
    for (size_t i = 1; i < n; ++i) {
        const QPoint& a = points[i - 1];
        const QPoint& c = points[i];
        const int64_t major = majorOf(a.x(), a.y(), c.x(), c.y());
        // Each later segment leaves out its first pixel, which the one before has drawn as its
        // last; in exclusive-or mode a second write would undo the first.
        const int64_t first = i == 1 || lineTo ? 0 : 1;
        // The last pixel of a closed path is the first pixel of its first segment.
        const int64_t last = closed && i == n - 1 ? major - 1 : major;
        cosmeticSegment(px, pattern, a.x(), a.y(), c.x(), c.y(), phase, first, last);
        // Advances by steps, not pixels, since the shared vertex carries one phase for both
        // segments. With the dashed period of 14, segments of 10 steps start at phases 0, 10 and
        // 6.
        phase = (phase + major) % pattern.period;
    }
    wmShowDrawn(w, px.touched());
    return after;
}

// Each point is preceded by a space, so the text can follow the count directly in the recorded
// call.
std::string pointsText(const wmPoint* points, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    return text;
}

} // namespace

// Continues from the caller's phase and returns the next one; on the aliased path neither the pen
// position nor the window's dashPhase is changed here. The window must not be null.
int64_t wmStrokePath(WindowRecord* window, const std::vector<QPoint>& points, int64_t entry)
{
    return drawPath(window, points.data(), points.size(), entry, false);
}

void wmLinePatternForTest(int code, uint32_t* mask, int* period)
{
    const LinePattern& p = kLinePatterns[code >= 0 && code <= 4 ? code : 0];
    if (mask)
        *mask = p.mask;
    if (period)
        *period = p.period;
}

void wm_SetLineWidth(WindowRecord* window, double points)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_SetLineWidth %g", points);
    if (!window)
        return;
    const double pixels = points * wm_PixelsPerPoint(window);
    // The negated test also catches NaN, which fails every comparison. Larger values are capped
    // before rounding, so an infinite width cannot overflow the int; 1.4 pixels gives 1 and 1.5
    // gives 2.
    if (!(pixels > 1.0))
        window->lineWidth = 1;   // NaN, negatives and thin lines: the cosmetic pen
    else
        window->lineWidth = static_cast<int>(std::lround(std::min(pixels, 4096.0)));
}

int wm_GetLineWidthPixels(const WindowRecord* window) { return window ? window->lineWidth : 1; }

// The code is stored unchecked; wideStroke treats anything but wmJOIN_MITER as round, and
// one-pixel lines ignore it.
void wm_SetLineJoin(WindowRecord* window, int code)
{
    wmRecordCall("wm_SetLineJoin %d", code);
    if (window)
        window->lineJoin = code;
}

int wm_GetLineJoin(const WindowRecord* window) { return window ? window->lineJoin : 1; }

// The dash phase carries over from call to call, so a chain of these lines shows one continuous
// pattern. Both ends are drawn each time, so chained calls write the shared point twice, unlike
// wm_PolyLine.
void wm_LineTo(WindowRecord* window, int x, int y)
{
    wmRecordCall("wm_LineTo %d,%d", x, y);
    if (!window)
        return;
    // The start must be read before the pen moves. The pen moves even when the line type draws
    // nothing.
    const QPoint from(window->penX, window->penY);
    const QPoint to(wmClampCoordinate(x), wmClampCoordinate(y));
    window->penX = to.x();
    window->penY = to.y();
    const QPoint segment[2] = {from, to};
    window->dashPhase = static_cast<int>(drawPath(window, segment, 2, window->dashPhase, true));
}

// Reads 2 * count points, a start and an end for each segment.
void wm_DrawSegments(WindowRecord* window, const wmPoint* ends, int count)
{
    if (!ends || count <= 0)
        return;
    if (wmSmoothApplies(window)) {
        wmSmoothSegments(window, ends, count);
        return;
    }
    // Wide and undrawn lines go through the pen calls one by one. A null window comes here too,
    // which keeps patternOf below from reading it.
    if (!window || window->lineWidth > 1 || isNone(patternOf(window))) {
        for (int i = 0; i < count; ++i) {
            wm_MoveTo(window, ends[2 * i].x, ends[2 * i].y);
            wm_LineTo(window, ends[2 * i + 1].x, ends[2 * i + 1].y);
        }
        return;
    }
    // Cosmetic lines: one pixel writer for all of them.
    const LinePattern& pattern = patternOf(window);
    wmPixelWriter px(window);
    const bool recording = wmRecordingForTest();
    for (int i = 0; i < count; ++i) {
        const wmPoint& a = ends[2 * i];
        const wmPoint& b = ends[2 * i + 1];
        if (recording)
            wmRecordSegment(a, b);
        const QPoint from(wmClampCoordinate(a.x), wmClampCoordinate(a.y));
        const QPoint to(wmClampCoordinate(b.x), wmClampCoordinate(b.y));
        const int64_t major = majorOf(from.x(), from.y(), to.x(), to.y());
        // Each segment starts its pattern at phase 0. Pen and phase are updated even without a
        // usable writer, so the state left behind does not depend on whether anything could be
        // drawn.
        if (px.ok())
            cosmeticSegment(px, pattern, from.x(), from.y(), to.x(), to.y(), 0, 0, major);
        window->penX = to.x();
        window->penY = to.y();
        window->dashPhase = static_cast<int>(major % pattern.period);
    }
    if (px.ok())
        wmShowDrawn(window, px.touched());
}

// The pattern starts at phase 0, whatever the window's earlier phase, and the pen is left at the
// last point. A single point draws one dot.
void wm_PolyLine(WindowRecord* window, const wmPoint* points, int count)
{
    // The point list is built only while recording, as it costs a string for every point.
    if (wmRecordingForTest())
        wmRecordCall("wm_PolyLine %d%s", count, points && count > 0 ? pointsText(points, count).c_str() : "");
    if (!window || !points || count < 1)
        return;
    std::vector<QPoint> path;
    path.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.emplace_back(wmClampCoordinate(points[i].x), wmClampCoordinate(points[i].y));
    window->penX = path.back().x();
    window->penY = path.back().y();
    window->dashPhase = static_cast<int>(drawPath(window, path.data(), path.size(), 0, false));
}

void wm_PaintPoly(WindowRecord* window, const wmPoint* points, int count)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_PaintPoly %d%s", count, points && count > 0 ? pointsText(points, count).c_str() : "");
    if (!window || !points || count < 3)
        return;
    const bool smooth = wmSmoothApplies(window);
    std::optional<wmSmoothPainter> smoothed;
    if (smooth)
        smoothed.emplace(window);
    QImage* image = smooth ? smoothed->image() : wmDrawTarget(window);
    if (!image)
        return;
    bool xorMode = false;
    const uint32_t word = wmPixelWord(window, &xorMode);
    // The box starts inside out so that the first vertex sets all four sides.
    int x0 = kWmFar, y0 = kWmFar, x1 = -kWmFar, y1 = -kWmFar;
    for (int i = 0; i < count; ++i) {
        x0 = std::min(x0, wmClampCoordinate(points[i].x));
        y0 = std::min(y0, wmClampCoordinate(points[i].y));
        x1 = std::max(x1, wmClampCoordinate(points[i].x));
        y1 = std::max(y1, wmClampCoordinate(points[i].y));
    }
    // The direct fill is tried first when not smoothing, and QPainter takes over only if it
    // answers false.
    if (smooth || !wmFillPolyDirect(window, image, points, count, word)) {
        QVarLengthArray<QPoint, 16> polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon.append(QPoint(wmClampCoordinate(points[i].x), wmClampCoordinate(points[i].y)));
        // A fill touches no pixel beyond its vertices' box.
        const QRect reach = QRect(QPoint(x0, y0), QPoint(x1, y1)).adjusted(-2, -2, 2, 2);
        // Destroyed at the end of this block, so the painter has finished before wmShowDrawn runs.
        std::optional<QPainter> own;
        if (!smooth) {
            own.emplace(image);
            wmPreparePainter(*own, window, reach);
        }
        QPainter& painter = smooth ? smoothed->begin(&reach) : *own;
        // A pen would add the outline's pixels to the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(word | 0xFF000000u));
        painter.drawPolygon(polygon.constData(), count, Qt::OddEvenFill);
    }
    wmShowDrawn(window, QRect(QPoint(x0, y0), QPoint(x1, y1)).adjusted(-1, -1, 1, 1).intersected(image->rect()));
}
