// Records that stand for properties of an outside framework class (codes 6, 7
// and 8): reads and writes on the wrapped interface, conversions through the
// outside type at its storage size, comparisons, factory values, and refused
// conversions that store nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "objects/bridge/pxfwtyped.h"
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
        for (auto [name, type] : {std::pair{"Count", oxdtGetIntType()}, std::pair{"Small", oxdtGetShortType()},
                                  std::pair{"Tiny", oxdtGetByteType()}, std::pair{"Ratio", oxdtGetFloatType()},
                                  std::pair{"Weight", oxdtGetDoubleType()}, std::pair{"Name", oxdtGetStringType()}})
            cls_->addProperty(new OXPropInfo(name, type, oxACCESS_ALL, std::string(name) == "Count" ? &five : nullptr));
        outside_ = cls_->createInstance(nullptr);
        wrapper_ = makeProbe();
        wrappedInterface() = outside_;
        previous_ = pxSetWrappedInterfaceFcn([](GObject*) { return wrappedInterface(); });
    }
    void TearDown() override
    {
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
    PropRecord* record(const char* name)
    {
        PropRecord* r = pxNewFrameworkTypedRecord(cls_->getProperty(name));
        made_.push_back(r);
        return r;
    }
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
    PropRecord plain{.name = "Plain"};
    EXPECT_EQ(pxOutsidePropInfo(&plain), nullptr);
}

TEST_F(BridgeFrameworkTyped, IntOfAFourByteTypeHolding300ConvertsTo300)
{
    PropRecord* r = record("Count");
    int v = 300;
    oxiSet(outside_, cls_->getProperty("Count"), &v, nullptr, nullptr);
    EXPECT_EQ(nxGetScalar(toHost(r)), 300.0);
    EXPECT_EQ(fromHost(r, nxCreateDoubleScalar(-41)), propCONVERT_OK);
    EXPECT_EQ(oxdGetInt(outside_, cls_->getProperty("Count"), nullptr), -41);
    // The factory value comes from the outside property's factory default.
    r->factoryInit(r);
    EXPECT_EQ(r->factoryInt, 5);
}

TEST_F(BridgeFrameworkTyped, SmallStorageIsSignExtendedAndComparedAtItsSize)
{
    PropRecord* small = record("Small");
    PropRecord* tiny = record("Tiny");
    EXPECT_EQ(fromHost(small, nxCreateDoubleScalar(-2)), propCONVERT_OK);
    EXPECT_EQ(nxGetScalar(toHost(small)), -2.0);
    // Values are compared as the outside type stores them: 256 and 0 share their low byte.
    const int a = 256, b = 0, c = 1;
    EXPECT_TRUE(pxFrameworkTypedEqual(tiny, &a, &b));
    EXPECT_FALSE(pxFrameworkTypedEqual(tiny, &a, &c));
    EXPECT_FALSE(pxFrameworkTypedEqual(small, &a, &b));
}

TEST_F(BridgeFrameworkTyped, RefusedConversionStoresNothing)
{
    PropRecord* count = record("Count");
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
    EXPECT_EQ(fromHost(ratio, nxCreateDoubleScalar(0.5)), propCONVERT_OK);
    EXPECT_EQ(nxGetScalar(toHost(ratio)), 0.5);
    const double x = 0.1, y = 0.1 + 1e-12;
    EXPECT_TRUE(pxFrameworkTypedEqual(ratio, &x, &y));   // equal as floats
    EXPECT_FALSE(pxFrameworkTypedEqual(record("Weight"), &x, &y));

    PropRecord* name = record("Name");
    EXPECT_EQ(fromHost(name, nxCreateString("outer")), propCONVERT_OK);
    EXPECT_EQ(nxToStdString(toHost(name)), "outer");
    void* got = goGetPointerProp(name, wrapper_);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(got), "outer");
    goReleasePointerProp(name, wrapper_, got);
    // A default of a framework pointer property is refused (nothing could free it).
    EXPECT_EQ(prop_set_convert(name)(nxCreateString("d"), nullptr, name, nullptr, "probeName", nullptr),
              propCONVERT_BAD);
}

} // namespace
