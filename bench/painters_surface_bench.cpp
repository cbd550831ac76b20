// The painters redraw of a figure holding one surface: an 800-by-600 pixel
// figure, a 3-D axes (View [-37.5 30]) and the test surface
//   z = 3(1-x)^2 e^(-x^2-(y+1)^2) - 10(x/5 - x^3 - y^5) e^(-x^2-y^2) - e^(-(x+1)^2-y^2)/3
// on [-3, 3]^2 as an N-by-N grid, flat colour-mapped faces with black edges.
// A frame is the whole redraw into the back buffer (the drawable added to the
// update region, then the figure's painters Render). Each figure is the
// median of at least 5 frames after a warm-up.
//
//   P4  N = 100;   P5  N = 50;
//   anchors, in the same run: raw QPainter filling the same quads (the
//       surface's own device points) sorted far to near, cosmetic black pen,
//       aliased and antialiased, into an 800x600 image filled white each
//       frame; and the plotting library's Agg canvas (bench/anchors/
//       mpl_surface.py, run by this program) when installed.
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "axes/axes_pixels.h"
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
#include "plot/surface.h"

namespace {

std::map<std::string, double> gFigures;
bool gFailed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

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

void startLibrary()
{
    static bool started = [] {
        pxInitialize();
        return true;
    }();
    (void)started;
}

GObject* gSurface = nullptr;

GObject* surfaceFigure(int n)
{
    startLibrary();
    nxArray* fargs[6] = {nxCreateString("Units"),    nxCreateString("pixels"), nxCreateString("Position"),
                         nxCreateDoubleMatrix(1, 4), nxCreateString("Renderer"), nxCreateString("painters")};
    const double position[4] = {50, 50, 800, 600};
    std::copy(position, position + 4, nxGetPr(fargs[3]));
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 6, fargs);
    GObject* figure = handle2pointer(nxGetScalar(out[0]));
    nxDestroyArray(out[0]);
    for (nxArray* a : fargs)
        nxDestroyArray(a);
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
    if (gSurface) {
        nxArray* view = nxCreateDoubleMatrix(1, 2);
        nxGetPr(view)[0] = -37.5;
        nxGetPr(view)[1] = 30;
        GO_Set(goParentObject(gSurface), "View", view);
        nxDestroyArray(view);
    }
    return figure;
}

void redraw(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    const Rect d = wm_GetDrawableRect(w);
    gf_AddUpdateRect(figure, Rect{0, 0, d.bottom - d.top + 1, d.right - d.left + 1});
    figure_Render(figure, 0, nullptr, 0);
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

void BM_SurfaceRedraw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GObject* figure = surfaceFigure(n);
    if (!figure || !gf_window(figure) || !gSurface) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
    redraw(figure);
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
    gFigures[id(n) + ".frame_s"] = medianFrame(state, [&] { redraw(figure); });
    takeQuads(n);
    HO_Delete(figure);
    for (int i = 0; i < 3; ++i)
        ws_ProcessPendingEvents(-1);
}

void BM_QPainterQuads(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool aa = state.range(1) != 0;
    if (gQuads.size() != static_cast<size_t>((n - 1) * (n - 1))) {
        GObject* figure = surfaceFigure(n);
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        redraw(figure);
        takeQuads(n);
        HO_Delete(figure);
    }
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPen pen(Qt::black, 0);
    pen.setCosmetic(true);
    std::vector<QColor> colors;
    for (size_t k = 0; k < gQuads.size(); ++k)
        colors.emplace_back(static_cast<int>(k * 37 % 256), 128, 200);
    gFigures[id(n) + ".qpainter_" + (aa ? "aa" : "aliased") + ".frame_s"] = medianFrame(state, [&] {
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
BENCHMARK(BM_QPainterQuads)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->UseManualTime()
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

void runPlottingAnchor()
{
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " " TQPX_SOURCE_DIR "/bench/anchors/mpl_surface.py 5 2>/dev/null";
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
