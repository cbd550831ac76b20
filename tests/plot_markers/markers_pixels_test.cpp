// Lines and markers on small buffers through the real slots: dashes across
// joints, the nearer of two crossing lines, markers whose centre lies just
// inside the clip drawn whole past it (both buffer kinds, the indexed one on an
// emulated palette display), "o" filled and outlined, and the "." disc.
#include <set>

#include "markers_support.h"
#include "render/zbuffer/zb_line.h"

namespace {

// Draws lines and markers into small buffers and compares the resulting pixels with pictures
// written as text. Each test builds a line, hands it device points directly, renders through
// curve_ZbufferRender or RenderBufferDrawMarkers, and reads the buffer back. Expected pixel values
// are looked up per buffer, because the same colour is stored differently in true colour and
// indexed buffers. The marker tests run on both kinds and switch the emulated screen depth to 8
// for the indexed one; the fixture's TearDown resets it.
class ZbMarkersPixels : public ZbMarkersTest {};
// Line tests on the same fixture, kept under their own suite name.
class LineZbufferPixels : public ZbMarkersTest {};

// True colour comes first: the circle test sets the screen depth to 8 only on reaching the indexed
// kind, and the setting then lasts until TearDown.
const int kKinds[] = {kRenderBufferTrueColor, kRenderBufferIndexed};
const char* kindName(int kind) { return kind == kRenderBufferIndexed ? "indexed" : "true colour"; }

TEST_F(LineZbufferPixels, DashesKeepTheirPhaseAcrossJoints)
{
    GObject* l = line({{"LineStyle", str("--")}});
    RenderBuffer* b = buffer(kRenderBufferTrueColor, 32, 5);
    // Three segments with joints at x = 9 and x = 23. The expected row takes each bit from x %
    // period, counted from the first point, so a phase restarted at a joint would shift the dashes
    // and fail.
    curve_ZbufferRender(l, points(l, {{0, 2, 10}, {9, 2, 10}, {23, 2, 10}, {30, 2, 10}}), b);
    dump(b, "line_dashes");
    const DashPattern& dash = lineStylePatterns[1];
    std::string expected;
    for (int x = 0; x < 32; ++x)
        expected += x <= 30 && ((dash.mask >> (x % dash.period)) & 1u) ? '#' : '.';
    const std::string rows = picture(b, {{rgbPixel(b, 1, 0, 0), '#'}});
    const std::string empty(32, '.');
    EXPECT_EQ(rows, empty + "\n" + empty + "\n" + expected + "\n" + empty + "\n" + empty + "\n");
}

TEST_F(LineZbufferPixels, TheNearerOfTwoCrossingLinesWins)
{
    // Both drawing orders must give the same picture, which shows that depth decides and not the
    // order of the calls. The smaller depth is nearer, so 100 beats 500 at the crossing (5, 5).
    for (bool nearFirst : {true, false}) {
        GObject* far = line();
        GObject* near = line({{"Color", num({0, 0, 1})}});
        RenderBuffer* b = buffer(kRenderBufferTrueColor, 11, 11);
        GOTransformResult* farPoints = points(far, {{0, 5, 500}, {10, 5, 500}});
        GOTransformResult* nearPoints = points(near, {{5, 0, 100}, {5, 10, 100}});
        if (nearFirst) {
            curve_ZbufferRender(near, nearPoints, b);
            curve_ZbufferRender(far, farPoints, b);
        } else {
            curve_ZbufferRender(far, farPoints, b);
            curve_ZbufferRender(near, nearPoints, b);
        }
        const uint32_t red = rgbPixel(b, 1, 0, 0), blue = rgbPixel(b, 0, 0, 1);
        EXPECT_EQ(pixelAt(b, 5, 5), blue) << "near drawn first: " << nearFirst;
        EXPECT_EQ(pixelAt(b, 4, 5), red);
        EXPECT_EQ(pixelAt(b, 6, 5), red);
        EXPECT_EQ(pixelAt(b, 5, 4), blue);
        // The stored depth must be the near line's too: a right colour over a stale 500 would let
        // a later, farther line show through.
        EXPECT_EQ(b->depthBuffer[5 * 11 + 5], 100u);
    }
}

TEST_F(LineZbufferPixels, ARunOfOneIsOnePixelAndGapsBreakTheLine)
{
    GObject* l = line();
    RenderBuffer* b = buffer(kRenderBufferTrueColor, 12, 3);
    // The gap splits the points into a run of one at x = 1 and a run from x = 4 to x = 10, seven
    // pixels with both ends drawn. Nothing may join x = 1 to x = 4.
    curve_ZbufferRender(l, points(l, {{1, 1, 5}, {kInvalidPixel, 0, 0}, {4, 1, 5}, {10, 1, 5}}), b);
    EXPECT_EQ(picture(b, {{rgbPixel(b, 1, 0, 0), '#'}}), "............\n.#..#######.\n............\n");
}

// Markers centred on the clip's top-left corner (8, 8), size 8 (h 4, d 2),
// face blue and edge red, with the clip {8, 8, 16, 16} on a 20-by-20 buffer.
TEST_F(ZbMarkersPixels, CentresJustInsideTheClipAreDrawnWhole)
{
    wmSetScreenDepthForTest(8);   // the indexed buffer on an emulated palette display
    struct Row {
        const char* marker;
        std::vector<std::string> picture;   // rows 4..12, columns 4..12 ('#' edge, 'o' face)
    };
    const std::vector<Row> rows = {
        {"+",
         {"....#....", "....#....", "....#....", "....#....", "#########", "....#....", "....#....", "....#....",
          "....#...."}},
        {"x",
         {".........", ".........", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..", ".........",
          "........."}},
        {"square",
         {"#########", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#",
          "#########"}},
    };
    for (int kind : kKinds) {
        for (const Row& row : rows) {
            GObject* l = line({{"Marker", str(row.marker)}, {"MarkerSize", num({8})},
                               {"MarkerFaceColor", num({0, 0, 1})}});
            RenderBuffer* b = buffer(kind, 20, 20);
            const Rect clip{8, 8, 16, 16};
            RenderBufferSetClipRect(b, &clip);
            // Only the first centre is inside the clip. The others miss it by a little: 7.9 is
            // left of 8, 7.5 above 8 and 16.5 right of 16. Rounding 7.9 to 8 before the clip test
            // would draw a second marker and break the picture.
            markers(l, points(l, {{8, 8, 50}, {7.9, 12, 50}, {12, 7.5, 50}, {16.5, 12, 50}}), b);
            dump(b, std::string("marker_clip_") + row.marker + "_" + (kind == kRenderBufferIndexed ? "i" : "rgb"));
            std::string expected;
            for (int y = 0; y < 20; ++y) {
                // Places the 9-by-9 picture at (4, 4), which is the centre 8 less the half size 4;
                // pixel (8, 8) reads picture[4][4]. Everything outside that window must stay
                // unset, so stray pixels fail as well.
                for (int x = 0; x < 20; ++x)
                    expected += x >= 4 && x <= 12 && y >= 4 && y <= 12 ? row.picture[y - 4][x - 4] : '.';
                expected += '\n';
            }
            EXPECT_EQ(picture(b, {{rgbPixel(b, 1, 0, 0), '#'}, {rgbPixel(b, 0, 0, 1), 'o'}}), expected)
                << row.marker << ", " << kindName(kind);
        }
    }
}

TEST_F(ZbMarkersPixels, AHexagramJustInsideTheClipReachesPastIt)
{
    wmSetScreenDepthForTest(8);
    for (int kind : kKinds) {
        GObject* l = line({{"Marker", str("hexagram")}, {"MarkerSize", num({16})},
                           {"MarkerFaceColor", num({0, 0, 1})}});
        RenderBuffer* b = buffer(kind, 30, 30);
        const Rect clip{12, 12, 20, 20};
        RenderBufferSetClipRect(b, &clip);
        markers(l, points(l, {{12, 12, 50}}), b);
        dump(b, std::string("marker_hexagram_") + (kind == kRenderBufferIndexed ? "i" : "rgb"));
        const uint32_t red = rgbPixel(b, 1, 0, 0), blue = rgbPixel(b, 0, 0, 1);
        // Half of size 16 is 8, so the tips lie at y = 12 - 8 = 4 and y = 12 + 8 = 20.
        EXPECT_EQ(pixelAt(b, 12, 4), red) << kindName(kind) << ": the top tip, past the clip";
        EXPECT_EQ(pixelAt(b, 12, 20), red) << "the bottom tip";
        EXPECT_EQ(pixelAt(b, 12, 12), blue) << "the core";
        // Left of the clip, as the next one is above it: the face has to be filled there too, not
        // just the outline.
        EXPECT_EQ(pixelAt(b, 9, 12), blue);
        EXPECT_EQ(pixelAt(b, 12, 9), blue);
        int outside = 0, past = 0, other = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                const uint32_t p = pixelAt(b, x, y);
                if (p == unset(b))
                    continue;
                // Counts drawn pixels that are neither edge nor face colour, then those beyond the
                // square 4..20 around the centre, then those left of or above the clip.
                other += p != red && p != blue;
                outside += x < 4 || x > 20 || y < 4 || y > 20;
                past += x < 12 || y < 12;
            }
        EXPECT_EQ(other, 0) << kindName(kind);
        EXPECT_EQ(outside, 0) << "within the half size 8 of the centre";
        EXPECT_GT(past, 40) << "most of the star lies left of or above the clip";
    }
}

