// Handle objects and graphics objects, handle values for the host with the
// feature "DoubleHandles" on and off, encoded handles inside cells and
// structures, deleting the objects a host value names, and the bridge's
// listeners under re-entrant use (run these under the sanitizer build too).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtin_children.h"
#include "objects/bridge/pxpropinfo.h"
#include "objects/valuetypes.h"
#include "objects_startup/test_support.h"
#include "platform/sv.h"
#include "probe_class.h"

namespace {

class BridgeValues : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // Some tests end with the feature at 0, so it is set to 1 again before each test and no
        // test depends on the one before.
        svSetFeatureValue("DoubleHandles", 1);
    }
};

// ---- handles --------------------------------------------------------------------------------------

TEST_F(BridgeValues, ObjectToHostValueRoundTripsInBothHandleForms)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        svSetFeatureValue("DoubleHandles", on);
        nxArray* value = GObject_to_Matrix(fig);
        if (on) {
            ASSERT_TRUE(nxIsDouble(value));
            EXPECT_EQ(nxGetScalar(value), fig->header.handle);
            // A double is refused here even though it names a live figure. Matrix_to_GObject below
            // takes both forms, so the two functions are not interchangeable.
            EXPECT_EQ(oxdHandleObjectToGObject(value), nullptr);   // not a handle object
        } else {
            ASSERT_TRUE(oxIsHandleObject(value));
            EXPECT_EQ(oxHandleObjectGetInterface(value), fig->oxi);
            EXPECT_EQ(oxdHandleObjectToGObject(value), fig);
        }
        // Either form resolves as a graphics object for the value types.
        EXPECT_EQ(Matrix_to_GObject(value), fig);
        // A null object gives a 0-by-0 double in both modes, never an empty handle object.
        nxArray* none = GObject_to_Matrix(nullptr);
        EXPECT_TRUE(nxIsDouble(none));
        EXPECT_EQ(nxGetM(none), 0u);
        EXPECT_EQ(nxGetN(none), 0u);
    }
    oxdDeleteObject(fig);
}

TEST_F(BridgeValues, HandleListsInBothForms)
{
    GObject* root = get_root_object();
    GObject* a = makeObject(FIGURE_object, root);
    GObject* b = makeObject(FIGURE_object, root);
    // The middle number names no object. With live handles on both sides, the checks below show
    // that it keeps its place and is not dropped.
    const double handles[] = {a->header.handle, 12345.5, b->header.handle};
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        svSetFeatureValue("DoubleHandles", on);
        nxArray* empty = Handles_to_Matrix(nullptr, 0);
        EXPECT_TRUE(nxIsDouble(empty));
        EXPECT_EQ(nxGetM(empty), 0u);
        // An empty list is 0 by 1, a column with no rows, unlike the 0-by-0 value for a null
        // object.
        EXPECT_EQ(nxGetN(empty), 1u);
        nxArray* list = Handles_to_Matrix(handles, 3);
        EXPECT_EQ(nxGetM(list), 3u);
        EXPECT_EQ(nxGetN(list), 1u);
        EXPECT_EQ(oxIsHandleObject(list), on == 0);
        // Handle objects are turned back into doubles so that the same checks serve both modes.
        // Only the unresolved entry differs: a list of doubles keeps 12345.5 as given, while a
        // handle object yields -1.
        nxArray* doubles = on ? list : oxHandleObjectToDoubles(list);
        EXPECT_EQ(nxGetPr(doubles)[0], a->header.handle);
        EXPECT_EQ(nxGetPr(doubles)[1], on ? 12345.5 : -1.0);   // does not resolve: a null entry
        EXPECT_EQ(nxGetPr(doubles)[2], b->header.handle);
        if (!on) {
            size_t count = 0;
            GObject** objects = oxdHandleObjectsToGObjects(list, &count);
            ASSERT_EQ(count, 3u);
            EXPECT_EQ(objects[0], a);
            EXPECT_EQ(objects[1], nullptr);
            EXPECT_EQ(objects[2], b);
            // The caller frees the returned array with nxFree. The objects it points to are not
            // the caller's to free this way.
            nxFree(objects);
        }
    }
    nxArray* h = nxCreateDoubleMatrix(1, 2);
    // b is placed before a, so the result must follow the order of the input and not the order in
    // which the figures were made.
    nxGetPr(h)[0] = b->header.handle;
    nxGetPr(h)[1] = a->header.handle;
    nxArray* vector = oxdHandlesToInterfaceVector(h);
    ASSERT_TRUE(oxIsHandleObject(vector));
    EXPECT_EQ(oxHandleObjectGetInterface(vector, 0), b->oxi);
    EXPECT_EQ(oxHandleObjectGetInterface(vector, 1), a->oxi);
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

