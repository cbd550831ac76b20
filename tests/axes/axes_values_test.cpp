// The axes' value conversions and their messages, the refusal of bad lists
// through the typed set, and the view of a transform.
#include <cmath>

#include "axes_support.h"
#include "objects/classproptable.h"
#include "objects/propengine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The view transform of (az, el) as the axes builds it: rows right, up and
// viewing direction (from the camera to the target), each scaled by the
// plot-box aspect ratio p, column by column.
std::vector<double> viewTransform(double az, double el, const double p[3])
{
    const double a = az * kPi / 180.0;
    const double e = el * kPi / 180.0;
    const double right[3] = {std::cos(a), std::sin(a), 0.0};
    const double up[3] = {-std::sin(a) * std::sin(e), std::cos(a) * std::sin(e), std::cos(e)};
    const double view[3] = {-std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), -std::sin(e)};
    std::vector<double> m(16, 0.0);
    for (int c = 0; c < 3; ++c) {
        m[4 * c + 0] = right[c] * p[c];
        m[4 * c + 1] = up[c] * p[c];
        m[4 * c + 2] = view[c] * p[c];
    }
    m[12] = -0.5;   // a translation the view ignores
    m[15] = 1.0;
    return m;
}

double wrap180(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

} // namespace

class AxesValues : public AxesTest {};

TEST_F(AxesValues, ConversionsRefuseWithTheirMessages)
{
    struct Row {
        const char* property;
        nxArray* (*value)();
        const char* message;
    };
    const Row rows[] = {
        {"ColorOrder", [] { return nxCreateDoubleMatrix(0, 0); }, "ColorOrder must contain at least one color"},
        {"Xform", [] { return nxCreateDoubleMatrix(3, 3); }, "A 4x4 matrix is required for the XForm property"},
        {"View", [] { return str("ab"); }, "View [azimuth elevation] must be numeric"},
        {"View", [] { return num({1, 2, 3}); }, "View [azimuth elevation] must be a two element vector"},
        {"View", [] { return num({INFINITY, 0}); }, "Value must be finite."},
        {"DataAspectRatio", [] { return str("x"); }, "DataAspectRatio must be numeric"},
        {"DataAspectRatio", [] { return num({1, 2}); }, "DataAspectRatio must be a 3 element numeric vector"},
        {"DataAspectRatio", [] { return num({1, 0, 1}); },
         "DataAspectRatio vaules must be finite and greater than zero"},
        {"PlotBoxAspectRatio", [] { return num({1, NAN, 1}); },
         "PlotBoxAspectRatio vaules must be finite and greater than zero"},
        {"CameraUpVector", [] { return num({1, 2}); }, "3 element numeric vector required"},
        {"XLabel", [] { return nxCreateDoubleScalar(0); }, "XLabel must be an existing text child of axes"},
    };
    GObject* a = callAxes();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.property) + ": " + r.message);
        nxArray* v = r.value();
        EXPECT_EQ(errorOf([&] { GO_Set(a, r.property, v); }), r.message);
        nxDestroyArray(v);
    }
    expectNear(getNumbers(a, "View"), {0, 90}) << "refused values leave the old ones";
    expectNear(getNumbers(a, "DataAspectRatio"), {1, 1, 1});
    EXPECT_EQ(getNumbers(a, "ColorOrder").size(), 18u);
}

