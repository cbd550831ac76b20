// Start-up and shut-down: the built-in table, the feature switches, the root
// made once, closing all windows and terminating.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/listener_records.h"
#include "objects/root.h"
#include "platform/sv.h"
#include "test_support.h"

namespace {

// Order matters: entry i is compared with pxBuiltinTable[i], so a command inserted in the middle
// of the table must go at the same place here.
const char* const kNames[55] = {
    "contourc", "uigetfile", "uiputfile", "getframe", "movie", "frame2im", "im2frame",
    "loglog", "semilogx", "semilogy", "line", "plot", "plot3", "patch", "fill", "fill3",
    "uisetcolor", "uisetfont", "trmginput", "axes", "hcreate", "hregister", "figure",
    "dragrect", "hittest", "rbbox", "gs_get_buttonmotion", "waitforbuttonpress", "drawnow",
    "image", "light", "rectangle", "selectmoveresize", "surface", "text",
    "u_convert_to_gobject", "uicontextmenu", "uicontrol", "uimenu", "uimenufcn", "uipushtool",
    "uitoggletool", "uitoolbar", "handle2struct", "struct2handle", "setappdata", "rmappdata",
    "copyobj", "findobj", "waitfor", "set", "get", "ishandle", "reset", "delete"};

// The slots each command fills; the rest fill 0-12 and 15-16.
const std::map<std::string, std::set<int>> kOwnPatterns = {
    {"contourc", {0, 1}},
    {"uisetcolor", {0, 3}},
    {"uisetfont", {0, 3, 5}},
    {"gs_get_buttonmotion", {0, 1, 3}},
    {"waitforbuttonpress", {0, 1, 3}},
    {"drawnow", {0, 1, 3}},
    {"hregister", {3}},
    {"trmginput", {0}},
    {"selectmoveresize", {0}},
    {"delete", {0}},
};

// kPxBuiltinCount bounds the loop while kNames has a fixed length of 55, so the two sizes have to
// change together.
TEST(BuiltinTable, NamesOrderAndSlotPatterns)
{
    const std::set<int> usual = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16};
    for (int i = 0; i < kPxBuiltinCount; ++i) {
        const InternalFcnEntry& e = pxBuiltinTable[i];
        SCOPED_TRACE(kNames[i]);
        EXPECT_STREQ(e.name, kNames[i]);
        EXPECT_EQ(e.zero, 0);
        auto own = kOwnPatterns.find(e.name);
        // For example, uisetfont has its own pattern and must fill slots 0, 3 and 5, while plot is
        // not in the map and gets the usual set, which leaves 13 and 14 null.
        const std::set<int>& expected = own != kOwnPatterns.end() ? own->second : usual;
        nxGateway first = nullptr;
        for (int s = 0; s < 17; ++s) {
            // Checks both directions: an expected slot that is null fails, and so does a filled
            // slot that the pattern does not list.
            EXPECT_EQ(e.slots[s] != nullptr, expected.count(s) == 1) << "slot " << s;
            if (e.slots[s]) {
                // The lowest filled slot becomes the reference for the later ones. Slot 0 cannot
                // serve for that, because hregister fills only slot 3.
                if (!first)
                    first = e.slots[s];
                EXPECT_EQ(e.slots[s], first) << "every filled slot holds the one gateway";
            }
        }
    }
}

// The commands whose modules have landed; every other one still names itself as
// not available. A landing module moves its commands here.
const std::set<std::string> kBuiltCommands = {
    "figure", "drawnow", "set", "get", "findobj", "copyobj", "delete", "reset",
    "ishandle", "waitfor", "setappdata", "rmappdata",
    "getframe", "frame2im", "im2frame", "movie",
    "handle2struct", "struct2handle", "axes", "uicontrol",
    "surface", "text", "image", "line", "light",
    "plot", "loglog", "semilogx", "semilogy", "plot3", "fill", "fill3", "patch", "rectangle",
    "uitoolbar", "uipushtool", "uitoggletool"};

