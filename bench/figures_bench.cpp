// Many hidden figures: creating, finding by Tag (findobj) and deleting 10^3,
// 10^4 and 10^5 of them, the memory 10^4 of them hold, and the close-all walk
// of shut-down over figures whose close request keeps them. Each figure is
// printed beside its anchor measured in the same run, as a ratio:
//   per-figure creation and deletion at 10^5 against 10^3 (goal: at most 1.5),
//   the memory of 10^4 hidden figures against 1 GB (goal: below 1),
//   the per-figure close-all walk at 10^4 against 10^3 (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "platform/nx.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Resident memory of the process in bytes (Linux).
double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;
    return 0.0;
}

struct Phases {
    double create = 0;    // seconds per figure
    double find = 0;      // seconds per figure searched
    double remove = 0;    // seconds per figure
    double memory = 0;    // bytes held by the figures
    double closeAll = 0;  // seconds per figure visited
};
std::map<int, Phases> gResults;

double newHiddenFigure(const char* closeRequest);
void deleteHandle(double h);

// Starts the library and makes and deletes a few figures, so that first-use
// work (class tables, the window system) is not counted in the first run.
void startOnce()
{
    static bool started = [] {
        pxInitialize();
        std::vector<double> warm;
        for (int i = 0; i < 100; ++i)
            warm.push_back(newHiddenFigure("closereq"));
        for (double h : warm)
            deleteHandle(h);
        return true;
    }();
    (void)started;
}

double newHiddenFigure(const char* closeRequest)
{
    nxCallContext ctx;
    nxArray* args[6] = {nxCreateString("Visible"), nxCreateString("off"), nxCreateString("Tag"),
                        nxCreateString("bench"), nxCreateString("CloseRequestFcn"), nxCreateString(closeRequest)};
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 6, args);
    return nxGetScalar(out[0]);
}

size_t findByTag()
{
    nxCallContext ctx;
    nxArray* args[3] = {nxCreateDoubleScalar(0), nxCreateString("Tag"), nxCreateString("bench")};
    nxArray* out[1] = {nullptr};
    pxFindobj(1, out, 3, args);
    return out[0] ? nxGetNumberOfElements(out[0]) : 0;
}

void deleteHandle(double h)
{
    nxCallContext ctx;
    nxArray* args[1] = {nxCreateDoubleScalar(h)};
    pxDeleteBuiltin(0, nullptr, 1, args);
}

// Creates, finds and deletes n hidden figures, each phase timed on its own.
void BM_HiddenFigures(benchmark::State& state)
{
    startOnce();
    const int n = static_cast<int>(state.range(0));
    Phases p;
    for (auto _ : state) {
        std::vector<double> handles;
        handles.reserve(static_cast<size_t>(n));
        const double before = residentBytes();
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i)
            handles.push_back(newHiddenFigure("closereq"));
        p.create = secondsSince(t0) / n;
        p.memory = residentBytes() - before;
        t0 = Clock::now();
        const size_t found = findByTag();
        p.find = secondsSince(t0) / n;
        if (found != static_cast<size_t>(n))
            state.SkipWithError("findobj did not find every figure");
        t0 = Clock::now();
        for (double h : handles)
            deleteHandle(h);
        p.remove = secondsSince(t0) / n;
        state.SetIterationTime(p.create * n + p.find * n + p.remove * n);
    }
    state.counters["create_us"] = p.create * 1e6;
    state.counters["find_us"] = p.find * 1e6;
    state.counters["delete_us"] = p.remove * 1e6;
    state.counters["memory_MB"] = p.memory / 1e6;
    gResults[n].create = p.create;
    gResults[n].find = p.find;
    gResults[n].remove = p.remove;
    gResults[n].memory = p.memory;
}

// The close-all walk over n hidden figures whose close request keeps them
// (an empty CloseRequestFcn): each is visited once.
void BM_CloseAllKeepsHidden(benchmark::State& state)
{
    startOnce();
    const int n = static_cast<int>(state.range(0));
    double perFigure = 0;
    for (auto _ : state) {
        std::vector<double> handles;
        for (int i = 0; i < n; ++i)
            handles.push_back(newHiddenFigure(""));
        auto t0 = Clock::now();
        {
            nxCallContext ctx;
            pxCloseAllWindows();
        }
        perFigure = secondsSince(t0) / n;
        state.SetIterationTime(perFigure * n);
        for (double h : handles)
            deleteHandle(h);
    }
    state.counters["visit_us"] = perFigure * 1e6;
    gResults[n].closeAll = perFigure;
}

BENCHMARK(BM_HiddenFigures)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseAllKeepsHidden)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRatio(const char* what, double value, double anchor, const char* unit, double scale, double goal)
{
    const double ratio = anchor > 0 ? value / anchor : 0;
    std::printf("%-48s %10.3f %s against %10.3f %s: ratio %.2f (goal at most %.2f)\n", what, value * scale, unit,
                anchor * scale, unit, ratio, goal);
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    const Phases& small = gResults[1000];
    const Phases& mid = gResults[10000];
    const Phases& large = gResults[100000];
    std::printf("\n");
    if (small.create > 0 && large.create > 0) {
        printRatio("creation per figure, 10^5 against 10^3", large.create, small.create, "us", 1e6, 1.5);
        printRatio("deletion per figure, 10^5 against 10^3", large.remove, small.remove, "us", 1e6, 1.5);
        printRatio("findobj by Tag per figure, 10^5 against 10^3", large.find, small.find, "us", 1e6, 1.5);
    }
    if (mid.memory > 0)
        printRatio("memory of 10^4 hidden figures against 1 GB", mid.memory, 1e9, "MB", 1e-6, 1.0);
    if (small.closeAll > 0 && mid.closeAll > 0)
        printRatio("close-all walk per figure, 10^4 against 10^3", mid.closeAll, small.closeAll, "us", 1e6, 1.5);
    return 0;
}
