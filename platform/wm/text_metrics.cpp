// The window font set from a font object and the text metrics in it (see
// platform/wm/text.h). Measures come from Qt's integer font metrics of the
// window's device font, so they are whole pixels.
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "platform/wm/text.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text_private.h"

double ws_GetScreenPixelsPerPoint() __attribute__((weak));

namespace {

const wmDeviceFont* fontOf(WindowRecord* window)
{
    wmEnsureApplication();
    return wmWindowDeviceFont(window);
}

double pixelsPerPoint()
{
    const double p = ws_GetScreenPixelsPerPoint ? ws_GetScreenPixelsPerPoint() : 0.0;
    return p > 0.0 ? p : 96.0 / 72.0;
}

} // namespace

void wm_SetWindowFont(WindowRecord* window, FontPtr font)
{
    if (wmRecordingForTest())
        wmRecordCall("wm_SetWindowFont %s %g", font ? font_get_name(font) : "none", font ? font_get_size(font) : 0.0);
    wm_SetUnadjWindowFont(window, font ? uiRefreshDeviceFont(font, window) : nullptr);
}

double wm_StringWidth(WindowRecord* window, const char* text) { return wmTextAdvance(fontOf(window), text); }
// The font's ascent and descent, whatever the string.
double wm_StringHeight(WindowRecord* window, const char*) { return wmFontAscent(fontOf(window)); }
double wm_StringDescent(WindowRecord* window, const char*) { return wmFontDescent(fontOf(window)); }
double wm_LineSpacing(WindowRecord* window) { return wmFontLineSpacing(fontOf(window)); }
double wm_PixelsPerPoint(WindowRecord*) { return pixelsPerPoint(); }
double wm_PixelWidthPerIn(WindowRecord*) { return pixelsPerPoint() * 72.0; }
double wm_PixelHeightPerIn(WindowRecord*) { return pixelsPerPoint() * 72.0; }
