// The drawing library's window records and window methods, the current window,
// the device font caches, the native figure windows and the Qt application
// behind every window.
//
// A window record is opaque: an object-class tag (2 the root window, 3 a figure
// window), a class-data word, a methods table, the device font cache and, once
// made (create_common_window), a native window: a top-level frame whose client
// area is a canvas showing the record's surface image (RGB32, client size). The
// root window never has a native one. The Qt application is made on first need
// (offscreen when neither DISPLAY nor WAYLAND_DISPLAY is set), never runs
// exec(), and lives until wmShutdownApplication.
//
// Rectangles are top-down screen pixels {top, left, bottom, right} with the
// bottom and right edges exclusive (width = right - left). The inner rectangle
// is the canvas, the outer one the frame with its decoration, menu bar and
// toolbars.
//
// Handlers. The frame turns user input into WindowEvent records and hands them
// to the handlers of the record's methods table: key down, button down, motion
// and button up at once; a resize or a move is queued and handed over during the next
// event processing (never inside a geometry call of the system's own code)
// unless resizing is suspended (wm_SkipResize); a close request never closes
// the frame itself: it goes to the close handler. An expose handler runs from
// ws_ProcessPendingEvents for each visible window whose expose-pending flag is
// set. Any handler may destroy the record and its native window: the frame is
// deleted later (deleteLater) and never touches the record after a handler
// returned.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"   // Rect, Point (plain records)
#include "platform/ut.h"
#include "platform/wm/color.h"

struct WindowRecord;
struct WindowMethods;
struct ColortableObject;
typedef ColortableObject* ColortablePtr;

enum : int { wrROOT_WINDOW = 2, wrFIGURE_WINDOW = 3 };

// ---- events -------------------------------------------------------------------------
// Event types (get_event_type / wm_get_event_type).
enum : int {
    wmEVENT_BUTTON_DOWN = 3,
    wmEVENT_BUTTON_UP = 4,
    wmEVENT_MOTION = 6,
    wmEVENT_EXPOSE = 12,
    wmEVENT_KEY = 16,
    wmEVENT_RESIZE = 22,
    wmEVENT_CLOSE = 33
};
// Modifier bits (get_event_modifier_keys).
enum : int {
    wmMOD_CONTROL = 1, wmMOD_SHIFT = 2, wmMOD_ALT = 4,
    wmMOD_CAPS = 8, wmMOD_NUM = 16, wmMOD_SCROLL = 32
};

// One event as a window hands it to its handlers. Plain data: copies are
// independent (wm_copy_event allocates one, wm_free_event frees it).
struct WindowEvent {
    int type;             // wmEVENT_*
    int v, h;             // the point in screen pixels (row, column)
    uint8_t character;    // key events: the character byte, 0 for none
    int modifiers;        // wmMOD_* bits
    int keycode;          // key events: the key-table code, -1 when unknown
    double time;          // seconds since the application started
    int button;           // 1 left, 2 middle, 3 right; 0 for none
    int selectType;       // 1 normal, 2 open (double click), 3 extend, 4 alt
};

int get_event_type(const WindowEvent* event);              // 0 for null
Point get_event_point(const WindowEvent* event);           // {v, h}; zeros for null
uint8_t get_event_char(const WindowEvent* event);
int get_event_modifier_keys(const WindowEvent* event);
int get_event_keycode(const WindowEvent* event);
double get_event_time(const WindowEvent* event);
bool get_event_shift_key(const WindowEvent* event);
int get_event_select_type(const WindowEvent* event);
int wm_get_event_type(const WindowEvent* event);
int wm_get_event_select_type(const WindowEvent* event);
// A heap copy (null for null); raises the host's error 18 when memory runs out.
WindowEvent* wm_copy_event(const WindowEvent* event);
WindowEvent* copy_event(const WindowEvent* event);
void wm_free_event(WindowEvent* event);                    // null allowed

// ---- records and methods ----------------------------------------------------
// wsData: window-system data (may be null); fontCache: borrowed device font cache.
WindowRecord* wr_Create(int objectClass, WindowMethods* methods, void* wsData, utSet* fontCache);
// Frees the record (its native window included; methods and class data are the
// owner's to destroy). Clears the current window when it was this one.
void wr_Destroy(WindowRecord* window);
int wr_ObjectClass(const WindowRecord* window);
void swr_ObjectClass(WindowRecord* window, int objectClass);
void* wr_winClsData(const WindowRecord* window);
void swr_winClsData(WindowRecord* window, void* data);
WindowMethods* wr_Methods(const WindowRecord* window);
void* wr_wsData(const WindowRecord* window);

WindowMethods* wm_Create();
void wm_Destroy(WindowMethods* methods);          // null allowed; detaches it from every record

// The handlers of a methods table (null removes one).
typedef void (*wmEventHandler)(WindowRecord* window, WindowEvent* event);
typedef bool (*wmCloseHandler)(WindowRecord* window, WindowEvent* event);
void wm_SetExposeHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetResizeHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetKeyDownHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetButtonDownHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetButtonMotionHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetButtonUpHandler(WindowMethods* methods, wmEventHandler handler);
void wm_SetCloseHandler(WindowMethods* methods, wmCloseHandler handler);

