// Helpers of the surface's Z-buffer tests: a surface whose Transform result
// is moved onto a grid of known pixels, small render buffers on the figure's
// colour table, the recorded slot calls by name, and pixel reading.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "back_buffer_helpers.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/window.h"
#include "recording_buffer.h"
#include "render/zbuffer/renderbuffer.h"
#include "surface_support.h"
#include "zbuffer_test_buffers.h"


// Grid point (i, j) at pixel (x0 + dx j, y0 + dy i), at one depth.
struct GridLayout {
    double x0 = 2, dx = 8, y0 = 2, dy = 8, depth = 1000;
    double x(int j) const { return x0 + dx * j; }
    double y(int i) const { return y0 + dy * i; }
};

class SurfaceZbufferTest : public SurfaceTest {
protected:
    void TearDown() override
    {
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
        for (RenderBuffer* b : fBuffers)
            b->ops.destroy(b);
        for (ColorPtr c : fColors)
            destroy_ColorPtr(c);
        recordedCalls().clear();
        SurfaceTest::TearDown();
        wmSetScreenDepthForTest(0);
    }

    // An m-by-n surface of zeros with direct colour mapping and Clipping off.
    GObject* surface(int m, int n)
    {
        GObject* s = callSurface({grid(m, n, {})});
        setProp(s, "CDataMapping", str("direct"));
        setProp(s, "Clipping", str("off"));
        return s;
    }
    WindowRecord* window(GObject* s) { return gf_window(surfaceFigure(s)); }
    ColortablePtr table(GObject* s) { return wm_GetColortable(window(s)); }

    // The surface's Transform result with its points moved onto the layout
    // (the colour indices stay the Transform's own); invalid points as listed.
    GOTransformResult* transform(GObject* s, GridLayout g = {}, std::vector<std::pair<int, int>> invalid = {})
    {
        GOTransformResult* r = surface_Transform(s, -1, nullptr);
        EXPECT_NE(r, nullptr);
        if (!r)
            return nullptr;
        fResults.push_back(r);
        const int m = surfaceRows(surfaceData(s)), n = surfaceColumns(surfaceData(s));
        auto* p = static_cast<PixelPoint*>(r->points);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i)
                p[i + j * m] = PixelPoint{g.x(j), g.y(i), g.depth};
        for (auto [i, j] : invalid)
            p[i + j * m].x = kInvalidPixel;
        return r;
    }

    // A cleared buffer on the surface's figure: colour unset, depth farthest.
    RenderBuffer* buffer(GObject* s, int kind, int width, int height)
    {
        RenderBuffer* b = zbtest::clearedBuffer(kind, width, height, window(s));
        fBuffers.push_back(b);
        return b;
    }
    // A buffer whose drawing slots record (the offset accessors stay real).
    RenderBuffer* recording(GObject* s, int kind = kRenderBufferTrueColor)
    {
        RenderBuffer* b = buffer(s, kind, 40, 40);
        recordSlot(&b->ops, 4);   // resetDashPhase
        for (int slot = 12; slot < kRenderBufferSlotCount; ++slot)
            recordSlot(&b->ops, slot);
        recordedCalls().clear();
        return b;
    }

    ColorPtr color(double r, double g, double b)
    {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, r, g, b);
        fColors.push_back(c);
        return c;
    }

    // Colormap entry k of the surface's figure as a packed pixel.
    uint32_t mapPixel(GObject* s, RenderBuffer* b, int k)
    {
        const int n = get_ColortablePtr_colormap_length(table(s));
        const double* map = get_ColortablePtr_colormap_data(table(s));
        return zbPackRGB(map[k], map[n + k], map[2 * n + k], &b->pixelFormat);
    }
    static uint32_t rgbAt(RenderBuffer* b, int x, int y) { return zbRgbPixels(b)[y * b->width + x]; }
    static uint8_t indexAt(RenderBuffer* b, int x, int y) { return zbIndexPixels(b)[y * b->width + x]; }
    // One channel (0 red, 1 green, 2 blue) of a packed pixel, 0..255.
    static int channel(RenderBuffer* b, uint32_t pixel, int c) { return zbtest::channel(b, pixel, c); }

    std::vector<GOTransformResult*> fResults;
    std::vector<RenderBuffer*> fBuffers;
    std::vector<ColorPtr> fColors;
};

// The surface tests that draw whole figures, at 96 pixels per inch.
class SurfaceFigureTest : public SurfaceZbufferTest {
protected:
    void SetUp() override
    {
        SurfaceZbufferTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
    }
    void drawnow(GObject* figure) { backbuffer::drawnow(figure); }
    // A white 240-by-200 pixel figure of the renderer whose colormap is red,
    // green, blue, yellow.
    GObject* colormapFigure(const char* renderer)
    {
        GObject* f = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 240, 200}),
                                 str("Color"), num({1, 1, 1}), str("Renderer"), str(renderer)});
        setProp(f, "Colormap", num({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0}, 4));
        return f;
    }
};

// ---- the recorded calls -----------------------------------------------------------------------

inline std::string slotName(const SlotCall& c) { return kRenderBufferSlotNames[c.slot]; }
inline bool isFaceCall(const SlotCall& c) { return slotName(c).rfind("triangle", 0) == 0; }
inline bool isLineCall(const SlotCall& c) { return slotName(c).rfind("line", 0) == 0; }
inline std::vector<SlotCall> callsWhere(std::function<bool(const SlotCall&)> keep)
{
    std::vector<SlotCall> out;
    for (const SlotCall& c : recordedCalls())
        if (keep(c))
            out.push_back(c);
    return out;
}
inline std::vector<SlotCall> faceCalls() { return callsWhere(isFaceCall); }
inline std::vector<SlotCall> lineCalls() { return callsWhere(isLineCall); }

// The two ends of a recorded line call (its first six numbers), as
// ((x0, y0), (x1, y1)) with the ends ordered.
struct Segment {
    double x0, y0, x1, y1;
    bool operator<(const Segment& o) const
    {
        return std::tie(x0, y0, x1, y1) < std::tie(o.x0, o.y0, o.x1, o.y1);
    }
    bool operator==(const Segment& o) const = default;
};
inline Segment segmentOf(const SlotCall& c)
{
    Segment s{c.numbers[0], c.numbers[1], c.numbers[3], c.numbers[4]};
    if (std::tie(s.x1, s.y1) < std::tie(s.x0, s.y0)) {
        std::swap(s.x0, s.x1);
        std::swap(s.y0, s.y1);
    }
    return s;
}
