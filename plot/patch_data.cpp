// The patch's data: XData, YData, ZData and CData (one column per face) set
// by rebuilding Vertices, Faces and FaceVertexCData and read back by walking
// the faces; the setters of the four primary arrays; the data limits from the
// vertices the faces name; the counted-column setters of the plot commands.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "include/tqpx_axes.h"
#include "include/tqpx_patch.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/patch.h"
#include "plot/property_setters.h"

namespace {

// Stands for a coordinate without data: a column shorter than the others is padded with it, so
// Vertices keeps one row count while dataLength holds how many values each column was given.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A null array counts as 0 by 0, so the sizes of a patch without Vertices or Faces can be compared
// without a separate test.
size_t rowsOf(const nxArray* a) { return a ? nxGetM(a) : 0; }
size_t colsOf(const nxArray* a) { return a ? nxGetN(a) : 0; }

using plotSetters::replaceArray;

// A new persistent m-by-n matrix of NaN.
nxArray* nanMatrix(size_t m, size_t n)
{
    nxArray* a = nxCreateDoubleMatrix(m, n);
    nxSetArrayScope(a, 0);
    double* p = nxGetPr(a);
    for (size_t k = 0; k < m * n; ++k)
        p[k] = kNaN;
    return a;
}

// Vertex normals depend on the geometry, so the geometry setters free them in mode 1; in other
// modes the stored ones stay.
void dropNormalsWhenAuto(GObject* o)
{
    if (ggo_NormalMode(o) == 1)
        goFreeVertexNormals(o);
}

// Pair k fills elements 2k and 2k+1 of both limit arrays: pairs 0 to 2 are x, y and z, 3 is colour
// and 4 is alpha. Colour therefore sits in elements 6 and 7, which takeColorLimits also writes
// directly for RGB data.
void storePair(GObject* o, int k, const FiniteLimits& f)
{
    o->dataLimits[2 * k] = f.min;
    o->dataLimits[2 * k + 1] = f.max;
    o->posLimits[2 * k] = f.largestNegative;
    o->posLimits[2 * k + 1] = f.smallestPositive;
}

// Only a patch lying exactly in z = 0 counts as 2D; one with every z at 5 does not. The z pair
// must be stored before this is called.
void update2D(GObject* o) { sgo_is2D(o, o->dataLimits[4] == 0.0 && o->dataLimits[5] == 0.0); }

// The framework's property info of the patch class, looked up once per name.
OXPropInfo* frameworkInfo(OXInterface* iface, int which)
{
    static OXPropInfo* infos[3] = {nullptr, nullptr, nullptr};
    static const char* const names[3] = {"Faces", "Vertices", "FaceVertexCData"};
    // A lookup that finds nothing leaves the slot null and is tried again on the next call; only a
    // found info is kept.
    if (!infos[which] && iface && !oxiIsDestroyed(iface))
        infos[which] = iface->getProperty(names[which]);
    return infos[which];
}

// The index which picks the name in frameworkInfo: 0 Faces, 1 Vertices, 2 FaceVertexCData. An
// object without a live framework interface sends no event.
void postSet(GObject* o, int which, nxArray* value)
{
    OXInterface* iface = o->oxi;
    if (!iface || oxiIsDestroyed(iface))
        return;
    if (OXPropInfo* info = frameworkInfo(iface, which))
        oxiSendPropertyPostSetEvent(iface, info, value, 0);
}

// Steps 2 and 3 of the column setter on the class data; false when nothing
// changes at all (z cleared from 2-column Vertices).
bool rebuild(PatchClassData* d, int c, const nxArray* a, size_t L, size_t N, size_t m)
{
    const size_t nv = rowsOf(d->vertices), vc = colsOf(d->vertices);
    const double* src = a ? nxGetPr(a) : nullptr;
    const bool clearsZ = c == 2 && L == 0;
    // Two-column Vertices already have no z, so there is nothing to remove; the caller then puts
    // the old length back.
    if (clearsZ && vc < 3)
        return false;
    // Carries over the columns other than c. Rows beyond the old ones keep the NaN of nanMatrix,
    // and the two row counts serve as separate strides because old and new matrices may differ in
    // height.
    auto copyOthers = [&](nxArray* next, size_t rows, size_t columns) {
        double* dst = nxGetPr(next);
        const double* old = d->vertices ? nxGetPr(d->vertices) : nullptr;
        for (size_t col = 0; col < std::min(columns, vc); ++col) {
            if (static_cast<int>(col) == c || !old)
                continue;
            for (size_t r = 0; r < std::min(rows, nv); ++r)
                dst[r + col * rows] = old[r + col * nv];
        }
    };
    // Writes the new values at the top of column c; rows past L are left as they are, which is NaN
    // in a fresh matrix.
    auto fill = [&](nxArray* target, size_t rows) {
        double* dst = nxGetPr(target) + static_cast<size_t>(c) * rows;
        for (size_t r = 0; r < std::min(L, rows); ++r)
            dst[r] = src[r];
    };
    // The matrix must grow, in rows for a longer column or in columns for a first z. On an empty
    // patch, four x values give a 4-by-2 matrix whose y column is all NaN.
    if (L > nv || (c == 2 && L > 0 && vc < 3)) {
        const size_t columns = c == 2 ? 3 : std::max<size_t>(vc, 2);
        nxArray* next = nanMatrix(N, columns);
        copyOthers(next, N, columns);
        fill(next, N);
        // The old matrix can go only now, because copyOthers has just read from it.
        nxDestroyArray(d->vertices);
        d->vertices = next;
    } else if (L < nv) {
        // The matrix shrinks only when no column needs the tail. With lengths 5, 3, 0 and three
        // new x values, N is 3 and two rows go; with lengths 5, 5, 0 the y column still needs
        // five, so x is padded in place.
        if (N < nv || clearsZ) {
            const size_t columns = clearsZ ? 2 : vc;
            nxArray* next = nanMatrix(N, columns);
            copyOthers(next, N, columns);
            if (!clearsZ)
                fill(next, N);
            nxDestroyArray(d->vertices);
            d->vertices = next;
        } else {
            double* dst = nxGetPr(d->vertices) + static_cast<size_t>(c) * nv;
            for (size_t r = 0; r < nv; ++r)
                dst[r] = r < L ? src[r] : kNaN;
        }
    } else if (L > 0) {
        fill(d->vertices, nv);
    }
    // 3. Faces.
    size_t faces = 0, k = 0;
    // Without z, a single face over all N vertices is wanted only if x and y have the same length;
    // otherwise Faces stays as it is.
    if (clearsZ) {
        if (m != N)
            return true;
        faces = 1;
        k = N;
    } else if (rowsOf(a) == 1) {
        faces = 1;
        k = colsOf(a);
    } else {
        faces = colsOf(a);
        k = rowsOf(a);
    }
    // A single face stops at the shortest column, so it names no padded row: with 5 x values and 3
    // y values it has 3 vertices, though Vertices has 5 rows.
    if (faces == 1)
        k = m;
    // Faces of the right shape keep their connectivity. Otherwise the vertices are numbered in
    // order, face after face: for 4-by-2 data the second face (i = 1, k = 4) names 5, 6, 7 and 8.
    if (rowsOf(d->faces) != faces || colsOf(d->faces) != k) {
        nxArray* next = nxCreateDoubleMatrix(faces, k);
        nxSetArrayScope(next, 0);
        double* p = nxGetPr(next);
        for (size_t i = 0; i < faces; ++i)
            for (size_t j = 0; j < k; ++j)
                p[i + j * faces] = static_cast<double>(i * k + j + 1);
        nxDestroyArray(d->faces);
        d->faces = next;
    }
    return true;
}

} // namespace