TEST_F(ZbMarkersPixels, CircleFilledAndOutlinedAndTheDotDisc)
{
    for (int kind : kKinds) {
        if (kind == kRenderBufferIndexed)
            wmSetScreenDepthForTest(8);
        // "o" of size 6: the disc of radius 3 under the circle of radius 3.
        GObject* o = line({{"Marker", str("o")}, {"MarkerFaceColor", num({0, 0, 1})}});
        RenderBuffer* b = buffer(kind, 12, 12);
        markers(o, points(o, {{5, 5, 50}}), b);
        dump(b, std::string("marker_o_") + (kind == kRenderBufferIndexed ? "i" : "rgb"));
        const uint32_t red = rgbPixel(b, 1, 0, 0), blue = rgbPixel(b, 0, 0, 1);
        // The edge goes over the face, so the rim is red with blue only inside. Radius 3 around
        // (5, 5) covers columns and rows 2 to 8.
        EXPECT_EQ(picture(b, {{red, '#'}, {blue, 'o'}}),
                  "............\n"
                  "............\n"
                  "....###.....\n"
                  "...#ooo#....\n"
                  "..#ooooo#...\n"
                  "..#ooooo#...\n"
                  "..#ooooo#...\n"
                  "...#ooo#....\n"
                  "....###.....\n"
                  "............\n"
                  "............\n"
                  "............\n")
            << kindName(kind);
        // "." of size 12: a disc of radius 1.5 in the edge colour (the ring worker's 13 pixels).
        GObject* dot = line({{"Marker", str(".")}, {"MarkerSize", num({12})}});
        RenderBuffer* d = buffer(kind, 7, 7);
        markers(dot, points(dot, {{3, 3, 50}}), d);
        // Rows of 1, 3, 5, 3 and 1 pixels make the 13, reaching two pixels from the centre (3, 3)
        // although the radius is 1.5.
        EXPECT_EQ(picture(d, {{rgbPixel(d, 1, 0, 0), '#'}}),
                  ".......\n"
                  "...#...\n"
                  "..###..\n"
                  ".#####.\n"
                  "..###..\n"
                  "...#...\n"
                  ".......\n")
            << kindName(kind);
    }
}

} // namespace
