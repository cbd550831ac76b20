// The plot commands run as host code through the interpreter, in-process, as
// the script tests run it. Each figure is the median of at least 5 runs after
// a warm-up run, printed beside its anchor (bench/anchors/mpl_plot.py, run by
// this program in the same run: the plotting library's Agg canvas, an 8-by-6
// inch figure at 100 dots per inch) with the ratio (ours / anchor).
//
//   H1  1e4 lines: one call plot(Y) with a 2-by-1e4 Y, and a host loop of 1e4
//       line calls; each timed for its creation, then for the first drawnow.
//       Must: creation under 1 s in both forms.
//   H2  a 1e6-point random walk (cumulative sum of standard normal steps, a
//       fixed seed): plot(x, y) alone (the worker's cost, no anchor); cold
//       (figure; plot(x, y); drawnow) against the anchor's cold figure with
//       path simplification on and off; the redraw of that figure against the
//       anchor's redraw.
//
// Run on one core: bench/run-plot (taskset), or taskset -c 2 build/bin/bench_plot
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_common.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "host/interp.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "platform/nx.h"
#include "platform/wm/window.h"

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, double> gOurs;   // median seconds, by row name
bool gFailed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Host {
    numora::Interpreter in;
    Host()
    {
        in.installHooks();
        pxInitialize();
        // H1's data and H2's walk (a fixed seed).
        nxCallContext ctx;
        nxArray* y = nxCreateDoubleMatrix(2, 10000);
        for (size_t k = 0; k < 20000; ++k)
            nxGetPr(y)[k] = static_cast<double>((k * 7919) % 1000) / 1000.0;
        in.setVariable("bench_Y", y);
        std::mt19937_64 rng(12345);
        std::normal_distribution<double> step(0.0, 1.0);
        nxArray* wx = nxCreateDoubleMatrix(1, 1000000);
        nxArray* wy = nxCreateDoubleMatrix(1, 1000000);
        double sum = 0;
        for (size_t k = 0; k < 1000000; ++k) {
            sum += step(rng);
            nxGetPr(wx)[k] = static_cast<double>(k + 1);
            nxGetPr(wy)[k] = sum;
        }
        in.setVariable("bench_x", wx);
        in.setVariable("bench_y", wy);
        run("bench_x2 = [1; 2];");
    }
    void run(const std::string& code)
    {
        nxCallContext ctx;
        in.runText(code);
    }
    double timed(const std::string& code)
    {
        const auto t0 = Clock::now();
        run(code);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

Host& host()
{
    static Host h;
    return h;
}

const char* kNewFigure = "bench_f = figure('Units', 'pixels', 'Position', [50 50 800 600]);";
const char* kClose = "delete(bench_f);";

// Runs body once as a warm-up, then once per iteration and at least 5 times;
// body returns the seconds of each timed part.
template <class Body>
void runCase(benchmark::State& state, const std::vector<std::string>& names, Body body)
{
    std::vector<std::vector<double>> times(names.size());
    try {
        body();
        for (auto _ : state) {
            std::vector<double> t = body();
            double total = 0;
            for (size_t k = 0; k < t.size(); ++k) {
                times[k].push_back(t[k]);
                total += t[k];
            }
            state.SetIterationTime(total);
        }
        while (times[0].size() < 5) {
            std::vector<double> t = body();
            for (size_t k = 0; k < t.size(); ++k)
                times[k].push_back(t[k]);
        }
    } catch (const nxError& e) {
        state.SkipWithError(e.what());
        gFailed = true;
        return;
    }
    for (size_t k = 0; k < names.size(); ++k) {
        gOurs[names[k]] = median(times[k]);
        state.counters[names[k] + "_ms"] = gOurs[names[k]] * 1e3;
    }
}

void BM_H1_PlotMatrix(benchmark::State& state)
{
    Host& h = host();
    runCase(state, {"h1_plot_create", "h1_plot_draw"}, [&] {
        h.run(kNewFigure);
        const double create = h.timed("plot(bench_Y);");
        const double draw = h.timed("drawnow;");
        h.run(kClose);
        return std::vector<double>{create, draw};
    });
}

void BM_H1_LineLoop(benchmark::State& state)
{
    Host& h = host();
    runCase(state, {"h1_loop_create", "h1_loop_draw"}, [&] {
        h.run(kNewFigure);
        const double create = h.timed("for bench_k = 1:10000, line(bench_x2, bench_Y(:, bench_k)); end");
        const double draw = h.timed("drawnow;");
        h.run(kClose);
        return std::vector<double>{create, draw};
    });
}

void BM_H2_WorkerOnly(benchmark::State& state)
{
    Host& h = host();
    h.run(kNewFigure);
    runCase(state, {"h2_worker"}, [&] {
        const double t = h.timed("bench_h = plot(bench_x, bench_y);");
        h.run("delete(bench_h);");
        return std::vector<double>{t};
    });
    h.run(kClose);
}

void BM_H2_Cold(benchmark::State& state)
{
    Host& h = host();
    runCase(state, {"h2_cold"}, [&] {
        const double t = h.timed(std::string(kNewFigure) + " plot(bench_x, bench_y); drawnow;");
        h.run(kClose);
        return std::vector<double>{t};
    });
}

// The whole figure drawn again, unchanged: the drawable added to the update
// region, then the figure's painters Render.
void redraw(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const Rect d = wm_GetDrawableRect(w);
    gf_AddUpdateRect(figure, Rect{0, 0, d.bottom - d.top + 1, d.right - d.left + 1});
    figure_Render(figure, 0, nullptr, 0);
}

void BM_H2_Redraw(benchmark::State& state)
{
    Host& h = host();
    h.run(std::string(kNewFigure) + " plot(bench_x, bench_y); drawnow;");
    GObject* figure = handle2pointer(nxGetScalar(h.in.variable("bench_f")));
    if (!figure || !gf_window(figure)) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    runCase(state, {"h2_redraw"}, [&] {
        const auto t0 = Clock::now();
        redraw(figure);
        return std::vector<double>{std::chrono::duration<double>(Clock::now() - t0).count()};
    });
    h.run(kClose);
}

BENCHMARK(BM_H1_PlotMatrix)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H1_LineLoop)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H2_WorkerOnly)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H2_Cold)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H2_Redraw)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// The anchor's medians by row name; empty when it cannot run.
std::map<std::string, double> runAnchor()
{
    std::map<std::string, double> anchor;
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string command =
            std::string(python) + " " + TQPX_SOURCE_DIR "/bench/anchors/mpl_plot.py 5 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            continue;
        char name[64];
        double seconds = 0;
        while (std::fscanf(p, " anchor %63s %lf", name, &seconds) == 2)
            anchor[name] = seconds;
        pclose(p);
        if (!anchor.empty())
            break;
    }
    return anchor;
}

