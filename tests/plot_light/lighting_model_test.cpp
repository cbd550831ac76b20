// The lighting model against answers worked out by hand: the factory material
// (Ka 0.3, Kd 0.6, Ks 0.9, n 10, SCR 1), white ambient light, and V = N =
// [0 0 1] unless a case says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/wm/color.h"
#include "plot/lighting_model.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct LightSpec {
    double x, y, z;
    double r, g, b;
    int local;
};

struct Case {
    std::string name;
    double c[3];
    double n[3];
    double p[3];
    int backFace;           // 0 unlit, 1 lit, 2 reverselit
    double scr;
    double view[3];
    int localViewer;
    std::vector<LightSpec> lights;
    double expect[3];       // ComputeLitColor
    double expectD[3];      // ComputeLightIntensities
    double expectS[3];
};

const double h = std::pow(0.5, 10);   // the specular factor of a light at 60 degrees
const double s60 = std::sqrt(3.0) / 2.0;

// The model on one case, with the records a drawing axes would hand it.
class Model {
public:
    explicit Model(const Case& c)
    {
        ambient = create_ColorPtr();
        set_ColorPtr_rgb(ambient, 1.0, 1.0, 1.0);
        for (const LightSpec& l : c.lights) {
            ColorPtr col = create_ColorPtr();
            set_ColorPtr_rgb(col, l.r, l.g, l.b);
            sources.push_back(LightSource{l.x, l.y, l.z, col, l.local});
        }
        list = LightList{sources.empty() ? nullptr : sources.data(), static_cast<int32_t>(sources.size())};
        viewer = LightingViewer{ambient, c.view[0], c.view[1], c.view[2], c.localViewer};
        material = LightingMaterial{1, c.backFace, 0.3, 0.6, 0.9, c.scr, 10.0};
    }
    ~Model()
    {
        destroy_ColorPtr(ambient);
        for (LightSource& s : sources)
            destroy_ColorPtr(s.color);
    }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    ColorPtr ambient;
    std::vector<LightSource> sources;
    LightList list{};
    LightingViewer viewer{};
    LightingMaterial material{};
};

const LightSpec kWhiteAbove{0, 0, 1, 1, 1, 1, 0};

