// The lit drawing of a surface in the Z-buffer: what its lit triangles and
// lines hand to the buffer (a recording buffer, and lit slots of the test's
// own that keep the LitTriangle they were given), and a lit face's pixels.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "lit_seen.h"
#include "platform/ut.h"
#include "plot/lighting_model.h"
#include "surface_zbuffer_support.h"

namespace {

using littest::keep;
using littest::LitSeen;
using littest::seen;

// Checks which buffer slot each face and mesh line of a lit surface goes to, and with what
// geometry. A test builds a surface, gives its parent axes a light list, makes a transform result
// and a buffer, and draws; results then come from one of two logs: recordedCalls() for slots that
// record, seen() for the two slots that keepLitSlots replaces. Both logs outlive a single draw, so
// they are cleared before each draw and again at teardown. The ridge test uses a real buffer
// instead and reads pixels back.
class LitSurface : public SurfaceZbufferTest {
protected:
    void TearDown() override
    {
        // The list is shared by the tests, so what one test kept must not be counted by the next
        // one.
        seen().clear();
        SurfaceZbufferTest::TearDown();
    }
    // The axes of s gets n white infinite lights along +z, the factory material and a viewer along +z.
    void giveLights(GObject* s, int n = 1)
    {
        GObject* axes = goParentObject(s);
        LightList* list = get_axis_lightList(axes);
        // The old list is freed before a new array is hung on it, so the call replaces the lights
        // and may be repeated on the same axes. Viewer and material are overwritten too, so a test
        // that wants other values has to change them after this call, as the ridge test does.
        free_LightList(list);
        // Each light gets a colour of its own from create_ColorPtr, so no two entries share one.
        list->lights = static_cast<LightSource*>(utCalloc(n, sizeof(LightSource)));
        for (int k = 0; k < n; ++k) {
            ColorPtr c = create_ColorPtr();
            set_ColorPtr_rgb(c, 1, 1, 1);
            list->lights[k] = LightSource{0, 0, 1, c, 0};
        }
        list->count = n;
        LightingViewer* v = get_axis_lightingViewer(axes);
        v->x = 0, v->y = 0, v->z = 1, v->local = 0;
        v->ambient = color(1, 1, 1);
        *get_axis_lightingMaterial(axes) = LightingMaterial{0, 1, 0.3, 0.6, 0.9, 1.0, 10.0};
    }
    // Works on the parent axes, as giveLights does, so a lit and an unlit run can use the same
    // kind of surface and differ only in the lights.
    void noLights(GObject* s) { free_LightList(get_axis_lightList(goParentObject(s))); }
    void draw(GObject* s, GOTransformResult* r, RenderBuffer* b)
    {
        // Emptying both logs first means the counts after a draw belong to that draw alone, even
        // when one buffer is drawn into twice.
        recordedCalls().clear();
        seen().clear();
        surface_ZbufferRender(s, r, b);
    }
    // A 2-by-3 surface on vector XData and YData with ZData rising along x, the axes' DataAspectRatio [1 2 4].
    GObject* slope()
    {
        // The x steps (10, then 20) and the z values are uneven on purpose for the checks: a
        // swapped row and column or a neighbouring point gives a different position. The grid
        // values are listed row by row, so point (1, 2) has z = 16.
        GObject* s = surface(2, 3);
        setProp(s, "XData", num({10, 20, 40}));
        setProp(s, "YData", num({1, 3}, 2));
        setProp(s, "ZData", grid(2, 3, {0, 8, 8, 2, 4, 16}));
        GObject* axes = goParentObject(s);
        setProp(axes, "DataAspectRatio", num({1, 2, 4}));
        return s;
    }
};

// Lit slots of the test's own: they keep what they were given.
void keepLitSlots(RenderBuffer* b)
{
    // Only the RGB triangle and RGB line slots are replaced, so seen() stays empty for indexed,
    // interpolated, textured or dashed drawing. Call this after recording() and before draw(). The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    b->ops.litTriangleRGB = [](RenderBuffer*, const RenderVertex* a, const RenderVertex* v, const RenderVertex* c,
                               ColorPtr, LitTriangle* t, LightingMaterial* m, LightingViewer*, LightList*) {
        keep("litTriangleRGB", a, v, c, t, m);
    };
    // A line has two ends, so the third vertex is passed as null and only the first two entries of
    // the kept vertices, positions and normals mean anything.
    b->ops.litLineRGB = [](RenderBuffer*, const RenderVertex* a, const RenderVertex* z, ColorPtr, int, LitTriangle* t,
                           LightingMaterial* m, LightingViewer*, LightList*) { keep("litLineRGB", a, z, nullptr, t, m); };
}

