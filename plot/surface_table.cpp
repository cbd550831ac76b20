// The surface's 31 property records (ORDER surface records), their
// enumeration tables, getters and setters. Every setter follows the
// invalidation pattern: compare where the property asks for it, then
// GO_InvalObject, store, GO_MarkDirty.
#include <cmath>
#include <limits>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/lighting_records.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/property_setters.h"
#include "plot/surface_internal.h"

namespace {

using namespace goLighting;   // the shared lighting and normals record functions

constexpr int N = utENUM_NORMAL;

constexpr EnumStrsEntry kEdgeAlpha[] = {{"flat", saFLAT, N, nullptr}, {"interp", saINTERP, N, nullptr}};
constexpr EnumStrsEntry kFaceAlpha[] = {
    {"flat", saFLAT, N, nullptr}, {"interp", saINTERP, N, nullptr}, {"texturemap", saTEXTURE, N, nullptr}};
constexpr EnumStrsEntry kEdgeColor[] = {
    {"none", sfNONE, N, nullptr}, {"flat", sfFLAT, N, nullptr}, {"interp", sfINTERP, N, nullptr}};
constexpr EnumStrsEntry kFaceColor[] = {{"none", sfNONE, N, nullptr},
                                        {"flat", sfFLAT, N, nullptr},
                                        {"interp", sfINTERP, N, nullptr},
                                        {"texturemap", sfTEXTURE, N, nullptr}};
constexpr EnumStrsEntry kMarkerColor[] = {
    {"none", sfNONE, N, nullptr}, {"auto", sfAUTO, N, nullptr}, {"flat", sfFLAT, N, nullptr}};
constexpr EnumStrsEntry kMeshStyle[] = {{"both", 0, N, nullptr}, {"row", 1, N, nullptr}, {"column", 2, N, nullptr}};

// The leading number is the length of the array beside it and is written by hand, so adding or
// removing an entry above means changing it here too. The marker table serves both MarkerEdgeColor
// and MarkerFaceColor, so an entry added there becomes a choice for both.
const EnumStrs kEdgeAlphaStrs = {2, kEdgeAlpha};
const EnumStrs kFaceAlphaStrs = {3, kFaceAlpha};
const EnumStrs kEdgeColorStrs = {3, kEdgeColor};
const EnumStrs kFaceColorStrs = {4, kFaceColor};
const EnumStrs kMarkerColorStrs = {3, kMarkerColor};
const EnumStrs kMeshStyleStrs = {3, kMeshStyle};

// The cast is unchecked: o must be a surface, because any other object's class data would be read
// with the wrong layout.
SurfaceClassData* D(GObject* o) { return static_cast<SurfaceClassData*>(o->classData); }

// NaN stands for "no such limit" in the stored pairs. It also compares unequal to everything,
// which surfaceUpdateGridFlags relies on.
double nanOr(double v, bool ok) { return ok ? v : std::numeric_limits<double>::quiet_NaN(); }

// ---- arrays ------------------------------------------------------------------------------------

using plotSetters::replaceArray;

// The slot is picked by the first letter of the property name, so one getter and one XYZ setter
// can serve several records. AlphaData lands in the default branch, and so would a new array
// record with another initial, so such a record needs its own case. VertexNormals is not affected,
// since it has its own getter and setter.
nxArray** arraySlot(SurfaceClassData* d, const PropRecord* r)
{
    switch (r->name[0]) {
    case 'X': return &d->xData;
    case 'Y': return &d->yData;
    case 'Z': return &d->zData;
    case 'C': return &d->cData;
    default: return &d->alphaData;
    }
}

void* get_Array(GObject* o, const PropRecord* r) { return *arraySlot(D(o), r); }

// Shared setter of XData, YData and ZData. The order matters: the limits are taken from the array
// just stored, the parent axes recompute from those limits, and the grid flags come last because
// they read the new Z limits and the new ZData size.
void set_XYZData(GObject* o, void* v, const PropRecord* r)
{
    SurfaceClassData* d = D(o);
    nxArray** slot = arraySlot(d, r);
    const auto* a = static_cast<const nxArray*>(v);
    // This compares pointers, not contents: an equal matrix in a different array still goes
    // through the whole update.
    if (a == *slot)
        return;
    // Must precede the store, while the object still has the data it was last drawn with.
    GO_InvalObject(o);
    replaceArray(slot, a);
    // The limit index follows from the letter: X gives 0, Y gives 1 and Z gives 2. CData and
    // AlphaData use 3 and 4.
    const int k = r->name[0] - 'X';
    surfaceStoreLimits(o, k, *slot);
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
    // Mode 1 is the factory value of NormalMode. In that mode the stored normals belong to the old
    // coordinates and are dropped; in another mode they are kept as they are.
    if (ggo_NormalMode(o) == 1)
        goFreeVertexNormals(o);
    // Only ZData determines the grid size and the flat-at-zero test, so X and Y changes leave the
    // flags alone.
    if (k == 2)
        surfaceUpdateGridFlags(o);
}

// Besides storing the array, this chooses between colormap data and true colour by the number of
// dimensions. A null array counts as colormap data and gets NaN limits.
void set_CData(GObject* o, void* v, const PropRecord*)
{
    SurfaceClassData* d = D(o);
    const auto* a = static_cast<const nxArray*>(v);
    if (a == d->cData)
        return;
    GO_InvalObject(o);
    replaceArray(&d->cData, a);
    if (!d->cData || nxGetNumberOfDimensions(d->cData) <= 2) {
        surfaceStoreLimits(o, 3, d->cData);
        sgo_TrueColor(o, false);
    } else {
        // An M-by-N-by-3 array holds colours rather than values to map, so its contents do not set
        // the colour limits. Entries 6 and 7 are the pair of index 3, fixed here at 0 and 1.
        sgo_TrueColor(o, true);
        o->dataLimits[6] = 0.0;
        o->dataLimits[7] = 1.0;
        o->posLimits[6] = 0.0;
        o->posLimits[7] = 1.0;
    }
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

// Alpha limits are always taken from the data, at index 4; unlike CData there is no
// three-dimensional case.
void set_AlphaData(GObject* o, void* v, const PropRecord*)
{
    SurfaceClassData* d = D(o);
    const auto* a = static_cast<const nxArray*>(v);
    if (a == d->alphaData)
        return;
    GO_InvalObject(o);
    replaceArray(&d->alphaData, a);
    surfaceStoreLimits(o, 4, d->alphaData);
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

// "CData must be an M-by-N matrix or M-by-N-by-3 array"; the class is kept.
int checkCData(const nxArray* value)
{
    goCheckNumeric(value);
    // The third dimension is read only when there are exactly three, so index 2 is always present.
    // A 4-by-5-by-3 array passes, while 4-by-5-by-2 and any four-dimensional array are refused.
    const size_t nd = nxGetNumberOfDimensions(value);
    if (nd > 3 || (nd == 3 && nxGetDimensions(value)[2] != 3))
        nxErrMsgTxt("CData must be an M-by-N matrix or M-by-N-by-3 array");
    return 0;
}

PROP_SET_CONVERT(Matrix_to_surfaceCData)
{
    return goStoreCheckedArray(value, object, record, defaults, defaultName, checkCData);
}

int checkNumeric(const nxArray* value) { return goCheckNumeric(value); }

PROP_SET_CONVERT(Matrix_to_surfaceNumeric)
{
    return goStoreCheckedArray(value, object, record, defaults, defaultName, checkNumeric);
}

// ---- colours and alphas ------------------------------------------------------------------------

using plotSetters::colorSlot;

void* get_Color(GObject* o, const PropRecord* r) { return colorSlot(D(o), r); }

// sfEXPLICIT tells the shared setter which enumeration value means that a colour is attached, as
// opposed to words such as flat or none. The same function serves the four colour records, with
// colorSlot choosing the field.
void set_Color(GObject* o, void* v, const PropRecord* r)
{
    plotSetters::setColorOrEnum(o, colorSlot(D(o), r), static_cast<const ColorOrEnum*>(v), sfEXPLICIT,
                                surfaceColorWindow);
}

using plotSetters::alphaSlot;

void* get_Alpha(GObject* o, const PropRecord* r) { return alphaSlot(D(o), r); }

// saNUMBER plays the part for alphas that sfEXPLICIT plays for colours: it marks a value given as
// a number, as in the factory value of init_AlphaOne.
void set_Alpha(GObject* o, void* v, const PropRecord* r)
{
    plotSetters::setAlpha(o, alphaSlot(D(o), r), static_cast<const RealOrEnum*>(v), saNUMBER);
}

// The factory value is a function-local static, as in the initialisers below: it is built on the
// first call and outlives the record that points to it. A plain local would leave factoryPointer
// dangling.
void init_Black(PropRecord* r)
{
    static ColorOrEnum black{sfEXPLICIT, plotSetters::rgbColor(0.0, 0.0, 0.0)};
    r->factoryPointer = &black;
}
void init_FlatColor(PropRecord* r)
{
    static ColorOrEnum flat{sfFLAT, nullptr};
    r->factoryPointer = &flat;
}
void init_AutoColor(PropRecord* r)
{
    static ColorOrEnum autoColor{sfAUTO, nullptr};
    r->factoryPointer = &autoColor;
}
void init_NoneColor(PropRecord* r)
{
    static ColorOrEnum none{sfNONE, nullptr};
    r->factoryPointer = &none;
}
// EdgeAlpha and FaceAlpha both use this, so their records point to the same static value.
void init_AlphaOne(PropRecord* r)
{
    static RealOrEnum one{saNUMBER, 1.0};
    r->factoryPointer = &one;
}

using plotSetters::persistentMatrix;

void init_One(PropRecord* r)
{
    static nxArray* one = persistentMatrix(1, 1, {1.0});
    r->factoryPointer = one;
}
// CData and ZData share this one matrix as their factory value, so changing it in place through
// either record would change both.
void init_Eye3(PropRecord* r)
{
    static nxArray* eye = persistentMatrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    r->factoryPointer = eye;
}
// Values are listed column by column, so each column is constant and X equals the column number.
// At row 0, column 2 the element index is 0 + 2*3 = 6, which holds 3.
void init_XGrid(PropRecord* r)
{
    static nxArray* x = persistentMatrix(3, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    r->factoryPointer = x;
}
// The counterpart of init_XGrid: each column runs 1, 2, 3, so Y equals the row number.
void init_YGrid(PropRecord* r)
{
    static nxArray* y = persistentMatrix(3, 3, {1, 2, 3, 1, 2, 3, 1, 2, 3});
    r->factoryPointer = y;
}

// ---- scalars and enumerations ------------------------------------------------------------------

int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

// Like arraySlot this goes by the record's name, so a further integer record with one of these
// initials would silently share a field. A name with any other initial gives null, which get_Int
// would dereference; EraseMode and the lighting enumerations therefore have getters of their own.
int* intSlot(SurfaceClassData* d, const PropRecord* r)
{
    switch (r->name[0]) {
    case 'A': return &d->alphaDataMapping;
    case 'C': return &d->cDataMapping;
    case 'L': return &d->lineStyle;
    // Two names begin with M, so the second letter decides: MeshStyle has an e there, Marker an a.
    case 'M': return r->name[1] == 'e' ? &d->meshStyle : &d->marker;
    default: return nullptr;
    }
}

int get_Int(GObject* o, const PropRecord* r) { return *intSlot(D(o), r); }

// LineStyle, MeshStyle, CDataMapping, AlphaDataMapping: nothing when unchanged.
void set_IntUnlessSame(GObject* o, int v, const PropRecord* r)
{
    plotSetters::setIntUnlessSame(o, intSlot(D(o), r), v);
}

// Marker goes through setInt, while the other four properties served by intSlot use the helper
// that compares first.
void set_Marker(GObject* o, int v, const PropRecord* r) { plotSetters::setInt(o, intSlot(D(o), r), v); }

double get_LineWidth(GObject* o, const PropRecord*) { return D(o)->lineWidth; }
void set_LineWidth(GObject* o, double v, const PropRecord*) { plotSetters::setLineWidth(o, &D(o)->lineWidth, v); }

double get_MarkerSize(GObject* o, const PropRecord*) { return D(o)->markerSize; }
void set_MarkerSize(GObject* o, double v, const PropRecord*) { plotSetters::setDouble(o, &D(o)->markerSize, v); }

using plotSetters::offsetSlot;
double get_Offset(GObject* o, const PropRecord* r) { return *offsetSlot(D(o), r); }
void set_Offset(GObject* o, double v, const PropRecord* r) { plotSetters::setDepthOffset(o, offsetSlot(D(o), r), v); }


} // namespace

// The record name is made from the macro argument, and the slot functions above choose a field by
// that text. Renaming a record can therefore redirect its getter and setter. The designated
// initialisers must stay in the order in which PropRecord declares its fields.
#define SF_ARRAY(NAME, SET, CONVERT, INIT)                                                           \
    {.name = #NAME, .get = get_Array, .getConvert = ArrayProp_to_Matrix, .set = SET,                 \
     .setConvert = CONVERT, .flags = 0x3ff, .dataType = pdtArray, .factoryInit = INIT}
#define SF_ENUM(NAME, GET, SET, factory, table)                                                       \
    {.name = #NAME, .get = GET, .set = SET, .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = factory, \
     .enumStrs = table}
#define SF_COLOR(NAME, table, INIT)                                                                   \
    {.name = #NAME, .get = get_Color, .getConvert = ColorSpecProp_to_Matrix, .set = set_Color,       \
     .setConvert = Matrix_to_ColorSpecProp, .flags = 0x3ff, .dataType = pdtColorSpec,                \
     .factoryInit = INIT, .enumStrs = table}
// Both alpha records take init_AlphaOne, so only the table of allowed words differs: texturemap is
// accepted for faces but not for edges.
#define SF_ALPHA(NAME, table)                                                                         \
    {.name = #NAME, .get = get_Alpha, .getConvert = AlphaSpecProp_to_Matrix, .set = set_Alpha,       \
     .setConvert = Matrix_to_AlphaSpecProp, .flags = 0x3ff, .dataType = pdtAlphaSpec,                \
     .factoryInit = init_AlphaOne, .enumStrs = table}
// CONVERT carries the range rule of the property, such as positive, non-negative or finite. The
// setters named in the records receive a plain double and the rule is not repeated in them here.
#define SF_REAL(NAME, GET, SET, CONVERT, factory, statusValue)                                        \
    {.name = #NAME, .get = GET, .getConvert = RealProp_to_Matrix, .set = SET, .setConvert = CONVERT, \
     .flags = 0x3ff, .status = statusValue, .dataType = pdtReal, .factoryDouble = factory}

// The array size is fixed by kSurfaceRecordCount. Too many entries fail to compile, but too few
// leave empty records at the end without any message, so the constant must change together with
// the list. VertexNormals is written out because it has no factory value and fits none of the
// macros.
PropRecord surfaceRecords[kSurfaceRecordCount] = {
    SF_ARRAY(AlphaData, set_AlphaData, Matrix_to_surfaceNumeric, init_One),
    SF_ENUM(AlphaDataMapping, get_Int, set_IntUnlessSame, 1, &goAlphaDataMappingEnumStrs),
    SF_ARRAY(CData, set_CData, Matrix_to_surfaceCData, init_Eye3),
    SF_ENUM(CDataMapping, get_Int, set_IntUnlessSame, 1, &goDataMappingEnumStrs),
    SF_ALPHA(EdgeAlpha, &kEdgeAlphaStrs),
    SF_COLOR(EdgeColor, &kEdgeColorStrs, init_Black),
    SF_ENUM(EraseMode, get_EraseMode, set_EraseMode, 0, &goEraseModeEnumStrs),
    SF_ALPHA(FaceAlpha, &kFaceAlphaStrs),
    SF_COLOR(FaceColor, &kFaceColorStrs, init_FlatColor),
    SF_REAL(FaceOffsetFactor, get_Offset, set_Offset, Matrix_to_FiniteRealProp, 1.5, propHIDDEN),
    SF_REAL(FaceOffsetBias, get_Offset, set_Offset, Matrix_to_FiniteRealProp, 0.0001, propHIDDEN),
    SF_ENUM(LineStyle, get_Int, set_IntUnlessSame, lsSOLID, &goLineStyleEnumStrs),
    SF_REAL(LineWidth, get_LineWidth, set_LineWidth, Matrix_to_PositiveRealProp, 0.5, propNORMAL),
    SF_ENUM(Marker, get_Int, set_Marker, mkNONE, &goMarkerEnumStrs),
    SF_COLOR(MarkerEdgeColor, &kMarkerColorStrs, init_AutoColor),
    SF_COLOR(MarkerFaceColor, &kMarkerColorStrs, init_NoneColor),
    SF_REAL(MarkerSize, get_MarkerSize, set_MarkerSize, Matrix_to_PositiveRealProp, 6.0, propNORMAL),
    SF_ENUM(MeshStyle, get_Int, set_IntUnlessSame, 0, &kMeshStyleStrs),
    SF_ARRAY(XData, set_XYZData, Matrix_to_NumericArrayProp, init_XGrid),
    SF_ARRAY(YData, set_XYZData, Matrix_to_NumericArrayProp, init_YGrid),
    SF_ARRAY(ZData, set_XYZData, Matrix_to_NumericArrayProp, init_Eye3),
    SF_ENUM(FaceLighting, get_FaceLighting, set_FaceLighting, 1, &lightingStrs),
    SF_ENUM(EdgeLighting, get_EdgeLighting, set_EdgeLighting, 0, &lightingStrs),
    SF_ENUM(BackFaceLighting, get_BackFaceLighting, set_BackFaceLighting, 2, &backFaceLightingStrs),
    SF_REAL(AmbientStrength, get_AmbientStrength, set_AmbientStrength, Matrix_to_NonNegRealProp, 0.3, propNORMAL),
    SF_REAL(DiffuseStrength, get_DiffuseStrength, set_DiffuseStrength, Matrix_to_NonNegRealProp, 0.6, propNORMAL),
    SF_REAL(SpecularStrength, get_SpecularStrength, set_SpecularStrength, Matrix_to_NonNegRealProp, 0.9, propNORMAL),
    SF_REAL(SpecularExponent, get_SpecularExponent, set_SpecularExponent, Matrix_to_PositiveRealProp, 10.0,
            propNORMAL),
    SF_REAL(SpecularColorReflectance, get_SpecularColorReflectance, set_SpecularColorReflectance,
            Matrix_to_UnitRealProp, 1.0, propNORMAL),
    {.name = "VertexNormals", .get = get_VertexNormals, .getConvert = ArrayProp_to_Matrix, .set = set_VertexNormals,
     .setConvert = Matrix_to_NumericArrayProp, .flags = 0x3ff, .dataType = pdtArray},
    SF_ENUM(NormalMode, get_NormalMode, set_NormalMode, 1, &normalModeStrs),
};

// ---- limits and grid flags -------------------------------------------------------------------------

void surfaceStoreLimits(GObject* o, int k, const nxArray* data)
{
    // All four start as NaN, so a null or empty array overwrites earlier limits instead of leaving
    // stale ones behind.
    double lo = NAN, hi = NAN, neg = NAN, pos = NAN;
    if (data && !nxIsEmpty(data)) {
        const FiniteLimits f = Matrix_finite_limits(data);
        const double big = std::numeric_limits<double>::max();
        // A minimum above the maximum means that no finite element was found, as with an all-NaN
        // matrix; both limits then stay NaN.
        const bool any = f.min <= f.max;
        lo = nanOr(f.min, any);
        hi = nanOr(f.max, any);
        // These two keep the values nearest zero on each side, and an untouched start value of
        // plus or minus the largest double becomes NaN. For -4, -1, 0, 2, 7 the data limits are -4
        // and 7, and posLimits receives -1 and 2.
        neg = nanOr(f.largestNegative, f.largestNegative != -big);
        pos = nanOr(f.smallestPositive, f.smallestPositive != big);
    }
    o->dataLimits[2 * k] = lo;
    o->dataLimits[2 * k + 1] = hi;
    o->posLimits[2 * k] = neg;
    o->posLimits[2 * k + 1] = pos;
}

// Refreshes all five pairs from the stored arrays without invalidating the object, marking it
// dirty or touching the grid flags. A caller that also needs the flags must call
// surfaceUpdateGridFlags afterwards, since that reads the Z pair.
void surfaceTakeDataLimits(GObject* o)
{
    SurfaceClassData* d = D(o);
    surfaceStoreLimits(o, 0, d->xData);
    surfaceStoreLimits(o, 1, d->yData);
    surfaceStoreLimits(o, 2, d->zData);
    surfaceStoreLimits(o, 3, d->cData);
    surfaceStoreLimits(o, 4, d->alphaData);
}

// ZData alone defines the grid. Without it both sizes are 0, so loops over the grid do nothing.
int surfaceRows(const SurfaceClassData* d) { return d->zData ? static_cast<int>(nxGetM(d->zData)) : 0; }
int surfaceColumns(const SurfaceClassData* d) { return d->zData ? static_cast<int>(nxGetN(d->zData)) : 0; }

void surfaceUpdateGridFlags(GObject* o)
{
    SurfaceClassData* d = D(o);
    // Entries 4 and 5 are the Z limits. Only a surface lying at exactly zero counts as 2D: a flat
    // one at 5 does not, nor does one without finite Z, because NaN == 0.0 is false.
    sgo_is2D(o, o->dataLimits[4] == 0.0 && o->dataLimits[5] == 0.0);
    sgo_subobjcount(o, surfaceSubobjCount(surfaceRows(d), surfaceColumns(d)));
}

namespace {
// A vector of positions rather than an m-by-n matrix.
bool isVector(const nxArray* a, const SurfaceClassData* d)
{
    // Anything that is not exactly the size of ZData is taken for a vector. A 1-by-n X with a
    // 1-by-n Z counts as a matrix, which is harmless because i + j*1 is again j.
    return !(nxGetM(a) == static_cast<size_t>(surfaceRows(d)) && nxGetN(a) == static_cast<size_t>(surfaceColumns(d)));
}
} // namespace

// A vector of x positions has one entry per column, so i is ignored; a matrix is indexed column by
// column. The array must be present and hold doubles, and i and j must lie inside the grid, as
// nothing is checked here.
double surfaceGridX(const SurfaceClassData* d, int i, int j)
{
    const int m = surfaceRows(d);
    return isVector(d->xData, d) ? nxGetPr(d->xData)[j] : nxGetPr(d->xData)[i + static_cast<size_t>(j) * m];
}

// As surfaceGridX, but a vector of y positions has one entry per row, so j is ignored.
double surfaceGridY(const SurfaceClassData* d, int i, int j)
{
    const int m = surfaceRows(d);
    return isVector(d->yData, d) ? nxGetPr(d->yData)[i] : nxGetPr(d->yData)[i + static_cast<size_t>(j) * m];
}
