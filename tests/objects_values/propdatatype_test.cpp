// The data-type table: its order and columns, the fallback of a record's empty
// operations, factory addresses, typed set and copy between objects, value
// equality per type, plain conversions, get-converts and the value printers.
#include "fake_object.h"
#include "values_test_util.h"

#include "objects/propengine_fwd.h"
#include "platform/wm/callback.h"

using DataTypeTest = ValuesTest;

// Walks each code from 0 to pdtCount - 1 and checks that the row found by index carries that same
// code, so a row inserted or moved without its code is caught at the first mismatch.
TEST(DataTypeTable, OneRowPerCodeInOrderWithItsKindAndPerKindOperations)
{
    for (int code = 0; code < pdtCount; ++code) {
        SCOPED_TRACE(code);
        const PropDataType* t = goPropDataType(code);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->code, code);
        // The fake record picks its getter and setter by pdtStorageKindOf, so a kind column that
        // disagreed with it would pair a type with accessors of the wrong value type.
        EXPECT_EQ(t->kind, pdtStorageKindOf(code));
        EXPECT_NE(t->typedSet, nullptr);
        EXPECT_NE(t->copyBetweenObjects, nullptr);
        EXPECT_NE(t->factoryValue, nullptr);
    }
    // Both neighbours of the valid range answer null. The upper bound is a literal, so a table
    // that grows past 34 rows needs a new number here.
    EXPECT_EQ(goPropDataType(-1), nullptr);
    EXPECT_EQ(goPropDataType(34), nullptr);
}

TEST(DataTypeTable, WhichCodesCarryConvertersAndPrinters)
{
    // 0-3 carry converters and printers; 20, 29 and 32 carry the converters of
    // their value types; every other code leaves them to its records.
    for (int code = 0; code < pdtCount; ++code) {
        SCOPED_TRACE(code);
        const PropDataType* t = goPropDataType(code);
        // The first comparison relies on the order of the codes: everything up to and including
        // pdtCallback belongs to the group with converters. A new code placed before pdtCallback
        // would join that group.
        bool converters = code <= pdtCallback || code == pdtXForm || code == pdtColorOrder ||
                          code == pdtLineStyleOrder;
        EXPECT_EQ(t->toMatrix != nullptr, converters);
        EXPECT_EQ(t->setConvert != nullptr, converters);
        EXPECT_EQ(t->printer != nullptr, code <= pdtCallback);
    }
    EXPECT_EQ(pdtStorageKindOf(pdtReal), pvkDouble);
    EXPECT_EQ(pdtStorageKindOf(pdtHandle), pvkDouble);
    EXPECT_EQ(pdtStorageKindOf(pdtIntC), pvkInt);
    EXPECT_EQ(pdtStorageKindOf(pdtString), pvkPointer);
}

// Only the address of this stub matters. The test compares it with what the lookup returns and
// never calls it, and the same holds for ownCompare.
static nxArray* ownGetConvert(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*)
{
    return nullptr;
}
static bool ownCompare(const void*, const void*) { return true; }

