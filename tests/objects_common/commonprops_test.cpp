// The common properties through the property engine: each setter's stored
// effect and refusals, Type, re-parenting with the class rules, restacking
// through Children, handle visibility under callbacks and ShowHiddenHandles,
// and UIContextMenu's figure rule. Classes not built yet are bare objects.
#include <cmath>

#include "objects/callback_executor.h"
#include "objects/commonrecords.h"
#include "objects/forward_calls.h"
#include "objects/root.h"
#include "objects_common/common_support.h"
#include "platform/nuj.h"
#include "platform/wm/callback.h"

namespace {

using CommonProps = CommonTest;

// One row sets a property as text, reads it back as text and then looks at the object record
// itself.
struct TextCase {
    const char* property;
    const char* value;            // set as a string
    const char* expected;         // read back as a string
    // Looking at the record catches a setter and getter that agree with each other while using the
    // wrong field; the text comparison alone would pass.
    std::function<bool(const GObject*)> stored;   // the record field the setter wrote
};

// Runs the whole table against real objects in a figure and axes. Where a property also appears in
// FactoryValuesOfANewObject, the value set here differs from the factory one, so a setter that did
// nothing would fail.
TEST_F(CommonProps, EnumAndTextSettersStoreTheirFields)
{
    const std::vector<TextCase> cases = {
        {"Visible", "off", "off", [](const GObject* o) { return !(o->flags & goFLAG_VISIBLE); }},
        {"Clipping", "off", "off", [](const GObject* o) { return !(o->flags & goFLAG_CLIPPING); }},
        {"HitTest", "off", "off", [](const GObject* o) { return !(o->flags & goFLAG_HITTEST); }},
        {"Selected", "on", "on", [](const GObject* o) { return (o->flags & goFLAG_SELECTED) != 0; }},
        {"SelectionHighlight", "off", "off",
         [](const GObject* o) { return !(o->flags & goFLAG_SELECTIONHIGHLIGHT); }},
        {"Interruptible", "off", "off", [](const GObject* o) { return o->interruptible == 0; }},
        {"Serializable", "off", "off", [](const GObject* o) { return o->serializable == 0; }},
        {"BusyAction", "cancel", "cancel", [](const GObject* o) { return o->busyAction == 1; }},
        {"HandleVisibility", "callback", "callback", [](const GObject* o) { return o->handleVisibility == 1; }},
        {"HandleVisibility", "off", "off", [](const GObject* o) { return o->handleVisibility == 2; }},
        {"Tag", "my tag", "my tag", [](const GObject* o) { return o->tag && std::string(o->tag) == "my tag"; }},
        {"HelpTopicKey", "help.key", "help.key",
         [](const GObject* o) { return o->helpTopicKey && std::string(o->helpTopicKey) == "help.key"; }},
        {"ButtonDownFcn", "disp(1)", "disp(1)", [](const GObject* o) { return o->buttonDownFcn != nullptr; }},
        {"CreateFcn", "disp(2)", "disp(2)", [](const GObject* o) { return o->createFcn != nullptr; }},
        {"DeleteFcn", "disp(3)", "disp(3)", [](const GObject* o) { return o->deleteFcn != nullptr; }},
        {"UserData", "some data", "some data", [](const GObject* o) { return o->userData != nullptr; }},
    };
    GObject* fig = make(FIGURE_object, root());
    GObject* ax = make(AXES_object, fig);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.property);
        // A new line per row starts from factory values. The two HandleVisibility rows therefore
        // do not build on each other: one goes from on to callback (stored as 1), the other from
        // on to off (stored as 2).
        GObject* line = make(LINE_object, ax);
        GO_Set(line, c.property, str(c.value));
        EXPECT_EQ(getText(line, c.property), c.expected);
        EXPECT_TRUE(c.stored(line));
    }
}

