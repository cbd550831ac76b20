// The image's 7 property records, their enumeration tables, getters and
// setters. Every setter compares where the property asks for it, then
// invalidates, stores and marks the image dirty.
#include <cmath>
#include <limits>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/image.h"
#include "plot/property_setters.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The mappings' codes are those of the shared tables (goDataMappingEnumStrs,
// goAlphaDataMappingEnumStrs).
static_assert(imDIRECT == 0 && imSCALED == 1 && imNONE == 2);

// An unchecked cast, unlike imageRecord, which compares the class number and the property
// operations. It holds only for objects reached through the image's own property records.
ImageObjectRecord* R(GObject* o) { return reinterpret_cast<ImageObjectRecord*>(o); }

// Having three dimensions is the whole test; the size of the third is not looked at, and null
// counts as not true colour.
bool isTrueColor(const nxArray* a) { return a && nxGetNumberOfDimensions(a) == 3; }

using plotSetters::replaceArray;

// ---- CData and AlphaData ---------------------------------------------------------------------

PROP_SET_CONVERT(Matrix_to_imageCData)
{
    (void)table;
    // The validator hands back a range that is not used here: set_CData computes it again from the
    // copy it stores.
    double lo = 0.0, hi = 0.0;
    // The AlphaData record names this converter too, so alpha values pass the same validation as
    // CData.
    nxArray* kept = image_ValidateCData(value, &lo, &hi);
    try {
        // Without an object the array becomes the default stored under defaultName and must
        // outlive this call, so the success path below destroys it only when an object was given.
        if (object)
            goSetPointerProp(record, object, kept);
        else
            goStorePointerDefault(defaultName, kept, defaults);
    } catch (...) {
        nxDestroyArray(kept);
        throw;
    }
    if (object)
        nxDestroyArray(kept);   // the setter keeps its own copy
    return propCONVERT_OK;
}

void* get_CData(GObject* o, const PropRecord*) { return R(o)->cData; }
void* get_AlphaData(GObject* o, const PropRecord*) { return R(o)->alphaData; }

