// The painters overhead anchor: the drawing calls of one of our frames,
// recorded once from the drawing stand-in's log of calls (wmSetRecordingForTest)
// and turned into the QPainter calls that draw the same primitives, kept both
// as a QPicture and as a list of calls. Replaying them into an image of the
// window's size is what the frame costs without the library: the figure,
// axes and line work and the stand-in's own rasterising are gone, the pixels
// (nearly) the same.
//
// What each call becomes: the erase and filled rectangles fillRect; polylines
// drawPolyline with a cosmetic pen (a pen of the line width in pixels when
// wider, round or mitre joins); lines drawLine; filled polygons drawPolygon
// (even-odd) without a pen; outlines drawRect; strings drawText in the
// window's font, placed by the alignment as the stand-in places them; the
// clip setClipRegion. Setters change the painter's pen or brush only when the
// next primitive needs another. Calls with no form here (markers, shaded and
// textured polygons, images) are counted in unknown(), not drawn.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/wm/window_record.h"

namespace bench {

class PaintersReplay {
public:
    // Records the calls that frame() makes (the log is on only around it) and
    // turns them into QPainter calls. The erase colour is the window's
    // background after the frame.
    void record(WindowRecord* window, const std::function<void()>& frame)
    {
        wmSetRecordingForTest(true);
        frame();
        std::vector<std::string> log;
        for (int i = 0; i < wmRecordCountForTest(); ++i)
            log.emplace_back(wmRecordForTest(i));
        wmSetRecordingForTest(false);
        pixelsPerPoint_ = wm_PixelsPerPoint(window);
        background_ = QColor::fromRgbF(window->background[0], window->background[1], window->background[2]);
        calls_.clear();
        unknown_.clear();
        for (const std::string& line : log)
            take(line);
        picture_ = QPicture();
        QPainter painter(&picture_);
        for (const auto& call : calls_)
            call(painter);
    }

    // The calls replayed as one QPicture, or one by one, into image.
    void replayPicture(QImage& image) const
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture_);
    }
    void replayList(QImage& image) const
    {
        QPainter painter(&image);
        for (const auto& call : calls_)
            call(painter);
    }

    size_t calls() const { return calls_.size(); }
    // The recorded drawing calls with no QPainter form here, by name.
    const std::map<std::string, int>& unknown() const { return unknown_; }

