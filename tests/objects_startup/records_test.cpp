// Object records: class numbers in registration order, construction defaults,
// class function tables and their warnings, deletion order, and the guard
// against a DeleteFcn that keeps creating objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/forward_calls.h"
#include "objects/root.h"
#include "platform/wm/callback.h"
#include "test_support.h"

namespace {

// Checks object records through the library's own calls: what a new object holds, what class
// tables answer, and what happens to a tree when it is deleted. Tests that hang objects under the
// root run between pxInitialize and pxTerminate; those that need one bare object or block do
// without. The Deletion tests install a host function, delete a parent and let the library call
// back into it; that function records events or changes the tree through the globals below. It
// receives the text stored in the callback, so the string "DeleteFcn" made here is what the host
// functions log or compare. The host is removed before pxTerminate.
MCallback* someCallback()
{
    nxCallContext context;
    return MatrixToMCallback(nxCreateString("DeleteFcn"));
}

// A row's index is the class number it must have: HObject is 0, GObject 1, figure 2, and root, the
// last of 18 rows, 17. A class inserted in the middle of the registration order shifts the numbers
// after it and has to be inserted at the same place here.
TEST(ClassRegistration, NumbersFollowTheOrder)
{
    GObject* o = newGObject();   // the first construction registers every class
    struct Row {
        const char* name;
        int32_t number;
        const char* parent;
    };
    // Row holds the numbers by value, so the table is filled after the construction above has
    // registered the classes. uitoggletool is the one row whose parent is neither HObject nor
    // GObject.
    const Row rows[] = {
        {"HObject", HObject_class, nullptr},     {"GObject", GObject_class, "HObject"},
        {"figure", FIGURE_object, "GObject"},    {"uimenu", UIMENU_object, "GObject"},
        {"uicontrol", UICONTROL_object, "GObject"}, {"axes", AXES_object, "GObject"},
        {"text", TEXT_object, "GObject"},        {"line", LINE_object, "GObject"},
        {"patch", PATCH_object, "GObject"},      {"surface", SURFACE_object, "GObject"},
        {"rectangle", RECTANGLE_object, "GObject"}, {"light", LIGHT_object, "GObject"},
        {"image", IMAGE_object, "GObject"},      {"uicontextmenu", UICONTEXTMENU_object, "GObject"},
        {"uitoolbar", UITOOLBAR_object, "GObject"}, {"uipushtool", UIPUSHTOOL_object, "GObject"},
        {"uitoggletool", UITOGGLETOOL_object, "uipushtool"}, {"root", ROOT_object, "GObject"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].number, static_cast<int32_t>(i));
        EXPECT_STREQ(utGetClassName(rows[i].number), rows[i].name);
        int32_t parent = utGetClassParent(rows[i].number);
        if (rows[i].parent) {
            EXPECT_STREQ(utGetClassName(parent), rows[i].parent);
        } else {
            // A null parent name in the table stands for parent number -1; only HObject, the top
            // of the hierarchy, has it.
            EXPECT_EQ(parent, -1);
        }
        // Rows 0 and 1, HObject and GObject, are left out of the framework check, which covers the
        // classes from figure on.
        if (i >= 2) {
            EXPECT_NE(pxGetPXClass(rows[i].number), nullptr) << "published in the framework";
        }
    }
    EXPECT_EQ(hoGetClass(o), GObject_class);
    HO_Delete(o);
}

TEST(Construction, Defaults)
{
    GObject* o = newGObject();
    EXPECT_EQ(o->propOps, &goHOPropertyOps);
    // The comparison is for equality, so a new default flag fails here until it is added to the
    // list.
    EXPECT_EQ(o->flags, goFLAG_VISIBLE | goFLAG_HITTEST | goFLAG_SELECTIONHIGHLIGHT | goFLAG_CLIPPING);
    EXPECT_EQ(o->handleVisibility, 0);
    EXPECT_EQ(o->interruptible, 1);
    EXPECT_EQ(o->serializable, 1);
    EXPECT_EQ(o->busyAction, 0);
    EXPECT_EQ(o->uiContextMenu, -1.0);
    // NaN compares unequal even to itself, so the unset limits are tested with isnan and not with
    // EXPECT_EQ.
    for (double v : o->dataLimits)
        EXPECT_TRUE(std::isnan(v));
    for (double v : o->posLimits)
        EXPECT_TRUE(std::isnan(v));
    ASSERT_NE(o->applicationData, nullptr);
    EXPECT_TRUE(nxIsStruct(o->applicationData));
    EXPECT_EQ(nxGetNumberOfElements(o->applicationData), 1u);
    EXPECT_EQ(nxGetArrayScope(o->applicationData), 0) << "persistent";
    // The lookup has to work both ways: handle to object here, and below from object to interface
    // and back to the same object.
    EXPECT_EQ(handle2pointer(o->header.handle), o);
    EXPECT_NE(o->header.handle, std::floor(o->header.handle)) << "a slot handle";
    // An ASSERT, because the lines below pass the interface on; a null one ends the test here.
    ASSERT_NE(o->oxi, nullptr);
    EXPECT_EQ(oxiGetObject(o->oxi), o);
    EXPECT_EQ(oxiGetState(o->oxi), oxSTATE_NEW);
    EXPECT_EQ(goHandleToInterface(o->header.handle), o->oxi);
    EXPECT_EQ(o->classFcns, goFallbackClassFcns());
    // The handle is copied out first, because the object's memory must not be read after
    // HO_Delete. Both lookups then have to forget the number.
    double h = o->header.handle;
    HO_Delete(o);
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(goHandleToInterface(h), nullptr);
}

