// The object services: tree queries, the tree visitors' order and early stop,
// the dirty bit, and the defaults-holding rules.
#include "builtin_children.h"
#include "figure/displaymgr.h"
#include "objects_common/common_support.h"

namespace {

using Services = CommonTest;

TEST_F(Services, TreeQueries)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax = make(AXES_object, fig);
    GObject* line = make(LINE_object, ax);
    GObject* menu = make(UIMENU_object, fig);
    EXPECT_EQ(get_parent_figure(line), fig);
    // A figure counts as its own parent figure, while get_parent_axes starts above the object, so
    // the two queries differ on the class they look for.
    EXPECT_EQ(get_parent_figure(fig), fig);
    EXPECT_EQ(get_parent_figure(root()), nullptr);
    EXPECT_EQ(get_parent_axes(line), ax);
    EXPECT_EQ(get_parent_axes(ax), nullptr) << "a strict ancestor";
    EXPECT_EQ(get_parent_axes(menu), nullptr);
    EXPECT_EQ(get_parent_root(line), root());
    // With no parent the climb ends at the line itself and both queries answer null. No other
    // object leads to this one, so the test deletes it by hand.
    GObject* loose = make(LINE_object, nullptr);
    EXPECT_EQ(get_parent_root(loose), nullptr);
    EXPECT_EQ(ggo_parent(loose), nullptr);
    oxdDeleteObject(loose);
    for (int32_t c : {TEXT_object, LINE_object, PATCH_object, SURFACE_object, RECTANGLE_object, LIGHT_object,
                      IMAGE_object})
        EXPECT_TRUE(IsClassGraphicalComponent(c)) << utGetClassName(c);
    for (int32_t c : {ROOT_object, FIGURE_object, AXES_object, UIMENU_object, UICONTEXTMENU_object})
        EXPECT_FALSE(IsClassGraphicalComponent(c)) << utGetClassName(c);
}

// Shared with the callbacks through their void pointer: order gathers handles as they are visited,
// stopAt is the handle at which the callback asks to stop. The default -1 matches no object of
// these trees, so the walk runs to its end.
struct Visit {
    std::vector<double> order;
    double stopAt = -1;
};

TEST_F(Services, VisitorsGoChildBeforeItsDescendantsInSiblingOrder)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax1 = make(AXES_object, fig);
    GObject* l1 = make(LINE_object, ax1);
    GObject* ax2 = make(AXES_object, fig);   // first child of the figure
    GObject* l2 = make(LINE_object, ax2);
    GObject* l3 = make(LINE_object, ax2);
    Visit v;
    to_all_in_family_tree(
        fig, [](GObject* o, void* a, void*) { static_cast<Visit*>(a)->order.push_back(o->header.handle); }, &v,
        nullptr);
    // The later child comes first: ax2 was made after ax1 and l3 after l2, yet both lead. An axes
    // is followed by its own lines before its sibling, and the starting figure is not visited.
    EXPECT_EQ(v.order, (std::vector<double>{h(ax2), h(l3), h(l2), h(ax1), h(l1)}));

    Visit w;
    w.stopAt = h(l2);
    // Returning true ends the walk. With stopAt at l2 it covers fig, ax2, l3 and l2, so ax1 and l1
    // are not reached. Unlike to_all_in_family_tree, this walk starts with the given node itself.
    auto visit = [](GObject* o, void* d) {
        auto* vv = static_cast<Visit*>(d);
        vv->order.push_back(o->header.handle);
        return o->header.handle == vv->stopAt;
    };
    EXPECT_TRUE(goToEachNodeInTree(h(fig), visit, &w));
    EXPECT_EQ(w.order, (std::vector<double>{h(fig), h(ax2), h(l3), h(l2)}));
    // False means that no callback asked to stop. The count of 6 is the figure, two axes and three
    // lines, and holds only while the figure has no toolbar below it.
    Visit all;
    EXPECT_FALSE(goToEachNodeInTree(h(fig), visit, &all));
    EXPECT_EQ(all.order.size(), 6u);
    // An unresolved handle gives the same false as a complete walk, so the result alone does not
    // tell the two apart.
    EXPECT_FALSE(goToEachNodeInTree(123456.5, visit, &all)) << "a handle that does not resolve";
}

