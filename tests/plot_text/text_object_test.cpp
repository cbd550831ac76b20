// The text object's properties (factory values, access, the events of
// FontUnits and Units), Extent in the units systems, the plain-string bounds
// under fixed metrics, and the class operations: OkToRender, ObjectInRect,
// Transform's bounds, sort key and selection handles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figure/selection_handles.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "objects/propengine.h"
#include "objects/propdatatype.h"
#include "platform/ut.h"
#include "render/painters/painters_item.h"
#include "test_errors.h"
#include "text_support.h"

namespace {

// Exercises one text object at a time in a fresh figure with one axes, created through the text
// built-in and then read or changed by property name, by typed setter or by class operation.
// Expected places are mostly not literals: text_to_pixel, text_ComputePixelExtent and axesRect
// supply pixels, and the tests check that Extent, bounds, hits and handles agree with them. State
// that outlives a single call, such as fixed font metrics, the armed allocation failure and
// listener data, is put back inside the test that set it.
class TextObject : public TextFigureTest {};

// Consumes v, so a caller can pass a fresh GO_Get result directly. Numbers are cut, not rounded,
// to two decimals: 10 becomes "10.000000", the point is at index 2, and the first 5 characters
// give "10.00".
std::string shown(nxArray* v)
{
    std::string s;
    if (nxIsChar(v)) {
        s = nxToStdString(v);
    } else {
        for (double d : values(v))
            s += (s.empty() ? "" : " ") + std::to_string(d).substr(0, std::to_string(d).find('.') + 3);
    }
    nxDestroyArray(v);
    return s;
}

TEST_F(TextObject, RecordsInTableOrderWithFactoryValuesAndAccess)
{
    struct Row {
        const char* name;
        const char* value;
        int flags;
    };
    // Rows are matched to textRecords by index, so their order is part of the test. A null value
    // skips the reading and leaves only name and flags compared.
    const Row rows[kTextRecordCount] = {
        {"Clipping", "off", 0x3ff},           {"Color", "1.00 1.00 1.00", 0x3ff},
        {"EraseMode", "normal", 0x3ff},       {"Editing", "off", 0x3c1},
        {"Extent", nullptr, 0x380},           {"FontAngle", "normal", 0x3ff},
        {"FontName", "Helvetica", 0x3ff},     {"FontSize", "10.00", 0x3ff},
        {"FontStrikeThrough", nullptr, 0x3c1}, {"FontUnderline", nullptr, 0x3c1},
        {"FontUnits", "points", 0x3ff},       {"FontWeight", "normal", 0x3ff},
        {"HorizontalAlignment", "left", 0x3ff}, {"Position", "0.00 0.00 0.00", 0x3ff},
        {"Rotation", "0.00", 0x3ff},          {"String", "", 0x3ff},
        {"Units", "data", 0x3ff},             {"Interpreter", "tex", 0x3ff},
        {"VerticalAlignment", "middle", 0x3ff},
    };
    GObject* t = callText({})[0];
    for (int k = 0; k < kTextRecordCount; ++k) {
        SCOPED_TRACE(rows[k].name);
        EXPECT_STREQ(textRecords[k].name, rows[k].name);
        EXPECT_EQ(textRecords[k].flags, rows[k].flags);
        if (rows[k].value)
            EXPECT_EQ(shown(GO_Get(t, rows[k].name)), rows[k].value);
    }
    EXPECT_EQ(textRecord("FontStrikeThrough")->status, propOBSOLETE);
    EXPECT_EQ(textRecord("Clipping")->status, propREPLACES_COMMON);
    EXPECT_EQ(goParentObject(t), axes) << "the default parent is the current axes";
}

TEST_F(TextObject, ObsoleteFontSwitchesWarnAndReadOff)
{
    GObject* t = oneText(0.5, 0.5, "a");
    // The log must exist before the set below, whose warning it collects.
    WarningLog log;
    setProp(t, "FontUnderline", str("on"));
    // Stops here when nothing was logged, because the next line indexes the first entry.
    ASSERT_FALSE(log.texts.empty());
    EXPECT_EQ(log.texts[0], "text FontUnderline is non-functional, and will be removed in a future release");
    EXPECT_EQ(shown(GO_Get(t, "FontUnderline")), "off");
}

// The size a FontSize event carried.
struct SizeEvents {
    // One entry per event, so the vector sizes also count the events.
    std::vector<double> pre, post;
};

// The 10 point default at 96 pixels per inch is 10 * 96 / 72 = 40/3 pixels. The pre-set event
// already carries this converted size, not the old 10.
TEST_F(TextObject, FontUnitsChangeSendsFontSizeEventsWithTheNewUnitsSize)
{
    GObject* t = oneText(0.5, 0.5, "a");
    SizeEvents seen;
    // The listeners capture nothing and reach this local record through their data argument. They
    // have to be deleted and the pointer cleared before the record goes out of scope.
    oxdSetListenerData(t->oxi, &seen);
    PXPropertySetListener* pre = oxdAddPreSetListener(t->oxi, "FontSize", [](PXInterface*, void* d, void* v, int) {
        static_cast<SizeEvents*>(d)->pre.push_back(*static_cast<double*>(v));
    });
    PXPropertySetListener* post = oxdAddPostSetListener(t->oxi, "FontSize", [](PXInterface*, void* d, void* v, int) {
        static_cast<SizeEvents*>(d)->post.push_back(*static_cast<double*>(v));
    });
    setProp(t, "FontUnits", str("pixels"));
    setProp(t, "FontUnits", str("pixels"));   // unchanged: no events
    oxdDeleteListener(pre);
    oxdDeleteListener(post);
    oxdSetListenerData(t->oxi, nullptr);
    ASSERT_EQ(seen.pre.size(), 1u);
    ASSERT_EQ(seen.post.size(), 1u);
    EXPECT_NEAR(seen.pre[0], 40.0 / 3.0, 1e-12);
    EXPECT_NEAR(seen.post[0], 40.0 / 3.0, 1e-12);
    expectNear(getNumbers(t, "FontSize"), {40.0 / 3.0}, 1e-12);
}

// Three changes, data to normalized to pixels and back to data, must give three pre and three post
// events on Position, although Position itself is never set.
TEST_F(TextObject, UnitsChangeSendsPositionEventsAndKeepsThePlace)
{
    GObject* t = oneText(0.25, 0.75, "a");
    const Rect a = axesRect();
    int pre = 0, post = 0;
    struct Counts {
        int* pre;
        int* post;
    } counts{&pre, &post};
    oxdSetListenerData(t->oxi, &counts);
    PXPropertySetListener* l1 = oxdAddPreSetListener(t->oxi, "Position", [](PXInterface*, void* d, void*, int) {
        ++*static_cast<Counts*>(d)->pre;
    });
    PXPropertySetListener* l2 = oxdAddPostSetListener(t->oxi, "Position", [](PXInterface*, void* d, void*, int) {
        ++*static_cast<Counts*>(d)->post;
    });
    setProp(t, "Units", str("normalized"));
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);
    const std::vector<double> n = getNumbers(t, "Position");
    // One pixel as a fraction of the axes width. Data and normalized x share the value 0.25 here,
    // so the same tolerance of one and a half pixels serves both.
    const double pixel = 1.0 / (a.right - a.left);
    EXPECT_NEAR(n[0], 0.25, 1.5 * pixel);
    EXPECT_NEAR(n[1], 0.75, 1.5 / (a.bottom - a.top));
    EXPECT_EQ(n[2], 0.0);
    setProp(t, "Units", str("pixels"));
    const std::vector<double> p = getNumbers(t, "Position");
    // Pixel positions count from the axes' left edge, not the figure's, so x is a quarter of the
    // axes width.
    EXPECT_NEAR(p[0], 0.25 * (a.right - a.left), 1.5);
    setProp(t, "Units", str("data"));
    EXPECT_EQ(pre, 3);
    EXPECT_EQ(post, 3);
    const std::vector<double> d = getNumbers(t, "Position");
    EXPECT_NEAR(d[0], 0.25, 1.5 * pixel);
    EXPECT_NEAR(d[1], 0.75, 1.5 / (a.bottom - a.top));
    oxdDeleteListener(l1);
    oxdDeleteListener(l2);
    oxdSetListenerData(t->oxi, nullptr);
}

