// Life of interfaces: states, the destroy sequence and its order, references
// that keep a destroyed interface's memory until the last release.
#include <gtest/gtest.h>

#include "ox_test_support.h"

using namespace oxtest;

namespace {

TEST(OxLife, DestroyOrderIsListenersChildrenDepthFirstThenOwnDestroyInstance)
{
    Journal j;
    JournalClass cls("node", &j);
    auto* root = new NamedInterface("root", &cls, &j);
    auto* mid = new NamedInterface("mid", &cls, &j);
    auto* leaf1 = new NamedInterface("leaf1", &cls, &j);
    auto* leaf2 = new NamedInterface("leaf2", &cls, &j);
    oxiSetParent(mid, root);
    oxiSetParent(leaf2, mid);
    oxiSetParent(leaf1, mid);
    RecordingListener lr("L", &j), lm("L", &j), l1("L", &j), l2("L", &j);
    root->addListener(&lr, root, &objectBeingDestroyedEvent);
    mid->addListener(&lm, mid, &objectBeingDestroyedEvent);
    leaf1->addListener(&l1, leaf1, &objectBeingDestroyedEvent);
    leaf2->addListener(&l2, leaf2, &objectBeingDestroyedEvent);

    oxiGetReference(root);
    root->destroy(OXClient::external());
    EXPECT_EQ(j, (Journal{
                     "L objectBeingDestroyedEvent root",
                     "destroyChildren root",
                     "L objectBeingDestroyedEvent mid",
                     "destroyChildren mid",
                     "L objectBeingDestroyedEvent leaf1",
                     "destroyChildren leaf1",
                     "destroyInstance leaf1",
                     "L objectBeingDestroyedEvent leaf2",
                     "destroyChildren leaf2",
                     "destroyInstance leaf2",
                     "destroyInstance mid",
                     "destroyInstance root",
                 }));
    for (OXInterface* i : {static_cast<OXInterface*>(root), static_cast<OXInterface*>(mid),
                           static_cast<OXInterface*>(leaf1), static_cast<OXInterface*>(leaf2)}) {
        EXPECT_GE(oxiGetState(i), oxSTATE_DESTROYED);
        EXPECT_EQ(oxiGetParent(i), nullptr);
    }
    EXPECT_EQ(oxiGetChildren(root), nullptr);
    // Every one still held (creation references; root twice): nothing freed yet.
    EXPECT_EQ(NamedInterface::alive(), 4);
    oxiReleaseReference(leaf1);
    oxiReleaseReference(leaf2);
    oxiReleaseReference(mid);
    EXPECT_EQ(NamedInterface::alive(), 1);
    oxiReleaseReference(root);
    EXPECT_EQ(NamedInterface::alive(), 1) << "one hold is left";
    oxiReleaseReference(root);
    EXPECT_EQ(NamedInterface::alive(), 0);
}

TEST(OxLife, HoldKeepsADestroyedInterfaceReadableUntilTheLastRelease)
{
    Journal j;
    JournalClass cls("node", &j);
    auto* a = new NamedInterface("a", &cls, &j);
    oxiActivate(a);
    EXPECT_EQ(oxiGetReferenceCount(a), 1);
    oxiGetReference(a);
    oxiGetReference(a);
    a->destroy(OXClient::external());
    EXPECT_EQ(oxiGetState(a), oxSTATE_DESTROYED);
    EXPECT_TRUE(oxiIsDestroyed(a));
    EXPECT_EQ(oxiGetReferenceCount(a), 3);
    a->destroy(OXClient::external());   // a second destroy does nothing
    EXPECT_EQ(std::count(j.begin(), j.end(), "destroyInstance a"), 1);
    oxiReleaseReference(a);
    oxiReleaseReference(a);
    EXPECT_EQ(j.back(), "destroyInstance a");
    oxiReleaseReference(a);
    EXPECT_EQ(j.back(), "freed a");
}

TEST(OxLife, LastReleaseOfALiveInterfaceDestroysItFirst)
{
    Journal j;
    JournalClass cls("node", &j);
    auto* parent = new NamedInterface("p", &cls, &j);
    auto* a = new NamedInterface("a", &cls, &j);
    oxiSetParent(a, parent);
    oxiActivate(parent);
    oxiActivate(a);
    RecordingListener removed("R", &j);
    parent->addListener(&removed, parent, &objectChildRemovedEvent);
    oxiReleaseReference(a);
    EXPECT_EQ(j, (Journal{"destroyChildren a", "destroyInstance a", "R objectChildRemovedEvent p a", "freed a"}));
    EXPECT_EQ(oxiGetChildren(parent), nullptr);
    oxiReleaseReference(parent);
    EXPECT_EQ(NamedInterface::alive(), 0);
}

TEST(OxLife, StatesMoveOnlyAmongNewLiveAndBeingDeleted)
{
    OXClass cls("node");
    auto* a = new NamedInterface("a", &cls);
    EXPECT_EQ(oxiGetState(a), oxSTATE_NEW);
    oxiSetState(a, oxSTATE_LIVE);
    EXPECT_EQ(oxiGetState(a), oxSTATE_LIVE);
    oxiSetState(a, oxSTATE_BEING_DELETED);
    EXPECT_EQ(oxiGetState(a), oxSTATE_BEING_DELETED);
    oxiSetState(a, oxSTATE_DESTROYED);   // not a destroy: refused
    EXPECT_EQ(oxiGetState(a), oxSTATE_BEING_DELETED);
    oxiSetState(a, 3);
    EXPECT_EQ(oxiGetState(a), oxSTATE_BEING_DELETED);
    oxiGetReference(a);
    a->destroy(nullptr);
    oxiSetState(a, oxSTATE_LIVE);   // a destroyed interface stays destroyed
    EXPECT_EQ(oxiGetState(a), oxSTATE_DESTROYED);
    oxiReleaseReference(a);
    oxiReleaseReference(a);
    EXPECT_EQ(oxiGetState(nullptr), oxSTATE_DESTROYED);
}

TEST(OxLife, BeingDestroyedListenerSeesStateTwoAndMayDestroyAgain)
{
    Journal j;
    JournalClass cls("node", &j);
    auto* a = new NamedInterface("a", &cls, &j);
    oxiActivate(a);
    int seenState = -1;
    RecordingListener l("L", &j, [&](OXEvent* e) {
        seenState = oxiGetState(e->getSourceInterface());
        e->getSourceInterface()->destroy(OXClient::external());   // re-entrant: ignored
    });
    a->addListener(&l, a, &objectBeingDestroyedEvent);
    oxiDestroy(a);   // consumes the creation reference
    EXPECT_EQ(seenState, oxSTATE_BEING_DELETED);
    EXPECT_EQ(std::count(j.begin(), j.end(), "destroyInstance a"), 1);
    EXPECT_EQ(j.back(), "freed a");
}

// A class whose destroyInstance throws: the interface still ends destroyed and
// unlinked, and the error reaches the caller.
class ThrowingClass : public OXClass {
public:
    ThrowingClass() : OXClass("thrower") {}
    void destroyInstance(OXInterface*) override { throw GenericException("no"); }
};

TEST(OxLife, ErrorInDestroyInstanceStillLeavesTheInterfaceDestroyed)
{
    ThrowingClass cls;
    OXClass plain("plain");
    auto* parent = new NamedInterface("p", &plain);
    auto* a = new NamedInterface("a", &cls);
    oxiSetParent(a, parent);
    oxiGetReference(a);
    EXPECT_THROW(a->destroy(nullptr), GenericException);
    EXPECT_EQ(oxiGetState(a), oxSTATE_DESTROYED);
    EXPECT_EQ(oxiGetChildren(parent), nullptr);
    oxiReleaseReference(a);
    oxiReleaseReference(a);
    oxiReleaseReference(parent);
    EXPECT_EQ(NamedInterface::alive(), 0);
}

TEST(OxLife, CreateObjectGivesALiveInterfaceOfTheClass)
{
    OXClass cls("thing");
    OXInterface* i = oxcCreateObject(&cls);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->getClass(), &cls);
    EXPECT_EQ(oxiGetState(i), oxSTATE_LIVE);
    EXPECT_EQ(oxiGetReferenceCount(i), 1);
    oxiDestroy(i);
    EXPECT_EQ(oxcCreateObject(nullptr), nullptr);
}

}  // namespace
