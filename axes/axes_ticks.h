// Tick selection of an axes: the nice step search shared by the automatic
// limits and the ticks, the bounds on the number of ticks an axis has room
// for, and the whole-decade limits of logarithmic axes.
#pragma once

struct AxisRenderData;

// The nice range of n ticks (n from nmin to nmax) around [lo, hi] (inside 0:
// the tightest nice range that encloses it; 1: ticks inside it covering as
// much as possible), stepping by 1, 2 or 5 x 10^e. lo and hi are in/out.
// Returns the count chosen; 3 without changing lo and hi when lo is -Inf, hi
// is +Inf or a candidate is not finite; 0 when no count qualifies (always when
// nmin > nmax).
int pick_nice_limits(double* lo, double* hi, int nmin, int nmax, int inside);

// The bounds [nmin, nmax] on the tick count of an axis from the room its
// labels have on screen (the axes font in the figure window). Optionally the
// axis' horizontal pixel extent (dx) and the sign of its direction on screen.
void tick_count_bounds(AxisRenderData* data, int axis, int* nmin, int* nmax, double* horizontalExtent = nullptr,
                       int* direction = nullptr);

// Whole-decade limits of a positive range [lo, hi] (in/out) with at most nmax
// ticks. Mode 0: lo and hi become the limits as values; mode 1: they become
// the decimal exponents of the first and the last tick. Returns the count.
int log_nice_limits(double* lo, double* hi, int nmax, int mode);
