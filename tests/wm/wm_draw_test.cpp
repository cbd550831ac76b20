// The drawing stand-in's lines, polygons, clip regions, off-screen routing,
// exclusive-or drawing and the recording of calls, read from a small
// window's surface (40 by 30 pixels, 96 pixels per inch) under the offscreen
// platform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QPolygon>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include "platform/nx.h"
#include "platform/wm.h"
#include "platform/wm/drawing_interp.h"
#include "platform/wm/image_draw.h"
#include "platform/wm/markers.h"
#include "platform/wm/smoothing.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"
#include "render/zbuffer/zb_line.h"   // lineStylePatterns

namespace {

// Colours here carry no alpha byte, so they compare equal to what pixel() returns; fills of the
// surface itself use 0xFFFFFFFF, with the alpha byte set.
constexpr unsigned kWhite = 0xFFFFFFu;
constexpr unsigned kRed = 0xFF0000u;

// The primitives beyond lines, polygons and rectangles, for the draw-mode
// tables: a marker, text, an interpolated fill and edge (the table: red,
// green, yellow, white), and indexed and true-colour images.
struct DrawCase {
    const char* name;
    // May be called twice in a row on the same window and must draw the same pixels both times, so
    // a case puts back the line or marker settings it changes.
    std::function<void(WindowRecord*)> draw;
};

// The caller owns the table and ends it with destroy_ColortablePtr.
ColortablePtr fourColourTable()
{
    ColortablePtr t = create_ColortablePtr();
    // Read in triples of red, green and blue: (1,0,0), (0,1,0), (1,1,0), (1,1,1).
    const double map[12] = {1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1};
    set_ColortablePtr_colormap_data(t, map, 4);
    return t;
}

// The cases capture the table pointer itself, not a copy, so the table must outlive the returned
// vector. Text is left out for a caller that already has a text case of its own.
std::vector<DrawCase> moreDrawCases(ColortablePtr table, bool withText)
{
    std::vector<DrawCase> cases = {
        {"filled square marker",
         [](WindowRecord* w) {
             ColorPtr c = create_ColorPtr();
             set_ColorPtr_rgb(c, 0.0, 1.0, 0.0);
             wm_SetLineMarker(w, 5);
             wm_SetMarkerSize(w, 9.0);
             wm_SetLineMarkerFillColor(w, c);
             wm_SetLineMarkerFrameColor(w, c);
             const double at[2][3] = {{12, 10, 0}, {27, 19, 0}};
             wm_DrawMarkers(w, at, 2);
             // Marker 13 and null colours are set before the colour is destroyed, so no later
             // drawing depends on it.
             wm_SetLineMarker(w, 13);
             wm_SetLineMarkerFillColor(w, nullptr);
             wm_SetLineMarkerFrameColor(w, nullptr);
             destroy_ColorPtr(c);
         }},
        {"circle marker",
         [](WindowRecord* w) {
             wm_SetLineMarker(w, 1);
             wm_SetMarkerSize(w, 12.0);
             ColorPtr c = create_ColorPtr();
             set_ColorPtr_rgb(c, 1.0, 1.0, 0.0);
             wm_SetLineMarkerFrameColor(w, c);
             const double at[1][3] = {{20, 15, 0}};
             wm_DrawMarkers(w, at, 1);
             wm_SetLineMarker(w, 13);
             wm_SetLineMarkerFrameColor(w, nullptr);
             destroy_ColorPtr(c);
         }},
        {"interpolated fill",
         [table](WindowRecord* w) {
             const wmPoint p[] = {{2, 2}, {37, 6}, {14, 27}};
             const double v[] = {0.0, 1.5, 3.9};
             wm_FillInterpPoly(w, p, 3, v, table);
         }},
        {"interpolated edge",
         [table](WindowRecord* w) {
             const wmPoint p[] = {{1, 28}, {38, 3}};
             const double v[] = {0.0, 3.9};
             wm_DrawInterpPoly(w, p, 2, v, table);
         }},
        {"indexed image rectangle",
         [table](WindowRecord* w) {
             // Column by column this gives the rows 1 3 2 and 2 4 1. The values stay within 1 to
             // 4, matching the four colours of the table.
             const double data[6] = {1, 2, 3, 4, 2, 1};   // 2 by 3, by columns
             // Corners as x, y pairs: (5,4), (5,26), (33,26), (33,4), a block 28 wide and 22 high
             // that stays inside the 40 by 30 surface. The visible part below, 3 by 2, takes in
             // the 3 columns and 2 rows of the data.
             const int quad[8] = {5, 4, 5, 26, 33, 26, 33, 4};
             const double visible[4] = {0, 0, 3, 2};
             wm_WarpImage(w, quad, 2, 3, data, nxDOUBLE_CLASS, wmIMAGE_NORMAL, wmIMAGE_NORMAL, table, visible);
         }},
        {"true-colour image rectangle",
         [table](WindowRecord* w) {
             const uint8_t data[12] = {255, 0, 10, 200, 0, 255, 30, 60, 5, 5, 250, 90};   // 2 by 2 by 3
             const int quad[8] = {3, 3, 3, 22, 25, 22, 25, 3};
             const double visible[4] = {0, 0, 2, 2};
             wm_WarpImageTrueColor(w, quad, visible, table, data, nxUINT8_CLASS, 2, 2, wmIMAGE_NORMAL, wmIMAGE_REVERSE);
         }},
    };
    if (withText)
        cases.push_back({"text", [](WindowRecord* w) {
                             wm_MoveTo(w, 2, 20);
                             wm_DrawString(w, "Wg");
                         }});
    return cases;
}

// Gives each test a fresh window of 40 by 30 pixels with a white surface and a red foreground. The
// tests draw through the wm_ calls and then read the surface directly, so what they check does not
// depend on a repaint of the screen.
class WmDrawFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes one point 4/3 pixel whatever the screen says; the expected line widths rest on
        // this, such as 3 points giving 4 pixels.
        ws_SetScreenPixelsPerPoint(96.0 / 72.0);
        methods = wm_Create();
        window = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(window, "wm draw");
        // The order is top, left, bottom, right: 130 - 100 = 30 rows and 140 - 100 = 40 columns.
        wm_SetWindowRect(window, Rect{100, 100, 130, 140});   // 40 by 30
        // Lets the events of creating and sizing the window run before the surface size is
        // checked.
        ws_ProcessPendingEvents(-1);
        white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1.0, 1.0, 1.0);
        red = create_ColorPtr();
        set_ColorPtr_rgb(red, 1.0, 0.0, 0.0);
        // A failed ASSERT here makes the test framework skip the test body but still run TearDown,
        // so the window is cleaned up either way. The loops over 30 rows and 40 columns below rely
        // on these sizes.
        ASSERT_TRUE(wmEnsureSurface(window));
        ASSERT_EQ(window->surface.width(), 40);
        ASSERT_EQ(window->surface.height(), 30);
        window->surface.fill(0xFFFFFFFF);
        wm_SetFGColorPtr(window, red);
    }
    void TearDown() override
    {
        // The recording switch takes no window, so it outlives this one; turning it off here keeps
        // a test that leaves it on from affecting the next.
        wmSetRecordingForTest(false);
        destroy_ColorPtr(white);
        destroy_ColorPtr(red);
        // The window goes first, then its record, and last the method table the record was created
        // with; the final round of events lets the closing finish before the next test.
        wm_DestroyWindow(window);
        wr_Destroy(window);
        wm_Destroy(methods);
        ws_ProcessPendingEvents(-1);
    }
    // Drops the alpha byte so that results compare with kWhite and kRed. There is no range check
    // here: x must be 0 to 39 and y 0 to 29.
    unsigned pixel(int x, int y) const { return window->surface.pixel(x, y) & 0xFFFFFFu; }
    // With TQPX_DUMP_DIR set, the surface goes to DIR/NAME.png (to look at).
    void dump(const std::string& name) const
    {
        // Does nothing unless the variable is set. The picture is enlarged four times, 40 by 30 to
        // 160 by 120, so single pixels can be seen.
        if (const char* dir = std::getenv("TQPX_DUMP_DIR"))
            window->surface.scaled(160, 120).save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
    // A region of exclusive rectangles {top, left, bottom, right}.
    static wsRegion* region(std::initializer_list<Rect> rects)
    {
        // The caller owns the region and must end it with ws_DestroyRegion. Bottom and right lie
        // outside, so {0, 2, 30, 9} holds rows 0 to 29 and columns 2 to 8.
        wsRegion* r = ws_CreateClipRegion();
        for (const Rect& q : rects)
            ws_UnionRectWithRegion(r, q);
        return r;
    }

    WindowMethods* methods = nullptr;
    WindowRecord* window = nullptr;
    ColorPtr white = nullptr, red = nullptr;
};

