// ishandle, delete, reset, setappdata, rmappdata, copyobj and findobj through
// their gateways, over gizmos and the bare classes of the object model.
#include "builtins_support.h"

#include <set>

#include "objects/bridge/oxd.h"
#include "objects/commonprops.h"
#include "platform/sv.h"

using namespace bitest;

namespace {

// The handle is read before the delete because g must not be dereferenced afterwards. What comes
// back is a number that once named an object and no longer does, which the tests use as their
// stale handle.
double deletedHandle()
{
    GObject* g = makeGizmo();
    const double h = g->header.handle;
    oxdDeleteObject(g);
    return h;
}

// Gateways answer with doubles or with handle objects, so anything that is not already double is
// converted first and the tests can compare plain handle numbers. Elements come out in storage
// order, column by column.
std::vector<double> doublesOf(const nxArray* a)
{
    std::vector<double> v;
    const nxArray* d = nxIsDouble(a) ? a : nxCreateConvertedCopy(a, nxDOUBLE_CLASS);
    for (size_t i = 0; i < nxGetNumberOfElements(d); ++i)
        v.push_back(nxGetPr(d)[i]);
    return v;
}

// Follows the sibling chain from the first child, so the vector keeps the order in which the
// object model links the children. The copyobj tree test relies on that order.
std::vector<GObject*> childrenOf(GObject* o)
{
    std::vector<GObject*> v;
    for (OXInterface* c = oxiGetChildren(o->oxi); c; c = oxiGetNextSibling(c))
        v.push_back(oxiGetObject(c));
    return v;
}

// An object without a tag gives a null pointer. Turning it into "" lets callers build a
// std::string from the result or compare it as text.
const char* tagOf(GObject* o) { return ggo_Tag(o) ? ggo_Tag(o) : ""; }

} // namespace

TEST(BuiltinsObjects, Ishandle)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double gone = deletedHandle();
    nxArray* grid = nxCreateDoubleMatrix(2, 2);
    // Storage runs down the columns, so elements 0 to 3 are (1,1), (2,1), (1,2) and (2,2). The
    // answer has the same shape, which is why f[i] below speaks for element i of the grid.
    nxGetPr(grid)[0] = a->header.handle;
    nxGetPr(grid)[1] = gone;
    nxGetPr(grid)[2] = 0;   // the root
    nxGetPr(grid)[3] = 12345.5;
    {
        Call c(pxIshandle, 1, {grid});
        ASSERT_TRUE(nxIsLogical(c.out()));
        ASSERT_EQ(nxGetM(c.out()), 2u);
        ASSERT_EQ(nxGetN(c.out()), 2u);
        const nxLogical* f = nxGetLogicals(c.out());
        EXPECT_TRUE(f[0]);
        EXPECT_FALSE(f[1]);
        EXPECT_TRUE(f[2]);
        EXPECT_FALSE(f[3]);
    }
    {
        // An empty input keeps its shape: 0-by-3 in, 0-by-3 logical out, not a 0-by-0.
        Call c(pxIshandle, 1, {nxCreateDoubleMatrix(0, 3)});
        EXPECT_TRUE(nxIsLogical(c.out()));
        EXPECT_EQ(nxGetM(c.out()), 0u);
        EXPECT_EQ(nxGetN(c.out()), 3u);
    }
    {
        // Text is no error here. It is judged element by element, so two characters give two false
        // answers.
        Call c(pxIshandle, 1, {str("ab")});
        ASSERT_EQ(nxGetNumberOfElements(c.out()), 2u);
        EXPECT_FALSE(nxGetLogicals(c.out())[0]);
        EXPECT_FALSE(nxGetLogicals(c.out())[1]);
    }
    {
        GObject* b = makeGizmo();
        // The vector has to be built while both gizmos are alive. Deleting b afterwards leaves an
        // element whose object is gone, and that element must answer false without disturbing its
        // neighbour.
        nxArray* objects = oxdHandlesToInterfaceVector(hrow({a, b}));
        oxdDeleteObject(b);
        Call c(pxIshandle, 1, {objects});
        ASSERT_EQ(nxGetNumberOfElements(c.out()), 2u);
        EXPECT_TRUE(nxGetLogicals(c.out())[0]);
        EXPECT_FALSE(nxGetLogicals(c.out())[1]);
    }
    // Message 15 is the one for too few inputs and message 2 the one for too many. The other tests
    // use message 1 for too many outputs.
    EXPECT_EQ(callError(pxIshandle, 1, {}), nxGetNumberedMessage(15));
    EXPECT_EQ(callError(pxIshandle, 1, {num(0), num(0)}), nxGetNumberedMessage(2));
    oxdDeleteObject(a);
}