// The message is compared whole, so a command that gains a working gateway fails here until its
// name is added to kBuiltCommands.
TEST(BuiltinTable, GatewaysNotBuiltNameThemselves)
{
    for (int i = 0; i < kPxBuiltinCount; ++i) {
        const InternalFcnEntry& e = pxBuiltinTable[i];
        if (kBuiltCommands.count(e.name))
            continue;
        nxGateway g = nullptr;
        // Keeps the first non-null slot and ignores the rest, which is enough because the table
        // test above requires the filled slots of an entry to hold the same gateway.
        for (nxGateway s : e.slots)
            g = g ? g : s;
        std::string expected = std::string("The built-in '") + e.name + "' is not available in this build.";
        nxArray* plhs[1] = {nullptr};
        nxArray* prhs[1] = {nullptr};
        // Both counts are 0, so the gateway has to raise its error without relying on an argument
        // or an output; the one-element arrays only supply valid pointers.
        EXPECT_EQ(errorOf([&] { nxCallGateway(g, 0, plhs, 0, prhs); }), expected);
    }
}

TEST(Startup, RegistersTheBuiltinsWithTheHost)
{
    pxInitialize();
    EXPECT_EQ(nxGetBuiltinCount(), 55u);
    for (const char* name : kNames)
        EXPECT_NE(nxFindBuiltin(name), nullptr) << name;
    pxTerminate();
}

TEST(Startup, RegistrationFailureOnlyWarns)
{
    WarningLog log;
    // Set before pxInitialize, since registration happens inside that call.
    nxSetRegistrationFailureForTest(true);
    pxInitialize();
    // One warning for the whole registration, not one for each of the 55 commands.
    EXPECT_EQ(log.count("PX Built-in Function Registration Failed"), 1u);
    EXPECT_NE(get_root_object(), nullptr) << "start-up goes on";
    pxTerminate();
}

