// Interpolated, textured and lit triangles of the true-colour buffer: the
// pixel cases of each filler, the span loop (colours only for passing pixels,
// stepping, increments), clip pieces with interpolated attributes, each lit
// mode through a fake lighting model that records its arguments, the clamped
// lookups, NaN from the model, and invariants over random triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"
#include "render/zbuffer/zb_lit_triangle.h"
#include "render/zbuffer/zb_span32.h"
#include "render/zbuffer/zb_triangle.h"
#include "render/zbuffer/zb_triangle32.h"
#include "zb_fixture.h"

namespace {

using namespace zbtest;
// Value a colour pixel holds while nothing has been drawn on it. Coverage is judged by comparing
// with it, so a test colour that packs to this same value would count as not drawn.
constexpr uint32_t kUnset = kUnset32;
// The tests also write this length out as literals (index 11 for "n + 3", byte 8 for "at or past
// n", the divisor 8 in entry()), so changing the colormap means changing them too.
constexpr int kMapLength = kColormap;

// ---- the fake lighting model ----

struct ModelCall {
    // Holds copies of the argument arrays, because the pointers the model receives may refer to a
    // filler's stepped values that have changed by the time the test looks.
    double color[3];
    double normal[3];
    double position[3];
};
// Both the script and the log of the fake model: a test sets the answers before drawing and reads
// the recorded calls afterwards, in the order they were made.
struct FakeModel {
    std::vector<ModelCall> litColor, intensities;
    // What the model answers: LitColor = colour x scale (NaN when nan);
    // D and P as set.
    double scale = 1.0;
    bool nan = false;
    // With D = 1 and P = 0 the factor rule C x D + Sc x P gives back C, so by default lighting by
    // intensities leaves a colour as it was.
    double d[3] = {1, 1, 1}, p[3] = {0, 0, 0};
    // When set, D's red is the normal's x (so gouraud lighting varies).
    bool dFromNormal = false;
};
// Global because the model is installed as two plain functions, which have no object to carry
// state. SetUp replaces it, so neither answers nor recorded calls pass from one test to the next.
FakeModel gModel;

// Records colour, normal and position, then answers the colour times one factor. Material, viewer
// and lights are ignored, so an expected pixel depends on nothing but the colour and gModel.
void fakeLitColor(LitColor* out, const double* c, const double* n, const double* p, LightingMaterial*,
                  LightingViewer*, LightList*)
{
    gModel.litColor.push_back({{c[0], c[1], c[2]}, {n[0], n[1], n[2]}, {p[0], p[1], p[2]}});
    // Multiplying by NaN makes a channel NaN even where the colour is 0, so one flag spoils all
    // three channels.
    const double s = gModel.nan ? kNaN : gModel.scale;
    *out = LitColor{c[0] * s, c[1] * s, c[2] * s, 0};
}

// The counterpart for fillers that light by factors: d receives D and s receives P. There is no
// colour argument, so the record keeps zeros in that place.
void fakeIntensities(double* d, double* s, const double* n, const double* p, LightingMaterial*, LightingViewer*,
                     LightList*)
{
    gModel.intensities.push_back({{0, 0, 0}, {n[0], n[1], n[2]}, {p[0], p[1], p[2]}});
    for (int k = 0; k < 3; ++k) {
        // Just D turns NaN; P stays finite. A caller must therefore cope with a NaN term added to
        // an ordinary one.
        d[k] = gModel.nan ? kNaN : gModel.d[k];
        s[k] = gModel.p[k];
    }
    // Comes last, so it overrides the red D set above, a NaN included. With the fixture's normals
    // the three vertices get red factors 1, 0 and 0.
    if (gModel.dFromNormal)
        d[0] = n[0];
}

using V = const RenderVertex*;

// The fixture's table and window without fixed colours, an empty colour
// table, the fake model behind the pointer pair.
class Fixture : public PrimitiveFixture {
protected:
    Fixture() : PrimitiveFixture(0) {}
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // Forgets the settings and calls of the previous test before the fakes can be called
        // again.
        gModel = FakeModel{};
        zbSetLightingModelForTest(fakeLitColor, fakeIntensities);
        // Owned by this class, unlike the fixture's own table, and released in TearDown.
        fEmpty = create_ColortablePtr();
        fMaterial = LightingMaterial{1, 0, 0.3, 0.6, 0.9, 1.0, 10};
        // Positions (1,2,3), (4,5,6), (7,8,9), the three axes as vertex normals, and a face normal
        // equal to none of them: a recorded argument thus shows which vertex or face it came from.
        // The face normal has squared length 0.99, so a renormalised copy would not match it.
        fGeometry = LitTriangle{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.5, 0.5, 0.7}};
    }
    void TearDown() override
    {
        // Takes the fakes out again, so that code running after this fixture does not reach gModel
        // through them.
        zbSetLightingModelForTest(nullptr, nullptr);
        PrimitiveFixture::TearDown();
        // The tests do not destroy the buffers they make, so the empty table is kept until the
        // base teardown has run and outlives whatever that does with a buffer drawn through it.
        destroy_ColortablePtr(fEmpty);
    }
    // Puts the size first and defaults to a true-colour buffer with no table of its own, which is
    // what nearly every test here wants; the base version takes the kind first.
    RenderBuffer* make(int width, int height, int kind = kRenderBufferTrueColor, ColortablePtr table = nullptr)
    {
        return PrimitiveFixture::make(kind, width, height, table);
    }
    // Reads true-colour pixels without a bounds check: x equal to the width would give the first
    // pixel of the next row.
    static uint32_t at(RenderBuffer* b, int x, int y) { return zbRgbPixels(b)[static_cast<size_t>(y) * b->width + x]; }
    // Packs an expected colour with the window's own format, so expectations hold for whatever
    // channel layout the window has. They test which colour reaches the packing; the packing
    // itself is compared in InlinePackingMatchesThePackingCalls.
    uint32_t pack(double r, double g, double b) const
    {
        TrueColorPixelInfo f{};
        wm_GetTrueColorPixelInfo(fWindow, &f);
        return zbPackRGB(r, g, b, &f);
    }
    // Repeats the formula of the fixture's colormap: entry 3 is (3/8, 5/8, 0.5). It does not clamp
    // i, so a test has to pass the entry it expects after clamping.
    uint32_t entry(int i) const { return pack(i / 8.0, 1.0 - i / 8.0, 0.5); }
    // The written pixels' values.
    static std::vector<uint32_t> writtenValues(RenderBuffer* b)
    {
        // Collected row by row without their places; the size of the result is the number of
        // covered pixels, which the tests use to check coverage.
        std::vector<uint32_t> out;
        for (int k = 0; k < b->width * b->height; ++k)
            if (zbRgbPixels(b)[k] != kUnset)
                out.push_back(zbRgbPixels(b)[k]);
        return out;
    }
    // Returns a copy, so a snapshot stays valid while the buffer is drawn on further. Elements of
    // an index buffer are converted to uint32_t, which lets both kinds be compared as the same
    // vector type.
    static std::vector<uint32_t> pixels(RenderBuffer* b)
    {
        if (b->kind == kRenderBufferIndexed)
            return std::vector<uint32_t>(zbIndexPixels(b), zbIndexPixels(b) + b->width * b->height);
        return std::vector<uint32_t>(zbRgbPixels(b), zbRgbPixels(b) + b->width * b->height);
    }
    LightingViewer* viewer() { return &fViewer; }
    LightList* lights() { return &fLights; }

    ColortablePtr fEmpty = nullptr;
    LightingMaterial fMaterial{};
    LitTriangle fGeometry{};
    LightingViewer fViewer{};
    // Viewer and lights can stay empty because the fakes do not read them; the fillers just need
    // addresses to pass along.
    LightList fLights{nullptr, 0};
};

// Three empty subclasses give three suite names over the same setup. That also lets two tests
// share the name EightBitFormatLoopMatchesTheGeneralRoutine.
class RgbInterpTriangles : public Fixture {};
class RgbTextureTriangles : public Fixture {};
class LitTriangles : public Fixture {};

// A triangle covering most of a 10 x 10 buffer.
const RenderVertex kBig[3] = {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}};

// Turns a table with one row per vertex into one array per channel: rgb[1][2], the blue of vertex
// 1, becomes blue[1].
VertexColors colorsOf(const double rgb[3][3])
{
    VertexColors c{};
    for (int i = 0; i < 3; ++i)
        c.red[i] = rgb[i][0], c.green[i] = rgb[i][1], c.blue[i] = rgb[i][2];
    c.count = 3;
    return c;
}

// ---- Part: interpolated and textured triangles ----

