// The test-surface mesh drawn through a surface object into an 800 x 600
// true-colour render buffer: flat colour-mapped faces, no edges, unlit, the
// axes' View [-37.5 30] filling the figure. A frame is the clear, the
// surface's Transform (data to pixels and colormap indices) and its
// ZbufferRender. Beside it, in the same run, the same device points and
// colours fed straight to triangleRGB (the raw mesh), so that the ratio is
// the cost of the surface's own drawing. bench/run-zbuffer sets the figures
// beside the raw-triangle mesh of bench_zbuffer and the Mesa anchor.
//
// Figures (after the runs, "figure KEY VALUE"): surface.Z4.frame_s,
// surface.Z5.frame_s (N = 200, 500), surface.Z4raw.frame_s,
// surface.Z5raw.frame_s, surface.Z4lit.frame_s, surface.Z5lit.frame_s (the
// mesh lit: FaceColor "interp" over the colormap indices, FaceLighting
// "gouraud", BackFaceLighting "lit", one infinite light; a frame is the clear
// and the axes' light list, Transform and ZbufferRender of its children), and
// the share of the frame covered, *.coverage.
// Each is the median of the per-frame times (one warm-up frame, at least five
// frames and 0.7 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "axes/axes_zbuffer.h"
#include "bench/anchors/frame_timing.h"
#include "bench/bench_common.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "plot/surface.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
std::map<std::string, double> gFigures;
bool gFailed = false;

// The figure, its axes and the N x N test surface.
struct SurfaceScene : bench::ZbufferFigure {
    GObject* surface = nullptr;

