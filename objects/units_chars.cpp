// The character-size cache behind the "characters" unit: the default uicontrol
// font, the last font measured with its line spacing and "x" width in pixels,
// and the pixels per point of the window it was measured on. Process-wide; its
// records live for the process.
//
// Measurement: the drawing library has no font objects or text metrics yet, so
// the font is measured here with Qt's font metrics on a font whose pixel size
// is the point size times the window's pixels per point (a device font has a
// whole pixel size). This is the one place to switch to the drawing library's
// window font and metrics (wm_SetWindowFont, wm_LineSpacing, wm_StringWidth,
// wm_PixelsPerPoint) when they exist.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>

#include "objects/units.h"
#include "platform/ut.h"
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

double windowPixelsPerPoint(WindowRecord*) { return ws_GetScreenPixelsPerPoint(); }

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

// Line spacing and "x" width in pixels of the font on a window with the given
// pixels per point.
void measure(const UnitsFontDescription& f, double pixelsPerPoint, double* lineSpacing, double* xWidth)
{
    *lineSpacing = 0.0;
    *xWidth = 0.0;
    wmEnsureApplication();
    double pixels = utRound(pointSize(f, pixelsPerPoint) * pixelsPerPoint);
    if (!(pixels >= 1.0))   // NaN, zero and negative sizes included
        pixels = 1.0;
    if (pixels > 4096.0)
        pixels = 4096.0;
    QFont font(QString::fromUtf8(f.name.c_str()));
    font.setPixelSize(static_cast<int>(pixels));
    switch (f.weight) {
    case fwLIGHT: font.setWeight(QFont::Light); break;
    case fwDEMI: font.setWeight(QFont::DemiBold); break;
    case fwBOLD: font.setWeight(QFont::Bold); break;
    default: font.setWeight(QFont::Normal); break;
    }
    font.setStyle(f.angle == faITALIC ? QFont::StyleItalic
                  : f.angle == faOBLIQUE ? QFont::StyleOblique
                                         : QFont::StyleNormal);
    const QFontMetrics metrics(font);
    *lineSpacing = metrics.lineSpacing();
    *xWidth = metrics.horizontalAdvance(QStringLiteral("x"));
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
        measure(c.font, c.pixelsPerPoint, &c.lineSpacing, &c.xWidth);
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
        measure(c.font, windowPixelsPerPoint(window), &h, &w);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}