TEST_F(RgbInterpTriangles, OnePixelSpanDrawsTheLeftValuesAndNeverTheRightEnd)
{
    RenderBuffer* b = make(4, 1);
    const double left[3] = {1, 0, 0}, right[3] = {0, 0, 1};
    // The end pointer is exclusive, so this span is one pixel wide. It must take the left colour
    // and the left depth 50; the right depth 10 and blue are what a second pixel would approach.
    zbSpanInterpRGB32(zbRgbPixels(b), zbRgbPixels(b) + 1, b->depthBuffer, 50, 10, left, right, &b->pixelFormat);
    EXPECT_EQ(at(b, 0, 0), pack(1, 0, 0));
    EXPECT_EQ(b->depthBuffer[0], 50u);
    EXPECT_EQ(at(b, 1, 0), kUnset);
    // Three pixels from red to blue: thirds, the right value itself never drawn.
    clear(b);
    // Over three pixels the depth steps by (60 - 30) / 3 = 10, giving 30, 40, 50, and red falls by
    // a third each time. Depth 60 and pure blue belong to the excluded fourth pixel.
    zbSpanInterpRGB32(zbRgbPixels(b), zbRgbPixels(b) + 3, b->depthBuffer, 30, 60, left, right, &b->pixelFormat);
    EXPECT_EQ(at(b, 0, 0), pack(1, 0, 0));
    EXPECT_EQ(at(b, 1, 0), pack(1 - 1.0 / 3, 0, 1.0 / 3));
    EXPECT_EQ(at(b, 2, 0), pack(1 - 2.0 / 3, 0, 2.0 / 3));
    EXPECT_EQ(at(b, 3, 0), kUnset);
    EXPECT_EQ(b->depthBuffer[1], 40u);
    EXPECT_EQ(b->depthBuffer[2], 50u);
    // Through the rasteriser: no pixel of a row's right row-array entry.
    clear(b);
    RenderBuffer* r = make(12, 12);
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const VertexColors c = colorsOf(rgb);
    r->ops.triangleInterpRGB(r, &kBig[0], &kBig[1], &kBig[2], &c);
    // Row y of kBig covers columns 0 to 9 - y, and its right entry is column 10 - y: row 0 fills
    // 0..9 and leaves 10 alone, row 9 fills column 0.
    for (int y = 0; y < 10; ++y) {
        EXPECT_NE(at(r, 0, y), kUnset) << y;
        EXPECT_EQ(at(r, 10 - y, y), kUnset) << y;
    }
    EXPECT_EQ(at(r, 0, 0), pack(1, 0, 0));
}

// Each case gives its three vertices the same value, so a whole triangle must come out in one
// colour and no interpolation can hide a wrong clamp. The table pairs a draw with the packed
// colour expected after clamping or lookup.
TEST_F(RgbInterpTriangles, ColoursAreClampedAndIndicesLookedUpClamped)
{
    struct Case {
        const char* name;
        std::function<void(RenderBuffer*)> draw;
        uint32_t expected;
    };
    const double over[3][3] = {{1.2, -0.3, 0.5}, {1.2, -0.3, 0.5}, {1.2, -0.3, 0.5}};
    // NaN fails every ordered comparison, so a clamp written as plain comparisons could let it
    // through. The expected pixel has red 0, green 2 clamped to 1, and blue 0.
    const double nan[3][3] = {{kNaN, 2, 0}, {kNaN, 2, 0}, {kNaN, 2, 0}};
    const Case cases[] = {
        {"colours (1.2, -0.3, 0.5)",
         [&](RenderBuffer* b) {
             const VertexColors c = colorsOf(over);
             b->ops.triangleInterpRGB(b, &kBig[0], &kBig[1], &kBig[2], &c);
         },
         pack(1, 0, 0.5)},
        {"NaN colour channel packs as 0",
         [&](RenderBuffer* b) {
             const VertexColors c = colorsOf(nan);
             b->ops.triangleInterpRGB(b, &kBig[0], &kBig[1], &kBig[2], &c);
         },
         pack(0, 1, 0)},
        {"index -0.7", [](RenderBuffer* b) { b->ops.triangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], -.7, -.7, -.7); },
         entry(0)},
        {"index 2.9", [](RenderBuffer* b) { b->ops.triangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], 2.9, 2.9, 2.9); },
         entry(2)},
        {"index n + 3",
         [](RenderBuffer* b) { b->ops.triangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], 11, 11, 11); },
         entry(kMapLength - 1)},
        {"index NaN",
         [](RenderBuffer* b) { b->ops.triangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], kNaN, kNaN, kNaN); },
         entry(0)},
    };
    for (const Case& c : cases) {
        // A new buffer for each case, so the depths left by the previous triangle cannot decide
        // what passes.
        RenderBuffer* b = make(10, 10);
        c.draw(b);
        const std::vector<uint32_t> values = writtenValues(b);
        // kBig covers 10 + 9 + ... + 1 = 55 pixels. Checking the count first keeps the loop below
        // from passing on an empty result.
        EXPECT_EQ(values.size(), 55u) << c.name;
        for (uint32_t v : values)
            ASSERT_EQ(v, c.expected) << c.name;
    }
}

// Checks that the interpolated index is looked up per pixel, where interpolating between the
// looked-up vertex colours would give other shades.
TEST_F(RgbInterpTriangles, IndicesAcrossATriangleStepThroughTheColormap)
{
    // Index 0 at the left column, 8 at x = 8: pixel x shows entry x.
    RenderBuffer* b = make(10, 4);
    // Index 8 at the second vertex is one past the last colormap entry, but it merely sets the
    // slope of 1 per column; the pixels checked here stay at entries 0 to 6.
    const RenderVertex v[3] = {{0, 0, 10}, {8, 0, 10}, {0, 4, 10}};
    b->ops.triangleInterpIndex(b, &v[0], &v[1], &v[2], 0, 8, 0);
    // Row 0 ends before the stored column 7 of the shallow right edge.
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(at(b, x, 0), entry(x)) << x;
    EXPECT_EQ(at(b, 7, 0), kUnset);
}

// Draws one triangle through the clipping slot and its precomputed piece directly, then compares
// the whole buffers, so both the shape and the colours at the cut must agree.
TEST_F(RgbInterpTriangles, CodeFourClipDrawsOnePieceWithColoursAlongItsEdges)
{
    // Only the first vertex right of the clip rectangle's left edge x = 4.
    const RenderVertex v[3] = {{12, 1, 100}, {-6, 5, 200}, {-2, 11, 300}};
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const VertexColors c = colorsOf(rgb);
    RenderBuffer* clipped = make(16, 16);
    // The fields of Rect run top, left, bottom, right, so the 4 here is the left edge.
    clipped->clip = Rect{0, 4, 16, 16};
    RenderVertex n1, n2;
    double t1 = 0, t2 = 0;
    // Edge one goes from x = 12 to -6 and meets x = 4 at t1 = 8/18 = 4/9. Edge two starts at the
    // third vertex, x = -2 to 12, and meets it at t2 = 6/14 = 3/7.
    ASSERT_EQ(zbClipTriangle(clipped, &v[0], &v[1], &v[2], &n1, &n2, &t1, &t2), 4);
    EXPECT_FALSE(zbRgbTriangleInterpRGBClip(clipped, &v[0], &v[1], &v[2], &c));
    // The direct call above may have left colours and depths behind; without this the slot's draw
    // would be compared on top of them.
    clear(clipped);
    clipped->ops.triangleInterpRGB(clipped, &v[0], &v[1], &v[2], &c);
    // The piece (first vertex, N1 on first-to-second, N2 on third-to-first).
    VertexColors piece{};
    for (int k = 0; k < 3; ++k) {
        const double* ch[3] = {c.red, c.green, c.blue};
        double* out[3] = {piece.red, piece.green, piece.blue};
        out[k][0] = ch[k][0];
        out[k][1] = ch[k][0] + t1 * (ch[k][1] - ch[k][0]);
        // The direction matters: t2 is measured from the third vertex towards the first. Blue is 1
        // at the third vertex, so N2 gets 1 - 3/7 = 4/7; swapping the ends would give 3/7.
        out[k][2] = ch[k][2] + t2 * (ch[k][0] - ch[k][2]);
    }
    RenderBuffer* direct = make(16, 16);
    direct->ops.triangleInterpRGB(direct, &v[0], &n1, &n2, &piece);
    EXPECT_EQ(pixels(clipped), pixels(direct));
    // Two blank buffers would also compare equal, so the piece has to be a real one.
    EXPECT_GT(writtenValues(direct).size(), 10u);
    // Exact equality: the cut points must lie on the clip edge itself, with no rounding left over
    // from 12 + t x (-18).
    EXPECT_EQ(n1.x, 4.0);
    EXPECT_EQ(n2.x, 4.0);
}