// ---- line types and widths --------------------------------------------------------------------

using WmDrawLines = WmDrawFixture;

// The later line tests compute their expected pixels from lineStylePatterns, with the line type as
// the index, so this match is what they stand on.
TEST_F(WmDrawLines, LineTypesAreTheRenderBuffersPatterns)
{
    for (int code = 0; code <= 4; ++code) {
        uint32_t mask = 0;
        int period = 0;
        wmLinePatternForTest(code, &mask, &period);
        EXPECT_EQ(mask, lineStylePatterns[code].mask) << code;
        EXPECT_EQ(period, lineStylePatterns[code].period) << code;
    }
}

// The path has 28 steps across and 15 down, 43 in all, so 44 pixels with the corner counted once.
// If the second segment started the pattern again, or counted the corner twice, the pixels after k
// = 28 would be out of step.
TEST_F(WmDrawLines, DashPatternRunsOnAlongThePolylineAndItsCorner)
{
    // Path pixel k: (2 + k, 5) for k in 0..28, then (30, 5 + k - 28) up to k = 43;
    // the corner pixel (k = 28) is shared by both segments.
    auto pathPixel = [](int k) { return k <= 28 ? std::pair{2 + k, 5} : std::pair{30, 5 + k - 28}; };
    const wmPoint path[] = {{2, 5}, {30, 5}, {30, 20}};
    // The line type constants also serve as indices into lineStylePatterns, so each type,
    // wmLINE_NONE included, is judged by its own mask.
    for (int code : {wmLINE_DASHED, wmLINE_DOTTED, wmLINE_DASHDOT, wmLINE_NONE, wmLINE_SOLID}) {
        SCOPED_TRACE(code);
        window->surface.fill(0xFFFFFFFF);
        wm_SetLineType(window, code);
        wm_PolyLine(window, path, 3);
        int drawn = 0;
        for (int k = 0; k <= 43; ++k) {
            const auto [x, y] = pathPixel(k);
            // The lowest bit of the mask is phase 0, and the phase wraps at the period. For the
            // dashed type, whose phases 0 to 3 are off, k = 3 stays white and k = 4 is red.
            const bool on = ((lineStylePatterns[code].mask >> (k % lineStylePatterns[code].period)) & 1u) != 0;
            EXPECT_EQ(pixel(x, y), on ? kRed : kWhite) << "path pixel " << k;
            drawn += on;
        }
        dump("wm_draw_dash_" + std::to_string(code));
        // The loop above looks only at the path; counting every coloured pixel of the surface also
        // catches one drawn beside it.
        int total = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                total += pixel(x, y) != kWhite;
        EXPECT_EQ(total, drawn) << "nothing off the path";
    }
}

// The dash phase lives in the window between calls: wm_MoveTo sets it back to 0, while wm_LineTo
// leaves it at the phase of its last pixel for the next line to take up.
TEST_F(WmDrawLines, MoveToStartsThePatternAgainAndLineToCarriesItOn)
{
    wm_SetLineType(window, wmLINE_DASHED);   // phases 0-3 off, 4-13 on
    wm_MoveTo(window, 0, 3);
    wm_LineTo(window, 6, 3);                 // phases 0..6: 4, 5, 6 drawn
    wm_LineTo(window, 12, 3);                // starts again at phase 6 on the shared pixel
    // Carried on, the phase equals the column all along the row. Had the second line started from
    // phase 0 at column 6, columns 7, 8 and 9 would be white.
    for (int x = 0; x <= 12; ++x)
        EXPECT_EQ(pixel(x, 3), x >= 4 ? kRed : kWhite) << x;
    // The phase stood at 12 after the row above. Without the reset, column 0 would be drawn at
    // once instead of after four blank pixels.
    wm_MoveTo(window, 0, 8);
    wm_LineTo(window, 12, 8);
    for (int x = 0; x <= 12; ++x)
        EXPECT_EQ(pixel(x, 8), x >= 4 ? kRed : kWhite) << "after the move, " << x;
}

