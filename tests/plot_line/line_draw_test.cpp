// The painters drawing of lines, by the pixels the geometry decides (data (x,
// y) at pixel (20 + x, 130 - y)): the aliased segment with both end pixels,
// gaps at NaN, one pixel for a run of one, dash phases across vertices and
// across the stand-in's chunk joins, wide pens, clipping to the plot box, and
// the area invalidated by a data change.
#include <cstdint>
#include <string>

#include "figure/redraw.h"
#include "objects/builtins.h"
#include "platform/wm/window_record.h"
#include "line_support.h"
#include "platform/wm/markers.h"
#include "platform/wm/real_lines.h"

namespace {

class LinePixels : public LineDrawTest {
public:
    GObject* line(std::vector<double> x, std::vector<double> y, std::vector<nxArray*> pairs = {})
    {
        std::vector<nxArray*> args{num(x), num(y), str("Color"), num({1, 0, 0})};
        args.insert(args.end(), pairs.begin(), pairs.end());
        return callLine(args);
    }
    // The colours of a row from column a to b.
    std::string row(int y, int a, int b) const
    {
        std::string s;
        for (int x = a; x <= b; ++x)
            s += px(x, y) == kRed ? '#' : (px(x, y) == kWhite ? '.' : '?');
        return s;
    }
    static std::string pattern(int code, int length, int phase = 0)
    {
        uint32_t mask = 0;
        int period = 0;
        wmLinePatternForTest(code, &mask, &period);
        std::string s;
        for (int k = 0; k < length; ++k)
            s += ((mask >> ((k + phase) % period)) & 1u) ? '#' : '.';
        return s;
    }
};

TEST_F(LinePixels, AThinLineCoversTheAliasedSegmentWithBothEnds)
{
    line({10, 100}, {20, 20});
    line({10, 50}, {10, 50});   // (30, 120) to (70, 80)
    draw();
    dump("line_thin");
    EXPECT_EQ(row(110, 29, 121), "." + std::string(91, '#') + ".");
    EXPECT_EQ(px(60, 109), kWhite);
    EXPECT_EQ(px(60, 111), kWhite);
    for (int k = 0; k <= 40; ++k)
        EXPECT_EQ(px(30 + k, 120 - k), kRed) << k;
    EXPECT_EQ(px(29, 121), kWhite);
    EXPECT_EQ(px(71, 79), kWhite);
}

TEST_F(LinePixels, DataOfUnequalLengthsAreNotDrawn)
{
    GObject* h = line({10, 40, 70, 100, 130}, {20, 20, 20, 20, 20});
    setProp(h, "YData", num({20, 20, 20, 20}));
    draw();
    EXPECT_EQ(row(110, 25, 155), std::string(131, '.'));
    setProp(h, "YData", num({20, 20, 20, 20, 20}));
    setProp(h, "ZData", num({0, 0, 0}));
    draw();
    EXPECT_EQ(row(110, 25, 155), std::string(131, '.'));
    setProp(h, "ZData", num({0, 0, 0, 0, 0}));
    draw();
    EXPECT_EQ(px(100, 110), kRed);
}

TEST_F(LinePixels, NaNBreaksTheLineAndARunOfOneIsOnePixel)
{
    line({10, 30, NAN, 50, NAN, 70, 90}, {20, 20, 20, 20, 20, 20, 20});
    draw();
    const std::string want = std::string(21, '#') + std::string(19, '.') + "#" + std::string(19, '.') +
                             std::string(21, '#');
    EXPECT_EQ(row(110, 30, 110), want);
    EXPECT_EQ(px(70, 109), kWhite);
    EXPECT_EQ(px(70, 111), kWhite);
}

TEST_F(LinePixels, DashesKeepTheirPhaseAcrossVertices)
{
    const struct {
        const char* style;
        int code;
    } rows[] = {{"--", 1}, {":", 2}, {"-.", 3}};
    for (const auto& r : rows) {
        GObject* h = line({10, 47, 61, 130}, {20, 20, 20, 20}, {str("LineStyle"), str(r.style)});
        draw();
        EXPECT_EQ(row(110, 30, 150), pattern(r.code, 121)) << r.style;
        oxdDeleteObject(h);
    }
}

TEST_F(LinePixels, OneSubobjectIsItsSegmentAndItsFirstMarker)
{
    GObject* h = line({10, 40, 70, 100}, {20, 20, 20, 20}, {str("Marker"), str("+")});
    GOTransformResult* r = curve_Transform(h, -1, nullptr);
    ASSERT_EQ(ggo_subobjcount(h), 4);
    paintWhite();
    curve_Render(h, 1, r, 0);   // (60, 110) to (90, 110) and the marker at 60 (half size 4)
    EXPECT_EQ(row(110, 55, 95), "." + std::string(35, '#') + std::string(5, '.'));
    EXPECT_EQ(px(60, 106), kRed);    // the marker's vertical stroke
    EXPECT_EQ(px(90, 106), kWhite);  // none at the segment's end
    EXPECT_EQ(px(30, 110), kWhite);
    // The window's marker state is reset afterwards.
    EXPECT_EQ(wm_GetLineMarker(window), mkNONE);
    paintWhite();
    curve_Render(h, 3, r, 0);        // the last point: its marker only
    EXPECT_EQ(px(120, 106), kRed);
    EXPECT_EQ(px(110, 110), kWhite);
    GO_FreeTransformResult(r);
}

TEST_F(LinePixels, TheCallsOfAWholeLineFollowItsRuns)
{
    GObject* h = line({10, 20, NAN, 40, 50, 60}, {20, 20, 20, 20, 20, 20},
                      {str("LineStyle"), str("none"), str("Marker"), str("o"), str("MarkerFaceColor"), str("auto")});
    GOTransformResult* r = curve_Transform(h, -1, nullptr);
    wmSetRecordingForTest(true);
    curve_Render(h, -1, r, 0);
    wmSetRecordingForTest(false);
    std::vector<std::string> calls;
    for (int i = 0; i < wmRecordCountForTest(); ++i) {
        const std::string c = wmRecordForTest(i);
        if (c.rfind("ws_", 0) != 0 && c.rfind("wm_SetClipRegion", 0) != 0)
            calls.push_back(c);
    }
    const std::vector<std::string> want = {
        "wm_SetFGColorPtr 1 0 0", "wm_SetLineType 4", "wm_SetLineWidth 0.5", "wm_SetLineMarker 1",
        "wm_SetMarkerSize 6", "wm_SetLineMarkerFillColor 1 1 1", "wm_SetLineMarkerFrameColor 1 0 0",
        "wm_MoveTo 40,110", "wm_DrawMarkers 2", "wm_MoveTo 80,110", "wm_DrawMarkers 3",
        "wm_SetLineMarker 13", "wm_SetLineMarkerFillColor none", "wm_SetLineMarkerFrameColor none"};
    EXPECT_EQ(calls, want);
    GO_FreeTransformResult(r);
}

TEST_F(LinePixels, LineWidthThreeIsFourPixelsWide)
{
    line({10, 100}, {20, 20}, {str("LineWidth"), num({3})});
    draw();
    dump("line_wide");
    int count = 0;
    for (int y = 100; y <= 120; ++y)
        count += px(60, y) == kRed;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(px(60, 110), kRed);
}

TEST_F(LinePixels, AWideDashedRunOfManyPointsKeepsOnePatternAcrossChunks)
{
    // 2000 collinear points from x = 5 to 145: many stand-in chunks.
    std::vector<double> x(2000), y(2000, 20.0);
    for (int i = 0; i < 2000; ++i)
        x[i] = 5.0 + 140.0 * i / 1999.0;
    line(x, y, {str("LineStyle"), str("--"), str("LineWidth"), num({2})});
    ASSERT_GT(2000, 3 * wmRealLineChunk);
    draw();
    dump("line_chunks");
    // Away from the ends the row is the dash pattern at one phase throughout.
    const std::string got = row(110, 28, 160);
    bool matched = false;
    for (int phase = 0; phase < 14 && !matched; ++phase)
        matched = got == pattern(1, static_cast<int>(got.size()), phase);
    EXPECT_TRUE(matched) << got;
    EXPECT_EQ(got.find('?'), std::string::npos);
}

TEST_F(LinePixels, ClippingStopsAtThePlotBox)
{
    GObject* h = line({-15, 80}, {20, 20});
    draw();
    EXPECT_EQ(px(10, 110), kWhite);
    EXPECT_EQ(px(19, 110), kWhite);
    EXPECT_EQ(px(20, 110), kRed);
    setProp(h, "Clipping", str("off"));
    draw();
    EXPECT_EQ(row(110, 5, 100), std::string(96, '#'));
}

TEST_F(LinePixels, MarkersOutsideThePlotBoxAreNotDrawnInsideOnesWhole)
{
    line({-5, 2}, {20, 20}, {str("LineStyle"), str("none"), str("Marker"), str("+")});
    draw();
    dump("line_marker_edge");
    EXPECT_EQ(px(15, 110), kWhite);   // centre outside the plot box
    EXPECT_EQ(px(22, 110), kRed);     // centre inside: drawn whole,
    EXPECT_EQ(px(18, 110), kRed);     // also left of the box
}

TEST_F(LinePixels, ADataChangeInvalidatesTheOldBoundsWidenedByTheMargin)
{
    // With every limit manual the axes is not invalidated with the line.
    setProp(axes, "ZLim", num({-1, 1}));
    setProp(axes, "CLim", num({0, 1}));
    setProp(axes, "ALim", num({0, 1}));
    GObject* h = line({10, 100}, {20, 20}, {str("Marker"), str("o")});
    draw();
    GO_FreeTransformResult(curve_Transform(h, -1, nullptr));
    const Rect old = ggo_bounds(h);
    const int m = curveData(h)->boundsMargin;
    ASSERT_GT(m, 0);
    goValidateDescendents(figure);
    ws_DestroyRegion(gf_UpdateRegion(figure));
    sf_UpdateRegion(figure, nullptr);
    setProp(h, "YData", num({60, 60}));
    const Rect r = ws_RegionBounds(gf_UpdateRegion(figure));
    EXPECT_EQ(r.left, old.left - m);
    EXPECT_EQ(r.top, old.top - m);
    EXPECT_EQ(r.right, old.right + m);
    EXPECT_EQ(r.bottom, old.bottom + m);
}

TEST_F(LinePixels, ADataChangeRepaintsOnlyTheOldAndNewPlaces)
{
    // Every limit manual: the axes is not invalidated with the line.
    setProp(axes, "ZLim", num({-1, 1}));
    setProp(axes, "CLim", num({0, 1}));
    setProp(axes, "ALim", num({0, 1}));
    GObject* h = line({10, 60}, {20, 20}, {str("Marker"), str("o")});
    nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
    ASSERT_EQ(px(50, 110), kRed);
    // Paint the back buffer blue: only a repaint brings white back.
    window->surface.fill(QColor(0, 0, 255));
    setProp(h, "YData", num({60, 60}));
    nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
    EXPECT_EQ(px(50, 110), kWhite);    // the old place, repainted
    EXPECT_EQ(px(50, 70), kRed);       // the new place
    EXPECT_EQ(px(40, 115), kWhite);    // inside the old bounds' margin
    EXPECT_EQ(px(150, 110), kBlue);    // far from both: untouched
    EXPECT_EQ(px(50, 30), kBlue);
}

} // namespace
