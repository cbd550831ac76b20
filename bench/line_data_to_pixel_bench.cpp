// gs_line_data_to_pixel on random walks (fixed seed) of 1e5 and 1e6 points
// into an 800-pixel-wide plot box, with and without thinning. Each figure is
// printed beside its anchor, measured in the same run: the plain transform of
// the same points (gs_data_to_pixel), as the ratio "vs_anchor".
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "axes/axes.h"
#include "axes/axes_pixels.h"
#include "axes/axes_transforms.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "platform/nx.h"

namespace {

// The y range travels with the points because axesFor turns it into the axes limits.
struct Walk {
    std::vector<double> x, y;
    double ymin = 0, ymax = 0;
};

// Up to 100,000 points use slot 0 and longer walks slot 1, so the two benchmarked sizes are each
// generated once. Another length in the same slot would refill it and change what earlier
// references see.
const Walk& walk(size_t n)
{
    static Walk walks[2];
    Walk& w = walks[n > 100000 ? 1 : 0];
    if (w.x.size() != n) {
        std::mt19937 random(12345);
        std::normal_distribution<double> step(0.0, 1.0);
        w.x.resize(n);
        w.y.resize(n);
        double y = 0;
        // The range starts at 0, so it includes 0 even if the walk never returns there: heights
        // 0.5 and 0.75 give 0 to 0.75.
        w.ymin = w.ymax = 0;
        for (size_t i = 0; i < n; ++i) {
            y += step(random);
            w.x[i] = static_cast<double>(i);
            w.y[i] = y;
            w.ymin = std::min(w.ymin, y);
            w.ymax = std::max(w.ymax, y);
        }
    }
    return w;
}

// An axes whose render data spans the walk in an 800 by 600 pixel position.
GObject* axesFor(const Walk& w)
{
    // The axes is created once; everything below the lambda runs on each call, because the limits
    // depend on the walk.
    static GObject* axes = [] {
        nxEnterNewArrayListContext();
        pxInitialize();
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        nxDestroyArray(out[0]);
        pxAxes(1, out, 0, nullptr);
        GObject* a = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        return a;
    }();
    AxisRenderData* rd = get_axis_ard(axes);
    rd->renderable = 1;
    // Height comes before width here: 600 high, 800 wide.
    rd->position = Rect{0, 0, 600, 800};
    // x runs from 0 to n - 1, so 100,000 points put about 125 on each pixel column and 1,000,000
    // about 1250. The walk must not be empty, as back() is read.
    const double limits[5][2] = {{0, w.x.back()}, {w.ymin, w.ymax}, {0, 1}, {0, 1}, {0, 1}};
    for (int k = 0; k < 5; ++k)
        for (int s = 0; s < 2; ++s)
            rd->renderLimits[k][s] = limits[k][s];
    compute_axis_transforms(rd->transforms);
    // Set last, once the limits and transforms are in place.
    rd->valid = 1;
    return axes;
}

// The output vector is allocated before the clock starts and reused, so only the transform is
// timed.
double secondsOfAnchor(GObject* axes, const Walk& w, int64_t iterations)
{
    std::vector<PixelPoint> out(w.x.size());
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i) {
        gs_data_to_pixel(w.x.data(), w.y.data(), nullptr, axes, out.data(), static_cast<int>(w.x.size()));
        benchmark::DoNotOptimize(out.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void lineToPixels(benchmark::State& state, bool thin)
{
    const Walk& w = walk(static_cast<size_t>(state.range(0)));
    GObject* axes = axesFor(w);
    // Read after axesFor, which prepares the render data for this walk.
    const Rect clip = get_axis_ard(axes)->plotBox;
    int kept = 0;
    nxCallContext context;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        PixelPoint* points = nullptr;
        int* indices = nullptr;
        double bounds[4];
        kept = gs_line_data_to_pixel(w.x.data(), w.y.data(), nullptr, axes, static_cast<int>(w.x.size()), &clip, thin,
                                     &points, &indices, bounds);
        benchmark::DoNotOptimize(points);
        // Each call hands back arrays that the caller frees. Doing so inside the loop stops memory
        // growing with the iterations, and its cost counts in the measured time.
        nxFree(points);
        nxFree(indices);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The anchor repeats the same number of passes, so dividing the two totals gives a per-pass
    // ratio: 0.6 s against 0.2 s is 3.
    const double anchor = secondsOfAnchor(axes, w, state.iterations());
    // The library multiplies this by the iterations and divides by the time: 1,000,000 points at 5
    // ms a pass is 2e8 per second.
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(w.x.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["kept"] = kept;
    state.counters["vs_anchor"] = anchor > 0 ? seconds / anchor : 0.0;
}

void BM_LineThinned(benchmark::State& s) { lineToPixels(s, true); }
void BM_LineUnthinned(benchmark::State& s) { lineToPixels(s, false); }

BENCHMARK(BM_LineThinned)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineUnthinned)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
