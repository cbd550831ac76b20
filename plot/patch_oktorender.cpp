// patch_OkToRender: the checks that decide whether a patch can be drawn, each
// failure a host warning (only when asked for, except the painters' refusal
// of RGB data) that stops the drawing, and the selection handles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "axes/axes_accessors.h"
#include "figure/selection_handles.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/patch.h"

namespace {

// Decides whether a patch can be drawn and brings its selection handles in line with the answer.
// The checks run in a fixed order and stop at the first failure, so later ones build on earlier
// ones: the colour and alpha lengths are compared only once there are vertices and the Faces
// values are known to name them. A patch that passes has its sub-object count set to its number of
// faces. Old handles are then dropped whatever the outcome, and new ones are made for a selected
// patch that passed.
bool failWith(int warn, const char* text)
{
    if (warn)
        nxWarningMsgTxt("%s", text);
    return false;
}

size_t dim(const nxArray* a, size_t k)
{
    if (!a)
        return 0;
    // Trailing dimensions that are not stored count as 1, and a null array as 0, so an unset
    // property looks like an empty one to the checks.
    return k < nxGetNumberOfDimensions(a) ? nxGetDimensions(a)[k] : 1;
}

} // namespace

bool patch_OkToRender(GObject* o, int warn)
{
    PatchClassData* d = patchData(o);
    if (!d)
        return false;
    bool ok = false;
    // The checks sit in a lambda so that a return ends only them; the handle update below still
    // runs after a failure.
    [&] {
        // 1.
        if (!ggo_visible(o))
            return;
        const size_t nv = dim(d->vertices, 0), vc = dim(d->vertices, 1);
        const size_t nf = dim(d->faces, 0), fc = dim(d->faces, 1);
        // 2.
        if (nv > 0 && (vc < 2 || vc > 3)) {
            failWith(warn, "Vertices array must have at least 2 and at most 3 columns - not rendering");
            return;
        }
        // 3.
        if (d->faces) {
            const double* f = nxGetPr(d->faces);
            // NaN is allowed because it pads faces with fewer vertices than the widest one. With 3
            // vertices an entry of 4 fails; with none, every entry but NaN fails.
            for (size_t k = 0; k < nf * fc; ++k)
                if (!std::isnan(f[k]) && (f[k] < 1.0 || f[k] > static_cast<double>(nv))) {
                    failWith(warn, "Values in patch Faces must be in [1 : rows(Vertices)] - not rendering");
                    return;
                }
        }
        // 4.
        if (nv == 0 || fc == 0)
            return;
        // From here on there is at least one vertex and one column of Faces, but the number of
        // faces may still be 0.
        const size_t cr = dim(d->faceVertexCData, 0);
        const size_t ar = dim(d->faceVertexAlphaData, 0);
        // 5.
        if (d->faceColor.value == pcFLAT) {
            if (cr == 0) {
                failWith(warn, "Patch FaceVertexCData of size 0 cannot be used with Flat shading");
                return;
            }
            // One colour for the whole patch, one for each face or one for each vertex. With 4
            // vertices and 2 faces, lengths 1, 2 and 4 pass and 3 is refused.
            if (cr != 1 && cr != nf && cr != nv) {
                if (warn)
                    nxWarningMsgTxt("Patch FaceVertexCData length (%d) must equal 1, Vertices length (%d), or Faces "
                                    "length (%d) for flat FaceColor",
                                    int(cr), int(nv), int(nf));
                return;
            }
        }
        // 6.
        if (d->trueColor) {
            GObject* figure = patchFigure(o);
            if (figure && get_figure_Renderer(figure) == 0) {
                // The fixed 1 makes this warning appear even when the caller asked for silence.
                failWith(1, "RGB color data not yet supported in Painter's mode");
                return;
            }
        }
        // 7.
        if ((d->faceColor.value == pcINTERP || d->edgeColor.value == pcINTERP) && cr != nv) {
            failWith(warn, "Color Data is not set for Interpolated shading");
            return;
        }
        // Flat edges take their colours from the vertices, so a single row or one row for each
        // face, enough for a flat FaceColor, is refused here.
        if (d->edgeColor.value == pcFLAT && cr != nv) {
            if (warn)
                nxWarningMsgTxt("Patch FaceVertexCData length (%d) must equal Vertices length (%d) for flat EdgeColor",
                                int(cr), int(nv));
            return;
        }
        // 8.
        if (d->faceAlpha.value == paFLAT || d->edgeAlpha.value == paFLAT) {
            if (ar == 0) {
                failWith(warn, "Patch FaceVertexAlphaData of size 0 cannot be used with Flat Alpha.");
                return;
            }
            // Same three lengths as for flat colours; interpolated alpha below needs one value for
            // each vertex.
            if (ar != 1 && ar != nf && ar != nv) {
                if (warn)
                    nxWarningMsgTxt("Patch FaceVertexAlphaData length (%d) must equal 1, Verticies length (%d), or "
                                    "Faces length (%d) for flat Alpha.",
                                    int(ar), int(nv), int(nf));
                return;
            }
        }
        if ((d->faceAlpha.value == paINTERP || d->edgeAlpha.value == paINTERP) && ar != nv) {
            failWith(warn, "Alpha Data is not set for Interpolated shading");
            return;
        }
        // 9.
        const bool markerFlat = d->markerFaceColor.value == pcFLAT || d->markerEdgeColor.value == pcFLAT ||
                                (d->markerEdgeColor.value == pcAUTO &&
                                 (d->edgeColor.value == pcFLAT || d->edgeColor.value == pcINTERP));
        // Auto marker edges that follow a flat or interpolated EdgeColor already met this length
        // above, so what can newly fail here is a marker colour set to flat itself.
        if (markerFlat && cr != nv) {
            failWith(warn, "Color Data is not set for marker flat coloring");
            return;
        }
        // 10.
        GObject* axes = patchParentAxes(o);
        // Normals matter only under lights. Their 3 columns are required even when Vertices has 2,
        // as a flat patch still has a normal along z.
        if (axes && get_axis_numLights(axes) > 0) {
            const nxArray* normals = ggo_VertexNormals(o);
            if (!normals) {
                failWith(warn, "There was not enough memory for normals. Not rendering");
                return;
            }
            if (nxGetNumberOfDimensions(normals) != 2) {
                failWith(warn, "VertexNormals must have 2 dimensions");
                return;
            }
            if (dim(normals, 0) != nv || dim(normals, 1) != 3) {
                failWith(warn, "size(VertexNormals) must equal rows(vertices) x 3 ");
                return;
            }
            // Face normals may be absent; their size is checked only when they exist.
            if (const nxArray* faces = ggo_FaceNormals(o)) {
                if (nxGetNumberOfDimensions(faces) != 2) {
                    failWith(warn, "VertexNormals must have 2 dimensions");
                    return;
                }
                if (dim(faces, 0) != nf || dim(faces, 1) != 3) {
                    failWith(warn, "size(FaceNormals) must equal rows(faces) x 3");
                    return;
                }
            }
        }
        // 11.
        sgo_subobjcount(o, static_cast<int>(nf));
        ok = true;
    }();
    // Cleared first, so a patch that failed or is no longer selected keeps no old handles.
    sgo_selectionhandles(o, nullptr);
    if (ok && ggo_selected(o) && ggo_SelectionHighlight(o)) {
        if (dim(d->vertices, 0) <= 16)
            patch_SampleSelectionHandles(o);
        else
            patch_VertexSelectionHandles(o);
    }
    return ok;
}

