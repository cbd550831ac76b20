// Paper geometry: PaperType, PaperOrientation, PaperSize, PaperUnits,
// PaperPosition and PaperPositionMode, through the paper library's standard
// sizes (inches), and the exported paper queries.
//
// The paper's size in inches is always known from PaperType, PaperOrientation
// and the custom size (figurePaperSizeInches); PaperSize holds the same size in
// PaperUnits (width in rect.x, height in rect.y). Conversions use the paper's
// pixel rectangle as reference, so normalized paper units are [1 1] for the
// size and relative to the paper for the position.
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "objects/forward_calls.h"
#include "platform/hc.h"
#include "platform/ut.h"

namespace {

// A size (two numbers) converted between paper units against the paper's rect.
void convertSize(double* width, double* height, int from, int to, const Rect& paper)
{
    // The size travels as the width and height of a rectangle at the origin, so only its extent
    // matters. The paper rectangle is the reference for normalized units.
    RealRect r{0.0, 0.0, *width, *height};
    convert_numoraRect(&r, from, to, &paper);
    *width = r.width;
    *height = r.height;
}

// Stores an inch size as PaperSize in its current units.
void storePaperSizeInches(FigureData* d, double width, double height)
{
    const int units = get_UnitsRect_units(&d->paperSize);
    // The pixel rectangle is worked out from paper type, orientation and custom size, not from the
    // PaperSize being replaced, so the order of these steps does not feed an old size back in. In
    // normalized units the result is about 1 by 1.
    const Rect paper = figurePaperPixelRect(d);
    convertSize(&width, &height, unINCHES, units, paper);
    set_UnitsRect_pair(&d->paperSize, width, height);
}

} // namespace

// This is the one place where type and orientation turn into a size; the other functions here
// build on it.
void figurePaperSizeInches(const FigureData* d, double* width, double* height)
{
    double w = 0.0, h = 0.0;
    // A type outside the library's range is treated as custom, so the library is not asked about
    // an index it does not have.
    if (d->paperType == hcPAPER_CUSTOM || d->paperType < 0 || d->paperType >= hcPAPER_COUNT) {
        w = d->customPaperSize[0];
        h = d->customPaperSize[1];
    } else {
        w = hcPaperWidth(d->paperType, nullptr);
        h = hcPaperHeight(d->paperType, nullptr);
    }
    // Sizes are held unrotated and swapped on the way out: 8.5 by 11 with a nonzero orientation
    // gives 11 by 8.5.
    if (d->paperOrientation != 0) {
        const double t = w;
        w = h;
        h = t;
    }
    *width = w;
    *height = h;
}

Rect figurePaperPixelRect(const FigureData* d)
{
    double w = 0.0, h = 0.0;
    figurePaperSizeInches(d, &w, &h);
    // The reference is empty because this very rectangle is the reference being computed; inches
    // to pixels does not need one.
    convertSize(&w, &h, unINCHES, unPIXELS, Rect{0, 0, 0, 0});
    // The fields run top, left, bottom, right, so the height comes before the width. At 100 pixels
    // per inch, 8.5 by 11 inches gives {0, 0, 1100, 850}.
    return Rect{0, 0, utDbl2Int(utRound(h)), utDbl2Int(utRound(w))};
}

// Must run after each change of paper type or orientation, because PaperSize holds a copy of the
// size that would otherwise stay at the old paper.
void figureApplyPaperType(GObject* figure)
{
    FigureData* d = figureData(figure);
    double w = 0.0, h = 0.0;
    figurePaperSizeInches(d, &w, &h);
    storePaperSizeInches(d, w, h);
}

// ---- records ------------------------------------------------------------------------------------

int figure_get_PaperType(GObject* o, const PropRecord*) { return figureData(o)->paperType; }
void figure_set_PaperType(GObject* o, int v, const PropRecord*)
{
    figureData(o)->paperType = v;
    figureApplyPaperType(o);
}

