// The order in which an axes draws its children (stored in its render data
// at every painters draw and read back by get_axis_sortMode): 0 sibling
// order, 1 whole objects sorted by depth, 2 pieces sorted by depth.
#pragma once

struct GObject;

// 0 with DrawMode "fast"; otherwise 1 in a 3-D view and 0 in a 2-D view,
// where the first child not flagged as 2-D data raises it to 1; any child
// other than a text or an image, not flagged 2-D, with zmin < zmax in its
// data limits makes it 2.
int axes_child_draw_order(GObject* axes, GObject* const* children, int count);

// The pieces a child reserves in the painter's sort: 3 per data point for a
// line, its sub-object count otherwise.
int axesPieceCount(GObject* child);
