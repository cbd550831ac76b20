// The draw mode, the foreground colour and the pen position of a window (see
// platform/wm/drawing.h for the contract); lines are in drawing_lines.cpp.
#include "platform/wm/drawing.h"

#include "platform/wm/drawing_private.h"

namespace {

// Keeps a window's draw mode, colours and pen position for the primitives to read. The setters log
// their arguments before they test the window, so a call with a null window is still recorded.
// Colours pass through one helper that turns null into black and copies three doubles, so the
// window holds no reference to the caller's object.
void copyColor(double out[3], ColorPtr color)
{
    out[0] = color ? get_ColorPtr_red(color) : 0.0;
    out[1] = color ? get_ColorPtr_green(color) : 0.0;
    out[2] = color ? get_ColorPtr_blue(color) : 0.0;
}

} // namespace

void wm_SetDrawMode(WindowRecord* window, int mode, ColorPtr background)
{
    if (wmRecordingForTest()) {
        double b[3];
        copyColor(b, background);
        wmRecordCall("wm_SetDrawMode %d %g %g %g", mode, b[0], b[1], b[2]);
    }
    if (!window)
        return;
    // Stored unchecked, so wm_GetDrawMode gives back exactly this code.
    window->drawMode = mode;
    copyColor(window->xorBackground, background);
}

int wm_GetDrawMode(const WindowRecord* window) { return window ? window->drawMode : 0; }

void wm_SetFGColorPtr(WindowRecord* window, ColorPtr color)
{
    if (wmRecordingForTest()) {
        double c[3];
        copyColor(c, color);
        wmRecordCall("wm_SetFGColorPtr %g %g %g", c[0], c[1], c[2]);
    }
    if (window)
        copyColor(window->foreground, color);
}

void wm_MoveTo(WindowRecord* window, int x, int y)
{
    wmRecordCall("wm_MoveTo %d,%d", x, y);
    if (!window)
        return;
    // The log line has the coordinates as given; the pen holds the clamped ones.
    window->penX = wmClampCoordinate(x);
    window->penY = wmClampCoordinate(y);
    window->dashPhase = 0;
}
