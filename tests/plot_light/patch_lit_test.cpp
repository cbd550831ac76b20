// The lit drawing of a patch in the Z-buffer: what its lit triangles and
// edges hand to the buffer (a recording buffer, and lit slots of the test's
// own that keep the LitTriangle they were given).
#include <map>
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "figure/renderengine.h"
#include "lit_seen.h"
#include "patch_support.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "recording_buffer.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

using littest::keep;
using littest::LitSeen;
using littest::seen;

using V = const RenderVertex*;
using G = LitTriangle*;
using M = LightingMaterial*;
using W = LightingViewer*;
using L = LightList*;

// Lit slots of the test's own: they keep what they were given.
void keepLitSlots(RenderBuffer* b)
{
    b->ops.litTriangleRGB = [](RenderBuffer*, V a, V v, V c, ColorPtr, G t, M m, W, L) {
        keep("litTriangleRGB", a, v, c, t, m);
    };
    b->ops.litTriangleIndex = [](RenderBuffer*, V a, V v, V c, double, G t, M m, W, L) {
        keep("litTriangleIndex", a, v, c, t, m);
    };
    b->ops.litLineRGB = [](RenderBuffer*, V a, V z, ColorPtr, int, G t, M m, W, L) {
        keep("litLineRGB", a, z, nullptr, t, m);
    };
}

std::string slotName(const SlotCall& c) { return kRenderBufferSlotNames[c.slot]; }
// The lit partner of an unlit slot: "triangleRGB" -> "litTriangleRGB".
std::string litPartner(std::string unlit)
{
    unlit[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(unlit[0])));
    return "lit" + unlit;
}

class LitPatch : public PatchTest {
protected:
    void TearDown() override
    {
        seen().clear();
        recordedCalls().clear();
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
        for (RenderBuffer* b : fBuffers)
            b->ops.destroy(b);
        PatchTest::TearDown();
    }
    // The axes gets one white infinite light along +z, the factory material and a viewer along +z.
    void giveLights()
    {
        LightList* list = get_axis_lightList(axes);
        free_LightList(list);
        list->lights = static_cast<LightSource*>(utCalloc(1, sizeof(LightSource)));
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, 1, 1, 1);
        list->lights[0] = LightSource{0, 0, 1, c, 0};
        list->count = 1;
        LightingViewer* v = get_axis_lightingViewer(axes);
        v->x = 0, v->y = 0, v->z = 1, v->local = 0;
        *get_axis_lightingMaterial(axes) = LightingMaterial{0, 1, 0.3, 0.6, 0.9, 1.0, 10.0};
    }
    void noLights() { free_LightList(get_axis_lightList(axes)); }
    // The patch's Transform result with vertex k at pixels[k] (depth 100 unless given).
    GOTransformResult* transform(GObject* p, const std::vector<std::vector<double>>& pixels)
    {
        GOTransformResult* r = patch_Transform(p, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        auto* pts = static_cast<PixelPoint*>(r->points);
        for (size_t k = 0; k < pixels.size(); ++k)
            pts[k] = PixelPoint{pixels[k][0], pixels[k][1], pixels[k].size() > 2 ? pixels[k][2] : 100.0};
        return r;
    }
    // A buffer whose drawing slots record (the offset accessors stay real).
    RenderBuffer* recording()
    {
        WindowRecord* window = gf_window(figure);
        RenderBuffer* b = CreateRgbRenderBuffer(40, 40, wm_GetColortable(window));
        b->window = window;
        wm_GetTrueColorPixelInfo(window, &b->pixelFormat);
        b->ops.clearDepth(b);
        recordSlot(&b->ops, 4);   // resetDashPhase
        for (int slot = 12; slot < kRenderBufferSlotCount; ++slot)
            recordSlot(&b->ops, slot);
        fBuffers.push_back(b);
        return b;
    }
    void draw(GObject* p, GOTransformResult* r, RenderBuffer* b)
    {
        recordedCalls().clear();
        seen().clear();
        patch_ZbufferRender(p, r, b);
    }
    // The drawing calls recorded, resetDashPhase left out.
    static std::vector<SlotCall> drawingCalls()
    {
        std::vector<SlotCall> out;
        for (const SlotCall& c : recordedCalls())
            if (slotName(c) != "resetDashPhase")
                out.push_back(c);
        return out;
    }
    std::vector<GOTransformResult*> fResults;
    std::vector<RenderBuffer*> fBuffers;
};

