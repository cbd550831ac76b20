// Colour-mapped fills, lines and texture-mapped triangles
// (platform/wm/drawing_interp.h).
#include "platform/wm/drawing_interp.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/wm/drawing_private.h"
#include "platform/wm/region_record.h"

namespace {

// Draws figures whose colour varies by pixel, looked up in a colormap. Each entry point logs its
// call, checks its arguments, turns the colormap into packed words, and then opens a ColorWriter,
// which does the clipping, the draw mode and the final repaint. Filled figures first render the
// polygon into a mask, so that shape and colour are worked out separately: the mask says which
// pixels to paint, and the loop computes a colormap position for each.
uint32_t channel(double v)
{
    // Written as a negated test so that NaN ends here too and never reaches the rounding.
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return static_cast<uint32_t>(std::lround(v * 255.0));
}

// The colormap of a table as 0xRRGGBB words (empty without entries).
std::vector<uint32_t> colormapWords(ColortablePtr table)
{
    std::vector<uint32_t> words;
    const int n = get_ColortablePtr_colormap_length(table);
    const double* data = get_ColortablePtr_colormap_data(table);
    if (n <= 0 || !data)
        return words;
    words.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        words[k] = channel(data[k]) << 16 | channel(data[n + k]) << 8 | channel(data[2 * n + k]);
    // The data is column-major: all n reds, then n greens, then n blues. An entry of (1, 0.5, 0)
    // packs to 0xFF8000, since 127.5 rounds up to 128.
    return words;
}

// Truncates and clamps to 0 .. n - 1, so the result can index the map directly when n is at least
// 1. With n = 64, 63.9 and 64 both give 63, and -0.5 gives 0. The range tests come before the
// cast, which is undefined for values an int cannot hold.
int entryOf(double v, int n)
{
    if (!(v >= 0.0))
        return 0;   // NaN and below the colormap
    if (v >= n)
        return n - 1;
    return static_cast<int>(v);
}

// Writes pixels of varying colour into the target inside the clip, in the
// window's draw mode.
class ColorWriter {
public:
    // Borrows the window's image and clip region, so neither may be replaced while the writer
    // lives. Callers must test ok() first: it is false without a target or when the clip leaves no
    // pixel.
    explicit ColorWriter(WindowRecord* window) : fWindow(window)
    {
        fImage = wmDrawTarget(window);
        if (!fImage)
            return;
        fBounds = fImage->rect();
        if (window->clipRegion) {
            fClip = &window->clipRegion->region;
            fBounds = fBounds.intersected(fClip->boundingRect());
            // A region of one rectangle equals its bounding box, so the test against fBounds is
            // enough and put skips the slower contains().
            fSimple = fClip->rectCount() <= 1;
        }
        fXor = window->drawMode == wmDRAW_XOR;
        fPaintBackground = window->drawMode == wmDRAW_BACKGROUND;
        if (fXor || fPaintBackground)
            fBackground = channel(window->xorBackground[0]) << 16 | channel(window->xorBackground[1]) << 8 |
                          channel(window->xorBackground[2]);
        if (fBounds.isEmpty())
            fImage = nullptr;
    }
    bool ok() const { return fImage != nullptr; }
    const QRect& bounds() const { return fBounds; }
    void put(int x, int y, uint32_t rgb)
    {
        if (x < fBounds.left() || x > fBounds.right() || y < fBounds.top() || y > fBounds.bottom())
            return;
        if (fClip && !fSimple && !fClip->contains(QPoint(x, y)))
            return;
        uint32_t& p = reinterpret_cast<uint32_t*>(fImage->scanLine(y))[x];
        if (fPaintBackground)
            rgb = fBackground;
        // Exclusive-or leaves the top byte alone; other modes set it to opaque. With red on a
        // white background the operand is 0x00FFFF: a white pixel turns red, and a second put
        // turns it white again. A figure must therefore put each pixel only once.
        p = fXor ? (p ^ ((rgb ^ fBackground) & 0xFFFFFFu)) : (0xFF000000u | rgb);
        fTouched = fTouched.united(QRect(x, y, 1, 1));
    }
    // The repaint happens here, once per figure, for the box around all pixels written. This also
    // covers early returns after the writer was opened.
    ~ColorWriter()
    {
        if (fImage)
            wmShowDrawn(fWindow, fTouched);
    }
    // A copy would repaint a second time from its own destructor.
    ColorWriter(const ColorWriter&) = delete;
    ColorWriter& operator=(const ColorWriter&) = delete;

private:
    WindowRecord* fWindow;
    QImage* fImage = nullptr;
    const QRegion* fClip = nullptr;
    bool fSimple = true;
    bool fXor = false;
    bool fPaintBackground = false;   // draw mode 1: every pixel in the background colour
    uint32_t fBackground = 0;
    QRect fBounds;
    QRect fTouched;
};

// The pixels wm_PaintPoly fills (within area), as a mask of area's size: the
// same aliased, even-odd fill, shifted by whole pixels.
QImage polygonMask(const wmPoint* points, int count, const QRect& area)
{
    // Only area is allocated, not the whole target. Painted pixels become non-zero and the rest
    // stay 0, which is what the callers test.
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(wmClampCoordinate(points[i].x), wmClampCoordinate(points[i].y));
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Moves area's top-left corner to the mask's (0, 0), so callers subtract the same offsets when
    // reading it.
    painter.translate(-area.left(), -area.top());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    return mask;
}

// The area a polygon may cover inside the writer's bounds.
QRect polygonArea(const wmPoint* points, int count, const QRect& bounds)
{
    // Starts from reversed extremes so that the first point sets all four. The corners are
    // inclusive, and the points are clamped as in polygonMask so that area and mask agree.
    int x0 = kWmFar, y0 = kWmFar, x1 = -kWmFar, y1 = -kWmFar;
    for (int i = 0; i < count; ++i) {
        x0 = std::min(x0, wmClampCoordinate(points[i].x));
        y0 = std::min(y0, wmClampCoordinate(points[i].y));
        x1 = std::max(x1, wmClampCoordinate(points[i].x));
        y1 = std::max(y1, wmClampCoordinate(points[i].y));
    }
    return QRect(QPoint(x0, y0), QPoint(x1, y1)).intersected(bounds);
}

std::string pointsText(const wmPoint* points, int count)
{
    std::string text;
    // The null test matters because calls are logged before their arguments are checked.
    for (int i = 0; i < count && points; ++i)
        text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    return text;
}

std::string valuesText(const double* values, int count)
{
    std::string text;
    char buffer[32];
    for (int i = 0; i < count && values; ++i) {
        std::snprintf(buffer, sizeof buffer, " %g", values[i]);
        text += buffer;
    }
    return text;
}

struct RowCross {
    double x, v;
};

// The value at pixel centre xc on a row from its sorted edge crossings: inside
// a pair, across it; elsewhere the nearest crossing's.
double rowValue(const std::vector<RowCross>& c, double xc)
{
    // Needs a non-empty, sorted list. With crossings at x 10 (value 0) and x 20 (value 8), the
    // centre 12.5 is a quarter of the way across and gives 2.
    for (size_t k = 0; k + 1 < c.size(); k += 2)
        if (xc >= c[k].x && xc <= c[k + 1].x) {
            const double w = c[k + 1].x - c[k].x;
            return w > 0 ? c[k].v + (xc - c[k].x) / w * (c[k + 1].v - c[k].v) : c[k].v;
        }
    // The mask and these crossings are computed separately, so a painted pixel's centre can fall
    // just outside every pair. It takes the nearest crossing's value rather than extrapolating.
    double best = c.front().v, distance = std::fabs(c.front().x - xc);
    for (const RowCross& r : c)
        if (std::fabs(r.x - xc) < distance) {
            distance = std::fabs(r.x - xc);
            best = r.v;
        }
    return best;
}

} // namespace

