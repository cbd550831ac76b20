// Surfaces drawn into small render buffers, read back by pixel: face colours
// where the grid puts them, mesh lines on their rows and columns in front of
// faces at the same depth, the nearer of two surfaces, FaceColor and
// EdgeColor none / flat / interp in both buffer kinds, holes at missing
// points, textures, and the indexed buffer under an emulated palette display.
// TQPX_DUMP_DIR=dir writes PNGs of the buffers.
#include <QImage>

#include <cstdlib>

#include "surface_zbuffer_support.h"

namespace {

// The grid of these tests: 3 by 3 points at pixels 2, 10, 18 (or 4 by 4 up
// to 26), on a 28-by-28 buffer.
constexpr int kSize = 28;

class SurfaceZbufferPixels : public SurfaceZbufferTest {
public:
    // A grey ramp colormap of 64 entries: entry k is (k/63, k/63, k/63), so that
    // a true-colour pixel tells its entry by its red channel.
    void greyColormap(GObject* s)
    {
        std::vector<double> map(64 * 3);
        for (int k = 0; k < 64; ++k)
            map[k] = map[64 + k] = map[128 + k] = k / 63.0;
        setProp(surfaceFigure(s), "Colormap", num(map, 64));
        ASSERT_EQ(get_ColortablePtr_colormap_length(table(s)), 64);
    }
    // An m-by-n surface on the grey colormap whose cells vary along the
    // columns only: cell (r, c) has colormap entry 20 c + 1.
    GObject* columnRamp(int m, int n)
    {
        GObject* s = surface(m, n);
        greyColormap(s);
        std::vector<double> v;
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < n; ++c)
                v.push_back(20 * c + 2);
        setProp(s, "CData", grid(m, n, v));
        return s;
    }
    // The colormap entry a pixel shows (-1: unset, -2: no entry).
    int entryAt(RenderBuffer* b, int x, int y)
    {
        if (b->kind == kRenderBufferIndexed) {
            const uint8_t v = indexAt(b, x, y);
            return v == kUnset8 ? -1 : v < 64 ? v : -2;
        }
        const uint32_t p = rgbAt(b, x, y);
        if (p == kUnset32)
            return -1;
        for (int k = 0; k < 64; ++k)
            if (zbPackRGB(k / 63.0, k / 63.0, k / 63.0, &b->pixelFormat) == p)
                return k;
        return -2;
    }
    // The pixel an explicit colour gives in the buffer's kind.
    static uint32_t colorPixel(RenderBuffer* b, ColorPtr c) { return zbtest::colorPixel(b, c); }
    static uint32_t pixelAt(RenderBuffer* b, int x, int y) { return zbtest::pixelAt(b, x, y); }
    ColorPtr black = nullptr;   // the explicit EdgeColor of the row being drawn
    static uint32_t unset(RenderBuffer* b) { return zbtest::unset(b); }

    void dump(RenderBuffer* b, const std::string& name) { zbtest::dump(b, name); }
};

const int kKinds[] = {kRenderBufferTrueColor, kRenderBufferIndexed};
const char* kindName(int kind) { return kind == kRenderBufferIndexed ? "indexed" : "true colour"; }

TEST_F(SurfaceZbufferPixels, FlatFacesFillTheirQuadsAndEdgesLieOnTheirRowsInFront)
{
    for (int kind : kKinds) {
        GObject* s = surface(3, 3);
        greyColormap(s);
        setProp(s, "CData", grid(3, 3, {11, 21, 31, 41, 51, 61, 1, 1, 1}));   // entries 10 20 / 40 50
        RenderBuffer* b = buffer(s, kind, kSize, kSize);
        const GridLayout g;   // points at 2, 10, 18
        surface_ZbufferRender(s, transform(s, g), b);
        dump(b, std::string("surface_flat_") + (kind == kRenderBufferIndexed ? "indexed" : "rgb"));
        const char* k = kindName(kind);
        // Both triangles of each quad: below the diagonal (T1) and above it (T2).
        EXPECT_EQ(entryAt(b, 4, 7), 10) << k;
        EXPECT_EQ(entryAt(b, 7, 4), 10) << k;
        EXPECT_EQ(entryAt(b, 15, 5), 20) << k;
        EXPECT_EQ(entryAt(b, 5, 15), 40) << k;
        EXPECT_EQ(entryAt(b, 13, 16), 50) << k;
        // Black mesh lines on rows 2, 10, 18 and columns 2, 10, 18, over the faces' depth.
        const uint32_t black = colorPixel(b, surfaceData(s)->edgeColor.color);
        for (int t = 2; t <= 18; ++t)
            for (int line : {2, 10, 18}) {
                EXPECT_EQ(pixelAt(b, t, line), black) << k << " row " << line << " x " << t;
                EXPECT_EQ(pixelAt(b, line, t), black) << k << " column " << line << " y " << t;
            }
        // The lines keep the grid's depth; the faces were pushed back behind it.
        EXPECT_EQ(b->depthBuffer[10 * kSize + 5], 1000u) << k;
        EXPECT_GT(b->depthBuffer[7 * kSize + 4], 1000u) << k;
        // Nothing outside the grid.
        EXPECT_EQ(pixelAt(b, 20, 20), unset(b)) << k;
        EXPECT_EQ(pixelAt(b, 1, 5), unset(b)) << k;
    }
}

