// Row P7: a 1000 x 1000 true-colour image (fixed seed) drawn into 800 x 600,
// by painters (wm_WarpImageTrueColor into a window's surface) and by the
// Z-buffer (the render buffer's imageRGB), with uint8 and double data, beside
// QPainter anchors measured in the same run: drawImage of an RGB32 source
// made outside the timing into an 800 x 600 ARGB32-premultiplied image, with
// SmoothPixmapTransform off and on, and a second form that builds the source
// each frame from column-major uint8 planes. Goal (uint8, each renderer
// against the nearest form, smooth off): must <= 2x, target <= 1.25x. Rows
// without a goal: double data, and a 100 x 100 image drawn 10x zoomed beside
// unzoomed (the cost follows the output pixels).
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_common.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "platform/nx.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/image_draw.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

// The window's client area, the Z-buffer and the QPainter target all take this size, so each P7
// row compares the same 480,000 output pixels.
constexpr int kWidth = 800, kHeight = 600;

// For n = 1000 each vector holds 3,000,000 values: all of red, then all of green, then all of
// blue.
struct Picture {
    int rows, columns;
    std::vector<uint8_t> bytes;    // 3 planes, column-major
    std::vector<double> doubles;   // the same / 255
};

// The generator is seeded afresh on each call, so a given n yields the same bytes in every run and
// timings from different runs cover the same picture. Only the low 8 bits of each draw are kept.
Picture picture(int n)
{
    Picture p{n, n, std::vector<uint8_t>(3 * static_cast<size_t>(n) * n), {}};
    std::mt19937 random(45);
    for (uint8_t& b : p.bytes)
        b = static_cast<uint8_t>(random() & 0xFF);
    // Doubles are derived from the finished bytes, not drawn again, so both storage classes show
    // one picture: byte 51 becomes 0.2 and byte 255 becomes 1.0.
    p.doubles.reserve(p.bytes.size());
    for (uint8_t b : p.bytes)
        p.doubles.push_back(b / 255.0);
    return p;
}

// Turns column-major planes into the row-major pixels that QImage stores.
// BM_AnchorNearestFromPlanes pays for this in every frame; the other anchors use the copy made
// once in Scene.
QImage rgb32Of(const Picture& p)
{
    QImage image(p.columns, p.rows, QImage::Format_RGB32);
    const size_t plane = static_cast<size_t>(p.rows) * p.columns;
    for (int y = 0; y < p.rows; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < p.columns; ++x) {
            // Stepping down a column moves by 1, stepping to the next column by p.rows. With 1000
            // rows, pixel x = 3, y = 2 has red at 3002, green at 1,003,002 and blue at 2,003,002.
            const size_t at = static_cast<size_t>(y) + static_cast<size_t>(x) * p.rows;
            // Format_RGB32 expects 0xFF in the top byte, then red, green and blue: 0x12, 0x34 and
            // 0x56 pack to 0xFF123456.
            line[x] = 0xFF000000u | uint32_t(p.bytes[at]) << 16 | uint32_t(p.bytes[at + plane]) << 8 |
                      p.bytes[at + 2 * plane];
        }
    }
    return image;
}

// Inputs and outputs shared by the image benchmarks. Members are initialised in declaration order,
// so big must stay above source, which is built from it.
struct Scene {
    Picture big = picture(1000);
    Picture small = picture(100);
    QImage source = rgb32Of(big);
    QImage target{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    WindowRecord* window = nullptr;
    RenderBuffer* buffer = nullptr;
    Scene()
    {
        // A figure whose client area is 800 x 600 pixels gives the window.
        pxInitialize();
        nxArray* out[1] = {nullptr};
        // The rectangle is made in in[2] but passed last, after its name, because args interleaves
        // property names and values.
        nxArray* in[4] = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateDoubleMatrix(1, 4),
                          nullptr};
        const double position[4] = {50, 50, kWidth, kHeight};
        for (int k = 0; k < 4; ++k)
            nxGetPr(in[2])[k] = position[k];
        in[3] = nullptr;
        nxArray* args[4] = {in[0], in[1], nxCreateString("Position"), in[2]};
        nxCallGateway(pxFigure, 1, out, 4, args);
        window = gf_window(handle2pointer(nxGetScalar(out[0])));
        // The window has to exist by now: the buffer is tied to it and then takes its true-colour
        // pixel format from it.
        buffer = CreateRgbRenderBuffer(kWidth, kHeight, bench::colortable64());
        buffer->window = window;
        wm_GetTrueColorPixelInfo(window, &buffer->pixelFormat);
    }
};

