// Z-buffer triangles and lines: the big-triangle scene (Z2, both kinds), the
// test-surface mesh fed straight to the buffer (Z4/Z5, interim form), the
// indexed fill (Z11) and the 1920 by 1080 frame (Z12), clipping costs, the
// random-walk polyline solid and dashed (Z9, Z10), wide and lit lines.
//
// Each ratio row is printed after the run from figures measured in the same
// run. The outside anchors (Mesa, QPainter) belong to the Z-buffer benchmark
// harness; this program prints its own anchors only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"
#include "render/zbuffer/zb_line.h"
#include "render/zbuffer/zb_triangle.h"

namespace {

// One table and one colour serve every benchmark in the program, so no benchmark may destroy them.
struct Scene {
    ColortablePtr table = nullptr;
    ColorPtr color = nullptr;
    Scene()
    {
        table = bench::colortable64();
        color = create_ColorPtr();
        set_ColorPtr_rgb(color, 0.2, 0.6, 0.9);
    }
};
// Built on first use and never deleted, so the handles stay valid until the process ends.
Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

// Every kind other than kRenderBufferIndexed yields an RGB buffer. The caller must finish with
// ops.destroy, which leaves the shared colour and table to the scene.
RenderBuffer* buffer(int kind, int width, int height)
{
    RenderBuffer* b = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, scene().table)
                                                   : CreateRgbRenderBuffer(width, height, scene().table);
    wm_GetTrueColorPixelInfo(nullptr, &b->pixelFormat);
    b->ops.clearColor(b, scene().color);
    return b;
}

// Z2: the same half-screen triangle 20 times, each nearer.
void bigTriangles(benchmark::State& state, int kind, bool interp, int width, int height)
{
    RenderBuffer* b = buffer(kind, width, height);
    for (auto _ : state) {
        // Without this reset, each later frame would start at z = 16000000, behind the 14100000
        // left by the frame before.
        b->ops.clearDepth(b);
        for (int i = 0; i < 20; ++i) {
            const double z = 16000000.0 - i * 100000.0;
            // The corners sit on the last column and row, so the triangle scales with the buffer:
            // about 239300 pixels at 800x600 and 1035300 at 1920x1080.
            const RenderVertex v[3] = {{0, 0, z}, {width - 1.0, 0, z}, {0, height - 1.0, z}};
            // The interp flag is tested before the kind, so an interpolated run takes the index
            // path whatever the buffer is. Only flat fills choose between a table index and a
            // colour handle.
            if (interp)
                b->ops.triangleInterpIndex(b, &v[0], &v[1], &v[2], 1, 40, 63);
            else if (kind == kRenderBufferIndexed)
                b->ops.triangleIndex(b, &v[0], &v[1], &v[2], 7);
            else
                b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene().color);
        }
        benchmark::ClobberMemory();
    }
    b->ops.destroy(b);
}

