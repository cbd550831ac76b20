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
#include <limits>
#include <type_traits>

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

// A block of mapped points, coordinate by coordinate: the pixel point, its
// integer pixel, and its flags (kValid; kInside, a valid point inside the
// clip rectangle or on its edge).
constexpr unsigned char kValid = 1, kInside = 2;

struct Block {
    double x[kBlock];
    double y[kBlock];
    double depth[kBlock];
    int px[kBlock];
    int py[kBlock];
    unsigned char flags[kBlock];
};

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

    // Whether the next point may go to columnRun.
    bool inColumnRun() const { return runPending_ && !gapPending_; }

    // Points k, k + 1, ... of block b (data indices from base + k) while each
    // is valid, inside, and in the pending run's column, as emit takes them,
    // with the state in locals. Returns the index of the first point not
    // taken.
    int columnRun(const Block& b, int k, int m, int base)
    {
        int previousY = previousY_;
        int maxY = runMax_.py, minY = runMin_.py;
        int last = -1, maxK = -1, minK = -1;   // block indices of the new last point and extremes
        long long stepY = stepY_;
        double b0 = bounds_[0], b1 = bounds_[1], b2 = bounds_[2], b3 = bounds_[3];
        const int column = runColumn_;
        for (; k < m; ++k) {
            if (b.flags[k] != (kValid | kInside) || b.px[k] != column)
                break;
            const double x = b.x[k], y = b.y[k];
            const int py = b.py[k];
            b0 = std::min(b0, x);
            b1 = std::min(b1, y);
            b2 = std::max(b2, x);
            b3 = std::max(b3, y);
            // A point in the previous pixel changes nothing (and is no new
            // extreme); selected without a branch.
            const bool moved = py != previousY;
            const long long dy = static_cast<long long>(py) - previousY;
            last = moved ? k : last;
            stepY = moved ? dy : stepY;
            if (py > maxY) {
                maxY = py;
                maxK = k;
            }
            if (py < minY) {
                minY = py;
                minK = k;
            }
            previousY = py;
        }
        auto at = [&](int j) { return RunPoint{PixelPoint{b.x[j], b.y[j], b.depth[j]}, base + j, b.py[j]}; };
        if (last >= 0)
            runLast() = at(last);
        if (maxK >= 0)
            runMax_ = at(maxK);
        if (minK >= 0)
            runMin_ = at(minK);
        previousY_ = previousY;
        stepY_ = stepY;
        bounds_[0] = b0, bounds_[1] = b1, bounds_[2] = b2, bounds_[3] = b3;
        return k;
    }

    // p with its integer pixel (px, py). The common cases inline: the pixel
    // of the previous point, and the next point of a pending column run.
    void emit(const PixelPoint& p, int index, int px, int py)
    {
        bounds_[0] = std::min(bounds_[0], p.x);
        bounds_[1] = std::min(bounds_[1], p.y);
        bounds_[2] = std::max(bounds_[2], p.x);
        bounds_[3] = std::max(bounds_[3], p.y);
        if (!gapPending_) [[likely]] {
            if (runPending_ && px == runColumn_) {
                // Without branching on whether the point left the previous
                // pixel (py differs): it is written to the spare slot, which
                // becomes the run's last point only then. A point in the
                // previous pixel is no new extreme either.
                const bool moved = py != previousY_;
                RunPoint& spare = runSlots_[runCurrent_ ^ 1];
                spare = RunPoint{p, index, py};
                if (py > runMax_.py)
                    runMax_ = spare;
                if (py < runMin_.py)
                    runMin_ = spare;
                runCurrent_ ^= static_cast<int>(moved);
                const long long dy = static_cast<long long>(py) - previousY_;
                stepY_ = moved ? dy : stepY_;   // stepX_ stays 0 in a run
                previousY_ = py;
                return;
            }
            if (hasPrevious_ && px == previousX_ && py == previousY_)
                return;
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
                runLast() = k;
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
            runLast() = k;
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
            if (extreme->py != runEntryY_ && extreme->py != runLast().py)
                append(extreme->point, extreme->index);
        append(runLast().point, runLast().index);
        previousX_ = runColumn_;
        previousY_ = runLast().py;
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
    RunPoint runMin_{}, runMax_{};
    RunPoint runSlots_[2]{};   // the run's last point and a spare
    int runCurrent_ = 0;
    RunPoint& runLast() { return runSlots_[runCurrent_]; }
};

// The clip rectangle's sides as doubles (with no rectangle every valid point
// counts as inside).
struct ClipSides {
    double left, top, right, bottom;
};

using Pair = double __attribute__((vector_size(16)));
using Mask = long long __attribute__((vector_size(16)));   // a comparison of Pairs
using Ints = int __attribute__((vector_size(8)));

inline Pair load(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// 1/s when multiplying by it gives x/s for every x: s a power of two whose
// reciprocal is a normal number.
bool exactReciprocal(double s, double* r)
{
    int e = 0;
    if (!finite(s) || std::frexp(s, &e) != 0.5 || e < -1020 || e > 1020)
        return false;
    *r = 1.0 / s;
    return true;
}

// The forward mapping of a block of points. On linear axes the coordinates
// are scaled and the render transform applied here, two points at a time, in
// the forward mapping's order of operations (so the same doubles); a
// non-finite input makes the pixel non-finite, so one finiteness test per
// point decides as the mapping's tests do. Log axes go point by point through
// the shared mapping.
class BlockMap {
public:
    BlockMap(const ForwardMap& map, bool hasZ) : map_(map), hasZ_(hasZ)
    {
        const AxisTransforms* t = map.transforms;
        linear_ = map.logMode[0] == 0 && map.logMode[1] == 0 && map.logMode[2] == 0;
        std::memcpy(m_, t->renderTransform, sizeof m_);
        multiply_ = true;
        for (int j = 0; j < 3; ++j) {
            scale_[j] = t->renderScale[j];
            offset_[j] = t->renderOffset[j];
            multiply_ = exactReciprocal(scale_[j], &reciprocal_[j]) && multiply_;
        }
        // Without z data the third coordinate is the constant 0 scaled.
        const double v2 = 0.0 / scale_[2] - offset_[2];
        for (int r = 0; r < 4; ++r)
            zTerm_[r] = m_[8 + r] * v2;
        // w is the constant m[15] when nothing else reaches it (0 x finite
        // adds only zeros); w = 1 needs no division.
        const bool affine = m_[3] == 0.0 && m_[7] == 0.0 && (hasZ ? m_[11] == 0.0 : zTerm_[3] == 0.0) &&
                            m_[15] != 0.0 && finite(m_[15]);
        w_ = !affine ? 0 : m_[15] == 1.0 ? 1 : 2;
    }

    void map(const double* x, const double* y, const double* z, int n, const ClipSides& clip, Block& b) const
    {
        if (!linear_) {
            for (int k = 0; k < n; ++k) {
                PixelPoint p;
                const bool valid = map_.point(x[k], y[k], z ? z[k] : 0.0, &p);
                // An invalid point is made non-finite.
                put(b, k, valid ? p.x : std::numeric_limits<double>::quiet_NaN(), p.y, p.depth, clip);
            }
        } else if (multiply_) {
            dispatch<true>(x, y, z, n, clip, b);
        } else {
            dispatch<false>(x, y, z, n, clip, b);
        }
    }

private:
    // Point k (or k and k + 1) of the block with its flags and integer pixel
    // (pixelOf, and the low limit for NaN: never read for an invalid point).
    static void put(Block& b, int k, double px, double py, double depth, const ClipSides& clip)
    {
        b.x[k] = px;
        b.y[k] = py;
        b.depth[k] = depth;
        const bool ok = finite(px) & finite(py) & finite(depth);
        const bool in = (clip.left <= px) & (px <= clip.right) & (clip.top <= py) & (py <= clip.bottom);
        b.flags[k] = static_cast<unsigned char>(ok ? kValid | (in ? kInside : 0) : 0);
        b.px[k] = pixelOfAny(px);
        b.py[k] = pixelOfAny(py);
    }

    static void put(Block& b, int k, Pair px, Pair py, Pair depth, const ClipSides& clip)
    {
        store(b.x + k, px);
        store(b.y + k, py);
        store(b.depth + k, depth);
        const Mask ok = ((px - px) == 0.0) & ((py - py) == 0.0) & ((depth - depth) == 0.0);   // finite
        const Mask in = (clip.left <= px) & (px <= clip.right) & (clip.top <= py) & (py <= clip.bottom);
        const Mask flags = (ok & kValid) | (ok & in & kInside);
        b.flags[k] = static_cast<unsigned char>(flags[0]);
        b.flags[k + 1] = static_cast<unsigned char>(flags[1]);
        const Pair low{-kIntLimit, -kIntLimit}, high{kIntLimit, kIntLimit};
        const Pair cx = px > low ? px : low, cy = py > low ? py : low;
        const Ints ix = __builtin_convertvector(cx < high ? cx : high, Ints);
        const Ints iy = __builtin_convertvector(cy < high ? cy : high, Ints);
        b.px[k] = ix[0], b.px[k + 1] = ix[1];
        b.py[k] = iy[0], b.py[k + 1] = iy[1];
    }

    static int pixelOfAny(double v)
    {
        const double low = v > -kIntLimit ? v : -kIntLimit;
        return static_cast<int>(low < kIntLimit ? low : kIntLimit);
    }

    template <bool Multiply>
    void dispatch(const double* x, const double* y, const double* z, int n, const ClipSides& clip, Block& b) const
    {
        if (hasZ_)
            mapLinear<Multiply, true, 0>(x, y, z, n, clip, b);
        else if (w_ == 1)
            mapLinear<Multiply, false, 1>(x, y, z, n, clip, b);
        else if (w_ == 2)
            mapLinear<Multiply, false, 2>(x, y, z, n, clip, b);
        else
            mapLinear<Multiply, false, 0>(x, y, z, n, clip, b);
    }

    // Scaled coordinate j: v / scale - offset (the product by an exact
    // reciprocal is the same quotient).
    template <bool Multiply, class V>
    V scaled(V v, int j) const
    {
        if constexpr (Multiply)
            return v * reciprocal_[j] - offset_[j];
        else
            return v / scale_[j] - offset_[j];
    }

    // W: 0 the general w, 1 w = 1, 2 w = m[15]. V is a double or a Pair.
    template <bool Multiply, bool HasZ, int W, class V>
    void mapPoints(V xv, V yv, V zv, V& ox, V& oy, V& od) const
    {
        const double* m = m_;
        const V v0 = scaled<Multiply>(xv, 0);
        const V v1 = scaled<Multiply>(yv, 1);
        // The z terms: per point with z data, else the constants (a double
        // added to a Pair is added to both).
        using T = std::conditional_t<HasZ, V, double>;
        T t0, t1, t2, t3;
        if constexpr (HasZ) {
            const V v2 = scaled<Multiply>(zv, 2);
            t0 = m[8] * v2, t1 = m[9] * v2, t2 = m[10] * v2, t3 = m[11] * v2;
        } else {
            t0 = zTerm_[0], t1 = zTerm_[1], t2 = zTerm_[2], t3 = zTerm_[3];
        }
        const V h0 = m[0] * v0 + m[4] * v1 + t0 + m[12];
        const V h1 = m[1] * v0 + m[5] * v1 + t1 + m[13];
        od = m[2] * v0 + m[6] * v1 + t2 + m[14];
        if constexpr (W == 1) {
            ox = h0;
            oy = h1;
        } else if constexpr (W == 2) {
            ox = h0 / m[15];
            oy = h1 / m[15];
        } else {
            const V h3 = m[3] * v0 + m[7] * v1 + t3 + m[15];
            ox = h0 / h3;   // h3 = 0 gives a non-finite x (or NaN) as well
            oy = h1 / h3;
        }
    }

    template <bool Multiply, bool HasZ, int W>
    void mapLinear(const double* x, const double* y, const double* z, int n, const ClipSides& clip, Block& b) const
    {
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            Pair ox, oy, od;
            mapPoints<Multiply, HasZ, W>(load(x + k), load(y + k), HasZ ? load(z + k) : Pair{0.0, 0.0}, ox, oy, od);
            put(b, k, ox, oy, od, clip);
        }
        for (; k < n; ++k) {
            double ox, oy, od;
            mapPoints<Multiply, HasZ, W>(x[k], y[k], HasZ ? z[k] : 0.0, ox, oy, od);
            put(b, k, ox, oy, od, clip);
        }
    }

    const ForwardMap& map_;
    bool hasZ_;
    bool linear_ = false;
    bool multiply_ = false;
    int w_ = 0;
    double m_[16];
    double scale_[3], offset_[3], reciprocal_[3];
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
    // A point on a side is inside; without a rectangle every point is.
    constexpr double kAll = std::numeric_limits<double>::infinity();
    const ClipSides sides = clip ? ClipSides{static_cast<double>(clip->left), static_cast<double>(clip->top),
                                             static_cast<double>(clip->right), static_cast<double>(clip->bottom)}
                                 : ClipSides{-kAll, -kAll, kAll, kAll};
    // The previous point's flags (0: none valid since the last invalid one;
    // kValid alone: valid, outside the rectangle).
    unsigned char previousFlags = 0;
    PixelPoint previous{};
    Block block;
    for (int base = 0; base < count; base += kBlock) {
        const int m = std::min(kBlock, count - base);
        blockMap.map(x + base, y + base, z ? z + base : nullptr, m, sides, block);
        for (int k = 0; k < m; ++k) {
            if (previousFlags == (kValid | kInside) && buffer.inColumnRun()) {
                const int end = buffer.columnRun(block, k, m, base);
                if (end > k) {
                    previous = PixelPoint{block.x[end - 1], block.y[end - 1], block.depth[end - 1]};
                    k = end;
                    if (k == m)
                        break;
                }
            }
            const int i = base + k;
            buffer.setDataIndex(i);
            const unsigned char flags = block.flags[k];
            if (!(flags & kValid)) [[unlikely]] {
                buffer.invalidPoint();
                previousFlags = 0;
                continue;
            }
            const PixelPoint p{block.x[k], block.y[k], block.depth[k]};
            if ((flags & kInside) && previousFlags != kValid)
                buffer.emit(p, i, block.px[k], block.py[k]);   // nothing to clip
            else if (previousFlags & kValid)
                clipSegment(buffer, previous, p, i, *clip);
            previous = p;
            previousFlags = flags;
        }
    }
    return buffer.finish(points, indices, bounds);
}
