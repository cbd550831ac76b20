// The steps of the shared line/patch worker (plot/gsplotfcn.h) that only the
// high-level commands take (`plot`, `loglog`, `semilogx`, `semilogy`, `plot3`,
// `fill`, `fill3`), and the patches of `fill` and `fill3`.
//
// Sources:
//   gsplot_highlevel.cpp  the leading spec of the pairs, implicit X, the parent
//                         prepared by "newplot", the axes set up after the groups
//   gsplot_fill.cpp       one patch per data column (colour data, FaceColor)
#pragma once

#include "plot/gsplotfcn.h"

// The positional count once a LineSpec that leads the pairs is taken in: when
// the first pair argument is a character array that parses as a LineSpec and
// the arguments after it are whole pairs, it becomes the last positional
// argument (count + 1). Otherwise count.
int gsPlotTakeLeadingSpec(int count, int nrhs, nxArray* const* prhs);

// Implicit X (plot, loglog, semilogx, semilogy), when the call has one
// positional argument or its second is a LineSpec string: an X of 1..n before
// a real Y; a complex Y gives its imaginary part as Y (its real part is X).
void gsPlotImplicitX(GsPlotCall* call);

// The parent named by a Parent pair, for the high-level forms: "newplot" is
// called on it; when that deletes it, "Parent axes destroyed during %s
// creation" with the class name.
void gsPlotPrepareNamedParent(GsPlotCall* call, const char* className);

// After the groups, on an axes whose NextPlot is replace: the view, the box
// and the scales and minor ticks of the command.
void gsPlotSetUpAxes(GsPlotCall* call);

// The patches of one group of `fill` or `fill3` starting at *i (second pass):
// each made patch is appended to made; *i moves past the group and its spec
// or colour data.
void gsPlotGroupPatches(GsPlotCall* call, int* i, GsPlotMade* made);