TEST_F(BridgeValues, EncodedHandlesInsideCellsAndStructs)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    GObject* gone = makeObject(FIGURE_object, root);
    OXInterfaceVector pair;
    pair.add(fig->oxi);
    pair.add(gone->oxi);
    // Both handle objects are made while the two figures are alive. Deleting one afterwards leaves
    // the pair with an entry that no longer stands for an object.
    nxArray* handles = oxInterfacesToHandleObject(pair);
    nxArray* single = oxInterfaceToHandleObject(fig->oxi);
    oxdDeleteObject(gone);   // an interface that is no longer a live graphics object

    const double mark = oxdHandleMark();
    uint64_t bits;
    // The mark is compared as a bit pattern, since an equality test on doubles would accept any
    // value that merely compares equal. memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &mark, sizeof bits);
    EXPECT_EQ(bits, 0x7e7868608bf02a05ull);

    nxArray* inner = nxCreateCellMatrix(1, 1);
    // The same handle object goes into this cell and into the structure below, so each container
    // gets a duplicate of its own.
    nxSetCell(inner, 0, nxDuplicateArray(single));
    nxArray* cell = nxCreateCellMatrix(1, 3);
    nxSetCell(cell, 0, nxDuplicateArray(handles));
    nxSetCell(cell, 1, nxCreateString("text"));
    // The outer cell thus holds a handle array, a text and another cell with a handle in it, so
    // encoding has to descend more than one level and leave other values alone.
    nxSetCell(cell, 2, inner);
    const char* fields[] = {"h", "n"};
    nxArray* s = nxCreateStructMatrix(1, 1, 2, fields);
    nxSetField(s, 0, "h", nxDuplicateArray(single));
    nxSetField(s, 0, "n", nxCreateDoubleScalar(4));

    nxArray* encodedCell = oxdEncodeHandleObjects(cell);
    ASSERT_NE(encodedCell, cell);   // a copy
    nxArray* e0 = nxGetCell(encodedCell, 0);
    ASSERT_TRUE(oxdIsEncodedHandleArray(e0));
    // Two handles become a two-row complex array. The real part carries the handle, with -1 for
    // the deleted figure, and the imaginary part carries the mark.
    EXPECT_EQ(nxGetM(e0), 2u);
    EXPECT_EQ(nxGetPr(e0)[0], fig->header.handle);
    EXPECT_EQ(nxGetPr(e0)[1], -1.0);
    EXPECT_EQ(nxToStdString(nxGetCell(encodedCell, 1)), "text");
    // The first step reaches the inner cell and the second its only element, which must be encoded
    // as well.
    nxArray* e2 = nxGetCell(nxGetCell(encodedCell, 2), 0);
    ASSERT_TRUE(oxdIsEncodedHandleArray(e2));
    EXPECT_EQ(nxGetPr(e2)[0], fig->header.handle);
    EXPECT_TRUE(oxIsHandleObject(nxGetCell(cell, 0)));   // the original is untouched

    nxArray* encodedStruct = oxdEncodeHandleObjects(s);
    ASSERT_TRUE(nxIsStruct(encodedStruct));
    EXPECT_TRUE(oxdIsEncodedHandleArray(nxGetField(encodedStruct, 0, "h")));
    EXPECT_FALSE(oxdIsEncodedHandleArray(nxGetField(encodedStruct, 0, "n")));
    EXPECT_EQ(nxGetScalar(nxGetField(encodedStruct, 0, "n")), 4.0);

    // Other values are handed back themselves; a complex array is encoded
    // handles only when every element carries the mark.
    nxArray* plain = nxCreateDoubleScalar(1);
    // The pointers are compared, not the contents. A caller may get its own array back and so must
    // not assume that the result is a new one to free.
    EXPECT_EQ(oxdEncodeHandleObjects(plain), plain);
    nxArray* z = nxCreateDoubleMatrix(1, 2, nxCOMPLEX);
    // Only the first element is marked at this point, so the array still counts as ordinary
    // complex data.
    nxGetPi(z)[0] = mark;
    EXPECT_FALSE(oxdIsEncodedHandleArray(z));
    nxGetPi(z)[1] = mark;
    EXPECT_TRUE(oxdIsEncodedHandleArray(z));
    oxdDeleteObject(fig);
}

