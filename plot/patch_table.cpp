// The patch's 33 property records (ORDER patch records), their enumeration
// tables, the checks of the array properties and the simple setters. The
// array setters themselves live with the data (patch_data.cpp).
#include <cmath>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/lighting_records.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/patch.h"
#include "plot/property_setters.h"

namespace {

using namespace goLighting;   // the shared lighting and normals record functions

// Describes the patch's properties to the object framework as a table of records, each tying a
// name to its getter, setter, converters and factory value. A value being set is meant to pass its
// record's converter, where array shapes are checked, and then the setter, which stores it in the
// class data or passes it to the function that does. Several records share one accessor that tells
// them apart by the property name, so names and accessors have to change together. Limits that
// depend on two properties at once are left to patch_OkToRender.
constexpr int N = utENUM_NORMAL;
// Derived records: settable and visible to the framework only.
constexpr int kDerived = propSETTABLE | propREAD_ONLY;

constexpr EnumStrsEntry kAlpha[] = {{"flat", paFLAT, N, nullptr}, {"interp", paINTERP, N, nullptr}};
constexpr EnumStrsEntry kColor[] = {
    {"none", pcNONE, N, nullptr}, {"flat", pcFLAT, N, nullptr}, {"interp", pcINTERP, N, nullptr}};
// Marker colours offer auto where face and edge colours offer interp.
constexpr EnumStrsEntry kMarkerColor[] = {
    {"none", pcNONE, N, nullptr}, {"auto", pcAUTO, N, nullptr}, {"flat", pcFLAT, N, nullptr}};

// The counts must match the entry arrays above; a larger one would read past the end.
const EnumStrs kAlphaStrs = {2, kAlpha};
const EnumStrs kColorStrs = {3, kColor};
const EnumStrs kMarkerColorStrs = {3, kMarkerColor};

// Casts without the class check that patchData makes, so it may be used only where the object is
// known to be a patch with its class data in place.
PatchClassData* D(GObject* o) { return static_cast<PatchClassData*>(o->classData); }

// ---- array checks ---------------------------------------------------------------------------------

int checkFaces(const nxArray* a)
{
    if (nxGetNumberOfDimensions(a) != 2)
        nxErrMsgTxt("Patch Faces must be 2 dimensional");
    const double* p = nxGetPr(a);
    const size_t n = nxGetNumberOfElements(a);
    // NaN passes as padding for short faces, 0 does not. The upper bound is not tested because it
    // depends on Vertices, which may be set later; patch_OkToRender compares the two before
    // drawing.
    for (size_t k = 0; k < n; ++k)
        if (!std::isnan(p[k]) && !(p[k] >= 1.0))
            nxErrMsgTxt("Faces values must be >= 1.0");
    return 0;
}

int checkVertices(const nxArray* a)
{
    if (nxGetNumberOfDimensions(a) != 2)
        nxErrMsgTxt("Patch Vertices must be 2 dimensional");
    const size_t m = nxGetM(a), n = nxGetN(a);
    // With rows there must be 2 or 3 columns, without rows there must be none: 5-by-3 and 0-by-0
    // pass, 5-by-4 and 0-by-3 are refused.
    if (m > 0 ? (n < 2 || n > 3) : n != 0)
        nxErrMsgTxt("Vertices array must have at least 2 and at most 3 columns (or be empty)");
    return 0;
}

int checkFaceVertexCData(const nxArray* a)
{
    const size_t n = nxGetN(a);
    // Zero columns are accepted, so an empty matrix can stand for no colours. The number of rows
    // is not looked at, as what fits depends on Faces, Vertices and the shading.
    if (nxGetNumberOfDimensions(a) != 2 || (n != 0 && n != 1 && n != 3))
        nxErrMsgTxt("FaceVertexCData must be an Mx1 vector (indexed colors) or Mx3 matrix (RGB colors)");
    return 0;
}

int checkFaceVertexAlphaData(const nxArray* a)
{
    // One column is required; whether its length suits the faces or vertices is decided in
    // patch_OkToRender.
    if (nxGetNumberOfDimensions(a) != 2 || nxGetN(a) != 1)
        nxErrMsgTxt("FaceVertexAlphaData must be an Mx1 vector of Alpha Values, or Alpha Map indicies.");
    return 0;
}

int checkCData(const nxArray* a)
{
    const size_t nd = nxGetNumberOfDimensions(a);
    // A third dimension is allowed only as the three colour components: 4-by-5-by-3 passes,
    // 4-by-5-by-2 does not.
    if (nd > 3 || (nd == 3 && nxGetDimensions(a)[2] != 3))
        nxErrMsgTxt("CData must be an M-by-N matrix or M-by-N-by-3 array");
    return 0;
}

// Makes a setConvert function for one array property. POST is the shape check that goes along with
// goCheckNumeric; null means the property has no shape rule of its own, as for XData, YData and
// ZData.
#define PATCH_CONVERT(NAME, POST)                                                                  \
    PROP_SET_CONVERT(NAME)                                                                         \
    {                                                                                              \
        return goStoreCheckedDoubleArray(value, object, record, defaults, defaultName, goCheckNumeric, POST); \
    }
PATCH_CONVERT(Matrix_to_patchFaces, checkFaces)
PATCH_CONVERT(Matrix_to_patchVertices, checkVertices)
PATCH_CONVERT(Matrix_to_patchFVCData, checkFaceVertexCData)
PATCH_CONVERT(Matrix_to_patchFVAlpha, checkFaceVertexAlphaData)
PATCH_CONVERT(Matrix_to_patchCData, checkCData)
PATCH_CONVERT(Matrix_to_patchData, nullptr)

// ---- arrays -------------------------------------------------------------------------------------

void* get_Faces(GObject* o, const PropRecord*) { return D(o)->faces; }
// The array getters return the class data's own pointer, not a copy, and null when nothing is set.
// The caller must not free it.
void* get_Vertices(GObject* o, const PropRecord*) { return D(o)->vertices; }
void* get_FVCData(GObject* o, const PropRecord*) { return D(o)->faceVertexCData; }
void* get_FVAlpha(GObject* o, const PropRecord*) { return D(o)->faceVertexAlphaData; }
void set_Faces(GObject* o, void* v, const PropRecord*) { set_patch_Faces(o, static_cast<const nxArray*>(v)); }
void set_Vertices(GObject* o, void* v, const PropRecord*) { set_patch_Vertices(o, static_cast<const nxArray*>(v)); }
void set_FVCData(GObject* o, void* v, const PropRecord*)
{
    set_patch_FaceVertexCData(o, static_cast<const nxArray*>(v));
}
void set_FVAlpha(GObject* o, void* v, const PropRecord*)
{
    set_patch_FaceVertexAlphaData(o, static_cast<const nxArray*>(v));
}

// The derived properties: built on every read.
void* get_Derived(GObject*, const PropRecord*) { return nullptr; }
// Does the real work of reading a derived property, since get_Derived has no stored value to
// return. The result is a new matrix at each read, and an empty one when there is no patch to read
// from.
nxArray* derivedToMatrix(const PropRecord* r, GObject* o, DefaultsNode*, const void*, const EnumStrs*)
{
    if (!o || !patchData(o))
        return nxCreateDoubleMatrix(0, 0);
    // CData is the one derived name that starts with C.
    if (r->name[0] == 'C')
        return patch_GetCData(o);
    // The letter gives the column of the coordinate: X is 0, Y is 1 and Z is 2.
    return patch_GetDataColumn(o, r->name[0] - 'X');
}
void set_Data(GObject* o, void* v, const PropRecord* r)
{
    const auto* a = static_cast<const nxArray*>(v);
    // Picks the setter by the same first letters as derivedToMatrix. CData falls into the default,
    // so a further derived property would need its own case or end up there.
    switch (r->name[0]) {
    case 'X': set_patch_XData(o, a); break;
    case 'Y': set_patch_YData(o, a); break;
    case 'Z': set_patch_ZData(o, a); break;
    default: set_patch_CData(o, a); break;
    }
}

// ---- colours and alphas ----------------------------------------------------------------------------

using plotSetters::colorSlot;

// Returns the address of the slot inside the class data, so the result is valid only while the
// patch lives.
void* get_Color(GObject* o, const PropRecord* r) { return colorSlot(D(o), r); }

// Common path for the property setter and set_patch_FaceColor. pcEXPLICIT tells the shared setter
// which mode carries a colour, and patchColorWindow lets it find the window whose colour table is
// concerned.
void storeColor(GObject* o, ColorOrEnum* slot, const ColorOrEnum* value)
{
    plotSetters::setColorOrEnum(o, slot, value, pcEXPLICIT, patchColorWindow);
}

void set_Color(GObject* o, void* v, const PropRecord* r)
{
    storeColor(o, colorSlot(D(o), r), static_cast<const ColorOrEnum*>(v));
}

using plotSetters::alphaSlot;
void* get_Alpha(GObject* o, const PropRecord* r) { return alphaSlot(D(o), r); }
void set_Alpha(GObject* o, void* v, const PropRecord* r)
{
    // paNUMBER marks the mode in which the value is a number and not one of the names flat or
    // interp.
    plotSetters::setAlpha(o, alphaSlot(D(o), r), static_cast<const RealOrEnum*>(v), paNUMBER);
}

// The record is never freed: the callers keep it in a static pointer as a factory value for the
// whole run.
ColorOrEnum* explicitColor(double r, double g, double b)
{
    return new ColorOrEnum{pcEXPLICIT, plotSetters::rgbColor(r, g, b)};
}
void init_Black(PropRecord* r)
{
    // Made on the first call only; later calls hand out the same record, so it must not be changed
    // through factoryPointer.
    static ColorOrEnum* black = explicitColor(0, 0, 0);
    r->factoryPointer = black;
}
void init_White(PropRecord* r)
{
    static ColorOrEnum* white = explicitColor(1, 1, 1);
    r->factoryPointer = white;
}
void init_AutoColor(PropRecord* r)
{
    static ColorOrEnum autoColor{pcAUTO, nullptr};
    r->factoryPointer = &autoColor;
}
void init_NoneColor(PropRecord* r)
{
    static ColorOrEnum none{pcNONE, nullptr};
    r->factoryPointer = &none;
}
void init_AlphaOne(PropRecord* r)
{
    // Fully opaque, shared by EdgeAlpha and FaceAlpha.
    static RealOrEnum one{paNUMBER, 1.0};
    r->factoryPointer = &one;
}

using plotSetters::persistentMatrix;
void init_Faces(PropRecord* r)
{
    // One face that names vertices 1, 2 and 3, so it relies on the factory Vertices having at
    // least three rows.
    static nxArray* faces = persistentMatrix(1, 3, {1, 2, 3});
    r->factoryPointer = faces;
}
void init_Vertices(PropRecord* r)
{
    // The values run down the columns: x is 0, 1, 0 and y is 1, 1, 0, giving the points (0,1),
    // (1,1) and (0,0). patch_Create sets data limits of 0 to 1 to match, so a change here needs
    // one there.
    static nxArray* vertices = persistentMatrix(3, 2, {0, 1, 0, 1, 1, 0});
    r->factoryPointer = vertices;
}

// ---- scalars and enumerations ------------------------------------------------------------------

int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
// EraseMode is kept through the accessors common to all objects and has no slot in the patch's
// class data.
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

// Finds the field by the first letter of the property name: A for AlphaDataMapping, C for
// CDataMapping, L for LineStyle, and Marker for the rest. Another integer property routed through
// here needs a letter of its own, or it would share the marker's field.
int* intSlot(PatchClassData* d, const PropRecord* r)
{
    switch (r->name[0]) {
    case 'A': return &d->alphaDataMapping;
    case 'C': return &d->cDataMapping;
    case 'L': return &d->lineStyle;
    default: return &d->marker;
    }
}
int get_Int(GObject* o, const PropRecord* r) { return *intSlot(D(o), r); }
// AlphaDataMapping and CDataMapping: nothing when unchanged.
void set_Mapping(GObject* o, int v, const PropRecord* r) { plotSetters::setIntUnlessSame(o, intSlot(D(o), r), v); }
// Marker and LineStyle.
void set_Style(GObject* o, int v, const PropRecord* r) { plotSetters::setInt(o, intSlot(D(o), r), v); }

double get_LineWidth(GObject* o, const PropRecord*) { return D(o)->lineWidth; }
// The setter gets the address of the field and not just the value, so the shared function does the
// storing itself.
void set_LineWidth(GObject* o, double v, const PropRecord*) { plotSetters::setLineWidth(o, &D(o)->lineWidth, v); }

double get_MarkerSize(GObject* o, const PropRecord*) { return D(o)->markerSize; }
void set_MarkerSize(GObject* o, double v, const PropRecord*) { plotSetters::setDouble(o, &D(o)->markerSize, v); }

using plotSetters::offsetSlot;
// FaceOffsetFactor and FaceOffsetBias share this pair; offsetSlot chooses the field from the
// record.
double get_Offset(GObject* o, const PropRecord* r) { return *offsetSlot(D(o), r); }
void set_Offset(GObject* o, double v, const PropRecord* r) { plotSetters::setDepthOffset(o, offsetSlot(D(o), r), v); }


} // namespace

