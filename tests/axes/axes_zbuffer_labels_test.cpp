// The axes' texts in the render buffer, seen through a recording buffer: each
// tick label is one bitmap at its point 6 in the axis colour at the farthest
// depth, drawn only in the passes with decorations; a log label adds its
// raised exponent; the "x 10" scale label; none on an end-on axis. Then the
// string bitmaps themselves, and the label ink on a drawn figure.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "axes/axes_layout.h"
#include "axes_zbuffer_support.h"
#include "platform/wm/bump.h"
#include "platform/wm/text.h"
#include "recording_buffer.h"

namespace {

// What a bumpRGB call received, read while the bitmap exists.
struct BumpCall {
    double x, y, z;
    // Stays at -1, -1, -1 when a call passes no colour. No axis colour has a negative part, so
    // such a call never turns up in `inColour`.
    double rgb[3];
    int width, height;
    size_t order;   // position among all recorded calls
};
std::vector<BumpCall>& bumpCalls()
{
    // Shared by the recorder and the fixture, because a plain function in the slot table has
    // nowhere to keep state. It outlives a single test, so `record` empties it before each
    // drawing.
    static std::vector<BumpCall> calls;
    return calls;
}

// Stands in for the buffer's bumpRGB slot. It draws nothing, but copies the position, colour and
// bitmap size into `bumpCalls`.
void bumpRecorder(RenderBuffer*, const RenderVertex* at, const Bump* bump, ColorPtr color)
{
    // The order is read before this call's own entry is pushed below, so it equals that entry's
    // index in `recordedCalls()` and can be compared with the index of any other slot's call.
    BumpCall c{at->x, at->y, at->z, {-1, -1, -1}, 0, 0, recordedCalls().size()};
    if (color)
        std::memcpy(c.rgb, get_ColorPtr_rgb(color), sizeof c.rgb);
    GetBumpSize(bump, &c.width, &c.height);
    bumpCalls().push_back(c);
    // This recorder takes the place of the general one for its slot, so it must add the entry
    // itself. Without it the label would be missing from the common sequence and two labels could
    // share one order.
    recordedCalls().push_back(SlotCall{slotIndex("bumpRGB"), {}, {}});
}

class AxesZbufferLabels : public AxesZbufferFixture {
public:
    // The axes drawn alone into a recording buffer of the figure's size.
    void record()
    {
        RenderBuffer* b = CreateRgbRenderBuffer(kWidth, kHeight, figure_get_ColortablePtr(figure));
        ASSERT_NE(b, nullptr);
        // The create call above is given no window, so it is set by hand before anything is drawn.
        b->window = window;
        recordAllSlots(&b->ops);
        // Set after `recordAllSlots`, so that this slot keeps the detailed recorder and is not
        // overwritten by the general one.
        b->ops.bumpRGB = bumpRecorder;
        recordedCalls().clear();
        bumpCalls().clear();
        axes_ZbufferRender(axes, nullptr, b);
        // The real slot table goes back first, so that the `destroy` called next is the RGB
        // buffer's own and not a slot installed for recording.
        b->ops = *zbRgbOps();
        b->ops.destroy(b);
    }
    // One pure colour per axis: red for X, blue for Y, green for Z. The colour is the only thing
    // that tells which axis a recorded bitmap belongs to.
    void colours()
    {
        setProp(axes, "XColor", num({1, 0, 0}));
        setProp(axes, "YColor", num({0, 0, 1}));
        setProp(axes, "ZColor", num({0, 1, 0}));
    }
    // The calls in a colour.
    std::vector<BumpCall> inColour(double r, double g, double b) const
    {
        // Matches are exact, which works because the parts are 0 or 1, and they keep the order of
        // drawing. The log and scale tests rely on that order to find an exponent right after its
        // base.
        std::vector<BumpCall> out;
        for (const BumpCall& c : bumpCalls())
            if (c.rgb[0] == r && c.rgb[1] == g && c.rgb[2] == b)
                out.push_back(c);
        return out;
    }
    // The size of the bitmap of a text in a font.
    std::pair<int, int> sizeOf(const char* text, FontPtr font)
    {
        // The font stays selected in the window afterwards, so a caller that measures text after
        // `sizeOf` must select its own font again.
        wm_SetWindowFont(window, font);
        Bump* bump = wm_DrawStringIntoBitmap(window, text, 0);
        int w = 0, h = 0;
        GetBumpSize(bump, &w, &h);
        DestroyBump(bump);
        return {w, h};
    }
    // The label anchors (point 6) of the ticks whose label is not empty.
    std::vector<Point> anchors(int a)
    {
        // Read from the current render data, so call this after `record` to get the points that
        // belong to that drawing.
        AxisRenderData* r = ard();
        std::vector<Point> out;
        const NPoints* t = r->tickPixels[a];
        const NStrings& labels = r->tickLabels[a];
        // Each tick owns eight consecutive points, so 24 points give ticks 0 to 2 with anchors at
        // 6, 14 and 22. Labels repeat when there are fewer than ticks: with two labels the third
        // tick uses label 0. The count is tested before the remainder is taken, which avoids a
        // division by zero.
        for (int j = 0; t && labels.count > 0 && 8 * (j + 1) <= t->count; ++j)
            if (labels.strings[j % labels.count] && *labels.strings[j % labels.count])
                out.push_back(t->points[8 * j + 6]);
        return out;
    }
};

} // namespace

