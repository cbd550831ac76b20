// Window records, window methods, the native figure windows and their state,
// events, the current window, device font caches and the process's Qt
// application.
#include "platform/wm/text_private.h"
#include "platform/wm/window_frame.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Not owned; wr_Destroy resets it when the record it points to goes.
WindowRecord* gCurrent = nullptr;
utSet* gProcessFontCache = nullptr;
// Zero means no override: wm_GetScreenDepth then asks the screen.
int gDepthOverride = 0;
QApplication* gApp = nullptr;
// QApplication keeps references to argc and argv for as long as it lives, so these have to be
// globals and not locals of wmEnsureApplication.
int gArgc = 1;
char gArgv0[] = "tqpx";
char* gArgv[] = {gArgv0, nullptr};
std::unordered_set<const WindowRecord*> gLive;   // every record not yet destroyed
// Records with a native window, oldest first. A record that lets go of its
// window leaves a hole (null), so that this costs the same however many
// windows there are; the holes are closed up when the list is next read.
std::vector<WindowRecord*> gNative;
// Number of null entries in gNative; its size minus this is the number of native windows, which
// wmShutdownApplication uses without compacting the list.
size_t gNativeHoles = 0;
// Lets wm_Destroy find the records that still point to a table and clear their pointers.
std::unordered_map<WindowMethods*, std::unordered_set<WindowRecord*>> gMethods;   // live tables and their users
int gFiltered = 0;
QtMessageHandler gPreviousHandler = nullptr;

// Counted in bytes of UTF-8, not in characters.
constexpr size_t kTitleMax = 1023;

// Qt reports operations the offscreen platform cannot do (raise, grabs, ...)
// and a missing per-user runtime directory as warnings: they say nothing about
// the system and are dropped.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        (message.contains(QLatin1String("not support")) || message.contains(QLatin1String("Unsupported")) ||
         message.contains(QLatin1String("propagateSizeHints")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))) {
        ++gFiltered;
        return;
    }
    // Whatever is not filtered goes on to the handler that was installed before this one.
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

void addNative(WindowRecord* w)
{
    // The record remembers its own position, so forgetNative can reach its slot directly instead
    // of searching.
    w->nativeIndex = static_cast<long>(gNative.size());
    gNative.push_back(w);
}

void forgetNative(WindowRecord* w)
{
    // Does nothing for a record that is not in the list. Since the index is reset to -1 on
    // removal, wm_DestroyWindow may call this repeatedly for the same record.
    if (w->nativeIndex < 0 || static_cast<size_t>(w->nativeIndex) >= gNative.size() ||
        gNative[static_cast<size_t>(w->nativeIndex)] != w)
        return;
    gNative[static_cast<size_t>(w->nativeIndex)] = nullptr;
    w->nativeIndex = -1;
    ++gNativeHoles;
}

void closeNativeHoles()
{
    if (gNativeHoles == 0)
        return;
    // Erasing keeps the remaining order, oldest first, but moves entries down, so the stored
    // indices must be rewritten: in [A, null, C] the index of C goes from 2 to 1.
    std::erase(gNative, nullptr);
    for (size_t i = 0; i < gNative.size(); ++i)
        gNative[i]->nativeIndex = static_cast<long>(i);
    gNativeHoles = 0;
}

// Null unless the record has both a native widget and a figure frame. A record attached to some
// other widget through wmAttachNativeWindow has no figure frame, so the geometry calls treat it as
// having no window.
wmFrame* frameOf(const WindowRecord* w) { return w && w->frame ? w->figureFrame : nullptr; }

// QRect's right() and bottom() are the last pixels inside, while Rect's edges lie one past them,
// so the sums use the size: x 10, y 20, 100 by 50 becomes top 20, left 10, bottom 70, right 110.
Rect toRect(const QRect& r) { return Rect{r.top(), r.left(), r.top() + r.height(), r.left() + r.width()}; }

int clampSize(int32_t a, int32_t b)
{
    // Subtracted in 64 bits because the edges may be at opposite ends of the 32-bit range. An
    // inverted pair gives 0, and sizes stop at 16384.
    int64_t d = static_cast<int64_t>(b) - static_cast<int64_t>(a);
    return static_cast<int>(std::clamp<int64_t>(d, 0, 16384));
}

