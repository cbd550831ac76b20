// Polygon pixmaps (platform/wm/polygon_pixmap.h): a scanline fill with exact
// crossings. Each row y meets the edges at rational x = num / den; the
// crossings of the edges whose y range holds y (lower end included, upper end
// excluded, so a vertex counts once) pair up by the even-odd rule, and each
// pair marks the columns ceil(first) .. floor(second). The outline's own
// pixels (a horizontal edge on the row, a crossing at a whole column, a
// vertex) are marked too, so a closed polygon's right and bottom pixels
// belong to it. All arithmetic is integer (128-bit where products of
// coordinates meet), so no coordinate of the int range overflows or rounds.
#include "platform/wm/polygon_pixmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/nx.h"

namespace {

using Wide = __int128;

// A crossing x = num / den with den > 0.
struct Crossing {
    Wide num;
    int64_t den;
};

bool before(const Crossing& a, const Crossing& b) { return a.num * b.den < b.num * a.den; }

Wide floorDiv(Wide num, int64_t den)
{
    Wide q = num / den;
    if ((num % den != 0) && (num < 0))
        --q;
    return q;
}

Wide ceilDiv(Wide num, int64_t den)
{
    Wide q = num / den;
    if ((num % den != 0) && (num > 0))
        ++q;
    return q;
}

// Whether every point lies on one line (or all coincide).
bool collinear(const wmPoint* p, int count)
{
    int other = -1;
    for (int i = 1; i < count; ++i)
        if (p[i].x != p[0].x || p[i].y != p[0].y) {
            other = i;
            break;
        }
    if (other < 0)
        return true;
    const int64_t dx = static_cast<int64_t>(p[other].x) - p[0].x, dy = static_cast<int64_t>(p[other].y) - p[0].y;
    for (int i = 1; i < count; ++i) {
        const int64_t ex = static_cast<int64_t>(p[i].x) - p[0].x, ey = static_cast<int64_t>(p[i].y) - p[0].y;
        if (static_cast<Wide>(dx) * ey != static_cast<Wide>(dy) * ex)
            return false;
    }
    return true;
}

} // namespace

size_t PolygonPixmapRowBytes(const Rect& r)
{
    const int64_t width = static_cast<int64_t>(r.right) - r.left + 1;
    return width > 0 ? static_cast<size_t>((width + 3) / 4 * 4) : 0;
}

uint8_t* AllocatePolygonPixmap(const wmPoint* points, int count, Rect* bounds)
{
    Rect r{0, 0, 0, 0};
    if (!points || count <= 0) {
        if (bounds)
            *bounds = r;
        return nullptr;
    }
    r = Rect{points[0].y, points[0].x, points[0].y, points[0].x};
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.right = std::max(r.right, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    if (bounds)
        *bounds = r;
    const size_t rows = static_cast<size_t>(static_cast<int64_t>(r.bottom) - r.top + 1);
    return static_cast<uint8_t*>(nxCalloc(rows, PolygonPixmapRowBytes(r)));
}

void FillInterpPoly(uint8_t* mask, const Rect& r, const wmPoint* points, int count)
{
    if (!mask || !points || count <= 0 || r.right < r.left || r.bottom < r.top || collinear(points, count))
        return;
    const size_t rowBytes = PolygonPixmapRowBytes(r);
    std::vector<Crossing> crossings;
    crossings.reserve(static_cast<size_t>(count));
    const int top = std::max(r.top, [&] {
        int m = points[0].y;
        for (int i = 1; i < count; ++i)
            m = std::min(m, points[i].y);
        return m;
    }());
    const int bottom = std::min(r.bottom, [&] {
        int m = points[0].y;
        for (int i = 1; i < count; ++i)
            m = std::max(m, points[i].y);
        return m;
    }());
    for (int64_t y = top; y <= bottom; ++y) {
        uint8_t* row = mask + static_cast<size_t>(r.bottom - y) * rowBytes;
        // Marks columns from..to (clamped to the Rect).
        const auto mark = [&](Wide from, Wide to) {
            from = std::max<Wide>(from, r.left);
            to = std::min<Wide>(to, r.right);
            if (from <= to)
                std::memset(row + static_cast<size_t>(from - r.left), 1, static_cast<size_t>(to - from + 1));
        };
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const wmPoint& a = points[i];
            const wmPoint& b = points[(i + 1) % count];
            const int64_t ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
            if (y < ylo || y > yhi)
                continue;
            if (a.y == b.y) {
                mark(std::min(a.x, b.x), std::max(a.x, b.x));
                continue;
            }
            // x = a.x + (y - a.y)(b.x - a.x) / (b.y - a.y)
            int64_t den = static_cast<int64_t>(b.y) - a.y;
            Wide num = static_cast<Wide>(a.x) * den + static_cast<Wide>(y - a.y) * (static_cast<int64_t>(b.x) - a.x);
            if (den < 0) {
                den = -den;
                num = -num;
            }
            if (num % den == 0)
                mark(num / den, num / den);
            if (y < yhi)
                crossings.push_back(Crossing{num, den});
        }
        std::sort(crossings.begin(), crossings.end(), before);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            mark(ceilDiv(crossings[k].num, crossings[k].den), floorDiv(crossings[k + 1].num, crossings[k + 1].den));
    }
}
