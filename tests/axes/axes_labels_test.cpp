// The axes' labels: where the layout puts them against the tick-label bounds
// and the plot box (96 pixels per inch, so 1/16 inch is 6 pixels), the title
// rules, a zero-size axes, the saved-code line and the one listener of the
// process.
//
// Fonts are pinned by the tests' fontconfig file; the figure's pixel Position
// is 400 by 300.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "axes/axes_labels.h"
#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "axes_support.h"
#include "figure/displaymgr.h"
#include "objects/forward_calls.h"
#include "platform/ox.h"
#include "platform/wm/text.h"
#include "platform/ws.h"
#include "plot/text.h"

namespace {

// A label's numbers go through its own Units (data) and back: its pixel may
// land half a pixel either way.
::testing::AssertionResult within1(int got, int want)
{
    // The tolerance includes both ends: for a want of 100, the values 99, 100 and 101 pass and 102
    // fails.
    if (std::abs(got - want) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not within 1 of " << want;
}

// Labels are addressed by slot: 0 is X, 1 is Y, 2 is Z and 3 is the title. The helpers turn layout
// results into window pixels, where v grows downwards, so "below" means adding and "above" means
// subtracting.
class AxesLabels : public AxesFigureTest {
public:
    GObject* label(int i) { return axes_label_access(axes, i); }
    AxisRenderData* ard() { return get_axis_ard(axes); }
    Rect box() { return ard()->plotBox; }
    // The bounds of an axis' tick labels (points 6 and 7 of every tick).
    Rect tickLabelBounds(int axis)
    {
        // Starts inside out, so the first point read replaces all four edges. An axis without
        // ticks returns this inverted rectangle unchanged.
        Rect b{32767, 32767, -32768, -32768};
        const NPoints* p = GetARDTickPixels(ard())[axis];
        // Each tick owns eight points, so a count of 16 reads points 6, 7, 14 and 15. The points
        // are taken unfiltered: every tick must have valid pixels, because the -32768 that marks
        // an invalid one would become left and top.
        for (int i = 0; i + 7 < p->count; i += 8)
            for (int k : {6, 7}) {
                b.left = std::min<int32_t>(b.left, p->points[i + k].h);
                b.right = std::max<int32_t>(b.right, p->points[i + k].h);
                b.top = std::min<int32_t>(b.top, p->points[i + k].v);
                b.bottom = std::max<int32_t>(b.bottom, p->points[i + k].v);
            }
        return b;
    }
    // The label's anchor in window pixels.
    void pixel(GObject* text, int* x, int* y)
    {
        // Three values are needed for the call, though only the first two are used.
        double p[3];
        text_to_pixel(text, p);
        *x = static_cast<int>(std::lround(p[0]));
        *y = static_cast<int>(std::lround(p[1]));
    }
    int titleHeight()
    {
        // The font has to be selected in the window before measuring, since the string metrics
        // come from the window's current font. It is the axes' font, not the title's own, and it
        // stays selected afterwards.
        WindowRecord* w = gf_window(figure);
        wm_SetWindowFont(w, axesDataChecked(axes)->font);
        return static_cast<int>(wm_StringHeight(w, "0") + wm_StringDescent(w, "0"));
    }
};

TEST_F(AxesLabels, DefaultViewPlacesXBelowAndYLeftOfTheTickLabels)
{
    GObject* x = label(0);
    GObject* y = label(1);
    GObject* z = label(2);
    const Rect b = box();
    int px, py;
    pixel(x, &px, &py);
    EXPECT_LE(std::abs(px - (b.left + b.right) / 2), 1);
    EXPECT_TRUE(within1(py, tickLabelBounds(0).bottom + 6));
    EXPECT_EQ(textData(x)->horizontalAlignment, 1);
    EXPECT_EQ(textData(x)->verticalAlignment, 1);
    EXPECT_EQ(textData(x)->rotation, 0.0);

    pixel(y, &px, &py);
    // Y mirrors the X rule with the directions swapped: the gap is measured sideways from the tick
    // labels, and the centring is along the box's height.
    EXPECT_TRUE(within1(px, tickLabelBounds(1).left - 6));
    EXPECT_LE(std::abs(py - (b.top + b.bottom) / 2), 1);
    EXPECT_EQ(textData(y)->horizontalAlignment, 1);
    EXPECT_EQ(textData(y)->verticalAlignment, 3);
    EXPECT_EQ(textData(y)->rotation, 90.0);

    EXPECT_FALSE(ggo_visible(z)) << "no place for Z in a 2-D view";
}

TEST_F(AxesLabels, AxisLocationsMoveTheLabelsToTheOtherSide)
{
    setProp(axes, "XAxisLocation", str("top"));
    setProp(axes, "YAxisLocation", str("right"));
    GObject* x = label(0);
    GObject* y = label(1);
    int px, py;
    pixel(x, &px, &py);
    EXPECT_TRUE(within1(py, tickLabelBounds(0).top - 6));
    EXPECT_EQ(textData(x)->verticalAlignment, 4);
    pixel(y, &px, &py);
    EXPECT_TRUE(within1(px, tickLabelBounds(1).right + 6));
    // The rotation is 90 on either side, so the alignment code is what tells them apart: 3 on the
    // left, 1 on the right.
    EXPECT_EQ(textData(y)->verticalAlignment, 1);
    EXPECT_EQ(textData(y)->rotation, 90.0);
}

TEST_F(AxesLabels, TitleSitsHalfItsHeightAboveTheBoxOrTheTopXLabel)
{
    GObject* t = label(3);
    const int h = titleHeight();
    const Rect b = box();
    int px, py;
    pixel(t, &px, &py);
    EXPECT_TRUE(within1(px, b.left + (b.right - b.left) / 2));
    // The halving is in whole pixels: a height of 15 gives 7, and the lost half pixel is within
    // the tolerance.
    EXPECT_TRUE(within1(py, b.top - h / 2));
    EXPECT_EQ(textData(t)->horizontalAlignment, 1);
    EXPECT_EQ(textData(t)->verticalAlignment, 4);

    setProp(axes, "XAxisLocation", str("top"));
    GObject* x = label(0);
    // The title now has to clear the X label's own extent, so the label needs a string that takes
    // up room.
    set_text_String_cstr(x, "above");
    // The string was set directly, not through setProp, so the axes is marked stale by hand before
    // the title is fetched again.
    axesMarkStale(axes);
    t = label(3);
    Rect extent{0, 0, 0, 0};
    text_ComputePixelExtent(x, &extent);
    pixel(t, &px, &py);
    EXPECT_TRUE(within1(py, extent.top - h / 2));
    // Guards the order on screen: a smaller v is higher, so the title must end up above the top
    // tick labels too.
    EXPECT_LT(py, tickLabelBounds(0).top);
}

TEST_F(AxesLabels, AFittedPlotBoxKeepsTheLabelsAndTitleOnIt)
{
    // DataAspectRatio [1 1 1] over equal limits fits a square plot box inside
    // the wider Position rectangle: the labels follow the box, not the
    // rectangle's corner. Both directions of fitting, one table.
    struct Case {
        const char* what;
        double position[4];   // pixels of the 400-by-300 figure
    };
    // In the wide case the height limits the square to about 220 pixels and leaves room at the
    // sides; in the tall case the width limits it to about 200 and leaves room above and below.
    const Case cases[] = {{"wide", {20, 40, 360, 220}}, {"tall", {40, 20, 200, 260}}};
    for (const Case& c : cases) {
        // Units comes before Position so that the four numbers are taken as pixels.
        setProp(axes, "Units", str("pixels"));
        setProp(axes, "Position", num({c.position[0], c.position[1], c.position[2], c.position[3]}));
        setProp(axes, "XLim", num({-1, 1}));
        setProp(axes, "YLim", num({-1, 1}));
        setProp(axes, "DataAspectRatio", num({1, 1, 1}));
        GObject* t = label(3);
        GObject* x = label(0);
        GObject* y = label(1);
        const Rect b = box();
        // A precondition for the rest: without a fitted box, the checks below would not tell the
        // box from the Position rectangle. Rounding of the edges may cost up to 2 pixels.
        ASSERT_LT(std::abs((b.right - b.left) - (b.bottom - b.top)), 3) << c.what << ": the box is square";
        int px, py;
        pixel(t, &px, &py);
        EXPECT_TRUE(within1(px, b.left + (b.right - b.left) / 2)) << c.what;
        EXPECT_TRUE(within1(py, b.top - titleHeight() / 2)) << c.what;
        pixel(x, &px, &py);
        EXPECT_LE(std::abs(px - (b.left + b.right) / 2), 1) << c.what;
        EXPECT_TRUE(within1(py, tickLabelBounds(0).bottom + 6)) << c.what;
        pixel(y, &px, &py);
        EXPECT_TRUE(within1(px, tickLabelBounds(1).left - 6)) << c.what;
        EXPECT_LE(std::abs(py - (b.top + b.bottom) / 2), 1) << c.what;
    }
}

TEST_F(AxesLabels, ThreeDViewsUseTheEllipseAnchorsAndHideZFromAbove)
{
    setProp(axes, "View", num({-37.5, 30}));
    GObject* x = label(0);
    GObject* y = label(1);
    GObject* z = label(2);
    ASSERT_TRUE(ggo_visible(z));
    EXPECT_EQ(textData(z)->rotation, 90.0);
    EXPECT_EQ(textData(z)->verticalAlignment, 3);
    int zx, zy;
    pixel(z, &zx, &zy);
    EXPECT_TRUE(within1(zx, tickLabelBounds(2).left - 6));
    // X and Y: 0.25 or 0.75 along the axis, then the ellipse offset.
    AxisRenderData* data = ard();
    for (int a = 0; a < 2; ++a) {
        GObject* l = a == 0 ? x : y;
        // The intercepts say on which box edge the axis lies. With {0, 0, 0} and a = 0 the ends
        // are (0, 0, 0) and (1, 0, 0); the entry for the axis itself is overwritten.
        const int* I = data->mainAxisIntercepts[a];
        double e0[3] = {double(I[0]), double(I[1]), double(I[2])}, e1[3] = {e0[0], e0[1], e0[2]};
        e0[a] = 0.0;
        e1[a] = 1.0;
        int32_t x0, y0, x1, y1, ax, ay;
        double depth;
        gs_normalized3Dpoint_to_pixel(e0[0], e0[1], e0[2], axes, &x0, &y0, &depth);
        gs_normalized3Dpoint_to_pixel(e1[0], e1[1], e1[2], axes, &x1, &y1, &depth);
        double c[3] = {e0[0], e0[1], e0[2]};
        // The anchor is in the left part of the axis on screen whichever way it runs: 0.25 when
        // the far end is to the right, 0.75 when it is to the left.
        c[a] = x1 >= x0 ? 0.25 : 0.75;
        gs_normalized3Dpoint_to_pixel(c[0], c[1], c[2], axes, &ax, &ay, &depth);
        double dx, dy;
        axis_ellipse_offset(data, a, &dx, &dy);
        // Keeps the comparison below meaningful, since a zero offset would match a label left on
        // the axis.
        EXPECT_GT(std::hypot(dx, dy), 10.0) << "moved off the box";
        int px, py;
        pixel(l, &px, &py);
        EXPECT_TRUE(within1(px, ax + static_cast<int>(std::lround(dx)))) << a;
        EXPECT_TRUE(within1(py, ay + static_cast<int>(std::lround(dy)))) << a;
        EXPECT_TRUE(ggo_visible(l));
    }
    setProp(axes, "View", num({30, 90}));
    z = label(2);
    EXPECT_FALSE(ggo_visible(z)) << "seen from straight above";
}

TEST_F(AxesLabels, ZeroSizeAxesLaysOutWithFiniteNumbers)
{
    setProp(axes, "Units", str("pixels"));
    setProp(axes, "Position", num({50, 50, 1e-6, 1e-6}));   // no whole pixel
    setProp(axes, "View", num({-37.5, 30}));
    for (int i = 0; i < 4; ++i) {
        GObject* l = label(i);
        ASSERT_NE(l, nullptr);
        // Position is in the label's data units, so this is where a division by the empty pixel
        // size would show as infinity or NaN.
        for (double v : getNumbers(l, "Position"))
            EXPECT_TRUE(std::isfinite(v)) << i;
    }
    // Starting from 1 proves that the call itself writes the zeros.
    double dx = 1, dy = 1;
    axis_ellipse_offset(ard(), 0, &dx, &dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 0.0);
}

TEST_F(AxesLabels, WriteCallbackAndListenerFollowTheSlot)
{
    GObject* x = label(0);
    GObject* t = label(3);
    OXListener* listener = axes_label_title_listener();
    ASSERT_NE(listener, nullptr);
    OXPropInfo* parent = x->oxi->getProperty("Parent");
    EXPECT_TRUE(x->oxi->getListenerManager()->hasListener(listener, parent, &propertyPreSetEvent));
    EXPECT_EQ(axes_label_title_listener(), listener) << "one listener for every label";

    char buffer[256] = {0};
    // One byte less than the buffer is offered to the stream, so the last byte stays zero and the
    // text is always terminated.
    FILE* f = fmemopen(buffer, sizeof buffer - 1, "w");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(t->writeCallback, nullptr);
    t->writeCallback(t, "h2", f);
    // The stream holds its output back, so the buffer is complete only after a flush.
    std::fflush(f);
    EXPECT_STREQ(buffer, "set(get(h2,'Parent'),'Title',h2);\n");

    // Released by a new parent: nothing written, the listener gone.
    GObject* other = callAxes();
    // Saved first, because the new parent clears the field and the callback is called once more
    // below.
    GOWriteCallback write = x->writeCallback;
    ASSERT_NE(write, nullptr);
    setProp(x, "Parent", num({other->header.handle}));
    EXPECT_EQ(get_axis_label(axes, 0), nullptr);
    EXPECT_EQ(x->writeCallback, nullptr);
    EXPECT_FALSE(x->oxi->getListenerManager()->hasListener(listener, parent, &propertyPreSetEvent));
    // Rewinding before clearing leaves the buffer empty, so the earlier title line cannot be
    // mistaken for new output.
    std::rewind(f);
    std::memset(buffer, 0, sizeof buffer);
    // Called through the saved pointer, the callback must find out for itself that the text no
    // longer fills a label slot.
    write(x, "h2", f);
    std::fflush(f);
    EXPECT_STREQ(buffer, "") << "a released text writes no label line";
    std::fclose(f);
}

} // namespace
