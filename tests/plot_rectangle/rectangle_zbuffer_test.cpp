// Z-buffer drawing of rectangles: the slot calls (spied on a real buffer) and
// a figure drawn by the Z-buffer renderer against the painters pixels
// (device box columns 40..100, rows 70..110 for Position [20 20 60 40]).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "objects/builtins.h"
#include "platform/wm/window.h"
#include "rectangle_support.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"

namespace {

std::vector<std::string> gCalls;
double gFactor = -1, gUnits = -1;

std::string v(const RenderVertex* p)
{
    char s[64];
    std::snprintf(s, sizeof s, "%g %g %g", p->x, p->y, p->z);
    return s;
}
void spyTriangle(RenderBuffer* b, const RenderVertex* p, const RenderVertex* q, const RenderVertex* r, ColorPtr)
{
    gFactor = b->offsetFactor;
    gUnits = b->offsetUnits;
    gCalls.push_back("triangleRGB " + v(p) + ", " + v(q) + ", " + v(r));
}
void spyLine(RenderBuffer* b, const RenderVertex* p, const RenderVertex* q, ColorPtr, int w)
{
    gFactor = b->offsetFactor;
    gUnits = b->offsetUnits;
    gCalls.push_back("lineRGB " + v(p) + ", " + v(q) + " w" + std::to_string(w));
}
void spyMask(RenderBuffer* b, const Rect* r, double depth, const uint8_t*, ColorPtr)
{
    gFactor = b->offsetFactor;
    gUnits = b->offsetUnits;
    char s[96];
    std::snprintf(s, sizeof s, "maskRGB %d %d %d %d %g", r->top, r->left, r->bottom, r->right, depth);
    gCalls.push_back(s);
}
void spyPattern(RenderBuffer*, const RenderVertex* p, const RenderVertex* q, const DashPattern* d, ColorPtr,
                ColorPtr gap, int w)
{
    const bool dashed = d == &lineStylePatterns[lsDASHED];
    gCalls.push_back("linePatternRGB " + v(p) + ", " + v(q) + " w" + std::to_string(w) + (dashed ? " --" : " ?") +
                     (gap ? " gap" : ""));
}

class RectangleZbuffer : public RectangleFigure {
public:
    RenderBuffer* buffer = nullptr;
    void SetUp() override
    {
        RectangleFigure::SetUp();
        buffer = CreateRgbRenderBuffer(kWidth, kHeight, wm_GetColortable(window));
        buffer->window = window;
        buffer->ops.clearDepth(buffer);
        buffer->ops.triangleRGB = spyTriangle;
        buffer->ops.lineRGB = spyLine;
        buffer->ops.linePatternRGB = spyPattern;
        gCalls.clear();
    }
    void TearDown() override
    {
        if (buffer)
            buffer->ops.destroy(buffer);
        RectangleFigure::TearDown();
    }
    std::vector<std::string> calls(GObject* r)
    {
        gCalls.clear();
        GOTransformResult* t = rectangle_Transform(r, 0, nullptr);
        buffer->ops.setOffsetFactor(buffer, 2.5);
        buffer->ops.setOffsetUnits(buffer, 3.5);
        rectangle_ZbufferRender(r, t, buffer);
        EXPECT_EQ(buffer->ops.getOffsetFactor(buffer), 2.5);
        EXPECT_EQ(buffer->ops.getOffsetUnits(buffer), 3.5);
        GO_FreeTransformResult(t);
        return gCalls;
    }
};

TEST_F(RectangleZbuffer, ASquareOneIsTwoTrianglesAndFourSides)
{
    GObject* r = rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0}), str("LineWidth"), num({3})});
    GOTransformResult* t = rectangle_Transform(r, 0, nullptr);
    const double z = static_cast<const PixelPoint*>(t->points)[0].depth;
    const double z1 = static_cast<const PixelPoint*>(t->points)[1].depth;
    GO_FreeTransformResult(t);
    char p0[64], q1[64], p1[64], q2[64];
    std::snprintf(p0, sizeof p0, "40 110 %g", z);
    std::snprintf(q1, sizeof q1, "40 70 %g", z);
    std::snprintf(p1, sizeof p1, "100 70 %g", z1);
    std::snprintf(q2, sizeof q2, "100 110 %g", z);
    const std::string P0 = p0, Q1 = q1, P1 = p1, Q2 = q2;
    std::vector<std::string> want{"triangleRGB " + P0 + ", " + P1 + ", " + Q1,
                                  "triangleRGB " + P0 + ", " + P1 + ", " + Q2,
                                  "lineRGB " + P0 + ", " + Q1 + " w3",
                                  "lineRGB " + Q1 + ", " + P1 + " w3",
                                  "lineRGB " + P1 + ", " + Q2 + " w3",
                                  "lineRGB " + Q2 + ", " + P0 + " w3"};
    EXPECT_EQ(calls(r), want);
    EXPECT_EQ(gFactor, 0);
    EXPECT_EQ(gUnits, 0);
    setProp(r, "LineStyle", str("--"));
    setProp(r, "FaceColor", str("none"));
    want = {"linePatternRGB " + P0 + ", " + Q1 + " w3 --", "linePatternRGB " + Q1 + ", " + P1 + " w3 --",
            "linePatternRGB " + P1 + ", " + Q2 + " w3 --", "linePatternRGB " + Q2 + ", " + P0 + " w3 --"};
    EXPECT_EQ(calls(r), want);
    setProp(r, "EdgeColor", str("none"));
    EXPECT_TRUE(calls(r).empty());
}