// A window coordinate plus an offset, kept where Qt's rectangle arithmetic
// (right = left + width - 1) cannot overflow: far off any screen either way.
int clampCoord(int32_t x, int64_t offset = 0)
{
    constexpr int64_t kLimit = 1 << 24;
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(x) + offset, -kLimit, kLimit));
}

void applyResizable(WindowRecord* w)
{
    wmFrame* f = frameOf(w);
    if (!f)
        return;
    if (w->resizable) {
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Locks the current size as both minimum and maximum, so it has to be applied again after
        // each size set by the program.
        f->setFixedSize(f->size());
    }
}

// Gives the frame the client rectangle `client`. A shown window is placed by
// its outer corner, which the window system takes as given: placed by its
// client area, a window near the screen's edge may be nudged (the offscreen
// platform moves a client corner that lies closer to the edge than the frame's
// width inward by that width), and the position would drift from what was set.
void placeFrame(wmFrame* f, const QRect& client)
{
    QWindow* handle = f->windowHandle();
    // Before the native window exists or while it is hidden there is no decoration to allow for,
    // so the client rectangle is set directly.
    if (!handle || !f->isVisible()) {
        f->setGeometry(client);
        return;
    }
    // With margins of 4 at the left and 24 at the top, a client corner at (100, 100) puts the
    // frame's corner at (96, 76).
    const QMargins m = handle->frameMargins();
    f->resize(client.size());
    handle->setFramePosition(client.topLeft() - QPoint(m.left(), m.top()));
}

// Sets the client geometry of the frame (QWidget coordinates of a top-level:
// the area inside the decoration), with the resize lock lifted meanwhile.
void setClientGeometry(WindowRecord* w, const QRect& client)
{
    wmFrame* f = frameOf(w);
    if (!f)
        return;
    // A fixed size would hold the frame at its old dimensions, so the limits are lifted until
    // applyResizable sets them again at the end.
    if (!w->resizable) {
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Kept for two later uses: wm_ShowWindow places the frame by it again, and wm_ResizeFcn works
    // from it while the frame has not yet taken the new geometry.
    w->wantedClient = client;
    // The height above the canvas that this geometry allows for; wm_ResizeFcn compares it with the
    // current one to notice a menu bar or toolbar that came or went.
    w->layoutExtra = f->topExtra();
    placeFrame(f, client);
    // A shown frame may take the new geometry only once its events come in.
    w->clientSetPending = f->isVisible() && f->geometry() != client;
    // Qt holds back a hidden widget's resize event until it is shown, so the drawing surface is
    // sized here. Its height is the client height less what lies above the canvas.
    if (!f->isVisible())
        wmResizeSurface(w, client.width(), std::max(0, client.height() - f->topExtra()));
    // Must follow the placement, since it locks whatever size the frame has at this moment.
    applyResizable(w);
}

} // namespace

// ---- the application ---------------------------------------------------------

