// The recompute of the axis render data: the nice step search, the tick-count
// bounds and the decade limits as tables; the automatic limits over children
// whose data limits the test sets (bare plot objects); the minimum range and
// its warning; the aspect-ratio fitting; the stale marks of plot objects and
// resizes; the recompute's guards; the text metrics of the drawing stand-in.
//
// Fonts are pinned by the tests' fontconfig file, the screen at 96 pixels per
// inch and the figure's pixel Position at 400 by 300.
#include <QFont>
#include <QFontMetrics>
#include <cfloat>
#include <limits>

#include "axes/axes_limits.h"
#include "axes/axes_ticks.h"
#include "axes/axes_transforms.h"
#include "axes_support.h"
#include "figure/displaymgr.h"
#include "include/tqpx_figure.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/units.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "test_errors.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// ---- pure functions ---------------------------------------------------------------------------------

TEST(AxesLimitsNice, PickNiceLimitsTable)
{
    struct Case {
        double lo, hi;
        int nmin, nmax, inside;
        int count;
        double wantLo, wantHi;
    };
    const std::vector<Case> cases = {
        {0.13, 0.87, 3, 11, 0, 9, 0.1, 0.9},   // [0 1] first, n = 6 the same span, n = 9 tighter
        {0.13, 0.87, 3, 3, 0, 3, 0.0, 1.0},
        {0, 1, 3, 3, 0, 3, 0.0, 1.0},
        {0, 1, 3, 11, 0, 11, 0.0, 1.0},        // among equal spans the largest count wins
        {0, 10, 3, 11, 0, 11, 0.0, 10.0},
        {4, 6, 3, 11, 0, 11, 4.0, 6.0},
        {-kInf, 1, 3, 11, 0, 3, -kInf, 1},     // infinite ends: 3, unchanged
        {0, kInf, 3, 11, 0, 3, 0, kInf},
        {0, 1, 5, 4, 0, 0, 0, 1},              // nmin > nmax: nothing qualifies
        {0.13, 0.87, 3, 11, 1, 7, 0.2, 0.8},   // inside: ticks within the limits
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi;
        EXPECT_EQ(pick_nice_limits(&lo, &hi, c.nmin, c.nmax, c.inside), c.count) << c.lo << " " << c.hi << " " << c.nmax;
        EXPECT_TRUE(lo == c.wantLo || std::fabs(lo - c.wantLo) < 1e-12) << lo << " for " << c.lo << " " << c.hi;
        EXPECT_TRUE(hi == c.wantHi || std::fabs(hi - c.wantHi) < 1e-12) << hi << " for " << c.lo << " " << c.hi;
    }
    // Equal ends are widened by 0.05 each way first.
    double lo = 5, hi = 5;
    EXPECT_GT(pick_nice_limits(&lo, &hi, 3, 11, 0), 0);
    EXPECT_LE(lo, 4.95);
    EXPECT_GE(hi, 5.05);
    EXPECT_LT(hi - lo, 0.2);
}

