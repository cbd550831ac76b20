// The surface class: its class data, the class function table and property
// table made once, creation with the painters' static buffers, registration,
// destruction, and the numbering of the grid's triangles.
#include <cstring>

#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/surface.h"
#include "plot/surface_internal.h"
#include "render/painters/painters_sort.h"

namespace {

// Null until setUpClass has filled a whole table; every surface then shares this one table.
GOClassFcns* gSurfaceClassFcns = nullptr;
ClassPropTable gSurfaceClassTable = {};

// The painters drawing's quadrilateral points and corner colours, made on the
// first creation and kept for the process.
Point* gQuadPoints = nullptr;
double* gCornerColors = nullptr;

// Builds the table on the first call, whether that comes from registration or from the first
// creation. Later calls return the same address, so the pointer can be kept.
ClassPropTable* surfaceClassTable()
{
    if (!gSurfaceClassTable.records)
        goBuildClassPropertyTable(surfaceRecords, kSurfaceRecordCount, &gSurfaceClassTable);
    return &gSurfaceClassTable;
}

void setUpClass()
{
    if (gSurfaceClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, surface_Transform);
    sfn_Destroy(t, surface_Destroy);
    sfn_ObjectInRect(t, surface_ObjectInRect);
    sfn_ComputeNormals(t, surface_ComputeNormals);
    sfn_Render(t, surface_Render);
    sfn_ZbufferRender(t, surface_ZbufferRender);
    sfn_OkToRender(t, surface_OkToRender);
    sfn_GetSubobjPoly(t, surface_GetSubobjPoly);
    paintersSetFillPoly(surface_GetSubobjPoly, surface_FillSubobjPoly);
    surfaceClassTable();
    // Stored last, so an exception in the steps above leaves the pointer null and the next
    // creation runs the set-up again.
    gSurfaceClassFcns = t;
}

void freeColor(ColorOrEnum& c)
{
    destroy_ColorPtr(c.color);
    c.color = nullptr;
}

void freeClassData(SurfaceClassData* d)
{
    if (!d)
        return;
    for (nxArray* a : {d->xData, d->yData, d->zData, d->cData, d->alphaData})
        nxDestroyArray(a);
    freeColor(d->edgeColor);
    freeColor(d->faceColor);
    freeColor(d->markerEdgeColor);
    freeColor(d->markerFaceColor);
    utFree(d);
}

} // namespace

Point* surfacePaintersQuadPoints() { return gQuadPoints; }
double* surfacePaintersCornerColors() { return gCornerColors; }

// Doubles as the type check for the surface functions: null for a null object, an unregistered
// surface class, an object of another class number, or a surface whose class data has already been
// cleared.
SurfaceClassData* surfaceData(GObject* object)
{
    if (!object || SURFACE_object < 0 || object->header.classNumber != SURFACE_object)
        return nullptr;
    return static_cast<SurfaceClassData*>(object->classData);
}

