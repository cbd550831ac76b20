// The figure's built-in menu bar and toolbar made from their files by the
// structure worker: what the worker makes of the two kept structures under a
// figure, the gate that keeps figures at the structures until the menu and
// toolbar classes are built, and, with the gate forced open, the figure's
// lists following MenuBar and ToolBar (and surviving a CreateFcn that deletes
// the figure).
//
// String callbacks run through a small C++ host: "deletefigure" deletes the
// figure of the callback object, "menubarnone" sets its MenuBar to none,
// "count" counts its runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_errors.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/forward_calls.h"
#include "objects/propengine.h"
#include "objects/treestruct.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/wm/callback.h"
#include "object_tree_helpers.h"

namespace {

using treetest::callbackObject;
using treetest::objectCount;
using treetest::childrenOf;

int gCount = 0;

void evalString(const char* code)
{
    const std::string text = code ? code : "";
    if (text == "deletefigure") {
        GObject* object = callbackObject();
        if (GObject* f = object ? get_parent_figure(object) : nullptr)
            oxdDeleteObject(f);
    } else if (text == "count") {
        ++gCount;
    } else if (text == "menubarnone") {
        GObject* object = callbackObject();
        if (GObject* f = object ? get_parent_figure(object) : nullptr) {
            nxArray* none = nxCreateString("none");
            GO_Set(f, "MenuBar", none);
            nxDestroyArray(none);
        }
    }
}

class BuiltinToolFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        pxInitialize();
        gCount = 0;
    }
    void TearDown() override
    {
        builtinToolClassesForceForTest(false);
        pxCloseAllWindows();
        pxTerminate();
    }

    // A hidden figure: it is never drawn, so the bare classes' missing
    // drawing operations do not warn.
    static GObject* figure()
    {
        nxArray* out[1] = {nullptr};
        nxArray* in[2] = {nxCreateString("Visible"), nxCreateString("off")};
        pxFigure(1, out, 2, in);
        nxDestroyArray(in[0]);
        nxDestroyArray(in[1]);
        GObject* f = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        return f;
    }
    static void set(GObject* o, const char* name, const char* value)
    {
        nxArray* v = nxCreateString(value);
        GO_Set(o, name, v);
        nxDestroyArray(v);
    }
    static std::string text(GObject* o, const char* name)
    {
        nxArray* v = GO_Get(o, name);
        std::string s = nxToStdString(v);
        nxDestroyArray(v);
        return s;
    }
    // The figure's Children as the user sees them (hidden handles left out).
    static size_t visibleChildren(GObject* f)
    {
        nxArray* v = GO_Get(f, "Children");
        const size_t n = nxGetNumberOfElements(v);
        nxDestroyArray(v);
        return n;
    }
};

std::vector<GObject*> objectsOf(const FigureHandleList* list)
{
    std::vector<GObject*> v;
    for (int32_t i = 0; list && i < list->count; ++i)
        v.push_back(handle2pointer(list->handles[i]));
    return v;
}

// Checks that the objects are the built-in menus, in file order, under f.
void expectMenus(const std::vector<GObject*>& menus, GObject* f)
{
    struct Menu {
        const char* tag;
        size_t items;
    };
    const Menu want[] = {{"figMenuFile", 2}, {"figMenuEdit", 2}, {"figMenuHelp", 1}};
    ASSERT_EQ(menus.size(), std::size(want));
    for (size_t i = 0; i < menus.size(); ++i) {
        GObject* m = menus[i];
        ASSERT_NE(m, nullptr) << i;
        EXPECT_TRUE(goIsA(m, UIMENU_object)) << i;
        EXPECT_EQ(m->oxi ? oxiGetObject(oxiGetParent(m->oxi)) : nullptr, f) << i;
        nxArray* tag = GO_Get(m, "Tag");
        EXPECT_EQ(nxToStdString(tag), want[i].tag);
        nxDestroyArray(tag);
        nxArray* visible = GO_Get(m, "HandleVisibility");
        EXPECT_EQ(nxToStdString(visible), "off") << want[i].tag;
        nxDestroyArray(visible);
        const std::vector<GObject*> items = childrenOf(m);
        EXPECT_EQ(items.size(), want[i].items) << want[i].tag;
        for (GObject* item : items)
            EXPECT_TRUE(goIsA(item, UIMENU_object)) << want[i].tag;
    }
}

void expectToolBar(const std::vector<GObject*>& bars, GObject* f)
{
    ASSERT_EQ(bars.size(), 1u);
    GObject* bar = bars[0];
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(goIsA(bar, UITOOLBAR_object));
    EXPECT_EQ(oxiGetObject(oxiGetParent(bar->oxi)), f);
    nxArray* tag = GO_Get(bar, "Tag");
    EXPECT_EQ(nxToStdString(tag), "FigureToolBar");
    nxDestroyArray(tag);
    nxArray* visible = GO_Get(bar, "HandleVisibility");
    EXPECT_EQ(nxToStdString(visible), "off");
    nxDestroyArray(visible);
    const int32_t classes[] = {UIPUSHTOOL_object, UIPUSHTOOL_object, UITOGGLETOOL_object, UITOGGLETOOL_object,
                               UITOGGLETOOL_object};
    const std::vector<GObject*> tools = childrenOf(bar);
    ASSERT_EQ(tools.size(), std::size(classes));
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_TRUE(goIsA(tools[i], classes[i])) << i;
}

