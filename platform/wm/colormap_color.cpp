// wm_ColormapIndex2ColorPtr: a colormap entry (column-major, n by 3) into a
// reused colour object.
#include "platform/wm/colormap_color.h"

void wm_ColormapIndex2ColorPtr(ColortablePtr table, double index, ColorPtr color)
{
    const int n = get_ColortablePtr_colormap_length(table);
    const double* data = get_ColortablePtr_colormap_data(table);
    if (!color || n <= 0 || !data)
        return;
    int k = 0;
    if (index >= n)
        k = n - 1;
    else if (index >= 0.0)
        k = static_cast<int>(index);
    set_ColorPtr_rgb(color, data[k], data[n + k], data[2 * n + k]);
}
