// The children a test made under a figure: its live children less the
// window's built-in toolbar and menus (hidden objects every figure window
// makes for itself).
#pragma once

#include "figure/displaymgr.h"
#include "include/tqpx_handles.h"
#include "objects/gobject.h"

namespace testhelpers {

inline int builtinCount(const FigureHandleList* list)
{
    int n = 0;
    for (int32_t i = 0; list && i < list->count; ++i)
        if (handle2pointer(list->handles[i]))
            ++n;
    return n;
}

inline int madeChildren(GObject* figure)
{
    int n = goCountLiveChildren(figure);
    if (const FigureDisplayRecord* r = figureDisplayRecord(figure))
        n -= builtinCount(r->builtinToolbar) + builtinCount(r->builtinMenus);
    return n;
}

} // namespace testhelpers

#include "objects/propengine.h"
#include "platform/nx.h"

namespace testhelpers {

// ToolBar none: the figure's built-in toolbar goes (tests that count or walk
// every child of a figure).
inline void noBuiltinToolbar(GObject* figure)
{
    nxArray* none = nxCreateString("none");
    GO_Set(figure, "ToolBar", none);
    nxDestroyArray(none);
}

} // namespace testhelpers
