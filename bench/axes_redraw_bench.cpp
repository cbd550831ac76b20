// The painters redraw of an empty axes into the back buffer: an 800-by-600
// pixel figure with one axes, in the 2-D view and in the 3-D view [-37.5 30].
// A frame is the whole redraw (the drawable added to the update region, then
// the figure's painters Render: erase, the axes' background, decorations and
// labels). Each figure is the median of at least 5 frames after a warm-up
// frame, printed beside the same redraw by the plotting library of
// bench/anchors/mpl_empty_axes.py, run by this program in the same run, as a
// ratio (ours / anchor). There is no goal of its own.
//
// Run on one core: taskset -c 2 build/bin/bench_axes_redraw
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "axes/axes_renderdata.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

std::map<std::string, double> gOurs;      // median seconds per frame
bool gFailed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

GObject* newFigureWithAxes(bool threeD)
{
    nxCallContext ctx;
    nxArray* fargs[4] = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateString("Position"),
                         nxCreateDoubleMatrix(1, 4)};
    const double position[4] = {50, 50, 800, 600};
    std::copy(position, position + 4, nxGetPr(fargs[3]));
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 4, fargs);
    GObject* figure = handle2pointer(nxGetScalar(out[0]));
    nxArray* aout[1] = {nullptr};
    pxAxes(1, aout, 0, nullptr);
    GObject* axes = handle2pointer(nxGetScalar(aout[0]));
    if (threeD) {
        nxArray* view = nxCreateDoubleMatrix(1, 2);
        nxGetPr(view)[0] = -37.5;
        nxGetPr(view)[1] = 30;
        GO_Set(axes, "View", view);
    }
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
    return figure;
}

void redraw(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const Rect d = wm_GetDrawableRect(w);
    gf_AddUpdateRect(figure, Rect{0, 0, d.bottom - d.top + 1, d.right - d.left + 1});
    figure_Render(figure, 0, nullptr, 0);
}

// One library for the run, one figure per case, made at its first use (the
// benchmark library calls a case more than once).
GObject* caseFigure(bool threeD)
{
    static bool started = [] {
        pxInitialize();
        return true;
    }();
    (void)started;
    static GObject* figures[2] = {nullptr, nullptr};
    GObject*& f = figures[threeD ? 1 : 0];
    if (!f)
        f = newFigureWithAxes(threeD);
    return f;
}

void BM_EmptyAxesRedraw(benchmark::State& state, bool threeD)
{
    GObject* figure = caseFigure(threeD);
    if (!figure || !gf_window(figure)) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    using Clock = std::chrono::steady_clock;
    redraw(figure);   // warm-up
    // The frame must show the axes: its Y axis line on the plot box's left
    // column differs from the figure's colour in the window's corner.
    GObject* axes = get_figure_CurrentAxisDontCreate(figure);
    const Rect box = axes ? get_axis_ard(axes)->plotBox : Rect{0, 0, 0, 0};
    WindowRecord* w = gf_window(figure);
    if (redrawSurfacePixel(w, box.left, (box.top + box.bottom) / 2) == redrawSurfacePixel(w, 1, 1)) {
        state.SkipWithError("the redraw shows no axes");
        gFailed = true;
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        redraw(figure);
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        times.push_back(dt);
    }
    while (times.size() < 5) {
        const auto t0 = Clock::now();
        redraw(figure);
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double m = median(times);
    state.counters["median_frame_us"] = m * 1e6;
    gOurs[threeD ? "empty_3d" : "empty_2d"] = m;
}

BENCHMARK_CAPTURE(BM_EmptyAxesRedraw, empty_2d, false)->UseManualTime()->MinTime(0.5);
BENCHMARK_CAPTURE(BM_EmptyAxesRedraw, empty_3d, true)->UseManualTime()->MinTime(0.5);

// The anchor's medians, by case name; empty when it cannot run.
std::map<std::string, double> runAnchor()
{
    std::map<std::string, double> anchor;
    // The interpreter of the system's packages (scripts/setup-deps --bench
    // installs the plotting library there), else the first on the path.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command =
        std::string(python) + " " + TQPX_SOURCE_DIR "/bench/anchors/mpl_empty_axes.py 11 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return anchor;
    char name[64];
    double seconds = 0;
    while (std::fscanf(p, " anchor %63s %lf", name, &seconds) == 2)
        anchor[name] = seconds;
    pclose(p);
    return anchor;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::map<std::string, double> anchor = runAnchor();
    for (const auto& [name, ours] : gOurs) {
        auto it = anchor.find(name);
        if (it == anchor.end() || it->second <= 0) {
            std::printf("figure %s ours %.3f ms anchor unavailable (scripts/setup-deps --bench)\n", name.c_str(),
                        ours * 1e3);
            continue;
        }
        std::printf("figure %s ours %.3f ms anchor %.3f ms ratio %.3f\n", name.c_str(), ours * 1e3,
                    it->second * 1e3, ours / it->second);
    }
    return gFailed ? 1 : 0;
}
