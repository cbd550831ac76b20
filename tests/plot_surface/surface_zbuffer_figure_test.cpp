// A surface in a figure drawn by the Z-buffer renderer: a 3-by-3 flat surface
// over a 3-D axes shows each quad in its cell's colour and the black mesh
// lines between them, at the pixels its own device points decide.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "surface_zbuffer_support.h"

namespace {

class SurfaceZbufferFigure : public SurfaceFigureTest {};

// The four colormap entries of the test, as 0xRRGGBB.
const long kEntries[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

TEST_F(SurfaceZbufferFigure, FlatSurfaceOverA3DAxesShowsItsFacesAndBlackEdges)
{
    GObject* figure = colormapFigure("zbuffer");
    // Z rises along the rows so that the quads are not edge-on.
    GObject* s = callSurface({grid(3, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2})});
    GObject* axes = goParentObject(s);
    setProp(axes, "View", num({-37.5, 30}));
    setProp(axes, "Color", num({1, 1, 1}));
    setProp(s, "CDataMapping", str("direct"));
    setProp(s, "CData", grid(3, 3, {1, 2, 3, 4, 1, 2, 3, 4, 1}));   // entries 0 1 / 3 0
    drawnow(figure);

    WindowRecord* w = gf_window(figure);
    GOTransformResult* r = surface_Transform(s, -1, nullptr);
    ASSERT_NE(r, nullptr);
    fResults.push_back(r);
    const auto* p = static_cast<const PixelPoint*>(r->points);
    auto at = [&](int i, int j) { return p[i + 3 * j]; };
    backbuffer::dump(w, 240, 200, "surface_figure.png");

    // Each quad's middle in its cell's colour.
    const int cell[2][2] = {{0, 1}, {3, 0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double x = 0, y = 0;
            for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                x += at(i + di, j + dj).x / 4;
                y += at(i + di, j + dj).y / 4;
            }
            EXPECT_EQ(redrawSurfacePixel(w, static_cast<int>(x), static_cast<int>(y)), kEntries[cell[i][j]])
                << "quad " << i << "," << j << " at " << x << "," << y;
        }
    // The middle of each inner mesh line is black (the pixel on the line, or
    // its neighbour across it).
    auto blackNear = [&](PixelPoint a, PixelPoint b) {
        const double x = std::round((std::round(a.x) + std::round(b.x)) / 2);
        const double y = std::round((std::round(a.y) + std::round(b.y)) / 2);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (redrawSurfacePixel(w, static_cast<int>(x) + dx, static_cast<int>(y) + dy) == 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(blackNear(at(1, 0), at(1, 1))) << "row line of row 1";
    EXPECT_TRUE(blackNear(at(1, 1), at(1, 2))) << "row line of row 1";
    EXPECT_TRUE(blackNear(at(0, 1), at(1, 1))) << "column line of column 1";
    EXPECT_TRUE(blackNear(at(1, 1), at(2, 1))) << "column line of column 1";
    EXPECT_TRUE(blackNear(at(2, 0), at(2, 1))) << "the last row";
    EXPECT_TRUE(blackNear(at(0, 2), at(1, 2))) << "the last column";
    // Off the lines, a quad has no black pixel next to its middle.
    double x = 0, y = 0;
    for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        x += at(di, dj).x / 4;
        y += at(di, dj).y / 4;
    }
    EXPECT_FALSE(blackNear(PixelPoint{x, y, 0}, PixelPoint{x, y, 0})) << "quad (0, 0) middle";
}

} // namespace