// ---- deletion ---------------------------------------------------------------------------------------

TEST_F(BridgeValues, DeleteStopsAtTheRootAndKeepsEarlierDeletions)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    GObject* other = makeObject(FIGURE_object, root);
    GObject* axes = makeObject(AXES_object, other);
    // The handle is saved now because fig must not be read once the figure has been deleted.
    const double figHandle = fig->header.handle;
    OXInterfaceVector v;
    // The order is the point of the test: fig is deleted, root raises the error, and axes after it
    // is never reached. The deletion is neither undone nor carried on past the error.
    v.add(fig->oxi);
    v.add(root->oxi);
    v.add(axes->oxi);
    nxArray* value = oxInterfacesToHandleObject(v);
    EXPECT_EQ(errorOf([&] { oxdDeleteHandleObjects(value); }), "Root object may not be deleted");
    EXPECT_EQ(handle2pointer(figHandle), nullptr);
    EXPECT_EQ(handle2pointer(axes->header.handle), axes);
    EXPECT_EQ(get_root_object(), root);
    // Double handles are accepted too.
    nxArray* d = nxCreateDoubleScalar(axes->header.handle);
    oxdDeleteHandleObjects(d);
    // The axes was the only child made under other, so a count of zero shows that the double
    // handle deleted it.
    EXPECT_EQ(testhelpers::madeChildren(other), 0);
    oxdDeleteObject(other);
}

// ---- listeners -----------------------------------------------------------------------------------------

struct Calls {
    std::vector<std::string> log;
    // A callback gets only a void pointer, so the listeners it acts on travel in this struct. A
    // callback that deletes one also clears the pointer here, so that the test does not delete it
    // again.
    OXListener* self = nullptr;
    OXListener* other = nullptr;
    GObject* nested = nullptr;
};

void logChild(PXInterface*, void* data, void*, int) { static_cast<Calls*>(data)->log.push_back("child"); }

void deleteSelf(PXInterface*, void* data, void*, int)
{
    auto* c = static_cast<Calls*>(data);
    c->log.push_back("self");
    // The listener is deleted while its own callback is still running. The next line is sound
    // because c belongs to the test and not to the listener.
    oxdDeleteListener(c->self);
    c->self = nullptr;
}

void deleteOther(PXInterface*, void* data, void*, int)
{
    auto* c = static_cast<Calls*>(data);
    c->log.push_back("first");
    oxdDeleteListener(c->other);
    c->other = nullptr;
}

TEST_F(BridgeValues, ListenerDeletedDuringItsOwnEventHearsNothingMore)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    Calls calls;
    // calls.self is filled in when the add returns. That has to happen before the first child is
    // made, since the callback deletes whatever self points to.
    calls.self = oxdAddChildAddedListener(fig->oxi, deleteSelf, &calls);
    PXChildListener* after = oxdAddChildAddedListener(fig->oxi, logChild, &calls);
    GObject* a = makeObject(AXES_object, fig);
    GObject* b = makeObject(AXES_object, fig);
    // The first child reaches both listeners in the order they were added. The second reaches only
    // the one that is left.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"self", "child", "child"}));
    oxdDeleteListener(after);
    // Deleting a null listener is allowed and does nothing.
    oxdDeleteListener(nullptr);
    oxdDeleteObject(a);
    oxdDeleteObject(b);
    oxdDeleteObject(fig);
}

TEST_F(BridgeValues, ListenerDeletedByAnEarlierOneInTheSameDispatchIsNotCalled)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    Calls calls;
    PXChildListener* first = oxdAddChildAddedListener(fig->oxi, deleteOther, &calls);
    // This listener comes second, so it is still waiting its turn when the first one deletes it.
    // The dispatch must notice this and not call a freed listener.
    calls.other = oxdAddChildAddedListener(fig->oxi, logChild, &calls);
    GObject* a = makeObject(AXES_object, fig);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"first"}));
    // Only the first listener is deleted here; the callback has already deleted the other.
    oxdDeleteListener(first);
    oxdDeleteObject(a);
    oxdDeleteObject(fig);
}

