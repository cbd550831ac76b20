// The rectangle class: its class data, the class function table and property
// table made once, creation with the factory limits, registration and
// destruction.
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
#include "platform/wm/window.h"
#include "plot/rectangle.h"

namespace {

GOClassFcns* gRectangleClassFcns = nullptr;
ClassPropTable gRectangleClassTable = {};

ClassPropTable* rectangleClassTable()
{
    // The records pointer doubles as the "already built" mark, so the table is built on the first
    // call, whether that comes from creation or from registration.
    if (!gRectangleClassTable.records)
        goBuildClassPropertyTable(rectangleRecords, kRectangleRecordCount, &gRectangleClassTable);
    return &gRectangleClassTable;
}

void setUpClass()
{
    if (gRectangleClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, rectangle_Transform);
    sfn_Destroy(t, rectangle_Destroy);
    sfn_ObjectInRect(t, rectangle_ObjectInRect);
    sfn_Render(t, rectangle_Render);
    sfn_ZbufferRender(t, rectangle_ZbufferRender);
    sfn_OkToRender(t, rectangle_OkToRender);
    sfn_GetSubobjPoly(t, rectangle_GetSubobjPoly);
    rectangleClassTable();
    // The global is set last. If a step above throws, it stays null and the next creation starts
    // the set-up again instead of using a half-filled function table.
    gRectangleClassFcns = t;
}

void freeClassData(RectangleClassData* d)
{
    // Accepts null because a failed creation may get here before any class data was allocated.
    if (!d)
        return;
    destroy_ColorPtr(d->edgeColor);
    destroy_ColorPtr(d->faceColor);
    free_NReals(d->curvature);
    utFree(d);
}

} // namespace

RectangleClassData* rectangleData(GObject* object)
{
    // A negative class number is treated as matching no object, whatever number the object
    // carries.
    if (!object || RECTANGLE_object < 0 || object->header.classNumber != RECTANGLE_object)
        return nullptr;
    return static_cast<RectangleClassData*>(object->classData);
}

void* rectangle_Create()
{
    GObject* rectangle = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(rectangle, RECTANGLE_object);
        auto* d = static_cast<RectangleClassData*>(utMallocWithCheck(sizeof(RectangleClassData)));
        // Zeroing makes the curvature and both colours null, so the setters and the cleanup find
        // null and not garbage in them before the first values are stored.
        std::memset(d, 0, sizeof(RectangleClassData));
        d->square = 1;
        d->ellipse = 0;
        rectangle->classData = d;
        rectangle->ownProps = rectangleRecords;
        rectangle->ownPropCount = kRectangleRecordCount;
        rectangle->classFcns = gRectangleClassFcns;
        goAttachClassTable(rectangle, rectangleClassTable());
        // The limits match the factory Position: x from 0 to 1 and y from 0 to 1, then 0 to 0 for
        // the third pair and NaN for the pairs a rectangle does not use. set_Position later
        // replaces the first two pairs.
        const double limits[10] = {0, 1, 0, 1, 0, 0, NAN, NAN, NAN, NAN};
        const double positive[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        sgo_datalimits(rectangle, limits);
        sgo_poslimits(rectangle, positive);
        sgo_subobjcount(rectangle, 1);
        sgo_is2D(rectangle, true);
    } catch (...) {
        // True when creation failed before this class's functions were installed. The second test
        // covers a failure inside setUpClass, where both pointers may be null and would compare
        // equal. Then rectangle_Destroy cannot be reached through the object, so the class data is
        // freed here and a function table whose Destroy does nothing is put in place for
        // goDestroyOp. Otherwise the class data is left to rectangle_Destroy.
        if (rectangle->classFcns != gRectangleClassFcns || !gRectangleClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeClassData(static_cast<RectangleClassData*>(rectangle->classData));
            rectangle->classData = nullptr;
            rectangle->classFcns = &quiet;
        }
        goDestroyOp(rectangle);
        throw;
    }
    return rectangle;
}

void rectangle_RegisterClass()
{
    pxRegisterOXClass(GObject_class, RECTANGLE_object, rectangleClassTable(), get_default_parent_axes, nullptr);
}

void rectangle_Destroy(GObject* rectangle)
{
    RectangleClassData* d = rectangleData(rectangle);
    if (!d)
        return;
    // The fixed colours must leave the window's table before freeClassData destroys them. Only
    // non-null ones are packed into the array, so a rectangle with just a face colour passes one
    // entry.
    if (WindowRecord* w = rectangleColorWindow(rectangle)) {
        ColorPtr present[2];
        int n = 0;
        if (d->edgeColor)
            present[n++] = d->edgeColor;
        if (d->faceColor)
            present[n++] = d->faceColor;
        if (n > 0)
            wm_DeallocateFixedColors(w, present, n);
    }
    // Detached before it is freed, so rectangleData returns null from here on and a second call of
    // this function does nothing.
    rectangle->classData = nullptr;
    freeClassData(d);
}

GObject* rectangleParentAxes(GObject* rectangle)
{
    GObject* p = goParentObject(rectangle);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

WindowRecord* rectangleWindow(GObject* rectangle)
{
    GObject* figure = get_parent_figure(rectangle);
    return figure ? gf_window(figure) : nullptr;
}

WindowRecord* rectangleColorWindow(GObject* rectangle)
{
    WindowRecord* w = rectangleWindow(rectangle);
    return (w && wm_GetColortable(w)) ? w : nullptr;
}