// A coordinate is scaled by 4096, truncated, and split into a whole texel number; the texel read
// is row x 2 + column, with v choosing the row and u the column. Giving each texel its own red
// shows which one was read.
TEST_F(RgbTextureTriangles, TexelAddressing)
{
    // A 3 x 2 texture: texel k has red k / 8.
    double red[6], green[6] = {}, blue[6] = {};
    for (int k = 0; k < 6; ++k)
        red[k] = k / 8.0;
    // The dimensions are 3 rows and 2 columns: u = 1.5, v = 1.5 is row 1, column 1, thus texel 1 x
    // 2 + 1 = 3.
    const RgbTexture t{red, green, blue, 3, 2};
    struct Case {
        const char* name;
        double u, v;
        int texel;
    };
    // The column is not limited on its own; the clamp acts on the finished texel number. So u = 2,
    // v = 1 gives 1 x 2 + 2 = 4, and u = 2, v = 2.5 gives 6, clamped to 5. A negative number is
    // expected to end at the last texel as well, not at texel 0.
    const Case cases[] = {
        {"u 1.99999 is 8191: column 1", 1.99999, 0.5, 1},
        {"u 2.0: column 2, which is texel 0 of row 1", 2.0, 0.0, 2},
        {"u = dim2 in row 1 reads texel 0 of row 2", 2.0, 1.0, 4},
        {"u = dim2 in the last row reads the last texel", 2.0, 2.5, 5},
        {"negative u falls under the clamp", -1.0, 0.0, 5},
        {"row 1, column 1", 1.5, 1.5, 3},
    };
    EXPECT_EQ(zbTruncToInt(1.99999 * 4096.0), 8191);
    for (const Case& c : cases) {
        RenderBuffer* b = make(4, 1);
        const int64_t u = zbTruncToInt(c.u * 4096.0), v = zbTruncToInt(c.v * 4096.0);
        // Equal left and right coordinates make both steps 0, so the two pixels must read the same
        // texel.
        zbSpanTexture32(zbRgbPixels(b), zbRgbPixels(b) + 2, b->depthBuffer, 7, 7, u, u, v, v, &t, &b->pixelFormat);
        EXPECT_EQ(at(b, 0, 0), pack(red[c.texel], 0, 0)) << c.name;
        EXPECT_EQ(at(b, 1, 0), pack(red[c.texel], 0, 0)) << c.name;
        // The same through a whole triangle of constant coordinates.
        RenderBuffer* r = make(10, 10);
        const TextureCoords uv{{c.u, c.u, c.u}, {c.v, c.v, c.v}};
        r->ops.triangleTextureRGB(r, &kBig[0], &kBig[1], &kBig[2], &uv, &t);
        for (uint32_t p : writtenValues(r))
            ASSERT_EQ(p, pack(red[c.texel], 0, 0)) << c.name;
    }
}

TEST_F(RgbTextureTriangles, IndexTextureAndPatternForwarders)
{
    RenderBuffer* b = make(10, 10);
    const TextureCoords uv{{0, 0.5, 0.9}, {0, 0.2, 0.9}};
    // 1 x 1: the whole triangle in the texel's colormap colour.
    const uint8_t one = 3;
    const IndexTexture t1{&one, 1, 1};
    b->ops.triangleTextureIndex(b, &kBig[0], &kBig[1], &kBig[2], &uv, &t1);
    std::vector<uint32_t> values = writtenValues(b);
    EXPECT_EQ(values.size(), 55u);
    for (uint32_t v : values)
        ASSERT_EQ(v, entry(3));
    // Bytes at or past n read the last entry (sanitizer build: inside the map).
    for (uint8_t byte : {uint8_t{8}, uint8_t{255}}) {
        clear(b);
        const IndexTexture t{&byte, 1, 1};
        b->ops.triangleTextureIndex(b, &kBig[0], &kBig[1], &kBig[2], &uv, &t);
        for (uint32_t v : writtenValues(b))
            ASSERT_EQ(v, entry(kMapLength - 1));
    }
    // The pattern pair draws nothing, indices out of range included.
    clear(b);
    // Taken after clear(), so equality below means that none of the three pattern calls wrote a
    // colour.
    const std::vector<uint32_t> before = pixels(b);
    b->ops.trianglePatternIndex(b, &kBig[0], &kBig[1], &kBig[2], 0xF0F0F0F0u, -5, 500);
    b->ops.trianglePatternIndex(b, &kBig[0], &kBig[1], &kBig[2], 0xFFFFFFFFu, kNaN, 2);
    b->ops.trianglePatternRGB(b, &kBig[0], &kBig[1], &kBig[2], 0xFFFFFFFFu, color(1, 0, 0), color(0, 1, 0));
    EXPECT_EQ(pixels(b), before);
    // An empty colormap draws nothing.
    RenderBuffer* e = make(10, 10, kRenderBufferTrueColor, fEmpty);
    const std::vector<uint32_t> empty = pixels(e);
    e->ops.triangleTextureIndex(e, &kBig[0], &kBig[1], &kBig[2], &uv, &t1);
    e->ops.triangleInterpIndex(e, &kBig[0], &kBig[1], &kBig[2], 1, 2, 3);
    e->ops.litTriangleIndex(e, &kBig[0], &kBig[1], &kBig[2], 1, &fGeometry, &fMaterial, viewer(), lights());
    // Switches the remaining call to per-vertex lighting, so more than one lit path meets the
    // empty colormap. Each test runs on its own fixture object, so nothing needs to be put back.
    fMaterial.lightingMode = 2;
    e->ops.litTriangleInterpIndex(e, &kBig[0], &kBig[1], &kBig[2], 1, 2, 3, &fGeometry, &fMaterial, viewer(),
                                  lights());
    EXPECT_EQ(pixels(e), empty);
}

// The span fillers use inline packing functions in place of calls, and both must agree bit for
// bit, on inputs far outside [0, 1] too.
TEST_F(RgbInterpTriangles, InlinePackingMatchesThePackingCalls)
{
    TrueColorPixelInfo f{};
    wm_GetTrueColorPixelInfo(fWindow, &f);
    // A fixed seed repeats the same sequence on each run, so a failing triple can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wide(-3e9, 3e9), narrow(-2, 3);
    // Chosen for the edges of the conversion to int: 8421504 x 255 = 2147483520 still fits in 32
    // bits, while -8421505 x 255 = -2147483775 does not. The value 255.5 / 255 lies just above 1.
    const double specials[] = {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               0.0, -0.0, 1.0, 1.0000001, 255.5 / 255, -1.0 / 255, 8421504.0, -8421505.0, 1e300};
    for (int k = 0; k < 20000; ++k) {
        double c[3];
        for (double& v : c) {
            // One draw in eight takes a special value, one in eight a huge one, and the rest lie
            // in [-2, 3), around the ordinary channel range.
            const int pick = static_cast<int>(random() % 8);
            v = pick == 0 ? specials[random() % std::size(specials)] : (pick == 1 ? wide(random) : narrow(random));
        }
        ASSERT_EQ(zbspan32::pack(c[0], c[1], c[2], &f), zbPackRGB(c[0], c[1], c[2], &f)) << c[0] << " " << c[1];
        ASSERT_EQ(zbspan32::packClamped(c[0], c[1], c[2], &f), zbPackRGBClamped(c[0], c[1], c[2], &f));
    }
}

// ---- the span loop ----

// Counts colour evaluations and records the values each saw.
struct CountingColor {
    // A colour policy for zbSpanLoop: these counts tell it how many fixed-point and how many
    // double attributes to step and hand over.
    static constexpr int kInts = 1, kReals = 1;
    // A pointer, because operator() is const and the policy may be copied on its way to the loop;
    // copies then still write to the same list.
    std::vector<std::pair<int64_t, double>>* seen;
    uint32_t operator()(const int64_t* i, const double* r) const
    {
        seen->push_back({i[0], r[0]});
        // An arbitrary colour; the tests using this policy look at the recorded values and the
        // depths.
        return 0x123456u;
    }
};

