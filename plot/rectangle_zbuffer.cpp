// Z-buffer drawing of a rectangle.
#include "plot/rectangle.h"

void rectangle_ZbufferRender(GObject*, GOTransformResult*, RenderBuffer*) {}
