// The drawing stand-in's smoothed drawing: antialiased edges where smoothing
// is on (and none where it is off or in exclusive-or mode), and the dashes of
// a wide smoothed polyline stroked in pieces running on across the pieces as
// along one path. Red on white in a 260 by 220 pixel window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include "platform/nx.h"
#include "platform/wm.h"
#include "platform/wm/drawing_ovals.h"
#include "platform/wm/markers.h"
#include "platform/wm/real_lines.h"
#include "platform/wm/smoothing.h"
#include "platform/wm/window_frame.h"   // wmResizeSurface
#include "platform/wm/window_pixels.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"

namespace {

// Both constants are 24-bit RGB without alpha, the form in which pixel() returns a value, so
// compare them with its result and not with the raw 32-bit surface value.
constexpr unsigned kWhite = 0xFFFFFFu;
constexpr unsigned kRed = 0xFF0000u;

// Each test gets a fresh window and reads back what was drawn from window->surface. The fixture
// leaves red as the foreground, and blended() and covered() rely on drawing over white.
class WmSmooth : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 96/72 pixels per point a width in points grows by 4/3: 3.0 gives 4 pixels, 2.25 gives
        // 3 and 1.5 gives 2. The widths in the tests are chosen for these whole results.
        ws_SetScreenPixelsPerPoint(96.0 / 72.0);
        methods = wm_Create();
        window = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        create_common_window(window, "wm smooth");
        // The fields run top, left, bottom, right: 320 - 100 = 220 rows and 360 - 100 = 260
        // columns.
        wm_SetWindowRect(window, Rect{100, 100, 320, 360});   // 260 by 220
        ws_ProcessPendingEvents(-1);
        red = create_ColorPtr();
        set_ColorPtr_rgb(red, 1.0, 0.0, 0.0);
        // A fatal failure here skips the test body, though TearDown still runs. The size checks
        // matter because the tests loop over a literal 260 by 220 and place their shapes to fit.
        ASSERT_TRUE(wmEnsureSurface(window));
        ASSERT_EQ(window->surface.width(), 260);
        ASSERT_EQ(window->surface.height(), 220);
        window->surface.fill(0xFFFFFFFF);
        wm_SetFGColorPtr(window, red);
    }
    void TearDown() override
    {
        // The switch takes no window, so it outlives this one; it is turned off so that the next
        // test in the program starts without smoothing.
        wmSetSmoothing(false);
        destroy_ColorPtr(red);
        wm_DestroyWindow(window);
        wr_Destroy(window);
        // The methods go last because the window was created with them.
        wm_Destroy(methods);
        ws_ProcessPendingEvents(-1);
    }
    // The alpha byte is masked off so that opaque surface pixels compare equal to kWhite and kRed.
    unsigned pixel(int x, int y) const { return window->surface.pixel(x, y) & 0xFFFFFFu; }
    // Pixels that are neither the background nor the drawing colour.
    int blended() const
    {
        // Each comparison adds 0 or 1. A pixel of any third colour counts, so after drawing in
        // another colour the number includes its solid pixels as well as mixed edges.
        int n = 0;
        for (int y = 0; y < window->surface.height(); ++y)
            for (int x = 0; x < window->surface.width(); ++x)
                n += pixel(x, y) != kWhite && pixel(x, y) != kRed;
        return n;
    }
    // Pixels at least half covered by the drawing colour.
    int covered() const
    {
        // Red over white leaves the red byte at 255 and lowers green as coverage grows, from 255
        // for bare white to 0 for full red. Green below 128 therefore means about half covered or
        // more, which lets aliased and smoothed drawings be compared by one count.
        int n = 0;
        for (int y = 0; y < window->surface.height(); ++y)
            for (int x = 0; x < window->surface.width(); ++x)
                n += ((pixel(x, y) >> 8) & 0xFF) < 128;
        return n;
    }
    void dump(const std::string& name) const
    {
        // Pictures are written only when TQPX_DUMP_DIR is set. The result of the save is ignored,
        // so a directory that cannot be written does not fail a test.
        if (const char* dir = std::getenv("TQPX_DUMP_DIR"))
            window->surface.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    WindowMethods* methods = nullptr;
    WindowRecord* window = nullptr;
    ColorPtr red = nullptr;
};

// ---- antialiased edges -------------------------------------------------------------------------

struct Shape {
    const char* name;
    // The callback may change the line width, which the test resets before each drawing, but it
    // must put back other state such as marker settings itself.
    std::function<void(WindowRecord*)> draw;
    // The pixel must be solid red when drawn aliased and at least about half covered when
    // smoothed, so pick one away from any sloped edge or on the line itself.
    int insideX, insideY;   // a pixel well inside the shape
};

