// The axes object: creation through the `axes` built-in, the setter effects
// of its properties, the obsolete properties, defaults, the notified stores,
// hit testing, fixed colours and redraws.
#include <cfloat>
#include <cmath>

#include "builtin_children.h"
#include "axes/axes_stores.h"
#include "axes_support.h"
#include "include/tqpx_figure.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/wm/window.h"

namespace {

// Drives axes objects through the calls a host makes and checks both what the getters report and
// what is stored underneath. A test makes its axes with callAxes, writes with setProp (or GO_Set
// where an error is expected) and reads back by name; dataOf and get_axis_ard then show stored
// fields directly. Because a set can mark the render data stale and a later get by name can
// recompute it, tests that watch flags, events or stored values first bring the axes to a known
// state. SetEventCounter and WarningLog count only what happens while they live, so where they are
// constructed is part of each test.
AxesData* dataOf(GObject* a) { return axesDataChecked(a); }

} // namespace

// ---- creation -----------------------------------------------------------------------------------

// `axes` with no figure makes one; the new axes is the figure's CurrentAxes.
TEST_F(AxesTest, AxesWithoutAFigureMakesOneAndBecomesCurrent)
{
    EXPECT_EQ(figureCount(), 0);
    GObject* a = callAxes();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(figureCount(), 1);
    GObject* f = goParentObject(a);
    ASSERT_TRUE(goIsA(f, FIGURE_object));
    EXPECT_EQ(get_figure_CurrentAxisDontCreate(f), a);
    EXPECT_EQ(get_axis_ard(a)->childOrder, 2);
    EXPECT_EQ(get_axis_ard(a)->transforms->renderData, get_axis_ard(a));
}

// An axes made in C++ and never given a parent cannot be made current.
TEST_F(AxesTest, AnAxesWithoutAFigureCannotBeMadeCurrent)
{
    // axes_Create bypasses the built-in, which would have found or made a figure, so this object
    // really has no parent. The test owns it and has to delete it itself, since no figure will.
    auto* orphan = static_cast<GObject*>(axes_Create());
    // A single numeric argument to the built-in is taken as the handle of an axes to make current,
    // not as a property pair.
    nxArray* h = nxCreateDoubleScalar(orphan->header.handle);
    EXPECT_EQ(errorOf([&] { pxAxes(0, nullptr, 1, &h); }), "Axis must have a figure parent to be made current");
    nxDestroyArray(h);
    oxdDeleteObject(orphan);
}

// A failed creation pair deletes the new axes again.
TEST_F(AxesTest, AFailedPairLeavesNoAxes)
{
    // The figure is made first so that the new axes lands in a figure the test can inspect; its
    // child count afterwards shows whether the half-made axes was removed.
    GObject* f = callFigure();
    nxArray* args[2] = {str("XScale"), str("sideways")};
    // errorOf gives "(no error)" when nothing was raised, so this only demands that the bad value
    // is refused and leaves the wording of the message open.
    EXPECT_NE(errorOf([&] { pxAxes(0, nullptr, 2, args); }), "(no error)");
    EXPECT_EQ(testhelpers::madeChildren(f), 0);
    nxDestroyArray(args[0]);
    nxDestroyArray(args[1]);
}

// ---- setter effects ---------------------------------------------------------------------------------