TEST_F(Services, UserDataVisitorSeesUserDataThenApplicationData)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax = make(AXES_object, fig);
    GO_Set(ax, "UserData", num(7));
    struct Seen {
        std::vector<std::string> kinds;
    } seen;
    // The callback is called twice for a node, with UserData and then with the application data.
    // The figure has no UserData, so its first call brings a null array, which a callback must be
    // ready for.
    goToEachUserDataInTree(
        h(fig),
        [](const nxArray* a, void* d) {
            auto* s = static_cast<Seen*>(d);
            s->kinds.push_back(!a ? "none" : nxIsStruct(a) ? "struct" : nxIsDouble(a) ? "double" : "other");
            return false;
        },
        &seen);
    EXPECT_EQ(seen.kinds, (std::vector<std::string>{"none", "struct", "double", "struct"}));
}

TEST_F(Services, MarkDirtyOnOneMarksTheChildrenToo)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax = make(AXES_object, fig);
    GObject* line = make(LINE_object, ax);
    // Clears the bit on all three first, so that a bit found later comes from the calls below.
    for (GObject* o : {fig, ax, line})
        GO_MarkDirty(o, 0);
    GO_MarkDirty(ax, 2);
    EXPECT_TRUE(ggo_dirty(ax));
    EXPECT_FALSE(ggo_dirty(line)) << "on other than 1 marks the object alone";
    GO_MarkDirty(ax, 1);
    EXPECT_TRUE(ggo_dirty(line));
    EXPECT_FALSE(ggo_dirty(fig));
    GO_MarkDirty(ax, 0);
    EXPECT_FALSE(ggo_dirty(ax));
    EXPECT_TRUE(ggo_dirty(line)) << "clearing does not reach the children";
}

TEST_F(Services, BoundsAndTheInvalidatedMark)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax = make(AXES_object, fig);
    GObject* line = make(LINE_object, ax);
    ax->invalidated = line->invalidated = 1;
    sgo_bounds(line, Rect{1, 2, 3, 4});
    EXPECT_EQ(line->invalidated, 0);
    EXPECT_EQ(ggo_plainbounds(line).right, 4);
    // sgo_bounds has just cleared this mark, so it is set again; the axes still carries its mark
    // from the start. One goValidateDescendents call then clears both, including that of the
    // object it is given.
    line->invalidated = 1;
    goValidateDescendents(ax);
    EXPECT_EQ(ax->invalidated, 0);
    EXPECT_EQ(line->invalidated, 0);
    // Without a figure window invalidation leaves the mark alone: a clear one
    // is not set, a set one is not cleared.
    GO_InvalObject(line);
    EXPECT_EQ(line->invalidated, 0);
    line->invalidated = 1;
    GO_InvalObject(line);
    EXPECT_EQ(line->invalidated, 1);
}

TEST_F(Services, WhoMayHoldDefaultsForWhom)
{
    // defaults is the class the value is meant for, holder the class of the object that would
    // store it. A menu may hold defaults for menus, whereas root, figure, axes and line are
    // refused for their own class.
    struct Rule {
        int32_t defaults;
        int32_t holder;
        bool allowed;
    };
    const std::vector<Rule> rules = {
        {ROOT_object, ROOT_object, false},       {FIGURE_object, ROOT_object, true},
        {LINE_object, ROOT_object, true},        {UIMENU_object, ROOT_object, true},
        {ROOT_object, FIGURE_object, false},     {FIGURE_object, FIGURE_object, false},
        {LINE_object, FIGURE_object, true},      {AXES_object, FIGURE_object, true},
        {LINE_object, AXES_object, true},        {TEXT_object, AXES_object, true},
        {AXES_object, AXES_object, false},       {FIGURE_object, AXES_object, false},
        {UICONTROL_object, AXES_object, false},  {UIMENU_object, AXES_object, false},
        {UIMENU_object, UIMENU_object, true},    {LINE_object, UIMENU_object, false},
        {LINE_object, LINE_object, false},       {TEXT_object, LINE_object, false},
        {LINE_object, UICONTROL_object, false},  {LINE_object, IMAGE_object, false},
        {UIMENU_object, UICONTEXTMENU_object, true}, {UIPUSHTOOL_object, UITOOLBAR_object, true},
    };
    for (const Rule& r : rules)
        EXPECT_EQ(goCanHoldDefaultsFor(r.defaults, r.holder), r.allowed)
            << utGetClassName(r.holder) << " holding " << utGetClassName(r.defaults);
}

