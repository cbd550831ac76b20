// Row M1 of bench/run-painters: an animation frame of a 1000-point line in an
// 800-by-600 pixel figure (default axes, manual limits), the line moved by
// set(h,'YData',y) each frame followed by drawnow, in the same figure and run:
//
//   M1.xor     EraseMode xor: the set draws the line in place (the old one
//              taken away by exclusive-or, the new one drawn), drawnow finds
//              nothing to redraw;
//   M1.normal  EraseMode normal: the set invalidates the line's area and
//              drawnow redraws it (the anchor).
//
// The y values cycle through 16 phases of a sine. Each figure is the median
// of the timed frames after a warm-up. After the runs it prints one
// "figure KEY VALUE" line per figure (seconds) and the ratio row.
//
// Run on one core: taskset -c 2 build/bin/bench_painters_animate
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ws.h"

namespace {

constexpr size_t kPoints = 1000;
constexpr int kPhases = 16;

std::map<std::string, double> gFigures;
bool gFailed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

nxArray* row(const std::vector<double>& v)
{
    nxArray* a = nxCreateDoubleMatrix(1, v.size());
    std::copy(v.begin(), v.end(), nxGetPr(a));
    return a;
}

nxArray* numbers(std::initializer_list<double> v) { return row(std::vector<double>(v)); }

void drawnow()
{
    nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
}

struct Scene {
    GObject* figure = nullptr;
    GObject* line = nullptr;
    std::vector<nxArray*> phases;   // the YData of each frame
};

Scene makeScene()
{
    static bool started = [] {
        pxInitialize();
        return true;
    }();
    (void)started;
    Scene s;
    nxArray* fargs[6] = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateString("Position"),
                         numbers({50, 50, 800, 600}),   nxCreateString("Color"), numbers({1, 1, 1})};
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 6, fargs);
    s.figure = handle2pointer(nxGetScalar(out[0]));
    nxDestroyArray(out[0]);
    for (nxArray* a : fargs)
        nxDestroyArray(a);
    std::vector<double> x(kPoints);
    for (size_t i = 0; i < kPoints; ++i)
        x[i] = static_cast<double>(i + 1);
    for (int k = 0; k < kPhases; ++k) {
        std::vector<double> y(kPoints);
        for (size_t i = 0; i < kPoints; ++i)
            y[i] = std::sin(2 * M_PI * (static_cast<double>(i) / 250.0 + k / static_cast<double>(kPhases)));
        s.phases.push_back(row(y));
    }
    nxArray* args[2] = {row(x), nxDuplicateArray(s.phases[0])};
    nxArray* l[1] = {nullptr};
    nxCallGateway(pxLine, 1, l, 2, args);
    s.line = l[0] ? handle2pointer(nxGetScalar(l[0])) : nullptr;
    if (l[0])
        nxDestroyArray(l[0]);
    for (nxArray* a : args)
        nxDestroyArray(a);
    if (GObject* axes = s.line ? goParentObject(s.line) : nullptr) {
        nxArray* xl = numbers({1, static_cast<double>(kPoints)});
        nxArray* yl = numbers({-1.5, 1.5});
        GO_Set(axes, "XLim", xl);
        GO_Set(axes, "YLim", yl);
        nxDestroyArray(xl);
        nxDestroyArray(yl);
    }
    return s;
}

// The median time of one frame: set YData to the next phase, then drawnow.
double animate(benchmark::State& state, Scene& s, const char* eraseMode)
{
    using Clock = std::chrono::steady_clock;
    nxArray* mode = nxCreateString(eraseMode);
    GO_Set(s.line, "EraseMode", mode);
    nxDestroyArray(mode);
    drawnow();
    int k = 0;
    WindowRecord* w = gf_window(s.figure);
    bool inPlace = true;
    auto frame = [&] {
        k = (k + 1) % kPhases;
        GO_Set(s.line, "YData", s.phases[static_cast<size_t>(k)]);
        inPlace = inPlace && !gf_ExposePending(w);
        drawnow();
    };
    for (int i = 0; i < kPhases; ++i)
        frame();   // warm-up: one full cycle
    std::vector<double> times;
    auto once = [&] {
        const auto t0 = Clock::now();
        frame();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        const double dt = once();
        state.SetIterationTime(dt);
        times.push_back(dt);
    }
    while (times.size() < 5)
        times.push_back(once());
    // The frame must show the line: a coloured pixel in most columns of the
    // plot box (about x 104 to 720).
    int columns = 0;
    for (int x = 110; x < 715; ++x) {
        bool coloured = false;
        for (int y = 40; y < 560 && !coloured; ++y) {
            const long p = redrawSurfacePixel(w, x, y);
            coloured = p >= 0 && ((p >> 16) & 255) != ((p >> 8) & 255);
        }
        columns += coloured;
    }
    if (columns < 500) {
        state.SkipWithError("the frame does not show the line");
        gFailed = true;
    }
    // The xor frames must be drawn in place, the normal ones through a redraw.
    const bool wantInPlace = std::string(eraseMode) == "xor";
    if (inPlace != wantInPlace) {
        state.SkipWithError(wantInPlace ? "the xor set left an expose pending" : "the normal set drew in place");
        gFailed = true;
    }
    return median(times);
}

Scene& scene()
{
    static Scene s = makeScene();
    return s;
}

void BM_AnimateLine(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.figure || !s.line || !gf_window(s.figure)) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    const bool xorMode = state.range(0) != 0;
    gFigures[xorMode ? "M1.xor.frame_s" : "M1.normal.frame_s"] = animate(state, s, xorMode ? "xor" : "normal");
}
BENCHMARK(BM_AnimateLine)->Arg(1)->Arg(0)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenWithoutDisplay();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    for (const auto& [key, value] : gFigures)
        std::printf("figure %s %.9g\n", key.c_str(), value);
    const auto x = gFigures.find("M1.xor.frame_s"), n = gFigures.find("M1.normal.frame_s");
    if (x != gFigures.end() && n != gFigures.end())
        std::printf("M1 xor in place %9.3f ms against normal + drawnow %9.3f ms: ratio %.2f (must be below 1)\n",
                    x->second * 1e3, n->second * 1e3, n->second > 0 ? x->second / n->second : 0.0);
    return gFailed ? 1 : 0;
}
