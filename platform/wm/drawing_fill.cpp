// The aliased even-odd fill of a small polygon written straight into the
// target's pixels, without a painter. It covers exactly the pixels the
// raster painter's aliased fill covers for integer vertices: each row y is
// sampled at y + 0.5; an edge from a (lower y) to b crosses rows a.y ..
// b.y - 1 at a 16.16 fixed-point x that starts half a pixel right of a.x,
// steps by the slope truncated to 16.16 and is sampled at its first row's
// centre; the crossings of a row, sorted, pair up, and a pair [x0, x1) fills
// the pixels from floor(x0) to floor(x1) - 1.
#include "platform/wm/drawing_private.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kMaxVertices = 16;
constexpr int64_t kHalf = 1 << 15;   // 0.5 in 16.16

struct Edge {
    int top, bottom;   // the rows it crosses
    int64_t x;         // 16.16 at row `top`
    int64_t step;      // 16.16 per row
};

std::atomic<long> gDirectFills{0};

} // namespace

bool wmFillPolyDirect(WindowRecord* window, QImage* image, const wmPoint* points, int count, uint32_t word)
{
    if (!window || !image || !points || count < 3 || count > kMaxVertices || window->drawMode == wmDRAW_XOR)
        return false;
    QRect bounds = image->rect();
    if (window->clipRegion) {
        const QRegion& clip = window->clipRegion->region;
        if (clip.rectCount() > 1)
            return false;
        bounds = bounds.intersected(clip.boundingRect());
    }
    int x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    // Only polygons well inside the target and the clip: no clipping here.
    if (bounds.isEmpty() || bounds.right() > 16383 || bounds.bottom() > 16383 || x0 < bounds.left() || x1 > bounds.right() || y0 < bounds.top() || y1 > bounds.bottom())
        return false;
    Edge edges[kMaxVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        wmPoint a = points[i], b = points[i + 1 < count ? i + 1 : 0];
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        Edge& e = edges[n++];
        e.top = a.y;
        e.bottom = b.y - 1;
        e.x = (static_cast<int64_t>(a.x) << 16) + kHalf;
        e.step = 0;
        if (a.x != b.x) {
            const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
            e.step = static_cast<int32_t>(slope * 65536.0);
            e.x += (e.step * kHalf) >> 16;
        }
    }
    auto* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    int64_t cross[kMaxVertices];
    for (int y = y0; y < y1; ++y) {
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            if (y < e.top || y > e.bottom)
                continue;
            const int64_t x = e.x + static_cast<int64_t>(y - e.top) * e.step;
            int at = k++;
            while (at > 0 && cross[at - 1] > x) {
                cross[at] = cross[at - 1];
                --at;
            }
            cross[at] = x;
        }
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<qsizetype>(y) * stride);
        for (int p = 0; p + 1 < k; p += 2) {
            // Within the polygon's columns (held there for safety only).
            const int64_t from = std::max<int64_t>(cross[p] >> 16, x0);
            const int64_t to = std::min<int64_t>(cross[p + 1] >> 16, x1);
            for (int64_t x = from; x < to; ++x)
                row[x] = word;
        }
    }
    gDirectFills.fetch_add(1, std::memory_order_relaxed);
    return true;
}

long wmDirectFillsForTest() { return gDirectFills.load(); }