TEST(AxesLimitsNice, LogNiceLimitsBothModes)
{
    struct Case {
        double lo, hi;
        int nmax, mode;
        int count;
        double wantLo, wantHi;
    };
    const std::vector<Case> cases = {
        {0.5, 50, 11, 0, 4, 0.1, 100},       // whole decades with the 0.5 % tolerance
        {1, 1000, 11, 0, 4, 1, 1000},
        {1.004, 995, 11, 0, 4, 1, 1000},     // within the tolerance: no extra decade
        {2, 8, 11, 0, 10, 2, 8},             // one decade: unchanged, nmax - 1
        {1, 1e20, 6, 0, 5, 1, 1e20},         // 21 decades: 5 ticks, 5 decades apart
        {0.5, 50, 11, 1, 4, -1, 2},          // ticks: the exponents
        {1, 1e20, 6, 1, 5, 0, 20},
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi;
        EXPECT_EQ(log_nice_limits(&lo, &hi, c.nmax, c.mode), c.count) << c.lo << " " << c.hi;
        EXPECT_NEAR(lo, c.wantLo, 1e-9 * std::fabs(c.wantLo)) << c.lo << " " << c.hi;
        EXPECT_NEAR(hi, c.wantHi, 1e-9 * std::fabs(c.wantHi)) << c.lo << " " << c.hi;
    }
    // Underflow: the low end becomes eps x the smallest positive double.
    double lo = 1e-320, hi = 1;
    log_nice_limits(&lo, &hi, 11, 0);
    EXPECT_EQ(lo, DBL_EPSILON * DBL_MIN);
    EXPECT_EQ(hi, 1.0);
    // Overflow: the high end becomes the largest double.
    lo = 1;
    hi = 1e308;
    log_nice_limits(&lo, &hi, 11, 0);
    EXPECT_EQ(hi, DBL_MAX);
    EXPECT_EQ(lo, 1.0);
    // Ticks beyond the double range are dropped, one spacing in from the end.
    lo = 1e-320;
    hi = 1;
    const int n = log_nice_limits(&lo, &hi, 11, 1);
    EXPECT_GT(std::pow(10.0, lo), 0.0);
    EXPECT_EQ(hi, 0.0);
    EXPECT_GE(n, 2);
    lo = 1;
    hi = 1e308;
    const int m = log_nice_limits(&lo, &hi, 11, 1);
    EXPECT_LT(std::pow(10.0, hi), kInf);
    EXPECT_EQ(lo, 0.0);
    EXPECT_GE(m, 2);
}

// ---- fixture: a figure of 400 by 300 pixels on a 96 pixels-per-inch screen -----------------------

class AxesRenderDataFixture : public AxesFigureTest {
public:   // the case tables' lambdas build their objects through these
    AxesData* data() { return axesDataChecked(axes); }
    AxisRenderData* ard() { return get_axis_ard(axes); }

    // A bare plot object (surface class) under the axes with these data limits
    // (x, y, z, c, a pairs; positive limits derived from them).
    GObject* child(std::array<double, 10> limits)
    {
        auto* o = static_cast<GObject*>(utCreateTQObject(SURFACE_object));
        goSetParent(o, axes);
        oxiActivate(o->oxi);
        sgo_datalimits(o, limits.data());
        double positive[10];
        for (int k = 0; k < 5; ++k) {
            const double lo = limits[2 * k], hi = limits[2 * k + 1];
            positive[2 * k] = hi < 0 ? hi : (lo < 0 ? -1e-300 : -DBL_MAX);
            positive[2 * k + 1] = lo > 0 ? lo : (hi > 0 ? 1e-300 : DBL_MAX);
        }
        sgo_poslimits(o, positive);
        recompute_axis_render_data(axes);
        return o;
    }
    GObject* pointChild(double x, double y = 0.5, double z = 0.0)
    {
        return child({x, x, y, y, z, z, 0, 1, 0, 1});
    }
    std::vector<double> lim(const char* name) { return getNumbers(axes, name); }
    std::vector<double> render(int k)
    {
        axesTransformFirst(axes);
        return {ard()->renderLimits[k][0], ard()->renderLimits[k][1]};
    }
};

// ---- automatic limits -----------------------------------------------------------------------------------

class AxesLimits : public AxesRenderDataFixture {};

TEST_F(AxesLimits, NoChildrenGiveZeroToOneEverywhere)
{
    for (const char* name : {"XLim", "YLim", "ZLim", "CLim", "ALim"})
        EXPECT_EQ(lim(name), (std::vector<double>{0, 1})) << name;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(render(k), (std::vector<double>{0, 1})) << k;
}

