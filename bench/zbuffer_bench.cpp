// The software Z-buffer's speed figures, each a frame of an 800 x 600 render
// buffer (a frame is the clear plus the drawing of the whole scene).
// bench/run-zbuffer runs this beside the anchor programs, which draw the same
// scenes, and sets each figure against its anchor. After the runs the program
// prints one line per figure, "figure KEY VALUE", KEY naming the goal it serves
// (frame_s: seconds per frame; px_per_s: pixels per second):
//   Z1      clearColor + clearDepth, true colour;
//   Z11clear  the same, indexed;
//   Z2      the big-triangle scene (a half-screen triangle drawn 20 times, each
//           nearer) through triangleRGB, true colour; fill rate = 20 x 240 000 /
//           (frame - Z1 frame);
//   Z11fill the same scene through triangleInterpIndex, indexed (less the
//           Z11clear frame);
//   Z12     the big-triangle scene at 1920 x 1080;
//   Z4, Z5  the test-surface mesh at 200 x 200 and 500 x 500 in the Mesa
//           anchor's view: each frame maps the vertices to buffer pixels and
//           depths with one 4 x 4 matrix and draws every triangle through
//           triangleRGB with its first vertex's colour (unlit flat);
//   Z2interp the big-triangle scene through triangleInterpRGB, a colour per
//           vertex (fill rate less the Z1 frame);
//   Z3      the same through triangleTextureRGB, a 1024 x 1024 RgbTexture
//           mapped once;
//   Z4lit, Z5lit, Z7  the mesh lit: per triangle the LitTriangle filled
//           (normals computed once) and litTriangleInterpRGB called in mode 2
//           (gouraud; Z4flat/Z5flat mode 1) or 3 (phong, Z7.200, Z7.500) with
//           the colours mapped from z; the lighting model is the one reached
//           through zb_lighting.h (the lighting model of plot/lighting_model.cpp);
//   Z9, Z10 the anchors' random walk of 1e5 and 1e6 vertices, one lineRGB per
//           segment (solid) and one linePatternRGB per segment (dashed "--").
//   markers.o6.1e5  the 1e5 walk with an "o" marker of size 6 at every vertex
//           (no goal: set beside the plain walk Z9.1e5).
// Without a goal, each beside its anchor of this program:
//   clip.inside, clip.one, clip.two, clip.four, clip.near  1000 small
//           triangles through triangleRGB wholly inside, straddling one, two
//           and four edges of the clip rectangle, and the near plane (and
//           clip.*.pixels, the pixels one of them draws);
//   lines.w3, lines.w8  the 1e5 walk of width 3 and 8 (against Z9.1e5);
//   lines.gouraud, lines.phong  the 1e5 walk through litLineRGB in mode 2 and
//           3 with the stand-in one-light model (against Z9.1e5);
//   Z4interpIndex, Z5interpIndex  the mesh unlit through triangleInterpIndex
//           (against Z4lit / Z5lit);
//   Z7.8lights.200, Z7.8lights.500  the phong mesh with 8 infinite lights;
//   Z7.backToFront.200, Z7.backToFront.500  the phong mesh with its rows drawn
//           in the opposite order (against Z7.200 / Z7.500).
// Each figure is the median of the per-frame times of the final run (one
// warm-up frame first, runs of at least 0.7 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_line.h"
#include "render/zbuffer/zb_lighting.h"

#include "bench/anchors/frame_timing.h"
#include "bench/bench_common.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;

std::map<std::string, double> gFigures;
bool gFailed = false;   // a benchmark could not run: the exit status says so

void fail(benchmark::State& state, const char* why)
{
    gFailed = true;
    state.SkipWithError(why);
}