TEST_F(CommonProps, FactoryValuesOfANewObject)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Visible", "on"},      {"Clipping", "on"},       {"HitTest", "on"},
        {"Selected", "off"},    {"SelectionHighlight", "on"}, {"Interruptible", "on"},
        {"BusyAction", "queue"}, {"HandleVisibility", "on"}, {"Tag", ""},
        {"ButtonDownFcn", ""},  {"BeingDeleted", "off"},  {"Type", "line"},
    };
    GObject* line = make(LINE_object, make(AXES_object, make(FIGURE_object, root())));
    for (const auto& [property, expected] : cases)
        EXPECT_EQ(getText(line, property), expected) << property;
    // These two do not read as text, so they stay out of the table: UserData starts as an empty
    // array, ApplicationData as a struct.
    EXPECT_TRUE(nxIsEmpty(GO_Get(line, "UserData")));
    EXPECT_TRUE(nxIsStruct(GO_Get(line, "ApplicationData")));
}

TEST_F(CommonProps, BadValuesAreRefusedAndLeaveTheValue)
{
    struct Bad {
        const char* property;
        // A function rather than a ready array, so that the value is built at the moment the
        // setter is called, inside errorOf.
        std::function<nxArray*()> value;
        const char* error;
    };
    const std::vector<Bad> cases = {
        {"Visible", [] { return str("maybe"); }, "Bad value for line property: 'Visible'"},
        {"BusyAction", [] { return str("later"); }, "Bad value for line property: 'BusyAction'"},
        {"HandleVisibility", [] { return num(3); }, "Bad value for line property: 'HandleVisibility'"},
        {"Tag", [] { return num(1); }, "Value must be a string"},
    };
    // One line serves the four cases. That works because a refused set must leave the object as it
    // was, which the last check of the loop confirms.
    GObject* line = make(LINE_object, make(AXES_object, make(FIGURE_object, root())));
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.property);
        const std::string before = getText(line, c.property);
        std::string error = errorOf([&] { GO_Set(line, c.property, c.value()); });
        // Looks for the expected text within the message, so wording around it does not matter
        // here; most other tests in this file compare the full message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(getText(line, c.property), before);
    }
}

TEST_F(CommonProps, ReadOnlyPropertiesCannotBeSet)
{
    GObject* line = make(LINE_object, make(AXES_object, make(FIGURE_object, root())));
    // The text "on" would be a plausible value for BeingDeleted, so the message shows that the set
    // is refused for being read-only and not for its value.
    for (const char* p : {"Type", "BeingDeleted"})
        EXPECT_EQ(errorOf([&] { GO_Set(line, p, str("on")); }),
                  std::string("Attempt to modify read-only line property: '") + p + "'");
    // ApplicationData holds a struct, yet a string gets the read-only message: that refusal takes
    // precedence over a complaint about the type.
    EXPECT_EQ(errorOf([&] { GO_Set(line, "ApplicationData", str("x")); }),
              "Attempt to modify read-only line property: 'ApplicationData'");
}

TEST_F(CommonProps, TypeNamesTheClass)
{
    EXPECT_EQ(getText(root(), "Type"), "root");
    GObject* fig = make(FIGURE_object, root());
    EXPECT_EQ(getText(make(LINE_object, make(AXES_object, fig)), "Type"), "line");
    EXPECT_EQ(getText(make(UICONTEXTMENU_object, fig), "Type"), "uicontextmenu");
}