// One point: [4 6] (the span 1 each way), nice already; on a log axis
// [0.5 50] before the nice extension and whole decades after it.
TEST_F(AxesLimits, OnePointIsWidened)
{
    pointChild(5);
    EXPECT_EQ(lim("XLim"), (std::vector<double>{4, 6}));
    EXPECT_EQ(ard()->equalLimits[0], 1);
    setProp(axes, "XScale", str("log"));
    AxisRenderData* rd = ard();
    rd->position = axesPixelRect(axes);
    axes_automatic_limits(axes);
    EXPECT_DOUBLE_EQ(rd->renderLimits[0][0], 0.5);
    EXPECT_DOUBLE_EQ(rd->renderLimits[0][1], 50);
    recompute_axis_render_data(axes);
    const std::vector<double> x = lim("XLim");
    EXPECT_DOUBLE_EQ(x[0], 0.1);
    EXPECT_DOUBLE_EQ(x[1], 100);
}

// The extents are taken over every visible plot descendant.
TEST_F(AxesLimits, ExtentsCoverEveryVisibleChild)
{
    child({0, 2, 10, 20, 0, 0, 1, 5, 0, 1});
    GObject* hidden = child({-100, 100, -100, 100, -5, 5, -9, 9, 0, 1});
    child({-1, 1, 12, 30, 0, 0, 0, 3, 0.5, 0.7});
    sgo_visiblebit(hidden, false);
    recompute_axis_render_data(axes);
    EXPECT_EQ(lim("XLim"), (std::vector<double>{-1, 2}));
    EXPECT_EQ(lim("YLim"), (std::vector<double>{10, 30}));
    EXPECT_EQ(lim("CLim"), (std::vector<double>{0, 5}));
    EXPECT_EQ(lim("ALim"), (std::vector<double>{0, 1}));
}

// A manual end at -Inf or +Inf takes the data's end; the stored value stays.
TEST_F(AxesLimits, InfiniteManualEndsFollowTheData)
{
    GObject* c = child({2, 5, 0, 1, 0, 0, 0, 1, 0, 1});
    setProp(axes, "XLim", num({-kInf, 10}));
    EXPECT_EQ(render(0), (std::vector<double>{2, 10}));
    EXPECT_EQ(lim("XLim"), (std::vector<double>{-kInf, 10}));
    oxdDeleteObject(c);
    child({12, 15, 0, 1, 0, 0, 0, 1, 0, 1});
    EXPECT_EQ(render(0), (std::vector<double>{9, 10}));
    EXPECT_EQ(lim("XLim"), (std::vector<double>{-kInf, 10}));
    setProp(axes, "XLim", num({0, kInf}));
    EXPECT_EQ(render(0), (std::vector<double>{0, 15}));
}

// A range too small for doubles is widened to c(1 -+ 1e-10), stored, and warned
// about once per redraw, only while an expose is pending.
TEST_F(AxesLimits, MinimumRangeWarnsOncePerRedraw)
{
    const std::string warning =
        "Requested axes limit range too small; rendering with minimum range allowed by machine precision";
    nxArray* none[1] = {nullptr};
    pxDrawnow(0, none, 0, nullptr);
    WarningLog log;
    setProp(axes, "XLim", num({1, 1 + 1e-12}));
    pxDrawnow(0, none, 0, nullptr);
    EXPECT_EQ(log.count(warning), 1u);
    const std::vector<double> x = lim("XLim");
    const double c = (1 + 1 + 1e-12) / 2;
    EXPECT_DOUBLE_EQ(x[0], c * (1 - 1e-10));
    EXPECT_DOUBLE_EQ(x[1], c * (1 + 1e-10));
    // A plain get after the redraw warns no more, even when it recomputes.
    recompute_axis_render_data(axes);
    lim("XLim");
    EXPECT_EQ(log.count(warning), 1u);
}