// XScale log turns the minor ticks on and copies the grid to the minor grid;
// linear turns both off.
TEST_F(AxesTest, ScaleDrivesTheMinorTicksAndGrid)
{
    struct Row {
        const char* grid;
        const char* scale;
        const char* minorTick;
        const char* minorGrid;
    };
    // One axes runs through all the rows, so each starts from the state the previous one left. The
    // second row begins on a log axis with both minor switches on and must clear them; the third
    // goes back to log with the grid off, so it shows that the minor grid is copied from the grid
    // and not simply switched on.
    const Row rows[] = {
        {"on", "log", "on", "on"},
        {"on", "linear", "off", "off"},
        {"off", "log", "on", "off"},
        {"off", "linear", "off", "off"},
    };
    GObject* a = callAxes();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.grid) + " " + r.scale);
        // The grid comes before the scale because the change to log reads the grid's current
        // value. In the first row the grid is turned on while the axis is still linear, so the
        // "on" in XMinorGrid can only come from the scale setter.
        setProp(a, "XGrid", str(r.grid));
        setProp(a, "XScale", str(r.scale));
        EXPECT_EQ(getText(a, "XMinorTick"), r.minorTick);
        EXPECT_EQ(getText(a, "XMinorGrid"), r.minorGrid);
    }
    // On a log axis the grid carries the minor grid along.
    setProp(a, "XScale", str("log"));
    // The last row left the grid off, so the change to log has just copied "off". This set is
    // therefore the one that turns the minor grid on.
    setProp(a, "XGrid", str("on"));
    EXPECT_EQ(getText(a, "XMinorGrid"), "on");
}

// The dimension follows the integer parts of the angles; every View set puts
// the three camera modes back to auto.
TEST_F(AxesTest, ViewSetsTheDimensionAndTheCameraModes)
{
    struct Row {
        double az, el;
        int dimension;
    };
    // In these rows the view is 2-D exactly when the integer parts of both angles are multiples of
    // 90. {90.5, 0} is cut to 90 and 0 and gives 2; {30, 90} looks straight down but is turned by
    // 30, so it gives 3.
    const Row rows[] = {{0, 90, 2}, {30, 90, 3}, {-90, 0, 2}, {90.5, 0, 2}, {37.5, 30, 3}, {180, -90, 2}};
    GObject* a = callAxes();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.az) + " " + std::to_string(r.el));
        setProp(a, "View", num({1, 1}));   // so that the row's View is a change
        setProp(a, "CameraPosition", num({1, 2, 3}));
        setProp(a, "CameraTarget", num({0, 0, 1}));
        setProp(a, "CameraUpVector", num({0, 0, 1}));
        // Setting the camera vectors must have made the mode manual, otherwise the checks for
        // "auto" below would pass without the View setter doing anything.
        ASSERT_EQ(getText(a, "CameraPositionMode"), "manual");
        setProp(a, "View", num({r.az, r.el}));
        EXPECT_EQ(dataOf(a)->dimension, r.dimension);
        EXPECT_EQ(getText(a, "CameraPositionMode"), "auto");
        EXPECT_EQ(getText(a, "CameraTargetMode"), "auto");
        EXPECT_EQ(getText(a, "CameraUpVectorMode"), "auto");
        EXPECT_EQ(dataOf(a)->viewSource, 0);
    }
}

// CameraUpVector is kept in the coordinates of normal axes.
TEST_F(AxesTest, CameraUpVectorIsStoredForNormalAxes)
{
    GObject* a = callAxes();
    setProp(a, "YDir", str("reverse"));
    setProp(a, "CameraUpVector", num({0, 1, 0}));
    // The sign is turned twice. With Y reversed the setter negates y, so {0, 1, 0} is stored as
    // {0, -1, 0}, and the getter negates it again on the way out, so the caller sees the value it
    // gave.
    expectNear(getNumbers(a, "CameraUpVector"), {0, 1, 0});
    const RealPoint3& stored = dataOf(a)->cameraUpVector;
    EXPECT_EQ(stored.x, 0.0);
    EXPECT_EQ(stored.y, -1.0);
    EXPECT_EQ(stored.z, 0.0);
    // Changing YDir does not touch the stored vector. The same stored y of -1 is now read without
    // a sign change, so the visible value flips to {0, -1, 0}.
    setProp(a, "YDir", str("normal"));
    expectNear(getNumbers(a, "CameraUpVector"), {0, -1, 0});
}

