// The line's 11 property records (ORDER line records: Color, EraseMode,
// LineStyle, LineWidth, Marker, MarkerSize, MarkerEdgeColor, MarkerFaceColor,
// XData, YData, ZData), their getters and setters, and the data limits the
// data setters keep. Setters convert and allocate first, then invalidate,
// store and mark dirty, so that a failure leaves the line as it was.
#include <cmath>
#include <cstring>
#include <limits>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/line.h"
#include "plot/property_setters.h"

namespace {

constexpr int N = utENUM_NORMAL;

constexpr EnumStrsEntry kMarkerColor[] = {{"none", lcNONE, N, nullptr}, {"auto", lcAUTO, N, nullptr}};
// The count must match the entries of kMarkerColor.
const EnumStrs kMarkerColorStrs = {2, kMarkerColor};

// Unchecked, unlike curveData: the callbacks below rely on being given a line whose class data
// exists.
CurveClassData* D(GObject* o) { return static_cast<CurveClassData*>(o->classData); }

// ---- data ------------------------------------------------------------------------------------

NReals* dataSlot(CurveClassData* d, int k) { return k == 0 ? &d->xData : (k == 1 ? &d->yData : &d->zData); }

// A copy of count values (null for none); raises the host's error 18.
double* copyValues(const double* values, int count)
{
    // No allocation is made for an empty list; storeData then stores a null pointer with count 0.
    if (count <= 0 || !values)
        return nullptr;
    auto* copy = static_cast<double*>(utMallocWithCheck(static_cast<size_t>(count) * sizeof(double)));
    std::memcpy(copy, values, static_cast<size_t>(count) * sizeof(double));
    return copy;
}

// Data pair k (0 x, 1 y, 2 z) of the data limits and positive limits: the
// finite limits of the list (the largest double and its negative when no value
// is finite); an empty ZData gives zeros.
void storeLimits(GObject* o, int k, const NReals* list)
{
    if (k == 2 && list->count == 0) {
        o->dataLimits[4] = o->dataLimits[5] = 0.0;
        o->posLimits[4] = o->posLimits[5] = 0.0;
        return;
    }
    // The values -3, -1, 2, 5 give data limits -3 and 5 and positive limits -1 and 2. Pair k sits
    // at 2k and 2k + 1, so YData fills entries 2 and 3.
    const FiniteLimits f = NReals_finite_limits(list);
    o->dataLimits[2 * k] = f.min;
    o->dataLimits[2 * k + 1] = f.max;
    o->posLimits[2 * k] = f.largestNegative;
    o->posLimits[2 * k + 1] = f.smallestPositive;
}

void storeData(GObject* o, int k, const double* values, int count)
{
    CurveClassData* d = D(o);
    if (count < 0)
        count = 0;
    // Copied before the old list is freed: a failed allocation changes nothing, and values may
    // even point into the line's present data.
    double* copy = copyValues(values, count);
    // Called while the old data and limits are still in place.
    GO_InvalObject(o);
    NReals* slot = dataSlot(d, k);
    utFree(slot->values);
    slot->values = copy;
    // The count follows the copy, so a null pointer never goes with a positive count, even if the
    // caller passed null values with one.
    slot->count = copy ? count : 0;
    storeLimits(o, k, slot);
    if (k == 2) {
        const double zmin = o->dataLimits[4], zmax = o->dataLimits[5];
        const double big = std::numeric_limits<double>::max();
        // Flat means every finite z is zero, or there is no finite z, when the limits come back as
        // the largest double and its negative. ZData of 0 0 stays 2-D; 2 2 does not. It reads the
        // limits just stored, so it must follow storeLimits.
        sgo_is2D(o, (zmin == 0.0 && zmax == 0.0) || (zmin == big && zmax == -big));
    }
    // Comes after storeLimits, so that the axes are recomputed with this line's new limits in
    // place.
    recompute_parent_axis_limits(o);
    // Emptying ZData keeps the count that XData or YData set, since the line still has its points.
    // Otherwise the last list set decides, until curve_Transform replaces the count with that of
    // its device points.
    if (k != 2 || slot->count > 0)
        sgo_subobjcount(o, slot->count);
    GO_MarkDirty(o, 1);
}

// Takes the list from the first letter of the property name: XData gives 0, YData 1 and ZData 2.
// Records using get_Data and set_Data must therefore begin with X, Y or Z.
int dataIndex(const PropRecord* r) { return r->name[0] - 'X'; }

// Hands out the line's own list, not a copy; its values are freed by the next set of the same
// property.
void* get_Data(GObject* o, const PropRecord* r) { return dataSlot(D(o), dataIndex(r)); }

void set_Data(GObject* o, void* v, const PropRecord* r)
{
    // A null list empties the property.
    const auto* list = static_cast<const NReals*>(v);
    storeData(o, dataIndex(r), list ? list->values : nullptr, list ? list->count : 0);
}

// ---- colours ------------------------------------------------------------------------------------

void* get_Color(GObject* o, const PropRecord*) { return D(o)->color; }

void set_Color(GObject* o, void* v, const PropRecord*)
{
    // The line gets its own copy of the colour, which freeClassData destroys later; the caller's
    // stays the caller's. curveColorWindow is passed as a function for setColor to find the window
    // with.
    plotSetters::setColor(o, &D(o)->color, copy_ColorPtr(static_cast<ColorPtr>(v)), curveColorWindow);
}

using plotSetters::markerColorSlot;

// One getter and one setter serve both marker colours; the record tells markerColorSlot which of
// the two is meant.
void* get_MarkerColor(GObject* o, const PropRecord* r) { return markerColorSlot(D(o), r); }

void set_MarkerColor(GObject* o, void* v, const PropRecord* r)
{
    plotSetters::setColorOrEnum(o, markerColorSlot(D(o), r), static_cast<const ColorOrEnum*>(v), lcEXPLICIT,
                                curveColorWindow);
}

void init_White(PropRecord* r)
{
    // Static, because the record keeps the bare pointer: the factory value has to outlive this
    // call.
    static ColorPtr white = plotSetters::rgbColor(1.0, 1.0, 1.0);
    r->factoryPointer = white;
}
void init_AutoColor(PropRecord* r)
{
    static ColorOrEnum autoColor{lcAUTO, nullptr};
    r->factoryPointer = &autoColor;
}
void init_NoneColor(PropRecord* r)
{
    static ColorOrEnum none{lcNONE, nullptr};
    r->factoryPointer = &none;
}
void init_ZeroOne(PropRecord* r)
{
    // curve_Create writes the limits and sub-object count for these two values by hand, so a
    // change here needs the same change there.
    static double values[2] = {0.0, 1.0};
    static NReals list{2, values};
    r->factoryPointer = &list;
}
void init_Empty(PropRecord* r)
{
    static NReals list{0, nullptr};
    r->factoryPointer = &list;
}

// ---- scalars and enumerations ---------------------------------------------------------------------

int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
// EraseMode is kept through the common object accessors, not in CurveClassData.
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

int get_LineStyle(GObject* o, const PropRecord*) { return D(o)->lineStyle; }
void set_LineStyle(GObject* o, int v, const PropRecord*) { plotSetters::setInt(o, &D(o)->lineStyle, v); }

int get_Marker(GObject* o, const PropRecord*) { return D(o)->marker; }
void set_Marker(GObject* o, int v, const PropRecord*) { plotSetters::setInt(o, &D(o)->marker, v); }

double get_MarkerSize(GObject* o, const PropRecord*) { return D(o)->markerSize; }
void set_MarkerSize(GObject* o, double v, const PropRecord*) { plotSetters::setDouble(o, &D(o)->markerSize, v); }

double get_LineWidth(GObject* o, const PropRecord*) { return D(o)->lineWidth; }
// Nothing happens for a change within the double's precision of the new value.
void set_LineWidth(GObject* o, double v, const PropRecord*) { plotSetters::setLineWidth(o, &D(o)->lineWidth, v); }

} // namespace

