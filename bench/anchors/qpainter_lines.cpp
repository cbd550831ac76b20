// QPainter lines anchor: an 800 x 600 premultiplied ARGB32 image; each frame
// opens a painter, fills white and draws the random walk of 1e5 and of 1e6
// vertices as one polyline with a cosmetic (width 0) pen, antialiasing off,
// solid and dashed. Prints the frame times in seconds.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <string>

#include "frame_timing.h"

namespace {

double frameSeconds(QImage& image, const QPolygonF& walk, Qt::PenStyle style)
{
    return anchor::medianFrameSeconds([&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(image.rect(), Qt::white);
        QPen pen(Qt::black, 0, style);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(walk);
        painter.end();
    });
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage image(anchor::kWidth, anchor::kHeight, QImage::Format_ARGB32_Premultiplied);

    for (size_t n : {size_t{100000}, size_t{1000000}}) {
        const std::vector<float> xy = anchor::randomWalk(n);
        QPolygonF walk;
        walk.reserve(static_cast<qsizetype>(n));
        for (size_t i = 0; i < n; ++i)
            walk.append(QPointF(xy[2 * i], xy[2 * i + 1]));
        const std::string size = n == 100000 ? "1e5" : "1e6";
        anchor::printFigure(("lines" + size + ".solid.frame_s").c_str(), frameSeconds(image, walk, Qt::SolidLine));
        anchor::printFigure(("lines" + size + ".dash.frame_s").c_str(), frameSeconds(image, walk, Qt::DashLine));
    }
    return 0;
}
