// Markers of lines: each of the 13 kinds drawn at one point with its face and
// edge colours ("auto" resolved), the marker outlines and hit territory of the
// drawing stand-in, and exclusive-or markers that undo themselves.
#include <cmath>
#include <string>

#include "line_support.h"
#include "platform/wm/markers.h"
#include "platform/wm/window_record.h"

namespace {

// Colours are written as px reads them back, red in the high byte: num({0, 0, 1}) is read as
// 0x0000FF.
constexpr long kFace = 0x0000FF;   // blue
constexpr long kEdge = 0xFF0000;   // red

struct Probe {
    int dx, dy;
    long colour;
};

class LineMarkers : public LineDrawTest {
public:
    // One marker at data (80, 55): pixel (100, 75). MarkerSize 6 at 96 pixels
    // per inch is 8 pixels: half size 4, diagonal half extent 2.
    GObject* marker(const char* kind, std::vector<nxArray*> pairs = {})
    {
        // A test's own pairs go behind these defaults, and a name given twice takes its later
        // value. The test of "auto" colours relies on that order to replace the black Color, the
        // red edge and the blue face.
        std::vector<nxArray*> args{num({80}), num({55}), str("LineStyle"), str("none"), str("Marker"), str(kind),
                                   str("Color"), num({0, 0, 0}), str("MarkerEdgeColor"), num({1, 0, 0}),
                                   str("MarkerFaceColor"), num({0, 0, 1})};
        args.insert(args.end(), pairs.begin(), pairs.end());
        return callLine(args);
    }
    // Window rows grow downwards, so a positive dy is below the centre: the tip of "v" is probed
    // at (0, 4), that of "^" at (0, -4).
    long at(int dx, int dy) const { return px(100 + dx, 75 + dy); }
};

TEST_F(LineMarkers, EachKindDrawsItsFaceAndEdge)
{
    // Straight strokes reach 4 pixels but diagonal ones stop at 2, so "x" colours (2, 2) and
    // leaves (4, 0) white, and "*" leaves (3, 3) white.
    const struct {
        const char* kind;
        std::vector<Probe> probes;
    } rows[] = {
        {"+", {{0, 0, kEdge}, {4, 0, kEdge}, {-4, 0, kEdge}, {0, 4, kEdge}, {0, -4, kEdge}, {5, 0, kWhite},
               {1, 1, kWhite}}},
        {"o", {{0, 0, kFace}, {2, 1, kFace}, {4, 0, kEdge}, {0, -4, kEdge}, {-4, 0, kEdge}, {6, 0, kWhite}}},
        {"*", {{4, 0, kEdge}, {0, 4, kEdge}, {2, 2, kEdge}, {-2, 2, kEdge}, {3, 3, kWhite}}},
        {".", {{0, 0, kEdge}, {1, 1, kEdge}, {2, 0, kWhite}}},
        {"x", {{0, 0, kEdge}, {2, 2, kEdge}, {-2, -2, kEdge}, {2, -2, kEdge}, {4, 0, kWhite}}},
        {"square", {{0, 0, kFace}, {3, 3, kFace}, {-4, -4, kEdge}, {4, 4, kEdge}, {4, 0, kEdge}, {5, 0, kWhite}}},
        {"diamond", {{0, 0, kFace}, {0, -4, kEdge}, {4, 0, kEdge}, {0, 4, kEdge}, {3, 3, kWhite}}},
        {"v", {{0, 0, kFace}, {0, -4, kEdge}, {0, 4, kEdge}, {3, 3, kWhite}}},
        {"^", {{0, 0, kFace}, {0, 4, kEdge}, {0, -4, kEdge}, {3, -3, kWhite}}},
        {">", {{0, 0, kFace}, {4, 0, kEdge}, {-4, 0, kEdge}, {3, -3, kWhite}}},
        {"<", {{0, 0, kFace}, {-4, 0, kEdge}, {4, 0, kEdge}, {-3, -3, kWhite}}},
        {"pentagram", {{0, 0, kFace}, {0, -4, kEdge}, {0, 5, kWhite}}},
        {"hexagram", {{0, 0, kFace}, {0, -4, kEdge}, {0, 4, kEdge}}},
        {"none", {{0, 0, kWhite}, {4, 0, kWhite}}},
    };
    for (const auto& r : rows) {
        GObject* h = marker(r.kind);
        draw();
        dump((std::string("marker_") + r.kind).c_str());
        for (const Probe& p : r.probes)
            EXPECT_EQ(at(p.dx, p.dy), p.colour) << r.kind << " at " << p.dx << "," << p.dy;
        // A marker left in the axes would be drawn again with the next one, and the "none" row
        // would then find coloured pixels.
        oxdDeleteObject(h);
    }
}

TEST_F(LineMarkers, AutoColoursComeFromTheLineTheAxesAndTheFigure)
{
    GObject* h = marker("o", {str("MarkerEdgeColor"), str("auto"), str("MarkerFaceColor"), str("auto"), str("Color"),
                              num({1, 0, 0})});
    setProp(axes, "Color", num({0, 1, 0}));
    draw();
    EXPECT_EQ(at(0, 0), 0x00FF00);   // the axes' Color
    EXPECT_EQ(at(4, 0), kRed);       // the line's Color
    // With the axes' Color at "none", an "auto" face falls through to the figure's Color, here
    // cyan.
    setProp(axes, "Color", str("none"));
    setProp(figure, "Color", num({0, 1, 1}));
    draw();
    EXPECT_EQ(at(0, 0), 0x00FFFF);   // the figure's background
    // An edge of "none": a "+" (no face) draws nothing.
    oxdDeleteObject(h);
    marker("+", {str("MarkerEdgeColor"), str("none")});
    draw();
    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(at(4, 0), kWhite);
}

TEST_F(LineMarkers, AHugeMarkerCoversTheWindowInBoundedWork)
{
    // At 96/72 pixels per point the square is about 133333 pixels wide and its edge about 6667, so
    // the edge lies far outside the window and all three probes see the face.
    marker("square", {str("MarkerSize"), num({100000}), str("LineWidth"), num({5000})});
    draw();
    EXPECT_EQ(at(0, 0), kFace);
    EXPECT_EQ(px(2, 2), kFace);
    EXPECT_EQ(px(kWidth - 1, kHeight - 1), kFace);
}

TEST_F(LineMarkers, ExclusiveOrMarkersUndoThemselves)
{
    paintWhite();
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0, 0, 1);
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    // The first two centres are 4 pixels apart, so their markers overlap: pixels hit more than
    // once within a call must also come back after the second, identical call.
    const double points[3][3] = {{100, 75, 0}, {104, 75, 0}, {60, 40, 0}};
    for (int kind = 0; kind <= 12; ++kind) {
        wm_SetDrawMode(window, wmDRAW_XOR, white);
        wm_SetLineMarker(window, kind);
        wm_SetMarkerSize(window, 10);
        wm_SetLineMarkerFillColor(window, blue);
        wm_SetLineMarkerFrameColor(window, blue);
        auto changed = [&] {
            int n = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    n += px(x, y) != kWhite;
            return n;
        };
        wm_DrawMarkers(window, points, 3);
        EXPECT_GT(changed(), 0) << kind;
        wm_DrawMarkers(window, points, 3);
        wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
        EXPECT_EQ(changed(), 0) << kind;
    }
    destroy_ColorPtr(blue);
    destroy_ColorPtr(white);
}

