// gs_line_data_to_pixel (axes/axes_pixels.h): a polyline through the render
// transform with incremental clipping, gap markers and same-column thinning.
//
// Clipping: each segment from the previous valid point is clipped against the
// lines x = left, y = top, x = right, y = bottom in that order, moving the
// outside end to the intersection (x, y and depth interpolated). A segment
// that enters the rectangle emits a gap marker before its entry point.
//
// Thinning works on the points' integer pixels: a point in the pixel of the
// previous one is dropped; with the thinning flag, a unit step in y after a
// unit step in x (or the reverse) replaces the last point kept, so staircases
// collapse, and a run of points in one pixel column keeps only its entry
// point, its lowest and highest points and its exit point. A gap marker met
// while a column run is pending waits: it is dropped when the line comes back
// in the same column.
//
// The points are mapped a block at a time: on linear axes the render
// transform is applied in place (the same operations in the same order as
// the forward mapping, so the same doubles), and a segment whose two ends lie
// inside the clip rectangle skips the clipping. The run state keeps only the
// integer pixel of the previous point: outside a column run that point is the
// last one appended.
//
// The two buffers are host memory on the allocation list (an error frees
// them); the capacity is checked before every append.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_forward.h"
#include "axes/axes_pixels.h"
#include "axes/axes_renderdata.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

constexpr PixelPoint kGap{kInvalidPixel, kInvalidPixel, 0.0};
constexpr double kIntLimit = 2147483647.0;
constexpr int kBlock = 256;

// Truncated integer pixel of a finite coordinate, clamped to the int range
// (clamping first gives the same integer: the limits are integers).
inline int pixelOf(double v) { return static_cast<int>(std::clamp(v, -kIntLimit, kIntLimit)); }

inline bool finite(double v) { return std::fabs(v) <= DBL_MAX; }

// A point of a pending column run with its integer y.
struct RunPoint {
    PixelPoint point;
    int index;
    int py;
};

class LineBuffer {
public:
    LineBuffer(int count, const Rect* clip, bool thin) : count_(count), thin_(thin)
    {
        long capacity = 1500;
        if (clip)
            capacity = 3L * std::max(0L, static_cast<long>(clip->right) - clip->left);
        capacity_ = static_cast<int>(std::min<long>(capacity, std::max(count, 0)));
        points_ = static_cast<PixelPoint*>(nxMalloc(sizeof(PixelPoint) * static_cast<size_t>(std::max(capacity_, 1))));
        indices_ = static_cast<int*>(nxMalloc(sizeof(int) * static_cast<size_t>(std::max(capacity_, 1))));
    }
    // Frees the buffers unless they were handed out (also when an error unwinds).
    ~LineBuffer()
    {
        nxFree(points_);
        nxFree(indices_);
    }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void setDataIndex(int i) { at_ = i; }

    // An invalid data point: the pending column is flushed and a gap appended.
    void invalidPoint()
    {
        flushRun();
        gapPending_ = false;   // one marker stands for both
        append(kGap, -1);
        reset();
    }

    // The gap marker before a clipped entry point.
    void entryGap()
    {
        if (thin_ && runPending_)
            gapPending_ = true;
        else {
            append(kGap, -1);
            reset();
        }
    }

    void emit(const PixelPoint& p, int index) { emit(p, index, pixelOf(p.x), pixelOf(p.y)); }

