// The deferred update and the figure redraw: the update region that
// invalidations add to, the deferred update that runs once for every figure
// whenever the object database has changed (text edit, palette, menus and
// toolbars, the render engine, the windows' resize), the window's expose
// handler, and the painters redraw of a figure (figure_Render, the body of
// the painters engine's draw).
//
// Entry points for the window layer: figwinExpose is the figure window's
// expose handler and figwinDeferredUpdate the database-update listener. Until
// the window layer installs them itself, redrawInstall(window) does both
// (idempotent) and gf_CauseExpose calls it, so that every window that asks
// for an expose gets them.
//
// Re-entry: the commit inside an expose and the resize step of the deferred
// update run user callbacks that may delete any figure and its window. Every
// step remembers the figure's handle and window, and looks again (the handle
// still names the figure, which still has that window) before touching either.
#pragma once

#include "objects/gobject.h"
#include "objects/valuetypes.h"

struct WindowRecord;
struct wsRegion;

// ---- update regions and exposes -------------------------------------------------------
// Adds the pixel rectangle to the figure's update region (made when there is
// none); nothing without a window.
void gf_AddUpdateRect(GObject* figure, const Rect& region);
// Requests an expose of the window; a window without a ready engine also marks
// the database updated, so that the next commit creates the engine.
void gf_CauseExpose(WindowRecord* window);
bool gf_ExposePending(WindowRecord* window);

// ---- the deferred update and the expose handler ----------------------------------------
void figwinDeferredUpdate();
void figwinExpose(WindowRecord* window, struct WindowEvent* event);
// Installs figwinExpose on the window's methods, the deferred update as the
// root's database-update listener (once per root) and the Renderer listeners.
void redrawInstall(WindowRecord* window);
// Sets the rebuild-pending byte of a figure and re-applies the images of its
// tools and controls.
void figwinRefreshImages(GObject* object);
void figwinRefreshToolbars(GObject* figure);

// ---- the painters redraw ------------------------------------------------------------------
// Class slot Render of the figure (mode and flag unused by the figure).
void figure_Render(GObject* figure, int mode, GOTransformResult* result, int flag);
// Prepares the window for a redraw: *rect = the drawable at the origin; the
// update region becomes the clip. Answers the previous clip (the caller passes
// it to figureFinishRedraw, which destroys it).
wsRegion* figurePrepareRedraw(GObject* figure, Rect* rect);
void figureFinishRedraw(GObject* figure, wsRegion* saved);
// Draws the children back to front; true when a host interrupt stopped it.
bool figureRenderChildren(GObject* object);

// ---- the Z-buffer redraw ------------------------------------------------------------------
// Class slot ZbufferRender of the figure: resizes the buffer to the drawable,
// clears it to the figure's colour, draws the children into it and blits it.
// Raises "Internal error: render buffer does not exist" without a buffer.
void figure_ZbufferRender(GObject* figure, GOTransformResult* result, RenderBuffer* buffer);
// Draws the children back to front through their ZbufferRender, clearing the
// depth buffer before each axes; true when a host interrupt stopped it.
bool figureZbufferRenderChildren(GObject* object, RenderBuffer* buffer);

// ---- reading the result ----------------------------------------------------------------------
// The redraw draws through the drawing library into the window's surface (the
// back buffer the canvas shows); these read the result back.
// The colour of the window's surface at a pixel as 0xRRGGBB (-1 outside or without one).
long redrawSurfacePixel(WindowRecord* window, int x, int y);
// The bounds of the window's clip region (the update region while a redraw
// runs), or null when drawing is not clipped.
const Rect* redrawCurrentClip(WindowRecord* window);
