// Units conversions, UnitsRect values, their window-pixel forms, announced units
// changes and the integer rotations (see objects/units.h for the coordinate
// conventions).
//
// Divisions:
//   window figures     pixels per inch of the current window
//   converting         pixels per unit, convert_numoraRect
//   UnitsRect          lazy units change and resolution
//   window pixels      UnitsRect <-> Rect, flip_Point, Rect_to_PositionPacked
//   announced change   oxdChangeUnitsWithEvents
//   rotations          gsuRotatePoint, gsuRotateRect
#include "objects/units.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/ws.h"

namespace {

constexpr Rect kEmptyRect = {0, 0, 0, 0};

int16_t saturate16(double x)
{
    if (std::isnan(x))
        return 0;
    if (x <= -32768.0)
        return INT16_MIN;
    if (x >= 32767.0)
        return INT16_MAX;
    return static_cast<int16_t>(x);
}

int32_t saturate32(int64_t x)
{
    if (x < INT32_MIN)
        return INT32_MIN;
    if (x > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(x);
}

// Reference sizes in double, so that no int difference overflows.
double refWidth(const Rect& r) { return static_cast<double>(r.right) - static_cast<double>(r.left); }
double refHeight(const Rect& r) { return static_cast<double>(r.bottom) - static_cast<double>(r.top); }

// ---- window figures ---------------------------------------------------------------

// Pixels per inch of a window. The drawing library keeps one resolution for
// every window: the screen's, as the root's ScreenPixelsPerInch last set it
// (pixels per point times 72), or the screen's own (with its test override).
void windowPixelsPerInch(WindowRecord*, double* perX, double* perY)
{
    const double ppi = ws_GetScreenPixelsPerPoint() * 72.0;
    *perX = ppi;
    *perY = ppi;
}

bool usable(double scale) { return std::isfinite(scale) && scale != 0.0; }

} // namespace

// ---- converting -------------------------------------------------------------------------

bool units_PixelsPerUnit(int units, const Rect* reference, const UnitsMetrics& m, double* perX,
                         double* perY)
{
    const Rect& ref = reference ? *reference : kEmptyRect;
    double x = 0.0, y = 0.0;
    switch (units) {
    case unINCHES:
        x = m.pixelsPerInchX;
        y = m.pixelsPerInchY;
        break;
    case unCENTIMETERS:
        x = m.pixelsPerInchX * unitsCENTIMETERS_PER_INCH_FACTOR;
        y = m.pixelsPerInchY * unitsCENTIMETERS_PER_INCH_FACTOR;
        break;
    case unNORMALIZED:
        x = refWidth(ref);
        y = refHeight(ref);
        break;
    case unPOINTS:
        x = m.pixelsPerInchX * unitsPOINTS_PER_INCH_FACTOR;
        y = m.pixelsPerInchY * unitsPOINTS_PER_INCH_FACTOR;
        break;
    case unPIXELS:
        x = 1.0;
        y = 1.0;
        break;
    case unCHARACTERS:
        x = m.characterWidth;
        y = m.characterHeight;
        break;
    default:   // data units and unknown codes
        return false;
    }
    if (perX)
        *perX = x;
    if (perY)
        *perY = y;
    return true;
}

UnitsConversion convert_numoraRect_with(RealRect* rect, int from, int to, const Rect* reference,
                                        const UnitsMetrics& metrics)
{
    if (!rect)
        return ucNOT_CONVERTIBLE;
    double sx, sy, tx, ty;
    if (!units_PixelsPerUnit(from, reference, metrics, &sx, &sy) ||
        !units_PixelsPerUnit(to, reference, metrics, &tx, &ty))
        return ucNOT_CONVERTIBLE;
    if (from == to)
        return ucCONVERTED;
    // A zero target scale would divide by zero; a source scale that is not
    // finite would spread NaN. Either leaves the rect as it is.
    if (!usable(tx) || !usable(ty) || !std::isfinite(sx) || !std::isfinite(sy))
        return ucZERO_SCALE;
    const double f = from == unPIXELS ? -1.0 : 0.0;   // pixel origin made 0-based
    const double t = to == unPIXELS ? 1.0 : 0.0;      // and 1-based again
    const double hx = sx / tx;
    const double hy = sy / ty;
    rect->x = (rect->x + f) * hx + t;
    rect->width = rect->width * hx;
    rect->y = (rect->y + f) * hy + t;
    rect->height = rect->height * hy;
    return ucCONVERTED;
}

UnitsMetrics units_CurrentMetrics(bool withCharacters)
{
    UnitsMetrics m{};
    WindowRecord* window = get_current_Window();
    windowPixelsPerInch(window, &m.pixelsPerInchX, &m.pixelsPerInchY);
    if (withCharacters)
        get_character_units_size(window, &m.characterWidth, &m.characterHeight);
    return m;
}

static UnitsConversion convertCurrent(RealRect* rect, int from, int to, const Rect* reference)
{
    const UnitsMetrics m = units_CurrentMetrics(from != to && (from == unCHARACTERS || to == unCHARACTERS));
    return convert_numoraRect_with(rect, from, to, reference, m);
}

void convert_numoraRect(RealRect* rect, int from, int to, const Rect* reference)
{
    convertCurrent(rect, from, to, reference);
}

void set_Real_rect(RealRect* rect, double x, double y, double width, double height)
{
    if (!rect)
        return;
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
}

// ---- UnitsRect -------------------------------------------------------------------------------

int get_UnitsRect_units(const UnitsRect* value) { return value ? value->units : -1; }

void set_UnitsRect_rect(UnitsRect* value, const RealRect* rect)
{
    if (!value || !rect)
        return;
    value->rect = *rect;
    value->pending = 0;
}

void set_UnitsRect_pair(UnitsRect* value, double first, double second)
{
    if (!value)
        return;
    value->rect.x = first;
    value->rect.y = second;
    value->pending = 0;
}

void resolve_UnitsRect(UnitsRect* value, const Rect* reference)
{
    if (!value || !reference || !value->pending)
        return;
    if (convertCurrent(&value->rect, value->pendingFromUnits, value->units, reference) == ucZERO_SCALE)
        return;   // not reachable against this reference: wait for a usable one
    value->pending = 0;
}

void set_UnitsRect_units(UnitsRect* value, int units, const Rect* reference)
{
    if (!value || units == value->units)
        return;
    if (!value->pending) {
        value->pending = 1;
        value->pendingFromUnits = value->units;
    }
    value->units = units;
    resolve_UnitsRect(value, reference);
}

RealRect resolved_UnitsRect(UnitsRect* value, const Rect* reference)
{
    if (!value)
        return RealRect{0.0, 0.0, 0.0, 0.0};
    resolve_UnitsRect(value, reference);
    return value->rect;
}

void copy_UnitsRect(UnitsRect* destination, const UnitsRect* source)
{
    if (destination && source)
        *destination = *source;
}

// ---- window pixels -------------------------------------------------------------------------------

void UnitsRect_to_Rect(UnitsRect* value, const Rect* reference, Rect* out)
{
    if (!value || !reference || !out)
        return;
    resolve_UnitsRect(value, reference);
    RealRect r = value->rect;
    // Still pending (not reachable against this reference): the numbers are in
    // the pending-from units.
    const int from = value->pending ? value->pendingFromUnits : value->units;
    convertCurrent(&r, from, unPIXELS, reference);
    const double H = refHeight(*reference);
    out->left = utDbl2Int(utRound(r.x - 1.0));
    out->top = utDbl2Int(utRound(H - (r.height + r.y - 1.0)));
    out->right = utDbl2Int(utRound(r.x - 1.0 + r.width));
    out->bottom = utDbl2Int(utRound(H - (r.y - 1.0)));
}

void Rect_to_UnitsRect(UnitsRect* value, const Rect* reference, const Rect* pixels)
{
    if (!value || !reference || !pixels)
        return;
    Rect current;
    UnitsRect_to_Rect(value, reference, &current);
    if (current.top == pixels->top && current.left == pixels->left &&
        current.bottom == pixels->bottom && current.right == pixels->right)
        return;
    const double H = refHeight(*reference);
    RealRect r;
    set_Real_rect(&r, static_cast<double>(pixels->left) + 1.0,
                  H - static_cast<double>(pixels->bottom) + 1.0,
                  static_cast<double>(pixels->right) - static_cast<double>(pixels->left),
                  static_cast<double>(pixels->bottom) - static_cast<double>(pixels->top));
    if (convertCurrent(&r, unPIXELS, value->units, reference) == ucZERO_SCALE) {
        // The value's units cannot be reached here: keep pixels until they can.
        value->rect = r;
        value->pending = 1;
        value->pendingFromUnits = unPIXELS;
        return;
    }
    value->rect = r;
    value->pending = 0;
}

void flip_Point(const Point* source, Point* destination, const Rect* reference)
{
    if (!source || !destination || !reference)
        return;
    const double H = refHeight(*reference);
    const Point s = *source;   // source and destination may be the same
    destination->h = saturate16(static_cast<double>(s.h) - 1.0);
    destination->v = saturate16(H - static_cast<double>(s.v) + 1.0);
}

void Rect_to_PositionPacked(const Rect* pixels, Rect* out, const Rect* screen)
{
    if (!pixels || !out || !screen)
        return;
    const Rect p = *pixels;
    if (p.top == 0 && p.left == 0 && p.bottom == 0 && p.right == 0) {
        *out = Rect{.top = 0, .left = 1, .bottom = 1, .right = 0};
        return;
    }
    const int64_t screenHeight = int64_t{screen->bottom} - screen->top;
    out->left = saturate32(int64_t{p.left} + 1);
    out->bottom = saturate32(screenHeight - p.bottom + 1);
    out->right = saturate32(int64_t{p.right} - p.left);
    out->top = saturate32(int64_t{p.bottom} - p.top);
}

// ---- announced change ---------------------------------------------------------------------------------

namespace {

// Holds an interface across listener calls that may destroy it.
struct InterfaceHold {
    explicit InterfaceHold(OXInterface* i) : iface(i) { oxiGetReference(iface); }
    ~InterfaceHold() { oxiReleaseReference(iface); }
    InterfaceHold(const InterfaceHold&) = delete;
    InterfaceHold& operator=(const InterfaceHold&) = delete;
    OXInterface* iface;
};

} // namespace

void oxdChangeUnitsWithEvents(OXInterface* iface, UnitsRect* value, int units, const Rect* reference,
                              const char* propertyName, bool pair)
{
    if (!value)
        return;
    if (!reference) {
        set_UnitsRect_units(value, units, nullptr);
        return;
    }
    if (oxiIsDestroyed(iface))
        return;
    InterfaceHold hold(iface);
    OXPropInfo* info = iface->getProperty(propertyName);

    UnitsRect converted = *value;
    set_UnitsRect_units(&converted, units, reference);
    RealRect newRect = converted.rect;
    RealPoint newPair{converted.rect.x, converted.rect.y};
    void* newValue = pair ? static_cast<void*>(&newPair) : static_cast<void*>(&newRect);

    if (info)
        oxiSendPropertyPreSetEvent(iface, info, newValue, 0);
    if (oxiGetState(iface) >= oxSTATE_DESTROYED)
        return;   // a listener deleted the object, and the value with it
    set_UnitsRect_units(value, units, reference);
    if (info)
        oxiSendPropertyPostSetEvent(iface, info, newValue, 0);
}

// ---- rotations --------------------------------------------------------------------------------------

namespace {

struct RotatedPoint {
    double h, v;
};

// The rotation of (h, v), v growing downwards, rounded to whole pixels.
RotatedPoint rotate(double h, double v, double degrees)
{
    if (h == 0.0 && v == 0.0)
        return {0.0, 0.0};
    const double angle = std::atan2(-v, h) + degrees * unitsDEGREES_TO_RADIANS;
    const double radius = std::sqrt(v * v + h * h);
    return {std::floor(std::cos(angle) * radius + 0.5), -std::floor(std::sin(angle) * radius + 0.5)};
}

} // namespace

void gsuRotatePoint(Point* point, double degrees)
{
    if (!point)
        return;
    const RotatedPoint r = rotate(point->h, point->v, degrees);
    point->h = saturate16(r.h);
    point->v = saturate16(r.v);
}

void gsuRotateRect(Rect* rect, double degrees)
{
    if (!rect)
        return;
    const Rect s = *rect;
    const RotatedPoint topLeft = rotate(s.left, s.top, degrees);
    const RotatedPoint topRight = rotate(s.right, s.top, degrees);
    const RotatedPoint bottomLeft = rotate(s.left, s.bottom, degrees);
    const RotatedPoint bottomRight = rotate(s.right, s.bottom, degrees);
    rect->top = utDbl2Int(topRight.v);
    rect->left = utDbl2Int(topLeft.h);
    rect->bottom = utDbl2Int(bottomLeft.v);
    rect->right = utDbl2Int(bottomRight.h);
}
