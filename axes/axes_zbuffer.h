// The axes' drawing into the render buffer of the Z-buffer renderer (its
// ZbufferRender class operation, axes_zbuffer.cpp), split into the modules of
// its passes:
//   axes_zbuffer.cpp           the operation and the background
//   axes_zbuffer_lines.cpp     box edges, axis lines, tick marks, grid, minor ticks
//   axes_zbuffer_labels.cpp    tick labels and scale labels as string bitmaps
//   axes_zbuffer_children.cpp  the light list, the viewer and the descendant walk
//
// The depth buffer decides what shows. Three kinds of decoration pass:
//   A          background and decorations, box corners at their own depths,
//              ticks and grid at the farthest depth (3-D views, Layer "bottom");
//   background the background and the minor grid only (2-D, Layer "top",
//              before the children);
//   B          decorations only, all at depth 0 (2-D, Layer "top", after the
//              children), so that they lie in front of every child.
// Tick labels, minor marks and the minor grid stay at the farthest depth in
// every pass.
#pragma once

struct AxesData;
struct AxisRenderData;
struct GObject;
struct RenderBuffer;
struct WindowRecord;

constexpr double kAxesZbufferFarthest = 2147483647.0;

struct AxesZbufferPass {
    GObject* axes;
    AxesData* data;
    AxisRenderData* render;
    RenderBuffer* buffer;
    WindowRecord* window;     // the figure window (fonts, pixels per point); may be null
    bool background;
    bool decorations;
    bool twoD;
    int lineWidth;            // pixels: LineWidth x pixels per point, truncated
    int gridWidth;            // 2/3 of lineWidth
};

// The line width in pixels of a width in points (truncated; 0 for anything
// that is not a positive finite width, bounded by the buffer's 16-bit widths).
int axesZbufferPixelWidth(double points, double pixelsPerPoint);

// Box edges, main axis lines, tick marks and the grid of every axis (decoration
// passes), and the minor marks and minor grid by their own pass rules.
void axesZbufferLines(const AxesZbufferPass& pass);
// Whether axis a has ticks in range and is long enough on screen to carry them.
bool axesZbufferAxisHasTicks(const AxesZbufferPass& pass, int axis);

// Tick labels and the "x 10" scale labels of every axis that is not end-on
// (decoration passes only).
void axesZbufferLabels(const AxesZbufferPass& pass);

// Lights in effect, then every descendant through its own ZbufferRender.
void axesZbufferLightsAndChildren(GObject* axes, RenderBuffer* buffer);