TEST_F(RectangleZbuffer, RoundedOutlinesHaveFourArcsOfAtMost500Points)
{
    const struct {
        const char* what;
        std::vector<double> position, curvature;
        size_t lines;
    } rows[] = {
        // 100 by 50 pixels, corner 41 by 41: rx = ry = 20.
        {"rounded", {20, 20, 100, 50}, {0.5}, 80},
        // The ellipse of a 60 by 40 box: rx 30, ry 20.
        {"ellipse", {20, 20, 60, 40}, {1, 1}, 120},
        // Corner 3 by 3: one point per arc.
        {"n = 1", {20, 20, 10, 3}, {0.2}, 4},
        // Corner 1 by 1: no arc point, drawn square.
        {"n = 0", {20, 20, 2, 2}, {0.5}, 4},
    };
    for (const auto& row : rows) {
        GObject* r = rect(row.position, {str("Curvature"), num(row.curvature)});
        const std::vector<std::string> got = calls(r);
        EXPECT_EQ(got.size(), row.lines) << row.what;
        for (const std::string& c : got)
            EXPECT_EQ(c.rfind("lineRGB", 0), 0u) << row.what << ": " << c;
        oxdDeleteObject(r);
    }
}

TEST_F(RectangleZbuffer, AWideRoundedOneStillUses500PointsPerArc)
{
    // 2000 by 2000 pixels at 10 pixels per data unit: corner radius 1000.
    setProp(axes, "XLim", num({0, 16}));
    setProp(axes, "YLim", num({0, 11}));
    GObject* r = rect({0, 0, 200, 200}, {str("Curvature"), num({1}), str("Clipping"), str("off")});
    const std::vector<std::string> got = calls(r);
    EXPECT_EQ(got.size(), 2000u);
    // Filled, and moved so that its circle of radius 1000 (centre (120, 30))
    // covers the whole buffer: one mask of the buffer before the 2000 lines.
    setProp(r, "FaceColor", num({1, 0, 0}));
    setProp(r, "Position", num({-90, -90, 200, 200}));
    buffer->ops.maskRGB = spyMask;
    const std::vector<std::string> filled = calls(r);
    ASSERT_EQ(filled.size(), 2001u);
    EXPECT_EQ(filled[0].rfind("maskRGB 0 0 150 200 ", 0), 0u) << filled[0];
    for (size_t k = 1; k < filled.size(); ++k)
        ASSERT_EQ(filled[k].rfind("lineRGB", 0), 0u) << filled[k];
}

TEST_F(RectangleZbuffer, TheArcsRunInOutlineOrder)
{
    // Box columns 40..100, rows 70..110; ellipse radii 30 and 20, n = 30.
    GObject* r = rect({20, 20, 60, 40}, {str("Curvature"), num({1, 1})});
    const std::vector<std::string> got = calls(r);
    ASSERT_EQ(got.size(), 120u);
    EXPECT_EQ(got[0].rfind("lineRGB 70 70 0, ", 0), 0u) << got[0];             // from (left + rx, top)
    EXPECT_NE(got[29].find(", 40 90 0 "), std::string::npos) << got[29];       // to (left, top + ry)
    EXPECT_NE(got[59].find(", 70 110 0 "), std::string::npos) << got[59];      // the bottom
    EXPECT_NE(got[89].find(", 100 90 0 "), std::string::npos) << got[89];      // the right
    EXPECT_NE(got[119].find(", 70 70 0 "), std::string::npos) << got[119];     // closed
}