void wm_FillInterpPoly(WindowRecord* window, const wmPoint* points, int count, const double* values,
                       ColortablePtr table)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_FillInterpPoly %d%s v%s", count, pointsText(points, count).c_str(),
                     valuesText(values, count).c_str());
    if (!window || !points || !values || count < 3)
        return;
    const std::vector<uint32_t> map = colormapWords(table);
    if (map.empty())
        return;
    ColorWriter writer(window);
    if (!writer.ok())
        return;
    const QRect area = polygonArea(points, count, writer.bounds());
    if (area.isEmpty())
        return;
    const QImage mask = polygonMask(points, count, area);
    const int n = static_cast<int>(map.size());
    std::vector<RowCross> crossings;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Vertices are whole numbers, so a row sampled at its centre never passes through one.
        // Each row thus meets a closed outline an even number of times, as the pairing in rowValue
        // needs.
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const wmPoint& a = points[i];
            const wmPoint& b = points[(i + 1) % count];
            const double ya = wmClampCoordinate(a.y), yb = wmClampCoordinate(b.y);
            if (ya == yb || yc < std::min(ya, yb) || yc >= std::max(ya, yb))
                continue;
            // The same fraction places the crossing and blends the vertex values. For an edge from
            // (0, 0) with value 2 to (8, 4) with value 6, row 1 has yc 1.5 and t 0.375, giving x 3
            // and value 3.5.
            const double t = (yc - ya) / (yb - ya);
            const double xa = wmClampCoordinate(a.x), xb = wmClampCoordinate(b.x);
            crossings.push_back(RowCross{xa + t * (xb - xa), values[i] + t * (values[(i + 1) % count] - values[i])});
        }
        if (crossings.empty())
            continue;
        std::sort(crossings.begin(), crossings.end(), [](const RowCross& p, const RowCross& q) { return p.x < q.x; });
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y - area.top()));
        for (int x = area.left(); x <= area.right(); ++x)
            if (row[x - area.left()] != 0)
                writer.put(x, y, map[static_cast<size_t>(entryOf(rowValue(crossings, x + 0.5), n))]);
    }
}

