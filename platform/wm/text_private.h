// The device font record, private to the drawing and window-system stand-ins.
#pragma once

#include <QFont>
#include <QString>

#include "platform/wm/window.h"

struct wmDeviceFont {
    QFont font;          // DejaVu Sans for the Symbol font
    int pixelSize;
    bool symbol = false; // bytes are positions of the Symbol encoding
};

// The text a device font shows for a string: UTF-8, or for the Symbol font
// each byte mapped through the encoding (undefined positions dropped).
QString wmDisplayText(const wmDeviceFont* font, const char* text);
char16_t wmSymbolCodeToUnicode(unsigned char code);   // 0: undefined
// Measures of a device font (null: the application font), or the fixed
// metrics while a test sets them (platform/wm/text_measure.cpp).
double wmTextAdvance(const wmDeviceFont* font, const char* text);
double wmFontAscent(const wmDeviceFont* font);
double wmFontDescent(const wmDeviceFont* font);
double wmFontLineSpacing(const wmDeviceFont* font);
double wmFontCapHeight(const wmDeviceFont* font);

// Drops a window's text state (its record is being destroyed).
void wmForgetTextState(const WindowRecord* window);
// The window's current device font (null when none).
const wmDeviceFont* wmWindowDeviceFont(const WindowRecord* window);
// The window's text alignment and rotation (defaults without a state).
void wmWindowTextState(const WindowRecord* window, int* horizontal, int* vertical, double* rotation);
