// The event pump: Qt's events, queued resizes, the commit hook, exposes; the
// blocking waits; coordinates between the screen and a window.
//
// A window whose expose handler ran is repainted on the spot (not merely
// scheduled), and before a pump returns the window system is made to finish
// what it was sent (on X, a round trip), so that what the pump drew is on the
// screen when it returns, on every Qt platform.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#if TQPX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "platform/wm/window_frame.h"
#include "platform/ws.h"

wsCommitHook wsCommitHookInstalled();   // screen.cpp

namespace {

int gNesting = 0;
int gInputMode = 0;

std::vector<WindowRecord*> snapshot()
{
    std::vector<WindowRecord*> v;
    for (int i = 0, n = wmNativeWindowCount(); i < n; ++i)
        v.push_back(wmNativeWindowAt(i));
    return v;
}

void exposeOne(WindowRecord* w)
{
    if (!wmIsLiveWindow(w) || !wm_IsExposePending(w) || !wm_IsWindowVisible(w))
        return;
    WindowEvent e{};
    e.type = wmEVENT_EXPOSE;
    e.time = wmEventClock();
    wmDispatch(w, wmH_EXPOSE, &e);
    if (!wmIsLiveWindow(w))
        return;
    wm_SetExposePending(w, false);
    if (w->figureFrame)
        w->figureFrame->canvas()->repaint();
}

// On X: waits until the server has handled every request sent so far, so that
// another client (a screen grab) sees the images painted. Nothing elsewhere.
void syncWithWindowSystem()
{
#if TQPX_HAVE_XCB
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// A window shown, but not yet mapped by the window system, shows nothing yet:
// waits (processing events) until every such window is exposed, at most about
// a second, once per showing of a window. True when it processed events.
bool awaitFirstMaps()
{
    QElapsedTimer clock;
    clock.start();
    bool processed = false;
    for (;;) {
        std::vector<WindowRecord*> waiting;
        for (WindowRecord* w : snapshot()) {
            if (!wmIsLiveWindow(w) || w->mapAwaited || !w->frame || !w->frame->isVisible())
                continue;
            QWindow* handle = w->frame->windowHandle();
            if (!handle || handle->isExposed())
                w->mapAwaited = true;
            else
                waiting.push_back(w);
        }
        if (waiting.empty())
            return processed;
        if (clock.elapsed() >= 1000 || utIsInterruptPending()) {
            for (WindowRecord* w : waiting)
                w->mapAwaited = true;
            return processed;
        }
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        processed = true;
    }
}

void runCommit()
{
    if (wsCommitHook hook = wsCommitHookInstalled()) {
        try {
            hook();
        } catch (...) {
            // The deferred updates report their own errors; the pump goes on.
        }
    }
}

// Deleted frames go once no event handler of a frame is on the stack.
void flushDeletions()
{
    if (gNesting == 1 && !wmInHandler())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void afterQtEvents()
{
    for (WindowRecord* w : snapshot())
        if (wmIsLiveWindow(w))
            wmDeliverQueuedResize(w);
    runCommit();
    for (WindowRecord* w : snapshot())
        exposeOne(w);
    flushDeletions();
}

struct Nesting {
    Nesting() { ++gNesting; }
    ~Nesting() { --gNesting; }
};

} // namespace

int wsEventNesting() { return gNesting; }

int KIV_SetGinputMode(int mode)
{
    const int previous = gInputMode;
    gInputMode = mode;
    return previous;
}

void MSWIND_RestoreIqmRequests() {}

void ws_ProcessPendingEvents(int n)
{
    if (!QCoreApplication::instance())
        return;
    Nesting nest;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (n < 0)
        QCoreApplication::sendPostedEvents();
    afterQtEvents();
    if (n < 0 && awaitFirstMaps())
        afterQtEvents();
    syncWithWindowSystem();
}

void ws_ProcessExposeEvents(WindowRecord* window)
{
    if (!QCoreApplication::instance())
        return;
    Nesting nest;
    runCommit();
    exposeOne(window);
    syncWithWindowSystem();
}

void ws_ProcessOneEventBlocking()
{
    ws_ProcessEventsFor(50);
}

void ws_ProcessEventsFor(int milliseconds)
{
    wmEnsureApplication();
    Nesting nest;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::clamp(milliseconds, 0, 50));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    afterQtEvents();
    syncWithWindowSystem();
}

WindowEvent* ws_WaitForKeyOrButtonpress()
{
    wmEnsureApplication();
    Nesting nest;
    wmBeginEventCapture();
    try {
        while (!wmHasCapturedEvent() && !utIsInterruptPending()) {
            QTimer wake;
            wake.setSingleShot(true);
            wake.start(50);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            afterQtEvents();
            syncWithWindowSystem();
        }
    } catch (...) {
        wm_free_event(wmEndEventCapture());
        throw;
    }
    return wmEndEventCapture();
}

void ws_FlushDriverQueue()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ws_SyncWithWindowSystem() { syncWithWindowSystem(); }

Point ws_GlobalToLocal(WindowRecord* window, Point point) { return wmGlobalToLocal(window, point); }
Point ws_LocalToGlobal(WindowRecord* window, Point point) { return wmLocalToGlobal(window, point); }
