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
//   P3 antialiased and P6, with the drawing stand-in's smoothing on: the P3
//       redraw antialiased, and the redraw of a 1e5-point line 2 pixels wide,
//       solid and dashed ("--");
//   P1  the P2 frame beside its own drawing calls recorded once and replayed
//       raw through QPainter into an 800x600 image (bench/painters_replay.h),
//       as a QPicture and as a list of calls;
//   anchors, in the same run: raw QPainter drawing the same polyline alone
//       (an 800x600 ARGB32-premultiplied image filled white each frame,
//       drawPolyline of a QPolygonF, cosmetic pen, aliased and antialiased),
//       for P6 a 2-pixel antialiased pen whole and in chunks of 64..1024
//       points, solid and dashed; the plotting library's Agg canvas
//       (bench/anchors/mpl_lines.py, run by this program) and, for P3,
//       gnuplot's png terminal (bench/anchors/gnuplot_lines.gp, net of an
//       empty plot) when installed, both reading our walk's points from a
//       file this program writes.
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
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_common.h"
#include "bench/painters_replay.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/wm/smoothing.h"
#include "platform/wm/text.h"   // wm_PixelsPerPoint
#include "platform/wm/window.h"

namespace {

std::map<std::string, double> gFigures;
bool gFailed = false;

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

// A figure of 800 x 600 pixels, its default axes and the walk of n points;
// *line receives the line when given.
GObject* lineFigure(size_t n, GObject** line = nullptr)
{
    GObject* figure = bench::pixelFigure(800, 600);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<double>(i + 1);
    nxArray* args[2] = {bench::rowOf(x), bench::rowOf(walk(n))};
    nxArray* l[1] = {nullptr};
    nxCallGateway(pxLine, 1, l, 2, args);
    if (line)
        *line = l[0] ? handle2pointer(nxGetScalar(l[0])) : nullptr;
    if (l[0])
        nxDestroyArray(l[0]);
    for (nxArray* a : args)
        nxDestroyArray(a);
    return figure;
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

// The frame must show the line: some pixel inside the plot box differs from
// the box's own colour next to its top-left corner.
bool showsLine(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const long box = redrawSurfacePixel(w, 106, 47) & 0xFFFFFF;
    for (int x = 110; x < 700; x += 3)
        for (int y = 50; y < 530; ++y)
            if ((redrawSurfacePixel(w, x, y) & 0xFFFFFF) != box)
                return true;
    return false;
}

// The figure drawn once and checked: false (the benchmark failed) when it
// has no window or shows no line.
bool firstFrame(benchmark::State& state, GObject* figure)
{
    if (!figure || !gf_window(figure)) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return false;
    }
    bench::settleWindows();
    bench::redrawWhole(figure);
    if (!showsLine(figure)) {
        state.SkipWithError("the redraw shows no line");
        gFailed = true;
        HO_Delete(figure);
        return false;
    }
    return true;
}

void BM_LineRedraw(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    GObject* figure = lineFigure(n);
    if (!firstFrame(state, figure))
        return;
    gFigures[n == 100000 ? "P2.frame_s" : "P3.frame_s"] = bench::medianFrame(state, [&] { bench::redrawWhole(figure); });
    if (n == 100000)
        bench::replayRows(figure, "P1", 15, gFigures);
    HO_Delete(figure);
}
BENCHMARK(BM_LineRedraw)->Arg(100000)->Arg(1000000)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

// The colours inside the plot box (at most 64 counted): an aliased frame
// shows the box's and the line's, a smoothed one the blends at the line's edges.
size_t plotBoxColours(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    std::set<long> colours;
    for (int y = 50; y < 530 && colours.size() < 64; ++y)
        for (int x = 110; x < 700 && colours.size() < 64; ++x)
            colours.insert(redrawSurfacePixel(w, x, y) & 0xFFFFFF);
    return colours.size();
}

// The smoothed redraws (the drawing stand-in's smoothing on): P3's 1e6-point
// line antialiased (kind 0), and P6's 1e5-point line 2 pixels wide, solid
// (1) and dashed (2).
void BM_SmoothRedraw(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    GObject* line = nullptr;
    GObject* figure = lineFigure(kind == 0 ? 1000000 : 100000, &line);
    if (kind != 0 && figure && line && gf_window(figure)) {
        bench::setProperty(line, "LineWidth", bench::rowOf({2.0 / wm_PixelsPerPoint(gf_window(figure))}));
        if (kind == 2)
            bench::setProperty(line, "LineStyle", nxCreateString("--"));
    }
    wmSetSmoothing(true);
    if (firstFrame(state, figure)) {
        if (plotBoxColours(figure) < 16) {
            state.SkipWithError("the smoothed redraw shows no blended pixels");
            gFailed = true;
        } else {
            const char* key = kind == 0 ? "P3.aa.frame_s" : kind == 1 ? "P6.solid.frame_s" : "P6.dashed.frame_s";
            gFigures[key] = bench::medianFrame(state, [&] { bench::redrawWhole(figure); });
        }
        HO_Delete(figure);
    }
    wmSetSmoothing(false);
}
BENCHMARK(BM_SmoothRedraw)->DenseRange(0, 2)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

void BM_ColdFirstFrame(benchmark::State& state)
{
    gFigures["P8.frame_s"] = bench::medianTimed(state, [] {
        GObject* figure = nullptr;
        const double dt = bench::timed([&] {
            figure = lineFigure(100000);
            bench::redrawWhole(figure);
        });
        HO_Delete(figure);
        bench::settleWindows();
        return dt;
    });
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
    return bench::medianFrame(state, [&] {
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
    ->ArgsProduct({{0, 1}, {0, 64, 128, 256, 512, 1024}})
    ->UseManualTime()
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

// The walk of n points as a binary file of float64 pairs (x, y) in a new
// temporary file: its path, or "" when it could not be written. The first
// 1e5 pairs of the 1e6-point file are the 1e5-point walk.
std::string walkFile(size_t n)
{
    const std::vector<double> y = walk(n);
    char path[] = "/tmp/bench_painters_lines_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    FILE* f = fdopen(fd, "wb");
    bool written = f != nullptr;
    for (size_t i = 0; written && i < n; ++i) {
        const double xy[2] = {static_cast<double>(i + 1), y[i]};
        written = std::fwrite(xy, sizeof xy, 1, f) == 1;
    }
    if (f)
        written = std::fclose(f) == 0 && written;
    else
        close(fd);
    if (!written) {
        unlink(path);
        return "";
    }
    return path;
}

// The outside anchors on the same points: the plotting library (P2, P3, P8)
// and, for P3, gnuplot's png terminal (bench/anchors/gnuplot_lines.gp)
// plotting the 1e6 points from the file, net of an empty plot.
void runAnchors()
{
    const size_t n = 1000000;
    const std::string file = walkFile(n);
    bench::runPlottingAnchor(TQPX_SOURCE_DIR "/bench/anchors/mpl_lines.py", "7 " + file, gFigures);
    if (file.empty())
        return;
    const std::vector<double> y = walk(n);
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    char arguments[256];
    std::snprintf(arguments, sizeof arguments, "%s %zu %.17g %.17g 7 png", file.c_str(), n, *lo, *hi);
    const double t = bench::runGnuplotAnchor(TQPX_SOURCE_DIR "/bench/anchors/gnuplot_lines.gp", arguments);
    if (t >= 0)
        gFigures["P3.gnuplot_libgd.frame_s"] = t;
    unlink(file.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runAndPrint(argc, argv, gFigures, gFailed, runAnchors);
}