    // p with its integer pixel (px, py). The common cases inline: the pixel
    // of the previous point, and the next point of a pending column run.
    void emit(const PixelPoint& p, int index, int px, int py)
    {
        bounds_[0] = std::min(bounds_[0], p.x);
        bounds_[1] = std::min(bounds_[1], p.y);
        bounds_[2] = std::max(bounds_[2], p.x);
        bounds_[3] = std::max(bounds_[3], p.y);
        if (!gapPending_) [[likely]] {
            if (hasPrevious_ && px == previousX_ && py == previousY_)
                return;
            if (runPending_ && px == runColumn_) {
                const RunPoint k{p, index, py};
                if (py > runMax_.py)
                    runMax_ = k;
                if (py < runMin_.py)
                    runMin_ = k;
                runLast_ = k;
                stepX_ = 0;
                stepY_ = static_cast<long long>(py) - previousY_;
                previousY_ = py;
                return;
            }
        }
        emitOther(p, index, px, py);
    }

private:
    [[gnu::noinline]] void emitOther(const PixelPoint& p, int index, int px, int py)
    {
        if (gapPending_) {
            gapPending_ = false;
            if (!(runPending_ && px == runColumn_)) {
                flushRun();
                append(kGap, -1);
                reset();
            }
        }
        if (hasPrevious_ && px == previousX_ && py == previousY_)
            return;
        if (!thin_ || !hasPrevious_) {
            appendKept(p, index, px, py);
            stepX_ = stepY_ = 0;
            return;
        }
        const long long dx = static_cast<long long>(px) - previousX_;
        const long long dy = static_cast<long long>(py) - previousY_;
        if (runPending_) {
            if (px == runColumn_) {
                const RunPoint k{p, index, py};
                if (py > runMax_.py)
                    runMax_ = k;
                if (py < runMin_.py)
                    runMin_ = k;
                runLast_ = k;
                previousY_ = py;
            } else {
                flushRun();
                appendKept(p, index, px, py);
            }
        } else if ((dx == 0 && (dy == 1 || dy == -1) && stepY_ == 0 && (stepX_ == 1 || stepX_ == -1)) ||
                   (dy == 0 && (dx == 1 || dx == -1) && stepX_ == 0 && (stepY_ == 1 || stepY_ == -1))) {
            // A staircase: the corner point is replaced.
            points_[n_ - 1] = p;
            indices_[n_ - 1] = index;
            previousX_ = px;
            previousY_ = py;
        } else if (dx == 0) {
            // The previous point (the last appended) enters the run.
            runPending_ = true;
            runColumn_ = px;
            runEntryY_ = previousY_;
            runMin_ = runMax_ = RunPoint{points_[n_ - 1], indices_[n_ - 1], previousY_};
            const RunPoint k{p, index, py};
            if (py > runMax_.py)
                runMax_ = k;
            if (py < runMin_.py)
                runMin_ = k;
            runLast_ = k;
            previousY_ = py;
        } else {
            appendKept(p, index, px, py);
        }
        stepX_ = dx;
        stepY_ = dy;
    }

public:
    int finish(PixelPoint** points, int** indices, double bounds[4])
    {
        flushRun();
        gapPending_ = false;   // nothing follows a deferred gap at the end
        std::memcpy(bounds, bounds_, sizeof bounds_);
        *points = points_;
        *indices = indices_;
        points_ = nullptr;
        indices_ = nullptr;
        return n_;
    }

private:
    void reset()
    {
        hasPrevious_ = false;
        runPending_ = false;
        stepX_ = stepY_ = 0;
    }

    void flushRun()
    {
        if (!runPending_)
            return;
        runPending_ = false;
        for (const RunPoint* extreme : {&runMax_, &runMin_})
            if (extreme->py != runEntryY_ && extreme->py != runLast_.py)
                append(extreme->point, extreme->index);
        append(runLast_.point, runLast_.index);
        previousX_ = runColumn_;
        previousY_ = runLast_.py;
    }

    void appendKept(const PixelPoint& p, int index, int px, int py)
    {
        append(p, index);
        previousX_ = px;
        previousY_ = py;
        hasPrevious_ = true;
    }

    void append(const PixelPoint& p, int index)
    {
        if (n_ >= capacity_) [[unlikely]]
            grow();
        points_[n_] = p;
        indices_[n_] = index;
        ++n_;
    }

    // capacity := trunc((count / (i + 1) + 0.1) x capacity), plus 2 when that
    // would not grow it.
    void grow()
    {
        const double wanted = std::trunc((static_cast<double>(count_) / (at_ + 1.0) + 0.1) * capacity_);
        long next = wanted < 2147483647.0 / 2 ? static_cast<long>(wanted) : 2147483647L / 2;
        if (next <= capacity_)
            next = static_cast<long>(capacity_) + 2;
        if (next > 2147483647L / static_cast<long>(sizeof(PixelPoint)))
            nxErrMsg(18);
        points_ = static_cast<PixelPoint*>(nxRealloc(points_, sizeof(PixelPoint) * static_cast<size_t>(next)));
        indices_ = static_cast<int*>(nxRealloc(indices_, sizeof(int) * static_cast<size_t>(next)));
        capacity_ = static_cast<int>(next);
    }