TEST(BuiltinsObjects, DeleteSkipsHandlesThatNameNothing)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    GObject* b = makeGizmo();
    GObject* c = makeGizmo();
    // The numbers are saved now because the pointers are useless after the call. The checks below
    // look each handle up again and expect null.
    const double ha = a->header.handle, hb = b->header.handle, hc = c->header.handle;
    { Call d(pxDeleteBuiltin, 0, {row({ha, deletedHandle(), hb}), num(hc)}); }
    // The stale handle stands between ha and hb, so finding hb deleted proves that the loop went
    // on past it. hc arrives in a second argument, which shows that every argument is worked
    // through.
    EXPECT_EQ(handle2pointer(ha), nullptr);
    EXPECT_EQ(handle2pointer(hb), nullptr);
    EXPECT_EQ(handle2pointer(hc), nullptr);

    GObject* d = makeGizmo();
    const double hd = d->header.handle;
    // Elements are handled in order: hd is deleted first, then 0, the root, raises the error.
    // Nothing is rolled back, so hd stays deleted.
    EXPECT_EQ(callError(pxDeleteBuiltin, 0, {row({hd, 0})}), "Root object may not be deleted");
    EXPECT_EQ(handle2pointer(hd), nullptr) << "earlier elements stay deleted";
    EXPECT_NE(get_root_object(), nullptr);
    EXPECT_EQ(callError(pxDeleteBuiltin, 0, {}), nxGetNumberedMessage(15));
    // hd is already stale here and would merely be skipped, so the error can come from nothing but
    // the requested output.
    EXPECT_EQ(callError(pxDeleteBuiltin, 1, {num(hd)}), nxGetNumberedMessage(1));
}

TEST(BuiltinsObjects, Reset)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    { Call c(pxSet, 0, {hrow({a}), str("Width"), num(9), str("Label"), str("x")}); }
    { Call c(pxReset, 0, {row({})}); }
    // An empty list is accepted and resets nothing, so the 9 set above must survive.
    EXPECT_EQ(dataOf(a)->width, 9);
    { Call c(pxReset, 0, {hrow({a})}); }
    // 0.5 and "untitled" are the values a new gizmo starts with. Other tests read the same two
    // defaults, so changing them in the gizmo class affects those as well.
    EXPECT_EQ(dataOf(a)->width, 0.5);
    EXPECT_STREQ(dataOf(a)->label, "untitled");
    // Interrupts are switched on first so that a gateway which turned them off and failed to
    // restore them would show up in the check after the errors. The state found here is put back
    // at the end.
    const bool enabled = utSetInterruptEnabled(true);
    const std::string invalid = "Invalid argument -- please use a valid object handle";
    EXPECT_EQ(callError(pxReset, 0, {str("x")}), invalid);
    EXPECT_EQ(callError(pxReset, 0, {num(deletedHandle())}), invalid);
    // The number of elements counts, not the number of distinct objects: the same gizmo given
    // twice is refused.
    EXPECT_EQ(callError(pxReset, 0, {hrow({a, a})}), invalid);
    EXPECT_EQ(callError(pxReset, 0, {}), nxGetNumberedMessage(15));
    EXPECT_EQ(callError(pxReset, 1, {hrow({a})}), nxGetNumberedMessage(1));
    EXPECT_TRUE(utIsInterruptEnabled()) << "restored after every error";
    utSetInterruptEnabled(enabled);
    oxdDeleteObject(a);
}