// Dirty marking is tested in three groups: setters that mark on a real change, one that depends on
// Selected, and plain ones that never mark. The flag is cleared before each measurement, as
// earlier sets leave it on.
TEST_F(CommonProps, InvalidatingSettersMarkDirtyOnlyOnChange)
{
    GObject* line = make(LINE_object, make(AXES_object, make(FIGURE_object, root())));
    for (const char* p : {"Visible", "Clipping", "Selected"}) {
        SCOPED_TRACE(p);
        // The current value decides which text counts as the same and which as a change. Visible
        // starts "on", so "on" must leave the line clean and "off" must mark it; Selected starts
        // "off", so the two swap.
        const std::string now = getText(line, p);
        GO_MarkDirty(line, 0);
        GO_Set(line, p, str(now.c_str()));
        EXPECT_FALSE(ggo_dirty(line)) << "the same value changes nothing";
        GO_Set(line, p, str(now == "on" ? "off" : "on"));
        EXPECT_TRUE(ggo_dirty(line));
    }
    // SelectionHighlight redraws only a selected object.
    GO_Set(line, "Selected", str("off"));
    // The loop left Selected "on", so turning it off has just marked the line. Without this clear,
    // the next check would see that mark instead of the effect of SelectionHighlight.
    GO_MarkDirty(line, 0);
    // A real change, from the factory "on" to "off", but on an unselected line, so there is
    // nothing to redraw.
    GO_Set(line, "SelectionHighlight", str("off"));
    EXPECT_FALSE(ggo_dirty(line));
    GO_Set(line, "Selected", str("on"));
    GO_MarkDirty(line, 0);
    // The same property changes back to "on", now with the line selected, and this time the mark
    // must appear.
    GO_Set(line, "SelectionHighlight", str("on"));
    EXPECT_TRUE(ggo_dirty(line));
    // Plain accessors have no side effect.
    GO_MarkDirty(line, 0);
    // Both sets change the value from "on" to "off", so a clean line afterwards is not just the
    // result of setting what was already there.
    GO_Set(line, "HitTest", str("off"));
    GO_Set(line, "HandleVisibility", str("off"));
    EXPECT_FALSE(ggo_dirty(line));
}

TEST_F(CommonProps, CallbackSetterTakesAReferenceAndReleasesTheOld)
{
    GObject* line = make(LINE_object, make(AXES_object, make(FIGURE_object, root())));
    GO_Set(line, "ButtonDownFcn", str("first"));
    // Kept for comparing addresses only. After the second set the old callback may be gone, so it
    // must not be read through this pointer.
    MCallback* first = line->buttonDownFcn;
    ASSERT_NE(first, nullptr);
    GO_Set(line, "ButtonDownFcn", str("second"));
    EXPECT_NE(line->buttonDownFcn, first);
    EXPECT_EQ(getText(line, "ButtonDownFcn"), "second");
    // An empty string clears the callback as far as a reader can tell: the property reads as empty
    // text again, like on a new object.
    GO_Set(line, "ButtonDownFcn", str(""));
    EXPECT_EQ(getText(line, "ButtonDownFcn"), "");
}

// ---- Parent ----------------------------------------------------------------------------------

TEST_F(CommonProps, ParentReadsTheHandleOrEmpty)
{
    GObject* fig = make(FIGURE_object, root());
    // The figure's parent is the root, whose handle is 0. The root has no parent and must give an
    // empty array, since 0 would name the root itself.
    EXPECT_EQ(getValues(fig, "Parent"), std::vector<double>{0.0});
    EXPECT_TRUE(nxIsEmpty(GO_Get(root(), "Parent")));
}

TEST_F(CommonProps, AnObjectMovesToAnotherParent)
{
    GObject* fig = make(FIGURE_object, root());
    GObject* ax1 = make(AXES_object, fig);
    GObject* ax2 = make(AXES_object, fig);
    GObject* line = make(LINE_object, ax1);
    GO_Set(line, "Parent", num(h(ax2)));
    EXPECT_EQ(ggo_parent(line), ax2);
    // Both rings are checked: the line has to leave the old axes as well as enter the new one, or
    // it would be listed under two parents.
    EXPECT_EQ(ringOrder(ax1), std::vector<double>{});
    EXPECT_EQ(ringOrder(ax2), std::vector<double>{h(line)});
    EXPECT_EQ(getValues(line, "Parent"), std::vector<double>{h(ax2)});
}

