// Byte masks: the polygon pixmap (its Rect, padded rows stored bottom-up,
// zero padding), its fill against a brute-force test of every pixel, and the
// buffer's mask slots of both kinds (placement, clipping, the depth with the
// offset units only, a later line at the mask's depth in front).
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/wm/polygon_pixmap.h"
#include "recording_buffer.h"
#include "render/zbuffer/renderbuffer.h"
#include "zb_fixture.h"

using namespace zbtest;

namespace {

using Poly = std::vector<wmPoint>;

// A mask of the polygon, filled; freed by the holder.
struct Mask {
    Rect rect{};
    uint8_t* bytes = nullptr;
    explicit Mask(const Poly& p)
    {
        bytes = AllocatePolygonPixmap(p.data(), static_cast<int>(p.size()), &rect);
        FillInterpPoly(bytes, rect, p.data(), static_cast<int>(p.size()));
    }
    ~Mask() { nxFree(bytes); }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;
    size_t rowBytes() const { return PolygonPixmapRowBytes(rect); }
    // The byte of pixel (x, y) of the Rect.
    uint8_t at(int x, int y) const { return bytes[(rect.bottom - y) * rowBytes() + (x - rect.left)]; }
};

// Whether (x, y) lies in the closed polygon: on an edge, or inside by the
// even-odd rule (a ray to the right, exact integer arithmetic).
bool insideClosed(const Poly& p, int64_t x, int64_t y)
{
    const size_t n = p.size();
    bool in = false;
    for (size_t i = 0; i < n; ++i) {
        const int64_t ax = p[i].x, ay = p[i].y, bx = p[(i + 1) % n].x, by = p[(i + 1) % n].y;
        const int64_t cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        if (cross == 0 && std::min(ax, bx) <= x && x <= std::max(ax, bx) && std::min(ay, by) <= y &&
            y <= std::max(ay, by))
            return true;
        if ((ay > y) != (by > y)) {
            // x of the edge at row y compared with x, without division.
            const int64_t lhs = (x - ax) * (by - ay), rhs = (bx - ax) * (y - ay);
            if (by > ay ? lhs < rhs : lhs > rhs)
                in = !in;
        }
    }
    return in;
}

bool allCollinear(const Poly& p)
{
    for (size_t i = 2; i < p.size(); ++i)
        for (size_t j = 1; j < i; ++j)
            if ((p[j].x - p[0].x) * int64_t(p[i].y - p[0].y) != (p[j].y - p[0].y) * int64_t(p[i].x - p[0].x))
                return false;
    return true;
}

// Every byte of the mask against the reference, and every padding byte zero.
void expectMatchesReference(const Poly& p, const std::string& what)
{
    Mask m(p);
    ASSERT_NE(m.bytes, nullptr) << what;
    const bool empty = allCollinear(p);
    const int width = m.rect.right - m.rect.left + 1;
    int wrong = 0;
    for (int y = m.rect.top; y <= m.rect.bottom; ++y) {
        for (int x = m.rect.left; x <= m.rect.right; ++x)
            if ((m.at(x, y) != 0) != (!empty && insideClosed(p, x, y)) && wrong++ < 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int(m.at(x, y));
        const uint8_t* row = m.bytes + (m.rect.bottom - y) * m.rowBytes();
        for (size_t c = static_cast<size_t>(width); c < m.rowBytes(); ++c)
            EXPECT_EQ(row[c], 0) << what << ": padding of row " << y;
    }
}

} // namespace

TEST(PolygonPixmap, RectAndPaddedRows)
{
    const struct {
        Poly points;
        Rect rect;   // top, left, bottom, right
        size_t rowBytes;
    } rows[] = {
        {{{3, 2}, {3, 2}}, {2, 3, 2, 3}, 4},                       // one pixel: 1 column padded to 4
        {{{0, 0}, {3, 0}, {3, 5}}, {0, 0, 5, 3}, 4},               // 4 columns need no padding
        {{{-2, 7}, {2, 1}, {0, 9}}, {1, -2, 9, 2}, 8},             // 5 columns: 8 bytes
        {{{10, 10}, {17, 12}, {12, 20}}, {10, 10, 20, 17}, 8},      // 8 columns
        {{{10, 10}, {18, 12}, {12, 20}}, {10, 10, 20, 18}, 12},     // 9 columns
    };
    for (const auto& r : rows) {
        Rect rect{};
        uint8_t* mask = AllocatePolygonPixmap(r.points.data(), static_cast<int>(r.points.size()), &rect);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(rect.top, r.rect.top);
        EXPECT_EQ(rect.left, r.rect.left);
        EXPECT_EQ(rect.bottom, r.rect.bottom);
        EXPECT_EQ(rect.right, r.rect.right);
        EXPECT_EQ(PolygonPixmapRowBytes(rect), r.rowBytes);
        const size_t size = r.rowBytes * static_cast<size_t>(rect.bottom - rect.top + 1);
        EXPECT_EQ(std::count(mask, mask + size, 0), static_cast<long>(size)) << "allocated zeroed";
        nxFree(mask);
    }
    Rect rect{1, 2, 3, 4};
    EXPECT_EQ(AllocatePolygonPixmap(nullptr, 0, &rect), nullptr);
    EXPECT_EQ(rect.right, 0);
}

TEST(PolygonPixmap, RowsAreStoredBottomUpWithRightAndBottomIncluded)
{
    // A right triangle with its long side at the bottom: the top row holds one
    // pixel, the bottom row all five.
    Mask m({{0, 0}, {0, 4}, {4, 4}});
    EXPECT_EQ(m.rowBytes(), 8u);
    const uint8_t* first = m.bytes;                      // stored first: the bottom row
    const uint8_t* last = m.bytes + 4 * m.rowBytes();    // stored last: the top row
    EXPECT_EQ(std::count_if(first, first + 5, [](uint8_t b) { return b != 0; }), 5);
    EXPECT_EQ(std::count_if(last, last + 5, [](uint8_t b) { return b != 0; }), 1);
    // A rectangle covers its right column and bottom row.
    Mask r({{2, 3}, {9, 3}, {9, 7}, {2, 7}});
    for (int y = 3; y <= 7; ++y)
        for (int x = 2; x <= 9; ++x)
            EXPECT_NE(r.at(x, y), 0) << x << "," << y;
}

TEST(PolygonPixmap, FillAgreesWithEveryPixelOfTheClosedPolygon)
{
    const struct {
        const char* what;
        Poly points;
    } rows[] = {
        {"a rectangle", {{2, 3}, {9, 3}, {9, 7}, {2, 7}}},
        {"a diamond", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}},
        {"a thin sliver", {{0, 0}, {40, 3}, {0, 1}}},
        {"a concave arrow", {{4, 4}, {20, 4}, {34, 20}, {20, 36}, {4, 36}, {14, 20}}},
        {"a bow tie (crossing edges)", {{0, 0}, {12, 12}, {12, 0}, {0, 12}}},
        {"a star (even-odd leaves its core empty)", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}},
        {"repeated vertices", {{0, 0}, {0, 0}, {9, 0}, {9, 6}, {9, 6}, {0, 6}}},
        {"all on one line: nothing", {{0, 0}, {5, 5}, {10, 10}}},
        {"one point: nothing", {{4, 4}}},
        {"far from the origin", {{2000000000, -2000000000}, {2000000012, -2000000000}, {2000000003, -1999999991}}},
    };
    for (const auto& r : rows)
        expectMatchesReference(r.points, r.what);
}

