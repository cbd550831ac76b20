// Figure queries and stores that axes, plot objects, renderers, windows and
// other libraries call. Every function takes the figure object; passing
// anything that is not a figure raises "Object must be a figure" unless the
// function says otherwise.
//
// Values are returned by value or written to caller-owned storage, so a result
// stays valid however many calls follow. Colours come back as new references
// that the caller gives back with destroy_ColorPtr.
#pragma once

#include <cstdint>

#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct GObject;

// ---- renderer ---------------------------------------------------------------------
int get_figure_Renderer(GObject* figure);             // painters 0, zbuffer 1, OpenGL 2
int get_figure_RendererMode(GObject* figure);         // 1 auto, 0 manual
void set_figure_Renderer(GObject* figure, int renderer);        // store only, no event
void set_figure_RendererMode(GObject* figure, int mode);        // store only, no event
// Stores Renderer with the framework's pre-set and post-set events of "Renderer";
// nothing when unchanged. Used when the renderer is chosen automatically.
void set_figure_RendererData(GObject* figure, int renderer);

// ---- axes and objects ----------------------------------------------------------------
// The CurrentAxes object, or null when there is none (the getter's rules: the
// stored axes while it is a handle-visible child, else the first such child).
GObject* get_figure_CurrentAxisDontCreate(GObject* figure);
// The CurrentAxes object; when there is none, an axes is created in the figure
// (creation pairs with the figure as default parent, then its CreateFcn) and
// made current.
GObject* get_figure_CurrentAxis(GObject* figure);
void set_figure_CurrentAxes(GObject* figure, double handle);    // -1 for none
double gf_ButtonDownObject(GObject* figure);
void sf_ButtonDownObject(GObject* figure, double handle);
void sf_CurrentObject(GObject* figure, double handle);
void sf_SelectionType(GObject* figure, int type);               // 1 normal .. 4 alt
// The key fields of the last key event.
void sf_CurrentKeyFields(GObject* figure, int character, int key, int modifiers);

// ---- positions -------------------------------------------------------------------------
// Position as a top-down pixel Rect against the root's screen rectangle.
Rect gf_PixelPosition(GObject* figure);
Rect gf_PixelPositionFast(GObject* figure);
Rect gf_PixelOuterPositionFast(GObject* figure);
// CurrentPoint as a top-down pixel Point relative to the figure.
Point gf_CurrentPointPixels(GObject* figure);
// Stores CurrentPoint from a pixel point (a 1-by-1 pixel rectangle at the point
// converted into the figure's Units).
void sf_CurrentPointPixels(GObject* figure, Point point);
void set_figure_visible(GObject* figure, int on);

// ---- paper ------------------------------------------------------------------------------
// PaperSize in the given paper units (0..3) into out[2]; normalized gives [1 1].
void figurePaperSize(GObject* figure, int units, double out[2]);
// PaperPosition in the given units into out[4] (x y width height); normalized
// gives [0 0 1 1].
void figurePaperPos(GObject* figure, int units, double out[4]);
// The custom paper size, inches, into out[2].
void figureCustomSize(GObject* figure, double out[2]);
// {0, 0, height, width} of the paper position's size in pixels.
Rect gf_PaperPositionInPixels(GObject* figure);
// PaperPosition in normalized units against the paper's pixel size.
RealRect gf_boundingbox(GObject* figure);

// ---- colours ------------------------------------------------------------------------------
// The erase colour: the figure's Color when it has one, else the root's
// DefaultFigureColor, else the factory figure colour. A new reference every call (give it back with destroy_ColorPtr); an
// earlier result stays valid.
ColorPtr gf_BackgroundColorPtr(GObject* figure);
// New colours from the defaults "DefaultUicontrolBackgroundColor" and
// "DefaultUimenuForegroundColor" as seen from the figure; null while the class
// has no such property. The caller destroys them.
ColorPtr gf_DefaultMenuBackgroundColor(GObject* figure);
ColorPtr gf_DefaultMenuForegroundColor(GObject* figure);
