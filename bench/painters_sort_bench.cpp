// The painter's depth sort and the drawing of device polygons, on the test
// surface z = 3(1-x)^2 e^(-x^2-(y+1)^2) - 10(x/5 - x^3 - y^5) e^(-x^2-y^2)
// - e^(-(x+1)^2-y^2)/3 over [-3, 3]^2 as an N-by-N grid, seen from the view
// [-37.5 30] and fitted into an 800-by-600 figure.
//
//   S1  the sort alone: the 2(N - 1)^2 triangles, projected beforehand, for N
//       = 20, 50, 100; the time and the pair tests beside n^2 / 2; a worst
//       case (every polygon overlapping every other in x) and a deep
//       constraint chain. No anchor.
//   D1  the drawing alone: the (N - 1)^2 quads in sorted order through
//       devPolyDraw, flat colour-mapped faces with kind 0 black edges; the
//       anchor is QPainter filling the same quads far to near with a
//       cosmetic black pen into an image of the same size, in the same run.
//
// Each figure is the median of at least 5 frames after a warm-up frame. After
// the runs the program prints one "figure KEY VALUE" line per figure
// (seconds, counts) for bench/run-painters.
//
// Run on one core: taskset -c 2 build/bin/bench_painters_sort
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "figure/displaymgr.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ws.h"
#include "render/painters/devpoly.h"
#include "render/painters/painters_sort.h"

namespace {

std::map<std::string, double> gFigures;
bool gFailed = false;

struct V3 {
    double x, y, z;
};

double testSurface(double x, double y)
{
    return 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
           10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
           std::exp(-(x + 1) * (x + 1) - y * y) / 3;
}

// The grid projected into an 800 x 600 window: device x, y and depth
// (larger is farther), and the data z for the colours.
struct Grid {
    int n = 0;
    std::vector<V3> device;
    std::vector<double> z;
    const V3& at(int i, int j) const { return device[static_cast<size_t>(i) * n + j]; }
};

Grid makeGrid(int n)
{
    Grid g;
    g.n = n;
    const double az = -37.5 * M_PI / 180, el = 30 * M_PI / 180;
    const double R[3] = {std::cos(az), std::sin(az), 0};
    const double U[3] = {-std::sin(az) * std::sin(el), std::cos(az) * std::sin(el), std::cos(el)};
    const double E[3] = {std::sin(az) * std::cos(el), -std::cos(az) * std::cos(el), std::sin(el)};
    std::vector<V3> view;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -3 + 6.0 * j / (n - 1), y = -3 + 6.0 * i / (n - 1), z = testSurface(x, y);
            const double p[3] = {x, y, z / 3};   // the z range scaled like the axes' box
            view.push_back(V3{p[0] * R[0] + p[1] * R[1] + p[2] * R[2], p[0] * U[0] + p[1] * U[1] + p[2] * U[2],
                              -(p[0] * E[0] + p[1] * E[1] + p[2] * E[2])});
            g.z.push_back(z);
        }
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const V3& v : view) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    const double scale = std::min(700 / (x1 - x0), 500 / (y1 - y0));
    for (const V3& v : view)
        g.device.push_back(V3{std::floor(50 + (v.x - x0) * scale), std::floor(550 - (v.y - y0) * scale), v.z});
    return g;
}

// ---- the sort ---------------------------------------------------------------------------

// Sub-object polygons served from a list (the object's class data).
struct PolyList {
    std::vector<std::vector<V3>> polys;
};

const GOClassFcns* polyListClass()
{
    static GOClassFcns* t = [] {
        GOClassFcns* table = newClassFcnTable();
        sfn_GetSubobjPoly(table, [](GObject* o, int index, GOTransformResult*) -> SubobjPoly* {
            const auto* list = static_cast<const PolyList*>(ggo_classdata(o));
            const std::vector<V3>& p = list->polys[static_cast<size_t>(index)];
            SubobjPoly* s = newSubobjPoly(static_cast<int32_t>(p.size()));
            for (size_t k = 0; k < p.size(); ++k) {
                s->x[k] = p[k].x;
                s->y[k] = p[k].y;
                s->z[k] = p[k].z;
            }
            return s;
        });
        return table;
    }();
    return t;
}