// Random segments, partly off the surface, solid and dashed: pixel k of a
// segment is k steps along the major axis and round(k minor / major) on the
// minor axis (halves away from the start), dashed from phase 0 at the move.
TEST_F(WmDrawLines, CosmeticSegmentsLieOnTheirRoundedPixels)
{
    // The fixed seed repeats the same segments on each run, and the failure message gives the end
    // points of a segment that goes wrong.
    std::mt19937 random(29);
    // Ends reach 15 pixels past the surface on every side, so some segments start, end or lie
    // wholly outside it.
    std::uniform_int_distribution<int> xs(-15, 55), ys(-15, 45);
    for (int code : {wmLINE_SOLID, wmLINE_DASHED}) {
        const auto& pattern = lineStylePatterns[code];
        wm_SetLineType(window, code);
        for (int trial = 0; trial < 60; ++trial) {
            const int x0 = xs(random), y0 = ys(random), x1 = xs(random), y1 = ys(random);
            window->surface.fill(0xFFFFFFFF);
            // The phase counts from the true start, also when that is off the surface: a clipped
            // line must show the same dashes as the whole one would.
            wm_MoveTo(window, x0, y0);
            wm_LineTo(window, x1, y1);
            std::vector<bool> want(40 * 30, false);
            const long dx = x1 - x0, dy = y1 - y0;
            const long major = std::max(std::labs(dx), std::labs(dy)), minor = std::min(std::labs(dx), std::labs(dy));
            const bool xMajor = std::labs(dx) >= std::labs(dy);
            for (long k = 0; k <= major; ++k) {
                if (((pattern.mask >> (k % pattern.period)) & 1u) == 0)
                    continue;
                // Integer form of floor(k * minor / major + 1/2). With major 4 and minor 2, k = 1
                // gives (4 + 4) / 8 = 1, so an exact half moves one step on. A segment of no
                // length has major 0 and is kept from the division; it covers its one pixel.
                const long step = major == 0 ? 0 : (2 * k * minor + major) / (2 * major);
                // The sign is put on after rounding, so halves go away from the start in both
                // directions: the half step above becomes -1, not 0, when the line runs the other
                // way.
                const long along = k * ((xMajor ? dx : dy) < 0 ? -1 : 1);
                const long across = step * ((xMajor ? dy : dx) < 0 ? -1 : 1);
                const long x = x0 + (xMajor ? along : across), y = y0 + (xMajor ? across : along);
                // Pixels off the surface are dropped one at a time; the rest keep the k, and so
                // the phase, they have on the full segment.
                if (x >= 0 && x < 40 && y >= 0 && y < 30)
                    want[static_cast<size_t>(y * 40 + x)] = true;
            }
            // Counts the differences so that a bad segment gives one failure with its end points,
            // not up to 1200.
            int wrong = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    wrong += (pixel(x, y) == kRed) != want[static_cast<size_t>(y * 40 + x)];
            EXPECT_EQ(wrong, 0) << "line type " << code << ", (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        }
    }
}

TEST_F(WmDrawLines, WidthInPointsAtNinetySixPixelsPerInch)
{
    struct Case {
        double points;
        int pixels;
    };
    // Points times 4/3, with one pixel as the least: 1.5 gives 2, 2.25 gives 3 and 6 gives 8,
    // while 0.5 is only 0.67 and still gives 1. Zero, a negative width and NAN come out as 1 too.
    const Case cases[] = {{0.0, 1}, {0.5, 1}, {0.75, 1}, {NAN, 1}, {-3.0, 1}, {1.5, 2}, {2.25, 3}, {3.0, 4}, {6.0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        window->surface.fill(0xFFFFFFFF);
        wm_SetLineWidth(window, c.points);
        EXPECT_EQ(wm_GetLineWidthPixels(window), c.pixels);
        const wmPoint line[] = {{5, 15}, {35, 15}};
        wm_PolyLine(window, line, 2);
        // Odd widths centre on row 15, even ones on its top edge.
        const int top = c.pixels % 2 ? 15 - (c.pixels - 1) / 2 : 15 - c.pixels / 2;
        // Width 3 has top 14 and covers rows 14 to 16; width 4 has top 13 and covers rows 13 to
        // 16, two on each side of the top edge of row 15. Column 20 is far from both ends, so the
        // shape of the line's ends plays no part.
        for (int y = 0; y < 30; ++y)
            EXPECT_EQ(pixel(20, y), y >= top && y < top + c.pixels ? kRed : kWhite) << "row " << y;
    }
}

// ---- polygons ------------------------------------------------------------------------------------

using WmDrawPoly = WmDrawFixture;

// A pixel belongs to the polygon when its centre, half a pixel in from its corner, is inside. So
// the rectangle from 4 to 14 fills columns 4 to 13, and column 14 is left to a neighbour.
TEST_F(WmDrawPoly, FillCoversThePixelsWhoseCentresLieInside)
{
    struct Case {
        const char* name;
        std::vector<wmPoint> points;
        std::function<bool(int, int)> inside;
    };
    // On the triangle's top row, column 18 gives 18.5/20 + 0.5/10 = 0.975 and is filled, while
    // column 19 gives 1.025 and is not. Two points enclose no area and must draw nothing.
    const Case cases[] = {
        {"rectangle", {{4, 4}, {14, 4}, {14, 10}, {4, 10}}, [](int x, int y) { return x >= 4 && x < 14 && y >= 4 && y < 10; }},
        // x/20 + y/10 < 1 at the centre (x + 0.5, y + 0.5): x + 2y <= 18.
        {"triangle", {{0, 0}, {20, 0}, {0, 10}}, [](int x, int y) { return x + 2 * y <= 18; }},
        {"two points", {{0, 0}, {20, 20}}, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->surface.fill(0xFFFFFFFF);
        wm_PaintPoly(window, c.points.data(), static_cast<int>(c.points.size()));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(pixel(x, y), c.inside(x, y) ? kRed : kWhite) << x << "," << y;
    }
}

// The fill written straight into the pixels must cover what the painter's
// aliased even-odd fill covers, also where a pixel centre lies on an edge.
TEST_F(WmDrawPoly, DirectFillIsThePaintersFill)
{
    struct Case {
        const char* name;
        std::vector<wmPoint> points;
        bool direct;   // drawn without a painter
    };
    // The flag also pins down which way is taken: a vertex off the surface or as many as seventeen
    // vertices send the fill to the painter. A vertex on the last pixel, (39, 29), still counts as
    // inside.
    const Case cases[] = {
        {"45-degree edges through pixel centres", {{2, 2}, {20, 2}, {2, 20}}, true},
        {"odd slopes", {{3, 1}, {20, 4}, {14, 12}}, true},
        {"a slope truncated in fixed point", {{0, 0}, {17, 3}, {11, 11}}, true},
        {"a sliver", {{1, 1}, {38, 3}, {37, 4}}, true},
        {"a steep sliver", {{5, 0}, {6, 29}, {7, 1}}, true},
        {"a horizontal edge", {{2, 25}, {30, 25}, {16, 6}}, true},
        {"a concave quad", {{1, 1}, {30, 5}, {10, 8}, {4, 26}}, true},
        {"a bow tie", {{1, 1}, {30, 20}, {30, 1}, {1, 20}}, true},
        {"collinear vertices", {{1, 1}, {10, 10}, {20, 20}}, true},
        {"on the last row and column", {{20, 10}, {39, 29}, {10, 29}}, true},
        {"a vertex outside the surface", {{-3, 2}, {20, 4}, {10, 20}}, false},
        {"seventeen vertices", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}, {14, 0}, {16, 0}, {18, 0},
                                {20, 0}, {22, 0}, {24, 0}, {26, 0}, {28, 0}, {30, 0}, {15, 20}}, false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // And 400 triangles and quads from a fixed sequence, all inside the surface.
    uint32_t seed = 38;
    // Plain 32-bit arithmetic, which wraps by definition, gives the same sequence with every
    // library. The low 8 bits are shifted out because they repeat soonest in such a generator. The
    // result runs from 0 to range - 1, and range must not be 0.
    const auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int k = 0; k < 400; ++k) {
        std::vector<wmPoint> points;
        // Even turns spread the vertices widely; odd ones use the sum of two smaller ranges, which
        // gathers them towards the middle.
        const int size = k % 2 ? 12 : 30;
        // k % 3 / 2 is 1 only when k % 3 is 2, so every third shape is a quad and the others are
        // triangles. With size 30, x is at most 29 + 9 = 38 and y at most 28 + 0 = 28, all inside
        // the surface. The limit of 29 keeps the last range at 1 or more; at 30 it would divide by
        // 0.
        for (int v = 0; v < 3 + k % 3 / 2; ++v)
            points.push_back(wmPoint{next(size) + next(40 - size), next(std::min(size, 29)) + next(30 - std::min(size, 29))});
        all.push_back(Case{"one of the sequence", points, true});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        window->surface.fill(0xFFFFFFFF);
        // The counter runs on over all fills, so only its difference around this one call tells
        // which way was taken.
        const long before = wmDirectFillsForTest();
        wm_PaintPoly(window, c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(wmDirectFillsForTest() - before, c.direct ? 1 : 0);
        QImage expected(window->surface.size(), QImage::Format_RGB32);
        expected.fill(0xFFFFFFFF);
        {
            QPolygon polygon;
            for (const wmPoint& p : c.points)
                polygon << QPoint(p.x, p.y);
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are compared.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, false);
            // The painter's default pen would add an outline around the polygon, covering pixels
            // whose centres are not inside.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 0, 0));
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(pixel(x, y), expected.pixel(x, y) & 0xFFFFFFu) << x << "," << y;
    }
}

// Two triangles on the diagonal of a square share it without a gap or an
// overlap: a centre on the diagonal goes to the triangle it bounds on the right.
TEST_F(WmDrawPoly, TrianglesOnADiagonalCoverTheSquareOnce)
{
    // A second colour shows which triangle owns each pixel; with one colour an overlap would go
    // unseen.
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0.0, 0.0, 1.0);
    const wmPoint upper[3] = {{2, 2}, {22, 2}, {22, 22}};   // x > y
    const wmPoint lower[3] = {{2, 2}, {22, 22}, {2, 22}};   // x <= y
    // A pixel covered by both triangles takes the colour of the later one. Since the same picture
    // is expected in both orders, such a pixel fails in one of them.
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order == 0 ? "upper first" : "lower first");
        window->surface.fill(0xFFFFFFFF);
        for (int k = 0; k < 2; ++k) {
            // True in the first pass of order 0 and in the second pass of order 1, so each order
            // draws both triangles once.
            const bool up = (k == 0) == (order == 0);
            wm_SetFGColorPtr(window, up ? red : blue);
            wm_PaintPoly(window, up ? upper : lower, 3);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // The square covers columns and rows 2 to 21. Pixel (5, 5) has its centre (5.5,
                // 5.5) right on the diagonal and must be blue, from the lower triangle.
                const bool in = x >= 2 && x < 22 && y >= 2 && y < 22;
                ASSERT_EQ(pixel(x, y), !in ? kWhite : x > y ? kRed : 0x0000FFu) << x << "," << y;
            }
    }
    destroy_ColorPtr(blue);
}