// Adds a child from inside the child-added event (a nested dispatch to the same
// listener) and deletes itself in the nested call: freed once the outer call returns.
void nestedDeleteSelf(PXInterface* source, void* data, void*, int)
{
    auto* c = static_cast<Calls*>(data);
    c->log.push_back("depth " + std::to_string(c->log.size()));
    // A log of one entry marks the outer call. Making the axes raises the event again at once, and
    // the nested call logs "depth 1", finds two entries, skips this block and deletes the
    // listener.
    if (c->log.size() == 1) {
        c->nested = makeObject(AXES_object, oxiGetObject(source));   // the test deletes it
        // Two entries already here show that the nested call ran to its end inside makeObject. The
        // outer call of the same listener is still active, so its memory must last until this call
        // returns.
        EXPECT_EQ(c->log.size(), 2u);
        return;
    }
    oxdDeleteListener(c->self);
    c->self = nullptr;
}

TEST_F(BridgeValues, DeletionInANestedDispatchWaitsForTheOutermostReturn)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    Calls calls;
    calls.self = oxdAddChildAddedListener(fig->oxi, nestedDeleteSelf, &calls);
    GObject* a = makeObject(AXES_object, fig);
    // One child made by the test gives two entries, as the second comes from the child made inside
    // the callback.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"depth 0", "depth 1"}));
    EXPECT_EQ(calls.self, nullptr);
    GObject* b = makeObject(AXES_object, fig);   // the listener is gone
    EXPECT_EQ(calls.log.size(), 2u);
    for (GObject* o : {a, b, calls.nested})
        oxdDeleteObject(o);
    oxdDeleteObject(fig);
}

void detachAndAdd(PXInterface* source, void* data, void*, int)
{
    auto* c = static_cast<Calls*>(data);
    c->log.push_back("detach");
    // Detaching stops the events but keeps the listener alive, so the test can attach the same one
    // again later.
    oxdDetachChildAddedListener(source, static_cast<PXChildListener*>(c->self));
    // The check keeps the logger to a single one: when the detached listener is attached again and
    // called, it must not add another.
    if (!c->other)
        c->other = oxdAddChildAddedListener(source, logChild, c);
}

TEST_F(BridgeValues, DetachedAndNewListenersTakeEffectAtTheNextEvent)
{
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    Calls calls;
    auto* listener = oxdAddChildAddedListener(fig->oxi, detachAndAdd, &calls);
    calls.self = listener;
    GObject* a = makeObject(AXES_object, fig);
    GObject* b = makeObject(AXES_object, fig);
    // The first child is heard only by the listener that detaches itself, as the logger added
    // during that event must wait. The second child is heard only by the logger.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"detach", "child"}));
    oxdAttachChildAddedListener(fig->oxi, listener);
    GObject* c = makeObject(AXES_object, fig);
    EXPECT_EQ(calls.log.size(), 4u);   // detach (adds nothing more), child
    oxdDeleteListener(listener);
    oxdDeleteListener(calls.other);
    for (GObject* o : {a, b, c})
        oxdDeleteObject(o);
    oxdDeleteObject(fig);
}

void destroySourceInPreSet(PXInterface* source, void* data, void*, int)
{
    static_cast<Calls*>(data)->log.push_back("pre");
    // This destroys the object whose property is just being set, so the code that raised the event
    // must not touch the object afterwards.
    oxdDeleteObject(oxiGetObject(source));
}

void logPostSet(PXInterface*, void* data, void*, int) { static_cast<Calls*>(data)->log.push_back("post"); }

TEST_F(BridgeValues, PreSetListenerThatDestroysTheObjectEndsTheSet)
{
    GObject* o = makeProbe();
    Calls calls;
    // These listeners take no data when they are added. The data belongs to the object and is
    // handed to the callback for each event on it.
    oxdSetListenerData(o->oxi, &calls);
    PXPropertySetListener* pre = oxdAddPreSetListener(o->oxi, "Level", destroySourceInPreSet);
    PXPropertySetListener* post = oxdAddPostSetListener(o->oxi, "Level", logPostSet);
    PXInterface* iface = o->oxi;
    // The set destroys o, so its interface pointer is saved and a reference taken beforehand. The
    // reference keeps the interface readable for the state check below, and o itself is not used
    // again.
    oxiGetReference(iface);
    oxdSetDouble(iface, 5.0, probeInfo("Level"), nullptr);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"pre"}));
    // Neither the post-set listener nor the probe has logged anything, so the set stopped before
    // it reached the property.
    EXPECT_TRUE(probeLog().entries.empty());
    EXPECT_GE(oxiGetState(iface), oxSTATE_DESTROYED);
    oxiReleaseReference(iface);
    oxdDeleteListener(pre);
    oxdDeleteListener(post);
}