// A string is split at "|"; a cell array keeps its separators.
TEST_F(AxesTest, TickLabelsSplitOnlyStrings)
{
    GObject* a = callAxes();
    setProp(a, "XTickLabel", str("a|b|c"));
    EXPECT_EQ(tickLabels(a, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(getText(a, "XTickLabelMode"), "manual");
    nxArray* cell = nxCreateCellMatrix(1, 1);
    nxSetCell(cell, 0, str("a|b|c"));
    // The same text as above, but inside a cell, must come back as one label with its bars. The
    // split thus depends on the type of the value and not on its contents.
    setProp(a, "XTickLabel", cell);
    EXPECT_EQ(tickLabels(a, 0), (std::vector<std::string>{"a|b|c"}));
    // tickLabels reads the list in the render data directly and not through a property get, so it
    // sees the list as the setter left it.
    setProp(a, "XTickLabelMode", str("auto"));
    EXPECT_TRUE(tickLabels(a, 0).empty()) << "a change to auto clears the labels";
}

// Covers the two ways into manual ticks: giving values, which switches the mode, and switching the
// mode, which has to keep the values already there.
TEST_F(AxesTest, TicksAreTakenByTheRenderDataAndMakeTheModeManual)
{
    GObject* a = callAxes();
    setProp(a, "YTick", num({0, 0.5, 1}));
    expectNear(getNumbers(a, "YTick"), {0, 0.5, 1});
    EXPECT_EQ(getText(a, "YTickMode"), "manual");
    // Reading ZTick while its mode is still auto gives the computed ticks, the reference for what
    // the change to manual must preserve.
    const std::vector<double> automatic = getNumbers(a, "ZTick");
    setProp(a, "ZTickMode", str("manual"));
    // Index 2 is the Z axis, as 0 is X and 1 is Y. The list must exist as soon as the mode is
    // manual, because from then on it is the source of the ticks.
    ASSERT_NE(get_axis_ard(a)->tickValues[2], nullptr) << "a manual TickMode has a tick list";
    expectNear(getNumbers(a, "ZTick"), automatic);   // the automatic ticks, kept
}

TEST_F(AxesTest, LineStyleOrderIsSplitAndParsed)
{
    GObject* a = callAxes();
    setProp(a, "LineStyleOrder", str("-|--|:"));
    // The list keeps the split texts in specs and the parsed styles in lineStyles, with matching
    // indexes. The count is asserted first because the lines below index up to 2.
    const LineStyles* l = dataOf(a)->lineStyleOrder;
    ASSERT_EQ(l->specs.count, 3);
    EXPECT_EQ(l->lineStyles[0], lsSOLID);
    EXPECT_EQ(l->lineStyles[1], lsDASHED);
    EXPECT_EQ(l->lineStyles[2], lsDOTTED);
    nxArray* bad = str("q");
    // GO_Set is called directly because setProp frees its array only after GO_Set returns, and a
    // refused value never gets there. The test frees the array itself on the next line.
    EXPECT_EQ(errorOf([&] { GO_Set(a, "LineStyleOrder", bad); }), "Bad value for axes property: 'LineStyleOrder'");
    nxDestroyArray(bad);
    // The list is fetched again from the axes instead of through the earlier pointer, so the check
    // would also notice a list that had been replaced.
    EXPECT_EQ(dataOf(a)->lineStyleOrder->specs.count, 3) << "a refused value leaves the old list";
}

// WarpToFill follows the three modes, and listeners hear it only on a change.
TEST_F(AxesTest, WarpToFillRuleSendsEventsOnlyOnAChange)
{
    GObject* a = callAxes();
    ASSERT_EQ(dataOf(a)->warpToFill, 1);
    // Made after the axes, so events sent during creation are not counted.
    SetEventCounter events(a, {"WarpToFill"});
    // events is the running total since the counter was made, not the number for the row, so
    // reordering or inserting rows changes the numbers after it.
    struct Row {
        const char* property;
        const char* value;
        int warp;
        int events;
    };
    // While WarpToFillMode is auto, WarpToFill is 1 only if all three other modes are auto. After
    // CameraViewAngleMode and PlotBoxAspectRatioMode are both manual, returning the first to auto
    // leaves 0 and sends nothing; returning the second gives 1 and the fourth event. Once
    // WarpToFillMode is manual the value is frozen, so the last row changes neither the value nor
    // the count.
    const Row rows[] = {
        {"DataAspectRatioMode", "manual", 0, 1},
        {"DataAspectRatioMode", "manual", 0, 1},
        {"DataAspectRatioMode", "auto", 1, 2},
        {"DataAspectRatioMode", "auto", 1, 2},
        {"CameraViewAngleMode", "manual", 0, 3},
        {"PlotBoxAspectRatioMode", "manual", 0, 3},
        {"CameraViewAngleMode", "auto", 0, 3},
        {"PlotBoxAspectRatioMode", "auto", 1, 4},
        {"WarpToFillMode", "manual", 1, 4},
        {"DataAspectRatioMode", "manual", 1, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.property) + " " + r.value);
        setProp(a, r.property, str(r.value));
        EXPECT_EQ(dataOf(a)->warpToFill, r.warp);
        EXPECT_EQ(events.pre, r.events);
        EXPECT_EQ(events.post, r.events);
    }
}

// A LineWidth within rounding of the old one changes nothing on screen.
TEST_F(AxesTest, LineWidthWithinRoundingDoesNotRedraw)
{
    GObject* a = callAxes();
    setProp(a, "LineWidth", num({2.0}));
    // Creation and the first set leave the axes dirty, so both marks are cleared to make whatever
    // appears next the work of the following set.
    a->flags &= ~goFLAG_DIRTY;
    a->invalidated = 0;
    // Near 2.0 neighbouring doubles are 2 x DBL_EPSILON apart, so this is the very next double
    // above 2.0. An exact comparison would see a change; the setter must not, and it keeps the old
    // 2.0.
    setProp(a, "LineWidth", num({2.0 + 2.0 * DBL_EPSILON}));
    EXPECT_EQ(a->flags & goFLAG_DIRTY, 0u);
    EXPECT_EQ(a->invalidated, 0);
    EXPECT_EQ(dataOf(a)->lineWidth, 2.0);
    setProp(a, "LineWidth", num({2.5}));
    EXPECT_NE(a->flags & goFLAG_DIRTY, 0u);
    EXPECT_EQ(dataOf(a)->lineWidth, 2.5);
}

// Layout setters mark the render data stale; drawing switches do not.
TEST_F(AxesTest, LayoutSettersMarkTheRenderDataStale)
{
    struct Row {
        const char* property;
        // A function and not an array, so that each row builds its value when it runs; setProp
        // destroys the array it is given.
        nxArray* (*value)();
        bool stale;
    };
    const Row rows[] = {
        {"XLim", [] { return num({0, 2}); }, true},
        {"XDir", [] { return str("reverse"); }, true},
        {"TickLength", [] { return num({0.02, 0.03}); }, true},
        {"FontSize", [] { return num({12}); }, true},
        {"Position", [] { return num({0.2, 0.2, 0.5, 0.5}); }, true},
        {"Box", [] { return str("on"); }, false},
        {"GridLineStyle", [] { return str("--"); }, false},
        {"Color", [] { return str("r"); }, false},
    };
    GObject* a = callAxes();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.property);
        // Set by hand, without a recompute, so that each row starts from "current" whatever the
        // row before did. Only the flag is under test here, not the limits behind it.
        get_axis_ard(a)->valid = 1;
        setProp(a, r.property, r.value());
        EXPECT_EQ(get_axis_ard(a)->valid, r.stale ? 0 : 1);
    }
}

