// The children of the axes' painters drawing: axes_child_draw_order as a
// table, then with probe children (tests/axes/axes_probe_child.h) the three
// orders, Layer in 2-D and 3-D, Visible off, xor children, interrupts, the
// render-progress bracket and the update region as the children's clip.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "axes/axes_child_order.h"
#include "axes_draw_support.h"
#include "axes_probe_child.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"

namespace {

constexpr long kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0;

class AxesOrder : public AxesDrawFixture {
public:
    std::deque<ProbeData> data;
    std::vector<std::string> log;

    void SetUp() override
    {
        AxesDrawFixture::SetUp();
        setProp(axes, "Color", num({1, 1, 1}));
        setProp(axes, "XColor", num({0, 0, 0}));
        setProp(axes, "YColor", num({0, 0, 0}));
        setProp(axes, "ZColor", num({0, 0, 0}));
        axes_Transform(axes, 0, nullptr);
    }
    // A probe painting the rectangle at offsets from the plot box's top left.
    GObject* probe(const char* name, long rgb, int left, int top, int width, int height, int32_t cls = RECTANGLE_object)
    {
        const Rect box = ard()->plotBox;
        ProbeData& p = data.emplace_back();
        p.name = name;
        p.rgb[0] = ((rgb >> 16) & 255) / 255.0;
        p.rgb[1] = ((rgb >> 8) & 255) / 255.0;
        p.rgb[2] = (rgb & 255) / 255.0;
        p.bounds = Rect{box.top + top, box.left + left, box.top + top + height, box.left + left + width};
        p.log = &log;
        return makeProbe(axes, &p, cls);
    }
    int at(int dx, int dy) { return static_cast<int>(px(ard()->plotBox.left + dx, ard()->plotBox.top + dy)); }
};

} // namespace

