// Frame capture and PNG files: getframe of a 560-by-420 painters figure, and
// imwrite of that picture. Each is printed beside its anchor measured in the
// same run, as a ratio (no goal):
//   getframe against Qt's grab of the figure's canvas (the read it is built on),
//   imwrite against QImage::save of the same picture into a QBuffer.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "figure/displaymgr.h"
#include "host/interp.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "bench/bench_common.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "temp_dir.h"

namespace {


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

void BM_Getframe(benchmark::State& state)
{
    Setup& s = setup();
    gGetframe = bench::perCall(state, [&] {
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
    gGrab = bench::perCall(state, [&] { benchmark::DoNotOptimize(wmCanvasForTest(s.window)->grab()); });
}

void BM_Imwrite(benchmark::State& state)
{
    Setup& s = setup();
    const std::string code = "imwrite(bench_F.cdata, '" + s.dir.file("frame.png") + "');";
    gImwrite = bench::perCall(state, [&] { s.run(code); });
}

void BM_QImageSaveToBuffer(benchmark::State& state)
{
    Setup& s = setup();
    gSave = bench::perCall(state, [&] {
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

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenWithoutDisplay();
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    std::printf("\n");
    if (gGetframe > 0 && gGrab > 0)
        bench::printRatio("getframe, 560 by 420 painters", gGetframe, "grab of its canvas", gGrab, 34);
    if (gImwrite > 0 && gSave > 0)
        bench::printRatio("imwrite of that frame", gImwrite, "QImage::save into a QBuffer", gSave, 34);
    pxCloseAllWindows();
    pxTerminate();
    return 0;
}