// Positions are divided by the aspect ratio while normals are multiplied by it: under a scaling by
// 1/r along an axis, a normal has to scale by r to stay perpendicular to the surface.
TEST_F(LitSurface, FacesCarryDividedPositionsAndNormalsMultipliedByTheAspectRatio)
{
    GObject* s = slope();
    setProp(s, "FaceColor", num({1, 0, 0}));
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "FaceLighting", str("gouraud"));
    giveLights(s);
    GOTransformResult* r = transform(s);
    RenderBuffer* b = recording(s);
    keepLitSlots(b);
    draw(s, r, b);
    // A 2-by-3 grid has 1 x 2 quads and each is cut into two triangles, hence four calls.
    ASSERT_EQ(seen().size(), 4u);
    EXPECT_TRUE(faceCalls().empty()) << "no unlit faces while lit";
    const nxArray* vn = ggo_VertexNormals(s);
    const nxArray* fn = ggo_FaceNormals(s);
    ASSERT_TRUE(vn && fn);
    const double* V = nxGetPr(vn);
    const double* F = nxGetPr(fn);
    const double xs[3] = {10, 20, 40}, ys[2] = {1, 3};
    const double zs[2][3] = {{0, 8, 8}, {2, 4, 16}};
    const double ratio[3] = {1, 2, 4};
    const GridLayout g;
    for (int q = 0; q < 2; ++q) {   // quads (0, 0) and (0, 1): rows inner, columns outer
        const int i = 0, j = q;
        // Both triangles start at the quad's first corner and share the diagonal to the opposite
        // one. For q = 1 they are (0,1), (1,1), (1,2) and (0,1), (1,2), (0,2).
        const int corners[2][3][2] = {{{i, j}, {i + 1, j}, {i + 1, j + 1}}, {{i, j}, {i + 1, j + 1}, {i, j + 1}}};
        for (int k = 0; k < 2; ++k) {
            // Calls arrive quad by quad, two per quad, so 2 * q + k picks triangle k of quad q;
            // the same number is the row in the face normals.
            const LitSeen& c = seen()[2 * q + k];
            SCOPED_TRACE("quad " + std::to_string(q) + " triangle " + std::to_string(k));
            EXPECT_EQ(c.mode, 2) << "FaceLighting";
            for (int v = 0; v < 3; ++v) {
                const int ci = corners[k][v][0], cj = corners[k][v][1];
                // The pixel coordinates tie the kept vertex to its grid point, so the positions
                // and normals below are compared for the right corner.
                EXPECT_EQ(c.v[v].x, g.x(cj));
                EXPECT_EQ(c.v[v].y, g.y(ci));
                EXPECT_DOUBLE_EQ(c.t.positions[v][0], xs[cj] / 1);
                EXPECT_DOUBLE_EQ(c.t.positions[v][1], ys[ci] / 2);
                // Corner (1, 2) gives x = 40 / 1 = 40, y = 3 / 2 = 1.5 and z = 16 / 4 = 4.
                EXPECT_DOUBLE_EQ(c.t.positions[v][2], zs[ci][cj] / 4);
                // The vertex normals are 2-by-3-by-3 in column-major order: a step in j skips 2
                // elements and a step in component skips 6. The y component at corner (1, 2) is
                // element 1 + 4 + 6 = 11.
                for (int a = 0; a < 3; ++a)
                    EXPECT_DOUBLE_EQ(c.t.normals[v][a], V[ci + 2 * cj + a * 6] * ratio[a]);
            }
            // The face normals form a 4-by-3 column-major array, one row per triangle, so
            // component a starts at a * 4. Triangle 0 of quad 1 has its z component at 2 + 8 = 10.
            for (int a = 0; a < 3; ++a)
                EXPECT_DOUBLE_EQ(c.t.faceNormal[a], F[(2 * q + k) + a * 4] * ratio[a]) << "face-normal row 2q + k";
        }
    }
}