// Built on the first call, which must come after main has created the QApplication and the array
// context. The object stays on the heap until the process ends, so no QImage destructor runs after
// the QApplication is gone. Benchmarks call this before their timed loop, which keeps the set-up
// out of the figures.
Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

const double kWhole1000[4] = {0, 0, 1000, 1000};
// Corners as x, y pairs: (0, 0), (0, 600), (800, 600), (800, 0). zbuffer() lists its placement in
// the same order, so both renderers fill the same rectangle.
const int kQuad[8] = {0, 0, 0, kHeight, kWidth, kHeight, kWidth, 0};

// The class argument has to agree with the element type behind the data pointer, since the pointer
// alone does not carry it.
void BM_PaintersUint8(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        wm_WarpImageTrueColor(s.window, kQuad, kWhole1000, nullptr, s.big.bytes.data(), nxUINT8_CLASS, 1000, 1000,
                              1, -1);
}
// Same call and same picture as the uint8 row, but the source takes 24 MB instead of 3 MB, so the
// difference between the rows is the cost of the data type.
void BM_PaintersDouble(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        wm_WarpImageTrueColor(s.window, kQuad, kWhole1000, nullptr, s.big.doubles.data(), nxDOUBLE_CLASS, 1000,
                              1000, 1, -1);
}
// data must point to 1000 x 1000 x 3 values of storageClass. Placement and source are described
// once before the loop, so a frame is a single call through the buffer's ops table.
void zbuffer(benchmark::State& state, const void* data, int storageClass)
{
    Scene& s = scene();
    const ImagePlacement p{{{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}}};
    const ImageSource src{1000, 1000, data, storageClass, 0, 1, -1, {0, 0, 1000, 1000}};
    for (auto _ : state)
        s.buffer->ops.imageRGB(s.buffer, &p, &src);
}
// The argument scene() is evaluated before zbuffer starts its loop, so building the scene is not
// timed.
void BM_ZbufferUint8(benchmark::State& state) { zbuffer(state, scene().big.bytes.data(), nxUINT8_CLASS); }
void BM_ZbufferDouble(benchmark::State& state) { zbuffer(state, scene().big.doubles.data(), nxDOUBLE_CLASS); }