TEST_F(CommonProps, AClassThatCannotBeAChildThereIsRefused)
{
    GObject* fig = make(FIGURE_object, root());
    GObject* ax = make(AXES_object, fig);
    GObject* menu = make(UIMENU_object, fig);
    GObject* bar = make(UITOOLBAR_object, fig);
    GObject* line = make(LINE_object, ax);
    struct Move {
        GObject* object;
        GObject* target;
        const char* message;
    };
    // These handles belong to live objects, so the refusals come from the class rules and not from
    // the handle lookup. The message names the class of the object being moved, not that of the
    // target.
    const std::vector<Move> refused = {
        {line, fig, "Bad value for line property: 'Parent'"},
        {line, root(), "Bad value for line property: 'Parent'"},
        {ax, root(), "Bad value for axes property: 'Parent'"},
        {ax, ax, "Bad value for axes property: 'Parent'"},
        {menu, ax, "Bad value for uimenu property: 'Parent'"},
        {fig, ax, "Bad value for figure property: 'Parent'"},
        {bar, menu, "Bad value for uitoolbar property: 'Parent'"},
    };
    for (const Move& m : refused) {
        GObject* before = ggo_parent(m.object);
        EXPECT_EQ(errorOf([&] { GO_Set(m.object, "Parent", num(h(m.target))); }), m.message);
        // The old parent must still be in place, so the check has to come before the object is
        // unlinked.
        EXPECT_EQ(ggo_parent(m.object), before);
    }
    // The remaining two refusals concern the value itself: a number that is no object's handle,
    // and text. They give the same message as a wrong class.
    EXPECT_EQ(errorOf([&] { GO_Set(line, "Parent", num(12345.5)); }), "Bad value for line property: 'Parent'");
    EXPECT_EQ(errorOf([&] { GO_Set(line, "Parent", str("axes")); }), "Bad value for line property: 'Parent'");
}

// Asks the rule function directly, by class number and without building objects. The child class
// comes first in the call, the parent class second; swapping them would turn figure under root
// into root under figure.
TEST_F(CommonProps, ParentClassRules)
{
    struct Rule {
        int32_t child;
        int32_t parent;
        bool allowed;
    };
    // The menu rows show that the rule is not symmetric or simply per figure: a uimenu may sit in
    // a figure, another uimenu or a uicontextmenu, but not in a uitoolbar.
    const std::vector<Rule> rules = {
        {FIGURE_object, ROOT_object, true},         {AXES_object, ROOT_object, false},
        {AXES_object, FIGURE_object, true},         {UIMENU_object, FIGURE_object, true},
        {UICONTROL_object, FIGURE_object, true},    {UICONTEXTMENU_object, FIGURE_object, true},
        {UITOOLBAR_object, FIGURE_object, true},    {LINE_object, FIGURE_object, false},
        {UIMENU_object, UIMENU_object, true},       {UIMENU_object, UICONTEXTMENU_object, true},
        {UICONTROL_object, UIMENU_object, false},   {LINE_object, AXES_object, true},
        {IMAGE_object, AXES_object, true},          {LIGHT_object, AXES_object, true},
        {AXES_object, AXES_object, false},          {UIPUSHTOOL_object, UITOOLBAR_object, true},
        {UITOGGLETOOL_object, UITOOLBAR_object, true}, {UIMENU_object, UITOOLBAR_object, false},
        {TEXT_object, LINE_object, false},          {FIGURE_object, FIGURE_object, false},
    };
    for (const Rule& r : rules)
        EXPECT_EQ(goCanBeParentClass(r.child, r.parent), r.allowed)
            << utGetClassName(r.child) << " under " << utGetClassName(r.parent);
}

TEST_F(CommonProps, ReparentingMovesTheDefaultsChain)
{
    GObject* fig1 = make(FIGURE_object, root());
    GObject* fig2 = make(FIGURE_object, root());
    GObject* ax1 = make(AXES_object, fig1);
    GObject* ax2 = make(AXES_object, fig2);
    GO_Set(fig2, "DefaultLineTag", str("from fig2"));
    GObject* line = make(LINE_object, ax1);
    // The keyword "default" asks for the nearest default up the chain. Under fig1 nobody holds one
    // for the line's Tag, so the factory value, empty text, is used; fig2's entry must not be seen
    // from here.
    GO_Set(line, "Tag", str("default"));
    EXPECT_EQ(getText(line, "Tag"), "");
    GO_Set(line, "Parent", num(h(ax2)));
    // Moving alone is not expected to change Tag. The keyword has to be set again to look the
    // value up, now through ax2 and fig2.
    GO_Set(line, "Tag", str("default"));
    EXPECT_EQ(getText(line, "Tag"), "from fig2");
    // The old tree may go away: the moved line's chain no longer runs through it.
    oxdDeleteObject(fig1);
    // Walks the chain once more after fig1 and ax1 are deleted. A link still leading into their
    // lists would be followed here.
    GO_Set(line, "Tag", str("default"));
    EXPECT_EQ(getText(line, "Tag"), "from fig2");
}

