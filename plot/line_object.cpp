// The line class: its class data, the class function table and property table
// made once, creation with the factory limits, registration, destruction and
// the exported marker query.
#include <cmath>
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
#include "plot/line.h"

namespace {

// Stays null until setUpClass has filled a whole table; the catch block in curve_Create compares a
// line's classFcns with it to tell how far creation got.
GOClassFcns* gCurveClassFcns = nullptr;
ClassPropTable gCurveClassTable = {};

ClassPropTable* curveClassTable()
{
    // A non-null records pointer marks the table as built, so later calls return the same one.
    if (!gCurveClassTable.records)
        goBuildClassPropertyTable(lineRecords, kLineRecordCount, &gCurveClassTable);
    return &gCurveClassTable;
}

void setUpClass()
{
    if (gCurveClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, curve_Transform);
    sfn_Destroy(t, curve_Destroy);
    sfn_ObjectInRect(t, curve_ObjectInRect);
    sfn_Render(t, curve_Render);
    sfn_ZbufferRender(t, curve_ZbufferRender);
    sfn_OkToRender(t, curve_OkToRender);
    sfn_GetSubobjPoly(t, curve_GetSubobjPoly);
    curveClassTable();
    // Published last: if a step above throws, the pointer is still null and the next creation sets
    // the class up again.
    gCurveClassFcns = t;
}

void freeValues(NReals& list)
{
    utFree(list.values);
    list.values = nullptr;
    list.count = 0;
}

void freeClassData(CurveClassData* d)
{
    if (!d)
        return;
    freeValues(d->xData);
    freeValues(d->yData);
    freeValues(d->zData);
    destroy_ColorPtr(d->color);
    destroy_ColorPtr(d->markerEdgeColor.color);
    destroy_ColorPtr(d->markerFaceColor.color);
    utFree(d);
}

} // namespace

CurveClassData* curveData(GObject* object)
{
    // The test for a negative LINE_object keeps an object with the same negative classNumber from
    // being taken for a line.
    if (!object || LINE_object < 0 || object->header.classNumber != LINE_object)
        return nullptr;
    return static_cast<CurveClassData*>(object->classData);
}

void* curve_Create()
{
    GObject* line = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(line, LINE_object);
        auto* d = static_cast<CurveClassData*>(utMallocWithCheck(sizeof(CurveClassData)));
        // Zeroed at once, so that freeClassData finds null pointers and not garbage if a later
        // step throws.
        std::memset(d, 0, sizeof(CurveClassData));
        line->classData = d;
        line->ownProps = lineRecords;
        line->ownPropCount = kLineRecordCount;
        line->classFcns = gCurveClassFcns;
        goAttachClassTable(line, curveClassTable());
        // The state of the factory data [0 1], [0 1].
        const double limits[10] = {0, 1, 0, 1, 0, 0, NAN, NAN, NAN, NAN};
        const double positive[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        sgo_datalimits(line, limits);
        sgo_poslimits(line, positive);
        // One sub-object per point: the factory XData and YData hold two values each.
        sgo_subobjcount(line, 2);
        sgo_is2D(line, true);
    } catch (...) {
        // The line got its own function table only after its data, so a failure before that frees
        // the data here and gives goDestroyOp a table whose Destroy does nothing. The second test
        // covers a failed setUpClass, where both pointers could be null and so compare equal.
        if (line->classFcns != gCurveClassFcns || !gCurveClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeClassData(static_cast<CurveClassData*>(line->classData));
            line->classData = nullptr;
            line->classFcns = &quiet;
        }
        goDestroyOp(line);
        throw;
    }
    return line;
}

void curve_RegisterClass()
{
    pxRegisterOXClass(GObject_class, LINE_object, curveClassTable(), get_default_parent_axes, nullptr);
}

int get_curve_marker(GObject* line)
{
    const CurveClassData* d = curveData(line);
    // A null object or one of another class answers mkNONE, so callers need not check first.
    return d ? d->marker : mkNONE;
}

void curve_Destroy(GObject* line)
{
    CurveClassData* d = curveData(line);
    if (!d)
        return;
    // The window's colours are released while the ColorPtrs still exist; freeClassData destroys
    // them afterwards. Unset colours are packed out, so with only the line colour and an edge
    // colour n is 2.
    if (WindowRecord* w = curveColorWindow(line)) {
        ColorPtr colors[3] = {d->color, d->markerEdgeColor.color, d->markerFaceColor.color};
        ColorPtr present[3];
        int n = 0;
        for (ColorPtr c : colors)
            if (c)
                present[n++] = c;
        if (n > 0)
            wm_DeallocateFixedColors(w, present, n);
    }
    // Detached before it is freed: from here curveData returns null, and a second curve_Destroy
    // returns early.
    line->classData = nullptr;
    freeClassData(d);
}

GObject* curveParentAxes(GObject* line)
{
    GObject* p = goParentObject(line);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

WindowRecord* curveWindow(GObject* line)
{
    GObject* figure = get_parent_figure(line);
    return figure ? gf_window(figure) : nullptr;
}

WindowRecord* curveColorWindow(GObject* line)
{
    WindowRecord* w = curveWindow(line);
    // A window without a colour table counts as no window, which makes curve_Destroy skip the
    // deallocation.
    return (w && wm_GetColortable(w)) ? w : nullptr;
}