// A figure window with a colour table of 64 colormap entries, the fixed
// colours black and white, and one buffer of the kind asked for.
class Scene {
public:
    explicit Scene(int kind, int width = kWidth, int height = kHeight)
    {
        nxEnterNewArrayListContext();
        fTable = bench::colortable64();
        fWindow = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
        wm_InstallColortable(fWindow, fTable);
        for (int i = 0; i < 2; ++i) {
            fFixed[i] = create_ColorPtr();
            set_ColorPtr_rgb(fFixed[i], i, i, i);
        }
        wm_AllocateFixedColors(fWindow, fFixed, 2);
        fBackground = fFixed[1];
        ink = fFixed[0];
        buffer = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, fTable)
                                              : CreateRgbRenderBuffer(width, height, fTable);
        if (buffer)
            buffer->window = fWindow;
    }
    ~Scene()
    {
        if (buffer)
            buffer->ops.destroy(buffer);
        wm_DeallocateFixedColors(fWindow, fFixed, 2);
        for (ColorPtr c : fFixed)
            destroy_ColorPtr(c);
        wr_Destroy(fWindow);
        nxExitArrayListContext();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void clear()
    {
        buffer->ops.clearColor(buffer, fBackground);
        buffer->ops.clearDepth(buffer);
    }

    RenderBuffer* buffer = nullptr;
    ColorPtr ink = nullptr;   // black

private:
    ColortablePtr fTable = nullptr;
    WindowRecord* fWindow = nullptr;
    ColorPtr fFixed[2] = {nullptr, nullptr};
    ColorPtr fBackground = nullptr;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Times each frame on its own; records the median of the run as FIGURE (a rate
// of `work` units per frame when work > 0, else the frame time in seconds).
template <typename Frame>
void timeFrames(benchmark::State& state, const std::string& figure, double work, Frame&& frame)
{
    using Clock = std::chrono::steady_clock;
    frame();   // warm-up
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        times.push_back(dt);
    }
    if (times.empty())
        return;
    // A run of slow frames can end before five: time the rest outside it.
    while (times.size() < 5) {
        const auto t0 = Clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double m = median(times);
    state.counters["median_frame_us"] = m * 1e6;
    if (work > 0) {
        state.counters["rate_per_s"] = work / m;
        gFigures[figure] = work / m;
    } else {
        gFigures[figure] = m;
    }
}

void BM_Z1_ClearTrueColor(benchmark::State& state)
{
    Scene scene(kRenderBufferTrueColor);
    if (!scene.buffer) {
        fail(state, "no render buffer");
        return;
    }
    timeFrames(state, "Z1.px_per_s", kPixels, [&] { scene.clear(); });
}
BENCHMARK(BM_Z1_ClearTrueColor)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMicrosecond);

void BM_Z11_ClearIndexed(benchmark::State& state)
{
    Scene scene(kRenderBufferIndexed);
    timeFrames(state, "Z11clear.px_per_s", kPixels, [&] { scene.clear(); });
}
BENCHMARK(BM_Z11_ClearIndexed)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMicrosecond);

// ---- the big-triangle scene ---------------------------------------------------------------------

// Twenty half-screen triangles (0, 0), (W, 0), (0, H), each nearer than the last.
void bigTriangles(Scene& scene, int width, int height, bool interpolated)
{
    scene.clear();
    RenderBuffer* b = scene.buffer;
    for (int i = 0; i < 20; ++i) {
        const double z = 16000000.0 - i * 100000.0;
        const RenderVertex v[3] = {{0, 0, z}, {static_cast<double>(width), 0, z}, {0, static_cast<double>(height), z}};
        if (interpolated)
            b->ops.triangleInterpIndex(b, &v[0], &v[1], &v[2], 1, 40, 63);
        else
            b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene.ink);
    }
}

void BM_Z2_BigTrianglesTrueColor(benchmark::State& state)
{
    Scene scene(kRenderBufferTrueColor);
    if (!scene.buffer) {
        fail(state, "no render buffer");
        return;
    }
    timeFrames(state, "Z2.frame_s", 0, [&] { bigTriangles(scene, kWidth, kHeight, false); });
}
BENCHMARK(BM_Z2_BigTrianglesTrueColor)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

void BM_Z11_BigTrianglesInterpolatedIndexed(benchmark::State& state)
{
    Scene scene(kRenderBufferIndexed);
    timeFrames(state, "Z11fill.frame_s", 0, [&] { bigTriangles(scene, kWidth, kHeight, true); });
}
BENCHMARK(BM_Z11_BigTrianglesInterpolatedIndexed)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