TEST_F(TextObject, SettersCompareFirst)
{
    GObject* t = oneText(0.5, 0.5, "a");
    struct Case {
        const char* name;
        double a, b;
        double want;
    };
    // Rotation through the modulo: -90 reads 270, 720 reads 0, NaN leaves it.
    const Case rotations[] = {{"Rotation", -90, 0, 270}, {"Rotation", 720, 0, 0}, {"Rotation", 405, 0, 45}};
    // Each set starts from the previous result, and the last case leaves the 45 degrees that the
    // NaN check and the equal-value check below rely on.
    for (const Case& c : rotations) {
        setProp(t, c.name, num({c.a}));
        expectNear(getNumbers(t, c.name), {c.want});
    }
    setProp(t, "Rotation", num({NAN}));
    expectNear(getNumbers(t, "Rotation"), {45});
    // An equal Position is no change: the text is not marked dirty again
    // (the typed setter the labels call, as the property's setter).
    const RealPoint3 same{0.5, 0.5, 0.0}, gap{0.5, NAN, 0.0};
    set_text_Position(t, &same);
    // Clears the dirty mark, so a mark seen afterwards can only come from the next setter.
    GO_MarkDirty(t, 0);
    set_text_Position(t, &same);
    EXPECT_FALSE(ggo_dirty(t));
    set_text_Position(t, &gap);
    EXPECT_TRUE(ggo_dirty(t));
    GO_MarkDirty(t, 0);
    set_text_Position(t, &gap);
    EXPECT_TRUE(ggo_dirty(t)) << "a NaN never counts as equal";
    // Rotation, alignments and Color compare too.
    GO_MarkDirty(t, 0);
    // These repeat the current state: 45 from the loop above, and the codes of the default left
    // and middle alignments. White is likewise the factory Color.
    set_text_Rotation(t, 45);
    set_text_HorizontalAlignment(t, 0);
    set_text_VerticalAlignment(t, 2);
    ColorPtr white = create_ColorPtr();
    set_ColorPtr_rgb(white, 1, 1, 1);
    set_text_Color(t, white);
    EXPECT_FALSE(ggo_dirty(t));
    // Only blue changes, which shows that the comparison covers more than the first components.
    set_ColorPtr_rgb(white, 1, 1, 0.5);
    set_text_Color(t, white);
    EXPECT_TRUE(ggo_dirty(t));
    destroy_ColorPtr(white);
    // Read after the local colour is destroyed, so the text must not depend on it.
    expectNear(getNumbers(t, "Color"), {1, 1, 0.5});
}