void set_patch_FaceColor(GObject* o, int mode, ColorPtr color)
{
    // The colour counts only in explicit mode; with any other mode it is replaced by null, so a
    // leftover colour cannot be stored beside flat or none. An object that is not a patch is left
    // alone.
    const ColorOrEnum value{mode, mode == pcEXPLICIT ? color : nullptr};
    if (PatchClassData* d = patchData(o))
        storeColor(o, &d->faceColor, &value);
}

// A null INIT means no factory array. FaceVertexCData and FaceVertexAlphaData start that way, and
// the drawing checks count the missing array as zero rows.
#define PT_ARRAY(NAME, GET, SET, CONVERT, INIT)                                                       \
    {.name = #NAME, .get = GET, .getConvert = ArrayProp_to_Matrix, .set = SET, .setConvert = CONVERT, \
     .flags = propALL, .dataType = pdtArray, .factoryInit = INIT}
// Carries no factory value, because the contents follow from the stored arrays at the moment of
// reading.
#define PT_DERIVED(NAME, CONVERT)                                                                     \
    {.name = #NAME, .get = get_Derived, .getConvert = derivedToMatrix, .set = set_Data,              \
     .setConvert = CONVERT, .flags = kDerived, .dataType = pdtArray}
// Sets no converters. LineStyle needs one, which is why its record is written out in full below.
#define PT_ENUM(NAME, GET, SET, factory, table)                                                       \
    {.name = #NAME, .get = GET, .set = SET, .flags = propALL, .dataType = pdtEnum, .factoryInt = factory, \
     .enumStrs = table}