void BM_Z12_BigTriangles1920x1080(benchmark::State& state)
{
    Scene scene(kRenderBufferTrueColor, 1920, 1080);
    if (!scene.buffer) {
        fail(state, "no render buffer");
        return;
    }
    timeFrames(state, "Z12.frame_s", 0, [&] { bigTriangles(scene, 1920, 1080, false); });
}
BENCHMARK(BM_Z12_BigTriangles1920x1080)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

// The big-triangle scene with a colour per vertex, or a 1024 x 1024 texture mapped once.
void BM_Z2_BigTrianglesInterpRGB(benchmark::State& state)
{
    Scene scene(kRenderBufferTrueColor);
    const VertexColors colors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 3};
    RenderBuffer* b = scene.buffer;
    timeFrames(state, "Z2interp.frame_s", 0, [&] {
        scene.clear();
        for (int i = 0; i < 20; ++i) {
            const double z = 16000000.0 - i * 100000.0;
            const RenderVertex v[3] = {{0, 0, z}, {static_cast<double>(kWidth), 0, z}, {0, static_cast<double>(kHeight), z}};
            b->ops.triangleInterpRGB(b, &v[0], &v[1], &v[2], &colors);
        }
    });
}
BENCHMARK(BM_Z2_BigTrianglesInterpRGB)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

void BM_Z3_BigTrianglesTexture(benchmark::State& state)
{
    Scene scene(kRenderBufferTrueColor);
    const int n = 1024;
    std::vector<double> red(static_cast<size_t>(n) * n), green(red.size()), blue(red.size());
    for (size_t k = 0; k < red.size(); ++k)
        red[k] = (k % 97) / 96.0, green[k] = (k % 31) / 30.0, blue[k] = 0.5;
    const RgbTexture texture{red.data(), green.data(), blue.data(), n, n};
    const TextureCoords uv{{0, static_cast<double>(n), 0}, {0, 0, static_cast<double>(n)}};
    RenderBuffer* b = scene.buffer;
    timeFrames(state, "Z3.frame_s", 0, [&] {
        scene.clear();
        for (int i = 0; i < 20; ++i) {
            const double z = 16000000.0 - i * 100000.0;
            const RenderVertex v[3] = {{0, 0, z}, {static_cast<double>(kWidth), 0, z}, {0, static_cast<double>(kHeight), z}};
            b->ops.triangleTextureRGB(b, &v[0], &v[1], &v[2], &uv, &texture);
        }
    });
}
BENCHMARK(BM_Z3_BigTrianglesTexture)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

// ---- clipping cost (no goal) ------------------------------------------------------------------------

// 1000 triangles, all at one depth (equal depth passes, so every frame writes
// the same pixels): wholly inside, 40 pixels a side; 80 pixels a side
// straddling the left edge and the top-left corner, so that the same 40-pixel
// triangle is left; all four edges of a 40 x 40 clip rectangle; the near
// plane (one vertex behind the eye).
void BM_Clipping(benchmark::State& state)
{
    static const char* const kKeys[] = {"clip.inside.frame_s", "clip.one.frame_s", "clip.two.frame_s",
                                        "clip.four.frame_s", "clip.near.frame_s"};
    const int form = static_cast<int>(state.range(0));
    Scene scene(kRenderBufferTrueColor);
    RenderBuffer* b = scene.buffer;
    scene.clear();
    RenderVertex v[3] = {{300, 300, 1000}, {340, 300, 1000}, {300, 340, 1000}};
    if (form == 1)
        v[0] = {-40, 300, 1000}, v[1] = {40, 300, 1000}, v[2] = {-40, 380, 1000};
    if (form == 2)
        v[0] = {-20, -20, 1000}, v[1] = {60, -20, 1000}, v[2] = {-20, 60, 1000};
    if (form == 3) {
        b->clip = Rect{300, 300, 340, 340};
        v[0] = {280, 280, 1000}, v[1] = {400, 290, 1000}, v[2] = {290, 400, 1000};
    }
    if (form == 4)
        v[0].z = -500;
    timeFrames(state, kKeys[form], 0, [&] {
        for (int i = 0; i < 1000; ++i)
            b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene.ink);
    });
    // The pixels one triangle draws, beside the figure.
    scene.clear();
    const uint32_t background = zbRgbPixels(b)[0];
    b->ops.triangleRGB(b, &v[0], &v[1], &v[2], scene.ink);
    size_t drawn = 0;
    for (size_t k = 0; k < static_cast<size_t>(kPixels); ++k)
        drawn += zbRgbPixels(b)[k] != background ? 1 : 0;
    std::string key = kKeys[form];
    gFigures[key.replace(key.find("frame_s"), 7, "pixels")] = static_cast<double>(drawn);
}
BENCHMARK(BM_Clipping)->DenseRange(0, 4)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMicrosecond);

