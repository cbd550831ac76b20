// Lit triangles of the true-colour buffer with the real lighting model behind
// them: pixels whose values a hand computation decides for flat, gouraud and
// phong lighting, one and two lights, infinite and local lights, the specular
// term and its colour, and phong equal to flat where the geometry says so.
//
// The last test draws random lit triangles with the real model and with the
// same model installed as a replacement, which every point calls: pixel for
// pixel the same.
//
// The scene: the triangle (0,0), (10,0), (0,10) of a 10 x 10 buffer; its data
// positions are its pixels at z = 0, every normal (0, 0, 1); the viewer along
// +z without perspective, a white ambient light; the material's ambient,
// diffuse and specular strengths 0.3, 0.4, 0.2 and specular exponent 2.
// Pixel (0, 0) carries vertex 0's values unchanged, pixel (5, 0) the values
// halfway to vertex 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/wm/window.h"
#include "plot/lighting_model.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"
#include "zb_fixture.h"

namespace {

using namespace zbtest;

const RenderVertex kTri[3] = {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}};
const double kC[3] = {0.8, 0.4, 0.2};   // the face colour of the RGB cases

class ZbLitRealModel : public PrimitiveFixture {
protected:
    ZbLitRealModel() : PrimitiveFixture(0) {}
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        zbSetLightingModelForTest(nullptr, nullptr);   // the real model
        fGeometry = LitTriangle{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {0, 0, 1}};
        fMaterial = LightingMaterial{0, 1, 0.3, 0.4, 0.2, 0.0, 2.0};
        fViewer = LightingViewer{color(1, 1, 1), 0, 0, 1, 0};
    }
    // An infinite (local = 0) or local light of the colour.
    void addLight(double x, double y, double z, int local, double r = 1, double g = 1, double b = 1)
    {
        fLightRecords.push_back(LightSource{x, y, z, color(r, g, b), local});
        fLights = LightList{fLightRecords.data(), static_cast<int32_t>(fLightRecords.size())};
    }
    // The light at 60 degrees from the normal in the x-z plane: cosine 0.5,
    // the reflection at 60 degrees from the view, specular factor 0.5^2.
    void addSlantLight() { addLight(std::sqrt(3.0) / 2, 0, 0.5, 0); }

    RenderBuffer* buffer() { return make(kRenderBufferTrueColor, 10, 10); }
    static uint32_t at(RenderBuffer* b, int x, int y) { return zbRgbPixels(b)[static_cast<size_t>(y) * b->width + x]; }
    uint32_t pack(RenderBuffer* b, const double rgb[3]) const
    {
        return zbPackRGBClamped(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
    // Every channel within one step of the expected colour (interpolated
    // values step in doubles and may land a rounding away).
    ::testing::AssertionResult near(RenderBuffer* b, uint32_t got, const double rgb[3])
    {
        const uint32_t want = pack(b, rgb);
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 1)
                return ::testing::AssertionFailure() << std::hex << "pixel 0x" << got << ", expected 0x" << want;
        return ::testing::AssertionSuccess();
    }
    static void scaled(double out[3], const double c[3], double s)
    {
        for (int k = 0; k < 3; ++k)
            out[k] = c[k] * s;
    }
    void drawRGB(RenderBuffer* b, int mode)
    {
        fMaterial.lightingMode = mode;
        b->ops.litTriangleRGB(b, &kTri[0], &kTri[1], &kTri[2], color(kC[0], kC[1], kC[2]), &fGeometry, &fMaterial,
                              &fViewer, &fLights);
    }

    LitTriangle fGeometry{};
    LightingMaterial fMaterial{};
    LightingViewer fViewer{};
    std::vector<LightSource> fLightRecords;
    LightList fLights{nullptr, 0};
};

