// Units and position rectangles: the conversion of a rectangle between any two
// units codes against a reference rectangle, the UnitsRect that holds a
// position with its units and converts lazily when the units change, the
// conversions between a UnitsRect and the top-down pixel Rect of a window, the
// announcement of a units change to framework listeners, the character-size
// cache behind the "characters" unit, and two rotations of integer points and
// rectangles.
//
// Sources:
//   units.cpp        conversions, UnitsRect, window pixels, announced changes, rotations
//   units_chars.cpp  the character-size cache (default uicontrol font measurements)
//
// Coordinate conventions, used throughout:
// - A reference rectangle is a Rect in top-down window pixels; its width is
//   right - left and its height bottom - top (both may be 0).
// - A position in pixel units is 1-based and bottom-up: x = 1 is the
//   reference's left edge column and y = 1 its bottom row.
// - Pixels per unit (horizontal / vertical):
//     inches       the window's pixels per inch
//     centimeters  pixels per inch * 0.39400016548006955 (kept as is, not 1/2.54)
//     normalized   the reference's width / height
//     points       pixels per inch * 0.013888888888888888 (1/72)
//     pixels       1, with the 1-based origin above
//     characters   width of "x" / line spacing of the default uicontrol font
//     data         no conversion: a rectangle in data units is never changed
//
// The units codes and their enumeration tables are objects/valuetypes.h's
// (UnitsCode, goUnitsEnumStrs and the shorter tables).
#pragma once

#include <cstdint>
#include <string>

#include "objects/valuetypes.h"
#include "platform/wm/window.h"

class OXInterface;

// ---- constants --------------------------------------------------------------------------------

inline constexpr double unitsCENTIMETERS_PER_INCH_FACTOR = 0.39400016548006955;   // inches per cm, as used
inline constexpr double unitsPOINTS_PER_INCH_FACTOR = 0.013888888888888888;       // 1/72
inline constexpr double unitsDEGREES_TO_RADIANS = 0.017453277777777776;           // 3.14159/180

// ---- converting a rectangle ------------------------------------------------------------------------

// The figures a conversion needs besides the reference: the window's pixels per
// inch and the pixel size of one character unit.
struct UnitsMetrics {
    double pixelsPerInchX;
    double pixelsPerInchY;
    double characterWidth;    // pixels: width of "x" in the default uicontrol font
    double characterHeight;   // pixels: its line spacing
};

// What a conversion did.
enum UnitsConversion : int {
    ucCONVERTED = 0,          // converted (or the units were the same)
    ucNOT_CONVERTIBLE = 1,    // source or target data units, or a code outside 0..6: unchanged
    ucZERO_SCALE = 2          // a target scale of 0 (or a scale not finite): unchanged
};

// Pixels per unit of a units code against a reference (null: an empty one);
// false for data units and codes outside 0..6.
bool units_PixelsPerUnit(int units, const Rect* reference, const UnitsMetrics& metrics,
                         double* perX, double* perY);

// Converts rect in place from one units code to another against a reference
// (null: an empty one) with the given metrics. A pixel position is made
// 0-based before scaling and 1-based after; the same units change nothing. A
// target scale of 0 (a zero-size reference for normalized, a zero character
// size) or a scale that is not finite leaves the rect unchanged rather than
// filling it with infinities.
UnitsConversion convert_numoraRect_with(RealRect* rect, int from, int to, const Rect* reference,
                                        const UnitsMetrics& metrics);

// The metrics of the drawing library's current window; the character size is
// measured only when wanted (otherwise it is 0).
UnitsMetrics units_CurrentMetrics(bool withCharacters);

// convert_numoraRect_with with the current window's metrics. Exported.
void convert_numoraRect(RealRect* rect, int from, int to, const Rect* reference);

// Fills a RealRect. Exported.
void set_Real_rect(RealRect* rect, double x, double y, double width, double height);

// ---- UnitsRect ---------------------------------------------------------------------------------------

// A position with its units. While pending is 1 the numbers are still in
// pendingFromUnits and are converted to units at the next resolve against a
// reference. A plain value inside its owner's record (copy with copy_UnitsRect).
struct UnitsRect {
    RealRect rect;              // x, y, width, height in the units below (or pendingFromUnits)
    int32_t units;              // units code
    int32_t pending;            // 1 while a units change has not been applied to the numbers
    int32_t pendingFromUnits;   // the units the numbers are in while pending is 1
};