// The table decides which names are accepted, so the same accessors serve the face, edge and
// marker colours.
#define PT_COLOR(NAME, table, INIT)                                                                   \
    {.name = #NAME, .get = get_Color, .getConvert = ColorSpecProp_to_Matrix, .set = set_Color,       \
     .setConvert = Matrix_to_ColorSpecProp, .flags = propALL, .dataType = pdtColorSpec,              \
     .factoryInit = INIT, .enumStrs = table}
#define PT_ALPHA(NAME)                                                                                \
    {.name = #NAME, .get = get_Alpha, .getConvert = AlphaSpecProp_to_Matrix, .set = set_Alpha,       \
     .setConvert = Matrix_to_AlphaSpecProp, .flags = propALL, .dataType = pdtAlphaSpec,              \
     .factoryInit = init_AlphaOne, .enumStrs = &kAlphaStrs}
// CONVERT sets the accepted range, for example finite for the offsets and positive for widths and
// sizes. The factory value has to lie inside it.
#define PT_REAL(NAME, GET, SET, CONVERT, factory, statusValue)                                        \
    {.name = #NAME, .get = GET, .getConvert = RealProp_to_Matrix, .set = SET, .setConvert = CONVERT, \
     .flags = propALL, .status = statusValue, .dataType = pdtReal, .factoryDouble = factory}

