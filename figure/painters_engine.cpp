// The painters engine (renderer code 0): primitives go straight into the
// window through the classes' Render operations. Its instance is the one word
// holding its code; drawing chooses true colour, transforms the figure's tree
// and renders the figure (figure_Render, figure/redraw.h).
#include <cstdlib>
#include <new>

#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "include/tqpx_handles.h"
#include "platform/nx.h"

namespace {

RenderEngineInstance* paintersCreate(GObject*)
{
    auto* instance = new (std::nothrow) RenderEngineInstance;
    if (!instance)
        nxErrMsg(18);
    instance->renderer = kRendererPainters;
    return instance;
}

void paintersDraw(RenderEngineInstance*, GObject* figure)
{
    if (!figure)
        return;
    const double handle = figure->header.handle;
    figureSelectDithermap(figure);
    GO_FreeTransformResult(GO_Transform(figure, 0, nullptr));
    if (handle2pointer(handle) != figure)
        return;   // a Transform may run code that deletes the figure
    GO_Render(figure, 1, nullptr, 0);   // the figure class's Render is figure_Render
}

void paintersDestroy(RenderEngineInstance* instance) { delete instance; }

} // namespace

void PaintersEngineRegister()
{
    RenderEngineRegister(kRendererPainters, paintersCreate, paintersDraw, paintersDestroy, nullptr, nullptr, nullptr);
}
