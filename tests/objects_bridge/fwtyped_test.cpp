// Records that stand for properties of an outside framework class (codes 6, 7
// and 8): reads and writes on the wrapped interface, conversions through the
// outside type at its storage size, comparisons, factory values, and refused
// conversions that store nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "objects/bridge/pxdatatype.h"
#include "objects/bridge/pxfwtyped.h"
#include "objects/defaults.h"
#include "objects/propdatatype.h"
#include "objects_startup/test_support.h"
#include "probe_class.h"

namespace {

// An outside class with properties of the framework's own types, one interface
// of it, and the probe object that wraps it.
class BridgeFrameworkTyped : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        cls_ = new OXClass("outside");
        const int five = 5;
        // Three integer sizes, two floating sizes and a string lead to all three codes. Only Count
        // has a factory default, 5, and the others pass null.
        for (auto [name, type] : {std::pair{"Count", oxdtGetIntType()}, std::pair{"Small", oxdtGetShortType()},
                                  std::pair{"Tiny", oxdtGetByteType()}, std::pair{"Ratio", oxdtGetFloatType()},
                                  std::pair{"Weight", oxdtGetDoubleType()}, std::pair{"Name", oxdtGetStringType()}})
            cls_->addProperty(new OXPropInfo(name, type, oxACCESS_ALL, std::string(name) == "Count" ? &five : nullptr));
        outside_ = cls_->createInstance(nullptr);
        wrapper_ = makeProbe();
        wrappedInterface() = outside_;
        // The lambda captures nothing, so it reaches the interface through the static behind
        // wrappedInterface(). It ignores its argument, so every object asked about is taken to
        // wrap outside_.
        previous_ = pxSetWrappedInterfaceFcn([](GObject*) { return wrappedInterface(); });
    }
    void TearDown() override
    {
        // The order matters. The hook is put back before outside_ goes away, the records are freed
        // while the property infos they point to still exist, and the class is deleted after its
        // instance.
        pxSetWrappedInterfaceFcn(previous_);
        for (PropRecord* r : made_)
            pxFreeFrameworkTypedRecord(r);
        oxdDeleteObject(wrapper_);
        oxiDestroy(outside_);
        delete cls_;
        BridgeTest::TearDown();
    }
    static OXInterface*& wrappedInterface()
    {
        static OXInterface* iface = nullptr;
        return iface;
    }
    // Each record is remembered in made_ and freed by TearDown, so a test may make as many as it
    // likes and must not free them.
    PropRecord* record(const char* name)
    {
        PropRecord* r = pxNewFrameworkTypedRecord(cls_->getProperty(name));
        made_.push_back(r);
        return r;
    }
    // The two helpers call the conversion functions that the record itself carries. With wrapper_
    // as the object, a value travels from the record through the hook to outside_ and back.
    nxArray* toHost(PropRecord* r) { return prop_get_convert(r)(r, wrapper_, nullptr, nullptr, nullptr); }
    int fromHost(PropRecord* r, nxArray* value)
    {
        return prop_set_convert(r)(value, wrapper_, r, nullptr, r->name, nullptr);
    }

    OXClass* cls_ = nullptr;
    OXInterface* outside_ = nullptr;
    GObject* wrapper_ = nullptr;
    pxWrappedInterfaceFcn previous_ = nullptr;
    std::vector<PropRecord*> made_;
};

TEST_F(BridgeFrameworkTyped, RecordsTakeTheirCodeFromTheOutsideStorage)
{
    struct Case {
        const char* name;
        int code;
    };
    // The code does not tell the storage size: int, short and byte share one code, and float and
    // double another. The size has to come from the outside type each time a value is converted or
    // compared.
    const Case cases[] = {{"Count", pdtFrameworkInt},   {"Small", pdtFrameworkInt},   {"Tiny", pdtFrameworkInt},
                          {"Ratio", pdtFrameworkDouble}, {"Weight", pdtFrameworkDouble}, {"Name", pdtFrameworkPointer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropRecord* r = record(c.name);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->name, c.name);
        EXPECT_EQ(r->dataType, c.code);
        EXPECT_EQ(r->flags, 0x33b);
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(pxOutsidePropInfo(r), cls_->getProperty(c.name));
    }
    // A record not made by pxNewFrameworkTypedRecord has no outside property behind it, and asking
    // for one gives null.
    PropRecord plain{.name = "Plain"};
    EXPECT_EQ(pxOutsidePropInfo(&plain), nullptr);
}