// Two quads sharing an edge, bent along it, in 3-D; their pixels.
const std::vector<std::vector<double>> kBentVertices = {{0, 0, 0}, {4, 0, 0}, {4, 4, 2}, {0, 4, 0}, {8, 0, 4}, {8, 4, 1}};
const std::vector<std::vector<double>> kBentPixels = {{4, 30}, {16, 30}, {16, 6}, {4, 6}, {30, 30}, {30, 6}};
const std::vector<std::vector<double>> kBentFaces = {{1, 2, 3, 4}, {2, 5, 6, 3}};

// The vertex at a device vertex of the recorded call.
int vertexAt(const RenderVertex& v, const std::vector<std::vector<double>>& pixels)
{
    for (size_t k = 0; k < pixels.size(); ++k)
        if (v.x == pixels[k][0] && v.y == pixels[k][1])
            return static_cast<int>(k);
    return -1;
}

// Element (r, c) of a column-major rows-by-3 array.
double at(const nxArray* a, size_t r, size_t c) { return nxGetPr(a)[r + c * nxGetM(a)]; }

} // namespace

TEST_F(LitPatch, FacesCarryDividedPositionsAndNormalsMultipliedByTheAspectRatio)
{
    GObject* p = make(mat(kBentFaces), mat(kBentVertices));
    setArray(p, "FaceColor", num({1, 0, 0}));
    setArray(p, "EdgeColor", str("none"));
    setArray(p, "FaceLighting", str("gouraud"));
    setArray(axes, "DataAspectRatio", num({1, 2, 4}));
    giveLights();
    GOTransformResult* r = transform(p, kBentPixels);
    RenderBuffer* b = recording();
    keepLitSlots(b);
    draw(p, r, b);
    EXPECT_TRUE(drawingCalls().empty()) << "no unlit faces while lit";
    const nxArray* vn = ggo_VertexNormalsRaw(p);
    const nxArray* fn = ggo_FaceNormals(p);
    ASSERT_TRUE(vn && fn) << "the lit drawing computes the normals";
    // The two faces bend: their normals differ, so the face-normal row shows.
    ASSERT_NE(at(fn, 0, 0), at(fn, 1, 0));
    const double ratio[3] = {1, 2, 4};
    ASSERT_EQ(seen().size(), 4u) << "two triangles per quad";
    for (size_t k = 0; k < seen().size(); ++k) {
        const LitSeen& c = seen()[k];
        const int face = static_cast<int>(k / 2);
        SCOPED_TRACE("triangle " + std::to_string(k));
        EXPECT_EQ(c.slot, "litTriangleRGB");
        EXPECT_EQ(c.mode, 2) << "FaceLighting";
        for (int t = 0; t < 3; ++t) {
            const int v = vertexAt(c.v[t], kBentPixels);
            ASSERT_GE(v, 0);
            for (int a = 0; a < 3; ++a) {
                EXPECT_DOUBLE_EQ(c.t.positions[t][a], kBentVertices[v][a] / ratio[a]);
                EXPECT_DOUBLE_EQ(c.t.normals[t][a], at(vn, v, a) * ratio[a]);
            }
        }
        for (int a = 0; a < 3; ++a)
            EXPECT_DOUBLE_EQ(c.t.faceNormal[a], at(fn, face, a) * ratio[a]) << "face-normal row f";
    }
}

TEST_F(LitPatch, WithoutFaceNormalsTheFirstVertexsNormalServes)
{
    // Two-column Vertices (z = 0) and normals of the user's own: no face normals.
    GObject* p = make(mat({{1, 2, 3}, {2, 4, 3}}), mat({{0, 0}, {4, 0}, {4, 4}, {8, 2}}));
    const std::vector<std::vector<double>> normals = {{0.1, 0.2, 1}, {0.3, 0.4, 1}, {0.5, 0.6, 1}, {0.7, 0.8, 1}};
    setArray(p, "VertexNormals", mat(normals));
    ASSERT_EQ(ggo_FaceNormals(p), nullptr);
    setArray(p, "FaceColor", num({1, 0, 0}));
    setArray(p, "EdgeColor", str("none"));
    setArray(axes, "DataAspectRatio", num({1, 2, 4}));
    giveLights();
    const std::vector<std::vector<double>> pixels = {{4, 30}, {16, 30}, {16, 6}, {30, 18}};
    GOTransformResult* r = transform(p, pixels);
    RenderBuffer* b = recording();
    keepLitSlots(b);
    draw(p, r, b);
    ASSERT_EQ(seen().size(), 2u);
    const double ratio[3] = {1, 2, 4};
    const double xy[4][2] = {{0, 0}, {4, 0}, {4, 4}, {8, 2}};
    for (const LitSeen& c : seen()) {
        const int first = vertexAt(c.v[0], pixels);
        ASSERT_GE(first, 0);
        EXPECT_EQ(c.mode, 1) << "FaceLighting flat (factory)";
        for (int t = 0; t < 3; ++t) {
            const int v = vertexAt(c.v[t], pixels);
            EXPECT_DOUBLE_EQ(c.t.positions[t][0], xy[v][0]);
            EXPECT_DOUBLE_EQ(c.t.positions[t][1], xy[v][1] / 2);
            EXPECT_EQ(c.t.positions[t][2], 0.0);
        }
        for (int a = 0; a < 3; ++a)
            EXPECT_DOUBLE_EQ(c.t.faceNormal[a], normals[first][a] * ratio[a]) << "the first vertex's normal";
    }
}