TEST_F(RgbInterpTriangles, SpanLoopComputesColoursOnlyForPassingPixelsWhileEverythingSteps)
{
    RenderBuffer* b = make(8, 1);
    // Stored depths: pixels 1, 2 and 5 nearer than the span.
    const uint32_t stored[8] = {1000, 5, 5, 1000, 1000, 5, 1000, 1000};
    std::copy(stored, stored + 8, b->depthBuffer);
    std::vector<std::pair<int64_t, double>> seen;
    // Over eight pixels this steps by exactly 4096 and 1.0, so the recorded pair gives the pixel
    // number directly: pixel 3 is {12288, 3}.
    const int64_t li = 0, ri = 4096 * 8;
    const double lr = 0, rr = 8;
    // The depths run 100, 110, ... 170. Pixels 1, 2 and 5 hold 5 and fail, so no colour may be
    // computed there, yet pixel 3 must still see attributes that were stepped three times.
    zbSpanLoop<false>(zbRgbPixels(b), zbRgbPixels(b) + 8, b->depthBuffer, 100, 180, &li, &ri, &lr, &rr,
                      CountingColor{&seen});
    const std::vector<std::pair<int64_t, double>> expected = {{0, 0}, {4096 * 3, 3}, {4096 * 4, 4}, {4096 * 6, 6},
                                                              {4096 * 7, 7}};
    EXPECT_EQ(seen, expected);
    const uint32_t depths[8] = {100, 5, 5, 130, 140, 5, 160, 170};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(b->depthBuffer[k], depths[k]) << k;
    // Increments use one reciprocal: 49 x (1 / 49) is just below 1, so the
    // fixed-point step truncates to 0 while the double step is 1 / 49 x 49.
    RenderBuffer* w = make(49, 1);
    seen.clear();
    // A direct integer division 49 / 49 would step by 1 and reach 48 at the last pixel. The
    // expected 0, for this value and for the depth, pins the reciprocal with truncation; the
    // double attribute reaches 48 up to rounding.
    const int64_t l2 = 0, r2 = 49;
    const double lr2 = 0, rr2 = 49;
    zbSpanLoop<false>(zbRgbPixels(w), zbRgbPixels(w) + 49, w->depthBuffer, 0, 49, &l2, &r2, &lr2, &rr2,
                      CountingColor{&seen});
    ASSERT_EQ(seen.size(), 49u);
    EXPECT_EQ(seen[48].first, 0);
    EXPECT_EQ(w->depthBuffer[48], 0u);
    EXPECT_DOUBLE_EQ(seen[48].second, 48.0);
    // A triangle wholly behind another computes no colour.
    RenderBuffer* r = make(12, 12);
    // The front triangle has legs of 11 at depth 10 and covers all of the back one, whose legs are
    // 10 and whose depths start at 500. Each back pixel therefore fails the depth test.
    const RenderVertex front[3] = {{0, 0, 10}, {11, 0, 10}, {0, 11, 10}};
    const RenderVertex back[3] = {{0, 0, 500}, {10, 0, 600}, {0, 10, 700}};
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const VertexColors c = colorsOf(rgb);
    r->ops.triangleInterpRGB(r, &front[0], &front[1], &front[2], &c);
    // Per-pixel lighting calls the model once for each passing pixel, so an empty record proves
    // that no colour was worked out for hidden pixels.
    fMaterial.lightingMode = 3;
    gModel.litColor.clear();
    r->ops.litTriangleRGB(r, &back[0], &back[1], &back[2], color(1, 1, 1), &fGeometry, &fMaterial, viewer(), lights());
    EXPECT_TRUE(gModel.litColor.empty());
}

TEST_F(RgbInterpTriangles, DoubleCorrectionsAreUntruncatedAndFixedPointOnesTruncated)
{
    // T (0,0), M (3,3) on the left, B (9,3): the long edge T-B on the right
    // stores columns 1, 4, 7 on rows 0, 1, 2 (the short edge 0, 1, 2). Values
    // grow along the long edge only: u 0 -> 40965 / 4096 texels (20.12 value
    // 40965), red 0 -> 0.9. The right side starts with the correction for
    // column 1: trunc(1 / 9 x 40965) = 4551 (not 4551.67), red 0.1; steps
    // trunc(40965 / 3) = 13655 and 0.3 per row.
    RenderBuffer* b = make(12, 4);
    const RenderVertex v[3] = {{0, 0, 10}, {9, 3, 10}, {3, 3, 10}};
    std::vector<std::pair<int64_t, double>> seen;
    using A = std::array<double, 2>;
    // The attributes follow the vertex arguments: the second set belongs to B at (9,3) and the
    // third to M at (3,3). T and M both carry zeros, so the left side stays 0 on all rows.
    zbRasterize32(b, &v[0], &v[1], &v[2], A{0, 0}, A{40965 / 4096.0, 0.9}, A{0, 0}, CountingColor{&seen});
    // The row arrays hold pixel offsets into the whole buffer, row x 12 + column, not bare
    // columns.
    EXPECT_EQ(std::vector<int>(b->rightRow, b->rightRow + 3), (std::vector<int>{1, 12 + 4, 24 + 7}));
    EXPECT_EQ(std::vector<int>(b->leftRow, b->leftRow + 3), (std::vector<int>{0, 12 + 1, 24 + 2}));
    // Row 0: one pixel of left values. Row 1: [1, 4), right u 18206, red 0.4:
    // u steps trunc(18206 / 3) = 6068. Row 2: [2, 7), right u 31861, red 0.7:
    // u steps trunc(31861 / 5) = 6372, red 0.14.
    const int64_t us[] = {0, 0, 6068, 12136, 0, 6372, 12744, 19116, 25488};
    const double reds[] = {0, 0, 0.4 / 3, 0.8 / 3, 0, 0.14, 0.28, 0.42, 0.56};
    // One, three and five pixels on the three rows.
    ASSERT_EQ(seen.size(), 9u);
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].first, us[k]) << k;
        // The doubles are built up by repeated addition, so they get a tolerance; the fixed-point
        // values above must match exactly.
        EXPECT_NEAR(seen[k].second, reds[k], 1e-12) << k;
    }
}

// Each colour policy's constant-depth variant against the general routine.
template <class Color>
void compareVariants(const Color& color, int nInts, int nReals, std::mt19937& random)
{
    std::uniform_int_distribution<int> depth(0, 3000);
    std::uniform_real_distribution<double> value(-2, 12);
    for (int k = 0; k < 50; ++k) {
        // Lengths 1 to 12 include the single pixel, where no step is ever used.
        const int n = 1 + static_cast<int>(random() % 12);
        // Random stored depths make some pixels pass and others fail in the same span, so both
        // branches are compared.
        std::vector<uint32_t> depths(n);
        for (uint32_t& d : depths)
            d = static_cast<uint32_t>(depth(random));
        // Room for the largest policies: two fixed-point values and nine doubles. Entries past
        // nInts and nReals stay uninitialised, so the caller must pass at least the counts the
        // policy declares.
        int64_t li[2], ri[2];
        double lr[9], rr[9];
        // Texel coordinates from -2 to 12 fall before, inside and beyond the small texture, which
        // brings the texel clamp into play.
        for (int i = 0; i < nInts; ++i)
            li[i] = static_cast<int64_t>(value(random) * 4096), ri[i] = static_cast<int64_t>(value(random) * 4096);
        // Divided by 10 these lie between -0.2 and 1.2, so channels fall on both sides of the
        // clamp to [0, 1].
        for (int i = 0; i < nReals; ++i)
            lr[i] = value(random) / 10, rr[i] = value(random) / 10;
        // One depth serves both ends, since the constant-depth variant is meant for spans whose
        // left and right depths are equal.
        const int64_t z = depth(random);
        std::vector<uint32_t> p1(n, kUnset), p2(n, kUnset), d1 = depths, d2 = depths;
        zbSpanLoop<false>(p1.data(), p1.data() + n, d1.data(), z, z, li, ri, lr, rr, color);
        zbSpanLoop<true>(p2.data(), p2.data() + n, d2.data(), z, z, li, ri, lr, rr, color);
        // Colours and depths are both compared: a variant could colour the right pixels and still
        // store a wrong depth.
        ASSERT_EQ(p1, p2);
        ASSERT_EQ(d1, d2);
    }
}

TEST_F(LitTriangles, EveryFillerVariantMatchesTheGeneralRoutine)
{
    std::mt19937 random(7);
    const double* map = get_ColortablePtr_colormap_data(fTable);
    double red[6] = {0, .1, .2, .3, .4, .5}, green[6] = {}, blue[6] = {};
    const RgbTexture t{red, green, blue, 2, 3};
    TrueColorPixelInfo f{};
    wm_GetTrueColorPixelInfo(fWindow, &f);
    const zbspan32::Lighting l{&fMaterial, viewer(), lights()};
    // Halves the model's answer, so a policy that skipped lighting in one variant would show a
    // different colour.
    gModel.scale = 0.5;
    // The two numbers are the counts of fixed-point and double attributes the policy steps.
    // Textures take two fixed-point ones, u and v; per-pixel lighting with interpolated colours
    // needs the most doubles, nine for colour, normal and position.
    compareVariants(zbcolor::InterpRGB{&f}, 0, 3, random);
    compareVariants(zbcolor::InterpIndex{map, kMapLength, &f}, 0, 1, random);
    compareVariants(zbcolor::Texture{&t, &f}, 2, 0, random);
    compareVariants(zbcolor::LitFlatIndex{map, kMapLength, {0.5, 1, 2}, {0.1, 0.2, 0.3}, 0.5, &f}, 0, 1, random);
    compareVariants(zbcolor::LitGouraudIndex{map, kMapLength, 0.5, &f}, 0, 7, random);
    compareVariants(zbcolor::LitFlatTexture{&t, {0.5, 1, 2}, {0.1, 0.2, 0.3}, 0.5, &f}, 2, 0, random);
    compareVariants(zbcolor::LitGouraudTexture{&t, 0.5, &f}, 2, 6, random);
    compareVariants(zbcolor::LitPhongRGB{{1, 0.5, 0}, l, &f}, 0, 6, random);
    compareVariants(zbcolor::LitPhongInterpRGB{l, &f}, 0, 9, random);
    compareVariants(zbcolor::LitPhongIndex{map, kMapLength, l, &f}, 0, 7, random);
    compareVariants(zbcolor::LitPhongTexture{&t, l, &f}, 2, 6, random);
}