TEST(LineMarkerGeometry, OutlinesHaveTheirPointsAndStarsTheirTips)
{
    // Indexed by kind number: kinds 0 to 4 and 13 have no outline, 5 and 6 have four corners, 7 to
    // 10 three, and the stars two points per tip, 2 * 5 and 2 * 6.
    const int counts[14] = {0, 0, 0, 0, 0, 4, 4, 3, 3, 3, 3, 10, 12, 0};
    for (int kind = 0; kind < 14; ++kind) {
        MarkerPoly p;
        geoGetMarkerPoly(kind, 10, 50, 60, &p);
        ASSERT_EQ(p.count, counts[kind]) << kind;
        for (int k = 0; k < p.count; ++k) {
            const double r = std::hypot(p.x[k] - 50, p.y[k] - 60);
            // The farthest points allowed are a square's corners, 10 across and 10 down, at about
            // 14.14 from the centre; the 0.5 leaves room for rounding.
            EXPECT_LE(r, 10 * std::sqrt(2.0) + 0.5) << kind;
            // Star outlines alternate from a tip at index 0, so even points are tips and odd ones
            // inner corners. Rounding by half a pixel both ways moves a tip by about 0.71, within
            // the 0.75.
            if (kind >= 11 && k % 2 == 0)
                EXPECT_NEAR(r, 10, 0.75) << kind << " " << k;   // tips
            else if (kind >= 11)
                EXPECT_LT(r, 7.5) << kind << " " << k;          // inner corners
        }
        if (kind >= 11) {
            EXPECT_EQ(p.x[0], 50);   // the first tip straight up
            EXPECT_EQ(p.y[0], 50);
        }
    }
}

TEST_F(LineMarkers, TerritoryIsTheMarkersSquareWithItsEdge)
{
    // 96/72 pixels per point. Size 6: half size 4; width 2: 1 more; and 1.
    EXPECT_TRUE(geoIsPtInMarkerTerritory(window, 106, 50, mkCIRCLE, 6, 2, 100, 50));
    // The reach is 4 + 1 + 1 = 6 pixels, so column 106 still hits and 107 is the first miss.
    EXPECT_FALSE(geoIsPtInMarkerTerritory(window, 107, 50, mkCIRCLE, 6, 2, 100, 50));
    // This point is 6 away in both directions, a corner of the territory, which a round test of
    // radius 6 would refuse.
    EXPECT_TRUE(geoIsPtInMarkerTerritory(window, 94, 44, mkSQUARE, 6, 2, 100, 50));
    EXPECT_FALSE(geoIsPtInMarkerTerritory(window, 93, 50, mkSQUARE, 6, 2, 100, 50));
    EXPECT_FALSE(geoIsPtInMarkerTerritory(window, 100, 50, mkNONE, 6, 2, 100, 50));
    // Size and width 0 still leave the extra pixel, so a neighbouring point hits.
    EXPECT_TRUE(geoIsPtInMarkerTerritory(window, 101, 51, mkPOINT, 0, 0, 100, 50));
}

} // namespace
