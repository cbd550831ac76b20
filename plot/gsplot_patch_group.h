// The head of a patch data group, shared by `patch` (one patch) and `fill` /
// `fill3` (one patch per data column): the data arguments, the group's spec
// or colour data C with its size checks, and the number of patches m of r
// vertices each.
#pragma once

#include <cstddef>

#include "plot/gsplotfcn.h"

struct GsPatchGroup {
    const nxArray* x = nullptr;
    const nxArray* y = nullptr;
    const nxArray* z = nullptr;      // fill3 and 3-D patch only
    ColorPtr specColor = nullptr;    // the colour of the group's LineSpec, owned
    const nxArray* c = nullptr;      // the colour data, when given instead of a spec
    size_t cR = 0, cC = 0;           // C's rows and columns (a row for one patch is taken as a column)
    size_t m = 0, r = 0;             // patches, vertices per patch

    GsPatchGroup() = default;
    GsPatchGroup(const GsPatchGroup&) = delete;
    GsPatchGroup& operator=(const GsPatchGroup&) = delete;
    ~GsPatchGroup() { destroy_ColorPtr(specColor); }
};

// Reads the group starting at *i (second pass) and moves *i past its data
// and its spec or colour data. Raises the group's messages.
void gsPlotReadPatchGroup(GsPlotCall* call, int* i, GsPatchGroup* group);
