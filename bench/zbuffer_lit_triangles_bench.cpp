// True-colour interpolated, textured and lit triangles: the big-triangle scene
// through triangleInterpRGB (Z2) and triangleTextureRGB with a 1024 x 1024
// texture mapped once (Z3); the test-surface mesh lit gouraud (Z4/Z5), flat
// and phong (Z7), and unlit through triangleInterpIndex; phong drawn front to
// back and back to front.
//
// The lighting model is a stand-in of the same work as one infinite light
// (normalise, diffuse dot product, specular power), installed through the
// model's test setter. The outside anchors (Mesa) belong to the Z-buffer
// benchmark harness; this program prints its rows against its own anchors
// from the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"

namespace {

// The colour is made on the first call and handed out again on every later one, so callers must
// not destroy it.
ColorPtr sceneColor()
{
    static ColorPtr c = [] {
        ColorPtr p = create_ColorPtr();
        set_ColorPtr_rgb(p, 0.2, 0.6, 0.9);
        return p;
    }();
    return c;
}

// The caller owns the result and must end with ops.destroy. The pixel format is filled in before
// clearColor, the first operation here that is handed a colour, so keep that order.
RenderBuffer* buffer()
{
    RenderBuffer* b = CreateRgbRenderBuffer(800, 600, bench::colortable64());
    wm_GetTrueColorPixelInfo(nullptr, &b->pixelFormat);
    b->ops.clearColor(b, sceneColor());
    return b;
}

// Z2 and Z3: the same half-screen triangle 20 times, each nearer.
enum class Big { Flat, InterpRGB, TextureRGB };
// Buffer, texture and colour setup stay outside the state loop, so only the depth clear and the 20
// draws are timed.
void bigTriangles(benchmark::State& state, Big form)
{
    RenderBuffer* b = buffer();
    const int n = 1024;
    std::vector<double> red(static_cast<size_t>(n) * n), green(red.size()), blue(red.size());
    // Red repeats every 97 texels and green every 31. Neither divides 1024, so the pattern shifts
    // from row to row: 1024 % 97 = 54 for red and 1024 % 31 = 1 for green.
    for (size_t k = 0; k < red.size(); ++k)
        red[k] = (k % 97) / 96.0, green[k] = (k % 31) / 30.0, blue[k] = 0.5;
    // The texture holds raw pointers into the three vectors, which must keep their size and
    // outlive the draws.
    const RgbTexture texture{red.data(), green.data(), blue.data(), n, n};
    // The arrays run by channel, not by vertex: reading down the columns, vertex 0 is red, vertex
    // 1 green and vertex 2 blue.
    const VertexColors colors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 3};
    // Coordinates are in texels, not 0 to 1. Spreading 1024 texels over 799 pixels steps about
    // 1.28 texels per pixel across, and about 1.71 down.
    const TextureCoords uv{{0, n, 0}, {0, 0, n}};
    for (auto _ : state) {
        // Depth has to be reset each frame: the last triangle leaves z = 14100000, and the next
        // frame starts again behind it at 16000000.
        b->ops.clearDepth(b);
        for (int i = 0; i < 20; ++i) {
            const double z = 16000000.0 - i * 100000.0;
            // Each triangle covers about 799 * 599 / 2 = 239300 pixels, so a frame fills roughly
            // 4.8 million.
            const RenderVertex v[3] = {{0, 0, z}, {799, 0, z}, {0, 599, z}};
            if (form == Big::InterpRGB)
                b->ops.triangleInterpRGB(b, &v[0], &v[1], &v[2], &colors);
            else if (form == Big::TextureRGB)
                b->ops.triangleTextureRGB(b, &v[0], &v[1], &v[2], &uv, &texture);
            else
                b->ops.triangleRGB(b, &v[0], &v[1], &v[2], sceneColor());
        }
        benchmark::ClobberMemory();
    }
    b->ops.destroy(b);
}