// Flat, gouraud and phong agree on a plane under infinite lights, at the
// value the terms give: ambient 0.3 C, diffuse 0.4 C cos, specular 0.2 S p.
TEST_F(ZbLitRealModel, InfiniteLightsGiveTheHandComputedColourInEveryMode)
{
    struct Case {
        const char* what;
        bool twoLights;
        double reflectance;
        double expected[3];
    };
    // One slant light: 0.3 C + 0.4 C 0.5 + 0.2 S 0.25. A second light along
    // the normal, grey 0.5: + 0.5 (0.4 C + 0.2 S).
    const Case cases[] = {
        {"one light, S = C", false, 0.0, {0.55 * 0.8, 0.55 * 0.4, 0.55 * 0.2}},
        {"one light, S = white", false, 1.0, {0.5 * 0.8 + 0.05, 0.5 * 0.4 + 0.05, 0.5 * 0.2 + 0.05}},
        {"one light, S = C + 0.5 (1 - C)", false, 0.5,
         {0.5 * 0.8 + 0.05 * 0.9, 0.5 * 0.4 + 0.05 * 0.7, 0.5 * 0.2 + 0.05 * 0.6}},
        {"two lights, S = C", true, 0.0, {0.85 * 0.8, 0.85 * 0.4, 0.85 * 0.2}},
        {"two lights, S = white", true, 1.0,
         {0.5 * 0.8 + 0.05 + 0.5 * (0.4 * 0.8 + 0.2), 0.5 * 0.4 + 0.05 + 0.5 * (0.4 * 0.4 + 0.2),
          0.5 * 0.2 + 0.05 + 0.5 * (0.4 * 0.2 + 0.2)}},
    };
    for (const Case& c : cases) {
        fLightRecords.clear();
        addSlantLight();
        if (c.twoLights)
            addLight(0, 0, 1, 0, 0.5, 0.5, 0.5);
        fMaterial.specularColorReflectance = c.reflectance;
        for (int mode : {1, 2, 3}) {
            RenderBuffer* b = buffer();
            drawRGB(b, mode);
            for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {3, 4}, {0, 9}})
                EXPECT_TRUE(near(b, at(b, x, y), c.expected)) << c.what << ", mode " << mode << " at " << x << "," << y;
        }
    }
}

// With every vertex normal equal to the face normal, directional lights and
// no perspective, phong evaluates the same colour at every pixel as flat.
TEST_F(ZbLitRealModel, PhongEqualsFlatOnAPlaneUnderInfiniteLights)
{
    addSlantLight();
    addLight(0, 0, 1, 0, 0.5, 0.5, 0.5);
    fMaterial.specularColorReflectance = 0.5;
    RenderBuffer* flat = buffer();
    RenderBuffer* phong = buffer();
    drawRGB(flat, 1);
    drawRGB(phong, 3);
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(at(phong, x, y), at(flat, x, y)) << x << "," << y;
            drawn += at(flat, x, y) != kUnset32;
        }
    EXPECT_EQ(drawn, 55);
    // The index and texture forms: the factor rule (flat) against the lit colour (phong).
    double red[1] = {kC[0]}, green[1] = {kC[1]}, blue[1] = {kC[2]};
    const RgbTexture t{red, green, blue, 1, 1};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    for (int form : {0, 1}) {
        RenderBuffer* f = buffer();
        RenderBuffer* p = buffer();
        for (auto [b, mode] : {std::pair{f, 1}, {p, 3}}) {
            fMaterial.lightingMode = mode;
            if (form == 0)
                b->ops.litTriangleInterpIndex(b, &kTri[0], &kTri[1], &kTri[2], 2, 2, 2, &fGeometry, &fMaterial,
                                              &fViewer, &fLights);
            else
                b->ops.litTriangleTextureRGB(b, &kTri[0], &kTri[1], &kTri[2], &uv, &t, &fGeometry, &fMaterial,
                                             &fViewer, &fLights);
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x + y < 10; ++x) {
                const uint32_t v = at(f, x, y);
                const double rgb[3] = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
                ASSERT_TRUE(near(p, at(p, x, y), rgb)) << (form ? "texture" : "index") << " at " << x << "," << y;
            }
    }
}

