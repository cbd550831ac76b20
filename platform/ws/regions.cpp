// Regions of the window-system library: QRegion behind an opaque record.
#include <QRegion>
#include <algorithm>
#include <new>

#include "platform/wm/drawing.h"   // the recording of calls
#include "platform/wm/region_record.h"
#include "platform/ws.h"

namespace {
// Turns edges into an origin and a size: left 10 and right 30 give width 20, while a reversed pair
// gives 0 and so an empty QRect.
QRect toQRect(Rect r)
{
    auto span = [](int32_t a, int32_t b) {
        // Subtracted in 64 bits because the distance between two int32_t edges can overflow an
        // int; the clamp then brings it into range.
        int64_t d = static_cast<int64_t>(b) - a;
        return static_cast<int>(std::clamp<int64_t>(d, 0, 1 << 24));
    };
    return QRect(r.left, r.top, span(r.left, r.right), span(r.top, r.bottom));
}
} // namespace

wsRegion* ws_CreateClipRegion()
{
    auto* r = new (std::nothrow) wsRegion;
    if (!r)
        nxErrMsg(18);
    return r;
}

void ws_DestroyRegion(wsRegion* region) { delete region; }

void ws_UnionRegions(wsRegion* destination, const wsRegion* source)
{
    if (destination && source)
        destination->region += source->region;
}

void ws_UnionRectWithRegion(wsRegion* region, Rect rect)
{
    if (region)
        region->region += toQRect(rect);
    wmRecordCall("ws_UnionRectWithRegion %d %d %d %d", rect.top, rect.left, rect.bottom, rect.right);
}

bool ws_IsRegionEmpty(const wsRegion* region) { return !region || region->region.isEmpty(); }

Rect ws_RegionBounds(const wsRegion* region)
{
    if (ws_IsRegionEmpty(region))
        return Rect{0, 0, 0, 0};
    QRect b = region->region.boundingRect();
    // Adds the height and width to the origin because QRect::bottom() and right() are one less
    // than the exclusive edges that Rect holds.
    return Rect{b.top(), b.left(), b.top() + b.height(), b.left() + b.width()};
}

bool ws_RegionContainsRect(const wsRegion* region, Rect rect)
{
    if (ws_IsRegionEmpty(region))
        return false;
    QRect q = toQRect(rect);
    // The rectangle is contained when clipping it to the region loses nothing. An empty rectangle
    // therefore counts as contained in any region that is not empty.
    return (region->region.intersected(q)) == QRegion(q);
}

// The result is a new region that the caller releases with ws_DestroyRegion; a null operand leaves
// it empty.
wsRegion* ws_IntersectRegions(const wsRegion* a, const wsRegion* b)
{
    wsRegion* r = ws_CreateClipRegion();
    if (a && b)
        r->region = a->region.intersected(b->region);
    if (wmRecordingForTest()) {
        const Rect bounds = ws_RegionBounds(r);
        wmRecordCall("ws_IntersectRegions -> %d %d %d %d", bounds.top, bounds.left, bounds.bottom, bounds.right);
    }
    return r;
}