// One span through the general colour policy and through the 8-bit format's
// loop (and its constant-depth variant when zl = zr): the same pixels and
// depths.
template <class General, class Eight>
void compareEightBitSpan(const General& general, const Eight& eight, const std::vector<uint32_t>& depths, int64_t zl,
                         int64_t zr, const int64_t* li, const int64_t* ri, const double* lr, const double* rr)
{
    const size_t n = depths.size();
    std::vector<uint32_t> p1(n, kUnset), p2(n, kUnset), d1 = depths, d2 = depths;
    // The general policy's result is the reference for both comparisons; each run gets its own
    // copy of the starting depths, because a run overwrites them.
    zbSpanLoop<false>(p1.data(), p1.data() + n, d1.data(), zl, zr, li, ri, lr, rr, general);
    zbSpanLoop<false>(p2.data(), p2.data() + n, d2.data(), zl, zr, li, ri, lr, rr, eight);
    ASSERT_EQ(p1, p2);
    ASSERT_EQ(d1, d2);
    // The third run is valid only at equal end depths; with a sloped span the constant-depth loop
    // would rightly differ.
    if (zl == zr) {
        std::vector<uint32_t> p3(n, kUnset), d3 = depths;
        zbSpanLoop<true>(p3.data(), p3.data() + n, d3.data(), zl, zr, li, ri, lr, rr, eight);
        ASSERT_EQ(p1, p3);
        ASSERT_EQ(d1, d3);
    }
}

// Three vertices around a 16 by 16 buffer at depths 100..3100.
void randomSmallTriangle(std::mt19937& random, RenderVertex v[3])
{
    // Coordinates from -2 to 18 put some vertices outside the 16 by 16 buffer, so the triangles
    // also pass through clipping.
    std::uniform_real_distribution<double> at(-2, 18);
    std::uniform_int_distribution<int> depth(0, 3000);
    for (int i = 0; i < 3; ++i) {
        const double x = at(random), y = at(random);
        v[i] = RenderVertex{x, y, 100.0 + depth(random)};
    }
}

// The 8-bit channel format's own loop against the general loop on that
// format: spans of sloped and constant depth with channels inside and outside
// [0, 1], NaN and infinities; then whole triangles through the slot (which
// picks it) against the general policy.
TEST_F(RgbInterpTriangles, EightBitFormatLoopMatchesTheGeneralRoutine)
{
    TrueColorPixelInfo f{};
    wm_GetTrueColorPixelInfo(fWindow, &f);
    // The slot chooses the special loop by this condition. If the window had another format, the
    // triangle half would compare the general loop with itself.
    ASSERT_TRUE(zbcolor::standardFormat(&f));
    const zbcolor::InterpRGB general{&f};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> depth(0, 3000);
    std::uniform_real_distribution<double> value(-0.5, 1.5);
    const double specials[] = {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               -0.0, 0.0, 1.0, 1e300};
    for (int k = 0; k < 400; ++k) {
        const int n = 1 + static_cast<int>(random() % 40);
        std::vector<uint32_t> depths(n);
        for (uint32_t& d : depths)
            d = static_cast<uint32_t>(depth(random));
        double lr[3], rr[3];
        for (int i = 0; i < 3; ++i) {
            lr[i] = value(random), rr[i] = value(random);
            // Special values go to the left end. An infinite one gives the opposite infinity as
            // step, so the first pixel sees infinity and the following ones NaN.
            if (random() % 8 == 0)
                lr[i] = specials[random() % 7];
        }
        // Odd rounds use one depth for both ends, which makes compareEightBitSpan run the
        // constant-depth variant as well.
        const int64_t zl = depth(random), zr = k % 2 ? zl : depth(random);
        // Adds the round number to failures reported inside the helper, which does not know k
        // itself.
        SCOPED_TRACE(k);
        compareEightBitSpan(general, zbcolor::InterpRGB8{}, depths, zl, zr, nullptr, nullptr, lr, rr);
        // A failed ASSERT leaves only the helper it stands in, so the test has to check and stop
        // by itself.
        if (HasFatalFailure())
            return;
    }
    for (int k = 0; k < 60; ++k) {
        RenderBuffer* viaSlot = make(16, 16);
        RenderBuffer* viaGeneral = make(16, 16);
        RenderVertex v[3];
        randomSmallTriangle(random, v);
        const double rgb[3][3] = {{value(random), value(random), value(random)},
                                  {value(random), value(random), value(random)},
                                  {value(random), value(random), value(random)}};
        const VertexColors c = colorsOf(rgb);
        // The slot picks the 8-bit loop. The other buffer goes through the same clipping template
        // but rasterises with the general policy, so a difference points to the choice of filler.
        viaSlot->ops.triangleInterpRGB(viaSlot, &v[0], &v[1], &v[2], &c);
        using A3 = std::array<double, 3>;
        auto raster = [&general](RenderBuffer* b, V x, V y, V z, const A3& p, const A3& q, const A3& r) {
            zbRasterize32(b, x, y, z, p, q, r, general);
        };
        zbAttributeTriangle<3>(viaGeneral, &v[0], &v[1], &v[2], A3{rgb[0][0], rgb[0][1], rgb[0][2]},
                               A3{rgb[1][0], rgb[1][1], rgb[1][2]}, A3{rgb[2][0], rgb[2][1], rgb[2][2]}, 0, raster);
        ASSERT_EQ(pixels(viaSlot), pixels(viaGeneral)) << k;
    }
}

// The same for the texture filler: texels inside and outside [0, 1], huge and
// NaN (through zbPackRGB), coordinates before, inside and past the texture.
TEST_F(RgbTextureTriangles, EightBitFormatLoopMatchesTheGeneralRoutine)
{
    TrueColorPixelInfo f{};
    wm_GetTrueColorPixelInfo(fWindow, &f);
    ASSERT_TRUE(zbcolor::standardFormat(&f));
    // The extreme texels are there because the fast loop has to notice values it cannot convert
    // directly and still give the general result, the NaN and 1e12 entries among them.
    double red[12] = {0, 0.5, 1, 1.2, -0.3, kNaN, 1e12, -1e12, 0.25, 0.75, 2.5, 0.1};
    // 8421504.5 x 255 = 2147483647.5 and its negative: at the edge of the int range.
    double green[12] = {1, 0.4, 0.3, 0.2, 0.1, 0, -0.1, std::numeric_limits<double>::infinity(), 0.9, 0.8, 8421504.5,
                        -8421504.5};
    double blue[12] = {0.5, 0.5, 0.5, 0.5, 1e300, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, -2};
    // Three rows of four texels, so random coordinates from -2 to 7 leave the texture on each
    // side.
    const RgbTexture t{red, green, blue, 3, 4};
    const zbcolor::Texture general{&t, &f};
    const zbcolor::Texture8 eight{&t, &f};
    std::mt19937 random(13);
    std::uniform_int_distribution<int> depth(0, 3000);
    std::uniform_real_distribution<double> coordinate(-2, 7);
    for (int k = 0; k < 400; ++k) {
        const int n = 1 + static_cast<int>(random() % 40);
        std::vector<uint32_t> depths(n);
        for (uint32_t& d : depths)
            d = static_cast<uint32_t>(depth(random));
        // Element 0 is u and element 1 is v, both in 20.12 fixed point.
        const int64_t li[2] = {static_cast<int64_t>(coordinate(random) * 4096), static_cast<int64_t>(coordinate(random) * 4096)};
        const int64_t ri[2] = {static_cast<int64_t>(coordinate(random) * 4096), static_cast<int64_t>(coordinate(random) * 4096)};
        const int64_t zl = depth(random), zr = k % 2 ? zl : depth(random);
        SCOPED_TRACE(k);
        compareEightBitSpan(general, eight, depths, zl, zr, li, ri, nullptr, nullptr);
        if (HasFatalFailure())
            return;
    }
    for (int k = 0; k < 60; ++k) {
        RenderBuffer* viaSlot = make(16, 16);
        RenderBuffer* viaGeneral = make(16, 16);
        RenderVertex v[3];
        randomSmallTriangle(random, v);
        const TextureCoords uv{{coordinate(random), coordinate(random), coordinate(random)},
                               {coordinate(random), coordinate(random), coordinate(random)}};
        viaSlot->ops.triangleTextureRGB(viaSlot, &v[0], &v[1], &v[2], &uv, &t);
        using A2 = std::array<double, 2>;
        auto raster = [&general](RenderBuffer* b, V x, V y, V z, const A2& p, const A2& q, const A2& r) {
            zbRasterize32(b, x, y, z, p, q, r, general);
        };
        // Coordinates are handed over in texels, not in fixed point: the conversion to 20.12 is
        // left to the rasteriser, as for the slot's own call.
        zbAttributeTriangle<2>(viaGeneral, &v[0], &v[1], &v[2], A2{uv.u[0], uv.v[0]}, A2{uv.u[1], uv.v[1]},
                               A2{uv.u[2], uv.v[2]}, 0, raster);
        ASSERT_EQ(pixels(viaSlot), pixels(viaGeneral)) << k;
    }
}

// ---- lit triangles ----