// Values that come through the typed set (as a framework client gives them)
// are refused when the lists are empty or hold null entries or bad codes.
TEST_F(AxesValues, TypedSetRefusesBadListsAndKeepsTheOldOnes)
{
    GObject* a = callAxes();
    PropRecord* colorOrder = goClassPropTableFind(a->classTable, "ColorOrder");
    PropRecord* lineStyles = goClassPropTableFind(a->classTable, "LineStyleOrder");
    const int colors = axesDataChecked(a)->colorOrder->count;

    NColorPtr empty{0, nullptr};
    EXPECT_EQ(errorOf([&] { goSetPointerProp(colorOrder, a, &empty); }), "Bad value for axes property: 'ColorOrder'");
    ColorPtr entries[2] = {create_ColorPtr(), nullptr};
    NColorPtr withNull{2, entries};
    EXPECT_EQ(errorOf([&] { goSetPointerProp(colorOrder, a, &withNull); }), "Bad value for axes property: 'ColorOrder'");
    destroy_ColorPtr(entries[0]);
    EXPECT_EQ(axesDataChecked(a)->colorOrder->count, colors);

    char dashes[] = "--";   // differs from the current "-", so the set is not skipped as unchanged
    char* specs[1] = {dashes};
    int style = 9;
    int marker = 13;
    LineStyles badCode{{1, specs, nsCHAR_MATRIX}, &style, &marker};
    EXPECT_EQ(errorOf([&] { goSetPointerProp(lineStyles, a, &badCode); }),
              "Bad value for axes property: 'LineStyleOrder'");
    style = 0;
    marker = 14;
    EXPECT_EQ(errorOf([&] { goSetPointerProp(lineStyles, a, &badCode); }),
              "Bad value for axes property: 'LineStyleOrder'");
    LineStyles none{{0, nullptr, nsCHAR_MATRIX}, nullptr, nullptr};
    EXPECT_EQ(errorOf([&] { goSetPointerProp(lineStyles, a, &none); }),
              "Bad value for axes property: 'LineStyleOrder'");
    EXPECT_EQ(getText(a, "LineStyleOrder"), "-");
    style = 1;
    marker = 13;
    EXPECT_EQ(errorOf([&] { goSetPointerProp(lineStyles, a, &badCode); }), "(no error)") << "a good list is taken";
    EXPECT_EQ(getText(a, "LineStyleOrder"), "--");

    // A typed set without a value leaves pointer-valued properties as they were.
    for (const char* name : {"XLim", "View", "Position", "CameraTarget", "CameraUpVector", "DataAspectRatio",
                             "TickLength", "Xform", "AspectRatio", "ColorOrder"}) {
        SCOPED_TRACE(name);
        PropRecord* r = goClassPropTableFind(a->classTable, name);
        nxArray* before = GO_Get(a, name);
        WarningLog quiet;
        errorOf([&] { goSetPointerProp(r, a, nullptr); });
        nxArray* after = GO_Get(a, name);
        EXPECT_TRUE(nxAreMatricesEqualNanOptional(before, after, 1));
        nxDestroyArray(before);
        nxDestroyArray(after);
    }
}

// The view comes back from view transforms over the quadrants and the poles,
// also with a plot-box aspect ratio scaling the columns.
TEST_F(AxesValues, ViewIsRecoveredFromViewTransforms)
{
    const double views[][2] = {{0, 90},   {0, -90},  {30, 90},  {-120, -90}, {0, 0},   {45, 30},  {135, 30},
                               {-135, 30}, {-45, 30}, {90, -45}, {180, 10},  {-90, 60}, {37.5, 30}, {170, -89}};
    const double unit[3] = {1, 1, 1};
    const double stretched[3] = {2, 0.5, 3};
    for (const double* p : {unit, stretched})
        for (const auto& v : views) {
            SCOPED_TRACE(std::to_string(v[0]) + " " + std::to_string(v[1]) + " p " + std::to_string(p[0]));
            const std::vector<double> m = viewTransform(v[0], v[1], p);
            const View got = gs_xform_to_view(m.data());
            EXPECT_NEAR(got.elevation, v[1], 1e-9);
            EXPECT_NEAR(wrap180(got.azimuth - v[0]), 0.0, 1e-9);
        }
}

TEST_F(AxesValues, XformSetsTheViewAndItsSource)
{
    GObject* a = callAxes();
    const double unit[3] = {1, 1, 1};
    const std::vector<double> m = viewTransform(-37.5, 30, unit);
    setProp(a, "Xform", num(m, 4));
    expectNear(getNumbers(a, "View"), {-37.5, 30}, 1e-9);
    EXPECT_EQ(axesDataChecked(a)->dimension, 3);
    EXPECT_EQ(axesDataChecked(a)->viewSource, 1);
    const std::vector<double> flat = viewTransform(90, 0, unit);
    setProp(a, "Xform", num(flat, 4));
    expectNear(getNumbers(a, "View"), {90, 0}, 1e-9);
    setProp(a, "View", num({10, 20}));
    EXPECT_EQ(axesDataChecked(a)->viewSource, 0);
    setProp(a, "Xform", num(std::vector<double>(16, NAN), 4));
    expectNear(getNumbers(a, "View"), {10, 20}) << "a matrix without a view keeps the old one";
}
