// Selection handles: the points of the rectangle helper, the bounds, growth
// and the data arrays, projection of data points through the parent axes,
// allocation failures, and the exclusive-or drawing on a small figure window.
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/selection_handles.h"
#include "figure_support.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm.h"
#include "platform/ws.h"

// Rect is a global record: its test operators live beside it.
static bool operator==(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
static std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
}

namespace {

struct Pt {
    int x, y;
    bool operator==(const Pt&) const = default;
};

std::vector<Pt> pointsOf(const SelectionHandles* s)
{
    std::vector<Pt> v;
    for (int i = 0; i < s->count; ++i)
        v.push_back(Pt{s->points[i].h, s->points[i].v});
    return v;
}

std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << ")"; }

// A live bare object of the class under parent.
GObject* make(int32_t classNumber, GObject* parent)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(classNumber));
    if (parent)
        goSetParent(o, parent);
    oxiActivate(o->oxi);
    return o;
}

// Every set a test makes is freed with the test (the sanitizer build checks the rest).
class SelectionHandlesTest : public FigureTest {
protected:
    void TearDown() override
    {
        for (SelectionHandles* s : sets)
            freeSelectionHandles(s);
        utSetAllocationFailureForTest(-1);
        FigureTest::TearDown();
    }
    SelectionHandles* fresh(GObject* owner = nullptr)
    {
        sets.push_back(createSelectionHandles(owner));
        return sets.back();
    }
    std::vector<SelectionHandles*> sets;
};

TEST_F(SelectionHandlesTest, InitGivesAnEmptySetOfTenWithHalfSizeFour)
{
    GObject* f = callFigure();
    SelectionHandles* s = fresh(f);
    EXPECT_EQ(s->owner, f);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->capacity, 10);
    EXPECT_EQ(s->halfSize(), 4);
    EXPECT_EQ(s->mode, shMODE_NONE);
    EXPECT_FALSE(s->frameOn);
    EXPECT_EQ(s->x, nullptr);
}

TEST_F(SelectionHandlesTest, RectPointsAreCornersThenMidpoints)
{
    const Rect r{10, 20, 30, 40};   // top, left, bottom, right
    struct Case {
        Rect rect;
        int flags;
        std::vector<Pt> points;
    };
    const Case cases[] = {
        {r, shCORNERS | shMIDPOINTS, {{20, 10}, {20, 30}, {40, 10}, {40, 30}, {30, 10}, {30, 30}, {20, 20}, {40, 20}}},
        {r, shCORNERS, {{20, 10}, {20, 30}, {40, 10}, {40, 30}}},
        {r, shMIDPOINTS, {{30, 10}, {30, 30}, {20, 20}, {40, 20}}},
        {r, 0, {}},
        // Odd spans: the centres are integer quotients.
        {{0, 0, 5, 7}, shMIDPOINTS, {{3, 0}, {3, 5}, {0, 2}, {7, 2}}},
        // Beyond the 16-bit range the points are clamped, never wrapped.
        {{-70000, 0, 70000, 100}, shCORNERS, {{0, -32767}, {0, 32767}, {100, -32767}, {100, 32767}}},
    };
    for (const Case& c : cases) {
        SelectionHandles* s = fresh();
        s->addRectPoints(c.rect, c.flags);
        EXPECT_EQ(pointsOf(s), c.points) << "flags " << c.flags << " on " << c.rect;
        if (!c.points.empty()) {
            EXPECT_EQ(s->mode, shMODE_PIXEL);
        }
    }
}