// The three data properties share their callbacks, and the quoted NAME is what dataIndex reads to
// tell them apart.
#define LN_DATA(NAME, INIT)                                                                           \
    {.name = #NAME, .get = get_Data, .getConvert = NRealsProp_to_Matrix, .set = set_Data,            \
     .setConvert = Matrix_to_DataVectorProp, .flags = 0x3ff, .dataType = pdtNReals, .factoryInit = INIT}
// Names no conversion functions, so those members stay null; LineStyle needs a setConvert and is
// therefore written out in full below.
#define LN_ENUM(NAME, GET, SET, factory, table)                                                       \
    {.name = #NAME, .get = GET, .set = SET, .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = factory, \
     .enumStrs = table}
// Carries enum strings beside the colour conversion, because the value may be a colour or one of
// the words "none" and "auto".
#define LN_MARKER_COLOR(NAME, INIT)                                                                   \
    {.name = #NAME, .get = get_MarkerColor, .getConvert = ColorSpecProp_to_Matrix,                   \
     .set = set_MarkerColor, .setConvert = Matrix_to_ColorSpecProp, .flags = 0x3ff,                  \
     .dataType = pdtColorSpec, .factoryInit = INIT, .enumStrs = &kMarkerColorStrs}
#define LN_POSITIVE(NAME, GET, SET, factory)                                                          \
    {.name = #NAME, .get = GET, .getConvert = RealProp_to_Matrix, .set = SET,                        \
     .setConvert = Matrix_to_PositiveRealProp, .flags = 0x3ff, .dataType = pdtReal, .factoryDouble = factory}