// ---- obsolete properties ----------------------------------------------------------------------------------

TEST_F(AxesTest, ObsoletePropertiesWarnAndReachTheSingularOnes)
{
    // One axes serves all the blocks, but each block opens its own WarningLog, so the counts start
    // from zero and an exact 1 means a single warning for that block's accesses.
    GObject* a = callAxes();
    {
        WarningLog log;
        setProp(a, "XTickLabels", str("p|q"));
        EXPECT_EQ(log.count("axes XTickLabels has been renamed XTickLabel for consistency with all other\n"
                            "mode/value property pairs, whose root names are singular, not plural"),
                  1u);
        EXPECT_EQ(tickLabels(a, 0), (std::vector<std::string>{"p", "q"}));
        EXPECT_EQ(getText(a, "XTickLabelMode"), "manual");
    }
    {
        WarningLog log;
        setProp(a, "YMinorTicks", str("on"));
        EXPECT_EQ(log.count("axes YMinorTicks has been renamed YMinorTick for consistency\n"
                            "with other axes properties, whose names are singular, not plural"),
                  1u);
        EXPECT_EQ(getText(a, "YMinorTick"), "on");
    }
    const std::string nonFunctional = " is non-functional, and will be removed in a future release";
    {
        WarningLog log;
        setProp(a, "FontSize", num({12}));
        // The exponent font is two thirds of the axes font, so 12 gives 8. Reading the property is
        // what warns; the FontSize set before it adds nothing to the count.
        expectNear(getNumbers(a, "ExpFontSize"), {8});
        EXPECT_EQ(log.count("axes ExpFontSize" + nonFunctional), 1u);
    }
    {
        WarningLog log;
        EXPECT_EQ(getText(a, "FontUnderline"), "off");
        setProp(a, "FontUnderline", str("on"));
        // The set is accepted without an error but has no effect, so the value still reads "off".
        EXPECT_EQ(getText(a, "FontUnderline"), "off");
        EXPECT_GE(log.count("axes FontUnderline" + nonFunctional), 1u);
    }
    {
        WarningLog log;
        // The limits are written straight into the render data, X in row 0 and Y in row 1. The
        // read below must return them as they stand: a recompute on the way would replace them
        // with limits of its own.
        get_axis_ard(a)->renderLimits[0][0] = 2;
        get_axis_ard(a)->renderLimits[0][1] = 4;
        get_axis_ard(a)->renderLimits[1][0] = -1;
        get_axis_ard(a)->renderLimits[1][1] = 1;
        expectNear(getNumbers(a, "RenderLimits"), {2, 4, -1, 1});
        EXPECT_EQ(log.count("axes RenderLimits" + nonFunctional), 1u);
    }
    {
        WarningLog log;
        // Manual ratios, so that the recompute keeps what AspectRatio stores.
        setProp(a, "PlotBoxAspectRatioMode", str("manual"));
        setProp(a, "DataAspectRatioMode", str("manual"));
        // The two numbers go to different properties: 2 becomes the x to y ratio of the plot box,
        // {2, 1, 1}, and 3 becomes the y entry of the data ratio, {1, 3, 1}. The getter puts the
        // pair together again from those two.
        setProp(a, "AspectRatio", num({2, 3}));
        expectNear(getNumbers(a, "PlotBoxAspectRatio"), {2, 1, 1});
        expectNear(getNumbers(a, "DataAspectRatio"), {1, 3, 1});
        expectNear(getNumbers(a, "AspectRatio"), {2, 3});
        EXPECT_GE(log.count("axes AspectRatio has been superseded by DataAspectRatio\n"
                            "and PlotBoxAspectRatio and will not be supported in future releases"),
                  1u);
        // NaN is accepted and means "automatic" for its half of the pair, unlike the negative
        // number below, which is an error.
        setProp(a, "AspectRatio", num({NAN, 3}));
        EXPECT_EQ(getText(a, "PlotBoxAspectRatioMode"), "auto");
        nxArray* bad = num({-1, 3});
        EXPECT_EQ(errorOf([&] { GO_Set(a, "AspectRatio", bad); }), "Bad value for axes property: 'AspectRatio'");
        nxDestroyArray(bad);
    }
    {
        WarningLog log;
        setProp(a, "NextPlot", str("new"));
        EXPECT_EQ(getText(a, "NextPlot"), "new");
        EXPECT_EQ(log.count("NextPlot 'new' has been superseded by the new\nHandleVisibility property.  NextPlot "
                            "'new' still works in this Numora\nversion, but will stop being supported in a "
                            "future version.\nType \"help hidegui\" for more information"),
                  1u);
    }
}

