// The in-place text edit of a figure window: a box (a line edit for one line,
// a plain-text edit for several) over the text on the window's canvas, filled
// from the text library's info call and finished through its finish call.
// An edit is a small QObject child of the canvas holding the text's handle
// (never a pointer to the text) and the box; it is the window's current edit
// until it finishes, and the box is deleted once Qt is back in its loop.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "platform/ut.h"
#include "platform/wm/text_private.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"

namespace {

wsTextEditInfoFcn gInfo = nullptr;
wsTextEditFinishFcn gFinish = nullptr;

QColor qcolor(ColorPtr c)
{
    if (!c)
        return QColor(Qt::white);
    const double* rgb = get_ColorPtr_rgb(c);
    return QColor::fromRgbF(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]));
}

class TextEdit : public QObject {
public:
    TextEdit(double handle, QWidget* canvas) : QObject(canvas), handle_(handle), canvas_(canvas)
    {
    }
    ~TextEdit() override
    {
        if (box_)
            box_->deleteLater();
    }

    double handle() const { return handle_; }
    QWidget* box() const { return box_; }

    // Makes the box for the info's string and shows it; false when there is no text.
    bool start()
    {
        wsTextEditInfo info{};
        if (!gInfo || !gInfo(handle_, &info))
            return false;
        const QString text = QString::fromUtf8(info.string ? info.string : "");
        utFree(info.string);
        multi_ = text.contains(QLatin1Char('\n'));
        if (multi_) {
            auto* e = new QPlainTextEdit(canvas_);
            e->setLineWrapMode(QPlainTextEdit::NoWrap);
            e->setPlainText(text);
            e->selectAll();
            box_ = e;
        } else {
            auto* e = new QLineEdit(canvas_);
            e->setFrame(true);
            e->setText(text);
            e->selectAll();
            box_ = e;
        }
        box_->installEventFilter(this);
        look(info);
        box_->show();
        box_->raise();
        box_->setFocus(Qt::OtherFocusReason);
        return true;
    }

    // Reloads the string (1) or the place and look (0).
    void update(int stringChanged)
    {
        if (finished_ || !box_ || !gInfo)
            return;
        wsTextEditInfo info{};
        if (!gInfo(handle_, &info))
            return;
        const QString text = QString::fromUtf8(info.string ? info.string : "");
        utFree(info.string);
        if (stringChanged) {
            if (auto* e = qobject_cast<QLineEdit*>(box_)) {
                e->setText(text);
                e->selectAll();
            } else if (auto* m = qobject_cast<QPlainTextEdit*>(box_)) {
                m->setPlainText(text);
                m->selectAll();
            }
        }
        look(info);
    }

    // Commits the box's text (commit) or nothing; the box goes away.
    void finish(bool commit)
    {
        if (finished_)
            return;
        finished_ = true;
        QByteArray text;
        if (auto* e = qobject_cast<QLineEdit*>(box_))
            text = e->text().toUtf8();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(box_))
            text = m->toPlainText().toUtf8();
        if (WindowRecord* window = liveRecord(); window && window->currentEdit == this)
            window->currentEdit = nullptr;
        if (box_) {
            box_->removeEventFilter(this);
            box_->hide();
        }
        const double handle = handle_;
        deleteLater();
        if (gFinish)
            gFinish(handle, commit ? text.constData() : nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || finished_)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (k->key() == Qt::Key_Escape) {
                finish(false);
                return true;
            }
            if (enter && (!multi_ || (k->modifiers() & Qt::ControlModifier))) {
                finish(true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Committed from the event loop: focus also leaves while the
            // window is being hidden or destroyed, which is no place to call
            // back into the library. A box deleted before then does nothing.
            QTimer::singleShot(0, this, [this] { finish(true); });
            return false;
        }
        return false;
    }

private:
    // The window record of the canvas, while its frame still has one (a
    // frame being destroyed has let go of it).
    WindowRecord* liveRecord() const
    {
        auto* frame = canvas_ ? dynamic_cast<wmFrame*>(canvas_->window()) : nullptr;
        return frame ? frame->record() : nullptr;
    }

    void look(const wsTextEditInfo& info)
    {
        if (!box_)
            return;
        if (info.font)
            box_->setFont(info.font->font);
        QPalette p = box_->palette();
        p.setColor(QPalette::Text, qcolor(info.color));
        p.setColor(QPalette::Base, qcolor(info.background));
        box_->setPalette(p);
        const Qt::Alignment h = info.horizontalAlignment == 1   ? Qt::AlignHCenter
                                : info.horizontalAlignment == 2 ? Qt::AlignRight
                                                                : Qt::AlignLeft;
        if (auto* e = qobject_cast<QLineEdit*>(box_))
            e->setAlignment(h | Qt::AlignVCenter);
        // The plain bounds, grown to hold the frame and a little more text.
        const Rect& b = info.bounds;
        const int margin = 4;
        const int width = std::max(b.right - b.left, 8) + 2 * margin + 8;
        const int height = std::max(b.bottom - b.top, box_->fontMetrics().height()) + 2 * margin;
        box_->setGeometry(b.left - margin, b.top - margin, width, height);
    }

    double handle_;
    QPointer<QWidget> canvas_;
    QPointer<QWidget> box_;
    bool multi_ = false;
    bool finished_ = false;
};

TextEdit* editOf(void* edit)
{
    return edit ? dynamic_cast<TextEdit*>(static_cast<QObject*>(edit)) : nullptr;
}

} // namespace

void ws_SetTextEditCallbacks(wsTextEditInfoFcn info, wsTextEditFinishFcn finish)
{
    gInfo = info;
    gFinish = finish;
}

void* ws_StartTextEdit(double text, const WindowEvent*, const WindowEvent*)
{
    if (!gInfo)
        return nullptr;
    wsTextEditInfo probe{};
    if (!gInfo(text, &probe))
        return nullptr;
    utFree(probe.string);
    WindowRecord* window = probe.window;
    wmFrame* frame = window ? window->figureFrame : nullptr;
    QWidget* canvas = frame ? static_cast<QWidget*>(frame->canvas()) : nullptr;
    if (!canvas)
        return nullptr;
    if (TextEdit* running = editOf(window->currentEdit.data()))
        running->finish(true);
    auto* edit = new TextEdit(text, canvas);
    window->currentEdit = edit;
    if (!edit->start()) {
        window->currentEdit = nullptr;
        delete edit;
        return nullptr;
    }
    return static_cast<QObject*>(edit);
}

void ws_FinishTextEdit(void* edit)
{
    if (TextEdit* e = editOf(edit))
        e->finish(true);
}

void ws_UpdateTextEditProperties(void* edit, int stringChanged)
{
    if (TextEdit* e = editOf(edit))
        e->update(stringChanged);
}

double ws_TextEditHandle(void* edit)
{
    TextEdit* e = editOf(edit);
    return e ? e->handle() : -1.0;
}

bool ws_IsWindows9x() { return false; }

void* wmCurrentEditWidgetForTest(WindowRecord* window)
{
    TextEdit* e = window ? editOf(window->currentEdit.data()) : nullptr;
    return e ? static_cast<void*>(e->box()) : nullptr;
}
