// The native figure window: frame, canvas, input events and their dispatch.
#include "platform/wm/window_frame.h"

#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QToolBar>

namespace {

int gHandlerDepth = 0;
bool gCapturing = false;
WindowEvent* gCaptured = nullptr;   // owned while capturing

// Keeps the event when a capture waits for one; true when it was taken.
bool capture(const WindowEvent& e)
{
    if (!gCapturing || gCaptured)
        return false;
    gCaptured = wm_copy_event(&e);
    QCursor::setPos(e.h, e.v);
    return true;
}

int modifiersOf(Qt::KeyboardModifiers m)
{
    int bits = 0;
    if (m & Qt::ControlModifier)
        bits |= wmMOD_CONTROL;
    if (m & Qt::ShiftModifier)
        bits |= wmMOD_SHIFT;
    if (m & Qt::AltModifier)
        bits |= wmMOD_ALT;
    return bits;
}

} // namespace

double wmEventClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

bool wmInHandler() { return gHandlerDepth > 0; }

void wmBeginEventCapture()
{
    wm_free_event(gCaptured);
    gCaptured = nullptr;
    gCapturing = true;
}

WindowEvent* wmEndEventCapture()
{
    gCapturing = false;
    WindowEvent* e = gCaptured;
    gCaptured = nullptr;
    return e;
}

bool wmHasCapturedEvent() { return gCaptured != nullptr; }

bool wmDispatch(WindowRecord* window, int which, WindowEvent* event)
{
    if (!window || !window->methods)
        return false;
    WindowMethods* m = window->methods;
    wmEventHandler h = nullptr;
    switch (which) {
    case wmH_EXPOSE: h = m->expose; break;
    case wmH_RESIZE: h = m->resize; break;
    case wmH_KEY: h = m->keyDown; break;
    case wmH_DOWN: h = m->buttonDown; break;
    case wmH_MOTION: h = m->buttonMotion; break;
    case wmH_UP: h = m->buttonUp; break;
    default: break;
    }
    bool answer = false;
    ++gHandlerDepth;
    try {
        if (which == wmH_CLOSE) {
            if (m->close)
                answer = m->close(window, event);
        } else if (h) {
            h(window, event);
        }
    } catch (...) {
        // The system's handlers report their own errors (the callback
        // executor); nothing may unwind through Qt's event delivery.
    }
    --gHandlerDepth;
    return answer;
}

// A surface is made for a window that is shown or drawn; a hidden window that
// nothing drew keeps none, so that hidden figures cost little memory.
void wmResizeSurface(WindowRecord* window, int width, int height)
{
    if (!window)
        return;
    window->surfaceWidth = width > 0 ? width : 0;
    window->surfaceHeight = height > 0 ? height : 0;
    const bool shown = window->frame && window->frame->isVisible();
    if (window->surface.isNull() && !shown)
        return;
    wmEnsureSurface(window);
}

bool wmEnsureSurface(WindowRecord* window)
{
    if (!window)
        return false;
    const int width = window->surfaceWidth, height = window->surfaceHeight;
    if (width == 0 || height == 0) {
        wmReleaseSurface(window);
        return false;
    }
    if (window->surface.width() == width && window->surface.height() == height) {
        if (window->offscreenEnabled && window->offscreen.isNull())
            window->offscreen = window->surface.copy();
        return true;
    }
    wmEndKeptPainter(window);   // before the images change
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;   // out of memory: nothing is drawn
    image.fill(QColor::fromRgbF(static_cast<float>(window->background[0]),
                                static_cast<float>(window->background[1]),
                                static_cast<float>(window->background[2])));
    window->surface = image;
    if (window->offscreenEnabled)
        window->offscreen = image.copy();
    return true;
}

void wmReleaseSurface(WindowRecord* window)
{
    if (!window)
        return;
    wmEndKeptPainter(window);
    window->surface = QImage();
    window->offscreen = QImage();
}

// ---- frame -------------------------------------------------------------------------