    int count_;
    bool thin_;
    int capacity_ = 0;
    int n_ = 0;
    int at_ = 0;
    PixelPoint* points_ = nullptr;
    int* indices_ = nullptr;
    double bounds_[4] = {32767.0, 32767.0, -32768.0, -32768.0};
    bool hasPrevious_ = false;
    int previousX_ = 0, previousY_ = 0;   // the previous point's pixel
    long long stepX_ = 0, stepY_ = 0;
    bool gapPending_ = false;
    bool runPending_ = false;
    int runColumn_ = 0;
    int runEntryY_ = 0;
    RunPoint runMin_{}, runMax_{}, runLast_{};
};

// A block of mapped points: the pixel point, whether it is valid and, when
// it is, its integer pixel.
struct Block {
    PixelPoint p[kBlock];
    int px[kBlock];
    int py[kBlock];
    bool valid[kBlock];
};

// The forward mapping of a block of points. On linear axes the coordinates
// are scaled and the render transform applied here in the forward mapping's
// order of operations; a non-finite input makes the pixel non-finite, so one
// finiteness test per point decides as the mapping's tests do. Log axes go
// point by point through the shared mapping.
class BlockMap {
public:
    BlockMap(const ForwardMap& map, bool hasZ) : map_(map), hasZ_(hasZ)
    {
        const AxisTransforms* t = map.transforms;
        linear_ = map.logMode[0] == 0 && map.logMode[1] == 0 && map.logMode[2] == 0;
        std::memcpy(m_, t->renderTransform, sizeof m_);
        for (int j = 0; j < 3; ++j) {
            scale_[j] = t->renderScale[j];
            offset_[j] = t->renderOffset[j];
        }
        // Without z data the third coordinate is the constant 0 scaled.
        const double v2 = 0.0 / scale_[2] - offset_[2];
        for (int r = 0; r < 4; ++r)
            zTerm_[r] = m_[8 + r] * v2;
        // w is the constant m[15] when nothing else reaches it (0 x finite
        // adds only zeros); w = 1 needs no division.
        affine_ = m_[3] == 0.0 && m_[7] == 0.0 && (hasZ ? m_[11] == 0.0 : zTerm_[3] == 0.0) && m_[15] != 0.0 &&
                  finite(m_[15]);
        unitW_ = affine_ && m_[15] == 1.0;
    }

    void map(const double* x, const double* y, const double* z, int n, Block& b) const
    {
        if (!linear_) {
            for (int k = 0; k < n; ++k)
                b.valid[k] = map_.point(x[k], y[k], z ? z[k] : 0.0, &b.p[k]);
        } else if (hasZ_) {
            mapLinear<true>(x, y, z, n, b);
        } else if (unitW_) {
            mapLinear<false, 1>(x, y, z, n, b);
        } else if (affine_) {
            mapLinear<false, 2>(x, y, z, n, b);
        } else {
            mapLinear<false, 0>(x, y, z, n, b);
        }
        for (int k = 0; k < n; ++k) {
            if (b.valid[k]) {
                b.px[k] = pixelOf(b.p[k].x);
                b.py[k] = pixelOf(b.p[k].y);
            }
        }
    }

private:
    // W: 0 the general w, 1 w = 1, 2 w = m[15].
    template <bool HasZ, int W = 0>
    void mapLinear(const double* x, const double* y, const double* z, int n, Block& b) const
    {
        const double* m = m_;
        for (int k = 0; k < n; ++k) {
            const double v0 = x[k] / scale_[0] - offset_[0];
            const double v1 = y[k] / scale_[1] - offset_[1];
            double t0, t1, t2, t3;
            if constexpr (HasZ) {
                const double v2 = z[k] / scale_[2] - offset_[2];
                t0 = m[8] * v2, t1 = m[9] * v2, t2 = m[10] * v2, t3 = m[11] * v2;
            } else {
                t0 = zTerm_[0], t1 = zTerm_[1], t2 = zTerm_[2], t3 = zTerm_[3];
            }
            const double h0 = m[0] * v0 + m[4] * v1 + t0 + m[12];
            const double h1 = m[1] * v0 + m[5] * v1 + t1 + m[13];
            const double h2 = m[2] * v0 + m[6] * v1 + t2 + m[14];
            PixelPoint p;
            if constexpr (W == 1) {
                p = PixelPoint{h0, h1, h2};
            } else if constexpr (W == 2) {
                p = PixelPoint{h0 / m[15], h1 / m[15], h2};
            } else {
                const double h3 = m[3] * v0 + m[7] * v1 + t3 + m[15];
                p = PixelPoint{h0 / h3, h1 / h3, h2};
            }
            // h3 = 0 gives a non-finite x (or NaN) as well.
            const bool ok = finite(p.x) && finite(p.y) && finite(p.depth);
            b.valid[k] = ok;
            b.p[k] = ok ? p : kGap;
        }
    }