void wmEnsureApplication()
{
    // An application made by someone else is used as it is; gApp then stays null and
    // wmShutdownApplication leaves that application alone.
    if (QCoreApplication::instance())
        return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Has to come before QApplication is constructed, because the platform plugin is chosen there.
    // A QT_QPA_PLATFORM already in the environment wins over the offscreen choice.
    if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Installed ahead of the constructor so that warnings Qt issues while starting up pass through
    // the filter as well.
    gPreviousHandler = qInstallMessageHandler(filterMessages);
    gApp = new QApplication(gArgc, gArgv);
    // Qt would otherwise leave its event loop when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool wmHasApplication() { return QCoreApplication::instance() != nullptr; }

void wmShutdownApplication()
{
    // Deletes just the application made here, and not while a native window remains: widgets must
    // be gone before QApplication is.
    if (!gApp || gNative.size() > gNativeHoles)
        return;
    // Frames that wm_DestroyWindow handed to deleteLater are destroyed now, while the application
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete gApp;
    gApp = nullptr;
}

int wmFilteredMessageCountForTest() { return gFiltered; }

// ---- events ----------------------------------------------------------------------

int get_event_type(const WindowEvent* e) { return e ? e->type : 0; }
Point get_event_point(const WindowEvent* e)
{
    if (!e)
        return Point{0, 0};
    // Point holds 16-bit coordinates: a position of 40000 becomes 32767 instead of wrapping to a
    // negative number.
    return Point{static_cast<int16_t>(std::clamp(e->v, -32768, 32767)),
                 static_cast<int16_t>(std::clamp(e->h, -32768, 32767))};
}
uint8_t get_event_char(const WindowEvent* e) { return e ? e->character : 0; }
int get_event_modifier_keys(const WindowEvent* e) { return e ? e->modifiers : 0; }
// Answers -1 for a missing event, where the other integer accessors answer 0.
int get_event_keycode(const WindowEvent* e) { return e ? e->keycode : -1; }
double get_event_time(const WindowEvent* e) { return e ? e->time : 0.0; }
bool get_event_shift_key(const WindowEvent* e) { return e && (e->modifiers & wmMOD_SHIFT); }
int get_event_select_type(const WindowEvent* e) { return e ? e->selectType : 0; }
int wm_get_event_type(const WindowEvent* e) { return get_event_type(e); }
int wm_get_event_select_type(const WindowEvent* e) { return get_event_select_type(e); }

// The copy belongs to the caller, who releases it with wm_free_event; null copies to null.
WindowEvent* wm_copy_event(const WindowEvent* e)
{
    if (!e)
        return nullptr;
    auto* c = new (std::nothrow) WindowEvent(*e);
    if (!c)
        nxErrMsg(18);
    return c;
}
WindowEvent* copy_event(const WindowEvent* e) { return wm_copy_event(e); }
void wm_free_event(WindowEvent* e) { delete e; }

// ---- records and methods ---------------------------------------------------------

WindowRecord* wr_Create(int objectClass, WindowMethods* methods, void* wsData, utSet* fontCache)
{
    auto* w = new (std::nothrow) WindowRecord;
    if (!w)
        nxErrMsg(18);
    w->objectClass = objectClass;
    w->methods = methods;
    w->wsData = wsData;
    w->fontCache = fontCache;
    gLive.insert(w);
    // Tables made by wm_Create are present in gMethods; with any other pointer, null included, the
    // record is created but not tracked as a user.
    if (auto it = gMethods.find(methods); it != gMethods.end())
        it->second.insert(w);
    return w;
}

void wr_Destroy(WindowRecord* window)
{
    if (!window)
        return;
    // Order matters in this function: the native window goes while the record is still registered
    // and whole, then the record leaves the registers, and its memory is freed last. The text
    // state is dropped by address, so it too must go before that address can be reused.
    if (gCurrent == window)
        gCurrent = nullptr;
    wm_DestroyWindow(window);
    gLive.erase(window);
    if (auto it = gMethods.find(window->methods); it != gMethods.end())
        it->second.erase(window);
    wmForgetTextState(window);
    delete window;
}

bool wmIsLiveWindow(const WindowRecord* window)
{
    // Looks the address up without reading through it, so it may be asked about a pointer whose
    // record has already been destroyed.
    return window && gLive.count(window) != 0;
}

int wr_ObjectClass(const WindowRecord* window) { return window ? window->objectClass : 0; }
void swr_ObjectClass(WindowRecord* window, int objectClass)
{
    if (window)
        window->objectClass = objectClass;
}
void* wr_winClsData(const WindowRecord* window) { return window ? window->classData : nullptr; }
void swr_winClsData(WindowRecord* window, void* data)
{
    if (window)
        window->classData = data;
}
WindowMethods* wr_Methods(const WindowRecord* window) { return window ? window->methods : nullptr; }
void* wr_wsData(const WindowRecord* window) { return window ? window->wsData : nullptr; }

WindowMethods* wm_Create()
{
    auto* m = new (std::nothrow) WindowMethods;
    if (!m)
        nxErrMsg(18);
    // A new table starts with this file's own accessors, so events can be read before
    // wm_SetEventAccessors replaces them.
    m->accessors = wmEventAccessors{get_event_type, get_event_point, get_event_char, get_event_time,
                                    get_event_shift_key, get_event_select_type, copy_event};
    // Registers the table with an empty set of users; wr_Create adds records to it.
    gMethods[m];
    return m;
}

void wm_Destroy(WindowMethods* methods)
{
    if (!methods)
        return;
    if (auto it = gMethods.find(methods); it != gMethods.end()) {
        // Users may outlive their table. Their pointers are cleared before the table is deleted,
        // so wr_Methods answers null for them instead of a freed address.
        for (WindowRecord* w : it->second)
            if (w->methods == methods)
                w->methods = nullptr;
        gMethods.erase(it);
    }
    delete methods;
}

void wm_SetExposeHandler(WindowMethods* m, wmEventHandler h) { if (m) m->expose = h; }
void wm_SetResizeHandler(WindowMethods* m, wmEventHandler h) { if (m) m->resize = h; }
void wm_SetKeyDownHandler(WindowMethods* m, wmEventHandler h) { if (m) m->keyDown = h; }
void wm_SetButtonDownHandler(WindowMethods* m, wmEventHandler h) { if (m) m->buttonDown = h; }
void wm_SetButtonMotionHandler(WindowMethods* m, wmEventHandler h) { if (m) m->buttonMotion = h; }
void wm_SetButtonUpHandler(WindowMethods* m, wmEventHandler h) { if (m) m->buttonUp = h; }
void wm_SetCloseHandler(WindowMethods* m, wmCloseHandler h) { if (m) m->close = h; }

void wm_SetEventAccessors(WindowMethods* m, const wmEventAccessors* a)
{
    // Copies the whole set, so the caller's structure need not outlive the call.
    if (m && a)
        m->accessors = *a;
}
// Points into the table itself: valid until wm_Destroy, and its contents change with
// wm_SetEventAccessors.
const wmEventAccessors* wm_GetEventAccessors(const WindowMethods* m) { return m ? &m->accessors : nullptr; }

// ---- native windows ------------------------------------------------------------------

void wmAttachNativeWindow(WindowRecord* window, QWidget* frame)
{
    if (!window)
        return;
    // Drops a previous native window first, so a record has one at most and one entry in gNative.
    // Passing a null frame therefore just detaches.
    wm_DestroyWindow(window);
    window->frame = frame;
    if (frame)
        addNative(window);
}

void create_common_window(WindowRecord* window, const char* title)
{
    if (!window || window->objectClass == wrROOT_WINDOW)
        return;
    wmEnsureApplication();
    auto* f = new wmFrame(window);
    wmAttachNativeWindow(window, f);
    // Set after attaching, because wmAttachNativeWindow clears it through wm_DestroyWindow, and
    // before setClientGeometry, which does nothing without it.
    window->figureFrame = f;
    // No canvas has size -1, so the first wm_ResizeFcn sees a change and delivers a resize event.
    window->lastHandledWidth = window->lastHandledHeight = -1;
    QScreen* s = QGuiApplication::primaryScreen();
    QRect avail = s ? s->availableGeometry() : QRect(0, 0, 800, 800);
    setClientGeometry(window, QRect(avail.left(), avail.top(), 560, 420));
    // Without a title the one stored in the record is put on the new frame. Passing the record's
    // own string is fine, as wm_SetWindowTitle copies it before assigning.
    wm_SetWindowTitle(window, title ? title : window->title.c_str());
    // The new widgets' posted events (polish and layout requests) are
    // delivered now, through the whole queue, which is what lets Qt drop the
    // delivered entries: left until the next event processing (none comes
    // while hidden figures are made), thousands of windows would make every
    // post and every deletion search a queue as long as their number.
    // Deletions stay queued (they are never delivered here).
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

bool wr_HasSystemWindow(const WindowRecord* window) { return window && window->frame; }

void wm_DestroyWindow(WindowRecord* window)
{
    if (!window || !window->frame) {
        if (window) {
            window->figureFrame = nullptr;
            forgetNative(window);   // its frame went some other way
        }
        return;
    }
    // The record lets go of the frame before the frame is hidden, so code that runs during hide()
    // and asks the record already finds no window. The local pointer keeps the widget reachable
    // for deletion.
    QWidget* f = window->frame;
    if (window->figureFrame)
        window->figureFrame->detach();
    window->figureFrame = nullptr;
    window->frame = nullptr;
    f->hide();
    // Inside a handler the frame may be on the stack: it goes once the handler
    // is done. Otherwise it goes now, which also keeps Qt's posted-event queue
    // short (every queued deletion makes each later one search it).
    if (wmInHandler())
        f->deleteLater();
    else
        delete f;
    forgetNative(window);
}

void wm_ShowWindow(WindowRecord* window)
{
    if (!window || !window->frame)
        return;
    // A window that is already shown is raised and nothing more; it is not placed again or marked
    // for redrawing.
    if (!window->frame->isVisible()) {
        window->frame->show();
        if (window->figureFrame && window->wantedClient.isValid())
            placeFrame(window->figureFrame, window->wantedClient);   // as set, not nudged
        // wm_HideWindow releases the surface, so it is made available again here, and the pending
        // expose asks for its contents to be redrawn.
        wmEnsureSurface(window);
        window->exposePending = true;
        window->mapAwaited = false;
    }
    window->frame->raise();
}

void wm_HideWindow(WindowRecord* window)
{
    if (window && window->frame) {
        window->frame->hide();
        wmReleaseSurface(window);
    }
}

bool wm_IsWindowVisible(const WindowRecord* window)
{
    return window && window->frame && window->frame->isVisible();
}

void wm_SetWindowTitle(WindowRecord* window, const char* title)
{
    if (!window)
        return;
    std::string t = title ? title : "";
    if (t.size() > kTitleMax)
        t.resize(kTitleMax);
    window->title = t;
    if (window->frame)
        window->frame->setWindowTitle(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

const char* wm_GetWindowTitle(const WindowRecord* window) { return window ? window->title.c_str() : ""; }

void wm_SetWindowStyle(WindowRecord* window, int style)
{
    if (!window)
        return;
    // Styles are reduced to two: 1 makes the window application-modal, and other values count as
    // 0.
    window->style = style == 1 ? 1 : 0;
    if (wmFrame* f = frameOf(window)) {
        bool shown = f->isVisible();
        if (shown)
            f->hide();   // modality takes effect when the window is shown
        f->setWindowModality(window->style ? Qt::ApplicationModal : Qt::NonModal);
        if (shown)
            f->show();
    }
}

int wm_GetWindowStyle(const WindowRecord* window) { return window ? window->style : 0; }

void wm_SetWindowResize(WindowRecord* window, bool on)
{
    if (!window)
        return;
    // Stored even when there is no frame yet; create_common_window applies it through
    // setClientGeometry.
    window->resizable = on;
    applyResizable(window);
}

bool wm_GetWindowResize(const WindowRecord* window) { return window && window->resizable; }
void wm_SetWindowBackingStore(WindowRecord* window, bool on) { if (window) window->backingStore = on; }
bool wm_GetWindowBackingStore(const WindowRecord* window) { return window && window->backingStore; }

Rect wm_GetWindowRect(WindowRecord* window)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return Rect{0, 0, 0, 0};
    // The frame's client area includes the bars above the canvas, which are left out here: top
    // 100, height 450 and 30 of bars give top 130 and bottom 550.
    QRect g = f->geometry();
    int extra = f->topExtra();
    return Rect{g.top() + extra, g.left(), g.top() + g.height(), g.left() + g.width()};
}

void wm_SetWindowRect(WindowRecord* window, Rect rect)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    int extra = f->topExtra();
    // The reverse of wm_GetWindowRect: top 130 and bottom 550 with 30 of bars make a client area
    // at 100, 450 high. An inverted rectangle gives an empty canvas.
    setClientGeometry(window, QRect(clampCoord(rect.left), clampCoord(rect.top, -extra),
                                    clampSize(rect.left, rect.right), clampSize(rect.top, rect.bottom) + extra));
}

Rect wm_GetWindowOuterRect(WindowRecord* window)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return Rect{0, 0, 0, 0};
    // A hidden window's decoration is not counted, so its outer rectangle equals its client area,
    // bars included.
    return toRect(f->isVisible() ? f->frameGeometry() : f->geometry());
}

void wm_SetWindowOuterRect(WindowRecord* window, Rect rect)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    QRect inner = f->geometry();
    QRect outer = f->isVisible() ? f->frameGeometry() : inner;
    // Decoration widths on the four sides, all zero while hidden. On the right and bottom two
    // inclusive edges are subtracted, so their offset of one cancels out. An outer width of 300
    // with 4 on each side leaves 292 for the client.
    int l = inner.left() - outer.left(), t = inner.top() - outer.top();
    int r = outer.right() - inner.right(), b = outer.bottom() - inner.bottom();
    QRect client(clampCoord(rect.left, l), clampCoord(rect.top, t), std::max(0, clampSize(rect.left, rect.right) - l - r),
                 std::max(0, clampSize(rect.top, rect.bottom) - t - b));
    setClientGeometry(window, client);
}