// Matrix XData and YData (every point its own x and y) and a row-vector
// YData: the positions come from each grid point, divided by the ratio.
TEST_F(LitSurface, MatrixAndVectorGridDataGiveEachCornersPosition)
{
    // No two points of a row or column share a value, so reading the matrices like vectors would
    // show. Point (1, 1) has x = 19 and y = 2.5, which is expected as 2.5 / 2 = 1.25.
    const double xm[2][3] = {{10, 21, 39}, {11, 19, 42}}, ym[2][3] = {{1, 1.5, 0.5}, {3, 2.5, 3.5}};
    for (bool matrix : {true, false}) {
        SCOPED_TRACE(matrix ? "matrices" : "vectors");
        GObject* s = slope();
        if (matrix) {
            setProp(s, "XData", grid(2, 3, {xm[0][0], xm[0][1], xm[0][2], xm[1][0], xm[1][1], xm[1][2]}));
            setProp(s, "YData", grid(2, 3, {ym[0][0], ym[0][1], ym[0][2], ym[1][0], ym[1][1], ym[1][2]}));
        } else {
            // This replaces the column vector that slope() set; the expected y values stay 1 and
            // 3, as the orientation must not matter.
            setProp(s, "YData", num({1, 3}));   // a row vector of m values
        }
        setProp(s, "FaceColor", num({1, 0, 0}));
        setProp(s, "EdgeColor", str("none"));
        setProp(s, "FaceLighting", str("gouraud"));
        giveLights(s);
        GOTransformResult* r = transform(s);
        RenderBuffer* b = recording(s);
        keepLitSlots(b);
        draw(s, r, b);
        ASSERT_EQ(seen().size(), 4u);
        const double xs[3] = {10, 20, 40}, ys[2] = {1, 3};
        const double zs[2][3] = {{0, 8, 8}, {2, 4, 16}};
        for (int q = 0; q < 2; ++q) {
            const int corners[2][3][2] = {{{0, q}, {1, q}, {1, q + 1}}, {{0, q}, {1, q + 1}, {0, q + 1}}};
            for (int k = 0; k < 2; ++k) {
                const LitSeen& c = seen()[2 * q + k];
                for (int v = 0; v < 3; ++v) {
                    const int ci = corners[k][v][0], cj = corners[k][v][1];
                    EXPECT_DOUBLE_EQ(c.t.positions[v][0], matrix ? xm[ci][cj] : xs[cj]) << q << k << v;
                    EXPECT_DOUBLE_EQ(c.t.positions[v][1], (matrix ? ym[ci][cj] : ys[ci]) / 2) << q << k << v;
                    EXPECT_DOUBLE_EQ(c.t.positions[v][2], zs[ci][cj] / 4) << q << k << v;
                }
            }
        }
    }
}

TEST_F(LitSurface, WithoutFaceNormalsTheFirstCornersVertexNormalServes)
{
    GObject* s = slope();
    setProp(s, "FaceColor", num({1, 0, 0}));
    setProp(s, "EdgeColor", str("none"));
    // Normals of the user's own: there are no face normals.
    std::vector<double> normals;
    // Filled component by component, so component a of grid point k lies at k + 6 * a. Point 2
    // gets (0.3, 0.6, 1); x and y differ at every point, which shows whose normal was taken.
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 6; ++k)
            normals.push_back(a == 2 ? 1.0 : 0.1 * (k + 1) * (a + 1));
    nxArray* vn = nxCreateDoubleMatrix(6, 3);
    std::copy(normals.begin(), normals.end(), nxGetPr(vn));
    const size_t dims[3] = {2, 3, 3};
    // The 18 values stay in place; only the shape changes from 6-by-3 to 2-by-3-by-3, the grid's
    // size with three components.
    nxSetDimensions(vn, dims, 3);
    setProp(s, "VertexNormals", vn);
    // This is the precondition of the case: with face normals present, the fallback to a vertex
    // normal would not be exercised.
    ASSERT_EQ(ggo_FaceNormals(s), nullptr);
    giveLights(s);
    GOTransformResult* r = transform(s);
    RenderBuffer* b = recording(s);
    keepLitSlots(b);
    draw(s, r, b);
    ASSERT_EQ(seen().size(), 4u);
    const double ratio[3] = {1, 2, 4};
    for (int q = 0; q < 2; ++q)
        for (int k = 0; k < 2; ++k) {
            const LitSeen& c = seen()[2 * q + k];
            // The first corner of quad q is (0, q), element 2 * q of the grid, and both triangles
            // start there, so k plays no part in the expected value. For q = 1 and a = 1 it is 0.6
            // * 2 = 1.2.
            for (int a = 0; a < 3; ++a)
                EXPECT_DOUBLE_EQ(c.t.faceNormal[a], normals[0 + 2 * q + a * 6] * ratio[a]) << q << k << a;
        }
}