// ---- Children ----------------------------------------------------------------------------------

struct Axes3 {
    GObject* ax;
    GObject* a;
    GObject* b;
    GObject* c;
};
// Returns the lines in creation order a, b, c, while the ring holds them as c, b, a. The tests
// below rely on this difference to tell a restack from no change.
Axes3 axesWithThreeLines(GObject* root)
{
    GObject* ax = make(AXES_object, make(FIGURE_object, root));
    GObject* a = make(LINE_object, ax);
    GObject* b = make(LINE_object, ax);
    GObject* c = make(LINE_object, ax);   // the newest child comes first
    return {ax, a, b, c};
}

TEST_F(CommonProps, ChildrenReadsFirstChildFirstAsAColumn)
{
    Axes3 t = axesWithThreeLines(root());
    nxArray* kids = GO_Get(t.ax, "Children");
    // The list is a column, 3 by 1, and not a row; comparing the values alone would not show the
    // shape.
    EXPECT_EQ(nxGetM(kids), 3u);
    EXPECT_EQ(nxGetN(kids), 1u);
    EXPECT_EQ(values(kids), (std::vector<double>{h(t.c), h(t.b), h(t.a)}));
}

// An axes' Children getter makes its four hidden label texts; these lists
// leave them out.
std::vector<double> withoutLabels(GObject* axes, std::vector<double> list)
{
    // Keeps the order of the list and drops the entries that are label handles of this axes. A
    // label slot that gives null is skipped, so it also works if some labels do not exist.
    std::vector<double> kept;
    for (double v : list) {
        bool label = false;
        for (int i = 0; i < 4; ++i)
            if (GObject* l = axes_label_access(axes, i))
                label = label || l->header.handle == v;
        if (!label)
            kept.push_back(v);
    }
    return kept;
}

TEST_F(CommonProps, ChildrenInReverseOrderReversesTheStacking)
{
    Axes3 t = axesWithThreeLines(root());
    // Goes from c, b, a to a, b, c. The ring is compared unfiltered because nothing has read
    // Children yet, so no label texts exist.
    GO_Set(t.ax, "Children", nums({h(t.a), h(t.b), h(t.c)}));
    EXPECT_EQ(ringOrder(t.ax), (std::vector<double>{h(t.a), h(t.b), h(t.c)}));
    EXPECT_EQ(getValues(t.ax, "Children"), (std::vector<double>{h(t.a), h(t.b), h(t.c)}));
    // The getter has run by now and added the labels to the ring, hence the filter on the next
    // check. Three handles still suffice, because hidden children do not count towards the
    // required number.
    GO_Set(t.ax, "Children", nums({h(t.b), h(t.c), h(t.a)}));
    EXPECT_EQ(withoutLabels(t.ax, ringOrder(t.ax)), (std::vector<double>{h(t.b), h(t.c), h(t.a)}));
}

TEST_F(CommonProps, ChildrenRefusesWhatIsNoPermutation)
{
    Axes3 t = axesWithThreeLines(root());
    // A second axes supplies a handle that is valid and of the right class, but belongs to another
    // parent.
    Axes3 other = axesWithThreeLines(root());
    // Taken from the ring and not through the getter, which would add label texts.
    const std::vector<double> before = ringOrder(t.ax);
    struct Bad {
        const char* what;
        std::function<nxArray*()> value;
        const char* error;
    };
    // Two messages separate two kinds of failure. A list of the wrong length, such as 2 handles
    // for 3 visible children, is no permutation; a list of 3 with a foreign, repeated or unknown
    // handle has the right length but a bad value.
    const std::vector<Bad> cases = {
        {"fewer than the visible children", [&] { return nums({h(t.a), h(t.b)}); },
         "Children may only be set to a permutation of itself"},
        {"empty while children are visible", [] { return empty(); },
         "Children may only be set to a permutation of itself"},
        {"another object's child", [&] { return nums({h(t.a), h(t.b), h(other.a)}); },
         "Bad value for axes property: 'Children'"},
        {"a repeated handle", [&] { return nums({h(t.a), h(t.a), h(t.b)}); },
         "Bad value for axes property: 'Children'"},
        {"not a handle", [&] { return nums({h(t.a), h(t.b), 1e9 + 0.5}); },
         "Bad value for axes property: 'Children'"},
        {"text", [] { return str("abc"); }, "Bad value for axes property: 'Children'"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { GO_Set(t.ax, "Children", c.value()); }), c.error);
        // In several cases the first entries are correct, so a setter that relinked children while
        // still checking would leave the ring half restacked and fail here.
        EXPECT_EQ(ringOrder(t.ax), before);
    }
}