TEST_F(SelectionHandlesTest, BoundsCoverTheSquaresAndTheFrame)
{
    struct Case {
        const char* what;
        std::vector<Pt> points;
        bool frame;
        Rect frameRect;
        Rect bounds;
    };
    const Case cases[] = {
        {"one point", {{100, 50}}, false, {}, {46, 96, 54, 104}},
        {"two points", {{100, 50}, {10, 70}}, false, {}, {46, 6, 74, 104}},
        {"a frame beyond the points", {{100, 50}}, true, {40, 90, 60, 110}, {40, 90, 61, 111}},
        {"a frame inside the squares", {{100, 50}}, true, {48, 98, 52, 102}, {46, 96, 54, 104}},
        {"an empty set", {}, false, {}, {INT_MAX, INT_MAX, -2147483647, -2147483647}},
        {"only a frame", {}, true, {1, 2, 3, 4}, {1, 2, 4, 5}},
        {"a frame at the int limit", {}, true, {0, 0, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        SelectionHandles* s = fresh();
        for (const Pt& p : c.points)
            s->addPixelPoint(p.x, p.y);
        if (c.frame)
            s->setFrame(c.frameRect);
        EXPECT_EQ(s->bounds(), c.bounds) << c.what;
        EXPECT_EQ(s->lastBounds, c.bounds) << c.what;
    }
    // Turning the frame off leaves the squares only.
    SelectionHandles* s = fresh();
    s->addPixelPoint(100, 50);
    s->setFrame(Rect{0, 0, 200, 200});
    s->setFrameFlag(false);
    EXPECT_EQ(s->bounds(), (Rect{46, 96, 54, 104}));
}

TEST_F(SelectionHandlesTest, GrowthKeepsEveryPointInBothModes)
{
    SelectionHandles* pixels = fresh();
    SelectionHandles* data = fresh();
    for (int i = 0; i < 25; ++i) {
        pixels->addPixelPoint(i, -i);
        data->addDataPoint(i, 2.0 * i, -0.5 * i);
    }
    for (SelectionHandles* s : {pixels, data}) {
        EXPECT_EQ(s->count, 25);
        EXPECT_EQ(s->capacity, 30) << "10, grown by 10 twice";
    }
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(pointsOf(pixels)[static_cast<size_t>(i)], (Pt{i, -i}));
        EXPECT_EQ(data->x[i], i);
        EXPECT_EQ(data->y[i], 2.0 * i);
        EXPECT_EQ(data->z[i], -0.5 * i);
    }
    EXPECT_EQ(data->mode, shMODE_DATA);

    // reserve below the count cuts it, and keeps the first points.
    data->reserve(5);
    EXPECT_EQ(data->count, 5);
    EXPECT_EQ(data->capacity, 5);
    EXPECT_EQ(data->x[4], 4);
    EXPECT_EQ(data->z[4], -2.0);
    data->addDataPoint(7, 8, 9);
    EXPECT_EQ(data->capacity, 15);
    EXPECT_EQ(data->y[5], 8);
    data->reserve(-3);
    EXPECT_EQ(data->count, 0);

    // Leaving data mode frees x, y and z; coming back gives zeros for the points there are.
    data->addDataPoint(1, 2, 3);
    data->setMode(shMODE_PIXEL);
    EXPECT_EQ(data->x, nullptr);
    EXPECT_EQ(data->y, nullptr);
    EXPECT_EQ(data->z, nullptr);
    data->setMode(shMODE_DATA);
    ASSERT_NE(data->x, nullptr);
    EXPECT_EQ(data->x[0], 0.0);
    EXPECT_EQ(data->count, 1);
    data->setMode(shMODE_NONE);
    EXPECT_EQ(data->z, nullptr);
    data->release();
    EXPECT_EQ(data->points, nullptr);
    EXPECT_EQ(data->count, 0);
}

TEST_F(SelectionHandlesTest, ProjectionClampsFarPointsAndMarksNaN)
{
    GObject* f = callFigure();
    GObject* axes = make(AXES_object, f);
    GObject* line = make(LINE_object, axes);
    const double big = 1e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    SelectionHandles* s = fresh(line);
    s->addDataPoint(big, big, 0);
    s->addDataPoint(-big, -big, 0);
    s->addDataPoint(nan, 0.5, 0);
    s->addDataPoint(0.5, nan, 0);
    s->addDataPoint(inf, 0.5, 0);
    s->projectToPixels();
    const std::vector<Pt> p = pointsOf(s);
    // Far outside the axes: the largest pixel values, never a wrapped 16-bit value.
    EXPECT_EQ(p[0].x, 32767);
    EXPECT_EQ(p[1].x, -32767);
    EXPECT_EQ(std::abs(p[0].y), 32767);
    EXPECT_EQ(p[1].y, -p[0].y);
    for (size_t i = 2; i < p.size(); ++i)
        EXPECT_EQ(p[i], (Pt{-32768, -32768})) << "point " << i << " has no pixel";

    // Without a parent axes no point has a pixel.
    SelectionHandles* loose = fresh(axes);
    loose->addDataPoint(1, 2, 3);
    loose->projectToPixels();
    EXPECT_EQ(pointsOf(loose)[0], (Pt{-32768, -32768}));
    // Pixel mode has nothing to project.
    SelectionHandles* pixels = fresh(line);
    pixels->addPixelPoint(5, 6);
    pixels->projectToPixels();
    EXPECT_EQ(pointsOf(pixels)[0], (Pt{5, 6}));
}

TEST_F(SelectionHandlesTest, AnObjectOwnsItsSet)
{
    // Stored sets are freed when replaced, cleared or deleted with the object
    // (the sanitizer build reports any that is not).
    GObject* f = callFigure();
    GObject* axes = make(AXES_object, f);
    GObject* line = make(LINE_object, axes);
    SelectionHandles* first = createSelectionHandles(line);
    first->addDataPoint(1, 2, 3);
    sgo_selectionhandles(line, first);
    EXPECT_EQ(ggo_selectionhandles(line), first);
    SelectionHandles* second = createSelectionHandles(line);
    second->addRectPoints(Rect{0, 0, 10, 10}, shCORNERS);
    sgo_selectionhandles(line, second);
    EXPECT_EQ(ggo_selectionhandles(line), second);
    sgo_selectionhandles(line, nullptr);
    EXPECT_EQ(ggo_selectionhandles(line), nullptr);
    sgo_selectionhandles(axes, createSelectionHandles(axes));
    oxdDeleteObject(axes);
}

TEST_F(SelectionHandlesTest, RunningOutOfMemoryRaisesAndLeavesNothingHalfMade)
{
    GObject* f = callFigure();
    // Every allocation of building a data set of 25 points fails in turn.
    int failures = 0;
    for (long successes = 0; successes < 40; ++successes) {
        SelectionHandles* s = nullptr;
        utSetAllocationFailureForTest(successes);
        const std::string error = errorOf([&] {
            s = createSelectionHandles(f);
            try {
                s->setMode(shMODE_DATA);
                for (int i = 0; i < 25; ++i)
                    s->addDataPoint(i, i, i);
                s->bounds();
            } catch (...) {
                freeSelectionHandles(s);
                s = nullptr;
                throw;
            }
        });
        utSetAllocationFailureForTest(-1);
        if (error == "(no error)") {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->count, 25);
            freeSelectionHandles(s);
        } else {
            EXPECT_EQ(error, errorOf([] { nxErrMsg(18); })) << "after " << successes << " allocations";
            ++failures;
        }
    }
    EXPECT_GE(failures, 8) << "the set, its points, x, y and z, and each growth can fail";

    // A growth that fails keeps the set as it was.
    SelectionHandles* s = fresh(f);
    for (int i = 0; i < 10; ++i)
        s->addPixelPoint(i, i);
    utSetAllocationFailureForTest(0);
    EXPECT_NE(errorOf([&] { s->addPixelPoint(10, 10); }), "(no error)");
    utSetAllocationFailureForTest(-1);
    EXPECT_EQ(s->count, 10);
    EXPECT_EQ(s->capacity, 10);
    EXPECT_EQ(pointsOf(s)[9], (Pt{9, 9}));
}

