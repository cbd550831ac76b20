// The line's property table and factory values, its setters (data limits, the
// 2-D flag, the sub-object count, the LineWidth precision rule, colours in the
// figure's colour table, LineStyle taking a marker name), OkToRender with its
// warnings and the selection handles.
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "figure/selection_handles.h"
#include "line_support.h"
#include "objects/proprecord.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

TEST_F(LineTest, RecordsAreInOrderAndANewLineHasTheFactoryValues)
{
    const char* order[kLineRecordCount] = {"Color",           "EraseMode",       "LineStyle", "LineWidth",
                                           "Marker",          "MarkerSize",      "MarkerEdgeColor",
                                           "MarkerFaceColor", "XData",           "YData",     "ZData"};
    // Records are compared by index, so moving one in the table fails here even if its contents
    // stay the same.
    for (int i = 0; i < kLineRecordCount; ++i) {
        EXPECT_STREQ(lineRecords[i].name, order[i]);
        EXPECT_EQ(lineRecords[i].flags, 0x3ff) << order[i];
    }
    GObject* h = callLine();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(values(GO_Get(h, "XData")), (std::vector<double>{0, 1}));
    EXPECT_EQ(values(GO_Get(h, "YData")), (std::vector<double>{0, 1}));
    EXPECT_TRUE(nxIsEmpty(GO_Get(h, "ZData")));
    EXPECT_EQ(values(GO_Get(h, "Color")), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(values(GO_Get(h, "LineWidth")), (std::vector<double>{0.5}));
    EXPECT_EQ(values(GO_Get(h, "MarkerSize")), (std::vector<double>{6}));
    EXPECT_EQ(getText(h, "Marker"), "none");
    EXPECT_EQ(getText(h, "LineStyle"), "-");
    EXPECT_EQ(getText(h, "EraseMode"), "normal");
    EXPECT_EQ(getText(h, "MarkerEdgeColor"), "auto");
    EXPECT_EQ(getText(h, "MarkerFaceColor"), "none");
    EXPECT_EQ(getText(h, "Type"), "line");
    EXPECT_TRUE(ggo_is2D(h));
    EXPECT_EQ(ggo_subobjcount(h), 2);
    EXPECT_EQ(get_curve_marker(h), mkNONE);
    // Six numbers: minimum and maximum of x, then of y, then of z. The empty ZData of a new line
    // counts as 0 to 0.
    const double* lim = ggo_datalimits(h);
    EXPECT_EQ((std::vector<double>(lim, lim + 6)), (std::vector<double>{0, 1, 0, 1, 0, 0}));
    // The marker query answers "none" for what is not a line.
    EXPECT_EQ(get_curve_marker(goParentObject(h)), mkNONE);
}

TEST_F(LineTest, DataSettersKeepLimitsCountsAndTheTwoDFlag)
{
    GObject* h = callLine();
    // The NaN takes no part in the limits but counts as an element: limits -2 to 7, yet a
    // sub-object count of 4.
    setProp(h, "XData", col({3, -2, NAN, 7}));   // a column is read back as a row
    nxArray* x = GO_Get(h, "XData");
    EXPECT_EQ(nxGetM(x), 1u);
    EXPECT_EQ(nxGetN(x), 4u);
    EXPECT_EQ(ggo_subobjcount(h), 4);
    EXPECT_EQ(ggo_datalimits(h)[0], -2.0);
    EXPECT_EQ(ggo_datalimits(h)[1], 7.0);
    EXPECT_EQ(ggo_poslimits(h)[0], -2.0);   // largest negative
    EXPECT_EQ(ggo_poslimits(h)[1], 3.0);    // smallest positive
    // XData still has 4 elements here. The setters do not wait for equal lengths; the count
    // follows the data set last, and curve_OkToRender compares the lengths later.
    setProp(h, "YData", num({1, 2, 3}));
    EXPECT_EQ(ggo_subobjcount(h), 3);
    const double big = std::numeric_limits<double>::max();
    const struct {
        const char* what;
        std::vector<double> z;
        bool twoD;
    } rows[] = {
        {"zeros", {0, 0, 0}, true},
        {"one non-zero", {0, 0.5, 0}, false},
        {"only NaN and Inf", {NAN, INFINITY, -INFINITY}, true},
        {"empty", {}, true},
        {"negative", {-1, -1, -1}, false},
    };
    for (const auto& r : rows) {
        setProp(h, "ZData", r.z.empty() ? nxCreateDoubleMatrix(0, 0) : num(r.z));
        EXPECT_EQ(ggo_is2D(h), r.twoD) << r.what;
    }
    // An empty ZData keeps the count of the last data set, a full one sets it.
    EXPECT_EQ(ggo_subobjcount(h), 3);
    // With no finite value the z limits stay inverted, minimum at the largest double and maximum
    // at its negative, so that merging them with other limits by minimum and maximum has no
    // effect. The count still becomes 2.
    setProp(h, "ZData", num({NAN, NAN}));
    EXPECT_EQ(ggo_datalimits(h)[4], big);
    EXPECT_EQ(ggo_datalimits(h)[5], -big);
    EXPECT_EQ(ggo_subobjcount(h), 2);
    EXPECT_EQ(errorOf([&] { GO_Set(h, "XData", nxCreateDoubleMatrix(2, 2)); }),
              "Value must be a column or row vector");
    // Unchanged by the refused value.
    const std::vector<double> kept = values(GO_Get(h, "XData"));
    // The elements are checked singly, because NaN differs from itself and comparing whole vectors
    // would fail even on unchanged data. The size is asserted first since the indexing below
    // depends on it.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0], 3.0);
    EXPECT_TRUE(std::isnan(kept[2]));
}

TEST_F(LineTest, ScalarSettersRefuseBadValuesAndLineStyleTakesMarkers)
{
    GObject* h = callLine();
    EXPECT_EQ(errorOf([&] { GO_Set(h, "LineWidth", num({0})); }), "Value must be finite and greater than zero");
    EXPECT_EQ(errorOf([&] { GO_Set(h, "MarkerSize", num({INFINITY})); }),
              "Value must be finite and greater than zero");
    // The refused 0 has left the factory width in place.
    EXPECT_EQ(values(GO_Get(h, "LineWidth")), (std::vector<double>{0.5}));
    {
        WarningLog log;
        // Resetting the warning's state first makes the expected single warning independent of
        // tests that ran earlier in the same process.
        goResetLineStyleMarkerWarningForTest();
        // A marker name given as LineStyle is moved: Marker becomes "o" and LineStyle becomes
        // "none", with one warning. A real style set afterwards replaces the "none" and leaves the
        // marker alone.
        setProp(h, "LineStyle", str("o"));
        EXPECT_EQ(log.texts.size(), 1u);
    }
    EXPECT_EQ(getText(h, "Marker"), "o");
    EXPECT_EQ(getText(h, "LineStyle"), "none");
    EXPECT_EQ(get_curve_marker(h), mkCIRCLE);
    setProp(h, "LineStyle", str("--"));
    EXPECT_EQ(getText(h, "LineStyle"), "--");
    EXPECT_EQ(getText(h, "Marker"), "o");
    setProp(h, "MarkerFaceColor", num({0, 0, 1}));
    EXPECT_EQ(values(GO_Get(h, "MarkerFaceColor")), (std::vector<double>{0, 0, 1}));
    setProp(h, "MarkerEdgeColor", str("none"));
    EXPECT_EQ(getText(h, "MarkerEdgeColor"), "none");
    // "none" is kept as a mode without a colour, so code that draws the edge must look at the mode
    // before it uses this pointer.
    EXPECT_EQ(get_curve_MarkerEdgeColor(h)->color, nullptr);
}

// A line in a figure with a window: invalidation and dirty marks can be seen.
class LineWindowTest : public LineDrawTest {};

TEST_F(LineWindowTest, LineWidthWithinPrecisionChangesNothing)
{
    GObject* h = callLine({num({10, 100}), num({20, 20})});
    GO_FreeTransformResult(curve_Transform(h, -1, nullptr));
    const double w = get_curve_LineWidth(h);
    // Both marks must be clear before the width is set, or the checks for "nothing changed" would
    // see marks left by creating the line.
    GO_MarkDirty(h, 0);
    goValidateDescendents(figure);
    setProp(h, "LineWidth", num({w * (1 + DBL_EPSILON / 2)}));
    EXPECT_FALSE(ggo_dirty(h));
    EXPECT_FALSE(h->invalidated);
    EXPECT_EQ(get_curve_LineWidth(h), w);
    // A change of a thousandth is beyond the precision rule, so this time the line must be both
    // marked dirty and invalidated.
    setProp(h, "LineWidth", num({w * 1.001}));
    EXPECT_TRUE(ggo_dirty(h));
    EXPECT_TRUE(h->invalidated);
}

TEST_F(LineWindowTest, ColoursAreFixedColoursOfTheFigureWhileTheLineHasThem)
{
    // Fixed colours come from the window's colour table; without one the checks of the gotten flag
    // below would mean nothing.
    ASSERT_NE(wm_GetColortable(window), nullptr);
    GObject* h = callLine({num({10, 100}), num({20, 20})});
    setProp(h, "Color", num({0.25, 0.5, 0.75}));
    ColorPtr c = get_curve_Color(h);
    EXPECT_TRUE(get_ColorPtr_gotten(c));
    setProp(h, "MarkerFaceColor", num({1, 0, 0}));
    ColorPtr face = get_curve_MarkerFaceColor(h)->color;
    EXPECT_TRUE(get_ColorPtr_gotten(face));
    // "auto" holds no colour; the explicit one went back to the table.
    const long live = wm_ColorPtrLiveCountForTest();
    // The line owns two colours at this point, Color and the explicit face. Going to "auto" must
    // release the face (live - 1) and deleting the line must release Color (live - 2); a smaller
    // drop is a leak, a larger one a double release.
    setProp(h, "MarkerFaceColor", str("auto"));
    EXPECT_EQ(get_curve_MarkerFaceColor(h)->color, nullptr);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), live - 1);
    oxdDeleteObject(h);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), live - 2);
}