Rect wm_GetDrawableRect(WindowRecord* window)
{
    if (!frameOf(window))
        return Rect{0, 0, 0, 0};
    Rect r = wm_GetWindowRect(window);
    // Moved to the origin: Rect runs top, left, bottom, right, so the last two are height and
    // width.
    return Rect{0, 0, r.bottom - r.top, r.right - r.left};
}

void wm_SetPositionMode(WindowRecord* window, int mode) { if (window) window->positionMode = mode == 1 ? 1 : 0; }
int wm_GetPositionMode(const WindowRecord* window) { return window ? window->positionMode : 0; }

bool wm_SkipResize(WindowRecord* window, bool on)
{
    if (!window)
        return false;
    // The old value is returned so that nested callers can put it back. Turning the flag off
    // delivers nothing by itself: a held resize stays queued until wmDeliverQueuedResize is
    // called.
    bool old = window->skipResize;
    window->skipResize = on;
    return old;
}

void wmDeliverQueuedResize(WindowRecord* window)
{
    if (!window || !window->resizeQueued || window->skipResize)
        return;
    // Cleared before the handler runs, so a resize queued from inside the handler is kept and not
    // wiped out afterwards.
    window->resizeQueued = false;
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    // Recorded before dispatch, so a handler that calls wm_ResizeFcn at an unchanged size does not
    // start another resize event.
    window->lastHandledWidth = f->canvas()->width();
    window->lastHandledHeight = f->canvas()->height();
    WindowEvent e{};
    e.type = wmEVENT_RESIZE;
    e.time = wmEventClock();
    wmDispatch(window, wmH_RESIZE, &e);
}