// Negative data on a log axis: warned about during a redraw; the smallest
// positive value becomes the lower extent.
TEST_F(AxesLimits, NegativeDataOnALogAxis)
{
    GObject* c = child({-3, 100, 0, 1, 0, 0, 0, 1, 0, 1});
    const double positive[10] = {-0.25, 0.5, -DBL_MAX, 0.1, -DBL_MAX, DBL_MAX, -DBL_MAX, 0.1, -DBL_MAX, 0.1};
    sgo_poslimits(c, positive);
    nxArray* none[1] = {nullptr};
    pxDrawnow(0, none, 0, nullptr);
    WarningLog log;
    setProp(axes, "XScale", str("log"));
    pxDrawnow(0, none, 0, nullptr);
    EXPECT_EQ(log.count("Negative data ignored"), 1u);
    AxisRenderData* rd = ard();
    axes_automatic_limits(axes);
    EXPECT_EQ(rd->renderLimits[0][0], 0.5);
    EXPECT_EQ(rd->renderLimits[0][1], 100);
    recompute_axis_render_data(axes);
    EXPECT_EQ(lim("XLim"), (std::vector<double>{0.1, 100}));
    EXPECT_EQ(log.count("Negative data ignored"), 1u) << "no expose pending: no warning";
}

// Both aspect-ratio modes manual with all LimModes auto: the three spans are
// made equal (the largest wins); a single 3-D point keeps its limits (ruling).
TEST_F(AxesLimits, AspectFittingMakesEqualSpans)
{
    child({0, 4, 0, 1, 0, 2, 0, 1, 0, 1});
    setProp(axes, "DataAspectRatio", num({1, 1, 1}));
    setProp(axes, "PlotBoxAspectRatio", num({1, 1, 1}));
    axesTransformFirst(axes);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(render(k)[1] - render(k)[0], 4.0, 1e-9) << k;
        EXPECT_EQ(ard()->fitted[k], 1) << k;
    }
    EXPECT_NEAR((render(1)[0] + render(1)[1]) / 2, 0.5, 1e-9);   // centres kept
    EXPECT_NEAR((render(2)[0] + render(2)[1]) / 2, 1.0, 1e-9);
    EXPECT_EQ(getText(axes, "XLimMode"), "auto");

    oxdDeleteObject(oxiGetObject(ggo_children(axes)));
    pointChild(3, 4, 5);
    const std::vector<double> z = lim("ZLim");
    EXPECT_LT(z[0], z[1]);   // increasing, not reversed
    EXPECT_EQ(lim("XLim"), (std::vector<double>{2, 4}));
}

