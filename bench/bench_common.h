// Shared by the benchmark programs that print their own rows after the runs:
// running the registered benchmarks, timing calls, the ratio rows (ours beside
// an anchor measured in the same run), the 64-entry colour table of the
// Z-buffer scenes, a stand-in lighting model of one infinite light, the
// figures of the painters redraws (a pixel-sized figure, the whole redraw,
// median frames) and the outside anchor programs they run (the plotting
// library's scripts and gnuplot's).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/anchors/frame_timing.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_lighting.h"

namespace bench {

// Programs that open windows: offscreen when there is no display.
inline void offscreenWithoutDisplay()
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Runs every registered benchmark (through the reporter when given); false
// when the command line holds arguments the library does not know.
inline bool runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

// The mean wall time of one call of f over the benchmark's iterations.
template <class F>
double perCall(benchmark::State& state, F f)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    long n = 0;
    for (auto _ : state) {
        f();
        ++n;
    }
    return n ? std::chrono::duration<double>(Clock::now() - t0).count() / n : 0;
}

// One row without a goal: two times in seconds, printed in ms, and their ratio.
inline void printRatio(const char* what, double value, const char* anchorName, double anchor, int width = 34)
{
    std::printf("%-*s %9.3f ms against %-*s %9.3f ms: ratio %.2f (no goal)\n", width, what, value * 1e3, width,
                anchorName, anchor * 1e3, anchor > 0 ? value / anchor : 0.0);
}

// Collects the real time per iteration of every run, by benchmark name (a
// "/min_time:..." suffix dropped), for the ratio rows after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;   // nanoseconds per iteration
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0)
                times[r.benchmark_name().substr(0, r.benchmark_name().find("/min_time"))] =
                    r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
    }

    // One row: the run OURS beside the run ANCHOR, their times and ratio.
    void ratio(const char* what, const char* ours, const char* anchor, int width = 48) const
    {
        auto a = times.find(ours), b = times.find(anchor);
        if (a == times.end() || b == times.end() || b->second <= 0) {
            std::printf("%-*s  not run\n", width, what);
            return;
        }
        std::printf("%-*s  %12.3f ms  %12.3f ms  ratio %.2f\n", width, what, a->second / 1e6, b->second / 1e6,
                    a->second / b->second);
    }
};

// The colour table of the Z-buffer scenes: 64 entries, entry i =
// (i / 63, 1 - i / 63, 0.5). Made once, kept for the program's life.
inline ColortablePtr colortable64()
{
    static ColortablePtr t = [] {
        ColortablePtr c = create_ColortablePtr();
        std::vector<double> map(3 * 64);
        for (int i = 0; i < 64; ++i) {
            map[i] = i / 63.0;
            map[64 + i] = 1 - i / 63.0;
            map[128 + i] = 0.5;
        }
        set_ColortablePtr_colormap_data(c, map.data(), 64);
        return c;
    }();
    return t;
}