// ---- the test-surface mesh (interim: fed straight to the buffer) ----------------------------------

// The grid of the Mesa anchor (scaled into [-1, 1]^3) and its 4 x 4 view: the
// anchor's rotations (azimuth about z, then elevation about x) and orthographic
// volume, then the viewport to buffer pixels (y down) and depths 0..16777215.
struct Mesh {
    int n = 0;
    std::vector<std::array<double, 3>> points;
    std::vector<int> shade;   // colour of each vertex: one of 64
    std::array<double, 16> view{};
};

Mesh makeMesh(int n)
{
    Mesh m;
    m.n = n;
    auto coord = [n](int i) { return -3.0 + 6.0 * i / (n - 1); };
    std::vector<double> z(static_cast<size_t>(n) * n);
    double lo = 1e300, hi = -1e300;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = coord(i), y = coord(j);
            const double v = 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
                             10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
                             std::exp(-(x + 1) * (x + 1) - y * y) / 3;
            z[static_cast<size_t>(j) * n + i] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double s = (z[static_cast<size_t>(j) * n + i] - lo) * 2 / (hi - lo) - 1;
            m.points.push_back({coord(i) / 3, coord(j) / 3, s});
            m.shade.push_back(std::clamp(static_cast<int>((s + 1) / 2 * 63.999), 0, 63));
        }
    const double pi = 3.14159265358979323846;
    const double az = -37.5 * pi / 180, el = 30 * pi / 180;
    const double half = 1.264, aspect = static_cast<double>(kWidth) / kHeight;
    // Rz(-az) then Rx(el - 90): eye = Rx * Rz * p.
    const double ca = std::cos(-az), sa = std::sin(-az), ce = std::cos(el - pi / 2), se = std::sin(el - pi / 2);
    const double r[3][3] = {{ca, -sa, 0}, {ce * sa, ce * ca, -se}, {se * sa, se * ca, ce}};
    // Orthographic x/(half aspect), y/half, z_ndc = -z/10; then the viewport.
    const double sx = kWidth / 2.0 / (half * aspect), sy = -kHeight / 2.0 / half, sz = -16777215.0 / 2 / 10;
    const double row[3][4] = {{sx * r[0][0], sx * r[0][1], sx * r[0][2], kWidth / 2.0},
                              {sy * r[1][0], sy * r[1][1], sy * r[1][2], kHeight / 2.0},
                              {sz * r[2][0], sz * r[2][1], sz * r[2][2], 16777215.0 / 2}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c)
            m.view[static_cast<size_t>(k * 4 + c)] = row[k][c];
    m.view[15] = 1;
    return m;
}

// The frame's transform: every vertex to buffer pixels and depth by the view.
void project(const Mesh& mesh, std::vector<RenderVertex>& v)
{
    const std::array<double, 16>& m = mesh.view;
    for (size_t k = 0; k < v.size(); ++k) {
        const auto& p = mesh.points[k];
        v[k] = RenderVertex{m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3], m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                            m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]};
    }
}