// The aspect-ratio modes: automatic ratios are derived from the spans and the
// AspectRatio cache follows.
TEST_F(AxesLimits, AutomaticAspectRatios)
{
    child({0, 4, 0, 2, 0, 1, 0, 1, 0, 1});
    EXPECT_EQ(getNumbers(axes, "PlotBoxAspectRatio"), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(getNumbers(axes, "DataAspectRatio"), (std::vector<double>{4, 2, 1}));
    setProp(axes, "PlotBoxAspectRatio", num({2, 1, 1}));
    EXPECT_EQ(getNumbers(axes, "DataAspectRatio"), (std::vector<double>{2, 2, 1}));
    EXPECT_EQ(getNumbers(axes, "AspectRatio"), (std::vector<double>{2, 1}));
}

// CLim and ALim follow the colour and alpha data; a listener on XLim hears
// the automatic stores only when the value changes.
TEST_F(AxesLimits, ColourAndAlphaLimitsAndTheirEvents)
{
    GObject* c = child({0, 1, 0, 1, 0, 0, -2, 7, 0.25, 0.5});
    EXPECT_EQ(lim("CLim"), (std::vector<double>{-2, 7}));
    EXPECT_EQ(lim("ALim"), (std::vector<double>{0.25, 0.5}));
    SetEventCounter heard(axes, {"XLim"});
    recompute_axis_render_data(axes);
    lim("XLim");
    EXPECT_EQ(heard.post, 0) << "unchanged limits send no events";
    const double moved[10] = {0, 3, 0, 1, 0, 0, -2, 7, 0.25, 0.5};
    sgo_datalimits(c, moved);
    recompute_axis_render_data(axes);
    EXPECT_EQ(lim("XLim"), (std::vector<double>{0, 3}));
    EXPECT_EQ(heard.pre, 1);
    EXPECT_EQ(heard.post, 1);
}

// ---- recompute_parent_axis_limits and the recompute's guards -------------------------------------------

class AxesRenderData : public AxesRenderDataFixture {};

TEST_F(AxesRenderData, ParentAxisLimitsTable)
{
    struct Case {
        const char* name;
        std::function<GObject*(AxesRenderData*)> prepare;   // the object whose data changed
        bool marks;
    };
    const std::vector<Case> cases = {
        {"plot object, automatic limits", [](AxesRenderData* t) { return t->pointChild(1); }, true},
        {"text child", [](AxesRenderData* t) {
             auto* o = static_cast<GObject*>(utCreateTQObject(TEXT_object));
             goSetParent(o, t->axes);
             oxiActivate(o->oxi);
             return o;
         }, false},
        {"erase mode xor", [](AxesRenderData* t) {
             GObject* o = t->pointChild(1);
             sgo_EraseMode(o, 2);   // xor
             return o;
         }, false},
        {"all limits manual", [](AxesRenderData* t) {
             for (const char* m : {"XLimMode", "YLimMode", "ZLimMode", "CLimMode", "ALimMode"})
                 setProp(t->axes, m, str("manual"));
             return t->pointChild(1);
         }, false},
        {"one limit auto", [](AxesRenderData* t) {
             for (const char* m : {"XLimMode", "YLimMode", "ZLimMode", "CLimMode"})
                 setProp(t->axes, m, str("manual"));
             return t->pointChild(1);
         }, true},
        {"no parent axes", [](AxesRenderData* t) { return t->figure; }, false},
    };
    for (const Case& c : cases) {
        axes = callAxes();
        GObject* object = c.prepare(this);
        axesTransformFirst(axes);
        ASSERT_EQ(ard()->valid, 1) << c.name;
        axes->flags &= ~goFLAG_DIRTY;
        axes->invalidated = 0;
        recompute_parent_axis_limits(object);
        EXPECT_EQ(ard()->valid, c.marks ? 0 : 1) << c.name;
        EXPECT_EQ((axes->flags & goFLAG_DIRTY) != 0, c.marks) << c.name;
        EXPECT_EQ(axes->invalidated != 0, c.marks) << c.name;
    }
    // Already stale: nothing more (no invalidation).
    GObject* p = pointChild(2);
    recompute_axis_render_data(axes);
    axes->flags &= ~goFLAG_DIRTY;
    recompute_parent_axis_limits(p);
    EXPECT_EQ(axes->flags & goFLAG_DIRTY, 0u);
}

// A listener on XLim that reads YLim during the recompute sees the value as it
// stands: the recompute does not run again inside itself.
TEST_F(AxesRenderData, TheRecomputeDoesNotRecurse)
{
    child({0, 3, 10, 20, 0, 0, 0, 1, 0, 1});
    static std::vector<double> seen;
    static GObject* target = nullptr;
    seen.clear();
    target = axes;
    OXInterface* iface = axes->oxi;
    oxdSetListenerData(iface, axes);   // objects deliver only while they hold listener data
    PXPropertySetListener* l = oxdAddPostSetListener(iface, "XLim", [](PXInterface*, void*, void*, int) {
        seen = getNumbers(target, "YLim");
        EXPECT_TRUE(axes_recomputing());
    });
    lim("XLim");
    oxdDeleteListener(l);
    oxdSetListenerData(iface, nullptr);
    EXPECT_EQ(seen, (std::vector<double>{0, 1})) << "the YLim stored before this recompute";
    EXPECT_EQ(lim("YLim"), (std::vector<double>{10, 20}));
}

// Nothing is computed without a figure or while defaults are being applied;
// an error inside the recompute restores the interrupt state.
TEST_F(AxesRenderData, GuardsOfTheRecompute)
{
    auto* loose = static_cast<GObject*>(utCreateTQObject(AXES_object));
    oxiActivate(loose->oxi);
    axesTransformFirst(loose);
    EXPECT_EQ(get_axis_ard(loose)->valid, 0);
    oxdDeleteObject(loose);
    // While defaults are being applied.
    axes->flags |= goFLAG_APPLYING_DEFAULTS;
    recompute_axis_render_data(axes);
    axesTransformFirst(axes);
    EXPECT_EQ(ard()->valid, 0);
    axes->flags &= ~goFLAG_APPLYING_DEFAULTS;

    pointChild(5);
    const FontPtr before = data()->font;
    EXPECT_TRUE(utIsInterruptEnabled());
    OXInterface* iface = axes->oxi;
    oxdSetListenerData(iface, axes);
    PXPropertySetListener* l = oxdAddPreSetListener(iface, "XLim", [](PXInterface*, void*, void*, int) {
        EXPECT_FALSE(utIsInterruptEnabled());
        nxErrMsgTxt("listener failed");
    });
    const std::string error = errorOf([&] { axesTransformFirst(axes); });
    oxdDeleteListener(l);
    oxdSetListenerData(iface, nullptr);
    EXPECT_NE(error, "(no error)");
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_FALSE(axes_recomputing());
    EXPECT_EQ(data()->font, before) << "the original font is back";
    axesTransformFirst(axes);   // and the next recompute runs
    EXPECT_EQ(ard()->valid, 1);
}

// The recompute lays the plot box inside the Position and clips to it.
TEST_F(AxesRenderData, PlotBoxAndClipRegion)
{
    const Rect box = get_axis_smallbounds(axes);
    const Rect pixels = get_axis_PixelPosition(axes);
    EXPECT_NEAR(box.left, pixels.left, 1);
    EXPECT_NEAR(box.right, pixels.right + 1, 1);   // the +1 unless CorrectMath
    EXPECT_NEAR(box.bottom, pixels.bottom + 1, 1);
    EXPECT_NE(get_axis_smallboundsclip(axes), nullptr);
    EXPECT_EQ(get_font_height_reference(get_axis_font(axes)), box.bottom - box.top);
    // Resizing the window and setting the figure's Position mark the axes stale.
    wmUserResizeForTest(gf_window(figure), 200, 300);
    nxArray* none[1] = {nullptr};
    pxDrawnow(0, none, 0, nullptr);
    const Rect narrow = get_axis_smallbounds(axes);
    EXPECT_NEAR(narrow.right - narrow.left, 0.775 * 200 + 1, 2);
    setProp(figure, "Position", num({100, 100, 300, 300}));
    pxDrawnow(0, none, 0, nullptr);
    const Rect wider = get_axis_smallbounds(axes);
    EXPECT_NEAR(wider.right - wider.left, 0.775 * 300 + 1, 2);
}

// A selected axes with SelectionHighlight on gets the corners and edge
// midpoints of its pixel position as selection handles.
TEST_F(AxesRenderData, SelectionHandlesOfASelectedAxes)
{
    axesTransformFirst(axes);
    EXPECT_EQ(ggo_selectionhandles(axes), nullptr);
    setProp(axes, "Selected", str("on"));
    axesTransformFirst(axes);
    const SelectionHandles* set = ggo_selectionhandles(axes);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->count, 8);
    const Rect p = get_axis_PixelPosition(axes);
    EXPECT_EQ(set->points[0].h, p.left);
    EXPECT_EQ(set->points[0].v, p.top);
    EXPECT_TRUE(set->frameOn);
    setProp(axes, "Selected", str("off"));
    axesTransformFirst(axes);
    EXPECT_EQ(ggo_selectionhandles(axes), nullptr);
}

