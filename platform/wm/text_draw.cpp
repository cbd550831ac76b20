// Text drawing (platform/wm/text.h): one line of text in the window's current
// font and foreground colour, aliased, onto the window's surface.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/wm/text_private.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"

namespace {

int colourChannel(double v)
{
    if (!(v > 0.0))
        return 0;
    return v >= 1.0 ? 255 : static_cast<int>(std::lround(v * 255.0));
}

} // namespace

void wm_DrawString(WindowRecord* window, int x, int y, const char* text)
{
    if (!window || !text || !*text)
        return;
    wmEnsureSurface(window);   // made when first drawn
    QImage& image = window->surface;
    if (image.isNull())
        return;
    const int px = std::clamp(x, -100000, 100000);
    const int py = std::clamp(y, -100000, 100000);
    const wmDeviceFont* device = wmWindowDeviceFont(window);
    const QFont font = device ? device->font : QFont();
    const QString line = QString::fromUtf8(text);
    QRect touched;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        QFont aliased = font;
        aliased.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(aliased);
        const QColor colour(colourChannel(window->foreground[0]), colourChannel(window->foreground[1]),
                            colourChannel(window->foreground[2]));
        painter.setPen(colour);
        painter.drawText(QPoint(px, py), line);
        const QFontMetrics m(aliased);
        touched = QRect(px, py - m.ascent(), m.horizontalAdvance(line) + 1, m.ascent() + m.descent() + 1);
    }
    if (window->figureFrame && window->figureFrame->canvas())
        window->figureFrame->canvas()->update(touched.intersected(image.rect()));
}