TEST(BuiltinsObjects, ApplicationDataRoundTrip)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    { Call c(pxSetappdata, 0, {hrow({a}), str("first"), num(1)}); }
    nxArray* before = nullptr;
    {
        Call g(pxGet, 1, {hrow({a}), str("ApplicationData")});
        // The answer is kept beyond the Call's scope, so it can be compared after the next
        // setappdata. If that call wrote into the stored struct in place, this copy would read 2
        // instead of 1.
        before = nxCreateSharedCopy(g.out());
    }
    { Call c(pxSetappdata, 0, {hrow({a}), str("first"), num(2)}); }
    { Call c(pxSetappdata, 0, {hrow({a}), str("second"), str("two")}); }
    EXPECT_EQ(nxGetScalar(nxGetField(before, 0, "first")), 1) << "an earlier answer is not changed";
    {
        Call g(pxGet, 1, {hrow({a}), str("ApplicationData")});
        ASSERT_TRUE(nxIsStruct(g.out()));
        // Setting a name that exists replaces its value, while a new name adds a field. After the
        // three calls the struct holds first = 2 and second = "two".
        EXPECT_EQ(nxGetScalar(nxGetField(g.out(), 0, "first")), 2);
        EXPECT_EQ(textOf(nxGetField(g.out(), 0, "second")), "two");
    }
    { Call c(pxRmappdata, 0, {hrow({a}), str("first")}); }
    {
        Call g(pxGet, 1, {hrow({a}), str("ApplicationData")});
        // A field number of -1 means there is no such field. With "first" removed, "second" is the
        // one field left.
        EXPECT_EQ(nxGetFieldNumber(g.out(), "first"), -1);
        EXPECT_EQ(nxGetNumberOfFields(g.out()), 1);
    }
    // A name of 32 characters is one too long. The message quotes it cut to 31, so the expected
    // text is built from a separate, shorter string.
    const std::string longName(32, 'n');
    const std::string cut(31, 'n');
    const bool enabled = utSetInterruptEnabled(true);
    // Arguments are built by a function, not stored as arrays, so each row gets new arrays and its
    // own deleted handle just before its call. The missing field row depends on "first" having
    // been removed above.
    const struct {
        const char* what;
        nxGateway gateway;
        std::function<std::vector<nxArray*>()> args;
        std::string error;
    } rows[] = {
        {"setappdata name not text", pxSetappdata, [&] { return std::vector<nxArray*>{hrow({a}), num(3), num(1)}; },
         "Invalid gizmo user property: ''"},
        {"setappdata name of 32 characters", pxSetappdata,
         [&] { return std::vector<nxArray*>{hrow({a}), str(longName.c_str()), num(1)}; },
         "Invalid gizmo user property: '" + cut + "'"},
        {"setappdata of a deleted handle", pxSetappdata,
         [&] { return std::vector<nxArray*>{num(deletedHandle()), str("x"), num(1)}; }, "Invalid object handle"},
        {"setappdata of two handles", pxSetappdata,
         [&] { return std::vector<nxArray*>{hrow({a, a}), str("x"), num(1)}; }, "Invalid object handle"},
        {"setappdata with two arguments", pxSetappdata, [&] { return std::vector<nxArray*>{hrow({a}), str("x")}; },
         nxGetNumberedMessage(15)},
        {"rmappdata of a missing field", pxRmappdata, [&] { return std::vector<nxArray*>{hrow({a}), str("first")}; },
         "Invalid gizmo user property: 'first'"},
        {"rmappdata name not text", pxRmappdata, [&] { return std::vector<nxArray*>{hrow({a}), num(1)}; },
         "Invalid gizmo user property: ''"},
        {"rmappdata with three arguments", pxRmappdata,
         [&] { return std::vector<nxArray*>{hrow({a}), str("x"), num(1)}; }, nxGetNumberedMessage(2)},
    };
    // Interrupts were switched on before the loop, so each row also checks that its error exit
    // left them on.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(callError(r.gateway, 0, r.args()), r.error);
        EXPECT_TRUE(utIsInterruptEnabled());
    }
    {
        // With property errors silent a bad name changes nothing.
        goPropertyErrorModeScope silent(0);
        // Both calls would raise an error outside this scope, as the rows above show: one names a
        // missing field, the other gives a number as the name. Here they must simply return.
        Call c(pxRmappdata, 0, {hrow({a}), str("nothere")});
        Call d(pxSetappdata, 0, {hrow({a}), num(1), num(1)});
    }
    {
        Call g(pxGet, 1, {hrow({a}), str("ApplicationData")});
        // Still just "second": neither silent call added or removed a field.
        EXPECT_EQ(nxGetNumberOfFields(g.out()), 1);
    }
    utSetInterruptEnabled(enabled);
    nxDestroyArray(before);
    oxdDeleteObject(a);
}

