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
// Waits until the window system has drawn what was painted so far (X only).
void ws_SyncWithWindowSystem();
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
// What the box of an edit shows (TextEditInfoFcn fills it): the figure
// window, the String joined at newlines (utMalloc memory, the box frees it),
// the device font, the text colour and the background (borrowed), the
// alignment codes of text objects and the plain bounds in window pixels.
struct wmDeviceFont;
struct wsTextEditInfo {
    WindowRecord* window;
    char* string;
    const wmDeviceFont* font;
    ColorPtr color;
    ColorPtr background;
    int horizontalAlignment;
    int verticalAlignment;
    Rect bounds;
};
// The text library's two calls, by the text's handle: fill the info (false
// when the handle names no text), and finish with the edited string (null:
// none, the String stays).
typedef bool (*wsTextEditInfoFcn)(double text, wsTextEditInfo* info);
typedef void (*wsTextEditFinishFcn)(double text, const char* string);
void ws_SetTextEditCallbacks(wsTextEditInfoFcn info, wsTextEditFinishFcn finish);
// Starts an edit of the text in its figure window: a line box for a one-line
// String (Return commits), a multi-line box otherwise (Ctrl+Return commits);
// Escape finishes with none, focus leaving the box commits. The edit becomes
// the window's current edit. The events are the button events of the
// callback that started it (null allowed). Null when no box could be made.
void* ws_StartTextEdit(double text, const WindowEvent* down, const WindowEvent* up);
// The handle of the text an edit belongs to (-1 for null).
double ws_TextEditHandle(void* edit);
// Whether the window system is one of the two old consumer systems: never here.
bool ws_IsWindows9x();
// Tests: the box widget of the window's current edit (a QWidget), or null.
void* wmCurrentEditWidgetForTest(WindowRecord* window);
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
// A new region (the caller owns it): the pixels in both; a null argument
// counts as empty.
wsRegion* ws_IntersectRegions(const wsRegion* a, const wsRegion* b);

// ---- drawing counters ------------------------------------------------------------------
// The redraw's axis counters and the render-progress bracket of an axes. They
// have no visible effect; tests read them back.
void ws_SetCurrentAxis(int n);              // the current axis (0 before a redraw)
void KIV_SetAxisTotal(int n);               // the axis total (0 before a redraw)
void KIV_IncAxisTotal();                    // one more axis
void KIV_SetRenderTotal(int total, int flag = 1);   // opens the bracket: the object count - 1
void KIV_SetRenderIncrement();              // one step, before each object
int wsCurrentAxisForTest();
int wsAxisTotalForTest();
int wsRenderTotalForTest();                 // as last set (-1 before any)
int wsRenderIncrementsForTest();            // steps since the last KIV_SetRenderTotal

// ---- pixmaps ----------------------------------------------------------------------
// Reverses the order of the height rows of width bytes in place.
void KIV_Flipud_Pixmap(uint8_t* bytes, int width, int height);

// ---- native controls ----------------------------------------------------------------
// One child widget of the figure window's canvas per uicontrol. The graphics
// library installs at start-up the table of its exports that the widgets use
// to read the control's properties, write back what the user did and report
// the action (this library never links the graphics library). Controls are
// passed as the graphics library's objects; a widget keeps its control's
// handle and looks the control up again before every use.
struct wmDeviceFont;
struct wsControlExports {
    void (*controlActivated)(GObject* control);             // goControlActivated
    void* (*getWsd)(GObject* control);                      // get_control_wsd
    void (*setWsd)(GObject* control, void* widget);         // set_control_wsd
    double (*getValue)(GObject* control);                   // get_control_value
    void (*setValue)(GObject* control, double value);       // set_control_value
    int (*pixelPosition)(GObject* control, Rect* out);      // get_control_PixelPosition
    const wmDeviceFont* (*deviceFont)(GObject* control);    // get_control_device_font
    // Writes through the property engine (with its events).
    void (*setString)(GObject* control, const char* text);  // String: one string, split at newlines
    void (*setValues)(GObject* control, const double* values, int count);   // Value
    // Reads.
    double (*handleOf)(GObject* control);
    GObject* (*lookup)(double handle);                      // null when gone
    WindowRecord* (*window)(GObject* control);              // its figure's window
    int (*style)(GObject* control);                         // Style codes of the control
    int (*stringCount)(GObject* control);
    const char* (*stringAt)(GObject* control, int index);   // UTF-8, owned by the control
    int (*valueCount)(GObject* control);
    double (*valueAt)(GObject* control, int index);
    double (*minimum)(GObject* control);
    double (*maximum)(GObject* control);
    void (*sliderStep)(GObject* control, double out[2]);
    int (*listboxTop)(GObject* control);
    int (*enable)(GObject* control);                        // 1 on, 0 off, 2 inactive
    int (*visible)(GObject* control);
    int (*alignment)(GObject* control);                     // 0 left, 1 center, 2 right
    void (*colors)(GObject* control, double background[3], double foreground[3]);
    const char* (*tooltip)(GObject* control);
    // The CData as rows x columns x 3 (doubles in 0..1, NaN transparent, or
    // bytes); false when it is empty.
    bool (*cdata)(GObject* control, int* rows, int* columns, const double** doubles, const uint8_t** bytes);
};
// Installs the table (null removes it: every control call then does nothing).
void ws_SetControlExports(const wsControlExports* exports);