TEST_F(AxesOrder, ChildDrawOrderTable)
{
    struct Child {
        int32_t cls;
        bool flat;
        double zmin, zmax;
    };
    struct Row {
        const char* name;
        bool fast, threeD;
        std::vector<Child> children;
        int order;
    };
    const int32_t rect = RECTANGLE_object, text = TEXT_object, image = IMAGE_object;
    const Row rows[] = {
        {"fast mode with depth", true, true, {{rect, false, 0, 1}}, 0},
        {"2-D view, 2-D children", false, false, {{rect, true, 0, 0}, {rect, true, 0, 0}}, 0},
        {"2-D view, flat z data", false, false, {{rect, true, 0, 0}, {rect, false, 1, 1}}, 1},
        {"2-D view, extent in z", false, false, {{rect, true, 0, 0}, {rect, false, 0, 1}}, 2},
        {"a 2-D-flagged child with extent", false, false, {{rect, true, 0, 1}}, 0},
        {"a text with extent", false, false, {{text, false, 0, 1}}, 1},
        {"an image with extent", false, false, {{image, false, 0, 1}}, 1},
        {"3-D view, no children", false, true, {}, 1},
        {"3-D view, 2-D child", false, true, {{rect, true, 0, 0}}, 1},
        {"3-D view, extent in z", false, true, {{rect, true, 0, 0}, {rect, false, -1, 1}}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setProp(axes, "DrawMode", str(row.fast ? "fast" : "normal"));
        setProp(axes, "View", row.threeD ? num({-37.5, 30}) : num({0, 90}));
        axes_Transform(axes, 0, nullptr);
        std::vector<GObject*> kids;
        for (const Child& c : row.children) {
            GObject* o = goBareCreate(c.cls);
            o->flags = c.flat ? (o->flags | goFLAG_IS2D) : (o->flags & ~goFLAG_IS2D);
            o->dataLimits[4] = c.zmin;
            o->dataLimits[5] = c.zmax;
            kids.push_back(o);
        }
        EXPECT_EQ(axes_child_draw_order(axes, kids.data(), static_cast<int>(kids.size())), row.order);
        for (GObject* o : kids)
            oxdDeleteObject(o);
    }
}

TEST_F(AxesOrder, TheOrderIsStoredInTheRenderData)
{
    setProp(axes, "View", num({-37.5, 30}));
    GObject* p = probe("p", kRed, 5, 5, 10, 10);
    p->dataLimits[5] = 1.0;   // extent in z: pieces
    draw();
    EXPECT_EQ(GetARDChildOrder(ard()), 2);
    EXPECT_EQ(get_axis_sortMode(axes), 2);
    p->dataLimits[5] = 0.0;
    draw();
    EXPECT_EQ(get_axis_sortMode(axes), 1);
}

TEST_F(AxesOrder, SiblingOrderPutsTheFirstChildOnTopInsideTheProgressBracket)
{
    GObject* a = probe("a", kRed, 5, 5, 20, 20);
    GObject* b = probe("b", kBlue, 15, 15, 20, 20);   // the newest: the first child
    for (GObject* o : {a, b})
        o->flags |= goFLAG_IS2D;
    paintWhite();
    wmSetRecordingForTest(true);
    GO_Render(axes, 0, nullptr, 0);
    wmSetRecordingForTest(false);
    EXPECT_EQ(GetARDChildOrder(ard()), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The bracket in the recording: the total (count - 1), then one step
    // before each child's drawing (its rectangle).
    std::vector<std::string> bracket;
    for (int i = 0; i < wmRecordCountForTest(); ++i) {
        const std::string line = wmRecordForTest(i);
        if (line.rfind("KIV_SetRenderTotal", 0) == 0 || line == "KIV_SetRenderIncrement")
            bracket.push_back(line);
        else if (line.rfind("wm_PaintRect", 0) == 0)
            bracket.push_back("wm_PaintRect");
    }
    EXPECT_EQ(bracket, (std::vector<std::string>{"KIV_SetRenderTotal 1 1", "KIV_SetRenderIncrement", "wm_PaintRect",
                                                 "KIV_SetRenderIncrement", "wm_PaintRect"}));
    EXPECT_EQ(at(20, 20), kBlue);
    EXPECT_EQ(at(8, 8), kRed);
    EXPECT_EQ(wsRenderTotalForTest(), 1);
    EXPECT_EQ(wsRenderIncrementsForTest(), 2);
    EXPECT_FALSE(ggo_dirty(a) || ggo_dirty(b)) << "drawn children are clean";
    EXPECT_EQ(data.front().interruptsEnabledSeen, 0) << "interrupts are off while the children draw";
    EXPECT_TRUE(utIsInterruptEnabled()) << "and on again after";
}

// Regression: an unstable sort reorders equal keys (forty children make
// that show with any introsort).
TEST_F(AxesOrder, DepthOrderKeepsEqualKeysInCollectedOrder)
{
    // largerFirst: larger keys sort first, so the smaller ones are drawn
    // first and the larger end on top. Under perspective every key lies below
    // a camera above the box, and above a camera below it, where the
    // comparison turns round.
    struct Row {
        const char* name;
        double elevation;
        const char* projection;
        bool largerFirst;
    };
    const Row rows[] = {
        {"camera above the target", 30, "orthographic", true},
        {"camera below the target", -30, "orthographic", false},
        {"perspective, camera above", 30, "perspective", true},
        {"perspective, camera below", -30, "perspective", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setProp(axes, "View", num({-37.5, row.elevation}));
        setProp(axes, "Projection", str(row.projection));
        log.clear();
        std::vector<GObject*> made;
        for (int i = 0; i < 40; ++i) {
            const std::string name = std::to_string(i);
            data.emplace_back();
            ProbeData& p = data.back();
            p.name = name;
            const Rect box = ard()->plotBox;
            p.bounds = Rect{box.top + 10, box.left + 10, box.top + 12, box.left + 12};
            p.log = &log;
            GObject* o = makeProbe(axes, &p);
            o->dataLimits[4] = o->dataLimits[5] = (i % 2) ? 0.7 : 0.3;
            made.push_back(o);
        }
        draw();
        ASSERT_EQ(GetARDChildOrder(ard()), 1);
        // Collected order is sibling order, newest first; drawing runs from the
        // end of the sorted array, so each key group comes out oldest first,
        // the group drawn first being the one sorted last.
        std::vector<std::string> expected;
        const double firstDrawn = row.largerFirst ? 0.3 : 0.7, lastDrawn = row.largerFirst ? 0.7 : 0.3;
        for (double key : {firstDrawn, lastDrawn})
            for (int i = 0; i < 40; ++i)
                if (((i % 2) ? 0.7 : 0.3) == key)
                    expected.push_back(std::to_string(i));
        EXPECT_EQ(log, expected);
        for (GObject* o : made)
            oxdDeleteObject(o);
    }
}

TEST_F(AxesOrder, PiecesDrawInKeyOrderTiesByTheLargerObjectIndex)
{
    setProp(axes, "View", num({-37.5, 30}));
    axes_Transform(axes, 0, nullptr);
    const Rect box = ard()->plotBox;
    auto square = [&](int at) { return Rect{box.top + at, box.left + at, box.top + at + 4, box.left + at + 4}; };
    data.emplace_back();
    ProbeData& a = data.back();
    a.name = "a";
    a.pieces = {{square(2), 5.0}, {square(6), 1.0}};
    a.log = &log;
    data.emplace_back();
    ProbeData& b = data.back();
    b.name = "b";
    b.pieces = {{square(10), 3.0}, {square(14), 5.0}};
    b.log = &log;
    GObject* oa = makeProbe(axes, &a);
    GObject* ob = makeProbe(axes, &b);   // first child: object index 0
    for (GObject* o : {oa, ob})
        o->dataLimits[5] = 1.0;
    draw();
    ASSERT_EQ(GetARDChildOrder(ard()), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:1", "b:0", "a:1"}));
}

TEST_F(AxesOrder, LayerTopDrawsTheGridOverTheChildInTwoDOnly)
{
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    setProp(axes, "XTick", num({0.5}));
    GObject* p = probe("p", kRed, 0, 0, 1000, 1000);   // covers the plot box
    p->flags |= goFLAG_IS2D;
    struct Row {
        const char* view;
        const char* layer;
        long grid;
    };
    const Row rows[] = {{"2-D", "top", kBlack}, {"2-D", "bottom", kRed}, {"3-D", "top", kRed}, {"3-D", "bottom", kRed}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.view) + " " + row.layer);
        setProp(axes, "View", std::string(row.view) == "2-D" ? num({0, 90}) : num({-37.5, 30}));
        setProp(axes, "Layer", str(row.layer));
        axes_Transform(axes, 0, nullptr);
        data.back().bounds = ard()->plotBox;
        draw();
        const Point* t = ard()->tickPixels[0]->points;
        const int x = (t[0].h + t[4].h) / 2, y = (t[0].v + t[4].v) / 2;
        EXPECT_EQ(px(x, y), row.grid);
    }
}

TEST_F(AxesOrder, VisibleOffDrawsTheChildrenOnly)
{
    setProp(axes, "Color", num({0, 1, 0}));
    setProp(axes, "Box", str("on"));
    setProp(axes, "Visible", str("off"));
    GObject* p = probe("p", kRed, 10, 10, 10, 10);
    p->flags |= goFLAG_IS2D;
    draw();
    const Rect box = ard()->plotBox;
    EXPECT_EQ(at(15, 15), kRed);
    EXPECT_EQ(at(40, 30), kWhite) << "no background";
    EXPECT_EQ(px((box.left + box.right) / 2, box.bottom - 1), kWhite) << "no axis line";
    EXPECT_EQ(log, std::vector<std::string>{"p"});
}

TEST_F(AxesOrder, AnXorChildIsLeftToTheAnimationAndUndoesItselfInPlace)
{
    setProp(axes, "Color", num({0, 1, 0}));
    GObject* p = probe("p", kRed, 10, 10, 10, 10);
    p->flags = (p->flags & ~goFLAG_ERASEMODE) | 2u | goFLAG_IS2D;
    draw();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(at(15, 15), kGreen);
    // Drawn in place twice (exclusive-or against the axes' Color) it leaves
    // the back buffer as it was.
    GO_FreeTransformResult(GO_Transform(p, -1, nullptr));
    GO_Render(p, -1, nullptr, 0);
    EXPECT_NE(at(15, 15), kGreen);
    GO_Render(p, -1, nullptr, 0);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x)
            ASSERT_EQ(at(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(wm_GetDrawMode(window), 0);
}

TEST_F(AxesOrder, AnInterruptStopsTheChildrenAndSkipsTheDecorationsAfterThem)
{
    setProp(axes, "Box", str("on"));
    setProp(axes, "Color", num({0, 1, 0}));
    setProp(axes, "Layer", str("top"));
    GObject* second = probe("second", kBlue, 30, 10, 10, 10);
    GObject* first = probe("first", kRed, 10, 10, 10, 10);
    for (GObject* o : {first, second})
        o->flags |= goFLAG_IS2D;
    data.front().interruptOnRender = true;   // "second" is drawn first (the older sibling)
    paintWhite();
    EXPECT_THROW(GO_Render(axes, 0, nullptr, 0), nxError);
    EXPECT_FALSE(utIsInterruptPending()) << "raised to the caller";
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_EQ(at(35, 15), kBlue);
    EXPECT_EQ(at(15, 15), kGreen) << "the other child is not drawn";
    const Rect box = ard()->plotBox;
    EXPECT_EQ(px((box.left + box.right) / 2, box.bottom - 1), kGreen) << "no box edge over the background";
}

// The clip of the children is the update region itself: markers painted
// before the redraw survive outside the old and new bounds of the child that
// moved, also between the two areas.
TEST_F(AxesOrder, OnlyTheOldAndNewAreasOfAMovedChildAreRedrawn)
{
    setProp(axes, "Color", num({0, 1, 0}));
    GObject* p = probe("p", kRed, 5, 5, 10, 10);
    p->flags |= goFLAG_IS2D;
    auto pump = [] {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    };
    pump();
    ASSERT_EQ(at(8, 8), kRed);
    ASSERT_EQ(gf_UpdateRegion(figure), nullptr);
    // Markers everywhere in the plot box.
    ColorPtr blue = create_ColorPtr();
    set_ColorPtr_rgb(blue, 0, 0, 1);
    wm_SetFGColorPtr(window, blue);
    destroy_ColorPtr(blue);
    const Rect box = ard()->plotBox;
    wm_PaintRect(window, Rect{box.top + 1, box.left + 1, box.bottom - 2, box.right - 2});
    // The child moves 60 pixels to the right.
    GO_InvalObject(p);
    const Rect moved{data.back().bounds.top, data.back().bounds.left + 60, data.back().bounds.bottom,
                     data.back().bounds.right + 60};
    data.back().bounds = moved;
    GO_MarkDirty(p, 1);
    pump();
    EXPECT_EQ(at(8, 8), kGreen) << "the old area shows the background";
    EXPECT_EQ(at(68, 8), kRed) << "the new area shows the child";
    EXPECT_EQ(at(40, 8), kBlue) << "between the two areas: untouched";
    EXPECT_EQ(at(40, 40), kBlue) << "elsewhere: untouched";
}
