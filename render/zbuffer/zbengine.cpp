// The Z-buffer engine's operations (see render/zbuffer/zbengine.h).
#include "render/zbuffer/zbengine.h"

#include "figure/displaymgr.h"
#include "include/tqpx_handles.h"
#include "objects/objservices.h"
#include "platform/ut.h"

namespace {

// Each function below that receives an engine instance goes through this check, so a null instance
// or one carrying another renderer code becomes null and is ignored. The cast relies on base being
// the first member of ZbEngineInstance.
ZbEngineInstance* zbInstance(RenderEngineInstance* instance)
{
    return instance && instance->renderer == kRendererZbuffer ? reinterpret_cast<ZbEngineInstance*>(instance)
                                                              : nullptr;
}

} // namespace

void zbEngineRegister()
{
    RenderEngineRegister(kRendererZbuffer, zbEngineCreate, zbEngineRender, zbEngineDestroy, nullptr, nullptr,
                         nullptr);
    RenderEngineSetOptionFcn(kRendererZbuffer, zbEngineSetWindow);
}

RenderEngineInstance* zbEngineCreate(GObject*)
{
    auto* instance = static_cast<ZbEngineInstance*>(utMallocWithCheck(sizeof(ZbEngineInstance)));
    instance->base.renderer = kRendererZbuffer;
    // The allocation runs no constructor, so the pointer is cleared by hand; null is what tells
    // the render to create a buffer and the destroy to skip it.
    instance->buffer = nullptr;
    return &instance->base;
}

void zbEngineRender(RenderEngineInstance* engineInstance, GObject* figure)
{
    ZbEngineInstance* instance = zbInstance(engineInstance);
    if (!instance || !figure)
        return;
    // Taken before the Transform below, because the figure may be gone afterwards and its header
    // could no longer be read.
    const double handle = figure->header.handle;
    const bool trueColor = figureSelectDithermap(figure);
    const int kind = trueColor ? kRenderBufferTrueColor : kRenderBufferIndexed;
    if (instance->buffer && instance->buffer->kind != kind) {
        RenderBuffer* old = instance->buffer;
        // The instance lets go of the buffer before it is destroyed, so nothing that looks at the
        // instance meanwhile finds a dying buffer.
        instance->buffer = nullptr;
        old->ops.destroy(old);
    }
    if (!instance->buffer) {
        const Rect bounds = ggo_bounds(figure);
        const int width = bounds.right - bounds.left;
        const int height = bounds.bottom - bounds.top;
        ColortablePtr table = figure_get_ColortablePtr(figure);
        instance->buffer = trueColor ? CreateRgbRenderBuffer(width, height, table)
                                     : CreateIndexRenderBuffer(width, height, table);
        if (instance->buffer)
            instance->buffer->window = gf_window(figure);
    }
    if (!instance->buffer)
        return;   // the true-colour constructor warned; the next render tries again
    // Only the Transform's effects on the figure are wanted here, so its result is released at
    // once.
    GO_FreeTransformResult(GO_Transform(figure, 0, nullptr));
    // A Transform may run code that deletes the figure or switches its engine.
    if (handle2pointer(handle) != figure || gf_RenderEngineInstance(figure) != engineInstance || !instance->buffer)
        return;
    GO_ZbufferRender(figure, nullptr, instance->buffer);
}

void zbEngineDestroy(RenderEngineInstance* engineInstance)
{
    ZbEngineInstance* instance = zbInstance(engineInstance);
    if (!instance)
        return;
    // The buffer goes first, since the instance holds the pointer needed to reach it.
    if (RenderBuffer* b = instance->buffer)
        b->ops.destroy(b);
    utFree(instance);
}

void zbEngineSetWindow(RenderEngineInstance* engineInstance, WindowRecord* window)
{
    ZbEngineInstance* instance = zbInstance(engineInstance);
    // With no buffer yet the window is not stored; the render that creates one takes the window
    // from the figure.
    if (instance && instance->buffer)
        instance->buffer->window = window;
}

RenderBuffer* zbEngineGetRenderBuffer(RenderEngineInstance* engineInstance)
{
    ZbEngineInstance* instance = zbInstance(engineInstance);
    return instance ? instance->buffer : nullptr;
}
