// Helpers of the marker and line Z-buffer tests: a figure at 1 pixel per
// point with a yellow axes, lines whose device points the test chooses, small
// buffers on the figure's colour table (cleared to a colour no drawing uses),
// the recorded slot calls, and pixel reading.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/renderengine.h"
#include "plot/markers_zbuffer.h"
#include "plot_line/line_support.h"
#include "recording_buffer.h"
#include "render/zbuffer/renderbuffer.h"
#include "zbuffer_test_buffers.h"


class ZbMarkersTest : public LineTest {
protected:
    GObject* figure = nullptr;
    GObject* axes = nullptr;

    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(72);   // 1 pixel per point (read at start-up)
        LineTest::SetUp();
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 200, 150}), str("Color"),
                             num({1, 1, 1})});
        axes = callAxes({str("Units"), str("pixels"), str("Position"), num({21, 21, 160, 110}), str("Color"),
                         num({1, 1, 0})});
    }
    void TearDown() override
    {
        for (RenderBuffer* b : fBuffers)
            b->ops.destroy(b);
        for (ColorPtr c : fColors)
            destroy_ColorPtr(c);
        recordedCalls().clear();
        wsSetScreenPixelsPerInchForTest(0);
        wmSetScreenDepthForTest(0);
        LineTest::TearDown();
    }

    // A line with Clipping off, Color red, the properties given as pairs.
    GObject* line(std::vector<std::pair<const char*, nxArray*>> props = {})
    {
        GObject* l = callLine();
        EXPECT_NE(l, nullptr);
        setProp(l, "Clipping", str("off"));
        setProp(l, "Color", num({1, 0, 0}));
        for (auto& [name, value] : props)
            setProp(l, name, value);
        return l;
    }
    // A Transform result of the points given (x, y, depth) with their source
    // indices (0, 1, ... when none are given; -1 for a gap); the line's
    // sub-object count becomes the point count.
    GOTransformResult* points(GObject* l, std::vector<PixelPoint> p, std::vector<int> sources = {})
    {
        if (sources.empty())
            for (size_t k = 0; k < p.size(); ++k)
                sources.push_back(p[k].x == kInvalidPixel ? -1 : static_cast<int>(k));
        fPoints.push_back(std::move(p));
        fSources.push_back(std::move(sources));
        fResults.push_back(GOTransformResult{fPoints.back().data(), fSources.back().data()});
        if (l)
            sgo_subobjcount(l, static_cast<int>(fPoints.back().size()));
        return &fResults.back();
    }
    void markers(GObject* o, GOTransformResult* r, RenderBuffer* b)
    {
        RenderBufferDrawMarkers(o, r, b, static_cast<int>(fPoints.back().size()), 1, nullptr);
    }

    ColortablePtr table() { return wm_GetColortable(gf_window(figure)); }
    // A buffer on the figure's colour table: colour unset, depth farthest.
    RenderBuffer* buffer(int kind, int width, int height)
    {
        RenderBuffer* b = zbtest::clearedBuffer(kind, width, height, gf_window(figure));
        fBuffers.push_back(b);
        return b;
    }
    // A buffer whose drawing slots record (the offset accessors stay real).
    RenderBuffer* recording(int kind = kRenderBufferTrueColor)
    {
        RenderBuffer* b = buffer(kind, 40, 40);
        recordSlot(&b->ops, 4);   // resetDashPhase
        for (int slot = 12; slot < kRenderBufferSlotCount; ++slot)
            recordSlot(&b->ops, slot);
        recordedCalls().clear();
        return b;
    }
    static std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        for (const SlotCall& c : recordedCalls())
            out.push_back(describe(c));
        return out;
    }
    static std::vector<std::string> slotNames()
    {
        std::vector<std::string> out;
        for (const SlotCall& c : recordedCalls())
            out.push_back(kRenderBufferSlotNames[c.slot]);
        return out;
    }

    ColorPtr color(double r, double g, double b)
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, r, g, b);
        fColors.push_back(c);
        return c;
    }
    // The pixel a colour gives in the buffer's kind.
    static uint32_t colorPixel(RenderBuffer* b, ColorPtr c) { return zbtest::colorPixel(b, c); }
    uint32_t rgbPixel(RenderBuffer* b, double r, double g, double bl) { return colorPixel(b, color(r, g, bl)); }
    static uint32_t pixelAt(RenderBuffer* b, int x, int y) { return zbtest::pixelAt(b, x, y); }
    static uint32_t unset(RenderBuffer* b) { return zbtest::unset(b); }

    // The buffer as text, one line per row: '.' unset, the letter of a listed pixel value, '?' other.
    static std::string picture(RenderBuffer* b, std::vector<std::pair<uint32_t, char>> legend)
    {
        std::string s;
        for (int y = 0; y < b->height; ++y) {
            for (int x = 0; x < b->width; ++x) {
                const uint32_t p = pixelAt(b, x, y);
                char c = p == unset(b) ? '.' : '?';
                for (auto [v, letter] : legend)
                    if (p == v && p != unset(b))
                        c = letter;
                s += c;
            }
            s += '\n';
        }
        return s;
    }
    void dump(RenderBuffer* b, const std::string& name) { zbtest::dump(b, name); }

private:
    std::vector<RenderBuffer*> fBuffers;
    std::vector<ColorPtr> fColors;
    std::deque<std::vector<PixelPoint>> fPoints;
    std::deque<std::vector<int>> fSources;
    std::deque<GOTransformResult> fResults;
};