TEST_F(CommonProps, EmptyChildrenOfAnObjectWithoutVisibleChildren)
{
    GObject* fig = make(FIGURE_object, root());
    GObject* ax = make(AXES_object, fig);
    // With no children at all, an empty list matches the count of 0 and is accepted.
    GO_Set(ax, "Children", empty());
    GObject* hidden = make(LINE_object, ax);
    GO_Set(hidden, "HandleVisibility", str("off"));
    // The axes now has a child, but a hidden one, so the visible count is still 0. The set
    // succeeds and must not drop the hidden line from the ring.
    GO_Set(ax, "Children", empty());
    EXPECT_EQ(ringOrder(ax), std::vector<double>{h(hidden)});
    EXPECT_TRUE(nxIsEmpty(GO_Get(ax, "Children")));
}

// ---- handle visibility ------------------------------------------------------------------------

TEST_F(CommonProps, HiddenChildrenAreLeftOutUnlessShowHiddenHandles)
{
    Axes3 t = axesWithThreeLines(root());
    GO_Set(t.b, "HandleVisibility", str("off"));
    GO_Set(t.a, "HandleVisibility", str("callback"));
    // Outside a callback, "off" and "callback" hide a child alike, so only c remains of the three.
    EXPECT_EQ(getValues(t.ax, "Children"), std::vector<double>{h(t.c)});
    GO_Set(root(), "ShowHiddenHandles", str("on"));
    // ShowHiddenHandles also reveals the label texts made by the earlier reads, which is why this
    // list is filtered and the others here are not.
    EXPECT_EQ(withoutLabels(t.ax, getValues(t.ax, "Children")), (std::vector<double>{h(t.c), h(t.b), h(t.a)}));
    GO_Set(root(), "ShowHiddenHandles", str("off"));
    EXPECT_EQ(getValues(t.ax, "Children"), std::vector<double>{h(t.c)});
    // One visible child: a list of it alone satisfies the count.
    GO_Set(t.ax, "Children", nums({h(t.c)}));
}

// The host hook is a plain function that gets just a string, so the axes to look at and the list
// it saw pass through these two globals.
std::vector<double> gSeenInCallback;
GObject* gWatched = nullptr;

void readChildrenInCallback(const char*)
{
    gSeenInCallback = getValues(gWatched, "Children");
}

TEST_F(CommonProps, CallbackVisibilityHoldsOnlyWhileACallbackRuns)
{
    Axes3 t = axesWithThreeLines(root());
    GO_Set(t.b, "HandleVisibility", str("callback"));
    // Has to be set before the callback runs, because the hook reads the children of whatever this
    // points to.
    gWatched = t.ax;
    nujHostHooks hooks{};
    hooks.evalString = readChildrenInCallback;
    nujSetHostHooks(&hooks);
    GO_Set(t.ax, "ButtonDownFcn", str("look"));
    // Runs the callback synchronously: when the call returns, the hook has already filled
    // gSeenInCallback. The text "look" is never evaluated, as the hook ignores its argument.
    EXPECT_TRUE(goCallInternalCallback(t.ax, t.ax->buttonDownFcn, "ButtonDownFcn", nullptr, nullptr, nullptr));
    // The hooks struct is local to this test, so it is taken out again before the function ends.
    nujSetHostHooks(nullptr);
    // Line b shows up during the callback and is missing right after it. The label texts stay out
    // even during the callback, so no filter is needed.
    EXPECT_EQ(gSeenInCallback, (std::vector<double>{h(t.c), h(t.b), h(t.a)}));
    EXPECT_EQ(getValues(t.ax, "Children"), (std::vector<double>{h(t.c), h(t.a)}));
    EXPECT_FALSE(goIsHandleVisible(t.b));
}