// Style codes as the control reports them.
enum : int {
    wsSTYLE_PUSHBUTTON = 0, wsSTYLE_SLIDER = 1, wsSTYLE_RADIOBUTTON = 2, wsSTYLE_CHECKBOX = 3,
    wsSTYLE_EDIT = 4, wsSTYLE_TEXT = 5, wsSTYLE_FRAME = 6, wsSTYLE_POPUPMENU = 7,
    wsSTYLE_LISTBOX = 8, wsSTYLE_TOGGLEBUTTON = 9
};

void ws_AddControl(GObject* figure, GObject* control);
void ws_RemoveControl(GObject* control);                    // deferred deletion
void ws_ChangeControlPosition(GObject* control);
void ws_ChangeControlColor(GObject* control);
void ws_ChangeControlValue(GObject* control);
struct NStrings;
void ws_SetControlName(GObject* control, const NStrings* strings);
void ws_SetControlListboxTop(GObject* control, int top);    // 1-based
int ws_GetControlListboxTop(GObject* control);              // -1 when none
void ws_SetControlTooltip(GObject* control);
void ws_SetControlCData(GObject* control);
void ws_ChangeControlFont(GObject* control, const wmDeviceFont* font);
void ws_ChangeControlTextAlign(GObject* control);
void ws_SetControlEnable(GObject* control, int enable);
void ws_SetControlVisible(GObject* control, int on);
// The selection type of the user action being delivered: 1 normal, 2 open,
// 3 extend, 4 alt (the canvas's rule: double click open, control or right
// button alt, shift or middle button extend).
int ws_GetControlSelectionType(GObject* control);
// The system's control colours (fixed constants here).
void ws_GetSystemControlColor(double rgb[3]);
void ws_GetSystemControlFGColor(double rgb[3]);
// Tests: native control widgets alive now.
int wsControlWidgetCountForTest();

// ---- toolbars and tool buttons ----------------------------------------------------------
// A native toolbar of a figure window (a QToolBar at the top of the frame, not
// movable) and its buttons (actions of the toolbar: a push button triggers, a
// toggle button is checkable). The objects are the graphics library's to
// destroy; destroying the toolbar removes its buttons' actions, while their
// objects stay until they are destroyed themselves (they then do nothing).
// The click handler runs with its user data when the user clicks the button
// (never for setState); errors of the host stay inside it.
struct wsToolImage;
typedef void (*wsToolClickHandler)(void* userData);
class wsToolButton {
public:
    virtual void destroy() = 0;
    virtual void setVisible(bool on) = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool getState() const = 0;                    // toggle buttons: checked
    virtual void setState(bool on) = 0;                   // toggle buttons, without the handler
    virtual void setTooltip(const char* text) = 0;
    virtual void setSeparator(bool on) = 0;               // a separator before the button
    virtual void setImage(const wsToolImage* image) = 0;  // borrowed: the button copies it
    virtual void setClickHandler(wsToolClickHandler handler, void* userData) = 0;
    virtual void setUserData(void* userData) = 0;

protected:
    virtual ~wsToolButton() = default;
};
class wsToolbar {
public:
    virtual void destroy() = 0;
    virtual void setVisible(bool on) = 0;
    virtual wsToolButton* addPushButton() = 0;            // at the end of the toolbar
    virtual wsToolButton* addToggleButton() = 0;

protected:
    virtual ~wsToolbar() = default;
};
// A toolbar on the window's frame; null without a frame.
wsToolbar* wm_CreateToolbar(WindowRecord* window);
// Lays the toolbar out again (its buttons' sizes and order).
void KIV_UpdateToolbar(wsToolbar* toolbar);
// A button image from CData: rows x columns x 3, doubles in 0..1 or uint8
// (anything else, or an empty array, gives null). On the true-colour display
// the colours are kept and *palette is 0; on a palette display every pixel
// takes the nearest colour of the table (when there is one) and *palette is 1.
// NaN components show as 0.
struct nxArray;
wsToolImage* wm_CreateWSCData(WindowRecord* window, ColortablePtr table, const nxArray* cdata, uint8_t* palette);
void wm_DestroyWSCData(wsToolImage* image);                // null allowed
// Tests: the QToolBar of a toolbar, the QAction of a button, and the
// toolbars and buttons alive now.
void* wsToolbarWidgetForTest(wsToolbar* toolbar);
void* wsToolButtonActionForTest(wsToolButton* button);
int wsToolbarCountForTest();
int wsToolButtonCountForTest();
