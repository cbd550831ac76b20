// The axes font (FontName, FontSize, FontUnits, FontWeight, FontAngle) and
// the exponent font that follows it at a reduced size: every change of the
// axes font is applied to both.
#include <algorithm>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_records.h"
#include "objects/objservices.h"

namespace {

AxesData* D(GObject* o) { return axesDataChecked(o); }

// Runs apply once per font, so it must give the same result on both. The size cannot go through
// here, because the exponent font takes a different value.
template <class F>
void changeFonts(GObject* o, F apply)
{
    AxesData* d = D(o);
    GO_InvalObject(o);
    apply(d->font);
    apply(d->expFont);
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

} // namespace

// Two thirds of the size, but at least 6 and never more than the size itself: 12 gives 8, 8 gives
// 6, and 5 stays 5.
double axesExpFontSize(double size) { return std::min(size, std::max(6.0, 2.0 * size / 3.0)); }

int axes_get_FontAngle(GObject* o, const PropRecord*) { return font_get_angle(D(o)->font); }
void axes_set_FontAngle(GObject* o, int v, const PropRecord*)
{
    if (font_get_angle(D(o)->font) != v)
        changeFonts(o, [v](FontPtr f) { font_set_angle(f, v); });
}

int axes_get_FontWeight(GObject* o, const PropRecord*) { return font_get_weight(D(o)->font); }
void axes_set_FontWeight(GObject* o, int v, const PropRecord*)
{
    if (font_get_weight(D(o)->font) != v)
        changeFonts(o, [v](FontPtr f) { font_set_weight(f, v); });
}

void* axes_get_FontName(GObject* o, const PropRecord*)
{
    return const_cast<char*>(font_get_name(D(o)->font));
}
void axes_set_FontName(GObject* o, void* v, const PropRecord*)
{
    // A null name counts as the empty string, so strcmp and the font setter get a valid pointer.
    const char* name = v ? static_cast<const char*>(v) : "";
    if (std::strcmp(font_get_name(D(o)->font), name) != 0)
        changeFonts(o, [name](FontPtr f) { font_set_name(f, name); });
}

double axes_get_FontSize(GObject* o, const PropRecord*)
{
    // The transform runs before the read, so the caller gets the size as it stands afterwards.
    axesTransformFirst(o);
    return font_get_size(D(o)->font);
}
void axes_set_FontSize(GObject* o, double v, const PropRecord*)
{
    AxesData* d = D(o);
    GO_InvalObject(o);
    font_set_size(d->font, v);
    font_set_size(d->expFont, axesExpFontSize(v));
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

int axes_get_FontUnits(GObject* o, const PropRecord*) { return font_get_units(D(o)->font); }
void axes_set_FontUnits(GObject* o, int v, const PropRecord*)
{
    AxesData* d = D(o);
    font_set_units(d->font, v);
    font_set_units(d->expFont, v);
}

// The font argument matters only while the axes has no font of its own; otherwise it is ignored
// and the exponent font is rebuilt from d->font.
void update_axis_exp_font(GObject* axes, FontObject* font)
{
    AxesData* d = D(axes);
    if (!d->font && font)
        d->font = copy_font(font);
    FontPtr source = d->font;
    // Units come before the size, because the size read from the source is a number in the
    // source's units.
    font_set_units(d->expFont, font_get_units(source));
    font_set_size(d->expFont, axesExpFontSize(font_get_size(source)));
    font_set_weight(d->expFont, font_get_weight(source));
    font_set_name(d->expFont, font_get_name(source));
    font_set_angle(d->expFont, font_get_angle(source));
    axesMarkStale(axes);
    GO_MarkDirty(axes, 1);
}
