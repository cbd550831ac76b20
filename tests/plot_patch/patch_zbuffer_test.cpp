// Patches in the Z-buffer, unlit: faces filled through their ears (a concave
// face never covers its notch), repeated and collinear corners removed, the
// triangle list the hit test reads, faces with an invalid vertex left
// unfilled while their other edges are drawn, and the depth offsets set for
// the call only. The device points are put on known pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "figure/renderengine.h"
#include "patch_support.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "plot/patch_zbuffer_mask.h"
#include "recording_buffer.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr uint32_t kUnset = 0x00ABCDEFu;

class PatchZbufferTest : public PatchTest {
protected:
    void TearDown() override
    {
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
        for (RenderBuffer* b : fBuffers)
            b->ops.destroy(b);
        PatchTest::TearDown();
    }
    // A patch of the given faces over vertices at the given pixels (depth 100),
    // explicit red faces, Clipping off.
    GObject* patchAt(std::vector<std::vector<double>> faces, std::vector<std::vector<double>> pixels)
    {
        std::vector<std::vector<double>> vertices;
        for (size_t k = 0; k < pixels.size(); ++k)
            vertices.push_back({double(k), double(k % 3)});
        GObject* p = make(mat(faces), mat(vertices));
        setArray(p, "FaceColor", num({1, 0, 0}));
        setArray(p, "EdgeColor", str("none"));
        setArray(p, "Clipping", str("off"));
        fPixels = pixels;
        return p;
    }
    GOTransformResult* transform(GObject* p)
    {
        GOTransformResult* r = patch_Transform(p, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        auto* pts = static_cast<PixelPoint*>(r->points);
        for (size_t k = 0; k < fPixels.size(); ++k)
            pts[k] = PixelPoint{fPixels[k][0], fPixels[k][1], fPixels[k].size() > 2 ? fPixels[k][2] : 100.0};
        return r;
    }
    RenderBuffer* buffer(int w = 40, int h = 40)
    {
        WindowRecord* window = gf_window(figure);
        RenderBuffer* b = CreateRgbRenderBuffer(w, h, wm_GetColortable(window));
        b->window = window;
        wm_GetTrueColorPixelInfo(window, &b->pixelFormat);
        for (int k = 0; k < w * h; ++k)
            zbRgbPixels(b)[k] = kUnset;
        b->ops.clearDepth(b);
        fBuffers.push_back(b);
        return b;
    }
    bool set(RenderBuffer* b, int x, int y) const { return zbRgbPixels(b)[y * b->width + x] != kUnset; }
    int setCount(RenderBuffer* b) const
    {
        int n = 0;
        for (int k = 0; k < b->width * b->height; ++k)
            n += zbRgbPixels(b)[k] != kUnset;
        return n;
    }
    // With TQPX_DUMP_DIR set: the buffer as a PPM picture (unset pixels grey).
    void dump(RenderBuffer* b, const char* name) const
    {
        const char* dir = std::getenv("TQPX_DUMP_DIR");
        if (!dir)
            return;
        FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
        if (!f)
            return;
        std::fprintf(f, "P6\n%d %d\n255\n", b->width, b->height);
        for (int k = 0; k < b->width * b->height; ++k) {
            const uint32_t v = zbRgbPixels(b)[k];
            const TrueColorPixelInfo& pf = b->pixelFormat;
            unsigned char rgb[3] = {128, 128, 128};
            if (v != kUnset)
                for (int c = 0; c < 3; ++c)
                    rgb[c] = static_cast<unsigned char>(
                        (v >> ((c == 0 ? pf.redShift : c == 1 ? pf.greenShift : pf.blueShift) % 32)) & 0xFF);
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    std::vector<std::vector<double>> fPixels;
    std::vector<GOTransformResult*> fResults;
    std::vector<RenderBuffer*> fBuffers;
};

} // namespace

TEST_F(PatchZbufferTest, AConcaveArrowNeverCoversItsNotch)
{
    // An arrow pointing right with a notch cut into its tail: (4,4) (20,4)
    // (34,20) (20,36) (4,36) (14,20). The notch is left of x = 14 at row 20.
    // Its vertices lie at different depths, so it is cut into ears.
    GObject* p = patchAt({{1, 2, 3, 4, 5, 6}},
                         {{4, 4, 100}, {20, 4, 101}, {34, 20, 102}, {20, 36, 103}, {4, 36, 104}, {14, 20, 105}});
    GOTransformResult* r = transform(p);
    RenderBuffer* b = buffer();
    patch_ZbufferRender(p, r, b);
    dump(b, "patch_arrow");
    for (int x : {5, 8, 11})
        EXPECT_FALSE(set(b, x, 20)) << "notch pixel " << x;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{18, 20}, {28, 20}, {10, 8}, {10, 32}})
        EXPECT_TRUE(set(b, x, y)) << x << "," << y;
    // Four ears, kept for the hit test.
    EXPECT_EQ(patchData(p)->triangleCount, 4);
}