TEST_F(CommonProps, CurrentFigureSkipsHiddenFigures)
{
    GObject* older = make(FIGURE_object, root());
    GObject* newer = make(FIGURE_object, root());
    // The newest figure comes first, as with other children, so the search returns it until it is
    // hidden.
    EXPECT_EQ(goFindVisibleChildOfClass(root(), FIGURE_object), newer);
    GO_Set(newer, "HandleVisibility", str("off"));
    EXPECT_EQ(goFindVisibleChildOfClass(root(), FIGURE_object), older);
    GO_Set(root(), "ShowHiddenHandles", str("on"));
    EXPECT_EQ(goFindVisibleChildOfClass(root(), FIGURE_object), newer);
    GO_Set(root(), "ShowHiddenHandles", str("off"));
    GO_Set(older, "HandleVisibility", str("callback"));
    // One figure is "off" and the other "callback" with no callback running, so neither qualifies.
    // The result is null, not a fallback to a hidden figure.
    EXPECT_EQ(goFindVisibleChildOfClass(root(), FIGURE_object), nullptr);
    // The walk starts at a hidden figure, which is allowed; what it skips is the hidden sibling
    // that follows.
    EXPECT_EQ(goNextVisibleSibling(newer->oxi), nullptr);
}

// ---- UIContextMenu --------------------------------------------------------------------------------

TEST_F(CommonProps, UIContextMenuMustBeAContextMenuOfTheSameFigure)
{
    GObject* fig1 = make(FIGURE_object, root());
    GObject* fig2 = make(FIGURE_object, root());
    GObject* menu1 = make(UICONTEXTMENU_object, fig1);
    GObject* menu2 = make(UICONTEXTMENU_object, fig2);
    GObject* ax = make(AXES_object, fig1);
    GObject* line = make(LINE_object, ax);
    EXPECT_TRUE(nxIsEmpty(GO_Get(line, "UIContextMenu")));
    GO_Set(line, "UIContextMenu", num(h(menu1)));
    EXPECT_EQ(getValues(line, "UIContextMenu"), std::vector<double>{h(menu1)});
    // Three refusals with three messages: a context menu of the other figure, a live object of
    // another class, and a number that is no handle.
    EXPECT_EQ(errorOf([&] { GO_Set(line, "UIContextMenu", num(h(menu2))); }),
              "An object and its uicontextmenu must be in the same figure");
    EXPECT_EQ(errorOf([&] { GO_Set(line, "UIContextMenu", num(h(ax))); }), "Handle must be a uicontextmenu");
    EXPECT_EQ(errorOf([&] { GO_Set(line, "UIContextMenu", num(777.25)); }), "Invalid object handle");
    // None of the refused sets may have replaced or cleared the menu stored before them.
    EXPECT_EQ(getValues(line, "UIContextMenu"), std::vector<double>{h(menu1)});
    GO_Set(line, "UIContextMenu", empty());
    EXPECT_TRUE(nxIsEmpty(GO_Get(line, "UIContextMenu")));
    // No menu is stored as -1, since 0 is the root's handle and could not stand for none.
    EXPECT_EQ(line->uiContextMenu, -1.0);
    // An object in no figure may take any context menu; the check after creation
    // catches it once it is placed.
    GObject* loose = make(LINE_object, nullptr);
    GO_Set(loose, "UIContextMenu", num(h(menu2)));
    // Linking the line directly raises no error, though the menu is in fig2 and the axes in fig1.
    // The mismatch surfaces only in the separate check that follows.
    goSetParent(loose, ax);
    EXPECT_EQ(errorOf([&] { goCheckUIContextMenuFigure(loose); }),
              "An object and its uicontextmenu must be in the same figure");
}

} // namespace