// The table is not const because the init functions write factoryPointer into its records. Fields
// a record does not name are zero or null. The size is fixed by kPatchRecordCount: a record too
// many does not compile, but one too few leaves an empty record at the end. Renaming a property
// can redirect it, since the shared accessors choose their field by its name.
PropRecord patchRecords[kPatchRecordCount] = {
    PT_ENUM(AlphaDataMapping, get_Int, set_Mapping, 1, &goAlphaDataMappingEnumStrs),
    PT_DERIVED(CData, Matrix_to_patchCData),
    PT_ENUM(CDataMapping, get_Int, set_Mapping, 1, &goDataMappingEnumStrs),
    PT_ARRAY(FaceVertexAlphaData, get_FVAlpha, set_FVAlpha, Matrix_to_patchFVAlpha, nullptr),
    PT_ARRAY(FaceVertexCData, get_FVCData, set_FVCData, Matrix_to_patchFVCData, nullptr),
    PT_ALPHA(EdgeAlpha),
    PT_COLOR(EdgeColor, &kColorStrs, init_Black),
    PT_ENUM(EraseMode, get_EraseMode, set_EraseMode, 0, &goEraseModeEnumStrs),
    PT_ALPHA(FaceAlpha),
    PT_COLOR(FaceColor, &kColorStrs, init_White),
    PT_REAL(FaceOffsetFactor, get_Offset, set_Offset, Matrix_to_FiniteRealProp, 1.5, propHIDDEN),
    PT_REAL(FaceOffsetBias, get_Offset, set_Offset, Matrix_to_FiniteRealProp, 0.0001, propHIDDEN),
    PT_ARRAY(Faces, get_Faces, set_Faces, Matrix_to_patchFaces, init_Faces),
    {.name = "LineStyle", .get = get_Int, .set = set_Style, .setConvert = Matrix_to_LineStyleProp,
     .flags = propALL, .dataType = pdtEnum, .factoryInt = lsSOLID, .enumStrs = &goLineStyleEnumStrs},
    PT_REAL(LineWidth, get_LineWidth, set_LineWidth, Matrix_to_PositiveRealProp, 0.5, propNORMAL),
    PT_ENUM(Marker, get_Int, set_Style, mkNONE, &goMarkerEnumStrs),
    PT_COLOR(MarkerEdgeColor, &kMarkerColorStrs, init_AutoColor),
    PT_COLOR(MarkerFaceColor, &kMarkerColorStrs, init_NoneColor),
    PT_REAL(MarkerSize, get_MarkerSize, set_MarkerSize, Matrix_to_PositiveRealProp, 6.0, propNORMAL),
    PT_ARRAY(Vertices, get_Vertices, set_Vertices, Matrix_to_patchVertices, init_Vertices),
    PT_DERIVED(XData, Matrix_to_patchData),
    PT_DERIVED(YData, Matrix_to_patchData),
    PT_DERIVED(ZData, Matrix_to_patchData),
    PT_ENUM(FaceLighting, get_FaceLighting, set_FaceLighting, 1, &lightingStrs),
    PT_ENUM(EdgeLighting, get_EdgeLighting, set_EdgeLighting, 0, &lightingStrs),
    PT_ENUM(BackFaceLighting, get_BackFaceLighting, set_BackFaceLighting, 2, &backFaceLightingStrs),
    PT_REAL(AmbientStrength, get_AmbientStrength, set_AmbientStrength, Matrix_to_NonNegRealProp, 0.3, propNORMAL),
    PT_REAL(DiffuseStrength, get_DiffuseStrength, set_DiffuseStrength, Matrix_to_NonNegRealProp, 0.6, propNORMAL),
    PT_REAL(SpecularStrength, get_SpecularStrength, set_SpecularStrength, Matrix_to_NonNegRealProp, 0.9, propNORMAL),
    PT_REAL(SpecularExponent, get_SpecularExponent, set_SpecularExponent, Matrix_to_PositiveRealProp, 10.0,
            propNORMAL),
    PT_REAL(SpecularColorReflectance, get_SpecularColorReflectance, set_SpecularColorReflectance,
            Matrix_to_UnitRealProp, 1.0, propNORMAL),
    {.name = "VertexNormals", .get = get_VertexNormals, .getConvert = ArrayCopyProp_to_Matrix,
     .set = set_VertexNormals, .setConvert = Matrix_to_NumericArrayProp, .flags = propALL, .dataType = pdtArray},
    PT_ENUM(NormalMode, get_NormalMode, set_NormalMode, 1, &normalModeStrs),
};
