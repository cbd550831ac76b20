/*
 * Widens an object's bounds before cutting them to the axes, so the 3-pixel margin of a clipping
 * object stays inside the small bounds; without clipping, the axes are not read.
 */
#include "plot/hit_search_box.h"

#include <algorithm>

#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"

Rect hitSearchBox(GObject* object, GObject* axes)
{
    const Rect bounds = ggo_bounds(object);
    Rect search{bounds.top - 3, bounds.left - 3, bounds.bottom + 3, bounds.right + 3};
    if (ggo_clipping(object)) {
        const Rect small = get_axis_smallbounds(axes);
        search = Rect{std::max(search.top, small.top), std::max(search.left, small.left),
                      std::min(search.bottom, small.bottom), std::min(search.right, small.right)};
    }
    return search;
}
