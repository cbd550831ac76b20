// The 34 property data types and their operations: the PropDataType table, the
// column accessors with the fallback of a record's empty operation to its
// type's, value equality, the get-converts and set-converts that records name,
// the value printers, and the store and check helpers of set-converts.
//
// Divisions: raw values; storing; get-converts; set-converts; printers;
// per-kind operations; equality; plain conversions; the table; accessors.
#include "objects/propdatatype.h"

#include <cmath>
#include <cstring>
#include <string>

#include "objects/bridge/pxfwtyped.h"
#include "objects/hobject.h"
#include "objects/propengine_fwd.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/color.h"

// ---- raw values ---------------------------------------------------------------------------------

// A pointer raw value read from its address (memcpy: the address may hold any
// object pointer type, e.g. the const char* text factory value).
static void* loadPointer(const void* address)
{
    // Stays null for a null address, so the get-converts and comparisons treat a missing address
    // like a stored null pointer.
    void* p = nullptr;
    if (address)
        std::memcpy(&p, address, sizeof p);
    return p;
}

// A null address reads as 0 here and as 0.0 in loadDouble, so a missing number compares equal to a
// stored zero.
static int loadInt(const void* address) { return address ? *static_cast<const int*>(address) : 0; }
static double loadDouble(const void* address)
{
    return address ? *static_cast<const double*>(address) : 0.0;
}

