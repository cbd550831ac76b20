// Font objects of the drawing library: a plain record of a font's name, size
// (in the font's own units), units code, weight, angle and height reference,
// used by reference. A font is only a description; whoever measures or draws
// text turns it into a device font when it is used.
//
// Units codes are the system's font units: 0 inches, 1 centimeters,
// 2 normalized, 3 points, 4 pixels. Sizes in normalized units are fractions
// of the height reference, a pixel height set by the font's owner (an axes
// sets it to its plot-box height): pixel size = size x reference. Pixels per
// inch are the screen's (the window-system library's pixels per point x 72,
// 96 while that library is not loaded).
//
// Weight codes: 0 light, 1 normal, 2 demi, 3 bold. Angle codes: 0 normal,
// 1 italic, 2 oblique. Every operation accepts null: getters give 0 (or an
// empty name), setters do nothing.
#pragma once

struct FontObject;
typedef FontObject* FontPtr;

// A new font: "Helvetica", 10 points, normal weight and angle, no height
// reference. Raises the host's error 18 when memory runs out.
FontPtr create_font();
void destroy_font(FontPtr font);
// An independent copy of every field; null for null.
FontPtr copy_font(FontPtr font);

void font_set_name(FontPtr font, const char* name);   // null or "" keeps ""
void font_set_size(FontPtr font, double size);        // in the font's units
void font_set_weight(FontPtr font, int weight);
void font_set_angle(FontPtr font, int angle);
// Changes the units and converts the stored size so that the font keeps its
// point size. A conversion into or out of normalized units without a positive
// height reference keeps the number as it is.
void font_set_units(FontPtr font, int units);

const char* font_get_name(FontPtr font);   // owned by the font
double font_get_size(FontPtr font);
int font_get_units(FontPtr font);
int font_get_weight(FontPtr font);
int font_get_angle(FontPtr font);
// The size in points (normalized sizes through the height reference; 0
// without one).
double font_get_pointsize(FontPtr font);
// True when the two fonts differ in any field but the height reference.
bool font_compare(FontPtr a, FontPtr b);

// The pixel height that normalized sizes refer to (0: none).
void set_font_height_reference(FontPtr font, double pixels);
double get_font_height_reference(FontPtr font);

// Tests: font objects alive now.
long wm_FontLiveCountForTest();
