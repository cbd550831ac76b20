// Shared by the benchmark programs that print their own rows after the runs:
// running the registered benchmarks, timing calls, the ratio rows (ours beside
// an anchor measured in the same run), the 64-entry colour table of the
// Z-buffer scenes, and a stand-in lighting model of one infinite light.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

} // namespace bench