TEST_F(SurfaceZbufferPixels, NearerOfTwoSurfacesWinsInEitherOrder)
{
    for (bool nearFirst : {true, false}) {
        GObject* nearer = surface(2, 2);
        GObject* farther = surface(2, 2);
        setProp(nearer, "FaceColor", num({0, 0, 1}));
        setProp(farther, "FaceColor", num({1, 0, 0}));
        for (GObject* s : {nearer, farther})
            setProp(s, "EdgeColor", str("none"));
        RenderBuffer* b = buffer(nearer, kRenderBufferTrueColor, kSize, kSize);
        GridLayout near{2, 16, 2, 16, 100}, far{6, 16, 6, 16, 5000};
        GOTransformResult* rn = transform(nearer, near);
        GOTransformResult* rf = transform(farther, far);
        if (nearFirst) {
            surface_ZbufferRender(nearer, rn, b);
            surface_ZbufferRender(farther, rf, b);
        } else {
            surface_ZbufferRender(farther, rf, b);
            surface_ZbufferRender(nearer, rn, b);
        }
        const uint32_t blue = zbPackRGB(0, 0, 1, &b->pixelFormat), red = zbPackRGB(1, 0, 0, &b->pixelFormat);
        EXPECT_EQ(rgbAt(b, 10, 10), blue) << "overlap, near first " << nearFirst;
        EXPECT_EQ(rgbAt(b, 4, 4), blue) << "near only";
        EXPECT_EQ(rgbAt(b, 20, 20), red) << "far only";
    }
}

