// What the text calls measure: the Symbol font's encoding mapped to Unicode,
// Qt's metrics of a device font, and the fixed metrics of tests.
#include <QFontMetrics>
#include <QString>
#include <cmath>

#include "platform/wm/text.h"
#include "platform/wm/text_private.h"

namespace {

// Test values standing in for Qt's metrics; they are switched on and off together by fixedOn.
struct FixedMetrics {
    double advance, ascent, descent, lineSpacing, capHeight;
};
FixedMetrics gFixed = {0, 0, 0, 0, 0};

// One non-zero value turns on the whole set: with an advance of 8 and the rest zero, every
// character is 8 wide and the ascent, descent, line spacing and cap height are 0, not Qt's.
bool fixedOn() { return gFixed.advance != 0 || gFixed.ascent != 0 || gFixed.descent != 0 ||
                        gFixed.lineSpacing != 0 || gFixed.capHeight != 0; }

// Unicode of each position of the Symbol encoding (0: undefined).
const char16_t kSymbolToUnicode[256] = {
    // 0-31: control codes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 32-63
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 64-95
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 96-127
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 128-159: undefined
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 160-191
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x2223, 0x2500, 0x21B5,
    // 192-223
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 224-255
    0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x2308, 0x23A2, 0x230A, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x2309, 0x23A5, 0x230B, 0x23AB, 0x23AC, 0x23AD, 0,
};

// Qt's font classes need the application object, so it is made here before the metrics functions
// use the font. A null device font gives the application's default font.
QFont fontOf(const wmDeviceFont* font)
{
    wmEnsureApplication();
    return font ? font->font : QFont();
}

// Counts characters without decoding: UTF-8 continuation bytes have the form 10xxxxxx and are
// skipped, so the two bytes C3 A9 count once. In the Symbol font each byte is its own character,
// and the same two bytes count twice. Null text counts as empty.
int charCount(const wmDeviceFont* font, const char* text)
{
    int n = 0;
    for (const char* p = text ? text : ""; *p; ++p)
        if ((font && font->symbol) || (static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

void wmSetFixedFontMetricsForTest(double advance, double ascent, double descent, double lineSpacing,
                                  double capHeight)
{
    // Replaces the five values at once, so nothing remains of an earlier setting; five zeros make
    // fixedOn false again.
    gFixed = FixedMetrics{advance, ascent, descent, lineSpacing, capHeight};
}

// The parameter type limits the index to 0..255, the size of the table, so no range check is
// needed.
char16_t wmSymbolCodeToUnicode(unsigned char code) { return kSymbolToUnicode[code]; }

QString wmDisplayText(const wmDeviceFont* font, const char* text)
{
    if (!text)
        return QString();
    // Without a device font the bytes are taken as UTF-8 too, matching the default font that
    // fontOf supplies.
    if (!font || !font->symbol)
        return QString::fromUtf8(text);
    QString mapped;
    // The cast is needed because plain char may be signed: a byte above 127 would otherwise index
    // before the table. Positions that map to 0 add nothing to the string, so the result can be
    // shorter than the input, even empty.
    for (const char* p = text; *p; ++p)
        if (const char16_t u = kSymbolToUnicode[static_cast<unsigned char>(*p)])
            mapped += QChar(u);
    return mapped;
}

double wmTextAdvance(const wmDeviceFont* font, const char* text)
{
    // Counts bytes or UTF-8 sequences of the raw text, so Symbol positions without a mapping also
    // take an advance here, while the Qt path below measures the mapped string.
    if (fixedOn())
        return gFixed.advance * charCount(font, text);
    return QFontMetrics(fontOf(font)).horizontalAdvance(wmDisplayText(font, text));
}

double wmFontAscent(const wmDeviceFont* font)
{
    // With fixed metrics this answers before fontOf is reached, so no Qt application is created
    // for the measurement. The three metrics functions below work the same way.
    return fixedOn() ? gFixed.ascent : QFontMetrics(fontOf(font)).ascent();
}

double wmFontDescent(const wmDeviceFont* font)
{
    return fixedOn() ? gFixed.descent : QFontMetrics(fontOf(font)).descent();
}

double wmFontLineSpacing(const wmDeviceFont* font)
{
    return fixedOn() ? gFixed.lineSpacing : QFontMetrics(fontOf(font)).lineSpacing();
}

double wmFontCapHeight(const wmDeviceFont* font)
{
    return fixedOn() ? gFixed.capHeight : QFontMetrics(fontOf(font)).capHeight();
}