wmFrame::wmFrame(WindowRecord* record) : record_(record), canvas_(new wmCanvas(this))
{
    setCentralWidget(canvas_);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

wmFrame::~wmFrame()
{
    if (record_ && record_->figureFrame == this) {
        record_->figureFrame = nullptr;
        record_->frame = nullptr;
    }
}

int wmFrame::topExtra() const
{
    // Bars count while they would show with the frame (a bar of a frame not
    // shown yet, or added a moment ago, counts already).
    int extra = 0;
    if (QWidget* bar = menuWidget(); bar && bar->isVisibleTo(this))
        extra += bar->sizeHint().height();
    for (QToolBar* t : findChildren<QToolBar*>())
        if (t->isVisibleTo(this) && toolBarArea(t) == Qt::TopToolBarArea)
            extra += t->sizeHint().height();
    return extra;
}

void wmFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();   // only the close handler decides what happens
    if (!record_)
        return;
    WindowEvent e{};
    e.type = wmEVENT_CLOSE;
    e.time = wmEventClock();
    wmDispatch(record_, wmH_CLOSE, &e);
}

// A move changes the window's rectangles without a resize: the resize handler
// hears of it too (it updates the positions and decides about callbacks).
void wmFrame::moveEvent(QMoveEvent*)
{
    if (!record_)
        return;
    record_->resizeQueued = true;
    if (geometry() == record_->wantedClient)
        record_->clientSetPending = false;
}

void wmFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (record_ && geometry() == record_->wantedClient)
        record_->clientSetPending = false;
}

// ---- canvas ----------------------------------------------------------------------------

wmCanvas::wmCanvas(wmFrame* frame) : QWidget(frame), frame_(frame)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void wmCanvas::paintEvent(QPaintEvent*)
{
    WindowRecord* r = frame_->record();
    if (!r)
        return;
    r->repaintPending = QRect();
    wmEndKeptPainter(r);
    QPainter painter(this);
    painter.drawImage(0, 0, r->surface);
}

void wmCanvas::resizeEvent(QResizeEvent*)
{
    WindowRecord* r = frame_->record();
    if (!r)
        return;
    wmResizeSurface(r, width(), height());
    r->exposePending = true;
    r->resizeQueued = true;
}

void wmCanvas::mouse(QMouseEvent* event, int type, bool doubleClick)
{
    WindowRecord* r = frame_->record();
    if (!r)
        return;
    WindowEvent e{};
    e.type = type;
    QPoint g = event->globalPosition().toPoint();
    e.v = g.y();
    e.h = g.x();
    e.modifiers = modifiersOf(event->modifiers());
    e.time = wmEventClock();
    Qt::MouseButton b = event->button();
    e.button = b == Qt::LeftButton ? 1 : b == Qt::MiddleButton ? 2 : b == Qt::RightButton ? 3 : 0;
    if (doubleClick)
        e.selectType = 2;
    else if (e.button == 3 || (e.modifiers & wmMOD_CONTROL))
        e.selectType = 4;
    else if (e.button == 2 || (e.modifiers & wmMOD_SHIFT))
        e.selectType = 3;
    else
        e.selectType = 1;
    if (type == wmEVENT_BUTTON_DOWN && capture(e))
        return;
    int which = type == wmEVENT_BUTTON_DOWN ? wmH_DOWN : type == wmEVENT_BUTTON_UP ? wmH_UP : wmH_MOTION;
    wmDispatch(r, which, &e);
}

void wmCanvas::mousePressEvent(QMouseEvent* e) { mouse(e, wmEVENT_BUTTON_DOWN, false); }
void wmCanvas::mouseDoubleClickEvent(QMouseEvent* e) { mouse(e, wmEVENT_BUTTON_DOWN, true); }
void wmCanvas::mouseMoveEvent(QMouseEvent* e) { mouse(e, wmEVENT_MOTION, false); }
void wmCanvas::mouseReleaseEvent(QMouseEvent* e) { mouse(e, wmEVENT_BUTTON_UP, false); }

void wmCanvas::keyPressEvent(QKeyEvent* event)
{
    WindowRecord* r = frame_->record();
    if (!r)
        return;
    WindowEvent e{};
    e.type = wmEVENT_KEY;
    QPoint g = QCursor::pos();
    e.v = g.y();
    e.h = g.x();
    QByteArray text = event->text().toLatin1();
    e.character = text.isEmpty() ? 0 : static_cast<uint8_t>(text[0]);
    e.modifiers = modifiersOf(event->modifiers());
    e.keycode = wmKeycodeOf(event->key(), static_cast<int>(event->modifiers()));
    e.time = wmEventClock();
    if (capture(e))
        return;
    wmDispatch(r, wmH_KEY, &e);
}