std::vector<Case> cases()
{
    return {
        {"no lights: exactly the ambient term", {0.5, 0.25, 1}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {},
         {0.5 * 0.3, 0.25 * 0.3, 0.3}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"zero normal: ambient only", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {kWhiteAbove},
         {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"NaN in the normal: ambient only", {1, 0, 0}, {kNaN, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {kWhiteAbove},
         {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"Inf in the normal: ambient only", {1, 0, 0}, {kInf, 0, 0}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {kWhiteAbove},
         {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"light along the normal: red clamps, the highlight is white", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1,
         {0, 0, 1}, 0, {kWhiteAbove}, {1, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}},
        {"unnormalized normal and light give the same", {1, 0, 0}, {0, 0, 7}, {0, 0, 0}, 1, 1, {0, 0, 3}, 0,
         {{0, 0, 5, 1, 1, 1, 0}}, {1, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}},
        {"light at 60 degrees", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {{s60, 0, 0.5, 1, 1, 1, 0}},
         {0.6 + 0.9 * h, 0.9 * h, 0.9 * h}, {0.6, 0.6, 0.6}, {0.9 * h, 0.9 * h, 0.9 * h}},
        {"light behind the surface gives nothing", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{0, 0, -1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"coloured light", {1, 1, 1}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {{0, 0, 1, 0.5, 0, 0, 0}},
         {0.3 + 0.75, 0.3, 0.3}, {0.3 + 0.3, 0.3, 0.3}, {0.45, 0, 0}},
        // Seen from the back (N away from V): one light on the viewer's side (+z), one behind (-z).
        {"back face, unlit: ambient for both", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 0, 1, {0, 0, 1}, 0,
         {{0, 0, 1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"back face, unlit: the light behind gives nothing either", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 0, 1,
         {0, 0, 1}, 0, {{0, 0, -1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        // lit: the light behind (along N) lights it; R = N and s = R.V = -1, so no highlight.
        {"back face, lit: lit from behind", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{0, 0, -1, 1, 1, 1, 0}}, {0.9, 0, 0}, {0.9, 0.9, 0.9}, {0, 0, 0}},
        {"back face, lit: not from the viewer's side", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{0, 0, 1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        // reverselit: the cosine changes sign (d = 1); R = 2 (-1) N - L = [0 0 1] = V, so the highlight is full.
        {"back face, reverselit: lit from the viewer's side", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 2, 1, {0, 0, 1},
         0, {{0, 0, 1, 1, 1, 1, 0}}, {1.8, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}},
        {"back face, reverselit: not from behind", {1, 0, 0}, {0, 0, -1}, {0, 0, 0}, 2, 1, {0, 0, 1}, 0,
         {{0, 0, -1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        // Specular colour reflectance with C = [1 0 0]: the light at 60 degrees keeps every term below 1.
        {"SCR 0: the highlight takes the colour", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 0, {0, 0, 1}, 0,
         {{s60, 0, 0.5, 1, 1, 1, 0}}, {0.6 + 0.9 * h, 0, 0}, {0.6, 0.6, 0.6}, {0.9 * h, 0.9 * h, 0.9 * h}},
        {"SCR 0.5: the highlight is [1 0.5 0.5]", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 0.5, {0, 0, 1}, 0,
         {{s60, 0, 0.5, 1, 1, 1, 0}}, {0.6 + 0.9 * h, 0.45 * h, 0.45 * h}, {0.6, 0.6, 0.6},
         {0.9 * h, 0.9 * h, 0.9 * h}},
        {"SCR 1: the highlight is white", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{s60, 0, 0.5, 1, 1, 1, 0}}, {0.6 + 0.9 * h, 0.9 * h, 0.9 * h}, {0.6, 0.6, 0.6},
         {0.9 * h, 0.9 * h, 0.9 * h}},
        // Local light and viewer: directions from P. The light straight above P lights it fully; taken as
        // an infinite light its vector [1 0 1] would be at 45 degrees.
        {"local light: direction from the point", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 1, {1, 0, 5}, 1,
         {{1, 0, 3, 1, 1, 1, 1}}, {1, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}},
        {"local viewer beside the point: no highlight", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {5, 0, 0}, 1,
         {kWhiteAbove}, {0.9, 0, 0}, {0.9, 0.9, 0.9}, {0, 0, 0}},
        // The sound answers where a direction cannot be normalized.
        {"infinite light at [0 0 0] gives nothing", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{0, 0, 0, 1, 1, 1, 0}, kWhiteAbove}, {1, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}},
        {"local light at the point gives nothing", {1, 0, 0}, {0, 0, 1}, {2, 3, 4}, 1, 1, {0, 0, 1}, 0,
         {{2, 3, 4, 1, 1, 1, 1}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"local viewer at the point: no specular share", {1, 0, 0}, {0, 0, 1}, {2, 3, 4}, 1, 1, {2, 3, 4}, 1,
         {kWhiteAbove}, {0.9, 0, 0}, {0.9, 0.9, 0.9}, {0, 0, 0}},
        {"zero view vector: no specular share", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 0}, 0,
         {kWhiteAbove}, {0.9, 0, 0}, {0.9, 0.9, 0.9}, {0, 0, 0}},
        {"Inf in a light's position gives nothing", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {{kInf, 0, 1, 1, 1, 1, 0}}, {0.3, 0, 0}, {0.3, 0.3, 0.3}, {0, 0, 0}},
        {"two lights add up, unclamped intensities", {0.25, 0.25, 0.25}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0,
         {kWhiteAbove, kWhiteAbove}, {0.075 + 0.3 + 1.8, 0.075 + 0.3 + 1.8, 0.075 + 0.3 + 1.8},
         {1.5, 1.5, 1.5}, {1.8, 1.8, 1.8}},
    };
}

TEST(LightingModel, HandComputedCases)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Model m(c);
        double n[3] = {c.n[0], c.n[1], c.n[2]};
        LitColor out{-1, -1, -1, 0};
        ComputeLitColor(&out, c.c, n, c.p, &m.material, &m.viewer, &m.list);
        const double got[3] = {out.red, out.green, out.blue};
        for (int k = 0; k < 3; ++k) {
            const double want = c.expect[k] > 1.0 ? 1.0 : c.expect[k];
            EXPECT_TRUE(std::isfinite(got[k]));
            EXPECT_NEAR(got[k], want, 1e-12) << "lit colour, component " << k;
        }
        double d[3] = {-1, -1, -1}, s[3] = {-1, -1, -1};
        ComputeLightIntensities(d, s, n, c.p, &m.material, &m.viewer, &m.list);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d[k], c.expectD[k], 1e-12) << "D, component " << k;
            EXPECT_NEAR(s[k], c.expectS[k], 1e-12) << "S, component " << k;
        }
        // The caller's normal is not changed (NaN compares by bits).
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(n[k] == c.n[k] || (std::isnan(n[k]) && std::isnan(c.n[k])));
    }
}

TEST(LightingModel, NoLightsIsExactlyTheAmbientTerm)
{
    Case c{"", {0.7, 0.1, 0.3}, {0, 1, 0}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {}, {}, {}, {}};
    Model m(c);
    set_ColorPtr_rgb(m.ambient, 0.9, 0.6, 0.2);
    m.material.ambientStrength = 0.7;
    LitColor out{};
    ComputeLitColor(&out, c.c, c.n, c.p, &m.material, &m.viewer, &m.list);
    EXPECT_EQ(out.red, 0.7 * 0.9 * 0.7);
    EXPECT_EQ(out.green, 0.1 * 0.6 * 0.7);
    EXPECT_EQ(out.blue, 0.3 * 0.2 * 0.7);
}

TEST(LightingModel, BrightLightClampsEachComponentAlone)
{
    // A red surface under a strong white light, no highlight: red clamps, green and blue stay 0.
    Case c{"", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}, 0, {{0, 0, 1, 1, 1, 1, 0}}, {}, {}, {}};
    Model m(c);
    set_ColorPtr_rgb(m.sources[0].color, 10, 10, 10);
    m.material.specularStrength = 0.0;
    LitColor out{};
    ComputeLitColor(&out, c.c, c.n, c.p, &m.material, &m.viewer, &m.list);
    EXPECT_EQ(out.red, 1.0);
    EXPECT_EQ(out.green, 0.0);
    EXPECT_EQ(out.blue, 0.0);
}

TEST(LightingModel, VectorOperations)
{
    double a[3] = {3, 4, 12}, b[3] = {1, 1, 1}, d[3];
    vec3_sub(d, a, b);
    EXPECT_EQ(d[0], 2);
    EXPECT_EQ(d[2], 11);
    EXPECT_EQ(vec3_dot(a, b), 19);
    EXPECT_TRUE(vec3_normalize(a));
    EXPECT_NEAR(a[0], 3.0 / 13, 1e-15);
    EXPECT_NEAR(a[2], 12.0 / 13, 1e-15);
    vec3_scale(b, -2);
    EXPECT_EQ(b[1], -2);
    double big[3] = {1e300, 1e300, 0};
    EXPECT_TRUE(vec3_normalize(big));
    EXPECT_NEAR(big[0], std::sqrt(0.5), 1e-15);
    for (auto v : {std::vector<double>{0, 0, 0}, {kInf, 0, 0}, {kNaN, 1, 0}}) {
        double w[3] = {v[0], v[1], v[2]};
        EXPECT_FALSE(vec3_normalize(w));
        EXPECT_EQ(w[0], 0.0);
        EXPECT_EQ(w[1], 0.0);
        EXPECT_EQ(w[2], 0.0);
    }
}

// The specular power: whole exponents by repeated squaring, others by pow;
// both within a few units of the last place of pow.
TEST(LightingModel, SpecularPowerAgreesWithPow)
{
    for (double e : {1.0, 2.0, 3.0, 10.0, 13.0, 64.0, 128.0, 0.5, 2.5, 129.0, 200.0})
        for (double s : {0.0, 1e-30, 0.3, 0.5, 0.999, 1.0}) {
            const double want = std::pow(s, e);
            EXPECT_NEAR(lighting_detail::specularPower(s, e), want, 1e-14 * want + 1e-300) << s << "^" << e;
        }
    EXPECT_EQ(lighting_detail::specularPower(0.5, 10.0), std::pow(0.5, 10.0));   // exact for powers of two
}

} // namespace
