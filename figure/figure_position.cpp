// The figure's positions: Position, OuterPosition and ActivePositionProperty,
// CurrentPoint, and Units (the units code of Position, which the other two
// follow). Position and OuterPosition are resolved against the root's screen
// rectangle, CurrentPoint against the figure's own pixel rectangle.
//
// A Units change is announced to the framework (pre-set and post-set events of
// each converted property). Without a window no reference is passed, so the
// change is lazy: the numbers are converted when next read.
#include <algorithm>
#include <cstdint>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "include/tqpx_startup.h"
#include "objects/forward_calls.h"
#include "objects/root.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

RealRect* newRealRect(const RealRect& r)
{
    auto* p = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *p = r;
    return p;
}

// The extent from a to b, in 64 bits: pixel rectangles of huge positions span
// more than an int holds.
int64_t span(int32_t a, int32_t b) { return static_cast<int64_t>(b) - static_cast<int64_t>(a); }

int32_t saturated(int64_t x)
{
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

// The figure's pixel rectangle as the reference of CurrentPoint: {0, 0, h, w},
// each extent saturated.
Rect figurePixelReference(GObject* figure)
{
    const Rect p = gf_PixelPositionFast(figure);
    return Rect{0, 0, saturated(span(p.top, p.bottom)), saturated(span(p.left, p.right))};
}

} // namespace

Rect figureScreenReference() { return get_root_ScreenRect(get_root_object()); }

void figure_releaseCopy(void* value) { utFree(value); }

void* figure_get_Position(GObject* o, const PropRecord*)
{
    const Rect screen = figureScreenReference();
    return newRealRect(resolved_UnitsRect(&figureData(o)->position, &screen));
}

void figure_set_Position(GObject* o, void* v, const PropRecord*)
{
    FigureData* d = figureData(o);
    const Rect screen = figureScreenReference();
    Rect before{}, after{};
    UnitsRect_to_Rect(&d->position, &screen, &before);
    set_UnitsRect_rect(&d->position, static_cast<const RealRect*>(v));
    d->activePositionProperty = 0;
    UnitsRect_to_Rect(&d->position, &screen, &after);
    const bool resized = span(before.left, before.right) != span(after.left, after.right) ||
                         span(before.top, before.bottom) != span(after.top, after.bottom);
    if (resized && gf_window(o)) {
        GO_InvalObject(o);
        figureRecomputeAxesRenderData(o);
    }
}

void figure_init_Position(PropRecord* r)
{
    static RealRect factory{100.0, 100.0, 660.0, 520.0};
    r->factoryPointer = &factory;
}

void* figure_get_OuterPosition(GObject* o, const PropRecord*)
{
    const Rect screen = figureScreenReference();
    return newRealRect(resolved_UnitsRect(&figureData(o)->outerPosition, &screen));
}

void figure_set_OuterPosition(GObject* o, void* v, const PropRecord*)
{
    FigureData* d = figureData(o);
    set_UnitsRect_rect(&d->outerPosition, static_cast<const RealRect*>(v));
    d->activePositionProperty = 1;
}

int figure_get_ActivePositionProperty(GObject* o, const PropRecord*)
{
    return figureData(o)->activePositionProperty;
}
void figure_set_ActivePositionProperty(GObject* o, int v, const PropRecord*)
{
    figureData(o)->activePositionProperty = v ? 1 : 0;
}

void* figure_get_CurrentPoint(GObject* o, const PropRecord*)
{
    const Rect reference = figurePixelReference(o);
    const RealRect r = resolved_UnitsRect(&figureData(o)->currentPoint, &reference);
    auto* p = static_cast<RealPoint*>(utMallocWithCheck(sizeof(RealPoint)));
    p->x = r.x;
    p->y = r.y;
    return p;
}

void figure_set_CurrentPoint(GObject* o, void* v, const PropRecord*)
{
    const auto* p = static_cast<const RealPoint*>(v);
    set_UnitsRect_pair(&figureData(o)->currentPoint, p->x, p->y);
}

int figure_get_Units(GObject* o, const PropRecord*) { return get_UnitsRect_units(&figureData(o)->position); }

void figure_set_Units(GObject* o, int v, const PropRecord*)
{
    FigureData* d = figureData(o);
    if (v == get_UnitsRect_units(&d->position))
        return;
    const bool hasWindow = gf_window(o) != nullptr;
    const Rect screen = figureScreenReference();
    const Rect own = figurePixelReference(o);
    const Rect* screenRef = hasWindow ? &screen : nullptr;
    const Rect* ownRef = hasWindow ? &own : nullptr;
    oxdChangeUnitsWithEvents(o->oxi, &d->position, v, screenRef, "Position", false);
    oxdChangeUnitsWithEvents(o->oxi, &d->outerPosition, v, screenRef, "OuterPosition", false);
    oxdChangeUnitsWithEvents(o->oxi, &d->currentPoint, v, ownRef, "CurrentPoint", true);
}

// ---- pixel queries ------------------------------------------------------------------------------

Rect gf_PixelPositionFast(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    const Rect screen = figureScreenReference();
    Rect r{};
    UnitsRect_to_Rect(&d->position, &screen, &r);
    return r;
}

Rect gf_PixelOuterPositionFast(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    const Rect screen = figureScreenReference();
    Rect r{};
    UnitsRect_to_Rect(&d->outerPosition, &screen, &r);
    return r;
}

// The window's real rectangle when the figure has a native window, else its
// Position against the screen.
Rect gf_PixelPosition(GObject* figure)
{
    const Rect fast = gf_PixelPositionFast(figure);
    WindowRecord* w = gf_window(figure);
    return (w && wr_HasSystemWindow(w)) ? wm_GetWindowRect(w) : fast;
}

Point gf_CurrentPointPixels(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    const Rect reference = figurePixelReference(figure);
    Rect r{};
    UnitsRect_to_Rect(&d->currentPoint, &reference, &r);
    auto clamp16 = [](int32_t x) { return static_cast<int16_t>(x < -32767 ? -32767 : (x > 32767 ? 32767 : x)); };
    return Point{clamp16(r.top), clamp16(r.left)};
}

void sf_CurrentPointPixels(GObject* figure, Point point)
{
    FigureData* d = figureDataChecked(figure);
    const Rect reference = figurePixelReference(figure);
    // The pixel itself: rows v to v + 1, columns h to h + 1 (exclusive ends).
    const Rect pixels{point.v, point.h, point.v + 1, point.h + 1};
    UnitsRect value = d->currentPoint;
    value.rect.width = 1.0;
    value.rect.height = 1.0;
    Rect_to_UnitsRect(&value, &reference, &pixels);
    resolve_UnitsRect(&value, &reference);
    set_UnitsRect_pair(&d->currentPoint, value.rect.x, value.rect.y);
}