// Z4/Z5 (interim): an N x N height field under one 4 x 4 view matrix, every
// quad as two triangles through triangleRGB with its first vertex's colour.
void mesh(benchmark::State& state, int n)
{
    RenderBuffer* b = buffer(kRenderBufferTrueColor, 800, 600);
    // Heights are computed once, outside the timed loop; the transform of every vertex is part of
    // each timed frame.
    std::vector<double> height(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -3 + 6.0 * i / (n - 1), y = -3 + 6.0 * j / (n - 1);
            height[static_cast<size_t>(i) * n + j] =
                3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
                10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
                std::exp(-(x + 1) * (x + 1) - y * y) / 3;
        }
    const double az = 0.6, el = 0.5;
    const double m[3][4] = {{90 * std::cos(az), -90 * std::sin(az), 0, 400},
                            {-40 * std::sin(az) * std::sin(el), -40 * std::cos(az) * std::sin(el), -40 * std::cos(el), 300},
                            {800000 * std::sin(az) * std::cos(el), 800000 * std::cos(az) * std::cos(el),
                             -800000 * std::sin(el), 8000000}};
    std::vector<RenderVertex> p(height.size());
    // A ramp from green to red: entry 0 is (0, 1, 0.5) and entry 63 is (1, 0, 0.5). These handles
    // belong to this call and are destroyed after the loop.
    std::vector<ColorPtr> colors(64);
    for (int k = 0; k < 64; ++k) {
        colors[k] = create_ColorPtr();
        set_ColorPtr_rgb(colors[k], k / 63.0, 1 - k / 63.0, 0.5);
    }
    for (auto _ : state) {
        b->ops.clearDepth(b);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // x and y are worked out again from i and j because only the height is stored. The
                // formula must match the one that filled the height array.
                const double x = -3 + 6.0 * i / (n - 1), y = -3 + 6.0 * j / (n - 1), z = height[static_cast<size_t>(i) * n + j];
                p[static_cast<size_t>(i) * n + j] = RenderVertex{m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3],
                                                                 m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
                                                                 m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
            }
        // The transform loop has to finish first, since each quad reads vertices from row i + 1 as
        // well as row i.
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                const RenderVertex& a = p[static_cast<size_t>(i) * n + j];
                const RenderVertex& c = p[static_cast<size_t>(i + 1) * n + j];
                const RenderVertex& d = p[static_cast<size_t>(i + 1) * n + j + 1];
                const RenderVertex& e = p[static_cast<size_t>(i) * n + j + 1];
                // Height 0 gives 31.5, truncated to entry 31. The clamp must come before the cast:
                // the highest peak, about 8.1, would give 67, past the 64 entries, and a negative
                // double cannot be converted to size_t.
                ColorPtr col = colors[static_cast<size_t>(std::clamp((height[static_cast<size_t>(i) * n + j] + 7) * 4.5, 0.0, 63.0))];
                b->ops.triangleRGB(b, &a, &c, &d, col);
                b->ops.triangleRGB(b, &a, &d, &e, col);
            }
        benchmark::ClobberMemory();
    }
    for (ColorPtr c : colors)
        destroy_ColorPtr(c);
    b->ops.destroy(b);
}

// Clipping: 40-pixel triangles wholly inside, or straddling edges and the near plane.
void clipping(benchmark::State& state, double x, double y, double nearZ)
{
    // The position alone decides which borders are crossed, so the cases differ in clipping work
    // and not in the number of calls, 100 per frame.
    RenderBuffer* b = buffer(kRenderBufferTrueColor, 800, 600);
    for (auto _ : state) {
        b->ops.clearDepth(b);
        for (int i = 0; i < 100; ++i) {
            // Only the first vertex takes nearZ. At -500 its two edges climb to 1000 and cross z =
            // 0 a third of the way along, since 500 / 1500 = 1/3.
            const RenderVertex v[3] = {{x, y, nearZ}, {x + 40, y, 1000}, {x, y + 40, 1000}};
            b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene().color);
        }
    }
    b->ops.destroy(b);
}

// Z9 / Z10: a random walk of n vertices in 800 x 600 as one polyline.
std::vector<RenderVertex> walk(int n)
{
    // The fixed seed makes every call produce the same path, so solid, dashed, wide and lit runs
    // draw the same segments. The 100000-vertex walk is also the start of the 1000000-vertex one.
    std::mt19937 random(12345);
    std::normal_distribution<double> step(0.0, 3.0);
    std::vector<RenderVertex> v(static_cast<size_t>(n));
    double x = 400, y = 300, z = 8000000;
    for (RenderVertex& p : v) {
        // Vertices stay at least one pixel inside the 800 x 600 buffer, so the centre line never
        // needs clipping; wide lines may still reach past the border.
        x = std::clamp(x + step(random), 1.0, 798.0);
        y = std::clamp(y + step(random), 1.0, 598.0);
        // The step is scaled to a standard deviation of 30000 in depth, so segments hide one
        // another in varying order rather than lying in one plane.
        z = std::clamp(z + step(random) * 10000, 0.0, 16000000.0);
        p = RenderVertex{x, y, z};
    }
    return v;
}

