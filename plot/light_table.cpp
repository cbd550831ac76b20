// The light's 3 property records (Color, Position, Style), their getters and
// setters. A setter never draws the light: a change redraws the parent axes.
#include <cmath>
#include <cstring>

#include "objects/commonprops.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/light.h"
#include "plot/property_setters.h"

namespace {

// Checks, compares and stores the light's property values, and ties them to the property engine
// through the record table at the end. Each setter returns early when the new value equals the
// stored one, so only a real change reaches lightRedrawAxes. Position and Color are owned by the
// light: their setters copy what they are given and leave the caller's value alone.
constexpr int N = utENUM_NORMAL;
constexpr EnumStrsEntry kStyle[] = {{"infinite", lsINFINITE, N, nullptr}, {"local", lsLOCAL, N, nullptr}};
// The count must match the entries of kStyle.
const EnumStrs kStyleStrs = {2, kStyle};

// Unlike lightData this checks nothing, so o must be a light that already has its class data.
LightClassData* D(GObject* o) { return static_cast<LightClassData*>(o->classData); }

// ---- Position ------------------------------------------------------------------------------------

void* get_Position(GObject* o, const PropRecord*) { return D(o)->position; }

void set_Position(GObject* o, void* v, const PropRecord*)
{
    const auto* p = static_cast<const RealPoint3*>(v);
    if (!p)
        return;
    // Tested before anything is stored; one NaN among the three is enough.
    if (std::isnan(p->x) || std::isnan(p->y) || std::isnan(p->z))
        nxErrMsgTxt("Warning: Cannot set elements of light position to NaN");
    LightClassData* d = D(o);
    if (d->position && d->position->x == p->x && d->position->y == p->y && d->position->z == p->z)
        return;
    if (!d->position)
        d->position = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
    *d->position = *p;
    lightRedrawAxes(o);
}

// Three numbers; infinities are kept (only NaN is refused, by the setter).
PROP_SET_CONVERT(Matrix_to_lightPosition)
{
    (void)table;
    // Only the number of elements counts, not the shape: a row and a column of three both pass.
    if (!nxIsDouble(value) || nxIsComplex(value) || nxGetNumberOfElements(value) != 3)
        nxErrMsgTxt("Value must be a 3 element numeric vector");
    const double* pr = nxGetPr(value);
    auto* p = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
    *p = RealPoint3{pr[0], pr[1], pr[2]};
    // With an object, p is only a temporary: set_Position copies the values out, so p is freed on
    // success and on a throw alike. Without one, p is passed on as a default and not freed here.
    if (object) {
        try {
            goSetPointerProp(record, object, p);
        } catch (...) {
            utFree(p);
            throw;
        }
        utFree(p);
        return propCONVERT_OK;
    }
    goStorePointerDefault(defaultName, p, defaults);
    return propCONVERT_OK;
}

void init_Position(PropRecord* r)
{
    // Static because the record keeps its address.
    static RealPoint3 factory{1.0, 0.0, 1.0};
    r->factoryPointer = &factory;
}

// ---- Color ----------------------------------------------------------------------------------------

void* get_Color(GObject* o, const PropRecord*) { return D(o)->color; }

void set_Color(GObject* o, void* v, const PropRecord*)
{
    auto value = static_cast<ColorPtr>(v);
    LightClassData* d = D(o);
    const double* now = d->color ? get_ColorPtr_rgb(d->color) : nullptr;
    const double* to = value ? get_ColorPtr_rgb(value) : nullptr;
    if (!to)
        return;
    // Compares the components, not the pointers, so a different colour object with equal values
    // causes no redraw.
    if (now && now[0] == to[0] && now[1] == to[1] && now[2] == to[2])
        return;
    // The copy comes first, so if it throws the light still holds its old colour.
    ColorPtr copy = copy_ColorPtr(value);
    destroy_ColorPtr(d->color);
    d->color = copy;
    lightRedrawAxes(o);
}

void init_White(PropRecord* r)
{
    static ColorPtr white = plotSetters::rgbColor(1.0, 1.0, 1.0);
    r->factoryPointer = white;
}

// ---- Style ----------------------------------------------------------------------------------------

int get_Style(GObject* o, const PropRecord*) { return D(o)->style; }

void set_Style(GObject* o, int v, const PropRecord*)
{
    LightClassData* d = D(o);
    if (d->style == v)
        return;
    // Stored without a range check; light_fill_source treats every value except lsLOCAL as
    // infinite.
    d->style = v;
    lightRedrawAxes(o);
}

} // namespace

// Color and Position travel as pointers and get their factory values from factoryInit. Style is a
// plain int with its factory value in factoryInt and its words in kStyleStrs.
PropRecord lightRecords[kLightRecordCount] = {
    {.name = "Color", .get = get_Color, .getConvert = ColorProp_to_Matrix, .set = set_Color,
     .setConvert = Matrix_to_ColorProp, .flags = 0x3ff, .dataType = pdtColor, .factoryInit = init_White},
    {.name = "Position", .get = get_Position, .getConvert = RealPoint3Prop_to_Matrix, .set = set_Position,
     .setConvert = Matrix_to_lightPosition, .flags = 0x3ff, .dataType = pdtRealPoint3, .factoryInit = init_Position},
    {.name = "Style", .get = get_Style, .set = set_Style, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = lsINFINITE, .enumStrs = &kStyleStrs},
};
