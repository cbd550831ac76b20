// The obsolete axes properties. The plural XMinorTicks .. ZMinorTicks and
// XTickLabels .. ZTickLabels read and write their singular properties (a
// default set under a plural name is stored under the singular name); the
// ExpFont properties read the exponent font and ignore sets; the
// strike-through and underline properties read "off"; RenderLimits reads the
// render limits as they stand; AspectRatio reads and writes the two aspect
// ratios. The property engine warns with each record's message.
#include <cmath>
#include <cstring>
#include <string>

#include "axes/axes.h"
#include "axes/axes_records.h"
#include "include/tqpx_access.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

AxesData* D(GObject* o) { return axesDataChecked(o); }

// "XTickLabels" -> the record of "XTickLabel".
PropRecord* singularOf(const PropRecord* plural)
{
    std::string name(plural->name);
    if (!name.empty() && name.back() == 's')
        name.pop_back();
    return axesRecord(name.c_str());
}

// The default name of the singular property: the template "axes-TickLabel" or
// "axes-MinorTick" with its hyphen replaced by the axis letter.
std::string singularDefaultName(const PropRecord* plural)
{
    std::string name = std::strstr(plural->name, "TickLabel") ? "axes-TickLabel" : "axes-MinorTick";
    name[4] = plural->name[0];
    return name;
}

bool nanFree(const double v[2]) { return !std::isnan(v[0]) && !std::isnan(v[1]); }

struct AspectStore {
    bool data;
    RealPoint3 value;
};

void storeAspect(GObject* o, void* arg)
{
    const auto* s = static_cast<const AspectStore*>(arg);
    AxesData* d = D(o);
    RealPoint3*& slot = s->data ? d->dataAspectRatio : d->plotBoxAspectRatio;
    RealPoint3* copy = copy_RealPoint3(&s->value);
    GO_InvalObject(o);
    utFree(slot);
    slot = copy;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void storeAspectIfChanged(GObject* o, bool data, RealPoint3 value)
{
    AxesData* d = D(o);
    const RealPoint3* old = data ? d->dataAspectRatio : d->plotBoxAspectRatio;
    if (old && old->x == value.x && old->y == value.y && old->z == value.z)
        return;
    AspectStore s{data, value};
    axesNotifiedStore(o, data ? "DataAspectRatio" : "PlotBoxAspectRatio", &s.value, storeAspect, &s);
}

} // namespace

// ---- the plural names ---------------------------------------------------------------------------------

int axes_get_PluralMinorTick(GObject* o, const PropRecord* r) { return axes_get_MinorTick(o, singularOf(r)); }
void axes_set_PluralMinorTick(GObject* o, int v, const PropRecord* r) { axes_set_MinorTick(o, v, singularOf(r)); }

void* axes_get_PluralTickLabel(GObject* o, const PropRecord* r) { return axes_get_TickLabel(o, singularOf(r)); }
void axes_set_PluralTickLabel(GObject* o, void* v, const PropRecord* r)
{
    axes_set_TickLabel(o, v, singularOf(r));
}

nxArray* axesPlural_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                              const void* valueAddress, const EnumStrs* table)
{
    PropRecord* singular = singularOf(record);
    return prop_get_convert(singular)(singular, object, defaults, valueAddress, table ? table : singular->enumStrs);
}

int Matrix_to_axesPlural(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                         const char* defaultName, const EnumStrs* table)
{
    PropRecord* singular = singularOf(record);
    PropSetConvertFcn convert = prop_set_convert(singular);
    if (object)   // stored through this record (its Mode link), which writes the singular one
        return convert(value, object, record, defaults, defaultName, table ? table : singular->enumStrs);
    const std::string name = singularDefaultName(record);
    return convert(value, nullptr, singular, defaults, name.c_str(), singular->enumStrs);
}

// ---- the exponent font and the non-functional switches -------------------------------------------------

