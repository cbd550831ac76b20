// The hit test: the object under a window pixel in an object's tree.
//
// Children are tested in sibling order (the front-most first), each through
// its own subtree. Without depth honouring the first child that answers wins.
// With it (the feature "HitTestHonorZ" on, the object an axes whose children
// are drawn depth-sorted), every child is tested: an answer without a depth
// (NaN) is kept only while nothing is kept; an answer with a depth replaces
// the kept one when nothing with a depth is kept yet or when it is nearer
// (smaller); equal depths keep the earlier answer. The object's own hit depth
// follows the kept depth. When no child answers, the object answers itself
// when it is visible, its HitTest is on and its class accepts the point; the
// figure always accepts, so a point in the window answers at least the figure.
#include <cmath>
#include <limits>
#include <vector>

#include "axes/axes_accessors.h"
#include "figure/figwin_events.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "platform/ox.h"
#include "platform/sv.h"

namespace {

FigureSortModeFcn gSortModeQuery = nullptr;

int sortModeOf(GObject* axes) { return gSortModeQuery ? gSortModeQuery(axes) : get_axis_sortMode(axes); }

bool honoursDepth(GObject* object)
{
    return goIsA(object, AXES_object) && svIsFeatureEnabled("HitTestHonorZ") && sortModeOf(object) != 0;
}

} // namespace

FigureSortModeFcn figureSetSortModeQuery(FigureSortModeFcn query)
{
    FigureSortModeFcn previous = gSortModeQuery;
    gSortModeQuery = query;
    return previous;
}

GObject* figureHitTest(Point point, GObject* object)
{
    if (!object)
        return nullptr;
    const double none = std::numeric_limits<double>::quiet_NaN();
    sgo_hitdepth(object, none);
    const Rect rect{point.v, point.h, point.v, point.h};
    std::vector<GObject*> children;
    for (OXInterface* c = object->oxi ? oxiGetChildren(object->oxi) : nullptr; c; c = oxiGetNextSibling(c))
        if (GObject* child = oxiGetObject(c))
            children.push_back(child);
    if (!children.empty()) {
        const bool honour = honoursDepth(object);
        GObject* kept = nullptr;
        for (GObject* child : children) {
            GObject* answer = figureHitTest(point, child);
            if (!answer)
                continue;
            if (!honour)
                return answer;
            const double depth = ggo_hitdepth(answer);
            if (std::isnan(depth)) {
                if (!kept)
                    kept = answer;
                continue;
            }
            const double own = ggo_hitdepth(object);
            if (std::isnan(own) || depth < own) {
                kept = answer;
                sgo_hitdepth(object, depth);
            }
        }
        if (kept)
            return kept;
    }
    if (ggo_visible(object) && ggo_HitTest(object) && GO_ObjectInRect(object, &rect))
        return object;
    return nullptr;
}