private:
    using Call = std::function<void(QPainter&)>;

    static std::vector<QPoint> pointsOf(std::istringstream& in, int count)
    {
        std::vector<QPoint> p;
        for (int i = 0; i < count; ++i) {
            int x = 0, y = 0;
            char comma = 0;
            if (!(in >> x >> comma >> y))
                break;
            p.emplace_back(x, y);
        }
        return p;
    }

    QColor ink() const
    {
        if (mode_ == wmDRAW_XOR)
            return QColor::fromRgb((fg_.rgb() ^ xorBackground_.rgb()) | 0xFF000000u);
        return mode_ == wmDRAW_BACKGROUND ? xorBackground_ : fg_;
    }

    // The composition of the draw mode, when it changed.
    void useMode()
    {
        const bool x = mode_ == wmDRAW_XOR;
        if (x == xorEmitted_)
            return;
        xorEmitted_ = x;
        calls_.push_back([x](QPainter& p) {
            p.setCompositionMode(x ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
        });
    }

    // The pen of the line state, set when it differs from the painter's.
    void useLinePen()
    {
        useMode();
        QPen pen(ink(), width_ > 1 ? width_ : 0);
        const bool mitre = join_ == wmJOIN_MITER;
        if (width_ > 1) {
            pen.setJoinStyle(mitre ? Qt::MiterJoin : Qt::RoundJoin);
            pen.setCapStyle(mitre ? Qt::SquareCap : Qt::RoundCap);
        }
        switch (type_) {
        case wmLINE_DASHED: pen.setStyle(Qt::DashLine); break;
        case wmLINE_DOTTED: pen.setStyle(Qt::DotLine); break;
        case wmLINE_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
        default: break;
        }
        if (penSet_ && pen == pen_ && brushEmitted_ == Qt::NoBrush)
            return;
        penSet_ = true;
        pen_ = pen;
        const bool brush = brushEmitted_ != Qt::NoBrush;
        brushEmitted_ = Qt::NoBrush;
        calls_.push_back([pen, brush](QPainter& p) {
            p.setPen(pen);
            if (brush)
                p.setBrush(Qt::NoBrush);
        });
    }

    // No pen and a brush of the ink, set when they differ from the painter's.
    void useFill()
    {
        useMode();
        const QColor c = ink();
        if (penSet_ && pen_.style() == Qt::NoPen && brushEmitted_ == Qt::SolidPattern && brush_ == c)
            return;
        penSet_ = true;
        pen_ = QPen(Qt::NoPen);
        brushEmitted_ = Qt::SolidPattern;
        brush_ = c;
        calls_.push_back([c](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
        });
    }

    // The centre of a wide stroke's pixels, as the stand-in strokes it.
    QPointF strokePoint(const QPoint& p) const
    {
        const double c = width_ > 1 && width_ % 2 != 0 ? 0.5 : 0.0;
        return QPointF(p.x() + c, p.y() + c);
    }

    void polyline(const std::vector<QPoint>& points)
    {
        if (points.empty() || type_ == wmLINE_NONE)
            return;
        useLinePen();
        if (width_ <= 1) {
            const QPolygon line(QList<QPoint>(points.begin(), points.end()));
            if (line.size() == 1)
                calls_.push_back([line](QPainter& p) { p.drawPoint(line[0]); });
            else
                calls_.push_back([line](QPainter& p) { p.drawPolyline(line); });
            return;
        }
        QPolygonF line;
        for (const QPoint& q : points)
            line << strokePoint(q);
        if (line.size() == 1)
            calls_.push_back([line](QPainter& p) { p.drawPoint(line[0]); });
        else
            calls_.push_back([line](QPainter& p) { p.drawPolyline(line); });
    }

    void text(int x, int y, const std::string& s)
    {
        useMode();
        const QString shown = QString::fromUtf8(s.c_str());
        if (shown.isEmpty())
            return;
        const QFontMetrics m(font_);
        const int w = m.horizontalAdvance(shown), a = m.ascent(), d = m.descent(), c = m.capHeight();
        const int dx = hAlign_ == 1 ? -w / 2 : hAlign_ == 2 ? -w : 0;
        const int dy = vAlign_ == 0 ? a : vAlign_ == 1 ? c : vAlign_ == 2 ? a - (a + d) / 2 : vAlign_ == 4 ? -d : 0;
        const QPoint at(x + dx, y + dy);
        const QFont font = font_;
        const QColor colour = ink();
        // The painter's pen is the text colour now.
        penSet_ = true;
        pen_ = QPen(colour);
        const bool brush = brushEmitted_ != Qt::NoBrush;
        brushEmitted_ = Qt::NoBrush;
        calls_.push_back([font, colour, at, shown, brush](QPainter& p) {
            p.setFont(font);
            p.setPen(colour);
            if (brush)
                p.setBrush(Qt::NoBrush);
            p.drawText(at, shown);
        });
    }

    void take(const std::string& line)
    {
        std::istringstream in(line);
        std::string name;
        in >> name;
        if (name == "wm_SetFGColorPtr") {
            double r = 0, g = 0, b = 0;
            in >> r >> g >> b;
            fg_ = QColor::fromRgbF(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0));
        } else if (name == "wm_SetDrawMode") {
            double r = 0, g = 0, b = 0;
            in >> mode_ >> r >> g >> b;
            xorBackground_ =
                QColor::fromRgbF(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0));
        } else if (name == "wm_SetLineWidth") {
            double points = 0;
            in >> points;
            const double pixels = points * pixelsPerPoint_;
            width_ = pixels > 1.0 ? static_cast<int>(std::lround(std::min(pixels, 4096.0))) : 1;
        } else if (name == "wm_SetLineType") {
            in >> type_;
        } else if (name == "wm_SetLineJoin") {
            in >> join_;
        } else if (name == "wm_MoveTo") {
            char comma = 0;
            in >> penX_ >> comma >> penY_;
        } else if (name == "wm_LineTo") {
            int x = 0, y = 0;
            char comma = 0;
            in >> x >> comma >> y;
            polyline({QPoint(penX_, penY_), QPoint(x, y)});
            penX_ = x;
            penY_ = y;
        } else if (name == "wm_Point") {
            char comma = 0;
            in >> penX_ >> comma >> penY_;
            useLinePen();
            const QPoint at(penX_, penY_);
            calls_.push_back([at](QPainter& p) { p.drawPoint(at); });
        } else if (name == "wm_PolyLine" || name == "wm_PolyLineRP3") {
            int count = 0;
            in >> count;
            const std::vector<QPoint> p = pointsOf(in, count);
            polyline(p);
            if (!p.empty())
                penX_ = p.back().x(), penY_ = p.back().y();
        } else if (name == "wm_PaintPoly") {
            int count = 0;
            in >> count;
            const std::vector<QPoint> p = pointsOf(in, count);
            if (p.size() < 3)
                return;
            useFill();
            const QPolygon polygon(QList<QPoint>(p.begin(), p.end()));
            calls_.push_back([polygon](QPainter& q) { q.drawPolygon(polygon, Qt::OddEvenFill); });
        } else if (name == "wm_PaintRect" || name == "wm_EraseRect" || name == "wm_FrameRect") {
            int t = 0, l = 0, b = 0, r = 0;
            in >> t >> l >> b >> r;
            if (r < l || b < t)
                return;
            if (name == "wm_FrameRect") {
                if (type_ == wmLINE_NONE)
                    return;
                const int w = width_;
                width_ = 1;
                useLinePen();
                width_ = w;
                const QRect q(l, t, r - l, b - t);
                calls_.push_back([q](QPainter& p) { p.drawRect(q); });
                return;
            }
            const QRect q(l, t, r - l + 1, b - t + 1);
            const bool erase = name == "wm_EraseRect";
            if (erase && xorEmitted_) {
                xorEmitted_ = false;   // the erase draws whatever the mode
                calls_.push_back([](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_SourceOver); });
            } else if (!erase) {
                useMode();
            }
            const QColor c = erase ? background_ : ink();
            calls_.push_back([q, c](QPainter& p) { p.fillRect(q, c); });
        } else if (name == "wm_SetClipRegion") {
            QRegion region;
            std::string word;
            bool none = false;
            while (in >> word) {
                if (word == "none") {
                    none = true;
                    break;
                }
                int t = 0, l = 0, b = 0, r = 0;
                std::string rest;
                std::getline(in, rest, ']');
                std::istringstream box(word.substr(1) + " " + rest);
                box >> t >> l >> b >> r;
                region += QRect(l, t, r - l, b - t);
            }
            if (none)
                calls_.push_back([](QPainter& p) { p.setClipping(false); });
            else
                calls_.push_back([region](QPainter& p) { p.setClipRegion(region); });
        } else if (name == "wm_SetWindowFont") {
            std::string family;
            double size = 0;
            in >> family >> size;
            font_ = QFont(QString::fromUtf8(family == "Symbol" ? "DejaVu Sans" : family.c_str()));
            const double pixels = std::round(size * pixelsPerPoint_);
            font_.setPixelSize(static_cast<int>(std::clamp(pixels, 1.0, 4096.0)));
            font_.setHintingPreference(QFont::PreferNoHinting);
        } else if (name == "wm_SetTextAlignment") {
            in >> hAlign_ >> vAlign_;
        } else if (name == "wm_DrawString") {
            int x = 0, y = 0;
            char comma = 0;
            in >> x >> comma >> y;
            std::string rest;
            std::getline(in, rest);
            text(x, y, rest.empty() ? rest : rest.substr(1));
        } else if (name == "wm_PaintOval" || name == "wm_FrameOval") {
            int t = 0, l = 0, b = 0, r = 0;
            in >> t >> l >> b >> r;
            if (name == "wm_PaintOval")
                useFill();
            else
                useLinePen();
            const QRect q(l, t, r - l, b - t);
            calls_.push_back([q](QPainter& p) { p.drawEllipse(q); });
        } else if (name.rfind("wm_Draw", 0) == 0 || name.rfind("wm_Paint", 0) == 0 ||
                   name.rfind("wm_Frame", 0) == 0 || name.rfind("wm_Fill", 0) == 0 ||
                   name.rfind("wm_Warp", 0) == 0 || name == "wm_BlitOffscreenBuffer") {
            ++unknown_[name];
        }
        // Everything else (counters, regions of the window system, marker
        // state, off-screen routing) draws nothing.
    }

    double pixelsPerPoint_ = 1.0;
    QColor background_ = Qt::white;
    std::vector<Call> calls_;
    std::map<std::string, int> unknown_;
    QPicture picture_;

    // The stand-in's state, followed through the log.
    QColor fg_ = Qt::black;
    QColor xorBackground_ = Qt::black;
    int mode_ = wmDRAW_NORMAL;
    int width_ = 1;
    int type_ = wmLINE_SOLID;
    int join_ = wmJOIN_ROUND;
    int penX_ = 0, penY_ = 0;
    int hAlign_ = 0, vAlign_ = 3;
    QFont font_;

    // The painter's state as the calls so far leave it.
    bool penSet_ = false;
    QPen pen_;
    Qt::BrushStyle brushEmitted_ = Qt::NoBrush;
    QColor brush_;
    bool xorEmitted_ = false;
};

