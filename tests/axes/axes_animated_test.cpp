// Erase-mode objects drawn in place, with probe children
// (tests/axes/axes_probe_child.h): the walk after a redraw as one table over
// a small tree (which objects it draws, dirty bits, the window's clip, the
// menu, context-menu and toolbar subtrees it never enters), a selected
// object's handles and bounds after it is drawn in place, and an object
// with extent in z drawn piece by piece (the depth order of its pieces,
// exclusive-or drawn twice, an interrupt among the pieces).
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "axes_draw_support.h"
#include "axes_probe_child.h"
#include "figure/selection_handles.h"
#include "include/tqpx_animated.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "objects/builtins.h"
#include "platform/wm/window_record.h"

namespace {

constexpr long kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00;

class AnimatedFixture : public AxesDrawFixture {
public:
    std::deque<ProbeData> data;
    std::vector<std::string> log;

    void SetUp() override
    {
        AxesDrawFixture::SetUp();
        setProp(axes, "Color", num({1, 1, 1}));
        axes_Transform(axes, 0, nullptr);
    }
    ProbeData& newData(const char* name, long rgb)
    {
        ProbeData& p = data.emplace_back();
        p.name = name;
        p.rgb[0] = ((rgb >> 16) & 255) / 255.0;
        p.rgb[1] = ((rgb >> 8) & 255) / 255.0;
        p.rgb[2] = (rgb & 255) / 255.0;
        p.log = &log;
        return p;
    }
    Rect square(int at, int size)
    {
        const Rect box = ard()->plotBox;
        return Rect{box.top + at, box.left + at, box.top + at + size, box.left + at + size};
    }
    static void setEraseMode(GObject* o, unsigned mode) { o->flags = (o->flags & ~goFLAG_ERASEMODE) | mode; }
    int at(int dx, int dy) { return static_cast<int>(px(ard()->plotBox.left + dx, ard()->plotBox.top + dy)); }
};

using EraseModeWalk = AnimatedFixture;
using EraseModePieces = AnimatedFixture;
using EraseModeSet = AnimatedFixture;

} // namespace

TEST_F(EraseModeWalk, TableOverModeEraseModeAndDirtyBit)
{
    // The probe under the axes, and a dirty xor probe under a menu, a context
    // menu and a toolbar of the figure: those subtrees are never entered (a
    // visited child always leaves with its dirty bit cleared).
    ProbeData& pd = newData("p", kRed);
    pd.bounds = square(10, 10);
    GObject* p = makeProbe(axes, &pd);
    p->flags |= goFLAG_IS2D;
    std::vector<GObject*> hidden;
    for (int32_t cls : {UIMENU_object, UICONTEXTMENU_object, UITOOLBAR_object}) {
        ProbeData& holder = newData("holder", kGreen);
        GObject* h = makeProbe(figure, &holder, cls);
        ProbeData& under = newData("under", kGreen);
        under.bounds = square(30, 10);
        GObject* u = makeProbe(h, &under);
        setEraseMode(u, 2);
        hidden.push_back(h);
        hidden.push_back(u);
    }
    struct Row {
        int mode;
        unsigned erase;
        bool dirty;
        bool drawn;
    };
    const Row rows[] = {
        {0, 0, false, false}, {0, 0, true, false}, {0, 1, false, false}, {0, 1, true, false},
        {0, 2, false, true},  {0, 2, true, true},  {0, 3, false, false}, {0, 3, true, false},
        {1, 0, false, false}, {1, 0, true, false}, {1, 1, false, true},  {1, 1, true, true},
        {1, 2, false, true},  {1, 2, true, true},  {1, 3, false, true},  {1, 3, true, true},
    };
    // The window's clip before the walk: wider than the plot box, so that a
    // plot-box clip left behind shows.
    wsRegion* before = ws_CreateClipRegion();
    ws_UnionRectWithRegion(before, Rect{2, 3, kHeight - 4, kWidth - 5});
    const Rect wanted = ws_RegionBounds(before);
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + ", erase mode " + std::to_string(row.erase) +
                     (row.dirty ? ", dirty" : ", clean"));
        setEraseMode(p, row.erase);
        p->flags = row.dirty ? (p->flags | goFLAG_DIRTY) : (p->flags & ~goFLAG_DIRTY);
        for (GObject* o : hidden)
            o->flags |= goFLAG_DIRTY;
        paintWhite();
        wm_SetClipRegion(window, before);
        log.clear();
        EXPECT_EQ(renderAnimatedKids(figure, row.mode, nullptr), 0);
        EXPECT_EQ(log, row.drawn ? std::vector<std::string>{"p"} : std::vector<std::string>{});
        EXPECT_EQ(at(15, 15), row.drawn ? kRed : kWhite);
        EXPECT_FALSE(ggo_dirty(p)) << "the dirty bit is cleared";
        for (GObject* o : hidden)
            EXPECT_TRUE(ggo_dirty(o)) << "never visited";
        const wsRegion* after = wm_GetClipRegion(window);
        ASSERT_NE(after, nullptr) << "the window's clip is restored";
        const Rect got = ws_RegionBounds(after);
        EXPECT_TRUE(got.top == wanted.top && got.left == wanted.left && got.bottom == wanted.bottom &&
                    got.right == wanted.right)
            << got.top << " " << got.left << " " << got.bottom << " " << got.right;
        EXPECT_EQ(wm_GetDrawMode(window), 0);
    }
    ws_DestroyRegion(before);
}

