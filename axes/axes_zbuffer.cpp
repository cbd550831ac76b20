// The axes' ZbufferRender class operation: the background and decorations in
// the passes that the view and Layer give, around the lights and the
// descendants (see axes/axes_zbuffer.h for the passes).
#include "axes/axes_zbuffer.h"

#include <cmath>

#include "axes/axes.h"
#include "axes/axes_faces.h"
#include "axes/axes_layout.h"
#include "axes/axes_renderdata.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/bridge/pxbridge.h"
#include "platform/ox.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_triangle.h"

namespace {

// Each background face (the far ones) filled as two triangles, corners 1, 2,
// 3 and 1, 3, 4 of the face, behind everything else.
void drawBackground(const AxesZbufferPass& p)
{
    // A null color means no background fill.
    if (!p.data->color)
        return;
    const AxisBoxCorner* c = p.render->boxCorners;
    const int32_t mask = axes_visible_face_mask(c);
    p.render->visibleFaceMask = mask;
    for (int f = 0; f < 6; ++f) {
        if (!axes_face_is_background(mask, f))
            continue;
        RenderVertex v[4];
        for (int k = 0; k < 4; ++k) {
            const AxisBoxCorner& corner = c[kAxesBoxFaces[f][k]];
            // The corner's own depth is dropped: the whole face lies at the farthest depth, so
            // anything nearer covers it.
            v[k] = RenderVertex{corner.x, corner.y, kAxesZbufferFarthest};
        }
        p.buffer->ops.triangleRGB(p.buffer, &v[0], &v[1], &v[2], p.data->color);
        p.buffer->ops.triangleRGB(p.buffer, &v[0], &v[2], &v[3], p.data->color);
    }
}

void decorationPass(GObject* axes, AxesData* d, AxisRenderData* r, RenderBuffer* buffer, WindowRecord* window,
                    bool background, bool decorations)
{
    // Clipping and the perspective flag are set before the visibility test, so an invisible axes
    // still leaves them ready for its descendants.
    if (window)
        wm_SetClipRegion(window, nullptr);
    RenderBufferSetClipRect(buffer, nullptr);
    zbSetPerspectiveFlag(d->projection == 1 ? 1 : 0);
    if (!ggo_visible(axes))
        return;
    // Without a window one point counts as one pixel.
    const double perPoint = window ? wm_PixelsPerPoint(window) : 1.0;
    AxesZbufferPass pass{axes, d, r, buffer, window, background, decorations, layout_view(r).twoD, 0, 0};
    pass.lineWidth = axesZbufferPixelWidth(d->lineWidth, perPoint);
    // Integer division rounds down: a line width of 3 gives a grid width of 2, and 1 gives 0.
    pass.gridWidth = 2 * pass.lineWidth / 3;
    if (background)
        drawBackground(pass);
    axesZbufferLines(pass);
    if (decorations)
        axesZbufferLabels(pass);
}

} // namespace

// Truncates rather than rounds: 1.5 points at 1 pixel per point give 1. The cap at 32767 keeps the
// conversion to int in range.
int axesZbufferPixelWidth(double points, double pixelsPerPoint)
{
    const double w = points * pixelsPerPoint;
    // Written as a negation so that NaN also gives 0.
    if (!(w > 0.0))
        return 0;
    return w >= 32767.0 ? 32767 : static_cast<int>(w);
}

void axes_ZbufferRender(GObject* axes, GOTransformResult*, RenderBuffer* buffer)
{
    AxesData* d = axesData(axes);
    if (!buffer || !d)
        return;
    buffer->ops.resetDashPhase(buffer);
    axes_Transform(axes, 0, nullptr);
    AxisRenderData* r = get_axis_ard(axes);
    if (!r || !GetARDValid(r) || !GetARDRenderable(r))
        return;
    GObject* figure = axesFigure(axes);
    WindowRecord* window = figure ? gf_window(figure) : nullptr;
    // In a 2-D view with layer 0 the decorations wait for a second pass over the children;
    // otherwise the first pass draws them with the background.
    const bool top = layout_view(r).twoD && d->layer == 0;
    decorationPass(axes, d, r, buffer, window, true, !top);

    // A child's drawing may delete the axes (or its figure): look again after.
    OXInterface* self = axes->oxi;
    // The reference keeps the interface object readable after the children, even if the axes
    // itself is gone.
    if (self)
        oxiGetReference(self);
    try {
        axesZbufferLightsAndChildren(axes, buffer);
    } catch (...) {
        if (self)
            oxiReleaseReference(self);
        // The reference is released on this path too, then the exception continues.
        throw;
    }
    // An axes without an interface object cannot be checked and counts as alive.
    const bool alive = !self || (!oxiIsDestroyed(self) && oxiGetObject(self) == axes);
    if (self)
        oxiReleaseReference(self);
    if (!alive || !top)
        return;
    // Everything is fetched again, since the children may have replaced the render data or changed
    // the figure.
    d = axesData(axes);
    r = d ? get_axis_ard(axes) : nullptr;
    if (!r || !GetARDValid(r) || !GetARDRenderable(r))
        return;
    figure = axesFigure(axes);
    window = figure ? gf_window(figure) : nullptr;
    // The background is off this time; only the postponed decorations are drawn.
    decorationPass(axes, d, r, buffer, window, false, true);
}
