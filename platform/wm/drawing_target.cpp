// The drawing target, the clip and the pixel word shared by the primitives
// (platform/wm/drawing_private.h).
#include "platform/wm/drawing_private.h"

#include <cmath>

#include "platform/wm/smoothing.h"
#include "platform/wm/window_frame.h"

namespace {

// v * 255 rounded to the nearest, halves up (as lround for these positive
// values): the whole part, plus one when the exact remainder reaches a half.
uint32_t channel(double v)
{
    if (!(v > 0.0))
        return 0;   // NaN and negatives
    if (v >= 1.0)
        return 255;
    const double x = v * 255.0;
    const auto whole = static_cast<uint32_t>(x);
    return whole + (x - whole >= 0.5 ? 1u : 0u);
}

uint32_t packed(const double c[3]) { return channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]); }

bool drawable(const QImage& image)
{
    return !image.isNull() && (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
}

bool toOffscreen(const WindowRecord* w)
{
    return w->drawOffscreen && w->offscreenEnabled && !w->offscreen.isNull() && w->offscreen.size() == w->surface.size();
}

} // namespace

QImage* wmDrawTarget(WindowRecord* window)
{
    if (!window || !wmEnsureSurface(window))   // made when first drawn
        return nullptr;
    QImage* image = toOffscreen(window) ? &window->offscreen : &window->surface;
    return drawable(*image) ? image : nullptr;
}

void wmShowDrawn(WindowRecord* window, const QRect& area)
{
    if (!window || area.isEmpty() || toOffscreen(window))
        return;
    if (!window->figureFrame || !window->figureFrame->canvas() || window->repaintPending.contains(area))
        return;
    window->repaintPending = window->repaintPending.united(area);
    window->figureFrame->canvas()->update(window->repaintPending);
}

uint32_t wmPixelWord(const WindowRecord* window, bool* xorMode)
{
    const bool x = window->drawMode == wmDRAW_XOR;
    if (xorMode)
        *xorMode = x;
    if (window->drawMode == wmDRAW_BACKGROUND)
        return 0xFF000000u | packed(window->xorBackground);
    return x ? ((packed(window->foreground) ^ packed(window->xorBackground)) & 0xFFFFFFu)
             : (0xFF000000u | packed(window->foreground));
}

namespace {

void prepare(QPainter& painter, const WindowRecord* window, const QRect* reach)
{
    painter.setRenderHint(QPainter::Antialiasing, wmSmoothApplies(window));
    painter.setRenderHint(QPainter::TextAntialiasing, window->drawMode == wmDRAW_NORMAL);
    if (window->clipRegion) {
        const QRegion& clip = window->clipRegion->region;
        if (!reach || clip.rectCount() != 1 || !clip.boundingRect().contains(*reach))
            painter.setClipRegion(clip);
    }
    if (window->drawMode == wmDRAW_XOR)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

} // namespace

void wmPreparePainter(QPainter& painter, const WindowRecord* window) { prepare(painter, window, nullptr); }

void wmPreparePainter(QPainter& painter, const WindowRecord* window, const QRect& reach)
{
    prepare(painter, window, &reach);
}

wmPixelWriter::wmPixelWriter(WindowRecord* window)
{
    QImage* image = wmDrawTarget(window);
    if (!image)
        return;
    fBounds = image->rect();
    if (window->clipRegion) {
        fClip = &window->clipRegion->region;
        fBounds = fBounds.intersected(fClip->boundingRect());
        fSimpleClip = fClip->rectCount() <= 1;
    }
    if (fBounds.isEmpty())
        return;   // everything is clipped away
    fImage = image;
    fBits = image->bits();
    fStride = image->bytesPerLine();
    fWord = wmPixelWord(window, &fXor);
}