// A figure of 48 by 36 pixels with a white background, its window drawn and idle.
class SelectionHandlesDrawing : public SelectionHandlesTest {
protected:
    void SetUp() override
    {
        SelectionHandlesTest::SetUp();
        figure = callFigure({str("Position"), num({50, 60, 48, 36}), str("Color"), num({1, 1, 1})});
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        ASSERT_EQ(wmSurfacePixelForTest(window, 47, 35), 0xFFFFFF);
        ASSERT_EQ(wmSurfacePixelForTest(window, 48, 0), -1);
    }
    std::vector<long> snapshot() const
    {
        std::vector<long> v;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x)
                v.push_back(wmSurfacePixelForTest(window, x, y));
        return v;
    }
    long at(int x, int y) const { return wmSurfacePixelForTest(window, x, y); }
    GObject* figure = nullptr;
    WindowRecord* window = nullptr;
};

TEST_F(SelectionHandlesDrawing, DrawingTwiceLeavesEveryPixelAsItWas)
{
    // Something other than the background under the handles.
    wm_SetFGColorPtr(window, gf_BlackColorPtr(figure));
    wm_PaintRect(window, Rect{0, 0, 35, 10});
    const std::vector<long> before = snapshot();
    SelectionHandles* s = fresh(figure);
    s->addRectPoints(Rect{5, 8, 30, 40}, shCORNERS | shMIDPOINTS);
    s->setFrame(Rect{5, 8, 30, 40});
    s->draw(window);
    const std::vector<long> once = snapshot();
    EXPECT_NE(once, before);
    // Inside the corner squares and off the frame (which crosses the corners
    // and so inverts them back).
    EXPECT_EQ(at(9, 6), 0xFFFFFF) << "black inverted at the top-left handle";
    EXPECT_EQ(at(39, 29), 0x000000) << "white inverted at the bottom-right handle";
    EXPECT_EQ(at(8, 5), 0x000000) << "the corner itself: square and frame";
    s->draw(window);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SelectionHandlesDrawing, RepeatedPointsDrawOneSquare)
{
    const std::vector<long> before = snapshot();
    SelectionHandles* s = fresh(figure);
    s->addPixelPoint(20, 15);
    s->addPixelPoint(30, 15);
    s->addPixelPoint(20, 15);
    s->draw(window);
    // White background: the contrast colour is black, so the squares are black.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool inSquare = y >= 11 && y <= 19 && ((x >= 16 && x <= 24) || (x >= 26 && x <= 34));
            ASSERT_EQ(at(x, y), inSquare ? 0x000000 : 0xFFFFFF) << x << "," << y;
        }

    // A large set (found by sorting) skips its repeats too.
    s->draw(window);
    ASSERT_EQ(snapshot(), before);
    SelectionHandles* many = fresh(figure);
    for (int i = 0; i < 40; ++i)
        many->addPixelPoint(i % 2 ? 10 : 35, 20);
    many->draw(window);
    EXPECT_EQ(at(10, 20), 0x000000);
    EXPECT_EQ(at(35, 20), 0x000000);
    EXPECT_EQ(at(22, 20), 0xFFFFFF);
}