TEST_F(RectangleZbuffer, ARoundedFillIsOneMaskAtCornerZerosDepthBeforeTheLines)
{
    const struct {
        const char* what;
        std::vector<double> position, curvature;
        size_t lines;
        const char* maskRect;   // top left bottom right of the mask; null: square form
    } rows[] = {
        // Box columns 40..140, rows 80..130 (clipped to the plot box's bottom), corner 41 by 41.
        {"rounded", {20, 0, 100, 50}, {0.5}, 80, "80 40 130 140"},
        {"ellipse", {20, 20, 60, 40}, {1, 1}, 120, "70 40 110 100"},
        // Corner 3 by 3 on the box of rows 107..110: one point per arc, (left, top + 1)
        // to (right, bottom - 1).
        {"n = 1", {20, 20, 10, 3}, {0.2}, 4, "108 40 109 50"},
        {"n = 0 (drawn square)", {20, 20, 2, 2}, {0.5}, 4, nullptr},
    };
    for (const auto& row : rows) {
        GObject* r = rect(row.position, {str("Curvature"), num(row.curvature), str("FaceColor"), num({1, 0, 0})});
        GOTransformResult* t = rectangle_Transform(r, 0, nullptr);
        const double z = static_cast<const PixelPoint*>(t->points)[0].depth;
        GO_FreeTransformResult(t);
        buffer->ops.maskRGB = spyMask;
        gFactor = gUnits = -1;
        const std::vector<std::string> got = calls(r);
        ASSERT_FALSE(got.empty()) << row.what;
        size_t lines = 0, masks = 0, triangles = 0;
        for (const std::string& c : got) {
            lines += c.rfind("lineRGB", 0) == 0;
            masks += c.rfind("maskRGB", 0) == 0;
            triangles += c.rfind("triangleRGB", 0) == 0;
        }
        EXPECT_EQ(lines, row.lines) << row.what;
        if (row.maskRect) {
            char want[96];
            std::snprintf(want, sizeof want, "maskRGB %s %g", row.maskRect, z);
            EXPECT_EQ(got[0], want) << row.what;
            EXPECT_EQ(masks, 1u) << row.what;
            EXPECT_EQ(triangles, 0u) << row.what;
            EXPECT_EQ(gFactor, 0) << row.what;
            EXPECT_EQ(gUnits, 0) << row.what;
            // Every line of the outline at depth 0.
            for (size_t k = 1; k < got.size(); ++k)
                EXPECT_NE(got[k].find(" 0, "), std::string::npos) << row.what << ": " << got[k];
        } else {
            EXPECT_EQ(masks, 0u) << row.what;
            EXPECT_EQ(triangles, 2u) << row.what;
        }
        oxdDeleteObject(r);
    }
}

namespace {

// The mask slot checking the padding bytes it is handed before it draws.
struct PaddingSeen {
    int masks = 0;
    int nonZeroPadding = 0;
};
PaddingSeen gPadding;
decltype(RenderBufferOps::maskRGB) gRealMaskRGB = nullptr;

void checkingMaskRGB(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, ColorPtr color)
{
    ++gPadding.masks;
    const int width = r->right - r->left + 1, rows = r->bottom - r->top + 1;
    const int rowBytes = (r->right - r->left + 4) / 4 * 4;
    for (int y = 0; y < rows; ++y)
        for (int x = width; x < rowBytes; ++x)
            gPadding.nonZeroPadding += mask[y * rowBytes + x] != 0;
    gRealMaskRGB(b, r, depth, mask, color);
}

} // namespace

