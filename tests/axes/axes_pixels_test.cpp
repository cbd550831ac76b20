// The data-to-pixel conversions: the forward mapping with its log rules, the
// polyline with clipping, gap markers and thinning (and its buffers), the
// normalized forms, the inverse forms and the colormap indices.
#include <cfloat>
#include <limits>
#include <random>
#include <vector>

#include "axes_transform_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Line {
    std::vector<PixelPoint> points;
    std::vector<int> indices;
    double bounds[4];
};

Line lineOf(GObject* axes, const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>* z,
            const Rect* clip, bool thin)
{
    PixelPoint* points = nullptr;
    int* indices = nullptr;
    Line line{};
    const int n = gs_line_data_to_pixel(x.data(), y.data(), z ? z->data() : nullptr, axes, static_cast<int>(x.size()),
                                        clip, thin, &points, &indices, line.bounds);
    line.points.assign(points, points + n);
    line.indices.assign(indices, indices + n);
    nxFree(points);
    nxFree(indices);
    return line;
}

bool isGap(const PixelPoint& p) { return p.x == -32768.0 && p.y == -32768.0 && p.depth == 0.0; }

} // namespace

class AxesPixel : public AxesTransformFixture {};

// Invalid points: non-finite values, values a log axis cannot show.
TEST_F(AxesPixel, ForwardMappingAndItsInvalidPoints)
{
    struct Case {
        const char* name;
        const char* xscale;
        std::array<double, 6> limits;
        double x;
        bool valid;
        double fraction;   // of the box width, for a valid point
    };
    const std::vector<Case> cases = {
        {"linear", "linear", {0, 10, 0, 1, 0, 1}, 2.5, true, 0.25},
        {"NaN", "linear", {0, 10, 0, 1, 0, 1}, kNaN, false, 0},
        {"Inf", "linear", {0, 10, 0, 1, 0, 1}, kInf, false, 0},
        {"log positive", "log", {1, 100, 0, 1, 0, 1}, 10, true, 0.5},
        {"log zero", "log", {1, 100, 0, 1, 0, 1}, 0, false, 0},
        {"log negative value", "log", {1, 100, 0, 1, 0, 1}, -10, false, 0},
        {"negative log", "log", {-100, -1, 0, 1, 0, 1}, -10, true, 0.5},
        {"negative log, -1000", "log", {-1000, -1, 0, 1, 0, 1}, -10, true, 1.0 - 1.0 / 3.0},
        {"negative log, positive value", "log", {-100, -1, 0, 1, 0, 1}, 10, false, 0},
        {"log straddling zero", "log", {-1, 1, 0, 1, 0, 1}, 0.5, false, 0},
    };
    for (const Case& c : cases) {
        setProp(axes, "XScale", str(c.xscale));
        layout(c.limits);
        const PixelPoint p = pixel(c.x, 0.5);
        const Rect box = ard()->plotBox;
        if (!c.valid) {
            EXPECT_TRUE(isGap(p)) << c.name;
            continue;
        }
        EXPECT_NEAR(p.x, box.left + c.fraction * (box.right - box.left), 1e-6) << c.name;
    }
}

// A NaN splits a line with a gap marker; so does x = 0 on a log axis.
TEST_F(AxesPixel, LineGapsFromInvalidPoints)
{
    for (const char* scale : {"linear", "log"}) {
        setProp(axes, "XScale", str(scale));
        const bool log = std::string(scale) == "log";
        layout(log ? std::array<double, 6>{1, 100, 0, 1, 0, 1} : std::array<double, 6>{0, 1, 0, 1, 0, 1});
        const double bad = log ? 0.0 : kNaN;
        const std::vector<double> x = log ? std::vector<double>{2, 5, bad, 20, 50} : std::vector<double>{0.1, 0.3, bad, 0.6, 0.9};
        const std::vector<double> y = {0.1, 0.5, 0.5, 0.2, 0.9};
        for (bool thin : {false, true}) {
            const Line line = lineOf(axes, x, y, nullptr, nullptr, thin);
            ASSERT_EQ(line.points.size(), 5u) << scale;
            EXPECT_EQ(line.indices, (std::vector<int>{0, 1, -1, 3, 4})) << scale;
            EXPECT_TRUE(isGap(line.points[2]));
            const PixelPoint direct = pixel(x[3], y[3]);
            EXPECT_EQ(line.points[3].x, direct.x);
            EXPECT_EQ(line.points[3].y, direct.y);
        }
    }
}

