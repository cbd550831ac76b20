// Object trees as host structures: the handle2struct and struct2handle
// built-ins (objects/builtins.h) and the re-creation worker that the figure's
// built-in menu bar and toolbar also use.
//
// The structure form ("pxS"): an N-by-1 structure array whose first five
// fields are, in this order, "type" (the class name), "handle" (the handle when
// written), "properties" (a 1-by-1 structure of the saved properties, or empty),
// "children" (an array of the same form, or empty) and "special" (an axes: the
// 1-based positions of its Title, XLabel, YLabel and ZLabel among "children", 0
// for one not written; a uicontextmenu: the handles of the written objects that
// use it; otherwise empty). The writer lives in objects/handle2struct.cpp, the
// reader and the worker in objects/struct2handle.cpp.
#pragma once

#include "platform/nx.h"

struct FigureHandleList;   // figure/displaymgr.h: {count, handles}

// The five leading field names, in order.
extern const char* const kTreeStructFields[5];

// Re-creates the trees of `structure` (validated first: "Invalid structure
// format for graphical object") under the parents of `parents` (one for all
// elements, or one per element; null: the root). Element i goes under parent
// i; elements are made from the last to the first, then, tree by tree in
// element order, each object's saved properties are applied (parent before
// children; the CreateFcn of each runs then) and the context menus re-linked.
// With `convert` saved handles of re-created objects in the values become the
// new handles; with `all` elements whose Serializable is off are made too.
// Answers a new list (utMalloc; free handles, then the list) of the top-level
// objects made, in element order. On any error every object this call made is
// deleted and the error raised again; the structure is never changed.
FigureHandleList* struct2handle_create_all(const nxArray* structure, const nxArray* parents, bool convert,
                                           bool all);
void struct2handleFreeList(FigureHandleList* list);   // null allowed