// The exponent size is two thirds of the font size but not below 6 points, and never larger than
// the font itself: 30 gives 20, 9 gives exactly 6, and 4 stays 4 instead of being raised to 6.
TEST_F(AxesTest, ExponentFontIsSmallerDownToSixPoints)
{
    const double sizes[][2] = {{4, 4}, {9, 6}, {12, 8}, {30, 20}};
    GObject* a = callAxes();
    for (const auto& s : sizes) {
        SCOPED_TRACE(s[0]);
        setProp(a, "FontSize", num({s[0]}));
        EXPECT_DOUBLE_EQ(font_get_size(dataOf(a)->expFont), s[1]);
        EXPECT_DOUBLE_EQ(font_get_size(dataOf(a)->font), s[0]);
    }
    // The exponent font is a separate font record, so name and weight have to be passed on to it
    // as well as to the axes font.
    setProp(a, "FontName", str("Courier"));
    setProp(a, "FontWeight", str("bold"));
    EXPECT_STREQ(font_get_name(dataOf(a)->expFont), "Courier");
    EXPECT_EQ(font_get_weight(dataOf(a)->expFont), 3);
}

// ---- defaults -----------------------------------------------------------------------------------------

TEST_F(AxesTest, DefaultsOfTheRootAndTheFigureReachANewAxes)
{
    GObject* root = get_root_object();
    setProp(root, "DefaultAxesColor", str("r"));
    GObject* a = callAxes();
    expectNear(getNumbers(a, "Color"), {1, 0, 0});
    GObject* f = goParentObject(a);
    // The root's red default is still in place, so the blue of the second axes shows which of the
    // two wins.
    setProp(f, "DefaultAxesColor", str("b"));
    GObject* b = callAxes();
    expectNear(getNumbers(b, "Color"), {0, 0, 1}) << "the figure's default is nearer";

    // A default given under the plural name becomes the singular's default.
    {
        // Takes up the warning about the plural name, which is not what is checked here.
        WarningLog quiet;
        setProp(root, "DefaultAxesXTickLabels", str("u|v"));
    }
    GObject* c = callAxes();
    EXPECT_EQ(tickLabels(c, 0), (std::vector<std::string>{"u", "v"}));
}