void wm_ResizeFcn(WindowRecord* window)
{
    wmFrame* f = frameOf(window);
    if (!f || window->skipResize)
        return;
    // A menu bar or toolbar that came or went since the last layout: in the
    // position mode the canvas keeps its place and size (the frame grows or
    // shrinks above it); in the outer-position mode the frame stays.
    if (const int extra = f->topExtra(); extra != window->layoutExtra) {
        // A bar 30 high that appears gives delta 30: a frame at top 200, height 420 moves to 170
        // and grows to 450, which leaves the canvas at 200 with its 420.
        const int delta = extra - window->layoutExtra;
        window->layoutExtra = extra;
        if (window->positionMode == 0) {
            // Until its events come in, a shown frame may still report its old geometry; starting
            // from that would undo the position just set.
            const QRect g = window->clientSetPending ? window->wantedClient : f->geometry();
            setClientGeometry(window, QRect(g.left(), g.top() - delta, g.width(), std::max(0, g.height() + delta)));
        }
    }
    if (f->isVisible()) {
        // Lays the frame out now instead of at the next event processing, so that the handler
        // reached below finds the canvas at its new size.
        f->canvas()->updateGeometry();
        QCoreApplication::sendPostedEvents(f, QEvent::LayoutRequest);
    }
    Rect inner = wm_GetWindowRect(window);
    int w = inner.right - inner.left, h = inner.bottom - inner.top;
    // Compares sizes only: a window that merely moved sends no resize event.
    if (w != window->lastHandledWidth || h != window->lastHandledHeight) {
        window->resizeQueued = true;
        wmDeliverQueuedResize(window);
    }
}