// ---- OkToRender ---------------------------------------------------------------------------------

TEST_F(LineTest, OkToRenderNeedsEqualLengthsAndWarnsOnlyWhenAsked)
{
    const struct {
        const char* what;
        // Lengths of the data to set; a z of 0 leaves ZData at its empty default, which takes no
        // part in the comparison.
        int x, y, z;
        bool visible;
        const char* warning;   // null: true, or false without a warning
        bool ok;
    } rows[] = {
        {"equal", 3, 3, 0, true, nullptr, true},
        {"equal with z", 3, 3, 3, true, nullptr, true},
        {"invisible", 3, 3, 0, false, nullptr, false},
        {"x and y", 5, 4, 0, true, "line XData length (5) and YData length (4) must be equal", false},
        {"x, y and z", 5, 5, 3, true,
         "line XData length (5), YData length (5),\nand ZData length (3) must be equal", false},
    };
    for (const auto& r : rows) {
        GObject* h = callLine();
        // The values are constant because the rows differ in lengths and visibility, not in data.
        setProp(h, "XData", num(std::vector<double>(r.x, 1.0)));
        setProp(h, "YData", num(std::vector<double>(r.y, 2.0)));
        if (r.z)
            setProp(h, "ZData", num(std::vector<double>(r.z, 0.0)));
        setProp(h, "Visible", str(r.visible ? "on" : "off"));
        {
            // The first call passes 0 and must stay silent with the same answer. Its log is
            // confined to this block, so the second log collects just what the call with 1
            // reports.
            WarningLog log;
            EXPECT_EQ(curve_OkToRender(h, 0), r.ok) << r.what;
            EXPECT_TRUE(log.texts.empty()) << r.what;
        }
        WarningLog log;
        EXPECT_EQ(curve_OkToRender(h, 1), r.ok) << r.what;
        if (r.warning)
            EXPECT_EQ(log.texts, std::vector<std::string>{r.warning}) << r.what;
        else
            EXPECT_TRUE(log.texts.empty()) << r.what;
        oxdDeleteObject(h);
    }
}

