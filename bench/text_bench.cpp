// Text drawing: the painters redraw of an axes holding 50 texts (tick-label
// strings and markup strings) beside raw QPainter drawText of the same strings
// on an image of the same size, in the same run; and in the Z-buffer, the
// string bitmaps of those texts' runs made, and the same bitmaps put into a
// render buffer (bumpRGB), timed apart. No goals: the rows are printed for
// the record.
//
// Figures (after the runs, "figure KEY VALUE", read by bench/run-zbuffer):
// text.painters.frame_s, text.qpainter.frame_s, text.bitmaps.frame_s,
// text.bump.frame_s. Each is the median of the per-frame times (one warm-up
// frame, at least five frames and 0.7 s).
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/anchors/frame_timing.h"
#include "bench/bench_common.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "include/tqpx_text.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/wm/bump.h"
#include "platform/wm/color.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"
#include "plot/text.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexts = 50;

const char* const kStrings[] = {"0", "0.1", "0.2", "0.5", "-0.25", "1000", "3.14159", "x 10^{-3}",
                                "\\alpha_{ij}^2 + \\int_0^1 f", "{\\bf bold} and {\\it italic}",
                                "e^{i\\pi} + 1 = 0", "\\sigma_x^2"};
constexpr int kStringCount = sizeof(kStrings) / sizeof(kStrings[0]);

struct TextScene {
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    std::vector<GObject*> texts;
    WindowRecord* window = nullptr;
    TextScene()
    {
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        figure = handle2pointer(nxGetScalar(out[0]));
        nxDestroyArray(out[0]);
        bench::setProperty(figure, "Position", bench::rowOf({20, 20, kWidth, kHeight}));
        axes = get_default_parent_axes();
        bench::setProperty(axes, "XTick", bench::rowOf({}));
        bench::setProperty(axes, "YTick", bench::rowOf({}));
        for (int k = 0; k < kTexts; ++k) {
            nxArray* args[3] = {bench::rowOf({0.05 + 0.9 * (k % 10) / 10.0}), bench::rowOf({0.1 + 0.8 * (k / 10) / 5.0}),
                                nxCreateString(kStrings[k % kStringCount])};
            nxArray* t[1] = {nullptr};
            nxCallGateway(pxText, 1, t, 3, args);
            texts.push_back(handle2pointer(nxGetScalar(t[0])));
            nxDestroyArray(t[0]);
            for (nxArray* a : args)
                nxDestroyArray(a);
        }
        window = gf_window(figure);
    }
    ~TextScene() { HO_Delete(figure); }
};

std::map<std::string, double> gFigures;

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenWithoutDisplay();
    nxEnterNewArrayListContext();
    pxInitialize();
    benchmark::Initialize(&argc, argv);
    int status = 0;
    {
        TextScene scene;
        ColorPtr white = create_ColorPtr();
        set_ColorPtr_rgb(white, 1, 1, 1);
        // Painters: the axes and its 50 texts into the window's surface.
        gFigures["text.painters.frame_s"] = anchor::medianFrameSeconds([&] {
            wm_SetFGColorPtr(scene.window, white);
            wm_PaintRect(scene.window, Rect{0, 0, kHeight, kWidth});
            GO_Render(scene.axes, 0, nullptr, 0);
        });
        // The anchor: the same strings through QPainter drawText, each at its
        // text's pixel position in the text's device font.
        {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            std::vector<QPointF> at;
            for (GObject* t : scene.texts) {
                double p[3];
                text_to_pixel(t, p);
                at.emplace_back(p[0], p[1]);
            }
            QFont font;
            font.setFamily(QStringLiteral("Helvetica"));
            font.setPixelSize(13);
            gFigures["text.qpainter.frame_s"] = anchor::medianFrameSeconds([&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(font);
                painter.setPen(Qt::black);
                for (int k = 0; k < kTexts; ++k)
                    painter.drawText(at[static_cast<size_t>(k)], QString::fromUtf8(kStrings[k % kStringCount]));
            });
        }
        // Z-buffer: the runs' bitmaps, then those bitmaps into the buffer.
        RenderBuffer* buffer = CreateRgbRenderBuffer(kWidth, kHeight, wm_GetColortable(scene.window));
        if (buffer) {
            buffer->window = scene.window;
            std::vector<TextRun*> chains;
            for (GObject* t : scene.texts) {
                double p[3];
                text_to_pixel(t, p);
                wm_SetWindowFont(scene.window, get_text_font(t));
                TextRun* chain = nullptr;
                PrepareLatexStringForDrawing(t, p[0], p[1], &chain);
                chains.push_back(chain);
            }
            std::vector<Bump*> bumps;
            std::vector<RenderVertex> where;
            auto makeBitmaps = [&] {
                for (Bump* b : bumps)
                    DestroyBump(b);
                bumps.clear();
                where.clear();
                for (TextRun* chain : chains)
                    for (TextRun* run = chain; run; run = run->next) {
                        wm_SetWindowFont(scene.window, run->font);
                        bumps.push_back(wm_DrawStringIntoBitmap(scene.window, run->text, 0.0));
                        where.push_back(RenderVertex{static_cast<double>(run->x), static_cast<double>(run->y), 0});
                    }
            };
            gFigures["text.bitmaps.frame_s"] = anchor::medianFrameSeconds(makeBitmaps);
            buffer->ops.clearColor(buffer, white);
            buffer->ops.clearDepth(buffer);
            ColorPtr black = create_ColorPtr();
            gFigures["text.bump.frame_s"] = anchor::medianFrameSeconds([&] {
                for (size_t k = 0; k < bumps.size(); ++k)
                    buffer->ops.bumpRGB(buffer, &where[k], bumps[k], black);
            });
            gFigures["text.runs"] = static_cast<double>(bumps.size());
            destroy_ColorPtr(black);
            for (Bump* b : bumps)
                DestroyBump(b);
            for (TextRun* chain : chains)
                destroyStringPackage(chain);
            buffer->ops.destroy(buffer);
        } else {
            status = 1;
        }
        destroy_ColorPtr(white);
    }
    for (const auto& [key, value] : gFigures)
        std::printf("figure %s %.6g\n", key.c_str(), value);
    if (gFigures.count("text.qpainter.frame_s"))
        bench::printRatio("painters: axes with 50 texts", gFigures["text.painters.frame_s"],
                          "QPainter drawText, same strings", gFigures["text.qpainter.frame_s"]);
    if (gFigures.count("text.bump.frame_s"))
        bench::printRatio("Z-buffer: bitmaps of the runs made", gFigures["text.bitmaps.frame_s"],
                          "those bitmaps put (bumpRGB)", gFigures["text.bump.frame_s"]);
    benchmark::Shutdown();
    pxCloseAllWindows();
    pxTerminate();
    nxExitArrayListContext();
    return status;
}