void wm_DrawInterpPoly(WindowRecord* window, const wmPoint* points, int count, const double* values,
                       ColortablePtr table)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_DrawInterpPoly %d%s v%s", count, pointsText(points, count).c_str(),
                     valuesText(values, count).c_str());
    if (!window || !points || !values || count < 2)
        return;
    const std::vector<uint32_t> map = colormapWords(table);
    if (map.empty())
        return;
    ColorWriter writer(window);
    if (!writer.ok())
        return;
    const int n = static_cast<int>(map.size());
    const int64_t x0 = wmClampCoordinate(points[0].x), y0 = wmClampCoordinate(points[0].y);
    const int64_t x1 = wmClampCoordinate(points[1].x), y1 = wmClampCoordinate(points[1].y);
    const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    // Each pass advances the longer axis by one, so steps + 1 passes cover both ends. When the two
    // points coincide this is 0: one pixel is drawn, and the division below is avoided.
    const int64_t steps = std::max(dx, dy);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int64_t x = x0, y = y0, error = dx - dy;
    for (int64_t k = 0; k <= steps; ++k) {
        const double v = steps > 0 ? values[0] + static_cast<double>(k) / static_cast<double>(steps) * (values[1] - values[0])
                                   : values[0];
        writer.put(static_cast<int>(x), static_cast<int>(y), map[static_cast<size_t>(entryOf(v, n))]);
        // Taken once, before either update, so that both tests judge the same error. From (0, 0)
        // to (4, 2) the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
        const int64_t e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x += sx;
        }
        if (e2 < dx) {
            error += dx;
            y += sy;
        }
    }
}

void wm_WarpTriangle(WindowRecord* window, const wmPoint* points, int count, const int32_t* indexData, int rows,
                     int columns, const double uv[6], ColortablePtr table)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_WarpTriangle %d%s %dx%d uv%s", count, pointsText(points, count).c_str(), rows, columns,
                     valuesText(uv, 2 * std::min(count, 3)).c_str());
    if (!window || !points || count != 3 || !indexData || !uv || rows <= 0 || columns <= 0)
        return;
    const std::vector<uint32_t> map = colormapWords(table);
    if (map.empty())
        return;
    ColorWriter writer(window);
    if (!writer.ok())
        return;
    const QRect area = polygonArea(points, count, writer.bounds());
    if (area.isEmpty())
        return;
    // (x, y) -> (u, v): the affine map through the three vertices.
    const double x0 = points[0].x, y0 = points[0].y;
    const double ax = points[1].x - x0, ay = points[1].y - y0;
    const double bx = points[2].x - x0, by = points[2].y - y0;
    const double det = ax * by - ay * bx;
    // Zero means the three vertices lie on one line; the weights below divide by it.
    if (det == 0.0)
        return;
    const QImage mask = polygonMask(points, count, area);
    const int n = static_cast<int>(map.size());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y - area.top()));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x - area.left()] == 0)
                continue;
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Vertices (0,0), (4,0), (0,4) give det 16. Pixel (1, 0) has its centre at (1.5, 0.5),
            // so s is 0.375 and t 0.125; with uv (0,0), (8,0), (0,8) that is u 3, v 1: column 3 of
            // row 1.
            const double s = (px * by - py * bx) / det;   // weight of vertex 1
            const double t = (ax * py - ay * px) / det;   // weight of vertex 2
            const double u = uv[0] + s * (uv[2] - uv[0]) + t * (uv[4] - uv[0]);
            const double v = uv[1] + s * (uv[3] - uv[1]) + t * (uv[5] - uv[1]);
            // The inner clamp brings u into a range an int can hold before the cast; the outer one
            // then picks a real column, so u equal to columns reads the last. NaN is caught first
            // because clamping would not remove it.
            const int c = std::clamp(std::isnan(u) ? 0 : static_cast<int>(std::clamp(u, -1.0, 1.0 * columns)), 0, columns - 1);
            const int r = std::clamp(std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1.0, 1.0 * rows)), 0, rows - 1);
            // The index data is row-major, unlike the colormap; the product is formed in size_t so
            // that large images do not overflow int.
            const int32_t index = indexData[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
            // Leaves the target pixel as it was. The test has to come before entryOf, which would
            // turn this negative number into entry 0 and paint it.
            if (index == -32768)
                continue;
            writer.put(x, y, map[static_cast<size_t>(entryOf(index, n))]);
        }
    }
}