namespace {
// The pointer value a get-convert works on: with an object read through the
// typed get primitive and released at the end of the scope; else the value at
// the given address (a default or factory value, not released).
class PointerValue {
public:
    PointerValue(const PropRecord* record, GObject* object, const void* address)
        : record_(record), object_(object)
    {
        // If goGetPointerProp throws, the constructor does not complete and the destructor does
        // not run, so nothing is released that was not obtained.
        value_ = object ? goGetPointerProp(record, object) : loadPointer(address);
    }
    ~PointerValue()
    {
        if (object_)
            goReleasePointerProp(record_, object_, value_);
    }
    // A copy would release the same value a second time.
    PointerValue(const PointerValue&) = delete;
    PointerValue& operator=(const PointerValue&) = delete;
    void* get() const { return value_; }

private:
    // Record and object are borrowed and must outlive the holder, since the release goes through
    // both of them.
    const PropRecord* record_;
    GObject* object_;
    void* value_;
};

// A converted value owned by a set-convert until it is handed over.
template <class T>
class Owned {
public:
    // The free function has to match the way the value was allocated: utFreeTyped for a flat
    // block, the type's own free function otherwise. A null value is allowed and is not passed to
    // it.
    Owned(T* value, void (*free)(T*)) : value_(value), free_(free) {}
    ~Owned()
    {
        if (value_)
            free_(value_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* get() const { return value_; }
    // Afterwards the destructor finds null and frees nothing, so the receiver answers for the
    // value.
    T* release()
    {
        T* v = value_;
        value_ = nullptr;
        return v;
    }

private:
    T* value_;
    void (*free_)(T*);
};
}   // namespace

// Picks the source for the int get-converts: the current value through the typed get, or, with a
// null object, the default or factory value at the address.
static int readInt(const PropRecord* record, GObject* object, const void* address)
{
    return object ? goGetIntProp(record, object) : loadInt(address);
}

static double readDouble(const PropRecord* record, GObject* object, const void* address)
{
    return object ? goGetDoubleProp(record, object) : loadDouble(address);
}

// Has the void* signature of the table's release column; utFreeTyped does the same release with
// the typed signature that Owned asks for.
static void freeWithUtFree(void* p) { utFree(p); }
template <class T>
static void utFreeTyped(T* p)
{
    utFree(p);
}
static void destroyColor(ColorObject* c) { destroy_ColorPtr(c); }

// ---- storing ---------------------------------------------------------------------------------------

static int storeInt(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                    const char* defaultName, int value)
{
    // A null object means that a default is being set: the value goes into the defaults list under
    // defaultName and the record is not consulted. The other store helpers split in the same way.
    if (object)
        goSetIntProp(record, object, value);
    else
        goStoreIntDefault(defaultName, value, defaults);
    return propCONVERT_OK;
}

static int storeDouble(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                       const char* defaultName, double value)
{
    if (object)
        goSetDoubleProp(record, object, value);
    else
        goStoreDoubleDefault(defaultName, value, defaults);
    return propCONVERT_OK;
}

// Stores a converted pointer value: on the object (the setter copies it; the
// temporary is freed here) or into the defaults list (which takes it).
template <class T>
static int storePointer(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                        const char* defaultName, Owned<T>& value)
{
    if (object) {
        goSetPointerProp(record, object, value.get());
        return propCONVERT_OK;   // ~Owned frees the temporary
    }
    // The pointer is given up just after the list has taken it. If goStorePointerDefault throws,
    // the Owned still holds the value and frees it.
    goStorePointerDefault(defaultName, value.get(), defaults);
    value.release();
    return propCONVERT_OK;
}

// The counterpart of storePointer for a caller that holds a raw block, which must be one that
// utFree can release whole. The caller gives the block up on success and on failure alike: it is
// freed after the setter has run, kept by the defaults list, or freed before the error goes on.
int goStoreAllocatedPointer(void* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                            const char* defaultName)
{
    try {
        if (object) {
            goSetPointerProp(record, object, value);
            utFree(value);
        } else {
            goStorePointerDefault(defaultName, value, defaults);
        }
    } catch (...) {
        utFree(value);
        throw;
    }
    return propCONVERT_OK;
}

// Answers 0 for an acceptable value, as a goArrayCheckFcn does. A refusal leaves through
// nxErrMsgTxt, which the code relies on not to return, so no nonzero code comes from here.
int goCheckDoubleOrFloat(const nxArray* value)
{
    nxClassID id = nxGetClassID(value);
    if (id == nxSPARSE_CLASS || id == nxDOUBLE_CLASS || id == nxSINGLE_CLASS)
        return 0;
    // An empty value of unknown class counts as no data and is accepted.
    if (id == nxUNKNOWN_CLASS && nxIsEmpty(value))
        return 0;
    nxErrMsgTxt("Value must be double or float");
}

// Follows the contract of goCheckDoubleOrFloat, with nxIsNumeric deciding in place of a fixed list
// of classes.
int goCheckNumeric(const nxArray* value)
{
    if (nxIsNumeric(value))
        return 0;
    if (nxGetClassID(value) == nxUNKNOWN_CLASS && nxIsEmpty(value))
        return 0;
    nxErrMsgTxt("Value must be numeric");
}

int goStoreCheckedArray(const nxArray* value, GObject* object, const PropRecord* record,
                        DefaultsNode* defaults, const char* defaultName, goArrayCheckFcn check)
{
    // The check runs before the store, so a refused value leaves the object and the defaults list
    // unchanged. A nonzero answer is handed back to the caller as it is.
    if (check) {
        int result = check(value);
        if (result)
            return result;
    }
    if (object) {
        // The typed setter takes a non-const pointer, hence the cast. This function neither copies
        // nor frees the array on this path.
        goSetPointerProp(record, object, const_cast<nxArray*>(value));
        return propCONVERT_OK;
    }
    // The list keeps what it is given, so it gets a shared copy of its own and the caller's array
    // stays the caller's. If the list does not take the copy, it is destroyed below.
    nxArray* kept = nxCreateSharedCopyNotOnArrayList(value);
    try {
        goStorePointerDefault(defaultName, kept, defaults);
    } catch (...) {
        nxDestroyArray(kept);
        throw;
    }
    return propCONVERT_OK;
}

// The two checks see different arrays: preCheck gets the value as given, postCheck the double
// form. A single array, for instance, is shown to preCheck as single, converted by nxMustBe, and
// then shown to postCheck as double.
int goStoreCheckedDoubleArray(const nxArray* value, GObject* object, const PropRecord* record,
                              DefaultsNode* defaults, const char* defaultName,
                              goArrayCheckFcn preCheck, goArrayCheckFcn postCheck)
{
    if (preCheck) {
        int result = preCheck(value);
        if (result)
            return result;
    }
    // Null when the value is double already. When it is set, it is the one array this function
    // owns; stored is the array that is checked and handed to the setter.
    nxArray* copy = nxIsDouble(value) ? nullptr : nxMustBe(value, nxDOUBLE_CLASS);
    const nxArray* stored = copy ? copy : value;
    try {
        if (postCheck) {
            int result = postCheck(stored);
            if (result) {
                // This return is inside the try but is no exception, so the converted array has to
                // be destroyed here and not in the catch.
                nxDestroyArray(copy);
                return result;
            }
        }
        if (object) {
            goSetPointerProp(record, object, const_cast<nxArray*>(stored));
            nxDestroyArray(copy);
            return propCONVERT_OK;
        }
        if (copy) {
            // The converted array goes into the list itself, with no second copy. Only a value
            // that was double from the start needs a shared copy, because it still belongs to the
            // caller.
            nxSetArrayScope(copy, 0);
        } else {
            copy = nxCreateSharedCopyNotOnArrayList(value);
        }
        goStorePointerDefault(defaultName, copy, defaults);
    } catch (...) {
        // Reached when the post-check, the setter or the defaults store throws; up to then the
        // array has not been handed over.
        nxDestroyArray(copy);
        throw;
    }
    return propCONVERT_OK;
}

// ---- get-converts ------------------------------------------------------------------------------------

#define GET_CONVERT(name)                                                                        \
    nxArray* name(const PropRecord* record, GObject* object, DefaultsNode* defaults,              \
                  const void* valueAddress, const EnumStrs* table)

GET_CONVERT(get_EnumValue_as_Matrix)
{
    int value = readInt(record, object, valueAddress);
    // In the get-converts that work with names, a table passed by the caller wins over the
    // record's own.
    return EnumStrs_EnumValue_to_Matrix(value, table ? table : record->enumStrs);
}

GET_CONVERT(ColorSpecProp_to_Matrix)
{
    // The host array is built while v still holds the value; v gives it back as the function
    // returns, after the result has been made. The other get-converts for pointer values rely on
    // the same order.
    PointerValue v(record, object, valueAddress);
    return ColorOrEnum_to_Matrix(static_cast<const ColorOrEnum*>(v.get()), table ? table : record->enumStrs);
}

GET_CONVERT(AlphaSpecProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return RealOrEnum_to_Matrix(static_cast<const RealOrEnum*>(v.get()), table ? table : record->enumStrs);
}

GET_CONVERT(MCallbackProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return MCallbackToMatrix(static_cast<const MCallback*>(v.get()));
}

// A number is returned by value, so no PointerValue is needed and there is nothing to release.
GET_CONVERT(RealProp_to_Matrix) { return Real_to_Matrix(readDouble(record, object, valueAddress)); }
GET_CONVERT(IntProp_to_Matrix) { return int_to_Matrix(readInt(record, object, valueAddress)); }

GET_CONVERT(NStringsProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return NStrings_to_Matrix(static_cast<const NStrings*>(v.get()));
}

GET_CONVERT(StringProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return string_to_Matrix(static_cast<const char*>(v.get()));
}

GET_CONVERT(PointProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return Point_to_Matrix(static_cast<const Point*>(v.get()));
}

GET_CONVERT(RectProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return Rect_to_Matrix(static_cast<const Rect*>(v.get()));
}

GET_CONVERT(PositionRectProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return numoraRect_to_Matrix(static_cast<const RealRect*>(v.get()));
}

GET_CONVERT(NRealsProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return NReals_to_Matrix(static_cast<const NReals*>(v.get()));
}

GET_CONVERT(ArrayProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return Matrix_to_Matrix(static_cast<const nxArray*>(v.get()));
}

GET_CONVERT(ArrayCopyProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return duplicate_Matrix(static_cast<const nxArray*>(v.get()));
}

GET_CONVERT(ColorOrNoneProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    // Null is the stored form of none, as written by Matrix_to_ColorOrNoneProp.
    if (v.get())
        return ColorPtr_to_Matrix(static_cast<ColorPtr>(v.get()));
    // The name comes from the first entry of the table, so the entry for none has to stay in first
    // place. The literal serves when there is no table or when it is empty.
    const EnumStrs* names = table ? table : record->enumStrs;
    return nxCreateString(names && names->count > 0 ? names->entries[0].name : "none");
}

GET_CONVERT(ColorProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return ColorPtr_to_Matrix(static_cast<ColorPtr>(v.get()));
}

GET_CONVERT(RealPoint3Prop_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return RealPoint3_to_Matrix(static_cast<const RealPoint3*>(v.get()));
}

GET_CONVERT(RealPointProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return RealPoint_to_Matrix(static_cast<const RealPoint*>(v.get()));
}

GET_CONVERT(Vector2Prop_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return Vector2_to_Matrix(static_cast<const Vector2*>(v.get()));
}

GET_CONVERT(ViewProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return View_to_Matrix(static_cast<const View*>(v.get()));
}

GET_CONVERT(XFormProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return XForm_to_Matrix(static_cast<const XForm*>(v.get()));
}

GET_CONVERT(NColorPtrProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return NColorPtr_to_Matrix(static_cast<const NColorPtr*>(v.get()));
}

GET_CONVERT(LineStylesProp_to_Matrix)
{
    PointerValue v(record, object, valueAddress);
    return LineStyles_to_Matrix(static_cast<const LineStyles*>(v.get()));
}

// ---- set-converts ---------------------------------------------------------------------------------------

PROP_SET_CONVERT(set_EnumValue_property)
{
    int v = Matrix_to_EnumStrs_EnumValue(value, table ? table : record->enumStrs);
    // Negative answers are refused, so the values in an enum table have to be 0 or greater to be
    // stored through this convert.
    if (v < 0)
        return propCONVERT_BAD;
    return storeInt(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_RealPoint3Prop)
{
    // The orientation is free, since 1x3 and 3x1 both have three elements. Other numeric classes
    // are refused, because the elements are read as doubles through nxGetPr below.
    if (!nxIsDouble(value) || nxGetNumberOfElements(value) != 3)
        nxErrMsgTxt("Value must be a 3 element numeric vector");
    const double* pr = nxGetPr(value);
    // NaN and the infinities are refused before the conversion, while nothing has been allocated
    // yet.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(pr[i]))
            nxErrMsgTxt("Values must be finite");
    Owned<RealPoint3> p(Matrix_to_RealPoint3(value), utFreeTyped<RealPoint3>);
    return storePointer(record, object, defaults, defaultName, p);
}

PROP_SET_CONVERT(Matrix_to_ColorSpecProp)
{
    Owned<ColorOrEnum> v(Matrix_to_ColorOrEnum(value, table ? table : record->enumStrs), free_ColorOrEnum);
    if (!v.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_AlphaSpecProp)
{
    Owned<RealOrEnum> v(Matrix_to_RealOrEnum(value, table ? table : record->enumStrs), free_RealOrEnum);
    if (!v.get())
        return propCONVERT_BAD;
    // A value of -1 means that number carries the alpha; otherwise a name was matched and the
    // range test is skipped. Both ends belong to the range: 0.0 and 1.0 are stored, 1.5 and NaN
    // raise the error, and v frees the temporary as the exception leaves.
    if (v.get()->value == -1 && !(std::isfinite(v.get()->number) && v.get()->number >= 0.0 &&
                                  v.get()->number <= 1.0))
        nxErrMsgTxt("Alpha value must be between 0.0 and 1.0");
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_MCallbackProp)
{
    Owned<MCallback> v(MatrixToMCallback(value), DestroyMCallback);
    if (!v.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_HandleProp)
{
    GObject* target = nullptr;
    // A value that raises nxError ends like one that gives null: with a warning and
    // propCONVERT_BAD. Exceptions of other types pass through.
    try {
        target = Matrix_to_GObject(value);
    } catch (const nxError&) {
        target = nullptr;
    }
    if (!target) {
        nxWarningMsgTxt("Invalid handle");
        return propCONVERT_BAD;
    }
    // The handle number is stored and not the pointer, so deleting the target later leaves a stale
    // number instead of a dangling pointer.
    return storeDouble(record, object, defaults, defaultName, hoGetHandle(target));
}

PROP_SET_CONVERT(Matrix_to_PointProp)
{
    // A Point is one flat block that utFree releases whole. The Rect, RealRect, RealPoint, View
    // and XForm conversions below are released in the same way.
    Owned<Point> p(Matrix_to_Point(value), utFreeTyped<Point>);
    return storePointer(record, object, defaults, defaultName, p);
}

PROP_SET_CONVERT(Matrix_to_RectProp)
{
    Owned<Rect> r(Matrix_to_Rect(value), utFreeTyped<Rect>);
    return storePointer(record, object, defaults, defaultName, r);
}

PROP_SET_CONVERT(Matrix_to_DataVectorProp)
{
    // The vector is stored without a test of order or finiteness here, unlike the ticks in
    // Matrix_to_TickProp.
    Owned<NReals> v(Matrix_to_NReals(value), free_NReals);
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_NRealsProp)
{
    Owned<NReals> v(Matrix_to_NReals(value), free_NReals);
    return storePointer(record, object, defaults, defaultName, v);
}

static void freeText(char* p) { utFree(p); }

PROP_SET_CONVERT(Matrix_to_StringProp)
{
    if (!nxIsChar(value))
        nxErrMsgTxt("Value must be a string");
    // The test is for more than one row and not for exactly one, so an empty 0x0 text is accepted
    // while a 2x5 char array is refused.
    if (nxGetNumberOfDimensions(value) > 2 || nxGetM(value) > 1)
        nxErrMsgTxt("Value must be a single-line string");
    // Stored texts end at their first NUL: one inside would cut the value short.
    const nxChar* chars = nxGetChars(value);
    // The loop runs over the element count of the array and not up to a terminator, since a zero
    // character inside the text is what it looks for.
    for (size_t i = 0, n = nxGetNumberOfElements(value); i < n; ++i)
        if (chars[i] == 0)
            nxErrMsgTxt("Value must be a string without NUL characters");
    Owned<char> text(Matrix_to_string(value), freeText);
    return storePointer(record, object, defaults, defaultName, text);
}

PROP_SET_CONVERT(Matrix_to_CharProp)
{
    // Zero characters or one are accepted: 'a' and '' are stored, 'ab' raises the error.
    if (!nxIsChar(value) || nxGetNumberOfElements(value) > 1)
        nxErrMsgTxt("String value must either be a single character or ''");
    Owned<char> text(Matrix_to_string(value), freeText);
    return storePointer(record, object, defaults, defaultName, text);
}

PROP_SET_CONVERT(Matrix_to_PositionRectProp)
{
    Owned<RealRect> r(Matrix_to_RealRect(value), utFreeTyped<RealRect>);
    const RealRect* p = r.get();
    // Finiteness is tested first, so an infinite width gets this message and not the one about
    // size.
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->width) ||
        !std::isfinite(p->height))
        nxErrMsgTxt("Values must be finite and non-NaN");
    // The position itself may be negative: [-5 0 100 50] is accepted, while [0 0 0 50] is refused
    // for its zero width.
    if (!(p->width > 0.0) || !(p->height > 0.0))
        nxErrMsgTxt("Width and height must be > 0");
    return storePointer(record, object, defaults, defaultName, r);
}

PROP_SET_CONVERT(Matrix_to_Vector2Prop)
{
    // Built as a RealPoint, although Vector2Prop_to_Matrix reads the value as a Vector2 and the
    // table copies it as one. The two structures therefore have to keep the same layout.
    Owned<RealPoint> p(Matrix_to_RealPoint(value), utFreeTyped<RealPoint>);
    return storePointer(record, object, defaults, defaultName, p);
}

PROP_SET_CONVERT(Matrix_to_LimitsProp)
{
    // Limits are kept as a RealPoint, in line with the pdtLimits row, which copies and compares 16
    // bytes and converts through fromRealPoint.
    Owned<RealPoint> p(Matrix_to_Limits(value), utFreeTyped<RealPoint>);
    if (!p.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, p);
}

PROP_SET_CONVERT(Matrix_to_IntProp)
{
    // There is no range test, so negative integers are stored as well.
    return storeInt(record, object, defaults, defaultName, Matrix_to_int(value));
}

PROP_SET_CONVERT(Matrix_to_NonNegIntProp)
{
    int v = Matrix_to_int(value);   // truncation through utDbl2Int: 2.5 is stored as 2
    // The test sees the converted integer and not the original number. A negative one is refused
    // with a warning and propCONVERT_BAD, so control returns to the caller instead of leaving
    // through an error.
    if (v < 0) {
        nxWarningMsgTxt("Property value must be an integer >= 0");
        return propCONVERT_BAD;
    }
    return storeInt(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_RealProp)
{
    // Unlike the four converts that follow, this one sets no limit: a NaN or an infinity that
    // Matrix_to_Real lets through is stored.
    return storeDouble(record, object, defaults, defaultName, Matrix_to_Real(value));
}

PROP_SET_CONVERT(Matrix_to_FiniteRealProp)
{
    double v = Matrix_to_Real(value);
    if (!std::isfinite(v))
        nxErrMsgTxt("Value must be finite");
    return storeDouble(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_PositiveRealProp)
{
    double v = Matrix_to_Real(value);
    // Zero is refused here and accepted by Matrix_to_NonNegRealProp.
    if (!std::isfinite(v) || !(v > 0.0))
        nxErrMsgTxt("Value must be finite and greater than zero");
    return storeDouble(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_NonNegRealProp)
{
    double v = Matrix_to_Real(value);
    // Negative zero is accepted, since it compares equal to zero.
    if (!std::isfinite(v) || !(v >= 0.0))
        nxErrMsgTxt("Value must be finite and greater than or equal to zero");
    return storeDouble(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_UnitRealProp)
{
    double v = Matrix_to_Real(value);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // without a finiteness test of its own. The infinities fall outside the range.
    if (!(v >= 0.0 && v <= 1.0))
        nxErrMsgTxt("Value must be between zero and one inclusive");
    return storeDouble(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_ColorProp)
{
    Owned<ColorObject> c(Matrix_to_ColorPtr(value), destroyColor);
    if (!c.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, c);
}

PROP_SET_CONVERT(Matrix_to_ColorOrNoneProp)
{
    // There are three outcomes: 0 or more is a matched name, for which null is stored; -1 sends
    // the value on to be read as a colour; -2 is refused at once.
    int matched = Matrix_to_EnumStrs_EnumValue(value, table ? table : record->enumStrs);
    if (matched == -2)
        return propCONVERT_BAD;
    Owned<ColorObject> c(matched == -1 ? Matrix_to_ColorPtr(value) : nullptr, destroyColor);
    // A null c is a failure only when a colour was attempted. For a matched name it is the value
    // to store, and the Owned then has nothing to free.
    if (matched == -1 && !c.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, c);   // none is null
}

PROP_SET_CONVERT(Matrix_to_ArrayProp)
{
    // No check function is given, so an array is stored whatever its class.
    return goStoreCheckedArray(value, object, record, defaults, defaultName, nullptr);
}

PROP_SET_CONVERT(Matrix_to_NumericArrayProp)
{
    // The check is passed as the one before conversion, so it judges the class the user gave and
    // not that of the double array that gets stored.
    return goStoreCheckedDoubleArray(value, object, record, defaults, defaultName, goCheckNumeric,
                                     nullptr);
}

PROP_SET_CONVERT(Matrix_to_TickProp)
{
    Owned<NReals> v(Matrix_to_NReals(value), free_NReals);
    // Each element is compared with the one before it, so empty and one-element vectors pass. [0 1
    // 1] fails at i = 2, because 1 > 1 is false, and a NaN beside another value fails the negated
    // test in the same way.
    for (int i = 1; i < v.get()->count; ++i)
        if (!(v.get()->values[i] > v.get()->values[i - 1]))
            nxErrMsgTxt("Values must be monotonically increasing");
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_NStringsProp)
{
    Owned<NStrings> v(Matrix_to_NStrings(value), free_NStrings);
    if (!v.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_ViewProp)
{
    Owned<View> v(Matrix_to_View(value), utFreeTyped<View>);
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_XFormProp)
{
    Owned<XForm> v(Matrix_to_XForm(value), utFreeTyped<XForm>);
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_ColorOrderProp)
{
    Owned<NColorPtr> v(Matrix_to_NColorPtr(value), free_NColorPtr);
    // An empty order is an error, so an order stored through this convert has a nonzero count. The
    // empty list is freed by v as the exception leaves.
    if (v.get()->count == 0)
        nxErrMsgTxt("ColorOrder must contain at least one color");
    return storePointer(record, object, defaults, defaultName, v);
}

PROP_SET_CONVERT(Matrix_to_LineStyleOrderProp)
{
    Owned<LineStyles> v(Matrix_to_LineStyles(value), free_LineStyles);
    if (!v.get())
        return propCONVERT_BAD;
    return storePointer(record, object, defaults, defaultName, v);
}

// Shared by all objects in the process: the advice about Marker is given once, until
// goResetLineStyleMarkerWarningForTest clears the flag.
static bool lineStyleMarkerWarned = false;

void goResetLineStyleMarkerWarningForTest() { lineStyleMarkerWarned = false; }

// Tries the text as a line style first. Failing that, the value is offered to the Marker property
// of the same class, and if it is accepted there the line style becomes none. A value that is
// neither leaves both properties as they were.
PROP_SET_CONVERT(Matrix_to_LineStyleProp)
{
    Owned<char> text(Matrix_to_string(value), freeText);
    if (!text.get())
        return propCONVERT_BAD;
    // Trims the private copy in place. The original value is unchanged, and the marker convert
    // below receives it untrimmed.
    StripWhiteSpace(text.get());
    const EnumStrs* styles = table ? table : record->enumStrs;
    // Starts at -1, so a lookup that leaves v alone counts as no match.
    int v = -1;
    const char* warning = nullptr;
    utEnumStrs_string_to_EnumValue(styles, text.get(), &v, nxGetWarningFrequency() == 0, &warning);
    // Issued before the result is looked at, so a warning from the lookup appears even when the
    // marker path follows.
    if (warning)
        nxWarningMsgTxt("%s", warning);
    if (v >= 0)
        return storeInt(record, object, defaults, defaultName, v);

    // Not a line style: perhaps a marker given to the old combined property.
    const char* className = nullptr;
    // Object and default name are both passed: when a default is being set the object is null, and
    // the default name is what is left to identify the class.
    const PropRecord* marker = goFindClassPropertyRecord(object, defaultName, "marker", &className);
    if (!marker)
        return propCONVERT_BAD;
    // The marker goes through the convert and the enum table of its own record, so it meets the
    // same checks as a direct set of that property.
    PropSetConvertFcn convert = prop_set_convert(marker);
    if (!convert)
        return propCONVERT_BAD;
    // The marker default needs a name of its own, made of the class name and the property name:
    // className "line" and a record named "Marker" give "lineMarker". The string has to live
    // through the convert call, which gets its c_str().
    std::string markerDefault = std::string(className ? className : "") + marker->name;
    int result = convert(value, object, marker, defaults, markerDefault.c_str(), marker->enumStrs);
    if (result != propCONVERT_OK)
        return result;
    // Comes after the marker has been accepted, so a refused marker leaves the line style
    // untouched.
    storeInt(record, object, defaults, defaultName, lsNONE);
    if (!lineStyleMarkerWarned) {
        lineStyleMarkerWarned = true;
        nxWarningMsgTxt("Setting marker type based on 'LineStyle' property\n"
                        "         'Marker' and 'LineStyle' have been made separate properties\n"
                        "         Use 'Marker' property to remove this warning");
    }
    return result;
}

// ---- printers ----------------------------------------------------------------------------------------------

// "[ a | {b} | c ]": braces around the entry whose value is `braced` (none for
// -1 or when the record may not have a default); entries with flags are left
// out while HideUndocumented is on.
static void printEnumList(const PropRecord* record, int braced)
{
    const EnumStrs* table = record->enumStrs;
    bool hide = goHideUndocumented();
    bool canDefault = (record->flags & propDEFAULTABLE) != 0;
    utPrintf("[");
    bool first = true;
    // A null table skips the loop and prints an empty pair of brackets.
    for (int i = 0; table && i < table->count; ++i) {
        const EnumStrsEntry& e = table->entries[i];
        if (hide && e.flags != utENUM_NORMAL)
            continue;
        bool brace = canDefault && braced >= 0 && e.value == braced;
        // The separator depends on first and not on i: when entry 0 is hidden, the next one shown
        // must still come without a bar. For a, b and c with b braced, the three calls print " a
        // ", "| {b} " and "| c ".
        utPrintf("%s %s%s%s ", first ? "" : "|", brace ? "{" : "", e.name, brace ? "}" : "");
        first = false;
    }
    utPrintf("]");
}

void goPrintEnumValues(GObject*, const PropRecord* record)
{
    // The braces mark the record's factory value, not a default that was set later.
    if (record)
        printEnumList(record, record->factoryInt);
}

void goPrintColorSpecValues(GObject*, const PropRecord* record)
{
    if (!record)
        return;
    // A factory value of -1 stands for a colour: the braces then go round the ColorSpec words, and
    // printEnumList gets -1 so that no name is braced. A factory name works the other way round,
    // and with no factory value nothing is braced.
    const auto* factory = static_cast<const ColorOrEnum*>(record->factoryPointer);
    bool factoryIsColor = factory && factory->value == -1;
    bool brace = factoryIsColor && (record->flags & propDEFAULTABLE);
    printEnumList(record, factory && !factoryIsColor ? factory->value : -1);
    utPrintf(" -or- %sa ColorSpec%s.", brace ? "{" : "", brace ? "}" : "");
}

void goPrintAlphaSpecValues(GObject*, const PropRecord* record)
{
    if (!record)
        return;
    const auto* factory = static_cast<const RealOrEnum*>(record->factoryPointer);
    bool factoryIsName = factory && factory->number == 0.0;
    bool brace = factory && !factoryIsName && (record->flags & propDEFAULTABLE);
    printEnumList(record, factoryIsName ? factory->value : -1);
    utPrintf(" -or- %san Alpha%s.", brace ? "{" : "", brace ? "}" : "");
}

void goPrintCallbackValues(GObject*, const PropRecord*)
{
    utPrintf("string -or- function handle -or- cell array");
}

// ---- per-kind operations ---------------------------------------------------------------------------------------

static void typedSetInt(GObject* object, const void* address, const PropRecord* record)
{
    // The address points to the int itself. The three typed setters share one signature, so a
    // caller can store a value without knowing its kind.
    goSetIntProp(record, object, loadInt(address));
}
static void typedSetDouble(GObject* object, const void* address, const PropRecord* record)
{
    goSetDoubleProp(record, object, loadDouble(address));
}
static void typedSetPointer(GObject* object, const void* address, const PropRecord* record)
{
    // The address is that of a variable holding the pointer. Passing the pointer itself would make
    // loadPointer take the first bytes of the value for an address.
    goSetPointerProp(record, object, loadPointer(address));
}

static void copyBetweenInt(GObject* destination, GObject* source, const PropRecord* record)
{
    // A record without a getter or without a setter is passed over with no error; the double and
    // pointer versions do the same.
    if (record->get.asInt && record->set.asInt)
        record->set.asInt(destination, record->get.asInt(source, record), record);
}
static void copyBetweenDouble(GObject* destination, GObject* source, const PropRecord* record)
{
    if (record->get.asDouble && record->set.asDouble)
        record->set.asDouble(destination, record->get.asDouble(source, record), record);
}
static void copyBetweenPointer(GObject* destination, GObject* source, const PropRecord* record)
{
    if (!record->get.asPointer || !record->set.asPointer)
        return;
    // When the record has a release function, the value read is given back after the set, on
    // success and on failure. The destination's setter therefore has to keep a copy of its own and
    // not this pointer.
    void* value = record->get.asPointer(source, record);
    try {
        record->set.asPointer(destination, value, record);
    } catch (...) {
        if (record->release)
            record->release(value);
        throw;
    }
    if (record->release)
        record->release(value);
}

// These four answer the address of a field inside the record, so the result is valid as long as
// the record is. For pointers and text it is the address of the pointer field, which is the form
// loadPointer expects.
static const void* factoryInt(const PropRecord* record) { return &record->factoryInt; }
static const void* factoryDouble(const PropRecord* record) { return &record->factoryDouble; }
static const void* factoryPointer(const PropRecord* record) { return &record->factoryPointer; }
static const void* factoryText(const PropRecord* record) { return &record->factoryText; }

// ---- equality ------------------------------------------------------------------------------------------------------

static bool notDifferent(double a, double b) { return !(a < b) && !(a > b); }

static bool equalInts(const void* a, const void* b) { return loadInt(a) == loadInt(b); }
static bool equalDoubles(const void* a, const void* b)
{
    return notDifferent(loadDouble(a), loadDouble(b));   // a NaN equals every value
}

template <size_t N>
static bool equalBytes(const void* a, const void* b)
{
    // Comparing bytes differs from equalDoubles in two ways: 0.0 and -0.0 are unequal, and a NaN
    // equals just a NaN with the same bits. N has to cover the whole flat structure, such as 24
    // for the three doubles of a RealPoint3.
    void* x = loadPointer(a);
    void* y = loadPointer(b);
    if (!x || !y)
        return x == y;
    return std::memcmp(x, y, N) == 0;
}

// Pointer equalities over typed values: two nulls are equal, null and a value differ.
template <class T, bool (*Equal)(const T*, const T*)>
static bool equalPointers(const void* a, const void* b)
{
    // The arguments are addresses of pointers, one step away from the values. Equal is called with
    // two non-null pointers only, so the comparisons below need no null tests of their own.
    auto* x = static_cast<const T*>(loadPointer(a));
    auto* y = static_cast<const T*>(loadPointer(b));
    if (!x || !y)
        return x == y;
    return Equal(x, y);
}

static bool viewEqual(const View* a, const View* b)
{
    // Follows the NaN rule of equalDoubles for each angle: a NaN azimuth matches any azimuth, but
    // the elevations still have to agree.
    return notDifferent(a->azimuth, b->azimuth) && notDifferent(a->elevation, b->elevation);
}
static bool textEqual(const char* a, const char* b) { return utStrcmp(a, b) == 0; }
static bool arrayEqual(const nxArray* a, const nxArray* b)
{
    return nxAreMatricesEqualNanOptional(a, b, 0);
}
static bool callbackEqual(const MCallback* a, const MCallback* b) { return CompareMCallback(a, b); }
static bool colorEqual(const ColorObject* a, const ColorObject* b)
{
    // ColorPtr does not point to const, hence the casts on both arguments.
    return suIsSameColor(const_cast<ColorPtr>(a), const_cast<ColorPtr>(b));
}
static bool nrealsBytesEqual(const NReals* a, const NReals* b)
{
    // Counts are compared first, so memcmp stays inside both arrays. A count of 0 skips it,
    // because memcmp must not be given null pointers even for a length of zero. The comparison is
    // by bytes, with the same effect on NaN and -0.0 as in equalBytes.
    return a->count == b->count &&
           (a->count == 0 ||
            std::memcmp(a->values, b->values, static_cast<size_t>(a->count) * sizeof(double)) == 0);
}
static bool nintsBytesEqual(const NInts* a, const NInts* b)
{
    return a->count == b->count &&
           (a->count == 0 ||
            std::memcmp(a->values, b->values, static_cast<size_t>(a->count) * sizeof(int)) == 0);
}

// ---- copies and releases of pointer values -----------------------------------------------------------------------

template <class T, T* (*Copy)(const T*)>
static void* copyTyped(const void* value)
{
    // The typed function is a template argument, so each instantiation is a real function with the
    // void* signature of the table and no function pointer has to be cast. freeTyped does the same
    // for releases.
    return Copy(static_cast<const T*>(value));
}
template <class T, void (*Free)(T*)>
static void freeTyped(void* value)
{
    Free(static_cast<T*>(value));
}

static void* copyText(const void* value)
{
    return value ? utStrdup(static_cast<const char*>(value)) : nullptr;
}
static void* copyArray(const void* value)
{
    // The receiver owns this copy and gives it back through freeArray, the release named in the
    // same table row.
    return value ? nxCreateSharedCopyNotOnArrayList(static_cast<const nxArray*>(value)) : nullptr;
}
static void freeArray(void* value) { nxDestroyArray(static_cast<nxArray*>(value)); }
static void* copyCallback(const void* value)
{
    if (!value)
        return nullptr;
    MCallback* copy = CopyMCallback(static_cast<const MCallback*>(value));
    // A failed copy is reported as an error, so a null result from here means that there was no
    // callback to copy.
    if (!copy)
        nxErrMsg(18);
    return copy;
}
static void freeCallback(void* value) { DestroyMCallback(static_cast<MCallback*>(value)); }
static void* copyColor(const void* value)
{
    return copy_ColorPtr(static_cast<ColorPtr>(const_cast<void*>(value)));
}
static void freeColor(void* value) { destroy_ColorPtr(static_cast<ColorPtr>(value)); }
// Serves the rows whose value is a flat 16 bytes: View, RealPoint, Rect and Limits. Those rows
// release the copy with freeWithUtFree.
static void* copy16(const void* value) { return copy_value16(value); }

// ---- plain conversions -------------------------------------------------------------------------------------------------

static bool storeOut(void* out, void* p)
{
    // The pointer is written even when it is null, so after a false answer out holds null and not
    // an older value. The copy is by memcpy because out may be the address of a variable of
    // another pointer type.
    std::memcpy(out, &p, sizeof p);
    return p != nullptr;
}

static bool fromEnum(const nxArray* value, const PropRecord* record, void* out)
{
    // Every negative answer is refused, and out is then left as it was, unlike in storeOut.
    int v = Matrix_to_EnumStrs_EnumValue(value, record->enumStrs);
    if (v < 0)
        return false;
    *static_cast<int*>(out) = v;
    return true;
}
// There is no false answer: a value that cannot be an int has to be reported by Matrix_to_int
// itself. The same goes for fromReal and Matrix_to_Real.
static bool fromInt(const nxArray* value, const PropRecord*, void* out)
{
    *static_cast<int*>(out) = Matrix_to_int(value);
    return true;
}
static bool fromReal(const nxArray* value, const PropRecord*, void* out)
{
    *static_cast<double*>(out) = Matrix_to_Real(value);
    return true;
}

// Defines a conversion whose expression may use value and record; the cast to void covers the
// expressions that leave record out. The pointer written to out becomes the receiver's, to be
// freed by the release operation of the same row.
#define FROM_POINTER(name, expression)                                             \
    static bool name(const nxArray* value, const PropRecord* record, void* out)   \
    {                                                                              \
        (void)record;                                                              \
        return storeOut(out, (expression));                                        \
    }

// These build the value without the extra tests of the set-converts: the 0 to 1 test on an alpha
// is in Matrix_to_AlphaSpecProp and the order test on ticks is in Matrix_to_TickProp, and neither
// is repeated here.
FROM_POINTER(fromColorSpec, Matrix_to_ColorOrEnum(value, record->enumStrs))
FROM_POINTER(fromAlphaSpec, Matrix_to_RealOrEnum(value, record->enumStrs))
FROM_POINTER(fromCallback, MatrixToMCallback(value))
FROM_POINTER(fromNStrings, Matrix_to_NStrings(value))
FROM_POINTER(fromNInts, Matrix_to_NInts(value))
FROM_POINTER(fromString, Matrix_to_string(value))
FROM_POINTER(fromArray, nxCreateSharedCopyNotOnArrayList(value))
FROM_POINTER(fromNReals, Matrix_to_NReals(value))
FROM_POINTER(fromView, Matrix_to_View(value))
FROM_POINTER(fromXForm, Matrix_to_XForm(value))
FROM_POINTER(fromRealRect, Matrix_to_RealRect(value))
FROM_POINTER(fromRealPoint, Matrix_to_RealPoint(value))
FROM_POINTER(fromRealPoint3, Matrix_to_RealPoint3(value))
FROM_POINTER(fromRect, Matrix_to_Rect(value))
FROM_POINTER(fromPoint, Matrix_to_Point(value))
FROM_POINTER(fromColor, Matrix_to_ColorPtr(value))
FROM_POINTER(fromColorOrder, Matrix_to_NColorPtr(value))
FROM_POINTER(fromLineStyles, Matrix_to_LineStyles(value))

// ---- the table (ORDER PropDataType: one row per code, 0..33) ----------------------------------------------------------

#define INT_KIND typedSetInt, copyBetweenInt, factoryInt
#define DOUBLE_KIND typedSetDouble, copyBetweenDouble, factoryDouble
#define POINTER_KIND typedSetPointer, copyBetweenPointer, factoryPointer

static constexpr PropDataType dataTypes[] = {
    // code, kind, to-host, set-convert, printer, typed set / copy between / factory,
    // copy value, release value, equality, plain conversion
    {pdtEnum, pvkInt, get_EnumValue_as_Matrix, set_EnumValue_property, goPrintEnumValues, INT_KIND,
     nullptr, nullptr, equalInts, fromEnum},
    {pdtColorSpec, pvkPointer, ColorSpecProp_to_Matrix, Matrix_to_ColorSpecProp, goPrintColorSpecValues,
     POINTER_KIND, copyTyped<ColorOrEnum, copy_ColorOrEnum>, freeTyped<ColorOrEnum, free_ColorOrEnum>,
     equalPointers<ColorOrEnum, ColorOrEnum_equal>, fromColorSpec},
    {pdtAlphaSpec, pvkPointer, AlphaSpecProp_to_Matrix, Matrix_to_AlphaSpecProp, goPrintAlphaSpecValues,
     POINTER_KIND, copyTyped<RealOrEnum, copy_RealOrEnum>, freeTyped<RealOrEnum, free_RealOrEnum>,
     equalPointers<RealOrEnum, RealOrEnum_equal>, fromAlphaSpec},
    {pdtCallback, pvkPointer, MCallbackProp_to_Matrix, Matrix_to_MCallbackProp, goPrintCallbackValues,
     POINTER_KIND, copyCallback, freeCallback, equalPointers<MCallback, callbackEqual>, fromCallback},
    // Java values and framework-typed values: their operations belong to the Java
    // bean and framework data-type modules, which name them in their records.
    // Framework-typed values convert, compare, copy and release through the
    // outside type, which only the record knows: the plain conversion takes the
    // record; equality, copy and release go through goPropValuesEqual,
    // goCopyPropValue and goFreePropValue.
    {pdtJavaObject, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, nullptr, nullptr, nullptr, nullptr},
    {pdtJavaArray, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, nullptr, nullptr, nullptr, nullptr},
    {pdtFrameworkInt, pvkInt, nullptr, nullptr, nullptr, INT_KIND, nullptr, nullptr, nullptr,
     pxFrameworkTypedFromMatrix},
    {pdtFrameworkDouble, pvkDouble, nullptr, nullptr, nullptr, DOUBLE_KIND, nullptr, nullptr, nullptr,
     pxFrameworkTypedFromMatrix},
    {pdtFrameworkPointer, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, nullptr, nullptr, nullptr,
     pxFrameworkTypedFromMatrix},
    {pdtInt, pvkInt, nullptr, nullptr, nullptr, INT_KIND, nullptr, nullptr, equalInts, fromInt},
    {pdtReal, pvkDouble, nullptr, nullptr, nullptr, DOUBLE_KIND, nullptr, nullptr, equalDoubles, fromReal},
    {pdtIntB, pvkInt, nullptr, nullptr, nullptr, INT_KIND, nullptr, nullptr, equalInts, fromInt},
    {pdtHandle, pvkDouble, nullptr, nullptr, nullptr, DOUBLE_KIND, nullptr, nullptr, equalDoubles, fromReal},
    {pdtIntC, pvkInt, nullptr, nullptr, nullptr, INT_KIND, nullptr, nullptr, equalInts, fromInt},
    {pdtNStrings, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<NStrings, copy_NStrings>,
     freeTyped<NStrings, free_NStrings>, equalPointers<NStrings, NStrings_equal>, fromNStrings},
    {pdtNInts, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<NInts, copy_NInts>,
     freeTyped<NInts, free_NInts>, equalPointers<NInts, nintsBytesEqual>, fromNInts},
    {pdtString, pvkPointer, nullptr, nullptr, nullptr, typedSetPointer, copyBetweenPointer, factoryText,
     copyText, freeWithUtFree, equalPointers<char, textEqual>, fromString},
    {pdtArray, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyArray, freeArray,
     equalPointers<nxArray, arrayEqual>, fromArray},
    {pdtNReals, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<NReals, copy_NReals>,
     freeTyped<NReals, free_NReals>, equalPointers<NReals, nrealsBytesEqual>, fromNReals},
    {pdtView, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copy16, freeWithUtFree,
     equalPointers<View, viewEqual>, fromView},
    {pdtXForm, pvkPointer, XFormProp_to_Matrix, Matrix_to_XFormProp, nullptr, POINTER_KIND,
     copyTyped<XForm, copy_XForm>, freeWithUtFree, equalBytes<sizeof(XForm)>, fromXForm},
    {pdtPositionRect, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<RealRect, copy_RealRect>,
     freeWithUtFree, equalBytes<32>, fromRealRect},
    {pdtRealPoint, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copy16, freeWithUtFree,
     equalBytes<16>, fromRealPoint},
    {pdtRealPoint3, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND,
     copyTyped<RealPoint3, copy_RealPoint3>, freeWithUtFree, equalBytes<24>, fromRealPoint3},
    {pdtRealPoint3B, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND,
     copyTyped<RealPoint3, copy_RealPoint3>, freeWithUtFree, equalBytes<24>, fromRealPoint3},
    {pdtRect, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copy16, freeWithUtFree, equalBytes<16>,
     fromRect},
    {pdtPoint, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<Point, copy_Point>,
     freeWithUtFree, equalBytes<4>, fromPoint},
    {pdtColor, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyColor, freeColor,
     equalPointers<ColorObject, colorEqual>, fromColor},
    {pdtColorOrNone, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyColor, freeColor,
     equalPointers<ColorObject, colorEqual>, fromColor},
    {pdtColorOrder, pvkPointer, NColorPtrProp_to_Matrix, Matrix_to_ColorOrderProp, nullptr, POINTER_KIND,
     copyTyped<NColorPtr, copy_NColorPtr>, freeTyped<NColorPtr, free_NColorPtr>,
     equalPointers<NColorPtr, NColorPtr_equal>, fromColorOrder},
    {pdtLimits, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copy16, freeWithUtFree, equalBytes<16>,
     fromRealPoint},
    {pdtVector2, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, copyTyped<Vector2, copy_Vector2>,
     freeWithUtFree, equalBytes<16>, fromRealPoint},
    {pdtLineStyleOrder, pvkPointer, LineStylesProp_to_Matrix, Matrix_to_LineStyleOrderProp, nullptr,
     POINTER_KIND, copyTyped<LineStyles, copy_LineStyles>, freeTyped<LineStyles, free_LineStyles>,
     equalPointers<LineStyles, LineStyles_equal>, fromLineStyles},
    {pdtKindOnly, pvkPointer, nullptr, nullptr, nullptr, POINTER_KIND, nullptr, nullptr, nullptr, nullptr},
};
// A new code without a row, or a row without a code, stops the build here.
static_assert(std::size(dataTypes) == pdtCount, "one row per data-type code");

static constexpr bool rowsInCodeOrder()
{
    // Evaluated while compiling. The code has to equal the row index because goPropDataType
    // indexes the table directly, and the kind has to agree with pdtStorageKindOf so that the two
    // sources cannot drift apart.
    for (int i = 0; i < pdtCount; ++i)
        if (dataTypes[i].code != i || dataTypes[i].kind != pdtStorageKindOf(i))
            return false;
    return true;
}
static_assert(rowsInCodeOrder(), "rows follow the codes, with each code's storage kind");

const PropDataType* goPropDataType(int code)
{
    // Codes outside the table give null, which the accessors below turn into a null operation or
    // into pvkNone.
    if (code < 0 || code >= pdtCount)
        return nullptr;
    return &dataTypes[code];
}

// ---- accessors -------------------------------------------------------------------------------------------------------

static const PropDataType* typeOf(const PropRecord* record)
{
    return record ? goPropDataType(record->dataType) : nullptr;
}

PropGetConvertFcn prop_get_convert(const PropRecord* record)
{
    // The record's own function wins and the type's is the fallback. Null means that neither
    // exists, as for a pdtReal record with no getConvert, whose row names no converter. The
    // set-convert, printer and compare accessors use the same order, and callers have to test the
    // result.
    if (record && record->getConvert)
        return record->getConvert;
    const PropDataType* t = typeOf(record);
    return t ? t->toMatrix : nullptr;
}

PropSetConvertFcn prop_set_convert(const PropRecord* record)
{
    if (record && record->setConvert)
        return record->setConvert;
    const PropDataType* t = typeOf(record);
    return t ? t->setConvert : nullptr;
}

PropPrinterFcn prop_print_values(const PropRecord* record)
{
    if (record && record->printer)
        return record->printer;
    const PropDataType* t = typeOf(record);
    return t ? t->printer : nullptr;
}

PropCompareFcn prop_compare(const PropRecord* record)
{
    if (record && record->compare)
        return record->compare;
    const PropDataType* t = typeOf(record);
    return t ? t->equal : nullptr;
}

PropValueKind propValueKind(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    // A null record and an unknown code both give pvkNone, for which goPropValuesEqual answers
    // false.
    return t ? t->kind : pvkNone;
}

// From here to prop_from_matrix a record has no override of its own: these operations depend on
// how a value is stored, which the data type alone decides.
PropTypedSetFcn prop_typed_set(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->typedSet : nullptr;
}

PropCopyBetweenFcn prop_copy_between_objects(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->copyBetweenObjects : nullptr;
}

PropFactoryAddressFcn prop_factory_value(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->factoryValue : nullptr;
}

// Null for the int and double rows, whose values are plain numbers that need no allocated copy.
PropCopyValueFcn prop_copy_value(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->copyValue : nullptr;
}

PropReleaseFcn prop_free_value(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->releaseValue : nullptr;
}

PropFromMatrixFcn prop_from_matrix(const PropRecord* record)
{
    const PropDataType* t = typeOf(record);
    return t ? t->fromMatrix : nullptr;
}

static bool standsForOutside(const PropRecord* record)
{
    // The range test needs the three framework codes to stay consecutive, with pdtFrameworkInt
    // first and pdtFrameworkPointer last. A framework record for which pxOutsidePropInfo finds
    // nothing takes the ordinary path through the table.
    return record && record->dataType >= pdtFrameworkInt && record->dataType <= pdtFrameworkPointer &&
           pxOutsidePropInfo(record);
}

bool goPropValuesCopyable(const PropRecord* record)
{
    // Int and double properties answer false, because their rows have no copy operation; a caller
    // has to carry such a value as a number.
    return standsForOutside(record) ? record->dataType == pdtFrameworkPointer : prop_copy_value(record) != nullptr;
}

// Takes the pointer value itself, while goPropValuesEqual takes addresses of values. Null is also
// the answer for a type that cannot be copied, so goPropValuesCopyable is what tells that case
// from a null value.
void* goCopyPropValue(const PropRecord* record, const void* value)
{
    if (standsForOutside(record))
        return record->dataType == pdtFrameworkPointer ? pxFrameworkTypedCopy(record, value) : nullptr;
    PropCopyValueFcn copy = prop_copy_value(record);
    return copy ? copy(value) : nullptr;
}

void goFreePropValue(const PropRecord* record, void* value)
{
    // Null is dropped here, so the release functions are not asked to deal with it.
    if (!value)
        return;
    if (standsForOutside(record)) {
        if (record->dataType == pdtFrameworkPointer)
            pxFrameworkTypedDestroy(record, value);
        // Also taken by framework int and double records, which own no memory and have nothing to
        // destroy.
        return;
    }
    if (PropReleaseFcn release = prop_free_value(record))
        release(value);
}

// The order matters: a framework-typed value is compared through its outside type before the
// record's or the row's comparison is looked for, and the plain comparison by kind comes last.
// Both arguments are addresses of values.
bool goPropValuesEqual(const PropRecord* record, const void* a, const void* b)
{
    if (standsForOutside(record))
        return pxFrameworkTypedEqual(record, a, b);
    if (PropCompareFcn compare = prop_compare(record))
        return compare(a, b);
    // Reached by types with no comparison of their own, such as a pdtJavaObject record without a
    // compare function. Two pointers are then equal only when they are the same pointer, whatever
    // they point to.
    switch (propValueKind(record)) {
    case pvkInt:
        return loadInt(a) == loadInt(b);
    case pvkDouble:
        return notDifferent(loadDouble(a), loadDouble(b));
    case pvkPointer:
        return loadPointer(a) == loadPointer(b);
    default:
        // With no known kind there is nothing to read, so even two identical addresses are
        // reported as unequal.
        return false;
    }
}