void wm_SetFixedMenuBar(WindowRecord* window, bool on) { if (window) window->fixedMenuBar = on; }
bool wm_GetFixedMenuBar(const WindowRecord* window) { return window && window->fixedMenuBar; }

bool wm_IsExposePending(const WindowRecord* window) { return window && window->exposePending; }
void wm_SetExposePending(WindowRecord* window, bool on) { if (window) window->exposePending = on; }
void wm_CauseExpose(WindowRecord* window) { if (window) window->exposePending = true; }
bool wm_GetPrintingFlag(const WindowRecord*) { return false; }

void wm_ChangeCursor(WindowRecord* window, int code)
{
    if (!window)
        return;
    // Remembered without a frame too, so wm_GetCursorCode reports the last code set.
    window->cursorCode = code;
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case 1: shape = Qt::IBeamCursor; break;
    case 2: case 10: shape = Qt::CrossCursor; break;
    case 4: shape = Qt::WaitCursor; break;
    case 5: case 8: shape = Qt::SizeFDiagCursor; break;
    case 6: case 7: shape = Qt::SizeBDiagCursor; break;
    case 11: shape = Qt::SizeAllCursor; break;
    case 14: case 16: shape = Qt::SizeHorCursor; break;
    case 15: case 17: shape = Qt::SizeVerCursor; break;
    case 18: shape = Qt::BlankCursor; break;   // the system draws the full crosshair
    default: break;
    }
    // Code 13 leaves the canvas's cursor alone, so one set by wm_CreateCustomCursor stays. Codes
    // missing from the switch show the arrow.
    if (code != 13)
        f->canvas()->setCursor(shape);
}