TEST_F(EraseModePieces, XorPiecesDrawFartherFirstAndTwiceLeaveThePictureAsItWas)
{
    // A white axes in a white figure: the colour under the pieces is the
    // background colour of the exclusive-or.
    setProp(axes, "View", num({-37.5, 30}));
    axes_Transform(axes, 0, nullptr);
    ProbeData& pd = newData("p", kRed);
    pd.pieces = {{square(2, 6), 1.0}, {square(10, 6), 5.0}, {square(18, 6), 3.0}};
    GObject* p = makeProbe(axes, &pd);
    p->dataLimits[5] = 1.0;   // extent in z: pieces
    setEraseMode(p, 2);
    draw();
    ASSERT_TRUE(log.empty()) << "the axes leaves an xor child alone";
    const QImage picture = window->surface.copy();
    renderAnimatedOne(p, 1);
    EXPECT_EQ(GetARDChildOrder(ard()), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:1", "p:2", "p:0"})) << "larger keys first";
    for (int at0 : {2, 10, 18})
        EXPECT_EQ(at(at0 + 3, at0 + 3), kRed) << "white XOR (red XOR white) at " << at0;
    EXPECT_EQ(at(9, 9), kWhite) << "between the pieces";
    EXPECT_EQ(wm_GetDrawMode(window), 0);
    EXPECT_FALSE(ggo_dirty(p));
    dump("erase_mode_pieces");
    renderAnimatedOne(p, 1);
    EXPECT_TRUE(window->surface == picture) << "drawn twice in place: the picture as before";
}

TEST_F(EraseModePieces, AnInterruptStopsThePiecesAndLeavesTheNormalDrawMode)
{
    setProp(axes, "View", num({-37.5, 30}));
    axes_Transform(axes, 0, nullptr);
    ProbeData& pd = newData("p", kRed);
    pd.pieces = {{square(2, 6), 1.0}, {square(10, 6), 5.0}, {square(18, 6), 3.0}};
    pd.interruptOnRender = true;
    GObject* p = makeProbe(axes, &pd);
    p->dataLimits[5] = 1.0;
    for (unsigned erase : {2u, 3u}) {
        SCOPED_TRACE("erase mode " + std::to_string(erase));
        setEraseMode(p, erase);
        paintWhite();
        log.clear();
        renderAnimatedOne(p, 1);
        EXPECT_EQ(log, std::vector<std::string>{"p:1"}) << "the pieces after the interrupt are not drawn";
        EXPECT_EQ(at(13, 13), kRed);
        EXPECT_EQ(at(21, 21), kWhite);
        EXPECT_TRUE(utIsInterruptPending()) << "left for the host";
        utClearInterrupt();
        EXPECT_EQ(wm_GetDrawMode(window), 0);
        EXPECT_FALSE(ggo_dirty(p));
    }
}

TEST_F(EraseModeWalk, ASelectedObjectKeepsItsHandlesAndItsPlainBounds)
{
    ProbeData& pd = newData("p", kRed);
    pd.bounds = square(10, 10);
    GObject* p = makeProbe(axes, &pd);
    p->flags |= goFLAG_IS2D;
    setEraseMode(p, 2);
    const Rect box = ard()->plotBox;
    SelectionHandles* set = createSelectionHandles(p);
    set->addPixelPoint(box.left + 50, box.top + 40);
    sgo_selectionhandles(p, set);
    const Rect handles = set->bounds();
    paintWhite();
    renderAnimatedOne(p, 1);
    EXPECT_EQ(at(15, 15), kRed);
    EXPECT_NE(at(50, 40), kWhite) << "the handle is drawn";
    const Rect plain = ggo_plainbounds(p), all = ggo_bounds(p);
    EXPECT_TRUE(plain.top == pd.bounds.top && plain.left == pd.bounds.left && plain.bottom == pd.bounds.bottom &&
                plain.right == pd.bounds.right)
        << "the plain bounds are the object's own";
    EXPECT_EQ(all.top, std::min(plain.top, handles.top));
    EXPECT_EQ(all.left, std::min(plain.left, handles.left));
    EXPECT_EQ(all.bottom, std::max(plain.bottom, handles.bottom));
    EXPECT_EQ(all.right, std::max(plain.right, handles.right));
    EXPECT_GT(all.right, plain.right) << "the handle lies beyond the object";
}

// A line set in place: right after `set(h,'YData',...)` of an xor, background
// or none line the new place is already drawn on the window, and nothing is
// left for an expose (no drawnow comes between).
TEST_F(EraseModeSet, SetYDataDrawsAtOnceWithNoExposePending)
{
    setProp(axes, "Units", str("normalized"));
    setProp(axes, "Position", num({0, 0, 1, 1}));
    setProp(axes, "Color", num({0.5, 0.5, 0.5}));
    setProp(axes, "XTick", num({}));
    setProp(axes, "YTick", num({}));
    setProp(axes, "XLim", num({0, 10}));
    setProp(axes, "YLim", num({0, 1}));
    const int mid = kWidth / 2;
    constexpr long kYellow = 0xFFFF00, kGrey = 0x808080;
    // The row of the line in the column mid, -1 when there is none.
    auto yellowRow = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            if (px(mid, y) == kYellow)
                return y;
        return -1;
    };
    struct Row {
        const char* mode;
        long oldPlace;
    };
    for (const Row& row : {Row{"xor", kGrey}, Row{"background", kGrey}, Row{"none", kYellow}}) {
        SCOPED_TRACE(row.mode);
        nxArray* out[1] = {nullptr};
        nxArray* args[] = {num({0, 10}), num({0.25, 0.25}), str("Color"), num({1, 1, 0}), str("EraseMode"),
                           str(row.mode)};
        nxCallGateway(pxLine, 1, out, 6, args);
        for (nxArray* a : args)
            nxDestroyArray(a);
        ASSERT_NE(out[0], nullptr);
        const double hh = nxGetScalar(out[0]);
        GObject* h = handle2pointer(hh);
        nxDestroyArray(out[0]);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);   // as drawnow
        ASSERT_FALSE(wm_IsExposePending(window));
        const int low = yellowRow(kHeight / 2, kHeight);
        ASSERT_GE(low, 0) << "the line at y = 0.25 is drawn";
        ASSERT_EQ(yellowRow(0, kHeight / 2), -1);
        nxArray* setArgs[] = {nxCreateDoubleScalar(hh), str("YData"), num({0.75, 0.75})};
        nxCallGateway(pxSet, 0, nullptr, 3, setArgs);   // set(h,'YData',y2)
        for (nxArray* a : setArgs)
            nxDestroyArray(a);
        EXPECT_FALSE(wm_IsExposePending(window)) << "drawn in place, not left for an expose";
        EXPECT_EQ(gf_UpdateRegion(figure), nullptr) << "nor for the deferred update";
        EXPECT_GE(yellowRow(0, kHeight / 2), 0) << "the new place is drawn before any drawnow";
        EXPECT_EQ(px(mid, low), row.oldPlace) << "the old place";
        oxdDeleteObject(h);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
    }
}