// Entering the clip rectangle: a gap marker, then the entry point on the edge
// with y and depth interpolated, then the end; leaving: the exit point.
TEST_F(AxesPixel, ClippedSegmentsEnterWithAGap)
{
    setProp(axes, "View", num({0, 90}));
    layout({0, 1, 0, 1, 0, 1});
    const Rect clip = ard()->plotBox;
    const std::vector<double> x = {-0.5, 0.5, 1.5}, y = {0.2, 0.6, 0.6}, z = {0.0, 1.0, 1.0};
    const PixelPoint a = pixel(x[0], y[0], z[0]), b = pixel(x[1], y[1], z[1]);
    const Line line = lineOf(axes, x, y, &z, &clip, false);
    ASSERT_EQ(line.points.size(), 4u);
    EXPECT_TRUE(isGap(line.points[0]));
    EXPECT_EQ(line.indices[0], -1);
    const PixelPoint entry = line.points[1];
    const double t = (clip.left - a.x) / (b.x - a.x);
    EXPECT_DOUBLE_EQ(entry.x, clip.left);
    EXPECT_NEAR(entry.y, a.y + t * (b.y - a.y), 1e-9);
    EXPECT_NEAR(entry.depth, a.depth + t * (b.depth - a.depth), 1e-6);
    EXPECT_EQ(line.points[2].x, b.x);
    EXPECT_DOUBLE_EQ(line.points[3].x, clip.right);   // the exit on the right edge
    EXPECT_EQ(line.bounds[0], clip.left);
    EXPECT_EQ(line.bounds[2], clip.right);

    // A segment wholly outside gives nothing; so does a first point outside.
    const std::vector<double> ox = {-0.5, -0.2}, oy = {0.5, 0.5};
    EXPECT_TRUE(lineOf(axes, ox, oy, nullptr, &clip, false).points.empty());
    // Without a clip rectangle nothing is clipped.
    EXPECT_EQ(lineOf(axes, x, y, &z, nullptr, false).points.size(), 3u);
}

// Two points, one outside, against a clip rectangle one pixel wide: the
// buffer starts with room for two and must grow for the gap, the entry and
// the end (the sanitizer build reports an overflow).
TEST_F(AxesPixel, NarrowClipRectangleGrowsTheBuffer)
{
    layout();
    const Rect box = ard()->plotBox;
    const int column = (box.left + box.right) / 2;
    const Rect clip{box.top, column, box.bottom, column + 1};
    double x0[2], y0[2], z0[2];
    gs_pixel_to_data(axes, column, (box.top + box.bottom) / 2, 0.0, x0, y0, z0);
    // From left of the column (and low) to its centre (and high): the entry
    // and the end fall in different pixels.
    const std::vector<double> x = {x0[0] - 0.002, x0[0]}, y = {0.0, 0.9};
    const Line line = lineOf(axes, x, y, nullptr, &clip, true);
    ASSERT_EQ(line.points.size(), 3u);
    EXPECT_TRUE(isGap(line.points[0]));
    EXPECT_DOUBLE_EQ(line.points[1].x, column);
    EXPECT_EQ(line.indices, (std::vector<int>{-1, 0, 1}));
}

