// A device polygon filled in the render buffer through a byte mask: clipped
// to the buffer's clip rectangle, made into a polygon pixmap and drawn at one
// depth by the buffer's mask slot, the mask then freed. Patches draw their
// flat faces this way, rectangles their rounded and elliptical fills.
#pragma once

#include <vector>

#include "platform/wm/color.h"
#include "platform/wm/drawing.h"   // wmPoint

struct RenderBuffer;

// maskRGB with the colour, or maskIndex with the index when the colour is
// null. The polygon's points may be changed by the clipping.
void zbufferFillPolygonMask(RenderBuffer* buffer, std::vector<wmPoint>& polygon, double depth, ColorPtr color,
                            double index);
