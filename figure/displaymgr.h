// The display manager: the table that binds graphics handles to display
// records (kept apart from the object handle table, so that a figure's window
// survives a change of its handle), the figure's display record
// (FigureDisplayRecord) and its window's class data (FigureWindowData), the
// accessors of both, the root's child-added listener that gives every new
// figure a window, and the axes' listener records.
//
// Ownership: a FigureDisplayRecord is bound under its figure's handle from
// figwinAttach until figwinFreeDisplayRecord; it owns its colours, its
// built-in handle lists and its listeners. FigureWindowData belongs to the
// window record (freed by figwinDestroy) and owns its colour table, update
// region and event copies. A lookup that finds nothing makes every accessor
// answer null or 0 and every setter do nothing.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/window.h"

class PXEventListener;
class OXListener;
struct RenderEngineInstance;
struct wsRegion;

// A list of handles {count, handles} (host memory of the utilities allocator).
struct FigureHandleList {
    int32_t count;
    double* handles;
};

struct FigureDisplayRecord {
    WindowRecord* window;
    ColorPtr black;
    ColorPtr white;
    ColorPtr figureColor;                 // null when Color is none
    ColorPtr crosshairColor;              // initially the white colour (one more reference)
    ColorPtr crosshairBackground;
    uint8_t customCursorMade;
    uint8_t savedExposePending;
    uint8_t menuRebuildActive;
    uint8_t menuRebuildPending;
    uint8_t paletteChanged;
    FigureHandleList* builtinToolbar;
    FigureHandleList* builtinMenus;
    double deferredTextEdit;              // -1 when none
    Rect lastRendered;
    Point crosshairPoint;                 // (-1, -1) when none
    PXEventListener* destroyListener;
    OXListener* childAddedListener;       // figwin's child listeners (the child is the event's related interface)
    OXListener* childRemovedListener;
    double boundHandle;                   // the handle the record is bound under in the display table
};

struct FigureWindowData {
    GObject* figure;                      // null once the figure is being destroyed
    ColortablePtr colortable;
    wsRegion* updateRegion;               // null when none
    RenderEngineInstance* renderEngine;   // null
    int32_t renderEngineState;            // -1
    int32_t nTrueColorDescendants;
    int32_t nEffectiveLights;
    uint8_t movieTrueColor;
    uint8_t closeRequestActive;
    uint8_t resizeFcnActive;
    uint8_t positionUpdateActive;
    WindowEvent* buttonDownEvent;         // owned copies, null when none
    WindowEvent* callbackUpEvent;
    WindowEvent* callbackDownEvent;
};

// ---- the display handle table ---------------------------------------------------------
void displayMgrBindHandle(double handle, void* record);
void* displayMgrLookup(double handle);
void displayMgrUnbindHandle(double handle);
// Moves a record from one handle to another; false when the old one has none.
bool displayMgrRebindHandle(double oldHandle, double newHandle);
// Adds to the object's interface a child-added listener that attaches a window
// to every child that is a figure (the root, at start-up).
void displayMgrAttachDisplay(double handle);
// The axes' listener record {child added, child removed}.
void displayMgrAttachAxes(GObject* axes);
void displayMgrDetachAxes(GObject* axes);

// ---- queries of the figure's window ---------------------------------------------------
FigureDisplayRecord* figureDisplayRecord(GObject* figure);   // null when none
WindowRecord* gf_window(GObject* figure);
void sf_window(GObject* figure, WindowRecord* window);
GObject* win_to_figure(WindowRecord* window);
FigureWindowData* figureWindowData(GObject* figure);          // null when none
ColortablePtr figure_get_ColortablePtr(GObject* figure);

int gf_nTrueColorDescendants(GObject* figure);
void sf_nTrueColorDescendants(GObject* figure, int count);
RenderEngineInstance* gf_RenderEngineInstance(GObject* figure);
void sf_RenderEngineInstance(GObject* figure, RenderEngineInstance* instance);
int gf_RenderEngineState(GObject* figure);                    // -1 without a window
void sf_RenderEngineState(GObject* figure, int state);
wsRegion* gf_UpdateRegion(GObject* figure);
void sf_UpdateRegion(GObject* figure, wsRegion* region);
int gf_nEffectiveLights(GObject* figure);
void sf_nEffectiveLights(GObject* figure, int count);
bool gf_MovieTrueColor(GObject* figure);
void sf_MovieTrueColor(GObject* figure, bool on);

bool gwcd_CloseRequestActive(WindowRecord* window);
void swcd_CloseRequestActive(WindowRecord* window, bool on);
bool gwcd_ResizeFcnActive(WindowRecord* window);
void swcd_ResizeFcnActive(WindowRecord* window, bool on);
bool gwcd_PositionUpdateActive(WindowRecord* window);
void swcd_PositionUpdateActive(WindowRecord* window, bool on);
// Event copies: setting stores a copy (wm_copy_event) and frees the previous
// one; null clears.
WindowEvent* gwcd_ButtonDownEvent(WindowRecord* window);
void swcd_ButtonDownEvent(WindowRecord* window, const WindowEvent* event);
WindowEvent* gwcd_CallbackUpEvent(WindowRecord* window);
void swcd_CallbackUpEvent(WindowRecord* window, const WindowEvent* event);
WindowEvent* gwcd_CallbackDownEvent(WindowRecord* window);
void swcd_CallbackDownEvent(WindowRecord* window, const WindowEvent* event);
WindowEvent* gf_CallbackDownEvent(GObject* figure);
WindowEvent* gf_CallbackUpEvent(GObject* figure);

// Colours of the record: borrowed (the record keeps its references).
ColorPtr gf_BlackColorPtr(GObject* figure);
ColorPtr gf_WhiteColorPtr(GObject* figure);
ColorPtr gf_FigureColorPtr(GObject* figure);
ColorPtr gf_CrosshairColorPtr(GObject* figure);
// The setters take over the caller's reference and destroy the previous colour.
void sf_CrosshairColorPtr(GObject* figure, ColorPtr color);
ColorPtr gf_CrosshairBackgroundColorPtr(GObject* figure);
void sf_CrosshairBackgroundColorPtr(GObject* figure, ColorPtr color);
Point gf_CrosshairPoint(GObject* figure);                     // (-1, -1) when none
void sf_CrosshairPoint(GObject* figure, Point point);
// The last rendered rectangle, or null.
const Rect* gf_last_rendered_pos(GObject* figure);
void sf_last_rendered_pos(GObject* figure, Rect rect);

// When the record's palette-changed byte is clear: set it and mark the
// database updated (the deferred update re-installs the palette).
void FigureHandlePaletteChange(GObject* figure);
bool gf_PaletteChanged(GObject* figure);
void sf_PaletteChanged(GObject* figure, bool on);
// The figure's window record (nothing is re-created).
WindowRecord* recreate_figure_window(GObject* figure);
// The rebuild byte. Asking while no rebuild is active sets the pending byte;
// false for a record without a window.
bool gf_MenuRebuildActive(double handle);
void sf_MenuRebuildActive(double handle, bool on);
bool gf_MenuRebuildPending(double handle);
void sf_MenuRebuildPending(double handle, bool on);
// Stores the deferred text edit and marks the database updated.
void figureDeferTextEdit(double figureHandle, double textHandle);
double gf_DeferredTextEdit(GObject* figure);                  // -1 when none
// True for a figure made by the layout tool (instance property "__KVETAFigure").
bool gf_IsKvetaFigure(GObject* figure);