// Thinning: one pixel column keeps at most four points (entry, extremes,
// exit); a staircase collapses to its ends; without the flag only repeats of
// one pixel go.
TEST_F(AxesPixel, ThinningKeepsFourPointsPerColumn)
{
    layout();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> x(10000, 0.5), y(10000);
    for (double& v : y)
        v = unit(random);
    const Line thin = lineOf(axes, x, y, nullptr, nullptr, true);
    EXPECT_LE(thin.points.size(), 4u);
    EXPECT_GE(thin.points.size(), 3u);
    double lowest = 1e9, highest = -1e9;
    for (const PixelPoint& p : thin.points) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_EQ(std::trunc(lowest), std::trunc(thin.bounds[1]));   // the extreme pixels are kept
    EXPECT_EQ(std::trunc(highest), std::trunc(thin.bounds[3]));
    EXPECT_EQ(thin.indices.front(), 0);
    EXPECT_EQ(thin.indices.back(), 9999);
    EXPECT_GT(lineOf(axes, x, y, nullptr, nullptr, false).points.size(), 200u);

    // A staircase of unit steps: x, then y, then x ...
    const Rect box = ard()->plotBox;
    std::vector<double> sx, sy;
    for (int k = 0; k < 40; ++k) {
        double px[2], py[2], pz[2];
        gs_pixel_to_data(axes, box.left + 50 + (k + 1) / 2, box.top + 50 + k / 2, 0.0, px, py, pz);
        sx.push_back(px[0]);
        sy.push_back(py[0]);
    }
    const Line stairs = lineOf(axes, sx, sy, nullptr, nullptr, true);
    EXPECT_EQ(stairs.points.size(), 2u);
    EXPECT_EQ(stairs.indices, (std::vector<int>{0, 39}));
    EXPECT_EQ(lineOf(axes, sx, sy, nullptr, nullptr, false).points.size(), 40u);

    // Points in one pixel are dropped with or without the flag.
    const std::vector<double> same = {0.501, 0.501 + 1e-9, 0.501 + 2e-9};
    EXPECT_EQ(lineOf(axes, same, same, nullptr, nullptr, false).points.size(), 1u);
}

// A gap met while a column run is pending waits; it is dropped when the line
// comes back in the same column, kept when it comes back elsewhere.
TEST_F(AxesPixel, DeferredGapAtTheClipEdge)
{
    layout();
    const Rect box = ard()->plotBox;
    const Rect clip{box.top + 100, box.left, box.bottom - 100, box.right};
    double cx[2], cy[2], cz[2];
    gs_pixel_to_data(axes, (box.left + box.right) / 2, (clip.top + clip.bottom) / 2, 0.0, cx, cy, cz);
    const double outsideY = 0.99;   // above the clip rectangle
    // Down the column, out of the top, back in at the same column.
    const std::vector<double> x = {cx[0], cx[0], cx[0], cx[0]}, y = {cy[0], cy[0] + 0.02, outsideY, cy[0]};
    const Line back = lineOf(axes, x, y, nullptr, &clip, true);
    for (const PixelPoint& p : back.points)
        EXPECT_FALSE(isGap(p));
    // Back in at another column: the run is flushed and the gap kept.
    const std::vector<double> x2 = {cx[0], cx[0], cx[0], cx[0] + 0.2}, y2 = y;
    const Line elsewhere = lineOf(axes, x2, y2, nullptr, &clip, true);
    int gaps = 0;
    for (const PixelPoint& p : elsewhere.points)
        gaps += isGap(p);
    EXPECT_EQ(gaps, 1);
}

// An error while the buffers grow frees them (the sanitizer build reports a
// leak otherwise) and reaches the caller.
TEST_F(AxesPixel, BuffersAreFreedWhenAnErrorUnwinds)
{
    layout();
    std::vector<double> x(5000), y(5000);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<double>(i) / x.size();
        y[i] = (i % 2) ? 0.1 : 0.9;
    }
    for (long successes : {0L, 1L, 2L, 3L}) {
        nxCallContext context;
        PixelPoint* points = nullptr;
        int* indices = nullptr;
        double bounds[4];
        nxSetAllocationFailureForTest(successes);
        const std::string error = errorOf([&] {
            gs_line_data_to_pixel(x.data(), y.data(), nullptr, axes, static_cast<int>(x.size()), nullptr, false,
                                  &points, &indices, bounds);
        });
        nxSetAllocationFailureForTest(-1);
        EXPECT_NE(error, "(no error)") << successes;
        EXPECT_EQ(points, nullptr);
        EXPECT_EQ(indices, nullptr);
    }
}