const std::vector<Shape>& shapes()
{
    // The list is built once and keeps its address; the test takes a shape's index from its
    // position in this vector to name the picture files.
    static const std::vector<Shape> s = {
        {"cosmetic line", [](WindowRecord* w) {
             // No width is set here, so the line takes the 0.5 point width the test sets before
             // each drawing, which comes to one pixel.
             const wmPoint p[] = {{10, 10}, {200, 70}};
             wm_PolyLine(w, p, 2);
         }, 10, 10},
        {"4-pixel line", [](WindowRecord* w) {
             wm_SetLineWidth(w, 3.0);
             const wmPoint p[] = {{10, 10}, {200, 70}, {240, 200}};
             wm_PolyLine(w, p, 3);
         }, 200, 70},
        {"real polyline", [](WindowRecord* w) {
             // Each point is x, y and a third coordinate left at 0. The fractions put the ends off
             // the pixel grid, which integer points cannot do.
             const double p[3][3] = {{10.3, 10.7, 0}, {120.5, 90.2, 0}, {250.1, 30.9, 0}};
             wm_PolyLineRP3(w, p, 3);
         }, 120, 90},
        {"triangle fill", [](WindowRecord* w) {
             const wmPoint p[] = {{10, 10}, {250, 60}, {40, 200}};
             wm_PaintPoly(w, p, 3);
         }, 80, 80},
        {"filled oval", [](WindowRecord* w) { wm_PaintOval(w, Rect{20, 20, 120, 200}); }, 110, 70},
        {"4-pixel oval outline", [](WindowRecord* w) {
             wm_SetLineWidth(w, 3.0);
             wm_FrameOval(w, Rect{20, 20, 120, 200});   // its top edge on row 20
         }, 110, 21},
        {"filled rounded rectangle", [](WindowRecord* w) { wm_PaintRoundRect(w, Rect{130, 20, 200, 200}, 40, 40); },
         100, 160},
        {"filled circle marker", [](WindowRecord* w) {
             ColorPtr c = create_ColorPtr();
             set_ColorPtr_rgb(c, 1.0, 0.0, 0.0);
             wm_SetLineMarker(w, 1);
             wm_SetMarkerSize(w, 30.0);
             wm_SetLineMarkerFillColor(w, c);
             wm_SetLineMarkerFrameColor(w, c);
             const double at[1][3] = {{100, 100, 0}};
             wm_DrawMarkers(w, at, 1);
             // The marker type is changed and both colours are cleared before c is destroyed, so
             // later shapes do not draw with this marker's settings.
             wm_SetLineMarker(w, 13);
             wm_SetLineMarkerFillColor(w, nullptr);
             wm_SetLineMarkerFrameColor(w, nullptr);
             destroy_ColorPtr(c);
         }, 100, 100},
        {"triangle outline marker", [](WindowRecord* w) {
             ColorPtr c = create_ColorPtr();
             set_ColorPtr_rgb(c, 1.0, 0.0, 0.0);
             wm_SetLineMarker(w, 8);   // ^: its base on row 120
             // 30 points are 40 pixels at this scale, so a marker centred on row 100 reaches 20
             // rows down, to the base on row 120 where the inside pixel lies.
             wm_SetMarkerSize(w, 30.0);
             wm_SetLineMarkerFrameColor(w, c);
             const double at[1][3] = {{100, 100, 0}};
             wm_DrawMarkers(w, at, 1);
             wm_SetLineMarker(w, 13);
             wm_SetLineMarkerFrameColor(w, nullptr);
             destroy_ColorPtr(c);
         }, 100, 120},
    };
    return s;
}

// Each shape is drawn twice over fresh white, aliased first, because the smoothed pass compares
// its coverage with the count kept from the aliased one.
TEST_F(WmSmooth, SmoothedShapesBlendTheirSlopedEdgesAndAliasedOnesDoNot)
{
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        int aliasedCovered = 0;
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(smooth ? "smoothed" : "aliased");
            wmSetSmoothing(smooth);
            window->surface.fill(0xFFFFFFFF);
            // Some shapes leave a width of 3.0 behind; without this reset the next thin shape
            // would be drawn four pixels wide.
            wm_SetLineWidth(window, 0.5);
            s.draw(window);
            if (smooth)   // a thin line's pixel is mostly covered
                EXPECT_LT((pixel(s.insideX, s.insideY) >> 8) & 0xFF, 128u);
            else
                EXPECT_EQ(pixel(s.insideX, s.insideY), kRed);
            // This pixel near the bottom right corner lies outside every shape in the list, so it
            // shows that neither mode paints the background.
            EXPECT_EQ(pixel(255, 215), kWhite);
            if (smooth)
                EXPECT_GT(blended(), 20);
            else
                EXPECT_EQ(blended(), 0);
            // The same geometry: about as many pixels at least half covered.
            if (!smooth)
                aliasedCovered = covered();
            else
                EXPECT_NEAR(covered(), aliasedCovered, 0.05 * aliasedCovered + 10);
            // The file number is the shape's index, found by subtracting the start of the vector
            // from the address of s. This works because s is a reference into the vector and not a
            // copy.
            dump(std::string("wm_smooth_") + (smooth ? "on_" : "off_") + std::to_string(&s - shapes().data()));
        }
    }
}