// Where the clip has more than one rectangle, or in exclusive-or mode, the
// painter fills.
TEST_F(WmDrawPoly, DirectFillStepsAsideForARegionAndForXor)
{
    const wmPoint p[3] = {{2, 2}, {30, 4}, {10, 25}};
    // Columns 10 to 19 lie between the two rectangles, so the region cannot be joined into a
    // single one.
    wsRegion* two = region({Rect{0, 0, 29, 10}, Rect{0, 20, 29, 39}});
    wm_SetClipRegion(window, two);
    long before = wmDirectFillsForTest();
    wm_PaintPoly(window, p, 3);
    EXPECT_EQ(wmDirectFillsForTest(), before);
    wm_SetClipRegion(window, nullptr);
    ws_DestroyRegion(two);
    // Holds rows 0 to 28 and columns 0 to 38, which takes in the whole polygon, so the clip cuts
    // nothing off and the direct fill may run.
    wsRegion* one = region({Rect{0, 0, 29, 39}});
    wm_SetClipRegion(window, one);
    before = wmDirectFillsForTest();
    wm_PaintPoly(window, p, 3);
    EXPECT_EQ(wmDirectFillsForTest(), before + 1) << "one rectangle holding the polygon";
    wm_SetClipRegion(window, nullptr);
    ws_DestroyRegion(one);
    // The clip has been lifted by now, so the draw mode alone sends this fill to the painter.
    wm_SetDrawMode(window, wmDRAW_XOR, white);
    before = wmDirectFillsForTest();
    wm_PaintPoly(window, p, 3);
    EXPECT_EQ(wmDirectFillsForTest(), before);
    wm_SetDrawMode(window, wmDRAW_NORMAL, white);
}

