// Drawing one line of text at the window's pen (see platform/wm/text.h).
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/wm/drawing.h"
#include "platform/wm/drawing_private.h"
#include "platform/wm/text.h"
#include "platform/wm/text_private.h"
#include "platform/wm/window_frame.h"

namespace {

// Rounds to the nearest of 256 levels after clamping: 0.5 gives 128, and values below 0 or above 1
// give 0 and 255.
int channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }
QRgb rgbOf(const double c[3]) { return qRgb(channel(c[0]), channel(c[1]), channel(c[2])); }

} // namespace

void wm_DrawString(WindowRecord* window, const char* text)
{
    if (text)
        wmRecordCall("wm_DrawString %d,%d %s", window ? window->penX : 0, window ? window->penY : 0, text);
    if (!window || !text || !*text)
        return;
    QImage* target = wmDrawTarget(window);
    if (!target)
        return;
    QImage& image = *target;
    const wmDeviceFont* device = wmWindowDeviceFont(window);
    QFont font = device ? device->font : QFont();
    const bool xorMode = window->drawMode == wmDRAW_XOR;
    if (window->drawMode != wmDRAW_NORMAL)
        font.setStyleStrategy(QFont::NoAntialias);   // every pixel inked once, so twice undoes it
    const QString shown = wmDisplayText(device, text);
    if (shown.isEmpty())
        return;
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(shown);
    const int a = m.ascent();
    const int d = m.descent();
    const int c = m.capHeight();
    int horizontal = 0, vertical = 3;
    double rotation = 0.0;
    wmWindowTextState(window, &horizontal, &vertical, &rotation);
    // The same horizontal rule as wm_GetTextExtent, so the drawn text and its measured box agree
    // on the left edge.
    const int x = horizontal == 1 ? -w / 2 : horizontal == 2 ? -w : 0;
    // The baseline's offset from the pen for each vertical alignment.
    int y = 0;
    switch (vertical) {
    case 0: y = a; break;
    case 1: y = c; break;
    // With ascent 12 and descent 4 the baseline lies 4 below the pen, so the line spans -8 to 8.
    case 2: y = a - (a + d) / 2; break;
    case 4: y = -d; break;
    default: y = 0; break;
    }
    // Over a pixel of the exclusive-or background colour b, foreground f shows as b ^ (f ^ b) = f,
    // and a second drawing brings b back. The alpha bits of two opaque colours cancel to zero, so
    // they are set again.
    const QRgb colour = xorMode ? (rgbOf(window->foreground) ^ rgbOf(window->xorBackground)) | 0xFF000000u
                      : window->drawMode == wmDRAW_BACKGROUND ? rgbOf(window->xorBackground)
                                                              : rgbOf(window->foreground);
    {
        // The inner block ends the painter before wmShowDrawn, so the image is no longer being
        // painted on when it is shown.
        QPainter painter(&image);
        // Set before translate and rotate, so the region is taken in image coordinates and does
        // not move or turn with the text.
        if (window->clipRegion)
            painter.setClipRegion(window->clipRegion->region);
        if (xorMode)
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(colour));
        // Moving the origin to the pen first makes the rotation turn about the pen; the alignment
        // offsets x and y then apply along the turned baseline.
        painter.translate(window->penX, window->penY);
        if (rotation != 0.0)
            painter.rotate(-rotation);   // y points down: counter-clockwise is negative
        painter.drawText(QPoint(x, y), shown);
    }
    // Reports the whole image as changed, not the text's box, so no bounds of the rotated text
    // need working out.
    wmShowDrawn(window, image.rect());
}
