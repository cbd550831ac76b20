// The limit steps of the render-data recompute (axes_recompute.cpp): the
// automatic limits over the children, the minimum range, the aspect-ratio
// fitting and the nice extension of automatic limits. Each writes the render
// limits; automatic limits are also stored into the limit properties through
// the framework's events, the minimum-range and fitted pairs without events.
#pragma once

struct GObject;

// What the first walk over the children saw, per kind X, Y, Z, C, A.
struct AutomaticLimits {
    double dataMin[5];            // the largest double when nothing was seen
    double dataMax[5];            // minus the largest double when nothing was seen
    double largestNegative[5];    // of log kinds; minus the largest double when none
    double smallestPositive[5];   // the largest double when none
};

AutomaticLimits axes_automatic_limits(GObject* axes);
void axes_minimum_range(GObject* axes);
void axes_fit_aspect_ratios(GObject* axes);
void axes_nice_limits(GObject* axes, const AutomaticLimits& seen);

// Whether any of the five LimModes is auto.
bool axis_any_lim_auto(GObject* axes);
// True while a recompute is running.
bool axes_recomputing();