void countPreGet(PXInterface*, void* data, void*, int) { ++*static_cast<int*>(data); }

TEST_F(BridgeValues, PropertyListenersHearEveryObjectOfTheClassWithData)
{
    GObject* a = makeProbe();
    GObject* b = makeProbe();
    int countA = 0;
    // Added through a's interface, the listener still hears reads on b. Whether the callback runs
    // depends on the data of the object being read.
    PXPropertyListener* listener = oxdAddPreGetListener(a->oxi, "Level", countPreGet);
    // An unknown property name still gives a listener object, one with no registrations, and it
    // has to be deleted like the others.
    PXPropertyListener* missing = oxdAddPreGetListener(a->oxi, "NoSuchProperty", countPreGet);
    oxdSetListenerData(a->oxi, &countA);
    EXPECT_EQ(oxdGetListenerData(a->oxi), &countA);
    EXPECT_EQ(oxdGetDouble(a->oxi, probeInfo("Level"), nullptr), 1.0);
    EXPECT_EQ(oxdGetDouble(b->oxi, probeInfo("Level"), nullptr), 1.0);   // no data: skipped
    EXPECT_EQ(countA, 1);
    int countB = 0;
    oxdSetListenerData(b->oxi, &countB);
    oxdGetDouble(b->oxi, probeInfo("Level"), nullptr);
    EXPECT_EQ(countB, 1);
    // Clearing the data silences this object while the listener stays registered, so countA keeps
    // its value of 1.
    oxdSetListenerData(a->oxi, nullptr);
    oxdGetDouble(a->oxi, probeInfo("Level"), nullptr);
    EXPECT_EQ(countA, 1);
    EXPECT_EQ(missing->getNumberOfRegistrations(), 0);
    oxdDeleteListener(listener);
    oxdDeleteListener(missing);
    oxdDeleteObject(a);
    oxdDeleteObject(b);
}

void logDestroyed(PXInterface*, void* data, void*, int) { static_cast<Calls*>(data)->log.push_back("destroyed"); }

TEST_F(BridgeValues, DestroyListenerHearsTheDestroyOnce)
{
    GObject* o = makeProbe();
    Calls calls;
    PXEventListener* listener = oxdAddDestroyListener(o->oxi, logDestroyed, &calls);
    EXPECT_EQ(listener->fPriority, 200);
    oxdDeleteObject(o);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"destroyed"}));
    // The listener outlives the object it was listening to, and whoever added it still has to
    // delete it.
    oxdDeleteListener(listener);
}

TEST_F(BridgeValues, FigureConnectedListenerActsOnceAndFreesItself)
{
    GObject* root = get_root_object();
    // The figure is made without a parent, so the first connection happens only when the test sets
    // one.
    GObject* fig = makeObject(FIGURE_object, nullptr);
    ASSERT_NE(FigureConnectedListener::attach(fig->oxi), nullptr);
    EXPECT_EQ(FigureConnectedListener::liveCount(), 1);
    // Setting the parent raises the event. The listener acts and frees itself inside this call, so
    // no pointer to it may be kept and used later.
    oxiSetParent(fig->oxi, root->oxi);
    EXPECT_EQ(FigureConnectedListener::liveCount(), 0);   // acted and freed
    // Connected again, nothing listens any more and nothing new is made.
    oxiSetParent(fig->oxi, nullptr);
    // Being taken off the root and put back is a second connection. The count below stays at zero,
    // so no new listener was created for it.
    oxiSetParent(fig->oxi, root->oxi);
    EXPECT_EQ(oxiGetParent(fig->oxi), root->oxi);
    EXPECT_EQ(FigureConnectedListener::liveCount(), 0);
    // A figure destroyed before it is connected frees its listener too.
    GObject* lonely = makeObject(FIGURE_object, nullptr);
    // This listener never sees a connection, so the destruction of the figure is the only chance
    // to free it.
    FigureConnectedListener::attach(lonely->oxi);
    EXPECT_EQ(FigureConnectedListener::liveCount(), 1);
    oxdDeleteObject(lonely);
    EXPECT_EQ(FigureConnectedListener::liveCount(), 0);
    oxdDeleteObject(fig);
}

} // namespace