// The one-pixel line is centred on y = 20.5 and fills row 20 from edge to edge; the two-pixel one
// is centred on y = 40 and spans 39 to 41, which is rows 39 and 40. A wrong half-pixel shift would
// spread either over an extra row in paler red.
TEST_F(WmSmooth, AxisParallelLinesStayCrisp)
{
    // A 1-pixel line on row 20 and a 2-pixel one on rows 39 and 40 cover
    // whole pixels: nothing to blend.
    wmSetSmoothing(true);
    const wmPoint thin[] = {{10, 20}, {200, 20}};
    wm_PolyLine(window, thin, 2);
    // 1.5 points are 2 pixels. The line above uses the window's initial width, which has to come
    // out as one pixel.
    wm_SetLineWidth(window, 1.5);
    const wmPoint wide[] = {{10, 40}, {200, 40}};
    wm_PolyLine(window, wide, 2);
    for (int y = 15; y < 45; ++y)
        EXPECT_EQ(pixel(100, y), y == 20 || y == 39 || y == 40 ? kRed : kWhite) << "row " << y;
}

TEST_F(WmSmooth, ExclusiveOrDrawingStaysAliasedAndUndoesItself)
{
    wmSetSmoothing(true);
    // Scattered green pixels give the background more than one colour, so the undo has to restore
    // what was there and not merely white. At i = 77 the row is 231 % 220 = 11.
    for (int i = 0; i < 260; i += 7)
        window->surface.setPixel(i, (i * 3) % 220, 0xFF00FF00u);
    // A deep copy, taken after the green pixels are set, so that later drawing cannot alter it.
    const QImage before = window->surface.copy();
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1.0, 1.0, 1.0);
    wm_SetDrawMode(window, wmDRAW_XOR, white);
    destroy_ColorPtr(white);
    wm_SetLineWidth(window, 3.0);
    const wmPoint p[] = {{10, 10}, {200, 70}, {240, 200}};
    wm_PolyLine(window, p, 3);
    // Without this check the last comparison would also pass if nothing had been drawn at all.
    EXPECT_NE(window->surface, before);
    wm_PolyLine(window, p, 3);
    EXPECT_EQ(window->surface, before);
}

// ---- dashes of a wide polyline in pieces ----------------------------------------------------------

// The pattern of a line type as on/off runs of pixels from phase 0.
bool patternOn(int code, double along)
{
    // Bit k of the mask tells whether the pixel from k to k + 1 along the pattern is on, and the
    // pattern repeats after period pixels. The period must be above 0 and at most 32 for the fmod
    // and the shift to be valid.
    uint32_t mask = 0;
    int period = 0;
    wmLinePatternForTest(code, &mask, &period);
    const double p = std::fmod(along, period);
    // fmod keeps the sign of its first argument, so a negative phase is moved up by one period:
    // with a period of 8, -1.5 becomes 6.5 and reads bit 6. toTurn() can ask for such phases near
    // the start of a line.
    return ((mask >> static_cast<int>(std::floor(p < 0 ? p + period : p))) & 1u) != 0;
}

// Distance from `along` to the nearest phase where the pattern turns.
double toTurn(int code, double along)
{
    // The search samples every 0.05 up to 3 pixels either way and returns 1e9 when the pattern
    // does not change in that range. The caller compares with 0.8, well inside the range.
    double best = 1e9;
    for (double d = -3.0; d <= 3.0; d += 0.05)
        if (patternOn(code, along + d) != patternOn(code, along))
            best = std::min(best, std::fabs(d));
    return best;
}

struct DashCase {
    const char* name;
    int lineType;
    // In pixels, and small enough that 999 steps stay inside the window: 0.21 * 999 + 8.5 is about
    // 218.3, just under the 220 rows.
    double dx, dy;   // the step between points
};