TEST_F(TextObject, ExtentInNormalizedAndDataUnitsFollowsThePixelBox)
{
    GObject* t = oneText(0.5, 0.5, "Hg");
    const Rect a = axesRect();
    const double aw = a.right - a.left, ah = a.bottom - a.top;
    Rect pe{0, 0, 0, 0};
    text_ComputePixelExtent(t, &pe);
    // Rules out an empty box, for which the size comparisons would prove little.
    ASSERT_GT(pe.right - pe.left, 4);
    double p[3];
    text_to_pixel(t, p);
    // Data units: the box's left edge is the text's x (left aligned), its
    // vertical middle the text's y (middle aligned), within two pixels.
    for (const char* dir : {"normal", "reverse"}) {
        SCOPED_TRACE(dir);
        setProp(axes, "XDir", str(dir));
        const std::vector<double> e = getNumbers(t, "Extent");
        ASSERT_EQ(e.size(), 4u);
        // The default limits span one unit across the axes, so a data width equals the pixel width
        // divided by the axes width.
        EXPECT_NEAR(e[2], (pe.right - pe.left) / aw, 1e-9);
        EXPECT_NEAR(e[3], (pe.bottom - pe.top) / ah, 1e-9);
        if (std::string(dir) == "normal")
            EXPECT_NEAR(e[0], 0.5, 2.0 / aw);
        else
            EXPECT_NEAR(e[0], 0.5, 2.0 / aw) << "the left pixel edge of a reversed axis";
        EXPECT_NEAR(e[1] + e[3] / 2, 0.5, 2.5 / ah);
    }
    setProp(axes, "XDir", str("normal"));
    setProp(t, "Units", str("normalized"));
    const std::vector<double> n = getNumbers(t, "Extent");
    EXPECT_NEAR(n[0], (pe.left - a.left) / aw, 1e-9);
    EXPECT_NEAR(n[2], (pe.right - pe.left) / aw, 1e-9);
    // Pixel rows grow downward while Extent measures up from the axes' bottom, hence the
    // subtraction: a box ending 20 rows above the bottom of a 100 row axes has y 0.2.
    EXPECT_NEAR(n[1], (a.bottom - pe.bottom) / ah, 1e-9);
}

