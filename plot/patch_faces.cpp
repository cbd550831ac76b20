// Face walking: the vertex count of a face row, the vertex a Faces element
// names, and the exports for renderers outside the library (the face count,
// a face's vertex count, and the coordinates, colour and alpha of one face
// vertex by the colour and alpha modes of the data).
#include <algorithm>
#include <cmath>

#include "figure/figure.h"
#include "include/tqpx_patch.h"
#include "platform/nx.h"
#include "plot/patch.h"

// Counts the vertices before the first NaN. An out-of-range element voids the whole face with a
// warning instead of shortening it: with nv = 4, the row 1, 2, 3, NaN gives 3 and the row 1, 9, 2
// gives 0. The warning shows 1-based positions.
int patch_CountFaceVertices(int i, int rows, int columns, const double* faces, int nv)
{
    int count = 0;
    for (int j = 0; j < columns; ++j) {
        const double e = faces[i + static_cast<size_t>(j) * rows];
        if (!std::isnan(e) && (e < 1.0 || e > static_cast<double>(nv))) {
            nxWarningMsgTxt("Value (%g) of Patch Faces element (%d,%d) exceeds Vertices length (%d)", e, i + 1, j + 1,
                            nv);
            return 0;
        }
        // Infinities have already failed the range test above, so only NaN, the padding of shorter
        // faces, gets here.
        if (!std::isfinite(e))
            break;
        ++count;
    }
    return count;
}

// Turns the 1-based element (i, j) into a 0-based row of Vertices, dropping any fraction, so 3
// gives 2. A result of -1 covers missing arrays, indices outside Faces, NaN padding and values
// naming no vertex, so a caller can treat it as the end of the face.
int patchFaceVertex(const PatchClassData* d, int i, int j)
{
    if (!d->faces || !d->vertices)
        return -1;
    const size_t rows = nxGetM(d->faces), columns = nxGetN(d->faces), nv = nxGetM(d->vertices);
    if (i < 0 || j < 0 || static_cast<size_t>(i) >= rows || static_cast<size_t>(j) >= columns)
        return -1;
    const double e = nxGetPr(d->faces)[static_cast<size_t>(i) + static_cast<size_t>(j) * rows];
    if (!std::isfinite(e) || e < 1.0 || e >= static_cast<double>(nv) + 1.0)
        return -1;
    return static_cast<int>(e) - 1;
}

int getNumFaces(GObject* patch)
{
    const PatchClassData* d = patchData(patch);
    return d && d->faces ? static_cast<int>(nxGetM(d->faces)) : 0;
}

int getNumVertices(GObject* patch, int i)
{
    const PatchClassData* d = patchData(patch);
    if (!d || !d->faces || i < 0 || static_cast<size_t>(i) >= nxGetM(d->faces))
        return 0;
    // Without Vertices the count is 0, so a face whose first element is a number draws the warning
    // and counts as having no vertices.
    const int nv = d->vertices ? static_cast<int>(nxGetM(d->vertices)) : 0;
    return patch_CountFaceVertices(i, static_cast<int>(nxGetM(d->faces)), static_cast<int>(nxGetN(d->faces)),
                                   nxGetPr(d->faces), nv);
}