// The share of pixels that differ between two images of the same size (1
// when the sizes differ): how faithfully a replay draws our frame.
inline double differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    size_t differ = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const uint32_t*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const uint32_t*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            differ += (p[c] & 0xFFFFFFu) != (q[c] & 0xFFFFFFu);
    }
    return static_cast<double>(differ) / (static_cast<double>(x.width()) * x.height());
}

// With TQPX_DUMP_DIR set: DIR/ID_ours.png and DIR/ID_replay.png, to look at.
inline void dumpPictures(const std::string& id, const QImage& ours, const QImage& replay)
{
    const char* dir = std::getenv("TQPX_DUMP_DIR");
    if (!dir || !*dir)
        return;
    ours.save(QString::fromStdString(std::string(dir) + "/" + id + "_ours.png"));
    replay.save(QString::fromStdString(std::string(dir) + "/" + id + "_replay.png"));
}

// The P1 figures of a figure's whole painters redraw, under ID: its calls
// recorded once, then our frame, the QPicture and the list of calls taken in
// turn for the rounds: ID.frame_s, ID.replay_frame_s, ID.replay_list_frame_s,
// with ID.calls and ID.differing_pixels (the share of pixels the replay draws
// otherwise: text rendering, line end pixels, the fill rule of tiny polygons).
inline void replayRows(GObject* figure, const std::string& id, int rounds, std::map<std::string, double>& figures)
{
    WindowRecord* w = gf_window(figure);
    PaintersReplay replay;
    replay.record(w, [&] { redrawWhole(figure); });
    for (const auto& [name, count] : replay.unknown())
        std::fprintf(stderr, "%s: %d %s calls have no QPainter form in the replay\n", id.c_str(), count,
                     name.c_str());
    QImage image(w->surface.size(), QImage::Format_RGB32);
    replay.replayList(image);
    figures[id + ".differing_pixels"] = differingPixels(image, w->surface);
    figures[id + ".calls"] = static_cast<double>(replay.calls());
    dumpPictures(id, w->surface, image);
    const std::vector<double> t = alternatingMedians(
        {[&] { redrawWhole(figure); }, [&] { replay.replayPicture(image); }, [&] { replay.replayList(image); }},
        rounds);
    figures[id + ".frame_s"] = t[0];
    figures[id + ".replay_frame_s"] = t[1];
    figures[id + ".replay_list_frame_s"] = t[2];
}

} // namespace bench
