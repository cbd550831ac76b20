// Figure windows: a native window for every figure under the root, made when
// the figure is added (figwinAttach) and destroyed with it (figwinDestroyed,
// figwinDestroy, figwinFreeDisplayRecord); the order in which a new window
// takes the figure's properties; the class-level framework listeners that
// carry later property changes to the window; the window title; the built-in
// menu bar and toolbar files; and two window handlers, the close request and
// the resize.
//
// Re-entry: the close request and the resize run user callbacks, which may
// delete the figure and its window. Each handler remembers the figure's handle
// (or holds its interface) and looks again before touching anything after a
// callback. The close-request-active, ResizeFcn-active and position-update
// bytes of the window data keep the handlers from running into themselves.
#pragma once

#include <cstdint>
#include <string>

#include "figure/displaymgr.h"
#include "platform/nx.h"

class OXInterface;
struct PropertyMap;

// ---- life cycle ------------------------------------------------------------------------
void figwinAttach(OXInterface* figureInterface);
void figwinCreate(GObject* figure);
void figwinInstallMethods(WindowRecord* window);
void figwinApplyAllProperties(OXInterface* figureInterface, FigureDisplayRecord* record);
void figwinAttachListeners(OXInterface* figureInterface, FigureDisplayRecord* record);
// The figure's object-being-destroyed steps (hide, children, Color set to none
// through the property map, engine, menus, colours, listeners). The window and
// the display record stay until figure_Destroy frees them (figwinDestroy,
// figwinFreeDisplayRecord). Each of the three does nothing when its work is
// already done.
void figwinDestroyed(GObject* figure);
void figwinDestroy(GObject* figure);
void figwinFreeDisplayRecord(GObject* figure);
void figwinChildAdded(GObject* figure, GObject* child);

// The property map "Figure" of the window code, made once per process (the
// first figwinAttach), with these client indices in this order.
enum FigureMapIndex : int32_t {
    fmWindowStyle, fmPosition, fmOuterPosition, fmActivePositionProperty, fmColormap, fmDithermap,
    fmFixedColors, fmResize, fmRenderer, fmRendererMode, fmBackingStore, fmDoubleBuffer, fmPointer,
    fmPointerShapeCData, fmPointerShapeHotSpot, fmMenuBar, fmToolBar, fmVisible, fmMinColormap, fmColor,
    fmChildren, fmName, fmNumberTitle, fmShareColors, fmIntegerHandle,
    fmCount   // ORDER: the names of figwinPropertyMap
};
const PropertyMap* figwinPropertyMap();   // null until made
void figwinChildRemoved(GObject* figure, GObject* child);
// Native menus and toolbars are destroyed (create false) or made again; the
// rebuild byte and the resize suspension are restored on every exit.
void figwinRebuildMenus(GObject* figure, bool create);
void figwinUpdateToolBar(GObject* figure, GObject* excludedControl);

// ---- title and position --------------------------------------------------------------------
// "Figure No. <handle %.9g>" with NumberTitle on, then ": " and the Name when
// the Name is not empty; at most 1023 characters. Valid until the next call.
const char* figwinTitle(double handle);
void figwinUpdateTitle(GObject* figure);
void figwinApplyPosition(GObject* figure);

// ---- built-in menus and toolbar --------------------------------------------------------------
void figwinShowBuiltinMenus(GObject* figure, bool show);
void figwinShowBuiltinToolBar(GObject* figure, bool show);
// The first array of a data file found first in the library's install
// directory (share/tqpx beside the library's lib/ directory, the installed
// and the build-tree layout), then on the host's search path; null when it
// cannot be found or opened (a path longer than 4095 bytes counts as not
// found). A temporary.
nxArray* figwinReadFigFile(const char* name);
// The structure read for "FigureMenuBar.fig" / "FigureToolBar.fig" and kept for
// the process (null until read).
const nxArray* figwinBuiltinMenuStructure();
const nxArray* figwinBuiltinToolBarStructure();
// Where figwinReadFigFile found the file ("" when not found).
std::string figwinLocateFigFile(const char* name);

// ---- handlers ------------------------------------------------------------------------------
// Runs the figure's CloseRequestFcn; false when one is already running for the
// window or the window has no figure; else the executor's result (true when
// the callback ran without error).
bool figwinCloseRequest(WindowRecord* window);
bool figwinCloseRequestHandler(WindowRecord* window, WindowEvent* event);
void figwinResize(WindowRecord* window, WindowEvent* event);