// One function slot of a class table: the call that reaches it and the warning expected when the
// slot was not filled. A std::function is used because one of the lambdas captures a rectangle.
struct SlotCase {
    const char* name;
    std::function<void(GObject*)> call;
    const char* text;   // "%s" for the class name
};

// Puts the class name into a SlotCase text, which must contain exactly one %s. With "line",
// "Render fcn not set for %s object" becomes "Render fcn not set for line object". Text beyond 255
// characters would be cut off.
std::string format(const char* text, const char* cls)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, text, cls);
    return buffer;
}

TEST(ClassFcns, DefaultsWarnWithTheClassName)
{
    pxInitialize();
    GObject* line = makeObject(LINE_object, get_root_object());
    const GOClassFcns* own = ggo_classfcns(line);   // the line's real table frees its data at the end
    // The test owns this table. It may be freed only once the line no longer points to it, which
    // is why the line gets other tables before the utFree at the end.
    GOClassFcns* t = newClassFcnTable();
    sgo_classfcns(line, t);
    Rect r{0, 0, 10, 10};
    // Where a call returns something, the lambda also checks the neutral answer, null or false.
    // The ObjectInRect lambda holds r by reference, so r has to be declared before the table and
    // outlive it.
    const SlotCase cases[] = {
        {"Transform", [](GObject* o) { EXPECT_EQ(GO_Transform(o, 0, nullptr), nullptr); },
         "Transform fcn not set for %s object"},
        {"ObjectInRect", [&](GObject* o) { EXPECT_FALSE(GO_ObjectInRect(o, &r)); },
         "ObjectInRect fcn not set for %s object"},
        {"ComputeNormals", [](GObject* o) { GO_ComputeNormals(o); }, "ComputeNormals fcn not set for %s object"},
        {"Render", [](GObject* o) { GO_RenderObject(o); }, "Render fcn not set for %s object"},
        {"ZbufferRender", [](GObject* o) { GO_ZbufferRender(o, nullptr, nullptr); },
         "Zbuffer Renderer fcn not set for %s object"},
        {"OkToRender", [](GObject* o) { EXPECT_FALSE(GO_OkToRender(o, 1)); }, "OkToRender fcn not set for %s object"},
        {"GetSubobjPoly", [](GObject* o) { EXPECT_EQ(GO_GetSubobjPoly(o, 0, nullptr), nullptr); },
         "GetSubobjPoly fcn not set for %s object"},
    };
    for (const SlotCase& c : cases) {
        // A fresh log for each case, so that a count of one means this call warned once, whatever
        // the earlier cases did.
        WarningLog log;
        c.call(line);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], format(c.text, "line"));
    }
    {
        WarningLog log;
        GO_LeaveFigureTree(line);
        GO_EnterFigureTree(line);
        GO_UpdateScreenResolutionTree(line);
        EXPECT_TRUE(log.texts.empty()) << "the figure and resolution slots do nothing by default";
    }
    {
        WarningLog log;
        // Called straight from the table and not by deleting the object, so the line is still
        // there for the checks that follow.
        t->Destroy(line);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], "Destroy fcn not set for line object");
    }
    // The fallback table words its warning for the whole class instead of one slot. Both calls
    // warn, which makes two texts, and ObjectInRect still answers false.
    sgo_classfcns(line, goFallbackClassFcns());
    {
        WarningLog log;
        GO_RenderObject(line);
        EXPECT_FALSE(GO_ObjectInRect(line, &r));
        ASSERT_EQ(log.texts.size(), 2u);
        EXPECT_EQ(log.texts[0], "functions not set for line objects");
    }
    // The real table goes back before pxTerminate, because that is when the line is destroyed and
    // its data freed.
    sgo_classfcns(line, own);
    pxTerminate();
    utFree(t);
}