TEST_F(PatchZbufferTest, TriangleListsAndTheCornersRemoved)
{
    const struct {
        const char* what;
        std::vector<std::vector<double>> faces;
        std::vector<std::vector<double>> pixels;
        int triangles;   // -1: no list
        bool drawsPixels;
    } rows[] = {
        {"a tilted quad", {{1, 2, 3, 4}}, {{4, 4, 10}, {30, 4, 20}, {30, 30, 30}, {4, 30, 20}}, 2, true},
        {"3-column faces", {{1, 2, 3}}, {{4, 4}, {30, 4}, {30, 30}}, -1, true},
        // (The faces below are not parallel to the screen: depths differ.)
        {"three collinear vertices", {{1, 2, 3, 4}}, {{4, 4, 10}, {17, 4, 11}, {30, 4, 12}, {30, 30, 13}}, 1, true},
        {"a repeated vertex", {{1, 2, 3, 4}}, {{4, 4, 10}, {30, 4, 11}, {30, 4, 11}, {30, 30, 12}}, 1, true},
        // The last three corners are kept as a triangle of no area, which fills nothing.
        {"all on one line", {{1, 2, 3, 4}}, {{4, 4, 10}, {10, 10, 11}, {20, 20, 12}, {30, 30, 13}}, 1, false},
    };
    for (const auto& r : rows) {
        GObject* p = patchAt(r.faces, r.pixels);
        GOTransformResult* t = transform(p);
        RenderBuffer* b = buffer();
        patch_ZbufferRender(p, t, b);
        PatchClassData* d = patchData(p);
        if (r.triangles < 0)
            EXPECT_EQ(d->triangles, nullptr) << r.what;
        else
            EXPECT_EQ(d->triangleCount, r.triangles) << r.what;
        EXPECT_EQ(setCount(b) > 0, r.drawsPixels) << r.what;
    }
}

TEST_F(PatchZbufferTest, AnInvalidVertexLeavesItsFaceUnfilledAndItsOtherEdgesDrawn)
{
    // Two squares side by side sharing an edge; vertex 6 (the right square's
    // top-right corner) is invalid. A third face names vertex 9 of 7, so it
    // has no vertices at all; vertex 7 is named by that face only.
    GObject* p = patchAt({{1, 2, 5, 4}, {2, 3, 6, 5}, {7, 1, 9, 4}},
                         {{2, 2}, {18, 2}, {34, 2}, {2, 18}, {18, 18}, {34, 18}, {10, 30}});
    setArray(p, "EdgeColor", num({0, 0, 1}));
    setArray(p, "Marker", str("o"));
    GOTransformResult* t = transform(p);
    static_cast<PixelPoint*>(t->points)[5].x = kInvalidPixel;
    RenderBuffer* b = buffer();
    // The circle markers are recorded instead of drawn.
    recordSlot(&b->ops, slotIndex("circleRGB"));
    recordedCalls().clear();
    WarningLog log;
    patch_ZbufferRender(p, t, b);
    dump(b, "patch_invalid_vertex");
    EXPECT_TRUE(set(b, 10, 10)) << "the left face";
    EXPECT_FALSE(set(b, 26, 10)) << "the right face stays unfilled";
    EXPECT_TRUE(set(b, 26, 2)) << "the right face's top edge between valid vertices";
    EXPECT_EQ(log.count("Value (9) of Patch Faces element (3,3) exceeds Vertices length (7)"), 1u);
    // Markers at the valid vertices of the two drawn faces: none at the
    // invalid vertex 6, none at vertex 7 of the face with no vertices.
    std::vector<std::pair<double, double>> markers;
    for (const SlotCall& c : recordedCalls())
        if (c.slot == slotIndex("circleRGB"))
            markers.emplace_back(c.numbers[0], c.numbers[1]);
    recordedCalls().clear();
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers,
              (std::vector<std::pair<double, double>>{{2, 2}, {2, 18}, {18, 2}, {18, 18}, {34, 2}}));
}

