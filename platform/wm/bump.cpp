// String bitmaps of the drawing library (see platform/wm/bump.h).
#include "platform/wm/bump.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/wm/text_private.h"
#include "platform/wm/window.h"

// The window-system library's screen resolution, when it is loaded beside us
// (it links this library, so the reference must stay weak).
double ws_GetScreenPixelsPerPoint() __attribute__((weak));

struct Bump {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    uint8_t* data = nullptr;   // width x height bytes
};

namespace {

constexpr double kDefaultPoints = 10.0;

double pixelsPerPoint()
{
    const double perPoint = ws_GetScreenPixelsPerPoint ? ws_GetScreenPixelsPerPoint() : 0.0;
    return perPoint > 0.0 ? perPoint : 96.0 / 72.0;
}

long gBumpSuccesses = -1;   // tests: bitmaps still made before every one fails

Bump* newBump(int width, int height, int xOffset, int yOffset)
{
    if (width < 0 || height < 0)
        return nullptr;
    if (gBumpSuccesses == 0)
        return nullptr;
    if (gBumpSuccesses > 0)
        --gBumpSuccesses;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* bump = new (std::nothrow) Bump;
    if (!bump)
        return nullptr;
    bump->data = new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]();
    if (!bump->data) {
        delete bump;
        return nullptr;
    }
    bump->width = width;
    bump->height = height;
    bump->xOffset = xOffset;
    bump->yOffset = yOffset;
    return bump;
}

} // namespace

void wmSetBitmapFailureForTest(long successes) { gBumpSuccesses = successes < 0 ? -1 : successes; }

Bump* wmMakeBumpForTest(const uint8_t* bytes, int width, int height, int xOffset, int yOffset)
{
    Bump* bump = newBump(width, height, xOffset, yOffset);
    if (bump && bytes)
        std::memcpy(bump->data, bytes, static_cast<size_t>(width) * static_cast<size_t>(height));
    return bump;
}

Bump* wm_DrawStringIntoBitmap(WindowRecord* window, const char* text, double rotation)
{
    if (!text || !*text)
        return nullptr;
    wmEnsureApplication();
    // Aliased, so that every non-zero byte is ink and not an edge's shade.
    QFont font(QStringLiteral("Helvetica"));
    const double pixels = kDefaultPoints * pixelsPerPoint();
    font.setPixelSize(pixels >= 1.0 && pixels < 1000.0 ? static_cast<int>(std::lround(pixels)) : 13);
    const wmDeviceFont* own = window ? wmWindowDeviceFont(window) : nullptr;
    if (own)
        font = own->font;
    font.setStyleStrategy(QFont::NoAntialias);
    // The Symbol font's codes are shown through its mapping.
    const QString string = wmDisplayText(own, text);
    const QFontMetrics metrics(font);
    // The text's box about its reference point (0, 0) on the baseline, with a
    // pixel of margin, turned by the rotation (y down, so counter-clockwise on
    // the screen is a negative angle here).
    const QRectF box(-1.0, -metrics.ascent() - 1.0, metrics.horizontalAdvance(string) + 2.0,
                     metrics.ascent() + metrics.descent() + 2.0);
    QTransform turn;
    if (std::isfinite(rotation))
        turn.rotate(-std::fmod(rotation, 360.0));
    const QRect bounds = turn.mapRect(box).toAlignedRect();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return nullptr;
    QImage image(bounds.width(), bounds.height(), QImage::Format_Alpha8);
    if (image.isNull())
        return nullptr;
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 255));
        painter.translate(-bounds.left(), -bounds.top());
        painter.setTransform(turn, true);
        painter.drawText(QPointF(0.0, 0.0), string);
    }
    Bump* bump = newBump(bounds.width(), bounds.height(), -bounds.left(), -bounds.top());
    if (!bump)
        return nullptr;
    for (int y = 0; y < bump->height; ++y)
        std::memcpy(bump->data + static_cast<size_t>(y) * bump->width, image.constScanLine(y),
                    static_cast<size_t>(bump->width));
    return bump;
}

void DestroyBump(Bump* bump)
{
    if (!bump)
        return;
    delete[] bump->data;
    delete bump;
}

void GetBumpOffsets(const Bump* bump, int* xOffset, int* yOffset)
{
    if (xOffset)
        *xOffset = bump ? bump->xOffset : 0;
    if (yOffset)
        *yOffset = bump ? bump->yOffset : 0;
}

void GetBumpSize(const Bump* bump, int* width, int* height)
{
    if (width)
        *width = bump ? bump->width : 0;
    if (height)
        *height = bump ? bump->height : 0;
}

const uint8_t* GetBumpData(const Bump* bump) { return bump ? bump->data : nullptr; }
