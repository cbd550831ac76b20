// The character-size cache behind the "characters" unit: the default uicontrol
// font, the last font measured with its line spacing and "x" width in pixels,
// and the pixels per point of the window it was measured on. Process-wide; its
// records live for the process.
//
// Measurement: the font becomes the window's font (wm_SetWindowFont) and is
// measured with the drawing library's metrics (wm_LineSpacing, wm_StringWidth)
// at the window's pixels per point (wm_PixelsPerPoint).
#include <cmath>

#include "objects/units.h"
#include "platform/ut.h"
#include "platform/wm/font.h"
#include "platform/wm/text.h"
#include "platform/ws.h"

namespace {

enum : int { fwLIGHT = 0, fwNORMAL = 1, fwDEMI = 2, fwBOLD = 3 };
enum : int { faNORMAL = 0, faITALIC = 1, faOBLIQUE = 2 };

struct CharacterCache {
    UnitsFontDescription font;           // refreshed from the defaults at every use
    bool measured = false;               // a font has been measured
    UnitsFontDescription measuredFont;   // the copy of the font last measured
    double lineSpacing = 0.0;            // pixels
    double xWidth = 0.0;                 // pixels
    double pixelsPerPoint = 0.0;         // of the window measured on
};

CharacterCache& cache()
{
    static CharacterCache c;
    return c;
}

UnitsFontSourceFcn gSource = nullptr;

// The uicontrol factory font (no factory font recorded).
void factoryUicontrolFont(UnitsFontDescription* font)
{
    font->name = "MS Sans Serif";
    font->size = 8.0;
    font->units = unPOINTS;
    font->weight = fwNORMAL;
    font->angle = faNORMAL;
}

bool sameFont(const UnitsFontDescription& a, const UnitsFontDescription& b)
{
    return a.name == b.name && a.size == b.size && a.units == b.units && a.weight == b.weight &&
           a.angle == b.angle;
}

double windowPixelsPerPoint(WindowRecord* window) { return wm_PixelsPerPoint(window); }

// The font's size in points. Normalized font units have no height reference
// for the default font: the size is taken as points.
double pointSize(const UnitsFontDescription& f, double pixelsPerPoint)
{
    switch (f.units) {
    case unINCHES:
        return f.size * 72.0;
    case unCENTIMETERS:
        return f.size * 72.0 * unitsCENTIMETERS_PER_INCH_FACTOR;
    case unPIXELS:
        return pixelsPerPoint > 0.0 ? f.size / pixelsPerPoint : f.size;
    default:
        return f.size;
    }
}

// Line spacing and "x" width in pixels of the font on the window, measured in
// the window's font (the drawing library's window font and metrics).
void measure(WindowRecord* window, const UnitsFontDescription& f, double pixelsPerPoint, double* lineSpacing,
             double* xWidth)
{
    FontPtr font = create_font();
    font_set_name(font, f.name.c_str());
    font_set_size(font, pointSize(f, pixelsPerPoint));   // a new font's units are points
    font_set_weight(font, f.weight);
    font_set_angle(font, f.angle);
    wm_SetWindowFont(window, font);
    destroy_font(font);
    *lineSpacing = wm_LineSpacing(window);
    *xWidth = wm_StringWidth(window, "x");
    // Whatever family the name resolves to, a cell is at least one pixel each
    // way: some fonts give a 1-pixel "x" no advance at all.
    if (!(*lineSpacing >= 1.0))
        *lineSpacing = 1.0;
    if (!(*xWidth >= 1.0))
        *xWidth = 1.0;
}

} // namespace

UnitsFontSourceFcn units_SetDefaultUicontrolFontSource(UnitsFontSourceFcn fcn)
{
    UnitsFontSourceFcn old = gSource;
    gSource = fcn;
    return old;
}

void get_character_units_size(WindowRecord* window, double* width, double* height)
{
    CharacterCache& c = cache();
    (gSource ? gSource : factoryUicontrolFont)(&c.font);

    if (!c.measured || !sameFont(c.measuredFont, c.font)) {
        c.measuredFont = c.font;
        c.measured = true;
        c.pixelsPerPoint = windowPixelsPerPoint(window);
        measure(window, c.font, c.pixelsPerPoint, &c.lineSpacing, &c.xWidth);
    }

    double w = c.xWidth;
    double h = c.lineSpacing;
    if (!window) {
        if (w == 0.0 || h == 0.0) {
            h = pointSize(c.font, c.pixelsPerPoint) * 1.3;
            w = h * 0.47619047619047616;
        }
    } else if (w != 0.0 && h != 0.0) {
        const double ppp = windowPixelsPerPoint(window);
        if (c.pixelsPerPoint > 0.0 && std::isfinite(ppp)) {
            w *= ppp / c.pixelsPerPoint;
            h *= ppp / c.pixelsPerPoint;
        }
    } else {
        measure(window, c.font, windowPixelsPerPoint(window), &h, &w);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}