// Segments drawn in one call are the moves and lines they stand for: the same
// pixels (a shared pixel twice in exclusive-or mode), pen, dash phase and
// recorded calls, for solid, dashed and wide lines.
TEST_F(WmDrawLines, SegmentsAreMovesAndLines)
{
    // Taken in pairs: the first two segments share pixel (30, 3), the third runs from corner to
    // corner, and the last has no length, a single pixel at (5, 20).
    const wmPoint ends[] = {{2, 3}, {30, 3}, {30, 3}, {12, 25}, {0, 0}, {39, 29}, {5, 20}, {5, 20}};
    struct Case {
        const char* name;
        int lineType;
        double width;
        bool xorMode;
        bool smooth;
    };
    const Case cases[] = {
        {"solid", wmLINE_SOLID, 0.5, false, false},
        {"dashed", wmLINE_DASHED, 0.5, false, false},
        {"exclusive-or", wmLINE_SOLID, 0.5, true, false},
        {"wide", wmLINE_SOLID, 3.0, false, false},
        {"smoothed", wmLINE_SOLID, 0.5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Smoothing is set for all windows, not this one, so it is turned off again at the end of
        // each case.
        wmSetSmoothing(c.smooth);
        std::vector<std::string> logs[2];
        QImage pictures[2];
        int pen[2][3];
        // Way 0 makes the single call and way 1 the separate moves and lines. Both start from a
        // white surface and the same settings, so any difference comes from the calls alone.
        for (int way = 0; way < 2; ++way) {
            window->surface.fill(0xFFFFFFFF);
            wm_SetLineType(window, c.lineType);
            wm_SetLineWidth(window, c.width);
            if (c.xorMode)
                wm_SetDrawMode(window, wmDRAW_XOR, white);
            // Line type, width and mode are set before recording begins, so the log holds the
            // segments only: 4 moves and 4 lines, the 8 entries expected below.
            wmClearRecordForTest();
            wmSetRecordingForTest(true);
            if (way == 0) {
                wm_DrawSegments(window, ends, 4);
            } else {
                for (int i = 0; i < 4; ++i) {
                    wm_MoveTo(window, ends[2 * i].x, ends[2 * i].y);
                    wm_LineTo(window, ends[2 * i + 1].x, ends[2 * i + 1].y);
                }
            }
            wmSetRecordingForTest(false);
            // The entries are copied into strings here because the next way clears the log.
            for (int i = 0; i < wmRecordCountForTest(); ++i)
                logs[way].emplace_back(wmRecordForTest(i));
            if (c.xorMode)
                wm_SetDrawMode(window, wmDRAW_NORMAL, white);
            pictures[way] = window->surface.copy();
            // What a following wm_LineTo would start from; if it differed, the two ways would
            // match now and part at the next line.
            pen[way][0] = window->penX, pen[way][1] = window->penY, pen[way][2] = window->dashPhase;
        }
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_EQ(logs[0].size(), 8u);
        EXPECT_TRUE(pictures[0] == pictures[1]);
        EXPECT_EQ(std::vector<int>(pen[0], pen[0] + 3), std::vector<int>(pen[1], pen[1] + 3));
        wmSetSmoothing(false);
    }
    // The first segment fills its row from column 2 to 30.
    wm_SetLineType(window, wmLINE_SOLID);
    wm_SetLineWidth(window, 0.5);
    window->surface.fill(0xFFFFFFFF);
    // Checks real pixels, since the comparisons above would also hold if both ways drew the same
    // wrong picture. Both end columns, 2 and 30, belong to the segment.
    wm_DrawSegments(window, ends, 1);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(pixel(x, 3), x >= 2 && x <= 30 ? kRed : kWhite) << x;
}

// ---- the canvas repaint after drawing ---------------------------------------------------------------

// The region of every paint of the watched widget.
class PaintWatcher : public QObject {
public:
    // Grows by the region of each paint until the test empties it.
    QRegion painted;
    int paints = 0;

protected:
    // Only watches: returning false passes every event on, so the canvas still paints itself as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

using WmDrawCanvas = WmDrawFixture;

// Many primitives in one area ask one repaint of it; after the canvas painted,
// drawing in the same area asks again (the area asked for is forgotten then).
TEST_F(WmDrawCanvas, EachDrawingIsRepaintedAlsoWhereAnEarlierOneWas)
{
    // A hidden widget gets no paint events, so the window must be shown. Its first full paint is
    // worked off before the watcher is installed and does not count.
    wm_ShowWindow(window);
    ws_ProcessPendingEvents(-1);
    QWidget* canvas = window->figureFrame ? window->figureFrame->canvas() : nullptr;
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->isVisible());
    PaintWatcher watcher;
    canvas->installEventFilter(&watcher);
    const std::vector<wmPoint> small = {{4, 4}, {8, 4}, {8, 8}, {4, 8}};
    // The second round draws in the very same place. If the area asked for were still remembered
    // after the first paint, no new repaint would be asked and the count would be 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        watcher.paints = 0;
        watcher.painted = QRegion();
        for (int k = 0; k < 50; ++k)
            wm_PaintPoly(window, small.data(), 4);
        const wmPoint line[2] = {{20, 2}, {30, 12}};
        wm_PolyLine(window, line, 2);
        ws_ProcessPendingEvents(-1);
        // The 50 polygons and the line are drawn before events are processed, so their requests
        // must join into one paint.
        EXPECT_EQ(watcher.paints, 1);
        // The polygon from 4 to 8 fills pixels 4 to 7, a rectangle of 4 by 4. The line includes
        // both its ends, columns 20 to 30 and rows 2 to 12, hence 11 by 11.
        EXPECT_TRUE(watcher.painted.contains(QRect(4, 4, 4, 4)));
        EXPECT_TRUE(watcher.painted.contains(QRect(20, 2, 11, 11)));
    }
    canvas->removeEventFilter(&watcher);
}