TEST_F(Services, BackgroundAndContrastColours)
{
    GObject* fig = make(FIGURE_object, root());
    testhelpers::noBuiltinToolbar(fig);
    GObject* ax = make(AXES_object, fig);
    GObject* line = make(LINE_object, ax);
    GObject* menu = make(UIMENU_object, fig);
    EXPECT_EQ(GO_BackgroundColor(root()), nullptr);
    EXPECT_EQ(GO_BackgroundColor(menu), nullptr);
    EXPECT_EQ(GO_ContrastColor(root()), nullptr) << "no figure";
    GO_Set(fig, "Color", nums({1, 1, 1}));
    ColorPtr bg = GO_BackgroundColor(line);
    ASSERT_NE(bg, nullptr) << "a line on an axes without Color shows the figure";
    // Compares the ColorPtr itself, not its components: the line must answer with the figure's own
    // colour. White weighs 0.3 + 0.6 + 0.1 = 1, so the contrast is black.
    EXPECT_EQ(bg, GO_BackgroundColor(fig));
    EXPECT_EQ(GO_ContrastColor(line), gf_BlackColorPtr(fig));
    GO_Set(fig, "Color", nums({0.2, 0.2, 0.9}));   // 0.3*0.2 + 0.6*0.2 + 0.1*0.9 = 0.27
    EXPECT_EQ(GO_ContrastColor(line), gf_WhiteColorPtr(fig));
    // An axes with a Color of its own is the background of itself and of its
    // children while it is visible; none gives the figure's again.
    GO_Set(ax, "Color", nums({1, 1, 0}));
    ColorPtr axes = GO_BackgroundColor(ax);
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(get_ColorPtr_red(axes) + get_ColorPtr_green(axes) + get_ColorPtr_blue(axes), 2.0);
    EXPECT_EQ(GO_BackgroundColor(line), axes);
    EXPECT_EQ(GO_ContrastColor(line), gf_BlackColorPtr(fig)) << "0.9 against the yellow axes";
    GO_Set(ax, "Visible", str("off"));
    EXPECT_EQ(GO_BackgroundColor(line), GO_BackgroundColor(fig));
    // Visible goes back on before Color becomes none; otherwise the hidden axes alone would
    // explain the figure's colour in the last check.
    GO_Set(ax, "Visible", str("on"));
    GO_Set(ax, "Color", str("none"));
    EXPECT_EQ(GO_BackgroundColor(ax), GO_BackgroundColor(fig));
}

TEST_F(Services, VertexNormalsSwitchTheModeAndDropTheFaceNormals)
{
    GObject* ax = make(AXES_object, make(FIGURE_object, root()));
    GObject* patch = make(PATCH_object, ax);
    sgo_FaceNormals(patch, nums({1, 2, 3}));
    ASSERT_NE(ggo_FaceNormals(patch), nullptr);
    EXPECT_EQ(nxGetArrayScope(ggo_FaceNormals(patch)), 0) << "a persistent copy";
    EXPECT_EQ(ggo_NormalMode(patch), 1);
    sgo_VertexNormals(patch, nums({4, 5, 6}));
    EXPECT_EQ(ggo_NormalMode(patch), 0);
    EXPECT_EQ(ggo_FaceNormals(patch), nullptr);
    EXPECT_EQ(values(ggo_VertexNormals(patch)), (std::vector<double>{4, 5, 6}));
    // While values are copied the mode and the face normals stay.
    sgo_FaceNormals(patch, nums({1}));
    // The raw setter changes the mode alone. sgo_NormalMode would drop the face normals stored
    // just above, and the check on copying would have nothing to keep.
    sgo_NormalModeRaw(patch, 1);
    // goCopyingValues belongs to no single object, so it must return to false at once, or later
    // sets would skip their side effects too.
    goCopyingValues = true;
    sgo_VertexNormals(patch, nums({7}));
    goCopyingValues = false;
    EXPECT_EQ(ggo_NormalMode(patch), 1);
    EXPECT_NE(ggo_FaceNormals(patch), nullptr);
    // Auto drops both and redraws.
    GO_MarkDirty(patch, 0);
    sgo_NormalMode(patch, 1);
    EXPECT_EQ(ggo_FaceNormals(patch), nullptr);
    EXPECT_EQ(ggo_VertexNormalsRaw(patch), nullptr);
    EXPECT_TRUE(ggo_dirty(patch));
}

TEST_F(Services, FaceNormalsRedrawOnlyUnderALitAxes)
{
    GObject* ax = make(AXES_object, make(FIGURE_object, root()));
    GObject* patch = make(PATCH_object, ax);
    // The cleared bit stays clear while the axes has no light. Once a LIGHT_object sits under the
    // same axes, setting the normals ends with the patch marked for redraw.
    GO_MarkDirty(patch, 0);
    sgo_FaceNormals(patch, nums({1}));
    EXPECT_FALSE(ggo_dirty(patch));
    make(LIGHT_object, ax);
    sgo_FaceNormals(patch, nums({2}));
    EXPECT_TRUE(ggo_dirty(patch));
}

} // namespace