// The order matters: the first reading fills the stored result that both later questions must
// return. That result is not kept per object, since neither later text has been measured before.
TEST_F(TextObject, ExtentWithoutAxesOrIn3DGivesTheLastResult)
{
    GObject* t = oneText(0.5, 0.5, "Hg");
    const std::vector<double> first = getNumbers(t, "Extent");
    // Created without a parent, so no axes can supply a scale and the test has to destroy it
    // itself.
    GObject* loose = static_cast<GObject*>(text_Create());
    EXPECT_EQ(values(PositionRectProp_to_Matrix(textRecord("Extent"), loose, nullptr, nullptr, nullptr)), first);
    goDestroyOp(loose);
    setProp(axes, "View", num({30, 30}));
    // Its place and length differ from the first text's, so an equal Extent can only be the stored
    // one.
    GObject* other = oneText(0.2, 0.2, "a much longer text");
    EXPECT_EQ(getNumbers(other, "Extent"), first) << "data units in 3-D answer the last result";
}

// Plain-string bounds under fixed metrics: advance 10, ascent 12, descent 3,
// line spacing 15, cap height 9.
TEST_F(TextObject, ComputeBoundsOverTheVerticalAlignments)
{
    wmSetFixedFontMetricsForTest(10, 12, 3, 15, 9);
    GObject* t = oneText(0.5, 0.5, "x");
    double p[3];
    text_to_pixel(t, p);
    // The expected bounds start from the position cut to whole pixels.
    const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]);
    struct Row {
        const char* alignment;
        int top1, top2;   // the top offset with one line and with two
    };
    // With these metrics cap is ascent minus cap height, 12 - 9 = 3 up, and baseline is the
    // ascent, 12 up. Both refer to the first line, so a second line changes nothing. Middle is
    // half the height, 15 / 2 = 7 or 30 / 2 = 15, and bottom is the full 15 or 30.
    const Row rows[] = {{"top", 0, 0}, {"cap", -3, -3}, {"middle", -7, -15}, {"baseline", -12, -12},
                        {"bottom", -15, -30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alignment);
        setProp(t, "VerticalAlignment", str(r.alignment));
        Rect one{0, 0, 0, 0}, two{0, 0, 0, 0};
        text_ComputeBounds(t, "abc", &one);
        // Two lines of 15 make 30 high, and the four characters of the second line make 40 wide.
        text_ComputeBounds(t, "ab\nabcd", &two);
        EXPECT_EQ(one.top, y + r.top1);
        EXPECT_EQ(one.bottom, y + r.top1 + 15);
        EXPECT_EQ(one.left, x);
        EXPECT_EQ(one.right, x + 30);
        EXPECT_EQ(two.top, y + r.top2);
        EXPECT_EQ(two.bottom, y + r.top2 + 30);
        EXPECT_EQ(two.left, x);
        EXPECT_EQ(two.right, x + 40) << "the widest line";
    }
    setProp(t, "HorizontalAlignment", str("right"));
    Rect r{0, 0, 0, 0};
    text_ComputeBounds(t, "ab\nabcd", &r);
    EXPECT_EQ(r.left, x - 40);
    EXPECT_EQ(r.right, x);
    // The metrics are not tied to this figure, so they are replaced before another test measures
    // text.
    wmSetFixedFontMetricsForTest(0, 0, 0, 0, 0);
}

