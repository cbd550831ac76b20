// The painters redraw of a figure holding one surface: an 800-by-600 pixel
// figure, a 3-D axes (View [-37.5 30]) and the test surface
//   z = 3(1-x)^2 e^(-x^2-(y+1)^2) - 10(x/5 - x^3 - y^5) e^(-x^2-y^2) - e^(-(x+1)^2-y^2)/3
// on [-3, 3]^2 as an N-by-N grid, flat colour-mapped faces with black edges.
// A frame is the whole redraw into the back buffer (the drawable added to the
// update region, then the figure's painters Render). Each figure is the
// median of at least 5 frames after a warm-up.
//
//   P4  N = 100;   P5  N = 50;
//   P4.aa, P5.aa  the same redraws with the drawing stand-in's smoothing on
//       (platform/wm/smoothing.h): faces and edges antialiased;
//   P1  the P4 frame beside its own drawing calls recorded once and replayed
//       raw through QPainter into an 800x600 image (bench/painters_replay.h),
//       as a QPicture and as a list of calls;
//   anchors, in the same run: raw QPainter filling the same quads (the
//       surface's own device points) sorted far to near, cosmetic black pen,
//       aliased and antialiased, into an 800x600 image filled white each
//       frame; the plotting library's Agg canvas (bench/anchors/
//       mpl_surface.py, run by this program) and gnuplot's pm3d surface on
//       its pngcairo and png (libgd) terminals (bench/anchors/
//       gnuplot_surface.gp, net of an empty plot) when installed.
//
// After the runs it prints one "figure KEY VALUE" line per figure (seconds)
// for bench/run-painters.
//
// Run on one core: taskset -c 2 build/bin/bench_painters_surface
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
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
#include "platform/wm/window.h"
#include "plot/surface.h"

namespace {

std::map<std::string, double> gFigures;
bool gFailed = false;

double peaks(double x, double y)
{
    return 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
           10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
           std::exp(-(x + 1) * (x + 1) - y * y) / 3;
}

nxArray* matrix(int n, double (*f)(double, double, int, int))
{
    nxArray* a = nxCreateDoubleMatrix(static_cast<size_t>(n), static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = -3 + 6.0 * j / (n - 1), y = -3 + 6.0 * i / (n - 1);
            nxGetPr(a)[i + j * n] = f(x, y, i, j);
        }
    return a;
}

GObject* gSurface = nullptr;

GObject* surfaceFigure(int n)
{
    GObject* figure = bench::pixelFigure(800, 600, {{"Renderer", "painters"}});
    nxArray* args[3] = {matrix(n, [](double x, double, int, int) { return x; }),
                        matrix(n, [](double, double y, int, int) { return y; }),
                        matrix(n, [](double x, double y, int, int) { return peaks(x, y); })};
    nxArray* s[1] = {nullptr};
    nxCallGateway(pxSurface, 1, s, 3, args);
    gSurface = s[0] && !nxIsEmpty(s[0]) ? handle2pointer(nxGetScalar(s[0])) : nullptr;
    if (s[0])
        nxDestroyArray(s[0]);
    for (nxArray* a : args)
        nxDestroyArray(a);
    if (gSurface)
        bench::setProperty(goParentObject(gSurface), "View", bench::rowOf({-37.5, 30}));
    return figure;
}

// The quads of the surface in device pixels, far to near (largest mean depth first).
std::vector<QPolygonF> gQuads;

void takeQuads(int n)
{
    gQuads.clear();
    GOTransformResult* r = surface_Transform(gSurface, -1, nullptr);
    if (!r)
        return;
    const auto* p = static_cast<const PixelPoint*>(r->points);
    std::vector<std::pair<double, QPolygonF>> q;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int k[4] = {i + j * n, i + 1 + j * n, i + 1 + (j + 1) * n, i + (j + 1) * n};
            QPolygonF poly;
            double depth = 0;
            for (int t : k) {
                poly << QPointF(std::trunc(p[t].x), std::trunc(p[t].y));
                depth += p[t].depth;
            }
            q.emplace_back(depth, poly);
        }
    GO_FreeTransformResult(r);
    std::stable_sort(q.begin(), q.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& e : q)
        gQuads.push_back(e.second);
}

std::string id(int n) { return n == 100 ? "P4" : "P5"; }