namespace {

// Log shared by the two hooks below, in the order of the calls. The hooks are plain function
// pointers with no place for test state, and an object without a tag is logged with an empty name.
std::vector<std::string> gFigureMoves;
void recordLeave(GObject* o) { gFigureMoves.push_back(std::string("leave ") + (o->tag ? o->tag : "")); }
void recordEnter(GObject* o) { gFigureMoves.push_back(std::string("enter ") + (o->tag ? o->tag : "")); }

TEST_F(CommonProps, MovingToAnotherFigureLeavesAndEntersTheSubtree)
{
    GOClassFcns* fcns = newClassFcnTable();
    GObject* fig1 = make(FIGURE_object, root());
    GObject* fig2 = make(FIGURE_object, root());
    GObject* ax1 = make(AXES_object, fig1);
    GObject* ax1b = make(AXES_object, fig1);
    GObject* ax2 = make(AXES_object, fig2);
    GObject* line = make(TEXT_object, ax1);
    sgo_Tag(line, "text");
    *fcns = *ggo_classfcns(line);   // its own Destroy frees its class data
    // The hooks go into the copy, so the table the object had before stays unchanged and other
    // objects do not start recording.
    sfn_LeaveFigure(fcns, recordLeave);
    sfn_EnterFigure(fcns, recordEnter);
    sgo_classfcns(line, fcns);
    // The parent changes but the figure does not: ax1 and ax1b are both in fig1, so neither hook
    // may run.
    GO_Set(line, "Parent", num(h(ax1b)));
    EXPECT_TRUE(gFigureMoves.empty()) << "the same figure: nothing to leave";
    GO_Set(line, "Parent", num(h(ax2)));
    EXPECT_EQ(gFigureMoves, (std::vector<std::string>{"leave text", "enter text"}));
    gFigureMoves.clear();
    // An axes carries its children along. It keeps its own class operations
    // (its Destroy frees its class data) with the figure moves recorded.
    GOClassFcns* axesFcns = newClassFcnTable();
    *axesFcns = *ggo_classfcns(ax2);
    sfn_LeaveFigure(axesFcns, recordLeave);
    sfn_EnterFigure(axesFcns, recordEnter);
    sgo_Tag(ax2, "axes");
    sgo_classfcns(ax2, axesFcns);
    // The move takes ax2, with the text now inside it, from fig2 to fig1.
    GO_Set(ax2, "Parent", num(h(fig1)));
    // Leaving goes from the child up and entering from the parent down, so a child leaves while
    // its axes is still in the old figure and enters once the axes is in the new one.
    EXPECT_EQ(gFigureMoves, (std::vector<std::string>{"leave text", "leave axes", "enter axes", "enter text"}));
    EXPECT_EQ(get_parent_figure(line), fig1);
    // The axes and the text are now both under fig1 and use the two tables, so they must be
    // destroyed before the tables are freed.
    oxdDeleteObject(fig1);
    utFree(axesFcns);
    utFree(fcns);
}

TEST_F(CommonProps, RestackingUiChildrenKeepsTheListOrder)
{
    GObject* fig = make(FIGURE_object, root());
    GObject* ax = make(AXES_object, fig);
    GObject* button = make(UICONTROL_object, fig);
    GObject* menu = make(UIMENU_object, fig);
    GObject* bar = make(UITOOLBAR_object, fig);
    // The orders are applied one after another to the same figure, so each restack starts from the
    // previous result. They mix an axes with three ui classes, which must end up in one common
    // order.
    const std::vector<std::vector<GObject*>> orders = {
        {ax, button, menu, bar}, {bar, ax, menu, button}, {menu, bar, button, ax}};
    for (const auto& order : orders) {
        std::vector<double> handles;
        for (GObject* o : order)
            handles.push_back(h(o));
        // Built as a column, the shape the getter returns.
        nxArray* list = nxCreateDoubleMatrix(handles.size(), 1);
        std::copy(handles.begin(), handles.end(), nxGetPr(list));
        GO_Set(fig, "Children", list);
        EXPECT_EQ(ringOrder(fig), handles);
        // Restacking must change the order alone; a child that was unlinked and not put back
        // properly would show here.
        for (GObject* o : order)
            EXPECT_EQ(ggo_parent(o), fig);
    }
}

} // namespace