// gs_pixel_to_data gives a data point back from its pixel (within a pixel),
// on linear and log axes; with no depth, two points on the pick line.
TEST_F(AxesPixel, PixelToDataRoundTrips)
{
    struct Case {
        const char* name;
        const char* scale;
        std::array<double, 6> limits;
        std::vector<std::array<double, 2>> points;
    };
    const std::vector<Case> cases = {
        {"linear", "linear", {-2, 6, 10, 20, 0, 1}, {{0, 15}, {5.5, 10.5}, {-1.9, 19.9}}},
        {"log", "log", {1, 1000, 1, 1e6, 0, 1}, {{10, 100}, {2, 5e5}, {999, 1.5}}},
    };
    for (const Case& c : cases) {
        setProp(axes, "XScale", str(c.scale));
        setProp(axes, "YScale", str(c.scale));
        layout(c.limits);
        const bool log = std::string(c.scale) == "log";
        const Rect box = ard()->plotBox;
        // One pixel in data (or decade) units.
        const double toleranceX = (log ? std::log10(c.limits[1] / c.limits[0]) : c.limits[1] - c.limits[0]) / (box.right - box.left);
        const double toleranceY = (log ? std::log10(c.limits[3] / c.limits[2]) : c.limits[3] - c.limits[2]) / (box.bottom - box.top);
        for (const auto& point : c.points) {
            const PixelPoint p = pixel(point[0], point[1]);
            double x[2], y[2], z[2];
            ASSERT_EQ(gs_pixel_to_data(axes, static_cast<int>(p.x), static_cast<int>(p.y), p.depth, x, y, z), 1);
            const auto measure = [&](double v) { return log ? std::log10(v) : v; };
            EXPECT_NEAR(measure(x[0]), measure(point[0]), toleranceX) << c.name;
            EXPECT_NEAR(measure(y[0]), measure(point[1]), toleranceY) << c.name;
            EXPECT_NEAR(z[0], 0.0, 1e-6) << c.name;
            ASSERT_EQ(gs_pixel_to_data(axes, static_cast<int>(p.x), static_cast<int>(p.y), kNaN, x, y, z), 2);
            EXPECT_NEAR(x[0], x[1], 1e-9 * std::fabs(x[0]) + 1e-12);
            EXPECT_GT(z[0], 1.0);   // in front of the box
            EXPECT_LT(z[1], 0.0);   // behind it
        }
    }
}

// Colour data to colormap indices over L = 64 and L = 0, row by row.
TEST_F(AxesPixel, ColormapIndices)
{
    std::vector<double> map(64 * 3, 0.5);
    setProp(figure, "Colormap", num(map, 64));
    layout();
    ard()->renderLimits[axC][0] = 0.0;
    ard()->renderLimits[axC][1] = 10.0;
    const double top = (1.0 - DBL_EPSILON) * 64;
    struct Case {
        double c;
        bool scaled;
        double index;
    };
    for (const Case k : {Case{0, true, 0}, Case{10, true, top}, Case{-5, true, 0}, Case{5, true, 32},
                         Case{kNaN, true, -32768}, Case{kInf, true, top}, Case{-kInf, true, 0},
                         Case{1, false, 0}, Case{64, false, 63}, Case{100, false, top}, Case{-3, false, 0},
                         Case{kNaN, false, -32768}}) {
        double* out = gs_cdata_to_colormap_index(&k.c, 1, 1, axes, k.scaled);
        EXPECT_EQ(out[0], k.index) << k.c << (k.scaled ? " scaled" : " direct");
        nxFree(out);
    }
    // Column-major input (2 rows by 3 columns) comes out row by row.
    const double cdata[6] = {1, 2, 3, 4, 5, 6};   // rows [1 3 5] and [2 4 6]
    double* out = gs_cdata_to_colormap_index(cdata, 2, 3, axes, false);
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{0, 2, 4, 1, 3, 5}));
    nxFree(out);

    // An empty colormap: no colour at all.
    setProp(figure, "Colormap", nxCreateDoubleMatrix(0, 3));
    out = gs_cdata_to_colormap_index(cdata, 2, 3, axes, true);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], -32768.0);
    nxFree(out);
}