// The extent collapses to the rounded anchor point instead of staying unset, and Extent still
// answers, with zero width and height.
TEST_F(TextObject, AnEmptyStringIsNeitherDrawnNorHit)
{
    GObject* t = oneText(0.5, 0.5, "");
    double p[3];
    text_to_pixel(t, p);
    const int x = static_cast<int>(std::lround(p[0])), y = static_cast<int>(std::lround(p[1]));
    // Starts with ones so that a rectangle left unwritten would show.
    Rect pe{1, 1, 1, 1};
    text_ComputePixelExtent(t, &pe);
    EXPECT_EQ(pe.left, x);
    EXPECT_EQ(pe.right, x);
    EXPECT_EQ(pe.top, y);
    EXPECT_EQ(pe.bottom, y);
    EXPECT_FALSE(GO_OkToRender(t, 0));
    // Rect is top, left, bottom, right. This single point lies exactly on the collapsed extent and
    // still must not hit.
    const Rect here{y, x, y, x};
    EXPECT_FALSE(GO_ObjectInRect(t, &here));
    const std::vector<double> e = getNumbers(t, "Extent");
    EXPECT_EQ(e[2], 0.0);
    EXPECT_EQ(e[3], 0.0);
}

TEST_F(TextObject, OkToRenderRefusesPositionsNotFinite)
{
    GObject* t = oneText(0.5, 0.5, "a");
    EXPECT_TRUE(GO_OkToRender(t, 0));
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        // Two elements put the bad value in y; the next set puts it in z, which has to be finite
        // too.
        setProp(t, "Position", num({0.5, bad}));
        EXPECT_FALSE(GO_OkToRender(t, 0)) << bad;
        setProp(t, "Position", num({0.5, 0.5, bad}));
        EXPECT_FALSE(GO_OkToRender(t, 0)) << bad;
    }
    // A finite position comes back first, so that Visible alone can explain the refusal.
    setProp(t, "Position", num({0.5, 0.5}));
    setProp(t, "Visible", str("off"));
    EXPECT_FALSE(GO_OkToRender(t, 0));
}

TEST_F(TextObject, ClippingLimitsTheHitToTheAxesRectangle)
{
    // A text starting just inside the right edge runs past it.
    GObject* t = oneText(0.97, 0.5, "a long text");
    const Rect a = axesRect();
    Rect pe{0, 0, 0, 0};
    text_ComputePixelExtent(t, &pe);
    // With more than 5 pixels of overhang, the probe 3 pixels right of the axes is still on the
    // text.
    ASSERT_GT(pe.right, a.right + 5);
    const int y = (pe.top + pe.bottom) / 2;
    const Rect outside{y, a.right + 3, y, a.right + 3};
    const Rect inside{y, pe.left + 1, y, pe.left + 1};
    setProp(t, "Clipping", str("off"));
    EXPECT_TRUE(GO_ObjectInRect(t, &outside));
    setProp(t, "Clipping", str("on"));
    EXPECT_FALSE(GO_ObjectInRect(t, &outside));
    // NaN equals nothing, so the depth check below passes only if the hit itself stored the depth.
    sgo_hitdepth(t, NAN);
    EXPECT_TRUE(GO_ObjectInRect(t, &inside));
    double p[3];
    text_to_pixel(t, p);
    EXPECT_EQ(ggo_hitdepth(t), p[2]);
    const Rect below{pe.bottom + 3, pe.left + 1, pe.bottom + 3, pe.left + 1};
    EXPECT_FALSE(GO_ObjectInRect(t, &below));
}

