// Movie playback on both visuals (true colour and the emulated palette):
//   loading a 20-frame 320-by-240 true-colour movie (movie with n = 0: every
//   frame made a window bitmap and shown once) against making the same 20
//   bitmaps straight from packed pixels;
//   one movieBlitFrame without sleeping (a frame time of 0) against one
//   wm_BlitTrue32 of a 320-by-240 picture.
// Each is printed beside its anchor measured in the same run, as a ratio (no goal).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/movie_play.h"
#include "host/interp.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "bench/bench_common.h"
#include "platform/nx.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

constexpr int kWidth = 320, kHeight = 240, kFrames = 20;

struct Setup {
    numora::Interpreter in;
    MovieFakeClock clock;   // playback never waits
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);

    Setup()
    {
        in.installHooks();
        pxInitialize();
        movieSetClockForTest(&clock);
        for (int i = 0; i < kWidth * kHeight; ++i)
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    void run(const std::string& code)
    {
        nxCallContext ctx;
        in.runText(code);
    }
    // A figure of the frame's size on the visual, and the movie M.
    WindowRecord* prepare(int depth)
    {
        wmSetScreenDepthForTest(depth);
        if (nxArray* old = in.variable("bench_f"))
            if (handle2pointer(nxGetScalar(old)))
                run("delete(bench_f);");
        run("bench_f = figure('Position', [50 50 320 240]); drawnow;"
            "for k = 1:20, X = rand(240, 320, 3); bench_M(k) = im2frame(X); end");
        return gf_window(handle2pointer(nxGetScalar(in.variable("bench_f"))));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

double gLoad[2], gMake[2], gBlit[2], gBlit32[2];

int visual(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int depthOf(int v) { return v == 0 ? 0 : 8; }

void BM_MovieLoad(benchmark::State& state)
{
    Setup& s = setup();
    s.prepare(depthOf(visual(state)));
    gLoad[visual(state)] = bench::perCall(state, [&] {
        s.run("movie(bench_f, bench_M, 0);");
        s.clock.sleeps.clear();
        movieClearBlitsForTest();
    });
}

// The frame's rectangle, at the origin.
Rect frameRect()
{
    Rect r{};
    r.right = kWidth;
    r.bottom = kHeight;
    return r;
}

void BM_MakeBitmaps(benchmark::State& state)
{
    Setup& s = setup();
    WindowRecord* w = s.prepare(depthOf(visual(state)));
    const Rect r = frameRect();
    gMake[visual(state)] = bench::perCall(state, [&] {
        for (int k = 0; k < kFrames; ++k)
            wm_FreeWinSysBitData(w, wm_CreateWinSysBitData32(w, &r, s.pixels.data(), 0));
    });
}

void BM_MovieBlitFrame(benchmark::State& state)
{
    Setup& s = setup();
    WindowRecord* w = s.prepare(depthOf(visual(state)));
    GObject* figure = handle2pointer(nxGetScalar(s.in.variable("bench_f")));
    const Rect r = frameRect();
    MovieNewFrame frame;
    frame.bitmap = wm_CreateWinSysBitData32(w, &r, s.pixels.data(), 0);
    frame.width = kWidth;
    frame.height = kHeight;
    gBlit[visual(state)] = bench::perCall(state, [&] {
        movieBlitFrame(figure, figure->header.handle, false, MovieAnchor{0, kHeight}, 0.0, frame);
        movieClearBlitsForTest();
    });
    wm_FreeWinSysBitData(w, frame.bitmap);
}

void BM_BlitTrue32(benchmark::State& state)
{
    Setup& s = setup();
    WindowRecord* w = s.prepare(depthOf(visual(state)));
    const Rect r = frameRect();
    gBlit32[visual(state)] = bench::perCall(state, [&] {
        wm_BlitTrue32(w, &r, s.pixels.data());
        ws_ProcessPendingEvents(-1);
    });
}

BENCHMARK(BM_MovieLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeBitmaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieBlitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitTrue32)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenWithoutDisplay();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    std::printf("\n");
    const char* names[2] = {"true colour", "palette"};
    for (int v = 0; v < 2; ++v) {
        std::string load = std::string("load 20 x 320x240, ") + names[v];
        std::string blit = std::string("movieBlitFrame, ") + names[v];
        if (gLoad[v] > 0 && gMake[v] > 0)
            bench::printRatio(load.c_str(), gLoad[v], "20 bitmaps from packed pixels", gMake[v], 40);
        if (gBlit[v] > 0 && gBlit32[v] > 0)
            bench::printRatio(blit.c_str(), gBlit[v], "wm_BlitTrue32 + events", gBlit32[v], 40);
    }
    wmSetScreenDepthForTest(0);
    movieSetClockForTest(nullptr);
    pxCloseAllWindows();
    pxTerminate();
    return 0;
}