// ---- clip regions -----------------------------------------------------------------------------------

using WmDrawClip = WmDrawFixture;

TEST_F(WmDrawClip, TwoRectangleRegionLeavesThePixelsBetweenUntouched)
{
    // Columns 2-8 and 20-26 of rows 0-29.
    wsRegion* clip = region({Rect{0, 2, 30, 9}, Rect{0, 20, 30, 27}});
    // Both ends are inclusive here, while the region's right edges 9 and 27 are not.
    auto inClip = [](int x) { return (x >= 2 && x <= 8) || (x >= 20 && x <= 26); };
    struct Case {
        const char* name;
        std::function<void(WindowRecord*)> draw;
        // The row that is read back; the shape must cover it from edge to edge, so that a white
        // pixel can only come from the clip.
        int row;
    };
    const Case cases[] = {
        {"line", [](WindowRecord* w) { wm_MoveTo(w, 0, 12); wm_LineTo(w, 39, 12); }, 12},
        {"polyline",
         [](WindowRecord* w) {
             const wmPoint p[] = {{0, 12}, {39, 12}};
             wm_PolyLine(w, p, 2);
         },
         12},
        {"wide polyline",
         [](WindowRecord* w) {
             // The width is put back to 0.5 after drawing, so the cases that follow are not drawn
             // wide.
             wm_SetLineWidth(w, 3.0);
             const wmPoint p[] = {{0, 12}, {39, 12}};
             wm_PolyLine(w, p, 2);
             wm_SetLineWidth(w, 0.5);
         },
         12},
        {"rectangle", [](WindowRecord* w) { wm_PaintRect(w, Rect{0, 0, 29, 39}); }, 20},
        {"polygon",
         [](WindowRecord* w) {
             const wmPoint p[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
             wm_PaintPoly(w, p, 4);
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wm_SetClipRegion(window, nullptr);
        window->surface.fill(0xFFFFFFFF);
        wm_SetClipRegion(window, clip);
        c.draw(window);
        dump(std::string("wm_draw_clip_") + c.name);
        // Columns 9 to 19 are the ones to watch: a clip to the bounds of the region, 2 to 26,
        // would paint them too.
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(pixel(x, c.row), inClip(x) ? kRed : kWhite) << "column " << x;
    }
    // The erase fills with the background inside the clip only.
    wm_SetClipRegion(window, nullptr);
    // Black, because an erase to white would not show on the white surface the other cases use.
    window->surface.fill(0xFF000000);
    wm_SetBGColorPtr(window, white);
    wm_SetClipRegion(window, clip);
    wm_EraseRect(window, Rect{0, 0, 29, 39});
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(pixel(x, 7), inClip(x) ? kWhite : 0u) << "erase, column " << x;
    ws_DestroyRegion(clip);
}

TEST_F(WmDrawClip, TheClipIsACopyOfTheRegionAndNullLiftsIt)
{
    // Covers columns 0 to 9 only.
    wsRegion* mine = region({Rect{0, 0, 30, 10}});
    wm_SetClipRegion(window, mine);
    wsRegion* clip = wm_GetClipRegion(window);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip, mine);
    // The caller's region is widened to the full surface and then destroyed before anything is
    // drawn. Had the window kept the pointer, column 10 would be painted, or the drawing would use
    // a region that no longer exists.
    ws_UnionRectWithRegion(mine, Rect{0, 10, 30, 40});   // changes the caller's region only
    ws_DestroyRegion(mine);
    wm_PaintRect(window, Rect{0, 0, 29, 39});
    EXPECT_EQ(pixel(9, 5), kRed);
    EXPECT_EQ(pixel(10, 5), kWhite);
    ASSERT_NE(wm_GetClipRect(window), nullptr) << "blits clip to the bounds";
    // Right is exclusive here as well: 10 means that column 9 is the last one inside.
    EXPECT_EQ(wm_GetClipRect(window)->right, 10);
    wm_SetClipRegion(window, nullptr);
    EXPECT_EQ(wm_GetClipRegion(window), nullptr);
    EXPECT_EQ(wm_GetClipRect(window), nullptr);
    // Unlike the rectangles of a region, the one given to wm_PaintRect includes its bottom and
    // right: 29 and 39 reach the last pixel, checked below.
    wm_PaintRect(window, Rect{0, 0, 29, 39});
    EXPECT_EQ(pixel(39, 29), kRed);
}

// Needs no window, so it runs without the fixture.
TEST(WmDrawRegions, IntersectionKeepsThePixelsInBoth)
{
    wsRegion* a = ws_CreateClipRegion();
    ws_UnionRectWithRegion(a, Rect{0, 0, 10, 10});
    ws_UnionRectWithRegion(a, Rect{0, 20, 10, 30});
    wsRegion* b = ws_CreateClipRegion();
    ws_UnionRectWithRegion(b, Rect{5, 5, 20, 25});
    // Region b holds rows 5 to 19 and columns 5 to 24, so what remains is rows 5 to 9 in columns 5
    // to 9 and 20 to 24.
    wsRegion* both = ws_IntersectRegions(a, b);
    EXPECT_TRUE(ws_RegionContainsRect(both, Rect{5, 5, 10, 10}));
    EXPECT_TRUE(ws_RegionContainsRect(both, Rect{5, 20, 10, 25}));
    EXPECT_FALSE(ws_RegionContainsRect(both, Rect{5, 10, 10, 20})) << "the gap between stays out";
    EXPECT_FALSE(ws_RegionContainsRect(both, Rect{0, 0, 5, 10}));
    // The bounds run over the gap, columns 5 to 24, though the region itself leaves out columns 10
    // to 19; the bounds alone do not say what is inside.
    const Rect bounds = ws_RegionBounds(both);
    EXPECT_EQ(bounds.top, 5);
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.bottom, 10);
    EXPECT_EQ(bounds.right, 25);
    // A null region counts as empty. The result is still a region of its own that must be
    // destroyed, like the other three below.
    wsRegion* none = ws_IntersectRegions(a, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(ws_IsRegionEmpty(none));
    for (wsRegion* r : {a, b, both, none})
        ws_DestroyRegion(r);
}

// ---- off-screen drawing ------------------------------------------------------------------------------

using WmDrawOffscreen = WmDrawFixture;

TEST_F(WmDrawOffscreen, RoutedDrawingReachesTheSurfaceOnlyThroughTheBlitInsideTheClip)
{
    // Two switches work together: the first provides the off-screen image, the second sends the
    // drawing to it.
    wm_EnableOffscreenDrawing(window, true);
    wm_SetOffscreenDrawing(window, true);
    wm_PaintRect(window, Rect{0, 0, 29, 39});
    EXPECT_EQ(pixel(5, 5), kWhite) << "the surface is untouched";
    // The clip is set only after the painting, so the off-screen image is red all over. Column 15
    // stays white because the blit, not the painting, keeps to the clip.
    wsRegion* clip = ws_CreateClipRegion();
    ws_UnionRectWithRegion(clip, Rect{0, 0, 30, 10});
    wm_SetClipRegion(window, clip);
    // May go before the blit, as the window keeps its own copy of the clip.
    ws_DestroyRegion(clip);
    wm_BlitOffscreenBuffer(window);
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(15, 5), kWhite) << "outside the clip";
    wm_SetOffscreenDrawing(window, false);
    wm_SetClipRegion(window, nullptr);
    wm_MoveTo(window, 0, 20);
    wm_LineTo(window, 39, 20);
    EXPECT_EQ(pixel(30, 20), kRed) << "back on the surface";
    // Routing without an off-screen image draws on the surface.
    wm_EnableOffscreenDrawing(window, false);
    wm_SetOffscreenDrawing(window, true);
    // Rows 25 to 29 have not been touched so far, so red at (30, 27) can only come from this call.
    wm_PaintRect(window, Rect{25, 0, 29, 39});
    EXPECT_EQ(pixel(30, 27), kRed);
    wm_SetOffscreenDrawing(window, false);
}

// ---- exclusive-or drawing -------------------------------------------------------------------------------

using WmDrawXor = WmDrawFixture;

// Exclusive-or undoes itself when the second drawing hits exactly the pixels of the first, with
// the same colours. Any setting left changed between the two, such as a dash phase, would leave
// traces behind.
TEST_F(WmDrawXor, EveryPrimitiveDrawnTwiceRestoresThePicture)
{
    struct Case {
        const char* name;
        std::function<void(WindowRecord*)> draw;
    };
    const Case cases[] = {
        {"closed outline",
         [](WindowRecord* w) {
             const wmPoint p[] = {{3, 3}, {30, 3}, {30, 20}, {3, 20}, {3, 3}};
             wm_PolyLine(w, p, 5);
         }},
        {"dashed diagonal polyline",
         [](WindowRecord* w) {
             wm_SetLineType(w, wmLINE_DASHDOT);
             const wmPoint p[] = {{0, 0}, {39, 17}, {10, 29}};
             wm_PolyLine(w, p, 3);
             wm_SetLineType(w, wmLINE_SOLID);
         }},
        {"wide polyline",
         [](WindowRecord* w) {
             wm_SetLineWidth(w, 4.0);
             const wmPoint p[] = {{2, 2}, {35, 10}, {20, 27}};
             wm_PolyLine(w, p, 3);
             wm_SetLineWidth(w, 0.5);
         }},
        {"polygon",
         [](WindowRecord* w) {
             const wmPoint p[] = {{1, 1}, {38, 5}, {20, 28}};
             wm_PaintPoly(w, p, 3);
         }},
        {"rectangle", [](WindowRecord* w) { wm_PaintRect(w, Rect{4, 4, 25, 35}); }},
    };
    // Made before the cases that capture it and destroyed only after the last one has run.
    ColortablePtr table = fourColourTable();
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const DrawCase& c : moreDrawCases(table, true))
        all.push_back({c.name, c.draw});
    ColorPtr background = create_ColorPtr();
    set_ColorPtr_rgb(background, 0.0, 0.0, 1.0);
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // Every pixel gets a mixed value, so a drawing that overwrites instead of combining cannot
        // end up matching by chance. The product wraps at 32 bits and the shift by 8 leaves 24 of
        // them, so the alpha byte stays 0xFF.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                window->surface.setPixel(x, y, 0xFF000000u | static_cast<unsigned>((x * 37 + y * 101) * 2654435761u >> 8));
        const QImage before = window->surface.copy();
        wm_SetDrawMode(window, wmDRAW_XOR, background);
        c.draw(window);
        // Without this check a primitive that draws nothing would pass, since the picture would be
        // unchanged at the end as well.
        EXPECT_NE(window->surface, before) << "the first drawing shows";
        c.draw(window);
        wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
        EXPECT_EQ(window->surface, before);
    }
    destroy_ColorPtr(background);
    destroy_ColortablePtr(table);
}

