// Selection handles (figure/selection_handles.h).
#include "figure/selection_handles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "axes/axes_pixels.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"

namespace {

constexpr int kHalfSize = 4;
constexpr int kStartCapacity = 10;
constexpr int kGrowth = 10;
constexpr int16_t kInvalid = -32768;
constexpr int kPixelLimit = 32767;

[[noreturn]] void outOfMemory() { nxErrMsg(18); }

// A pixel coordinate from an int: clamped into the 16-bit range.
int16_t pixelFromInt(int v) { return static_cast<int16_t>(std::clamp(v, -kPixelLimit, kPixelLimit)); }

// A pixel point from two ints; (-32768, -32768) stays the invalid mark.
Point pixelPoint(int x, int y)
{
    if (x == kInvalid && y == kInvalid)
        return Point{kInvalid, kInvalid};
    return Point{pixelFromInt(y), pixelFromInt(x)};
}

// A pixel point from a projected point: clamped, then truncated toward zero;
// a NaN coordinate or the invalid point gives the invalid mark.
Point pixelPoint(const PixelPoint& p)
{
    if (std::isnan(p.x) || std::isnan(p.y) || (p.x == -32768.0 && p.y == -32768.0))
        return Point{kInvalid, kInvalid};
    const double x = std::clamp(p.x, -static_cast<double>(kPixelLimit), static_cast<double>(kPixelLimit));
    const double y = std::clamp(p.y, -static_cast<double>(kPixelLimit), static_cast<double>(kPixelLimit));
    return Point{static_cast<int16_t>(y), static_cast<int16_t>(x)};
}

// A new block of n elements holding the first keep of old (zeros after them
// when zero is set), or null when memory runs out.
template <typename T>
T* regrown(const T* old, int keep, int n, bool zero)
{
    T* block = static_cast<T*>(utMalloc(sizeof(T) * static_cast<size_t>(n)));
    if (!block)
        return nullptr;
    const int kept = std::min(keep, n);
    if (old && kept > 0)
        std::memcpy(block, old, sizeof(T) * static_cast<size_t>(kept));
    if (zero && n > kept)
        std::memset(block + kept, 0, sizeof(T) * static_cast<size_t>(n - kept));
    return block;
}

// Room for one more point: the capacity grows by 10 when full.
void makeRoom(SelectionHandles* s)
{
    if (s->count < s->capacity)
        return;
    if (s->capacity > INT_MAX - kGrowth)
        outOfMemory();
    s->reserve(s->capacity + kGrowth);
}

int64_t keyOf(Point p) { return static_cast<int64_t>(p.h) << 16 | static_cast<uint16_t>(p.v); }

void paintSquare(WindowRecord* window, Point p, int half)
{
    wm_PaintRect(window, Rect{p.v - half, p.h - half, p.v + half, p.h + half});
}

} // namespace

void SelectionHandles::init(GObject* object)
{
    points = nullptr;
    count = 0;
    capacity = 0;
    half = kHalfSize;
    owner = object;
    mode = shMODE_NONE;
    lastBounds = Rect{0, 0, 0, 0};
    frameOn = false;
    frame = Rect{0, 0, 0, 0};
    x = nullptr;
    y = nullptr;
    z = nullptr;
    reserve(kStartCapacity);
}

void SelectionHandles::release()
{
    utFree(points);
    utFree(x);
    utFree(y);
    utFree(z);
    points = nullptr;
    x = y = z = nullptr;
    count = 0;
    capacity = 0;
}

void SelectionHandles::reserve(int n)
{
    n = std::max(n, 0);
    const bool data = mode == shMODE_DATA;
    // Every new block first, so that running out of memory leaves the set as it was.
    Point* newPoints = regrown(points, count, n, false);
    double* newX = data && newPoints ? regrown(x, count, n, true) : nullptr;
    double* newY = data && newX ? regrown(y, count, n, true) : nullptr;
    double* newZ = data && newY ? regrown(z, count, n, true) : nullptr;
    if (!newPoints || (data && !newZ)) {
        utFree(newPoints);
        utFree(newX);
        utFree(newY);
        outOfMemory();
    }
    utFree(points);
    points = newPoints;
    if (data) {
        utFree(x);
        utFree(y);
        utFree(z);
        x = newX;
        y = newY;
        z = newZ;
    }
    capacity = n;
    count = std::min(count, n);
}

void SelectionHandles::setMode(int m)
{
    if (m == shMODE_DATA) {
        if (!x || !y || !z) {
            auto* nx = static_cast<double*>(utCalloc(static_cast<size_t>(std::max(capacity, 1)), sizeof(double)));
            auto* ny = nx ? static_cast<double*>(utCalloc(static_cast<size_t>(std::max(capacity, 1)), sizeof(double)))
                          : nullptr;
            auto* nz = ny ? static_cast<double*>(utCalloc(static_cast<size_t>(std::max(capacity, 1)), sizeof(double)))
                          : nullptr;
            if (!nz) {
                utFree(nx);
                utFree(ny);
                outOfMemory();
            }
            utFree(x);
            utFree(y);
            utFree(z);
            x = nx;
            y = ny;
            z = nz;
        }
    } else {
        utFree(x);
        utFree(y);
        utFree(z);
        x = y = z = nullptr;
    }
    mode = m;
}

void SelectionHandles::addPixelPoint(int px, int py)
{
    if (mode != shMODE_PIXEL)
        setMode(shMODE_PIXEL);
    makeRoom(this);
    points[count++] = pixelPoint(px, py);
}

