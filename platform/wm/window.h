// The drawing library's window records and window methods, the current window,
// the device font caches and the Qt application behind every window.
//
// A window record is opaque: an object-class tag (2 the root window, 3 a figure
// window), a class-data word, a methods table, the device font cache and, once
// made, a native window. The root window never has a native one. The Qt
// application is made on first need (offscreen when neither DISPLAY nor
// WAYLAND_DISPLAY is set) and lives until wmShutdownApplication.
#pragma once

#include "platform/ut.h"

struct WindowRecord;
struct WindowMethods;

enum : int { wrROOT_WINDOW = 2, wrFIGURE_WINDOW = 3 };

// ---- records and methods ----------------------------------------------------
// wsData: window-system data (may be null); fontCache: borrowed device font cache.
WindowRecord* wr_Create(int objectClass, WindowMethods* methods, void* wsData, utSet* fontCache);
// Frees the record only (its native window, methods and class data are the
// owner's to destroy first). Clears the current window when it was this one.
void wr_Destroy(WindowRecord* window);
int wr_ObjectClass(const WindowRecord* window);
void swr_ObjectClass(WindowRecord* window, int objectClass);
void* wr_winClsData(const WindowRecord* window);
void swr_winClsData(WindowRecord* window, void* data);
WindowMethods* wr_Methods(const WindowRecord* window);
void* wr_wsData(const WindowRecord* window);

WindowMethods* wm_Create();
void wm_Destroy(WindowMethods* methods);          // null allowed

// The native window: none for the root window; figure windows make theirs.
bool wr_HasSystemWindow(const WindowRecord* window);
void wm_DestroyWindow(WindowRecord* window);      // destroys the native window, if any
void wm_ShowWindow(WindowRecord* window);
void wm_HideWindow(WindowRecord* window);
bool wm_IsWindowVisible(const WindowRecord* window);

// ---- current window -------------------------------------------------------------
void set_current_Window(WindowRecord* window);
WindowRecord* get_current_Window();

// ---- screen ------------------------------------------------------------------------
// Bits per pixel of the screen the window is on (the primary screen; 24 or more on
// this platform, or 8 while a test emulates a palette display).
int wm_GetScreenDepth(WindowRecord* window);
void wmSetScreenDepthForTest(int depth);          // 0 returns to the screen's

// ---- device font caches ---------------------------------------------------------------
// A device font cache is a utSet of device fonts owned by the set.
void wm_SetFontCache(WindowRecord* window, utSet* cache);
utSet* wm_GetFontCache(const WindowRecord* window);
// The process-wide cache: replaced by uiSetDeviceFontCache, which answers the old one.
utSet* uiSetDeviceFontCache(utSet* cache);
void uiDestroyDeviceFontCache(utSet* cache);      // null allowed

// ---- the application -------------------------------------------------------------------
void wmEnsureApplication();
bool wmHasApplication();
// Destroys the application when no native window is left; the next need makes
// a new one.
void wmShutdownApplication();
