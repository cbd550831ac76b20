// The patch class: its class data, the class function table and property
// table made once, creation with the factory state, registration and
// destruction.
#include <cmath>
#include <cstring>

#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "plot/patch.h"

namespace {

// Sets up the patch class and the life of one patch object. The first creation fills one function
// table, and creation or registration, whichever comes first, builds the property table; both are
// then shared by all patches. patchData hands out class data only when the object carries that
// shared function table, so a patch still being built reads as no patch. Destruction gives the
// colours back to the window before the class data that holds them is freed.
GOClassFcns* gPatchClassFcns = nullptr;
ClassPropTable gPatchClassTable = {};

ClassPropTable* patchClassTable()
{
    // The records pointer doubles as the mark that the table is built.
    if (!gPatchClassTable.records)
        goBuildClassPropertyTable(patchRecords, kPatchRecordCount, &gPatchClassTable);
    return &gPatchClassTable;
}

void setUpClass()
{
    if (gPatchClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, patch_Transform);
    sfn_Destroy(t, patch_Destroy);
    sfn_ObjectInRect(t, patch_ObjectInRect);
    sfn_ComputeNormals(t, patch_ComputeNormals);
    sfn_Render(t, patch_Render);
    sfn_ZbufferRender(t, patch_ZbufferRender);
    sfn_OkToRender(t, patch_OkToRender);
    sfn_GetSubobjPoly(t, patch_GetSubobjPoly);
    patchClassTable();
    // Set last, so a failure while the property table is built leaves the pointer null and the
    // next creation runs the set-up again.
    gPatchClassFcns = t;
}

void freeClassData(PatchClassData* d)
{
    if (!d)
        return;
    for (nxArray* a : {d->vertices, d->faces, d->faceVertexCData, d->faceVertexAlphaData})
        nxDestroyArray(a);
    for (ColorOrEnum* c : {&d->edgeColor, &d->faceColor, &d->markerEdgeColor, &d->markerFaceColor})
        destroy_ColorPtr(c->color);
    utFree(d->triangles);
    utFree(d);
}

int dimOf(const nxArray* a, size_t k)
{
    if (!a)
        return 0;
    // A dimension past the stored ones counts as 1: a 4-by-3 matrix asked for k = 2 has one page.
    if (k >= nxGetNumberOfDimensions(a))
        return 1;
    return static_cast<int>(nxGetDimensions(a)[k]);
}

} // namespace

PatchClassData* patchData(GObject* object)
{
    if (!object || PATCH_object < 0 || object->header.classNumber != PATCH_object || !object->classFcns ||
        object->classFcns != gPatchClassFcns)
        return nullptr;
    return static_cast<PatchClassData*>(object->classData);
}

const PatchDataDims& patchDims(GObject* patch)
{
    // Needs a real patch, since a null from patchData is not tested here. The sizes are worked out
    // again at each call, and the reference points into the class data, so it ends with the patch.
    PatchClassData* d = patchData(patch);
    PatchDataDims& m = d->dims;
    m.valid = 1;
    m.facesRows = dimOf(d->faces, 0);
    m.facesColumns = dimOf(d->faces, 1);
    m.facesPages = d->faces ? dimOf(d->faces, 2) : 0;
    m.verticesRows = dimOf(d->vertices, 0);
    m.verticesColumns = dimOf(d->vertices, 1);
    m.cdataRows = dimOf(d->faceVertexCData, 0);
    m.cdataColumns = dimOf(d->faceVertexCData, 1);
    m.cdataPages = d->faceVertexCData ? dimOf(d->faceVertexCData, 2) : 0;
    m.alphaRows = dimOf(d->faceVertexAlphaData, 0);
    m.alphaColumns = dimOf(d->faceVertexAlphaData, 1);
    return m;
}

void* patch_Create()
{
    GObject* patch = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(patch, PATCH_object);
        auto* d = static_cast<PatchClassData*>(utMallocWithCheck(sizeof(PatchClassData)));
        // Zeroed at once, so freeClassData finds null pointers for whatever was not filled yet if
        // a later step raises.
        std::memset(d, 0, sizeof(PatchClassData));
        patch->classData = d;
        patch->ownProps = patchRecords;
        patch->ownPropCount = kPatchRecordCount;
        patch->classFcns = gPatchClassFcns;
        goAttachClassTable(patch, patchClassTable());
        // The extent of the factory triangle: x and y from 0 to 1, z at 0. It has to stay in step
        // with init_Vertices.
        const double limits[10] = {0, 1, 0, 1, 0, 0, NAN, NAN, NAN, NAN};
        const double positive[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        sgo_datalimits(patch, limits);
        sgo_poslimits(patch, positive);
        sgo_subobjcount(patch, 1);
        sgo_is2D(patch, true);
    } catch (...) {
        // Without the patch's table on the object, patch_Destroy would get null from patchData and
        // free nothing. The class data is therefore freed here, and a table with an empty Destroy
        // goes in before goDestroyOp. The second test covers a failed set-up, where two null
        // pointers would compare equal.
        if (patch->classFcns != gPatchClassFcns || !gPatchClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeClassData(static_cast<PatchClassData*>(patch->classData));
            patch->classData = nullptr;
            patch->classFcns = &quiet;
        }
        goDestroyOp(patch);
        throw;
    }
    return patch;
}

void patch_RegisterClass()
{
    pxRegisterOXClass(GObject_class, PATCH_object, patchClassTable(), get_default_parent_axes, nullptr);
}

void patch_Destroy(GObject* patch)
{
    PatchClassData* d = patchData(patch);
    if (!d)
        return;
    goFreeVertexNormals(patch);
    goFreeFaceNormals(patch);
    // The window must release the colours while their handles still exist, so this precedes
    // freeClassData. Without a figure, window or colour table it is skipped.
    if (WindowRecord* w = patchColorWindow(patch)) {
        ColorPtr present[4];
        int n = 0;
        for (ColorPtr c : {d->edgeColor.color, d->faceColor.color, d->markerEdgeColor.color, d->markerFaceColor.color})
            if (c)
                present[n++] = c;
        if (n > 0)
            wm_DeallocateFixedColors(w, present, n);
    }
    // Detached before the free, so a repeated call finds no class data and returns.
    patch->classData = nullptr;
    freeClassData(d);
}

GObject* patchParentAxes(GObject* patch)
{
    // Looks at the direct parent only, whereas patchFigure climbs through all ancestors.
    GObject* p = goParentObject(patch);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

GObject* patchFigure(GObject* patch)
{
    for (GObject* o = goParentObject(patch); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

WindowRecord* patchColorWindow(GObject* patch)
{
    GObject* figure = patchFigure(patch);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    return (w && wm_GetColortable(w)) ? w : nullptr;
}