TEST_F(RectangleZbuffer, ARoundedFillCutByThePlotBoxStaysInsideItAndDrawsNoPadding)
{
    // The plot box (the clip with Clipping on) and each rectangle's box.
    const Rect box = get_axis_smallbounds(axes);
    const struct {
        const char* what;
        std::vector<double> position;
    } rows[] = {
        // Box columns 40..101: 62 columns, so 2 padding bytes per mask row, and
        // the clip reaches farther right than the padded row.
        {"inside the plot box", {20, 20, 61, 40}},
        {"cut by the plot box's right side", {140, 20, 61, 40}},
        {"cut by its left side and top", {-15, 90, 50, 40}},
    };
    constexpr uint32_t kUnset = 0x00ABCDEFu;
    gRealMaskRGB = buffer->ops.maskRGB;
    for (const auto& row : rows) {
        GObject* r = rect(row.position, {str("Curvature"), num({0.5}), str("FaceColor"), num({1, 0, 0})});
        GOTransformResult* t = rectangle_Transform(r, 0, nullptr);
        const auto* c = static_cast<const PixelPoint*>(t->points);
        const double left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
        const double top = std::min(c[0].y, c[1].y), bottom = std::max(c[0].y, c[1].y);
        GO_FreeTransformResult(t);
        std::fill_n(zbRgbPixels(buffer), kWidth * kHeight, kUnset);
        buffer->ops.clearDepth(buffer);
        buffer->ops.maskRGB = checkingMaskRGB;
        gPadding = PaddingSeen{};
        calls(r);
        EXPECT_EQ(gPadding.masks, 1) << row.what;
        EXPECT_EQ(gPadding.nonZeroPadding, 0) << row.what;
        int drawn = 0, outsideClip = 0, outsideShape = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (zbRgbPixels(buffer)[y * kWidth + x] == kUnset)
                    continue;
                ++drawn;
                outsideClip += x < box.left || x >= box.right || y < box.top || y >= box.bottom;
                outsideShape += x < left || x > right || y < top || y > bottom;
            }
        EXPECT_GT(drawn, 500) << row.what;
        EXPECT_EQ(outsideClip, 0) << row.what;
        EXPECT_EQ(outsideShape, 0) << row.what;
        // The part of the box inside the plot box is filled up to the clip.
        const int midY = static_cast<int>((std::max<double>(top, box.top) + std::min<double>(bottom, box.bottom - 1)) / 2);
        const int lastX = static_cast<int>(std::min<double>(right - 16, box.right - 1));
        const int firstX = static_cast<int>(std::max<double>(left + 16, box.left));
        EXPECT_NE(zbRgbPixels(buffer)[midY * kWidth + lastX], kUnset) << row.what;
        EXPECT_NE(zbRgbPixels(buffer)[midY * kWidth + firstX], kUnset) << row.what;
        oxdDeleteObject(r);
    }
}

class RectangleZbufferFigure : public RectangleFigure {
public:
    void drawnow() { backbuffer::drawnow(figure); }
};

