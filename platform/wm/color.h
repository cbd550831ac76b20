// Colours of the drawing library (ColorPtr): a colour object with red, green and
// blue components in [0, 1], kept contiguous so that readers may take the three
// doubles at once (get_ColorPtr_rgb), and a "gotten" mark that the colour-table
// code sets while the colour is allocated as a fixed colour of a window.
//
// Lifetime: create_ColorPtr and copy_ColorPtr give a new object with one
// reference; a copy is independent of its source (setting a component of one
// never changes the other). retain_ColorPtr adds a reference to the same object
// (a colour table holding a fixed colour does this), destroy_ColorPtr gives one
// back and the last one frees the object. Every operation accepts null: getters
// give 0 (false), setters and destroy do nothing, a copy of null is null.
#pragma once

struct ColorObject;
typedef ColorObject* ColorPtr;

// A new colour, black (0, 0, 0), not gotten. Raises the host's error 18 when
// memory runs out.
ColorPtr create_ColorPtr();
// A new colour with the source's components (not its gotten mark); null for null.
ColorPtr copy_ColorPtr(ColorPtr color);
// One more reference to the same object; returns it.
ColorPtr retain_ColorPtr(ColorPtr color);
void destroy_ColorPtr(ColorPtr color);

// Components are stored as given; callers keep them within [0, 1].
void set_ColorPtr_red(ColorPtr color, double value);
void set_ColorPtr_green(ColorPtr color, double value);
void set_ColorPtr_blue(ColorPtr color, double value);
void set_ColorPtr_rgb(ColorPtr color, double red, double green, double blue);
double get_ColorPtr_red(ColorPtr color);
double get_ColorPtr_green(ColorPtr color);
double get_ColorPtr_blue(ColorPtr color);
// The three components, red first; null for null.
const double* get_ColorPtr_rgb(ColorPtr color);

bool get_ColorPtr_gotten(ColorPtr color);
void set_ColorPtr_gotten(ColorPtr color, bool gotten);

// Equal red, green and blue (exact). Two nulls are the same; null and a colour differ.
bool suIsSameColor(ColorPtr a, ColorPtr b);

// Tests: colour objects alive now, and the reference count of one (0 for null).
long wm_ColorPtrLiveCountForTest();
long wm_ColorPtrReferenceCount(ColorPtr color);