void SelectionHandles::addDataPoint(double dx, double dy, double dz)
{
    if (mode != shMODE_DATA)
        setMode(shMODE_DATA);
    makeRoom(this);
    x[count] = dx;
    y[count] = dy;
    z[count] = dz;
    points[count] = Point{kInvalid, kInvalid};   // until projected
    ++count;
}

void SelectionHandles::addRectPoints(const Rect& r, int flags)
{
    if (flags & shCORNERS) {
        addPixelPoint(r.left, r.top);
        addPixelPoint(r.left, r.bottom);
        addPixelPoint(r.right, r.top);
        addPixelPoint(r.right, r.bottom);
    }
    if (flags & shMIDPOINTS) {
        const int cx = static_cast<int>((static_cast<int64_t>(r.left) + r.right) / 2);
        const int cy = static_cast<int>((static_cast<int64_t>(r.top) + r.bottom) / 2);
        addPixelPoint(cx, r.top);
        addPixelPoint(cx, r.bottom);
        addPixelPoint(r.left, cy);
        addPixelPoint(r.right, cy);
    }
}

void SelectionHandles::setFrame(const Rect& rect)
{
    frame = rect;
    frameOn = true;
}

void SelectionHandles::projectToPixels()
{
    if (mode != shMODE_DATA || count <= 0)
        return;
    GObject* axes = get_parent_axes(owner);
    if (!axes) {
        for (int i = 0; i < count; ++i)
            points[i] = Point{kInvalid, kInvalid};
        return;
    }
    auto* projected = static_cast<PixelPoint*>(utMalloc(sizeof(PixelPoint) * static_cast<size_t>(count)));
    if (!projected)
        outOfMemory();
    try {
        gs_data_to_pixel(x, y, z, axes, projected, count);
    } catch (...) {
        utFree(projected);
        throw;
    }
    for (int i = 0; i < count; ++i)
        points[i] = pixelPoint(projected[i]);
    utFree(projected);
}

Rect SelectionHandles::bounds()
{
    projectToPixels();
    Rect b{INT_MAX, INT_MAX, -2147483647, -2147483647};
    for (int i = 0; i < count; ++i) {
        const Point p = points[i];
        b.left = std::min(b.left, p.h - half);
        b.right = std::max(b.right, p.h + half);
        b.top = std::min(b.top, p.v - half);
        b.bottom = std::max(b.bottom, p.v + half);
    }
    if (frameOn) {
        b.left = std::min(b.left, frame.left);
        b.top = std::min(b.top, frame.top);
        b.right = std::max(b.right, frame.right < INT_MAX ? frame.right + 1 : INT_MAX);
        b.bottom = std::max(b.bottom, frame.bottom < INT_MAX ? frame.bottom + 1 : INT_MAX);
    }
    lastBounds = b;
    return b;
}

void SelectionHandles::draw(WindowRecord* window)
{
    if (!window)
        return;
    ColorPtr background = GO_BackgroundColor(owner);
    ColorPtr contrast = GO_ContrastColor(owner);
    if (!contrast)
        return;
    projectToPixels();
    // A point equal to an earlier one is painted once only: exclusive-or
    // would erase it. Large sets find their repeats by sorting.
    constexpr int kLinearLimit = 32;
    int64_t* keys = nullptr;
    int distinct = count;
    if (count > kLinearLimit) {
        keys = static_cast<int64_t*>(utMalloc(sizeof(int64_t) * static_cast<size_t>(count)));
        if (!keys)
            outOfMemory();
        for (int i = 0; i < count; ++i)
            keys[i] = keyOf(points[i]);
        std::sort(keys, keys + count);
        distinct = static_cast<int>(std::unique(keys, keys + count) - keys);
    }
    // Nothing below raises: the draw mode is put back in every case.
    const int saved = wm_GetDrawMode(window);
    wm_SetDrawMode(window, wmDRAW_XOR, background);
    wm_SetFGColorPtr(window, contrast);
    if (keys) {
        for (int i = 0; i < distinct; ++i) {
            const int64_t k = keys[i];
            paintSquare(window, Point{static_cast<int16_t>(static_cast<uint16_t>(k & 0xFFFF)),
                                      static_cast<int16_t>(k >> 16)},
                        half);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            bool repeat = false;
            for (int j = 0; j < i && !repeat; ++j)
                repeat = points[j].h == points[i].h && points[j].v == points[i].v;
            if (!repeat)
                paintSquare(window, points[i], half);
        }
    }
    if (frameOn) {
        wm_SetLineType(window, wmLINE_DASHED);
        wm_SetLineWidth(window, 0.0);   // the cosmetic pen, whatever the last object drew with
        wm_FrameRect(window, frame);
    }
    wm_SetDrawMode(window, saved, background);
    utFree(keys);
}

SelectionHandles* createSelectionHandles(GObject* owner)
{
    auto* s = static_cast<SelectionHandles*>(utMalloc(sizeof(SelectionHandles)));
    if (!s)
        outOfMemory();
    // init allocates: make the set safe to free before it does.
    s->points = nullptr;
    s->x = s->y = s->z = nullptr;
    try {
        s->init(owner);
    } catch (...) {
        freeSelectionHandles(s);
        throw;
    }
    return s;
}

void freeSelectionHandles(SelectionHandles* handles)
{
    if (!handles)
        return;
    handles->release();
    utFree(handles);
}

void goFreeSelectionHandles(SelectionHandles* handles) { freeSelectionHandles(handles); }
