// The line's data-to-pixel conversion (block mapping, the unclipped inner
// segments, the thinning state kept as integer pixels) against the plain
// reference of line_pixels_reference.cpp: the same points bit for bit, the
// same source indices and bounds, on random data with fixed seeds, for each
// form of the render transform and each mix of clipping, thinning, gaps and
// log axes.
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "axes_transform_support.h"
#include "line_pixels_reference.h"

namespace {

struct Result {
    std::vector<PixelPoint> points;
    std::vector<int> indices;
    double bounds[4];
};

using Converter = int (*)(const double*, const double*, const double*, GObject*, int, const Rect*, bool,
                          PixelPoint**, int**, double*);

Result convert(Converter f, GObject* axes, const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>* z, const Rect* clip, bool thin)
{
    PixelPoint* points = nullptr;
    int* indices = nullptr;
    Result r{};
    const int n = f(x.data(), y.data(), z ? z->data() : nullptr, axes, static_cast<int>(x.size()), clip, thin, &points,
                    &indices, r.bounds);
    r.points.assign(points, points + n);
    r.indices.assign(indices, indices + n);
    nxFree(points);
    nxFree(indices);
    return r;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The data of one case: a random walk in x and y whose step size changes
// along the line (long runs in one pixel column, wide jumps across the clip
// edges), with a share of NaN, Inf or non-positive values.
struct Data {
    std::vector<double> x, y, z;
};

Data randomData(unsigned seed, int n, double stepScale, double badShare, bool positive)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> step(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Data d;
    double x = 0.5, y = 0.5, z = 0.5;
    for (int i = 0; i < n; ++i) {
        const double scale = stepScale * (1.0 + 20.0 * (i / 97 % 3 == 0));
        x += 0.3 * scale * step(random) + 0.2 * scale;
        if (x > 1.3)
            x -= 1.5;
        y += scale * step(random);
        y -= 0.02 * (y - 0.5);
        z = unit(random);
        double xv = x, yv = y;
        if (unit(random) < badShare) {
            const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 0.0, -1.0};
            (unit(random) < 0.5 ? xv : yv) = bad[static_cast<int>(unit(random) * 5) % 5];
        }
        if (positive) {
            xv = xv > 0 ? 1.0 + 99.0 * xv : xv;
            yv = yv > 0 ? 1.0 + 99.0 * yv : yv;
        }
        d.x.push_back(xv);
        d.y.push_back(yv);
        d.z.push_back(z);
    }
    return d;
}

} // namespace

class LinePixelsFast : public AxesTransformFixture {};