// The N-by-N surface's figure (N the benchmark's argument), settled and drawn
// once; null, the run marked failed, when it has no window.
GObject* drawnSurfaceFigure(benchmark::State& state, int n)
{
    GObject* figure = surfaceFigure(n);
    if (!figure || !gf_window(figure) || !gSurface) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return nullptr;
    }
    bench::settleWindows();
    bench::redrawWhole(figure);
    return figure;
}

void BM_SurfaceRedraw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GObject* figure = drawnSurfaceFigure(state, n);
    if (!figure)
        return;
    // The frame must show the surface: some pixel in the middle is neither white nor the axes' colour.
    WindowRecord* w = gf_window(figure);
    const long middle = redrawSurfacePixel(w, 400, 300) & 0xFFFFFF;
    const long corner = redrawSurfacePixel(w, 5, 5) & 0xFFFFFF;
    if (middle == corner) {
        state.SkipWithError("the redraw shows no surface");
        gFailed = true;
        HO_Delete(figure);
        return;
    }
    gFigures[id(n) + ".frame_s"] = bench::medianFrame(state, [&] { bench::redrawWhole(figure); });
    if (n == 100)
        bench::replayRows(figure, "P1.P4", 7, gFigures);
    takeQuads(n);
    HO_Delete(figure);
    bench::settleWindows();
}

void BM_QPainterQuads(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool aa = state.range(1) != 0;
    if (gQuads.size() != static_cast<size_t>((n - 1) * (n - 1))) {
        GObject* figure = surfaceFigure(n);
        bench::settleWindows();
        bench::redrawWhole(figure);
        takeQuads(n);
        HO_Delete(figure);
    }
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPen pen(Qt::black, 0);
    pen.setCosmetic(true);
    std::vector<QColor> colors;
    for (size_t k = 0; k < gQuads.size(); ++k)
        colors.emplace_back(static_cast<int>(k * 37 % 256), 128, 200);
    gFigures[id(n) + ".qpainter_" + (aa ? "aa" : "aliased") + ".frame_s"] = bench::medianFrame(state, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, aa);
        painter.setPen(pen);
        for (size_t k = 0; k < gQuads.size(); ++k) {
            painter.setBrush(colors[k]);
            painter.drawPolygon(gQuads[k]);
        }
    });
}

void BM_Surface(benchmark::State& state)
{
    BM_SurfaceRedraw(state);
}
BENCHMARK(BM_Surface)->Arg(100)->Arg(50)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);

// The colours of the pixels in the middle 200 by 200 of the figure.
size_t middleColours(WindowRecord* w)
{
    std::set<long> colours;
    for (int y = 200; y < 400; ++y)
        for (int x = 300; x < 500; ++x)
            colours.insert(redrawSurfacePixel(w, x, y) & 0xFFFFFF);
    return colours.size();
}

// The same redraw with the drawing stand-in's smoothing on (P4.aa, P5.aa):
// faces and edges antialiased. The smoothed frame must blend: it shows more
// colours than the aliased one.
void BM_SurfaceSmooth(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GObject* figure = drawnSurfaceFigure(state, n);
    if (!figure)
        return;
    const size_t aliased = middleColours(gf_window(figure));
    wmSetSmoothing(true);
    bench::redrawWhole(figure);
    if (middleColours(gf_window(figure)) <= aliased) {
        state.SkipWithError("the smoothed redraw blends nothing");
        gFailed = true;
    } else {
        gFigures[id(n) + ".aa.frame_s"] = bench::medianFrame(state, [&] { bench::redrawWhole(figure); });
    }
    wmSetSmoothing(false);
    HO_Delete(figure);
    bench::settleWindows();
}
BENCHMARK(BM_SurfaceSmooth)->Arg(100)->Arg(50)->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterQuads)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->UseManualTime()
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

// gnuplot's pm3d surface of the same function and grid on both terminals.
void runGnuplotAnchors()
{
    for (int n : {100, 50})
        for (const char* terminal : {"pngcairo", "png"}) {
            const double t = bench::runGnuplotAnchor(TQPX_SOURCE_DIR "/bench/anchors/gnuplot_surface.gp",
                                                     std::to_string(n) + " 5 " + terminal);
            if (t >= 0)
                gFigures[id(n) + (terminal == std::string("png") ? ".gnuplot_libgd" : ".gnuplot_cairo") + ".frame_s"] = t;
        }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runAndPrint(argc, argv, gFigures, gFailed, [] {
        bench::runPlottingAnchor(TQPX_SOURCE_DIR "/bench/anchors/mpl_surface.py", "5", gFigures);
        runGnuplotAnchors();
    });
}