TEST_F(BridgeFrameworkTyped, IntOfAFourByteTypeHolding300ConvertsTo300)
{
    PropRecord* r = record("Count");
    int v = 300;
    // The value is set directly on the outside interface, past the record, so the read below must
    // fetch it from there. 300 does not fit in one byte, so a copy of too few bytes would show.
    oxiSet(outside_, cls_->getProperty("Count"), &v, nullptr, nullptr);
    EXPECT_EQ(nxGetScalar(toHost(r)), 300.0);
    EXPECT_EQ(fromHost(r, nxCreateDoubleScalar(-41)), propCONVERT_OK);
    EXPECT_EQ(oxdGetInt(outside_, cls_->getProperty("Count"), nullptr), -41);
    // The factory value comes from the outside property's factory default.
    r->factoryInit(r);
    // The current value is -41 by now, so 5 can only be the default given to the property in
    // SetUp.
    EXPECT_EQ(r->factoryInt, 5);
}

TEST_F(BridgeFrameworkTyped, SmallStorageIsSignExtendedAndComparedAtItsSize)
{
    PropRecord* small = record("Small");
    PropRecord* tiny = record("Tiny");
    // As a short, -2 is stored as 0xFFFE. Widened without its sign it would read back as 65534.
    EXPECT_EQ(fromHost(small, nxCreateDoubleScalar(-2)), propCONVERT_OK);
    EXPECT_EQ(nxGetScalar(toHost(small)), -2.0);
    // Values are compared as the outside type stores them: 256 and 0 share their low byte.
    const int a = 256, b = 0, c = 1;
    // 256 is 0x100, so its low byte is 0 and a one-byte type sees it as equal to 0, but not to 1.
    EXPECT_TRUE(pxFrameworkTypedEqual(tiny, &a, &b));
    EXPECT_FALSE(pxFrameworkTypedEqual(tiny, &a, &c));
    // A short keeps all of 256, so here the same two values differ.
    EXPECT_FALSE(pxFrameworkTypedEqual(small, &a, &b));
}

TEST_F(BridgeFrameworkTyped, RefusedConversionStoresNothing)
{
    PropRecord* count = record("Count");
    // 12 is stored beforehand so that a zero or a half-converted value left by the refused string
    // would be noticed.
    int v = 12;
    oxiSet(outside_, cls_->getProperty("Count"), &v, nullptr, nullptr);
    EXPECT_EQ(fromHost(count, nxCreateString("not a number")), propCONVERT_BAD);
    EXPECT_EQ(oxdGetInt(outside_, cls_->getProperty("Count"), nullptr), 12);
    PropRecord* weight = record("Weight");
    EXPECT_EQ(fromHost(weight, nxCreateCellMatrix(1, 1)), propCONVERT_BAD);
}

TEST_F(BridgeFrameworkTyped, DoublesAndPointersRoundTrip)
{
    PropRecord* ratio = record("Ratio");
    // 0.5 has an exact float representation, so the round trip can be compared with ==. A value
    // such as 0.1 would come back slightly changed.
    EXPECT_EQ(fromHost(ratio, nxCreateDoubleScalar(0.5)), propCONVERT_OK);
    EXPECT_EQ(nxGetScalar(toHost(ratio)), 0.5);
    // Near 0.1, floats lie about 7e-9 apart, so a difference of 1e-12 is lost in a float but kept
    // in a double.
    const double x = 0.1, y = 0.1 + 1e-12;
    EXPECT_TRUE(pxFrameworkTypedEqual(ratio, &x, &y));   // equal as floats
    EXPECT_FALSE(pxFrameworkTypedEqual(record("Weight"), &x, &y));

    PropRecord* name = record("Name");
    EXPECT_EQ(fromHost(name, nxCreateString("outer")), propCONVERT_OK);
    EXPECT_EQ(nxToStdString(toHost(name)), "outer");
    // A pointer obtained with goGetPointerProp is given back with goReleasePointerProp, using the
    // same record and object.
    void* got = goGetPointerProp(name, wrapper_);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(got), "outer");
    goReleasePointerProp(name, wrapper_, got);
}