// Only replacing one callback by another warns. The first Destroy and the first Write setter are
// silent, the second of each warns, and clearing with nullptr is silent too: five calls, two
// warnings.
TEST(ClassFcns, StompedNativeCallbacksWarn)
{
    GObject* o = newGObject();
    WarningLog log;
    sgo_DestroyCallback(o, [](GObject*) {});
    EXPECT_TRUE(log.texts.empty());
    sgo_DestroyCallback(o, [](GObject*) {});
    sgo_WriteCallback(o, [](GObject*, const char*, FILE*) {});
    sgo_WriteCallback(o, [](GObject*, const char*, FILE*) {});
    sgo_WriteCallback(o, nullptr);
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[0], "Someone else's GObject DestroyCallback just got stomped");
    EXPECT_EQ(log.texts[1], "Someone else's GObject WriteCallback just got stomped");
    HO_Delete(o);
}

// Filled by the two recorders below in the order they run. The deletion-order test compares the
// whole vector, so it has to be empty when that test starts.
std::vector<std::string> gEvents;
std::string tagOf(GObject* o) { return o->tag ? o->tag : "?"; }
void recordDeleteFcn(GObject* o, const char* name) { gEvents.push_back(std::string(name) + ":" + tagOf(o)); }
void recordDestroy(GObject* o) { gEvents.push_back("destroy:" + tagOf(o)); }

// Makes an object that reports both stages of its deletion: the DeleteFcn through the host, and
// the destroy callback directly. The tag is a heap copy stored in the object and is what
// identifies it in gEvents.
GObject* tagged(int32_t cls, GObject* parent, const char* tag)
{
    GObject* o = makeObject(cls, parent);
    o->tag = utStrdup(tag);
    o->deleteFcn = someCallback();
    sgo_DestroyCallback(o, recordDestroy);
    return o;
}

// The expected list shows the walk: fig and ax run their DeleteFcns on the way down, then l2 is
// finished completely before l1 starts, and ax and fig are destroyed on the way back up. A
// DeleteFcn can therefore still see its object's children, while a destroy callback runs after
// they are gone.
TEST(Deletion, DeleteFcnParentFirstDestroyChildrenFirst)
{
    pxInitialize();
    installCppHost(recordDeleteFcn);
    GObject* fig = tagged(FIGURE_object, get_root_object(), "fig");
    GObject* ax = tagged(AXES_object, fig, "ax");
    GObject* l1 = tagged(LINE_object, ax, "l1");
    GObject* l2 = tagged(LINE_object, ax, "l2");   // the first child now
    // Saved before the deletion, since the four pointers are dead afterwards and only the numbers
    // can still be looked up.
    std::vector<double> handles = {fig->header.handle, ax->header.handle, l1->header.handle, l2->header.handle};
    oxdDeleteObject(fig);
    const std::vector<std::string> expected = {
        "DeleteFcn:fig", "DeleteFcn:ax", "DeleteFcn:l2", "destroy:l2", "DeleteFcn:l1",
        "destroy:l1",    "destroy:ax",   "destroy:fig"};
    EXPECT_EQ(gEvents, expected);
    for (double h : handles)
        EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(oxiGetChildren(get_root_object()->oxi), nullptr);
    installCppHost(nullptr);
    pxTerminate();
}

// The object being deleted in the two tests below. Each sets it before it deletes anything,
// because the host functions compare against it.
GObject* gParent = nullptr;
int gCreated = 0;
// Replaces a dying child by a new one that has a DeleteFcn of its own, so the number of children
// does not fall. The parent itself is skipped, or its own DeleteFcn would add a child as well.
void makeAnotherChild(GObject* o, const char* name)
{
    if (std::string(name) != "DeleteFcn" || o == gParent)
        return;
    ++gCreated;
    GObject* kid = makeObject(LINE_object, gParent);
    kid->deleteFcn = someCallback();
}

