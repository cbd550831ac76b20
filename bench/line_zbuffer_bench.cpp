// The anchors' 1e5-vertex random walk drawn through a line object into an
// 800 x 600 true-colour render buffer at 1 pixel per point: the axes fills
// the figure and its limits put data (x, y) on pixel (x, 599 - y), LineWidth 1
// (1 pixel), Clipping off. A frame is the clear, the line's Transform (data to
// pixels) and its ZbufferRender. Beside it, in the same run, the same device
// points fed straight to lineRGB (the raw walk), so that the ratio is what the
// line object adds; and the line with an "o" marker of size 6 (red face) at
// every vertex. bench/run-zbuffer sets the figures beside the raw walk of
// bench_zbuffer (Z9) and its slot-level markers.
//
// Figures (after the runs, "figure KEY VALUE"): line.Z9.1e5.frame_s,
// line.Z9raw.1e5.frame_s, line.o6.1e5.frame_s. Each is the median of the
// per-frame times (one warm-up frame, at least five frames and 0.7 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "bench/anchors/frame_timing.h"
#include "bench/bench_common.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "plot/line.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kPoints = 100000;
std::map<std::string, double> gFigures;
bool gFailed = false;

struct LineScene : bench::ZbufferFigure {
    GObject* line = nullptr;

    explicit LineScene(bool markers) : ZbufferFigure(kWidth, kHeight)
    {
        bench::setProperty(axes, "XLim", bench::rowOf({0, kWidth - 1}));
        bench::setProperty(axes, "YLim", bench::rowOf({0, kHeight - 1}));
        const std::vector<float> xy = anchor::randomWalk(kPoints);
        std::vector<double> x(kPoints), y(kPoints);
        for (size_t i = 0; i < kPoints; ++i) {
            x[i] = xy[2 * i];
            y[i] = kHeight - 1 - xy[2 * i + 1];
        }
        nxArray* args[2] = {bench::rowOf(x), bench::rowOf(y)};
        nxArray* l[1] = {nullptr};
        nxCallGateway(pxLine, 1, l, 2, args);
        line = handle2pointer(nxGetScalar(l[0]));
        nxDestroyArray(l[0]);
        for (nxArray* a : args)
            nxDestroyArray(a);
        bench::setProperty(line, "Clipping", nxCreateString("off"));
        bench::setProperty(line, "LineWidth", bench::rowOf({1}));
        bench::setProperty(line, "Color", bench::rowOf({0, 0, 0}));
        if (markers) {
            bench::setProperty(line, "Marker", nxCreateString("o"));
            bench::setProperty(line, "MarkerFaceColor", bench::rowOf({1, 0, 0}));
        }
    }
};

template <typename Frame>
void run(benchmark::State& state, const std::string& key, Frame frame)
{
    gFigures[key] = bench::iterationsThenMedian(state, frame);
}

// Form 0: the line object; 1: the same with "o" markers.
void BM_LineObject(benchmark::State& state)
{
    const bool markers = state.range(0) == 1;
    LineScene scene(markers);
    if (!scene.buffer || !scene.line) {
        state.SkipWithError("no scene");
        gFailed = true;
        return;
    }
    run(state, markers ? "line.o6.1e5.frame_s" : "line.Z9.1e5.frame_s", [&] {
        scene.clear();
        GOTransformResult* r = curve_Transform(scene.line, -1, nullptr);
        curve_ZbufferRender(scene.line, r, scene.buffer);
        GO_FreeTransformResult(r);
    });
}
BENCHMARK(BM_LineObject)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The device points of one Transform made before the frames, straight to lineRGB.
void BM_RawWalk(benchmark::State& state)
{
    LineScene scene(false);
    if (!scene.buffer || !scene.line) {
        state.SkipWithError("no scene");
        gFailed = true;
        return;
    }
    GOTransformResult* r = curve_Transform(scene.line, -1, nullptr);
    const int n = ggo_subobjcount(scene.line);
    const auto* p = static_cast<const PixelPoint*>(r->points);
    std::vector<RenderVertex> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        v[static_cast<size_t>(k)] = RenderVertex{p[k].x, p[k].y, p[k].depth};
    RenderBuffer* b = scene.buffer;
    ColorPtr ink = get_curve_Color(scene.line);
    run(state, "line.Z9raw.1e5.frame_s", [&] {
        scene.clear();
        b->ops.resetDashPhase(b);
        for (size_t k = 0; k + 1 < v.size(); ++k)
            b->ops.lineRGB(b, &v[k], &v[k + 1], ink, 1);
    });
    GO_FreeTransformResult(r);
}
BENCHMARK(BM_RawWalk)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wsSetScreenPixelsPerInchForTest(72);   // 1 pixel per point, read at start-up
    nxEnterNewArrayListContext();
    pxInitialize();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    bench::printFigures(gFigures);
    if (gFigures["line.Z9raw.1e5.frame_s"] > 0)
        std::printf("ratio line object / raw lineRGB (same points, same run): %.2fx\n",
                    gFigures["line.Z9.1e5.frame_s"] / gFigures["line.Z9raw.1e5.frame_s"]);
    pxCloseAllWindows();
    pxTerminate();
    nxExitArrayListContext();
    return gFailed ? 1 : 0;
}
