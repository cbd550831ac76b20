// Window records, window methods, the current window, device font caches and
// the process's Qt application.
#include "platform/wm/window_record.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <new>

namespace {

WindowRecord* gCurrent = nullptr;
utSet* gProcessFontCache = nullptr;
int gDepthOverride = 0;
QApplication* gApp = nullptr;
int gArgc = 1;
char gArgv0[] = "tqpx";
char* gArgv[] = {gArgv0, nullptr};
int gNativeWindows = 0;

} // namespace

// ---- the application ---------------------------------------------------------

void wmEnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gApp = new QApplication(gArgc, gArgv);
}

bool wmHasApplication() { return QCoreApplication::instance() != nullptr; }

void wmShutdownApplication()
{
    if (!gApp || gNativeWindows > 0)
        return;
    delete gApp;
    gApp = nullptr;
}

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
    return w;
}

void wr_Destroy(WindowRecord* window)
{
    if (!window)
        return;
    if (gCurrent == window)
        gCurrent = nullptr;
    if (window->frame) {
        window->frame->deleteLater();
        --gNativeWindows;
    }
    delete window;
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
    return m;
}

void wm_Destroy(WindowMethods* methods) { delete methods; }

// ---- native windows ------------------------------------------------------------------

void wmAttachNativeWindow(WindowRecord* window, QWidget* frame)
{
    if (!window)
        return;
    wm_DestroyWindow(window);
    window->frame = frame;
    if (frame)
        ++gNativeWindows;
}

bool wr_HasSystemWindow(const WindowRecord* window) { return window && window->frame; }

void wm_DestroyWindow(WindowRecord* window)
{
    if (!window || !window->frame)
        return;
    window->frame->hide();
    window->frame->deleteLater();   // may be inside its own handler
    window->frame = nullptr;
    --gNativeWindows;
}

void wm_ShowWindow(WindowRecord* window)
{
    if (window && window->frame)
        window->frame->show();
}

void wm_HideWindow(WindowRecord* window)
{
    if (window && window->frame)
        window->frame->hide();
}

bool wm_IsWindowVisible(const WindowRecord* window)
{
    return window && window->frame && window->frame->isVisible();
}

// ---- current window -----------------------------------------------------------------

void set_current_Window(WindowRecord* window) { gCurrent = window; }
WindowRecord* get_current_Window() { return gCurrent; }

// ---- screen -----------------------------------------------------------------------------

int wm_GetScreenDepth(WindowRecord*)
{
    if (gDepthOverride > 0)
        return gDepthOverride;
    wmEnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

void wmSetScreenDepthForTest(int depth) { gDepthOverride = depth > 0 ? depth : 0; }

// ---- device font caches -------------------------------------------------------------------

void wm_SetFontCache(WindowRecord* window, utSet* cache)
{
    if (window) {
        window->fontCache = cache;
        if (window->methods)
            window->methods->fontCache = cache;
    }
}

utSet* wm_GetFontCache(const WindowRecord* window) { return window ? window->fontCache : nullptr; }

utSet* uiSetDeviceFontCache(utSet* cache)
{
    utSet* old = gProcessFontCache;
    gProcessFontCache = cache;
    return old;
}

void uiDestroyDeviceFontCache(utSet* cache)
{
    utDestroySet(cache);
}