TEST_F(LineTest, SelectionHandlesOfAHundredPointsAreSpreadWithTheLast)
{
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i) {
        x.push_back(i);
        y.push_back(2 * i);
    }
    GObject* h = callLine({num(x), num(y)});
    EXPECT_TRUE(curve_OkToRender(h, 0));
    EXPECT_EQ(ggo_selectionhandles(h), nullptr);   // not selected
    // Setting Selected does not itself build the handles; the next curve_OkToRender does, hence
    // the call before the set is read.
    setProp(h, "Selected", str("on"));
    ASSERT_TRUE(curve_OkToRender(h, 0));
    SelectionHandles* set = ggo_selectionhandles(h);
    ASSERT_NE(set, nullptr);
    std::vector<double> got;
    for (int k = 0; k < set->count; ++k) {
        got.push_back(set->x[k]);
        // x is the point's index and y twice that, so this check proves that both coordinates of a
        // handle come from the same point.
        EXPECT_EQ(set->y[k], 2 * set->x[k]);
        EXPECT_EQ(set->z[k], 0.0);
    }
    // Fifteen handles sit at k * 100 / 15 truncated, for example k = 1 at 6 and k = 14 at 93, and
    // the last point, 99, is added as the sixteenth.
    EXPECT_EQ(got, (std::vector<double>{0, 6, 13, 20, 26, 33, 40, 46, 53, 60, 66, 73, 80, 86, 93, 99}));
    // Switching the highlight off must drop the existing handles at the next call although the
    // line is still selected.
    setProp(h, "SelectionHighlight", str("off"));
    curve_OkToRender(h, 0);
    EXPECT_EQ(ggo_selectionhandles(h), nullptr);
}

} // namespace