// The tick-count bounds: room for labels at two sizes, the straddle rules and
// the larger labels of a log axis.
TEST_F(AxesRenderData, TickCountBounds)
{
    struct Case {
        std::vector<double> position;   // pixels
        std::vector<double> xlim;
        const char* scale;
        int nmin, nmax;
    };
    // The X labels are 6 "0" widths wide: 6 x 8 = 48 pixels in 10-point DejaVu
    // Sans at 96 pixels per inch (1.5 times on a log axis).
    const std::vector<Case> cases = {
        {{0, 0, 310, 200}, {0, 1}, "linear", 3, 7},    // 310 / 48 = 6.5
        {{0, 0, 60, 200}, {0, 1}, "linear", 2, 3},     // 60 / 48 = 1.25: nmax 2, then 2..3
        {{0, 0, 60, 200}, {-1, 1}, "linear", 3, 3},    // straddling zero: at least 3, and nmin 3
        {{0, 0, 30, 200}, {0, 1}, "linear", 2, 3},
        {{0, 0, 310, 200}, {1, 100}, "log", 3, 5},     // 310 / 72 = 4.3
    };
    for (const Case& c : cases) {
        axes = callAxes({str("Units"), str("pixels"), str("Position"), num(c.position), str("XScale"), str(c.scale),
                         str("XLim"), num(c.xlim)});
        axesTransformFirst(axes);
        int nmin = 0, nmax = 0;
        tick_count_bounds(ard(), 0, &nmin, &nmax);
        EXPECT_EQ(nmin, c.nmin) << c.position[2] << " " << c.scale << " " << c.xlim[0];
        EXPECT_EQ(nmax, c.nmax) << c.position[2] << " " << c.scale << " " << c.xlim[0];
    }
}