    explicit SurfaceScene(int n, bool lit = false) : ZbufferFigure(kWidth, kHeight)
    {
        bench::setProperty(axes, "View", bench::rowOf({-37.5, 30}));

        std::vector<double> coord(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            coord[static_cast<size_t>(i)] = -3.0 + 6.0 * i / (n - 1);
        nxArray* z = nxCreateDoubleMatrix(n, n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = coord[static_cast<size_t>(j)], y = coord[static_cast<size_t>(i)];
                nxGetPr(z)[i + static_cast<size_t>(j) * n] =
                    3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
                    10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
                    std::exp(-(x + 1) * (x + 1) - y * y) / 3;
            }
        nxArray* args[3] = {bench::rowOf(coord), bench::rowOf(coord), z};
        nxArray* s[1] = {nullptr};
        nxCallGateway(pxSurface, 1, s, 3, args);
        surface = handle2pointer(nxGetScalar(s[0]));
        nxDestroyArray(s[0]);
        for (nxArray* a : args)
            nxDestroyArray(a);
        bench::setProperty(surface, "EdgeColor", nxCreateString("none"));
        bench::setProperty(surface, "Clipping", nxCreateString("off"));
        if (lit) {
            bench::setProperty(surface, "FaceColor", nxCreateString("interp"));
            bench::setProperty(surface, "FaceLighting", nxCreateString("gouraud"));
            bench::setProperty(surface, "BackFaceLighting", nxCreateString("lit"));
            nxArray* l[1] = {nullptr};
            nxArray* largs[2] = {nxCreateString("Position"), bench::rowOf({-0.5, -0.5, 1})};
            nxCallGateway(pxLight, 1, l, 2, largs);
            nxDestroyArray(l[0]);
            for (nxArray* a : largs)
                nxDestroyArray(a);
        }

    }
    double coverage()
    {
        const uint32_t bg = zbRgbPixels(buffer)[0];
        size_t covered = 0;
        for (size_t k = 0; k < static_cast<size_t>(kWidth) * kHeight; ++k)
            covered += zbRgbPixels(buffer)[k] != bg;
        return static_cast<double>(covered) / (static_cast<double>(kWidth) * kHeight);
    }
};

void BM_SurfaceMesh(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string id = n == 200 ? "Z4" : "Z5";
    SurfaceScene scene(n);
    if (!scene.buffer || !scene.surface) {
        state.SkipWithError("no scene");
        gFailed = true;
        return;
    }
    auto frame = [&] {
        scene.clear();
        GOTransformResult* r = surface_Transform(scene.surface, -1, nullptr);
        surface_ZbufferRender(scene.surface, r, scene.buffer);
        GO_FreeTransformResult(r);
    };
    gFigures["surface." + id + ".frame_s"] = bench::iterationsThenMedian(state, frame);
    gFigures["surface." + id + ".coverage"] = scene.coverage();
}
BENCHMARK(BM_SurfaceMesh)->Arg(200)->Arg(500)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The mesh lit, through the axes' drawing of its children (the light list
// filled from the light object, the surface's Transform and ZbufferRender).
void BM_SurfaceMeshLit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string id = n == 200 ? "Z4lit" : "Z5lit";
    SurfaceScene scene(n, true);
    GObject* axes = scene.surface ? goParentObject(scene.surface) : nullptr;
    if (!scene.buffer || !axes) {
        state.SkipWithError("no scene");
        gFailed = true;
        return;
    }
    // The figure's scene count (made before a redraw) records the lights in effect.
    SceneCounts counts{};
    gf_CountSceneObjects(scene.figure, &counts);
    auto frame = [&] {
        scene.clear();
        axesZbufferLightsAndChildren(axes, scene.buffer);
    };
    frame();
    if (get_axis_lightList(axes)->count != 1) {
        state.SkipWithError("the light is not in effect");
        gFailed = true;
        return;
    }
    gFigures["surface." + id + ".frame_s"] = bench::iterationsThenMedian(state, frame);
    gFigures["surface." + id + ".coverage"] = scene.coverage();
}
BENCHMARK(BM_SurfaceMeshLit)->Arg(200)->Arg(500)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same device points and colormap colours straight to triangleRGB, the
// points taken from one Transform made before the frames.
void BM_RawMesh(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string id = n == 200 ? "Z4raw" : "Z5raw";
    SurfaceScene scene(n);
    if (!scene.buffer || !scene.surface) {
        state.SkipWithError("no scene");
        gFailed = true;
        return;
    }
    GOTransformResult* r = surface_Transform(scene.surface, -1, nullptr);
    const auto* p = static_cast<const PixelPoint*>(r->points);
    const auto* index = static_cast<const double*>(r->values);
    ColortablePtr table = wm_GetColortable(gf_window(scene.figure));
    const int length = get_ColortablePtr_colormap_length(table);
    const double* map = get_ColortablePtr_colormap_data(table);
    std::vector<ColorPtr> colors(static_cast<size_t>(length));
    for (int k = 0; k < length; ++k) {
        colors[static_cast<size_t>(k)] = create_ColorPtr();
        set_ColorPtr_rgb(colors[static_cast<size_t>(k)], map[k], map[length + k], map[2 * length + k]);
    }
    std::vector<RenderVertex> v(static_cast<size_t>(n) * n);
    RenderBuffer* b = scene.buffer;
    auto frame = [&] {
        scene.clear();
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = RenderVertex{std::round(p[k].x), std::round(p[k].y), p[k].depth};
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const size_t a = i + static_cast<size_t>(j) * n, c = a + 1, d = a + n, e = d + 1;
                ColorPtr color = colors[static_cast<size_t>(index[static_cast<size_t>(i) * n + j])];
                b->ops.triangleRGB(b, &v[a], &v[c], &v[e], color);
                b->ops.triangleRGB(b, &v[a], &v[d], &v[e], color);
            }
    };
    gFigures["surface." + id + ".frame_s"] = bench::iterationsThenMedian(state, frame);
    gFigures["surface." + id + ".coverage"] = scene.coverage();
    for (ColorPtr c : colors)
        destroy_ColorPtr(c);
    GO_FreeTransformResult(r);
}
BENCHMARK(BM_RawMesh)->Arg(200)->Arg(500)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    nxEnterNewArrayListContext();
    pxInitialize();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    bench::printFigures(gFigures);
    for (const char* id : {"Z4", "Z5"}) {
        const std::string ours = std::string("surface.") + id + ".frame_s";
        const std::string raw = std::string("surface.") + id + "raw.frame_s";
        if (gFigures.count(ours) && gFigures.count(raw) && gFigures[raw] > 0)
            std::printf("ratio %s surface / raw triangles (same points, same run): %.2fx\n", id,
                        gFigures[ours] / gFigures[raw]);
    }
    pxCloseAllWindows();
    pxTerminate();
    nxExitArrayListContext();
    return gFailed ? 1 : 0;
}