TEST_F(LitPatch, EdgesCarryTheirEndsAndEdgeLightingWhileTheFaceNormalStays)
{
    GObject* p = make(mat(kBentFaces), mat(kBentVertices));
    setArray(p, "FaceColor", num({1, 0, 0}));
    setArray(p, "EdgeColor", num({0, 0, 1}));
    setArray(p, "FaceLighting", str("flat"));
    setArray(p, "EdgeLighting", str("phong"));
    setArray(axes, "DataAspectRatio", num({1, 2, 4}));
    giveLights();
    GOTransformResult* r = transform(p, kBentPixels);
    RenderBuffer* b = recording();
    keepLitSlots(b);
    draw(p, r, b);
    const nxArray* vn = ggo_VertexNormalsRaw(p);
    const nxArray* fn = ggo_FaceNormals(p);
    ASSERT_TRUE(vn && fn);
    const double ratio[3] = {1, 2, 4};
    // Per face: its two triangles, then its four edges.
    ASSERT_EQ(seen().size(), 12u);
    for (int face = 0; face < 2; ++face)
        for (int e = 0; e < 4; ++e) {
            const LitSeen& c = seen()[face * 6 + 2 + e];
            SCOPED_TRACE("face " + std::to_string(face) + " edge " + std::to_string(e));
            ASSERT_EQ(c.slot, "litLineRGB");
            EXPECT_EQ(c.mode, 3) << "EdgeLighting";
            // Edge e runs from the face's vertex e to vertex e + 1 (closed).
            const int from = static_cast<int>(kBentFaces[face][e]) - 1;
            const int to = static_cast<int>(kBentFaces[face][(e + 1) % 4]) - 1;
            EXPECT_EQ(vertexAt(c.v[0], kBentPixels), from);
            EXPECT_EQ(vertexAt(c.v[1], kBentPixels), to);
            for (int a = 0; a < 3; ++a) {
                EXPECT_DOUBLE_EQ(c.t.positions[0][a], kBentVertices[from][a] / ratio[a]);
                EXPECT_DOUBLE_EQ(c.t.positions[1][a], kBentVertices[to][a] / ratio[a]);
                EXPECT_DOUBLE_EQ(c.t.normals[0][a], at(vn, from, a) * ratio[a]);
                EXPECT_DOUBLE_EQ(c.t.normals[1][a], at(vn, to, a) * ratio[a]);
                EXPECT_DOUBLE_EQ(c.t.faceNormal[a], at(fn, face, a) * ratio[a]) << "what the face last wrote";
            }
        }
    for (int face = 0; face < 2; ++face)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(seen()[face * 6 + k].mode, 1) << "FaceLighting at face calls";
}