namespace {

// A set that runs out of memory leaves the line as it was.
TEST_F(LineTest, ASetThatRunsOutOfMemoryChangesNothing)
{
    GObject* h = callLine({num({1, 2}), num({3, 4})});
    bool completed = false;
    // Letting one more allocation succeed per round makes every allocation of the two sets fail in
    // turn, until a round completes. The bound of 1000 ends the loop if that does not happen.
    for (long successes = 0; successes < 1000 && !completed; ++successes) {
        utSetAllocationFailureForTest(successes);
        const std::string m = errorOf([&] {
            GO_Set(h, "XData", num({5, 6, 7}));
            GO_Set(h, "Color", num({0, 1, 0}));
        });
        // Failure is switched off before the state is read, since the checks below allocate too.
        utSetAllocationFailureForTest(-1);
        if (m == "(no error)") {
            completed = true;
            break;
        }
        const std::vector<double> x = values(GO_Get(h, "XData"));
        // The two sets are separate, so a failure in Color may come after XData was stored. Either
        // row is fine, but the count and the upper limit must belong to the one found: 2 elements
        // up to 2, or 3 up to 7.
        EXPECT_TRUE(x == (std::vector<double>{1, 2}) || x == (std::vector<double>{5, 6, 7})) << successes;
        EXPECT_EQ(ggo_subobjcount(h), static_cast<int>(x.size())) << successes;
        EXPECT_EQ(ggo_datalimits(h)[1], x.back()) << successes;
        const std::vector<double> c = values(GO_Get(h, "Color"));
        ASSERT_EQ(c.size(), 3u) << successes;   // never lost
        // The next round has to start from the same data, or a set that was refused could not be
        // told from one that was stored.
        setProp(h, "XData", num({1, 2}));
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(values(GO_Get(h, "Color")), (std::vector<double>{0, 1, 0}));
}

} // namespace
