// The plain value records that property values, command arguments and exported
// accessors use, with their conversions from and to host arrays, their copy and
// free operations, the matching of enumerated values, the colour and line
// specification parsers, string-list utilities and the limit and bounding-box
// helpers that the axes and plot objects share.
//
// Sources, by group:
//   vt_geometry.cpp  Point, Rect, RealRect, RealPoint, RealPoint3, Vector2, View, XForm
//   vt_arrays.cpp    NInts, NReals, NStrings (and the string utilities), NPoints,
//                    NColorPtr, scalars, strings and plain host-array copies
//   vt_enums.cpp     enumeration matching, the shared enumeration tables,
//                    ColorOrEnum, RealOrEnum, LineStyles, parse_LineSpec and colours
//   vt_limits.cpp    finite and constrained limits, bounding boxes
//
// Conventions of every conversion from a host array: a character array is
// refused with "Value must be numeric"; the element count is tested; a
// non-double numeric array is read through a double copy that is destroyed
// afterwards; the result is a new record from the utilities library's raising
// allocator (free with utFree or the type's free), owned by the caller. Refusals
// raise the host error (nxError) and leave no partial result. Conversions to
// host arrays return a new temporary host array.
//
// Double-to-int conversions saturate: utDbl2Int (NaN gives 0) for 32-bit fields,
// -32767..32767 for the 16-bit fields of a Point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/color.h"

// ---- records -------------------------------------------------------------------------

struct Point {          // host form [h v], i.e. [x y]
    int16_t v;          // vertical
    int16_t h;          // horizontal
};

struct NPoints {        // host form count-by-2 [x y] rows
    int count;
    Point* points;      // null when count is 0
};

