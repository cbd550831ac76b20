// A colormap entry into a colour object that the caller reuses.
#pragma once

#include "platform/wm/color.h"
#include "platform/wm/window.h"

// Sets color to the colormap entry of index in the table: entry trunc(index),
// clamped to the colormap (entry 0 for NaN). Leaves the colour unchanged when
// the table has no colormap entries (or either is null).
void wm_ColormapIndex2ColorPtr(ColortablePtr table, double index, ColorPtr color);
