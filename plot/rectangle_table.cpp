// The rectangle's 7 property records (ORDER rectangle records: Curvature,
// EraseMode, FaceColor, EdgeColor, LineStyle, LineWidth, Position), their
// setters, and the corner rules the Curvature setter and Transform share.
// Values are converted and checked before anything changes, so a refused
// value leaves the old one.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/property_setters.h"
#include "plot/rectangle.h"

namespace {

constexpr int N = utENUM_NORMAL;

constexpr EnumStrsEntry kNone[] = {{"none", 0, N, nullptr}};
const EnumStrs kNoneStrs = {1, kNone};

// Unlike rectangleData this checks nothing: the object must be a rectangle whose class data is in
// place.
RectangleClassData* D(GObject* o) { return static_cast<RectangleClassData*>(o->classData); }

// ---- Curvature ------------------------------------------------------------------------------

void freeList(NReals* list) { free_NReals(list); }

// A row or column of 1 or 2 values, each in [0, 1] (NaN refused).
PROP_SET_CONVERT(Matrix_to_CurvatureProp)
{
    // This list serves only the checks. The value handed on comes from the standard conversion at
    // the end, so the input is converted twice.
    NReals* list = Matrix_to_NReals(value);
    bool lengthOk = list && (list->count == 1 || list->count == 2);
    bool rangeOk = true;
    // lengthOk guards the loop, so a null list is not read. A NaN fails both comparisons and
    // clears rangeOk.
    for (int i = 0; lengthOk && i < list->count; ++i)
        rangeOk = rangeOk && list->values[i] >= 0.0 && list->values[i] <= 1.0;
    // Freed before the errors are raised, because they leave the function and the list would be
    // lost.
    freeList(list);
    if (!lengthOk)
        nxErrMsgTxt("Curvature must be a 1 or 2 element vector");
    if (!rangeOk)
        nxErrMsgTxt("Curvature values must be between 0 and 1 inclusive");
    return Matrix_to_NRealsProp(value, object, record, defaults, defaultName, table);
}

void* get_Curvature(GObject* o, const PropRecord*) { return D(o)->curvature; }

void set_Curvature(GObject* o, void* v, const PropRecord*)
{
    RectangleClassData* d = D(o);
    const auto* list = static_cast<const NReals*>(v);
    // An equal list is dropped here, which spares the redraw and also the freeing of the current
    // list when v is the very pointer that get_Curvature returned.
    if (!list || NReals_equal(list, d->curvature))
        return;
    // The copy is made first, so that if it fails by an exception the object still has its old
    // list and flags.
    NReals* copy = copy_NReals(list);
    GO_InvalObject(o);
    free_NReals(d->curvature);
    d->curvature = copy;
    // The flags are derived from the list and kept in the class data, where the drawing reads
    // them. Code that changes the list elsewhere must refresh them too, or the shape no longer
    // fits the values.
    const RectangleCorners corners = rectangleCornerFlags(copy->values, copy->count);
    d->square = corners.square ? 1 : 0;
    d->ellipse = corners.ellipse ? 1 : 0;
    GO_MarkDirty(o, 1);
}

void init_Curvature(PropRecord* r)
{
    // The record keeps a pointer to the list, so both it and its values are static. Two zeros give
    // square corners, in agreement with the flags rectangle_Create sets.
    static double values[2] = {0.0, 0.0};
    static NReals list{2, values};
    r->factoryPointer = &list;
}

// ---- colours --------------------------------------------------------------------------------

// The old colour released from the figure's colour table and destroyed, the
// new one (a copy, or null for "none") stored and allocated.
void setColor(GObject* o, ColorPtr* slot, void* v)
{
    // The object gets its own copy, so the caller keeps v, and a shared colour such as the factory
    // black is not destroyed with a rectangle.
    ColorPtr copy = v ? copy_ColorPtr(static_cast<ColorPtr>(v)) : nullptr;
    plotSetters::setColor(o, slot, copy, rectangleColorWindow);
}

void* get_FaceColor(GObject* o, const PropRecord*) { return D(o)->faceColor; }
void set_FaceColor(GObject* o, void* v, const PropRecord*) { setColor(o, &D(o)->faceColor, v); }
void* get_EdgeColor(GObject* o, const PropRecord*) { return D(o)->edgeColor; }
void set_EdgeColor(GObject* o, void* v, const PropRecord*) { setColor(o, &D(o)->edgeColor, v); }

void init_Black(PropRecord* r)
{
    // Made once and shared by every use of the record's factory value.
    static ColorPtr black = plotSetters::rgbColor(0.0, 0.0, 0.0);
    r->factoryPointer = black;
}

// ---- scalars and enumerations ---------------------------------------------------------------

int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

int get_LineStyle(GObject* o, const PropRecord*) { return D(o)->lineStyle; }
void set_LineStyle(GObject* o, int v, const PropRecord*) { plotSetters::setInt(o, &D(o)->lineStyle, v); }

double get_LineWidth(GObject* o, const PropRecord*) { return D(o)->lineWidth; }
// Nothing happens for a change within the double's precision of the new value.
void set_LineWidth(GObject* o, double v, const PropRecord*) { plotSetters::setLineWidth(o, &D(o)->lineWidth, v); }

// ---- Position -------------------------------------------------------------------------------

void* get_Position(GObject* o, const PropRecord*) { return &D(o)->position; }

// Axis k takes entries 2k and 2k + 1 of both arrays: x (k = 0) the entries 0 and 1, y (k = 1) the
// entries 2 and 3.
void storeLimits(GObject* o, int k, double from, double to)
{
    const double values[2] = {from, to};
    const FiniteLimits f = finite_limits(values, 2);
    o->dataLimits[2 * k] = f.min;
    o->dataLimits[2 * k + 1] = f.max;
    o->posLimits[2 * k] = f.largestNegative;
    o->posLimits[2 * k + 1] = f.smallestPositive;
}

void set_Position(GObject* o, void* v, const PropRecord*)
{
    if (!v)
        return;
    // Copied by value before the object is touched, so v may point to the position of this same
    // object, as get_Position returns it.
    const RealRect p = *static_cast<const RealRect*>(v);
    sgo_subobjcount(o, 1);
    GO_InvalObject(o);
    D(o)->position = p;
    // Width and height become far edges here: a Position of {2, 3, 4, 5} gives x limits from 2 to
    // 6 and y limits from 3 to 8.
    storeLimits(o, 0, p.x, p.x + p.width);
    storeLimits(o, 1, p.y, p.y + p.height);
    // Has to follow both storeLimits calls, or the parent axes would work from the rectangle's old
    // extent.
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

void init_Position(PropRecord* r)
{
    static RealRect factory{0.0, 0.0, 1.0, 1.0};
    r->factoryPointer = &factory;
}

} // namespace

// The name is pasted into the getter's and setter's names, so a property added through this macro
// needs a get_ and a set_ function of exactly that name.
#define RC_COLOR(NAME, INIT)                                                                          \
    {.name = #NAME, .get = get_##NAME, .getConvert = ColorOrNoneProp_to_Matrix, .set = set_##NAME,    \
     .setConvert = Matrix_to_ColorOrNoneProp, .flags = 0x3ff, .dataType = pdtColorOrNone,             \
     .factoryInit = INIT, .enumStrs = &kNoneStrs}

// FaceColor has no factory initializer and so starts as "none", while EdgeColor starts black. The
// constant kRectangleRecordCount sizes this array and is passed on with it at creation and table
// building, so it must change together with the entries.
PropRecord rectangleRecords[kRectangleRecordCount] = {
    {.name = "Curvature", .get = get_Curvature, .getConvert = NRealsProp_to_Matrix, .set = set_Curvature,
     .setConvert = Matrix_to_CurvatureProp, .flags = 0x3ff, .dataType = pdtNReals, .factoryInit = init_Curvature},
    {.name = "EraseMode", .get = get_EraseMode, .set = set_EraseMode, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 0, .enumStrs = &goEraseModeEnumStrs},
    RC_COLOR(FaceColor, nullptr),
    RC_COLOR(EdgeColor, init_Black),
    {.name = "LineStyle", .get = get_LineStyle, .set = set_LineStyle, .setConvert = Matrix_to_LineStyleProp,
     .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = lsSOLID, .enumStrs = &goLineStyleEnumStrs},
    {.name = "LineWidth", .get = get_LineWidth, .getConvert = RealProp_to_Matrix, .set = set_LineWidth,
     .setConvert = Matrix_to_PositiveRealProp, .flags = 0x3ff, .dataType = pdtReal, .factoryDouble = 0.5},
    {.name = "Position", .get = get_Position, .getConvert = PositionRectProp_to_Matrix, .set = set_Position,
     .setConvert = Matrix_to_PositionRectProp, .flags = 0x3ff, .dataType = pdtPositionRect,
     .factoryInit = init_Position},
};

RectangleCorners rectangleCornerFlags(const double* values, int count)
{
    if (count >= 2) {
        const double cx = values[0], cy = values[1];
        // Both values must be nearly 1 for an ellipse: {1, 1} qualifies, while {1, 0.5} falls
        // through to a rounded rectangle. The small margins let values slightly off 0 or 1 count
        // as exact.
        if (cx > 0.999 && cy > 0.999)
            return {false, true};
        // Square also needs both values near 0, so {0, 0.5} is treated as rounded.
        return {cx < 0.001 && cy < 0.001, false};
    }
    // A single value never makes an ellipse: 1 gives a rounded rectangle with the largest corners.
    // An empty list is square, and the count is tested first so that values[0] is not read then.
    return {count < 1 || values[0] < 0.001, false};
}

RectangleCornerSize rectangleCornerSize(double w, double h, const double* values, int count)
{
    // Every conversion saturates: a huge box gives the largest corner, not an
    // undefined one.
    const double tw = std::trunc(w);
    const double th = std::trunc(h);
    const double c = count >= 1 ? values[0] : 0.0;
    int rx = 0, ry = 0;
    // With two values each direction has its own radius, a share of half the side: a box of 100 by
    // 40 with {0.5, 0.5} gives rx = 25 and ry = 10, so a corner of 51 by 21.
    if (count >= 2) {
        ry = utDbl2Int(std::trunc(th * values[1] * 0.5));
        rx = utDbl2Int(std::trunc(tw * c * 0.5));
    } else {
        // With one value the corner is as wide as it is high. The larger side's radius is used,
        // but capped by the shorter side over 3 - c. For 100 by 40 and c = 0.5 that is 25 capped
        // to 40 / 2.5 = 16, so 33 by 33; for c = 1 the cap is 20, half the shorter side, which
        // rounds the short ends fully.
        const double r = std::min(std::max(std::trunc(th * c * 0.5), std::trunc(tw * c * 0.5)),
                                  std::min(tw, th) / (3.0 - c));
        rx = ry = utDbl2Int(std::trunc(r));
    }
    // A radius r becomes a full extent of 2r + 1 pixels, so r = 0 still gives 1. From 2^30 on that
    // sum would overflow an int, so the largest int is returned; r = 2^30 - 1 just reaches the
    // same value by the formula.
    auto corner = [](int r) { return r >= (1 << 30) ? 2147483647 : 2 * r + 1; };
    return {corner(rx), corner(ry)};
}