TEST_F(AxesTest, ResetKeepsFontSizeUnitsAndPosition)
{
    GObject* a = callAxes();
    setProp(a, "FontSize", num({14}));
    setProp(a, "Units", str("pixels"));
    // Units has to be set before Position, or these numbers would be taken in the previous units.
    setProp(a, "Position", num({20, 30, 200, 100}));
    setProp(a, "Box", str("on"));
    // Box shows that the reset really ran; the four reads that follow show what it must leave
    // alone, each set beforehand to a value of the test's own.
    HO_Reset(a);
    EXPECT_EQ(getText(a, "Box"), "off");
    expectNear(getNumbers(a, "FontSize"), {14});
    EXPECT_EQ(getText(a, "Units"), "pixels");
    expectNear(getNumbers(a, "Position"), {20, 30, 200, 100});
}

// A Units change keeps the pixel rectangle and is announced as a Position change.
TEST_F(AxesTest, UnitsChangeKeepsThePixelsAndAnnouncesPosition)
{
    GObject* a = callAxes();
    const Rect before = axesPixelRect(a);
    SetEventCounter events(a, {"Position"});
    setProp(a, "Units", str("pixels"));
    // The set was made on Units, yet a Position listener hears exactly one pair of events, since
    // the numbers in Position are rewritten for the new units.
    EXPECT_EQ(events.pre, 1);
    EXPECT_EQ(events.post, 1);
    const Rect after = axesPixelRect(a);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    const std::vector<double> p = getNumbers(a, "Position");
    ASSERT_EQ(p.size(), 4u);
    EXPECT_GT(p[2], 1.0) << "the numbers are pixels now";
}

// ---- notified stores -----------------------------------------------------------------------------------

