// Polygons filled through a byte mask (plot/zbuffer_polygon_mask.h).
#include "plot/zbuffer_polygon_mask.h"

#include "platform/nx.h"
#include "platform/wm/polygon_pixmap.h"
#include "render/painters/devpoly.h"
#include "render/zbuffer/renderbuffer.h"

void zbufferFillPolygonMask(RenderBuffer* b, std::vector<wmPoint>& polygon, double depth, ColorPtr color,
                            double index)
{
    if (!b || polygon.empty())
        return;
    DevicePolyFace face{};
    face.kind = devFACE_FLAT;
    face.color = color;
    DevicePoly poly{};
    poly.count = static_cast<int>(polygon.size());
    poly.points = polygon.data();
    poly.face = &face;
    poly.closed = 1;
    // Taken before clipping, so the cleanup can tell the clipper's arrays from the caller's. The
    // face needs its own copy, because a shared one would change along with the polygon.
    DevicePolyFace savedFace = face;
    DevicePoly saved = poly;
    saved.face = &savedFace;
    uint8_t* mask = nullptr;
    try {
        devPolyClip(&poly, &saved, b->clip, nullptr);
        // Clipping can leave fewer than three points, which enclose no area; the mask then stays
        // null and nothing is drawn.
        if (poly.count >= 3) {
            Rect bounds{};
            mask = AllocatePolygonPixmap(poly.points, poly.count, &bounds);
            FillInterpPoly(mask, bounds, poly.points, poly.count);
            if (color)
                b->ops.maskRGB(b, &bounds, depth, mask, color);
            else
                b->ops.maskIndex(b, &bounds, depth, mask, index);
        }
    } catch (...) {
        // The same two releases run on both paths, since the mask and the clipper's arrays belong
        // to this call.
        nxFree(mask);
        devPolyFreeClipCopies(&poly, &saved);
        throw;
    }
    nxFree(mask);
    devPolyFreeClipCopies(&poly, &saved);
}
