// The tree: the sibling ring and its reorder and visit operations, relinking
// with its events, activation.
#include <gtest/gtest.h>

#include "ox_test_support.h"

using namespace oxtest;

namespace {

// A parent with children a, b, c, d created in that order and linked so that the
// ring reads a b c d (each linked at the front, so linked in reverse).
struct Family {
    Journal journal;
    // Must stay above parent: members are initialized in declaration order, and the parent is
    // created with this class's address.
    OXClass cls{"family"};
    NamedInterface* parent = new NamedInterface("p", &cls);
    // Kept in creation order a to d whatever happens to the ring, so a test can still reach a
    // child that was moved, removed or destroyed.
    std::vector<NamedInterface*> kids;

    Family()
    {
        for (const char* n : {"a", "b", "c", "d"})
            kids.push_back(new NamedInterface(n, &cls));
        // Linking d, c, b, a, each at the front, makes the ring read d, cd, bcd and finally abcd.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            oxiSetParent(*it, parent);
    }
    ~Family()
    {
        oxiReleaseReference(parent);   // destroys the parent, which destroys the children
        // The fixture still holds each child's creation reference, so the children's memory
        // outlasts their destruction until this point.
        for (NamedInterface* k : kids)
            oxiReleaseReference(k);
    }
    // Maps 'a' to index 0 and 'd' to index 3; other letters have no child.
    NamedInterface* kid(char c) { return kids[static_cast<size_t>(c - 'a')]; }
    // The ring read forward, then backward from the last child.
    std::string forward() const
    {
        std::string s;
        // The loop ends because the last child's next sibling reads as null, even though the
        // children form a ring.
        for (OXInterface* i = oxiGetChildren(parent); i; i = oxiGetNextSibling(i))
            s += nameOf(i);
        return s;
    }
    std::string backward() const
    {
        std::string s;
        // Follows the previous links from the last child, so it can expose a link that was updated
        // in one direction alone.
        for (OXInterface* i = oxiGetLastChild(parent); i; i = oxiGetPreviousSibling(i))
            s += nameOf(i);
        return s;
    }
};

// Turns an expected forward order into the expected backward one.
std::string reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

TEST(OxTree, NewChildGoesToTheFrontAndRingReadsBothWays)
{
    Family f;
    EXPECT_EQ(f.forward(), "abcd");
    EXPECT_EQ(f.backward(), "dcba");
    // The count includes the child it starts from, and null counts as 0.
    EXPECT_EQ(oxiGetNumberOfSiblings(oxiGetChildren(f.parent)), 4);
    EXPECT_EQ(oxiGetNumberOfSiblings(nullptr), 0);
    EXPECT_EQ(oxiGetPreviousSibling(f.kid('a')), nullptr);
    EXPECT_EQ(oxiGetNextSibling(f.kid('d')), nullptr);
    EXPECT_EQ(oxiGetParent(f.kid('c')), f.parent);
}

// One ring operation: op runs on a fresh abcd family, and expected is the forward order it must
// leave.
struct RingCase {
    const char* name;
    std::function<void(Family&)> op;
    const char* expected;
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class OxRingOps : public ::testing::TestWithParam<RingCase> {};

TEST_P(OxRingOps, LeavesTheRingInOrder)
{
    // Built anew for each case, so no case depends on what another did to the ring.
    Family f;
    GetParam().op(f);
    EXPECT_EQ(f.forward(), GetParam().expected);
    EXPECT_EQ(f.backward(), reversed(GetParam().expected)) << "the backward links disagree";
    // For RemoveAll the parent has no first child, so the count is asked of null and must be 0.
    EXPECT_EQ(oxiGetNumberOfSiblings(oxiGetChildren(f.parent)), static_cast<int>(std::string(GetParam().expected).size()));
}

// An insert first takes the child out and then places it: putting a before d goes from abcd to bcd
// to bcad. Cases expecting "abcd" cover operations that are refused or that ask for the place the
// child already has.
INSTANTIATE_TEST_SUITE_P(
    Ox, OxRingOps,
    ::testing::Values(
        RingCase{"MoveLastToFront", [](Family& f) { oxiMoveInFrontOfSiblings(f.kid('d')); }, "dabc"},
        RingCase{"MoveMiddleToFront", [](Family& f) { oxiMoveInFrontOfSiblings(f.kid('c')); }, "cabd"},
        RingCase{"MoveFirstToFront", [](Family& f) { oxiMoveInFrontOfSiblings(f.kid('a')); }, "abcd"},
        RingCase{"InsertBeforeHead", [](Family& f) { oxiInsertBeforeSibling(f.kid('c'), f.kid('a')); }, "cabd"},
        RingCase{"InsertBeforeLast", [](Family& f) { oxiInsertBeforeSibling(f.kid('a'), f.kid('d')); }, "bcad"},
        RingCase{"InsertBeforeNext", [](Family& f) { oxiInsertBeforeSibling(f.kid('b'), f.kid('c')); }, "abcd"},
        RingCase{"InsertAfterLast", [](Family& f) { oxiInsertAfterSibling(f.kid('a'), f.kid('d')); }, "bcda"},
        RingCase{"InsertAfterHead", [](Family& f) { oxiInsertAfterSibling(f.kid('d'), f.kid('a')); }, "adbc"},
        RingCase{"InsertAfterPrevious", [](Family& f) { oxiInsertAfterSibling(f.kid('c'), f.kid('b')); }, "abcd"},
        RingCase{"InsertAfterItself", [](Family& f) { oxiInsertAfterSibling(f.kid('b'), f.kid('b')); }, "abcd"},
        RingCase{"RemoveHead", [](Family& f) { oxiRemoveSibling(f.kid('a')); }, "bcd"},
        RingCase{"RemoveMiddle", [](Family& f) { oxiRemoveSibling(f.kid('c')); }, "abd"},
        RingCase{"RemoveThenInsertBefore",
                 [](Family& f) {
                     // Leaves abc with d unlinked; the insert then has to link d in again, which
                     // gives adbc.
                     oxiRemoveSibling(f.kid('d'));
                     oxiInsertBeforeSibling(f.kid('d'), f.kid('b'));
                 },
                 "adbc"},
        RingCase{"RemoveAll",
                 [](Family& f) {
                     // Runs over the kids vector and not over the ring, because a removed child no
                     // longer has a next sibling to follow.
                     for (NamedInterface* k : f.kids)
                         oxiRemoveSibling(k);
                 },
                 ""},
        RingCase{"ParentUnderChildRefused", [](Family& f) { oxiInsertBeforeSibling(f.parent, f.kid('a')); }, "abcd"},
        RingCase{"SetParentNullUnlinks", [](Family& f) { oxiSetParent(f.kid('b'), nullptr); }, "acd"},
        RingCase{"SetParentSameKeepsPlace", [](Family& f) { oxiSetParent(f.kid('c'), f.parent); }, "abcd"}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST(OxTree, RemovedSiblingHasNoParentAndInsertGivesTheSiblingsParent)
{
    Family f;
    oxiRemoveSibling(f.kid('b'));
    EXPECT_EQ(oxiGetParent(f.kid('b')), nullptr);
    EXPECT_EQ(oxiGetNextSibling(f.kid('b')), nullptr);
    // No parent is passed: b takes it from c. The ring goes from acd to acbd.
    oxiInsertAfterSibling(f.kid('b'), f.kid('c'));
    EXPECT_EQ(oxiGetParent(f.kid('b')), f.parent);
    EXPECT_EQ(f.forward(), "acbd");
}

TEST(OxTree, MovingAcrossParentsTakesTheNewRing)
{
    Family f, g;
    // Taking a from one family and placing it in the other updates both rings and the child's
    // parent in a single call.
    oxiInsertAfterSibling(f.kid('a'), g.kid('b'));
    EXPECT_EQ(f.forward(), "bcd");
    EXPECT_EQ(oxiGetParent(f.kid('a')), g.parent);
    std::string s;
    for (OXInterface* i = oxiGetChildren(g.parent); i; i = oxiGetNextSibling(i))
        s += nameOf(i);
    // The second a is the one that moved; both families use the same names.
    EXPECT_EQ(s, "abacd");
}

TEST(OxTree, SetParentRefusesCyclesAndDestroyedParents)
{
    Family f;
    NamedInterface* grand = new NamedInterface("g", &f.cls);
    // The chain is now p, a, g from the top down, so placing p under g would close a loop.
    oxiSetParent(grand, f.kid('a'));
    oxiSetParent(f.parent, grand);   // would make a cycle
    EXPECT_EQ(oxiGetParent(f.parent), nullptr);
    // An interface is refused as its own parent too, again without an exception.
    oxiSetParent(f.parent, f.parent);
    EXPECT_EQ(oxiGetParent(f.parent), nullptr);

    NamedInterface* dead = new NamedInterface("x", &f.cls);
    // Destroyed but not yet freed, since the creation reference is still held; that makes it
    // possible to offer it as a parent.
    dead->destroy(OXClient::external());
    oxiSetParent(f.kid('b'), dead);
    // The refusal comes before any unlinking, so b keeps its old parent.
    EXPECT_EQ(oxiGetParent(f.kid('b')), f.parent);
    oxiReleaseReference(dead);
    oxiReleaseReference(grand);
}

TEST(OxTree, SetParentOfALiveInterfaceSendsRemovedAddedChanged)
{
    Family f, g;
    Journal j;
    // All three write to one journal, which makes the order between different listeners testable.
    RecordingListener onOld("old", &j), onNew("new", &j), onChild("child", &j);
    f.parent->addListener(&onOld, f.parent, &objectChildRemovedEvent);
    g.parent->addListener(&onNew, g.parent, &objectChildAddedEvent);
    f.kid('b')->addListener(&onChild, f.kid('b'), &objectParentChangedEvent);

    oxiSetParent(f.kid('b'), g.parent);   // still new: silent
    EXPECT_TRUE(j.empty());
    oxiSetParent(f.kid('b'), f.parent);
    oxiActivate(f.kid('b'));
    // Drops what the activation itself reported, so that the comparison below sees the relinking
    // alone.
    j.clear();
    oxiSetParent(f.kid('b'), g.parent);
    // Each entry reads tag, event, source and related interface. The old parent hears first, then
    // the new one, and the child last, when the move is complete.
    EXPECT_EQ(j, (Journal{"old objectChildRemovedEvent p b", "new objectChildAddedEvent p b",
                          "child objectParentChangedEvent b p"}));
    EXPECT_EQ(nameOf(oxiGetChildren(g.parent)), "b");
}

TEST(OxTree, ActivateSendsChildAddedToParentThenParentChangedOnce)
{
    Family f;
    Journal j;
    RecordingListener onParent("parent", &j), onKid("kid", &j);
    f.parent->addListener(&onParent, f.parent, &objectChildAddedEvent);
    f.kid('c')->addListener(&onKid, nullptr, &objectParentChangedEvent);
    EXPECT_EQ(oxiGetState(f.kid('c')), oxSTATE_NEW);
    oxiActivate(f.kid('c'));
    EXPECT_EQ(oxiGetState(f.kid('c')), oxSTATE_LIVE);
    oxiActivate(f.kid('c'));   // already live: nothing
    // The child's entry has no related interface here, unlike after a change of parent, because
    // activation leaves it where it was.
    EXPECT_EQ(j, (Journal{"parent objectChildAddedEvent p c", "kid objectParentChangedEvent c"}));
    j.clear();
    // Called directly, it sends both events again, with no check that they were already sent by
    // the activation.
    f.kid('c')->notifyChildAddedAndParentChanged();
    EXPECT_EQ(j.size(), 2u);
}

// Visitor for oxiToEachSibling; data must point to a std::string, to which each child's name is
// appended.
void collectName(OXInterface* child, void* data) { static_cast<std::string*>(data)->append(nameOf(child)); }

// Its address is passed as a GObject pointer purely as a marker. The visitor casts it back to this
// type before reading it.
struct ObjectTag {
    char c;
};

TEST(OxTree, VisitorsWalkChildrenAndSurviveChangesDuringTheWalk)
{
    Family f;
    std::string seen;
    oxiToEachSibling(f.parent, collectName, &seen);
    EXPECT_EQ(seen, "abcd");

    // Objects: b and d have none; forward and backward.
    ObjectTag ta{'a'}, tc{'c'};
    f.kid('a')->setObject(reinterpret_cast<GObject*>(&ta));
    f.kid('c')->setObject(reinterpret_cast<GObject*>(&tc));
    std::string objs;
    // Captures nothing, so it can be passed as a plain function pointer; the result string travels
    // through data.
    auto visit = [](GObject* o, void* data) {
        static_cast<std::string*>(data)->push_back(reinterpret_cast<ObjectTag*>(o)->c);
    };
    oxiToEachSiblingObject(f.parent, visit, &objs);
    // Children without an object are skipped, so the visitor does not have to expect null.
    EXPECT_EQ(objs, "ac");
    objs.clear();
    oxiToEachSiblingObjectBackward(f.parent, visit, &objs);
    EXPECT_EQ(objs, "ca");

    // A visitor that destroys the next child and unlinks itself: the walk skips
    // the destroyed one and nothing dangles.
    struct Ctx {
        Family* f;
        std::string seen;
    } ctx{&f, ""};
    // At a, the visitor destroys b and unlinks a; the walk goes on to c, which destroys d and
    // unlinks itself. The walk therefore cannot rely on the links of the child it has just
    // visited.
    oxiToEachSibling(
        f.parent,
        [](OXInterface* child, void* data) {
            auto* c = static_cast<Ctx*>(data);
            c->seen += nameOf(child);
            // Has to come before the child is unlinked, since an unlinked child has no next
            // sibling.
            if (OXInterface* next = oxiGetNextSibling(child))
                next->destroy(OXClient::external());
            oxiSetParent(child, nullptr);
        },
        &ctx);
    EXPECT_EQ(ctx.seen, "ac");
    // a and c were unlinked by the visitor, b and d by their destruction.
    EXPECT_EQ(f.forward(), "");
}

}  // namespace