// One array shared by every line through ownProps. Too many entries will not compile, but too few
// would leave zeroed records at the end, so kLineRecordCount has to change together with the list.
PropRecord lineRecords[kLineRecordCount] = {
    {.name = "Color", .get = get_Color, .getConvert = ColorProp_to_Matrix, .set = set_Color,
     .setConvert = Matrix_to_ColorProp, .flags = 0x3ff, .dataType = pdtColor, .factoryInit = init_White},
    LN_ENUM(EraseMode, get_EraseMode, set_EraseMode, 0, &goEraseModeEnumStrs),
    {.name = "LineStyle", .get = get_LineStyle, .set = set_LineStyle, .setConvert = Matrix_to_LineStyleProp,
     .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = lsSOLID, .enumStrs = &goLineStyleEnumStrs},
    LN_POSITIVE(LineWidth, get_LineWidth, set_LineWidth, 0.5),
    LN_ENUM(Marker, get_Marker, set_Marker, mkNONE, &goMarkerEnumStrs),
    LN_POSITIVE(MarkerSize, get_MarkerSize, set_MarkerSize, 6.0),
    LN_MARKER_COLOR(MarkerEdgeColor, init_AutoColor),
    LN_MARKER_COLOR(MarkerFaceColor, init_NoneColor),
    LN_DATA(XData, init_ZeroOne),
    LN_DATA(YData, init_ZeroOne),
    LN_DATA(ZData, init_Empty),
};

// ---- getters and the setters the plot worker calls -------------------------------------------------

const NReals* get_curve_XData(GObject* o) { return &curveData(o)->xData; }
// These getters need a line: curveData returns null for anything else and the result is used
// without a test, unlike in get_curve_marker.
const NReals* get_curve_YData(GObject* o) { return &curveData(o)->yData; }
const NReals* get_curve_ZData(GObject* o) { return &curveData(o)->zData; }
ColorPtr get_curve_Color(GObject* o) { return curveData(o)->color; }
int get_curve_LineStyle(GObject* o) { return curveData(o)->lineStyle; }
double get_curve_LineWidth(GObject* o) { return curveData(o)->lineWidth; }
double get_curve_MarkerSize(GObject* o) { return curveData(o)->markerSize; }
const ColorOrEnum* get_curve_MarkerEdgeColor(GObject* o) { return &curveData(o)->markerEdgeColor; }
const ColorOrEnum* get_curve_MarkerFaceColor(GObject* o) { return &curveData(o)->markerFaceColor; }

// Goes straight to storeData, because set_Data needs a record to read the name from. The values
// are copied, so the caller keeps its array. After setting only one of XData and YData to a new
// length, curve_OkToRender refuses the line until the other agrees.
void set_curve_XData(GObject* o, const double* values, int count) { storeData(o, 0, values, count); }
void set_curve_YData(GObject* o, const double* values, int count) { storeData(o, 1, values, count); }
void set_curve_ZData(GObject* o, const double* values, int count) { storeData(o, 2, values, count); }
// The null record is harmless here, as in the two setters below, because set_Color, set_LineStyle
// and set_Marker ignore that argument.
void set_curve_Color(GObject* o, ColorPtr color) { set_Color(o, color, nullptr); }
void set_curve_LineStyle(GObject* o, int code) { set_LineStyle(o, code, nullptr); }
void set_curve_Marker(GObject* o, int code) { set_Marker(o, code, nullptr); }