TEST_F(AxesZbufferLabels, EachTickLabelIsOneBitmapAtItsPoint6InTheAxisColourInTheDecorationPassOnly)
{
    make();
    colours();
    // A child: the labels come before its drawing with Layer "bottom", after it with "top".
    zbTestChild(axes, Rect{40, 40, 60, 60}, 1000, 1, 1, 0);
    for (const char* layer : {"bottom", "top"}) {
        setProp(axes, "Layer", str(layer));
        record();
        ASSERT_FALSE(recordedCalls().empty());
        EXPECT_EQ(recordedCalls().front().slot, slotIndex("resetDashPhase")) << layer;
        // Zero can mean "not found" because call 0 is expected to be resetDashPhase, as checked
        // just above.
        size_t child = 0;   // the child's first triangle: the first yellow one
        for (size_t i = 0; i < recordedCalls().size() && !child; ++i) {
            const SlotCall& c = recordedCalls()[i];
            // The colour follows three numbers for each of the three vertices, so it sits at 9 to
            // 11. Blue is compared too, since white would match on red and green alone.
            if (c.slot == slotIndex("triangleRGB") && c.numbers.size() >= 12 && c.numbers[9] == 1 &&
                c.numbers[10] == 1 && c.numbers[11] == 0)
                child = i;
        }
        ASSERT_NE(child, 0u) << layer;
        const double rgb[2][3] = {{1, 0, 0}, {0, 0, 1}};
        for (int a = 0; a < 2; ++a) {
            const std::vector<Point> want = anchors(a);
            const std::vector<BumpCall> got = inColour(rgb[a][0], rgb[a][1], rgb[a][2]);
            // Guards against a comparison of two empty lists, which would pass without testing
            // anything.
            ASSERT_GE(want.size(), 2u) << a;
            ASSERT_EQ(got.size(), want.size()) << layer << " axis " << a;
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].x, want[i].h) << layer << " axis " << a << " label " << i;
                EXPECT_EQ(got[i].y, want[i].v);
                EXPECT_EQ(got[i].z, 2147483647.0);
                // An equivalence, so both layers are checked by one line: "top" needs the label
                // after the child's triangle, "bottom" needs it before.
                EXPECT_EQ(std::string(layer) == "top", got[i].order > child) << layer << " axis " << a;
            }
        }
        EXPECT_TRUE(inColour(0, 1, 0).empty()) << "the Z axis is end-on in 2-D";
    }
}

// Each label gives two bitmaps in a row, so label i is found at 2i (prefix) and 2i + 1 (exponent).
TEST_F(AxesZbufferLabels, LogLabelDrawsItsPrefixThenTheRaisedExponent)
{
    make();
    colours();
    struct Case {
        std::vector<double> lim;
        const char* prefix;
    };
    // The second case has only negative limits, where the prefix carries the minus sign.
    for (const Case& k : {Case{{1, 1000}, "10"}, Case{{-1000, -1}, "-10"}}) {
        setProp(axes, "XScale", str("log"));
        setProp(axes, "XLim", num(k.lim));
        record();
        AxesData* d = axesData(axes);
        const std::vector<BumpCall> got = inColour(1, 0, 0);
        const std::vector<Point> want = anchors(0);
        ASSERT_GE(want.size(), 2u);
        ASSERT_EQ(got.size(), 2 * want.size()) << k.prefix;
        const NStrings& labels = ard()->tickLabels[0];
        wm_SetWindowFont(window, d->font);
        const int prefixWidth = static_cast<int>(std::lround(wm_StringWidth(window, k.prefix)));
        for (size_t i = 0; i < want.size(); ++i) {
            const BumpCall& base = got[2 * i];
            const BumpCall& exponent = got[2 * i + 1];
            EXPECT_EQ(base.x, want[i].h);
            EXPECT_EQ(base.y, want[i].v);
            const auto prefixSize = sizeOf(k.prefix, d->font);
            EXPECT_EQ(base.width, prefixSize.first) << "the prefix " << k.prefix;
            // The stored label is the exponent alone; the prefix is not part of the string.
            const char* text = labels.strings[i % labels.count];
            // `sizeOf` has just left the base font selected, so the exponent font must be chosen
            // before the height is measured.
            wm_SetWindowFont(window, d->expFont);
            const int raise = static_cast<int>(std::lround(wm_StringHeight(window, text)));
            // The exponent starts where the prefix ends and is raised by its own height; rows
            // count downwards, so raising subtracts. With an anchor at (50, 120), a prefix 14 wide
            // and an exponent 9 high, it lies at (64, 111).
            EXPECT_EQ(exponent.x, want[i].h + prefixWidth) << i;
            EXPECT_EQ(exponent.y, want[i].v - raise) << i;
            EXPECT_EQ(exponent.z, 2147483647.0);
            const auto exponentSize = sizeOf(text, d->expFont);
            EXPECT_EQ(exponent.width, exponentSize.first) << "the exponent " << text << " in the exponent font";
            EXPECT_EQ(exponent.height, exponentSize.second);
        }
    }
}