TEST_F(AxesTest, NotifiedStoresSendEventsOnChangeTicksAlways)
{
    GObject* a = callAxes();
    axesTransformFirst(a);   // current render data: no recompute replaces the stores below
    SetEventCounter lim(a, {"XLim"});
    a->invalidated = 0;
    // An axes without children already has X limits {0, 1}, so this store changes nothing.
    axesStoreLim(a, 0, RealPoint{0, 1});
    EXPECT_EQ(lim.pre, 0) << "unchanged: no events";
    axesStoreLim(a, 0, RealPoint{-1, 3});
    EXPECT_EQ(lim.pre, 1);
    EXPECT_EQ(lim.post, 1);
    expectNear(getNumbers(a, "XLim"), {-1, 3});
    EXPECT_EQ(getText(a, "XLimMode"), "auto") << "a store leaves the Mode alone";
    EXPECT_EQ(a->invalidated, 0) << "a store does not invalidate";

    // Each new counter takes over the object's listener data, which is how the callbacks find the
    // counter to raise. From here on lim no longer counts, and an XLim event would be added to
    // ticks instead, so lim is read before this line.
    SetEventCounter ticks(a, {"XTick", "XTickLabel"});
    NReals* t = create_NReals(2);
    // Only the second element is set; the expected {0, 1} relies on the first being zero from
    // create_NReals.
    t->values[1] = 1;
    axesStoreTicks(a, 0, t);
    // The same list is stored twice on purpose: the second store changes nothing and must still
    // send its events. The total of 2 also shows that a tick store does not send an XTickLabel
    // event.
    axesStoreTicks(a, 0, t);
    EXPECT_EQ(ticks.pre, 2) << "tick stores always send their events";
    expectNear(getNumbers(a, "XTick"), {0, 1});
    free_NReals(t);
    NStrings* s = create_NStrings(1, nsCELL_ARRAY);
    axesStoreTickLabels(a, 0, s);
    axesStoreTickLabels(a, 0, s);
    EXPECT_EQ(ticks.pre, 4);
    free_NStrings(s);

    SetEventCounter camera(a, {"CameraViewAngle", "CameraTarget", "DataAspectRatio"});
    const AxesData* now = axesDataChecked(a);   // as the last recompute left them
    // now points at the live data of the axes, so these stores hand the object its own current
    // values and must stay silent.
    axesStoreCameraViewAngle(a, now->cameraViewAngle);
    axesStoreCameraTarget(a, now->cameraTarget);
    axesStoreDataAspectRatio(a, RealPoint3{1, 1, 1});
    EXPECT_EQ(camera.pre, 0);
    axesStoreCameraViewAngle(a, 10);
    axesStoreCameraTarget(a, RealPoint3{1, 0, 0});
    axesStoreDataAspectRatio(a, RealPoint3{1, 2, 1});
    // Three stores with new values, one event pair each. The unchanged stores above added none.
    EXPECT_EQ(camera.pre, 3);
    EXPECT_EQ(camera.post, 3);
    expectNear(getNumbers(a, "DataAspectRatio"), {1, 2, 1});
    EXPECT_EQ(getText(a, "DataAspectRatioMode"), "auto");
}

// ---- hit testing ---------------------------------------------------------------------------------------