TEST_F(SurfaceZbufferPixels, FaceAndEdgeColourKindsInBothBuffers)
{
    // Cells vary along the columns (entries 1, 21, 41); rows 2, 10, 18 and
    // columns 2, 10, 18 are the grid.
    struct Row {
        const char* face;
        const char* edge;
        std::function<void(SurfaceZbufferPixels*, RenderBuffer*, const char*)> check;
    };
    auto monotonicRow = [](SurfaceZbufferPixels* t, RenderBuffer* b, int y, int x0, int x1, int first, int last,
                           const char* what) {
        int previous = -1;
        for (int x = x0; x <= x1; ++x) {
            const int e = t->entryAt(b, x, y);
            EXPECT_GE(e, previous) << what << " x " << x;
            EXPECT_GE(e, first) << what << " x " << x;
            EXPECT_LE(e, last) << what << " x " << x;
            previous = e;
        }
    };
    const Row rows[] = {
        {"none", "black",
         [](SurfaceZbufferPixels* t, RenderBuffer* b, const char* k) {
             EXPECT_EQ(pixelAt(b, 6, 5), unset(b)) << k << ": no face";
             (void)t;
             EXPECT_EQ(pixelAt(b, 6, 2), colorPixel(b, t->black)) << k << ": the edge";
             EXPECT_EQ(pixelAt(b, 2, 6), colorPixel(b, t->black)) << k << ": the edge";
         }},
        {"flat", "none",
         [](SurfaceZbufferPixels* t, RenderBuffer* b, const char* k) {
             EXPECT_EQ(t->entryAt(b, 6, 5), 1) << k;
             EXPECT_EQ(t->entryAt(b, 14, 5), 21) << k;
             EXPECT_EQ(t->entryAt(b, 6, 2), 1) << k << ": the face's own top row, no line";
         }},
        {"interp", "none",
         [&](SurfaceZbufferPixels* t, RenderBuffer* b, const char* k) {
             monotonicRow(t, b, 6, 3, 17, 1, 41, k);
             EXPECT_LE(t->entryAt(b, 3, 6), 6) << k;
             EXPECT_GE(t->entryAt(b, 17, 6), 36) << k;
         }},
        {"none", "flat",
         [](SurfaceZbufferPixels* t, RenderBuffer* b, const char* k) {
             EXPECT_EQ(pixelAt(b, 6, 5), unset(b)) << k;
             for (int x = 3; x <= 9; ++x)
                 EXPECT_EQ(t->entryAt(b, x, 2), 1) << k << " x " << x;
             for (int x = 11; x <= 17; ++x)
                 EXPECT_EQ(t->entryAt(b, x, 10), 21) << k << " x " << x;
             EXPECT_EQ(t->entryAt(b, 2, 6), 1) << k << ": column 0";
             EXPECT_EQ(t->entryAt(b, 18, 6), 41) << k << ": the last column takes its own cell";
         }},
        {"none", "interp",
         [&](SurfaceZbufferPixels* t, RenderBuffer* b, const char* k) {
             monotonicRow(t, b, 2, 2, 18, 1, 41, k);
             EXPECT_EQ(t->entryAt(b, 2, 2), 1) << k;
             EXPECT_EQ(t->entryAt(b, 18, 2), 41) << k;
             EXPECT_EQ(t->entryAt(b, 10, 6), 21) << k << ": a column line of one colour";
         }},
    };
    for (int kind : kKinds)
        for (const Row& row : rows) {
            GObject* s = columnRamp(3, 3);
            setProp(s, "FaceColor", str(row.face));
            setProp(s, "EdgeColor", str(row.edge));
            black = surfaceData(s)->edgeColor.color;
            RenderBuffer* b = buffer(s, kind, kSize, kSize);
            surface_ZbufferRender(s, transform(s), b);
            const std::string what = std::string(kindName(kind)) + " face " + row.face + " edge " + row.edge;
            row.check(this, b, what.c_str());
            dump(b, "surface_" + std::string(row.face) + "_" + row.edge + (kind == kRenderBufferIndexed ? "_indexed" : ""));
        }
}

TEST_F(SurfaceZbufferPixels, TrueColourFacesAndEdges)
{
    // Cell (r, c): red r / 2, green c / 2, blue 1.
    GObject* s = surface(3, 3);
    const size_t dims[3] = {3, 3, 3};
    nxArray* c = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            nxGetPr(c)[r + 3 * k] = r / 2.0;
            nxGetPr(c)[9 + r + 3 * k] = k / 2.0;
            nxGetPr(c)[18 + r + 3 * k] = 1.0;
        }
    setProp(s, "CData", c);
    setProp(s, "EdgeColor", str("interp"));
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, kSize, kSize);
    surface_ZbufferRender(s, transform(s), b);
    dump(b, "surface_truecolour");
    EXPECT_EQ(rgbAt(b, 5, 7), zbPackRGB(0, 0, 1, &b->pixelFormat)) << "quad (0, 0) takes cell (0, 0)";
    EXPECT_EQ(rgbAt(b, 15, 13), zbPackRGB(0.5, 0.5, 1, &b->pixelFormat)) << "quad (1, 1) takes cell (1, 1)";
    // The interp column line at x = 10 runs from green 0.5 red 0 to red 1 at y = 18.
    int previous = -1;
    for (int y = 2; y <= 18; ++y) {
        const uint32_t p = rgbAt(b, 10, y);
        EXPECT_EQ(channel(b, p, 1), 127) << y;
        EXPECT_GE(channel(b, p, 0), previous) << y;
        previous = channel(b, p, 0);
    }
    EXPECT_EQ(channel(b, rgbAt(b, 10, 2), 0), 0);
    EXPECT_EQ(channel(b, rgbAt(b, 10, 18), 0), 255);
}