// Each face and edge kind, lit, calls the lit partner of the slot the unlit
// drawing calls, with the same arguments, in the same order.
TEST_F(LitPatch, EachKindGoesToTheLitPartnerOfItsUnlitSlot)
{
    struct Row {
        const char* name;
        const char* face;       // "explicit" or an enumeration
        const char* edge;
        const char* lineStyle;
        bool trueColor;
        const char* faceSlot;   // expected lit slots (null: none)
        const char* edgeSlot;
    };
    const Row rows[] = {
        {"explicit faces, solid edges", "explicit", "explicit", "-", false, "litTriangleRGB", "litLineRGB"},
        {"explicit dashed edges", "none", "explicit", "--", false, nullptr, "litLinePatternRGB"},
        {"flat indexed", "flat", "flat", "-", false, "litTriangleIndex", "litLineIndex"},
        {"flat indexed dashed", "none", "flat", ":", false, nullptr, "litLinePatternIndex"},
        {"flat true colour", "flat", "flat", "-", true, "litTriangleRGB", "litLineRGB"},
        {"flat true colour dashed", "none", "flat", "-.", true, nullptr, "litLinePatternRGB"},
        {"interp indexed", "interp", "interp", "-", false, "litTriangleInterpIndex", "litLineInterpIndex"},
        {"interp true colour", "interp", "interp", "-", true, "litTriangleInterpRGB", "litLineInterpRGB"},
        {"interp dashed draws solid", "none", "interp", "--", true, nullptr, "litLineInterpRGB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GObject* p = make(mat(kBentFaces), mat(kBentVertices));
        if (row.trueColor)
            setArray(p, "FaceVertexCData",
                     mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}}));
        else
            setArray(p, "FaceVertexCData", mat({{1}, {2}, {3}, {4}, {5}, {6}}));
        setArray(p, "FaceColor", std::string(row.face) == "explicit" ? num({0, 1, 0}) : str(row.face));
        setArray(p, "EdgeColor", std::string(row.edge) == "explicit" ? num({1, 0, 1}) : str(row.edge));
        setArray(p, "LineStyle", str(row.lineStyle));
        // Depths that differ, so that the unlit drawing cuts the quads into
        // triangles too (a quad parallel to the screen would be one mask).
        GOTransformResult* r = transform(p, {{4, 30, 100}, {16, 30, 101}, {16, 6, 102}, {4, 6, 103}, {30, 30, 104},
                                             {30, 6, 105}});
        RenderBuffer* b = recording();
        noLights();
        draw(p, r, b);
        const std::vector<SlotCall> unlit = drawingCalls();
        ASSERT_FALSE(unlit.empty());
        giveLights();
        draw(p, r, b);
        const std::vector<SlotCall> lit = drawingCalls();
        ASSERT_EQ(lit.size(), unlit.size());
        std::map<std::string, int> count;
        for (size_t k = 0; k < lit.size(); ++k) {
            EXPECT_EQ(slotName(lit[k]), litPartner(slotName(unlit[k]))) << "call " << k;
            EXPECT_EQ(lit[k].numbers, unlit[k].numbers) << "call " << k << ": " << describe(lit[k]);
            ++count[slotName(lit[k])];
        }
        if (row.faceSlot) {
            EXPECT_EQ(count[row.faceSlot], 4) << "two triangles per quad";
        }
        EXPECT_EQ(count[row.edgeSlot], 8) << "four edges per quad";
        oxdDeleteObject(p);
    }
}

// A quad parallel to the screen in one flat colour: lit, it is cut into
// triangles that the lit slot draws; with FaceLighting "none" it keeps the
// one mask of the unlit drawing (its edges still go to the lit slots).
TEST_F(LitPatch, AFlatQuadParallelToTheScreenGoesThroughTrianglesWhenLit)
{
    const struct {
        const char* faceLighting;
        std::vector<std::string> slots;
        int triangles;   // -1: no list
    } rows[] = {
        {"flat", {"litTriangleRGB", "litTriangleRGB"}, 2},
        {"phong", {"litTriangleRGB", "litTriangleRGB"}, 2},
        {"none", {"maskRGB"}, -1},
    };
    giveLights();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.faceLighting);
        GObject* p = make(mat({{1, 2, 3, 4}}), mat({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        setArray(p, "FaceColor", num({1, 0, 0}));
        setArray(p, "EdgeColor", str("none"));
        setArray(p, "FaceLighting", str(row.faceLighting));
        GOTransformResult* r = transform(p, {{4, 30}, {30, 30}, {30, 4}, {4, 4}});
        RenderBuffer* b = recording();
        draw(p, r, b);
        std::vector<std::string> slots;
        for (const SlotCall& c : drawingCalls())
            slots.push_back(slotName(c));
        EXPECT_EQ(slots, row.slots);
        if (row.triangles < 0)
            EXPECT_EQ(patchData(p)->triangles, nullptr) << "a masked face leaves no triangle list";
        else
            EXPECT_EQ(patchData(p)->triangleCount, row.triangles) << "the triangles are kept for the hit test";
        oxdDeleteObject(p);
    }
}
