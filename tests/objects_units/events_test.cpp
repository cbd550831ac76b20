// Announced units changes: the framework hears a pre-set event before the
// value changes and a post-set event after, both carrying the new numbers; no
// reference means a quiet lazy change; a destroyed interface hears nothing and
// its value keeps its units, also when a pre-set listener destroys it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/units.h"
#include "platform/ox.h"
#include "platform/ws.h"

namespace {

constexpr Rect kReference = {.top = 0, .left = 0, .bottom = 300, .right = 400};

struct Heard {
    int kind;
    std::string property;
    RealRect rect;        // the new value read as a rect (pair: x and y only)
    int unitsAtEvent;     // the watched value's units when the event came
};

class Recorder : public OXListener {
public:
    Recorder(const UnitsRect* watched, bool pair) : fWatched(watched), fPair(pair) {}
    bool eventFired(OXEvent* event) override
    {
        auto* set = dynamic_cast<OXPropertySetEvent*>(event);
        Heard h{event->getEventKind(), event->getPropInfo() ? event->getPropInfo()->getName() : "",
                {0, 0, 0, 0}, fWatched->units};
        if (set && set->getNewValue()) {
            if (fPair) {
                const auto* p = static_cast<const RealPoint*>(set->getNewValue());
                h.rect = {p->x, p->y, 0, 0};
            } else {
                h.rect = *static_cast<const RealRect*>(set->getNewValue());
            }
        }
        heard.push_back(h);
        if (event->getEventKind() == oxEVENT_PROPERTY_PRE_SET && onPreSet)
            onPreSet();
        return true;
    }
    std::vector<Heard> heard;
    std::function<void()> onPreSet;

private:
    const UnitsRect* fWatched;
    bool fPair;
};

class UnitsEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(100.0);
        cls.addProperty(new OXPropInfo("Position"));
        cls.addProperty(new OXPropInfo("CurrentPoint"));
        iface = new OXInterface(nullptr, &cls);
        oxiActivate(iface);
        value.rect = {101, 151, 200, 75};
        value.units = unPIXELS;
    }
    void TearDown() override
    {
        oxiDestroy(iface);   // destroys (when still live) and drops the creation reference
        wsSetScreenPixelsPerInchForTest(0.0);
    }
    void listen(Recorder& r)
    {
        iface->addListener(&r, nullptr, &propertyPreSetEvent);
        iface->addListener(&r, nullptr, &propertyPostSetEvent);
    }

    OXClass cls{"unitsTestClass"};
    OXInterface* iface = nullptr;
    UnitsRect value{};
};

TEST_F(UnitsEvents, PreSetBeforeAndPostSetAfterTheChange)
{
    Recorder rec(&value, false);
    listen(rec);
    oxdChangeUnitsWithEvents(iface, &value, unNORMALIZED, &kReference, "Position", false);

    ASSERT_EQ(rec.heard.size(), 2u);
    EXPECT_EQ(rec.heard[0].kind, oxEVENT_PROPERTY_PRE_SET);
    EXPECT_EQ(rec.heard[1].kind, oxEVENT_PROPERTY_POST_SET);
    for (const Heard& h : rec.heard) {
        EXPECT_EQ(h.property, "Position");
        EXPECT_EQ(h.rect.x, 0.25);
        EXPECT_EQ(h.rect.y, 0.5);
        EXPECT_EQ(h.rect.width, 0.5);
        EXPECT_EQ(h.rect.height, 0.25);
    }
    EXPECT_EQ(rec.heard[0].unitsAtEvent, unPIXELS);       // not changed yet
    EXPECT_EQ(rec.heard[1].unitsAtEvent, unNORMALIZED);   // changed
    EXPECT_EQ(value.units, unNORMALIZED);
    EXPECT_EQ(value.pending, 0);
    EXPECT_EQ(value.rect.x, 0.25);
}

TEST_F(UnitsEvents, PairFlagSendsTheFirstTwoNumbers)
{
    Recorder rec(&value, true);
    listen(rec);
    oxdChangeUnitsWithEvents(iface, &value, unINCHES, &kReference, "CurrentPoint", true);
    ASSERT_EQ(rec.heard.size(), 2u);
    for (const Heard& h : rec.heard) {
        EXPECT_EQ(h.property, "CurrentPoint");
        EXPECT_EQ(h.rect.x, 1.0);
        EXPECT_EQ(h.rect.y, 1.5);
    }
    EXPECT_EQ(value.units, unINCHES);
    EXPECT_EQ(value.rect.width, 2.0);
}

TEST_F(UnitsEvents, WithoutReferenceTheChangeIsLazyAndQuiet)
{
    Recorder rec(&value, false);
    listen(rec);
    oxdChangeUnitsWithEvents(iface, &value, unNORMALIZED, nullptr, "Position", false);
    EXPECT_TRUE(rec.heard.empty());
    EXPECT_EQ(value.units, unNORMALIZED);
    EXPECT_EQ(value.pending, 1);
    EXPECT_EQ(value.pendingFromUnits, unPIXELS);
    EXPECT_EQ(value.rect.x, 101.0);
}

TEST_F(UnitsEvents, DestroyedInterfaceHearsNothingAndKeepsUnits)
{
    Recorder rec(&value, false);
    listen(rec);
    iface->destroy(OXClient::internal());
    oxdChangeUnitsWithEvents(iface, &value, unNORMALIZED, &kReference, "Position", false);
    EXPECT_TRUE(rec.heard.empty());
    EXPECT_EQ(value.units, unPIXELS);
    EXPECT_EQ(value.pending, 0);
    EXPECT_EQ(value.rect.x, 101.0);

    oxdChangeUnitsWithEvents(nullptr, &value, unNORMALIZED, &kReference, "Position", false);
    EXPECT_EQ(value.units, unPIXELS);
}

// A pre-set listener that deletes the object takes the value with it: the
// value must not be written and no post-set event follows.
TEST_F(UnitsEvents, ListenerThatDestroysStopsTheChange)
{
    Recorder rec(&value, false);
    listen(rec);
    rec.onPreSet = [this] { iface->destroy(OXClient::internal()); };
    oxdChangeUnitsWithEvents(iface, &value, unNORMALIZED, &kReference, "Position", false);
    ASSERT_EQ(rec.heard.size(), 1u);
    EXPECT_EQ(rec.heard[0].kind, oxEVENT_PROPERTY_PRE_SET);
    EXPECT_EQ(value.units, unPIXELS);
    EXPECT_EQ(value.rect.x, 101.0);
    EXPECT_EQ(oxiGetReferenceCount(iface), 1);   // the hold across the events was dropped
}

TEST_F(UnitsEvents, UnknownPropertyChangesQuietly)
{
    Recorder rec(&value, false);
    listen(rec);
    oxdChangeUnitsWithEvents(iface, &value, unNORMALIZED, &kReference, "NoSuchProperty", false);
    EXPECT_TRUE(rec.heard.empty());
    EXPECT_EQ(value.units, unNORMALIZED);
    EXPECT_EQ(value.rect.x, 0.25);
}

} // namespace
