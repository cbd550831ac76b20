// The event pump: Qt's events, queued resizes, the commit hook, exposes; the
// blocking one-event wait; coordinates between the screen and a window.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <vector>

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
        w->figureFrame->canvas()->update();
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
}

void ws_ProcessExposeEvents(WindowRecord* window)
{
    if (!QCoreApplication::instance())
        return;
    Nesting nest;
    runCommit();
    exposeOne(window);
}

void ws_ProcessOneEventBlocking()
{
    wmEnsureApplication();
    Nesting nest;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(50);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    afterQtEvents();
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

Point ws_GlobalToLocal(WindowRecord* window, Point point) { return wmGlobalToLocal(window, point); }
Point ws_LocalToGlobal(WindowRecord* window, Point point) { return wmLocalToGlobal(window, point); }