int wm_GetCursorCode(const WindowRecord* window) { return window ? window->cursorCode : 0; }

void wm_CreateCustomCursor(WindowRecord* window, const double* cdata, const double* hotSpot)
{
    wmFrame* f = frameOf(window);
    if (!f || !cdata)
        return;
    // The cursor is 16 by 16, so cdata must hold 256 values.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 16; ++r) {
            // The values run down the columns: column 3, row 2, counted from 0, is element 50. 1
            // is black and 2 white; other values, NaN among them, stay transparent.
            double v = cdata[c * 16 + r];
            if (v == 1.0)
                image.setPixel(c, r, qRgba(0, 0, 0, 255));
            else if (v == 2.0)
                image.setPixel(c, r, qRgba(255, 255, 255, 255));
        }
    // The hot spot counts from 1: 1 becomes 0 and 16 becomes 15, and positions outside are brought
    // to the nearest edge. NaN and infinities give 0.
    auto hot = [](double x) { return std::isfinite(x) ? std::clamp(static_cast<int>(x) - 1, 0, 15) : 0; };
    int row = hotSpot ? hot(hotSpot[0]) : 0, col = hotSpot ? hot(hotSpot[1]) : 0;
    // The hot spot comes as row then column, but QCursor takes x first, hence the column before
    // the row.
    f->canvas()->setCursor(QCursor(QPixmap::fromImage(image), col, row));
}

void* wm_GetCurrentEdit(WindowRecord* window) { return window ? window->currentEdit.data() : nullptr; }

void wm_SetBGColorPtr(WindowRecord* window, ColorPtr color)
{
    if (!window || !color)
        return;
    // The components are copied, so later changes to the colour object do not reach the window.
    window->background[0] = get_ColorPtr_red(color);
    window->background[1] = get_ColorPtr_green(color);
    window->background[2] = get_ColorPtr_blue(color);
}

void wm_EnableOffscreenDrawing(WindowRecord* window, bool on)
{
    if (!window)
        return;
    // A painter kept open by a smoothing batch must end before the surface is copied and the
    // offscreen image replaced.
    wmEndKeptPainter(window);
    window->offscreenEnabled = on;
    // A deep copy, so drawing into one image does not alter the other. Turning it on again takes a
    // fresh copy; with no surface yet the image stays null though the flag is set.
    window->offscreen = on && !window->surface.isNull() ? window->surface.copy() : QImage();
}

bool wm_IsOffscreenDrawingEnabled(const WindowRecord* window) { return window && window->offscreenEnabled; }

// ---- the event pump's list and coordinates ----------------------------------------------

int wmNativeWindowCount()
{
    closeNativeHoles();
    return static_cast<int>(gNative.size());
}
WindowRecord* wmNativeWindowAt(int index)
{
    closeNativeHoles();
    // An index holds only while the set of windows stays the same: once one goes, later windows
    // move down at the next read. Indices out of range give null.
    return index >= 0 && index < static_cast<int>(gNative.size()) ? gNative[static_cast<size_t>(index)] : nullptr;
}

WindowRecord* wmWindowAtScreenPoint(int v, int h)
{
    if (!wmHasApplication())
        return nullptr;
    QWidget* w = QApplication::widgetAt(QPoint(h, v));
    QWidget* top = w ? w->window() : nullptr;
    // The loop reads through each entry, so the null holes must be gone first.
    closeNativeHoles();
    for (WindowRecord* r : gNative)
        if (r->frame == top)
            return r;
    return nullptr;
}

