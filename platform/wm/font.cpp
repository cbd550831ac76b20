// Font objects of the drawing library (see platform/wm/font.h for the contract).
#include "platform/wm/font.h"

#include <atomic>
#include <cmath>
#include <new>
#include <string>

#include "platform/nx.h"

// The window-system library's screen resolution, when it is loaded beside us
// (it links this library, so the reference must stay weak).
double ws_GetScreenPixelsPerPoint() __attribute__((weak));

// Creates, copies, edits and compares font records and converts their sizes between units.
// Conversions go through points: pointsPerUnit gives the factor of one units code, which
// font_set_units takes for the old and the new code and font_get_pointsize for the current one.
// Pixel and normalized factors ask for the screen resolution at each call, so an unchanged record
// can answer another point size once that resolution changes.
struct FontObject {
    std::string name;
    double size;              // in `units`
    int units;                // 0 inches .. 4 pixels
    int weight;
    int angle;
    double heightReference;   // pixels; 0 when not set
};

namespace {

std::atomic<long> liveFonts{0};

enum : int { kInches = 0, kCentimeters = 1, kNormalized = 2, kPoints = 3, kPixels = 4 };
constexpr double kCentimetersToInches = 0.39400016548006955;   // as the units conversions use it

double pixelsPerInch()
{
    // A weak function that nothing defines has a null address, so it is tested before the call.
    const double perPoint = ws_GetScreenPixelsPerPoint ? ws_GetScreenPixelsPerPoint() : 0.0;
    return perPoint > 0.0 ? perPoint * 72.0 : 96.0;
}

// Points per one unit of the code; false when the code cannot be converted
// (normalized without a reference, or an unknown code).
bool pointsPerUnit(const FontObject* f, int units, double* out)
{
    switch (units) {
    case kInches: *out = 72.0; return true;
    case kCentimeters: *out = 72.0 * kCentimetersToInches; return true;
    case kPoints: *out = 1.0; return true;
    case kPixels: *out = 72.0 / pixelsPerInch(); return true;
    case kNormalized:
        // Negated so that a NaN is refused too. With a reference of 400 pixels at 96 pixels per
        // inch one unit is 300 points, so size 0.05 means 15 points.
        if (!(f->heightReference > 0.0))
            return false;
        *out = f->heightReference * 72.0 / pixelsPerInch();
        return true;
    default: return false;
    }
}

FontObject* newFont()
{
    auto* f = new (std::nothrow) FontObject{"Helvetica", 10.0, kPoints, 1, 0, 0.0};
    if (!f)
        nxErrMsg(18);
    ++liveFonts;
    return f;
}

} // namespace

FontPtr create_font() { return newFont(); }

void destroy_font(FontPtr font)
{
    if (!font)
        return;
    delete font;
    --liveFonts;
}

FontPtr copy_font(FontPtr font)
{
    if (!font)
        return nullptr;
    FontObject* f = newFont();
    *f = *font;
    return f;
}

void font_set_name(FontPtr font, const char* name)
{
    if (font)
        font->name = name ? name : "";
}

void font_set_size(FontPtr font, double size)
{
    if (font)
        font->size = size;
}

void font_set_weight(FontPtr font, int weight)
{
    if (font)
        font->weight = weight;
}

void font_set_angle(FontPtr font, int angle)
{
    if (font)
        font->angle = angle;
}

void font_set_units(FontPtr font, int units)
{
    if (!font || font->units == units)
        return;
    double from = 0.0;
    double to = 0.0;
    if (pointsPerUnit(font, font->units, &from) && pointsPerUnit(font, units, &to) && to > 0.0) {
        // From 10 points to pixels at 96 per inch: from is 1, to is 0.75, and the size becomes
        // 13.33.
        const double converted = font->size * from / to;
        if (std::isfinite(converted))
            font->size = converted;
    }
    // The code changes even when the size could not be converted; an unknown code is stored as
    // well, and font_get_pointsize then answers 0.
    font->units = units;
}

// The pointer is good only until the name is set again or the font destroyed.
const char* font_get_name(FontPtr font) { return font ? font->name.c_str() : ""; }
double font_get_size(FontPtr font) { return font ? font->size : 0.0; }
int font_get_units(FontPtr font) { return font ? font->units : 0; }
int font_get_weight(FontPtr font) { return font ? font->weight : 0; }
int font_get_angle(FontPtr font) { return font ? font->angle : 0; }

double font_get_pointsize(FontPtr font)
{
    double per = 0.0;
    if (!font || !pointsPerUnit(font, font->units, &per))
        return 0.0;
    return font->size * per;
}

bool font_compare(FontPtr a, FontPtr b)
{
    if (!a || !b)
        return a != b;
    // Sizes are compared as stored, without conversion: 1 inch and 72 points count as different.
    return a->name != b->name || a->size != b->size || a->units != b->units || a->weight != b->weight ||
           a->angle != b->angle;
}

void set_font_height_reference(FontPtr font, double pixels)
{
    // The stored size is not rescaled, so a font in normalized units changes its point size with
    // the reference.
    if (font)
        font->heightReference = (std::isfinite(pixels) && pixels > 0.0) ? pixels : 0.0;
}

double get_font_height_reference(FontPtr font) { return font ? font->heightReference : 0.0; }

long wm_FontLiveCountForTest() { return liveFonts.load(); }