// Sets one coordinate column (c = 0, 1 or 2), brings Faces, the face count and the limits in line
// with it, then tells the framework about both arrays. The public setters add invalidation, parent
// limits and the dirty mark around it.
void patch_SetDataColumn(GObject* o, int c, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    if (!d || c < 0 || c > 2)
        return;
    // 1.
    if (d->vertices)
        nxUnshareArray(d->vertices);
    if (d->faces)
        nxUnshareArray(d->faces);
    const size_t L = a ? nxGetNumberOfElements(a) : 0;
    // dataLength holds 32-bit counts, so a larger one is reported before the narrowing cast below.
    if (L > static_cast<size_t>(INT32_MAX))
        nxErrMsgTxt("Out of memory. Type HELP MEMORY for your options.");
    // The new length is stored first because N and m are taken over all the lengths. With lengths
    // 4, 4, 0 and six new y values, N is 6 and m is 4. The old length returns if rebuild throws or
    // changes nothing.
    const int32_t saved = d->dataLength[c];
    d->dataLength[c] = static_cast<int32_t>(L);
    const size_t N = static_cast<size_t>(std::max({d->dataLength[0], d->dataLength[1], d->dataLength[2]}));
    size_t m = static_cast<size_t>(std::min(d->dataLength[0], d->dataLength[1]));
    const bool clearsZ = c == 2 && L == 0;
    // The z length limits the face only if Vertices has a z column before the rebuild; for a first
    // z, x and y alone decide.
    if (colsOf(d->vertices) == 3 && !clearsZ)
        m = std::min(m, static_cast<size_t>(d->dataLength[2]));
    // 2, 3.
    bool changed = false;
    try {
        changed = rebuild(d, c, a, L, N, m);
    } catch (...) {
        d->dataLength[c] = saved;
        throw;
    }
    if (!changed) {
        d->dataLength[c] = saved;
        return;
    }
    sgo_subobjcount(o, static_cast<int>(rowsOf(d->faces)));
    // 4, 5.
    patch_ComputeDataLimits(o);
    postSet(o, 0, d->faces);
    postSet(o, 1, d->vertices);
}