TEST(Startup, TenFeatureSwitchesInOrderWithDefaults)
{
    pxInitialize();
    // Order and values are checked by different routes: names are read by position, values are
    // looked up by name.
    const std::pair<const char*, int> expected[] = {
        {"FigureTools", 1}, {"GetOpenGLInfo", 1}, {"GetOpenGLData", 1}, {"OpenGLMode", 2},
        {"UseGenericOpenGL", 0}, {"ClipLines", 0}, {"NewMovieFormat", 1}, {"CorrectMath", 0},
        {"DoubleHandles", 1}, {"HitTestHonorZ", 1}};
    // ASSERT rather than EXPECT, so that a wrong count stops the test before the loop reads
    // features by index.
    ASSERT_EQ(svGetFeatureCount(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_STREQ(svGetFeatureName(i), expected[i].first);
        EXPECT_EQ(svGetFeatureValue(expected[i].first), expected[i].second) << expected[i].first;
    }
    // The default is 2, so reading back 1 proves that the new value was stored and not merely
    // accepted.
    EXPECT_TRUE(svSetFeatureValue("OpenGLMode", 1)) << "the set hook accepts";
    EXPECT_EQ(svGetFeatureValue("OpenGLMode"), 1);
    pxTerminate();
}

TEST(Root, MadeOnceWithHandleZeroAndLive)
{
    EXPECT_EQ(get_root_object(), nullptr);
    pxInitialize();
    GObject* root = get_root_object();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(hoGetHandle(root), 0.0);
    // Handle 0 is a real handle, not a "no object" value: both lookups must resolve it to the
    // root.
    EXPECT_EQ(handle2figure(0), root);
    EXPECT_EQ(handle2pointer(0), root);
    EXPECT_EQ(hoGetClass(root), ROOT_object);
    EXPECT_STREQ(goClassName(root), "root");
    EXPECT_EQ(oxiGetState(root->oxi), oxSTATE_LIVE);
    // A second creation raises an error instead of returning the existing root, and the next line
    // checks that the refused attempt did not replace it.
    EXPECT_EQ(errorOf([] { newRootObject(); }), "There can BE only ONE root object");
    EXPECT_EQ(get_root_object(), root);
    pxTerminate();
    EXPECT_EQ(get_root_object(), nullptr);
    // The terminating state outlasts pxTerminate itself; it still reads true after the call has
    // returned.
    EXPECT_TRUE(pxIsTerminating());
    EXPECT_EQ(errorOf([] { newRootObject(); }), "There can BE only ONE root object")
        << "the root-made mark is never cleared";
}

TEST(Root, MayNotBeDeletedBeforeTermination)
{
    pxInitialize();
    GObject* root = get_root_object();
    // The refusal must come before anything is torn down, so the root is still registered and
    // still live afterwards.
    EXPECT_EQ(errorOf([&] { oxdDeleteObject(root); }), "Root object may not be deleted");
    EXPECT_EQ(get_root_object(), root);
    EXPECT_EQ(oxiGetState(root->oxi), oxSTATE_LIVE);
    pxTerminate();
}

TEST(Root, FiguresTakeWholeNumbersFromOne)
{
    pxInitialize();
    GObject* f = makeObject(FIGURE_object, get_root_object());
    EXPECT_EQ(hoGetHandle(f), 1.0) << "the root's 0 moved the cursor to 1";
    // f already holds 1, yet this call hands out 2 for it as well; the extra number is given back
    // below before termination.
    EXPECT_EQ(new_figure_handle(f), 2.0) << "whole numbers go on from there";
    destroy_handle(2.0);
    pxTerminate();
}

TEST(CloseAllWindows, NoFiguresAnswersFalse)
{
    pxInitialize();
    // False is not a sign that something stayed open: the next test gets the same answer after its
    // figures have been deleted.
    EXPECT_FALSE(pxCloseAllWindows());
    pxTerminate();
}

TEST(CloseAllWindows, DeletesFiguresWhoseCloseRequestFailsAndOtherChildren)
{
    pxInitialize();
    GObject* root = get_root_object();
    // Only the handle numbers are kept, because the objects are gone after the close and their
    // pointers could no longer be read. A deleted handle looks up as null.
    double h1 = makeObject(FIGURE_object, root)->header.handle;
    double h2 = makeObject(AXES_object, root)->header.handle;   // not a figure: deleted
    double h3 = makeObject(FIGURE_object, root)->header.handle;
    EXPECT_FALSE(pxCloseAllWindows());
    EXPECT_EQ(handle2pointer(h1), nullptr);
    EXPECT_EQ(handle2pointer(h2), nullptr);
    EXPECT_EQ(handle2pointer(h3), nullptr);
    EXPECT_EQ(oxiGetChildren(root->oxi), nullptr);
    pxTerminate();
}

TEST(CloseAllWindows, ChildWithoutObjectIsSteppedPastOnce)
{
    // Regression: a child interface without a graphics object must not make the
    // walk revisit it forever.
    pxInitialize();
    GObject* root = get_root_object();
    // An interface made directly, with no graphics object behind it. The walk has nothing to
    // delete here but must still reach the figure, and the bare child stays linked to the root.
    OXInterface* bare = new OXInterface();
    oxiSetParent(bare, root->oxi);
    double f = makeObject(FIGURE_object, root)->header.handle;
    EXPECT_FALSE(pxCloseAllWindows());
    EXPECT_EQ(handle2pointer(f), nullptr);
    EXPECT_EQ(oxiGetChildren(root->oxi), bare);
    // Unlinked before its reference is released, so the root does not list a released interface
    // when pxTerminate takes the tree down.
    oxiSetParent(bare, nullptr);
    oxiReleaseReference(bare);
    pxTerminate();
}

// File-scope because the listener is a plain function with nowhere to keep a count. Nothing resets
// it, so the test relies on it starting at 0.
int gUpdates = 0;
void onUpdate(double, double) { ++gUpdates; }

TEST(DatabaseUpdated, CommitClearsTheFlagThenFiresOnce)
{
    markDatabaseUpdated();       // no root: nothing
    commitAllDatabaseUpdates();
    pxInitialize();
    UpdateListener* l = newUpdateListener(onUpdate);
    addDatabaseUpdateListener(l);
    commitAllDatabaseUpdates();
    EXPECT_EQ(gUpdates, 0) << "nothing was marked";
    markDatabaseUpdated();
    // The mark is a flag, not a counter: two marks followed by one commit give one call, and the
    // commit after that gives none.
    markDatabaseUpdated();
    commitAllDatabaseUpdates();
    EXPECT_EQ(gUpdates, 1);
    commitAllDatabaseUpdates();
    EXPECT_EQ(gUpdates, 1);
    // Taken off the root's list before it is deleted, so the list never holds a pointer to a freed
    // listener.
    removeListenerFromList(rootData(get_root_object())->updateListeners, l);
    deleteUpdateListener(l);
    pxTerminate();
}

TEST(Terminate, DeletesTheWholeTree)
{
    pxInitialize();
    GObject* root = get_root_object();
    GObject* fig = makeObject(FIGURE_object, root);
    GObject* ax = makeObject(AXES_object, fig);
    // Copied while the objects exist; fig and ax must not be dereferenced after pxTerminate.
    double hf = fig->header.handle, ha = ax->header.handle;
    makeObject(LINE_object, ax);
    pxTerminate();
    EXPECT_EQ(handle2pointer(hf), nullptr);
    EXPECT_EQ(handle2pointer(ha), nullptr);
    EXPECT_EQ(handle2figure(0), nullptr);
}

} // namespace