int get_UnitsRect_units(const UnitsRect* value);                     // -1 for null
// Stores a rect in the value's current units; pending cleared.
void set_UnitsRect_rect(UnitsRect* value, const RealRect* rect);
// Stores only the first two numbers (x and y, or width and height of a paper
// size kept in x and y); pending cleared.
void set_UnitsRect_pair(UnitsRect* value, double first, double second);
// Changes the units lazily: the first units of a run of changes are kept as the
// pending-from units; with a reference the change is applied at once.
void set_UnitsRect_units(UnitsRect* value, int units, const Rect* reference);
// Applies a pending change when a reference is given. A change that cannot be
// applied against this reference (a zero target scale) stays pending.
void resolve_UnitsRect(UnitsRect* value, const Rect* reference);
// resolve_UnitsRect, then the value's rect (zeros for null).
RealRect resolved_UnitsRect(UnitsRect* value, const Rect* reference);
void copy_UnitsRect(UnitsRect* destination, const UnitsRect* source);

// The value as a top-down pixel Rect relative to the reference's origin: with
// H the reference height, left = round(x - 1), top = round(H - (height + y - 1)),
// right = round(x - 1 + width), bottom = round(H - (y - 1)). Resolves the value
// first. Nothing is written when any argument is null.
void UnitsRect_to_Rect(UnitsRect* value, const Rect* reference, Rect* out);
// Stores a top-down pixel Rect into the value in the value's own units, unless
// the value already maps to exactly that Rect (so round trips do not drift).
// Nothing happens when any argument is null. When the value's units cannot be
// reached against this reference (normalized in a zero-size reference), the
// pixel numbers are kept as a change pending from pixels.
void Rect_to_UnitsRect(UnitsRect* value, const Rect* reference, const Rect* pixels);

// ---- points and packed positions ------------------------------------------------------------------

// Between the host's 1-based bottom-up pixels and top-down window pixels inside
// the reference: destination.h = source.h - 1, destination.v = H - source.v + 1
// (saturated to the 16-bit range).
void flip_Point(const Point* source, Point* destination, const Rect* reference);

// The 1-based bottom-up position of a top-down pixel Rect within the screen,
// packed as left = x = left + 1, bottom = y = screen height - bottom + 1,
// right = width = right - left, top = height = bottom - top (saturated to the
// 32-bit range). An all-zero rectangle gives x 1, y 1, width 0, height 0.
void Rect_to_PositionPacked(const Rect* pixels, Rect* out, const Rect* screen);

// ---- character units ---------------------------------------------------------------------------------

// The pixel size of one character unit (width of "x", line spacing) of the
// default uicontrol font, measured once per font and scaled to the window's
// pixels per point; window may be null.
void get_character_units_size(WindowRecord* window, double* width, double* height);

// The font description the character cache measures. Interim source: until the
// root's typed default accessors exist the cache reads the uicontrol factory
// font ("MS Sans Serif", 8 points, normal weight and angle); the accessor
// module (or a test) installs the real source here.
struct UnitsFontDescription {
    std::string name;
    double size;        // in units
    int32_t units;      // font units code 0..4
    int32_t weight;     // light 0, normal 1, demi 2, bold 3
    int32_t angle;      // normal 0, italic 1, oblique 2
};
typedef void (*UnitsFontSourceFcn)(UnitsFontDescription* font);
// Installs the source (null: the interim factory font) and returns the previous one.
UnitsFontSourceFcn units_SetDefaultUicontrolFontSource(UnitsFontSourceFcn fcn);

// ---- announced units change ----------------------------------------------------------------------

// Changes the units of a UnitsRect-valued property and tells framework
// listeners. Without a reference only the lazy change is made. A destroyed (or
// null) interface gets nothing and the value keeps its units. Otherwise the
// property info named is looked up on the interface and the new value (a
// RealRect*, or with pair a RealPoint* of the first two numbers) is sent as a
// pre-set event; then, unless a listener destroyed the interface, the value is
// converted and the same new value sent as a post-set event. No events are sent
// for a name the interface does not have (the value still changes).
void oxdChangeUnitsWithEvents(OXInterface* iface, UnitsRect* value, int units, const Rect* reference,
                              const char* propertyName, bool pair);

// ---- rotations -------------------------------------------------------------------------------------

// Rotates a point {v, h} about the origin, v growing downwards, by degrees
// (counter-clockwise on screen), rounding to the nearest pixel (saturated to the
// 16-bit range). Exported.
void gsuRotatePoint(Point* point, double degrees);
// Rotates the four corners and keeps top = rotated top-right v, left = rotated
// top-left h, bottom = rotated bottom-left v, right = rotated bottom-right h.
// The corners are rotated at full 32-bit width. Exported.
void gsuRotateRect(Rect* rect, double degrees);