void BM_Z4Z5_MeshFlat(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Scene scene(kRenderBufferTrueColor);
    if (!scene.buffer) {
        fail(state, "no render buffer");
        return;
    }
    const Mesh mesh = makeMesh(n);
    std::vector<ColorPtr> colors(64);
    for (int k = 0; k < 64; ++k) {
        const double t = k / 63.0;
        colors[static_cast<size_t>(k)] = create_ColorPtr();
        set_ColorPtr_rgb(colors[static_cast<size_t>(k)], std::clamp(1.5 - std::fabs(4 * t - 3), 0.0, 1.0),
                         std::clamp(1.5 - std::fabs(4 * t - 2), 0.0, 1.0), std::clamp(1.5 - std::fabs(4 * t - 1), 0.0, 1.0));
    }
    std::vector<RenderVertex> v(mesh.points.size());
    RenderBuffer* b = scene.buffer;
    timeFrames(state, n == 200 ? "Z4.frame_s" : "Z5.frame_s", 0, [&] {
        scene.clear();
        project(mesh, v);
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const size_t a = static_cast<size_t>(j) * n + i, c = a + 1, d = a + n, e = d + 1;
                ColorPtr color = colors[static_cast<size_t>(mesh.shade[a])];
                b->ops.triangleRGB(b, &v[a], &v[c], &v[e], color);
                b->ops.triangleRGB(b, &v[a], &v[e], &v[d], color);
            }
    });
    // The share of the frame the mesh covers, beside the anchor's.
    const uint32_t background = zbRgbPixels(b)[0];
    size_t covered = 0;
    for (size_t k = 0; k < static_cast<size_t>(kPixels); ++k)
        covered += zbRgbPixels(b)[k] != background ? 1 : 0;
    gFigures[n == 200 ? "Z4.coverage" : "Z5.coverage"] = static_cast<double>(covered) / kPixels;
    for (ColorPtr c : colors)
        destroy_ColorPtr(c);
}
BENCHMARK(BM_Z4Z5_MeshFlat)->Arg(200)->Arg(500)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