// A local light at (0, 0, 10) over vertex 0: straight above it, cosine 1 and
// specular factor 1 (0.9 C with S = C); above vertex 1 at (10, 0, 0) the light
// is at 45 degrees: 0.3 C + 0.4 C / sqrt2 + 0.2 C 0.5; above pixel (5, 0) the
// cosine is 2 / sqrt5 and the specular factor 0.8.
TEST_F(ZbLitRealModel, LocalLightVariesTheColourAndPhongEvaluatesAtThePixel)
{
    addLight(0, 0, 10, 1);
    const double atV0 = 0.9, atV1 = 0.3 + 0.4 / std::sqrt(2.0) + 0.1, atMid = 0.3 + 0.4 * 2 / std::sqrt(5.0) + 0.16;
    double v0[3], gouraudMid[3], phongMid[3];
    scaled(v0, kC, atV0);
    scaled(gouraudMid, kC, (atV0 + atV1) / 2);
    scaled(phongMid, kC, atMid);

    RenderBuffer* g = buffer();
    drawRGB(g, 2);
    EXPECT_EQ(at(g, 0, 0), pack(g, v0)) << "gouraud at vertex 0";
    EXPECT_TRUE(near(g, at(g, 5, 0), gouraudMid)) << "gouraud halfway: the vertex colours interpolated";
    RenderBuffer* p = buffer();
    drawRGB(p, 3);
    EXPECT_EQ(at(p, 0, 0), pack(p, v0)) << "phong at vertex 0";
    EXPECT_TRUE(near(p, at(p, 5, 0), phongMid)) << "phong halfway: lit at the pixel's own position";
    EXPECT_NE(at(p, 5, 0), at(g, 5, 0));
    // Flat: one colour, the face normal at vertex 0's position.
    RenderBuffer* f = buffer();
    drawRGB(f, 1);
    EXPECT_EQ(at(f, 5, 0), pack(f, v0));
    EXPECT_EQ(at(f, 0, 9), pack(f, v0));
    // The colour falls off away from the light along row 0 under phong and gouraud.
    for (RenderBuffer* b : {g, p})
        for (int x = 1; x < 10; ++x)
            EXPECT_LE(at(b, x, 0) >> 16 & 0xFF, at(b, x - 1, 0) >> 16 & 0xFF) << x;

    // The gouraud index form: D and P at the vertices, C x D + S x P with C
    // colormap entry 2 = (0.25, 0.75, 0.5): at vertex 0, D = 0.7 and P = 0.2.
    RenderBuffer* i = buffer();
    fMaterial.lightingMode = 2;
    i->ops.litTriangleInterpIndex(i, &kTri[0], &kTri[1], &kTri[2], 2, 2, 2, &fGeometry, &fMaterial, &fViewer,
                                  &fLights);
    const double entry2[3] = {0.25, 0.75, 0.5};
    double e0[3];
    scaled(e0, entry2, 0.9);
    EXPECT_EQ(at(i, 0, 0), pack(i, e0));
}

// The specular highlight: the light along the view on red, exponent 10, as
// the factory material. Red saturates; green and blue are the specular term.
TEST_F(ZbLitRealModel, SpecularHighlightOnRedFollowsTheReflectance)
{
    addLight(0, 0, 1, 0);
    fMaterial = LightingMaterial{0, 1, 0.3, 0.6, 0.9, 1.0, 10.0};
    struct Case {
        double reflectance;
        double expected[3];
    };
    const Case cases[] = {{1.0, {1, 0.9, 0.9}}, {0.0, {1, 0, 0}}, {0.5, {1, 0.45, 0.45}}};
    for (const Case& c : cases) {
        fMaterial.specularColorReflectance = c.reflectance;
        for (int mode : {1, 2, 3}) {
            fMaterial.lightingMode = mode;
            RenderBuffer* b = buffer();
            b->ops.litTriangleRGB(b, &kTri[0], &kTri[1], &kTri[2], color(1, 0, 0), &fGeometry, &fMaterial, &fViewer,
                                  &fLights);
            EXPECT_EQ(at(b, 2, 2), pack(b, c.expected)) << c.reflectance << ", mode " << mode;
        }
    }
    // Turned 60 degrees from the light the highlight all but goes (0.5^10).
    fLightRecords.clear();
    addSlantLight();
    fMaterial.specularColorReflectance = 1.0;
    fMaterial.lightingMode = 3;
    RenderBuffer* b = buffer();
    b->ops.litTriangleRGB(b, &kTri[0], &kTri[1], &kTri[2], color(1, 0, 0), &fGeometry, &fMaterial, &fViewer,
                          &fLights);
    const double slant[3] = {0.3 + 0.3 + 0.9 / 1024, 0.9 / 1024, 0.9 / 1024};
    EXPECT_EQ(at(b, 2, 2), pack(b, slant));
}