    const ForwardMap& map_;
    bool hasZ_;
    bool linear_ = false;
    bool affine_ = false;
    bool unitW_ = false;
    double m_[16];
    double scale_[3], offset_[3];
    double zTerm_[4];
};

PixelPoint between(const PixelPoint& a, const PixelPoint& b, double t)
{
    return PixelPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.depth + t * (b.depth - a.depth)};
}

// Clips a..b against one line; side(p) < 0 is outside. False when wholly outside.
template <class Side>
bool clipAgainst(PixelPoint& a, PixelPoint& b, bool& startMoved, Side side)
{
    const double sa = side(a), sb = side(b);
    if (sa < 0.0 && sb < 0.0)
        return false;
    if (sa < 0.0) {
        a = between(a, b, sa / (sa - sb));
        startMoved = true;
    } else if (sb < 0.0) {
        b = between(a, b, sa / (sa - sb));
    }
    return true;
}

// The segment from the previous valid point to p (data index i) against the
// clip rectangle, its kept part emitted.
void clipSegment(LineBuffer& buffer, const PixelPoint& previous, const PixelPoint& p, int i, const Rect& r)
{
    PixelPoint a = previous, b = p;
    bool startMoved = false;
    const bool kept = clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return q.x - r.left; }) &&
                      clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return q.y - r.top; }) &&
                      clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return r.right - q.x; }) &&
                      clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return r.bottom - q.y; });
    if (kept) {
        if (startMoved) {
            buffer.entryGap();
            buffer.emit(a, i - 1);
        }
        buffer.emit(b, i);
    }
}

} // namespace

int gs_line_data_to_pixel(const double* x, const double* y, const double* z, GObject* axes, int count,
                          const Rect* clip, bool thin, PixelPoint** points, int** indices, double bounds[4])
{
    *points = nullptr;
    *indices = nullptr;
    const ForwardMap map(axes);
    const BlockMap blockMap(map, z != nullptr);
    LineBuffer buffer(count, clip, thin);
    // The clip rectangle's sides; a point on a side is inside.
    const double left = clip ? clip->left : 0.0, top = clip ? clip->top : 0.0;
    const double right = clip ? clip->right : 0.0, bottom = clip ? clip->bottom : 0.0;
    bool previousValid = false;
    bool previousInside = false;   // meaningful when previousValid
    PixelPoint previous{};
    Block block;
    for (int base = 0; base < count; base += kBlock) {
        const int m = std::min(kBlock, count - base);
        blockMap.map(x + base, y + base, z ? z + base : nullptr, m, block);
        for (int k = 0; k < m; ++k) {
            const int i = base + k;
            buffer.setDataIndex(i);
            if (!block.valid[k]) {
                buffer.invalidPoint();
                previousValid = false;
                continue;
            }
            const PixelPoint& p = block.p[k];
            if (!clip) {
                buffer.emit(p, i, block.px[k], block.py[k]);
            } else {
                const bool in = left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
                if (in && (!previousValid || previousInside))
                    buffer.emit(p, i, block.px[k], block.py[k]);   // nothing to clip
                else if (previousValid)
                    clipSegment(buffer, previous, p, i, *clip);
                previousInside = in;
            }
            previous = p;
            previousValid = true;
        }
    }
    return buffer.finish(points, indices, bounds);
}