TEST_F(SelectionHandlesDrawing, TheFrameIsDashed)
{
    SelectionHandles* s = fresh(figure);
    s->setFrame(Rect{2, 2, 33, 45});
    s->draw(window);
    std::vector<bool> top;
    for (int x = 2; x <= 17; ++x)
        top.push_back(at(x, 2) == 0x000000);
    EXPECT_EQ(top, (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(wm_GetLineType(window), wmLINE_DASHED);
    EXPECT_EQ(at(20, 20), 0xFFFFFF) << "an outline only";
}

TEST_F(SelectionHandlesDrawing, TheDrawModeAfterDrawIsTheOneBefore)
{
    SelectionHandles* s = fresh(figure);
    s->addPixelPoint(10, 10);
    for (int mode : {0, 2, 3, 1}) {   // normal, exclusive-or, and two of the erase modes' own
        wm_SetDrawMode(window, mode, GO_BackgroundColor(figure));
        s->draw(window);
        EXPECT_EQ(wm_GetDrawMode(window), mode);
    }
    // A dark background gets white handles.
    GO_Set(figure, "Color", num({0, 0, 0.5}));
    wm_SetFGColorPtr(window, GO_BackgroundColor(figure));
    wm_SetDrawMode(window, wmDRAW_NORMAL, nullptr);
    wm_PaintRect(window, Rect{0, 0, 35, 47});
    s->draw(window);
    EXPECT_EQ(at(10, 10), 0xFFFFFF);
    EXPECT_EQ(at(20, 20), 0x000080);
    // No window, or an owner without a figure: nothing happens.
    s->draw(nullptr);
    SelectionHandles* loose = fresh(nullptr);
    loose->addPixelPoint(20, 20);
    loose->draw(window);
    EXPECT_EQ(at(20, 20), 0x000080);
}

} // namespace