namespace {

// Shared by x and y. The object is invalidated before its data changes, and the parent's limits
// are recomputed only once the patch's own are final.
void setXY(GObject* o, int c, const nxArray* a)
{
    GO_InvalObject(o);
    patch_SetDataColumn(o, c, a);
    // Replaces the pair that patch_ComputeDataLimits took from the vertices named by faces with
    // the limits of all the values given. Empty input keeps the computed pair.
    if (a && nxGetNumberOfElements(a) > 0)
        storePair(o, c, Matrix_finite_limits(a));
    recompute_parent_axis_limits(o);
    dropNormalsWhenAuto(o);
    GO_MarkDirty(o, 1);
}

} // namespace

void set_patch_XData(GObject* o, const nxArray* a) { setXY(o, 0, a); }
void set_patch_YData(GObject* o, const nxArray* a) { setXY(o, 1, a); }

void set_patch_ZData(GObject* o, const nxArray* a)
{
    GO_InvalObject(o);
    patch_SetDataColumn(o, 2, a);
    if (a && nxGetNumberOfElements(a) > 0) {
        storePair(o, 2, Matrix_finite_limits(a));
    } else {
        // Without z the patch lies in the plane z = 0, so update2D below marks it as 2D.
        o->dataLimits[4] = o->dataLimits[5] = 0.0;
        o->posLimits[4] = o->posLimits[5] = 0.0;
    }
    update2D(o);
    recompute_parent_axis_limits(o);
    dropNormalsWhenAuto(o);
    GO_MarkDirty(o, 1);
}