TEST(PolygonPixmap, RandomPolygonsAgreeWithTheReference)
{
    std::mt19937 random(39);
    for (int k = 0; k < 300; ++k) {
        Poly p(3 + random() % 6);
        for (wmPoint& q : p)
            q = wmPoint{static_cast<int>(random() % 25) - 5, static_cast<int>(random() % 19) - 3};
        expectMatchesReference(p, "polygon " + std::to_string(k));
    }
}

// ---- the mask slots ---------------------------------------------------------------------------

class Masks : public PrimitiveFixture {};

TEST_F(Masks, BothKindsDrawTheMaskedPixelsRightWayUp)
{
    // The triangle's top row is one pixel at column 3, its bottom row five.
    Mask m({{3, 2}, {3, 6}, {7, 6}});
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        RenderBuffer* b = make(kind, 12, 10);
        if (kind == kRenderBufferIndexed)
            b->ops.maskIndex(b, &m.rect, 50.0, m.bytes, 3);
        else
            b->ops.maskRGB(b, &m.rect, 50.0, m.bytes, fFixed[1]);
        EXPECT_EQ(runs(b), "2:3-4 3:3-5 4:3-6 5:3-7 6:3-8") << kind;
        if (kind == kRenderBufferIndexed)
            EXPECT_EQ(zbIndexPixels(b)[4 * 12 + 4], 3);
        else
            EXPECT_EQ(zbRgbPixels(b)[4 * 12 + 4], zbPackRGB(1, 1, 1, &b->pixelFormat));
    }
}