TEST_F(PatchZbufferTest, OffsetsHoldDuringTheCallOnly)
{
    GObject* p = patchAt({{1, 2, 3}}, {{4, 4}, {30, 4}, {30, 30}});
    setArray(p, "FaceOffsetFactor", num({3}));
    setArray(p, "FaceOffsetBias", num({0.25}));
    GOTransformResult* t = transform(p);
    RenderBuffer* b = buffer();
    b->ops.setOffsetFactor(b, 7);
    b->ops.setOffsetUnits(b, 0.5);
    static double seenFactor, seenUnits;
    auto real = b->ops.triangleRGB;
    static decltype(real) gReal;
    gReal = real;
    b->ops.triangleRGB = [](RenderBuffer* buf, const RenderVertex* a, const RenderVertex* c, const RenderVertex* d,
                            ColorPtr color) {
        seenFactor = buf->ops.getOffsetFactor(buf);
        seenUnits = buf->ops.getOffsetUnits(buf);
        gReal(buf, a, c, d, color);
    };
    patch_ZbufferRender(p, t, b);
    EXPECT_EQ(seenFactor, 3);
    EXPECT_EQ(seenUnits, 0.25);
    EXPECT_EQ(b->ops.getOffsetFactor(b), 7);
    EXPECT_EQ(b->ops.getOffsetUnits(b), 0.5);
}

// ---- the flat fast path: one mask per face parallel to the screen ------------------------------

namespace {

// Counts of the fill slots' calls while the patch draws into a buffer whose
// triangle and mask slots record.
struct FillCalls {
    int masks = 0;       // maskRGB and maskIndex
    int triangles = 0;   // every unlit triangle slot
    std::vector<SlotCall> maskCalls;
};

FillCalls recordFills(RenderBuffer* b, GObject* p, GOTransformResult* t)
{
    for (const char* slot : {"triangleRGB", "triangleIndex", "triangleInterpRGB", "triangleInterpIndex", "maskRGB",
                             "maskIndex"})
        recordSlot(&b->ops, slotIndex(slot));
    recordedCalls().clear();
    patch_ZbufferRender(p, t, b);
    FillCalls out;
    for (const SlotCall& c : recordedCalls()) {
        if (c.slot == slotIndex("maskRGB") || c.slot == slotIndex("maskIndex")) {
            ++out.masks;
            out.maskCalls.push_back(c);
        } else {
            ++out.triangles;
        }
    }
    recordedCalls().clear();
    return out;
}

// The padding bytes the mask slot was handed, checked as it draws.
struct PaddingSeen {
    int masks = 0;
    int paddingBytes = 0;
    int nonZeroPadding = 0;
    int pixels = 0;
};
PaddingSeen gPadding;
decltype(RenderBufferOps::maskRGB) gRealMaskRGB = nullptr;

void checkingMaskRGB(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, ColorPtr color)
{
    ++gPadding.masks;
    const int width = r->right - r->left + 1, rows = r->bottom - r->top + 1;
    const int rowBytes = (r->right - r->left + 4) / 4 * 4;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rowBytes; ++x) {
            const uint8_t byte = mask[y * rowBytes + x];
            if (x >= width) {
                ++gPadding.paddingBytes;
                gPadding.nonZeroPadding += byte != 0;
            } else {
                gPadding.pixels += byte != 0;
            }
        }
    gRealMaskRGB(b, r, depth, mask, color);
}

struct TriangleStorageFails {
    TriangleStorageFails() { patch_SetTriangleStorageFailureForTest(true); }
    ~TriangleStorageFails() { patch_SetTriangleStorageFailureForTest(false); }
};

const std::vector<std::vector<double>> kSquare = {{4, 4}, {30, 4}, {30, 30}, {4, 30}};
const std::vector<std::vector<double>> kTilted = {{4, 4, 10}, {30, 4, 20}, {30, 30, 30}, {4, 30, 20}};

} // namespace

