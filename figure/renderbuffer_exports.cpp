// The exported functions around a figure's render buffer: the buffer of a
// figure, a window bitmap of it for frame capture, the whole-buffer blit and
// the buffer's clip rectangle.
#include <algorithm>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/renderengine.h"
#include "include/tqpx_figure.h"
#include "render/zbuffer/zbengine.h"

RenderBuffer* gf_RenderBuffer(GObject* figure)
{
    RenderEngineInstance* instance = figure ? gf_RenderEngineInstance(figure) : nullptr;
    // The code is checked before the instance goes to the Z-buffer engine, since another engine's
    // instance holds different data; a painters one is just its code.
    return instance && instance->renderer == kRendererZbuffer ? zbEngineGetRenderBuffer(instance) : nullptr;
}

int gf_WinSysBitDataFromRenderBuffer(GObject* figure, WinSysBitData** out)
{
    if (out)
        *out = nullptr;
    RenderBuffer* buffer = gf_RenderBuffer(figure);
    // 1 means a Z-buffer figure that has no buffer yet, 3 any other figure or none. Further down,
    // 0 means that a bitmap was made and 2 that making it failed.
    if (!buffer)
        return figure && figureData(figure) && get_figure_Renderer(figure) == kRendererZbuffer ? 1 : 3;
    const Rect d = wm_GetDrawableRect(gf_window(figure));
    const Rect drawable{0, 0, d.bottom - d.top, d.right - d.left};
    WinSysBitData* bitmap = buffer->ops.makeWinSysBitData(buffer, &drawable);
    if (out)
        *out = bitmap;
    else
        wm_FreeWinSysBitData(buffer->window, bitmap);
    return bitmap ? 0 : 2;
}

void RenderBufferBlit(RenderBuffer* buffer)
{
    if (!buffer)
        return;
    const Rect whole{0, 0, buffer->height, buffer->width};
    buffer->ops.blit(buffer, &whole);
}

void RenderBufferSetClipRect(RenderBuffer* buffer, const Rect* rect)
{
    if (!buffer)
        return;
    Rect c{0, 0, buffer->height, buffer->width};
    if (rect) {
        // Top and left are clamped first and then serve as lower limits for bottom and right, so
        // the clip is never inverted. In a buffer 100 high, top 120 and bottom 50 both become 100,
        // an empty clip.
        c.top = std::clamp(rect->top, 0, buffer->height);
        c.left = std::clamp(rect->left, 0, buffer->width);
        c.bottom = std::clamp(rect->bottom, c.top, buffer->height);
        c.right = std::clamp(rect->right, c.left, buffer->width);
    }
    buffer->clip = c;
}

Rect RenderBufferClipRect(const RenderBuffer* buffer) { return buffer ? buffer->clip : Rect{0, 0, 0, 0}; }