TEST(BuiltinsObjects, CopyobjPairsObjectsWithParents)
{
    setUp();
    nxCallContext context;
    // Both lines start under ax[0], so ax[1] and ax[2] hold no children until the first copyobj
    // call.
    GObject* ax[3] = {make(AXES_object), make(AXES_object), make(AXES_object)};
    GObject* l1 = make(LINE_object, ax[0]);
    GObject* l2 = make(LINE_object, ax[0]);
    sgo_Tag(l1, "one");
    {
        // A single object is paired with every parent, so one line and three axes give three
        // copies, returned as a 3-by-1 column in the order of the parents.
        Call c(pxCopyobj, 1, {hrow({l1}), hrow({ax[0], ax[1], ax[2]})});
        const std::vector<double> made = doublesOf(c.out());
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(nxGetM(c.out()), 3u);
        for (size_t i = 0; i < 3; ++i) {
            GObject* copy = handle2pointer(made[i]);
            ASSERT_NE(copy, nullptr);
            // The handle must name a new object, not the source, and the copy carries the source's
            // tag. Its state must be live by the time the gateway returns.
            EXPECT_NE(copy, l1);
            EXPECT_EQ(goParentObject(copy), ax[i]);
            EXPECT_STREQ(tagOf(copy), "one");
            EXPECT_EQ(oxiGetState(copy->oxi), oxSTATE_LIVE);
        }
    }
    const bool enabled = utSetInterruptEnabled(true);
    const std::string sizes = "Matrix sizes must match when both arguments are not scalar";
    // Two objects against three parents can be neither paired one to one nor expanded, since
    // neither side is a single element.
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({l1, l2}), hrow({ax[0], ax[1], ax[2]})}), sizes);
    // The first pair, l1 with ax[1], would be valid on its own. The stale second parent must be
    // noticed before any copy is made, or the child count of ax[1] checked at the end would be 2.
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({l1, l2}), row({ax[1]->header.handle, deletedHandle()})}),
              "Invalid handle");
    // The numbers in brackets are positions in the arguments, counted from 1. Here the first pair,
    // axes into axes, is the one refused.
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({ax[1], l1}), hrow({ax[2], ax[0]})}),
              "Object axes[1] can not be a child of parent axes[1]");
    // The single line is used for both parents, so the object is line[1] in either pair, while the
    // refused parent is the second element and is reported as line[2].
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({l1}), hrow({ax[0], l2})}),
              "Object line[1] can not be a child of parent line[2]");
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({l1})}), nxGetNumberedMessage(15));
    EXPECT_EQ(callError(pxCopyobj, 2, {hrow({l1}), hrow({ax[1]})}), nxGetNumberedMessage(1));
    {
        // No objects to copy is not an error. The answer is an empty array, not a missing output.
        Call c(pxCopyobj, 1, {row({}), hrow({ax[1]})});
        ASSERT_NE(c.out(), nullptr);
        EXPECT_EQ(nxGetNumberOfElements(c.out()), 0u);
    }
    EXPECT_TRUE(utIsInterruptEnabled()) << "restored after every error";
    utSetInterruptEnabled(enabled);
    // The one child is the copy from the first call. Several of the later calls named ax[1] as a
    // parent too, so an extra child would mean that one of them had started copying before it
    // failed.
    EXPECT_EQ(childrenOf(ax[1]).size(), 1u) << "failed calls made no copies";
    for (GObject* a : ax)
        oxdDeleteObject(a);
}

