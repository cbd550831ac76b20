// The Z-buffer render engine (renderer code 1): its registration in the engine
// table, and its per-figure instance, which owns the figure's render buffer.
// Before each render the engine picks the buffer's colour kind (true colour
// or indexed, figureSelectDithermap), replaces a buffer of the other kind, and
// hands the buffer to the figure's Z-buffer drawing (figure_ZbufferRender),
// which resizes, clears, draws the children into and blits it.
#pragma once

#include "figure/renderengine.h"
#include "render/zbuffer/renderbuffer.h"

// The instance: engine number 1, then the buffer (none until the first render,
// and again after a failed true-colour creation).
struct ZbEngineInstance {
    RenderEngineInstance base;   // renderer == kRendererZbuffer
    RenderBuffer* buffer;
};
static_assert(offsetof(ZbEngineInstance, base) == 0, "an engine instance begins with its renderer code");

void zbEngineRegister();
RenderEngineInstance* zbEngineCreate(GObject* figure);
void zbEngineRender(RenderEngineInstance* instance, GObject* figure);
void zbEngineDestroy(RenderEngineInstance* instance);
void zbEngineSetWindow(RenderEngineInstance* instance, WindowRecord* window);
// The instance's buffer (null for a null instance or one of another engine).
RenderBuffer* zbEngineGetRenderBuffer(RenderEngineInstance* instance);