int axes_get_ExpFontAngle(GObject* o, const PropRecord*) { return font_get_angle(D(o)->expFont); }
void axes_set_ExpFontAngle(GObject*, int, const PropRecord*) {}
void* axes_get_ExpFontName(GObject* o, const PropRecord*) { return const_cast<char*>(font_get_name(D(o)->expFont)); }
void axes_set_ExpFontName(GObject*, void*, const PropRecord*) {}
double axes_get_ExpFontSize(GObject* o, const PropRecord*) { return font_get_size(D(o)->expFont); }
void axes_set_ExpFontSize(GObject*, double, const PropRecord*) {}
int axes_get_ExpFontUnits(GObject* o, const PropRecord*) { return font_get_units(D(o)->expFont); }
void axes_set_ExpFontUnits(GObject*, int, const PropRecord*) {}
int axes_get_ExpFontWeight(GObject* o, const PropRecord*) { return font_get_weight(D(o)->expFont); }
void axes_set_ExpFontWeight(GObject*, int, const PropRecord*) {}
int axes_get_FontOff(GObject*, const PropRecord*) { return 0; }
void axes_set_FontOff(GObject*, int, const PropRecord*) {}

// The X and Y render limits as [x-low x-high y-low y-high], not recomputed.
void* axes_get_RenderLimits(GObject* o, const PropRecord*)
{
    const AxisRenderData* ard = D(o)->renderData;
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = RealRect{ard->renderLimits[0][0], ard->renderLimits[0][1], ard->renderLimits[1][0], ard->renderLimits[1][1]};
    return r;
}

// ---- AspectRatio ------------------------------------------------------------------------------------------

void* axes_get_AspectRatio(GObject* o, const PropRecord*)
{
    AxesData* d = D(o);
    const RealPoint3 pb = d->plotBoxAspectRatio ? *d->plotBoxAspectRatio : RealPoint3{1.0, 1.0, 1.0};
    const RealPoint3 da = d->dataAspectRatio ? *d->dataAspectRatio : RealPoint3{1.0, 1.0, 1.0};
    d->aspectRatio[0] = pb.x / pb.y;
    d->aspectRatio[1] = da.y / da.x;
    auto* v = static_cast<Vector2*>(utMallocWithCheck(sizeof(Vector2)));
    *v = Vector2{d->aspectRatio[0], d->aspectRatio[1]};
    return v;
}

void axes_set_AspectRatio(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    double value[2];
    std::memcpy(value, v, sizeof value);
    if (nanFree(d->aspectRatio) && nanFree(value) && d->aspectRatio[0] == value[0] && d->aspectRatio[1] == value[1])
        return;
    RealPoint3 pb = d->plotBoxAspectRatio ? *d->plotBoxAspectRatio : RealPoint3{1.0, 1.0, 1.0};
    RealPoint3 da = d->dataAspectRatio ? *d->dataAspectRatio : RealPoint3{1.0, 1.0, 1.0};
    if (std::isnan(value[0]))
        goSetInt(o, "PlotBoxAspectRatioMode", 1);
    else
        pb = RealPoint3{value[0], 1.0, 1.0};
    if (std::isnan(value[1]))
        goSetInt(o, "DataAspectRatioMode", 1);
    else
        da = RealPoint3{1.0, value[1], 1.0};
    storeAspectIfChanged(o, true, da);
    storeAspectIfChanged(o, false, pb);
}

// A 2-vector whose elements are each positive or NaN.
int Matrix_to_axesAspectRatio(const nxArray* value, GObject* object, const PropRecord* record,
                              DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    if (nxIsChar(value) || !nxIsNumeric(value) || nxGetNumberOfElements(value) != 2)
        return propCONVERT_BAD;
    nxArray* copy = nxIsDouble(value) ? nullptr : nxMustBe(value, nxDOUBLE_CLASS);
    const double* pr = nxGetPr(copy ? copy : value);
    const Vector2 given{pr[0], pr[1]};
    nxDestroyArray(copy);
    for (double e : {given.x, given.y})
        if (!std::isnan(e) && !(e > 0.0))
            return propCONVERT_BAD;
    auto* p = static_cast<Vector2*>(utMallocWithCheck(sizeof(Vector2)));
    *p = given;
    return goStoreAllocatedPointer(p, object, record, defaults, defaultName);
}