TEST_F(PatchZbufferTest, FacesParallelToTheScreenTakeOneMaskAndDropTheTriangleList)
{
    const struct {
        const char* what;
        std::vector<std::vector<double>> faces;
        std::vector<std::vector<double>> pixels;
        const char* faceColor;   // null: explicit red
        std::vector<std::vector<double>> cdata;
        int masks, triangles;
        int list;   // triangles kept for the hit test; -1 no list
    } rows[] = {
        {"parallel, flat, indexed", {{1, 2, 3, 4}}, kSquare, "flat", {{3}}, 1, 0, -1},
        {"parallel, flat, true colour", {{1, 2, 3, 4}}, kSquare, "flat", {{0, 1, 0}}, 1, 0, -1},
        {"parallel, explicit", {{1, 2, 3, 4}}, kSquare, nullptr, {}, 1, 0, -1},
        {"tilted, flat", {{1, 2, 3, 4}}, kTilted, "flat", {{3}}, 0, 2, 2},
        {"tilted, explicit", {{1, 2, 3, 4}}, kTilted, nullptr, {}, 0, 2, 2},
        {"parallel, interp", {{1, 2, 3, 4}}, kSquare, "interp", {{1}, {2}, {3}, {4}}, 0, 2, 2},
        {"3-column faces, parallel", {{1, 2, 3}}, kSquare, "flat", {{3}}, 0, 1, -1},
        {"a vertex beyond the short range", {{1, 2, 3, 4}}, {{4, 4}, {40000, 4}, {30, 30}, {4, 30}}, nullptr, {}, 0,
         2, 2},
        {"a tilted face, then a parallel one", {{1, 2, 3, 4}, {5, 6, 7, 8}},
         {{4, 4, 10}, {30, 4, 20}, {30, 30, 30}, {4, 30, 20}, {4, 4}, {30, 4}, {30, 30}, {4, 30}}, nullptr, {}, 1, 2, -1},
        {"a parallel face, then a tilted one", {{1, 2, 3, 4}, {5, 6, 7, 8}},
         {{4, 4}, {30, 4}, {30, 30}, {4, 30}, {4, 4, 10}, {30, 4, 20}, {30, 30, 30}, {4, 30, 20}}, nullptr, {}, 1, 2, -1},
    };
    for (const auto& r : rows) {
        GObject* p = patchAt(r.faces, r.pixels);
        if (!r.cdata.empty())
            setArray(p, "FaceVertexCData", mat(r.cdata));
        if (r.faceColor)
            setArray(p, "FaceColor", str(r.faceColor));
        GOTransformResult* t = transform(p);
        const FillCalls calls = recordFills(buffer(), p, t);
        EXPECT_EQ(calls.masks, r.masks) << r.what;
        EXPECT_EQ(calls.triangles, r.triangles) << r.what;
        PatchClassData* d = patchData(p);
        if (r.list < 0) {
            EXPECT_EQ(d->triangles, nullptr) << r.what;
            EXPECT_EQ(d->triangleCount, 0) << r.what;
        } else {
            EXPECT_EQ(d->triangleCount, r.list) << r.what;
        }
        if (r.masks == 1 && r.pixels == kSquare) {
            // The mask of the square's pixels (top, left, bottom, right) at its depth, in
            // the face's colour or index.
            const SlotCall& c = calls.maskCalls[0];
            ASSERT_GE(c.numbers.size(), 6u) << r.what;
            EXPECT_EQ(std::vector<double>(c.numbers.begin(), c.numbers.begin() + 5),
                      (std::vector<double>{4, 4, 30, 30, 100}))
                << r.what;
            const std::vector<double> colour(c.numbers.begin() + 5, c.numbers.end());
            if (r.cdata.size() == 1 && r.cdata[0].size() == 1)
                EXPECT_EQ(colour, (std::vector<double>{static_cast<const double*>(t->values)[0]})) << r.what;
            else if (!r.cdata.empty())
                EXPECT_EQ(colour, (std::vector<double>{0, 1, 0})) << r.what;
            else
                EXPECT_EQ(colour, (std::vector<double>{1, 0, 0})) << r.what;
        }
    }
}

