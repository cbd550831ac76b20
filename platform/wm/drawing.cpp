// The draw mode, the foreground colour, the pen and lines over the window's
// surface image (see platform/wm/drawing.h for the contract).
#include "platform/wm/drawing.h"

#include <QPainter>
#include <algorithm>

#include "platform/wm/window_frame.h"

namespace {

// Coordinates beyond this are far outside any surface; clamping keeps Qt's
// integer arithmetic away from overflow.
constexpr int kFar = 1 << 20;

int channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

QRgb rgbOf(const double c[3]) { return qRgb(channel(c[0]), channel(c[1]), channel(c[2])); }

void copyColor(double out[3], ColorPtr color)
{
    out[0] = color ? get_ColorPtr_red(color) : 0.0;
    out[1] = color ? get_ColorPtr_green(color) : 0.0;
    out[2] = color ? get_ColorPtr_blue(color) : 0.0;
}

int clampCoordinate(int v) { return std::clamp(v, -kFar, kFar); }

} // namespace

void wm_SetDrawMode(WindowRecord* window, int mode, ColorPtr background)
{
    if (!window)
        return;
    window->drawMode = mode;
    copyColor(window->xorBackground, background);
}

int wm_GetDrawMode(const WindowRecord* window) { return window ? window->drawMode : 0; }

void wm_SetFGColorPtr(WindowRecord* window, ColorPtr color)
{
    if (window)
        copyColor(window->foreground, color);
}

void wm_MoveTo(WindowRecord* window, int x, int y)
{
    if (!window)
        return;
    window->penX = clampCoordinate(x);
    window->penY = clampCoordinate(y);
}

void wm_LineTo(WindowRecord* window, int x, int y)
{
    if (!window)
        return;
    const QPoint from(window->penX, window->penY);
    const QPoint to(clampCoordinate(x), clampCoordinate(y));
    window->penX = to.x();
    window->penY = to.y();
    wmEnsureSurface(window);   // made when first drawn
    QImage& image = window->surface;
    if (image.isNull())
        return;
    const bool xorMode = window->drawMode == wmDRAW_XOR;
    const QRgb colour = xorMode ? (rgbOf(window->foreground) ^ rgbOf(window->xorBackground)) | 0xFF000000u
                                : rgbOf(window->foreground);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (xorMode)
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(QColor::fromRgb(colour), 0));
        if (from == to)
            painter.drawPoint(from);
        else
            painter.drawLine(from, to);
    }
    if (window->figureFrame) {
        const QRect touched = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
        window->figureFrame->canvas()->update(touched.intersected(image.rect()));
    }
}
