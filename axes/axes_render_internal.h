// What the modules of the axes' painters drawing share: the drawing context of
// one axes_Render call, the background and decorations (axes_render_decor.cpp),
// the collection of the children (axes_child_order.cpp) and the three child
// orders (axes_render_children.cpp).
#pragma once

#include <vector>

#include "axes/axes.h"

class OXInterface;
struct WindowRecord;
struct wsRegion;

struct AxesDrawContext {
    GObject* axes;
    AxesData* d;
    AxisRenderData* r;
    GObject* figure;
    WindowRecord* w;
    bool twoD;            // the view is 2-D
    int flag;             // the render argument handed on to the children
};

// ---- background and decorations (axes_render_decor.cpp) ------------------------------
// The faces of the visible-face mask in Color, each filled and outlined;
// nothing with Color "none".
void axesDrawBackground(const AxesDrawContext& c, int32_t faceMask);
// Grid, first box pair, main axis lines, ticks and labels, and in a 2-D view
// the second box pair.
void axesDrawDecorations(const AxesDrawContext& c);
// The second pair of box edges of each axis (nearer the viewer), Box on only.
void axesDrawSecondBoxPair(const AxesDrawContext& c);

// ---- the children (axes_child_order.cpp, axes_render_children.cpp) -------------------
// The plot-object descendants of the axes, recursively.
int axesCountPlotObjects(GObject* axes);
// One collected child, held (a framework reference) while the axes draws.
struct AxesChild {
    OXInterface* iface;
    GObject* object;
};
// The collected children in collection order, each held; release with
// axesReleaseChildren.
std::vector<AxesChild> axesCollectChildren(GObject* axes, int expected);
void axesReleaseChildren(std::vector<AxesChild>& children);

// The children's drawing in the given order: true when a pending interrupt
// stopped it. childClip is the plot box's clip region intersected with the
// update region (owned by the caller, widened by dirty children).
bool axesDrawChildren(const AxesDrawContext& c, std::vector<AxesChild>& children, int order, wsRegion* childClip);