// The comparison is by address, so an equal array held elsewhere still goes through the full
// update. The order matters: everything after replaceArray is derived from the new contents, and
// the parent's limits are recomputed only once the image's own are in place.
void set_CData(GObject* o, void* v, const PropRecord*)
{
    ImageObjectRecord* r = R(o);
    const auto* a = static_cast<const nxArray*>(v);
    if (a == r->cData)
        return;
    GO_InvalObject(o);
    replaceArray(&r->cData, a);
    sgo_TrueColor(o, isTrueColor(r->cData));
    // The edges depend on the column and row counts as well as on XData and YData, so a CData of
    // another size can move them with both lists untouched. Axis 0 is X and axis 1 is Y.
    imageStoreEdges(o, 0);
    imageStoreEdges(o, 1);
    imageDataRange(r->cData, &r->cDataMin, &r->cDataMax);
    // Slots 6 and 7 carry the colour range, the values that scaled mapping stretches over the
    // colormap.
    o->dataLimits[6] = r->cDataMin;
    o->dataLimits[7] = r->cDataMax;
    o->posLimits[6] = o->posLimits[7] = kNaN;
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

void set_AlphaData(GObject* o, void* v, const PropRecord*)
{
    ImageObjectRecord* r = R(o);
    const auto* a = static_cast<const nxArray*>(v);
    if (a == r->alphaData)
        return;
    GO_InvalObject(o);
    replaceArray(&r->alphaData, a);
    double lo = kNaN, hi = kNaN;
    imageDataRange(r->alphaData, &lo, &hi);
    // Alpha uses slots 8 and 9 and fills both limit arrays, whereas set_CData leaves its posLimits
    // pair at NaN.
    o->dataLimits[8] = o->posLimits[8] = lo;
    o->dataLimits[9] = o->posLimits[9] = hi;
    recompute_parent_axis_limits(o);
    image_UpdateTransparent(o);
    GO_MarkDirty(o, 1);
}

// The scalar is made once and shared as the factory value. Being 1x1, it passes the AlphaData size
// check in drawable for a CData of whatever size.
void init_AlphaOne(PropRecord* r)
{
    static nxArray* one = [] {
        nxArray* a = nxCreateDoubleScalar(1.0);
        nxSetArrayScope(a, 0);
        return a;
    }();
    r->factoryPointer = one;
}

// ---- mappings and erase mode -------------------------------------------------------------------

int get_CDataMapping(GObject* o, const PropRecord*) { return R(o)->cDataMapping; }
void set_CDataMapping(GObject* o, int v, const PropRecord*)
{
    ImageObjectRecord* r = R(o);
    if (r->cDataMapping == v)
        return;
    // The new code is only remembered, with no redraw; it takes effect once the image has indexed
    // CData again.
    if (isTrueColor(r->cData)) {
        r->cDataMapping = v;   // true colour does not read it
        return;
    }
    GO_InvalObject(o);
    r->cDataMapping = v;
    GO_MarkDirty(o, 1);
}

int get_AlphaDataMapping(GObject* o, const PropRecord*) { return R(o)->alphaDataMapping; }
void set_AlphaDataMapping(GObject* o, int v, const PropRecord*)
{
    ImageObjectRecord* r = R(o);
    if (r->alphaDataMapping == v)
        return;
    GO_InvalObject(o);
    r->alphaDataMapping = v;
    image_UpdateTransparent(o);
    GO_MarkDirty(o, 1);
}

int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

// ---- XData and YData ----------------------------------------------------------------------------

// The stored list, or [1 n] for n pixels ([1] for one, empty for none) while
// unset: a new list, freed after the get.
void* get_XYData(GObject* o, const PropRecord* record)
{
    // One getter serves both lists and tells them apart by the first letter of the record's name,
    // so the names in the table are part of the logic. With a CData of 3 rows and 5 columns and
    // nothing stored, XData reads [1 5] and YData reads [1 3].
    ImageObjectRecord* r = R(o);
    const bool x = record->name[0] == 'X';
    const NReals* stored = x ? r->xData : r->yData;
    if (stored && stored->count > 0)
        return copy_NReals(stored);
    const int n = x ? imageColumns(r) : imageRows(r);
    NReals* shown = create_NReals(n >= 2 ? 2 : n);
    if (n >= 1)
        shown->values[0] = 1.0;
    if (n >= 2)
        shown->values[1] = n;
    return shown;
}

void set_XYData(GObject* o, void* v, const PropRecord* record)
{
    ImageObjectRecord* r = R(o);
    const int axis = record->name[0] == 'X' ? 0 : 1;
    NReals** slot = axis == 0 ? &r->xData : &r->yData;
    const auto* value = static_cast<const NReals*>(v);
    // Null and empty are compared as the same empty list, so assigning an empty list to an unset
    // property changes nothing.
    static const NReals kNone = {0, nullptr};
    if (NReals_equal(*slot ? *slot : &kNone, value ? value : &kNone))
        return;
    // The copy is made before the old list is freed, so a failed allocation leaves the record as
    // it was. An empty value is stored as null, which get_XYData shows as the [1 n] form.
    NReals* copy = value && value->count > 0 ? copy_NReals(value) : nullptr;
    GO_InvalObject(o);
    free_NReals(*slot);
    *slot = copy;
    imageStoreEdges(o, axis);
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

// Frees the list that get_XYData makes for each get; the XData and YData records name it as their
// release function.
void releaseList(void* value) { free_NReals(static_cast<NReals*>(value)); }

void init_NoData(PropRecord* r)
{
    static NReals none = {0, nullptr};
    r->factoryPointer = &none;
}

} // namespace

// There is no release function here because the array getters return the record's own pointer, not
// a new copy as the list getter does.
#define IM_ARRAY(NAME, GET, SET, INIT)                                                                 \
    {.name = #NAME, .get = GET, .getConvert = ArrayProp_to_Matrix, .set = SET,                       \
     .setConvert = Matrix_to_imageCData, .flags = 0x3ff, .dataType = pdtArray, .factoryInit = INIT}
#define IM_ENUM(NAME, GET, SET, factory, table)                                                        \
    {.name = #NAME, .get = GET, .set = SET, .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = factory, \
     .enumStrs = table}
#define IM_LIST(NAME)                                                                                   \
    {.name = #NAME, .get = get_XYData, .getConvert = NRealsProp_to_Matrix, .set = set_XYData,          \
     .setConvert = Matrix_to_NRealsProp, .flags = 0x3ff, .dataType = pdtNReals, .factoryInit = init_NoData, \
     .release = releaseList}

// CData has no factoryInit: image_Create finds the entry by its name and sets factoryPointer
// before it builds the image.
PropRecord imageRecords[kImageRecordCount] = {
    IM_ARRAY(AlphaData, get_AlphaData, set_AlphaData, init_AlphaOne),
    IM_ENUM(AlphaDataMapping, get_AlphaDataMapping, set_AlphaDataMapping, imNONE, &goAlphaDataMappingEnumStrs),
    IM_ARRAY(CData, get_CData, set_CData, nullptr),   // the factory picture: image_object.cpp
    IM_ENUM(CDataMapping, get_CDataMapping, set_CDataMapping, imDIRECT, &goDataMappingEnumStrs),
    IM_ENUM(EraseMode, get_EraseMode, set_EraseMode, 0, &goEraseModeEnumStrs),
    IM_LIST(XData),
    IM_LIST(YData),
};