// With three children, three deletions create three replacements, so three objects are still left.
// At that point the library warns once and strips the remaining DeleteFcns; the replacements then
// go without calling the host, and gCreated stays at 3.
TEST(Deletion, DeleteFcnThatKeepsCreatingChildrenIsStopped)
{
    pxInitialize();
    installCppHost(makeAnotherChild);
    gParent = makeObject(AXES_object, get_root_object());
    for (int i = 0; i < 3; ++i)
        makeObject(LINE_object, gParent)->deleteFcn = someCallback();
    double h = gParent->header.handle;
    WarningLog log;
    oxdDeleteObject(gParent);
    EXPECT_EQ(handle2pointer(h), nullptr);
    EXPECT_EQ(gCreated, 3) << "after as many deletions as there were children the DeleteFcns are gone";
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Too many objects created while deleting axes children;\n"
                            "removing DeleteFcn of all descendants to prevent infinite loop");
    installCppHost(nullptr);
    pxTerminate();
}

// Starts a second deletion of the parent from inside the first one, while its children are being
// removed.
void deleteTheParent(GObject* o, const char* name)
{
    if (std::string(name) == "DeleteFcn" && o != gParent && gParent)
        oxdDeleteObject(gParent);
}

// The nested deletion must neither loop nor leave anything behind: the parent's handle and those
// of the three children have to resolve to null afterwards.
TEST(Deletion, DeleteFcnDeletingTheParentBeingEmptied)
{
    pxInitialize();
    installCppHost(deleteTheParent);
    gParent = makeObject(AXES_object, get_root_object());
    double hp = gParent->header.handle;
    std::vector<double> kids;
    for (int i = 0; i < 3; ++i) {
        GObject* k = makeObject(LINE_object, gParent);
        k->deleteFcn = someCallback();
        kids.push_back(k->header.handle);
    }
    oxdDeleteObject(gParent);
    EXPECT_EQ(handle2pointer(hp), nullptr);
    for (double k : kids)
        EXPECT_EQ(handle2pointer(k), nullptr);
    installCppHost(nullptr);
    pxTerminate();
}

// For a count of 4 the block holds 12 values: x at 0 to 3, y at 4 to 7, z at 8 to 11. Reading all
// 12 through x relies on that layout.
TEST(SubobjPolys, OneBlockOfThreeCoordinates)
{
    SubobjPoly* p = newSubobjPoly(4);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->y, p->x + 4);
    EXPECT_EQ(p->z, p->x + 8);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p->x[i], 0.0);
    freeSubobjPoly(p);
    // A count of zero still gives a structure to free, but without a coordinate block.
    SubobjPoly* e = newSubobjPoly(0);
    EXPECT_EQ(e->x, nullptr);
    freeSubobjPoly(e);
}

} // namespace

#include "objects/classproptable.h"
#include "objects/commonrecords.h"

namespace {

// Compared by position, because the order is not alphabetical: BusyAction follows DeleteFcn.
TEST(CommonRecords, TwentyOneInOrderAndMergedIntoTheRootTable)
{
    const char* names[kCommonRecordCount] = {
        "BeingDeleted", "ButtonDownFcn", "Children", "Clipping", "CreateFcn", "DeleteFcn",
        "BusyAction", "HandleVisibility", "HelpTopicKey", "HitTest", "Interruptible", "Parent",
        "Selected", "SelectionHighlight", "Serializable", "Tag", "Type", "UIContextMenu",
        "UserData", "ApplicationData", "Visible"};
    for (int i = 0; i < kCommonRecordCount; ++i)
        EXPECT_STREQ(goCommonRecords[i].name, names[i]);
    pxInitialize();
    ClassPropTable* t = rootClassTable();
    ASSERT_TRUE(goClassPropTableIsValid(t));
    // 23 own records and 21 common ones make 44, so the merge neither drops a record nor adds one.
    EXPECT_EQ(t->count, kRootOwnRecordCount + kCommonRecordCount);
    // The record is named "Type", so this lookup also shows that the search ignores case.
    PropRecord* type = goClassPropTableFind(t, "type");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->enumStrs, nullptr) << "every construction installs the class-name table";
    EXPECT_STREQ(utEnumStrs_EnumValue_to_string(type->enumStrs, ROOT_object), "root");
    EXPECT_STREQ(utEnumStrs_EnumValue_to_string(type->enumStrs, LINE_object), "line");
    PropRecord* appdata = goClassPropTableFind(t, "ApplicationData");
    ASSERT_NE(appdata, nullptr);
    // The initialiser is cleared once it has run, and its result, a struct array, stays in
    // factoryPointer.
    EXPECT_EQ(appdata->factoryInit, nullptr) << "factory initialisers run when the table is built";
    ASSERT_NE(appdata->factoryPointer, nullptr);
    EXPECT_TRUE(nxIsStruct(static_cast<nxArray*>(appdata->factoryPointer)));
    pxTerminate();
}

} // namespace