TEST_F(AxesZbufferLabels, ScaleLabelUnderTheConditionsOfThePaintersDrawing)
{
    make();
    colours();
    struct Case {
        const char* what;
        const char* labelMode;
        const char* scale;
        bool drawn;
    };
    for (const Case& k : {Case{"auto linear", "auto", "linear", true}, Case{"manual labels", "manual", "linear", false},
                          Case{"log axis", "auto", "log", false}}) {
        setProp(axes, "YScale", str(k.scale));
        // The upper limit 20000 is 2 times 10 to the power 4, hence the exponent "4" looked for
        // below.
        setProp(axes, "YLim", num({100, 20000}));
        setProp(axes, "YTickLabelMode", str(k.labelMode));
        record();
        AxesData* d = axesData(axes);
        const int* at = ard()->exponentPositions[1];
        const auto base = sizeOf("x 10", d->font);
        int found = 0;
        const std::vector<BumpCall> blue = inColour(0, 0, 1);
        // The Y tick labels are blue as well, so the scale label is picked out by position and
        // width together. Writing `i + 1 < size` keeps the next entry valid and also holds for an
        // empty list, where `size() - 1` would wrap around.
        for (size_t i = 0; i + 1 < blue.size(); ++i)
            if (blue[i].x == at[0] && blue[i].y == at[1] && blue[i].width == base.first) {
                ++found;
                wm_SetWindowFont(window, d->font);
                const int width = static_cast<int>(std::lround(wm_StringWidth(window, "x 10")));
                wm_SetWindowFont(window, d->expFont);
                const int raise = static_cast<int>(std::lround(wm_StringHeight(window, "4")));
                EXPECT_EQ(blue[i + 1].x, at[0] + width);
                EXPECT_EQ(blue[i + 1].y, at[1] - raise);
                EXPECT_EQ(blue[i + 1].width, sizeOf("4", d->expFont).first);
            }
        // An exact count, so a scale label drawn twice fails as well as a missing one.
        EXPECT_EQ(found, k.drawn ? 1 : 0) << k.what;
        if (k.drawn)
            EXPECT_EQ(ard()->exponents[1], 4);
        setProp(axes, "YScale", str("linear"));
        setProp(axes, "YTickLabelMode", str("auto"));
    }
}

TEST_F(AxesZbufferLabels, EndOnAxisGetsNoLabels)
{
    make();
    colours();
    setProp(axes, "View", num({0, 0}));   // looking along Y in 3-D
    record();
    // Confirms that Y really is end-on first; otherwise the empty blue list would not show why the
    // labels are absent.
    ASSERT_EQ(ard()->endOn[1], 1);
    EXPECT_TRUE(inColour(0, 0, 1).empty());
    EXPECT_FALSE(inColour(1, 0, 0).empty());
    EXPECT_FALSE(inColour(0, 1, 0).empty());
}

