// The drawing step patches and surfaces share: with the caller's transform,
// or, when there is none, with the object's whole transform made here.
#pragma once

#include "objects/gobject.h"

// Calls draw(subobject, result). Without a result, the object's transform
// of all its sub-objects (subobject -1) is made when okToRender allows it,
// and freed afterwards, also when draw raises. Nothing without a transform.
template <class Draw>
void renderWithTransform(GObject* object, int subobject, GOTransformResult* result,
                         bool (*okToRender)(GObject*, int), GOTransformResult* (*transform)(GObject*, int, void*),
                         Draw&& draw)
{
    struct Own {
        GOTransformResult* result = nullptr;
        ~Own() { GO_FreeTransformResult(result); }
    } own;
    if (!result) {
        if (!okToRender(object, 1))
            return;
        own.result = transform(object, -1, nullptr);
        result = own.result;
        subobject = -1;
    }
    if (result)
        draw(subobject, result);
}
