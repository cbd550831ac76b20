// The software Z-buffer's speed figures, each a frame of an 800 x 600 render
// buffer. bench/run-zbuffer runs this beside the anchor programs and sets each
// figure against its anchor. After the runs the program prints one line per
// figure, "figure KEY VALUE", KEY naming the goal it serves:
//   Z1.px_per_s        clearColor + clearDepth, true colour (pixels per second);
//   Z11clear.px_per_s  the same, indexed.
// Each figure is the median of the per-frame times of the final run (one
// warm-up frame first, runs of at least 0.7 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;

std::map<std::string, double> gFigures;

// A figure window with a colour table of 64 colormap entries, the fixed
// colours black and white, and one buffer of the kind asked for.
class Scene {
public:
    explicit Scene(int kind)
    {
        nxEnterNewArrayListContext();
        fTable = create_ColortablePtr();
        std::vector<double> map(3 * 64);
        for (int i = 0; i < 64; ++i) {
            map[i] = i / 63.0;
            map[64 + i] = 1.0 - i / 63.0;
            map[128 + i] = 0.5;
        }
        set_ColortablePtr_colormap_data(fTable, map.data(), 64);
        fWindow = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
        wm_InstallColortable(fWindow, fTable);
        for (int i = 0; i < 2; ++i) {
            fFixed[i] = create_ColorPtr();
            set_ColorPtr_rgb(fFixed[i], i, i, i);
        }
        wm_AllocateFixedColors(fWindow, fFixed, 2);
        fBackground = fFixed[1];
        buffer = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(kWidth, kHeight, fTable)
                                              : CreateRgbRenderBuffer(kWidth, kHeight, fTable);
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
        destroy_ColortablePtr(fTable);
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
        state.SkipWithError("no render buffer");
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

}   // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, value] : gFigures)
        std::printf("figure %s %.6g\n", key.c_str(), value);
    return 0;
}