nxArray* patch_GetDataColumn(GObject* o, int c)
{
    PatchClassData* d = patchData(o);
    // A column whose recorded length is 0 reads back as empty even if Vertices holds NaN padding
    // for it.
    if (!d || !d->faces || d->dataLength[c] == 0 || !d->vertices || (c == 2 && colsOf(d->vertices) < 3))
        return nxCreateDoubleMatrix(0, 0);
    const size_t nf = rowsOf(d->faces), k = colsOf(d->faces), nv = rowsOf(d->vertices);
    nxArray* out = nxCreateDoubleMatrix(k, nf);
    double* p = nxGetPr(out);
    const double* f = nxGetPr(d->faces);
    const double* v = nxGetPr(d->vertices) + static_cast<size_t>(c) * nv;
    for (size_t i = 0; i < nf; ++i) {
        double last = 0.0;
        bool ended = false;
        for (size_t j = 0; j < k; ++j) {
            const double e = f[i + j * nf];
            // The first NaN or out-of-range element ends the face, and the rest of its column
            // repeats the last value. A row 1, 2, 3, NaN gives the values of vertices 1, 2, 3 and
            // 3; a face that ends at once gives zeros.
            if (!ended && (std::isnan(e) || !(e >= 1.0) || e > static_cast<double>(nv)))
                ended = true;
            if (!ended)
                last = v[static_cast<size_t>(e) - 1];
            p[j + i * k] = last;
        }
    }
    return out;
}

void patch_ComputeDataLimits(GObject* o)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->vertices || !d->faces)
        return;
    const size_t nf = rowsOf(d->faces), k = colsOf(d->faces), nv = rowsOf(d->vertices);
    const size_t vc = colsOf(d->vertices);
    const double* f = nxGetPr(d->faces);
    const double* v = nxGetPr(d->vertices);
    // Faces share vertices, so each one is marked when first met and its coordinates are collected
    // once.
    std::vector<char> seen(nv, 0);
    std::vector<double> xs, ys, zs;
    for (size_t i = 0; i < nf; ++i)
        for (size_t j = 0; j < k; ++j) {
            const double e = f[i + j * nf];
            if (!std::isfinite(e))
                break;
            const double row = std::trunc(e - 1.0);
            // An element naming no vertex abandons the whole computation, and the limits stored
            // before remain.
            if (row < 0.0 || row >= static_cast<double>(nv))
                return;
            const size_t r = static_cast<size_t>(row);
            if (seen[r])
                continue;
            seen[r] = 1;
            const double x = v[r], y = v[r + nv], z = vc >= 3 ? v[r + 2 * nv] : 0.0;
            // One non-finite coordinate drops the vertex from all three axes, so a point with NaN
            // y does not widen x here.
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                continue;
            xs.push_back(x);
            ys.push_back(y);
            zs.push_back(z);
        }
    storePair(o, 0, finite_limits(xs.data(), xs.size()));
    storePair(o, 1, finite_limits(ys.data(), ys.size()));
    if (vc >= 3) {
        storePair(o, 2, finite_limits(zs.data(), zs.size()));
    } else {
        o->dataLimits[4] = o->dataLimits[5] = 0.0;
        o->posLimits[4] = o->posLimits[5] = 0.0;
    }
    update2D(o);
}

// ---- colour data ----------------------------------------------------------------------------------

namespace {

void takeColorLimits(GObject* o, PatchClassData* d)
{
    // Three columns mean RGB, whose limits are fixed at 0 to 1; other colour data is indexed and
    // takes its limits from its finite values.
    if (d->faceVertexCData && nxGetN(d->faceVertexCData) == 3) {
        sgo_TrueColor(o, true);
        d->trueColor = 1;
        o->dataLimits[6] = 0.0;
        o->dataLimits[7] = 1.0;
        o->posLimits[6] = 0.0;
        o->posLimits[7] = 1.0;
    } else {
        sgo_TrueColor(o, false);
        d->trueColor = 0;
        if (d->faceVertexCData && nxGetNumberOfElements(d->faceVertexCData) > 0)
            storePair(o, 3, Matrix_finite_limits(d->faceVertexCData));
        else
            storePair(o, 3, finite_limits(nullptr, 0));
    }
}

} // namespace