// The items in the axes' key order: the largest x first.
std::vector<PaintersItem> keyOrder(const PolyList& list)
{
    std::vector<PaintersItem> items;
    for (size_t k = 0; k < list.polys.size(); ++k) {
        double key = -1e300;
        for (const V3& v : list.polys[k])
            key = std::max(key, v.x);
        items.push_back(PaintersItem{0, key, static_cast<int32_t>(k)});
    }
    std::stable_sort(items.begin(), items.end(), [](const PaintersItem& a, const PaintersItem& b) { return a.key > b.key; });
    return items;
}

std::vector<PaintersItem> sortedOnce(PolyList& list, long* pairTests = nullptr)
{
    bench::startLibrary();
    GObject* object = goBareCreate(RECTANGLE_object);
    sgo_classfcns(object, polyListClass());
    sgo_classdata(object, &list);
    PaintersObject objects[1] = {{object, nullptr}};
    std::vector<PaintersItem> items = keyOrder(list);
    paintersResetOverlapTestsForTest();
    paintersDepthSort(items.data(), static_cast<int>(items.size()), objects);
    if (pairTests)
        *pairTests = paintersOverlapTestsForTest();
    return items;
}

void runSort(benchmark::State& state, const std::string& name, PolyList list)
{
    bench::startLibrary();
    GObject* object = goBareCreate(RECTANGLE_object);
    sgo_classfcns(object, polyListClass());
    sgo_classdata(object, &list);
    PaintersObject objects[1] = {{object, nullptr}};
    const std::vector<PaintersItem> keyed = keyOrder(list);
    std::vector<PaintersItem> items;
    long tests = 0;
    const double t = bench::medianFrame(state, [&] {
        items = keyed;   // a copy of a few hundred kB; part of the frame, small beside the sort
        paintersResetOverlapTestsForTest();
        paintersDepthSort(items.data(), static_cast<int>(items.size()), objects);
        tests = paintersOverlapTestsForTest();
    });
    const double n = static_cast<double>(list.polys.size());
    gFigures["S1." + name + ".frame_s"] = t;
    gFigures["S1." + name + ".n"] = n;
    gFigures["S1." + name + ".pair_tests"] = static_cast<double>(tests);
    gFigures["S1." + name + ".half_n2"] = n * n / 2;
    state.counters["pair_tests"] = static_cast<double>(tests);
}

PolyList sceneTriangles(int n)
{
    const Grid g = makeGrid(n);
    PolyList list;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            list.polys.push_back({g.at(i, j), g.at(i, j + 1), g.at(i + 1, j + 1)});
            list.polys.push_back({g.at(i, j), g.at(i + 1, j + 1), g.at(i + 1, j)});
        }
    return list;
}

void BM_S1_Scene(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    runSort(state, "N" + std::to_string(n), sceneTriangles(n));
}

// Every polygon overlaps every other in x and y (a stack of tilted slabs).
void BM_S1_WorstOverlap(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    PolyList list;
    for (int k = 0; k < n; ++k) {
        const double y = 100 + 400.0 * k / n, z = k;
        list.polys.push_back({{50, y, z}, {750, y + 3, z + 1}, {750, y + 60, z + 1}, {50, y + 57, z}});
    }
    runSort(state, "worst" + std::to_string(n), list);
}

// A staircase: each face overlaps only the next, which lies behind it.
void BM_S1_Chain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    PolyList list;
    for (int k = 0; k < n; ++k) {
        const double right = 10.0 * n - 10.0 * k;
        list.polys.push_back({{right - 15, 0, double(k)}, {right, 0, double(k)}, {right, 10, double(k)}, {right - 15, 10, double(k)}});
    }
    runSort(state, "chain" + std::to_string(n), list);
}

BENCHMARK(BM_S1_Scene)->Arg(20)->Arg(50)->Arg(100)->UseManualTime()->MinTime(0.3);
BENCHMARK(BM_S1_WorstOverlap)->Arg(2000)->UseManualTime()->MinTime(0.3);
BENCHMARK(BM_S1_Chain)->Arg(100000)->UseManualTime()->MinTime(0.3);

// ---- the drawing ------------------------------------------------------------------------

GObject* drawingAxes()
{
    static GObject* axes = [] {
        bench::pixelFigure(800, 600);
        nxArray* aout[1] = {nullptr};
        pxAxes(1, aout, 0, nullptr);
        GObject* a = handle2pointer(nxGetScalar(aout[0]));
        bench::settleWindows();
        return a;
    }();
    return axes;
}