TEST_F(PatchZbufferTest, AMaskedFaceFillsItsPixelsAndItsEdgesStayInFront)
{
    // The square (4,4)-(30,30), right and bottom included, with blue edges at
    // the face's own depth: the edges are drawn after the face and the mask is
    // pushed back by the offset units, so they stay visible.
    GObject* p = patchAt({{1, 2, 3, 4}}, kSquare);
    setArray(p, "EdgeColor", num({0, 0, 1}));
    GOTransformResult* t = transform(p);
    RenderBuffer* b = buffer();
    patch_ZbufferRender(p, t, b);
    dump(b, "patch_flat_mask");
    const uint32_t red = zbPackRGB(1, 0, 0, &b->pixelFormat), blue = zbPackRGB(0, 0, 1, &b->pixelFormat);
    auto at = [&](int x, int y) { return zbRgbPixels(b)[y * b->width + x]; };
    EXPECT_EQ(at(17, 17), red);
    EXPECT_EQ(at(5, 29), red);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{17, 4}, {4, 17}, {30, 17}, {17, 30}})
        EXPECT_EQ(at(x, y), blue) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 17}, {31, 17}, {17, 3}, {17, 31}, {31, 31}})
        EXPECT_FALSE(set(b, x, y)) << x << "," << y;
    EXPECT_EQ(patchData(p)->triangles, nullptr);

    // Without edges the mask covers the right column and bottom row too; the
    // concave arrow at one depth keeps its notch background as well.
    setArray(p, "EdgeColor", str("none"));
    RenderBuffer* c = buffer();
    patch_ZbufferRender(p, t, c);
    EXPECT_EQ(setCount(c), 27 * 27);
    GObject* arrow = patchAt({{1, 2, 3, 4, 5, 6}}, {{4, 4}, {20, 4}, {34, 20}, {20, 36}, {4, 36}, {14, 20}});
    GOTransformResult* ta = transform(arrow);
    RenderBuffer* a = buffer();
    patch_ZbufferRender(arrow, ta, a);
    dump(a, "patch_arrow_mask");
    for (int x : {5, 8, 11, 13})
        EXPECT_FALSE(set(a, x, 20)) << "notch pixel " << x;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{14, 20}, {18, 20}, {34, 20}, {10, 8}, {10, 32}})
        EXPECT_TRUE(set(a, x, y)) << x << "," << y;
    EXPECT_EQ(patchData(arrow)->triangles, nullptr);
}

TEST_F(PatchZbufferTest, TheMasksPaddingBytesAreZero)
{
    // Faces 27, 26 and 25 pixels wide: 1, 2 and 3 padding bytes per row.
    for (int right : {30, 29, 28}) {
        GObject* p = patchAt({{1, 2, 3, 4}}, {{4, 4}, {double(right), 4}, {double(right), 30}, {4, 30}});
        GOTransformResult* t = transform(p);
        RenderBuffer* b = buffer();
        gRealMaskRGB = b->ops.maskRGB;
        b->ops.maskRGB = checkingMaskRGB;
        gPadding = PaddingSeen{};
        patch_ZbufferRender(p, t, b);
        const int width = right - 4 + 1;
        EXPECT_EQ(gPadding.masks, 1) << right;
        EXPECT_EQ(gPadding.paddingBytes, 27 * ((width + 3) / 4 * 4 - width)) << right;
        EXPECT_EQ(gPadding.nonZeroPadding, 0) << right;
        EXPECT_EQ(gPadding.pixels, 27 * width) << right;
        EXPECT_EQ(setCount(b), 27 * width) << right;
    }
}

TEST_F(PatchZbufferTest, AFaceBeyondTheBufferIsMaskedInsideIt)
{
    GObject* p = patchAt({{1, 2, 3, 4}}, {{-10, -10}, {60, -10}, {60, 60}, {-10, 60}});
    GOTransformResult* t = transform(p);
    RenderBuffer* b = buffer(40, 30);
    const FillCalls calls = recordFills(b, p, t);
    ASSERT_EQ(calls.masks, 1);
    // The polygon was clipped to the buffer before it was made a mask.
    EXPECT_EQ(std::vector<double>(calls.maskCalls[0].numbers.begin(), calls.maskCalls[0].numbers.begin() + 4),
              (std::vector<double>{0, 0, 30, 40}));
    RenderBuffer* c = buffer(40, 30);
    patch_ZbufferRender(p, t, c);
    EXPECT_EQ(setCount(c), 40 * 30);
}

