// Surfaces in figures drawn by the Z-buffer renderer, read back pixel by
// pixel: a lit ridge is brighter on the side that faces the light under
// every face lighting, an interpolated-colour surface shows its colormap's
// entries, a texture-mapped surface with 8-bit RGB CData shows 255 as full
// intensity and its last column's texels, and a mesh keeps its lines on the
// plot box's four edges.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "surface_zbuffer_support.h"

namespace {

class SurfaceLitPicture : public SurfaceZbufferTest {
protected:
    void SetUp() override
    {
        SurfaceZbufferTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
    }
    // A white 160 x 120 zbuffer figure.
    GObject* figure()
    {
        fFigure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 160, 120}), str("Color"),
                              num({1, 1, 1}), str("Renderer"), str("zbuffer")});
        return fFigure;
    }
    void drawnow() { backbuffer::drawnow(fFigure); }
    long pixel(int x, int y) { return redrawSurfacePixel(gf_window(fFigure), x, y); }
    void dump(const char* name) { backbuffer::dump(gf_window(fFigure), 160, 120, std::string(name) + ".png"); }
    // The device points of the surface's last drawing.
    const PixelPoint* points(GObject* s)
    {
        GOTransformResult* r = surface_Transform(s, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        return r ? static_cast<const PixelPoint*>(r->points) : nullptr;
    }
    // A point a fraction (fx, fy) of the way across quad (i, j) of an m-row
    // surface, from corner (i, j) toward (i + 1, j + 1).
    static std::pair<int, int> inQuad(const PixelPoint* p, int m, int i, int j, double fx, double fy)
    {
        const PixelPoint &a = p[i + j * m], &b = p[(i + 1) + (j + 1) * m];
        return {static_cast<int>(a.x + fx * (b.x - a.x)), static_cast<int>(a.y + fy * (b.y - a.y))};
    }
    void addLight(std::initializer_list<double> position)
    {
        nxArray* out[1] = {nullptr};
        nxArray* args[2] = {str("Position"), num(position)};
        nxCallGateway(pxLight, 1, out, 2, args);
        nxDestroyArray(out[0]);
    }
    static int red(long c) { return static_cast<int>((c >> 16) & 0xFF); }

    GObject* fFigure = nullptr;
};

// A ridge along y seen from above: the left half rises toward +x (its normal
// leans to -x), the right half falls (leans to +x); the light from [1 0 1].
TEST_F(SurfaceLitPicture, RidgeIsBrighterOnTheSideFacingTheLight)
{
    figure();
    setProp(fFigure, "Color", num({0, 0, 0}));   // a highlight may be white
    GObject* s = callSurface({num({0, 1, 2}), num({0, 1}), grid(2, 3, {0, 1, 0, 0, 1, 0})});
    GObject* axes = goParentObject(s);
    setProp(axes, "Visible", str("off"));
    setProp(axes, "DataAspectRatio", num({1, 1, 1}));
    setProp(s, "FaceColor", num({0.5, 0.5, 0.5}));
    setProp(s, "EdgeColor", str("none"));
    addLight({1, 0, 1});
    for (const char* mode : {"flat", "gouraud", "phong", "none"}) {
        setProp(s, "FaceLighting", str(mode));
        drawnow();
        // Unlit faces put no light in effect.
        ASSERT_EQ(get_axis_lightList(axes)->count, std::string(mode) == "none" ? 0 : 1) << mode;
        const PixelPoint* p = points(s);
        ASSERT_NE(p, nullptr);
        dump((std::string("lit_ridge_") + mode).c_str());
        // Mirrored probes, at mid-height: a fraction f across the left half
        // and as far from the ridge across the right half.
        for (double f : {0.25, 0.5, 0.75}) {
            const auto [lx, ly] = inQuad(p, 2, 0, 0, f, 0.5);
            const auto [rx, ry] = inQuad(p, 2, 0, 1, 1 - f, 0.5);
            const long left = pixel(lx, ly), right = pixel(rx, ry);
            ASSERT_GT(left, 0) << mode << ": the left half is drawn at " << lx << "," << ly;
            ASSERT_GT(right, 0) << mode << ": the right half is drawn at " << rx << "," << ry;
            if (std::string(mode) == "none") {
                EXPECT_EQ(left, right) << "unlit: one grey on both halves";
                EXPECT_NEAR(red(left), 127.5, 1.0);
            } else {
                EXPECT_GT(red(right), red(left) + 10) << mode << " at " << f << ": " << red(right) << " vs " << red(left);
            }
        }
    }
}