Point wmGlobalToLocal(WindowRecord* window, Point p)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return p;
    // The origin is the canvas's top-left corner, below the bars: a screen row of 150 with the
    // canvas at 130 is row 20. Without a figure frame the point comes back unchanged.
    Rect inner = wm_GetWindowRect(window);
    return Point{static_cast<int16_t>(std::clamp(p.v - inner.top, -32768, 32767)),
                 static_cast<int16_t>(std::clamp(p.h - inner.left, -32768, 32767))};
}

Point wmLocalToGlobal(WindowRecord* window, Point p)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return p;
    Rect inner = wm_GetWindowRect(window);
    // The reverse shift, again limited to the 16 bits of a Point coordinate.
    return Point{static_cast<int16_t>(std::clamp(p.v + inner.top, -32768, 32767)),
                 static_cast<int16_t>(std::clamp(p.h + inner.left, -32768, 32767))};
}

// ---- tests ------------------------------------------------------------------------------------

void wmPostCloseRequestForTest(WindowRecord* window)
{
    if (window && window->frame)
        QCoreApplication::postEvent(window->frame, new QCloseEvent);
}

void wmUserResizeForTest(WindowRecord* window, int width, int height)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    // Goes straight to the widget without updating wantedClient, as a user's drag would. The size
    // is the canvas's, so the bars are added to the height.
    f->resize(std::max(0, width), std::max(0, height) + f->topExtra());
}

void wmUserMoveForTest(WindowRecord* window, int left, int top)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    // move() places the frame with its decoration; the client lands inside it.
    const QRect inner = f->geometry(), outer = f->frameGeometry();
    // With 30 of bars and a 24-pixel title area, putting the canvas at 200 moves the frame to 146.
    f->move(left - (inner.left() - outer.left()), top - f->topExtra() - (inner.top() - outer.top()));
}

// The event is made at delivery (platform/wm/window_input.cpp).
void wmPostButtonPressForTest(WindowRecord* window, int x, int y, int button)
{
    // Passes on to the five-argument overload; a button other than 2 or 3 counts as 1.
    wmPostButtonPressForTest(window, x, y, button == 3 || button == 2 ? button : 1, 0);
}

void wmPostKeyPressForTest(WindowRecord* window, char character)
{
    wmFrame* f = frameOf(window);
    if (!f)
        return;
    // The key code is 0 and the character travels as the event's text, so a receiver has to read
    // the text. The queue owns the event.
    QCoreApplication::postEvent(f->canvas(), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier,
                                                           QString(QLatin1Char(character))));
}

int wmCanvasWidthForTest(WindowRecord* window)
{
    wmFrame* f = frameOf(window);
    return f ? f->canvas()->width() : 0;
}

int wmCanvasHeightForTest(WindowRecord* window)
{
    wmFrame* f = frameOf(window);
    return f ? f->canvas()->height() : 0;
}

// ---- current window -----------------------------------------------------------------

void set_current_Window(WindowRecord* window) { gCurrent = window; }
WindowRecord* get_current_Window() { return gCurrent; }

// ---- screen -----------------------------------------------------------------------------

int wm_GetScreenDepth(WindowRecord*)
{
    // Checked first, so a test with a depth set does not need a Qt application here.
    if (gDepthOverride > 0)
        return gDepthOverride;
    wmEnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

// Zero or a negative depth removes the override.
void wmSetScreenDepthForTest(int depth) { gDepthOverride = depth > 0 ? depth : 0; }

// ---- device font caches -------------------------------------------------------------------

void wm_SetFontCache(WindowRecord* window, utSet* cache)
{
    if (window) {
        // The cache is shared by pointer with the window's method table as well; other records
        // using that table keep the pointer they have.
        window->fontCache = cache;
        if (window->methods)
            window->methods->fontCache = cache;
    }
}

utSet* wm_GetFontCache(const WindowRecord* window) { return window ? window->fontCache : nullptr; }

utSet* uiSetDeviceFontCache(utSet* cache)
{
    // The previous cache is handed back and not destroyed, so the caller can restore it or release
    // it.
    utSet* old = gProcessFontCache;
    gProcessFontCache = cache;
    return old;
}

void uiDestroyDeviceFontCache(utSet* cache)
{
    utDestroySet(cache);
}