TEST_F(AxesZbufferLabels, TickLabelInkInTheAxisColourInsideItsBox)
{
    make();
    colours();
    // This test goes through the real redraw and reads pixels back, instead of using the recording
    // buffer.
    drawnow();
    dump("axes_zbuffer_labels");
    AxisRenderData* r = ard();
    for (int a = 0; a < 2; ++a) {
        const long colour = a == 0 ? 0xFF0000L : 0x0000FFL;
        const NPoints* t = r->tickPixels[a];
        ASSERT_TRUE(t && t->count >= 8);
        for (int j = 0; 8 * (j + 1) <= t->count; ++j) {
            // Point 6 is the lower left corner of the label's box and point 7 the upper right one,
            // so left and bottom come from `o`, right and top from `far`.
            const Point o = t->points[8 * j + 6], far = t->points[8 * j + 7];
            const int inside = static_cast<int>(pixelsOf(colour, o.h, far.v, far.h, o.v).size());
            EXPECT_GT(inside, 3) << "axis " << a << " label " << j;
            // No ink of the label's colour around the box (on the three sides away from its axis line).
            const int around = a == 0 ? static_cast<int>(pixelsOf(colour, o.h - 3, far.v, far.h + 3, o.v + 3).size())
                                      : static_cast<int>(pixelsOf(colour, o.h - 3, far.v - 3, far.h, o.v + 3).size());
            // The wider search must find no more pixels than the box itself. It is not widened
            // upwards for X or to the right for Y, because the axis line there has the same colour
            // and would be counted.
            EXPECT_EQ(around, inside) << "axis " << a << " label " << j;
        }
    }
}

// ---- string bitmaps -----------------------------------------------------------------------------

using AxesZbufferBitmap = AxesZbufferFixture;

TEST_F(AxesZbufferBitmap, TextBitmapsHoldWidthTimesHeightBytesAroundTheirOrigin)
{
    make();
    wm_SetWindowFont(window, axesData(axes)->font);
    bool oddWidth = false;
    for (const char* text : {"10", "1", "100", "11", "1011", "-10"}) {
        Bump* bump = wm_DrawStringIntoBitmap(window, text, 0);
        ASSERT_NE(bump, nullptr) << text;
        int w = 0, h = 0, xo = 0, yo = 0;
        GetBumpSize(bump, &w, &h);
        GetBumpOffsets(bump, &xo, &yo);
        const uint8_t* data = GetBumpData(bump);
        ASSERT_TRUE(w > 0 && h > 0 && data) << text;
        // Only an odd width would reveal rows padded to an even length, so at least one text must
        // have one; this is checked after the loop.
        oddWidth = oddWidth || w % 2 == 1;
        // Rows of exactly w bytes: the stem of the "1" stays in one column
        // over the middle rows of the digits (padding would shift it row by row).
        const int ascent = static_cast<int>(std::lround(wm_StringHeight(window, text)));
        int stem = -1;
        // The rows lie between two and three fifths of the height above the origin. The product is
        // taken before the integer division: a height of 12 gives the rows from yo - 7 to yo - 4.
        for (int y = yo - ascent * 3 / 5; y <= yo - ascent * 2 / 5; ++y) {
            int first = -1;
            for (int x = 0; x < w && first < 0; ++x)
                if (data[y * w + x])
                    first = x;
            // "-10" is left out, because its first ink in these rows may belong to the minus sign
            // and not to a stem.
            if (text[0] == '1') {
                ASSERT_GE(first, 0) << text << " row " << y;
                if (stem < 0)
                    stem = first;
                // With rows 7 wide but stored 8 apart, reading at `y * 7` would move the stem by
                // one column per row.
                EXPECT_EQ(first, stem) << text << " row " << y;
            }
        }
        // Digits stand on the baseline: ink reaches the row above the origin, none lies below it.
        int lowest = -1, leftmost = w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (data[y * w + x]) {
                    // The bytes are a plain mask of 0 or 255, with no levels between for smoothed
                    // edges.
                    EXPECT_EQ(data[y * w + x], 255) << text;
                    lowest = std::max(lowest, y);
                    leftmost = std::min(leftmost, x);
                }
        // Rows count downwards, so the largest inked row is the lowest one. One row of tolerance
        // is allowed at the baseline.
        EXPECT_TRUE(lowest == yo - 1 || lowest == yo) << text << ": lowest ink row " << lowest << ", origin " << yo;
        EXPECT_GE(leftmost, xo - 1) << text;
        EXPECT_LE(leftmost, xo + 3) << text;
        // A quarter turn swaps the sides.
        Bump* turned = wm_DrawStringIntoBitmap(window, text, 90);
        int tw = 0, th = 0;
        GetBumpSize(turned, &tw, &th);
        EXPECT_EQ(tw, h) << text;
        EXPECT_EQ(th, w) << text;
        // Both bitmaps belong to the test, which has to destroy them in every pass.
        DestroyBump(turned);
        DestroyBump(bump);
    }
    EXPECT_TRUE(oddWidth) << "no text of an odd width was tried";
    EXPECT_EQ(wm_DrawStringIntoBitmap(window, "", 0), nullptr);
}