// The event accessors a methods table carries (the library's own by default).
struct wmEventAccessors {
    int (*type)(const WindowEvent*);
    Point (*point)(const WindowEvent*);
    uint8_t (*character)(const WindowEvent*);
    double (*time)(const WindowEvent*);
    bool (*shiftKey)(const WindowEvent*);
    int (*selectType)(const WindowEvent*);
    WindowEvent* (*copy)(const WindowEvent*);
};
void wm_SetEventAccessors(WindowMethods* methods, const wmEventAccessors* accessors);
const wmEventAccessors* wm_GetEventAccessors(const WindowMethods* methods);

// ---- the native window ----------------------------------------------------------
// Makes the native top-level window, hidden, with the title given (null: none)
// and a 560-by-420 client area at the screen's top left. Replaces any previous
// one. The record stays without one when it is the root window.
void create_common_window(WindowRecord* window, const char* title);
bool wr_HasSystemWindow(const WindowRecord* window);
// Destroys the native window, if any (safe inside one of its handlers).
void wm_DestroyWindow(WindowRecord* window);
// Showing sets the expose-pending flag; a shown window is raised.
void wm_ShowWindow(WindowRecord* window);
void wm_HideWindow(WindowRecord* window);
bool wm_IsWindowVisible(const WindowRecord* window);

void wm_SetWindowTitle(WindowRecord* window, const char* title);   // at most 1023 bytes kept
const char* wm_GetWindowTitle(const WindowRecord* window);          // "" without a window
void wm_SetWindowStyle(WindowRecord* window, int style);            // 0 normal, 1 modal
int wm_GetWindowStyle(const WindowRecord* window);
void wm_SetWindowResize(WindowRecord* window, bool on);             // the user may resize
bool wm_GetWindowResize(const WindowRecord* window);
void wm_SetWindowBackingStore(WindowRecord* window, bool on);
bool wm_GetWindowBackingStore(const WindowRecord* window);

Rect wm_GetWindowRect(WindowRecord* window);          // zeros without a native window
void wm_SetWindowRect(WindowRecord* window, Rect rect);
Rect wm_GetWindowOuterRect(WindowRecord* window);
void wm_SetWindowOuterRect(WindowRecord* window, Rect rect);
// The drawable rectangle: {0, 0, height, width} of the client; zeros without one.
Rect wm_GetDrawableRect(WindowRecord* window);
void wm_SetPositionMode(WindowRecord* window, int mode);   // 0 position, 1 outerposition
int wm_GetPositionMode(const WindowRecord* window);
// Suspends (on) or resumes resize delivery; answers the previous state.
bool wm_SkipResize(WindowRecord* window, bool on);
// Re-lays out the frame (menu bar, toolbars) keeping the rectangle the
// position mode names, and calls the resize handler once when the inner size
// changed since the handler last ran. Nothing while resizing is suspended.
void wm_ResizeFcn(WindowRecord* window);
void wm_SetFixedMenuBar(WindowRecord* window, bool on);    // no fixed menu bar in this build: kept only
bool wm_GetFixedMenuBar(const WindowRecord* window);

bool wm_IsExposePending(const WindowRecord* window);
void wm_SetExposePending(WindowRecord* window, bool on);
void wm_CauseExpose(WindowRecord* window);
bool wm_GetPrintingFlag(const WindowRecord* window);       // never prints here: false

// Pointer codes as the figure's Pointer names them (13 custom).
void wm_ChangeCursor(WindowRecord* window, int code);
int wm_GetCursorCode(const WindowRecord* window);
// Builds the custom pointer from a 16-by-16 column-major picture (1 black,
// 2 white, NaN transparent) and a 1-based hot spot {row, column}.
void wm_CreateCustomCursor(WindowRecord* window, const double* cdata256, const double* hotSpot);
// The in-place text edit running in the window (platform/ws/textedit.cpp), or null.
void* wm_GetCurrentEdit(WindowRecord* window);

void wm_SetBGColorPtr(WindowRecord* window, ColorPtr color);   // borrowed; keeps its value
void wm_EnableOffscreenDrawing(WindowRecord* window, bool on);
bool wm_IsOffscreenDrawingEnabled(const WindowRecord* window);