// ---- text metrics ------------------------------------------------------------------------------------------

class AxesRenderDataTextMetrics : public AxesRenderDataFixture {};

TEST_F(AxesRenderDataTextMetrics, WindowFontMetricsFollowTheFontRecord)
{
    WindowRecord* w = gf_window(figure);
    FontPtr f = create_font();   // 10-point Helvetica
    wm_SetWindowFont(w, f);
    QFont dejavu(QStringLiteral("DejaVu Sans"));
    dejavu.setPixelSize(static_cast<int>(std::lround(10.0 * 96.0 / 72.0)));
    const QFontMetrics metrics(dejavu);
    EXPECT_EQ(wm_StringWidth(w, "0"), metrics.horizontalAdvance(QStringLiteral("0")));
    EXPECT_EQ(wm_LineSpacing(w), metrics.lineSpacing());
    EXPECT_EQ(wm_StringHeight(w, "0"), metrics.ascent());
    EXPECT_EQ(wm_StringDescent(w, "0"), metrics.descent());
    EXPECT_DOUBLE_EQ(wm_PixelsPerPoint(w), 96.0 / 72.0);
    EXPECT_DOUBLE_EQ(wm_PixelWidthPerIn(w), 96.0);

    // Normalized units follow the height reference: 0.1 of 200 pixels.
    font_set_units(f, 2);
    set_font_height_reference(f, 200);
    font_set_size(f, 0.1);
    wm_SetWindowFont(w, f);
    QFont twenty(QStringLiteral("DejaVu Sans"));
    twenty.setPixelSize(20);
    EXPECT_EQ(wm_StringWidth(w, "000"), QFontMetrics(twenty).horizontalAdvance(QStringLiteral("000")));
    set_font_height_reference(f, 400);
    wm_SetWindowFont(w, f);
    EXPECT_GT(wm_StringWidth(w, "000"), 1.8 * QFontMetrics(twenty).horizontalAdvance(QStringLiteral("000")));
    destroy_font(f);
}

// The axes' normalized FontUnits follow the plot-box height.
TEST_F(AxesRenderDataTextMetrics, NormalizedAxesFontFollowsThePlotBox)
{
    setProp(axes, "FontUnits", str("normalized"));
    setProp(axes, "FontSize", num({0.05}));
    const Rect box = get_axis_smallbounds(axes);
    FontPtr font = get_axis_font(axes);
    EXPECT_EQ(get_font_height_reference(font), box.bottom - box.top);
    EXPECT_NEAR(font_get_pointsize(font), 0.05 * (box.bottom - box.top) * 72.0 / 96.0, 1e-9);
}