TEST_F(WmSmooth, DashesRunOnAcrossThePiecesOfAWidePolylineAsAlongOnePath)
{
    const DashCase cases[] = {
        {"dashed, horizontal", wmLINE_DASHED, 0.25, 0.0},
        {"dashed, diagonal", wmLINE_DASHED, 0.2, 0.2},
        {"dash-dot, diagonal", wmLINE_DASHDOT, 0.2, 0.2},
        {"dash-dot, slope one half", wmLINE_DASHDOT, 0.24, 0.12},
        {"dash-dot, slope about two", wmLINE_DASHDOT, 0.1, 0.21},
        {"solid, diagonal", wmLINE_SOLID, 0.2, 0.2},
    };
    const int n = 1000;   // several pieces
    int pieces = 0;
    // The callback is there to count the pieces. If n fitted in fewer than three, the test would
    // say little about dashes carrying on from one piece to the next.
    wmSmoothPieces(n, [&](size_t, size_t) { ++pieces; });
    ASSERT_GE(pieces, 3);
    wmSetSmoothing(true);
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->surface.fill(0xFFFFFFFF);
        wm_SetLineWidth(window, 1.5);   // 2 pixels
        ASSERT_EQ(wm_GetLineWidthPixels(window), 2);
        wm_SetLineType(window, c.lineType);
        // Starting on a centre makes the horizontal case clear-cut: the 2-pixel line spans y = 7.5
        // to 9.5, so row 8 is fully covered while rows 7 and 9 are half covered.
        const double x0 = 5.5, y0 = 8.5;   // a pixel centre
        std::vector<double> points(3 * n);
        QPolygonF whole;
        for (int i = 0; i < n; ++i) {
            points[3 * i] = x0 + c.dx * i, points[3 * i + 1] = y0 + c.dy * i, points[3 * i + 2] = 0;
            whole << QPointF(points[3 * i], points[3 * i + 1]);
        }
        // The flat vector holds x, y, z for one point after another, which is the layout of an
        // array of double[3]; the cast views it so without copying.
        wm_PolyLineRP3(window, reinterpret_cast<const double(*)[3]>(points.data()), n);
        dump(std::string("wm_smooth_dash_") + std::to_string(&c - cases));

        // One unchunked path of the same pattern, 2 pixels wide, antialiased:
        // QPainter's dashes are in pen widths from the offset.
        uint32_t mask = 0;
        int period = 0;
        // The expected picture is built from the mask, so the two drawings share the pattern but
        // not the dash code.
        wmLinePatternForTest(c.lineType, &mask, &period);
        QImage reference(window->surface.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        {
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            QPen pen(Qt::red, 2.0);
            // Qt's default square cap would lengthen each dash by half the pen width at both ends,
            // one pixel here, and close up the gaps.
            pen.setCapStyle(Qt::FlatCap);
            // A solid line needs no dash list, and the search for a first dash below would not end
            // on a mask without an off bit.
            if (c.lineType != wmLINE_SOLID) {
                auto on = [&](int p) { return ((mask >> (p % period)) & 1u) != 0; };
                int first = 0;   // the list starts at the first dash
                // Adding period - 1 looks at the previous phase, wrapping round without going
                // negative. With a period of 8 and phases 6, 7, 0 and 1 on, the search stops at 6,
                // where the dash really begins, and not at 0, which lies in its middle.
                while (!(on(first) && !on(first + period - 1)))
                    ++first;
                QList<qreal> runs;
                for (int k = 0; k < period;) {
                    int length = 0;
                    // The inner loop advances k over one run of equal phases, so the outer loop
                    // has no step of its own. Starting at a dash that follows a gap makes the runs
                    // alternate on and off and end with a gap, the even count a Qt dash pattern
                    // expects.
                    for (const bool v = on(first + k); k < period && on(first + k) == v; ++k)
                        ++length;
                    // Run lengths are pixels and Qt wants pen widths; with a 2-pixel pen a 4-pixel
                    // dash becomes 2.0.
                    runs << length / 2.0;
                }
                pen.setDashPattern(runs);
                // The path must start at phase 0 though the list starts at phase first, so the
                // offset skips the period - first pixels between them. With a period of 8 and
                // first = 6 that is 2 pixels, or 1.0 pen widths.
                pen.setDashOffset((period - first) / 2.0);
            }
            painter.setPen(pen);
            painter.drawPolyline(whole);
        }

        // Pixels whose centres lie within 0.3 of the line and not within 0.8
        // of a turn of the pattern are on exactly where the pattern is.
        const double len = std::hypot(c.dx, c.dy) * (n - 1);
        // The unit direction of the line, used below to split a pixel's position into a part along
        // it and a part across it.
        const double ux = c.dx / std::hypot(c.dx, c.dy), uy = c.dy / std::hypot(c.dx, c.dy);
        int checked = 0, wrong = 0, wrongReference = 0, onCount = 0;
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 260; ++x) {
                const double cx = x + 0.5 - x0, cy = y + 0.5 - y0;
                // The dot product gives the distance along the line and the cross product the
                // distance from it. In the horizontal case the pixel at 15,8 has its centre 10 to
                // the right of the start, so along is 10 and across is 0.
                const double along = cx * ux + cy * uy, across = std::fabs(-cx * uy + cy * ux);
                // Pixels near the line's sides, its ends or a turn of the pattern may be partly
                // covered for good reason. Leaving them out lets the rest be judged strictly on or
                // off.
                if (across > 0.3 || along < 2.0 || along > len - 2.0 || toTurn(c.lineType, along) < 0.8)
                    continue;
                const bool expected = patternOn(c.lineType, along);
                // 255 minus green is the red coverage; 128 or more counts as on. The same
                // threshold is used for both pictures.
                const bool ours = 255 - ((pixel(x, y) >> 8) & 0xFF) >= 128;
                const bool theirs = 255 - qGreen(reference.pixel(x, y)) >= 128;
                ++checked;
                onCount += expected;
                wrong += ours != expected;
                wrongReference += theirs != expected;
                // wrong has already been raised for this pixel, so the first five mismatches are
                // listed and the rest are just counted.
                if (ours != expected && wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " at " << along << " along the line";
            }
        // These lower limits keep the zero-mismatch checks from passing because few pixels were
        // examined or few of them were on.
        EXPECT_GT(checked, 60);
        EXPECT_GT(onCount, 40);
        EXPECT_EQ(wrong, 0);
        // If this fails, the dash list or the geometry of the reference is at fault, and the
        // mismatches in the window's own drawing cannot be read as meaning much.
        EXPECT_EQ(wrongReference, 0) << "the one-path picture of the pattern";
    }
}

} // namespace

