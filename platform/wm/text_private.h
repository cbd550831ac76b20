// The device font record, private to the drawing and window-system stand-ins.
#pragma once

#include <QFont>

#include "platform/wm/window.h"

struct wmDeviceFont {
    QFont font;
    int pixelSize;
};

// Drops a window's text state (its record is being destroyed).
void wmForgetTextState(const WindowRecord* window);
// The window's current device font (null when none).
const wmDeviceFont* wmWindowDeviceFont(const WindowRecord* window);