int figure_get_PaperOrientation(GObject* o, const PropRecord*) { return figureData(o)->paperOrientation; }
void figure_set_PaperOrientation(GObject* o, int v, const PropRecord*)
{
    FigureData* d = figureData(o);
    if (d->paperOrientation == v)
        return;
    d->paperOrientation = v;
    figureApplyPaperType(o);
}

void* figure_get_PaperSize(GObject* o, const PropRecord*)
{
    FigureData* d = figureData(o);
    const Rect paper = figurePaperPixelRect(d);
    const RealRect r = resolved_UnitsRect(&d->paperSize, &paper);
    // The answer is a newly allocated point, not a pointer into the record, so changing it does
    // not change the figure.
    auto* p = static_cast<RealPoint*>(utMallocWithCheck(sizeof(RealPoint)));
    p->x = r.x;
    p->y = r.y;
    return p;
}

void figure_set_PaperSize(GObject* o, void* v, const PropRecord*)
{
    FigureData* d = figureData(o);
    const auto* p = static_cast<const RealPoint*>(v);
    // Written as !(x > 0) so that NaN fails too; x <= 0 would let it through. Infinity needs its
    // own test.
    if (!(p->x > 0.0) || !(p->y > 0.0) || !std::isfinite(p->x) || !std::isfinite(p->y))
        nxErrMsgTxt("Width and height must be > 0");
    const int units = get_UnitsRect_units(&d->paperSize);
    // The size in inches: in normalized units the paper is its own reference,
    // so the inch size stays the current one.
    double w = p->x, h = p->y;
    if (units == unNORMALIZED) {
        figurePaperSizeInches(d, &w, &h);
    } else {
        convertSize(&w, &h, units, unINCHES, Rect{0, 0, 0, 0});
    }
    // Tested again because the conversion can change the numbers. Both tests come before the first
    // store, so a refused size leaves the figure as it was.
    if (!(w > 0.0) || !(h > 0.0))
        nxErrMsgTxt("Width and height must be > 0");
    d->paperType = hcPAPER_CUSTOM;
    // The size is stored unrotated, the reverse of the swap in figurePaperSizeInches. With a
    // nonzero orientation, 11 by 8.5 is kept as 8.5 and 11, and reading it swaps it back to 11 by
    // 8.5.
    if (d->paperOrientation == 0) {
        d->customPaperSize[0] = w;
        d->customPaperSize[1] = h;
    } else {
        d->customPaperSize[0] = h;
        d->customPaperSize[1] = w;
    }
    set_UnitsRect_pair(&d->paperSize, units == unNORMALIZED ? 1.0 : p->x, units == unNORMALIZED ? 1.0 : p->y);
    // The type is already custom at this point, so a size that matches no standard paper stays
    // custom; a match only replaces the type.
    const int match = hcMatchSize(w, h);
    if (match >= 0)
        d->paperType = match;
}

void figure_init_PaperSize(PropRecord* r)
{
    static RealPoint factory{8.5, 11.0};
    r->factoryPointer = &factory;
}

int figure_get_PaperUnits(GObject* o, const PropRecord*) { return get_UnitsRect_units(&figureData(o)->paperSize); }
void figure_set_PaperUnits(GObject* o, int v, const PropRecord*)
{
    FigureData* d = figureData(o);
    if (v == get_UnitsRect_units(&d->paperSize))
        return;
    // One reference serves both conversions, so size and position are switched against the same
    // paper. The early return above spares listeners events for a change that is none.
    const Rect paper = figurePaperPixelRect(d);
    oxdChangeUnitsWithEvents(o->oxi, &d->paperSize, v, &paper, "PaperSize", true);
    oxdChangeUnitsWithEvents(o->oxi, &d->paperPosition, v, &paper, "PaperPosition", false);
}