// Here kind selects the line form, not the buffer: 0 solid, 1 dashed, 2 gouraud lit, 3 phong lit.
// The buffer is true colour in each case.
void polyline(benchmark::State& state, int n, int kind, int width)
{
    RenderBuffer* b = buffer(kRenderBufferTrueColor, 800, 600);
    const std::vector<RenderVertex> v = walk(n);
    // A line has two ends, so only the first two entries of each array carry data and the third is
    // zero. The same geometry is passed for every segment, so lighting input does not vary along
    // the walk.
    LitTriangle g{{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}}, {0, 0, 1}};
    LightingMaterial m{kind == 3 ? 3 : 2, 0, 0.3, 0.6, 0.9, 1.0, 10};
    for (auto _ : state) {
        b->ops.clearDepth(b);
        // The pattern position carries over between line calls, so it is reset once per frame and
        // not per segment; each frame then draws the same dashes.
        b->ops.resetDashPhase(b);
        // A walk of n vertices gives n - 1 segments, 99999 for the shorter one. Writing i + 1 <
        // size avoids the unsigned wrap that size - 1 would have on an empty vector.
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            if (kind == 0)
                b->ops.lineRGB(b, &v[i], &v[i + 1], scene().color, width);
            else if (kind == 1)
                b->ops.linePatternRGB(b, &v[i], &v[i + 1], &lineStylePatterns[1], scene().color, nullptr, width);
            else
                b->ops.litLineRGB(b, &v[i], &v[i + 1], scene().color, width, &g, &m, nullptr, nullptr);
        }
        benchmark::ClobberMemory();
    }
    b->ops.destroy(b);
}

// Material, viewer and lights are never read, which matters because the lit lines pass null for
// the last two. A replacement model that reads them would need real objects from polyline.
void fakeLit(LitColor* out, const double* c, const double* n, const double*, LightingMaterial*, LightingViewer*,
             LightList*)
{
    // With a unit normal the factor lies between 0.5 and 1, and fabs makes both facings equal.
    // Normal (0, 0, 1) keeps the colour; (0, 1, 0) halves (0.2, 0.6, 0.9) to (0.1, 0.3, 0.45).
    const double f = 0.5 + 0.5 * std::fabs(n[2]);
    *out = LitColor{c[0] * f, c[1] * f, c[2] * f, 0};
}
// Writes the same constants to all three entries of both outputs and ignores every input, so the
// cost measured is the line code's own and not the model's.
void fakeIntensities(double* d, double* s, const double*, const double*, LightingMaterial*, LightingViewer*,
                     LightList*)
{
    for (int k = 0; k < 3; ++k)
        d[k] = 0.8, s[k] = 0.1;
}

// ---- registration -----------------------------------------------------------------------------------------------

