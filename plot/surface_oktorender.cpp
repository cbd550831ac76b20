// surface_OkToRender: the checks that decide whether a surface can be drawn,
// each failure a host warning (only when asked for) that stops the drawing,
// and the selection handles brought up to date when it can.
#include <algorithm>
#include <cmath>

#include "axes/axes_accessors.h"
#include "figure/selection_handles.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/surface_internal.h"

namespace {

// The result is false whatever warn says, so a check can report and leave in one return statement.
// The text goes through "%s" so that a percent sign in it is not read as a format.
bool failWith(int warn, const char* text)
{
    if (warn)
        nxWarningMsgTxt("%s", text);
    return false;
}

bool isFlatOrInterp(const ColorOrEnum& c) { return c.value == sfFLAT || c.value == sfINTERP; }

// A null array counts as 0 in every dimension, so a missing AlphaData fails the size checks
// against a real grid without a null test of its own. Dimensions past the stored ones are 1, as
// for a matrix asked for its third.
size_t dim(const nxArray* a, int k)
{
    if (!a)
        return 0;
    return static_cast<size_t>(k) < nxGetNumberOfDimensions(a) ? nxGetDimensions(a)[k] : 1;
}

// The first two dimensions agree.
bool sameSize(const nxArray* a, const nxArray* b) { return dim(a, 0) == dim(b, 0) && dim(a, 1) == dim(b, 1); }

// Rows m or m - 1 and columns n or n - 1.
bool sameOrOneLess(const nxArray* a, size_t m, size_t n)
{
    const size_t r = dim(a, 0), c = dim(a, 1);
    // Written as r + 1 == m because m - 1 would wrap round for an unsigned zero. Rows and columns
    // are judged apart: for a 5 x 4 grid, 5 x 4, 4 x 3 and also 4 x 4 pass.
    return (r == m || r + 1 == m) && (c == n || c + 1 == n);
}

GObject* parentAxes(GObject* o)
{
    GObject* p = goParentObject(o);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

} // namespace

// Null means the class is accepted; otherwise the result is the warning text. Flat or interpolated
// colouring has its own list of classes, tried first, and an array that passes it must still pass
// the general list below. An empty array of unknown class passes both ways.
const char* surfaceCDataClassMessage(int classId, bool empty, bool flatOrInterp)
{
    if (flatOrInterp && classId != nxDOUBLE_CLASS) {
        if (empty && classId == nxUNKNOWN_CLASS)
            return nullptr;
        if (classId != 5 && classId != 7)
            return "CData must be double or float unless it is used only as a texture data";
    }
    if (classId != nxDOUBLE_CLASS && classId != 5 && classId != nxUINT8_CLASS &&
        !(empty && classId == nxUNKNOWN_CLASS))
        return "CData must be double, float, or uint8.";
    return nullptr;
}

bool surface_OkToRender(GObject* o, int warn)
{
    SurfaceClassData* d = surfaceData(o);
    if (!d)
        return false;
    // 1.
    if (!d->zData || nxGetM(d->zData) == 0 || !d->cData || nxIsEmpty(d->cData))
        return false;
    // An invisible surface is a normal state, so it stops the drawing without a warning, like the
    // missing data above.
    if (!ggo_visible(o))
        return false;
    const size_t m = nxGetM(d->zData), n = nxGetN(d->zData);
    // 2, 3.
    if (!d->xData || !d->yData || !surfaceDimensionsAgree(d->xData, d->yData, d->zData))
        return failWith(warn, "Matrix dimensions must agree, not rendering mesh");
    // A single row or column encloses no quad, so there would be no triangle to draw.
    if (m == 1 || n == 1)
        return failWith(warn, "Z must not be a scalar or vector, not rendering surface");
    // 4.
    const bool colored = isFlatOrInterp(d->faceColor) || isFlatOrInterp(d->edgeColor);
    if (const char* text = surfaceCDataClassMessage(nxGetClassID(d->cData), nxIsEmpty(d->cData), colored))
        return failWith(warn, text);
    // 5.
    if ((d->faceColor.value == sfINTERP || d->edgeColor.value == sfINTERP) && !sameSize(d->cData, d->zData))
        return failWith(warn, "size(CData) must equal size(ZData) for interpolated shading");
    // Interpolation reads a value at every grid point, so the one-less size that flat alpha allows
    // is not enough here.
    if ((d->faceAlpha.value == saINTERP || d->edgeAlpha.value == saINTERP) && !sameSize(d->alphaData, d->zData))
        return failWith(warn, "size(AlphaData) must equal size(ZData) for interpolated alpha");
    // 6.
    const bool markerFlat =
        d->marker != mkNONE && (d->markerFaceColor.value == sfFLAT || d->markerEdgeColor.value == sfFLAT ||
                                (d->markerEdgeColor.value == sfAUTO && isFlatOrInterp(d->edgeColor)));
    // A marker sits on each grid point, including the last row and column, and needs a cell of its
    // own there.
    if (markerFlat && !sameSize(d->cData, d->zData))
        return failWith(warn, "size(CData) must equal size(ZData) for marker flat coloring");
    // 7.
    if ((d->faceColor.value == sfFLAT || d->edgeColor.value == sfFLAT) && !sameOrOneLess(d->cData, m, n))
        return failWith(warn, "size(CData) must equal size(ZData) or size(ZData)-1 for flat shading");
    if ((d->faceAlpha.value == saFLAT || d->edgeAlpha.value == saFLAT) && !sameOrOneLess(d->alphaData, m, n))
        return failWith(warn, "size(AlphaData) must equal size(ZData) or size(ZData)-1 for flat alpha");
    // 8.
    if (d->faceColor.value == sfTEXTURE && nxIsEmpty(d->cData))
        return false;
    const bool alphaTexture = d->faceAlpha.value == saTEXTURE;
    const bool colorTexture = d->faceColor.value == sfTEXTURE;
    // Two ways to fail: a texture alpha without a texture colour of the same size, or a texture
    // colour whose alpha is neither a texture nor a single number.
    if ((alphaTexture && !(colorTexture && d->alphaData && sameSize(d->alphaData, d->cData))) ||
        (colorTexture && !(alphaTexture || d->faceAlpha.value == saNUMBER)))
        return failWith(warn, "FaceAlpha Texture is only possible if FaceColor is Texture and if size(AlphaData) "
                              "equals size(CData)");
    // Only a figure found among the ancestors can refuse three-dimensional CData; without one the
    // check passes.
    if (nxGetNumberOfDimensions(d->cData) >= 3) {
        GObject* figure = surfaceFigure(o);
        if (figure && get_figure_Renderer(figure) == 0)
            return failWith(warn, "RGB CData not yet supported in Painter's mode");
    }
    // 9.
    GObject* axes = parentAxes(o);
    if (axes && get_axis_numLights(axes) > 0) {
        // Normals matter only under a light, so an unlit surface never asks for them. Vertex
        // normals are required, while face normals may be missing and are measured only when
        // present.
        const nxArray* normals = ggo_VertexNormals(o);
        if (!normals)
            return failWith(warn, "There was not enough memory for normals. Not rendering");
        if (nxGetNumberOfDimensions(normals) != 3)
            return failWith(warn, "The number of dimensions for VertexNormals must be 3 ");
        if (dim(normals, 0) != m || dim(normals, 1) != n || dim(normals, 2) != 3)
            return failWith(warn, "size(VertexNormals) must equal size(ZData)x 3 ");
        if (const nxArray* faces = ggo_FaceNormals(o)) {
            if (nxGetNumberOfDimensions(faces) != 2)
                return failWith(warn, "The number of dimensions for FaceNormals must be 2 ");
            // One row per triangle: a 3 x 4 grid needs 12 x 3.
            if (nxGetM(faces) != static_cast<size_t>(surfaceSubobjCount(int(m), int(n))) || nxGetN(faces) != 3)
                return failWith(warn, "size(FaceNormals) must equal 2(m-1)(n-1) x 3");
        }
    }
    // 10.
    surface_UpdateSelectionHandles(o);
    return true;
}

namespace {

// The grid rows (or columns) of the handles: steps of max(1, count / 2) from
// the first, ending with the last.
int handleSteps(int count, int* out)
{
    // At most two steps are taken before the last index is added, so three slots are enough. A
    // count of 5 steps by 2.5 and gives 0, 2, 4; a count of 2 gives 0, 1; a count of 1 gives just
    // 0.
    int k = 0;
    const double step = std::max(1.0, count / 2.0);
    for (double r = 0.0; r < count - 1 && k < 2; r += step)
        out[k++] = static_cast<int>(r);
    out[k++] = std::max(0, count - 1);
    return k;
}

} // namespace

void surface_UpdateSelectionHandles(GObject* o)
{
    SurfaceClassData* d = surfaceData(o);
    // The old handles go first, so each early return below leaves the surface with none, which is
    // right once it is no longer selected.
    sgo_selectionhandles(o, nullptr);
    if (!d || !ggo_selected(o) || !ggo_SelectionHighlight(o) || !d->zData || !d->xData || !d->yData)
        return;
    const int m = surfaceRows(d), n = surfaceColumns(d);
    if (m == 0 || n == 0)
        return;
    int rows[3], cols[3];
    const int nr = handleSteps(m, rows), nc = handleSteps(n, cols);
    SelectionHandles* set = createSelectionHandles(o);
    try {
        set->setMode(shMODE_DATA);
        // Equals nr x nc: a 5 x 2 grid has 3 x 2 = 6 handles.
        set->reserve(std::min(3, m) * std::min(3, n));
        const double* z = nxGetPr(d->zData);
        for (int b = 0; b < nc; ++b)
            for (int a = 0; a < nr; ++a) {
                const int i = rows[a], j = cols[b];
                set->addDataPoint(surfaceGridX(d, i, j), surfaceGridY(d, i, j), z[i + j * m]);
            }
    } catch (...) {
        // The set belongs to this function until sgo_selectionhandles receives it below, so a
        // throw while filling must free it here.
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(o, set);
}
