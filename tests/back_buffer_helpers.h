// Helpers of the drawing tests that read a figure window's back buffer:
// draw a figure now, paint the buffer one colour before drawing, and write it
// as a PNG (to look at) when TQPX_DUMP_DIR is set.
#pragma once

#include <QImage>

#include <cstdlib>
#include <string>

#include "figure/redraw.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/drawing.h"
#include "platform/ws.h"

namespace backbuffer {

// The window events pending handled, then the whole figure drawn now into its
// back buffer (the `drawnow` built-in after invalidating it).
inline void drawnow(GObject* figure)
{
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
    GO_InvalObject(figure);
    nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
}

// The back buffer (up to 1000 pixels square) painted in (red, green, blue);
// with clearClip, the window's clip region is cleared first.
inline void paint(WindowRecord* window, double red, double green, double blue, bool clearClip)
{
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, red, green, blue);
    wm_SetFGColorPtr(window, c);
    destroy_ColorPtr(c);
    if (clearClip)
        wm_SetClipRegion(window, nullptr);
    wm_PaintRect(window, Rect{0, 0, 1000, 1000});
}

// With TQPX_DUMP_DIR set, the back buffer's top-left width-by-height pixels
// (a pixel it cannot read, black) go to the PNG file DIR/FILE, scale times the
// size.
inline void dump(WindowRecord* window, int width, int height, const std::string& file, int scale = 1)
{
    const char* dir = std::getenv("TQPX_DUMP_DIR");
    if (!dir)
        return;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const long v = redrawSurfacePixel(window, x, y);
            image.setPixel(x, y, static_cast<unsigned>(v < 0 ? 0 : v));
        }
    const QString path = QString::fromStdString(std::string(dir) + "/" + file);
    if (scale == 1)
        image.save(path);
    else
        image.scaled(scale * width, scale * height).save(path);
}

} // namespace backbuffer