TEST_F(Masks, TheDepthTakesTheOffsetUnitsButNotTheFactor)
{
    Mask m({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    ColorPtr red = color(1, 0, 0);
    RenderBuffer* b = make(kRenderBufferTrueColor, 8, 8);
    b->ops.setOffsetFactor(b, 1000.0);
    b->ops.setOffsetUnits(b, 0.001);
    b->ops.maskRGB(b, &m.rect, 250.75, m.bytes, red);
    EXPECT_EQ(b->depthBuffer[2 * 8 + 2], uint32_t(16777 + 250)) << "trunc(0.001 x 16777215 + trunc(250.75))";
    // Saturated at both ends.
    b->ops.setOffsetUnits(b, 1e6);
    clear(b);
    b->ops.maskRGB(b, &m.rect, 0.0, m.bytes, red);
    EXPECT_EQ(b->depthBuffer[2 * 8 + 2], 2147483647u);
    b->ops.setOffsetUnits(b, -1.0);
    clear(b);
    b->ops.maskRGB(b, &m.rect, 10.0, m.bytes, red);
    EXPECT_EQ(b->depthBuffer[2 * 8 + 2], 0u);
}

TEST_F(Masks, ALaterLineAtTheMasksDepthStaysInFront)
{
    Mask m({{0, 0}, {9, 0}, {9, 9}, {0, 9}});
    ColorPtr red = color(1, 0, 0);
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        RenderBuffer* b = make(kind, 10, 10);
        b->ops.setOffsetUnits(b, 0.0001);
        const RenderVertex p{0.5, 5.5, 400}, q{9.5, 5.5, 400};
        if (kind == kRenderBufferIndexed) {
            b->ops.maskIndex(b, &m.rect, 400, m.bytes, 2);
            b->ops.lineIndex(b, &p, &q, 5, 1);
            EXPECT_EQ(zbIndexPixels(b)[5 * 10 + 4], 5);
            EXPECT_EQ(zbIndexPixels(b)[4 * 10 + 4], 2);
        } else {
            b->ops.maskRGB(b, &m.rect, 400, m.bytes, red);
            b->ops.lineRGB(b, &p, &q, fFixed[0], 1);
            EXPECT_EQ(zbRgbPixels(b)[5 * 10 + 4], zbPackRGB(0, 0, 0, &b->pixelFormat));
            EXPECT_EQ(zbRgbPixels(b)[4 * 10 + 4], zbPackRGB(1, 0, 0, &b->pixelFormat));
        }
        // A point drawn earlier at the mask's depth stays in front too.
        clear(b);
        const RenderVertex point{2.5, 2.5, 100};
        b->ops.pointIndex(b, &point, 7);
        b->ops.maskIndex(b, &m.rect, 100, m.bytes, 1);
        EXPECT_EQ(b->depthBuffer[2 * 10 + 2], 100u) << kind;
        EXPECT_EQ(b->depthBuffer[2 * 10 + 3], 100u + 1677u) << kind;
    }
}

TEST_F(Masks, ClipRectangleAndPadding)
{
    // A 10 by 6 rectangle at (2, 2): 10 columns padded to 12 bytes. The test
    // sets its two padding bytes to show where the padded row is read.
    Mask m({{2, 2}, {11, 2}, {11, 7}, {2, 7}});
    for (int y = 0; y < 6; ++y)
        m.bytes[y * 12 + 10] = m.bytes[y * 12 + 11] = 1;
    const struct {
        const char* what;
        Rect clip;   // top, left, bottom, right (bottom and right excluded)
        const char* runs;
    } rows[] = {
        {"clip far right: the padded row is read", {0, 0, 20, 20}, "2:2-14 3:2-14 4:2-14 5:2-14 6:2-14 7:2-14"},
        {"clip right inside the mask", {0, 0, 20, 6}, "2:2-6 3:2-6 4:2-6 5:2-6 6:2-6 7:2-6"},
        {"clip left inside the mask", {0, 9, 20, 20}, "2:9-14 3:9-14 4:9-14 5:9-14 6:9-14 7:9-14"},
        {"clip top and bottom inside the mask", {4, 0, 6, 20}, "4:2-14 5:2-14"},
        {"clip at the mask's bottom row (excluded)", {0, 0, 7, 20}, "2:2-14 3:2-14 4:2-14 5:2-14 6:2-14"},
        {"clip beside the mask", {0, 15, 20, 20}, ""},
        {"an empty clip", {5, 5, 5, 5}, ""},
    };
    for (const auto& r : rows) {
        RenderBuffer* b = make(kRenderBufferTrueColor, 20, 20);
        b->clip = r.clip;
        b->ops.maskRGB(b, &m.rect, 10, m.bytes, fFixed[1]);
        EXPECT_EQ(runs(b), r.runs) << r.what;
    }
}

TEST_F(Masks, NothingIsWrittenOutsideTheBuffer)
{
    // A mask larger than the buffer on every side, and a clip rectangle that
    // claims more than the buffer.
    Mask m({{-30, -30}, {40, -30}, {40, 40}, {-30, 40}});
    RenderBuffer* b = make(kRenderBufferIndexed, 6, 5);
    b->clip = Rect{-10, -10, 50, 50};
    b->ops.maskIndex(b, &m.rect, 10, m.bytes, 1);
    EXPECT_EQ(runs(b), "0:0-6 1:0-6 2:0-6 3:0-6 4:0-6");
}

TEST_F(Masks, MissingMaskOrColourDrawsNothing)
{
    Mask m({{0, 0}, {3, 0}, {3, 3}});
    RenderBuffer* b = make(kRenderBufferTrueColor, 6, 6);
    b->ops.maskRGB(b, &m.rect, 10, nullptr, fFixed[1]);
    b->ops.maskRGB(b, &m.rect, 10, m.bytes, nullptr);
    b->ops.maskRGB(b, nullptr, 10, m.bytes, fFixed[1]);
    RenderBuffer* i = make(kRenderBufferIndexed, 6, 6);
    i->ops.maskIndex(i, &m.rect, 10, nullptr, 1);
    EXPECT_EQ(runs(b), "");
    EXPECT_EQ(runs(i), "");
}