// The plain conversion from host arrays is the data type's for codes 6, 7 and
// 8: a framework client converts through the outside type, and a refused value
// is an exception, not a stored zero.
TEST_F(BridgeFrameworkTyped, FrameworkClientsConvertThroughTheOutsideType)
{
    struct Case {
        const char* name;
        nxArray* value;
        double expected;   // NaN: refused
    };
    // NaN is not equal even to itself, so the marker has to be tested with std::isnan and not with
    // ==.
    const double refused = std::nan("");
    const Case cases[] = {
        {"Count", nxCreateDoubleScalar(300), 300},  {"Small", nxCreateDoubleScalar(-2), -2},
        {"Ratio", nxCreateDoubleScalar(0.5), 0.5},  {"Weight", nxCreateDoubleScalar(0.1), 0.1},
        {"Count", nxCreateString("many"), refused}, {"Weight", nxCreateCellMatrix(1, 1), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropRecord* r = record(c.name);
        ASSERT_NE(prop_from_matrix(r), nullptr);
        PXDataType type(r, "outsideConversion");
        void* v = nullptr;
        // The starting text tells "nothing was thrown" apart from an exception whose message is
        // empty.
        std::string error = "(none)";
        try {
            v = type.convertFromNumora(c.value);
        } catch (const GenericException& e) {
            error = e.getMessage();
        }
        if (std::isnan(c.expected)) {
            EXPECT_NE(error, "(none)");
            // The exception leaves before v is assigned, so v is still null and there is nothing
            // to destroy. The loop therefore moves on here.
            EXPECT_EQ(v, nullptr);
            continue;
        }
        ASSERT_EQ(error, "(none)");
        ASSERT_NE(v, nullptr);
        // The converted value has the client's type, not the storage type: Small is read as an int
        // and Ratio as a double. Reading them at their outside size would be wrong.
        if (r->dataType == pdtFrameworkInt)
            EXPECT_EQ(*static_cast<int*>(v), c.expected);
        else
            EXPECT_EQ(*static_cast<double*>(v), c.expected);
        // The caller owns what convertFromNumora returns and gives it back through the same data
        // type.
        type.destroyValue(v);
    }
    PropRecord* name = record("Name");
    PXDataType type(name, "outsideConversion");
    void* text = type.convertFromNumora(nxCreateString("outer"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(text), "outer");
    type.destroyValue(text);
}

// Equality, copy and release of the engine (goPropValuesEqual, goCopyPropValue,
// goFreePropValue) go through the outside type, as the bridge's own do.
TEST_F(BridgeFrameworkTyped, EngineComparesAndCopiesThroughTheOutsideType)
{
    PropRecord* tiny = record("Tiny");
    const int a = 256, b = 0;
    EXPECT_TRUE(goPropValuesEqual(tiny, &a, &b)) << "equal at the outside type's one byte";
    PropRecord* ratio = record("Ratio");
    const double x = 0.1, y = 0.1 + 1e-12;
    EXPECT_TRUE(goPropValuesEqual(ratio, &x, &y)) << "equal as floats";

    PropRecord* name = record("Name");
    void* first = oxdtConvertFromNumora(oxpiGetDataType(cls_->getProperty("Name")), nxCreateString("one"));
    ASSERT_TRUE(goPropValuesCopyable(name));
    void* copy = goCopyPropValue(name, first);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first) << "a copy of its own";
    EXPECT_STREQ(static_cast<const char*>(copy), "one");
    // Equality takes the address of a value, and for this record the value is itself a pointer,
    // hence &first and &copy. The two pointers differ, so equality must come from the text they
    // point to.
    EXPECT_TRUE(goPropValuesEqual(name, &first, &copy));
    // The original is released before the copy is read again, which would fail if the two shared
    // storage.
    goFreePropValue(name, first);
    EXPECT_STREQ(static_cast<const char*>(copy), "one");
    PXDataType type(name, "outsideCopy");
    void* again = type.copyValue(copy);
    EXPECT_NE(again, copy);
    type.destroyValue(again);
    goFreePropValue(name, copy);
    EXPECT_FALSE(goPropValuesCopyable(record("Count"))) << "int values are copied by value, not as pointers";
}

// A pointer-kind default is kept by a defaults list, copied with the list and
// released with it through the outside type (the sanitizers see no leak or
// double release).
TEST_F(BridgeFrameworkTyped, PointerDefaultsAreCopiedAndReleasedWithTheirList)
{
    PropRecord* name = record("Name");
    // The head node holds no default of its own; the entries begin at head->next.
    DefaultsNode* head = goNewDefaultsNode();
    DefaultsNode* entry = goNewDefaultsNode();
    entry->classNumber = probeClassNumber();
    entry->record = name;
    entry->name = utStrdup("probeName");
    // From here the entry owns this string, and freeing the list releases it, so the test must not
    // free it separately.
    entry->pointerValue = oxdtConvertFromNumora(oxpiGetDataType(cls_->getProperty("Name")), nxCreateString("kept"));
    head->next = entry;
    DefaultsNode* other = goNewDefaultsNode();
    goCopyDefaults(head, other);
    ASSERT_NE(other->next, nullptr);
    ASSERT_NE(other->next->pointerValue, nullptr);
    // Different pointers with the same text show a deep copy. A shared pointer would be released
    // twice by the two goFreeDefaultsList calls below.
    EXPECT_NE(other->next->pointerValue, entry->pointerValue);
    EXPECT_STREQ(static_cast<const char*>(other->next->pointerValue), "kept");
    // No object is passed. The conversion reads the value at the address given, so a default can
    // be shown without the wrapped interface.
    nxArray* shown = prop_get_convert(name)(name, nullptr, other, &other->next->pointerValue, nullptr);
    EXPECT_EQ(nxToStdString(shown), "kept");
    goFreeDefaultsList(head);
    goFreeDefaultsList(other);
}

} // namespace
