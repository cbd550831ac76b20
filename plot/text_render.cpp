// Drawing a text: painters (the runs of the layout through the window's
// pen, font and wm_DrawString) and the Z-buffer (each run drawn into a string
// bitmap and put into the render buffer at the text's depth). Both ask the
// deferred update for a pending edit first and draw nothing while an edit
// runs.
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_text.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/bump.h"
#include "platform/wm/drawing.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "plot/text.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

// Steps 1 and 2: a pending edit goes to the deferred update; while editing
// nothing is drawn (the edit box is refreshed when the text is dirty). True
// when the text is to be drawn.
bool beforeDrawing(GObject* o, TextClassData* d)
{
    if (d->editPending) {
        if (GObject* figure = textFigure(o))
            figureDeferTextEdit(figure->header.handle, o->header.handle);
    }
    if (d->editing) {
        if (ggo_dirty(o))
            if (WindowRecord* w = textWindowOf(o))
                if (void* edit = wm_GetCurrentEdit(w))
                    ws_UpdateTextEditProperties(edit, 0);
        return false;
    }
    return true;
}

// The sub-object's pixel point: from the Transform result, else computed.
PixelPoint subobjectPoint(GObject* o, GOTransformResult* result)
{
    if (result && result->points)
        return *static_cast<const PixelPoint*>(result->points);
    double p[3];
    text_to_pixel(o, p);
    return PixelPoint{p[0], p[1], p[2]};
}

} // namespace

void text_Render(GObject* o, int, GOTransformResult* result, int)
{
    TextClassData* d = textData(o);
    WindowRecord* w = textWindowOf(o);
    if (!d || !w || !beforeDrawing(o, d))
        return;
    const PixelPoint p = subobjectPoint(o, result);
    if (p.x == kInvalidPixel || p.y == kInvalidPixel || textStringIsEmpty(o))
        return;
    wm_SetWindowFont(w, d->font);
    wm_SetFGColorPtr(w, d->color);
    wm_SetTextRotation(w, d->rotation);
    wm_SetTextAlignment(w, 0, 3);
    TextRun* chain = nullptr;
    try {
        if (PrepareLatexStringForDrawing(o, p.x, p.y, &chain) == 0) {
            for (TextRun* run = chain; run; run = run->next) {
                wm_MoveTo(w, run->x, run->y);
                wm_SetWindowFont(w, run->font);
                wm_DrawString(w, run->text);
            }
        }
    } catch (...) {
        destroyStringPackage(chain);
        wm_SetTextAlignment(w, 0, 3);
        wm_SetTextRotation(w, 0.0);
        throw;
    }
    destroyStringPackage(chain);
    wm_SetTextAlignment(w, 0, 3);
    wm_SetTextRotation(w, 0.0);
}

void text_ZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* buffer)
{
    TextClassData* d = textData(o);
    if (!d || !buffer || !beforeDrawing(o, d))
        return;
    WindowRecord* w = textWindowOf(o);
    const PixelPoint p = subobjectPoint(o, result);
    if (p.x == kInvalidPixel || p.y == kInvalidPixel || textStringIsEmpty(o))
        return;
    GObject* axes = textAxes(o);
    if (ggo_clipping(o) && axes) {
        const Rect clip = get_axis_PixelPosition(axes);
        RenderBufferSetClipRect(buffer, &clip);
    } else {
        RenderBufferSetClipRect(buffer, nullptr);
    }
    wm_SetWindowFont(w, d->font);
    wm_SetTextRotation(w, d->rotation);
    wm_SetTextAlignment(w, 0, 3);
    TextRun* chain = nullptr;
    Bump* bump = nullptr;
    try {
        if (PrepareLatexStringForDrawing(o, p.x, p.y, &chain) == 0) {
            for (TextRun* run = chain; run; run = run->next) {
                wm_SetWindowFont(w, run->font);
                bump = wm_DrawStringIntoBitmap(w, run->text, d->rotation);
                if (!bump) {
                    if (run->text && run->text[0])
                        nxErrMsg(18);
                    continue;
                }
                const RenderVertex v{static_cast<double>(run->x), static_cast<double>(run->y), p.depth};
                buffer->ops.bumpRGB(buffer, &v, bump, d->color);
                DestroyBump(bump);
                bump = nullptr;
            }
        }
    } catch (...) {
        DestroyBump(bump);
        destroyStringPackage(chain);
        wm_SetTextAlignment(w, 0, 3);
        wm_SetTextRotation(w, 0.0);
        throw;
    }
    destroyStringPackage(chain);
    wm_SetTextAlignment(w, 0, 3);
    wm_SetTextRotation(w, 0.0);
}