// The mesh lit: normals of the grid computed once; per triangle the
// LitTriangle filled and litTriangleInterpRGB called in the mode (1 flat,
// 2 gouraud, 3 phong); one infinite light, two-sided. Mode 0: the mesh unlit
// through triangleInterpIndex with the vertices' colormap indices. Form
// (third argument): 0 as said, 1 phong with 8 lights, 2 phong with the rows
// drawn last to first.
void BM_Z4Z5_MeshLit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const int form = static_cast<int>(state.range(2));
    Scene scene(kRenderBufferTrueColor);
    const Mesh mesh = makeMesh(n);
    std::vector<std::array<double, 3>> normals(mesh.points.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto at = [&](int a, int c) { return mesh.points[static_cast<size_t>(c) * n + a]; };
            const auto px = at(std::min(i + 1, n - 1), j), mx = at(std::max(i - 1, 0), j);
            const auto py = at(i, std::min(j + 1, n - 1)), my = at(i, std::max(j - 1, 0));
            const double dx[3] = {px[0] - mx[0], px[1] - mx[1], px[2] - mx[2]};
            const double dy[3] = {py[0] - my[0], py[1] - my[1], py[2] - my[2]};
            normals[static_cast<size_t>(j) * n + i] = {dx[1] * dy[2] - dx[2] * dy[1], dx[2] * dy[0] - dx[0] * dy[2],
                                                       dx[0] * dy[1] - dx[1] * dy[0]};
        }
    std::vector<std::array<double, 3>> shades(64);
    for (int k = 0; k < 64; ++k) {
        const double t = k / 63.0;
        shades[static_cast<size_t>(k)] = {std::clamp(1.5 - std::fabs(4 * t - 3), 0.0, 1.0),
                                          std::clamp(1.5 - std::fabs(4 * t - 2), 0.0, 1.0),
                                          std::clamp(1.5 - std::fabs(4 * t - 1), 0.0, 1.0)};
    }
    ColorPtr lightColor = create_ColorPtr();
    set_ColorPtr_rgb(lightColor, 1, 1, 1);
    LightSource light[8];
    for (int k = 0; k < 8; ++k)
        light[k] = LightSource{-0.5 + 0.1 * k, -0.5, 1, lightColor, 0};
    LightList lights{light, form == 1 ? 8 : 1};
    ColorPtr ambient = create_ColorPtr();
    set_ColorPtr_rgb(ambient, 1, 1, 1);
    LightingViewer viewer{ambient, 0, 0, 1, 0};
    LightingMaterial material{mode, 1, 0.3, 0.6, 0.9, 1.0, 10};
    std::vector<RenderVertex> v(mesh.points.size());
    RenderBuffer* b = scene.buffer;
    const std::string size = std::to_string(n);
    static const char* const kForms[] = {"", "8lights.", "backToFront."};
    const std::string key = mode == 3 ? "Z7." + std::string(kForms[form]) + size + ".frame_s"
                                      : (n == 200 ? "Z4" : "Z5") +
                                            std::string(mode == 0 ? "interpIndex" : (mode == 1 ? "flat" : "lit")) +
                                            ".frame_s";
    timeFrames(state, key, 0, [&] {
        scene.clear();
        project(mesh, v);
        LitTriangle g{};
        VertexColors colors{};
        colors.count = 3;
        auto triangle = [&](size_t a, size_t c, size_t d) {
            if (mode == 0) {
                b->ops.triangleInterpIndex(b, &v[a], &v[c], &v[d], mesh.shade[a], mesh.shade[c], mesh.shade[d]);
                return;
            }
            const size_t k[3] = {a, c, d};
            for (int i = 0; i < 3; ++i) {
                const auto& sh = shades[static_cast<size_t>(mesh.shade[k[i]])];
                colors.red[i] = sh[0], colors.green[i] = sh[1], colors.blue[i] = sh[2];
                for (int c3 = 0; c3 < 3; ++c3) {
                    g.positions[i][c3] = mesh.points[k[i]][c3];
                    g.normals[i][c3] = normals[k[i]][c3];
                }
            }
            for (int c3 = 0; c3 < 3; ++c3)
                g.faceNormal[c3] = g.normals[0][c3];
            b->ops.litTriangleInterpRGB(b, &v[a], &v[c], &v[d], &colors, &g, &material, &viewer, &lights);
        };
        for (int r = 0; r + 1 < n; ++r) {
            const int j = form == 2 ? n - 2 - r : r;
            for (int i = 0; i + 1 < n; ++i) {
                const size_t a = static_cast<size_t>(j) * n + i, c = a + 1, d = a + n, e = d + 1;
                triangle(a, c, e);
                triangle(a, e, d);
            }
        }
    });
    destroy_ColorPtr(lightColor);
    destroy_ColorPtr(ambient);
}
BENCHMARK(BM_Z4Z5_MeshLit)
    ->Args({200, 2, 0})
    ->Args({500, 2, 0})
    ->Args({200, 1, 0})
    ->Args({500, 1, 0})
    ->Args({200, 3, 0})
    ->Args({500, 3, 0})
    ->Args({200, 0, 0})
    ->Args({500, 0, 0})
    ->Args({200, 3, 1})
    ->Args({500, 3, 1})
    ->Args({200, 3, 2})
    ->Args({500, 3, 2})
    ->UseManualTime()
    ->MinTime(0.7)
    ->Unit(benchmark::kMillisecond);

// ---- the random-walk polyline --------------------------------------------------------------------