// The test surface as an N x N mesh under one view transform per frame;
// normals computed once; colours mapped from z.
struct Mesh {
    int n;
    std::vector<double> x, y, z;
    std::vector<double> normals;   // 3 per vertex
    // Members are initialised in declaration order, and y, z and normals take their size from x,
    // so x must stay declared before them. The size must be at least 2, because the grid step
    // divides by n - 1.
    explicit Mesh(int size) : n(size), x(size_t(size) * size), y(x.size()), z(x.size()), normals(3 * x.size())
    {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Both axes run from -3 to 3 inclusive; with n = 200 the step is 6 / 199, about
                // 0.03.
                const double a = -3 + 6.0 * i / (n - 1), c = -3 + 6.0 * j / (n - 1);
                const size_t k = size_t(i) * n + j;
                x[k] = a, y[k] = c;
                z[k] = 3 * (1 - a) * (1 - a) * std::exp(-a * a - (c + 1) * (c + 1)) -
                       10 * (a / 5 - a * a * a - std::pow(c, 5)) * std::exp(-a * a - c * c) -
                       std::exp(-(a + 1) * (a + 1) - c * c) / 3;
            }
        // Normals need a second pass because each one reads heights from the next row and column,
        // which the first pass would not have filled yet.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const size_t k = size_t(i) * n + j;
                // Interior vertices use the neighbours on both sides. At a border the index is
                // clamped, giving a one-sided difference: i = 0 uses rows 0 and 1. The two rows
                // still differ, so the divisor is not zero.
                const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, n - 1);
                const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, n - 1);
                const double dzx = (z[size_t(i1) * n + j] - z[size_t(i0) * n + j]) / (x[size_t(i1) * n + j] - x[size_t(i0) * n + j]);
                const double dzy = (z[size_t(i) * n + j1] - z[size_t(i) * n + j0]) / (y[size_t(i) * n + j1] - y[size_t(i) * n + j0]);
                // For a surface z = f(x, y) the upward normal is (-dz/dx, -dz/dy, 1). It is stored
                // without being normalised, so whatever consumes it must allow for lengths above
                // 1.
                normals[3 * k] = -dzx, normals[3 * k + 1] = -dzy, normals[3 * k + 2] = 1;
            }
    }
};

enum class MeshForm { UnlitInterpIndex, Flat, Gouraud, Phong };
// Meshes are cached by size for the life of the program, since the library may call this function
// several times per benchmark while it settles the iteration count.
void mesh(benchmark::State& state, int n, MeshForm form, bool backToFront = false)
{
    static std::map<int, Mesh*> meshes;
    // A new key yields a null pointer, and m is a reference, so the assignment below stores the
    // mesh in the map itself.
    Mesh*& m = meshes[n];
    if (!m)
        m = new Mesh(n);
    RenderBuffer* b = buffer();
    const double az = 0.6, el = 0.5;
    // Rows give screen x, screen y and depth; the last column puts the origin at (400, 300,
    // 8000000). Depth falls as the surface rises and grows with x and y, which the row order in
    // the draw loop relies on.
    const double t[3][4] = {{90 * std::cos(az), -90 * std::sin(az), 0, 400},
                            {-40 * std::sin(az) * std::sin(el), -40 * std::cos(az) * std::sin(el), -40 * std::cos(el), 300},
                            {800000 * std::sin(az) * std::cos(el), 800000 * std::cos(az) * std::cos(el),
                             -800000 * std::sin(el), 8000000}};
    std::vector<RenderVertex> p(m->x.size());
    std::vector<double> index(p.size());
    LightingMaterial material{2, 1, 0.3, 0.6, 0.9, 1.0, 10};
    // This replaces the 2 set just above: 1 for flat, 3 for phong, 2 otherwise. The unlit form
    // gets 2 as well but never passes the material on.
    material.lightingMode = form == MeshForm::Flat ? 1 : (form == MeshForm::Phong ? 3 : 2);
    LightingViewer viewer{};
    LightList lights{nullptr, 0};
    for (auto _ : state) {
        b->ops.clearDepth(b);
        for (size_t k = 0; k < p.size(); ++k) {
            p[k] = RenderVertex{t[0][0] * m->x[k] + t[0][1] * m->y[k] + t[0][2] * m->z[k] + t[0][3],
                                t[1][0] * m->x[k] + t[1][1] * m->y[k] + t[1][2] * m->z[k] + t[1][3],
                                t[2][0] * m->x[k] + t[2][1] * m->y[k] + t[2][2] * m->z[k] + t[2][3]};
            // Height 0 maps to 31.5. The highest peak, about 8.1, would give 67.95 and is clamped
            // to 63, the last of the 64 table entries.
            index[k] = std::clamp((m->z[k] + 7) * 4.5, 0.0, 63.0);
        }
        LitTriangle g{};
        auto triangle = [&](size_t a, size_t c, size_t d) {
            const size_t v[3] = {a, c, d};
            // Returning here keeps the copying of colours, normals and positions out of the unlit
            // timing.
            if (form == MeshForm::UnlitInterpIndex) {
                b->ops.triangleInterpIndex(b, &p[a], &p[c], &p[d], index[a], index[c], index[d]);
                return;
            }
            VertexColors colors{};
            for (int i = 0; i < 3; ++i) {
                const double q = index[v[i]] / 63.0;
                colors.red[i] = q, colors.green[i] = 1 - q, colors.blue[i] = 0.5;
                for (int k = 0; k < 3; ++k) {
                    g.normals[i][k] = m->normals[3 * v[i] + k];
                    // Normals and positions are both in the mesh's own space, while the vertices
                    // in p are already on screen; the lighting inputs must stay in one space.
                    g.positions[i][k] = k == 0 ? m->x[v[i]] : (k == 1 ? m->y[v[i]] : m->z[v[i]]);
                }
            }
            // The face normal is taken from the first vertex rather than from a cross product.
            // Both triangles of a quad start at the same vertex, so they share it.
            for (int k = 0; k < 3; ++k)
                g.faceNormal[k] = g.normals[0][k];
            colors.count = 3;
            b->ops.litTriangleInterpRGB(b, &p[a], &p[c], &p[d], &colors, &g, &material, &viewer, &lights);
        };
        for (int r = 0; r + 1 < n; ++r) {
            // Larger i lies deeper, so ascending rows draw front to back. Reversed with n = 200, r
            // = 0 picks row 198 and r = 198 picks row 0; the order within a row is unchanged.
            const int i = backToFront ? n - 2 - r : r;
            for (int j = 0; j + 1 < n; ++j) {
                // The corners go round the quad and a-d is the shared diagonal. With n = 200 the
                // first quad is a = 0, c = 200, d = 201, e = 1.
                const size_t a = size_t(i) * n + j, c = size_t(i + 1) * n + j, d = c + 1, e = a + 1;
                triangle(a, c, d);
                triangle(a, d, e);
            }
        }
        benchmark::ClobberMemory();
    }
    b->ops.destroy(b);
}