// A stand-in lighting model of the same work as one infinite light along
// (0.3, 0.4, 0.866) with the viewer along z: normalise, the diffuse dot
// product, the specular power. Installed with zbSetLightingModelForTest.
inline void oneLightTerms(const double* n, double& diffuse, double& specular)
{
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0)) {
        diffuse = specular = 0;
        return;
    }
    const double l[3] = {0.3, 0.4, 0.866}, h[3] = {0.155, 0.207, 0.966};
    const double nl = (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / len;
    const double nh = (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / len;
    diffuse = nl > 0 ? 0.6 * nl : 0;
    specular = nh > 0 ? 0.9 * std::pow(nh, 10) : 0;
}
inline void oneLightColor(LitColor* out, const double* c, const double* n, const double*, LightingMaterial*,
                          LightingViewer*, LightList*)
{
    double d, s;
    oneLightTerms(n, d, s);
    *out = LitColor{std::min(1.0, c[0] * (0.3 + d) + s), std::min(1.0, c[1] * (0.3 + d) + s),
                    std::min(1.0, c[2] * (0.3 + d) + s), 0};
}
inline void oneLightIntensities(double* d, double* s, const double* n, const double*, LightingMaterial*,
                                LightingViewer*, LightList*)
{
    double dd, ss;
    oneLightTerms(n, dd, ss);
    for (int k = 0; k < 3; ++k)
        d[k] = 0.3 + dd, s[k] = ss;
}

// ---- host values ----------------------------------------------------------------------

// A 1-by-n double row of the values.
inline nxArray* rowOf(const std::vector<double>& v)
{
    nxArray* a = nxCreateDoubleMatrix(1, v.size());
    std::copy(v.begin(), v.end(), nxGetPr(a));
    return a;
}

// Sets the property and destroys the value.
inline void setProperty(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

// ---- the Z-buffer scenes ---------------------------------------------------------------------

// A figure of width x height pixels at (20, 20) whose default axes fills it,
// and a true-colour render buffer of the same size on its window, cleared to
// white. The scenes add their objects.
struct ZbufferFigure {
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    RenderBuffer* buffer = nullptr;
    ColorPtr background = nullptr;

    ZbufferFigure(int width, int height)
    {
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        figure = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        setProperty(figure, "Position", rowOf({20, 20, static_cast<double>(width), static_cast<double>(height)}));
        axes = get_default_parent_axes();
        setProperty(axes, "Position", rowOf({0, 0, 1, 1}));
        WindowRecord* w = gf_window(figure);
        buffer = CreateRgbRenderBuffer(width, height, wm_GetColortable(w));
        if (buffer)
            buffer->window = w;
        background = create_ColorPtr();
        set_ColorPtr_rgb(background, 1, 1, 1);
    }
    ZbufferFigure(const ZbufferFigure&) = delete;
    ZbufferFigure& operator=(const ZbufferFigure&) = delete;
    ~ZbufferFigure()
    {
        if (buffer)
            buffer->ops.destroy(buffer);
        destroy_ColorPtr(background);
        HO_Delete(figure);
    }
    void clear()
    {
        buffer->ops.clearColor(buffer, background);
        buffer->ops.clearDepth(buffer);
    }
};

// ---- the painters redraws -----------------------------------------------------------------

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// once() (answering the seconds it timed) once to warm up, then once per
// iteration (the benchmark's manual time) and at least 5 times: the median.
template <class F>
double medianTimed(benchmark::State& state, F once)
{
    once();
    std::vector<double> times;
    for (auto _ : state) {
        const double dt = once();
        state.SetIterationTime(dt);
        times.push_back(dt);
    }
    while (times.size() < 5)
        times.push_back(once());
    return median(times);
}

// The seconds one call of f takes.
template <class F>
double timed(F&& f)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// medianTimed of whole frames.
template <class F>
double medianFrame(benchmark::State& state, F frame)
{
    return medianTimed(state, [&] { return timed(frame); });
}

// The benchmark's iterations with their manual time, then the figure: the
// median of anchor::medianFrameSeconds (a warm-up frame, then at least 5
// frames and 0.7 s).
template <class F>
double iterationsThenMedian(benchmark::State& state, F frame)
{
    for (auto _ : state)
        state.SetIterationTime(timed(frame));
    return anchor::medianFrameSeconds(frame);
}

// Frames of several kinds taken in turn (one warm-up round, then rounds of
// one frame of each kind), so that drift in the machine's load touches all
// alike: the median seconds of each kind.
inline std::vector<double> alternatingMedians(const std::vector<std::function<void()>>& frames, int rounds)
{
    std::vector<std::vector<double>> times(frames.size());
    for (int r = 0; r <= std::max(rounds, 5); ++r)
        for (size_t k = 0; k < frames.size(); ++k) {
            const double dt = timed(frames[k]);
            if (r > 0)
                times[k].push_back(dt);
        }
    std::vector<double> medians;
    for (const auto& t : times)
        medians.push_back(median(t));
    return medians;
}

// The library, started once for the program.
inline void startLibrary()
{
    static bool started = [] {
        pxInitialize();
        return true;
    }();
    (void)started;
}

// A figure of width x height pixels at (50, 50), with more property pairs.
inline GObject* pixelFigure(int width, int height, const std::vector<std::pair<const char*, const char*>>& more = {})
{
    startLibrary();
    std::vector<nxArray*> args = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateString("Position"),
                                  rowOf({50, 50, static_cast<double>(width), static_cast<double>(height)})};
    for (const auto& [name, value] : more) {
        args.push_back(nxCreateString(name));
        args.push_back(nxCreateString(value));
    }
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, static_cast<int>(args.size()), args.data());
    GObject* figure = out[0] ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    if (out[0])
        nxDestroyArray(out[0]);
    for (nxArray* a : args)
        nxDestroyArray(a);
    return figure;
}