TEST_F(TextObject, TransformGivesBoundsSortKeyAndEightHandles)
{
    GObject* t = oneText(0.5, 0.5, "Hg");
    // Starting values unlike the expected 7 and 0 reveal a field that the transform left alone.
    PaintersItem item{-1, 0, -1};
    GOTransformResult* r = GO_Transform(t, 7, &item);
    ASSERT_NE(r, nullptr);
    double p[3];
    text_to_pixel(t, p);
    EXPECT_EQ(item.object, 7);
    EXPECT_EQ(item.key, p[0]);
    EXPECT_EQ(item.subobject, 0);
    EXPECT_EQ(ggo_subobjcount(t), 1);
    Rect pe{0, 0, 0, 0};
    text_ComputePixelExtent(t, &pe);
    const Rect b = ggo_bounds(t);
    // The bounds are widened by two pixels at the left and right only; top and bottom match the
    // extent.
    EXPECT_EQ(b.left, pe.left - 2);
    EXPECT_EQ(b.right, pe.right + 2);
    EXPECT_EQ(b.top, pe.top);
    EXPECT_EQ(b.bottom, pe.bottom);
    SubobjPoly* poly = GO_GetSubobjPoly(t, 0, r);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->count, 1);
    EXPECT_EQ(poly->x[0], p[0]);
    EXPECT_EQ(poly->y[0], p[1]);
    freeSubobjPoly(poly);
    GO_FreeTransformResult(r);
    EXPECT_EQ(ggo_selectionhandles(t), nullptr);

    setProp(t, "Selected", str("on"));
    // The item pointer may be null, and the result is still freed by the caller.
    GO_FreeTransformResult(GO_Transform(t, 0, nullptr));
    SelectionHandles* h = ggo_selectionhandles(t);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->count, 8);
    const int cx = (pe.left + pe.right) / 2, cy = (pe.top + pe.bottom) / 2;
    // Horizontal then vertical: the four corners first, then the middles of the top, bottom, left
    // and right edges.
    const int want[8][2] = {{pe.left, pe.top}, {pe.left, pe.bottom}, {pe.right, pe.top}, {pe.right, pe.bottom},
                            {cx, pe.top},      {cx, pe.bottom},      {pe.left, cy},      {pe.right, cy}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(h->points[k].h, want[k][0]) << k;
        EXPECT_EQ(h->points[k].v, want[k][1]) << k;
    }
    // Selection enlarges the bounds to take in the handles, while the plain bounds keep the text's
    // own box.
    const Rect hb = h->bounds();
    EXPECT_EQ(ggo_bounds(t).left, hb.left);
    EXPECT_EQ(ggo_bounds(t).bottom, hb.bottom);
    EXPECT_EQ(ggo_plainbounds(t).left, pe.left);
    EXPECT_EQ(ggo_plainbounds(t).right, pe.right);
}

TEST_F(TextObject, CreationErrorsDeleteEveryTextMade)
{
    // Counts the texts among the axes' direct children, so one left behind by a failed call is
    // found.
    auto texts = [&] {
        int n = 0;
        for (OXInterface* c = oxiGetChildren(axes->oxi); c; c = oxiGetNextSibling(c))
            n += oxiGetObject(c) && goIsA(oxiGetObject(c), TEXT_object);
        return n;
    };
    // Two points and "a|b" ask for two texts; the bad Rotation value must leave neither.
    EXPECT_EQ(errorOf([&] { callText({num({1, 2}), num({1, 2}), str("a|b"), str("Rotation"), str("x")}); }),
              "Value must be numeric");
    EXPECT_EQ(texts(), 0);
    // Each round makes a later allocation fail. Once k exceeds what the call needs, it succeeds
    // and both texts must exist, so the outcome is none or two, never one.
    for (long k = 0; k < 30; ++k) {
        bool failed = false;
        utSetAllocationFailureForTest(k);
        try {
            callText({num({1, 2}), num({1, 2}), str("a|b")});
        } catch (const nxError&) {
            failed = true;
        }
        // Switched off before counting and cleaning up, which must not fail themselves.
        utSetAllocationFailureForTest(-1);
        EXPECT_EQ(texts(), failed ? 0 : 2) << k;
        for (OXInterface* c = oxiGetChildren(axes->oxi); c;) {
            // The sibling is fetched first, because deleting the object takes c away with it.
            OXInterface* next = oxiGetNextSibling(c);
            if (GObject* o = oxiGetObject(c); o && goIsA(o, TEXT_object))
                oxdDeleteObject(o);
            c = next;
        }
    }
}

} // namespace