TEST_F(AxesTest, ObjectInRectUsesTheBoundsAndWhenSelectedThePosition)
{
    GObject* a = callAxes();
    setProp(a, "Units", str("pixels"));
    setProp(a, "Position", num({101, 101, 100, 100}));   // pixels 100..200 across
    const Rect pos = axesPixelRect(a);
    // Written by hand, with no drawing involved, as top, left, bottom, right. The bounds cover
    // only 20 to 40 inside a position 100 pixels wide, so a hit at offset 5 can only come from the
    // position test.
    a->bounds = Rect{pos.top + 20, pos.left + 20, pos.top + 40, pos.left + 40};
    struct Row {
        const char* name;
        Rect pixels;
        bool selected;
        bool hit;
    };
    // A point is a rectangle whose opposite edges are equal. The rectangle reaching to offset 25
    // overlaps the bounds, which begin at 20; the one ending at 10 misses them.
    const Row rows[] = {
        {"point in the bounds", {pos.top + 30, pos.left + 30, pos.top + 30, pos.left + 30}, false, true},
        {"point outside the bounds", {pos.top + 5, pos.left + 5, pos.top + 5, pos.left + 5}, false, false},
        {"rectangle meeting the bounds", {pos.top, pos.left, pos.top + 25, pos.left + 25}, false, true},
        {"rectangle beside the bounds", {pos.top, pos.left, pos.top + 10, pos.left + 10}, false, false},
        {"selected: point on the position", {pos.top + 5, pos.left + 5, pos.top + 5, pos.left + 5}, true, true},
        {"selected: point off the position", {pos.top - 50, pos.left - 50, pos.top - 50, pos.left - 50}, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sgo_selected(a, r.selected);
        EXPECT_EQ(GO_ObjectInRect(a, &r.pixels), r.hit);
    }
    sgo_selected(a, true);
    // Being selected is not enough: with the highlight off, offset 5 lies in the position but
    // outside the bounds and no longer hits.
    sgo_SelectionHighlight(a, false);
    const Rect off = {pos.top + 5, pos.left + 5, pos.top + 5, pos.left + 5};
    EXPECT_FALSE(GO_ObjectInRect(a, &off)) << "without SelectionHighlight only the bounds count";
}

// ---- fixed colours, deletion, redraw -------------------------------------------------------------------

TEST_F(AxesTest, FixedColoursAreGivenBackOnChangeAndDestroy)
{
    GObject* f = callFigure();
    WindowRecord* w = gf_window(f);
    if (!w || !wm_GetColortable(w))
        GTEST_SKIP() << "the figure has no window colour table in this build";
    ColortablePtr table = wm_GetColortable(w);
    GObject* a = callAxes();
    // Counted after the axes exists, so the checks measure differences and do not depend on what
    // the table already holds.
    const int base = get_ColortablePtr_fixed_length(table);
    setProp(a, "Color", str("r"));
    EXPECT_EQ(get_ColortablePtr_fixed_length(table), base + 1);
    setProp(a, "Color", str("g"));
    EXPECT_EQ(get_ColortablePtr_fixed_length(table), base + 1) << "the old colour went back";
    setProp(a, "Color", str("none"));
    EXPECT_EQ(get_ColortablePtr_fixed_length(table), base);
    setProp(a, "XColor", str("b"));
    setProp(a, "ColorOrder", num({1, 0, 0, 0, 1, 0}, 2));
    // The XColor and the two colours of the ColorOrder together make 3 above the base; Color is
    // "none" by now and takes no entry.
    EXPECT_EQ(get_ColortablePtr_fixed_length(table), base + 3);
    // Only the axes goes. The figure stays, so its window's table can still be asked for its
    // length below.
    oxdDeleteObject(a);
    EXPECT_EQ(get_ColortablePtr_fixed_length(table), base);
}

// Compares process-wide counts of live colours and fonts around a full life cycle, so a reference
// kept by any of the objects made in between shows up as a difference.
TEST_F(AxesTest, DeletingAFigureWithAxesFreesTheirColours)
{
    oxdDeleteObject(goParentObject(callAxes()));   // the class's factory values are made once
    const long colorsBefore = wm_ColorPtrLiveCountForTest();
    const long fontsBefore = wm_FontLiveCountForTest();
    GObject* f = callFigure();
    GObject* a = callAxes();
    setProp(a, "Color", str("y"));
    setProp(a, "ColorOrder", num({1, 0, 0, 0, 1, 0}, 2));
    callAxes();
    // Deleting the figure must take both axes with it; the test never deletes them itself.
    oxdDeleteObject(f);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), colorsBefore);
    EXPECT_EQ(wm_FontLiveCountForTest(), fontsBefore);
}

TEST_F(AxesTest, DrawnowOfAFigureWithAxesWarnsNothing)
{
    callFigure();
    callAxes();
    callAxes();
    // Opened after the objects are made, so only warnings from the redraw count. If the check
    // fails, its message shows the first one.
    WarningLog log;
    pxDrawnow(0, nullptr, 0, nullptr);
    EXPECT_TRUE(log.texts.empty()) << (log.texts.empty() ? "" : log.texts.front());
}