// The real model reached directly (a scene per triangle, triangles of one
// pixel row left unlit) against the same model called for every point, as a
// replaced model is: random triangles, some cut by the clip rectangle, some
// within one row, in every mode and colour form, under one infinite light,
// a local light with a local viewer, and more lights than a scene keeps.
TEST_F(ZbLitRealModel, DrawsWhatThePerPointModelDraws)
{
    std::mt19937 random(44);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const int w = 40, h = 30;
    double red[6] = {0.9, 0.2, 0.4, 0.7, 0.1, 1.0}, green[6] = {0.3, 0.8, 0.5, 0.2, 0.6, 0.0},
           blue[6] = {0.1, 0.4, 0.9, 0.5, 0.3, 0.7};
    const RgbTexture texture{red, green, blue, 2, 3};
    struct Scene {
        const char* what;
        int lights;        // infinite lights
        bool local;        // a local light and a local viewer as well
        int backFace;
    };
    const Scene scenes[] = {{"one infinite light", 1, false, 1},
                            {"local light and viewer, reverselit", 1, true, 2},
                            {"nine lights, unlit back faces", 9, false, 0}};
    for (const Scene& sc : scenes) {
        fLightRecords.clear();
        for (int k = 0; k < sc.lights; ++k)
            addLight(uniform(-1, 1), uniform(-1, 1), uniform(0.2, 1), 0, uniform(0.3, 1), uniform(0.3, 1), 1);
        if (sc.local) {
            addLight(20, 15, 30, 1, 1, 0.8, 0.6);
            fViewer = LightingViewer{color(0.9, 0.9, 1), 20, 15, 60, 1};
        } else {
            fViewer = LightingViewer{color(1, 1, 1), 0, 0, 1, 0};
        }
        for (int mode : {1, 2, 3}) {
            for (int form = 0; form < 4; ++form) {
                RenderBuffer* direct = make(kRenderBufferTrueColor, w, h);
                RenderBuffer* perPoint = make(kRenderBufferTrueColor, w, h);
                for (int t = 0; t < 60; ++t) {
                    // Every fourth triangle lies within one row; others may
                    // reach past the buffer.
                    RenderVertex v[3];
                    const double row = std::floor(uniform(0, h)) + 0.1;
                    for (RenderVertex& x : v) {
                        x.x = uniform(-8, w + 8);
                        x.y = t % 4 == 0 ? row + uniform(0, 0.8) : uniform(-6, h + 6);
                        x.z = uniform(10, 1000);
                    }
                    LitTriangle g{};
                    for (int i = 0; i < 3; ++i)
                        for (int k = 0; k < 3; ++k) {
                            g.positions[i][k] = uniform(-10, 50);
                            g.normals[i][k] = uniform(-1, 1);
                        }
                    for (int k = 0; k < 3; ++k)
                        g.faceNormal[k] = g.normals[0][k];
                    LightingMaterial m{mode, sc.backFace, uniform(0, 0.5), uniform(0.2, 0.8), uniform(0, 1),
                                       t % 3 == 0 ? 1.0 : uniform(0, 1), t % 2 ? 10.0 : uniform(1, 20)};
                    VertexColors colors{};
                    for (int i = 0; i < 3; ++i)
                        colors.red[i] = uniform(0, 1), colors.green[i] = uniform(0, 1), colors.blue[i] = uniform(0, 1);
                    colors.count = 3;
                    const TextureCoords uv{{uniform(0, 3), uniform(0, 3), uniform(0, 3)},
                                           {uniform(0, 2), uniform(0, 2), uniform(0, 2)}};
                    const double i1 = uniform(0, 6), i2 = uniform(0, 6), i3 = uniform(0, 6);
                    ColorPtr face = color(uniform(0, 1), uniform(0, 1), uniform(0, 1));
                    for (bool replaced : {false, true}) {
                        zbSetLightingModelForTest(replaced ? ComputeLitColor : nullptr,
                                                  replaced ? ComputeLightIntensities : nullptr);
                        RenderBuffer* b = replaced ? perPoint : direct;
                        if (form == 0)
                            b->ops.litTriangleRGB(b, &v[0], &v[1], &v[2], face, &g, &m, &fViewer, &fLights);
                        else if (form == 1)
                            b->ops.litTriangleInterpRGB(b, &v[0], &v[1], &v[2], &colors, &g, &m, &fViewer, &fLights);
                        else if (form == 2)
                            b->ops.litTriangleInterpIndex(b, &v[0], &v[1], &v[2], i1, i2, i3, &g, &m, &fViewer,
                                                          &fLights);
                        else
                            b->ops.litTriangleTextureRGB(b, &v[0], &v[1], &v[2], &uv, &texture, &g, &m, &fViewer,
                                                         &fLights);
                    }
                    zbSetLightingModelForTest(nullptr, nullptr);
                }
                int drawn = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        ASSERT_EQ(at(direct, x, y), at(perPoint, x, y))
                            << sc.what << ", mode " << mode << ", form " << form << " at " << x << "," << y;
                        drawn += at(direct, x, y) != kUnset32;
                    }
                EXPECT_GT(drawn, 200) << sc.what << ", mode " << mode << ", form " << form;
            }
        }
    }
}

} // namespace
