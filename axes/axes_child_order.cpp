// The children an axes draws and their order: the plot-object descendants,
// collected recursively in sibling order (descendants before their parent),
// each only when its class's OkToRender allows it and its EraseMode is not
// "xor" (those are drawn by the erase-mode animation alone); and
// axes_child_draw_order (axes/axes_child_order.h).
#include "axes/axes_child_order.h"

#include "axes/axes_layout.h"
#include "axes/axes_render_internal.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ox.h"

namespace {

// Null counts as not a plot object. The count and the collection share this test, so both
// recognise the same objects.
bool isPlotObject(const GObject* o) { return o && IsClassGraphicalComponent(o->header.classNumber); }

// Leaves out the EraseMode and OkToRender tests of collectInto, so for an unchanged tree the count
// is an upper limit on what is collected.
void countInto(GObject* o, int* n)
{
    for (OXInterface* c = o && o->oxi ? oxiGetChildren(o->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* child = oxiIsDestroyed(c) ? nullptr : oxiGetObject(c);
        if (!child)
            continue;
        // The recursion does not depend on the child being a plot object, so plot objects inside
        // other containers are reached too.
        countInto(child, n);
        if (isPlotObject(child))
            ++*n;
    }
}

void collectInto(GObject* o, std::vector<AxesChild>& out)
{
    for (OXInterface* c = o && o->oxi ? oxiGetChildren(o->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* child = oxiIsDestroyed(c) ? nullptr : oxiGetObject(c);
        if (!child)
            continue;
        // Descending before the child is added puts descendants ahead of their parent in the list.
        collectInto(child, out);
        // The class test comes first, so EraseMode, where 2 is "xor", is asked of plot objects
        // only.
        if (isPlotObject(child) && ggo_EraseMode(child) != 2 && GO_OkToRender(child, 1)) {
            // Each entry holds a reference to its interface, which axesReleaseChildren gives back.
            oxiGetReference(c);
            out.push_back(AxesChild{c, child});
        }
    }
}

} // namespace

int axesCountPlotObjects(GObject* axes)
{
    int n = 0;
    countInto(axes, &n);
    return n;
}

std::vector<AxesChild> axesCollectChildren(GObject* axes, int expected)
{
    std::vector<AxesChild> children;
    // The expected count only sizes the reservation; a wrong or negative one does not change the
    // result.
    children.reserve(expected > 0 ? static_cast<size_t>(expected) : 0);
    try {
        collectInto(axes, children);
    } catch (...) {
        // When collecting fails, the caller gets no list to release, so the references already
        // listed are returned before the error goes on.
        axesReleaseChildren(children);
        throw;
    }
    return children;
}

void axesReleaseChildren(std::vector<AxesChild>& children)
{
    for (AxesChild& c : children)
        oxiReleaseReference(c.iface);
    // Emptying the list means a second call releases nothing twice.
    children.clear();
}

int axes_child_draw_order(GObject* axes, GObject* const* children, int count)
{
    AxesData* d = axesData(axes);
    AxisRenderData* r = d ? d->renderData : nullptr;
    if (!d || !r || d->drawMode == 1)
        return 0;
    const bool twoD = layout_view(r).twoD;
    int order = twoD ? 0 : 1;
    for (int i = 0; i < count; ++i) {
        GObject* o = children[i];
        if (!o)
            continue;
        const bool flat = ggo_is2D(o);
        // Flat children leave a 2-D view at order 0; once a child has raised it to 1, it never
        // drops back.
        if (twoD && order == 0 && flat)
            continue;
        order = 1;
        const bool textOrImage = goIsA(o, TEXT_object) || goIsA(o, IMAGE_object);
        // A non-flat surface with z limits 0 and 5 gives 2 at once, the highest order; with limits
        // 3 and 3 the order stays 1.
        if (!textOrImage && !flat && o->dataLimits[4] < o->dataLimits[5])
            return 2;
    }
    return order;
}
