// The painters redraw of a figure holding one line: an 800-by-600 pixel figure
// with its default axes (ticks and labels drawn) and a random walk (the
// cumulative sum of standard normal steps, fixed seed) plotted against 1..n,
// black, 1 point wide, aliased. A frame is the whole redraw into the back
// buffer (the drawable added to the update region, then the figure's painters
// Render). Each figure is the median of at least 5 frames after a warm-up.
//
//   P2  the redraw with a 1e5-point line;
//   P3  the same with 1e6 points;
//   P8  the cold first frame: figure, axes and 1e5-point line made, then the
//       first redraw (the figure is deleted after the timed part);
//   anchors, in the same run: raw QPainter drawing the same polyline alone
//       (an 800x600 ARGB32-premultiplied image filled white each frame,
//       drawPolyline of a QPolygonF, cosmetic pen, aliased and antialiased),
//       for P6 a 2-pixel antialiased pen whole and in chunks of 64..1024
//       points, solid and dashed; and the plotting library's Agg canvas
//       (bench/anchors/mpl_lines.py, run by this program) when installed.
//
// After the runs it prints one "figure KEY VALUE" line per figure (seconds)
// for bench/run-painters.
//
// Run on one core: taskset -c 2 build/bin/bench_painters_lines
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

std::map<std::string, double> gFigures;
bool gFailed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// frame() once to warm up, then once per iteration and at least 5 times: the median.
template <class F>
double medianFrame(benchmark::State& state, F frame)
{
    using Clock = std::chrono::steady_clock;
    frame();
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
    return median(times);
}

// The walk's y values (x is 1..n): seed 29, standard normal steps.
std::vector<double> walk(size_t n)
{
    std::mt19937_64 random(29);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> y(n);
    double s = 0;
    for (double& v : y)
        v = s += step(random);
    return y;
}

nxArray* rowOf(const std::vector<double>& v)
{
    nxArray* a = nxCreateDoubleMatrix(1, v.size());
    std::copy(v.begin(), v.end(), nxGetPr(a));
    return a;
}

void startLibrary()
{
    static bool started = [] {
        pxInitialize();
        return true;
    }();
    (void)started;
}

// A figure of 800 x 600 pixels, its default axes and the walk of n points.
GObject* lineFigure(size_t n)
{
    startLibrary();
    nxArray* fargs[4] = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateString("Position"),
                         nxCreateDoubleMatrix(1, 4)};
    const double position[4] = {50, 50, 800, 600};
    std::copy(position, position + 4, nxGetPr(fargs[3]));
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 4, fargs);
    GObject* figure = handle2pointer(nxGetScalar(out[0]));
    nxDestroyArray(out[0]);
    for (nxArray* a : fargs)
        nxDestroyArray(a);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<double>(i + 1);
    nxArray* args[2] = {rowOf(x), rowOf(walk(n))};
    nxArray* l[1] = {nullptr};
    nxCallGateway(pxLine, 1, l, 2, args);
    if (l[0])
        nxDestroyArray(l[0]);
    for (nxArray* a : args)
        nxDestroyArray(a);
    return figure;
}

void redraw(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const Rect d = wm_GetDrawableRect(w);
    gf_AddUpdateRect(figure, Rect{0, 0, d.bottom - d.top + 1, d.right - d.left + 1});
    figure_Render(figure, 0, nullptr, 0);
}

// The polyline in the pixels the line covers in our figure: the axes' default
// plot box of an 800 x 600 figure, about [104, 720] x [45, 534].
QPolygonF devicePolyline(size_t n)
{
    const std::vector<double> y = walk(n);
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    QPolygonF p;
    p.reserve(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i)
        p << QPointF(104 + 616.0 * static_cast<double>(i) / static_cast<double>(n - 1),
                     534 - 489.0 * (y[i] - *lo) / (*hi - *lo));
    return p;
}

