// Tick selection and tick labels: the retry schedule of the count search, the
// tick values of log axes, the minor step, the label texts and their helpers,
// TickDir in auto mode, the framework events of the automatic stores and the
// too-short axis.
//
// Fonts are pinned by the tests' fontconfig file, the screen at 96 pixels per
// inch and the figure's pixel Position at 400 by 300.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "axes/axes_layout.h"
#include "axes/axes_ticks.h"
#include "axes_support.h"
#include "objects/valuetypes.h"
#include "platform/ws.h"

namespace {

class AxesTicks : public AxesFigureTest {
public:
    AxisRenderData* ard() { return get_axis_ard(axes); }
    AxesData* data() { return axesDataChecked(axes); }
};

std::vector<double> valuesOf(const NReals* r) { return std::vector<double>(r->values, r->values + r->count); }

} // namespace

// ---- the small helpers --------------------------------------------------------------------------------

TEST(AxesTicksHelpers, TrimAndFormatTickLabels)
{
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{2.5, "2.5"}, {3, "3"}, {0, "0"}, {-0.00001, "0"}, {10, "10"}, {-1.25, "-1.25"},
                          {100, "100"}, {0.0001, "0.0001"}, {-0.5, "-0.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(format_tick_value(c.v), c.text) << c.v;
    std::string s = "-0.   ";
    trim_tick_label(s);
    EXPECT_EQ(s, "0");
    s = "12.50 0";
    trim_tick_label(s);
    EXPECT_EQ(s, "12.5");
}

TEST(AxesTicksHelpers, HugeValuesGetTheirWholeText)
{
    // Far beyond any fixed label buffer: the whole "%-6.4f" text.
    const std::string text = format_tick_value(2e70);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%-6.4f", 2e70);
    std::string want = expected;
    trim_tick_label(want);
    EXPECT_EQ(text, want);
    EXPECT_GT(text.size(), 70u);
    EXPECT_EQ(text.substr(0, 3), "200");
    EXPECT_GT(format_tick_value(-DBL_MAX).size(), 300u);
}

TEST(AxesTicksHelpers, LabelExponentAndMedian)
{
    struct Case {
        double x;
        int e;
    };
    const Case cases[] = {{0, 0}, {1000, 0}, {9999, 0}, {10000, 4}, {-50000, 4}, {0.01, 0}, {0.001, -3},
                          {-0.0005, -4}, {NAN, 0}, {INFINITY, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(label_exponent(c.x), c.e) << c.x;
    EXPECT_EQ(median3(0, 4, 5), 4);
    EXPECT_EQ(median3(5, 0, 4), 4);
    EXPECT_EQ(median3(-3, -3, 0), -3);
    EXPECT_EQ(median3(7, 1, 3), 3);
}

// The retry schedule: single counts upward to the bound, then lower counts
// down to the floor, then a wider bound; 0 once the bound reaches 100.
TEST(AxesTicksHelpers, SearchScheduleGivesUpAtTheBound)
{
    struct Log {
        std::vector<std::pair<int, int>> tries;
        int answerAt = -1;   // the try that answers 5; -1: none does
    } log;
    auto picker = [](double* lo, double* hi, int a, int b, int, void* arg) {
        auto* l = static_cast<Log*>(arg);
        l->tries.emplace_back(a, b);
        *lo = -7;   // changed by a failing try: must be restored
        *hi = 7;
        return static_cast<int>(l->tries.size()) - 1 == l->answerAt ? 5 : 0;
    };
    double lo = 0, hi = 1;
    EXPECT_EQ(search_tick_count_with(picker, &log, &lo, &hi, 3, 7, 0), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    ASSERT_GE(log.tries.size(), 6u);
    EXPECT_EQ(log.tries[0], std::make_pair(3, 7));
    EXPECT_EQ(log.tries[1], std::make_pair(8, 8));
    EXPECT_EQ(log.tries[4], std::make_pair(11, 11));
    EXPECT_EQ(log.tries[5], std::make_pair(2, 7)) << "counts below nmin after the bound: a := nmin - 1";
    EXPECT_EQ(log.tries[6], std::make_pair(8, 12)) << "then the wider bound";
    EXPECT_EQ(log.tries[7], std::make_pair(13, 13));
    // B grows 11, 16, 24, 36, 54, 81, 121: the last wide try before giving up
    // asks for (nmax + 1 .. 82).
    bool sawLast = false;
    for (auto& t : log.tries)
        sawLast |= t == std::make_pair(8, 82);
    EXPECT_TRUE(sawLast);
    for (auto& t : log.tries)
        EXPECT_LE(t.second, 82);

    Log answering;
    answering.answerAt = 2;
    lo = 0;
    hi = 1;
    EXPECT_EQ(search_tick_count_with(picker, &answering, &lo, &hi, 3, 7, 0), 5);
    EXPECT_EQ(answering.tries.size(), 3u);
    EXPECT_EQ(lo, -7) << "the answering try's limits are kept";
}

// ---- tick values ----------------------------------------------------------------------------------------

TEST_F(AxesTicks, LogTickValuesTable)
{
    struct Case {
        int count;
        double first, last, low, high;
        std::vector<double> want;
    };
    const std::vector<Case> cases = {
        {4, 0, 3, 1, 1000, {1, 10, 100, 1000}},
        // No whole decade: powers F / 10.
        {5, std::log10(2.0), std::log10(8.0), 2, 8, {std::pow(10, 0.4), std::pow(10, 0.6), std::pow(10, 0.8)}},
        // Negative axes ascend.
        {4, 0, 3, -1000, -1, {-1000, -100, -10, -1}},
        // Exactly one whole decade with room around it: the single tick.
        {5, std::log10(0.5), std::log10(5.0), 0.5, 5, {1}},
        // One decade right at the low end: the power rule instead.
        {3, std::log10(1.02), std::log10(1.9), 1.02, 1.9, {std::pow(10, 0.1), std::pow(10, 0.2)}},
        // Values outside the render limits are dropped.
        {4, 0, 3, 5, 1000, {10, 100, 1000}},
    };
    for (const Case& c : cases) {
        NReals* v = make_tick_values(ard(), 0, c.count, c.first, c.last, c.low, c.high, 1);
        const std::vector<double> got = valuesOf(v);
        free_NReals(v);
        EXPECT_TRUE(near(got, c.want, 1e-9)) << c.low << " " << c.high;
    }
    // The ratio form when the span overflows.
    NReals* v = make_tick_values(ard(), 0, 3, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, 0);
    ASSERT_EQ(v->count, 3);
    EXPECT_EQ(v->values[0], -DBL_MAX);
    EXPECT_TRUE(std::isfinite(v->values[1]));
    free_NReals(v);
}

TEST_F(AxesTicks, MinorStepIsATenthAndCoarsensWhenDense)
{
    // Limits short enough for the density limit (60 minor steps) to let the
    // tenths stand.
    setProp(axes, "XLim", num({0, 5}));
    getNumbers(axes, "XTick");
    for (double S : {1.0, 2.0, 5.0})
        EXPECT_NEAR(minor_tick_step(ard(), 0, S), S / 10.0, S * 1e-12) << S;
    setProp(axes, "XLim", num({0, 1}));
    getNumbers(axes, "XTick");
    for (double S : {0.2, 0.5})
        EXPECT_NEAR(minor_tick_step(ard(), 0, S), S / 10.0, S * 1e-12) << S;
    // Dense: limits over 1000 major spacings of 1 give 10000 minor steps.
    setProp(axes, "XTickMode", str("manual"));
    setProp(axes, "XLim", num({0, 1000}));
    getNumbers(axes, "XTick");
    const double twoD = minor_tick_step(ard(), 0, 1.0);
    EXPECT_GT(twoD, 0.1);
    EXPECT_LE(twoD, 1.0);
    const double q = 1.0 / twoD;
    EXPECT_NEAR(q, std::floor(q + 0.1), 1e-9) << "the major spacing stays a whole number of minor steps";
    // A spacing of 3: tenths are not its divisors; 0.5 coarsens to 1, and
    // the next step (2) would not divide 3, so it is undone.
    EXPECT_NEAR(minor_tick_step(ard(), 0, 3.0), 1.0, 1e-12);
    // In 3-D the limit is 30: coarser (or equal) than in 2-D for a range
    // between the two limits.
    setProp(axes, "XLim", num({0, 4}));
    getNumbers(axes, "XTick");
    const double flat = minor_tick_step(ard(), 0, 1.0);
    setProp(axes, "View", num({-37.5, 30}));
    getNumbers(axes, "XTick");
    const double deep = minor_tick_step(ard(), 0, 1.0);
    EXPECT_NEAR(flat, 0.1, 1e-12);
    EXPECT_GT(deep, flat) << "40 minor steps exceed the 3-D limit of 30";
}

// ---- place_axis_ticks -----------------------------------------------------------------------------------

TEST_F(AxesTicks, TickDirAutoFollowsTheViewAndTheStoresAlwaysNotify)
{
    EXPECT_EQ(getText(axes, "TickDir"), "in");
    setProp(axes, "View", num({-37.5, 30}));
    EXPECT_EQ(getText(axes, "TickDir"), "out");
    EXPECT_EQ(getText(axes, "TickDirMode"), "auto");
    setProp(axes, "View", num({0, 90}));
    EXPECT_EQ(getText(axes, "TickDir"), "in");
    setProp(axes, "TickDir", str("out"));
    setProp(axes, "View", num({10, 20}));
    setProp(axes, "View", num({0, 90}));
    EXPECT_EQ(getText(axes, "TickDir"), "out") << "a manual TickDir stays";

    getNumbers(axes, "XTick");
    SetEventCounter events(axes, {"XTick", "XTickLabel"});
    // An unchanged recompute still stores the same ticks and labels.
    recompute_axis_render_data(axes);
    const std::vector<double> ticks = getNumbers(axes, "XTick");
    EXPECT_EQ(events.pre, 2);
    EXPECT_EQ(events.post, 2);
    recompute_axis_render_data(axes);
    EXPECT_TRUE(near(getNumbers(axes, "XTick"), ticks));
    EXPECT_EQ(events.pre, 4);
    // Manual ticks are not stored.
    setProp(axes, "XTick", num({0, 1}));
    const int before = events.pre;
    recompute_axis_render_data(axes);
    getNumbers(axes, "YTick");
    EXPECT_EQ(events.pre, before + 1) << "only the automatic labels";
}

TEST_F(AxesTicks, ExponentLabelsAndManualTicks)
{
    struct Case {
        std::vector<double> lim;
        int exponent;
        std::vector<std::string> first;   // the first labels
    };
    const std::vector<Case> cases = {
        {{0, 100000}, 4, {"0", "2", "4"}},
        {{0, 1000}, 0, {"0", "200", "400"}},
        {{-0.001, 0.001}, -3, {"-1", "-0.5", "0"}},
        {{0, 1}, 0, {"0", "0.2", "0.4"}},
    };
    for (const Case& c : cases) {
        setProp(axes, "XLim", num(c.lim));
        getNumbers(axes, "XTick");
        EXPECT_EQ(GetARDTickLabelScaleFactorExponent(ard(), 0), c.exponent) << c.lim[1];
        const auto labels = tickLabels(axes, 0);
        ASSERT_GE(labels.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(labels[i], c.first[i]) << c.lim[1];
    }
    // Manual ticks: three in range from offset 1.
    setProp(axes, "XTick", num({0, 0.5, 1, 1.5}));
    setProp(axes, "XLim", num({0.2, 2}));
    getNumbers(axes, "XTick");
    EXPECT_EQ(GetARDNumTicksInRange(ard())[0], 3);
    EXPECT_EQ(GetARDOffsetToGoodTick(ard())[0], 1);
    EXPECT_EQ(tickLabels(axes, 0), (std::vector<std::string>{"0.5", "1", "1.5"}));
    // Two manual labels: second, first, second; the label boxes show which.
    setProp(axes, "XTickLabel", str("first|second"));
    getNumbers(axes, "XTick");
    const NPoints* px = GetARDTickPixels(ard())[0];
    ASSERT_EQ(px->count, 24);
    auto width = [&](int i) { return px->points[8 * i + 7].h - px->points[8 * i + 6].h; };
    EXPECT_EQ(width(0), width(2));
    EXPECT_GT(width(0), width(1)) << "\"second\" is wider than \"first\"";
    EXPECT_EQ(tickLabels(axes, 0), (std::vector<std::string>{"first", "second"})) << "manual labels are kept";
}

TEST_F(AxesTicks, LogLabelsAndTheExactDecadeFlag)
{
    setProp(axes, "XScale", str("log"));
    setProp(axes, "XLim", num({1, 1000}));
    EXPECT_TRUE(near(getNumbers(axes, "XTick"), {1, 10, 100, 1000}));
    EXPECT_EQ(tickLabels(axes, 0), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(GetARDTickLabelScaleFactorExponent(ard(), 0), 0);
    EXPECT_EQ(ard()->exactDecade[0], 0) << "cleared for automatic ticks";

    struct Case {
        std::vector<double> ticks;
        int exact;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {{1, 10, 100}, 1, {"0", "1", "2"}},
        {{1, 20, 100}, 0, {"1", "20", "100"}},
        {{2e70}, 0, {}},   // out of range: no label
    };
    for (const Case& c : cases) {
        setProp(axes, "XTick", num(c.ticks));
        getNumbers(axes, "XTick");
        EXPECT_EQ(ard()->exactDecade[0], c.exact) << c.ticks[1 % c.ticks.size()];
        if (!c.labels.empty())
            EXPECT_EQ(tickLabels(axes, 0), c.labels);
    }
    // A manual non-decade tick at 2e70 on a log axis that reaches it: its
    // whole "%-6.4f" text.
    setProp(axes, "XLim", num({1, 1e71}));
    setProp(axes, "XTick", num({1, 2e70}));
    getNumbers(axes, "XTick");
    const auto labels = tickLabels(axes, 0);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1], format_tick_value(2e70));
    EXPECT_GT(labels[1].size(), 70u);
}

TEST_F(AxesTicks, AShortAxisKeepsItsOldLabels)
{
    setProp(axes, "XLim", num({0, 10}));
    getNumbers(axes, "XTick");
    const auto before = tickLabels(axes, 0);
    ASSERT_FALSE(before.empty());
    // 4 pixels wide: shorter than 1/16 inch (6 pixels).
    setProp(axes, "Units", str("pixels"));
    setProp(axes, "Position", num({50, 50, 4, 200}));
    setProp(axes, "XLim", num({0, 1}));
    getNumbers(axes, "XTick");
    EXPECT_EQ(tickLabels(axes, 0), before) << "no new labels";
    EXPECT_FALSE(tickLabels(axes, 1).empty()) << "the long Y axis is labelled";
}