void registerAll()
{
    using benchmark::RegisterBenchmark;
    // Sets only the display unit. The clip benchmarks are registered without it and so report in
    // the library's default, nanoseconds.
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
    ms(RegisterBenchmark("Z2/flat/truecolour/800x600", [](benchmark::State& s) { bigTriangles(s, kRenderBufferTrueColor, false, 800, 600); }));
    ms(RegisterBenchmark("Z2/interp/indexed/800x600", [](benchmark::State& s) { bigTriangles(s, kRenderBufferIndexed, true, 800, 600); }));
    ms(RegisterBenchmark("Z11/fill/indexed/800x600", [](benchmark::State& s) { bigTriangles(s, kRenderBufferIndexed, false, 800, 600); }));
    ms(RegisterBenchmark("Z12/flat/truecolour/1920x1080", [](benchmark::State& s) { bigTriangles(s, kRenderBufferTrueColor, false, 1920, 1080); }));
    ms(RegisterBenchmark("Z4/mesh/200", [](benchmark::State& s) { mesh(s, 200); }));
    ms(RegisterBenchmark("Z5/mesh/500", [](benchmark::State& s) { mesh(s, 500); }));
    RegisterBenchmark("clip/inside", [](benchmark::State& s) { clipping(s, 300, 300, 1000); });
    // From x = -20 the triangle reaches x = 20, so the left border cuts its top edge in half. The
    // next case moves y to -20 too and adds the top border.
    RegisterBenchmark("clip/one-edge", [](benchmark::State& s) { clipping(s, -20, 300, 1000); });
    RegisterBenchmark("clip/two-edges", [](benchmark::State& s) { clipping(s, -20, -20, 1000); });
    // All three corners lie outside the 30 x 30 buffer and the triangle covers it completely. That
    // fills 900 pixels, close to the roughly 800 of an unclipped 40-pixel triangle, so the row
    // compares clipping more than filling.
    RegisterBenchmark("clip/four-edges", [](benchmark::State& s) {
        RenderBuffer* b = buffer(kRenderBufferTrueColor, 30, 30);
        for (auto _ : s)
            for (int i = 0; i < 100; ++i) {
                const RenderVertex v[3] = {{-100, -100, 1000}, {300, -20, 1000}, {-20, 300, 1000}};
                b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene().color);
            }
        b->ops.destroy(b);
    });
    RegisterBenchmark("clip/near-plane", [](benchmark::State& s) { clipping(s, 300, 300, -500); });
    // The last two arguments are line form and width; the names must match the strings that main
    // gives to the reporter.
    ms(RegisterBenchmark("Z9/solid/1e5", [](benchmark::State& s) { polyline(s, 100000, 0, 1); }));
    ms(RegisterBenchmark("Z9/solid/1e6", [](benchmark::State& s) { polyline(s, 1000000, 0, 1); }));
    ms(RegisterBenchmark("Z10/dashed/1e5", [](benchmark::State& s) { polyline(s, 100000, 1, 1); }));
    ms(RegisterBenchmark("Z10/dashed/1e6", [](benchmark::State& s) { polyline(s, 1000000, 1, 1); }));
    ms(RegisterBenchmark("lines/width3/1e5", [](benchmark::State& s) { polyline(s, 100000, 0, 3); }));
    ms(RegisterBenchmark("lines/width8/1e5", [](benchmark::State& s) { polyline(s, 100000, 0, 8); }));
    ms(RegisterBenchmark("lines/gouraud/1e5", [](benchmark::State& s) { polyline(s, 100000, 2, 1); }));
    ms(RegisterBenchmark("lines/phong/1e5", [](benchmark::State& s) { polyline(s, 100000, 3, 1); }));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the run, because the gouraud and phong lines rely on a model that accepts a
    // null viewer and light list.
    zbSetLightingModelForTest(fakeLit, fakeIntensities);
    registerAll();
    bench::RatioReporter reporter;
    // A failed run exits with status 1 before the ratio table, which needs the measured times.
    if (!bench::runBenchmarks(argc, argv, &reporter))
        return 1;
    std::printf("\n%-44s  %15s  %15s\n", "row (ours beside its anchor, same run)", "ours", "anchor");
    reporter.ratio("Z11 indexed fill / Z2 true-colour fill", "Z11/fill/indexed/800x600", "Z2/flat/truecolour/800x600");
    // The larger frame has 4.32 times the pixels, 2073600 against 480000, so a ratio near that
    // means time follows the area filled.
    reporter.ratio("Z12 1920x1080 / 800x600", "Z12/flat/truecolour/1920x1080", "Z2/flat/truecolour/800x600");
    reporter.ratio("Z2 indexed interp / true-colour flat", "Z2/interp/indexed/800x600", "Z2/flat/truecolour/800x600");
    reporter.ratio("Z5 mesh 500 / Z4 mesh 200", "Z5/mesh/500", "Z4/mesh/200");
    reporter.ratio("clip one edge / inside", "clip/one-edge", "clip/inside");
    reporter.ratio("clip two edges / inside", "clip/two-edges", "clip/inside");
    reporter.ratio("clip four edges / inside", "clip/four-edges", "clip/inside");
    reporter.ratio("clip near plane / inside", "clip/near-plane", "clip/inside");
    reporter.ratio("Z10 dashed / Z9 solid (1e5)", "Z10/dashed/1e5", "Z9/solid/1e5");
    reporter.ratio("Z10 dashed / Z9 solid (1e6)", "Z10/dashed/1e6", "Z9/solid/1e6");
    reporter.ratio("width 3 / width 1", "lines/width3/1e5", "Z9/solid/1e5");
    reporter.ratio("width 8 / width 1", "lines/width8/1e5", "Z9/solid/1e5");
    reporter.ratio("gouraud lit / unlit", "lines/gouraud/1e5", "Z9/solid/1e5");
    reporter.ratio("phong lit / unlit", "lines/phong/1e5", "Z9/solid/1e5");
    std::printf("Mesa and QPainter anchors: run by the Z-buffer benchmark harness (not in this program).\n");
    return 0;
}
