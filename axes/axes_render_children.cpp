// The children of the axes' painters drawing in their three orders:
//   0  the collected array from its last element to its first (the first
//      sibling is drawn last, on top), inside the render-progress bracket;
//   1  the whole objects sorted by depth (a stable sort, so that equal keys
//      keep their collected order), then drawn as order 0;
//   2  the pieces of every object (PaintersItem) sorted by key and refined
//      by paintersDepthSort, each drawn on its own.
// Every object draws with its clip region: the children's clip region (the
// plot box within the update region) when its Clipping is on, else the update
// region; a dirty object's new bounds widen both first, so that its old and
// new areas are redrawn. A pending interrupt stops the drawing at the next
// object or piece.
#include <algorithm>
#include <cstring>
#include <vector>

#include "axes/axes_child_order.h"
#include "axes/axes_render_internal.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "include/tqpx_objects.h"
#include "objects/classproptable.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/smoothing.h"
#include "platform/ws.h"
#include "plot/text.h"
#include "render/painters/painters_item.h"

namespace {

bool rectsMeet(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect intersection(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

bool alive(const AxesChild& c) { return !oxiIsDestroyed(c.iface) && oxiGetObject(c.iface) == c.object; }

// Per-object drawing state shared by the orders.
class ChildClips {
public:
    ChildClips(const AxesDrawContext& c, wsRegion* childClip) : fC(c), fChildClip(childClip) {}

    // The region the object draws in (borrowed; null: no clip).
    const wsRegion* regionOf(GObject* o) const
    {
        return ggo_clipping(o) ? fChildClip : gf_UpdateRegion(fC.figure);
    }
    // A dirty object's bounds (clipped to the plot box when it clips) join the
    // children's clip region (when it clips) and the update region.
    void addDirtyBounds(GObject* o)
    {
        if (!ggo_dirty(o))
            return;
        Rect b = ggo_bounds(o);
        const bool clipping = ggo_clipping(o);
        if (clipping)
            b = intersection(b, fC.r->plotBox);
        if (b.right <= b.left || b.bottom <= b.top)
            return;
        if (clipping && fChildClip)
            ws_UnionRectWithRegion(fChildClip, b);
        gf_AddUpdateRect(fC.figure, b);
    }
    // Installs the region in the window when it differs from the last one
    // installed; answers whether the object's bounds meet its rectangle.
    bool install(GObject* o)
    {
        const wsRegion* region = regionOf(o);
        if (!fInstalled || region != fLast) {
            wm_SetClipRegion(fC.w, region);
            fLast = region;
            fInstalled = true;
        }
        return !region || rectsMeet(ggo_bounds(o), ws_RegionBounds(region));
    }
    // After the update region was widened the installed copy is stale.
    void invalidate() { fInstalled = false; }

private:
    const AxesDrawContext& fC;
    wsRegion* fChildClip;
    const wsRegion* fLast = nullptr;
    bool fInstalled = false;
};

class TransformResults {
public:
    explicit TransformResults(size_t n) : fResults(n, nullptr) {}
    ~TransformResults()
    {
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
    }
    TransformResults(const TransformResults&) = delete;
    TransformResults& operator=(const TransformResults&) = delete;
    GOTransformResult*& operator[](size_t i) { return fResults[i]; }

private:
    std::vector<GOTransformResult*> fResults;
};

// Order 0 over the array as it stands (also the drawing of order 1).
bool drawInSequence(const AxesDrawContext& c, std::vector<AxesChild>& children, wsRegion* childClip)
{
    const int n = static_cast<int>(children.size());
    KIV_SetRenderTotal(n - 1);
    ChildClips clips(c, childClip);
    for (int i = n - 1; i >= 0; --i) {
        if (utIsInterruptPending())
            return true;
        AxesChild& child = children[static_cast<size_t>(i)];
        KIV_SetRenderIncrement();
        if (!alive(child))
            continue;
        GObject* o = child.object;
        GOTransformResult* result = GO_Transform(o, -1, nullptr);
        try {
            clips.addDirtyBounds(o);
            clips.invalidate();
            if (alive(child) && clips.install(o))
                GO_Render(o, -1, result, c.flag);
        } catch (...) {
            GO_FreeTransformResult(result);
            throw;
        }
        GO_FreeTransformResult(result);
        if (utIsInterruptPending())
            return true;
    }
    return false;
}

// The depth key of order 1: a text's Position z, 0 for an image, the zmin
// data limit of anything else.
double depthKey(GObject* o)
{
    if (goIsA(o, TEXT_object)) {
        const TextClassData* t = textData(o);
        return t ? t->position.rect.width : 0.0;   // Position is x, y, z
    }
    if (goIsA(o, IMAGE_object))
        return 0.0;
    return o->dataLimits[4];
}

void sortByDepth(const AxesDrawContext& c, std::vector<AxesChild>& children)
{
    const double cameraZ = c.d->cameraPosition.z, targetZ = c.d->cameraTarget.z;
    const bool perspective = c.d->projection == 1;
    const bool largerFirst = cameraZ > targetZ || perspective;
    std::vector<std::pair<double, AxesChild>> keyed;
    keyed.reserve(children.size());
    for (const AxesChild& ch : children)
        keyed.emplace_back(depthKey(ch.object) - (perspective ? cameraZ : 0.0), ch);
    // "a before b": larger keys first (smaller first when the camera is below
    // the target in an orthographic view); under perspective two keys both
    // above the camera compare the other way round.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const double ka = a.first, kb = b.first;
        bool larger = largerFirst;
        if (perspective && ka > 0.0 && kb > 0.0)
            larger = !larger;
        return larger ? ka > kb : ka < kb;
    });
    for (size_t i = 0; i < children.size(); ++i)
        children[i] = keyed[i].second;
}

// The pieces an object reserves: 3 per data point for a line, its sub-object
// count otherwise.
int pieceCount(GObject* o)
{
    if (goIsA(o, LINE_object) && goClassPropTableFind(ggo_classtable(o), "XData")) {
        nxArray* x = GO_Get(o, "XData");
        const size_t n = x ? nxGetNumberOfElements(x) : 0;
        nxDestroyArray(x);
        return static_cast<int>(std::min<size_t>(n, static_cast<size_t>(INT32_MAX / 3)) * 3);
    }
    return std::max(0, o->subobjCount);
}

bool drawPieces(const AxesDrawContext& c, std::vector<AxesChild>& children, wsRegion* childClip)
{
    const int n = static_cast<int>(children.size());
    std::vector<int> first(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const int pieces = alive(children[i]) ? pieceCount(children[i].object) : 0;
        if (pieces > INT32_MAX - first[i])
            nxErrMsg(18);
        first[i + 1] = first[i] + pieces;
    }
    const int total = first[static_cast<size_t>(n)];
    auto* items = static_cast<PaintersItem*>(nxCalloc(total > 0 ? static_cast<size_t>(total) : 1, sizeof(PaintersItem)));
    auto* objects = static_cast<PaintersObject*>(nxCalloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(PaintersObject)));
    struct Arrays {
        PaintersItem* items;
        PaintersObject* objects;
        ~Arrays()
        {
            nxFree(items);
            nxFree(objects);
        }
    } arrays{items, objects};
    // Slots a Transform leaves unwritten name no object and are skipped.
    for (int k = 0; k < total; ++k)
        items[k] = PaintersItem{-1, 0.0, -1};
    TransformResults results(static_cast<size_t>(n));
    ChildClips clips(c, childClip);
    bool interrupted = false;
    for (int i = 0; i < n && !interrupted; ++i) {
        objects[i].object = children[i].object;
        if (!alive(children[i])) {
            objects[i].object = nullptr;
            continue;
        }
        GObject* o = children[i].object;
        results[i] = GO_Transform(o, i, first[i + 1] > first[i] ? items + first[i] : nullptr);
        objects[i].result = results[i];
        clips.addDirtyBounds(o);
        interrupted = utIsInterruptPending();
    }
    if (interrupted)
        return true;
    std::stable_sort(items, items + total, [](const PaintersItem& a, const PaintersItem& b) {
        if (a.key != b.key)
            return a.key > b.key;
        return a.object > b.object;
    });
    paintersDepthSort(items, total, objects);
    KIV_SetRenderTotal(n - 1, 1);
    GORenderPass pass;   // the pieces draw against the tree and the properties as they stand
    wmSmoothBatch batch; // and into the window alone: smoothed calls share one painter
    for (int k = 0; k < total; ++k) {
        if (utIsInterruptPending())
            return true;
        const PaintersItem& item = items[k];
        if (item.object < 0 || item.object >= n || !objects[item.object].object)
            continue;
        AxesChild& child = children[static_cast<size_t>(item.object)];
        if (!alive(child))
            continue;
        if (clips.install(child.object))
            GO_Render(child.object, item.subobject, objects[item.object].result, c.flag);
    }
    return utIsInterruptPending();
}

} // namespace

int axesPieceCount(GObject* child) { return child ? pieceCount(child) : 0; }

bool axesDrawChildren(const AxesDrawContext& c, std::vector<AxesChild>& children, int order, wsRegion* childClip)
{
    if (children.empty())
        return utIsInterruptPending();
    if (order == 2)
        return drawPieces(c, children, childClip);
    if (order == 1)
        sortByDepth(c, children);
    return drawInSequence(c, children, childClip);
}