TEST_F(LitTriangles, UnlitModesDrawWhatTheUnlitSlotDraws)
{
    const RenderVertex v[3] = {{1, 1, 100}, {14, 3, 300}, {4, 13, 200}};
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.2, 0.3, 1}};
    const VertexColors c = colorsOf(rgb);
    double red[6] = {0, .1, .2, .3, .4, .5}, green[6] = {1, 1, 1, 0, 0, 0}, blue[6] = {};
    const RgbTexture t{red, green, blue, 2, 3};
    const TextureCoords uv{{0, 3, 1}, {0, 1, 2}};
    ColorPtr col = color(0.3, 0.6, 0.9);
    // Lighting happens for modes 1, 2 and 3. Zero, a value above that range and a negative one
    // must all fall back to the unlit drawing.
    for (int mode : {0, 4, -1}) {
        fMaterial.lightingMode = mode;
        RenderBuffer *lit = make(16, 16), *unlit = make(16, 16);
        lit->ops.litTriangleRGB(lit, &v[0], &v[1], &v[2], col, &fGeometry, &fMaterial, viewer(), lights());
        unlit->ops.triangleRGB(unlit, &v[0], &v[1], &v[2], col);
        EXPECT_EQ(pixels(lit), pixels(unlit)) << mode;
        // Both buffers are emptied between slots; otherwise the depths of the previous triangle
        // would stay and an earlier difference could be carried along.
        clear(lit), clear(unlit);
        lit->ops.litTriangleInterpRGB(lit, &v[0], &v[1], &v[2], &c, &fGeometry, &fMaterial, viewer(), lights());
        unlit->ops.triangleInterpRGB(unlit, &v[0], &v[1], &v[2], &c);
        EXPECT_EQ(pixels(lit), pixels(unlit)) << mode;
        clear(lit), clear(unlit);
        lit->ops.litTriangleInterpIndex(lit, &v[0], &v[1], &v[2], 0, 7, 3, &fGeometry, &fMaterial, viewer(),
                                        lights());
        unlit->ops.triangleInterpIndex(unlit, &v[0], &v[1], &v[2], 0, 7, 3);
        EXPECT_EQ(pixels(lit), pixels(unlit)) << mode;
        clear(lit), clear(unlit);
        lit->ops.litTriangleTextureRGB(lit, &v[0], &v[1], &v[2], &uv, &t, &fGeometry, &fMaterial, viewer(), lights());
        unlit->ops.triangleTextureRGB(unlit, &v[0], &v[1], &v[2], &uv, &t);
        EXPECT_EQ(pixels(lit), pixels(unlit)) << mode;
        // Ensures that the equalities above compared a drawn triangle and not two blank buffers.
        EXPECT_GT(writtenValues(lit).size(), 40u);
    }
    // Checked after all modes and slots, so not even a discarded call to the model is allowed.
    EXPECT_TRUE(gModel.litColor.empty());
    EXPECT_TRUE(gModel.intensities.empty());
}

// Compares where a call was lit, normal and position, but not the colour, so it serves the calls
// of both fake functions.
void expectCall(const ModelCall& call, const double* normal, const double* position, const std::string& what)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(call.normal[k], normal[k]) << what << " normal " << k;
        EXPECT_DOUBLE_EQ(call.position[k], position[k]) << what << " position " << k;
    }
}

TEST_F(LitTriangles, FlatEvaluatesTheFaceNormalAtVertexZero)
{
    RenderBuffer* b = make(10, 10);
    fMaterial.lightingMode = 1;
    gModel.scale = 0.5;
    b->ops.litTriangleRGB(b, &kBig[0], &kBig[1], &kBig[2], color(1, 0.5, 0), &fGeometry, &fMaterial, viewer(),
                          lights());
    // One call for the whole triangle: the colour is lit once and then drawn as a constant, here
    // (1, 0.5, 0) x 0.5.
    ASSERT_EQ(gModel.litColor.size(), 1u);
    expectCall(gModel.litColor[0], fGeometry.faceNormal, fGeometry.positions[0], "litTriangleRGB");
    for (uint32_t p : writtenValues(b))
        ASSERT_EQ(p, pack(0.5, 0.25, 0));
    // One evaluation per vertex colour, all at the face normal; one colour stays one colour.
    clear(b);
    gModel.litColor.clear();
    // Affects only the intensity factors, not fakeLitColor: red D becomes 0.5, the x of the face
    // normal, for the two factor draws further down.
    gModel.dFromNormal = true;
    const double same[3][3] = {{0.8, 0.4, 0.2}, {0.8, 0.4, 0.2}, {0.8, 0.4, 0.2}};
    const VertexColors c = colorsOf(same);
    b->ops.litTriangleInterpRGB(b, &kBig[0], &kBig[1], &kBig[2], &c, &fGeometry, &fMaterial, viewer(), lights());
    ASSERT_EQ(gModel.litColor.size(), 3u);
    for (const ModelCall& call : gModel.litColor)
        expectCall(call, fGeometry.faceNormal, fGeometry.positions[0], "litTriangleInterpRGB");
    for (uint32_t p : writtenValues(b))
        ASSERT_EQ(p, pack(0.4, 0.2, 0.1));
    // The flat index and texture rasterisers: one ComputeLightIntensities.
    clear(b);
    b->ops.litTriangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], 1, 2, 3, &fGeometry, &fMaterial, viewer(),
                                  lights());
    double red[1] = {0.5}, g[1] = {0}, bl[1] = {0};
    const RgbTexture t{red, g, bl, 1, 1};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    b->ops.litTriangleTextureRGB(b, &kBig[0], &kBig[1], &kBig[2], &uv, &t, &fGeometry, &fMaterial, viewer(),
                                 lights());
    // Two draws, one call each: flat factors are worked out once per triangle, not once per vertex
    // as the interpolated colours above are.
    ASSERT_EQ(gModel.intensities.size(), 2u);
    for (const ModelCall& call : gModel.intensities)
        expectCall(call, fGeometry.faceNormal, fGeometry.positions[0], "flat factors");
}

TEST_F(LitTriangles, GouraudEvaluatesEachVertexAndPhongEachPassingPixel)
{
    RenderBuffer* b = make(10, 10);
    fMaterial.lightingMode = 2;
    b->ops.litTriangleRGB(b, &kBig[0], &kBig[1], &kBig[2], color(1, 0.5, 0), &fGeometry, &fMaterial, viewer(),
                          lights());
    // Per-vertex lighting calls the model in vertex order, and the number of calls does not depend
    // on how many pixels are drawn.
    ASSERT_EQ(gModel.litColor.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectCall(gModel.litColor[i], fGeometry.normals[i], fGeometry.positions[i], "gouraud RGB");
    b->ops.litTriangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], 1, 2, 3, &fGeometry, &fMaterial, viewer(),
                                  lights());
    ASSERT_EQ(gModel.intensities.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectCall(gModel.intensities[i], fGeometry.normals[i], fGeometry.positions[i], "gouraud index");
    // Phong: one evaluation per passing pixel, with the stepped normal and position.
    clear(b);
    gModel.litColor.clear();
    fMaterial.lightingMode = 3;
    b->ops.litTriangleRGB(b, &kBig[0], &kBig[1], &kBig[2], color(1, 0.5, 0), &fGeometry, &fMaterial, viewer(),
                          lights());
    // The same 55 pixels that kBig covers, each lit on its own.
    EXPECT_EQ(gModel.litColor.size(), 55u);
    // Row 0 runs x 0..9 from vertex 0 (normal (1,0,0), position (1,2,3))
    // toward the stored right column 10, that is vertex 1: pixel x has t = x / 10.
    const ModelCall& third = gModel.litColor[3];
    const double normal[3] = {1 - 0.3, 0.3, 0}, position[3] = {1 + 0.9, 2 + 0.9, 3 + 0.9};
    expectCall(third, normal, position, "phong pixel 3 of row 0");
    // Drawn again at the same depth: passes again (stored >= current).
    gModel.litColor.clear();
    b->ops.litTriangleRGB(b, &kBig[0], &kBig[1], &kBig[2], color(1, 0.5, 0), &fGeometry, &fMaterial, viewer(),
                          lights());
    EXPECT_EQ(gModel.litColor.size(), 55u);
}