// The same record is looked up twice, first with its operation fields empty and then with all four
// filled, so both the fallback to the type's row and the precedence of the record are seen on one
// object.
TEST(DataTypeTable, RecordOperationsComeFirstEmptyOnesFallBackToTheType)
{
    PropRecord r = fakeRecord("Visible", pdtEnum, &goOnOffEnumStrs);
    EXPECT_EQ(prop_get_convert(&r), goPropDataType(pdtEnum)->toMatrix);
    EXPECT_EQ(prop_set_convert(&r), &set_EnumValue_property);
    EXPECT_EQ(prop_print_values(&r), &goPrintEnumValues);
    EXPECT_EQ(prop_compare(&r), goPropDataType(pdtEnum)->equal);
    // Each replacement differs from what the type supplies for pdtEnum, so a lookup that ignored
    // the record's field would return the earlier address and fail.
    r.getConvert = ownGetConvert;
    r.compare = ownCompare;
    r.setConvert = Matrix_to_IntProp;
    r.printer = goPrintCallbackValues;
    EXPECT_EQ(prop_get_convert(&r), &ownGetConvert);
    EXPECT_EQ(prop_set_convert(&r), &Matrix_to_IntProp);
    EXPECT_EQ(prop_print_values(&r), &goPrintCallbackValues);
    EXPECT_EQ(prop_compare(&r), &ownCompare);

    PropRecord plain = fakeRecord("Tag", pdtString);
    EXPECT_EQ(prop_get_convert(&plain), nullptr);   // records of 9..33 supply their own
    // Code 40 has no row in the table. The lookups must then answer null and the kind pvkNone,
    // without reading past the end of the table.
    PropRecord bad = fakeRecord("X", 40);
    EXPECT_EQ(prop_get_convert(&bad), nullptr);
    EXPECT_EQ(prop_typed_set(&bad), nullptr);
    EXPECT_EQ(propValueKind(&bad), pvkNone);
    EXPECT_EQ(prop_from_matrix(nullptr), nullptr);
}

// A factory function returns the address of a field inside the record, not the value itself.
// Callers must therefore read the result by storage kind: as int*, as double*, or as the address
// of a pointer.
TEST(DataTypeTable, FactoryAddressesByKind)
{
    PropRecord r = fakeRecord("A", pdtInt);
    r.factoryInt = 7;
    r.factoryDouble = 2.5;
    r.factoryText = "text";
    int dummy = 0;
    r.factoryPointer = &dummy;
    EXPECT_EQ(prop_factory_value(&r)(&r), &r.factoryInt);
    r.dataType = pdtReal;
    EXPECT_EQ(prop_factory_value(&r)(&r), &r.factoryDouble);
    r.dataType = pdtRect;
    EXPECT_EQ(prop_factory_value(&r)(&r), &r.factoryPointer);
    // Strings are stored as pointers like rectangles, yet their factory value lives in a field of
    // its own, factoryText, so the storage kind alone does not decide which address is returned.
    r.dataType = pdtString;
    EXPECT_EQ(prop_factory_value(&r)(&r), &r.factoryText);
}

TEST_F(DataTypeTest, TypedSetAndCopyBetweenObjectsUseTheSetter)
{
    PropRecord r = fakeRecord("LineWidth", pdtReal);
    FakeObject a, b;
    double v = 3.5;
    // The typed set takes the address of the value. For a real that is a double*, and for the
    // string below it is the address of the char pointer, not the text.
    prop_typed_set(&r)(a.object(), &v, &r);
    EXPECT_EQ(a.d, 3.5);
    prop_copy_between_objects(&r)(b.object(), a.object(), &r);
    EXPECT_EQ(b.d, 3.5);

    PropRecord s = fakeRecord("Tag", pdtString);
    // The address passed here is valid but the pointer stored at it is null, so the setter runs
    // with a null text and the object ends up holding null.
    prop_typed_set(&s)(a.object(), prop_factory_value(&s)(&s), &s);   // null text factory
    EXPECT_EQ(a.p, nullptr);
    const char* text = "hello";
    prop_typed_set(&s)(a.object(), &text, &s);
    EXPECT_STREQ(static_cast<char*>(a.p), "hello");
    // The fake setter keeps a copy made with the record's copy operation, so the object must not
    // hold the literal's own address, which its destructor would otherwise try to free.
    EXPECT_NE(a.p, text);
    prop_copy_between_objects(&s)(b.object(), a.object(), &s);
    EXPECT_STREQ(static_cast<char*>(b.p), "hello");
    // Both objects free their pointer when they go out of scope. If the copy had shared a's text,
    // it would be released twice.
    EXPECT_NE(b.p, a.p);
}

// ---- equality ------------------------------------------------------------------------------------