TEST_F(RectangleZbufferFigure, AFilledSquareOneMatchesThePaintersPicture)
{
    rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0})});
    draw();
    std::vector<long> painters;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            painters.push_back(px(x, y));
    setProp(figure, "Renderer", str("zbuffer"));
    drawnow();
    dump("rectangle_zbuffer_square");
    for (int y = 72; y <= 108; ++y)
        for (int x = 42; x <= 98; ++x)
            ASSERT_EQ(px(x, y), kRed) << x << " " << y;
    // The edge: within one pixel of the painters edge.
    auto near = [&](int x, int y, long colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (px(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    for (int x = 41; x <= 99; ++x) {
        EXPECT_TRUE(near(x, 70, kBlack)) << x;
        EXPECT_TRUE(near(x, 110, kBlack)) << x;
    }
    for (int y = 71; y <= 109; ++y) {
        EXPECT_TRUE(near(40, y, kBlack)) << y;
        EXPECT_TRUE(near(100, y, kBlack)) << y;
    }
    EXPECT_EQ(px(40, 70), kBlack);
    EXPECT_EQ(px(100, 110), kBlack);
    // Away from the edge both pictures agree.
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool nearEdge = x >= 38 && x <= 102 && y >= 68 && y <= 112 && !(x >= 42 && x <= 98 && y >= 72 && y <= 108);
            if (!nearEdge && x >= 20 && x < 180 && y >= 20 && y < 130 && px(x, y) != painters[y * kWidth + x])
                ++differ;
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(RectangleZbufferFigure, AnEllipseEdgeLeavesTheBoxCornersBackground)
{
    rect({20, 20, 60, 40}, {str("Curvature"), num({1, 1})});
    setProp(figure, "Renderer", str("zbuffer"));
    drawnow();
    dump("rectangle_zbuffer_ellipse");
    EXPECT_EQ(px(40, 70), kWhite);
    EXPECT_EQ(px(100, 110), kWhite);
    EXPECT_EQ(px(70, 90), kWhite);
    EXPECT_EQ(px(70, 70), kBlack);
    EXPECT_EQ(px(40, 90), kBlack);
}

namespace {

// The distance from (x, y) to the outline of the box [left, right] x [top,
// bottom] with quarter-ellipse corners of radii rx, ry (the whole box an
// ellipse when they are half its sides), measured on a dense sampling of it.
double shapeDistance(double x, double y, double left, double top, double right, double bottom, double rx,
                       double ry)
{
    double best = 1e300;
    auto at = [&](double px, double py) { best = std::min(best, std::hypot(px - x, py - y)); };
    for (int k = 0; k <= 400; ++k) {
        const double t = (M_PI / 2) * k / 400.0;
        at(left + rx - rx * std::cos(t), top + ry - ry * std::sin(t));
        at(left + rx - rx * std::cos(t), bottom - ry + ry * std::sin(t));
        at(right - rx + rx * std::cos(t), bottom - ry + ry * std::sin(t));
        at(right - rx + rx * std::cos(t), top + ry - ry * std::sin(t));
    }
    // The straight sides between the arcs.
    if (x >= left + rx && x <= right - rx)
        best = std::min({best, std::fabs(y - top), std::fabs(y - bottom)});
    if (y >= top + ry && y <= bottom - ry)
        best = std::min({best, std::fabs(x - left), std::fabs(x - right)});
    return best;
}

// The distance from pixel (x, y)'s centre to the nearer of the two
// renderers' outlines of the pixel box columns 40..100, rows 70..110: the
// Z-buffer's through the box's pixel positions (a point lies in the pixel
// it truncates to) with radii rx, ry; the painters' along the pixel edges
// [40, 101) x [70, 111) with radii rx + 0.5, ry + 0.5 (half its corner size).
double outlineDistance(int x, int y, double rx, double ry)
{
    if (x < 36 || x > 105 || y < 66 || y > 115)
        return 3.0;   // far from both boxes
    const double cx = x + 0.5, cy = y + 0.5;
    return std::min(shapeDistance(cx, cy, 40, 70, 100, 110, rx, ry),
                    shapeDistance(cx, cy, 40, 70, 101, 111, rx + 0.5, ry + 0.5));
}

} // namespace

TEST_F(RectangleZbufferFigure, CurvedFillsAgreeWithPaintersAwayFromTheOutline)
{
    // Box columns 40..100, rows 70..110. The rounded one's corner is 31 by 31.
    const struct {
        const char* what;
        std::vector<double> curvature;
        double rx, ry;
        const char* picture;
    } rows[] = {
        {"ellipse", {1, 1}, 30, 20, "rectangle_zbuffer_ellipse_filled"},
        {"rounded", {0.5}, 15, 15, "rectangle_zbuffer_rounded_filled"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        setProp(figure, "Renderer", str("painters"));
        GObject* r = rect({20, 20, 60, 40}, {str("Curvature"), num(row.curvature), str("FaceColor"), num({1, 0, 0})});
        draw();
        std::vector<long> painters;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                painters.push_back(px(x, y));
        setProp(figure, "Renderer", str("zbuffer"));
        drawnow();
        dump(row.picture);
        int compared = 0, differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (outlineDistance(x, y, row.rx, row.ry) <= 1.0)
                    continue;
                ++compared;
                if (px(x, y) != painters[y * kWidth + x] && differ++ < 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": zbuffer " << std::hex << px(x, y)
                                  << ", painters " << painters[y * kWidth + x];
            }
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_EQ(px(70, 90), kRed);
        EXPECT_EQ(px(45, 90), kRed);
        if (row.curvature.size() == 2) {
            for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 70}, {100, 70}, {40, 110}, {100, 110}, {43, 73}})
                EXPECT_EQ(px(x, y), kWhite) << "box corner " << x << "," << y;
        }
        oxdDeleteObject(r);
    }
}

TEST_F(RectangleZbufferFigure, AFilledRoundedOneCutByThePlotBoxFillsOnlyInsideIt)
{
    // Box columns 140..221, past the plot box's right side, rows 70..110.
    rect({120, 20, 81, 40}, {str("Curvature"), num({0.5}), str("FaceColor"), num({1, 0, 0})});
    setProp(figure, "Renderer", str("zbuffer"));
    drawnow();
    dump("rectangle_zbuffer_rounded_clipped");
    const Rect small = get_axis_smallbounds(axes);
    for (int y = 0; y < kHeight; ++y)
        for (int x = small.right; x < kWidth; ++x)
            ASSERT_NE(px(x, y), kRed) << x << " " << y;
    for (int y = 75; y <= 105; ++y)
        EXPECT_EQ(px(small.right - 1, y), kRed) << y;
    EXPECT_EQ(px(160, 90), kRed);
}

TEST_F(RectangleZbufferFigure, InAThreeDViewNothingIsDrawn)
{
    rect({20, 20, 60, 40}, {str("FaceColor"), num({1, 0, 0})});
    setProp(axes, "View", num({-37.5, 30}));
    setProp(figure, "Renderer", str("zbuffer"));
    drawnow();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_NE(px(x, y), kRed) << x << " " << y;
}

} // namespace