// FaceColor "interp" over indexed CData: the colours come from the colormap.
// The left quad's corners are all index 1 (entry 0); the right quad's run
// from 1 to 8 across it, so a row through it steps up through the entries.
TEST_F(SurfaceLitPicture, InterpolatedColourSurfaceShowsItsColormapEntries)
{
    figure();
    std::vector<double> map(24);
    for (int k = 0; k < 8; ++k) {
        map[k] = k / 7.0;         // red rises
        map[8 + k] = 0.25;        // green fixed
        map[16 + k] = 1 - k / 7.0;   // blue falls
    }
    setProp(fFigure, "Colormap", num(map, 8));
    GObject* s = callSurface({grid(2, 3, {})});
    setProp(goParentObject(s), "Visible", str("off"));
    setProp(s, "FaceColor", str("interp"));
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "CDataMapping", str("direct"));
    setProp(s, "CData", grid(2, 3, {1, 1, 8, 1, 1, 8}));
    drawnow();
    dump("interp_surface");
    const PixelPoint* p = points(s);
    ASSERT_NE(p, nullptr);
    // The entries as the buffer packs them.
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 1, 1);
    std::set<long> entries;
    for (int k = 0; k < 8; ++k)
        entries.insert(static_cast<long>(mapPixel(s, b, k)));
    const long first = static_cast<long>(mapPixel(s, b, 0));
    // The left quad: entry 0 everywhere.
    for (double f : {0.2, 0.5, 0.8}) {
        const auto [x, y] = inQuad(p, 2, 0, 0, f, 0.5);
        EXPECT_EQ(pixel(x, y), first) << x << "," << y;
    }
    // The right quad along its middle row: every pixel an entry, never going back, from low to high.
    const auto [x0, y] = inQuad(p, 2, 0, 1, 0.02, 0.5);
    const auto [x1, unused] = inQuad(p, 2, 0, 1, 0.98, 0.5);
    (void)unused;
    ASSERT_GT(x1 - x0, 20);
    int last = -1;
    std::set<long> seen;
    for (int x = x0; x <= x1; ++x) {
        const long c = pixel(x, y);
        ASSERT_TRUE(entries.count(c)) << std::hex << c << " at " << std::dec << x;
        EXPECT_GE(red(c), last) << x;
        last = red(c);
        seen.insert(c);
    }
    EXPECT_GE(seen.size(), 7u) << "the row passes through the entries";
}

