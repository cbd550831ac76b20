/*
 * Turns line widths into bounded pixel counts and sets or clears the render buffer's clip
 * according to an object's clipping flag and axes.
 */
#include "plot/zbuffer_object_steps.h"

#include <cmath>

#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "platform/wm/text.h"

int zbufferEdgeWidth(WindowRecord* window, double lineWidth)
{
    const double width = std::trunc(wm_PixelsPerPoint(window) * lineWidth);
    // NaN fails both comparisons and gives 0; 1.5 pixels per point times 2.5 points gives 3.
    return width >= 32767.0 ? 32767 : width > 0.0 ? static_cast<int>(width) : 0;
}

void zbufferClipToAxes(RenderBuffer* b, GObject* object, GObject* axes)
{
    if (axes && ggo_clipping(object)) {
        const Rect small = get_axis_smallbounds(axes);
        RenderBufferSetClipRect(b, &small);
    } else {
        RenderBufferSetClipRect(b, nullptr);
    }
}