PropRecord* surfaceRecord(const char* name)
{
    for (PropRecord& r : surfaceRecords)
        if (r.name && std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

void* surface_Create()
{
    GObject* surface = newGObject();
    try {
        setUpClass();
        if (!gQuadPoints) {
            gQuadPoints = static_cast<Point*>(utMallocWithCheck(4 * sizeof(Point)));
            gCornerColors = static_cast<double*>(utMallocWithCheck(4 * sizeof(double)));
        }
        goSetClassAndInterface(surface, SURFACE_object);
        auto* d = static_cast<SurfaceClassData*>(utMallocWithCheck(sizeof(SurfaceClassData)));
        // Zeroed at once, so freeClassData meets null pointers, not garbage, if a later step
        // throws.
        std::memset(d, 0, sizeof(SurfaceClassData));
        surface->classData = d;
        surface->ownProps = surfaceRecords;
        surface->ownPropCount = kSurfaceRecordCount;
        surface->classFcns = gSurfaceClassFcns;
        goAttachClassTable(surface, surfaceClassTable());
        surfaceTakeDataLimits(surface);
        surfaceUpdateGridFlags(surface);
    } catch (...) {
        // Until the surface's own function table is installed, surface_Destroy cannot be reached
        // through the object. The class data is then freed here, and a table whose Destroy does
        // nothing stands in, so goDestroyOp can still take the object apart. Once the real table
        // is in place, this block is skipped and surface_Destroy does the freeing.
        if (surface->classFcns != gSurfaceClassFcns || !gSurfaceClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeClassData(static_cast<SurfaceClassData*>(surface->classData));
            surface->classData = nullptr;
            surface->classFcns = &quiet;
        }
        goDestroyOp(surface);
        throw;
    }
    return surface;
}

void surface_RegisterClass()
{
    pxRegisterOXClass(GObject_class, SURFACE_object, surfaceClassTable(), get_default_parent_axes,
                      nullptr);
}

void surface_Destroy(GObject* surface)
{
    SurfaceClassData* d = surfaceData(surface);
    if (!d)
        return;
    goFreeVertexNormals(surface);
    goFreeFaceNormals(surface);
    // The window gives back its colours while the four ColorPtrs still exist; freeClassData
    // destroys them further down.
    if (WindowRecord* w = surfaceColorWindow(surface)) {
        ColorPtr colors[4] = {d->edgeColor.color, d->faceColor.color, d->markerEdgeColor.color,
                              d->markerFaceColor.color};
        wm_DeallocateFixedColors(w, colors, 4);
    }
    // Cleared before the memory is released, so surfaceData returns null from here on and a
    // repeated call ends at its first test.
    surface->classData = nullptr;
    freeClassData(d);
}

// Climbs from the surface's parent and stops at the nearest figure. The class number comparison is
// tried before goIsA, which also accepts derived classes. Null when no ancestor is a figure.
GObject* surfaceFigure(GObject* surface)
{
    for (GObject* o = goParentObject(surface); o; o = goParentObject(o))
        if ((FIGURE_object >= 0 && o->header.classNumber == FIGURE_object) || goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

WindowRecord* surfaceColorWindow(GObject* surface)
{
    GObject* figure = surfaceFigure(surface);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    return (w && wm_GetColortable(w)) ? w : nullptr;
}

// ---- the grid -------------------------------------------------------------------------------

int surfaceSubobjCount(int m, int n)
{
    if (m < 2 || n < 2)
        return 0;
    // Two triangles per quad: a 3 x 4 grid has 2 x 3 quads and so 12 triangles.
    return 2 * (m - 1) * (n - 1);
}

// Gives the grid point (i + j m) of corner t of sub-object s. Numbers below c are first triangles,
// the rest second ones. With m = n = 3, c is 5: s = 4 has the points 4, 7, 8 and s = 9 the points
// 4, 5, 8. The numbers have gaps where r falls on the last row, such as s = 2, so they do not run
// densely up to surfaceSubobjCount. The range of s is not checked here.
int surface_MeshIndex(int s, int t, int m, int n)
{
    const int c = m * (n - 1) - 1;
    if (s < c) {
        const int r = s;
        return t == 0 ? r : (t == 1 ? m + r : m + r + 1);
    }
    const int r = s - c;
    return t == 0 ? r : (t == 1 ? r + 1 : m + r + 1);
}

nxArray* surface_MakeIndexVector(int r, int c, double first, double last)
{
    nxArray* a = nxCreateDoubleMatrix(static_cast<size_t>(r), static_cast<size_t>(c));
    const size_t count = static_cast<size_t>(r) * static_cast<size_t>(c);
    double* p = nxGetPr(a);
    // A single element takes first, which avoids dividing by zero. Four elements from 1 to 4 give
    // 1, 2, 3, 4.
    for (size_t k = 0; k < count; ++k)
        p[k] = count == 1 ? first : first + (last - first) * static_cast<double>(k) / static_cast<double>(count - 1);
    return a;
}

// X needs one value per column of Z and Y one per row, as a vector lying either way, or each a
// full m x n matrix. For a 3 x 4 Z, X may be 1 x 4, 4 x 1 or 3 x 4, but not 1 x 3. Callers test
// the arrays for null first.
bool surfaceDimensionsAgree(const nxArray* x, const nxArray* y, const nxArray* z)
{
    const size_t m = nxGetM(z), n = nxGetN(z);
    auto fits = [&](const nxArray* a, size_t length) {
        const size_t am = nxGetM(a), an = nxGetN(a);
        if (nxGetNumberOfDimensions(a) > 2)
            return false;
        if (am == 1 && an == length)
            return true;
        if (an == 1 && am == length)
            return true;
        return am == m && an == n;
    };
    return fits(x, n) && fits(y, m);
}
