// Frame capture and PNG files: getframe of a 560-by-420 painters figure, and
// imwrite of that picture. Each is printed beside its anchor measured in the
// same run, as a ratio (no goal):
//   getframe against Qt's grab of the figure's canvas (the read it is built on),
//   imwrite against QImage::save of the same picture into a QBuffer.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "figure/displaymgr.h"
#include "host/interp.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
    numora::Interpreter in;
    TempDir dir{"tqpx_frames_bench"};
    double figure = 0;
    WindowRecord* window = nullptr;
    QImage picture;   // the frame as an image, for the anchor

    Setup()
    {
        in.installHooks();
        pxInitialize();
        run("bench_f = figure('Color', [0.2 0.4 0.6], 'Position', [50 50 560 420]); drawnow;"
            "bench_F = getframe(bench_f);");
        figure = nxGetScalar(in.variable("bench_f"));
        window = gf_window(handle2pointer(figure));
        picture = wmCanvasForTest(window)->grab().toImage();
    }
    void run(const std::string& code)
    {
        nxCallContext ctx;
        in.runText(code);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

double gGetframe = 0, gGrab = 0, gImwrite = 0, gSave = 0;

template <class F>
double perCall(benchmark::State& state, F f)
{
    const auto t0 = Clock::now();
    long n = 0;
    for (auto _ : state) {
        f();
        ++n;
    }
    return n ? std::chrono::duration<double>(Clock::now() - t0).count() / n : 0;
}

void BM_Getframe(benchmark::State& state)
{
    Setup& s = setup();
    gGetframe = perCall(state, [&] {
        nxCallContext ctx;
        nxArray* args[1] = {nxCreateDoubleScalar(s.figure)};
        nxArray* out[1] = {nullptr};
        pxGetframe(1, out, 1, args);
        benchmark::DoNotOptimize(out[0]);
    });
}

void BM_GrabCanvas(benchmark::State& state)
{
    Setup& s = setup();
    gGrab = perCall(state, [&] { benchmark::DoNotOptimize(wmCanvasForTest(s.window)->grab()); });
}

void BM_Imwrite(benchmark::State& state)
{
    Setup& s = setup();
    const std::string code = "imwrite(bench_F.cdata, '" + s.dir.file("frame.png") + "');";
    gImwrite = perCall(state, [&] { s.run(code); });
}

void BM_QImageSaveToBuffer(benchmark::State& state)
{
    Setup& s = setup();
    gSave = perCall(state, [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        s.picture.save(&buffer, "PNG");
        benchmark::DoNotOptimize(buffer.size());
    });
}

BENCHMARK(BM_Getframe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Imwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageSaveToBuffer)->Unit(benchmark::kMillisecond);

void printRatio(const char* what, double value, const char* anchorName, double anchor)
{
    std::printf("%-34s %9.3f ms against %-34s %9.3f ms: ratio %.2f (no goal)\n", what, value * 1e3, anchorName,
                anchor * 1e3, anchor > 0 ? value / anchor : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    if (gGetframe > 0 && gGrab > 0)
        printRatio("getframe, 560 by 420 painters", gGetframe, "grab of its canvas", gGrab);
    if (gImwrite > 0 && gSave > 0)
        printRatio("imwrite of that frame", gImwrite, "QImage::save into a QBuffer", gSave);
    pxCloseAllWindows();
    pxTerminate();
    return 0;
}
