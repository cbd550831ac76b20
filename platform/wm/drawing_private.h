// What the drawing primitives share (private to platform/wm): the drawing
// target, the clip, the pixel word of the current colour and draw mode, and
// the canvas update after a primitive.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/wm/drawing.h"
#include "platform/wm/window_record.h"

// Coordinates beyond this are far outside any surface; clamping keeps integer
// arithmetic away from overflow.
constexpr int kWmFar = 1 << 20;
inline int wmClampCoordinate(int v) { return std::clamp(v, -kWmFar, kWmFar); }

// The image drawing goes to: the off-screen image while drawing is routed
// there and the window has one, else the surface (made when first drawn).
// Null when there is none (an empty client area) or its format is not RGB32.
// The caller draws into it by other means than the kept smoothed painter, so
// that painter (if any) is ended first.
QImage* wmDrawTarget(WindowRecord* window);
// After drawing into area of the target: the canvas shows the surface again
// (nothing while the target is the off-screen image).
void wmShowDrawn(WindowRecord* window, const QRect& area);
// The word a pixel is set to (normal mode: 0xFF000000 | RRGGBB of the
// foreground) or exclusive-ored with (xor mode: foreground XOR background).
uint32_t wmPixelWord(const WindowRecord* window, bool* xorMode);
// A QPainter on the target for one call: aliased (antialiased while
// smoothing applies, platform/wm/smoothing.h), clipped to the window's
// clip region, exclusive-or composition in xor mode.
void wmPreparePainter(QPainter& painter, const WindowRecord* window);
// The same for a call that touches no pixel outside `reach`: a clip of one
// rectangle holding all of it would change nothing and is not set.
void wmPreparePainter(QPainter& painter, const WindowRecord* window, const QRect& reach);

// The painter of one smoothed call (wmSmoothApplies holds for the window):
// outside a wmSmoothBatch a painter begun for the call and ended with this
// object, as wmPreparePainter prepares it; inside one the window's kept
// painter, begun at the first such call and left open, in the same state as
// a fresh one so prepared (render hints, clip; the caller sets the pen and
// the brush of what it draws, as the pen and brush left by the calls before
// are not a fresh painter's).
class wmSmoothPainter {
public:
    // Finds the target as wmDrawTarget does (making the surface), keeping the kept painter.
    explicit wmSmoothPainter(WindowRecord* window);
    wmSmoothPainter(const wmSmoothPainter&) = delete;
    wmSmoothPainter& operator=(const wmSmoothPainter&) = delete;
    // The target; null: nothing to draw into (begin must not be called).
    QImage* image() const { return fImage; }
    // The painter, prepared for a call that touches no pixel outside `reach`
    // (null: anywhere).
    QPainter& begin(const QRect* reach);

private:
    WindowRecord* fWindow = nullptr;
    QImage* fImage = nullptr;
    std::optional<QPainter> fOwn;
};

// One segment of wm_DrawSegments in the call log, as the wm_MoveTo and
// wm_LineTo that would draw it.
inline void wmRecordSegment(const wmPoint& a, const wmPoint& b)
{
    wmRecordCall("wm_MoveTo %d,%d", a.x, a.y);
    wmRecordCall("wm_LineTo %d,%d", b.x, b.y);
}

// wm_PaintPoly's fill of up to 16 vertices written straight into the pixels
// of image (normal and background modes, the polygon inside the image and a
// clip of at most one rectangle); the same pixels as the painter's aliased
// even-odd fill. False, drawing nothing, when it does not apply.
bool wmFillPolyDirect(WindowRecord* window, QImage* image, const wmPoint* points, int count, uint32_t word);

// The polyline through the points in the window's line state (colour, type,
// width, join), its dash phase starting at `entry`; shared ends are drawn once.
// Answers the phase after the path (the phase of a path that goes on from its
// last point).
int64_t wmStrokePath(WindowRecord* window, const std::vector<QPoint>& points, int64_t entry);

// The pixels of the target that drawing may touch: the image and the clip.
class wmPixelWriter {
public:
    // False from ok() when there is nothing to draw into.
    explicit wmPixelWriter(WindowRecord* window);
    bool ok() const { return fImage != nullptr; }
    bool inside(int64_t x, int64_t y) const
    {
        if (x < fBounds.left() || x > fBounds.right() || y < fBounds.top() || y > fBounds.bottom())
            return false;
        return !fClip || fSimpleClip || fClip->contains(QPoint(static_cast<int>(x), static_cast<int>(y)));
    }
    void put(int64_t x, int64_t y)
    {
        if (!inside(x, y))
            return;
        uint32_t& p = row(static_cast<int>(y))[x];
        p = fXor ? (p ^ fWord) : fWord;
        touch(static_cast<int>(x), static_cast<int>(x), static_cast<int>(y));
    }
    // The pixels x0..x1 of row y, all inside the image and the clip (unchecked).
    void putRun(int x0, int x1, int y)
    {
        uint32_t* r = row(y);
        for (int x = x0; x <= x1; ++x)
            r[x] = fXor ? (r[x] ^ fWord) : fWord;
        if (x0 <= x1)
            touch(x0, x1, y);
    }
    // The clip region, or null when drawing is not clipped.
    const QRegion* clip() const { return fClip; }
    // The rectangle of touched pixels so far (empty: none).
    QRect touched() const { return fLeft <= fRight ? QRect(QPoint(fLeft, fTop), QPoint(fRight, fBottom)) : QRect(); }
    const QRect& bounds() const { return fBounds; }

private:
    // Row y of the image (its pixels taken once, when the writer was made).
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(fBits + static_cast<qsizetype>(y) * fStride); }
    QImage* fImage = nullptr;
    uchar* fBits = nullptr;
    qsizetype fStride = 0;
    const QRegion* fClip = nullptr;
    bool fSimpleClip = false;   // the clip is one rectangle, already in fBounds
    QRect fBounds;              // the image, intersected with the clip's bounds
    bool fXor = false;
    uint32_t fWord = 0;
    // The touched rectangle; empty (left beyond right) until a pixel is touched.
    int fLeft = INT32_MAX, fTop = INT32_MAX, fRight = INT32_MIN, fBottom = INT32_MIN;
    void touch(int x0, int x1, int y)
    {
        fLeft = std::min(fLeft, x0), fRight = std::max(fRight, x1);
        fTop = std::min(fTop, y), fBottom = std::max(fBottom, y);
    }
};
