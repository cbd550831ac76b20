// Lit patches in figures drawn by the Z-buffer renderer, read back pixel by
// pixel: a red patch's edges under each EdgeLighting have the lighting
// model's colour for the patch's geometry (and the ambient colour when they
// face away under BackFaceLighting "unlit"); a red square facing the view
// under a light along the view direction shows its highlight under every
// FaceLighting, its own red unlit, and the ambient red turned away.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "patch_support.h"
#include "platform/ws.h"
#include "plot/lighting_model.h"

namespace {

class PatchPicture : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
    }
    void TearDown() override
    {
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
        wsSetScreenPixelsPerInchForTest(0);
        FigureTest::TearDown();
    }
    // A white 160 x 120 zbuffer figure with an invisible axes over [-0.5, 1.5]
    // in x, y and z, data aspect ratio [1 1 1], seen from above.
    void figure()
    {
        fFigure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 160, 120}), str("Color"),
                              num({1, 1, 1}), str("Renderer"), str("zbuffer")});
        fAxes = callAxes({str("Visible"), str("off"), str("XLim"), num({-0.5, 1.5}), str("YLim"), num({-0.5, 1.5}),
                          str("ZLim"), num({-0.5, 1.5}), str("DataAspectRatio"), num({1, 1, 1})});
    }
    // A patch of one face, red edges and faces as given.
    GObject* patch(std::vector<std::vector<double>> vertices, nxArray* faceColor, nxArray* edgeColor)
    {
        std::vector<double> face;
        for (size_t k = 0; k < vertices.size(); ++k)
            face.push_back(double(k + 1));
        GObject* p = callPatch({str("Faces"), num(face), str("Vertices"), mat(vertices), str("FaceColor"), faceColor,
                                str("EdgeColor"), edgeColor});
        EXPECT_NE(p, nullptr);
        return p;
    }
    void addLight(std::initializer_list<double> position)
    {
        nxArray* out[1] = {nullptr};
        nxArray* args[2] = {str("Position"), num(position)};
        nxCallGateway(pxLight, 1, out, 2, args);
        nxDestroyArray(out[0]);
    }
    void drawnow() { backbuffer::drawnow(fFigure); }
    long pixel(int x, int y) { return redrawSurfacePixel(gf_window(fFigure), x, y); }
    void dump(const std::string& name) { backbuffer::dump(gf_window(fFigure), 160, 120, name + ".png"); }
    // The pixel of the patch's vertices' mean, as drawn last.
    std::pair<int, int> centre(GObject* p)
    {
        GOTransformResult* r = patch_Transform(p, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        const auto* pts = static_cast<const PixelPoint*>(r->points);
        const int nv = static_cast<int>(nxGetM(patchData(p)->vertices));
        double x = 0, y = 0;
        for (int k = 0; k < nv; ++k)
            x += pts[k].x, y += pts[k].y;
        return {static_cast<int>(x / nv), static_cast<int>(y / nv)};
    }
    // The view vector of the axes: CameraPosition - CameraTarget.
    std::vector<double> viewVector()
    {
        const std::vector<double> pos = values(GO_Get(fAxes, "CameraPosition"));
        const std::vector<double> target = values(GO_Get(fAxes, "CameraTarget"));
        return {pos[0] - target[0], pos[1] - target[1], pos[2] - target[2]};
    }
    // The model's colour for colour c at normal n under one white infinite
    // light along l, the factory material with the given back-face rule, a
    // white ambient light and the axes' view vector (aspect ratio 1).
    LitColor model(const double c[3], const double n[3], std::vector<double> l, int backFace)
    {
        ColorPtr white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1, 1, 1);
        LightSource light{l[0], l[1], l[2], white, 0};
        LightList lights{&light, 1};
        const std::vector<double> v = viewVector();
        LightingViewer viewer{white, v[0], v[1], v[2], 0};
        LightingMaterial material{1, backFace, 0.3, 0.6, 0.9, 1.0, 10.0};
        const double p[3] = {0, 0, 0};
        LitColor out{};
        ComputeLitColor(&out, c, n, p, &material, &viewer, &lights);
        destroy_ColorPtr(white);
        return out;
    }
    static bool near(long pixel, const LitColor& want)
    {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return std::abs(r - want.red * 255) <= 1.0 && std::abs(g - want.green * 255) <= 1.0 &&
               std::abs(b - want.blue * 255) <= 1.0;
    }

    GObject* fFigure = nullptr;
    GObject* fAxes = nullptr;
    std::vector<GOTransformResult*> fResults;
};

class LitPatchFigure : public PatchPicture {};
class PatchLitPicture : public PatchPicture {};

