// Tick selection of an axes: the nice step search shared by the automatic
// limits and the ticks, the bounds on the number of ticks an axis has room
// for, and the whole-decade limits of logarithmic axes.
#pragma once

#include <string>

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

// ---- tick placement and tick labels (axes_tickplace.cpp, axes_ticklabels.cpp) ----------------

struct NReals;

// The tick count of a linear axis: pick_nice_limits over [nmin, nmax] with
// the retry schedule (bound 11, floor 3, the bound growing by 1.5 up to 100)
// while no count qualifies. Inside is set when the axis' LimMode is manual or
// its limits were fitted by the aspect ratios. Returns 0 once the bound
// reaches 100. lo and hi are in/out.
int search_tick_count(AxisRenderData* data, int axis, double* lo, double* hi, int nmin, int nmax);
// The schedule itself over any picker (for tests).
using NicePicker = int (*)(double* lo, double* hi, int nmin, int nmax, int inside, void* arg);
int search_tick_count_with(NicePicker pick, void* arg, double* lo, double* hi, int nmin, int nmax, int inside);

// The tick values of count ticks from first to last (decimal exponents on a
// log axis, scale 1), kept within the render limits [low, high]. A new list
// (free_NReals); its count is the number of values made.
NReals* make_tick_values(AxisRenderData* data, int axis, int count, double first, double last, double low,
                         double high, int scale);

// The tick placement step of the recompute: TickDir in auto mode, automatic
// ticks stored through the framework, the counts and first offsets.
void place_axis_ticks(AxisRenderData* data);

// The minor step of a linear axis for an interval whose major ticks are
// `spacing` apart, coarsened while the minor ticks would be too dense.
double minor_tick_step(AxisRenderData* data, int axis, double spacing);

// floor(log10 |x|) when that is above 3 or below -2, else 0 (also for 0).
int label_exponent(double x);
int median3(int a, int b, int c);
// Trailing "0" and " " removed, then a trailing "."; "-0" becomes "0".
void trim_tick_label(std::string& text);
// "%-6.4f" of v, as long as it needs to be, trimmed.
std::string format_tick_value(double v);