// ---- drawing in the background colour, and immediate drawing ------------------------------------------

using WmDrawEraseMode = WmDrawFixture;

TEST_F(WmDrawEraseMode, BackgroundModePaintsOnlyTheBackgroundColour)
{
    struct Case {
        const char* name;
        std::function<void(WindowRecord*)> draw;
    };
    const Case cases[] = {
        {"line", [](WindowRecord* w) { wm_MoveTo(w, 2, 3); wm_LineTo(w, 37, 25); }},
        {"polyline",
         [](WindowRecord* w) {
             const wmPoint p[] = {{0, 0}, {39, 17}, {10, 29}};
             wm_PolyLine(w, p, 3);
         }},
        {"polygon",
         [](WindowRecord* w) {
             const wmPoint p[] = {{1, 1}, {38, 5}, {20, 28}};
             wm_PaintPoly(w, p, 3);
         }},
        {"rectangle", [](WindowRecord* w) { wm_PaintRect(w, Rect{4, 4, 25, 35}); }},
        {"text",
         [](WindowRecord* w) {
             wm_MoveTo(w, 2, 20);
             wm_DrawString(w, "Wg");
         }},
    };
    ColortablePtr table = fourColourTable();
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // No text from the shared cases, as the list above has its own.
    for (const DrawCase& c : moreDrawCases(table, false))
        all.push_back({c.name, c.draw});
    ColorPtr background = create_ColorPtr();
    set_ColorPtr_rgb(background, 0.0, 0.0, 1.0);
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // White surface, red foreground and blue background: a pixel that is neither white nor
        // blue was drawn in the primitive's own colour or mixed at an edge.
        window->surface.fill(0xFFFFFFFF);
        wm_SetDrawMode(window, wmDRAW_BACKGROUND, background);
        c.draw(window);
        wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
        int painted = 0, other = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const unsigned p = pixel(x, y);
                if (p == 0x0000FFu)
                    ++painted;
                else if (p != 0xFFFFFFu)
                    ++other;
            }
        // Makes sure that something was drawn; an empty picture would also have no wrong pixels.
        EXPECT_GT(painted, 0) << "drawn in the background colour";
        EXPECT_EQ(other, 0) << "no pixel in the foreground or blended";
    }
    destroy_ColorPtr(background);
    destroy_ColortablePtr(table);
}

