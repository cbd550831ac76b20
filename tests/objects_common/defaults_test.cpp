// Defaults and factory values: the lists and their chain up the tree, the
// nearest holder winning for a new child, the keywords 'default', 'factory',
// 'remove' and '\default', queries and listings, copying, and reset.
#include "objects/classproptable.h"
#include "objects/propengine_fwd.h"
#include "objects_common/common_support.h"

namespace {

using Defaults = CommonTest;

// A line made the way creation makes one under a parent: the parent chain's
// defaults over the factory values, the chain linked under the parent.
GObject* newLine(GObject* parent)
{
    auto* line = static_cast<GObject*>(utCreateTQObject(LINE_object));
    // The parent is passed in because the line is not linked yet. Defaults are applied first, so
    // the line already has its values when it joins the tree and is activated.
    goApplyCreationDefaults(line, parent);
    goSetParent(line, parent);
    oxiActivate(line->oxi);
    return line;
}

struct Tree {
    GObject* fig1;
    GObject* ax1;
    GObject* fig2;
    GObject* ax2;
};
// Two separate branches under one root: a default on fig1 reaches lines in ax1 but not in ax2,
// while one on the root reaches both.
Tree twoFigures(GObject* root)
{
    Tree t;
    t.fig1 = make(FIGURE_object, root);
    t.ax1 = make(AXES_object, t.fig1);
    t.fig2 = make(FIGURE_object, root);
    t.ax2 = make(AXES_object, t.fig2);
    return t;
}

TEST_F(Defaults, TheNearestHolderWinsForANewChild)
{
    Tree t = twoFigures(root());
    GO_Set(root(), "DefaultLineTag", str("root"));
    GO_Set(t.fig1, "DefaultLineTag", str("figure"));
    GO_Set(root(), "DefaultLineVisible", str("off"));
    // For ax1 the chain is axes, figure, root, and the figure's entry is met first. For ax2 it
    // finds nothing before the root's.
    EXPECT_EQ(getText(newLine(t.ax1), "Tag"), "figure");
    EXPECT_EQ(getText(newLine(t.ax2), "Tag"), "root") << "another figure's default does not apply";
    GO_Set(t.ax1, "DefaultLineTag", str("axes"));
    GObject* line = newLine(t.ax1);
    EXPECT_EQ(getText(line, "Tag"), "axes");
    // The axes holds a default for Tag but none for Visible, so each property is looked up on its
    // own and a near holder does not block others further up.
    EXPECT_EQ(getText(line, "Visible"), "off") << "the root's default still applies below";
    EXPECT_EQ(getText(newLine(t.ax2), "Visible"), "off");
}

TEST_F(Defaults, WithoutAParentTheFactoryValuesApply)
{
    GO_Set(root(), "DefaultLineTag", str("root"));
    auto* line = static_cast<GObject*>(utCreateTQObject(LINE_object));
    // Both values are moved away from the factory ones first, as otherwise the checks would pass
    // even if nothing were applied.
    GO_Set(line, "Tag", str("changed"));
    GO_Set(line, "Visible", str("off"));
    // With a null parent there is no chain, so Tag becomes empty and not "root", although the root
    // holds a default for it.
    goApplyCreationDefaults(line, nullptr);
    EXPECT_EQ(getText(line, "Tag"), "");
    EXPECT_EQ(getText(line, "Visible"), "on");
    // The line never got a parent, so no tree owns it and the test deletes it itself.
    oxdDeleteObject(line);
}

TEST_F(Defaults, SettingTheSameDefaultTwiceKeepsOneEntryAtTheEnd)
{
    GO_Set(root(), "DefaultLineTag", str("first"));
    GO_Set(root(), "DefaultLineVisible", str("off"));
    // The name matches without regard to case and replaces the first entry. Three sets leave two
    // entries, and the replaced one moves behind Visible.
    GO_Set(root(), "DefaultlineTAG", str("second"));
    ASSERT_EQ(goCountOwnDefaults(root()->defaults), 2);
    // The head of the list carries no entry of its own; the first one is the node after it.
    const DefaultsNode* first = root()->defaults->next;
    EXPECT_STREQ(first->name, "lineVisible") << "class name, then property name";
    EXPECT_STREQ(first->next->name, "lineTag");
    EXPECT_EQ(getText(root(), "DefaultLineTag"), "second");
}

TEST_F(Defaults, QueriesResolveUpTheChainOrGiveTheFactoryValue)
{
    Tree t = twoFigures(root());
    EXPECT_EQ(getText(root(), "DefaultLineVisible"), "on") << "nobody set it: the factory value";
    GO_Set(root(), "DefaultLineVisible", str("off"));
    // The axes and its figure hold nothing for this property, so the query reaches the root's
    // "off".
    EXPECT_EQ(getText(t.ax1, "DefaultLineVisible"), "off") << "read from the axes' chain upward";
    // A Factory query ignores the stored default: it still gives "on" while the default is "off".
    EXPECT_EQ(getText(root(), "FactoryLineVisible"), "on");
    EXPECT_EQ(errorOf([&] { GO_Get(root(), "DefaultLineParent"); }),
              "Default can not be queried for line property: 'Parent'");
}

TEST_F(Defaults, DefaultTakesTheValueFromTheParentChain)
{
    Tree t = twoFigures(root());
    GO_Set(t.fig1, "DefaultLineTag", str("figure"));
    GObject* line = newLine(t.ax1);
    GO_Set(line, "Tag", str("own"));
    GO_Set(line, "Tag", str("default"));
    EXPECT_EQ(getText(line, "Tag"), "figure");
    GO_Set(line, "Tag", str("\\default"));
    EXPECT_EQ(getText(line, "Tag"), "default") << "the literal text";
    GO_Set(line, "Visible", str("off"));
    // Nobody in this tree holds a default for Visible, so "default" would give the same result
    // here; DefaultAndFactoryKeywordsOnDefaults tells the two apart.
    GO_Set(line, "Visible", str("factory"));
    EXPECT_EQ(getText(line, "Visible"), "on");
}

TEST_F(Defaults, DefaultOfAnAxesComesFromAboveItNotFromItself)
{
    Tree t = twoFigures(root());
    GO_Set(t.fig1, "DefaultAxesTag", str("from figure"));
    // Gives the axes a list of its own, so that the lookup for its Tag has something to pass over
    // before it reaches the figure.
    GO_Set(t.ax1, "DefaultLineTag", str("line default"));
    GO_Set(t.ax1, "Tag", str("default"));
    EXPECT_EQ(getText(t.ax1, "Tag"), "from figure");
}

TEST_F(Defaults, RemoveTakesTheEntryOut)
{
    Tree t = twoFigures(root());
    GO_Set(root(), "DefaultLineTag", str("root"));
    GO_Set(t.fig1, "DefaultLineTag", str("figure"));
    GO_Set(t.fig1, "DefaultLineVisible", str("off"));
    // As a value of a default, "remove" deletes the entry instead of storing the text. The count
    // drops from 2 to 1, and the query then falls through to the root.
    GO_Set(t.fig1, "DefaultLineTag", str("remove"));
    EXPECT_EQ(goCountOwnDefaults(t.fig1->defaults), 1);
    EXPECT_EQ(getText(t.fig1, "DefaultLineTag"), "root");
    EXPECT_EQ(getText(newLine(t.ax1), "Tag"), "root");
    GO_Set(t.fig1, "DefaultLineTag", str("remove"));   // nothing left to remove
    EXPECT_EQ(goCountOwnDefaults(t.fig1->defaults), 1);
}

TEST_F(Defaults, DefaultAndFactoryKeywordsOnDefaults)
{
    Tree t = twoFigures(root());
    GO_Set(root(), "DefaultLineTag", str("root"));
    GO_Set(t.fig1, "DefaultLineTag", str("default"));
    EXPECT_EQ(getText(t.fig1, "DefaultLineTag"), "root") << "the value from the chain after the figure's own";
    GO_Set(root(), "DefaultLineVisible", str("off"));
    // Stores the factory "on" as the figure's own entry. It shadows the root's "off", so a new
    // line below is visible; merely removing the entry would have let "off" through.
    GO_Set(t.fig1, "DefaultLineVisible", str("factory"));
    EXPECT_EQ(getText(newLine(t.ax1), "Visible"), "on");
    // The backslash makes the keyword plain text, so an entry with the value "remove" is stored
    // and nothing is deleted.
    GO_Set(t.fig1, "DefaultLineTag", str("\\remove"));
    EXPECT_EQ(getText(t.fig1, "DefaultLineTag"), "remove");
}

TEST_F(Defaults, WhoMayHoldWhichDefaults)
{
    Tree t = twoFigures(root());
    GObject* line = newLine(t.ax1);
    // An axes may not hold defaults for figures, nor a line for lines, but the same axes takes a
    // line default. Defaults for the root class are refused even on the root.
    EXPECT_EQ(errorOf([&] { GO_Set(t.ax1, "DefaultFigureTag", str("x")); }),
              "Invalid default property for axes property: 'DefaultFigureTag'");
    EXPECT_EQ(errorOf([&] { GO_Set(line, "DefaultLineTag", str("x")); }),
              "Invalid default property for line property: 'DefaultLineTag'");
    GO_Set(t.ax1, "DefaultLineTag", str("fine"));
    EXPECT_EQ(errorOf([&] { GO_Set(root(), "DefaultRootTag", str("x")); }),
              "Invalid default property for root property: 'DefaultRootTag'");
}

TEST_F(Defaults, ListingsCapitaliseTheClass)
{
    GO_Set(root(), "DefaultlineTag", str("x"));
    GO_Set(root(), "DefaultaxesVisible", str("off"));
    nxArray* all = GO_Get(root(), "Default");
    ASSERT_TRUE(nxIsStruct(all));
    ASSERT_EQ(nxGetNumberOfFields(all), 2);
    EXPECT_STREQ(nxGetFieldNameByNumber(all, 0), "defaultLineTag");
    EXPECT_STREQ(nxGetFieldNameByNumber(all, 1), "defaultAxesVisible");
    EXPECT_EQ(text(nxGetFieldByNumber(all, 0, 0)), "x");
    nxArray* lines = nullptr;
    // The class argument picks entries of one class; -1, used below, takes them regardless of
    // class.
    goDefaultsListing(root()->defaults, LINE_object, &lines, 0);
    ASSERT_EQ(nxGetNumberOfFields(lines), 1);
    EXPECT_STREQ(nxGetFieldNameByNumber(lines, 0), "defaultLineTag");
    nxArray* none = nullptr;
    goDefaultsListing(make(FIGURE_object, root())->defaults, -1, &none, 0);
    EXPECT_TRUE(nxIsStruct(none));
    // An object with no defaults gives a struct with zero elements, not a null pointer, so callers
    // can test the result as usual.
    EXPECT_EQ(nxGetNumberOfElements(none), 0u);
}

TEST_F(Defaults, FactoryListingOfAClass)
{
    // A class whose module is not built (bare records): a registered class
    // table marks its common copies as replacing the common records.
    nxArray* f = nullptr;
    goFactoryListing(UIMENU_object, &f, 0);
    ASSERT_TRUE(nxIsStruct(f));
    int visible = nxGetFieldNumber(f, "factoryUimenuVisible");
    ASSERT_GE(visible, 0);
    EXPECT_EQ(text(nxGetFieldByNumber(f, 0, visible)), "on");
    EXPECT_LT(nxGetFieldNumber(f, "factoryUimenuParent"), 0) << "Parent may have no default";
    EXPECT_LT(nxGetFieldNumber(f, "factoryUimenuSerializable"), 0) << "hidden while HideUndocumented is on";
    nxArray* enums = nullptr;
    // With 1 as the last argument the listing gives the choices of an enum property in a cell,
    // here two for BusyAction, instead of its value.
    goFactoryListing(UIMENU_object, &enums, 1);
    nxArray* cell = nxGetFieldByNumber(enums, 0, nxGetFieldNumber(enums, "factoryUimenuBusyAction"));
    ASSERT_TRUE(cell && nxIsCell(cell));
    EXPECT_EQ(nxGetNumberOfElements(cell), 2u);
}

TEST_F(Defaults, ResetDropsOwnDefaultsAndAppliesTheChain)
{
    Tree t = twoFigures(root());
    GO_Set(t.fig1, "DefaultLineTag", str("figure"));
    GObject* line = newLine(t.ax1);
    GO_Set(line, "Tag", str("own"));
    GO_Set(line, "Visible", str("off"));
    // Tag returns to the figure's default and not to the factory text, while Visible, for which
    // the chain has nothing, returns to the factory "on".
    HO_Reset(line);
    EXPECT_EQ(getText(line, "Tag"), "figure");
    EXPECT_EQ(getText(line, "Visible"), "on");
    // A reset object forgets the defaults it holds for its descendants.
    GO_Set(t.ax1, "DefaultLineTag", str("axes"));
    HO_Reset(t.ax1);
    EXPECT_EQ(goCountOwnDefaults(t.ax1->defaults), 0);
    EXPECT_EQ(getText(newLine(t.ax1), "Tag"), "figure");
}

TEST_F(Defaults, CopiedDefaultsAreIndependent)
{
    Tree t = twoFigures(root());
    GO_Set(t.fig1, "DefaultLineTag", str("one"));
    GO_Set(t.fig1, "DefaultLineUserData", nums({1, 2, 3}));
    GO_Set(t.fig2, "DefaultLineVisible", str("off"));
    // The source comes first, the destination second. The count of 2 shows that fig2's own Visible
    // entry was replaced and not merged, which would give 3.
    goCopyDefaults(t.fig1->defaults, t.fig2->defaults);
    EXPECT_EQ(goCountOwnDefaults(t.fig2->defaults), 2);
    GO_Set(t.fig1, "DefaultLineTag", str("changed"));
    // Changing and then deleting the source proves that text and array values were duplicated;
    // shared ones would be altered or gone when the new line reads them.
    oxdDeleteObject(t.fig1);
    GObject* line = newLine(t.ax2);
    EXPECT_EQ(getText(line, "Tag"), "one");
    EXPECT_EQ(getValues(line, "UserData"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(getText(line, "Visible"), "on") << "the destination's own entries were replaced";
}

TEST_F(Defaults, ListShapeThroughLinkDropAndDetach)
{
    DefaultsNode* parent = goNewDefaultsNode();
    DefaultsNode* child = goNewDefaultsNode();
    goStoreIntDefault("LineVisible", 0, parent);
    goStoreIntDefault("LineHitTest", 0, child);
    goLinkDefaults(child, parent);
    const PropRecord* visible = goClassPropTableFind(goClassPropTableOf(LINE_object), "Visible");
    const PropRecord* hit = goClassPropTableFind(goClassPropTableOf(LINE_object), "HitTest");
    // The chain search goes on past the child's entries into the parent's, while the node search
    // stops at the end of the child's own.
    EXPECT_NE(goFindDefaultInChain(child, LINE_object, visible), nullptr) << "through the parent's head";
    EXPECT_EQ(goFindDefaultNode(child, LINE_object, visible), nullptr) << "not an own entry";
    EXPECT_EQ(goDefaultsAfterOwn(child), parent);
    goStoreIntDefault("LineClipping", 0, child);   // appended after the own entries, before the link
    EXPECT_EQ(goCountOwnDefaults(child), 2);
    EXPECT_EQ(goDefaultsAfterOwn(child), parent);
    // Dropping removes the entries between the child's head and the link, so the head now leads
    // straight to the parent's head and the chain stays intact.
    goDropOwnDefaults(child);
    EXPECT_EQ(child->next, parent);
    EXPECT_EQ(goFindDefaultInChain(child, LINE_object, hit), nullptr);
    // Cuts the link, so the parent's entry is no longer found and the two lists can be freed one
    // by one.
    goLinkDefaults(child, nullptr);
    EXPECT_EQ(goFindDefaultInChain(child, LINE_object, visible), nullptr);
    goFreeDefaultsList(child);
    goFreeDefaultsList(parent);
}

TEST_F(Defaults, SetMaskDecidesWhatTakesValues)
{
    GObject* line = static_cast<GObject*>(utCreateTQObject(LINE_object));
    goAllocSetMask(line, goMODE_CREATE);
    const ClassPropTable* table = line->classTable;
    // The mask runs parallel to the records of the class table. In create mode 0 leaves a property
    // open to defaults and 1 closes it.
    for (int i = 0; i < table->count; ++i)
        EXPECT_EQ(line->setMask[i], (table->records[i]->flags & propSET_AT_CREATE) ? 0 : 1)
            << table->records[i]->name;
    GO_Set(line, "Tag", str("set first"));   // marked done by the set
    DefaultsNode* chain = goNewDefaultsNode();
    goStorePointerDefault("LineTag", utStrdup("from defaults"), chain);
    goStoreIntDefault("LineVisible", 0, chain);
    // Tag was set by hand and is therefore skipped, while Visible is still open and takes "off"
    // from the list.
    goApplyDefaultsList(line, chain);
    EXPECT_EQ(getText(line, "Tag"), "set first");
    EXPECT_EQ(getText(line, "Visible"), "off");
    goFreeSetMask(line);
    // The pointer must be null after the free, so that later sets do not write to a mask that is
    // gone.
    EXPECT_EQ(ggo_setmask(line), nullptr);
    goFreeDefaultsList(chain);
    oxdDeleteObject(line);
}

} // namespace