namespace {
// One comparison and its expected answer. The values are built when run is called, inside the test
// body, and not while the static table is initialised.
struct EqualCase {
    const char* name;
    int code;
    std::function<bool()> run;   // compares two values of the code with prop_compare
    bool expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure output instead of the raw bytes of the struct.
void PrintTo(const EqualCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// Compares two values held by the caller and releases nothing. T must match the storage kind of
// the code, int, double or a pointer, because only the addresses of a and b are passed on and the
// compiler cannot check the match.
template <class T>
static bool cmp(int code, T a, T b)
{
    PropRecord r = fakeRecord("P", code);
    return goPropValuesEqual(&r, &a, &b);
}

// Takes over both pointers and releases them after the comparison. The release function must
// accept null, since the NoneAndColor case passes a null colour through here.
static bool cmpPtr(int code, void* a, void* b, void (*release)(void*))
{
    PropRecord r = fakeRecord("P", code);
    bool eq = goPropValuesEqual(&r, &a, &b);
    release(a);
    release(b);
    return eq;
}

// These helpers give the table freshly allocated values of each pointer type, with release
// functions that cast from void* so that they fit the signature cmpPtr expects.
static void* nreals(std::initializer_list<double> v) { return Matrix_to_NReals(row(v)); }
static void freeNReals(void* p) { free_NReals(static_cast<NReals*>(p)); }
static void freeNStrings(void* p) { free_NStrings(static_cast<NStrings*>(p)); }
static void freeArray(void* p) { nxDestroyArray(static_cast<nxArray*>(p)); }
static void freeColor(void* p) { destroy_ColorPtr(static_cast<ColorPtr>(p)); }
static void* color(double r, double g, double b)
{
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, r, g, b);
    return c;
}
// The result is kept off the array list, so nothing but an explicit destroy ends it. cmpPtr does
// that through freeArray.
static void* persistent(nxArray* a) { return nxCreateSharedCopyNotOnArrayList(a); }

// The cases pin down that NaN is treated differently per type. Reals, handles and views count it
// equal to any number, NReals compares bytes, so two identical NaNs match but 3 and NaN do not,
// and arrays never count NaN as equal, even to itself.
static const EqualCase equalCases[] = {
    {"IntsEqual", pdtInt, [] { return cmp(pdtInt, 4, 4); }, true},
    {"IntsDiffer", pdtEnum, [] { return cmp(pdtEnum, 4, 5); }, false},
    {"DoublesEqual", pdtReal, [] { return cmp(pdtReal, 3.0, 3.0); }, true},
    {"DoublesDiffer", pdtReal, [] { return cmp(pdtReal, 3.0, 3.5); }, false},
    // Kept as specified: a NaN compares equal to every value.
    {"DoubleThreeEqualsNaN", pdtReal, [] { return cmp(pdtReal, 3.0, kNaN); }, true},
    {"HandleNaN", pdtHandle, [] { return cmp(pdtHandle, kNaN, 1.0); }, true},
    {"TextsEqual", pdtString, [] { return cmp<const char*>(pdtString, "abc", "abc"); }, true},
    {"TextsCaseSensitive", pdtString, [] { return cmp<const char*>(pdtString, "abc", "ABC"); }, false},
    {"NullsEqual", pdtString, [] { return cmp<const char*>(pdtString, nullptr, nullptr); }, true},
    {"NullDiffers", pdtString, [] { return cmp<const char*>(pdtString, nullptr, ""); }, false},
    {"NRealsSameBytes", pdtNReals, [] { return cmpPtr(pdtNReals, nreals({1, kNaN}), nreals({1, kNaN}), freeNReals); },
     true},
    {"NRealsBytesNotNaNRule", pdtNReals, [] { return cmpPtr(pdtNReals, nreals({3}), nreals({kNaN}), freeNReals); },
     false},
    {"NRealsCount", pdtNReals, [] { return cmpPtr(pdtNReals, nreals({1}), nreals({1, 1}), freeNReals); }, false},
    {"NStringsKind", pdtNStrings,
     [] {
         // Both values hold the single text "a", one from a char array and one from a cell. They
         // must differ, so the kind of the source is part of the value.
         return cmpPtr(pdtNStrings, Matrix_to_NStrings(str("a")), Matrix_to_NStrings(cell({str("a")})),
                       freeNStrings);
     },
     false},
    {"NStringsSame", pdtNStrings,
     [] {
         return cmpPtr(pdtNStrings, Matrix_to_NStrings(chars({"a", "b"})), Matrix_to_NStrings(chars({"a", "b"})),
                       freeNStrings);
     },
     true},
    {"ArraysEqual", pdtArray,
     [] { return cmpPtr(pdtArray, persistent(row({1, 2})), persistent(row({1, 2})), freeArray); }, true},
    {"ArraysNaNNeverEqual", pdtArray,
     [] { return cmpPtr(pdtArray, persistent(row({kNaN})), persistent(row({kNaN})), freeArray); }, false},
    {"ViewsNaNRule", pdtView,
     [] {
         // The second elements are 10 and NaN. A byte comparison would call these views different,
         // so the expected true shows that each element follows the rule for reals.
         View a{30, 10}, b{30, kNaN};
         return cmp<void*>(pdtView, &a, &b);
     },
     true},
    {"ViewsDiffer", pdtView,
     [] {
         View a{30, 10}, b{31, 10};
         return cmp<void*>(pdtView, &a, &b);
     },
     false},
    {"RectBytes", pdtRect,
     [] {
         // The structs live on the stack, so cmp is used instead of cmpPtr, and the value compared
         // is the address of a void* that points to the struct.
         Rect a{1, 2, 3, 4}, b{1, 2, 3, 4};
         return cmp<void*>(pdtRect, &a, &b);
     },
     true},
    {"RealPoint3Bytes", pdtRealPoint3,
     [] {
         RealPoint3 a{1, 2, 3}, b{1, 2, 4};
         return cmp<void*>(pdtRealPoint3, &a, &b);
     },
     false},
    {"PointBytes", pdtPoint,
     [] {
         Point a{1, 2}, b{1, 2};
         return cmp<void*>(pdtPoint, &a, &b);
     },
     true},
    {"ColorsEqual", pdtColor, [] { return cmpPtr(pdtColor, color(1, 0, 0), color(1, 0, 0), freeColor); }, true},
    {"ColorsDiffer", pdtColorOrNone, [] { return cmpPtr(pdtColorOrNone, color(1, 0, 0), color(1, 0, 1), freeColor); },
     false},
    {"NoneAndColor", pdtColorOrNone, [] { return cmpPtr(pdtColorOrNone, nullptr, color(0, 0, 0), freeColor); }, false},
    {"ColorSpecNameAndColour", pdtColorSpec,
     [] {
         // A first member of 1 selects a table name, while -1 says that the colour pointer holds
         // the value. The two must differ although the comparison meets a null colour on one side.
         ColorOrEnum a{1, nullptr};
         ColorOrEnum b{-1, static_cast<ColorPtr>(color(0, 0, 0))};
         bool eq = cmp<void*>(pdtColorSpec, &a, &b);
         // Only b owns a colour. It is destroyed after the comparison, which still needs it.
         destroy_ColorPtr(b.color);
         return eq;
     },
     false},
    {"AlphaSpecNumbers", pdtAlphaSpec,
     [] {
         RealOrEnum a{-1, 0.5}, b{-1, 0.5};
         return cmp<void*>(pdtAlphaSpec, &a, &b);
     },
     true},
};

// Joins the shared fixture with the case parameter, so each row of the table runs as a test of its
// own with its own set-up and tear-down.
class Equality : public ValuesTest, public ::testing::WithParamInterface<EqualCase> {};

TEST_P(Equality, FollowsTheTypesRule)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Types, Equality, ::testing::ValuesIn(equalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// a and b are built separately from the same text, so their equality has to come from the contents
// and not from the pointers.
TEST_F(DataTypeTest, CallbacksCompareThroughTheDrawingLibrary)
{
    PropRecord r = fakeRecord("ButtonDownFcn", pdtCallback);
    MCallback* a = MatrixToMCallback(str("disp(1)"));
    MCallback* b = MatrixToMCallback(str("disp(1)"));
    MCallback* c = MatrixToMCallback(str("disp(2)"));
    EXPECT_TRUE(goPropValuesEqual(&r, &a, &b));
    EXPECT_FALSE(goPropValuesEqual(&r, &a, &c));
    void* copy = prop_copy_value(&r)(a);
    EXPECT_TRUE(goPropValuesEqual(&r, &a, &copy));
    // The copy came from the record's copy operation and goes back through the matching free
    // operation, while the three originals are released by DestroyMCallback.
    prop_free_value(&r)(copy);
    DestroyMCallback(a);
    DestroyMCallback(b);
    DestroyMCallback(c);
}

// ---- plain conversions and copies per type ----------------------------------------------------

TEST_F(DataTypeTest, PlainConversionsRoundTripThroughCopyAndEquality)
{
    // Each row gives a pointer-stored type one acceptable array. Enum and real values are checked
    // after the loop, because their results are written to an int and a double instead of a
    // pointer.
    struct Case {
        int code;
        nxArray* value;
    } cases[] = {
        {pdtNStrings, cell({str("a"), str("b")})},
        {pdtNInts, row({1, 2, 3})},
        {pdtString, str("text")},
        {pdtArray, dbl(2, 2, {1, 2, 3, 4})},
        {pdtNReals, row({0.5, 1.5})},
        {pdtView, row({-37.5, 30})},
        {pdtPositionRect, row({1, 2, 3, 4})},
        {pdtRealPoint, row({1, 2})},
        {pdtRealPoint3, row({1, 2, 3})},
        {pdtRect, row({1, 2, 3, 4})},
        {pdtPoint, row({5, 6})},
        {pdtColor, str("magenta")},
        {pdtColorOrder, dbl(1, 3, {0, 0.5, 1})},
        {pdtLimits, row({0, 1})},
        {pdtVector2, row({3, 4})},
        {pdtLineStyleOrder, str("-|:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PropRecord r = fakeRecord("P", c.code);
        void* value = nullptr;
        // The conversion writes a new value through the third argument. The test stops here if it
        // fails, because the copy and release below need a real value.
        ASSERT_TRUE(prop_from_matrix(&r)(c.value, &r, &value));
        ASSERT_NE(value, nullptr);
        void* copy = prop_copy_value(&r)(value);
        // The copy must be a separate object, since value and copy are each released at the end of
        // the pass.
        EXPECT_NE(copy, value);
        EXPECT_TRUE(goPropValuesEqual(&r, &value, &copy));
        prop_free_value(&r)(value);
        prop_free_value(&r)(copy);
    }
    PropRecord e = fakeRecord("Visible", pdtEnum, &goOnOffEnumStrs);
    // The start value -5 is neither of the codes of on and off, so reading 0 afterwards proves
    // that the conversion wrote the result.
    int v = -5;
    EXPECT_TRUE(prop_from_matrix(&e)(str("off"), &e, &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(prop_from_matrix(&e)(str("maybe"), &e, &v));
    PropRecord d = fakeRecord("LineWidth", pdtReal);
    double x = 0;
    // The output address must match the storage kind, here a double* for a real. Passing a void**
    // or an int* would compile just as well but have the wrong memory written.
    EXPECT_TRUE(prop_from_matrix(&d)(row({2.5}), &d, &x));
    EXPECT_EQ(x, 2.5);
}

// ---- get-converts: with an object and from a value address -----------------------------------------

TEST_F(DataTypeTest, GetConvertsReadTheObjectOrTheGivenValue)
{
    PropRecord e = fakeRecord("Visible", pdtEnum, &goOnOffEnumStrs);
    FakeObject o;
    o.i = 0;
    // With an object given, the value comes from the record's getter: o.i is 0, which converts to
    // "off". With a null object, as in the next call, the value is read from the address in the
    // fourth argument, and 1 gives "on".
    EXPECT_EQ(nxToStdString(prop_get_convert(&e)(&e, o.object(), nullptr, nullptr, &goOnOffEnumStrs)), "off");
    int one = 1;
    EXPECT_EQ(nxToStdString(prop_get_convert(&e)(&e, nullptr, nullptr, &one, &goOnOffEnumStrs)), "on");

    static const EnumStrsEntry noneEntries[] = {{"none", 0, 0, nullptr}};
    static const EnumStrs noneTable = {1, noneEntries};
    PropRecord c = fakeRecord("EdgeColor", pdtColorOrNone, &noneTable);
    // A null colour stands for none and is shown as the table's name. The address passed is that
    // of the null pointer, so the argument itself is not null.
    void* none = nullptr;
    EXPECT_EQ(nxToStdString(ColorOrNoneProp_to_Matrix(&c, nullptr, nullptr, &none, &noneTable)), "none");
    ColorPtr red = static_cast<ColorPtr>(color(1, 0, 0));
    void* redValue = red;
    EXPECT_EQ(values(ColorOrNoneProp_to_Matrix(&c, nullptr, nullptr, &redValue, &noneTable)),
              (std::vector<double>{1, 0, 0}));
    destroy_ColorPtr(red);

    PropRecord s = fakeRecord("Tag", pdtString);
    const char* text = "label";
    EXPECT_EQ(nxToStdString(StringProp_to_Matrix(&s, nullptr, nullptr, &text, nullptr)), "label");
    // A null text converts to an empty array, so an unset string can still be read.
    const char* nullText = nullptr;
    EXPECT_TRUE(nxIsEmpty(StringProp_to_Matrix(&s, nullptr, nullptr, &nullText, nullptr)));

    PropRecord rp = fakeRecord("Position", pdtPositionRect);
    RealRect rect{1, 2, 3, 4};
    // Pointer-stored types expect the address of a pointer to the value. Passing &rect directly
    // would make the converter take the first coordinate's bytes for a pointer.
    void* rectValue = &rect;
    EXPECT_EQ(values(PositionRectProp_to_Matrix(&rp, nullptr, nullptr, &rectValue, nullptr)),
              (std::vector<double>{1, 2, 3, 4}));
}

// The count lives outside the test because the release function is a plain function and cannot
// capture a local variable.
static int releases = 0;
// Unlike the ordinary fake getter, this one allocates a copy on each call and hands it to the
// caller, which then has to release it.
static void* freshCopyGetter(GObject* o, const PropRecord*) { return copy_NReals(static_cast<NReals*>(fake(o)->p)); }
static void countingRelease(void* p)
{
    ++releases;
    free_NReals(static_cast<NReals*>(p));
}

TEST_F(DataTypeTest, AValueHandedOutByTheGetterIsReleasedAfterConversion)
{
    PropRecord r = fakeRecord("XData", pdtNReals);
    r.get = freshCopyGetter;
    r.release = countingRelease;
    FakeObject o;
    NReals* initial = Matrix_to_NReals(row({1, 2}));
    fakeSetPointer(o.object(), initial, &r);   // the setter keeps a copy
    free_NReals(initial);
    // Reset after the set-up, so that only releases made during the conversion count. The object's
    // own copy is freed when o goes out of scope, after the check.
    releases = 0;
    nxArray* m = NRealsProp_to_Matrix(&r, o.object(), nullptr, nullptr, nullptr);
    EXPECT_EQ(values(m), (std::vector<double>{1, 2}));
    EXPECT_EQ(releases, 1);
}

// ---- printers ---------------------------------------------------------------------------------------------

namespace {
// One printer call with the hide setting it runs under and the exact text it must produce.
struct PrintCase {
    const char* name;
    std::function<void()> print;
    bool hide;
    const char* expected;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
}   // namespace

// The flags decide whether a factory value is marked. With factory 1, propALL prints "{on}" while
// propREAD_ONLY prints a plain "on".
static PropRecord enumRecord(int flags, int factory, const EnumStrs* table)
{
    PropRecord r = fakeRecord("Visible", pdtEnum, table);
    r.flags = flags;
    r.factoryInt = factory;
    return r;
}

static const EnumStrsEntry specEntries[] = {{"none", 0, 0, nullptr}, {"flat", 1, 0, nullptr}};
static const EnumStrs specTable = {2, specEntries};
// Index 1 picks "flat" in specTable, so the braces go round that name. An index of -1 means the
// factory value is a colour or a number, and the braces move to the text after "-or-".
static ColorOrEnum specFactoryName{1, nullptr};
static ColorOrEnum specFactoryColor{-1, nullptr};
static RealOrEnum alphaFactoryName{1, 0.0};
static RealOrEnum alphaFactoryNumber{-1, 1.0};

// The record only stores the address of the factory value, so the value must outlive the record.
// The factories used here are static for that reason.
static PropRecord pointerRecord(int code, void* factory)
{
    PropRecord r = fakeRecord("FaceColor", code, &specTable);
    r.factoryPointer = factory;
    return r;
}

// The two alias cases print the same table with the hide setting on and off. Factory 0 marks "off"
// in both, and also its alias "no" once aliases are shown, because the braces follow the value and
// not the position.
static const PrintCase printCases[] = {
    {"OnOffFactoryOn", [] { PropRecord r = enumRecord(propALL, 1, &goOnOffEnumStrs); goPrintEnumValues(nullptr, &r); },
     true, "[ {on} | off ]"},
    {"NoDefaultNoBraces",
     [] { PropRecord r = enumRecord(propREAD_ONLY, 1, &goOnOffEnumStrs); goPrintEnumValues(nullptr, &r); }, true,
     "[ on | off ]"},
    {"AliasesHidden",
     [] { PropRecord r = enumRecord(propALL, 0, &goOnOffAliasEnumStrs); goPrintEnumValues(nullptr, &r); }, true,
     "[ on | {off} ]"},
    {"AliasesShownWhileHideUndocumentedIsOff",
     [] { PropRecord r = enumRecord(propALL, 0, &goOnOffAliasEnumStrs); goPrintEnumValues(nullptr, &r); }, false,
     "[ on | {off} | {no} | yes ]"},
    {"ColorSpecFactoryName",
     [] { PropRecord r = pointerRecord(pdtColorSpec, &specFactoryName); goPrintColorSpecValues(nullptr, &r); }, true,
     "[ none | {flat} ] -or- a ColorSpec."},
    {"ColorSpecFactoryColour",
     [] { PropRecord r = pointerRecord(pdtColorSpec, &specFactoryColor); goPrintColorSpecValues(nullptr, &r); }, true,
     "[ none | flat ] -or- {a ColorSpec}."},
    {"AlphaSpecFactoryName",
     [] { PropRecord r = pointerRecord(pdtAlphaSpec, &alphaFactoryName); goPrintAlphaSpecValues(nullptr, &r); }, true,
     "[ none | {flat} ] -or- an Alpha."},
    {"AlphaSpecFactoryNumber",
     [] { PropRecord r = pointerRecord(pdtAlphaSpec, &alphaFactoryNumber); goPrintAlphaSpecValues(nullptr, &r); },
     true, "[ none | flat ] -or- {an Alpha}."},
    {"Callback", [] { goPrintCallbackValues(nullptr, nullptr); }, true,
     "string -or- function handle -or- cell array"},
};

class Printers : public ValuesTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(Printers, PrintExactly)
{
    // Set for each case, so a result does not depend on what an earlier case left behind.
    goSetHideUndocumentedForTest(GetParam().hide);
    // The capture has to exist before the printer runs, and the text is read while it is still
    // alive.
    PrintCapture capture;
    GetParam().print();
    EXPECT_EQ(PrintCapture::text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Printers, ::testing::ValuesIn(printCases),
                         [](const auto& info) { return std::string(info.param.name); });