TEST(BuiltinsObjects, CopyobjCopiesTheTreeInOrderWithoutUnserializableChildren)
{
    setUp();
    nxCallContext context;
    // The tree is menu with children kept1, dropped and kept2, and grandchild below kept1. The
    // dropped item is created between the kept ones so that leaving it out must not disturb their
    // order.
    GObject* menu = make(UIMENU_object);
    GObject* kept1 = make(UIMENU_object, menu);
    GObject* dropped = make(UIMENU_object, menu);
    GObject* kept2 = make(UIMENU_object, menu);
    GObject* grandchild = make(UIMENU_object, kept1);
    sgo_Tag(kept1, "k1");
    sgo_Tag(kept2, "k2");
    sgo_Tag(grandchild, "g");
    sgo_Serializable(dropped, false);
    GObject* target = make(UIMENU_object);
    Call c(pxCopyobj, 1, {hrow({menu}), hrow({target})});
    GObject* copy = handle2pointer(doublesOf(c.out()).at(0));
    ASSERT_NE(copy, nullptr);
    // The expected order is read from the source tree, not written down, so the test does not
    // depend on whether new children are linked at the front or at the back.
    const auto original = childrenOf(menu);
    const auto copied = childrenOf(copy);
    ASSERT_EQ(copied.size(), 2u);
    // Same stacking order as the source's serializable children.
    std::vector<std::string> originalTags, copiedTags;
    for (GObject* o : original)
        if (ggo_Serializable(o))
            originalTags.push_back(tagOf(o));
    for (GObject* o : copied)
        copiedTags.push_back(tagOf(o));
    EXPECT_EQ(copiedTags, originalTags);
    // For the same reason the copy of kept1 is found by its tag and not by a fixed index. The size
    // check above makes both indices valid.
    GObject* k1copy = copied[0] == nullptr ? nullptr : (std::string(tagOf(copied[0])) == "k1" ? copied[0] : copied[1]);
    // The grandchild arrives below the copy of its own parent, so the copy goes deeper than one
    // level.
    ASSERT_EQ(childrenOf(k1copy).size(), 1u);
    EXPECT_STREQ(tagOf(childrenOf(k1copy)[0]), "g");
    oxdDeleteObject(menu);
    oxdDeleteObject(target);
}

TEST(BuiltinsObjects, CopyobjOfAClassThatCannotBeAChild)
{
    setUp();
    nxCallContext context;
    GObject* g = makeGizmo();
    GObject* ax = make(AXES_object);
    // The class of the object, not just that of the parent, decides whether a pair is allowed. The
    // message names both classes with their positions.
    EXPECT_EQ(callError(pxCopyobj, 1, {hrow({g}), hrow({ax})}),
              "Object gizmo[1] can not be a child of parent axes[1]");
    oxdDeleteObject(g);
    oxdDeleteObject(ax);
}

