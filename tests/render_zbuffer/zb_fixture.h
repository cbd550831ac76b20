// The fixture of the render-buffer primitive tests: a colour table of eight
// colormap entries (entry i = (i/8, 1 - i/8, 0.5)) on a bare window record
// with the first fixed colours of black, white and red; buffers of either kind
// that the fixture clears and frees; and readers of the written pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_triangle.h"

namespace zbtest {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint8_t kUnset8 = 0xEE;          // an indexed pixel no primitive wrote
constexpr uint32_t kUnset32 = 0x00ABCDEFu; // a true-colour pixel no primitive wrote
constexpr int kColormap = 8;

// A clip rectangle at a random place in a 24 by 20 buffer, of 0 to 12 by 0
// to 10 pixels (possibly empty).
inline Rect randomClip(std::mt19937& random)
{
    const int left = static_cast<int>(random() % 12), top = static_cast<int>(random() % 10);
    return Rect{top, left, top + static_cast<int>(random() % 11), left + static_cast<int>(random() % 13)};
}

// A triangle's vertex near a 24 by 20 buffer (x and y in -20..40, depth in
// -100..3e9); one in eight has x or y replaced by a huge or non-finite value,
// one in sixteen its depth.
inline RenderVertex randomTriangleVertex(std::mt19937& random)
{
    static const double specials[] = {kNaN, 1e300, -1e300, std::numeric_limits<double>::infinity(), -1e9, 1e9, -0.5};
    std::uniform_real_distribution<double> near(-20.0, 40.0);
    std::uniform_real_distribution<double> depth(-100.0, 3e9);
    RenderVertex p{near(random), near(random), depth(random)};
    if (random() % 8 == 0)
        (random() % 2 ? p.x : p.y) = specials[random() % std::size(specials)];
    if (random() % 16 == 0)
        p.z = specials[random() % std::size(specials)];
    return p;
}

// Whether the quadrilateral q[0..3] is convex, with no three corners in a
// line, once its vertices are truncated (the rasteriser's first step: a
// quadrilateral that truncation folds over makes overlapping triangles).
inline bool convexOnceTruncated(const RenderVertex q[4])
{
    auto cross = [&](int i) {
        auto t = [](double v) { return std::trunc(v); };
        const RenderVertex &p = q[i], &r = q[(i + 1) % 4], &s = q[(i + 2) % 4];
        return (t(r.x) - t(p.x)) * (t(s.y) - t(r.y)) - (t(r.y) - t(p.y)) * (t(s.x) - t(r.x));
    };
    const double c0 = cross(0);
    bool convex = std::fabs(c0) >= 1.0;
    for (int i = 1; i < 4; ++i)
        convex = convex && cross(i) * c0 >= 1.0;
    return convex;
}

class PrimitiveFixture : public ::testing::Test {
protected:
    // fixedCount: how many of black, white and red the window allocates.
    explicit PrimitiveFixture(int fixedCount = 2) : fFixedCount(fixedCount) {}

    void SetUp() override
    {
        nxEnterNewArrayListContext();
        zbSetPerspectiveFlag(0);
        fTable = create_ColortablePtr();
        std::vector<double> map(3 * kColormap);
        for (int i = 0; i < kColormap; ++i) {
            map[i] = i / 8.0;
            map[kColormap + i] = 1.0 - i / 8.0;
            map[2 * kColormap + i] = 0.5;
        }
        set_ColortablePtr_colormap_data(fTable, map.data(), kColormap);
        fWindow = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
        wm_InstallColortable(fWindow, fTable);
        const double fixed[3][3] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}};
        for (int i = 0; i < fFixedCount; ++i) {
            fFixed[i] = create_ColorPtr();
            set_ColorPtr_rgb(fFixed[i], fixed[i][0], fixed[i][1], fixed[i][2]);
        }
        if (fFixedCount > 0)
            wm_AllocateFixedColors(fWindow, fFixed, fFixedCount);
    }
    void TearDown() override
    {
        zbSetPerspectiveFlag(0);
        // The kind's own destroy: a test may have replaced the slot.
        for (RenderBuffer* b : fBuffers)
            (b->kind == kRenderBufferIndexed ? zbIndexOps() : zbRgbOps())->destroy(b);
        if (fFixedCount > 0)
            wm_DeallocateFixedColors(fWindow, fFixed, fFixedCount);
        for (int i = 0; i < fFixedCount; ++i)
            destroy_ColorPtr(fFixed[i]);
        for (ColorPtr c : fColors)
            destroy_ColorPtr(c);
        wr_Destroy(fWindow);
        destroy_ColortablePtr(fTable);
        nxExitArrayListContext();
    }

    // A cleared buffer of the kind on the fixture's window (the table is the
    // fixture's unless given), freed by the fixture.
    RenderBuffer* make(int kind, int width, int height, ColortablePtr table = nullptr)
    {
        table = table ? table : fTable;
        RenderBuffer* b = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, table)
                                                       : CreateRgbRenderBuffer(width, height, table);
        b->window = fWindow;
        wm_GetTrueColorPixelInfo(fWindow, &b->pixelFormat);
        clear(b);
        fBuffers.push_back(b);
        return b;
    }
    // Every pixel of the whole capacity unset, depths cleared.
    static void clear(RenderBuffer* b)
    {
        if (b->kind == kRenderBufferIndexed)
            std::memset(b->colorBuffer, kUnset8, static_cast<size_t>(b->capacity));
        else
            std::fill_n(zbRgbPixels(b), b->capacity, kUnset32);
        b->ops.clearDepth(b);
    }
    // A colour freed by the fixture.
    ColorPtr color(double r, double g, double b)
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, r, g, b);
        fColors.push_back(c);
        return c;
    }
    static bool written(RenderBuffer* b, int x, int y)
    {
        const size_t at = static_cast<size_t>(y) * b->width + x;
        return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[at] != kUnset8 : zbRgbPixels(b)[at] != kUnset32;
    }
    // The written pixels as rows of [start, end) runs: "row:start-end ...".
    static std::string runs(RenderBuffer* b)
    {
        std::string out;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                if (!written(b, x, y) || (x > 0 && written(b, x - 1, y)))
                    continue;
                int end = x;
                while (end < b->width && written(b, end, y))
                    ++end;
                out += (out.empty() ? "" : " ") + std::to_string(y) + ":" + std::to_string(x) + "-" +
                       std::to_string(end);
            }
        return out;
    }

    ColortablePtr fTable = nullptr;
    WindowRecord* fWindow = nullptr;
    ColorPtr fFixed[3] = {nullptr, nullptr, nullptr};
    std::vector<ColorPtr> fColors;
    std::vector<RenderBuffer*> fBuffers;

private:
    int fFixedCount;
};

} // namespace zbtest