TEST_F(WmDrawEraseMode, AnimationBracketDrawsOnTheSurfaceAndRestoresTheRouting)
{
    wm_EnableOffscreenDrawing(window, true);
    wm_SetOffscreenDrawing(window, true);
    // The calls nest: drawing goes to the surface from the first begin until the matching last
    // end, which brings back the routing that was in force before, here off-screen.
    KIV_BeginAnimate(window);
    KIV_BeginAnimate(window);   // nested
    wm_PaintRect(window, Rect{0, 0, 9, 9});
    KIV_EndAnimate(window);
    EXPECT_FALSE(wm_GetOffscreenDrawing(window)) << "the inner end keeps the surface";
    KIV_EndAnimate(window);
    EXPECT_EQ(pixel(5, 5), 0xFF0000u) << "on the surface at once";
    EXPECT_TRUE(wm_GetOffscreenDrawing(window));
    // Lies away from the first rectangle, on pixels that are still white, so red here would mean
    // the drawing had reached the surface.
    wm_PaintRect(window, Rect{20, 20, 29, 29});
    EXPECT_EQ(pixel(25, 25), 0xFFFFFFu) << "off-screen again after the bracket";
    wm_SetOffscreenDrawing(window, false);
    wm_EnableOffscreenDrawing(window, false);
}

// ---- the recording of calls --------------------------------------------------------------------------

using WmDrawRecording = WmDrawFixture;

TEST_F(WmDrawRecording, LogsEachCallWithItsArgumentsInOrder)
{
    // Starts an empty log, so nothing SetUp did appears in it.
    wmSetRecordingForTest(true);
    wm_SetFGColorPtr(window, red);
    wm_SetLineType(window, wmLINE_DOTTED);
    wm_SetLineWidth(window, 1.5);
    wm_SetLineJoin(window, wmJOIN_MITER);
    const wmPoint p[] = {{1, 2}, {3, 4}};
    wm_PolyLine(window, p, 2);
    wm_SetTextAlignment(window, wmTEXT_ORIGIN);
    // The text entry below carries this position, 5,6, because wm_DrawString draws from the pen
    // and logs where it stood.
    wm_MoveTo(window, 5, 6);
    wm_DrawString(window, "ab");
    KIV_SetRenderTotal(2);
    KIV_SetRenderIncrement();
    KIV_SetRenderIncrement();
    wm_SetClipRegion(window, nullptr);
    wm_EraseRect(window, Rect{0, 0, 9, 9});
    wmSetRecordingForTest(false);
    wm_PaintRect(window, Rect{0, 0, 1, 1});   // not logged
    // One entry for each of the 13 calls between the two switches. A polyline gives its number of
    // points and then each as x,y; a null clip region reads as none.
    const std::vector<std::string> expected = {
        "wm_SetFGColorPtr 1 0 0", "wm_SetLineType 2", "wm_SetLineWidth 1.5", "wm_SetLineJoin 0",
        "wm_PolyLine 2 1,2 3,4", "wm_SetTextAlignment 3 3", "wm_MoveTo 5,6", "wm_DrawString 5,6 ab",
        "KIV_SetRenderTotal 2 1", "KIV_SetRenderIncrement", "KIV_SetRenderIncrement", "wm_SetClipRegion none",
        "wm_EraseRect 0 0 9 9"};
    // Turning the recording off keeps the log, so it can be read afterwards.
    std::vector<std::string> log;
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        log.emplace_back(wmRecordForTest(i));
    EXPECT_EQ(log, expected);
    // An index below 0 or past the last entry gives an empty string, so a reader may overrun the
    // log without harm.
    EXPECT_STREQ(wmRecordForTest(-1), "");
    EXPECT_STREQ(wmRecordForTest(wmRecordCountForTest()), "");
    // The render counters are kept apart from the log: the total is the 2 that was set, and the
    // increments are the two calls counted.
    EXPECT_EQ(wsRenderTotalForTest(), 2);
    EXPECT_EQ(wsRenderIncrementsForTest(), 2);
    wmSetRecordingForTest(true);
    EXPECT_EQ(wmRecordCountForTest(), 0) << "turning it on starts a new log";
}

TEST(WmDrawCounters, AxisCountersReadBack)
{
    ws_SetCurrentAxis(0);
    // The counters belong to no window and outlive a test, so they are set to 0 first instead of
    // being taken as 0.
    KIV_SetAxisTotal(0);
    KIV_IncAxisTotal();
    KIV_IncAxisTotal();
    ws_SetCurrentAxis(2);
    // Still 2 after the current axis changed from 0 to 2: the count is one running total, not one
    // for each axis.
    EXPECT_EQ(wsAxisTotalForTest(), 2);
    EXPECT_EQ(wsCurrentAxisForTest(), 2);
    KIV_SetAxisTotal(0);
    EXPECT_EQ(wsAxisTotalForTest(), 0);
}

} // namespace