TEST(BuiltinsObjects, FindobjQueries)
{
    setUp();
    nxCallContext context;
    // The tree is top with children m1 and m2, and m3 below m1. Tags are "x" on m1 and m3, "y" on
    // m2 and none on top, so each query below selects a different set.
    GObject* top = make(UIMENU_object);
    GObject* m1 = make(UIMENU_object, top);
    GObject* m2 = make(UIMENU_object, top);
    GObject* m3 = make(UIMENU_object, m1);
    sgo_Tag(m1, "x");
    sgo_Tag(m3, "x");
    sgo_Tag(m2, "y");
    // Results go into a set, so these checks ignore the order in which objects are found and would
    // not notice one reported twice.
    auto found = [&](std::vector<nxArray*> args) {
        Call c(pxFindobj, 1, std::move(args));
        std::set<double> s;
        for (double h : doublesOf(c.out()))
            s.insert(h);
        return s;
    };
    const double t = top->header.handle, h1 = m1->header.handle, h2 = m2->header.handle, h3 = m3->header.handle;
    // Without criteria the answer is the start object and everything below it.
    EXPECT_EQ(found({num(t)}), (std::set<double>{t, h1, h2, h3}));
    EXPECT_EQ(found({num(t), str("Tag"), str("x")}), (std::set<double>{h1, h3}));
    // "flat" limits the search to the start objects themselves, and its case does not matter.
    EXPECT_EQ(found({num(t), str("FLAT")}), (std::set<double>{t}));
    EXPECT_EQ(found({row({h1, h2}), str("flat"), str("Tag"), str("y")}), (std::set<double>{h2}));
    EXPECT_EQ(found({num(t), str("Tag"), str("x"), str("-or"), str("Tag"), str("y")}),
              (std::set<double>{h1, h2, h3}));
    // The untagged top counts as not having the tag "x", so it is found together with m2.
    EXPECT_EQ(found({num(t), str("-not"), str("Tag"), str("x")}), (std::set<double>{t, h2}));
    // The start is at depth 0, m1 and m2 at depth 1 and m3 at depth 2. A limit of 1 therefore
    // leaves out m3, although its tag matches.
    EXPECT_EQ(found({num(t), str("-depth"), num(1), str("Tag"), str("x")}), (std::set<double>{h1}));
    // An explicit empty list finds nothing. It does not fall back to a search from the root, as a
    // call without a start does below.
    EXPECT_EQ(found({row({})}), (std::set<double>{}));
    {
        // Results are double handles (an N-by-1 column) while DoubleHandles is on.
        Call c(pxFindobj, 1, {num(t), str("Tag"), str("x")});
        EXPECT_TRUE(nxIsDouble(c.out()));
        EXPECT_EQ(nxGetN(c.out()), 1u);
    }
    {
        // A framework handle object as the start.
        nxArray* start = oxdHandlesToInterfaceVector(hrow({m1}));
        // The start object is tested too, so m1 appears beside its child m3.
        EXPECT_EQ(found({start}), (std::set<double>{h1, h3}));
    }
    {
        // From the root: the root itself is found, and none of these menus (no figure holds them).
        const auto all = found({str("Tag"), str("x")});
        EXPECT_EQ(all.count(h1), 0u);
        // With no start given, "flat" leaves just the root, whose handle is 0.
        EXPECT_EQ(found({str("flat")}), (std::set<double>{0}));
    }
    EXPECT_EQ(callError(pxFindobj, 2, {num(t)}), nxGetNumberedMessage(1));
    oxdDeleteObject(top);
}

TEST(BuiltinsObjects, WithoutDoubleHandlesResultsAreHandleObjects)
{
    setUp();
    nxCallContext context;
    // The feature is registered here, with the value 1, if nothing has done so yet, because its
    // value is switched below.
    if (!svIsFeatureRegistered("DoubleHandles"))
        svRegisterFeature("DoubleHandles", 1, nullptr, nullptr);
    GObject* top = make(UIMENU_object);
    GObject* child = make(UIMENU_object, top);
    GObject* target = make(UIMENU_object);
    sgo_Tag(child, "c");
    // Results change form from here until the value is set back to 1. Tests that read answers as
    // double handles depend on that last step.
    svSetFeatureValue("DoubleHandles", 0);
    {
        Call c(pxFindobj, 1, {hrow({top}), str("Tag"), str("c")});
        ASSERT_TRUE(nxIsA(c.out(), "handle"));
        ASSERT_EQ(nxGetNumberOfElements(c.out()), 1u);
        // With handle objects there is no number to compare, so identity is checked through the
        // interface pointer of the object.
        EXPECT_EQ(oxHandleObjectGetInterface(c.out(), 0), static_cast<OXInterface*>(child->oxi));
    }
    {
        Call c(pxCopyobj, 1, {hrow({child}), hrow({target})});
        ASSERT_TRUE(nxIsA(c.out(), "handle"));
        EXPECT_EQ(nxGetM(c.out()), 1u);
        // The copy is reached through its interface as well. Its parent must be the target, not
        // the source's parent top.
        EXPECT_EQ(oxiGetParent(oxHandleObjectGetInterface(c.out(), 0)), static_cast<OXInterface*>(target->oxi));
    }
    svSetFeatureValue("DoubleHandles", 1);
    oxdDeleteObject(top);
    oxdDeleteObject(target);
}
