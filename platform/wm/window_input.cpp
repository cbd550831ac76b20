// Test input for figure windows: the canvas widget (for QTest) and posted
// mouse and key events, delivered by the next event processing as the window
// system would deliver them (so that they can arrive while a callback waits
// in drawnow). Points are the canvas's pixels; modifiers are Qt's.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "platform/wm/window_frame.h"

namespace {

wmCanvas* canvasOf(WindowRecord* w) { return w && w->frame && w->figureFrame ? w->figureFrame->canvas() : nullptr; }

Qt::MouseButton buttonOf(int button)
{
    switch (button) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: return Qt::NoButton;
    }
}

// The event is made when it is delivered: Qt keeps one persistent point per
// pointing device, so a second mouse event made before the first is delivered
// would move the first one's point too.
void postMouse(WindowRecord* window, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons, int modifiers)
{
    wmCanvas* c = canvasOf(window);
    if (!c)
        return;
    QPointer<wmCanvas> target(c);
    QMetaObject::invokeMethod(
        c,
        [target, type, x, y, button, buttons, modifiers] {
            if (!target)
                return;
            const QPointF local(x, y);
            QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons,
                              Qt::KeyboardModifiers(modifiers));
            QCoreApplication::sendEvent(target, &event);
        },
        Qt::QueuedConnection);
}

} // namespace

QWidget* wmCanvasForTest(WindowRecord* window) { return canvasOf(window); }

void wmPostButtonPressForTest(WindowRecord* window, int x, int y, int button, int modifiers)
{
    const Qt::MouseButton b = buttonOf(button);
    postMouse(window, QEvent::MouseButtonPress, x, y, b, b, modifiers);
}

void wmPostButtonReleaseForTest(WindowRecord* window, int x, int y, int button, int modifiers)
{
    postMouse(window, QEvent::MouseButtonRelease, x, y, buttonOf(button), Qt::NoButton, modifiers);
}

void wmPostDoubleClickForTest(WindowRecord* window, int x, int y, int button, int modifiers)
{
    const Qt::MouseButton b = buttonOf(button);
    postMouse(window, QEvent::MouseButtonDblClick, x, y, b, b, modifiers);
}

void wmPostMotionForTest(WindowRecord* window, int x, int y, int button, int modifiers)
{
    postMouse(window, QEvent::MouseMove, x, y, Qt::NoButton, buttonOf(button), modifiers);
}

void wmPostKeyForTest(WindowRecord* window, int key, int modifiers, const char16_t* text)
{
    wmCanvas* c = canvasOf(window);
    if (!c)
        return;
    const QString s = text ? QString::fromUtf16(text) : QString();
    QCoreApplication::postEvent(c, new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), s));
}