void* figure_get_PaperPosition(GObject* o, const PropRecord*)
{
    FigureData* d = figureData(o);
    const Rect paper = figurePaperPixelRect(d);
    // In auto mode with a window, reading the property also updates the stored position: the
    // figure's pixel size is centred on the paper. A 560 by 420 figure on 850 by 1100 paper gets
    // left 145 and top 340. A figure wider than the paper gets a negative left. Without a window
    // the stored position is answered.
    if (d->paperPositionMode == 1 && gf_window(o)) {
        const Rect fig = gf_PixelPosition(o);
        const int32_t fw = fig.right - fig.left, fh = fig.bottom - fig.top;
        const int32_t pw = paper.right - paper.left, ph = paper.bottom - paper.top;
        const int32_t left = (pw - fw) / 2, top = (ph - fh) / 2;
        const Rect centred{top, left, top + fh, left + fw};
        Rect_to_UnitsRect(&d->paperPosition, &paper, &centred);
    }
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = resolved_UnitsRect(&d->paperPosition, &paper);
    return r;
}

void figure_set_PaperPosition(GObject* o, void* v, const PropRecord*)
{
    // The rectangle is taken to be in the current PaperUnits. This function does not touch
    // paperPositionMode.
    set_UnitsRect_rect(&figureData(o)->paperPosition, static_cast<const RealRect*>(v));
}

void figure_init_PaperPosition(PropRecord* r)
{
    // The record keeps a pointer to this value, so it must be static.
    static RealRect factory{0.25, 2.5, 8.0, 6.0};
    r->factoryPointer = &factory;
}

int figure_get_PaperPositionMode(GObject* o, const PropRecord*) { return figureData(o)->paperPositionMode; }
void figure_set_PaperPositionMode(GObject* o, int v, const PropRecord*)
{
    figureData(o)->paperPositionMode = v ? 1 : 0;
}

// ---- exported queries ---------------------------------------------------------------------------

void figurePaperSize(GObject* figure, int units, double out[2])
{
    FigureData* d = figureDataChecked(figure);
    if (units == unNORMALIZED) {
        out[0] = out[1] = 1.0;
        return;
    }
    // The size is derived afresh from inches, so the answer does not depend on the figure's own
    // PaperUnits.
    double w = 0.0, h = 0.0;
    figurePaperSizeInches(d, &w, &h);
    convertSize(&w, &h, unINCHES, units, figurePaperPixelRect(d));
    out[0] = w;
    out[1] = h;
}

void figurePaperPos(GObject* figure, int units, double out[4])
{
    FigureData* d = figureDataChecked(figure);
    if (units == unNORMALIZED) {
        out[0] = out[1] = 0.0;
        out[2] = out[3] = 1.0;
        return;
    }
    const Rect paper = figurePaperPixelRect(d);
    // A copy is resolved, so the query leaves the figure's stored position alone.
    UnitsRect value = d->paperPosition;
    resolve_UnitsRect(&value, &paper);
    RealRect r = value.rect;
    convert_numoraRect(&r, value.units, units, &paper);
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.width;
    out[3] = r.height;
}

void figureCustomSize(GObject* figure, double out[2])
{
    FigureData* d = figureDataChecked(figure);
    out[0] = d->customPaperSize[0];
    out[1] = d->customPaperSize[1];
}

Rect gf_PaperPositionInPixels(GObject* figure)
{
    double pos[4];
    figurePaperPos(figure, unPIXELS, pos);
    // Only the extent is answered, as a rectangle at the origin; the offset in pos[0] and pos[1]
    // is not used.
    return Rect{0, 0, utDbl2Int(utRound(pos[3])), utDbl2Int(utRound(pos[2]))};
}

RealRect gf_boundingbox(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    const Rect paper = figurePaperPixelRect(d);
    UnitsRect value = d->paperPosition;
    resolve_UnitsRect(&value, &paper);
    RealRect r = value.rect;
    // The result is in fractions of the paper: a width of 8 inches on 8.5 inch paper gives about
    // 0.94, a height of 6 on 11 about 0.55.
    convert_numoraRect(&r, value.units, unNORMALIZED, &paper);
    return r;
}