// Form (second argument): 0 solid, 1 dashed "--", 2 and 3 solid of width 3
// and 8, 4 and 5 litLineRGB in mode 2 (gouraud) and 3 (phong) with the
// stand-in one-light model.
void BM_Z9Z10_Polyline(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const int form = static_cast<int>(state.range(1));
    const bool dashed = form == 1;
    const int width = form == 2 ? 3 : (form == 3 ? 8 : 1);
    Scene scene(kRenderBufferTrueColor);
    if (!scene.buffer) {
        fail(state, "no render buffer");
        return;
    }
    const std::vector<float> xy = anchor::randomWalk(n);
    std::vector<RenderVertex> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = RenderVertex{xy[2 * i], xy[2 * i + 1], 8000000.0};
    RenderBuffer* b = scene.buffer;
    static const char* const kForms[] = {"Z9.", "Z10.", "lines.w3.", "lines.w8.", "lines.gouraud.", "lines.phong."};
    const std::string key = std::string(kForms[form]) + (n == 100000 ? "1e5" : "1e6") + ".frame_s";
    LitTriangle g{{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}}, {0, 0, 1}};
    LightingMaterial material{form == 5 ? 3 : 2, 0, 0.3, 0.6, 0.9, 1.0, 10};
    if (form >= 4)
        zbSetLightingModelForTest(bench::oneLightColor, bench::oneLightIntensities);
    timeFrames(state, key, 0, [&] {
        scene.clear();
        b->ops.resetDashPhase(b);
        for (size_t i = 0; i + 1 < n; ++i) {
            if (dashed)
                b->ops.linePatternRGB(b, &v[i], &v[i + 1], &lineStylePatterns[1], scene.ink, nullptr, 1);
            else if (form >= 4)
                b->ops.litLineRGB(b, &v[i], &v[i + 1], scene.ink, 1, &g, &material, nullptr, nullptr);
            else
                b->ops.lineRGB(b, &v[i], &v[i + 1], scene.ink, width);
        }
    });
    zbSetLightingModelForTest(nullptr, nullptr);
}
BENCHMARK(BM_Z9Z10_Polyline)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Args({100000, 4})
    ->Args({100000, 5})
    ->UseManualTime()
    ->MinTime(0.7)
    ->Unit(benchmark::kMillisecond);

// The same 1e5-vertex walk with an "o" marker of size 6 at every vertex on a
// window of 1 pixel per point (half size 3): the face disc (ringRGB, radius 3)
// and the edge circle over it (circleRGB, radius 3, width 1), in the order the
// markers of a line are drawn: all faces, then all edges. Interim: drawn
// through the buffer's slots, as the line object will draw them.
void BM_Markers_O6_Polyline(benchmark::State& state)
{
    const size_t n = 100000;
    Scene scene(kRenderBufferTrueColor);
    const std::vector<float> xy = anchor::randomWalk(n);
    std::vector<RenderVertex> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = RenderVertex{xy[2 * i], xy[2 * i + 1], 8000000.0};
    RenderBuffer* b = scene.buffer;
    ColorPtr face = create_ColorPtr();
    set_ColorPtr_rgb(face, 1.0, 0.0, 0.0);
    timeFrames(state, "markers.o6.1e5.frame_s", 0, [&] {
        scene.clear();
        b->ops.resetDashPhase(b);
        for (size_t i = 0; i + 1 < n; ++i)
            b->ops.lineRGB(b, &v[i], &v[i + 1], scene.ink, 1);
        for (size_t i = 0; i < n; ++i)
            b->ops.ringRGB(b, &v[i], 3.0, 0.0, face);
        for (size_t i = 0; i < n; ++i)
            b->ops.circleRGB(b, &v[i], 3.0, scene.ink, 1);
    });
    destroy_ColorPtr(face);
}
BENCHMARK(BM_Markers_O6_Polyline)->UseManualTime()->MinTime(0.7)->Unit(benchmark::kMillisecond);

// Fill rates of the big-triangle scenes: 20 x 240 000 pixels over the frame
// less the clear-only frame of the same kind.
void deriveFillRates()
{
    auto rate = [](const char* frame, const char* clear, const char* out) {
        auto f = gFigures.find(frame), c = gFigures.find(clear);
        if (f != gFigures.end() && c != gFigures.end() && c->second > 0 && f->second > kPixels / c->second)
            gFigures[out] = 20 * 240000.0 / (f->second - kPixels / c->second);
    };
    rate("Z2.frame_s", "Z1.px_per_s", "Z2.px_per_s");
    rate("Z11fill.frame_s", "Z11clear.px_per_s", "Z11fill.px_per_s");
    rate("Z2interp.frame_s", "Z1.px_per_s", "Z2interp.px_per_s");
    rate("Z3.frame_s", "Z1.px_per_s", "Z3.px_per_s");
}

}   // namespace

int main(int argc, char** argv)
{
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    deriveFillRates();
    for (const auto& [key, value] : gFigures)
        std::printf("figure %s %.6g\n", key.c_str(), value);
    return gFailed ? 1 : 0;
}