// Normalized coordinates: far points clamp (never the invalid mark),
// non-finite ones are invalid, reversed axes count from the other end, and a
// matrix needs three columns.
TEST_F(AxesPixel, NormalizedPointsToPixels)
{
    layout();
    struct Case {
        double x, y, z;
        int32_t px, py;
    };
    for (const Case c : {Case{1e6, -1e6, 0, 32767, 32767}, Case{-1e6, 1e6, 0, -32767, -32767},
                         Case{1e300, 0.5, 0.5, 32767, 0}, Case{kNaN, 0.5, 0.5, -32768, -32768},
                         Case{0.5, kInf, 0.5, -32768, -32768}}) {
        int32_t px = 0, py = 0;
        double depth = -1;
        gs_normalized3Dpoint_to_pixel(c.x, c.y, c.z, axes, &px, &py, &depth);
        EXPECT_EQ(px, c.px) << c.x << " " << c.y;
        if (c.py != 0) {
            EXPECT_EQ(py, c.py) << c.x << " " << c.y;
        }
        if (c.px == -32768) {
            EXPECT_EQ(depth, 0.0);
        }
    }
    // Inside: the floor of the data pixel.
    const PixelPoint p = pixel(0.25, 0.75, 0.5);
    int32_t px = 0, py = 0;
    double depth = 0;
    gs_normalized3Dpoint_to_pixel(0.25, 0.75, 0.5, axes, &px, &py, &depth);
    EXPECT_EQ(px, static_cast<int32_t>(std::floor(p.x)));
    EXPECT_EQ(py, static_cast<int32_t>(std::floor(p.y)));
    EXPECT_NEAR(depth, p.depth, 1e-6);

    // Reversed X: normalized 0 is the low limit, now on the right.
    setProp(axes, "XDir", str("reverse"));
    layout();
    gs_normalized3Dpoint_to_pixel(0.0, 0.5, 0.0, axes, &px, &py, &depth);
    EXPECT_EQ(px, static_cast<int32_t>(std::floor(pixel(0.0, 0.5).x)));
    EXPECT_GT(px, (ard()->plotBox.left + ard()->plotBox.right) / 2);

    // The matrix form agrees with the point form; two columns are refused.
    nxArray* m = num({0.0, 1.0, 0.5, 0.5, 0.0, 0.0}, 2);
    int32_t* pairs = nullptr;
    double* depths = nullptr;
    ASSERT_EQ(gs_normalized3Dmatrix_to_pixel(m, axes, &pairs, &depths), 2);
    for (int i = 0; i < 2; ++i) {
        gs_normalized3Dpoint_to_pixel(i, 0.5, 0.0, axes, &px, &py, &depth);
        EXPECT_EQ(pairs[2 * i], px);
        EXPECT_EQ(pairs[2 * i + 1], py);
        EXPECT_EQ(depths[i], depth);
    }
    utFree(pairs);
    nxFree(depths);
    nxDestroyArray(m);
    WarningLog log;
    nxArray* two = num({0.0, 1.0, 0.5, 0.5}, 2);
    EXPECT_EQ(gs_normalized3Dmatrix_to_pixel(two, axes, &pairs, &depths), -1);
    EXPECT_EQ(pairs, nullptr);
    EXPECT_EQ(depths, nullptr);
    EXPECT_EQ(log.count("gs_normalized3Dmatrix_to_pixel:  Was not passed a three-column vector as required"), 1u);
    EXPECT_EQ(log.texts.size(), 1u);
    nxDestroyArray(two);
}