TEST_F(LinePixelsFast, MatchesThePlainConversionOnRandomLines)
{
    // How the render transform is altered after the layout, to reach each
    // form of w: as laid out, w = 3 everywhere, and w varying with x.
    enum class W { asLaidOut, constantThree, projective };
    struct Case {
        const char* name;
        const char* view;   // "2d" or "3d"
        const char* scale;  // XScale and YScale
        W w;
        bool withZ;
        double badShare;
        double stepScale;
    };
    const std::vector<Case> cases = {
        {"2-D walk", "2d", "linear", W::asLaidOut, false, 0.0, 0.002},
        {"2-D walk with gaps", "2d", "linear", W::asLaidOut, false, 0.02, 0.002},
        {"2-D coarse steps", "2d", "linear", W::asLaidOut, false, 0.01, 0.05},
        {"2-D with z data", "2d", "linear", W::asLaidOut, true, 0.01, 0.002},
        {"3-D view", "3d", "linear", W::asLaidOut, true, 0.01, 0.003},
        {"3-D view without z", "3d", "linear", W::asLaidOut, false, 0.01, 0.003},
        {"w = 3", "2d", "linear", W::constantThree, false, 0.01, 0.002},
        {"w = 3 with z data", "2d", "linear", W::constantThree, true, 0.01, 0.002},
        {"projective w", "2d", "linear", W::projective, false, 0.01, 0.002},
        {"log axes", "2d", "log", W::asLaidOut, false, 0.02, 0.002},
    };
    for (const Case& c : cases) {
        setProp(axes, "XScale", str(c.scale));
        setProp(axes, "YScale", str(c.scale));
        setProp(axes, "View", std::string(c.view) == "2d" ? num({0, 90}) : num({-37.5, 30}));
        const bool log = std::string(c.scale) == "log";
        layout(log ? std::array<double, 6>{1, 100, 1, 100, 0, 1} : std::array<double, 6>{0, 1, 0, 1, 0, 1});
        double* m = xf()->renderTransform;
        if (c.w == W::constantThree) {
            for (int k = 0; k < 16; ++k)
                m[k] *= 3.0;
            m[3] = m[7] = m[11] = 0.0;
            m[15] = 3.0;
        } else if (c.w == W::projective) {
            m[3] = 1e-3;
            m[15] = 1.0;
        }
        const Rect box = ard()->plotBox;
        const Rect inner{box.top + 20, box.left + 15, box.bottom - 25, box.right - 10};
        for (unsigned seed : {1u, 2u, 3u}) {
            const Data d = randomData(seed, 6000, c.stepScale, c.badShare, log);
            const std::vector<double>* z = c.withZ ? &d.z : nullptr;
            for (const Rect* clip : {static_cast<const Rect*>(nullptr), &box, &inner}) {
                for (bool thin : {false, true}) {
                    const std::string what = std::string(c.name) + ", seed " + std::to_string(seed) +
                                             (clip == nullptr ? ", unclipped" : clip == &box ? ", box" : ", inner") +
                                             (thin ? ", thinned" : "");
                    const Result want = convert(referenceLineDataToPixel, axes, d.x, d.y, z, clip, thin);
                    const Result got = convert(gs_line_data_to_pixel, axes, d.x, d.y, z, clip, thin);
                    ASSERT_GT(want.points.size(), 20u) << what;
                    ASSERT_EQ(got.points.size(), want.points.size()) << what;
                    size_t differing = 0;
                    for (size_t k = 0; k < want.points.size(); ++k) {
                        const PixelPoint &a = got.points[k], &b = want.points[k];
                        if (!sameBits(a.x, b.x) || !sameBits(a.y, b.y) || !sameBits(a.depth, b.depth) ||
                            got.indices[k] != want.indices[k])
                            ++differing;
                    }
                    EXPECT_EQ(differing, 0u) << what;
                    for (int k = 0; k < 4; ++k)
                        EXPECT_TRUE(sameBits(got.bounds[k], want.bounds[k])) << what << ", bound " << k;
                }
            }
        }
    }
}

// Pixels far outside the int range without a clip rectangle: both clamp, and
// a jump from one end of the range to the other is a plain step.
TEST_F(LinePixelsFast, HugeUnclippedPixelsMatch)
{
    setProp(axes, "View", num({0, 90}));
    layout();
    const std::vector<double> x = {0.5, 1e300, -1e300, 0.5, 1e12, 1e12, -1e12, 0.5};
    const std::vector<double> y = {0.5, 1e300, -1e300, 0.5, 1e12, -1e12, -1e12, 0.5};
    for (bool thin : {false, true}) {
        const Result want = convert(referenceLineDataToPixel, axes, x, y, nullptr, nullptr, thin);
        const Result got = convert(gs_line_data_to_pixel, axes, x, y, nullptr, nullptr, thin);
        ASSERT_EQ(got.points.size(), want.points.size()) << thin;
        ASSERT_GE(got.points.size(), 6u) << thin;
        for (size_t k = 0; k < want.points.size(); ++k) {
            EXPECT_TRUE(sameBits(got.points[k].x, want.points[k].x)) << k;
            EXPECT_TRUE(sameBits(got.points[k].y, want.points[k].y)) << k;
            EXPECT_EQ(got.indices[k], want.indices[k]) << k;
        }
    }
}