// ---- colour tables --------------------------------------------------------------------
// A figure window's colour table: the colormap (n entries, R..., G..., B...),
// the dithermap, MinColormap, ShareColors and the fixed colours (each held by
// one reference while allocated, marked gotten).
ColortablePtr create_ColortablePtr();
void destroy_ColortablePtr(ColortablePtr table);         // releases its fixed colours
int get_ColortablePtr_colormap_length(ColortablePtr table);
const double* get_ColortablePtr_colormap_data(ColortablePtr table);   // null when empty
void set_ColortablePtr_colormap_data(ColortablePtr table, const double* data, int n);
int get_ColortablePtr_dithermap_length(ColortablePtr table);
const double* get_ColortablePtr_dithermap_data(ColortablePtr table);
void set_ColortablePtr_dithermap_data(ColortablePtr table, const double* data, int n);
void set_ColortablePtr_min_colormap_length(ColortablePtr table, int n);
int get_ColortablePtr_min_colormap_length(ColortablePtr table);
bool get_ColortablePtr_share_colors(ColortablePtr table);
void set_ColortablePtr_share_colors(ColortablePtr table, bool on);
int get_ColortablePtr_fixed_length(ColortablePtr table);
// The fixed colours as a count-by-3 column-major block (3 * length doubles).
void get_ColortablePtr_fixed_data(ColortablePtr table, double* out);
bool get_ColortablePtr_colormap_installed(ColortablePtr table);
bool get_ColortablePtr_dithermap_in_use(ColortablePtr table);
void wm_InstallColortable(WindowRecord* window, ColortablePtr table);   // borrowed
ColortablePtr wm_GetColortable(const WindowRecord* window);
void wm_InstallWindowColormap(WindowRecord* window);
void wm_InstallWindowDithermap(WindowRecord* window, ColortablePtr table, bool on);
// Allocating adds each colour not yet gotten to the window's table; null
// entries are skipped. Deallocating removes each gotten one.
void wm_AllocateFixedColors(WindowRecord* window, ColorPtr* colors, int count);
void wm_DeallocateFixedColors(WindowRecord* window, ColorPtr* colors, int count);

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

// ---- records with native windows (the event pump's list) --------------------------------
// The records that have a native window, oldest first; valid until the next
// window is made or destroyed.
// The window's surface is made when it is first drawn or shown and freed when
// it is hidden. wmEnsureSurface makes it (and its off-screen copy while
// off-screen drawing is on) at the client size, filled with the background;
// false when the client area is empty. wmReleaseSurface frees both.
bool wmEnsureSurface(WindowRecord* window);
void wmReleaseSurface(WindowRecord* window);
int wmNativeWindowCount();
WindowRecord* wmNativeWindowAt(int index);
bool wmIsLiveWindow(const WindowRecord* window);   // a record not yet destroyed
// Hands the queued resize to the handler (the event pump calls this).
void wmDeliverQueuedResize(WindowRecord* window);
// The window whose native frame is the top-level widget at a screen point, or null.
WindowRecord* wmWindowAtScreenPoint(int v, int h);
Point wmGlobalToLocal(WindowRecord* window, Point p);
Point wmLocalToGlobal(WindowRecord* window, Point p);
// True while a frame hands an event to a handler (deferred deletions wait).
bool wmInHandler();

// ---- capturing the next key or button press (blocking waits) -----------------------------
// While capturing, the first button press or key press in any figure window is
// kept (a copy) instead of going to the window's handlers, and the pointer is
// moved to the event's point; later ones go to the handlers as usual.
void wmBeginEventCapture();
// The captured event (the caller frees it with wm_free_event), or null; ends capturing.
WindowEvent* wmEndEventCapture();
bool wmHasCapturedEvent();

// ---- tests -------------------------------------------------------------------------------
// Posts a button press (button 1 left, 3 right) at a client point, or a key
// press of a character, to the window's canvas (delivered by the next event
// processing, as the window system would).
void wmPostButtonPressForTest(WindowRecord* window, int x, int y, int button);
void wmPostKeyPressForTest(WindowRecord* window, char character);
// The canvas widget of a figure window (for QTest), or null.
class QWidget;
QWidget* wmCanvasForTest(WindowRecord* window);
// Posted input at a client point with a button (1 left, 2 middle, 3 right, 0
// none) and Qt keyboard modifiers; motion carries the button held. A key is a
// Qt key code with Qt modifiers and its text (UTF-16, null for none).
void wmPostButtonPressForTest(WindowRecord* window, int x, int y, int button, int modifiers);
void wmPostButtonReleaseForTest(WindowRecord* window, int x, int y, int button, int modifiers);
void wmPostDoubleClickForTest(WindowRecord* window, int x, int y, int button, int modifiers);
void wmPostMotionForTest(WindowRecord* window, int x, int y, int button, int modifiers);
void wmPostKeyForTest(WindowRecord* window, int key, int modifiers, const char16_t* text);
// Sends the window a close request as the window system would (delivered by
// the next event processing).
void wmPostCloseRequestForTest(WindowRecord* window);
// Resizes the frame as a user would (the client to width by height).
void wmUserResizeForTest(WindowRecord* window, int width, int height);
// Moves the frame as a user would (the client's top left to the screen point).
void wmUserMoveForTest(WindowRecord* window, int left, int top);
// The canvas's current client size and whether the frame is shown and modal.
int wmCanvasWidthForTest(WindowRecord* window);
int wmCanvasHeightForTest(WindowRecord* window);
// Messages Qt printed that the filter dropped.
int wmFilteredMessageCountForTest();