// The quads in sorted order with their colours (a 64-entry blue-to-red map by z).
struct QuadScene {
    std::vector<std::vector<wmPoint>> quads;
    std::vector<double> rgb;   // 3 per quad
};

QuadScene sortedQuads(int n)
{
    const Grid g = makeGrid(n);
    PolyList list;
    std::vector<double> meanZ;
    double z0 = 1e300, z1 = -1e300;
    for (double z : g.z)
        z0 = std::min(z0, z), z1 = std::max(z1, z);
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            list.polys.push_back({g.at(i, j), g.at(i, j + 1), g.at(i + 1, j + 1), g.at(i + 1, j)});
            meanZ.push_back(g.z[static_cast<size_t>(i) * n + j]);
        }
    const std::vector<PaintersItem> order = sortedOnce(list);
    QuadScene s;
    for (const PaintersItem& item : order) {
        std::vector<wmPoint> q;
        for (const V3& v : list.polys[static_cast<size_t>(item.subobject)])
            q.push_back(wmPoint{static_cast<int>(v.x), static_cast<int>(v.y)});
        s.quads.push_back(q);
        const int k = std::clamp(static_cast<int>((meanZ[static_cast<size_t>(item.subobject)] - z0) / (z1 - z0) * 63), 0, 63);
        s.rgb.push_back(k / 63.0);
        s.rgb.push_back(0.2);
        s.rgb.push_back(1 - k / 63.0);
    }
    return s;
}

void BM_D1_DevPolyDraw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GObject* axes = drawingAxes();
    if (!axes || !gf_window(get_parent_figure(axes))) {
        state.SkipWithError("no figure window");
        gFailed = true;
        return;
    }
    const QuadScene scene = sortedQuads(n);
    std::vector<ColorPtr> colors;
    for (size_t k = 0; k < scene.quads.size(); ++k) {
        colors.push_back(create_ColorPtr());
        set_ColorPtr_rgb(colors.back(), scene.rgb[3 * k], scene.rgb[3 * k + 1], scene.rgb[3 * k + 2]);
    }
    ColorPtr black = create_ColorPtr();
    set_ColorPtr_rgb(black, 0, 0, 0);
    const double t = bench::medianFrame(state, [&] {
        DevicePolyFace face{};
        DevicePolyEdges edges{};
        edges.kind = devEDGES_FLAT;
        edges.width = 0.5;
        edges.color = black;
        DevicePoly poly{};
        poly.face = &face;
        poly.edges = &edges;
        poly.closed = 1;
        for (size_t k = 0; k < scene.quads.size(); ++k) {
            face.color = colors[k];
            poly.count = 4;
            poly.points = const_cast<wmPoint*>(scene.quads[k].data());
            devPolyDraw(&poly, axes);
        }
    });
    gFigures["D1.N" + std::to_string(n) + ".frame_s"] = t;
    for (ColorPtr c : colors)
        destroy_ColorPtr(c);
    destroy_ColorPtr(black);
}

void BM_D1_QPainterAnchor(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QuadScene scene = sortedQuads(n);
    QImage image(800, 600, QImage::Format_RGB32);
    const double t = bench::medianFrame(state, [&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 0));
        for (size_t k = 0; k < scene.quads.size(); ++k) {
            painter.setBrush(QColor::fromRgbF(scene.rgb[3 * k], scene.rgb[3 * k + 1], scene.rgb[3 * k + 2]));
            QPolygon q;
            for (const wmPoint& p : scene.quads[k])
                q << QPoint(p.x, p.y);
            painter.drawPolygon(q);
        }
    });
    gFigures["D1.N" + std::to_string(n) + ".anchor_frame_s"] = t;
}

BENCHMARK(BM_D1_DevPolyDraw)->Arg(20)->Arg(50)->Arg(100)->UseManualTime()->MinTime(0.3);
BENCHMARK(BM_D1_QPainterAnchor)->Arg(20)->Arg(50)->Arg(100)->UseManualTime()->MinTime(0.3);

} // namespace

int main(int argc, char** argv) { return bench::runAndPrint(argc, argv, gFigures, gFailed); }