bool allGone(const std::vector<double>& handles)
{
    for (double h : handles)
        if (handle2pointer(h))
            return false;
    return true;
}

std::vector<double> handlesOf(const FigureHandleList* list)
{
    return list ? std::vector<double>(list->handles, list->handles + list->count) : std::vector<double>{};
}

// The two kept structures through the worker under a figure, as the figure
// makes them once the classes are built: the menus and the toolbar with their
// items, no warning for the menu and tool fields the bare classes lack, and
// all of it gone with the figure.
TEST_F(BuiltinToolFiles, KeptStructuresMakeTheMenusAndTheToolBar)
{
    const int before = objectCount(get_root_object());
    GObject* f = figure();
    const double fh = f->header.handle;
    const int withFigure = objectCount(get_root_object());
    ASSERT_NE(figwinBuiltinMenuStructure(), nullptr);
    ASSERT_NE(figwinBuiltinToolBarStructure(), nullptr);

    WarningLog log;
    nxArray* parents = nxCreateDoubleScalar(fh);
    FigureHandleList* menus = struct2handle_create_all(figwinBuiltinMenuStructure(), parents, true, true);
    FigureHandleList* bar = struct2handle_create_all(figwinBuiltinToolBarStructure(), parents, true, true);
    nxDestroyArray(parents);
    EXPECT_TRUE(log.texts.empty()) << log.texts.front();
    expectMenus(objectsOf(menus), f);
    expectToolBar(objectsOf(bar), f);
    EXPECT_EQ(objectCount(get_root_object()), withFigure + 3 + 5 + 1 + 5);
    EXPECT_EQ(visibleChildren(f), 0u);

    std::vector<double> made = handlesOf(menus);
    const std::vector<double> tools = handlesOf(bar);
    made.insert(made.end(), tools.begin(), tools.end());
    struct2handleFreeList(menus);
    struct2handleFreeList(bar);
    oxdDeleteObject(f);
    EXPECT_TRUE(allGone(made));
    EXPECT_EQ(objectCount(get_root_object()), before);
}

// With the menus' interim answer a figure keeps their structure only, while
// the toolbar classes are built: no menus, the built-in toolbar made and
// listed, and no children the user sees.
TEST_F(BuiltinToolFiles, UntilTheMenuClassIsBuiltFiguresKeepOnlyItsStructure)
{
    EXPECT_FALSE(uimenu_ClassBuilt());
    EXPECT_TRUE(uitoolbar_ClassBuilt());
    WarningLog log;
    GObject* f = figure();
    EXPECT_EQ(text(f, "MenuBar"), "figure");
    FigureDisplayRecord* r = figureDisplayRecord(f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->builtinMenus, nullptr);
    expectToolBar(objectsOf(r->builtinToolbar), f);
    EXPECT_NE(figwinBuiltinMenuStructure(), nullptr);
    EXPECT_NE(figwinBuiltinToolBarStructure(), nullptr);
    EXPECT_EQ(visibleChildren(f), 0u);
    EXPECT_EQ(objectCount(f), 1 + 1 + 5);
    EXPECT_TRUE(log.texts.empty());
}

