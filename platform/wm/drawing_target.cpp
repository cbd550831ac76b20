// The drawing target, the clip and the pixel word shared by the primitives
// (platform/wm/drawing_private.h).
#include "platform/wm/drawing_private.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

QImage* findTarget(WindowRecord* window)
{
    if (!window || !wmEnsureSurface(window))   // made when first drawn
        return nullptr;
    QImage* image = toOffscreen(window) ? &window->offscreen : &window->surface;
    return drawable(*image) ? image : nullptr;
}

} // namespace

QImage* wmDrawTarget(WindowRecord* window)
{
    wmEndKeptPainter(window);
    return findTarget(window);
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

// ---- the kept smoothed painter ------------------------------------------------------------

struct wmKeptPainter {
    WindowRecord* owner = nullptr;
    QImage* image = nullptr;          // the target it is begun on
    const uchar* bits = nullptr;      // the target's pixels then (other pixels end it)
    QPainter painter;
    bool textSmooth = false;          // its TextAntialiasing hint
    QRegion clip;                     // its clip while clipped
};

namespace {

thread_local int gBatchDepth = 0;
// The kept painters open on this thread (few: one per window drawn in the batch).
thread_local std::vector<wmKeptPainter*> gKept;

// The kept painter of the window on image, begun (and registered) when missing
// or begun on other pixels; null when the painter cannot begin.
wmKeptPainter* keptOn(WindowRecord* window, QImage* image)
{
    wmKeptPainter* kept = window->keptPainter.get();
    if (kept && kept->image == image && kept->bits == image->constBits() && kept->painter.isActive())
        return kept;
    window->keptPainter.reset();
    auto fresh = std::make_unique<wmKeptPainter>();
    fresh->owner = window;
    if (!fresh->painter.begin(image))
        return nullptr;
    fresh->image = image;
    fresh->bits = image->constBits();   // after begin, which detaches a shared image
    fresh->painter.setRenderHint(QPainter::Antialiasing, true);
    fresh->textSmooth = fresh->painter.testRenderHint(QPainter::TextAntialiasing);
    gKept.push_back(fresh.get());
    window->keptPainter.reset(fresh.release());
    return window->keptPainter.get();
}

} // namespace

void wmKeptPainterEnd::operator()(wmKeptPainter* kept) const
{
    if (!kept)
        return;
    const auto at = std::find(gKept.begin(), gKept.end(), kept);
    if (at != gKept.end())
        gKept.erase(at);
    if (kept->painter.isActive())
        kept->painter.end();
    delete kept;
}

wmSmoothBatch::wmSmoothBatch() { ++gBatchDepth; }

wmSmoothBatch::~wmSmoothBatch()
{
    if (--gBatchDepth > 0)
        return;
    while (!gKept.empty())
        gKept.back()->owner->keptPainter.reset();   // unregisters it
}

wmSmoothPainter::wmSmoothPainter(WindowRecord* window) : fWindow(window), fImage(findTarget(window)) {}

QPainter& wmSmoothPainter::begin(const QRect* reach)
{
    wmKeptPainter* kept = gBatchDepth > 0 ? keptOn(fWindow, fImage) : nullptr;
    if (!kept) {
        wmEndKeptPainter(fWindow);
        fOwn.emplace(fImage);
        prepare(*fOwn, fWindow, reach);
        return *fOwn;
    }
    // The state prepare gives a fresh painter (smoothing applies: antialiased,
    // source-over), set where it differs; every draw sets the pen and brush it uses.
    QPainter& painter = kept->painter;
    const bool textSmooth = fWindow->drawMode == wmDRAW_NORMAL;
    if (kept->textSmooth != textSmooth) {
        painter.setRenderHint(QPainter::TextAntialiasing, textSmooth);
        kept->textSmooth = textSmooth;
    }
    const QRegion* clip = nullptr;
    if (fWindow->clipRegion) {
        const QRegion& region = fWindow->clipRegion->region;
        if (!reach || region.rectCount() != 1 || !region.boundingRect().contains(*reach))
            clip = &region;
    }
    if (!clip) {
        if (painter.hasClipping())
            painter.setClipping(false);
    } else if (!painter.hasClipping() || kept->clip != *clip) {
        painter.setClipRegion(*clip);
        kept->clip = *clip;
    }
    return painter;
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