void BM_LineRedraw(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    GObject* figure = lineFigure(n);
    if (!figure || !gf_window(figure)) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
    redraw(figure);
    // The frame must show the line: some pixel of the plot box is black.
    WindowRecord* w = gf_window(figure);
    bool black = false;
    for (int x = 110; x < 700 && !black; x += 3)
        for (int y = 50; y < 530 && !black; ++y)
            black = (redrawSurfacePixel(w, x, y) & 0xFFFFFF) == 0;
    if (!black) {
        state.SkipWithError("the redraw shows no line");
        gFailed = true;
        HO_Delete(figure);
        return;
    }
    gFigures[n == 100000 ? "P2.frame_s" : "P3.frame_s"] = medianFrame(state, [&] { redraw(figure); });
    HO_Delete(figure);
}
BENCHMARK(BM_LineRedraw)->Arg(100000)->Arg(1000000)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

void BM_ColdFirstFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    auto once = [&] {
        const auto t0 = Clock::now();
        GObject* figure = lineFigure(100000);
        redraw(figure);
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        HO_Delete(figure);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        return dt;
    };
    once();
    for (auto _ : state) {
        const double dt = once();
        state.SetIterationTime(dt);
        times.push_back(dt);
    }
    while (times.size() < 5)
        times.push_back(once());
    gFigures["P8.frame_s"] = median(times);
}
BENCHMARK(BM_ColdFirstFrame)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

// Raw QPainter: the polyline alone, whole (chunk 0) or in chunks of K points
// that share their end points.
double qpainterFrame(benchmark::State& state, const QPolygonF& line, bool antialiased, qreal width, bool dashed,
                     int chunk)
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPen pen(Qt::black, width);
    pen.setCosmetic(width <= 1);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    return medianFrame(state, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(pen);
        if (chunk <= 0) {
            painter.drawPolyline(line);
            return;
        }
        for (qsizetype s = 0; s + 1 < line.size(); s += chunk)
            painter.drawPolyline(line.constData() + s, static_cast<int>(std::min<qsizetype>(chunk + 1, line.size() - s)));
    });
}

void BM_QPainterLine(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const bool aa = state.range(1) != 0;
    const QPolygonF line = devicePolyline(n);
    const std::string id = n == 100000 ? "P2" : "P3";
    gFigures[id + ".qpainter_" + (aa ? "aa" : "aliased") + ".frame_s"] = qpainterFrame(state, line, aa, 0, false, 0);
}
BENCHMARK(BM_QPainterLine)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

// P6's anchors: a 2-pixel antialiased pen, solid or dashed, whole or chunked.
void BM_QPainterWide(benchmark::State& state)
{
    const bool dashed = state.range(0) != 0;
    const int chunk = static_cast<int>(state.range(1));
    const QPolygonF line = devicePolyline(100000);
    const std::string key = std::string("P6.qpainter_") + (dashed ? "dashed" : "solid") + "_" +
                            (chunk ? "chunk" + std::to_string(chunk) : "whole") + ".frame_s";
    gFigures[key] = qpainterFrame(state, line, true, 2, dashed, chunk);
}
BENCHMARK(BM_QPainterWide)
    ->ArgsProduct({{0, 1}, {0, 64, 256, 1024}})
    ->UseManualTime()
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

// The plotting library's figures (bench/anchors/mpl_lines.py): "anchor KEY
// SECONDS" lines; none when it cannot run.
void runPlottingAnchor()
{
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " " TQPX_SOURCE_DIR "/bench/anchors/mpl_lines.py 7 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return;
    char key[64];
    double seconds = 0;
    while (std::fscanf(p, " anchor %63s %lf", key, &seconds) == 2)
        gFigures[key] = seconds;
    pclose(p);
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
    if (!std::getenv("TQPX_BENCH_NO_ANCHOR"))
        runPlottingAnchor();
    for (const auto& [key, value] : gFigures)
        std::printf("figure %s %.9g\n", key.c_str(), value);
    return gFailed ? 1 : 0;
}