// With the gate open: the lists hold the made objects, Children stays empty,
// MenuBar and ToolBar delete and make them again, and each figure has its own.
TEST_F(BuiltinToolFiles, FiguresMakeAndDeleteTheirOwnBuiltins)
{
    builtinToolClassesForceForTest(true);
    WarningLog log;
    const int before = objectCount(get_root_object());
    GObject* f = figure();
    FigureDisplayRecord* r = figureDisplayRecord(f);
    ASSERT_NE(r, nullptr);
    expectMenus(objectsOf(r->builtinMenus), f);
    expectToolBar(objectsOf(r->builtinToolbar), f);
    EXPECT_EQ(visibleChildren(f), 0u);
    EXPECT_EQ(objectCount(f), 1 + 3 + 5 + 1 + 5);

    // ToolBar none deletes the toolbar only; figure brings a new one.
    std::vector<double> oldBar = handlesOf(r->builtinToolbar);
    const std::vector<double> menus = handlesOf(r->builtinMenus);
    set(f, "ToolBar", "none");
    EXPECT_EQ(r->builtinToolbar, nullptr);
    EXPECT_TRUE(allGone(oldBar));
    EXPECT_EQ(handlesOf(r->builtinMenus), menus);
    set(f, "ToolBar", "figure");
    expectToolBar(objectsOf(r->builtinToolbar), f);
    EXPECT_NE(handlesOf(r->builtinToolbar), oldBar);

    // MenuBar none deletes the menus (the toolbar stays while ToolBar is figure).
    oldBar = handlesOf(r->builtinToolbar);
    set(f, "MenuBar", "none");
    EXPECT_EQ(r->builtinMenus, nullptr);
    EXPECT_TRUE(allGone(menus));
    EXPECT_EQ(handlesOf(r->builtinToolbar), oldBar);
    set(f, "MenuBar", "figure");
    expectMenus(objectsOf(r->builtinMenus), f);
    for (double h : handlesOf(r->builtinMenus))
        EXPECT_TRUE(std::find(menus.begin(), menus.end(), h) == menus.end());

    // ToolBar auto follows MenuBar: no menus, no toolbar.
    set(f, "ToolBar", "auto");
    ASSERT_NE(r->builtinToolbar, nullptr);
    oldBar = handlesOf(r->builtinToolbar);
    set(f, "MenuBar", "none");
    EXPECT_EQ(r->builtinMenus, nullptr);
    EXPECT_EQ(r->builtinToolbar, nullptr);
    EXPECT_TRUE(allGone(oldBar));
    EXPECT_EQ(objectCount(f), 1);
    set(f, "MenuBar", "figure");
    expectMenus(objectsOf(r->builtinMenus), f);
    expectToolBar(objectsOf(r->builtinToolbar), f);

    // A second figure gets its own.
    GObject* g = figure();
    FigureDisplayRecord* q = figureDisplayRecord(g);
    ASSERT_NE(q, nullptr);
    expectMenus(objectsOf(q->builtinMenus), g);
    expectToolBar(objectsOf(q->builtinToolbar), g);
    EXPECT_EQ(visibleChildren(g), 0u);
    expectMenus(objectsOf(r->builtinMenus), f);

    oxdDeleteObject(f);
    oxdDeleteObject(g);
    EXPECT_EQ(objectCount(get_root_object()), before);
    for (const std::string& t : log.texts)
        ADD_FAILURE() << t;
}

// A made object's CreateFcn that deletes the figure whose MenuBar, or
// ToolBar, was set: nothing is kept for the dead figure and nothing of the
// built-ins is left behind.
TEST_F(BuiltinToolFiles, CreateFcnDeletingTheFigureLeavesNothing)
{
    builtinToolClassesForceForTest(true);
    const int before = objectCount(get_root_object());
    struct Case {
        const char* defaultName;
        const char* property;
    };
    const Case cases[] = {{"DefaultUimenuCreateFcn", "MenuBar"},
                          {"DefaultUitoolbarCreateFcn", "ToolBar"},
                          {"DefaultUitoggletoolCreateFcn", "ToolBar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultName);
        GObject* f = figure();
        const double handle = f->header.handle;
        set(f, "ToolBar", "figure");
        set(f, c.property, "none");
        set(get_root_object(), c.defaultName, "deletefigure");
        set(f, c.property, "figure");
        EXPECT_EQ(handle2pointer(handle), nullptr);
        EXPECT_EQ(objectCount(get_root_object()), before);
        set(get_root_object(), c.defaultName, "");
    }
    // And the next figure is whole.
    GObject* f = figure();
    FigureDisplayRecord* r = figureDisplayRecord(f);
    ASSERT_NE(r, nullptr);
    expectMenus(objectsOf(r->builtinMenus), f);
    expectToolBar(objectsOf(r->builtinToolbar), f);
}

// A made menu's CreateFcn that hides the menus while they are being made: the
// hide wins, and nothing made is kept (nor the toolbar, which follows MenuBar).
TEST_F(BuiltinToolFiles, CreateFcnHidingTheMenusWins)
{
    builtinToolClassesForceForTest(true);
    GObject* f = figure();
    set(f, "MenuBar", "none");
    ASSERT_EQ(objectCount(f), 1);
    set(get_root_object(), "DefaultUimenuCreateFcn", "menubarnone");
    set(f, "MenuBar", "figure");
    EXPECT_EQ(text(f, "MenuBar"), "none");
    FigureDisplayRecord* r = figureDisplayRecord(f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->builtinMenus, nullptr);
    EXPECT_EQ(r->builtinToolbar, nullptr);
    EXPECT_EQ(objectCount(f), 1);

    // Shown again without the CreateFcn, the menus are made and kept.
    set(get_root_object(), "DefaultUimenuCreateFcn", "");
    set(f, "MenuBar", "figure");
    expectMenus(objectsOf(r->builtinMenus), f);
    expectToolBar(objectsOf(r->builtinToolbar), f);
}

// A CreateFcn runs once per made object.
TEST_F(BuiltinToolFiles, EachMadeObjectRunsItsCreateFcnOnce)
{
    builtinToolClassesForceForTest(true);
    set(get_root_object(), "DefaultUipushtoolCreateFcn", "count");
    set(get_root_object(), "DefaultUitoggletoolCreateFcn", "count");
    figure();
    EXPECT_EQ(gCount, 5);
}

} // namespace