void set_patch_CData(GObject* o, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    if (!d)
        return;
    const size_t nd = a ? nxGetNumberOfDimensions(a) : 2;
    // Checked before anything is allocated or replaced. Only a third dimension of 3 means RGB; a
    // plain M-by-3 matrix is indexed data and becomes a single column of 3M rows.
    if (nd > 3 || (nd == 3 && nxGetDimensions(a)[2] != 3))
        nxErrMsgTxt("CData must be an M-by-N matrix or M-by-N-by-3 array");
    const bool rgb = nd == 3;
    const size_t count = a ? nxGetNumberOfElements(a) : 0;
    // Column-major storage keeps each colour page contiguous, so one block copy puts each page in
    // its own column: 4-by-2-by-3 input has 24 elements and becomes 8 by 3.
    const size_t rows = rgb ? count / 3 : count;
    nxArray* next = nxCreateDoubleMatrix(rows, rgb ? 3 : 1);
    nxSetArrayScope(next, 0);
    if (count > 0)
        std::memcpy(nxGetPr(next), nxGetPr(a), count * sizeof(double));
    GO_InvalObject(o);
    nxDestroyArray(d->faceVertexCData);
    d->faceVertexCData = next;
    postSet(o, 2, next);
    takeColorLimits(o, d);
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

nxArray* patch_GetCData(GObject* o)
{
    PatchClassData* d = patchData(o);
    if (!d || !d->faceVertexCData)
        return nxCreateDoubleMatrix(0, 0);
    const nxArray* cd = d->faceVertexCData;
    const size_t rows = nxGetM(cd), pages = nxGetN(cd) == 3 ? 3 : 1;
    // Colours can be read through Faces only with one row per vertex. Otherwise the stored rows
    // are returned unspread, with RGB reshaped from M by 3 to M by 1 by 3.
    if (rows != rowsOf(d->vertices) || !d->faces) {
        nxArray* copy = nxCreateSharedCopy(cd);
        if (pages == 3) {
            const size_t dims[3] = {rows, 1, 3};
            nxSetDimensions(copy, dims, 3);
        }
        return copy;
    }
    const size_t nf = rowsOf(d->faces), k = colsOf(d->faces), nv = rows;
    const size_t dims[3] = {k, nf, pages};
    nxArray* out = nxCreateNumericArray(pages == 3 ? 3 : 2, dims, nxDOUBLE_CLASS, nxREAL);
    double* p = nxGetPr(out);
    const double* f = nxGetPr(d->faces);
    const double* c = nxGetPr(cd);
    // Walks the faces as patch_GetDataColumn does, once per colour page; the last colour starts
    // again at 0 for each face and page.
    for (size_t page = 0; page < pages; ++page)
        for (size_t i = 0; i < nf; ++i) {
            double last = 0.0;
            bool ended = false;
            for (size_t j = 0; j < k; ++j) {
                const double e = f[i + j * nf];
                if (!ended && (std::isnan(e) || !(e >= 1.0) || e > static_cast<double>(nv)))
                    ended = true;
                if (!ended)
                    last = c[static_cast<size_t>(e) - 1 + page * nv];
                p[j + i * k + page * k * nf] = last;
            }
        }
    return out;
}

// ---- the primary arrays ---------------------------------------------------------------------------

void set_patch_Faces(GObject* o, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    // Setting the array already held does nothing, so no limits are recomputed and no redraw is
    // marked.
    if (!d || a == d->faces)
        return;
    GO_InvalObject(o);
    replaceArray(&d->faces, a);
    patch_ComputeDataLimits(o);
    recompute_parent_axis_limits(o);
    dropNormalsWhenAuto(o);
    GO_MarkDirty(o, 1);
    sgo_subobjcount(o, static_cast<int>(rowsOf(d->faces)));
}

void set_patch_Vertices(GObject* o, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    if (!d || a == d->vertices)
        return;
    GO_InvalObject(o);
    replaceArray(&d->vertices, a);
    // The lengths follow the new matrix so that a later XData, YData or ZData starts from its real
    // row count. Two-column Vertices record a z length of 0, which makes ZData read back empty.
    const int32_t nv = static_cast<int32_t>(std::min<size_t>(rowsOf(d->vertices), INT32_MAX));
    d->dataLength[0] = d->dataLength[1] = nv;
    d->dataLength[2] = colsOf(d->vertices) == 3 ? nv : 0;
    patch_ComputeDataLimits(o);
    recompute_parent_axis_limits(o);
    dropNormalsWhenAuto(o);
    GO_MarkDirty(o, 1);
}

void set_patch_FaceVertexCData(GObject* o, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    if (!d || a == d->faceVertexCData)
        return;
    if (a) {
        const size_t n = nxGetN(a);
        // Checked before the object is invalidated or the old array replaced. Zero columns are
        // accepted so that the colours can be cleared with an empty matrix.
        if (nxGetNumberOfDimensions(a) != 2 || (n != 0 && n != 1 && n != 3))
            nxErrMsgTxt("FaceVertexCData must be an Mx1 vector (indexed colors) or Mx3 matrix (RGB colors)");
    }
    GO_InvalObject(o);
    replaceArray(&d->faceVertexCData, a);
    takeColorLimits(o, d);
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

void set_patch_FaceVertexAlphaData(GObject* o, const nxArray* a)
{
    PatchClassData* d = patchData(o);
    if (!d || a == d->faceVertexAlphaData)
        return;
    if (a && (nxGetNumberOfDimensions(a) != 2 || nxGetN(a) != 1))
        nxErrMsgTxt("FaceVertexAlphaData must be an Mx1 vector of Alpha Values, or Alpha Map indicies.");
    GO_InvalObject(o);
    replaceArray(&d->faceVertexAlphaData, a);
    if (d->faceVertexAlphaData && nxGetNumberOfElements(d->faceVertexAlphaData) > 0)
        storePair(o, 4, Matrix_finite_limits(d->faceVertexAlphaData));
    else
        storePair(o, 4, finite_limits(nullptr, 0));
    recompute_parent_axis_limits(o);
    GO_MarkDirty(o, 1);
}

// ---- the counted-column setters ----------------------------------------------------------------------

namespace {

// Wraps the counted values in a temporary row vector, which the coordinate setters take as a
// single face. A null list or negative count becomes an empty row. The setters passed here copy
// the values, so the temporary is destroyed on both the normal and the throwing path.
void fromReals(GObject* o, const NReals* values, void (*set)(GObject*, const nxArray*))
{
    if (!patchData(o))
        return;
    const int count = values ? std::max(values->count, 0) : 0;
    nxArray* a = nxCreateDoubleMatrix(1, static_cast<size_t>(count));
    try {
        if (count > 0)
            std::memcpy(nxGetPr(a), values->values, static_cast<size_t>(count) * sizeof(double));
        set(o, a);
    } catch (...) {
        nxDestroyArray(a);
        throw;
    }
    nxDestroyArray(a);
    dropNormalsWhenAuto(o);
}

} // namespace

void patch_SetXDataFromReals(GObject* o, const NReals* values) { fromReals(o, values, set_patch_XData); }
void patch_SetYDataFromReals(GObject* o, const NReals* values) { fromReals(o, values, set_patch_YData); }
void patch_SetZDataFromReals(GObject* o, const NReals* values) { fromReals(o, values, set_patch_ZData); }
// The temporary row has two dimensions, so three values here are three indexed colours, not one
// RGB colour.
void patch_SetCDataFromReals(GObject* o, const NReals* values) { fromReals(o, values, set_patch_CData); }