TEST_F(SurfaceZbufferPixels, MissingPointLeavesAHoleAndTheNeighboursKeepTheirEdges)
{
    for (int kind : kKinds) {
        GObject* s = columnRamp(4, 4);   // points at 2, 10, 18, 26
        RenderBuffer* b = buffer(s, kind, kSize, kSize);
        surface_ZbufferRender(s, transform(s, {}, {{1, 1}}), b);
        dump(b, std::string("surface_hole") + (kind == kRenderBufferIndexed ? "_indexed" : ""));
        const char* k = kindName(kind);
        const uint32_t black = colorPixel(b, surfaceData(s)->edgeColor.color);
        // The four quads around point (1, 1) = pixel (10, 10) are gone, with their inner lines.
        for (auto [x, y] : {std::pair{6, 5}, {14, 5}, {6, 14}, {14, 14}, {10, 10}, {10, 6}, {6, 10}})
            EXPECT_EQ(pixelAt(b, x, y), unset(b)) << k << " " << x << "," << y;
        EXPECT_EQ(entryAt(b, 22, 21), 41) << k << ": quad (2, 2)";
        // The hole's border: the lines of the neighbouring quads.
        for (int t = 2; t <= 18; ++t) {
            EXPECT_EQ(pixelAt(b, 18, t), black) << k << " column 18, y " << t;
            EXPECT_EQ(pixelAt(b, t, 18), black) << k << " row 18, x " << t;
        }
        EXPECT_EQ(pixelAt(b, 26, 6), black) << k << ": the outer border still there";
    }
}

TEST_F(SurfaceZbufferPixels, TexturesSampleTheirTexels)
{
    // One quad over pixels 2..18 and a 2-by-2 texture: each quarter shows its texel.
    GObject* s = surface(2, 2);
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "FaceColor", str("texturemap"));
    const size_t dims[3] = {2, 2, 3};
    nxArray* c = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    // (0, 0) red, (0, 1) green, (1, 0) blue, (1, 1) white.
    const double texel[2][2][3] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 1}}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k)
            for (int p = 0; p < 3; ++p)
                nxGetPr(c)[r + 2 * k + 4 * p] = texel[r][k][p];
    setProp(s, "CData", c);
    GridLayout g{2, 16, 2, 16, 1000};
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 20, 20);
    surface_ZbufferRender(s, transform(s, g), b);
    dump(b, "surface_texture");
    const std::pair<int, int> at[2][2] = {{{6, 4}, {14, 5}}, {{5, 14}, {13, 15}}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
            auto [x, y] = at[r][k];
            EXPECT_EQ(rgbAt(b, x, y), zbPackRGB(texel[r][k][0], texel[r][k][1], texel[r][k][2], &b->pixelFormat))
                << "texel " << r << "," << k;
        }
}

TEST_F(SurfaceZbufferPixels, IndexedBufferOnAnEmulatedPaletteDisplay)
{
    wmSetScreenDepthForTest(8);
    struct Row {
        const char* face;
        const char* edge;
    } rows[] = {{"flat", "flat"}, {"interp", "black"}, {"texturemap", "none"}};
    for (const Row& row : rows) {
        GObject* s = columnRamp(3, 3);
        setProp(s, "FaceColor", str(row.face));
        setProp(s, "EdgeColor", str(row.edge));
        setProp(s, "LineWidth", num({2}));   // at least 2 pixels: flat edges over flat faces are drawn
        RenderBuffer* b = buffer(s, kRenderBufferIndexed, kSize, kSize);
        surface_ZbufferRender(s, transform(s), b);
        dump(b, std::string("surface_palette_") + row.face);
        const std::string face = row.face;
        if (face == "flat") {
            EXPECT_EQ(entryAt(b, 6, 5), 1);
            EXPECT_EQ(entryAt(b, 14, 6), 21);
            EXPECT_EQ(entryAt(b, 14, 2), 21) << "a flat edge in its cell's colour";
        } else if (face == "interp") {
            EXPECT_LE(entryAt(b, 4, 6), 7);
            EXPECT_GE(entryAt(b, 16, 6), 33);
            EXPECT_LE(entryAt(b, 16, 6), 41);
            EXPECT_EQ(indexAt(b, 6, 2), colorPixel(b, surfaceData(s)->edgeColor.color)) << "the black edge";
        } else {
            // Indexed CData in an indexed buffer: an index texture of 3 by 3 texels over the 2 by 2 quads.
            EXPECT_EQ(entryAt(b, 3, 3), 1) << "texel (0, 0)";
            EXPECT_EQ(entryAt(b, 17, 17), 41) << "texel (2, 2)";
        }
    }
}

} // namespace
