// The hit test over a small tree of bare objects (an axes with two children in
// a figure) whose class tables answer ObjectInRect and set hit depths as each
// case says: sibling order, "HitTestHonorZ", the axes' sort mode, the depths,
// Visible and HitTest decide the winner. A click on the figure makes the
// winner current.
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

#include "figure/figure.h"
#include "figure/figwin_events.h"
#include "host_window_fixture.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "platform/nx.h"
#include "platform/sv.h"

namespace {

using hostwindow::HostWindowTest;

// NaN compares unequal even to itself, so a missing depth has to be tested with std::isnan; an
// equality check against kNone would fail.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The reply scripted for one bare object. The default refuses the hit and carries no depth.
struct Answer {
    bool accepts = false;
    double depth = kNone;
};
// Keyed by raw pointer and not owning. It sits at file scope because the class table takes plain
// functions, which cannot reach the fixture's members.
std::map<GObject*, Answer> gAnswers;
Rect gLastRect{-1, -1, -1, -1};
int gSortMode = 0;

// Stands in for the ObjectInRect of each bare object. Looking up an object without an entry
// inserts a default Answer, so an unscripted object refuses.
bool answerInRect(GObject* o, const Rect* r)
{
    gLastRect = r ? *r : Rect{-1, -1, -1, -1};
    const Answer a = gAnswers[o];
    // A NaN depth is passed on too, so a flat answer overwrites the depth its object got in an
    // earlier case. A refusal leaves the depth alone.
    if (a.accepts)
        sgo_hitdepth(o, a.depth);
    return a.accepts;
}
void keepNothing(GObject*) {}
int sortModeOfTest(GObject*) { return gSortMode; }

// probedown(figure): notes the figure's callback down event of the callback
// now running (its screen point, or none).
std::vector<std::string> gProbes;
// Runs as a built-in inside a callback, since the down event can be read only while the callback
// runs. A missing argument, an unresolved handle or an absent event is noted as "none".
void probeDown(int, nxArray*[], int nrhs, nxArray* prhs[])
{
    GObject* f = nrhs > 0 ? handle2pointer(nxGetScalar(prhs[0])) : nullptr;
    const WindowEvent* e = f ? gf_CallbackDownEvent(f) : nullptr;
    gProbes.push_back(e ? std::to_string(e->h) + "," + std::to_string(e->v) : "none");
}
void registerProbe()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static, so the pointer handed to the registration function stays valid after this function
    // returns.
    static InternalFcnEntry entry{"probedown", 0, {probeDown}};
    nxGetRegisterInternalFcnsFcn()(1, &entry);
}

// Built on the first call and then shared by the bare objects of every test in this file; what
// differs between them is kept in gAnswers.
const GOClassFcns* answeringTable()
{
    static GOClassFcns* table = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Destroy(t, keepNothing);
        sfn_ObjectInRect(t, answerInRect);
        return t;
    }();
    return table;
}

// Builds figure > axes > {p, q} for each test. The figure is a real one, made by the interpreter
// so that it has a canvas to click; the other three are bare objects using answeringTable.
class HitTest : public HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        ok("f = figure('Position',[100 100 200 150]);");
        pump();
        figure = object("f");
        axes = child(figure, AXES_object);
        // Made second, q goes in front: move p back in front so that p is first.
        p = child(axes, LINE_object);
        q = child(axes, LINE_object);
        goMoveInFrontOfSiblings(p);
        // The sort mode query and the feature value outlive the fixture, so the previous settings
        // are kept here for TearDown to put back.
        previousQuery = figureSetSortModeQuery(sortModeOfTest);
        honour = svGetFeatureValue("HitTestHonorZ");
    }
    void TearDown() override
    {
        figureSetSortModeQuery(previousQuery);
        svSetFeatureValue("HitTestHonorZ", honour);
        // Cleared because a later test's object could be allocated at the same address and would
        // inherit a stale answer.
        gAnswers.clear();
        HostWindowTest::TearDown();
    }
    static GObject* child(GObject* parent, int32_t classNumber)
    {
        GObject* o = goBareCreate(classNumber);
        sgo_classfcns(o, answeringTable());
        goSetParent(o, parent);
        return o;
    }
    // Turns the hit into a word so that a failed case prints a readable name instead of an
    // address. Null gives "none", an object outside the tree "other".
    static const char* nameOf(GObject* o, GObject* p, GObject* q, GObject* a, GObject* f)
    {
        return o == p ? "p" : o == q ? "q" : o == a ? "axes" : o == f ? "figure" : o ? "other" : "none";
    }
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    GObject* p = nullptr;
    GObject* q = nullptr;
    FigureSortModeFcn previousQuery = nullptr;
    int honour = 1;
};

