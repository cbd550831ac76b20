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
#include "platform/sv.h"

namespace {

using hostwindow::HostWindowTest;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Answer {
    bool accepts = false;
    double depth = kNone;
};
std::map<GObject*, Answer> gAnswers;
Rect gLastRect{-1, -1, -1, -1};
int gSortMode = 0;

bool answerInRect(GObject* o, const Rect* r)
{
    gLastRect = r ? *r : Rect{-1, -1, -1, -1};
    const Answer a = gAnswers[o];
    if (a.accepts)
        sgo_hitdepth(o, a.depth);
    return a.accepts;
}
void keepNothing(GObject*) {}
int sortModeOfTest(GObject*) { return gSortMode; }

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
        previousQuery = figureSetSortModeQuery(sortModeOfTest);
        honour = svGetFeatureValue("HitTestHonorZ");
    }
    void TearDown() override
    {
        figureSetSortModeQuery(previousQuery);
        svSetFeatureValue("HitTestHonorZ", honour);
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

TEST_F(HitTest, WinnerByOrderDepthVisibilityAndHitTest)
{
    ASSERT_EQ(oxiGetObject(oxiGetChildren(axes->oxi)), p) << "p is the front-most child";
    struct Case {
        const char* what;
        bool honourZ;
        int sortMode;
        Answer p, q;
        bool pVisible, qHitTest;
        bool axesAccepts;
        const char* winner;
        double axesDepth;   // the axes' hit depth afterwards (NaN: none)
    };
    const Answer none{false, kNone}, flat{true, kNone};
    auto at = [](double d) { return Answer{true, d}; };
    const Case cases[] = {
        {"without honouring the first answer wins", false, 1, at(1.0), at(0.5), true, true, false, "p", kNone},
        {"sort mode 0 does not honour", true, 0, at(1.0), at(0.5), true, true, false, "p", kNone},
        {"the nearer later sibling wins", true, 1, at(1.0), at(0.5), true, true, false, "q", 0.5},
        {"equal depths keep the earlier", true, 1, at(1.0), at(1.0), true, true, false, "p", 1.0},
        {"a farther later sibling loses", true, 1, at(0.5), at(1.0), true, true, false, "p", 0.5},
        {"a depth replaces an answer without", true, 1, flat, at(1.0), true, true, false, "q", 1.0},
        {"no depth does not replace a depth", true, 1, at(1.0), flat, true, true, false, "p", 1.0},
        {"two without depth: the first", true, 1, flat, flat, true, true, false, "p", kNone},
        {"an invisible nearer child is skipped", true, 1, at(0.5), at(1.0), false, true, false, "q", 1.0},
        {"HitTest off is skipped", false, 0, at(1.0), at(1.0), true, false, false, "p", kNone},
        {"HitTest off on the first: the second", false, 0, at(1.0), at(1.0), false, true, false, "q", kNone},
        {"a refusing child is passed over", true, 1, none, at(2.0), true, true, false, "q", 2.0},
        {"no child: the axes itself", true, 1, none, none, true, true, true, "axes", kNone},
        {"nothing but the figure", false, 0, none, none, true, true, false, "figure", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svSetFeatureValue("HitTestHonorZ", c.honourZ ? 1 : 0);
        gSortMode = c.sortMode;
        gAnswers[p] = c.p;
        gAnswers[q] = c.q;
        gAnswers[axes] = Answer{c.axesAccepts, kNone};
        sgo_visiblebit(p, c.pVisible);
        sgo_HitTest(q, c.qHitTest);
        GObject* hit = figureHitTest(Point{40, 60}, figure);
        EXPECT_STREQ(nameOf(hit, p, q, axes, figure), c.winner);
        if (std::isnan(c.axesDepth))
            EXPECT_TRUE(std::isnan(ggo_hitdepth(axes))) << ggo_hitdepth(axes);
        else
            EXPECT_EQ(ggo_hitdepth(axes), c.axesDepth);
        sgo_visiblebit(p, true);
        sgo_HitTest(q, true);
    }
    EXPECT_EQ(gLastRect.top, 40);
    EXPECT_EQ(gLastRect.bottom, 40);
    EXPECT_EQ(gLastRect.left, 60);
    EXPECT_EQ(gLastRect.right, 60) << "a zero-size rectangle at the point";
}

TEST_F(HitTest, AClickMakesTheHitAndItsAxesCurrentAndRunsItsButtonDownFcn)
{
    svSetFeatureValue("HitTestHonorZ", 1);
    gSortMode = 1;
    gAnswers[p] = Answer{true, 2.0};
    gAnswers[q] = Answer{true, 1.0};
    ok("set(f,'WindowButtonDownFcn','log = ''w'';');");
    const double qHandle = q->header.handle;
    nxArray* h = nxCreateDoubleScalar(qHandle);
    in.setVariable("qh", h);
    nxDestroyArray(h);
    ok("set(qh,'ButtonDownFcn','log = [log ''b''];');");
    QTest::mouseClick(wmCanvasForTest(window("f")), Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(figureData(figure)->currentObject, qHandle);
    EXPECT_EQ(figureData(figure)->currentAxes, axes->header.handle);
    EXPECT_EQ(gf_ButtonDownObject(figure), qHandle);
    EXPECT_EQ(text("log"), "wb") << "the object's ButtonDownFcn after the figure's WindowButtonDownFcn";
}

} // namespace
