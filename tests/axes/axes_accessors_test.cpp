// The axes accessors against get and set, the query of properties set by
// hand with the saved-code writer, the default parent axes, and the places of
// other modules that read the axes (background colour, renderer counts).
#include <cstdio>

#include "builtin_children.h"
#include "axes/axes_accessors.h"
#include "axes/axes_stores.h"
#include "axes_support.h"
#include "figure/renderengine.h"
#include "include/tqpx_figure.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/proplistings.h"
#include "platform/nuj.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"

namespace {

AxesData* dataOf(GObject* a) { return axesDataChecked(a); }

std::vector<double> two(RealPoint p) { return {p.x, p.y}; }

// Converts the string that get answers back to its code through the property's own string table,
// so it can be compared with an accessor's integer. The array from GO_Get belongs to the caller
// and is destroyed here.
int enumCode(GObject* a, const char* name)
{
    nxArray* v = GO_Get(a, name);
    PropRecord* r = axesRecord(name);
    const int code = Matrix_to_EnumStrs_EnumValue(v, r->enumStrs);
    nxDestroyArray(v);
    return code;
}

// The pair writer is a plain function without a context argument, so the list it fills is reached
// through this global; it must be set before goWriteProperties runs.
std::vector<std::string>* gPairs = nullptr;
void recordPair(FILE*, const char* name, const nxArray*) { gPairs->push_back(name); }

} // namespace

class AxesAccessors : public AxesTest {};

// Each getter answers what `get` of its property answers.
TEST_F(AxesAccessors, GettersAnswerAsGet)
{
    GObject* a = callAxes();
    // X, Y and Z get different settings: YScale and ZScale are made log while XScale is left
    // alone, and XDir is reversed while YDir is not. A getter that read the wrong direction would
    // then tend to show.
    setProp(a, "XLim", num({-2, 3}));
    setProp(a, "YLim", num({1, 100}));
    setProp(a, "YScale", str("log"));
    setProp(a, "XDir", str("reverse"));
    setProp(a, "ZScale", str("log"));
    setProp(a, "View", num({30, 40}));
    setProp(a, "Color", str("c"));
    setProp(a, "NextPlot", str("add"));
    setProp(a, "Units", str("centimeters"));
    expectNear(two(get_axis_xlim(a)), getNumbers(a, "XLim"));
    expectNear(two(get_axis_ylim(a)), getNumbers(a, "YLim"));
    EXPECT_EQ(get_axis_xscale(a), enumCode(a, "XScale"));
    EXPECT_EQ(get_axis_yscale(a), 1);
    EXPECT_EQ(get_axis_scale(a, 2), enumCode(a, "ZScale"));
    EXPECT_EQ(get_axis_xdir(a), enumCode(a, "XDir"));
    EXPECT_EQ(get_axis_ydir(a), enumCode(a, "YDir"));
    // The indexed getters number the directions from 0, so 0 is X here and 2 is Z above; code 1 is
    // the reverse direction just set.
    EXPECT_EQ(get_axis_dir(a, 0), 1);
    const View v = get_axis_view(a);
    expectNear({v.azimuth, v.elevation}, getNumbers(a, "View"));
    ColorPtr c = get_axis_color(a);
    ASSERT_NE(c, nullptr);
    expectNear({get_ColorPtr_red(c), get_ColorPtr_green(c), get_ColorPtr_blue(c)}, getNumbers(a, "Color"));
    EXPECT_EQ(get_axis_nextPlot(a), enumCode(a, "NextPlot"));
    EXPECT_EQ(get_axis_units(a), enumCode(a, "Units"));
    EXPECT_EQ(get_axis_dimension(a), 3);
    const RealRect p = get_axis_position(a);
    expectNear({p.x, p.y, p.width, p.height}, getNumbers(a, "Position"));
    const RealPoint3 dar = get_axis_dataAspectRatio(a);
    expectNear({dar.x, dar.y, dar.z}, getNumbers(a, "DataAspectRatio"));
    EXPECT_EQ(get_axis_colorOrder(a)->count, 6);
    EXPECT_EQ(get_axis_lineStyleOrder(a)->specs.count, 1);
    EXPECT_EQ(font_get_size(get_axis_font(a)), 10.0);
    EXPECT_EQ(get_axis_exp_font(a), dataOf(a)->expFont);
    EXPECT_EQ(get_axis_sortMode(a), 2);
    EXPECT_EQ(get_axis_renderLimits(a), get_axis_ard(a)->renderLimits);
    set_axis_numLights(a, 2);
    EXPECT_EQ(get_axis_numLights(a), 2);
    const View* d3 = get_default3DView();
    // The azimuth is kept in positive degrees: 322.5 is -37.5 + 360, the same direction.
    EXPECT_EQ(d3->azimuth, 322.5);
    EXPECT_EQ(d3->elevation, 30.0);
}

