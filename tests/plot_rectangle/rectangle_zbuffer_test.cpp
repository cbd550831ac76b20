// Z-buffer drawing of rectangles: the slot calls (spied on a real buffer) and
// a figure drawn by the Z-buffer renderer against the painters pixels
// (device box columns 40..100, rows 70..110 for Position [20 20 60 40]).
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

class RectangleZbufferFigure : public RectangleFigure {
public:
    void drawnow()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        GO_InvalObject(figure);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
    }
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