// ---- segments ----------------------------------------------------------------------------------

// Smoothed segments are QPainter's antialiased lines, each its own path from
// its first end, drawn one after the other (where they cross, the later blends
// over the earlier); the calls are recorded as moves and lines, and the pen
// ends at the last segment's end.
TEST_F(WmSmooth, SegmentsAreEachQPaintersAntialiasedLineInTurn)
{
    // The points are taken in pairs, two to a segment. The last pair is one point twice, so a
    // segment of zero length is covered too, and it is also where the pen must end.
    const wmPoint ends[] = {{10, 10}, {240, 120}, {20, 200}, {230, 15}, {130, 5}, {125, 210}, {30, 60}, {30, 60}};
    const int count = 4;
    struct Case {
        const char* name;
        double points;   // the line width
        int pixels;
        int join;
    } cases[] = {{"cosmetic", 0.5, 1, wmJOIN_ROUND}, {"4 pixels, round", 3.0, 4, wmJOIN_ROUND},
                 {"3 pixels, mitre", 2.25, 3, wmJOIN_MITER}};
    wmSetSmoothing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->surface.fill(0xFFFFFFFF);
        wm_SetLineWidth(window, c.points);
        ASSERT_EQ(wm_GetLineWidthPixels(window), c.pixels);
        wm_SetLineJoin(window, c.join);
        // Recording surrounds the one call under test, and the entries are copied to strings
        // before it is turned off again.
        wmSetRecordingForTest(true);
        wm_DrawSegments(window, ends, count);
        std::vector<std::string> calls;
        for (int k = 0; k < wmRecordCountForTest(); ++k)
            calls.emplace_back(wmRecordForTest(k));
        wmSetRecordingForTest(false);
        // One move and one line per segment: 8 entries for 4 segments, with the zero-length one
        // recorded like the others.
        ASSERT_EQ(calls.size(), 2u * count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(calls[2 * i], "wm_MoveTo " + std::to_string(ends[2 * i].x) + "," + std::to_string(ends[2 * i].y));
            EXPECT_EQ(calls[2 * i + 1],
                      "wm_LineTo " + std::to_string(ends[2 * i + 1].x) + "," + std::to_string(ends[2 * i + 1].y));
        }
        EXPECT_EQ(window->penX, 30);
        EXPECT_EQ(window->penY, 60);
        dump(std::string("wm_smooth_segments_") + std::to_string(c.pixels));

        // Odd widths stroke through pixel centres, even ones through corners.
        const double centre = c.pixels % 2 != 0 ? 0.5 : 0.0;
        QImage reference(window->surface.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        // A new painter and a separate drawPolyline for each segment give the blending of
        // independent strokes; one path holding all four would cover the crossings once instead of
        // blending there twice.
        for (int i = 0; i < count; ++i) {
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            QPen pen(Qt::red, c.pixels);
            if (c.pixels == 1) {
                pen.setCosmetic(true);
            } else {
                pen.setJoinStyle(c.join == wmJOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
                // The caps follow the join: square with mitre, round with round. They shape each
                // segment's ends, and they are what can make the zero-length one visible.
                pen.setCapStyle(c.join == wmJOIN_MITER ? Qt::SquareCap : Qt::RoundCap);
            }
            painter.setPen(pen);
            const QPointF line[2] = {QPointF(ends[2 * i].x + centre, ends[2 * i].y + centre),
                                     QPointF(ends[2 * i + 1].x + centre, ends[2 * i + 1].y + centre)};
            painter.drawPolyline(line, 2);
        }
        int differ = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                differ += pixel(x, y) != (reference.pixel(x, y) & 0xFFFFFFu);
        // The match must be exact in each pixel, so the cap, join, half-pixel shift and drawing
        // order all have to agree. The check after it makes sure that smoothing was really at
        // work.
        EXPECT_EQ(differ, 0);
        EXPECT_GT(blended(), 100);
    }
}

// ---- clips -------------------------------------------------------------------------------------

// Smoothed drawing under a clip region: a region that holds the whole drawing
// changes none of its pixels; one that cuts it keeps the pixels inside as they
// are without it and leaves none outside.
TEST_F(WmSmooth, ClipsHoldingTheDrawingChangeNothingAndCuttingOnesKeepOnlyTheirInside)
{
    struct Drawing {
        const char* name;
        std::function<void(WindowRecord*)> draw;
    } drawings[] = {
        {"triangle fill", [](WindowRecord* w) {
             const wmPoint p[] = {{30, 20}, {200, 70}, {60, 190}};
             wm_PaintPoly(w, p, 3);
         }},
        {"segments, 4 pixels", [](WindowRecord* w) {
             wm_SetLineWidth(w, 3.0);
             const wmPoint ends[] = {{30, 20}, {200, 70}, {60, 190}, {190, 30}};
             wm_DrawSegments(w, ends, 2);
         }},
        {"cosmetic polyline", [](WindowRecord* w) {
             const wmPoint p[] = {{30, 20}, {200, 70}, {60, 190}};
             wm_PolyLine(w, p, 3);
         }},
    };
    // Rect is top, left, bottom, right.
    struct Clip {
        const char* name;
        // Several rectangles are united into one region. The enclosing pair meets at row 100,
        // where one ends and the other begins, so together they cover rows 5 to 214 without a gap
        // and the seam must leave no trace.
        std::vector<Rect> rects;
    } clips[] = {
        {"one rectangle around it all", {Rect{5, 5, 215, 240}}},
        {"two rectangles around it all", {Rect{5, 5, 100, 240}, Rect{100, 5, 215, 240}}},
        {"one rectangle cutting it", {Rect{40, 50, 150, 170}}},
        {"two rectangles cutting it", {Rect{40, 50, 90, 170}, Rect{120, 20, 160, 120}}},
    };
    wmSetSmoothing(true);
    for (const Drawing& d : drawings) {
        // The drawing without a clip.
        window->surface.fill(0xFFFFFFFF);
        wm_SetLineWidth(window, 0.5);
        // The picture without a clip is the yardstick for all four clips, so any clip left by the
        // drawing before has to be gone first.
        wm_SetClipRegion(window, nullptr);
        d.draw(window);
        const QImage unclipped = window->surface.copy();
        for (const Clip& c : clips) {
            SCOPED_TRACE(std::string(d.name) + ", " + c.name);
            wsRegion* region = ws_CreateClipRegion();
            for (const Rect& r : c.rects)
                ws_UnionRectWithRegion(region, r);
            window->surface.fill(0xFFFFFFFF);
            wm_SetLineWidth(window, 0.5);
            wm_SetClipRegion(window, region);
            d.draw(window);
            // The clip is taken off before the region is used for checking and then destroyed, so
            // the window does not go on drawing with it.
            wm_SetClipRegion(window, nullptr);
            int wrong = 0, inside = 0;
            for (int y = 0; y < 220; ++y)
                for (int x = 0; x < 260; ++x) {
                    // A rectangle one pixel in size asks whether that pixel belongs to the region,
                    // for one rectangle or several alike. Inside, the pixel must equal the
                    // unclipped picture, blended edges included; outside, it must still be white.
                    const bool in = ws_RegionContainsRect(region, Rect{y, x, y + 1, x + 1});
                    const unsigned expected = in ? unclipped.pixel(x, y) & 0xFFFFFFu : kWhite;
                    wrong += pixel(x, y) != expected;
                    inside += in && pixel(x, y) != kWhite;
                }
            ws_DestroyRegion(region);
            EXPECT_EQ(wrong, 0);
            // An empty drawing would differ from an empty yardstick nowhere, so some painted
            // pixels inside the clip are required.
            EXPECT_GT(inside, 50);
        }
    }
}

// ---- the kept painter of a batch --------------------------------------------------------------

// Calls made inside a wmSmoothBatch (one painter kept across the smoothed
// calls) give the pixels of the same calls made outside one (a painter per
// call), whatever comes between the smoothed calls: aliased and direct fills,
// exclusive-or and background drawing, clips set, changed and removed, pixel
// reads, copies of the surface, off-screen drawing, erasing, a resized surface.
TEST_F(WmSmooth, CallsInABatchDrawAsWithAPainterEach)
{
    using Step = std::function<void(WindowRecord*, std::vector<QImage>&)>;
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0.1, 0.3, 0.9);
    // Returns a step that sets a clip of these rectangles. The rectangles are captured by value
    // because the step runs long after this call has returned.
    auto region = [](std::vector<Rect> rects) {
        return [rects](WindowRecord* w, std::vector<QImage>&) {
            wsRegion* r = ws_CreateClipRegion();
            for (const Rect& q : rects)
                ws_UnionRectWithRegion(r, q);
            wm_SetClipRegion(w, r);
            ws_DestroyRegion(r);
        };
    };
    const Step fill = [](WindowRecord* w, std::vector<QImage>&) {
        const wmPoint p[] = {{30, 20}, {200, 70}, {60, 190}};
        wm_PaintPoly(w, p, 3);
    };
    const Step fill2 = [](WindowRecord* w, std::vector<QImage>&) {
        const wmPoint p[] = {{100, 10}, {250, 150}, {20, 120}, {140, 210}};
        wm_PaintPoly(w, p, 4);
    };
    const Step segments = [](WindowRecord* w, std::vector<QImage>&) {
        wm_SetLineWidth(w, 3.0);
        const wmPoint ends[] = {{20, 200}, {240, 15}, {10, 60}, {250, 100}};
        wm_DrawSegments(w, ends, 2);
        // The step puts the thin width back, as the dashed one does with the solid type, so each
        // step draws the same wherever it stands in a case.
        wm_SetLineWidth(w, 0.5);
    };
    const Step dashed = [](WindowRecord* w, std::vector<QImage>&) {
        wm_SetLineType(w, wmLINE_DASHED);
        const wmPoint p[] = {{15, 30}, {230, 180}, {245, 20}};
        wm_PolyLine(w, p, 3);
        wm_SetLineType(w, wmLINE_SOLID);
    };
    const Step oval = [](WindowRecord* w, std::vector<QImage>&) { wm_PaintOval(w, Rect{40, 120, 160, 230}); };
    // The pointer is captured, not the colour, so blue has to live until the last case has run.
    const Step blueColour = [blue](WindowRecord* w, std::vector<QImage>&) { wm_SetFGColorPtr(w, blue); };
    const Step aliasedFill = [](WindowRecord* w, std::vector<QImage>& s) {
        wmSetSmoothing(false);   // straight into the pixels
        const wmPoint p[] = {{50, 50}, {150, 60}, {90, 150}};
        wm_PaintPoly(w, p, 3);
        wmSetSmoothing(true);
        (void)s;
    };
    const Step xorLine = [](WindowRecord* w, std::vector<QImage>&) {
        ColorPtr white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1.0, 1.0, 1.0);
        wm_SetDrawMode(w, wmDRAW_XOR, white);
        const wmPoint p[] = {{10, 110}, {250, 130}};
        wm_PolyLine(w, p, 2);
        // Normal mode comes back before the colour is destroyed, so the steps that follow draw in
        // the foreground colour again.
        wm_SetDrawMode(w, wmDRAW_NORMAL, white);
        destroy_ColorPtr(white);
    };
    const Step backgroundFill = [](WindowRecord* w, std::vector<QImage>&) {
        ColorPtr green = create_ColorPtr();
        set_ColorPtr_rgb(green, 0.0, 0.7, 0.2);
        wm_SetDrawMode(w, wmDRAW_BACKGROUND, green);
        const wmPoint p[] = {{120, 30}, {240, 90}, {130, 200}};
        wm_PaintPoly(w, p, 3);
        wm_SetDrawMode(w, wmDRAW_NORMAL, green);
        destroy_ColorPtr(green);
    };
    const Step read = [](WindowRecord* w, std::vector<QImage>& s) {
        // Three bytes per pixel with no padding between rows, for exactly 260 by 220 pixels; the
        // resizing case has no read step while the surface is smaller.
        std::vector<uint8_t> rgb(3 * 260 * 220);
        const Rect all{0, 0, 220, 260};
        wm_GetImageTrueColor(w, &all, rgb.data());
        QImage shot(260, 220, QImage::Format_RGB888);
        for (int y = 0; y < 220; ++y)
            std::memcpy(shot.scanLine(y), rgb.data() + static_cast<size_t>(y) * 260 * 3, 260 * 3);
        s.push_back(shot);
    };
    // A QImage copy shares its pixels until one side is written. The next drawing must therefore
    // go to the window's own pixels and leave this shot as it was, even while a painter is being
    // kept.
    const Step shallowCopy = [](WindowRecord* w, std::vector<QImage>& s) { s.push_back(w->surface); };
    const Step noClip = [](WindowRecord* w, std::vector<QImage>&) { wm_SetClipRegion(w, nullptr); };
    const Step offscreen = [fill2](WindowRecord* w, std::vector<QImage>& s) {
        wm_EnableOffscreenDrawing(w, true);
        wm_SetOffscreenDrawing(w, true);
        fill2(w, s);
        // The off-screen picture is saved before the buffer is copied to the window and given up,
        // so both it and the result in the window are compared.
        s.push_back(w->offscreen.copy());
        wm_SetOffscreenDrawing(w, false);
        wm_BlitOffscreenBuffer(w);
        wm_EnableOffscreenDrawing(w, false);
    };
    const Step erase = [](WindowRecord* w, std::vector<QImage>&) { wm_EraseRect(w, Rect{60, 60, 120, 140}); };
    const Step resize = [](WindowRecord* w, std::vector<QImage>&) {
        wmResizeSurface(w, 200, 150);
    };
    const Step restoreSize = [](WindowRecord* w, std::vector<QImage>& s) {
        // The smaller picture is saved before the surface changes size again, so what was drawn at
        // 200 by 150 is compared by itself.
        s.push_back(w->surface.copy());
        wmResizeSurface(w, 260, 220);
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"smoothed calls in a row", {fill, segments, dashed, oval, blueColour, fill2, segments}},
        {"an aliased fill between", {fill, aliasedFill, fill2, aliasedFill, segments}},
        {"exclusive-or and background drawing between", {fill, xorLine, fill2, backgroundFill, segments, xorLine}},
        {"clips set, changed and removed",
         {region({Rect{40, 50, 150, 170}}), fill, region({Rect{40, 50, 90, 170}, Rect{120, 20, 160, 120}}), fill2,
          region({Rect{5, 5, 215, 240}}), segments, noClip, dashed, region({Rect{0, 0, 100, 100}}), oval}},
        {"pixel reads between", {fill, read, segments, read, fill2, read}},
        {"copies of the surface between", {fill, shallowCopy, fill2, shallowCopy, segments}},
        {"off-screen drawing between", {fill, offscreen, segments, fill2}},
        {"an erase between", {fill, segments, erase, fill2}},
        {"a resized surface between", {fill, resize, fill2, segments, restoreSize, fill}},
    };
    wmSetSmoothing(true);
    std::vector<QImage> warmUp;
    read(window, warmUp);   // the canvas takes its size at its first grab (the surface too)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage final[2];
        std::vector<QImage> shots[2];
        // The same steps run first with no batch and then inside one. Surface, width, colour and
        // clip are reset each time, since the steps change them and the second run must start from
        // the same state.
        for (int batched = 0; batched < 2; ++batched) {
            window->surface.fill(0xFFFFFFFF);
            wm_SetLineWidth(window, 0.5);
            wm_SetFGColorPtr(window, red);
            wm_SetClipRegion(window, nullptr);
            {
                // The optional lets the same block run with or without a batch. Its scope ends
                // before the checks below, so the batch has closed and any painter it kept must be
                // gone.
                std::optional<wmSmoothBatch> batch;
                if (batched)
                    batch.emplace();
                for (const Step& s : c.steps)
                    s(window, shots[batched]);
            }
            EXPECT_EQ(window->keptPainter, nullptr);
            wm_SetClipRegion(window, nullptr);
            final[batched] = window->surface.copy();
        }
        EXPECT_GT(blended(), 100);
        EXPECT_TRUE(final[0] == final[1]);
        // Fatal, because the loop below indexes both lists by the length of the first.
        ASSERT_EQ(shots[0].size(), shots[1].size());
        for (size_t k = 0; k < shots[0].size(); ++k)
            EXPECT_TRUE(shots[0][k] == shots[1][k]) << "shot " << k;
    }
    // Red is set again before blue is destroyed, as the window may still have blue as its
    // foreground.
    wm_SetFGColorPtr(window, red);
    destroy_ColorPtr(blue);
}