// Each case sets the sibling order, both switches, all three answers and both flags, so it does
// not depend on the settings of the case before.
TEST_F(HitTest, WinnerByOrderDepthVisibilityAndHitTest)
{
    ASSERT_EQ(oxiGetObject(oxiGetChildren(axes->oxi)), p) << "p is the front-most child";
    struct Case {
        const char* what;
        char first;   // 'p' or 'q': the front-most of the two
        bool honourZ;
        int sortMode;
        Answer p, q;
        // One flag per child: only p is ever made invisible, and only q ever has HitTest off.
        bool pVisible, qHitTest;
        bool axesAccepts;
        const char* winner;
        double axesDepth;   // the axes' hit depth afterwards (NaN: none)
    };
    // The three kinds of reply: none refuses, flat accepts without a depth, at(d) accepts at depth
    // d.
    const Answer none{false, kNone}, flat{true, kNone};
    auto at = [](double d) { return Answer{true, d}; };
    // Depth counts only with honourZ true and sortMode 1. Then a smaller depth is nearer: with p
    // at 1.0 in front and q at 0.5, q replaces p and the axes ends with 0.5. At 1.0 each, p stays,
    // so a later sibling must be strictly nearer. A flat answer loses to one with a depth in
    // either order.
    const Case cases[] = {
        {"without honouring the first answer wins", 'p', false, 1, at(1.0), at(0.5), true, true, false, "p", kNone},
        {"sort mode 0 does not honour", 'p', true, 0, at(1.0), at(0.5), true, true, false, "p", kNone},
        {"the nearer later sibling wins", 'p', true, 1, at(1.0), at(0.5), true, true, false, "q", 0.5},
        {"equal depths keep the earlier", 'p', true, 1, at(1.0), at(1.0), true, true, false, "p", 1.0},
        {"a farther later sibling loses", 'p', true, 1, at(0.5), at(1.0), true, true, false, "p", 0.5},
        {"a depth replaces an answer without", 'p', true, 1, flat, at(1.0), true, true, false, "q", 1.0},
        {"no depth does not replace a depth", 'p', true, 1, at(1.0), flat, true, true, false, "p", 1.0},
        {"two without depth: the first", 'p', true, 1, flat, flat, true, true, false, "p", kNone},
        {"an invisible nearer child is skipped", 'p', true, 1, at(0.5), at(1.0), false, true, false, "q", 1.0},
        {"HitTest off on the later one: the first", 'p', false, 0, at(1.0), at(1.0), true, false, false, "p", kNone},
        {"Visible off on the first: the second", 'p', false, 0, at(1.0), at(1.0), false, true, false, "q", kNone},
        {"a refusing child is passed over", 'p', true, 1, none, at(2.0), true, true, false, "q", 2.0},
        {"no child: the axes itself", 'p', true, 1, none, none, true, true, true, "axes", kNone},
        {"nothing but the figure", 'p', false, 0, none, none, true, true, false, "figure", kNone},
        {"q in front: without honouring q wins", 'q', false, 1, at(0.5), at(1.0), true, true, false, "q", kNone},
        {"q in front: the nearer later p wins", 'q', true, 1, at(0.5), at(1.0), true, true, false, "p", 0.5},
        {"q in front: equal depths keep q", 'q', true, 1, at(1.0), at(1.0), true, true, false, "q", 1.0},
        {"q in front: a flat q gives way to p", 'q', true, 1, at(2.0), flat, true, true, false, "p", 2.0},
        {"q in front with HitTest off: p", 'q', false, 0, at(1.0), at(1.0), true, false, false, "p", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goMoveInFrontOfSiblings(c.first == 'q' ? q : p);
        ASSERT_EQ(oxiGetObject(oxiGetChildren(axes->oxi)), c.first == 'q' ? q : p);
        svSetFeatureValue("HitTestHonorZ", c.honourZ ? 1 : 0);
        gSortMode = c.sortMode;
        gAnswers[p] = c.p;
        gAnswers[q] = c.q;
        // The axes never offers a depth of its own, so a number expected in axesDepth comes from
        // the winning child.
        gAnswers[axes] = Answer{c.axesAccepts, kNone};
        sgo_visiblebit(p, c.pVisible);
        sgo_HitTest(q, c.qHitTest);
        // Point takes the row first: this is row 40, column 60, the pixel that QPoint(60, 40)
        // names in the click test.
        GObject* hit = figureHitTest(Point{40, 60}, figure);
        EXPECT_STREQ(nameOf(hit, p, q, axes, figure), c.winner);
        // "two without depth" runs right after a case that left 1.0 on the axes, and the refusing
        // axes writes nothing itself, so NaN here requires the hit test to reset the depth on each
        // run.
        if (std::isnan(c.axesDepth))
            EXPECT_TRUE(std::isnan(ggo_hitdepth(axes))) << ggo_hitdepth(axes);
        else
            EXPECT_EQ(ggo_hitdepth(axes), c.axesDepth);
        sgo_visiblebit(p, true);
        sgo_HitTest(q, true);
    }
    // Holds the rectangle of the last query of the last case; the initial -1 values would remain
    // if no object had been asked.
    EXPECT_EQ(gLastRect.top, 40);
    EXPECT_EQ(gLastRect.bottom, 40);
    EXPECT_EQ(gLastRect.left, 60);
    EXPECT_EQ(gLastRect.right, 60) << "a zero-size rectangle at the point";
}

// Here p is in front at 2.0 and q behind at 1.0, so q wins by depth alone. The axes has no entry
// and refuses, yet becomes current as the parent of the hit.
TEST_F(HitTest, AClickMakesTheHitAndItsAxesCurrentAndRunsItsButtonDownFcn)
{
    svSetFeatureValue("HitTestHonorZ", 1);
    gSortMode = 1;
    gAnswers[p] = Answer{true, 2.0};
    gAnswers[q] = Answer{true, 1.0};
    registerProbe();
    gProbes.clear();
    // This callback assigns log while the object's appends to it, so the result depends on the
    // order: "wb" needs the figure's callback first, as running it second would leave just "w".
    ok("set(f,'WindowButtonDownFcn','log = ''w''; probedown(gcbf);');");
    const double qHandle = q->header.handle;
    nxArray* h = nxCreateDoubleScalar(qHandle);
    in.setVariable("qh", h);
    nxDestroyArray(h);
    ok("set(qh,'ButtonDownFcn','log = [log ''b'']; probedown(gcbf);');");
    QWidget* canvas = wmCanvasForTest(window("f"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    const QPoint screen = canvas->mapToGlobal(QPoint(60, 40));
    // Written in the same "h,v" form as probeDown's notes, in screen and not canvas coordinates.
    const std::string point = std::to_string(screen.x()) + "," + std::to_string(screen.y());
    EXPECT_EQ(gProbes, (std::vector<std::string>{point, point})) << "the down event is readable in both callbacks";
    EXPECT_EQ(gf_CallbackDownEvent(figure), nullptr) << "and cleared afterwards";
    EXPECT_EQ(figureData(figure)->currentObject, qHandle);
    EXPECT_EQ(figureData(figure)->currentAxes, axes->header.handle);
    EXPECT_EQ(gf_ButtonDownObject(figure), qHandle);
    EXPECT_EQ(text("log"), "wb") << "the object's ButtonDownFcn after the figure's WindowButtonDownFcn";
}

} // namespace