// The painter is opened and ended inside the loop, so its set-up counts as part of a frame.
// Scaling 1000 x 1000 to 800 x 600 steps 1.25 source pixels across and about 1.67 down for each
// output pixel.
void anchorDraw(benchmark::State& state, bool smooth, bool buildEachFrame)
{
    Scene& s = scene();
    for (auto _ : state) {
        QImage built;
        // Both branches are QImage lvalues, so the reference binds without a copy. built is
        // declared outside the expression to keep the new image alive until the painter has ended.
        const QImage& source = buildEachFrame ? (built = rgb32Of(s.big)) : s.source;
        QPainter painter(&s.target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(QRectF(0, 0, kWidth, kHeight), source, QRectF(0, 0, 1000, 1000));
        painter.end();
    }
}
void BM_AnchorNearest(benchmark::State& state) { anchorDraw(state, false, false); }
void BM_AnchorSmooth(benchmark::State& state) { anchorDraw(state, true, false); }
void BM_AnchorNearestFromPlanes(benchmark::State& state) { anchorDraw(state, false, true); }

// The cost follows the output pixels: 100 x 100 into 100 x 100 and into 1000 x 1000.
void zoomed(benchmark::State& state, int size)
{
    Scene& s = scene();
    // One buffer serves both zooms, so only the quad differs: size 100 covers 10,000 pixels and
    // size 1000 covers 1,000,000. A cost that purely follows the output would give a ratio near
    // 100.
    static RenderBuffer* big = CreateRgbRenderBuffer(1000, 1000, bench::colortable64());
    const ImagePlacement p{{{0, 0}, {0, size}, {size, size}, {size, 0}}};
    const ImageSource src{100, 100, s.small.bytes.data(), nxUINT8_CLASS, 0, 1, -1, {0, 0, 100, 100}};
    for (auto _ : state)
        big->ops.imageRGB(big, &p, &src);
}
void BM_Zoom1(benchmark::State& state) { zoomed(state, 100); }
void BM_Zoom10(benchmark::State& state) { zoomed(state, 1000); }

// The whole figure redrawn: an axes filling the 800 x 600 figure (Visible off)
// showing the 1000 x 1000 uint8 image, painters into the window and the
// Z-buffer into a render buffer of the figure's size (then blitted).
struct FigureScene {
    GObject* figure = nullptr;
    RenderBuffer* buffer = nullptr;
    FigureScene()
    {
        // Has to come first: it runs pxInitialize on first use and supplies the image bytes copied
        // below.
        Scene& s = scene();
        nxArray* out[1] = {nullptr};
        const double position[4] = {60, 60, kWidth, kHeight};
        nxArray* pos = nxCreateDoubleMatrix(1, 4);
        for (int k = 0; k < 4; ++k)
            nxGetPr(pos)[k] = position[k];
        nxArray* fargs[4] = {nxCreateString("Units"), nxCreateString("pixels"), nxCreateString("Position"), pos};
        nxCallGateway(pxFigure, 1, out, 4, fargs);
        // The figure's handle is read here because out[0] is overwritten by the axes and then by
        // the image.
        figure = handle2pointer(nxGetScalar(out[0]));
        nxArray* aargs[4] = {nxCreateString("Position"), nxCreateDoubleMatrix(1, 4), nxCreateString("Visible"),
                             nxCreateString("off")};
        const double whole[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k)
            nxGetPr(aargs[1])[k] = whole[k];
        nxCallGateway(pxAxes, 1, out, 4, aargs);
        nxArray* axes = out[0];
        // A 1000 x 1000 x 3 array has the same column-major plane order as Picture::bytes, so a
        // straight copy of 3,000,000 bytes fills it.
        const size_t dims[3] = {1000, 1000, 3};
        nxArray* c = nxCreateNumericArray(3, dims, nxUINT8_CLASS);
        std::copy(s.big.bytes.begin(), s.big.bytes.end(), static_cast<uint8_t*>(nxGetData(c)));
        nxArray* iargs[4] = {nxCreateString("CData"), c, nxCreateString("Parent"), axes};
        nxCallGateway(pxImage, 1, out, 4, iargs);
        nxArray* lim[2] = {nxCreateDoubleMatrix(1, 2), nxCreateDoubleMatrix(1, 2)};
        // Pixel centres lie at 1 to 1000, so limits of 0.5 and 1000.5 add the half pixel at each
        // edge and show the image whole.
        nxGetPr(lim[0])[0] = nxGetPr(lim[1])[0] = 0.5;
        nxGetPr(lim[0])[1] = nxGetPr(lim[1])[1] = 1000.5;
        nxArray* sargs[5] = {axes, nxCreateString("XLim"), lim[0], nxCreateString("YLim"), lim[1]};
        nxCallGateway(pxSet, 0, out, 5, sargs);
        // Unlike Scene's buffer, this one takes the colour table of the figure's own window.
        buffer = CreateRgbRenderBuffer(kWidth, kHeight, wm_GetColortable(gf_window(figure)));
        buffer->window = gf_window(figure);
    }
};

// Kept for the whole process like scene(), so both figure benchmarks redraw the same figure.
FigureScene& figureScene()
{
    static FigureScene* f = new FigureScene();
    return *f;
}

void BM_FigurePainters(benchmark::State& state)
{
    FigureScene& f = figureScene();
    for (auto _ : state)
        figure_Render(f.figure, 0, nullptr, 0);
}
void BM_FigureZbuffer(benchmark::State& state)
{
    FigureScene& f = figureScene();
    for (auto _ : state)
        figure_ZbufferRender(f.figure, nullptr, f.buffer);
}

// The registered names are the keys main looks up in the reporter, so renaming a benchmark means
// changing its strings there too.
BENCHMARK(BM_PaintersUint8);
BENCHMARK(BM_FigurePainters);
BENCHMARK(BM_FigureZbuffer);
BENCHMARK(BM_PaintersDouble);
BENCHMARK(BM_ZbufferUint8);
BENCHMARK(BM_ZbufferDouble);
BENCHMARK(BM_AnchorNearest);
BENCHMARK(BM_AnchorSmooth);
BENCHMARK(BM_AnchorNearestFromPlanes);
BENCHMARK(BM_Zoom1);
BENCHMARK(BM_Zoom10);

void goalRow(const bench::RatioReporter& r, const char* what, const char* ours, const char* anchor)
{
    auto a = r.times.find(ours), b = r.times.find(anchor);
    // A benchmark left out by a filter has no entry, and a zero anchor cannot be divided by; both
    // end as "not run".
    if (a == r.times.end() || b == r.times.end() || b->second <= 0) {
        std::printf("P7 %-44s not run\n", what);
        return;
    }
    const double ratio = a->second / b->second;
    std::printf("P7 %-44s %9.3f ms  %9.3f ms  ratio %.2f  must <= 2.00 %s  target <= 1.25 %s\n", what,
                a->second / 1e6, b->second / 1e6, ratio, ratio <= 2.0 ? "met" : "MISSED",
                ratio <= 1.25 ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    // Precedes the QApplication because Qt chooses its platform plugin when that object is
    // constructed.
    bench::offscreenWithoutDisplay();
    QApplication app(argc, argv);
    // Opened before any benchmark runs, since the scenes create arrays that they do not free
    // themselves.
    nxEnterNewArrayListContext();
    bench::RatioReporter reporter;
    if (!bench::runBenchmarks(argc, argv, &reporter))
        return 1;
    // The label width of 47 equals "P7 " plus the 44 columns in goalRow, which keeps the headings
    // over the numbers.
    std::printf("\n%-47s %12s  %12s\n", "row", "ours", "anchor");
    goalRow(reporter, "painters uint8 / QPainter nearest", "BM_PaintersUint8", "BM_AnchorNearest");
    goalRow(reporter, "Z-buffer uint8 / QPainter nearest", "BM_ZbufferUint8", "BM_AnchorNearest");
    reporter.ratio("P7 painters uint8 / QPainter nearest from planes", "BM_PaintersUint8",
                   "BM_AnchorNearestFromPlanes");
    reporter.ratio("P7 Z-buffer uint8 / QPainter nearest from planes", "BM_ZbufferUint8",
                   "BM_AnchorNearestFromPlanes");
    reporter.ratio("P7 painters uint8 / QPainter smooth", "BM_PaintersUint8", "BM_AnchorSmooth");
    reporter.ratio("P7 Z-buffer uint8 / QPainter smooth", "BM_ZbufferUint8", "BM_AnchorSmooth");
    reporter.ratio("P7 painters double / QPainter nearest (no goal)", "BM_PaintersDouble", "BM_AnchorNearest");
    reporter.ratio("P7 Z-buffer double / QPainter nearest (no goal)", "BM_ZbufferDouble", "BM_AnchorNearest");
    reporter.ratio("zoom 10x / unzoomed (100x the pixels; no goal)", "BM_Zoom10", "BM_Zoom1");
    reporter.ratio("painters figure redraw / its warp (no goal)", "BM_FigurePainters", "BM_PaintersUint8");
    reporter.ratio("Z-buffer figure redraw / its image slot (no goal)", "BM_FigureZbuffer", "BM_ZbufferUint8");
    // The same times as "figure KEY SECONDS" lines for bench/run-painters.
    for (const auto& [name, ns] : reporter.times)
        if (name.rfind("BM_", 0) == 0)
            std::printf("figure P7.%s.frame_s %.9g\n", name.substr(3).c_str(), ns * 1e-9);
    nxExitArrayListContext();
    return 0;
}
