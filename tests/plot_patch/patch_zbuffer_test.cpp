// Patches in the Z-buffer, unlit: faces filled through their ears (a concave
// face never covers its notch), repeated and collinear corners removed, the
// triangle list the hit test reads, faces with an invalid vertex left
// unfilled while their other edges are drawn, and the depth offsets set for
// the call only. The device points are put on known pixels.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "figure/renderengine.h"
#include "patch_support.h"
#include "platform/wm/window.h"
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
    GObject* p = patchAt({{1, 2, 3, 4, 5, 6}}, {{4, 4}, {20, 4}, {34, 20}, {20, 36}, {4, 36}, {14, 20}});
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
        {"three collinear vertices", {{1, 2, 3, 4}}, {{4, 4}, {17, 4}, {30, 4}, {30, 30}}, 1, true},
        {"a repeated vertex", {{1, 2, 3, 4}}, {{4, 4}, {30, 4}, {30, 4}, {30, 30}}, 1, true},
        // The last three corners are kept as a triangle of no area, which fills nothing.
        {"all on one line", {{1, 2, 3, 4}}, {{4, 4}, {10, 10}, {20, 20}, {30, 30}}, 1, false},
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
    // top-right corner) is invalid.
    GObject* p = patchAt({{1, 2, 5, 4}, {2, 3, 6, 5}}, {{2, 2}, {18, 2}, {34, 2}, {2, 18}, {18, 18}, {34, 18}});
    setArray(p, "EdgeColor", num({0, 0, 1}));
    GOTransformResult* t = transform(p);
    static_cast<PixelPoint*>(t->points)[5].x = kInvalidPixel;
    RenderBuffer* b = buffer();
    patch_ZbufferRender(p, t, b);
    dump(b, "patch_invalid_vertex");
    EXPECT_TRUE(set(b, 10, 10)) << "the left face";
    EXPECT_FALSE(set(b, 26, 10)) << "the right face stays unfilled";
    EXPECT_TRUE(set(b, 26, 2)) << "the right face's top edge between valid vertices";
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