namespace {

// The colour mode of FaceVertexCData (bit 0x20 indexed, 0x10 RGB; 1 single,
// 2 per face, 8 per vertex, 4 per face-vertex; 0 none).
int colorMode(const PatchDataDims& m)
{
    // Columns and pages are multiplied so that three columns and three pages both count as RGB; a
    // page count of 0 is taken as 1.
    const long r = m.cdataRows, q = static_cast<long>(m.cdataColumns) * std::max(m.cdataPages, 1);
    if (r * q == 1)
        return 0x21;
    if (r == 1 && q == 3)
        return 0x11;
    // The order of the tests settles ambiguous shapes. With 4 faces and 4 vertices, a 4-by-1 array
    // is per face (0x22), not per vertex. Likewise, one row per face with three columns is RGB per
    // face, even where the faces are triangles.
    if (r == m.facesRows && q == 1)
        return 0x22;
    if (r == m.facesRows && q == 3)
        return 0x12;
    if (r == m.verticesRows && q == 1)
        return 0x28;
    if (r == m.verticesRows && q == 3)
        return 0x18;
    if (r == m.facesRows && m.cdataColumns == m.facesColumns && m.cdataPages == 1)
        return 0x24;
    if (r == m.facesRows && m.cdataColumns == m.facesColumns && m.cdataPages == 3)
        return 0x14;
    return 0;
}

// Follows the order of colorMode, faces before vertices, but without colour bits, as alpha has one
// value per element.
int alphaMode(const PatchDataDims& m)
{
    if (m.alphaRows == 0)
        return 0;
    if (m.alphaRows == m.alphaColumns && m.alphaRows == 1)
        return 1;
    if (m.alphaRows == m.facesRows && m.alphaColumns == 1)
        return 2;
    if (m.alphaRows == m.verticesRows && m.alphaColumns == 1)
        return 8;
    if (m.alphaRows == m.facesRows && m.alphaColumns == m.facesColumns)
        return 4;
    return 0;
}

// The element of an array by mode: the single one, row i, row v, or (i, j).
size_t elementOf(int mode, int i, int j, int v, size_t rows)
{
    // Only the low four bits tell the layout, so colour and alpha modes can both be passed; the
    // default case is mode 4.
    switch (mode & 0xf) {
    case 1: return 0;
    case 2: return static_cast<size_t>(i);
    case 8: return static_cast<size_t>(v);
    default: return static_cast<size_t>(i) + static_cast<size_t>(j) * rows;
    }
}

} // namespace

// Returns 0 on success and 1 if the vertex can't be given. Colour and alpha are written only when
// the data has a matching mode, so the caller should set them to defaults beforehand.
int getPatchVertexData(GObject* patch, int i, int j, double* x, double* y, double* z, double* red, double* green,
                       double* blue, double* alpha)
{
    PatchClassData* d = patchData(patch);
    if (!d)
        return 1;
    // 1.
    const int v = patchFaceVertex(d, i, j);
    if (v < 0)
        return 1;
    const size_t nv = nxGetM(d->vertices);
    const double* p = nxGetPr(d->vertices);
    const double vx = p[v], vy = p[v + nv], vz = nxGetN(d->vertices) >= 3 ? p[v + 2 * nv] : 0.0;
    *x = vx;
    *y = vy;
    *z = vz;
    // The coordinates have been written by now, so on this failure the caller still receives them,
    // NaN included.
    if (std::isnan(vx) || std::isnan(vy) || std::isnan(vz))
        return 1;
    const PatchDataDims& dims = patchDims(patch);
    // 2.
    const int cmode = colorMode(dims);
    if (cmode != 0 && d->faceVertexCData) {
        const double* c = nxGetPr(d->faceVertexCData);
        const size_t rows = static_cast<size_t>(dims.cdataRows);
        const size_t at = elementOf(cmode, i, j, v, rows);
        if (cmode & 0x20) {
            GObject* figure = patchFigure(patch);
            FigureData* fd = figure ? figureData(figure) : nullptr;
            const NReals* map = fd ? fd->colormap : nullptr;
            // The colormap holds three columns of n values, hence the offsets n and 2n below. An
            // empty or missing map leaves the colour outputs as they were.
            const int n = map ? map->count / 3 : 0;
            if (n > 0) {
                const double value = c[at];
                // The value is a 1-based colormap row, cut to a whole number and held within the
                // map. With n = 64, 70 gives the last row (index 63) and 0.3 the first (index 0);
                // non-finite values also take the first.
                int index = std::isfinite(value) ? static_cast<int>(std::clamp(std::trunc(value), 1.0, double(n))) : 1;
                index -= 1;
                *red = map->values[index];
                *green = map->values[index + n];
                *blue = map->values[index + 2 * n];
            }
        } else {
            // RGB: the three pages of a face-vertex array, else the three columns.
            const size_t stride = (cmode & 0xf) == 4 ? rows * static_cast<size_t>(dims.cdataColumns) : rows;
            // In a face-vertex array green lies a whole page after red. For 6-by-4-by-3 data, face
            // 2 and corner 1 give element 2 + 1 * 6 = 8, so green is at 32 and blue at 56.
            const size_t base = (cmode & 0xf) == 4 ? at : elementOf(cmode, i, 0, v, rows);
            *red = c[base];
            *green = c[base + stride];
            *blue = c[base + 2 * stride];
        }
    }
    // 3.
    const int amode = alphaMode(dims);
    if (amode != 0 && d->faceVertexAlphaData)
        *alpha = nxGetPr(d->faceVertexAlphaData)[elementOf(amode, i, j, v, static_cast<size_t>(dims.alphaRows))];
    return 0;
}