void registerAll()
{
    using benchmark::RegisterBenchmark;
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    ms(RegisterBenchmark("Z2/flat/truecolour", [](benchmark::State& s) { bigTriangles(s, Big::Flat); }));
    ms(RegisterBenchmark("Z2/interpRGB/truecolour", [](benchmark::State& s) { bigTriangles(s, Big::InterpRGB); }));
    ms(RegisterBenchmark("Z3/textureRGB/1024", [](benchmark::State& s) { bigTriangles(s, Big::TextureRGB); }));
    // Here n is captured by value because the benchmarks run after this loop has ended. The names
    // built here are looked up as literal strings in main, so change both together.
    for (int n : {200, 500}) {
        const std::string id = n == 200 ? "Z4" : "Z5";
        ms(RegisterBenchmark((id + "/gouraud/" + std::to_string(n)).c_str(),
                             [n](benchmark::State& s) { mesh(s, n, MeshForm::Gouraud); }));
        ms(RegisterBenchmark((id + "/flat/" + std::to_string(n)).c_str(),
                             [n](benchmark::State& s) { mesh(s, n, MeshForm::Flat); }));
        ms(RegisterBenchmark((id + "/unlit-interpIndex/" + std::to_string(n)).c_str(),
                             [n](benchmark::State& s) { mesh(s, n, MeshForm::UnlitInterpIndex); }));
        ms(RegisterBenchmark(("Z7/phong/" + std::to_string(n)).c_str(),
                             [n](benchmark::State& s) { mesh(s, n, MeshForm::Phong); }));
        ms(RegisterBenchmark(("Z7/phong-back-to-front/" + std::to_string(n)).c_str(),
                             [n](benchmark::State& s) { mesh(s, n, MeshForm::Phong, true); }));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The model must be installed before the run, since the lit forms draw with an empty light
    // list and a zeroed viewer.
    zbSetLightingModelForTest(bench::oneLightColor, bench::oneLightIntensities);
    registerAll();
    bench::RatioReporter reporter;
    if (!bench::runBenchmarks(argc, argv, &reporter))
        return 1;
    std::printf("\n%-48s  %15s  %15s\n", "row (frame times, ours beside its anchor)", "ours", "anchor");
    reporter.ratio("Z2 interpRGB / flat (true colour)", "Z2/interpRGB/truecolour", "Z2/flat/truecolour");
    reporter.ratio("Z3 textureRGB 1024^2 / flat", "Z3/textureRGB/1024", "Z2/flat/truecolour");
    reporter.ratio("Z3 textureRGB / Z2 interpRGB", "Z3/textureRGB/1024", "Z2/interpRGB/truecolour");
    reporter.ratio("Z4 flat-lit / gouraud (200)", "Z4/flat/200", "Z4/gouraud/200");
    reporter.ratio("Z4 unlit interpIndex / gouraud (200)", "Z4/unlit-interpIndex/200", "Z4/gouraud/200");
    reporter.ratio("Z5 flat-lit / gouraud (500)", "Z5/flat/500", "Z5/gouraud/500");
    reporter.ratio("Z5 unlit interpIndex / gouraud (500)", "Z5/unlit-interpIndex/500", "Z5/gouraud/500");
    // The larger mesh has 498002 triangles against 79202, about 6.3 times as many over the same
    // screen area, so a ratio well below that points to per-pixel cost.
    reporter.ratio("Z5 gouraud 500 / Z4 gouraud 200", "Z5/gouraud/500", "Z4/gouraud/200");
    reporter.ratio("Z7 phong / Z4 gouraud (200)", "Z7/phong/200", "Z4/gouraud/200");
    reporter.ratio("Z7 phong / Z5 gouraud (500)", "Z7/phong/500", "Z5/gouraud/500");
    reporter.ratio("Z7 phong back-to-front / front-to-back (200)", "Z7/phong-back-to-front/200", "Z7/phong/200");
    reporter.ratio("Z7 phong back-to-front / front-to-back (500)", "Z7/phong-back-to-front/500", "Z7/phong/500");
    return 0;
}