TEST_F(LitSurface, EachFaceKindGoesToTheLitPartnerOfItsUnlitSlot)
{
    // One row per kind of face colouring. Here keepLitSlots is not called, so the calls are
    // counted by slot name from the recording buffer.
    struct Row {
        const char* name;
        const char* face;
        bool trueColor;
        int buffer;
        const char* slot;
    };
    const Row rows[] = {
        {"explicit", "explicit", false, kRenderBufferTrueColor, "litTriangleRGB"},
        {"flat, indexed", "flat", false, kRenderBufferTrueColor, "litTriangleIndex"},
        {"flat, true colour", "flat", true, kRenderBufferTrueColor, "litTriangleRGB"},
        {"interp, indexed", "interp", false, kRenderBufferTrueColor, "litTriangleInterpIndex"},
        {"interp, true colour", "interp", true, kRenderBufferTrueColor, "litTriangleInterpRGB"},
        {"texturemap, true colour", "texturemap", true, kRenderBufferTrueColor, "litTriangleTextureRGB"},
        {"texturemap, indexed into an indexed buffer", "texturemap", false, kRenderBufferIndexed,
         "litTriangleTextureIndex"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GObject* s = surface(2, 3);
        if (row.trueColor) {
            // A third dimension of 3 makes the colour data true colour; the plain 2-by-3 matrix in
            // the other branch is indexed.
            nxArray* c = filled({2, 3, 3}, 0.5);
            setProp(s, "CData", c);
        } else {
            setProp(s, "CData", grid(2, 3, {1, 2, 3, 4, 5, 6}));
        }
        if (std::string(row.face) == "explicit")
            setProp(s, "FaceColor", num({0, 1, 0}));
        else
            setProp(s, "FaceColor", str(row.face));
        setProp(s, "EdgeColor", str("none"));
        giveLights(s);
        GOTransformResult* r = transform(s);
        RenderBuffer* b = recording(s, row.buffer);
        draw(s, r, b);
        const std::vector<SlotCall> calls = recordedCalls();
        // Counting everything else as well catches a face drawn twice, once lit and once unlit.
        // resetDashPhase draws nothing and is left out of both counts.
        int lit = 0, other = 0;
        for (const SlotCall& c : calls) {
            if (slotName(c) == row.slot)
                ++lit;
            else if (slotName(c) != "resetDashPhase")
                ++other;
        }
        EXPECT_EQ(lit, 4);
        EXPECT_EQ(other, 0);
        oxdDeleteObject(s);
    }
}

TEST_F(LitSurface, LitTextureCoordinatesReachTheLastColumnExactly)
{
    for (bool lit : {true, false}) {
        SCOPED_TRACE(lit ? "lit" : "unlit");
        GObject* s = surface(2, 3);
        setProp(s, "CData", filled({2, 4, 3}, 0.5));   // cn = 4 columns of texels
        setProp(s, "FaceColor", str("texturemap"));
        setProp(s, "EdgeColor", str("none"));
        if (lit)
            giveLights(s);
        else
            noLights(s);
        GOTransformResult* r = transform(s);
        RenderBuffer* b = recording(s);
        draw(s, r, b);
        // faceCalls() is empty when lit, as the lit slots are not among its calls, so the lit
        // texture slot is then looked up by name and one set of checks serves both runs.
        const std::vector<SlotCall> calls = faceCalls().empty() ? callsWhere([](const SlotCall& c) {
            return slotName(c) == "litTriangleTextureRGB";
        })
                                                                 : faceCalls();
        ASSERT_EQ(calls.size(), 4u);
        // The last quad's first triangle (P00, P10, P11): u of P11 is the last column's.
        const SlotCall& last = calls[2];
        // The u values begin at index 9, one per vertex, so 9 + 2 belongs to the triangle's third
        // vertex, P11.
        const double u = last.numbers[9 + 2];
        // The unlit drawing stays just below 4 and the lit one reaches it. The gap is a matter of
        // rounding units, so the comparison has to be exact; a tolerance would accept either
        // value.
        const double want = lit ? 4.0 : 4.0 * (1.0 - utGetEps());
        EXPECT_EQ(u, want);
        EXPECT_EQ(slotName(last), lit ? "litTriangleTextureRGB" : "triangleTextureRGB");
        oxdDeleteObject(s);
    }
}

TEST_F(LitSurface, MeshLinesAreLitWithEdgeLightingAndTheirEnds)
{
    GObject* s = slope();
    setProp(s, "FaceColor", str("none"));
    setProp(s, "EdgeColor", num({0, 0, 1}));
    setProp(s, "EdgeLighting", str("phong"));
    giveLights(s);
    GOTransformResult* r = transform(s);
    RenderBuffer* b = recording(s);
    keepLitSlots(b);
    draw(s, r, b);
    EXPECT_TRUE(lineCalls().empty()) << "no unlit lines while lit";
    // 2-by-3: 3 column lines and 4 row lines.
    ASSERT_EQ(seen().size(), 7u);
    const double xs[3] = {10, 20, 40}, ys[2] = {1, 3};
    const GridLayout g;
    // The order of the lines is left open: each end is mapped back to its grid point, and the
    // expected position follows from that.
    for (const LitSeen& c : seen()) {
        EXPECT_EQ(c.slot, "litLineRGB");
        EXPECT_EQ(c.mode, 3);
        for (int e = 0; e < 2; ++e) {
            // The end's grid point from its pixel.
            const int j = static_cast<int>((c.v[e].x - g.x0) / g.dx), i = static_cast<int>((c.v[e].y - g.y0) / g.dy);
            EXPECT_DOUBLE_EQ(c.t.positions[e][0], xs[j]);
            EXPECT_DOUBLE_EQ(c.t.positions[e][1], ys[i] / 2);
        }
    }
}

TEST_F(LitSurface, LineSlotsFollowTheUnlitPattern)
{
    struct Row {
        const char* name;
        const char* edge;
        const char* lineStyle;
        bool trueColor;
        const char* slot;
    };
    // Solid and dashed lines have separate slots, and the colour source picks the variant within
    // each. A 2-by-2 surface has a single quad, so four calls are expected in every row.
    const Row rows[] = {
        {"explicit solid", "explicit", "-", false, "litLineRGB"},
        {"explicit dashed", "explicit", "--", false, "litLinePatternRGB"},
        {"flat indexed solid", "flat", "-", false, "litLineIndex"},
        {"flat indexed dashed", "flat", ":", false, "litLinePatternIndex"},
        {"flat true colour", "flat", "-", true, "litLineRGB"},
        {"flat true colour dashed", "flat", "-.", true, "litLinePatternRGB"},
        {"interp indexed", "interp", "-", false, "litLineInterpIndex"},
        {"interp true colour", "interp", "-", true, "litLineInterpRGB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GObject* s = surface(2, 2);
        if (row.trueColor)
            setProp(s, "CData", filled({2, 2, 3}, 0.25));
        else
            setProp(s, "CData", grid(2, 2, {1, 2, 3, 4}));
        setProp(s, "FaceColor", str("none"));
        if (std::string(row.edge) == "explicit")
            setProp(s, "EdgeColor", num({1, 0, 1}));
        else
            setProp(s, "EdgeColor", str(row.edge));
        setProp(s, "LineStyle", str(row.lineStyle));
        giveLights(s);
        GOTransformResult* r = transform(s);
        RenderBuffer* b = recording(s);
        draw(s, r, b);
        int lit = 0, other = 0;
        for (const SlotCall& c : recordedCalls()) {
            if (slotName(c) == row.slot)
                ++lit;
            else if (slotName(c) != "resetDashPhase")
                ++other;
        }
        EXPECT_EQ(lit, 4) << "the four edges of one quad";
        EXPECT_EQ(other, 0);
        oxdDeleteObject(s);
    }
}

// The same surface, transform result and buffer are drawn twice with only the lights changed, so
// the added lines can come from nothing else. A 3-by-3 grid has 3 x 2 segments each way, 12 in
// total.
TEST_F(LitSurface, FlatFacesAndFlatEdgesKeepTheirLinesWhenLit)
{
    GObject* s = surface(3, 3);
    setProp(s, "CData", grid(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    setProp(s, "EdgeColor", str("flat"));
    GOTransformResult* r = transform(s);
    RenderBuffer* b = recording(s);
    draw(s, r, b);
    EXPECT_TRUE(lineCalls().empty()) << "unlit: the lines would look like the faces";
    giveLights(s);
    draw(s, r, b);
    const auto litLines = callsWhere([](const SlotCall& c) { return slotName(c) == "litLineIndex"; });
    EXPECT_EQ(litLines.size(), 12u);
}

TEST_F(LitSurface, FarSegmentsNextToAMissingPointAreLitLines)
{
    GObject* s = surface(3, 3);
    setProp(s, "FaceColor", str("none"));
    setProp(s, "EdgeColor", num({0, 0, 0}));
    giveLights(s);
    // Point (2, 2) is a corner of the grid, so its loss removes one of four quads. The other three
    // draw 3 x 4 = 12 sides; two sides are shared by neighbours and are drawn twice, so the count
    // is of calls, not of distinct segments.
    GOTransformResult* r = transform(s, GridLayout{}, {{2, 2}});
    RenderBuffer* b = recording(s);
    draw(s, r, b);
    EXPECT_TRUE(lineCalls().empty());
    // Three whole quads, each drawing its four sides (the far ones too, data being incomplete).
    const auto lit = callsWhere([](const SlotCall& c) { return slotName(c) == "litLineRGB"; });
    EXPECT_EQ(lit.size(), 12u);
}

TEST_F(LitSurface, FaceTowardTheLightIsBrighter)
{
    // A ridge along y: the left half rises toward +x (its normal leans to -x),
    // the right half falls (its normal leans to +x). A light from [1 0 1] faces the right half.
    GObject* s = surface(2, 3);
    setProp(s, "XData", num({0, 1, 2}));
    setProp(s, "YData", num({0, 1}, 2));
    setProp(s, "ZData", grid(2, 3, {0, 1, 0, 0, 1, 0}));
    setProp(s, "FaceColor", num({0.5, 0.5, 0.5}));
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "FaceLighting", str("flat"));
    setProp(goParentObject(s), "DataAspectRatio", num({1, 1, 1}));
    giveLights(s);
    LightList* list = get_axis_lightList(goParentObject(s));
    // y stays 0 from giveLights, which gives the direction [1 0 1]. These changes must follow
    // giveLights, which would reset them.
    list->lights[0].x = 1, list->lights[0].z = 1;
    // With a highlight added, the colours would no longer be the plain ambient and diffuse sums
    // expected below.
    get_axis_lightingMaterial(goParentObject(s))->specularStrength = 0;   // diffuse only
    // Grid columns fall at x = 2, 18 and 34 and rows at y = 2 and 18, so the probes at (10, 10)
    // and (26, 10) sit in the middle of the two halves, away from the ridge and the borders.
    GOTransformResult* r = transform(s, GridLayout{2, 16, 2, 16, 1000});
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 40, 24);
    surface_ZbufferRender(s, r, b);
    // Probe pixels inside each half.
    const uint32_t left = rgbAt(b, 10, 10), right = rgbAt(b, 26, 10);
    // A pixel no face has reached would make the brightness comparison meaningless, so both probes
    // must have been drawn.
    ASSERT_NE(left, kUnset32);
    ASSERT_NE(right, kUnset32);
    EXPECT_GT(channel(b, right, 0), channel(b, left, 0));
    // Each is the model's colour for its face: ambient 0.15, diffuse 0.3 cos(angle to [1 0 1]).
    // The right half's normal is (1, 0, 1)/sqrt2, cosine 1; the left half's (-1, 0, 1)/sqrt2, cosine 0.
    EXPECT_NEAR(channel(b, right, 0), (0.15 + 0.3) * 255, 1.0);
    // The expected levels are 0.45 * 255 = 114.75 on the right and 0.15 * 255 = 38.25 on the left;
    // the tolerance of one level allows for rounding to whole channel values.
    EXPECT_NEAR(channel(b, left, 0), 0.15 * 255, 1.0);
    // The picture is written only if the variable is set, and no check depends on it.
    if (std::getenv("TQPX_DUMP_DIR")) {
        QImage image(b->width, b->height, QImage::Format_RGB32);
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x)
                image.setPixel(x, y, rgbAt(b, x, y));
        image.save(QString(std::getenv("TQPX_DUMP_DIR")) + "/lit_ridge.png");
    }
}

} // namespace