struct Row {
    const char* id;
    const char* ours;
    const char* anchor;   // null: reported with no anchor
    const char* goal;
};

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenWithoutDisplay();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    const std::map<std::string, double> anchor = runAnchor();
    const Row rows[] = {
        {"H1 plot(Y) create", "h1_plot_create", "h1_plot_create", "must < 1 s"},
        {"H1 plot(Y) first drawnow", "h1_plot_draw", "h1_plot_draw", "(goal from these figures)"},
        {"H1 1e4 line calls create", "h1_loop_create", "h1_loop_create", "must < 1 s"},
        {"H1 1e4 line calls first drawnow", "h1_loop_draw", "h1_loop_draw", "(goal from these figures)"},
        {"H2 plot(x, y) worker only", "h2_worker", nullptr, "(reported)"},
        {"H2 cold vs simplified", "h2_cold", "h2_cold_simplified", "must <= 1, target <= 0.5"},
        {"H2 cold vs unsimplified", "h2_cold", "h2_cold_unsimplified", "(reported)"},
        {"H2 redraw vs unsimplified", "h2_redraw", "h2_redraw_unsimplified", "must <= 0.5"},
        {"H2 redraw vs simplified", "h2_redraw", "h2_redraw_simplified", "target <= 0.6"},
        {"H2 redraw vs gnuplot-libgd", "h2_redraw", "h2_redraw_gnuplot", "must <= 1"},
    };
    std::printf("\n%-34s %12s %12s %8s  %s\n", "row", "ours ms", "anchor ms", "ratio", "goal");
    for (const Row& r : rows) {
        auto o = gOurs.find(r.ours);
        if (o == gOurs.end()) {
            std::printf("%-34s  not run\n", r.id);
            continue;
        }
        if (!r.anchor) {
            std::printf("%-34s %12.3f %12s %8s  %s\n", r.id, o->second * 1e3, "-", "-", r.goal);
            continue;
        }
        auto a = anchor.find(r.anchor);
        if (a == anchor.end() || a->second <= 0) {
            std::printf("%-34s %12.3f %12s %8s  %s\n", r.id, o->second * 1e3, "anchor missing", "-", r.goal);
            continue;
        }
        std::printf("%-34s %12.3f %12.3f %8.3f  %s\n", r.id, o->second * 1e3, a->second * 1e3, o->second / a->second,
                    r.goal);
    }
    for (const char* must : {"h1_plot_create", "h1_loop_create"}) {
        auto o = gOurs.find(must);
        if (o != gOurs.end() && o->second >= 1.0)
            std::printf("MUST FAILED: %s takes %.3f s (must be under 1 s)\n", must, o->second);
    }
    return gFailed ? 1 : 0;
}