TEST_F(PatchZbufferTest, AFailingTriangleListWarnsAndTheHitTestUsesTheFaces)
{
    // A tilted square: cut into triangles, whose list cannot be had.
    GObject* p = patchAt({{1, 2, 3, 4}}, kTilted);
    GOTransformResult* t = transform(p);
    RenderBuffer* b = buffer();
    {
        TriangleStorageFails fails;
        WarningLog log;
        patch_ZbufferRender(p, t, b);
        EXPECT_EQ(log.count("Unable to allocate triangle storage; Hit test may be inaccurate"), 1u);
        EXPECT_EQ(log.texts.size(), 1u);
    }
    PatchClassData* d = patchData(p);
    EXPECT_EQ(d->triangles, nullptr);
    EXPECT_TRUE(set(b, 17, 17)) << "the face is drawn all the same";
    // The hit test reads the face's polygon.
    EXPECT_TRUE(patch_PointInFaces(p, t, 17, 17));
    EXPECT_TRUE(patch_PointInFaces(p, t, 28, 6));
    EXPECT_FALSE(patch_PointInFaces(p, t, 36, 17));
    // Storage back: the list is kept again.
    patch_ZbufferRender(p, t, buffer());
    EXPECT_EQ(d->triangleCount, 2);
}

TEST_F(PatchZbufferTest, UnderLightsOnlyFaceLightingNoneTakesTheMask)
{
    // One white light along +z for the axes.
    LightList* lights = get_axis_lightList(axes);
    free_LightList(lights);
    lights->lights = static_cast<LightSource*>(utCalloc(1, sizeof(LightSource)));
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    lights->lights[0] = LightSource{0, 0, 1, white, 0};
    lights->count = 1;
    LightingViewer* viewer = get_axis_lightingViewer(axes);
    viewer->x = 0, viewer->y = 0, viewer->z = 1, viewer->local = 0;
    const struct {
        const char* faceLighting;
        int masks;
        int list;
    } rows[] = {{"none", 1, -1}, {"flat", 0, 2}, {"gouraud", 0, 2}};
    for (const auto& r : rows) {
        GObject* p = patchAt({{1, 2, 3, 4}}, kSquare);
        setArray(p, "FaceLighting", str(r.faceLighting));
        GOTransformResult* t = transform(p);
        const FillCalls calls = recordFills(buffer(), p, t);
        EXPECT_EQ(calls.masks, r.masks) << r.faceLighting;
        EXPECT_EQ(calls.triangles, 0) << r.faceLighting << ": lit faces go to the lit slots";
        if (r.list < 0) {
            EXPECT_EQ(patchData(p)->triangles, nullptr) << r.faceLighting;
        } else {
            EXPECT_EQ(patchData(p)->triangleCount, r.list) << r.faceLighting;
        }
    }
}

TEST_F(PatchZbufferTest, WithoutABufferOnlyTheTriangleListIsRebuilt)
{
    // The square parallel to the screen takes the mask when drawn, which
    // leaves no list; without a buffer there is no mask, so the hit test gets
    // its two triangles. A 3-column patch has no list either way.
    GObject* p = patchAt({{1, 2, 3, 4}}, kSquare);
    GOTransformResult* t = transform(p);
    patch_ZbufferRender(p, t, buffer());
    EXPECT_EQ(patchData(p)->triangles, nullptr);
    patch_ZbufferRender(p, t, nullptr);
    ASSERT_NE(patchData(p)->triangles, nullptr);
    EXPECT_EQ(patchData(p)->triangleCount, 2);
    std::vector<int32_t> corners(patchData(p)->triangles, patchData(p)->triangles + 6);
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<int32_t>{0, 0, 1, 2, 2, 3}));

    GObject* triangle = patchAt({{1, 2, 3}}, {{4, 4}, {30, 4}, {30, 30}});
    patch_ZbufferRender(triangle, transform(triangle), nullptr);
    EXPECT_EQ(patchData(triangle)->triangleCount, 0);
}
