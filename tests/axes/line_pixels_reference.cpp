// A plain form of the line's data-to-pixel conversion, kept by the tests as
// the reference the library's fast path must match point for point: every
// point through ForwardMap::point, each segment clipped against the four
// sides in turn, then the same-column thinning on the integer pixels, all
// one point at a time.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/axes_forward.h"
#include "axes/axes_pixels.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "line_pixels_reference.h"

namespace {

// Turns data points into a growable pixel array with a parallel index array, in which gap markers
// (index -1) separate the pieces of a line. The driver at the end maps each point, clips the
// segment from its predecessor and feeds what is left to LineBuffer, which drops repeated pixels
// and, when thinning, holds back a vertical run until the line leaves its column. The effect of a
// point thus depends on the state its predecessors left. Each gap written resets that state, and
// finish must come last to flush the pending run and hand over the arrays.
constexpr PixelPoint kGap{kInvalidPixel, kInvalidPixel, 0.0};

// Truncated integer pixel of a point (its coordinates are finite).
int pixelOf(double v)
{
    // Truncation goes toward zero, so -0.7 and 0.7 share pixel 0. The clamp precedes the cast
    // because casting an out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

struct Kept {
    PixelPoint point;
    int index;
    int px, py;
};

class LineBuffer {
public:
    LineBuffer(int count, const Rect* clip, bool thin) : count_(count), thin_(thin)
    {
        long capacity = 1500;
        // Three slots per column of the clip rectangle: left 10 and right 110 give 300, which the
        // point count may then lower. An inverted rectangle gives 0, from which grow can still
        // enlarge.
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
        // While a run is pending the marker has to wait, since emit drops it if the line comes
        // back in the same column.
        if (thin_ && runPending_)
            gapPending_ = true;
        else {
            append(kGap, -1);
            reset();
        }
    }

    void emit(const PixelPoint& p, int index)
    {
        // The bounds also take in points that are then dropped as repeats or thinned away, but not
        // gap markers.
        bounds_[0] = std::min(bounds_[0], p.x);
        bounds_[1] = std::min(bounds_[1], p.y);
        bounds_[2] = std::max(bounds_[2], p.x);
        bounds_[3] = std::max(bounds_[3], p.y);
        const Kept k{p, index, pixelOf(p.x), pixelOf(p.y)};
        if (gapPending_) {
            gapPending_ = false;
            if (!(runPending_ && k.px == runColumn_)) {
                flushRun();
                append(kGap, -1);
                reset();
            }
        }
        // Applies without thinning too: the first point on a pixel stays, and the recorded step is
        // left alone.
        if (hasPrevious_ && k.px == previous_.px && k.py == previous_.py)
            return;
        if (!thin_ || !hasPrevious_) {
            appendKept(k);
            stepX_ = stepY_ = 0;
            return;
        }
        // Widened before subtracting, because the difference of two clamped pixels can exceed int.
        const long long dx = static_cast<long long>(k.px) - previous_.px, dy = static_cast<long long>(k.py) - previous_.py;
        if (runPending_) {
            if (k.px == runColumn_) {
                if (k.py > runMax_.py)
                    runMax_ = k;
                if (k.py < runMin_.py)
                    runMin_ = k;
                runLast_ = k;
                previous_ = k;
            } else {
                flushRun();
                appendKept(k);
            }
        } else if ((dx == 0 && std::llabs(dy) == 1 && stepY_ == 0 && std::llabs(stepX_) == 1) ||
                   (dy == 0 && std::llabs(dx) == 1 && stepX_ == 0 && std::llabs(stepY_) == 1)) {
            // A staircase: the corner point is replaced.
            points_[n_ - 1] = k.point;
            // From (5,5) through (6,5) to (6,6), the steps (1,0) and (0,1) make the last point
            // overwrite (6,5); a following (7,6) overwrites (6,6) in turn. The first point after a
            // gap is not overwritten, as its step is zero.
            indices_[n_ - 1] = k.index;
            previous_ = k;
        } else if (dx == 0) {
            runPending_ = true;
            runColumn_ = k.px;
            // The entry point is already stored; it is kept here so that flushRun can compare rows
            // with it.
            runEntry_ = runMin_ = runMax_ = previous_;
            if (k.py > runMax_.py)
                runMax_ = k;
            if (k.py < runMin_.py)
                runMin_ = k;
            runLast_ = k;
            previous_ = k;
        } else {
            appendKept(k);
        }
        stepX_ = dx;
        stepY_ = dy;
    }

    int finish(PixelPoint** points, int** indices, double bounds[4])
    {
        flushRun();
        gapPending_ = false;   // nothing follows a deferred gap at the end
        // The size must come from the member, since the parameter is only a pointer.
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

    // Rows 10, 25, 40, 5, 20 in one column: 10 is already stored, 40, 5 and 20 are appended, and
    // 25 vanishes. The largest row goes before the smallest whichever was reached first, so
    // indices need not ascend.
    void flushRun()
    {
        if (!runPending_)
            return;
        runPending_ = false;
        for (const Kept* extreme : {&runMax_, &runMin_})
            if (extreme->py != runEntry_.py && extreme->py != runLast_.py)
                append(extreme->point, extreme->index);
        append(runLast_.point, runLast_.index);
        previous_ = runLast_;
    }

    void appendKept(const Kept& k)
    {
        append(k.point, k.index);
        previous_ = k;
        hasPrevious_ = true;
    }

    void append(const PixelPoint& p, int index)
    {
        if (n_ >= capacity_)
            grow();
        points_[n_] = p;
        indices_[n_] = index;
        ++n_;
    }

    // capacity := trunc((count / (i + 1) + 0.1) x capacity), plus 2 when that
    // would not grow it.
    void grow()
    {
        // With 3000 points, index 1499 and capacity 1500 this gives 2.1 x 1500 = 3150. With 4
        // points, index 3 and capacity 4 it gives 4, no growth, so the next step makes it 6.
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
    // Smallest x and y, then largest x and y; with no point emitted these inverted values are
    // returned.
    double bounds_[4] = {32767.0, 32767.0, -32768.0, -32768.0};
    bool hasPrevious_ = false;
    Kept previous_{};
    long long stepX_ = 0, stepY_ = 0;
    // Set only while a run is pending.
    bool gapPending_ = false;
    bool runPending_ = false;
    int runColumn_ = 0;
    Kept runEntry_{}, runMin_{}, runMax_{}, runLast_{};
};

bool inside(const PixelPoint& p, const Rect& r)
{
    // Edges count as inside, in line with clipAgainst, which keeps a side value of 0.
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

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
        // With left 10, a.x 4 and b.x 16 the side values are -6 and 6, so t is 0.5 and a.x becomes
        // 10. The signs differ here, so the divisor is not zero.
        a = between(a, b, sa / (sa - sb));
        startMoved = true;
    } else if (sb < 0.0) {
        b = between(a, b, sa / (sa - sb));
    }
    return true;
}

} // namespace

int referenceLineDataToPixel(const double* x, const double* y, const double* z, GObject* axes, int count,
                          const Rect* clip, bool thin, PixelPoint** points, int** indices, double bounds[4])
{
    *points = nullptr;
    *indices = nullptr;
    const ForwardMap map(axes);
    LineBuffer buffer(count, clip, thin);
    bool previousValid = false;
    PixelPoint previous{};
    for (int i = 0; i < count; ++i) {
        // Must precede any append for this point, because grow estimates the final size from it.
        buffer.setDataIndex(i);
        PixelPoint p;
        if (!map.point(x[i], y[i], z ? z[i] : 0.0, &p)) {
            buffer.invalidPoint();
            previousValid = false;
            continue;
        }
        if (!clip) {
            buffer.emit(p, i);
        } else if (!previousValid) {
            // An outside point emits nothing here; the next segment is clipped from it and
            // supplies the entry point.
            if (inside(p, *clip))
                buffer.emit(p, i);
        } else {
            // Clipping works on copies, so the next segment still starts from the unclipped point.
            PixelPoint a = previous, b = p;
            bool startMoved = false;
            const Rect& r = *clip;
            const bool kept =
                clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return q.x - r.left; }) &&
                clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return q.y - r.top; }) &&
                clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return r.right - q.x; }) &&
                clipAgainst(a, b, startMoved, [&](const PixelPoint& q) { return r.bottom - q.y; });
            if (kept) {
                // An unmoved start was inside and has already been emitted. A moved one carries
                // the index of the point it was clipped from.
                if (startMoved) {
                    buffer.entryGap();
                    buffer.emit(a, i - 1);
                }
                buffer.emit(b, i);
            }
        }
        previous = p;
        previousValid = true;
    }
    return buffer.finish(points, indices, bounds);
}
