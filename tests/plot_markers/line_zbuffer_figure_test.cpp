// A line with markers in a figure drawn by the Z-buffer renderer: the line and
// its markers reach the window's surface at the pixels the painters drawing of
// the same line covers (data (x, y) at pixel (20 + x, 130 - y)), within a pixel.
#include "objects/builtins.h"
#include "plot_line/line_support.h"

namespace {

class LineZbufferFigure : public LineDrawTest {
protected:
    void drawnow() { backbuffer::drawnow(figure); }
    // Whether the colour is at (x, y) or one of its eight neighbours.
    bool near(int x, int y, long colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (px(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
};

TEST_F(LineZbufferFigure, TheLineAndItsMarkersAppearAfterDrawnow)
{
    setProp(figure, "Renderer", str("zbuffer"));
    ASSERT_EQ(get_figure_RendererMode(figure), 0) << "manual";
    callLine({col({10, 100}), col({20, 20}), str("Color"), num({1, 0, 0})});
    // "+" of size 6 at 96 pixels per inch: half size trunc(4) = 4.
    callLine({col({40}), col({60}), str("Color"), num({1, 0, 0}), str("Marker"), str("+")});
    // "o" with a blue face: the disc's middle is blue.
    callLine({col({120}), col({60}), str("Color"), num({1, 0, 0}), str("Marker"), str("o"), str("MarkerFaceColor"),
              num({0, 0, 1})});
    drawnow();
    dump("line_zbuffer_figure");

    // The segment: row 110 from column 30 to 120, as painters draws it.
    for (int x = 31; x <= 119; ++x)
        EXPECT_TRUE(near(x, 110, kRed)) << x;
    EXPECT_EQ(px(27, 110), kWhite);
    EXPECT_EQ(px(123, 110), kWhite);
    EXPECT_EQ(px(75, 105), kWhite);
    EXPECT_EQ(px(75, 115), kWhite);

    int cx = 0, cy = 0;
    pixelOf(40, 60, &cx, &cy);
    for (int k = -4; k <= 4; ++k) {
        EXPECT_TRUE(near(cx + k, cy, kRed)) << "horizontal stroke " << k;
        EXPECT_TRUE(near(cx, cy + k, kRed)) << "vertical stroke " << k;
    }
    EXPECT_EQ(px(cx + 3, cy + 3), kWhite) << "between the strokes";
    EXPECT_EQ(px(cx + 7, cy), kWhite) << "past the half size";

    pixelOf(120, 60, &cx, &cy);
    EXPECT_EQ(px(cx, cy), kBlue) << "the face";
    EXPECT_TRUE(near(cx + 4, cy, kRed)) << "the circle";
    EXPECT_TRUE(near(cx, cy - 4, kRed));
    EXPECT_EQ(px(cx + 7, cy), kWhite);
}

} // namespace
