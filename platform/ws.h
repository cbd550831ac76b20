// The window-system library: screen metrics, the pointer, the window under the
// pointer and the processing of pending window events.
//
// Screen metrics are the primary screen's through Qt (the offscreen platform
// gives 800 by 800 pixels at 96 pixels per inch); tests may fix them with the
// ...ForTest setters (0 returns to the screen's).
#pragma once

#include "platform/wm/window.h"

// ---- screen and pointer --------------------------------------------------------
int ws_ScreenWidth();                       // pixels
int ws_ScreenHeight();                      // pixels
double ws_DefaultScreenPixelsPerInch();     // the screen's logical pixels per inch
void ws_SetScreenPixelsPerPoint(double pixelsPerPoint);
double ws_GetScreenPixelsPerPoint();        // 1/72 of the pixels per inch until set
// Pointer position in top-down screen pixels.
void ws_FindPointer(WindowRecord* window, int* row, int* column);
void ws_WarpPointer(int column, int row);
// The window record under the pointer (a figure window), or null (the root
// window is never found).
WindowRecord* ws_FindWindow();
// Window-system data for the root window: none on this platform.
void* ws_GetRootWindowData();

void wsSetScreenSizeForTest(int width, int height);
void wsSetScreenPixelsPerInchForTest(double pixelsPerInch);

// ---- events ----------------------------------------------------------------------
// The hook run after Qt's events and before exposes (the graphics library's
// commitAllDatabaseUpdates). Returns the previous hook.
typedef void (*wsCommitHook)();
wsCommitHook ws_SetCommitHook(wsCommitHook hook);
// -1 all pending events, 0 one pass. In order: Qt's events (input goes to the
// window handlers; close requests to the close handler), the queued resizes
// (resize handler), the commit hook, then the expose handler of every visible
// window whose expose-pending flag is set (kept set while the handler runs,
// cleared afterwards; the canvas is then repainted from the surface). Windows
// destroyed by a handler are skipped. Does nothing before the application
// exists. Every pump repaints the windows it exposed at once and returns only
// once the window system has been sent and has handled the new pixels; with
// -1 it also waits (at most about a second, once per showing) for windows just
// shown to be mapped, so that they are on the screen when it returns.
void ws_ProcessPendingEvents(int n);
// The commit hook, then only this window's pending expose ("drawnow expose").
void ws_ProcessExposeEvents(WindowRecord* window);
// Waits for one event (at most about 50 ms, so that callers may look at their
// condition again) and processes it as ws_ProcessPendingEvents does.
void ws_ProcessOneEventBlocking();
// The same with a wait of at most the given milliseconds (0 to 50): the slice
// of the host's pause and of every blocking wait.
void ws_ProcessEventsFor(int milliseconds);
// Waits for a key or button press in any figure window, processing events
// (exposes included) meanwhile; the press goes to no handler. Answers a copy
// of the event (free it with wm_free_event), or null when an interrupt
// arrived first. The pointer is left at the event's point.
WindowEvent* ws_WaitForKeyOrButtonpress();
// Pushes pending drawing to the screen.
void ws_FlushDriverQueue();
// Screen to window pixels and back ({v, h}).
Point ws_GlobalToLocal(WindowRecord* window, Point point);
Point ws_LocalToGlobal(WindowRecord* window, Point point);
// Depth of nested event processing (0 outside).
int wsEventNesting();
// The input mode (1 while waitfor waits); answers the previous one.
int KIV_SetGinputMode(int mode);
// Restores the input-queue requests after waitfor: Qt keeps none, nothing to do.
void MSWIND_RestoreIqmRequests();

// ---- in-place text edits and context menus ---------------------------------------------
// The edit is what wm_GetCurrentEdit answered. Finishing commits it; updating
// re-reads its info (1 after a String change, 0 for position and look).
void ws_FinishTextEdit(void* edit);
void ws_UpdateTextEditProperties(void* edit, int stringChanged);
// Pops up a uicontextmenu at a screen point (h the column, v the row).
struct GObject;
void ws_ShowContextMenu(GObject* menu, int h, int v);
// Tests: the calls of ws_ShowContextMenu so far, oldest first.
struct wsContextMenuCall {
    GObject* menu;
    int h, v;
};
int wsContextMenuCallCountForTest();
wsContextMenuCall wsContextMenuCallForTest(int index);   // {null, 0, 0} outside
void wsClearContextMenuCallsForTest();

// ---- regions ------------------------------------------------------------------------
// A set of pixel rectangles (window coordinates). Made empty; the caller owns it.
struct wsRegion;
wsRegion* ws_CreateClipRegion();
void ws_DestroyRegion(wsRegion* region);                       // null allowed
void ws_UnionRegions(wsRegion* destination, const wsRegion* source);
void ws_UnionRectWithRegion(wsRegion* region, Rect rect);
bool ws_IsRegionEmpty(const wsRegion* region);                 // true for null
Rect ws_RegionBounds(const wsRegion* region);                  // zeros when empty
bool ws_RegionContainsRect(const wsRegion* region, Rect rect);

// ---- pixmaps ----------------------------------------------------------------------
// Reverses the order of the height rows of width bytes in place.
void KIV_Flipud_Pixmap(uint8_t* bytes, int width, int height);
