// The light class: its class data, the class function table and property
// table made once, creation, registration, destruction, and the light's
// record for the light list of its axes.
#include <cstring>

#include "axes/axes_lighting.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/light.h"

namespace {

// Creates and destroys light objects and turns one into the record that the lighting code reads.
// The function table is built once, at the first creation, and its address also serves as
// identity: lightData accepts an object only when both its class number and its table match.
// light_Create fills the class data before it attaches that table, so its error path has to tell
// the two states apart. Changes reach the screen through lightRedrawAxes, which acts on the parent
// axes and does nothing when there is none.
GOClassFcns* gLightClassFcns = nullptr;
ClassPropTable gLightClassTable = {};

ClassPropTable* lightClassTable()
{
    // Creation and registration both come here, so whichever runs first builds the table and the
    // other reuses it.
    if (!gLightClassTable.records)
        goBuildClassPropertyTable(lightRecords, kLightRecordCount, &gLightClassTable);
    return &gLightClassTable;
}

void freeClassData(LightClassData* d)
{
    if (!d)
        return;
    utFree(d->position);
    destroy_ColorPtr(d->color);
    utFree(d);
}

void lightDestroy(GObject* light)
{
    auto* d = static_cast<LightClassData*>(light->classData);
    // Detached before it is freed, so lightData answers null from here on instead of a dangling
    // pointer.
    light->classData = nullptr;
    freeClassData(d);
}

// Leaving the figure (deleted, or moved away): its axes loses a light and is
// redrawn, unless the axes goes too.
void lightLeaveFigure(GObject* light)
{
    GObject* axes = lightParentAxes(light);
    if (axes && !oxdIsObjectBeingDeleted(axes)) {
        lightRedrawAxes(light);
        // The scene changed: the figure's next update chooses its renderer again.
        markDatabaseUpdated();
    }
}

// A light is never hit and never drawn.
bool lightObjectInRect(GObject*, const Rect*) { return false; }
bool lightOkToRender(GObject*, int) { return false; }

void setUpClass()
{
    if (gLightClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Destroy(t, lightDestroy);
    sfn_ObjectInRect(t, lightObjectInRect);
    sfn_OkToRender(t, lightOkToRender);
    sfn_LeaveFigure(t, lightLeaveFigure);
    lightClassTable();
    // Stored last: if a step above throws, the pointer stays null and the next creation builds the
    // table again.
    gLightClassFcns = t;
}

} // namespace

LightClassData* lightData(GObject* object)
{
    // Before the first creation gLightClassFcns is null and would equal an object's null table,
    // hence the separate null test.
    if (!object || LIGHT_object < 0 || object->header.classNumber != LIGHT_object ||
        object->classFcns != gLightClassFcns || !gLightClassFcns)
        return nullptr;
    return static_cast<LightClassData*>(object->classData);
}

GObject* lightParentAxes(GObject* light)
{
    GObject* p = light ? goParentObject(light) : nullptr;
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

void lightRedrawAxes(GObject* light)
{
    if (GObject* axes = lightParentAxes(light)) {
        GO_InvalObject(axes);
        GO_MarkDirty(axes, 1);
    }
}

void* light_Create()
{
    GObject* light = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(light, LIGHT_object);
        auto* d = static_cast<LightClassData*>(utMallocWithCheck(sizeof(LightClassData)));
        // Zeros give the error path null pointers to work with if the next allocation throws. They
        // also leave the colour null, and light_fill_source refuses such a light until a Color is
        // set.
        std::memset(d, 0, sizeof(LightClassData));
        light->classData = d;
        d->position = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
        *d->position = RealPoint3{0.0, 0.0, 0.0};
        light->ownProps = lightRecords;
        light->ownPropCount = kLightRecordCount;
        light->classFcns = gLightClassFcns;
        goAttachClassTable(light, lightClassTable());
        sgo_is2D(light, true);
    } catch (...) {
        // Until the light's own table is attached, lightDestroy cannot free the class data. It is
        // freed here instead, and goDestroyOp gets a table whose Destroy does nothing.
        if (light->classFcns != gLightClassFcns || !gLightClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeClassData(static_cast<LightClassData*>(light->classData));
            light->classData = nullptr;
            light->classFcns = &quiet;
        }
        goDestroyOp(light);
        throw;
    }
    return light;
}

void light_RegisterClass()
{
    pxRegisterOXClass(GObject_class, LIGHT_object, lightClassTable(), get_default_parent_axes, nullptr);
}

bool light_fill_source(GObject* light, LightSource* out)
{
    LightClassData* d = lightData(light);
    if (!d || !out || !d->position || !d->color)
        return false;
    // Copied before out is written, so a false answer leaves out untouched. The record gets a copy
    // because set_Color destroys the light's own colour when it changes.
    ColorPtr color = copy_ColorPtr(d->color);
    if (!color)
        return false;
    out->x = d->position->x;
    out->y = d->position->y;
    out->z = d->position->z;
    out->color = color;
    out->local = d->style == lsLOCAL ? 1 : 0;
    return true;
}