#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "platform/ws.h"

namespace {

// Adds nothing to its base; it gives the tests that draw a whole figure through drawnow a suite of
// their own, where LitSurface calls the surface's drawing directly.
class LitSurfaceFigure : public SurfaceFigureTest {};

TEST_F(LitSurfaceFigure, MeshLinesUnderALightShowTheModelsColour)
{
    // A flat 3-by-3 surface seen from above, its mesh red and lit flat; the light along [1 0 1].
    GObject* figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 160, 120}),
                                  str("Color"), num({1, 1, 1}), str("Renderer"), str("zbuffer")});
    GObject* s = callSurface({grid(3, 3, {})});
    GObject* axes = goParentObject(s);
    // White behind a hidden axes leaves the mesh as the coloured part of the window, so the pixel
    // counts below speak for the mesh.
    setProp(axes, "Color", num({1, 1, 1}));
    setProp(axes, "Visible", str("off"));
    setProp(axes, "DataAspectRatio", num({1, 1, 1}));
    setProp(s, "FaceColor", str("none"));
    setProp(s, "EdgeColor", num({1, 0, 0}));
    setProp(s, "EdgeLighting", str("flat"));
    nxArray* out[1] = {nullptr};
    // The light is made through the light builtin, not by filling the list by hand, so its way
    // into the axes' light list is covered as well.
    nxArray* args[2] = {str("Position"), num({1, 0, 1})};
    nxCallGateway(pxLight, 1, out, 2, args);
    nxDestroyArray(out[0]);
    drawnow(figure);
    ASSERT_EQ(get_axis_lightList(axes)->count, 1);

    // The model's colour for a point of the plane: N = [0 0 1], the axes' own records.
    const double red[3] = {1, 0, 0}, n[3] = {0, 0, 1}, p[3] = {2, 2, 0};
    LitColor want{};
    // The expected colour comes from the lighting model itself, fed with the axes' own records.
    // The case therefore checks that the drawing applies the model, not that the model's numbers
    // are right.
    ComputeLitColor(&want, red, n, p, get_axis_lightingMaterial(axes), get_axis_lightingViewer(axes),
                    get_axis_lightList(axes));
    // The unlit edge has green 0 and the background has green 1. A value strictly between them
    // keeps the lit colour apart from both, so neither can be counted as a match.
    ASSERT_LT(want.green, 1.0);
    ASSERT_GT(want.green, 0.0) << "a highlight or nothing: the case must tell lit from unlit";
    WindowRecord* w = gf_window(figure);
    int matching = 0, pureRed = 0;
    // The bounds repeat the figure's 160-by-120 size set above and must change with it.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const long c = redrawSurfacePixel(w, x, y);
            if (c == 0xFF0000L)
                ++pureRed;
            // The pixel is packed as 0xRRGGBB; each channel is then allowed one level of rounding
            // against the model's 0 to 1 value times 255.
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (std::abs(r - want.red * 255) <= 1.0 && std::abs(g - want.green * 255) <= 1.0 &&
                std::abs(b - want.blue * 255) <= 1.0)
                ++matching;
        }
    if (const char* dir = std::getenv("TQPX_DUMP_DIR")) {
        QImage image(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                image.setPixel(x, y, static_cast<unsigned>(redrawSurfacePixel(w, x, y)));
        image.save(QString(dir) + "/lit_mesh.png");
    }
    EXPECT_EQ(pureRed, 0) << "no unlit mesh pixel";
    // Three lines run each way in a 3-by-3 grid. The threshold is a lower bound, so the exact
    // layout of the plot box does not matter.
    EXPECT_GT(matching, 100) << "the mesh lines (6 lines across the plot box) in the lit colour";
}

} // namespace