void patch_SampleSelectionHandles(GObject* o)
{
    PatchClassData* d = patchData(o);
    const int nv = static_cast<int>(dim(d->vertices, 0));
    if (nv == 0)
        return;
    const int vc = static_cast<int>(dim(d->vertices, 1));
    const double* p = nxGetPr(d->vertices);
    SelectionHandles* set = createSelectionHandles(o);
    try {
        set->setMode(shMODE_DATA);
        // Up to 29 vertices the step is 1 and each vertex gets a handle, which covers the at most
        // 16 that patch_OkToRender sends here. With 100 vertices the step is 6: rows 0, 6 and so
        // on to 96, then row 99.
        const int step = std::max(1, nv / 15);
        auto add = [&](int r) { set->addDataPoint(p[r], p[r + nv], vc >= 3 ? p[r + 2 * nv] : 0.0); };
        int r = 0;
        for (; r < nv - 1; r += step)
            add(r);
        // The loop stops short of the last vertex, so adding it here never doubles it, and a
        // single vertex still gets its handle.
        add(nv - 1);
    } catch (...) {
        // The set belongs to this function until it is handed to the object, so it is freed when
        // adding a point raises.
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(o, set);
}

void patch_VertexSelectionHandles(GObject* o)
{
    PatchClassData* d = patchData(o);
    const size_t nv = dim(d->vertices, 0), vc = dim(d->vertices, 1);
    const size_t nf = dim(d->faces, 0), fc = dim(d->faces, 1);
    if (nv == 0 || !d->faces)
        return;
    const double* p = nxGetPr(d->vertices);
    const double* f = nxGetPr(d->faces);
    const double* lim = o->dataLimits;
    // Marks vertices already met, so one shared by several faces gets a single handle.
    std::vector<char> seen(nv, 0);
    SelectionHandles* set = createSelectionHandles(o);
    try {
        set->setMode(shMODE_DATA);
        for (size_t i = 0; i < nf; ++i)
            for (size_t j = 0; j < fc; ++j) {
                const double e = f[i + j * nf];
                // A NaN ends the face, while an index outside Vertices is only skipped.
                if (!std::isfinite(e))
                    break;
                // The bound is nv + 1 because the cast below drops the fraction: with 5 vertices,
                // 5.7 still means row 4 counted from 0.
                if (e < 1.0 || e >= static_cast<double>(nv) + 1.0)
                    continue;
                const size_t r = static_cast<size_t>(e) - 1;
                if (seen[r])
                    continue;
                seen[r] = 1;
                const double x = p[r], y = p[r + nv], z = vc >= 3 ? p[r + 2 * nv] : 0.0;
                if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                    continue;
                // True only when the data limits have shrunk to this one point; such a vertex gets
                // no handle.
                if (x == lim[0] && x == lim[1] && y == lim[2] && y == lim[3] && z == lim[4] && z == lim[5])
                    continue;
                set->addDataPoint(x, y, z);
            }
    } catch (...) {
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(o, set);
}
