// Steps that the Z-buffer drawings of lines, rectangles, patches and surfaces
// share: the edge width in pixels and the clip of an object to its axes.
#pragma once

struct GObject;
struct RenderBuffer;
struct WindowRecord;

// LineWidth in pixels of the window, truncated toward zero; widths travel in
// 16 bits, so a huge one is held at 32767 (NaN and negatives give 0).
int zbufferEdgeWidth(WindowRecord* window, double lineWidth);
// The clip rectangle: the axes' small bounds when the object clips and has a
// parent axes, else none (the whole buffer).
void zbufferClipToAxes(RenderBuffer* b, GObject* object, GObject* axes);
