// The image's drawing, one routine for both renderers: painters warps the
// visible window into the figure window's surface through the drawing
// library, the Z-buffer hands it to the render buffer's image slots.
#include <cmath>

#include "axes/axes_accessors.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "platform/wm/drawing.h"
#include "platform/wm/image_draw.h"
#include "platform/ws.h"
#include "plot/image.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

bool decreasing(const NReals* v) { return v && v->count >= 2 && v->values[v->count - 1] < v->values[0]; }

// An axes direction (0 normal, 1 reverse), flipped for decreasing data, as a
// warp direction flag.
int directionOf(int axisDirection, const NReals* data)
{
    const bool reverse = (axisDirection == 1) != decreasing(data);
    return reverse ? wmIMAGE_REVERSE : wmIMAGE_NORMAL;
}

void renderImage(GObject* image, GOTransformResult* result, RenderBuffer* buffer)
{
    ImageObjectRecord* r = imageRecord(image);
    GObject* axes = r ? imageAxes(image) : nullptr;
    GObject* figure = axes ? imageFigure(image) : nullptr;
    if (!figure || !r->cData)
        return;
    WindowRecord* w = gf_window(figure);
    const int rows = imageRows(r), columns = imageColumns(r);
    const bool trueColor = nxGetNumberOfDimensions(r->cData) == 3;
    // 1.
    const void* data = result && result->values ? result->values : nxGetData(r->cData);
    const int dataType = static_cast<int>(nxGetClassID(r->cData));
    const int mapping = result && result->values ? 1 : 0;
    // 2.
    const int xDirection = directionOf(get_axis_xdir(axes), r->xData);
    const int yDirection = directionOf(get_axis_ydir(axes), r->yData);
    // 3.
    ColortablePtr table = buffer ? buffer->colortable : (w ? wm_GetColortable(w) : nullptr);
    if (!trueColor && (!table || get_ColortablePtr_colormap_length(table) < 1))
        return;
    const double span = (std::ceil(r->lastRow) - std::floor(r->firstRow)) *
                        (std::ceil(r->lastColumn) - std::floor(r->firstColumn));
    if (!(span >= 1.0) || r->right <= r->left || r->bottom <= r->top || rows < 1 || columns < 1)
        return;
    // 4. top-left, bottom-left, bottom-right, top-right
    const int quad[8] = {r->left, r->top, r->left, r->bottom, r->right, r->bottom, r->right, r->top};
    const double visible[4] = {r->firstColumn, r->firstRow, r->lastColumn, r->lastRow};
    if (buffer) {
        // 5.
        ImagePlacement placement{{{quad[0], quad[1]}, {quad[2], quad[3]}, {quad[4], quad[5]}, {quad[6], quad[7]}}};
        ImageSource source{rows,       columns,    data,       dataType,
                           mapping,    xDirection, yDirection, {r->firstRow, r->firstColumn, r->lastRow, r->lastColumn}};
        if (trueColor)
            buffer->ops.imageRGB(buffer, &placement, &source);
        else
            buffer->ops.imageIndex(buffer, &placement, &source);
        return;
    }
    // 6.
    if (!w)
        return;
    // The bounds join the update region, which is the clip while the image
    // draws; the clip the caller installed comes back afterwards.
    gf_AddUpdateRect(figure, image->bounds);
    wsRegion* saved = nullptr;
    if (const wsRegion* current = wm_GetClipRegion(w)) {
        saved = ws_CreateClipRegion();
        ws_UnionRegions(saved, current);
    }
    try {
        wm_SetClipRegion(w, gf_UpdateRegion(figure));
        if (wm_GetDrawMode(w) == wmDRAW_XOR)
            wm_PaintRect(w, Rect{r->top, r->left, r->bottom - 1, r->right - 1});
        else if (trueColor)
            wm_WarpImageTrueColor(w, quad, visible, table, data, dataType, rows, columns, xDirection, yDirection);
        else
            wm_WarpImage(w, quad, rows, columns, data, dataType, xDirection, yDirection, table, visible, mapping);
    } catch (...) {
        wm_SetClipRegion(w, saved);
        ws_DestroyRegion(saved);
        throw;
    }
    wm_SetClipRegion(w, saved);
    ws_DestroyRegion(saved);
}

// The result to draw from: the one given, else one made here (the caller's
// axes drawing may hand none), after the drawability checks.
template <typename Draw>
void withResult(GObject* image, GOTransformResult* result, Draw draw)
{
    if (result) {
        draw(result);
        return;
    }
    if (!image_OkToRender(image, 1))
        return;
    GOTransformResult* own = image_Transform(image, 0, nullptr);
    if (!own)
        return;
    try {
        draw(own);
    } catch (...) {
        GO_FreeTransformResult(own);
        throw;
    }
    GO_FreeTransformResult(own);
}

} // namespace

void image_Render(GObject* image, int, GOTransformResult* result, int)
{
    withResult(image, result, [&](GOTransformResult* use) { renderImage(image, use, nullptr); });
}

void image_ZbufferRender(GObject* image, GOTransformResult* result, RenderBuffer* buffer)
{
    if (!buffer)
        return;
    withResult(image, result, [&](GOTransformResult* use) { renderImage(image, use, buffer); });
}