// A unit square tilted about the y axis (z = x), its normal (-1 0 1) toward
// the viewer above it; listed the other way round its normal is (1 0 -1) and
// it faces away.
const std::vector<std::vector<double>> kTilted = {{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 0, 1}};
const std::vector<std::vector<double>> kTiltedAway = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}};

} // namespace

TEST_F(LitPatchFigure, RedEdgesHaveTheModelsColourForTheirGeometry)
{
    figure();
    GObject* p = patch(kTilted, str("none"), num({1, 0, 0}));
    addLight({-1, 0, 1});
    const double red[3] = {1, 0, 0}, normal[3] = {-1, 0, 1};
    const LitColor want = model(red, normal, {-1, 0, 1}, 2);
    ASSERT_LT(want.red, 1.0) << "the lit colour must differ from the unlit red";
    ASSERT_GT(want.green, 0.0);
    for (const char* mode : {"flat", "gouraud", "phong"}) {
        SCOPED_TRACE(mode);
        setArray(p, "EdgeLighting", str(mode));
        drawnow();
        ASSERT_EQ(get_axis_lightList(fAxes)->count, 1);
        dump(std::string("lit_patch_edges_") + mode);
        int matching = 0, pureRed = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const long c = pixel(x, y);
                pureRed += c == 0xFF0000L;
                matching += near(c, want);
            }
        EXPECT_EQ(pureRed, 0) << "no unlit edge pixel";
        EXPECT_GT(matching, 150) << "the four edges of a square some 50 pixels wide";
    }
}

TEST_F(LitPatchFigure, EdgesFacingAwayAreAmbientUnderBackFaceLightingUnlit)
{
    figure();
    GObject* p = patch(kTiltedAway, str("none"), num({1, 0, 0}));
    setArray(p, "EdgeLighting", str("gouraud"));
    addLight({-1, 0, 1});
    const double red[3] = {1, 0, 0};
    // Under reverselit (factory) the face is lit from the viewer's side, as if turned round.
    const double toward[3] = {-1, 0, 1};
    const LitColor reverse = model(red, toward, {-1, 0, 1}, 2);
    // Under unlit: ambient only, C x A x Ka.
    const LitColor ambient{0.3, 0, 0, 0};
    for (const char* rule : {"reverselit", "unlit"}) {
        SCOPED_TRACE(rule);
        setArray(p, "BackFaceLighting", str(rule));
        drawnow();
        dump(std::string("lit_patch_edges_away_") + rule);
        const LitColor& want = std::string(rule) == "unlit" ? ambient : reverse;
        int matching = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                matching += near(pixel(x, y), want);
        EXPECT_GT(matching, 150);
    }
}

// A red square facing the view, one infinite light along the view direction:
// ambient 0.3 + diffuse 0.6 + a full highlight 0.9 in white give red 1 and
// green and blue 0.9.
TEST_F(PatchLitPicture, RedSquareFacingALightAlongTheView)
{
    figure();
    const std::vector<std::vector<double>> facing = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<std::vector<double>> away = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        const char* what;
        const std::vector<std::vector<double>>* vertices;
        const char* faceLighting;
        const char* backFace;
        long want;
    } rows[] = {
        {"flat", &facing, "flat", "reverselit", 0xFFE5E5},
        {"gouraud", &facing, "gouraud", "reverselit", 0xFFE5E5},
        {"phong", &facing, "phong", "reverselit", 0xFFE5E5},
        {"none", &facing, "none", "reverselit", 0xFF0000},
        {"turned away, unlit", &away, "flat", "unlit", 0x4C0000},
        {"turned away, reverselit", &away, "flat", "reverselit", 0xFFE5E5},
    };
    const std::vector<double> v = viewVector();
    ASSERT_EQ(v[0], 0.0);
    ASSERT_EQ(v[1], 0.0);
    ASSERT_GT(v[2], 0.0) << "seen from above";
    addLight({0, 0, 1});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        GObject* p = patch(*r.vertices, num({1, 0, 0}), str("none"));
        setArray(p, "FaceLighting", str(r.faceLighting));
        setArray(p, "BackFaceLighting", str(r.backFace));
        drawnow();
        dump(std::string("lit_patch_square_") + r.what);
        const auto [cx, cy] = centre(p);
        for (auto [dx, dy] : {std::pair{0, 0}, {-15, -15}, {15, 15}, {-15, 15}, {15, -15}})
            EXPECT_EQ(pixel(cx + dx, cy + dy), r.want) << std::hex << "at " << std::dec << cx + dx << "," << cy + dy;
        // Outside the square: the figure's white.
        EXPECT_EQ(pixel(cx, cy - 45), 0xFFFFFFL);
        oxdDeleteObject(p);
    }
}