// FaceColor "texturemap" with 8-bit RGB CData of 2 rows and 3 columns on one
// quad: 255 is full intensity, and the right edge shows the last column.
TEST_F(SurfaceLitPicture, TextureMappedSurfaceShowsFullIntensityAndItsLastColumn)
{
    figure();
    GObject* s = callSurface({grid(2, 2, {})});
    setProp(goParentObject(s), "Visible", str("off"));
    setProp(s, "FaceColor", str("texturemap"));
    setProp(s, "EdgeColor", str("none"));
    // Row 1: red, green, blue; row 2: yellow, magenta, cyan.
    const long texel[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFF00, 0xFF00FF, 0x00FFFF}};
    const size_t dims[3] = {2, 3, 3};
    nxArray* c = nxCreateNumericArray(3, dims, nxUINT8_CLASS);
    auto* bytes = static_cast<uint8_t*>(nxGetData(c));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                bytes[i + 2 * j + 6 * k] = static_cast<uint8_t>((texel[i][j] >> (16 - 8 * k)) & 0xFF);
    setProp(s, "CData", c);
    drawnow();
    dump("texture_surface");
    const PixelPoint* p = points(s);
    ASSERT_NE(p, nullptr);
    // The quad's rows run from data row 1 (corner (0, 0)) to row 2.
    for (int row = 0; row < 2; ++row) {
        const double fy = row == 0 ? 0.25 : 0.75;
        for (int col = 0; col < 3; ++col) {
            const double fx = col == 0 ? 0.1 : (col == 1 ? 0.5 : 0.9);
            const auto [x, y] = inQuad(p, 2, 0, 0, fx, fy);
            EXPECT_EQ(pixel(x, y), texel[row][col]) << std::hex << "texel " << row << "," << col << " at " << std::dec
                                                    << x << "," << y;
        }
        // The last drawn column of the quad still reads the last texel column.
        const auto [xr, yr] = inQuad(p, 2, 0, 0, 1.0, fy);
        int x = xr;
        while (x > 0 && pixel(x, yr) == 0xFFFFFFL)
            --x;
        EXPECT_EQ(pixel(x, yr), texel[row][2]) << "the right edge at " << x << "," << yr;
    }
}

// A 3-by-3 mesh filling the plot box of a 2-D axes: its outer lines lie on
// the box's four edges. The render buffer clips lines to pixel centres, so the
// left and top ones, within half a pixel of the clip, are left out, while the
// right and bottom ones (the box is one pixel wider there) are drawn, lit or not.
TEST_F(SurfaceLitPicture, MeshLinesOnThePlotBoxEdgesFollowTheHalfPixelClip)
{
    for (bool lit : {false, true}) {
        figure();
        GObject* s = callSurface({grid(3, 3, {})});
        GObject* axes = goParentObject(s);
        setProp(axes, "Visible", str("off"));
        setProp(s, "FaceColor", str("none"));
        setProp(s, "EdgeColor", num({1, 0, 0}));
        if (lit) {
            setProp(s, "EdgeLighting", str("flat"));
            addLight({0, 0, 1});
        }
        drawnow();
        dump(lit ? "mesh_edges_lit" : "mesh_edges");
        const Rect box = get_axis_smallbounds(axes);
        const PixelPoint* p = points(s);
        ASSERT_NE(p, nullptr);
        // The corners are on the box: left and top its first column and row.
        EXPECT_EQ(static_cast<int>(p[0].x), box.left);
        EXPECT_EQ(static_cast<int>(p[8].y), box.top);
        auto drawn = [&](int x, int y) { return pixel(x, y) != 0xFFFFFFL && pixel(x, y) >= 0; };
        const int midX = (box.left + box.right) / 2 + 3, midY = (box.top + box.bottom) / 2 + 3;
        const int leftX = static_cast<int>(p[0].x), rightX = static_cast<int>(p[6].x);
        const int bottomY = static_cast<int>(p[0].y), topY = static_cast<int>(p[2].y);
        EXPECT_FALSE(drawn(leftX, midY)) << (lit ? "lit " : "") << "left edge, column " << leftX;
        EXPECT_TRUE(drawn(rightX, midY)) << (lit ? "lit " : "") << "right edge, column " << rightX;
        EXPECT_FALSE(drawn(midX, topY)) << (lit ? "lit " : "") << "top edge, row " << topY;
        EXPECT_TRUE(drawn(midX, bottomY)) << (lit ? "lit " : "") << "bottom edge, row " << bottomY;
        EXPECT_FALSE(drawn(leftX - 1, midY)) << "nothing left of the box";
        EXPECT_FALSE(drawn(midX, topY - 1)) << "nothing above the box";
    }
}

} // namespace