// The batch keeps one painter per window while only smoothed calls come, ends
// it at anything else and when it closes; a window destroyed inside a batch
// takes its painter with it.
TEST_F(WmSmooth, ABatchKeepsOnePainterPerWindowUntilAnythingElseUsesIt)
{
    wmSetSmoothing(true);
    const wmPoint p[] = {{30, 20}, {200, 70}, {60, 190}};
    // The second window shares the methods of the first, so a painter kept for one while the other
    // draws shows that they are kept per window.
    WindowRecord* other = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
    create_common_window(other, "wm smooth other");
    wm_SetWindowRect(other, Rect{100, 100, 200, 200});
    ws_ProcessPendingEvents(-1);
    ASSERT_TRUE(wmEnsureSurface(other));
    {
        wmSmoothBatch batch;
        wm_PaintPoly(window, p, 3);
        const wmKeptPainter* kept = window->keptPainter.get();
        ASSERT_NE(kept, nullptr);
        wm_PaintPoly(window, p, 3);
        // An unchanged address shows that the second fill went on with the painter of the first.
        EXPECT_EQ(window->keptPainter.get(), kept);
        {
            wmSmoothBatch inner;   // batches nest
        }
        // Closing the inner batch must leave the painter to the outer one, which is still open.
        EXPECT_EQ(window->keptPainter.get(), kept);
        wm_PaintPoly(other, p, 3);
        EXPECT_NE(other->keptPainter, nullptr);
        wm_DestroyWindow(other);
        // The window goes away while the batch is open and its painter alive. Closing the batch
        // later must therefore cope with a window that no longer exists.
        wr_Destroy(other);
        wmSetSmoothing(false);
        wm_PaintPoly(window, p, 3);   // aliased: ends it
        EXPECT_EQ(window->keptPainter, nullptr);
        wmSetSmoothing(true);
        wm_PaintPoly(window, p, 3);
        // Ending the painter does not end the batch: the next smoothed call in it starts another.
        EXPECT_NE(window->keptPainter, nullptr);
    }
    EXPECT_EQ(window->keptPainter, nullptr);
    wm_PaintPoly(window, p, 3);   // outside a batch: nothing kept
    EXPECT_EQ(window->keptPainter, nullptr);
    EXPECT_GT(blended(), 20);
}