// Lets the window system deliver what is pending (a new or deleted window's events).
inline void settleWindows()
{
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
}

// The whole painters redraw into the back buffer: the drawable added to the
// update region, then the figure's Render.
inline void redrawWhole(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const Rect d = wm_GetDrawableRect(w);
    gf_AddUpdateRect(figure, Rect{0, 0, d.bottom - d.top + 1, d.right - d.left + 1});
    figure_Render(figure, 0, nullptr, 0);
}

// Every figure as "figure KEY VALUE", the lines bench/run-painters reads.
inline void printFigures(const std::map<std::string, double>& figures)
{
    for (const auto& [key, value] : figures)
        std::printf("figure %s %.9g\n", key.c_str(), value);
}

// Runs the registered benchmarks, then (unless TQPX_BENCH_NO_ANCHOR is set)
// the outside anchors, and prints the figures: the program's status (1 when
// its own benchmark failed or the command line is wrong).
inline int runAndPrint(int argc, char** argv, std::map<std::string, double>& figures, const bool& failed,
                       const std::function<void()>& anchors = {})
{
    offscreenWithoutDisplay();
    if (!runBenchmarks(argc, argv))
        return 1;
    if (anchors && !std::getenv("TQPX_BENCH_NO_ANCHOR"))
        anchors();
    printFigures(figures);
    return failed ? 1 : 0;
}

// ---- outside anchors ------------------------------------------------------------------------

// Runs the plotting library's script (a path below the source tree's
// bench/anchors/) with its arguments under the system's interpreter
// (scripts/setup-deps --bench installs the library there), else the first on
// the path, and adds its "anchor KEY SECONDS" lines to figures; none when it
// cannot run.
inline void runPlottingAnchor(const std::string& script, const std::string& arguments,
                              std::map<std::string, double>& figures)
{
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " " + script + " " + arguments + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return;
    char key[64];
    double seconds = 0;
    while (std::fscanf(p, " anchor %63s %lf", key, &seconds) == 2)
        figures[key] = seconds;
    pclose(p);
}

// Runs a gnuplot anchor script (gnuplot -c SCRIPT ARGUMENTS) that prints
// "sample plot SECONDS" and "sample empty SECONDS" lines: the median plot net
// of the median empty plot, or -1 when gnuplot is missing or printed no samples.
inline double runGnuplotAnchor(const std::string& script, const std::string& arguments)
{
    const char* gnuplot = access("/usr/bin/gnuplot", X_OK) == 0 ? "/usr/bin/gnuplot" : "gnuplot";
    const std::string command = std::string(gnuplot) + " -c " + script + " " + arguments + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    std::vector<double> plot, empty;
    char kind[16];
    double seconds = 0;
    while (std::fscanf(p, " sample %15s %lf", kind, &seconds) == 2)
        (std::string(kind) == "plot" ? plot : empty).push_back(seconds);
    pclose(p);
    if (plot.empty() || empty.empty())
        return -1;
    return std::max(0.0, median(plot) - median(empty));
}

} // namespace bench