// Each setter leaves the axes as `set` of its property does: value, Mode
// companion, stale render data, dirty bit.
TEST_F(AxesAccessors, SettersActAsSet)
{
    struct Row {
        const char* property;
        void (*set)(GObject*);
        const char* value;   // as get gives it (numbers as text)
        const char* mode;    // the Mode companion afterwards, or null
        // True when the setter must clear the render data's valid flag; Box and Layer leave it
        // set.
        bool stale;
    };
    // The rows share one axes and run in order, so their effects add up: the XLim row leaves
    // XLimMode manual, and the later XLimMode row turns it back to auto with code 1. Codes follow
    // each property's own table, so for Layer code 0 is top.
    const Row rows[] = {
        {"Box", [](GObject* a) { set_axis_box(a, 1); }, "on", nullptr, false},
        {"Layer", [](GObject* a) { set_axis_layer(a, 0); }, "top", nullptr, false},
        {"XLim", [](GObject* a) { set_axis_xlim(a, RealPoint{1, 4}); }, "1 4", "XLimMode", true},
        {"YLim", [](GObject* a) { set_axis_ylim(a, RealPoint{-1, 0}); }, "-1 0", "YLimMode", true},
        {"XLimMode", [](GObject* a) { set_axis_xlimmode(a, 1); }, "auto", nullptr, true},
        {"YLimMode", [](GObject* a) { set_axis_ylimmode(a, 1); }, "auto", nullptr, true},
        {"XMinorTick", [](GObject* a) { set_axis_xminortick(a, 1); }, "on", nullptr, true},
        {"YMinorTick", [](GObject* a) { set_axis_yminortick(a, 1); }, "on", nullptr, true},
        {"XScale", [](GObject* a) { set_axis_xscale(a, 1); }, "log", nullptr, true},
        {"YScale", [](GObject* a) { set_axis_yscale(a, 1); }, "log", nullptr, true},
        {"ZScale", [](GObject* a) { set_axis_zscale(a, 1); }, "log", nullptr, true},
        {"XDir", [](GObject* a) { set_axis_xdir(a, 1); }, "reverse", nullptr, true},
        {"YDir", [](GObject* a) { set_axis_ydir(a, 1); }, "reverse", nullptr, true},
        {"View", [](GObject* a) { set_axis_view(a, View{45, 45}); }, "45 45", nullptr, true},
    };
    GObject* a = callAxes();
    setProp(a, "XLimMode", str("manual"));
    setProp(a, "YLimMode", str("manual"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.property);
        // Both marks are put into the opposite state before each setter, so what is seen
        // afterwards comes from this row and not from an earlier one.
        get_axis_ard(a)->valid = 1;
        a->flags &= ~goFLAG_DIRTY;
        r.set(a);
        EXPECT_EQ(get_axis_ard(a)->valid, r.stale ? 0 : 1);   // before a get recomputes it
        nxArray* v = GO_Get(a, r.property);
        std::string shown;
        if (nxIsChar(v)) {
            shown = nxToStdString(v);
        } else {
            // Numbers are cut to integers and joined with spaces, so limits of 1 and 4 become "1
            // 4"; the rows therefore use whole numbers only.
            for (double x : values(v))
                shown += (shown.empty() ? "" : " ") + std::to_string(static_cast<int>(x));
        }
        nxDestroyArray(v);
        EXPECT_EQ(shown, r.value);
        if (r.mode) {
            EXPECT_EQ(getText(a, r.mode), "manual");
        }
        EXPECT_NE(a->flags & goFLAG_DIRTY, 0u);
    }
    // The XMinorTick row turned the minor ticks on and the XScale row made the axis log. Going
    // back to linear has to turn them off again, which a bare store of the scale code would not
    // do.
    set_axis_xscale(a, 0);
    EXPECT_EQ(getText(a, "XMinorTick"), "off") << "the XScale setter's effects ran";
}

// The pixel position is Position against the figure's drawable rectangle.
TEST_F(AxesAccessors, PixelPositionIsPositionAgainstTheFigure)
{
    GObject* f = callFigure();
    GObject* a = callAxes();
    WindowRecord* w = gf_window(f);
    // A figure without a window has no drawable rectangle to ask for, so the axes' own reference
    // rectangle takes its place.
    const Rect drawable = w ? wm_GetDrawableRect(w) : axesPositionReference(a);
    for (const char* units : {"normalized", "pixels", "inches"}) {
        SCOPED_TRACE(units);
        setProp(a, "Units", str(units));
        UnitsRect copy;
        // The expected rectangle is worked out from a copy, which keeps the conversion away from
        // the position that the accessor reads next.
        copy_UnitsRect(&copy, &dataOf(a)->position);
        Rect want{};
        UnitsRect_to_Rect(&copy, &drawable, &want);
        const Rect got = get_axis_PixelPosition(a);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.bottom, want.bottom);
        EXPECT_EQ(got.right, want.right);
        // Guards against an empty rectangle on both sides, which would pass the four comparisons
        // above.
        EXPECT_GT(got.right - got.left, 0);
    }
}