// The order of lighting and cutting differs between the two fillers and shows in the result:
// lighting at a cut point uses the interpolated normal, while cutting lit colours interpolates the
// answers of the model.
TEST_F(LitTriangles, ClippedGouraudLightsIndicesAtTheClipPointsButColoursAtTheGivenVertices)
{
    const RenderVertex v[3] = {{12, 1, 100}, {-6, 5, 200}, {-2, 11, 300}};
    RenderBuffer* b = make(16, 16);
    b->clip = Rect{0, 4, 16, 16};
    RenderVertex n1, n2;
    double t1 = 0, t2 = 0;
    // The same triangle and rectangle as in the clip test for interpolated colours: t1 = 4/9 and
    // t2 = 3/7, with just the first vertex kept.
    ASSERT_EQ(zbClipTriangle(b, &v[0], &v[1], &v[2], &n1, &n2, &t1, &t2), 4);
    fMaterial.lightingMode = 2;
    b->ops.litTriangleInterpIndex(b, &v[0], &v[1], &v[2], 1, 2, 3, &fGeometry, &fMaterial, viewer(), lights());
    ASSERT_EQ(gModel.intensities.size(), 3u);
    const LitTriangle& g = fGeometry;
    double nA[3], pA[3], nB[3], pB[3];
    for (int k = 0; k < 3; ++k) {
        nA[k] = g.normals[0][k] + t1 * (g.normals[1][k] - g.normals[0][k]);
        pA[k] = g.positions[0][k] + t1 * (g.positions[1][k] - g.positions[0][k]);
        // N2 lies on the edge from the third vertex to the first, so the third vertex is the start
        // and t2 leads away from it.
        nB[k] = g.normals[2][k] + t2 * (g.normals[0][k] - g.normals[2][k]);
        pB[k] = g.positions[2][k] + t2 * (g.positions[0][k] - g.positions[2][k]);
    }
    // The piece is handed on as kept vertex, N1, N2, and the lighting calls follow that order.
    expectCall(gModel.intensities[0], g.normals[0], g.positions[0], "kept vertex");
    expectCall(gModel.intensities[1], nA, pA, "N1");
    expectCall(gModel.intensities[2], nB, pB, "N2");
    // litTriangleRGB: lit at the three given vertices, then the colours cut.
    gModel.dFromNormal = false;
    b->ops.litTriangleRGB(b, &v[0], &v[1], &v[2], color(1, 1, 1), &fGeometry, &fMaterial, viewer(), lights());
    // Three calls although two of the vertices lie left of the clip rectangle: the lighting is
    // finished before anything is cut.
    ASSERT_EQ(gModel.litColor.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectCall(gModel.litColor[i], g.normals[i], g.positions[i], "given vertex");
}

TEST_F(LitTriangles, SpecularColourReflectanceAndTheFactorRule)
{
    // D 0 and P 1: the pixel is the specular colour itself.
    struct Case {
        double reflectance, d;
        uint32_t expected;
    };
    // The specular colour is Sc = C + r x (1 - C). For the red texel (1, 0, 0), reflectance 1
    // gives white, 0 gives red, and 0.5 gives (1, 0.5, 0.5).
    const Case cases[] = {
        {1.0, 0.0, pack(1, 1, 1)}, {0.0, 0.0, pack(1, 0, 0)}, {0.5, 0.0, pack(1, 0.5, 0.5)},
        // C x D + Sc x P above 1 packs as 255.
        {0.0, 2.0, pack(1, 0, 0)},
    };
    double red[1] = {1}, g[1] = {0}, bl[1] = {0};
    const RgbTexture t{red, g, bl, 1, 1};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The fake gives the same factors at each vertex, so flat and per-vertex lighting must
        // agree on the expected colour.
        for (int mode : {1, 2}) {
            fMaterial.lightingMode = mode;
            fMaterial.specularColorReflectance = c.reflectance;
            for (double& d : gModel.d)
                d = c.d;
            for (double& p : gModel.p)
                p = c.d > 0 ? 0.5 : 1.0;
            RenderBuffer* b = make(10, 10);
            b->ops.litTriangleTextureRGB(b, &kBig[0], &kBig[1], &kBig[2], &uv, &t, &fGeometry, &fMaterial, viewer(),
                                         lights());
            const std::vector<uint32_t> values = writtenValues(b);
            ASSERT_EQ(values.size(), 55u);
            for (uint32_t p : values)
                ASSERT_EQ(p, c.expected) << c.reflectance << " mode " << mode;
        }
    }
    // Factor rule through the index fillers with colormap entry 7 = (7/8, 1/8, 0.5).
    fMaterial.specularColorReflectance = 0.5;
    for (double& d : gModel.d)
        d = 0.5;
    for (double& p : gModel.p)
        p = 0.25;
    const double c7[3] = {7 / 8.0, 1 / 8.0, 0.5};
    double expected[3];
    // Red, for example: 0.875 x 0.5 + (0.875 + 0.5 x 0.125) x 0.25 = 0.671875. Green comes to
    // 0.203125 and blue to 0.4375.
    for (int k = 0; k < 3; ++k)
        expected[k] = c7[k] * 0.5 + (c7[k] + 0.5 * (1 - c7[k])) * 0.25;
    for (int mode : {1, 2}) {
        fMaterial.lightingMode = mode;
        RenderBuffer* b = make(10, 10);
        b->ops.litTriangleInterpIndex(b, &kBig[0], &kBig[1], &kBig[2], 7, 7, 7, &fGeometry, &fMaterial, viewer(),
                                      lights());
        for (uint32_t p : writtenValues(b))
            ASSERT_EQ(p, pack(expected[0], expected[1], expected[2])) << mode;
    }
}

// In a true-colour buffer the lit index-texture slot draws nothing; in an index buffer all six lit
// slots do. They must still be callable, in the unlit mode 0 as well as the lit ones.
TEST_F(LitTriangles, EmptyLitSlotsLeaveBothKindsUnchanged)
{
    double red[1] = {1}, g[1] = {0}, bl[1] = {0};
    const RgbTexture t{red, g, bl, 1, 1};
    const uint8_t byte = 2;
    const IndexTexture it{&byte, 1, 1};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const VertexColors c = colorsOf(rgb);
    for (int mode : {0, 1, 2, 3}) {
        fMaterial.lightingMode = mode;
        RenderBuffer* rgbBuffer = make(10, 10);
        const std::vector<uint32_t> before = pixels(rgbBuffer);
        rgbBuffer->ops.litTriangleTextureIndex(rgbBuffer, &kBig[0], &kBig[1], &kBig[2], &uv, &it, &fGeometry,
                                               &fMaterial, viewer(), lights());
        EXPECT_EQ(pixels(rgbBuffer), before);
        RenderBuffer* idx = make(10, 10, kRenderBufferIndexed);
        const std::vector<uint32_t> empty = pixels(idx);
        LitTriangle* gp = &fGeometry;
        idx->ops.litTriangleRGB(idx, &kBig[0], &kBig[1], &kBig[2], color(1, 0, 0), gp, &fMaterial, viewer(), lights());
        idx->ops.litTriangleIndex(idx, &kBig[0], &kBig[1], &kBig[2], 2, gp, &fMaterial, viewer(), lights());
        idx->ops.litTriangleInterpRGB(idx, &kBig[0], &kBig[1], &kBig[2], &c, gp, &fMaterial, viewer(), lights());
        idx->ops.litTriangleInterpIndex(idx, &kBig[0], &kBig[1], &kBig[2], 1, 2, 3, gp, &fMaterial, viewer(),
                                        lights());
        idx->ops.litTriangleTextureRGB(idx, &kBig[0], &kBig[1], &kBig[2], &uv, &t, gp, &fMaterial, viewer(), lights());
        idx->ops.litTriangleTextureIndex(idx, &kBig[0], &kBig[1], &kBig[2], &uv, &it, gp, &fMaterial, viewer(),
                                         lights());
        EXPECT_EQ(pixels(idx), empty) << mode;
    }
}