struct Rect {           // host form [left top right bottom]
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

// Whether two rectangles share a pixel (right and bottom included).
inline bool goRectsMeet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

struct RealRect {       // host form [x y width height]
    double x;
    double y;
    double width;
    double height;
};

struct RealPoint {      // host form 1-by-2
    double x;
    double y;
};

struct RealPoint3 {     // host form 1-by-3
    double x;
    double y;
    double z;
};

struct Vector2 {        // host form 1-by-2
    double x;
    double y;
};

struct View {           // host form 1-by-2 [azimuth elevation]
    double azimuth;     // degrees
    double elevation;   // degrees
};

struct XForm {          // host form 4-by-4
    double m[16];       // the matrix in the host's column order
};

struct NInts {          // host form 1-by-count
    int count;
    int* values;        // null when count is 0
};

struct NReals {         // host form 1-by-count
    int count;
    double* values;     // null when count is 0
};

enum : int { nsCHAR_MATRIX = 0, nsCELL_ARRAY = 1 };

struct NStrings {       // host form: character matrix (kind 0) or cell array (kind 1)
    int count;
    char** strings;     // count NUL-terminated strings; null when count is 0
    int kind;           // nsCHAR_MATRIX or nsCELL_ARRAY
};

struct NColorPtr {      // host form count-by-3 RGB rows
    int count;
    ColorPtr* colors;   // null when count is 0
};

struct LineStyles {     // host form: its specs as NStrings_to_Matrix gives them
    NStrings specs;
    int* lineStyles;    // one line-style code per spec
    int* markers;       // one marker code per spec
};

struct ColorOrEnum {    // host form: the enumeration name, or an RGB row
    int value;          // enumeration value; -1 for an explicit colour
    ColorPtr color;     // null unless value is -1
};

struct RealOrEnum {     // host form: the enumeration name, or the number
    int value;          // enumeration value; -1 for a number
    double number;
};

static_assert(sizeof(Point) == 4);
static_assert(sizeof(Rect) == 16 && sizeof(RealPoint) == 16 && sizeof(View) == 16 &&
              sizeof(Vector2) == 16);
static_assert(sizeof(RealPoint3) == 24 && sizeof(RealRect) == 32);

// Line-style codes (ORDER goLineStyleEnumStrs).
enum LineStyleCode : int { lsSOLID = 0, lsDASHED = 1, lsDOTTED = 2, lsDASHDOT = 3, lsNONE = 4 };
// Marker codes (ORDER goMarkerEnumStrs).
enum MarkerCode : int {
    mkPLUS = 0, mkCIRCLE = 1, mkSTAR = 2, mkPOINT = 3, mkX = 4, mkSQUARE = 5, mkDIAMOND = 6,
    mkDOWN = 7, mkUP = 8, mkRIGHT = 9, mkLEFT = 10, mkPENTAGRAM = 11, mkHEXAGRAM = 12, mkNONE = 13
};

// Units codes (ORDER goUnitsEnumStrs): Units offer 0..6 or 0..5, FontUnits 0..4,
// PaperUnits 0..3.
enum UnitsCode : int {
    unINCHES = 0, unCENTIMETERS = 1, unNORMALIZED = 2, unPOINTS = 3, unPIXELS = 4,
    unCHARACTERS = 5, unDATA = 6
};

// ---- shared enumeration tables ----------------------------------------------------------

extern const EnumStrs goOnOffEnumStrs;          // "on" 1, "off" 0
extern const EnumStrs goOnOffAliasEnumStrs;     // "on" 1, "off" 0, "no" 0, "yes" 1 (deprecated)
extern const char* const goYesNoWarning;        // the warning of "yes" and "no"
extern const EnumStrs goLineStyleEnumStrs;      // "-" "--" ":" "-." "none"
extern const EnumStrs goMarkerEnumStrs;         // "+" "o" "*" "." "x" "square" ... "none"
extern const EnumStrs goEraseModeEnumStrs;      // "normal" 0, "background" 1, "xor" 2, "none" 3
extern const EnumStrs goDataMappingEnumStrs;    // CDataMapping: "direct" 0, "scaled" 1
extern const EnumStrs goAlphaDataMappingEnumStrs;   // "none" 2, "direct" 0, "scaled" 1
extern const EnumStrs goUnitsEnumStrs;          // units 0..6
extern const EnumStrs goUnitsNoDataEnumStrs;    // units 0..5
extern const EnumStrs goFontUnitsEnumStrs;      // units 0..4
extern const EnumStrs goPaperUnitsEnumStrs;     // units 0..3

// ---- scalars, strings and plain host arrays (vt_arrays.cpp) ----------------------------------

int Matrix_to_int(const nxArray* value);        // "Value must be a scalar"
double Matrix_to_Real(const nxArray* value);    // "Value must be scalar"
// New string (utFree), null for a value that is not a character array.
char* Matrix_to_string(const nxArray* value);
nxArray* int_to_Matrix(int value);
nxArray* Real_to_Matrix(double value);
nxArray* string_to_Matrix(const char* text);    // null gives ''
// Shared-data copy of a stored array; 0-by-0 double for null.
nxArray* Matrix_to_Matrix(const nxArray* value);
nxArray* duplicate_Matrix(const nxArray* value); // full copy; 0-by-0 double for null

// ---- geometry (vt_geometry.cpp) -------------------------------------------------------------

Point* Matrix_to_Point(const nxArray* value);          // "Value must be a 2 element vector"
RealPoint* Matrix_to_RealPoint(const nxArray* value);  // same message
// Increasing pair, neither NaN. Failures go to the property-error detail call;
// while the property-error mode is off the result is null.
RealPoint* Matrix_to_Limits(const nxArray* value);
RealPoint3* Matrix_to_RealPoint3(const nxArray* value);  // 2 or 3 elements, z = 0 for 2
RealRect* Matrix_to_RealRect(const nxArray* value);      // "Value must be a 4 element vector"
Rect* Matrix_to_Rect(const nxArray* value);              // [left top right bottom], truncated
View* Matrix_to_View(const nxArray* value);
// Sixteen doubles of a 4-by-4 array; another shape raises
// "A 4x4 matrix is required for the XForm property".
XForm* Matrix_to_XForm(const nxArray* value);

nxArray* Point_to_Matrix(const Point* value);            // 1-by-2 [h v]
nxArray* Rect_to_Matrix(const Rect* value);              // 1-by-4 [left top right bottom]
nxArray* numoraRect_to_Matrix(const RealRect* value);    // 1-by-4 [x y width height]
nxArray* RealPoint_to_Matrix(const RealPoint* value);
nxArray* Vector2_to_Matrix(const Vector2* value);
nxArray* View_to_Matrix(const View* value);
nxArray* RealPoint3_to_Matrix(const RealPoint3* value);
nxArray* XForm_to_Matrix(const XForm* value);            // 4-by-4
// A null record gives a 0-by-0 double for every one of these.

Point* copy_Point(const Point* value);
Vector2* copy_Vector2(const Vector2* value);
RealRect* copy_RealRect(const RealRect* value);
void* copy_value16(const void* value);                   // RealPoint, View, Rect
RealPoint3* copy_RealPoint3(const RealPoint3* value);
void set_RealPoint3(RealPoint3* point, double x, double y, double z);
XForm* copy_XForm(const XForm* value);

// ---- lists (vt_arrays.cpp) -----------------------------------------------------------------

NReals* Matrix_to_NReals(const nxArray* value);  // "Value must be a column or row vector"
NInts* Matrix_to_NInts(const nxArray* value);    // "Value must be a row vector"
NPoints* Matrix_to_NPoints(const nxArray* value);  // "Value must have 2 columns"
// Null for a numeric array that is not a vector (the caller reports it) and for
// another class than character, numeric or cell.
NStrings* Matrix_to_NStrings(const nxArray* value);
// An M-by-3 colormap matrix, one colour per row (checks as a figure colormap).
NColorPtr* Matrix_to_NColorPtr(const nxArray* value);

nxArray* NReals_to_Matrix(const NReals* value);          // 1-by-count; 1-by-0 for null
nxArray* NInts_to_Matrix(const NInts* value);            // 1-by-count; 1-by-0 for null
nxArray* NPoints_to_Matrix(const NPoints* value);        // count-by-2 [x y]
nxArray* NStrings_to_CellArray(const NStrings* value);   // count-by-1; 0-by-0 for null
// One row per string, shorter rows filled with fill (NUL when fill is 0);
// 0-by-0 for a null or empty list.
nxArray* NStrings_to_CharMatrix(const NStrings* value, char fill = 0);
nxArray* NStrings_to_Matrix(const NStrings* value);      // by kind (blank-filled rows)
nxArray* NColorPtr_to_Matrix(const NColorPtr* value);    // count-by-3

NReals* create_NReals(int count);                // zeroed values
NReals* copy_NReals(const NReals* value);
void copy_NReals_into(NReals* destination, const NReals* source);
void free_NReals(NReals* value);
// NaN compares equal to any value; both lists must exist.
bool NReals_equal(const NReals* a, const NReals* b);
NInts* copy_NInts(const NInts* value);
void free_NInts(NInts* value);
NPoints* create_NPoints(int count);
NPoints* copy_NPoints(const NPoints* value);
void free_NPoints(NPoints* value);
NStrings* create_NStrings(int count, int kind);  // count empty strings
NStrings* copy_NStrings(const NStrings* value);  // null copies as an empty list
void free_NStrings(NStrings* value);
void clear_NStrings(NStrings* value);            // strings and array freed, record kept
void set_NStrings(NStrings* destination, const NStrings* source);
bool NStrings_equal(const NStrings* a, const NStrings* b);   // same count, kind and strings
NColorPtr* copy_NColorPtr(const NColorPtr* value);
void free_NColorPtr(NColorPtr* value);
bool NColorPtr_equal(const NColorPtr* a, const NColorPtr* b);

// String utilities.
NStrings* string_to_NStrings(const char* text);                       // split at newlines
NStrings* delimited_string_to_NStrings(const char* text, const char* delimiters);
void split_NStrings(NStrings* list, char delimiter);                  // in place
char* NStrings_to_string(const NStrings* list);                       // joined with newlines
void StripWhiteSpace(char* text);                                     // in place
bool Matrix_is_string(const nxArray* value, const char* text);
const char* match_prefix_nocase(const char* text, const char* prefix);  // rest, or null

// Key names of a modifier bit set: a 1-by-n cell in the order shift (mask 2),
// control (1), alt (4), capslock (8), numlock (16), scrolllock (32).
nxArray* ModifierFlags_to_Matrix(int flags);

// ---- enumerations and specifications (vt_enums.cpp) ---------------------------------------------

// The value of a name (or unique abbreviation, white space ignored) in the table;
// -1 no match or not a string, -2 ambiguous. A deprecated entry's warning is issued.
int Matrix_to_EnumStrs_EnumValue(const nxArray* value, const EnumStrs* table);
nxArray* EnumStrs_EnumValue_to_Matrix(int value, const EnumStrs* table);   // '' when unknown

ColorOrEnum* Matrix_to_ColorOrEnum(const nxArray* value, const EnumStrs* table);  // null: refused
nxArray* ColorOrEnum_to_Matrix(const ColorOrEnum* value, const EnumStrs* table);
ColorOrEnum* copy_ColorOrEnum(const ColorOrEnum* value);
void free_ColorOrEnum(ColorOrEnum* value);
bool ColorOrEnum_equal(const ColorOrEnum* a, const ColorOrEnum* b);

// Null when the name matching is ambiguous (a non-number raises as Matrix_to_Real).
RealOrEnum* Matrix_to_RealOrEnum(const nxArray* value, const EnumStrs* table);
nxArray* RealOrEnum_to_Matrix(const RealOrEnum* value, const EnumStrs* table);
RealOrEnum* copy_RealOrEnum(const RealOrEnum* value);
void free_RealOrEnum(RealOrEnum* value);
bool RealOrEnum_equal(const RealOrEnum* a, const RealOrEnum* b);

// Null when the list is empty, a piece does not parse or names no style or marker.
LineStyles* Matrix_to_LineStyles(const nxArray* value);
nxArray* LineStyles_to_Matrix(const LineStyles* value);
LineStyles* copy_LineStyles(const LineStyles* value);
void free_LineStyles(LineStyles* value);
bool LineStyles_equal(const LineStyles* a, const LineStyles* b);

// True when the whole text parses. Outputs not named in the text keep what the
// caller preset; a colour is handed over only on success (destroy it). A null
// lineStyle or marker output allows colours only; a null colour output refuses
// colours.
bool parse_LineSpec(const char* text, ColorPtr* color, int* lineStyle, int* marker);
// A colour word or letter, or an RGB triple; null for a string that is not a colour.
ColorPtr Matrix_to_ColorPtr(const nxArray* value);
ColorPtr RGB_Matrix_to_ColorPtr(const nxArray* value);
nxArray* ColorPtr_to_Matrix(ColorPtr color);             // 1-by-3; 0-by-0 for null
bool Matrix_to_LineSpec(const nxArray* value, ColorPtr* color, int* lineStyle, int* marker);

// ---- objects from handles (vt_handles.cpp) ----------------------------------------------------------

struct HObject;
struct GObject;
// A framework handle object (host class "handle") resolves through the
// framework bridge, which installs this resolver (element index of the array);
// until then such values do not resolve.
typedef HObject* (*goFrameworkHandleResolverFcn)(const nxArray* value, size_t index);
void goSetFrameworkHandleResolver(goFrameworkHandleResolverFcn fcn);

// "Value must be a handle" for a character array; "Invalid object handle" when
// the value is not a scalar, does not resolve or is not an HObject.
HObject* Matrix_to_HObject(const nxArray* value);
GObject* Matrix_to_GObject(const nxArray* value);   // additionally a GObject
// One object per element, in host memory (nxMalloc, the current call's);
// "Invalid handle" for an element that does not resolve. *count receives the
// element count; null for an empty value.
HObject** Matrix_to_HObjects(const nxArray* value, size_t* count);

// ---- limits and bounds (vt_limits.cpp) -----------------------------------------------------------

struct FiniteLimits {
    double min;               // largest double when no value is finite
    double max;               // minus the largest double when none
    double largestNegative;   // minus the largest double when none
    double smallestPositive;  // largest double when none
};
FiniteLimits finite_limits(const double* values, size_t count);
FiniteLimits Matrix_finite_limits(const nxArray* value);   // "Value must be numeric"
FiniteLimits NReals_finite_limits(const NReals* value);

// Widens the {min, max} pairs of the unconstrained coordinates (flag 0) to the
// data that lies within the limits of the constrained ones (flag non-zero),
// segment entry and exit points included. x and y of different counts do
// nothing; a z of another count (or null) is taken as that many zeros.
void constrained_data_limits(double limits[3][2], const int constrained[3], const double* x,
                             size_t xCount, const double* y, size_t yCount, const double* z,
                             size_t zCount, bool closed);

struct RealBounds {
    double xmin, ymin, xmax, ymax;
};
RealBounds pixel_points_bounds(const double (*points)[3], size_t count);
Rect int_points_bounds(const int (*points)[2], size_t count);
Rect RealBounds_to_Rect(const RealBounds& bounds);
Rect RealRect_to_Rect(const RealRect& rect, const Rect& reference);