// Asks the same question before and after a set. The queried name may differ from the property in
// case (xtick, XFORM) or be the plural XTickLabels. CameraUpVector and Color answer true even
// before anything is set.
TEST_F(AxesAccessors, PropertiesSetByHand)
{
    GObject* a = callAxes();
    struct Row {
        const char* name;
        bool before;
        const char* property;
        // A function rather than an array, so that a value is made only when its row runs.
        nxArray* (*value)();
        bool after;
    };
    const Row rows[] = {
        {"xtick", false, "XTick", [] { return num({0, 1}); }, true},
        {"XTickLabels", false, "XTickLabel", [] { return str("a|b"); }, true},
        {"xlim", false, "XLim", [] { return num({0, 3}); }, true},
        {"DataAspectRatio", false, "DataAspectRatio", [] { return num({1, 2, 1}); }, true},
        {"TickDir", false, "TickDir", [] { return str("out"); }, true},
        {"CameraViewAngle", false, "CameraViewAngle", [] { return num({20}); }, true},
        {"CameraUpVector", true, "CameraUpVector", [] { return num({0, 1, 0}); }, true},
        {"Color", true, "Color", [] { return str("r"); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(axis_prop_is_manual(a, r.name), r.before);
        setProp(a, r.property, r.value());
        EXPECT_EQ(axis_prop_is_manual(a, r.name), r.after);
    }
    // View and Xform compete as the source of the view: setting one makes it the manual one and
    // the other not. The steps below go from View to Xform and back.
    EXPECT_TRUE(axis_prop_is_manual(a, "View")) << "the view source is View";
    EXPECT_FALSE(axis_prop_is_manual(a, "Xform"));
    std::vector<double> m(16, 0.0);
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix, giving 1, 1, -1, 1 and zeros
    // elsewhere.
    m[0] = m[5] = 1.0;
    m[10] = -1.0;
    m[15] = 1.0;
    setProp(a, "Xform", num(m, 4));
    EXPECT_FALSE(axis_prop_is_manual(a, "view"));
    EXPECT_TRUE(axis_prop_is_manual(a, "XFORM"));
    setProp(a, "View", num({10, 10}));
    EXPECT_TRUE(axis_prop_is_manual(a, "View"));
}

// Saving as code writes a computed XLim only when it was set by hand, and
// CameraUpVector always (its Mode is not consulted).
TEST_F(AxesAccessors, WrittenPropertiesLeaveOutComputedValues)
{
    GObject* a = callAxes();
    std::vector<std::string> pairs;
    gPairs = &pairs;
    // The writer is shared state, so the previous one is kept and put back at the end for the
    // tests that follow.
    const goPropertyPairWriterFcn previous = goSetPropertyPairWriter(recordPair);
    // goWriteProperties takes a stream, but the recorder ignores it and notes only the property
    // names.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    axesStoreLim(a, 0, RealPoint{0, 5});                 // computed: XLimMode stays auto
    axesStoreCameraUpVector(a, RealPoint3{0, 1, 0});     // computed too, but always written
    goWriteProperties(file, a, 0, "(");
    auto has = [&](const char* n) { return std::find(pairs.begin(), pairs.end(), n) != pairs.end(); };
    EXPECT_FALSE(has("XLim"));
    EXPECT_TRUE(has("CameraUpVector"));
    pairs.clear();
    // The same limits as the computed ones, so the values are equal in both passes and only the
    // Mode can explain why XLim is now written.
    setProp(a, "XLim", num({0, 5}));
    goWriteProperties(file, a, 0, "(");
    EXPECT_TRUE(has("XLim"));
    goSetPropertyPairWriter(previous);
    std::fclose(file);
    gPairs = nullptr;
}

// Starting from no figure, the first call makes a figure and an axes, and the second answers the
// same axes instead of adding another. The last part reaches the function as the parent callback
// of a line created with no property pairs.
TEST_F(AxesAccessors, DefaultParentAxesIsMadeOnce)
{
    EXPECT_EQ(figureCount(), 0);
    GObject* a = get_default_parent_axes();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(goIsA(a, AXES_object));
    EXPECT_EQ(figureCount(), 1);
    EXPECT_EQ(get_default_parent_axes(), a);
    EXPECT_EQ(testhelpers::madeChildren(goParentObject(a)), 1);

    GObject* line = goBareCreate(LINE_object);
    goSetCreationPairs(&line, 1, 0, nullptr, [](void*) { return get_default_parent_axes(); }, nullptr, nullptr,
                       nullptr);
    EXPECT_EQ(goParentObject(line), a);
}

// A host whose string callbacks delete the callback's object ("deleteself").
class AxesCreateFcnDeletes : public AxesTest {
protected:
    // Stands in for the interpreter: it asks the registered callback for the handle of the object
    // whose callback is running, turns it into a pointer and deletes that object. An empty or
    // absent handle, or other code, does nothing.
    static void evalString(const char* code)
    {
        MCallbackGetCallbackObjectFcn get = MCallbackGetCallbackObjectFcnRegistered();
        nxArray* who = get ? get() : nullptr;
        GObject* object = who && !nxIsEmpty(who) ? handle2pointer(nxGetScalar(who)) : nullptr;
        nxDestroyArray(who);
        if (object && code && std::string(code) == "deleteself")
            oxdDeleteObject(object);
    }
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        // Installed before the base set-up and removed after the base tear-down, so callbacks run
        // by either of them still find the evaluator.
        nujSetHostHooks(&hooks);
        AxesTest::SetUp();
    }
    void TearDown() override
    {
        AxesTest::TearDown();
        nujSetHostHooks(nullptr);
    }
};

// An axes deleted by its CreateFcn leaves no current axes behind.
TEST_F(AxesCreateFcnDeletes, AxesDeletedByItsCreateFcnIsNotCurrent)
{
    GObject* f = callFigure();
    // Made before the default CreateFcn is set, so this axes survives and can be the one left as
    // current.
    GObject* first = callAxes();
    setProp(get_root_object(), "DefaultAxesCreateFcn", str("deleteself"));
    EXPECT_EQ(callAxes(), nullptr) << "the new axes deleted itself";
    // This query does not create an axes, so it shows what the failed creation left.
    // get_figure_CurrentAxis below does try to make one when none is left; that one deletes itself
    // too, so the answer must be null and not a pointer to a deleted axes.
    EXPECT_EQ(get_figure_CurrentAxisDontCreate(f), first) << "the figure's remaining axes";
    oxdDeleteObject(first);
    EXPECT_EQ(get_figure_CurrentAxis(f), nullptr) << "the one made deleted itself: none";
    EXPECT_EQ(testhelpers::madeChildren(f), 0);
    EXPECT_EQ(get_default_parent_axes(), nullptr);
}

// The figure is blue and the axes red, so the answer tells which of them was used. The axes'
// colour counts only while the axes is visible and has a colour; otherwise the figure's is taken.
TEST_F(AxesAccessors, BackgroundColourOfAPlotChildIsTheAxesColour)
{
    GObject* f = callFigure();
    setProp(f, "Color", str("b"));
    GObject* a = callAxes();
    GObject* line = goBareCreate(LINE_object);
    goSetParent(line, a);
    oxiActivate(line->oxi);
    setProp(a, "Color", str("r"));
    ColorPtr bg = GO_BackgroundColor(line);
    ASSERT_NE(bg, nullptr);
    expectNear({get_ColorPtr_red(bg), get_ColorPtr_green(bg), get_ColorPtr_blue(bg)}, {1, 0, 0});
    ColorPtr figureColor = GO_BackgroundColor(f);
    setProp(a, "Visible", str("off"));
    // Compared by pointer: the line must answer the figure's own colour object, not just an equal
    // colour.
    EXPECT_EQ(GO_BackgroundColor(line), figureColor);
    setProp(a, "Visible", str("on"));
    setProp(a, "Color", str("none"));
    EXPECT_EQ(GO_BackgroundColor(line), figureColor);
}

TEST_F(AxesAccessors, SceneCountSeesLogAxesAndStoresTheLightCount)
{
    GObject* f = callFigure();
    GObject* a = callAxes();
    setProp(a, "XScale", str("log"));
    setProp(a, "YScale", str("log"));
    // A deliberately wrong count: with no lit children the scene count has to overwrite 5 with 0.
    set_axis_numLights(a, 5);
    SceneCounts counts;
    gf_CountSceneObjects(f, &counts);
    // One axes gives 2, because its log directions are counted, X and Y here, and not the axes
    // objects.
    EXPECT_EQ(counts.n[kSceneLogAxes], 2);
    EXPECT_EQ(get_axis_numLights(a), 0) << "no lit children";
}