TEST_F(LitTriangles, LitIndexLookupsAreClampedAndNaNFromTheModelIsBlack)
{
    RenderBuffer* b = make(10, 10);
    // Flat lighting with the model's default scale of 1 returns the looked-up colour unchanged, so
    // the pixel shows directly which entry was read.
    fMaterial.lightingMode = 1;
    struct Case {
        double index;
        int entry;
    };
    for (const Case& c : {Case{-3, 0}, Case{kMapLength + 5.0, kMapLength - 1}, Case{kNaN, 0}}) {
        clear(b);
        b->ops.litTriangleIndex(b, &kBig[0], &kBig[1], &kBig[2], c.index, &fGeometry, &fMaterial, viewer(), lights());
        for (uint32_t p : writtenValues(b))
            ASSERT_EQ(p, entry(c.entry)) << c.index;
    }
    // NaN answers: the phong fillers, the flat worker and the factor rule give black.
    gModel.nan = true;
    double red[1] = {1}, g[1] = {1}, bl[1] = {1};
    const RgbTexture t{red, g, bl, 1, 1};
    const TextureCoords uv{{0, 0, 0}, {0, 0, 0}};
    const double rgb[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const VertexColors c = colorsOf(rgb);
    // The list is built anew for each mode, but the functions refer to the shared material, which
    // holds the current mode when they run.
    for (int mode : {1, 2, 3}) {
        fMaterial.lightingMode = mode;
        const std::function<void(RenderBuffer*)> draws[] = {
            [&](RenderBuffer* r) {
                r->ops.litTriangleRGB(r, &kBig[0], &kBig[1], &kBig[2], color(1, 1, 1), &fGeometry, &fMaterial,
                                      viewer(), lights());
            },
            [&](RenderBuffer* r) {
                r->ops.litTriangleInterpRGB(r, &kBig[0], &kBig[1], &kBig[2], &c, &fGeometry, &fMaterial, viewer(),
                                            lights());
            },
            [&](RenderBuffer* r) {
                r->ops.litTriangleInterpIndex(r, &kBig[0], &kBig[1], &kBig[2], 7, 7, 7, &fGeometry, &fMaterial,
                                              viewer(), lights());
            },
            [&](RenderBuffer* r) {
                r->ops.litTriangleTextureRGB(r, &kBig[0], &kBig[1], &kBig[2], &uv, &t, &fGeometry, &fMaterial,
                                             viewer(), lights());
            },
        };
        for (const auto& draw : draws) {
            clear(b);
            draw(b);
            const std::vector<uint32_t> values = writtenValues(b);
            // Black has to be written, not left out: a filler that skipped NaN pixels would give
            // fewer than 55 values.
            ASSERT_EQ(values.size(), 55u) << mode;
            for (uint32_t p : values)
                ASSERT_EQ(p, pack(0, 0, 0)) << mode;
        }
    }
}

TEST_F(LitTriangles, PerspectiveNearCutCarriesAttributesAtTheDividedVertices)
{
    // The depth plane cuts; the piece's vertices are divided by 5 like the
    // input, and their attributes interpolated with the same t.
    zbSetPerspectiveFlag(1);
    RenderBuffer* b = make(16, 16);
    b->clip = Rect{0, 0, 16, 16};
    // The first vertex has depth 2 and the others 300, so the near plane cuts the two edges that
    // meet at the first vertex.
    const RenderVertex v[3] = {{-5, 2, 2}, {40, 3, 300}, {6, 50, 300}};
    RenderVertex n1, n2;
    double t1 = 0, t2 = 0;
    const int code = zbClipTriangle(b, &v[0], &v[1], &v[2], &n1, &n2, &t1, &t2);
    ASSERT_GE(code, 1);
    ASSERT_LE(code, 6);
    const double idx[3] = {0, 6, 3};
    std::vector<std::array<double, 4>> pieces;   // x, y, z, index of each piece vertex
    // Runs the clipping template with a callback that collects pieces in place of drawing them,
    // which makes the interpolated attributes readable at full precision.
    zbClipPartner<1>(b, &v[0], &v[1], &v[2], std::array<double, 1>{idx[0]}, std::array<double, 1>{idx[1]},
                     std::array<double, 1>{idx[2]}, 0,
                     [&](RenderBuffer*, V a, V c, V d, const std::array<double, 1>& x, const std::array<double, 1>& y,
                         const std::array<double, 1>& z, int) {
                         pieces.push_back({a->x, a->y, a->z, x[0]});
                         pieces.push_back({c->x, c->y, c->z, y[0]});
                         pieces.push_back({d->x, d->y, d->z, z[0]});
                     });
    ASSERT_FALSE(pieces.empty());
    // Translates the clip code into the vertex numbers at the start and end of each cut edge, so
    // the expected index follows the actual cut without assuming which vertex was removed.
    const ZbCutEdges e = zbCutEdges(code);
    const double a1 = idx[e.n1Start] + t1 * (idx[e.n1End] - idx[e.n1Start]);
    bool found = false;
    for (const auto& p : pieces)
        if (p[0] == n1.x && p[1] == n1.y && p[2] == n1.z) {
            EXPECT_DOUBLE_EQ(p[3], a1);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_GE(n1.z, 5.0);
    // And drawn through the slot.
    b->ops.triangleInterpIndex(b, &v[0], &v[1], &v[2], idx[0], idx[1], idx[2]);
    EXPECT_FALSE(writtenValues(b).empty());
}

// ---- invariants over random triangles ----

TEST_F(LitTriangles, EveryWorkerStaysInsideTheClipRectangleAndCoversSharedEdgesOnce)
{
    double red[6] = {0, .1, .2, .3, .4, .5}, green[6] = {1, 1, 1, 0, 0, 0}, blue[6] = {};
    const RgbTexture t{red, green, blue, 2, 3};
    // The large coordinates, 1e9 x 4096, need far more than 32 bits, so the steps and the texel
    // clamp are tested at extreme values too.
    const TextureCoords uv{{-1, 3, 1e9}, {0, 1, -1e9}};
    const double rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const VertexColors c = colorsOf(rgb);
    gModel.dFromNormal = true;
    using Draw = std::function<void(RenderBuffer*, V, V, V)>;
    std::vector<std::pair<std::string, Draw>> workers = {
        {"interpRGB", [&](RenderBuffer* b, V x, V y, V z) { b->ops.triangleInterpRGB(b, x, y, z, &c); }},
        {"interpIndex", [&](RenderBuffer* b, V x, V y, V z) { b->ops.triangleInterpIndex(b, x, y, z, -3, 4, 20); }},
        {"textureRGB", [&](RenderBuffer* b, V x, V y, V z) { b->ops.triangleTextureRGB(b, x, y, z, &uv, &t); }},
    };
    for (int mode : {1, 2, 3}) {
        const std::string m = std::to_string(mode);
        LightingMaterial* mat = &fMaterial;
        // All workers share fMaterial and run after this list is complete. Each must set its mode
        // just before drawing; set in this loop alone, the mode would be 3 for every one of them.
        auto lit = [this, mode](RenderBuffer*) { fMaterial.lightingMode = mode; };
        // The functions outlive this loop pass, so lit and mat, which are local to it, are
        // captured by value; what is captured by reference lives until the end of the test.
        workers.push_back({"litRGB " + m, [&, lit, mat](RenderBuffer* b, V x, V y, V z) {
                               lit(b);
                               b->ops.litTriangleRGB(b, x, y, z, fColors[0], &fGeometry, mat, viewer(), lights());
                           }});
        workers.push_back({"litInterpRGB " + m, [&, lit, mat](RenderBuffer* b, V x, V y, V z) {
                               lit(b);
                               b->ops.litTriangleInterpRGB(b, x, y, z, &c, &fGeometry, mat, viewer(), lights());
                           }});
        workers.push_back({"litInterpIndex " + m, [&, lit, mat](RenderBuffer* b, V x, V y, V z) {
                               lit(b);
                               b->ops.litTriangleInterpIndex(b, x, y, z, -2, 3, 40, &fGeometry, mat, viewer(), lights());
                           }});
        workers.push_back({"litTextureRGB " + m, [&, lit, mat](RenderBuffer* b, V x, V y, V z) {
                               lit(b);
                               b->ops.litTriangleTextureRGB(b, x, y, z, &uv, &t, &fGeometry, mat, viewer(), lights());
                           }});
    }
    // The litRGB workers read fColors[0] when they run, so a colour has to be made before the
    // first draw.
    color(0.2, 0.4, 0.6);
    std::mt19937 random(44);
    RenderBuffer* b = make(24, 20);
    for (const auto& [name, draw] : workers) {
        size_t drawn = 0, shared = 0;
        for (int k = 0; k < 400; ++k) {
            clear(b);
            // A new clip rectangle for each triangle, so that cuts at all four sides come up over
            // the 400 rounds.
            b->clip = randomClip(random);
            RenderVertex v[3];
            for (RenderVertex& p : v)
                p = randomTriangleVertex(random);
            draw(b, &v[0], &v[1], &v[2]);
            for (int y = 0; y < b->height; ++y)
                for (int x = 0; x < b->width; ++x)
                    if (at(b, x, y) != kUnset) {
                        ++drawn;
                        // Right and bottom are exclusive, as in the span loop, where the end pixel
                        // is not drawn.
                        ASSERT_TRUE(x >= b->clip.left && x < b->clip.right && y >= b->clip.top && y < b->clip.bottom)
                            << name << " case " << k << " pixel " << x << "," << y;
                    }
        }
        // A shared edge: two triangles of a convex quadrilateral never share a pixel.
        std::uniform_real_distribution<double> coordinate(0.0, 23.99);
        for (int k = 0; k < 60; ++k) {
            RenderVertex q[4];
            // Draws again until the corners still form a convex quadrilateral after truncation.
            // Otherwise its two halves could really overlap and the check below would fail without
            // a fault in the worker.
            for (;;) {
                for (RenderVertex& p : q)
                    p = RenderVertex{coordinate(random), std::fmod(coordinate(random), 19.99), 1000};
                if (convexOnceTruncated(q))
                    break;
            }
            // Top, left, bottom, right: the whole 24 by 20 buffer, so clipping does not hide an
            // overlap.
            b->clip = Rect{0, 0, 20, 24};
            clear(b);
            draw(b, &q[0], &q[1], &q[2]);
            const std::vector<uint32_t> first = pixels(b);
            // The halves are split along the edge from q[0] to q[2]. Clearing in between gives the
            // second one fresh depths and a picture of its own, so an overlap shows as a pixel set
            // in both.
            clear(b);
            draw(b, &q[0], &q[2], &q[3]);
            const std::vector<uint32_t> second = pixels(b);
            for (size_t p = 0; p < first.size(); ++p) {
                ASSERT_FALSE(first[p] != kUnset && second[p] != kUnset) << name << " pixel " << p << " case " << k;
                shared += first[p] != kUnset || second[p] != kUnset;
            }
        }
        // Shows that the loops above had enough drawn pixels to judge; a worker that draws nothing
        // would satisfy both invariants.
        EXPECT_GT(drawn, 1000u) << name;
        EXPECT_GT(shared, 1000u) << name;
    }
}

} // namespace
